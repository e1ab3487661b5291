// The collection receipt: a cash and a card collection against golden pages, the design
// choice, the rate and currency rules, the balances and the due date.
#include "printingfixture.h"
#include "qevtestregistry.h"

using namespace baski;

namespace {

constexpr qint64 kTahsilatCarisi = 31;

Json tahsilatTasarimi(qint64 id, const QString &sablon)
{
    return Json{{"ID", id}, {"NAME", "Makbuz"}, {"SPEC_FIELD1", "TMT"}, {"PAPER_WITH", ""}, {"CUSTOM_DESIGN", toStd(sablon)}};
}

} // namespace

class TahsilatYazdirTest : public QObject
{
    Q_OBJECT

    Makine m;

    static bool cariKoy(qint64 ref, qint64 doviz, double dovizliBakiye)
    {
        return satirEkle("M_CLCARD", Json{{"LOGICALREF", ref},
                                          {"CODE", "M-" + std::to_string(ref)},
                                          {"DEFINITION_", "Öz Şahin & Ortakları"},
                                          {"DEBIT", 1000.0},
                                          {"CREDIT", 400.0},
                                          {"CCURRENCY", doviz},
                                          {"DOVIZLI_BAKIYE", dovizliBakiye}});
    }
    // A stored collection; its id.
    static qint64 tahsilatKoy(Json ek)
    {
        Json t{{"CP_TYPE", 1},     {"M_TYPE", 1},  {"CLCARD_ID", kTahsilatCarisi},     {"FICHE_NO", "T-0001"},
               {"TITLE", "Tahsilat"}, {"TOTAL", 300.0}, {"DESCR", "Peşin <ödeme>"}, {"EXPIRY_DATE", "2026-03-20 00:00:00.000"},
               {"STATUS", 1},       {"IS_SYNC", 0}};
        for (const auto &[k, v] : ek.items())
            t[k] = v;
        auto id = BaseRepository("M_COLLECTION_PAYMENT").insertOrUpdate(t, {.insert = true});
        return id && *id ? **id : -1;
    }
    std::optional<QString> tahsilat(qint64 id, std::optional<double> kur = std::nullopt,
                                    std::optional<double> eski = std::nullopt, std::optional<double> yeni = std::nullopt,
                                    qint64 tasarimId = -1, std::optional<std::vector<Json>> satirlar = std::nullopt)
    {
        BtYazici y;
        return calistir(y.tahsilat(id, kur, eski, std::move(satirlar), tasarimId, yeni));
    }

private slots:
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(satirEkle("M_CURRENCY_TYPE", Json{{"DovizTipi", 1}, {"DovizKisaltma", "USD"}, {"EfektifSatis", 30.0}}));
        Static::ayarlarJsonSistem()["TAHSILAT_UST_BILGI"] = "Lumar Gıda Tahsilat Makbuzu";
    }
    void cleanup() { m.kapat(); }

    // The built-in receipt, from the view, with the balances of the customer's card.
    void nakitGolden()
    {
        QVERIFY(cariKoy(kTahsilatCarisi, 0, 0));
        const qint64 id = tahsilatKoy(Json::object());
        QVERIFY(id > 0);
        QVERIFY(goldenIle(tahsilat(id).value_or("<yok>"), QStringLiteral("tahsilat-nakit.html")));
    }

    // A card collection in dollars with its bank account, the balances and the rate the
    // entry used.
    void krediKartiGolden()
    {
        QVERIFY(cariKoy(kTahsilatCarisi, 1, 100));
        QVERIFY(satirEkle("M_BANK_ACC", Json{{"LOGICALREF", 12}, {"DEFINITION_", "Ziraat POS Şişli"}}));
        const qint64 id = tahsilatKoy(Json{{"M_TYPE", 4}, {"BANKACC_REF", 12}, {"TOTAL", 600.0}, {"FICHE_NO", "KK-9"}});
        QVERIFY(goldenIle(tahsilat(id, std::nullopt, 600.0, 0.0).value_or("<yok>"), QStringLiteral("tahsilat-kart.html")));
    }

    void kurVeDoviz_data()
    {
        QTest::addColumn<qint64>("cariDovizi");
        QTest::addColumn<double>("satirKuru");
        QTest::addColumn<double>("verilenKur");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("the customer's currency") << 1LL << 30.0 << -1.0 << "30,00|USD|10,00";
        QTest::newRow("a rate of 0 counts 1, the code stays") << 1LL << 0.0 << -1.0 << "1,00|USD|300,00";
        QTest::newRow("a negative rate counts 1") << 1LL << -4.0 << -1.0 << "1,00|USD|300,00";
        QTest::newRow("no currency row: 1 and TRY") << 7LL << 30.0 << -1.0 << "1,00|TRY|300,00";
        QTest::newRow("a rate handed in wins, in TRY") << 1LL << 30.0 << 2.5 << "2,50|TRY|120,00";
    }
    void kurVeDoviz()
    {
        QFETCH(qint64, cariDovizi);
        QFETCH(double, satirKuru);
        QFETCH(double, verilenKur);
        QFETCH(QString, beklenen);
        QVERIFY(QevSqlite::exec("UPDATE M_CURRENCY_TYPE SET EfektifSatis = " + std::to_string(satirKuru)).ok());
        QVERIFY(cariKoy(kTahsilatCarisi, cariDovizi, 0));
        QVERIFY(Makine::tasarimlarKoy(Json::array({tahsilatTasarimi(5, "#Kur#|#Doviz#|#TutarDovizli#*-*{}")})));
        Static::ayarlarJson()["PRINT_DESIGN_TMT"] = 5;
        const qint64 id = tahsilatKoy(Json::object());
        QCOMPARE(tahsilat(id, verilenKur > 0 ? std::optional<double>(verilenKur) : std::nullopt).value_or("<yok>"),
                 beklenen);
    }

    void tasarimSecimi()
    {
        QVERIFY(cariKoy(kTahsilatCarisi, 0, 0));
        QVERIFY(Makine::tasarimlarKoy(Json::array({tahsilatTasarimi(5, "A*-*{}"), tahsilatTasarimi(6, "B*-*{}")})));
        const qint64 id = tahsilatKoy(Json::object());
        // Unset, the default design is none: the built-in receipt.
        QVERIFY(tahsilat(id).value_or("").contains("Makbuzu"));
        Static::ayarlarJson()["PRINT_DESIGN_TMT"] = 6;
        QCOMPARE(tahsilat(id, {}, {}, {}, 0), QStringLiteral("B"));
        QCOMPARE(tahsilat(id, {}, {}, {}, 5), QStringLiteral("A"));
        // A chosen id that matches nothing: the built-in receipt, not the default.
        QVERIFY(tahsilat(id, {}, {}, {}, 77).value_or("").contains("Makbuzu"));
    }

    void bakiyelerVeTurler()
    {
        QVERIFY(cariKoy(kTahsilatCarisi, 1, 100));
        QVERIFY(Makine::tasarimlarKoy(Json::array(
            {tahsilatTasarimi(5, "#TahsilatTuru#|#EskiBakiye#|#YeniBakiye#|#EskiBakiyeDovizli#|#YeniBakiyeDovizli#|#BankaHesapBilgi#*-*\r\n{\r\n}\r\n")})));
        Static::ayarlarJson()["PRINT_DESIGN_TMT"] = 5;
        // The collection list hands the row in, without balances: both are DEBIT - CREDIT.
        const Json satirTahsilat{{"M_TYPE", 2}, {"CP_TYPE", 1}, {"CLCARD_ID", kTahsilatCarisi}, {"TOTAL", 300.0}, {"DEBIT", 900.0},
                                 {"CREDIT", 100.0}, {"EXPIRY_DATE", "2026-04-01T00:00:00"}};
        QCOMPARE(tahsilat(-1, {}, {}, {}, -1, std::vector<Json>{satirTahsilat}),
                 QStringLiteral("Cek|800,00|800,00|110,00|100,00|"));
        // A payment (to the customer): the currency balance before was the amount less.
        Json odeme = satirTahsilat;
        odeme["M_TYPE"] = 3;
        odeme["CP_TYPE"] = 2;
        odeme["TUTAR"] = 50.0;
        QCOMPARE(tahsilat(-1, {}, {}, {}, -1, std::vector<Json>{odeme}),
                 QStringLiteral("Senet|800,00|850,00|90,00|100,00|"));
        // A card collection whose account is not stored prints no account.
        Json kart = satirTahsilat;
        kart["M_TYPE"] = 4;
        kart["BANKACC_REF"] = 99;
        QCOMPARE(tahsilat(-1, {}, {}, {}, -1, std::vector<Json>{kart}), QStringLiteral("Kredi|800,00|800,00|110,00|100,00|"));
    }

    void vadeTarihi()
    {
        QVERIFY(cariKoy(kTahsilatCarisi, 0, 0));
        QVERIFY(Makine::tasarimlarKoy(Json::array({tahsilatTasarimi(5, "[#VadeTarihi#]*-*{}")})));
        Static::ayarlarJson()["PRINT_DESIGN_TMT"] = 5;
        QCOMPARE(tahsilat(tahsilatKoy(Json::object())), QStringLiteral("[20.03.2026]"));
        // Without a due date the receipt still prints, with none.
        QCOMPARE(tahsilat(tahsilatKoy(Json{{"EXPIRY_DATE", nullptr}})), QStringLiteral("[]"));
        QVERIFY(!tahsilat(tahsilatKoy(Json{{"EXPIRY_DATE", "yarın"}})));
    }

    void kayitYoksaBosSayfa() { QCOMPARE(tahsilat(4242), QString()); }

    void okunamayanTasarim()
    {
        QVERIFY(cariKoy(kTahsilatCarisi, 0, 0));
        const qint64 id = tahsilatKoy(Json::object());
        Static::ayarlarJson()["PRINT_DESIGN_TMT"] = 5;
        for (const Json &t : {tahsilatTasarimi(5, "tek parça"), tahsilatTasarimi(5, "a*-*[]"),
                              Json{{"ID", 5}, {"PAPER_WITH", "x"}, {"CUSTOM_DESIGN", "a*-*{}"}}}) {
            QVERIFY(QevSqlite::exec("DELETE FROM M_PRINT_DESIGN").ok());
            QVERIFY(Makine::tasarimlarKoy(Json::array({t})));
            QVERIFY(!tahsilat(id));
        }
        QVERIFY(QevSqlite::exec("DELETE FROM M_PRINT_DESIGN").ok());
        QVERIFY(satirEkle("M_PRINT_DESIGN", Json{{"DESIGN_JSON", "{\"ID\": 5}"}}));
        QVERIFY(!tahsilat(id));
    }
};

QEV_TEST_CLASS(TahsilatYazdirTest)
#include "tahsilatyazdirtest.moc"
