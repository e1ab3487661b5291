// The goods-delivery slip records: what a new slip and a new detail write, and the sums
// that tie the slip's totals to its details.
#include "classes/qevrecordcatalog.h"
#include "models/malteslimfisi.h"
#include "models/malteslimfisidetay.h"
#include "models/malteslimfisiekbilgiler.h"
#include "qevtestregistry.h"
#include "recordtablecheck.h"

#include <QtTest>

namespace {
// Sets the figures a user would enter and leaves out the derived ones (TETupMiktar, TATupMiktar,
// Miktar, GazMiktar), which toplamlariHesapla() fills in.
MalTeslimFisiDetay detay(const char *cins, double teGaz, double taGaz, double ted, double teb, double tad, double tab,
                         Json te, Json ta)
{
    MalTeslimFisiDetay d;
    d.set("Cins", cins);
    d.set("TEGazMiktar", teGaz);
    d.set("TAGazMiktar", taGaz);
    d.set("TEDTupMiktar", ted);
    d.set("TEBTupMiktar", teb);
    d.set("TADTupMiktar", tad);
    d.set("TABTupMiktar", tab);
    d.set("TESeriNoArray", std::move(te));
    d.set("TASeriNoArray", std::move(ta));
    return d;
}
} // namespace

class MalTeslimFisiTest : public QObject
{
    Q_OBJECT
private slots:
    void newSlipWrites()
    {
        const Json fis = MalTeslimFisi().toJson();
        // Names and order are both compared, so moving a field in the record changes what is
        // written and fails here.
        QCOMPARE(keysOf(fis), (QStringList{"Tarih", "FisNo", "CariKart", "TEGazMiktar", "TAGazMiktar", "TASeriNoArray",
                                           "TATupMiktar", "TADTupMiktar", "TABTupMiktar", "TESeriNoArray", "TETupMiktar",
                                           "TEDTupMiktar", "TEBTupMiktar", "CikisAmbari", "GirisAmbari", "Detaylar"}));
        QVERIFY(fis.at("Tarih").is_null());
        int reals = 0;
        for (const auto &kv : fis.items())
            if (kv.value().is_number()) {
                // An amount has to be written as 0.0; an integer 0 is another kind of value in the
                // JSON and is refused here.
                QVERIFY(kv.value().is_number_float());
                QCOMPARE(kv.value().get<double>(), 0.0);
                ++reals;
            }
        QCOMPARE(reals, 8); // the eight amounts of the slip's 16 keys
        // Empty lists are written as [] and empty texts as "", not as null; of the fields checked
        // here the date alone starts as null.
        for (const char *list : {"TASeriNoArray", "TESeriNoArray", "Detaylar"})
            QCOMPARE(fis.at(list), Json::array());
        for (const char *text : {"FisNo", "CikisAmbari", "GirisAmbari"})
            QCOMPARE(fis.at(text), Json(""));
        QVERIFY(fis.at("CariKart").is_object());

        const MalTeslimFisiEkBilgiler ek;
        QCOMPARE(ek.cariRef, -1);
        // isNull() is stricter than isEmpty(): a text set to "" would fail.
        QVERIFY(ek.fisNo.isNull() && ek.belgeKodu.isNull() && ek.cikisAmbari.isNull() && ek.girisAmbari.isNull());

        // QSKIP leaves the test at once, so the checks that need the card's record stand last and
        // those above run either way.
        if (!RecordCatalog::find("M_CLCARD"))
            QSKIP("the customer card record is not built yet");
        // the empty customer card, written as the card writes itself
        QCOMPARE(fis.at("CariKart").size(), size_t(245));
        QCOMPARE(fis.at("CariKart").at("LOGICALREF"), Json(-1));
        QCOMPARE(fis.at("CariKart").at("DEFINITION_"), Json(""));
    }

    void newDetailWrites()
    {
        const Json d = MalTeslimFisiDetay().toJson();
        QCOMPARE(d.size(), size_t(19));
        QCOMPARE(keysOf(d).mid(0, 7),
                 (QStringList{"TupStokAdi", "TupStokKodu", "GazStokAdi", "TEGazBirimAdi", "TAGazBirimAdi", "BirimAdi", "Cins"}));
        QCOMPARE(keysOf(d).last(), QStringLiteral("TEBTupMiktar"));
        // Sorts the 19 values by kind: 7 texts, 2 lists and 10 reals make 19, so no value is null
        // or of another kind.
        int texts = 0, lists = 0, reals = 0;
        for (const auto &kv : d.items()) {
            if (kv.value() == Json(""))
                ++texts;
            else if (kv.value() == Json::array())
                ++lists;
            else if (kv.value().is_number_float() && kv.value().get<double>() == 0.0)
                ++reals;
        }
        QCOMPARE(texts, 7);
        QCOMPARE(lists, 2);
        QCOMPARE(reals, 10);
    }

    void slipWithoutDetailsTotalsZero()
    {
        MalTeslimFisi fis;
        // The totals are worked out anew from the details and not added to what stands there, so
        // with no details this 5.0 becomes 0.
        fis.set("TEGazMiktar", 5.0); // a stale figure goes
        fis.toplamlariHesapla();
        const Json j = fis.toJson();
        for (const char *k : {"TEGazMiktar", "TAGazMiktar", "TATupMiktar", "TADTupMiktar", "TABTupMiktar", "TETupMiktar",
                              "TEDTupMiktar", "TEBTupMiktar"})
            QCOMPARE(j.at(k).get<double>(), 0.0);
        QCOMPARE(j.at("TESeriNoArray"), Json::array());
    }

    void totalsAgreeWithDetails()
    {
        // Given 2 + 1 = 3, taken 1 + 2 = 3, so Miktar is 6, and the gas is 12.5 + 3.0 = 15.5. The
        // serial number "NaN" is plain text here and must stay in the list.
        MalTeslimFisiDetay oksijen = detay("TUP", 12.5, 3.0, 2, 1, 1, 2, {"T1", "T2", "T3"}, {"R1", "NaN", "R2"});
        MalTeslimFisiDetay azot = detay("TUP", 4.0, 0.0, 1, 0, 0, 1, {"A1"}, {"A9"});
        // Three cylinders without serial numbers: the counts come from the amounts, not from the
        // length of the lists.
        MalTeslimFisiDetay ltup = detay("LTUP", 0.0, 0.0, 3, 0, 2, 0, Json::array(), Json::array());
        MalTeslimFisiDetay perakende = detay("PERAKENDE", 0.0, 0.0, 0, 0, 0, 0, Json::array(), Json::array());
        // Its cylinder counts are 0, yet the sum must leave the 4 that was set here.
        perakende.set("Miktar", 4.0); // the number of lines
        // The details are summed before they are added to the slip, so the slip gets finished
        // lines.
        for (MalTeslimFisiDetay *d : {&oksijen, &azot, &ltup, &perakende})
            d->toplamlariHesapla();

        QCOMPARE(*oksijen.getReal("TETupMiktar"), 3.0);
        QCOMPARE(*oksijen.getReal("TATupMiktar"), 3.0);
        QCOMPARE(*oksijen.getReal("Miktar"), 6.0);
        QCOMPARE(*oksijen.getReal("GazMiktar"), 15.5);
        QCOMPARE(*perakende.getReal("Miktar"), 4.0);

        MalTeslimFisi fis;
        fis.setDateTime("Tarih", *QevDateTime::fromIso("2024-03-05T14:07:09.120345"));
        for (const MalTeslimFisiDetay *d : {&oksijen, &azot, &ltup, &perakende})
            fis.detayEkle(*d);
        fis.toplamlariHesapla();
        const Json j = fis.toJson();
        QCOMPARE(j.at("Tarih"), Json("2024-03-05T14:07:09.120345"));
        // Sums over the four details: gas 12.5 + 4.0 = 16.5, TEDTupMiktar 2 + 1 + 3 = 6,
        // TADTupMiktar 1 + 0 + 2 = 3, TETupMiktar 3 + 1 + 3 = 7. The last detail adds nothing, as
        // its 4 is in Miktar.
        QCOMPARE(j.at("TEGazMiktar").get<double>(), 16.5);
        QCOMPARE(j.at("TAGazMiktar").get<double>(), 3.0);
        QCOMPARE(j.at("TEDTupMiktar").get<double>(), 6.0);
        QCOMPARE(j.at("TEBTupMiktar").get<double>(), 1.0);
        QCOMPARE(j.at("TADTupMiktar").get<double>(), 3.0);
        QCOMPARE(j.at("TABTupMiktar").get<double>(), 3.0);
        QCOMPARE(j.at("TETupMiktar").get<double>(), 7.0);
        QCOMPARE(j.at("TATupMiktar").get<double>(), 6.0);
        // The lists are joined in the order the details were added, and within a detail in its own
        // order.
        QCOMPARE(j.at("TESeriNoArray"), Json({"T1", "T2", "T3", "A1"}));
        QCOMPARE(j.at("TASeriNoArray"), Json({"R1", "NaN", "R2", "A9"}));
        // the details are written through their own writer, in the order added
        QCOMPARE(j.at("Detaylar").size(), size_t(4));
        QCOMPARE(j.at("Detaylar")[0], oksijen.toJson());
        QCOMPARE(j.at("Detaylar")[3].at("Cins"), Json("PERAKENDE"));
    }

    void foundCardTakesThePlaceOfTheEmptyOne()
    {
        const RecordSchema *card = RecordCatalog::find("M_CLCARD");
        if (!card)
            QSKIP("the customer card record is not built yet");
        // A plain record made from the card's schema, not a card class; the slip has to write it
        // just as the record writes itself.
        Record found(*card);
        QVERIFY(found.set("LOGICALREF", 42));
        MalTeslimFisi fis;
        fis.setCariKart(found);
        QCOMPARE(fis.toJson().at("CariKart"), found.writeJson());
    }
};

QEV_TEST_CLASS(MalTeslimFisiTest)
#include "malteslimfisitest.moc"
