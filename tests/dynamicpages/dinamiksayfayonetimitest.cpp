/*
 * Drives the list of dynamic pages and the page editor with clicks and key strokes, then checks
 * the requests that reached the REST double and the dialogs that were raised. init logs a user in
 * and selects the service before each test, and cleanup closes the environment. List tests show
 * their page through listeAc; editor tests push theirs over a blank page with editorAc, so a
 * closed editor is seen as that blank page on top. Queued replies are used up before the default
 * one, which lets successive reads differ. Replies arrive through the event loop, so waiting
 * comparisons come before plain ones.
 */
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "dinamikfixture.h"
#include "ui/qwsayfatablosu.h"
#include "pages/dinamik/dinamiksayfaback.h"
#include "pages/dinamik/dinamiksayfaekleguncellepage.h"
#include "pages/dinamik/dinamiksayfalarpage.h"
#include "pages/dinamik/dinamiksayfapage.h"
#include "pages/dinamik/dinamiksayfaquerylistesi.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtextcontroller.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

using namespace ekran;
using namespace dinamik;

namespace {

const QString kSayfaListesi = api("/DinamikSayfa/DinamikSayfalar");
const QString kSayfaSil = api("/DinamikSayfa/DinamikSayfaSil");
const QString kGetir = api("/DinamikSayfa/DinamikSayfaGetirSayfaID");
const QString kKullaniciSil = api("/DinamikSayfa/SayfaKullaniciSil");
const QString kSayfaKaydet = api("/DinamikSayfa/DinamikSayfaEkleGuncelle");

// The names are picked for the search: "ABC" has to find ID 1 in the middle of a word and in lower
// case, and ID 3 at the start, but not ID 2. The null name of ID 4 must read as empty text and
// match only an empty search.
Json sayfalar()
{
    return Json::array({Json{{"ID", 1}, {"PAGE_NAME", "Xabcx"}}, Json{{"ID", 2}, {"PAGE_NAME", "Stok Durumu"}},
                        Json{{"ID", 3}, {"PAGE_NAME", "ABC Rapor"}}, Json{{"ID", 4}, {"PAGE_NAME", nullptr}}});
}

// Keeps one entry for each row, so a null name shows up as an empty string instead of shortening
// the list.
QStringList adlar(const std::vector<Json> &satirlar)
{
    QStringList l;
    for (const Json &s : satirlar)
        l << QevAlan::duzMetin(s, "PAGE_NAME");
    return l;
}

// The page as the server gives it for editing, with a key this client does not know.
Json kayitliSayfa()
{
    // PARENT_ID -1 is what makes the editor show its switch as on, and the user row repeats the
    // page's ID 12 in DYN_PAGE_ID. Each call builds a new value, so a test may change its copy and
    // still compare with a fresh one.
    return Json{{"DYN_PAGE", {{"PAGE_NAME", "Satış"}, {"ID", 12}, {"ICON", "chart"}, {"PARENT_ID", -1},
                              {"HTML_DESIGN", "<p/>"}, {"SISTEM_SAYFASI", 1}, {"OZEL", "x"}}},
                {"DYN_PAGE_CLIENTS", Json::array({Json{{"ID", 5}, {"CLIENT_ID", 1}, {"CLIENT_NAME", "Elif"}, {"DYN_PAGE_ID", 12}}})}};
}

// A personnel list that stands for the one another part of the system builds.
struct SahtePersonelListesi
{
    // Holds the builder that was registered under the same name before, and stays empty when there
    // was none, so the destructor knows whether to put one back or to erase the entry.
    std::optional<QwSayfaTablosu::SayfaKurucu> onceki;
    // One entry for each time the editor asked for the personnel page, in the order of the calls.
    std::vector<Json> argumanlar;
    SahtePersonelListesi()
    {
        auto &k = QwSayfaTablosu::kurucular();
        if (auto it = k.find(QStringLiteral("PersonellerPage")); it != k.end())
            onceki = it->second;
        // The builder keeps a pointer to this object and writes into argumanlar, so the object has
        // to outlive each use of the table entry and must not be copied or moved while it is
        // registered.
        k[QStringLiteral("PersonellerPage")] = [this](const Json &a) -> QWidget * {
            argumanlar.push_back(a);
            return new QWidget;
        };
    }
    // The table of builders outlives the test. Without this step the next lookup would run a
    // builder whose object is gone, and withoutThePersonnelListAddingAUserFails would find an
    // entry and skip itself.
    ~SahtePersonelListesi()
    {
        auto &k = QwSayfaTablosu::kurucular();
        if (onceki)
            k[QStringLiteral("PersonellerPage")] = *onceki;
        else
            k.erase(QStringLiteral("PersonellerPage"));
    }
};

} // namespace

// The list of dynamic pages and the page editor over the REST double: the search, the row
// actions, the editor's record and users, and what the user is told after a save.
class DinamikSayfaYonetimiTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // Made at the end of init and released in cleanup after the environment is closed, so it is
    // still there while the pages go away.
    std::unique_ptr<SahteWeb> web;
    // The blank page under the editor, set by editorAc alone. Tests compare it with the top page
    // to see that the editor has closed itself.
    QWidget *kok = nullptr;

    // Returns as soon as the page is shown, before its first read is answered, so callers wait for
    // rows or requests before they look at the content.
    DinamikSayfalarPage *listeAc()
    {
        auto *p = new DinamikSayfalarPage;
        o.goster(p);
        return p;
    }
    // The editor pushed over a blank page, as a page that closes itself.
    DinamikSayfaEkleGuncellePage *editorAc(std::optional<Json> satir)
    {
        // The editor needs a page beneath it: after a save, or a failed read, it pops itself, and
        // kok is then expected on top. Without a row the editor starts a new page; with one it
        // reads the page of that ID.
        kok = new QWidget;
        o.goster(kok);
        auto *e = new DinamikSayfaEkleGuncellePage(std::move(satir));
        [[maybe_unused]] auto g = Ortak::navPush(kok, e);
        return e;
    }
    // Takes the page out of the save request with index i. The index is not checked, so wait until
    // that many saves have arrived before calling it.
    Json gonderilenSayfa(int i = 0) const
    {
        return Json::parse(o.sv->requestsTo(kSayfaKaydet)[i].field("dyn_page_json").toStdString());
    }
    // Reads the users of the same request, which travel as a JSON text of their own beside the
    // page. The same rule holds for the index.
    Json gonderilenKullanicilar(int i = 0) const
    {
        return Json::parse(o.sv->requestsTo(kSayfaKaydet)[i].field("dyn_page_clients_json").toStdString());
    }

private Q_SLOTS:
    void init()
    {
        // QVERIFY leaves init at the first failure, so the login and the choice of service run
        // only in an environment that opened.
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        web = std::make_unique<SahteWeb>();
    }
    void cleanup()
    {
        // The environment closes first, while the web double still exists. kok is just forgotten
        // here, so that a later test cannot compare with a page from an earlier one.
        o.kapat();
        web.reset();
        kok = nullptr;
    }

    void theSearchKeepsPagesWhoseNameHoldsTheText_data()
    {
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<QStringList>("gorulen");
        // An empty search keeps all four rows, the nameless one included; any text drops that row,
        // since an empty name holds no letters.
        QTest::newRow("empty") << "" << QStringList{"Xabcx", "Stok Durumu", "ABC Rapor", ""};
        QTest::newRow("any case") << "ABC" << QStringList{"Xabcx", "ABC Rapor"};
        QTest::newRow("none") << "yok" << QStringList{};
    }
    void theSearchKeepsPagesWhoseNameHoldsTheText()
    {
        QFETCH(QString, aranan);
        QFETCH(QStringList, gorulen);
        // The double answers each read with all four rows whatever was typed, so the narrowing
        // seen below has to be done by the client.
        o.sv->setDefault(kSayfaListesi, zarf(1, sayfalar()));
        auto *p = listeAc();
        QTRY_COMPARE(int(p->satirlar().size()), 4);
        // Typing sends one key at a time. "ABC" gives one read at opening plus three, four in all;
        // the empty search sends no key and stays at one.
        QTest::keyClicks(p->aramaCubugu()->textEditor(), aranan);
        // Read again at every change of the text.
        QTRY_COMPARE(o.sv->requestsTo(kSayfaListesi).size(), 1 + aranan.size());
        QTRY_COMPARE(adlar(p->satirlar()), gorulen);
        // With no match there is no first row to look into, hence the guard.
        if (!gorulen.isEmpty())
            QCOMPARE(etiket(p->satir(0), "ad"), gorulen[0]);
    }

    void theListSaysWhileItWaitsAndWhenItFails()
    {
        // The queued reply serves the first read and its 300 ms leave time to see the waiting
        // text. From the second read on the failing default answers.
        o.sv->enqueue(kSayfaListesi, zarf(1, sayfalar()).after(std::chrono::milliseconds(300)));
        o.sv->setDefault(kSayfaListesi, zarf(99, Json(), "hata"));
        auto *p = listeAc();
        QVERIFY(p->durumMetni());
        QCOMPARE(p->durumMetni()->text(), QStringLiteral("Lütfen bekleyiniz..."));
        QTRY_VERIFY(!p->durumMetni());
        QTest::keyClicks(p->aramaCubugu()->textEditor(), QStringLiteral("a"));
        QTRY_VERIFY(p->durumMetni() && p->durumMetni()->text() == QStringLiteral("İşlem sırasında bir hata oluştu!"));
        // The search stays usable and tries again.
        o.sv->setDefault(kSayfaListesi, zarf(1, sayfalar()));
        // The field already holds "a", so the search is now "ab", which "Xabcx" and "ABC Rapor"
        // contain regardless of case.
        QTest::keyClicks(p->aramaCubugu()->textEditor(), QStringLiteral("b"));
        QTRY_COMPARE(adlar(p->satirlar()), (QStringList{"Xabcx", "ABC Rapor"}));
    }

    void aReplyOvertakenByANewerSearchIsDropped()
    {
        // Three replies are queued for three reads: the opening, "A" and "AB". The one for "A" is
        // held back 400 ms, so it comes in after the one for "AB".
        o.sv->enqueue(kSayfaListesi, zarf(1, Json::array()));
        o.sv->enqueue(kSayfaListesi, zarf(1, Json::array({Json{{"ID", 1}, {"PAGE_NAME", "Alfa"}}})).after(std::chrono::milliseconds(400)));
        o.sv->enqueue(kSayfaListesi, zarf(1, Json::array({Json{{"ID", 2}, {"PAGE_NAME", "ABone"}}})));
        auto *p = listeAc();
        // Each key waits until the previous read has reached the double. Otherwise two reads could
        // come close together and the queued replies would no longer belong to the searches they
        // are meant for.
        QTRY_COMPARE(o.sv->requestsTo(kSayfaListesi).size(), 1);
        QTest::keyClicks(p->aramaCubugu()->textEditor(), QStringLiteral("A"));
        QTRY_COMPARE(o.sv->requestsTo(kSayfaListesi).size(), 2);
        QTest::keyClicks(p->aramaCubugu()->textEditor(), QStringLiteral("B"));
        QTRY_COMPARE(adlar(p->satirlar()), QStringList{"ABone"});
        // 600 ms is longer than the 400 ms delay, so the overtaken reply has arrived by now. Had
        // it been used, ABone would be gone from the list.
        QTest::qWait(600);
        QCOMPARE(adlar(p->satirlar()), QStringList{"ABone"});
    }

    void rowsOfferTheirActions()
    {
        o.sv->setDefault(kSayfaListesi, zarf(1, sayfalar()));
        auto *p = listeAc();
        QTRY_VERIFY(p->satir(0));
        QStringList bas, son, basEtiket, sonEtiket;
        // Names and texts are collected in button order, because other tests here click these
        // buttons by index: 0 at the end side is edit, 1 is delete.
        for (QPushButton *b : p->satir(0)->startButtons()) {
            bas << b->objectName();
            basEtiket << b->text();
        }
        for (QPushButton *b : p->satir(0)->endButtons()) {
            son << b->objectName();
            sonEtiket << b->text();
        }
        QCOMPARE(bas, QStringList{"eylem_btnQuery"});
        QCOMPARE(basEtiket, QStringList{"Sorgu Listesi"});
        QCOMPARE(son, (QStringList{"eylem_btnDuzenle", "eylem_btnSil"}));
        QCOMPARE(sonEtiket, (QStringList{"Düzenle", "Sil"}));
        // The buttons were compared by name and text only, so the colours are checked in the
        // action lists themselves.
        const Json renkler = DinamikSayfaBack::dynPageActionList(2);
        QCOMPARE(renkler[0]["color"], Json(0xFF42A5F5));
        QCOMPARE(renkler[1]["color"], Json(0xFFEF5350));
        QCOMPARE(DinamikSayfaBack::dynPageActionList(1)[0]["color"], Json(0xFF66BB6A));
    }

    void deletingAsksFirst_data()
    {
        QTest::addColumn<bool>("evet");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deletingAsksFirst()
    {
        QFETCH(bool, evet);
        // The dialog service has to exist, with its answer given, before the click that raises the
        // question.
        QevTestDialogService dialogs;
        dialogs.cevapla(evet);
        o.sv->setDefault(kSayfaListesi, zarf(1, sayfalar()));
        o.sv->setDefault(kSayfaSil, zarf(1));
        auto *p = listeAc();
        QTRY_VERIFY(p->satir(2));
        // The end side is slid open first so that its buttons can be clicked. Row index 2 is the
        // page with ID 3, the value expected in sayfa_id below.
        p->satir(2)->ac(QwSlidableListView::Taraf::Son);
        QTest::mouseClick(p->satir(2)->endButtons()[1], Qt::LeftButton);
        QTRY_COMPARE(int(dialogs.cagrilar("alert").size()), 1);
        QCOMPARE(dialogs.cagrilar("alert")[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(dialogs.cagrilar("alert")[0].metin, QStringLiteral("Kaydı silmek istediğinize emin misiniz?"));
        QCOMPARE(dialogs.cagrilar("alert")[0].butonlar, (QStringList{"evet", "hayir"}));
        if (evet) {
            // The second read of the list follows the deletion, so once it is there the delete
            // request can be counted without more waiting.
            QTRY_COMPARE(o.sv->requestsTo(kSayfaListesi).size(), 2);
            QCOMPARE(o.sv->requestsTo(kSayfaSil).size(), 1);
            QCOMPARE(o.sv->requestsTo(kSayfaSil)[0].fieldNames(), QStringList{"sayfa_id"});
            QCOMPARE(o.sv->requestsTo(kSayfaSil)[0].field("sayfa_id"), QStringLiteral("3"));
        } else {
            // A request that must not come cannot be waited for; a fixed pause gives a wrong one
            // time to show up before the counts are taken.
            QTest::qWait(100);
            QCOMPARE(o.sv->requestsTo(kSayfaSil).size(), 0);
            QCOMPARE(o.sv->requestsTo(kSayfaListesi).size(), 1);
        }
    }

    void theEditorOpensInAModalAndTheListIsReadWhenItCloses()
    {
        QevTestDialogService dialogs;
        o.sv->setDefault(kSayfaListesi, zarf(1, sayfalar()));
        o.sv->setDefault(kGetir, zarf(1, kayitliSayfa()));
        auto *p = listeAc();
        QTRY_VERIFY(p->satir(0));
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        // The count of list reads tells when a modal has closed: one at opening, two after the
        // plus, three after the edit button.
        QTRY_COMPARE(o.sv->requestsTo(kSayfaListesi).size(), 2);
        // The row is looked up again after the reload instead of being kept from before, since the
        // list has been read anew.
        QTRY_VERIFY(p->satir(0));
        p->satir(0)->ac(QwSlidableListView::Taraf::Son);
        QTest::mouseClick(p->satir(0)->endButtons()[0], Qt::LeftButton);
        QTRY_COMPARE(o.sv->requestsTo(kSayfaListesi).size(), 3);
        // From here to the end of the function this local hides the function sayfalar(), so
        // replies that use it have to be set up above.
        const auto sayfalar = dialogs.cagrilar("page");
        QCOMPARE(int(sayfalar.size()), 2);
        for (const auto &c : sayfalar)
            QCOMPARE(c.baslik, QStringLiteral("DinamikSayfaEkleGuncellePage"));
        // The plus opens a new page: nothing is read for it; the row's page is read.
        QTRY_COMPARE(o.sv->requestsTo(kGetir).size(), 1);
        // The first row has ID 1. The single read belongs to the edit button, because the plus
        // opens an editor without an ID.
        QCOMPARE(o.sv->requestsTo(kGetir)[0].field("sayfa_id"), QStringLiteral("1"));
    }

    void aTapOpensTheViewerAndTheStartActionTheQueries()
    {
        o.sv->setDefault(kSayfaListesi, zarf(1, sayfalar()));
        o.sv->setDefault(api("/DinamikSayfa/SayfaSorguListesi"), zarf(1, Json::array()));
        auto *p = listeAc();
        QTRY_VERIFY(p->satir(1));
        // The click goes to the row's content, not to one of its sliding buttons, and has to open
        // the viewer for ID 2.
        QTest::mouseClick(p->satir(1)->child(), Qt::LeftButton);
        QTRY_COMPARE(o.nav->topPage()->objectName(), QStringLiteral("DinamikSayfaPage"));
        auto *v = qobject_cast<DinamikSayfaPage *>(o.nav->topPage());
        QCOMPARE(v->sayfaId(), qint64(2));
        QCOMPARE(v->parametre(), QString());
        QCOMPARE(v->baslik()->text(), QStringLiteral("Stok Durumu"));
        o.nav->pop();
        // The list must be on top again before its row is slid open; until then the viewer may
        // still cover it.
        QTRY_COMPARE(o.nav->topPage(), p);
        p->satir(1)->ac(QwSlidableListView::Taraf::Bas);
        QTest::mouseClick(p->satir(1)->startButtons()[0], Qt::LeftButton);
        QTRY_COMPARE(o.nav->topPage()->objectName(), QStringLiteral("DinamikSayfaQueryListesi"));
        QCOMPARE(qobject_cast<DinamikSayfaQueryListesi *>(o.nav->topPage())->sayfaId(), qint64(2));
    }

    // ---- the editor --------------------------------------------------------------------

    void aNewPageIsSentWithItsKeysInOrder_data()
    {
        // Clicks decide PARENT_ID: none leaves null, an odd number gives -1 for on, and switching
        // back gives 1 for off. Off after a click is thus not the same as untouched.
        QTest::addColumn<int>("tiklama"); // clicks on the switch
        QTest::addColumn<QString>("parent");
        QTest::newRow("untouched") << 0 << "null";
        QTest::newRow("on") << 1 << "-1";
        QTest::newRow("on and off") << 2 << "1";
    }
    void aNewPageIsSentWithItsKeysInOrder()
    {
        QFETCH(int, tiklama);
        QFETCH(QString, parent);
        QevTestDialogService dialogs;
        o.sv->setDefault(kSayfaKaydet, zarf(1));
        auto *e = editorAc(std::nullopt);
        QTRY_COMPARE(o.nav->topPage(), e);
        QVERIFY(!e->otomatikTasarim()->isChecked());
        for (int i = 0; i < tiklama; ++i)
            QTest::mouseClick(e->otomatikTasarim(), Qt::LeftButton);
        // Holds for the counts used here, 0 to 2; a row with three clicks would need a test for
        // odd numbers.
        QCOMPARE(e->otomatikTasarim()->isChecked(), tiklama == 1);
        QTest::mouseClick(e->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(o.sv->requestsTo(kSayfaKaydet).size(), 1);
        QCOMPARE(o.sv->requestsTo(kSayfaKaydet)[0].fieldNames(), (QStringList{"dyn_page_json", "dyn_page_clients_json"}));
        // Comparing the dumped text makes the order of the keys count as well as their values. The
        // parent is put in without quotes, so null, -1 and 1 stay JSON literals.
        QCOMPARE(QString::fromStdString(gonderilenSayfa().dump()),
                 QStringLiteral(R"({"PAGE_NAME":"","ID":-1,"ICON":"","PARENT_ID":%1,"HTML_DESIGN":""})").arg(parent));
        QCOMPARE(gonderilenKullanicilar(), Json::array());
        // A new page has nothing stored, so the editor must not ask the server for it.
        QCOMPARE(o.sv->requestsTo(kGetir).size(), 0);
    }

    void aStoredPageIsReadAndSentBackWithAllItsKeys()
    {
        QevTestDialogService dialogs;
        o.sv->setDefault(kGetir, zarf(1, kayitliSayfa()));
        o.sv->setDefault(kSayfaKaydet, zarf(1));
        auto *e = editorAc(Json{{"ID", 12}, {"PAGE_NAME", "Satış"}});
        // Both halves are needed: the loading flag alone could be down before the read has begun,
        // and the request alone does not say that its reply was taken in.
        QTRY_VERIFY(!e->yukleniyor() && o.sv->requestsTo(kGetir).size() == 1);
        QCOMPARE(o.sv->requestsTo(kGetir)[0].fieldNames(), QStringList{"sayfa_id"});
        QCOMPARE(o.sv->requestsTo(kGetir)[0].field("sayfa_id"), QStringLiteral("12"));
        QTRY_VERIFY(e->otomatikTasarim()->isChecked());
        QCOMPARE(e->kullanicilar().size(), size_t(1));
        // alanaYaz adds to what the field holds: "Satış" becomes "Satış 2" and, below, "<p/>"
        // becomes "<p/><b>".
        alanaYaz(e->sayfaAdiAlani(), QStringLiteral(" 2"));
        alanaYaz(e->tasarimAlani(), QStringLiteral("<b>"));
        // The switch starts on because of PARENT_ID -1, so one click turns it off and the page
        // must be sent with 1.
        QTest::mouseClick(e->otomatikTasarim(), Qt::LeftButton);
        QTest::mouseClick(e->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(o.sv->requestsTo(kSayfaKaydet).size(), 1);
        // The expected page starts from the stored one and changes three keys. OZEL and
        // SISTEM_SAYFASI therefore have to come back as they were, though the editor has no field
        // for them here.
        Json beklenen = kayitliSayfa()["DYN_PAGE"];
        beklenen["PAGE_NAME"] = "Satış 2";
        beklenen["PARENT_ID"] = 1;
        beklenen["HTML_DESIGN"] = "<p/><b>";
        QCOMPARE(gonderilenSayfa(), beklenen);
        QCOMPARE(gonderilenKullanicilar(), kayitliSayfa()["DYN_PAGE_CLIENTS"]);
        // Saved, it says so for two seconds and closes.
        QTRY_COMPARE(o.nav->topPage(), kok);
        QCOMPARE(int(dialogs.cagrilar("snackBar").size()), 1);
        QCOMPARE(dialogs.cagrilar("snackBar")[0].baslik, QStringLiteral("Bilgi"));
        QCOMPARE(dialogs.cagrilar("snackBar")[0].metin, QStringLiteral("İşlem başarıyla tamamlandı."));
        QCOMPARE(dialogs.cagrilar("snackBar")[0].sure, 2000);
    }

    void aFailedSaveIsReportedAndTheEditorStaysOpen()
    {
        QevTestDialogService dialogs;
        // The server reports the failure in its envelope: 99 where a success carries 1. The editor
        // has to look at that code and not just at the arrival of a reply.
        o.sv->setDefault(kSayfaKaydet, zarf(99, Json(), "hata"));
        auto *e = editorAc(std::nullopt);
        QTRY_COMPARE(o.nav->topPage(), e);
        QTest::mouseClick(e->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(int(dialogs.cagrilar("alert").size()), 1);
        QCOMPARE(dialogs.cagrilar("alert")[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(dialogs.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QVERIFY(dialogs.cagrilar("snackBar").empty());
        // Leaves the editor time to close wrongly; checked straight after the alert, a late pop
        // would be missed.
        QTest::qWait(50);
        QCOMPARE(o.nav->topPage(), e);
        // It can be saved again.
        o.sv->setDefault(kSayfaKaydet, zarf(1));
        QTest::mouseClick(e->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(o.nav->topPage(), kok);
        // One request for the failed save and one for the repeat.
        QCOMPARE(o.sv->requestsTo(kSayfaKaydet).size(), 2);
    }

    // A page that cannot be read is never saved as a new one.
    void aPageThatCannotBeReadClosesTheEditor()
    {
        QevTestDialogService dialogs;
        // The 200 ms keep the read open while the save button is clicked. The reply then fails,
        // which has to raise one alert and close the editor.
        o.sv->enqueue(kGetir, zarf(99, Json(), "yok").after(std::chrono::milliseconds(200)));
        auto *e = editorAc(Json{{"ID", 12}, {"PAGE_NAME", "Satış"}});
        QTRY_COMPARE(o.nav->topPage(), e);
        // Before the page is read the check button sends nothing.
        QTest::mouseClick(e->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(int(dialogs.cagrilar("alert").size()), 1);
        QCOMPARE(dialogs.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QTRY_COMPARE(o.nav->topPage(), kok);
        QCOMPARE(o.sv->requestsTo(kSayfaKaydet).size(), 0);
    }

    void missingTextsReadEmpty()
    {
        // The name, icon and design keys are absent, while PARENT_ID and the user list are null.
        // Text fields must come out empty, the switch off, and the users an empty array that can
        // still be added to.
        o.sv->setDefault(kGetir, zarf(1, Json{{"DYN_PAGE", {{"ID", 12}, {"PARENT_ID", nullptr}}}, {"DYN_PAGE_CLIENTS", nullptr}}));
        auto *e = editorAc(Json{{"ID", 12}});
        QTRY_VERIFY(!e->yukleniyor() && o.sv->requestsTo(kGetir).size() == 1);
        QCOMPARE(e->sayfaAdiAlani()->text(), QString());
        QCOMPARE(e->simgeAlani()->text(), QString());
        QVERIFY(!e->otomatikTasarim()->isChecked());
        QCOMPARE(e->kullanicilar(), Json::array());
    }

    void addedUsersCarryThePage_data()
    {
        QTest::addColumn<bool>("kayitli");
        QTest::newRow("new page") << false;
        QTest::newRow("stored page") << true;
    }
    void addedUsersCarryThePage()
    {
        QFETCH(bool, kayitli);
        QevTestDialogService dialogs;
        // Registers the personnel page before the editor's button looks it up in the table.
        SahtePersonelListesi personel;
        o.sv->setDefault(kGetir, zarf(1, kayitliSayfa()));
        o.sv->setDefault(kSayfaKaydet, zarf(1));
        auto *e = editorAc(kayitli ? std::optional<Json>(Json{{"ID", 12}}) : std::nullopt);
        QTRY_VERIFY(!e->yukleniyor() && e->kullanicilar().size() == (kayitli ? 1u : 0u));
        // One answer for one modal: the first click on the add button receives this person, and
        // the second one below finds no answer left, which counts as closing without a choice.
        dialogs.cevapla(Json{{"ID", 7}, {"CLIENT_NAME", "Ayşe Kara"}, {"AUTH_ID", 2}});
        QTest::mouseClick(e->kullaniciEkleButonu(), Qt::LeftButton);
        QTRY_COMPARE(e->kullanicilar().size(), kayitli ? 2u : 1u);
        QCOMPARE(personel.argumanlar, (std::vector<Json>{Json{{"deger", 1}}}));
        // The chosen person's ID 7 moves to CLIENT_ID, and ID -1 marks a row the server does not
        // know yet. DYN_PAGE_ID is 12 for the stored page and -1 for a new one; AUTH_ID is left
        // out.
        QCOMPARE(e->kullanicilar().back(),
                 (Json{{"ID", -1}, {"CLIENT_ID", 7}, {"CLIENT_NAME", "Ayşe Kara"}, {"DYN_PAGE_ID", kayitli ? 12 : -1}}));
        // Closed without a choice, nothing is added.
        QTest::mouseClick(e->kullaniciEkleButonu(), Qt::LeftButton);
        QTRY_COMPARE(int(dialogs.cagrilar("page").size()), 2);
        QCOMPARE(e->kullanicilar().size(), kayitli ? 2u : 1u);
        QTest::mouseClick(e->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(o.sv->requestsTo(kSayfaKaydet).size(), 1);
        QCOMPARE(gonderilenKullanicilar().back()["CLIENT_ID"], Json(7));
    }

    void withoutThePersonnelListAddingAUserFails()
    {
        QevTestDialogService dialogs;
        auto &k = QwSayfaTablosu::kurucular();
        // Where a real personnel page is registered the failure cannot be brought about, so the
        // test is skipped rather than failed.
        if (k.count(QStringLiteral("PersonellerPage")))
            QSKIP("the personnel list is part of this build");
        auto *e = editorAc(std::nullopt);
        QTRY_COMPARE(o.nav->topPage(), e);
        QTest::mouseClick(e->kullaniciEkleButonu(), Qt::LeftButton);
        QTRY_COMPARE(int(dialogs.cagrilar("alert").size()), 1);
        QCOMPARE(dialogs.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QVERIFY(e->kullanicilar().empty());
    }

    void removingAStoredUserDeletesItAtOnceAndReadsThePage()
    {
        QevTestDialogService dialogs;
        SahtePersonelListesi personel;
        // The first read shows the page with its user; later reads fall to the default set below,
        // where the user list is empty, as after a deletion.
        o.sv->enqueue(kGetir, zarf(1, kayitliSayfa()));
        Json sonra = kayitliSayfa();
        sonra["DYN_PAGE_CLIENTS"] = Json::array();
        o.sv->setDefault(kGetir, zarf(1, sonra));
        o.sv->setDefault(kKullaniciSil, zarf(1));
        auto *e = editorAc(Json{{"ID", 12}});
        QTRY_COMPARE(e->kullanicilar().size(), 1u);
        // One added here goes without a word to the server.
        dialogs.cevapla(Json{{"ID", 7}, {"CLIENT_NAME", "Ayşe Kara"}});
        QTest::mouseClick(e->kullaniciEkleButonu(), Qt::LeftButton);
        QTRY_COMPARE(e->kullanicilar().size(), 2u);
        // The button of the new row is awaited, because the row may be drawn a moment after the
        // user is in the list.
        QTRY_VERIFY(e->kullaniciSilButonu(1));
        // Index 1 is the user just added, with ID -1; index 0 is the stored one.
        QTest::mouseClick(e->kullaniciSilButonu(1), Qt::LeftButton);
        QTRY_COMPARE(e->kullanicilar().size(), 1u);
        // The one request so far is the first read of the page, which proves that neither adding
        // nor removing this user reached the server.
        QCOMPARE(o.sv->requestCount(), 1);
        // The stored one is deleted on the server and the page read again.
        QTRY_VERIFY(e->kullaniciSilButonu(0));
        QTest::mouseClick(e->kullaniciSilButonu(0), Qt::LeftButton);
        QTRY_COMPARE(o.sv->requestsTo(kGetir).size(), 2);
        QCOMPARE(o.sv->requestsTo(kKullaniciSil).size(), 1);
        QCOMPARE(o.sv->requestsTo(kKullaniciSil)[0].fieldNames(), QStringList{"id"});
        // The row's own ID 5 is sent, not the user's CLIENT_ID 1.
        QCOMPARE(o.sv->requestsTo(kKullaniciSil)[0].field("id"), QStringLiteral("5"));
        QTRY_VERIFY(e->kullanicilar().empty());
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc file has to be included after it.
QEV_TEST_CLASS(DinamikSayfaYonetimiTest)

#include "dinamiksayfayonetimitest.moc"
