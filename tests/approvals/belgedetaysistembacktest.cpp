/*
 * Checks the calculations and texts behind the order detail without building its page: each test
 * passes JSON lines or an order to a static function of BelgeDetaySistemBack and compares what
 * comes back. The data functions hold the edge cases, mostly missing, null and zero fields, with
 * results worked out by hand. The Makine is opened before and closed after every test, and the
 * shipping address is read from a row stored while it is open.
 */
#include "onayfixture.h"

#include "classes/qevsatirdeposu.h"
#include "models/m_sabit_model.h"
#include "pages/onaylama/belgedetaysistemback.h"

#include "qevtestregistry.h"

using namespace onay;

// What the order detail makes of the server's lines and the order: the cost sums, the
// discount rate, a line's status and cells, and the commercial data from the local tables.
class BelgeDetaySistemBackTest : public QObject
{
    Q_OBJECT
    Makine m;

    // A line whose figures agree: 4 at 25 make 100, less the discount of 10 leaves 90, and over
    // the cost of 60 that is a profit of 30, or 50 percent. Fields in `ek` replace or extend
    // these, so a test names only what it changes.
    static Json satir(const Json &ek)
    {
        Json s{{"STOCKREF", 7},  {"CLIENTREF", 501}, {"IS_DEFINITION", "Un 50 kg"}, {"BIRIM_ADI", "Adet"},
               {"DOVIZ", "TL"},  {"AMOUNT", 4},      {"PRICE", 25.0},               {"KDV_HARIC_PRICE", 25.0},
               {"LINENET", 90.0}, {"DISTCOST", 10.0}, {"TOPLAM_INDIRIM_ORANI", 10}, {"SON_ALIS", 60.0},
               {"KAR_ORANI", 50}, {"KAR_TUTARI", 30}, {"TANIMLI_SATIS", 25.0},      {"DUEDATE", "2024-04-01T00:00:00"}};
        for (const auto &[k, v] : ek.items())
            s[k] = v;
        return s;
    }

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void costSumsCountOnlyLinesWithTheirCost_data()
    {
        QTest::addColumn<Json>("satirlar");
        QTest::addColumn<QList<double>>("beklenen"); // revenue, cost, profit, average
        // The third line has no SON_ALIS, so its 70 stays out of the revenue: 100 + 50 = 150
        // against 80 + 40 = 120, a profit of 30, which is 25 percent of the cost. The cost given
        // as text counts as a number.
        QTest::newRow("one line without cost")
            << Json::array({Json{{"LINENET", 100}, {"SON_ALIS", 80}}, Json{{"LINENET", 50.0}, {"SON_ALIS", "40"}},
                            Json{{"LINENET", 70}}})
            << QList<double>{150, 120, 30, 25};
        // The average is taken from rounded amounts: 49.5 / 50.5 gives 98.02, while the unrounded
        // 49.504 would give 98.03 and miss the tolerance.
        QTest::newRow("amounts as texts with a comma, rounded")
            << Json::array({Json{{"LINENET", "100,004"}, {"SON_ALIS", "50,5"}}}) << QList<double>{100, 50.5, 49.5, 98.02};
        // A missing LINENET counts as 0, so the whole cost is lost: -20 on 20 is -100 percent.
        QTest::newRow("cost without revenue") << Json::array({Json{{"SON_ALIS", 20}}}) << QList<double>{0, 20, -20, -100};
        // A cost of 0 is still a cost: the line counts, and the average is 0 because there is
        // nothing to divide by.
        QTest::newRow("zero cost") << Json::array({Json{{"LINENET", 10}, {"SON_ALIS", 0}}}) << QList<double>{10, 0, 10, 0};
        // A null cost is treated like a missing one, so the revenue of 10 is left out too.
        QTest::newRow("cost null") << Json::array({Json{{"LINENET", 10}, {"SON_ALIS", nullptr}}})
                                   << QList<double>{0, 0, 0, 0};
        QTest::newRow("no lines") << Json::array() << QList<double>{0, 0, 0, 0};
    }
    void costSumsCountOnlyLinesWithTheirCost()
    {
        QFETCH(Json, satirlar);
        QFETCH(QList<double>, beklenen);
        const auto depo = QevSatirDeposu::haritalardan(satirlar.get<std::vector<Json>>());
        QVERIFY(depo);
        const Json r = BelgeDetaySistemBack::maliyetHesapla(*depo);
        // The keys below follow the order of `beklenen`, which `i` walks in step with them.
        int i = 0;
        for (const char *k : {"ToplamTutar", "ToplamMaliyet", "ToplamKarTutari", "OrtalamaKar"})
            QVERIFY2(qAbs(r[k].get<double>() - beklenen[i++]) < 0.005, k);
    }

    void discountRate_data()
    {
        QTest::addColumn<Json>("siparis");
        QTest::addColumn<QString>("metin");
        // 15 / 150 is 10 percent. The space at the end belongs to the text, since the page puts
        // the currency sign right after it.
        QTest::newRow("15 on 150") << Json{{"GROSSTOTAL", 150}, {"TOTALDISCOUNTS", 15}} << "(% 10,00) ";
        QTest::newRow("no discount") << Json{{"GROSSTOTAL", 150}, {"TOTALDISCOUNTS", 0}} << "";
        QTest::newRow("discount missing counts 0") << Json{{"GROSSTOTAL", 150}} << "";
        // With no gross total to divide by, the text stays empty even though there is a discount.
        QTest::newRow("gross total 0") << Json{{"GROSSTOTAL", 0}, {"TOTALDISCOUNTS", 15}} << "";
        QTest::newRow("gross total missing") << Json{{"TOTALDISCOUNTS", 15}} << "";
    }
    void discountRate()
    {
        QFETCH(Json, siparis);
        QFETCH(QString, metin);
        QCOMPARE(BelgeDetaySistemBack::indirimOraniMetni(siparis), metin);
    }

    void lineStatusAndTint_data()
    {
        QTest::addColumn<Json>("ek");
        QTest::addColumn<QString>("ikon");
        QTest::addColumn<quint32>("renk");
        QTest::newRow("loss") << Json{{"KAR_ORANI", -3}} << "cancel" << 0x7DF44336u;
        // A null rate is shown like a loss, not like a line without a finding.
        QTest::newRow("no profit rate") << Json{{"KAR_ORANI", nullptr}} << "cancel" << 0x7DF44336u;
        // The icon and the tint judge differently: a price of 90 under the defined 100 changes the
        // icon, but the tint stays green because the line still earns 5 percent.
        QTest::newRow("under the defined price") << Json{{"KAR_ORANI", 5}, {"TANIMLI_SATIS", 100}, {"PRICE", 90}}
                                                 << "error" << 0x734CAF4Fu;
        QTest::newRow("at the defined price") << Json{{"KAR_ORANI", 5}, {"TANIMLI_SATIS", 90}, {"PRICE", 90}}
                                              << "check_circle" << 0x734CAF4Fu;
    }
    void lineStatusAndTint()
    {
        QFETCH(Json, ek);
        QFETCH(QString, ikon);
        QFETCH(quint32, renk);
        const Json s = satir(ek);
        QCOMPARE(BelgeDetaySistemBack::durumIkonu(BelgeDetaySistemBack::durum(s)), ikon);
        QCOMPARE(BelgeDetaySistemBack::satirRengi(s), renk);
    }

    void discounts_data()
    {
        QTest::addColumn<Json>("alan");
        QTest::addColumn<QString>("metin");
        // The field holds JSON as text, not a nested array. Rates are written as short as they go,
        // with a point: 10 and 2.5.
        QTest::newRow("two") << Json(R"([{"INDIRIM_ORANI":10},{"INDIRIM_ORANI":5}])") << "10% - 5%";
        QTest::newRow("one without a rate") << Json(R"([{"INDIRIM_ORANI":2.5},{}])") << "2.5% - %";
        QTest::newRow("empty list") << Json("[]") << "";
        // Text that does not parse gives no discounts, the same as an empty list, and no exception
        // reaches the caller.
        QTest::newRow("not JSON") << Json("{bozuk") << "";
        QTest::newRow("missing") << Json() << "";
    }
    void discounts()
    {
        QFETCH(Json, alan);
        QFETCH(QString, metin);
        Json s = satir({});
        // A null `alan` stands for the row where the line lacks the field altogether.
        if (!alan.is_null())
            s["INDIRIM_SATIRLARI_JSON"] = alan;
        QCOMPARE(BelgeDetaySistemBack::indirimler(s), metin);
    }

    void cellsOfALine()
    {
        // The fifth cell is the net unit price, LINENET over AMOUNT: 90 / 4 = 22.50. VAT reads
        // "Hariç" because KDV_HARIC_PRICE equals PRICE; the ninth cell is empty for want of
        // discount rows.
        const QStringList h = BelgeDetaySistemBack::hucreler(satir({{"LINEEXP", "acil"}}));
        QCOMPARE(h, QStringList({"Un 50 kg", "4,00 Adet", "25,00", "TL 25,00", "TL 22,50", "Hariç", "10,00", "10,00%", "",
                                 "TL 90,00", "60,00", "50,00%", "30,00", "acil", "01.04.2024"}));
        // The table has one column more than the cells, the status icon in front, so heading 10
        // belongs to cell 9, the line total.
        QCOMPARE(BelgeDetaySistemBack::sutunBasliklari().size(), h.size() + 1);
        QCOMPARE(BelgeDetaySistemBack::sutunBasliklari()[10], QStringLiteral("S. Toplam"));
        // Without a name the explanation; at quantity 0 the unit price; VAT included;
        // without a delivery date the first day of 1970.
        Json s = satir({{"AMOUNT", 0}, {"KDV_HARIC_PRICE", 21.0}, {"LINEEXP", "serbest"}});
        s.erase("IS_DEFINITION");
        s.erase("DUEDATE");
        const QStringList b = BelgeDetaySistemBack::hucreler(s);
        QCOMPARE(b[0], QStringLiteral("serbest"));
        QCOMPARE(b[4], QStringLiteral("TL 25,00"));
        QCOMPARE(b[5], QStringLiteral("Dahil"));
        QCOMPARE(b[14], QStringLiteral("01.01.1970"));
    }

    void commercialDataFromTheLocalTables()
    {
        QVERIFY(satirEkle("M_SHIPINFO", Json{{"LOGICALREF", 31}, {"CLIENTREF", 501}, {"CODE", "S1"},
                                             {"NAME", "Depo Girişi"}, {"ADDR1", "Sanayi Cad. 5"}}));
        // The constants are filled in by hand here, which leaves the shipping address as the one
        // value looked up in the database.
        M_SABIT_MODEL sabit;
        sabit.odemePlanlari = Json::array({Json{{"LOGICALREF", 2}, {"DEFINITION_", "30 Gün"}},
                                           Json{{"LOGICALREF", 3}, {"DEFINITION_", "60 Gün"}}});
        sabit.ticariIslemGruplari = Json::array({Json{{"GCODE", "TOPTAN"}, {"GDEF", "Toptan Satış"}}});
        sabit.tasiyicilar = Json::array({Json{{"CODE", "ARAS"}, {"TITLE", "Aras Kargo"}}});
        // PAYDEFREF is text and must still find the plan numbered 3; the carrier code is in no
        // list and the second explanation is null, and both must come out empty.
        const Json siparis{{"SHIPINFOREF", 31},   {"PAYDEFREF", "3"},     {"TRADINGGRP", "TOPTAN"},
                           {"SHPAGNCOD", "YOK"},  {"GENEXP1", "Kapıya"}, {"GENEXP2", nullptr}};
        const Json b = BelgeDetaySistemBack::belgeBilgileri(siparis, sabit);
        QCOMPARE(b, (Json{{"SEVK_ADRESI", "Depo Girişi - Sanayi Cad. 5"},
                          {"ODEME_PLANI", "60 Gün"},
                          {"TICARI_ISLEM_GRUBU", "Toptan Satış"},
                          {"TASIYICI_KODU", ""},
                          {"ACIKLAMA1", "Kapıya"},
                          {"ACIKLAMA2", ""},
                          {"ACIKLAMA3", ""}}));
        // Without a shipping reference or any constants everything stays empty.
        const Json bos = BelgeDetaySistemBack::belgeBilgileri(Json::object(), M_SABIT_MODEL());
        for (const auto &[k, v] : bos.items())
            QCOMPARE(v, Json(""));
    }
};

QEV_TEST_CLASS(BelgeDetaySistemBackTest)
#include "belgedetaysistembacktest.moc"
