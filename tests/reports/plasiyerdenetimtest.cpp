// The salesman reports (earnings, monthly collections, time) and the audit screens (the
// application's log, the ERP system log, the changed slips, the failed uploads): each
// form as sent, the salesman field and its absence, the time report's days and drawer,
// the log rows' texts, the shared filters and the newest failures first.
#include "raporfixture.h"

#include "classes/qevsatirdeposu.h"
#include "pages/raporlar/rapor_log/denetimraporu.h"
#include "pages/raporlar/rapor_log/raporlumarlogpage.h"
#include "pages/raporlar/rapor_log/restlogkayitlaripage.h"
#include "pages/raporlar/rapor_plasiyer/plasiyerraporu.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwyanpanel.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

using namespace rapor;

namespace {

// Fixed clock for the time report, which makes its default range predictable: 90 days back from 15
// March 2024 is 16 December 2023, and 90 days ahead is 13 June 2024.
const QDateTime kOnBesMart(QDate(2024, 3, 15), QTime(10, 20, 30, 250));

} // namespace

// Each test sets the server double's reply for a path, opens the page, waits until it is idle and
// then compares the recorded requests field by field, order included. The recorded requests pile
// up within a test, so index 0 is the opening load and index 1 the next one. Replies are wrapped
// by zarf, whose first argument is the result code; 99 plays the failure.
class PlasiyerDenetimTest : public QObject
{
    Q_OBJECT
    Makine m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // The salesman list is filled from the local M_SLSMAN table, so the row has to be there before
    // the page is built. The reply carries code 2 instead of the usual 1, to show that this report
    // takes the rows all the same.
    void earningsAskForTheChosenSalesman()
    {
        QVERIFY(satirEkle("M_SLSMAN", Json{{"LOGICALREF", 701}, {"CODE", "SE1"}, {"DEFINITION_", "Elif Demir"}}));
        const char *yol = "/Raporlar/PlasiyerHakedisRaporu";
        m.o.sv->setDefault(api(yol), zarf(2, Json::array({Json{{"YIL", "2024"}, {"PRIM_TUTAR", 12.5}}})));
        auto *p = m.ac(new RaporPlasiyerHakedisPage);
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Raporlar"));
        QCOMPARE(alanlar(m.istekler(yol)[0]), QStringList{"satisElemaniId=-1"});
        // The first load runs without a loading dialog.
        QVERIFY(m.cagrilar("loading").empty());
        QCOMPARE(p->satisElemaniAlani()->shownText(), QStringLiteral("Seçiniz"));
        // Two entries: the unselected "Seçiniz", which is sent as -1, and the one salesman
        // inserted above.
        QCOMPARE(p->satisElemaniAlani()->entries().size(), 2);
        QCOMPARE(p->tablo()->columns()->size(), size_t(14));
        // The rows whatever the code; every column a plain text.
        QCOMPARE(hucreler(p->tablo()).first().section(QStringLiteral(" | "), -1), QStringLiteral("12.5"));
        // Choosing an entry sends the request at once, with no separate confirmation. The wait for
        // bekleyen() after it lets this reply arrive before the server is switched to failing.
        QVERIFY(secim(p->satisElemaniAlani(), QStringLiteral("701")));
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QCOMPARE(alanlar(m.istekler(yol)[1]), QStringList{"satisElemaniId=701"});
        QTRY_VERIFY(p->bekleyen() == 0);
        // A failed call keeps the rows, with the generic alert.
        m.o.sv->setDefault(api(yol), zarf(99, Json(), "yok"));
        QVERIFY(secim(p->satisElemaniAlani(), QStringLiteral("-1")));
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(1));
    }

    // The same page opened in two ways. With a salesman in the arguments the choice is fixed, so
    // there is no field and 702 is sent; with empty arguments the field appears and -1 is sent.
    void monthlyCollectionsOfOneSalesman()
    {
        const char *yol = "/Raporlar/AylikSatisElemaniBazliTahsilatListesi";
        // The months come as keys "1" to "12". Only January and December are given here, so the
        // ten months between them must show as 0,00 instead of being left blank.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({Json{{"DEFINITION_", "Elif"}, {"1", 100}, {"12", 50}}})));
        auto *p = m.ac(RaporPlasiyerTahsilatAyBazliPage::argumanlardan(Json{{"satisElemani", 702}}));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QVERIFY(!p->satisElemaniAlani());
        QCOMPARE(alanlar(m.istekler(yol)[0]), QStringList{"slsmanRef=702"});
        // The name and twelve months make 13 columns, which puts December at index 12.
        QCOMPARE(p->tablo()->columns()->size(), size_t(13));
        QCOMPARE(p->tablo()->columns()->at(12).header, QStringLiteral("Aralık"));
        QCOMPARE(hucreler(p->tablo()),
                 QStringList{"Elif | 100,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 50,00"});
        auto *menu = m.ac(RaporPlasiyerTahsilatAyBazliPage::argumanlardan(Json::object()));
        QTRY_VERIFY(menu->satirlar() && menu->bekleyen() == 0);
        QVERIFY(menu->satisElemaniAlani());
        // Index 1, because the request of the first page is already in the same list.
        QCOMPARE(alanlar(m.istekler(yol)[1]), QStringList{"slsmanRef=-1"});
    }

    // Follows the filter panel through one failed and one successful confirmation: the panel stays
    // open after the failure, so the choices can be sent again, and closes after the success.
    void theTimeReportSendsItsDays()
    {
        const char *yol = "/Raporlar/PlasiyerZamanRaporu";
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({Json{{"TARIHZ", "2024-03-01T09:17:00"}, {"TUTAR", 5}}})));
        auto *p = m.ac(new RaporPlasiyerZamanRaporuV2Page([] { return kOnBesMart; }));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(alanlar(m.istekler(yol)[0]), (QStringList{"tarih1=2023/12/16", "tarih2=2024/06/13", "satisElemaniId=-1"}));
        QCOMPARE(hucreler(p->tablo()).first().section(QStringLiteral(" | "), 0, 0), QStringLiteral("01/03/2024 09:17"));
        // A day picked sends nothing until the check mark, which waits and then closes.
        QCOMPARE(Basma::bas(p->filtreButonu()), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        p->baslangicSec(QDate(2024, 2, 1));
        // Picking the day has only changed the page's own state; the count is still that of the
        // opening load.
        QCOMPARE(m.istekler(yol).size(), 1);
        m.o.sv->setDefault(api(yol), zarf(99, Json(), "yok"));
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QTRY_VERIFY(p->bekleyen() == 0);
        QVERIFY(p->filtrePaneli()->isVisible());
        // The failed request did carry the newly picked day, so the failure came from the reply
        // and not from the filter.
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("tarih1")), QStringLiteral("2024/02/01"));
        m.o.sv->setDefault(api(yol), zarf(1, Json::array()));
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_VERIFY(!p->filtrePaneli()->isVisible());
        // An empty list is a valid answer and replaces the earlier row, unlike a failed reply.
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(0));
    }

    // The start of the range is a fixed date, while its end is the moment given by the injected
    // clock, down to the second. The second row has just a name, to pin what the texts look like
    // when every other field is missing.
    void theApplicationLogAsksFromTheYear2000()
    {
        const char *yol = "/belge/LogKayitGetir";
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({Json{{"STOK_ADI", "Çay"}, {"MIKTAR", 2}, {"BIRIM_ADI", "Adet"},
                                                               {"FIYAT", 185.5}, {"PERSONEL", "Ahmet"}, {"CARI_UNVAN", "Kaya"},
                                                               {"TARIH", "2024-03-04T16:05:00"}},
                                                          Json{{"STOK_ADI", "Boş"}}})));
        auto *p = m.ac(new RaporLumarLogPage(saat()));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Lumar Log Kayıtları"));
        QCOMPARE(alanlar(m.istekler(yol)[0]), (QStringList{"tarih1=2000-01-01 00:00:00.000", "tarih2=2024-03-05 14:07:09.000",
                                                           "personelID=0", "aranan=", "tur=0"}));
        QCOMPARE(p->liste()->satirSayisi(), 2);
        const auto a = RaporLumarLogPage::satirMetinleri(*p->satirlar(), 0);
        QCOMPARE((QStringList{a.baslik, a.birinci, a.ikinci, a.tarih}),
                 (QStringList{"Çay", "2,00 Adet X 185,50", "Ahmet - Kaya", "04.03.2024 16:05"}));
        const auto b = RaporLumarLogPage::satirMetinleri(*p->satirlar(), 1);
        // Missing numbers become 0,00 and missing texts become empty while the separators stay,
        // which is why there are two spaces before the X where the unit would stand.
        QCOMPARE((QStringList{b.birinci, b.ikinci}), (QStringList{"0,00  X 0,00", " - "}));
        ekran::yaz(p->aramaCubugu()->field(), QStringLiteral("çay"));
        // In this screen Return in the search bar is enough to send the request again; there is no
        // check mark to press.
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("aranan")), QStringLiteral("çay"));
    }

    // Both screens start from the same default range, the 30 days up to the clock: 5 March 2024
    // 14:07:09 gives 4 February at the same time of day. They differ in the form they send, since
    // the slips' form has no field for the search text.
    void theSystemLogAndTheChangedSlipsShareTheirFilters()
    {
        const char *sistem = "/Raporlar/SistemLogRaporu", *fisler = "/Raporlar/DegistirilenFislerRaporu";
        m.o.sv->setDefault(api(sistem), zarf(1, Json::array({Json{{"FIRMA", "001"}}})));
        m.o.sv->setDefault(api(fisler), zarf(1, Json::array({Json{{"TARIH", "2024-03-01T15:10:00"}, {"TUTAR", 4300.5}}})));
        auto *s = m.ac(new RaporSistemLogPage(saat()));
        QTRY_VERIFY(s->satirlar() && s->bekleyen() == 0);
        QCOMPARE(s->baslikEtiketi()->text(), QStringLiteral("Sistem Log Kayıtları"));
        QCOMPARE(alanlar(m.istekler(sistem)[0]), (QStringList{"firma_adi=", "modul_id=-1", "tarih1=2024-02-04 14:07:09.000",
                                                              "tarih2=2024-03-05 14:07:09.000", "aranan="}));
        QCOMPARE(s->tablo()->columns()->size(), size_t(12));
        QCOMPARE(s->kullaniciAlani()->entries().at(0).second, QStringLiteral("Tümü"));
        QCOMPARE(s->modulAlani()->entries().size(), 6);
        // Filters alone send nothing; the check mark sends a picked day as midnight.
        QCOMPARE(filtreleriAc(s), QString());
        // Module 4 and the entry "-1" are picked as a person would. The "-1" entry goes out as an
        // empty firma_adi and not as the number, as the request below shows.
        QVERIFY(secim(s->modulAlani(), QStringLiteral("4")));
        QVERIFY(secim(s->kullaniciAlani(), QStringLiteral("-1")));
        // Written straight into the page's filter, in the text form the page itself keeps, so the
        // date picker is not part of this test. The end of the range is left alone and must go out
        // unchanged.
        s->filtre()["TARIH1"] = RaporlarBack::tarihSaat(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
        ekran::yaz(s->aramaCubugu()->field(), QStringLiteral("fatura"));
        // The module, the user, the date and the search text have all changed by now, yet the
        // opening load is still the one request.
        QCOMPARE(m.istekler(sistem).size(), 1);
        QCOMPARE(Basma::bas(s->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.istekler(sistem).size(), 2);
        QCOMPARE(alanlar(m.istekler(sistem)[1]), (QStringList{"firma_adi=", "modul_id=4", "tarih1=2024-01-02 00:00:00.000",
                                                              "tarih2=2024-03-05 14:07:09.000", "aranan=fatura"}));

        auto *f = m.ac(new RaporDegistirilenFislerPage(saat()));
        QTRY_VERIFY(f->satirlar() && f->bekleyen() == 0);
        QCOMPARE(f->baslikEtiketi()->text(), QStringLiteral("Değiştirilen Fiş Kayıtları"));
        // Kept in one variable because the second request, sent after typing a search text, must
        // be identical to the first.
        const QStringList form{"satis_elemani=", "modul_id=-1", "tarih1=2024-02-04 14:07:09.000", "tarih2=2024-03-05 14:07:09.000"};
        QCOMPARE(alanlar(m.istekler(fisler)[0]), form);
        QCOMPARE(hucreler(f->tablo()).first().section(QStringLiteral(" | "), 7, 7), QStringLiteral("4300.5"));
        // The search text changes nothing sent.
        ekran::yaz(f->aramaCubugu()->field(), QStringLiteral("kaya"));
        QTest::keyClick(f->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        // Return does send a request, so the typed text is not ignored by the bar; it is just
        // absent from the form.
        QTRY_COMPARE(m.istekler(fisler).size(), 2);
        QCOMPARE(alanlar(m.istekler(fisler)[1]), form);
        // A failed reply keeps the rows.
        QTRY_VERIFY(f->bekleyen() == 0);
        // The previous request has been waited for, so the failure set here can only answer the
        // one sent by the check mark.
        m.o.sv->setDefault(api(fisler), zarf(99, Json(), "yok"));
        QCOMPARE(filtreleriAc(f), QString());
        QCOMPARE(Basma::bas(f->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(f->satirlar()->satirSayisi(), size_t(1));
    }

    // This screen reads the local M_REST_LOG table, so rows are inserted and no server reply is
    // set. All 105 rows share one date, so the date cannot decide their order: row 105 comes first
    // by its PK_ID. The list stops at 100 rows, which leaves five out.
    void theRestLogShowsTheNewestFailuresFirst()
    {
        for (int i = 1; i <= 105; ++i)
            QVERIFY(satirEkle("M_REST_LOG", Json{{"PK_ID", i}, {"SONUC_JSON", "\"Hata " + std::to_string(i) + "\""},
                                                 {"TARIH", "2024-03-05 10:00:00.000"}}));
        auto *p = m.ac(new RestLogKayitlariPage);
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Rest Log Kayıtları"));
        QCOMPARE(p->tablo()->columns()->at(0).width, 200.0);
        QCOMPARE(p->tablo()->satirSayisi(), size_t(100));
        // The row count is known at once, but the grid's model may be filled later, so its cells
        // are waited for before the first one is read.
        QTRY_VERIFY(!hucreler(p->tablo()).isEmpty());
        // The stored value is JSON text, and its quotation marks are shown as they are.
        QCOMPARE(hucreler(p->tablo()).first(), QStringLiteral("05/03/2024 | \"Hata 105\""));
    }
};

QEV_TEST_CLASS(PlasiyerDenetimTest)

#include "plasiyerdenetimtest.moc"
