// An item becoming a line of a document or working list: price, currency and VAT as the
// document kind wants them, the columns copied from the item, the serial/lot, the variant
// and the cylinder, merging with the same item on the list, the campaign line's place,
// the line-discount limit, and additions that come in quick succession.
#include "linesfixture.h"
#include "qevtestregistry.h"

#include <QtTest>

namespace {

// The columns of `beklenen` as the line holds them: numbers of the same kind (integer or
// real) and value, texts and nulls as they are.
QStringList farklar(const Json &satir, const Json &beklenen)
{
    // Collects a readable text for each mismatch instead of stopping at the first, so one failed
    // check shows all the wrong columns together. An empty list means the row agrees.
    QStringList f;
    // Only the columns named in the expectation are looked at, so extra columns in the row never
    // cause a failure.
    for (const auto &[ad, istenen] : beklenen.items()) {
        // A column the row lacks is read as null. Expecting null therefore passes both for a
        // stored null and for an absent key.
        const Json v = satir.contains(ad) ? satir.at(ad) : Json();
        bool ayni = v == istenen;
        // For two numbers this replaces the plain comparison, which would let 1 equal 1.0. Integer
        // against real counts as a difference, while rounding is forgiven up to 1e-9, taken
        // relative to the row's value once that exceeds 1. An expected 100.0 accepts
        // 100.00000000001 but not the integer 100.
        if (v.is_number() && istenen.is_number())
            ayni = v.is_number_integer() == istenen.is_number_integer()
                   && std::abs(v.get<double>() - istenen.get<double>()) <= 1e-9 * std::max(1.0, std::abs(v.get<double>()));
        if (!ayni)
            f << QStringLiteral("%1: %2, beklenen %3").arg(toQString(ad), toQString(v.dump()), toQString(istenen.dump()));
    }
    return f;
}

// The base is taken by value, so the caller's row stays as it was and several cases can vary the
// same one. Null is the sign for removing a key, which means a null value cannot be set through
// here.
Json kopyasi(Json taban, const Json &degisen)
{
    for (const auto &[k, v] : degisen.items()) {
        if (v.is_null())
            taban.erase(k);
        else
            taban[k] = v;
    }
    return taban;
}

// Starts from the JSON of an empty record and lays the given fields over it, so a test names just
// the fields it cares about and fromJson still meets the rest with their default values.
M_TUP_KIMLIK_KARTI tup(const Json &alanlar)
{
    Json m = M_TUP_KIMLIK_KARTI().toJson();
    for (const auto &[k, v] : alanlar.items())
        m[k] = v;
    return *M_TUP_KIMLIK_KARTI::fromJson(m);
}

// Runs the addition to its end with a new BllSiparisDetay each time. When two calls merge into one
// line, nothing held in that object can have carried the first line over to the second.
IslemSonucu ekle(const Ekleme &e) { return e.calistir(); }

} // namespace

// Each test drives one or more additions through Ekleme and then checks both the returned result
// and the rows read back from M_ORDER_LINE. Rights, settings and canned server replies have to be
// in place before the addition they should affect. Because the class with Q_OBJECT stands in a
// .cpp, the moc output has to be included after it at the end; without that the test does not
// link.
class SatirEklemeTest : public QObject
{
    Q_OBJECT
    LinesMachine m;

private Q_SLOTS:
    // QtTest calls this before every test function and again before every data row, so each row
    // starts on a newly built machine and row counts begin at zero.
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void fiyatVeKdv_data()
    {
        QTest::addColumn<int>("mtype");
        QTest::addColumn<int>("trCode");
        QTest::addColumn<Json>("stok");  // changes to the item row (null removes a key)
        QTest::addColumn<Json>("fiyat"); // the price row, null: the price choice (none stored)
        QTest::addColumn<Json>("diger"); // specode5, specode, tkk, DIGER (the system setting)
        QTest::addColumn<Json>("beklenen");

        // The two local price rows describe the same price at the item's 18 % VAT: 118 with VAT is
        // 100 without it. The cases below convert in both directions between these numbers.
        const Json dahil{{"LOGICALREF", 9}, {"PRICE", 118.0}, {"INCVAT", 1}, {"CURRENCY", 160}};
        const Json haric{{"LOGICALREF", 9}, {"PRICE", 100.0}, {"INCVAT", 0}, {"CURRENCY", 160}};
        // Currency 1 has the rate 30.5 in the fixture's currency list, which is where the
        // converted prices below come from.
        const Json dovizli{{"LOGICALREF", 11}, {"PRICE", 10.0}, {"INCVAT", 0}, {"CURRENCY", 1}};
        const Json yok = Json::object();
        // Keeps the order of the cells equal to the order of the columns added above; QtTest
        // matches them by position.
        auto satir = [](const char *ad, int mtype, int tr, Json stok, Json fiyat, Json diger, Json beklenen) {
            QTest::newRow(ad) << mtype << tr << stok << fiyat << diger << beklenen;
        };
        // 118 / 1.18 = 100, and the line is marked as not including VAT. The list price PRPRICE is
        // converted the same way, so it does not keep the 118 of the price row.
        satir("wholesale takes VAT out", 2, 8, yok, dahil, yok,
              {{"PRPRICE", 100.0}, {"PRICE", 100.0}, {"TPRICE", 100.0}, {"VATINC", 0}, {"VAT", 18.0},
               {"OKUTMA_MIKTARI", 1}, {"TRRATE", 1.0}, {"PRCURR", 160}});
        // 100 * 1.18 = 118, the opposite direction: trade code 7 wants the price with VAT in it.
        satir("retail puts VAT in", 2, 7, yok, haric, yok, {{"PRPRICE", 118.0}, {"PRICE", 118.0}, {"VATINC", 1}});
        satir("retail keeps an inclusive price", 2, 7, yok, dahil, yok, {{"PRPRICE", 118.0}, {"VATINC", 1}});
        // PRPRICE stays in the price's own currency and PRICE is the converted one: 10 * 30.5 =
        // 305.
        satir("order in a foreign currency", 1, 8, yok, dovizli, yok,
              {{"PRICE", 305.0}, {"TPRICE", 305.0}, {"PRPRICE", 10.0}, {"TRRATE", 30.5}, {"PRCURR", 1},
               {"TRCURR", 1}, {"VATINC", 0}});
        // Currency 99 is not in the fixture's list, so the rate falls back to 1 and the price goes
        // over unconverted, while PRCURR still records 99.
        satir("unlisted currency", 1, 8, yok, kopyasi(dovizli, {{"CURRENCY", 99}}), yok,
              {{"PRICE", 10.0}, {"TRRATE", 1.0}, {"PRCURR", 99}});
        // The price has no LOGICALREF, so its INCVAT of 0 is not followed: the line is marked as
        // including VAT and the 50 stays as given.
        satir("order price without a list row counts as inclusive", 1, 8, yok,
              Json{{"PRICE", 50.0}, {"CURRENCY", 160}, {"INCVAT", 0}}, yok, {{"VATINC", 1}, {"PRICE", 50.0}});
        // The null becomes an absent price in the test body, which makes the addition look for one
        // itself. With none stored the line is still written, at price 0 in currency 160.
        satir("no price row: the empty price", 2, 8, yok, nullptr, yok,
              {{"PRICE", 0.0}, {"PRCURR", 160}, {"VATINC", 0}, {"LOGICALREF", 0}});
        // With the line's VAT set to 0 there is nothing to take out, so the inclusive 118 stays
        // 118 where trade code 8 would give 100.
        for (int tr : {11, 12, 13, 25, 50, 51})
            satir(qPrintable(QStringLiteral("trade code %1 has no VAT").arg(tr)), 2, tr, yok, dahil, yok,
                  {{"VAT", 0.0}, {"PRICE", 118.0}});
        // The null removes VAT from the item row. The fallback rate also enters the price: 120 /
        // 1.20 = 100.
        satir("no item VAT counts 20", 2, 8, {{"VAT", nullptr}}, Json{{"LOGICALREF", 9}, {"PRICE", 120.0}, {"INCVAT", 1}, {"CURRENCY", 160}},
              yok, {{"VAT", 20.0}, {"PRICE", 100.0}});
        // The quantity of 1 is multiplied by the item's GIRIS: 1 * 12 = 12. The next cases hold
        // the limits: a numeric text works like the number, while unreadable text, 0 or a false
        // specode5 leave the quantity at 1.
        satir("GIRIS multiplies", 2, 8, {{"GIRIS", 12}}, dahil, yok, {{"AMOUNT", 12.0}});
        satir("GIRIS as text", 2, 8, {{"GIRIS", "12"}}, dahil, yok, {{"AMOUNT", 12.0}});
        satir("GIRIS that is no number", 2, 8, {{"GIRIS", "x"}}, dahil, yok, {{"AMOUNT", 1.0}});
        satir("GIRIS 0", 2, 8, {{"GIRIS", 0}}, dahil, yok, {{"AMOUNT", 1.0}});
        satir("GIRIS without specode5", 2, 8, {{"GIRIS", 12}}, dahil, {{"specode5", false}}, {{"AMOUNT", 1.0}});
        // The setting decides only whether PRICE is filled; PRPRICE keeps the list price either
        // way. VAT is not taken out here, so 118 stays 118.
        satir("slip without prices", -1, 8, yok, dahil, {{"DIGER", 0}}, {{"PRICE", 0.0}, {"PRPRICE", 118.0}});
        satir("slip with sales prices", -1, 8, yok, dahil, {{"DIGER", 2}}, {{"PRICE", 118.0}, {"PRPRICE", 118.0}});
        // The note of the addition is empty, so LINEEXP is filled with the cylinder's
        // TUP_STOK_ADI. The serial number goes into both SPECODE2 and TUP_BARKOD, and the gas
        // itself is still charged.
        satir("gas cylinder names its gas", 2, 8, yok, dahil,
              {{"specode", "GAZ"}, {"tkk", {{"ID", 44}, {"SERI_NO", "T-1"}, {"TUP_STOK_ADI", "Oksijen 10 L"}}}},
              {{"LINEEXP", "Oksijen 10 L"}, {"PRICE", 100.0}, {"SPECODE", "GAZ"}, {"SPECODE2", "T-1"}, {"TKK_ID", 44},
               {"TUP_BARKOD", "T-1"}});
        // Here the item's own SPECODE is TUP, and this sets both prices to 0 although a price row
        // of 118 is passed.
        satir("the cylinder itself is free", 2, 8, {{"SPECODE", "TUP"}}, dahil, {{"tkk", {{"ID", 45}, {"SERI_NO", "T-2"}}}},
              {{"PRICE", 0.0}, {"PRPRICE", 0.0}, {"SPECODE", "TUP"}});
    }
    void fiyatVeKdv()
    {
        QFETCH(int, mtype);
        QFETCH(int, trCode);
        QFETCH(Json, stok);
        QFETCH(Json, fiyat);
        QFETCH(Json, diger);
        QFETCH(Json, beklenen);
        Ekleme e;
        // The case's changes are laid over the default item, so a row lists only what differs from
        // it.
        e.stok = kopyasi(e.stok, stok);
        e.trCode = trCode;
        e.args.mtype = mtype;
        // Null and an empty price are different inputs: only null leaves the argument out and
        // sends the addition into its own price choice.
        e.fiyat = fiyat.is_null() ? std::nullopt : std::optional<Json>(fiyat);
        // Keys missing from `diger` leave the defaults of the arguments untouched, so each case
        // switches on just what it names.
        if (diger.contains("specode5"))
            e.args.specode5 = diger["specode5"].get<bool>();
        if (diger.contains("specode"))
            e.args.specode = diger["specode"].get<std::string>();
        if (diger.contains("tkk"))
            e.args.tkk = tup(diger["tkk"]);
        if (diger.contains("DIGER"))
            Static::ayarlarJsonSistem()["DIGER_MALZEME_FISLERI_BIRIM_FIYAT"] = diger["DIGER"];

        const IslemSonucu r = ekle(e);
        QCOMPARE(r.Sonuc, std::optional<qint64>(1));
        const Rows kayitli = LinesMachine::satirlar();
        // Exactly one row has to exist before front() is used below.
        QCOMPARE(kayitli.size(), size_t(1));
        const QStringList f = farklar(r.SonucJSON, beklenen);
        QVERIFY2(f.isEmpty(), qPrintable(f.join("; ")));
        // What was stored is what came back.
        const Json okunan = M_ORDER_LINE::fromJson(kayitli.front())->toJson();
        // The stored row goes through M_ORDER_LINE first, so that it is compared in the model's
        // column kinds; farklar tells integers from reals.
        QVERIFY2(farklar(okunan, beklenen).isEmpty(), qPrintable(farklar(okunan, beklenen).join("; ")));
        // The returned line has to carry the key the database gave it, since later steps such as
        // re-pricing name a line by its PK_ID.
        QCOMPARE(r.SonucJSON.at("PK_ID"), kayitli.front().at("PK_ID"));
    }

    // Every column the addition writes, once, on one full row.
    void tumSutunlar()
    {
        Ekleme e;
        e.stok = Json{{"LOGICALREF", 10},        {"UNITLINEREF", 5},       {"UNITSETREF", 3},
                      {"ITEMUNIT_CONVFACT1", 2}, {"ITEMUNIT_CONVFACT2", 24.0}, {"NAME", "Çay 500 g"},
                      {"UNITLINE_NAME", "KOLI"}, {"RESIM", "img/10.png"}, {"CODE", "CAY.500"},
                      {"STGRPCODE", "ICECEK"},   {"SPECODE", "S1"},        {"SPECODE2", "S2"},
                      {"SPECODE3", "S3"},        {"SPECODE4", "S4"},       {"SPECODE5", "S5"},
                      {"WEIGHT", 12.5},          {"VAT", 10.0},            {"GIRIS", 2},
                      {"PAYMENTREF", 8},         {"UNIT_BARCODE", "8690001"}};
        // 20 without VAT at 10 % gives a PRPRICE of 22, because trade code 7 wants VAT included.
        // At the rate 35.25 of currency 20 that is a PRICE of 22 * 35.25 = 775.5. PRICE_TRY is not
        // recalculated and arrives as COSTVAL 705.
        e.fiyat = Json{{"LOGICALREF", 9}, {"PRICE", 20.0}, {"INCVAT", 0}, {"CURRENCY", 20}, {"PRICE_TRY", 705.0}};
        e.miktar = 3;
        e.isk1 = 1, e.isk2 = 2, e.isk3 = 3;
        e.aciklama = "kapıda";
        e.trCode = 7;
        e.varyant = Json{{"LOGICALREF", 31}, {"NAME", "Kırmızı"}, {"CODE", "KRM"}};
        e.args.mtype = 2;
        e.args.demandLineRef = 7;
        e.args.dempeggetAmnt = 2.5;
        e.args.depoID = 9;
        e.args.kampanyaBilgisi = Json{{"CONDITEMCODE", "CAY*"}};
        e.args.logicalref = 123;
        e.args.ordTransref = 0;
        e.args.seriLotBilgisi = Json{{"SLREF", 61}, {"SERI_LOT_CODE", "LOT-61"}, {"STTRANSREF", 62}, {"LOGICALREF", 63},
                                     {"AMOUNT", 4.0}};
        e.args.specode = "OZEL";
        // The milliseconds matter: DATE_ must come back with all three digits, as the placing of
        // campaign lines works in steps of 20 ms.
        e.args.tarih = *QevDateTime::fromIso("2026-03-05T14:07:09.120");
        e.args.tkk = tup({{"ID", 44}, {"SERI_NO", "T-1"}, {"SERI_NO_URETICI", "U-1"}, {"EK_BARKOD", "E-1"},
                          {"TUP_SAHIBI", "Acme"}, {"TUP_STOK_ADI", "Oksijen"}, {"SON_DURUM_MUSTERI", "Bay A"}});
        e.args.tkkSonrakiAsamaJson = Json{{"ID", 5}, {"KISA_KOD", "DL"}, {"FA_ICON", "fa-fill"}, {"CSS_CLASS", "dolu"}};
        e.args.tupSayimDurum = 2;
        e.args.tupSayimYapilanIslem = 3;
        e.args.tupSayimYeniDepo = 4;
        e.args.tupSayimYeniCari = 5;

        // Calls the addition directly because Ekleme::baslat passes fixed values for several
        // positions, among them discounts four to six, which have to differ from 0 here.
        M_CLCARD c;
        c.set("LOGICALREF", 7);
        BllSiparisDetay bll;
        const IslemSonucu r = runTask(bll.siparisDetayEkle(e.stok, c, -1, 3, *M_ITEM_PRICE_LIST::fromJson(*e.fiyat), 1,
                                                           2, 3, "kapıda", 1, 7, 5, qint64(12), 2, 2, e.varyant, 0, 4,
                                                           5, 6, e.args));
        QCOMPARE(r.Sonuc, std::optional<qint64>(1));
        // Where two sources compete, the values show which one wins: AMOUNT is 3 * GIRIS 2 = 6,
        // SOURCEINDEX is the passed depoID 9 and not the user's warehouse 2, SPECODE is the passed
        // OZEL and not the item's S1, and SPECODE2 is the cylinder's serial number and not S2. The
        // item's own codes are kept in the STOCK_ columns. BRANCH, DEPARTMENT and SOURCECOSTGRP
        // come from the signed-in user.
        const Json beklenen{
            {"LOGICALREF", 123}, {"STOCKREF", 10}, {"ORDFICHEREF", -1}, {"CLIENTREF", 7}, {"LINETYPE", 5},
            {"LINENO_", 1}, {"TRCODE", 7}, {"DATE_", "2026-03-05T14:07:09.120"}, {"SPECODE", "OZEL"},
            {"SPECODE2", "T-1"}, {"AMOUNT", 6.0}, {"PRICE", 775.5}, {"TPRICE", 775.5}, {"VAT", 10.0},
            {"VATINC", 1}, {"LINEEXP", "kapıda"}, {"UOMREF", 5}, {"USREF", 3}, {"UINFO1", 2.0}, {"UINFO2", 24.0},
            {"UINFO8", 12.5}, {"DORESERVE", 0}, {"PRCURR", 20}, {"TRCURR", 20}, {"PRPRICE", 22.0},
            {"TRRATE", 35.25}, {"PAYDEFREF", 8}, {"SOURCEINDEX", 9}, {"SOURCECOSTGRP", 1}, {"BRANCH", 3},
            {"DEPARTMENT", 6}, {"STATUS", 1}, {"SITEID", 0}, {"DEMPEGGEDAMNT", 2.5}, {"DEMAND_LINE_REF", 7},
            {"VARIANTREF", 31}, {"VARIANT_KODU", "KRM"}, {"VARIANT_ACIKLAMA", "Kırmızı"}, {"DISCOUNT1", 1.0},
            {"DISCOUNT2", 2.0}, {"DISCOUNT3", 3.0}, {"DISCOUNT4", 4.0}, {"DISCOUNT5", 5.0}, {"DISCOUNT6", 6.0},
            {"ORDTRANSREF", 0}, {"TKK_ID", 44}, {"TUP_BARKOD", "T-1"}, {"TUP_SAHIBI", "Acme"}, {"EK_BARKOD", "E-1"},
            {"SON_DURUM_MUSTERI", "Bay A"}, {"SERI_NO_URETICI", "U-1"}, {"TUP_HAREKET_TUR_ID", 5},
            {"TH_KISA_KOD", "DL"}, {"TH_FA_ICON", "fa-fill"}, {"TH_CSS_CLASS", "dolu"}, {"STOCK_CODE", "CAY.500"},
            {"STOCK_NAME", "Çay 500 g"}, {"SPEC_FIELD2", "Çay 500 g"}, {"UNITLINE_NAME", "KOLI"},
            {"UNIT_BARCODE", "8690001"}, {"RESIM_URL", "img/10.png"}, {"STOCK_GROUP_CODE", "ICECEK"},
            {"STOCK_SPECODE", "S1"}, {"STOCK_SPECODE2", "S2"}, {"STOCK_SPECODE3", "S3"}, {"STOCK_SPECODE4", "S4"},
            {"STOCK_SPECODE5", "S5"}, {"ARA_SATIS_ID", 12}, {"SERI_LOT_ID", 61}, {"SERI_LOT_NO", "LOT-61"},
            {"SERILOT_GIREN_STLINE_ID", 62}, {"SERILOT_GIREN_LINE_ID", 63}, {"SERILOT_GIREN_MIKTAR", 4.0},
            {"TRACK_TYPE", 2}, {"SPEC_FIELD1", "CAY*"}, {"COSTVAL", 705.0}, {"TUP_SAYIM_DURUM", 2},
            {"TUP_SAYIM_YAPILAN_ISLEM", 3}, {"TUP_SAYIM_YENI_DEPO", 4}, {"TUP_SAYIM_YENI_CARI", 5},
            {"OKUTMA_MIKTARI", 1}, {"IS_SYNC", 0}};
        QStringList f = farklar(r.SonucJSON, beklenen);
        QVERIFY2(f.isEmpty(), qPrintable(f.join("; ")));
        // The GUID is not predictable, so only its presence is checked.
        QVERIFY(!r.SonucJSON.at("GUID").get<std::string>().empty());
        // These dates take the current time and not the passed `tarih`, hence the comparison with
        // the clock, with a minute of slack for a slow run.
        for (const char *tarih : {"DUEDATE", "ORGDUEDATE", "RESERVEDATE"}) {
            const auto t = QevDateTime::fromIso(r.SonucJSON.at(tarih).get<std::string>());
            QVERIFY(t && std::abs(t->toQDateTime().secsTo(QDateTime::currentDateTime())) < 60);
        }
        const Rows kayitli = LinesMachine::satirlar();
        QCOMPARE(kayitli.size(), size_t(1));
        f = farklar(M_ORDER_LINE::fromJson(kayitli.front())->toJson(), beklenen);
        QVERIFY2(f.isEmpty(), qPrintable(f.join("; ")));
    }

    void birlestirme()
    {
        Ekleme e;
        // A discount on the first addition only, so that the later steps show whether it is kept
        // or overwritten.
        e.isk1 = 5;
        QCOMPARE(ekle(e).Sonuc, std::optional<qint64>(1));

        // The same item again without a price row: one line, the first price and discount.
        Ekleme ikinci;
        ikinci.miktar = 2;
        ikinci.fiyat.reset();
        const IslemSonucu r = ekle(ikinci);
        QCOMPARE(r.Sonuc, std::optional<qint64>(1));
        Rows kayitli = LinesMachine::satirlar();
        QCOMPARE(kayitli.size(), size_t(1));
        QCOMPARE(r.SonucJSON.at("PK_ID"), kayitli.front().at("PK_ID"));
        // Quantities add up, 1 + 2 = 3, while OKUTMA_MIKTARI counts additions and becomes 2. The
        // second call passed a discount of 0, yet the 5 stays because no price row came with it.
        QVERIFY(farklar(kayitli.front(), {{"AMOUNT", 3.0}, {"OKUTMA_MIKTARI", 2}, {"PRICE", 100.0}, {"DISCOUNT1", 5.0}})
                    .isEmpty());

        // A passed price row rewrites the prices and the discounts.
        Ekleme ucuncu;
        // 59 / 1.18 = 50. The discount of 0 that comes along now replaces the stored 5, and the
        // quantity still grows to 4.
        ucuncu.fiyat = Json{{"LOGICALREF", 9}, {"PRICE", 59.0}, {"INCVAT", 1}, {"CURRENCY", 160}};
        QCOMPARE(ekle(ucuncu).Sonuc, std::optional<qint64>(1));
        kayitli = LinesMachine::satirlar();
        QCOMPARE(kayitli.size(), size_t(1));
        QVERIFY2(farklar(kayitli.front(), {{"AMOUNT", 4.0}, {"OKUTMA_MIKTARI", 3}, {"PRICE", 50.0}, {"DISCOUNT1", 0.0}})
                     .isEmpty(),
                 qPrintable(farklar(kayitli.front(), {{"AMOUNT", 4.0}, {"PRICE", 50.0}}).join("; ")));

        // Another customer, another list, another unit: lines of their own.
        Ekleme baska;
        baska.cari = 8;
        QCOMPARE(ekle(baska).Sonuc, std::optional<qint64>(1));
        // Each value is put back before the next one changes, so every addition differs from the
        // first line in one respect only. That gives three new lines beside the merged one, four
        // in all.
        baska.cari = 7;
        baska.belge = 15;
        QCOMPARE(ekle(baska).Sonuc, std::optional<qint64>(1));
        baska.belge = -1;
        baska.stok["UNITLINEREF"] = 6;
        QCOMPARE(ekle(baska).Sonuc, std::optional<qint64>(1));
        QCOMPARE(LinesMachine::satirlar().size(), size_t(4));
    }

    void birlestirmeSecenekleri_data()
    {
        // In this setting 0 makes the price part of what has to match for merging, and 1 does the
        // same for the note. Customer, list, item and unit are equal in all the cases.
        QTest::addColumn<Json>("filtre");      // VARMI_FILTRELENECEK_SUTUNLAR
        QTest::addColumn<Json>("ikinciFiyat"); // PRICE of the second addition's row
        QTest::addColumn<QString>("not2");     // the second addition's note
        QTest::addColumn<int>("satirSayisi");
        QTest::addColumn<int>("mtype"); // 2 an invoice; -1 a slip, which keeps no price
        QTest::newRow("no filter, two prices") << Json::array() << Json(59.0) << QString() << 1 << 2;
        // 118 and 59 become 100 and 50, so with the price compared the second addition opens its
        // own line. Without the filter it merges.
        QTest::newRow("price filter, two prices") << Json::array({0}) << Json(59.0) << QString() << 2 << 2;
        QTest::newRow("price filter, one price") << Json::array({0}) << Json(118.0) << QString() << 1 << 2;
        QTest::newRow("note filter, two notes") << Json::array({1}) << Json(118.0) << QStringLiteral("b") << 2 << 2;
        QTest::newRow("no filter, two notes") << Json::array() << Json(118.0) << QStringLiteral("b") << 1 << 2;
        // A slip's lines hold no price: the second scan merges whatever the price list says.
        QTest::newRow("slip, price filter, two prices") << Json::array({0}) << Json(59.0) << QString() << 1 << -1;
        QTest::newRow("slip, price filter, one price") << Json::array({0}) << Json(118.0) << QString() << 1 << -1;
    }
    void birlestirmeSecenekleri()
    {
        QFETCH(Json, filtre);
        QFETCH(Json, ikinciFiyat);
        QFETCH(QString, not2);
        QFETCH(int, satirSayisi);
        QFETCH(int, mtype);
        // Set before the first addition so that both run under the same filter.
        Static::ayarlarJsonSistem()["VARMI_FILTRELENECEK_SUTUNLAR"] = filtre;
        Ekleme e;
        e.args.mtype = mtype;
        QCOMPARE(ekle(e).Sonuc, std::optional<qint64>(1));
        e.fiyat = Json{{"LOGICALREF", 9}, {"PRICE", ikinciFiyat}, {"INCVAT", 1}, {"CURRENCY", 160}};
        e.aciklama = toStd(not2);
        QCOMPARE(ekle(e).Sonuc, std::optional<qint64>(1));
        const Rows satirlar = LinesMachine::satirlar();
        QCOMPARE(int(satirlar.size()), satirSayisi);
        // Both additions bring a quantity of 1, so a merged line must hold 2; a count of one row
        // alone would also fit an addition that was dropped.
        if (satirSayisi == 1)
            QCOMPARE(satirlar.front().at("AMOUNT"), Json(2.0));
    }

    // Re-pricing a stored line finds that line whatever the price filter compares: the
    // new price lands on it and no second line of quantity 0 appears.
    void yenidenFiyatlamaAyniSatiraYazar()
    {
        // With the price compared, a search by item would miss the stored line, since the new
        // price differs from the old one. That makes this the setting in which the PK_ID has to do
        // the work.
        Static::ayarlarJsonSistem()["VARMI_FILTRELENECEK_SUTUNLAR"] = Json::array({0});
        Ekleme e;
        e.miktar = 3;
        QCOMPARE(ekle(e).Sonuc, std::optional<qint64>(1));
        const qint64 pk = LinesMachine::satirlar().front().at("PK_ID").get<qint64>();
        const Json eskiFiyat = LinesMachine::satirlar().front().at("PRICE");
        // Quantity 0 keeps the line's amount when it is merged in, 3 + 0 = 3, so that only the
        // price changes.
        e.miktar = 0;
        e.fiyat = Json{{"LOGICALREF", 9}, {"PRICE", 59.0}, {"INCVAT", 1}, {"CURRENCY", 160}};
        // Names the line to write to directly, in place of the search for a matching one.
        e.args.satirPkId = pk;
        QCOMPARE(ekle(e).Sonuc, std::optional<qint64>(1));
        const Rows satirlar = LinesMachine::satirlar();
        QCOMPARE(satirlar.size(), size_t(1));
        QCOMPARE(satirlar.front().at("PK_ID"), Json(pk));
        QCOMPARE(satirlar.front().at("AMOUNT"), Json(3.0));
        QVERIFY(satirlar.front().at("PRICE") != eskiFiyat);
    }

    void seriLotVeTup()
    {
        Ekleme e;
        // With a serial/lot the quantity is set and not summed: 4 followed by 2 leaves 2, where a
        // plain item would reach 6.
        e.args.seriLotBilgisi = Json{{"SLREF", 61}, {"SERI_LOT_CODE", "L"}, {"AMOUNT", 1.0}};
        e.miktar = 4;
        QCOMPARE(ekle(e).Sonuc, std::optional<qint64>(1));
        e.miktar = 2;
        QCOMPARE(ekle(e).Sonuc, std::optional<qint64>(1));
        Rows kayitli = LinesMachine::satirlar();
        QCOMPARE(kayitli.size(), size_t(1));
        QCOMPARE(kayitli.front().at("AMOUNT"), Json(2.0));

        // A cylinder enters a list once.
        Ekleme t;
        t.args.tkk = tup({{"ID", 44}, {"SERI_NO", "T-1"}});
        QCOMPARE(ekle(t).Sonuc, std::optional<qint64>(1));
        const IslemSonucu ikinci = ekle(t);
        // The repeated cylinder is answered with 2 and no line. The scan count below stays at 1,
        // so the refused addition has not touched the stored line either.
        QCOMPARE(ikinci.Sonuc, std::optional<qint64>(2));
        QVERIFY(ikinci.SonucJSON.is_null());
        kayitli = LinesMachine::satirlar();
        // The cylinder's line stands beside the lot's line although customer, list, item and unit
        // are the same. The rows are ordered by PK_ID, so back() is the cylinder.
        QCOMPARE(kayitli.size(), size_t(2));
        QCOMPARE(kayitli.back().at("OKUTMA_MIKTARI"), Json(1));
    }

    void hizmetVeDonus()
    {
        Ekleme hizmet;
        // The negative reference is what makes the item a service. It is refused with 99 and a
        // warning for mtype 3, and accepted for mtype 2 further down.
        hizmet.stok["LOGICALREF"] = -4;
        hizmet.args.mtype = 3;
        const IslemSonucu r = ekle(hizmet);
        QCOMPARE(r.Sonuc, std::optional<qint64>(99));
        const auto uyarilar = m.dialogs->cagrilar("alert");
        QCOMPARE(uyarilar.size(), size_t(1));
        QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyarilar[0].metin, QStringLiteral("Hizmet kalemi irsaliyeye eklenemez"));
        QCOMPARE(uyarilar[0].butonlar, QStringList{"tamam"});
        QVERIFY(LinesMachine::satirlar().empty());

        hizmet.args.mtype = 2;
        QCOMPARE(ekle(hizmet).Sonuc, std::optional<qint64>(1));
        QCOMPARE(LinesMachine::satirlar().size(), size_t(1));

        // Built and handed back, never stored.
        Ekleme sadece;
        sadece.args.returnValue = true;
        sadece.miktar = 5;
        const IslemSonucu d = ekle(sadece);
        QCOMPARE(d.Sonuc, std::optional<qint64>(1));
        QCOMPARE(d.SonucJSON.at("AMOUNT"), Json(5.0));
        // No key, because the line was never inserted; the row count below still holds only the
        // service line.
        QVERIFY(d.SonucJSON.at("PK_ID").is_null());
        QCOMPARE(LinesMachine::satirlar().size(), size_t(1));
    }

    // A campaign line stands 20 ms before its item's line of the same list, an item line
    // 20 ms after its campaign line; lines of past documents do not count.
    void kampanyaSatirininYeri()
    {
        // If the search for the item's line looked beyond the current list, it could find this one
        // and the campaign line would land in 2025.
        const QevDateTime eski = *QevDateTime::fromIso("2025-01-10T09:00:00.000");
        Ekleme gecmis;
        gecmis.belge = 40; // an old document of the same customer
        gecmis.args.tarih = eski;
        QCOMPARE(ekle(gecmis).Sonuc, std::optional<qint64>(1));

        const QevDateTime t0 = *QevDateTime::fromIso("2026-05-01T10:00:00.500");
        Ekleme urun;
        urun.args.tarih = t0;
        QCOMPARE(ekle(urun).Sonuc, std::optional<qint64>(1));

        Ekleme kampanya;
        // A site of 1 marks the campaign line and keeps it apart from the item line it would
        // otherwise match. No date is passed; it is worked out from the item's line: 500 ms - 20
        // ms = 480 ms.
        kampanya.site = 1;
        kampanya.isk1 = 100;
        const IslemSonucu k = ekle(kampanya);
        QCOMPARE(k.SonucJSON.at("DATE_"), Json("2026-05-01T10:00:00.480"));
        QCOMPARE(k.SonucJSON.at("SITEID"), Json(1));

        // A second item line of another unit follows the campaign line.
        Ekleme sonra;
        // Another unit prevents merging with the first item line, so a new line has to find its
        // place: 480 ms + 20 ms = 500 ms.
        sonra.stok["UNITLINEREF"] = 6;
        const IslemSonucu s = ekle(sonra);
        QCOMPARE(s.SonucJSON.at("DATE_"), Json("2026-05-01T10:00:00.500"));

        // No line of the item on this list (only on others): the date stays.
        Ekleme baskaListe;
        // The item has lines on lists -1 and 40 but none on -98, so there is nothing to stand
        // before and the passed date is used unchanged.
        baskaListe.belge = -98;
        baskaListe.site = 1;
        baskaListe.args.tarih = t0;
        QCOMPARE(ekle(baskaListe).SonucJSON.at("DATE_"), Json("2026-05-01T10:00:00.500"));
    }

    void iskontoSiniri_data()
    {
        QTest::addColumn<double>("isk1");
        QTest::addColumn<double>("isk2");
        QTest::addColumn<bool>("iade");
        QTest::addColumn<int>("site");
        QTest::addColumn<bool>("kaydedilir");
        // The limit set in the test is 10. Discounts of 6 and 4 reach it at most and pass, while
        // 10 and 5 go beyond it. Returns and campaign lines are exempt from the limit.
        QTest::newRow("within") << 6.0 << 4.0 << false << 0 << true;
        QTest::newRow("over") << 10.0 << 5.0 << false << 0 << false;
        QTest::newRow("over on a return") << 10.0 << 5.0 << true << 0 << true;
        QTest::newRow("campaign line") << 10.0 << 5.0 << false << 1 << true;
    }
    void iskontoSiniri()
    {
        QFETCH(double, isk1);
        QFETCH(double, isk2);
        QFETCH(bool, iade);
        QFETCH(int, site);
        QFETCH(bool, kaydedilir);
        // Replaces the fixture's user, who is an administrator with an empty rights tree, by one
        // whose rights are read from the tree. It has to happen before the addition.
        QVERIFY(LinesMachine::kullanici(3, Json{{"BELGE_YETKI", {{"FATURA_MAX_ISKONTO_ORAN_SATIR", 10.0}}}}));
        Ekleme e;
        e.isk1 = isk1;
        e.isk2 = isk2;
        e.args.iade = iade;
        e.site = site;
        const IslemSonucu r = ekle(e);
        // Sonuc is 1 and the built line comes back even when the limit stops it. A refusal shows
        // only in the missing row and the notice, so a caller must not read this 1 as proof that
        // the line was stored.
        QCOMPARE(r.Sonuc, std::optional<qint64>(1));
        QCOMPARE(r.SonucJSON.at("DISCOUNT1"), Json(isk1));
        QCOMPARE(LinesMachine::satirlar().size(), size_t(kaydedilir ? 1 : 0));
        const auto notlar = m.dialogs->cagrilar("snackBar");
        QCOMPARE(notlar.size(), size_t(kaydedilir ? 0 : 1));
        if (!kaydedilir) {
            QCOMPARE(notlar[0].sure, 1200);
            QCOMPARE(notlar[0].baslik, Static::getLangData("uyari"));
            QCOMPARE(notlar[0].metin,
                     QStringLiteral("Çay 500 g ürününde;\r\n") + Static::getLangData("max_iskonto_oranini_gectiniz"));
        }
    }

    void kendiIskontoOrani_data()
    {
        QTest::addColumn<Json>("satir");
        QTest::addColumn<double>("oran");
        // 10 + 5 + 2 = 17: the rates are added up, and the fourth discount of 50 does not count as
        // one of the line's own.
        const Json d{{"DISCOUNT1", 10.0}, {"DISCOUNT2", 5.0}, {"DISCOUNT3", 2.0}, {"DISCOUNT4", 50.0}};
        QTest::newRow("own three") << d << 17.0;
        QTest::newRow("campaign set the first") << kopyasi(d, {{"CAMPAIGNREFS1", 3}}) << 7.0;
        QTest::newRow("campaign row set the second") << kopyasi(d, {{"CMPGLINEREF", 1}}) << 12.0;
        // With both references set only the first discount is left out, 5 + 2 = 7; dropping both
        // would give 2.
        QTest::newRow("both: the first goes") << kopyasi(d, {{"CAMPAIGNREFS1", 1}, {"CMPGLINEREF", 4}}) << 7.0;
        QTest::newRow("no campaign ref") << kopyasi(d, {{"CAMPAIGNREFS1", 0}, {"CMPGLINEREF", 0}}) << 17.0;
        QTest::newRow("missing counts 0") << Json{{"DISCOUNT2", 5.0}} << 5.0;
    }
    void kendiIskontoOrani()
    {
        QFETCH(Json, satir);
        QFETCH(double, oran);
        QCOMPARE(BllSiparisDetay::getKampanyaSatirToplamIskontoOrani(*M_ORDER_LINE::fromJson(satir)), oran);
    }

    // Two scans started without waiting for each other give one line of 2.
    void arkaArkayaEklemeler()
    {
        // Two separate objects, so the additions have to be kept in order by something both share
        // and not by a member of one of them.
        BllSiparisDetay a, b;
        // A transfer asks the server for the stock, so each addition waits in between.
        m.sunucu->setDefault("/api/Malzeme/StokDepoDurum", zarf(1, Json::array({{{"WAREHOUSE_NUMBER", 2}, {"AMOUNT", 100.0}}})));
        Ekleme e;
        // This trade code makes the addition wait for the server's stock reply, which gives the
        // second one the chance to start before the first has written its line.
        e.trCode = 25;
        // A QCoro task begins running when it is called, so both additions are under way before
        // either is waited for. If they overlapped in search and insert, both would find no line
        // and two rows would appear.
        QCoro::Task<IslemSonucu> ilk = e.baslat(a);
        QCoro::Task<IslemSonucu> ikinci = e.baslat(b);
        // The second is waited for first; the event loop that runs meanwhile also carries the
        // first one forward. A count of 2 in its result shows that it saw the line of the first.
        const IslemSonucu r2 = runTask(std::move(ikinci));
        const IslemSonucu r1 = runTask(std::move(ilk));
        QCOMPARE(r1.Sonuc, std::optional<qint64>(1));
        QCOMPARE(r2.Sonuc, std::optional<qint64>(1));
        const Rows kayitli = LinesMachine::satirlar();
        QCOMPARE(kayitli.size(), size_t(1));
        QCOMPARE(kayitli.front().at("AMOUNT"), Json(2.0));
        QCOMPARE(r2.SonucJSON.at("OKUTMA_MIKTARI"), Json(2));
    }

    void hatalar_data()
    {
        QTest::addColumn<Json>("stok");
        QTest::addColumn<bool>("tabloYok");
        // Three kinds of unusable item: an array in place of an object, a row without its
        // reference, and a number where the name should be text.
        QTest::newRow("item row is no map") << Json::array({1}) << false;
        QTest::newRow("item without LOGICALREF") << Json{{"NAME", "x"}} << false;
        QTest::newRow("name of the wrong kind") << Json{{"LOGICALREF", 10}, {"UNITLINEREF", 5}, {"NAME", 12}} << false;
        // The null item leaves the default one in place, so the missing table is the only cause of
        // failure in this case.
        QTest::newRow("no line table") << Json() << true;
    }
    void hatalar()
    {
        QFETCH(Json, stok);
        QFETCH(bool, tabloYok);
        Ekleme e;
        if (!stok.is_null())
            e.stok = stok;
        if (tabloYok)
            QVERIFY(QevSqlite::exec("DROP TABLE M_ORDER_LINE").ok());
        const IslemSonucu r = ekle(e);
        // Each failure has to arrive as a result with 0, a message and no line, and not as an
        // exception that leaves the task.
        QCOMPARE(r.Sonuc, std::optional<qint64>(0));
        QVERIFY(!r.SonucMesaji.value_or(QString()).isEmpty());
        QVERIFY(r.SonucJSON.is_null());
        // Skipped when the table is dropped: satirlar() returns an empty list for a failed query
        // too, so the check would prove nothing there.
        if (!tabloYok)
            QVERIFY(LinesMachine::satirlar().empty());
    }
};

QEV_TEST_CLASS(SatirEklemeTest)
#include "satireklemetest.moc"
