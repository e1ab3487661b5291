// The item entry of the request slip editor: what a text stands for (a quantity before the
// code, scale barcodes), the line it makes and its merge, the item list for several hits,
// the camera, and the serial/lot and variant lookup on the server.
#include "talepfixture.h"
#include "basma.h"
#include "qevtestregistry.h"

#include "platform/barcodescanner.h"
#include "platform/platform.h"
#include "sahtetarayici.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace talep;

namespace {

// Drives the item entry of the request slip editor from a typed, scanned or picked code to the
// line it leaves on the slip. A test opens an editor on a new slip, sends a text through stokAra,
// the search field or the camera button, then reads the page's durum().satirlar, the recorded
// dialogs and the requests the REST double saw. Search options go into aramaParametreleri before
// the first search. A blank widget stands in for the item list, so the test itself closes it with
// the picked rows. Hooks installed globally are put back in cleanup.
struct ListeSayfasi
{
    // Null until the list is opened; afterwards the arguments of its latest opening.
    Json argumanlar;
    // Null before the list is opened and again once the widget is destroyed, so a test waits on
    // this pointer to know that the list is showing.
    QPointer<QWidget> sayfa;
};

// A serial/lot row as the server returns it. ITEMREF ties it to a local item, so a number stored
// in no local item gives a hit that cannot become a line.
Json seriHit(qint64 urun, const char *kod) { return Json{{"SLREF", 3}, {"SERI_LOT_CODE", kod}, {"ITEMREF", urun}, {"UOMREF", 5}}; }

} // namespace

// Qt Test runs init and cleanup around each data row, so the dialog and request counts compared
// below assume a machine opened just for that row.
class TalepUrunGirisTest : public QObject
{
    Q_OBJECT
    TalepMakinesi m;

    // Opens the editor on a new slip and overlays the given search options. Keys that are not
    // named keep the value the page gave them.
    TalepFisYonetimPage *ac(const Json &secenekler = Json::object())
    {
        // Without a slip the fixture asks the server for no lines, so no reply has to be scripted
        // first.
        TalepFisYonetimPage *p = m.editor();
        for (const auto &[k, v] : secenekler.items())
            p->durum().aramaParametreleri[k] = v;
        return p;
    }
    // Refers to the page's live vector, not a copy, so it shows lines added later. A reference to
    // one element may dangle once another line is added.
    static const std::vector<M_TALEP_FIS_HAREKET> &satirlar(TalepFisYonetimPage *p) { return p->durum().satirlar; }
    // Enters the text with real key events and Return, so the search field's own handling is part
    // of the test. It does not wait for the search; callers poll for the outcome.
    void yaz(TalepFisYonetimPage *p, const QString &metin)
    {
        QLineEdit *e = p->aramaCubugu()->field()->lineEdit();
        // A failed lookup leaves its text in the field, and the new code would be typed onto it.
        e->clear();
        QTest::keyClicks(e, metin);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Replaces the item list page. Call it before the search or click that opens the list, because
    // the builder runs at that moment.
    std::shared_ptr<ListeSayfasi> listeKoy()
    {
        // Owned by the test and the builder together, so the builder can still write into it
        // whichever of them goes first.
        auto liste = std::make_shared<ListeSayfasi>();
        m.sayfaKoy(TalepUrunGirisi::stokListeSayfasi(), [liste](const Json &a) -> QWidget * {
            liste->argumanlar = a;
            liste->sayfa = new QWidget;
            return liste->sayfa;
        });
        return liste;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // The rule of the defaults: 13 characters, 27 and 28 in thousandths, 29 in units.
        QCOMPARE(QevAlan::sistemAyari("TERAZI_AYAR")["BARKOD_UZUNLUK"], Json(13));
        // Item 10 costs 50; the plain code searches below find it.
        QVERIFY(EditorMachine::urunVeFiyat(10, "ABC", 50));
        // The code is the first seven characters of the scale barcode 2712345001507. The next
        // five, 00150, are the quantity, and the last digit does not count towards it.
        QVERIFY(EditorMachine::urunVeFiyat(20, "2712345", 5));
        QVERIFY(EditorMachine::urunVeFiyat(21, "2912345", 3));
        // Here the code is the whole 13-character barcode, whose quantity digits are 00000, so the
        // item can be found by its full text although the weight is zero.
        QVERIFY(EditorMachine::urunVeFiyat(22, "2799999000007", 1));
    }
    void cleanup()
    {
        // The factory set in birdenFazlaSeriLot refers to a local variable of that test, so it
        // must not outlive it.
        BllViewStokKarti::setSeriLotListePageKurucu({});
        Platform::install<BarcodeScanner>(BarcodeScanner::desktopDefault());
        m.kapat();
    }

    void metinler_data()
    {
        QTest::addColumn<bool>("katsayi");
        // Searched in this order in one editor, so a later text can merge into the line of an
        // earlier one.
        QTest::addColumn<QStringList>("girilen");
        QTest::addColumn<int>("urun"); // -1: no line
        QTest::addColumn<double>("miktar");
        QTest::addColumn<bool>("hataliBarkod");
        // 3 + 3 = 6 on a single line, as the second search finds the item already on the slip.
        QTest::newRow("a quantity before the code, twice") << true << QStringList{"3*ABC", "3*ABC"} << 10 << 6.0 << false;
        QTest::newRow("a star without a quantity") << true << QStringList{"*ABC"} << 10 << 0.0 << false;
        // The star has no meaning without the option; the whole text is looked up as a code, and
        // no item has it.
        QTest::newRow("the option off") << false << QStringList{"3*ABC"} << -1 << 0.0 << false;
        // 00150 in thousandths is 0.15.
        QTest::newRow("scale 27") << false << QStringList{"2712345001507"} << 20 << 0.15 << false;
        // The same digits 00150 under prefix 29 are 150 whole units.
        QTest::newRow("scale 29") << false << QStringList{"2912345001507"} << 21 << 150.0 << false;
        // A weight of zero raises the alert, yet the item is still added with quantity 1.
        QTest::newRow("zero weight") << false << QStringList{"2799999000007"} << 22 << 1.0 << true;
        QTest::newRow("zero weight after a quantity") << true << QStringList{"2*2799999000007"} << 22 << 2.0 << true;
        // The 5 before the star is dropped: the amount is 0.15, not 0.75.
        QTest::newRow("the scale wins over the star") << true << QStringList{"5*2712345001507"} << 20 << 0.15 << false;
        QTest::newRow("a prefix of no rule") << false << QStringList{"3312345001507"} << -1 << 0.0 << false;
    }
    void metinler()
    {
        QFETCH(bool, katsayi);
        QFETCH(QStringList, girilen);
        QFETCH(int, urun);
        QFETCH(double, miktar);
        QFETCH(bool, hataliBarkod);
        TalepFisYonetimPage *p = ac({{"MIKTAR_KATSAYI", katsayi}});
        for (const QString &t : girilen)
            runTask(p->urunGirisi()->stokAra(t));
        if (urun < 0) {
            QVERIFY(satirlar(p).empty());
            QVERIFY(m.bekle([&] { return m.cagrilar("snackBar").size() == 1; }));
            const auto n = m.cagrilar("snackBar")[0];
            QCOMPARE(n.baslik, Static::getLangData("bilgi"));
            QCOMPARE(n.metin, Static::getLangData("urun_bulunamadi"));
            QCOMPARE(n.sure, 2000);
            return;
        }
        QCOMPARE(satirlar(p).size(), size_t(1));
        QCOMPARE(satirlar(p)[0].getInt("ITEMREF"), qint64(urun));
        QCOMPARE(satirlar(p)[0].getReal("AMOUNT"), std::optional<double>(miktar));
        const auto uyarilar = m.cagrilar("alert");
        // Compared for the ordinary rows too, so an unexpected alert fails them.
        QCOMPARE(uyarilar.size(), size_t(hataliBarkod ? 1 : 0));
        if (hataliBarkod)
            QCOMPARE(uyarilar[0].metin, QStringLiteral("Hatalı barkod"));
    }

    void yeniSatir_data()
    {
        QTest::addColumn<bool>("depo0");
        QTest::newRow("a warehouse numbered 0") << true;
        QTest::newRow("none numbered 0") << false;
    }
    // A new line: a warehouse transfer proposal without a customer, from the item's row,
    // priced by its sales price.
    void yeniSatir()
    {
        QFETCH(bool, depo0);
        // The two warehouses left share number 1, so nothing matches 0 and the line falls back to
        // -1. This has to happen before the search that makes the line.
        if (!depo0)
            QVERIFY(BaseRepository("M_WAREHOUSE").delete_(Json{{"LOGICALREF", 1}}));
        TalepFisYonetimPage *p = ac();
        runTask(p->urunGirisi()->stokAra(QStringLiteral("ABC")));
        QCOMPARE(satirlar(p).size(), size_t(1));
        // Use this reference only up to the next search, which adds a line and may move the
        // vector's elements.
        const M_TALEP_FIS_HAREKET &s = satirlar(p)[0];
        QCOMPARE(s.getInt("LOGICALREF"), qint64(-1));
        QCOMPARE(s.getInt("MEETTYPE"), qint64(2));
        QCOMPARE(s.getInt("STATUS"), qint64(0));
        QCOMPARE(s.getInt("CLIENTREF"), qint64(0));
        QCOMPARE(s.getQString("CLCARD_DEF"), QStringLiteral("Belirtilmemiş"));
        QCOMPARE(s.getInt("ITEMREF"), qint64(10));
        QCOMPARE(s.getInt("UOMREF"), qint64(5));
        QCOMPARE(s.getInt("USREF"), qint64(3));
        QCOMPARE(s.getReal("UINFO1"), 1.0);
        QCOMPARE(s.getQString("STOCK_NAME"), QStringLiteral("Ürün ABC"));
        QCOMPARE(s.getQString("UNITLINE_NAME"), QStringLiteral("ADET"));
        QCOMPARE(s.getReal("PRICE"), 50.0);
        QCOMPARE(s.getInt("SOURCEINDEX"), qint64(depo0 ? 0 : -1));
        QCOMPARE(s.getQString("MEET_WAREHOUSE"), depo0 ? QStringLiteral("Merkez") : QStringLiteral("Belirtilmemiş"));
        QVERIFY(!s.getQString("GUID").isEmpty());
        QCOMPARE(p->durum().toplam, 50.0);

        // An item without a price is added at 0.
        QVERIFY(TalepMakinesi::koy("M_ITEMS", Json{{"LOGICALREF", 30}, {"CODE", "FIYATSIZ"}, {"NAME", "Fiyatsız"}, {"UNITSETREF", 3}}));
        QVERIFY(TalepMakinesi::koy("M_ITEM_UNIT", Json{{"LOGICALREF", 3005}, {"ITEMREF", 30}, {"UNITLINEREF", 5},
                                                       {"CONVFACT1", 1}, {"CONVFACT2", 1}}));
        runTask(p->urunGirisi()->stokAra(QStringLiteral("FIYATSIZ")));
        QCOMPARE(satirlar(p).size(), size_t(2));
        QCOMPARE(satirlar(p)[1].getReal("PRICE"), 0.0);
    }

    // Several hits open the item list with them; each pick is a line with its quantity,
    // merged with the same item and unit, apart in another unit.
    void cokluSecim()
    {
        QVERIFY(EditorMachine::urunVeFiyat(40, "KALEM", 10));
        QVERIFY(TalepMakinesi::koy("M_UNITSETL", Json{{"LOGICALREF", 6}, {"CODE", "KL"}, {"NAME", "KOLİ"}, {"MAINUNIT", 0}}));
        // A second unit gives the one item two rows, and that is what makes a single code return
        // several hits.
        QVERIFY(TalepMakinesi::koy("M_ITEM_UNIT", Json{{"LOGICALREF", 4006}, {"ITEMREF", 40}, {"UNITLINEREF", 6},
                                                       {"CONVFACT1", 1}, {"CONVFACT2", 12}}));
        auto liste = listeKoy();
        TalepFisYonetimPage *p = ac({{"MIKTAR_KATSAYI", true}});
        runTask(p->urunGirisi()->stokAra(QStringLiteral("9*KALEM")));
        QVERIFY(m.bekle([&] { return !liste->sayfa.isNull(); }));
        QCOMPARE(liste->argumanlar["cokluSecimModu"], Json(true));
        QCOMPARE(liste->argumanlar["sayfaModu"], Json(1));
        QCOMPARE(liste->argumanlar["belgeTuru"], Json(0));
        QCOMPARE(liste->argumanlar["fiyatCarisi"], Json());
        const Json hazir = liste->argumanlar["hazirSonuclar"];
        QCOMPARE(hazir.size(), size_t(2));
        Json adet, koli;
        // Told apart by unit, so the test does not depend on the order of the hits.
        for (const Json &h : hazir)
            (h["UNITLINEREF"] == Json(6) ? koli : adet) = h;
        QVERIFY(adet.is_object() && koli.is_object());
        // Copied before a quantity is set, so the same row is picked twice, with 2 and with 4.
        Json ikinci = adet;
        adet["EKLENEN_MIKTAR"] = 2.0;
        ikinci["EKLENEN_MIKTAR"] = 4.0;
        // Closes the list with three picks. The two in unit 5 merge to 2 + 4 = 6, while the one in
        // unit 6 carries no quantity and becomes 1. The 9 typed before the star reaches neither
        // line.
        m.nav->removeRoute(liste->sayfa, Json::array({adet, koli, ikinci}));
        // The third pick changes only the amount, so waiting for the line count alone could end
        // too early.
        QVERIFY(m.bekle([&] { return satirlar(p).size() == 2 && satirlar(p)[0].getReal("AMOUNT") == 6.0; }));
        QCOMPARE(satirlar(p)[0].getInt("UOMREF"), qint64(5));
        QCOMPARE(satirlar(p)[1].getInt("UOMREF"), qint64(6));
        QCOMPARE(satirlar(p)[1].getReal("AMOUNT"), 1.0);
        QCOMPARE(satirlar(p)[0].getReal("PRICE"), 10.0);
    }

    // A price asked of the server that comes after the editor went adds nothing and
    // touches nothing of it.
    void editorGiderkenFiyat()
    {
        Static::ayarlarJson()["SON_SATIS_FIYATI_GETIR"] = true;
        // The delay keeps the price on its way until the editor has been closed.
        m.cevap("/Malzeme/UrunFiyatGetirSonSatis",
                zarf(1, Json{{"PRICE", 7.0}, {"CURRENCY", 160}}).after(std::chrono::milliseconds(200)));
        QPointer<TalepFisYonetimPage> p = ac();
        // Not waited for, because the editor must be closed while this search still hangs on the
        // price.
        [[maybe_unused]] auto t = p->urunGirisi()->stokAra(QStringLiteral("ABC"));
        QVERIFY(m.bekle([&] { return m.istekler("/Malzeme/UrunFiyatGetirSonSatis").size() == 1; }));
        QVERIFY(m.nav->removeRoute(p));
        QVERIFY(m.bekle([&] { return p.isNull(); }));
        // Outlasts the 200 ms reply, so it arrives while the test is still running and finds the
        // page gone.
        QTest::qWait(400);
        Static::ayarlarJson()["SON_SATIS_FIYATI_GETIR"] = false;
    }

    // The "urun_ekle" tile offers every local item in the item list.
    void urunEkleSatiri()
    {
        auto liste = listeKoy();
        TalepFisYonetimPage *p = ac();
        QTest::mouseClick(p->urunEkleSatiri(), Qt::LeftButton);
        QVERIFY(m.bekle([&] { return !liste->sayfa.isNull(); }));
        // The four items stored by init.
        QCOMPARE(liste->argumanlar["hazirSonuclar"].size(), size_t(4));
        QVERIFY(m.nav->removeRoute(liste->sayfa));
        QTest::qWait(20);
        QVERIFY(satirlar(p).empty());
    }

    // The camera's code is searched; nothing read, nothing happens.
    void kamera()
    {
        auto t = std::make_shared<SahteTarayici>();
        Platform::install<BarcodeScanner>(t);
        TalepFisYonetimPage *p = ac();
        // The scanner double has no code yet, so this press reads nothing.
        QCOMPARE(Basma::bas(p->kameraButonu()), QString());
        QTest::qWait(20);
        QVERIFY(m.dialogs->cagrilar().empty());
        t->kod = QStringLiteral("ABC");
        QCOMPARE(Basma::bas(p->kameraButonu()), QString());
        QVERIFY(m.bekle([&] { return satirlar(p).size() == 1; }));
        QCOMPARE(satirlar(p)[0].getInt("ITEMREF"), qint64(10));
    }

    // With the serial/variant option the code goes to the server: a serial/lot hit, else a
    // variant hit, each made a line of its local item; the text is cleared.
    void seriLotVeVaryant()
    {
        TalepFisYonetimPage *p = ac({{"SERI_VARYANT_ARAMA", true}, {"MIKTAR_KATSAYI", true}});
        m.cevap("/malzeme/SeriLotAra", zarf(1, Json::array({seriHit(10, "SN1")})));
        yaz(p, QStringLiteral("4*SN1"));
        QVERIFY(m.bekle([&] { return satirlar(p).size() == 1; }));
        QCOMPARE(satirlar(p)[0].getReal("AMOUNT"), 4.0);
        auto seri = m.istekler("/malzeme/SeriLotAra");
        // The quantity is split off before the request: 4*SN1 asks for SN1 and keeps the 4 for the
        // line. The warehouse sent is that of the signed-in user.
        QCOMPARE(seri[0].fieldNames(), (QStringList{"aranan", "depoNr"}));
        QCOMPARE(seri[0].field("aranan"), QStringLiteral("SN1"));
        QCOMPARE(seri[0].field("depoNr"), QStringLiteral("2"));
        QVERIFY(m.bekle([&] { return p->aramaMetni()->text().isEmpty(); }));
        // A serial/lot hit ends the lookup, so variants are not asked for.
        QVERIFY(m.istekler("/malzeme/VaryantAra").isEmpty());

        m.cevap("/malzeme/SeriLotAra", zarf(1, Json::array()));
        m.cevap("/malzeme/VaryantAra", zarf(1, Json::array({Json{{"LOGICALREF", 6}, {"CODE", "V6"}, {"ITEMREF", 21}}})));
        yaz(p, QStringLiteral("V6"));
        QVERIFY(m.bekle([&] { return satirlar(p).size() == 2; }));
        QCOMPARE(satirlar(p)[1].getInt("ITEMREF"), qint64(21));
        QCOMPARE(satirlar(p)[1].getReal("AMOUNT"), 1.0);
        QCOMPARE(m.istekler("/malzeme/VaryantAra")[0].field("aranan"), QStringLiteral("V6"));

        m.cevap("/malzeme/VaryantAra", zarf(1, Json::array()));
        yaz(p, QStringLiteral("YOK"));
        QVERIFY(m.bekle([&] { return m.istekler("/malzeme/VaryantAra").size() == 2; }));
        QVERIFY(m.bekle([&] { return p->aramaMetni()->text().isEmpty(); }));
        QCOMPARE(satirlar(p).size(), size_t(2));
        QVERIFY(m.dialogs->cagrilar().empty());

        // A failed lookup ends without a message and keeps the text.
        m.cevap("/malzeme/SeriLotAra", RestReply::text(QStringLiteral("hata"), 500));
        yaz(p, QStringLiteral("SN9"));
        // SN1, V6, YOK and SN9 have each asked for a serial/lot once.
        QVERIFY(m.bekle([&] { return m.istekler("/malzeme/SeriLotAra").size() == 4; }));
        QTest::qWait(50);
        QCOMPARE(p->aramaMetni()->text(), QStringLiteral("SN9"));
        QVERIFY(m.dialogs->cagrilar().empty());
    }

    // Several hits: those picked are added one after the other, one without a local item
    // shows its alert; without the picker the generic failure alert and no line.
    void birdenFazlaSeriLot()
    {
        // Item 999 is not stored locally, item 10 is.
        const Json hitler = Json::array({seriHit(999, "SN1"), seriHit(10, "SN2")});
        m.cevap("/malzeme/SeriLotAra", zarf(1, hitler));
        TalepFisYonetimPage *p = ac({{"SERI_VARYANT_ARAMA", true}});
        runTask(p->urunGirisi()->stokAra(QStringLiteral("SN")));
        QCOMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(m.cagrilar("alert")[0].metin, kHata);
        QVERIFY(satirlar(p).empty());

        int mod = -1;
        BllViewStokKarti::setSeriLotListePageKurucu([&mod](int md, const Json &, const Json &, const Json &, const Json &) {
            mod = md;
            return new QObject;
        });
        // Queued before the search, so the picker is answered as soon as it is shown.
        m.dialogs->cevapla(hitler);
        runTask(p->urunGirisi()->stokAra(QStringLiteral("SN")));
        QCOMPARE(mod, 3);
        const auto uyarilar = m.cagrilar("alert");
        // One alert from the search without a picker and one for item 999. Item 10, picked after
        // it, still gets its line.
        QCOMPARE(uyarilar.size(), size_t(2));
        QCOMPARE(uyarilar[1].baslik, Static::getLangData("uyari"));
        QCOMPARE(uyarilar[1].metin, Static::getLangData("seri_lot_bilgisine_ulasildi_urun_bilgisine_ulasilmadi"));
        QCOMPARE(satirlar(p).size(), size_t(1));
        QCOMPARE(satirlar(p)[0].getInt("ITEMREF"), qint64(10));
    }
};

QEV_TEST_CLASS(TalepUrunGirisTest)
#include "talepurungiristest.moc"
