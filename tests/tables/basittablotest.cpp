// The simple keyed table driven by mouse: cell texts, references, value filters, grouping,
// sort, the row tap and its exports against golden files.
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "kayitlipaylasim.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "restdouble.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwtable.h"
#include "ui/qwtabledelegate.h"
#include "ui/qwtablemodel.h"
#include "xlsxokuyucu.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>


namespace {

// The expected text from the test resources, without white space at its ends, so a final newline
// in the file does not matter. A file that cannot be opened gives an empty text.
QString golden(const QString &ad)
{
    QFile f(QStringLiteral(":/golden/") + ad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

// The ID of each row in order, so one comparison checks both which rows were kept and how they are
// sorted. A row without an ID counts as -1.
QList<int> kimlikler(const std::vector<Json> &rows)
{
    QList<int> t;
    for (const Json &r : rows)
        t << r.value("ID", -1);
    return t;
}

// Ticks a box of the menu where a person would: on its square.
void tikla(QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2)); }

// The first box whose text matches exactly, or null. Column values and the group box are both
// check boxes of the menu, so the text alone tells them apart here.
QCheckBox *kutu(QFrame *menu, const QString &metin)
{
    for (QCheckBox *c : menu->findChildren<QCheckBox *>())
        if (c->text() == metin)
            return c;
    return nullptr;
}

} // namespace

// Tests build their options from satirlar(), show them through tablo() and then act on the widget
// by mouse or by its methods. Results are read back from the view's model, from getItems(), from
// the labels in the body, or from the files handed to sharing. The environment and settings are
// made anew for each test.
class BasitTabloTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    // Owns the table under test through Qt's parent relation, so the pointer tablo() returned is
    // valid until the next tablo() call or cleanup().
    std::unique_ptr<QWidget> pencere;

    // Shows a table in a new window and waits until it is exposed, because the tests click on it
    // and grab its image. Replacing pencere deletes the previous window with its table and views.
    // Returns null if the window is not exposed in time.
    QwTable *tablo(QwTable::Secenekler s)
    {
        pencere = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(pencere.get());
        auto *t = new QwTable(s);
        l->addWidget(t);
        pencere->resize(900, 600);
        pencere->show();
        if (!QTest::qWaitForWindowExposed(pencere.get()))
            return nullptr;
        return t;
    }

    // Lines of a document: A the unit, B the warehouse.
    static QwTable::Secenekler satirlar()
    {
        // The text X stands in column A for rows 1 and 2 and in column B for row 3, which the
        // filter tests rely on. Row 3 has no TRANNO, and row 4 has neither TUTAR nor TRANNO, to
        // cover missing fields.
        QwTable::Secenekler s;
        s.titles = {QStringLiteral("Birim"), QStringLiteral("Depo"), QStringLiteral("Tutar"), QStringLiteral("Fiş")};
        // An exclamation mark at both ends of a key makes the column raw: the field read is
        // TRANNO, and 20240305 is shown as stored instead of as 05/03/2024.
        s.keys = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("TUTAR"), QStringLiteral("!TRANNO!")};
        // A new vector on each call. The table shares it and may sort it in place, so one table's
        // order must not carry over to the next.
        s.rows = std::make_shared<std::vector<Json>>(std::vector<Json>{
            Json{{"ID", 1}, {"A", "X"}, {"B", "Y"}, {"TUTAR", 12.5}, {"TRANNO", 20240305}},
            Json{{"ID", 2}, {"A", "X"}, {"B", "Z"}, {"TUTAR", 5}, {"TRANNO", "ABC-1"}},
            Json{{"ID", 3}, {"A", "W"}, {"B", "X"}, {"TUTAR", 1000}},
            Json{{"ID", 4}, {"A", "W"}, {"B", "Y"}}});
        return s;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        Static::dilDosyasiYukle("tr");
        // The amounts expected in the tests have two decimals, such as 12,50 for 12.5.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    }
    void cleanup()
    {
        // The window goes first, so its widgets are destroyed while the environment they were
        // built in still exists.
        pencere.reset();
        Platform::reset();
        env.reset();
    }

    void cellTexts_data()
    {
        QTest::addColumn<Json>("deger");
        QTest::addColumn<bool>("ham");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("raw keeps the stored value") << Json(20240305) << true << "20240305";
        QTest::newRow("compact date") << Json(20240305) << false << "05/03/2024";
        // The day is the one written in the text. Converted to a zone three hours ahead, 23:30 UTC
        // would already be 06/03/2024.
        QTest::newRow("ISO date-time with zone") << Json("2024-03-05T23:30:00Z") << false << "05/03/2024";
        QTest::newRow("money 12.5") << Json(12.5) << false << "12,50";
        QTest::newRow("money 5") << Json(5) << false << "5,00";
        QTest::newRow("number text") << Json("1234.5") << false << "1.234,50";
        QTest::newRow("code") << Json("ABC-1") << false << "ABC-1";
        QTest::newRow("missing") << Json() << false << "";
        // Read as year, month and day this would have month 13, so it falls through to the money
        // form with grouped thousands.
        QTest::newRow("impossible compact date is a number") << Json(20241345) << false << "20.241.345,00";
        QTest::newRow("compact date text") << Json("20240305") << false << "05/03/2024";
        QTest::newRow("date text with hyphens") << Json("2024-03-05") << false << "05/03/2024";
        // Neither a date, because of month 13, nor a number, because of the hyphens, so the text
        // stays as it is.
        QTest::newRow("impossible date text with hyphens") << Json("2024-13-05") << false << "2024-13-05";
        // 30 February does not exist, so the eight digits are taken as an amount, as they are for
        // a stored integer.
        QTest::newRow("impossible compact date text is a number") << Json("20240230") << false << "20.240.230,00";
        QTest::newRow("negative money") << Json(-1234567) << false << "-1.234.567,00";
        // Beyond the range of a 32-bit integer, so narrowing on the way to the text would show.
        QTest::newRow("large integer") << Json(123456789012LL) << false << "123.456.789.012,00";
        // The same digits as the compact date, but stored as a floating-point value: the stored
        // type decides, and a fraction is an amount even when it is whole.
        QTest::newRow("whole money as a fraction") << Json(20240305.0) << false << "20.240.305,00";
        QTest::newRow("number text with blanks") << Json(" 7.5 ") << false << "7,50";
        // The whole text has to be a number; reading just the leading digit would turn this name
        // into 3,00.
        QTest::newRow("name beginning with a digit") << Json("3M Bant") << false << "3M Bant";
        // NaN has no JSON form and is expected as null, unlike a missing value, which gives an
        // empty text.
        QTest::newRow("not a number") << Json(std::nan("")) << false << "null";
    }
    void cellTexts()
    {
        QFETCH(Json, deger);
        QFETCH(bool, ham);
        QFETCH(QString, beklenen);
        QCOMPARE(QwTable::typeFC(deger, ham), beklenen);
        QCOMPARE(QwTable::alanAdi(QStringLiteral("!TRANNO!")), QStringLiteral("TRANNO"));
        QVERIFY(QwTable::hamSutun(QStringLiteral("!TRANNO!")));
        // One mark is not enough: without the closing one the key is an ordinary column.
        QVERIFY(!QwTable::hamSutun(QStringLiteral("!TRANNO")));
    }

    void referencesAndTheShownTable()
    {
        // The column counts from 0 and the row from 1, as in a spreadsheet. After Z the letters
        // carry: 26 gives AA, 27 gives AB, and 52 gives BA, as 52 is two full alphabets with
        // remainder 0.
        QCOMPARE(QwTable::getKeyValue(0, 1), QStringLiteral("A1"));
        QCOMPARE(QwTable::getKeyValue(26, 1), QStringLiteral("AA1"));
        QCOMPARE(QwTable::getKeyValue(52, 1), QStringLiteral("BA1"));
        QCOMPARE(QwTable::getKeyValue(2, 0 + 2), QStringLiteral("C2"));
        QCOMPARE(QwTable::getKeyValue(27), QStringLiteral("AB"));
        QwTable *t = tablo(satirlar());
        QVERIFY(t);
        QCOMPARE(t->tablolar().size(), 1);
        QTableView *v = t->tablolar()[0];
        QCOMPARE(v->model()->index(0, 3).data().toString(), QStringLiteral("20240305"));
        QCOMPARE(v->model()->index(0, 2).data().toString(), QStringLiteral("12,50"));
        // Row 4 has no TUTAR, which shows as an empty cell and not as 0,00.
        QCOMPARE(v->model()->index(3, 2).data().toString(), QString());
        // The header takes sheet row 1, so model row r has the reference r + 2: row 1 of the
        // fourth column is D3.
        QCOMPARE(v->model()->index(1, 3).data(QwTableModel::ReferansRolu).toString(), QStringLiteral("D3"));
        QCOMPARE(v->model()->headerData(1, Qt::Horizontal, QwTableModel::ReferansRolu).toString(),
                 QStringLiteral("B1"));
        QCOMPARE(v->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Depo"));

        // Grouping is asked for although there is no row to group. Showing this table deletes the
        // first one, so t and v must not be used after it.
        auto bos = satirlar();
        bos.rows = std::make_shared<std::vector<Json>>();
        bos.defaultGroupKeys = {QStringLiteral("A")};
        QwTable *b = tablo(bos);
        QCOMPARE(b->tablolar().size(), 1); // the header alone, no groups
        QCOMPARE(b->tablolar()[0]->model()->rowCount(), 0);
        QVERIFY(b->tablolar()[0]->horizontalHeader()->isVisible());
    }

    void valueFiltersAcrossColumns()
    {
        QwTable *t = tablo(satirlar());
        QVERIFY(t);
        t->sutunMenusuAc(0);
        QFrame *m = t->sutunMenusu();
        QVERIFY(m && m->isVisible());
        QStringList degerler;
        for (QCheckBox *c : m->findChildren<QCheckBox *>(QStringLiteral("deger")))
            degerler << c->text();
        // The values are listed in the order in which the rows first bring them, not
        // alphabetically.
        QCOMPARE(degerler, (QStringList{"X", "W"}));
        tikla(kutu(m, QStringLiteral("X")));
        QCOMPARE(kimlikler(t->getItems()), (QList<int>{1, 2}));
        // Y ticked in column B: rows whose B text is X or Y.
        t->sutunMenusuAc(1);
        m = t->sutunMenusu();
        degerler.clear();
        for (QCheckBox *c : m->findChildren<QCheckBox *>(QStringLiteral("deger")))
            degerler << c->text();
        QCOMPARE(degerler, (QStringList{"Y", "Z"})); // only the filtered rows' values
        tikla(kutu(m, QStringLiteral("Y")));
        // The tick made in column A counts here too, as ticks are texts and not pairs of column
        // and text. Tested on B against X and Y, row 3 comes back with X, while row 2 drops out
        // with Z although its A is X.
        QCOMPARE(kimlikler(t->getItems()), (QList<int>{1, 3, 4}));
        t->sutunMenusuAc(1);
        // Ticked in the menu of A, yet shown as ticked in the menu of B, where row 3 brings the
        // value in.
        QVERIFY(kutu(t->sutunMenusu(), QStringLiteral("X"))->isChecked());
        tikla(kutu(t->sutunMenusu(), QStringLiteral("Y")));
        tikla(kutu(t->sutunMenusu(), QStringLiteral("X")));
        // With the last tick gone there is no filter, so the full list returns in its original
        // order.
        QCOMPARE(kimlikler(t->getItems()), (QList<int>{1, 2, 3, 4}));
        QVERIFY(t->seciliDegerler().isEmpty());
    }

    // Values that repeat down a long list show the texts of their own column: the same
    // field raw in one column and formatted in another, a column of values that rarely
    // repeat, and one that repeats once its first values were all new.
    void repeatedValuesKeepTheirColumnsTexts()
    {
        QwTable::Secenekler s;
        s.titles = {QStringLiteral("Ham"), QStringLiteral("Tarih"), QStringLiteral("Ad"), QStringLiteral("Tür")};
        // Two columns read the field D, one raw and one formatted. A text remembered by field or
        // by value alone would show up in the wrong one of them.
        s.keys = {QStringLiteral("!D!"), QStringLiteral("D"), QStringLiteral("AD"), QStringLiteral("TUR")};
        s.rows = std::make_shared<std::vector<Json>>();
        // Odd rows share one compact date and even rows cycle through a few dates with hyphens. AD
        // never repeats. TUR is new in each of the first 400 rows and then alternates between two
        // values, so a column that starts without repeats is covered as well.
        for (int i = 0; i < 3000; ++i)
            s.rows->push_back(Json{{"D", i % 2 ? "20240305" : "2024-01-0" + std::to_string(1 + i % 9)},
                                   {"AD", "Müşteri " + std::to_string(i)},
                                   {"TUR", i < 400 ? "Tür " + std::to_string(i) : std::string(i % 3 ? "Nakit" : "1.5")}});
        QwTable *t = tablo(s);
        QVERIFY(t);
        const QAbstractItemModel *m = t->tablolar()[0]->model();
        // Samples from the stretch where TUR is still unique (up to 300) and from far into the
        // repeating part, with odd and even rows for both forms of date.
        for (int r : {1, 2, 299, 300, 1025, 2047, 2999}) {
            const Json &row = (*s.rows)[size_t(r)];
            QCOMPARE(m->index(r, 0).data().toString(), toQString(row["D"].get<std::string>()));
            QCOMPARE(m->index(r, 1).data().toString(), QwTable::typeFC(row["D"], false));
            QCOMPARE(m->index(r, 2).data().toString(), QStringLiteral("Müşteri %1").arg(r));
            QCOMPARE(m->index(r, 3).data().toString(), QwTable::typeFC(row["TUR"], false));
        }
        // Worked out by hand, independent of typeFC: 2999 % 3 is 2, which gives Nakit, and 2997 %
        // 3 is 0, which gives the text 1.5, shown as 1,50.
        QCOMPARE(m->index(2999, 3).data().toString(), QStringLiteral("Nakit"));
        QCOMPARE(m->index(2997, 3).data().toString(), QStringLiteral("1,50"));
    }

    // Ticks and sorts keep the one view of an ungrouped table: it shows the kept rows,
    // scrolled back to the top, under widths of the texts now shown.
    void theViewFollowsFiltersAndSorts()
    {
        auto s = satirlar();
        for (int i = 0; i < 60; ++i)
            s.rows->push_back(Json{{"ID", 10 + i}, {"A", "V"}, {"B", "Uzun bir depo adı " + std::to_string(i)}});
        QwTable *t = tablo(s);
        QVERIFY(t);
        QTableView *v = t->tablolar()[0];
        QCOMPARE(v->model()->rowCount(), 64);
        // The width while the long warehouse names are shown; the same value has to come back once
        // the filter is removed.
        const int genis = t->sutunGenisligi(1);
        QCOMPARE(v->columnWidth(1), genis);
        // Scrolled to the end first, as otherwise the return to the top after filtering would
        // prove nothing.
        v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum());
        t->setTBItemsFilter(0, QStringLiteral("X"), true);
        // The same pointer, so the view was updated in place and not replaced by a new one.
        QCOMPARE(t->tablolar(), QList<QTableView *>{v});
        QCOMPARE(v->model()->rowCount(), 2);
        QCOMPARE(v->model()->index(1, 1).data().toString(), QStringLiteral("Z"));
        QCOMPARE(v->verticalScrollBar()->value(), 0);
        QVERIFY(t->sutunGenisligi(1) < genis); // the long names are no longer shown
        QCOMPARE(v->columnWidth(1), t->sutunGenisligi(1));
        t->setTBSort(1);
        QCOMPARE(t->tablolar(), QList<QTableView *>{v});
        // The first sort of a column is descending, so Z comes before Y.
        QCOMPARE(v->model()->index(0, 1).data().toString(), QStringLiteral("Z"));
        t->setTBItemsFilter(0, QStringLiteral("X"), false);
        QCOMPARE(v->model()->rowCount(), 64);
        QCOMPARE(v->columnWidth(1), genis);
    }

    // Cells are drawn as the style draws them, whatever the font; a text too wide for a
    // narrowed column is still wrapped and cut by the style.
    void cellsDrawnAsTheStyleDraws_data()
    {
        QTest::addColumn<int>("piksel");
        // 0 means that no font is set and the branch for another font is skipped.
        QTest::newRow("the window's font") << 0;
        QTest::newRow("11 px") << 11;
        QTest::newRow("13 px") << 13;
        QTest::newRow("15 px") << 15;
        QTest::newRow("19 px") << 19;
    }
    void cellsDrawnAsTheStyleDraws()
    {
        QFETCH(int, piksel);
        auto s = satirlar();
        (*s.rows)[2]["B"] = "Merkez Depo Ankara Şubesi Yedek Alanı";
        // 90 pixels for column B, too narrow for the long name put into row 3, so wrapping and
        // cutting are part of the compared image.
        s.columnWidths = {{1, 90}};
        QwTable *t = tablo(s);
        QVERIFY(t);
        QTableView *v = t->tablolar()[0];
        if (piksel) {
            // The font is set on the view alone at first, so the table has not been told of it.
            // Both delegates have to give the same image in that state as well.
            QFont f(QStringLiteral("DejaVu Serif"));
            f.setPixelSize(piksel);
            v->setFont(f);
            const QImage baska = v->grab().toImage(); // texts sized in another font
            v->setItemDelegate(new QStyledItemDelegate(v));
            QCOMPARE(baska, v->grab().toImage());
            // A view does not take ownership of its delegate, so each one gets the view as its
            // parent. The table's own delegate has to be back before the main comparison.
            v->setItemDelegate(new QwTableDelegate(v));
            t->setFont(f);
            t->setRows(s.rows);
            QCOMPARE(t->tablolar(), QList<QTableView *>{v});
        }
        const auto *m = static_cast<const QwTableModel *>(v->model());
        // The model has a measured width for this cell in the font now in use, so the images below
        // are taken with measured texts.
        QVERIFY(m->metinGenisligi(0, 0, v->font()) > 0);
        const QImage hizli = v->grab().toImage();
        v->setItemDelegate(new QStyledItemDelegate(v));
        const QImage stil = v->grab().toImage();
        // Compared pixel by pixel, so a shift of one pixel or a different elision fails.
        QCOMPARE(hizli, stil);
    }

    void groupingByTicks()
    {
        auto s = satirlar();
        QwTable *t = tablo(s);
        QVERIFY(t);
        t->sutunMenusuAc(0);
        QCheckBox *grup = t->sutunMenusu()->findChild<QCheckBox *>(QStringLiteral("grup"));
        QCOMPARE(grup->text(), QStringLiteral("Grup"));
        QCOMPARE(t->sutunMenusu()->findChild<QLabel *>(QStringLiteral("grupAltBaslik"))->text(),
                 QStringLiteral("Grup için seçin"));
        tikla(grup);
        t->sutunMenusuAc(1);
        tikla(t->sutunMenusu()->findChild<QCheckBox *>(QStringLiteral("grup")));
        // Keys are kept in the order they were ticked, but the last one forms the outermost level:
        // A then B gives groups by B that hold groups by A.
        QCOMPARE(t->getGroupKeys(), (QStringList{"A", "B"}));
        // Outer groups by B (Y, Z, X), each holding groups by A.
        const auto degerler = [t](QWidget *w) {
            QStringList d;
            for (QLabel *l : w->findChildren<QLabel *>(QStringLiteral("grupDegeri")))
                d << l->text();
            return d;
        };
        // The inner values are absent because a group's content is built when it is opened;
        // otherwise the labels of the A groups would be found here too.
        QCOMPARE(degerler(t->govde()), (QStringList{"Y", "Z", "X"}));
        QStringList sayilar;
        for (QLabel *l : t->govde()->findChildren<QLabel *>(QStringLiteral("grupSayisi")))
            sayilar << l->text();
        // Y holds rows 1 and 4, Z holds row 2 and X holds row 3.
        QCOMPARE(sayilar, (QStringList{"(2)", "(1)", "(1)"}));
        auto satirlar = t->govde()->findChildren<QwAcilirSatir *>(QStringLiteral("grupSatiri"));
        // The indent grows by 8 per level: 8 here and 16 for the groups inside.
        QCOMPARE(satirlar[0]->solBosluk(), 8);
        QVERIFY(satirlar[0]->findChild<QLabel *>(QStringLiteral("grupDegeri"))->font().bold());
        QTest::mouseClick(satirlar[0]->okButonu(), Qt::LeftButton);
        QCOMPARE(degerler(satirlar[0]->icerik()), (QStringList{"X", "W"}));
        auto ic = satirlar[0]->icerik()->findChildren<QwAcilirSatir *>(QStringLiteral("grupSatiri"));
        QCOMPARE(ic[0]->solBosluk(), 16);
        QTest::mouseClick(ic[1]->okButonu(), Qt::LeftButton);
        // ic[1] is the W group within Y, which holds row 4 alone. At the innermost level the
        // content is a table view and no longer a list of groups.
        auto *v = qobject_cast<QTableView *>(ic[1]->icerik());
        QVERIFY(v);
        QVERIFY(!v->horizontalHeader()->isVisible());
        QCOMPARE(v->model()->rowCount(), 1);
        // References start again in each group: row 4 is the fourth row of the list, but the first
        // of its group, hence A2.
        QCOMPARE(v->model()->index(0, 0).data(QwTableModel::ReferansRolu).toString(), QStringLiteral("A2"));
        // The header-only table is above the groups.
        QCOMPARE(t->tablolar().first()->model()->rowCount(), 0);

        // Unticking B leaves groups by A.
        t->setGroupKey(1, false);
        QCOMPARE(degerler(t->govde()), (QStringList{"X", "W"}));
    }

    void defaultGroupKeysAndTrailingItems()
    {
        auto s = satirlar();
        s.defaultGroupKeys = {QStringLiteral("B")};
        // The function is looked up by the key of the group and gets the first row of that group.
        // The entry for A has no part in this while the table is grouped by B.
        s.trailingItems = {{QStringLiteral("B"),
                            [](const Json &ilk) {
                                auto *l = new QLabel(QStringLiteral("ilk %1").arg(ilk.value("ID", 0)));
                                l->setObjectName(QStringLiteral("ek"));
                                return static_cast<QWidget *>(l);
                            }},
                           {QStringLiteral("A"), [](const Json &) { return static_cast<QWidget *>(new QLabel); }}};
        QwTable *t = tablo(s);
        QVERIFY(t);
        QCOMPARE(t->getGroupKeys(), QStringList{"B"});
        QStringList ekler;
        for (QLabel *l : t->govde()->findChildren<QLabel *>(QStringLiteral("ek")))
            ekler << l->text();
        // The groups Y, Z and X begin with the rows 1, 2 and 3.
        QCOMPARE(ekler, (QStringList{"ilk 1", "ilk 2", "ilk 3"}));
        t->setGroupKey(1, false); // the default's column while the user chose none: nothing
        QCOMPARE(t->getGroupKeys(), QStringList{"B"});
        t->setGroupKey(0, true); // another column replaces the default grouping
        QCOMPARE(t->getGroupKeys(), QStringList{"A"});

        // A default key that no row has puts all the rows into one group, whose value reads null.
        auto yok = satirlar();
        yok.defaultGroupKeys = {QStringLiteral("YOK")};
        QwTable *n = tablo(yok);
        QStringList d;
        for (QLabel *l : n->govde()->findChildren<QLabel *>(QStringLiteral("grupDegeri")))
            d << l->text();
        QCOMPARE(d, QStringList{"null"});
    }

    void sortAndRowTap()
    {
        auto s = satirlar();
        QList<Json> tiklanan;
        s.onRowTap = [&tiklanan](const Json &r) { tiklanan << r; };
        QwTable *t = tablo(s);
        QVERIFY(t);
        auto *baslik = static_cast<QwTableHeader *>(t->tablolar()[0]->horizontalHeader());
        // The header has two click areas: the sort area used here, and the title, which opens the
        // column menu further below.
        QTest::mouseClick(baslik->viewport(), Qt::LeftButton, {}, baslik->siralamaAlani(2).center());
        // The table sorts the vector it shares with the caller, so the new order can be read from
        // s.rows.
        QCOMPARE(kimlikler(*s.rows), (QList<int>{3, 1, 2, 4})); // descending, missing as 0
        // The shown texts follow the caller's rows into their new order.
        QStringList tutarlar;
        for (int r = 0; r < 4; ++r)
            tutarlar << t->tablolar()[0]->model()->index(r, 2).data().toString();
        QCOMPARE(tutarlar, (QStringList{"1.000,00", "12,50", "5,00", ""}));
        baslik = static_cast<QwTableHeader *>(t->tablolar()[0]->horizontalHeader());
        QTest::mouseClick(baslik->viewport(), Qt::LeftButton, {}, baslik->siralamaAlani(2).center());
        // A second click on the same column turns the order round, and the row without an amount,
        // counted as 0, moves to the front.
        QCOMPARE(kimlikler(*s.rows), (QList<int>{4, 2, 1, 3}));
        // With a filter in force, the filtered rows are sorted and the caller's stay.
        t->setTBItemsFilter(0, QStringLiteral("X"), true);
        t->setTBSort(2); // descending
        QCOMPARE(kimlikler(t->getItems()), (QList<int>{1, 2}));
        QCOMPARE(kimlikler(*s.rows), (QList<int>{4, 2, 1, 3}));
        QTableView *v = t->tablolar()[0];
        // The second visible row, which under the filter is row 2 with the amount 5. The tap has
        // to report the shown row, not the one at the same index of the caller's list.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 1)).center());
        QCOMPARE(tiklanan.size(), 1);
        QCOMPARE(tiklanan[0].value("ID", -1), 2);
        // The header's text opens the menu.
        QTest::mouseClick(baslik = static_cast<QwTableHeader *>(v->horizontalHeader()), Qt::LeftButton);
        QTest::mouseClick(baslik->viewport(), Qt::LeftButton, {},
                          QPoint(baslik->sectionViewportPosition(1) + 10, baslik->height() / 2));
        QVERIFY(t->sutunMenusu() && t->sutunMenusu()->isVisible());
        QCOMPARE(t->sutunMenusu()->toolTip(), QStringLiteral("Depo"));
    }

    // A table over a row store shows, filters, groups, sorts and taps as over the same
    // rows as maps, and never reorders the store.
    void aRowStoreBehavesAsItsMaps()
    {
        // Each cell's text together with its reference, over all the views of a table, so a right
        // text in a wrong place is also a difference.
        const auto metinler = [](QwTable *t) {
            QStringList m;
            for (QTableView *v : t->tablolar())
                for (int r = 0; r < v->model()->rowCount(); ++r)
                    for (int c = 0; c < v->model()->columnCount(); ++c)
                        m << v->model()->index(r, c).data().toString() + QLatin1Char('@')
                                 + v->model()->index(r, c).data(QwTableModel::ReferansRolu).toString();
            return m;
        };
        // Group values, counts and trailing lines in the order of the widgets, so the whole group
        // structure compares as one list.
        const auto gruplar = [](QwTable *t) {
            QStringList d;
            for (QLabel *l : t->govde()->findChildren<QLabel *>())
                if (l->objectName() == QStringLiteral("grupDegeri") || l->objectName() == QStringLiteral("grupSayisi")
                    || l->objectName() == QStringLiteral("ek"))
                    d << l->text();
            return d;
        };
        auto s = satirlar();
        // Each fifth amount is the text 7 instead of a number, so sorting has to treat numbers and
        // number texts alike in both sources.
        for (int i = 0; i < 40; ++i)
            s.rows->push_back(Json{{"ID", 10 + i}, {"A", i % 3 ? "X" : "V"}, {"B", "D" + std::to_string(i % 4)},
                                   {"TUTAR", i % 5 ? Json(i * 1.5) : Json("7")}});
        QList<Json> tiklanan;
        s.onRowTap = [&tiklanan](const Json &r) { tiklanan << r; };
        s.trailingItems = {{QStringLiteral("A"), [](const Json &ilk) {
                                auto *l = new QLabel(QStringLiteral("ilk %1").arg(ilk.value("ID", 0)));
                                l->setObjectName(QStringLiteral("ek"));
                                return static_cast<QWidget *>(l);
                            }}};
        auto d = s;
        // Copying the options copies the pointer to the rows and not the rows. Without a vector of
        // its own, the second table would see the first one's sorting.
        d.rows = std::make_shared<std::vector<Json>>(*s.rows);
        const auto depo = QevSatirDeposu::haritalardan(*s.rows);
        d.depo = depo;
        // Both tables have to be alive together, which tablo() does not allow, as each call
        // deletes the previous window.
        auto pencereler = std::make_unique<QWidget>();
        auto *l = new QHBoxLayout(pencereler.get());
        auto *h = new QwTable(s), *t = new QwTable(d);
        l->addWidget(h);
        l->addWidget(t);
        pencereler->resize(1400, 700);
        pencereler->show();
        QVERIFY(QTest::qWaitForWindowExposed(pencereler.get()));
        QCOMPARE(t->satirSayisi(), size_t(44));
        QCOMPARE(metinler(t), metinler(h));
        for (auto *x : {h, t}) {
            x->setTBSort(2);
            x->setTBSort(2); // ascending
        }
        QCOMPARE(metinler(t), metinler(h));
        QCOMPARE(kimlikler(t->getItems()), kimlikler(h->getItems()));
        // The table is sorted by now, but the first row of the store is still ID 1: the order is
        // kept outside the store.
        QCOMPARE(depo->satir(0), Json::parse(R"({"ID":1,"A":"X","B":"Y","TUTAR":12.5,"TRANNO":20240305})"));
        for (auto *x : {h, t}) {
            x->setTBItemsFilter(0, QStringLiteral("X"), true);
            x->setTBSort(1);
        }
        QCOMPARE(metinler(t), metinler(h));
        QCOMPARE(t->getTElements(1), h->getTElements(1));
        QTableView *v = t->tablolar()[0];
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(3, 1)).center());
        v = h->tablolar()[0];
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(3, 1)).center());
        // Both tables report into the same list, because the callback was copied along with the
        // options: first the tap on the store's table, then the one on the maps.
        QCOMPARE(tiklanan.size(), 2);
        QCOMPARE(tiklanan[0], tiklanan[1]);
        for (auto *x : {h, t}) {
            // B first and then A, so that A, added last, becomes the outer level.
            x->setGroupKey(1, true);
            x->setGroupKey(0, true);
        }
        QCOMPARE(gruplar(t), gruplar(h));
        QCOMPARE(gruplar(t).filter(QStringLiteral("ilk ")).size(), 1); // the one group of A (X) has its line
        // The list of groups is complete before the first click, so groups that appear through the
        // opening are not clicked themselves.
        for (auto *x : {h, t})
            for (QwAcilirSatir *g : x->govde()->findChildren<QwAcilirSatir *>(QStringLiteral("grupSatiri")))
                QTest::mouseClick(g->okButonu(), Qt::LeftButton);
        QCOMPARE(metinler(t), metinler(h));
        QCOMPARE(t->pdfSayfasi(), h->pdfSayfasi());
        // New rows as a store replace the old ones.
        t->setDepo(QevSatirDeposu::haritalardan({Json{{"ID", 99}, {"A", "Q"}}}));
        QCOMPARE(t->satirSayisi(), size_t(1));
        // X was still ticked, and this row has Q in A, yet it is returned: new rows are not held
        // to the ticks made on the old ones.
        QCOMPARE(t->getItems(), (std::vector<Json>{Json{{"ID", 99}, {"A", "Q"}}}));
    }

    void mismatchedTitlesUseTheShorter()
    {
        auto s = satirlar();
        s.titles.removeLast();
        QwTable *t = tablo(s);
        QVERIFY(t);
        // Four keys and three titles give three columns; the key without a title is dropped.
        QCOMPARE(t->tablolar()[0]->model()->columnCount(), 3);
    }

    // A long list is written whole: every shown row once, in the order shown, each cell
    // made plain in its place, however the rows are shared out while the file is written.
    void aLongExportWritesEveryShownRowInPlace()
    {
        // Keeps what is handed over for sharing, so the path of the written file can be read back
        // from it.
        Paylasimlar p;
        QwTable::Secenekler s;
        s.titles = {QStringLiteral("Müşteri"), QStringLiteral("Tür"), QStringLiteral("Tutar")};
        s.keys = {QStringLiteral("AD"), QStringLiteral("TUR"), QStringLiteral("TUTAR")};
        s.rows = std::make_shared<std::vector<Json>>();
        // Each seventh name is empty and each third kind is Çek. The amounts jump about, so
        // sorting really moves rows away from the order in which they were added.
        for (int i = 0; i < 1700; ++i)
            s.rows->push_back(Json{{"AD", i % 7 ? "Şahin Gıda Çağ " + std::to_string(i) : std::string()},
                                   {"TUR", i % 3 ? "Nakit" : "Çek"},
                                   {"TUTAR", (i * 37 % 1000) * 1.25}});
        QwTable *t = tablo(s);
        QVERIFY(t);
        t->setTBItemsFilter(1, QStringLiteral("Nakit"), true);
        t->setTBSort(2);
        QVERIFY(QCoro::waitFor(t->setExcel()));
        XlsxOkuyucu x;
        QVERIFY(x.ac(p.dosya->paylasilan.at(0).yol));
        QStringList beklenen;
        for (const QwTable::ExcelModel &e : t->getERows()) {
            if (e.wValue.isEmpty()) // an empty text is an empty cell
                continue;
            // The amounts, shown in the money form, are their numbers.
            if (e.wKey.startsWith(QLatin1Char('C')) && e.wKey != QStringLiteral("C1"))
                beklenen << e.wKey + QStringLiteral("\tn\t")
                                + QString::number(QString(e.wValue).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
                                                  'g', 17);
            else
                beklenen << e.wKey + QStringLiteral("\ts\t") + e.wValue;
        }
        // Of 1700 rows, 567 have an index divisible by 3 and are filtered out, which leaves 1133.
        // Empty names fall on the 243 multiples of 7, and 81 of those are also multiples of 3, so
        // 162 empty cells are missing.
        QCOMPARE(beklenen.size(), 3 + 1133 * 3 - 162); // the header, the kept rows less the empty names
        QCOMPARE(x.hucreSatirlari(), beklenen);
        // Checks directly that the Turkish letters survive the file. The closing newline keeps the
        // names ending in 10 or 11 from matching.
        QVERIFY(beklenen.join(QLatin1Char('\n')).contains(QStringLiteral("\ts\tŞahin Gıda Çağ 1\n")));
    }

    // Over maps or over a row store of the same rows: the same files.
    void exportsAsShown_data()
    {
        QTest::addColumn<bool>("depodan");
        QTest::newRow("maps") << false;
        QTest::newRow("row store") << true;
    }
    void exportsAsShown()
    {
        QFETCH(bool, depodan);
        Paylasimlar p;
        RestDouble sv;
        // Makes the local double the stored server, so the PDF request goes to it.
        QVERIFY(QCoro::waitFor(
            QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.baseUrl())}})));
        sv.setDefault(QStringLiteral("/api/Belge/PdfOlustur"),
                      RestReply::json(Json{{"Sonuc", 2}, {"SonucJSON", QByteArray("%PDF").toBase64().toStdString()}}));
        auto s = satirlar();
        // Turkish letters, and in the cells below the characters < and &, which have a meaning in
        // XML and HTML and need escaping in both exports.
        s.titles[0] = QStringLiteral("Birim Şekli");
        (*s.rows)[0]["A"] = "Kağıt <5 kg";
        (*s.rows)[1]["A"] = "A&B";
        s.pdfTitle = QStringLiteral("<h3>Fiş Özeti</h3>");
        s.pdfFooter = QStringLiteral("<b>İmza</b>");
        s.defaultGroupKeys = {QStringLiteral("B")};
        // The maps are dropped after the store is made from them, so the files can come from the
        // store alone.
        if (depodan) {
            s.depo = QevSatirDeposu::haritalardan(*s.rows);
            s.rows.reset();
        }
        QwTable *t = tablo(s);
        QVERIFY(t);
        QCOMPARE(bool(t->depo()), depodan);
        QTest::mouseClick(t->excelButonu(), Qt::LeftButton);
        QTRY_COMPARE(p.dosya->paylasilan.size(), 1);
        // The middle of the file name is left out of the check; only its folder, beginning and
        // extension are fixed.
        QVERIFY(p.dosya->paylasilan[0].yol.startsWith(env->applicationSupport() + QStringLiteral("/excel-(z) ")));
        QVERIFY(p.dosya->paylasilan[0].yol.endsWith(QStringLiteral(".xlsx")));
        QCOMPARE(p.dosya->paylasilan[0].konu, QStringLiteral("Excel"));
        XlsxOkuyucu x;
        QVERIFY(x.ac(p.dosya->paylasilan[0].yol));
        QCOMPARE(x.sayfaAdlari(), QStringList{"Sheet1"});
        // Both data rows compare with the same golden file, which is what shows that maps and
        // store export alike.
        QCOMPARE(x.hucreSatirlari().join(QLatin1Char('\n')), golden(QStringLiteral("basit_excel.txt")));

        QTest::mouseClick(t->pdfButonu(), Qt::LeftButton);
        QTRY_COMPARE(p.pdf->paylasilan.size(), 1); // whatever the code
        QVERIFY(p.pdf->paylasilan[0].second.startsWith(QStringLiteral("document ")));
        QCOMPARE(sv.lastRequest().fieldNames(), QStringList{"html"});
        QCOMPARE(sv.lastRequest().field(QStringLiteral("html")), golden(QStringLiteral("basit_pdf.html")));

        // The code is 1 here, but the content is a number where the earlier reply had Base64 text.
        // The export then reports failure, and the count below stays at 1: the content decides,
        // not the code.
        sv.setDefault(QStringLiteral("/api/Belge/PdfOlustur"), RestReply::json(Json{{"Sonuc", 1}, {"SonucJSON", 5}}));
        QVERIFY(!QCoro::waitFor(t->setPDF()));
        QCOMPARE(p.pdf->paylasilan.size(), 1);
    }
};

QEV_TEST_CLASS(BasitTabloTest)
#include "basittablotest.moc"
