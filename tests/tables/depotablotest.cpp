// The advanced table over a row store does what it does over the same rows as maps: the
// same rows shown after each search, sort and grouping, the same cell texts, the same
// group lines and counts, and a tapped row handed over as the row's map; the store
// itself is never reordered.
#include "classes/qevsatirdeposu.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"
#include "ui/advancedtable/qwadvgrupgovdesi.h"

#include <QTableView>
#include <QTest>
#include <functional>

namespace {

// Sixty rows whose V runs through ten values of mixed kinds. The step of 3 shares no factor with
// ten, so each value turns up. Rows where i % 7 is 3 have no V at all, which is not the same as
// row 0, where V is there and null.
std::vector<Json> depoOrnekSatirlari()
{
    const std::vector<Json> v = {Json(), Json(3), Json(-2), Json(2.5), Json("b"), Json("Şube"), Json(""),
                                 Json(true), Json("ışık"), Json(12)};
    std::vector<Json> r;
    for (int i = 0; i < 60; ++i) {
        Json s = Json::object();
        s["ID"] = i;
        if (i % 7 != 3)
            s["V"] = v[size_t(i * 3) % v.size()];
        // Ten names over sixty rows, so a sort on AD meets many equal texts.
        s["AD"] = std::string(i % 3 ? "Ankara Şube " : "İzmir Bayi ") + std::to_string(i % 5);
        // 37 and 100 share no factor, so the sixty amounts all differ: i = 1 gives 9.25, i = 3
        // gives 111 % 100 / 4 = 2.75. A sort on TUTAR has no ties.
        s["TUTAR"] = double(i * 37 % 100) / 4.0;
        r.push_back(std::move(s));
    }
    return r;
}

std::vector<QwCell> depoSutunlari()
{
    std::vector<QwCell> c = {QwCell::sutun(QStringLiteral("No"), "ID", EnmCellType::numeric),
                             QwCell::sutun(QStringLiteral("Değer"), "V"), QwCell::sutun(QStringLiteral("Ad"), "AD"),
                             QwCell::sutun(QStringLiteral("Tutar"), "TUTAR", EnmCellType::money)};
    // The callback takes a Json row, so the store-backed table has to supply one too. The « »
    // marks show in the cell texts that the callback was used.
    c[2].cellText = [](const Json &row) { return QStringLiteral("«%1»").arg(QString::fromStdString(row.value("AD", ""))); };
    return c;
}

// What a table shows: the rows, the texts of its lines, the group lines with their counts.
struct Gorunen
{
    std::vector<Json> satirlar;
    QStringList metinler;
    QStringList gruplar;
    bool operator==(const Gorunen &) const = default;
};

// Reads the state through the table's own accessors, cell texts row by row. A table without a
// group body leaves gruplar empty, so two ungrouped tables are compared on rows and texts alone.
Gorunen gorunen(QwAdvancedTable *t)
{
    Gorunen g;
    g.satirlar = t->gosterilenSatirlar();
    QwAdvancedTableModel *m = t->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            g.metinler << m->data(m->index(r, c)).toString();
    if (QwAdvGrupGovdesi *gg = t->grupGovdesi())
        for (const QwAdvGrup *x : gg->gorunenGruplar())
            g.gruplar << x->baslik + QLatin1Char('/') + QwAdvGrupGovdesi::sayiMetni(*x);
    return g;
}

} // namespace

// Lets QTest carry the step as column data. The macro specialises a Qt template, so it stands at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::function<void(QwAdvancedTable *)>)

class DepoTabloTest : public QObject
{
    Q_OBJECT
    using Adim = std::function<void(QwAdvancedTable *)>;

private Q_SLOTS:
    void ayniGorunur_data()
    {
        QTest::addColumn<Adim>("adim");
        QTest::newRow("açılış") << Adim([](QwAdvancedTable *) {});
        QTest::newRow("karışık sütun azalan") << Adim([](QwAdvancedTable *t) { t->setTBSort(QStringLiteral("V")); });
        QTest::newRow("karışık sütun artan") << Adim([](QwAdvancedTable *t) {
            t->setTBSort(QStringLiteral("V"));
            t->setTBSort(QStringLiteral("V"));
        });
        QTest::newRow("tutar sonra metin") << Adim([](QwAdvancedTable *t) {
            t->setTBSort(QStringLiteral("TUTAR"));
            t->setTBSort(QStringLiteral("AD"));
        });
        QTest::newRow("arama") << Adim([](QwAdvancedTable *t) {
            t->aramaKelimesiEkle({QStringLiteral("AD"), QStringLiteral("şube"), QStringLiteral("Ad")});
            t->aramaKelimesiEkle({QStringLiteral("V"), QStringLiteral("ı"), QStringLiteral("Değer")});
            t->aramaKelimesiEkle({QStringLiteral("V"), QStringLiteral("3"), QStringLiteral("Değer")});
        });
        QTest::newRow("sıralı arama") << Adim([](QwAdvancedTable *t) {
            t->aramaKelimesiEkle({QStringLiteral("AD"), QStringLiteral("izmir"), QStringLiteral("Ad")});
            t->setTBSort(QStringLiteral("TUTAR"));
        });
        QTest::newRow("gruplama") << Adim([](QwAdvancedTable *t) {
            t->grubaEkle(1);
            t->grubaEkle(2);
        });
    }
    void ayniGorunur()
    {
        QFETCH(Adim, adim);
        const std::vector<Json> satirlar = depoOrnekSatirlari();
        QwAdvancedTable::Secenekler h;
        h.rows = std::make_shared<std::vector<Json>>(satirlar);
        h.columns = std::make_shared<std::vector<QwCell>>(depoSutunlari());
        QwAdvancedTable::Secenekler d;
        d.depo = QevSatirDeposu::haritalardan(satirlar);
        d.columns = std::make_shared<std::vector<QwCell>>(depoSutunlari());
        QVERIFY(d.depo);
        QwAdvancedTable haritalar(h), depo(d);
        adim(&haritalar);
        adim(&depo);
        const Gorunen a = gorunen(&haritalar), b = gorunen(&depo);
        // The sizes go first because QCOMPARE prints both numbers on a mismatch, while the whole
        // comparison after it only tells that something differs.
        QCOMPARE(b.satirlar.size(), a.satirlar.size());
        QVERIFY(b == a);
        // The rows must stay in the store: rows() of the store-backed table holds no map copies.
        QVERIFY(depo.rows()->empty());
        // The store keeps its order; only the table's places move.
        for (size_t i = 0; i < satirlar.size(); ++i)
            QCOMPARE(d.depo->satir(i), satirlar[i]);
    }

    // A tap on a line hands the row over as its map.
    void dokunulanSatirHaritaOlur()
    {
        const std::vector<Json> satirlar = depoOrnekSatirlari();
        QwAdvancedTable::Secenekler d;
        d.depo = QevSatirDeposu::haritalardan(satirlar);
        d.columns = std::make_shared<std::vector<QwCell>>(depoSutunlari());
        // Declared before the table because onRow captures it by reference, so it has to outlive
        // the table.
        std::vector<Json> tiklanan;
        d.onRow = [&](const Json &row) { tiklanan.push_back(row); };
        QwAdvancedTable t(d);
        t.resize(900, 600);
        t.show();
        t.setTBSort(QStringLiteral("TUTAR"));
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QTableView *v = t.govde();
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // view.
        const QRect r = v->visualRect(v->model()->index(1, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(tiklanan.size(), size_t(1));
        QCOMPARE(tiklanan[0], satirlar[size_t(t.getDataSource()[1])]);
    }
};

QEV_TEST_CLASS(DepoTabloTest)
#include "depotablotest.moc"
