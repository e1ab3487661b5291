// The advanced report table driven by mouse and keys: column search, sort, grouping by
// dragged headers, widths, hidden columns remembered per report, the column menu, the
// bar's buttons, the rows and the footer.
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirsiralama.h"
#include "classes/static.h"
#include "kayitlipaylasim.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "restdouble.h"
#include "tablotiklama.h"
#include "ui/advancedtable/groupitemmodel.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwui.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"
#include "ui/advancedtable/qwadvgrupgovdesi.h"
#include "ui/advancedtable/qwadvheadercell.h"
#include "ui/qwcip.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"

#include <QAbstractItemModel>
#include <QCoroTask>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>
#include <map>
#include <memory>
#include <numeric>


namespace {

using Kelimeler = QList<QPair<QString, QString>>; // (field, word)

// The literals are read as UTF-8 because titles such as "Şehir" hold letters outside ASCII. The
// title comes first and the field second; the kind is set afterwards, and a column given none is a
// text column.
QwCell gelismisSutun(const char *baslik, const char *alan, EnmCellType tur = EnmCellType::string)
{
    QwCell c{QString::fromUtf8(baslik), QString::fromUtf8(alan)};
    c.cellType = tur;
    return c;
}

// The rows go into a shared list, and the table gets the same list as the test. A sort by the
// table orders that list in place, so tests read the new order straight from *s.rows.
QwRowList satirlar(std::initializer_list<Json> l) { return std::make_shared<std::vector<Json>>(l); }

// The ID of each row shown, in order.
QList<int> gelismisKimlikler(const std::vector<Json> &rows)
{
    // A row without an ID gives -1 instead of throwing, so it shows up in a comparison as a wrong
    // number rather than ending the test. Each "ID" present has to be a number.
    QList<int> t;
    for (const Json &r : rows)
        t << r.value("ID", -1);
    return t;
}

// Drags a header cell to a point of another widget with the mouse.
void surukle(QwAdvHeaderCell *h, QWidget *hedef, QPoint hedefteYer)
{
    // The drag goes in two moves. The first ends 20 across and 5 down from the press, a Manhattan
    // length of 25, which is above Qt's default drag distance of 10. The header so sees a move
    // near the press before the one that lands on the target.
    const QPoint bas(10, 10);
    QTest::mousePress(h, Qt::LeftButton, {}, bas);
    QTest::mouseMove(h, bas + QPoint(20, 5));
    // All the events are sent to the header, as it took the press, so the target point is carried
    // through global coordinates into the header's own. The result may well lie outside the
    // header's rectangle.
    const QPoint son = h->mapFromGlobal(hedef->mapToGlobal(hedefteYer));
    QTest::mouseMove(h, son);
    QTest::mouseRelease(h, Qt::LeftButton, {}, son);
}

// The group lines shown, top to bottom: their titles and their counts.
QStringList grupBasliklari(QwAdvancedTable *t)
{
    // Without a grouped body the list comes back empty, so a table that is not grouped compares as
    // one with no lines. A line whose title is a widget of its own gives an empty text here.
    QStringList b;
    if (QwAdvGrupGovdesi *g = t->grupGovdesi())
        for (const QwAdvGrup *x : g->gorunenGruplar())
            b << x->baslik;
    return b;
}
QStringList grupSayilari(QwAdvancedTable *t)
{
    // Same order as grupBasliklari(), so the two lists can be read side by side: the count at
    // place i belongs to the title at place i.
    QStringList b;
    if (QwAdvGrupGovdesi *g = t->grupGovdesi())
        for (const QwAdvGrup *x : g->gorunenGruplar())
            b << QwAdvGrupGovdesi::sayiMetni(*x);
    return b;
}

// Clicks the arrow of a group line.
void grubuAc(QwAdvancedTable *t, const QwAdvGrup *g)
{
    // The group has to come from the body now shown, since that body is asked where its arrow
    // stands. A pointer kept from before a regrouping must not be passed.
    QTest::mouseClick(t->grupGovdesi(), Qt::LeftButton, {}, t->grupGovdesi()->okAlani(g).center());
}

// Clicks in the middle of a line of a table view.
void satiraTikla(QTableView *v, int satir, int gelismisSutun = 0)
{
    // visualRect() answers in viewport coordinates, and an item view takes its mouse events
    // through its viewport, so the click goes there and not to the view. The line has to be in
    // sight for its middle to be hit.
    const QRect r = v->visualRect(v->model()->index(satir, gelismisSutun));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

// Each test, and each data row of a test, runs between init() and cleanup(), so it gets an
// environment of its own. Most tests build one table through tablo() from a set of options, act on
// it with mouse or keys, and read the result from the table, its model or the shared lists in the
// options.
class GelismisTabloTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    // Owns the table inside it through Qt's parent link. The next call of tablo() replaces the
    // window and deletes the earlier table with it, so a pointer from the first call is dead after
    // the second.
    std::unique_ptr<QWidget> pencere;

    // Returns null when the window is not exposed in time, which is why every caller checks the
    // result first. The options are copied, but their rows and columns are shared pointers: what
    // the table writes there, such as a drawn width or a chosen format, is seen by the test
    // through its own copy.
    QwAdvancedTable *tablo(QwAdvancedTable::Secenekler s, QSize boy = QSize(900, 600))
    {
        pencere = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(pencere.get());
        // Without margins the table is exactly as wide as the window. The expected widths count on
        // this: a window of 600 leaves 600 for the columns.
        l->setContentsMargins(0, 0, 0, 0);
        // Made without a parent; adding it to the layout, which is already set on the window,
        // hands it over to the window.
        auto *t = new QwAdvancedTable(s);
        l->addWidget(t);
        pencere->resize(boy);
        pencere->show();
        // Geometry, visibility and clicks mean little before the window is on the screen, so the
        // table is given out only after that.
        if (!QTest::qWaitForWindowExposed(pencere.get()))
            return nullptr;
        return t;
    }

    // Four hundred rows, each a group of its own under "G" (G000 ... G399).
    static QwAdvancedTable::Secenekler dortYuzGrup()
    {
        // The columns are left unset for the calling test to fill in. ID, place in the list and
        // number in the group's name are the same, so a title can be checked against its place.
        QwAdvancedTable::Secenekler s;
        s.rows = std::make_shared<std::vector<Json>>();
        // The number is padded with zeros to three digits, so 7 gives "G007". No two rows share a
        // value, which makes one group of one row for each.
        for (int i = 0; i < 400; ++i)
            s.rows->push_back(Json{{"ID", i}, {"G", QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')).toStdString()}});
        return s;
    }

    // Cities with amounts: the search and sort table.
    static QwAdvancedTable::Secenekler sehirler()
    {
        // Every call makes new lists, so sorting or hiding in one table leaves the next one
        // untouched.
        QwAdvancedTable::Secenekler s;
        // The values are picked for their edge cases: "BANKA" holds "ank" in other case and not at
        // its start, one amount is a whole number beside a fraction, and row 3 has no amount at
        // all, which searches as "null" and sorts as 0.
        s.rows = satirlar({Json{{"ID", 1}, {"SEHIR", "Ankara"}, {"BOLGE", "İç"}, {"TUTAR", 1234.5}},
                           Json{{"ID", 2}, {"SEHIR", "BANKA"}, {"BOLGE", "Ege"}, {"TUTAR", 20}},
                           Json{{"ID", 3}, {"SEHIR", "Bursa"}, {"BOLGE", "Merkez"}}});
        s.columns = std::make_shared<std::vector<QwCell>>(std::vector<QwCell>{
            gelismisSutun("Şehir", "SEHIR"), gelismisSutun("Bölge", "BOLGE"), gelismisSutun("Tutar", "TUTAR", EnmCellType::money)});
        return s;
    }

private Q_SLOTS:
    // QTest calls this before each test and before each data row. The environment comes first so
    // that the language and the settings are loaded inside it.
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        // The labels are compared with their Turkish texts, such as "Toplam Kayıt : 3".
        Static::dilDosyasiYukle("tr");
        // Written again before each test because these settings are static and would otherwise
        // keep whatever an earlier test left in them.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    }
    // Runs after a failed test too. The order is the reverse of the set-up: the window goes while
    // the platform and the environment still stand, so a table being destroyed can still reach
    // them.
    void cleanup()
    {
        pencere.reset();
        Platform::reset();
        env.reset();
    }

    // The expected lists fix how words combine. Words on one column widen each other, words on
    // different columns narrow each other, and a word found nowhere does not empty the table.
    void columnSearch_data()
    {
        QTest::addColumn<Kelimeler>("kelimeler");
        QTest::addColumn<QList<int>>("beklenen");
        using K = Kelimeler;
        // Found at the start of "Ankara" and inside "BANKA": a word matches any part of the text,
        // whatever its case.
        QTest::newRow("ank keeps Ankara and BANKA") << K{{"SEHIR", "ank"}} << QList<int>{1, 2};
        QTest::newRow("the same word twice") << K{{"SEHIR", "ank"}, {"SEHIR", "ank"}} << QList<int>{1, 2};
        // "an" keeps rows 1 and 2, "e" is in "Ege" and "Merkez" and keeps 2 and 3; only row 2
        // satisfies both columns.
        QTest::newRow("A 1,2 and B 2,3") << K{{"SEHIR", "an"}, {"BOLGE", "e"}} << QList<int>{2};
        // No city holds both words, so a result of two rows shows that words on one column are
        // alternatives.
        QTest::newRow("two words on A") << K{{"SEHIR", "ankara"}, {"SEHIR", "banka"}} << QList<int>{1, 2};
        // The third word joins the first although another column's word stands between them: "an"
        // or "bur" takes all three cities, and "e" on the region then leaves 2 and 3.
        QTest::newRow("A, B, then A again") << K{{"SEHIR", "an"}, {"BOLGE", "e"}, {"SEHIR", "bur"}} << QList<int>{2, 3};
        // "izmir" is in no city, so it does not narrow anything, and the region's word alone
        // decides.
        QTest::newRow("A none, B row 3") << K{{"SEHIR", "izmir"}, {"BOLGE", "merkez"}} << QList<int>{3};
        QTest::newRow("nothing matches: all") << K{{"SEHIR", "izmir"}} << QList<int>{1, 2, 3};
        // The text 1234.5 holds "12", while the amount as it is shown, "1.234,5", does not. Only a
        // search in the stored value finds row 1.
        QTest::newRow("money by its stored text") << K{{"TUTAR", "12"}} << QList<int>{1};
        // Row 3 has no TUTAR key; it is searched as if the text "null" stood there.
        QTest::newRow("null finds missing values") << K{{"TUTAR", "null"}} << QList<int>{3};
        QTest::newRow("an empty word matches all") << K{{"BOLGE", ""}} << QList<int>{1, 2, 3};
        QTest::newRow("upper-case word") << K{{"SEHIR", "BUR"}} << QList<int>{3};
    }
    void columnSearch()
    {
        // The type has to go through the alias: the comma inside QPair<QString, QString> would
        // split the macro's arguments.
        QFETCH(Kelimeler, kelimeler);
        QFETCH(QList<int>, beklenen);
        QwAdvancedTable *t = tablo(sehirler());
        QVERIFY(t);
        for (const auto &[alan, kelime] : kelimeler)
            t->aramaKelimesiEkle({alan, kelime, alan});
        // Three places must agree on the same search: the rows the table gives out, the model
        // behind the view and the count in the footer.
        QCOMPARE(gelismisKimlikler(t->gosterilenSatirlar()), beklenen);
        QCOMPARE(t->model()->rowCount(), int(beklenen.size()));
        QCOMPARE(t->toplamEtiketi()->text(), QStringLiteral("Toplam Kayıt : %1").arg(beklenen.size()));
    }

    // Values repeated, in rows of another key order, in other letters and as numbers: the
    // search lowers each text as a whole, the grouping goes by the value's text.
    void repeatedValuesInAnyKeyOrder_data()
    {
        QTest::addColumn<QString>("kelime");
        QTest::addColumn<QList<int>>("beklenen");
        QTest::newRow("Turkish letters, any case") << QStringLiteral("ŞUBE") << QList<int>{1, 2, 3};
        // By Unicode's rules "İ" lowers to an i followed by a combining dot, so "Bursa İzmir"
        // lowered does not hold a plain "izmir". The word matches nothing and all seven rows stay,
        // row 6 being no special hit.
        QTest::newRow("dotted capital I lowers apart") << QStringLiteral("izmir") << QList<int>{1, 2, 3, 4, 5, 6, 7};
        // Row 4 holds the number 5 and row 5 the text "5"; both are searched by the same text. The
        // ID column also holds a 5 but is not asked, as the word belongs to AD.
        QTest::newRow("a number and its text") << QStringLiteral("5") << QList<int>{4, 5};
        QTest::newRow("plain letters, upper-case word") << QStringLiteral("BURSA") << QList<int>{6};
        QTest::newRow("a word in other letters over plain texts") << QStringLiteral("çorum") << QList<int>{1, 2, 3};
    }
    void repeatedValuesInAnyKeyOrder()
    {
        QFETCH(QString, kelime);
        QFETCH(QList<int>, beklenen);
        QwAdvancedTable::Secenekler s;
        // Rows 2 and 5 give their keys the other way round, so a reader that expects a field at a
        // fixed place in the row would take the wrong value. Row 7 has no AD at all and ends in
        // the "null" group.
        s.rows = satirlar({Json{{"ID", 1}, {"AD", "Çorum Şube"}}, Json{{"AD", "ÇORUM ŞUBE"}, {"ID", 2}},
                           Json{{"ID", 3}, {"AD", "Çorum Şube"}}, Json{{"ID", 4}, {"AD", 5}},
                           Json{{"AD", "5"}, {"ID", 5}}, Json{{"ID", 6}, {"AD", "Bursa İzmir"}}, Json{{"ID", 7}}});
        s.columns = std::make_shared<std::vector<QwCell>>(std::vector<QwCell>{gelismisSutun("Ad", "AD"), gelismisSutun("No", "ID")});
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        t->aramaKelimesiEkle({QStringLiteral("AD"), kelime, QStringLiteral("Ad")});
        QCOMPARE(gelismisKimlikler(t->gosterilenSatirlar()), beklenen);

        // The word has to go before grouping, or only the rows it keeps would be grouped.
        t->aramaKelimesiSil({QStringLiteral("AD"), kelime, QStringLiteral("Ad")});
        t->grubaEkle(0);
        // Groups stand in the order in which their first row appears. Case counts here although
        // the search ignored it: rows 1 and 3 share a group, row 2 has its own, and the number 5
        // falls in with the text "5".
        QCOMPARE(grupBasliklari(t),
                 (QStringList{"Ad : Çorum Şube", "Ad : ÇORUM ŞUBE", "Ad : 5", "Ad : Bursa İzmir", "Ad : null"}));
        QCOMPARE(grupSayilari(t), (QStringList{"# 2", "# 1", "# 2", "# 1", "# 1"}));
    }

    void searchThroughTheColumnMenuAndChips()
    {
        QwAdvancedTable *t = tablo(sehirler());
        QVERIFY(t);
        QwAdvHeaderCell *h = t->baslikHucresi(QStringLiteral("SEHIR"));
        // A press and a release at the same point is a click and opens the menu; surukle() starts
        // at this same point but moves, and so drags instead.
        QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(t->sutunMenusu() && t->sutunMenusu()->isVisible());
        QCOMPARE(t->sutunMenusu()->toolTip(), QStringLiteral("Şehir"));
        // 56 below the cell (the platform may add its window frame of a pixel or two).
        const QPoint fark = t->sutunMenusu()->pos() - h->mapToGlobal(QPoint(0, 56));
        // manhattanLength() adds the distances across and down, so the frame may shift the menu by
        // up to 4 pixels in total. The message gives both parts on failure.
        QVERIFY2(fark.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(fark.x()).arg(fark.y())));
        QVERIFY(!t->menuFormatButonu()); // a text column has no patterns
        auto *e = qobject_cast<QLineEdit *>(t->menuAramaCubugu()->textEditor());
        QVERIFY(e && e->text().isEmpty());
        QTest::keyClicks(e, "ank");
        // Return takes the typed word into the search; the checks below follow its result into the
        // rows, the menu's chips and the bar's chips.
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(gelismisKimlikler(t->gosterilenSatirlar()), (QList<int>{1, 2}));
        QVERIFY(t->sutunMenusu()->isVisible()); // the menu stays open
        QCOMPARE(t->menuCipleri().size(), 1);
        QCOMPARE(static_cast<QwCip *>(t->menuCipleri()[0])->metin(), QStringLiteral("ank"));
        QCOMPARE(t->aramaCipleri().size(), 1);
        // The bar gathers words of all columns, so its chip names the column, while the chip
        // inside the column's own menu shows the word alone.
        QCOMPARE(static_cast<QwCip *>(t->aramaCipleri()[0])->metin(), QStringLiteral("Şehir: ank"));
        QTest::keyClick(e, Qt::Key_Return); // the same word again: nothing
        QCOMPARE(t->aramaKelimeleri().size(), size_t(1));
        // The bar's chip removes it.
        QTest::mouseClick(static_cast<QwCip *>(t->aramaCipleri()[0])->cancelButton(), Qt::LeftButton);
        // Removing the chip has to undo the whole search: the word list, the rows in the model and
        // the chip itself.
        QVERIFY(t->aramaKelimeleri().empty());
        QCOMPARE(t->model()->rowCount(), 3);
        QVERIFY(t->aramaCipleri().isEmpty());
    }

    void sortOneFlagForAllColumns()
    {
        auto s = sehirler();
        // A second pointer to the list the table sorts. Looking through it shows that the caller's
        // own list is put in order, not a copy.
        QwRowList liste = s.rows;
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        const auto bas = [t](const char *alan) {
            QTest::mouseClick(t->baslikHucresi(QString::fromLatin1(alan))->sortButton(), Qt::LeftButton);
        };
        // The rows already stand in this order (1234.5, 20, then 0 for the missing one), so the
        // order alone would not prove that the press did anything. The colour and the direction of
        // the header's mark below do.
        bas("TUTAR");
        QCOMPARE(gelismisKimlikler(*liste), (QList<int>{1, 2, 3})); // descending; missing counts 0
        QCOMPARE(t->baslikHucresi(QStringLiteral("TUTAR"))->siralamaRengi(),
                 QColor::fromRgba(Static::renkGetir().value));
        QVERIFY(!t->baslikHucresi(QStringLiteral("TUTAR"))->ters());
        // Only the column sorted last has the theme's colour; the others are grey.
        QCOMPARE(t->baslikHucresi(QStringLiteral("SEHIR"))->siralamaRengi(), QColor(Qt::gray));
        bas("TUTAR");
        QCOMPARE(gelismisKimlikler(*liste), (QList<int>{3, 2, 1})); // ascending: missing before positives
        QVERIFY(t->baslikHucresi(QStringLiteral("TUTAR"))->ters());
        // The direction flips at each press and belongs to the table, not to the column: presses
        // one and three sort downwards, press two upwards. "Bursa" leads since its second letter,
        // a small u, has a higher code than the capital A of "BANKA", and "Ankara" comes last.
        bas("SEHIR"); // the next press of any column: descending by character codes
        QCOMPARE(gelismisKimlikler(*liste), (QList<int>{3, 2, 1}));
        QCOMPARE(gelismisKimlikler(t->gosterilenSatirlar()), (QList<int>{3, 2, 1}));
        QCOMPARE(t->model()->index(0, 0).data().toString(), QStringLiteral("Bursa"));
    }

    // The first call sorts downwards and flips the shared flag, so the second sorts upwards
    // although its column was never sorted before.
    void sortAThenBIsAscending()
    {
        auto s = sehirler();
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        t->setTBSort(QStringLiteral("SEHIR"));
        t->setTBSort(QStringLiteral("BOLGE"));
        // "Ege" < "Merkez" < "İç" by character codes.
        QCOMPARE(gelismisKimlikler(*s.rows), (QList<int>{2, 3, 1}));
    }

    // Numbers stand below texts, and a missing value counts as 0 among the numbers, between 5 and
    // -1.
    void mixedKindsAndEqualValues()
    {
        QwAdvancedTable::Secenekler s;
        s.rows = satirlar({Json{{"ID", 1}, {"V", "b"}}, Json{{"ID", 2}, {"V", 5}}, Json{{"ID", 3}},
                           Json{{"ID", 4}, {"V", "a"}}, Json{{"ID", 5}, {"V", 5}}, Json{{"ID", 6}, {"V", -1}}});
        s.columns = std::make_shared<std::vector<QwCell>>(std::vector<QwCell>{gelismisSutun("V", "V")});
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        t->setTBSort(QStringLiteral("V")); // descending: texts, then numbers; ties keep their order
        QCOMPARE(gelismisKimlikler(*s.rows), (QList<int>{1, 4, 2, 5, 3, 6}));
        t->setTBSort(QStringLiteral("V"));
        // Not the reverse of the order above: rows 2 and 5 both hold 5 and stay in that order both
        // ways, while everything around them turns.
        QCOMPARE(gelismisKimlikler(*s.rows), (QList<int>{6, 3, 2, 5, 4, 1}));
    }

    // A column of numbers alone: by value, a missing value as 0, equal values in their order.
    void numbersAloneKeepTiesInOrder()
    {
        QwAdvancedTable::Secenekler s;
        // 5 and 5.0 must tie although one is stored as a whole number, and so must the missing
        // value and -0.0. A comparison of the written forms would part both pairs.
        s.rows = satirlar({Json{{"ID", 1}, {"V", 5}}, Json{{"ID", 2}}, Json{{"ID", 3}, {"V", 2.5}},
                           Json{{"ID", 4}, {"V", 5.0}}, Json{{"ID", 5}, {"V", -0.0}}, Json{{"ID", 6}, {"V", -1}},
                           Json{{"ID", 7}, {"V", 5}}});
        s.columns = std::make_shared<std::vector<QwCell>>(std::vector<QwCell>{gelismisSutun("V", "V", EnmCellType::money)});
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        t->setTBSort(QStringLiteral("V"));
        // Downwards: the three fives as 1, 4, 7, then 2.5, then the two zeros as 2, 5, then -1.
        // Upwards the blocks turn round, but the rows inside each block do not.
        QCOMPARE(gelismisKimlikler(*s.rows), (QList<int>{1, 4, 7, 3, 2, 5, 6}));
        t->setTBSort(QStringLiteral("V"));
        QCOMPARE(gelismisKimlikler(*s.rows), (QList<int>{6, 2, 5, 3, 1, 4, 7}));
    }

    // A long column of numbers alone (negative, zero of either sign, missing, infinite,
    // fractions and large values, many repeated) against a stable sort of the values, both
    // ways, over all the rows and over a part of them by places.
    void longNumberColumnMatchesAStableSortOfTheValues()
    {
        // Fourteen values without NaN, since NaN compares with nothing and would leave no defined
        // order to test against. The smallest denormal must still come out above both zeros.
        const double degerler[] = {5, -1, 0.0, -0.0, 2.5, 1e15, -1e15, 0.01, -0.01, 1234.56,
                                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::denorm_min(), 7};
        constexpr int n = 5000;
        std::vector<Json> rows;
        std::vector<double> anahtar; // the value each row sorts by (a missing one as 0)
        for (int i = 0; i < n; ++i) {
            // 7919 shares no factor with 15, so k runs through all fifteen remainders: i = 0 gives
            // 0, 1 gives 14, 2 gives 13. The remainder 14 has no value in the table and leaves the
            // row without "V". The largest product, 4999 * 7919, fits in an int.
            const int k = (i * 7919) % 15;
            Json r{{"ID", i}};
            if (k < 14)
                r["V"] = degerler[k];
            // Each 97th row gets a whole number instead, from -2500 at row 0 to 2447 at row 4947.
            // This also gives a value to a row that would have had none.
            if (i % 97 == 0)
                r["V"] = int64_t(i) - 2500; // integers among the doubles
            // Read back from the finished row, after the whole number may have replaced the
            // double, so the key always matches what the sort will see.
            anahtar.push_back(r.contains("V") ? r["V"].get<double>() : 0.0);
            rows.push_back(std::move(r));
        }
        for (const bool artan : {true, false}) {
            std::vector<int> beklenen(n);
            std::iota(beklenen.begin(), beklenen.end(), 0);
            // Downwards swaps the two sides of the comparison instead of reversing the result,
            // because a reversal would also turn the order of equal rows. With < the zeros of
            // either sign are equal, as the sort under test has to treat them.
            std::stable_sort(beklenen.begin(), beklenen.end(), [&](int a, int b) {
                return artan ? anahtar[size_t(a)] < anahtar[size_t(b)] : anahtar[size_t(b)] < anahtar[size_t(a)];
            });
            // A copy is sorted because the rows have to stay in ID order: the second direction and
            // the sort by places both take them as their start.
            auto kopya = rows;
            QevSatirSiralama::sirala(kopya, "V", artan);
            std::vector<int> gelen;
            for (const Json &r : kopya)
                gelen.push_back(r["ID"].get<int>());
            // Each ID equals the row's first place, so the IDs read after the sort can be compared
            // directly with the sorted places.
            QCOMPARE(gelen, beklenen);

            // Every third row, by places, the rows left where they are.
            std::vector<uint32_t> yerler;
            for (uint32_t i = 0; i < uint32_t(n); i += 3)
                yerler.push_back(i);
            // A stable order of the whole, with the other rows left out, is also the stable order
            // of the part, so the expected places are picked from the full result instead of being
            // sorted again.
            std::vector<uint32_t> parcaBeklenen;
            for (int i : beklenen)
                if (i % 3 == 0)
                    parcaBeklenen.push_back(uint32_t(i));
            // This form moves the entries of the place list and not the rows. The loop's second
            // round relies on that, as it starts from the same rows.
            QevSatirSiralama::sirala(rows, yerler, "V", artan);
            QCOMPARE(yerler, parcaBeklenen);
        }
    }

    // Texts by their bytes, however long and wherever they part; other kinds by their
    // written form; equal texts keep their order.
    void textsSortByTheirBytes()
    {
        QwAdvancedTable::Secenekler s;
        // The long texts have 15, 16 and 17 bytes and share their beginning. Rows 1 and 3 differ
        // only in byte 17 and row 2 ends just before it, so a comparison that stops after 16 bytes
        // would take all three as equal.
        s.rows = satirlar({Json{{"ID", 1}, {"V", "abcdefghijklmnopq"}}, Json{{"ID", 2}, {"V", "abcdefghijklmnop"}},
                           Json{{"ID", 3}, {"V", "abcdefghijklmnopa"}}, Json{{"ID", 4}, {"V", "abcdefghijklmno"}},
                           Json{{"ID", 5}, {"V", "abcdefghijklmnop"}}, Json{{"ID", 6}, {"V", "ab"}},
                           Json{{"ID", 7}, {"V", "Çorum"}}, Json{{"ID", 8}, {"V", "Zeki"}}, Json{{"ID", 9}, {"V", true}},
                           Json{{"ID", 10}, {"V", Json{{"x", 1}}}}, Json{{"ID", 11}, {"V", "abcdefghijklmnopq"}}});
        s.columns = std::make_shared<std::vector<QwCell>>(std::vector<QwCell>{gelismisSutun("V", "V")});
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        t->setTBSort(QStringLiteral("V"));
        // The first bytes decide: "Ç" starts with 0xC3 in UTF-8 and leads, then "{" of the written
        // object, then the t of "true", then the texts in a, and the capital Z comes last, below
        // every small letter. Of two texts that begin alike, the longer one is the greater.
        QCOMPARE(gelismisKimlikler(*s.rows), (QList<int>{7, 10, 9, 1, 11, 3, 2, 5, 4, 6, 8}));
        t->setTBSort(QStringLiteral("V"));
        QCOMPARE(gelismisKimlikler(*s.rows), (QList<int>{8, 6, 4, 2, 5, 3, 1, 11, 9, 10, 7}));
    }

    // The sort orders the rows themselves, so whatever is derived from them later, by a search, a
    // new drawing or a grouping, follows that order without sorting again.
    void sortedOrderSurvivesSearchAndLeadsTheGroups()
    {
        auto s = sehirler();
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        // "a" is in all three cities, so a search is active while sorting but hides nothing, and
        // the whole order can still be compared.
        t->aramaKelimesiEkle({QStringLiteral("SEHIR"), QStringLiteral("a"), QStringLiteral("Şehir")});
        t->setTBSort(QStringLiteral("TUTAR"));
        t->setTBSort(QStringLiteral("TUTAR")); // ascending
        t->setRows(s.rows);                    // a later drawing
        QCOMPARE(gelismisKimlikler(t->gosterilenSatirlar()), (QList<int>{3, 2, 1}));

        // Grouped by region, the groups follow the sorted rows.
        t->aramaKelimesiSil({QStringLiteral("SEHIR"), QStringLiteral("a"), QString()});
        t->grubaEkle(1);
        // The rows now run 3, 2, 1, and a group's place is that of its first row: Merkez, Ege, İç.
        // The next sort has to rebuild the groups, not only the rows inside them.
        QCOMPARE(grupBasliklari(t), (QStringList{"Bölge : Merkez", "Bölge : Ege", "Bölge : İç"}));
        t->setTBSort(QStringLiteral("TUTAR")); // descending
        QCOMPARE(grupBasliklari(t), (QStringList{"Bölge : İç", "Bölge : Ege", "Bölge : Merkez"}));
    }

    void groupingByDraggedHeaders()
    {
        QwAdvancedTable::Secenekler s;
        // Row 4 has no "A", so grouping by that column has to make a "null" group for it.
        s.rows = satirlar({Json{{"ID", 1}, {"A", "x"}, {"B", "p"}, {"C", 1}},
                           Json{{"ID", 2}, {"A", "y"}, {"B", "p"}, {"C", 1}},
                           Json{{"ID", 3}, {"A", "x"}, {"B", "q"}, {"C", 2}}, Json{{"ID", 4}, {"B", "q"}}});
        s.columns = std::make_shared<std::vector<QwCell>>(
            std::vector<QwCell>{gelismisSutun("Ana", "A"), gelismisSutun("Bağ", "B"), gelismisSutun("Cin", "C")});
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        QCOMPARE(t->bosGrupEtiketi()->text(), QStringLiteral("Gruplamak istediğiniz sütunları buraya bırakın"));
        // Released elsewhere: nothing.
        surukle(t->baslikHucresi(QStringLiteral("A")), t->govde(), QPoint(40, 40));
        QVERIFY(t->gruplama().isEmpty());
        surukle(t->baslikHucresi(QStringLiteral("A")), t->grupCubugu(), QPoint(20, 10));
        QCOMPARE(t->gruplama(), QStringList{"A"});
        // The label that follows the pointer during a drag has to be gone once the header is
        // dropped.
        QVERIFY(!t->imlecEtiketi()->isVisible());
        surukle(t->baslikHucresi(QStringLiteral("A")), t->grupCubugu(), QPoint(20, 10));
        QCOMPARE(t->gruplama(), QStringList{"A"}); // a repeated drop changes nothing
        surukle(t->baslikHucresi(QStringLiteral("B")), t->grupCubugu(), QPoint(20, 10));
        QCOMPARE(t->gruplama(), (QStringList{"A", "B"}));
        QCOMPARE(t->grupCipleri().size(), 2);
        // The hint is not merely hidden but no longer there, so after the first drop the table
        // gives null for it. The plain body, by contrast, still exists and is only hidden.
        QVERIFY(!t->bosGrupEtiketi());
        QVERIFY(!t->govde()->isVisible());

        // Outer groups by A (x, y, null), collapsed.
        QWidget *govde = t->grupluGovde();
        QwAdvGrupGovdesi *gg = t->grupGovdesi();
        QVERIFY(gg);
        QCOMPARE(grupBasliklari(t), (QStringList{"Ana : x", "Ana : y", "Ana : null"}));
        QVERIFY(gg->baslikYazisi().bold());
        QCOMPARE(grupSayilari(t), (QStringList{"# 2", "# 1", "# 1"}));
        // The tables inside the groups are made on opening. With every line closed there is none
        // to be found, not even a hidden one.
        QVERIFY(govde->findChildren<QTableView *>().isEmpty()); // collapsed

        // Open x: groups by B (p, q) inset 16; open p: its rows in a box.
        const QwAdvGrup *x = gg->gorunenGruplar()[0];
        grubuAc(t, x);
        QVERIFY(x->acik);
        std::vector<const QwAdvGrup *> ic;
        // The list shown is flat, with outer and inner lines together, so the inner ones are told
        // apart by their title. Only those under x are there, as y and null are still closed.
        for (const QwAdvGrup *g : gg->gorunenGruplar())
            if (g->baslik.startsWith(QStringLiteral("Bağ")))
                ic.push_back(g);
        QCOMPARE(ic.size(), size_t(2));
        QCOMPARE(ic[0]->baslik, QStringLiteral("Bağ : p"));
        QCOMPARE(gg->okAlani(ic[0]).left(), 16);
        QCOMPARE(gg->okAlani(x).left(), 8);
        // QRect::right() is the last pixel inside, so the last pixel of the body is width - 1. The
        // difference is the free room of 12 right of the count.
        QCOMPARE(gg->width() - 1 - gg->sayiAlani(ic[0]).right(), 12);
        QVERIFY(gg->satirAlani(ic[0]).top() > gg->satirAlani(x).bottom()); // under x
        // The inner pointers stay good here because opening a line keeps the same body and groups.
        grubuAc(t, ic[1]); // q under x: row 3
        auto tablolar = govde->findChildren<QTableView *>(QStringLiteral("grupTablosu"));
        QCOMPARE(tablolar.size(), 1);
        QTableView *v = tablolar[0];
        QCOMPARE(v->model()->rowCount(), 1);
        QCOMPARE(v->model()->index(0, 0).data(QwAdvancedTableModel::SatirRolu).toInt(), 2);
        QCOMPARE(v->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xEE, 0xEE, 0xEE));
        QVERIFY(v->maximumHeight() <= 300);

        // Hiding the grouping column keeps the grouping.
        t->sutunuGizle(0);
        // Grouping goes by the field's name and not by the columns in sight.
        QCOMPARE(t->gruplama(), (QStringList{"A", "B"}));
        t->sutunuGoster(0);
        // The chip's cancel removes A: groups by B alone.
        QTest::mouseClick(static_cast<QwCip *>(t->grupCipleri()[0])->cancelButton(), Qt::LeftButton);
        QCOMPARE(t->gruplama(), QStringList{"B"});
        QCOMPARE(grupBasliklari(t), (QStringList{"Bağ : p", "Bağ : q"}));
    }

    void groupsAtStartAndTitleBuilder()
    {
        QwAdvancedTable::Secenekler s;
        s.rows = satirlar({Json{{"A", "x"}, {"B", 1}, {"C", 5}}, Json{{"A", "x"}, {"B", 2}, {"C", 7}}});
        auto c = std::vector<QwCell>{gelismisSutun("Ana", "A"), gelismisSutun("Bağ", "B"), gelismisSutun("Cin", "C")};
        // Set for the third column before the first on purpose: the grouping comes out as A, C, by
        // the order of the columns and not by the order in which the flags were set.
        c[2].groupedAtStart = true;
        c[0].groupedAtStart = true;
        // The builder is handed the key, the number of rows and the column of its group. The name
        // it sets on the label is what the test later finds it by.
        c[0].groupTitleBuilder = QwGroupTitleBuilder{[](const GroupItemModel &g) -> QWidget * {
            auto *l = new QLabel(QStringLiteral("%1 (%2 satır) %3").arg(g.key).arg(g.count).arg(g.column->header));
            l->setObjectName(QStringLiteral("ozelBaslik"));
            return l;
        }};
        s.columns = std::make_shared<std::vector<QwCell>>(c);
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        QCOMPARE(t->gruplama(), (QStringList{"A", "C"}));
        auto ozel = t->grupluGovde()->findChildren<QLabel *>(QStringLiteral("ozelBaslik"));
        QCOMPARE(ozel.size(), 1);
        QCOMPARE(ozel[0]->text(), QStringLiteral("x (2 satır) Ana"));
        // A release on the builder's title opens its line as one on the line does.
        QTest::mouseClick(ozel[0], Qt::LeftButton);
        // The line with a widget has no text of its own and gives an empty title. The two lines
        // under it belong to C and appear only because the click reached the line through the
        // label.
        QCOMPARE(grupBasliklari(t), (QStringList{QString(), "Cin : 5", "Cin : 7"}));
        QVERIFY(ozel[0]->isVisible());
    }

    // Four hundred groups with a title builder: only the titles of the lines in sight are
    // made (and those that come in sight when scrolled); each stands in its line, a taller
    // title made later moves the lines under it, the lines never overlap.
    void titlesMadeForTheLinesInSight()
    {
        QwAdvancedTable::Secenekler s = dortYuzGrup();
        auto c = std::vector<QwCell>{gelismisSutun("No", "ID"), gelismisSutun("Grup", "G")};
        c[1].groupedAtStart = true;
        // Counts the calls of the builder, which is how the test sees that titles are not made
        // ahead of need.
        int yapilan = 0;
        c[1].groupTitleBuilder = QwGroupTitleBuilder{[&yapilan](const GroupItemModel &g) -> QWidget * {
            ++yapilan;
            // The text takes the key and the first row's own value, so "G000 G000" shows that the
            // builder got the rows of its own group.
            auto *l = new QLabel(g.key + QStringLiteral(" ") + QString::fromStdString(g.rows.at(0)["G"].get<std::string>()));
            l->setObjectName(QStringLiteral("sayacBaslik"));
            // One title near the end is taller than the others. It is first measured when scrolled
            // to, which makes its line grow and pushes down the one after it.
            l->setFixedHeight(g.key == QLatin1String("G398") ? 70 : 30);
            return l;
        }, true};
        s.columns = std::make_shared<std::vector<QwCell>>(c);
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        QwAdvGrupGovdesi *gg = t->grupGovdesi();
        // The pointers are kept for the whole test; scrolling and making titles do not replace the
        // groups.
        const auto gruplar = gg->gorunenGruplar();
        QCOMPARE(gruplar.size(), size_t(400));
        QVERIFY(yapilan > 0);
        // A line with a title of 30 pixels leaves room for at most 20 in a window 600 high, so 60
        // allows for spare lines and still fails if the 400 were made at once.
        QVERIFY2(yapilan < 60, qPrintable(QString::number(yapilan)));
        QVERIFY(gruplar[0]->baslikBileseni);
        QCOMPARE(static_cast<QLabel *>(gruplar[0]->baslikBileseni.data())->text(), QStringLiteral("G000 G000"));
        QVERIFY(!gruplar[399]->baslikBileseni);
        // Checks all 400 lines: each one starts below the end of the one before it, and a title in
        // sight lies wholly inside its line. Lines without a title yet are checked for their place
        // only.
        const auto yerindeMi = [gg, &gruplar] {
            for (size_t i = 0; i < gruplar.size(); ++i) {
                const QRect r = gg->satirAlani(gruplar[i]);
                if (i + 1 < gruplar.size() && gg->satirAlani(gruplar[i + 1]).top() <= r.bottom())
                    return false;
                if (QWidget *b = gruplar[i]->baslikBileseni; b && b->isVisible() && !r.contains(b->geometry()))
                    return false;
            }
            return true;
        };
        QVERIFY(yerindeMi());
        // Scrolled to the end: the last lines' titles are made, the taller one moves the last line.
        const int onceki = yapilan;
        auto *alan = static_cast<QScrollArea *>(t->grupluGovde());
        // The titles are made only when the new lines come to be drawn, so the check after this
        // waits in the event loop instead of comparing at once.
        alan->verticalScrollBar()->setValue(alan->verticalScrollBar()->maximum());
        QTRY_VERIFY(gruplar[399]->baslikBileseni);
        QVERIFY(gruplar[398]->baslikBileseni->isVisible());
        QVERIFY(yapilan - onceki < 60);
        QVERIFY(gg->satirAlani(gruplar[398]).height() >= 70);
        QVERIFY(yerindeMi());
        // The tall title has made the body higher, so the end reached before is no longer the end.
        // A second scroll goes to the new maximum, where the last line stands.
        alan->verticalScrollBar()->setValue(alan->verticalScrollBar()->maximum());
        QTRY_VERIFY(gruplar[399]->baslikBileseni->isVisible());
        // The first title is hidden when out of sight, not deleted, so its pointer can still be
        // followed.
        QVERIFY(!gruplar[0]->baslikBileseni->isVisible());
        // A release on a title made late opens its line as on any other.
        QTest::mouseClick(gruplar[399]->baslikBileseni, Qt::LeftButton);
        QVERIFY(gruplar[399]->acik);
    }

    // Titles the table draws from their parts: asked for the lines in sight only, with the
    // group's first row; the icon and the link stand between the arrow and the count, the
    // link in its colour. A press on the link (or Enter on the focused line) runs its action
    // and leaves the line as it was, a press beside it opens the line; an action that gives
    // the table new rows replaces the body under it.
    void drawnTitlesWithALink()
    {
        QwAdvancedTable::Secenekler s = dortYuzGrup();
        auto c = std::vector<QwCell>{gelismisSutun("No", "ID"), gelismisSutun("Grup", "G")};
        c[1].groupedAtStart = true;
        const QColor mavi(0x12, 0x34, 0xA6);
        int sorulan = 0;
        QStringList calisan;
        // Declared before the options because the action captures it by reference. It is still
        // null while the table is built and is set by the time a link can be pressed.
        QwAdvancedTable *t = nullptr;
        c[1].groupTitleParts = [&](const GroupItemModel &g) {
            ++sorulan;
            QwGrupBasligi b;
            // Key, number of rows and the first row's ID: the first group gives "G000 1 0", which
            // proves that the parts are asked with the group's own rows.
            b.metin = g.key + QStringLiteral(" ") + QString::number(g.rows.size()) + QStringLiteral(" ")
                      + QString::number(g.rows.at(0)["ID"].get<int>());
            b.ikon = QwEkranIkonu::ikon(QStringLiteral("description"), mavi, 20);
            b.baglanti = QStringLiteral("Karşıla");
            b.baglantiRengi = mavi;
            // Copied because the action runs long after this call, when the group handed in by
            // reference may be gone.
            const QString k = g.key;
            b.eylem = [&calisan, &t, k] {
                calisan << k;
                if (k == QLatin1String("G002"))
                    t->setRows(satirlar({Json{{"ID", 7}, {"G", "yeni"}}}));
            };
            return b;
        };
        s.columns = std::make_shared<std::vector<QwCell>>(c);
        t = tablo(s);
        QVERIFY(t);
        QwAdvGrupGovdesi *gg = t->grupGovdesi();
        const auto gruplar = gg->gorunenGruplar();
        QCOMPARE(gruplar.size(), size_t(400));
        // Asked for at least one line but far fewer than 400. The last line's title stays empty
        // until it is scrolled to.
        QVERIFY2(sorulan > 0 && sorulan < 60, qPrintable(QString::number(sorulan)));
        QCOMPARE(gruplar[0]->baslik, QStringLiteral("G000 1 0"));
        QVERIFY(!gruplar[0]->baslikBileseni);
        QVERIFY(gruplar[399]->baslik.isEmpty());
        const QRect satir = gg->satirAlani(gruplar[0]), ok = gg->okAlani(gruplar[0]), bag = gg->baglantiAlani(gruplar[0]),
                    sayi = gg->sayiAlani(gruplar[0]);
        // More than 20 pixels lie between the arrow and the link, which leaves room for the icon
        // of 20; the link in turn ends before the count.
        QVERIFY(bag.left() > ok.right() + 20 && bag.right() < sayi.left());
        // Only the line's rectangle is drawn into the picture, so its top left corner is pixel (0,
        // 0). The lambda below takes the line's left and top away from each body coordinate for
        // this reason.
        const QImage resim = gg->grab(satir).toImage();
        const auto renkli = [&resim, &satir, &mavi](const QRect &r) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor p(resim.pixel(x - satir.left(), y - satir.top()));
                    // Smoothed edges mix the colour with the background, so a pixel counts when
                    // each channel is less than 12 away. One such pixel is enough.
                    if (qAbs(p.red() - mavi.red()) < 12 && qAbs(p.green() - mavi.green()) < 12 && qAbs(p.blue() - mavi.blue()) < 12)
                        return true;
                }
            return false;
        };
        QVERIFY(renkli(bag));
        QVERIFY(renkli(QRect(ok.right() + 1, satir.top(), 30, satir.height()))); // the icon
        // The strip runs from 40 right of the arrow to 10 left of the link, past the icon: the
        // title's own text must not take the link's colour.
        QVERIFY(!renkli(QRect(ok.right() + 40, satir.top(), bag.left() - ok.right() - 50, satir.height())));

        QTest::mouseClick(gg, Qt::LeftButton, {}, bag.center());
        QCOMPARE(calisan, QStringList{"G000"});
        QVERIFY(!gruplar[0]->acik);
        // The same line, 30 pixels left of the link: here the press opens the line and the list of
        // actions does not grow.
        QTest::mouseClick(gg, Qt::LeftButton, {}, QPoint(bag.left() - 30, bag.center().y()));
        QVERIFY(gruplar[0]->acik);
        // A widget gets the keyboard focus only in an active window, so the window has to be
        // active before the focus is set.
        pencere->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pencere.get()));
        gg->setFocus(Qt::TabFocusReason);
        // The focus starts on the first line, so Return runs the link of G000 a second time and
        // leaves the line open.
        QTest::keyClick(gg, Qt::Key_Return);
        QCOMPARE(calisan, (QStringList{"G000", "G000"}));
        QVERIFY(gruplar[0]->acik);

        // Scrolled to the end: the last lines' parts are asked.
        auto *alan = static_cast<QScrollArea *>(t->grupluGovde());
        alan->verticalScrollBar()->setValue(alan->verticalScrollBar()->maximum());
        QTRY_COMPARE(gruplar[399]->baslik, QStringLiteral("G399 1 399"));
        // Twice the first limit: one screen of lines at the top and one at the end, and none of
        // those in between.
        QVERIFY2(sorulan < 120, qPrintable(QString::number(sorulan)));
        alan->verticalScrollBar()->setValue(0);
        QTRY_VERIFY(!gg->visibleRegion().isEmpty());

        // The third line's action gives new rows: the body is made again under the press.
        QTest::mouseClick(gg, Qt::LeftButton, {}, gg->baglantiAlani(gruplar[2]).center());
        QCOMPARE(calisan.last(), QStringLiteral("G002"));
        // The new rows end the groups collected above, so from here the titles are read through
        // the table and neither the kept group pointers nor the old body are used.
        QTRY_COMPARE(grupBasliklari(t), QStringList{"yeni 1 7"});
    }

    // A cell drawn by its column's painter: given the row and the cell's room inside its
    // padding, it makes no text of the cell; search still reads the row's own value.
    void paintedCellsDrawFromTheirRows()
    {
        auto s = sehirler();
        const QColor renk(0x12, 0x34, 0x56);
        // Keeps the rectangle given for each row by its ID, so the test can tell that every row
        // was painted and where.
        std::map<int, QRect> cizilen;
        (*s.columns)[0].cellPainter = [&cizilen, renk](QPainter &p, const QRect &r, const Json &row) {
            cizilen[row.value("ID", -1)] = r;
            p.fillRect(r, renk);
        };
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        // repaint() draws at once, so the map is filled when the call returns and no waiting is
        // needed.
        t->govde()->viewport()->repaint();
        QCOMPARE(cizilen.size(), size_t(3));
        const QRect hucre = t->govde()->visualRect(t->model()->index(0, 0));
        // The painter's rectangle is the cell less 8 pixels on each side. The two pixel checks
        // below rest on this: the middle has the painter's colour, while the point 2 pixels inside
        // the corner is still padding and shows the grey stripe.
        QCOMPARE(cizilen[1], hucre.adjusted(8, 8, -8, -8));
        // The model gives no text for a painted column, so the view cannot draw one over the
        // painting; its neighbour still has its text.
        QCOMPARE(t->model()->data(t->model()->index(0, 0)).toString(), QString());
        QCOMPARE(t->model()->data(t->model()->index(0, 1)).toString(), QStringLiteral("İç"));
        const QImage resim = t->govde()->viewport()->grab().toImage();
        QCOMPARE(QColor(resim.pixel(hucre.center())), renk);
        QCOMPARE(QColor(resim.pixel(hucre.topLeft() + QPoint(2, 2))), QColor(0xEE, 0xEE, 0xEE));
        t->aramaKelimesiEkle({QStringLiteral("SEHIR"), QStringLiteral("bur"), QStringLiteral("Şehir")});
        // The source lists places, not IDs: "Bursa" is the third row and so place 2. It is found
        // although its cell has no text in the model.
        QCOMPARE(t->getDataSource(), std::vector<int>{2});
    }

    // Rows given to be grouped on a worker show as the same rows given at once; rows given
    // while the worker runs win over its result.
    void rowsGroupedOnAWorker()
    {
        auto s = sehirler();
        (*s.columns)[1].groupedAtStart = true;
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        // The word stays set while rows are exchanged, so each way of giving rows has to apply it
        // as well as the grouping.
        t->aramaKelimesiEkle({QStringLiteral("SEHIR"), QStringLiteral("n"), QStringLiteral("Şehir")});
        std::vector<Json> v;
        // Row 0 and each third one after it is "Bursa", which the word leaves out, so the groups
        // and counts are those of the 33 rows that remain.
        for (int i = 0; i < 50; ++i)
            v.push_back(Json{{"ID", i}, {"SEHIR", i % 3 ? "Ankara" : "Bursa"}, {"BOLGE", i % 4 ? "İç" : "Ege"}});
        const auto yeni = QevSatirDeposu::haritalardan(v);
        // The result of giving the store directly is the measure for the worker's result below:
        // titles, counts and places.
        t->setDepo(yeni);
        const QStringList hemen = grupBasliklari(t), hemenSayi = grupSayilari(t);
        const std::vector<int> hemenYer = t->getDataSource();
        // Back to the other rows first, or the table would still show the right result and the
        // worker's run would prove nothing.
        t->setRows(s.rows);
        QCoro::waitFor(t->setDepoIscide(yeni));
        QCOMPARE(grupBasliklari(t), hemen);
        QCOMPARE(grupSayilari(t), hemenSayi);
        QCOMPARE(t->getDataSource(), hemenYer);
        QCOMPARE(t->depo(), yeni);

        // Given the map rows while the worker groups the store: the map rows stay.
        auto is = t->setDepoIscide(yeni);
        t->setRows(s.rows);
        QCoro::waitFor(std::move(is));
        // The late result has to be dropped: the table holds no store, and the word leaves Ankara
        // and BANKA, one row in each of two groups.
        QVERIFY(!t->depo());
        QCOMPARE(grupSayilari(t), (QStringList{"# 1", "# 1"}));
    }

    // A line opens and closes by a press anywhere on it and by Space on the focused line;
    // Tab goes from line to line; the rows of the opened lines stand under them.
    void groupLinesByMouseAndKeys()
    {
        auto s = sehirler();
        (*s.columns)[1].groupedAtStart = true;
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        QwAdvGrupGovdesi *gg = t->grupGovdesi();
        QVERIFY(gg);
        const auto gruplar = gg->gorunenGruplar();
        QCOMPARE(gruplar.size(), size_t(3));
        // Both places are taken while all lines are closed; they are the measure for how far the
        // lines move when the first one opens and whether they return.
        const QRect ic = gg->satirAlani(gruplar[0]);
        const int ikinciYer = gg->satirAlani(gruplar[1]).top();
        QTest::mouseClick(gg, Qt::LeftButton, {}, QPoint(ic.center().x(), ic.center().y()));
        auto kutular = gg->findChildren<QTableView *>(QStringLiteral("grupTablosu"));
        QCOMPARE(kutular.size(), 1);
        QVERIFY(kutular[0]->isVisible());
        // The box stands between its line and the next one.
        QVERIFY(kutular[0]->geometry().top() > ic.bottom());
        // The box fills the gap exactly: the next line starts on the pixel after the box's last
        // one.
        QCOMPARE(gg->satirAlani(gruplar[1]).top(), kutular[0]->geometry().bottom() + 1);
        // The body asks for enough height to hold its last line, so the lines pushed down can
        // still be scrolled to.
        QVERIFY(gg->minimumHeight() > gg->satirAlani(gruplar[2]).bottom());
        QTest::mouseClick(gg, Qt::LeftButton, {}, gg->satirAlani(gruplar[0]).center()); // closed again
        QVERIFY(!gruplar[0]->acik);
        // Closing hides the box and keeps it, which is why two boxes are counted after the second
        // line is opened, although only one line is open then.
        QVERIFY(!kutular[0]->isVisible());
        QCOMPARE(gg->satirAlani(gruplar[1]).top(), ikinciYer);

        pencere->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pencere.get()));
        gg->setFocus(Qt::TabFocusReason);
        QVERIFY(gg->hasFocus());
        // Tab moves the focus inside the body, from the first line to the second, so Space opens
        // the second and leaves the first closed.
        QTest::keyClick(gg, Qt::Key_Tab);
        QTest::keyClick(gg, Qt::Key_Space);
        QVERIFY(!gruplar[0]->acik);
        QVERIFY(gruplar[1]->acik);
        QCOMPARE(gg->findChildren<QTableView *>(QStringLiteral("grupTablosu")).size(), 2);
        QTest::keyClick(gg, Qt::Key_Space);
        QVERIFY(!gruplar[1]->acik);
    }

    void widths()
    {
        QwAdvancedTable::Secenekler s = sehirler();
        auto c = std::vector<QwCell>{gelismisSutun("F", "F"), gelismisSutun("A", "SEHIR"), gelismisSutun("B", "BOLGE"), gelismisSutun("C", "TUTAR")};
        c[0].width = 150;
        s.columns = std::make_shared<std::vector<QwCell>>(c);
        QwAdvancedTable *t = tablo(s, QSize(600, 500));
        QVERIFY(t);
        // The size settles only after the layout has run, so it is waited for before any width is
        // compared.
        QTRY_COMPARE(t->tabloAlani()->viewport()->width(), 600);
        // The drawn widths are written by the table into the shared columns, so the test can read
        // them from its own options after each change.
        const auto genislikler = [&s] {
            QList<double> w;
            for (const QwCell &k : *s.columns)
                w << k.drawnWidth;
            return w;
        };
        // The fixed column takes 150 and the three free ones share the remaining 450, which is 150
        // each.
        QCOMPARE(genislikler(), (QList<double>{150, 150, 150, 150}));
        QCOMPARE(t->getTableWidth(), 600.0);
        QCOMPARE(t->baslikHucresi(QStringLiteral("SEHIR"))->width(), 150);
        QCOMPARE(t->govde()->columnWidth(1), 150);
        QCOMPARE(t->tabloAlani()->horizontalScrollBar()->maximum(), 0);
        // 300 wide: the free columns keep their minimum and the table is wider.
        t->setCellsWidth(300);
        // Of 300 the fixed column leaves 150, only 50 for each free one. That is below their
        // minimum of 100, so they keep 100 and the sum becomes 150 + 3 * 100 = 450.
        QCOMPARE(genislikler(), (QList<double>{150, 100, 100, 100}));
        QCOMPARE(t->getTableWidth(), 450.0);
    }

    void narrowSpaceScrollsSideways()
    {
        QwAdvancedTable::Secenekler s = sehirler();
        // Taken by reference so that the minimum reaches the shared columns. Three times 300 is
        // 900, wider than the window's 600, so the table has to scroll.
        for (QwCell &c : *s.columns)
            c.minWidth = 300;
        QwAdvancedTable *t = tablo(s, QSize(600, 500));
        QVERIFY(t);
        QCOMPARE(t->getTableWidth(), 900.0);
        QTRY_VERIFY(t->tabloAlani()->horizontalScrollBar()->maximum() > 0);
    }

    void fixedWidthLowersItsMinimumAndAllHidden()
    {
        QwAdvancedTable::Secenekler s = sehirler();
        auto c = std::vector<QwCell>{gelismisSutun("F", "SEHIR"), gelismisSutun("G", "BOLGE")};
        c[0].width = 80;
        s.columns = std::make_shared<std::vector<QwCell>>(c);
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        QCOMPARE((*s.columns)[0].drawnWidth, 80.0);
        // The width of 80 is below the minimum of 100 that columns otherwise have; the fixed width
        // wins and the minimum is lowered to it.
        QCOMPARE((*s.columns)[0].minWidth, 80.0);
        t->sutunuGizle(0);
        t->sutunuGizle(1);
        // With every column hidden the header goes and the width is 0, but hiding columns is no
        // search, so the footer still counts the three rows.
        QVERIFY(!t->baslikSatiri()->isVisible());
        QCOMPARE(t->getTableWidth(), 0.0);
        QCOMPARE(t->toplamEtiketi()->text(), QStringLiteral("Toplam Kayıt : 3"));
    }

    void hiddenColumnsRememberedPerReport()
    {
        auto s = sehirler();
        // The report's name is part of the storage key: "R" is stored under "RgizlenenRapor".
        s.reportName = QStringLiteral("R");
        s.rememberHiddenColumns = true;
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        QTest::mouseClick(t->sutunlarButonu(), Qt::LeftButton);
        QFrame *p = t->gizliPanel();
        QVERIFY(p->isVisible());
        QCOMPARE(p->size(), QSize(184, 384));
        // topRight() is the last pixel inside the panel, hence the extra 1: ten pixels stay free
        // on the right.
        QCOMPARE(p->geometry().topRight(), QPoint(t->width() - 10 - 1, 64));
        // Hide Tutar, then Şehir, by dropping their headers on the panel.
        surukle(t->baslikHucresi(QStringLiteral("TUTAR")), p, QPoint(90, 200));
        surukle(t->baslikHucresi(QStringLiteral("SEHIR")), p, QPoint(90, 200));
        // Tutar was hidden first, yet the places come in column order, and the stored list below
        // follows the same order.
        QCOMPARE(t->pasifSutunlar(), (std::vector<int>{0, 2}));
        QVERIFY(!t->baslikHucresi(QStringLiteral("SEHIR")));
        QCOMPARE(t->model()->columnCount(), 1);
        QevLocalStorage depo;
        // The table stores in its own time after the drop, so the text is waited for.
        QTRY_COMPARE(depo.getLocalStorage(QStringLiteral("RgizlenenRapor")),
                     QString::fromUtf8(R"([{"header":"Şehir","dataField":"SEHIR"},{"header":"Tutar","dataField":"TUTAR"}])"));

        // A new table of the same report starts with both hidden; unknown entries are skipped.
        QVERIFY(QCoro::waitFor(depo.setLocalStorageString(
            QStringLiteral("RgizlenenRapor"),
            QString::fromUtf8(R"([{"header":"Yok","dataField":"YOK"},{"header":"Şehir","dataField":"SEHIR"},)"
                              R"({"header":"Tutar","dataField":"TUTAR"}])"))));
        // New options, because hiding might otherwise be seen through columns shared with the
        // first table. What the second table hides can come from the storage alone.
        auto s2 = sehirler();
        s2.reportName = QStringLiteral("R");
        s2.rememberHiddenColumns = true;
        // This call deletes the first table, so only t2 may be used from here on.
        QwAdvancedTable *t2 = tablo(s2);
        QVERIFY(t2);
        QCOMPARE(t2->pasifSutunlar(), (std::vector<int>{0, 2}));
        // Showing Şehir again from the panel stores Tutar alone.
        t2->setPanelAcik(true);
        // The panel has one line for each hidden column, in column order, so the first is Şehir.
        // The local name covers the helper function of the same name inside this test.
        auto satirlar = t2->gizliPanel()->findChildren<QWidget *>(QStringLiteral("gizliSutun"));
        QCOMPARE(satirlar.size(), 2);
        QCOMPARE(satirlar[0]->findChild<QLabel *>()->text(), QStringLiteral("Şehir"));
        QTest::mouseClick(satirlar[0]->findChild<QToolButton *>(QStringLiteral("goster")), Qt::LeftButton);
        QCOMPARE(t2->pasifSutunlar(), std::vector<int>{2});
        QTRY_COMPARE(depo.getLocalStorage(QStringLiteral("RgizlenenRapor")),
                     QStringLiteral(R"([{"header":"Tutar","dataField":"TUTAR"}])"));
    }

    void hiddenColumnsNotRemembered_data()
    {
        QTest::addColumn<bool>("hatirla");
        QTest::addColumn<QString>("kayitli");
        // The stored text is good here and would hide Şehir; it is ignored only because
        // remembering is off. The other two rows have remembering on and a text that cannot be
        // used.
        QTest::newRow("remembering off") << false << R"([{"header":"Şehir","dataField":"SEHIR"}])";
        QTest::newRow("no JSON array") << true << R"({"header":"Şehir"})";
        QTest::newRow("no JSON at all") << true << "[bozuk";
    }
    void hiddenColumnsNotRemembered()
    {
        QFETCH(bool, hatirla);
        QFETCH(QString, kayitli);
        QevLocalStorage depo;
        QVERIFY(QCoro::waitFor(depo.setLocalStorageString(QStringLiteral("RgizlenenRapor"), kayitli)));
        auto s = sehirler();
        s.reportName = QStringLiteral("R");
        s.rememberHiddenColumns = hatirla;
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        QVERIFY(t->pasifSutunlar().empty());
        t->sutunuGizle(1);
        // In the first case the proof is that nothing gets written, and that cannot be waited for
        // with a condition, so a fixed time is given to a write that might come.
        QTest::qWait(50);
        // One line covers both outcomes: with remembering off the stored text stays as it was, and
        // with it on the hidden Bölge replaces even a text that could not be read.
        QCOMPARE(depo.getLocalStorage(QStringLiteral("RgizlenenRapor")) == kayitli, !hatirla);
    }

    void formatMenuOfMoneyAndDateColumns()
    {
        QwAdvancedTable::Secenekler s;
        s.rows = satirlar({Json{{"T", "2024-03-05T14:30:00"}, {"M", 1234.56}}});
        s.columns = std::make_shared<std::vector<QwCell>>(
            std::vector<QwCell>{gelismisSutun("Tarih", "T", EnmCellType::dateTime), gelismisSutun("Tutar", "M", EnmCellType::money)});
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        // Without a chosen format a date shows its day alone, although the value also has a time.
        QCOMPARE(t->model()->index(0, 0).data().toString(), QStringLiteral("05/03/2024"));
        t->sutunMenusuAc(0);
        QVERIFY(t->menuFormatButonu());
        QMenu *liste = t->menuFormatButonu()->menu();
        QStringList adlar;
        for (QAction *a : liste->actions())
            adlar << a->text();
        QCOMPARE(adlar, (QStringList{"Format değiştirebilirsiniz.", "dd/MM/yyyy", "dd/MM/yyyy HH:mm", "dd/MM/yy HH:mm",
                                     "dd/MM"}));
        QVERIFY(liste->actions()[0]->font().italic());
        // The first entry is a hint in the list of patterns. Triggering it must not be taken for a
        // choice, so the column still has no format.
        liste->actions()[0]->trigger();
        QVERIFY(!(*s.columns)[0].format);
        // Entry 3 is "dd/MM/yy HH:mm", as the hint takes place 0. The choice goes into the shared
        // column and the cell is drawn by it at once.
        liste->actions()[3]->trigger();
        QCOMPARE((*s.columns)[0].format, std::optional<QString>(QStringLiteral("dd/MM/yy HH:mm")));
        QCOMPARE(t->model()->index(0, 0).data().toString(), QStringLiteral("05/03/24 14:30"));

        t->sutunMenusuAc(1);
        // The menu was opened again for another column, so the list has to be fetched again; the
        // earlier pointer belongs to the date column's menu.
        liste = t->menuFormatButonu()->menu();
        QCOMPARE(liste->actions().size(), 4);
        liste->actions()[2]->trigger(); // ",##0.#": the screen keeps its money form
        QCOMPARE((*s.columns)[1].format, std::optional<QString>(QStringLiteral(",##0.#")));
        QCOMPARE(t->model()->index(0, 1).data().toString(), QStringLiteral("1.234,56"));
    }

    void barButtonsExportWhatIsShown()
    {
        // Stands in for the sharing of files, so what the buttons give out can be counted and
        // read. It is set up before the first press.
        Paylasimlar p;
        RestDouble sv;
        // The address of the local test server is stored as the service's address, so the request
        // for the PDF goes there.
        QVERIFY(QCoro::waitFor(
            QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.baseUrl())}})));
        sv.setDefault(QStringLiteral("/api/Belge/PdfOlustur"),
                      RestReply::json(Json{{"Sonuc", 1}, {"SonucJSON", QByteArray("%PDF").toBase64().toStdString()}}));
        auto s = sehirler();
        s.pdfTextBefore = QStringLiteral("<h1>Önce</h1>");
        s.pdfTextAfter = QStringLiteral("<i>Sonra</i>");
        QwAdvancedTable *t = tablo(s);
        QVERIFY(t);
        // One row is taken away by the search and one column by hiding, so the page below has to
        // show the screen's state and not the full list.
        t->aramaKelimesiEkle({QStringLiteral("SEHIR"), QStringLiteral("ank"), QStringLiteral("Şehir")});
        t->sutunuGizle(1);
        QTest::mouseClick(t->pdfButonu(), Qt::LeftButton);
        // The PDF is asked from the server and shared after the reply, so the share is waited for;
        // after it the server's last request is the one wanted.
        QTRY_COMPARE(p.pdf->paylasilan.size(), 1);
        const QString html = sv.lastRequest().field(QStringLiteral("html"));
        // The Turkish letters as they are; the totals and the count under the rows.
        QVERIFY(html.contains(QStringLiteral("<body><h1>Önce</h1><table")));
        QVERIFY(html.contains(QStringLiteral("<thead><tr><td>Şehir</td><td>Tutar</td></tr></thead>")));
        // The total covers the rows shown: 1234.5 + 20 = 1254.5, written "1.254,5". Bölge has no
        // cell in any line.
        QVERIFY(html.contains(QStringLiteral("<tbody><tr><td>Ankara</td><td>1.234,5</td></tr><tr><td>BANKA</td>"
                                             "<td>20</td></tr><tr class='toplam'><td><b>Toplam</b></td><td><b>1.254,5</b></td>"
                                             "</tr></tbody>")));
        QVERIFY(html.contains(QString::fromUtf8("<div > <p><b>Toplam Kayıt : 2</b></p><i>Sonra</i></div>")));

        QTest::mouseClick(t->excelButonu(), Qt::LeftButton);
        QTRY_COMPARE(p.dosya->paylasilan.size(), 1);
        QVERIFY(p.dosya->paylasilan[0].yol.contains(QStringLiteral("/1111_excel-(z) ")));
        QVERIFY(p.dosya->paylasilan[0].yol.endsWith(QStringLiteral(".xlsx")));

        // A screen that gives no text before the table: the PDF is headed by its page's title.
        {
            // Built by hand and not by tablo(), because the title has to stand on the same page as
            // the table. The page lives only inside this block.
            auto sayfa = std::make_unique<QWidget>();
            auto *l = new QVBoxLayout(sayfa.get());
            l->addWidget(QwUI::sayfaBasligi(sayfa.get(), QString::fromUtf8("Şehir Satışları")));
            auto *bt = new QwAdvancedTable(sehirler());
            l->addWidget(bt);
            sayfa->resize(900, 600);
            sayfa->show();
            QVERIFY(QTest::qWaitForWindowExposed(sayfa.get()));
            QTest::mouseClick(bt->pdfButonu(), Qt::LeftButton);
            QTRY_COMPARE(p.pdf->paylasilan.size(), 2);
            QVERIFY(sv.lastRequest().field(QStringLiteral("html")).contains(
                QString::fromUtf8("<body><h3>Şehir Satışları</h3><table")));
            QVERIFY(p.pdf->paylasilan[0].second != p.pdf->paylasilan[1].second);
        }

        bool cagrildi = false;
        auto s2 = sehirler();
        // A screen's own action takes the place of the built-in one: the flag is set and the
        // server's count stays at the two requests made before.
        s2.onPdf = [&cagrildi] { cagrildi = true; };
        QwAdvancedTable *t2 = tablo(s2);
        QVERIFY(t2);
        QTest::mouseClick(t2->pdfButonu(), Qt::LeftButton);
        QVERIFY(cagrildi);
        QCOMPARE(sv.requestsTo(QStringLiteral("/api/Belge/PdfOlustur")).size(), 2);
        QTest::mouseClick(t2->sutunlarButonu(), Qt::LeftButton);
        QVERIFY(t2->gizliPanel()->isVisible());
        // The same button opens and closes the panel.
        QTest::mouseClick(t2->sutunlarButonu(), Qt::LeftButton);
        QVERIFY(!t2->gizliPanel()->isVisible());
    }

    void rowsStripesTapsAndFooter()
    {
        auto s = sehirler();
        QList<Json> tiklanan;
        s.onRow = [&tiklanan](const Json &r) { tiklanan << r; };
        auto *ek = new QLabel(QStringLiteral("Toplam: 1.254,50"));
        s.footer = ek;
        QwAdvancedTable *t = tablo(s, QSize(900, 600));
        QVERIFY(t);
        QTableView *v = t->govde();
        for (int i = 0; i < 3; ++i) {
            const QColor zemin = v->model()->index(i, 0).data(Qt::BackgroundRole).value<QColor>();
            QCOMPARE(zemin, i % 2 == 0 ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white));
            QVERIFY(v->rowHeight(i) >= 45);
        }
        satiraTikla(v, 1, 2);
        QCOMPARE(tiklanan.size(), 1);
        // The action gets the whole row, compared here with the one in the shared list, and not
        // just the text of the cell pressed.
        QCOMPARE(tiklanan[0], (*s.rows)[1]);
        QVERIFY(t->imzaEtiketi()->isVisible());
        QVERIFY(ek->isVisible());
        QCOMPARE(t->toplamEtiketi()->text(), QStringLiteral("Toplam Kayıt : 3"));
        // Both labels have different parents, so their places are carried into the table's
        // coordinates before being compared: the screen's footer stands left of the count.
        QVERIFY(ek->mapTo(t, QPoint(0, 0)).x() < t->toplamEtiketi()->mapTo(t, QPoint(0, 0)).x());
        // At 700 wide the bar gives up the signature; at the 900 used before it was in sight.
        pencere->resize(700, 600);
        QTRY_VERIFY(!t->imzaEtiketi()->isVisible());
    }

    // A footer of totals wider than the window: the scroll bar it gets stands below the
    // totals, which stay whole in sight, and goes again (with its room) when the window is
    // wide enough.
    void totalsStayAboveTheFootersScrollBar()
    {
        auto s = sehirler();
        auto *ek = new QLabel(QStringLiteral("Genel Toplam: 1.254,50 TL | KDV: 225,81 TL | İskonto: 12,40 TL | Net: 1.467,91 TL"));
        s.footer = ek;
        QwAdvancedTable *t = tablo(s, QSize(1366, 768));
        QVERIFY(t);
        auto *alan = t->findChild<QScrollArea *>(QStringLiteral("altToplamAlani"));
        QVERIFY(alan);
        // Only the height is tested: the rectangle is one pixel wide at the left edge, with the
        // label's top and height. The label itself may be scrolled out sideways, and that must not
        // fail the check.
        const auto gorunur = [&] {
            const QRect etiket(t->toplamEtiketi()->mapTo(alan->viewport(), QPoint(0, 0)), t->toplamEtiketi()->size());
            return alan->viewport()->rect().contains(QRect(QPoint(0, etiket.top()), QSize(1, etiket.height())));
        };
        QTRY_VERIFY(!alan->horizontalScrollBar()->isVisible());
        QVERIFY(gorunur());
        // The height without a scroll bar, compared twice: the area must be higher while the bar
        // is there and return to exactly this value afterwards.
        const int genis = alan->height();
        pencere->resize(420, 768);
        QTRY_VERIFY(alan->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(gorunur());
        QVERIFY(alan->height() > genis);
        const int cubukUstu = alan->horizontalScrollBar()->mapTo(alan, QPoint(0, 0)).y();
        const QRect etiket(t->toplamEtiketi()->mapTo(alan, QPoint(0, 0)), t->toplamEtiketi()->size());
        // The label's last pixel has to lie above the bar's first one, both in the area's
        // coordinates.
        QVERIFY2(etiket.bottom() < cubukUstu, qPrintable(QStringLiteral("%1 / %2").arg(etiket.bottom()).arg(cubukUstu)));
        pencere->resize(1366, 768);
        QTRY_VERIFY(!alan->horizontalScrollBar()->isVisible());
        QTRY_COMPARE(alan->height(), genis);
    }

    // The controls a cell builder makes answer where they are drawn: a box ticks by a click
    // on the viewport and by the keys, Tab goes on to the next line's box, a label leaves the
    // press to its column's tap and a plain cell to the row action; lines scrolled into
    // sight get theirs and those gone let theirs go; a sort and a grouping make them again
    // from the rows.
    void liveCellsAnswerMouseAndKeys()
    {
        QwAdvancedTable::Secenekler s;
        s.rows = std::make_shared<std::vector<Json>>();
        // Even rows are ticked, and the first 150 belong to group A, the rest to B. This fixes
        // what is expected below for any row by its number.
        for (int i = 0; i < 300; ++i)
            s.rows->push_back(Json{{"ID", i}, {"AD", "Satır " + std::to_string(i)}, {"SECILI", i % 2 == 0},
                                   {"G", i < 150 ? "A" : "B"}});
        QList<int> isaretlenen, dokunulan, satirlar;
        auto secim = gelismisSutun("Seçim", "SECILI");
        // The row is only handed in by reference, so its ID is copied into the click's action. The
        // box itself is the connection's context, so the connection ends when the box is deleted.
        secim.cellBuilder = [&isaretlenen](const Json &r) -> QWidget * {
            auto *c = new QCheckBox(QStringLiteral("Seçili"));
            c->setChecked(r["SECILI"].get<bool>());
            const int id = r["ID"].get<int>();
            QObject::connect(c, &QCheckBox::clicked, c, [&isaretlenen, id] { isaretlenen << id; });
            return c;
        };
        auto ad = gelismisSutun("Ad", "AD");
        ad.cellBuilder = [](const Json &r) -> QWidget * { return new QLabel(QString::fromStdString(r["AD"].get<std::string>())); };
        ad.onTap = [&dokunulan](const Json &r) { dokunulan << r["ID"].get<int>(); };
        s.columns = std::make_shared<std::vector<QwCell>>(
            std::vector<QwCell>{gelismisSutun("No", "ID", EnmCellType::numeric), secim, ad, gelismisSutun("Grup", "G")});
        s.onRow = [&satirlar](const Json &r) { satirlar << r["ID"].get<int>(); };
        QwAdvancedTable *t = tablo(s, QSize(900, 600));
        QVERIFY(t);
        pencere->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pencere.get()));
        QTableView *v = t->govde();
        // Row 1 is odd, so its box starts without a tick.
        QCheckBox *kutu = TabloTiklama::kontrol<QCheckBox>(v, 1, 1);
        QVERIFY(kutu);
        QVERIFY(!kutu->isChecked());
        TabloTiklama::kontroleTikla(v, kutu);
        QCOMPARE(isaretlenen, QList<int>{1});
        QVERIFY(kutu->isChecked());
        QVERIFY(kutu->hasFocus());
        // A press taken by the box must stop there: neither the row's action nor a column's tap
        // may run as well.
        QVERIFY(satirlar.isEmpty() && dokunulan.isEmpty());
        QTest::keyClick(kutu, Qt::Key_Space);
        // The same row again, now by the keyboard. The box keeps its focus after the click, so
        // Space reaches it.
        QCOMPARE(isaretlenen, (QList<int>{1, 1}));
        QVERIFY(!kutu->isChecked());
        QTest::keyClick(kutu, Qt::Key_Tab);
        QCheckBox *sonraki = TabloTiklama::kontrol<QCheckBox>(v, 2, 1);
        QVERIFY(sonraki && sonraki->hasFocus());
        QTest::keyClick(sonraki, Qt::Key_Space);
        QCOMPARE(isaretlenen, (QList<int>{1, 1, 2}));

        TabloTiklama::hucreyeTikla(v, 3, 2);
        QCOMPARE(dokunulan, QList<int>{3});
        TabloTiklama::hucreyeTikla(v, 4, 0);
        QCOMPARE(satirlar, QList<int>{4});

        // Scrolled to the end: the last line's box answers; only the lines near the sight
        // hold components.
        v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum());
        QCheckBox *son = TabloTiklama::kontrol<QCheckBox>(v, 299, 1);
        QVERIFY(son);
        TabloTiklama::kontroleTikla(v, son);
        QCOMPARE(isaretlenen.back(), 299);
        // Widgets let go with deleteLater() still exist until their deletion event is handled. The
        // events are sent now so that only the ones really kept are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int gorunur = v->viewport()->height() / QwAdvancedTableModel::satirYuksekligi + 1;
        const auto canli = v->viewport()->findChildren<QWidget *>(QStringLiteral("canliHucre"), Qt::FindDirectChildrenOnly);
        // Two columns have builders, so two components are allowed for each line in sight and for
        // five lines to spare. All 300 lines together would hold 600.
        QVERIFY2(canli.size() <= 2 * (gorunur + 5), qPrintable(QString::number(canli.size())));

        // Sorted descending: the first line is the last row, its components made from it.
        v->verticalScrollBar()->setValue(0);
        QTest::mouseClick(t->baslikHucresi(QStringLiteral("ID"))->sortButton(), Qt::LeftButton);
        QLabel *ilkAd = TabloTiklama::kontrol<QLabel>(v, 0, 2);
        QVERIFY(ilkAd);
        QCOMPARE(ilkAd->text(), QStringLiteral("Satır 299"));
        QCheckBox *ilkKutu = TabloTiklama::kontrol<QCheckBox>(v, 0, 1);
        QVERIFY(ilkKutu);
        // Row 299 was ticked by the click above, but that click did not change the row's value.
        // The new box is made from the row and so has no tick.
        QVERIFY(!ilkKutu->isChecked());
        TabloTiklama::kontroleTikla(v, ilkKutu);
        QCOMPARE(isaretlenen.back(), 299);

        // Grouped: the lines of an opened group are live as well.
        t->grubaEkle(3);
        QwAdvGrupGovdesi *gg = t->grupGovdesi();
        QVERIFY(gg);
        grubuAc(t, gg->gorunenGruplar()[0]);
        auto kutular = gg->findChildren<QTableView *>(QStringLiteral("grupTablosu"));
        QCOMPARE(kutular.size(), 1);
        QCheckBox *grupKutusu = TabloTiklama::kontrol<QCheckBox>(kutular[0], 0, 1);
        QVERIFY(grupKutusu);
        TabloTiklama::kontroleTikla(kutular[0], grupKutusu);
        QCOMPARE(isaretlenen.back(), 299);
        TabloTiklama::hucreyeTikla(kutular[0], 1, 2);
        QCOMPARE(dokunulan.back(), 298);
    }

    // A table deleted while its live cells stand and one of them holds the focus, as a
    // page closing goes: the viewport's last events, sent while the view is half gone,
    // ask nothing of it (the address sanitizer build checks this).
    void liveCellsGoWithTheTable()
    {
        QwAdvancedTable::Secenekler s;
        s.rows = satirlar({Json{{"ID", 1}}, Json{{"ID", 2}}});
        auto secim = gelismisSutun("Seçim", "ID");
        secim.cellBuilder = [](const Json &) -> QWidget * { return new QCheckBox(QStringLiteral("Seçili")); };
        s.columns = std::make_shared<std::vector<QwCell>>(std::vector<QwCell>{secim});
        QwAdvancedTable *t = tablo(s, QSize(400, 300));
        QVERIFY(t);
        pencere->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pencere.get()));
        QCheckBox *kutu = TabloTiklama::kontrol<QCheckBox>(t->govde(), 1, 0);
        QVERIFY(kutu);
        // The click gives the box the focus, so the table is deleted below with a focused child.
        TabloTiklama::kontroleTikla(t->govde(), kutu);
        QVERIFY(kutu->hasFocus());
        QPointer<QwAdvancedTable> kalan(t);
        // Deleting the table takes it out of its window's children, so the window will not delete
        // it a second time in cleanup().
        delete t;
        QVERIFY(!kalan);
        // Runs the deletions still waiting and then one short turn of the event loop, so that
        // anything left over that refers to the dead table would be met inside this test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(1);
        QVERIFY(pencere->isVisible());
    }

    void pictureOfAGroupedTable()
    {
        auto s = sehirler();
        (*s.columns)[1].groupedAtStart = true;
        // The list is shared and not yet given to a table, so a fourth row can simply be added. It
        // gives the Ege group a row that the search below keeps.
        s.rows->push_back(Json{{"ID", 4}, {"SEHIR", "İzmir"}, {"BOLGE", "Ege"}, {"TUTAR", 99.9}});
        QwAdvancedTable *t = tablo(s, QSize(900, 560));
        QVERIFY(t);
        // "r" is in Ankara, Bursa and İzmir but not in BANKA. Ege is then first met at the fourth
        // row, which puts it after Merkez.
        t->aramaKelimesiEkle({QStringLiteral("SEHIR"), QStringLiteral("r"), QStringLiteral("Şehir")});
        t->setPanelAcik(true);
        t->sutunuGizle(2);
        const auto satirlar = t->grupGovdesi()->gorunenGruplar();
        QCOMPARE(satirlar.size(), size_t(3)); // İç, Merkez, Ege
        grubuAc(t, satirlar[0]);
        QTest::qWait(20);
        // The variable names the folder for the picture; without it the picture goes into the test
        // environment's own folder. The folder has to exist, as saving does not create it.
        const QString klasor = qEnvironmentVariable("QEV_EKRAN_GORUNTULERI", env->root());
        const QString yol = klasor + QStringLiteral("/QwAdvancedTable.png");
        QVERIFY(pencere->grab().save(yol));
        // A lower bound on the file's size shows that something was written; what the picture
        // looks like is not compared.
        QVERIFY(QFileInfo(yol).size() > 1000);
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the output of moc has to be included
// after it, at the end of the file.
QEV_TEST_CLASS(GelismisTabloTest)
#include "gelismistablotest.moc"
