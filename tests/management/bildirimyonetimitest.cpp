// Notifications and announcements as managers and users meet them: the template list and
// its editor (defaults, the required fields, save, delete, the refresh started after),
// the composer that sends at once, the week's notifications with their shortcuts, the
// announcement list and editor, and the users' reader with its audience test.
#include "yonetimfixture.h"
#include "basma.h"
#include "business/bllbildirim.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevgorev.h"
#include "pages/bildirim/bildirimlistesipage.h"
#include "pages/bildirim/duyurudetaypage.h"
#include "pages/bildirim/kullaniciduyurularipage.h"
#include "pages/yonetim/bildirim_yonetimi/bildirimislemleripage.h"
#include "pages/yonetim/bildirim_yonetimi/bildirimyonetimipage.h"
#include "pages/yonetim/duyuru_haber_yonetimi/duyuruback.h"
#include "pages/yonetim/duyuru_haber_yonetimi/duyurueklepage.h"
#include "pages/yonetim/duyuru_haber_yonetimi/duyuruhaberyonetimpage.h"
#include "qevtestregistry.h"
#include "ui/qwdatetime.h"
#include "ui/qwinputfield.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwselectbox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QToolButton>

using namespace yonetimtest;

namespace {

// Two templates at opposite ends. The first is full: its two dates are written in different forms,
// its lists are Json texts, and ERP_EK is a key that a new record does not have. The second has
// only an id and a title with markup in it, for the checks on absent dates and plain text.
Json sablonlar()
{
    return Json::array({Json{{"ID", 5}, {"BASLIK", "Tahsilat"}, {"ICERIK", "#FisNo# alındı"}, {"TUR", 2},
                             {"BASLANGIC_TARIHI", "2025-03-01T00:00:00"}, {"BITIS_TARIHI", "2025-03-31 10:00:00.000"},
                             {"MODUL_JSON_ARRAY", "[4]"}, {"JVR_CLIENT_JSON_ARRAY", "[7]"}, {"MODULLER", "Tahsilat"},
                             {"KULLANICILAR", "Elif Demir"}, {"ERP_EK", 1}},
                        Json{{"ID", 6}, {"BASLIK", "<b>Kalın</b>"}}});
}

Json sabitler()
{
    return Json::array({Json{{"TYPE", 5}, {"CODE", "BILDIRIM_TURLERI"},
                             {"JSON_OBJECT", Json::array({Json{{"ID", 0}, {"ADI", "Yok"}}, Json{{"ID", 1}, {"ADI", "SMS"}},
                                                          Json{{"ID", 2}, {"ADI", "E-Posta"}}})
                                                 .dump()}},
                        Json{{"TYPE", 6}, {"CODE", "BILDIRIM_MODULLERI"},
                             {"JSON_OBJECT", Json::array({Json{{"ID", 1}, {"ADI", "Sipariş"}}, Json{{"ID", 4}, {"ADI", "Tahsilat"}}}).dump()}}});
}

// A user row whose properties are a Json text inside the row. Without a mail argument the address
// is empty, as for user 8 in init; user 7 has one, and sendNowHandsTheMessageOn looks for it in
// the sent mail.
Json kullanici(qint64 id, const char *ad, const char *mail = "")
{
    const Json ozellik{{"KULLANICI_OZELLIK", {{"TELEFON", ""}, {"MAIL", mail}}}};
    return Json{{"ID", id}, {"AUTH_ID", 3}, {"CLIENT_NAME", ad}, {"OZELLIK_JSON", ozellik.dump()}};
}

} // namespace

// init gives the server a good answer for the common paths, and a test replaces one with
// setDefault just before the step that needs another. Screens are checked from three sides: what
// they show, what the server received, and which dialog calls t.cagrilar holds.
class BildirimYonetimiTest : public QObject
{
    Q_OBJECT
    TasarimOrtami t;

    // Counts the requests received so far. A zero proves that nothing was sent only if the screen
    // had time to send, so where a late request is possible the tests wait before asking.
    int istek(const char *p) const { return int(t.o.sv->requestsTo(yol(p)).size()); }
    // Has the same name as the fixture's function and hides it inside the class, so the call must
    // be qualified; without that it would look for a match among the class's own members.
    Json gonderilen(const char *p, const char *alan) const { return yonetimtest::gonderilen(*t.o.sv, p, alan); }
    // Reads the field from the latest request to the path. The marker "<yok>" keeps "no request
    // was made" apart from "the field was empty" in a failed comparison.
    QString alanMetni(const char *p, const char *alan) const
    {
        const auto r = t.o.sv->requestsTo(yol(p));
        return r.isEmpty() ? QStringLiteral("<yok>") : r.back().field(QString::fromLatin1(alan));
    }
    // Opens the editor in a modal and returns once it reports ready, so callers may use its fields
    // at once. The page pointer is always returned, and the modal's record is handed out only when
    // a is given.
    BildirimIslemleriPage *editorAc(std::optional<Json> kayit, bool hemen, Acilan **a = nullptr)
    {
        auto *e = new BildirimIslemleriPage(std::move(kayit), hemen);
        Acilan *acilan = t.modaldaAc(e);
        if (a)
            *a = acilan;
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // value; the lambda gives it a void function to leave. A timeout is recorded as a failure,
        // but the editor is still returned.
        [&] { QVERIFY(bekle([&] { return e->hazir(); })); }();
        return e;
    }
    // The i-th notice of this screen (the sending service's own notices left out).
    void snack(size_t i, const char *baslik, const char *mesaj, int sure)
    {
        // A notice is dropped only when both its title and its text match the sending service's
        // own. The list is built anew at each call, so the wait below sees notices that arrive
        // later, and i counts within the filtered list.
        auto bunlar = [&] {
            std::vector<QevTestDialogService::Cagri> l;
            for (const auto &c : t.cagrilar("snackBar"))
                if (c.baslik != QLatin1String("Bilgi") || c.metin != BllBildirim::ozellikUyarisi())
                    l.push_back(c);
            return l;
        };
        // Also guards the indexing below: if the notice never comes, the helper returns here and
        // does not read past the end of the list.
        QVERIFY(bekle([&] { return bunlar().size() > i; }));
        // Title and message are passed as language keys and translated here, so the checks do not
        // depend on the wording of a language.
        QCOMPARE(bunlar()[i].baslik, Static::getLangData(baslik));
        QCOMPARE(bunlar()[i].metin, Static::getLangData(mesaj));
        QCOMPARE(bunlar()[i].sure, sure);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        // From here on the calls to the dialog service can be read back with t.cagrilar, which is
        // how the tests know which page, alert or notice was asked for. Pages opened with
        // modaldaAc are still worked on directly.
        t.kayitliDialog();
        t.o.sv->setDefault(yol("/Bildirim/BildirimGetir"), zarf(1, sablonlar()));
        t.o.sv->setDefault(yol("/belge/sabitler"), zarf(1, sabitler()));
        t.o.sv->setDefault(yol("/Bildirim/BildirimEkleGuncelle"), zarf(1));
        t.o.sv->setDefault(yol("/Bildirim/BildirimSil"), zarf(1));
        t.o.sv->setDefault(yol("/Bildirim/BildirimleriGetirKullaniciBazli"), zarf(1, Json::array()));
        QVERIFY(satirEkle("M_USER", kullanici(7, "Elif Demir", "elif@example.test")));
        QVERIFY(satirEkle("M_USER", kullanici(8, "Işıl Kaya")));
    }
    void cleanup() { t.kapat(); }

    void templateListRowsReloadsAndFailure()
    {
        auto *p = new BildirimYonetimiPage;
        t.sayfaAc(p);
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 1; }));
        // The list asks with the id -1, whereas a delete sends the template's real id.
        QCOMPARE(alanMetni("/Bildirim/BildirimGetir", "bildirimID"), QStringLiteral("-1"));
        QCOMPARE(metin(p->satir(0), "baslik"), QStringLiteral("Tahsilat"));
        QCOMPARE(metin(p->satir(0), "moduller"), QStringLiteral("Tahsilat"));
        QCOMPARE(metin(p->satir(0), "kullanicilar"), QStringLiteral("Elif Demir"));
        // Both stored forms give the same short form and lose their time: 2025-03-01T00:00:00
        // becomes 01/03/25 and 2025-03-31 10:00:00.000 becomes 31/03/25. The second row has
        // neither date, so just the separator is left.
        QCOMPARE(metin(p->satir(0), "donem"), QStringLiteral("01/03/25 - 31/03/25"));
        QCOMPARE(metin(p->satir(1), "donem"), QStringLiteral(" - "));
        // Server texts stand as they are, never as markup.
        QCOMPARE(p->satir(1)->findChild<QLabel *>(QStringLiteral("baslik"))->textFormat(), Qt::PlainText);
        QCOMPARE(Basma::bas(p->ekleButonu()), QString());
        // The list is read again once the editor call is over, even though nothing was saved here.
        // The tap on a row below does the same and brings the count to 3.
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 2; }));
        QTest::mouseClick(p->satir(0), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 3; }));
        QCOMPARE(t.cagrilar("page").size(), size_t(2));
        QCOMPARE(t.cagrilar("page")[1].baslik, QStringLiteral("BildirimIslemleriPage"));
        // A failed read keeps the rows and says so.
        t.o.sv->setDefault(yol("/Bildirim/BildirimGetir"), RestReply::dropped());
        calistir(p->getBildirimSablonlari());
        QCOMPARE(p->sablonlar().size(), size_t(2));
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
    }

    // A new template: nine keys, no delete, the lists from the constants and the users;
    // the required fields; exactly the nine keys on the wire; the refresh after.
    void newTemplateSavesItsNineKeys()
    {
        Acilan *a = nullptr;
        BildirimIslemleriPage *e = editorAc(std::nullopt, false, &a);
        // One request has to serve both the kinds and the modules, since they come in the same
        // answer.
        QCOMPARE(istek("/belge/sabitler"), 1);
        // The list fixes the order as well as the names. It is used twice: for the fresh record
        // and for what reaches the server.
        const QStringList dokuz{"ID", "BASLIK", "ICERIK", "TUR", "BASLANGIC_TARIHI", "BITIS_TARIHI",
                                "MODUL_JSON_ARRAY", "JVR_CLIENT_JSON_ARRAY", "ISLEMI_YAPAN_JVR_CLIENT_ID"};
        QCOMPARE(anahtarlar(e->kayit()), dokuz);
        QCOMPARE(e->kayit()["ISLEMI_YAPAN_JVR_CLIENT_ID"], Json(7));
        // A new template starts and ends at the very same moment until the user picks dates, so
        // both must come from one reading of the clock.
        QCOMPARE(e->kayit()["BASLANGIC_TARIHI"], e->kayit()["BITIS_TARIHI"]);
        QVERIFY(!e->silButonu());
        QCOMPARE(e->turler().size(), size_t(3));
        QCOMPARE(e->moduller()[1]["ADI"], Json("Tahsilat"));
        QCOMPARE(e->kullanicilar().size(), size_t(2));
        QVERIFY(parca<QwDateTime>(e, "BASLANGIC_TARIHI"));
        QVERIFY(parca<QwMultipleSelectBox>(e, "MODUL_JSON_ARRAY"));

        ekran::yaz(parca<QwInputField>(e, "BASLIK"), QStringLiteral("Sipariş"));
        // The title is filled and the content is still empty, so the save must stop before any
        // request.
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        snack(0, "uyari", "bos_birakilan_alanlari_doldurunuz", 1000);
        QCOMPARE(istek("/Bildirim/BildirimEkleGuncelle"), 0);

        yazCok(parca<QwInputField>(e, "ICERIK"), QStringLiteral("Yeni siparis geldi"));
        t.o.sv->setDefault(yol("/Bildirim/BildirimEkleGuncelle"), zarf(99));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        snack(1, "uyari", "islem_hata", 1000);
        // Gives the editor time to close if it wrongly would. An unset deger then means that the
        // modal is still open, and the same form can be saved again below.
        QTest::qWait(30);
        QVERIFY(!a->deger);
        t.o.sv->setDefault(yol("/Bildirim/BildirimEkleGuncelle"), zarf(1));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        // The modal's value arrives when the page closes, so this waits for the successful save to
        // end the editor.
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        snack(2, "bilgi", "islem_basarili", 1000);
        const Json g = gonderilen("/Bildirim/BildirimEkleGuncelle", "bildirimJson");
        QCOMPARE(anahtarlar(g), dokuz);
        QCOMPARE(g["BASLIK"], Json("Sipariş"));
        // No module was chosen; the field still goes out as the text of an empty list, not as null
        // and not left out.
        QCOMPARE(g["MODUL_JSON_ARRAY"], Json("[]"));
        // The refresh goes on after the editor has closed, so its requests are waited for. The
        // total of two counts from the start of the test.
        QVERIFY(bekle([&] { return istek("/Bildirim/BildirimleriGetirKullaniciBazli") == 2; }));
    }

    // A stored template: the kind of 0 is refused, a dismissal keeps the kind; the delete
    // asks first and posts the id.
    void storedTemplateKindAndDelete()
    {
        Acilan *a = nullptr;
        // Opens the full template, ID 5. Its kind 2 is shown as "E-Posta" because the name is
        // looked up in the constants by id.
        BildirimIslemleriPage *e = editorAc(sablonlar()[0], false, &a);
        QCOMPARE(parca<QwSelectBox>(e, "TUR")->valueLabel()->text(), QStringLiteral("E-Posta"));
        // Chooses a line of the kind box as a user would. The sheet opens late and fills late, so
        // the wait asks for both a sheet and more than satir lines before the line is pressed.
        auto sec = [&](int satir) {
            auto *kutu = parca<QwSelectBox>(e, "TUR");
            QTest::mouseClick(kutu, Qt::LeftButton);
            QwSelectBoxSheet *s = nullptr;
            QVERIFY(bekle([&] { return (s = kutu->sheet()) && s->lines().size() > satir; }));
            QCOMPARE(Basma::bas(s->lines()[satir]), QString());
            // The box is looked up again at each poll and the old pointer is not used, so the wait
            // also holds if the form has replaced or removed the box by then.
            QVERIFY(bekle([&] { return !parca<QwSelectBox>(e, "TUR") || !parca<QwSelectBox>(e, "TUR")->sheet(); }));
        };
        sec(0);
        QCOMPARE(e->kayit()["TUR"], Json(2));
        sec(1);
        QCOMPARE(e->kayit()["TUR"], Json(1));
        QVERIFY(e->silButonu());
        // The answer must be set before the press, because the question is answered as soon as it
        // is asked. The short wait after the press lets a wrongly sent delete reach the server
        // before the count is taken.
        t.dialog->cevapla(false);
        QCOMPARE(Basma::bas(e->silButonu()), QString());
        QTest::qWait(30);
        QCOMPARE(istek("/Bildirim/BildirimSil"), 0);
        QCOMPARE(t.cagrilar("alert")[0].metin, Static::getLangData("kayit_silinecek"));
        QCOMPARE(t.cagrilar("alert")[0].butonlar, QStringList({"evet", "hayir"}));
        t.dialog->cevapla(true);
        QCOMPARE(Basma::bas(e->silButonu()), QString());
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        QCOMPARE(alanMetni("/Bildirim/BildirimSil", "bildirimID"), QStringLiteral("5"));
    }

    // Send now: no dates or modules, module 5 with the chosen users; what happened is said;
    // nothing is stored and the composer stays.
    void sendNowHandsTheMessageOn()
    {
        // A reference, so the assignments change the application's own system settings. They must
        // stand before the press, as the mail goes out as part of it.
        Json &sistem = Static::ayarlarJsonSistem();
        sistem["YANDEX_MAIL"] = "gonderen@example.test";
        sistem["YANDEX_MAIL_SIFRE"] = "test-mail-secret";
        t.o.sv->setDefault(yol("/Bildirim/BildirimMailiGonder"), zarf(1));
        t.o.sv->setDefault(yol("/Bildirim/BildirimHareketEkleNesnel"), zarf(1));
        Acilan *a = nullptr;
        // Kind 2 is the mail kind. The user id is given as the text "7", not the number, and must
        // still find user 7, whose address is expected in the sent mail.
        BildirimIslemleriPage *e = editorAc(Json{{"ID", -1}, {"BASLIK", "Toplantı"}, {"ICERIK", "Saat 10"}, {"TUR", 2},
                                                 {"JVR_CLIENT_JSON_ARRAY", "[\"7\"]"}},
                                            true, &a);
        QVERIFY(!parca<QwDateTime>(e, "BASLANGIC_TARIHI"));
        QVERIFY(!parca<QwMultipleSelectBox>(e, "MODUL_JSON_ARRAY"));
        QVERIFY(parca<QwMultipleSelectBox>(e, "JVR_CLIENT_JSON_ARRAY"));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        snack(0, "bilgi", "bildirim_gonerildi", 1000);
        QCOMPARE(istek("/Bildirim/BildirimMailiGonder"), 1);
        QVERIFY(alanMetni("/Bildirim/BildirimMailiGonder", "mail").contains(QStringLiteral("elif@example.test")));
        QCOMPARE(istek("/Bildirim/BildirimEkleGuncelle"), 0);
        // Unlike a saved template, a sent message leaves the composer open, and the second half of
        // the test presses the same button again.
        QVERIFY(!a->deger);
        // A sending that could not start says so.
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("personel", QStringLiteral("{bozuk"))));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        snack(1, "uyari", "islem_hata", 1000);
    }

    // The week's notifications: the request, the rows, what a tap opens, the shortcuts
    // only with the stored right, the composer for everyone.
    void notificationPage_data()
    {
        // bant tells whether the shortcut band is expected. A right of 0, no stored tree and an
        // unreadable tree must all end the same way: no band, and a page that otherwise works.
        QTest::addColumn<QString>("agac");
        QTest::addColumn<bool>("bant");
        QTest::newRow("hak 1") << R"({"YETKI_ROOT":{"CARI_YETKI":{"BILGILENDIRME_SMS_GONDEREBILSIN":1}}})" << true;
        QTest::newRow("hak 0") << R"({"YETKI_ROOT":{"CARI_YETKI":{"BILGILENDIRME_SMS_GONDEREBILSIN":0}}})" << false;
        QTest::newRow("ağaç yok") << "" << false;
        QTest::newRow("bozuk") << "{bozuk" << false;
    }
    void notificationPage()
    {
        QFETCH(QString, agac);
        QFETCH(bool, bant);
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("yetki", agac)));
        t.o.sv->setDefault(yol("/bildirim/bildirimListesi"),
                           zarf(1, Json::array({Json{{"BASLIK", "Yeni sipariş"}, {"ADI", "S-1"}, {"MODUL_ID", 1}},
                                                Json{{"BASLIK", "Tahsilat"}, {"ADI", "T-1"}, {"MODUL_ID", 4}},
                                                Json{{"BASLIK", "Onay"}, {"ADI", "S-2"}, {"MODUL_ID", 6}}})));
        std::map<QString, Json> acilan;
        // auto makes a copy of the page table here, which is put back at the end of the test. The
        // builders set below hold a reference to the local map acilan, so they must not stay in
        // the table after the test has returned.
        auto onceki = QwSayfaTablosu::kurucular();
        for (const char *s : {"BelgeListesiPage", "SiparisOnaylamaPage", "VadeRaporlariPage"}) {
            const QString ad = QString::fromLatin1(s);
            // Records the arguments the page was opened with and gives back an empty widget, so
            // the test sees what would open without building the real page. ad is captured by
            // value because it ends with the loop step.
            QwSayfaTablosu::kurucular()[ad] = [&acilan, ad](const Json &arg) -> QWidget * {
                acilan[ad] = arg;
                auto *w = new QWidget;
                w->setObjectName(ad);
                return w;
            };
        }
        // Taken before the page is built, since the page reads the clock itself a little later.
        const QevDateTime once = QevDateTime::now();
        auto *p = new BildirimListesiPage;
        t.sayfaAc(p);
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 1; }));
        const auto r = t.o.sv->requestsTo(yol("/bildirim/bildirimListesi"));
        QCOMPARE(r.size(), qsizetype(1));
        QCOMPARE(r[0].field(QStringLiteral("client_id")), QStringLiteral("7"));
        const auto tarih = QevDateTime::fromIso(r[0].field(QStringLiteral("tarih1")).toStdString());
        QVERIFY(tarih);
        const qint64 fark = once.wallMicrosecondsSinceEpoch() - tarih->wallMicrosecondsSinceEpoch();
        // The page asks from seven days before its own clock, 604800 seconds. That clock runs
        // slightly after once, so the difference is a little under a week: if the page was built
        // 0.5 s later it is 604799.5 s. Up to 2 s of delay is allowed, and more than a full week
        // is not.
        QVERIFY2(fark >= 604800LL * 1000000 - 2000000 && fark <= 604800LL * 1000000, qPrintable(QString::number(fark)));
        QCOMPARE(metin(p->satir(0), "baslik"), QStringLiteral("Yeni sipariş"));
        QCOMPARE(metin(p->satir(0), "adi"), QStringLiteral("S-1"));
        QCOMPARE(bool(p->kisayollar()), bant);
        // A notification of module 4 opens none of the recorded pages. calistir runs the call to
        // its end, so the empty map is checked after it had its chance.
        calistir(p->bildirimAc(p->bildirimler()[1]));
        QVERIFY(acilan.empty());
        QTest::mouseClick(p->satir(0), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(bekle([&] { return acilan.count(QStringLiteral("BelgeListesiPage")) == 1; }));
        QCOMPARE(acilan[QStringLiteral("BelgeListesiPage")],
                 (Json{{"modul", 1}, {"ilkSekme", 0}, {"sayfaTuru", "standart"}}));
        // Back to the list, as a person comes back from each page it opens.
        auto geri = [&] {
            // The opened page must be on top before the pop. Popping too early would take away the
            // list itself.
            QTRY_VERIFY(t.o.nav->topPage() != p);
            t.o.nav->pop();
            QTRY_VERIFY(t.o.nav->topPage() == p);
        };
        geri();
        // Started without waiting for its end, so the test can go on to see the opened page and
        // then take it away with geri.
        QevGorev::baslat(p->bildirimAc(p->bildirimler()[2]));
        QVERIFY(bekle([&] { return acilan.count(QStringLiteral("SiparisOnaylamaPage")) == 1; }));
        geri();
        // The band exists only in the row with the right, so its pointer may be used only here.
        if (bant) {
            QCOMPARE(p->kisayollar()->height(), 150);
            QTest::mouseClick(p->kisayollar()->findChild<QWidget *>(QStringLiteral("VadeRaporlariPage")), Qt::LeftButton);
            QVERIFY(bekle([&] { return acilan.count(QStringLiteral("VadeRaporlariPage")) == 1; }));
            QCOMPARE(acilan[QStringLiteral("VadeRaporlariPage")], (Json{{"bildirimModu", true}}));
            geri();
        }
        // Opening pages and coming back from them must not read the list again; the count is still
        // that of the first load.
        QCOMPARE(p->yuklemeSayisi(), 1);
        QCOMPARE(Basma::bas(p->ekleButonu()), QString());
        QVERIFY(bekle([&] { return t.cagrilar("page").size() == 1; }));
        QCOMPARE(t.cagrilar("page")[0].baslik, QStringLiteral("BildirimIslemleriPage"));
        QwSayfaTablosu::kurucular() = onceki;
    }

    // Announcements: the filter, the empty box, rows, the bin, the editor and its reload.
    void announcementList()
    {
        t.o.sv->setDefault(yol("/VantelGenel/DuyurulariGetir"), zarf(1, Json::array()));
        auto *p = new DuyuruHaberYonetimPage;
        t.sayfaAc(p);
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 1; }));
        const Json f = gonderilen("/VantelGenel/DuyurulariGetir", "duyuruHaber");
        // The filter has 18 keys, in this order. It lacks DETAY and the three SPEC_FIELD keys that
        // the editor's record has.
        QCOMPARE(anahtarlar(f), QStringList({"ID", "BASLIK", "BASLANGIC_TARIHI", "BITIS_TARIHI", "GRUPKODU", "CLSPECODE1",
                                             "CLSPECODE2", "CLSPECODE3", "CLSPECODE4", "CLSPECODE5", "CLCYPHCODE", "RESIM",
                                             "TUR", "AKTIF", "ISLEM_TARIHI", "SON_GUNCELLEME_TARIHI", "EKLEYEN_CLIENT_ID",
                                             "GUNCELLEYEN_CLIENT_ID"}));
        // The date limits go out as null, but ISLEM_TARIHI must be a date that can be read back.
        QVERIFY(f["BASLANGIC_TARIHI"].is_null());
        QVERIFY(QevDateTime::fromIso(f["ISLEM_TARIHI"].get<std::string>()));
        QVERIFY(p->bosKutu());
        QCOMPARE(metin(p->bosKutu(), "bosMetin"), QStringLiteral("Henüz duyuru eklenmemiş"));
        // The button in the empty box leads to the same editor as a tap elsewhere would, and the
        // list is read again after it. That is the second load.
        QCOMPARE(Basma::bas(p->bosKutu()->findChild<QPushButton *>()), QString());
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 2; }));
        QCOMPARE(t.cagrilar("page")[0].baslik, QStringLiteral("DuyuruEklePage"));

        t.o.sv->setDefault(yol("/VantelGenel/DuyurulariGetir"),
                           zarf(1, Json::array({Json{{"ID", 4}, {"BASLIK", "Toplantı"}, {"ISLEM_TARIHI", "2025-05-02T09:00:00"}},
                                                Json{{"ID", 5}}})));
        // The third load, called directly so that the new rows are in place when it returns.
        calistir(p->duyurulariGetirMetod());
        QCOMPARE(metin(p->satir(0), "tarih"), QStringLiteral("02.05.2025"));
        // An announcement without ISLEM_TARIHI shows the first day of the Unix epoch; the row must
        // still be drawn.
        QCOMPARE(metin(p->satir(1), "tarih"), QStringLiteral("01.01.1970"));
        t.o.sv->setDefault(yol("/VantelGenel/DuyuruSil"), zarf(99));
        QCOMPARE(Basma::bas(p->satir(0)->findChild<QToolButton *>(QStringLiteral("silButonu"))), QString());
        QVERIFY(bekle([&] { return t.cagrilar("snackBar").size() == 1; }));
        QCOMPARE(t.cagrilar("snackBar")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu"));
        // A failed delete leaves the list alone, so the count stays at 3. The successful one below
        // reads it again and makes it 4.
        QCOMPARE(p->yuklemeSayisi(), 3);
        t.o.sv->setDefault(yol("/VantelGenel/DuyuruSil"), zarf(1));
        calistir(p->duyuruSilMetod(4));
        QCOMPARE(alanMetni("/VantelGenel/DuyuruSil", "duyuruId"), QStringLiteral("4"));
        QCOMPARE(t.cagrilar("snackBar")[1].baslik, QStringLiteral("Bilgi"));
        QCOMPARE(t.cagrilar("snackBar")[1].metin, QStringLiteral("İşlem başarıyla tamamlandı"));
        QCOMPARE(t.cagrilar("snackBar")[1].sure, 2000);
        QCOMPARE(p->yuklemeSayisi(), 4);
        // The bin deletes without a question, unlike the delete of a template, which asks first.
        QCOMPARE(t.cagrilar("alert").size(), size_t(0));
    }

    void newAnnouncementSavesItsKeys()
    {
        // The id -1 means a new announcement, so the record comes from the defaults and the title
        // is the one for new content.
        auto *e = new DuyuruEklePage(-1);
        Acilan *a = t.modaldaAc(e);
        QCOMPARE(e->baslik(), QStringLiteral("Yeni İçerik"));
        const QStringList yirmiIki{"ID", "BASLIK", "DETAY", "BASLANGIC_TARIHI", "BITIS_TARIHI", "GRUPKODU", "CLSPECODE1",
                              "CLSPECODE2", "CLSPECODE3", "CLSPECODE4", "CLSPECODE5", "CLCYPHCODE", "RESIM", "TUR", "AKTIF",
                              "ISLEM_TARIHI", "SON_GUNCELLEME_TARIHI", "EKLEYEN_CLIENT_ID", "GUNCELLEYEN_CLIENT_ID",
                              "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"};
        QCOMPARE(anahtarlar(e->kayit()), yirmiIki);
        const auto bas = QevDateTime::fromIso(e->kayit()["BASLANGIC_TARIHI"].get<std::string>());
        const auto bit = QevDateTime::fromIso(e->kayit()["BITIS_TARIHI"].get<std::string>());
        // A new announcement runs for ten days: 10 times 86400 seconds is 864000, counted here in
        // microseconds.
        QCOMPARE(bit->wallMicrosecondsSinceEpoch() - bas->wallMicrosecondsSinceEpoch(), 864000LL * 1000000);
        QCOMPARE(e->kayit()["CLCYPHCODE"], Json("*"));
        QCOMPARE(e->kullanicilar().size(), size_t(2));
        ekran::yaz(parca<QwInputField>(e, "BASLIK"), QStringLiteral("Bayram"));
        ekran::yaz(parca<QwInputField>(e, "CLSPECODE2"), QStringLiteral("BAYI"));
        QCOMPARE(Basma::bas(parca<QCheckBox>(e, "AKTIF")), QString());
        // One press must bring AKTIF to the number 0, not false, and the same value is expected in
        // the sent record.
        QCOMPARE(e->kayit()["AKTIF"], Json(0));
        t.o.sv->setDefault(yol("/VantelGenel/DuyuruEkleGuncelle"), zarf(99));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return t.cagrilar("snackBar").size() == 1; }));
        QCOMPARE(t.cagrilar("snackBar")[0].metin, QStringLiteral("İşlem Sırasında Bir Hata Oluştu!"));
        // After a refused save the modal is still open with what was typed, and the second save
        // sends it.
        QVERIFY(!a->deger);
        t.o.sv->setDefault(yol("/VantelGenel/DuyuruEkleGuncelle"), zarf(1));
        QCOMPARE(Basma::bas(parca<QPushButton>(e, "kaydetButonu")), QString());
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        QCOMPARE(t.cagrilar("snackBar")[1].metin, QStringLiteral("Kayıt Başarılı Bir Şekilde Eklendi/Güncellendi"));
        const Json g = gonderilen("/VantelGenel/DuyuruEkleGuncelle", "duyuru");
        QCOMPARE(anahtarlar(g), yirmiIki);
        QCOMPARE(g["BASLIK"], Json("Bayram"));
        QCOMPARE(g["CLSPECODE2"], Json("BAYI"));
        // No chosen users are sent as the text "[]", which the reader's audience test takes as
        // everyone.
        QCOMPARE(g["GRUPKODU"], Json("[]"));
        QCOMPARE(g["AKTIF"], Json(0));
    }

    // Letters typed into a date field make no date: the save says which field and sends
    // nothing; the record keeps the date it had.
    void aDateOfLettersIsRefused()
    {
        auto *e = new DuyuruEklePage(-1);
        Acilan *a = t.modaldaAc(e);
        ekran::yaz(parca<QwInputField>(e, "BASLIK"), QStringLiteral("Bayram"));
        // A copy of the date before the typing, to compare with once the field has lost the focus.
        const Json once = e->kayit()["BASLANGIC_TARIHI"];
        auto *tarih = parca<QwDateTime>(e, "BASLANGIC_TARIHI");
        // The day gets letters and the month a number no month has, so both parts are unusable in
        // different ways.
        for (auto [alan, metin] : {std::pair{tarih->dayEdit(), "ab"}, std::pair{tarih->monthEdit(), "99"}}) {
            alan->setFocus();
            // Selecting all makes the typed keys replace the old digits; otherwise they would be
            // added to a valid number.
            alan->selectAll();
            QTest::keyClicks(alan, QString::fromLatin1(metin));
        }
        // The focus leaves the date field, as a click on the save button takes it.
        parca<QwInputField>(e, "BASLIK")->lineEdit()->setFocus();
        QTest::qWait(20);
        // The record still holds a valid date here, so the save cannot find the mistake from the
        // record alone. The refusal has to come from what stands in the field.
        QCOMPARE(e->kayit()["BASLANGIC_TARIHI"], once);
        t.o.sv->setDefault(yol("/VantelGenel/DuyuruEkleGuncelle"), zarf(1));
        QCOMPARE(Basma::bas(parca<QPushButton>(e, "kaydetButonu")), QString());
        QVERIFY(bekle([&] { return t.cagrilar("alert").size() == 1; }));
        // Only the beginning is compared: it must name the field, and the rest of the message is
        // left open.
        QVERIFY(t.cagrilar("alert")[0].metin.startsWith(QString::fromUtf8("Başlangıç Tarihi geçerli bir tarih değil")));
        QVERIFY(t.o.sv->requestsTo(yol("/VantelGenel/DuyuruEkleGuncelle")).isEmpty());
        QVERIFY(!a->deger);
    }

    // A stored announcement: its title, an audience text without "[" read as none; one that
    // cannot be read says so and the editor closes.
    void storedAnnouncement()
    {
        t.o.sv->setDefault(yol("/VantelGenel/DuyuruGetirIdyeGore"),
                           zarf(1, Json{{"ID", 9}, {"BASLIK", "Toplantı"}, {"GRUPKODU", "7"}, {"AKTIF", 1}, {"EK", true}}));
        auto *e = new DuyuruEklePage(9);
        Acilan *a = t.modaldaAc(e);
        QVERIFY(bekle([&] { return e->hazir(); }));
        QCOMPARE(alanMetni("/VantelGenel/DuyuruGetirIdyeGore", "duyuruID"), QStringLiteral("9"));
        QCOMPARE(e->baslik(), QStringLiteral("Toplantı"));
        // The stored "7" has no bracket, so the editor reads it as no chosen users and writes an
        // empty list in its place. The key EK, which a new record does not have, must be kept as
        // it came.
        QCOMPARE(e->kayit()["GRUPKODU"], Json("[]"));
        QCOMPARE(e->kayit()["EK"], Json(true));
        qwSayfayiKapat(e);
        // The value arrives on a plain close too, so it shows that the modal has ended and not
        // that something was saved. The request count at the end of the test settles that.
        QVERIFY(bekle([&] { return a->deger.has_value(); }));

        t.o.sv->setDefault(yol("/VantelGenel/DuyuruGetirIdyeGore"), zarf(99));
        auto *f = new DuyuruEklePage(10);
        Acilan *b = t.modaldaAc(f);
        // Nobody closes this editor: the failed read must do it, after the notice checked below.
        QVERIFY(bekle([&] { return b->deger.has_value(); }));
        QCOMPARE(t.cagrilar("snackBar").back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(istek("/VantelGenel/DuyuruEkleGuncelle"), 0);
    }

    // The reader: the audience test, the numeric order, the detail.
    void readerAudience_data()
    {
        QTest::addColumn<QString>("grup");
        QTest::addColumn<qint64>("kullanici");
        QTest::addColumn<bool>("gorur");
        // "<yok>" stands for a row without the GRUPKODU key; the next row has the key with an
        // empty text. Both mean everyone.
        QTest::newRow("yok") << "<yok>" << qint64(7) << true;
        QTest::newRow("boş") << "" << qint64(7) << true;
        QTest::newRow("herkes") << "[]" << qint64(7) << true;
        QTest::newRow("3 ve 12: 12") << "[3,12]" << qint64(12) << true;
        // The digits 1 and 2 occur in "[3,12]", but neither is an id in the list. These two rows
        // fail if the audience is searched as text and not compared id by id.
        QTest::newRow("3 ve 12: 1") << "[3,12]" << qint64(1) << false;
        QTest::newRow("3 ve 12: 2") << "[3,12]" << qint64(2) << false;
        QTest::newRow("boşluklu") << "[ 3 , 7 ]" << qint64(7) << true;
        // The audience test accepts a bare id without brackets, whereas the editor reads such a
        // text as no chosen users.
        QTest::newRow("köşesiz") << "7" << qint64(7) << true;
    }
    void readerAudience()
    {
        QFETCH(QString, grup);
        QFETCH(qint64, kullanici);
        QFETCH(bool, gorur);
        Json satir{{"ID", 1}};
        if (grup != QLatin1String("<yok>"))
            satir["GRUPKODU"] = toStd(grup);
        QCOMPARE(KullaniciDuyurulariPage::kitlede(satir, kullanici), gorur);
    }

    void readerListAndDetail()
    {
        t.o.sv->setDefault(yol("/VantelGenel/DuyurulariGetir"),
                           zarf(1, Json::array({Json{{"ID", "9"}, {"BASLIK", "Dokuz"}, {"GRUPKODU", "[]"}},
                                                Json{{"ID", 10}, {"BASLIK", "On"}, {"GRUPKODU", "[7]"}},
                                                Json{{"ID", 11}, {"BASLIK", "Başkası"}, {"GRUPKODU", "[8]"}}})));
        auto *p = new KullaniciDuyurulariPage;
        t.sayfaAc(p);
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 1; }));
        QCOMPARE(metin(p->satir(0), "baslik"), QStringLiteral("On"));
        QCOMPARE(metin(p->satir(1), "baslik"), QStringLiteral("Dokuz"));
        // satir gives null past the last row, which proves that the announcement for user 8 was
        // left out and not merely sorted last.
        QVERIFY(!p->satir(2));
        t.o.sv->setDefault(yol("/VantelGenel/DuyuruGetirIdyeGore"), zarf(99));
        QTest::mouseClick(p->satir(1), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(bekle([&] { return t.cagrilar("snackBar").size() == 1; }));
        // The id that was a text in the list is sent as 9, and it belongs to the tapped second
        // row.
        QCOMPARE(alanMetni("/VantelGenel/DuyuruGetirIdyeGore", "duyuruID"), QStringLiteral("9"));
        QCOMPARE(t.cagrilar("snackBar")[0].baslik, QStringLiteral("Uyarı"));
        t.o.sv->setDefault(yol("/VantelGenel/DuyuruGetirIdyeGore"),
                           zarf(1, Json{{"ID", 10}, {"BASLIK", "On"}, {"DETAY", "Ayrıntı"}}));
        // Called directly with another id, so this part does not depend on the tap that failed
        // above.
        calistir(p->duyuruDetay(10));
        QCOMPARE(t.cagrilar("page").back().baslik, QStringLiteral("DuyuruDetayPage"));
        // The detail view itself, in a real modal: its close button closes it.
        auto *d = new DuyuruDetayPage(Json{{"BASLIK", "On"}, {"DETAY", "Ayrıntı"}});
        Acilan *a = t.modaldaAc(d);
        QCOMPARE(metin(d, "detay"), QStringLiteral("Ayrıntı"));
        QCOMPARE(Basma::bas(d->kapatButonu()), QString());
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
    }
};

QEV_TEST_CLASS(BildirimYonetimiTest)
#include "bildirimyonetimitest.moc"
