// Weights of document lines, rows of one item and the item groups, on a real database.
#include "qevtestregistry.h"
#include "searchfixture.h"

class StokAgirlikTest : public QObject
{
    Q_OBJECT
    AramaDb db;

private Q_SLOTS:
    void init()
    {
        QVERIFY(db.ac());
        QVERIFY(AramaDb::birim(1, "ADET", 1));
        QVERIFY(AramaDb::birim(2, "KOLI", 0));
        QVERIFY(AramaDb::koy("M_UNITSETL", Json{{"LOGICALREF", 3}, {"CODE", "X"}, {"MAINUNIT", 0}})); // no name
        QVERIFY(AramaDb::urun(1, {{"NAME", "Un"}}, {{1, "B1", 0.5}, {2, "B2", 6.0}}));
        QVERIFY(AramaDb::urun(2, {{"NAME", "Tuz"}}, {{1, "B3"}}));
        QVERIFY(AramaDb::urun(3, {{"NAME", nullptr}}, {{3, "B4", 2.0}}));
    }
    void cleanup() { db.kapat(); }

    void satirAgirliklariVeBirimToplamlari()
    {
        BllViewStokKarti repo;
        const Json r = repo.stokAgirliklariGetir({
            StokAgirlik(1, 1, 4),  // 0.5 x 4
            StokAgirlik(1, 2, 2),  // 6 x 2
            StokAgirlik(2, 1, 3),  // no weight: 0
            StokAgirlik(1, -1, 5), // no unit line: finds nothing
            StokAgirlik(99, 1, 1), // not a local item
            StokAgirlik(3, 3, 1),  // item and unit without names
            StokAgirlik(1, 1, 1),
            StokAgirlik(1, 2, -1), // no quantity: weighs nothing, takes nothing off
        });
        const Json satirlar = Json::array({
            {{"urunAdi", "Un"}, {"birimAdi", "ADET"}, {"agirlik", 2.0}},
            {{"urunAdi", "Un"}, {"birimAdi", "KOLI"}, {"agirlik", 12.0}},
            {{"urunAdi", "Tuz"}, {"birimAdi", "ADET"}, {"agirlik", 0.0}},
            {{"urunAdi", ""}, {"birimAdi", ""}, {"agirlik", 2.0}},
            {{"urunAdi", "Un"}, {"birimAdi", "ADET"}, {"agirlik", 0.5}},
            {{"urunAdi", "Un"}, {"birimAdi", "KOLI"}, {"agirlik", 0.0}},
        });
        QCOMPARE(r["stokAgirliklari"], satirlar);
        QCOMPARE(r["stokAgirliklariBirimGrup"], Json::array({{{"birimAdi", "ADET"}, {"agirlik", 2.5}},
                                                             {{"birimAdi", "KOLI"}, {"agirlik", 12.0}},
                                                             {{"birimAdi", ""}, {"agirlik", 2.0}}}));
        const Json bos = repo.stokAgirliklariGetir({});
        QCOMPARE(bos, Json({{"stokAgirliklari", Json::array()}, {"stokAgirliklariBirimGrup", Json::array()}}));
        // A line built from the document editor's map: missing values are -1.
        const StokAgirlik s = StokAgirlik::fromJson(Json{{"stokId", 1}, {"miktar", 2.5}});
        QCOMPARE(s.stokBirimId, -1);
        QCOMPARE(s.miktar, 2.5);
    }

    void birUrununSatirlari()
    {
        BllViewStokKarti repo;
        auto hepsi = repo.stokGetirIDBazli(1);
        QVERIFY(hepsi.ok());
        QCOMPARE(int(hepsi->size()), 2);
        auto koli = repo.stokGetirIDBazli(1, 2);
        QVERIFY(koli.ok());
        QCOMPARE(int(koli->size()), 1);
        QCOMPARE(koli->front()["UNIT_BARCODE"], Json("B2"));
        QVERIFY(repo.stokGetirIDBazli(1, 3)->empty());
    }

    void urunGruplari()
    {
        for (auto [ref, kod] : std::vector<std::pair<int, Json>>{{10, "b"}, {11, "A"}, {12, ""}, {13, nullptr},
                                                                 {14, "A"}, {15, "Ç"}, {16, "a"}})
            QVERIFY(AramaDb::urun(ref, {{"STGRPCODE", kod}}, {}));
        // The item list reads them on the window's connection, the till on a worker's own:
        // both give every group, and neither warns that it could not read them.
        const Json pencereden = BllViewStokKarti().kategoriler();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Ürün grupları okunamadı")));
        const Json isciden = BllViewStokKarti::kategorilerArkada().result();
        for (const Json &liste : {pencereden, isciden}) {
            QStringList adlar;
            for (const Json &g : liste) {
                QCOMPARE(g["ID"], g["NAME"]);
                adlar << toQString(g["NAME"].get<std::string>());
            }
            // Character-code order: capitals before small letters, Ç after both.
            QCOMPARE(adlar, QStringList({"Tümü", "A", "a", "b", "Ç"}));
        }
    }
};

QEV_TEST_CLASS(StokAgirlikTest)
#include "stokagirliktest.moc"
