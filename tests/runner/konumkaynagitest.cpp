// The desktop's location service over Qt Positioning's own NMEA source: no source answers
// "not available" at once; a source that never reports answers nothing within its time
// limit; a source whose device cannot be read answers at once; a reported fix is the
// position.
#include "platform/locationservice.h"
#include "plugins/qtlocationplugin.h"
#include "qevtestregistry.h"

#include <QBuffer>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QNmeaPositionInfoSource>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The source keeps only the raw device pointer and does not own it, so a caller must declare the
// device before the service that receives this source. SimulationMode paces the sentences by their
// own time stamps.
std::unique_ptr<QGeoPositionInfoSource> nmea(QIODevice *cihaz)
{
    auto k = std::make_unique<QNmeaPositionInfoSource>(QNmeaPositionInfoSource::SimulationMode);
    k->setDevice(cihaz);
    return k;
}
} // namespace

class KonumKaynagiTest : public QObject
{
    Q_OBJECT

    static std::optional<GeoPosition> iste(LocationService &s, qint64 *ms)
    {
        QElapsedTimer t;
        t.start();
        // waitFor spins an event loop until the coroutine ends, so timers and source signals still
        // run meanwhile.
        const std::optional<GeoPosition> p = QCoro::waitFor(s.currentPosition());
        *ms = t.elapsed();
        return p;
    }

private Q_SLOTS:
    void noSourceAnswersAtOnce()
    {
        const auto s = QtLocationPlugin::hizmet(nullptr, 20000);
        QVERIFY(!s->serviceEnabled());
        qint64 ms = 0;
        QVERIFY(!iste(*s, &ms));
        // The limit given is 20000 ms, so an answer under 1000 ms cannot have come from waiting it
        // out.
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
    }

    void aSilentSourceEndsAtItsTimeLimit()
    {
        QBuffer bos;
        QVERIFY(bos.open(QIODevice::ReadOnly));
        const auto s = QtLocationPlugin::hizmet(nmea(&bos), 400);
        QVERIFY(s->serviceEnabled());
        qint64 ms = 0;
        QVERIFY(!iste(*s, &ms));
        // The lower bound sits 100 ms under the limit of 400 to allow for coarse timers; the upper
        // one allows for a busy machine.
        QVERIFY2(ms >= 300 && ms < 5000, qPrintable(QString::number(ms)));
    }

    void anUnreadableSourceAnswersAtOnce()
    {
        QTemporaryDir dizin;
        // Nothing creates the "yok" folder, so opening fails.
        QFile yok(dizin.filePath(QStringLiteral("yok/gps.nmea"))); // cannot be opened
        const auto s = QtLocationPlugin::hizmet(nmea(&yok), 20000);
        qint64 ms = 0;
        QVERIFY(!iste(*s, &ms));
        QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
    }

    void aFixIsThePosition()
    {
        QBuffer veri;
        // NMEA packs degrees and minutes together: 4807.038 is 48 + 7.038/60 = 48.1173, and
        // 01131.000 is 11 + 31/60 = 11.5167. The checksum follows the text: seconds 19 to 20 turn
        // 6A into 60.
        veri.setData("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
                     "$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*60\r\n");
        QVERIFY(veri.open(QIODevice::ReadOnly));
        const auto s = QtLocationPlugin::hizmet(nmea(&veri), 20000);
        qint64 ms = 0;
        const std::optional<GeoPosition> p = iste(*s, &ms);
        QVERIFY(p);
        QVERIFY(qAbs(p->latitude - 48.1173) < 0.001);
        QVERIFY(qAbs(p->longitude - 11.5167) < 0.001);
    }
};

QEV_TEST_CLASS(KonumKaynagiTest)
#include "konumkaynagitest.moc"
