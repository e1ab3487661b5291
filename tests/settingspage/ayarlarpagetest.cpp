// The settings screen: its tabs by rights, the one save (device settings, the system
// upload on the system tab, the maps reloaded, the user's record sent back) and the
// refresh of the system settings, against the REST double and a real database.
#include "ayarlarfixture.h"
#include "business/bllayarlar.h"
#include "pages/ayarlar/ayargenelpage.h"
#include "pages/ayarlar/ayarlarpage.h"
#include "pages/ayarlar/ayarsistempage.h"
#include "pages/ayarlar/ayaryazicipage.h"
#include "qevtestregistry.h"
#include "ui/qwservisayar.h"

#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>

using namespace ayar;


// Opens the settings screen through its route, as the application's page table makes it, and
// drives it by pressing tabs and buttons or by awaiting its save directly. A test first opens the
// machine with a rights type, then sets the server's replies and page makers, and only then makes
// the screen. Edits are written straight into the maps that `Static` shares with the screen.
// Outcomes are read from four places: the requests the REST double received, the SQLite tables,
// those shared maps and the dialog service's recorded calls. Steps that finish after the press are
// waited for with QTRY macros before anything is counted.
class AyarlarPageTest : public QObject
{
    Q_OBJECT
    AyarOrtami a;

    // Needs `a.ac(...)` to have succeeded, since the page is shown in that machine's navigator.
    // Gives null when the route yields no page or one of another type.
    AyarlarPage *ac()
    {
        auto *p = qobject_cast<AyarlarPage *>(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/AyarlarPage")));
        if (!p)
            return nullptr;
        a.o.goster(p);
        return p;
    }
    static QStringList etiketler(AyarlarPage *p)
    {
        QStringList l;
        for (int i = 0; i < p->sekmeCubugu()->count(); ++i)
            l << p->sekmeCubugu()->tabText(i);
        return l;
    }
    // Gives a null value unless the table holds exactly one row, so both a lost row and a
    // duplicate make the callers' comparison fail instead of passing on whichever row came first.
    static Json saklananCihazAyarlari()
    {
        auto r = QevSqlite::query("SELECT JSON_VALUE FROM M_SETTINGS");
        if (!r || r->size() != 1)
            return Json();
        return Json::parse((*r)[0]["JSON_VALUE"].get<std::string>(), nullptr, false);
    }
    int istekSayisi(const char *yol) const { return int(a.o.sv->requestsTo(QString::fromLatin1(yol)).size()); }

private Q_SLOTS:
    // QtTest runs this after every data row, also when a check has ended the test early, so a
    // replaced page maker never leaks into the next test.
    void cleanup() { a.kapat(); }

    void sekmeler_data()
    {
        QTest::addColumn<int>("yetki");
        QTest::addColumn<bool>("sahteSistem"); // a stand-in for the system tab
        QTest::addColumn<QStringList>("beklenen");
        // Translation keys; the translations are loaded with the machine.
        const QString g = "genel_ayarlar", y = "yazici_ayarlari", s = "sistem_ayarlari", v = "servis_ayarlari";
        QTest::newRow("administrator") << 1 << true << QStringList{g, y, s, v};
        QTest::newRow("administrator, the real system tab") << 1 << false << QStringList{g, y, s, v};
        QTest::newRow("other rights type") << 3 << true << QStringList{g, y, v};
    }
    void sekmeler()
    {
        QFETCH(int, yetki);
        QFETCH(bool, sahteSistem);
        QFETCH(QStringList, beklenen);
        QVERIFY(a.ac(yetki));
        if (sahteSistem)
            a.sistemSayfasiEkle();
        AyarlarPage *p = ac();
        QVERIFY(p);
        QCOMPARE(p->baslik()->text(), Static::getLangData("ayarlar"));
        QVERIFY(p->kaydetButonu());
        QStringList cevrilen;
        for (const QString &k : beklenen)
            cevrilen << Static::getLangData(k);
        QCOMPARE(etiketler(p), cevrilen);
        QCOMPARE(p->seciliSekme(), 0);
        QVERIFY(qobject_cast<AyarGenelPage *>(p->sekmeIcerigi()));
        // A tab's content is made when it is chosen; the service form is the last tab.
        QCOMPARE(Basma::sekme(p->sekmeCubugu(), 1), QString());
        QCOMPARE(p->seciliSekme(), 1);
        QVERIFY(qobject_cast<AyarYaziciPage *>(p->sekmeIcerigi()));
        // The last index depends on the rights: 3 with the administrator's four tabs, 2 with the
        // three of other users.
        QCOMPARE(Basma::sekme(p->sekmeCubugu(), int(beklenen.size()) - 1), QString());
        QVERIFY(qobject_cast<QwServisAyar *>(p->sekmeIcerigi()));
        if (beklenen.size() == 4) {
            QCOMPARE(Basma::sekme(p->sekmeCubugu(), 2), QString());
            QCOMPARE(p->sekmeIcerigi()->objectName(), QStringLiteral("AyarSistemPage"));
            QCOMPARE(qobject_cast<AyarSistemPage *>(p->sekmeIcerigi()) != nullptr, !sahteSistem);
        }
    }

    // The system tab whose page cannot be made gives the generic failure alert.
    void sistemSayfasiYapilamazsa()
    {
        QVERIFY(a.ac(1));
        // The maker is present but yields null, which is a different case from an absent table
        // entry. `kapat` puts the earlier maker back.
        a.kurucuDegistir(QStringLiteral("AyarSistemPage"), [](const Json &) -> QWidget * { return nullptr; });
        AyarlarPage *p = ac();
        QCOMPARE(Basma::sekme(p->sekmeCubugu(), 2), QString());
        const auto uyari = a.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyari.size(), size_t(1));
        QCOMPARE(uyari[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }

    // The back button: without edits the screen closes at once; with edits not saved it
    // asks first, "no" keeps the screen and its edits, "yes" closes it; after a save it
    // closes without asking.
    void kaydedilmemisDegisiklikSorulur_data()
    {
        QTest::addColumn<bool>("duzenle");
        QTest::addColumn<bool>("kaydet");
        // Null is kept apart from false: null means that no question may appear, while false is
        // the answer "no" to a question that must appear.
        QTest::addColumn<Json>("cevap"); // the answer to the question; null: none asked
        QTest::addColumn<bool>("kapandi");
        QTest::newRow("değişiklik yok") << false << false << Json() << true;
        QTest::newRow("kaydedilmemiş, hayır") << true << false << Json(false) << false;
        QTest::newRow("kaydedilmemiş, evet") << true << false << Json(true) << true;
        QTest::newRow("kaydedildi") << true << true << Json() << true;
    }
    void kaydedilmemisDegisiklikSorulur()
    {
        QFETCH(bool, duzenle);
        QFETCH(bool, kaydet);
        QFETCH(Json, cevap);
        QFETCH(bool, kapandi);
        QVERIFY(a.ac(3));
        a.personelYanitlari(zarf(1, AyarOrtami::sunucuKaydi()), zarf(1));
        // A plain page lies beneath the settings screen, which is pushed on top of it, so that the
        // back button has a page to return to.
        auto *kok = new QWidget;
        a.o.goster(kok);
        auto *p = qobject_cast<AyarlarPage *>(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/AyarlarPage")));
        QVERIFY(p);
        // Closing may delete the page, so after the press it is reached through this guarded
        // pointer; `p` could dangle by then.
        QPointer<AyarlarPage> g(p);
        [[maybe_unused]] auto acik = a.o.nav->push(p);
        QTRY_VERIFY(p->isVisible());
        if (duzenle)
            Static::ayarlarJson()["LIST_AMOUNT"] = 250;
        if (kaydet)
            calistir(p->ayarlariKaydet());
        // The save above leaves its own notices behind. Clearing them here, before the back button
        // is pressed, makes the alert count below cover that press alone.
        a.dialogs->temizle();
        if (!cevap.is_null())
            a.dialogs->cevapla(cevap);
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("geriButonu"))), QString());
        // A closing screen can be waited for, but one that stays gives no signal, so the "no" case
        // allows 50 ms in which a wrong close would show itself.
        if (kapandi)
            QTRY_VERIFY(!g || !g->isVisible());
        else
            QTest::qWait(50);
        QCOMPARE(a.dialogs->cagrilar(QStringLiteral("alert")).size(), cevap.is_null() ? size_t(0) : size_t(1));
        if (!cevap.is_null())
            QCOMPARE(a.dialogs->cagrilar(QStringLiteral("alert"))[0].metin,
                     QString::fromUtf8("Kaydedilmemiş değişiklikleriniz var. Kaydetmeden çıkmak istiyor musunuz?"));
        if (!kapandi) {
            QVERIFY(g && g->isVisible());
            QCOMPARE(Static::ayarlarJson()["LIST_AMOUNT"], Json(250));
        }
    }

    // The system upload hangs on the chosen tab and not on the rights alone: an administrator on
    // tab 0 or 3 uploads nothing, on tab 2 the upload runs. `yuklemeKodu` matters only in the rows
    // where `sistemAdimi` is true; code 1 is acceptance and 2 stands for a refusal.
    void kaydet_data()
    {
        QTest::addColumn<int>("yetki");
        QTest::addColumn<int>("sekme");      // -1: none chosen since opening
        QTest::addColumn<int>("yuklemeKodu"); // answer of the system upload
        QTest::addColumn<bool>("sistemAdimi");
        QTest::addColumn<bool>("sistemGeldi"); // the download replaced the stored row
        QTest::newRow("user right after opening") << 3 << -1 << 1 << false << false;
        QTest::newRow("user on the printer tab") << 3 << 1 << 1 << false << false;
        QTest::newRow("administrator on the general tab") << 1 << 0 << 1 << false << false;
        QTest::newRow("administrator on the service tab") << 1 << 3 << 1 << false << false;
        QTest::newRow("administrator on the system tab") << 1 << 2 << 1 << true << true;
        QTest::newRow("system upload refused") << 1 << 2 << 2 << true << false;
    }
    void kaydet()
    {
        QFETCH(int, yetki);
        QFETCH(int, sekme);
        QFETCH(int, yuklemeKodu);
        QFETCH(bool, sistemAdimi);
        QFETCH(bool, sistemGeldi);
        QVERIFY(a.ac(yetki));
        a.sistemSayfasiEkle();
        a.personelYanitlari(zarf(1, AyarOrtami::sunucuKaydi()), zarf(1));
        a.o.sv->setDefault("/api/Sistem/SistemAyarKaydet", zarf(yuklemeKodu));
        // The settings travel as a JSON text inside the envelope, not as an object. The 3 differs
        // from the 2 that the map holds without a download, so finding 3 later proves that the
        // answer was taken in.
        a.o.sv->setDefault("/api/Sistem/SistemAyarGetir", zarf(1, Json("{\"ONDALIK_HANE_SAYISI\":3}")));
        // An older stored row and unsaved edits in both maps.
        QVERIFY(satirEkle("M_SETTINGS", Json{{"JSON_VALUE", "{\"LIST_AMOUNT\":5}"}}));
        AyarlarPage *p = ac();
        if (sekme >= 0)
            QCOMPARE(Basma::sekme(p->sekmeCubugu(), sekme), QString());
        // Both edits exist only in memory. The stored row still says 5, so a save that wrote
        // nothing would be found out by the 250 expected below.
        Static::ayarlarJson()["LIST_AMOUNT"] = 250;
        Static::ayarlarJsonSistem()["CARI_KOD_ONEK"] = "DUZENLENDI";
        a.dialogs->temizle();

        QCOMPARE(Basma::bas(p->kaydetButonu()), QString());
        const bool yuklemeBasarili = yuklemeKodu == 1;
        // A refused system upload ends the save before the user's record is touched. Without a
        // system step there is nothing to refuse, so the record is always sent.
        const bool personelAdimi = !sistemAdimi || yuklemeBasarili;
        // The press does not wait for the save, so the last expected effect is awaited. An
        // accepted record brings two requests for the user list, and the system step adds a third.
        // After a refusal no such request comes, and the second notice marks the end instead.
        if (personelAdimi)
            QTRY_COMPARE(istekSayisi("/api/NoAuth/Personeller"), sistemAdimi ? 3 : 2);
        else
            QTRY_COMPARE(a.dialogs->cagrilar(QStringLiteral("snackBar")).size(), size_t(2));

        // The device settings: exactly one row, the map as it stood.
        QCOMPARE(satirSayisi("M_SETTINGS"), 1);
        QCOMPARE(saklananCihazAyarlari()["LIST_AMOUNT"], Json(250));
        QCOMPARE(istekSayisi("/api/Sistem/SistemAyarKaydet"), sistemAdimi ? 1 : 0);
        if (sistemAdimi) {
            // The sent text is checked instead of the map, because by now the download that
            // follows an accepted upload has reloaded the map.
            const Json gonderilen = Json::parse(
                toStd(a.o.sv->requestsTo(QStringLiteral("/api/Sistem/SistemAyarKaydet"))[0].field(QStringLiteral("ayar_json"))),
                nullptr, false);
            QCOMPARE(gonderilen.value("CARI_KOD_ONEK", std::string()), std::string("DUZENLENDI"));
        }
        QCOMPARE(istekSayisi("/api/Sistem/SistemAyarGetir"), sistemGeldi ? 1 : 0);
        // The upload alone stores nothing in the system table: after a refusal it is still empty,
        // and one row appears only with a download.
        QCOMPARE(satirSayisi("M_SETTINGS_SISTEM"), sistemGeldi ? 1 : 0);
        // A refused upload keeps the edits for another try.
        if (sistemAdimi && !yuklemeBasarili)
            QCOMPARE(Static::ayarlarJsonSistem()["CARI_KOD_ONEK"], Json("DUZENLENDI"));
        if (sistemGeldi)
            QCOMPARE(Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"], Json(3));

        // The comparison covers order, wording and duration. The system tab with an accepted
        // upload gives three notices: saved, system settings updated, personal settings sent. A
        // refusal gives two, saved and then the failure, and the remaining rows give saved and
        // sent.
        QStringList beklenen{snack("bilgi", "ayarlar_kaydet_bilgi_text", 1000)};
        if (sistemAdimi && yuklemeBasarili)
            beklenen << snack("bilgi", "sistem_ayarlari_guncellendi", 1000);
        if (sistemAdimi && !yuklemeBasarili)
            beklenen << snack("uyari", "islem_hata", 2000);
        if (personelAdimi)
            beklenen << snack("bilgi", "kisisel_ayarlariniz_sisteme_gonderildi", 1500);
        QCOMPARE(snackler(*a.dialogs), beklenen);

        // The record went back with its properties decoded and written again.
        QCOMPARE(istekSayisi("/api/Kullanici/PersonelEkleGuncelle"), personelAdimi ? 1 : 0);
        if (personelAdimi) {
            QCOMPARE(a.o.sv->requestsTo(QStringLiteral("/api/Kullanici/PersonelGetirByID"))[0].field("kullanici_id"),
                     QStringLiteral("7"));
            const Json kayit = Json::parse(
                toStd(a.o.sv->requestsTo(QStringLiteral("/api/Kullanici/PersonelEkleGuncelle"))[0].field("kullanici")));
            // The fixture's record has spaces around its braces and colons. The compact text
            // expected here can only come from parsing the properties and writing them anew, not
            // from passing the text through.
            QCOMPARE(kayit["OZELLIK_JSON"], Json("{\"KULLANICI_OZELLIK\":{\"MAIL\":\"a@b.example\"}}"));
            QCOMPARE(kayit["CLIENT_NAME"], Json("Ayşe Yılmaz"));
        }
    }

    // In the first three rows the server would accept a record (code 1), so only the unusable
    // reply can keep it from being sent. In the last row "{}" is valid JSON, so the record does go
    // out and is then refused with code 2.
    void personelAdimiSessizBiter_data()
    {
        QTest::addColumn<QString>("getir");   // the record's reply body
        QTest::addColumn<int>("kaydetKodu");
        QTest::addColumn<bool>("gonderildi");
        QTest::newRow("no record") << "{\"Sonuc\":99,\"SonucMesaji\":\"yok\",\"SonucJSON\":null}" << 1 << false;
        QTest::newRow("no properties text") << "{\"Sonuc\":1,\"SonucJSON\":{\"ID\":7,\"OZELLIK_JSON\":null}}" << 1 << false;
        QTest::newRow("properties not JSON") << "{\"Sonuc\":1,\"SonucJSON\":{\"ID\":7,\"OZELLIK_JSON\":\"{bozuk\"}}" << 1 << false;
        QTest::newRow("server refuses the record") << "{\"Sonuc\":1,\"SonucJSON\":{\"ID\":7,\"OZELLIK_JSON\":\"{}\"}}" << 2 << true;
    }
    void personelAdimiSessizBiter()
    {
        QFETCH(QString, getir);
        QFETCH(int, kaydetKodu);
        QFETCH(bool, gonderildi);
        QVERIFY(a.ac(3));
        a.personelYanitlari(RestReply::json(Json::parse(getir.toStdString())), zarf(kaydetKodu));
        AyarlarPage *p = ac();
        a.dialogs->temizle();
        calistir(p->ayarlariKaydet());
        QCOMPARE(istekSayisi("/api/Kullanici/PersonelEkleGuncelle"), gonderildi ? 1 : 0);
        // Only the refresh that the record's save starts itself reaches the user table.
        if (gonderildi)
            QTRY_COMPARE(istekSayisi("/api/NoAuth/Personeller"), 1);
        // Leaves time for a surplus request to arrive; the count is then checked again, so that a
        // late second refresh, or a first one where none is due, fails the test.
        QTest::qWait(50);
        QCOMPARE(istekSayisi("/api/NoAuth/Personeller"), gonderildi ? 1 : 0);
        // Only the notice about the device settings may appear: the user is told neither that the
        // personal record was sent nor that it failed.
        QCOMPARE(snackler(*a.dialogs), QStringList{snack("bilgi", "ayarlar_kaydet_bilgi_text", 1000)});
        QVERIFY(a.dialogs->cagrilar(QStringLiteral("alert")).empty());
    }

    // A device-settings write that fails keeps the row stored before and says so.
    void cihazAyarlariYazilamazsa()
    {
        QVERIFY(a.ac(3));
        a.personelYanitlari(zarf(1, AyarOrtami::sunucuKaydi()), zarf(1));
        QVERIFY(satirEkle("M_SETTINGS", Json{{"JSON_VALUE", "{\"LIST_AMOUNT\":5}"}}));
        // The trigger comes after the row above, since it would block that insert as well.
        // SQLite's ABORT undoes only the failing statement, so a save that deletes the old row
        // first keeps it only if it rolls that deletion back too.
        QVERIFY(QevSqlite::exec("CREATE TRIGGER yazma_engeli BEFORE INSERT ON M_SETTINGS BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
        AyarlarPage *p = ac();
        Static::ayarlarJson()["LIST_AMOUNT"] = 250;
        calistir(p->ayarlariKaydet());
        QCOMPARE(satirSayisi("M_SETTINGS"), 1);
        QCOMPARE(saklananCihazAyarlari()["LIST_AMOUNT"], Json(5));
        const auto uyari = a.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyari.size(), size_t(1));
        QCOMPARE(uyari[0].metin, Static::getLangData("islem_hata"));
        // The failed write ends the whole save: the user's record is not even fetched.
        QCOMPARE(istekSayisi("/api/Kullanici/PersonelGetirByID"), 0);
    }

    void yenile_data()
    {
        QTest::addColumn<bool>("basarili");
        QTest::addColumn<bool>("sistemSekmesinden");
        QTest::newRow("general tab") << true << false;
        QTest::newRow("system tab") << true << true;
        QTest::newRow("server unreachable") << false << false;
    }
    void yenile()
    {
        QFETCH(bool, basarili);
        QFETCH(bool, sistemSekmesinden);
        // Only rights type 1 gets the system tab, so the row that starts from it needs an
        // administrator; the others use the general tab, which is open from the start.
        QVERIFY(a.ac(sistemSekmesinden ? 1 : 3));
        a.sistemSayfasiEkle();
        // In the failing row no answer is set for this call. The request must still be made once,
        // and only its outcome differs.
        if (basarili)
            a.o.sv->setDefault("/api/Sistem/SistemAyarGetir", zarf(1, Json("{\"ONDALIK_HANE_SAYISI\":4}")));
        AyarlarPage *p = ac();
        if (sistemSekmesinden) {
            QCOMPARE(Basma::sekme(p->sekmeCubugu(), 2), QString());
            auto *s = qobject_cast<SahteSistemSayfasi *>(p->sekmeIcerigi());
            QVERIFY(s);
            emit s->sistemAyarlariSyncIstendi();
            QTRY_COMPARE(s->cizim, 1);
        } else {
            QCOMPARE(Basma::bas(p->sekmeIcerigi()->findChild<QToolButton *>("sistemAyarlariYenile")), QString());
        }
        QTRY_COMPARE(a.dialogs->cagrilar(QStringLiteral("snackBar")).size(), size_t(1));
        QCOMPARE(istekSayisi("/api/Sistem/SistemAyarGetir"), 1);
        QCOMPARE(snackler(*a.dialogs), QStringList{basarili ? snack("bilgi", "sistem_ayarlari_senkronize_edildi", 2000)
                                                            : snack("uyari", "islem_hata", 2000)});
        // A refresh that fails must leave the map alone: 2 is what it holds without a download, 4
        // is the server's value.
        QCOMPARE(Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"], Json(basarili ? 4 : 2));
    }
};

// Because the class uses Q_OBJECT inside a .cpp file, the generated moc file has to be included at
// the end of it.
QEV_TEST_CLASS(AyarlarPageTest)
#include "ayarlarpagetest.moc"
