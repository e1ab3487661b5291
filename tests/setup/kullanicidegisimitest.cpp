// A change of user on a device bound to the demo server, through the real login screen,
// the reset and the send step: the demo server gives each user his own token and his
// own page list, and records every request. The previous user keeps his session and
// his documents while the change has not gone through; once it has, nothing of his
// session goes up again.
#include "classes/baserepository.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/senkronkilidi.h"
#include "classes/sync.h"
#include "demosunucu.h"
#include "main/lumar.h"
#include "models/m_order_fiche.h"
#include "pages/anasayfa/anasayfapage.h"
#include "pages/kullanici_islemleri/girispage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "setupfixture.h"
#include "ui/qwbutton.h"
#include "ui/qwnavigator.h"
#include "ui/qwsmallcard.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

QString degisimDepoDegeri(const char *anahtar) { return QevLocalStorage().getLocalStorage(QString::fromLatin1(anahtar)); }

Json degisimDepoJson(const char *anahtar) { return Json::parse(toStd(degisimDepoDegeri(anahtar)), nullptr, false); }

int degisimSatirSayisi(const char *tablo)
{
    auto r = QevSqlite::query(std::string("select count(*) as N from ") + tablo, {});
    return r && !r->empty() ? int((*r)[0]["N"].get<qint64>()) : -1;
}

// The page components of the stored page list.
QStringList degisimSayfalari()
{
    QStringList l;
    auto r = QevSqlite::query("select PAGES_JSON from M_PAGE", {});
    if (!r || r->empty() || !(*r)[0]["PAGES_JSON"].is_string())
        return l;
    const Json sayfalar = Json::parse((*r)[0]["PAGES_JSON"].get<std::string>(), nullptr, false);
    for (const Json &s : sayfalar)
        if (s.is_object() && s.value("C_ACCESS", false))
            l << toQString(s.value("PAGE_COMPONENT", std::string()));
    return l;
}

QString degisimSorguAlani(const RestRequest &r, const char *ad)
{
    for (const auto &[k, v] : r.queryFields())
        if (k == QLatin1String(ad))
            return v;
    return {};
}

} // namespace

class KullaniciDegisimiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;
    std::unique_ptr<QevTestDialogService> dlg;
    std::unique_ptr<Lumar> kok;
    Json yonetici; // the previous user: every page
    Json ahmet;    // the new user: no approvals, dispatch notes or request slips
    QString yoneticiTokeni;

    RestDouble &http() { return sunucu->http(); }

    // The device bound to the demo server and filled for the previous user, as his own
    // login left it; the login screen of a new process on top.
    void yoneticiIcinKur()
    {
        const Json servis{{"ID", 1}, {"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}};
        QVERIFY(BaseRepository("M_SERVICE_INFO").insertOrUpdate(servis));
        QevLocalStorage depo;
        QVERIFY(QCoro::waitFor(depo.storageServisBilgisiEkle(servis)));
        QevHttp istemci;
        const IslemSonucu kisiler = QCoro::waitFor(istemci.httpGet(QStringLiteral("/NoAuth/Personeller")));
        QVERIFY(kisiler.SonucJSON.is_array());
        for (const Json &k : kisiler.SonucJSON) {
            if (k.value("SLSMAN_USERNAME", std::string()) == "yonetici")
                yonetici = k;
            if (k.value("SLSMAN_USERNAME", std::string()) == "ahmet")
                ahmet = k;
        }
        QVERIFY(yonetici.is_object() && ahmet.is_object());
        QVERIFY(QCoro::waitFor(depo.storagePersonelEkle(yonetici)));
        Sync sync;
        QVERIFY(QCoro::waitFor(sync.sunucudanGetir(false, false)));
        QVERIFY(QCoro::waitFor(sync.veritabaniHazirla(true)));
        yoneticiTokeni = degisimDepoDegeri("token");
        QVERIFY(!yoneticiTokeni.isEmpty());
        QVERIFY(degisimSayfalari().contains(QStringLiteral("SiparisOnaylamaPage")));

        kok = std::make_unique<Lumar>();
        kok->navigator()->setSayfaGecisi(false);
        kok->resize(480, 800);
        kok->show();
        QVERIFY(QTest::qWaitForWindowExposed(kok.get()));
        QTRY_VERIFY(qobject_cast<GirisPage *>(kok->navigator()->topPage()));
    }

    // Types the credentials and presses the login button of the screen on top.
    void girisYap(const QString &ad, const QString &sifre)
    {
        auto *giris = qobject_cast<GirisPage *>(kok->navigator()->topPage());
        QVERIFY(giris);
        // The remembered login fills the inputs a moment after the screen opens.
        QTest::qWait(GirisPage::beniHatirlaGecikmesiMs + 50);
        auto *a = giris->findChild<QLineEdit *>(QStringLiteral("kullaniciAdi"));
        auto *s = giris->findChild<QLineEdit *>(QStringLiteral("sifre"));
        a->clear();
        s->clear();
        QTest::keyClicks(a, ad);
        QTest::keyClicks(s, sifre);
        QTest::mouseClick(giris->findChild<QwButton *>(QStringLiteral("girisButonu")), Qt::LeftButton);
    }

    // An order of the previous user with one line, and a collection, both waiting.
    std::pair<qint64, qint64> bekleyenBelgeler()
    {
        const Json cari = BaseRepository("M_CLCARD").getAll({.take = 1})->front();
        const Json urun = BaseRepository("M_ITEMS").getAll({.take = 1})->front();
        M_ORDER_FICHE fis;
        fis.set("M_TYPE", 1);
        fis.set("TRCODE", 1);
        fis.set("FICHENO", "SIP-DEGISIM-1");
        fis.set("GUID", "9b5d0d4e-0000-4000-8000-00000000a001");
        fis.set("CLIENTREF", cari["LOGICALREF"]);
        fis.set("IS_SYNC", 0);
        auto belge = BaseRepository("M_ORDER_FICHE").insertOrUpdate(fis.toJson(), {.insert = true});
        [&] { QVERIFY(belge && belge->has_value()); }();
        BaseRepository("M_ORDER_LINE").insertOrUpdate(
            Json{{"ORDFICHEREF", **belge}, {"STOCKREF", urun["LOGICALREF"]}, {"AMOUNT", 2.0}, {"PRICE", 10.0}});
        auto tahsilat = BaseRepository("M_COLLECTION_PAYMENT")
                            .insertOrUpdate(Json{{"SPEC_FIELD3", "9b5d0d4e-0000-4000-8000-00000000c001"},
                                                 {"CLCARD_ID", cari["LOGICALREF"]},
                                                 {"TOTAL", 150.0},
                                                 {"CP_TYPE", 1},
                                                 {"M_TYPE", 1},
                                                 {"IS_SYNC", 0}},
                                            {.insert = true});
        [&] { QVERIFY(tahsilat && tahsilat->has_value()); }();
        return {**belge, **tahsilat};
    }

    int durum(const char *tablo, qint64 pk)
    {
        auto r = QevSqlite::query(std::string("select IS_SYNC from ") + tablo + " where PK_ID = ?", {pk});
        return r && !r->empty() ? int((*r)[0]["IS_SYNC"].get<qint64>()) : -1;
    }

    // The previous user whole: his record, his rights, his token, no change under way.
    void yoneticiYerinde()
    {
        QCOMPARE(degisimDepoJson("personel")["ID"], yonetici["ID"]);
        QCOMPARE(degisimDepoJson("yetki")["YETKI_ROOT"]["AMBAR_YETKI"]["YETKILI_DEPOLAR"], Json("[0,1,2]"));
        QCOMPARE(degisimDepoDegeri("token"), yoneticiTokeni);
        QVERIFY(degisimDepoDegeri("kullaniciDegisimi").isEmpty());
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        QVERIFY(SetupFixture::deploymentYaz(SetupFixture::deployment(sunucu->adres(), sunucu->adres())));
        QVERIFY(QevSqlite::createAndOpenDatabase());
        Static::dilDosyasiYukle(QStringLiteral("tr"));
        dlg = std::make_unique<QevTestDialogService>();
    }
    void cleanup()
    {
        kok.reset();
        dlg.reset();
        sunucu.reset();
        dizin.reset();
        env.reset();
        AnasayfaPage::unut();
        SenkronKilidi::unut();
    }

    // Waiting documents stop the change: the stop message counts them, the previous
    // user stays signed in whole, nothing was asked of the server for the new one, and
    // the next send step uploads both records once, as the previous user's.
    void bekleyenBelgelerDegisimiDurdurur()
    {
        yoneticiIcinKur();
        const auto [belge, tahsilat] = bekleyenBelgeler();
        const int oncekiIstek = http().requestCount();
        dlg->cevapla(true);
        girisYap(QStringLiteral("ahmet"), QStringLiteral("ahmet123"));
        QTRY_COMPARE(dlg->cagrilar(QStringLiteral("alert")).size(), size_t(2));
        QCOMPARE(dlg->cagrilar(QStringLiteral("alert"))[1].metin,
                 QStringLiteral("ERP sisteme ulaşmayan 2, hatalı olabilecek 0 belge mevcut. İşleme devam edemezsiniz."));
        QTest::qWait(100);
        yoneticiYerinde();
        QVERIFY(!BllRememberAccVar());
        // Nothing went to the server on the new user's behalf.
        QCOMPARE(http().requestCount(), oncekiIstek);
        QVERIFY(qobject_cast<GirisPage *>(kok->navigator()->topPage()));

        Sync sync;
        QVERIFY(QCoro::waitFor(sync.sunucuyaGonder()));
        QVERIFY(QCoro::waitFor(sync.sunucuyaGonder()));
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 1);
        QCOMPARE(sunucu->veritabani().tahsilatSayisi(), 1);
        QCOMPARE(durum("M_ORDER_FICHE", belge), 1);
        QCOMPARE(durum("M_COLLECTION_PAYMENT", tahsilat), 1);
        const QList<RestRequest> gonderimler = http().requestsTo(QStringLiteral("/api/Belge/SiparisKaydet"))
                                               + http().requestsTo(QStringLiteral("/api/belge/TahsilatKaydetOfflineKayitlar"));
        QVERIFY(gonderimler.size() >= 2);
        for (const RestRequest &r : gonderimler) {
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer ") + yoneticiTokeni.toUtf8());
            QCOMPARE(degisimSorguAlani(r, "client_id"), QevAlan::jsonMetni(yonetici, "ID"));
        }
    }

    // The change goes through: a token issued for the new user with his own
    // credentials is in force before the reset's first request, every request after
    // the confirmation carries it, and the pages and rights are his; a page only the
    // previous user had is offered neither on the home screen nor in the drawer.
    void degisimYeniKullaniciylaYapilir()
    {
        yoneticiIcinKur();
        const int ilk = http().requestCount();
        dlg->cevapla(true);
        QPointer<QWidget> eskiGiris = kok->navigator()->topPage();
        girisYap(QStringLiteral("ahmet"), QStringLiteral("ahmet123"));
        QTRY_VERIFY_WITH_TIMEOUT(!eskiGiris && qobject_cast<GirisPage *>(kok->navigator()->topPage()), 60000);
        QCOMPARE(kok->navigator()->pageCount(), 1);

        const QString yeniToken = degisimDepoDegeri("token");
        QVERIFY(!yeniToken.isEmpty() && yeniToken != yoneticiTokeni);
        const QList<RestRequest> &istekler = http().requests();
        QVERIFY(istekler.size() > ilk + 2);
        // The first request is the new user's password grant, the second the reset.
        QCOMPARE(istekler[ilk].pathText(), QStringLiteral("/token"));
        QCOMPARE(istekler[ilk].field(QStringLiteral("username")), QStringLiteral("ahmet"));
        QCOMPARE(istekler[ilk + 1].pathText().toLower(), QStringLiteral("/api/sistem/sifirla"));
        for (int i = ilk + 1; i < istekler.size(); ++i) {
            const RestRequest &r = istekler[i];
            if (r.pathText() == QLatin1String("/token")) {
                QCOMPARE(r.field(QStringLiteral("username")), QStringLiteral("ahmet"));
                continue;
            }
            if (!r.pathText().startsWith(QLatin1String("/api/")) || r.pathText().startsWith(QLatin1String("/api/NoAuth")))
                continue; // pictures and the calls without sign-in carry no token
            QVERIFY2(r.header("Authorization") == QByteArray("Bearer ") + yeniToken.toUtf8(), r.target.constData());
            QCOMPARE(degisimSorguAlani(r, "client_id"), QevAlan::jsonMetni(ahmet, "ID"));
        }
        // His pages and his rights.
        const QStringList sayfalar = degisimSayfalari();
        QVERIFY(sayfalar.contains(QStringLiteral("SyncPage")));
        for (const char *yok : {"SiparisOnaylamaPage", "IrsaliyelerPage"})
            QVERIFY2(!sayfalar.contains(QString::fromLatin1(yok)), yok);
        QCOMPARE(degisimDepoJson("personel")["ID"], ahmet["ID"]);
        QCOMPARE(degisimDepoJson("yetki")["YETKI_ROOT"]["AMBAR_YETKI"]["YETKILI_DEPOLAR"], Json("[0,1]"));
        QVERIFY(degisimDepoDegeri("kullaniciDegisimi").isEmpty());
        QVERIFY(degisimSatirSayisi("M_CLCARD") > 0);

        // Signed in again as the stored user: his home screen.
        girisYap(QStringLiteral("ahmet"), QStringLiteral("ahmet123"));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AnasayfaPage *>(kok->navigator()->topPage()), 20000);
        auto *ana = qobject_cast<AnasayfaPage *>(kok->navigator()->topPage());
        QVERIFY(ana->findChild<QwSmallCard *>(QStringLiteral("kart_SyncPage")));
        QVERIFY(ana->findChild<QToolButton *>(QStringLiteral("satir_SyncPage")));
        QVERIFY(!ana->findChild<QwSmallCard *>(QStringLiteral("kart_SiparisOnaylamaPage")));
        QVERIFY(!ana->findChild<QToolButton *>(QStringLiteral("satir_SiparisOnaylamaPage")));
    }

    // A change that cannot go through after its checks (no token for the new user, the
    // server refusing the reset) puts the previous user back whole and drops nothing.
    void degisimGerceklesmezseOncekiKalir_data()
    {
        QTest::addColumn<QString>("yol");
        QTest::addColumn<RestReply>("cevap");
        QTest::addColumn<bool>("sifirlamaIstendi");
        QTest::newRow("token request dropped") << QStringLiteral("/token") << RestReply::dropped() << false;
        QTest::newRow("token reply malformed") << QStringLiteral("/token") << RestReply(200, "<html>bakım</html>") << false;
        QTest::newRow("token refused") << QStringLiteral("/token")
                                       << RestReply::json(Json{{"error", "invalid_grant"}}, 400) << false;
        QTest::newRow("reset refused") << QStringLiteral("/api/sistem/sifirla")
                                       << RestReply::json(SetupFixture::zarf(99)) << true;
        QTest::newRow("reset dropped") << QStringLiteral("/api/sistem/sifirla") << RestReply::dropped() << true;
    }
    void degisimGerceklesmezseOncekiKalir()
    {
        QFETCH(QString, yol);
        QFETCH(RestReply, cevap);
        QFETCH(bool, sifirlamaIstendi);
        yoneticiIcinKur();
        const int musteriler = degisimSatirSayisi("M_CLCARD");
        http().setDefault(yol, cevap);
        dlg->cevapla(true);
        girisYap(QStringLiteral("ahmet"), QStringLiteral("ahmet123"));
        QTRY_COMPARE_WITH_TIMEOUT(dlg->cagrilar(QStringLiteral("alert")).size(), size_t(2), 10000);
        QTest::qWait(100);
        const QString mesaj = dlg->cagrilar(QStringLiteral("alert"))[1].metin;
        QVERIFY2(mesaj.contains(sifirlamaIstendi ? QStringLiteral("İşlem sırasında bir hata oluştu!")
                                                 : QStringLiteral("Önceki kullanıcının oturumu ve verileri olduğu gibi duruyor.")),
                 qPrintable(mesaj));
        yoneticiYerinde();
        QCOMPARE(degisimSatirSayisi("M_CLCARD"), musteriler);
        QVERIFY(degisimSayfalari().contains(QStringLiteral("SiparisOnaylamaPage")));
        QCOMPARE(http().requestsTo(QStringLiteral("/api/sistem/sifirla")).isEmpty(), !sifirlamaIstendi);
        QVERIFY(qobject_cast<GirisPage *>(kok->navigator()->topPage()));
    }

    // While the reset runs the stored user is the new one, whole (his record, rights and
    // token in one write) and marked as a change under way: a program stopped there
    // starts on a login that runs the change again, whichever of the two signs in.
    void yarimKalanDegisimTekrarSorulur()
    {
        yoneticiIcinKur();
        http().setDefault(QStringLiteral("/api/sistem/sifirla"), RestReply::dropped(std::chrono::milliseconds(1500)));
        dlg->cevapla(true);
        girisYap(QStringLiteral("ahmet"), QStringLiteral("ahmet123"));
        QTRY_VERIFY(!http().requestsTo(QStringLiteral("/api/sistem/sifirla")).isEmpty());
        const Json dosya = SetupFixture::depoDosyasi();
        const Json personel = Json::parse(dosya.value("personel", std::string("{}")));
        QCOMPARE(personel["ID"], ahmet["ID"]);
        QVERIFY(dosya.value("yetki", std::string()).find("YETKILI_DEPOLAR") != std::string::npos);
        QVERIFY(!dosya.value("token", std::string()).empty());
        QCOMPARE(dosya.value("kullaniciDegisimi", std::string()), toStd(QevAlan::jsonMetni(ahmet, "ID")));
        // What a new process reads from that file: the same user asks again.
        QevLocalStorage::unut();
        dlg->temizle();
        QTRY_COMPARE_WITH_TIMEOUT(dlg->cagrilar(QStringLiteral("alert")).size(), size_t(1), 10000); // the refused reset
        QTest::qWait(300);
        dlg->temizle();
        dlg->cevapla(false);
        // (the failed reset put the previous user back; as a stopped program would not,
        // the file of that moment is written again)
        QFile f(QevLocalStorage::dosyaYolu());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(dosya.dump()));
        f.close();
        QevLocalStorage::unut();
        girisYap(QStringLiteral("ahmet"), QStringLiteral("ahmet123"));
        QTRY_COMPARE(dlg->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QVERIFY(dlg->cagrilar(QStringLiteral("alert"))[0].metin.startsWith(QStringLiteral("Önceden giriş yapmış")));
        QTest::qWait(50);
        QVERIFY(qobject_cast<GirisPage *>(kok->navigator()->topPage()));
    }

private:
    static bool BllRememberAccVar()
    {
        auto r = QevSqlite::query("select count(*) as N from M_REMEMBER_ACC", {});
        return r && !r->empty() && (*r)[0]["N"].get<qint64>() > 0;
    }
};

QEV_TEST_CLASS(KullaniciDegisimiTest)
#include "kullanicidegisimitest.moc"
