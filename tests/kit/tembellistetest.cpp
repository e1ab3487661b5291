// The column of lines made as they come in sight, in a scroll area as the screens put it:
// what is made, where the lines stand, what scrolling makes and hides, and the way Tab
// walks the lines whichever was made first.
#include "qevtestregistry.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtembelliste.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

class TembelListeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> pencere;
    QScrollArea *alan = nullptr;
    QwTembelListe *liste = nullptr;
    std::vector<qsizetype> yapilis; // the lines in the order they were made

    // A shown window of one scrolling column of `adet` lines, `bosluk` apart.
    bool kur(qsizetype adet, int bosluk, std::function<QWidget *(qsizetype)> yap, int yukseklik = 300)
    {
        yapilis.clear();
        pencere = std::make_unique<QWidget>();
        pencere->resize(240, yukseklik);
        auto *v = new QVBoxLayout(pencere.get());
        v->setContentsMargins(0, 0, 0, 0);
        QVBoxLayout *satirlar = nullptr;
        alan = qwKayanListe(satirlar, 0);
        v->addWidget(alan);
        QPointer<QWidget> icerik;
        liste = new QwTembelListe(
            adet,
            [this, yap = std::move(yap)](qsizetype i, QWidget *) {
                yapilis.push_back(i);
                return yap(i);
            },
            bosluk);
        qwListeIcerigiKoy(satirlar, icerik, liste);
        satirlar->addStretch(1);
        pencere->show();
        return QTest::qWaitForWindowExposed(pencere.get());
    }
    static QWidget *etiket(qsizetype i, int yukseklik)
    {
        auto *l = new QLabel(QStringLiteral("satır %1").arg(i));
        l->setFixedHeight(yukseklik);
        return l;
    }
    void kaydir(int deger)
    {
        alan->verticalScrollBar()->setValue(deger);
        QTest::qWait(20);
    }
    // The line whose component holds the focus; -1 for none.
    qsizetype odaktaki() const
    {
        for (qsizetype i = 0; i < liste->adet(); ++i)
            if (QWidget *s = liste->satir(i); s && s->isAncestorOf(QApplication::focusWidget()))
                return i;
        return -1;
    }

private Q_SLOTS:
    void cleanup() { pencere.reset(); }

    // Only the lines in a 300 high view are made; a line made taller moves those under it;
    // a line not made stands as high as the first; scrolling to the end makes the last
    // lines and hides the first, and the lines between are never made. Lines made taller
    // than they stood keep the view where it was: at the end, or on the line in sight.
    void linesInSightAreMade()
    {
        const auto yukseklik = [](qsizetype i) { return i == 3 ? 100 : i == 990 || i == 998 ? 80 : 40; };
        QVERIFY(kur(1000, 5, [&](qsizetype i) { return etiket(i, yukseklik(i)); }));
        QTRY_COMPARE(liste->height(), 1000 * 40 + 60 + 999 * 5);
        // 0…5 start in the 300 px, 6 (at 330) not.
        QCOMPARE(yapilis, (std::vector<qsizetype>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(liste->satir(4)->geometry(), QRect(0, 3 * 45 + 105, liste->width(), 40));
        QCOMPARE(liste->yapilanlar().size(), 6);

        QScrollBar *cubuk = alan->verticalScrollBar();
        kaydir(cubuk->maximum());
        QTRY_VERIFY(liste->satir(999));
        QCOMPARE(static_cast<QLabel *>(liste->satir(999))->text(), QStringLiteral("satır 999"));
        QCOMPARE(liste->satir(999)->geometry().bottom(), liste->height() - 1);
        QTRY_COMPARE(cubuk->value(), cubuk->maximum());
        QCOMPARE(liste->satir(999)->mapTo(alan->viewport(), QPoint(0, 39)).y(), alan->viewport()->height() - 1);
        QVERIFY(liste->satir(999)->isVisible());
        QVERIFY(!liste->satir(0)->isVisible());
        QVERIFY(!liste->satir(500));
        QVERIFY(liste->yapilanlar().size() < 20);
        // Top to bottom whatever the order they were made in.
        const QList<QWidget *> yapilan = liste->yapilanlar();
        QCOMPARE(yapilan.first(), liste->satir(0));
        QCOMPARE(yapilan.last(), liste->satir(999));

        // Up past line 990: the line at the top of the view moves by the scroll alone.
        while (!liste->satir(990)) {
            qsizetype ust = 0;
            while (!liste->satir(ust) || !liste->satir(ust)->isVisible())
                ++ust;
            const int once = liste->satir(ust)->mapTo(alan->viewport(), QPoint()).y();
            kaydir(cubuk->value() - 30);
            QCOMPARE(liste->satir(ust)->mapTo(alan->viewport(), QPoint()).y(), once + 30);
        }
        QCOMPARE(liste->satir(990)->height(), 80);

        // A list of no lines is empty and makes nothing.
        QVERIFY(kur(0, 5, [](qsizetype i) { return etiket(i, 40); }));
        QTest::qWait(20);
        QCOMPARE(liste->height(), 0);
        QVERIFY(yapilis.empty());
    }

    // `doldur` makes the lines in sight at once, before the event loop turns.
    void fillsAtOnce()
    {
        QVERIFY(kur(0, 0, {}));
        QVBoxLayout *satirlar = nullptr;
        auto *ikinci = qwKayanListe(satirlar, 0);
        pencere->layout()->addWidget(ikinci);
        QTest::qWait(20);
        QPointer<QWidget> icerik;
        int yapilan = 0;
        auto *l = new QwTembelListe(50, [&yapilan](qsizetype i, QWidget *) {
            ++yapilan;
            return etiket(i, 40);
        });
        qwListeIcerigiKoy(satirlar, icerik, l);
        l->doldur();
        QVERIFY(yapilan > 0 && yapilan < 50);
        QCOMPARE(l->yapilanlar().size(), yapilan);
        QCOMPARE(l->satir(0)->width(), ikinci->viewport()->width());
    }

    // A list scrolled sideways out of its view makes nothing at once: its lines come once
    // the window is painted, when they are asked for, or when it is scrolled into view.
    void linesBesideTheViewWait()
    {
        QVERIFY(kur(0, 0, {}));
        pencere->resize(150, 300);
        auto *satir = new QWidget;
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        QVBoxLayout *kolonlar[2] = {nullptr, nullptr};
        for (QVBoxLayout *&k : kolonlar) {
            QScrollArea *kolon = qwKayanListe(k, 0);
            k->addStretch(1);
            kolon->setFixedWidth(180);
            h->addWidget(kolon);
        }
        auto *yatay = new QScrollArea;
        yatay->setWidgetResizable(true);
        yatay->setWidget(satir);
        pencere->layout()->addWidget(yatay);
        QTest::qWait(20);
        std::vector<QPointer<QWidget>> icerik(2);
        const auto koy = [&](int k) {
            auto *l = new QwTembelListe(100, [](qsizetype i, QWidget *) { return etiket(i, 40); });
            qwListeIcerigiKoy(kolonlar[k], icerik[size_t(k)], l);
            l->doldur();
            return l;
        };
        QVERIFY(!koy(0)->yapilanlar().isEmpty());
        QwTembelListe *yandaki = koy(1);
        QVERIFY(yandaki->yapilanlar().isEmpty());
        yandaki->yandaysaDaYap();
        QVERIFY(!yandaki->yapilanlar().isEmpty());

        yandaki = koy(1);
        QVERIFY(yandaki->yapilanlar().isEmpty());
        pencere->repaint();
        QTRY_VERIFY(!yandaki->yapilanlar().isEmpty());

        yandaki = koy(1);
        yatay->horizontalScrollBar()->setValue(yatay->horizontalScrollBar()->maximum());
        QVERIFY(!yandaki->yapilanlar().isEmpty());
    }

    // Tab walks the buttons line by line, making the next line and scrolling it into view,
    // also over lines made before and hidden since; Shift+Tab walks back the same way; the
    // line with the focus stays shown when it is scrolled away.
    void tabWalksTheLinesInOrder()
    {
        QVERIFY(kur(
            60, 4,
            [](qsizetype i) {
                auto *w = new QWidget;
                auto *h = new QHBoxLayout(w);
                h->setContentsMargins(0, 0, 0, 0);
                for (const char *ad : {"a", "b"})
                    h->addWidget(new QPushButton(QStringLiteral("%1%2").arg(QLatin1String(ad)).arg(i)));
                w->setFixedHeight(36);
                return w;
            },
            200));
        pencere->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pencere.get()));
        QTRY_VERIFY(liste->satir(0));
        // Lines in the middle made before those above them.
        kaydir(alan->verticalScrollBar()->maximum() / 2);
        QTRY_VERIFY(liste->yapilanlar().size() > 8);
        kaydir(0);
        QTest::qWait(20);

        liste->satir(0)->findChild<QPushButton *>()->setFocus(Qt::TabFocusReason);
        QStringList gidilen;
        for (int k = 0; k < 80; ++k) {
            gidilen << static_cast<QPushButton *>(QApplication::focusWidget())->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QStringList beklenen;
        for (int i = 0; i < 40; ++i)
            beklenen << QStringLiteral("a%1").arg(i) << QStringLiteral("b%1").arg(i);
        QCOMPARE(gidilen, beklenen);
        QCOMPARE(odaktaki(), 40);

        // Back up over lines made long ago and hidden since.
        for (int k = 0; k < 80; ++k)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(static_cast<QPushButton *>(QApplication::focusWidget())->text(), QStringLiteral("a0"));
        for (int k = 0; k < 80; ++k)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(odaktaki(), 40);

        kaydir(0);
        QVERIFY(liste->satir(40)->isVisible());
        QCOMPARE(odaktaki(), 40);
        QVERIFY(!liste->satir(30)->isVisible());
    }
};

QEV_TEST_CLASS(TembelListeTest)
#include "tembellistetest.moc"
