// Pictures of the distribution screens for the eye (QEV_EKRAN_GORUNTUSU_DIZINI, else a
// temporary folder): the menu, the vehicles, a vehicle card, the routes and a route's
// neighbourhoods, the orders and their dispatch notes, the waiting deliveries grouped by
// order and the picking list.
#include "dagitimfixture.h"
#include "ekrangoruntusu.h"
#include "pages/belge_islemleri/dagitim/adreslistesipage.h"
#include "pages/belge_islemleri/dagitim/aractanimipage.h"
#include "pages/belge_islemleri/dagitim/aracyonetimpage.h"
#include "pages/belge_islemleri/dagitim/dagitimemridetaylarpage.h"
#include "pages/belge_islemleri/dagitim/dagitimemripage.h"
#include "pages/belge_islemleri/dagitim/dagitimrotasipage.h"
#include "pages/belge_islemleri/dagitim/rotadetaylistesipage.h"
#include "pages/belge_islemleri/dagitim/sevkvedagitimpage.h"
#include "pages/belge_islemleri/dagitim/teslimatlistesipage.h"
#include "pages/belge_islemleri/dagitim/uruntoplamapage.h"
#include "qevtestregistry.h"

#include <QTemporaryDir>

using namespace dagitimtest;

// Saves one picture per distribution screen from a single test slot. Each step first registers a
// canned server reply for an endpoint, then builds the page that loads it, hands the page to the
// navigator and waits for the expected number of rows before saving. The row counts are what keep
// a half-loaded screen out of a picture; the look of the pictures is not compared with anything.
// The steps share one opened fixture and one navigator, so their order matters wherever two pages
// read the same endpoint.
class DagitimGoruntusuTest : public QObject
{
    Q_OBJECT
    DagitimMakinesi m;
    // QTemporaryDir deletes its folder when it is destroyed, so pictures that land here last only
    // as long as the test object.
    QTemporaryDir dizin;

    // Joins the file name to the output folder and passes on whether saving worked, so that
    // callers can wrap it in QVERIFY.
    bool kaydet(QWidget *w, const char *ad) { return ekrangoruntusu::kaydet(w, ekrangoruntusu::yol(dizin.path(), ad)); }

private Q_SLOTS:
    // Qt Test runs this before the test slot; if a check fails here, the slot itself is skipped.
    void init()
    {
        QVERIFY(m.ac());
        // A fixed size gives the navigator pictures the same dimensions on each run. The short
        // wait after it runs the event loop, so that the resize is handled before the first
        // picture.
        m.nav->resize(1000, 700);
        QTest::qWait(50);
    }
    void cleanup() { m.kapat(); }

    // A failed check returns from the slot at once, so the pictures that come after it are not
    // made.
    void screensToPng()
    {
        auto *menu = m.it(new SevkveDagitimPage);
        QVERIFY(kaydet(m.nav.get(), "sevk-dagitim.png"));
        Q_UNUSED(menu);

        // Only identity and users vary between vehicles; the measurements are the same for all
        // three. An empty second user, as in ARC-02, shows how a vehicle with one user looks.
        auto arac = [](int ref, const char *kod, const char *plaka, const char *ad, const char *s1, const char *s2) {
            return Json{{"LOGICALREF", ref}, {"CODE", kod}, {"PLAQUE", plaka}, {"DEFINITION", ad}, {"USER1", s1},
                        {"USER2", s2}, {"WIDTH", 2.0}, {"LENGTH", 4.2}, {"HEIGHT", 2.1}, {"WEIGHT", 1500.0}};
        };
        // Kept in a variable because the first vehicle is used again below to fill the card.
        const Json araclar = Json::array({arac(1, "ARC-01", "35 ABC 123", "Kamyonet Ford Transit", "Hasan Demir", "Ali Kurt"),
                                          arac(2, "ARC-02", "35 DEF 456", "Panelvan Fiat Doblo", "Mehmet Aydın", ""),
                                          arac(3, "ARC-03", "34 KLM 789", "Kamyon Isuzu NPR", "Veli Şahin", "Hasan Demir")});
        m.cevap("/Tanimlamalar/AracListesi", zarf(1, araclar));
        auto *liste = new AracTanimiPage;
        m.it(liste);
        // The load is asynchronous: QTRY_COMPARE keeps the event loop running and repeats the
        // comparison until three rows are there or its timeout ends.
        QTRY_COMPARE(liste->satirlar().size(), size_t(3));
        QVERIFY(kaydet(m.nav.get(), "araclar.png"));

        // The card does not go through m.it like the lists. It is sized and shown as a widget of
        // its own, pictured directly instead of through the navigator, and deleted by hand.
        auto *kart = new AracYonetimPage(araclar[0]);
        kart->resize(460, 700);
        kart->show();
        QVERIFY(kaydet(kart, "arac-karti.png"));
        delete kart;

        // The first two routes point to vehicles 1 and 2 of the list above. The third has ARAC_ID
        // 0, which matches none of them.
        m.cevap("/Tanimlamalar/RotaListesi",
                zarf(1, Json::array({Json{{"ID", 1}, {"KODU", "R-KONAK"}, {"ACIKLAMA", "Konak Merkez Hattı"}, {"ARAC_ID", 1}},
                                     Json{{"ID", 2}, {"KODU", "R-KARSIYAKA"}, {"ACIKLAMA", "Karşıyaka Sahil Hattı"}, {"ARAC_ID", 2}},
                                     Json{{"ID", 3}, {"KODU", "R-BORNOVA"}, {"ACIKLAMA", "Bornova Sanayi Hattı"}, {"ARAC_ID", 0}}})));
        auto *rotalar = new DagitimRotasiPage;
        m.it(rotalar);
        QTRY_COMPARE(rotalar->satirlar().size(), size_t(3));
        QVERIFY(kaydet(m.nav.get(), "dagitim-rotalari.png"));

        auto adres = [](qint64 id, const char *kod, const char *ad, const char *aciklama) {
            return Json{{"MAHALLE_ID", id}, {"MAHALLE_KODU", kod}, {"MAHALLE_ADI", ad}, {"ILCE", "Konak"},
                        {"SEHIR", "İzmir"}, {"SEHIR_PLAKA_KODU", "35"}, {"ACIKLAMA", aciklama}};
        };
        // The route's details carry only neighbourhood codes. The names come from the address list
        // below, whose MAHALLE_ID values 1001 to 1003 are the same numbers, so both replies must
        // be in place before the page is built.
        m.cevap("/Tanimlamalar/RotaDetayListesi",
                zarf(1, Json::array({Json{{"DAGITIM_KODU", 1001}}, Json{{"DAGITIM_KODU", 1002}}, Json{{"DAGITIM_KODU", 1003}}})));
        m.cevap("/Tanimlamalar/AdresListesi",
                zarf(1, Json::array({adres(1001, "KNK-01", "Alsancak", "Kordon boyu"),
                                     adres(1002, "KNK-02", "Kemeraltı", "Çarşı içi, dar sokaklar"),
                                     adres(1003, "KNK-03", "Güzelyalı", "")})));
        auto *detay = new RotaDetayListesiPage(Json{{"ID", 1}, {"ACIKLAMA", "Konak Merkez Hattı"}});
        m.it(detay);
        // The pointer is tested first because this condition is polled from the moment the page is
        // shown, when the inner address list may not exist yet.
        QTRY_VERIFY(detay->adresListesi() && detay->adresListesi()->satirlar().size() == 3);
        QVERIFY(kaydet(m.nav.get(), "rota-detayi.png"));

        auto emir = [](int id, const char *no, const char *kod, const char *tarih, int arac, int rota, int durum) {
            return Json{{"ID", id},       {"FIS_NO", no},     {"OZEL_KOD", kod}, {"TARIH", tarih},
                        {"ARAC_ID", arac}, {"ROTA_ID", rota}, {"AMBAR", 0},     {"DURUM", durum}};
        };
        // Two orders have DURUM 1 and one has DURUM 2, so the picture contains both states. The
        // empty OZEL_KOD of the second order leaves a blank cell among filled ones.
        m.cevap("/Belge/DagitimEmriListesi",
                zarf(1, Json::array({emir(1, "DE-0001", "SABAH", "2026-12-17 08:00:00.000", 1, 1, 1),
                                     emir(2, "DE-0002", "", "2026-12-16 09:30:00.000", 2, 2, 1),
                                     emir(3, "DE-0003", "ARŞİV", "2026-12-11 10:00:00.000", 3, 3, 2)})));
        auto *emirler = new DagitimEmriPage;
        m.it(emirler);
        QTRY_COMPARE(emirler->satirlar().size(), size_t(3));
        QVERIFY(kaydet(m.nav.get(), "dagitim-emirleri.png"));

        auto emirDetayi = [](int id, const char *no, const char *cari, const char *adres, const char *ilce, int durum) {
            return Json{{"ID", id},           {"IRSALIYE_NO", no},       {"FATURA_NO", ""},
                        {"IRSALIYE_TARIHI", "2026-12-17 10:30:00.000"}, {"DURUM", durum},
                        {"CARI_ADI", cari},    {"SATIS_ELEMANI", "Ahmet Yılmaz"}, {"CARI_ADRES1", adres},
                        {"CARI_ADRES2", ""},   {"CARI_IL", "İzmir"},      {"CARI_ILCE", ilce}, {"CARI_MAHALLE", "Alsancak"}};
        };
        // One dispatch note in each state, 1 and 2, for the same reason as in the order list.
        m.cevap("/Belge/DagitimEmriDetayListesi",
                zarf(1, Json::array({emirDetayi(1, "IRS-ERP-0003", "Kaya Market Ltd. Şti.", "Kıbrıs Şehitleri Cad. 12", "Konak", 1),
                                     emirDetayi(2, "IRS-ERP-0001", "Yıldız Bakkaliye", "1453 Sok. 4", "Konak", 2)})));
        auto *detaylar = new DagitimEmriDetaylarPage(Json{{"ID", 1}, {"FIS_NO", "DE-0001"}});
        m.it(detaylar);
        QTRY_COMPARE(detaylar->satirlar().size(), size_t(2));
        QVERIFY(kaydet(m.nav.get(), "dagitim-emri-detaylari.png"));

        auto teslimat = [](const char *no, const char *cari, const char *adres, const char *tel, const char *emir,
                           const char *emirNo, const char *emirTarihi) {
            return Json{{"IRSALIYE_NO", no},      {"IRSALIYE_TARIHI", "2026-12-17 10:30:00.000"},
                        {"CARI_ADI", cari},       {"SATIS_ELEMANI", "Ahmet Yılmaz"},
                        {"DEPO_ADI", "Merkez"},   {"CARI_ADRES1", adres},
                        {"CARI_TELEFON", tel},    {"BASLIK_ACIKLAMA", emir},
                        {"BASLIK_TARIH", emirTarihi}, {"BASLIK_FIS_NO", emirNo}};
        };
        // This replaces the reply given to the same endpoint for the order's dispatch notes. It
        // has to stay after that page's row count has been checked, or that page could load these
        // records instead.
        m.cevap("/Belge/DagitimEmriDetayListesi",
                zarf(1, Json::array({teslimat("IRS-ERP-0003", "Kaya Market Ltd. Şti.", "Kıbrıs Şehitleri Cad. 12",
                                              "0 232 111 22 33", "Sabah dağıtımı", "DE-0001", "2026-12-17 08:00:00.000"),
                                     teslimat("IRS-ERP-0001", "Yıldız Bakkaliye", "1453 Sok. 4", "0 232 444 55 66",
                                              "Sabah dağıtımı", "DE-0001", "2026-12-17 08:00:00.000"),
                                     teslimat("IRS-ERP-0004", "Deniz Gıda", "Atatürk Cad. 80", "0 232 777 88 99",
                                              "Öğle dağıtımı", "DE-0002", "2026-12-16 12:00:00.000")})));
        auto *teslimatlar = new TeslimatListesiPage(false, -1);
        m.it(teslimatlar);
        // Three deliveries belong to two orders, two to DE-0001 and one to DE-0002. The expected 3
        // counts deliveries, so order groups are not included in satirlar().
        QTRY_COMPARE(teslimatlar->satirlar().size(), size_t(3));
        QVERIFY(kaydet(m.nav.get(), "teslimatlar.png"));

        auto dagilim = [](const char *kod, const char *ad, double miktar, const char *ozel, const char *satici) {
            return Json{{"URUN_KODU", kod},     {"URUN_ADI", ad},         {"URUN_OZEL_KOD", ozel},
                        {"URUN_OZEL_KOD4", ""}, {"URUN_MIKTAR", miktar},  {"BIRIM_ADI", "ADET"},
                        {"SATIS_ELEMANI", satici}, {"DEPO_ADI", "Merkez"}, {"BASLIK_ACIKLAMA", "Sabah dağıtımı"}};
        };
        // Four lines are sent but three rows are expected. The two URN-001 lines of the same
        // salesman differ only in quantity, 6 and 2, and share a row; the URN-001 line of the
        // other salesman stays apart. Merging by product alone would leave two rows.
        m.cevap("/Belge/MusteriDagilimiListesi",
                zarf(1, Json::array({dagilim("URN-001", "Rize Çayı 1000 gr", 6, "CAY", "Ahmet Yılmaz"),
                                     dagilim("URN-002", "Türk Kahvesi 100 gr", 12, "KAHVE", "Ahmet Yılmaz"),
                                     dagilim("URN-001", "Rize Çayı 1000 gr", 2, "CAY", "Ahmet Yılmaz"),
                                     dagilim("URN-001", "Rize Çayı 1000 gr", 4, "CAY", "Demo Kullanıcı")})));
        // The answer must be ready before the page is created: it stands in for the user choosing
        // order DE-0001 when the page asks for one.
        m.dialogs->cevapla(Json{{"ID", 1}, {"FIS_NO", "DE-0001"}});
        auto *toplama = new UrunToplamaPage;
        m.it(toplama);
        QTRY_COMPARE(toplama->satirlar().size(), size_t(3));
        QVERIFY(kaydet(m.nav.get(), "urun-toplama.png"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after its
// definition.
QEV_TEST_CLASS(DagitimGoruntusuTest)
#include "dagitimgoruntusutest.moc"
