// The material needs of a recipe: the need per line, the stock of every warehouse in the
// line's unit, the columns in the order first met, and a failed stock request.
#include "pages/uretim/uretimihtiyacpage.h"
#include "classes/qevgorev.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwtable.h"
#include "uretimfixture.h"

#include <QLineEdit>
#include <QToolButton>

using namespace uretimtest;

namespace {

// Follows a quantity typed into the needs page through one stock request per recipe line to the
// figures written back into the recipe's lines and shown in the table. Stock replies are queued in
// line order, main line first, because the page asks in that order and each reply is used up once.
// The conversion rule is also tested alone through a static function, without opening the
// environment. Results of one calculation stay in the recipe for the next, so the order of runs
// within a test matters.
const char *const kStok = "/Malzeme/StokDepoDurum";

// A null argument leaves the key out altogether, which lets a test tell a missing factor from a
// factor of 0.
Json depo(const char *ad, Json miktar, Json c1, Json c2)
{
    Json d{{"WAREHOUSE_NAME", ad}};
    if (!miktar.is_null())
        d["AMOUNT"] = miktar;
    if (!c1.is_null())
        d["CONVFACT1"] = c1;
    if (!c2.is_null())
        d["CONVFACT2"] = c2;
    return d;
}

Json ornekRecete()
{
    return recete(3, 40, "Ekmek", "REC-EK",
                  Json::array({Json{{"ITEMREF", 40}, {"LINETYPE", 4}, {"AMOUNT", 4.0}, {"ITEM_CODE", "EK-1"}, {"ITEM_NAME", "Ekmek"}},
                               Json{{"ITEMREF", 41}, {"LINETYPE", 0}, {"AMOUNT", 0.25}, {"ITEM_CODE", "UN"}, {"ITEM_NAME", "Un"},
                                    {"ITEM_NAME3", "Buğday"}, {"UNITLINE_NAME", "KG"}},
                               Json{{"ITEMREF", 42}, {"LINETYPE", 0}, {"AMOUNT", 2.0}, {"ITEM_CODE", "TZ"}, {"ITEM_NAME", "Tuz"}}}));
}

} // namespace

class UretimIhtiyacTest : public QObject
{
    Q_OBJECT
    UretimOrtami t;
    // Tells cleanup() whether there is an environment to close; the conversion rows never open
    // one.
    bool acik = false;

    UretimIhtiyacPage *ac()
    {
        acik = true;
        // QVERIFY leaves its function with a plain return, which does not compile in a function
        // that returns a pointer, so it is wrapped in a lambda.
        [&] { QVERIFY(t.ac()); }();
        t.kayitliDialog();
        // Builds the page by name with its JSON arguments, so the page table and the "recete"
        // argument are exercised too.
        auto *p = qobject_cast<UretimIhtiyacPage *>(QwSayfaTablosu::sayfa(QStringLiteral("UretimIhtiyacPage"),
                                                                         Json{{"recete", ornekRecete()}}));
        t.sayfaAc(p);
        return p;
    }
    // The old text is selected first so that typing replaces it. Typing an empty string would send
    // no key and leave the old text, hence the Delete key for that case.
    static void yaz(UretimIhtiyacPage *p, const QString &metin)
    {
        QLineEdit *e = p->miktarAlani()->lineEdit();
        e->selectAll();
        if (metin.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, metin);
    }
    // A missing key reads as -999, a value no test expects, so it cannot pass for a real 0.
    static double deger(const Json &satir, const char *k) { return satir.value(k, Json(-999.0)).get<double>(); }

private Q_SLOTS:
    void cleanup()
    {
        if (acik)
            t.kapat();
        acik = false;
    }

    // Stock is AMOUNT * CONVFACT2 / CONVFACT1, as in 10 * 1 / 2 = 5. A missing CONVFACT1 counts as
    // 1 (10 * 3 / 1 = 30), while a missing CONVFACT2 or AMOUNT counts as 0. A CONVFACT1 of 0 gives
    // 0 instead of a division by zero.
    void depoStoguConvertsToTheLineUnit_data()
    {
        QTest::addColumn<QString>("satir");
        QTest::addColumn<double>("stok");
        QTest::newRow("1/1") << R"({"AMOUNT":3,"CONVFACT1":1,"CONVFACT2":1})" << 3.0;
        QTest::newRow("2/1") << R"({"AMOUNT":10,"CONVFACT1":2,"CONVFACT2":1})" << 5.0;
        QTest::newRow("no CONVFACT2") << R"({"AMOUNT":10,"CONVFACT1":2})" << 0.0;
        QTest::newRow("no CONVFACT1") << R"({"AMOUNT":10,"CONVFACT2":3})" << 30.0;
        QTest::newRow("no AMOUNT") << R"({"CONVFACT1":1,"CONVFACT2":1})" << 0.0;
        QTest::newRow("CONVFACT1 0") << R"({"AMOUNT":10,"CONVFACT1":0,"CONVFACT2":1})" << 0.0;
    }
    void depoStoguConvertsToTheLineUnit()
    {
        QFETCH(QString, satir);
        QFETCH(double, stok);
        QCOMPARE(UretimIhtiyacPage::depoStogu(Json::parse(satir.toStdString())), stok);
    }

    void needsAndStocksPerWarehouse()
    {
        UretimIhtiyacPage *p = ac();
        QVERIFY(p);
        QCOMPARE(etiket(p, "baslikCubugu"), QStringLiteral("REC-EK  |  Ekmek"));
        QCOMPARE(etiket(p, "anaKod"), QStringLiteral("EK-1"));
        QCOMPARE(etiket(p, "anaAd"), QStringLiteral("Ekmek"));
        QCOMPARE(p->tablo()->satirSayisi(), size_t(2)); // the main line is no row
        QVERIFY(p->tablo()->excelButonu() && p->tablo()->pdfButonu());
        // Main line, flour, salt: one request each, in order.
        t.o.sv->enqueue(yol(kStok), zarf(1, Json::array({depo("Merkez", 1, 1, 1)})));
        // For flour, A gives 3 * 1 / 1 = 3 and B gives 10 * 1 / 2 = 5.
        t.o.sv->enqueue(yol(kStok), zarf(1, Json::array({depo("A", 3, 1, 1), depo("B", 10, 2, 1)})));
        // C is sent without CONVFACT2, so its 7 units count as 0 and salt has only the 4 from B.
        t.o.sv->enqueue(yol(kStok), zarf(1, Json::array({depo("B", 4, 1, 1), depo("C", 7, 1, nullptr)})));
        yaz(p, QStringLiteral("10"));
        QTest::mouseClick(p->hesaplaButonu(), Qt::LeftButton);
        QVERIFY(bekle([&] { return p->hesaplamaSayisi() == 1; }));
        const auto istekler = t.istekler(kStok);
        QCOMPARE(istekler.size(), qsizetype(3));
        // The main line is asked for as well although it has no table row.
        QCOMPARE(alanlar(istekler[0]), QStringList({"stok_id=40", "depo_no=-1"}));
        QCOMPARE(alan(istekler[1], "stok_id"), QStringLiteral("41"));
        QCOMPARE(alan(istekler[2], "stok_id"), QStringLiteral("42"));
        // One loading notice covers all three requests, and it must be closed at the end.
        QCOMPARE(t.cagrilar("loading").size(), size_t(1));
        QVERIFY(t.cagrilar("loading")[0].yukleniyor->kapandi());
        const Json &un = p->recete()["LINES"][1];
        // The need is 0.25 * 10 = 2.5. The stock of 3 + 5 = 8 covers it and leaves 8 - 2.5 = 5.5.
        QCOMPARE(deger(un, "TAMOUNT"), 2.5);
        QCOMPARE(deger(un, "A"), 3.0);
        QCOMPARE(deger(un, "B"), 5.0);
        QCOMPARE(deger(un, "KARSILANAN_MIKTAR"), 8.0);
        QCOMPARE(deger(un, "KALAN_FARK"), 5.5);
        const Json &tuz = p->recete()["LINES"][2];
        // The need is 2 * 10 = 20 and the stock 4 + 0, so the difference is -16: a shortage is
        // negative.
        QCOMPARE(deger(tuz, "TAMOUNT"), 20.0);
        QCOMPARE(deger(tuz, "C"), 0.0);
        QCOMPARE(deger(tuz, "KALAN_FARK"), -16.0);
        // Seven fixed columns come before the warehouses. Merkez leads because the main line's
        // reply is read first, and B appears once although two lines report it.
        QCOMPARE(p->sutunAnahtarlari().mid(7), QStringList({"Merkez", "A", "B", "C"}));
        QCOMPARE(p->sutunBasliklari().mid(4, 3), QStringList({"İhtiyaç Miktarı", "Karşılanan Miktarı", "Kalan Fark"}));
        QCOMPARE(p->tablo()->satirHaritasi(0)["KALAN_FARK"], Json(5.5));
        QVERIFY(t.cagrilar("alert").empty());

        // A second run with "1,5": the flour line's stock request fails and it keeps its
        // values; the salt line has no warehouse rows now; the columns stay.
        t.o.sv->enqueue(yol(kStok), zarf(1, Json::array()));
        t.o.sv->enqueue(yol(kStok), zarf(99));
        t.o.sv->enqueue(yol(kStok), zarf(1, Json::array()));
        yaz(p, QStringLiteral("1,5"));
        calistir(p->ihtiyacHesapla());
        // A successful request would have made this 0.25 * 1.5 = 0.375; the old 2.5 shows that the
        // failed line was left alone.
        QCOMPARE(deger(p->recete()["LINES"][1], "TAMOUNT"), 2.5);
        QCOMPARE(deger(p->recete()["LINES"][1], "A"), 3.0);
        // The comma is read as a decimal sign: 2 * 1.5 = 3. With no stock the difference becomes 0
        // - 3 = -3.
        QCOMPARE(deger(p->recete()["LINES"][2], "TAMOUNT"), 3.0);
        QCOMPARE(deger(p->recete()["LINES"][2], "KARSILANAN_MIKTAR"), 0.0);
        QCOMPARE(deger(p->recete()["LINES"][2], "KALAN_FARK"), -3.0);
        QCOMPARE(deger(p->recete()["LINES"][2], "C"), 0.0); // the warehouse that no longer answers keeps its value
        QCOMPARE(p->sutunAnahtarlari().mid(7), QStringList({"Merkez", "A", "B", "C"}));
        // One failed line gives one alert and does not stop the lines after it, as the salt
        // figures above show.
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QVERIFY(t.cagrilar("loading")[1].yukleniyor->kapandi());

        // An empty field reads 0.
        t.o.sv->setDefault(yol(kStok), zarf(1, Json::array()));
        yaz(p, QString());
        calistir(p->ihtiyacHesapla());
        QCOMPARE(deger(p->recete()["LINES"][1], "TAMOUNT"), 0.0);
    }

    // Builds the page directly from a recipe whose first line was removed. Both materials must
    // remain as rows, so the page may not simply skip the first line, and the main product's code
    // stays empty.
    void aRecipeWithoutAMainLineShowsEveryLine()
    {
        acik = true;
        QVERIFY(t.ac());
        Json r = ornekRecete();
        r["LINES"].erase(0);
        UretimIhtiyacPage p(r);
        QCOMPARE(p.tablo()->satirSayisi(), size_t(2));
        QCOMPARE(etiket(&p, "anaKod"), QString());
    }
};

QEV_TEST_CLASS(UretimIhtiyacTest)
#include "uretimihtiyactest.moc"
