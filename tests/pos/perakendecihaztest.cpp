// The point of sale and the local device service (doubles on ports the system gives): the
// sale's totals on the customer display, the scale's weights and the weighed items, the register buttons' commands, and the register channel given up at start.
#include "posfixture.h"
#include "business/bllcarikart.h"
#include "democihaz.h"
#include "classes/qevwskanal.h"
#include "pages/belge_islemleri/perakende/perakendepage.h"
#include "qevtestregistry.h"

#include <QLabel>
#include <QMovie>
#include <QtTest>
#include <qcorotimer.h>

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

    // The server down: the sale is stored, and the receipt's PDF (which needs the server)
    // failing says so without inviting a second sale.
    void sunucuYokkenSatis()
    {
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        m.o.sv.reset();
        m.dialogs->temizle();
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        QCOMPARE(fisler().size(), size_t(1));
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        const QString metin = m.cagrilar("alert")[0].metin;
        QVERIFY2(metin.contains(QStringLiteral("sunucuya gönderilir")), qPrintable(metin));
        QVERIFY(!metin.contains(QStringLiteral("İşlem sırasında bir hata oluştu")));
    }

    // A register mode whose prints cannot reach the register (the printer type makes
    // PDFs) says so before anything is stored.
    void yazarkasaModundaYazarkasaYolYok()
    {
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = 2;
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        m.dialogs->temizle();
        m.dialogs->cevapla(Json(false));
        QVERIFY(!calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        QCOMPARE(m.cagrilar("alert").at(0).baslik, QStringLiteral("Yazarkasa bağlantı hatası"));
        QVERIFY(fisler().empty());
        QCOMPARE(satirlar("ORDFICHEREF = -1").size(), size_t(1));
        QVERIFY(d->kayitHazir() && d->mesgulDegil());
        QCOMPARE(yazarkasa->connections().size(), 0);
    }

    // Each sale on account moves the customer's balance by its total, however many follow.
    void cariBakiyesiYurur()
    {
        QVERIFY(PosMakinesi::cari(501, "Kaya Market", Json{{"DEBIT", 100.0}, {"CREDIT", 0.0}}) || true);
        QVERIFY(QevSqlite::exec("UPDATE M_CLCARD SET DEBIT = 100, CREDIT = 0 WHERE LOGICALREF = 501"));
        PerakendeDurumu *d = m.baslat();
        double toplam = 0;
        for (int i = 0; i < 3; ++i) {
            Json satis = d->mevcutAraSatis();
            satis["CARI_ID"] = 501;
            QVERIFY(BllAraSatis().insertOrUpdate(satis));
            calistir(d->araSatisSec(satis));
            m.okut(QStringLiteral("CAY.500"));
            toplam += d->satirToplamlari().tutar("GENEL_TOPLAM");
            QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::cariHesabaAktarim)));
            auto r = QevSqlite::query("SELECT DEBIT FROM M_CLCARD WHERE LOGICALREF = 501");
            QVERIFY(r && !r->empty());
            QCOMPARE(QevAlan::ondalik(r->front(), "DEBIT").value_or(-1), 100.0 + toplam);
        }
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

// The register modes with the print dispatcher as the program installs it at start: the
// save and the dispatcher share the one register channel; the sale is stored when the
// register rings it up, exactly once, and a register that refuses, errs, goes silent or
// goes away loses nothing and rings nothing up twice.
namespace {

QString halka(int z, int f)
{
    return QString::fromStdString(
        Json{{"Mesaj", "1"}, {"JsonObj", Json{{"retModel", {{"ZNo", z}, {"FNo", f}}}}.dump()}}.dump());
}
const QString kRet = QStringLiteral("{\"Mesaj\":\"2\",\"Aciklama\":\"Kağıt bitti\"}");

Json bankaHesabi(qint64 ref)
{
    return Json{{"LOGICALREF", ref}, {"CARDTYPE", 1}, {"CODE", "POS." + std::to_string(ref)}, {"DEFINITION_", "POS Ziraat"},
                {"SPECODE", "POS"}, {"BANKREF", 1}, {"CURRENCY", 160}, {"ACTIVE", 0}};
}

// The sale messages that reached the register (operation 1).
int satisMesajlari(const DeviceDouble &d)
{
    int n = 0;
    for (const DeviceFrame &f : d.framesOn(QStringLiteral("/yazarkasa")))
        if (Json::parse(f.text.toStdString(), nullptr, false).value("ISLEM", 0) == 1)
            ++n;
    return n;
}

QString isaret() { return araSatislar().empty() ? QString() : QevAlan::duzMetin(araSatislar().front(), "SPEC_FIELD1"); }

} // namespace

// The machine of the register tests: the point of sale, the device service's double
// (answering prints) and the register's double, in mode 2 on the device road.
struct YazarkasaMakinesi
{
    PosMakinesi m;
    std::unique_ptr<DeviceDouble> cihaz;
    std::unique_ptr<DeviceDouble> yazarkasa;

    bool ac()
    {
        if (!m.ac())
            return false;
        cihaz = servisCiftesi();
        yazarkasa = yazarkasaCiftesi();
        Static::ayarlarJson()["YAZICI_SERVIS_ADRESI"] = "127.0.0.1";
        Static::ayarlarJson()["PRINTER_TYPE"] = 2;
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = 2;
        cihaz->setDefaultAnswer(QStringLiteral("/yazici"), {QStringLiteral("{\"Mesaj\":\"1\"}")});
        return cihaz->isListening() && yazarkasa->isListening();
    }
    void kapat()
    {
        PerakendeDurumu::yazarkasaZamanAsimiMs = 60000;
        m.kapat();
        cihaz.reset();
        yazarkasa.reset();
    }
};

// The race of the save and the dispatcher, on its own (it takes a while).
class PerakendeYazarkasaYarisTest : public QObject
{
    Q_OBJECT
    YazarkasaMakinesi y;
    PosMakinesi &m = y.m;
    std::unique_ptr<DeviceDouble> &yazarkasa = y.yazarkasa;

private Q_SLOTS:
    void init() { QVERIFY(y.ac()); }
    void cleanup() { y.kapat(); }

    // The whole F1 (and F2, and the split payment) on the screen, again and again, with the
    // dispatcher's start delayed or hurried and the register answering at once or later:
    // every ring-up is one stored sale, on one register connection carrying one message.
    void halkaHerSeferindeBirSatis()
    {
        QVERIFY(satirEkle("M_BANK_ACC", bankaHesabi(61)));
        QVERIFY(PosMakinesi::cari(900, "Fatura Müşterisi", Json{{"TAXNR", "1234567890"}}));
        const M_CLCARD fatura = BllCariKart().cariKartGetirID(900);
        QCOMPARE(fatura.getInt("LOGICALREF"), 900);
        m.sayfaKoy(QStringLiteral("MusteriYonetimPage"), [](const Json &) -> QWidget * { return new QWidget; });
        int gecikme = 0;
        BllYazici::setYazdirici([&gecikme](QObject *, qint64 id, YazdirArgs a) -> QCoro::Task<void> {
            const int ms = gecikme;
            if (ms > 0)
                co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
            BllYazici dagitici;
            co_await dagitici.yolSec(id, std::move(a));
        });
        auto *p = m.sayfaAc();
        QVERIFY(p);
        PerakendeDurumu *d = p->durum();
        QCOMPARE(d->kartHesaplari().size(), size_t(1));
        const int gecikmeler[] = {0, 0, 1, 3, 10, 40, 120};
        constexpr int kTur = 54;
        size_t tahsilat = 0;
        for (int i = 0; i < kTur; ++i) {
            const int mod = i % 2 ? 6 : 2;
            const int odeme = (i / 2) % 3; // F1, F2, split
            Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = mod;
            gecikme = gecikmeler[i % 7];
            const bool hemen = i % 3 != 2;
            if (hemen)
                yazarkasa->enqueueAnswer(QStringLiteral("/yazarkasa"), {halka(12, 100 + i)});
            const int baglanti = yazarkasa->connectionsTo(QStringLiteral("/yazarkasa")).size();
            const int mesaj = satisMesajlari(*yazarkasa);
            m.dialogs->temizle();
            QTest::keyClicks(p->aramaAlani(), QStringLiteral("CAY.500"));
            QTest::keyClick(p->aramaAlani(), Qt::Key_Return);
            QTRY_COMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(1));
            const double toplam = d->satirToplamlari().tutar("GENEL_TOPLAM");
            QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
            if (odeme == 2) {
                m.dialogs->cevapla(Json::array(
                    {Json{{"ISLEM_TIPI", 1}, {"TAHSILAT_ODEME_TIP", 1}, {"BANKA_HESAP", Json::object()},
                          {"VERILEN_TUTAR", 20.0}, {"KASA_ID", 1}},
                     Json{{"ISLEM_TIPI", 4}, {"TAHSILAT_ODEME_TIP", 1}, {"BANKA_HESAP", bankaHesabi(61)},
                          {"VERILEN_TUTAR", toplam - 20.0}, {"KASA_ID", nullptr}}}));
            }
            if (mod == 6) // an invoice is not cut to the cash-sale customer: the form gives one
                m.dialogs->cevapla(fatura.toJson());
            QTest::keyClick(p->aramaAlani(), odeme == 0 ? Qt::Key_F1 : odeme == 1 ? Qt::Key_F2 : Qt::Key_F4);
            QTRY_COMPARE_WITH_TIMEOUT(satisMesajlari(*yazarkasa), mesaj + 1, 5000);
            if (!hemen) {
                QTest::qWait(i % 5 * 10);
                yazarkasa->sendToPath(QStringLiteral("/yazarkasa"), halka(12, 100 + i));
            }
            QVERIFY2(bitti.wait(5000) || bitti.count() == 1, qPrintable(QStringLiteral("run %1").arg(i)));
            QCOMPARE(bitti.count(), 1);
            QVERIFY2(bitti[0][0].toBool(), qPrintable(QStringLiteral("run %1 not stored").arg(i)));
            QCOMPARE(yazarkasa->connectionsTo(QStringLiteral("/yazarkasa")).size(), baglanti + 1);
            const Rows f = fisler();
            QCOMPARE(f.size(), size_t(i + 1));
            QCOMPARE(QevAlan::tamSayi(f.back(), "TRCODE"), 7);
            QCOMPARE(QevAlan::tamSayi(f.back(), "IS_SYNC"), 0);
            QCOMPARE(QevAlan::duzMetin(f.back(), "DOCODE"), QStringLiteral("12-%1").arg(100 + i));
            const qint64 pk = QevAlan::tamSayi(f.back(), "PK_ID").value_or(-1);
            QCOMPARE(satirlar("ORDFICHEREF = ?", {pk}).size(), size_t(1));
            QVERIFY(satirlar("ORDFICHEREF = -1").empty());
            tahsilat += odeme == 2 ? 2 : 1;
            QCOMPARE(tahsilatlar().size(), tahsilat);
            QCOMPARE(araSatislar().size(), size_t(1));
            QVERIFY(isaret().isEmpty());
            QTRY_VERIFY(d->mesgulDegil() && d->kayitHazir());
        }
        QTest::qWait(700);
        QCOMPARE(fisler().size(), size_t(kTur));
        QCOMPARE(satisMesajlari(*yazarkasa), kTur);
    }

};

QEV_TEST_CLASS(PerakendeYazarkasaYarisTest)

class PerakendeYazarkasaTest : public QObject
{
    Q_OBJECT
    YazarkasaMakinesi y;
    PosMakinesi &m = y.m;
    std::unique_ptr<DeviceDouble> &cihaz = y.cihaz;
    std::unique_ptr<DeviceDouble> &yazarkasa = y.yazarkasa;

    PerakendeDurumu *satisHazirla()
    {
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        m.dialogs->temizle();
        return d;
    }
    // F1 pressed and the sale gone out to the register.
    void f1Gonder(PerakendeDurumu *d, int mesajlar = 1)
    {
        QVERIFY(d->tusBasildi(Qt::Key_F1));
        QTRY_VERIFY(d->yazarkasaBekleniyor());
        QTRY_COMPARE(satisMesajlari(*yazarkasa), mesajlar);
    }

private Q_SLOTS:
    void init() { QVERIFY(y.ac()); }
    void cleanup() { y.kapat(); }

    // What the register answers, and what becomes of the sale: stored once, or kept on the
    // screen with F1 working again (marked as sent when the register may have printed it).
    void cevaplar_data()
    {
        QTest::addColumn<QStringList>("cevaplar"); // the register's frames; "<kapat>" ends the connection
        QTest::addColumn<Json>("soruCevabi");      // null: no question
        QTest::addColumn<QString>("belgeNo");      // null: nothing stored
        QTest::addColumn<QString>("uyari");        // the title of the dialog shown, empty: none
        QTest::addColumn<bool>("gonderildiKalir"); // the sale stays marked as sent
        const QString kapat = QStringLiteral("<kapat>");
        QTest::newRow("rung up") << QStringList{halka(12, 345)} << Json() << QStringLiteral("12-345") << QString() << false;
        QTest::newRow("answering twice") << QStringList{halka(12, 345), halka(12, 346)} << Json()
                                         << QStringLiteral("12-345") << QString() << false;
        QTest::newRow("refused") << QStringList{kRet} << Json() << QString() << QStringLiteral("Yazarkasa") << false;
        QTest::newRow("payment error, stored anyway")
            << QStringList{QStringLiteral("{\"Mesaj\":\"3\"}")} << Json(true) << QStringLiteral("") << QStringLiteral("Ödeme Hatası") << false;
        QTest::newRow("payment error, not stored")
            << QStringList{QStringLiteral("{\"Mesaj\":\"3\"}")} << Json(false) << QString() << QStringLiteral("Ödeme Hatası") << false;
        QTest::newRow("not JSON") << QStringList{QStringLiteral("x")} << Json() << QString() << QStringLiteral("Yazarkasa") << true;
        QTest::newRow("no Mesaj") << QStringList{QStringLiteral("{\"JsonObj\":\"{}\"}")} << Json() << QString()
                                  << QStringLiteral("Yazarkasa") << true;
        QTest::newRow("JsonObj missing") << QStringList{QStringLiteral("{\"Mesaj\":\"1\"}")} << Json() << QStringLiteral("")
                                         << QString() << false;
        QTest::newRow("retModel without numbers")
            << QStringList{QStringLiteral("{\"Mesaj\":\"1\",\"JsonObj\":\"{\\\"retModel\\\":{}}\"}")} << Json()
            << QStringLiteral("") << QString() << false;
        QTest::newRow("closed in the middle") << QStringList{kapat} << Json() << QString() << QStringLiteral("Yazarkasa")
                                              << true;
    }
    void cevaplar()
    {
        QFETCH(QStringList, cevaplar);
        QFETCH(Json, soruCevabi);
        QFETCH(QString, belgeNo);
        QFETCH(QString, uyari);
        QFETCH(bool, gonderildiKalir);
        PerakendeDurumu *d = satisHazirla();
        if (!soruCevabi.is_null())
            m.dialogs->cevapla(soruCevabi);
        QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
        f1Gonder(d);
        QVERIFY(!d->kayitHazir() && !d->mesgulDegil());
        QCOMPARE(isaret(), QStringLiteral("YAZARKASA_GONDERILDI"));
        for (const QString &c : cevaplar)
            if (c == QLatin1String("<kapat>"))
                yazarkasa->closeAll();
            else
                yazarkasa->sendToPath(QStringLiteral("/yazarkasa"), c);
        QVERIFY(bitti.wait(5000));
        QTest::qWait(800); // a second reply would be handled by now
        QCOMPARE(bitti.count(), 1);
        const bool saklandi = !belgeNo.isNull();
        QCOMPARE(bitti[0][0].toBool(), saklandi);
        QCOMPARE(fisler().size(), size_t(saklandi ? 1 : 0));
        if (saklandi) {
            QCOMPARE(QevAlan::duzMetin(fisler()[0], "DOCODE"), belgeNo);
            QCOMPARE(tahsilatlar().size(), size_t(1));
        } else {
            QCOMPARE(satirlar("ORDFICHEREF = -1").size(), size_t(1)); // the sale stays on screen
            QVERIFY(tahsilatlar().empty());
            QVERIFY(d->kayitHazir());
            QCOMPARE(isaret(), gonderildiKalir ? QStringLiteral("YAZARKASA_GONDERILDI") : QString());
        }
        QVERIFY(d->mesgulDegil());
        QVERIFY(!d->yazarkasaBekleniyor());
        QVERIFY(!QevWebSocket::kanal(QevWebSocket::Kanal::Yazarkasa));
        const auto alertler = m.cagrilar("alert");
        if (uyari.isEmpty()) {
            QVERIFY(alertler.empty());
        } else {
            QVERIFY(!alertler.empty());
            QCOMPARE(alertler[0].baslik, uyari);
        }
        if (cevaplar == QStringList{kRet})
            QVERIFY(alertler[0].metin.contains(QStringLiteral("Kağıt bitti")));
        QCOMPARE(satisMesajlari(*yazarkasa), 1);
    }

    // No register listening: the sale never went out; the user is asked whether to store it
    // all the same, and a "no" leaves an ordinary held sale.
    void yazarkasaYok_data()
    {
        QTest::addColumn<bool>("kaydet");
        QTest::newRow("stored anyway") << true;
        QTest::newRow("kept") << false;
    }
    void yazarkasaYok()
    {
        QFETCH(bool, kaydet);
        yazarkasa.reset();
        QevWebSocket::portDegistir(QevWebSocket::Kanal::Yazarkasa, 1);
        PerakendeDurumu *d = satisHazirla();
        m.dialogs->cevapla(Json(kaydet));
        QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
        QVERIFY(d->tusBasildi(Qt::Key_F1));
        QVERIFY(bitti.wait(5000));
        QCOMPARE(m.cagrilar("alert").at(0).baslik, QStringLiteral("Yazarkasa bağlantı hatası"));
        QCOMPARE(fisler().size(), size_t(kaydet ? 1 : 0));
        QCOMPARE(satirlar("ORDFICHEREF = -1").size(), size_t(kaydet ? 0 : 1));
        QVERIFY(isaret().isEmpty());
        QVERIFY(d->mesgulDegil() && d->kayitHazir());
    }

    // From the send until the answer is handled nothing more goes to the register or the
    // printer, and nothing is stored twice.
    void beklerkenHerSeyBekler()
    {
        QVERIFY(satirEkle("M_BANK_ACC", bankaHesabi(61)));
        PerakendeDurumu *d = satisHazirla();
        f1Gonder(d);
        const int yazici = cihaz->framesOn(QStringLiteral("/yazici")).size();
        for (const int tus : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F4, Qt::Key_F11, Qt::Key_F10, Qt::Key_Delete})
            QVERIFY(d->tusBasildi(tus));
        d->yazarkasaIptalIslemleri(2);
        d->yazarkasaIptalIslemleri(3);
        QVERIFY(!calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        m.okut(QStringLiteral("KHV.1")); // no line joins the sale the register has
        QTest::qWait(300);
        QCOMPARE(yazarkasa->framesOn(QStringLiteral("/yazarkasa")).size(), 1);
        QCOMPARE(cihaz->framesOn(QStringLiteral("/yazici")).size(), yazici);
        QCOMPARE(m.cagrilar("page").size(), size_t(0));
        QCOMPARE(satirlar("ORDFICHEREF = -1").size(), size_t(1));
        QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
        yazarkasa->sendToPath(QStringLiteral("/yazarkasa"), halka(3, 4));
        QVERIFY(bitti.wait(5000));
        QTest::qWait(200);
        QCOMPARE(fisler().size(), size_t(1));
        QCOMPARE(QevAlan::duzMetin(fisler()[0], "DOCODE"), QStringLiteral("3-4"));
    }

    // While the register is awaited the screen lies under the white layer with the loading
    // picture; the register's reply lifts it.
    void bekleyenKatman()
    {
        auto *p = m.sayfaAc();
        QVERIFY(p);
        PerakendeDurumu *d = p->durum();
        QTest::keyClicks(p->aramaAlani(), QStringLiteral("CAY.500"));
        QTest::keyClick(p->aramaAlani(), Qt::Key_Return);
        QTRY_COMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(1));
        QVERIFY(!p->yuklemeKatmani()->isVisible());
        QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
        QTest::keyClick(p->aramaAlani(), Qt::Key_F1);
        QTRY_VERIFY(d->yazarkasaBekleniyor());
        QVERIFY(p->yuklemeKatmani()->isVisible());
        QCOMPARE(p->yuklemeKatmani()->geometry(), p->rect());
        auto *gif = p->yuklemeKatmani()->findChild<QLabel *>(QStringLiteral("yuklemeGifi"));
        QVERIFY(gif && gif->movie() && gif->movie()->isValid());
        QCOMPARE(gif->size(), QSize(160, 160));
        QTRY_COMPARE(satisMesajlari(*yazarkasa), 1);
        yazarkasa->sendToPath(QStringLiteral("/yazarkasa"), halka(1, 2));
        QVERIFY(bitti.wait(5000));
        QTRY_VERIFY(!p->yuklemeKatmani()->isVisible());
        QCOMPARE(fisler().size(), size_t(1));
    }

    // A silent register gives the till back after the time limit; the sale stays marked.
    // Its late answer stores it; without one, F1 asks whether the register printed it and
    // stores it without a second ring-up on yes, or rings it up again on no.
    void sessizYazarkasa_data()
    {
        QTest::addColumn<QString>("sonra"); // "cevap": the late answer; "evet"/"hayir": F1's question
        QTest::newRow("late answer") << QStringLiteral("cevap");
        QTest::newRow("printed, says the user") << QStringLiteral("evet");
        QTest::newRow("not printed, says the user") << QStringLiteral("hayir");
    }
    void sessizYazarkasa()
    {
        QFETCH(QString, sonra);
        PerakendeDurumu::yazarkasaZamanAsimiMs = 300;
        PerakendeDurumu *d = satisHazirla();
        QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
        f1Gonder(d);
        QVERIFY(bitti.wait(3000));
        QVERIFY(!bitti[0][0].toBool());
        QVERIFY(!d->yazarkasaBekleniyor() && d->mesgulDegil() && d->kayitHazir());
        QCOMPARE(m.cagrilar("alert").at(0).baslik, QStringLiteral("Yazarkasa"));
        QCOMPARE(isaret(), QStringLiteral("YAZARKASA_GONDERILDI"));
        QVERIFY(fisler().empty());
        m.dialogs->temizle();
        if (sonra == QLatin1String("cevap")) {
            yazarkasa->sendToPath(QStringLiteral("/yazarkasa"), halka(7, 8));
            QVERIFY(bitti.wait(5000));
            QVERIFY(bitti.last()[0].toBool());
            QCOMPARE(fisler().size(), size_t(1));
            QCOMPARE(QevAlan::duzMetin(fisler()[0], "DOCODE"), QStringLiteral("7-8"));
            QVERIFY(m.cagrilar("alert").empty());
        } else if (sonra == QLatin1String("evet")) {
            m.dialogs->cevapla(Json(true));
            QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
            QCOMPARE(fisler().size(), size_t(1));
            QVERIFY(m.cagrilar("alert").at(0).metin.contains(QStringLiteral("fişi bastı mı")));
            // The late answer of the stored sale changes nothing.
            yazarkasa->sendToPath(QStringLiteral("/yazarkasa"), halka(7, 8));
            QTest::qWait(800);
            QCOMPARE(fisler().size(), size_t(1));
        } else {
            m.dialogs->cevapla(Json(false));
            yazarkasa->enqueueAnswer(QStringLiteral("/yazarkasa"), {halka(7, 9)});
            QVERIFY(d->tusBasildi(Qt::Key_F1));
            QVERIFY(bitti.wait(5000));
            QTRY_COMPARE(fisler().size(), size_t(1));
            QCOMPARE(QevAlan::duzMetin(fisler()[0], "DOCODE"), QStringLiteral("7-9"));
        }
        QTest::qWait(200);
        QCOMPARE(satisMesajlari(*yazarkasa), sonra == QLatin1String("hayir") ? 2 : 1);
        QVERIFY(satirlar("ORDFICHEREF = -1").empty());
        QCOMPARE(araSatislar().size(), size_t(1));
        QVERIFY(isaret().isEmpty());
    }

    // The register rang the sale up and the store then failed: the register's numbers and
    // the lines stay on the held sale; F1 stores it without sending it to the register again.
    void halkaSonrasiKayitHatasi()
    {
        PerakendeDurumu *d = satisHazirla();
        QVERIFY(QevSqlite::exec("CREATE TRIGGER fis_dolu BEFORE INSERT ON M_ORDER_FICHE "
                                "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
        QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
        f1Gonder(d);
        yazarkasa->sendToPath(QStringLiteral("/yazarkasa"), halka(12, 345));
        QVERIFY(bitti.wait(5000));
        QVERIFY(!bitti[0][0].toBool());
        QVERIFY(fisler().empty());
        QVERIFY(tahsilatlar().empty());
        QCOMPARE(satirlar("ORDFICHEREF = -1").size(), size_t(1));
        QCOMPARE(isaret(), QStringLiteral("YAZARKASA_ONAYLADI"));
        QVERIFY(QevAlan::duzMetin(araSatislar()[0], "SPEC_FIELD2").contains(QStringLiteral("345")));
        const auto alertler = m.cagrilar("alert");
        QCOMPARE(alertler.size(), size_t(1));
        QVERIFY(alertler[0].metin.contains(QStringLiteral("12-345")));
        QVERIFY(alertler[0].metin.contains(QStringLiteral("disk dolu")));
        QVERIFY(d->kayitHazir() && d->mesgulDegil());

        QVERIFY(QevSqlite::exec("DROP TRIGGER fis_dolu"));
        m.dialogs->temizle();
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        QCOMPARE(fisler().size(), size_t(1));
        QCOMPARE(QevAlan::duzMetin(fisler()[0], "DOCODE"), QStringLiteral("12-345"));
        QCOMPARE(tahsilatlar().size(), size_t(1));
        QVERIFY(m.cagrilar("alert").empty()); // rung up for certain: nothing to ask
        QTest::qWait(200);
        QCOMPARE(satisMesajlari(*yazarkasa), 1);
    }

    // The program ended after the register rang the sale up and before it was stored: the
    // next start offers to store it without a ring-up, or to keep it as an ordinary held
    // sale; either way nothing is lost and nothing stored twice.
    void halkaSonrasiKapanis_data()
    {
        QTest::addColumn<bool>("kaydet");
        QTest::addColumn<bool>("cevapYazildi"); // the ring-up was written before the end
        QTest::newRow("stored at the start") << true << false;
        QTest::newRow("kept at the start") << false << false;
        QTest::newRow("rung up, stored at the start") << true << true;
    }
    void halkaSonrasiKapanis()
    {
        QFETCH(bool, kaydet);
        QFETCH(bool, cevapYazildi);
        PerakendeDurumu *d = satisHazirla();
        if (cevapYazildi)
            QVERIFY(QevSqlite::exec("CREATE TRIGGER fis_dolu BEFORE INSERT ON M_ORDER_FICHE "
                                    "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
        QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
        f1Gonder(d);
        yazarkasa->sendToPath(QStringLiteral("/yazarkasa"), halka(12, 345));
        if (cevapYazildi) {
            QVERIFY(bitti.wait(5000));
            QVERIFY(QevSqlite::exec("DROP TRIGGER fis_dolu"));
        } else {
            QTest::qWait(100); // rung up; the program ends before the answer is handled
        }
        m.durum.reset();
        QevWebSocket::unut();
        QVERIFY(fisler().empty());

        m.dialogs->temizle();
        m.dialogs->cevapla(Json(kaydet));
        PerakendeDurumu *yeni = m.baslat();
        QVERIFY(yeni->hazir());
        const auto alertler = m.cagrilar("alert");
        QCOMPARE(alertler.size(), size_t(1));
        QVERIFY(alertler[0].metin.contains(QStringLiteral("tekrar göndermeden kaydedilsin mi")));
        QCOMPARE(fisler().size(), size_t(kaydet ? 1 : 0));
        if (kaydet)
            QCOMPARE(QevAlan::duzMetin(fisler()[0], "DOCODE"), cevapYazildi ? QStringLiteral("12-345") : QString());
        QCOMPARE(satirlar("ORDFICHEREF = -1").size(), size_t(kaydet ? 0 : 1));
        QVERIFY(isaret().isEmpty());

        // Started again: nothing more is asked or stored.
        m.durum.reset();
        m.dialogs->temizle();
        m.baslat();
        QVERIFY(m.cagrilar("alert").empty());
        QCOMPARE(fisler().size(), size_t(kaydet ? 1 : 0));
        QCOMPARE(satisMesajlari(*yazarkasa), 1);
    }

    // F11 never rings a sale up: in the register modes the lines go to the printer as an
    // information slip, or the user is told that no printer answers.
    void f11BilgiFisi_data()
    {
        QTest::addColumn<int>("mod");
        QTest::addColumn<bool>("yaziciVar");
        QTest::newRow("register, printer") << 2 << true;
        QTest::newRow("register invoice, printer") << 6 << true;
        QTest::newRow("register, no printer") << 2 << false;
    }
    void f11BilgiFisi()
    {
        QFETCH(int, mod);
        QFETCH(bool, yaziciVar);
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = mod;
        if (!yaziciVar)
            QevWebSocket::portDegistir(QevWebSocket::Kanal::Yazici, 1);
        PerakendeDurumu *d = satisHazirla();
        QVERIFY(d->tusBasildi(Qt::Key_F11));
        if (yaziciVar) {
            QTRY_COMPARE(cihaz->framesOn(QStringLiteral("/yazici")).size(), 1);
            const Json mesaj = Json::parse(cihaz->framesOn(QStringLiteral("/yazici"))[0].text.toStdString());
            QCOMPARE(mesaj["ISLEM"], Json(100));
            QCOMPARE(mesaj["DATA"]["SIPARIS_DETAYLARI"].size(), size_t(1));
            QVERIFY(m.cagrilar("alert").empty());
        } else {
            QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
            QCOMPARE(m.cagrilar("alert")[0].baslik, QStringLiteral("Yazıcı"));
        }
        QTest::qWait(200);
        QCOMPARE(yazarkasa->connections().size(), 0);
        QVERIFY(fisler().empty());
        QVERIFY(isaret().isEmpty());
        QCOMPARE(satirlar("ORDFICHEREF = -1").size(), size_t(1));
    }

    // The demo's device service: each sale rung up with the next receipt number, the
    // information slip acknowledged by the printer, the display's totals on its console.
    void demoCihazServisi()
    {
        DemoCihaz demo;
        QString hata;
        QVERIFY2(demo.baslat(0, 0, &hata), qPrintable(hata));
        using K = QevWebSocket::Kanal;
        for (const K k : {K::MusteriEkrani, K::Terazi, K::Yazici})
            QevWebSocket::portDegistir(k, demo.servisPortu());
        QevWebSocket::portDegistir(K::Yazarkasa, demo.yazarkasaPortu());
        Static::ayarlarJsonSistem()["PERAKENDE_2_EKRAN_AKTIFLIK"] = true;
        QSignalSpy konsol(&demo, &DemoCihaz::yazildi);
        PerakendeDurumu *d = m.baslat();
        for (int i = 1; i <= 2; ++i) {
            m.okut(QStringLiteral("CAY.500"));
            QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
            QVERIFY(d->tusBasildi(Qt::Key_F1));
            QVERIFY(bitti.wait(5000));
            QVERIFY(bitti[0][0].toBool());
            QCOMPARE(QevAlan::duzMetin(fisler().back(), "DOCODE"), QStringLiteral("1-%1").arg(i));
        }
        QCOMPARE(demo.sonFisNo(), 2);
        m.okut(QStringLiteral("CAY.500"));
        QVERIFY(d->tusBasildi(Qt::Key_F11));
        QTRY_VERIFY(std::any_of(konsol.begin(), konsol.end(), [](const QList<QVariant> &a) {
            return a[0].toString().startsWith(QStringLiteral("yazıcı: belge yazdırıldı (işlem 100)"));
        }));
        QVERIFY(std::any_of(konsol.begin(), konsol.end(), [](const QList<QVariant> &a) {
            return a[0].toString().startsWith(QStringLiteral("müşteri ekranı: 1 satır"));
        }));
        QCOMPARE(fisler().size(), size_t(2));
        QCOMPARE(demo.sonFisNo(), 2);
    }

    // A return in a register mode is stored at once; its print goes to the printer and
    // nothing reaches the register.
    void iadeBeklemedenSaklanir()
    {
        PerakendeDurumu *d = m.baslat();
        d->setIade(true);
        m.okut(QStringLiteral("CAY.500"));
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        QCOMPARE(fisler().size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(fisler()[0], "TRCODE"), 2);
        QTRY_COMPARE(cihaz->framesOn(QStringLiteral("/yazici")).size(), 1);
        QTest::qWait(100);
        QCOMPARE(yazarkasa->connections().size(), 0);
    }
};

QEV_TEST_CLASS(PerakendeYazarkasaTest)
#include "perakendecihaztest.moc"
