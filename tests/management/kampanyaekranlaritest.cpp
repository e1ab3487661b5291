// The campaign screens as a manager uses them: the list with its search, row actions and
// failures; the header editor's defaults, number rows, pickers and save; the lines and the
// line editor with its templates, item picks and promotion name from the local item view.
#include "../itemlist/itemlistfixture.h"
#include "basma.h"
#include "yonetimfixture.h"
#include "business/bllcarikart.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevgorev.h"
#include "pages/yonetim/kampanya/kampanyadetayekleguncellepage.h"
#include "pages/yonetim/kampanya/kampanyadetaylarpage.h"
#include "pages/yonetim/kampanya/kampanyaekleguncellepage.h"
#include "pages/yonetim/kampanya/kampanyalarpage.h"
#include "pages/yonetim/kampanya/kosulformulsecimi.h"
#include "qevtestregistry.h"
#include "duzmetin.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"
#include "ui/qwslidablelistview.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace yonetimtest;

namespace {

// Works the campaign pages against a scripted server and a recording dialog service, so that both
// what is sent and what is opened can be checked. kampanyalar() and satirlar() build fresh sample
// data on each call, and a test may change its copy and set it as the answer before it opens the
// page. A choice in a dialog is given with cevapla before the press that opens it and serves one
// opening; without one the dialog closes with no choice. Pages count their loads, and the tests
// follow that count to know when rows may be read.
Json kampanyalar()
{
    return Json::array({Json{{"LOGICALREF", 101}, {"CODE", "YAZ-01"}, {"NAME", "Kış İndirimi"},
                             {"BEGDATE", "2025-03-01T00:00:00"}, {"ENDDATE", "2025-03-31 00:00:00.000"}, {"ERP_EK", 7}},
                        Json{{"LOGICALREF", 102}, {"CODE", "K-2"}, {"NAME", "Yaz Fırsatı"},
                             {"BEGDATE", "2025-06-01T10:00:00"}, {"ENDDATE", "bozuk"}},
                        Json{{"LOGICALREF", 103}, {"CODE", "K-3"}}});
}

// The first line is filled in, while the second has just its number and its campaign, so the pages
// also meet absent keys: its item code must show as empty text.
Json satirlar()
{
    return Json::array({Json{{"LOGICALREF", 7}, {"CONDITEMCODE", "SU-05"}, {"CAMPCARDREF", 102}, {"APPLYTYPE", 0},
                             {"CONDITION", "P4 > 0"}, {"FORMULA", "parseInt(P4/5)"}, {"LINETYPE", 3}, {"ITEMREF", 11},
                             {"ERP_EK", "x"}},
                        Json{{"LOGICALREF", 8}, {"CAMPCARDREF", 102}}});
}

} // namespace

class KampanyaEkranlariTest : public QObject
{
    Q_OBJECT
    TasarimOrtami t;

    // Relies on satir(i) giving null past the last row to end the loop. A row without a name adds
    // an empty text and is not left out, so the length is the number of rows shown.
    QStringList adlar(KampanyalarPage *p) const
    {
        QStringList l;
        for (int i = 0; p->satir(i); ++i)
            l << metin(p->satir(i), "ad");
        return l;
    }
    int istek(const char *p) const { return int(t.o.sv->requestsTo(yol(p)).size()); }
    Json gonderilen(const char *p, const char *alan) const { return yonetimtest::gonderilen(*t.o.sv, p, alan); }
    // Opens the list and waits for its first load, so the tests that use it start at a load count
    // of 1 and expect 2 after the next one.
    KampanyalarPage *listeAc()
    {
        auto *p = new KampanyalarPage;
        t.sayfaAc(p);
        // QVERIFY expands to a plain return, which a function returning a pointer cannot contain,
        // hence the lambda. A failed wait is recorded, but the page is still returned and the
        // caller runs on.
        [&] { QVERIFY(bekle([&] { return p->yuklemeSayisi() == 1; })); }();
        return p;
    }
    // The field is searched again on each use and no pointer is kept, with eskileriSil run before
    // the search. An unknown object name gives null, which the callers do not check.
    static QwInputField *alan(QWidget *p, const char *ad)
    {
        eskileriSil();
        return p->findChild<QwInputField *>(QString::fromLatin1(ad));
    }

    // Clicks near the top left corner; without a point QTest would click the centre of the widget.
    static void tikla(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4)); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        t.kayitliDialog();
        // The answers are in place before any page is opened, because pages read as soon as they
        // open. A test that needs another answer sets it again for the same path, and the later
        // one holds.
        t.o.sv->setDefault(yol("/Kampanya/KampanyaListesi"), zarf(1, kampanyalar()));
        t.o.sv->setDefault(yol("/Kampanya/KampanyaDetaylari"), zarf(1, satirlar()));
        // The four writing routes succeed unless a test replaces the answer, for instance with
        // result 99 for a refusal.
        for (const char *p : {"/Kampanya/KampanyaSil", "/Kampanya/KampanyaEkleGuncelle", "/Kampanya/KampanyaDetaySil",
                              "/Kampanya/KampanyaDetayEkleGuncelle"})
            t.o.sv->setDefault(yol(p), zarf(1));
    }
    void cleanup()
    {
        // The factory is set through a static call and would outlive the test, so it is emptied
        // here to keep the next test from getting this one's page.
        BllCariKart::setMusteriListeSayfasiKurucu({});
        t.kapat();
    }

    // Rows: the name over the dates (a blank or "T"; an unreadable date shows nothing);
    // the search applies on Enter only, lower-casing the field, by name or else code.
    void listRowsAndSearch_data()
    {
        // aranan is what is typed, alan what the field holds after Enter, and kalan the names of
        // the rows left.
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QStringList>("kalan");
        QTest::newRow("boş") << "" << "" << QStringList{"Kış İndirimi", "Yaz Fırsatı", ""};
        // The first campaign stays through its code YAZ-01, the second through its name, so one
        // search proves both ways of matching.
        QTest::newRow("büyük harf") << "Yaz" << "yaz" << QStringList{"Kış İndirimi", "Yaz Fırsatı"};
        // Turkish folding: the dot of the i does not matter, nor the case.
        QTest::newRow("indirim") << "indirim" << "indirim" << QStringList{"Kış İndirimi"};
        QTest::newRow("INDIRIM") << "INDIRIM" << "ındırım" << QStringList{"Kış İndirimi"};
        QTest::newRow("İNDİRİM") << "İNDİRİM" << "indirim" << QStringList{"Kış İndirimi"};
        QTest::newRow("FIRSAT") << "FIRSAT" << "fırsat" << QStringList{"Yaz Fırsatı"};
        QTest::newRow("firsat") << "firsat" << "firsat" << QStringList{"Yaz Fırsatı"};
        // The third campaign has no name, so the one row that is left reads as an empty text. That
        // differs from the next case, where the list has no rows.
        QTest::newRow("yalnız kod") << "K-3" << "k-3" << QStringList{""};
        QTest::newRow("hiçbiri") << "zzz" << "zzz" << QStringList();
    }
    void listRowsAndSearch()
    {
        QFETCH(QString, aranan);
        QFETCH(QString, alan);
        QFETCH(QStringList, kalan);
        KampanyalarPage *p = listeAc();
        QCOMPARE(t.o.sv->requestsTo(yol("/Kampanya/KampanyaListesi"))[0].method, QByteArray("GET"));
        QCOMPARE(adlar(p), QStringList({"Kış İndirimi", "Yaz Fırsatı", ""}));
        // Both date forms come out as the day alone and the time is dropped. The separator stays
        // when a date is missing or unreadable, as the next two rows show.
        QCOMPARE(metin(p->satir(0), "alt"), QStringLiteral("01.03.2025 - 31.03.2025"));
        QCOMPARE(metin(p->satir(1), "alt"), QStringLiteral("01.06.2025 - "));
        QCOMPARE(metin(p->satir(2), "alt"), QStringLiteral(" - "));
        ekran::yaz(p->aramaCubugu()->field(), aranan);
        // Typing alone neither filters nor reads again.
        QCOMPARE(p->yuklemeSayisi(), 1);
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 2; }));
        QCOMPARE(p->aramaCubugu()->field()->lineEdit()->text(), alan);
        QCOMPARE(adlar(p), kalan);
        // One request for the opening and one for Enter; a read caused by typing would make it
        // three.
        QCOMPARE(istek("/Kampanya/KampanyaListesi"), 2);
    }

    void failedListSaysSoAndAddStillWorks()
    {
        // Set before the page opens, so that the first load is the one that fails. A failed load
        // still counts, which is why listeAc can wait for it.
        t.o.sv->setDefault(yol("/Kampanya/KampanyaListesi"), zarf(99));
        KampanyalarPage *p = listeAc();
        QCOMPARE(p->durumMetni(), Static::getLangData("islem_hata"));
        QVERIFY(!p->satir(0));
        QCOMPARE(Basma::bas(p->ekleButonu()), QString());
        // The editor was closed without an answer, and the list is read again all the same.
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 2; }));
        QCOMPARE(t.cagrilar("page").size(), size_t(1));
        QCOMPARE(t.cagrilar("page")[0].baslik, QStringLiteral("KampanyaEkleGuncellePage"));
    }

    // A name the server sends is shown as it is written, never read as markup.
    void namesAreShownAsText()
    {
        const QString ad = QStringLiteral("<b>Kalın</b> &amp; <img src=x>");
        t.o.sv->setDefault(yol("/Kampanya/KampanyaListesi"),
                           zarf(1, Json::array({Json{{"LOGICALREF", 101}, {"CODE", "K-1"}, {"NAME", ad.toStdString()}}})));
        KampanyalarPage *p = listeAc();
        QVERIFY(p->satir(0));
        auto *l = p->satir(0)->findChild<QLabel *>(QStringLiteral("ad"));
        QVERIFY(l);
        QCOMPARE(l->text(), ad);
        // The text alone would prove little, since QLabel returns the string it was given in
        // either format. Its default format detects tags and renders them, so plain text has to be
        // set on the label.
        QCOMPARE(l->textFormat(), Qt::PlainText);
    }

    // What the server writes in a campaign (its name, a line's item code and condition) is
    // shown as it is written, in the list and in the campaign's lines.
    void serverTextsShowAsText_data()
    {
        // ekran chooses the page to open and alan is the JSON key that gets the marked text.
        QTest::addColumn<QString>("ekran");
        QTest::addColumn<QString>("alan");
        QTest::newRow("campaign name") << QStringLiteral("liste") << QStringLiteral("NAME");
        QTest::newRow("line item code") << QStringLiteral("satirlar") << QStringLiteral("CONDITEMCODE");
        QTest::newRow("line condition") << QStringLiteral("satirlar") << QStringLiteral("CONDITION");
    }
    void serverTextsShowAsText()
    {
        QFETCH(QString, ekran);
        QFETCH(QString, alan);
        const QString m = DuzMetin::isaretli();
        QWidget *p = nullptr;
        if (ekran == QLatin1String("liste")) {
            Json k = kampanyalar();
            // The marked text goes into the first row of a local copy, which must be set as the
            // answer before the page loads.
            k[0][alan.toStdString()] = m.toStdString();
            t.o.sv->setDefault(yol("/Kampanya/KampanyaListesi"), zarf(1, k));
            p = listeAc();
        } else {
            Json s = satirlar();
            s[0][alan.toStdString()] = m.toStdString();
            t.o.sv->setDefault(yol("/Kampanya/KampanyaDetaylari"), zarf(1, s));
            auto *d = new KampanyaDetaylarPage(102);
            t.sayfaAc(d);
            QVERIFY(bekle([&] { return d->yuklemeSayisi() == 1; }));
            p = d;
        }
        const QStringList l = DuzMetin::gosterenler(p, m);
        // The empty case is checked first, because the filter below would also pass on an empty
        // list. An entry with "!" in it counts as a failure.
        QVERIFY2(!l.isEmpty(), "the text is not shown");
        QVERIFY2(l.filter(QStringLiteral("!")).isEmpty(), qPrintable(l.join(QLatin1Char(','))));
    }

    // Details alone on the start side; edit and delete on the end side. Delete posts at
    // once and reloads; one the server refuses says so; edit, tap and add open the editor
    // and reload when it closes; details push the lines without a reload.
    void rowActions()
    {
        // The load count runs through the whole test: 1 on opening, 2 after the delete, 3 after
        // the refused delete, 4 after the tap and 5 after the edit. Opening the details must leave
        // it at 5.
        KampanyalarPage *p = listeAc();
        QCOMPARE(p->satir(0)->startButtons().size(), 1);
        QCOMPARE(p->satir(0)->endButtons().size(), 2);
        QCOMPARE(p->satir(0)->startButtons()[0]->text(), Static::getLangData("detaylar"));

        p->satir(1)->ac(QwSlidableListView::Taraf::Son);
        // The row's end side is opened before its button is pressed. Index 0 there is edit and
        // index 1 delete, and an empty text from Basma::bas is the expected outcome.
        QCOMPARE(Basma::bas(p->satir(1)->endButtons()[1]), QString());
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 2; }));
        QCOMPARE(form(t.o.sv->requestsTo(yol("/Kampanya/KampanyaSil"))[0]), QStringList{"kampanya_id=102"});
        QCOMPARE(t.cagrilar("alert").size(), size_t(0));

        t.o.sv->setDefault(yol("/Kampanya/KampanyaSil"), zarf(99));
        // Called directly and run to its end, so the count and the alert can be checked at once
        // without waiting. The list is read again even though the server refused.
        calistir(p->kampanyaClick(kampanyalar()[0], QStringLiteral("btnSil")));
        QCOMPARE(p->yuklemeSayisi(), 3);
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QCOMPARE(t.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));

        // The tap goes to the name label inside the row's child, so it must reach the row through
        // the label.
        tikla(p->satir(0)->child()->findChild<QLabel *>(QStringLiteral("ad")));
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 4; }));
        p->satir(0)->ac(QwSlidableListView::Taraf::Son);
        QCOMPARE(Basma::bas(p->satir(0)->endButtons()[0]), QString());
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 5; }));
        // The tap and the edit button opened one page each; adding an opening above this line
        // shifts the index used next.
        QCOMPARE(t.cagrilar("page").size(), size_t(2));
        QCOMPARE(t.cagrilar("page")[1].baslik, QStringLiteral("KampanyaEkleGuncellePage"));

        p->satir(1)->ac(QwSlidableListView::Taraf::Bas);
        QCOMPARE(Basma::bas(p->satir(1)->startButtons()[0]), QString());
        KampanyaDetaylarPage *d = nullptr;
        // Unlike the editor, which is only recorded by the dialog service, the details page really
        // opens under the navigator and has to be found there.
        QVERIFY(bekle([&] { return (d = t.o.nav->findChild<KampanyaDetaylarPage *>()) != nullptr; }));
        QCOMPARE(d->kampanyaRef(), qint64(102));
        QVERIFY(bekle([&] { return d->yuklemeSayisi() == 1; }));
        QCOMPARE(p->yuklemeSayisi(), 5);
    }

    // A new header: the 31 keys in order with their defaults, saved as it stands; the
    // editor closes on a confirmed save and keeps the edits when the server refuses.
    void newHeaderDefaultsAndSave()
    {
        // Taken before the editor is built, so the start date it sets can be no earlier than this.
        const QevDateTime once = QevDateTime::now();
        auto *e = new KampanyaEkleGuncellePage(std::nullopt);
        Acilan *a = t.modaldaAc(e);
        const Json k = e->kayit();
        QStringList anahtarlar;
        for (const auto &[ad, _] : k.items())
            anahtarlar << QString::fromStdString(ad);
        // The comparison covers the order as well as the names: an object sorted by key would
        // begin with ACTIVE, not LOGICALREF.
        QCOMPARE(anahtarlar,
                 QStringList({"LOGICALREF", "CODE", "NAME", "BEGDATE", "ENDDATE", "CLIENTCODE", "CLSPECODE", "CLSPECODE2",
                              "CLSPECODE3", "CLSPECODE4", "CLSPECODE5", "PRIORITY", "ACTIVE", "CARDTYPE", "CLAPPLYCOUNT",
                              "SPECODE", "CYPHCODE", "PRIORITYGRP", "DONTFIXLINES", "TRADINGGRP", "PAYPLANCODE",
                              "PPGROUPCODE", "TOWNCODE", "DISTRICTCODE", "CITYCODE", "COUNTRYCODE", "VARIABLEDEFS1",
                              "VARIABLEDEFS2", "VARIABLEDEFS3", "VARIABLEDEFS4", "VARIABLEDEFS5"}));
        QCOMPARE(k["LOGICALREF"], Json(-1));
        QCOMPARE(k["CARDTYPE"], Json(2));
        QCOMPARE(k["COUNTRYCODE"], Json(""));
        QCOMPARE(k["TOWNCODE"], Json("*"));
        // Both dates must be the same text, so they have to come from one reading of the clock and
        // not from two.
        QCOMPARE(k["BEGDATE"], k["ENDDATE"]);
        const auto acilis = QevDateTime::fromIso(k["BEGDATE"].get<std::string>());
        QVERIFY(acilis && acilis->wallMicrosecondsSinceEpoch() >= once.wallMicrosecondsSinceEpoch());
        // The date part fills positions 0 to 9, so position 10 is the separator, here a blank and
        // not a "T".
        QCOMPARE(QString::fromStdString(k["BEGDATE"].get<std::string>()).mid(10, 1), QStringLiteral(" "));
        QCOMPARE(metin(parca(e, "BEGDATE"), "tarih"),
                 QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));

        // The refusal comes first, so that the same open editor can be saved again afterwards and
        // must still send the unchanged record.
        t.o.sv->setDefault(yol("/Kampanya/KampanyaEkleGuncelle"), zarf(99));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return t.cagrilar("snackBar").size() == 1; }));
        QCOMPARE(t.cagrilar("snackBar")[0].baslik, Static::getLangData("uyari"));
        QCOMPARE(t.cagrilar("snackBar")[0].metin, Static::getLangData("islem_hata"));
        // A closing that must not happen cannot be waited for, so the test gives it some time to
        // show before it looks at the result.
        QTest::qWait(50);
        QVERIFY(!a->deger);

        t.o.sv->setDefault(yol("/Kampanya/KampanyaEkleGuncelle"), zarf(1));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        // k was copied before the first save, so the refused attempt must not have altered the
        // record either.
        QCOMPARE(gonderilen("/Kampanya/KampanyaEkleGuncelle", "kampanya_json"), k);
        // Index 0 holds the message of the refused save, so the successful one is at index 1.
        QCOMPARE(t.cagrilar("snackBar")[1].baslik, Static::getLangData("bilgi"));
        QCOMPARE(t.cagrilar("snackBar")[1].metin, Static::getLangData("islem_basarili"));
        QCOMPARE(t.cagrilar("snackBar")[1].sure, 2000);
    }

    // An edited header: number rows keep the last whole number, the customer pick writes
    // its code, a picked day is stored at midnight and shown, keys without a control go back.
    void editedHeaderRowsAndPickers()
    {
        // A plain widget is enough as the customer page, because the choice comes from the
        // dialog's prepared answer and not from the page.
        BllCariKart::setMusteriListeSayfasiKurucu([](int) -> QObject * { return new QWidget; });
        auto *e = new KampanyaEkleGuncellePage(kampanyalar()[0]);
        Acilan *a = t.modaldaAc(e);
        QCOMPARE(alan(e, "NAME")->lineEdit()->text(), QStringLiteral("Kış İndirimi"));
        QCOMPARE(metin(parca(e, "BEGDATE"), "tarih"), QStringLiteral("01.03.2025"));
        // "12" is stored as a number, while "12a" and the empty text are not whole numbers and
        // leave 12 in the record.
        for (const auto &[yazilan, beklenen] : std::vector<std::pair<QString, Json>>{{"12", 12}, {"12a", 12}, {"", 12}}) {
            ekran::yaz(alan(e, "PRIORITY"), yazilan);
            QCOMPARE(e->kayit()["PRIORITY"], beklenen);
        }
        // The field stays empty although the record still holds 12: the typed text is not put
        // back.
        QCOMPARE(alan(e, "PRIORITY")->lineEdit()->text(), QString());
        ekran::yaz(alan(e, "CLSPECODE3"), QStringLiteral("BAYİ"));

        // Only the code goes into the header. The comparison at the end would also show the
        // customer's LOGICALREF if it had overwritten the campaign's own.
        t.dialog->cevapla(Json{{"LOGICALREF", 7}, {"CODE", "120.07"}});
        QCOMPARE(Basma::bas(parca<QToolButton>(e, "cariSecButonu")), QString());
        QVERIFY(bekle([&] { return e->kayit()["CLIENTCODE"] == Json("120.07"); }));
        QCOMPARE(alan(e, "CLIENTCODE")->lineEdit()->text(), QStringLiteral("120.07"));
        // A picker closed without a choice changes nothing.
        QCOMPARE(Basma::bas(parca<QToolButton>(e, "cariSecButonu")), QString());
        // Nothing is expected to happen, so there is no condition to wait for and a short fixed
        // wait is used.
        QTest::qWait(30);
        QCOMPARE(e->kayit()["CLIENTCODE"], Json("120.07"));

        t.dialog->cevapla(Json("2025-04-15"));
        tikla(parca(e, "ENDDATE"));
        // The picker gives the bare day "2025-04-15", and the record receives it with a blank and
        // the time at midnight added.
        QVERIFY(bekle([&] { return e->kayit()["ENDDATE"] == Json("2025-04-15 00:00:00.000"); }));
        QCOMPARE(metin(parca(e, "ENDDATE"), "tarih"), QStringLiteral("15.04.2025"));
        tikla(parca(e, "BEGDATE"));
        QTest::qWait(30);
        // A date that was not picked keeps the server's own text with its "T"; opening the picker
        // does not rewrite it.
        QCOMPARE(e->kayit()["BEGDATE"], Json("2025-03-01T00:00:00"));

        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        // Built from the sample with just the four edited keys changed, so the comparison also
        // requires ERP_EK, which the editor has no control for, to go back as 7.
        Json beklenen = kampanyalar()[0];
        beklenen["PRIORITY"] = 12;
        beklenen["CLSPECODE3"] = "BAYİ";
        beklenen["CLIENTCODE"] = "120.07";
        beklenen["ENDDATE"] = "2025-04-15 00:00:00.000";
        QCOMPARE(gonderilen("/Kampanya/KampanyaEkleGuncelle", "kampanya_json"), beklenen);
    }

    // Lines: the item code in bold over the condition, edit and delete at the end only;
    // a delete posts at once and reloads; a failed read says so.
    void lineList()
    {
        // The loads are counted here as well: 1 on opening, 2 after the delete and 3 after the add
        // editor closes.
        auto *p = new KampanyaDetaylarPage(102);
        t.sayfaAc(p);
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 1; }));
        QCOMPARE(form(t.o.sv->requestsTo(yol("/Kampanya/KampanyaDetaylari"))[0]), QStringList{"kampanya_id=102"});
        QCOMPARE(metin(p->satir(0), "ad"), QStringLiteral("SU-05"));
        QCOMPARE(metin(p->satir(0), "alt"), QStringLiteral("P4 > 0"));
        QCOMPARE(metin(p->satir(1), "ad"), QString());
        QCOMPARE(p->satir(0)->startButtons().size(), 0);
        QCOMPARE(p->satir(0)->endButtons().size(), 2);
        p->satir(0)->ac(QwSlidableListView::Taraf::Son);
        QCOMPARE(Basma::bas(p->satir(0)->endButtons()[1]), QString());
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 2; }));
        // The delete sends the line's own number, 7, under its own field name and not the
        // campaign's number, 102.
        QCOMPARE(form(t.o.sv->requestsTo(yol("/Kampanya/KampanyaDetaySil"))[0]), QStringList{"kampanya_detay_id=7"});
        QCOMPARE(t.cagrilar("alert").size(), size_t(0));
        QCOMPARE(Basma::bas(p->ekleButonu()), QString());
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 3; }));
        QCOMPARE(t.cagrilar("page")[0].baslik, QStringLiteral("KampanyaDetayEkleGuncellePage"));
        // The failure here is a dropped reply and not an envelope with result 99, and the page
        // must show the same message for it.
        t.o.sv->setDefault(yol("/Kampanya/KampanyaDetaylari"), RestReply::dropped());
        calistir(p->kampanyaDetaylariGetir());
        QCOMPARE(p->durumMetni(), Static::getLangData("islem_hata"));
    }

    // A new line's eight keys; both help buttons open the one box; a template sets the
    // four keys together; the line goes as it stands.
    void lineEditorDefaultsTemplatesAndSave()
    {
        // Without a record the editor starts a new line, and 102 is the campaign it will belong
        // to.
        auto *e = new KampanyaDetayEkleGuncellePage(102, std::nullopt);
        Acilan *a = t.modaldaAc(e);
        QCOMPARE(e->kayit(), (Json{{"LOGICALREF", -1}, {"CONDITEMCODE", "*"}, {"CAMPCARDREF", 102}, {"APPLYTYPE", 0},
                                   {"CONDITION", ""}, {"FORMULA", ""}, {"LINETYPE", 1}, {"ITEMREF", 0}}));
        QCOMPARE(e->kayit().begin().key(), std::string("LOGICALREF"));
        QCOMPARE(e->promosyonMetni(), Static::getLangData("promosyon_ekle"));
        const Json sablonlar = KosulFormulSecimi::sablonlar();
        // The answer is the template object itself, the same value the box closes with when one is
        // tapped.
        t.dialog->cevapla(sablonlar[1]);
        QCOMPARE(Basma::bas(parca<QToolButton>(e, "kosulYardimButonu")), QString());
        QVERIFY(bekle([&] { return e->kayit()["CONDITION"] == Json("P20 > 0"); }));
        QCOMPARE(e->kayit()["FORMULA"], Json("P20 * 0.10"));
        QCOMPARE(e->kayit()["APPLYTYPE"], Json(1));
        // The new line already had LINETYPE 1, so this shows no more than that it was kept. The
        // fourth template below, with 3, shows that the key is written.
        QCOMPARE(e->kayit()["LINETYPE"], Json(1));
        QCOMPARE(parca<QwSelectBox>(e, "APPLYTYPE")->valueLabel()->text(), Static::getLangData("genele"));
        t.dialog->cevapla(sablonlar[3]);
        QCOMPARE(Basma::bas(parca<QToolButton>(e, "formulYardimButonu")), QString());
        QVERIFY(bekle([&] { return e->kayit()["LINETYPE"] == Json(3); }));
        // It was 1 from the first template and is 0 again now, so a second template replaces the
        // earlier values and none of them linger.
        QCOMPARE(e->kayit()["APPLYTYPE"], Json(0));
        QCOMPARE(e->kayit()["CONDITION"], Json("(P4>10)&(P4<20)"));
        QCOMPARE(alan(e, "FORMULA")->lineEdit()->text(), QStringLiteral("parseInt(P4/5)"));
        // Dismissed: nothing changes.
        QCOMPARE(Basma::bas(parca<QToolButton>(e, "kosulYardimButonu")), QString());
        QTest::qWait(30);
        QCOMPARE(e->kayit()["LINETYPE"], Json(3));
        // Two openings with a choice and one dismissed make three, and the loop shows that both
        // help buttons open the same box.
        QCOMPARE(t.cagrilar("page").size(), size_t(3));
        for (const auto &c : t.cagrilar("page"))
            QCOMPARE(c.baslik, QStringLiteral("KosulFormulSecimi"));
        // An unfinished condition is typed on purpose: the editor must send it as it stands, and
        // it must survive the refused save that comes first.
        ekran::yaz(alan(e, "CONDITION"), QStringLiteral("P4 >"));
        t.o.sv->setDefault(yol("/Kampanya/KampanyaDetayEkleGuncelle"), zarf(99));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return t.cagrilar("snackBar").size() == 1; }));
        QVERIFY(!a->deger);
        t.o.sv->setDefault(yol("/Kampanya/KampanyaDetayEkleGuncelle"), zarf(1));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        // The editor closes after the confirmed save, and the form is read only then, when the
        // request is certain to have been sent.
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        const Json g = gonderilen("/Kampanya/KampanyaDetayEkleGuncelle", "kampanya_detay_json");
        QCOMPARE(g["CONDITION"], Json("P4 >"));
        QCOMPARE(g["CAMPCARDREF"], Json(102));
    }

    // The box itself: 500 × 500, the P-codes line, the four templates; a tap closes with one.
    void templateBoxClosesWithTheTappedTemplate()
    {
        auto *k = new KosulFormulSecimi;
        Acilan *a = t.modaldaAc(k);
        QCOMPARE(k->size(), QSize(500, 500));
        QCOMPARE(metin(k, "aciklama"), QStringLiteral("P1 = Satır Genel Toplamı, P4 = Satır Toplam Miktarı"));
        QCOMPARE(metin(k->satir(1), "baslik"), QStringLiteral("Koşul : P20 > 0, Formül : P20 * 0.10"));
        QCOMPARE(metin(k->satir(1), "alt"), QStringLiteral("Genel Toplamın %10 u Kadar İndirim Verir. "));
        // Rows 0 to 3 exist and index 4 gives null, which fixes the number of templates at four.
        QVERIFY(!k->satir(4));
        tikla(k->satir(2));
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        // The box closes with the whole template object, not its index, and the third row must
        // match the third entry.
        QCOMPARE(*a->deger, KosulFormulSecimi::sablonlar()[2]);
    }

    // Item picks over the server's first rows: mode 1 the promotion item with its units and
    // its name from the item view, mode 2 only the code; a failure alerts, nothing opens
    // for no row; an item the view lacks drops the earlier name.
    void itemPicks()
    {
        // The unit and item 11 are written to the local item data first, since the promotion name
        // is looked up there. Item 99 is left out on purpose for the later picks.
        QVERIFY(stokliste::StokOrtami::birim(1, "ADET", 1));
        QVERIFY(stokliste::StokOrtami::urun(11, Json{{"NAME", "Su 0,5 L"}}, {{1, "8690001"}}));
        const Json urunler = Json::array({Json{{"STOK_KARTI", Json{{"LOGICALREF", 11}, {"CODE", "K11"}, {"NAME", "Su 0,5 L"}}}}});
        // This search answer decides whether the item list opens at all; the item picked is the
        // one given to the dialog.
        t.o.sv->setDefault(yol("/Malzeme/OnlineStokAra"), zarf(1, urunler));
        auto *e = new KampanyaDetayEkleGuncellePage(102, satirlar()[1]);
        t.modaldaAc(e);
        QVERIFY(!e->kayit().contains("PROMOSYON_URUN"));

        // UNITSETREF is given as the text "5" and must be stored as the number 5 in USREF, while
        // UNITLINEREF goes into UOMREF.
        t.dialog->cevapla(Json{{"LOGICALREF", 11}, {"CODE", "K11"}, {"UNITLINEREF", 1}, {"UNITSETREF", "5"}});
        tikla(parca(e, "promosyon"));
        QVERIFY(bekle([&] { return e->kayit().contains("PROMOSYON_URUN"); }));
        QCOMPARE(t.cagrilar("page").back().baslik, QStringLiteral("StokListePage"));
        QCOMPARE(e->kayit()["ITEMREF"], Json(11));
        QCOMPARE(e->kayit()["UOMREF"], Json(1));
        QCOMPARE(e->kayit()["USREF"], Json(5));
        QCOMPARE(e->kayit()["PROMOSYON_URUN"], Json("Su 0,5 L"));
        QCOMPARE(metin(parca(e, "promosyon"), "alt"), QStringLiteral("Ürün : Su 0,5 L"));
        QCOMPARE(form(t.o.sv->requestsTo(yol("/Malzeme/OnlineStokAra"))[0]).isEmpty(), false);

        // The same unknown item is picked twice, first for the code and then for the promotion.
        // Here only CONDITEMCODE may change, so ITEMREF stays at 11 along with its name.
        t.dialog->cevapla(Json{{"LOGICALREF", 99}, {"CODE", "K99"}, {"UNITLINEREF", 2}, {"UNITSETREF", 6}});
        QCOMPARE(Basma::bas(parca<QToolButton>(e, "kodSecButonu")), QString());
        // The sample line has no CONDITEMCODE, so the wait reads through QevAlan::deger and does
        // not index a key that may be absent.
        QVERIFY(bekle([&] { return QevAlan::deger(e->kayit(), "CONDITEMCODE") == Json("K99"); }));
        QCOMPARE(e->kayit()["ITEMREF"], Json(11));
        QCOMPARE(e->kayit()["PROMOSYON_URUN"], Json("Su 0,5 L"));

        t.dialog->cevapla(Json{{"LOGICALREF", 99}, {"CODE", "K99"}, {"UNITLINEREF", 2}, {"UNITSETREF", 6}});
        tikla(parca(e, "promosyon"));
        QVERIFY(bekle([&] { return e->kayit()["ITEMREF"] == Json(99); }));
        // Keeping the earlier name would label item 99 as item 11, so the key is removed and the
        // row falls back to the number.
        QVERIFY(!e->kayit().contains("PROMOSYON_URUN"));
        QCOMPARE(e->promosyonMetni(), QStringLiteral("Ürün : 99"));

        const size_t sayfalar = t.cagrilar("page").size();
        t.o.sv->setDefault(yol("/Malzeme/OnlineStokAra"), zarf(1, Json::array()));
        // An empty list with result 1 opens nothing and raises no alert. The refused search after
        // it opens nothing either but does alert, so one alert in total is right.
        calistir(e->urunSec(1));
        t.o.sv->setDefault(yol("/Malzeme/OnlineStokAra"), zarf(99));
        calistir(e->urunSec(2));
        QCOMPARE(t.cagrilar("page").size(), sayfalar);
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        // Neither failed pick may touch the record, so the code chosen earlier is still there.
        QCOMPARE(e->kayit()["CONDITEMCODE"], Json("K99"));
    }
    // A line whose promotion item the local item view lacks keeps the server's name: the
    // row shows it and the save sends it back.
    void promotionItemNotLocalIsKept()
    {
        // Item 77 is not added to the local item data here, so the name can come only from the
        // line itself.
        Json satir = satirlar()[0];
        satir["ITEMREF"] = 77;
        satir["PROMOSYON_URUN"] = "Uzak Ürün";
        auto *e = new KampanyaDetayEkleGuncellePage(102, satir);
        Acilan *a = t.modaldaAc(e);
        // This is the opposite of a pick: choosing an unknown item drops the name, while opening a
        // saved line with one must keep it, or the save would lose it on the server.
        QCOMPARE(e->kayit()["PROMOSYON_URUN"], Json("Uzak Ürün"));
        QCOMPARE(metin(parca(e, "promosyon"), "alt"), QStringLiteral("Ürün : Uzak Ürün"));
        tikla(e->kaydetButonu());
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        const Json g = gonderilen("/Kampanya/KampanyaDetayEkleGuncelle", "kampanya_detay_json");
        // The number and the name must go back together, just as they came.
        QCOMPARE(g["ITEMREF"], Json(77));
        QCOMPARE(g["PROMOSYON_URUN"], Json("Uzak Ürün"));
    }
};

QEV_TEST_CLASS(KampanyaEkranlariTest)
#include "kampanyaekranlaritest.moc"
