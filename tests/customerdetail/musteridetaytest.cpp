// The customer detail: the information rows as drawn, the payment plan, calls, the edit
// button by right, the first tab, the pictures of kind 2, and the map tab driving the
// real map page (or, without a web view, the typed point).
#include "../customerlist/customerlistfixture.h"
#include "basma.h"
#include "../webview/webfixture.h"
#include "business/bllcarikart.h"
#include "classes/ortak.h"
#include "pages/musteri/crm/ziyaretlistesi.h"
#include "pages/musteri/musteri_detay/musteridetaypage.h"
#include "pages/musteri/musteri_detay/musteriharitasekmesi.h"
#include "pages/ortak/resimpaneli.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwcamera.h"
#include "classes/qevsqlite.h"
#include "sifreliekran.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace cari;

namespace {

// The tests count the requests to this path: the list is fetched once when the page opens and once
// more after each change, so the count shows how many reloads there were.
const QString kResimler = QStringLiteral("/api/DigerIslemler/ResimListele");
const QString kKonum = QStringLiteral("/api/musteri/CariEkleGuncelle");

// Builds the base card and lays the given fields over it, so a key in `diger` wins over the base
// value. The later expectations rest on LOGICALREF 501: it comes back as `cariID`, `source_ref`
// and `cari_logicalref`, and it finds the row in the table.
Json musteri(const Json &diger = Json::object())
{
    Json c{{"PK_ID", 1}, {"LOGICALREF", 501}, {"CODE", "C1"}, {"DEFINITION_", "Kaya Market"}};
    c.update(diger);
    return c;
}

// Reports that no web view is there and creates none, which puts the map tab into its typed point
// mode. It has to be installed before the page is opened; `cleanup` puts the desktop default back.
struct WebYok final : WebView
{
    bool available() const override { return false; }
    WebViewController *create(const WebViewSettings &, QWidget *) override { return nullptr; }
};

} // namespace

// Each test function runs between `init` and `cleanup` on a newly opened environment. A test sets
// the server answers, opens the page with `ac`, then reads drawn labels through `metin`, recorded
// dialogs through `cagrilar` and sent requests through the server object. Answers, rights and the
// web view have to be set before the step that uses them.
class MusteriDetayTest : public QObject
{
    Q_OBJECT
    CariOrtami a;
    // Held by pointer so that `init` and `cleanup` decide when it lives. It records each dialog
    // call and gives the answers queued beforehand with `cevapla`.
    std::unique_ptr<QevTestDialogService> dialog;

    // Writes the card into the local table first and then opens the page with the same Json, so
    // that the page's own reads and updates find a row. A failed write only warns; the test then
    // goes on and fails at its own checks. Nothing waits for the push here, so callers use QTRY
    // for what arrives later.
    MusteriDetayPage *ac(const Json &cari = musteri(), int sekme = 0)
    {
        if (!CariOrtami::kart(cari))
            qWarning() << "Cari kartı yazılamadı.";
        auto *p = new MusteriDetayPage(cari, sekme);
        [[maybe_unused]] auto g = Ortak::navPush(a.s.ilk, p);
        return p;
    }
    // Finds the row by object name and then the label inside that row, since the label names
    // repeat in the rows. A missing row or label gives "<yok>", which keeps a label that was not
    // drawn apart from one that is drawn empty.
    static QString metin(QWidget *w, const char *satir, const char *ad)
    {
        QWidget *s = w ? w->findChild<QWidget *>(QString::fromLatin1(satir)) : nullptr;
        auto *l = s ? s->findChild<QLabel *>(QString::fromLatin1(ad)) : nullptr;
        return l ? l->text() : QStringLiteral("<yok>");
    }
    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) { return dialog->cagrilar(QString::fromLatin1(tur)); }

private Q_SLOTS:
    // The environment has to be open before the server is touched. The empty lists answer the
    // requests the page makes by itself, so a test only replaces the answers it is about.
    void init()
    {
        QVERIFY(a.ac());
        dialog = std::make_unique<QevTestDialogService>();
        a.s.o.sv->setDefault(kResimler, zarf(1, Json::array()));
        a.s.o.sv->setDefault("/api/Musteri/ZiyaretGetir", zarf(1, Json::array()));
        a.s.o.sv->setDefault("/api/Raporlar/MusteriRiskRaporu", zarf(1, Json::array()));
    }
    // The dialog service goes before the environment it was used in. The web view is put back
    // after every test, because a test that fails midway would otherwise leave `WebYok` installed
    // for the next one.
    void cleanup()
    {
        dialog.reset();
        a.kapat();
        Platform::install<WebView>(WebView::desktopDefault());
    }

    // Ten expected titles per card, in row order. Name parts are joined by one space, address
    // parts by " | ", and the tax and identity numbers directly: "123" and "456" give "123456". A
    // missing tax number becomes "- - -" in front of the identity number.
    void informationRows_data()
    {
        QTest::addColumn<Json>("cari");
        QTest::addColumn<QStringList>("basliklar");
        QTest::newRow("full card")
            << musteri({{"DEFINITION2", "Şube"}, {"INCHARGE", "Mehmet"}, {"ADDR1", "Atatürk Cd."}, {"DISTRICT", "Merkez"},
                        {"TOWN", "Çankaya"}, {"CITY", "Ankara"}, {"TELNRS1", "0312"}, {"EMAILADDR", "a@b.c"},
                        {"CYPHCODE", "Y1"}, {"TAXNR", "123"}, {"TCKNO", "456"}, {"SPECODE", "A"}, {"SPECODE2", "B"}})
            << QStringList{"Kaya Market Şube", "Mehmet", "Atatürk Cd. | Merkez | Çankaya | Ankara", "0312", "", "a@b.c", "Y1",
                           "-- - --", "123456", "A  |  B"};
        // Without any name field the title is "Belirtilmemiş" plus the joining space, and the
        // address keeps its three separators. The missing CODE also changes the subtitle checked
        // for `satir2`.
        QTest::newRow("empty card")
            << Json{{"PK_ID", 2}, {"LOGICALREF", 502}}
            << QStringList{"Belirtilmemiş ", "", " |  |  | ", "", "", "", "", "-- - --", "- - -", "- - -  |  - - -"};
        QTest::newRow("identity number only") << musteri({{"TCKNO", "11111111110"}, {"SPECODE2", "B"}})
                                              << QStringList{"Kaya Market ", "", " |  |  | ", "", "", "", "", "-- - --",
                                                             "- - -11111111110", "- - -  |  B"};
    }
    // Checks the rows twice: first as the list the static function builds, then as labels on an
    // open page. The plan passed in with "--" for both code and name gives the title "-- - --",
    // which is also what the page draws when it has no plan.
    void informationRows()
    {
        QFETCH(Json, cari);
        QFETCH(QStringList, basliklar);
        QStringList gorulen;
        for (const auto &s : MusteriDetayPage::bilgiSatirlari(cari, Json{{"CODE", "--"}, {"DEFINITION_", "--"}}))
            gorulen << s.baslik;
        QCOMPARE(gorulen, basliklar);
        // As drawn: the shipping addresses first, "- - -" for an empty title, no subtitle when empty.
        MusteriDetayPage *p = ac(cari);
        QCOMPARE(metin(p->bilgiler(), "satir1", "baslik"), QStringLiteral("Sevk adresleri"));
        QCOMPARE(metin(p->bilgiler(), "satir1", "alt"), QStringLiteral("<yok>"));
        // Row 1 is the shipping addresses, so title i is drawn in row i + 2: the phone at index 3
        // is `satir5`, the plan at index 7 `satir9`, the special codes at index 9 `satir11`.
        for (int i = 0; i < basliklar.size(); ++i)
            QCOMPARE(metin(p->bilgiler(), QStringLiteral("satir%1").arg(i + 2).toLatin1(), "baslik"),
                     basliklar[i].isEmpty() ? QStringLiteral("- - -") : basliklar[i]);
        QCOMPARE(metin(p->bilgiler(), "satir2", "alt"), cari.contains("CODE") ? QStringLiteral("C1") : QStringLiteral("Belirtilmemiş"));
        QCOMPARE(metin(p->bilgiler(), "satir5", "alt"), QStringLiteral("Telefon 1"));
        QCOMPARE(metin(p->bilgiler(), "satir10", "alt"), QStringLiteral("Vergi Dairesi / TC Kimlik Numarası"));
        QCOMPARE(metin(p->bilgiler(), "satir11", "alt"), QStringLiteral("Özel Kod / Özel Kod 2"));
        // A picture of the page is saved only when the environment variable names a folder, and
        // only for the full card, the one case with a TAXNR. A failed save fails the test.
        if (const QString klasor = qEnvironmentVariable("QEV_EKRAN_GORUNTULERI"); !klasor.isEmpty() && cari.contains("TAXNR"))
            QVERIFY(a.s.o.nav->grab().save(klasor + QStringLiteral("/MusteriDetayPage.png")));
    }

    void paymentPlanFromTheConstants()
    {
        const Json planlar = Json::array({Json{{"LOGICALREF", 3}, {"CODE", "P30"}, {"DEFINITION_", "30 gün"}}});
        // The constants table keeps the whole plan list as JSON text in one column, hence the
        // `dump`. The card's PAYMENTREF 3 picks the entry with LOGICALREF 3. The row has to be
        // there before the page opens.
        QVERIFY(satirEkle("M_SABIT", Json{{"TYPE", 1}, {"CODE", "ODEME_PLANLARI"}, {"JSON_OBJECT", planlar.dump()}}));
        MusteriDetayPage *p = ac(musteri({{"PAYMENTREF", 3}}));
        // Tried repeatedly, since the plan may be filled in after the page has first been drawn
        // with "-- - --".
        QTRY_COMPARE(metin(p->bilgiler(), "satir9", "baslik"), QStringLiteral("P30 - 30 gün"));
        QCOMPARE(metin(p->bilgiler(), "satir9", "alt"), QStringLiteral("Ödeme planı"));
    }

    // A call asks first; only the number goes after "tel://"; an empty number does nothing.
    void phoneCalls()
    {
        MusteriDetayPage *p = ac(musteri({{"TELNRS1", "0 (532) 111-22-33"}}));
        QCoro::waitFor(p->telefonAra(QString()));
        QCOMPARE(cagrilar("alert").size(), size_t(0));
        // The answer is queued before the call, because `waitFor` does not return until the
        // question has been answered. A refusal leaves the list of opened addresses empty although
        // the question was shown.
        dialog->cevapla(false);
        QCoro::waitFor(p->telefonAra(QStringLiteral("0 (532) 111-22-33")));
        QCOMPARE(cagrilar("alert")[0].baslik, QStringLiteral("Ara"));
        QCOMPARE(cagrilar("alert")[0].metin, QStringLiteral("0 (532) 111-22-33 aranacak, emin misiniz?"));
        QCOMPARE(a.s.o.adresler->acilan, QStringList());
        dialog->cevapla(true);
        // A click gives no task to wait for, so the opened address is polled. "0 (532) 111-22-33"
        // loses its spaces, brackets and dashes and becomes 05321112233.
        QTest::mouseClick(p->bilgiler()->findChild<QWidget *>("satir5"), Qt::LeftButton);
        QTRY_COMPARE(a.s.o.adresler->acilan, QStringList{"tel://05321112233"});
        dialog->cevapla(true);
        // Only digits and the leading plus survive: from "+90 532;javascript:x" the semicolon, the
        // colon and the letters are dropped, so text in a phone field cannot add anything else to
        // the address.
        QCoro::waitFor(p->telefonAra(QStringLiteral("+90 532;javascript:x")));
        QCOMPARE(a.s.o.adresler->acilan.last(), QStringLiteral("tel://+90532"));
    }

    // The pencil by right; it opens the card form for the local card.
    void editButtonByRight()
    {
        a.vekil(QStringLiteral("MusteriYonetimPage"));
        // The value 2 takes the right away. The rights are set before the page is opened, and the
        // page is closed and opened again after the change, so each half of the test sees a page
        // built under its own rights.
        Yetki::ekleGuncelleYetkiAyarlari() = CariOrtami::haklar(Json{{"MusteriGuncelle", 2}});
        MusteriDetayPage *p = ac();
        QVERIFY(p->duzenleButonu()->isHidden());
        a.geri();
        Yetki::ekleGuncelleYetkiAyarlari() = CariOrtami::haklar(Json::object());
        p = ac(musteri({{"DEFINITION2", "Şube"}}));
        QVERIFY(!p->duzenleButonu()->isHidden());
        QCOMPARE(Basma::bas(p->duzenleButonu()), QString());
        QTRY_VERIFY(a.ustte(QStringLiteral("MusteriYonetimPage")));
        // Only the second card has DEFINITION2, so this value shows that the form was given the
        // card of the page now open and not that of the closed one.
        QCOMPARE(a.acilan(QStringLiteral("MusteriYonetimPage"))->at("cari")["DEFINITION2"], Json("Şube"));
    }

    // The first tab from the argument; the customer's visits asked for once at start.
    void firstTabAndTheVisitRequest()
    {
        MusteriDetayPage *p = ac(musteri(), 3);
        QCOMPARE(p->sekmeler()->currentIndex(), 3);
        QCOMPARE(p->sekmeler()->tabText(1), QStringLiteral("Crm"));
        // The request goes out after the page is built, hence the retry. The count has to be
        // exactly one, and both ids are sent as text.
        QTRY_COMPARE(a.s.o.sv->requestsTo("/api/Musteri/ZiyaretGetir").size(), 1);
        const RestRequest r = a.s.o.sv->requestsTo("/api/Musteri/ZiyaretGetir")[0];
        QCOMPARE(r.field("cariID"), QStringLiteral("501"));
        QCOMPARE(r.field("kullaniciID"), QStringLiteral("-1"));
        // Pictures and tab changes ask nothing more.
        QTRY_COMPARE(a.s.o.sv->requestsTo(kResimler).size(), 1);
        QCOMPARE(Basma::sekme(p->sekmeler(), 1), QString());
        // A retry cannot show that something does not happen. The test gives a second request a
        // fixed time to appear and then checks that the count is still one.
        QTest::qWait(100);
        QCOMPARE(a.s.o.sv->requestsTo("/api/Musteri/ZiyaretGetir").size(), 1);
    }

    // Pictures of kind 2: list, default (the default one inert), delete after the question,
    // and a reload after each, also after an empty camera page.
    void customerPictures()
    {
        // The requests to the picture list are the thread of this test: one at opening, two after
        // setting the default, three after the deletion and four after the return from the camera.
        a.s.o.sv->setDefault(kResimler, zarf(1, Json::array({"a.jpg", "V.JPG"})));
        a.s.o.sv->setDefault("/api/DigerIslemler/VarsayilanResimAyarla", zarf(1));
        a.s.o.sv->setDefault("/api/DigerIslemler/ResimSil", zarf(1));
        MusteriDetayPage *p = ac(musteri(), 2);
        ResimPaneli *r = p->resimler();
        QTRY_COMPARE(r->resimler().size(), 2);
        QCOMPARE(a.s.o.sv->requestsTo(kResimler)[0].field("image_type"), QStringLiteral("2"));
        QCOMPARE(a.s.o.sv->requestsTo(kResimler)[0].field("source_ref"), QStringLiteral("501"));
        // `resim1` is the second name in the list, V.JPG, whose button already carries the default
        // mark. Pressing it must send nothing, which is checked after a short wait.
        QWidget *ikinci = r->icerik()->findChild<QWidget *>("resim1");
        QVERIFY(ikinci->findChild<QToolButton *>("varsayilanButonu")->property("varsayilan").toBool());
        QCOMPARE(Basma::bas(ikinci->findChild<QToolButton *>("varsayilanButonu")), QString());
        QTest::qWait(50);
        QCOMPARE(a.s.o.sv->requestsTo("/api/DigerIslemler/VarsayilanResimAyarla").size(), 0);
        // The panel draws its pictures anew when their list comes back: the next press is on
        // the pictures drawn then.
        QPointer<QWidget> cizim(r->icerik());
        QCOMPARE(Basma::bas(r->icerik()->findChild<QWidget *>("resim0")->findChild<QToolButton *>("varsayilanButonu")), QString());
        QTRY_COMPARE(a.s.o.sv->requestsTo(kResimler).size(), 2);
        // The old content is held in a QPointer, which turns null when the widget is deleted. The
        // comparison therefore holds even if the new content lands at the same memory address,
        // where a plain pointer would look unchanged.
        QTRY_VERIFY(r->icerik() != cizim);
        const RestRequest v = a.s.o.sv->requestsTo("/api/DigerIslemler/VarsayilanResimAyarla")[0];
        // The names are compared in order as well as in content, and the order differs between the
        // requests: here `image_type` comes first, while the deletion starts with `resim_adi`.
        QCOMPARE(v.fieldNames(), (QStringList{"image_type", "image_name", "source_ref"}));
        QCOMPARE(v.field("image_type"), QStringLiteral("2"));
        QCOMPARE(v.field("image_name"), QStringLiteral("a.jpg"));

        // Queued before the press, as the deletion asks first. The content is remembered again in
        // the next step, because the earlier pointer belongs to pictures that are already gone.
        dialog->cevapla(true);
        cizim = r->icerik();
        QCOMPARE(Basma::bas(r->icerik()->findChildren<QToolButton *>("silButonu")[0]), QString());
        QTRY_COMPARE(a.s.o.sv->requestsTo(kResimler).size(), 3);
        QTRY_VERIFY(r->icerik() != cizim);
        QCOMPARE(cagrilar("alert")[0].metin, Static::getLangData("silme_sor"));
        const RestRequest s = a.s.o.sv->requestsTo("/api/DigerIslemler/ResimSil")[0];
        QCOMPARE(s.fieldNames(), (QStringList{"resim_adi", "image_type", "source_ref"}));
        QCOMPARE(s.field("image_type"), QStringLiteral("2"));
        QCOMPARE(s.field("source_ref"), QStringLiteral("501"));

        QCOMPARE(Basma::bas(r->icerik()->findChild<QToolButton *>("kameraButonu")), QString());
        // The camera page is popped without a picture being taken. The panel reloads on the return
        // itself and does not look at whether there is anything new.
        QTRY_VERIFY(qobject_cast<QwCamera *>(a.s.o.nav->topPage()));
        a.s.o.nav->pop();
        QTRY_COMPARE(a.s.o.sv->requestsTo(kResimler).size(), 4);
    }

    // The real map page: the platform and the click event set, the stored point as the
    // marker, a reported point shown, checked and saved; the address row then opens the map
    // application at the stored point.
    void mapPageContract()
    {
        WEB_MOTORU_GEREKLI();
        a.s.o.sv->setDefault(kKonum, zarf(1));
        a.s.o.nav->resize(600, 800);
        // Opening directly on tab 4 makes the map tab create its web view at once; opened on the
        // first tab, the page has none yet.
        MusteriDetayPage *p = ac(musteri({{"CLCARD_LOCATION", "40.99#29.02"}, {"ADDR1", "Cd."}}), 4);
        MusteriHaritaSekmesi *h = p->harita();
        QVERIFY(h->baglanti());
        // "40.99#29.02" is split at the "#" into two numbers. Waiting for both shows that the page
        // has become ready; the longer limit of the web tests is used, since a real page has to
        // load.
        QTRY_COMPARE_WITH_TIMEOUT(h->cariKoordinatlari().size(), size_t(2), webtest::bekleme);
        // Runs an expression in the page and waits for its result as text. The expressions wrap
        // their values in String or JSON.stringify, so the comparisons are always between texts.
        auto js = [&](const char *betik) { return QCoro::waitFor(h->baglanti()->runJavascriptReturningResult(QString::fromLatin1(betik))); };
        QTRY_COMPARE_WITH_TIMEOUT(js("document.body.className"), QStringLiteral("platform-mobile"), webtest::bekleme);
        QTRY_COMPARE_WITH_TIMEOUT(js("String(tiklamaGrubu)"), QStringLiteral("1"), webtest::bekleme);
        // Until the marker exists the expression gives an empty text instead of a script error, so
        // the retry can go on until the marker is placed.
        QTRY_COMPARE_WITH_TIMEOUT(js("isaretciler['1'] ? JSON.stringify(isaretciler['1'].getLatLng()) : ''"),
                                  QStringLiteral("{\"lat\":40.99,\"lng\":29.02}"), webtest::bekleme);
        QCOMPARE(js("String(isaretciler['1'].dragging.enabled())"), QStringLiteral("true"));
        // The marker text is compared character by character, so the order of the keys and the
        // number format are part of what the map page receives.
        QCOMPARE(MusteriHaritaSekmesi::isaretJson(40.99, 29.02),
                 QStringLiteral("{\"coords\":[40.99,29.02],\"setCenter\":true,\"grup\":\"1\",\"draggable\":true,"
                                "\"iconPreset\":\"islands#dotIcon\",\"iconGlyph\":\"\",\"iconColor\":\"red\","
                                "\"iconCaptionMaxWidth\":\"\",\"iconCaption\":\"\",\"ballonContent\":\"\"}"));
        // No selection yet: saving does nothing.
        QCOMPARE(h->konumEtiketi()->text(), QString());
        // The press itself succeeds, so the button is enabled without a selection; it is the save
        // that stops before sending a request.
        QCOMPARE(Basma::bas(h->kaydetButonu()), QString());
        QTest::qWait(50);
        QCOMPARE(a.s.o.sv->requestsTo(kKonum).size(), 0);

        // The page reports points; only two numbers of a position are taken.
        for (const char *bozuk : {"kordinatAl.postMessage('[91,0]')", "kordinatAl.postMessage('[\"a\",1]')",
                                  "kordinatAl.postMessage('x')", "kordinatAl.postMessage('[1,2,3]')"})
            h->baglanti()->runJavascript(QString::fromLatin1(bozuk));
        // The messages before this one are a latitude above 90, a text in place of a number, a
        // text that is no JSON, and three numbers instead of two. The valid point comes last, and
        // its two numbers are what the label shows.
        h->baglanti()->runJavascript(QStringLiteral("kordinatAl.postMessage('[39.9208,32.8541]')"));
        QTRY_COMPARE_WITH_TIMEOUT(h->konumEtiketi()->text(), QStringLiteral("39.9208 - 32.8541"), webtest::bekleme);
        QCOMPARE(Basma::bas(h->kaydetButonu()), QString());
        QTRY_COMPARE(a.s.o.sv->requestsTo(kKonum).size(), 1);
        const RestRequest r = a.s.o.sv->requestsTo(kKonum)[0];
        QCOMPARE(r.fieldNames(), (QStringList{"cari_konum_json", "cari_logicalref"}));
        QCOMPARE(r.field("cari_konum_json"), QStringLiteral("{\"LAT\":39.9208,\"LNG\":32.8541}"));
        QCOMPARE(r.field("cari_logicalref"), QStringLiteral("501"));
        // One point has three written forms: "39.9208 - 32.8541" on the label, a LAT and LNG
        // object in the request, and "39.9208#32.8541" in the card. The open page's card and the
        // stored row must both change.
        QCOMPARE(p->cari()["CLCARD_LOCATION"], Json("39.9208#32.8541"));
        const auto satir = BllCariKart().getAll(RepositoryGetAllArgs{Json{{"LOGICALREF", 501}}, 1, true});
        QVERIFY(satir && satir->size() == 1);
        QCOMPARE((*satir)[0]["CLCARD_LOCATION"], Json("39.9208#32.8541"));
        // The name is read back to show that saving the position updates one column and leaves the
        // rest of the card in place.
        QCOMPARE((*satir)[0]["DEFINITION_"], Json("Kaya Market"));

        // The address row knows the stored point the page was ready with.
        p->adreseGit();
        // The point just saved is not used here: the address row still opens 40.99,29.02.
        QCOMPARE(a.harita->acilan, QStringList{"40.99,29.02"});
        // "konumum" without a position changes nothing.
        QCOMPARE(Basma::bas(h->konumumButonu()), QString());
        // The read counter shows that the device was asked. No position was set for it in this
        // test, so the selection made earlier stays on the label.
        QTRY_COMPARE(a.konum->okuma, 1);
        QCOMPARE(h->konumEtiketi()->text(), QStringLiteral("39.9208 - 32.8541"));
    }

    // Before the map tab was shown, the address row searches by the address.
    void addressBeforeTheMapSearchesTheAddress()
    {
        MusteriDetayPage *p = ac(musteri({{"CLCARD_LOCATION", "40.99#29.02"}, {"ADDR1", "Cd."}, {"CITY", "Ankara"}}));
        // The page was opened on its first tab, so no web view has been created and the stored
        // point has not been taken over, although the card has one.
        QVERIFY(!p->harita()->webGorunum());
        QTest::mouseClick(p->bilgiler()->findChild<QWidget *>("satir4"), Qt::LeftButton);
        // The four address parts are joined by single spaces, and the empty district and town keep
        // theirs: "Cd.", two empty parts and "Ankara" give three spaces in between. The leading
        // "?" marks a search text instead of a point.
        QCOMPARE(a.harita->acilan, QStringList{"?Cd.   Ankara"});
    }

    // Without a web view: the marker's point as text and a typed point; the device
    // position becomes the selection once a marker is placed.
    void withoutWebViewATypedPoint()
    {
        Platform::install<WebView>(std::make_shared<WebYok>());
        a.s.o.sv->setDefault(kKonum, zarf(1));
        MusteriDetayPage *p = ac(musteri({{"CLCARD_LOCATION", "40.99#29.02"}}), 4);
        MusteriHaritaSekmesi *h = p->harita();
        // The input field exists only in this mode, so its presence shows that the tab noticed the
        // missing web view.
        QVERIFY(h->elleNokta());
        QCOMPARE(h->isaretEtiketi()->text(), QStringLiteral("40.99 - 29.02"));
        QCOMPARE(p->cariKoordinatlari(), (std::vector<double>{40.99, 29.02}));
        // 95 is beyond the latitude limit of 90, so Return leaves the selection empty. The next
        // entry has the same form with a valid latitude and is taken.
        h->elleNokta()->setText(QStringLiteral("95, 10"));
        QTest::keyClick(h->elleNokta(), Qt::Key_Return);
        QVERIFY(!h->secilenKonum());
        h->elleNokta()->setText(QStringLiteral("41.0123, 29.0456"));
        QTest::keyClick(h->elleNokta(), Qt::Key_Return);
        QCOMPARE(h->konumEtiketi()->text(), QStringLiteral("41.0123 - 29.0456"));
        // The position has to be set before the button is pressed. It replaces the typed point as
        // the selection, and the save that follows sends and stores 39.5#32.5. The third number,
        // 5.0, does not appear in the label.
        a.konum->konum = GeoPosition{39.5, 32.5, 5.0};
        QCOMPARE(Basma::bas(h->konumumButonu()), QString());
        QTRY_COMPARE(h->konumEtiketi()->text(), QStringLiteral("39.5 - 32.5"));
        QCOMPARE(Basma::bas(h->kaydetButonu()), QString());
        QTRY_COMPARE(a.s.o.sv->requestsTo(kKonum).size(), 1);
        QCOMPARE(p->cari()["CLCARD_LOCATION"], Json("39.5#32.5"));
    }
    // With the customer fields stored enciphered, the saved position goes into the table as
    // cipher text like the card's other fields, and reads back as the point; the detail
    // shows none of the cipher texts the card was stored with.
    void aSavedPositionIsStoredEnciphered()
    {
        // Switched on before the card is prepared and kept as a local object, so it stays in force
        // through the save and the reads at the end.
        SifreliEkran::SifrelemeAcik acik;
        QVERIFY(acik.hazir);
        Platform::install<WebView>(std::make_shared<WebYok>());
        a.s.o.sv->setDefault(kKonum, zarf(1));
        QStringList sifreli;
        // Besides returning the card, the call collects the cipher texts in `sifreli`, so that the
        // opened page can be searched for them later.
        const Json kart = SifreliEkran::sifreliKart(
            musteri(), Json{{"DEFINITION_", "Kaya Market"}, {"CLCARD_LOCATION", "40.99#29.02"}, {"ADDR1", "Atatürk Cad. 5"}},
            sifreli);
        // Reads the card through the repository, which gives plain text. It is used before and
        // after the save, so both states are seen the same way.
        const auto okunan = [] {
            return BllCariKart().getAll(RepositoryGetAllArgs{Json{{"LOGICALREF", 501}}, 1, true});
        };
        QVERIFY(CariOrtami::kart(kart));
        const auto duz = okunan();
        QVERIFY(duz && duz->size() == 1);
        // Opened with the card as the repository reads it (the stored card stays enciphered).
        auto *p = new MusteriDetayPage(duz->front(), 4);
        [[maybe_unused]] auto g = Ortak::navPush(a.s.ilk, p);
        // An empty result means that none of the cipher texts is on the page and that the plain
        // name is; otherwise the returned text becomes the failure message.
        const QString hata = SifreliEkran::denetle(p, sifreli, {QStringLiteral("Kaya Market")});
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
        MusteriHaritaSekmesi *h = p->harita();
        QVERIFY(h->elleNokta());
        QCOMPARE(h->isaretEtiketi()->text(), QStringLiteral("40.99 - 29.02"));
        h->elleNokta()->setText(QStringLiteral("41.0123, 29.0456"));
        QTest::keyClick(h->elleNokta(), Qt::Key_Return);
        QCOMPARE(Basma::bas(h->kaydetButonu()), QString());
        QTRY_COMPARE(a.s.o.sv->requestsTo(kKonum).size(), 1);
        // Reads the table with plain SQL, past the repository, since the repository would decipher
        // the values and hide how they are stored.
        const auto ham = QevSqlite::query("SELECT CLCARD_LOCATION, DEFINITION_ FROM M_CLCARD WHERE LOGICALREF = 501");
        QVERIFY(ham && ham->size() == 1);
        const QString saklanan = QString::fromStdString(ham->front()["CLCARD_LOCATION"].get<std::string>());
        QVERIFY(saklanan != QStringLiteral("41.0123#29.0456"));
        // Being different from the plain text is not enough, as a damaged value would be different
        // too. Deciphering has to give back exactly the saved point.
        QCOMPARE(QevAlanSifreleyici::cihazSifreleyici().sifrecoz(saklanan), QStringLiteral("41.0123#29.0456"));
        // The name's cipher text must be the very one written at the start, so the save has
        // neither rewritten this column nor replaced it with plain text.
        QCOMPARE(ham->front()["DEFINITION_"], kart["DEFINITION_"]);
        const auto sonra = okunan();
        QVERIFY(sonra && sonra->size() == 1);
        QCOMPARE(sonra->front()["CLCARD_LOCATION"], Json("41.0123#29.0456"));
        QCOMPARE(sonra->front()["DEFINITION_"], Json("Kaya Market"));
    }
};

// Registers the class with the test program. The moc file has to be included below it, because a
// class with Q_OBJECT is declared in this source file and not in a header.
QEV_TEST_CLASS(MusteriDetayTest)
#include "musteridetaytest.moc"
