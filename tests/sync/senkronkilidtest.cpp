// The one guard over synchronisation runs: turns in order, the background run never
// waits, screen holds are counted.
#include "classes/senkronkilidi.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QCoroTask>
#include <QTest>
#include <vector>

namespace {

QCoro::Task<void> sirayaGirVeKaydet(std::vector<int> &sira, int kim, SenkronKilidi::Bilet &tutulan)
{
    SenkronKilidi::Bilet b = co_await SenkronKilidi::sirayaGir();
    sira.push_back(kim);
    tutulan = std::move(b);
}

} // namespace

class SenkronKilidiTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { SenkronKilidi::unut(); }
    void cleanup() { SenkronKilidi::unut(); }

    void arkaPlanCalismasiBeklemez()
    {
        SenkronKilidi::Bilet ilk = SenkronKilidi::hemenAl();
        QVERIFY(ilk.gecerli());
        QVERIFY(SenkronKilidi::calisiyor());
        QVERIFY(!SenkronKilidi::hemenAl().gecerli());
        ilk.birak();
        QVERIFY(!SenkronKilidi::calisiyor());

        {
            SenkronKilidi::Tutma ekran1;
            {
                SenkronKilidi::Tutma ekran2;
                QVERIFY(!SenkronKilidi::hemenAl().gecerli());
            }
            // One screen still holds it.
            QVERIFY(SenkronKilidi::tutuluyor());
            QVERIFY(!SenkronKilidi::hemenAl().gecerli());
        }
        QVERIFY(!SenkronKilidi::tutuluyor());
        QVERIFY(SenkronKilidi::hemenAl().gecerli());
        QVERIFY(!SenkronKilidi::calisiyor()); // the dropped ticket let go
    }

    void sirayaGirenlerGelisSirasiylaAlir()
    {
        SenkronKilidi::Bilet ilk = SenkronKilidi::hemenAl();
        std::vector<int> sira;
        SenkronKilidi::Bilet b1, b2;
        auto g1 = sirayaGirVeKaydet(sira, 1, b1);
        auto g2 = sirayaGirVeKaydet(sira, 2, b2);
        QCOMPARE(SenkronKilidi::bekleyenSayisi(), 2);
        QCoreApplication::processEvents();
        QVERIFY(sira.empty());

        ilk.birak();
        // Handed straight over: no background run slips in before the first waiter.
        QVERIFY(SenkronKilidi::calisiyor());
        QVERIFY(!SenkronKilidi::hemenAl().gecerli());
        QTRY_COMPARE(sira.size(), size_t(1));
        QCOMPARE(sira[0], 1);
        QVERIFY(b1.gecerli());

        b1.birak();
        QTRY_COMPARE(sira.size(), size_t(2));
        QCOMPARE(sira[1], 2);
        b2.birak();
        QVERIFY(!SenkronKilidi::calisiyor());
        QCoro::waitFor(g1);
        QCoro::waitFor(g2);
    }

    void tutmaSirayaGireniEngellemez()
    {
        // A screen's hold keeps the timer out, not the screen's own reset or send.
        SenkronKilidi::Tutma ekran;
        SenkronKilidi::Bilet b = QCoro::waitFor(SenkronKilidi::sirayaGir());
        QVERIFY(b.gecerli());
    }
};

QEV_TEST_CLASS(SenkronKilidiTest)
#include "senkronkilidtest.moc"
