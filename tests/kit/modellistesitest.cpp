// The painted list's rows stand on the list's base colour whatever the body did before
// them: where the body has filled its background with that colour the row leaves it, and
// where it has not (another colour, no fill of its own, a row painted outside the body's
// painting) the row fills its rectangle itself.
#include "qevtestregistry.h"
#include "ui/qwmodellistesi.h"

#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTest>

class ModelListesiTest : public QObject
{
    Q_OBJECT

    // A row paints only a small mark at its start, the rest of it is its background; with
    // `kendiDoldurur` it fills its whole rectangle yellow instead, and says so.
    static QwModelListesi *liste(QWidget *ust, bool kendiDoldurur = false)
    {
        QwModelListesi::Secenekler s;
        s.ciz = [](QPainter &p, const QRect &alan, int) { p.fillRect(QRect(alan.topLeft(), QSize(4, 4)), Qt::black); };
        if (kendiDoldurur)
            s.ciz = [](QPainter &p, const QRect &alan, int) { p.fillRect(alan, Qt::yellow); };
        s.satirZeminiCizilir = kendiDoldurur;
        s.yukseklik = [](int, int) { return 40; };
        auto *l = new QwModelListesi(std::move(s), ust);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Base, Qt::white);
        l->setPalette(pal);
        l->setGeometry(0, 0, 200, 300);
        return l;
    }

    // A window of green under the list.
    static void yesilPencere(QWidget &w)
    {
        w.resize(200, 300);
        QPalette wp = w.palette();
        wp.setColor(QPalette::Window, Qt::green);
        w.setPalette(wp);
        w.setAutoFillBackground(true);
    }

private Q_SLOTS:
    void satirZemini_data()
    {
        QTest::addColumn<QColor>("govdeRengi");
        QTest::addColumn<bool>("govdeDoldurur");
        QTest::addColumn<QColor>("satirAlti"); // below the last row
        QTest::newRow("the body fills with the base colour") << QColor(Qt::white) << true << QColor(Qt::white);
        QTest::newRow("the body fills with another colour") << QColor(Qt::red) << true << QColor(Qt::red);
        QTest::newRow("the body fills with a see-through colour") << QColor(0, 0, 255, 80) << true << QColor();
        QTest::newRow("the body does not fill") << QColor(Qt::white) << false << QColor();
    }
    void satirZemini()
    {
        QFETCH(QColor, govdeRengi);
        QFETCH(bool, govdeDoldurur);
        QFETCH(QColor, satirAlti);
        QWidget w;
        yesilPencere(w);
        QwModelListesi *l = liste(&w);
        QPalette vp = l->viewport()->palette();
        vp.setColor(QPalette::Base, govdeRengi);
        l->viewport()->setPalette(vp);
        l->viewport()->setAutoFillBackground(govdeDoldurur);
        l->setSatirSayisi(3);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        l->doItemsLayout();
        const QImage img = w.grab().toImage();
        for (int satir = 0; satir < 3; ++satir) {
            const QRect r = l->satirAlani(satir);
            QVERIFY(!r.isEmpty());
            const QPoint orta = l->viewport()->mapTo(&w, r.center());
            QCOMPARE(img.pixelColor(orta), QColor(Qt::white));
            QCOMPARE(img.pixelColor(l->viewport()->mapTo(&w, r.topLeft() + QPoint(1, 1))), QColor(Qt::black));
        }
        if (satirAlti.isValid())
            QCOMPARE(img.pixelColor(l->viewport()->mapTo(&w, QPoint(100, 200))), satirAlti);
    }

    // Rows that fill their own rectangle stand on their colour, and what they leave below
    // the last one is the base colour, not what lies under the list.
    void kendiZemininiDolduranSatirlar()
    {
        QWidget w;
        yesilPencere(w);
        QwModelListesi *l = liste(&w, true);
        l->setSatirSayisi(3);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        l->doItemsLayout();
        const QImage img = w.grab().toImage();
        for (int satir = 0; satir < 3; ++satir)
            QCOMPARE(img.pixelColor(l->viewport()->mapTo(&w, l->satirAlani(satir).center())), QColor(Qt::yellow));
        QCOMPARE(img.pixelColor(l->viewport()->mapTo(&w, QPoint(100, 200))), QColor(Qt::white));
    }

    // The delegate painting a row into a picture of its own, not in the body's painting.
    void disaridaCizilenSatir()
    {
        QWidget w;
        QwModelListesi *l = liste(&w);
        l->setSatirSayisi(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        l->doItemsLayout();
        QImage img(200, 40, QImage::Format_RGB32);
        img.fill(Qt::red);
        QPainter p(&img);
        QStyleOptionViewItem o;
        o.rect = QRect(0, 0, 200, 40);
        l->itemDelegate()->paint(&p, o, l->model()->index(0, 0));
        p.end();
        QCOMPARE(img.pixelColor(100, 20), QColor(Qt::white));
        QCOMPARE(img.pixelColor(1, 1), QColor(Qt::black));
    }
};

QEV_TEST_CLASS(ModelListesiTest)
#include "modellistesitest.moc"
