// The managers' home (fixed tiles, the notification tile, the permitted management pages,
// tiles only for routes this program has) and the currency switching.
#include "classes/yetki.h"
#include "basma.h"
#include "pages/yonetim/doviz/dovizyonetimipage.h"
#include "pages/yonetim/yonetim_anasayfa/yonetimanasayfapage.h"
#include "personelfixture.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwsmallcard.h"

#include <QLineEdit>

#include <QCheckBox>
#include <QPushButton>

using namespace personeltest;

namespace {
// The last three parameters default to no second icon, access granted and Turkish, so a row that
// must be filtered out states its reason explicitly.
Json sayfa(int id, int parent, const char *ad, const char *component, Json ion, Json fa = nullptr, bool erisim = true,
           const char *kultur = "tr-TR")
{
    return Json{{"PAGE_ID", id},       {"PARENT_PAGE_ID", parent}, {"PAGE_NAME", ad},  {"PAGE_COMPONENT", component},
                {"PAGE_ION_ICON", ion}, {"PAGE_FA_ICON", fa},       {"CULTURE", kultur}, {"C_ACCESS", erisim}};
}
} // namespace

// The tile list is built from fixed entries plus rows of the shared page list. Building it also
// writes a missing icon name back into those rows, so the list must be replaced before each test
// and restored afterwards.
class YonetimAnasayfaTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;
    Json onceki;

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        // The page list belongs to the whole process, so it is kept here before being overwritten
        // and put back in cleanup.
        onceki = Yetki::sayfalar();
        // Rows 1, 2 and 6 qualify. Row 3 has no access, row 4 is English and row 5 hangs under
        // parent 20 instead of 4145, so each of these fails exactly one condition.
        Yetki::sayfalar() = Json::array({sayfa(1, 4145, "Kampanyalar", "KampanyaListesiPage", nullptr, "fa fa-bars"),
                                         sayfa(2, 4145, "Dinamik Sayfalar", "DinamikSayfalarPage", "bilinmeyen-simge"),
                                         sayfa(3, 4145, "Kapalı", "SyncPage", "sync", nullptr, false),
                                         sayfa(4, 4145, "İngilizce", "SyncPage", "sync", nullptr, true, "en-US"),
                                         sayfa(5, 20, "Başka yer", "SyncPage", "sync"),
                                         sayfa(6, 4145, "Tasarımlar", "YaziciTasarimlariPage", "print")});
    }
    void cleanup()
    {
        Yetki::sayfalar() = onceki;
        t.kapat();
    }

    void tilesAreTheFixedOnesTheNotificationsAndThePermittedPages()
    {
        const Json l = YonetimAnasayfaPage::yonetimSayfalar();
        QStringList sayfalar, basliklar;
        for (const Json &k : l) {
            sayfalar << QevAlan::duzMetin(k, "PAGE");
            basliklar << QevAlan::duzMetin(k, "TITLE");
        }
        // Seven tiles come first, then the three qualifying pages in list order.
        // YaziciTasarimlariPage appears twice, once as a fixed tile and once as a permitted page,
        // because duplicates are not merged.
        QCOMPARE(sayfalar, QStringList({"DovizYonetimiPage", "PersonellerPage", "YaziciTasarimlariPage",
                                        "KategoriYonetimiPage", "RotaDuzenlePage", "DuyuruHaberYonetimiPage",
                                        "BildirimYonetimiPage", "KampanyaListesiPage", "DinamikSayfalarPage",
                                        "YaziciTasarimlariPage"}));
        QCOMPARE(basliklar[0], Static::getLangData("doviz_islemleri"));
        QCOMPARE(basliklar[7], QStringLiteral("Kampanyalar"));
        // The missing ionic name is taken from the other one, on the shared row.
        QCOMPARE(Yetki::sayfalar()[0]["PAGE_ION_ICON"], Json("fa fa-bars"));
        // Without the campaign list: the six fixed tiles and the pages.
        Yetki::sayfalar().erase(Yetki::sayfalar().begin());
        // Removing that one row costs two tiles, its own page and BildirimYonetimiPage, so ten
        // become eight.
        QCOMPARE(YonetimAnasayfaPage::yonetimSayfalar().size(), size_t(6 + 2));
    }

    void onlyBuiltRoutesGetATileAndATapOpensIt()
    {
        auto *p = new YonetimAnasayfaPage;
        t.sayfaAc(p);
        QStringList kartlar;
        // The loop relies on kart() returning null after the last tile; the object name of each
        // tile is the route it opens.
        for (int i = 0; p->kart(i); ++i)
            kartlar << p->kart(i)->objectName();
        QCOMPARE(kartlar, QStringList({"DovizYonetimiPage", "PersonellerPage", "YaziciTasarimlariPage",
                                       "KategoriYonetimiPage", "RotaDuzenlePage",
                                       "DuyuruHaberYonetimiPage", "BildirimYonetimiPage", "KampanyaListesiPage",
                                       "DinamikSayfalarPage", "YaziciTasarimlariPage"}));
        QCOMPARE(p->kart(0)->height(), 130);
        QTest::mouseClick(p->kart(0), Qt::LeftButton);
        // The page opens only after the click has been processed, so the test polls for it instead
        // of checking at once.
        QVERIFY(bekle([&] { return t.o.nav->findChild<DovizYonetimiPage *>() != nullptr; }));
    }
};

// The page edits its own copy of the currencies. Static::dovizListesi() is the shared list it
// starts from and falls back to, so the tests compare the two to see whether a change has left the
// screen.
class DovizYonetimiTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;
    Json onceki;
    DovizYonetimiPage *page = nullptr;

    // The two entries with ID -1 belong to the client and are never sent; IDs 2 and 3 come from
    // the server. Euro deliberately lacks a symbol and a selling rate and is inactive, which
    // exercises the fallbacks on screen.
    static Json liste()
    {
        return Json::array({Json{{"ID", -1}, {"DovizAdi", "Yerel Para Birimi"}, {"DovizKodu", "TRY"}, {"DovizSimge", "₺"}, {"Aktif", 1}},
                            Json{{"ID", 2}, {"DovizAdi", "Amerikan Doları"}, {"DovizKodu", "USD"}, {"DovizSimge", "$"},
                                 {"EfektifAlis", 34.18}, {"EfektifSatis", 34.32}, {"Aktif", 1}},
                            Json{{"ID", 3}, {"DovizAdi", "Euro"}, {"DovizKodu", "EUR"}, {"EfektifAlis", 36.5}, {"Aktif", 0}},
                            Json{{"ID", -1}, {"DovizAdi", "Raporlama Dövizi"}, {"DovizKodu", "USD"}, {"Aktif", 1}}});
    }
    QString simge(int i) const { return etiket(page->satir(i), "simge"); }
    QString simgeStili(int i) const { return page->satir(i)->findChild<QLabel *>("simge")->styleSheet(); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        t.kayitliDialog();
        onceki = Static::dovizListesi();
        // The shared list has to be in place before the page is created and opened, because the
        // page takes its rows from it.
        Static::dovizListesi() = liste();
        // By default the save is accepted and the download that follows is refused, so no test
        // receives a new currency list from the server.
        t.o.sv->setDefault(yol("/Tanimlamalar/DovizCinsleriKaydet"), zarf(1));
        t.o.sv->setDefault(yol("/tanimlamalar/DovizCinsleri"), zarf(99));
        page = new DovizYonetimiPage;
        t.sayfaAc(page);
    }
    void cleanup()
    {
        Static::dovizListesi() = onceki;
        t.kapat();
        page = nullptr;
    }

    void rowsShowSymbolNameAndRatesAndTickingStaysOnTheScreen()
    {
        QCOMPARE(simge(1), QStringLiteral("$"));
        // Without a symbol the row shows the currency code. The red colour marks an inactive
        // currency, and a missing rate is shown as 0.
        QCOMPARE(simge(2), QStringLiteral("EUR"));
        QVERIFY(simgeStili(2).contains(QStringLiteral("#F44336")));
        QVERIFY(!simgeStili(1).contains(QStringLiteral("#F44336")));
        QCOMPARE(page->satir(1)->findChild<QwInputField *>("EfektifAlis")->lineEdit()->text(), QStringLiteral("34.18"));
        QCOMPARE(page->satir(2)->findChild<QwInputField *>("EfektifSatis")->lineEdit()->text(), QStringLiteral("0"));
        QVERIFY(!page->satir(1)->findChild<QwInputField *>("EfektifAlis")->lineEdit()->isEnabled());
        QCOMPARE(Basma::bas(page->satir(1)->findChild<QCheckBox *>("aktif")), QString());
        QCOMPARE(page->dovizler()[1]["Aktif"], Json(0));
        // Ticking may rebuild the rows, so the row is looked up again on each poll and tested for
        // null before its style is read.
        QVERIFY(bekle([&] { return page->satir(1) && simgeStili(1).contains(QStringLiteral("#F44336")); }));
        // The shared list still says active: ticking alone changes the page's copy, and only
        // saving goes further.
        QCOMPARE(Static::dovizListesi()[1]["Aktif"], Json(1));
    }

    void saveSendsTheServerCurrenciesThenDownloadsThem()
    {
        page->aktifYap(1, false);
        // Row 0 is the client's own entry. Changing it too shows that it stays out of the request,
        // which holds only IDs 2 and 3.
        page->aktifYap(0, false);
        calistir(page->dovizCinsleriKaydet());
        const auto istekler = t.o.sv->requestsTo(yol("/Tanimlamalar/DovizCinsleriKaydet"));
        QCOMPARE(istekler.size(), 1);
        const Json gonderilen = Json::parse(istekler[0].field("dovizler").toStdString());
        Json beklenen = Json::array({liste()[1], liste()[2]});
        beklenen[0]["Aktif"] = 0;
        QCOMPARE(gonderilen, beklenen);
        // The download starts as a consequence of the save and may reach the server after the save
        // task has ended, hence the polling.
        QVERIFY(bekle([&] { return t.o.sv->requestsTo(yol("/tanimlamalar/DovizCinsleri")).size() == 1; }));
        QCOMPARE(t.cagrilar("alert").size(), size_t(0));
        // The accepted change survives even though the download was refused, and that refusal
        // raises no alert of its own.
        QCOMPARE(page->dovizler()[1]["Aktif"], Json(0));
    }

    void onlyTheClientsTwoEntriesSendAnEmptyList()
    {
        Static::dovizListesi() = Json::array({liste()[0], liste()[3]});
        auto *p = new DovizYonetimiPage;
        t.sayfaAc(p);
        calistir(p->dovizCinsleriKaydet());
        // With nothing left to send, the request still goes out, carrying an empty list as text
        // rather than no field.
        QCOMPARE(t.o.sv->requestsTo(yol("/Tanimlamalar/DovizCinsleriKaydet"))[0].field("dovizler"), QStringLiteral("[]"));
    }

    void aRefusedSaveAlertsAndRereadsTheCurrencies()
    {
        // Replaces the accepting answer set in init. The currency switched off below must then
        // return to 1, because the page discards its copy and reads the shared list again.
        t.o.sv->setDefault(yol("/Tanimlamalar/DovizCinsleriKaydet"), zarf(99));
        page->aktifYap(1, false);
        calistir(page->dovizCinsleriKaydet());
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QCOMPARE(t.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        // The download was refused too: the list is read again as the process holds it.
        QCOMPARE(page->dovizler()[1]["Aktif"], Json(1));
    }
};

QEV_TEST_CLASS(YonetimAnasayfaTest)
QEV_TEST_CLASS(DovizYonetimiTest)
#include "yonetimtest.moc"
