// The customer movement report: the form it sends (at opening, on a search, from the
// filter panel, with a salesman and dates), what its totals and cells show (a golden list
// of the grid's texts and row colours), the module and transaction-type choice, which rows
// open their lines, and how a failed or overtaken reply leaves the screen.
#include "raporfixture.h"

#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "pages/raporlar/rapor_cari_hareket/cariraporlaripage.h"
#include "qevtestregistry.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwinputfield.h"
#include "ui/qwnavigator.h"
#include "ui/qwsearchbar.h"
#include "ui/qwyanpanel.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

using namespace rapor;

namespace {

// The tests register replies under this path and read the requests back by it, so both sides have
// to go through the one constant.
const char *const kYol = "/Raporlar/CariHareketRaporlari";

// A null name or date leaves its key out of the row altogether, which is a different input from a
// key holding null. The amount is taken as Json so that callers can pass a number, a text such as
// "4000" or null.
Json hareket(const char *ad, const char *tarih, int trCode, qint64 kaynak, Json tutar)
{
    Json r = Json::object();
    if (ad)
        r["MUSTERI_ADI"] = ad;
    r["MUSTERI_ID"] = 501;
    if (tarih)
        r["HAREKET_TARIHI"] = tarih;
    r["TUTAR"] = std::move(tutar);
    r["TR_CODE"] = trCode;
    r["KAYNAK_REF"] = kaynak;
    return r;
}

// Six movements: an invoice that opens its lines, a dollar invoice without a source, a
// cheque without a city, an order without an amount, a collection without names and an
// order return whose currency has no rate.
Json ornekSatirlar()
{
    // The order is part of the contract: onlyAMovementWithLinesOpens addresses these rows by index
    // 0 to 5, and the golden list holds their texts in this order. A new row belongs at the end,
    // and the waits for a count of 6 then have to follow.
    Json l = Json::array();
    Json f = hareket("Kaya Market", "2024-03-05T00:00:00", 38, 9003, 12136);
    f.update(Json{{"ISLEM_TIPI", "Toptan Satış Faturası"}, {"BELGE_NO", "FAT-1"}, {"DOVIZ_KURU", 1},
                  {"DOVIZ_ADI", "TL"}, {"DOVIZLI_TOPLAM", 12136}, {"SATIS_ELEMAN_ADI", "Ahmet Yılmaz"},
                  {"SEHIR", "Ankara"}, {"ULKE", "Türkiye"}});
    l.push_back(f);
    // Source 0 is what keeps this invoice from opening, since its code 38 is the same as the first
    // row's. The foreign total is a text, and 1000 times 34.32 gives 34320, not the 34320.5 of the
    // amount, so a cell that multiplied instead of reading the amount would differ.
    Json d = hareket("Kaya Market", "2024-03-04T10:30:00", 38, 0, 34320.5);
    d.update(Json{{"ISLEM_TIPI", "Toptan Satış Faturası"}, {"BELGE_NO", "FAT-D1"}, {"DOVIZ_KURU", 34.32},
                  {"DOVIZ_ADI", "USD"}, {"DOVIZLI_TOPLAM", "1000"}, {"SEHIR", "Ankara"}, {"ULKE", "Türkiye"}});
    l.push_back(d);
    // The amount arrives as text here, and the city and currency keys are left out.
    Json c = hareket("Ege Toptan", "2024-03-03T00:00:00", 61, 7001, "4000");
    c.update(Json{{"ISLEM_TIPI", "Çek Girişi"}, {"BELGE_NO", "CS-7"}, {"ULKE", "Türkiye"}});
    l.push_back(c);
    // The null pointer becomes a JSON null, so the amount key is present but empty. Code -1 is an
    // order's own code here, while the same number in the request's tr_code means that no type was
    // chosen.
    l.push_back(hareket("Kaya Market", "2024-03-02T00:00:00", -1, 80001, nullptr));
    l.push_back(hareket(nullptr, "2024-03-01T00:00:00", 1, 55, 5000));
    // A currency and a foreign total without DOVIZ_KURU: the cells have to cope with the missing
    // rate.
    Json i = hareket("Yıldız", "2024-02-29T00:00:00", 82, 12, 750);
    i.update(Json{{"DOVIZ_ADI", "EUR"}, {"DOVIZLI_TOPLAM", 20}});
    l.push_back(i);
    return l;
}

// The credit total comes before the debit total. Swapping the two arguments at a call would turn
// the sign of the expected balance.
RestReply cevap(const Json &satirlar, const Json &alacak, const Json &borc)
{
    return zarf(1, Json{{"CariHareketleri", satirlar}, {"ToplamAlacak", alacak}, {"ToplamBorc", borc}});
}

// The name carries the alpha part as well, so a row tint that changes only in opacity still
// changes the golden text.
QString renkAdi(const QColor &c) { return c.name(QColor::HexArgb); }

} // namespace

// Each test sets its replies first, then opens the page, because the page asks as soon as it is
// opened. After that it waits on the request count or the row store before it compares anything.
class CariRaporlariTest : public QObject
{
    Q_OBJECT
    Makine m;

    // The page gets its time from saat() and not from the system clock, which is why the expected
    // dates can be written out as 2024-03-05.
    CariRaporlariPage *ac(CariRaporlariArgumanlari a = {})
    {
        return m.ac(new CariRaporlariPage(std::move(a), saat()));
    }
    int istekSayisi() const { return int(m.istekler(kYol).size()); }
    // Needs at least one request, because last() may not be called on an empty list. The tests
    // therefore wait for istekSayisi() to reach the expected count first.
    RestRequest son() const { return m.istekler(kYol).last(); }
    static QwSearchBar *arama(CariRaporlariPage *p) { return p->aramaCubugu(); }
    // Typing alone sends nothing; the Return key on the inner line edit triggers the request. The
    // reply comes later, so the caller has to wait for it.
    static void ara(CariRaporlariPage *p, const QString &metin)
    {
        ekran::yaz(arama(p)->field(), metin);
        QTest::keyClick(arama(p)->field()->lineEdit(), Qt::Key_Return);
    }
    // The line of the drop-down that reads the text, chosen by click and keys.
    static QString sec(QwDropdownButtonFormField *f, const QString &metin)
    {
        QComboBox *k = f->comboBox();
        // findText gives -1 for a text that is not offered, and that becomes a readable reason. An
        // empty result means success, so callers compare with QString() and a failure prints why.
        // QVERIFY could not be used here, since it returns without a value.
        const int i = k->findText(metin);
        return i < 0 ? QStringLiteral("no line %1").arg(metin) : Basma::sec(k, i);
    }
    static QStringList girdiler(QwDropdownButtonFormField *f)
    {
        QStringList l;
        // The entries are pairs of value and text; only the texts are kept, in the order shown.
        for (const auto &[v, t] : f->entries())
            l << t;
        return l;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // The fallback for tests that set nothing else: a successful reply without rows and with
        // zero totals. Replies queued by a test are used up before it.
        m.o.sv->setDefault(api(kYol), cevap(Json::array(), 0, 0));
    }
    void cleanup() { m.kapat(); }

    void openingAsksForTodayWithEveryFilterOpen()
    {
        auto *p = ac();
        QTRY_COMPARE(istekSayisi(), 1);
        // The whole form is compared, so a field that is added, dropped or moved fails here. An
        // open filter is sent as an empty text or as -1 and is not left out, and both dates are
        // the day of the given clock.
        QCOMPARE(alanlar(son()),
                 (QStringList{"aranan=", "specode=", "specode2=", "tarih1=2024-03-05", "tarih2=2024-03-05",
                              "module_nr=-1", "iptal=-1", "aktiflik=-1", "ulke=", "sehir=", "cari_id=-1",
                              "satis_personel_id=-1", "tr_code=-1", "hareketOzelKodu="}));
        // The reply has to be finished before the alert count means anything, as an alert could
        // still follow while a call is pending.
        QTRY_COMPARE(p->bekleyen(), 0);
        QVERIFY(!m.cagrilar("loading").empty());
        QCOMPARE(m.cagrilar("alert").size(), size_t(0));
        QVERIFY(p->satisElemaniAlani());
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("baslik"))->text(), Static::getLangData("cari_hareket_ozeti"));
    }

    // Only the enter key and the panel's check mark ask; changing a control does not.
    void onlyEnterAndTheCheckMarkAsk()
    {
        auto *p = ac();
        QTRY_COMPARE(istekSayisi(), 1);
        ara(p, QStringLiteral("ABc Ş"));
        QTRY_COMPARE(istekSayisi(), 2);
        // The search text is sent in lower case, and the Turkish letter has to follow: "ABc Ş"
        // goes out as "abc ş".
        QCOMPARE(son().field(QStringLiteral("aranan")), QString::fromUtf8("abc ş"));
        QCOMPARE(Basma::bas(p->filtreButonu()), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        QCOMPARE(sec(p->modulAlani(), QStringLiteral("Kasa işlemleri")), QString());
        auto *kod = p->filtrePaneli()->findChild<QwInputField *>(QStringLiteral("ozelKod2"));
        QVERIFY(kod);
        ekran::yaz(kod, QStringLiteral("B2"));
        // A request that should not come cannot be waited for, so the test allows 100 ms for one
        // to show up and then finds the count still at 2.
        QTest::qWait(100);
        QCOMPARE(istekSayisi(), 2);
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(istekSayisi(), 3);
        QVERIFY(!p->filtrePaneli()->isVisible());
        QCOMPARE(son().field(QStringLiteral("module_nr")), QStringLiteral("10"));
        // The special code keeps its capital letter, unlike the search text.
        QCOMPARE(son().field(QStringLiteral("specode2")), QStringLiteral("B2"));
        // The text of the earlier search goes along with the panel's request; the check mark adds
        // to the search and does not replace it.
        QCOMPARE(son().field(QStringLiteral("aranan")), QString::fromUtf8("abc ş"));
    }

    void aSalesmanFixesTheFilter_data()
    {
        QTest::addColumn<qint64>("satisElemani");
        QTest::addColumn<bool>("alanVar");
        QTest::addColumn<QString>("gonderilen");
        // With salesman 7 given, the page offers no salesman field and sends 7. With -1 the field
        // is there and -1 is sent until someone is chosen.
        QTest::newRow("the end of day's salesman") << qint64(7) << false << QStringLiteral("7");
        QTest::newRow("none chosen") << qint64(-1) << true << QStringLiteral("-1");
    }
    void aSalesmanFixesTheFilter()
    {
        QFETCH(qint64, satisElemani);
        QFETCH(bool, alanVar);
        QFETCH(QString, gonderilen);
        // The salesman is stored before the page opens, because the drop-down's entries are
        // compared below without a further wait.
        QVERIFY(satirEkle("M_SLSMAN", Json{{"LOGICALREF", 7}, {"DEFINITION_", "Elif Demir"}}));
        CariRaporlariArgumanlari a;
        a.satisElemani = satisElemani;
        // February dates lie outside the clock's day, so a page that fell back to its default
        // dates would be noticed.
        a.tarih1 = QDate(2024, 2, 1);
        a.tarih2 = QDate(2024, 2, 29);
        auto *p = ac(a);
        QTRY_COMPARE(istekSayisi(), 1);
        QCOMPARE(bool(p->satisElemaniAlani()), alanVar);
        // The accessor and the panel's own children are both checked, so a field that is merely
        // forgotten by the page but still sits in the panel fails too.
        QCOMPARE(bool(p->filtrePaneli()->findChild<QwDropdownButtonFormField *>(QStringLiteral("satisElemani"))), alanVar);
        if (alanVar) {
            // The list holds the name alone, without a line for everyone, and nothing is shown as
            // chosen.
            QCOMPARE(girdiler(p->satisElemaniAlani()), QStringList{"Elif Demir"});
            QCOMPARE(p->satisElemaniAlani()->shownText(), QString());
        }
        ara(p, QStringLiteral("x"));
        QTRY_COMPARE(istekSayisi(), 2);
        // The loop covers the opening request and the search, so the given salesman and dates must
        // survive a new search.
        for (const RestRequest &r : m.istekler(kYol)) {
            QCOMPARE(r.field(QStringLiteral("satis_personel_id")), gonderilen);
            QCOMPARE(r.field(QStringLiteral("tarih1")), QStringLiteral("2024-02-01"));
            QCOMPARE(r.field(QStringLiteral("tarih2")), QStringLiteral("2024-02-29"));
        }
    }

    void cellsColoursAndTotalsShowTheReply()
    {
        // The totals are deliberately not the sums of the rows, so the labels can match only if
        // they show the reply's own figures. The balance is credit less debit: 9000 - 12136.5 =
        // -3136.5, shown with (B).
        m.o.sv->setDefault(api(kYol), cevap(ornekSatirlar(), 9000, 12136.5));
        auto *p = ac();
        // satirlar() is null until the first reply has been taken in, so the pointer is tested
        // before the count.
        QTRY_VERIFY(p->satirlar() && p->satirlar()->satirSayisi() == 6);
        QCOMPARE(p->borcEtiketi()->text(), QStringLiteral("12.136,50"));
        QCOMPARE(p->alacakEtiketi()->text(), QStringLiteral("9.000,00"));
        QCOMPARE(p->bakiyeEtiketi()->text(), QStringLiteral("-3.136,50 (B)"));
        QStringList satirlar = hucreler(p->tablo());
        const QwAdvancedTableModel *model = p->tablo()->model();
        // The colour belongs to the whole row, so it is read from column 0 alone and appended to
        // the row's text.
        for (int r = 0; r < satirlar.size(); ++r)
            satirlar[r] += QStringLiteral(" | ") + renkAdi(model->data(model->index(r, 0), Qt::BackgroundRole).value<QColor>());
        QCOMPARE(satirlar, altin("cari_hareket_hucreleri.txt"));
        // A plain table: no grouping bar, no exports, no sort, no footer.
        QVERIFY(!p->tablo()->grupCubugu()->isVisible());
        QVERIFY(!p->tablo()->toplamEtiketi()->isVisible());
    }

    void theBalanceSign_data()
    {
        QTest::addColumn<double>("alacak");
        QTest::addColumn<double>("borc");
        QTest::addColumn<QString>("metin");
        QTest::newRow("equal") << 100.0 << 100.0 << QStringLiteral("0,00 (B)");
        // 100.004 - 100 leaves 0.004, which shows as 0,00 and has to carry (B) like an exact zero.
        // A plain test for a positive difference would give (A) here.
        QTest::newRow("below a cent") << 100.004 << 100.0 << QStringLiteral("0,00 (B)");
        QTest::newRow("credit") << 200.0 << 150.0 << QStringLiteral("50,00 (A)");
        QTest::newRow("debit") << 100.0 << 250.0 << QStringLiteral("-150,00 (B)");
    }
    void theBalanceSign()
    {
        QFETCH(double, alacak);
        QFETCH(double, borc);
        QFETCH(QString, metin);
        m.o.sv->setDefault(api(kYol), cevap(Json::array(), alacak, borc));
        auto *p = ac();
        QTRY_COMPARE(p->bakiyeEtiketi()->text(), metin);
    }

    void aModuleOffersItsTransactionTypes()
    {
        auto *p = ac();
        QTRY_COMPARE(istekSayisi(), 1);
        // Without a chosen module there is no transaction type field at all, so the accessor gives
        // null.
        QVERIFY(!p->islemTuruAlani());
        QCOMPARE(Basma::bas(p->filtreButonu()), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        QCOMPARE(sec(p->modulAlani(), QStringLiteral("Fatura")), QString());
        QTRY_VERIFY(p->islemTuruAlani());
        QCOMPARE(girdiler(p->islemTuruAlani()),
                 (QStringList{"Tümü", "Toptan satış faturası", "Perakende satış faturası", "Satınalma faturası"}));
        QCOMPARE(sec(p->islemTuruAlani(), QStringLiteral("Toptan satış faturası")), QString());
        // The choice is in the filter at once, before the check mark is pressed; the check mark
        // merely sends it.
        QCOMPARE(QevAlan::tamSayi(p->filtre(), "TRCODE"), 38);
        // A type of the invoices does not stay chosen under the account slips.
        QCOMPARE(sec(p->modulAlani(), QStringLiteral("Cari Hesap Fişleri")), QString());
        // The field remains but its lines are exchanged, hence the wait. The chosen 38 must fall
        // back to -1, or the request would ask for an invoice type among the account slips.
        QTRY_COMPARE(girdiler(p->islemTuruAlani()), (QStringList{"Tümü", "Kredi Kartı Fişleri"}));
        QCOMPARE(QevAlan::tamSayi(p->filtre(), "TRCODE"), -1);
        // A type is chosen again first, so that the next step shows it being cleared and does not
        // just find the -1 from before.
        QCOMPARE(sec(p->islemTuruAlani(), QStringLiteral("Kredi Kartı Fişleri")), QString());
        QCOMPARE(sec(p->modulAlani(), QStringLiteral("Diğer işlemler")), QString());
        QTRY_VERIFY(!p->islemTuruAlani());
        // The field has gone, so a value left behind could no longer be seen or changed, yet it
        // would still be sent.
        QCOMPARE(QevAlan::tamSayi(p->filtre(), "TRCODE"), -1);
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        // The second request after the opening one: none of the choices above sent anything.
        QTRY_COMPARE(istekSayisi(), 2);
        // This module has its own number, -99, which must stay distinct from the -1 of no module.
        QCOMPARE(son().field(QStringLiteral("module_nr")), QStringLiteral("-99"));
        QCOMPARE(son().field(QStringLiteral("tr_code")), QStringLiteral("-1"));
    }

    void onlyAMovementWithLinesOpens_data()
    {
        QTest::addColumn<int>("satir");
        QTest::addColumn<QString>("acilan");
        // The expected text names the source and the code that the detail page is opened for; an
        // empty text means that the click opens nothing. The "cari" part is constant, so ref and
        // trCode are what tells the rows apart.
        QTest::newRow("invoice 38 with its source") << 0 << QStringLiteral("{\"ref\":9003,\"trCode\":38,\"cari\":null}");
        QTest::newRow("invoice 38 without a source") << 1 << QString();
        QTest::newRow("cheque 61") << 2 << QStringLiteral("{\"ref\":7001,\"trCode\":61,\"cari\":null}");
        QTest::newRow("order -1") << 3 << QStringLiteral("{\"ref\":80001,\"trCode\":-1,\"cari\":null}");
        // This row has a source, 55, and still opens nothing: the code decides as well as the
        // source.
        QTest::newRow("collection 1") << 4 << QString();
        QTest::newRow("order return 82") << 5 << QStringLiteral("{\"ref\":12,\"trCode\":82,\"cari\":null}");
    }
    void onlyAMovementWithLinesOpens()
    {
        QFETCH(int, satir);
        QFETCH(QString, acilan);
        m.o.sv->setDefault(api(kYol), cevap(ornekSatirlar(), 0, 0));
        auto *p = ac();
        QTRY_VERIFY(p->satirlar() && p->satirlar()->satirSayisi() == 6);
        QTableView *v = p->tablo()->govde();
        // The table has to be on screen before the click, as the cell's rectangle is taken from
        // its layout.
        QTRY_VERIFY(v->isVisible());
        const QModelIndex ix = v->model()->index(satir, 0);
        // A row below the visible part would have its rectangle outside the viewport, and the
        // click would miss it.
        v->scrollTo(ix);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        // Gives a wrongly opened page time to be recorded before the empty cases compare with 0.
        QTest::qWait(50);
        const auto sayfalar = m.cagrilar("page");
        if (acilan.isEmpty()) {
            QCOMPARE(sayfalar.size(), size_t(0));
            return;
        }
        QTRY_COMPARE(m.cagrilar("page").size(), size_t(1));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("MusteriExtreDetayPage"));
        // The recorded call is checked by its title; the target is worked out from the same row by
        // detayHedefi, the source first and the code second.
        const auto hedef = CariRaporlariPage::detayHedefi(p->satirlar()->satir(size_t(satir)));
        QVERIFY(hedef);
        QCOMPARE(QStringLiteral("{\"ref\":%1,\"trCode\":%2,\"cari\":null}").arg(hedef->first).arg(hedef->second), acilan);
    }

    // A failed call, and a reply without the rows, keep what was shown and say so once.
    void aFailureKeepsTheRowsAndSaysSo()
    {
        // The replies are used in this order: the first fills the screen at opening, and the next
        // three answer the searches with an error code, a success without the rows key and a body
        // that is not JSON.
        m.o.sv->enqueue(api(kYol), cevap(ornekSatirlar(), 9000, 100));
        m.o.sv->enqueue(api(kYol), zarf(99, Json(), "Sunucu hatası"));
        m.o.sv->enqueue(api(kYol), zarf(1, Json{{"Baska", Json::array()}}));
        m.o.sv->enqueue(api(kYol), RestReply(200, "{bozuk"));
        auto *p = ac();
        QTRY_VERIFY(p->satirlar() && p->satirlar()->satirSayisi() == 6);
        for (int i = 1; i <= 3; ++i) {
            ara(p, QStringLiteral("x"));
            // The count must equal the round number, so one failure may give exactly one alert.
            QTRY_COMPARE(m.cagrilar("alert").size(), size_t(i));
            // The same general text appears in the three cases; the server's own message is not
            // shown.
            QCOMPARE(m.cagrilar("alert").back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
            QCOMPARE(p->satirlar()->satirSayisi(), size_t(6));
            // The row store and the table's model are checked separately, since clearing either
            // one would empty the screen.
            QCOMPARE(p->tablo()->model()->rowCount(), 6);
            QCOMPARE(p->alacakEtiketi()->text(), QStringLiteral("9.000,00"));
        }
        QCOMPARE(p->bekleyen(), 0);
    }

    void anOvertakenReplyIsDropped()
    {
        Json eski = Json::array({hareket("Eski", "2024-03-05T00:00:00", 1, 0, 1)});
        Json yeni = Json::array({hareket("Yeni", "2024-03-05T00:00:00", 1, 0, 2), hareket("Yeni 2", nullptr, 1, 0, 3)});
        // The opening request is answered 800 ms late, after the search's reply. The row counts 1
        // and 2 and the credits 1 and 5 tell which reply the screen shows.
        m.o.sv->enqueue(api(kYol), cevap(eski, 1, 0).after(std::chrono::milliseconds(800)));
        m.o.sv->enqueue(api(kYol), cevap(yeni, 5, 0));
        auto *p = ac();
        // The opening request has to be out before the search, otherwise the queued replies would
        // go to the wrong requests.
        QTRY_COMPARE(istekSayisi(), 1);
        ara(p, QStringLiteral("yeni"));
        QTRY_VERIFY(p->satirlar() && p->satirlar()->satirSayisi() == 2);
        // Comparing earlier would prove nothing: the late reply must have come in before it can be
        // seen that it changed nothing.
        QTRY_COMPARE_WITH_TIMEOUT(p->bekleyen(), 0, 5000);
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(2));
        QCOMPARE(p->alacakEtiketi()->text(), QStringLiteral("5,00"));
        // Dropping an overtaken reply is not a failure, so no alert is due.
        QCOMPARE(m.cagrilar("alert").size(), size_t(0));
    }
};

QEV_TEST_CLASS(CariRaporlariTest)

#include "cariraporlaritest.moc"
