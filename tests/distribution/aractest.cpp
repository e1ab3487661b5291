// The vehicle list and the vehicle editor: what goes on the wire, what comes back, and
// the answers to failures.
#include "dagitimfixture.h"
#include "pages/belge_islemleri/dagitim/aractanimipage.h"
#include "pages/belge_islemleri/dagitim/aracyonetimpage.h"
#include "qevtestregistry.h"

#include <QPushButton>
#include <QToolButton>

using namespace dagitimtest;

namespace {
// Two vehicles used both as the server's answer and as the expected rows. Their order matters,
// since tests take entry 1, the Doblo, by position; its second driver is empty on purpose.
Json araclar()
{
    return Json::array({Json{{"LOGICALREF", 1}, {"CODE", "ARC-01"}, {"PLAQUE", "35 ABC 123"}, {"DEFINITION", "Transit"},
                             {"USER1", "Hasan"}, {"USER2", "Ali"}},
                        Json{{"LOGICALREF", 2}, {"CODE", "ARC-02"}, {"PLAQUE", "35 DEF 456"}, {"DEFINITION", "Doblo"},
                             {"USER1", "Mehmet"}, {"USER2", ""}}});
}
} // namespace

// The machine is opened and closed around each test, so requests, alerts and replies counted in
// one test start from nothing.
class AracTest : public QObject
{
    Q_OBJECT
    DagitimMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void theListAsksOnOpeningAndOnEnter()
    {
        // The reply has to be set before the page is shown, because the page asks for its list on
        // opening; until then the fixture's fallback answers with code 99.
        m.cevap("/Tanimlamalar/AracListesi", zarf(1, araclar()));
        auto *p = new AracTanimiPage;
        // yuklenmisBekle starts listening only when it is called, after the page was pushed, so it
        // waits for a load that ends from then on.
        QVERIFY(yuklenmisBekle(m.it(p)));
        QCOMPARE(p->baslik(), QStringLiteral("Araç Tanımları"));
        QCOMPARE(basliklar(p), (QStringList{"Kodu", "Plaka", "Açıklama", "Sürücü 1", "Sürücü 2"}));
        QCOMPARE(sutunMetinleri(p, "PLAQUE"), (QStringList{"35 ABC 123", "35 DEF 456"}));
        // An empty search still travels as a field with an empty value; it is not left out of the
        // form.
        QCOMPARE(m.istekler("/Tanimlamalar/AracListesi").first().form, (RestFields{{"aranan", ""}}));
        QVERIFY(p->ekleButonu() && !p->ekleButonu()->toolTip().isEmpty());

        // The server double does not filter. The new default reply stands for the filtered list,
        // and the request's "aranan" field is what proves that the search text was sent.
        m.cevap("/Tanimlamalar/AracListesi", zarf(1, Json::array({araclar()[1]})));
        yaz(p->aramaCubugu(), QStringLiteral("dob"), true);
        QVERIFY(yuklenmisBekle(p));
        QCOMPARE(m.istekler("/Tanimlamalar/AracListesi").last().field("aranan"), QStringLiteral("dob"));
        QCOMPARE(sutunMetinleri(p, "CODE"), QStringList{"ARC-02"});
        QVERIFY(m.uyarilar().isEmpty());
    }

    void aFailedListShowsTheAlertAndKeepsTheRows_data()
    {
        // The number picks the branch of hataYaniti: 0 a code other than 1, 1 a body that is no
        // JSON, 2 a refused request, 3 a dropped connection.
        QTest::addColumn<int>("tur");
        QTest::newRow("kod 2") << 0;
        QTest::newRow("JSON değil") << 1;
        QTest::newRow("HTTP 500") << 2;
        QTest::newRow("bağlantı koptu") << 3;
    }
    void aFailedListShowsTheAlertAndKeepsTheRows()
    {
        QFETCH(int, tur);
        m.cevap("/Tanimlamalar/AracListesi", zarf(1, araclar()));
        auto *p = new AracTanimiPage;
        QVERIFY(yuklenmisBekle(m.it(p)));
        // The failure is set only after a good load, so there are rows on screen that the failed
        // search could wrongly clear.
        m.cevap("/Tanimlamalar/AracListesi", hataYaniti(tur));
        yaz(p->aramaCubugu(), QStringLiteral("x"), true);
        // The page reports the end of a load after a failure too, which is what this waits for.
        QVERIFY(yuklenmisBekle(p, 8000));
        QTRY_COMPARE(m.uyarilar(), QStringList{kHata});
        QCOMPARE(sutunMetinleri(p, "CODE"), (QStringList{"ARC-01", "ARC-02"}));
        QCOMPARE(m.acikYuklemeler(), 0);
    }

    void aReplyAfterThePageClosedTouchesNothing()
    {
        // The late answer is a failure on purpose: if the closed page still handled it, an alert
        // would appear and give it away.
        m.cevap("/Tanimlamalar/AracListesi", zarf(2, Json()).after(std::chrono::milliseconds(200)));
        QPointer<AracTanimiPage> p = m.it(new AracTanimiPage);
        // The request must be under way before the page is popped, otherwise no reply would be
        // pending at all.
        QVERIFY(m.istekBekle("/Tanimlamalar/AracListesi", 1));
        m.nav->pop();
        QTRY_VERIFY(!p);
        // The wait of 400 ms outlasts the reply's delay of 200 ms, so the answer has had time to
        // arrive.
        QTest::qWait(400);
        QVERIFY(m.uyarilar().isEmpty());
    }

    void aRowOpensTheEditorAndTheListReloads()
    {
        m.cevap("/Tanimlamalar/AracListesi", zarf(1, araclar()));
        auto *p = new AracTanimiPage;
        QVERIFY(yuklenmisBekle(m.it(p)));
        // The spy has to exist before the click, or a quick closing of the editor would be missed.
        QSignalSpy kapandi(p, &AracTanimiPage::editorKapandi);
        int kapanis = 0;
        satiraTikla(p, 1);
        ++kapanis;
        QTRY_COMPARE(int(kapandi.size()), kapanis);
        QCOMPARE(m.cagrilar("page").size(), size_t(1));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("AracYonetimPage"));
        // Request 1 came from opening the page and request 2 from the editor closing; the add
        // button below brings the third.
        QVERIFY(m.istekBekle("/Tanimlamalar/AracListesi", 2));

        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        ++kapanis;
        QTRY_COMPARE(int(kapandi.size()), kapanis);
        QVERIFY(m.istekBekle("/Tanimlamalar/AracListesi", 3));
    }

    void thePickerClosesWithTheTappedRow()
    {
        m.cevap("/Tanimlamalar/AracListesi", zarf(1, araclar()));
        // In single selection the same tap that would open the editor closes the page with the row
        // instead, so no "page" call may be recorded.
        auto *p = new AracTanimiPage(EnmSayfaTip::tekliSecim);
        // The result is shared with the coroutine that awaits the modal and stays empty until the
        // page closes, so has_value() tells that it closed.
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(p, sonuc);
        QVERIFY(yuklenmisBekle(p));
        satiraTikla(p, 1);
        QTRY_VERIFY(sonuc->has_value());
        QCOMPARE(**sonuc, araclar()[1]);
        QVERIFY(m.cagrilar("page").empty());
    }

    void anUntouchedNewVehicleSendsEveryKeyWithItsDefault()
    {
        m.cevap("/Tanimlamalar/AracEkleGuncelle", zarf(1, Json()));
        auto *e = new AracYonetimPage;
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QCOMPARE(e->baslik(), QStringLiteral("Yeni"));
        // A record that is not stored yet has nothing to delete, so the editor offers no delete
        // button.
        QVERIFY(!e->silButonu());
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        const Json beklenen = Json::parse("{\"LOGICALREF\":0,\"CODE\":\"\",\"DEFINITION\":\"\",\"SPECODE\":\"\",\"CYPHCODE\":\"\","
"\"PLAQUE\":\"\",\"WIDTH\":0.0,\"LENGTH\":0.0,\"HEIGHT\":0.0,\"AREA\":0.0,\"VOLUME_\":0.0,\"WEIGHT\":0.0,\"WIDTHREF\":1,"
"\"LENGTHREF\":1,\"HEIGHTREF\":1,\"AREAREF\":7,\"VOLUMEREF\":12,\"WEIGHTREF\":18,\"SCORE\":0.0,\"USER1\":\"\",\"USER2\":\"\","
"\"ACTIVE\":0,\"CAPIBLOCK_CREATEDBY\":null,\"CAPIBLOCK_CREADEDDATE\":null,\"CAPIBLOCK_CREATEDHOUR\":null,"
"\"CAPIBLOCK_CREATEDMIN\":null,\"CAPIBLOCK_CREATEDSEC\":null,\"CAPIBLOCK_MODIFIEDBY\":null,"
"\"CAPIBLOCK_MODIFIEDDATE\":null,\"CAPIBLOCK_MODIFIEDHOUR\":null,\"CAPIBLOCK_MODIFIEDMIN\":null,"
"\"CAPIBLOCK_MODIFIEDSEC\":null,\"SITEID\":0,\"RECSTATUS\":2,\"ORGLOGICREF\":0,\"TEXTINC\":0,\"WFSTATUS\":0,"
"\"UNITCOST\":0.0,\"UNITCOSTCODE\":\"\",\"WAITINGPRICE\":0.0,\"FIXEDPRICE\":0.0,\"MINIMALPRICE\":0.0,\"ITMSPECODE\":\"\","
"\"ITMSPECODE2\":\"\",\"ITMSPECODE3\":\"\",\"ITMSPECODE4\":\"\",\"ITMSPECODE5\":\"\"}");
        const QString gonderilen = m.istekler("/Tanimlamalar/AracEkleGuncelle").first().field("aracJSON");
        // Key for key, in order, integers apart from reals.
        QCOMPARE(gonderilen.toStdString(), beklenen.dump());
        QCOMPARE(m.uyarilar(), QStringList{kBasarili});
        QCOMPARE(m.acikYuklemeler(), 0);
    }

    void measuresHoldNumbers_data()
    {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<double>("saklanan");
        // A decimal comma is read as a point, letters give zero, and 1.237 is rounded to 1.24
        // under the two decimals set in the test.
        QTest::newRow("virgül") << "12,5" << 12.5;
        QTest::newRow("harf") << "abc" << 0.0;
        QTest::newRow("iki hane") << "1.237" << 1.24;
    }
    void measuresHoldNumbers()
    {
        QFETCH(QString, yazilan);
        QFETCH(double, saklanan);
        // The number of decimals is set before the editor is built, and the third case depends on
        // it.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        AracYonetimPage e;
        yaz(e.alan("WIDTH"), yazilan);
        QVERIFY(e.arac()["WIDTH"].is_number_float());
        QCOMPARE(e.arac()["WIDTH"].get<double>(), saklanan);
        // The same input in a text field stays the string "12,5"; only the measure fields convert.
        yaz(e.alan("PLAQUE"), QStringLiteral("12,5"));
        QCOMPARE(e.arac()["PLAQUE"], Json("12,5"));
    }

    void aStoredCardGoesBackWholeAndAQuoteStaysAValue()
    {
        m.cevap("/Tanimlamalar/AracEkleGuncelle", zarf(1, Json()));
        // OZEL_ALAN has no place in the editor's own default card. It is there to show that
        // unknown keys, even nested ones, are sent back untouched.
        const Json satir{{"LOGICALREF", 5}, {"CODE", "ARC-05"}, {"DEFINITION", "Kamyon"}, {"PLAQUE", "34 ABC 1"},
                         {"OZEL_ALAN", Json{{"a", 1}}}, {"WIDTH", 2.5}};
        auto *e = new AracYonetimPage(satir);
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QCOMPARE(e->baslik(), QStringLiteral("Kamyon"));
        QVERIFY(e->silButonu());
        // Put into the JSON unescaped, this text would end the plate's string and add a second
        // LOGICALREF. It has to arrive as one plain value, with the reference still 5.
        yaz(e->alan("PLAQUE"), QStringLiteral("34 \"A\" 1\",\"LOGICALREF\":9"));
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        Json beklenen = satir;
        beklenen["PLAQUE"] = "34 \"A\" 1\",\"LOGICALREF\":9";
        QCOMPARE(m.sonJson("/Tanimlamalar/AracEkleGuncelle", "aracJSON"), beklenen);
    }

    void deleteSendsTheReferenceWithoutAQuestion_data()
    {
        QTest::addColumn<Json>("satir");
        QTest::addColumn<QString>("id");
        QTest::newRow("kayıtlı") << Json{{"LOGICALREF", 5}, {"DEFINITION", "Kamyon"}} << "5";
        // A card without a reference sends -1, not an empty field.
        QTest::newRow("referanssız") << Json{{"DEFINITION", "Kamyon"}} << "-1";
    }
    void deleteSendsTheReferenceWithoutAQuestion()
    {
        QFETCH(Json, satir);
        QFETCH(QString, id);
        m.cevap("/Tanimlamalar/AracSil", zarf(1, Json()));
        auto *e = new AracYonetimPage(satir);
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QTest::mouseClick(e->silButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        QCOMPARE(m.istekler("/Tanimlamalar/AracSil").first().form, (RestFields{{"id", id}}));
        QCOMPARE(m.uyarilar(), QStringList{kBasarili}); // no question before
    }

    void aSecondTapWhileOneRunsSendsNothing()
    {
        // The delay of 300 ms keeps the first save running while the next two clicks land.
        m.cevap("/Tanimlamalar/AracEkleGuncelle", zarf(1, Json()).after(std::chrono::milliseconds(300)));
        m.cevap("/Tanimlamalar/AracSil", zarf(1, Json()));
        auto *e = new AracYonetimPage(Json{{"LOGICALREF", 5}});
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        // Deleting is held back by a running save as well, not just a second save.
        QTest::mouseClick(e->silButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        QCOMPARE(m.istekler("/Tanimlamalar/AracEkleGuncelle").size(), 1);
        QCOMPARE(m.istekler("/Tanimlamalar/AracSil").size(), 0);
    }

    // Sending meets the same four kinds of failure as the list, so the table of cases is shared.
    void aFailedSendKeepsTheEditorWithItsRecord_data() { aFailedListShowsTheAlertAndKeepsTheRows_data(); }
    void aFailedSendKeepsTheEditorWithItsRecord()
    {
        QFETCH(int, tur);
        m.cevap("/Tanimlamalar/AracEkleGuncelle", hataYaniti(tur));
        auto *e = new AracYonetimPage;
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        yaz(e->alan("CODE"), QStringLiteral("ARC-9"));
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTRY_COMPARE(m.uyarilar(), QStringList{kHata});
        // A short pause gives a wrongly closing editor time to do so before the check that it is
        // still open.
        QTest::qWait(50);
        QVERIFY(!sonuc->has_value());
        QCOMPARE(e->arac()["CODE"], Json("ARC-9"));
        QCOMPARE(m.acikYuklemeler(), 0);
        // The editor takes a new try.
        m.cevap("/Tanimlamalar/AracEkleGuncelle", zarf(1, Json()));
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
    }
};

QEV_TEST_CLASS(AracTest)
#include "aractest.moc"
