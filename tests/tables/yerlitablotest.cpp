// The advanced table holding a part of a longer list by the rows' places: what it shows,
// searches, counts and groups stays within the part, and a sort reorders the part while
// the caller's list keeps its order.
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// Reduces the rows to their IDs, so order and membership can be compared in one step. A row
// without an ID shows up as -1.
QList<int> yerliKimlikler(const std::vector<Json> &rows)
{
    QList<int> t;
    for (const Json &r : rows)
        t << r.value("ID", -1);
    return t;
}

} // namespace

// Both tests start from the same options: five rows in the list, of which the table holds three by
// their positions.
class YerliTabloTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<QWidget> pencere;

    // The window owns the table and replaces the one before. Null means the window was not exposed
    // in time, which the tests check first.
    QwAdvancedTable *tablo(const QwAdvancedTable::Secenekler &s)
    {
        pencere = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(pencere.get());
        auto *t = new QwAdvancedTable(s);
        l->addWidget(t);
        pencere->resize(900, 600);
        pencere->show();
        return QTest::qWaitForWindowExposed(pencere.get()) ? t : nullptr;
    }

    // Five cities; the table holds the 5th, 1st and 3rd.
    static QwAdvancedTable::Secenekler secenekler()
    {
        QwAdvancedTable::Secenekler s;
        s.rows = std::make_shared<std::vector<Json>>(std::vector<Json>{
            Json{{"ID", 1}, {"SEHIR", "Ankara"}, {"BOLGE", "İç"}, {"TUTAR", 30}},
            Json{{"ID", 2}, {"SEHIR", "Antalya"}, {"BOLGE", "Akdeniz"}, {"TUTAR", 99}},
            Json{{"ID", 3}, {"SEHIR", "Bursa"}, {"BOLGE", "Marmara"}, {"TUTAR", 10}},
            Json{{"ID", 4}, {"SEHIR", "Adana"}, {"BOLGE", "Akdeniz"}, {"TUTAR", 50}},
            Json{{"ID", 5}, {"SEHIR", "Kayseri"}, {"BOLGE", "İç"}, {"TUTAR", 20}}});
        // The titles hold Turkish letters, so the literals are read as UTF-8.
        auto sutun = [](const char *baslik, const char *alan, EnmCellType tur) {
            QwCell c{QString::fromUtf8(baslik), QString::fromUtf8(alan)};
            c.cellType = tur;
            return c;
        };
        s.columns = std::make_shared<std::vector<QwCell>>(
            std::vector<QwCell>{sutun("Şehir", "SEHIR", EnmCellType::string), sutun("Bölge", "BOLGE", EnmCellType::string),
                                sutun("Tutar", "TUTAR", EnmCellType::money)});
        // Positions in the list, counted from zero, not IDs: 4, 0 and 2 stand for the IDs 5, 1 and
        // 3, and the table keeps that order.
        s.places = std::vector<int>{4, 0, 2};
        return s;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        // Sets the number of decimals, on which the expected text 10,00 in the sort test depends.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    }
    void cleanup()
    {
        pencere.reset();
        env.reset();
    }

    void searchCountAndGroupsStayWithinThePlaces()
    {
        QwAdvancedTable *t = tablo(secenekler());
        QVERIFY(t);
        QCOMPARE(yerliKimlikler(t->gosterilenSatirlar()), (QList<int>{5, 1, 3}));
        QCOMPARE(t->model()->rowCount(), 3);
        QCOMPARE(t->model()->index(0, 0).data().toString(), QStringLiteral("Kayseri"));
        QCOMPARE(t->toplamEtiketi()->text(), QStringLiteral("Toplam Kayıt : 3"));

        // "an" is in Antalya and Adana too, which the table does not hold.
        t->aramaKelimesiEkle({QStringLiteral("SEHIR"), QStringLiteral("an"), QStringLiteral("Şehir")});
        // Of Kayseri, Ankara and Bursa only Ankara contains the word, and the capital A doesn't
        // matter.
        QCOMPARE(yerliKimlikler(t->gosterilenSatirlar()), (QList<int>{1}));
        // Both words must match now. Akdeniz belongs to the IDs 2 and 4, neither of which is held.
        t->aramaKelimesiEkle({QStringLiteral("BOLGE"), QStringLiteral("akdeniz"), QStringLiteral("Bölge")});
        // No held row is left: the held rows are shown, not the whole list.
        QCOMPARE(yerliKimlikler(t->gosterilenSatirlar()), (QList<int>{5, 1, 3}));
        t->aramaKelimesiSil({QStringLiteral("SEHIR"), QStringLiteral("an"), QString()});
        t->aramaKelimesiSil({QStringLiteral("BOLGE"), QStringLiteral("akdeniz"), QString()});

        // Column 1 is the region. Kayseri and Ankara share one group and Bursa has the other; a
        // group for Akdeniz would mean that rows outside the places were counted.
        t->grubaEkle(1);
        QStringList basliklar;
        for (const QwAdvGrup *g : t->grupGovdesi()->gorunenGruplar())
            basliklar << g->baslik;
        QCOMPARE(basliklar, (QStringList{"Bölge : İç", "Bölge : Marmara"}));
    }

    void sortReordersThePlacesNotTheList()
    {
        const auto s = secenekler();
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        // The first call on a column sorts downwards: the amounts 30, 20, 10 belong to the IDs 1,
        // 5, 3, so the places become 0, 4, 2.
        t->setTBSort(QStringLiteral("TUTAR")); // descending
        QCOMPARE(yerliKimlikler(t->gosterilenSatirlar()), (QList<int>{1, 5, 3}));
        QCOMPARE(t->getDataSource(), (std::vector<int>{0, 4, 2}));
        // A second call on the same column turns the order round.
        t->setTBSort(QStringLiteral("TUTAR")); // ascending
        QCOMPARE(yerliKimlikler(t->gosterilenSatirlar()), (QList<int>{3, 5, 1}));
        QCOMPARE(t->model()->index(0, 2).data().toString(), QStringLiteral("10,00"));
        // Only the places were moved. The caller's list still runs from 1 to 5.
        QCOMPARE(yerliKimlikler(*s.rows), (QList<int>{1, 2, 3, 4, 5}));

        // New rows from the caller are held whole.
        t->setRows(s.rows);
        QCOMPARE(yerliKimlikler(t->gosterilenSatirlar()), (QList<int>{1, 2, 3, 4, 5}));
    }
};

QEV_TEST_CLASS(YerliTabloTest)

#include "yerlitablotest.moc"
