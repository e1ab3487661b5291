// The day's ERP route from the cards' visit days and frequencies and the logged visits;
// the customer's stored position and the map application opened for it.
#include "customerlistfixture.h"
#include "pages/musteri/musteri_detay/musteridetayback.h"
#include "pages/rota/rotaback.h"
#include "qevtestregistry.h"

using namespace cari;

namespace {

// Wednesday 16 December 2026, 15:00.
QDateTime carsamba() { return QDateTime(QDate(2026, 12, 16), QTime(15, 0)); }

// A null siklik leaves CLORDFREQ out of the card altogether, so the tests reach the case of a
// missing key and not of a stored null. orddays is a bit mask of weekdays: Wednesday is 4,
// Thursday 8, and all seven days together 127.
Json aday(qint64 ref, Json orddays, Json siklik)
{
    Json a{{"LOGICALREF", ref}, {"DEFINITION_", "Cari " + std::to_string(ref)}, {"ACTIVE", 0}, {"ORDDAY", orddays}};
    if (!siklik.is_null())
        a["CLORDFREQ"] = siklik;
    return a;
}

// A row without a readable LOGICALREF gives -1 in its place, so it shows up as a wrong entry in
// the comparison instead of vanishing. The order of the rows is kept, which lets the tests check
// the order of the route too.
QList<qint64> rotaRefleri(const Rows &rows)
{
    QList<qint64> l;
    for (const Json &r : rows)
        l << QevAlan::tamSayi(r, "LOGICALREF").value_or(-1);
    return l;
}

} // namespace

class RotaVeKonumTest : public QObject
{
    Q_OBJECT
    CariOrtami a;

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each data row, so no row sees the cards or
    // replies of the one before. If ac() fails, the test function itself is not run.
    void init() { QVERIFY(a.ac()); }
    void cleanup() { a.kapat(); }

    void rotaGunu_data()
    {
        QTest::addColumn<int>("orddays");
        QTest::addColumn<Json>("siklik");
        QTest::addColumn<QStringList>("ziyaretler");
        QTest::addColumn<bool>("listede");
        // A null frequency, which aday() turns into a card without CLORDFREQ.
        const Json yok;
        QTest::newRow("weekly, visited this morning") << 4 << Json(7) << QStringList{"2026-12-16 09:00:00.000"} << false;
        QTest::newRow("weekly, visited a week ago") << 4 << Json(7) << QStringList{"2026-12-09 10:00:00"} << true;
        QTest::newRow("weekly, never visited") << 4 << Json(7) << QStringList{} << true;
        QTest::newRow("weekly, the latest of several visits counts")
            << 4 << Json(7) << QStringList{"2026-12-09T10:00:00", "2026-12-16T08:30:00", "2026-12-02T11:00:00"} << false;
        // Mask 5 is Monday (1) plus Wednesday (4). The visit two days ago was on the Monday; if it
        // counted for the Wednesday, 2 days would be less than the 7 of the frequency and the card
        // would wrongly drop out.
        QTest::newRow("a Monday visit does not count on a Wednesday")
            << 5 << Json(7) << QStringList{"2026-12-14 10:00:00"} << true;
        // The frequency is compared in days with the age of the visit: 2 December is 14 days back,
        // short of 21, so the card stays off the route. In the next row 25 November is exactly 21
        // days back, and reaching the frequency is enough to be listed.
        QTest::newRow("every 21 days, visited 14 days ago") << 4 << Json(21) << QStringList{"2026-12-02 10:00:00"} << false;
        QTest::newRow("every 21 days, visited 21 days ago") << 4 << Json(21) << QStringList{"2026-11-25 10:00:00"} << true;
        QTest::newRow("fortnightly, visited 7 days ago") << 4 << Json(14) << QStringList{"2026-12-09 17:00:00"} << false;
        QTest::newRow("frequency as text") << 4 << Json("21") << QStringList{"2026-12-02 10:00:00"} << false;
        QTest::newRow("missing frequency is weekly, visited today") << 4 << yok << QStringList{"2026-12-16 07:00:00"} << false;
        QTest::newRow("missing frequency is weekly, a week ago") << 4 << yok << QStringList{"2026-12-09 07:00:00"} << true;
        QTest::newRow("not a Wednesday customer") << 1 + 8 << Json(7) << QStringList{} << false;
        QTest::newRow("every day of the week") << 127 << Json(7) << QStringList{} << true;
        // 132 does hold the Wednesday bit, but a value above 127 is refused as a whole. A check of
        // the single bit alone would list this card.
        QTest::newRow("a mask above all days is none") << 128 + 4 << Json(7) << QStringList{} << false;
        QTest::newRow("an unreadable visit date is no visit") << 4 << Json(7) << QStringList{"dün"} << true;
    }
    void rotaGunu()
    {
        QFETCH(int, orddays);
        QFETCH(Json, siklik);
        QFETCH(QStringList, ziyaretler);
        QFETCH(bool, listede);
        Json loglar = Json::array();
        for (const QString &z : ziyaretler)
            loglar.push_back(Json{{"CARI_ID", 10}, {"TARIH", toStd(z)}, {"LOG_TURU", 2}});
        // Another customer's visits say nothing about this one.
        loglar.push_back(Json{{"CARI_ID", 11}, {"TARIH", "2026-12-16 09:00:00"}});
        const Rows rota = RotaBack::rotaHesapla({aday(10, orddays, siklik)}, loglar, carsamba());
        // With one candidate the size says it all. The visit of customer 11 is on the day itself,
        // so matching visits without CARI_ID would empty the rows that expect a listing.
        QCOMPARE(rota.size(), listede ? size_t(1) : size_t(0));
    }

    // Rows whose keys stand in other orders, or lack one, read as any other row: the route
    // and its order by a column.
    void rotaSatirlariFarkliSirada()
    {
        Json ters{{"CLORDFREQ", 7}, {"DEFINITION_", "Cari 2"}, {"ORDDAY", 4}, {"LOGICALREF", 2}};
        Json eksik{{"ORDDAY", 4}, {"LOGICALREF", 3}};
        // Card 1 was visited 14 days ago with a frequency of 21, so it is out; card 2 was visited
        // 7 days ago and is due; card 4 has only Monday; card 3 has no frequency, counts as weekly
        // and was visited today; card 5 has no visit. That leaves 2 and 5, in the order of the
        // candidates.
        Rows adaylar{aday(1, 4, 21), ters, aday(4, 1, 7), eksik, aday(5, 4, 7)};
        Json loglar = Json::array({Json{{"CARI_ID", 1}, {"TARIH", "2026-12-02 10:00:00"}},
                                   Json{{"CARI_ID", 2}, {"TARIH", "2026-12-09 10:00:00"}},
                                   Json{{"CARI_ID", 3}, {"TARIH", "2026-12-16 08:00:00"}}});
        Rows rota = RotaBack::rotaHesapla(std::move(adaylar), loglar, carsamba());
        QCOMPARE(rotaRefleri(rota), (QList<qint64>{2, 5}));
        rota.insert(rota.begin() + 1, eksik); // no DEFINITION_: the empty text comes first
        RotaBack::sutunaGoreSirala(rota, QStringLiteral("DEFINITION_"));
        QCOMPARE(rotaRefleri(rota), (QList<qint64>{3, 2, 5}));
    }

    // The route over the wire: the server's visits for the four weeks before the day,
    // every card in use with visit days (beyond the row limit), in table order.
    void rotaSunucudanVeTablodan()
    {
        // Four cards in use have Wednesday in their mask, so a limit of 2 applied to the
        // candidates would lose card 6.
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 42}, {"AUTH_ID", 3}}));
        QVERIFY(CariOrtami::kart(aday(1, 4, 7)));
        QVERIFY(CariOrtami::kart(aday(2, 4, 7)));
        QVERIFY(CariOrtami::kart(aday(3, 0, 7)));                 // no visit days
        QVERIFY(CariOrtami::kart(Json{{"LOGICALREF", 4}, {"ACTIVE", 1}, {"ORDDAY", 4}})); // not in use
        QVERIFY(CariOrtami::kart(aday(5, 4, 14)));
        QVERIFY(CariOrtami::kart(aday(6, 4, Json())));
        const QString yol = QStringLiteral("/api/belge/LogKayitGetir");
        // Card 2 was visited today and card 5 only 7 days ago with a frequency of 14, so both drop
        // out. The reference of card 5 comes as text and must still match the numeric LOGICALREF.
        a.s.o.sv->setDefault(yol, zarf(1, Json::array({Json{{"CARI_ID", 2}, {"TARIH", "2026-12-16 10:00:00"}},
                                                       Json{{"CARI_ID", "5"}, {"TARIH", "2026-12-09 10:00:00"}}})));
        RotaBack rota;
        QCOMPARE(rotaRefleri(calistir(rota.logoRotaListesi(carsamba()))), (QList<qint64>{1, 6}));
        const RestRequest istek = a.s.o.sv->lastRequest();
        // Both ends are cut to midnight although the route is asked for at 15:00; 16 December less
        // 28 days is 18 November.
        QCOMPARE(istek.field("tarih1"), QStringLiteral("2026-11-18 00:00:00.000"));
        QCOMPARE(istek.field("tarih2"), QStringLiteral("2026-12-16 00:00:00.000"));
        QCOMPARE(istek.field("personelID"), QStringLiteral("42"));
        QCOMPARE(istek.field("tur"), QStringLiteral("2"));

        // The next day asks again for its own window; a server that fails counts as no
        // visits, so every Thursday customer is listed.
        QVERIFY(CariOrtami::kart(aday(7, 8, 7)));
        a.s.o.sv->setDefault(yol, RestReply(500));
        // The same RotaBack object is asked again, so an answer kept from the Wednesday would show
        // here. Card 7 is the only one with mask 8.
        QCOMPARE(rotaRefleri(calistir(rota.logoRotaListesi(carsamba().addDays(1)))), (QList<qint64>{7}));
        QCOMPARE(a.s.o.sv->lastRequest().field("tarih2"), QStringLiteral("2026-12-17 00:00:00.000"));
    }

    void koordinatlar_data()
    {
        QTest::addColumn<Json>("konum");
        QTest::addColumn<QList<double>>("beklenen");
        QTest::newRow("two numbers") << Json("38.42#27.14") << QList<double>{38.42, 27.14};
        QTest::newRow("blanks around") << Json(" 40.99 # 29.02 ") << QList<double>{40.99, 29.02};
        QTest::newRow("negative") << Json("-33.86#151.2") << QList<double>{-33.86, 151.2};
        QTest::newRow("missing") << Json() << QList<double>{};
        QTest::newRow("empty") << Json("") << QList<double>{};
        QTest::newRow("one number") << Json("38.42") << QList<double>{};
        QTest::newRow("three parts") << Json("38.42#27.14#5") << QList<double>{};
        QTest::newRow("decimal comma") << Json("38,42#27,14") << QList<double>{};
        // Latitude is accepted within 90 degrees and longitude within 180 either way. One bad half
        // discards the whole point, so callers get two numbers or none.
        QTest::newRow("latitude out of range") << Json("91#27.14") << QList<double>{};
        QTest::newRow("longitude out of range") << Json("38.42#-180.5") << QList<double>{};
        QTest::newRow("not finite") << Json("nan#inf") << QList<double>{};
        QTest::newRow("not a text") << Json(38.42) << QList<double>{};
    }
    void koordinatlar()
    {
        QFETCH(Json, konum);
        QFETCH(QList<double>, beklenen);
        Json cari{{"LOGICALREF", 1}};
        if (!konum.is_null())
            cari["CLCARD_LOCATION"] = konum;
        const std::vector<double> k = MusteriDetayBack::cariKoordinatGetir(cari);
        QCOMPARE(QList<double>(k.begin(), k.end()), beklenen);
    }

    void konumaGit_data()
    {
        QTest::addColumn<Json>("cari");
        QTest::addColumn<QStringList>("acilan");
        // A stored point wins over the address. The expected texts carry "latitude,longitude" for
        // a point and a leading question mark for an address search.
        QTest::newRow("stored point") << Json{{"CLCARD_LOCATION", "40.99#29.02"}, {"ADDR1", "Cadde 1"}}
                                      << QStringList{"40.99,29.02"};
        // The four address fields are joined by single spaces and an absent one counts as empty
        // text, so a missing ADDR2 leaves two spaces in a row. In the next row the empty TOWN and
        // CITY leave two at the end.
        QTest::newRow("address, ADDR2 missing")
            << Json{{"ADDR1", "Cadde 1"}, {"TOWN", "Kadıköy"}, {"CITY", "İstanbul"}}
            << QStringList{"?Cadde 1  Kadıköy İstanbul"};
        QTest::newRow("address without place") << Json{{"ADDR1", "Cadde 1"}, {"ADDR2", "Kat 2"}}
                                               << QStringList{"?Cadde 1 Kat 2  "};
        // A city alone is not enough: without ADDR1 no address search is opened.
        QTest::newRow("no point, empty ADDR1") << Json{{"ADDR1", ""}, {"CITY", "İzmir"}} << QStringList{};
        QTest::newRow("nothing at all") << Json::object() << QStringList{};
    }
    void konumaGit()
    {
        QFETCH(Json, cari);
        QFETCH(QStringList, acilan);
        // The return value is the reason for not opening the map, empty when it was opened.
        const QString neden = MusteriDetayBack::konumaGit(MusteriDetayBack::cariKoordinatGetir(cari), cari);
        QCOMPARE(a.harita->acilan, acilan);
        // Where nothing can open, the user is told why.
        QCOMPARE(neden.isEmpty(), !acilan.isEmpty());
    }
};

QEV_TEST_CLASS(RotaVeKonumTest)
#include "rotavekonumtest.moc"
