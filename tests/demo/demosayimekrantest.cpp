// The counting screen against the demo server with the kit's own dialogs and the real item
// picker, signed in as the field salesman: a search with several hits opens the picker
// with no loading overlay left above it, whether it started from the search field or from
// "urun_sec"; a pick becomes the item to count and is saved; Escape on the picker leaves
// the screen as it was, still taking input.
#include "classes/baserepository.h"
#include "classes/qevalan.h"
#include "classes/qevnavigatorkey.h"
#include "classes/static.h"
#include "demooturumu.h"
#include "pages/sayim/sayimpage.h"
#include "pages/stok/stoklistepage.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwnavigator.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsnackbar.h"
#include "ui/qwtextcontroller.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

class DemoSayimEkranTest : public QObject, private DemoOturumu
{
    Q_OBJECT

    std::unique_ptr<QwNavigator> nav;

    SayimPage *ac()
    {
        auto *p = new SayimPage;
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(p);
        nav->resize(480, 800);
        nav->show();
        navigatorKey().attach(nav.get());
        return p;
    }
    // Loading overlays shown on the window.
    int acikKatmanlar() const
    {
        int n = 0;
        for (QwModalRoute *r : nav->findChildren<QwModalRoute *>(QStringLiteral("yuklemeKatmani")))
            n += r->isVisible() ? 1 : 0;
        return n;
    }
    // The picker on top, ready, with no overlay above it (given time to open one).
    StokListePage *secici()
    {
        if (!QTest::qWaitFor([&] { return qobject_cast<StokListePage *>(nav->topPage()) != nullptr; }, 5000))
            return nullptr;
        auto *s = qobject_cast<StokListePage *>(nav->topPage());
        if (!QTest::qWaitFor([&] { return s->hazir(); }, 5000))
            return nullptr;
        QTest::qWait(100);
        return s;
    }
    static int satir(StokListePage *s, const char *kod)
    {
        for (int i = 0; i < int(s->sonuclar().size()); ++i)
            if (QevAlan::duzMetin(s->sonuclar()[size_t(i)], "CODE") == QLatin1String(kod))
                return i;
        return -1;
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(uygulamaAc(&hata), qPrintable(hata));
        QVERIFY(BaseRepository("M_WAREHOUSE").insertOrUpdate(Json{{"LOGICALREF", 2}, {"NR", 1}, {"NAME", "Araç Deposu"}}));
    }
    void cleanup()
    {
        if (nav)
            navigatorKey().detach(nav.get());
        nav.reset();
        demoKapat();
    }

    // Enter in the search field and "urun_sec" both reach the picker; a picked item is
    // counted with its picked quantity and saved.
    void pickerTakesInputAndPicks_data()
    {
        QTest::addColumn<bool>("dugmeyle");
        QTest::newRow("Enter in the search field") << false;
        QTest::newRow("urun_sec") << true;
    }
    void pickerTakesInputAndPicks()
    {
        QFETCH(bool, dugmeyle);
        SayimPage *p = ac();
        QLineEdit *alan = p->aramaCubugu()->field()->lineEdit();
        alan->setFocus();
        QTest::keyClicks(alan, QStringLiteral("URN"));
        if (dugmeyle)
            QTest::mouseClick(p->urunSecButonu(), Qt::LeftButton);
        else
            QTest::keyClick(alan, Qt::Key_Return);

        StokListePage *s = secici();
        QVERIFY(s);
        QCOMPARE(acikKatmanlar(), 0);
        QVERIFY(s->sonuclar().size() > 1);
        const int i = satir(s, "URN-003");
        QVERIFY(i >= 0);
        QTest::mouseClick(s->liste()->viewport(), Qt::LeftButton, {}, s->parcaAlani(i, StokListePage::Parca::Ad).center());
        QTRY_COMPARE(s->secilenler().size(), size_t(1));
        QTest::mouseClick(s->yuzenButon(), Qt::LeftButton);

        QTRY_VERIFY(p->urun().has_value());
        QCOMPARE(nav->topPage(), p);
        QCOMPARE(acikKatmanlar(), 0);
        QCOMPARE(QevAlan::tamSayi(*p->urun(), "LOGICALREF"), std::optional<qint64>(1003));
        QCOMPARE(QevAlan::ondalik(*p->urun(), "AMOUNT"), std::optional<double>(1.0));
        QVERIFY(!p->aramaSuruyor());

        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_VERIFY(!p->urun().has_value());
        const auto kayitlar = sunucu->http().requestsTo(QStringLiteral("/api/Malzeme/SayimKaydiEkle"));
        QCOMPARE(kayitlar.size(), 1);
        QCOMPARE(kayitlar[0].field(QStringLiteral("stockRef")), QStringLiteral("1003"));
        QCOMPARE(kayitlar[0].field(QStringLiteral("depoNr")), QStringLiteral("1"));
        QTRY_COMPARE(acikKatmanlar(), 0);
    }

    // Escape on the picker: nothing found is told, and the screen takes the next search.
    void escapeOnThePicker()
    {
        SayimPage *p = ac();
        QLineEdit *alan = p->aramaCubugu()->field()->lineEdit();
        alan->setFocus();
        QTest::keyClicks(alan, QStringLiteral("URN"));
        QTest::mouseClick(p->urunSecButonu(), Qt::LeftButton);
        StokListePage *s = secici();
        QVERIFY(s);
        QCOMPARE(acikKatmanlar(), 0);
        // The key goes where the window's focus is, as a person's would.
        QWidget *odak = QApplication::focusWidget();
        QTest::keyClick(odak ? odak : s, Qt::Key_Escape);
        QTRY_COMPARE(nav->topPage(), p);
        QTRY_VERIFY(!p->aramaSuruyor());
        QCOMPARE(acikKatmanlar(), 0);
        QVERIFY(!p->urun());
        QTRY_VERIFY(QwSnackBar::gosterilen());
        QCOMPARE(alan->text(), QStringLiteral("URN"));

        // The screen goes on: a search with one hit shows its item.
        alan->setFocus();
        alan->selectAll();
        QTest::keyClicks(alan, QStringLiteral("URN-003"));
        QTest::keyClick(alan, Qt::Key_Return);
        QTRY_VERIFY(p->urun().has_value());
        QCOMPARE(QevAlan::tamSayi(*p->urun(), "LOGICALREF"), std::optional<qint64>(1003));
        QCOMPARE(nav->topPage(), p);
        QTRY_COMPARE(acikKatmanlar(), 0);
    }
};

QEV_TEST_CLASS(DemoSayimEkranTest)
#include "demosayimekrantest.moc"
