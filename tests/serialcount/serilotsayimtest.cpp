/*
 * Runs the counting flow from look-up to reloaded list. A test fills the double's definitions and
 * counted records, queues the dialog answers in the order they will be asked, opens the screen
 * with ac() and then runs one screen action to its end. What the screen sends reaches the handlers
 * of SeriLotSunucusu, which change its record list, so the screen's next load shows the effect.
 * Checks read the screen, the requests and dialogs recorded by the fixture, and the records kept
 * as sent. Whatever the start itself needs, such as records, login and warehouse answer, must be
 * set before ac().
 */
#include "../stockcount/stockcountfixture.h"
#include "pages/sayim/seri_lot/serilotsayimback.h"
#include "pages/sayim/seri_lot/serilotsayimpage.h"
#include "platform/barcodescanner.h"
#include "qevtestregistry.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QPointer>
#include <QSignalSpy>

using namespace sayimtest;

namespace {

// The server of the serial/lot count as far as the screen sees it: the definitions a
// look-up answers, the counted records (kept as they are sent) and what was sent.
struct SeriLotSunucusu
{
    Json tanimlar = Json::array();
    Json sayilanlar = Json::array();
    // Holds the parsed records untouched, before they are reshaped into list rows, so tests can
    // check keys, key order and value types.
    std::vector<Json> gonderilen;
    // With 1 the look-up answers with the definitions; another value is returned as the result
    // code with an error text and no data.
    int aramaSonucu = 1;

    // The handlers capture this object and read its fields on each request. It must outlive the
    // server double, and a test may change the fields after this call.
    void kur(RestDouble &sv)
    {
        sv.setHandler(api("/malzeme/SeriLotAraHamKayitlar"), [this](const RestRequest &) {
            return aramaSonucu == 1 ? zarf(1, tanimlar) : zarf(aramaSonucu, Json(), "Sunucu hatası");
        });
        sv.setHandler(api("/Malzeme/SayilanSeriNumaralar"), [this](const RestRequest &r) {
            // An empty code, as in the first load, returns every record; otherwise the code must
            // match exactly. The warehouse and type fields of the request do not filter here, so
            // the tests check them on the recorded request.
            const QString kod = r.field(QStringLiteral("aranan"));
            Json liste = Json::array();
            for (const Json &k : sayilanlar)
                if (kod.isEmpty() || QevAlan::duzMetin(k, "SERI_LOT_CODE") == kod)
                    liste.push_back(k);
            return zarf(1, liste);
        });
        sv.setHandler(api("/Malzeme/SeriLotSayimEkleGuncelle"), [this](const RestRequest &r) {
            const Json k = Json::parse(r.field(QStringLiteral("sayimJSON")).toStdString(), nullptr, false);
            // Comes before the row is built because the new ID counts it: the first record sent
            // gets 100 + 1 = 101.
            gonderilen.push_back(k);
            // A text ID such as "-1" marks a new record and gets a number; a numeric ID is kept
            // and names the record to update. A record with SANAL_SERI_LOT_SLTYPE takes its type
            // from there and becomes a temporary one (GERCEK 0); without that key it counts as
            // real, of type 2.
            Json satir{{"ID", k["ID"].is_string() ? Json(100 + int(gonderilen.size())) : k["ID"]},
                       {"SERI_LOT_CODE", k["SERI_LOT_CODE"]},
                       {"URUN_ADI", "Ürün"},
                       {"DEPO_ADI", "Araç"},
                       {"AMBAR_NO", k["AMBAR_NO"]},
                       {"MIKTAR", k["MIKTAR"]},
                       {"SLTYPE", k.value("SANAL_SERI_LOT_SLTYPE", Json(2))},
                       {"GERCEK", k.contains("SANAL_SERI_LOT_SLTYPE") ? 0 : 1}};
            bool yeni = true;
            // An update replaces the whole row in its place, so repeated counting neither adds a
            // row nor changes the order of the list.
            for (Json &s : sayilanlar)
                if (s["ID"] == satir["ID"]) {
                    s = satir;
                    yeni = false;
                }
            if (yeni)
                sayilanlar.push_back(satir);
            return zarf(1);
        });
        // Rebuilds the list without the given ID, compared as text because the form field is text.
        // An unknown ID removes nothing and is still answered with 1.
        sv.setHandler(api("/Malzeme/SeriNoSayimSil"), [this](const RestRequest &r) {
            Json kalan = Json::array();
            for (const Json &s : sayilanlar)
                if (QevAlan::duzMetin(s, "ID") != r.field(QStringLiteral("id")))
                    kalan.push_back(s);
            sayilanlar = kalan;
            return zarf(1);
        });
    }
};

// Makes a counted record as the list request returns it. Type 1 is a lot and type 2 a serial;
// gercek 0 makes it a temporary record.
Json sayilan(int id, const char *kod, int ambar, double miktar, int tur, int gercek = 1)
{
    return Json{{"ID", id},          {"SERI_LOT_CODE", kod}, {"URUN_ADI", "Zeytinyağı"},
                {"DEPO_ADI", ambar == 1 ? "Araç" : "Merkez"}, {"AMBAR_NO", ambar},
                {"MIKTAR", miktar},  {"SLTYPE", tur},        {"GERCEK", gercek}};
}

// The default item 70 is what knownCodeIsCountedAtOnce expects back as URUN_ID.
Json tanim(const char *kod, int tur, int urun = 70) { return Json{{"CODE", kod}, {"SLTYPE", tur}, {"ITEMREF", urun}}; }

// Returns the keys in the order the JSON object holds them. The expected lists are not
// alphabetical, so they also check that the record keeps the order in which it was filled.
QStringList anahtarlar(const Json &j)
{
    QStringList l;
    for (const auto &kv : j.items())
        l << QString::fromStdString(kv.key());
    return l;
}

} // namespace

// The serial/lot counting screen over a stateful REST double: the warehouse choice, the
// counted list, known, repeated and unknown codes, removal and the camera.
class SeriLotSayimTest : public QObject
{
    Q_OBJECT
    SayimMakinesi m;
    SeriLotSunucusu s;

    // The screen once its start (warehouse, first load) is done; null once a screen that
    // closed itself is gone.
    QPointer<SeriLotSayimPage> ac()
    {
        // The handlers must be in place before the screen is shown, since its start already loads
        // the counted list.
        s.kur(*m.o.sv);
        QPointer<SeriLotSayimPage> p(new SeriLotSayimPage);
        // Connected before the screen is shown; a load that ended while it was being shown would
        // otherwise go unnoticed and the wait below would miss it.
        QSignalSpy yuklendi(p.data(), &SeriLotSayimPage::yuklendi);
        m.goster(p.data());
        // Ends on one of three outcomes: the screen was deleted, it closed itself, or the first
        // load is done. The null test comes first because the other two use the pointer.
        SayimMakinesi::bekle([&] { return !p || p->kapandi() || yuklendi.count() > 0; });
        return p;
    }
    std::vector<QevTestDialogService::Cagri> uyarilar() const { return m.cagrilar("alert"); }

private Q_SLOTS:
    void init()
    {
        // Assigning over the member clears the last test's data but keeps its address. User 5 and
        // warehouse 1 of the login below come back later as CLIENT_ID and AMBAR_NO in the records
        // sent.
        s = SeriLotSunucusu{};
        QVERIFY(m.ac(Json{{"ID", 5}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 1}}));
    }
    void cleanup()
    {
        m.kapat();
        // The camera test installs its own scanner for the whole platform, so the desktop's is put
        // back after every test, also after one that failed halfway.
        Platform::install<BarcodeScanner>(BarcodeScanner::desktopDefault());
    }

    // None closes the screen; one is taken without asking; several ask, and a dismissal
    // or the preselected 0 that names no warehouse closes the screen too.
    void warehouseChoice_data()
    {
        // The user's own warehouse; yetkili lists further permitted ones as JSON. Together they
        // decide whether none, one or several can be chosen from.
        QTest::addColumn<int>("kendi");
        QTest::addColumn<QString>("yetkili");
        QTest::addColumn<int>("cevap");
        QTest::addColumn<int>("secilen"); // NR, -1: the screen closed
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("none") << 9 << "" << 0 << -1 << "Depo tanımı bulunamadı. Ekran kapatılacak";
        QTest::newRow("one, not asked") << 1 << "" << 0 << 1 << "";
        QTest::newRow("several, chosen") << 1 << "[0,2]" << 2 << 2 << "";
        QTest::newRow("several, dismissed") << 1 << "[0,2]" << -1 << -1 << "Depo seçimi yapmalısınız.";
        QTest::newRow("several, 0 names none") << 1 << "[2]" << 0 << -1 << "Depo seçimi yapmalısınız.";
    }
    void warehouseChoice()
    {
        QFETCH(int, kendi);
        QFETCH(QString, yetkili);
        QFETCH(int, cevap);
        QFETCH(int, secilen);
        QFETCH(QString, mesaj);
        // Replaces the login made by init. It has to happen before the screen opens, as the
        // warehouse is settled during its start.
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", kendi}}));
        QVERIFY(SayimMakinesi::yetki(yetkili.toStdString()));
        s.sayilanlar = Json::array({sayilan(7, "SN-1", 1, 1.0, 2)});
        // Queued before opening because the question comes during the start. In the rows that ask
        // nothing the answer stays unused, and the count of radio dialogs below proves that none
        // was shown.
        m.dialogs->cevapla(cevap);
        const QPointer<SeriLotSayimPage> p = ac();

        const auto radyolar = m.cagrilar("radio");
        QCOMPARE(radyolar.size(), size_t(yetkili.isEmpty() ? 0 : 1));
        if (!radyolar.empty())
            QCOMPARE(radyolar[0].baslik, Static::getLangData("depo_seciniz"));
        QCOMPARE(!p || p->kapandi(), secilen < 0);
        const auto yuklemeler = m.istekler("/Malzeme/SayilanSeriNumaralar");
        if (secilen < 0) {
            QCOMPARE(uyarilar().size(), size_t(1));
            QCOMPARE(uyarilar()[0].baslik, QStringLiteral("Uyarı"));
            QCOMPARE(uyarilar()[0].metin, mesaj);
            // A screen that closes itself must not have asked for the counted list.
            QVERIFY(yuklemeler.isEmpty());
            return;
        }
        QCOMPARE(QevAlan::tamSayi(p->secilenDepo(), "NR"), std::optional<qint64>(secilen));
        QCOMPARE(p->depoEtiketi()->text(), QevAlan::duzMetin(p->secilenDepo(), "NAME"));
        QCOMPARE(yuklemeler.size(), 1);
        QCOMPARE(yuklemeler[0].field(QStringLiteral("aranan")), QString());
        // The first load sends -1 for the warehouse although one is already chosen, so the list is
        // not narrowed to it.
        QCOMPARE(yuklemeler[0].field(QStringLiteral("depoId")), QStringLiteral("-1"));
        QCOMPARE(yuklemeler[0].field(QStringLiteral("slType")), QStringLiteral("-1"));
        QCOMPARE(int(p->sayilanlar().size()), 1);
    }

    // Real records read "Gerçek", others "Temp"; a lot's quantity can be edited on the
    // screen only, a serial's not.
    void countedListRows()
    {
        s.sayilanlar = Json::array({sayilan(7, "LOT-A", 1, 4.0, 1, 1), sayilan(8, "X-9", 0, 1.0, 2, 0)});
        SeriLotSayimPage *p = ac();
        QCOMPARE(p->liste()->satirSayisi(), 2);
        QCOMPARE(p->satirMetinleri(0),
                 (QStringList{QStringLiteral("LOT-A"), QStringLiteral("Zeytinyağı"), QStringLiteral("Araç"),
                              QStringLiteral("Gerçek")}));
        QCOMPARE(p->satirMetinleri(1).last(), QStringLiteral("Temp"));
        // A null editor is how the screen refuses to edit the quantity of a row, here the serial
        // X-9.
        QVERIFY(!p->miktarDuzenle(1));
        QLineEdit *alan = p->miktarDuzenle(0);
        QVERIFY(alan);
        QCOMPARE(alan->text(), QStringLiteral("4.0"));
        // The typed text has to replace the shown 4.0 and not follow it, and the comma is read as
        // the decimal separator: the record then holds 3.5.
        QTest::keyClicks(alan, QStringLiteral("3,5"));
        QCOMPARE(p->sayilanlar()[0]["MIKTAR"], Json(3.5));
        QVERIFY(m.istekler("/Malzeme/SeriLotSayimEkleGuncelle").isEmpty());
    }

    // One definition not yet counted is sent at once as a new record, keys in order,
    // and shows in the reloaded list.
    void knownCodeIsCountedAtOnce()
    {
        s.tanimlar = Json::array({tanim("SN-1", 2)});
        SeriLotSayimPage *p = ac();
        p->aramaMetni()->setText(QStringLiteral("SN-1"));
        calistir(p->seriLotAra());

        const auto arama = m.istekler("/malzeme/SeriLotAraHamKayitlar");
        QCOMPARE(arama.size(), 1);
        QCOMPARE(arama[0].field(QStringLiteral("aranan")), QStringLiteral("SN-1"));
        QCOMPARE(arama[0].field(QStringLiteral("urunID")), QStringLiteral("-1"));
        QCOMPARE(arama[0].field(QStringLiteral("slType")), QStringLiteral("-1"));
        const auto sayilan = m.istekler("/Malzeme/SayilanSeriNumaralar");
        // Request 0 is the load at the start; request 1 asks whether the code was counted before,
        // with the type taken from the definition found.
        QCOMPARE(sayilan[1].field(QStringLiteral("aranan")), QStringLiteral("SN-1"));
        QCOMPARE(sayilan[1].field(QStringLiteral("slType")), QStringLiteral("2"));

        QCOMPARE(s.gonderilen.size(), size_t(1));
        const Json &k = s.gonderilen[0];
        QCOMPARE(anahtarlar(k), (QStringList{"ID", "SERI_LOT_CODE", "TARIH", "AMBAR_NO", "CLIENT_ID", "MIKTAR", "URUN_ID",
                                             "VARYANT_ID"}));
        // The text "-1", not a number, is what makes the double treat the record as new.
        QCOMPARE(k["ID"], Json("-1"));
        QCOMPARE(k["SERI_LOT_CODE"], Json("SN-1"));
        // Accepts a date and time with either three or six digits after the point.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?$"))
                    .match(QString::fromStdString(k["TARIH"].get<std::string>()))
                    .hasMatch());
        QCOMPARE(k["AMBAR_NO"], Json(1));
        QCOMPARE(k["CLIENT_ID"], Json(5));
        // A JSON 1 and 1.0 compare as equal, so the check of the value below could not tell
        // whether the quantity was sent as a floating-point number.
        QVERIFY(k["MIKTAR"].is_number_float());
        QCOMPARE(k["MIKTAR"], Json(1.0));
        QCOMPARE(k["URUN_ID"], Json(70));
        QCOMPARE(k["VARYANT_ID"], Json("0"));
        QCOMPARE(int(p->sayilanlar().size()), 1);
        // The field is emptied after a successful count, ready for the next code.
        QCOMPARE(p->aramaMetni()->text(), QString());
    }

    // A code counted before: the choices offered and what the record sent carries.
    void repeatedCode_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<QString>("sayilanlar"); // the server's records of the code
        QTest::addColumn<QList<int>>("secenekler");
        QTest::addColumn<int>("cevap");          // 0: "Vazgeç" / "tamam"
        QTest::addColumn<QString>("id");         // the ID sent, as JSON; empty: nothing sent
        QTest::addColumn<double>("miktar");
        // The screen works in warehouse 1, so this record lies in the chosen warehouse and the
        // next one elsewhere. The lists leave out code and type, which the test adds.
        const QString ayniDepo = QStringLiteral(R"([{"ID":7,"AMBAR_NO":1,"MIKTAR":4.0,"DEPO_ADI":"Araç"}])");
        const QString baskaDepo = QStringLiteral(R"([{"ID":3,"AMBAR_NO":0,"MIKTAR":10.0,"DEPO_ADI":"Merkez"}])");
        const QString ikiDepo = QStringLiteral(
            R"([{"ID":3,"AMBAR_NO":0,"MIKTAR":10.0,"DEPO_ADI":"Merkez"},{"ID":7,"AMBAR_NO":1,"MIKTAR":4.0,"DEPO_ADI":"Araç"}])");
        // Adding on top sends 4.0 + 1 = 5.0 under ID 7, while "continue" in the next row sends a
        // plain 1.0 under the same ID.
        QTest::newRow("lot here: add on top") << 1 << ayniDepo << QList<int>{1, 2, 0} << 2 << "7" << 5.0;
        QTest::newRow("lot here: continue") << 1 << ayniDepo << QList<int>{1, 2, 0} << 1 << "7" << 1.0;
        // The quantity added to is the one of the record updated, not the first listed.
        QTest::newRow("lot in both: add on top") << 1 << ikiDepo << QList<int>{1, 2, 3, 0} << 2 << "7" << 5.0;
        // Choice 3 is offered for a lot only when a record exists in another warehouse. It sends a
        // new record and leaves the one with ID 3 alone.
        QTest::newRow("lot elsewhere: keep both") << 1 << baskaDepo << QList<int>{1, 2, 3, 0} << 3 << "\"-1\"" << 1.0;
        // A serial gets neither choice 2 nor 3. Continuing updates record 3, and as every record
        // sent must carry AMBAR_NO 1, the serial moves from the other warehouse to the chosen one.
        QTest::newRow("serial elsewhere: continue") << 2 << baskaDepo << QList<int>{1, 0} << 1 << "3" << 1.0;
        QTest::newRow("cancelled") << 1 << ayniDepo << QList<int>{1, 2, 0} << 0 << "" << 0.0;
    }
    void repeatedCode()
    {
        QFETCH(int, tur);
        QFETCH(QString, sayilanlar);
        QFETCH(QList<int>, secenekler);
        QFETCH(int, cevap);
        QFETCH(QString, id);
        QFETCH(double, miktar);
        Json kayitlar = Json::parse(sayilanlar.toStdString());
        for (Json &k : kayitlar) {
            k["SERI_LOT_CODE"] = "KOD";
            k["SLTYPE"] = tur;
        }
        // Must describe the warehouse the screen will choose by itself, because the choices are
        // first checked directly on the back class and then through the screen.
        const Json depo{{"NR", 1}, {"NAME", "Araç"}};
        QList<int> sunulan;
        for (const auto &sc : SeriLotSayimBack::tekrarSecenekleri(tanim("KOD", tur), depo, kayitlar))
            sunulan << sc.deger;
        QCOMPARE(sunulan, secenekler);
        // The question names the warehouse of the first record in the list, even when the code was
        // found in several.
        QCOMPARE(SeriLotSayimBack::tekrarSorusu(kayitlar),
                 QStringLiteral("Girilen kod ") + QevAlan::duzMetin(kayitlar[0], "DEPO_ADI") +
                     QStringLiteral(" deposunda bulundu. Ne yapmak ister siniz?"));

        s.tanimlar = Json::array({tanim("KOD", tur)});
        s.sayilanlar = kayitlar;
        SeriLotSayimPage *p = ac();
        // A 0 in the data is queued as null, which stands for closing the panel without a choice.
        m.dialogs->cevapla(cevap > 0 ? Json(cevap) : Json());
        p->aramaMetni()->setText(QStringLiteral("KOD"));
        calistir(p->seriLotAra());
        const auto sayfalar = m.cagrilar("page");
        QCOMPARE(sayfalar.size(), size_t(1));
        QCOMPARE(sayfalar[0].baslik, QStringLiteral("SeriLotSecimPaneli"));
        if (id.isEmpty()) {
            QVERIFY(s.gonderilen.empty());
            return;
        }
        QCOMPARE(s.gonderilen.size(), size_t(1));
        // Compared as JSON, so the number 7 of an update differs from the text "-1" of a new
        // record.
        QCOMPARE(s.gonderilen[0]["ID"], Json::parse(id.toStdString()));
        QCOMPARE(s.gonderilen[0]["MIKTAR"], Json(miktar));
        QCOMPARE(s.gonderilen[0]["AMBAR_NO"], Json(1));
    }

    // A code without a definition: a temporary record of the type and item the user
    // gives; a code counted so before, or a missing type or item, sends nothing.
    void unknownCode_data()
    {
        QTest::addColumn<bool>("tempVar");
        // Empty means the dialog is not expected and no answer is queued; "null" means it is shown
        // and dismissed. The same holds for the item picker.
        QTest::addColumn<QString>("tur");   // the type dialog's answer, as JSON
        QTest::addColumn<QString>("urun");  // the item picker's answer, as JSON
        QTest::addColumn<QString>("uyari"); // the message shown, empty: none
        QTest::newRow("temp already") << true << "" << "" << "Temp olarak kayıt bulunmaktadır";
        QTest::newRow("no type") << false << "null" << "" << "Tür seçimi yapmadınız.";
        QTest::newRow("no item") << false << "1" << "null" << "Ürün seçimi yapmadınız.";
        QTest::newRow("lot of an item") << false << "1" << R"({"LOGICALREF":70,"NAME":"Ürün","AMOUNT":1})" << "";
        QTest::newRow("serial of an item") << false << "2" << R"({"LOGICALREF":71,"AMOUNT":1})" << "";
    }
    void unknownCode()
    {
        QFETCH(bool, tempVar);
        QFETCH(QString, tur);
        QFETCH(QString, urun);
        QFETCH(QString, uyari);
        Json seciciArg;
        // Takes the place of the item picker and only keeps the arguments it was opened with; the
        // pick itself comes from the queued answers.
        m.sayfaKoy(QStringLiteral("StokListePage"), [&seciciArg](const Json &a) -> QWidget * {
            seciciArg = a;
            return new QWidget;
        });
        if (tempVar)
            s.sayilanlar = Json::array({sayilan(8, "YENI-1", 1, 1.0, 2, 0)});
        SeriLotSayimPage *p = ac();
        // The answers are used in the order they are queued, so the type has to come before the
        // item, just as the screen asks for them.
        if (!tur.isEmpty())
            m.dialogs->cevapla(Json::parse(tur.toStdString()));
        if (!urun.isEmpty())
            m.dialogs->cevapla(Json::parse(urun.toStdString()));
        p->aramaMetni()->setText(QStringLiteral("YENI-1"));
        calistir(p->seriLotAra());

        const auto sayilan = m.istekler("/Malzeme/SayilanSeriNumaralar");
        QCOMPARE(sayilan[1].field(QStringLiteral("aranan")), QStringLiteral("YENI-1"));
        // Without a definition there is no type to narrow by, so -1 is sent where a known code
        // sends its own type.
        QCOMPARE(sayilan[1].field(QStringLiteral("slType")), QStringLiteral("-1"));
        const auto a = uyarilar();
        if (!uyari.isEmpty()) {
            QCOMPARE(a.size(), size_t(1));
            QCOMPARE(a[0].baslik, tempVar ? QStringLiteral("Bilgi") : QStringLiteral("Uyarı"));
            QCOMPARE(a[0].metin, uyari);
            QVERIFY(s.gonderilen.empty());
            return;
        }
        QVERIFY(a.empty());
        QCOMPARE(seciciArg["sayfaModu"], Json(1));
        QCOMPARE(seciciArg["cokluSecimModu"], Json(false));
        QCOMPARE(seciciArg["belgeTuru"], Json(1));
        QVERIFY(!seciciArg.contains("onlineArama"));
        QCOMPARE(s.gonderilen.size(), size_t(1));
        const Json &k = s.gonderilen[0];
        // This extra key marks the record as temporary. It comes after the usual ones, so their
        // order stays the same as for a known code.
        QCOMPARE(anahtarlar(k).last(), QStringLiteral("SANAL_SERI_LOT_SLTYPE"));
        QCOMPARE(k["SANAL_SERI_LOT_SLTYPE"], Json::parse(tur.toStdString()));
        QCOMPARE(k["URUN_ID"], Json::parse(urun.toStdString())["LOGICALREF"]);
        QCOMPARE(k["ID"], Json("-1"));
        // The double stored the record with GERCEK 0 because of the extra key, and the reloaded
        // list shows it as such.
        QCOMPARE(p->satirMetinleri(0).last(), QStringLiteral("Temp"));
    }

    // Several definitions open the definition picker (mode 2, no item filter, the text);
    // its pick is counted. Until the picker is built the screen says it cannot go on.
    void severalDefinitionsOpenThePicker()
    {
        // Both definitions are returned whatever is typed, as the double does not filter them.
        // More than one is enough to bring up the picker.
        s.tanimlar = Json::array({tanim("LOT-1002-A", 1, 1002), tanim("LOT-1002-B", 1, 1002)});
        Json arg;
        m.sayfaKoy(SeriLotSayimPage::tanimSayfasi(), [&arg](const Json &a) -> QWidget * {
            arg = a;
            return new QWidget;
        });
        SeriLotSayimPage *p = ac();
        // The picker's answer is a whole definition, which then takes the same path as a single
        // one found directly. The code sent is therefore LOT-1002-B and not the typed LOT-1002.
        m.dialogs->cevapla(tanim("LOT-1002-B", 1, 1002));
        p->aramaMetni()->setText(QStringLiteral("LOT-1002"));
        calistir(p->seriLotAra());
        QCOMPARE(arg, (Json{{"mod", 2}, {"stok", {{"LOGICALREF", -1}, {"NAME", ""}}}, {"aranan", "LOT-1002"}}));
        QCOMPARE(s.gonderilen.size(), size_t(1));
        QCOMPARE(s.gonderilen[0]["SERI_LOT_CODE"], Json("LOT-1002-B"));
        QCOMPARE(s.gonderilen[0]["URUN_ID"], Json(1002));

        // Closed without a pick: nothing.
        p->aramaMetni()->setText(QStringLiteral("LOT-1002"));
        // No answer is queued any more, which amounts to closing the picker; the count of records
        // sent stays at one.
        calistir(p->seriLotAra());
        QCOMPARE(s.gonderilen.size(), size_t(1));

        // The text is not typed again: the look-up closed without a pick left it in the field, so
        // the next one reaches the picker step, now without a page to open.
        m.sayfaKaldir(SeriLotSayimPage::tanimSayfasi());
        calistir(p->seriLotAra());
        QCOMPARE(uyarilar().back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(s.gonderilen.size(), size_t(1));
    }

    // A look-up the server refuses is no "undefined code": nothing is counted.
    void failedLookupCountsNothing()
    {
        // The double now answers with an error and no data. The screen must tell this apart from
        // an empty result, which would start the dialogs for an unknown code.
        s.aramaSonucu = 99;
        SeriLotSayimPage *p = ac();
        p->aramaMetni()->setText(QStringLiteral("SN-1"));
        calistir(p->seriLotAra());
        QCOMPARE(uyarilar().size(), size_t(1));
        QCOMPARE(uyarilar()[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QVERIFY(m.cagrilar("page").empty());
        QVERIFY(s.gonderilen.empty());
    }

    // Removal asks first; "evet" removes the record by its ID and reloads.
    void removeAsksThenDeletes()
    {
        s.sayilanlar = Json::array({sayilan(7, "LOT-A", 1, 4.0, 1), sayilan(8, "SN-2", 1, 1.0, 2)});
        SeriLotSayimPage *p = ac();
        // The first answer declines and the second agrees. Both calls name row 1, so the refusal
        // must leave the list as it was for the second call to hit SN-2 again.
        m.dialogs->cevapla(false);
        calistir(p->listedenKaldir(1));
        QVERIFY(m.istekler("/Malzeme/SeriNoSayimSil").isEmpty());
        m.dialogs->cevapla(true);
        calistir(p->listedenKaldir(1));
        const auto a = uyarilar();
        // One question for each call, including the declined one.
        QCOMPARE(a.size(), size_t(2));
        QCOMPARE(a[1].baslik, QStringLiteral("Bilgi"));
        QCOMPARE(a[1].metin,
                 QStringLiteral("SN-2 numaralı kayıt listeden kaldırılacaktır. Devam etmek istiyor musunuz?"));
        const auto sil = m.istekler("/Malzeme/SeriNoSayimSil");
        QCOMPARE(sil.size(), 1);
        QCOMPARE(sil[0].field(QStringLiteral("id")), QStringLiteral("8"));
        QCOMPARE(int(p->sayilanlar().size()), 1);
    }

    // A read code goes into the field and is looked up; the desktop's scanner reads
    // nothing and nothing happens.
    void cameraLooksUpTheCode()
    {
        // Hands back a fixed code at once, in place of a camera; an empty kod would mean that
        // nothing was read.
        struct Tarayici final : BarcodeScanner
        {
            std::optional<QString> kod;
            bool available() const override { return true; }
            QCoro::Task<std::optional<QString>> scan() override { co_return kod; }
        };
        s.tanimlar = Json::array({tanim("SN-1", 2)});
        SeriLotSayimPage *p = ac();
        // Still the desktop's default scanner here, so the action has to end without a look-up.
        calistir(p->barkodOkut());
        QVERIFY(m.istekler("/malzeme/SeriLotAraHamKayitlar").isEmpty());
        auto t = std::make_shared<Tarayici>();
        t->kod = QStringLiteral("SN-1");
        Platform::install<BarcodeScanner>(t);
        calistir(p->barkodOkut());
        QCOMPARE(m.istekler("/malzeme/SeriLotAraHamKayitlar")[0].field(QStringLiteral("aranan")), QStringLiteral("SN-1"));
        // A read code goes the whole way of a typed one: a single definition is found and counted
        // without a further step by the user.
        QCOMPARE(s.gonderilen.size(), size_t(1));
    }
};

QEV_TEST_CLASS(SeriLotSayimTest)
#include "serilotsayimtest.moc"
