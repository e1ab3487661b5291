// The customers' order days and frequency: the query (bound text, active customers only),
// the day boxes and the period, and the card sent whole after each change.
#include "business/bllcarikart.h"
#include "classes/qevsatirdeposu.h"
#include "pages/yonetim/rota_duzenle/rotaduzenlepage.h"
#include "personelfixture.h"
#include "qevtestregistry.h"

#include <QTableView>

using namespace personeltest;

// Each test starts from the same three customers and a page opened on them, makes one change by a
// tap or a direct call, and then reads back the requests that reached the test server.
class RotaDuzenleTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;
    RotaDuzenlePage *page = nullptr;

    static Json cari(int ref, const char *kod, const char *ad, int aktif, Json gunler, Json siklik)
    {
        return Json{{"LOGICALREF", ref}, {"CODE", kod},          {"DEFINITION_", ad}, {"ACTIVE", aktif},
                    {"ORDDAY", gunler},  {"CLORDFREQ", siklik}, {"CITY", "Ankara"}, {"TOWN", "Çankaya"}};
    }
    QList<RestRequest> kayitlar() const { return t.o.sv->requestsTo(yol("/Musteri/CariEkleGuncelle")); }
    // The index must be below kayitlar().size(), so a caller first waits for the request. Text
    // that is not JSON makes parse throw.
    Json gonderilen(int i) const { return Json::parse(kayitlar()[i].field("cari_json").toStdString()); }
    // The rectangle must be in viewport coordinates, because the click goes to the viewport and
    // not to the table itself.
    void dokun(const QRect &r)
    {
        QTest::mouseClick(page->tablo()->viewport(), Qt::LeftButton, {}, r.center());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        t.kayitliDialog();
        // ORDDAY is a bit mask with Monday as bit 0: 5 is Monday and Wednesday (1 + 4), 16 is
        // Friday. The rows go in before the page is made, so that its list holds them.
        QVERIFY(satirEkle("M_CLCARD", cari(501, "120.01", "Kaya Market", 0, 5, 0)));
        QVERIFY(satirEkle("M_CLCARD", cari(502, "120.02", "O'Brien Gıda", 0, 16, 35)));
        // ACTIVE 1 keeps this customer out of the list. Its name also contains "Kaya", so a search
        // that forgot the filter would find two rows.
        QVERIFY(satirEkle("M_CLCARD", cari(503, "120.03", "Kapalı Kaya", 1, 0, 7)));
        t.o.sv->setDefault(yol("/Musteri/CariEkleGuncelle"), zarf(1));
        page = new RotaDuzenlePage;
        t.sayfaAc(page);
        t.o.nav->resize(1600, 700);
        // Column widths are checked against a page 1600 wide, so no test may start before the
        // resize has arrived.
        QVERIFY(bekle([&] { return page->width() == 1600; }));
    }
    void cleanup()
    {
        t.kapat();
        page = nullptr;
    }

    void theQueryBindsTheTextAndListsActiveCustomers()
    {
        QCOMPARE(page->satirSayisi(), size_t(2));
        QCOMPARE(RotaDuzenlePage::cariler(QStringLiteral("O'Brien"))->satirSayisi(), size_t(1));
        QCOMPARE(RotaDuzenlePage::cariler(QStringLiteral("Kaya"))->satirSayisi(), size_t(1));
        QCOMPARE(RotaDuzenlePage::cariler(QStringLiteral("120.0"))->satirSayisi(), size_t(2));
        // The whole text is searched for as it stands, quotes included, and matches no customer;
        // pasted into the SQL it would change the condition.
        QCOMPARE(RotaDuzenlePage::cariler(QStringLiteral("x' OR '1'='1"))->satirSayisi(), size_t(0));
        QCOMPARE(satirSayisi("M_CLCARD"), 3);
        QCOMPARE(page->tablo()->model()->data(page->tablo()->model()->index(0, 0)).toString(), QStringLiteral("120.01 - Kaya Market"));
        QCOMPARE(page->tablo()->columnWidth(1), 96);
        QCOMPARE(page->tablo()->columnWidth(6), 156);
        QCOMPARE(page->tablo()->columnWidth(5), int(0.5375 * 1600));
        // A period is a number of weeks: 35 days give 5, while a frequency of 0 reads as 1.
        QCOMPARE(RotaDuzenlePage::periyot(page->satir(0)), 1);
        QCOMPARE(RotaDuzenlePage::periyot(page->satir(1)), 5);
    }

    void aDayTapSendsTheWholeCardWithTheNewMask_data()
    {
        QTest::addColumn<int>("satir");
        QTest::addColumn<int>("gun");
        QTest::addColumn<int>("maske");
        // A tap flips one bit of the mask. Row 0 holds 5, so day 4 gives 5 + 16 = 21 and day 0
        // gives 5 - 1 = 4; row 1 holds only 16, so day 4 leaves 0.
        QTest::newRow("cuma eklenir") << 0 << 4 << 21;
        QTest::newRow("tek gün kalkar") << 1 << 4 << 0;
        QTest::newRow("pazartesi kalkar") << 0 << 0 << 4;
    }
    void aDayTapSendsTheWholeCardWithTheNewMask()
    {
        QFETCH(int, satir);
        QFETCH(int, gun);
        QFETCH(int, maske);
        dokun(page->gunKutusu(satir, gun));
        QVERIFY(bekle([&] { return kayitlar().size() == 1; }));
        const Json kart = gonderilen(0);
        QCOMPARE(kart["ORDDAY"], Json(maske));
        // The list rows carry no COUNTRY, so finding it here shows that more than the displayed
        // row was sent.
        QCOMPARE(kart["COUNTRY"], Json("Türkiye"));
        QCOMPARE(kart["COUNTRYCODE"], Json("TR"));
        QCOMPARE(kart["DEFINITION_"], page->satir(satir)["DEFINITION_"]);
        // Then the changed customers are downloaded.
        QVERIFY(bekle([&] { return !t.o.sv->requestsTo(yol("/Musteri/Cariler")).isEmpty(); }));
    }

    void thePeriodWritesItsDays()
    {
        // The answer is set before the tap, as the dialog asks for it during the change. Period 4
        // is stored as 4 * 7 = 28 days.
        t.dialog->cevapla(4);
        dokun(page->periyotAlani(0));
        QVERIFY(bekle([&] { return kayitlar().size() == 1; }));
        QCOMPARE(gonderilen(0)["CLORDFREQ"], Json(28));
        QCOMPARE(t.cagrilar("radio")[0].secili, std::optional<int>(1));
    }

    void aFailedUpdateShowsTheFailureAndTheStoredState()
    {
        t.o.sv->setDefault(yol("/Musteri/CariEkleGuncelle"), zarf(99));
        calistir(page->rotaSec(0, 4));
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        // The mask is still 5 and not 21: a refused change must not stay in the list.
        QCOMPARE(page->satir(0)["ORDDAY"], Json(5));
    }

    // The list holds only what it shows: a change reads the whole card, and a card gone
    // from the table since the list was read sends nothing.
    void aCardGoneSinceTheListSendsNothing()
    {
        // The reference is read before the delete, which needs it as its bound value.
        const Json ref = page->satir(0)["LOGICALREF"];
        QVERIFY(!page->satir(0).contains("COUNTRY"));
        QVERIFY(static_cast<bool>(BllCariKart().execRawQuery("delete from M_CLCARD where LOGICALREF = ?1", {ref})));
        calistir(page->rotaSec(0, 4));
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QCOMPARE(kayitlar().size(), qsizetype(0));
    }
};

QEV_TEST_CLASS(RotaDuzenleTest)
#include "rotaduzenletest.moc"
