/*
 * Drives the stock count list, item history and ungrouped list pages against canned REST answers
 * and checks both what they send and what they show. Each test opens the fixture, registers an
 * answer per path, creates the page and waits until its own first load has arrived. Page tasks are
 * then run to their end, and the fixture's recorded requests and dialog calls are compared with
 * exact values. All tests share the one fixture member, so answers have to be registered before
 * the page or action that asks for them.
 */
#include "classes/qevdatetime.h"
#include "basma.h"
#include "pages/sayim/gecmissayimlistesipage.h"
#include "pages/sayim/gecmissayimlistesiwidget.h"
#include "pages/sayim/sayimlistesigrupsuzpage.h"
#include "pages/sayim/sayimlistesipage.h"
#include "qevtestregistry.h"
#include "stockcountfixture.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwbutton.h"
#include "ui/qwdropdownbuttonformfield.h"

#include <QComboBox>

#include <QToolButton>


using namespace sayimtest;

namespace {

// Builds one server row. The date, unit and warehouse are fixed because the expected cell texts
// depend on them, and the name is derived from the code, so "A" gives "Ürün A". The quantity is
// passed as Json to keep its number type: 12.0 stays a real. IS_SYNC is what the pages turn into
// the state text.
Json kayit(int ref, const char *kod, const Json &miktar, bool tamam)
{
    return Json{{"CODE", kod},          {"NAME", std::string("Ürün ") + kod}, {"BIRIM", "Adet"},
                {"AMOUNT", miktar},     {"DATE", "2025-06-02T09:40:00"},      {"DEPO", "Merkez"},
                {"CLIENT_NAME", "Elif"}, {"STOCKREF", ref},                   {"IS_SYNC", tamam}};
}

} // namespace

// The count list with its save per warehouse, an item's count history and the ungrouped
// list with its filter, over the REST double.
class SayimListesiTest : public QObject
{
    Q_OBJECT
    SayimMakinesi m;

private Q_SLOTS:
    // QtTest calls this after each test function and after each data row, also when a check
    // failed, so every test has to open the fixture again itself.
    void cleanup() { m.kapat(); }

    // The list loads into the table; a row opens its history in a modal that a tap
    // outside closes; a failed load keeps the rows.
    void countListLoadsAndOpensHistory()
    {
        QVERIFY(m.ac());
        // Registered before the page is created, because the page loads on its own and the test
        // never starts that first request.
        m.cevap("/Malzeme/SayimListesiGetir", zarf(1, Json::array({kayit(70, "A", 3.0, false), kayit(71, "B", 1.0, false)})));
        auto *p = m.goster(new SayimListesiPage);
        QVERIFY(m.bekle([&] { return p->tablo()->rows()->size() == 2; }));
        QCOMPARE(m.istekler("/Malzeme/SayimListesiGetir")[0].method, QByteArray("GET"));
        QStringList basliklar;
        for (const QwCell &c : *p->tablo()->columns())
            basliklar << c.dataField;
        // The order matters too: the two checks below address AMOUNT as column 3 and DATE as
        // column 4.
        QCOMPARE(basliklar, (QStringList{"CODE", "NAME", "BIRIM", "AMOUNT", "DATE", "DEPO"}));
        QCOMPARE(int((*p->tablo()->columns())[3].cellType), int(EnmCellType::money));
        QCOMPARE(int((*p->tablo()->columns())[4].cellType), int(EnmCellType::dateTime));

        calistir(p->satirAc(p->satirlar()[1]));
        const auto sayfalar = m.cagrilar("page");
        QCOMPARE(sayfalar.size(), size_t(1));
        QCOMPARE(sayfalar[0].baslik, QStringLiteral("GecmisSayimListesiPage"));
        // The key is matched literally, with its single "r" in "barier".
        QCOMPARE(sayfalar[0].veri["barierDismissible"], Json(true));

        // Code 99 replaces the earlier answer for this path, so the explicit reload fails while
        // two rows are already in the table.
        m.cevap("/Malzeme/SayimListesiGetir", zarf(99));
        calistir(p->sayimListesiGetir());
        QCOMPARE(p->tablo()->rows()->size(), size_t(2));
    }

    // The warehouse of the save: the user's own (0 when he has none) without a dialog; the
    // "sayilacak_depo" choice among two or more; only a number of the dialog's rows is
    // sent. The list is reloaded; "islem_basarili" follows only code 1.
    void saveForAWarehouse_data()
    {
        QTest::addColumn<Json>("kullanici");
        QTest::addColumn<QString>("yetkili");
        // The answer given to the warehouse dialog; a null Json means that no dialog may appear,
        // which is different from Json(0).
        QTest::addColumn<Json>("cevap");
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<QString>("depoNr"); // empty: nothing sent
        QTest::newRow("own warehouse") << Json{{"ID", 5}, {"WAREHOUSE_REF", 2}} << "" << Json() << 1 << "2";
        QTest::newRow("no warehouse") << Json{{"ID", 5}} << "" << Json() << 1 << "0";
        QTest::newRow("one authorised") << Json{{"ID", 5}, {"WAREHOUSE_REF", 2}} << "[2]" << Json() << 1 << "2";
        // The choice wins over the user's own warehouse: 1 is sent although WAREHOUSE_REF is 2.
        QTest::newRow("chosen") << Json{{"ID", 5}, {"WAREHOUSE_REF", 2}} << "[0,1]" << Json(1) << 1 << "1";
        QTest::newRow("dismissed") << Json{{"ID", 5}, {"WAREHOUSE_REF", 2}} << "[0,1]" << Json(-1) << 1 << "";
        // One authorised warehouse still opens the dialog here, since it is not the user's own 2;
        // in "one authorised" it is, and nothing is asked.
        QTest::newRow("preselected 0 names no row") << Json{{"ID", 5}, {"WAREHOUSE_REF", 2}} << "[1]" << Json(0) << 1
                                                    << "";
        QTest::newRow("refused") << Json{{"ID", 5}, {"WAREHOUSE_REF", 2}} << "" << Json() << 3 << "2";
    }
    void saveForAWarehouse()
    {
        QFETCH(Json, kullanici);
        QFETCH(QString, yetkili);
        QFETCH(Json, cevap);
        QFETCH(int, sonuc);
        QFETCH(QString, depoNr);
        QVERIFY(m.ac(kullanici, yetkili.toStdString()));
        m.cevap("/Malzeme/SayimListesiGetir", zarf(1, Json::array()));
        m.cevap("/Malzeme/SayimListesiKaydet", zarf(sonuc));
        auto *p = m.goster(new SayimListesiPage);
        // Waiting for the first load makes the later count of two requests prove a reload.
        QVERIFY(m.bekle([&] { return m.istekler("/Malzeme/SayimListesiGetir").size() == 1; }));
        // The answer is queued first because the save below runs through its dialog to the end in
        // one call.
        if (!cevap.is_null())
            m.dialogs->cevapla(cevap);
        calistir(p->sayimListesiKaydet());
        QCOMPARE(m.cagrilar("radio").size(), size_t(cevap.is_null() ? 0 : 1));
        if (!cevap.is_null())
            QCOMPARE(m.cagrilar("radio")[0].baslik, Static::getLangData("sayilacak_depo"));
        const auto kayitlar = m.istekler("/Malzeme/SayimListesiKaydet");
        if (depoNr.isEmpty()) {
            QVERIFY(kayitlar.isEmpty());
            return;
        }
        QCOMPARE(kayitlar.size(), 1);
        QCOMPARE(kayitlar[0].form, (RestFields{{"depoNr", depoNr}}));
        // First load plus reload. This also holds for the "refused" row, so the list is fetched
        // again even when the save answers code 3.
        QCOMPARE(m.istekler("/Malzeme/SayimListesiGetir").size(), 2);
        const auto n = m.cagrilar("snackBar");
        QCOMPARE(n.size(), size_t(sonuc == 1 ? 1 : 0));
        if (sonuc == 1) {
            QCOMPARE(n[0].metin, Static::getLangData("islem_basarili"));
            QCOMPARE(n[0].sure, 1000);
        }
    }

    // The history of an item: its id as text; quantities as reals, dates as
    // "dd/MM/yyyy HH:mm", the state translated; another item loads again.
    void historyOfAnItem()
    {
        QVERIFY(m.ac());
        // Both records belong to item 70 and differ only in quantity and state, so each row checks
        // another format and state text.
        m.cevap("/Malzeme/SayimListesiUrunBazli",
                zarf(1, Json::array({kayit(70, "A", 12.0, true), kayit(70, "A", 2.5, false)})));
        GecmisSayimListesiPage sayfa(kayit(70, "A", 1.0, false));
        GecmisSayimListesiWidget *w = sayfa.liste();
        QVERIFY(m.bekle([&] { return w->satirlar().size() == 2; }));
        QCOMPARE(m.istekler("/Malzeme/SayimListesiUrunBazli")[0].form, (RestFields{{"urunID", "70"}}));
        // Row 0 holds the headers, so the records start at t[1]; column 0 is the state and column
        // 4 the quantity.
        const QList<QStringList> t = w->hucreMetinleri();
        QCOMPARE(t[0], (QStringList{Static::getLangData("durum"), Static::getLangData("kodu"), Static::getLangData("malzeme"),
                                    Static::getLangData("birim"), Static::getLangData("miktar"), Static::getLangData("tarih")}));
        QCOMPARE(t[1], (QStringList{Static::getLangData("tamamlandi"), "A", "Ürün A", "Adet", "12.0", "02/06/2025 09:40"}));
        QCOMPARE(t[2][0], Static::getLangData("bekliyor"));
        QCOMPARE(t[2][4], QStringLiteral("2.5"));
        // Changing the id is enough to start the second request; no load is called here.
        w->setUrunId(71);
        QVERIFY(m.bekle([&] { return m.istekler("/Malzeme/SayimListesiUrunBazli").size() == 2; }));
        QCOMPARE(m.istekler("/Malzeme/SayimListesiUrunBazli")[1].field(QStringLiteral("urunID")), QStringLiteral("71"));
    }

    // The ungrouped list first asks for 30 days of every user in both states; "Onaylananlar"
    // and "Onayla" send durum 1 with the same dates and close the panel; a failure shows
    // the generic alert and keeps the rows.
    void ungroupedListFilter()
    {
        QVERIFY(m.ac());
        // Gives the user choice a real entry beside the "Seçiniz" placeholder with ID -1, hence
        // the size of 2 below.
        QVERIFY(satirEkle("M_USER", Json{{"ID", 7}, {"CLIENT_NAME", "Elif"}}));
        m.cevap("/Malzeme/SayimListesiGrupsuz", zarf(1, Json::array({kayit(70, "A", 1.0, true)})));
        // The time is in microseconds since midnight: 52200 s * 1000000 + 120000 is 14:30:00.120.
        // The qint64 factor is needed because the product does not fit a 32-bit int.
        const QevDateTime simdi(QDate(2025, 6, 15), (14 * 3600 + 30 * 60) * qint64(1000000) + 120000);
        auto *p = m.goster(new SayimListesiGrupsuzPage([simdi] { return simdi; }));
        QVERIFY(m.bekle([&] { return p->tablo()->rows()->size() == 1; }));
        // The fixed clock makes both dates predictable: 30 days before 15 June is 16 May, at the
        // same time of day. The fields are compared in order, and durum at index 2 is changed
        // further down.
        const RestFields ilk{{"aranan", ""},
                             {"kullaniciID", "-1"},
                             {"durum", "-1"},
                             {"malzemeID", "-1"},
                             {"tarih1", "2025-05-16 14:30:00.120"},
                             {"tarih2", "2025-06-15 14:30:00.120"}};
        QCOMPARE(m.istekler("/Malzeme/SayimListesiGrupsuz")[0].form, ilk);
        QCOMPARE(QevAlan::duzMetin((*p->tablo()->rows())[0], "DURUM"), Static::getLangData("tamamlandi"));
        QCOMPARE(p->kullanicilar().size(), size_t(2));
        QCOMPARE(p->kullanicilar()[0], (Json{{"ID", -1}, {"CLIENT_NAME", "Seçiniz"}}));

        p->filtrePaneliAc();
        QVERIFY(p->filtrePaneli()->isVisible());
        const auto girdiler = p->durumAlani()->entries();
        QCOMPARE(girdiler.size(), 3);
        QCOMPARE(girdiler[2], (std::pair<QString, QString>{"1", "Onaylananlar"}));
        QCOMPARE(Basma::sec(p->durumAlani()->comboBox(), 2), QString());
        QCOMPARE(Basma::bas(p->onaylaButonu()), QString());
        QVERIFY(m.bekle([&] { return m.istekler("/Malzeme/SayimListesiGrupsuz").size() == 2; }));
        // Copying the first form and changing only durum shows that the filter leaves the dates
        // and the other fields as they were.
        RestFields ikinci = ilk;
        ikinci[2].second = QStringLiteral("1");
        QCOMPARE(m.istekler("/Malzeme/SayimListesiGrupsuz")[1].form, ikinci);
        QVERIFY(m.bekle([&] { return !p->filtrePaneli()->isVisible(); }));

        // From here the path answers code 2, so the one row checked at the end is left from the
        // earlier load.
        m.cevap("/Malzeme/SayimListesiGrupsuz", zarf(2));
        calistir(p->raporGetir());
        QCOMPARE(m.cagrilar("alert").back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(p->tablo()->rows()->size(), size_t(1));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output is included below, after the full
// class definition.
QEV_TEST_CLASS(SayimListesiTest)
#include "sayimlistesitest.moc"
