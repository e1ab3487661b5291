// The text of a document's totals written straight from its records: byte for byte what
// the map's JSON text gives, for lines of every kind of value, the header and the cylinder
// slip's two sides, and the same refusal of a text that is not UTF-8.
#include "models/line_details.h"
#include "models/m_order_fiche.h"
#include "models/m_order_line.h"
#include "qevtestregistry.h"

#include <QtTest>

namespace {

M_ORDER_LINE satir(int i)
{
    M_ORDER_LINE l;
    l.set("PK_ID", 100 + i);
    l.set("ORDFICHEREF", -1);
    l.set("STOCKREF", i % 2 ? qint64(9007199254740993) : qint64(-5));
    l.set("PRICE", i % 2 ? 0.1 + 0.2 : 1e-7);
    l.set("AMOUNT", 3.0);
    l.set("VAT", 20.0);
    l.set("SATIR_GENELTOPLAM", 1234567.891);
    l.set("STOCK_NAME", i % 2 ? "ÇAY BARDAĞI \"özel\" 250 ML" : "ters\\bölü\nsatır\tsekme\x01");
    l.set("SPEC_FIELD1", Json());
    return l;
}

} // namespace

class KayitMetniTest : public QObject
{
    Q_OBJECT

private slots:
    void haritaninMetniyleAyni_data()
    {
        QTest::addColumn<int>("satirSayisi");
        QTest::addColumn<bool>("baslikli");
        QTest::addColumn<bool>("girisCikis");
        QTest::newRow("satirsiz") << 0 << false << false;
        QTest::newRow("satirlar") << 3 << false << false;
        QTest::newRow("baslik ve iki yon") << 2 << true << true;
    }
    void haritaninMetniyleAyni()
    {
        QFETCH(int, satirSayisi);
        QFETCH(bool, baslikli);
        QFETCH(bool, girisCikis);
        LINE_DETAILS d;
        for (int i = 0; i < satirSayisi; ++i)
            d.DETAYLAR.push_back(satir(i));
        d.set("TOPLAM", 0.1 + 0.2);
        d.set("GENEL_TOPLAM", 1e21);
        d.set("TOPLAM_KDV_GROUP", Json::array({Json{{"KDV_ORANI", 20.0}, {"TOPLAM_KDV", 3.5}}}));
        if (baslikli) {
            M_ORDER_FICHE b;
            b.set("PK_ID", 7);
            b.set("FICHENO", "SLS-000007");
            d.ORDER_FICHE = b;
        }
        if (girisCikis) {
            d.GIREN_DETAYLAR.push_back(satir(5));
            d.CIKAN_DETAYLAR.push_back(satir(6));
            d.CIKAN_DETAYLAR.push_back(satir(7));
        }
        const std::string beklenen = d.toJson().dump();
        QCOMPARE(QString::fromStdString(d.jsonMetni()), QString::fromStdString(beklenen));
    }

    void utf8OlmayanMetinReddedilir()
    {
        LINE_DETAILS d;
        M_ORDER_LINE l = satir(1);
        l.set("STOCK_NAME", std::string("bozuk \xC3"));
        d.DETAYLAR.push_back(l);
        QVERIFY_THROWS_EXCEPTION(Json::exception, d.toJson().dump());
        QVERIFY_THROWS_EXCEPTION(Json::exception, d.jsonMetni());
    }
};

QEV_TEST_CLASS(KayitMetniTest)
#include "kayitmetnitest.moc"
