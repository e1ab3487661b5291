// The list's scroll bar must look exactly as the plain one in every state it is drawn in,
// and draw its track from what it kept once the track has been drawn.
#include "qevtestregistry.h"
#include "ui/qwkaydirmacubugu.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>
#include <QWidget>

class KaydirmaCubuguTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ayniGorunum_data()
    {
        QTest::addColumn<int>("yon");
        QTest::addColumn<QSize>("boy");
        QTest::addColumn<int>("azami");
        QTest::addColumn<int>("sayfa");
        QTest::addColumn<int>("deger");
        QTest::addColumn<bool>("etkin");
        const int dikey = Qt::Vertical;
        QTest::newRow("short list, top") << dikey << QSize(16, 640) << 4600 << 640 << 0 << true;
        QTest::newRow("long list, middle") << dikey << QSize(16, 640) << 140000 << 640 << 70000 << true;
        QTest::newRow("at the end") << dikey << QSize(16, 640) << 4600 << 640 << 4600 << true;
        QTest::newRow("nothing to scroll") << dikey << QSize(16, 640) << 0 << 640 << 0 << true;
        QTest::newRow("small") << dikey << QSize(16, 120) << 300 << 100 << 50 << true;
        QTest::newRow("disabled") << dikey << QSize(16, 640) << 4600 << 640 << 100 << false;
        QTest::newRow("horizontal") << int(Qt::Horizontal) << QSize(400, 16) << 900 << 400 << 300 << true;
    }
    void ayniGorunum()
    {
        QFETCH(int, yon);
        QFETCH(QSize, boy);
        QFETCH(int, azami);
        QFETCH(int, sayfa);
        QFETCH(int, deger);
        QFETCH(bool, etkin);
        QWidget w;
        auto *l = new QHBoxLayout(&w);
        l->setContentsMargins(0, 0, 0, 0);
        auto *duz = new QScrollBar(Qt::Orientation(yon));
        QwKaydirmaCubugu *kendi = new QwKaydirmaCubugu(Qt::Orientation(yon));
        for (QScrollBar *s : {duz, static_cast<QScrollBar *>(kendi)}) {
            s->setFixedSize(boy);
            s->setRange(0, azami);
            s->setPageStep(sayfa);
            s->setValue(deger);
            s->setEnabled(etkin);
            l->addWidget(s);
        }
        // The pointer away from both: a hovered part is drawn lighter.
        QCursor::setPos(QPoint(2000, 2000));
        w.move(300, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Twice: drawn first, then from what it kept, after a change of the handle.
        for (int k = 0; k < 2; ++k) {
            const QImage beklenen = duz->grab().toImage();
            const QImage resim = kendi->grab().toImage();
            QVERIFY(kendi->izKullanildi());
            QCOMPARE(resim, beklenen);
            for (QScrollBar *s : {duz, static_cast<QScrollBar *>(kendi)})
                s->setRange(0, azami + 700);
        }
    }
};

QEV_TEST_CLASS(KaydirmaCubuguTest)
#include "kaydirmacubugutest.moc"
