// The customer list's search: the filter's conditions on the real customer table, the
// values bound, the row limit, and the deciphered list when the field cipher is on.
#include "customerlistfixture.h"
#include "classes/qevalansifreleyici.h"
#include "classes/sifrelimusteridizini.h"
#include "pages/musteri/musterilisteback.h"
#include "qevtestregistry.h"

using namespace cari;

// QFETCH and addColumn carry the condition through QVariant, which needs this declaration. It
// stands at global scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(MusteriAramaKosulu)

namespace {

// Keeps the order the search returned, so each comparison checks the order as well as the members.
// A row without a readable reference becomes -1 and so fails the comparison instead of dropping
// out unnoticed.
QList<qint64> refler(const Rows &rows)
{
    QList<qint64> l;
    for (const Json &r : rows)
        l << QevAlan::tamSayi(r, "LOGICALREF").value_or(-1);
    return l;
}

// Status 0 leaves the cards that are not in use out. Balance 0 and card type 0 add no condition:
// cards of type 1, type 2 and no type all pass.
MusteriAramaKosulu baslangic()
{
    MusteriAramaKosulu k;
    k.statu = 0;
    k.bakiye = 0.0;
    k.kartTipi = 0;
    return k;
}

// Each case names only what differs from the start filter. Status 0 therefore stays in force, and
// card 2 is missing from every result whose case does not change the status.
MusteriAramaKosulu ile(std::function<void(MusteriAramaKosulu &)> f)
{
    MusteriAramaKosulu k = baslangic();
    f(k);
    return k;
}

} // namespace

// Runs the filter against five cards that init() stores before each case, data rows included. The
// cases differ in one or two fields, and the cards are chosen so that a condition applied wrongly
// changes the list of references found.
class MusteriAramaTest : public QObject
{
    Q_OBJECT
    CariOrtami a;

private Q_SLOTS:
    void init()
    {
        QVERIFY(a.ac());
        // The extra fields are merged last, so a key given there would replace a common one.
        // Reference 3 gets the code 120.3, which the text search below relies on.
        const auto kart = [](qint64 ref, int aktif, const char *sehir, const char *ilce, double borc, double alacak,
                             Json ek) {
            Json k{{"LOGICALREF", ref}, {"CODE", "120." + std::to_string(ref)}, {"DEFINITION_", "Cari " + std::to_string(ref)},
                   {"ACTIVE", aktif}, {"CITY", sehir}, {"TOWN", ilce}, {"DEBIT", borc}, {"CREDIT", alacak}};
            k.update(ek);
            return CariOrtami::kart(k);
        };
        // The balance is 200 - 19.1 = 180.9, just above card 3's exact 180 and card 5's 179.99.
        // These three tell the comparison operators apart.
        QVERIFY(kart(1, 0, "İZMİR", "BORNOVA", 200.0, 19.1, {{"SPECODE", "A"}, {"CARDTYPE", 1}}));
        QVERIFY(kart(2, 1, "ANKARA", "ÇANKAYA", 500.0, 0.0, Json::object()));
        QVERIFY(kart(3, 0, "IĞDIR", "MERKEZ", 180.0, 0.0, {{"CYPHCODE", "Y1"}, {"SPECODE2", "B2"}, {"CARDTYPE", 2}}));
        // The code Z4 contains Z, which separates an equal match from a contained one. The quote
        // in the city tests the binding.
        QVERIFY(kart(4, 0, "O'Kent", "", 0.0, 0.0, {{"SPECODE5", "Z"}, {"SPECODE4", "Z4"}}));
        QVERIFY(kart(5, 0, "İzmir", "Karşıyaka", 179.99, 0.0, {{"SPECODE3", "C"}}));
    }
    void cleanup() { a.kapat(); }

    void kosullar_data()
    {
        QTest::addColumn<MusteriAramaKosulu>("kosul");
        QTest::addColumn<QList<qint64>>("bulunan");
        QTest::newRow("start: cards in use") << baslangic() << QList<qint64>{1, 3, 4, 5};
        QTest::newRow("status 1: not in use") << ile([](auto &k) { k.statu = 1; }) << QList<qint64>{2};
        QTest::newRow("status 2: all") << ile([](auto &k) { k.statu = 2; }) << QList<qint64>{1, 2, 3, 4, 5};
        QTest::newRow("no status: all") << ile([](auto &k) { k.statu.reset(); }) << QList<qint64>{1, 2, 3, 4, 5};
        // Uncut, 180.9 would lose card 3, whose balance is 180.
        QTest::newRow("180.9 at least: cut to 180")
            << ile([](auto &k) { k.bakiye = 180.9, k.operatorId = 2; }) << QList<qint64>{1, 3};
        // Card 1's 180.9 is above the cut 180, and card 3 only equals it. Uncut, the amount would
        // be the same as card 1's own balance.
        QTest::newRow("180.9 greater: cut to 180") << ile([](auto &k) { k.bakiye = 180.9, k.operatorId = 1; })
                                                   << QList<qint64>{1};
        // Only the typed amount is cut, not the stored balance: card 1 with 180.9 does not count
        // as 180.
        QTest::newRow("equal to 180") << ile([](auto &k) { k.bakiye = 180.0, k.operatorId = 5; }) << QList<qint64>{3};
        QTest::newRow("below 180") << ile([](auto &k) { k.bakiye = 180.0, k.operatorId = 3; }) << QList<qint64>{4, 5};
        QTest::newRow("amount 0: no balance condition") << ile([](auto &k) { k.bakiye = 0.0, k.operatorId = 2; })
                                                        << QList<qint64>{1, 3, 4, 5};
        QTest::newRow("no amount") << ile([](auto &k) { k.bakiye.reset(), k.operatorId = 2; }) << QList<qint64>{1, 3, 4, 5};
        // No card in use reaches 500, so a comparison that slipped in with operator 0 would show
        // as a shorter or empty list.
        QTest::newRow("operator 0: no balance condition") << ile([](auto &k) { k.bakiye = 500.0, k.operatorId = 0; })
                                                          << QList<qint64>{1, 3, 4, 5};
        QTest::newRow("operator not in the list") << ile([](auto &k) { k.bakiye = 100.0, k.operatorId = 9; })
                                                  << QList<qint64>{1, 3, 4, 5};
        QTest::newRow("special code") << ile([](auto &k) { k.ozelKod = "A"; }) << QList<qint64>{1};
        QTest::newRow("authority code") << ile([](auto &k) { k.yetkiKod = "Y1"; }) << QList<qint64>{3};
        QTest::newRow("special code 2") << ile([](auto &k) { k.ozelKod2 = "B2"; }) << QList<qint64>{3};
        QTest::newRow("special code 3") << ile([](auto &k) { k.ozelKod3 = "C"; }) << QList<qint64>{5};
        QTest::newRow("special codes 4 and 5") << ile([](auto &k) { k.ozelKod4 = "Z4", k.ozelKod5 = "Z"; })
                                               << QList<qint64>{4};
        QTest::newRow("special code is equal, not contained") << ile([](auto &k) { k.ozelKod4 = "Z"; }) << QList<qint64>{};
        QTest::newRow("card type") << ile([](auto &k) { k.kartTipi = 2; }) << QList<qint64>{3};
        QTest::newRow("city folded: izmir") << ile([](auto &k) { k.sehir = "izmir"; }) << QList<qint64>{1, 5};
        // Part of the name is enough, and the stored İZMİR and İzmir both match.
        QTest::newRow("city typed with capital İ") << ile([](auto &k) { k.sehir = "İZM"; }) << QList<qint64>{1, 5};
        QTest::newRow("city: dotless ı finds I") << ile([](auto &k) { k.sehir = "ığdır"; }) << QList<qint64>{3};
        QTest::newRow("city: dotted i does not find I") << ile([](auto &k) { k.sehir = "igdir"; }) << QList<qint64>{};
        QTest::newRow("town folded") << ile([](auto &k) { k.ilce = "KARŞIYAKA"; }) << QList<qint64>{5};
        QTest::newRow("city and town") << ile([](auto &k) { k.sehir = "izmir", k.ilce = "born"; }) << QList<qint64>{1};
        QTest::newRow("a quote in the city is text") << ile([](auto &k) { k.sehir = "o'k"; }) << QList<qint64>{4};
        // Pasted into the statement, this text would make the condition true for every card. Bound
        // as a value, it is a city name that no card has.
        QTest::newRow("a quote does not change the statement")
            << ile([](auto &k) { k.sehir = "x' or '1'='1"; }) << QList<qint64>{};
    }
    void kosullar()
    {
        QFETCH(MusteriAramaKosulu, kosul);
        QFETCH(QList<qint64>, bulunan);
        MusteriListeBack back;
        QCOMPARE(refler(back.musteriAra(QString(), kosul)), bulunan);
        // Every value goes in bound: the condition holds a mark for each and none of them.
        const auto [metin, degerler] = MusteriListeBack::aramaKosulu(kosul);
        // A value without a mark, or a mark without a value, would shift every later binding onto
        // the wrong field.
        QCOMPARE(qsizetype(std::count(metin.begin(), metin.end(), '?')), qsizetype(degerler.size()));
        for (const QString &v : {kosul.sehir, kosul.ilce})
            if (!v.isEmpty())
                QVERIFY(!QString::fromStdString(metin).contains(v));
    }

    // The search text and the filter together, cut to the row limit.
    void metinVeSatirSiniri()
    {
        MusteriListeBack back;
        // The code 120.2 does exist, but card 2 is not in use. Text and filter must both hold, so
        // the second search is empty.
        QCOMPARE(refler(back.musteriAra(QStringLiteral("120.3"), baslangic())), (QList<qint64>{3}));
        QCOMPARE(refler(back.musteriAra(QStringLiteral("120.2"), baslangic())), QList<qint64>{});
        // The limit counts rows that passed the filter. Cutting the table to two rows first would
        // leave cards 1 and 2, and then only card 1.
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        QCOMPARE(refler(MusteriListeBack().musteriAra(QString(), baslangic())), (QList<qint64>{1, 3}));
    }

    // With the field cipher on only the search index's titles count: no filter, in table
    // order up to the row limit.
    void sifreliListedeYalnizUnvan()
    {
        // Card 7 is out of use and in another city, and neither 7 nor 8 has a balance, so the
        // filter below would refuse both. Card 9 differs by title alone.
        QVERIFY(CariOrtami::kart(Json{{"LOGICALREF", 7}, {"DEFINITION_", "İzmir Gıda"}, {"ACTIVE", 1}, {"CITY", "İZMİR"}}));
        QVERIFY(CariOrtami::kart(Json{{"LOGICALREF", 8}, {"DEFINITION_", "Ankara Gıda"}, {"ACTIVE", 0}}));
        QVERIFY(CariOrtami::kart(Json{{"LOGICALREF", 9}, {"DEFINITION_", "Yapı"}, {"ACTIVE", 0}}));
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        auto dizin = SifreliMusteriDizini::kur(QevAlanSifreleyici::cihazSifreleyici());
        QVERIFY(dizin);
        SifreliMusteriDizini::etkin() = *dizin;
        const MusteriAramaKosulu k = ile([](auto &k) { k.statu = 0, k.sehir = "ankara", k.bakiye = 1000.0, k.operatorId = 1; });
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        QCOMPARE(refler(MusteriListeBack().musteriAra(QStringLiteral("gıda"), k)), (QList<qint64>{7, 8}));
        Static::ayarlarJson()["LIST_AMOUNT"] = 1;
        QCOMPARE(refler(MusteriListeBack().musteriAra(QStringLiteral("gıda"), k)), (QList<qint64>{7}));
        // The active index is shared by the whole program and the fixture does not clear it, so it
        // is dropped here before another case runs.
        SifreliMusteriDizini::etkin().reset();
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc include that follows has to
// stay.
QEV_TEST_CLASS(MusteriAramaTest)
#include "musteriaramatest.moc"
