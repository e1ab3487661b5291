// The customer balance, turnover and monthly sales reports: the forms they send, the
// balances written into the rows (a zero balance not listed, the total over every row),
// the salesman box and its authority code, the turnover summed per customer, and the
// monthly report's columns and its warning on a result other than 1.
#include "raporfixture.h"
#include "basma.h"

#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirgorunumu.h"
#include "pages/raporlar/rapor_aylik_cari_satis/aylikcarisatisraporpage.h"
#include "pages/raporlar/rapor_cari_alim_satim/carialimsatimraporpage.h"
#include "pages/raporlar/rapor_cari_borc_alacak/cariborcalacakraporlaripage.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/groupitemmodel.h"
#include "ui/advancedtable/qwadvgrupgovdesi.h"
#include "ui/qwinputfield.h"
#include "ui/qwnavigator.h"
#include "ui/qwyanpanel.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"

#include <QLabel>

using namespace rapor;

namespace {

// A fixed clock for the turnover pages. On the last day of a 31-day month at noon, the default
// range must come out as 2024-03-01 12:00 to 2024-03-31 12:00: the first of the same month, with
// the time of day kept.
const QDateTime kAyin31(QDate(2024, 3, 31), QTime(12, 0));

// Joins each column's caption and data field as "Kod=CODE", so one list comparison checks the
// captions, the fields they read and the column order.
QStringList basliklar(const QwAdvancedTable *t)
{
    QStringList l;
    for (const QwCell &c : *t->columns())
        l << c.header + QLatin1Char('=') + c.dataField;
    return l;
}

} // namespace

// The tests share the one fixture member, which is opened before each test and closed after it.
// The usual path is to set the server's replies, open the page, wait for the request or the rows,
// then compare the form sent and what the page shows. The replies must be set before the page
// opens, because it asks on its own as soon as it is up.
class CariBakiyeTest : public QObject
{
    Q_OBJECT
    Makine m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // Balance is DEBIT minus CREDIT, a missing side counting as 0: A gives 100 - 100 = 0 and is
    // not listed, B gives -50, and C gives 250.5 from a number sent as text, replacing the BAKIYE
    // of 999 that came with the row.
    void balancesAreWrittenAndZeroesLeftOut()
    {
        const Json rows = Json::array({Json{{"CODE", "A"}, {"DEFINITION_", "Sıfır"}, {"DEBIT", 100}, {"CREDIT", 100}},
                                       Json{{"CODE", "B"}, {"DEFINITION_", "Alacaklı"}, {"CREDIT", 50}},
                                       Json{{"CODE", "C"}, {"DEFINITION_", "Borçlu"}, {"DEBIT", "250.5"}, {"CREDIT", 0},
                                            {"BAKIYE", 999}}});
        m.o.sv->setDefault(api("/Raporlar/CariBorcAlacakRaporlari"), zarf(1, rows));
        auto *p = m.ac(new CariBorcAlacakRaporlariPage(1));
        // The reply arrives through the event loop, so the test waits until there is a row store
        // and no request is pending before it reads any row.
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Alacaklı Cariler"));
        // The page was opened as kind 1, yet cariTuru and tur both go as -1. The kind shows in the
        // title, not in this form.
        QCOMPARE(alanlar(m.istekler("/Raporlar/CariBorcAlacakRaporlari")[0]),
                 (QStringList{"aranan=", "cariID=-1", "cariTuru=-1", "tur=-1", "sehir=", "yetkiKodu=", "ozelKod="}));
        QVERIFY(!m.cagrilar("loading").empty());
        // C owes money and is still listed on the creditors' page: the page drops zero balances
        // but does not filter the reply by the sign of the balance.
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(2));
        // The dump is compared as text, so key order counts too: BAKIYE is appended after the
        // row's own keys, it is a floating-point number, and no DEBIT is added to a row that came
        // without one.
        QCOMPARE(toQString(p->satirlar()->satir(0).dump()), QStringLiteral(R"({"CODE":"B","DEFINITION_":"Alacaklı","CREDIT":50,"BAKIYE":-50.0})"));
        QCOMPARE(QevAlan::ondalik(p->satirlar()->satir(1), "BAKIYE"), 250.5);
        // -50 + 250.5 = 200.5; the label below shows the same sum with a decimal comma and two
        // digits.
        QCOMPARE(p->toplam(), 200.5);
        QCOMPARE(p->toplamEtiketi()->text(), QStringLiteral("Toplam: 200,50"));
        QCOMPARE(basliklar(p->tablo()),
                 (QStringList{"Kod=CODE", "Ünvan=DEFINITION_", "Şehir=CITY", "Özel Kod=SPECODE", "Yetki Kodu=CYPHCODE",
                              "Telefon=TELNRS1", "Borç=DEBIT", "Alacak=CREDIT", "Bakiye=BAKIYE"}));
        // Grouped by the city, a group's line sums its balances.
        const QwCell &sehir = p->tablo()->columns()->at(2);
        QVERIFY(sehir.groupTitleParts);
        // The group is built by hand to test the title function without a screen: 10 + (-2.5) =
        // 7.5, shown as "7,50".
        GroupItemModel g{QStringLiteral("Ankara"), &sehir, 2,
                         {Json{{"CITY", "Ankara"}, {"BAKIYE", 10}}, Json{{"CITY", "Ankara"}, {"BAKIYE", -2.5}}}};
        const QwGrupBasligi satir = sehir.groupTitleParts(g);
        QCOMPARE(satir.metin, QStringLiteral("Ankara"));
        QCOMPARE(satir.ozet, QStringLiteral("7,50"));
    }

    // Ankara holds A (10 - 12.5 = -2.5) and C (10), which makes 7.5, while İzmir has only B with
    // 5. The two Ankara rows are kept apart in the reply, so a sum taken from the first row alone
    // would show -2,50.
    void aCitysLineOnTheScreenSumsEveryRowOfIt()
    {
        // Grouped on the screen the sums come from the report's store, not from the first row.
        const Json rows = Json::array({Json{{"CODE", "A"}, {"CITY", "Ankara"}, {"DEBIT", 10}, {"CREDIT", 12.5}},
                                       Json{{"CODE", "B"}, {"CITY", "İzmir"}, {"DEBIT", 5}},
                                       Json{{"CODE", "C"}, {"CITY", "Ankara"}, {"DEBIT", 10}}});
        m.o.sv->setDefault(api("/Raporlar/CariBorcAlacakRaporlari"), zarf(1, rows));
        auto *p = m.ac(new CariBorcAlacakRaporlariPage(2));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        // Index 2 is the Şehir column, which reads CITY.
        p->tablo()->grubaEkle(2);
        QStringList satirlar;
        // QTRY_VERIFY calls this again until it returns true, so the list is cleared first;
        // otherwise lines from an earlier try would be counted twice. It gives false while the
        // group body does not exist or no visible group has a summary yet.
        const auto ozetler = [&] {
            satirlar.clear();
            if (QwAdvGrupGovdesi *gg = p->tablo()->grupGovdesi())
                for (const QwAdvGrup *g : gg->gorunenGruplar())
                    if (!g->baslikYapici && !g->ozet.isEmpty())
                        satirlar << g->baslik + QLatin1Char(' ') + g->ozet;
            return !satirlar.isEmpty();
        };
        QTRY_VERIFY(ozetler());
        // Sorted so that the comparison does not depend on the order in which the groups are
        // shown.
        satirlar.sort();
        QCOMPARE(satirlar, (QStringList{"Ankara 7,50", "İzmir 5,00"}));
    }

    void theTitleFollowsTheKind_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<QString>("baslik");
        QTest::newRow("debtors") << 0 << QStringLiteral("Borçlu Cariler");
        QTest::newRow("creditors") << 1 << QStringLiteral("Alacaklı Cariler");
        QTest::newRow("both") << 2 << QStringLiteral("Borç Alacak Raporu");
    }
    void theTitleFollowsTheKind()
    {
        QFETCH(int, tur);
        QFETCH(QString, baslik);
        QCOMPARE(CariBorcAlacakRaporlariPage::baslikMetni(tur), baslik);
    }

    // The signed-in user has ID 4. Altımdaki has PARENT_ID 4 and so is under him; Başkası has
    // PARENT_ID 1 and is offered only when AUTH_ID is 1. The user's own row is offered in both
    // cases.
    void theSalesmanBoxOffersTheUsersUnderHim_data()
    {
        QTest::addColumn<int>("yetki");
        QTest::addColumn<QStringList>("adlar");
        QTest::newRow("a manager: everyone") << 1 << QStringList{"Ben", "Altımdaki", "Başkası"};
        QTest::newRow("a salesman: himself and those under him") << 3 << QStringList{"Ben", "Altımdaki"};
    }
    void theSalesmanBoxOffersTheUsersUnderHim()
    {
        QFETCH(int, yetki);
        QFETCH(QStringList, adlar);
        const Json kullanicilar = Json::array({Json{{"ID", 4}, {"PARENT_ID", 1}, {"CLIENT_NAME", "Ben"}, {"SLSMAN_REF", 9}},
                                               Json{{"ID", 5}, {"PARENT_ID", 4}, {"CLIENT_NAME", "Altımdaki"}, {"SLSMAN_REF", 10}},
                                               Json{{"ID", 6}, {"PARENT_ID", 1}, {"CLIENT_NAME", "Başkası"}, {"SLSMAN_REF", 11}}});
        QStringList l;
        for (const Json &u : CariBorcAlacakRaporlariPage::satisElemanlariGetir(Json{{"ID", 4}, {"AUTH_ID", yetki}}, kullanicilar))
            l << QevAlan::duzMetin(u, "CLIENT_NAME");
        QCOMPARE(l, adlar);
    }

    // Follows the code through three requests: Y2 from the salesman the page was opened with, then
    // empty for a salesman without a code, then empty again for an unknown value.
    void aSalesmansAuthorityCodeGoesAsYetkiKodu()
    {
        m.o.sv->setDefault(api("/Raporlar/CariBorcAlacakRaporlari"), zarf(1, Json::array()));
        // The box offers names from M_USER, so both rows must be stored before the page is
        // created.
        QVERIFY(satirEkle("M_USER", Json{{"ID", 5}, {"PARENT_ID", 4}, {"CLIENT_NAME", "Altımdaki"}, {"SLSMAN_REF", 10},
                                         {"CYPHCODE", "Y2"}}));
        QVERIFY(satirEkle("M_USER", Json{{"ID", 6}, {"PARENT_ID", 4}, {"CLIENT_NAME", "Kodsuz"}, {"SLSMAN_REF", 11}}));
        auto *p = m.ac(new CariBorcAlacakRaporlariPage(2, Json{{"SLSMAN_REF", 10}, {"CLIENT_NAME", "Altımdaki"}, {"CYPHCODE", "Y2"}}));
        QTRY_COMPARE(m.istekler("/Raporlar/CariBorcAlacakRaporlari").size(), 1);
        QCOMPARE(m.istekler("/Raporlar/CariBorcAlacakRaporlari")[0].field(QStringLiteral("yetkiKodu")), QStringLiteral("Y2"));
        QTRY_COMPARE(p->satisElemaniKutusu()->valueLabel()->text(), QStringLiteral("Altımdaki"));
        QCOMPARE(Basma::sec(p->satisElemaniKutusu(), QStringLiteral("Kodsuz")), QString());
        QTRY_COMPARE(m.istekler("/Raporlar/CariBorcAlacakRaporlari").size(), 2);
        // Kodsuz has no CYPHCODE, so the field must go empty and must not keep the Y2 of the
        // previous choice.
        QCOMPARE(m.istekler("/Raporlar/CariBorcAlacakRaporlari")[1].field(QStringLiteral("yetkiKodu")), QString());
        // A value no row holds still asks, with the code it had.
        p->satisElemaniSec(Json(77));
        QTRY_COMPARE(m.istekler("/Raporlar/CariBorcAlacakRaporlari").size(), 3);
        QCOMPARE(m.istekler("/Raporlar/CariBorcAlacakRaporlari")[2].field(QStringLiteral("yetkiKodu")), QString());
    }

    // The first queued reply fills the page and the second, with code 99, answers the search
    // started by Return. The alert is awaited before the rows are counted, since until then the
    // old row would be there anyway.
    void aFailedBalanceReplyKeepsTheRows()
    {
        m.o.sv->enqueue(api("/Raporlar/CariBorcAlacakRaporlari"), zarf(1, Json::array({Json{{"CODE", "B"}, {"DEBIT", 5}}})));
        m.o.sv->enqueue(api("/Raporlar/CariBorcAlacakRaporlari"), zarf(99, Json(), "hata"));
        auto *p = m.ac(new CariBorcAlacakRaporlariPage(0));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(1));
        QCOMPARE(p->toplamEtiketi()->text(), QStringLiteral("Toplam: 5,00"));
    }

    // Rows are merged by CLCARD_DEFINITION_, not by code: A1 and A2 are both "A" and become one
    // row of 100 + 50.5 = 150.5 that keeps the other fields of the first. Customers stay in the
    // order they first appear.
    void purchaseTurnoverIsSummedPerCustomer()
    {
        const Json rows = Json::array(
            {Json{{"CLCARD_CODE", "A1"}, {"CLCARD_DEFINITION_", "A"}, {"CLCARD_SPECODE", "S"}, {"CLCARD_CYPHCODE", "Y"}, {"TOTAL", 100}},
             Json{{"CLCARD_CODE", "B1"}, {"CLCARD_DEFINITION_", "B"}, {"TOTAL", "7"}},
             Json{{"CLCARD_CODE", "A2"}, {"CLCARD_DEFINITION_", "A"}, {"TOTAL", 50.5}},
             Json{{"CLCARD_CODE", "B2"}, {"CLCARD_DEFINITION_", "B"}}});
        m.o.sv->setDefault(api("/Raporlar/CiroRaporlari"), zarf(1, rows));
        auto *p = m.ac(new CariAlimSatimRaporPage(0, [] { return kAyin31; }));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Cari Alım Durumları"));
        QCOMPARE(alanlar(m.istekler("/Raporlar/CiroRaporlari")[0]),
                 (QStringList{"aranan=", "tarih1=2024-03-01 12:00:00.000", "tarih2=2024-03-31 12:00:00.000",
                              "trCodeArray=[1,4]"}));
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(2));
        QCOMPARE(toQString(p->satirlar()->satir(0).dump()),
                 QStringLiteral(R"({"CLCARD_CODE":"A1","CLCARD_DEFINITION_":"A","CLCARD_SPECODE":"S","CLCARD_CYPHCODE":"Y","TOTAL":150.5})"));
        // The text "7" is added as a number and the missing TOTAL of B2 counts as 0, hence 7.0.
        // The special and authority codes that B's rows lack are not added.
        QCOMPARE(toQString(p->satirlar()->satir(1).dump()), QStringLiteral(R"({"CLCARD_CODE":"B1","CLCARD_DEFINITION_":"B","TOTAL":7.0})"));
        // The panel's search text goes lower-cased with the check mark.
        QCOMPARE(filtreleriAc(p), QString());
        auto *aranan = p->filtrePaneli()->findChild<QwInputField *>(QStringLiteral("aranan"));
        QVERIFY(aranan);
        ekran::yaz(aranan, QStringLiteral("KAYA"));
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.istekler("/Raporlar/CiroRaporlari").size(), 2);
        QCOMPARE(m.istekler("/Raporlar/CiroRaporlari")[1].field(QStringLiteral("aranan")), QStringLiteral("kaya"));
    }

    // Kind 1 asks for codes 7, 8 and 9 where kind 0 asks for 1 and 4. An empty reply is enough, as
    // only the form and the title are checked.
    void salesTurnoverAsksForTheSalesCodes()
    {
        m.o.sv->setDefault(api("/Raporlar/CiroRaporlari"), zarf(1, Json::array()));
        auto *p = m.ac(new CariAlimSatimRaporPage(1, [] { return kAyin31; }));
        QTRY_COMPARE(m.istekler("/Raporlar/CiroRaporlari").size(), 1);
        QCOMPARE(m.istekler("/Raporlar/CiroRaporlari")[0].field(QStringLiteral("trCodeArray")), QStringLiteral("[7,8,9]"));
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Cari Satış Durumları"));
    }

    // Three replies are queued, one for each request the test causes: a failure on opening, one
    // row for the magnifier, and code 2 for Return.
    void monthlySalesShowOnlyASuccessfulReply()
    {
        m.o.sv->enqueue(api("/Raporlar/AylikCariSatisRaporu"), zarf(99, Json(), "hata"));
        m.o.sv->enqueue(api("/Raporlar/AylikCariSatisRaporu"),
                        zarf(1, Json::array({Json{{"CARI", "Kaya"}, {"Ocak", 10}, {"Subat", 2}, {"TOPLAM", 12}}})));
        m.o.sv->enqueue(api("/Raporlar/AylikCariSatisRaporu"), zarf(2, Json::array()));
        auto *p = m.ac(new AylikCariSatisRaporPage);
        QTRY_COMPARE(m.cagrilar("snackBar").size(), size_t(1));
        QCOMPARE(m.cagrilar("snackBar")[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(m.cagrilar("snackBar")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(m.cagrilar("snackBar")[0].sure, 2000);
        QCOMPARE(p->tablo()->satirSayisi(), size_t(0));
        // Unlike the balance report, this page must not bring up the loading box.
        QVERIFY(m.cagrilar("loading").empty());
        // The captions have Turkish letters but the month fields are plain ASCII, such as Subat
        // and Mayis, and must match the reply's keys exactly.
        QCOMPARE(basliklar(p->tablo()),
                 (QStringList{"Cari=CARI", "Ocak=Ocak", "Şubat=Subat", "Mart=Mart", "Nisan=Nisan", "Mayıs=Mayis",
                              "Haziran=Haziran", "Temmuz=Temmuz", "Ağustos=Agustos", "Eylül=Eylul", "Ekim=Ekim",
                              "Kasım=Kasim", "Aralık=Aralik", "Toplam=TOPLAM"}));
        // The search text goes as typed; the magnifier asks too.
        ekran::yaz(p->aramaCubugu()->field(), QStringLiteral("KAYA"));
        QTest::mouseClick(p->aramaCubugu()->searchButton(), Qt::LeftButton);
        QTRY_COMPARE(p->tablo()->satirSayisi(), size_t(1));
        QCOMPARE(m.o.sv->requestsTo(api("/Raporlar/AylikCariSatisRaporu"))[1].field(QStringLiteral("aranan")), QStringLiteral("KAYA"));
        // The first 24 characters end inside the March cell, which is enough to show that a month
        // missing from the row is displayed as zero.
        QCOMPARE(hucreler(p->tablo()).at(0).left(24), QStringLiteral("Kaya | 10,00 | 2,00 | 0,"));
        // Code 2: the warning, the rows kept.
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        // The second warning proves that the code 2 reply has been handled; only then does the
        // count below mean anything. Its data is an empty array, so accepting it would have
        // emptied the table.
        QTRY_COMPARE(m.cagrilar("snackBar").size(), size_t(2));
        QCOMPARE(p->tablo()->satirSayisi(), size_t(1));
    }
};

QEV_TEST_CLASS(CariBakiyeTest)

#include "caribakiyetest.moc"
