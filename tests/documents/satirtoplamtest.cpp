// The totals of a document's lines and the parked sale: their JSON forms, the parked-sale
// table, and a three-line document priced line by line, totalled, stored and read back.
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevdatetime.h"
#include "classes/qevsqlite.h"
#include "models/line_details.h"
#include "models/dovizislem.h"
#include "models/m_ara_satis.h"
#include "models/odemelistesi.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QtTest>
#include <cmath>
#include <memory>

namespace {
// The keys in the order they are written. Most checks compare that order too; araSatisTablosu
// sorts the list first, because there only the names count.
std::vector<std::string> satirAnahtarlari(const Json &map)
{
    std::vector<std::string> k;
    for (const auto &kv : map.items())
        k.push_back(kv.key());
    return k;
}

// Turns an amount into whole cents, halves away from zero, so sums with long fractions can be
// compared as integers: 376.363125 becomes 37636.
qint64 kurus(double tutar) { return std::llround(tutar * 100); }

// Three lines of a wholesale invoice: VAT in the price with a discount; two cascading
// discounts with a per-unit extra tax that bears VAT; a plain line with an extra-tax
// factor that does not.
const char *kUcSatir = R"([
  {"STOCKREF": 11, "STOCK_NAME": "Zeytinyağı 1 L", "PRICE": 118, "AMOUNT": 2, "VAT": 18, "VATINC": 1,
   "DISCOUNT1": 10},
  {"STOCKREF": 12, "STOCK_NAME": "Peynir 500 g", "PRICE": 45.5, "AMOUNT": 3, "VAT": 20, "VATINC": 0,
   "DISCOUNT1": 5, "DISCOUNT2": 2.5, "ADDTAXCONVFACT": 0.75, "EFFECTKDV": 0},
  {"STOCKREF": 13, "STOCK_NAME": "Kola 330 ml", "PRICE": 9.99, "AMOUNT": 7, "VAT": 10, "VATINC": 0,
   "ADDTAXRATE": 0.05, "EFFECTKDV": 1}
])";

// Prices every line with the document's code, writes each line's amounts into it and adds
// them up, one VAT group per rate in the order the rates first appear. Empty line values
// count 0, as the document totals pass them.
LINE_DETAILS toplamla(std::vector<M_ORDER_LINE> lines, qint64 trCode)
{
    // The lines come in by value: the amounts are written into this copy, which ends up in
    // DETAYLAR, and the caller's records stay as they were.
    LINE_DETAILS d;
    Json gruplar = Json::array();
    for (M_ORDER_LINE &l : lines) {
        // An empty field becomes 0 and reaches the formula as a set value. For EFFECTKDV this
        // means that a line without it bears VAT on its extra tax, just as one with 0 does.
        auto r = [&](const char *k) { return l.getReal(k).value_or(0); };
        auto i = [&](const char *k) { return l.getInt(k).value_or(0); };
        const Price p = Ortak::fiyatHesapla(r("PRICE"), r("AMOUNT"), r("VAT"), r("DISCOUNT1"), r("DISCOUNT2"),
                                            r("DISCOUNT3"), r("DISCOUNT4"), r("DISCOUNT5"), r("DISCOUNT6"),
                                            i("VATINC"), trCode, r("ADDTAXCONVFACT"), r("ADDTAXRATE"),
                                            r("EFFECTKDV"));
        l.set("SATIR_TOPLAM", p.toplam);
        l.set("SATIR_ARA_TOPLAM", p.araToplam);
        l.set("ARA_TOPLAM", p.araToplam);
        l.set("SATIR_GENELTOPLAM", p.genelToplam);
        l.set("GENEL_TOPLAM", p.genelToplam);
        l.set("SATIR_KDV_TOPLAM", p.toplamKdv);
        l.set("SATIR_ISKONTO_TOPLAM", p.toplamIskonto);
        // 1.0 marks a line with a discount above zero. A negative discount, which raises the net,
        // counts as none.
        l.set("ISKONTO_SATIRI", p.toplamIskonto > 0 ? 1.0 : 0.0);
        d.ekle("TOPLAM", p.toplam);
        d.ekle("ARA_TOPLAM", p.araToplam);
        d.ekle("GENEL_TOPLAM", p.genelToplam);
        d.ekle("TOPLAM_KDV", p.toplamKdv);
        d.ekle("TOPLAM_ISKONTO", p.toplamIskonto);
        d.ekle("TOPLAM_EK_VERGI", p.toplamEkVergi);
        // Comparing the rates with == is enough, because the formula hands back the rate it was
        // given unchanged. The search from the front and the append at the end keep the order of
        // first appearance.
        auto g = std::find_if(gruplar.begin(), gruplar.end(),
                              [&](const Json &x) { return x["KDV_ORANI"].get<double>() == p.kdvOrani; });
        if (g == gruplar.end())
            gruplar.push_back({{"KDV_ORANI", p.kdvOrani}, {"TOPLAM_KDV", p.toplamKdv}});
        else
            (*g)["TOPLAM_KDV"] = (*g)["TOPLAM_KDV"].get<double>() + p.toplamKdv;
    }
    // Set after the loop, when the sum is complete. No exchange rate is applied, so both totals
    // are the same number.
    d.set("DOVIZ_GENEL_TOPLAM", d.tutar("GENEL_TOPLAM"));
    d.set("TOPLAM_KDV_GROUP", gruplar);
    // The move comes last, since the loop above works on references into lines.
    d.DETAYLAR = std::move(lines);
    return d;
}

std::vector<M_ORDER_LINE> satirlar(const Json &maps)
{
    std::vector<M_ORDER_LINE> out;
    for (const Json &m : maps) {
        auto l = M_ORDER_LINE::fromJson(m);
        // QVERIFY can't be used in a function that returns a value, so a line that can't be read
        // ends the run with the reader's reason.
        if (!l)
            qFatal("%s", qPrintable(l.error()));
        out.push_back(*l);
    }
    return out;
}
} // namespace

class SatirToplamTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
private slots:
    // Tests that store rows open their own database inside this environment, so the rows of one
    // test don't reach the next.
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    void cleanup() { env.reset(); }

    // The records without a table are not in the catalog's check: their column tables
    // are checked here.
    void sutunTablolariSaglam()
    {
        for (const RecordSchema *s : {&LINE_DETAILS::schema(), &OdemeListesi::schema(), &M_ARA_SATIS::schema()})
            QVERIFY2(s->declarationErrors().isEmpty(), qPrintable(s->declarationErrors().join(QLatin1Char('\n'))));
    }

    void yeniToplamlar()
    {
        const Json j = LINE_DETAILS().toJson();
        const std::vector<std::string> keys = {
            "DETAYLAR", "TOPLAM", "ARA_TOPLAM", "GENEL_TOPLAM", "TOPLAM_KDV", "TOPLAM_ISKONTO",
            "KAMPANYASIZ_TOPLAM_ISKONTO", "TOPLAM_EK_VERGI", "DOVIZ_GENEL_TOPLAM", "TOPLAM_KDV_GROUP", "ORDER_FICHE",
            "GIREN_DETAYLAR", "TOPLAM_ALIS", "ARA_TOPLAM_ALIS", "GENEL_TOPLAM_ALIS", "TOPLAM_KDV_ALIS",
            "TOPLAM_ISKONTO_ALIS", "TOPLAM_EK_VERGI_ALIS", "DOVIZ_GENEL_TOPLAM_ALIS", "TOPLAM_KDV_GROUP_ALIS",
            "CIKAN_DETAYLAR", "TOPLAM_SATIS", "ARA_TOPLAM_SATIS", "GENEL_TOPLAM_SATIS", "TOPLAM_KDV_SATIS",
            "TOPLAM_ISKONTO_SATIS", "TOPLAM_EK_VERGI_SATIS", "DOVIZ_GENEL_TOPLAM_SATIS", "TOPLAM_KDV_GROUP_SATIS"};
        QCOMPARE(satirAnahtarlari(j), keys);
        // Three shapes are allowed: null for ORDER_FICHE alone, an empty list, or the real number
        // 0.0. An integer 0 fails, because the kind is checked along with the value.
        for (const auto &[k, v] : j.items()) {
            if (k == "ORDER_FICHE")
                QVERIFY(v.is_null());
            else if (v.is_array())
                QVERIFY2(v.empty(), k.c_str());
            else
                QVERIFY2(v.is_number_float() && v.get<double>() == 0.0, k.c_str());
        }
        // lists that hold lines are lists even before a line is added
        for (const char *k : {"DETAYLAR", "GIREN_DETAYLAR", "CIKAN_DETAYLAR", "TOPLAM_KDV_GROUP",
                              "TOPLAM_KDV_GROUP_ALIS", "TOPLAM_KDV_GROUP_SATIS"})
            QVERIFY2(j.at(k).is_array(), k);
    }

    // Lines and the header go into the map as their own full JSON forms.
    void kayitlarKendiBicimiyle()
    {
        LINE_DETAILS d;
        M_ORDER_LINE a, b, c;
        a.set("STOCKREF", 1);
        b.set("STOCKREF", 2);
        b.set("SATIR_TOPLAM", 4.5);
        c.set("SPECODE", "TUP");
        d.DETAYLAR = {a, b};
        // The third line goes into another list, so the checks also show that the lists don't mix
        // and that GIREN_DETAYLAR, which gets nothing, stays empty.
        d.CIKAN_DETAYLAR = {c};
        Json j = d.toJson();
        QCOMPARE(j.at("DETAYLAR").size(), size_t(2));
        QCOMPARE(j.at("DETAYLAR")[0], a.toJson());
        QCOMPARE(j.at("DETAYLAR")[1], b.toJson());
        QCOMPARE(j.at("DETAYLAR")[1].size(), size_t(240));
        QCOMPARE(j.at("CIKAN_DETAYLAR")[0], c.toJson());
        QVERIFY(j.at("GIREN_DETAYLAR").empty());

        M_ORDER_FICHE h;
        d.ORDER_FICHE = h;
        j = d.toJson();
        QCOMPARE(j.at("ORDER_FICHE"), h.toJson());
        // Position 10 counts from 0 and is the place ORDER_FICHE also has in yeniToplamlar while
        // it is null, so setting the header doesn't move its key.
        QCOMPARE(satirAnahtarlari(j)[10], std::string("ORDER_FICHE")); // in its place, not appended
        // the customer display receives the map as text
        QCOMPARE(Json::parse(j.dump()), j);
    }

    void odemeParcasi()
    {
        OdemeListesi nakit;
        Json j = nakit.toJson();
        QCOMPARE(satirAnahtarlari(j), (std::vector<std::string>{"ISLEM_TIPI", "TAHSILAT_ODEME_TIP", "BANKA_HESAP", "VERILEN_TUTAR",
                                                      "KASA_ID"}));
        QCOMPARE(j.at("ISLEM_TIPI"), Json(1));
        QCOMPARE(j.at("TAHSILAT_ODEME_TIP"), Json(1));
        QVERIFY(j.at("VERILEN_TUTAR").is_number_float() && j.at("VERILEN_TUTAR").get<double>() == 0.0);
        QVERIFY(j.at("KASA_ID").is_null());
        // the default bank account is a new record, written in its own full form
        QVERIFY(j.at("BANKA_HESAP").is_object());
        QCOMPARE(j.at("BANKA_HESAP").size(), M_BANK_ACC().toJson().size());
        QCOMPARE(j.at("BANKA_HESAP").at("IS_SYNC"), Json(0));

        OdemeListesi kart;
        kart.set("ISLEM_TIPI", 4);
        kart.set("VERILEN_TUTAR", 250);
        // The account is reached through the payment part, so a change made here must show up in
        // the part's own map without a further call.
        kart.BANKA_HESAP->set("LOGICALREF", 9);
        j = kart.toJson();
        QCOMPARE(j.at("BANKA_HESAP").at("LOGICALREF"), Json(9));
        QCOMPARE(j.at("VERILEN_TUTAR"), Json(250.0));

        OdemeListesi bos;
        // Without an account the key is still written, with null, so the map has its 5 keys in
        // either case.
        bos.BANKA_HESAP.reset();
        j = bos.toJson();
        QVERIFY(j.contains("BANKA_HESAP") && j.at("BANKA_HESAP").is_null());
        QVERIFY(j.contains("KASA_ID") && j.at("KASA_ID").is_null());
        QCOMPARE(j.size(), size_t(5));
    }

    void dovizIslemi()
    {
        const DovizIslem d;
        QCOMPARE(d.tutar, 0.0);
        // -1 in both id fields and an empty DovizTipi mean that no currency is chosen yet.
        QCOMPARE(d.kurTipi, qint64(0));
        // a constructor currency record: its defaults, no currency chosen
        QCOMPARE(d.doviz.get("PK_ID"), Json(-1));
        QCOMPARE(d.doviz.get("ID"), Json(-1));
        QVERIFY(d.doviz.isNull("DovizTipi"));
        QCOMPARE(d.doviz.get("Aktif"), Json(0));
    }

    void yeniAraSatis()
    {
        const Json j = M_ARA_SATIS().toJson();
        QCOMPARE(satirAnahtarlari(j), (std::vector<std::string>{"PK_ID", "CARI_ID", "GENEL_TOPLAM", "DETAYLAR_JSON", "IS_SYNC",
                                                      "CREATED_DATE", "LAST_MODIFIED_DATE", "CREATED_USER",
                                                      "MODIFIED_USER", "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"}));
        // The id stays null until the database gives one, while CARI_ID starts at -1 and not at
        // null.
        QVERIFY(j.at("PK_ID").is_null());
        QCOMPARE(j.at("CARI_ID"), Json(-1));
        QVERIFY(j.at("GENEL_TOPLAM").is_null());
        QVERIFY(j.at("DETAYLAR_JSON").is_null());
        QCOMPARE(j.at("IS_SYNC"), Json(0));
        for (const char *k : {"CREATED_DATE", "LAST_MODIFIED_DATE"}) {
            QVERIFY2(j.at(k).is_string(), k);
            const auto dt = QevDateTime::fromIso(j.at(k).get<std::string>());
            // The stamp must read back as a local time; one with a UTC mark would fail here.
            QVERIFY2(dt && !dt->isUtc(), k);
        }
        for (const char *k : {"CREATED_USER", "MODIFIED_USER", "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"})
            QVERIFY2(j.at(k).is_null(), k);
    }

    // The table the database makes and the record hold the same columns; a new parked sale
    // is inserted without its id and gets the one the database gives.
    void araSatisTablosu()
    {
        // The text stops after a comma because the common columns are added when the database
        // makes the table.
        QCOMPARE(M_ARA_SATIS::TableQuery(),
                 std::string("CREATE TABLE IF NOT EXISTS M_ARASATIS (PK_ID INTEGER PRIMARY KEY ASC,GENEL_TOPLAM double,"
                             "CARI_ID INTEGER,DETAYLAR_JSON text,"));
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        auto cols = QevSqlite::tableColumns("M_ARASATIS");
        QVERIFY(cols.ok());
        std::vector<std::string> fields = satirAnahtarlari(M_ARA_SATIS().toJson());
        std::vector<std::string> columns = *cols;
        // The table has GENEL_TOPLAM before CARI_ID and the record has them the other way round,
        // so both lists are sorted and only the names are compared.
        std::sort(fields.begin(), fields.end());
        std::sort(columns.begin(), columns.end());
        QCOMPARE(columns, fields);

        BaseRepository repo("M_ARASATIS");
        // Two sales with the same CARI_ID are stored on purpose: both must be accepted and get
        // different ids, so CARI_ID isn't a unique key.
        M_ARA_SATIS ilk = M_ARA_SATIS::yeniAraSatis(42);
        auto id1 = repo.insertOrUpdate(ilk.toJson(), {.insert = true});
        auto id2 = repo.insertOrUpdate(M_ARA_SATIS::yeniAraSatis(42).toJson(), {.insert = true});
        QVERIFY2(id1.ok() && id1->has_value() && id2.ok() && id2->has_value(), qPrintable(id1.error()));
        QVERIFY(**id1 != **id2);
        ilk.set("PK_ID", **id1);
        auto rows = repo.getAll({.entity = Json{{"PK_ID", **id1}}});
        QVERIFY(rows.ok() && rows->size() == 1);
        const Json &row = rows->front();
        QCOMPARE(row.at("CARI_ID"), Json(42));
        // yeniAraSatis sets the empty list text and the total 0.0, where the plain constructor
        // leaves both fields null.
        QCOMPARE(row.at("DETAYLAR_JSON"), Json("[]"));
        QVERIFY(row.at("GENEL_TOPLAM").is_number_float() && row.at("GENEL_TOPLAM").get<double>() == 0.0);
        QCOMPARE(row.at("IS_SYNC"), Json(0));
        QCOMPARE(row.at("CREATED_DATE"), ilk.get("CREATED_DATE"));
        QCOMPARE(ilk.get("PK_ID"), Json(**id1));
    }

    // A known document, priced through the formula: the totals to the cent, the header
    // carrying them, and the same totals again from the rows read back.
    void ucSatirliBelge()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        const LINE_DETAILS d = toplamla(satirlar(Json::parse(kUcSatir)), 8);

        QCOMPARE(kurus(d.tutar("TOPLAM")), qint64(40643));
        QCOMPARE(kurus(d.tutar("TOPLAM_ISKONTO")), qint64(3007));
        QCOMPARE(kurus(d.tutar("ARA_TOPLAM")), qint64(37636));
        QCOMPARE(kurus(d.tutar("TOPLAM_KDV")), qint64(6513));
        QCOMPARE(kurus(d.tutar("TOPLAM_EK_VERGI")), qint64(575));
        QCOMPARE(kurus(d.tutar("GENEL_TOPLAM")), qint64(44724));
        QCOMPARE(d.tutar("DOVIZ_GENEL_TOPLAM"), d.tutar("GENEL_TOPLAM"));
        const Json gruplar = d.get("TOPLAM_KDV_GROUP");
        QCOMPARE(gruplar.size(), size_t(3));
        // The rates stand in the order of the lines, not sorted. The 20 group includes VAT on the
        // extra tax, (126.433125 + 2.25) x 0.20 = 25.736625, and the 10 group doesn't.
        const std::pair<double, qint64> beklenenGrup[] = {{18, 3240}, {20, 2574}, {10, 699}};
        for (size_t i = 0; i < 3; ++i) {
            QCOMPARE(gruplar[i].at("KDV_ORANI").get<double>(), beklenenGrup[i].first);
            QCOMPARE(kurus(gruplar[i].at("TOPLAM_KDV").get<double>()), beklenenGrup[i].second);
        }
        const qint64 satirToplami[] = {21240, 15442, 8042};
        for (size_t i = 0; i < 3; ++i)
            QCOMPARE(kurus(*d.DETAYLAR[i].getReal("SATIR_GENELTOPLAM")), satirToplami[i]);
        QCOMPARE(*d.DETAYLAR[1].getReal("ISKONTO_SATIRI"), 1.0);
        QCOMPARE(*d.DETAYLAR[2].getReal("ISKONTO_SATIRI"), 0.0);

        // The header takes the totals; the lines are bound to it.
        M_ORDER_FICHE h;
        h.set("M_TYPE", 2);
        h.set("TRCODE", 8);
        h.set("GROSSTOTAL", d.tutar("TOPLAM"));
        h.set("TOTALDISCOUNTS", d.tutar("TOPLAM_ISKONTO"));
        h.set("TOTALDISCOUNTED", d.tutar("ARA_TOPLAM"));
        h.set("TOTALVAT", d.tutar("TOPLAM_KDV"));
        h.set("TOTALADDTAX", d.tutar("TOPLAM_EK_VERGI"));
        h.set("NETTOTAL", d.tutar("GENEL_TOPLAM"));
        h.set("TRNET", d.tutar("GENEL_TOPLAM"));
        h.set("ADDDISCOUNTS", 0.0);
        // The header is stored first, because each line needs its new id in ORDFICHEREF.
        auto hid = BaseRepository("M_ORDER_FICHE").insertOrUpdate(h.toJson(), {.insert = true});
        QVERIFY2(hid.ok() && hid->has_value(), qPrintable(hid.error()));
        BaseRepository lines("M_ORDER_LINE");
        // The loop takes a copy of each line, so the lines in d stay without an ORDFICHEREF and
        // without any other change.
        for (M_ORDER_LINE l : d.DETAYLAR) {
            l.set("ORDFICHEREF", **hid);
            QVERIFY(lines.insertOrUpdate(l.toJson(), {.insert = true}).ok());
        }

        auto hrow = BaseRepository("M_ORDER_FICHE").getAll({.entity = Json{{"PK_ID", **hid}}});
        QVERIFY(hrow.ok() && hrow->size() == 1);
        auto hb = M_ORDER_FICHE::fromJson(hrow->front());
        QVERIFY(hb.ok());
        QCOMPARE(kurus(*hb->getReal("NETTOTAL")), qint64(44724));
        // No rounding to cents here: SQLite stores a real as an 8-byte double, so the value must
        // come back bit for bit.
        QCOMPARE(*hb->getReal("TOTALVAT"), d.tutar("TOPLAM_KDV"));

        auto rows = lines.getAll({.entity = Json{{"ORDFICHEREF", **hid}}});
        QVERIFY(rows.ok() && rows->size() == 3);
        std::vector<M_ORDER_LINE> stored;
        for (const Json &r : *rows) {
            auto l = M_ORDER_LINE::fromJson(r);
            QVERIFY(l.ok());
            QVERIFY(l->isNull("SATIR_GENELTOPLAM")); // computed totals are not stored
            stored.push_back(*l);
        }
        // The amounts can't come from the rows, which don't hold them, so they are worked out
        // again from price, quantity, rates and discounts. The == below also needs the rows in the
        // order of storing, since adding doubles in another order could change the last bit.
        const LINE_DETAILS again = toplamla(stored, 8);
        for (const char *k : {"TOPLAM", "ARA_TOPLAM", "GENEL_TOPLAM", "TOPLAM_KDV", "TOPLAM_ISKONTO", "TOPLAM_EK_VERGI"})
            QVERIFY2(again.tutar(k) == d.tutar(k), k);

        // The upload shape: the stored rows as they are, the header first.
        const Json belge = M_ORDER_FICHE::gonderimBelgesi(hrow->front(), Json(*rows));
        QCOMPARE(satirAnahtarlari(belge), (std::vector<std::string>{"ORDER_FICHE", "ORDER_DETAILS"}));
        QCOMPARE(belge.at("ORDER_FICHE"), hrow->front());
        QCOMPARE(belge.at("ORDER_DETAILS").size(), size_t(3));
        QCOMPARE(belge.at("ORDER_DETAILS")[2], rows->back());
        // The rows go into the document as the database gave them and not through toJson, so the
        // keys without a column don't appear, not even as null.
        QVERIFY(!belge.at("ORDER_FICHE").contains("GENEL_TOPLAM"));
        QVERIFY(!belge.at("ORDER_DETAILS")[0].contains("SATIR_GENELTOPLAM"));

        // A retail sale of the same lines reports the discount with VAT; nothing else moves.
        const LINE_DETAILS perakende = toplamla(stored, 7);
        QCOMPARE(kurus(perakende.tutar("TOPLAM_ISKONTO")), qint64(3568)); // 20 x 1.18 + 10.066875 x 1.20
        QCOMPARE(perakende.tutar("GENEL_TOPLAM"), d.tutar("GENEL_TOPLAM"));
    }
};

QEV_TEST_CLASS(SatirToplamTest)
#include "satirtoplamtest.moc"
