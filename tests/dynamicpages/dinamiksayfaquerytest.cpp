/*
 * Exercises the list of a page's queries and the form that adds a new one, entirely through
 * simulated clicks and typing. The REST double answers the list, save and delete addresses, and
 * the dialog double records the snack bars, alerts and modal pages. The recurring pattern is that
 * a save, a deletion or a closed form makes the list page read its list again, so a second list
 * request marks the end of an action. The form on its own is pushed over an empty root page, which
 * shows whether it closes itself.
 */
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "dinamikfixture.h"
#include "pages/dinamik/dinamiksayfaqueryekleguncellepage.h"
#include "pages/dinamik/dinamiksayfaquerylistesi.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"

#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace ekran;
using namespace dinamik;

namespace {

const QString kListe = api("/DinamikSayfa/SayfaSorguListesi");
const QString kKaydet = api("/DinamikSayfa/SayfaSorguEkleGuncelle");
const QString kSil = api("/DinamikSayfa/SayfaSorguSil");

// The first row has an extra key, SIRA, that no control edits, so a save that rebuilt the row from
// the controls would lose it. The second row has a null name.
Json sorgular()
{
    return Json::array({Json{{"ID", 31}, {"DYN_PAGE_ID", 12}, {"QUERY_NAME", "Bakiyeler"}, {"QUERY_TYPE", "L"},
                             {"QUERY", "SELECT 1"}, {"SIRA", 1}},
                        Json{{"ID", 32}, {"DYN_PAGE_ID", 12}, {"QUERY_NAME", nullptr}, {"QUERY_TYPE", "GL"}, {"QUERY", "SELECT 2"}}});
}

// The query travels as JSON text inside one form field, so it is parsed back before it is
// compared.
Json gonderilen(const RestRequest &r) { return Json::parse(r.field("dyn_page_query_json").toStdString()); }

// Chooses the entry of the given text in a choice line's sheet.
void sec(QwSelectBox *kutu, const QString &metin)
{
    QTest::mouseClick(kutu, Qt::LeftButton);
    QTRY_VERIFY(kutu->sheet());
    QRadioButton *secilen = nullptr;
    // The loop only remembers the matching line. Clicking inside it would close the sheet while
    // its lines are still being walked.
    for (QRadioButton *r : kutu->sheet()->lines())
        if (r->text() == metin)
            secilen = r;
    QVERIFY2(secilen, qPrintable(metin));
    QTest::mouseClick(secilen, Qt::LeftButton);
    // The sheet goes away through the event loop; returning earlier would let the next click land
    // on a sheet that is still open.
    QTRY_VERIFY(!kutu->sheet());
}

} // namespace

// The queries of a dynamic page and the form that adds one, over the REST double.
class DinamikSayfaQueryTest : public QObject
{
    Q_OBJECT
    Ortam o;

    DinamikSayfaQueryListesi *ac()
    {
        auto *p = new DinamikSayfaQueryListesi(Json{{"ID", 12}, {"PAGE_NAME", "Satış"}});
        o.goster(p);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
    }
    void cleanup() { o.kapat(); }

    void thePageQueriesAreListedUnderItsName()
    {
        o.sv->setDefault(kListe, zarf(1, Json::array()));
        auto *p = ac();
        QCOMPARE(p->baslik()->text(), QStringLiteral("Query(Satış)"));
        // Read straight after the page is shown, before the event loop has delivered the reply, so
        // the waiting text is still there.
        QCOMPARE(p->durumMetni()->text(), QStringLiteral("Lütfen bekleyiniz..."));
        // The status label exists only while there is something to report; a loaded list, even an
        // empty one, has none.
        QTRY_VERIFY(!p->durumMetni());
        QVERIFY(p->sorgular().empty());
        QCOMPARE(o.sv->requestsTo(kListe).size(), 1);
        QCOMPARE(o.sv->requestsTo(kListe)[0].method, QByteArray("POST"));
        QCOMPARE(o.sv->requestsTo(kListe)[0].fieldNames(), QStringList{"sayfa_id"});
        QCOMPARE(o.sv->requestsTo(kListe)[0].field("sayfa_id"), QStringLiteral("12"));
    }

    void aFailedListSaysSo()
    {
        // The code says success, but the data is an object instead of a list, and that has to
        // count as a failure.
        o.sv->setDefault(kListe, zarf(1, Json{{"a", 1}}));
        auto *p = ac();
        // The pointer is tested first because the label can be missing during the wait.
        QTRY_VERIFY(p->durumMetni() && p->durumMetni()->text() == QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }

    // The type is chosen in the line and sent with its next save; choosing sends nothing.
    void aChosenTypeGoesWithTheNextSave()
    {
        QevTestDialogService dialogs;
        o.sv->setDefault(kListe, zarf(1, sorgular()));
        o.sv->setDefault(kKaydet, zarf(1));
        auto *p = ac();
        QTRY_VERIFY(p->satir(1));
        QCOMPARE(etiket(p->satir(0), "ad"), QStringLiteral("Bakiyeler"));
        QCOMPARE(etiket(p->satir(1), "ad"), QString());
        // The controls of a line are built when it is first opened, so before setAcik(true) there
        // is no type choice to ask for.
        QVERIFY(!p->turSecimi(0));
        p->satir(0)->setAcik(true);
        QVERIFY(p->turSecimi(0));
        QCOMPARE(p->turSecimi(0)->valueLabel()->text(), QStringLiteral("Listele"));
        QStringList secenekler;
        QTest::mouseClick(p->turSecimi(0), Qt::LeftButton);
        QTRY_VERIFY(p->turSecimi(0)->sheet());
        for (QRadioButton *r : p->turSecimi(0)->sheet()->lines())
            secenekler << r->text();
        QCOMPARE(secenekler, (QStringList{"Listele", "Grup Listesi", "Grup Listesi(W)", "Ekle"}));
        // Closed without a choice, so the type is still "L" when sec() opens the sheet afresh.
        p->turSecimi(0)->sheet()->close();
        QTRY_VERIFY(!p->turSecimi(0)->sheet());
        sec(p->turSecimi(0), QStringLiteral("Grup Listesi(W)"));
        QCOMPARE(p->turSecimi(0)->valueLabel()->text(), QStringLiteral("Grup Listesi(W)"));
        // The typed text is added to what the field already holds: "SELECT 1" becomes "SELECT 1
        // FROM X", as expected further down.
        alanaYaz(p->sorguAlani(0), QStringLiteral(" FROM X"));
        // A short wait gives an unwanted request time to arrive; without it the zero below would
        // prove nothing.
        QTest::qWait(50);
        QCOMPARE(o.sv->requestsTo(kKaydet).size(), 0);
        QTest::mouseClick(p->kaydetButonu(0), Qt::LeftButton);
        QTRY_COMPARE(o.sv->requestsTo(kKaydet).size(), 1);
        QCOMPARE(o.sv->requestsTo(kKaydet)[0].fieldNames(), QStringList{"dyn_page_query_json"});
        // The expected row starts from the server's own, with just the type and the query changed,
        // so ID, DYN_PAGE_ID, name and SIRA must come back untouched. The label "Grup Listesi(W)"
        // stands for the code GLW.
        Json beklenen = sorgular()[0];
        beklenen["QUERY_TYPE"] = "GLW";
        beklenen["QUERY"] = "SELECT 1 FROM X";
        QCOMPARE(gonderilen(o.sv->requestsTo(kKaydet)[0]), beklenen);
        QTRY_COMPARE(o.sv->requestsTo(kListe).size(), 2);
        QCOMPARE(int(dialogs.cagrilar("snackBar").size()), 1);
        QCOMPARE(dialogs.cagrilar("snackBar")[0].metin, QStringLiteral("İşlem başarıyla tamamlandı."));
        QCOMPARE(dialogs.cagrilar("snackBar")[0].sure, 2000);
    }

    // Saving one line reads the list again, which drops an unsaved edit in another.
    void savingOneLineDropsTheEditsOfAnother()
    {
        QevTestDialogService dialogs;
        o.sv->setDefault(kListe, zarf(1, sorgular()));
        o.sv->setDefault(kKaydet, zarf(1));
        auto *p = ac();
        QTRY_VERIFY(p->satir(1));
        p->satir(1)->setAcik(true);
        alanaYaz(p->sorguAlani(1), QStringLiteral(" kaydedilmedi"));
        // Typing goes directly into the page's row data, before any save; this is the edit that
        // the reload replaces.
        QCOMPARE(p->sorgular()[1]["QUERY"], Json("SELECT 2 kaydedilmedi"));
        p->satir(0)->setAcik(true);
        QTest::mouseClick(p->kaydetButonu(0), Qt::LeftButton);
        QTRY_COMPARE(o.sv->requestsTo(kListe).size(), 2);
        // The second request has only been sent at this point. The rows are compared after the
        // status label is gone, when its reply has been taken over.
        QTRY_VERIFY(!p->durumMetni());
        QCOMPARE(p->sorgular().size(), size_t(2));
        QCOMPARE(p->sorgular()[1]["QUERY"], Json("SELECT 2"));
    }

    // A tap on the opened line beside its controls saves it.
    void aTapOnTheOpenedLineSavesIt()
    {
        QevTestDialogService dialogs;
        o.sv->setDefault(kListe, zarf(1, sorgular()));
        o.sv->setDefault(kKaydet, zarf(1));
        auto *p = ac();
        QTRY_VERIFY(p->satir(0));
        p->satir(0)->setAcik(true);
        // The point near the corner lies beside the field and the buttons, so the click reaches
        // the content area itself and not one of its controls.
        QTest::mouseClick(p->satir(0)->icerik(), Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_COMPARE(o.sv->requestsTo(kKaydet).size(), 1);
        QCOMPARE(gonderilen(o.sv->requestsTo(kKaydet)[0])["ID"], Json(31));
    }

    void deletingSendsOnlyTheIdWithoutAQuestion()
    {
        QevTestDialogService dialogs;
        o.sv->setDefault(kListe, zarf(1, sorgular()));
        o.sv->setDefault(kSil, zarf(1));
        auto *p = ac();
        QTRY_VERIFY(p->satir(1));
        p->satir(1)->setAcik(true);
        QTest::mouseClick(p->silButonu(1), Qt::LeftButton);
        // The second list request comes after the deletion has been answered, so the delete
        // request can be checked without another wait.
        QTRY_COMPARE(o.sv->requestsTo(kListe).size(), 2);
        QCOMPARE(o.sv->requestsTo(kSil).size(), 1);
        QCOMPARE(o.sv->requestsTo(kSil)[0].fieldNames(), QStringList{"sorgu_id"});
        QCOMPARE(o.sv->requestsTo(kSil)[0].field("sorgu_id"), QStringLiteral("32"));
        // A confirmation question would have been recorded as an alert, so an empty record shows
        // that none was asked.
        QVERIFY(dialogs.cagrilar("alert").empty());
        QTRY_COMPARE(int(dialogs.cagrilar("snackBar").size()), 1);
    }

    // A failed save or deletion is reported, never shown as a success.
    void aFailureIsReported_data()
    {
        QTest::addColumn<bool>("silme");
        QTest::newRow("save") << false;
        QTest::newRow("delete") << true;
    }
    void aFailureIsReported()
    {
        QFETCH(bool, silme);
        QevTestDialogService dialogs;
        o.sv->setDefault(kListe, zarf(1, sorgular()));
        // Only the address under test fails; the list keeps answering, so the alert can come from
        // nowhere else.
        o.sv->setDefault(silme ? kSil : kKaydet, zarf(99, Json(), "hata"));
        auto *p = ac();
        QTRY_VERIFY(p->satir(0));
        p->satir(0)->setAcik(true);
        QTest::mouseClick(silme ? p->silButonu(0) : p->kaydetButonu(0), Qt::LeftButton);
        QTRY_COMPARE(int(dialogs.cagrilar("alert").size()), 1);
        QCOMPARE(dialogs.cagrilar("alert")[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(dialogs.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QVERIFY(dialogs.cagrilar("snackBar").empty());
        // The list is read again after a failure as well, which brings the lines back to what the
        // server holds.
        QTRY_COMPARE(o.sv->requestsTo(kListe).size(), 2);
    }

    void theAddFormOpensInAModalAndTheListIsReadWhenItCloses()
    {
        QevTestDialogService dialogs;
        o.sv->setDefault(kListe, zarf(1, sorgular()));
        auto *p = ac();
        QTRY_VERIFY(p->satir(0));
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        // The test closes nothing itself: the dialog double records the modal and hands control
        // back, and the page then reads the list as it would after a real closing.
        QTRY_COMPARE(o.sv->requestsTo(kListe).size(), 2);
        QCOMPARE(int(dialogs.cagrilar("page").size()), 1);
        QCOMPARE(dialogs.cagrilar("page")[0].baslik, QStringLiteral("DinamikSayfaQueryEkleGuncellePage"));
    }

    void aNewQueryCarriesThePageAndItsType_data()
    {
        QTest::addColumn<bool>("doldur");
        QTest::newRow("untouched") << false;
        QTest::newRow("filled") << true;
    }
    void aNewQueryCarriesThePageAndItsType()
    {
        QFETCH(bool, doldur);
        QevTestDialogService dialogs;
        o.sv->setDefault(kKaydet, zarf(1));
        // An empty page serves as the root, so there is something to return to when the form
        // closes.
        auto *kok = new QWidget;
        o.goster(kok);
        auto *f = new DinamikSayfaQueryEkleGuncellePage(12);
        [[maybe_unused]] auto g = Ortak::navPush(kok, f);
        // The form must be on top before it is clicked, since the push may finish only in the
        // event loop.
        QTRY_COMPARE(o.nav->topPage(), f);
        QCOMPARE(f->turSecimi()->valueLabel()->text(), QStringLiteral("Listele"));
        if (doldur) {
            alanaYaz(f->adAlani(), QStringLiteral("Sehirler"));
            sec(f->turSecimi(), QStringLiteral("Ekle"));
            alanaYaz(f->sorguAlani(), QStringLiteral("INSERT INTO T VALUES ('a')"));
        }
        QTest::mouseClick(f->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(o.sv->requestsTo(kKaydet).size(), 1);
        // The dumped texts are compared, so the order of the keys counts too. A new query has ID
        // -1, takes page 12 from the constructor and, left untouched, sends "L" with empty texts.
        // The first literal needs its own delimiter, j, because the query contains a closing
        // bracket followed by a quote, which would end a plain raw string.
        const QString beklenen = doldur ? QStringLiteral(R"j({"ID":-1,"DYN_PAGE_ID":12,"QUERY_NAME":"Sehirler","QUERY_TYPE":"INSERT","QUERY":"INSERT INTO T VALUES ('a')"})j")
                                        : QStringLiteral(R"({"ID":-1,"DYN_PAGE_ID":12,"QUERY_NAME":"","QUERY_TYPE":"L","QUERY":""})");
        QCOMPARE(QString::fromStdString(gonderilen(o.sv->requestsTo(kKaydet)[0]).dump()), beklenen);
        // On success the form closes itself and the root page is on top again.
        QTRY_COMPARE(o.nav->topPage(), kok);
        QCOMPARE(int(dialogs.cagrilar("snackBar").size()), 1);
    }

    void aFailedAddKeepsTheFormOpen()
    {
        QevTestDialogService dialogs;
        o.sv->setDefault(kKaydet, zarf(99, Json(), "hata"));
        auto *kok = new QWidget;
        o.goster(kok);
        auto *f = new DinamikSayfaQueryEkleGuncellePage(12);
        [[maybe_unused]] auto g = Ortak::navPush(kok, f);
        QTRY_COMPARE(o.nav->topPage(), f);
        QTest::mouseClick(f->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(int(dialogs.cagrilar("alert").size()), 1);
        // Leaves time for a wrong closing to happen; checked right after the alert, the form would
        // still be on top either way.
        QTest::qWait(50);
        QCOMPARE(o.nav->topPage(), f);
        QVERIFY(dialogs.cagrilar("snackBar").empty());
    }
};

QEV_TEST_CLASS(DinamikSayfaQueryTest)

#include "dinamiksayfaquerytest.moc"
