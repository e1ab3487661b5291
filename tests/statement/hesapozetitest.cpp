/*
 * Builds the account summary and the collections list from JSON rows and compares what they show
 * with expected text. For the summary, a data row's JSON becomes a statement, the page is shown
 * through the shared Ortam member, and its table is flattened into strings for one comparison. The
 * collections list is checked through the HTML of its PDF page instead. Both pages take their rows
 * in the constructor, so no service reply is set up.
 */
#include "statementfixture.h"

#include "classes/static.h"
#include "pages/musteri/musteri_raporlar/musterihesapozeti.h"
#include "pages/musteri/musteri_raporlar/musteritahsilatlarpage.h"
#include "qevtestregistry.h"
#include "ui/qwtable.h"

#include <QTableWidget>
#include <QTest>

using namespace ekran;
using namespace extre;

namespace {

// Turns each table row into its cell texts joined by a bar, for example "Havale|0,00|12,50". The
// header is not included, and every cell must have an item, since item() returns null for an unset
// one.
QStringList tabloSatirlari(const QTableWidget *t)
{
    QStringList l;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList s;
        for (int c = 0; c < t->columnCount(); ++c)
            s << t->item(r, c)->text();
        l << s.join(QLatin1Char('|'));
    }
    return l;
}

} // namespace

// The account summary and the collections list over statements handed in: the grouping
// by transaction code, the grand total, and the collections list's columns.
class HesapOzetiTest : public QObject
{
    Q_OBJECT
    Ortam o;

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        // The expected amounts below are written with two decimals, so the setting is fixed before
        // each case.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    }
    void cleanup() { o.kapat(); }

    void summaryGroupsByCodeInFirstSeenOrder_data()
    {
        QTest::addColumn<QString>("satirlar"); // [TRCODE, ISLEM_ADI, DEBIT, CREDIT]
        // Rows are separated by semicolons and cells by bars, in the form tabloSatirlari gives.
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("empty statement") << "[]" << "Genel Toplam|0,00|0,00";
        // Code 38 sums to 100 + 3432 = 3532 and keeps the name of its first row, not the one with
        // (USD); code 1 sums to 40.5 + 9.5 = 50. The raw string needs the x delimiter because the
        // text itself contains a bracket followed by a quote.
        QTest::newRow("codes in first-seen order, named after the first row")
            << R"x([[38,"Toptan Satış",100,0],[1,"Nakit",0,40.5],[38,"Toptan Satış (USD)",3432,0],[1,"Nakit",0,9.5]])x"
            << "Toptan Satış|3.532,00|0,00;Nakit|0,00|50,00;Genel Toplam|3.532,00|50,00";
        // Codes 0 and -1 are left out of the groups and of the grand total. An amount sent as the
        // text "12.5" counts as 12.5, while null and "abc" count as zero.
        QTest::newRow("no accounting movement never counts")
            << R"([[0,"Sevk",5,5],[-1,"Sipariş",7,0],[20,"Havale",0,"12.5"],[20,"Havale",null,"abc"]])"
            << "Havale|0,00|12,50;Genel Toplam|0,00|12,50";
        // The text "70" and the number 70 fall into one group, 20 + 5 = 25.
        QTest::newRow("code as text") << R"([["70","Kredi",0,20],[70,"Kredi",0,5]])"
                                      << "Kredi|0,00|25,00;Genel Toplam|0,00|25,00";
    }
    void summaryGroupsByCodeInFirstSeenOrder()
    {
        QFETCH(QString, satirlar);
        QFETCH(QString, beklenen);
        Json l = Json::array();
        for (const Json &s : Json::parse(toStd(satirlar)))
            l.push_back(Json{{"TRCODE", s[0]}, {"ISLEM_ADI", s[1]}, {"DEBIT", s[2]}, {"CREDIT", s[3]}});
        auto extre = std::make_shared<const CariExtre>(CariExtre::haritadan(Json{{"ExtreListesi", l}}));
        auto *p = new MusteriHesapOzeti(extre, *M_CLCARD::fromJson(kartHaritasi()));
        o.goster(p);
        QCOMPARE(tabloSatirlari(p->tablo()), beklenen.split(QLatin1Char(';')));
        // The label shows the name with its angle brackets and ampersand as they are, unlike the
        // escaped HTML of the PDF texts.
        QCOMPARE(metin(p, "altBaslik"), QStringLiteral("Kaya <Market> & Oğulları"));
        QCOMPARE(p->tablo()->horizontalHeaderItem(1)->text(), QStringLiteral("Borç Toplamı"));
    }

    void collectionsListShowsItsColumns()
    {
        // The number with leading zeros and the description that looks like a date are chosen
        // because formatting them as a number or a date would change them.
        std::vector<Json> satirlar = {Json{{"DATE_", "2024-04-01T00:00:00"}, {"TRANNO", "000123"},
                                           {"ISLEM_ADI", "Nakit Tahsilat"}, {"LINEEXP", "20240401"},
                                           {"DEBIT", 0}, {"CREDIT", 200.0}, {"BAKIYE", -200.0}}};
        auto *p = new MusteriTahsilatlarPage(satirlar, *M_CLCARD::fromJson(kartHaritasi()));
        o.goster(p);
        QCOMPARE(metin(p, "altBaslik"), QStringLiteral("Kaya <Market> & Oğulları"));
        // The page's own rows and export: "alacak" heads DEBIT, "borc" CREDIT.
        const QString pdf = p->tablo()->pdfSayfasi();
        QVERIFY2(pdf.contains(QStringLiteral("<td>Tarih</td><td>İşlem No</td><td>İşlem</td><td>Açıklama</td>"
                                             "<td>Alacak</td><td>Borç</td><td>Bakiye</td>")),
                 qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("<td>01/04/2024</td><td>000123</td><td>Nakit Tahsilat</td><td>20240401</td>"
                                             "<td>0,00</td><td>200,00</td><td>-200,00</td>")),
                 qPrintable(pdf));
    }
};

QEV_TEST_CLASS(HesapOzetiTest)

#include "hesapozetitest.moc"
