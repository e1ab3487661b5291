// Item entry in the document editor: what a search text stands for, one, several and no
// hits, the quantity and price window, the purchase and online searches, the serial/lot
// and variant lookup on the server, and the line changes (promotion, plus and minus,
// deleting, a stored document's totals).
#include "editorfixture.h"
#include "basma.h"
#include "qevtestregistry.h"

#include "ui/qwbutton.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"

#include "platform/barcodescanner.h"
#include "platform/platform.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Scale rule of the tests: a 13-digit barcode starting with 27 carries its quantity. The first
// seven digits are the item code, the next five the quantity divided by 1000, and the last digit
// counts for neither. So 2712345045000 gives code 2712345 and 04500 / 1000 = 4.5.
const Json kTerazi{{"BARKOD_UZUNLUK", 13}, {"BARKOD_ISLEMLERI", Json::array({Json{{"DEGER", "27"}, {"BOLUM", 1000}}})}};

// A missing field becomes NaN, which equals no expected number, so a check against 0.0 passes only
// when the row really holds 0.
double girisSayisi(const Json &row, const char *k) { return QevAlan::ondalik(row, k).value_or(NAN); }
// 0 is a meaningful value in these rows (an ordinary line has SITEID 0), so a missing field reads
// as -999 instead.
qint64 tam(const Json &row, const char *k) { return QevAlan::tamSayi(row, k).value_or(-999); }

const QString kHata = QStringLiteral("İşlem sırasında bir hata oluştu!");

// A stand-in of the item list: records its arguments and stays until the test closes it.
struct ListeSayfasi
{
    // What the editor handed to the page builder; tests check it and take the hits in
    // hazirSonuclar as the raw material of their picks.
    Json argumanlar;
    // Null until the builder has run, so the tests wait on it to learn that the list was opened;
    // it also turns null by itself when the widget is deleted.
    QPointer<QWidget> sayfa;
};

// One serial/lot row as the server double returns it: 10 in stock, unit 5. With the default
// varyant of 0 the hit names no variant, and then no variant lookup follows.
Json seriHit(qint64 item, const char *kod, qint64 varyant = 0)
{
    return Json{{"SLREF", 3},        {"SERI_LOT_CODE", kod}, {"STTRANSREF", 8}, {"LOGICALREF", 9},
                {"AMOUNT", 10.0},    {"ITEMREF", item},      {"UOMREF", 5},     {"VARIANTREF", varyant}};
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each data row, so every
// row starts with a newly opened machine and its own items. Searches are mostly started by calling
// stokAra() directly and judged by the stored lines; a few tests go through the real buttons and
// the search field.
class EditorGirisTest : public QObject
{
    Q_OBJECT
    EditorMachine m;

    // Only notes the option. It reaches the editor when ac() opens one, so call this first; a page
    // already open does not see it.
    void secenek(const char *k, bool v) { m_secenekler[k] = v; }
    Json m_secenekler;

    // Opens the editor for customer 7 and then lays the noted options over its search parameters.
    // This happens after the page is built, so the test's values win over what the page set for
    // itself while opening.
    FaturaFisIslemleriPage *ac(int tur = 2, int yon = 1, const Json &cari = Json::object())
    {
        FaturaFisIslemleriPage *p = m.editor(tur, yon, {}, nullptr, cari);
        for (const auto &[k, v] : m_secenekler.items())
            p->durum()->aramaParametreleri[k] = v;
        return p;
    }

private Q_SLOTS:
    void init()
    {
        // Must come first: the items below are written to the database this opens.
        QVERIFY(m.ac());
        m_secenekler = Json::object();
        Static::ayarlarJsonSistem()["TERAZI_AYAR"] = kTerazi;
        QVERIFY(EditorMachine::urunVeFiyat(10, "ABC", 50));
        // The code equals the first seven digits of a scale barcode, so 2712345045000 finds this
        // item with quantity 4.5.
        QVERIFY(EditorMachine::urunVeFiyat(11, "2712345", 20));
        // The code is a whole 13-digit barcode whose quantity digits are zero. Such a barcode is
        // searched undivided, and this item lets that search still end in a hit.
        QVERIFY(EditorMachine::urunVeFiyat(12, "2755555000000", 30));
    }
    void cleanup() { m.kapat(); }

    void aramaMetni_data()
    {
        QTest::addColumn<bool>("katsayi");
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("kod");
        // The parser returns an optional quantity; the test turns an empty one into -1 to fit it
        // into the column.
        QTest::addColumn<double>("miktar"); // -1: none
        QTest::addColumn<bool>("hatali");
        QTest::newRow("prefix") << true << "3*ABC" << "ABC" << 3.0 << false;
        // The comma is read as the decimal sign, and only the first two parts count: 2,5 is the
        // quantity, ABC the code, X is dropped.
        QTest::newRow("prefix, further parts ignored") << true << "2,5*ABC*X" << "ABC" << 2.5 << false;
        QTest::newRow("no star") << true << "ABC" << "ABC" << -1.0 << false;
        QTest::newRow("prefix off: the star is code") << false << "3*ABC" << "3*ABC" << -1.0 << false;
        // 2799999 is the code and 04500 / 1000 = 4.5 the quantity, even with the prefix option
        // off: the scale rule does not depend on it.
        QTest::newRow("scale barcode") << false << "2799999045000" << "2799999" << 4.5 << false;
        // The leading zeros matter: 00125 / 1000 = 0.125.
        QTest::newRow("scale barcode grams") << false << "2799999001250" << "2799999" << 0.125 << false;
        // 00000 would be a quantity of zero, so the barcode is not split: the whole text stays the
        // code, no quantity is given and the barcode is flagged as faulty.
        QTest::newRow("scale zeros: whole code") << false << "2799999000000" << "2799999000000" << -1.0 << true;
        // The prefix is taken off before the scale rule looks at the rest, so the faulty barcode
        // loses its own quantity but not the typed 2.
        QTest::newRow("scale zeros keep the prefix") << true << "2*2799999000000" << "2799999000000" << 2.0 << true;
        // The length fits but no rule starts with 28, so this is a plain code and not a faulty
        // barcode.
        QTest::newRow("unknown rule") << false << "2899999045000" << "2899999045000" << -1.0 << false;
        // Twelve digits starting with 27: the length is checked as well as the prefix, and without
        // a match nothing is split or flagged.
        QTest::newRow("other length") << false << "279999904500" << "279999904500" << -1.0 << false;
    }
    void aramaMetni()
    {
        QFETCH(bool, katsayi);
        QFETCH(QString, metin);
        QFETCH(QString, kod);
        QFETCH(double, miktar);
        QFETCH(bool, hatali);
        // A static call with the rule passed in, so the parser is tested without an editor, a
        // database search or the stored settings.
        const auto c = FaturaFisIslemleriPage::aramaMetniCoz(metin, katsayi, kTerazi);
        QCOMPARE(c.kod, kod);
        QCOMPARE(c.miktar.value_or(-1.0), miktar);
        QCOMPARE(c.hataliBarkod, hatali);
    }

    // A typed or scanned text through to the stored line.
    void aramadanSatira_data()
    {
        QTest::addColumn<bool>("katsayi");
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("stok"); // 0: nothing found
        QTest::addColumn<double>("miktar");
        QTest::addColumn<bool>("hatali");
        QTest::newRow("prefix quantity") << true << "3*ABC" << 10 << 3.0 << false;
        // Without a prefix or scale quantity the line gets 1.
        QTest::newRow("code alone") << true << "ABC" << 10 << 1.0 << false;
        // With the option off the star belongs to the code, and no item is called 3*ABC, so the
        // search ends in the not-found message.
        QTest::newRow("star kept in the code") << false << "3*ABC" << 0 << 0.0 << false;
        QTest::newRow("scale barcode") << false << "2712345045000" << 11 << 4.5 << false;
        // Both rules meet here: the alert about the faulty barcode is shown, yet the search goes
        // on with the whole code, finds item 12 and uses the prefix quantity 2.
        QTest::newRow("scale zeros") << true << "2*2755555000000" << 12 << 2.0 << true;
    }
    void aramadanSatira()
    {
        QFETCH(bool, katsayi);
        QFETCH(QString, metin);
        QFETCH(int, stok);
        QFETCH(double, miktar);
        QFETCH(bool, hatali);
        secenek("MIKTAR_KATSAYI", katsayi);
        FaturaFisIslemleriPage *p = ac();
        // stokAra() is called directly here, so the test sets the busy flag itself; the check
        // below then proves that the search clears it, whether or not something was found.
        p->durum()->aramaMesgul = true;
        p->durum()->aramaMetni = metin;
        // Returns only when the search task has ended, so the rows can be read at once without
        // waiting.
        calistir(p->stokAra(metin));
        const Rows s = calismaSatirlari();
        const auto uyarilar = m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyarilar.size(), size_t(hatali ? 1 : 0));
        if (hatali) {
            QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
            QCOMPARE(uyarilar[0].metin, QStringLiteral("Hatalı barkod"));
        }
        QVERIFY(!p->durum()->aramaMesgul);
        // Not finding anything is no alert but a short message of two seconds, and no line may be
        // left behind.
        if (!stok) {
            QVERIFY(s.empty());
            const auto n = m.dialogs->cagrilar(QStringLiteral("snackBar"));
            QCOMPARE(n.size(), size_t(1));
            QCOMPARE(n[0].baslik, Static::getLangData("bilgi"));
            QCOMPARE(n[0].metin, Static::getLangData("urun_bulunamadi"));
            QCOMPARE(n[0].sure, 2000);
            return;
        }
        QCOMPARE(s.size(), size_t(1));
        QCOMPARE(tam(s[0], "STOCKREF"), qint64(stok));
        QCOMPARE(girisSayisi(s[0], "AMOUNT"), miktar);
        QCOMPARE(p->durum()->satirSayisi, 1);
        QCOMPARE(p->aramaMetni()->text(), QString());
    }

    // Typed into the search bar and sent with Enter; the empty list's button searches
    // everything unless a search still runs.
    void aramaCubugu()
    {
        secenek("MIKTAR_KATSAYI", true);
        // With the item list gone, a search with several hits ends in an alert. That alert is the
        // sign that the button really started a search.
        m.sayfaKaldir(FaturaFisIslemleriPage::stokListeSayfasi());
        FaturaFisIslemleriPage *p = ac();
        QPushButton *ekle = p->satirListesi()->bosEkleButonu();
        QVERIFY(ekle->isVisible());
        // As if a search were still running: pressing the button must then do nothing.
        p->durum()->aramaMesgul = true;
        QCOMPARE(Basma::bas(ekle), QString());
        // Nothing is expected, so there is no condition to wait for; the short pause gives a
        // wrongly started search time to show itself.
        QTest::qWait(20);
        QVERIFY(m.dialogs->cagrilar().empty());
        p->durum()->aramaMesgul = false;
        QCOMPARE(Basma::bas(ekle), QString());
        // Three items match the empty text: the item list (not there) is the answer.
        QVERIFY(m.bekle([&] { return m.dialogs->cagrilar(QStringLiteral("alert")).size() == 1; }));
        QVERIFY(!p->durum()->aramaMesgul);

        QLineEdit *alan = p->aramaCubugu()->field()->lineEdit();
        QCOMPARE(Basma::yaz(alan, QStringLiteral("3*ABC")), QString());
        // Enter only starts the search, which then runs on the event loop; therefore the stored
        // line is awaited instead of read right away.
        QTest::keyClick(alan, Qt::Key_Return);
        QVERIFY(m.bekle([] { return calismaSatirlari().size() == 1; }));
        QCOMPARE(girisSayisi(calismaSatirlari().front(), "AMOUNT"), 3.0);
        QVERIFY(m.bekle([&] { return alan->text().isEmpty(); }));
        // The button belongs to the empty list and has to go once the first line is in.
        QVERIFY(!ekle->isVisible());
        QCOMPARE(p->satirListesi()->satirSayisi(), 1);
    }

    // The camera button searches the code read; nothing read, nothing searched.
    void kamera()
    {
        struct Tarayici final : BarcodeScanner
        {
            // Empty at first, which is the answer of a scan that read nothing. The test keeps its
            // own pointer to the double and changes this between two presses.
            std::optional<QString> kod;
            bool available() const override { return true; }
            QCoro::Task<std::optional<QString>> scan() override { co_return kod; }
        };
        auto t = std::make_shared<Tarayici>();
        Platform::install<BarcodeScanner>(t);
        FaturaFisIslemleriPage *p = ac();
        QToolButton *kamera = p->aramaCubugu()->iconButtons().value(0);
        QVERIFY(kamera);
        QCOMPARE(Basma::bas(kamera), QString());
        QTest::qWait(20);
        QVERIFY(m.dialogs->cagrilar().empty());
        t->kod = QStringLiteral("ABC");
        QCOMPARE(Basma::bas(kamera), QString());
        QVERIFY(m.bekle([] { return calismaSatirlari().size() == 1; }));
        QCOMPARE(tam(calismaSatirlari().front(), "STOCKREF"), qint64(10));
        // Leaves a scanner behind that reads nothing, so the code ABC is not scanned in tests that
        // run later.
        Platform::install<BarcodeScanner>(std::make_shared<Tarayici>());
    }

    // The window's quantity, price, discounts, VAT and note make the line; discount 3 is
    // the customer's rate; closing the window adds nothing.
    void satisOnayPenceresi()
    {
        Static::ayarlarJson()["SALE_MODAL"] = true;
        secenek("MIKTAR_KATSAYI", true);
        FaturaFisIslemleriPage *p = ac(2, 1, Json{{"DISCRATE", 4.0}});
        // Answers are queued before the search, because the window is asked for while the task
        // runs. A null answer stands for a closed window.
        m.dialogs->cevapla(Json());
        calistir(p->stokAra(QStringLiteral("3*ABC")));
        QVERIFY(calismaSatirlari().empty());
        // Each value differs from what the search alone would give, so the stored line shows where
        // it came from: 7 replaces the prefix 3, the price 12 the item's 50, VAT 8 the card's 18.
        // Only the 9 for discount 3 is not taken; the customer's DISCRATE of 4 is stored.
        m.dialogs->cevapla(Json{{"ekle", true},
                                {"miktar", 7.0},
                                {"fiyatObje", {{"LOGICALREF", 100}, {"PRICE", 12.0}, {"INCVAT", 0}, {"CURRENCY", 160}}},
                                {"iskonto1", 5.0},
                                {"iskonto2", 0.0},
                                {"iskonto3", 9.0},
                                {"kdv", 8.0},
                                {"aciklama", "not"}});
        calistir(p->stokAra(QStringLiteral("3*ABC")));
        const auto sayfalar = m.dialogs->cagrilar(QStringLiteral("page"));
        // Both searches opened the window, so the first one added nothing because it was closed
        // and not because it was skipped.
        QCOMPARE(sayfalar.size(), size_t(2));
        const Rows s = calismaSatirlari();
        QCOMPARE(s.size(), size_t(1));
        QCOMPARE(girisSayisi(s[0], "AMOUNT"), 7.0);
        QCOMPARE(girisSayisi(s[0], "PRICE"), 12.0);
        QCOMPARE(girisSayisi(s[0], "DISCOUNT1"), 5.0);
        QCOMPARE(girisSayisi(s[0], "DISCOUNT3"), 4.0);
        QCOMPARE(girisSayisi(s[0], "VAT"), 8.0);
        QCOMPARE(QevAlan::duzMetin(s[0], "LINEEXP"), QStringLiteral("not"));
    }

    // Several hits open the item list in multi pick; each pick is added in order with
    // its EKLENEN_ values. Without the item list the generic failure alert stands.
    void cokluSecim()
    {
        // Both codes begin with KALEM and neither equals it, so that text gives two hits and no
        // single item to add directly.
        QVERIFY(EditorMachine::urunVeFiyat(13, "KALEM.A", 10));
        QVERIFY(EditorMachine::urunVeFiyat(14, "KALEM.B", 10));
        m.sayfaKaldir(FaturaFisIslemleriPage::stokListeSayfasi());
        FaturaFisIslemleriPage *p = ac();
        calistir(p->stokAra(QStringLiteral("KALEM")));
        // The alert is awaited because opening the list is not part of the task that calistir()
        // runs to its end.
        QVERIFY(m.bekle([&] { return m.dialogs->cagrilar(QStringLiteral("alert")).size() == 1; }));
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("alert"))[0].metin, kHata);
        QVERIFY(!p->durum()->aramaMesgul);

        auto liste = std::make_shared<ListeSayfasi>();
        // The builder holds the shared record by value, so it stays valid for as long as the page
        // table keeps the builder. The table itself is put back by kapat().
        m.sayfaKoy(FaturaFisIslemleriPage::stokListeSayfasi(), [liste](const Json &a) -> QWidget * {
            liste->argumanlar = a;
            liste->sayfa = new QWidget;
            return liste->sayfa;
        });
        // This returns while the list is still open: the search does not wait for the picks, which
        // are handled later when the list closes.
        calistir(p->stokAra(QStringLiteral("KALEM")));
        QVERIFY(m.bekle([&] { return !liste->sayfa.isNull(); }));
        QCOMPARE(liste->argumanlar["cokluSecimModu"], Json(true));
        QCOMPARE(liste->argumanlar["sayfaModu"], Json(1));
        QCOMPARE(liste->argumanlar["belgeTuru"], Json(2));
        QCOMPARE(liste->argumanlar["hazirSonuclar"].size(), size_t(2));
        QCOMPARE(liste->argumanlar["fiyatCarisi"]["LOGICALREF"], Json(7));
        // The second hit, item 14, is returned first, so the stored order can only come from the
        // order of the picks and not from the order of the hits.
        Json b = liste->argumanlar["hazirSonuclar"][1];
        b["EKLENEN_MIKTAR"] = 3.0;
        b["EKLENEN_VAT"] = 10.0;
        b["EKLENEN_ISKONTO1"] = 5.0;
        // A pick cannot set discount 3: the editor was opened without a DISCRATE, and the line is
        // stored with 0, not 50.
        b["EKLENEN_ISKONTO3"] = 50.0;
        b["EKLENEN_ACIKLAMA"] = "b notu";
        Json a = liste->argumanlar["hazirSonuclar"][0];
        a["EKLENEN_MIKTAR"] = 2.0;
        // Closing the route with a value is how the list answers; the editor's wait for it resumes
        // with the two picks.
        m.nav->removeRoute(liste->sayfa, Json::array({b, a}));
        QVERIFY(m.bekle([] { return calismaSatirlari().size() == 2; }));
        const Rows s = calismaSatirlari();
        QCOMPARE(tam(s[0], "STOCKREF"), qint64(14));
        QCOMPARE(girisSayisi(s[0], "AMOUNT"), 3.0);
        QCOMPARE(girisSayisi(s[0], "VAT"), 10.0);
        QCOMPARE(girisSayisi(s[0], "DISCOUNT1"), 5.0);
        QCOMPARE(girisSayisi(s[0], "DISCOUNT3"), 0.0);
        QCOMPARE(QevAlan::duzMetin(s[0], "LINEEXP"), QStringLiteral("b notu"));
        QCOMPARE(tam(s[1], "STOCKREF"), qint64(13));
        // This pick carried nothing but a quantity, which is enough for a line.
        QCOMPARE(girisSayisi(s[1], "AMOUNT"), 2.0);
        // The rows reach the database before the page has reloaded its list, so the count is
        // awaited separately.
        QVERIFY(m.bekle([&] { return p->durum()->satirSayisi == 2; }));
    }

    // Picks that come back after the editor closed add nothing.
    void cokluSecimKapaliSayfa()
    {
        QVERIFY(EditorMachine::urunVeFiyat(13, "KALEM.A", 10));
        QVERIFY(EditorMachine::urunVeFiyat(14, "KALEM.B", 10));
        auto liste = std::make_shared<ListeSayfasi>();
        m.sayfaKoy(FaturaFisIslemleriPage::stokListeSayfasi(), [liste](const Json &a) -> QWidget * {
            liste->argumanlar = a;
            liste->sayfa = new QWidget;
            return liste->sayfa;
        });
        // A guarded pointer, because the page goes away during the test: if removing the route had
        // already deleted it, the delete below would get null and do nothing.
        QPointer<FaturaFisIslemleriPage> p = ac();
        calistir(p->stokAra(QStringLiteral("KALEM")));
        QVERIFY(m.bekle([&] { return !liste->sayfa.isNull(); }));
        m.nav->removeRoute(p);
        delete p.data();
        // The order matters: the editor is gone first and the picks arrive afterwards, so the step
        // that resumes must notice that its page no longer exists.
        m.nav->removeRoute(liste->sayfa, liste->argumanlar["hazirSonuclar"]);
        // Time for the resumed step to run; without it the check would pass before anything could
        // go wrong.
        QTest::qWait(50);
        QVERIFY(calismaSatirlari().empty());
    }

    // A purchase searches with kind 1: a user limited to his own stock still finds an
    // item without stock there.
    void alisAramasi_data()
    {
        QTest::addColumn<int>("yon");
        QTest::addColumn<bool>("bulunur");
        QTest::newRow("sale: own stock only") << 1 << false;
        QTest::newRow("purchase: kind 1") << 2 << true;
    }
    void alisAramasi()
    {
        QFETCH(int, yon);
        QFETCH(bool, bulunur);
        QVERIFY(EditorMachine::kullanici(3, Json{{"MALZEME_YETKI", {{"SADECE_KENDI_STOKLARINI_GOREBILSIN", 1}}}}));
        // A stock of 0.0 hides the item from a user who may see only his own stock, unless the
        // search is of kind 1.
        QVERIFY(EditorMachine::urunVeFiyat(15, "STOKSUZ", 10, 0.0));
        // A second price for item 15. Its id is 151 because urunVeFiyat() has already used 15 * 10
        // = 150 for the sales price.
        QVERIFY(EditorMachine::fiyatKoy(151, 15, 9, 0, 1));
        FaturaFisIslemleriPage *p = ac(2, yon);
        calistir(p->stokAra(QStringLiteral("STOKSUZ")));
        QCOMPARE(calismaSatirlari().size(), size_t(bulunur ? 1 : 0));
    }

    // With the device setting the search goes to the server.
    void onlineArama()
    {
        Static::ayarlarJson()["ONLINE_STOK_ISLEM"] = true;
        Json kart{{"LOGICALREF", 10}, {"UNITLINEREF", 5}, {"UNITSETREF", 3}, {"CODE", "ABC"}, {"NAME", "Ürün ABC"},
                  {"VAT", 18.0}, {"CANCONFIGURE", 0}, {"TRACKTYPE", 0}, {"CARDTYPE", 1}, {"VARIANTREF", 0}};
        // The answer pairs the item card with an empty price object; a line is added all the same.
        m.sunucu->setDefault(QStringLiteral("/api/Malzeme/OnlineStokAra"),
                             zarf(1, Json::array({Json{{"STOK_KARTI", kart}, {"FIYAT_OBJ", Json::object()}}})));
        FaturaFisIslemleriPage *p = ac();
        calistir(p->stokAra(QStringLiteral("ABC")));
        QCOMPARE(m.sunucu->requestsTo(QStringLiteral("/api/Malzeme/OnlineStokAra")).size(), 1);
        QCOMPARE(calismaSatirlari().size(), size_t(1));
    }

    // ---- Serial/lot and variant codes ----------------------------------------------------

    // One serial/lot hit is taken at quantity 1 whatever the prefix; its variant comes by id.
    void tekSeriLot()
    {
        secenek("SERI_VARYANT_ARAMA", true);
        secenek("MIKTAR_KATSAYI", true);
        // The hit has 10 in stock and the text asks for 5, so the stored quantity of 1 can come
        // from neither.
        m.sunucu->setDefault(QStringLiteral("/api/malzeme/SeriLotAra"), zarf(1, Json::array({seriHit(10, "SN1", 4)})));
        m.sunucu->setDefault(QStringLiteral("/api/malzeme/VaryantAra"),
                             zarf(1, Json::array({Json{{"LOGICALREF", 4}, {"CODE", "V4"}, {"NAME", "Kırmızı"}}})));
        FaturaFisIslemleriPage *p = ac(1);
        p->durum()->aramaMesgul = true;
        p->durum()->aramaMetni = QStringLiteral("5*SN1");
        calistir(p->stokAra(QStringLiteral("5*SN1")));
        const auto seri = m.sunucu->requestsTo(QStringLiteral("/api/malzeme/SeriLotAra"));
        QCOMPARE(seri.size(), 1);
        QCOMPARE(seri[0].fieldNames(), (QStringList{"aranan", "depoNr"}));
        // The prefix is removed before the text goes to the server.
        QCOMPARE(seri[0].field("aranan"), QStringLiteral("SN1"));
        QCOMPARE(seri[0].field("depoNr"), QStringLiteral("2"));
        const auto varyant = m.sunucu->requestsTo(QStringLiteral("/api/malzeme/VaryantAra"));
        QCOMPARE(varyant.size(), 1);
        // The search text stays empty because the variant is already known: the hit names variant
        // 4, and that id is sent instead.
        QCOMPARE(varyant[0].field("aranan"), QString());
        QCOMPARE(varyant[0].field("varyantID"), QStringLiteral("4"));
        const Rows s = calismaSatirlari();
        QCOMPARE(s.size(), size_t(1));
        QCOMPARE(girisSayisi(s[0], "AMOUNT"), 1.0);
        QCOMPARE(tam(s[0], "VARIANTREF"), qint64(4));
        QCOMPARE(QevAlan::duzMetin(s[0], "SERI_LOT_NO"), QStringLiteral("SN1"));
        QVERIFY(!p->durum()->aramaMesgul);
        QCOMPARE(p->aramaMetni()->text(), QString());
    }

    // Several hits go through the picker (mode 3); every taken hit is added, one whose
    // item is not local shows its alert.
    void birdenFazlaSeriLot()
    {
        secenek("SERI_VARYANT_ARAMA", true);
        DocBackMachine::sayfalariKur();
        // The unknown item 999 stands between two good ones, which shows that its alert does not
        // stop the hits after it.
        const Json hitler = Json::array({seriHit(10, "SN1"), seriHit(999, "SN2"), seriHit(11, "SN3")});
        m.sunucu->setDefault(QStringLiteral("/api/malzeme/SeriLotAra"), zarf(1, hitler));
        Json secilen = hitler;
        for (Json &h : secilen)
            h["KULLANILACAK_MIKTAR"] = 2.0;
        m.dialogs->cevapla(secilen);
        FaturaFisIslemleriPage *p = ac(1);
        calistir(p->stokAra(QStringLiteral("SN")));
        QCOMPARE(sayfaIstekleri().size(), size_t(1));
        QCOMPARE(sayfaIstekleri()[0].mod, 3);
        const auto uyarilar = m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyarilar.size(), size_t(1));
        QCOMPARE(uyarilar[0].metin, Static::getLangData("seri_lot_bilgisine_ulasildi_urun_bilgisine_ulasilmadi"));
        const Rows s = calismaSatirlari();
        QCOMPARE(s.size(), size_t(2));
        QCOMPARE(tam(s[0], "STOCKREF"), qint64(10));
        QCOMPARE(tam(s[1], "STOCKREF"), qint64(11));
        QCOMPARE(girisSayisi(s[1], "AMOUNT"), 2.0);
        // The hits name variant 0, which means none, so the server is not asked for one.
        QVERIFY(m.sunucu->requestsTo(QStringLiteral("/api/malzeme/VaryantAra")).isEmpty());
    }

    // No serial/lot hit: the code is looked up as a variant.
    void varyantKodu()
    {
        secenek("SERI_VARYANT_ARAMA", true);
        m.sunucu->setDefault(QStringLiteral("/api/malzeme/SeriLotAra"), zarf(1, Json::array()));
        m.sunucu->setDefault(QStringLiteral("/api/malzeme/VaryantAra"),
                             zarf(1, Json::array({Json{{"LOGICALREF", 6}, {"CODE", "V6"}, {"NAME", "Mavi"}, {"ITEMREF", 10}}})));
        FaturaFisIslemleriPage *p = ac(1);
        calistir(p->stokAra(QStringLiteral("V6")));
        const auto varyant = m.sunucu->requestsTo(QStringLiteral("/api/malzeme/VaryantAra"));
        QCOMPARE(varyant.size(), 1);
        // Looking up by code sends the warehouse and no varyantID, unlike the lookup by id after a
        // serial/lot hit.
        QCOMPARE(varyant[0].fieldNames(), (QStringList{"aranan", "depoNr"}));
        QCOMPARE(varyant[0].field("aranan"), QStringLiteral("V6"));
        const Rows s = calismaSatirlari();
        QCOMPARE(s.size(), size_t(1));
        // The variant's ITEMREF leads to item 10, and its own id 6 goes onto the line.
        QCOMPARE(tam(s[0], "VARIANTREF"), qint64(6));
        QCOMPARE(girisSayisi(s[0], "AMOUNT"), 1.0);
    }

    // A failed lookup shows the generic failure alert and frees the add button.
    void seriLotHatasi()
    {
        secenek("SERI_VARYANT_ARAMA", true);
        // Status 500 makes the lookup fail, which is different from an empty result: there is no
        // second try as a variant code and no line.
        m.sunucu->setDefault(QStringLiteral("/api/malzeme/SeriLotAra"), RestReply::text(QStringLiteral("hata"), 500));
        FaturaFisIslemleriPage *p = ac(1);
        p->durum()->aramaMesgul = true;
        calistir(p->stokAra(QStringLiteral("SN1")));
        const auto uyarilar = m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyarilar.size(), size_t(1));
        QCOMPARE(uyarilar[0].metin, kHata);
        QVERIFY(!p->durum()->aramaMesgul);
        QVERIFY(calismaSatirlari().empty());
    }

    // ---- Line changes -----------------------------------------------------------------------

    // A line marked as promotion adds one free unit (merged into the free line) and is
    // itself an ordinary line again, unless its own discount 1 is 100.
    void promosyon()
    {
        FaturaFisIslemleriPage *p = ac();
        calistir(p->siparisDetayEkle(Json{{"LOGICALREF", 10}, {"UNITLINEREF", 5}, {"UNITSETREF", 3}, {"VAT", 18.0}},
                                     SiparisDetayEkleSecenekleri{.miktar = 4.0}));
        QCOMPARE(calismaSatirlari().size(), size_t(1));
        // The first round creates the free line with 1 unit, the second adds to it and makes 2,
        // while the ordinary line keeps its 4. The line is read anew each round because the update
        // reloads the list.
        for (int tur = 0; tur < 2; ++tur) {
            Json satir;
            for (const M_ORDER_LINE &l : p->durum()->toplamlar.DETAYLAR)
                if (l.getReal("DISCOUNT1").value_or(0) != 100.0)
                    satir = l.toJson();
            // In the second round this proves that the mark set in the first was taken off the
            // ordinary line again.
            QCOMPARE(tam(satir, "SITEID"), qint64(0));
            satir["SITEID"] = 1;
            calistir(p->siparisDetayGuncelle(satir));
        }
        Rows s = calismaSatirlari();
        QCOMPARE(s.size(), size_t(2));
        QCOMPARE(tam(s[0], "SITEID"), qint64(0));
        QCOMPARE(girisSayisi(s[0], "AMOUNT"), 4.0);
        QCOMPARE(tam(s[1], "SITEID"), qint64(1));
        QCOMPARE(girisSayisi(s[1], "DISCOUNT1"), 100.0);
        QCOMPARE(girisSayisi(s[1], "AMOUNT"), 2.0);
        QCOMPARE(tam(s[1], "UOMREF"), qint64(5));
        // The free line itself, sent back marked, stays marked.
        Json bedava = s[1];
        // Its discount 1 is 100, so it is taken as the free line itself: it keeps its mark and
        // does not add another free unit.
        calistir(p->siparisDetayGuncelle(bedava));
        s = calismaSatirlari();
        QCOMPARE(tam(s[1], "SITEID"), qint64(1));
    }

    void artiEksi_data()
    {
        QTest::addColumn<double>("miktar");
        QTest::addColumn<bool>("arttir");
        QTest::addColumn<Json>("cevap"); // the removal question's answer; null: none asked
        QTest::addColumn<double>("sonra"); // -1: the line is gone
        QTest::newRow("plus") << 1.0 << true << Json() << 2.0;
        QTest::newRow("minus") << 3.0 << false << Json() << 2.0;
        QTest::newRow("minus at 1, yes") << 1.0 << false << Json(true) << -1.0;
        QTest::newRow("minus at 1, no") << 1.0 << false << Json(false) << 1.0;
    }
    void artiEksi()
    {
        QFETCH(double, miktar);
        QFETCH(bool, arttir);
        QFETCH(Json, cevap);
        QFETCH(double, sonra);
        FaturaFisIslemleriPage *p = ac();
        calistir(p->siparisDetayEkle(Json{{"LOGICALREF", 10}, {"UNITLINEREF", 5}, {"UNITSETREF", 3}, {"VAT", 18.0}},
                                     SiparisDetayEkleSecenekleri{.miktar = miktar}));
        // An answer is queued only where a question is expected; the number of alerts below then
        // shows that plus, and minus from 3, ask nothing.
        if (!cevap.is_null())
            m.dialogs->cevapla(cevap);
        calistir(p->miktarArttirAzalt(arttir, p->durum()->toplamlar.DETAYLAR.front().toJson()));
        const auto sorular = m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(sorular.size(), size_t(cevap.is_null() ? 0 : 1));
        if (!cevap.is_null()) {
            QCOMPARE(sorular[0].baslik, QStringLiteral("Uyarı"));
            QCOMPARE(sorular[0].metin, QStringLiteral("Ürün listeden kaldırılacaktır. Devam etmek istiyor musunuz?"));
        }
        const Rows s = calismaSatirlari();
        QCOMPARE(s.size(), size_t(sonra < 0 ? 0 : 1));
        // A result of -1 means that no row is left, so there is no amount to compare.
        if (sonra > 0)
            QCOMPARE(girisSayisi(s[0], "AMOUNT"), sonra);
        QCOMPARE(p->durum()->satirSayisi, int(s.size()));
    }

    // Deleting all lines asks first; "no" keeps them. Lines of other customers stay.
    void tumunuSil()
    {
        // The lines are stored before the editor opens because it loads the working list while
        // opening; the one of customer 8 is not counted.
        QVERIFY(EditorMachine::satirKoy(Json::object()) > 0);
        QVERIFY(EditorMachine::satirKoy(Json::object()) > 0);
        QVERIFY(EditorMachine::satirKoy(Json{{"CLIENTREF", 8}}) > 0);
        FaturaFisIslemleriPage *p = ac();
        QCOMPARE(p->durum()->satirSayisi, 2);
        m.dialogs->cevapla(false);
        calistir(p->detaySil(0, true, true));
        QCOMPARE(calismaSatirlari().size(), size_t(2));
        m.dialogs->cevapla(true);
        calistir(p->detaySil(0, true, true));
        const auto sorular = m.dialogs->cagrilar(QStringLiteral("alert"));
        // Both calls asked, the refused one too, so the second entry is the question that was
        // answered with yes.
        QCOMPARE(sorular.size(), size_t(2));
        QCOMPARE(sorular[1].baslik, Static::getLangData("uyari"));
        QCOMPARE(sorular[1].metin, Static::getLangData("detaylar_silinecektir"));
        QVERIFY(calismaSatirlari().empty());
        QCOMPARE(p->durum()->satirSayisi, 0);
        QCOMPARE(EditorMachine::satirlarNerede("CLIENTREF = 8").size(), size_t(1));
        QVERIFY(p->satirListesi()->bosEkleButonu()->isVisible());
    }

    // The reload puts the newest DATE_ first; a line without one counts as now.
    void yenidenYuklemeSirasi()
    {
        // The lines are stored in the order Orta, Tarihsiz, Yeni, Eski, which is neither the
        // expected order nor its reverse, so sorting by PK_ID alone cannot pass.
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCK_NAME", "Orta"}, {"DATE_", "2024-02-01T10:00:00.000"}}) > 0);
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCK_NAME", "Tarihsiz"}}) > 0);
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCK_NAME", "Yeni"}, {"DATE_", "2024-03-01T10:00:00.000"}}) > 0);
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCK_NAME", "Eski"}, {"DATE_", "2024-01-01T10:00:00.000"}}) > 0);
        FaturaFisIslemleriPage *p = ac();
        QStringList adlar;
        for (const M_ORDER_LINE &l : p->durum()->toplamlar.DETAYLAR)
            adlar << toQString(l.getText("STOCK_NAME").value_or(""));
        QCOMPARE(adlar, (QStringList{"Tarihsiz", "Yeni", "Orta", "Eski"}));
    }

    // A stored document edits its own lines; saving writes its totals and closes the page.
    void kayitliBelge()
    {
        M_ORDER_FICHE f;
        // The same number is given to the editor as its localId and to the line as ORDFICHEREF;
        // this ties the three together.
        f.set("PK_ID", 41);
        f.set("CLIENTREF", 7);
        f.set("NETTOTAL", 0.0);
        f.set("IS_SYNC", 0);
        QVERIFY(EditorMachine::koy("M_ORDER_FICHE", f.toJson()));
        QVERIFY(EditorMachine::satirKoy(Json{{"ORDFICHEREF", 41}, {"AMOUNT", 2.0}, {"PRICE", 50.0}}) > 0);
        QVERIFY(EditorMachine::satirKoy(Json::object()) > 0); // the working list is not the document
        auto sonuc = std::make_shared<std::optional<Json>>();
        QPointer<FaturaFisIslemleriPage> p = m.editor(2, 1, 41, sonuc);
        QCOMPARE(p->durum()->satirSayisi, 1);
        calistir(p->miktarArttirAzalt(true, p->durum()->toplamlar.DETAYLAR.front().toJson()));
        QCOMPARE(girisSayisi(EditorMachine::satirlarNerede("ORDFICHEREF = 41").front(), "AMOUNT"), 3.0);
        QCOMPARE(Basma::bas(p->findChild<QwButton *>(QStringLiteral("kaydetButonu"))), QString());
        QVERIFY(m.bekle([&] { return sonuc->has_value(); }));
        // The page closes with null after saving, which differs from not having closed at all:
        // then the outer optional would still be empty.
        QVERIFY(sonuc->value().is_null());
        const Rows baslik = BaseRepository("M_ORDER_FICHE").execRawQuerySelect("select * from M_ORDER_FICHE").value();
        // After the plus the line has 3 units at 50, which makes 150; with 18 percent VAT, 27, the
        // total is 177. The header started at 0, so saving wrote it, and the line of the working
        // list is not in it.
        QCOMPARE(girisSayisi(baslik.front(), "NETTOTAL"), 177.0);
        QCOMPARE(tam(baslik.front(), "IS_SYNC"), qint64(0));
    }
};

QEV_TEST_CLASS(EditorGirisTest)
#include "editorgiristest.moc"
