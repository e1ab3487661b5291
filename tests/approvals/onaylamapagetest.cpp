/*
 * Stores a user and a rights tree through the fixture, builds the hub and reads back its cards,
 * their titles and their grid cells. The data rows pair a rights type and a tree with the titles
 * expected, so a new right needs a row there. The hub reads the rights while it is constructed,
 * which means m.ac has to come before the page is made. The last test goes on from the route
 * through the hub to the page behind a tile.
 */
#include "onayfixture.h"

#include "classes/ortak.h"
#include "ui/qwsayfatablosu.h"
#include "pages/onaylama/onaylamapage.h"
#include "ui/qwsmallcard.h"

#include <QGridLayout>
#include <QLabel>

#include "qevtestregistry.h"

using namespace onay;

// The approvals hub: which tiles a user gets from the stored rights and the rights type,
// in which order and cells, and what a tile opens.
class OnaylamaPageTest : public QObject
{
    Q_OBJECT
    Makine m;

    // Titles in the order of kartlar(), so comparing the lists checks the order of the tiles as
    // well as their presence.
    static QStringList adlar(const OnaylamaPage &s)
    {
        QStringList l;
        for (const QwSmallCard *k : s.kartlar())
            l << k->titleLabel()->text();
        return l;
    }

private Q_SLOTS:
    // A failed check leaves the test function early, so the fixture is closed here and not at the
    // end of each test.
    void cleanup() { m.kapat(); }

    void tilesFollowTheRights_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<Json>("agac"); // null: no tree stored
        QTest::addColumn<QStringList>("kutular");
        const QStringList hepsi{"Sipariş", "Transfer", "Tahsilat"};
        QTest::newRow("manager, whatever the tree")
            << 1 << belgeYetkisi({{"SIPARIS_ONAYLAMA", 0}, {"TRANSFER_ONAYLAMA", 2}}) << hepsi;
        QTest::newRow("manager without a tree") << 1 << Json() << hepsi;
        QTest::newRow("all three rights") << 3
                                          << belgeYetkisi({{"SIPARIS_ONAYLAMA", 1},
                                                           {"TRANSFER_ONAYLAMA", 1},
                                                           {"TAHSILAT_ONAYLAMA", 1}})
                                          << hepsi;
        QTest::newRow("only collections") << 3 << belgeYetkisi({{"TAHSILAT_ONAYLAMA", 1}}) << QStringList{"Tahsilat"};
        // The number counts by value, so 1.0 passes as 1, while the text "1" and the boolean true
        // are refused although they look alike.
        QTest::newRow("1.0 counts; text, true and 2 do not")
            << 3 << belgeYetkisi({{"SIPARIS_ONAYLAMA", "1"}, {"TRANSFER_ONAYLAMA", 1.0}, {"TAHSILAT_ONAYLAMA", true}})
            << QStringList{"Transfer"};
        QTest::newRow("a right of 2") << 3 << belgeYetkisi({{"SIPARIS_ONAYLAMA", 2}}) << QStringList{};
        QTest::newRow("no right, no tree") << 3 << Json() << QStringList{};
    }
    void tilesFollowTheRights()
    {
        QFETCH(int, tur);
        QFETCH(Json, agac);
        QFETCH(QStringList, kutular);
        // A null Json in the table means that nothing is stored at all; passing it on as a value
        // would store the text "null" instead.
        QVERIFY(m.ac(tur, agac.is_null() ? std::nullopt : std::optional<Json>(agac)));
        OnaylamaPage s;
        QCOMPARE(s.findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Onaylama"));
        QCOMPARE(adlar(s), kutular);
        // Three to a line, in order from the first cell; each 100 high.
        const auto kartlar = s.kartlar();
        for (int i = 0; i < kartlar.size(); ++i) {
            auto *g = qobject_cast<QGridLayout *>(kartlar[i]->parentWidget()->layout());
            QVERIFY(g);
            int r = 0, c = 0, rs = 0, cs = 0;
            g->getItemPosition(g->indexOf(kartlar[i]), &r, &c, &rs, &cs);
            QCOMPARE(std::pair(r, c), std::pair(i / 3, i % 3));
            QCOMPARE(kartlar[i]->height(), 100);
        }
    }

    void tilesAreChosenOnceWhenTheHubIsMade()
    {
        QVERIFY(m.ac(3, belgeYetkisi({{"TRANSFER_ONAYLAMA", 1}})));
        OnaylamaPage s;
        // The rights are swapped after the hub exists: s keeps Transfer even when shown, and only
        // the hub made afterwards gives Sipariş.
        QVERIFY(Makine::yetkiYaz(belgeYetkisi({{"SIPARIS_ONAYLAMA", 1}, {"TRANSFER_ONAYLAMA", 0}})));
        s.show();
        QCOMPARE(adlar(s), QStringList{"Transfer"});
        QCOMPARE(adlar(OnaylamaPage()), QStringList{"Sipariş"});
    }

    void theRouteOpensTheHubAndATileItsApproval_data()
    {
        QTest::addColumn<int>("kutu");
        QTest::addColumn<QString>("sayfa");
        QTest::newRow("transfer") << 1 << "TransferOnaylamaPage";
        QTest::newRow("collection") << 2 << "TahsilatOnaylamaPage";
    }
    void theRouteOpensTheHubAndATileItsApproval()
    {
        QFETCH(int, kutu);
        QFETCH(QString, sayfa);
        // Type 1 gets all three tiles, so the indexes 1 and 2 of the table point at Transfer and
        // Tahsilat.
        QVERIFY(m.ac(1));
        QWidget *w = QwSayfaTablosu::rotaSayfasi(QStringLiteral("/SiparisOnaylamaPage"));
        auto *hub = qobject_cast<OnaylamaPage *>(w);
        // The route carries the name of the order approval, yet the page it makes is the hub.
        QVERIFY(hub);
        [[maybe_unused]] auto t = Ortak::navPush(m.kok, hub);
        QTRY_COMPARE(m.o.nav->topPage(), static_cast<QWidget *>(hub));
        QTest::mouseClick(hub->kartlar()[kutu], Qt::LeftButton);
        QTRY_COMPARE(QString::fromLatin1(m.o.nav->topPage()->metaObject()->className()), sayfa);
        // The root widget, the hub and the approval page: the tile pushes on top of the hub and
        // does not replace it.
        QCOMPARE(m.o.nav->pageCount(), 3);
    }
};

QEV_TEST_CLASS(OnaylamaPageTest)
#include "onaylamapagetest.moc"
