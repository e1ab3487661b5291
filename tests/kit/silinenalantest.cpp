// A form deletes its date line or text field from the component's own signals — Enter,
// the end of an edit, the focus leaving — with the focus in the box being typed into,
// and goes on working: at once (`delete`) or as the forms do it (`deleteLater`).
#include "classes/qevnavigatorkey.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/qwdatetime.h"
#include "ui/qwinputfield.h"
#include "ui/qwnavigator.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace silinen {

// What deletes the component.
enum class Tetik {
    Geri,         // the component's callback (a date read, a text submitted or left)
    Bitti,        // the box's editingFinished
    Enter,        // the box's returnPressed
    OdakDegisti,  // the application's focusChanged, the box losing the focus
};

void tusla(QWidget *w, const QString &t)
{
    for (QChar c : t)
        QTest::keyClick(w, char(c.unicode()));
}

} // namespace silinen
using silinen::Tetik;
using silinen::tusla;
Q_DECLARE_METATYPE(silinen::Tetik)

class SilinenAlanTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<QwNavigator> nav;
    QWidget *sayfa = nullptr;
    QLineEdit *baska = nullptr;
    int okunan = 0;

    // Deletes `w` now or at the next turn, once.
    static void sil(QPointer<QWidget> w, bool hemen)
    {
        if (!w)
            return;
        if (hemen)
            delete w.data();
        else
            w->deleteLater();
    }

    // Hooks the deletion to the signal the row names.
    void bagla(Tetik t, QWidget *bilesen, QLineEdit *kutu, bool hemen)
    {
        QPointer<QWidget> b(bilesen);
        switch (t) {
        case Tetik::Geri: break;
        case Tetik::Bitti:
            connect(kutu, &QLineEdit::editingFinished, sayfa, [b, hemen] { sil(b, hemen); });
            break;
        case Tetik::Enter:
            connect(kutu, &QLineEdit::returnPressed, sayfa, [b, hemen] { sil(b, hemen); });
            break;
        case Tetik::OdakDegisti:
            connect(qApp, &QApplication::focusChanged, sayfa, [b, hemen, kutu = QPointer<QLineEdit>(kutu)](QWidget *eski, QWidget *) {
                if (kutu && eski == kutu.data())
                    sil(b, hemen);
            });
            break;
        }
    }

    // The page goes on: the other field takes the focus and what is typed.
    void sayfaCalisiyor()
    {
        QTest::mouseClick(baska, Qt::LeftButton);
        QTRY_VERIFY(baska->hasFocus());
        baska->clear();
        tusla(baska, QStringLiteral("ok"));
        QCOMPARE(baska->text(), QStringLiteral("ok"));
    }

    static void tetikler()
    {
        QTest::addColumn<int>("kutu");
        QTest::addColumn<Tetik>("tetik");
        QTest::addColumn<bool>("enterIle"); // else the focus leaves the component
        QTest::addColumn<bool>("hemen");
        const std::pair<const char *, Tetik> adlar[] = {{"callback", Tetik::Geri},
                                                        {"editingFinished", Tetik::Bitti},
                                                        {"returnPressed", Tetik::Enter},
                                                        {"focusChanged", Tetik::OdakDegisti}};
        for (int kutu = 0; kutu < 3; ++kutu)
            for (const auto &[ad, t] : adlar)
                for (bool enter : {true, false})
                    for (bool hemen : {true, false})
                        QTest::addRow("box %d, %s, %s, %s", kutu, ad, enter ? "Enter" : "focus out",
                                      hemen ? "delete" : "deleteLater")
                            << kutu << t << enter << hemen;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        Static::dilDosyasiYukle("tr");
        nav = std::make_unique<QwNavigator>();
        sayfa = new QWidget;
        auto *l = new QVBoxLayout(sayfa);
        baska = new QLineEdit;
        baska->setObjectName(QStringLiteral("baska"));
        l->addWidget(baska);
        nav->setRootPage(sayfa);
        nav->resize(480, 720);
        nav->show();
        QApplication::setActiveWindow(nav.get());
        QVERIFY(QTest::qWaitForWindowActive(nav.get()));
        navigatorKey().attach(nav.get());
        okunan = 0;
    }
    void cleanup()
    {
        navigatorKey().detach(nav.get());
        nav.reset();
        env.reset();
    }

    void dateLineDeletedFromItsOwnSignals_data() { tetikler(); }
    void dateLineDeletedFromItsOwnSignals()
    {
        QFETCH(int, kutu);
        QFETCH(Tetik, tetik);
        QFETCH(bool, enterIle);
        QFETCH(bool, hemen);
        QwDateTime::Secenekler s;
        s.date = QDate(2024, 3, 5);
        QPointer<QwDateTime> a;
        s.onChange = [&, tetik, hemen](const QwTarihGirdisi &) {
            ++okunan;
            if (tetik == Tetik::Geri)
                sil(a.data(), hemen);
        };
        a = new QwDateTime(s);
        sayfa->layout()->addWidget(a);
        QLineEdit *e = kutu == 0 ? a->dayEdit() : kutu == 1 ? a->monthEdit() : a->yearEdit();
        bagla(tetik, a, e, hemen);
        QTest::mouseClick(e, Qt::LeftButton);
        QTRY_VERIFY(e->hasFocus());
        // A whole field typed into its box: a day or a month moves the focus on to the
        // next box, which is where the person is when the form reacts.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        if (kutu == 2) {
            tusla(e, QStringLiteral("2023"));
        } else {
            tusla(e, QStringLiteral("1"));
        }
        if (enterIle) {
            QTest::keyClick(e, Qt::Key_Return);
            // Enter is no return of the line: only the callback, the focus moving on
            // and a later leaving can reach the form.
            if (a && tetik != Tetik::Geri) {
                QTest::mouseClick(baska, Qt::LeftButton);
                QTRY_VERIFY(baska->hasFocus());
            }
        } else {
            QTest::mouseClick(baska, Qt::LeftButton);
            QTRY_VERIFY(baska->hasFocus());
        }
        // Deleted at once when its box's edit ends, the line goes before it reads the date.
        if (!(tetik == Tetik::Bitti && hemen && !enterIle))
            QVERIFY(okunan >= 1);
        if (tetik != Tetik::Enter)
            QTRY_VERIFY(!a);
        delete a.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sayfaCalisiyor();
    }

    // The last test date typed and Enter, the form rebuilding its line from the callback:
    // the line goes while its year box has the focus, and a new one takes its place.
    void dateLineRebuiltByItsFormOnEnter()
    {
        QPointer<QwDateTime> a;
        QDate gosterilen(2024, 3, 5);
        std::function<void()> kur;
        kur = [&] {
            QwDateTime::Secenekler s;
            s.date = gosterilen;
            s.onChange = [&](const QwTarihGirdisi &g) {
                ++okunan;
                if (const QDateTime *t = std::get_if<QDateTime>(&g)) {
                    gosterilen = t->date();
                    a->deleteLater();
                    kur();
                }
            };
            a = new QwDateTime(s);
            sayfa->layout()->addWidget(a);
        };
        kur();
        QTest::mouseClick(a->dayEdit(), Qt::LeftButton);
        QTRY_VERIFY(a->dayEdit()->hasFocus());
        QTest::keyClick(a->dayEdit(), Qt::Key_A, Qt::ControlModifier);
        tusla(a->dayEdit(), QStringLiteral("15"));
        tusla(a->monthEdit(), QStringLiteral("08"));
        tusla(a->yearEdit(), QStringLiteral("2023"));
        QTest::keyClick(a->yearEdit(), Qt::Key_Return);
        QCOMPARE(okunan, 1);
        QTRY_COMPARE(sayfa->findChildren<QwDateTime *>().size(), 1);
        QCOMPARE(a->date(), QDate(2023, 8, 15));
        QCOMPARE(a->yearEdit()->text(), QStringLiteral("2023"));
        // The new line takes the keys as the old one did.
        QTest::mouseClick(a->dayEdit(), Qt::LeftButton);
        QTRY_VERIFY(a->dayEdit()->hasFocus());
        QTest::keyClick(a->dayEdit(), Qt::Key_A, Qt::ControlModifier);
        tusla(a->dayEdit(), QStringLiteral("01"));
        QVERIFY(a->monthEdit()->hasFocus());
        QTest::keyClick(a->monthEdit(), Qt::Key_Return);
        QCOMPARE(okunan, 2);
        QTRY_COMPARE(a->date(), QDate(2023, 8, 1));
        sayfaCalisiyor();
    }

    // The window goes while a box of the line has the focus (the form's page closed): the
    // focus leaves for no other control, so nothing is read and nothing is rebuilt into a
    // window being torn down. Back in a window, the line reads on leaving as before.
    void windowClosingWithTheFocusInALineReadsNothing()
    {
        auto pencere = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(pencere.get());
        auto *diger = new QLineEdit;
        l->addWidget(diger);
        QwDateTime::Secenekler s;
        s.date = QDate(2024, 3, 5);
        s.onChange = [&](const QwTarihGirdisi &) {
            ++okunan;
            // The form draws its fields again.
            auto *yeni = new QwDateTime(s);
            l->addWidget(yeni);
        };
        auto *a = new QwDateTime(s);
        l->addWidget(a);
        pencere->show();
        QApplication::setActiveWindow(pencere.get());
        QVERIFY(QTest::qWaitForWindowActive(pencere.get()));
        QTest::mouseClick(a->yearEdit(), Qt::LeftButton);
        QTRY_VERIFY(a->yearEdit()->hasFocus());
        QTest::keyClick(a->yearEdit(), Qt::Key_A, Qt::ControlModifier);
        tusla(a->yearEdit(), QStringLiteral("2023"));
        // Another window and back: no reading.
        QApplication::setActiveWindow(nav.get());
        QVERIFY(QTest::qWaitForWindowActive(nav.get()));
        QApplication::setActiveWindow(pencere.get());
        QVERIFY(QTest::qWaitForWindowActive(pencere.get()));
        QCOMPARE(okunan, 0);
        QTRY_VERIFY(a->yearEdit()->hasFocus());
        QTest::mouseClick(diger, Qt::LeftButton);
        QTRY_VERIFY(diger->hasFocus());
        QCOMPARE(okunan, 1);
        // Once more, and the window closes with the focus in the line.
        QwDateTime *b = pencere->findChildren<QwDateTime *>().last();
        QTest::mouseClick(b->monthEdit(), Qt::LeftButton);
        QTRY_VERIFY(b->monthEdit()->hasFocus());
        pencere.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(okunan, 1);
        QApplication::setActiveWindow(nav.get());
        QVERIFY(QTest::qWaitForWindowActive(nav.get()));
        sayfaCalisiyor();
    }

    void textFieldDeletedFromItsOwnSignals_data()
    {
        QTest::addColumn<Tetik>("tetik");
        QTest::addColumn<bool>("enterIle");
        QTest::addColumn<bool>("hemen");
        QTest::addColumn<bool>("aramaCubugu");
        const std::pair<const char *, Tetik> adlar[] = {{"callback", Tetik::Geri},
                                                        {"editingFinished", Tetik::Bitti},
                                                        {"returnPressed", Tetik::Enter},
                                                        {"focusChanged", Tetik::OdakDegisti}};
        for (bool arama : {false, true})
            for (const auto &[ad, t] : adlar)
                for (bool enter : {true, false})
                    for (bool hemen : {true, false})
                        QTest::addRow("%s, %s, %s, %s", arama ? "search bar" : "input field", ad,
                                      enter ? "Enter" : "focus out", hemen ? "delete" : "deleteLater")
                            << t << enter << hemen << arama;
    }
    void textFieldDeletedFromItsOwnSignals()
    {
        QFETCH(Tetik, tetik);
        QFETCH(bool, enterIle);
        QFETCH(bool, hemen);
        QFETCH(bool, aramaCubugu);
        QPointer<QWidget> bilesen;
        QwTextController metin;
        const auto geri = [&, tetik, hemen](const QString &) {
            ++okunan;
            if (tetik == Tetik::Geri)
                sil(bilesen, hemen);
        };
        QLineEdit *e = nullptr;
        if (aramaCubugu) {
            QwSearchBar::Secenekler s;
            s.controller = &metin;
            s.onSubmit = geri;
            auto *b = new QwSearchBar(s);
            // Leaving the search line reports nothing: the field's own is hooked.
            QwInputField::Secenekler f = b->field()->secenekler();
            f.onFocusChange = geri;
            b->field()->yenidenKur(f);
            e = qobject_cast<QLineEdit *>(b->textEditor());
            bilesen = b;
        } else {
            QwInputField::Secenekler s;
            s.value = QStringLiteral("eski");
            s.onSubmit = geri;
            s.onFocusChange = geri;
            auto *f = new QwInputField(s);
            e = f->lineEdit();
            bilesen = f;
        }
        QVERIFY(e);
        sayfa->layout()->addWidget(bilesen);
        bagla(tetik, bilesen, e, hemen);
        QTest::mouseClick(e, Qt::LeftButton);
        QTRY_VERIFY(e->hasFocus());
        tusla(e, QStringLiteral("x"));
        if (enterIle)
            QTest::keyClick(e, Qt::Key_Return);
        if (bilesen) {
            QTest::mouseClick(baska, Qt::LeftButton);
            QTRY_VERIFY(baska->hasFocus());
        }
        // Deleted at once when its edit ends, the field goes before it reports the focus.
        if (!(tetik == Tetik::Bitti && hemen && !enterIle))
            QVERIFY(okunan >= 1);
        if (tetik != Tetik::Enter)
            QTRY_VERIFY(!bilesen);
        delete bilesen.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sayfaCalisiyor();
    }
};
QEV_TEST_CLASS(SilinenAlanTest)
#include "silinenalantest.moc"
