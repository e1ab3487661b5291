// The agenda: the notes loaded and grouped by their date (the year compared too), the
// calendar's marks and choices, the day's boxes, the editor (a new note's keys, the time
// and customer, a stored note and one that cannot be read, the save) and the reload after
// every close; the time picker box itself.
#include "business/bllcarikart.h"
#include "basma.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "pages/kullanici_islemleri/ajanda/ajandapage.h"
#include "pages/kullanici_islemleri/ajanda/ajandayonetimpage.h"
#include "pages/kullanici_islemleri/ajanda/saatsecimi.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "yonetimfixture.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>

using namespace yonetimtest;

namespace {

// Builds one note as the server lists it. A null ozel or cari leaves its key out altogether
// instead of sending null. A text given as ozel stays a JSON string whose content is itself JSON,
// so the page has to parse it a second time.
Json not_(qint64 id, const char *tarih, Json ozel, const char *cari = nullptr)
{
    Json n{{"ID", id}, {"TARIH", tarih}};
    if (!ozel.is_null())
        n["OZEL_ALAN1"] = ozel;
    if (cari)
        n["CARI_UNVAN"] = cari;
    return n;
}

// Today at the given time as SQL text, so that the note falls on the day the page selects when it
// opens.
std::string bugunSaat(int h, int m)
{
    return QevDateTime::fromQDateTime(QDateTime(QDate::currentDate(), QTime(h, m))).toSqlText();
}

} // namespace

// Drives the agenda page and its editor against a REST double. A test sets the double's replies
// and the dialog's answers first, then opens a page, acts on its widgets and waits for a visible
// result: the page's load counter, the editor's hazir(), or the value a modal closes with. The
// requests and dialog calls recorded on the way are compared afterwards.
class AjandaTest : public QObject
{
    Q_OBJECT
    TasarimOrtami t;

    // The tests name these notes by their index here: 0 is the one of 2023, 1 and 2 are today's, 3
    // has a date that does not read. The 14:30 note stands before the 08:00 one on purpose of the
    // order check: a list sorted by time would give {2, 1} and not {1, 2}.
    Json notlar() const
    {
        return Json::array({not_(1, "2023-03-15T09:05:00", Json(R"({"BASLIK":"Eski","ACIKLAMA":"Geçen yıl"})")),
                            not_(2, bugunSaat(14, 30).c_str(), Json(R"({"BASLIK":"Ziyaret","ACIKLAMA":"<b>Sipariş</b>"})"),
                                 "Kaya Market"),
                            not_(3, bugunSaat(8, 0).c_str(), Json("bozuk")), not_(4, "tarih yok", Json())});
    }
    AjandaPage *ac()
    {
        auto *p = new AjandaPage;
        t.sayfaAc(p);
        // QVERIFY leaves its function with a bare return, which does not compile in one that
        // returns a pointer; the void lambda gives it a place to return from.
        [&] { QVERIFY(bekle([&] { return p->yuklemeSayisi() == 1; })); }();
        return p;
    }

private Q_SLOTS:
    // The replies have to stand before a page is opened, since the page loads its notes on
    // opening. Code 1 is answered as a success and 99, used further down, as a failure; a test
    // that needs other notes replaces the default before it calls ac().
    void init()
    {
        QVERIFY(t.ac());
        t.kayitliDialog();
        t.o.sv->setDefault(yol("/DigerIslemler/AjandaKayitlariGetir"), zarf(1, notlar()));
        t.o.sv->setDefault(yol("/DigerIslemler/AjandaKayitEkleGuncelle"), zarf(1));
    }
    void cleanup()
    {
        // The factory is set on the class and not on an object, so it would stay in force for
        // later tests if it were not emptied here.
        BllCariKart::setMusteriListeSayfasiKurucu({});
        t.kapat();
    }

    void notesAreGroupedByMonthAndDay()
    {
        // Taken before the page opens, so the page's selected moment can be compared with it; the
        // 5 seconds below leave room for the loading.
        const QDateTime acilis = QDateTime::currentDateTime();
        AjandaPage *p = ac();
        QCOMPARE(form(t.o.sv->requestsTo(yol("/DigerIslemler/AjandaKayitlariGetir"))[0]), QStringList{"kullaniciID=7"});
        // Today's notes at first, in the rows' order.
        QCOMPARE(p->listelenen(), (std::vector<uint32_t>{1, 2}));
        QCOMPARE(metin(p->satir(0), "baslik"), QStringLiteral("Ziyaret"));
        QCOMPARE(metin(p->satir(0), "aciklama"), QStringLiteral("<b>Sipariş</b>"));
        // With rich or automatic text the label would show a bold word in place of the typed tags.
        QCOMPARE(p->satir(0)->findChild<QLabel *>(QStringLiteral("aciklama"))->textFormat(), Qt::PlainText);
        QCOMPARE(metin(p->satir(0), "alt"),
                 QStringLiteral("Kaya Market - ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 14:30"));
        // A broken OZEL_ALAN1 reads as {}.
        QCOMPARE(metin(p->satir(1), "baslik"), QString());
        QVERIFY(std::abs(p->seciliTarih().msecsTo(acilis)) < 5000);
        // 15 March of another year lists nothing; 15 March 2023 lists its note.
        p->tarihSec(QDate(2025, 3, 15), QDate(2025, 3, 15));
        QCOMPARE(p->listelenen(), (std::vector<uint32_t>{}));
        // A chosen day is held as its midnight, unlike the moment of opening that is selected at
        // first.
        QCOMPARE(p->seciliTarih(), QDate(2025, 3, 15).startOfDay());
        p->tarihSec(QDate(2023, 3, 15), QDate(2023, 3, 15));
        QCOMPARE(p->listelenen(), (std::vector<uint32_t>{0}));
        // A note without CARI_UNVAN keeps the separator, so its line starts with " - ".
        QCOMPARE(metin(p->satir(0), "alt"), QStringLiteral(" - 15.03.2023 09:05"));
        QVERIFY(p->dizin().dolu(QDate(2023, 3, 15)));
        QVERIFY(!p->dizin().dolu(QDate(2025, 3, 15)));
        QVERIFY(!p->dizin().dolu(QDate(2023, 3, 16)));
        // Selects the day whose namesake in 2023 has a note, so the font check below shows that
        // marks go by the whole date.
        p->tarihSec(QDate(2025, 3, 15), QDate(2025, 3, 15));
        // An unreadable date stands under no day.
        QVERIFY(!p->dizin().kayitlar()[3].tarihVar());
        // The calendar: Monday first, 999 days either side, the marked days.
        QCalendarWidget *c = p->takvim();
        QCOMPARE(c->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(c->minimumDate(), QDate::currentDate().addDays(-999));
        QCOMPARE(c->maximumDate(), QDate::currentDate().addDays(999));
        QCOMPARE(c->selectedDate(), QDate(2025, 3, 15));
        QVERIFY(c->dateTextFormat(QDate(2025, 3, 15)).fontWeight() != int(QFont::Bold));
        // Turning the month keeps its focused day as selected, without listing again.
        c->setCurrentPage(2025, 2);
        // The page went from March to February, so 15 March became 15 February in the selection.
        QCOMPARE(p->seciliTarih().date(), QDate(2025, 2, 15));
        QCOMPARE(p->listelenen(), (std::vector<uint32_t>{}));
        // A failed load keeps the notes and says so.
        t.o.sv->setDefault(yol("/DigerIslemler/AjandaKayitlariGetir"), zarf(99));
        // Runs the reload to its end with the failing reply in place; the four notes of the first
        // load must still be there afterwards.
        calistir(p->verileriGetir());
        QCOMPARE(p->dizin().kayitlar().size(), size_t(4));
        QCOMPARE(t.cagrilar("snackBar").back().metin, QStringLiteral("İşlem sırasında bir hata oluştu"));
        QCOMPARE(t.cagrilar("snackBar").back().sure, 2000);
    }

    // A note's title and description, read straight from its text, are what its map gives
    // (the last of a doubled field, a value of another kind as its text, a text that does
    // not read, or is no map, as {}).
    void noteTextsReadAsTheirMapsGive()
    {
        const std::vector<std::string> ozeller{
            R"({"BASLIK":"Ziyaret","ACIKLAMA":"Sipariş al"})",
            "{ \"ACIKLAMA\" : \"\\u00e7ay \\\"iki\\\"\\n\\\\\" , \"BASLIK\":\"a\\/b\" }",
            R"({"BASLIK":"ilk","BASLIK":"son","ACIKLAMA":null})",
            R"({"BASLIK":5,"ACIKLAMA":true})",
            R"({"BASLIK":{"x":[1,2.5]},"ACIKLAMA":-0.5})",
            R"({"DIGER":[1,{"a":null}],"BASLIK":"yalnız"})",
            R"(["BASLIK","x"])",
            R"("metin")",
            R"({"BASLIK":"kesik")",
            R"({"X":tru,"BASLIK":"a"})",
            R"({"X":1e400,"BASLIK":"a"})",
            R"({"X":123456789012345678901234567890,"BASLIK":"a"})",
            "{\"BASLIK\":\"\\ud800\"}",
            "",
        };
        Json liste = Json::array();
        // The notes keep the order of the texts, so kayitlar[i] can be held against ozeller[i].
        for (size_t i = 0; i < ozeller.size(); ++i)
            liste.push_back(not_(qint64(i + 1), "2024-05-02T10:00:00", Json(ozeller[i])));
        // OZEL_ALAN1 as a number and not a text; it is the extra entry in the count and must give
        // an empty title.
        liste.push_back(not_(99, "2024-05-02T10:00:00", Json(7)));
        t.o.sv->setDefault(yol("/DigerIslemler/AjandaKayitlariGetir"), zarf(1, liste));
        AjandaPage *p = ac();
        const auto &kayitlar = p->dizin().kayitlar();
        QCOMPARE(kayitlar.size(), ozeller.size() + 1);
        for (size_t i = 0; i < ozeller.size(); ++i) {
            // With exceptions off, a text that does not parse gives a discarded value. That is no
            // object, so it becomes {} like the array and the bare string, and both fields are
            // then expected as {} gives them.
            Json j = Json::parse(ozeller[i], nullptr, false);
            if (!j.is_object())
                j = Json::object();
            QVERIFY2(kayitlar[i].baslik == QevAlan::duzMetin(j, "BASLIK"), ozeller[i].c_str());
            QVERIFY2(kayitlar[i].aciklama == QevAlan::duzMetin(j, "ACIKLAMA"), ozeller[i].c_str());
        }
        QCOMPARE(kayitlar[1].aciklama, QString::fromUtf8("çay \"iki\"\n\\"));
        QCOMPARE(kayitlar[2].baslik, QStringLiteral("son"));
        QCOMPARE(kayitlar[3].baslik, QStringLiteral("5"));
        QCOMPARE(kayitlar.back().baslik, QString());
    }

    // Every close of the editor reads the notes again and lists the selected day; the
    // selected moment stays (not that day's midnight) until a day is tapped.
    void everyCloseReloads()
    {
        // The load counter tells the closes apart: 1 after opening, 2 after the add button's
        // editor, 3 after the tapped note's. No answer is set for the dialog, so closing without a
        // save reloads too.
        const QDateTime acilis = QDateTime::currentDateTime();
        AjandaPage *p = ac();
        QCOMPARE(Basma::bas(p->ekleButonu()), QString());
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 2; }));
        QTest::mouseClick(p->satir(0), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 3; }));
        QCOMPARE(t.cagrilar("page").size(), size_t(2));
        QCOMPARE(t.cagrilar("page")[1].baslik, QStringLiteral("AjandaYonetimPage"));
        // Had a reload reset the selection to midnight, this difference would be hours for most of
        // the day.
        QVERIFY(std::abs(p->seciliTarih().msecsTo(acilis)) < 5000);
        QCOMPARE(p->listelenen(), (std::vector<uint32_t>{1, 2}));
    }

    // Notes of the same day in two years: a tap on the calendar's day lists only that
    // year's, marks only its own days, and the day starts at midnight.
    void theDayIsTheWholeDate()
    {
        const QDate gecen = QDate::currentDate().addYears(-1);
        const QDate onceki = QDate::currentDate().addYears(-2);
        // The notes lie at 10:00, so a selection equal to startOfDay() cannot have been copied
        // from the note's own time.
        auto gunu = [](QDate d) { return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + "T10:00:00"; };
        t.o.sv->setDefault(yol("/DigerIslemler/AjandaKayitlariGetir"),
                           zarf(1, Json::array({not_(1, gunu(gecen).c_str(), Json(R"({"BASLIK":"Geçen yıl"})")),
                                                not_(2, gunu(onceki).c_str(), Json(R"({"BASLIK":"Önceki yıl"})"))})));
        AjandaPage *p = ac();
        QCalendarWidget *c = p->takvim();
        // QCalendarWidget has no public access to its day grid, so the inner table view is looked
        // up as a child.
        auto *gorunum = c->findChild<QTableView *>();
        QVERIFY(gorunum);
        // Turns the calendar to the month of d, looks for the cell with its day number and clicks
        // the middle of it, so the page hears of the day through the calendar's own signals and
        // not through tarihSec().
        auto tikla = [&](QDate d) {
            c->setCurrentPage(d.year(), d.month());
            QAbstractItemModel *model = gorunum->model();
            // Row 0 holds the names of the weekdays.
            for (int r = 1; r < model->rowCount(); ++r)
                for (int k = 0; k < model->columnCount(); ++k) {
                    const QModelIndex i = model->index(r, k);
                    // A 28 in row 1 belongs to the month before and a 3 in row 5 or 6 to the month
                    // after; both are passed over by the condition below, or the click would
                    // choose a day of the wrong month.
                    const int gun = i.data().toInt();
                    // A day number of the month on show (neighbours' days stand at the edges).
                    if (gun == d.day() && !((r == 1 && gun > 20) || (r >= 5 && gun < 15))) {
                        // A table view takes its mouse events on the viewport, and visualRect() is
                        // in the viewport's coordinates.
                        QTest::mouseClick(gorunum->viewport(), Qt::LeftButton, {}, gorunum->visualRect(i).center());
                        return;
                    }
                }
            QFAIL("the day is not on the calendar");
        };
        tikla(gecen);
        QCOMPARE(p->seciliTarih(), gecen.startOfDay());
        QCOMPARE(p->listelenen(), (std::vector<uint32_t>{0}));
        QCOMPARE(metin(p->satir(0), "baslik"), QStringLiteral("Geçen yıl"));
        QCOMPARE(c->dateTextFormat(gecen).fontWeight(), int(QFont::Bold));
        // Same month and day one year later, where no note stands; a mark that ignored the year
        // would be bold here.
        QVERIFY(c->dateTextFormat(gecen.addYears(1)).fontWeight() != int(QFont::Bold));
        tikla(onceki);
        QCOMPARE(p->listelenen(), (std::vector<uint32_t>{1}));
        QCOMPARE(metin(p->satir(0), "baslik"), QStringLiteral("Önceki yıl"));
    }

    // Takes one editor through a whole edit: time, customer, title, a save that fails and the same
    // save repeated with success. The order matters, as the request compared at the end carries
    // what the earlier steps left behind.
    void newNoteTimeCustomerAndSave()
    {
        // A bare widget is enough as the customer list, because the picked customer comes from the
        // dialog's prepared answer.
        BllCariKart::setMusteriListeSayfasiKurucu([](int) -> QObject * { return new QWidget; });
        // The id -1 opens a new note. The 30 seconds in the time are there so that their reset to
        // 0 can be seen once a time is confirmed.
        auto *e = new AjandaYonetimPage(-1, QDateTime(QDate(2025, 3, 1), QTime(9, 5, 30)));
        Acilan *a = t.modaldaAc(e);
        // Checked without waiting: a new note has nothing to fetch, while a stored one becomes
        // ready after its reply.
        QVERIFY(e->hazir());
        QCOMPARE(anahtarlar(e->kayit()), QStringList({"ID", "KULLANICI_ID", "SIPARIS_ID", "CARI_ID", "URUN_ID",
                                                      "BIRIM_DETAY_ID", "MIKTAR", "FIYAT", "LOG_TURU", "ISLEM_TARIHI",
                                                      "OZEL_ALAN1", "OZEL_ALAN2"}));
        QCOMPARE(e->kayit()["KULLANICI_ID"], Json(7));
        QCOMPARE(e->kayit()["LOG_TURU"], Json(8));
        // Hour and minute are written without leading zeros, so 09:05 reads "9:5".
        QCOMPARE(e->saatMetni(), QStringLiteral("9:5"));
        QCOMPARE(metin(e, "cari"), QStringLiteral("Cari Seçmek İçin Tıklayınız."));
        // A confirmed time replaces hour and minute, seconds 0; a cancelled one nothing.
        t.dialog->cevapla(Json{{"saat", 14}, {"dakika", 30}});
        QCOMPARE(Basma::bas(parca<QToolButton>(e, "saatButonu")), QString());
        QVERIFY(bekle([&] { return e->tarih().time() == QTime(14, 30, 0); }));
        QCOMPARE(e->tarih().date(), QDate(2025, 3, 1));
        QCOMPARE(t.cagrilar("page").back().baslik, QStringLiteral("SaatSecimi"));
        // No answer is prepared this time, so the picker counts as cancelled.
        QCOMPARE(Basma::bas(parca<QToolButton>(e, "saatButonu")), QString());
        // A cancel changes nothing that could be waited for; the short pause gives a wrong change
        // the time to show itself.
        QTest::qWait(30);
        QCOMPARE(e->tarih().time(), QTime(14, 30, 0));
        // A customer picked, then cleared.
        t.dialog->cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        QTest::mouseClick(parca(e, "musteri"), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(bekle([&] { return e->kayit()["CARI_ID"] == Json(501); }));
        QCOMPARE(metin(parca(e, "musteri"), "cari"), QStringLiteral("Kaya Market"));
        QCOMPARE(Basma::bas(parca<QToolButton>(e, "cariSilButonu")), QString());
        // Having no customer is stored as -1, not as null or a missing key, and is sent that way
        // in the save below.
        QCOMPARE(e->kayit()["CARI_ID"], Json(-1));
        ekran::yaz(parca<QwInputField>(e, "BASLIK"), QStringLiteral("Toplanti"));

        t.o.sv->setDefault(yol("/DigerIslemler/AjandaKayitEkleGuncelle"), zarf(99));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return t.cagrilar("snackBar").size() == 1; }));
        QCOMPARE(t.cagrilar("snackBar")[0].metin, QStringLiteral("İşlem sırasında bir hata ile karşılaşıldı!"));
        // After a failed save the modal has no result yet, so the editor is still open with its
        // input and can save again.
        QVERIFY(!a->deger);
        t.o.sv->setDefault(yol("/DigerIslemler/AjandaKayitEkleGuncelle"), zarf(1));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        QCOMPARE(t.cagrilar("snackBar")[1].metin, QStringLiteral("İşlem Başarılı!"));
        const Json g = gonderilen(*t.o.sv, "/DigerIslemler/AjandaKayitEkleGuncelle", "log");
        // The day comes from the constructor and the time from the picker: 09:05:30 became
        // 14:30:00.000.
        QCOMPARE(g["ISLEM_TARIHI"], Json("2025-03-01 14:30:00.000"));
        // Title and description travel as JSON inside a text, and the description left blank is
        // sent as an empty string.
        QCOMPARE(g["OZEL_ALAN1"], Json(R"({"BASLIK":"Toplanti","ACIKLAMA":""})"));
        QCOMPARE(g["CARI_ID"], Json(-1));
    }

    // A stored note: its texts, time and customer; unknown keys go back. One that cannot
    // be read says so and the editor closes.
    void storedNote()
    {
        // The server's note below carries just CARI_ID 501, so the name shown for it has to come
        // from this local customer row.
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 501}, {"CODE", "120.01"}, {"DEFINITION_", "Kaya Market"}}));
        t.o.sv->setDefault(yol("/DigerIslemler/AjandaKayitGetirIdyeGore"),
                           zarf(1, Json{{"ID", 12}, {"CARI_ID", 501}, {"ISLEM_TARIHI", "2025-04-02 08:15:00.000"},
                                        {"OZEL_ALAN1", R"({"BASLIK":"Ziyaret","ACIKLAMA":"Sipariş al"})"}, {"EK", 5}}));
        // The current time passed here must give way to the note's ISLEM_TARIHI, which the check
        // on tarih() shows.
        auto *e = new AjandaYonetimPage(12, QDateTime::currentDateTime());
        Acilan *a = t.modaldaAc(e);
        QVERIFY(bekle([&] { return e->hazir(); }));
        QCOMPARE(t.o.sv->requestsTo(yol("/DigerIslemler/AjandaKayitGetirIdyeGore"))[0].field(QStringLiteral("kayitID")),
                 QStringLiteral("12"));
        QCOMPARE(parca<QwInputField>(e, "BASLIK")->lineEdit()->text(), QStringLiteral("Ziyaret"));
        QCOMPARE(e->tarih(), QDateTime(QDate(2025, 4, 2), QTime(8, 15)));
        QCOMPARE(metin(parca(e, "musteri"), "cari"), QStringLiteral("Kaya Market"));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        const Json g = gonderilen(*t.o.sv, "/DigerIslemler/AjandaKayitEkleGuncelle", "log");
        // EK is a key the editor has no field for; losing it on the way would drop data of the
        // stored note.
        QCOMPARE(g["EK"], Json(5));
        QCOMPARE(g["ID"], Json(12));

        t.o.sv->setDefault(yol("/DigerIslemler/AjandaKayitGetirIdyeGore"), zarf(99));
        auto *f = new AjandaYonetimPage(13, QDateTime::currentDateTime());
        Acilan *b = t.modaldaAc(f);
        // Nothing is pressed in this editor: the failed load alone closes it.
        QVERIFY(bekle([&] { return b->deger.has_value(); }));
        QCOMPARE(t.cagrilar("snackBar").back().metin, QStringLiteral("İşlem sırasında bir hata oluştu"));
        // The one save request is the first editor's, so the editor that could not read its note
        // sent nothing back.
        QCOMPARE(t.o.sv->requestsTo(yol("/DigerIslemler/AjandaKayitEkleGuncelle")).size(), qsizetype(1));
    }

    // Confirming closes the box with a map of saat and dakika, the same shape the editor test
    // hands over as the prepared answer; a change to these keys has to be made in both places.
    void timePickerBox()
    {
        auto *s = new SaatSecimi(QTime(9, 5));
        Acilan *a = t.modaldaAc(s);
        QCOMPARE(s->saatAlani()->time(), QTime(9, 5));
        QCOMPARE(s->iptalButonu()->text(), QStringLiteral("İptal Et"));
        s->saatAlani()->setTime(QTime(16, 45));
        QCOMPARE(Basma::bas(s->onaylaButonu()), QString());
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        QCOMPARE(*a->deger, (Json{{"saat", 16}, {"dakika", 45}}));
    }
};

QEV_TEST_CLASS(AjandaTest)
#include "ajandatest.moc"
