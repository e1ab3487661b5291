// The benchmarks' gap meter: a freeze of the event loop is read wherever it falls in the
// measured step, the one just before the stop included.
#include "boslukolcer.h"
#include "qevtestregistry.h"

#include <QtTest>
#include <chrono>
#include <thread>

class BoslukOlcerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void donmaOkunur_data()
    {
        QTest::addColumn<int>("onceMs"); // the loop runs this long before the freeze
        QTest::addColumn<int>("sonraMs"); // and this long after it, before the stop
        QTest::newRow("durmadan hemen önce") << 40 << 0;
        QTest::newRow("adımın ortasında") << 40 << 40;
        QTest::newRow("ilk tikten önce") << 0 << 0;
    }
    void donmaOkunur()
    {
        QFETCH(int, onceMs);
        QFETCH(int, sonraMs);
        BoslukOlcer olcer;
        if (onceMs)
            QTest::qWait(onceMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        if (sonraMs)
            QTest::qWait(sonraMs);
        QVERIFY2(olcer.durdur() >= 150.0, "the freeze of 150 ms was not read");
    }
    // A second stop reads the same gap: the meter has stopped.
    void ikinciDurdurmaAyniDeger()
    {
        BoslukOlcer olcer;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double ilk = olcer.durdur();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        QCOMPARE(olcer.durdur(), ilk);
    }
};

QEV_TEST_CLASS(BoslukOlcerTest)
#include "boslukolcertest.moc"
