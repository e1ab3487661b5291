/*
 * Drives the card form through real clicks and key presses and checks three things: what the
 * widgets show, what the card object holds and what reached the servers. Two REST doubles answer,
 * the screen machine's own for the customer routes and a second one for the taxpayer check, and
 * both are set up anew for each test. A test that passes its own shared card to the form can read
 * the edits from it directly, because the form writes into that same object. Replies must be set
 * before the click that asks for them.
 */
#include "customercardfixture.h"
#include "basma.h"
#include "ui/qwsayfatablosu.h"
#include "pages/musteri/cari_kart/musterilistegrupsirketleripage.h"
#include "pages/musteri/cari_kart/musteriyonetimpage.h"
#include "qevtestdialogservice.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

using namespace kartTesti;

namespace {

// JSON the model does not accept yields an empty card, so the pointer is never null. Tests keep a
// copy of it to see what the form writes, even after the form is gone.
std::shared_ptr<M_CLCARD> kart(const Json &m)
{
    auto k = M_CLCARD::fromJson(m);
    return std::make_shared<M_CLCARD>(k ? *k : M_CLCARD());
}

// A taxpayer answer of the e-document service.
Json kayitliCevap()
{
    // The two lists carry different titles on purpose: the test can then tell that the form takes
    // the title from the InvoiceGbList entry.
    return Json::array({Json{{"Identifier", "5230012345"},
                             {"Invoice", 1},
                             {"InvoicePkList", Json::array({Json{{"Alias", "urn:pk"}, {"Title", "Posta Kutusu Ünvanı"}}})},
                             {"InvoiceGbList", Json::array({Json{{"Alias", "urn:gb"}, {"Title", "Gönderici Ünvanı"}}})}}});
}

} // namespace

// The customer card form driven as a person would: the new and the existing card, the
// selects and switches, the taxpayer check against an e-document service on loopback,
// the code proposal, the order days, the save and its failures, and the group company.
class MusteriYonetimTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // Stands apart from the customer server, so its requests do not disturb the request counts
    // taken there.
    std::unique_ptr<RestDouble> eBelge;

    // A null card opens the form for a new customer; otherwise the form edits the very object
    // passed in.
    MusteriYonetimPage *ac(std::shared_ptr<M_CLCARD> k = nullptr)
    {
        auto *p = new MusteriYonetimPage(std::move(k));
        o.goster(p);
        return p;
    }
    // The line edit behind a card column. The column must have a field on the form, as the result
    // is used unchecked.
    QLineEdit *satir(MusteriYonetimPage *p, const char *kolon) { return p->alan(QString::fromLatin1(kolon))->lineEdit(); }
    QString metin(MusteriYonetimPage *p, const char *kolon) { return satir(p, kolon)->text(); }

    // A tap on the switch's box.
    static void tikla(QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2)); }

    // Opens the select and taps the line (or dismisses it with -1).
    void sec(QwSelectBox *s, int satirNo)
    {
        // A sheet from an earlier choice may still be closing; a click before it has gone could
        // meet the old sheet.
        QTRY_VERIFY(!s->sheet());
        QTest::mouseClick(s, Qt::LeftButton);
        QwSelectBoxSheet *sheet = nullptr;
        // The sheet appears some time after the click, so the lookup is repeated until it
        // succeeds. The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((sheet = acikSecim(s)));
        if (satirNo < 0)
            sheet->kapatDisari();
        else
            QTest::mouseClick(sheet->lines()[satirNo], Qt::LeftButton);
        // Returns only when the sheet has closed, so the caller can compare the card straight
        // away.
        QTRY_VERIFY(!acikSecim(s));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(hazirla(o));
        // Must follow hazirla, which prepares the environment. From here on the system settings
        // lead the taxpayer check to the loopback double and its own credentials.
        eBelge = std::make_unique<RestDouble>();
        Json &sistem = Static::ayarlarJsonSistem();
        sistem["E_ADISYON_API_SERVIS_ADRESI"] = toStd(eBelge->baseUrl());
        sistem["E_ADISYON_API_KULLANICI_ADI"] = "e-kullanici";
        sistem["E_ADISYON_API_SIFRE"] = "e-sifre";
        // The token answer is the same for every test, so a taxpayer test has to set only the
        // answer of the check itself.
        eBelge->setDefault("/token", RestReply::json(Json{{"access_token", "e-token"}}));
    }
    void cleanup()
    {
        eBelge.reset();
        o.kapat();
    }

    // The reference decides which card is opened: -1 passes no card at all, 12 passes a stored
    // one. The last column covers both the code field and the proposal button, which are locked
    // together for an existing card.
    void newAndExistingCards_data()
    {
        QTest::addColumn<int>("ref");
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<bool>("kodDegisir");
        QTest::newRow("new") << -1 << "Yeni" << true;
        QTest::newRow("existing") << 12 << "Düzenle" << false;
    }
    void newAndExistingCards()
    {
        QFETCH(int, ref);
        QFETCH(QString, baslik);
        QFETCH(bool, kodDegisir);
        auto *p = ac(ref > 0 ? kart(Json{{"LOGICALREF", ref}, {"CODE", "120.01.012"}}) : nullptr);
        QCOMPARE(p->baslik()->text(), baslik);
        QCOMPARE(!satir(p, "CODE")->isReadOnly(), kodDegisir);
        QCOMPARE(p->kodOnerButonu()->isEnabled(), kodDegisir);
        QCOMPARE(p->sekmeler()->tabText(0), Static::getLangData("genel_bilgiler"));
        // Nothing of the group company shows before one is chosen.
        QCOMPARE(p->grupSirketiMetni()->text(), Static::getLangData("grup_sirketi_secmek_icin_tiklayiniz"));
        // The click is made in both rows. For the existing card the button is disabled, and the
        // short wait gives a wrongly sent request time to show up before the count is taken.
        QTest::mouseClick(p->kodOnerButonu(), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(o.sv->requestsTo("/api/Musteri/CariSonEklenenKodGetir").size(), kodDegisir ? 1 : 0);
    }

    // The card type: shown as "alıcı + satıcı" but sent empty until the select is used; a
    // select closed without a choice writes the value it showed; type 4 hides the group row.
    void cardTypeSelect()
    {
        // A failing answer keeps the proposal from changing the code; this test looks only at the
        // request.
        o.sv->setDefault("/api/Musteri/CariSonEklenenKodGetir", zarf(99));
        auto *p = ac();
        QCOMPARE(p->kartTipiSecimi()->valueLabel()->text(), Static::getLangData("alici_satici"));
        // The label and the card disagree here by design: the label shows a default while the
        // column is still null, and that null goes out as -1.
        QVERIFY(p->kart()->isNull("CARDTYPE"));
        QTest::mouseClick(p->kodOnerButonu(), Qt::LeftButton);
        QVERIFY(o.sv->waitForRequests(1));
        QCOMPARE(o.sv->lastRequest().field("cardType"), QStringLiteral("-1"));

        sec(p->kartTipiSecimi(), -1);
        QCOMPARE(p->kart()->get("CARDTYPE"), Json(3));
        // A widget on a tab that is not in front reports itself as not visible, so the tab is
        // switched before the row is checked, and switched back before the select is used again.
        QCOMPARE(Basma::sekme(p->sekmeler(), 1), QString());
        QVERIFY(p->grupSirketiSatiri()->isVisible());
        QCOMPARE(Basma::sekme(p->sekmeler(), 0), QString());
        // Lines count from 0, so index 3 is the fourth line, and it writes the value 4.
        sec(p->kartTipiSecimi(), 3);
        QCOMPARE(p->kart()->get("CARDTYPE"), Json(4));
        QCOMPARE(p->kartTipiSecimi()->valueLabel()->text(), Static::getLangData("grup_sirketi"));
        QCOMPARE(Basma::sekme(p->sekmeler(), 1), QString());
        QVERIFY(!p->grupSirketiSatiri()->isVisible());
    }

    void activitySelectFollowsTheSaveOption_data()
    {
        QTest::addColumn<int>("secenek");
        QTest::addColumn<bool>("gorunur");
        QTest::addColumn<int>("gonderilen");
        // The system setting gives 1; the user's choice (Kullanım dışı, 1 as well) or the
        // untouched select's 0 under option 1.
        QTest::newRow("option 0: the system's activity") << 0 << false << 1;
        QTest::newRow("option 1: the user's choice") << 1 << true << 0;
    }
    void activitySelectFollowsTheSaveOption()
    {
        QFETCH(int, secenek);
        QFETCH(bool, gorunur);
        QFETCH(int, gonderilen);
        // The option has to be stored before the page opens, because the select is already shown
        // or hidden when the page comes up.
        QVERIFY(kayitSecenegi(secenek));
        // Set to 1 in both rows while the select gives 0, so the ACTIVE value in the request tells
        // which of the two sources was used.
        Static::ayarlarJsonSistem()["MUSTERI_AKTIFLIK_KAYIT"] = 1;
        o.sv->setDefault("/api/Musteri/CariEkleGuncelle", zarf(1));
        auto *p = ac();
        QCOMPARE(p->aktiflikSecimi()->isVisible(), gorunur);
        if (gorunur) {
            QCOMPARE(p->aktiflikSecimi()->valueLabel()->text(), QStringLiteral("Kullanımda"));
            // Closing the sheet without a tap still writes the shown value: ACTIVE becomes 0.
            sec(p->aktiflikSecimi(), -1);
            QCOMPARE(p->kart()->get("ACTIVE"), Json(0));
        }
        yaz(satir(p, "DEFINITION_"), QStringLiteral("Yeni Musteri"));
        yaz(satir(p, "TAXNR"), QStringLiteral("1234567890"));
        // The spy must be listening before the click, or the signal could be missed.
        QSignalSpy kapandi(p, &MusteriYonetimPage::kapandi);
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(kapandi.size(), 1);
        const auto kayit = o.sv->requestsTo("/api/Musteri/CariEkleGuncelle");
        QCOMPARE(kayit.size(), 1);
        QCOMPARE(kayit[0].fieldNames(), QStringList{QStringLiteral("cari_json")});
        const Json gonderilen_ = formJson(kayit[0], "cari_json");
        QCOMPARE(gonderilen_["LOGICALREF"], Json(-1));
        QCOMPARE(gonderilen_["ACTIVE"], Json(gonderilen));
        // Nobody typed the country or its code; the form supplies both for a new card.
        QCOMPARE(gonderilen_["COUNTRY"], Json("Türkiye"));
        QCOMPARE(gonderilen_["COUNTRYCODE"], Json("TR"));
        QCOMPARE(gonderilen_["DEFINITION_"], Json("Yeni Musteri"));
        // The type select was not touched, so its column goes out as null although the label shows
        // a type.
        QVERIFY(gonderilen_["CARDTYPE"].is_null());
        // The customer download follows the save; the form closes with the card.
        QCOMPARE(o.sv->requestsTo("/api/Musteri/Cariler").size(), 1);
        // The closing signal carries the card as JSON, with the typed values in it.
        QCOMPARE(kapandi[0][0].value<Json>()["TAXNR"], Json("1234567890"));
    }

    // The person-company switch swaps the tax number for the identity number and empties
    // the other one.
    void personCompanySwitch()
    {
        // Both numbers are filled in, so the test can see which one a tap empties and which one it
        // leaves.
        auto k = kart(Json{{"LOGICALREF", 12}, {"TAXNR", "5230012345"}, {"TCKNO", "11111111110"}, {"ISPERSCOMP", 0}});
        auto *p = ac(k);
        QVERIFY(satir(p, "TAXNR")->isVisible());
        QVERIFY(!satir(p, "TCKNO")->isVisible());
        tikla(p->sahisSirketi());
        QCOMPARE(k->get("ISPERSCOMP"), Json(1));
        // The dropped number becomes an empty string, not null, so the saved card does carry the
        // change.
        QCOMPARE(k->get("TAXNR"), Json(""));
        QCOMPARE(k->get("TCKNO"), Json("11111111110"));
        QVERIFY(!satir(p, "TAXNR")->isVisible());
        QVERIFY(satir(p, "TCKNO")->isVisible());
        tikla(p->sahisSirketi());
        QCOMPARE(k->get("ISPERSCOMP"), Json(0));
        QCOMPARE(k->get("TCKNO"), Json(""));
        tikla(p->eFatura());
        QCOMPARE(k->get("ACCEPTEINV"), Json(1));
    }

    // Each row types a number, picks the service's answer and names the outcome. The last two rows
    // expect the old title, since a missing or empty answer must not wipe what the card already
    // had.
    void taxpayerCheck_data()
    {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<QString>("cevap"); // "kayitli", "degil", "kapali", "bos"
        QTest::addColumn<int>("sahis");
        QTest::addColumn<QString>("unvan");
        QTest::addColumn<int>("efatura");
        QTest::newRow("tax number, registered") << "5230012345" << "kayitli" << 0 << "Gönderici Ünvanı" << 1;
        // An answer that denies the registration is different from no answer: it empties the title
        // and the postal label.
        QTest::newRow("identity number, not a taxpayer") << "11111111110" << "degil" << 1 << "" << 0;
        QTest::newRow("service down") << "5230012345" << "kapali" << 0 << "Eski Ünvan" << 0;
        QTest::newRow("empty answer") << "5230012345" << "bos" << 0 << "Eski Ünvan" << 0;
    }
    void taxpayerCheck()
    {
        QFETCH(QString, yazilan);
        QFETCH(QString, cevap);
        QFETCH(int, sahis);
        QFETCH(QString, unvan);
        QFETCH(int, efatura);
        const QString yol = QStringLiteral("/eAdisyon/ValidateGibUser");
        if (cevap == QLatin1String("kayitli"))
            eBelge->setDefault(yol, RestReply::json(kayitliCevap()));
        else if (cevap == QLatin1String("degil"))
            eBelge->setDefault(yol, RestReply::json(Json::array({Json{{"Invoice", 0}}})));
        else if (cevap == QLatin1String("kapali"))
            eBelge->setDefault(yol, RestReply::dropped());
        else
            eBelge->setDefault(yol, RestReply::json(Json::array()));
        // The old title and label are there to be replaced, emptied or kept, so the three outcomes
        // cannot be mistaken for each other.
        auto k = kart(Json{{"LOGICALREF", 12}, {"DEFINITION_", "Eski Ünvan"}, {"POSTLABELCODE", "eski"}, {"ACCEPTEINV", 0}});
        auto *p = ac(k);
        yaz(satir(p, "MUKELLEF"), yazilan);
        QTest::mouseClick(p->mukellefButonu(QStringLiteral("MUKELLEF")), Qt::LeftButton);
        QTRY_VERIFY(!eBelge->requestsTo(yol).isEmpty());
        // In the rows where the title stays the same, the comparison below would pass at once,
        // before the reply was handled. The wait gives a wrong change time to appear.
        QTest::qWait(100);
        QCOMPARE(Json::parse(eBelge->requestsTo(yol).last().body.toStdString()),
                 (Json{{"IdentifierList", Json::array({toStd(yazilan)})}}));
        QTRY_COMPARE(k->get("DEFINITION_"), Json(toStd(unvan)));
        QCOMPARE(k->get("ISPERSCOMP"), Json(sahis));
        // The number moves to the column that fits its length: the 11-digit 11111111110 goes to
        // TCKNO with ISPERSCOMP 1, the 10-digit 5230012345 to TAXNR with 0. This holds even when
        // the service is down, so it does not depend on the answer.
        QCOMPARE(k->get(sahis ? "TCKNO" : "TAXNR"), Json(toStd(yazilan)));
        QCOMPARE(k->get(sahis ? "TAXNR" : "TCKNO"), Json(""));
        QCOMPARE(k->get("ACCEPTEINV"), Json(efatura));
        QCOMPARE(metin(p, "DEFINITION_"), unvan);
        QCOMPARE(p->eFatura()->isChecked(), efatura == 1);
        if (cevap == QLatin1String("kayitli")) {
            QCOMPARE(metin(p, "POSTLABELCODE"), QStringLiteral("urn:pk"));
            QCOMPARE(metin(p, "SENDERLABELCODE"), QStringLiteral("urn:gb"));
        } else if (cevap == QLatin1String("degil")) {
            QCOMPARE(k->get("POSTLABELCODE"), Json(""));
        } else {
            // Without a usable answer the stored label is kept.
            QCOMPARE(k->get("POSTLABELCODE"), Json("eski"));
        }
    }

    void codeProposal()
    {
        auto *p = ac();
        yaz(satir(p, "CODE"), QStringLiteral("120.01."));
        // The answer comes in two parts, the prefix and a number. The form raises the number by
        // one and keeps its width: "120.01." and "009" become "120.01.010".
        o.sv->enqueue("/api/Musteri/CariSonEklenenKodGetir", zarf(1, Json::array({"120.01.", "009"})));
        QTest::mouseClick(p->kodOnerButonu(), Qt::LeftButton);
        QTRY_COMPARE(metin(p, "CODE"), QStringLiteral("120.01.010"));
        QCOMPARE(p->kart()->get("CODE"), Json("120.01.010"));
        const RestRequest r = o.sv->lastRequest();
        QCOMPARE(r.field("code"), QStringLiteral("120.01."));
        QCOMPARE(r.field("cardType"), QStringLiteral("-1"));
        // No overlay for the proposal; a failure keeps the code as typed.
        o.sv->enqueue("/api/Musteri/CariSonEklenenKodGetir", zarf(99));
        QTest::mouseClick(p->kodOnerButonu(), Qt::LeftButton);
        // The count includes the first proposal, so 2 means that the failing request has arrived.
        // The pause after it lets the reply be handled before the code is checked for being
        // unchanged.
        QVERIFY(o.sv->waitForRequests(2));
        QTest::qWait(50);
        QCOMPARE(metin(p, "CODE"), QStringLiteral("120.01.010"));
    }

    void orderDaysAndFrequency()
    {
        auto k = kart(Json{{"LOGICALREF", 12}});
        auto *p = ac(k);
        QCOMPARE(Basma::sekme(p->sekmeler(), 1), QString());
        // Day numbers run from 1 to 7 beginning with Monday. The card has no ORDDAY yet, which
        // must read as no day chosen.
        for (int id = 1; id <= 7; ++id)
            QVERIFY(!p->gunKutusu(id)->isChecked());
        QCOMPARE(p->gunKutusu(1)->text(), QStringLiteral("Pazartesi"));
        QTest::mouseClick(p->gunKutusu(1), Qt::LeftButton);
        QTest::mouseClick(p->gunKutusu(5), Qt::LeftButton);
        // ORDDAY is a bit set in which day n has the value 2^(n-1): Monday gives 1, day 5 gives
        // 16, together 17. Unticking takes the same bits out again, down to 0.
        QCOMPARE(k->get("ORDDAY"), Json(17));
        QVERIFY(p->gunKutusu(5)->isChecked());
        QTest::mouseClick(p->gunKutusu(1), Qt::LeftButton);
        QTest::mouseClick(p->gunKutusu(5), Qt::LeftButton);
        QCOMPARE(k->get("ORDDAY"), Json(0));

        QLineEdit *siklik = satir(p, "CLORDFREQ");
        QCOMPARE(siklik->text(), QStringLiteral("0"));
        // Selecting first makes the typing replace the shown 0 instead of adding to it.
        siklik->selectAll();
        yaz(siklik, QStringLiteral("14"));
        QCOMPARE(k->get("CLORDFREQ"), Json(14));
        siklik->selectAll();
        yaz(siklik, QStringLiteral("abc"));
        // Text that is no number counts as 0 in the card, but the field is not rewritten, so the
        // user still sees what was typed.
        QCOMPARE(k->get("CLORDFREQ"), Json(0));
        QCOMPARE(siklik->text(), QStringLiteral("abc"));
    }

    void saveRefusals()
    {
        // Records the dialogs instead of showing them; it must exist before the first click, since
        // a refused save raises an alert.
        QevTestDialogService dialoglar;
        // A person company without an identity number: the alert must therefore ask for that
        // number and not for the tax number.
        auto k = kart(Json{{"LOGICALREF", 12}, {"ISPERSCOMP", 1}});
        k->set("DEFINITION_", "");
        auto *p = ac(k);
        // Missing fields: one alert, nothing sent.
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(dialoglar.cagrilar("alert").size(), size_t(1));
        QCOMPARE(dialoglar.cagrilar("alert")[0].baslik, QStringLiteral("Uyarı"));
        // Both messages arrive in one text, each with its own line end, in the order title, then
        // number.
        QCOMPARE(dialoglar.cagrilar("alert")[0].metin,
                 QStringLiteral("Lütfen cari unvanını giriniz. \r\nLütfen kimlik numarasını giriniz. \r\n"));
        QCOMPARE(o.sv->requestsTo("/api/Musteri/CariEkleGuncelle").size(), 0);

        // Refused by the server: "Hata", the form stays, the download still ran.
        o.sv->setDefault("/api/Musteri/CariEkleGuncelle", zarf(2));
        yaz(satir(p, "DEFINITION_"), QStringLiteral("Kaya"));
        QCOMPARE(Basma::sekme(p->sekmeler(), 0), QString());
        yaz(satir(p, "TCKNO"), QStringLiteral("11111111110"));
        QSignalSpy kapandi(p, &MusteriYonetimPage::kapandi);
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        // The recorder still holds the first alert, so the refusal by the server is the second
        // entry.
        QTRY_COMPARE(dialoglar.cagrilar("alert").size(), size_t(2));
        QCOMPARE(dialoglar.cagrilar("alert")[1].baslik, QStringLiteral("Hata"));
        QCOMPARE(dialoglar.cagrilar("alert")[1].metin,
                 QStringLiteral("İşlem sırasında bir hata oluştu. Lütfen yöneticiniz ile irtibata geçiniz."));
        // Exactly one download: the save stopped by the missing fields caused none, and the
        // refused one did.
        QCOMPARE(o.sv->requestsTo("/api/Musteri/Cariler").size(), 1);
        QCOMPARE(kapandi.size(), 0);
        QVERIFY(p->isVisible());
        // Left without saving: the caller's card keeps what was typed.
        yaz(satir(p, "INCHARGE"), QStringLiteral("Ali"));
        // The page goes before the navigator that showed it. The card lives on through the pointer
        // held here, which is what lets the last comparisons read it.
        delete p;
        o.nav.reset();
        QCOMPARE(k->get("INCHARGE"), Json("Ali"));
        QCOMPARE(k->get("TCKNO"), Json("11111111110"));
    }

    // The group-company picker: asked once on opening with an empty text, again with the
    // submitted text; a reply without a list keeps the lines; a tap returns the row, which
    // the form shows; a dismissed picker changes nothing.
    void groupCompanies()
    {
        const QString yol = QStringLiteral("/api/Musteri/GrupSirketleri");
        // Three answers wait in line: the first for the opening, the second for the search, the
        // third a failure for the repeated search.
        o.sv->enqueue(yol, zarf(1, Json::array({Json{{"LOGICALREF", 7}, {"CODE", "G1"}, {"DEFINITION_", "Kaya Holding"}},
                                                Json{{"LOGICALREF", 8}, {"CODE", "G2"}, {"DEFINITION_", "Ege Grup"}}})));
        // The reference is text here, not a number, and the row must still be accepted and
        // returned.
        o.sv->enqueue(yol, zarf(1, Json::array({Json{{"LOGICALREF", "9"}, {"CODE", "G3"}, {"DEFINITION_", "Akdeniz"}}})));
        o.sv->enqueue(yol, zarf(99));
        auto *p = ac();
        QCOMPARE(Basma::sekme(p->sekmeler(), 1), QString());
        QTest::mouseClick(p->grupSirketiSatiri(), Qt::LeftButton);
        MusteriListeGrupSirketleriPage *g = nullptr;
        QTRY_VERIFY((g = acikModal<MusteriListeGrupSirketleriPage>(p)));
        QTRY_COMPARE(g->satirlar().size(), size_t(2));
        QCOMPARE(o.sv->requestsTo(yol).size(), 1);
        QCOMPARE(o.sv->requestsTo(yol)[0].field("aranan"), QString());
        QCOMPARE(g->satir(1)->findChild<QLabel *>(QStringLiteral("kod"))->text(), QStringLiteral("G2"));

        yaz(g->aramaCubugu()->field()->lineEdit(), QStringLiteral("akd"));
        QTest::keyClick(g->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(g->satirlar().size(), size_t(1));
        QCOMPARE(o.sv->requestsTo(yol)[1].field("aranan"), QStringLiteral("akd"));
        QTest::keyClick(g->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        // The failed search changes nothing on the page, so the test waits for the request to
        // arrive and then a little longer before it counts the lines.
        QTRY_COMPARE(o.sv->requestsTo(yol).size(), 3);
        QTest::qWait(50);
        QCOMPARE(g->satirlar().size(), size_t(1));

        QTest::mouseClick(g->satir(0), Qt::LeftButton);
        QTRY_COMPARE(p->grupSirketiMetni()->text(), QStringLiteral("Akdeniz"));
        QVERIFY(p->grupSirketi());
        QCOMPARE(p->grupSirketi()->get("CODE"), Json("G3"));

        // Dismissed: the choice stays.
        o.sv->setDefault(yol, zarf(1, Json::array()));
        QTest::mouseClick(p->grupSirketiSatiri(), Qt::LeftButton);
        QTRY_VERIFY((g = acikModal<MusteriListeGrupSirketleriPage>(p)));
        // Closes the modal from outside, as a dismissal would, without returning a row.
        QwModalRoute::of(g)->kapatDisari();
        QTRY_VERIFY(!acikModal<MusteriListeGrupSirketleriPage>(p));
        QCOMPARE(p->grupSirketiMetni()->text(), QStringLiteral("Akdeniz"));
        // The choice is not sent with the card.
        QVERIFY(p->kart()->toJson().dump().find("Akdeniz") == std::string::npos);
    }

    // Pages are also opened by name through a table; a name missing there could not be opened that
    // way.
    void pageTableNames()
    {
        for (const char *ad : {"MusteriYonetimPage", "MusteriListeGrupSirketleriPage", "MusteriSevkAdresleriPage",
                               "MusteriSevkAdresiEkleGuncellePage"})
            QVERIFY2(QwSayfaTablosu::kurucular().count(QString::fromLatin1(ad)), ad);
        // A null customer in the arguments must lead to a new card. The page has no parent here,
        // so the pointer has to delete it.
        std::unique_ptr<QWidget> yeni(QwSayfaTablosu::sayfa(QStringLiteral("MusteriYonetimPage"), Json{{"cari", nullptr}}));
        QVERIFY(qobject_cast<MusteriYonetimPage *>(yeni.get()));
        QVERIFY(static_cast<MusteriYonetimPage *>(yeni.get())->yeniMi());
    }
};

QEV_TEST_CLASS(MusteriYonetimTest)
#include "musteriyonetimtest.moc"
