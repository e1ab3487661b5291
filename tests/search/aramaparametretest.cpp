// The search-option menu beside the item search fields, on a real widget tree under the
// offscreen platform.
#include "classes/static.h"
#include "qevtestregistry.h"
#include "searchfixture.h"
#include "ui/qwaramaparametrebutonu.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

// Checks the option button that aramaParametre returns. A slot hands over a map and a callback,
// clicks through the real widgets, then looks at the same map to see what was written. Before each
// slot init builds a new environment and loads the Turkish texts, which the title checks read.
class AramaParametreTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

    // Rows are found by object name, which equals the map key they edit. The result is null when
    // the row is missing or holds no check box.
    static QCheckBox *kutu(QFrame *menu, const char *key)
    {
        QWidget *satir = menu->findChild<QWidget *>(QString::fromLatin1(key));
        return satir ? satir->findChild<QCheckBox *>() : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        QVERIFY(Static::dilDosyasiYukle(QStringLiteral("tr")));
    }
    void cleanup() { env.reset(); }

    void kisitliyseDugmeYok()
    {
        Json p = BllViewStokKarti::varsayilanAramaParametreleri();
        // With the restriction on, the call must give no button at all, rather than a disabled or
        // hidden one.
        Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERINI_KISITLA"] = true;
        QVERIFY(BllViewStokKarti().aramaParametre(p, [] {}) == nullptr);
        // A missing value counts as off.
        Static::ayarlarJsonSistem().erase("ARAMA_PARAMETRELERINI_KISITLA");
        // No parent is passed in, so the unique_ptr deletes the button when the slot ends.
        std::unique_ptr<QObject> d(BllViewStokKarti().aramaParametre(p, [] {}));
        QVERIFY(qobject_cast<QwAramaParametreButonu *>(d.get()));
    }

    void menuSatirlariVeIsaretler()
    {
        // The button's menu writes into this map, so p is declared before ekran: locals die in
        // reverse order, and the button goes with ekran while p still exists.
        Json p = BllViewStokKarti::varsayilanAramaParametreleri();
        int degisti = 0;
        QWidget ekran;
        ekran.resize(400, 300);
        auto *dugme = qobject_cast<QwAramaParametreButonu *>(BllViewStokKarti().aramaParametre(p, [&] { ++degisti; }));
        QVERIFY(dugme);
        // From here ekran owns the button. Reparenting comes before show(), so the button appears
        // together with its parent.
        dugme->setParent(&ekran);
        dugme->move(10, 10);
        ekran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ekran));
        QCOMPARE(dugme->toolTip(), Static::getLangData("_DigerIslemlerPage"));
        // Comparing with getLangData alone would also pass if the text were missing and both sides
        // held the bare key.
        QVERIFY(dugme->toolTip() != QStringLiteral("_DigerIslemlerPage"));
        QVERIFY(!dugme->icon().isNull());

        QTest::mouseClick(dugme, Qt::LeftButton);
        QFrame *menu = dugme->menu();
        QVERIFY(menu && menu->isVisible());
        // The point is in button coordinates: with the button at (10, 10), the menu opens at (10,
        // 60) inside ekran.
        QCOMPARE(menu->frameGeometry().topLeft(), dugme->mapToGlobal(QPoint(0, 50)));
        QCOMPARE(menu->width(), 300);

        // Six rows in order, with their titles and the map's values; dividers after the
        // first four.
        const char *keys[] = {"ADI", "KODU", "BARKOD", "MIKTAR_KATSAYI", "SERI_VARYANT_ARAMA",
                              "URUN_SECILINCE_ARAMA_TEMIZLENSIN"};
        const QString basliklar[] = {Static::getLangData("urun_adi"), Static::getLangData("urun_kodu"),
                                     Static::getLangData("urun_barkodu"), Static::getLangData("miktar_katsayi"),
                                     Static::getLangData("seri_lot_varyant_arama"), QStringLiteral("Arama temizle")};
        const bool isaretler[] = {true, true, true, false, false, true}; // clearing: on while missing
        // Starting at -1 lets a first row at y = 0 pass the strictly increasing check.
        int oncekiY = -1;
        for (int i = 0; i < 6; ++i) {
            QWidget *satir = menu->findChild<QWidget *>(QString::fromLatin1(keys[i]));
            QVERIFY2(satir, keys[i]);
            QVERIFY(satir->y() > oncekiY);
            oncekiY = satir->y();
            QCOMPARE(satir->findChild<QLabel *>()->text(), basliklar[i]);
            QCOMPARE(kutu(menu, keys[i])->isChecked(), isaretler[i]);
        }
        QCOMPARE(int(menu->findChildren<QFrame *>(QStringLiteral("ayrac")).size()), 4);
        const auto ayraclar = menu->findChildren<QFrame *>(QStringLiteral("ayrac"));
        // max_element needs a non-empty list to be dereferenced; the count check above has already
        // left the slot if there were no dividers.
        const int sonAyrac = std::max_element(ayraclar.begin(), ayraclar.end(), [](QFrame *a, QFrame *b) {
                                 return a->y() < b->y();
                             })[0]->y();
        // If the lowest of the four dividers lies above the fifth row, none can stand between the
        // last two rows.
        QVERIFY(sonAyrac < menu->findChild<QWidget *>(QStringLiteral("SERI_VARYANT_ARAMA"))->y());

        // Ticking writes the map, keeps the menu open and tells the screen.
        QTest::mouseClick(kutu(menu, "KODU"), Qt::LeftButton);
        QCOMPARE(p["KODU"], Json(false));
        QCOMPARE(degisti, 1);
        QVERIFY(menu->isVisible());
        QVERIFY(!kutu(menu, "KODU")->isChecked());
        // The default map has no such key, which shows as ticked, so the first click has to store
        // an explicit false.
        QTest::mouseClick(kutu(menu, "URUN_SECILINCE_ARAMA_TEMIZLENSIN"), Qt::LeftButton);
        QCOMPARE(p["URUN_SECILINCE_ARAMA_TEMIZLENSIN"], Json(false));
        QTest::mouseClick(kutu(menu, "SERI_VARYANT_ARAMA"), Qt::LeftButton);
        QCOMPARE(p["SERI_VARYANT_ARAMA"], Json(true));
        QCOMPARE(degisti, 3);

        // Opened again, the menu shows the map as it is now.
        menu->close();
        QTest::mouseClick(dugme, Qt::LeftButton);
        // The pointer is fetched again, so the checks do not depend on the first frame being
        // reused.
        menu = dugme->menu();
        QVERIFY(menu);
        QVERIFY(!kutu(menu, "KODU")->isChecked());
        QVERIFY(!kutu(menu, "URUN_SECILINCE_ARAMA_TEMIZLENSIN")->isChecked());
        QVERIFY(kutu(menu, "SERI_VARYANT_ARAMA")->isChecked());
        menu->close();
    }
};

QEV_TEST_CLASS(AramaParametreTest)
#include "aramaparametretest.moc"
