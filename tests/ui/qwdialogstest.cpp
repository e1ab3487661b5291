/*
 * Opens dialogs, modals and snack bars on a shown navigator, answers them with simulated clicks
 * and keys, and checks the value each awaited call ends with. A test starts a call through a small
 * holder struct that runs the task and keeps its result, finds the opened widget in the
 * navigator's object tree, acts on it, and then reads the holder. An empty holder means the call
 * is still waiting, so the tests can also prove that an input was ignored. The navigator and the
 * test environment are built anew for each test and must be torn down in reverse order. The last
 * test uses a recording backend instead of widgets.
 */
#include "classes/qevnavigatorkey.h"
#include "classes/static.h"
#include "qevtestdialogservice.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/qwalertdialog.h"
#include "ui/qwbottommodal.h"
#include "ui/qwdatepickerdialog.h"
#include "ui/qwdialogs.h"
#include "ui/qwnavigator.h"
#include "ui/qwradioalert.h"
#include "ui/qwsifirlamodal.h"
#include "ui/qwsnackbar.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsayfatablosu.h"
#include "classes/qevdialogservice.h"
#include "pages/fatura_fis/satirpenceresi.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>

namespace {
// Starts a task at once and keeps its result. An empty deger means the task has not ended, which
// is a different thing from a negative answer. The running coroutine writes through this object,
// so the object has to stay where it is while the task waits.
template<typename T>
struct Sonuc
{
    // Declared before gorev on purpose: members are initialised in this order, and bekle() may
    // finish inside the constructor. With the order swapped, the result would be written to an
    // optional that is not constructed yet.
    std::optional<T> deger;
    // Holds the waiting coroutine. A QCoro task runs eagerly, so the dialog is already open when
    // the constructor returns and the test can look for it on the next line.
    QCoro::Task<void> gorev;
    explicit Sonuc(QCoro::Task<T> t) : gorev(bekle(std::move(t))) {}
    // The task is taken by value so that it lives in the coroutine's frame. A reference would
    // dangle once the constructor's argument is gone.
    QCoro::Task<void> bekle(QCoro::Task<T> t) { deger = co_await std::move(t); }
};

// The same holder for tasks without a value: a flag takes the place of the optional, and it too
// must be initialised before gorev.
struct Bitti
{
    bool bitti = false;
    QCoro::Task<void> gorev;
    explicit Bitti(QCoro::Task<void> t) : gorev(bekle(std::move(t))) {}
    QCoro::Task<void> bekle(QCoro::Task<void> t)
    {
        co_await std::move(t);
        // Reached only after the awaited task has ended, so a false flag means that it still
        // waits.
        bitti = true;
    }
};
} // namespace

// The dialog service over a real root navigator, answered through its widgets as a
// person would.
class QwDialogsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    // Declared after env, so it is destroyed first even when cleanup() does not get to run.
    std::unique_ptr<QwNavigator> nav;
    // Handed to the navigator in init() and not deleted here. The tests pass it as the context of
    // a call when they do not want the root navigator fallback.
    QWidget *anaSayfa = nullptr;

    // Finds the open modal of type T, or null when none is visible. A base type also matches its
    // subclasses, as with any findChildren() search.
    template<typename T>
    T *acik()
    {
        const auto l = nav->findChildren<T *>();
        // Walked from the end, so that of several visible matches the last one in the tree wins.
        // The visibility check skips a route that is closed but not deleted yet.
        for (auto it = l.rbegin(); it != l.rend(); ++it)
            if ((*it)->isVisible())
                return *it;
        return nullptr;
    }
    // Clicks the route near its top left corner. The point is in the route's coordinates and
    // relies on the panel leaving that corner free, as the centred panels and the bottom sheet do.
    void disariTikla(QwModalRoute *r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(2, 2)); }

private Q_SLOTS:
    // The order matters: the environment and the language come before any widget, since the tests
    // compare Turkish texts. The window must be exposed before a test starts because acik() looks
    // at visibility, and the navigator must be attached because calls with a null context look it
    // up through navigatorKey().
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        Static::dilDosyasiYukle("tr");
        nav = std::make_unique<QwNavigator>();
        anaSayfa = new QWidget;
        nav->setRootPage(anaSayfa);
        nav->resize(480, 720);
        nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(nav.get()));
        navigatorKey().attach(nav.get());
    }
    // Undoes init() backwards. The key is detached while the navigator still exists, so it never
    // points to a deleted one, and the environment goes last because the widgets were built on it.
    void cleanup()
    {
        navigatorKey().detach(nav.get());
        nav.reset();
        env.reset();
    }

    // Fixes the order as well as the content of the module rows. progressListMarksDoneRows()
    // addresses rows by index (1 is cari, 4 is dovizCins), so a row that is inserted or moved has
    // to be changed in both tests.
    void moduleRowsInDisplayOrder()
    {
        QwDialogs d;
        const Json &m = d.modulListesi();
        const QStringList kodlar{"urun", "cari", "personel", "birim", "dovizCins", "sistem_ayar", "banka", "depo",
                                 "yetki", "resimler", "firma", "satis_eleman", "sabitler", "yazici_tasarimlari",
                                 "dinamik_sayfalar", "sevk_adresleri", "bildirim", "kategori"};
        QCOMPARE(int(m.size()), 18);
        for (int i = 0; i < 18; ++i) {
            QCOMPARE(QString::fromStdString(m[i]["KOD"].get<std::string>()), kodlar[i]);
            QCOMPARE(m[i]["TAMAMLANDI"], Json(0));
        }
        QCOMPARE(m[0]["ADI"], Json("Stoklar"));
        QCOMPARE(m[14]["ADI"].get<std::string>(), Static::getLangData("DinamikSayfalarPage").toStdString());
    }

    void alertAnswers_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("result");
        QTest::newRow("no title, tamam") << "" << false << "tamam" << true;
        QTest::newRow("evet") << "Uyarı" << true << "evet" << true;
        QTest::newRow("hayir") << "Uyarı" << true << "hayir" << false;
    }

    // Follows one alert from opening to answer. The route count must rise by one and fall back,
    // which shows that the answer also took the dialog off the navigator.
    void alertAnswers()
    {
        QFETCH(QString, title);
        QFETCH(bool, question);
        QFETCH(QString, press);
        QFETCH(bool, result);
        QwDialogs d;
        const int once = nav->routeCount();
        // Without a context it opens on the root navigator.
        Sonuc<bool> s(d.showAlert(nullptr, title, QStringLiteral("Kayıt silinsin mi?"), question));
        auto *a = acik<QwAlertDialog>();
        QVERIFY(a);
        QCOMPARE(nav->routeCount(), once + 1);
        QCOMPARE(a->titleLabel() != nullptr, !title.isEmpty());
        QCOMPARE(a->messageLabel()->text(), QStringLiteral("Kayıt silinsin mi?"));
        QCOMPARE(a->buttons().size(), question ? 2 : 1);
        QCOMPARE(a->buttons().first()->text(), Static::getLangData(question ? "evet" : "tamam"));
        // A click beside the alert is no answer: the task must still wait afterwards, and the
        // button pressed next decides the result.
        disariTikla(a);
        QVERIFY(!s.deger);
        QTest::mouseClick(a->button(press), Qt::LeftButton);
        // Checked without running the event loop, so the answer has to arrive within the click
        // itself.
        QVERIFY(s.deger);
        QCOMPARE(*s.deger, result);
        QCOMPARE(nav->routeCount(), once);
    }

    void alertKeys_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<int>("key");
        // An int instead of a bool because there are three outcomes: 1 for yes, 0 for no, and -1
        // for a key that must do nothing.
        QTest::addColumn<int>("result"); // -1: still open
        QTest::newRow("question, Enter") << true << int(Qt::Key_Return) << 1;
        QTest::newRow("question, keypad Enter") << true << int(Qt::Key_Enter) << 1;
        QTest::newRow("question, Esc") << true << int(Qt::Key_Escape) << 0;
        QTest::newRow("alert, Enter") << false << int(Qt::Key_Return) << 1;
        QTest::newRow("alert, Esc: no cancel") << false << int(Qt::Key_Escape) << -1;
    }
    void alertKeys()
    {
        QFETCH(bool, question);
        QFETCH(int, key);
        QFETCH(int, result);
        QwDialogs d;
        Sonuc<bool> s(d.showAlert(nullptr, QStringLiteral("Uyarı"), QStringLiteral("Devam?"), question));
        auto *a = acik<QwAlertDialog>();
        QVERIFY(a);
        QCOMPARE(a->defaultButton(), a->button(question ? "evet" : "tamam"));
        // Pressed on the message: a key the body does not take reaches the dialog.
        QTest::keyClick(a->messageLabel(), Qt::Key(key));
        // The ignored key must leave the very same dialog open, not a new one. Its button is then
        // pressed so that the wait ends before the test returns.
        if (result < 0) {
            QVERIFY(!s.deger);
            QVERIFY(acik<QwAlertDialog>() == a);
            QTest::mouseClick(a->button("tamam"), Qt::LeftButton);
            return;
        }
        QVERIFY(s.deger);
        QCOMPARE(*s.deger, result == 1);
    }

    // Enter confirms and Esc cancels on every dialog of the kit and on a window of the
    // program's own (a line window with its check button shown in a modal), wherever the
    // focus stands in it. What each yields is what its confirm or its cancel yields.
    void enterConfirmsEscCancels_data()
    {
        QTest::addColumn<QString>("pencere");
        QTest::addColumn<int>("tus");
        QTest::addColumn<QString>("sonuc");
        // Dumped as JSON because the results are compared as JSON text: a date comes with its
        // quotes, as in "2024-05-31" including the quote marks, while true, 5 and null come bare.
        const QString bugun = QString::fromStdString(Json(QDate::currentDate().toString(Qt::ISODate).toStdString()).dump());
        for (const auto &[ad, onay, iptal] :
             std::vector<std::tuple<QString, QString, QString>>{{QStringLiteral("soru"), QStringLiteral("true"), QStringLiteral("false")},
                                                                {QStringLiteral("secenek"), QStringLiteral("5"), QStringLiteral("-1")},
                                                                {QStringLiteral("tarih"), bugun, QStringLiteral("null")},
                                                                {QStringLiteral("altSayfa"), QStringLiteral("true"), QStringLiteral("null")},
                                                                {QStringLiteral("cokluSecim"), QStringLiteral("true"), QStringLiteral("null")},
                                                                {QStringLiteral("satirPenceresi"), QStringLiteral("{\"ok\":1}"), QStringLiteral("null")}}) {
            QTest::newRow(qPrintable(ad + QStringLiteral(", Enter"))) << ad << int(Qt::Key_Return) << onay;
            QTest::newRow(qPrintable(ad + QStringLiteral(", keypad Enter"))) << ad << int(Qt::Key_Enter) << onay;
            QTest::newRow(qPrintable(ad + QStringLiteral(", Esc"))) << ad << int(Qt::Key_Escape) << iptal;
        }
    }
    void enterConfirmsEscCancels()
    {
        QFETCH(QString, pencere);
        QFETCH(int, tus);
        QFETCH(QString, sonuc);
        // Set when the modal closes. It is a Json for every kind of window here, so one comparison
        // serves for booleans, numbers, dates and objects.
        std::optional<Json> donen;
        // Kept in a named variable because a coroutine lambda reaches its captures through the
        // closure object. A temporary closure would be gone while the coroutine still waits.
        const auto bekle = [&donen](QCoro::Task<Json> t) -> QCoro::Task<void> { donen = co_await std::move(t); };
        QwModalRoute *r = nullptr;
        // The field that gets the focus and the key. It stays null for windows without a text
        // field, and then the key goes to the panel.
        QWidget *odak = nullptr;
        if (pencere == QLatin1String("soru")) {
            r = new QwAlertDialog(QStringLiteral("Uyarı"), QStringLiteral("Devam?"), nullptr,
                                  {{QStringLiteral("evet"), Static::getLangData("evet"), true},
                                   {QStringLiteral("hayir"), Static::getLangData("hayir"), false}});
        } else if (pencere == QLatin1String("secenek")) {
            // Opened with 5 already chosen, so Enter alone yields 5. Without a choice the same
            // dialog answers 0, as radioAnswers() shows.
            r = new QwRadioAlert(QStringLiteral("Kasa"), Json::parse(R"([{"ID":4,"NAME":"Merkez"},{"ID":5,"NAME":"Şube"}])"), 5);
        } else if (pencere == QLatin1String("tarih")) {
            r = new QwDatePickerDialog;
        } else if (pencere == QLatin1String("altSayfa")) {
            auto *alan = new QLineEdit;
            r = new QwBottomModal(alan, nullptr, QStringLiteral("Filtre"));
            odak = alan;
        } else if (pencere == QLatin1String("cokluSecim")) {
            r = new QwMultipleSelectDialog(QStringLiteral("Depolar"), Json::parse(R"([{"ID":1,"NAME":"A"},{"ID":2,"NAME":"B"}])"),
                                           std::make_shared<Json>(Json::array()), QStringLiteral("ID"), QStringLiteral("NAME"));
        } else {
            // Builds a line window by hand: a title bar with the check button, and a line edit
            // below it that holds the focus.
            auto *sayfa = new QWidget;
            auto *v = new QVBoxLayout(sayfa);
            QToolButton *onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), false);
            v->addWidget(SatirPenceresi::baslikCubugu(sayfa, QStringLiteral("Satır"), onay));
            auto *alan = new QLineEdit;
            v->addWidget(alan);
            // Only a click on the check button closes the page with {"ok":1}. Getting that value
            // after Enter therefore shows that the key worked the button and did not just close
            // the modal.
            connect(onay, &QToolButton::clicked, sayfa, [sayfa] { SatirPenceresi::kapat(sayfa, Json{{"ok", 1}}); });
            r = new QwModalRoute(sayfa);
            r->setObjectName(QStringLiteral("sayfaModal"));
            // The value for a cancel. Json() is null, which is the "null" that the Esc row
            // expects.
            r->setDismissValue(Json());
            odak = alan;
        }
        // A guarded pointer, since the route may be deleted when it closes. Inside this function
        // the name hides the acik() helper.
        QPointer<QwModalRoute> acik(r);
        auto g = bekle(QwDialogs::ac(anaSayfa, r));
        QVERIFY(acik && acik->isVisible());
        // The key goes to the text field where there is one, which proves that a focused line edit
        // does not keep Enter or Esc for itself.
        QWidget *hedef = odak ? odak : acik->panel();
        if (odak)
            odak->setFocus();
        QTest::keyClick(hedef, Qt::Key(tus));
        // Waits with the event loop running, as the answer need not arrive within the key event.
        QTRY_VERIFY(donen.has_value());
        QCOMPARE(QString::fromStdString(donen->dump()), sonuc);
    }

    // A list opened to pick from stands in a modal as large as a 1366 × 768 window allows
    // (within 960 × 720), however few rows it asks room for; a form keeps its own size.
    void pickersTakeTheRoomOfTheWindow_data()
    {
        QTest::addColumn<QString>("sinif");
        // True for pages that are opened to pick from, which get the large modal; false for a
        // form, which keeps the size of its own content.
        QTest::addColumn<bool>("secici");
        for (const char *c : {"StokListePage", "OzellikSetleriPage", "DepoSecimListesiPage", "TupKimlikKartlariPage",
                              "MusteriListePage", "KategorilerPage", "GazCinsleriPage"})
            QTest::newRow(c) << QString::fromLatin1(c) << true;
        QTest::newRow("a form") << QStringLiteral("KategoriEkleGuncellePage") << false;
    }
    void pickersTakeTheRoomOfTheWindow()
    {
        QFETCH(QString, sinif);
        QFETCH(bool, secici);
        // The height is what limits the modal here: 768 leaves 24 pixels above and below a panel
        // of 720. The width of 1366 leaves 203 on either side of 960.
        nav->resize(1366, 768);
        QApplication::processEvents();
        // A reference to the shared table of page builders, so the change below is seen by the
        // code that opens the page. The copy taken next is what puts the table back.
        auto &tablo = QwSayfaTablosu::kurucular();
        const auto onceki = tablo;
        // The page as small as the ones that were drawn too small: a few rows' worth.
        tablo[sinif] = [](const Json &) -> QWidget * {
            auto *l = new QLabel(QStringLiteral("Renk\nAmbalaj"));
            l->setMinimumSize(172, 117);
            return l;
        };
        const std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
        std::optional<Json> donen;
        // The target is passed as a parameter and not captured. Parameters are copied into the
        // coroutine's frame, so this lambda holds nothing the coroutine depends on.
        auto bekle = [](QCoro::Task<Json> t, std::optional<Json> *s) -> QCoro::Task<void> { *s = co_await std::move(t); };
        auto g = bekle(QwSayfaModali::ac(*d, anaSayfa, sinif, Json::object()), &donen);
        tablo = onceki;
        QwModalRoute *r = acik<QwModalRoute>();
        QVERIFY(r);
        // Measured on the panel, since the route itself is the larger area around it that takes
        // the outside clicks.
        const QSize boy = r->panel()->size();
        if (secici) {
            QCOMPARE(boy, QSize(960, 720));
            QVERIFY(r->rect().contains(r->panel()->geometry()));
        } else {
            QCOMPARE(boy, QSize(172, 117));
        }
        // Closes the modal and waits for its result, so that the coroutine no longer writes to
        // donen when this function returns.
        QTest::keyClick(r, Qt::Key_Escape);
        QTRY_VERIFY(donen.has_value());
    }

    // A pop without a value must not leave the caller waiting. It counts as a dismissal and gives
    // false, even for an alert whose only button would give true.
    void alertPoppedByItsNavigatorAnswersFalse()
    {
        QwDialogs d;
        Sonuc<bool> s(d.showAlert(anaSayfa, QStringLiteral("A"), QStringLiteral("B"), false));
        QVERIFY(acik<QwAlertDialog>());
        QVERIFY(nav->pop());
        QVERIFY(s.deger);
        QCOMPARE(*s.deger, false);
        QVERIFY(!acik<QwAlertDialog>());
    }

    // The ready-made failure alert takes no arguments, so its fixed title and text are checked
    // here. It ends with true once its button is pressed.
    void genericFailureAlert()
    {
        QwDialogs d;
        Sonuc<bool> s(d.islemdeHataOlustu());
        auto *a = acik<QwAlertDialog>();
        QVERIFY(a);
        QCOMPARE(a->titleLabel()->text(), QStringLiteral("Uyarı"));
        QCOMPARE(a->messageLabel()->text(), QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QTest::mouseClick(a->button("tamam"), Qt::LeftButton);
        QCOMPARE(s.deger, std::optional<bool>(true));
    }

    void radioAnswers_data()
    {
        QTest::addColumn<bool>("outside");
        QTest::addColumn<int>("result");
        QTest::newRow("tamam with nothing chosen") << false << 0;
        QTest::newRow("click outside") << true << -1;
    }

    // The two ways out without a choice must stay distinct: confirming gives 0, while a click
    // outside gives -1.
    void radioAnswers()
    {
        QFETCH(bool, outside);
        QFETCH(int, result);
        QwDialogs d;
        Sonuc<int> s(d.showRadioAlert(anaSayfa, QStringLiteral("Kasa"),
                                      Json::parse(R"([{"ID":4,"NAME":"Merkez"},{"ID":5,"NAME":"Şube"}])")));
        auto *r = acik<QwRadioAlert>();
        QVERIFY(r);
        QCOMPARE(r->lines().size(), 2);
        QVERIFY(!r->lines()[0]->isChecked() && !r->lines()[1]->isChecked());
        if (outside)
            disariTikla(r);
        else
            QTest::mouseClick(r->okButton(), Qt::LeftButton);
        // Compared as an optional, so the check also fails when the dialog has not answered at
        // all.
        QCOMPARE(s.deger, std::optional<int>(result));
    }

    // At most one snack bar is shown. The first would stay for 60 seconds, so its task can only
    // end here because the second replaces it.
    void newSnackBarReplacesTheShownOne()
    {
        QwDialogs d;
        Bitti ilk(d.snackBar(QStringLiteral("Kaydedildi"), QStringLiteral("12 numaralı belge"), 60000));
        QwSnackBar *a = QwSnackBar::gosterilen();
        QVERIFY(a);
        QCOMPARE(a->window(), nav->window());
        QCOMPARE(a->color(), QColor::fromRgba(Static::renkGetir().value));
        QVERIFY(!ilk.bitti);
        Bitti ikinci(d.snackBar(QStringLiteral("Reddedildi"), QString(), 40, 0xFFF44336u));
        // The replaced bar's task has ended by the time the new call returns, without a turn of
        // the event loop. A caller that awaits a bar is thus not held up by a newer one.
        QVERIFY(ilk.bitti);
        QwSnackBar *b = QwSnackBar::gosterilen();
        QVERIFY(b && b != a);
        // The colour is given as alpha, red, green and blue: 0xFFF44336 is opaque with red f4,
        // green 43 and blue 36.
        QCOMPARE(b->color(), QColor(0xf4, 0x43, 0x36));
        QVERIFY(!b->hasMessageLine());
        QCOMPARE(b->durationMs(), 40);
        // Nothing replaces the second bar, so this waits for its 40 milliseconds to run out.
        QTRY_VERIFY(ikinci.bitti);
        QVERIFY(QwSnackBar::gosterilen() == nullptr);
    }

    // A server's or a user's text is shown as it is written, never read as markup: an
    // error text from the server in an alert's title and message, and in a snack bar.
    void serverTextShowsAsWritten()
    {
        const QString baslik = QStringLiteral("<b>Sunucu</b>");
        const QString mesaj = QStringLiteral("Kayıt <i>bulunamadı</i> <img src=\"x.png\"> & <a href=\"http://x\">bağlantı</a>");
        QwDialogs d;
        Sonuc<bool> s(d.showAlert(nullptr, baslik, mesaj, false));
        auto *a = acik<QwAlertDialog>();
        QVERIFY(a);
        QVERIFY(a->titleLabel());
        QCOMPARE(a->titleLabel()->text(), baslik);
        QCOMPARE(a->messageLabel()->text(), mesaj);
        // Comparing text() is not enough: a QLabel returns its source string even when it draws it
        // as rich text. Its default format guesses from the content, so each label must be set to
        // plain text.
        for (QLabel *l : a->findChildren<QLabel *>())
            QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->text()));
        QTest::mouseClick(a->button(QStringLiteral("tamam")), Qt::LeftButton);
        QVERIFY(s.deger);

        // A snack bar shortens a long message to its two lines: a short one here.
        const QString kisa = QStringLiteral("<i>yok</i> & <b>x</b>");
        Bitti n(d.snackBar(baslik, kisa, 60000));
        QwSnackBar *b = QwSnackBar::gosterilen();
        QVERIFY(b);
        QStringList metinler;
        for (QLabel *l : b->findChildren<QLabel *>()) {
            QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->text()));
            metinler << l->text();
        }
        QVERIFY(metinler.contains(baslik));
        QVERIFY(metinler.contains(kisa));
        // Replaces the 60-second bar, which ends its task, and then runs out by itself after 10
        // milliseconds, so no bar is left over.
        Bitti son(d.snackBar(QStringLiteral("Tamam"), QString(), 10));
        QTRY_VERIFY(son.bitti);
    }

    // Marks go into the list kept by the QwDialogs object as well as into the open modal, but only
    // while a modal is open. The list outlives the modal.
    void progressListMarksDoneRows()
    {
        QwDialogs d;
        d.modulGuncelle("urun"); // no modal yet
        QCOMPARE(d.modulListesi()[0]["TAMAMLANDI"], Json(0));

        d.showSifirlaModal(anaSayfa);
        QwSifirlaModal *m = d.sifirlaModal();
        QVERIFY(m && m->isVisible());
        QCOMPARE(m->lines().size(), 18);
        // A click outside must not close the progress modal; it goes away when the navigator is
        // popped.
        disariTikla(m);
        QVERIFY(m->isVisible());
        // Marking a row twice leaves it at 1, and an unknown code changes no row. The loop below
        // checks this over the whole list, where index 4 alone may be set.
        d.modulGuncelle("dovizCins");
        d.modulGuncelle("dovizCins");
        d.modulGuncelle("yok_boyle");
        for (int i = 0; i < 18; ++i)
            QCOMPARE(d.modulListesi()[i]["TAMAMLANDI"], Json(i == 4 ? 1 : 0));
        QVERIFY(m->lines()[4]->findChild<QLabel *>("tamamlandi"));
        QVERIFY(m->lines()[3]->findChild<QWidget *>("bekliyor"));
        QCOMPARE(m->lines()[4]->findChild<QLabel *>("adi")->text(), Static::getLangData("doviz_cinsleri"));

        // The synchronisation closes it by popping the navigator; marks after that change nothing.
        QVERIFY(nav->pop());
        // The pointer must become null after the close, or later marks would reach a modal that is
        // gone. The check waits because this need not happen within the pop.
        QTRY_VERIFY(d.sifirlaModal() == nullptr);
        d.modulGuncelle("cari");
        QCOMPARE(d.modulListesi()[1]["TAMAMLANDI"], Json(0));

        // A second modal on the same instance shows the row done before as done.
        d.showSifirlaModal(anaSayfa);
        QVERIFY(d.sifirlaModal()->lines()[4]->findChild<QLabel *>("tamamlandi"));
        QVERIFY(nav->pop());
    }

    void actionMenu_data()
    {
        QTest::addColumn<bool>("detay");
        QTest::addColumn<bool>("duzenle");
        QTest::newRow("link and edit") << true << true;
        QTest::newRow("no link, no edit") << false << false;
    }

    // The title row and the edit button report through the callback and leave the menu open. The
    // menu's task ends when the user clicks outside.
    void actionMenu()
    {
        QFETCH(bool, detay);
        QFETCH(bool, duzenle);
        QwDialogs d;
        // Declared before the menu because the callback writes to it by reference for as long as
        // the menu is open.
        QList<enmIslemMenu> raporlar;
        Bitti menu(d.islemMenu(QStringLiteral("34 ABC 12"), new QLabel("Araç"), detay,
                               [&](enmIslemMenu e) { raporlar << e; }, duzenle));
        auto *a = acik<QwAlertDialog>();
        QVERIFY(a);
        QWidget *baslik = a->findChild<QWidget *>("islemMenuBaslik");
        QVERIFY(baslik);
        QCOMPARE(a->findChild<QLabel *>("incele") != nullptr, detay);
        if (detay)
            QCOMPARE(a->findChild<QLabel *>("incele")->text(), QStringLiteral("İncele"));
        // The edit button brings a separator of its own, so there are two with it and one without.
        QCOMPARE(a->findChildren<QFrame *>("ayrac").size(), duzenle ? 2 : 1);
        auto *duz = a->findChild<QToolButton *>("duzenle");
        QCOMPARE(duz != nullptr, duzenle);
        // Clicked near the left edge at mid height, away from the link and the edit button. The
        // row reports bilgi even when the link is not shown.
        QTest::mouseClick(baslik, Qt::LeftButton, {}, QPoint(5, baslik->height() / 2));
        if (duz)
            QTest::mouseClick(duz, Qt::LeftButton);
        QList<enmIslemMenu> beklenen{enmIslemMenu::bilgi};
        if (duzenle)
            beklenen << enmIslemMenu::duzenle;
        QCOMPARE(raporlar, beklenen);
        QVERIFY(!menu.bitti); // the actions leave the menu open
        disariTikla(a);
        QVERIFY(menu.bitti);
    }

    void bottomSheetDefaults()
    {
        QwDialogs d;
        // Two optionals are nested here: the outer one says whether the sheet has closed, the
        // inner one holds its answer and is empty after a dismissal.
        Sonuc<std::optional<bool>> s(d.showBottomModal(anaSayfa, new QLineEdit));
        auto *b = acik<QwBottomModal>();
        QVERIFY(b);
        QCOMPARE(b->titleLabel()->text(), QStringLiteral("Filtre"));
        QVERIFY(b->leading() && b->leading()->objectName() == "filtreIkonu");
        QTest::mouseClick(b->confirmButton(), Qt::LeftButton);
        QVERIFY(s.deger);
        QCOMPARE(*s.deger, std::optional<bool>(true));

        Sonuc<std::optional<bool>> s2(d.showBottomModal(anaSayfa, new QLineEdit, nullptr, QStringLiteral("Sırala")));
        auto *b2 = acik<QwBottomModal>();
        QCOMPARE(b2->titleLabel()->text(), QStringLiteral("Sırala"));
        disariTikla(b2);
        QVERIFY(s2.deger);
        // Closed without an answer: the outer optional is set and the inner one is empty, which
        // differs from an answer of false.
        QCOMPARE(*s2.deger, std::optional<bool>());
    }

    void pageInModal_data()
    {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<QString>("how");
        // The expected result as JSON text. An empty string means that the modal must stay open,
        // whereas "null" means that it closed without a value.
        QTest::addColumn<QString>("result");
        QTest::newRow("page closes itself") << false << "kendisi" << R"({"ID":9})";
        QTest::newRow("navigator pop with a value") << true << "pop" << "5";
        QTest::newRow("outside, dismissible") << true << "disari" << "null";
        QTest::newRow("outside, not dismissible") << false << "disari" << "";
    }

    void pageInModal()
    {
        QFETCH(bool, dismissible);
        QFETCH(QString, how);
        QFETCH(QString, result);
        QwDialogs d;
        auto *sayfa = new QWidget;
        sayfa->setMinimumSize(200, 200);
        Sonuc<Json> s(d.showPageInModal(anaSayfa, sayfa, dismissible, true));
        // Looks the route up from the page it shows, which is how a page gets at its own modal in
        // order to close it.
        QwModalRoute *r = QwModalRoute::of(sayfa);
        QVERIFY(r && r->isVisible());
        // The page is the dialog's whole panel, centred, with no insets around it.
        QCOMPARE(r->panel(), sayfa);
        QCOMPARE(sayfa->geometry().center(), r->rect().center());
        QCOMPARE(sayfa->size(), QSize(200, 200));
        if (how == "kendisi")
            r->kapat(Json::parse(R"({"ID":9})"));
        else if (how == "pop")
            QVERIFY(nav->pop(5));
        else
            disariTikla(r);
        // The dismissible flag blocks the outside click but not the navigator: the pop still
        // closes the modal and gives null.
        if (result.isEmpty()) {
            QVERIFY(!s.deger);
            QVERIFY(nav->pop());
            QVERIFY(s.deger && s.deger->is_null());
        } else {
            QVERIFY(s.deger);
            QCOMPARE(*s.deger, Json::parse(result.toStdString()));
        }
    }

    void datePickerYieldsMidnight()
    {
        QwDialogs d;
        Sonuc<std::optional<QDateTime>> s(d.dateTimePicker(nullptr));
        auto *p = acik<QwDatePickerDialog>();
        QVERIFY(p);
        QTest::mouseClick(p->selectButton(), Qt::LeftButton);
        QVERIFY(s.deger && s.deger->has_value());
        // The button is pressed without touching the calendar, so the picker must start on today.
        // Both optionals are unwrapped, and the time part must be zero.
        QCOMPARE(**s.deger, QDateTime(QDate::currentDate(), QTime(0, 0)));
    }

    void testBackendRecordsAndAnswers()
    {
        // While this object exists, olustur() gives a service that records calls and opens no
        // widgets. It is therefore created before the service is asked for.
        QevTestDialogService kayit;
        // Answers are used up in the order of the calls: true goes to the alert and 2 to the radio
        // alert. The failure alert finds none left and gets false.
        kayit.cevapla(true);
        kayit.cevapla(2);
        auto srv = QevDialogService::olustur();
        Sonuc<bool> a(srv->showAlert(nullptr, QStringLiteral("Sil"), QStringLiteral("Emin misiniz?"), true));
        Sonuc<int> r(srv->showRadioAlert(nullptr, QStringLiteral("Depo"), Json::array()));
        Sonuc<bool> h(srv->islemdeHataOlustu());
        Bitti n(srv->snackBar(QStringLiteral("Tamam"), QString(), 2000, 0xFF00FF00u));
        QCOMPARE(a.deger, std::optional<bool>(true));
        QCOMPARE(r.deger, std::optional<int>(2));
        QCOMPARE(h.deger, std::optional<bool>(false)); // unscripted: as dismissed
        QVERIFY(n.bitti);
        // The calls are recorded in order, including those without a scripted answer and the snack
        // bar, hence four entries.
        const auto c = kayit.cagrilar();
        QCOMPARE(int(c.size()), 4);
        QCOMPARE(c[0].butonlar, (QStringList{"evet", "hayir"}));
        QCOMPARE(c[0].metin, QStringLiteral("Emin misiniz?"));
        QCOMPARE(c[2].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(c[2].butonlar, QStringList{"tamam"});
        QCOMPARE(c[3].sure, 2000);
        QCOMPARE(c[3].renk, std::optional<quint32>(0xFF00FF00u));
        QVERIFY(!acik<QwAlertDialog>()); // nothing was opened
    }
};

// Q_OBJECT stands in a source file here and not in a header, so the moc output has to be included
// below, after the class.
QEV_TEST_CLASS(QwDialogsTest)
#include "qwdialogstest.moc"
