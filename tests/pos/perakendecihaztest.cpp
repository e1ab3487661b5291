// The point of sale and the local device service (doubles on ports the system gives): the
// sale's totals on the customer display, the scale's weights and the weighed items, the register buttons' commands, and the register channel given up at start.
#include "posfixture.h"
#include "classes/qevwskanal.h"
#include "pages/belge_islemleri/perakende/perakendepage.h"
#include "qevtestregistry.h"

#include <QLabel>
#include <QMovie>
#include <QtTest>

using namespace postest;

namespace {

const QStringList toplamAnahtarlari{
    "DETAYLAR",         "TOPLAM",           "ARA_TOPLAM",          "GENEL_TOPLAM",          "TOPLAM_KDV",
    "TOPLAM_ISKONTO",   "KAMPANYASIZ_TOPLAM_ISKONTO", "TOPLAM_EK_VERGI", "DOVIZ_GENEL_TOPLAM", "TOPLAM_KDV_GROUP",
    "ORDER_FICHE",      "GIREN_DETAYLAR",   "TOPLAM_ALIS",         "ARA_TOPLAM_ALIS",       "GENEL_TOPLAM_ALIS",
    "TOPLAM_KDV_ALIS",  "TOPLAM_ISKONTO_ALIS", "TOPLAM_EK_VERGI_ALIS", "DOVIZ_GENEL_TOPLAM_ALIS",
    "TOPLAM_KDV_GROUP_ALIS", "CIKAN_DETAYLAR", "TOPLAM_SATIS",     "ARA_TOPLAM_SATIS",      "GENEL_TOPLAM_SATIS",
    "TOPLAM_KDV_SATIS", "TOPLAM_ISKONTO_SATIS", "TOPLAM_EK_VERGI_SATIS", "DOVIZ_GENEL_TOPLAM_SATIS",
    "TOPLAM_KDV_GROUP_SATIS"};

} // namespace

class PerakendeCihazTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;
    std::unique_ptr<DeviceDouble> cihaz;
    std::unique_ptr<DeviceDouble> yazarkasa;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        cihaz = servisCiftesi();
        yazarkasa = yazarkasaCiftesi();
        QVERIFY2(cihaz->isListening(), qPrintable(cihaz->errorString()));
        QVERIFY2(yazarkasa->isListening(), qPrintable(yazarkasa->errorString()));
        Static::ayarlarJson()["YAZICI_SERVIS_ADRESI"] = "127.0.0.1";
    }
    void cleanup()
    {
        m.kapat();
        cihaz.reset();
        yazarkasa.reset();
    }

    void musteriEkrani_data()
    {
        QTest::addColumn<bool>("acik");
        QTest::newRow("second screen on") << true;
        QTest::newRow("second screen off") << false;
    }
    void musteriEkrani()
    {
        QFETCH(bool, acik);
        Static::ayarlarJsonSistem()["PERAKENDE_2_EKRAN_AKTIFLIK"] = acik;
        m.baslat();
        QVERIFY(cihaz->waitForConnections(2)); // the display and the scale
        const int once = cihaz->framesOn(QStringLiteral("/ekran")).size();
        m.okut(QStringLiteral("CAY.500"));
        if (!acik) {
            QTest::qWait(200);
            QCOMPARE(cihaz->framesOn(QStringLiteral("/ekran")).size(), 0);
            return;
        }
        QTRY_VERIFY(cihaz->framesOn(QStringLiteral("/ekran")).size() > once);
        const Json mesaj = Json::parse(cihaz->framesOn(QStringLiteral("/ekran")).last().text.toStdString());
        QCOMPARE(mesaj["ISLEM"], Json(300));
        const Json toplam = Json::parse(mesaj["TEXT"].get<std::string>());
        QStringList anahtarlar;
        for (const auto &[k, v] : toplam.items())
            anahtarlar << QString::fromStdString(k);
        QCOMPARE(anahtarlar, toplamAnahtarlari);
        QCOMPARE(toplam["DETAYLAR"].size(), size_t(1));
        QCOMPARE(toplam["DETAYLAR"][0]["STOCK_CODE"], Json("CAY.500"));
        QCOMPARE(toplam["GENEL_TOPLAM"], Json(m.durum->satirToplamlari().tutar("GENEL_TOPLAM")));
        QVERIFY(toplam["GENEL_TOPLAM"].get<double>() > 0);
        // The display's address carries the signed-in user; only one channel stays open.
        QVERIFY(cihaz->connectionsTo(QStringLiteral("/ekran")).last().query.startsWith(QStringLiteral("kb=")));
        // A stored sale leaves the display with the next sale, empty.
        const int satistan = cihaz->framesOn(QStringLiteral("/ekran")).size();
        QVERIFY(calistir(m.durum->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        QTRY_VERIFY(cihaz->framesOn(QStringLiteral("/ekran")).size() > satistan);
        const Json sonraki = Json::parse(cihaz->framesOn(QStringLiteral("/ekran")).last().text.toStdString());
        QCOMPARE(Json::parse(sonraki["TEXT"].get<std::string>())["DETAYLAR"].size(), size_t(0));
    }

    void terazi()
    {
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        PerakendeDurumu *d = m.baslat();
        QTRY_COMPARE(cihaz->connectionsTo(QStringLiteral("/terazi")).size(), 1);
        QVERIFY(d->teraziBagli());
        QSignalSpy agirlik(d, &PerakendeDurumu::agirlikDegisti);
        cihaz->sendToPath(QStringLiteral("/terazi"), QStringLiteral("1,250|||true"));
        QVERIFY(agirlik.wait(3000));
        QCOMPARE(d->teraziOkuma()["VAL"], Json(1.25));
        QCOMPARE(d->teraziOkuma()["SABIT"], Json("true"));
        cihaz->sendToPath(QStringLiteral("/terazi"), QStringLiteral("1.250"));
        QTest::qWait(100);
        QCOMPARE(agirlik.count(), 1);

        // A weighed item takes the weight; others keep their quantity.
        m.okut(QStringLiteral("2712345"));
        m.okut(QStringLiteral("CAY.500"));
        QCOMPARE(QevAlan::ondalik(satirlar("STOCKREF = 11")[0], "AMOUNT"), 1.25);
        QCOMPARE(QevAlan::ondalik(satirlar("STOCKREF = 10")[0], "AMOUNT"), 1.0);

        // No reading: the weight is asked; nothing typed counts as 1.
        cihaz->sendToPath(QStringLiteral("/terazi"), QStringLiteral("0|||false"));
        QVERIFY(agirlik.wait(3000));
        m.sayfaKoy(QStringLiteral("PerakendeTeraziMiktarPage"), [](const Json &) -> QWidget * { return new QWidget; });
        m.dialogs->temizle();
        m.dialogs->cevapla(Json(0.75));
        m.okut(QStringLiteral("2712345"));
        QCOMPARE(QevAlan::ondalik(satirlar("STOCKREF = 11")[0], "AMOUNT"), 2.0);
        m.dialogs->cevapla(Json());
        m.okut(QStringLiteral("2712345"));
        QCOMPARE(QevAlan::ondalik(satirlar("STOCKREF = 11")[0], "AMOUNT"), 3.0);
        QCOMPARE(m.cagrilar("page").size(), size_t(2));
    }

    // On the screen the weight shows while the scale is connected and is redrawn alone.
    void teraziEkranda()
    {
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        auto *p = m.sayfaAc();
        QVERIFY(p);
        QTRY_COMPARE(cihaz->connectionsTo(QStringLiteral("/terazi")).size(), 1);
        QTRY_VERIFY(p->agirlikEtiketi()->isVisible());
        QSignalSpy cizim(p->durum(), &PerakendeDurumu::degisti);
        QSignalSpy satirCizimi(p->durum(), &PerakendeDurumu::satirlarDegisti);
        // A scale sends its weight over and over; the first frame may cross the page's own
        // opening of the channel, so the double sends it until the label shows it.
        QTRY_VERIFY(([&] {
            cihaz->sendToPath(QStringLiteral("/terazi"), QStringLiteral("1,250|||true"));
            return p->agirlikEtiketi()->text() == Ortak::formatMoney(1.25);
        })());
        QCOMPARE(cizim.count(), 0);
        QCOMPARE(satirCizimi.count(), 0);
        // The scale gone: no weight shown at the next redraw.
        cihaz.reset();
        QTRY_VERIFY(!p->durum()->teraziBagli());
        Q_EMIT p->durum()->degisti();
        QVERIFY(!p->agirlikEtiketi()->isVisible());
    }

    void yazarkasaKomutlari()
    {
        PerakendeDurumu *d = m.baslat();
        d->yazarkasaIptalIslemleri(2);
        QVERIFY(yazarkasa->waitForFrames(1));
        QCOMPARE(yazarkasa->frames()[0].path, QStringLiteral("/yazarkasa"));
        QCOMPARE(Json::parse(yazarkasa->frames()[0].text.toStdString()), (Json{{"ISLEM", 2}}));
        d->yazarkasaIptalIslemleri(3);
        QVERIFY(yazarkasa->waitForFrames(2));
        QCOMPARE(Json::parse(yazarkasa->frames()[1].text.toStdString()), (Json{{"ISLEM", 3}}));

        // In return mode the command goes to the printer.
        d->setIade(true);
        d->yazarkasaIptalIslemleri(2);
        QTRY_COMPARE(cihaz->framesOn(QStringLiteral("/yazici")).size(), 1);
        QCOMPARE(Json::parse(cihaz->framesOn(QStringLiteral("/yazici"))[0].text.toStdString()), (Json{{"ISLEM", 2}}));
        QCOMPARE(yazarkasa->frames().size(), 2);
    }

    void acilistaYazarkasaKanaliBirakilir()
    {
        QVERIFY(QevWebSocket().wsConnectYazarkasa());
        QVERIFY(yazarkasa->waitForConnections(1));
        m.baslat();
        QVERIFY(!QevWebSocket::kanal(QevWebSocket::Kanal::Yazarkasa));
        QTRY_COMPARE(yazarkasa->openConnectionCount(), 0);
    }
};

QEV_TEST_CLASS(PerakendeCihazTest)

// The register modes: the storing waits for the register's first reply.
class PerakendeYazarkasaTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;
    std::unique_ptr<DeviceDouble> cihaz;
    std::unique_ptr<DeviceDouble> yazarkasa;


private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        cihaz = servisCiftesi();
        yazarkasa = yazarkasaCiftesi();
        QVERIFY(cihaz->isListening() && yazarkasa->isListening());
        Static::ayarlarJson()["YAZICI_SERVIS_ADRESI"] = "127.0.0.1";
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = 2;
    }
    void cleanup()
    {
        m.kapat();
        cihaz.reset();
        yazarkasa.reset();
    }

    void cevaplar_data()
    {
        QTest::addColumn<QStringList>("cevaplar"); // empty: the register goes away unanswered
        QTest::addColumn<Json>("soruCevabi");      // null: no question
        QTest::addColumn<QString>("belgeNo");      // empty: nothing stored
        QTest::addColumn<QString>("soru");
        const QString tamam = QString::fromStdString(
            Json{{"Mesaj", "1"}, {"JsonObj", Json{{"retModel", {{"ZNo", 12}, {"FNo", 345}}}}.dump()}}.dump());
        QTest::newRow("rung up") << QStringList{tamam} << Json() << QStringLiteral("12-345") << QString();
        QTest::newRow("later replies dropped") << QStringList{tamam, tamam} << Json() << QStringLiteral("12-345")
                                               << QString();
        QTest::newRow("not to be stored") << QStringList{QStringLiteral("{\"Mesaj\":\"2\"}")} << Json() << QString()
                                          << QString();
        QTest::newRow("payment error, stored anyway")
            << QStringList{QStringLiteral("{\"Mesaj\":\"3\"}")} << Json(true) << QStringLiteral("") << QStringLiteral("Ödeme Hatası");
        QTest::newRow("payment error, not stored")
            << QStringList{QStringLiteral("{\"Mesaj\":\"3\"}")} << Json(false) << QString() << QStringLiteral("Ödeme Hatası");
        QTest::newRow("unreadable reply") << QStringList{QStringLiteral("x")} << Json() << QString() << QString();
        QTest::newRow("register gone") << QStringList{} << Json() << QString() << QString();
    }
    void cevaplar()
    {
        QFETCH(QStringList, cevaplar);
        QFETCH(Json, soruCevabi);
        QFETCH(QString, belgeNo);
        QFETCH(QString, soru);
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        m.dialogs->temizle();
        if (!soruCevabi.is_null())
            m.dialogs->cevapla(soruCevabi);
        QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        QVERIFY(d->yazarkasaBekleniyor());
        QVERIFY(!d->kayitHazir());
        QVERIFY(yazarkasa->waitForConnections(1));
        QTRY_VERIFY(yazarkasa->connections()[0].open);
        if (cevaplar.isEmpty())
            yazarkasa->closeAll();
        for (const QString &c : cevaplar)
            yazarkasa->sendToPath(QStringLiteral("/yazarkasa"), c);
        QVERIFY(bitti.wait(5000));
        QTest::qWait(800); // a second reply would be handled by now
        QCOMPARE(bitti.count(), 1);
        const bool saklandi = !belgeNo.isNull();
        QCOMPARE(bitti[0][0].toBool(), saklandi);
        QCOMPARE(fisler().size(), size_t(saklandi ? 1 : 0));
        if (saklandi && !belgeNo.isEmpty())
            QCOMPARE(QevAlan::duzMetin(fisler()[0], "DOCODE"), belgeNo);
        if (!saklandi) {
            QCOMPARE(satirlar("ORDFICHEREF = -1").size(), size_t(1)); // the sale stays on screen
            QVERIFY(d->kayitHazir());
        }
        QVERIFY(d->mesgulDegil());
        QVERIFY(!d->yazarkasaBekleniyor());
        QVERIFY(!QevWebSocket::kanal(QevWebSocket::Kanal::Yazarkasa));
        const auto alertler = m.cagrilar("alert");
        if (soru.isEmpty())
            QVERIFY(alertler.empty());
        else
            QCOMPARE(alertler[0].baslik, soru);
    }

    // While the register is awaited the screen lies under the white layer with the loading
    // picture; the register's reply lifts it.
    void bekleyenKatman()
    {
        auto *p = m.goster(new PerakendePage);
        m.o.nav->resize(1600, 900);
        QVERIFY(m.bekle([&] { return p->durum()->hazir(); }, 20000));
        PerakendeDurumu *d = p->durum();
        d->aramaMetniDegisti(QStringLiteral("CAY.500"));
        d->aramaGonder(QStringLiteral("CAY.500"));
        calistir(d->aramalarBitti());
        QVERIFY(!p->yuklemeKatmani()->isVisible());
        QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
        QVERIFY(d->tusBasildi(Qt::Key_F1));
        QTRY_VERIFY(d->yazarkasaBekleniyor());
        QVERIFY(p->yuklemeKatmani()->isVisible());
        QCOMPARE(p->yuklemeKatmani()->geometry(), p->rect());
        auto *gif = p->yuklemeKatmani()->findChild<QLabel *>(QStringLiteral("yuklemeGifi"));
        QVERIFY(gif && gif->movie() && gif->movie()->isValid());
        QCOMPARE(gif->size(), QSize(160, 160));
        QVERIFY(yazarkasa->waitForConnections(1));
        QTRY_VERIFY(yazarkasa->connections()[0].open);
        yazarkasa->sendToPath(QStringLiteral("/yazarkasa"),
                              QString::fromStdString(Json{{"Mesaj", "1"},
                                                          {"JsonObj", Json{{"retModel", {{"ZNo", 1}, {"FNo", 2}}}}.dump()}}
                                                         .dump()));
        QVERIFY(bitti.wait(5000));
        QTRY_VERIFY(!p->yuklemeKatmani()->isVisible());
        QCOMPARE(fisler().size(), size_t(1));
    }

    void iadeBeklemedenSaklanir()
    {
        PerakendeDurumu *d = m.baslat();
        d->setIade(true);
        m.okut(QStringLiteral("CAY.500"));
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        QCOMPARE(fisler().size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(fisler()[0], "TRCODE"), 2);
        QTest::qWait(100);
        QCOMPARE(yazarkasa->connections().size(), 0);
    }
};

QEV_TEST_CLASS(PerakendeYazarkasaTest)
#include "perakendecihaztest.moc"
