/*
 * Takes the orders tab, the online detail and the approval calls through a demo server that keeps
 * state, instead of through canned replies. init starts that server on a new database file and
 * stores its address and the sample user locally, before a page is opened. The test then follows
 * one order from the list to its detail and on to the decisions, and at the end loads the list
 * again to see what the server kept.
 */
#include "erpdocsfixture.h"

#include "classes/qevsatirdeposu.h"
#include "demosunucu.h"
#include "ekrangoruntusu.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlineback.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlinepage.h"
#include "pages/belge_islemleri/belge_listesi/belgelistesierpsekmesi.h"
#include "pages/belge_islemleri/belge_listesi/belgelistesipage.h"
#include "pages/onaylama/siparisonaylamaback.h"
#include "qevtestregistry.h"

#include <QSignalSpy>
#include <QTemporaryDir>

// The ERP documents against the demo server, as the running program meets them: the
// sample orders of the field salesman in the Logo Erp tab, an order's lines in its
// detail, and a decision and a send for approval that the server remembers.
class ErpDemoTest : public QObject
{
    Q_OBJECT
    ErpMachine m;
    // Holds the database files and the screenshots. Members are destroyed in reverse order, so the
    // server goes before its directory is removed.
    QTemporaryDir dizin;
    std::unique_ptr<DemoSunucu> demo;

    // Each call builds and loads a new page, so a second call shows what the server holds now, not
    // the rows fetched earlier.
    BelgeListesiErpSekmesi *siparisler()
    {
        BelgeListesiArgumanlari a;
        a.modul = 1;
        a.ilkSekme = 1;
        a.tarih1 = QDateTime::currentDateTime().addDays(-7);
        auto *p = new BelgeListesiPage(a);
        QSignalSpy yuklendi(p->erpSekmesi(), &BelgeListesiErpSekmesi::yuklendi);
        m.nav->push(p);
        yuklendi.wait(5000);
        return p->erpSekmesi();
    }
    // Gives the first row with this FICHENO, or a null Json when there is none; the test reads
    // that null as absence.
    static Json bul(const QevSatirDeposu &rows, const char *no)
    {
        for (size_t i = 0; i < rows.satirSayisi(); ++i)
            if (const Json r = rows.satir(i); QevAlan::duzMetin(r, "FICHENO") == QLatin1String(no))
                return r;
        return Json();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        demo = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(demo->baslat({dizin.filePath(QStringLiteral("erp-%1.sqlite").arg(QDateTime::currentMSecsSinceEpoch()))}, &hata),
                 qPrintable(hata));
        const Json ahmet = demo->veritabani().kayitlar("kullanici")[1];
        QevLocalStorage depo;
        QVERIFY(runTask(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(demo->adres())}})));
        QVERIFY(runTask(depo.setLocalStorageString("personel", toQString(ahmet.dump()))));
    }
    void cleanup()
    {
        m.kapat();
        demo.reset();
    }

    void ordersDetailAndDecisions()
    {
        BelgeListesiErpSekmesi *e = siparisler();
        // The salesman's own orders only.
        QVERIFY(!bul(e->satirlar(), "SIP-ERP-0001").is_null());
        QVERIFY(bul(e->satirlar(), "SIP-ERP-0003").is_null());
        const Json siparis = bul(e->satirlar(), "SIP-ERP-0001");
        QCOMPARE(siparis["STATUS"], Json(1));
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "erp-siparisler.png")));

        auto *d = new BelgeDetayOnlinePage(1, siparis);
        QSignalSpy yuklendi(d, &BelgeDetayOnlinePage::yuklendi);
        m.nav->push(d);
        QVERIFY(yuklendi.wait(5000));
        QCOMPARE(d->satirlar().size(), size_t(2));
        QCOMPARE(d->tabloMetinleri()[1][3], QStringLiteral("5%"));
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "erp-belge-detayi.png")));

        SiparisOnaylamaBack karar;
        QVERIFY(runTask(karar.belgeKaydetPratik(4, siparis, m.nav.get())));
        QVERIFY(runTask(karar.belgeKaydetPratik(5, siparis, m.nav.get())));
        // siparis is const and still says STATUS 1, so the refusal cannot come from the row passed
        // in; it rests on the send just before it.
        QVERIFY(!runTask(karar.belgeKaydetPratik(5, siparis, m.nav.get())));
        QCOMPARE(m.cagrilar("alert").back().metin, Static::getLangData("daha_once_onaya_gonderilmis"));
        // On a newly loaded page the order's STATUS has gone from 1 to 4, the decision's value;
        // the later send with 5 left it there.
        QCOMPARE(bul(siparisler()->satirlar(), "SIP-ERP-0001")["STATUS"], Json(4));

        // A dispatch note by its reference; none for an unknown one.
        BelgeDetayOnlineBack back;
        const std::optional<Json> irsaliye = runTask(back.logoStokFisGetirID(82001));
        QVERIFY(irsaliye);
        QCOMPARE((*irsaliye)["FICHENO"], Json("IRS-ERP-0001"));
        QVERIFY(!runTask(back.logoStokFisGetirID(999)));
    }
};

QEV_TEST_CLASS(ErpDemoTest)
#include "erpdemotest.moc"
