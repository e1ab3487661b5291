// The serial/lot picker against the REST double over real HTTP: what each mode asks, the
// quantity rules, the local filter and the server search, what the check button hands
// back, and replies that fail or come too late.
#include "seriallotfixture.h"
#include "business/view/bllviewstokkarti.h"
#include "ui/qwsayfatablosu.h"
#include "pages/belge_islemleri/seri_lot/serilotlistepage.h"
#include "pages/belge_islemleri/seri_lot/serilotsatirlari.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

using namespace serilottest;

namespace {

// The load takes its fields from here: LOGICALREF goes out as stok_id and TRACKTYPE as sl_type,
// while NAME becomes the page's title.
const Json kIsiticiStok{{"LOGICALREF", 1008}, {"TRACKTYPE", 2}, {"NAME", "Su Isıtıcı"}};
const QString kGirenYolu = QStringLiteral("/api/Malzeme/GirenSeriLotHareketleri");
const QString kSeriLotAraYolu = QStringLiteral("/api/malzeme/SeriLotAra");

// Two serial numbers (maximum 1 and 2), a lot with 5 left and a serial number gone out.
Json isiticiGirisleri()
{
    // The slots address these rows by index, 0 to 3, so their order must stay. The lower-case
    // "sn-03" is what lets the filter test tell upper from lower case.
    return Json::array({giris("SN-01", 2, 1, 0), giris("SN-02", 2, 3, 1), giris("LOT-A", 1, 8, 3),
                        giris("sn-03", 2, 1, 1)});
}

QStringList seriLotKodlari(const Json &satirlar)
{
    // Keeps the order of the rows, so comparing the list also checks the order in which they were
    // returned.
    QStringList l;
    for (const Json &s : satirlar)
        l << toQString(s["SERI_LOT_CODE"].get<std::string>());
    return l;
}

} // namespace

// The slots drive the real page with taps, typed text and clicks, then check three sides: the
// requests the REST double received, the rows and quantities the page holds, and the alerts or
// pages the dialog double recorded. init renews the server, the user's storage and the dialog
// double around each slot, so counts such as "one request" start from zero.
class SeriLotListeTest : public QObject
{
    Q_OBJECT
    Makine m;
    std::unique_ptr<QevTestDialogService> dialogs;

    // Makes and shows the page, then waits for its load. Mode 3 is left out of the wait: it starts
    // from the hits passed in and asks the server nothing, so waiting would only use up the full
    // time limit. The result of the wait is not checked here; callers look at the rows instead.
    SeriLotListePage *ac(int mod, const Json &stok = kIsiticiStok, const Json &varyantlar = Json::array(),
                         const Json &hitler = Json::array())
    {
        auto *p = new SeriLotListePage(mod, stok, varyantlar, hitler);
        QSignalSpy yuklendi(p, &SeriLotListePage::yuklendi);
        m.goster(p);
        if (mod != 3)
            bekle(yuklendi);
        return p;
    }
    std::vector<QevTestDialogService::Cagri> uyarilar() const { return dialogs->cagrilar("alert"); }
    // Clicks a shown row: at its start (a tap on the row), or on its quantity field.
    static void tikla(SeriLotListePage *p, int k, bool alan)
    {
        // The offsets choose the target: 100 pixels in from the right edge lies on the quantity
        // field, 20 from the left on the plain row. The QVERIFY below leaves only this helper, so
        // the calling slot runs on after a failure that is already recorded.
        const QRect r = p->liste()->satirAlani(k, true);
        QVERIFY(!r.isEmpty());
        const QPoint nokta = alan ? QPoint(r.right() - 100, r.center().y()) : QPoint(r.left() + 20, r.center().y());
        QTest::mouseClick(p->liste()->viewport(), Qt::LeftButton, {}, nokta);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        dialogs = std::make_unique<QevTestDialogService>();
        // A slot that needs another reply must replace this default before it makes the page,
        // because the load goes out without further action.
        m.sv->setDefault(kGirenYolu, zarf(1, isiticiGirisleri()));
    }
    void cleanup()
    {
        // Torn down in the reverse order of init: the dialog double goes before the machine it was
        // set up on.
        dialogs.reset();
        m.kapat();
    }

    void theLoadAsksForTheModesWarehouse_data()
    {
        QTest::addColumn<int>("mod");
        QTest::addColumn<int>("depo"); // -1: the user has none
        QTest::addColumn<QString>("varyantlar");
        QTest::addColumn<QString>("depoNr");
        QTest::addColumn<QString>("varyantListesi");
        QTest::newRow("mode 1, the user's warehouse and a variant") << 1 << 3 << "[12]" << "3" << "[12]";
        QTest::newRow("mode 1 without a warehouse") << 1 << -1 << "[]" << "-1" << "[]";
        // Two rules in one row: warehouse 0 is a value of its own and goes out as "0", unlike the
        // missing one, which gives "-1"; and the text "12" is sent as the number 12.
        QTest::newRow("mode 1, a variant reference as text") << 1 << 0 << "[\"12\"]" << "0" << "[12]";
        // The user does have warehouse 3 here, so the "-1" comes from the mode and not from a
        // missing key.
        QTest::newRow("mode 2 looks in every warehouse") << 2 << 3 << "[]" << "-1" << "[]";
    }
    void theLoadAsksForTheModesWarehouse()
    {
        QFETCH(int, mod);
        QFETCH(int, depo);
        QFETCH(QString, varyantlar);
        QFETCH(QString, depoNr);
        QFETCH(QString, varyantListesi);
        // The user must be stored before the page is made, since the warehouse in its request
        // comes from there.
        QVERIFY(kullanici(depo < 0 ? std::nullopt : std::optional<int>(depo)));
        SeriLotListePage *p = ac(mod, kIsiticiStok, Json::parse(varyantlar.toStdString()));
        const auto istekler = m.sv->requestsTo(kGirenYolu);
        QCOMPARE(istekler.size(), 1);
        // The list comparison covers names, number and order of the fields, so an added or renamed
        // field fails here too.
        QCOMPARE(istekler[0].fieldNames(), (QStringList{"stok_id", "sl_type", "depoNr", "varyant_id_list"}));
        QCOMPARE(istekler[0].field("stok_id"), QStringLiteral("1008"));
        QCOMPARE(istekler[0].field("sl_type"), QStringLiteral("2"));
        QCOMPARE(istekler[0].field("depoNr"), depoNr);
        QCOMPARE(istekler[0].field("varyant_id_list"), varyantListesi);
        QCOMPARE(p->gosterilen().size(), size_t(4));
        QCOMPARE(p->baslik(), QStringLiteral("Su Isıtıcı"));
        QVERIFY(!p->listeButonu()->isHidden());
    }

    void quantitiesKeepToTheMaximum()
    {
        SeriLotListePage *p = ac(1);
        // G is AMOUNT and K is CIKAN_MIKTAR; Max is their difference, 8 - 3 = 5. The "0" before it
        // is the quantity chosen so far.
        QCOMPARE(p->satirMetinleri(2), (QStringList{"LOT-A", "SKT: 2027-01-31", "G: 8", "K: 3", "0", "Max: 5"}));
        QVERIFY(!p->kirmizi(2));

        // The maximum itself is taken; above it the field shows the stored value again.
        tikla(p, 2, true);
        auto *alan = qobject_cast<QwInputField *>(p->liste()->ustteki());
        QVERIFY(alan);
        // The old value is selected when the field opens, so typing replaces it instead of adding
        // digits to the "0".
        QCOMPARE(alan->lineEdit()->selectedText(), QStringLiteral("0"));
        yaz(alan, QStringLiteral("5"));
        QCOMPARE(p->satirlar().kullanilacak(2), 5.0);
        QVERIFY(p->kirmizi(2));
        QVERIFY(uyarilar().empty());
        yaz(alan, QStringLiteral("6"));
        // 6 is above the maximum of 5, so the stored 5 stays, the field goes back to "5" and one
        // alert is raised.
        QCOMPARE(p->satirlar().kullanilacak(2), 5.0);
        QCOMPARE(alan->text(), QStringLiteral("5"));
        QCOMPARE(uyarilar().size(), size_t(1));
        QCOMPARE(uyarilar()[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyarilar()[0].metin, Static::getLangData("kullanim_miktarinin_uzerine"));
        // Guards the comparison above: if the lookup gave back the key itself for a missing
        // translation, both sides would match without any real text.
        QVERIFY(uyarilar()[0].metin != QStringLiteral("kullanim_miktarinin_uzerine"));
        // The decimal comma is read as a decimal point, so "2,5" is stored as 2.5.
        yaz(alan, QStringLiteral("2,5"));
        QCOMPARE(p->satirlar().kullanilacak(2), 2.5);
        // A cleared field stores 0: the row drops out of the result.
        yaz(alan, QString());
        QCOMPARE(p->satirlar().kullanilacak(2), 0.0);

        // Taps: a serial number of maximum 1 switches between 0 and 1; one of maximum 2
        // counts up and then back; a lot ignores taps; one with nothing left stays 0.
        tikla(p, 0, false);
        QCOMPARE(p->satirlar().kullanilacak(0), 1.0);
        tikla(p, 0, false);
        QCOMPARE(p->satirlar().kullanilacak(0), 0.0);
        // From 0 the taps give 1, then 2, the maximum (3 - 1); the next steps back to 1, not to 0,
        // and the one after goes up again.
        for (double beklenen : {1.0, 2.0, 1.0, 2.0}) {
            p->dokunuldu(1);
            QCOMPARE(p->satirlar().kullanilacak(1), beklenen);
        }
        p->dokunuldu(2);
        QCOMPARE(p->satirlar().kullanilacak(2), 0.0);
        p->dokunuldu(3);
        QCOMPARE(p->satirlar().kullanilacak(3), 0.0);
        // Still the one alert from typing 6: a smaller value, a cleared field and taps, even on a
        // row with nothing left, raise none.
        QCOMPARE(uyarilar().size(), size_t(1));
    }

    void theCheckReturnsEveryChosenRowAsTheServerSentIt()
    {
        SeriLotListePage *p = ac(1);
        p->dokunuldu(0); // SN-01: 1
        p->dokunuldu(1); // SN-02: 1
        // The local filter is case-sensitive and leaves the quantities alone.
        yaz(p->aramaCubugu()->field(), QStringLiteral("sn"));
        enter(p->aramaCubugu()->field());
        // gosterilen holds indexes into the full list, not positions on the screen: "sn" matches
        // only the row at index 3.
        QCOMPARE(p->gosterilen(), std::vector<int>{3});
        // The count is still that of the first load, which shows that the filter works on the rows
        // already held.
        QCOMPARE(m.sv->requestsTo(kGirenYolu).size(), 1);
        yaz(p->aramaCubugu()->field(), QStringLiteral("SN-0"));
        enter(p->aramaCubugu()->field());
        QCOMPARE(p->gosterilen(), (std::vector<int>{0, 1}));
        p->dokunuldu(1); // SN-02 again: 2
        yaz(p->aramaCubugu()->field(), QStringLiteral("LOT"));
        enter(p->aramaCubugu()->field());
        QCOMPARE(p->gosterilen(), std::vector<int>{2});
        yaz(p->aramaCubugu()->field(), QString());
        enter(p->aramaCubugu()->field());
        QCOMPARE(p->gosterilen().size(), size_t(4));
        // The filter is put back to "LOT" so that both chosen rows are out of sight when the check
        // button is pressed.
        yaz(p->aramaCubugu()->field(), QStringLiteral("LOT"));
        enter(p->aramaCubugu()->field());

        // The collector is attached before the click, because the click is what hands the result
        // over.
        auto kapandi = sonuclar(p);
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        QCOMPARE(kapandi->size(), size_t(1));
        const Json sonuc = (*kapandi)[0];
        // Rows hidden by the filter are returned, in list order, with every key kept.
        QCOMPARE(seriLotKodlari(sonuc), (QStringList{"SN-01", "SN-02"}));
        // Built from the entry as it was sent, including SLREF, which the page does not know, plus
        // the one key the page adds. Comparing whole objects catches any lost or altered key. The
        // 2.0 comes from two taps, one before and one during a filter.
        Json beklenen = isiticiGirisleri()[1];
        beklenen["KULLANILACAK_MIKTAR"] = 2.0;
        QCOMPARE(sonuc[1], beklenen);
        QCOMPARE(sonuc[0]["KULLANILACAK_MIKTAR"], Json(1.0));
    }

    void mode3SearchesTheServerAndReplacesTheRows()
    {
        // With no warehouse, the search below sends depoNr "0", whereas the load of mode 1 sends
        // "-1" for the same user.
        QVERIFY(kullanici(std::nullopt));
        // Two hits with the same code stay two rows: the second keeps its own figures, 9 - 2 = 7
        // left.
        SeriLotListePage *p = ac(3, Json(), Json::array(), Json::array({giris("LOT-B", 1, 4, 0), giris("LOT-B", 1, 9, 2)}));
        QCOMPARE(p->baslik(), QStringLiteral("Online"));
        QVERIFY(p->listeButonu()->isHidden());
        QVERIFY(m.sv->requestsTo(kGirenYolu).isEmpty());
        QCOMPARE(p->satirMetinleri(1),
                 (QStringList{"LOT-B", "Isıtıcı", "SKT: 2027-01-31", "G: 9", "K: 2", "0", "Max: 7"}));
        // 4 is exactly the first row's maximum (4 - 0), so it is accepted; the empty result at the
        // end therefore shows that the search dropped the row together with its quantity.
        miktarDegisti(p, 0, "4");

        m.sv->setDefault(kSeriLotAraYolu, zarf(1, Json::array({giris("LOT-C", 1, 3, 0)})));
        QSignalSpy yuklendi(p, &SeriLotListePage::yuklendi);
        yaz(p->aramaCubugu()->field(), QStringLiteral("LOT-C"));
        enter(p->aramaCubugu()->field());
        QVERIFY(bekle(yuklendi));
        const auto istekler = m.sv->requestsTo(kSeriLotAraYolu);
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].fieldNames(), (QStringList{"aranan", "depoNr"}));
        QCOMPARE(istekler[0].field("aranan"), QStringLiteral("LOT-C"));
        QCOMPARE(istekler[0].field("depoNr"), QStringLiteral("0"));
        QCOMPARE(p->satirlar().sayi(), 1);
        QCOMPARE(p->satirlar().kod(0), QStringLiteral("LOT-C"));
        // The quantity of a replaced row is not returned.
        auto kapandi = sonuclar(p);
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        QCOMPARE((*kapandi)[0], Json::array());
    }

    void mode2HasNoFieldsButTapsStillCount()
    {
        SeriLotListePage *p = ac(2);
        QCOMPARE(p->satirMetinleri(0), (QStringList{"SN-01", "SKT: 2027-01-31", "G: 1", "K: 0"}));
        // No field is given in this mode, and the row's texts end before the quantity and "Max". A
        // click where the field would be therefore counts as a tap on the row and sets 1.
        QVERIFY(!p->miktarDuzenle(0));
        tikla(p, 0, true);
        QVERIFY(!p->liste()->ustteki());
        QCOMPARE(p->satirlar().kullanilacak(0), 1.0);
        auto kapandi = sonuclar(p);
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        QCOMPARE(seriLotKodlari((*kapandi)[0]), QStringList{"SN-01"});
    }

    void aFailedOrLateReplyShowsNothing_data()
    {
        QTest::addColumn<int>("durum");
        QTest::addColumn<QByteArray>("govde");
        QTest::newRow("refused") << 500 << QByteArray("{\"Sonuc\":99}");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>");
        QTest::newRow("no list") << 200 << QByteArray("{\"Sonuc\":1,\"SonucMesaji\":\"\",\"SonucJSON\":{\"a\":1}}");
        // The 7 is skipped and the entry "A" stays, so this case alone leaves one row; the other
        // replies leave none.
        QTest::newRow("an element that is no map") << 200 << QByteArray("{\"Sonuc\":1,\"SonucJSON\":[{\"SERI_LOT_CODE\":\"A\"},7]}");
        // Read while the reply is decoded: a broken row refuses the whole reply, no row stays.
        QTest::newRow("a broken row") << 200
                                      << QByteArray("{\"Sonuc\":1,\"SonucJSON\":[{\"SERI_LOT_CODE\":\"A\"},"
                                                    "{\"SERI_LOT_CODE\":\"B\",\"AMOUNT\":1.}]}");
    }
    void aFailedOrLateReplyShowsNothing()
    {
        QFETCH(int, durum);
        QFETCH(QByteArray, govde);
        m.sv->setDefault(kGirenYolu, RestReply(durum, govde));
        SeriLotListePage *p = ac(1);
        // An element that is no map is no row; nothing else fails the list.
        QCOMPARE(p->satirlar().sayi(), QTest::currentDataTag() == QByteArray("an element that is no map") ? 1 : 0);
        QVERIFY(uyarilar().empty());

        // A reply after the page went away touches nothing.
        RestReply gec = zarf(1, isiticiGirisleri());
        gec.delay = std::chrono::milliseconds(300);
        m.sv->setDefault(kGirenYolu, gec);
        // Made directly and not through ac, which would wait for the reply; here the page has to
        // be gone before the reply comes.
        QPointer<SeriLotListePage> q(new SeriLotListePage(1, kIsiticiStok, Json::array(), Json::array()));
        // 2 counts the first page's request as well. Waiting for it makes sure that the second
        // request has reached the server before its page is deleted.
        QTRY_COMPARE(m.sv->requestsTo(kGirenYolu).size(), 2);
        delete q.data();
        // Longer than the 300 ms delay, so the late reply falls due while the event loop is still
        // running and would show up as an alert or a crash.
        QTest::qWait(500);
        QVERIFY(uyarilar().empty());
    }

    void theListButtonAndTheMakerOpenThePages()
    {
        SeriLotListePage *p = ac(1);
        QTest::mouseClick(p->listeButonu(), Qt::LeftButton);
        // The dialog double records the request for the page, so the name can be checked from the
        // call.
        const auto sayfalar = dialogs->cagrilar("page");
        QCOMPARE(sayfalar.size(), size_t(1));
        QCOMPARE(sayfalar[0].baslik, QStringLiteral("SeriLotTanimlamalariPage"));

        // The item area makes the picker through its maker, as registered by the page table.
        const auto kurucu = BllViewStokKarti::seriLotListePageKurucu();
        QVERIFY(kurucu);
        // The page is never shown, so no window takes it over and the unique_ptr must delete it.
        // The hit goes in as the fourth argument, and mode 3 takes its one row from there without
        // a load.
        std::unique_ptr<QObject> s(kurucu(3, Json(), Json::array(), Json::array({giris("X", 2, 1, 0)}), Json::array()));
        auto *sayfa = qobject_cast<SeriLotListePage *>(s.get());
        QVERIFY(sayfa);
        QCOMPARE(sayfa->mod(), 3);
        QCOMPARE(sayfa->satirlar().sayi(), 1);
    }

private:
    // Types a quantity through the row's own field, so the value passes the same check as a user's
    // input. It needs a mode that has fields, as miktarDuzenle gives null in mode 2.
    static void miktarDegisti(SeriLotListePage *p, int k, const char *metin)
    {
        QwInputField *alan = p->miktarDuzenle(k);
        QVERIFY(alan);
        yaz(alan, QString::fromUtf8(metin));
    }
};

QEV_TEST_CLASS(SeriLotListeTest)
#include "serilotlistetest.moc"
