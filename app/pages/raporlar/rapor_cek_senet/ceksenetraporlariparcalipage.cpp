/*
 * Lists cheques and notes with the paid and remaining amounts, either for all customers or for a
 * single one. The customer reference given to the constructor decides which controls exist and is
 * sent with each load. Replies pass through a preparation step that rewrites the rows before the
 * table gets them, and the cell builders then only format and colour what the rows hold. Tapping a
 * row that is paid in parts opens a page with its payments in a modal.
 */
#include "ceksenetraporlariparcalipage.h"

#include "ceksenetparcaliodemehareketleripage.h"
#include "ceksenetraporlaripage.h"

#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The label has no parent yet; whoever places it in a cell takes it over.
QWidget *kalinRenkli(const QString &metin, const QColor &renk)
{
    auto *l = new QLabel(metin);
    l->setStyleSheet(QStringLiteral("font-weight:700;color:%1;").arg(renk.name()));
    return l;
}

} // namespace

// A cari above 0 means one customer: no search field, no filter button and a hidden title. With 0
// or less, all of them are present. Code that uses the search field must therefore allow for its
// absence.
CekSenetRaporlariParcaliPage::CekSenetRaporlariParcaliPage(qint64 cari, Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this, cari] {
              Secenekler s;
              s.baslik = Static::getLangData("cek_senet");
              s.arama = cari <= 0;
              s.aramaAltBoslugu = 0;
              if (cari <= 0)
                  s.aramaSonu = CekSenetRaporlariPage::filtreDugmesi([this] { return filtreAc(); });
              return s;
          }(),
          parent),
      m_cari(cari), m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("CekSenetRaporlariParcaliPage"));
    m_filtre = std::make_shared<Json>(RaporlarBack::cekSenetFiltresi(saat ? saat() : QDateTime::currentDateTime()));
    // Inside the customer's view: the grid alone.
    if (cari > 0 && baslikEtiketi())
        baslikEtiketi()->parentWidget()->hide();

    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tür"), "TUR_ADI"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Müşteri"), "MUSTERI"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Numara"), "NUMARA"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("İşlem Tarihi"), "ISLEM_TARIHI", EnmCellType::dateTime));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Vade Tarihi"), "VADE_TARIHI", EnmCellType::dateTime));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Durum"), "SON_DURUMU"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tutar"), "TUTAR", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Ödenen"), "TOPLAM_ODENEN", EnmCellType::money));
    QwCell kalan = QwCell::sutun(QStringLiteral("Kalan"), "KALAN");
    // The amount is read from KALAN, but its colour comes from TUTAR and TOPLAM_ODENEN through
    // kalanRengi. A missing or unreadable KALAN is shown as 0.
    kalan.cellBuilder = [](const Json &r) {
        return kalinRenkli(Ortak::formatMoney(QevAlan::ondalikMetinDahil(r, "KALAN").value_or(0)), kalanRengi(r));
    };
    sutunlar->push_back(std::move(kalan));
    QwCell sekil = QwCell::sutun(QStringLiteral("Ödeme şekli"), "ODEME_SEKLI");
    sekil.cellBuilder = [](const Json &r) {
        // The field is read as an optional number, so a row without PARTIAL_ compares unequal to 1
        // and is shown as "Normal". satirSecildi applies the same test, so only rows marked
        // "Parçalı" open on a tap.
        const bool parcali = QevAlan::tamSayiMetinDahil(r, "PARTIAL_") == 1;
        return kalinRenkli(parcali ? QStringLiteral("Parçalı") : QStringLiteral("Normal"), parcali ? QColor(Qt::red) : QColor(Qt::blue));
    };
    sutunlar->push_back(std::move(sekil));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    s.onRow = [this](const Json &r) { [[maybe_unused]] auto g = satirSecildi(r); };
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("parcaliTablosu"));
    govde()->addWidget(m_tablo, 1);
    [[maybe_unused]] auto g = getCekSenetRaporlariParcali();
}

CekSenetRaporlariParcaliPage::~CekSenetRaporlariParcaliPage() = default;

// Both {"cari": 57} and {"cari": {"LOGICALREF": 57}} open the page for customer 57. A value that
// cannot be read as a whole number gives -1, which is the report for all customers.
CekSenetRaporlariParcaliPage *CekSenetRaporlariParcaliPage::argumanlardan(const Json &a)
{
    const Json &c = QevAlan::deger(a, "cari");
    const auto ref = c.is_object() ? QevAlan::tamSayiMetinDahil(c, "LOGICALREF") : QevAlan::tamSayiMetinDahil(c);
    return new CekSenetRaporlariParcaliPage(ref.value_or(-1));
}

// For a TUTAR of 1000, a paid amount of 0 is red, 400 is orange and 1000 or more is green. The
// test for nothing paid comes first, so a row with both amounts 0 or missing is red and not green.
QColor CekSenetRaporlariParcaliPage::kalanRengi(const Json &r)
{
    const double tutar = QevAlan::ondalikMetinDahil(r, "TUTAR").value_or(0);
    const double odenen = QevAlan::ondalikMetinDahil(r, "TOPLAM_ODENEN").value_or(0);
    if (odenen <= 0)
        return Qt::red;
    return odenen >= tutar ? QColor(Qt::darkGreen) : QColor(0xFF, 0x98, 0x00);
}

QCoro::Task<void> CekSenetRaporlariParcaliPage::getCekSenetRaporlariParcali()
{
    QPointer<CekSenetRaporlariParcaliPage> ben(this);
    // In the single customer's view there is no search field, and an empty search text is sent.
    const QString aranan = aramaMetni() ? aramaMetni()->text() : QString();
    auto gonderim = m_back->cekSenetHareketleriGetirParcali(aranan, *m_filtre, m_cari);
    // Swaps the reply's rows for the prepared ones inside raporIste, so the store taken over below
    // already has the derived columns that the table reads.
    const Hazirlik hesapla = [](RaporCevabi &c) { c.satirlar = RaporSatirIslemleri::parcaliCekSenet(*c.satirlar); };
    auto yukle = raporIste(std::move(gonderim), hesapla);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    if (!ben || !c || !c->tamam)
        co_return;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}

QCoro::Task<void> CekSenetRaporlariParcaliPage::filtreAc()
{
    QPointer<CekSenetRaporlariParcaliPage> ben(this);
    auto dialog = RaporlarBack::cekSenetRaporfiltre(m_filtre, this);
    co_await std::move(dialog);
    if (!ben)
        co_return;
    co_await getCekSenetRaporlariParcali();
}

// The row is taken by value because the coroutine goes on after the table's callback has returned,
// when a reference to the table's row might no longer hold.
QCoro::Task<void> CekSenetRaporlariParcaliPage::satirSecildi(Json satir)
{
    if (QevAlan::tamSayiMetinDahil(satir, "PARTIAL_") != 1)
        co_return;
    // The service lives in the coroutine's frame and so lasts until the modal has closed. Nothing
    // of the page is used after that wait, so no guard is needed.
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    auto *sayfa = new CekSenetParcaliOdemeHareketleriPage(std::move(satir));
    co_await dialogs->showPageInModal(this, sayfa, true);
}
