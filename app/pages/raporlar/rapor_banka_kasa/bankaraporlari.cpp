/*
 * Shows bank balances or bank movements in one table whose columns depend on the report kind. The
 * constructor sets the period, fills the filter panel if there is one, builds the table and starts
 * the first load. The panel's fields write straight into the period and bank members, and
 * getBankaRaporu reads those members and the search text at the moment it is called. A change in
 * the panel therefore takes effect with the next load, whatever starts it.
 */
#include "bankaraporlari.h"

#include "business/bllbanka.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwlisttilesecim.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QPointer>
#include <QVBoxLayout>

BankaRaporlari::BankaRaporlari(int tur, Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this, tur] {
              Secenekler s;
              s.baslik = tur == 1 ? QStringLiteral("Banka Durum Raporu") : QStringLiteral("Banka Hareket Raporu");
              s.arama = true;
              s.onArama = [this](const QString &) { [[maybe_unused]] auto g = getBankaRaporu(); };
              // Only kind 1 goes without a filter panel; every other value gets the panel and the
              // movement columns.
              s.filtre = tur != 1;
              s.filtreBasligi = QStringLiteral("Filtre");
              s.onFiltreOnay = [this] { [[maybe_unused]] auto g = getBankaRaporu(); };
              return s;
          }(),
          parent),
      m_tur(tur), m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("BankaRaporlari"));
    // The clock is asked once and not kept, so the period does not move while the page stays open.
    m_bit = saat ? saat() : QDateTime::currentDateTime();
    // The period starts at midnight on 1 January of the end date's year: with a clock at 17 May
    // 2024 14:30 it runs from 1 January 2024 00:00 to that very minute.
    m_bas = QDateTime(QDate(m_bit.date().year(), 1, 1), QTime(0, 0));

    if (QVBoxLayout *p = filtreIcerigi()) {
        auto tarih = [this](const QString &baslik, QDateTime *hedef, const char *ad) {
            // The field keeps a pointer to m_bas or m_bit, so it must not outlive the page. A
            // picked day replaces the whole value, including the time of day the clock had
            // supplied.
            auto *t = QwDateTime::gunAlani(baslik, hedef->date(), [hedef](const QDateTime &gun) { *hedef = gun; });
            t->setObjectName(QString::fromLatin1(ad));
            return t;
        };
        p->addWidget(tarih(QStringLiteral("Başlangıç Tarihi"), &m_bas, "baslangicTarihi"));
        p->addWidget(QwUI::ayrac());
        p->addWidget(tarih(QStringLiteral("Bitiş Tarihi"), &m_bit, "bitisTarihi"));
        p->addWidget(QwUI::ayrac());
        m_bankaSatiri = new QwListTileSecim(
            Json(), QStringLiteral("DEFINITION_"), QStringLiteral("Banka hesabı seçiniz.."), [this] { bankaTemizle(); },
            [this] { [[maybe_unused]] auto g = bankaSecModal(); }, QStringLiteral("Banka"),
            QwEkranIkonu::ikon(QStringLiteral("business"), Qt::darkGray, 24));
        m_bankaSatiri->setObjectName(QStringLiteral("bankaSatiri"));
        p->addWidget(m_bankaSatiri);
        p->addStretch(1);
    }

    // Each entry is heading, row field and cell type. The same field can carry different headings:
    // DEFINITION_ is "Banka Şube" here and "Banka" among the movements.
    const std::vector<std::tuple<const char *, const char *, EnmCellType>> durum = {
        {"Banka", "BANKA", EnmCellType::string},
        {"Banka Şube", "DEFINITION_", EnmCellType::string},
        {"Kur Kodu", "CURCODE", EnmCellType::string},
        {"Bakiye", "BAKIYE", EnmCellType::money}};
    const std::vector<std::tuple<const char *, const char *, EnmCellType>> hareket = {
        {"Tarih", "DATE_", EnmCellType::dateTime},      {"Kodu", "CODE", EnmCellType::string},
        {"Banka", "DEFINITION_", EnmCellType::string},  {"İşlem No", "TRANNO", EnmCellType::string},
        {"Tür", "ISLEM_TURU", EnmCellType::string},     {"Açıklama", "LINEEXP", EnmCellType::string},
        {"Borç(TL)", "BORC_TL", EnmCellType::money},    {"Alacak(TL)", "ALACAK_TL", EnmCellType::money},
        {"Borc(USD)", "BORC_USD", EnmCellType::money},  {"Alacak(USD)", "ALACAK_USD", EnmCellType::money},
        {"Borc(EUR)", "BORC_EUR", EnmCellType::money},  {"Alacak(EUR)", "ALACAK_EUR", EnmCellType::money}};
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    // Kind 1 yields four columns, any other kind twelve. Both lists have the same type, so the
    // choice refers to one of them without copying it.
    for (const auto &[baslik, alan, t] : tur == 1 ? durum : hareket)
        sutunlar->push_back(QwCell::sutun(QString::fromUtf8(baslik), alan, t));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("bankaTablosu"));
    govde()->addWidget(m_tablo, 1);
    [[maybe_unused]] auto g = getBankaRaporu();
}

BankaRaporlari::~BankaRaporlari() = default;

BankaRaporlari *BankaRaporlari::argumanlardan(const Json &a)
{
    // Without a "tur" the balance report opens, as with the constructor's default.
    return new BankaRaporlari(int(QevAlan::tamSayiMetinDahil(a, "tur").value_or(1)));
}

QCoro::Task<void> BankaRaporlari::getBankaRaporu()
{
    QPointer<BankaRaporlari> ben(this);
    // With no bank chosen m_banka is a null value and is passed on as such. The dates go along for
    // kind 1 too, although that kind has no fields to change them.
    auto gonderim = m_back->bankaRaporuGetir(aramaMetni()->text(), m_tur, m_banka, m_bas, m_bit);
    auto yukle = raporIste(std::move(gonderim));
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    if (!ben || !c || !c->tamam)
        co_return;
    // A failed load returns before this point, so the rows of the last good reply stay visible.
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}

QCoro::Task<void> BankaRaporlari::bankaSecModal()
{
    QPointer<BankaRaporlari> ben(this);
    Json bankalar = Json::array();
    // If the local query gives nothing, the dialog still opens, with an empty list.
    if (auto r = BllBanka().getAll())
        for (const Json &b : *r)
            bankalar.push_back(b);
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const int secim = co_await dialogs->showRadioAlert(this, QStringLiteral("Banka"), bankalar, std::nullopt,
                                                       QStringLiteral("DEFINITION_"), QStringLiteral("LOGICALREF"));
    // The dialog can stay open for long, and the page may have been closed meanwhile.
    if (!ben)
        co_return;
    // The earlier choice is dropped before the search, so an answer without a match leaves no bank
    // selected. With references 3 and 7, the answer 7 stores the second row. A row lacking
    // LOGICALREF cannot match.
    m_banka = Json();
    for (const Json &b : bankalar)
        if (QevAlan::tamSayiMetinDahil(b, "LOGICALREF") == secim) {
            m_banka = b;
            break;
        }
    if (m_bankaSatiri)
        m_bankaSatiri->setSelected(m_banka);
}

// Only the choice and its display are reset; the table keeps its rows until the next load.
void BankaRaporlari::bankaTemizle()
{
    m_banka = Json();
    if (m_bankaSatiri)
        m_bankaSatiri->setSelected(m_banka);
}
