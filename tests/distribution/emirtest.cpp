// The distribution orders: the list with its states, the order editor, the order's
// dispatch notes with the picker's additions, and the detail editor.
#include "dagitimfixture.h"
#include "basma.h"
#include "pages/belge_islemleri/dagitim/dagitimemridetaylarpage.h"
#include "pages/belge_islemleri/dagitim/dagitimemridetayyonetimpage.h"
#include "pages/belge_islemleri/dagitim/dagitimemripage.h"
#include "pages/belge_islemleri/dagitim/dagitimemriyonetimpage.h"
#include "qevtestregistry.h"
#include "ui/qwalertdialog.h"
#include "ui/qwdatetime.h"
#include "ui/qwlisttilesecim.h"
#include "ui/qwselectbox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace dagitimtest;

namespace {
// Drives the order and dispatch note pages against canned server replies and checks both what they
// show and the exact requests they send. Lists are placed on the navigator, while pickers and
// editors run as modals whose result arrives in a shared optional that stays empty as long as they
// are open. These three sample orders feed the list tests, and the first also feeds the editor
// tests. They are uneven on purpose of coverage: the first is complete, the second has state 2 and
// no vehicle, and the third has no state at all.
Json emirler()
{
    return Json::array({Json{{"ID", 11}, {"FIS_NO", "DE-1"}, {"OZEL_KOD", "SABAH"}, {"TARIH", "2026-12-16 09:00:00.000"},
                             {"ARAC_ID", 3}, {"ROTA_ID", 7}, {"AMBAR", 2}, {"SATICI_ID", 702}, {"DURUM", 1}},
                        Json{{"ID", 12}, {"FIS_NO", "DE-2"}, {"DURUM", 2}, {"ARAC_ID", 0}},
                        Json{{"ID", 13}, {"FIS_NO", "DE-3"}}});
}
// Reads a cell by zero-based row and column through the table model's default display role, so
// tests compare the text a user sees and not the Json behind it.
QString hucre(DagitimListeSayfasi *p, int satir, int sutun)
{
    QwAdvancedTableModel *m = p->tablo()->model();
    return m->data(m->index(satir, sutun)).toString();
}
} // namespace

// Each test slot gets a newly opened fixture from init and queues its own replies. Signal spies
// are created before the action they watch, because a QSignalSpy does not see signals sent
// earlier.
class DagitimEmriTest : public QObject
{
    Q_OBJECT
    DagitimMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup()
    {
        // simdiSaati() returns a reference to a clock value that outlives the page. Clearing it
        // keeps the time fixed by one test from reaching the next, even when that test stopped at
        // a failed check.
        DagitimEmriDetaylarPage::simdiSaati() = QDateTime();
        m.kapat();
    }

    void theListShowsReferencesAndStates()
    {
        m.cevap("/Belge/DagitimEmriListesi", zarf(1, emirler()));
        auto *p = new DagitimEmriPage;
        QVERIFY(yuklenmisBekle(m.it(p)));
        QCOMPARE(p->baslik(), QStringLiteral("Dağıtım Emirleri"));
        QCOMPARE(basliklar(p), (QStringList{"Fiş No", "Özel Kod", "Tarih", "Araç", "Rota", "Ambar", "Durum"}));
        QCOMPARE((*p->tablo()->columns())[2].cellType, EnmCellType::dateTime);
        QCOMPARE(m.istekler("/Belge/DagitimEmriListesi").first().form, (RestFields{{"aranan", ""}}));
        // Vehicle, route and warehouse appear as the bare references 3, 7 and 2 of the order; the
        // list does not turn them into names.
        QCOMPARE((QStringList{hucre(p, 0, 3), hucre(p, 0, 4), hucre(p, 0, 5)}), (QStringList{"3", "7", "2"}));
        // DURUM 1 reads "Beklemede" and DURUM 2 "Sevkedildi". The third order has no DURUM and
        // reads "Sevkedildi" too, so everything that isn't known to be waiting counts as
        // dispatched here.
        QCOMPARE((QStringList{hucre(p, 0, 6), hucre(p, 1, 6), hucre(p, 2, 6)}),
                 (QStringList{"Beklemede", "Sevkedildi", "Sevkedildi"}));
        QVERIFY(p->ekleButonu());
        // From here on the server answers with result code 99 and no data. The failed search must
        // give one alert and leave the three rows already loaded in place.
        m.cevap("/Belge/DagitimEmriListesi", zarf(99, Json()));
        yaz(p->aramaCubugu(), QStringLiteral("DE"), true);
        QVERIFY(yuklenmisBekle(p));
        QCOMPARE(m.uyarilar(), QStringList{kHata});
        QCOMPARE(p->satirlar().size(), size_t(3));
    }

    // In single-choice mode the page runs as a modal and a tapped row becomes its result, where
    // the normal page opens a menu.
    void thePickerHasNoBackArrowAndStillAdds()
    {
        m.cevap("/Belge/DagitimEmriListesi", zarf(1, emirler()));
        auto *p = new DagitimEmriPage(EnmSayfaTip::tekliSecim);
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(p, sonuc);
        QVERIFY(yuklenmisBekle(p));
        QVERIFY(!p->findChild<QToolButton *>("geriButonu"));
        QSignalSpy kapandi(p, &DagitimEmriPage::editorKapandi);
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        QTRY_COMPARE(int(kapandi.size()), 1);
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("DagitimEmriYonetimPage"));
        // Opening and closing the editor must not end the picker: the result is still empty until
        // a row is tapped.
        QVERIFY(!sonuc->has_value());
        satiraTikla(p, 1);
        QTRY_VERIFY(sonuc->has_value());
        // The result is the whole order record, not just its ID, so callers can read the other
        // fields from it.
        QVERIFY(ayniHarita(**sonuc, emirler()[1]));
    }

    void aRowOpensTheMenuTitledWithTheSlipNumber()
    {
        m.cevap("/Belge/DagitimEmriListesi", zarf(1, emirler()));
        // The details page loads its own list as soon as it opens, so its reply is prepared before
        // the menu is used.
        m.cevap("/Belge/DagitimEmriDetayListesi", zarf(1, Json::array()));
        auto *p = new DagitimEmriPage;
        QVERIFY(yuklenmisBekle(m.it(p)));
        satiraTikla(p, 0);
        QwAlertDialog *menu = nullptr;
        // The menu appears some time after the tap. The assignment inside the polled condition
        // stores the pointer as soon as acikMenu() returns one.
        QTRY_VERIFY((menu = acikMenu()));
        QSignalSpy kapandi(p, &DagitimEmriPage::editorKapandi);
        QTest::mouseClick(menu->findChild<QToolButton *>("duzenle"), Qt::LeftButton);
        QTRY_COMPARE(int(kapandi.size()), 1);
        // Closing the editor reloads the list: the first request came from opening the page, the
        // second from this.
        QVERIFY(m.istekBekle("/Belge/DagitimEmriListesi", 2));
        // The old menu has to be gone before the row is tapped again, otherwise acikMenu() could
        // return it and the next click would go to the wrong dialog.
        QTRY_VERIFY(!acikMenu());
        satiraTikla(p, 0);
        QTRY_VERIFY((menu = acikMenu()));
        QTest::mouseClick(menu->findChild<QToolButton *>("detaylar"), Qt::LeftButton);
        // The details are on the navigator by the time the menu goes.
        QVERIFY(m.nav->findChild<DagitimEmriDetaylarPage *>());
        QCOMPARE(m.nav->findChild<DagitimEmriDetaylarPage *>()->baslik(), QStringLiteral("DE-1"));
        QTRY_VERIFY(!acikMenu());
    }

    // Confirms a new order without touching a field, which pins down the default values the editor
    // sends.
    void anUntouchedNewOrder()
    {
        m.cevap("/Belge/DagitimEmriEkleGuncelle", zarf(1, Json()));
        // Taken before the editor is built, so the editor's default date should lie just after it.
        // The check below allows five seconds for a slow run.
        const QDateTime once = QDateTime::currentDateTime();
        auto *e = new DagitimEmriYonetimPage;
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QCOMPARE(e->baslik(), QStringLiteral("Yeni"));
        QVERIFY(!e->silButonu());
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        const Json g = m.sonJson("/Belge/DagitimEmriEkleGuncelle", "dataJSON");
        const QDateTime tarih = QDateTime::fromString(QString::fromStdString(g["TARIH"].get<std::string>()),
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        QVERIFY(tarih.isValid() && qAbs(once.msecsTo(tarih)) < 5000);
        // TARIH is copied from the sent record because it has been checked separately above. The
        // other defaults are 0 or empty, except the salesman at -1 and the state at 1.
        Json beklenen{{"ID", 0}, {"FIS_NO", ""}, {"TARIH", g["TARIH"]}, {"OZEL_KOD", ""}, {"ARAC_ID", 0},
                      {"ROTA_ID", 0}, {"AMBAR", 0}, {"SATICI_ID", -1}, {"DURUM", 1}};
        // Comparing the text is stricter than comparing the values: as Json, 0 equals 0.0, but
        // their dumps differ.
        QCOMPARE(g.dump(), beklenen.dump());
        const auto notlar = m.cagrilar("snackBar");
        QCOMPARE(notlar.size(), size_t(1));
        QCOMPARE(notlar[0].baslik + "/" + notlar[0].metin, kBasarili);
        QCOMPARE(notlar[0].sure, 2000);
        QVERIFY(m.cagrilar("loading").empty());
        QVERIFY(m.uyarilar().isEmpty());
    }

    // Runs the test below twice, once with both lookups answered and once with both failing.
    void anExistingOrderLooksUpItsRouteThenItsVehicle_data()
    {
        QTest::addColumn<bool>("bulunur");
        QTest::newRow("bulundu") << true;
        QTest::newRow("bulunamadı, sessiz") << false;
    }
    // Opens a stored order, changes some fields and checks that the saved record differs from the
    // loaded one only in those.
    void anExistingOrderLooksUpItsRouteThenItsVehicle()
    {
        QFETCH(bool, bulunur);
        QVERIFY(m.koy("M_WAREHOUSE", Json{{"NR", 2}, {"NAME", "Merkez"}}));
        QVERIFY(m.koy("M_WAREHOUSE", Json{{"NR", 5}, {"NAME", "Şube"}}));
        QVERIFY(m.koy("M_SLSMAN", Json{{"LOGICALREF", 702}, {"CODE", "S1"}, {"DEFINITION_", "Ahmet"}}));
        // The two failures are of different kinds: the route lookup gets HTTP status 500 with an
        // empty body, the vehicle lookup a well-formed envelope with result code 2. Neither may
        // raise an alert.
        m.cevap("/Tanimlamalar/RotaGetirID", bulunur ? zarf(1, Json{{"ID", 7}, {"ACIKLAMA", "Konak"}}) : RestReply(500, ""));
        m.cevap("/Tanimlamalar/AracGetirID", bulunur ? zarf(1, Json{{"LOGICALREF", 3}, {"DEFINITION", "Isuzu"}}) : zarf(2, Json()));
        m.cevap("/Belge/DagitimEmriEkleGuncelle", zarf(1, Json()));
        Json emir = emirler()[0];
        // A field the editor has no input for. It must come back in the saved record, so the
        // editor has to change the loaded record and not build a new one.
        emir["EK_ALAN"] = "x";
        auto *e = new DagitimEmriYonetimPage(emir);
        QSignalSpy doldu(e, &DagitimEmriYonetimPage::dolduruldu);
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QVERIFY(doldu.wait(3000));
        QCOMPARE(e->baslik(), QStringLiteral("DE-1"));
        const auto &istekler = m.sunucu->requests();
        QStringList yollar;
        for (const RestRequest &r : istekler)
            yollar << r.pathText();
        // The complete list of requests so far, in order. Besides fixing route before vehicle, it
        // shows that warehouses and salesmen are not fetched from the server but come from the
        // tables filled above.
        QCOMPARE(yollar, (QStringList{api("/Tanimlamalar/RotaGetirID"), api("/Tanimlamalar/AracGetirID")}));
        QCOMPARE(istekler[0].form, (RestFields{{"id", "7"}}));
        QCOMPARE(istekler[1].form, (RestFields{{"id", "3"}}));
        QVERIFY(m.uyarilar().isEmpty());
        QCOMPARE(e->rotaSatiri()->valueText(), bulunur ? QStringLiteral("Konak") : QStringLiteral("Rota seçiniz.."));
        QCOMPARE(e->aracSatiri()->valueText(), bulunur ? QStringLiteral("Isuzu") : QStringLiteral("Sevkiyat aracı seçiniz.."));
        QCOMPARE(e->ambarlar().size(), size_t(2));
        // The salesman choices start with an added "Seçiniz" entry of reference -1, which makes
        // two entries from one stored salesman. The warehouses get no such entry, so two stored
        // rows give two choices.
        QCOMPARE(e->saticilar()[0], (Json{{"LOGICALREF", -1}, {"DEFINITION_", "Seçiniz"}}));
        QCOMPARE(e->saticilar().size(), size_t(2));

        e->saticiSec(Json(-1));
        // The warehouse is given as the text "5" but must be sent as the number 5.
        e->ambarSec(Json("5"));
        // The time of day is dropped on saving: 15:45 on 20 December goes out as "2026-12-20
        // 00:00:00.000".
        e->tarihSec(QDateTime(QDate(2026, 12, 20), QTime(15, 45)));
        // The quotation marks check that the note is escaped properly inside the dataJSON field.
        // The loaded order had no ACIKLAMA, so this also adds a new key.
        yaz(e->alan("ACIKLAMA"), QStringLiteral("Oglen \"cikis\""));
        // The vehicle is cleared only in the run where it was found.
        if (bulunur)
            QTest::mouseClick(e->aracSatiri()->deleteButton(), Qt::LeftButton);
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        Json beklenen = emir;
        beklenen["SATICI_ID"] = -1;
        beklenen["AMBAR"] = 5;
        beklenen["TARIH"] = "2026-12-20 00:00:00.000";
        beklenen["ACIKLAMA"] = "Oglen \"cikis\"";
        // Clearing the vehicle sends 0. After a failed lookup the row shows its prompt, yet the
        // stored reference 3 must still be sent, or saving would silently detach the vehicle from
        // the order.
        beklenen["ARAC_ID"] = bulunur ? 0 : 3;
        QCOMPARE(m.sonJson("/Belge/DagitimEmriEkleGuncelle", "dataJSON"), beklenen);
    }

    // Works the two select boxes as a user would, by mouse and by keyboard, and checks that the
    // label on screen and the reference sent belong to the same entry.
    void theChoicesShowWhatTheySend()
    {
        QVERIFY(m.koy("M_WAREHOUSE", Json{{"NR", 2}, {"NAME", "Merkez"}}));
        QVERIFY(m.koy("M_WAREHOUSE", Json{{"NR", 5}, {"NAME", "Şube"}}));
        QVERIFY(m.koy("M_SLSMAN", Json{{"LOGICALREF", 701}, {"CODE", "S0"}, {"DEFINITION_", "Elif"}}));
        QVERIFY(m.koy("M_SLSMAN", Json{{"LOGICALREF", 702}, {"CODE", "S1"}, {"DEFINITION_", "Ahmet"}}));
        m.cevap("/Tanimlamalar/RotaGetirID", zarf(2, Json()));
        m.cevap("/Tanimlamalar/AracGetirID", zarf(2, Json()));
        m.cevap("/Belge/DagitimEmriEkleGuncelle", zarf(1, Json()));
        Json emir = emirler()[0];
        // Starting at 701 makes the first pick, 702, a real change.
        emir["SATICI_ID"] = 701;
        auto *e = new DagitimEmriYonetimPage(emir);
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        auto *satici = e->findChild<QwSelectBox *>(QStringLiteral("saticiSecimi"));
        auto *ambar = e->findChild<QwSelectBox *>(QStringLiteral("ambarSecimi"));
        QVERIFY(satici && ambar);
        QCOMPARE(satici->valueLabel()->text(), QStringLiteral("Elif"));
        QCOMPARE(ambar->valueLabel()->text(), QStringLiteral("Merkez"));
        // Finds the open selection sheet among all widgets of the application. A sheet that has
        // finished can still be visible for a moment, so bitti() rules it out; otherwise the next
        // round could click on the previous sheet.
        const auto acikSayfa = [] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *s = qobject_cast<QwSelectBoxSheet *>(w); s && s->isVisible() && !s->bitti())
                    return s;
            // The cast gives both return statements the same type, which a lambda without a
            // declared return type needs.
            return static_cast<QwSelectBoxSheet *>(nullptr);
        };
        // The salesman by mouse: "Ahmet", then "Seçiniz".
        for (const auto &[satir, metin] : {std::pair{2, "Ahmet"}, std::pair{0, "Seçiniz"}, std::pair{2, "Ahmet"}}) {
            QTest::mouseClick(satici, Qt::LeftButton);
            QwSelectBoxSheet *s = nullptr;
            QTRY_VERIFY((s = acikSayfa()) != nullptr);
            QTest::mouseClick(s->lines()[satir], Qt::LeftButton);
            // Waiting for the label makes sure the choice has been taken over before the next
            // round opens the box again.
            QTRY_COMPARE(satici->valueLabel()->text(), QString::fromUtf8(metin));
        }
        // The warehouse by keyboard: one line down from "Merkez".
        QApplication::setActiveWindow(ambar->window());
        // The box is opened by a key press, so it needs the keyboard focus first.
        ambar->setFocus();
        QTest::keyClick(ambar, Qt::Key_Space);
        QwSelectBoxSheet *s = nullptr;
        // The keys below go to whichever widget has the focus. Without this wait they could be
        // sent before the sheet has moved it to its first line.
        QTRY_VERIFY((s = acikSayfa()) != nullptr && s->lines().front()->hasFocus());
        // The focus widget is asked for again on each key because Down moves it, here from
        // "Merkez" to "Şube", whose NR 5 is expected in the saved order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(ambar->valueLabel()->text(), QStringLiteral("Şube"));
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        const Json g = m.sonJson("/Belge/DagitimEmriEkleGuncelle", "dataJSON");
        QCOMPARE(g["SATICI_ID"], Json(702));
        QCOMPARE(g["AMBAR"], Json(5));
    }

    void deleteAndFailure()
    {
        m.cevap("/Tanimlamalar/RotaGetirID", zarf(2, Json()));
        m.cevap("/Tanimlamalar/AracGetirID", zarf(2, Json()));
        m.cevap("/Belge/DagitimEmriSil", zarf(99, Json()));
        // The order has no ID, so the delete request is expected to carry "-1".
        auto *e = new DagitimEmriYonetimPage(Json{{"FIS_NO", "DE-9"}});
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QTest::mouseClick(e->silButonu(), Qt::LeftButton);
        // A refused delete shows the error and keeps the editor open, so the same button can be
        // pressed again below.
        QTRY_COMPARE(m.uyarilar(), QStringList{kHata});
        QVERIFY(!sonuc->has_value());
        QCOMPARE(m.istekler("/Belge/DagitimEmriSil").first().form, (RestFields{{"id", "-1"}}));
        m.cevap("/Belge/DagitimEmriSil", zarf(1, Json()));
        QTest::mouseClick(e->silButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        // Only the successful second attempt shows a snack bar.
        QCOMPARE(m.cagrilar("snackBar").size(), size_t(1));
    }

    // Follows the add button twice, first with nothing chosen and then with three dispatch notes
    // of which the second is refused by the server.
    void theDetailsAddEveryChosenDispatchNoteInOrder()
    {
        // The page takes its current time from here, which makes the picker's date range and the
        // delivery date below predictable.
        DagitimEmriDetaylarPage::simdiSaati() = QDateTime(QDate(2026, 12, 17), QTime(8, 30, 0));
        m.cevap("/Belge/DagitimEmriDetayListesi",
                zarf(1, Json::array({Json{{"ID", 1}, {"IRSALIYE_NO", "IRS-1"}, {"DURUM", 2}, {"CARI_ADI", "Kaya"}}})));
        // Unlike cevap, these replies are queued and used up one per request: success, failure,
        // success.
        m.sirala("/Belge/DagitimEmriDetayEkleGuncelle", zarf(1, Json()));
        m.sirala("/Belge/DagitimEmriDetayEkleGuncelle", zarf(99, Json()));
        m.sirala("/Belge/DagitimEmriDetayEkleGuncelle", zarf(1, Json()));
        auto *p = m.it(new DagitimEmriDetaylarPage(Json{{"ID", 11}, {"FIS_NO", "DE-1"}}));
        QVERIFY(yuklenmisBekle(p));
        QCOMPARE(m.istekler("/Belge/DagitimEmriDetayListesi").first().form,
                 (RestFields{{"aranan", ""}, {"dagitimEmriID", "11"}, {"durum", "-1"}}));
        QCOMPARE(basliklar(p), (QStringList{"İrsaliye", "Fatura", "Fiş Tarihi", "Durum", "Cari", "Satıcı", "Adres 1",
                                            "Adres 2", "İl", "İlçe", "Mahalle"}));
        QCOMPARE(hucre(p, 0, 3), QStringLiteral("Sevkedildi"));
        // The range starts 14 days before the fixed time: 17 December 08:30 gives 3 December
        // 08:30. The order has no warehouse or salesman, so 0 and -1 are passed.
        QCOMPARE(p->seciciArgumanlari(), (Json{{"modul", 3}, {"ilkSekme", 1}, {"sayfaTuru", "cokluSecim"}, {"ambarNo", 0},
                                               {"saticiRef", -1}, {"tarih1", "2026-12-03T08:30:00"}}));

        // Nothing chosen: nothing sent, no reload. The picker is made as large as the
        // window allows, not at the few rows of its own hint.
        QSize seciciBoyu;
        // Called while the picker is opening, which is the moment its size can be read. The picker
        // is recognised by its class name, so its type need not be known here.
        m.dialogs->sayfaAcilinca([&](const QevTestDialogService::Cagri &) {
            for (QWidget *w : QApplication::allWidgets())
                if (QString::fromLatin1(w->metaObject()->className()) == QLatin1String("BelgeListesiPage"))
                    seciciBoyu = w->minimumSize();
        });
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        QTRY_COMPARE(m.cagrilar("page").size(), size_t(1));
        QCOMPARE(seciciBoyu, DagitimEmriDetaylarPage::seciciBoyutu(p->window()));
        // The comparison above uses the page's own calculation, so this lower bound keeps a wrong
        // but consistent size from passing.
        QVERIFY(seciciBoyu.height() >= 320 && seciciBoyu.width() >= 320);
        // The callback holds a reference to the local seciciBoyu and must not stay installed after
        // this check.
        m.dialogs->sayfaAcilinca({});
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("BelgeListesiPage"));
        // Gives an unwanted reload time to arrive before the count is taken; without the wait the
        // check could pass too early.
        QTest::qWait(50);
        QCOMPARE(m.istekler("/Belge/DagitimEmriDetayListesi").size(), 1);

        m.dialogs->cevapla(Json::array({Json{{"LOGICALREF", 82001}}, Json{{"LOGICALREF", 82002}}, Json{{"LOGICALREF", 82003}}}));
        QSignalSpy bitti(p, &DagitimEmriDetaylarPage::eklemelerBitti);
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        // The additions are sent one after another, and this signal marks the end of the whole
        // series.
        QVERIFY(bitti.wait(5000));
        const auto gonderilen = m.istekler("/Belge/DagitimEmriDetayEkleGuncelle");
        QCOMPARE(gonderilen.size(), 3);
        qint64 irsaliye = 82001;
        // The requests must follow the order of choice, 82001, 82002, 82003. Each is compared as
        // text with the full template, where only IRSALIYE_ID changes.
        for (const RestRequest &r : gonderilen) {
            const Json beklenen{{"ID", 0},      {"BASLIK_ID", 11},     {"IRSALIYE_ID", irsaliye++},
                                {"DURUM", 1},   {"TESLIM_ALAN", ""},   {"TESLIM_TARIHI", "2026-12-17 08:30:00.000"},
                                {"ACIKLAMA", ""}};
            QCOMPARE(r.field("dataJSON").toStdString(), beklenen.dump());
        }
        // The refused second note gives one alert and does not stop the third from being sent.
        QCOMPARE(m.uyarilar(), QStringList{kHata});
        QVERIFY(m.istekBekle("/Belge/DagitimEmriDetayListesi", 2));
        QTest::qWait(50);
        // Three additions lead to a single reload: the count goes from 1 to 2 and stays there.
        QCOMPARE(m.istekler("/Belge/DagitimEmriDetayListesi").size(), 2);
    }

    // Checks the fallbacks and conversions taken from the order: a missing ID becomes -1 in both
    // the template and the list request, and the salesman given as the text "702" reaches the
    // picker as a number.
    void aRowWithoutAnIdGivesTheTemplateMinusOne()
    {
        m.cevap("/Belge/DagitimEmriDetayListesi", zarf(1, Json::array()));
        auto *p = m.it(new DagitimEmriDetaylarPage(Json{{"FIS_NO", "X"}, {"AMBAR", 4}, {"SATICI_ID", "702"}}));
        QCOMPARE(p->sablon()["BASLIK_ID"], Json(-1));
        QCOMPARE(p->seciciArgumanlari()["ambarNo"], Json(4));
        QCOMPARE(p->seciciArgumanlari()["saticiRef"], Json(702));
        QVERIFY(m.istekBekle("/Belge/DagitimEmriDetayListesi", 1));
        QCOMPARE(m.istekler("/Belge/DagitimEmriDetayListesi").first().field("dagitimEmriID"), QStringLiteral("-1"));
    }

    // The editor fetches the full record by ID, since the list row it is given holds only part of
    // it.
    void theDetailEditorOpensDelivered()
    {
        const Json kayit{{"ID", 5},     {"BASLIK_ID", 11},         {"IRSALIYE_ID", 82001},
                         {"DURUM", 1},  {"TESLIM_ALAN", "Can"},    {"TESLIM_TARIHI", "2026-12-16 00:00:00.000"},
                         {"ACIKLAMA", "Kapıda"}};
        m.cevap("/Belge/DagitimEmriDetayGetirID", zarf(1, kayit));
        m.cevap("/Belge/DagitimEmriDetayEkleGuncelle", zarf(1, Json()));
        auto *e = new DagitimEmriDetayYonetimPage(Json{{"ID", 5}, {"IRSALIYE_NO", "IRS-1"}});
        QSignalSpy doldu(e, &DagitimEmriDetayYonetimPage::dolduruldu);
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QVERIFY(doldu.wait(3000));
        QCOMPARE(m.istekler("/Belge/DagitimEmriDetayGetirID").first().form, (RestFields{{"id", "5"}}));
        QCOMPARE(e->baslik(), QStringLiteral("Kapıda"));
        // The record was loaded with state 1, but the editor changes it to 2 on opening.
        // Confirming without touching the state would therefore save the note as delivered.
        QCOMPARE(e->kayit()["DURUM"], Json(2));
        QVERIFY(e->alan("TESLIM_ALAN") && e->alan("ACIKLAMA") && e->findChild<QwDateTime *>("teslimTarihi"));
        QVERIFY(e->silButonu());
        Basma::dinlen();
        QCOMPARE(Basma::sec(e->findChild<QwSelectBox *>(QStringLiteral("durumSecimi")), QStringLiteral("Beklemede")), QString());
        // The receiver and date inputs exist only while the state is 2, so choosing "Beklemede"
        // removes them.
        QTRY_VERIFY(!e->alan("TESLIM_ALAN"));
        QTRY_VERIFY(!e->findChild<QwDateTime *>("teslimTarihi"));
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        // Equality with the loaded record also proves that the state is back to 1.
        QCOMPARE(m.sonJson("/Belge/DagitimEmriDetayEkleGuncelle", "dataJSON"), kayit); // hidden, still sent
        QCOMPARE(m.cagrilar("snackBar").size(), size_t(1));
    }

    void deliveredWithATypedReceiverThenDeleted()
    {
        m.cevap("/Belge/DagitimEmriDetayGetirID", zarf(1, Json{{"ID", 5}, {"DURUM", 1}, {"TESLIM_ALAN", ""}}));
        m.cevap("/Belge/DagitimEmriDetayEkleGuncelle", zarf(1, Json()));
        m.cevap("/Belge/DagitimEmriDetaySil", zarf(1, Json()));
        auto *e = new DagitimEmriDetayYonetimPage(Json{{"ID", 5}});
        QSignalSpy doldu(e, &DagitimEmriDetayYonetimPage::dolduruldu);
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QVERIFY(doldu.wait(3000));
        // The receiver input is available although the server sent state 1, because the editor has
        // already switched to 2.
        yaz(e->alan("TESLIM_ALAN"), QStringLiteral("Ayse"));
        e->tarihSec(QDateTime(QDate(2026, 12, 18), QTime(11, 0)));
        QCOMPARE(e->kayit()["TESLIM_ALAN"], Json("Ayse"));
        // As in the order editor, the time is cut off: 11:00 becomes midnight of the same day.
        QCOMPARE(e->kayit()["TESLIM_TARIHI"], Json("2026-12-18 00:00:00.000"));
        QTest::mouseClick(e->silButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        QCOMPARE(m.istekler("/Belge/DagitimEmriDetaySil").first().form, (RestFields{{"id", "5"}}));
        // A successful delete is reported here by an alert, while the order editor uses a snack
        // bar.
        QCOMPARE(m.uyarilar(), QStringList{kBasarili});
        // Deleting drops the typed changes; they are not saved first.
        QVERIFY(m.istekler("/Belge/DagitimEmriDetayEkleGuncelle").isEmpty());
    }

    // After a load that failed, the editor holds only default values. Sending them could overwrite
    // or delete a stored record the user never saw, so both buttons must refuse.
    void afterAFailedLoadNothingIsSent()
    {
        // The status is 200 but the body is not Json, so the failure shows only when the reply is
        // parsed.
        m.cevap("/Belge/DagitimEmriDetayGetirID", RestReply(200, "bozuk"));
        auto *e = new DagitimEmriDetayYonetimPage(Json{{"ID", 5}});
        QSignalSpy doldu(e, &DagitimEmriDetayYonetimPage::dolduruldu);
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        // The signal is sent after a failed load as well, so waiting for it does not mean that a
        // record was found.
        QVERIFY(doldu.wait(3000));
        QCOMPARE(e->baslik(), QStringLiteral("Yeni"));
        QCOMPARE(e->kayit()["BASLIK_ID"], Json(-1));
        QCOMPARE(e->kayit()["DURUM"], Json(2));
        // The failed load itself is silent; the user hears of it only on pressing a button.
        QVERIFY(m.uyarilar().isEmpty());
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTest::mouseClick(e->silButonu(), Qt::LeftButton);
        // One error for each button pressed.
        QTRY_COMPARE(m.uyarilar(), (QStringList{kHata, kHata}));
        // Leaves time for a request that should not be sent to show up before the counts are
        // checked.
        QTest::qWait(50);
        QVERIFY(m.istekler("/Belge/DagitimEmriDetayEkleGuncelle").isEmpty());
        QVERIFY(m.istekler("/Belge/DagitimEmriDetaySil").isEmpty());
        QVERIFY(!sonuc->has_value());
    }
};

QEV_TEST_CLASS(DagitimEmriTest)
#include "emirtest.moc"
