// The point of sale in a window, driven as a cashier does: a code typed into the field
// and Enter becomes a line, the function keys reach the state wherever the focus is, and
// the page closes when there is no cash-sale customer.
#include "posfixture.h"
#include "pages/belge_islemleri/perakende/perakendepage.h"
#include "qevtestregistry.h"

#include <QLabel>
#include <QLineEdit>
#include "ui/qwmodellistesi.h"
#include <QtTest>

using namespace postest;

class PerakendeSayfasiTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void okutmaVeKisayollar()
    {
        auto *p = m.goster(new PerakendePage);
        QVERIFY(m.bekle([&] { return p->durum()->hazir(); }, 20000));
        QCOMPARE(p->urunListesi()->satirSayisi(), 2); // the quick-sale items
        QTRY_VERIFY(p->aramaAlani()->hasFocus());

        QTest::keyClicks(p->aramaAlani(), QStringLiteral("CAY.500"));
        QTest::keyClick(p->aramaAlani(), Qt::Key_Return);
        QTRY_COMPARE(p->satirListesi()->satirSayisi(), 1);
        QCOMPARE(p->durum()->satirToplamlari().DETAYLAR[0].getQString("STOCK_NAME"), QStringLiteral("Çay 500 g"));
        QTRY_COMPARE(p->aramaAlani()->text(), QString());
        QVERIFY(p->toplamEtiketi()->text().contains(QStringLiteral("50,00")));

        // F6 from the field holds the sale; the new one is empty.
        QTest::keyClick(p->aramaAlani(), Qt::Key_F6);
        QTRY_COMPARE(araSatislar().size(), size_t(2));
        QTRY_COMPARE(p->satirListesi()->satirSayisi(), 0);

        // Delete reaches the state, not the field.
        QTest::keyClicks(p->aramaAlani(), QStringLiteral("2712345012507"));
        QTest::keyClick(p->aramaAlani(), Qt::Key_Return);
        QTRY_COMPARE(p->satirListesi()->satirSayisi(), 1);
        QTest::keyClick(p->aramaAlani(), Qt::Key_Delete);
        QTRY_COMPARE(p->satirListesi()->satirSayisi(), 0);
        QCOMPARE(satirlar("ORDFICHEREF = -1").size(), size_t(1)); // the held sale keeps its line
    }

    // Delete held down: the first press removes the newest line, the repeats remove none.
    void basiliDeleteBirSatirSiler()
    {
        auto *p = m.goster(new PerakendePage);
        QVERIFY(m.bekle([&] { return p->durum()->hazir(); }, 20000));
        QTRY_VERIFY(p->aramaAlani()->hasFocus());
        for (const char *kod : {"CAY.500", "2712345012507"}) {
            QTest::keyClicks(p->aramaAlani(), QString::fromLatin1(kod));
            QTest::keyClick(p->aramaAlani(), Qt::Key_Return);
            QTRY_VERIFY(p->aramaAlani()->text().isEmpty());
        }
        QTRY_COMPARE(p->satirListesi()->satirSayisi(), 2);
        QTest::sendKeyEvent(QTest::KeyAction::Press, p->aramaAlani(), Qt::Key_Delete, QString(), Qt::NoModifier);
        for (int i = 0; i < 5; ++i) {
            QKeyEvent tekrar(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(p->aramaAlani(), &tekrar);
        }
        QTest::sendKeyEvent(QTest::KeyAction::Release, p->aramaAlani(), Qt::Key_Delete, QString(), Qt::NoModifier);
        QTRY_COMPARE(p->satirListesi()->satirSayisi(), 1);
        QTest::qWait(100);
        QCOMPARE(p->satirListesi()->satirSayisi(), 1);
    }

    void onTanimliCariYoksaSayfaKapanir()
    {
        Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"] = -1;
        QPointer<PerakendePage> p = m.goster(new PerakendePage);
        QTRY_VERIFY(!p || !p->isVisible());
        QCOMPARE(alertMetinleri(m.cagrilar("alert")), QStringList{Static::getLangData("on_tanimli_cari_3")});
    }
};

QEV_TEST_CLASS(PerakendeSayfasiTest)
#include "perakendesayfasitest.moc"
