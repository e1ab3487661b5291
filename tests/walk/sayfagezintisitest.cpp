// Every page of the route table, opened through its route on the real root component as
// the signed-in manager of a small company, against the REST stand-in, and walked as a
// person would: Tab through every control, a short text into the text fields, a date
// into the date lines, "abc", "1e20", "-5" and nothing into the numeric fields, Enter in
// each; a click on each button of the page's own bar; Escape; back. No page may crash,
// leave its loading overlay up once settled, or leave a dialog open.
#include "../screens/screensfixture.h"
#include "classes/qevrotalar.h"
#include "classes/yetki.h"
#include "main/lumar.h"
#include "pages/anasayfa/anasayfapage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwdatetime.h"
#include "ui/qwgirdikutusu.h"
#include "ui/qwmodalroute.h"
#include "ui/qwnavigator.h"
#include "ui/qwsayfatablosu.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <optional>

using namespace ekran;

namespace {

// Buttons the walk leaves alone: they leave the program or send a document away.
bool disariGonderir(QAbstractButton *b)
{
    const QString metin = (b->objectName() + QLatin1Char(' ') + b->toolTip() + QLatin1Char(' ') + b->text()
                           + QLatin1Char(' ') + b->accessibleName())
                              .toLower();
    for (const char *s : {"gonder", "gönder", "cikis", "çıkış", "yazdir", "yazdır", "paylas", "paylaş", "mail",
                          "e-posta", "sms", "whatsapp", "logout", "kapat"})
        if (metin.contains(QString::fromUtf8(s)))
            return true;
    return false;
}

QwDateTime *tarihSatiri(QWidget *w)
{
    for (QWidget *u = w; u; u = u->parentWidget())
        if (auto *d = qobject_cast<QwDateTime *>(u))
            return d;
    return nullptr;
}

QwGirdiKutusu *girdiKutusu(QWidget *w)
{
    for (QWidget *u = w; u; u = u->parentWidget())
        if (auto *k = qobject_cast<QwGirdiKutusu *>(u))
            return k;
    return nullptr;
}

bool sayisal(QWidget *w)
{
    if (qobject_cast<QAbstractSpinBox *>(w))
        return true;
    auto *e = qobject_cast<QLineEdit *>(w);
    if (!e)
        return false;
    if (e->validator())
        return true;
    return e->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhPreferNumbers);
}

void tuslar(const QString &metin)
{
    for (const QChar c : metin) {
        QWidget *f = QApplication::focusWidget();
        if (!f)
            return;
        QTest::keyClick(f, char(c.unicode()));
    }
}

void tus(Qt::Key k)
{
    if (QWidget *f = QApplication::focusWidget())
        QTest::keyClick(f, k);
}

} // namespace

class SayfaGezintisiTest : public QObject
{
    Q_OBJECT
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialoglar;
    std::unique_ptr<Lumar> kok;
    std::optional<QCoro::Task<Json>> acilis;
    QStringList bulgular;  // what the walk found on the page
    int alanSayisi = 0, dugmeSayisi = 0, tarihSayisi = 0, sayiSayisi = 0;
    QTimer bekci;          // closes what a nested event loop would keep open
    int temelDongu = 0;

    QwNavigator *nav() const { return kok->navigator(); }

    // The modal routes and dialogs open over the window now.
    QList<QWidget *> acikDialoglar() const
    {
        QList<QWidget *> l;
        for (QwModalRoute *r : kok->findChildren<QwModalRoute *>())
            if (r->isVisible() && !r->bitti())
                l << r;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != kok.get() && w->isVisible() && (qobject_cast<QDialog *>(w) || qobject_cast<QwModalRoute *>(w)))
                l << w;
        return l;
    }
    bool yuklemeAcik() const
    {
        for (const auto &c : dialoglar->cagrilar(QStringLiteral("loading")))
            if (c.yukleniyor && !c.yukleniyor->kapandi())
                return true;
        return false;
    }

    // Until the page's calls are answered and its overlays closed: the requests stay
    // the same over a few turns of the event loop with nothing loading.
    bool yerles(int sinirMs = 8000)
    {
        QElapsedTimer t;
        t.start();
        int sakin = 0;
        int onceki = -1;
        while (t.elapsed() < sinirMs) {
            QTest::qWait(5);
            const int n = o.sv ? o.sv->requestCount() : 0;
            if (!yuklemeAcik() && n == onceki) {
                if (++sakin >= 4)
                    return true;
            } else {
                sakin = 0;
            }
            onceki = n;
        }
        return false;
    }

    // Back to the page: pages a step opened go, dialogs are answered with Escape (one
    // that stays is a finding, and is closed so the walk goes on).
    void sayfayaDon(QWidget *sayfa, const QString &adim)
    {
        for (int tur = 0; tur < 5; ++tur) {
            const QList<QWidget *> acik = acikDialoglar();
            if (acik.isEmpty())
                break;
            for (QWidget *d : acik) {
                QPointer<QWidget> p(d);
                QWidget *f = QApplication::focusWidget();
                QTest::keyClick(f && d->isAncestorOf(f) ? f : d, Qt::Key_Escape);
                yerles(2000);
                if (p && p->isVisible()) {
                    bulgular << QStringLiteral("%1: a dialog stays open after Escape (%2)")
                                    .arg(adim, QString::fromLatin1(p->metaObject()->className()));
                    if (auto *r = qobject_cast<QwModalRoute *>(p.data()))
                        r->kapatDisari();
                    else if (auto *dl = qobject_cast<QDialog *>(p.data()))
                        dl->reject();
                    yerles(2000);
                }
            }
        }
        for (int tur = 0; sayfa && nav()->topPage() != sayfa && tur < 8; ++tur) {
            if (!nav()->pop())
                break;
            yerles(2000);
        }
    }

    QList<QWidget *> odaklanabilir(QWidget *sayfa) const
    {
        QList<QWidget *> l;
        for (QWidget *w : sayfa->findChildren<QWidget *>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
                && !qobject_cast<QAbstractButton *>(w))
                l << w;
        return l;
    }

    // A numeric field takes each bad text; what it keeps is what it shows, and a field
    // with a validator keeps nothing the validator refuses.
    void sayiDene(QWidget *w, const QString &adim)
    {
        QPointer<QWidget> p(w);
        for (const QString &t : {QStringLiteral("abc"), QStringLiteral("1e20"), QStringLiteral("-5"), QString()}) {
            if (!p || !p->isVisible())
                return;
            p->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != p)
                return;
            QTest::keyClick(p, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(p, Qt::Key_Backspace);
            tuslar(t);
            if (auto *e = qobject_cast<QLineEdit *>(p.data())) {
                if (const QValidator *v = e->validator()) {
                    QString metin = e->text();
                    int konum = 0;
                    if (v->validate(metin, konum) == QValidator::Invalid)
                        bulgular << QStringLiteral("%1: \"%2\" typed, the field keeps \"%3\" that it refuses")
                                        .arg(adim, t, e->text());
                }
                if (QwGirdiKutusu *k = girdiKutusu(e); k && k->lineEdit() == e && k->text() != e->text())
                    bulgular << QStringLiteral("%1: \"%2\" typed, the field shows \"%3\" but keeps \"%4\"")
                                    .arg(adim, t, e->text(), k->text());
            }
            tus(Qt::Key_Return);
            yerles(3000);
        }
    }

    // What a person types into the control with the focus, then Enter.
    void alanaYaz(QWidget *w, const QString &adim)
    {
        if (QwDateTime *d = tarihSatiri(w)) {
            ++tarihSayisi;
            QPointer<QwDateTime> dp(d);
            d->dayEdit()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d->dayEdit(), Qt::Key_A, Qt::ControlModifier);
            tuslar(QStringLiteral("15"));
            if (dp && QApplication::focusWidget() == dp->monthEdit())
                tuslar(QStringLiteral("08"));
            if (dp && QApplication::focusWidget() == dp->yearEdit())
                tuslar(QStringLiteral("2023"));
            tus(Qt::Key_Return);
            yerles(3000);
            return;
        }
        if (sayisal(w)) {
            ++sayiSayisi;
            sayiDene(w, adim);
            return;
        }
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e->isReadOnly())
                return;
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            tuslar(QStringLiteral("ab"));
            tus(Qt::Key_Return);
            yerles(3000);
            return;
        }
        const bool metinKutusu = (qobject_cast<QPlainTextEdit *>(w) && !static_cast<QPlainTextEdit *>(w)->isReadOnly())
            || (qobject_cast<QTextEdit *>(w) && !static_cast<QTextEdit *>(w)->isReadOnly());
        if (metinKutusu) {
            tuslar(QStringLiteral("ab"));
            tus(Qt::Key_Return);
            yerles(3000);
        }
    }

    void tabIleGez(QPointer<QWidget> sayfa, const QString &ad, const QList<QPointer<QWidget>> &haric = {})
    {
        QList<QWidget *> ilk = odaklanabilir(sayfa);
        ilk.removeIf([&haric](QWidget *w) { return haric.contains(w); });
        if (ilk.isEmpty())
            return;
        const int sinir = std::min<int>(int(ilk.size()) * 2 + 10, 120);
        QList<QPointer<QWidget>> gorulen = haric;
        const auto goruldu = [&gorulen](QWidget *w) {
            return std::any_of(gorulen.begin(), gorulen.end(), [w](const QPointer<QWidget> &g) { return g == w; });
        };
        ilk.front()->setFocus(Qt::TabFocusReason);
        for (int adim = 0; adim < sinir && sayfa; ++adim) {
            QWidget *f = QApplication::focusWidget();
            if (!f || !sayfa->isAncestorOf(f) || goruldu(f)) {
                // Tab went round, stayed in a control that takes it, or the form rebuilt
                // the control that had the focus: on with the first one not yet walked.
                f = nullptr;
                for (QWidget *w : odaklanabilir(sayfa))
                    if (!goruldu(w)) {
                        f = w;
                        break;
                    }
                if (!f)
                    break;
                f->setFocus(Qt::TabFocusReason);
                if (QApplication::focusWidget() != f) {
                    gorulen << f;
                    continue;
                }
            }
            gorulen << f;
            ++alanSayisi;
            const QString adimAdi = QStringLiteral("%1 #%2 %3 %4")
                                        .arg(ad)
                                        .arg(adim)
                                        .arg(QString::fromLatin1(f->metaObject()->className()), f->objectName());
            alanaYaz(f, adimAdi);
            if (!sayfa)
                return;
            sayfayaDon(sayfa, adimAdi);
            QWidget *g = QApplication::focusWidget();
            if (g && sayfa && sayfa->isAncestorOf(g))
                QTest::keyClick(g, Qt::Key_Tab);
        }
    }

    void cubukDugmeleri(QPointer<QWidget> sayfa, const QString &ad)
    {
        // The title bar and the bar at the foot of the page.
        QList<QPointer<QAbstractButton>> dugmeler;
        for (const char *ad : {"baslikCubugu", "altCubuk"})
            if (QWidget *cubuk = sayfa->findChild<QWidget *>(QString::fromLatin1(ad)))
                for (QAbstractButton *b : cubuk->findChildren<QAbstractButton *>())
                    if (b->objectName() != QLatin1String("geriButonu") && !disariGonderir(b))
                        dugmeler << b;
        for (const QPointer<QAbstractButton> &b : dugmeler) {
            if (!sayfa)
                return;
            if (!b || !b->isVisible() || !b->isEnabled())
                continue;
            const QString adim = QStringLiteral("%1 button %2 %3").arg(ad, b->objectName(), b->toolTip());
            ++dugmeSayisi;
            QList<QPointer<QWidget>> onceki;
            for (QWidget *w : odaklanabilir(sayfa))
                onceki << w;
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
            yerles(4000);
            if (!sayfa)
                return;
            // What the button opened (a filter panel, a dialog, a page) is walked too.
            if (const QList<QWidget *> d = acikDialoglar(); !d.isEmpty())
                tabIleGez(d.last(), adim);
            else if (QWidget *ust = nav()->topPage(); ust && ust != sayfa)
                tabIleGez(ust, adim);
            else
                tabIleGez(sayfa, adim, onceki);
            if (!sayfa)
                return;
            sayfayaDon(sayfa, adim);
        }
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        AnasayfaPage::unut();
        bulgular.clear();
        alanSayisi = dugmeSayisi = tarihSayisi = sayiSayisi = 0;
        // A small company: a customer, the company's settings and pages, its manager signed in.
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
        Static::ayarlarJson()["OTO_SYNC"] = false;
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 12}, {"CODE", "120.01"}, {"DEFINITION_", "Deniz Market"},
                                           {"ACTIVE", 0}, {"CARDTYPE", 3}}));
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 1},
                                         {"AUTH_ID", 1},
                                         {"SLSMAN_USERNAME", "yonetici"},
                                         {"DEFINITION_", "Yönetici"},
                                         {"OZELLIK_JSON", ""}}));
        QVERIFY(o.servisSec());
        // Every call the test does not script succeeds with nothing in it.
        o.sv->setFallback([](const RestRequest &) { return zarf(1, Json::array()); });
        dialoglar = std::make_unique<QevTestDialogService>();
        kok = std::make_unique<Lumar>();
        kok->navigator()->setSayfaGecisi(false);
        kok->resize(480, 800);
        kok->show();
        QApplication::setActiveWindow(kok.get());
        QVERIFY(QTest::qWaitForWindowActive(kok.get()));
        temelDongu = QThread::currentThread()->loopLevel();
        // A menu or dialog run in an event loop of its own (which nothing in the program
        // should do) is closed, so the walk does not stand still; it is a finding.
        bekci.setInterval(50);
        connect(&bekci, &QTimer::timeout, this, [this] {
            if (QThread::currentThread()->loopLevel() <= temelDongu)
                return;
            if (QWidget *p = QApplication::activePopupWidget()) {
                bulgular << QStringLiteral("a popup runs its own event loop (%1)").arg(QString::fromLatin1(p->metaObject()->className()));
                p->close();
            } else if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                bulgular << QStringLiteral("a dialog runs its own event loop (%1)").arg(QString::fromLatin1(d->metaObject()->className()));
                d->reject();
            }
        });
        bekci.start();
    }
    void cleanup()
    {
        bekci.stop();
        bekci.disconnect(this);
        kok.reset();
        acilis.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialoglar.reset();
        o.kapat();
        AnasayfaPage::unut();
        Yetki::unut();
    }

    void everyPageWalked_data()
    {
        QTest::addColumn<QString>("rota");
        for (const QString &ad : QwSayfaTablosu::rotaTablosu())
            QTest::newRow(qPrintable(ad)) << ad;
    }
    void everyPageWalked()
    {
        QFETCH(QString, rota);
        const int once = nav()->pageCount();
        acilis.emplace(QevRotalar::pushNamed(rota));
        QTRY_VERIFY(nav()->pageCount() == once + 1);
        QPointer<QWidget> sayfa = nav()->topPage();
        QVERIFY(sayfa);
        QVERIFY2(yerles(), "the page does not settle");
        QVERIFY2(!yuklemeAcik(), "a loading overlay stays up");
        sayfayaDon(sayfa, rota + QStringLiteral(" opened"));
        if (sayfa) {
            tabIleGez(sayfa, rota);
            sayfayaDon(sayfa, rota + QStringLiteral(" after the fields"));
        }
        if (sayfa) {
            cubukDugmeleri(sayfa, rota);
            sayfayaDon(sayfa, rota + QStringLiteral(" after the bar"));
        }
        if (sayfa) {
            QWidget *f = QApplication::focusWidget();
            QTest::keyClick(f && sayfa->isAncestorOf(f) ? f : sayfa.data(), Qt::Key_Escape);
            yerles(3000);
        }
        // Back to where the walk came from.
        for (int tur = 0; tur < 8 && nav()->pageCount() > once; ++tur) {
            sayfayaDon(nullptr, rota + QStringLiteral(" going back"));
            if (nav()->pageCount() > once && !nav()->pop())
                break;
            yerles(3000);
        }
        qInfo().noquote() << rota << ":" << alanSayisi << "controls (" << tarihSayisi << "in date lines," << sayiSayisi
                          << "numeric)," << dugmeSayisi << "bar buttons,"
                          << o.sv->requestCount() << "requests";
        QVERIFY2(nav()->pageCount() == once, "the page cannot be left");
        QVERIFY2(yerles(), "the walk does not settle after the page");
        QVERIFY2(!yuklemeAcik(), "a loading overlay stays up after the page");
        QVERIFY2(acikDialoglar().isEmpty(), "a dialog stays open after the page");
        QVERIFY2(bulgular.isEmpty(), qPrintable(bulgular.join(QStringLiteral("\n"))));
    }
};
QEV_TEST_CLASS(SayfaGezintisiTest)
#include "sayfagezintisitest.moc"
