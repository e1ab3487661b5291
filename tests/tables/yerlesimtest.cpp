// The layout helpers: the page tree, the waiting placeholder, the tab strip, the sliding
// row and the filter drawer's header, driven by mouse.
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/qevtabbar.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwdrawerappbar.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtable.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// Without a parent the key is left out altogether, which differs from a parent of 0. The page tree
// treats both as top level.
Json sayfa(int id, std::optional<int> ust, const char *ad)
{
    Json p = {{"PAGE_ID", id}, {"PAGE_NAME", ad}};
    if (ust)
        p["PARENT_PAGE_ID"] = *ust;
    return p;
}

// Finds the lines by object name at any depth, but only those already made. Lines below an
// unopened parent are missing from the answer.
QList<QwAcilirSatir *> sayfaSatirlari(QWidget *agac)
{
    return agac->findChildren<QwAcilirSatir *>(QStringLiteral("sayfaSatiri"));
}

// Opens every line of the tree, level by level (a level is made when its parent opens),
// and closes them again; answers the lines in tree order.
QList<QwAcilirSatir *> tumSatirlar(QWidget *agac)
{
    // Repeats until a pass makes nothing new. For a chain of pages 1, 2, 3, 4 the first pass opens
    // 1 and so makes 2, the next opens 2, then 3. The fourth pass finds only page 4, which has no
    // children, and ends the loop.
    for (bool yeni = true; yeni;) {
        yeni = false;
        // The list is taken before the pass starts, so lines made during it wait for the next one.
        for (QwAcilirSatir *s : sayfaSatirlari(agac))
            if (!s->icerik() && s->findChild<QLabel *>(QStringLiteral("agacIkonu"))) {
                s->setAcik(true);
                s->setAcik(false);
                // Counts only when opening really made content. A line that stays empty therefore
                // can't keep the loop running for ever.
                yeni = yeni || s->icerik();
            }
    }
    return sayfaSatirlari(agac);
}

// Drags from the centre of the widget by dx pixels, to the left when dx is negative. The stop at
// half way makes it a movement in steps, as by hand: for -200 the pointer passes -100 first.
void surukle(QWidget *w, int dx)
{
    const QPoint bas(w->width() / 2, w->height() / 2);
    QTest::mousePress(w, Qt::LeftButton, {}, bas);
    QTest::mouseMove(w, bas + QPoint(dx / 2, 0));
    QTest::mouseMove(w, bas + QPoint(dx, 0));
    QTest::mouseRelease(w, Qt::LeftButton, {}, bas + QPoint(dx, 0));
}

} // namespace

// Widgets that need a size or a mouse are shown through goster, which holds one window at a time.
// The others are checked without a window and belong to the test itself.
class YerlesimTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    // Declared after env and reset before it, so the widgets are gone before the environment is.
    std::unique_ptr<QWidget> pencere;

    // Shows the widget alone in a new window of the given size and returns it, or null when the
    // window isn't exposed in time, so callers can wrap the call in QVERIFY.
    QWidget *goster(QWidget *w, QSize boy)
    {
        // This destroys the earlier window with everything in it. Pointers to widgets shown before
        // are dead after the next call.
        pencere = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(pencere.get());
        // Without margins the widget gets the full width of the window, on which the width checks
        // rely.
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(w);
        pencere->resize(boy);
        pencere->show();
        return QTest::qWaitForWindowExposed(pencere.get()) ? w : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        Static::dilDosyasiYukle("tr");
    }
    void cleanup()
    {
        pencere.reset();
        env.reset();
    }

    // Pages 1 to 4 form a chain, page 5 has no parent key, and page 6 names a parent 99 that isn't
    // in the list. Page 6 never shows up, so five lines are expected from six pages.
    void pageTreeLevels()
    {
        const std::vector<Json> sayfalar = {sayfa(1, 0, "Yönetim"), sayfa(2, 1, "Personel"), sayfa(3, 2, "Haklar"),
                                            sayfa(4, 3, "Sayfa Hakları"), sayfa(5, std::nullopt, "Raporlar"),
                                            sayfa(6, 99, "Kayıp")};
        QList<QPair<QString, QString>> cagri;
        // The callback supplies an extra widget for a line and is told the page's id and the name
        // of the id key. The test notes each call to see which lines were made and when.
        QWidget *agac = QwUI::treeView(sayfalar, QwEkranIkonu::ikon(QStringLiteral("expand"), QColor::fromRgba(Static::renkGetir().value)), [&cagri](const Json &id, const QString &k) {
            cagri << qMakePair(QString::fromStdString(id.dump()), k);
            return static_cast<QWidget *>(new QLabel(QStringLiteral("haklar")));
        });
        QVERIFY(goster(agac, QSize(600, 600)));
        // Only the top level is made before a line opens.
        QCOMPARE(sayfaSatirlari(agac).size(), 2);
        // One call for each line made so far. Opening the rest brings the count to five, with none
        // for the page whose parent is missing.
        QCOMPARE(cagri.size(), 2);
        const auto satirlar = tumSatirlar(agac);
        QStringList adlar;
        QList<int> girintiler;
        for (QwAcilirSatir *s : satirlar) {
            adlar << s->findChild<QLabel *>(QStringLiteral("sayfaAdi"))->text();
            girintiler << s->property("girinti").toInt();
        }
        QCOMPARE(adlar, (QStringList{"Yönetim", "Personel", "Haklar", "Sayfa Hakları", "Raporlar"}));
        // Each level adds 16, so the fourth level stands at 3 * 16 = 48, and the next top page is
        // back at 0.
        QCOMPARE(girintiler, (QList<int>{0, 16, 32, 48, 0}));
        // The given icon on pages with children, the pink pages icon on the others.
        for (int i = 0; i < 3; ++i)
            QVERIFY(satirlar[i]->findChild<QLabel *>(QStringLiteral("agacIkonu")));
        QVERIFY(satirlar[3]->findChild<QLabel *>(QStringLiteral("sayfaIkonu")));
        QCOMPARE(cagri.size(), 5);
        QCOMPARE(cagri[0], qMakePair(QStringLiteral("1"), QStringLiteral("PAGE_ID")));
        // Collapsed at first; a press on the title opens the next level.
        QVERIFY(!satirlar[1]->isVisibleTo(agac));
        QTest::mouseClick(satirlar[0]->baslik(), Qt::LeftButton);
        // tumSatirlar left every line closed, so it's this one click that brings the second level
        // into view.
        QVERIFY(satirlar[1]->isVisibleTo(agac));
    }

    // Page 1 comes twice, the second time as a child of page 3, which closes the ring 1, 2, 3, 1.
    // The tree must stop at three lines; otherwise tumSatirlar would keep finding new levels.
    void pageTreeWithLoopingParents()
    {
        const std::vector<Json> sayfalar = {sayfa(1, 0, "Kök"), sayfa(2, 1, "A"), sayfa(3, 2, "B"),
                                            Json{{"PAGE_ID", 1}, {"PARENT_PAGE_ID", 3}, {"PAGE_NAME", "Kök"}}};
        QWidget *agac = QwUI::treeView(sayfalar, QIcon());
        QCOMPARE(tumSatirlar(agac).size(), 3);
        // The tree was never put into a window, so no parent deletes it.
        delete agac;
    }

    // Goes through the three states: waiting, an error with its text, and the finished content.
    void placeholder()
    {
        std::unique_ptr<QWidget> b(QwUI::bekleyen({}));
        auto *l = b->findChild<QLabel *>(QStringLiteral("bekleyin"));
        QCOMPARE(l->text(), QStringLiteral("Lütfen Bekleyin.."));
        QCOMPARE(l->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(b->layout()->contentsMargins(), QMargins(32, 32, 32, 32));
        std::unique_ptr<QWidget> h(QwUI::bekleyen({false, QStringLiteral("Bağlantı yok"), nullptr}));
        QCOMPARE(h->findChild<QLabel *>(QStringLiteral("hata"))->text(), QStringLiteral("Bağlantı yok"));
        auto *sonuc = new QLabel(QStringLiteral("bitti"));
        std::unique_ptr<QWidget> s(QwUI::bekleyen({false, std::nullopt, sonuc}));
        // The finished content comes back as it was given, without a wrapper, so s now owns the
        // label.
        QCOMPARE(s.get(), static_cast<QWidget *>(sonuc));
    }

    // Five tabs of 216 would need 1080, more than either width offers. Still, only the narrow
    // strip scrolls, while the wide one makes the tabs smaller.
    void tabStrip_data()
    {
        QTest::addColumn<int>("genislik");
        QTest::addColumn<bool>("kayar");
        QTest::newRow("700 wide scrolls") << 700 << true;
        QTest::newRow("1000 wide shares") << 1000 << false;
    }
    void tabStrip()
    {
        QFETCH(int, genislik);
        QFETCH(bool, kayar);
        QList<QevTabItem> sekmeler;
        for (int i = 0; i < 5; ++i)
            sekmeler << QevTabItem{QStringLiteral("Sekme %1").arg(i + 1), new QLabel(QStringLiteral("sayfa %1").arg(i))};
        auto *t = new QevTabBar(sekmeler);
        QVERIFY(goster(t, QSize(genislik, 500)));
        const auto b = t->tabButtons();
        QCOMPARE(t->currentIndex(), 0);
        for (QPushButton *s : b)
            QCOMPARE(s->height(), 48);
        if (kayar) {
            for (QPushButton *s : b)
                QCOMPARE(s->width(), 216);
            QVERIFY(t->strip()->horizontalScrollBar()->maximum() > 0);
        } else {
            // Tabs that share the strip divide what is left after 16 pixels: at a width of 1000
            // that is 984 / 5, cut to 196 by integer division.
            QCOMPARE(b[0]->width(), (t->width() - 16) / 5);
            QCOMPARE(t->strip()->horizontalScrollBar()->maximum(), 0);
        }
        QVERIFY(b[0]->styleSheet().contains(QStringLiteral("color:white")));
        QVERIFY(b[0]->styleSheet().contains(QevTabBar::seciliRenk().name()));
        QVERIFY(b[0]->styleSheet().contains(QStringLiteral("border-radius:16px")));
        QTest::mouseClick(b[2], Qt::LeftButton);
        QCOMPARE(t->currentIndex(), 2);
        QVERIFY(b[1]->styleSheet().contains(QevTabBar::yaziRengi().name()));
        // A drag to the left goes to the next page and one to the right goes back. The current
        // page is fetched anew for each drag, because the first one has changed it.
        surukle(t->pages()->currentWidget(), -200);
        QCOMPARE(t->currentIndex(), 3);
        surukle(t->pages()->currentWidget(), 200);
        QCOMPARE(t->currentIndex(), 2);
    }

    void slidingRowWithEndActions()
    {
        QList<std::pair<int, QString>> basilan;
        QwSlidableListView::Secenekler s;
        s.rows = {Json{{"ID", 10}}, Json{{"ID", 11}}};
        // Picks the second record, so the button's callback must deliver ID 11 and not 10.
        s.index = 1;
        s.child = new QLabel(QStringLiteral("Tahsilat 11"));
        s.endActions = {{QStringLiteral("sil"), QStringLiteral("Sil"), QIcon(), Qt::red},
                        {QStringLiteral("yazdir"), QStringLiteral("Yazdır"), QIcon(), Qt::blue}};
        s.onButton = [&basilan](const Json &r, const QString &id) { basilan << std::make_pair(r.value("ID", 0), id); };
        auto *liste = new QScrollArea;
        auto *icerik = new QWidget;
        auto *il = new QVBoxLayout(icerik);
        auto *satir = new QwSlidableListView(s);
        satir->setMinimumHeight(60);
        il->addWidget(satir);
        // Makes the content far taller than the 300 pixels of the window. Without it the scroll
        // bar would have no range, setValue(50) would be cut to 0, and no scrolling would take
        // place.
        il->addSpacing(2000);
        liste->setWidget(icerik);
        liste->setWidgetResizable(true);
        QVERIFY(goster(liste, QSize(400, 300)));
        surukle(satir->child(), 150); // towards the start: no start actions
        QCOMPARE(satir->acikTaraf(), QwSlidableListView::Taraf::Kapali);
        QTest::mouseClick(satir->child(), Qt::LeftButton); // no tap action: nothing
        // The same distance as before, now towards the side that has actions.
        surukle(satir->child(), -150);
        QCOMPARE(satir->acikTaraf(), QwSlidableListView::Taraf::Son);
        const auto b = satir->endButtons();
        QVERIFY(b[0]->isVisible() && b[1]->isVisible());
        // The two actions together cover half of the row, in the order they were given.
        QCOMPARE(b[0]->width() + b[1]->width(), satir->width() / 2);
        QVERIFY(b[0]->x() < b[1]->x());
        QTest::mouseClick(b[1], Qt::LeftButton);
        QCOMPARE(basilan.size(), 1);
        QCOMPARE(basilan[0], std::make_pair(11, QStringLiteral("yazdir")));
        // Pressing an action also closes the row, so it has to be dragged open again before the
        // scroll check.
        QCOMPARE(satir->acikTaraf(), QwSlidableListView::Taraf::Kapali);
        surukle(satir->child(), -150);
        QCOMPARE(satir->acikTaraf(), QwSlidableListView::Taraf::Son);
        liste->verticalScrollBar()->setValue(50); // the list scrolls: the row closes
        QCOMPARE(satir->acikTaraf(), QwSlidableListView::Taraf::Kapali);
    }

    // No index is set, and the callback still gets the record of the single row. An ID of 0 would
    // mean the field was missing.
    void slidingRowTap()
    {
        QList<int> tiklanan;
        QwSlidableListView::Secenekler s;
        s.rows = {Json{{"ID", 7}}};
        s.child = new QLabel(QStringLiteral("satır"));
        s.onTap = [&tiklanan](const Json &r) { tiklanan << r.value("ID", 0); };
        auto *satir = new QwSlidableListView(s);
        QVERIFY(goster(satir, QSize(300, 60)));
        QTest::mouseClick(satir->child(), Qt::LeftButton);
        QCOMPARE(tiklanan, QList<int>{7});
    }

    // The header keeps its height of 56 in a window of 100 and brings its own title. Its
    // background must carry the application colour, and the action handed over becomes part of it.
    void drawerHeader()
    {
        auto *eylem = new QPushButton(QStringLiteral("Temizle"));
        auto *b = new QwDrawerAppBar({eylem});
        QVERIFY(goster(b, QSize(400, 100)));
        QCOMPARE(b->height(), 56);
        QCOMPARE(b->titleLabel()->text(), QStringLiteral("Filtre"));
        QVERIFY(b->titleLabel()->styleSheet().contains(QStringLiteral("color:white")));
        QVERIFY(b->styleSheet().contains(QColor::fromRgba(Static::renkGetir().value).name()));
        QCOMPARE(b->actions(), QList<QWidget *>{eylem});
        QVERIFY(b->isAncestorOf(eylem));
    }

    // Saves pictures for a person to look at. The test itself checks only that the files can be
    // written, and for the last one that it isn't nearly empty.
    void pictures()
    {
        // QEV_EKRAN_GORUNTULERI=<folder> keeps them for a look; else a temporary folder.
        const QString klasor = qEnvironmentVariable("QEV_EKRAN_GORUNTULERI", env->root());
        QwTable::Secenekler s;
        s.titles = {QStringLiteral("Depo"), QStringLiteral("Ürün"), QStringLiteral("Tutar")};
        s.keys = {QStringLiteral("DEPO"), QStringLiteral("URUN"), QStringLiteral("TUTAR")};
        s.rows = std::make_shared<std::vector<Json>>(std::vector<Json>{
            Json{{"DEPO", "Merkez"}, {"URUN", "Çay"}, {"TUTAR", 120.5}},
            Json{{"DEPO", "Merkez"}, {"URUN", "Şeker"}, {"TUTAR", 45}},
            Json{{"DEPO", "Şube"}, {"URUN", "Un"}, {"TUTAR", 30}}});
        s.defaultGroupKeys = {QStringLiteral("DEPO")};
        auto *t = new QwTable(s);
        QVERIFY(goster(t, QSize(600, 400)));
        // Opens the first group, so that the picture shows rows and not just group titles.
        t->govde()->findChildren<QwAcilirSatir *>()[0]->setAcik(true);
        // Gives the event loop time to lay out and paint the opened group before the window is
        // grabbed.
        QTest::qWait(20);
        QVERIFY(pencere->grab().save(klasor + QStringLiteral("/QwTable.png")));
        // Without groups: texts that fit, and a column too narrow for its longest text.
        s.defaultGroupKeys.clear();
        // The row goes into the shared list itself. The first table was made from the same list,
        // but it's replaced just below.
        s.rows->push_back(Json{{"DEPO", "Merkez Depo Ankara Şubesi Yedek Alanı"}, {"URUN", "Çay"}, {"TUTAR", 1234567.5}});
        s.columnWidths = {{0, 90}};
        QVERIFY(goster(new QwTable(s), QSize(600, 300)));
        QVERIFY(pencere->grab().save(klasor + QStringLiteral("/QwTable-duz.png")));

        QWidget *agac = QwUI::treeView({sayfa(1, 0, "Yönetim"), sayfa(2, 1, "Personel"), sayfa(3, 1, "Haklar")},
                                       QIcon());
        QVERIFY(goster(agac, QSize(400, 300)));
        // The two children exist and show only after their parent is opened.
        sayfaSatirlari(agac)[0]->setAcik(true);
        QTest::qWait(20);
        QVERIFY(pencere->grab().save(klasor + QStringLiteral("/QwUI-treeView.png")));

        QwSlidableListView::Secenekler k;
        k.rows = {Json::object()};
        k.child = new QLabel(QStringLiteral("  Tahsilat 12 - 1.250,00"));
        k.endActions = {{QStringLiteral("sil"), QStringLiteral("Sil"), QIcon(), QColor(0xE5, 0x39, 0x35)}};
        auto *satir = new QwSlidableListView(k);
        QVERIFY(goster(satir, QSize(400, 60)));
        // Opens the end side directly, as the picture needs the state and not the drag.
        satir->ac(QwSlidableListView::Taraf::Son);
        QVERIFY(pencere->grab().save(klasor + QStringLiteral("/QwSlidableListView.png")));
        QVERIFY(QFileInfo(klasor + QStringLiteral("/QwSlidableListView.png")).size() > 100);
    }
};

QEV_TEST_CLASS(YerlesimTest)
#include "yerlesimtest.moc"
