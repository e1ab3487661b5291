// The stock of a warehouse and the warehouse picker against the REST stand-in: the
// warehouse it starts on, what is asked (never the search text), the narrowing by name,
// the warehouse and category changes, a camera code, the transfer button's right, the
// export of the shown rows, a failed answer, and the picker's rows and choice.
#include "sevkfixture.h"
#include "basma.h"
#include "../tables/kayitlipaylasim.h"
#include "classes/qevgorev.h"
#include "pages/depo/depo_stok_liste/depo_liste.h"
#include "pages/depo/depo_stok_liste/depo_stok_liste.h"
#include "platform/barcodescanner.h"
#include "qevtestregistry.h"
#include "ui/qwsearchbar.h"
#include "sahtetarayici.h"
#include "xlsxokuyucu.h"

#include <QToolButton>

using namespace sevktest;

namespace depolistetest {

// The path stands here without the "/api" that the server double sees in front of it.
const char *const kDepoDurum = "/Malzeme/StokDepoDurum";

// The third row has no amount, unit or warehouse, so the tests also see how a row with missing
// fields is drawn. Two names hold "çay" in different letter cases, and no name holds its own code.
Json stoklar()
{
    return Json::array({Json{{"CODE", "URN-001"}, {"NAME", "Rize ÇAYI"}, {"AMOUNT", 12.5}, {"UNITSETLINE_NAME", "Adet"},
                             {"WAREHOUSE_NAME", "Merkez"}},
                        Json{{"CODE", "URN-002"}, {"NAME", "Türk Kahvesi"}, {"AMOUNT", 3}, {"UNITSETLINE_NAME", "Adet"},
                             {"WAREHOUSE_NAME", "Merkez"}},
                        Json{{"CODE", "URN-003"}, {"NAME", "Çay bardağı"}}});
}

} // namespace depolistetest

using namespace depolistetest;

// One machine serves the whole class. QTest runs init and cleanup around each test and each data
// row, so every run starts on a freshly opened machine.
class DepoListeTest : public QObject
{
    Q_OBJECT
    SevkMakinesi m;

    depo_stok_liste::DepoListePage *ac()
    {
        // The spy is connected before the page goes into the machine, so a list that loads while
        // the page is being shown is still counted.
        auto *p = new depo_stok_liste::DepoListePage;
        QSignalSpy y(p, &depo_stok_liste::DepoListePage::yuklendi);
        m.it(p);
        // The window a person types into is the active one.
        p->window()->activateWindow();
        // Returns null if the window does not become active, since typed keys need an active
        // window to reach the field.
        if (!QTest::qWaitForWindowActive(p->window()))
            return nullptr;
        // The list may have come during the activation wait. Waiting again would then look for a
        // second signal and lose three seconds.
        if (y.isEmpty())
            y.wait(3000);
        return p;
    }
    // The search text typed and Enter pressed, once the list has come again.
    static QString ara(depo_stok_liste::DepoListePage *p, const QString &metin)
    {
        // Returns an empty text on success and the reason otherwise, so a compare with QString()
        // prints what went wrong.
        QSignalSpy y(p, &depo_stok_liste::DepoListePage::yuklendi);
        if (QString neden = Basma::yaz(p->aramaCubugu()->field(), metin); !neden.isEmpty())
            return neden;
        // The key goes to whatever widget has the focus, so the typing before it must have left
        // the focus in the search field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // wait() counts only a signal that arrives from here on. This relies on the list coming
        // after the key click has returned.
        return y.wait(3000) ? QString() : QStringLiteral("no list came");
    }
    static QStringList adlar(const depo_stok_liste::DepoListePage *p)
    {
        // The first cell of a row is the name. The order is kept, so a compare also checks the
        // order of the rows.
        QStringList l;
        for (int i = 0; i < int(p->gosterilen().size()); ++i)
            l << p->satirMetinleri(i)[0];
        return l;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // The answer must be in place before a test opens the page, because the page asks for its
        // list on opening. LOGICALREF is one above NR in the rows below, so taking one for the
        // other gives a different warehouse.
        m.cevap(kDepoDurum, zarf(1, stoklar()));
        QVERIFY(LinesMachine::koy("M_WAREHOUSE", Json{{"LOGICALREF", 1}, {"NR", 0}, {"NAME", "Merkez"}}));
        QVERIFY(LinesMachine::koy("M_WAREHOUSE", Json{{"LOGICALREF", 2}, {"NR", 1}, {"NAME", "Araç"}}));
    }
    void cleanup()
    {
        // The installed scanner outlives a test. Putting the desktop one back here works after a
        // failed test too, since QTest still calls cleanup.
        Platform::install<BarcodeScanner>(BarcodeScanner::desktopDefault());
        m.kapat();
    }

    void theStockIsAskedForTheWarehouseAndNarrowedByName()
    {
        auto *p = ac();
        QCOMPARE(p->depoNo(), qint64(2));
        const RestRequest r = m.istekler(kDepoDurum).last();
        // The names are compared whole and in order, so a field added to the request fails here.
        // The -1 values below stand for no stock and no category chosen.
        QCOMPARE(r.fieldNames(), (QStringList{"stok_id", "depo_no", "kategoriID"}));
        QCOMPARE(r.field("stok_id"), QStringLiteral("-1"));
        QCOMPARE(r.field("depo_no"), QStringLiteral("2"));
        QCOMPARE(r.field("kategoriID"), QStringLiteral("-1"));
        QCOMPARE(p->gosterilen().size(), size_t(3));
        // The missing amount shows as 0, followed by the space and an empty unit, which gives "0
        // ".
        QCOMPARE(p->satirMetinleri(2), (QStringList{"Çay bardağı", "URN-003", "0 "}));
        QCOMPARE(p->satirMetinleri(0)[2], QStringLiteral("12.5 Adet"));

        // The text narrows by the lower-cased name and is never sent.
        QSignalSpy y(p, &depo_stok_liste::DepoListePage::yuklendi);
        // Both names contain "çay" once lower-cased: "Rize ÇAYI" and "Çay bardağı". Enter asks the
        // server again although the text is not part of the request.
        QCOMPARE(ara(p, QStringLiteral("ÇAY")), QString());
        QCOMPARE(adlar(p), (QStringList{"Rize ÇAYI", "Çay bardağı"}));
        QVERIFY(!m.istekler(kDepoDurum).last().fieldNames().contains(QStringLiteral("aranan")));
        // A code is not searched. "URN-001" is in no name, so no row is left.
        QCOMPARE(ara(p, QStringLiteral("URN-001")), QString());
        QVERIFY(p->gosterilen().empty());

        // A category and a warehouse ask again and keep narrowing by the text.
        p->aramaMetni()->setText(QStringLiteral("kahve"));
        // Setting the text by itself is not what reloads here; the category choice sends the
        // request, and the answer is then narrowed by "kahve".
        p->kategoriSec(Json{{"ID", 7}, {"ADI", "İçecek"}});
        QVERIFY(y.wait(3000));
        QCOMPARE(m.istekler(kDepoDurum).last().field("kategoriID"), QStringLiteral("7"));
        QCOMPARE(adlar(p), QStringList{"Türk Kahvesi"});
        // The dialog's answer is set before the press that opens it. The 1 is a warehouse number,
        // matching the key NR checked below.
        m.dialogs->cevapla(1);
        QCOMPARE(Basma::bas(p->depoButonu()), QString());
        QTRY_COMPARE(p->depoNo(), qint64(1));
        QVERIFY(y.wait(3000));
        const auto radyo = m.cagrilar("radio");
        QCOMPARE(radyo.size(), size_t(1));
        QCOMPARE(radyo[0].baslik, QStringLiteral("Depolar"));
        // The picker opens with the current warehouse, 2, marked, although the page has already
        // moved to 1 by the time this is read.
        QCOMPARE(radyo[0].secili, std::optional<int>(2));
        QCOMPARE(radyo[0].anahtar, QStringLiteral("NR"));
        QCOMPARE(m.istekler(kDepoDurum).last().field("depo_no"), QStringLiteral("1"));
        // Closed without its button: nothing changes.
        const int sayi = m.istekler(kDepoDurum).size();
        QCOMPARE(Basma::bas(p->depoButonu()), QString());
        // The second dialog shows that the press worked. The short wait after it gives an unwanted
        // request time to appear before the count is compared.
        QTRY_COMPARE(m.cagrilar("radio").size(), size_t(2));
        QTest::qWait(20);
        QCOMPARE(m.istekler(kDepoDurum).size(), sayi);
        QCOMPARE(p->depoNo(), qint64(1));

        // A failed answer empties the rows without a message.
        m.cevap(kDepoDurum, zarf(99, Json()));
        // ara succeeds here too, so the page reports its loading as over even when the server
        // answers with code 99.
        QCOMPARE(ara(p, QString()), QString());
        QVERIFY(p->gosterilen().empty());
        QVERIFY(m.cagrilar("alert").empty());
    }

    void aUserWithoutAWarehouseStartsOnZero()
    {
        // A null warehouse must give 0 both on the page and in the request, not an empty field.
        QVERIFY(SevkMakinesi::personel(Json{{"WAREHOUSE_REF", nullptr}}));
        auto *p = ac();
        QCOMPARE(p->depoNo(), qint64(0));
        QCOMPARE(m.istekler(kDepoDurum).last().field("depo_no"), QStringLiteral("0"));
    }

    void aCameraCodeNarrowsThenTheFieldEmpties()
    {
        // The scanner is installed before the page opens, and its code is matched against names
        // like typed text.
        auto t = std::make_shared<SahteTarayici>();
        t->kod = QStringLiteral("kahve");
        Platform::install<BarcodeScanner>(t);
        auto *p = ac();
        QCOMPARE(Basma::bas(Basma::bul<QToolButton>(p->aramaCubugu(), QStringLiteral("kameraButonu"))), QString());
        // The order matters: the narrowed row must be seen first, and only then the emptied field.
        QTRY_COMPARE(adlar(p), QStringList{"Türk Kahvesi"});
        QTRY_COMPARE(p->aramaMetni()->text(), QString());
        QCOMPARE(p->aramaMetni()->text(), QString());
    }

    void theTransferButtonNeedsTheRight_data()
    {
        QTest::addColumn<int>("yetkiTuru");
        QTest::addColumn<int>("transfer");
        QTest::addColumn<bool>("gorunur");
        // Type 1 sees the button even with the right at 0. Type 3 needs the right at 1.
        QTest::newRow("a manager") << 1 << 0 << true;
        QTest::newRow("rights without the transfer") << 3 << 0 << false;
        QTest::newRow("rights with the transfer") << 3 << 1 << true;
    }
    void theTransferButtonNeedsTheRight()
    {
        QFETCH(int, yetkiTuru);
        QFETCH(int, transfer);
        QFETCH(bool, gorunur);
        QVERIFY(LinesMachine::kullanici(yetkiTuru, Json{{"AMBAR_YETKI", Json{{"DEPO_TRANSFERI", transfer}}}}));
        auto *p = ac();
        // isHidden reads the button's own flag, so the result does not depend on whether its
        // parents are on screen.
        QCOMPARE(!p->transferButonu()->isHidden(), gorunur);
    }

    void theExportWritesTheShownRowsAsText()
    {
        // The recorder must exist before the export, because the shared file is read back from it.
        Paylasimlar paylasim;
        auto *p = ac();
        p->aramaMetni()->setText(QStringLiteral("çay"));
        runTask(p->stokAra());
        QVERIFY(runTask(p->exceleAktar()));
        QCOMPARE(paylasim.dosya->paylasilan.size(), 1);
        XlsxOkuyucu x;
        QVERIFY(x.ac(paylasim.dosya->paylasilan[0].yol));
        QVERIFY(paylasim.dosya->paylasilan[0].yol.contains(QStringLiteral("/1111_excel-(z) ")));
        // Each entry is cell address, type and value, separated by tabs. The header is on row 2,
        // so the first shown row is on row 3. Even the amount 12.5 has type "s", text.
        const QStringList h = x.hucreSatirlari();
        QVERIFY(h.contains(QStringLiteral("A2\ts\tKodu")));
        QVERIFY(h.contains(QStringLiteral("E2\ts\tDepo")));
        QVERIFY(h.contains(QStringLiteral("B3\ts\tRize ÇAYI")));
        QVERIFY(h.contains(QStringLiteral("C3\ts\t12.5")));
        QVERIFY(h.contains(QStringLiteral("B4\ts\tÇay bardağı")));
        QVERIFY(!h.join(QLatin1Char('\n')).contains(QStringLiteral("Kahvesi")));
        // No rows: the header alone (the kit writes it on the sheet's second row).
        p->aramaMetni()->setText(QStringLiteral("yok"));
        runTask(p->stokAra());
        QVERIFY(runTask(p->exceleAktar()));
        QVERIFY(x.ac(paylasim.dosya->paylasilan[1].yol));
        // The character after the one-letter column is the row number, so this holds only if every
        // cell is on row 2.
        for (const QString &c : x.hucreSatirlari())
            QVERIFY(c.mid(1, 1) == QStringLiteral("2"));
    }

    void thePickerReturnsTheTappedWarehouse()
    {
        QVERIFY(LinesMachine::kullanici(3, Json{{"AMBAR_YETKI", Json{{"YETKILI_DEPOLAR", "[1]"}}}}));
        auto *p = new depo_liste::DepoListePage;
        // The connection shares ownership of the list, so it stays valid if the page signals after
        // the test body has ended.
        auto secilen = std::make_shared<std::vector<Json>>();
        connect(p, &depo_liste::DepoListePage::kapandi, p, [secilen](const Json &d) { secilen->push_back(d); });
        m.it(p);
        // The warehouses he may use: the one his right names (and his own, number 2, is none here).
        QCOMPARE(p->satirlar().size(), int(p->depolar().size()));
        QVERIFY(!p->depolar().empty());
        QCOMPARE(etiketMetni(p->satirlar()[0], "ad"), QevAlan::duzMetin(p->depolar()[0], "NAME"));
        // Copied before the click, so the compare does not need the page to survive the choice.
        const Json beklenen = p->depolar()[0];
        QTest::mouseClick(p->satirlar()[0], Qt::LeftButton);
        QCOMPARE(secilen->size(), size_t(1));
        QCOMPARE((*secilen)[0], beklenen);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QEV_TEST_CLASS(DepoListeTest)
#include "depolistetest.moc"
