/*
 * Pins the built-in system and device settings, so that a changed, lost or reordered default fails
 * a test. The trees are read through Static in a fresh environment for each test and checked in
 * two ways: by their size with their first and last key, and by single values. Values are mostly
 * compared as dumped JSON text, which makes the order of keys and the type of a number count too.
 * Some system values come from the deployment file, so the table of values writes that file before
 * it reads the tree. The last test changes the live device settings to see which timer period
 * results.
 */
#include "classes/ortak.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "settingsfixture.h"

#include <QTest>
#include <memory>

namespace {
// Named values of a settings tree: every key, counting the keys of nested maps (not
// those of records inside lists).
int namedValues(const Json &m)
{
    // A nested map counts as one for its own key plus the keys inside it: {"A":1,"B":{"C":2}}
    // gives 3. A list counts as one whatever it holds, since only objects are entered.
    int n = 0;
    for (auto it = m.begin(); it != m.end(); ++it) {
        ++n;
        if (it->is_object())
            n += namedValues(*it);
    }
    return n;
}
} // namespace

// The built-in system and device settings, exact to the value.
class AyarVarsayilanTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    // A new environment for each test, and for each row of a data table, keeps a deployment file
    // or a changed setting from reaching the next one.
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    void cleanup() { env.reset(); }

    void systemDefaultsHaveTheirShape()
    {
        const Json &s = Static::ayarlarJsonSistem();
        // The first count covers the top level only, the second adds the keys of nested maps, so
        // 91 of the 178 lie deeper. A new default changes the second number, and the first as well
        // if it sits at the top.
        QCOMPARE(int(s.size()), 87);
        QCOMPARE(namedValues(s), 178);
        // Checking the first and last key makes sense because the tree keeps its keys in the order
        // they were added. Sorted by name, ALIS_SATIS_FIYAT_LIMIT would come before this one.
        QCOMPARE(s.begin().key(), std::string("BELGE_KAYDETMEDEN_YAZDIRMA"));
        QCOMPARE((--s.end()).key(), std::string("NIVRO_AYARLARI"));
    }

    // Each row pairs a JSON pointer with the exact text that dump() gives for the value there.
    // Texts therefore keep their quotes, and objects must list their keys in the stored order
    // without blanks.
    void systemDefaultValues_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("json");
        // A plain array of literals keeps the table easy to extend. The texts are read as UTF-8
        // when the rows are added.
        const char *rows[][2] = {
            {"/BELGE_KAYDETMEDEN_YAZDIRMA", "true"},
            {"/FIS_TARIHLERINI_SUNUCUDAN_AL", "1"},
            {"/ALIS_SATIS_FIYAT_LIMIT", "20"},
            {"/ONDALIK_HANE_SAYISI", "2"},
            {"/EFEKTIF_SATIS", "4"},
            {"/PESIN_SATIS_CARISI", "-1"},
            {"/ROTA_SIRALAMA_TURU", "\"CODE\""},
            {"/EXTRE_GOSTERILECEK_SUTUNLAR", "[0,1,2,3,4,5,6]"},
            {"/TAHSILAT_ODEME_GONDERIM_SEKLI",
             "{\"NAKIT_TAHSILAT\":1,\"NAKIT_ODEME\":1,\"KREDI_TAHSILAT\":1,\"KREDI_ODEME\":1,\"CEK_TAHSILAT\":1,\"SENET_TAHSILAT\":1}"},
            {"/KATALOG_TASARIM", "\"\""},
            {"/YAZARKASA_FIS_UST_LIMIT", "2000"},
            {"/ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR",
             "{\"ADI\":true,\"BARKOD\":true,\"KODU\":true,\"MIKTAR_KATSAYI\":false,\"SERI_VARYANT_ARAMA\":false,"
             "\"SERILOT_ARAMA_AKTIFLIK\":false,\"BULUNAMAZSA_URUN_EKLE\":true}"},
            {"/TERAZI_AYAR",
             "{\"TERAZI_DURUMU\":0,\"BARKOD_UZUNLUK\":13,\"BARKOD_ISLEMLERI\":[{\"DEGER\":\"27\",\"BOLUM\":1000},"
             "{\"DEGER\":\"28\",\"BOLUM\":1000},{\"DEGER\":\"29\",\"BOLUM\":1}]}"},
            {"/SIFIRLAMADA_BELGE_VARSA_DURDUR", "true"},
            {"/LOGO_MODEL", "1"},
            {"/REST_SERVIS_AYARLARI",
             "{\"SERVIS_ADRESI\":\"http://localhost:32001\",\"LOGO_KULLANICI_ADI\":\"ABCD\",\"LOGO_SIFRE\":\"WXYZ\","
             "\"CLIENT_ID\":\"\",\"CLIENT_SECRET\":\"\",\"KDV_MUAFIYET_KODU\":\"\",\"KAMPANYA_UYGULAMA_TURU\":2}"},
            {"/SMTP_ADRES", "\"smtp.test.invalid\""},
            {"/SMTP_PORT", "587"},
            {"/E_ADISYON_API_SERVIS_ADRESI", "\"http://127.0.0.1:1/eadisyon\""},
            {"/EDEVLET_AYARLARI",
             "{\"KULLANICI_ADI\":\"\",\"SIFRE\":\"\",\"SERVIS_ADRESI\":\"http://127.0.0.1:1/PostboxService.svc\"}"},
            {"/HARITA_AYARLARI/HERE_JAVASCRIPT_API_KEY", "\"\""},
            {"/KONUM_AYARLARI",
             "{\"KONUM_TAKIBI\":false,\"KONUM_TAKIBI_KULLANICILAR\":[],\"KONUM_TAKIBI_ZAMAN_ARALIGI\":5,\"KONUM_TAKIBI_TURU\":1}"},
            {"/URETIM_AYAR",
             "{\"HAMMADDE_DEPOSU\":0,\"URETIMDEN_GIRIS_DEPOSU\":0,\"FIYAT_ATAMASI\":0,\"FIYAT_HESAPLAMA_TURU\":0}"},
            {"/NIVRO_AYARLARI/TUP_LISTESINI_GOREBILSIN", "true"},
            {"/NIVRO_AYARLARI/MU_EMANET_TUP_EKLEME_DURUMU_DEGISIM", "2"},
            {"/NIVRO_AYARLARI/KIRA_GONDERIM_SEKLI", "1"},
            {"/NIVRO_AYARLARI/GORUNTULEME_PARAMETRELERI",
             "{\"ISLETME_BASINCI\":false,\"TEST_BASINCI\":false,\"URETIM_TARIHI\":false,\"SON_TEST_TARIHI\":false}"},
            {"/NIVRO_AYARLARI/ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR",
             "{\"TUP_STOK_ADI\":true,\"SERI_NO_SANBAK\":false,\"SERI_NO_ENT\":false,\"URETICI_SERI_NO\":false,"
             "\"EK_BARKOD\":false,\"BOS_ARAMA_YAPAMASIN\":true}"},
        };
        // The path doubles as the name of the row, so a failure names the setting. Paths should
        // stay unique for that reason.
        for (const auto &r : rows)
            QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]);
    }

    void systemDefaultValues()
    {
        QFETCH(QString, path);
        QFETCH(QString, json);
        // The expected ERP credentials come from this deployment, so it has to be written before
        // the settings are read. The test after this one shows the same two values without it.
        writeDeployment(testDeployment());
        const Json &s = Static::ayarlarJsonSistem();
        const Json::json_pointer p(toStd(path));
        // Looking first turns a missing path into an ordinary test failure; at() would throw for
        // it.
        QVERIFY(s.contains(p));
        // Comparing the dumped text is stricter than comparing values: 20 and 20.0 differ here,
        // and so do two objects with the same keys in another order.
        QCOMPARE(toQString(s.at(p).dump()), json);
    }

    void deploymentValuesMissingLeaveEmptyTexts()
    {
        // No deployment file: the ERP REST credentials are empty, never a built-in value.
        const Json &rest = Static::ayarlarJsonSistem()["REST_SERVIS_AYARLARI"];
        // get<std::string>() throws for anything but a text, so the value has to be present as an
        // empty text and may not be null.
        QCOMPARE(rest["LOGO_KULLANICI_ADI"].get<std::string>(), std::string());
        QCOMPARE(rest["LOGO_SIFRE"].get<std::string>(), std::string());
    }

    // The templates are compared with their blanks and line breaks, because those are part of the
    // text. Placeholders such as #Tutar# have to stay exactly as spelled.
    void messageTemplatesKeepTheirLayout()
    {
        const Json &f = Static::ayarlarJsonSistem()["FIRMA_BILGILERI"];
        QCOMPARE(int(f.size()), 10);
        const QString six = QStringLiteral("      ");
        // Builds the common layout: two lines that each begin with six blanks, then a third line
        // of six blanks with no line break after it. Dropping that last piece would make all five
        // comparisons fail.
        auto layout = [&](const char *a, const char *b) {
            return six + QString::fromUtf8(a) + "\n" + six + QString::fromUtf8(b) + "\n" + six;
        };
        QCOMPARE(toQString(f["CARI_HAREKET_BILDIRIM_SABLONU"].get<std::string>()),
                 layout("Sayın #CariAdi#;", "#Tarih#'li #IslemNo# numaralı #IslemTipi# -  #Tutar# tutarında işleminiz "
                                            "cari hesap kayıtlarınıza işlenmiştir."));
        QCOMPARE(toQString(f["KAPANMAYAN_FATURA_BILDIRIM_SABLONU"].get<std::string>()),
                 layout("Sayın #CariAdi#;", "#FisNo# fiş numaralı işleminizden kalan #Tutar# tutarında borcunuz "
                                            "bulunmaktadır. En kısa süre içerisinde bizimle iletişime geçmeniz rica "
                                            "olunur."));
        QCOMPARE(toQString(f["VADE_BILDIRIM_SABLONU"].get<std::string>()),
                 layout("Sayın #CariAdi#;", "Borç bakiyeniz #Tutar# TL'dir. Günü geçen tutar #GunuGecenTutar# TL'dir. "
                                            "Vadesi gelmeyen tutar #GunuGelmeyenTutar# TL'dir."));
        QCOMPARE(toQString(f["BORC_BAKIYE_BILDIRIM_SABLONU"].get<std::string>()),
                 layout("Sayın #CariAdi#;", "#Tutar# tutarında borcunuz bulunmaktadır."));
        QCOMPARE(toQString(f["ALACAK_BAKIYE_BILDIRIM_SABLONU"].get<std::string>()),
                 layout("Sayın #CariAdi#;", "#Tutar# tutarında alacağınız bulunmaktadır."));
    }

    void cylinderStatusListInOrder()
    {
        const Json &tts = Static::ayarlarJsonSistem()["NIVRO_AYARLARI"]["TTS_LISTESI"];
        // The order is part of what is tested: 100 to 103 come first, then 1 to 15, then 200.
        // Sorting this table by number would break the comparison by index.
        const std::vector<std::pair<int, std::string>> expected = {
            {100, "Dolu Tüp Girişi"},
            {101, "Boş Tüp Giriş"},
            {102, "Dolu Tüp Çıkışı"},
            {103, "Boş Tüp Çıkışı"},
            {1, "Tüp müşteride"},
            {2, "Tüp dolu"},
            {3, "Tüpün test tarihi bitmiş"},
            {4, "Farklı bir depodan işlem yapılıyor"},
            {5, "Tüpe gaz tanımı yapılmamış"},
            {6, "Depoda seçilen tüpün dolumu yapılmıyor"},
            {7, "Emanet tüp girişi"},
            {8, "Emanet tüp çıkışı"},
            {9, "Tüp boş"},
            {10, "Ent. firmasında tüp bulunamadı"},
            {11, "Eslestirilecek stok bulunamadı"},
            {12, "Değişim tüpü ekleme hatası"},
            {13, "Firma ent. bilgileri bulunamadı"},
            {14, "Üç hane"},
            {15, "Tüp bulunamadı"},
            {200, "Test sonucu negatif tüp"},
        };
        // The size is checked before the loop, so every index used below exists and an extra entry
        // at the end is noticed as well.
        QCOMPARE(int(tts.size()), 20);
        for (size_t i = 0; i < expected.size(); ++i) {
            // Each entry is compared as a whole, so it must hold ID, ADI and AKTIF in this order
            // and nothing else, with AKTIF on for all of them.
            QCOMPARE(toQString(tts[i].dump()), toQString(Json{{"ID", expected[i].first},
                                                             {"ADI", expected[i].second},
                                                             {"AKTIF", true}}
                                                            .dump()));
        }
    }

    void deviceDefaults()
    {
        const Json &c = Static::ayarlarJson();
        QCOMPARE(int(c.size()), 45);
        QCOMPARE(c["LIST_AMOUNT"], Json(100));
        // The type is checked separately because the comparison after it would also accept a whole
        // number 20, which get<double>() converts.
        QVERIFY(c["SYNC_TIMER"].is_number_float());
        QCOMPARE(c["SYNC_TIMER"].get<double>(), 20.0);
        QCOMPARE(c["PRINTER_TYPE"], Json(1));
        QCOMPARE(c["NIVRO_BARKOD_AYRAC"], Json(13));
        QCOMPARE(c["YAZICI_SERVIS_ADRESI"], Json("127.0.0.1"));
        QCOMPARE(c["NIVRO_BARKOD_YAZICI_ADRESI"], Json("127.0.0.1"));
        QCOMPARE(c["CULTURE_TYPE"], Json("tr"));
        QCOMPARE(c["BELGE_ISLEM_SONRASI_YAZDIRMA_SOR"], Json(true));
        // Counts the print design settings by their prefix; rfind() with position 0 matches only
        // at the start of the key. Each of them must be -1, meaning the same default for all.
        int designs = 0;
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key().rfind("PRINT_DESIGN_", 0) == 0) {
                QCOMPARE(*it, Json(-1));
                ++designs;
            }
        // Without this count the loop would also pass if no key had the prefix.
        QCOMPARE(designs, 10);
        QCOMPARE(c.begin().key(), std::string("PDF_SAYFA_YONU"));
        QCOMPARE((--c.end()).key(), std::string("OKUTMA_MIKTARI_GOSTER"));
    }

    // Each row gives the stored value as JSON text and the period expected from it. An empty text
    // means that nothing is stored and the default of 20 seconds stays.
    void syncTimerPeriod_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("seconds");
        QTest::newRow("default") << QString() << 20;
        QTest::newRow("integer") << "45" << 45;
        // The fraction is cut off, not rounded: 7.9 gives 7. In the same way 0.5 would become 0,
        // and anything below one second falls back to 20.
        QTest::newRow("whole part") << "7.9" << 7;
        QTest::newRow("one second") << "1" << 1;
        QTest::newRow("below one second counts as default") << "0.5" << 20;
        QTest::newRow("zero") << "0" << 20;
        QTest::newRow("negative") << "-3" << 20;
        // The stored value is a text while the default is a number. The merge leaves the default
        // in place, so the 30 never reaches the timer.
        QTest::newRow("text ignored by the merge") << "\"30\"" << 20;
    }

    void syncTimerPeriod()
    {
        QFETCH(QString, stored);
        QFETCH(int, seconds);
        // The value goes through the same merge as stored settings and changes the live tree,
        // which the next row no longer sees because init() renews the environment. The default row
        // must skip this step, since an empty text is not valid JSON and parse() would throw.
        if (!stored.isEmpty())
            Ortak::propertyAta(Static::ayarlarJson(), Json{{"SYNC_TIMER", Json::parse(toStd(stored))}});
        QCOMPARE(Static::senkronZamanlayiciSaniye(), seconds);
    }
};

QEV_TEST_CLASS(AyarVarsayilanTest)
#include "ayarvarsayilantest.moc"
