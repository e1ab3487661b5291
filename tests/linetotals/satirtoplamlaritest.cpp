// The totals of a document's lines as the document screens, the prints and the campaigns
// read them: lines stored in a real database, read back by a condition (or given as
// maps), priced one by one and added up; and the cylinder slip split into its incoming
// and outgoing lines.
#include "business/bllsiparisdetay.h"
#include "classes/baserepository.h"
#include "classes/qevsqlite.h"
#include "models/line_details.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QCoroTask>
#include <QtTest>
#include <memory>

namespace {

// Waits for the totals; the result has no empty state of its own to wait into.
QCoro::Task<std::optional<DbResult<LINE_DETAILS>>> sonucunu(QCoro::Task<DbResult<LINE_DETAILS>> istek)
{
    // The task is moved in because a QCoro task cannot be copied; this coroutine then owns it
    // until it finishes.
    DbResult<LINE_DETAILS> r = co_await std::move(istek);
    co_return r;
}

// Turns the asynchronous call into a plain one by running the event loop until it ends. The
// dereference relies on sonucunu, which always returns a filled optional, for a failed result too.
DbResult<LINE_DETAILS> bekle(QCoro::Task<DbResult<LINE_DETAILS>> istek)
{
    return *QCoro::waitFor(sonucunu(std::move(istek)));
}

DbResult<LINE_DETAILS> listele(const std::string &kosul, qint64 trCode, DetayListeleArgs args = {})
{
    // The object has to outlive the coroutine that runs on it. Waiting inside this function keeps
    // it alive until the result is there.
    BllSiparisDetay detay;
    return bekle(detay.detayListele(kosul, trCode, std::move(args)));
}

DbResult<LINE_DETAILS> girisCikis(const std::string &kosul, qint64 trCode, DbParams params = {})
{
    // As in listele, the wait ends before detay goes out of scope.
    BllSiparisDetay detay;
    return bekle(detay.detayListeleGirisCikis(kosul, trCode, std::move(params)));
}

// Stores the maps as they are: a column a map leaves out stays empty in the table.
bool satirlariYaz(const Json &satirlar)
{
    BaseRepository tablo("M_ORDER_LINE");
    // The rows are inserted one by one in the order of the array, and the tests count on that:
    // ORDER BY PK_ID then gives the lines back in the order they are written in the case.
    for (const Json &s : satirlar) {
        BaseRepository::UpsertArgs yeni;
        yeni.insert = true;
        auto id = tablo.insertOrUpdate(s, yeni);
        // Two things can go wrong: the insert fails, or it succeeds without giving an id. Both
        // stop the writing, and the caller's QVERIFY then fails the test before any totals are
        // compared.
        if (!id.ok() || !id->has_value()) {
            qWarning() << id.error();
            return false;
        }
    }
    return true;
}

// 17 significant digits are enough to tell any two doubles apart, so a difference in the last bit
// is visible in the failure message.
QString sayiYaz(double v) { return QString::number(v, 'g', 17); }

// Every real total of the result against `beklenen` (a total it leaves out must be 0.0),
// exactly, and the VAT group lists by their written form (so 6 and 6.0 differ).
QString toplamFarklari(const LINE_DETAILS &d, const Json &beklenen)
{
    QStringList farklar;
    const Json sonuc = d.toJson();
    // The loop runs over the result's own fields, so a total that a case forgot to name is still
    // checked, against 0.0. SATIRLAR among the expected names is passed over here and left to
    // satirFarklari.
    for (const auto &[alan, deger] : sonuc.items()) {
        if (deger.is_number()) {
            const double istenen = beklenen.contains(alan) ? beklenen.at(alan).get<double>() : 0.0;
            // An integer counts as a difference even when its value is right, since a total must
            // be written as a real number. The comparison has no tolerance on purpose: the cases
            // pin down the exact result of the arithmetic.
            if (!deger.is_number_float() || deger.get<double>() != istenen)
                farklar << QStringLiteral("%1: %2, beklenen %3")
                               .arg(QString::fromStdString(alan), QString::fromStdString(deger.dump()),
                                    sayiYaz(istenen));
        } else if (alan.rfind("TOPLAM_KDV_GROUP", 0) == 0) {
            const Json istenen = beklenen.contains(alan) ? beklenen.at(alan) : Json::array();
            // Comparing the written form also fixes the order of the groups. A list the case does
            // not name has to be empty.
            if (deger.dump() != istenen.dump())
                farklar << QStringLiteral("%1: %2, beklenen %3")
                               .arg(QString::fromStdString(alan), QString::fromStdString(deger.dump()),
                                    QString::fromStdString(istenen.dump()));
        }
    }
    return farklar.join(QLatin1Char('\n'));
}

// The named columns of each line against the partial maps, in order.
QString satirFarklari(const std::vector<M_ORDER_LINE> &satirlar, const Json &beklenen)
{
    // The sizes have to agree before the loop, which uses the same index on both sides.
    if (satirlar.size() != beklenen.size())
        return QStringLiteral("%1 satır, beklenen %2").arg(satirlar.size()).arg(beklenen.size());
    QStringList farklar;
    for (size_t i = 0; i < satirlar.size(); ++i) {
        const Json satir = satirlar[i].toJson();
        // Only the columns the case names are compared, by written form. A misspelt name does not
        // pass unnoticed, because at() throws on a column the line does not have.
        for (const auto &[alan, istenen] : beklenen[i].items())
            if (satir.at(alan).dump() != istenen.dump())
                farklar << QStringLiteral("satır %1 %2: %3, beklenen %4")
                               .arg(i)
                               .arg(QString::fromStdString(alan), QString::fromStdString(satir.at(alan).dump()),
                                    QString::fromStdString(istenen.dump()));
    }
    return farklar.join(QLatin1Char('\n'));
}

} // namespace

// Each case, data rows included, gets a fresh environment and a newly created database, so the
// PK_ID order and the conditions on ORDFICHEREF see nothing but the lines that case wrote.
class SatirToplamlariTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private slots:
    void init()
    {
        // The environment comes first, so that the database is created inside it; cleanup takes
        // them down in the opposite order.
        env = std::make_unique<QevTestEnvironment>();
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
    }
    void cleanup()
    {
        QevSqlite::closeDatabase();
        env.reset();
    }

    void toplamlar_data()
    {
        QTest::addColumn<QString>("satirlar");
        QTest::addColumn<qint64>("trCode");
        QTest::addColumn<QString>("beklenen");

        // The lines of one working list, read oldest first. `SATIRLAR` names columns of
        // each priced line; every total not named must be 0.0.
        QTest::newRow("satır yok") << "[]" << qint64(8) << "{}";

        // The object is left open on purpose; the "[%1}]" of the two cases that use it closes it.
        // They differ in the document code alone.
        const char *indirimli = R"({"STOCKREF": 1, "PRICE": 100, "AMOUNT": 2, "VAT": 20, "DISCOUNT1": 10,
                                    "DISCOUNT2": 5, "VATINC": 0)";
        // 200 less 10% is 180, less 5% is 171: the rates cascade, and the discount is 29. VAT of
        // 20% on 171 is 34.2, which makes 205.2. The discount without campaigns adds the rates
        // instead: 15% of 205.2 is 30.78.
        QTest::newRow("toptan satış, iki indirim")
            << QString("[%1}]").arg(indirimli) << qint64(8)
            << R"({"TOPLAM": 200.0, "ARA_TOPLAM": 171.0, "GENEL_TOPLAM": 205.2, "TOPLAM_KDV": 34.2,
                   "TOPLAM_ISKONTO": 29.0, "KAMPANYASIZ_TOPLAM_ISKONTO": 30.78, "DOVIZ_GENEL_TOPLAM": 205.2,
                   "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 20.0, "TOPLAM_KDV": 34.2}],
                   "SATIRLAR": [{"STOCKREF": 1, "SATIR_TOPLAM": 200.0, "SATIR_ARA_TOPLAM": 171.0,
                                 "SATIR_KDV_TOPLAM": 34.2, "SATIR_GENELTOPLAM": 205.2, "SATIR_ISKONTO_TOPLAM": 29.0,
                                 "GENEL_TOPLAM": 205.2, "ARA_TOPLAM": 171.0, "ISKONTO_SATIRI": 1.0}]})";
        // Code 7 changes just the discount shown: 29 with 20% VAT on top is 34.8. The other totals
        // are those of the case above.
        QTest::newRow("perakende satış: indirim KDV'li")
            << QString("[%1}]").arg(indirimli) << qint64(7)
            << R"({"TOPLAM": 200.0, "ARA_TOPLAM": 171.0, "GENEL_TOPLAM": 205.2, "TOPLAM_KDV": 34.2,
                   "TOPLAM_ISKONTO": 34.8, "KAMPANYASIZ_TOPLAM_ISKONTO": 30.78, "DOVIZ_GENEL_TOPLAM": 205.2,
                   "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 20.0, "TOPLAM_KDV": 34.2}],
                   "SATIRLAR": [{"SATIR_ISKONTO_TOPLAM": 34.8, "SATIR_GENELTOPLAM": 205.2, "ISKONTO_SATIRI": 1.0}]})";
        // The price of 120 contains the VAT: 120 / 1.2 is 100, so the line comes to the same
        // totals as the one priced at 100 without VAT.
        QTest::newRow("KDV dahil fiyat")
            << R"([{"PRICE": 120, "AMOUNT": 2, "VAT": 20, "DISCOUNT1": 10, "DISCOUNT2": 5, "VATINC": 1}])"
            << qint64(8)
            << R"({"TOPLAM": 200.0, "ARA_TOPLAM": 171.0, "GENEL_TOPLAM": 205.2, "TOPLAM_KDV": 34.2,
                   "TOPLAM_ISKONTO": 29.0, "KAMPANYASIZ_TOPLAM_ISKONTO": 30.78, "DOVIZ_GENEL_TOPLAM": 205.2,
                   "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 20.0, "TOPLAM_KDV": 34.2}],
                   "SATIRLAR": [{"SATIR_TOPLAM": 200.0}]})";

        // The extra tax bears VAT when EFFECTKDV is 0, and also when the line has none.
        const char *ekVergiToplami = R"({"TOPLAM": 30.0, "ARA_TOPLAM": 30.0, "GENEL_TOPLAM": 45.0, "TOPLAM_KDV": 7.5,
                   "TOPLAM_EK_VERGI": 7.5, "DOVIZ_GENEL_TOPLAM": 45.0,
                   "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 20.0, "TOPLAM_KDV": 7.5}],
                   "SATIRLAR": [{"SATIR_GENELTOPLAM": 45.0, "SATIR_KDV_TOPLAM": 7.5, "ISKONTO_SATIRI": 0.0}]})";
        // The extra tax is 3 x 2 = 6 plus 5% of 30 = 1.5, together 7.5. It enters the VAT base:
        // 20% of 37.5 is 7.5, and 30 + 7.5 + 7.5 makes 45.
        QTest::newRow("ek vergi, KDV'li")
            << R"([{"PRICE": 10, "AMOUNT": 3, "VAT": 20, "ADDTAXCONVFACT": 2, "ADDTAXRATE": 0.05, "EFFECTKDV": 0}])"
            << qint64(8) << ekVergiToplami;
        QTest::newRow("ek vergi, EFFECTKDV yok")
            << R"([{"PRICE": 10, "AMOUNT": 3, "VAT": 20, "ADDTAXCONVFACT": 2, "ADDTAXRATE": 0.05}])" << qint64(8)
            << ekVergiToplami;
        // With EFFECTKDV 1 the VAT is taken on the 30 alone, which is 6; the extra tax of 7.5 is
        // added beside it, so the total is 43.5.
        QTest::newRow("ek vergi, KDV'siz")
            << R"([{"PRICE": 10, "AMOUNT": 3, "VAT": 20, "ADDTAXCONVFACT": 2, "ADDTAXRATE": 0.05, "EFFECTKDV": 1}])"
            << qint64(8)
            << R"({"TOPLAM": 30.0, "ARA_TOPLAM": 30.0, "GENEL_TOPLAM": 43.5, "TOPLAM_KDV": 6.0,
                   "TOPLAM_EK_VERGI": 7.5, "DOVIZ_GENEL_TOPLAM": 43.5,
                   "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 20.0, "TOPLAM_KDV": 6.0}]})";

        // Groups in the order their rate first appears; a rate of 0 is a group as well.
        QTest::newRow("KDV grupları, 20 önce")
            << R"([{"PRICE": 10, "AMOUNT": 1, "VAT": 20}, {"PRICE": 10, "AMOUNT": 1, "VAT": 10},
                  {"PRICE": 20, "AMOUNT": 1, "VAT": 20}, {"PRICE": 5, "AMOUNT": 1, "VAT": 0}])"
            << qint64(8)
            << R"({"TOPLAM": 45.0, "ARA_TOPLAM": 45.0, "GENEL_TOPLAM": 52.0, "TOPLAM_KDV": 7.0,
                   "DOVIZ_GENEL_TOPLAM": 52.0,
                   "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 20.0, "TOPLAM_KDV": 6.0}, {"KDV_ORANI": 10.0, "TOPLAM_KDV": 1.0},
                                        {"KDV_ORANI": 0.0, "TOPLAM_KDV": 0.0}]})";
        // The first two rates have changed places, so the 10 group comes first. An order by size
        // of rate would pass one of these two cases but not both.
        QTest::newRow("KDV grupları, 10 önce")
            << R"([{"PRICE": 10, "AMOUNT": 1, "VAT": 10}, {"PRICE": 10, "AMOUNT": 1, "VAT": 20},
                  {"PRICE": 20, "AMOUNT": 1, "VAT": 20}])"
            << qint64(8)
            << R"({"TOPLAM": 40.0, "ARA_TOPLAM": 40.0, "GENEL_TOPLAM": 47.0, "TOPLAM_KDV": 7.0,
                   "DOVIZ_GENEL_TOPLAM": 47.0,
                   "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 10.0, "TOPLAM_KDV": 1.0}, {"KDV_ORANI": 20.0, "TOPLAM_KDV": 6.0}]})";

        // The line of type 5 counts in TOPLAM (10 + 10) and in the VAT (2 + 2), but the document's
        // ARA_TOPLAM stays at 10. The line itself still shows its own 10.0.
        QTest::newRow("satır tipi 5 ara toplamda yok")
            << R"([{"STOCKREF": 1, "PRICE": 10, "AMOUNT": 1, "VAT": 20},
                  {"STOCKREF": 2, "PRICE": 5, "AMOUNT": 2, "VAT": 20, "LINETYPE": 5}])"
            << qint64(8)
            << R"({"TOPLAM": 20.0, "ARA_TOPLAM": 10.0, "GENEL_TOPLAM": 24.0, "TOPLAM_KDV": 4.0,
                   "DOVIZ_GENEL_TOPLAM": 24.0, "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 20.0, "TOPLAM_KDV": 4.0}],
                   "SATIRLAR": [{"STOCKREF": 1, "ARA_TOPLAM": 10.0}, {"STOCKREF": 2, "ARA_TOPLAM": 10.0}]})";

        // The discount the user gave: none on a campaign's line; on a line a campaign
        // discounted, the rates less the campaign's one; of the total with VAT, not cascaded.
        QTest::newRow("kampanya satırı")
            << R"([{"PRICE": 100, "AMOUNT": 2, "VAT": 20, "DISCOUNT1": 10, "DISCOUNT2": 5, "SITEID": 1}])"
            << qint64(8)
            << R"({"TOPLAM": 200.0, "ARA_TOPLAM": 171.0, "GENEL_TOPLAM": 205.2, "TOPLAM_KDV": 34.2,
                   "TOPLAM_ISKONTO": 29.0, "DOVIZ_GENEL_TOPLAM": 205.2,
                   "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 20.0, "TOPLAM_KDV": 34.2}]})";
        // 100 falls to 90, 85.5 and then 83.79, a discount of 16.21. The long decimals are what
        // the double arithmetic gives, and the comparison is exact. The %1 is filled in by the two
        // cases below.
        const char *ucIndirim = R"({"TOPLAM": 100.0, "ARA_TOPLAM": 83.78999999999999, "GENEL_TOPLAM": 83.78999999999999,
                   "TOPLAM_ISKONTO": 16.21, "DOVIZ_GENEL_TOPLAM": 83.78999999999999, "KAMPANYASIZ_TOPLAM_ISKONTO": %1,
                   "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 0.0, "TOPLAM_KDV": 0.0}]})";
        // CAMPAIGNREFS1 is set, so DISCOUNT1 belongs to the campaign and is left out: 5 + 2 = 7%
        // of 83.79 is about 5.8653.
        QTest::newRow("kampanya indirimi 1. oranda")
            << R"([{"PRICE": 100, "AMOUNT": 1, "VAT": 0, "DISCOUNT1": 10, "DISCOUNT2": 5, "DISCOUNT3": 2,
                    "CAMPAIGNREFS1": 7, "CMPGLINEREF": 3}])"
            << qint64(8) << QString(ucIndirim).arg("5.8652999999999995");
        // CAMPAIGNREFS1 is 0 and CMPGLINEREF is set, so DISCOUNT2 is the campaign's: 10 + 2 = 12%
        // of 83.79 is about 10.0548.
        QTest::newRow("kampanya satırı indirimi 2. oranda")
            << R"([{"PRICE": 100, "AMOUNT": 1, "VAT": 0, "DISCOUNT1": 10, "DISCOUNT2": 5, "DISCOUNT3": 2,
                    "CAMPAIGNREFS1": 0, "CMPGLINEREF": 3}])"
            << qint64(8) << QString(ucIndirim).arg("10.054799999999998");

        // 0.1 + 0.2 must come out as the raw double sum. Rounding anywhere on the way would give
        // 0.3 and fail the exact comparison.
        QTest::newRow("yuvarlanmaz")
            << R"([{"PRICE": 0.1, "AMOUNT": 1, "VAT": 0}, {"PRICE": 0.2, "AMOUNT": 1, "VAT": 0}])" << qint64(8)
            << R"({"TOPLAM": 0.30000000000000004, "ARA_TOPLAM": 0.30000000000000004,
                   "GENEL_TOPLAM": 0.30000000000000004, "DOVIZ_GENEL_TOPLAM": 0.30000000000000004,
                   "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 0.0, "TOPLAM_KDV": 0.0}]})";
        // The second line has neither price nor quantity and still counts as a line, with a total
        // of 0.0. A missing VAT goes into the group of rate 0, which both lines share.
        QTest::newRow("boş sayılar sıfır")
            << R"([{"PRICE": 5, "AMOUNT": 2}, {"STOCKREF": 9}])" << qint64(7)
            << R"({"TOPLAM": 10.0, "ARA_TOPLAM": 10.0, "GENEL_TOPLAM": 10.0, "DOVIZ_GENEL_TOPLAM": 10.0,
                   "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 0.0, "TOPLAM_KDV": 0.0}],
                   "SATIRLAR": [{"SATIR_TOPLAM": 10.0, "ISKONTO_SATIRI": 0.0}, {"SATIR_TOPLAM": 0.0}]})";
    }

    void toplamlar()
    {
        QFETCH(QString, satirlar);
        QFETCH(qint64, trCode);
        QFETCH(QString, beklenen);
        Json liste = Json::parse(satirlar.toStdString());
        // Customer and list are added here so that the cases can leave them out. They go into the
        // same maps that are later passed in directly, so both readings start from identical
        // lines.
        for (Json &s : liste) {
            s["CLIENTREF"] = 5;
            s["ORDFICHEREF"] = -1;
        }
        // another customer's line on the same list is not read
        Json baska = Json::array({{{"CLIENTREF", 6}, {"ORDFICHEREF", -1}, {"PRICE", 1000}, {"AMOUNT", 1}}});
        QVERIFY(satirlariYaz(liste) && satirlariYaz(baska));

        const Json b = Json::parse(beklenen.toStdString());
        // The condition carries its own ORDER BY. Insertion order matters here, since the VAT
        // groups follow the first appearance of each rate and SATIRLAR is compared by position.
        auto d = listele("CLIENTREF = 5 and ORDFICHEREF = -1 ORDER BY PK_ID", trCode);
        QVERIFY2(d.ok(), qPrintable(d.error()));

        // The same lines given as maps total the same, and no table row is read.
        DetayListeleArgs verilen;
        verilen.fisDetaylari = std::vector<Json>(liste.begin(), liste.end());
        // The condition points at customer 6, whose stored line is worth 1000. If the table were
        // read in spite of the given maps, the totals would show it at once.
        auto m = listele("CLIENTREF = 6", trCode, verilen);
        QVERIFY2(m.ok(), qPrintable(m.error()));

        // Both results go through the same checks; pointers spare copying them.
        for (const LINE_DETAILS *sonuc : {&*d, &*m}) {
            const QString farklar = toplamFarklari(*sonuc, b);
            QVERIFY2(farklar.isEmpty(), qPrintable(farklar));
            QCOMPARE(sonuc->DETAYLAR.size(), liste.size());
            if (b.contains("SATIRLAR")) {
                const QString satirFark = satirFarklari(sonuc->DETAYLAR, b.at("SATIRLAR"));
                QVERIFY2(satirFark.isEmpty(), qPrintable(satirFark));
            }
            // The split into incoming and outgoing lines belongs to detayListeleGirisCikis, so a
            // plain listing must leave both lists empty.
            QVERIFY(sonuc->GIREN_DETAYLAR.empty() && sonuc->CIKAN_DETAYLAR.empty());
            QVERIFY(!sonuc->ORDER_FICHE);
        }
    }

    // The lines come in the order the condition reads them; the values of the condition
    // can go in bound; a long list is read whole.
    void okumaSirasiVeBaglananDegerler()
    {
        Json liste = Json::array();
        for (int i = 1; i <= 150; ++i)
            liste.push_back({{"STOCKREF", i}, {"ORDFICHEREF", -1}, {"SPECODE", "Ali'nin"}, {"PRICE", 1.0},
                             {"AMOUNT", 1.0}});
        liste.push_back({{"STOCKREF", 999}, {"ORDFICHEREF", -1}, {"SPECODE", "diğer"}, {"PRICE", 1.0},
                         {"AMOUNT", 1.0}});
        QVERIFY(satirlariYaz(liste));

        DetayListeleArgs args;
        args.params = {Json("Ali'nin")};
        auto d = listele("SPECODE = ? ORDER BY PK_ID DESC", 8, args);
        QVERIFY2(d.ok(), qPrintable(d.error()));
        QCOMPARE(d->DETAYLAR.size(), size_t(150));
        // Descending order puts the last inserted line, 150, at the front and the first at the
        // back.
        QCOMPARE(*d->DETAYLAR.front().getInt("STOCKREF"), qint64(150));
        QCOMPARE(*d->DETAYLAR.back().getInt("STOCKREF"), qint64(1));
        QCOMPARE(d->tutar("GENEL_TOPLAM"), 150.0);
    }

    // Lines read into the room of records no longer needed come out as lines read into new
    // records: nothing of the old values stays, however many old records there are.
    void eskiKayitlarinYerineOkuma_data()
    {
        QTest::addColumn<int>("eski");
        QTest::newRow("none") << 0;
        QTest::newRow("fewer than the lines") << 2;
        QTest::newRow("more than the lines") << 5;
    }
    void eskiKayitlarinYerineOkuma()
    {
        QFETCH(int, eski);
        // The three lines leave different columns empty: the third has no price or VAT, the first
        // and third no SPECODE. A value left over from an old record would show up in one of those
        // gaps.
        QVERIFY(satirlariYaz(Json::parse(R"([
            {"STOCKREF": 1, "ORDFICHEREF": 7, "PRICE": 2.5, "AMOUNT": 2.0, "VAT": 20.0},
            {"STOCKREF": 2, "ORDFICHEREF": 7, "PRICE": 4.0, "AMOUNT": 1.0, "DISCOUNT1": 10.0, "SPECODE": "k"},
            {"STOCKREF": 3, "ORDFICHEREF": 7, "AMOUNT": 3.0, "DATE_": "2024-03-05 14:07:09"}])")));
        DetayListeleArgs args;
        args.params = {Json(7)};
        // The reference result is read while bosSatirlar is still empty. listele takes its
        // arguments by value, so args keeps its condition value for the second read.
        const auto yeni = listele("ORDFICHEREF = ?", 8, args);
        QVERIFY2(yeni.ok(), qPrintable(yeni.error()));
        // The old records carry values the stored lines do not have, some of them in columns the
        // lines leave empty, such as SPEC_FIELD3.
        for (int i = 0; i < eski; ++i) {
            M_ORDER_LINE r; // with its defaults (a GUID, the dates) and more
            r.set("STOCKREF", 100 + i);
            r.set("PRICE", 9.0);
            r.set("VAT", 8.0);
            r.set("SPECODE", "eski");
            r.set("SPEC_FIELD3", "eski");
            args.bosSatirlar.push_back(r);
        }
        const auto tekrar = listele("ORDFICHEREF = ?", 8, args);
        QVERIFY2(tekrar.ok(), qPrintable(tekrar.error()));
        QCOMPARE(tekrar->DETAYLAR.size(), size_t(3));
        // The lines are compared one by one first, so that a failure prints the line concerned;
        // the written form of the whole result then covers the totals as well.
        for (size_t i = 0; i < 3; ++i)
            QVERIFY2(tekrar->DETAYLAR[i] == yeni->DETAYLAR[i], qPrintable(QString::fromStdString(tekrar->DETAYLAR[i].toJson().dump())));
        QCOMPARE(tekrar->toJson().dump(), yeni->toJson().dump());
    }

    // A cylinder slip: one cylinder taken back, one delivered, one moved between
    // warehouses; the slip's amounts are what was delivered less what was taken back.
    void girisCikisAyrimi()
    {
        // TRCODE sets the direction of each line: 1 comes in, 8 goes out, and 25 belongs to
        // neither side.
        const Json fis = Json::parse(R"([
            {"STOCKREF": 1, "TRCODE": 1,  "PRICE": 50,  "AMOUNT": 1, "VAT": 0},
            {"STOCKREF": 2, "TRCODE": 8,  "PRICE": 100, "AMOUNT": 1, "VAT": 0, "DISCOUNT1": 20},
            {"STOCKREF": 3, "TRCODE": 25, "PRICE": 30,  "AMOUNT": 1, "VAT": 10}
        ])");
        Json satirlar = fis;
        for (Json &s : satirlar) {
            s["CLIENTREF"] = 5;
            s["ORDFICHEREF"] = -75;
        }
        QVERIFY(satirlariYaz(satirlar));

        auto r = girisCikis("CLIENTREF = 5 and ORDFICHEREF = -75 ORDER BY PK_ID DESC", 8);
        QVERIFY2(r.ok(), qPrintable(r.error()));
        // Delivered less taken back: 100 - 50 = 50 before discount and 80 - 50 = 30 after it. The
        // transfer's 33 stays out of these amounts, yet its VAT of 3.0 is in TOPLAM_KDV_GROUP,
        // which is built from all the lines. Its rate comes first because the lines are read
        // newest first.
        const QString farklar = toplamFarklari(*r, Json::parse(R"({
            "TOPLAM": 50.0, "ARA_TOPLAM": 30.0, "GENEL_TOPLAM": 30.0, "TOPLAM_KDV": 0.0, "TOPLAM_ISKONTO": 20.0,
            "DOVIZ_GENEL_TOPLAM": 30.0, "KAMPANYASIZ_TOPLAM_ISKONTO": 16.0,
            "TOPLAM_KDV_GROUP": [{"KDV_ORANI": 10.0, "TOPLAM_KDV": 3.0}, {"KDV_ORANI": 0.0, "TOPLAM_KDV": 0.0}],
            "TOPLAM_ALIS": 50.0, "ARA_TOPLAM_ALIS": 50.0, "GENEL_TOPLAM_ALIS": 50.0, "DOVIZ_GENEL_TOPLAM_ALIS": 50.0,
            "TOPLAM_KDV_GROUP_ALIS": [{"KDV_ORANI": 0.0, "TOPLAM_KDV": 0.0}],
            "TOPLAM_SATIS": 100.0, "ARA_TOPLAM_SATIS": 80.0, "GENEL_TOPLAM_SATIS": 80.0,
            "DOVIZ_GENEL_TOPLAM_SATIS": 80.0, "TOPLAM_KDV_GROUP_SATIS": [{"KDV_ORANI": 0.0, "TOPLAM_KDV": 0.0}]
        })"));
        QVERIFY2(farklar.isEmpty(), qPrintable(farklar));

        // newest first; the transfer line is only among all the lines
        QString fark = satirFarklari(r->DETAYLAR, Json::parse(R"([{"STOCKREF": 3, "SATIR_GENELTOPLAM": 33.0},
                                                                  {"STOCKREF": 2, "SATIR_GENELTOPLAM": 80.0},
                                                                  {"STOCKREF": 1, "SATIR_GENELTOPLAM": 50.0}])"));
        QVERIFY2(fark.isEmpty(), qPrintable(fark));
        // The two sides keep the priced lines, not just references to them: 50 came in, and 100
        // less 20% = 80 went out.
        fark = satirFarklari(r->GIREN_DETAYLAR, Json::parse(R"([{"STOCKREF": 1, "SATIR_GENELTOPLAM": 50.0}])"));
        QVERIFY2(fark.isEmpty(), qPrintable(fark));
        fark = satirFarklari(r->CIKAN_DETAYLAR,
                             Json::parse(R"([{"STOCKREF": 2, "SATIR_GENELTOPLAM": 80.0, "ISKONTO_SATIRI": 1.0}])"));
        QVERIFY2(fark.isEmpty(), qPrintable(fark));
    }

    // A retail line (7) is delivered too; the condition's values may be bound.
    void perakendeCikisVeBosFis()
    {
        QVERIFY(satirlariYaz(Json::parse(R"([
            {"CLIENTREF": 5, "ORDFICHEREF": -70, "TRCODE": 7, "PRICE": 10, "AMOUNT": 1, "VAT": 20},
            {"CLIENTREF": 5, "ORDFICHEREF": -70, "TRCODE": 8, "PRICE": 5,  "AMOUNT": 1, "VAT": 20}
        ])")));
        // The values are bound in the order of the question marks, customer first and then slip.
        auto r = girisCikis("CLIENTREF = ? and ORDFICHEREF = ? ORDER BY PK_ID", 7, {Json(5), Json(-70)});
        QVERIFY2(r.ok(), qPrintable(r.error()));
        QCOMPARE(r->CIKAN_DETAYLAR.size(), size_t(2));
        QVERIFY(r->GIREN_DETAYLAR.empty());
        // 10 and 5 with 20% VAT are 12 and 6, together 18. With nothing taken back, the slip's
        // total equals the delivered side.
        QCOMPARE(r->tutar("GENEL_TOPLAM_SATIS"), 18.0);
        QCOMPARE(r->tutar("GENEL_TOPLAM"), 18.0);
        QCOMPARE(r->tutar("GENEL_TOPLAM_ALIS"), 0.0);

        // No line matches this slip number. That is a success with zero totals and empty group
        // lists, not a failure.
        auto bos = girisCikis("CLIENTREF = 5 and ORDFICHEREF = -75", 8);
        QVERIFY2(bos.ok(), qPrintable(bos.error()));
        QVERIFY2(toplamFarklari(*bos, Json::object()).isEmpty(), qPrintable(toplamFarklari(*bos, Json::object())));
        QVERIFY(bos->DETAYLAR.empty());
    }

    // A condition the database refuses, a stored row or a given map that is no line, and
    // a closed database reach the caller as failures, never as empty totals.
    void hatalar()
    {
        auto d = listele("NO_SUCH_COLUMN = 1", 8);
        QVERIFY(!d.ok());
        QVERIFY(!d.error().isEmpty());
        // The split reading passes on the failure of the read beneath it instead of returning an
        // empty slip.
        QVERIFY(!girisCikis("NO_SUCH_COLUMN = 1", 8).ok());

        // SQLite keeps text it cannot turn into a number even in a numeric column, so this
        // statement leaves a word where the line expects a price.
        QVERIFY(QevSqlite::exec("insert into M_ORDER_LINE (ORDFICHEREF, PRICE, AMOUNT) values (-1, 'on', 1)").ok());
        d = listele("ORDFICHEREF = -1", 8);
        QVERIFY(!d.ok());
        // The message has to name the column, so that the bad value can be found in the row.
        QVERIFY2(d.error().contains(QLatin1String("PRICE")), qPrintable(d.error()));
        QVERIFY(!girisCikis("ORDFICHEREF = -1", 8).ok());

        DetayListeleArgs verilen;
        // The first map is a good line. One entry that is not an object is enough to fail the
        // whole list; it is not skipped.
        verilen.fisDetaylari = std::vector<Json>{Json{{"PRICE", 10}, {"AMOUNT", 1}}, Json("satır")};
        QVERIFY(!listele("", 8, verilen).ok());
        // VATINC is a whole-number column, so 1.5 is refused rather than cut to 1.
        verilen.fisDetaylari = std::vector<Json>{Json{{"PRICE", 10}, {"VATINC", 1.5}}};
        QVERIFY(!listele("", 8, verilen).ok());

        // This comes last because nothing can be read afterwards. cleanup closes the database once
        // more, so closing has to tolerate being called twice.
        QevSqlite::closeDatabase();
        QVERIFY(!listele("ORDFICHEREF = -2", 8).ok());
    }
};

// The class is defined in this source file, so its moc output has to be included at the end, after
// the class is complete.
QEV_TEST_CLASS(SatirToplamlariTest)
#include "satirtoplamlaritest.moc"
