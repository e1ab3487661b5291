// The cylinder module home: its tiles from the page list and the user's cylinder rights,
// where a tile leads, and the search fields it publishes.
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/nivro/nivro_anasayfa/nivroanasayfapage.h"
#include "qevtestregistry.h"
#include "tupekranfixture.h"
#include "ui/qwsmallcard.h"

#include <QTest>

using namespace tupekran;

namespace {
// The icons are Json and not strings, so a row can pass nullptr and get a JSON null, as a page
// without that icon has. Access and culture default to the values that let a page through; a row
// overrides one of them to test that it is then left out.
Json sayfa(int id, int ust, const char *component, const Json &ion, const Json &fa, bool erisim = true,
           const char *kultur = "tr-TR")
{
    return Json{{"PAGE_ID", id},           {"PARENT_PAGE_ID", ust}, {"PAGE_COMPONENT", component},
                {"PAGE_ION_ICON", ion},    {"PAGE_FA_ICON", fa},    {"C_ACCESS", erisim},
                {"CULTURE", kultur},       {"IS_SEEN_MAIN_PAGE", true}};
}

// A tile without PAGE_COMPONENT gives an empty string here, so it shows up as a mismatch in the
// compared list and does not throw.
QStringList bilesenler(const Json &kutular)
{
    QStringList l;
    for (const Json &k : kutular)
        l << QString::fromStdString(k.value("PAGE_COMPONENT", std::string()));
    return l;
}
} // namespace

// Qt runs init and cleanup around every data row, so each row starts with a freshly opened m, an
// empty page list and no recorded routes. kok stands in as the route root and keeps the pushed
// routes in itilen, which is how a test sees where a tile leads.
class NivroAnasayfaTest : public QObject
{
    Q_OBJECT
    Makine m;
    KayitliKok kok;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // kok lives as long as the test object, so routes pushed by an earlier test would still be
        // in the list and break the exact comparison of itilen.
        kok.itilen.clear();
        QevRotalar::setKok(&kok);
        Yetki::sayfalar() = Json::array();
    }
    void cleanup()
    {
        QevRotalar::kokuBirak(&kok);
        Yetki::sayfalar() = Json::array();
        m.kapat();
    }

    void kutular_data()
    {
        QTest::addColumn<int>("yetkiTuru");
        QTest::addColumn<QString>("haklar");
        QTest::addColumn<bool>("menuVar");
        QTest::addColumn<QStringList>("beklenen");
        // These three tiles are expected for a user with no rights at all, and the other rows have
        // them too, after the tiles that rights or the page list add.
        const QStringList sabit = {"TestTarihiYaklasanTupler", "NivroSiparisler", "EntegrasyonFirmaEslestirme"};
        QTest::newRow("hiçbir hakkı yok") << 3 << "{}" << false << sabit;
        QTest::newRow("yönetici, iki hak")
            << 1 << R"({"TUP_MUAYENE_YAPABILSIN":1,"TUP_SAHIBI_DEGISTIREBILSIN":1})" << false
            << QStringList{"TupMuayene", "TupTest", "TupDegisimPage", "TupSayimPage", "TestTarihiYaklasanTupler",
                           "NivroSiparisler", "EntegrasyonFirmaEslestirme", "NivroKontrolRaporlari"};
        QTest::newRow("yalnız muayene, 1 dışı bir değer sayılmaz")
            << 2 << R"({"TUP_MUAYENE_YAPABILSIN":1,"TUP_SAHIBI_DEGISTIREBILSIN":2})" << false
            << QStringList{"TupMuayene", "TupTest"} + sabit;
        // Of the page list only the Turkish pages under 93 with access and a known icon,
        // in list order, come first.
        QTest::newRow("menü sayfaları") << 3 << "{}" << true
                                       << QStringList{"TupKimlikKartiListePage", "girisPage", "MusteriListeTupPage"}
                                              + sabit;
    }
    void kutular()
    {
        QFETCH(int, yetkiTuru);
        QFETCH(QString, haklar);
        QFETCH(bool, menuVar);
        QFETCH(QStringList, beklenen);
        QVERIFY(kullanici(yetkiTuru, Json::parse(haklar.toStdString())));
        // Each page left out fails in its own way: 93 is the parent itself and not under 93, 95
        // has two unknown icons, 96 has no access, 97 is en-US and 98 sits under 10. That leaves
        // 94, 99 and 100. The list and the user are set before the page is made, since its tiles
        // come from them.
        if (menuVar)
            Yetki::sayfalar() = Json::array({
                sayfa(93, 0, "TupGazIslemAnasayfaPage", nullptr, "fa fa-fire-extinguisher"),
                sayfa(94, 93, "TupKimlikKartiListePage", nullptr, "fa fa-tube-test"),
                sayfa(95, 93, "GazListesiPage", "yok-boyle-ikon", "yok-bu-da"),
                sayfa(96, 93, "MtpListePage", "contacts", nullptr, false),
                sayfa(97, 93, "TupKiraUygulaGenel", "contacts", nullptr, true, "en-US"),
                sayfa(98, 10, "SyncPage", "sync", nullptr),
                sayfa(99, 93, "girisPage", "cikis", nullptr),
                sayfa(100, 93, "MusteriListeTupPage", "contacts", nullptr),
            });
        auto *ana = new NivroAnasayfaPage;
        m.goster(ana);
        QCOMPARE(bilesenler(ana->kutular()), beklenen);
        // One card per tile, so a card and its tile share the same index.
        QCOMPARE(ana->kartlar().size(), beklenen.size());
        if (menuVar) {
            // The page known by its second icon name carries it as its first from now on.
            QCOMPARE(ana->kutular()[0]["PAGE_ION_ICON"], Json("fa fa-tube-test"));
            QCOMPARE(ana->kartlar()[0]->titleLabel()->text(), Static::getLangData("TupKimlikKartiListePage"));
        }
    }

    void dokunmaRotayiYaDaDepoTransferiniAcar()
    {
        QVERIFY(kullanici(1));
        Yetki::sayfalar() = Json::array({sayfa(94, 93, "TupKimlikKartiListePage", "contacts", nullptr),
                                         sayfa(95, 93, "FaturaFisIslemleriTupPage", "contacts", nullptr)});
        SahteSayfa belge(QStringLiteral("FaturaFisIslemleriTupPage"));
        auto *ana = new NivroAnasayfaPage;
        m.goster(ana);
        QTest::mouseClick(ana->kartlar()[0], Qt::LeftButton);
        QTRY_COMPARE(kok.itilen, QStringList{"/TupKimlikKartiListePage"});
        // The cylinder document page opens itself as a depot transfer, through no route.
        QTest::mouseClick(ana->kartlar()[1], Qt::LeftButton);
        QTRY_COMPARE(belge.argumanlar->size(), size_t(1));
        const Json a = belge.argumanlar->front();
        QCOMPARE(a["modul"], Json("DT"));
        QCOMPARE(a["vadeKontrol"], Json(true));
        QCOMPARE(a["cari"]["DEFINITION_"], Json("Tüp Depo Transferi"));
        QCOMPARE(a["cari"]["LOGICALREF"], Json(-1));
        // Checked only after the document page has opened: the count is still the 1 from the first
        // card, so the second click pushed no route.
        QCOMPARE(kok.itilen.size(), 1);
    }

    void aramaAlanlariniYayinlar_data()
    {
        QTest::addColumn<QString>("kayitli");
        QTest::addColumn<bool>("kisitla");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("kayıtlı alanlar")
            << R"({"TUP_STOK_ADI":false,"SERI_NO_SANBAK":true,"SERI_NO_ENT":false,"URETICI_SERI_NO":false,"EK_BARKOD":true})"
            << false
            << R"({"TUP_STOK_ADI":false,"SERI_NO_SANBAK":true,"SERI_NO_ENT":false,"URETICI_SERI_NO":false,"EK_BARKOD":true})";
        QTest::newRow("hiç kayıt yok")
            << "" << false
            << R"({"TUP_STOK_ADI":true,"SERI_NO_SANBAK":false,"SERI_NO_ENT":false,"URETICI_SERI_NO":false,"EK_BARKOD":false})";
        // The word "ayar" is no JSON but a mark for the test body: the expected map is then read
        // from the settings. The stored choice, item name off, must not win over the restriction.
        QTest::newRow("ayarla kısıtlı") << R"({"TUP_STOK_ADI":false})" << true << "ayar";
    }
    void aramaAlanlariniYayinlar()
    {
        QFETCH(QString, kayitli);
        QFETCH(bool, kisitla);
        QFETCH(QString, beklenen);
        QVERIFY(kullanici(3));
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("nivroAramaParametreleri", kayitli)));
        // nivro refers to the shared settings themselves, so writing to it changes what the page
        // reads; eski is the copy to put back.
        Json &nivro = Static::ayarlarJsonSistem()["NIVRO_AYARLARI"];
        const Json eski = nivro;
        nivro["ARAMA_PARAMETRELERINI_KISITLA"] = kisitla;
        // A card list changed the shared map before.
        Static::staticListe()["NIVRO_STOK_ARAMA_KRITERLERI"] = Json::array({Json{{"TUP_STOK_ADI", "bozuk"}}});
        // Showing the page must replace the "bozuk" entry in the shared map with the user's own
        // fields.
        m.goster(new NivroAnasayfaPage);
        const Json yayinlanan = Static::staticListe()["NIVRO_STOK_ARAMA_KRITERLERI"][0];
        const Json ayar = nivro["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"];
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave the restriction set for later tests. Both compared values are copies taken before
        // this.
        nivro = eski;
        QCOMPARE(yayinlanan, beklenen == "ayar" ? ayar : Json::parse(beklenen.toStdString()));
    }
};

// The moc include after this line is needed because the Q_OBJECT class is declared in a .cpp file.
QEV_TEST_CLASS(NivroAnasayfaTest)
#include "tupanasayfatest.moc"
