// The rights editor: loading, the page-rights tree and its switches, saving (with the
// reset of the signed-in user), copying, and the operation-rights tab: every key at its
// path with its control, the layout by width, and the value writers.
#include "pages/yonetim/personel_yonetimi/personelyetkipage.h"
#include "basma.h"
#include "personelfixture.h"
#include "qevtestregistry.h"
#include "ui/qevtabbar.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwinputfield.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwselectbox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace personeltest;

namespace {
// Builds one page row. The parent is passed as Json so that it can be 0 or null, and "ekle" sets
// C_ADD alone, which gives the two rows of page 22 different contents.
Json sayfaSatiri(int id, Json parent, const char *ad, bool ekle)
{
    return Json{{"PAGE_ID", id},       {"PARENT_PAGE_ID", parent}, {"PAGE_NAME", ad},     {"PAGE_COMPONENT", "X"},
                {"CULTURE", "tr-TR"}, {"C_ACCESS", true},         {"C_ADD", ekle},       {"C_UPDATE", false},
                {"C_DELETE", false},  {"IS_SEEN_MAIN_PAGE", true}};
}

// Holds one row for each case the tree must handle: a root with parent 0, a root with parent null,
// page 22 twice under page 20, page 99 whose parent 77 is not in the list, and a row of another
// culture. The page keeps the first five and drops the en-US row. Tests address these rows by
// index, so their order matters.
Json sayfaListesi()
{
    return Json::array({sayfaSatiri(10, 0, "Müşteriler", true), sayfaSatiri(20, nullptr, "Yönetim", true),
                        sayfaSatiri(22, 20, "Yazıcı Tasarımları", true), sayfaSatiri(22, 20, "Eski kopya", false),
                        sayfaSatiri(99, 77, "Yetim sayfa", true), Json{{"PAGE_ID", 5}, {"CULTURE", "en-US"}}});
}

// A user record as the server gives it. OZELLIK_JSON holds the rights tree as JSON text, or ""
// when nothing has been stored yet.
Json kullanici(int id, int yetki, const Json &ozellik)
{
    return Json{{"ID", id}, {"AUTH_ID", yetki}, {"CLIENT_NAME", "Işıl Kaya"}, {"SLS_USER_NAME", "isil"}, {"OZELLIK_JSON", ozellik}};
}
} // namespace

// Opens the rights editor for user 7 and checks it from three sides: the controls, the rights tree
// held by the page, and the requests sent on saving or copying. init() prepares answers that
// succeed, a test replaces those it needs before opening the page, and ac() returns when the tree
// is there. After a change the tab may build its controls anew, so the tests look them up by key
// through kontrol() and do not keep them for long.
class PersonelYetkiTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;
    PersonelYetkiPage *page = nullptr;
    // The handle of the opened page. Its "deger" stays empty while the page is open, and the tests
    // take a value in it as the sign that the page has closed.
    Acilan *acilan = nullptr;

    // Sets the record the server gives for user 7. It must be called before the page opens; a
    // later call replaces the earlier one, which is how tests override the one in init().
    void ver(int yetki, const Json &ozellik = "")
    {
        t.o.sv->setDefault(yol("/Kullanici/PersonelGetirByID"), zarf(1, kullanici(7, yetki, ozellik)));
    }
    // Waits for the merged tree, so it suits loads that succeed. Tests of a failing load, or of
    // the state before loading, open the page themselves.
    void ac(int genislik = 1000)
    {
        page = new PersonelYetkiPage(7, kasalar());
        acilan = t.sayfaAc(page);
        t.o.nav->resize(genislik, 800);
        QVERIFY(bekle([&] { return page->agac().has_value(); }));
    }
    // The container is named "bayraklar_" plus the page ID, and the switch inside it after its
    // flag. Null means the line has not been built, which one test uses to show that child lines
    // come later.
    QCheckBox *anahtar(const QString &kutu, const char *bayrak) const
    {
        auto *k = page->sayfaAgaci()->findChild<QWidget *>(kutu);
        return k ? k->findChild<QCheckBox *>(QString::fromLatin1(bayrak)) : nullptr;
    }
    QCheckBox *tumu(const char *bayrak) const { return page->findChild<QCheckBox *>(QStringLiteral("tumu_") + bayrak); }
    // Gives a reference into the page's own tree, so a test can both read and write through it.
    // KULLANICI_OZELLIK lies at the top level, the other sections under YETKI_ROOT. A misspelt key
    // is added to the tree as null by operator[], so the names must match exactly.
    Json &dal(const char *bolum, const char *anahtar)
    {
        Json &a = page->agacDuzenle();
        return QString::fromLatin1(bolum) == QLatin1String("KULLANICI_OZELLIK") ? a["KULLANICI_OZELLIK"][anahtar]
                                                                                 : a["YETKI_ROOT"][bolum][anahtar];
    }
    template <class T>
    T *kontrol(const char *anahtar) const
    {
        // The cast gives null when the key has a control of another kind, so a lookup also checks
        // the kind.
        return qobject_cast<T *>(page->islemSayfasi()->kontrol(anahtar));
    }
    // Ticks the rows of a multiple choice in its dialog and closes it.
    void isaretle(const char *anahtarAdi, const QList<int> &satirlar)
    {
        auto *k = kontrol<QwMultipleSelectBox>(anahtarAdi);
        QVERIFY(k);
        QTest::mouseClick(k, Qt::LeftButton);
        // The lines are filled after the dialog opens, so both are awaited before a line is
        // pressed by index.
        QVERIFY(bekle([&] { return k->dialog() && !k->dialog()->lines().isEmpty(); }));
        // The rows are pressed in the order given, which matters where the stored value keeps the
        // ticking order.
        for (int i : satirlar)
            QCOMPARE(Basma::bas(k->dialog()->lines()[i]), QString());
        QCOMPARE(Basma::bas(k->dialog()->okButton()), QString());
        // Closing the dialog replaces the control under this key. Waiting for a different pointer
        // means the tab has been rebuilt; the old pointer is compared here, not used.
        QVERIFY(bekle([&] { return kontrol<QwMultipleSelectBox>(anahtarAdi) != k; }));
    }

private Q_SLOTS:
    void init()
    {
        // The signed-in user is ID 1 while the page edits user 7, so a normal save does not raise
        // the question about one's own rights.
        QVERIFY(t.ac(Json{{"ID", 1}, {"AUTH_ID", 1}}));
        t.kayitliDialog();
        t.o.sv->setDefault(yol("/Kullanici/YetkilerYonetim"), zarf(1, Json{{"YetkiliSayfalar", sayfaListesi()}}));
        t.o.sv->setDefault(yol("/Kullanici/SayfaYetkiKaydet"), zarf(1));
        t.o.sv->setDefault(yol("/Kullanici/PersonelEkleGuncelle"), zarf(1));
        // AUTH_ID 3 gives a user whose rights can be edited; AUTH_ID 1 is the manager case.
        ver(3);
    }
    void cleanup()
    {
        t.kapat();
        page = nullptr;
    }

    // The stored tree is partial: a known key keeps its stored value, an unknown one is dropped,
    // and what is missing comes from the default tree.
    void loadsTheRecordPagesAndTheMergedTree()
    {
        ver(3, Json{{"YETKI_ROOT", {{"CARI_YETKI", {{"KONUM_YARICAPI", 750.0}, {"BILINMEYEN", 1}}}}}}.dump());
        page = new PersonelYetkiPage(7, kasalar());
        acilan = t.sayfaAc(page);
        // Checked right after opening, before an answer has been handled, which is why ac() is not
        // used here.
        QVERIFY(!page->kaydetButonu()->isEnabled());
        QVERIFY(bekle([&] { return page->agac().has_value(); }));
        QCOMPARE(alanlar(t.o.sv->requestsTo(yol("/Kullanici/PersonelGetirByID"))[0]), QStringList{"kullanici_id=7"});
        // The page was given just the ID 7, so yetkiID=3 can only come from the loaded record. The
        // page list therefore has to be asked for after the record has arrived.
        QCOMPARE(alanlar(t.o.sv->requestsTo(yol("/Kullanici/YetkilerYonetim"))[0]), QStringList({"clientID=7", "yetkiID=3"}));
        // Six rows were sent and five are kept; the en-US row is left out.
        QCOMPARE(page->sayfalar().size(), size_t(5));
        QCOMPARE((*page->agac())["YETKI_ROOT"]["CARI_YETKI"]["KONUM_YARICAPI"], Json(750.0));
        QVERIFY(!(*page->agac())["YETKI_ROOT"]["CARI_YETKI"].contains("BILINMEYEN"));
        QCOMPARE(page->kasaSecimleri(), kasalar());
        QVERIFY(page->kaydetButonu()->isEnabled());
        QCOMPARE(page->ustSekmeler()->tabButtons()[0]->text(), Static::getLangData("sayfa_yetki"));
        QCOMPARE(page->ustSekmeler()->tabButtons()[1]->text(), Static::getLangData("islem_yetki"));
    }

    // The two rows let the first and the second request of the load fail in turn; the outcome must
    // be the same.
    void aFailedLoadAlertsOnceAndOffersNoSave_data()
    {
        QTest::addColumn<QString>("adres");
        QTest::newRow("kayıt") << "/Kullanici/PersonelGetirByID";
        QTest::newRow("sayfalar") << "/Kullanici/YetkilerYonetim";
    }
    void aFailedLoadAlertsOnceAndOffersNoSave()
    {
        QFETCH(QString, adres);
        t.o.sv->setDefault(yol(adres.toLatin1().constData()), RestReply::dropped());
        page = new PersonelYetkiPage(7, kasalar());
        acilan = t.sayfaAc(page);
        // The tree will not arrive, so the test waits for the load count, which rises after a
        // failed load too.
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 1; }));
        QVERIFY(!page->agac());
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QVERIFY(!page->kaydetButonu()->isEnabled());
        // Calls the save task directly, past the disabled button: the task itself must also refuse
        // to send when there is no tree.
        calistir(page->personelYetkiGuncelle());
        QCOMPARE(t.o.sv->requestsTo(yol("/Kullanici/SayfaYetkiKaydet")).size(), 0);
    }

    void headerSwitchSetsAFlagOnEveryRowAndNodesUseTheFirstRow()
    {
        ac();
        // The header switches start unchecked although C_ACCESS is true on each loaded row, so
        // they are commands for the whole column and do not mirror it.
        for (const char *b : {"C_ACCESS", "C_ADD", "C_UPDATE", "C_DELETE"})
            QVERIFY(tumu(b) && !tumu(b)->isChecked());
        QCOMPARE(Basma::bas(tumu("C_ADD")), QString());
        Basma::dinlen();
        QCOMPARE(Basma::bas(tumu("C_ADD")), QString());
        // The first press checks the switch and the second unchecks it. Four of the five rows
        // began with C_ADD true, so false on each of them shows that the header wrote to the data,
        // also to the orphan row that has no line in the tree.
        for (const Json &s : page->sayfalar())
            QCOMPARE(s["C_ADD"], Json(false));
        // The duplicate page: its node shows and writes the first row. Its line is made
        // when its parent opens.
        QVERIFY(!anahtar("bayraklar_22", "C_DELETE"));
        // Nodes carry their page ID as a property. Opening page 20 builds the line of its child
        // 22.
        for (auto *s : page->sayfaAgaci()->findChildren<QwAcilirSatir *>())
            if (s->property("PAGE_ID").toString() == QLatin1String("20"))
                s->setAcik(true);
        QCOMPARE(Basma::bas(anahtar("bayraklar_22", "C_DELETE")), QString());
        // Index 2 is the first row of page 22 and index 3 its copy; the copy keeps its own value.
        QCOMPARE(page->sayfalar()[2]["C_DELETE"], Json(true));
        QCOMPARE(page->sayfalar()[3]["C_DELETE"], Json(false));
        // The orphan row is not in the tree.
        QVERIFY(!page->sayfaAgaci()->findChild<QWidget *>("bayraklar_99"));
        // The counterpart to the orphan: page 10, whose parent is 0, is found under the same
        // naming, so the missing 99 is not a matter of a wrong name.
        QVERIFY(page->sayfaAgaci()->findChild<QWidget *>("bayraklar_10"));
    }

    void aManagerIsShownNotEdited()
    {
        ver(1);
        ac();
        QVERIFY(!tumu("C_ADD"));
        QVERIFY(page->sayfaAgaci()->findChildren<QCheckBox *>().isEmpty());
        // The two root pages, 10 and 20, already give two of these labels; the line of page 22
        // waits for its parent to open.
        QVERIFY(page->sayfaAgaci()->findChildren<QLabel *>("yonetici").size() >= 2);
        QCOMPARE(Basma::bas(page->kaydetButonu()), QString());
        // The record is sent after the pages, so once it has arrived the page request read below
        // exists.
        QVERIFY(bekle([&] { return t.o.sv->requestsTo(yol("/Kullanici/PersonelEkleGuncelle")).size() == 1; }));
        const Json gonderilen = Json::parse(t.o.sv->requestsTo(yol("/Kullanici/SayfaYetkiKaydet"))[0].field("sayfaJson").toStdString());
        Json beklenen = sayfaListesi();
        // Nothing was edited, so the pages go back as they were loaded, with the duplicate and the
        // orphan in place and without the en-US row.
        beklenen.erase(beklenen.end() - 1);
        QCOMPARE(gonderilen, beklenen);
    }

    // The rows differ in which of the two requests fails. An empty text means that this kind of
    // message must not appear at all.
    void saveSendsPagesThenTheRecordWithTheTree_data()
    {
        QTest::addColumn<RestReply>("sayfaCevabi");
        QTest::addColumn<RestReply>("cevap");
        QTest::addColumn<int>("kayitlar");
        QTest::addColumn<QString>("bildirim");  // snack "title/text"
        QTest::addColumn<QString>("uyari");     // alert text
        QTest::addColumn<bool>("tekrar");       // the check mark is offered again
        QTest::newRow("1") << zarf(1) << zarf(1) << 1 << "Bilgi/İşlem başarıyla tamamlandı." << "" << false;
        QTest::newRow("2") << zarf(1) << zarf(2) << 1 << "" << "Kullanıcı adı kullanımda!" << true;
        QTest::newRow("99") << zarf(1) << zarf(99) << 1 << "" << "İşlem sırasında bir hata oluştu!" << true;
        // When the pages are refused the record is not sent, and the error comes as a snack bar; a
        // refused record is reported by an alert instead.
        QTest::newRow("sayfalar 99") << zarf(99) << zarf(1) << 0 << "Uyarı/İşlem sırasında bir hata oluştu!" << "" << true;
    }
    void saveSendsPagesThenTheRecordWithTheTree()
    {
        QFETCH(RestReply, sayfaCevabi);
        QFETCH(RestReply, cevap);
        QFETCH(int, kayitlar);
        QFETCH(QString, bildirim);
        QFETCH(QString, uyari);
        QFETCH(bool, tekrar);
        t.o.sv->setDefault(yol("/Kullanici/SayfaYetkiKaydet"), sayfaCevabi);
        t.o.sv->setDefault(yol("/Kullanici/PersonelEkleGuncelle"), cevap);
        ac();
        calistir(page->personelYetkiGuncelle());
        QCOMPARE(alanlar(t.o.sv->requestsTo(yol("/Kullanici/SayfaYetkiKaydet"))[0]).last(), QStringLiteral("clientID=7"));
        const auto kayit = t.o.sv->requestsTo(yol("/Kullanici/PersonelEkleGuncelle"));
        QCOMPARE(kayit.size(), kayitlar);
        if (kayitlar) {
            // Two parses are needed: the form field holds the record as JSON, and OZELLIK_JSON
            // inside it is again a JSON text.
            const Json gonderilen = Json::parse(kayit[0].field("kullanici").toStdString());
            // "" in the record: the whole default tree is stored.
            QCOMPARE(Json::parse(gonderilen["OZELLIK_JSON"].get<std::string>()), Yetki::varsayilanAgac());
            QCOMPARE(gonderilen["SLS_USER_NAME"], Json("isil"));
        }
        QStringList snack;
        for (const auto &c : t.cagrilar("snackBar"))
            snack << c.baslik + "/" + c.metin;
        // Whole lists are compared, so a message too many fails as much as a missing one.
        QCOMPARE(snack, bildirim.isEmpty() ? QStringList() : QStringList{bildirim});
        QStringList uyarilar;
        for (const auto &c : t.cagrilar("alert"))
            uyarilar << c.metin;
        QCOMPARE(uyarilar, uyari.isEmpty() ? QStringList() : QStringList{uyari});
        // After a success the check mark stays hidden; after a failure it returns so that the user
        // can try again.
        QCOMPARE(page->kaydetButonu()->isVisible(), tekrar);
        // The page stays open in each of these cases, including the successful one.
        QVERIFY(!acilan->deger);
    }

    void savingTheSignedInUserAsksForAReset()
    {
        // Signs in as user 7, the user being edited, which is the condition for the question.
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 7}, {"AUTH_ID", 3}}));
        ac();
        t.dialog->cevapla(false);
        calistir(page->personelYetkiGuncelle());
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QVERIFY(t.cagrilar("alert")[0].metin.startsWith(QStringLiteral("Giriş yaptığınız kullanıcının yetkileri güncellendi.")));
        QCOMPARE(t.cagrilar("alert")[0].butonlar, QStringList({"evet", "hayir"}));
        // The answer was "no", yet the page closes: the answer does not decide whether it stays
        // open.
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
    }

    // "secim" is the ID chosen in the dialog, with -1 for a dialog closed without a choice.
    // "gonderilen" is the request's fields joined with "|", empty when no request may be sent.
    void copyTakesTheOpenTabAndAnotherUser_data()
    {
        QTest::addColumn<int>("sekme");
        QTest::addColumn<int>("secim");
        QTest::addColumn<RestReply>("cevap");
        QTest::addColumn<QString>("gonderilen");
        QTest::addColumn<QString>("bildirim");
        QTest::addColumn<bool>("kapanir");
        // The open tab decides what is copied: tab 1 sends kopyalamaTuru=1 and tab 0 sends 0.
        QTest::newRow("işlem") << 1 << 12 << zarf(1) << "kopyalanacakPersonelID=12|personelID=7|kopyalamaTuru=1"
                               << "İşlem başarıyla tamamlandı." << true;
        QTest::newRow("sayfa") << 0 << 12 << zarf(1) << "kopyalanacakPersonelID=12|personelID=7|kopyalamaTuru=0"
                               << "İşlem başarıyla tamamlandı." << true;
        QTest::newRow("hata") << 0 << 12 << zarf(99) << "kopyalanacakPersonelID=12|personelID=7|kopyalamaTuru=0"
                              << "İşlem sırasında bir hata oluştu!" << false;
        // Choosing the edited user, 0 or nothing ends quietly: no request, no message, and the
        // page stays open.
        QTest::newRow("kendisi") << 0 << 7 << zarf(1) << "" << "" << false;
        QTest::newRow("sıfır") << 0 << 0 << zarf(1) << "" << "" << false;
        QTest::newRow("kapatıldı") << 0 << -1 << zarf(1) << "" << "" << false;
    }
    void copyTakesTheOpenTabAndAnotherUser()
    {
        QFETCH(int, sekme);
        QFETCH(int, secim);
        QFETCH(RestReply, cevap);
        QFETCH(QString, gonderilen);
        QFETCH(QString, bildirim);
        QFETCH(bool, kapanir);
        // The choice list is read from the local M_USER table, so user 12 must be there before the
        // page offers it.
        QVERIFY(satirEkle("M_USER", Json{{"ID", 12}, {"CLIENT_NAME", "Elif"}}));
        t.o.sv->setDefault(yol("/Kullanici/YetkiKopyala"), cevap);
        ac();
        // The tab is switched before the copy starts, since the type sent follows the tab open at
        // that time.
        QCOMPARE(Basma::sekme(page->ustSekmeler(), sekme), QString());
        t.dialog->cevapla(secim);
        calistir(page->yetkiKopyala());
        const auto radyo = t.cagrilar("radio");
        QCOMPARE(radyo.size(), size_t(1));
        QCOMPARE(radyo[0].baslik, QStringLiteral("Hangi personelin yetkilerini, bu personel'e kopyalamak istersiniz ?"));
        QCOMPARE(radyo[0].alan, QStringLiteral("CLIENT_NAME"));
        QCOMPARE(radyo[0].veri[0]["ID"], Json(12));
        const auto istekler = t.o.sv->requestsTo(yol("/Kullanici/YetkiKopyala"));
        QCOMPARE(istekler.isEmpty() ? QString() : alanlar(istekler[0]).join('|'), gonderilen);
        QCOMPARE(t.cagrilar("snackBar").empty() ? QString() : t.cagrilar("snackBar")[0].metin, bildirim);
        // One line checks both outcomes: bekle gives false when its time runs out. Closing may
        // take up to 3000 ms, while 200 ms are enough to see that the page stays open.
        QCOMPARE(bekle([&] { return acilan->deger.has_value(); }, kapanir ? 3000 : 200), kapanir);
    }

    // Every key of the tab: a control of its kind named after it, standing on a path the
    // default tree has; keys the tab does not edit go back as they were loaded.
    void everyKeyHasItsControlAtItsPath()
    {
        ac();
        const Json varsayilan = Yetki::varsayilanAgac();
        // The loop runs over the page's own table of keys, so a key added there is checked without
        // a change here, apart from the total below.
        for (const PersonelYetkiPage::Alan &a : PersonelYetkiPage::alanlar()) {
            QWidget *w = page->islemSayfasi()->kontrol(a.anahtar);
            QVERIFY2(w, a.anahtar);
            // The same split as in dal(): this one section lies beside YETKI_ROOT, not in it.
            const bool ozellik = QString::fromLatin1(a.bolum) == QLatin1String("KULLANICI_OZELLIK");
            const Json &yer = ozellik ? varsayilan["KULLANICI_OZELLIK"] : varsayilan["YETKI_ROOT"][a.bolum];
            QVERIFY2(yer.contains(a.anahtar), a.anahtar);
            // The three multiple-choice kinds share a control and differ in how they store the
            // value. Kinds not named here must be input fields.
            switch (a.tur) {
            case PersonelYetkiPage::Tur::Secim: QVERIFY2(qobject_cast<QwSelectBox *>(w), a.anahtar); break;
            case PersonelYetkiPage::Tur::CokluListe:
            case PersonelYetkiPage::Tur::CokluMetin:
            case PersonelYetkiPage::Tur::Kasa: QVERIFY2(qobject_cast<QwMultipleSelectBox *>(w), a.anahtar); break;
            case PersonelYetkiPage::Tur::Cari: QVERIFY2(qobject_cast<QPushButton *>(w), a.anahtar); break;
            default: QVERIFY2(qobject_cast<QwInputField *>(w), a.anahtar); break;
            }
        }
        // The sum is 92 keys and has to be adjusted when a key is added or removed; it catches a
        // key that was dropped from the table by mistake, which the loop cannot see.
        QCOMPARE(PersonelYetkiPage::alanlar().size(), size_t(2 + 53 + 9 + 5 + 5 + 10 + 8));
        QCOMPARE(kontrol<QwSelectBox>("SIPARISTE_KISMI_SEVKIYAT")->titleLabel()->text(),
                 Static::getLangData("sipariste_kısmi_sevkiyat"));
        QCOMPARE(kontrol<QwSelectBox>("SIPARIS_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN") != nullptr, true);
        // The numbering templates: the 28 codes with their names.
        QWidget *sas = page->islemSayfasi()->findChild<QWidget *>("SAS");
        QVERIFY(sas);
        QCOMPARE(etiket(sas, "kod"), QStringLiteral("SAS"));
        QCOMPARE(sas->findChild<QwInputField *>()->secenekler().labeltext, QStringLiteral("Satınalma Siparişi"));
        // Saves without touching the tab, so the two comparisons below show that loading and
        // saving alone leave these values unchanged.
        calistir(page->personelYetkiGuncelle());
        const Json kayit = Json::parse(t.o.sv->requestsTo(yol("/Kullanici/PersonelEkleGuncelle"))[0].field("kullanici").toStdString());
        const Json agac = Json::parse(kayit["OZELLIK_JSON"].get<std::string>());
        QCOMPARE(agac["NUMARA_SABLONU"], varsayilan["NUMARA_SABLONU"]);
        QCOMPARE(agac["KULLANICI_OZELLIK"]["HARITA_RENK"], Json("#cc0000"));
    }

    void sectionsLayOutByWidth()
    {
        ac();
        YetkiIslemSayfasi *s = page->islemSayfasi();
        // The tab has to be the open one before its width can be measured.
        QCOMPARE(Basma::sekme(page->ustSekmeler(), 1), QString());
        // The window as wide as makes the tab 801 and then 800 wide.
        QVERIFY(bekle([&] { return s->width() > 0 && s->isVisible(); }));
        // The part of the window's width that the tab does not get. Adding it to the wanted width
        // makes the tab exactly 801 and 800, the two sides of the limit.
        const int kenar = t.o.nav->width() - s->width();
        t.o.nav->resize(801 + kenar, 800);
        QVERIFY(bekle([&] { return s->width() == 801; }));
        auto satirlar = s->satirlar();
        // The customer section holds ten controls.
        QVERIFY(std::find(satirlar.begin(), satirlar.end(), std::vector<int>{3, 3, 3, 1}) != satirlar.end());
        t.o.nav->resize(800 + kenar, 800);
        QVERIFY(bekle([&] { return s->width() == 800; }));
        satirlar = s->satirlar();
        // Ten rows of one control each. The round brackets matter: with braces the vector would
        // hold the two numbers 10 and 1.
        QVERIFY(std::find(satirlar.begin(), satirlar.end(), std::vector<int>(10, 1)) != satirlar.end());
    }

    void valuesAreWrittenInTheirKinds()
    {
        ac();
        // A choice writes the row's ID; the exceeded-discount choices of dispatch notes
        // and invoices offer 1 and 3 only.
        auto *kutu = kontrol<QwSelectBox>("IRSALIYE_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN");
        QTest::mouseClick(kutu, Qt::LeftButton);
        // Two lines stand for the IDs 1 and 3, so pressing index 1 must store 3, not the index and
        // not 2.
        QVERIFY(bekle([&] { return kutu->sheet() && kutu->sheet()->lines().size() == 2; }));
        QCOMPARE(Basma::bas(kutu->sheet()->lines()[1]), QString());
        QVERIFY(bekle([&] { return dal("BELGE_YETKI", "IRSALIYE_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN") == Json(3); }));
        auto *siparis = kontrol<QwSelectBox>("SIPARIS_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN");
        QTest::mouseClick(siparis, Qt::LeftButton);
        QVERIFY(bekle([&] { return siparis->sheet() && siparis->sheet()->lines().size() == 3; }));
        QCOMPARE(Basma::bas(siparis->sheet()->lines()[0]), QString());
        // Waits until the control now under this key has no open sheet, so the sheet cannot get in
        // the way of the steps that follow.
        QVERIFY(bekle([&] { return !kontrol<QwSelectBox>("SIPARIS_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN")->sheet(); }));
        // An unknown stored value shows the placeholder and stays.
        dal("BELGE_YETKI", "FATURA_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN") = 2;
        // The value was written straight into the tree, so the controls have to be told to read it
        // again.
        page->islemSayfasi()->yenile();
        QCOMPARE(kontrol<QwSelectBox>("FATURA_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN")->valueLabel()->text(),
                 Static::getLangData("seciniz"));
        // Showing the placeholder must not write: the stored 2 is still there after the redraw.
        QCOMPARE(dal("BELGE_YETKI", "FATURA_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN"), Json(2));
        // Rates, numbers, the telephone; fields show the stored value's text.
        QCOMPARE(kontrol<QwInputField>("KONUM_YARICAPI")->lineEdit()->text(), QStringLiteral("500.0"));
        // The entries run in order on the same tree, and a refused text must leave the value of
        // the entry before it. So "" after "12,5" still expects 12.5, and "75a" after "750" still
        // expects 750. Moving an entry changes what the next ones must expect.
        const struct
        {
            const char *bolum, *anahtar, *metin;
            Json beklenen;
        } durumlar[] = {{"BELGE_YETKI", "SIPARIS_MAX_ISKONTO_ORAN", "12,5", 12.5},
                        {"BELGE_YETKI", "SIPARIS_MAX_ISKONTO_ORAN", "", 12.5},
                        // A rate that is no rate of 0 to 100 is kept out of the tree.
                        {"BELGE_YETKI", "SIPARIS_MAX_ISKONTO_ORAN", "1e20", 12.5},
                        {"BELGE_YETKI", "SIPARIS_MAX_ISKONTO_ORAN", "-5", 12.5},
                        {"BELGE_YETKI", "SIPARIS_MAX_ISKONTO_ORAN", "150", 12.5},
                        {"BELGE_YETKI", "SIPARIS_MAX_ISKONTO_ORAN", "100", 100.0},
                        {"BELGE_YETKI", "FATURA_MAX_ISKONTO_ORAN", "abc", 0.0},
                        {"CARI_YETKI", "KONUM_YARICAPI", "750", 750.0},
                        {"CARI_YETKI", "KONUM_YARICAPI", "75a", 750.0},
                        {"CARI_YETKI", "KONUM_YARICAPI", "", 750.0},
                        {"URETIM_YETKI", "RECETE_YETKI_KODU", "R1", "R1"}};
        for (const auto &d : durumlar) {
            // Pasted over the whole text, as one change.
            QLineEdit *e = kontrol<QwInputField>(d.anahtar)->lineEdit();
            e->setFocus();
            e->selectAll();
            e->insert(QString::fromUtf8(d.metin));
            // The failure text names the key, the text entered and the value found, as the loop
            // alone would not tell which entry failed.
            QVERIFY2(dal(d.bolum, d.anahtar) == d.beklenen,
                     qPrintable(QString::fromLatin1(d.anahtar) + " " + QString::fromUtf8(d.metin) + " -> "
                                + QString::fromStdString(dal(d.bolum, d.anahtar).dump())));
        }
        // The comparison in the loop treats 750 and 750.0 as equal, so the kind is checked on its
        // own: the radius must stay a floating-point number.
        QVERIFY(dal("CARI_YETKI", "KONUM_YARICAPI").is_number_float());
        // While a field holds no number of its rule ("abc" above), the save says why and
        // sends nothing.
        QCOMPARE(Basma::bas(page->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return !t.cagrilar("alert").empty(); }));
        QVERIFY(t.cagrilar("alert").back().metin.contains(QString::fromUtf8("geçerli bir sayı")));
        QCOMPARE(t.o.sv->requestsTo(yol("/Kullanici/SayfaYetkiKaydet")).size(), 0);
        QCOMPARE(t.o.sv->requestsTo(yol("/Kullanici/PersonelEkleGuncelle")).size(), 0);
        // Typed key by key: a letter and an eleventh digit are refused.
        yaz(kontrol<QwInputField>("TELEFON"), QStringLiteral("05a3212345678"));
        // The "a" is skipped, then the digits 0532123456 fill the ten places, and the 7 and 8 at
        // the end are refused.
        QCOMPARE(dal("KULLANICI_OZELLIK", "TELEFON"), Json("0532123456"));
    }

    void multipleChoicesStoreInTheirForms()
    {
        // The choice lists come from these local tables, so the rows are added before the page
        // opens.
        QVERIFY(satirEkle("M_BANK_ACC", Json{{"LOGICALREF", 31}, {"DEFINITION_", "Ziraat"}}));
        QVERIFY(satirEkle("M_BANK_ACC", Json{{"LOGICALREF", 32}, {"DEFINITION_", "Garanti"}}));
        QVERIFY(satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 13}, {"NR", 3}, {"NAME", "Üçüncü"}}));
        // One stored form for each case: a list with an unknown account, an empty list, an empty
        // text, and a text that cannot be parsed.
        ver(3, Json{{"YETKI_ROOT",
                     {{"BELGE_YETKI", {{"YETKILI_BANKA_HESAPLARI", {32, 99}}, {"YETKILI_KASA_LISTESI", Json::array()}}},
                      {"AMBAR_YETKI", {{"YETKILI_DEPOLAR", ""}}},
                      {"NIVRO", {{"TKK_ALAN_YETKI_LIST", "[bozuk"}}}}}}
                   .dump());
        ac();
        // "Nakit ödeme" (the second entry) among [1, 2, 3, 4]: in the list's order.
        isaretle("TAHSILAT_ODEME_YETKILERI", {1});
        // The new entry is -1. It is ticked last but stands second in the list, so it is stored
        // between 1 and 2.
        QCOMPARE(dal("BELGE_YETKI", "TAHSILAT_ODEME_YETKILERI"), Json({1, -1, 2, 3, 4}));
        // An unknown bank account falls out when the dialog closes; the order is the accounts'.
        isaretle("YETKILI_BANKA_HESAPLARI", {0});
        // Row 0 is account 31. Starting from [32, 99], ticking it gives [31, 32]: 99 belongs to no
        // account, and 31 comes first although it was ticked later.
        QCOMPARE(dal("BELGE_YETKI", "YETKILI_BANKA_HESAPLARI"), Json({31, 32}));
        // Cash boxes are stored as objects with number and name. They were ticked as 1 then 0 but
        // come out in list order, unlike the depots below.
        isaretle("YETKILI_KASA_LISTESI", {1, 0});
        QCOMPARE(dal("BELGE_YETKI", "YETKILI_KASA_LISTESI"),
                 Json::array({Json{{"LOGICALREF", 1}, {"NAME", "Merkez Kasa"}}, Json{{"LOGICALREF", 2}, {"NAME", "Araç Kasası"}}}));
        // Depots as a text, in ticking order: 3 then 1 (rows: 0, 1, 3).
        isaretle("YETKILI_DEPOLAR", {2, 1});
        QCOMPARE(dal("AMBAR_YETKI", "YETKILI_DEPOLAR"), Json("[3,1]"));
        // A broken stored text starts with nothing ticked and is replaced on closing.
        QCOMPARE(dal("NIVRO", "TKK_ALAN_YETKI_LIST"), Json("[bozuk"));
        isaretle("TKK_ALAN_YETKI_LIST", {1});
        // The value is stored as a text that holds a JSON array, not as an array itself.
        QCOMPARE(dal("NIVRO", "TKK_ALAN_YETKI_LIST"), Json("[\"SERI_NO\"]"));
    }

    void aKeptDepotNumberStaysAndTheDefaultCustomerShowsAtOnce()
    {
        // The customer has to be in the local table before the page opens, since the button's name
        // is looked up from the stored ID.
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 501}, {"CODE", "120"}, {"DEFINITION_", "Kaya Market"}}));
        // Depot 9 has no row in the choice list here.
        ver(3, Json{{"YETKI_ROOT", {{"AMBAR_YETKI", {{"YETKILI_DEPOLAR", "[9]"}}}, {"CARI_YETKI", {{"ON_TANIMLI_CARI_ID", 501}}}}}}.dump());
        ac();
        isaretle("YETKILI_DEPOLAR", {0});
        // Unlike the bank accounts, an unknown depot number survives the dialog: 9 stays in front
        // and the newly ticked 0 is added after it.
        QCOMPARE(dal("AMBAR_YETKI", "YETKILI_DEPOLAR"), Json("[9,0]"));
        auto *cari = kontrol<QPushButton>("ON_TANIMLI_CARI_ID");
        // Read without a wait: the name must be on the button as soon as the page has loaded, with
        // no press needed.
        QCOMPARE(etiket(cari, "cariAdi"), QStringLiteral("Kaya Market"));
    }
};

// As the class with Q_OBJECT is defined in this .cpp, its generated .moc is included below it.
QEV_TEST_CLASS(PersonelYetkiTest)
#include "personelyetkitest.moc"
