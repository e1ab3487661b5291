/*
 * Builds the turnover screen around one Json filter: the panel's fields write into it as they
 * change, and each request takes its form from it. The constructor fills the filter, then builds
 * the fields that show it, then the table, and sends the first request last. A reply's rows are
 * grouped before the page gets them, so the table receives finished sums. The first request and
 * the panel's check mark take the same path through cariRaporuGetir.
 */
#include "carialimsatimraporpage.h"

#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "classes/qevalan.h"
#include "ui/qwsearchbar.h"
#include "classes/qevdatetime.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// Reads a date of the filter as a QDateTime. A missing or unreadable value gives the system
// clock's present moment, so callers get a usable date without checking.
QDateTime ciroAni(const Json &f, const char *k)
{
    const auto t = QevDateTime::fromIso(QevAlan::metin(f, k).value_or(std::string()));
    return t ? t->toQDateTime() : QDateTime::currentDateTime();
}

} // namespace

// The options are made before the base class and the members exist. The lambda may therefore store
// `this` for the later callback, but it must not read a member; `yon` is captured for that reason.
CariAlimSatimRaporPage::CariAlimSatimRaporPage(int yon, Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this, yon] {
              Secenekler s;
              s.baslik = (yon == 0 ? QStringLiteral("Cari Alım") : QStringLiteral("Cari Satış")) + QStringLiteral(" Durumları");
              s.filtre = true;
              s.filtreBasligi = QStringLiteral("Filtre");
              s.onFiltreOnay = [this] { [[maybe_unused]] auto g = cariRaporuGetir(); };
              return s;
          }(),
          parent),
      m_saat(std::move(saat)), m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("CariAlimSatimRaporPage"));
    const QDateTime simdi = m_saat ? m_saat() : QDateTime::currentDateTime();
    // 2592000 seconds are 30 days of 86400, so a page opened on 31 July at 10:00 starts its period
    // on 1 July at 10:00. The transaction codes are fixed here, and no field of the panel changes
    // them.
    m_filtre = Json{{"tarih1", RaporlarBack::tarihSaat(simdi.addSecs(-2592000))},
                    {"tarih2", RaporlarBack::tarihSaat(simdi)},
                    {"aranan", ""},
                    {"trCodeArray", yon == 0 ? Json::array({1, 4}) : Json::array({7, 8, 9})}};

    QVBoxLayout *g = filtreIcerigi();
    QwInputField::Secenekler a;
    a.hintText = QStringLiteral("Cari Kodu, Unvan vs");
    a.fieldIcon = new QLabel;
    // fieldIcon is declared as a more general type than QLabel, so the cast is needed to reach
    // setPixmap; it holds because the label was created on the line before.
    static_cast<QLabel *>(a.fieldIcon)->setPixmap(QwSearchBar::aramaIkonu(Qt::darkGray, 20).pixmap(20, 20));
    // Typing only updates the filter; the request waits for onFiltreOnay.
    a.onChange = [this](const QString &m) { m_filtre["aranan"] = toStd(m); };
    auto *aranan = new QwInputField(a);
    aranan->setObjectName(QStringLiteral("aranan"));
    g->addWidget(aranan);
    auto tarihAlani = [this](const QString &baslik, const char *anahtar, const char *ad) {
        // The key is copied into a std::string that the callback keeps by value, because the
        // callback runs long after this lambda has returned.
        const std::string alan = anahtar;
        auto *t = QwDateTime::gunAlani(baslik, ciroAni(m_filtre, anahtar).date(), [this, alan](const QDateTime &gun) {
            m_filtre[alan] = RaporlarBack::tarihSaat(gun);
        });
        t->setObjectName(QString::fromLatin1(ad));
        return t;
    };
    g->addWidget(tarihAlani(QStringLiteral("Başlangıç Tarihi"), "tarih1", "baslangicTarihi"));
    g->addWidget(tarihAlani(QStringLiteral("Bitiş Tarihi"), "tarih2", "bitisTarihi"));
    g->addStretch(1);

    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Kodu"), "CLCARD_CODE"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Cari"), "CLCARD_DEFINITION_"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Özel Kodu"), "CLCARD_SPECODE"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Yetki Kodu"), "CLCARD_CYPHCODE"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tutarı"), "TOTAL", EnmCellType::money));
    QwAdvancedTable::Secenekler s;
    // An empty store lets the table stand with its columns until the first reply replaces it.
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("ciroTablosu"));
    govde()->addWidget(m_tablo, 1);

    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    [[maybe_unused]] auto t = cariRaporuGetir();
}

CariAlimSatimRaporPage::~CariAlimSatimRaporPage() = default;

// A missing or unreadable "yon" counts as 1 and opens the sales report.
CariAlimSatimRaporPage *CariAlimSatimRaporPage::argumanlardan(const Json &a)
{
    return new CariAlimSatimRaporPage(int(QevAlan::tamSayiMetinDahil(a, "yon").value_or(1)));
}

// Depends on its argument alone, so a form can be made from any filter Json. The dates go through
// ciroAni again, which means that an unreadable one is sent as the present moment.
Json CariAlimSatimRaporPage::formu(const Json &f)
{
    Json form = Json::object();
    form["aranan"] = RaporlarBack::kucukHarf(QevAlan::duzMetin(QevAlan::deger(f, "aranan")));
    form["tarih1"] = RaporlarBack::tarihSaat(ciroAni(f, "tarih1"));
    form["tarih2"] = RaporlarBack::tarihSaat(ciroAni(f, "tarih2"));
    form["trCodeArray"] = RaporlarBack::liste(QevAlan::deger(f, "trCodeArray"));
    return form;
}

// The form is built from the filter before the wait, so fields edited meanwhile count only for the
// next request.
QCoro::Task<void> CariAlimSatimRaporPage::cariRaporuGetir()
{
    QPointer<CariAlimSatimRaporPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/CiroRaporlari");
    istek.form = formu(m_filtre);
    istek.showLoading = true;
    auto gonderim = m_back->raporGetir(std::move(istek));
    // Captures nothing, so it works on the reply alone and does not touch the page. Two documents
    // of one title with TOTAL 100 and 50 become one row of 150.
    const Hazirlik grupla = [](RaporCevabi &c) {
        c.satirlar = RaporSatirIslemleri::grupla(*c.satirlar, "CLCARD_DEFINITION_",
                                                 {"CLCARD_CODE", "CLCARD_DEFINITION_", "CLCARD_SPECODE", "CLCARD_CYPHCODE"},
                                                 "TOTAL");
    };
    auto yukle = raporIste(std::move(gonderim), grupla);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // The page may have been destroyed during the wait, so `ben` is tested before any member is
    // used. Without a successful reply the earlier rows stay in the table.
    if (!ben || !c || !c->tamam)
        co_return;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}
