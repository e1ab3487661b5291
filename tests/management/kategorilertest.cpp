// The category tree: the list request, the levels by PARENT_ID (0 is no top level, a
// missing parent hides its children), the products count, the two modes, the editor's
// reload, a row whose products are no list, and a failed list keeping the tree.
#include "../screens/screensfixture.h"
#include "classes/qevlocalstorage.h"
#include "pages/yonetim/kategori/kategorilerpage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

using namespace ekran;

namespace {

const char *const kListe = "/api/Malzeme/KategoriListesi";

Json kat(qint64 id, Json ust, const char *ad, Json urunler = nullptr)
{
    Json k{{"ID", id}, {"ADI", ad}};
    k["PARENT_ID"] = ust;
    if (!urunler.is_null())
        k["URUNLER"] = urunler;
    return k;
}

Json ornek()
{
    return Json::array({kat(1, nullptr, "Gıda", "[5,6]"), kat(2, 1, "Süt"), kat(3, 2, "Peynir"), kat(4, 9, "Kayıp"),
                        kat(5, 0, "Sıfır altı")});
}

// The names of the nodes, depth first, as "ad" or "ust > ad".
void adlar(QTreeView *t, const QModelIndex &ust, const QString &yol, QStringList &l)
{
    for (int r = 0; r < t->model()->rowCount(ust); ++r) {
        const QModelIndex i = t->model()->index(r, 0, ust);
        auto *e = t->indexWidget(i) ? t->indexWidget(i)->findChild<QLabel *>(QStringLiteral("ad")) : nullptr;
        const QString ad = yol + (e ? e->text() : QStringLiteral("?"));
        l << ad;
        adlar(t, i, ad + QStringLiteral(" > "), l);
    }
}

} // namespace

class KategorilerTest : public QObject
{
    Q_OBJECT
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;
    std::unique_ptr<KategorilerPage> page;

    void ac(int mod, const Json &liste = ornek())
    {
        o.sv->setDefault(QString::fromLatin1(kListe), zarf(1, liste));
        page = std::make_unique<KategorilerPage>(mod);
        QVERIFY(QTest::qWaitFor([&] { return page->yuklemeSayisi() == 1; }, 5000));
    }
    QStringList agac() const
    {
        QStringList l;
        adlar(page->agac(), QModelIndex(), QString(), l);
        return l;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        dialogs = std::make_unique<QevTestDialogService>();
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 1}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
    }
    void cleanup()
    {
        page.reset();
        o.kapat();
        dialogs.reset();
    }

    void levelsFollowTheParents()
    {
        const Json hepsi = ornek();
        const std::vector<Json> l(hepsi.begin(), hepsi.end());
        const auto c = KategorilerPage::cocuklariIndeksle(l);
        QCOMPARE(c.at(KategorilerPage::ustSeviye), std::vector<size_t>({0}));
        QCOMPARE(c.at(0), std::vector<size_t>({4}));
        QCOMPARE(c.at(9), std::vector<size_t>({3}));
        QCOMPARE(KategorilerPage::urunSayisi(kat(1, nullptr, "a")), std::optional<int>(0));
        QCOMPARE(KategorilerPage::urunSayisi(kat(1, nullptr, "a", "[1,2]")), std::optional<int>(2));
        QVERIFY(!KategorilerPage::urunSayisi(kat(1, nullptr, "a", "{bozuk")));
    }

    void theTreeInManagementMode()
    {
        ac(1);
        const auto istek = o.sv->requestsTo(QString::fromLatin1(kListe)).back();
        QStringList alanlar;
        for (const auto &[a, d] : istek.form)
            alanlar << a + QLatin1Char('=') + d;
        QCOMPARE(alanlar, QStringList({"aranan=", "cariOzelKodu=", "cariYetkiKodu="}));
        QCOMPARE(agac(), QStringList({"Gıda", "Gıda > Süt", "Gıda > Süt > Peynir"}));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("urunSayisi_1"))->text(), QStringLiteral("2"));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("urunSayisi_2"))->text(), QStringLiteral("0"));
        QVERIFY(page->findChild<QPushButton *>(QStringLiteral("urunler_1")));
        QVERIFY(!page->findChild<QPushButton *>(QStringLiteral("sec_1")));
        // The expansion stays over a reload; the editor (not built here: the failure alert)
        // reloads the tree when it closes.
        page->agac()->expand(page->model()->index(0, 0));
        QCoro::waitFor(page->kategoriEkleGuncelleSayfasi(Json(), Json()));
        QCOMPARE(page->yuklemeSayisi(), 2);
        QVERIFY(page->agac()->isExpanded(page->model()->index(0, 0)));
        // A failed list keeps the tree and says so.
        o.sv->setDefault(QString::fromLatin1(kListe), zarf(99, Json()));
        page->aramaMetni()->setText(QStringLiteral("x"));
        QCoro::waitFor(page->kategoriListesiMetod());
        QCOMPARE(agac().size(), 3);
        QCOMPARE(o.sv->requestsTo(QString::fromLatin1(kListe)).back().form.front().second, QStringLiteral("x"));
    }

    void pickerModeOffersOnlySec()
    {
        ac(2);
        QVERIFY(page->findChild<QPushButton *>(QStringLiteral("sec_3")));
        QVERIFY(!page->findChild<QPushButton *>(QStringLiteral("urunler_1")));
    }

    void productsThatAreNoListTakeTheTreesPlace()
    {
        ac(1, Json::array({kat(1, nullptr, "Gıda", "[1"), kat(2, 1, "Süt")}));
        QVERIFY(!page->agac()->isVisibleTo(page.get()));
        QVERIFY(!page->hataEtiketi()->text().isEmpty());
        QVERIFY(page->hataEtiketi()->isVisibleTo(page.get()));
        // In the picker the products are not read.
        page.reset();
        ac(2, Json::array({kat(1, nullptr, "Gıda", "[1")}));
        QCOMPARE(agac(), QStringList({"Gıda"}));
    }
};

QEV_TEST_CLASS(KategorilerTest)
#include "kategorilertest.moc"
