/*
 * Drives the synchronisation screen against a REST double and checks the lock shared with
 * background runs and the dialogs behind the reset button. For each test, init opens a fresh
 * machine and gives the server a fallback envelope with Sonuc 99; the test then prepares rows or
 * replies, shows the screen with goster() and acts by mouse. What happened is read from three
 * places: the static lock state, the server's recorded requests and a snapshot of the database
 * tables. cleanup takes the machine down again.
 */
#include "classes/senkronkilidi.h"
#include "classes/sync.h"
#include "qevtestregistry.h"
#include "syncscreenfixture.h"
#include "ui/qwalertdialog.h"

#include <QPushButton>
#include <QToolButton>

using namespace senkEkrani;

// What the screen does to the synchronisation as a whole: it keeps the background run
// out while it is open, and its title-bar button starts the reset with its warning.
class SyncPageTutmaTest : public QObject
{
    Q_OBJECT
    Ortam o;

    // The open alert's message, after which its button is pressed.
    QString cevapla(const QString &buton)
    {
        QwAlertDialog *a = nullptr;
        // The condition stores what it finds in a, so a successful wait leaves the visible dialog
        // there. On a timeout a marker text is returned, which shows up in the caller's failed
        // comparison.
        if (!QTest::qWaitFor([&] { return (a = o.acik<QwAlertDialog>()) != nullptr; }, 5000))
            return QStringLiteral("<no alert>");
        const QString metin = a->messageLabel() ? a->messageLabel()->text() : QString();
        const QString baslik = a->titleLabel() ? a->titleLabel()->text() : QString();
        QPushButton *b = a->button(buton);
        if (!b)
            return QStringLiteral("<no button %1>").arg(buton);
        QTest::mouseClick(b, Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return !a || !a->isVisible(); }, 2000);
        // Title and message are joined, so one comparison covers both, as in "Uyarı | ...".
        return baslik + QStringLiteral(" | ") + metin;
    }

    // Requests the server received apart from those to /token, which serve signing in and say
    // nothing about synchronising.
    int sunucuIstekleri() const
    {
        int n = 0;
        for (const RestRequest &r : o.sv->requests())
            n += r.pathText() != QLatin1String("/token");
        return n;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        // Must follow ac(), which creates the server. The refused reset relies on this reply, as
        // no test sets one for /api/sistem/sifirla.
        o.sv->setFallback([](const RestRequest &) { return zarf(99); });
    }
    void cleanup() { o.kapat(); }

    void backgroundRunHeldOffWhileOpen()
    {
        // Separate from the page and created before it, so the hold must reach it through the
        // shared lock.
        Sync arkaPlan;
        QVERIFY(!SenkronKilidi::tutuluyor());
        o.goster();
        QVERIFY(SenkronKilidi::tutuluyor());
        // A tick of the home screen's timer while the screen is open does nothing.
        QVERIFY(!QCoro::waitFor(arkaPlan.gonderAl()));
        // Gives a request that was started without being awaited time to arrive before the count
        // is taken.
        QTest::qWait(50);
        QCOMPARE(sunucuIstekleri(), 0);

        // Gone, the hold is gone with it and the next tick synchronises.
        o.kapatSayfa();
        QVERIFY(!SenkronKilidi::tutuluyor());
        // Empty lists make a successful download that brings no rows to store.
        const Json bos = Json::array();
        o.sv->setDefault(QStringLiteral("/api/malzeme/StokKartlari"),
                         RestReply::json(Json{{"Sonuc", 1},
                                              {"SonucJSON", Json{{"SP_ITEMS_LIST_UPDATED", bos},
                                                                 {"SP_ITEMS_LIST_NON_INTEGRATION", bos},
                                                                 {"SP_PRC_LIST_UPDATED", bos},
                                                                 {"SP_PRC_LIST_NON_INTEGRATION", bos},
                                                                 {"SP_ITMUNITA_LIST_UPDATED", bos},
                                                                 {"SP_ITMUNITA_LIST_NON_INTEGRATION", bos}}}}));
        o.sv->setDefault(QStringLiteral("/api/Musteri/Cariler"),
                         RestReply::json(Json{{"Sonuc", 1},
                                              {"SonucJSON", Json{{"SP_CLCARD_LIST_UPDATED", bos},
                                                                 {"SP_CLCARD_LIST_NON_INTEGRATION", bos}}}}));
        // The server takes the acknowledgements of the rows received.
        for (const char *onay : {"/api/Malzeme/StokJvrOperations", "/api/Musteri/CariJvrOperations"})
            o.sv->setDefault(QString::fromLatin1(onay), RestReply::json(Json{{"Sonuc", 1}, {"SonucJSON", nullptr}}));
        // The same object that was turned away above now runs, so the refusal left nothing behind
        // in it.
        QVERIFY(QCoro::waitFor(arkaPlan.gonderAl()));
        QVERIFY(!o.sv->requestsTo(QStringLiteral("/api/malzeme/StokKartlari")).isEmpty());
        QVERIFY(!o.sv->requestsTo(QStringLiteral("/api/Musteri/Cariler")).isEmpty());
    }

    void resetButtonWarnsFirst_data()
    {
        QTest::addColumn<bool>("bekleyenBelge");
        QTest::addColumn<QString>("ilkCevap");
        QTest::addColumn<QString>("ikinciMesaj"); // empty: no second alert
        QTest::addColumn<int>("sifirlaIstegi");
        QTest::newRow("declined") << false << "hayir" << "" << 0;
        // The refusal comes from the device's own count, one row with IS_SYNC 0, so the server
        // must see no reset request.
        QTest::newRow("an unsent document stops it")
            << true << "evet"
            << QString::fromUtf8("Uyarı | ERP sisteme ulaşmayan 1, hatalı olabilecek 0 belge mevcut. İşleme devam edemezsiniz.")
            << 0;
        QTest::newRow("the server refuses the reset")
            << false << "evet" << QString::fromUtf8("Uyarı | İşlem sırasında bir hata oluştu!") << 1;
    }
    void resetButtonWarnsFirst()
    {
        QFETCH(bool, bekleyenBelge);
        QFETCH(QString, ilkCevap);
        QFETCH(QString, ikinciMesaj);
        QFETCH(int, sifirlaIstegi);
        if (bekleyenBelge)
            QVERIFY(satirEkle("M_ORDER_FICHE", Json{{"IS_SYNC", 0}, {"FICHENO", "S-1"}}));
        // Gives the snapshot a customer row whose deletion would be noticed.
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 10}, {"CODE", "C1"}}));
        o.goster();
        // Taken after the screen is shown, so anything written while it opens does not count as a
        // change.
        const Json once = butunTablolar();

        QTest::mouseClick(o.sayfa->sifirlaButonu(), Qt::LeftButton);
        QCOMPARE(cevapla(ilkCevap),
                 QString::fromUtf8("Uyarı | Cihazdaki tüm veriler silinecek olup, ERP sisteminden tekrar "
                                   "oluşturulacaktır. Tüm verilerin ERP sisteme işlendiğinden eminseniz işleme "
                                   "devam ediniz."));
        if (!ikinciMesaj.isEmpty())
            QCOMPARE(cevapla(QStringLiteral("tamam")), ikinciMesaj);
        // Time for a late alert or request to appear before their absence is checked.
        QTest::qWait(100);
        QVERIFY(!o.acik<QwAlertDialog>());
        const auto istekler = o.sv->requestsTo(QStringLiteral("/api/sistem/sifirla"));
        QCOMPARE(int(istekler.size()), sifirlaIstegi);
        // front() needs a request to exist, hence the condition. The 5 is Ortam::kullaniciId, the
        // ID stored for the signed-in user.
        if (sifirlaIstegi)
            QCOMPARE(istekler.front().query, QByteArray("client_id=5"));
        // Nothing was deleted, and the screen is still there, holding the run off.
        QVERIFY(butunTablolar() == once);
        QVERIFY(o.sayfa);
        QVERIFY(SenkronKilidi::tutuluyor());
    }
};

QEV_TEST_CLASS(SyncPageTutmaTest)
#include "syncpagetutmatest.moc"
