// The monthly income and expense pivots, the service totals, the detailed stock movements,
// the unsold and best-selling items and the item status: the forms of each mode and opener,
// the pivot's groups, months, warehouse names and total, the salesman's view, the item and
// special-code pickers, the total columns switched without a request, and the status
// report's code-1 rule and its tap into the movements.
#include "raporfixture.h"
#include "basma.h"

#include "classes/ortak.h"
#include "classes/qevsatirdeposu.h"
#include "qevtestregistry.h"
#include "pages/raporlar/rapor_gelir_gider/hizmetgelirgiderpage.h"
#include "pages/raporlar/rapor_gelir_gider/raporhizmetgelirgiderv2page.h"
#include "pages/raporlar/rapor_stok/malzemeraporlaripage.h"
#include "pages/raporlar/rapor_stok/rapormalzemedurumpage.h"
#include "pages/raporlar/rapor_stok/stokraporlaripage.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwinputfield.h"
#include "ui/qwlisttilesecim.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwyanpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace rapor;

namespace {

// Lists the data fields of the table's columns from left to right, so a test can check which
// columns there are and their order apart from their headings.
QStringList alanAdlari(const QwAdvancedTable *t)
{
    QStringList l;
    for (const QwCell &c : *t->columns())
        l << c.dataField;
    return l;
}

// Builds one movement row of a reply. A null kod or tutar leaves its field out instead of writing
// a null, so satir(Json(), "Kodsuz", 2, 7) has no CODE. tutar is Json so that an amount can also
// come as text, such as "50".
Json satir(Json kod, const char *tanim, int ay, Json tutar, Json ekler = Json::object())
{
    Json r{{"IS_DEFINITION", tanim}, {"ITEM_SPECODE", "S"}, {"MONTH_", ay}};
    if (!kod.is_null())
        r["CODE"] = kod;
    if (!tutar.is_null())
        r["LINENET"] = tutar;
    // The extra fields come last, so one that bears the name of a field above replaces its value.
    for (auto it = ekler.begin(); it != ekler.end(); ++it)
        r[it.key()] = it.value();
    return r;
}

} // namespace

// Checks the report pages against scripted replies held by m. A test sets the reply of a path,
// opens a page with m.ac, waits until its rows are there and nothing is pending, and then compares
// the form the page sent with what it shows. The requests of a path pile up during a test, so an
// index such as [1] depends on the runs before it, and an unchanged count proves that an action
// sent nothing. Pages given saat() take their time from the fixture, so their dates can be written
// out as text.
class StokGelirGiderTest : public QObject
{
    Q_OBJECT
    Makine m;

private Q_SLOTS:
    // m.ac() without a page opens the fixture, while the overload with a page shows that page and
    // returns it. Opening it anew for each test lets the request indexes start at 0 again.
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void eachModeAsksForItsLines_data()
    {
        QTest::addColumn<int>("mod");
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<QStringList>("form");
        // The range ends at the clock's moment and starts 365 days earlier at the same time of
        // day. A leap day lies in between, so the start falls on the 6th where the end is the 5th.
        const QString t1 = QStringLiteral("tarih1=2023-03-06 14:07:09.000"), t2 = QStringLiteral("tarih2=2024-03-05 14:07:09.000");
        // The modes differ in three fields: the movement codes, the line type and the
        // sadeceSatisElemanlilar flag. The list is compared as a whole, so the order of the fields
        // counts too.
        auto f = [&](const char *kodlar, const char *tur, const char *sadece) {
            return QStringList{"aranan=", QStringLiteral("trCodeArray=") + kodlar, QStringLiteral("lineType=") + tur,
                               "depoNr=-1", "itemSpecode=", "fisSpecode=", t1, t2,
                               QStringLiteral("sadeceSatisElemanlilar=") + sadece, "cancelled=0"};
        };
        QTest::newRow("expenses") << 0 << "Gider Toplamları" << f("[1,4]", "4", "0");
        QTest::newRow("income") << 1 << "Gelir Toplamları" << f("[9]", "4", "0");
        QTest::newRow("employees") << 3 << "Çalışan Masrafları" << f("[1,4]", "4", "1");
        QTest::newRow("sales") << 4 << "Aylık Satış Ciroları" << f("[7,8]", "0", "0");
        QTest::newRow("purchases") << 5 << "Aylık Satınalmalar" << f("[1]", "0", "0");
    }
    void eachModeAsksForItsLines()
    {
        QFETCH(int, mod);
        QFETCH(QString, baslik);
        QFETCH(QStringList, form);
        // An accepted reply with no rows still gives the page a row store, so the wait below ends,
        // and the total is written as 0,00 instead of being left blank.
        m.o.sv->setDefault(api("/Raporlar/MalzemeHareketRaporlari"), zarf(1, Json::array()));
        auto *p = m.ac(new RaporHizmetGelirGiderV2Page(mod, saat()));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->baslikEtiketi()->text(), baslik);
        QCOMPARE(alanlar(m.istekler("/Raporlar/MalzemeHareketRaporlari")[0]), form);
        QVERIFY(!m.cagrilar("loading").empty());
        QCOMPARE(p->toplamEtiketi()->text(), QStringLiteral("Toplam: 0,00"));
    }

    void thePivotGroupsSumsAndNamesItsRows()
    {
        // The warehouses are stored before the page opens, and LOGICALREF differs from NR on
        // purpose of the match: SOURCEINDEX 5 finds Şube, whose NR is 5 and whose LOGICALREF is 2.
        QVERIFY(satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 1}, {"NR", 0}, {"NAME", "Merkez Depo"}}));
        QVERIFY(satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 2}, {"NR", 5}, {"NAME", "Şube"}}));
        const char *yol = "/Raporlar/MalzemeHareketRaporlari";
        // Six rows become three. K1 has 100 and the text "50" in January and a March row without
        // an amount, which makes 150 and leaves March at 0. The two rows without a code share one
        // group, 7 + 3 = 10, and K2 has 10 in month 13. The first row of a group gives its name
        // and warehouse, so K1 stays Kira and Şube although a later row says Başka and SOURCEINDEX
        // 0.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({satir("K1", "Kira", 1, 100, Json{{"SOURCEINDEX", 5}}),
                                                          satir(Json(), "Kodsuz", 2, 7),
                                                          satir("K1", "Başka", 1, "50", Json{{"SOURCEINDEX", 0}}),
                                                          satir("K2", "Yakıt", 13, 10, Json{{"SOURCEINDEX", 9}}),
                                                          satir("K1", "Kira", 3, Json()), satir(Json(), "Kodsuz 2", 2, 3)})));
        auto *p = m.ac(new RaporHizmetGelirGiderV2Page(0, saat()));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(alanAdlari(p->tablo()).mid(0, 5), (QStringList{"IS_DEFINITION", "AMBAR", "SPECODE", "LINENET", "OCAK"}));
        QCOMPARE(p->tablo()->columns()->at(0).minWidth, 300.0);
        QCOMPARE(p->tablo()->columns()->at(4).header, QStringLiteral("Ocak"));
        QCOMPARE(p->tablo()->columns()->back().header, QStringLiteral("Aralık"));
        QTRY_COMPARE(hucreler(p->tablo()).size(), 3);
        const auto d = p->satirlar();
        QStringList l;
        for (size_t i = 0; i < d->satirSayisi(); ++i) {
            const Json r = d->satir(i);
            // The -1 tells a missing field from a real 0: a month without movements has to hold 0
            // in the row, not be absent from it.
            l << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(QevAlan::duzMetin(r, "IS_DEFINITION"), QevAlan::duzMetin(r, "AMBAR"))
                     .arg(QevAlan::ondalik(r, "LINENET").value_or(-1)).arg(QevAlan::ondalik(r, "OCAK").value_or(-1))
                     .arg(QevAlan::ondalik(r, "SUBAT").value_or(-1)).arg(QevAlan::ondalik(r, "MART").value_or(-1));
        }
        // A month outside 1–12 counts in the total only; an unknown warehouse leaves "Depo" empty.
        QCOMPARE(l, (QStringList{"Kira|Şube|150|150|0|0", "Kodsuz||10|0|10|0", "Yakıt||10|0|0|0"}));
        // 150 + 10 + 10, so the amount of month 13 is in the total though no month column shows
        // it.
        QCOMPARE(p->toplam(), 170.0);
        QCOMPARE(p->toplamEtiketi()->text(), QStringLiteral("Toplam: 170,00"));
        // "Tümü" first; the drawer's warehouse, its search text (one run only) and "Ara".
        QCOMPARE(p->depoAlani()->entries().at(0), (std::pair<QString, QString>{"-1", "Tümü"}));
        QCOMPARE(p->depoAlani()->entries().size(), 3);
        QCOMPARE(Basma::bas(p->filtreButonu()), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        {
            // The combo box is chosen by position while the form sends the key, so the position of
            // key 5 is looked up and the test does not rely on the order of the list.
            const auto girdiler = p->depoAlani()->entries();
            int sira = -1;
            for (int i = 0; i < girdiler.size(); ++i)
                if (girdiler[i].first == QStringLiteral("5"))
                    sira = i;
            QCOMPARE(Basma::sec(p->depoAlani()->comboBox(), sira), QString());
        }
        // Typing in the bar also fills the drawer's field and sends nothing. The request goes with
        // the button, which closes the panel, and the text is emptied once that run has used it.
        ekran::yaz(p->aramaCubugu()->field(), QStringLiteral("kira"));
        QCOMPARE(p->findChild<QwInputField *>(QStringLiteral("drawerArama"))->text(), QStringLiteral("kira"));
        QCOMPARE(m.istekler(yol).size(), 1);
        QCOMPARE(Basma::bas(p->araButonu()), QString());
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QVERIFY(!p->filtrePaneli()->isVisible());
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("depoNr")), QStringLiteral("5"));
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("aranan")), QStringLiteral("kira"));
        QCOMPARE(p->aramaMetni()->text(), QString());
        // The run in hand must be over before Return starts the next one, which carries an empty
        // aranan because the search text is already gone.
        QTRY_VERIFY(p->bekleyen() == 0);
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(m.istekler(yol).size(), 3);
        QCOMPARE(m.istekler(yol)[2].field(QStringLiteral("aranan")), QString());
        // A failed reply keeps the rows and the total, with the generic alert.
        m.o.sv->setDefault(api(yol), zarf(99, Json(), "yok"));
        QTRY_VERIFY(p->bekleyen() == 0);
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        // One alert, and below it the three rows and the 170 of the last good reply: the failed
        // one has code 99 and null data and must not clear them.
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(3));
        QCOMPARE(p->toplam(), 170.0);
    }

    void salesmenAndCustomersKeyTheirRows()
    {
        QVERIFY(satirEkle("M_SLSMAN", Json{{"LOGICALREF", 701}, {"CODE", "SE1"}, {"DEFINITION_", "Elif Demir"}}));
        m.o.sv->setDefault(api("/Raporlar/MalzemeHareketRaporlari"),
                           zarf(1, Json::array({satir("A", "x", 1, 5, Json{{"SALESMANREF", 701}, {"CLIENT_DEF", "Kaya"}}),
                                                satir("B", "y", 1, 6, Json{{"CLIENT_DEF", "Ege"}}),
                                                satir("C", "z", 2, 7, Json{{"SALESMANREF", 999}, {"CLIENT_DEF", "Kaya"}})})));
        // 701 is found in M_SLSMAN and gives the name. The row without a salesman and the row with
        // the unknown 999 both show an empty name, yet they are not merged into one.
        auto *calisan = m.ac(new RaporHizmetGelirGiderV2Page(3, saat()));
        QTRY_VERIFY(calisan->satirlar() && calisan->bekleyen() == 0);
        QStringList l;
        for (size_t i = 0; i < calisan->satirlar()->satirSayisi(); ++i)
            l << QevAlan::duzMetin(calisan->satirlar()->satir(i), "SATIS_ELEMANI");
        QCOMPARE(l, (QStringList{"Elif Demir", "", ""}));
        QCOMPARE(alanAdlari(calisan->tablo()).first(), QStringLiteral("SATIS_ELEMANI"));
        // The same reply seen by customer: Kaya's two rows have the codes A and C but meet in one,
        // 5 + 7 = 12, and with Ege's 6 the total is 18.
        auto *cari = m.ac(new RaporHizmetGelirGiderV2Page(4, saat()));
        QTRY_VERIFY(cari->satirlar() && cari->bekleyen() == 0);
        QCOMPARE(cari->satirlar()->satirSayisi(), size_t(2));
        QCOMPARE(QevAlan::ondalik(cari->satirlar()->satir(0), "LINENET"), 12.0);
        QCOMPARE(QevAlan::duzMetin(cari->satirlar()->satir(0), "CARI"), QStringLiteral("Kaya"));
        QCOMPARE(cari->toplam(), 18.0);
    }

    void serviceTotalsPerCode()
    {
        // K1 comes twice under different names and in different months. The amounts still meet,
        // 100 + 20 = 120, and the first name stays.
        m.o.sv->setDefault(api("/Raporlar/MalzemeHareketRaporlari"),
                           zarf(1, Json::array({satir("K1", "Kira", 1, 100), satir("K2", "Yakıt", 1, 5), satir("K1", "Kira 2", 2, 20)})));
        auto *p = m.ac(new HizmetGelirGiderPage);
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Gider Toplamları"));
        // Unlike the pivot's form, this one has empty dates, warehouse 0 instead of -1 and the
        // single code 4.
        QCOMPARE(alanlar(m.istekler("/Raporlar/MalzemeHareketRaporlari")[0]),
                 (QStringList{"aranan=", "trCodeArray=[4]", "lineType=4", "depoNr=0", "itemSpecode=", "fisSpecode=", "tarih1=",
                              "tarih2=", "sadeceSatisElemanlilar=0", "cancelled=0"}));
        QCOMPARE(hucreler(p->tablo()), (QStringList{"K1 | Kira | 120,00", "K2 | Yakıt | 5,00"}));
    }

    void stockMovementsFromEachOpener()
    {
        const char *yol = "/Raporlar/DetayliStokHareketleri";
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({Json{{"ITEM_CODE", "X"}, {"AMOUNT", 2}}})));
        // Opened without arguments, the report covers the clock's day alone: both dates are the
        // same and carry no time, and the person and the item are -1.
        auto *menu = m.ac(new StokRaporlariPage({}, saat()));
        QTRY_VERIFY(menu->satirlar() && menu->bekleyen() == 0);
        QCOMPARE(alanlar(m.istekler(yol)[0]),
                 (QStringList{"aranan=", "specode=", "specode2=", "specode3=", "specode4=", "specode5=", "hareketOzelKodu=",
                              "malzemeGrupKodu=", "tarih1=2024-03-05", "tarih2=2024-03-05", "tr_code=-1", "iptal=0",
                              "aktiflik=-1", "depoNr=0", "cariId=0", "satis_personel_id=-1", "stok_id=-1"}));
        QVERIFY(!m.cagrilar("loading").empty());
        QCOMPARE(menu->tablo()->columns()->size(), size_t(13));
        QCOMPARE(menu->tablo()->columns()->back().header, Static::getLangData("kar") + QStringLiteral(" (T)"));
        QVERIFY(menu->filtrePaneli());
        // "Tümü" heads the personnel.
        QCOMPARE(QevAlan::tamSayi(menu->personeller()[0], "CLIENT_SLSMAN_REF"), -1);

        // Opened for an item, the range reaches back to a first of January instead of covering one
        // day. The opener's text goes out as aranan, but the search field itself stays empty.
        auto *stok = m.ac(new StokRaporlariPage(StokRaporuArgumanlari::argumanlardan(Json{{"aranan", "X"}, {"stokID", 42}}), saat()));
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        const RestRequest r = m.istekler(yol)[1];
        QCOMPARE(r.field(QStringLiteral("aranan")), QStringLiteral("X"));
        QCOMPARE(r.field(QStringLiteral("stok_id")), QStringLiteral("42"));
        QCOMPARE(r.field(QStringLiteral("tarih1")), QStringLiteral("2023-01-01"));
        QCOMPARE(r.field(QStringLiteral("tarih2")), QStringLiteral("2024-03-05"));
        QCOMPARE(stok->aramaMetni()->text(), QString());
        // An empty submit sends an empty aranan; the item stays.
        QTRY_VERIFY(stok->bekleyen() == 0);
        QTest::keyClick(stok->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(m.istekler(yol).size(), 3);
        QCOMPARE(m.istekler(yol)[2].field(QStringLiteral("aranan")), QString());
        QCOMPARE(m.istekler(yol)[2].field(QStringLiteral("stok_id")), QStringLiteral("42"));

        // Even with satisElemani at -1, the number the menu's request carries too, this opener
        // gets the salesman's view: 11 columns instead of 13, and neither a filter panel nor its
        // button. The opener's dates lose their time part in the form.
        auto *satici = m.ac(new StokRaporlariPage(
            StokRaporuArgumanlari::argumanlardan(Json{{"aranan", ""}, {"tarih1", "2024-02-01T00:00:00.000"},
                                                      {"tarih2", "2024-02-29T00:00:00.000"}, {"satisElemani", -1}}),
            saat()));
        QTRY_COMPARE(m.istekler(yol).size(), 4);
        QVERIFY(satici->satisElemaniGorunumu());
        QVERIFY(!satici->filtrePaneli() && !satici->filtreButonu());
        QCOMPARE(satici->tablo()->columns()->size(), size_t(11));
        QCOMPARE(m.istekler(yol)[3].field(QStringLiteral("tarih1")), QStringLiteral("2024-02-01"));
        QCOMPARE(m.istekler(yol)[3].field(QStringLiteral("tarih2")), QStringLiteral("2024-02-29"));
        QCOMPARE(m.istekler(yol)[3].field(QStringLiteral("satis_personel_id")), QStringLiteral("-1"));
    }

    void theItemAndCodePickersFillTheFilter()
    {
        const char *yol = "/Raporlar/DetayliStokHareketleri";
        m.o.sv->setDefault(api(yol), zarf(1, Json::array()));
        auto *p = m.ac(new StokRaporlariPage({}, saat()));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->malzemeSatiri()->valueText(), QStringLiteral("Seçmek için tıklayınız."));
        // The answer is queued before the press, because the press opens the picker and the dialog
        // service replies in its place.
        m.dialogs->cevapla(Json{{"LOGICALREF", 1001}, {"CODE", "URN-001"}, {"NAME", "Rize Çayı"}});
        QCOMPARE(Basma::bas(p->filtreButonu()), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        QCOMPARE(Basma::bas(p->malzemeSatiri()), QString());
        QCOMPARE(m.cagrilar("page").back().baslik, QStringLiteral("StokListePage"));
        // Choosing an item runs the report at once, without the confirm button. CODE goes out as
        // aranan, LOGICALREF as stok_id, and NAME is what the row shows.
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("aranan")), QStringLiteral("URN-001"));
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("stok_id")), QStringLiteral("1001"));
        QCOMPARE(p->malzemeSatiri()->valueText(), QStringLiteral("Rize Çayı"));
        // Closed without an item: both cleared, and it runs.
        calistir(p->stokKartiSec());
        QTRY_COMPARE(m.istekler(yol).size(), 3);
        QCOMPARE(m.istekler(yol)[2].field(QStringLiteral("aranan")), QString());
        QCOMPARE(m.istekler(yol)[2].field(QStringLiteral("stok_id")), QStringLiteral("-1"));
        // A returned special code fills SPECODE1; it goes with the next run.
        m.dialogs->cevapla(Json("OZ-1"));
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("ozelKodSec"))), QString());
        QTRY_COMPARE(p->ozelKodAlani()->text(), QStringLiteral("OZ-1"));
        QCOMPARE(m.cagrilar("page").back().baslik, QStringLiteral("BelgeKodTanimlariPage"));
        QCOMPARE(p->ozelKodAlani()->text(), QStringLiteral("OZ-1"));
        // Unlike the item, a chosen special code sends nothing by itself: the count is still 3 and
        // becomes 4 with the confirm button.
        QCOMPARE(m.istekler(yol).size(), 3);
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.istekler(yol).size(), 4);
        QCOMPARE(m.istekler(yol)[3].field(QStringLiteral("specode")), QStringLiteral("OZ-1"));
    }

    void unsoldAndBestSellers()
    {
        const char *yol = "/Raporlar/SatilmayanVeCokSatilanUrunler";
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({Json{{"ITEM_CODE", "URN-1"}, {"IS_DEFINITION", "Çay"}},
                                                          Json{{"ITEM_CODE", "URN-2"}, {"IS_DEFINITION", "Kahve"}}})));
        auto *p = m.ac(MalzemeRaporlariPage::argumanlardan(Json{{"mod", 0}}));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Satılmayan Ürünler"));
        // This page was not given the fixture's clock, so the expected dates are worked out from
        // its own end date. 2592000 seconds are 30 days of 86400.
        QCOMPARE(alanlar(m.istekler(yol)[0]), (QStringList{"tarih1=" + toQString(RaporlarBack::tarihSaat(p->bitis().addSecs(-2592000))),
                                                          "tarih2=" + toQString(RaporlarBack::tarihSaat(p->bitis())), "tur=0"}));
        QCOMPARE(p->tablo()->columns()->size(), size_t(6));
        // The box adds two columns, 6 to 8, and takes them away again over the same two rows,
        // while the count of requests stays 1.
        p->toplamKutusu()->setChecked(true);
        QTRY_COMPARE(p->tablo()->columns()->size(), size_t(8));
        QCOMPARE(p->tablo()->columns()->at(7).header, QStringLiteral("T.S. Tutarı"));
        QCOMPARE(p->tablo()->satirSayisi(), size_t(2));
        p->toplamKutusu()->setChecked(false);
        QTRY_COMPARE(p->tablo()->columns()->size(), size_t(6));
        QCOMPARE(m.istekler(yol).size(), 1);
        // "Aranacak Metin" narrows the rows of the next run, Turkish-folded; the request keeps three fields.
        QCOMPARE(MalzemeRaporlariPage::suzulmus(p->satirlar(), QStringLiteral("ÇAY"))->satirSayisi(), size_t(1));
        QCOMPARE(filtreleriAc(p), QString());
        ekran::yaz(p->findChild<QwInputField *>(QStringLiteral("arananMetin")), QStringLiteral("ÇAY"));
        QCOMPARE(p->findChild<QwInputField *>(QStringLiteral("arananMetin"))->text(), QStringLiteral("ÇAY"));
        QCOMPARE(m.istekler(yol).size(), 1);
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        // The reply still has two rows and the page drops Kahve itself, since the text is not
        // among the fields sent: the two dates and tur.
        QTRY_COMPARE(p->tablo()->satirSayisi(), size_t(1));
        QCOMPARE(m.istekler(yol)[1].fieldNames().size(), 3);

        auto *cok = m.ac(new MalzemeRaporlariPage(1, saat()));
        QTRY_VERIFY(cok->satirlar() && cok->bekleyen() == 0);
        QCOMPARE(cok->baslikEtiketi()->text(), QStringLiteral("En Çok Satan Ürünler"));
        QVERIFY(!cok->toplamKutusu());
        QCOMPARE(cok->tablo()->columns()->size(), size_t(8));
        QCOMPARE(m.istekler(yol)[2].field(QStringLiteral("tur")), QStringLiteral("1"));
    }

    void itemStatusTakesOnlyCodeOne()
    {
        const char *yol = "/Raporlar/MalzemeDurumRaporu";
        // Queued replies are used up in the order they were added: code 1 with two rows, then code
        // 2 with none. The second row has no amounts, so the total is the first row's 100.
        m.o.sv->enqueue(api(yol), zarf(1, Json::array({Json{{"MALZEME_KODU", "URN-1"}, {"SATIS_TUTARI", 1250.5},
                                                            {"SATINALMA_TUTARI", 1250.5}, {"ENVANTER_TUTARI", 100}},
                                                       Json{{"MALZEME_KODU", ""}}})));
        m.o.sv->enqueue(api(yol), zarf(2, Json::array()));
        m.o.sv->setDefault(api("/Raporlar/DetayliStokHareketleri"), zarf(1, Json::array()));
        auto *p = m.ac(new RaporMalzemeDurumPage);
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(alanlar(m.istekler(yol)[0]), QStringList{"aranan="});
        QVERIFY(m.cagrilar("loading").empty());
        QCOMPARE(p->toplamEtiketi()->text(), QStringLiteral("Toplam: 100,00"));
        QCOMPARE(p->tablo()->columns()->size(), size_t(19));
        // hucreler joins the cells of a row with a bar, and splitting gives them back by column.
        // Both amounts are 1250.5, so the difference between 1.250,50 at 15 and 1250.5 at 17 comes
        // from the columns, not from the values.
        const QStringList h = hucreler(p->tablo()).at(0).split(QStringLiteral(" | "));
        QCOMPARE(h.at(15), QStringLiteral("1.250,50"));
        QCOMPARE(h.at(17), QStringLiteral("1250.5"));
        // This run gets the reply with code 2 and an empty list; the two rows and the total must
        // outlive it.
        QTest::mouseClick(p->aramaCubugu()->searchButton(), Qt::LeftButton);
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QTRY_VERIFY(p->bekleyen() == 0);
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(2));
        QCOMPARE(p->toplam(), 100.0);
        // A tap opens the item's movements from 1 January 2023; an empty code starts today.
        [[maybe_unused]] auto a = p->satirSecildi(p->satirlar()->satir(0));
        // The cast gives null while another kind of page is on top, so the wait ends with s
        // pointing to the movement report that the tap opened.
        StokRaporlariPage *s = nullptr;
        QTRY_VERIFY((s = qobject_cast<StokRaporlariPage *>(m.o.nav->topPage())));
        QCOMPARE(QevAlan::duzMetin(s->filtre(), "ARANAN"), QStringLiteral("URN-1"));
        QVERIFY(QevAlan::duzMetin(s->filtre(), "TARIH1").startsWith(QStringLiteral("2023-01-01")));
        m.o.nav->pop();
        // The first movement report must have left the top before the second tap, or the next wait
        // could be met by the old page.
        QTRY_COMPARE(m.o.nav->topPage(), static_cast<QWidget *>(p));
        [[maybe_unused]] auto b = p->satirSecildi(p->satirlar()->satir(1));
        QTRY_VERIFY((s = qobject_cast<StokRaporlariPage *>(m.o.nav->topPage())) && s->satirlar());
        QVERIFY(!QevAlan::duzMetin(s->filtre(), "TARIH1").startsWith(QStringLiteral("2023-01-01")));
    }
};

QEV_TEST_CLASS(StokGelirGiderTest)

#include "stokgelirgidertest.moc"
