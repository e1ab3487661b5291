// The report menu: both routes show the same four tabs and tiles in the table's order
// (a golden list), every user sees every tile, a second opening shifts the tabs only once,
// and a tile opens its report from the page table, or the failure alert when the report
// is not built.
#include "raporfixture.h"

#include "pages/raporlar/ana_raporlar/anaraporlarpage.h"
#include "pages/raporlar/rapor_banka_kasa/kasaraporlaripage.h"
#include "pages/raporlar/rapor_cari_hareket/cariraporlaripage.h"
#include "pages/raporlar/rapor_plasiyer/plasiyerraporu.h"
#include "qevtestregistry.h"
#include "ui/qevtabbar.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwnavigator.h"
#include "ui/qwsayfatablosu.h"

#include <QLabel>
#include <QPushButton>

using namespace rapor;

namespace {

// Each tab's tiles as "tab: caption -> class arguments", in their order on the screen.
QStringList menuSatirlari(AnaRaporlarPage *p)
{
    QStringList l;
    const QStringList sekmeler = AnaRaporlarPage::sekmeAdlari();
    for (int s = 0; s < sekmeler.size(); ++s) {
        const auto kutular = p->kutucuklar(s);
        int i = 0;
        for (const RaporMenuGirdisi &g : p->menu()) {
            if (g.PARENT_INDEX != s)
                continue;
            const QString ad = i < kutular.size() ? kutular[i]->findChild<QLabel *>(QStringLiteral("raporAdi"))->text()
                                                  : QStringLiteral("<kutu yok>");
            l << sekmeler[s] + QStringLiteral(": ") + ad + QStringLiteral(" -> ") + g.sinif + QLatin1Char(' ')
                     + toQString(g.argumanlar.dump());
            ++i;
        }
        if (i != kutular.size())
            l << QStringLiteral("%1 kutu fazla").arg(kutular.size() - i);
    }
    return l;
}

} // namespace

class AnaRaporlarTest : public QObject
{
    Q_OBJECT
    Makine m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void bothRoutesShowTheSameMenuInTableOrder()
    {
        for (const char *rota : {"/AnaRaporlarPage", "/TydRaporlarAnasayfaPage", "/AnaRaporlarPage"}) {
            std::unique_ptr<QWidget> w(QwSayfaTablosu::rotaSayfasi(QString::fromLatin1(rota)));
            auto *p = qobject_cast<AnaRaporlarPage *>(w.get());
            QVERIFY2(p, rota);
            QCOMPARE(p->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Raporlar"));
            QStringList sekmeler;
            for (QPushButton *b : p->sekmeler()->tabButtons())
                sekmeler << b->text();
            QCOMPARE(sekmeler, (QStringList{"Cari", "Malzeme", "Denetim", "Yönetim"}));
            QCOMPARE(p->kutucuklar(0).size(), 13);
            QCOMPARE(p->kutucuklar(1).size(), 8);
            QCOMPARE(p->kutucuklar(2).size(), 10);
            QCOMPARE(p->kutucuklar(3).size(), 11);
            QCOMPARE(menuSatirlari(p), altin("rapor_menusu.txt"));
        }
    }

    // A field salesman with no report rights at all and a manager see the same tiles.
    void noRightHidesATile()
    {
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 7}, {"AUTH_ID", 3}, {"SLSMAN_REF", 702}}));
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString(QStringLiteral("yetki"), QStringLiteral("{}"))));
        AnaRaporlarPage p;
        QCOMPARE(menuSatirlari(&p), altin("rapor_menusu.txt"));
    }

    void aTileOpensItsReportOrTellsItIsMissing()
    {
        m.o.sv->setDefault(api("/Raporlar/CariHareketRaporlari"), zarf(1, Json{{"CariHareketleri", Json::array()}}));
        auto *p = new AnaRaporlarPage;
        [[maybe_unused]] auto g = m.o.nav->push(p);
        QTRY_COMPARE(m.o.nav->topPage(), static_cast<QWidget *>(p));
        // The first tile of "Cari": the customer movements.
        QTest::mouseClick(p->kutucuklar(0).at(0), Qt::LeftButton);
        CariRaporlariPage *c = nullptr;
        QTRY_VERIFY((c = qobject_cast<CariRaporlariPage *>(m.o.nav->topPage())));
        QVERIFY(!c->bildirimModu());
        QTRY_COMPARE(m.istekler("/Raporlar/CariHareketRaporlari").size(), 1);
        QCOMPARE(m.istekler("/Raporlar/CariHareketRaporlari")[0].field(QStringLiteral("satis_personel_id")),
                 QStringLiteral("-1"));
        m.o.nav->pop();
        QTRY_COMPARE(m.o.nav->topPage(), static_cast<QWidget *>(p));
        // The first tile of "Yönetim": the cash report.
        QTest::mouseClick(p->kutucuklar(3).at(0), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<KasaRaporlariPage *>(m.o.nav->topPage()));
        m.o.nav->pop();
        QTRY_COMPARE(m.o.nav->topPage(), static_cast<QWidget *>(p));
        // The first tile of "Denetim": the salesman time report.
        m.o.sv->setDefault(api("/Raporlar/PlasiyerZamanRaporu"), zarf(1, Json::array()));
        QTest::mouseClick(p->kutucuklar(2).at(0), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<RaporPlasiyerZamanRaporuV2Page *>(m.o.nav->topPage()));
        m.o.nav->pop();
        QTRY_COMPARE(m.o.nav->topPage(), static_cast<QWidget *>(p));
        // An entry whose report is not in the page table tells it is missing.
        RaporMenuGirdisi yok;
        yok.sinif = QStringLiteral("OlmayanRaporPage");
        [[maybe_unused]] auto t = p->ac(yok);
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(m.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(m.o.nav->topPage(), static_cast<QWidget *>(p));
    }
};

QEV_TEST_CLASS(AnaRaporlarTest)

#include "anaraporlartest.moc"
