// The category tree: the list request, the levels by PARENT_ID (0 is no top level, a
// missing parent hides its children), the products count, the two modes, the editor's
// reload, a row whose products are no list, and a failed list keeping the tree.
#include "../screens/screensfixture.h"
#include "classes/qevlocalstorage.h"
#include "pages/yonetim/kategori/kategoriekleguncellepage.h"
#include "pages/yonetim/kategori/kategorilerpage.h"
#include "pages/yonetim/kategori/urunkategoripage.h"
#include "pages/yonetim/kategori/ozelliksetleripage.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwresim.h"
#include "ui/qwsayfatablosu.h"
#include "demosunucu.h"
#include "ekrangoruntusu.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "duzmetin.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

using namespace ekran;

namespace {

const char *const kListe = "/api/Malzeme/KategoriListesi";

// Builds one row as the list answer carries it. The parent is passed as Json so that a row can
// hold null, 0 or a real ID. URUNLER is a string that itself holds JSON text, and the key is left
// out altogether when no text is given.
Json kat(qint64 id, Json ust, const char *ad, Json urunler = nullptr)
{
    Json k{{"ID", id}, {"ADI", ad}};
    k["PARENT_ID"] = ust;
    if (!urunler.is_null())
        k["URUNLER"] = urunler;
    return k;
}

// Five rows of which three reach the tree: 1 has a null parent, 2 hangs under 1 and 3 under 2. Row
// 4 names a parent 9 that is not in the list, and row 5 has parent 0. The order matters too, since
// levelsFollowTheParents checks positions in this array.
Json ornek()
{
    return Json::array({kat(1, nullptr, "Gıda", "[5,6]"), kat(2, 1, "Süt"), kat(3, 2, "Peynir"), kat(4, 9, "Kayıp"),
                        kat(5, 0, "Sıfır altı")});
}

// The names of the nodes (their accessible texts), depth first, as "ad" or "ust > ad".
void adlar(QTreeView *t, const QModelIndex &ust, const QString &yol, QStringList &l)
{
    // The recursion ends by itself: a leaf has a row count of 0, so the loop does not run for it.
    for (int r = 0; r < t->model()->rowCount(ust); ++r) {
        const QModelIndex i = t->model()->index(r, 0, ust);
        // The name is read from the model, not from a node's label, so nodes under a closed parent
        // are listed as well.
        const QString ad = yol + i.data(Qt::AccessibleTextRole).toString();
        l << ad;
        adlar(t, i, ad + QStringLiteral(" > "), l);
    }
}

} // namespace

class KategorilerTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // Members are destroyed in reverse order, so the page goes before the dialogs it may call and
    // both go before the fixture. cleanup() keeps the same page-first order by hand.
    std::unique_ptr<QevTestDialogService> dialogs;
    std::unique_ptr<KategorilerPage> page;

    // Opens the page in the given mode over a scripted list and returns when its first load is
    // counted. Later checks of yuklemeSayisi() therefore start from 1.
    void ac(int mod, const Json &liste = ornek())
    {
        // The answer is set before the page is made because the page asks for its list by itself;
        // nothing here calls the load.
        o.sv->setDefault(QString::fromLatin1(kListe), zarf(1, liste));
        page = std::make_unique<KategorilerPage>(mod);
        QVERIFY(QTest::qWaitFor([&] { return page->yuklemeSayisi() == 1; }, 5000));
    }
    // The whole tree as paths, for example "Gıda > Süt", whether its nodes are open or not.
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
        // The page goes while the fixture is still open, and the dialog double outlives both.
        page.reset();
        o.kapat();
        dialogs.reset();
    }

    void levelsFollowTheParents()
    {
        const Json hepsi = ornek();
        const std::vector<Json> l(hepsi.begin(), hepsi.end());
        // The index maps a parent's ID to the positions of its children in the list, not to their
        // IDs. Null parents are gathered under the key ustSeviye.
        const auto c = KategorilerPage::cocuklariIndeksle(l);
        QCOMPARE(c.at(KategorilerPage::ustSeviye), std::vector<size_t>({0}));
        // PARENT_ID 0 has an entry of its own: row 5 stands at position 4. Since it is kept apart
        // from ustSeviye, it does not become a top level.
        QCOMPARE(c.at(0), std::vector<size_t>({4}));
        // The child of the absent parent 9 is indexed like the others; it stays out of the tree
        // because no node with ID 9 leads to it.
        QCOMPARE(c.at(9), std::vector<size_t>({3}));
        // Three results are told apart: no URUNLER key counts as 0, "[1,2]" counts as 2, and text
        // that cannot be parsed gives an empty optional, not 0.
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
        // The fields are compared in order, and the empty ones must be sent too.
        QCOMPARE(alanlar, QStringList({"aranan=", "cariOzelKodu=", "cariYetkiKodu="}));
        // The rows with parents 9 and 0 are missing here, while the third level is in the model
        // although no node has been opened yet.
        QCOMPARE(agac(), QStringList({"Gıda", "Gıda > Süt", "Gıda > Süt > Peynir"}));
        // Row 1 carries "[5,6]", hence 2.
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("urunSayisi_1"))->text(), QStringLiteral("2"));
        QVERIFY(page->findChild<QPushButton *>(QStringLiteral("urunler_1")));
        QVERIFY(!page->findChild<QPushButton *>(QStringLiteral("sec_1")));
        // A node's line is made when its parent opens.
        QVERIFY(!page->findChild<QLabel *>(QStringLiteral("urunSayisi_2")));
        // The expansion stays over a reload; the editor, dismissed here, reloads the tree
        // when it closes. A node's add opens it for a new category under the node.
        page->agac()->expand(page->model()->index(0, 0));
        // Opening node 1 made the line of its child 2, which has no URUNLER and so shows 0. Node 2
        // is still closed, so node 3 has no line yet.
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("urunSayisi_2"))->text(), QStringLiteral("0"));
        QVERIFY(!page->findChild<QLabel *>(QStringLiteral("urunSayisi_3")));
        // A copy of the whole constructor table, put back below, because the table is shared by
        // the tests that follow.
        const auto onceki = QwSayfaTablosu::kurucular();
        // Static, so the replacement constructor can write to it without capturing it and the
        // table never holds a reference to a dead local.
        static Json argumanlar;
        const auto editor = onceki.at(QStringLiteral("KategoriEkleGuncellePage"));
        // The wrapper notes the arguments and then calls the real constructor, so the editor that
        // opens is the real one.
        QwSayfaTablosu::kurucular()[QStringLiteral("KategoriEkleGuncellePage")] = [editor](const Json &a) {
            argumanlar = a;
            return editor(a);
        };
        // This button can be found only because node 1 was opened above: it belongs to the line of
        // node 2.
        QTest::mouseClick(page->findChild<QToolButton *>(QStringLiteral("altEkle_2")), Qt::LeftButton);
        // The click returns before the editor's round trip is over. The count going from 1 to 2
        // shows that the editor was closed and the list read again; only then is the table put
        // back.
        QTRY_COMPARE(page->yuklemeSayisi(), 2);
        QwSayfaTablosu::kurucular() = onceki;
        QCOMPARE(dialogs->cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("KategoriEkleGuncellePage"));
        // A null category means a new one; the node whose button was tapped travels as its parent.
        QCOMPARE(argumanlar["kategori"], Json());
        QCOMPARE(argumanlar["ust"]["ID"], Json(2));
        // The index is asked for again because one taken before the reload may no longer be valid.
        QVERIFY(page->agac()->isExpanded(page->model()->index(0, 0)));
        // A failed list keeps the tree and says so.
        o.sv->setDefault(QString::fromLatin1(kListe), zarf(99, Json()));
        // A new search text marks the failing request. Finding "x" in the last request proves that
        // the list was really asked for, so the three remaining nodes were kept and not merely
        // left alone.
        page->aramaMetni()->setText(QStringLiteral("x"));
        QCoro::waitFor(page->kategoriListesiMetod());
        QCOMPARE(agac().size(), 3);
        QCOMPARE(o.sv->requestsTo(QString::fromLatin1(kListe)).back().form.front().second, QStringLiteral("x"));
    }

    void pickerModeOffersOnlySec()
    {
        ac(2);
        // Lines are made on opening, so every level is opened before the button of node 3, two
        // levels down, is looked for.
        page->agac()->expandAll();
        QVERIFY(page->findChild<QPushButton *>(QStringLiteral("sec_3")));
        QVERIFY(!page->findChild<QPushButton *>(QStringLiteral("urunler_1")));
    }

    void productsThatAreNoListTakeTheTreesPlace()
    {
        // "[1" is unfinished JSON. One such row is enough to hide the whole tree, although the
        // second row is in order.
        ac(1, Json::array({kat(1, nullptr, "Gıda", "[1"), kat(2, 1, "Süt")}));
        // The page is never shown in this test, so isVisible() would be false for all its
        // children. isVisibleTo() tells whether the child would appear if the page were shown.
        QVERIFY(!page->agac()->isVisibleTo(page.get()));
        QVERIFY(!page->hataEtiketi()->text().isEmpty());
        QVERIFY(page->hataEtiketi()->isVisibleTo(page.get()));
        // In the picker the products are not read.
        page.reset();
        // The same unreadable text in mode 2 does no harm: the category is listed as usual.
        ac(2, Json::array({kat(1, nullptr, "Gıda", "[1")}));
        QCOMPARE(agac(), QStringList({"Gıda"}));
    }

    // A category's products: the list, the picker leaving them out, one attach per pick in
    // order and one reload, nothing on a dismissed picker, the delete question.
    void productsOfACategory()
    {
        const auto onceki = QwSayfaTablosu::kurucular();
        static Json secici;
        // The product picker is replaced by an empty widget that only notes its arguments; what it
        // returns comes from the dialog double.
        QwSayfaTablosu::kurucular()["StokListePage"] = [](const Json &a) -> QWidget * {
            secici = a;
            return new QWidget;
        };
        const QString liste = QStringLiteral("/api/Malzeme/UrunKategoriGetirKategoriID");
        const QString ekle = QStringLiteral("/api/Malzeme/UrunKategoriEkle");
        const QString sil = QStringLiteral("/api/Malzeme/UrunKategoriSil");
        // Each row has two numbers: ID is the link between product and category, URUN_ID the
        // product. The picker is given the URUN_ID values, while a delete sends the ID.
        o.sv->setDefault(liste, zarf(1, Json::array({Json{{"ID", 31}, {"URUN_ID", 5}, {"URUN_ADI", "Vida"}},
                                                     Json{{"ID", 32}, {"URUN_ID", 6}, {"URUN_ADI", "Somun"}}})));
        o.sv->setDefault(ekle, zarf(1));
        o.sv->setDefault(sil, zarf(1));
        auto sayfa = std::make_unique<UrunKategoriPage>(Json{{"ID", 7}, {"ADI", "Hırdavat"}});
        QVERIFY(QTest::qWaitFor([&] { return sayfa->yuklemeSayisi() == 1; }, 5000));
        QCOMPARE(o.sv->requestsTo(liste).back().form.front(), std::make_pair(QStringLiteral("kategoriID"), QStringLiteral("7")));
        QCOMPARE(int(sayfa->urunler().size()), 2);
        QCOMPARE(sayfa->findChild<QLabel *>(QStringLiteral("baslikCubugu"))->text(), QString::fromUtf8("Hırdavat"));
        // Dismissed: nothing sent, no reload.
        QCoro::waitFor(sayfa->kategoriUrunSec());
        // No answer was queued, so the picker came back dismissed, yet it had been opened with
        // products 5 and 6 to leave out.
        QCOMPARE(secici["haricUrunler"], Json::array({5, 6}));
        QCOMPARE(secici["onlineArama"], Json(false));
        QVERIFY(o.sv->requestsTo(ekle).isEmpty());
        QCOMPARE(sayfa->yuklemeSayisi(), 1);
        // Two picked: two attaches in order, then one reload.
        dialogs->cevapla(Json::array({Json{{"LOGICALREF", 9}}, Json{{"LOGICALREF", 8}}}));
        QCoro::waitFor(sayfa->kategoriUrunSec());
        const auto eklenen = o.sv->requestsTo(ekle);
        QCOMPARE(eklenen.size(), qsizetype(2));
        // The picked row's LOGICALREF becomes URUN_ID, and the page's own category 7 is added. The
        // text is compared as a whole, so the order of the keys counts as well.
        QCOMPARE(eklenen[0].form.front().second, QStringLiteral("{\"URUN_ID\":9,\"KATEGORI_ID\":7}"));
        QCOMPARE(eklenen[1].form.front().second, QStringLiteral("{\"URUN_ID\":8,\"KATEGORI_ID\":7}"));
        // From 1 to 2, not 3: the reload follows the last attach and not each of them.
        QCOMPARE(sayfa->yuklemeSayisi(), 2);
        // None picked: one reload only.
        dialogs->cevapla(Json::array());
        // An empty pick is not the same as a dismissed one: no attach is added to the two from
        // before, but the count still goes to 3.
        QCoro::waitFor(sayfa->kategoriUrunSec());
        QCOMPARE(o.sv->requestsTo(ekle).size(), qsizetype(2));
        QCOMPARE(sayfa->yuklemeSayisi(), 3);
        // The bin asks; no sends nothing; yes deletes and reloads.
        dialogs->cevapla(false);
        // 31 is the link's ID from the first row, not its product number 5.
        QCoro::waitFor(sayfa->kategoriUrunSil(31));
        QVERIFY(o.sv->requestsTo(sil).isEmpty());
        QCOMPARE(dialogs->cagrilar(QStringLiteral("alert")).back().metin,
                 QString::fromUtf8("Kayıt silinecektir. Devam etmek istiyor musunuz?"));
        dialogs->cevapla(true);
        QCoro::waitFor(sayfa->kategoriUrunSil(31));
        QCOMPARE(o.sv->requestsTo(sil).back().form.front().second, QStringLiteral("31"));
        // The refused delete left the count at 3; only the confirmed one raises it.
        QCOMPARE(sayfa->yuklemeSayisi(), 4);
        sayfa.reset();
        QwSayfaTablosu::kurucular() = onceki;
    }

    // The property sets: listed with an empty text; a tap closes with {"ozellikSeti": row}.
    void propertySets()
    {
        const QString yol = QStringLiteral("/api/Malzeme/OzellikSetiListele");
        o.sv->setDefault(yol, zarf(1, Json::array({Json{{"LOGICALREF", 11}, {"NAME", "Renk"}}, Json{{"LOGICALREF", 12}, {"NAME", "Ambalaj"}}})));
        auto *kok = new QWidget;
        o.goster(kok);
        auto *setler = new OzellikSetleriPage;
        // The task returned by the push becomes ready when the pushed page closes, and it carries
        // the page's result. The page needs another one under it, hence the empty root.
        auto gorev = Ortak::navPush(kok, setler);
        QVERIFY(QTest::qWaitFor([&] { return setler->yuklemeSayisi() == 1; }, 5000));
        QCOMPARE(o.sv->requestsTo(yol).back().form.front(), std::make_pair(QStringLiteral("aranan"), QString()));
        QCOMPARE(int(setler->setler().size()), 2);
        // The names count from 0, so set1 is the second row, LOGICALREF 12.
        QTest::mouseClick(setler->findChild<QwDokunmaAlani *>(QStringLiteral("set1")), Qt::LeftButton);
        // The tap closes the page through the event loop, so the task is awaited with a time limit
        // before its value is taken.
        QTRY_VERIFY(gorev.isReady());
        QCOMPARE(QCoro::waitFor(std::move(gorev)), Json({{"ozellikSeti", {{"LOGICALREF", 12}, {"NAME", "Ambalaj"}}}}));
        o.nav.reset();
    }

    // A name the server writes (a category in either mode, a property set) is shown as it
    // is written: no label renders it as markup.
    void serverNamesShowAsText_data()
    {
        QTest::addColumn<int>("mod"); // 0: the property sets
        QTest::newRow("category, management") << 1;
        QTest::newRow("category, picker") << 2;
        QTest::newRow("property set") << 0;
    }
    void serverNamesShowAsText()
    {
        QFETCH(int, mod);
        const QString m = DuzMetin::isaretli();
        QWidget *p = nullptr;
        if (mod) {
            // The temporary UTF-8 bytes live until the end of this statement, and kat() has copied
            // them into the row by then.
            ac(mod, Json::array({kat(1, nullptr, m.toUtf8().constData())}));
            p = page.get();
        } else {
            o.sv->setDefault(QStringLiteral("/api/Malzeme/OzellikSetiListele"),
                             zarf(1, Json::array({Json{{"LOGICALREF", 11}, {"NAME", m.toStdString()}}})));
            auto *kok = new QWidget;
            o.goster(kok);
            auto *setler = new OzellikSetleriPage;
            [[maybe_unused]] auto g = Ortak::navPush(kok, setler);
            QVERIFY(QTest::qWaitFor([&] { return setler->yuklemeSayisi() == 1; }, 5000));
            p = setler;
        }
        // At least one label must show the name first; otherwise the list would be empty and the
        // check for entries with "!" would pass without having looked at anything.
        QTRY_VERIFY(!DuzMetin::gosterenler(p, m).isEmpty());
        const QStringList l = DuzMetin::gosterenler(p, m);
        QVERIFY2(l.filter(QStringLiteral("!")).isEmpty(), qPrintable(l.join(QLatin1Char(','))));
        o.nav.reset();
    }

    // The sample categories from the demo: the tree with its counts, one category's
    // products, one attached and detached again (the count follows), and their pictures.
    void againstTheDemo()
    {
        // Declared before the demo server, so the server is destroyed first and its database file
        // is closed before the folder is removed.
        QTemporaryDir dizin;
        DemoSunucu demo;
        QString hata;
        QVERIFY2(demo.baslat({dizin.filePath("demo.sqlite")}, &hata), qPrintable(hata));
        // From here on the requests go to the demo's address and not to the REST double, which is
        // why the page is made by hand below: ac() would script the double.
        QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(Json{{"Adres", toStd(demo.adres())}, {"ServisTanimi", "Demo"}})));
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("token", QString())));
        QVERIFY(Ortam::kullaniciGir(
            Json{{"ID", 1}, {"AUTH_ID", 1}, {"SLSMAN_USERNAME", "yonetici"}, {"SLSMAN_PASSWORD", "yonetici123"}}));
        page = std::make_unique<KategorilerPage>(1);
        o.goster(page.get());
        o.nav->resize(700, 560);
        QVERIFY(QTest::qWaitFor([&] { return page->yuklemeSayisi() == 1; }, 5000));
        QVERIFY(!agac().isEmpty());
        // The starting count of the first category; one product is removed below, and both the
        // product page and the tree must then say 2.
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("urunSayisi_1"))->text(), QStringLiteral("3"));
        page->agac()->expandAll();
        QVERIFY(ekrangoruntusu::kaydet(o.nav.get(), ekrangoruntusu::yol(dizin.path(), "kategoriler.png")));

        auto urunler = std::make_unique<UrunKategoriPage>(page->kategoriler()[0]);
        QVERIFY(QTest::qWaitFor([&] { return urunler->yuklemeSayisi() == 1; }, 5000));
        QCOMPARE(int(urunler->urunler().size()), 3);
        QCOMPARE(urunler->urunler()[0]["URUN_ADI"], Json("Rize Çayı 1000 gr"));
        urunler->resize(480, 400);
        urunler->show();
        QVERIFY(ekrangoruntusu::kaydet(urunler.get(), ekrangoruntusu::yol(dizin.path(), "kategori-urunleri.png")));
        // Queued ahead, this yes answers the question that kategoriUrunSil() asks.
        dialogs->cevapla(true);
        const qint64 ilk = urunler->urunler()[0]["ID"].get<qint64>();
        QCoro::waitFor(urunler->kategoriUrunSil(ilk));
        QCOMPARE(int(urunler->urunler().size()), 2);
        // The tree page holds its own list, so it must read again before its count can go from 3
        // to 2.
        QCoro::waitFor(page->kategoriListesiMetod());
        QCOMPARE(KategorilerPage::urunSayisi(page->kategoriler()[0]), std::optional<int>(2));
        urunler.reset();

        // The editor of "Çay": its parent and picture read from the demo; a parent below
        // "İçecekler" refused; a new category under "Türk Kahvesi" saved and deleted, the
        // one with sub-categories not.
        auto editor = std::make_unique<KategoriEkleGuncellePage>(Json{{"ID", 4}, {"ADI", "Çay"}});
        QVERIFY(QTest::qWaitFor([&] { return editor->hazir(); }, 5000));
        QCOMPARE(QevAlan::duzMetin(editor->ust(), "ADI"), QString::fromUtf8("İçecekler"));
        QCOMPARE(QevAlan::duzMetin(editor->ozellikSeti(), "NAME"), QStringLiteral("Ambalaj"));
        editor->resize(460, 1000);
        editor->show();
        auto *resim = editor->findChild<QwResim *>();
        QVERIFY(resim);
        // The picture is awaited apart from the form, and the next check makes sure that it is not
        // the fallback picture.
        QVERIFY(QTest::qWaitFor([&] { return resim->hazir(); }, 5000));
        QVERIFY(!resim->yedekGosteriliyor());
        QVERIFY(ekrangoruntusu::kaydet(editor.get(), ekrangoruntusu::yol(dizin.path(), "kategori-duzenle.png")));
        editor = std::make_unique<KategoriEkleGuncellePage>(Json{{"ID", 1}, {"ADI", "İçecekler"}});
        QVERIFY(QTest::qWaitFor([&] { return editor->hazir(); }, 5000));
        dialogs->temizle();
        // Category 6 lies below category 1, so taking it as the parent would close a circle. The
        // editor warns and its parent stays null.
        dialogs->cevapla(Json{{"ID", 6}, {"ADI", "Türk Kahvesi"}});
        QCoro::waitFor(editor->ustKategoriSec());
        QCOMPARE(dialogs->cagrilar(QStringLiteral("alert")).back().metin,
                 QString::fromUtf8("Bağlı kategori, düzenlenen kategorinin alt kategorilerinden biri olamaz"));
        QVERIFY(editor->ust().is_null());
        // The yes is for the delete question. The last alert is then the refusal, which counts the
        // two sub-categories.
        dialogs->cevapla(true);
        QCoro::waitFor(editor->kategoriSil());
        QCOMPARE(dialogs->cagrilar(QStringLiteral("alert")).back().metin,
                 QString::fromUtf8("Kategoriye ait 2 alt kategori bulunmaktadır. Lütfen önce ürün veya kategori bağlantılarını "
                                   "kaldırınız."));
        // A null category with a parent as the second argument makes a new category under 6, the
        // same pair the tree's add button passes.
        editor = std::make_unique<KategoriEkleGuncellePage>(Json(), Json{{"ID", 6}, {"ADI", "Türk Kahvesi"}});
        QTest::keyClicks(editor->findChild<QwInputFieldV2 *>(QStringLiteral("ADI"))->lineEdit(), QStringLiteral("Dibek"));
        QCoro::waitFor(editor->kategoriEkleGuncelleMethod());
        QCoro::waitFor(page->kategoriListesiMetod());
        // The new category is the last row of the list read again. Its PARENT_ID 6 comes from the
        // editor's second argument, as only the name was typed.
        const Json dibek = page->kategoriler().back();
        QCOMPARE(dibek["ADI"], Json("Dibek"));
        QCOMPARE(dibek["PARENT_ID"], Json(6));
        // A second editor is opened on the saved row because deleting needs the ID the server gave
        // it.
        editor = std::make_unique<KategoriEkleGuncellePage>(dibek);
        QVERIFY(QTest::qWaitFor([&] { return editor->hazir(); }, 5000));
        QCOMPARE(QevAlan::duzMetin(editor->ust(), "ADI"), QString::fromUtf8("Türk Kahvesi"));
        dialogs->cevapla(true);
        QCoro::waitFor(editor->kategoriSil());
        QCoro::waitFor(page->kategoriListesiMetod());
        // The last row is "Türk Kahvesi" again, so the new category is gone from the server's
        // list.
        QCOMPARE(page->kategoriler().back()["ADI"], Json("Türk Kahvesi"));
        editor.reset();
        // The page is a member and would outlive the local demo server, so it is dropped here
        // while the server still runs.
        page.reset();
        o.nav.reset();
    }
};

// Registers the class with the test runner. The moc include below is needed because a Q_OBJECT
// class is declared in a .cpp.
QEV_TEST_CLASS(KategorilerTest)
#include "kategorilertest.moc"
