/*
 * Runs the login page against a local database, local storage, a test web server and scripted
 * dialogs. A test seeds user and service rows, mostly with a stored session, queues the dialog
 * answers, opens the page and runs a login; it then reads the recorded dialogs, the stored keys
 * and the top page. Answers have to be queued before the login, because the dialogs are asked
 * while it runs. The environment and the dialog service are made anew for each test and each data
 * row, while the texts of the login fields live in statics of the page and are cleared by hand.
 */
#include "business/bllkullanici.h"
#include "basma.h"
#include "business/bllrememberacc.h"
#include "classes/ortak.h"
#include "classes/qevdeployment.h"
#include "classes/ortaknative.h"
#include "classes/yetki.h"
#include "main/lumar.h"
#include "models/m_firma.h"
#include "pages/anasayfa/anasayfapage.h"
#include "pages/kullanici_islemleri/girispage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "screensfixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace ekran;

namespace {
// Gives a row in the shape of M_USER; the same shape also serves as a stored session. An empty
// device, the default, means a user not yet bound to a computer.
Json kullanici(int id, const char *ad, const char *sifre, const char *cihaz = "")
{
    return Json{{"ID", id},
                {"DEFINITION_", "Ayşe Yılmaz"},
                {"CLIENT_NAME", "Satış"},
                {"SLSMAN_USERNAME", ad},
                {"SLSMAN_PASSWORD", sifre},
                {"DEVICE_ID", cihaz},
                {"AUTH_ID", 1},
                {"WAREHOUSE_REF", 1}};
}

// Passes the row through kayitIcinHazirla before the insert. sifreliAlanlar goes round this and
// inserts its row directly, since it ciphers the fields itself.
bool kullaniciYaz(const Json &row) { return satirEkle("M_USER", BllKullanici::kayitIcinHazirla(row)); }

// Varsayilan is 0 in each row built here, so services differ only in their address and label.
Json servis(const char *adres, const char *tanim) { return Json{{"Adres", adres}, {"ServisTanimi", tanim}, {"Varsayilan", 0}}; }

// Reads one key of the local storage. The tests take an empty result as "nothing stored"; keys
// must stay within Latin-1.
QString depo(const char *anahtar) { return QevLocalStorage().getLocalStorage(QString::fromLatin1(anahtar)); }
} // namespace

// The login screen driven as a person would: typing, pressing the button, answering the
// questions; then what was stored, what was shown and where the navigation went.
class GirisPageTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // Made in init after the environment is open and dropped in cleanup before it closes. It
    // records the dialogs asked and hands out the queued answers.
    std::unique_ptr<QevTestDialogService> dlg;
    // A QPointer turns null when the page is destroyed, which is how a test can see that the login
    // really went away and was not merely covered.
    QPointer<GirisPage> sayfa;

    // Call it after the rows, settings and stored session are in place, so that the page starts
    // from the state under test.
    void ac()
    {
        sayfa = new GirisPage;
        o.goster(sayfa);
    }
    // Both fields are cleared first because the page may have filled them already, from its
    // statics or from the remembered login, and key clicks would add to that text. Real key clicks
    // also raise the edit signals that setText does not.
    void yaz(const QString &ad, const QString &sifre)
    {
        auto *a = sayfa->findChild<QLineEdit *>(QStringLiteral("kullaniciAdi"));
        auto *s = sayfa->findChild<QLineEdit *>(QStringLiteral("sifre"));
        a->clear();
        s->clear();
        QTest::keyClicks(a, ad);
        QTest::keyClicks(s, sifre);
    }
    // Presses the login button and waits until the login has ended.
    void girisYap(const QString &ad, const QString &sifre)
    {
        yaz(ad, sifre);
        // Awaits girisIslemi itself so that its end can be seen. The lambda captures nothing on
        // purpose: the page and the flag are parameters, which are copied into the coroutine
        // frame, whereas captures would die with the temporary lambda at the first suspension.
        bool bitti = false;
        [](GirisPage *p, bool *b) -> QCoro::Task<void> {
            co_await p->girisIslemi();
            *b = true;
        }(sayfa, &bitti);
        // The waiting macro runs the event loop, without which the suspended login could not go
        // on.
        QTRY_VERIFY_WITH_TIMEOUT(bitti, 5000);
    }
    // Null when the environment has no navigator, for instance before a page has been shown.
    QWidget *ustSayfa() const { return o.nav ? o.nav->topPage() : nullptr; }
    // The alerts in the order they were asked, since the last temizle or the start of the test.
    std::vector<QevTestDialogService::Cagri> uyarilar() const { return dlg->cagrilar(QStringLiteral("alert")); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row.
    void init()
    {
        QVERIFY(o.ac());
        dlg = std::make_unique<QevTestDialogService>();
        // These texts outlive a page, so without clearing them one test's typing would appear in
        // the next test's fields.
        GirisPage::kullaniciAdiKontroller().clear();
        GirisPage::sifreKontroller().clear();
    }
    void cleanup()
    {
        // Taken down in the reverse order of init: the dialog service first, then the environment.
        dlg.reset();
        o.kapat();
        AnasayfaPage::unut();
    }

    void ayniKullaniciAnasayfayaGider()
    {
        QVERIFY(kullaniciYaz(kullanici(5, "ayse", "Gizli-1")));
        QVERIFY(satirEkle("M_SERVICE_INFO", servis("http://127.0.0.1:9", "Merkez")));
        QVERIFY(satirEkle("M_FIRMA", Json{{"NR", 125}, {"NAME", "Deneme AŞ"}, {"FIRMREPCURR", 20}}));
        // Same ID 5 as the user row but another password. The login still asks no question, so a
        // matching ID is enough to count as the same user.
        QVERIFY(Ortam::kullaniciGir(kullanici(5, "ayse", "eski")));
        ac();
        girisYap("ayse", "Gizli-1");
        QVERIFY(uyarilar().empty());
        QVERIFY(dlg->cagrilar(QStringLiteral("servisAdres")).empty());
        // The home screen alone, the login gone beneath it.
        QVERIFY(qobject_cast<AnasayfaPage *>(ustSayfa()));
        // One page means the login was replaced; a home screen pushed on top of it would give 2.
        QCOMPARE(o.nav->pageCount(), 1);
        // The page may be destroyed only on a later turn of the event loop, so this check waits.
        QTRY_VERIFY(!sayfa);
        // The stored user, the permission tree, the remembered login and the service.
        const Json personel = Json::parse(depo("personel").toStdString());
        QCOMPARE(personel["ID"], Json(5));
        QVERIFY(Json::parse(depo("yetki").toStdString()).contains("YETKI_ROOT"));
        const Json servisKaydi = Json::parse(depo("servisBilgisi").toStdString());
        QCOMPARE(servisKaydi["Adres"], Json("http://127.0.0.1:9"));
        const auto hatirlanan = BllRememberAcc().hatirlananKullanici();
        QVERIFY(hatirlanan);
        // The remembered row has column names of its own: SLSMAN_USERNAME is kept as USER_NAME and
        // SLSMAN_PASSWORD as PASSWORD.
        QCOMPARE((*hatirlanan)["USER_NAME"], Json("ayse"));
        QCOMPARE((*hatirlanan)["PASSWORD"], Json("Gizli-1"));
        // The company's currency codes: the local one missing reads as 160.
        QCOMPARE(Static::firma().getInt("FIRMREPCURR"), std::optional<qint64>(20));
        // The fallback 160 is supplied by this line, not by getInt: LOCALCTYP was left out of the
        // seeded company row, so there is no value to return.
        QCOMPARE(Static::firma().getInt("LOCALCTYP").value_or(160), qint64(160));
        // The currency list begins with the local currency and ends with the reporting one.
        QVERIFY(Static::dovizListesi().is_array() && !Static::dovizListesi().empty());
    }

    void cihazKimligiBeklemedenGider()
    {
        // The home screen opens without waiting for the server; this computer's id then
        // goes into the user's server record.
        QVERIFY(kullaniciYaz(kullanici(5, "ayse", "Gizli-1")));
        // This test uses the test server's own address, because the requests sent after the login
        // are what it checks.
        QVERIFY(satirEkle("M_SERVICE_INFO", servis(o.sv->baseUrl().toUtf8().constData(), "Merkez")));
        QVERIFY(Ortam::kullaniciGir(kullanici(5, "ayse", "Gizli-1")));
        // The device id differs from this computer's, so sending the record back unchanged would
        // fail the last check.
        const Json kayit{{"ID", 5}, {"CLIENT_NAME", "Satış"}, {"DEVICE_ID", "eski"}};
        // The fetch is held back for 1.5 seconds. The login ends within that time, so the check
        // that nothing has been saved yet looks at a real gap and not at a lucky moment.
        o.sv->setDefault("/api/Kullanici/PersonelGetirByID",
                         zarf(1, kayit).after(std::chrono::milliseconds(1500)));
        o.sv->setDefault("/api/Kullanici/PersonelEkleGuncelle", zarf(1));
        ac();
        girisYap("ayse", "Gizli-1");
        QVERIFY(qobject_cast<AnasayfaPage *>(ustSayfa()));
        QVERIFY(o.sv->requestsTo("/api/Kullanici/PersonelEkleGuncelle").isEmpty());
        // The save can follow only after the delayed fetch, so the limit of 10 seconds must stay
        // well above the delay of 1.5.
        QTRY_COMPARE_WITH_TIMEOUT(o.sv->requestsTo("/api/Kullanici/PersonelEkleGuncelle").size(), 1, 10000);
        const auto getir = o.sv->requestsTo("/api/Kullanici/PersonelGetirByID");
        QCOMPARE(getir.size(), 1);
        QCOMPARE(getir[0].field("kullanici_id"), QStringLiteral("5"));
        // The record travels as JSON text inside the form field kullanici, so it has to be parsed
        // before its fields can be compared.
        const Json gonderilen =
            Json::parse(o.sv->requestsTo("/api/Kullanici/PersonelEkleGuncelle")[0].field("kullanici").toStdString());
        QCOMPARE(gonderilen["DEVICE_ID"], Json(toStd(calistir(Ortak::deviceIDGetir()))));
    }

    void hataliBilgi_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("sifre");
        // The stored pair is ayse and Gizli-1, and the comparison is exact: gizli-1 differs only
        // in the case of one letter, and "ayse " only by its trailing blank. An empty pair gets
        // the same refusal.
        QTest::newRow("wrong password") << "ayse" << "gizli-1";
        QTest::newRow("name in capitals") << "AYSE" << "Gizli-1";
        QTest::newRow("trailing blank") << "ayse " << "Gizli-1";
        QTest::newRow("empty") << "" << "";
    }
    // No session is stored here, a state in which a correct login would ask about opening a new
    // session. Exactly one alert, the wrong-credentials one, therefore shows that the credentials
    // are checked before that question.
    void hataliBilgi()
    {
        QFETCH(QString, ad);
        QFETCH(QString, sifre);
        QVERIFY(kullaniciYaz(kullanici(5, "ayse", "Gizli-1")));
        QVERIFY(satirEkle("M_SERVICE_INFO", servis("http://127.0.0.1:9", "Merkez")));
        ac();
        girisYap(ad, sifre);
        const auto u = uyarilar();
        QCOMPARE(u.size(), size_t(1));
        QCOMPARE(u[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(u[0].metin, Static::getLangData("hatali_kullanici_bilgi"));
        QCOMPARE(u[0].butonlar, QStringList{"tamam"});
        QCOMPARE(ustSayfa(), static_cast<QWidget *>(sayfa.data()));
        // A refused login must leave no trace: neither a stored user nor a remembered one.
        QVERIFY(depo("personel").isEmpty());
        QVERIFY(!BllRememberAcc().hatirlananKullanici());
        // The inputs keep their text.
        QCOMPARE(sayfa->findChild<QLineEdit *>(QStringLiteral("kullaniciAdi"))->text(), ad);
    }

    void sifreliAlanlar()
    {
        // With the field cipher the typed texts are compared with the deciphered ones.
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        OrtakNative native;
        Json row = kullanici(5, "", "");
        row["SLSMAN_USERNAME"] = toStd(native.sifrele(QStringLiteral("ayse")));
        row["SLSMAN_PASSWORD"] = toStd(native.sifrele(QStringLiteral("Gizli-1")));
        row["DEFINITION_"] = toStd(native.sifrele(QStringLiteral("Ayşe")));
        row["CLIENT_NAME"] = toStd(native.sifrele(QStringLiteral("Satış")));
        // Inserted with satirEkle and not kullaniciYaz, because the four text fields are already
        // ciphered.
        QVERIFY(satirEkle("M_USER", row));
        QVERIFY(satirEkle("M_SERVICE_INFO", servis("http://127.0.0.1:9", "Merkez")));
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}}));
        ac();
        // First the ciphered texts themselves are typed. Their refusal shows that the typed text
        // is not compared with the raw column.
        girisYap(QString::fromStdString(row["SLSMAN_USERNAME"].get<std::string>()),
                 QString::fromStdString(row["SLSMAN_PASSWORD"].get<std::string>()));
        QCOMPARE(uyarilar().size(), size_t(1));
        QCOMPARE(uyarilar()[0].metin, Static::getLangData("hatali_kullanici_bilgi"));
        // Forgets the alert of the refused attempt, so the check below counts only the second
        // login, made on the same page.
        dlg->temizle();
        girisYap("ayse", "Gizli-1");
        QVERIFY(uyarilar().empty());
        QVERIFY(qobject_cast<AnasayfaPage *>(ustSayfa()));
    }

    void cihazBaglama_data()
    {
        QTest::addColumn<QString>("kontrol"); // "true", "false" or "missing"
        QTest::addColumn<QString>("kayitliCihaz");
        QTest::addColumn<QString>("buCihaz");
        QTest::addColumn<bool>("engellenir");
        // Only the first row is blocked. That takes all of these together: the check switched on,
        // a recorded device, a readable name for this computer, and a difference between the two.
        // PC-2 against PC-1 is blocked; PC-2 against an empty name is let in.
        QTest::newRow("other computer") << "true" << "PC-2" << "PC-1" << true;
        QTest::newRow("same computer") << "true" << "PC-1" << "PC-1" << false;
        QTest::newRow("not bound yet") << "true" << "" << "PC-1" << false;
        QTest::newRow("name cannot be read") << "true" << "PC-2" << "" << false;
        QTest::newRow("check off") << "false" << "PC-2" << "PC-1" << false;
        QTest::newRow("check missing") << "missing" << "PC-2" << "PC-1" << false;
    }
    void cihazBaglama()
    {
        QFETCH(QString, kontrol);
        QFETCH(QString, kayitliCihaz);
        QFETCH(QString, buCihaz);
        QFETCH(bool, engellenir);
        // An absent key is tried apart from a false one; both must leave the check off.
        if (kontrol == QLatin1String("missing"))
            Static::ayarlarJsonSistem().erase("KULLANICI_CIHAZ_KONTROLU");
        else
            Static::ayarlarJsonSistem()["KULLANICI_CIHAZ_KONTROLU"] = kontrol == QLatin1String("true");
        o.cihaz->ad = buCihaz;
        QVERIFY(kullaniciYaz(kullanici(5, "ayse", "Gizli-1", kayitliCihaz.toUtf8().constData())));
        QVERIFY(satirEkle("M_SERVICE_INFO", servis("http://127.0.0.1:9", "Merkez")));
        // The ID matches, so no question about another user comes up. The name onceki is the
        // marker: it is still there afterwards if the blocked login stored nothing.
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"SLSMAN_USERNAME", "onceki"}}));
        ac();
        girisYap("ayse", "Gizli-1");
        if (engellenir) {
            QCOMPARE(uyarilar().size(), size_t(1));
            QCOMPARE(uyarilar()[0].baslik, QStringLiteral("Uyarı"));
            QCOMPARE(uyarilar()[0].metin, QStringLiteral("Kullanıcı cihaz bilgisi eşleşmiyor! Lütfen yöneticiniz ile "
                                                         "iletişime geçiniz."));
            // Nothing stored.
            QCOMPARE(Json::parse(depo("personel").toStdString())["SLSMAN_USERNAME"], Json("onceki"));
            QVERIFY(depo("servisBilgisi").isEmpty());
            QVERIFY(!BllRememberAcc().hatirlananKullanici());
            QCOMPARE(ustSayfa(), static_cast<QWidget *>(sayfa.data()));
        } else {
            // Let in without a word, also when the recorded device differs but the check is off or
            // this computer's name is empty.
            QVERIFY(uyarilar().empty());
            QVERIFY(qobject_cast<AnasayfaPage *>(ustSayfa()));
        }
    }

    void servisSecimi_data()
    {
        QTest::addColumn<int>("adet");
        QTest::addColumn<int>("secilen"); // index of the answer, -1: the dialog closed
        QTest::newRow("none") << 0 << -1;
        QTest::newRow("one, no dialog") << 1 << -1;
        QTest::newRow("three, second chosen") << 3 << 1;
        QTest::newRow("three, closed") << 3 << -1;
    }
    void servisSecimi()
    {
        QFETCH(int, adet);
        QFETCH(int, secilen);
        std::vector<Json> satirlar;
        for (int i = 0; i < adet; ++i) {
            // Each service gets its own address and label from its place in the list, so the
            // stored record tells which one was taken: index 1 is "Servis 2".
            satirlar.push_back(servis(QStringLiteral("http://127.0.0.%1:9").arg(i + 1).toUtf8().constData(),
                                      QStringLiteral("Servis %1").arg(i + 1).toUtf8().constData()));
            QVERIFY(satirEkle("M_SERVICE_INFO", satirlar.back()));
        }
        QVERIFY(kullaniciYaz(kullanici(5, "ayse", "Gizli-1")));
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}}));
        // For the closed dialog no answer is queued; the question is still recorded, but nothing
        // is chosen.
        if (adet > 1 && secilen >= 0) {
            dlg->cevapla(satirlar[secilen]["Adres"]);
        }
        ac();
        girisYap("ayse", "Gizli-1");
        const auto sorular = dlg->cagrilar(QStringLiteral("servisAdres"));
        // The choice is offered only from two services up. With one service the login takes it
        // directly, and with none there is nothing to ask.
        QCOMPARE(sorular.size(), size_t(adet > 1 ? 1 : 0));
        if (adet > 1) {
            // The dialog was given an entry for each service.
            QCOMPARE(sorular[0].veri.size(), size_t(adet));
            QCOMPARE(sorular[0].baslik, QStringLiteral("servis_adresi_seciniz"));
        }
        // The user is stored and remembered whatever the choice.
        QCOMPARE(Json::parse(depo("personel").toStdString())["SLSMAN_USERNAME"], Json("ayse"));
        QVERIFY(BllRememberAcc().hatirlananKullanici());
        // The four data rows come out as: 0 services stays, 1 goes, 3 with index 1 chosen goes, 3
        // with the dialog closed stays.
        const bool gider = adet == 1 || (adet > 1 && secilen >= 0);
        if (gider) {
            QVERIFY(qobject_cast<AnasayfaPage *>(ustSayfa()));
            const Json kayit = Json::parse(depo("servisBilgisi").toStdString());
            // With a single service secilen is -1 and cannot serve as an index, so row 0 is taken
            // then.
            QCOMPARE(kayit["Adres"], satirlar[adet == 1 ? 0 : secilen]["Adres"]);
        } else {
            // Silently: no message, the screen stays.
            QVERIFY(uyarilar().empty());
            QCOMPARE(ustSayfa(), static_cast<QWidget *>(sayfa.data()));
            QVERIFY(depo("servisBilgisi").isEmpty());
        }
    }

    void farkliKullaniciSorulur_data()
    {
        QTest::addColumn<bool>("oncekiVar");
        QTest::newRow("another user stored") << true;
        // Having no stored user counts as a different user, so the same question is asked.
        QTest::newRow("nobody stored") << false;
    }
    void farkliKullaniciSorulur()
    {
        QFETCH(bool, oncekiVar);
        QVERIFY(kullaniciYaz(kullanici(5, "ayse", "Gizli-1")));
        QVERIFY(satirEkle("M_SERVICE_INFO", servis("http://127.0.0.1:9", "Merkez")));
        if (oncekiVar)
            QVERIFY(Ortam::kullaniciGir(Json{{"ID", 9}, {"SLSMAN_USERNAME", "onceki"}}));
        // Taken before the login so that the later comparison also covers the case with nobody
        // stored, where this is an empty string.
        const QString oncekiPersonel = depo("personel");
        // Answers the two-button question with no.
        dlg->cevapla(false);
        ac();
        girisYap("ayse", "Gizli-1");
        const auto u = uyarilar();
        QCOMPARE(u.size(), size_t(1));
        QCOMPARE(u[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(u[0].metin, QStringLiteral("Önceden giriş yapmış olduğunuz kullanıcı ile şuan girmeye çalıştığınız "
                                            "kullanıcı bilgileri eşleşmiyor.\r\nGirmiş olduğunuz bilgiler ile yeni "
                                            "oturum açılacak. Onaylıyor musunuz?"));
        QCOMPARE(u[0].butonlar, (QStringList{"evet", "hayir"}));
        // Declined: everything as it was.
        QCOMPARE(depo("personel"), oncekiPersonel);
        QVERIFY(!BllRememberAcc().hatirlananKullanici());
        QCOMPARE(ustSayfa(), static_cast<QWidget *>(sayfa.data()));
    }

    void farkliKullaniciSifirlamaDurursaGeriAlinir()
    {
        // A waiting document stops the reset: the previous user is put back, so the next
        // login asks again instead of opening the previous user's data.
        QVERIFY(kullaniciYaz(kullanici(5, "ayse", "Gizli-1")));
        QVERIFY(o.servisSec());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 9}, {"SLSMAN_USERNAME", "onceki"}}));
        // A recognisable value, so the test can tell that the permissions are put back along with
        // the user. calistir waits for the write to finish before the login starts.
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("yetki", QStringLiteral("{\"ONCEKI\":1}"))));
        // One document with IS_SYNC 0, which the message below counts as "1" not delivered and "0"
        // possibly faulty.
        QVERIFY(satirEkle("M_ORDER_FICHE", Json{{"M_TYPE", 1}, {"IS_SYNC", 0}, {"TRCODE", 1}}));
        const QString oncekiPersonel = depo("personel");
        dlg->cevapla(true);
        ac();
        girisYap("ayse", "Gizli-1");
        const auto u = uyarilar();
        // The first alert is the question about the other user, answered with yes; the second is
        // the refusal to reset.
        QCOMPARE(u.size(), size_t(2));
        QCOMPARE(u[1].metin, QStringLiteral("ERP sisteme ulaşmayan 1, hatalı olabilecek 0 belge mevcut. İşleme devam "
                                            "edemezsiniz."));
        QCOMPARE(depo("personel"), oncekiPersonel);
        QCOMPARE(depo("yetki"), QStringLiteral("{\"ONCEKI\":1}"));
        QCOMPARE(satirSayisi("M_ORDER_FICHE"), 1);
        // The waiting document is found before the server is asked, so no reset request goes out.
        QVERIFY(o.sv->requestsTo("/api/sistem/sifirla").isEmpty());
        // The next login asks again.
        dlg->temizle();
        girisYap("ayse", "Gizli-1");
        QCOMPARE(uyarilar().size(), size_t(1));
        QVERIFY(uyarilar()[0].metin.startsWith(QStringLiteral("Önceden giriş yapmış")));
    }

    // Uses the real root window in place of ac(), since the reset replaces the pages of the whole
    // application. The navigator to look at is therefore that of kok, not the one ustSayfa reads.
    void farkliKullaniciSifirlanirsaKalir()
    {
        // The reset goes through on the root component: data dropped, a fresh login
        // alone, the new user stored.
        QVERIFY(kullaniciYaz(kullanici(5, "ayse", "Gizli-1")));
        QVERIFY(o.servisSec());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 9}, {"SLSMAN_USERNAME", "onceki"}}));
        o.sv->setDefault("/api/sistem/sifirla", zarf(1));
        o.sv->setDefault("/token", RestReply::json(Json{{"access_token", "ayse-token"}}));
        // The first of two queued answers: yes to opening a new session. The second, further down,
        // is the no to another try; they are used up in this order.
        dlg->cevapla(true);
        Lumar kok;
        kok.navigator()->setSayfaGecisi(false);
        kok.resize(480, 800);
        kok.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kok));
        // Points sayfa at the login that the root opened by itself, so that girisYap types into
        // that one.
        sayfa = qobject_cast<GirisPage *>(kok.navigator()->topPage());
        QVERIFY(sayfa);
        QPointer<GirisPage> ilk = sayfa;
        // The reload after the reset finds no server here: not tried again, what came down
        // is dropped and the first set-up opens over a fresh login.
        dlg->cevapla(false);
        girisYap("ayse", "Gizli-1");
        QCOMPARE(o.sv->requestsTo("/api/sistem/sifirla").size(), 1);
        // The page that started the login is destroyed by the reset; the login left under the
        // set-up page is a new one.
        QTRY_VERIFY(!ilk);
        QTRY_COMPARE(kok.navigator()->pageCount(), 2);
        // Compared by class name, as the header of that page is not included here. The string has
        // to follow if the class is renamed.
        QVERIFY(kok.navigator()->topPage()->inherits("IlkKurlumPage"));
        QVERIFY(!uyarilar().empty());
        QVERIFY(uyarilar().back().metin.contains(QStringLiteral("yarım kalan veriler silindi")));
        // The new user must survive the reset, although the data around it was dropped.
        QCOMPARE(Json::parse(depo("personel").toStdString())["ID"], Json(5));
        // The token was asked for with her own credentials, and the reset went with it.
        QCOMPARE(o.sv->requestsTo("/token").size(), 1);
        QCOMPARE(o.sv->requestsTo("/token")[0].field("username"), QStringLiteral("ayse"));
        QCOMPARE(o.sv->requestsTo("/api/sistem/sifirla")[0].header("Authorization"), QByteArray("Bearer ayse-token"));
        QCOMPARE(depo("token"), QStringLiteral("ayse-token"));
        // This key must not be left behind once the change of user is complete.
        QVERIFY(depo("kullaniciDegisimi").isEmpty());
    }

    void verileriTemizleSorar()
    {
        QVERIFY(o.servisSec());
        ac();
        auto *sekmeler = sayfa->findChild<QTabWidget *>(QStringLiteral("girisSekmeleri"));
        // An empty string is the expected result; any other text would be printed by the failing
        // comparison.
        QCOMPARE(Basma::sekme(sekmeler, 1), QString());
        auto *b = sayfa->findChild<QPushButton *>(QStringLiteral("verileriTemizleButonu"));
        QVERIFY(b);
        dlg->cevapla(false);
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_COMPARE(uyarilar().size(), size_t(1));
        QCOMPARE(uyarilar()[0].metin, QStringLiteral("Tüm veriler sıfırlanacaktır. İşleme devam etmek istiyor musunuz?"));
        // The alert is recorded as soon as it is asked. Without this pause the checks below could
        // pass before a wrongly started reset had time to send anything.
        QTest::qWait(50);
        // Declined: nothing sent, nothing dropped.
        QVERIFY(o.sv->requestsTo("/api/sistem/sifirla").isEmpty());
        const auto tablo = QevSqlite::tableExists("M_USER");
        // The first half checks that the query gave a result at all, the second that the table is
        // there.
        QVERIFY(tablo && *tablo);
    }

    void hatirlaKutusu_data()
    {
        QTest::addColumn<bool>("isaretli");
        QTest::newRow("checked (the default)") << true;
        QTest::newRow("unchecked") << false;
    }
    void hatirlaKutusu()
    {
        QFETCH(bool, isaretli);
        QVERIFY(kullaniciYaz(kullanici(5, "ayse", "Gizli-1")));
        QVERIFY(satirEkle("M_SERVICE_INFO", servis("http://127.0.0.1:9", "Merkez")));
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}}));
        // An older remembered login, so that both outcomes can be seen: with the box checked ayse
        // takes its place, with the box unchecked it has to go as well.
        QVERIFY(BllRememberAcc().beniHatirlaKullaniciEkle(Json{{"SLSMAN_USERNAME", "eski"}, {"SLSMAN_PASSWORD", "x"}}));
        ac();
        auto *kutu = sayfa->findChild<QCheckBox *>(QStringLiteral("girisBilgiKaydet"));
        QVERIFY(kutu->isChecked());
        QCOMPARE(kutu->text(), Static::getLangData("giris_bilgi_kaydet"));
        if (!isaretli)
            QTest::mouseClick(kutu, Qt::LeftButton, {}, QPoint(4, kutu->height() / 2));
        QCOMPARE(kutu->isChecked(), isaretli);
        girisYap("ayse", "Gizli-1");
        QVERIFY(qobject_cast<AnasayfaPage *>(ustSayfa()));
        const auto h = BllRememberAcc().hatirlananKullanici();
        if (isaretli) {
            QVERIFY(h);
            QCOMPARE((*h)["USER_NAME"], Json("ayse"));
        } else {
            QVERIFY(!h);
            // Not only is there no login to offer, the table holds no row at all.
            QCOMPARE(satirSayisi("M_REMEMBER_ACC"), 0);
        }
    }

    void hatirlananGirisDoldurulur()
    {
        // A new screen first shows what the previous one held, then the remembered login.
        QVERIFY(BllRememberAcc().beniHatirlaKullaniciEkle(Json{{"SLSMAN_USERNAME", "ayse"}, {"SLSMAN_PASSWORD", "Gizli-1"}}));
        GirisPage::kullaniciAdiKontroller() = QStringLiteral("onceki");
        GirisPage::sifreKontroller() = QStringLiteral("eski");
        ac();
        auto *a = sayfa->findChild<QLineEdit *>(QStringLiteral("kullaniciAdi"));
        auto *s = sayfa->findChild<QLineEdit *>(QStringLiteral("sifre"));
        // Compared at once, without waiting: the remembered login arrives only later, and waiting
        // here would miss the first text.
        QCOMPARE(a->text(), QStringLiteral("onceki"));
        QCOMPARE(s->echoMode(), QLineEdit::Password);
        QTRY_COMPARE_WITH_TIMEOUT(a->text(), QStringLiteral("ayse"), 3000);
        QCOMPARE(s->text(), QStringLiteral("Gizli-1"));
        // None remembered: both emptied.
        QVERIFY(BllRememberAcc().deleteAll());
        auto *ikinci = new GirisPage;
        // The second page starts with ayse and not onceki, so filling the first page also updated
        // the shared texts.
        QCOMPARE(ikinci->findChild<QLineEdit *>(QStringLiteral("kullaniciAdi"))->text(), QStringLiteral("ayse"));
        QTRY_COMPARE_WITH_TIMEOUT(ikinci->findChild<QLineEdit *>(QStringLiteral("kullaniciAdi"))->text(), QString(), 3000);
        QCOMPARE(ikinci->findChild<QLineEdit *>(QStringLiteral("sifre"))->text(), QString());
        // This page was never handed to the environment and has no parent, so the test deletes it.
        delete ikinci;
    }

    void dilDegisir_data()
    {
        QTest::addColumn<QString>("kultur");
        QTest::addColumn<QString>("baslik");
        QTest::newRow("English") << "en" << "Sign in";
        // German can be chosen and is stored as de, but its texts come out in English.
        QTest::newRow("German, shown in English") << "de" << "Sign in";
        QTest::newRow("back to Turkish") << "tr" << "Giriş";
    }
    void dilDegisir()
    {
        QFETCH(QString, kultur);
        QFETCH(QString, baslik);
        ac();
        auto *dil = sayfa->findChild<QComboBox *>(QStringLiteral("dilSecimi"));
        QCOMPARE(dil->count(), 9);
        QCOMPARE(dil->itemText(0), QStringLiteral("Türkçe"));
        // Looked up by culture code and not by position, so the order of the list is free apart
        // from the first entry. findData gives -1 for an unknown code.
        const int i = dil->findData(kultur);
        QVERIFY(i >= 0);
        QCOMPARE(Basma::sec(dil, i), QString());
        // Waits for the stored culture to change. The texts and the tab title are then compared
        // without further waiting, on the same page and without reopening it.
        QTRY_COMPARE(depo("culture"), kultur);
        QCOMPARE(Static::getLangData("giris"), baslik);
        auto *sekmeler = sayfa->findChild<QTabWidget *>(QStringLiteral("girisSekmeleri"));
        QCOMPARE(sekmeler->tabText(0), baslik);
    }

    // The opened list shows its entries: dark text on the white list, not white on white.
    void dilListesiGorunur()
    {
        ac();
        auto *dil = sayfa->findChild<QComboBox *>(QStringLiteral("dilSecimi"));
        dil->showPopup();
        QAbstractItemView *liste = dil->view();
        QTRY_VERIFY(liste->isVisible());
        // A row that is not the chosen one (that one is drawn in the selection colours).
        const QRect ilkSatir = liste->visualRect(liste->model()->index(dil->currentIndex() == 0 ? 1 : 0, 0));
        QVERIFY(!ilkSatir.isEmpty());
        const QImage resim = liste->viewport()->grab(ilkSatir).toImage();
        int koyu = 0;
        for (int y = 0; y < resim.height(); ++y)
            for (int x = 0; x < resim.width(); ++x)
                koyu += qGray(resim.pixel(x, y)) < 110;
        QVERIFY2(koyu > 20, qPrintable(QString::number(koyu)));
        dil->hidePopup();
        QVERIFY(!dil->toolTip().isEmpty());
    }

    void yardimDugmeleri_data()
    {
        QTest::addColumn<bool>("ayarli");
        QTest::newRow("contacts configured") << true;
        QTest::newRow("no contacts: nothing opens") << false;
    }
    void yardimDugmeleri()
    {
        QFETCH(bool, ayarli);
        if (ayarli) {
            // The contacts are added before the page is opened.
            QVERIFY(Ortam::dagitimaEkle(Json{{"DESTEK_EPOSTA_ADRESI", "destek@ornek.com.tr"},
                                             {"EGITIM_VIDEOLARI_ADRESI", "https://video.ornek.com.tr/kanal"},
                                             {"DESTEK_TELEFONU", "+908500000001"},
                                             {"DESTEK_WHATSAPP_NUMARASI", "905000000002"}}));
        }
        ac();
        auto *sekmeler = sayfa->findChild<QTabWidget *>(QStringLiteral("girisSekmeleri"));
        QCOMPARE(sekmeler->tabText(1), QStringLiteral("Yardım"));
        QCOMPARE(Basma::sekme(sekmeler, 1), QString());
        // The order matters: the addresses opened are compared below by position, in the order of
        // these clicks.
        const QStringList adlar{"talepOlusturButonu", "egitimVideolariButonu", "telefonAraButonu", "wpdenYazButonu"};
        for (const QString &ad : adlar) {
            auto *b = sayfa->findChild<QPushButton *>(ad);
            QVERIFY2(b, qPrintable(ad));
            QCOMPARE(b->height(), 60);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        if (!ayarli) {
            // The buttons are there and can be pressed without contacts too; they just open
            // nothing.
            QVERIFY(o.adresler->acilan.isEmpty());
            return;
        }
        QCOMPARE(o.adresler->acilan.size(), 4);
        // Subject and body must be percent-encoded as UTF-8: a blank becomes %20 and the dotless ı
        // becomes %C4%B1, so "Yardım" turns into Yard%C4%B1m.
        QCOMPARE(o.adresler->acilan[0],
                 QStringLiteral("mailto:destek@ornek.com.tr?subject=Lumar%20Celdra%20Talebim&body=Yard%C4%B1m"));
        QCOMPARE(o.adresler->acilan[1], QStringLiteral("https://video.ornek.com.tr/kanal"));
        QCOMPARE(o.adresler->acilan[2], QStringLiteral("tel:+908500000001"));
        // The phone link keeps the leading plus of its number, while the number in this chat link
        // is written without one.
        QCOMPARE(o.adresler->acilan[3],
                 QStringLiteral("https://wa.me/905000000002?text=Lumar%20Hakk%C4%B1nda%20Talebim%20Var"));
    }
};
// The moc file is included below because a class with Q_OBJECT defined in a .cpp file needs its
// generated code in the same translation unit.
QEV_TEST_CLASS(GirisPageTest)
#include "girispagetest.moc"
