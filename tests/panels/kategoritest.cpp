/*
 * Checks the category queries against rows in a real table, then drives the category widget with
 * mouse clicks. Before each run, init opens the environment and inserts the same six-row tree, so
 * expected ids and captions refer to that tree. The query tests compare lists of ids. The widget
 * tests read the drawn path and the child buttons back as text and compare them with what the
 * selection callback received.
 */
#include "business/bllkategori.h"
#include "classes/qevalan.h"
#include "qevtestregistry.h"
#include "screens/screensfixture.h"
#include "ui/qwbutton.h"
#include "ui/qwkategori.h"
#include "ui/qwpadrow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QTest>

using namespace ekran;

namespace {

// ust is Json rather than a number so that a top-level row can pass nullptr and get a null
// PARENT_ID. With urunler left out the URUNLER key is absent, which is not the same input as "[]",
// an empty list kept as text.
Json kategori(qint64 id, Json ust, const char *ad, Json urunler = Json())
{
    Json k{{"ID", id}, {"KATEGORI_ID", id}, {"PARENT_ID", std::move(ust)}, {"CULTURE", "tr-TR"}, {"ADI", ad}};
    if (!urunler.is_null())
        k["URUNLER"] = std::move(urunler);
    return k;
}

// A > B > C three levels deep, D beside A, and X and Y whose parents point at each other.
bool agacKur()
{
    // C (id 3) is the one row without URUNLER. X (7) names 8 as its parent and Y (8) names 7, so
    // neither has a null parent and neither belongs to the top level.
    for (const Json &k : {kategori(1, nullptr, "A", "[10,11]"), kategori(4, nullptr, "D", "[]"),
                          kategori(2, 1, "B", "[12]"), kategori(3, 2, "C"), kategori(7, 8, "X", "[70]"),
                          kategori(8, 7, "Y", "[80]")})
        if (!satirEkle("M_KATEGORI", k))
            return false;
    return true;
}

std::vector<qint64> idler(const Rows &rows)
{
    // A row whose ID can't be read as an integer becomes -99, an id no test expects, so it fails
    // the comparison instead of dropping out of it.
    std::vector<qint64> s;
    for (const Json &r : rows)
        s.push_back(QevAlan::tamSayi(r, "ID").value_or(-99));
    return s;
}

// The path as it reads: the entries and the separators in their order.
QString yolMetni(const QwKategori &k)
{
    auto *kutu = k.findChild<QFrame *>(QStringLiteral("kategoriYolu"));
    // The marker text keeps a missing path frame from passing for an empty path.
    if (!kutu || !kutu->layout())
        return QStringLiteral("<yok>");
    QString s;
    // Walking the layout gives the entries in layout order. An item without a widget, such as a
    // spacer, yields null, and both casts then skip it.
    for (int i = 0; i < kutu->layout()->count(); ++i) {
        QWidget *w = kutu->layout()->itemAt(i)->widget();
        if (auto *b = qobject_cast<QToolButton *>(w))
            s += b->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            s += l->text();
    }
    return s;
}

QStringList altlar(const QwKategori &k)
{
    // A missing button row gives the marker, while a row without buttons gives an empty list; a
    // category without children must show the latter.
    QStringList s;
    auto *satir = k.findChild<QwPadRow *>(QStringLiteral("altKategoriler"));
    if (!satir)
        return {QStringLiteral("<yok>")};
    for (QWidget *w : satir->items())
        if (auto *b = qobject_cast<QwButton *>(w))
            s << b->text();
    return s;
}

template <class T>
T *bul(const QwKategori &k, const char *ad, const QString &metin)
{
    // Buttons of one kind share an object name, so the caption picks the right one. Callers hand
    // the result straight to mouseClick, so the caption must be on display at that moment.
    for (T *b : k.findChildren<T *>(QString::fromLatin1(ad)))
        if (b->text() == metin && !b->isHidden())
            return b;
    return nullptr;
}

} // namespace

// The category queries on a real table and the category line clicked as a person would.
class KategoriTest : public QObject
{
    Q_OBJECT
    Ortam o;

    struct Cagri
    {
        // No value and an empty vector in urunler are different answers: "Tümü" sends the first, a
        // category without items the second.
        Json kategori;
        std::optional<std::vector<qint64>> urunler;
    };

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(agacKur());
    }
    void cleanup() { o.kapat(); }

    void childrenOfACategory_data()
    {
        // QTest checks each streamed value against the type of its column, hence the qint64 casts
        // in the rows; a plain int would not match.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<std::vector<qint64>>("beklenen");
        QTest::newRow("all: the rows without a parent") << qint64(-1) << std::vector<qint64>{1, 4};
        QTest::newRow("0 counts as all") << qint64(0) << std::vector<qint64>{1, 4};
        QTest::newRow("A") << qint64(1) << std::vector<qint64>{2};
        QTest::newRow("B") << qint64(2) << std::vector<qint64>{3};
        QTest::newRow("a leaf") << qint64(3) << std::vector<qint64>{};
        QTest::newRow("unknown") << qint64(99) << std::vector<qint64>{};
    }
    void childrenOfACategory()
    {
        QFETCH(qint64, id);
        QFETCH(std::vector<qint64>, beklenen);
        QCOMPARE(idler(BllKategori().kategoriGetirParentID(id)), beklenen);
    }

    void childrenStopAtTheRowLimit()
    {
        // Ids 20 to 24 join 1 and 4 at the top level, so seven rows meet a limit of 3 and only 1,
        // 4 and 20 come back.
        for (qint64 id = 20; id < 25; ++id)
            QVERIFY(satirEkle("M_KATEGORI", kategori(id, nullptr, "Z")));
        Static::ayarlarJson()["LIST_AMOUNT"] = 3;
        QCOMPARE(idler(BllKategori().kategoriGetirParentID(-1)), (std::vector<qint64>{1, 4, 20}));
    }

    void pathFromTheTop_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<std::vector<qint64>>("beklenen");
        // The list runs from the outermost ancestor down to the asked category itself: 3 has
        // parent 2, whose parent is 1, giving 1, 2, 3.
        QTest::newRow("three levels") << qint64(3) << std::vector<qint64>{1, 2, 3};
        QTest::newRow("top level") << qint64(1) << std::vector<qint64>{1};
        QTest::newRow("unknown") << qint64(99) << std::vector<qint64>{};
        // The parent of 7 is 8, whose parent is 7 again. The walk has to stop at an id it has
        // already seen, or it would never end.
        QTest::newRow("parents in a loop: each once") << qint64(7) << std::vector<qint64>{8, 7};
    }
    void pathFromTheTop()
    {
        QFETCH(qint64, id);
        QFETCH(std::vector<qint64>, beklenen);
        QCOMPARE(idler(BllKategori().tersKategoriListesi(id)), beklenen);
    }

    void walkingTheTreeTellsTheScreen()
    {
        std::vector<Cagri> cagrilar;
        auto *k = new QwKategori([&](const Json &kat, const std::optional<std::vector<qint64>> &u) {
            cagrilar.push_back({kat, u});
        });
        o.goster(k);
        // At first: "Tümü" alone, the top level, and no call.
        QCOMPARE(yolMetni(*k), QStringLiteral("Tümü"));
        QCOMPARE(altlar(*k), (QStringList{"A", "D"}));
        QVERIFY(cagrilar.empty());

        QTest::mouseClick(bul<QwButton>(*k, "altKategori", "A"), Qt::LeftButton);
        QCOMPARE(cagrilar.size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(cagrilar[0].kategori, "ID"), 1);
        // A keeps its items as the text [10,11]; the callback gets them as integers.
        QCOMPARE(cagrilar[0].urunler, (std::optional<std::vector<qint64>>{{10, 11}}));
        QCOMPARE(yolMetni(*k), QStringLiteral("Tümü > A"));
        QCOMPARE(altlar(*k), QStringList{"B"});

        QTest::mouseClick(bul<QwButton>(*k, "altKategori", "B"), Qt::LeftButton);
        QTest::mouseClick(bul<QwButton>(*k, "altKategori", "C"), Qt::LeftButton);
        // Three levels deep: its ancestors from the top, " > " only between neighbours;
        // a category without items gives an empty list, one without children no buttons.
        QCOMPARE(yolMetni(*k), QStringLiteral("Tümü > A > B > C"));
        QCOMPARE(k->findChildren<QLabel *>(QStringLiteral("yolAyraci")).size(), 3);
        QCOMPARE(altlar(*k), QStringList{});
        // The inner vector is spelled out because an optional made from empty braces alone would
        // hold no value, which is the answer of "Tümü".
        QCOMPARE(cagrilar.back().urunler, (std::optional<std::vector<qint64>>{std::vector<qint64>{}}));

        // A path entry is a choice too.
        QTest::mouseClick(bul<QToolButton>(*k, "yolOgesi", "A"), Qt::LeftButton);
        QCOMPARE(yolMetni(*k), QStringLiteral("Tümü > A"));
        QCOMPARE(QevAlan::tamSayi(cagrilar.back().kategori, "ID"), 1);

        // "Tümü": the top level again and nothing as the item list.
        QTest::mouseClick(bul<QToolButton>(*k, "yolOgesi", "Tümü"), Qt::LeftButton);
        QVERIFY(!cagrilar.back().urunler.has_value());
        // "Tümü" reports the id -1, the same id that asks kategoriGetirParentID for the top level.
        QCOMPARE(QevAlan::tamSayi(cagrilar.back().kategori, "ID"), -1);
        QCOMPARE(yolMetni(*k), QStringLiteral("Tümü"));
        QCOMPARE(altlar(*k), (QStringList{"A", "D"}));
        // One call for each click: A, B, C, A in the path, and "Tümü".
        QCOMPARE(cagrilar.size(), size_t(5));
    }

    void loopingParentsEndThePath()
    {
        auto *k = new QwKategori({});
        o.goster(k);
        // No click from the top level leads to X, so its row is handed over directly.
        k->kategoriSec(kategori(7, 8, "X", "[70]"));
        QCOMPARE(yolMetni(*k), QStringLiteral("Tümü > Y > X"));
        // Y is the parent of X and, through its own PARENT_ID 7, also its child, so it stands both
        // in the path and among the buttons.
        QCOMPARE(altlar(*k), QStringList{"Y"});
    }

    void itemsOfACategory_data()
    {
        QTest::addColumn<QString>("urunler"); // JSON of the URUNLER value; empty: missing
        QTest::addColumn<std::vector<qint64>>("beklenen");
        QTest::newRow("text of a list") << R"("[1,2]")" << std::vector<qint64>{1, 2};
        QTest::newRow("missing") << "" << std::vector<qint64>{};
        QTest::newRow("null") << "null" << std::vector<qint64>{};
        QTest::newRow("not JSON") << R"("abc")" << std::vector<qint64>{};
        // Once C++ and JSON have removed their escapes, the value is the text ["5",6]; the quoted
        // 5 must still be read as a number.
        QTest::newRow("references as texts") << QStringLiteral("\"[\\\"5\\\",6]\"") << std::vector<qint64>{5, 6};
    }
    void itemsOfACategory()
    {
        QFETCH(QString, urunler);
        QFETCH(std::vector<qint64>, beklenen);
        Json k{{"ID", 3}};
        // An empty column leaves the key out, since an empty text is not valid JSON to parse. The
        // "null" row sets the key to a null value instead.
        if (!urunler.isEmpty())
            k["URUNLER"] = Json::parse(toStd(urunler));
        QCOMPARE(QwKategori::urunler(k), beklenen);
    }
};

QEV_TEST_CLASS(KategoriTest)
#include "kategoritest.moc"
