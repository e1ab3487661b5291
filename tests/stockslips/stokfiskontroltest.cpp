// The scan check of an ERP stock slip: the check of an item against the slip's lines and
// the working list, scans and picks stored under -99 and the slip's customer one at a
// time, an edited line, the side panel, and the approval with its comparison, its
// success (that customer's check lines gone) and its failure (nothing deleted).
#include "sevkfixture.h"
#include "classes/ortak.h"
#include "classes/qevgorev.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrolluonaystokfismanuelpage.h"
#include "ui/qwmodellistesi.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace sevktest;

namespace stokfiskontroltest {

// The customer of the sample slips in this class. The page stores its check lines under this
// number in CLIENTREF, so lines seeded with it count as already scanned, while lines under 777 or
// -1 belong to other work.
constexpr qint64 kKontrolCari = 501;
// The request that brings the slip's lines; ac() sets its reply before it builds the page.
const char *const kSatirlar = "/Belge/LogoStokFisHareketleri";

// The sent lines of a slip: tea (item 10) 5, coffee (item 20) 2, and a discount line
// (type 2) that no check sees.
Json ornekSatirlar()
{
    // The numbers are item, unit and quantity. Both items use unit 5, so tea asked for in unit 6
    // is a wrong unit. Three lines are sent, yet the page keeps two.
    return Json::array({fisSatiri(10, 5, 5, "Çay"), fisSatiri(20, 5, 2, "Kahve"),
                        Json{{"LINETYPE", 2}, {"AMOUNT", 0.0}, {"LINENET", 3.0}, {"LINEEXP", "İndirim"}}});
}

// An amount that is missing or can't be read becomes -1, which matches none of the quantities
// expected here, so such a line fails the comparison instead of passing as zero.
double kontrolMiktari(const Json &r) { return QevAlan::ondalik(r, "AMOUNT").value_or(-1); }

} // namespace stokfiskontroltest

using namespace stokfiskontroltest;

// Each test starts from the three items that init() stores, seeds working-list lines where it
// needs them, and only then opens the page with ac(), so that the page finds them on its first
// listing. Results are mostly read back from the store and from the calls the fixture recorded,
// not from the page alone.
class StokFisKontrolTest : public QObject
{
    Q_OBJECT
    SevkMakinesi m;

    // Opens the page in mode 3 and returns it once its slip lines have arrived. A timeout isn't
    // reported here: the page is returned all the same and the caller's own checks have to notice.
    KontrolluOnayStokFisManuelPage *ac(const Json &satirlar = ornekSatirlar(), const Json &fisRow = fis(82003, kKontrolCari, ""))
    {
        m.cevap(kSatirlar, zarf(1, satirlar));
        auto *p = new KontrolluOnayStokFisManuelPage(3, fisRow);
        // The spy is connected before the page is shown, so a signal sent during the showing still
        // counts. The isEmpty() test then avoids waiting three seconds for a second signal.
        QSignalSpy geldi(p, &KontrolluOnayStokFisManuelPage::fisSatirlariGeldi);
        m.it(p);
        if (geldi.isEmpty())
            geldi.wait(3000);
        // Lets the events queued behind the arrival of the lines run before the test looks at the
        // page.
        QTest::qWait(20);
        return p;
    }
    // Enters a code as a keyboard scanner would, ended by Return. It doesn't wait for the outcome,
    // so callers wait for a listing, an alert or a stored line.
    static void tara(KontrolluOnayStokFisManuelPage *p, const QString &kod)
    {
        QLineEdit *e = p->aramaCubugu()->field()->lineEdit();
        e->setFocus();
        // Text left from an earlier scan would otherwise run together with the new code.
        e->clear();
        QTest::keyClicks(e, kod);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Waits until the page has listed its working list `n` more times.
    static bool listelendi(QSignalSpy &spy, int n = 1)
    {
        // The count runs from the creation of the spy, not from this call. A caller that keeps one
        // spy over several scans must pass the running total, as the loop with 2 to 5 does.
        return QTest::qWaitFor([&] { return spy.size() >= n; }, 3000);
    }

private Q_SLOTS:
    // Item 20 has as its code the first seven digits of the scale label scanned later. Item 30 is
    // known to the store but is on no sample slip, which gives the "not on the slip" case.
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(EditorMachine::urunVeFiyat(10, "CAY", 50));
        QVERIFY(EditorMachine::urunVeFiyat(20, "2712345", 30));
        QVERIFY(EditorMachine::urunVeFiyat(30, "SUT", 20));
    }
    void cleanup() { m.kapat(); }

    // The maps come in two shapes: a found item names itself with LOGICALREF and UNITLINEREF, a
    // stored line with STOCKREF and UOMREF. The check has to read both.
    void theCheck_data()
    {
        QTest::addColumn<QString>("urun");       // the map checked
        QTest::addColumn<double>("listede");     // quantity of tea already in the working list (0: none)
        // True adds the quantity already in the working list to the one asked for; false takes the
        // asked quantity alone.
        QTest::addColumn<bool>("kontrol");
        QTest::addColumn<QString>("mesaj");      // "" allowed
        const QString uzeri = "kullanim_miktarinin_uzerine", yanlis = "yanlis_urun_girisi";
        QTest::newRow("on the slip") << R"({"LOGICALREF":10,"UNITLINEREF":5,"AMOUNT":5})" << 0.0 << true << "";
        QTest::newRow("above the slip") << R"({"LOGICALREF":10,"UNITLINEREF":5,"AMOUNT":6})" << 0.0 << true << uzeri;
        QTest::newRow("another unit of a slip item") << R"({"LOGICALREF":10,"UNITLINEREF":6})" << 0.0 << true << yanlis;
        QTest::newRow("not on the slip") << R"({"LOGICALREF":30,"UNITLINEREF":5})" << 0.0 << true << yanlis;
        // 3 listed and 2 more make 5, which is the slip's quantity: the limit itself is still
        // allowed.
        QTest::newRow("with the list: exactly the slip") << R"({"LOGICALREF":10,"UNITLINEREF":5,"AMOUNT":2})" << 3.0 << true << "";
        QTest::newRow("with the list: above") << R"({"LOGICALREF":10,"UNITLINEREF":5,"AMOUNT":3})" << 3.0 << true << uzeri;
        // Counted with the list this would be 5 + 3 = 8 and refused. An edit replaces the quantity
        // of its line, so only the 5 is held against the slip.
        QTest::newRow("an edit counts alone") << R"({"STOCKREF":10,"UOMREF":5,"AMOUNT":5})" << 3.0 << false << "";
        // 3 + 3 = 6 is above 5. Were EKLENEN_MIKTAR overlooked and the pick taken as one, 3 + 1 =
        // 4 would pass, so this row shows that the field is read.
        QTest::newRow("a pick's quantity") << R"({"LOGICALREF":10,"UNITLINEREF":5,"EKLENEN_MIKTAR":3})" << 3.0 << true << uzeri;
        QTest::newRow("no quantity is one") << R"({"LOGICALREF":20,"UNITLINEREF":5})" << 0.0 << true << "";
        // References and amounts may arrive as text; "10", "5" and "5.0" must match the slip's
        // numbers by value, not by spelling.
        QTest::newRow("5 on the slip equals 5.0 (a text)") << R"({"STOCKREF":"10","UOMREF":"5","AMOUNT":"5.0"})" << 0.0 << true << "";
    }
    void theCheck()
    {
        QFETCH(QString, urun);
        QFETCH(double, listede);
        QFETCH(bool, kontrol);
        QFETCH(QString, mesaj);
        // Zero stores no line at all. The line has to be stored before ac(), because the page
        // takes up its working list while it opens.
        if (listede > 0)
            QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", kKontrolCari}, {"STOCKREF", 10}, {"AMOUNT", listede}}) > 0);
        KontrolluOnayStokFisManuelPage *p = ac();
        // Of the three lines sent, the discount line is gone.
        QCOMPARE(p->fisSatirlari().size(), size_t(2));
        const std::optional<QString> m1 = p->kontrolMesaji(Json::parse(urun.toStdString()), kontrol);
        // An allowed item gives no message, which value_or turns into an empty string; a refused
        // one must give the translated text of its key.
        QCOMPARE(m1.value_or(QString()), mesaj.isEmpty() ? QString() : Static::getLangData(mesaj.toUtf8().constData()));
    }

    // The quantities are 2 and 10 in the same unit. Asking for 3 is refused against the first
    // line, but would pass against the second or against their sum of 12.
    void twoSlipLinesOfOneItemAreCheckedAgainstTheFirst()
    {
        KontrolluOnayStokFisManuelPage *p = ac(Json::array({fisSatiri(10, 5, 2, "Çay"), fisSatiri(10, 5, 10, "Çay ikinci")}));
        QVERIFY(p->kontrolMesaji(Json{{"LOGICALREF", 10}, {"UNITLINEREF", 5}, {"AMOUNT", 3}}, true));
    }

    void scansAreAddedUpToTheSlipsQuantity()
    {
        KontrolluOnayStokFisManuelPage *p = ac();
        // The button for choosing an item exists only while the working list is empty; after the
        // scans below it is gone.
        QVERIFY(p->urunSecButonu());
        QSignalSpy liste(p, &KontrolluOnayStokFisManuelPage::listelendi);
        tara(p, QStringLiteral("CAY"));
        QVERIFY(listelendi(liste, 1));
        // Later scans change their line: the list is not made anew.
        QSignalSpy yeniden(p->calismaListesi()->model(), &QAbstractItemModel::modelReset);
        // Each scan is waited for before the next is typed. The spy dates from before the first
        // scan, so i is the total number of listings expected so far.
        for (int i = 2; i <= 5; ++i) {
            tara(p, QStringLiteral("CAY"));
            QVERIFY(listelendi(liste, i));
        }
        QCOMPARE(yeniden.size(), 0);
        // Read from the store: five scans must end in one line of 5, not in five lines of 1.
        Rows satirlar = SevkMakinesi::kontrolSatirlari(kKontrolCari);
        QCOMPARE(satirlar.size(), size_t(1));
        QCOMPARE(kontrolMiktari(satirlar[0]), 5.0);
        QCOMPARE(QevAlan::tamSayi(satirlar[0], "TRCODE"), std::optional<qint64>(25));
        QCOMPARE(QevAlan::tamSayi(satirlar[0], "STOCKREF"), std::optional<qint64>(10));
        QCOMPARE(p->calismaListesi()->satirSayisi(), 1);
        QVERIFY(!p->urunSecButonu());
        // The line shows its quantity, unit and price as stored (a transfer line has no price).
        const double fiyat = QevAlan::ondalik(satirlar[0], "PRICE").value_or(-1);
        QCOMPARE(p->calismaGorunumu(0).satirlar.value(1).metin, QStringLiteral("5 ADET X ") + Ortak::formatMoney(fiyat));
        // The right-hand figure is quantity times price, worked out from the stored price so that
        // the test doesn't fix how that price came about.
        QCOMPARE(p->calismaGorunumu(0).sag, Ortak::formatMoney(5 * fiyat));
        QVERIFY(m.ses->calinan.isEmpty());
        // The field is emptied after a scan, ready for the next code.
        QCOMPARE(p->aramaMetni()->text(), QString());

        // The sixth passes the slip: refused with the alert and the error sound.
        tara(p, QStringLiteral("CAY"));
        QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
        QCOMPARE(m.cagrilar("alert")[0].baslik, Static::getLangData("uyari"));
        QCOMPARE(m.cagrilar("alert")[0].metin, Static::getLangData("kullanim_miktarinin_uzerine"));
        // The sound is waited for on its own, as it need not have been played by the time the
        // alert is recorded.
        QVERIFY(m.bekle([&] { return !m.ses->calinan.isEmpty(); }));
        QCOMPARE(m.ses->calinan, QStringList{QStringLiteral("assets/sounds/barkod-hata.mp3")});
        // That nothing is stored can't be waited for as an event, so the pause gives a wrong sixth
        // piece time to reach the store before the quantity is read.
        QTest::qWait(100);
        QCOMPARE(kontrolMiktari(SevkMakinesi::kontrolSatirlari(kKontrolCari)[0]), 5.0);

        // A scale label gives code and weight; a code found nowhere gives the notice only.
        tara(p, QStringLiteral("2712345020007"));
        // The label starts with the code 2712345 and the digits after it carry the weight. The
        // stored quantity is 2.0, just the slip's 2 for item 20, so the line is accepted as the
        // second one.
        QVERIFY(m.bekle([&] { return SevkMakinesi::kontrolSatirlari(kKontrolCari).size() == 2; }));
        QCOMPARE(kontrolMiktari(SevkMakinesi::kontrolSatirlari(kKontrolCari)[1]), 2.0);
        tara(p, QStringLiteral("YOK"));
        QVERIFY(m.bekle([&] { return m.cagrilar("snackBar").size() == 1; }));
        QCOMPARE(m.cagrilar("snackBar")[0].metin, Static::getLangData("urun_bulunamadi"));
        QCOMPARE(m.cagrilar("snackBar")[0].sure, 2000);
        QTest::qWait(300);
        // The one sound is still that of the refused sixth scan; an unknown code plays none.
        QCOMPARE(m.ses->calinan.size(), 1);
    }

    // The searches are started without waiting for one another, so the check and the storing of
    // each scan must happen in turn. If all three compared themselves with a still empty list,
    // each would pass as 1 and the slip's 2 would be exceeded.
    void fastScansCannotPassTheSlip()
    {
        KontrolluOnayStokFisManuelPage *p = ac();
        // Three scans of the coffee (2 on the slip) before any of them was stored.
        for (int i = 0; i < 3; ++i)
            QevGorev::baslat(p->stokAra(QStringLiteral("2712345")));
        // The first two scans bring the line to 1 and 2; the third would make 3 and raises the
        // single alert.
        QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
        QTest::qWait(200);
        const Rows satirlar = SevkMakinesi::kontrolSatirlari(kKontrolCari);
        QCOMPARE(satirlar.size(), size_t(1));
        QCOMPARE(kontrolMiktari(satirlar[0]), 2.0);
    }

    void picksOfTheItemListTakeTheirTurn()
    {
        // The code of this item also begins with "CAY", so that scan is no longer a single hit.
        QVERIFY(EditorMachine::urunVeFiyat(11, "CAYKUTU", 50));
        struct Liste
        {
            Json argumanlar;
            QPointer<QWidget> sayfa;
        };
        // Shared ownership keeps the record alive as long as the registered page maker holds it,
        // whenever that is called. The QPointer inside becomes null once the page is deleted.
        auto liste = std::make_shared<Liste>();
        m.sayfaKoy(QStringLiteral("StokListePage"), [liste](const Json &a) -> QWidget * {
            liste->argumanlar = a;
            liste->sayfa = new QWidget;
            return liste->sayfa;
        });
        KontrolluOnayStokFisManuelPage *p = ac();
        tara(p, QStringLiteral("CAY"));
        QTest::qWait(50);
        // "CAY" is found twice: the item list opens on the hits to pick several.
        QVERIFY(m.bekle([&] { return !liste->sayfa.isNull(); }));
        QCOMPARE(liste->argumanlar["cokluSecimModu"], Json(true));
        QCOMPARE(liste->argumanlar["belgeTuru"], Json(1));
        QCOMPARE(liste->argumanlar["hazirSonuclar"].size(), size_t(2));
        // A pick is the hit itself with the chosen quantity added under EKLENEN_MIKTAR, and the
        // list page returns its picks as an array when its route is removed.
        Json cay = liste->argumanlar["hazirSonuclar"][0];
        QCOMPARE(cay["LOGICALREF"], Json(10));
        cay["EKLENEN_MIKTAR"] = 3.0;
        Json ikinci = cay;
        // Together with the first pick the second passes the slip's 5.
        m.nav->removeRoute(liste->sayfa, Json::array({cay, ikinci}));
        // The first pick is stored as 3, then the second is checked as 3 + 3 = 6 and refused.
        // Checking both before storing either would let them through, since each 3 alone is within
        // 5.
        QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
        QTest::qWait(200);
        const Rows satirlar = SevkMakinesi::kontrolSatirlari(kKontrolCari);
        QCOMPARE(satirlar.size(), size_t(1));
        QCOMPARE(kontrolMiktari(satirlar[0]), 3.0);
    }

    void anEditIsCheckedAloneAndStoredWithoutVat()
    {
        // The VAT of 18 is there so that the 0 found after the edit can only come from saving it.
        const qint64 pk = DocBackMachine::satirKoy(
            Json{{"ORDFICHEREF", -99}, {"CLIENTREF", kKontrolCari}, {"STOCKREF", 10}, {"AMOUNT", 3.0}, {"VAT", 18.0}});
        QPointer<QWidget> editor;
        Json verilen;
        m.sayfaKoy(QStringLiteral("FaturaFisKalemDetayPage"), [&](const Json &a) -> QWidget * {
            verilen = a;
            editor = new QWidget;
            return editor;
        });
        KontrolluOnayStokFisManuelPage *p = ac();
        QCOMPARE(p->calismaListesi()->satirSayisi(), 1);
        // The refused 6 comes first: it must leave the stored 3 untouched, which is where the
        // second round begins. The 5 then passes only because the stored 3 isn't added to it.
        for (double yeni : {6.0, 5.0}) {
            // Started, not run to its end, because the task goes on only after the editor has
            // closed with its result.
            QevGorev::baslat(p->satirAc(DocBackMachine::satir(pk)));
            QVERIFY(m.bekle([&] { return !editor.isNull(); }));
            QCOMPARE(verilen["belgeTuru"], Json(-99));
            Json duzenlenen = DocBackMachine::satir(pk);
            duzenlenen["AMOUNT"] = yeni;
            // Connected before the editor closes, so the listing that follows the save can't be
            // missed.
            QSignalSpy liste(p, &KontrolluOnayStokFisManuelPage::listelendi);
            m.nav->removeRoute(editor, duzenlenen);
            if (yeni > 5) {
                QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
                QTest::qWait(100);
                QCOMPARE(kontrolMiktari(DocBackMachine::satir(pk)), 3.0);
            } else {
                QVERIFY(listelendi(liste));
                QCOMPARE(kontrolMiktari(DocBackMachine::satir(pk)), 5.0);
                QCOMPARE(QevAlan::ondalik(DocBackMachine::satir(pk), "VAT"), std::optional<double>(0.0));
            }
        }
        // Still the one alert from the 6; the accepted edit raised none.
        QCOMPARE(m.cagrilar("alert").size(), size_t(1));
    }

    void thePanelListsTheSlipAndATapAdds()
    {
        // The card the server returns for the tapped item. A slip line is looked up online before
        // it is added, so this reply has to be in place before the tap.
        Json kart{{"LOGICALREF", 20}, {"CODE", "2712345"}, {"NAME", "Ürün 2712345"}, {"UNITLINEREF", 5}, {"UNITSETREF", 3},
                  {"VAT", 18.0}, {"CARDTYPE", 1}, {"TRACKTYPE", 0}, {"CANCONFIGURE", 0}, {"CIKIS", 10.0}};
        m.cevap("/Malzeme/OnlineStokAra", zarf(1, Json::array({Json{{"STOK_KARTI", kart}}})));
        KontrolluOnayStokFisManuelPage *p = ac();
        // The test window is narrow: the panel starts hidden and the camera shows.
        QVERIFY(!p->panelGosteriliyor());
        QVERIFY(p->panel()->isHidden());
        QVERIFY(!p->kameraButonu()->isHidden());
        // Panel and camera button take turns: showing one hides the other.
        QTest::mouseClick(p->panelButonu(), Qt::LeftButton);
        QVERIFY(p->panelGosteriliyor());
        QVERIFY(p->kameraButonu()->isHidden());
        const QList<QWidget *> satirlar = p->panelSatirlari();
        QCOMPARE(satirlar.size(), 2);
        QCOMPARE(etiketMetni(satirlar[1], "baslik"), QStringLiteral("Ürün Kahve"));
        QCOMPARE(satirlar[1]->findChild<QLabel *>(QStringLiteral("altBaslik"))->property("metin").toString(),
                 QStringLiteral("Miktar: 2 ADET"));
        QVERIFY(satirlar[1]->findChild<QToolButton *>(QStringLiteral("resim")));
        QTest::mouseClick(p->resimButonu(), Qt::LeftButton);
        // The rows are fetched again after the switch, so the check doesn't rest on row widgets
        // from before it.
        QVERIFY(!p->panelSatirlari()[1]->findChild<QToolButton *>(QStringLiteral("resim")));

        QSignalSpy liste(p, &KontrolluOnayStokFisManuelPage::listelendi);
        QTest::mouseClick(p->panelSatirlari()[1], Qt::LeftButton);
        QVERIFY(listelendi(liste));
        const RestRequest r = m.istekler("/Malzeme/OnlineStokAra").last();
        QCOMPARE(r.field("stok_id"), QStringLiteral("20"));
        const Rows kayitli = SevkMakinesi::kontrolSatirlari(kKontrolCari);
        QCOMPARE(kayitli.size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(kayitli[0], "STOCKREF"), std::optional<qint64>(20));
        // A tap counts as one piece, although the row shows the slip's quantity of 2.
        QCOMPARE(kontrolMiktari(kayitli[0]), 1.0);
    }

    // Pressing approve compares the list with the slip first. A difference ends in an alert that
    // names the items, and the approval request is never sent.
    void theComparisonNamesEveryDifference()
    {
        KontrolluOnayStokFisManuelPage *p = ac();
        QSignalSpy liste(p, &KontrolluOnayStokFisManuelPage::listelendi);
        // Tea scanned in part, coffee not at all.
        tara(p, QStringLiteral("CAY"));
        QVERIFY(listelendi(liste));
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
        QCOMPARE(m.cagrilar("alert")[0].baslik, QStringLiteral("Uyarı"));
        // Tea stands at 1 of 5, so its quantity differs; coffee has no line, so it is named as not
        // found.
        QCOMPARE(m.cagrilar("alert")[0].metin,
                 QStringLiteral("*Satır kalemleri uyuşmuyor \r\n"
                                "-Çay ürün miktarı kontrol listesindeki miktarla uyuşmuyor. \r\n"
                                "-Kahve ürünü kontrol listesinde bulunamadı. \r\n"));
        QTest::qWait(100);
        QVERIFY(m.istekler("/Belge/StokFisKontrol").isEmpty());
        // Lines that match no slip line show in the count alone.
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", kKontrolCari}, {"STOCKREF", 20}, {"AMOUNT", 2.0}}) > 0);
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", kKontrolCari}, {"STOCKREF", 30}, {"AMOUNT", 1.0}}) > 0);
        // The spy has already counted the listing after the scan, so only a rise above this number
        // proves a new one.
        const int n = liste.size();
        // The two lines were stored behind the page's back, so it has to list again before its
        // comparison can see them. Coffee now agrees at 2 and drops out of the message, while tea
        // is still short.
        runTask(p->detayListele());
        QVERIFY(liste.size() > n);
        QCOMPARE(p->boslukMesaji(), QStringLiteral("*Satır kalemleri uyuşmuyor \r\n"
                                                   "-Çay ürün miktarı kontrol listesindeki miktarla uyuşmuyor. \r\n"));
    }

    void anApprovalMovesTheSlipAndEmptiesOnlyItsCustomersList()
    {
        // The slip's own lines are all scanned; another customer's check and the warehouse
        // transfer keep theirs.
        for (const auto &[stok, adet] : {std::pair{10, 5.0}, std::pair{20, 2.0}})
            QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", kKontrolCari}, {"STOCKREF", stok}, {"AMOUNT", adet}}) > 0);
        const qint64 baska = DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", 777}, {"STOCKREF", 10}});
        const qint64 transfer = DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 10}});
        KontrolluOnayStokFisManuelPage *p = ac(ornekSatirlar(), fis(82005, kKontrolCari, "HAZIR"));
        // A successful approval closes the page and may delete it; the guarded pointer lets the
        // wait below accept either outcome.
        QPointer<KontrolluOnayStokFisManuelPage> q(p);
        // An empty message means that list and slip agree, which the approval depends on.
        QCOMPARE(p->boslukMesaji(), QString());

        // Refused: the notice, nothing deleted.
        m.cevap("/Belge/StokFisKontrol", zarf(99, Json()));
        // The answer to the confirmation is laid ready before the click. It serves one dialog, so
        // the second attempt sets it again.
        m.dialogs->cevapla(true);
        QSignalSpy bitti(p, &KontrolluOnayStokFisManuelPage::onaylandi);
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        QVERIFY(bitti.wait(3000));
        QCOMPARE(bitti[0][0].toBool(), false);
        QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("islem_hata"));
        // After a refusal both check lines must remain, so the user can approve again without
        // scanning anew.
        QCOMPARE(SevkMakinesi::kontrolSatirlari(kKontrolCari).size(), size_t(2));

        m.cevap("/Belge/StokFisKontrol", zarf(1, Json()));
        m.dialogs->cevapla(true);
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        QVERIFY(m.bekle([&] { return !q || q->isHidden(); }));
        // The last request is the accepted one, as the refused attempt went to the same address.
        const RestRequest r = m.istekler("/Belge/StokFisKontrol").last();
        QCOMPARE(r.field("stok_fis_id"), QStringLiteral("82005"));
        // The mode the page was opened with in ac().
        QCOMPARE(r.field("islemTuru"), QStringLiteral("3"));
        QCOMPARE(r.field("specode"), QStringLiteral("OK"));
        QCOMPARE(m.cagrilar("snackBar").back().baslik, Static::getLangData("bilgi"));
        QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("islem_basariyla_tamamlandi"));
        QVERIFY(SevkMakinesi::kontrolSatirlari(kKontrolCari).empty());
        // Both foreign lines also lie under -99, so deleting by that number alone would take them
        // too; the customer has to be part of the condition.
        QVERIFY(DocBackMachine::satir(baska).is_object());
        QVERIFY(DocBackMachine::satir(transfer).is_object());
    }
};

// The moc output is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
QEV_TEST_CLASS(StokFisKontrolTest)
#include "stokfiskontroltest.moc"
