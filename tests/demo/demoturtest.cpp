// A tour of each sample user against the demo server under tr_TR.UTF-8: his whole sample
// downloaded, the home screen, then every tile of every tab clicked where it is drawn and
// its screen left open for a moment. The log may hold no stored row that could not be
// read as its record, no text missing from the translation map, no icon missing from the
// icon set and no locked database. What else it held is printed for the reader.
#include "classes/static.h"
#include "classes/sync.h"
#include "classes/yetki.h"
#include "demooturumu.h"
#include "gunlukyakalayici.h"
#include "main/lumar.h"
#include "pages/anasayfa/anasayfapage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "turkceyerel.h"
#include "ui/qwnavigator.h"
#include "ui/qwsmallcard.h"

#include <QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <memory>

class DemoTurTest : public QObject, private DemoOturumu
{
    Q_OBJECT
    std::unique_ptr<TurkceYerel> yerel;
    std::unique_ptr<GunlukYakalayici> gunluk;

private Q_SLOTS:
    void init()
    {
        yerel = std::make_unique<TurkceYerel>();
        QVERIFY2(yerel->tuttu(), "tr_TR.UTF-8 is not installed (scripts/setup generates it)");
        gunluk = std::make_unique<GunlukYakalayici>();
    }
    void cleanup()
    {
        gunluk.reset();
        AnasayfaPage::unut();
        Yetki::unut();
        demoKapat();
        yerel.reset();
    }

    void herKutucukAcilir_data()
    {
        QTest::addColumn<int>("sira");
        QTest::newRow("yonetici") << 0;
        QTest::newRow("ahmet") << 1;
        QTest::newRow("demo") << 2;
    }
    void herKutucukAcilir()
    {
        QFETCH(int, sira);
        QString hata;
        QVERIFY2(uygulamaAc(&hata, sira), qPrintable(hata));
        QevTestDialogService dialoglar;
        QVERIFY(QCoro::waitFor(Sync().sunucudanGetir(false, false)));
        QVERIFY(QCoro::waitFor(Sync().veritabaniHazirla(true)));
        QVERIFY2(sayfaYetkileriniAl(&hata), qPrintable(hata));

        Lumar kok;
        kok.resize(1366, 768);
        kok.navigator()->setSayfaGecisi(false);
        kok.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kok));
        const auto anasayfa = [&kok] {
            auto *a = new AnasayfaPage;
            kok.pushAndRemoveAll(a);
            QApplication::processEvents();
            return a;
        };
        // The tiles by tab, read once from a home screen of their own.
        std::vector<std::pair<QString, QStringList>> sekmeler;
        {
            AnasayfaPage *a = anasayfa();
            for (QToolButton *b : a->findChildren<QToolButton *>(QRegularExpression(QStringLiteral("^sekme\\d+$")))) {
                QStringList kartlar;
                auto *sayfa = a->findChild<QScrollArea *>(QStringLiteral("sekmeSayfasi") + b->objectName().mid(5));
                if (sayfa)
                    for (QwSmallCard *k : sayfa->findChildren<QwSmallCard *>())
                        kartlar << k->objectName();
                sekmeler.emplace_back(b->objectName(), kartlar);
            }
        }
        QVERIFY(!sekmeler.empty());
        int acilan = 0;
        for (const auto &[sekme, kartlar] : sekmeler) {
            for (const QString &kart : kartlar) {
                AnasayfaPage *a = anasayfa();
                auto *b = a->findChild<QToolButton *>(sekme);
                QVERIFY(b);
                QTest::mouseClick(b, Qt::LeftButton);
                // The home screen may draw its tiles anew while it settles (the replies it
                // asked for at its start): the tile is found again until one outlives the
                // scrolling to it, and clicked with no event between.
                // A loaded machine can take its time over the redraws: the wait is bounded
                // generously, it ends as soon as the tile stands.
                QPointer<QwSmallCard> k;
                QTRY_VERIFY2_WITH_TIMEOUT(([&] {
                    k = a->findChild<QwSmallCard *>(kart);
                    for (QWidget *w = k; w; w = w->parentWidget())
                        if (auto *alan = qobject_cast<QScrollArea *>(w))
                            alan->ensureWidgetVisible(k);
                    QApplication::processEvents();
                    return !k.isNull();
                })(),
                                          qPrintable(kart), 30000);
                GunlukYakalayici::ekle(QStringLiteral("-- %1").arg(kart));
                QTest::mouseClick(k, Qt::LeftButton, {}, k->rect().center());
                // Its screen, or what the tile shows instead, is given a moment to load.
                QTest::qWait(400);
                if (kok.navigator()->topPage() != a)
                    ++acilan;
            }
        }
        AnasayfaPage *son = anasayfa();
        // The company's record as the sample gives it (number 1, period 1), not the zeros
        // of a record that was not read.
        auto *firma = son->findChild<QLabel *>(QStringLiteral("firmaNo"));
        QVERIFY(firma);
        QCOMPARE(firma->text(), QStringLiteral("Firma : 1  |  Dönem : 1"));
        QTest::qWait(200);
        QVERIFY(acilan > 3);
        const QStringList kotu = GunlukYakalayici::satirlar().filter(QRegularExpression(
            QStringLiteral("Çeviri bulunamadı|Simge bulunamadı|locked|expected a|got number|got text")));
        QStringList hepsi = GunlukYakalayici::satirlar();
        hepsi.removeDuplicates();
        qInfo().noquote() << "tour log:\n" + hepsi.join(QLatin1Char('\n'));
        QVERIFY2(kotu.isEmpty(), qPrintable(kotu.join(QLatin1Char('\n'))));
    }
};

QEV_TEST_CLASS(DemoTurTest)
#include "demoturtest.moc"
