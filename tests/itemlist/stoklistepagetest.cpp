// The item list as a clerk works it, on a real database with the item view, the REST
// double over loopback and the widgets under the offscreen platform: opening it from the
// menu and as a picker, the local and online searches with the serial/lot and variant
// look-up, the sort, the views, the filter panel, picking one row or many, the back
// guard and the row actions.
#include "itemlistfixture.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwkategori.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsearchbar.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwtextcontroller.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace stokliste;
using namespace std::chrono_literals;


namespace {

// The same constants register the replies and count the requests, so a path can't differ between
// the two.
const QString onlineYol = QStringLiteral("/api/Malzeme/OnlineStokAra");
const QString seriYol = QStringLiteral("/api/malzeme/SeriLotAra");
const QString varyantYol = QStringLiteral("/api/malzeme/VaryantAra");

// Items: 1 "Çay" one unit with VAT 8; 2 "Ayran" two units (ADET, KOLI); 3 "Bidon" a
// deposit card; 4 "Lotlu" lot-tracked; 5 "Zeytin" with stock 12.
bool urunler()
{
    // The chain stops at the first insert that fails, with the units before the items that refer
    // to them. Item 1's stock is exactly 2, the bound that the filter test types, and items 3 and
    // 4 are given no stock; a change to these figures shifts the expected lists below.
    return StokOrtami::birim(1, "AD", 1) && StokOrtami::birim(2, "KL", 0) &&
           StokOrtami::urun(1, Json{{"NAME", "Çay"}, {"VAT", 8}, {"KALAN", 2.0}, {"CIKIS", 1.5}, {"CARDTYPE", 1}},
                            {{1, "8690001"}}) &&
           StokOrtami::urun(2, Json{{"NAME", "Ayran"}, {"KALAN", 3.0}, {"CARDTYPE", 1}}, {{1, "8690002"}, {2, "8690020"}}) &&
           StokOrtami::urun(3, Json{{"NAME", "Bidon"}, {"CARDTYPE", 3}}, {{1, "8690003"}}) &&
           StokOrtami::urun(4, Json{{"NAME", "Lotlu"}, {"TRACKTYPE", 1}, {"CARDTYPE", 1}}, {{1, "8690004"}}) &&
           StokOrtami::urun(5, Json{{"NAME", "Zeytin"}, {"KALAN", 12.0}, {"CARDTYPE", 1}}, {{1, "8690005"}});
}

// Arguments for opening the page as a picker. The document type matters for tracked items: the
// data rows below use 1 for an order and 2 for an invoice.
StokListeArgumanlari secici(bool coklu, int belgeTuru = 1)
{
    StokListeArgumanlari s;
    s.sayfaModu = 1;
    s.cokluSecimModu = coklu;
    s.belgeTuru = belgeTuru;
    return s;
}

// An online hit: the item-and-unit row with its variant, and its price.
Json onlineSatir(int ref, int birim, int varyant, double fiyat, int doviz)
{
    // The code is built from the reference, so 10 becomes "O10". Unit 1 is "AD" and any other
    // number is "KL". The price list is JSON held as text, not an array.
    return Json{{"STOK_KARTI", {{"LOGICALREF", ref}, {"CODE", "O" + std::to_string(ref)}, {"NAME", "Online " + std::to_string(ref)},
                                {"UNITLINEREF", birim}, {"UNITLINE_CODE", birim == 1 ? "AD" : "KL"}, {"VARIANTREF", varyant},
                                {"KALAN", 4.0}}},
                {"FIYAT_OBJ", {{"PRICE", fiyat}, {"CURRENCY", doviz}}},
                {"STOK_FIYAT_JSON", "[]"}};
}

// Flattens the form to "name=value" entries in the order they are held, so that one comparison
// covers the names, the values, the order and the absence of extra fields.
QStringList alanlar(const RestRequest &r)
{
    QStringList l;
    for (const auto &f : r.form)
        l << f.first + "=" + f.second;
    return l;
}

} // namespace

// Each slot gets a newly opened environment with the five items. A slot opens the page through ac,
// finds an entry by its code, clicks where the page says a part is painted, and then reads the
// page, the recorded dialogs or the requests. Results that arrive through the event loop are
// awaited with the QTRY macros; a plain compare is used where the state must already hold.
class StokListePageTest : public QObject
{
    Q_OBJECT
    StokOrtami a;

    StokListePage *ac(StokListeArgumanlari s = {})
    {
        StokListePage *p = a.listeAc(std::move(s));
        // The QtTest macros leave with a bare return, which doesn't compile in a function that
        // returns a pointer; the lambda takes that return. After a failure the test is marked
        // failed, yet the page is still handed back.
        [&] {
            QTRY_VERIFY(p->hazir());
            // The window must be active for its fields to get the focus, on which the quantity
            // tests depend.
            a.o.nav->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(a.o.nav.get()));
        }();
        return p;
    }
    // The visible child of the name (the panel's redraw leaves the old ones until they go).
    template <class T>
    static T *gorunen(QWidget *ust, const char *ad)
    {
        // A widget that was never explicitly shown or hidden is accepted as it is; one that was
        // must be visible up to the given ancestor. The first match wins, and null lets a QTRY
        // caller keep waiting for the redraw.
        for (T *w : ust->findChildren<T *>(QString::fromLatin1(ad)))
            if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide) || w->isVisibleTo(ust))
                return w;
        return nullptr;
    }
    static QLineEdit *aramaAlani(StokListePage *p) { return p->aramaCubugu()->field()->lineEdit(); }
    static void ara(StokListePage *p, const QString &metin)
    {
        QLineEdit *le = aramaAlani(p);
        le->setFocus();
        // The typed text has to replace the old one: without this, "yeni" after "eski" would
        // search for "eskiyeni".
        le->selectAll();
        QTest::keyClicks(le, metin);
        QTest::keyClick(le, Qt::Key_Return);
    }
    // A row of the list: the page and the entry's place.
    struct Satir
    {
        // Holds a place in the results, not a widget, so it is good only until the next search or
        // sort changes the list.
        StokListePage *p = nullptr;
        int i = -1;
    };
    // The row of the entry with the code.
    static Satir satirKod(StokListePage *p, const QString &kod)
    {
        // Goes through the entries in their shown order, so the index also serves for the list's
        // rows. When no entry has the code the index stays -1.
        for (int i = 0; i < int(p->sonuclar().size()); ++i)
            if (QevAlan::duzMetin(p->sonuclar()[size_t(i)], "CODE") == kod)
                return {p, i};
        return {p, -1};
    }
    // A click where a part of the row is painted.
    static void tikla(const Satir &s, const QRect &alan)
    {
        // A part that isn't painted has an empty area; failing here is clearer than a click at a
        // meaningless point.
        QVERIFY(!alan.isEmpty());
        // The event goes to the viewport because the rows are painted on it and have no widget of
        // their own to click.
        QTest::mouseClick(s.p->liste()->viewport(), Qt::LeftButton, {}, alan.center());
    }
    static void dokun(const Satir &s) { tikla(s, s.p->parcaAlani(s.i, StokListePage::Parca::Ad)); }
    // The unit chip's place (the row's units opened); empty when there is none.
    static QRect cip(const Satir &s, int k)
    {
        // Opens the units first and leaves them open, so the returned place can be clicked
        // afterwards.
        s.p->birimleriAc(s.i, true);
        return s.p->parcaAlani(s.i, StokListePage::Parca::Birim, k);
    }
    static QLineEdit *miktarAc(const Satir &s)
    {
        // The quantity is only painted until it is clicked; the click makes the page put a real
        // input field there. Null means that the row has no quantity area or that no field
        // appeared.
        const QRect alan = s.p->parcaAlani(s.i, StokListePage::Parca::Miktar);
        if (alan.isEmpty())
            return nullptr;
        QTest::mouseClick(s.p->liste()->viewport(), Qt::LeftButton, {}, alan.center());
        QwInputField *f = s.p->miktarAlani();
        return f ? f->lineEdit() : nullptr;
    }
    static void miktarYaz(const Satir &s, const QString &metin)
    {
        QLineEdit *le = miktarAc(s);
        QVERIFY(le);
        QVERIFY(le->hasFocus());
        // The field may already hold a quantity, so it is selected and overwritten; Return then
        // commits the new one.
        le->selectAll();
        QTest::keyClicks(le, metin);
        QTest::keyClick(le, Qt::Key_Return);
    }

private Q_SLOTS:
    // Runs before every slot and also before each data row, so picks and stored items don't carry
    // over from one row to the next through the page.
    void init()
    {
        QVERIFY(a.ac());
        QVERIFY(urunler());
    }
    void cleanup() { a.kapat(); }

    // ---- Opening ---------------------------------------------------------------------

    void menudenAcilis()
    {
        a.sahteSayfalar();
        // Built straight from the route table and not pushed on the navigator, so the slot owns
        // the page and frees it.
        std::unique_ptr<QWidget> w(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/StokListePage")));
        auto *p = qobject_cast<StokListePage *>(w.get());
        QVERIFY(p);
        QCOMPARE(p->argumanlar().sayfaModu, 0);
        QVERIFY(p->argumanlar().cokluSecimModu);
        QCOMPARE(p->argumanlar().belgeTuru, -1);
        // Checked without waiting: the first local search is complete by the time the route's
        // builder returns.
        QVERIFY(p->hazir());
        // A first search with an empty text: every item, by code, units under their item.
        QCOMPARE(StokOrtami::kodlar(p->sonuclar()), (QStringList{"K1", "K2", "K3", "K4", "K5"}));
        QCOMPARE(p->sonuclar()[1]["DETAYLAR"].size(), size_t(2));
        QCOMPARE(p->gorunum(), 1);
        QVERIFY(p->yuzenButon());
        QCOMPARE(p->yuzenButon()->objectName(), QStringLiteral("ekleButonu"));

        // With this authority at 2 a newly built page has no floating button at all, not merely
        // another one.
        Yetki::ekleGuncelleYetkiAyarlari()["MalzemeEkle"] = 2;
        std::unique_ptr<QWidget> w2(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/StokListePage")));
        QVERIFY(!qobject_cast<StokListePage *>(w2.get())->yuzenButon());
    }

    void hazirSonuclarAramasizVeSirasiz()
    {
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("stok", QStringLiteral("4"))));
        // The look-up gives one row per unit, so item 2 comes back as two rows and item 1 as one.
        const Rows rows = *BllViewStokKarti().stokGetirIDBazli(2);
        StokListeArgumanlari s = secici(true);
        // Three flat rows must become two entries, the first with two units. Item 2 is put first
        // on purpose: a sort by code would turn the order round, so K2 before K1 shows that the
        // given order was kept even though a sort code is stored.
        s.hazirSonuclar = Json::array({rows[0], rows[1], *BllViewStokKarti().stokGetirIDBazli(1)->begin()});
        StokListePage *p = ac(s);
        QCOMPARE(StokOrtami::kodlar(p->sonuclar()), (QStringList{"K2", "K1"}));
        QCOMPARE(p->sonuclar()[0]["DETAYLAR"].size(), size_t(2));
        QCOMPARE(p->siralama(), 4);
        QVERIFY(!cip({p, 0}, 1).isEmpty());
        // Chips count from 0, so places 0 and 1 exist for two units and place 2 must be empty.
        QVERIFY(cip({p, 0}, 2).isEmpty());
        QCOMPARE(p->yuzenButon()->objectName(), QStringLiteral("onayButonu"));
    }

    void gorunumler_data()
    {
        // The columns are the stored view, the window width, the expected view, the expected
        // number of columns (0 for no body) and the view stored after one click on the button.
        QTest::addColumn<QString>("kayitli");
        QTest::addColumn<double>("genislik");
        QTest::addColumn<int>("gorunum");
        QTest::addColumn<int>("sutun");
        QTest::addColumn<QString>("sonraKayitli");
        QTest::newRow("list by default") << "" << 480.0 << 1 << 1 << "2";
        QTest::newRow("grid, narrow: two columns") << "2" << 480.0 << 2 << 2 << "1";
        QTest::newRow("grid, wide: four columns") << "2" << 1000.0 << 2 << 4 << "1";
        // A number is taken as it stands, even one without a view, while text that is no number
        // falls back to the list. The button goes from 1 to 2 and from 2 or 3 to 1, so it also
        // leads out of the empty view.
        QTest::newRow("no such view: no body") << "3" << 480.0 << 3 << 0 << "1";
        QTest::newRow("not a number: list") << "x" << 480.0 << 1 << 1 << "2";
    }
    void gorunumler()
    {
        QFETCH(QString, kayitli);
        QFETCH(double, genislik);
        QFETCH(int, gorunum);
        QFETCH(int, sutun);
        QFETCH(QString, sonraKayitli);
        // The width is captured by value, because the source is kept in a static place and called
        // later. It has to be set before the page opens, and is taken back at the end of the slot.
        Static::setPencereGenisligiKaynagi([genislik]() -> std::optional<double> { return genislik; });
        // An empty value leaves the key unwritten, which tests the default and not a stored empty
        // text.
        if (!kayitli.isEmpty())
            QVERIFY(calistir(QevLocalStorage().setLocalStorageString("stok_liste_gorunum", kayitli)));
        StokListePage *p = ac();
        QCOMPARE(p->gorunum(), gorunum);
        if (sutun == 0) {
            QVERIFY(p->liste()->isHidden());
            QCOMPARE(p->liste()->satirSayisi(), 0);
        } else {
            // The plain list reports 0 columns, so the table's 1 is turned into 0 for this
            // comparison.
            QCOMPARE(p->liste()->sutunSayisi(), sutun == 1 ? 0 : sutun);
            const QRect ilk = p->liste()->satirAlani(0);
            QVERIFY(!ilk.isEmpty());
            // The first cell of the second line stands under the first.
            QTRY_COMPARE(p->liste()->satirAlani(sutun).x(), p->liste()->satirAlani(0).x());
            // Entry number sutun is the first of the second line: with four columns that is index
            // 4, the fifth item, so the five items are just enough for the wide grid.
            QVERIFY(p->liste()->satirAlani(sutun).y() > ilk.y());
            if (sutun > 1) {
                // The last cell of the first line, for example index 3 of four columns, shares the
                // first cell's top edge and lies to its right.
                QCOMPARE(p->liste()->satirAlani(sutun - 1).y(), ilk.y());
                QVERIFY(p->liste()->satirAlani(sutun - 1).x() > ilk.x());
            }
        }
        QTest::mouseClick(p->gorunumButonu(), Qt::LeftButton);
        QCOMPARE(p->gorunum(), sonraKayitli.toInt());
        QCOMPARE(QevLocalStorage().getLocalStorage("stok_liste_gorunum"), sonraKayitli);
        Static::setPencereGenisligiKaynagi({});
    }

    void kalanYetkiyeGore()
    {
        StokListePage *p = ac();
        const StokListePage::SatirGorunumu s = p->satirGorunumu(0);
        // Quantities are shown with a decimal comma and two places: 1.5 becomes "1,50" and 2.0
        // becomes "2,00".
        QCOMPARE(s.cikis, QStringLiteral("1,50"));
        QCOMPARE(s.kalan, std::optional<QString>(QStringLiteral("2,00")));
        const Json agac{{"YETKI_ROOT", {{"AMBAR_YETKI", {{"YETKILI_DEPO_STOKLARINI_GOREBILSIN", 1}}}}}};
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump()))));
        // The stored authority is tested on a second page, opened after it was written. There the
        // stock left is absent altogether, not shown as zero, while the outgoing quantity stays.
        StokListePage *q = ac();
        QCOMPARE(q->satirGorunumu(0).cikis, QStringLiteral("1,50"));
        QVERIFY(!q->satirGorunumu(0).kalan);
    }

    // ---- Search and sort -------------------------------------------------------------

    void yerelAramaVeSiralama()
    {
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("stok", QStringLiteral("3"))));
        // From here dialogs are recorded and answered by the test, so an answer has to be set
        // before the click that opens the dialog.
        a.kayitliDialog();
        StokListePage *p = ac();
        // Stored code 3: names ascending, by character code ("Ç" after the Latin letters).
        QCOMPARE(StokOrtami::kodlar(p->sonuclar()), (QStringList{"K2", "K3", "K4", "K5", "K1"}));
        // The match ignores case and may stand anywhere in the name: "ay" finds both "Ayran" and
        // "Çay".
        ara(p, QStringLiteral("ay"));
        QCOMPARE(StokOrtami::kodlar(p->sonuclar()), (QStringList{"K2", "K1"}));
        QCOMPARE(p->aramaMetni()->text(), QStringLiteral("ay"));

        // The sort dialog: code 6 sorts and is stored; "varsayilan_siralama" (-1) changes nothing.
        a.dialog->cevapla(6);
        QTest::mouseClick(p->siralamaButonu(), Qt::LeftButton);
        QTRY_COMPARE(p->siralama(), 6);
        // The new sort keeps the search in force: still two entries, not five.
        QCOMPARE(StokOrtami::kodlar(p->sonuclar()), (QStringList{"K2", "K1"}));
        QCOMPARE(QevLocalStorage().getSiralama("stok"), std::optional<int>(6));
        const auto radyo = a.cagrilar("radio");
        QCOMPARE(radyo.size(), size_t(1));
        QCOMPARE(radyo[0].baslik, Static::getLangData("siralama"));
        QCOMPARE(radyo[0].alan, QStringLiteral("ADI"));
        // The dialog opens with nothing preselected, although a sort was already active.
        QVERIFY(!radyo[0].secili.has_value());
        a.dialog->cevapla(-1);
        QTest::mouseClick(p->siralamaButonu(), Qt::LeftButton);
        // Waits for the second dialog first; without that, the check of the unchanged sort would
        // pass before the dialog had opened.
        QTRY_COMPARE(a.cagrilar("radio").size(), size_t(2));
        QCOMPARE(p->siralama(), 6);
    }

    void kategoriSecimi()
    {
        StokListePage *p = ac();
        // The category's items come as JSON text. An empty list means no items, not an absent
        // filter, so every entry goes; only the "all" category brings the five back.
        p->kategoriCubugu()->kategoriSec(Json{{"ID", 9}, {"ADI", "Boş"}, {"URUNLER", "[]"}});
        QTRY_VERIFY(p->sonuclar().empty());
        p->kategoriCubugu()->kategoriSec(Json{{"ID", 8}, {"ADI", "İçecek"}, {"URUNLER", "[2, 5]"}});
        QTRY_COMPARE(StokOrtami::kodlar(p->sonuclar()), (QStringList{"K2", "K5"}));
        p->kategoriCubugu()->kategoriSec(QwKategori::tumu());
        QTRY_COMPARE(p->sonuclar().size(), size_t(5));
    }

    void onlineArama()
    {
        // Two units of item 10, a variant of item 10, and a variant of item 11. Only rows with
        // variant 0 count as units, so one entry with two units is left out of four rows.
        a.o.sv->setDefault(onlineYol, zarf(1, Json::array({onlineSatir(10, 1, 0, 12.5, 1), onlineSatir(10, 2, 0, 140.0, 1),
                                                          onlineSatir(10, 1, 77, 13.0, 1), onlineSatir(11, 1, 5, 9.0, 1)})));
        // The symbol in the unit's label comes from this table: the rows' currency 1 gives "$",
        // hence "$ / KL" further down.
        Static::dovizListesi() = Json::array({Json{{"DovizTipi", 0}, {"DovizSimge", "₺"}}, Json{{"DovizTipi", 1}, {"DovizSimge", "$"}}});
        StokListeArgumanlari s;
        s.onlineArama = true;
        StokListePage *p = ac(s);
        QVERIFY(p->online());
        QCOMPARE(a.o.sv->requestsTo(onlineYol).size(), 1);
        // Opening the page searches at once with an empty text, sent without the leading space
        // that a typed text gets in the request below.
        QCOMPARE(a.o.sv->requestsTo(onlineYol)[0].field("aranan"), QString());

        // The "all" category is sent as an empty field, not by its name.
        p->filtre()["KATEGORI"] = "Tümü";
        p->filtre()["OZEL_KOD"] = "A";
        ara(p, QStringLiteral("abc"));
        QTRY_COMPARE(a.o.sv->requestsTo(onlineYol).size(), 2);
        const RestRequest r = a.o.sv->requestsTo(onlineYol)[1];
        // Pins the whole form. The special code set above has no field in it, and the typed text
        // goes out with a space before it.
        QCOMPARE(alanlar(r), (QStringList{"p_type=2", "aranan= abc", "skip=0", "take=100", "cari_kod=", "cari_grup_kod=",
                                          "yetki_kodu=Y1", "depoNr=3", "kategori=", "tur=", "stok_id=-1", "kategoriID=-1",
                                          "anaBirim=0"}));
        // Item 11 has only a variant row: it is not listed; item 10 has its two units.
        QTRY_COMPARE(StokOrtami::kodlar(p->sonuclar()), QStringList{"O10"});
        QCOMPARE(p->sonuclar()[0]["DETAYLAR"].size(), size_t(2));
        QVERIFY(!cip({p, 0}, 1).isEmpty());
        const auto birimler = p->satirGorunumu(0).birimler;
        QCOMPARE(birimler.size(), size_t(2));
        QCOMPARE(birimler[1].deger, QStringLiteral("140,00"));
        QCOMPARE(birimler[1].etiket, QStringLiteral("$ / KL"));
    }

    void onlineArayaGirenVeBasarisizAramalar()
    {
        // " eski" answers late, " yeni" at once: the list is the newer text's.
        a.o.sv->setHandler(onlineYol, [](const RestRequest &r) {
            // The texts are compared with the leading space that the page puts before a typed
            // search.
            if (r.field("aranan") == QLatin1String(" eski"))
                return zarf(1, Json::array({onlineSatir(20, 1, 0, 1.0, 0)})).after(400ms);
            if (r.field("aranan") == QLatin1String(" hata"))
                return RestReply(500);
            return zarf(1, Json::array({onlineSatir(21, 1, 0, 1.0, 0)}));
        });
        StokListeArgumanlari s;
        s.onlineArama = true;
        StokListePage *p = ac(s);
        ara(p, QStringLiteral("eski"));
        ara(p, QStringLiteral("yeni"));
        // The three requests are the one at opening, "eski" and "yeni"; the second search doesn't
        // wait for the first one's reply.
        QTRY_COMPARE(a.o.sv->requestsTo(onlineYol).size(), 3);
        QTRY_COMPARE(StokOrtami::kodlar(p->sonuclar()), QStringList{"O21"});
        // Longer than the 400 ms delay, so the late reply has arrived by the next check; without
        // the wait, that check would prove nothing about it.
        QTest::qWait(600);
        QCOMPARE(StokOrtami::kodlar(p->sonuclar()), QStringList{"O21"});
        // A failed search leaves the list as it was.
        ara(p, QStringLiteral("hata"));
        QTRY_COMPARE(a.o.sv->requestsTo(onlineYol).size(), 4);
        // Gives the failed reply time to be handled, since the expected list is already there
        // before it comes.
        QTest::qWait(100);
        QCOMPARE(StokOrtami::kodlar(p->sonuclar()), QStringList{"O21"});
    }

    void seriLotVeVaryantAramasi()
    {
        // The last switch turns on the serial/lot and variant look-up. It is stored before the
        // page opens.
        QVERIFY(calistir(QevLocalStorage().setAramaParametreleri(
            Json{{"ADI", true}, {"BARKOD", true}, {"KODU", true}, {"MIKTAR_KATSAYI", false}, {"SERI_VARYANT_ARAMA", true}})));
        a.kayitliDialog();
        // Three cases: "Ay" hits unit 2 of item 2, "99" hits an item that isn't in the database,
        // and any other text succeeds with no hits.
        a.o.sv->setHandler(seriYol, [](const RestRequest &r) {
            if (r.field("aranan") == QLatin1String("Ay"))
                return zarf(1, Json::array({Json{{"ITEMREF", 2}, {"UOMREF", 2}, {"SERILOTNO", "Ay"}}}));
            if (r.field("aranan") == QLatin1String("99"))
                return zarf(1, Json::array({Json{{"ITEMREF", 99}, {"UOMREF", 1}}}));
            return zarf(1, Json::array());
        });
        a.o.sv->setHandler(varyantYol, [](const RestRequest &r) {
            // This hit names an item without a unit, unlike the serial/lot hits.
            if (r.field("aranan") == QStringLiteral("Ç"))
                return zarf(1, Json::array({Json{{"ITEMREF", 5}}}));
            return zarf(1, Json::array());
        });
        StokListePage *p = ac();
        // The first search never looks up.
        QCOMPARE(a.o.sv->requestsTo(seriYol).size(), 0);

        // A serial/lot hit: the list is its item (with the hit's unit), the field cleared.
        ara(p, QStringLiteral("Ay"));
        QTRY_COMPARE(a.o.sv->requestsTo(seriYol).size(), 1);
        QCOMPARE(alanlar(a.o.sv->requestsTo(seriYol)[0]), (QStringList{"aranan=Ay", "depoNr=3"}));
        QTRY_COMPARE(StokOrtami::kodlar(p->sonuclar()), QStringList{"K2"});
        // Item 2 has two units, but the hit named unit 2, so only that one is listed. The text
        // search alone would have found K1 as well.
        QCOMPARE(p->sonuclar()[0]["DETAYLAR"].size(), size_t(1));
        QCOMPARE(p->sonuclar()[0]["DETAYLAR"][0]["UNITLINEREF"].get<int>(), 2);
        QCOMPARE(p->aramaMetni()->text(), QString());
        // A serial/lot hit ends the look-up: the variant service is asked only when the first one
        // finds nothing.
        QCOMPARE(a.o.sv->requestsTo(varyantYol).size(), 0);

        // No serial/lot hit, a variant hit: appended behind the text search's entries.
        ara(p, QStringLiteral("Ç"));
        QTRY_COMPARE(a.o.sv->requestsTo(varyantYol).size(), 1);
        // K1 comes from the text search on "Ç" and K5 from the variant hit, in that order.
        QTRY_COMPARE(StokOrtami::kodlar(p->sonuclar()), (QStringList{"K1", "K5"}));

        // A hit whose item is not here: the notice, and the text search's entries stay.
        ara(p, QStringLiteral("99"));
        QTRY_COMPARE(a.cagrilar("alert").size(), size_t(1));
        QCOMPARE(a.cagrilar("alert")[0].baslik, Static::getLangData("uyari"));
        QCOMPARE(a.cagrilar("alert")[0].metin, Static::getLangData("seri_lot_bilgisine_ulasildi_urun_bilgisine_ulasilmadi"));
        QTRY_COMPARE(p->aramaMetni()->text(), QString());
        QTRY_COMPARE(StokOrtami::kodlar(p->sonuclar()), QStringList{});

        // A failed look-up leaves the text search's list, and the field.
        a.o.sv->setHandler(seriYol, [](const RestRequest &) { return RestReply(500); });
        ara(p, QStringLiteral("Zey"));
        // The fourth look-up: "Ay", "Ç", "99" and now "Zey". The search at opening made none.
        QTRY_COMPARE(a.o.sv->requestsTo(seriYol).size(), 4);
        QTRY_COMPARE(StokOrtami::kodlar(p->sonuclar()), QStringList{"K5"});
        QCOMPARE(p->aramaMetni()->text(), QStringLiteral("Zey"));
    }

    void filtrePaneli()
    {
        StokListePage *p = ac();
        QTest::mouseClick(p->filtreButonu(), Qt::LeftButton);
        QVERIFY(p->filtrePaneli()->isVisible());
        auto *miktar = p->filtrePaneli()->findChild<QwInputField *>("filtreMiktar");
        QTest::keyClicks(miktar->lineEdit(), QStringLiteral("2"));
        QCOMPARE(p->filtre()["MIKTAR"].get<qint64>(), 2);
        QTest::keyClicks(miktar->lineEdit(), QStringLiteral(","));
        // A trailing comma adds nothing yet: "2," still reads as the whole number 2.
        QCOMPARE(p->filtre()["MIKTAR"].get<qint64>(), 2);
        // Operator 1 keeps stocks above the typed quantity. With 2, items 2 (3) and 5 (12) stay,
        // and item 1 with exactly 2 drops out.
        p->filtre()["OPERATOR"] = 1;
        // Nothing searches until the check icon.
        QCOMPARE(p->sonuclar().size(), size_t(5));
        QTest::mouseClick(p->filtrePaneli()->findChild<QToolButton *>("filtreUygula"), Qt::LeftButton);
        QVERIFY(!p->filtrePaneli()->isVisible());
        QCOMPARE(StokOrtami::kodlar(p->sonuclar()), (QStringList{"K2", "K5"}));

        // The authority code's picker lists authorisation codes of items; a special
        // code's lists its own field's codes; a chosen code fills the field.
        p->filtrePaneliAc();
        QTest::mouseClick(p->filtrePaneli()->findChild<QToolButton *>("yetkiKoduMenu"), Qt::LeftButton);
        BelgeKodTanimlariPage *k = nullptr;
        // The assignment sits inside the retried expression, so the search for the picker repeats
        // until its page is there and the pointer is then set.
        QTRY_VERIFY((k = a.o.nav->findChild<BelgeKodTanimlariPage *>()));
        QCOMPARE(k->filtre().modulNo, 5);
        QCOMPARE(k->filtre().yon, 2);
        QCOMPARE(k->filtre().kodTuru, 2);
        QCOMPARE(k->filtre().spetyp, (std::array<int, 5>{0, -1, -1, -1, -1}));
        // Closing the route with a value stands for choosing a code in the picker.
        QwModalRoute::of(k)->kapat(Json("Y9"));
        QTRY_COMPARE(p->filtre()["YETKI_KOD"].get<std::string>(), std::string("Y9"));
        // The panel is redrawn with the chosen code, so the visible field must be looked up anew;
        // an old one of the same name may still exist.
        QCOMPARE(gorunen<QwInputField>(p->filtrePaneli(), "yetkiKodu")->text(), QStringLiteral("Y9"));
        // A guarded pointer, because the first picker is destroyed at a moment the test doesn't
        // control; it turns null then and never dangles in the comparison below.
        const QPointer<BelgeKodTanimlariPage> ilkSecici = k;
        QTRY_VERIFY(gorunen<QToolButton>(p->filtrePaneli(), "ozelKod3Menu"));
        QTest::mouseClick(gorunen<QToolButton>(p->filtrePaneli(), "ozelKod3Menu"), Qt::LeftButton);
        // The closed picker may still be a child of the navigator when the second one opens, so it
        // is skipped along with any that isn't visible.
        auto yeni = [&]() -> BelgeKodTanimlariPage * {
            for (BelgeKodTanimlariPage *b : a.o.nav->findChildren<BelgeKodTanimlariPage *>())
                if (b != ilkSecici && b->isVisible())
                    return b;
            return nullptr;
        };
        QTRY_VERIFY((k = yeni()));
        // The field's place in the array tells which special code is meant: code 3 sets the third
        // entry to 1 and leaves the others at -1.
        QCOMPARE(k->filtre().spetyp, (std::array<int, 5>{-1, -1, 1, -1, -1}));
        QCOMPARE(k->filtre().kodTuru, -1);
        // Closing without a value must leave the field empty.
        QwModalRoute::of(k)->kapat(Json());
        QTest::qWait(50);
        QCOMPARE(p->filtre()["OZEL_KOD3"].get<std::string>(), std::string());
    }

    // ---- Picking ---------------------------------------------------------------------

    void tekSecim_data()
    {
        QTest::addColumn<QString>("yazilan"); // empty: a tap
        // Held as JSON so that the whole number 1 and the real 1.0 stay different types in the
        // table.
        QTest::addColumn<Json>("miktar");
        QTest::newRow("tap: the whole number 1") << "" << Json(1);
        QTest::newRow("typed with a comma") << "2,5" << Json(2.5);
        // A typed quantity is a real number even when it is whole, so "-3" gives -3.0, while a tap
        // gives the integer 1.
        QTest::newRow("negative, no check") << "-3" << Json(-3.0);
    }
    void tekSecim()
    {
        QFETCH(QString, yazilan);
        QFETCH(Json, miktar);
        StokListePage *p = ac(secici(false, 2));
        const Satir s = satirKod(p, QStringLiteral("K4")); // lot-tracked: no check in a single pick
        if (yazilan.isEmpty())
            dokun(s);
        else
            miktarYaz(s, yazilan);
        QTRY_VERIFY(a.kapandi());
        const Json r = *a.acilan->deger;
        QCOMPARE(QevAlan::duzMetin(r, "CODE"), QStringLiteral("K4"));
        QCOMPARE(r["AMOUNT"], miktar);
        // JSON numbers compare by value, so 1 equals 1.0 in the check before; the type needs its
        // own check.
        QCOMPARE(r["AMOUNT"].is_number_integer(), miktar.is_number_integer());
        // A single pick returns the plain row with its AMOUNT; the EKLENEN_ fields belong to the
        // list of picks and mustn't leak into the result.
        for (auto it = r.begin(); it != r.end(); ++it)
            QVERIFY(!QString::fromStdString(it.key()).startsWith("EKLENEN_"));
    }

    void tekSecimdeOnayBosListe()
    {
        StokListePage *p = ac(secici(false));
        QTest::mouseClick(p->yuzenButon(), Qt::LeftButton);
        QTRY_VERIFY(a.kapandi());
        // Confirming without a pick gives an empty array, which the caller can tell from the null
        // that going back gives.
        QCOMPARE(*a.acilan->deger, Json::array());
    }

    void cokluSecim()
    {
        StokListePage *p = ac(secici(true));
        const Satir ayran = satirKod(p, QStringLiteral("K2"));
        const QRect adet = cip(ayran, 0);
        // Each tap on the same unit adds 1 to the one picked row: 1, 2, 3.
        for (int i = 0; i < 3; ++i)
            tikla(ayran, adet);
        QCOMPARE(p->secilenler().size(), size_t(1));
        QCOMPARE(p->secilenler()[0]["EKLENEN_MIKTAR"], Json(3.0));
        tikla(ayran, cip(ayran, 1));
        // Picks are kept apart by unit, so another unit of the same item makes a second row and
        // doesn't raise the first one's quantity.
        QCOMPARE(p->secilenler().size(), size_t(2));
        QCOMPARE(p->secilenler()[1]["UNITLINEREF"].get<int>(), 2);
        // The badge shows the first picked row of the item's code, cut to a whole number.
        QCOMPARE(p->satirGorunumu(ayran.i).rozet, std::optional<QString>(QStringLiteral("3")));
        QVERIFY(!p->satirGorunumu(satirKod(p, QStringLiteral("K1")).i).rozet);
        // The floating badge counts the picked rows, here 2, and not their quantities.
        QCOMPARE(p->yuzenRozet()->text(), QStringLiteral("2"));

        // Typed quantities set (not add); 0 removes.
        const Satir cay = satirKod(p, QStringLiteral("K1"));
        miktarYaz(cay, QStringLiteral("4"));
        QCOMPARE(p->secilenler().size(), size_t(3));
        QCOMPARE(p->secilenler()[2]["EKLENEN_MIKTAR"], Json(4.0));
        miktarYaz(cay, QStringLiteral("6"));
        QCOMPARE(p->secilenler()[2]["EKLENEN_MIKTAR"], Json(6.0));
        // A copy, because typing 0 below removes this row from the picks.
        const Json c = p->secilenler()[2];
        // Item 1's own rate of 8 is taken over; item 2 was stored without one, and its pick gets
        // 18.
        QCOMPARE(c["EKLENEN_VAT"], Json(8.0));
        QCOMPARE(c["EKLENEN_FIYAT_OBJE"], Json());
        QCOMPARE(c["EKLENEN_ISKONTO1"], Json(0.0));
        QCOMPARE(c["EKLENEN_ACIKLAMA"], Json(""));
        QCOMPARE(p->secilenler()[0]["EKLENEN_VAT"], Json(18.0));
        miktarYaz(cay, QStringLiteral("0"));
        QCOMPARE(p->secilenler().size(), size_t(2));
        // 0 for a row that is not picked changes nothing.
        miktarYaz(satirKod(p, QStringLiteral("K5")), QStringLiteral("0"));
        QCOMPARE(p->secilenler().size(), size_t(2));

        // Copied before confirming, since the result has to be compared after the page has closed.
        const Json secilenler = p->secilenler();
        QTest::mouseClick(p->yuzenButon(), Qt::LeftButton);
        QTRY_VERIFY(a.kapandi());
        QCOMPARE(*a.acilan->deger, secilenler);
    }

    void eksiMiktarVeTakipliUrunler_data()
    {
        // An empty text stands for three taps on the row, and a null quantity means that nothing
        // may be picked. The last column is the number of notices.
        QTest::addColumn<QString>("kod");
        QTest::addColumn<int>("belgeTuru");
        QTest::addColumn<QString>("yazilan"); // empty: three taps
        QTest::addColumn<Json>("miktar");     // null: not picked
        QTest::addColumn<int>("uyari");
        QTest::newRow("negative for a deposit card") << "K3" << 1 << "-1" << Json(-1.0) << 0;
        QTest::newRow("negative for another card") << "K1" << 1 << "-1" << Json() << 1;
        // For an invoice a lot-tracked item is held at 1: neither repeated taps nor a typed 5
        // raise it.
        QTest::newRow("lot item for an invoice: once at 1") << "K4" << 2 << "" << Json(1.0) << 0;
        QTest::newRow("lot item typed for an invoice") << "K4" << 2 << "5" << Json(1.0) << 0;
        // Notice and pick don't exclude each other here: -2 brings the notice of the negative
        // check, yet the item is still picked at 1.
        QTest::newRow("lot item negative for an invoice") << "K4" << 2 << "-2" << Json(1.0) << 1;
        // The same three taps add up to 3 for an order, so the limit depends on the document type.
        QTest::newRow("lot item for an order") << "K4" << 1 << "" << Json(3.0) << 0;
    }
    void eksiMiktarVeTakipliUrunler()
    {
        QFETCH(QString, kod);
        QFETCH(int, belgeTuru);
        QFETCH(QString, yazilan);
        QFETCH(Json, miktar);
        QFETCH(int, uyari);
        a.kayitliDialog();
        StokListePage *p = ac(secici(true, belgeTuru));
        const Satir s = satirKod(p, kod);
        if (yazilan.isEmpty()) {
            for (int i = 0; i < 3; ++i)
                dokun(s);
        } else {
            miktarYaz(s, yazilan);
        }
        if (miktar.is_null()) {
            QVERIFY(p->secilenler().empty());
        } else {
            QCOMPARE(p->secilenler().size(), size_t(1));
            QCOMPARE(p->secilenler()[0]["EKLENEN_MIKTAR"], miktar);
        }
        const auto n = a.cagrilar("snackBar");
        // Also compared when 0 is expected, so an unwanted notice fails the row.
        QCOMPARE(int(n.size()), uyari);
        if (uyari) {
            QCOMPARE(n[0].baslik, Static::getLangData("bilgi"));
            QCOMPARE(n[0].metin, Static::getLangData("kart_tipi_depozito_olmayan"));
            QCOMPARE(n[0].sure, 1000);
        }
    }

    void enterSonrasiOdakKaybiTekSecim()
    {
        a.kayitliDialog();
        StokListePage *p = ac(secici(true));
        // A refused quantity shows a notice at each pick: one notice, one pick.
        miktarYaz(satirKod(p, QStringLiteral("K1")), QStringLiteral("-1"));
        // Return commits the quantity and sets this flag. When the field then loses the focus, the
        // flag keeps the same text from being committed a second time.
        QVERIFY(p->submitEdildi());
        // Takes the focus from the quantity field. The refused -1 leaves no pick to count, so the
        // number of notices shows how often it was handled.
        aramaAlani(p)->setFocus();
        QTest::qWait(20);
        QCOMPARE(a.cagrilar("snackBar").size(), size_t(1));

        // After a tap the flag is clear: a typed quantity is picked when the field loses focus.
        dokun(satirKod(p, QStringLiteral("K5")));
        QVERIFY(!p->submitEdildi());
        QLineEdit *le = miktarAc(satirKod(p, QStringLiteral("K3")));
        QVERIFY(le);
        le->selectAll();
        // No Return this time: the move of the focus alone has to commit the 2.
        QTest::keyClicks(le, QStringLiteral("2"));
        aramaAlani(p)->setFocus();
        QTRY_COMPARE(p->secilenler().size(), size_t(2));
        // K5 was picked by the tap before, so the typed K3 is the second row.
        QCOMPARE(p->secilenler()[1]["CODE"], Json("K3"));
        QCOMPARE(p->secilenler()[1]["EKLENEN_MIKTAR"], Json(2.0));
    }

    void satisPenceresi()
    {
        // With this setting a tap opens the sale window, and the pick is made from the window's
        // answer. It is switched off again at the end, as the settings are static.
        Static::ayarlarJson()["SALE_MODAL"] = true;
        a.kayitliDialog();
        StokListePage *p = ac(secici(true));
        const Satir cay = satirKod(p, QStringLiteral("K1"));
        const Json fiyat{{"LOGICALREF", 5}, {"PRICE", 10.0}};
        a.dialog->cevapla(Json{{"ekle", true}, {"miktar", 3.0}, {"fiyatObje", fiyat}, {"iskonto1", 10.0}, {"iskonto2", 0.0},
                               {"iskonto3", 0.0}, {"kdv", 20.0}, {"aciklama", "not"}});
        dokun(cay);
        QTRY_COMPARE(p->secilenler().size(), size_t(1));
        Json s = p->secilenler()[0];
        // On the first pick the window's values win over the card's: item 1 has VAT 8, but the
        // picked row gets the 20 from the answer.
        QCOMPARE(s["EKLENEN_MIKTAR"], Json(3.0));
        QCOMPARE(s["EKLENEN_ISKONTO1"], Json(10.0));
        QCOMPARE(s["EKLENEN_VAT"], Json(20.0));
        QCOMPARE(s["EKLENEN_FIYAT_OBJE"], fiyat);
        QCOMPARE(s["EKLENEN_ACIKLAMA"], Json("not"));
        QCOMPARE(a.cagrilar("page")[0].baslik, QStringLiteral("SatisOnayPenceresiPage"));
        // Again with 5 and another discount: the quantity changes, the rest stays.
        a.dialog->cevapla(Json{{"ekle", true}, {"miktar", 5.0}, {"iskonto1", 50.0}, {"kdv", 1.0}});
        // The second answer replaces the quantity, 3 becoming 5 and not 8, while its discount of
        // 50 is ignored and the first 10 stays.
        dokun(cay);
        QTRY_COMPARE(p->secilenler()[0]["EKLENEN_MIKTAR"], Json(5.0));
        QCOMPARE(p->secilenler()[0]["EKLENEN_ISKONTO1"], Json(10.0));
        // Dismissed, or not to add: nothing changes.
        dokun(cay);
        a.dialog->cevapla(Json{{"ekle", false}, {"miktar", 9.0}});
        dokun(cay);
        // Four windows: two that picked, one dismissed and one answered with ekle false. Waiting
        // for the count makes sure that both refused taps have been through before the quantity is
        // checked.
        QTRY_COMPARE(a.cagrilar("page").size(), size_t(4));
        QCOMPARE(p->secilenler()[0]["EKLENEN_MIKTAR"], Json(5.0));
        Static::ayarlarJson()["SALE_MODAL"] = false;
    }

    void geriKorumasi()
    {
        a.kayitliDialog();
        StokListePage *p = ac(secici(true));
        // The guard asks only when there are picks to lose, so two are made first.
        dokun(satirKod(p, QStringLiteral("K1")));
        dokun(satirKod(p, QStringLiteral("K5")));
        QToolButton *geri = p->findChild<QToolButton *>("geriButonu");
        a.dialog->cevapla(false);
        QTest::mouseClick(geri, Qt::LeftButton);
        QTRY_COMPARE(a.cagrilar("alert").size(), size_t(1));
        const auto soru = a.cagrilar("alert")[0];
        QCOMPARE(soru.baslik, Static::getLangData("uyari"));
        QCOMPARE(soru.metin, Static::getLangData("geri_donerseniz_lisatedeki_urunler_kaybolacaktir"));
        QCOMPARE(soru.butonlar, (QStringList{"evet", "hayir"}));
        // Lets a wrong close happen before checking that the page is still open with both its
        // picks.
        QTest::qWait(20);
        QVERIFY(!a.kapandi());
        QCOMPARE(p->secilenler().size(), size_t(2));
        a.dialog->cevapla(true);
        QTest::mouseClick(geri, Qt::LeftButton);
        QTRY_VERIFY(a.kapandi());
        // Leaving through the guard returns null and not the picks, unlike the confirm button.
        QCOMPARE(*a.acilan->deger, Json());
    }

    void bosListedeGeriSormaz()
    {
        a.kayitliDialog();
        ac(secici(true));
        // Escape on the top page takes the same way back as the button; with nothing picked it
        // closes without a question.
        QTest::keyClick(a.o.nav->topPage(), Qt::Key_Escape);
        QTRY_VERIFY(a.kapandi());
        QVERIFY(a.cagrilar("alert").empty());
    }

    // ---- Actions ---------------------------------------------------------------------

    void eylemlerSayfalariniAcar()
    {
        a.sahteSayfalar();
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 7}, {"AUTH_ID", 1}}));
        a.kayitliDialog();
        StokListePage *p = ac();
        // A drag to the right opens the row's start actions.
        const Satir s = satirKod(p, QStringLiteral("K5"));
        const QRect r = p->liste()->satirAlani(s.i, true);
        QWidget *vp = p->liste()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(r.x() + 10, r.center().y()));
        // The drag goes in small steps to the middle of the row: at a width of 480 the moves are
        // at 30, 50 and so on up to 230, with the release at 240.
        for (int x = 30; x <= r.width() / 2; x += 20) {
            // Built by hand so that the move carries the left button as held down, which is what
            // makes it a drag.
            QMouseEvent hareketEt(QEvent::MouseMove, QPointF(r.x() + x, r.center().y()), vp->mapToGlobal(QPointF(r.x() + x, r.center().y())),
                                  Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &hareketEt);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(r.x() + r.width() / 2, r.center().y()));
        QCOMPARE(p->liste()->acikSatir(), s.i);
        QCOMPARE(p->liste()->acikTaraf(), QwModelListesi::Taraf::Bas);
        int hareket = -1;
        const auto eylemler = p->liste()->acikEylemler();
        // The action is found by its label, so the test doesn't depend on its place among the
        // row's actions; -1 means that it is missing.
        for (int k = 0; k < eylemler.size(); ++k)
            if (eylemler[k].label.contains(Static::getLangData("Hareketler")))
                hareket = k;
        QVERIFY(hareket >= 0);
        tikla(s, p->liste()->eylemAlani(hareket));
        // Choosing an action also closes the opened row.
        QCOMPARE(p->liste()->acikSatir(), -1);
        QTRY_COMPARE(a.o.nav->topPage()->objectName(), QStringLiteral("StokRaporlariPage"));
        QCOMPARE(static_cast<SahteSayfa *>(a.o.nav->topPage())->argumanlar, (Json{{"aranan", "K5"}, {"stokID", 5}}));
        a.o.nav->pop();
        QTRY_COMPARE(a.o.nav->topPage(), static_cast<QWidget *>(p));

        // Prices in a modal; the detail pushed with the entry; browsing, a tap opens the detail.
        calistir(p->stokActionClick(QStringLiteral("btnFiyatlar"), p->sonuclar()[4]));
        QCOMPARE(a.cagrilar("page").back().baslik, QStringLiteral("QWidget"));
        // Outside the picker mode the same tap picks nothing and opens the item's detail.
        dokun(satirKod(p, QStringLiteral("K1")));
        QTRY_COMPARE(a.o.nav->topPage()->objectName(), QStringLiteral("StokDetayPage"));
        QCOMPARE(static_cast<SahteSayfa *>(a.o.nav->topPage())->argumanlar["stok"]["CODE"], Json("K1"));
        a.o.nav->pop();
        // The add button opens an empty card.
        QTRY_COMPARE(a.o.nav->topPage(), static_cast<QWidget *>(p));
        QTest::mouseClick(p->yuzenButon(), Qt::LeftButton);
        QTRY_COMPARE(a.o.nav->topPage()->objectName(), QStringLiteral("StokEkleGuncellePage"));
        // The null item is what tells the card page to start a new card.
        QCOMPARE(static_cast<SahteSayfa *>(a.o.nav->topPage())->argumanlar, (Json{{"stok", nullptr}}));
    }

    void eksikSayfaGenelUyari()
    {
        // Without its builder the detail page can't be made; the tap must then end in the general
        // notice and not in silence.
        QwSayfaTablosu::kurucular().erase(QStringLiteral("StokDetayPage"));
        a.kayitliDialog();
        StokListePage *p = ac();
        dokun(satirKod(p, QStringLiteral("K1")));
        QTRY_COMPARE(a.cagrilar("alert").size(), size_t(1));
        QCOMPARE(a.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }

    void varyantVeSeriLotEylemleri()
    {
        a.kayitliDialog();
        // Collects the mode and the data with which the page builders are called, so the test can
        // check them without the real pages.
        std::vector<std::pair<int, Json>> acilanlar;
        BllViewStokKarti::setBulunanSeriLotVaryantListesiPageKurucu([&](int mod, const Json &liste) {
            acilanlar.push_back({mod, liste});
            return new QWidget;
        });
        BllViewStokKarti::setSeriLotListePageKurucu([&](int mod, const Json &stok, const Json &v, const Json &l, const Json &) {
            // The item, the variants and the lots are packed into one array, so places 0, 1 and 2
            // in the checks below stand for them in this order.
            acilanlar.push_back({mod, Json::array({stok, v, l})});
            return new QWidget;
        });
        const QString yol = QStringLiteral("/api/Varyant/UrunVaryantlari");
        // The replies are used up in order: the first click gets no variants, the second gets one.
        a.o.sv->enqueue(yol, zarf(1, Json::array()));
        a.o.sv->enqueue(yol, zarf(1, Json::array({Json{{"VARYANT_KODU", "V1"}}})));
        StokListePage *p = ac();
        const Json g = p->sonuclar()[3]; // K4, lot-tracked
        calistir(p->stokActionClick(QStringLiteral("btnVaryant"), g));
        QCOMPARE(alanlar(a.o.sv->requestsTo(yol)[0]), QStringList{"urunID=4"});
        // An empty variant list opens nothing: neither the builder nor the page dialog is called.
        QVERIFY(acilanlar.empty());
        QVERIFY(a.cagrilar("page").empty());
        calistir(p->stokActionClick(QStringLiteral("btnVaryant"), g));
        QCOMPARE(acilanlar.size(), size_t(1));
        QCOMPARE(acilanlar[0].first, 1);
        QCOMPARE(acilanlar[0].second, (Json::array({Json{{"VARYANT_KODU", "V1"}}})));
        QCOMPARE(a.cagrilar("page").size(), size_t(1));

        calistir(p->stokActionClick(QStringLiteral("btnSeriLot"), g));
        QCOMPARE(acilanlar.size(), size_t(2));
        // The serial/lot page is opened in mode 2, the variant list above in mode 1.
        QCOMPARE(acilanlar[1].first, 2);
        QCOMPARE(acilanlar[1].second[0]["CODE"], Json("K4"));
        QCOMPARE(acilanlar[1].second[1], Json::array());
        // An item that is not tracked: the notice.
        Json b = p->sonuclar()[0];
        // Changed on a copy of the entry. The tracking is read from the unit row in DETAYLAR, and
        // -1 there brings the notice and no third call of a builder.
        b["DETAYLAR"][0]["TRACKTYPE"] = -1;
        calistir(p->stokActionClick(QStringLiteral("btnSeriLot"), b));
        QCOMPARE(a.cagrilar("alert").back().metin, Static::getLangData("seri_veya_lot_ile_takip_edilen_ürün_degildir"));
        QCOMPARE(acilanlar.size(), size_t(2));
    }
};

// Registers the class with the test runner. The include after it brings in the meta-object code,
// needed here because a class with Q_OBJECT is defined in a source file.
QEV_TEST_CLASS(StokListePageTest)
#include "stoklistepagetest.moc"
