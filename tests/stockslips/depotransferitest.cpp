// The warehouse transfer against the REST stand-in: the warehouses it starts on, the
// production lines it takes over, scans by item and by serial/lot and variant code, the
// transfer's own lines only touched by delete-all and reset-prices, the test before the
// save and the save itself (its success and its failure), and the past transfers.
#include "sevkfixture.h"
#include "basma.h"
#include "belgedefteri.h"
#include "classes/qevgorev.h"
#include "business/blldepo.h"
#include "classes/qevsqlite.h"
#include "pages/depo/depo_transferi/depotransferipage.h"
#include "qevtestregistry.h"
#include "ui/qevtabbar.h"
#include "ui/qwmodalroute.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwselectbox.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtable.h"
#include "ui/qwyanpanel.h"
#include "ui/qwtextcontroller.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>

using namespace sevktest;

namespace depotransferitest {

// The machine's cevap and istekler take these short paths. The slip ledger further down is set up
// with the full path, "/api" included, for the same service.
const char *const kTransferYolu = "/Belge/DepoTransferi";
const char *const kGecmisYolu = "/Belge/LogoStokFisListesi";

// Gives the stored lines that are the transfer's own, those under CLIENTREF -1. A customer's line
// in the same list, such as one under 501, is not among them. The tests call it again after each
// step to compare what is stored with what the page shows.
Rows transferSatirlari() { return SevkMakinesi::kontrolSatirlari(DepoTransferiPage::kCari); }

// A missing or unreadable amount becomes -1, so it cannot pass for a real quantity or for 0.
double miktar(const Json &r) { return QevAlan::ondalik(r, "AMOUNT").value_or(-1); }

// A production line uses other field names than a transfer line. The page has to turn ITEMREF into
// STOCKREF and keep AMOUNT, which the production test checks.
Json uretimSatiri(int ref, double adet)
{
    return Json{{"ITEMREF", ref},       {"UOMREF", 5},    {"USREF", 3},       {"UINFO1", 1},
                {"UINFO2", 1},          {"ITEM_NAME", "Üretilen " + std::to_string(ref)},
                {"ITEM_CODE", "U" + std::to_string(ref)}, {"UNITLINE_NAME", "ADET"}, {"AMOUNT", adet}};
}

} // namespace depotransferitest

using namespace depotransferitest;

// The tests work on stored lines, the page and the recorded requests together. Lines that a page
// should find must be stored before ac() opens it.
class DepoTransferiTest : public QObject
{
    Q_OBJECT
    SevkMakinesi m;

    DepoTransferiPage *ac(DepoTransferiPage *p = nullptr)
    {
        // A test may hand in a page it has built itself; otherwise a plain one is made.
        if (!p)
            p = new DepoTransferiPage;
        // Connected before the page is shown, so an early listing is not missed. The wait below is
        // short and its result is dropped: the page is returned either way, and the tests check
        // its state themselves.
        QSignalSpy liste(p, &DepoTransferiPage::listelendi);
        m.it(p);
        // The first listing may be over before the page is shown.
        (void)QTest::qWaitFor([&] { return !liste.isEmpty(); }, 300);
        return p;
    }
    static void tara(DepoTransferiPage *p, const QString &kod)
    {
        // The spy is set up before the keys, since the search may end while Enter is still being
        // handled. The check at the end therefore accepts a signal that has already come and waits
        // only if there is none.
        QSignalSpy bitti(p, &DepoTransferiPage::aramaBitti);
        QLineEdit *e = p->aramaCubugu()->field()->lineEdit();
        e->setFocus();
        e->clear();
        // The code is typed key by key into the line edit and closed with Enter, as a keyboard
        // scanner does it. The clear before it keeps the rest of an earlier scan out of the code.
        QTest::keyClicks(e, kod);
        QTest::keyClick(e, Qt::Key_Return);
        QVERIFY(!bitti.isEmpty() || bitti.wait(3000));
    }

    // One press of "Kaydet": the app bar's button opens the side panel, its entry saves.
    static void kaydetBas(DepoTransferiPage *p)
    {
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        auto *kaydet = p->findChild<QPushButton *>(QStringLiteral("cekmeceKaydet"));
        QVERIFY(kaydet);
        // The panel's entry exists before the panel is open, so finding it is not enough. The
        // click has to wait until the entry can be seen.
        QVERIFY(QTest::qWaitFor([&] { return kaydet->isVisible(); }, 2000));
        QTest::mouseClick(kaydet, Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // The items 10, 20 and 30 are the references used in the stored lines, and their codes are
        // what the scans type.
        QVERIFY(EditorMachine::urunVeFiyat(10, "CAY", 50));
        QVERIFY(EditorMachine::urunVeFiyat(20, "KAHVE", 30));
        QVERIFY(EditorMachine::urunVeFiyat(30, "SUT", 20));
        // NR is one less than LOGICALREF. Warehouse 0 is a real one here, so the tests notice if 0
        // is taken for "none".
        for (const auto &[ref, nr, ad] : {std::tuple{1, 0, "Merkez"}, std::tuple{2, 1, "Şube"}, std::tuple{3, 2, "Depo 2"}})
            QVERIFY(LinesMachine::koy("M_WAREHOUSE", Json{{"LOGICALREF", ref}, {"NR", nr}, {"NAME", ad}}));
        QVERIFY(SevkMakinesi::personel(Json::object()));
        // Rights type 1 with the warehouses 0 and 1. Tests about the transfer right store other
        // rights over these before they open the page.
        QVERIFY(LinesMachine::kullanici(1, Json{{"AMBAR_YETKI", Json{{"YETKILI_DEPOLAR", "[0,1]"}}}}));
        // The warehouse stock asked on the add of a transfer line.
        m.cevap("/Malzeme/StokDepoDurum", zarf(1, Json::array({Json{{"WAREHOUSE_NUMBER", 2}, {"AMOUNT", 1000.0}}})));
    }
    void cleanup() { m.kapat(); }

    void theScreenStartsOnTheUsersWarehouseWithTheAuthorisedOnes()
    {
        DepoTransferiPage *p = ac();
        // The source starts on the user's own warehouse, 2, although his rights name only 0 and 1.
        // The target starts on -1, which means not chosen.
        QCOMPARE(p->kaynakDepo(), qint64(2));
        QCOMPARE(p->hedefDepo(), qint64(-1));
        const Json &d = p->depolar();
        QVERIFY(d.size() >= 2);
        // The first entry is not a warehouse but the "choose" text with number -1. Positions in
        // the select boxes are therefore shifted by it, and the list of past transfers finds its
        // text for -1 here.
        QCOMPARE(QevAlan::tamSayi(d[0], "NR"), std::optional<qint64>(-1));
        QCOMPARE(QevAlan::duzMetin(d[0], "NAME"), Static::getLangData("seciniz"));
        // The button for choosing products is there while the list has no lines.
        QVERIFY(p->urunSecButonu());
        QVERIFY(p->kaydetButonu()->isVisibleTo(p));
    }

    void productionLinesReplaceTheTransfersOwnLines()
    {
        // An older transfer line goes; a slip check's line (under -99 with its customer) stays.
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 30}, {"AMOUNT", 9.0}}) > 0);
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", 501}, {"STOCKREF", 30}, {"AMOUNT", 4.0}}) > 0);
        // The page is built from its arguments: the lines, the warehouse the production went into
        // as the source, the target and the document number.
        auto *p = DepoTransferiPage::argumanlardan(Json{{"uretimSatirlari", Json::array({uretimSatiri(10, 6), uretimSatiri(20, 2.5),
                                                                                        uretimSatiri(30, 1)})},
                                                        {"uretimGirisDepo", 0}, {"hedefDepo", 1}, {"uretimBelgeNo", "B-7"}});
        m.it(p);
        // The lines are taken over after the page is shown, so the test waits until the totals
        // count all three.
        QVERIFY(EditorMachine::bekle([&] { return p->toplamlar().DETAYLAR.size() == 3; }));
        // The given source 0 replaces the user's own warehouse 2, and 0 must not be read as
        // missing.
        QCOMPARE(p->kaynakDepo(), qint64(0));
        QCOMPARE(p->hedefDepo(), qint64(1));
        QCOMPARE(QevAlan::duzMetin(p->baslik(), "FIS_NO"), QStringLiteral("B-7"));
        const Rows l = transferSatirlari();
        // Exactly three lines means that the older transfer line is gone. It had the same item 30
        // with amount 9, and the third amount below is 1, so it was neither kept nor added up.
        QCOMPARE(l.size(), size_t(3));
        QCOMPARE(QevAlan::tamSayi(l[0], "STOCKREF"), std::optional<qint64>(10));
        QCOMPARE(miktar(l[0]), 6.0);
        QCOMPARE(miktar(l[1]), 2.5);
        QCOMPARE(miktar(l[2]), 1.0);
        // Every line taken over becomes a transfer line of type 25 that leaves from the given
        // source, warehouse 0.
        for (const Json &s : l) {
            QCOMPARE(QevAlan::tamSayi(s, "TRCODE"), std::optional<qint64>(25));
            QCOMPARE(QevAlan::tamSayi(s, "SOURCEINDEX"), std::optional<qint64>(0));
        }
        QCOMPARE(SevkMakinesi::kontrolSatirlari(501).size(), size_t(1));
        // Newest first in the list.
        QCOMPARE(p->calismaListesi()->satirSayisi(), 3);
        // The view turns the stored order around: position 0 is the line stored last, item 30 with
        // one unit.
        QCOMPARE(p->calismaGorunumu(0).satirlar.value(1).metin, QStringLiteral("1 ADET"));
    }

    void scansAddAtTheirQuantityAndTellWhatIsMissing()
    {
        DepoTransferiPage *p = ac();
        tara(p, QStringLiteral("CAY"));
        // The end of the search does not have to mean that the line is stored already, so the row
        // count is polled.
        QVERIFY(EditorMachine::bekle([&] { return transferSatirlari().size() == 1; }));
        QCOMPARE(miktar(transferSatirlari()[0]), 1.0);
        // The line keeps the source warehouse that was set when it was added, here the user's own
        // 2.
        QCOMPARE(QevAlan::tamSayi(transferSatirlari()[0], "SOURCEINDEX"), std::optional<qint64>(2));
        // The field must be empty and the page free again, or the next scan would be joined to
        // this one or be turned away.
        QCOMPARE(p->aramaMetni()->text(), QString());
        QVERIFY(!p->mesgul());
        // The overlay of each run is closed.
        for (const auto &c : m.cagrilar("loading"))
            QVERIFY(!c.yukleniyor || c.yukleniyor->kapandi());
        // An unknown code gives only a short message of two seconds and adds no line.
        tara(p, QStringLiteral("YOKBOYLE"));
        QVERIFY(EditorMachine::bekle([&] { return !m.cagrilar("snackBar").empty(); }));
        QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("urun_bulunamadi"));
        QCOMPARE(m.cagrilar("snackBar").back().sure, 2000);
        QCOMPARE(transferSatirlari().size(), size_t(1));
    }

    void serialAndVariantCodesAskTheServerInTheSourceWarehouse()
    {
        DepoTransferiPage *p = ac();
        // This switch makes the search ask the serial/lot and variant services in place of the
        // item code.
        p->aramaParametreleri()["SERI_VARYANT_ARAMA"] = true;
        // Another source than the one the page started on, so the depoNr checks below tell the
        // chosen warehouse 1 from the user's 2.
        p->setKaynakDepo(1);
        // A serial/lot hit of tea with a variant: the variant is asked by its reference.
        m.cevap("/malzeme/SeriLotAra", zarf(1, Json::array({Json{{"ITEMREF", 10}, {"UOMREF", 5}, {"VARIANTREF", 3},
                                                                 {"SERI_LOT_CODE", "LOT-42"}}})));
        m.cevap("/malzeme/VaryantAra", zarf(1, Json::array({Json{{"ITEMREF", 10}, {"CODE", "V-KIRMIZI"}, {"NAME", "Kırmızı"}}})));
        // The scan runs in two steps: the lot hit names item 10 and variant 3, then the variant is
        // asked for to get its code and name.
        tara(p, QStringLiteral("LOT-42"));
        QVERIFY(EditorMachine::bekle([&] { return transferSatirlari().size() == 1; }));
        QCOMPARE(m.istekler("/malzeme/SeriLotAra").last().field("depoNr"), QStringLiteral("1"));
        const RestRequest v = m.istekler("/malzeme/VaryantAra").last();
        // The variant is looked up by its number with an empty search text, in the same source
        // warehouse.
        QCOMPARE(v.field("varyantID"), QStringLiteral("3"));
        QCOMPARE(v.field("aranan"), QString());
        QCOMPARE(v.field("depoNr"), QStringLiteral("1"));
        QVERIFY(EditorMachine::bekle([&] { return p->calismaListesi()->satirSayisi() == 1; }));
        const SevkSatirCizimi g = p->calismaGorunumu(0);
        QStringList metinler;
        for (const auto &s : g.satirlar)
            metinler << s.metin;
        // On failure the joined texts of the drawn row are printed, since a plain check would not
        // show what was drawn instead.
        QVERIFY2(metinler.contains(QStringLiteral("LOT-42")), qPrintable(metinler.join('|')));
        QVERIFY2(metinler.contains(QStringLiteral("Kırmızı")) && metinler.contains(QStringLiteral("V-KIRMIZI")),
                 qPrintable(metinler.join('|')));

        // A code that is neither: nothing is added and nothing is said.
        m.cevap("/malzeme/SeriLotAra", zarf(1, Json::array()));
        m.cevap("/malzeme/VaryantAra", zarf(1, Json::array()));
        // The counts are taken before the scan, so messages from earlier steps do not matter.
        const size_t uyarilar = m.cagrilar("alert").size(), notlar = m.cagrilar("snackBar").size();
        // "CAY" is a real item code that would add a line in the normal search. In this mode it
        // must add nothing when both services answer with an empty list.
        tara(p, QStringLiteral("CAY"));
        // Gives a late line or message time to appear before the counts are compared.
        QTest::qWait(100);
        QCOMPARE(transferSatirlari().size(), size_t(1));
        QCOMPARE(m.cagrilar("alert").size(), uyarilar);
        QCOMPARE(m.cagrilar("snackBar").size(), notlar);
    }

    void deleteAllAndResetPricesTouchTheTransfersLinesOnly()
    {
        // Both lines are in the list -99 and differ in their customer, which is all that separates
        // the transfer's line from the slip check's.
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 10}, {"AMOUNT", 2.0}, {"PRICE", 5.0}}) > 0);
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", 501}, {"STOCKREF", 20}, {"AMOUNT", 1.0}, {"PRICE", 7.0}}) > 0);
        DepoTransferiPage *p = ac();
        // The page counts only its own line, so the customer's price does not get into the totals.
        QCOMPARE(p->toplamlar().DETAYLAR.size(), size_t(1));
        // The answer is set before the task runs, because the task asks its question and goes on
        // with the answer at once.
        m.dialogs->cevapla(true);
        runTask(p->fiyatlariSifirla());
        QCOMPARE(m.cagrilar("alert").back().metin, QStringLiteral("Fiyatlar sıfırlanacaktır. Devam etmek istiyor musunuz?"));
        // The transfer's price falls from 5 to 0, while the customer's line keeps its 7.
        QCOMPARE(QevAlan::ondalik(transferSatirlari()[0], "PRICE"), std::optional<double>(0.0));
        QCOMPARE(QevAlan::ondalik(SevkMakinesi::kontrolSatirlari(501)[0], "PRICE"), std::optional<double>(7.0));
        // A "no" keeps the lines.
        m.dialogs->cevapla(false);
        runTask(p->detaylariSil());
        QCOMPARE(transferSatirlari().size(), size_t(1));
        m.dialogs->cevapla(true);
        runTask(p->detaylariSil());
        QCOMPARE(m.cagrilar("alert").back().metin, QStringLiteral("Detaylar silinecektir. Devam etmek istiyor musunuz?"));
        QVERIFY(transferSatirlari().empty());
        // Deleting everything leaves the customer's line in the same list alone.
        QCOMPARE(SevkMakinesi::kontrolSatirlari(501).size(), size_t(1));
        // With the list empty again, the page is back in the state that offers the button for
        // choosing products.
        QVERIFY(EditorMachine::bekle([&] { return p->urunSecButonu() != nullptr; }));
    }

    void theSaveNeedsTwoWarehousesAndALine_data()
    {
        QTest::addColumn<qint64>("kaynak");
        QTest::addColumn<qint64>("hedef");
        QTest::addColumn<bool>("satir");
        // Each row breaks one condition and keeps the others, with -1 for a warehouse that is not
        // chosen. All four lead to the same message.
        QTest::newRow("no source") << qint64(-1) << qint64(1) << true;
        QTest::newRow("no target") << qint64(0) << qint64(-1) << true;
        QTest::newRow("source is target") << qint64(1) << qint64(1) << true;
        QTest::newRow("no line") << qint64(0) << qint64(1) << false;
    }
    void theSaveNeedsTwoWarehousesAndALine()
    {
        QFETCH(qint64, kaynak);
        QFETCH(qint64, hedef);
        QFETCH(bool, satir);
        // Stored before the page opens, because the page reads its lines when it starts.
        if (satir)
            QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 10}, {"AMOUNT", 2.0}}) > 0);
        DepoTransferiPage *p = ac();
        // Both setters are needed: the page would otherwise keep the user's own warehouse as the
        // source and no target.
        p->setKaynakDepo(kaynak);
        p->setHedefDepo(hedef);
        runTask(p->kaydet());
        // The conditions are tested before anything is sent, so the server must not have seen a
        // request.
        QVERIFY(m.istekler(kTransferYolu).isEmpty());
        QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("lutfen_kaynak_depoyu_ve_hedef_depoyu_kontrol_ediniz"));
        QCOMPARE(m.cagrilar("snackBar").back().sure, 2000);
    }

    // The save asks the transfer right first: without it the user is told and nothing
    // goes; the administrator's rights type may always.
    void theSaveNeedsTheTransferRight_data()
    {
        QTest::addColumn<int>("yetkiTuru");
        QTest::addColumn<int>("hak");
        QTest::addColumn<bool>("gider");
        // Type 3 depends on the right itself. The last row has type 1 and passes with the right at
        // 0.
        QTest::newRow("no right") << 3 << 0 << false;
        QTest::newRow("right") << 3 << 1 << true;
        QTest::newRow("administrator") << 1 << 0 << true;
    }
    void theSaveNeedsTheTransferRight()
    {
        QFETCH(int, yetkiTuru);
        QFETCH(int, hak);
        QFETCH(bool, gider);
        // Replaces the rights stored by init, so it has to come before the page is opened.
        QVERIFY(LinesMachine::kullanici(yetkiTuru, Json{{"AMBAR_YETKI", Json{{"YETKILI_DEPOLAR", "[0,1]"}, {"DEPO_TRANSFERI", hak}}}}));
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 10}, {"AMOUNT", 2.0}}) > 0);
        // The server would accept the transfer in every row, so a refusal can only come from the
        // page.
        m.cevap(kTransferYolu, zarf(1, Json()));
        // A saved transfer closes and deletes its page, so the pointer must turn null by itself.
        QPointer<DepoTransferiPage> p = ac();
        // The two warehouses chosen in their boxes.
        auto sira = [&](qint64 nr) {
            // The boxes choose by position and not by number. The "choose" entry stands first, so
            // a position is not the warehouse number and has to be looked up.
            for (size_t i = 0; i < p->depolar().size(); ++i)
                if (QevAlan::tamSayiMetinDahil(p->depolar()[i], "NR") == nr)
                    return int(i);
            return -1;
        };
        QCOMPARE(Basma::sec(p->findChild<QwSelectBox *>(QStringLiteral("kaynakDepo")), sira(0)), QString());
        QCOMPARE(Basma::sec(p->findChild<QwSelectBox *>(QStringLiteral("hedefDepo")), sira(1)), QString());
        QCOMPARE(Basma::bas(p->kaydetButonu()), QString());
        // The app bar's button only opens the panel. Its entry can be pressed once the panel is
        // visible.
        QVERIFY(EditorMachine::bekle([&] { return p->cekmece()->isVisible(); }));
        auto *kaydet = p->cekmece()->findChild<QPushButton *>(QStringLiteral("cekmeceKaydet"));
        QVERIFY(kaydet);
        QCOMPARE(Basma::bas(kaydet), QString());
        // A message comes in both outcomes, so one wait serves the allowed and the refused save.
        QVERIFY(EditorMachine::bekle([&] { return !m.cagrilar("snackBar").empty(); }));
        if (gider) {
            QCOMPARE(m.istekler(kTransferYolu).size(), 1);
            QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("islem_basarili"));
        } else {
            // A request that should not happen cannot be waited for, so a short pause gives it the
            // chance to show up.
            QTest::qWait(50);
            QVERIFY(m.istekler(kTransferYolu).isEmpty());
            QCOMPARE(m.cagrilar("snackBar").back().metin, QStringLiteral("Depo transferi yapmaya yetkiniz yoktur."));
            // A refused save leaves the line stored.
            QCOMPARE(transferSatirlari().size(), size_t(1));
        }
    }

    void aSavedTransferEmptiesTheListAndClosesAFailedOneKeepsAll()
    {
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 10}, {"AMOUNT", 2.0}}) > 0);
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 20}, {"AMOUNT", 3.0}}) > 0);
        QPointer<DepoTransferiPage> p = ac();
        p->setKaynakDepo(1);
        p->setHedefDepo(2);
        // The header's document number must survive the refused save and then go out as DOCODE.
        p->baslik()["BELGE_NO"] = "BLG-1";
        // Refused: everything stays.
        m.cevap(kTransferYolu, zarf(2, Json()));
        // runTask returns when the save is over, so the message and the lines can be checked
        // without waiting.
        runTask(p->kaydet());
        QCOMPARE(m.istekler(kTransferYolu).size(), 1);
        QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("islem_hata"));
        QCOMPARE(transferSatirlari().size(), size_t(2));
        // The page must still be open after a failure, with its header as it was filled in.
        QVERIFY(p);
        QCOMPARE(QevAlan::duzMetin(p->baslik(), "BELGE_NO"), QStringLiteral("BLG-1"));

        // The refused slip is asked for before it goes again, under the same identity.
        m.cevap("/Belge/BelgeKontrol", zarf(1, Json::array()));
        // The check's empty list says that the server does not have the slip, so this time it may
        // be sent.
        m.cevap(kTransferYolu, zarf(1, Json()));
        runTask(p->kaydet());
        // One check for two saves: the first save had nothing pending and did not ask.
        QCOMPARE(m.istekler("/Belge/BelgeKontrol").size(), 1);
        const RestRequest r = m.istekler(kTransferYolu).last();
        QCOMPARE(r.field("kaynak_depo"), QStringLiteral("1"));
        QCOMPARE(r.field("hedef_depo"), QStringLiteral("2"));
        // With the last argument false, a parse error gives a discarded value and no exception,
        // and the array check below then fails cleanly.
        const Json siparisler = Json::parse(r.field("eklenecek_siparisler").toStdString(), nullptr, false);
        QVERIFY(siparisler.is_array() && siparisler.size() == 1);
        const Json &baslik = siparisler[0]["ORDER_FICHE"];
        QCOMPARE(QevAlan::tamSayiMetinDahil(baslik, "TRCODE"), std::optional<qint64>(25));
        // The slip number goes out empty, while the document number comes from BELGE_NO. The two
        // must not be mixed up.
        QCOMPARE(QevAlan::duzMetin(baslik, "FICHENO"), QString());
        QCOMPARE(QevAlan::duzMetin(baslik, "DOCODE"), QStringLiteral("BLG-1"));
        QCOMPARE(siparisler[0]["ORDER_DETAILS"].size(), size_t(2));
        QVERIFY(transferSatirlari().empty());
        QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("islem_basarili"));
        // The page is deleted some time after the save, so the pointer is polled until it is null.
        QVERIFY(EditorMachine::bekle([&] { return !p; }));
    }

    void aTransferIsBookedOnceWhateverTheNetworkDoes_data()
    {
        // One step per press: "kayip" the server books it and the answer is lost, "kontrolYok"
        // the answer is lost and then the check goes unanswered too, "kapali" the server
        // is down, "olum" the answer is late and the program is gone before it (the screen
        // opens again), "tamam" all answered.
        QTest::addColumn<QStringList>("adimlar");
        // Each row ends with "tamam", so whatever went wrong before, the last press must succeed
        // and close the page.
        QTest::newRow("answer lost") << QStringList{"kayip", "tamam"};
        // While the check gets no answer, the page cannot know whether the slip was booked. It
        // must not send again, and both unanswered presses leave the number of sends unchanged.
        QTest::newRow("answer and checks lost") << QStringList{"kayip", "kontrolYok", "kontrolYok", "tamam"};
        // Nothing is booked while the server is down, so the slip that finally arrives has to be
        // the first one in the ledger.
        QTest::newRow("server down") << QStringList{"kapali", "kapali", "kapali", "tamam"};
        QTest::newRow("down, then the answer lost") << QStringList{"kapali", "kayip", "tamam"};
        QTest::newRow("killed after the send") << QStringList{"olum", "tamam"};
        // The identity has to outlive a failed send, the end of the program and an unanswered
        // check, so it cannot be kept in the page alone.
        QTest::newRow("down, killed, check lost") << QStringList{"kapali", "olum", "kontrolYok", "tamam"};
    }
    void aTransferIsBookedOnceWhateverTheNetworkDoes()
    {
        QFETCH(QStringList, adimlar);
        // The ledger plays the server's books: it stores slips by their identity, read from the
        // request's "eklenecek_siparisler" field, and can be told to lose answers or to be down.
        BelgeDefteri defter;
        defter.kur(*m.sunucu, QStringLiteral("/api/Belge/DepoTransferi"), BelgeDefteri::belgeListesi(QStringLiteral("eklenecek_siparisler")));
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 10}, {"AMOUNT", 2.0}}) > 0);
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 20}, {"AMOUNT", 3.0}}) > 0);
        QPointer<DepoTransferiPage> p;
        for (const QString &adim : adimlar) {
            // The page is null at the first step and after a kill. After other failures the same
            // page stays open and is pressed again.
            if (!p) {
                // The program started again: a new screen over the lines left.
                p = ac();
                p->setKaynakDepo(1);
                p->setHedefDepo(2);
            }
            // All switches are set anew at each step, so nothing of the step before is left over.
            // For "olum" the slip is booked, but its answer is both late and lost.
            defter.cevapsiz = adim == QLatin1String("kayip") || adim == QLatin1String("olum");
            defter.kapali = adim == QLatin1String("kapali");
            defter.kontrolCevapsiz = adim == QLatin1String("kontrolYok");
            defter.gecikme = std::chrono::milliseconds(adim == QLatin1String("olum") ? 400 : 0);
            // With the answers to sends lost as well, a page that sent in spite of the unanswered
            // check could not end up with a success.
            if (adim == QLatin1String("kontrolYok"))
                defter.cevapsiz = true;
            // Both counts are taken before the press, so that only what this step causes is looked
            // at.
            const size_t bildirimler = m.cagrilar("snackBar").size();
            const int gonderilen = m.istekler(kTransferYolu).size();
            kaydetBas(p);
            if (adim == QLatin1String("olum")) {
                // The request must have reached the server before the page is deleted. Otherwise
                // the step would only test a program that ended before sending.
                QVERIFY(QTest::qWaitFor([&] { return m.istekler(kTransferYolu).size() > gonderilen; }, 3000));
                delete p.data();
                // Longer than the ledger's delay of 400 ms, so the late answer falls into the time
                // when the page no longer exists.
                QTest::qWait(600);
                // Nobody is left to show a message, so the checks below do not apply to this step.
                continue;
            }
            QVERIFY2(QTest::qWaitFor([&] { return m.cagrilar("snackBar").size() > bildirimler; }, 5000), qPrintable(adim));
            const QString metin = m.cagrilar("snackBar").back().metin;
            if (adim != QLatin1String("tamam")) {
                QCOMPARE(metin, Static::getLangData("islem_hata"));
                // After each failure both lines must still be stored, as the next press sends them
                // again.
                QCOMPARE(transferSatirlari().size(), size_t(2));
            } else {
                QCOMPARE(metin, Static::getLangData("islem_basarili"));
            }
            // The unanswered check must hold the slip back, so the number of sends stays as it was
            // before the press.
            if (adim == QLatin1String("kontrolYok"))
                QCOMPARE(m.istekler(kTransferYolu).size(), gonderilen);
        }
        // One slip on the server, every send under one identity, and the lines gone.
        QCOMPARE(defter.defter.size(), size_t(1));
        // Each send, also those that met a closed server, must name the identity under which the
        // one slip was booked.
        for (const RestRequest &r : m.istekler(kTransferYolu))
            QCOMPARE(BelgeDefteri::belgeListesi(QStringLiteral("eklenecek_siparisler"))(r), QStringList{defter.defter.begin()->first});
        QVERIFY(transferSatirlari().empty());
        QVERIFY(EditorMachine::bekle([&] { return !p; }));
        // The pending entry for the list -99 is removed on success. If it stayed, the next
        // transfer would be taken for the old one.
        QVERIFY(QevLocalStorage().getLocalStorage(BllDepo::bekleyenTransferAnahtari(-99, std::nullopt)).isEmpty());

        // The next transfer is a new slip.
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 30}, {"AMOUNT", 1.0}}) > 0);
        p = ac();
        p->setKaynakDepo(1);
        p->setHedefDepo(2);
        // Only the switches need resetting; the delay is already 0 after the last step.
        defter.cevapsiz = defter.kapali = defter.kontrolCevapsiz = false;
        kaydetBas(p);
        // A second entry in the ledger proves a new identity. With the old one the book would
        // still hold a single slip.
        QVERIFY(EditorMachine::bekle([&] { return defter.defter.size() == 2; }));
        QVERIFY(EditorMachine::bekle([&] { return !p; }));
    }

    void theWarehouseChoicesShowWhatTheySend()
    {
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 10}, {"AMOUNT", 2.0}}) > 0);
        QPointer<DepoTransferiPage> p = ac();
        auto *kaynak = p->findChild<QwSelectBox *>(QStringLiteral("kaynakDepo"));
        auto *hedef = p->findChild<QwSelectBox *>(QStringLiteral("hedefDepo"));
        QVERIFY(kaynak && hedef);
        // The box shows the name of the warehouse that the page holds, 2, and the "choose" text
        // for the target's -1.
        QCOMPARE(kaynak->valueLabel()->text(), QStringLiteral("Depo 2"));
        QCOMPARE(hedef->valueLabel()->text(), Static::getLangData("seciniz"));
        // Looks for a sheet that is visible and not finished, because one that is just closing may
        // still exist when the next one opens. Returns null while there is none, so it can be
        // polled.
        const auto acikSayfa = [] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *s = qobject_cast<QwSelectBoxSheet *>(w); s && s->isVisible() && !s->bitti())
                    return s;
            return static_cast<QwSelectBoxSheet *>(nullptr);
        };
        // The source by mouse: "Şube".
        QTest::mouseClick(kaynak, Qt::LeftButton);
        QwSelectBoxSheet *s = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (s = acikSayfa()) != nullptr; }, 2000));
        // The lines are "choose", "Merkez", "Şube" and "Depo 2", so index 2 is warehouse number 1.
        QTest::mouseClick(s->lines()[2], Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return kaynak->valueLabel()->text() == QStringLiteral("Şube"); }, 2000));
        QCOMPARE(p->kaynakDepo(), qint64(1));
        // The target by keyboard: from "Seçiniz" three lines down, "Depo 2".
        QApplication::setActiveWindow(p->window());
        hedef->setFocus();
        QTest::keyClick(hedef, Qt::Key_Space);
        // The sheet must be open with its first line focused, since the three steps down are
        // counted from there.
        QVERIFY(QTest::qWaitFor([&] { return (s = acikSayfa()) != nullptr && s->lines().front()->hasFocus(); }, 2000));
        // Each key goes to the widget that has the focus at that moment, as the focus moves from
        // line to line: 0 to 3, "Depo 2".
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return hedef->valueLabel()->text() == QStringLiteral("Depo 2"); }, 2000));
        QCOMPARE(p->hedefDepo(), qint64(2));
        // Back to "Seçiniz" as the source: shown, and the save refuses it.
        QTest::mouseClick(kaynak, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return (s = acikSayfa()) != nullptr; }, 2000));
        QTest::mouseClick(s->lines()[0], Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return kaynak->valueLabel()->text() == Static::getLangData("seciniz"); }, 2000));
        kaydetBas(p);
        // The message is compared by its text and not merely by its presence, so another message
        // cannot satisfy the wait.
        QVERIFY(EditorMachine::bekle([&] {
            return !m.cagrilar("snackBar").empty()
                   && m.cagrilar("snackBar").back().metin == Static::getLangData("lutfen_kaynak_depoyu_ve_hedef_depoyu_kontrol_ediniz");
        }));
        QVERIFY(m.istekler(kTransferYolu).isEmpty());
        // "Merkez" by keyboard, and what is shown goes on the wire.
        kaynak->setFocus();
        QTest::keyClick(kaynak, Qt::Key_Return);
        // From the first line, one step down reaches "Merkez". Here Return opens the sheet and
        // Space chooses; for the target it was the other way round.
        QVERIFY(QTest::qWaitFor([&] { return (s = acikSayfa()) != nullptr && s->lines().front()->hasFocus(); }, 2000));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(QTest::qWaitFor([&] { return kaynak->valueLabel()->text() == QStringLiteral("Merkez"); }, 2000));
        m.cevap(kTransferYolu, zarf(1, Json()));
        kaydetBas(p);
        QVERIFY(EditorMachine::bekle([&] { return m.istekler(kTransferYolu).size() == 1; }));
        // Warehouse 0 is sent as "0". It is a valid source, while -1 is the value for none.
        QCOMPARE(m.istekler(kTransferYolu)[0].field("kaynak_depo"), QStringLiteral("0"));
        QCOMPARE(m.istekler(kTransferYolu)[0].field("hedef_depo"), QStringLiteral("2"));
    }

    void pastTransfersNameTheirWarehouses()
    {
        // The first slip is complete. The second has no number and no salesman, a source that is
        // not in the list and -1 as its target, to show how each gap is drawn.
        m.cevap(kGecmisYolu, zarf(1, Json::array({Json{{"DATE_", "2026-12-15 09:00:00.000"}, {"FICHENO", "T-1"}, {"SALESMANREF", 4},
                                                   {"SOURCEINDEX", 0}, {"DESTINDEX", 1}},
                                              Json{{"DATE_", "2026-12-16 11:00:00.000"}, {"SOURCEINDEX", 7}, {"DESTINDEX", -1}}})));
        DepoTransferiPage *p = ac();
        // The filter is set before the tab is changed, because changing to the tab sends the
        // request.
        p->filtre()["KAYNAK_DEPO"] = "0";
        QSignalSpy geldi(p, &DepoTransferiPage::gecmisYuklendi);
        p->setSekme(1);
        QVERIFY(!geldi.isEmpty() || geldi.wait(3000));
        // Saving belongs to the working list, so its button is gone on the tab of past transfers.
        QVERIFY(!p->kaydetButonu()->isVisibleTo(p));
        const RestRequest r = m.istekler(kGecmisYolu).last();
        QCOMPARE(r.field("trCodeArray"), QStringLiteral("[25]"));
        QCOMPARE(r.field("kaynakDepo"), QStringLiteral("0"));
        QCOMPARE(r.field("hedefDepo"), QStringLiteral("-1"));
        QCOMPARE(r.field("tarih1"), QevAlan::duzMetin(p->filtre(), "tarih1"));
        QCOMPARE(p->gecmisDurumu(), DepoTransferiPage::GecmisDurumu::Liste);
        const std::vector<QStringList> s = p->gecmisSatirlari();
        QCOMPARE(s.size(), size_t(2));
        QCOMPARE(s[0], (QStringList{"15.12.2026", "T-1", "4", "Merkez", "Şube"}));
        // A missing number is empty and a missing salesman is -1. Warehouse 7 is unknown and drawn
        // as dashes, but -1 is found in the list, as the entry with the "choose" text.
        QCOMPARE(s[1], (QStringList{"16.12.2026", "", "-1", "- - - - -", Static::getLangData("seciniz")}));
        QCOMPARE(p->gecmisTablosu()->satirSayisi(), size_t(2));

        // The date tiles: today at first, a picked day on its tile and in the next request;
        // a cancelled pick changes nothing and asks nothing.
        auto kutu = [p](const char *ad) { return etiketMetni(p, ad); };
        const QString bugun = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(kutu("tarih1"), bugun);
        QCOMPARE(kutu("tarih2"), bugun);
        m.dialogs->cevapla(Json("2026-12-01"));
        runTask(p->tarihSec(1));
        QCOMPARE(kutu("tarih1"), QStringLiteral("01/12/2026"));
        QCOMPARE(kutu("tarih2"), bugun);
        // Two requests in all: the one from opening the tab and the one from the picked day.
        QCOMPARE(m.istekler(kGecmisYolu).size(), 2);
        // Only the start is compared, so a time after the day does not matter.
        QVERIFY(m.istekler(kGecmisYolu).last().field("tarih1").startsWith(QStringLiteral("2026-12-01")));
        // A null answer stands for a cancelled pick. The tile and the number of requests must both
        // stay as they were.
        m.dialogs->cevapla(Json());
        runTask(p->tarihSec(2));
        QCOMPARE(kutu("tarih2"), bugun);
        QCOMPARE(m.istekler(kGecmisYolu).size(), 2);

        // A failed request says so; the filter stays.
        m.cevap(kGecmisYolu, zarf(99, Json()));
        geldi.clear();
        runTask(p->depoTransferFisleri());
        // A failure has its own state, so it is not shown as a list without slips.
        QCOMPARE(p->gecmisDurumu(), DepoTransferiPage::GecmisDurumu::Hata);
        QCOMPARE(QevAlan::duzMetin(p->filtre(), "KAYNAK_DEPO"), QStringLiteral("0"));
    }

    void theHeadersCustomerAndSpecialCodeAndAnEditedLine()
    {
        // The line starts with VAT 18 and source 2, both different from what the edit must leave
        // behind.
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 10}, {"UOMREF", 5},
                                              {"AMOUNT", 2.0}, {"VAT", 18.0}, {"SOURCEINDEX", 2}}) > 0);
        DepoTransferiPage *p = ac();
        // A customer picked stays until a picker closes with one; closing without keeps it.
        m.dialogs->cevapla(Json{{"LOGICALREF", 7}, {"DEFINITION_", "Deniz Market"}});
        runTask(p->cariSec());
        QCOMPARE(p->cari().getInt("LOGICALREF"), std::optional<qint64>(7));
        // A picker closed without a customer gives null, and the customer chosen before must stay.
        m.dialogs->cevapla(Json());
        runTask(p->cariSec());
        QCOMPARE(p->cari().getQString("DEFINITION_"), QStringLiteral("Deniz Market"));

        // The special code comes from its picker; closing it without a choice empties it.
        auto kodSec = [&](const Json &donen) {
            // Started without waiting for its end: the task lasts until the picker closes, and the
            // picker is closed further down in this same function.
            QevGorev::baslat(p->ozelKodSec());
            QWidget *sayfa = nullptr;
            QVERIFY(EditorMachine::bekle([&] {
                // The picker is found by its object name under any top-level window, so the test
                // does not depend on where it is shown.
                for (QWidget *w : QApplication::topLevelWidgets())
                    if ((sayfa = w->findChild<QWidget *>(QStringLiteral("BelgeKodTanimlariPage"))))
                        return true;
                return false;
            }));
            QwModalRoute *r = QwModalRoute::of(sayfa);
            QVERIFY(r);
            // The function ends only when the old picker is deleted. Otherwise the next call could
            // find that one and close it again.
            QPointer<QWidget> giden(sayfa);
            r->kapat(donen);
            QVERIFY(EditorMachine::bekle([&] { return !giden; }));
        };
        kodSec(Json("TRF"));
        QVERIFY(EditorMachine::bekle([&] { return QevAlan::duzMetin(p->baslik(), "SPECODE") == QStringLiteral("TRF"); }));
        // Unlike the customer, a null from this picker empties the field, so "TRF" must be gone
        // afterwards.
        kodSec(Json());
        QVERIFY(EditorMachine::bekle([&] { return QevAlan::duzMetin(p->baslik(), "SPECODE").isEmpty(); }));

        // An edited line takes VAT 0 and the source chosen now.
        p->setKaynakDepo(1);
        // The edit works on a copy of the stored row with only the amount changed, so the other
        // changes seen below come from the page.
        Json satir = transferSatirlari()[0];
        satir["AMOUNT"] = 5.0;
        runTask(p->detayGuncelle(satir));
        const Json sonra = transferSatirlari()[0];
        QCOMPARE(QevAlan::ondalik(sonra, "AMOUNT"), std::optional<double>(5.0));
        // The page itself sets VAT from 18 to 0 and the source from 2 to the 1 chosen above,
        // whatever the row handed to it says.
        QCOMPARE(QevAlan::ondalik(sonra, "VAT"), std::optional<double>(0.0));
        QCOMPARE(QevAlan::tamSayi(sonra, "SOURCEINDEX"), std::optional<qint64>(1));
    }
};

// The class is declared in this source file, so its moc output is included right after the
// registration.
QEV_TEST_CLASS(DepoTransferiTest)
#include "depotransferitest.moc"
