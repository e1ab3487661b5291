// A user's customers by special code, a salesman's customer-account links and the
// salesman picker.
#include "classes/ortaknative.h"
#include "basma.h"
#include "classes/qevsatirdeposu.h"
#include "pages/yonetim/personel_yonetimi/personelcarileripage.h"
#include "pages/yonetim/personel_yonetimi/plasiyerbazlimusterilerpage.h"
#include "pages/yonetim/personel_yonetimi/satiselemanlistesipage.h"
#include "personelfixture.h"
#include "qevtestregistry.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"
#include "ui/qwinputfield.h"

#include <QPushButton>
#include <QToolButton>

using namespace personeltest;

namespace {
// The two keys are those this test relies on: DEFINITION_ is what adlar reads back through
// cariAdi, and LOGICALREF is what later appears as cariID in the assign and remove calls.
Json cari(int ref, const char *ad) { return Json{{"LOGICALREF", ref}, {"DEFINITION_", ad}}; }

// The customers the double answers by search kind.
RestReply carilerCevabi(const RestRequest &r)
{
    // Kind 1 answers with three customers, and another or absent kind falls through to the single
    // 504. The positions matter to the tap test: row 1 of kind 1 is 502 and row 0 of kind 2 is
    // 504.
    if (r.field(QStringLiteral("aramaTuru")) == QLatin1String("1"))
        return zarf(1, Json::array({cari(501, "Kaya Market"), cari(502, "Yıldız Bakkaliye"), cari(503, "Ege Toptan")}));
    return zarf(1, Json::array({cari(504, "Çınar Kafe")}));
}
} // namespace

// Drives the page against the REST double and uses yuklemeSayisi as the clock: it is 1 after the
// opening load and 2 after the next reload. A full load sends two requests, kind 1 then kind 2, so
// indexes 0 and 1 of istekler belong to the opening and 2 onwards to what the test did. An extra
// request anywhere shifts these indexes and breaks the checks that use them.
class PersonelCarileriTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;
    // Set when a test opens the screen and cleared in cleanup after the machine has closed, so a
    // slot cannot read the previous test's screen.
    PersonelCarileriPage *page = nullptr;

    QStringList adlar(int tur) const
    {
        QStringList l;
        const auto c = page->cariler(tur);
        // The test on c comes first because a kind that has no list yet gives an empty result here
        // instead of being dereferenced. A wrong or missing list then shows up as a readable
        // difference in QCOMPARE.
        for (size_t i = 0; c && i < c->satirSayisi(); ++i)
            l << page->cariAdi(tur, int(i));
        return l;
    }
    QList<RestRequest> istekler() const { return t.o.sv->requestsTo(yol("/Kullanici/PersonelCarileri")); }
    // The default user is the second sample, whose special code SAHA the requests must carry, and
    // the default width of 1000 gives the side-by-side layout. The wait asks for a count of
    // exactly 1, so an opening that loaded twice could miss it and fail.
    void ac(const Json &personel = personeller()[1], int genislik = 1000)
    {
        page = new PersonelCarileriPage(personel);
        t.sayfaAc(page);
        t.o.nav->resize(genislik, 700);
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 1; }));
    }
    // The click goes to the list's viewport at the centre of the rectangle the list reports for
    // that row. The tap therefore passes through the real mouse handling, not through a direct
    // call to the page.
    void dokun(int tur, int satir)
    {
        QwModelListesi *l = page->liste(tur);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->satirAlani(satir, true).center());
    }

private Q_SLOTS:
    // t.ac has to come first because it prepares the double that the next lines configure. The
    // answers are set before a page exists, since a page loads as soon as it is opened.
    void init()
    {
        QVERIFY(t.ac());
        t.kayitliDialog();
        t.o.sv->setHandler(yol("/Kullanici/PersonelCarileri"), &carilerCevabi);
        // Data 1 stands for a plain assignment. The tap test replaces this default with its own
        // value before it opens the page, and 2 there makes the page ask first.
        t.o.sv->setDefault(yol("/Kullanici/PersonelCariAta"), zarf(1, 1));
        t.o.sv->setDefault(yol("/Kullanici/CariAtamaSil"), zarf(1));
    }
    void cleanup()
    {
        t.kapat();
        page = nullptr;
    }

    void loadsBothKindsAndLaysThePanelsOutByWidth()
    {
        ac();
        QCOMPARE(istekler().size(), 2);
        // The whole ordered list is compared, so both search fields must be sent even while they
        // are empty, and the user's SPECODE goes out as personelSpecode.
        QCOMPARE(alanlar(istekler()[0]), QStringList({"atanmayanCarilerAranan=", "personelCarileriAranan=", "aramaTuru=1",
                                                      "personelSpecode=SAHA"}));
        QCOMPARE(istekler()[1].field("aramaTuru"), QStringLiteral("2"));
        QCOMPARE(adlar(1), QStringList({"Kaya Market", "Yıldız Bakkaliye", "Ege Toptan"}));
        QCOMPARE(adlar(2), QStringList({"Çınar Kafe"}));
        // 801 and more: side by side, the unassigned on the left; 800: the user's on top.
        t.o.nav->resize(801, 700);
        // The new size reaches the page through the navigator, so the width is waited for before
        // the layout is judged. 801 and 800 are the two sides of the limit: one pixel less changes
        // the arrangement.
        QVERIFY(bekle([&] { return page->width() == 801; }));
        QVERIFY(page->yanYana());
        QVERIFY(bekle([&] { return page->panel(1)->geometry().right() < page->panel(2)->geometry().left(); }));
        QCOMPARE(page->panel(1)->geometry().top(), page->panel(2)->geometry().top());
        t.o.nav->resize(800, 700);
        QVERIFY(bekle([&] { return page->width() == 800; }));
        QVERIFY(!page->yanYana());
        // Stacked order is the reverse of the numbering: panel 2, the user's own customers, must
        // end above the point where panel 1 begins.
        QVERIFY(bekle([&] { return page->panel(2)->geometry().bottom() < page->panel(1)->geometry().top(); }));
    }

    void aSearchReloadsOnlyItsPanel_data()
    {
        QTest::addColumn<int>("tur");
        QTest::newRow("atanmayan") << 1;
        QTest::newRow("personelin") << 2;
    }
    void aSearchReloadsOnlyItsPanel()
    {
        QFETCH(int, tur);
        ac();
        // 3 - tur names the other kind: 1 gives 2 and 2 gives 1. Its list is taken before the
        // search and compared at the end to show that it was left alone.
        const auto digerOnce = page->cariler(3 - tur);
        yaz(page->arama(tur)->field(), QStringLiteral("ka"));
        QTest::keyClick(page->arama(tur)->field()->lineEdit(), Qt::Key_Return);
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 2; }));
        // Two requests come from the opening load and one from the search. A fourth would mean
        // that the other panel was fetched too, or that typing sent a request before Return was
        // pressed.
        QCOMPARE(istekler().size(), 3);
        const RestRequest r = istekler()[2];
        QCOMPARE(r.field("aramaTuru"), QString::number(tur));
        QCOMPARE(r.field(tur == 1 ? "atanmayanCarilerAranan" : "personelCarileriAranan"), QStringLiteral("ka"));
        QCOMPARE(r.field(tur == 1 ? "personelCarileriAranan" : "atanmayanCarilerAranan"), QString());
        QCOMPARE(page->cariler(3 - tur), digerOnce);
    }

    // A tap assigns (asking about another salesman's customer) or removes, then both
    // lists reload unfiltered.
    void tapAssignsOrRemoves_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<Json>("cevap");
        QTest::addColumn<Json>("soruCevabi"); // null: no question
        QTest::addColumn<QStringList>("yollar");
        // Traced: the tap on row 1 of the unassigned list is customer 502, the call goes out with
        // guncelle=0, the answer 1 needs no question, and nothing more is sent.
        QTest::newRow("ata") << 1 << Json(1) << Json() << QStringList{"cariID=502|guncelle=0"};
        // The answer 2 means the customer belongs to another salesman. After a yes the same
        // customer is sent again with guncelle=1; after a no, in the next row, the first call
        // stays alone.
        QTest::newRow("başkasının, evet") << 1 << Json(2) << Json(true)
                                          << QStringList{"cariID=502|guncelle=0", "cariID=502|guncelle=1"};
        QTest::newRow("başkasının, hayır") << 1 << Json(2) << Json(false) << QStringList{"cariID=502|guncelle=0"};
        QTest::newRow("kaldır") << 2 << Json() << Json() << QStringList{"cariID=504"};
    }
    void tapAssignsOrRemoves()
    {
        QFETCH(int, tur);
        QFETCH(Json, cevap);
        QFETCH(Json, soruCevabi);
        QFETCH(QStringList, yollar);
        t.o.sv->setDefault(yol("/Kullanici/PersonelCariAta"), zarf(1, cevap));
        ac();
        // The answer is put in place before the tap, because the question is opened and answered
        // while the tap is being handled.
        if (!soruCevabi.is_null())
            t.dialog->cevapla(soruCevabi);
        // Text is left in the search box without pressing Return. The reload after the tap must
        // send an empty search all the same, which is checked at the end.
        yaz(page->arama(1)->field(), QStringLiteral("x"));
        dokun(tur, tur == 1 ? 1 : 0);
        // The second load is expected in every row of the table, including the one where the
        // question is answered with no and nothing was reassigned.
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 2; }));
        QStringList gonderilen;
        // The walk goes over the full request log, not over one path, so the order between assign
        // and remove calls is kept. An assign is reduced to the two fields under test, while a
        // remove shows all its fields and so must carry nothing but cariID.
        for (const auto &r : t.o.sv->requests()) {
            if (r.pathText() == yol("/Kullanici/PersonelCariAta"))
                gonderilen << r.field("cariID").prepend("cariID=") + "|guncelle=" + r.field("guncelle");
            if (r.pathText() == yol("/Kullanici/CariAtamaSil"))
                gonderilen << alanlar(r).join('|');
        }
        QCOMPARE(gonderilen, yollar);
        QCOMPARE(t.cagrilar("alert").size(), size_t(soruCevabi.is_null() ? 0 : 1));
        if (!soruCevabi.is_null())
            QCOMPARE(t.cagrilar("alert")[0].metin, Static::getLangData("cari_baska_bir_plasiyere_atanmis"));
        // Two requests from the opening and two from the reload. Index 2 is then the reload of
        // kind 1 and index 3 that of kind 2.
        QCOMPARE(istekler().size(), 4);
        QCOMPARE(istekler()[2].field("atanmayanCarilerAranan"), QString());
        QCOMPARE(istekler()[3].field("aramaTuru"), QStringLiteral("2"));
    }

    void userWithoutSpecialCodeGetsNoCall()
    {
        // The third sample user has an empty SPECODE, the value by which the page asks for
        // customers. The load still counts as finished, so the wait below ends although no request
        // was sent.
        Json personel = personeller()[2];
        page = new PersonelCarileriPage(personel);
        t.sayfaAc(page);
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 1; }));
        QCOMPARE(istekler().size(), 0);
        QCOMPARE(page->liste(1)->satirSayisi(), 0);
        QCOMPARE(page->liste(2)->satirSayisi(), 0);
        // There is no row to tap in an empty list, so the assignment is called directly to show
        // that it also stops before the network without a special code.
        calistir(page->cariAta(501));
        QCOMPARE(t.o.sv->requestsTo(yol("/Kullanici/PersonelCariAta")).size(), 0);
    }

    void aFailedLoadKeepsTheListsAndAlertsOnce()
    {
        ac();
        // The handler is replaced after the first load has filled the lists, so both requests of
        // the second load are dropped. Two failures must give one alert, and the 3 and 1 names
        // from before must still be there.
        t.o.sv->setHandler(yol("/Kullanici/PersonelCarileri"), [](const RestRequest &) { return RestReply::dropped(); });
        calistir(page->carileriGetir());
        QCOMPARE(adlar(1).size(), 3);
        QCOMPARE(adlar(2).size(), 1);
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QCOMPARE(t.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }
};

// Covers the screen that keeps a salesman's links to customer accounts. The list is read by
// CLIENT_SLSMAN_REF, a link is deleted by its own LOGICALREF, and new links come from the
// customers chosen in a page opened through the dialog service. As above, yuklemeSayisi tells when
// a load has ended.
class PlasiyerBaglantiTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;
    PlasiyerBazliMusterilerPage *page = nullptr;

    void ac(const Json &personel = personeller()[0])
    {
        page = new PlasiyerBazliMusterilerPage(personel);
        t.sayfaAc(page);
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 1; }));
    }
    QList<RestRequest> istekler(const char *p) const { return t.o.sv->requestsTo(yol(p)); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        t.kayitliDialog();
        // The second link has a null title on purpose: its row must still be drawn, with an empty
        // label, and must still be deletable.
        t.o.sv->setDefault(yol("/Kullanici/PlasiyerCariHesapBaglantilari"),
                           zarf(1, Json::array({Json{{"LOGICALREF", 41}, {"CARI_UNVAN", "Kaya Market"}},
                                                Json{{"LOGICALREF", 42}, {"CARI_UNVAN", nullptr}}})));
        t.o.sv->setDefault(yol("/Kullanici/PlasiyerCariHesapBaglantisiEkle"), zarf(1));
        t.o.sv->setDefault(yol("/Kullanici/PlasiyerCariHesapBaglantisiSil"), zarf(1));
        t.sahteSayfa("MusteriListePage");
    }
    void cleanup()
    {
        t.kapat();
        page = nullptr;
    }

    void listsTheLinksAndDeletesWithoutAQuestion()
    {
        ac();
        QCOMPARE(alanlar(istekler("/Kullanici/PlasiyerCariHesapBaglantilari")[0]), QStringList{"salesmanRef=701"});
        QCOMPARE(etiket(page->satir(0), "unvan"), QStringLiteral("Kaya Market"));
        QCOMPARE(etiket(page->satir(1), "unvan"), QString());
        // Basma::bas reports a problem as text, so an empty string means the button could be
        // pressed. Row 1 is link 42, which is the id the delete call must carry.
        QCOMPARE(Basma::bas(page->satir(1)->findChild<QToolButton *>(QStringLiteral("silButonu"))), QString());
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 2; }));
        QCOMPARE(alanlar(istekler("/Kullanici/PlasiyerCariHesapBaglantisiSil")[0]), QStringList{"id=42"});
        QCOMPARE(t.cagrilar("alert").size(), size_t(0));
    }

    void chosenCustomersAreLinkedInOrderAndReloadedOnce_data()
    {
        QTest::addColumn<Json>("secim");
        QTest::addColumn<QStringList>("eklenen");
        // The references are deliberately out of numeric order, 503, 501, 505, so a sorted or
        // reordered sending would be noticed. The salesmanRef of -1 is the second sample user's
        // own value, passed on as it stands.
        QTest::newRow("üç") << Json::array({Json{{"LOGICALREF", 503}}, Json{{"LOGICALREF", 501}}, Json{{"LOGICALREF", 505}}})
                            << QStringList{"salesmanRef=-1|cariID=503", "salesmanRef=-1|cariID=501",
                                           "salesmanRef=-1|cariID=505"};
        // An empty selection and a closed chooser, which gives null, must both end without an add
        // call and without a reload.
        QTest::newRow("boş") << Json::array() << QStringList();
        QTest::newRow("kapatıldı") << Json() << QStringList();
    }
    void chosenCustomersAreLinkedInOrderAndReloadedOnce()
    {
        QFETCH(Json, secim);
        QFETCH(QStringList, eklenen);
        ac(personeller()[1]);
        // The second add fails; the third is still sent.
        t.o.sv->enqueue(yol("/Kullanici/PlasiyerCariHesapBaglantisiEkle"), zarf(1));
        // Queued answers are used up in order before the default applies: 503 gets success, 501
        // gets 99, and 505 falls back to the success set in init.
        t.o.sv->enqueue(yol("/Kullanici/PlasiyerCariHesapBaglantisiEkle"), zarf(99, nullptr, "olmadı"));
        t.dialog->cevapla(secim);
        calistir(page->tanimliMusteriSecModal());
        QCOMPARE(t.cagrilar("page").size(), size_t(1));
        QStringList gonderilen;
        for (const auto &r : istekler("/Kullanici/PlasiyerCariHesapBaglantisiEkle"))
            gonderilen << alanlar(r).join('|');
        QCOMPARE(gonderilen, eklenen);
        // One load belongs to the opening. Adding three customers may bring one more, not three,
        // and a selection that adds nothing leaves the count at 1.
        QCOMPARE(istekler("/Kullanici/PlasiyerCariHesapBaglantilari").size(), eklenen.isEmpty() ? 1 : 2);
    }
};

// The picker reads the salesmen from the local M_SLSMAN table, so the rows are inserted before the
// page is made. It runs in a real modal, and the chosen record is read from the value the modal
// closes with.
class SatisElemanSeciciTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;

private Q_SLOTS:
    void init() { QVERIFY(t.ac()); }
    void cleanup() { t.kapat(); }

    void aTapReturnsTheSalesmanAndNamesAreDeciphered()
    {
        // Stored enciphered, as the download keeps them with field ciphering on.
        OrtakNative cihaz;
        // The setting is static and so outlives this page. It is switched on before the page reads
        // the table and back to false on the last line of the test.
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        QVERIFY(satirEkle("M_SLSMAN", Json{{"LOGICALREF", 701}, {"CODE", "SE-1"},
                                           {"DEFINITION_", toStd(cihaz.sifrele(QStringLiteral("Elif Demir")))}}));
        QVERIFY(satirEkle("M_SLSMAN", Json{{"LOGICALREF", 702}, {"CODE", "SE-2"},
                                           {"DEFINITION_", toStd(cihaz.sifrele(QStringLiteral("Ahmet Yılmaz")))}}));
        auto *p = new SatisElemanListesiPage;
        Acilan *a = t.modaldaAc(p);
        QVERIFY(bekle([&] { return p->isVisible(); }));
        QCOMPARE(p->liste()->sutunSayisi(), 3);
        QCOMPARE(p->saticilar().size(), size_t(2));
        // Row 1 must be 702. Sorted by name, Ahmet Yılmaz would stand at row 0, so this also fixes
        // that the names do not decide the order.
        QTest::mouseClick(p->liste()->viewport(), Qt::LeftButton, {}, p->liste()->satirAlani(1, true).center());
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        QCOMPARE((*a->deger)["LOGICALREF"], Json(702));
        // The returned record carries the readable name, not the enciphered text stored in the
        // table, so the caller has nothing left to decipher.
        QCOMPARE((*a->deger)["DEFINITION_"], Json("Ahmet Yılmaz"));
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
    }
};

// These classes carry Q_OBJECT inside a .cpp, so the generated .moc has to be included here, after
// their definitions.
QEV_TEST_CLASS(PersonelCarileriTest)
QEV_TEST_CLASS(PlasiyerBaglantiTest)
QEV_TEST_CLASS(SatisElemanSeciciTest)
#include "personelcarileritest.moc"
