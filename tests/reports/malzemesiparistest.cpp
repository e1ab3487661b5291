// The item statement and inventory, the order movements, the serial/lot count and the
// pending orders per salesman: what each asks and when, the code-1 rule, the item picker,
// the warehouse choice and total, the grouping per item code, the two count tabs asked one
// after the other, and the pending lines' computed texts, filters and drawer.
#include "raporfixture.h"

#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirgorunumu.h"
#include "pages/raporlar/rapor_malzeme/rapormalzemeekstresipage.h"
#include "pages/raporlar/rapor_malzeme/rapormalzemeenvanterpage.h"
#include "pages/raporlar/rapor_malzeme/serilotsayimraporu.h"
#include "pages/raporlar/rapor_siparis/raporplasiyerbazlibekleyensiparislerpage.h"
#include "pages/raporlar/rapor_siparis/raporsiparisstokhareketleripage.h"
#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qevtabbar.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwnavigator.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwyanpanel.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

using namespace rapor;

namespace {

// A field of every row of a store or of a view of one.
template <class Satirlar>
QStringList hucre(const Satirlar &d, const char *alan)
{
    // Works on anything with satirSayisi() and satir(i). The values come out in row order as plain
    // text, so comparing the list checks the number of rows, their order and their content
    // together.
    QStringList l;
    for (size_t i = 0; i < d.satirSayisi(); ++i)
        l << QevAlan::duzMetin(QevAlan::deger(d.satir(i), alan));
    return l;
}


} // namespace

// The pages ask the server when they open, so each test sets the reply for a path before building
// its page. A later setDefault() on the same path replaces that reply for the requests that
// follow. Requests are counted per path over the whole test, including those of a second page.
class MalzemeSiparisTest : public QObject
{
    Q_OBJECT
    Makine m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void theStatementAsksForThePickedItemOnConfirm()
    {
        const char *yol = "/Raporlar/MalzemeEkstresi";
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({Json{{"ITMSC_NAME", "Çay"}, {"STRNS_LINETYPE", 0}, {"STRNS_TRCODE", 8},
                                                               {"STRNS_AMOUNT", 12.5}, {"USLINE_NAME", "Adet"}}})));
        auto *p = m.ac(new RaporMalzemeEkstresiPage);
        // The rows are null until a reply has been accepted, so both conditions are needed before
        // the table is read.
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(m.istekler(yol).size(), 1);
        // With no item picked the code goes as -1, not as an empty text.
        QCOMPARE(alanlar(m.istekler(yol)[0]), QStringList{"itemCode=-1"});
        QVERIFY(m.cagrilar("loading").empty());
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Malzeme Ekstresi"));
        QCOMPARE(p->altBaslikEtiketi()->text(), QStringLiteral("Ürün Seçilmemiş"));
        QCOMPARE(p->tablo()->columns()->size(), size_t(8));
        // The ERP's numbers as they are.
        QCOMPARE(hucreler(p->tablo()).first().section(QStringLiteral(" | "), 0, 2), QStringLiteral("Çay | 0 | 8"));
        // Picking changes the title at once and asks nothing; a closed picker keeps the item.
        m.dialogs->cevapla(Json{{"LOGICALREF", 1001}, {"CODE", "URN-001"}, {"NAME", "Rize Çayı"}});
        QCOMPARE(filtreleriAc(p), QString());
        // This press opens the picker, which returns the answer prepared above.
        QCOMPARE(Basma::bas(p->urunSatiri()), QString());
        QTRY_COMPARE(p->altBaslikEtiketi()->text(), QStringLiteral("Rize Çayı"));
        QCOMPARE(p->urunAdi()->text(), QStringLiteral("Rize Çayı"));
        QCOMPARE(m.cagrilar("page").back().baslik, QStringLiteral("StokListePage"));
        // No second answer was prepared, so this picker closes without an item. The test waits for
        // the second page call first, as otherwise the unchanged title could be read before the
        // picker had even opened.
        QCOMPARE(Basma::bas(p->urunSatiri()), QString());
        QTRY_COMPARE(m.cagrilar("page").size(), size_t(2));
        QCOMPARE(p->altBaslikEtiketi()->text(), QStringLiteral("Rize Çayı"));
        QCOMPARE(m.istekler(yol).size(), 1);
        // Only code 1 replaces the rows.
        m.o.sv->setDefault(api(yol), zarf(2, Json::array()));
        QCOMPARE(filtreleriAc(p), QString());
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        // The reply has code 2 and an empty list. Had it been taken over, the table would be
        // empty, so the one remaining row shows that it was ignored.
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        // The request carries the item's CODE, not its LOGICALREF of 1001.
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("itemCode")), QStringLiteral("URN-001"));
        // A request is recorded before its reply is handled, so the rows are counted only when
        // nothing is pending.
        QTRY_VERIFY(p->bekleyen() == 0);
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(1));
        // A failed call keeps them too, with the generic alert.
        m.o.sv->setDefault(api(yol), zarf(99, Json(), "yok"));
        QCOMPARE(filtreleriAc(p), QString());
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(1));
    }

    void theInventoryFiltersByWarehouseAndTotalsThePurchaseValue()
    {
        QVERIFY(satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 1}, {"NR", 0}, {"NAME", "Merkez Depo"}}));
        // LOGICALREF 2 and NR 5 differ on purpose: the filter below is chosen and sent as 5, which
        // shows that the number is used and not the reference.
        QVERIFY(satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 2}, {"NR", 5}, {"NAME", "Şube"}}));
        const char *yol = "/Raporlar/MalzemeEnvanterRaporu";
        m.o.sv->setDefault(api(yol), zarf(2, Json::array({Json{{"URUN_KODU", "A"}, {"SATINALMA_TUTAR", 100}}})));
        auto *p = m.ac(new RaporMalzemeEnvanterPage);
        // The rows stay null after a code 2 reply, so the test waits for the request count instead
        // of for rows.
        QTRY_VERIFY(m.istekler(yol).size() == 1 && p->bekleyen() == 0);
        QCOMPARE(alanlar(m.istekler(yol)[0]), (QStringList{"aranan=", "depoNR=-1"}));
        QVERIFY(m.cagrilar("loading").empty());
        // Before a reply of code 1 only "Tümü", and no rows.
        QCOMPARE(p->depoAlani()->entries(), (QList<std::pair<QString, QString>>{{"-1", "Tümü"}}));
        QVERIFY(!p->satirlar());
        // B has no amount and C has its amount as text. The total is 100.5 + 0 + 49.5 = 150, so a
        // missing value counts as zero and a numeric text is still added.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({Json{{"URUN_KODU", "A"}, {"SATINALMA_TUTAR", 100.5}},
                                                         Json{{"URUN_KODU", "B"}},
                                                         Json{{"URUN_KODU", "C"}, {"SATINALMA_TUTAR", "49.5"}}})));
        ekran::yaz(p->aramaCubugu()->field(), QStringLiteral("çay"));
        // Return in the search field sends the request without the drawer's check mark.
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("aranan")), QStringLiteral("çay"));
        QCOMPARE(p->getToplamTutar(), 150.0);
        QCOMPARE(p->toplamEtiketi()->text(), QStringLiteral("Toplam S.A.: 150,00 "));
        QVERIFY(p->toplamEtiketi()->styleSheet().contains(QStringLiteral("font-size:15px")));
        // "Tümü" and the two warehouses inserted above; the list is filled only with a code 1
        // reply.
        QCOMPARE(p->depoAlani()->entries().size(), 3);
        QCOMPARE(p->depoAlani()->entries().at(0).second, QStringLiteral("Tümü"));
        int tutar = 0;
        // Two columns share the header "Tutar", so a header alone does not identify a column here.
        // Each match adds 1.
        for (const QwCell &c : *p->tablo()->columns())
            tutar += c.header == QStringLiteral("Tutar");
        QCOMPARE(tutar, 2);
        // Warehouse 5 and the check mark; "Tümü" again sends -1.
        QCOMPARE(filtreleriAc(p), QString());
        QVERIFY(secim(p->depoAlani(), QStringLiteral("5")));
        // Still two requests: choosing a warehouse only sets the filter, and the check mark sends
        // it.
        QCOMPARE(m.istekler(yol).size(), 2);
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.istekler(yol).size(), 3);
        QCOMPARE(m.istekler(yol)[2].field(QStringLiteral("depoNR")), QStringLiteral("5"));
        QTRY_VERIFY(p->bekleyen() == 0);
        QCOMPARE(filtreleriAc(p), QString());
        QVERIFY(secim(p->depoAlani(), QStringLiteral("-1")));
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.istekler(yol).size(), 4);
        QCOMPARE(m.istekler(yol)[3].field(QStringLiteral("depoNR")), QStringLiteral("-1"));
        QTRY_VERIFY(p->bekleyen() == 0);
        // A failure keeps rows, total and warehouses.
        m.o.sv->setDefault(api(yol), zarf(99, Json(), "yok"));
        QCOMPARE(filtreleriAc(p), QString());
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        // The reply failed after rows had been shown, so the page must keep the last good state as
        // a whole. Rows without their total, or a total without its rows, would contradict each
        // other.
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(3));
        QCOMPARE(p->getToplamTutar(), 150.0);
        QCOMPARE(p->depoAlani()->entries().size(), 3);
    }

    void orderMovementsSumPerItemCode()
    {
        const char *yol = "/Raporlar/SiparisHareketRaporu";
        // Builds one order line. A null miktar leaves AMOUNT out, and each line has 1 pending and
        // 0.5 shipped, so the sums also tell how many lines went into a group.
        auto l = [](const char *kod, Json miktar, int tr, int depo, const char *birim) {
            Json r{{"IS_CODE", kod}, {"IS_DEFINITION", std::string(kod) + " ad"}, {"BIRIM_ADI", birim}, {"TRCODE", tr},
                   {"SOURCEINDEX", depo}, {"BEKLEYEN_MIKTAR", 1}, {"SHIPPEDAMOUNT", 0.5}};
            if (!miktar.is_null())
                r["AMOUNT"] = miktar;
            return r;
        };
        // The lines of A are not next to each other and differ in unit, type and warehouse, so the
        // grouping has to go by item code alone.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({l("A", 5, 2, 1, "Adet"), l("B", 2, 1, 0, "Kg"), l("A", 3, 1, 7, "Koli"),
                                                         l("A", Json(), 1, 7, "Koli")})));
        auto *p = m.ac(new RaporSiparisStokHareketleriPage);
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(alanlar(m.istekler(yol)[0]), (QStringList{"aranan=", "salesmanRef=-1"}));
        QVERIFY(m.cagrilar("loading").empty());
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Sipariş Hareketleri"));
        // Three lines of A give 3 pending, 5 + 3 + 0 = 8 ordered and 3 × 0.5 = 1.5 shipped. Unit,
        // type and warehouse come from the first line of the group: "Adet", "Alış" and 1, not
        // "Koli" and 7.
        QCOMPARE(hucreler(p->tablo()),
                 (QStringList{"A | A ad | Adet | 3 | 8 | 1.5 | Alış | 1", "B | B ad | Kg | 1 | 2 | 0.5 | Satış | 0"}));
        // Search and sort see the number behind "Alış".
        QCOMPARE(QevAlan::tamSayi(p->satirlar()->satir(0), "TRCODE"), 2);
        // The salesman goes as given; only code 1 replaces the rows.
        auto *se = m.ac(RaporSiparisStokHareketleriPage::argumanlardan(Json{{"satisElemani", 702}}));
        QTRY_VERIFY(se->satirlar() && se->bekleyen() == 0);
        QCOMPARE(m.istekler(yol).back().field(QStringLiteral("salesmanRef")), QStringLiteral("702"));
        m.o.sv->setDefault(api(yol), zarf(2, Json::array()));
        ekran::yaz(se->aramaCubugu()->field(), QStringLiteral("çay"));
        QTest::keyClick(se->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(m.istekler(yol).size(), 3);
        QCOMPARE(alanlar(m.istekler(yol)[2]), (QStringList{"aranan=çay", "salesmanRef=702"}));
        QTRY_VERIFY(se->bekleyen() == 0);
        // The ignored reply was empty, so the two groups from before must still be there.
        QCOMPARE(se->satirlar()->satirSayisi(), size_t(2));
        // The search text shown follows what was typed, even though the reply to it did not
        // replace the rows.
        QCOMPARE(se->aramaMetni()->text(), QStringLiteral("çay"));
    }

    void theSerialLotCountAsksOneAfterTheOther()
    {
        const char *olan = "/Raporlar/SeriLotSayimdaOlanUrunler", *atlanan = "/Raporlar/SeriLotSayimdaAtlananUrunler";
        // One row for the first tab and two for the second, so the row counts would reveal it if
        // the replies were swapped.
        const Json satir{{"DURUM", "Logoda yok"}, {"URUN_KODU", "U1"}, {"SERI_LOT_NO", "SN-1"}, {"TARIH", "2024-03-01T09:30:00"}};
        m.o.sv->setDefault(api(olan), zarf(1, Json::array({satir})));
        m.o.sv->setDefault(api(atlanan), zarf(1, Json::array({satir, satir})));
        auto *p = m.ac(new SerilotSayimRaporu);
        QTRY_VERIFY(p->yuklendi());
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Serilot Sayım Raporu"));
        QCOMPARE(p->sekmeler()->tabButtons().at(0)->text(), QStringLiteral("Sayımda Olup Logoda Olmayanlar"));
        QCOMPARE(p->sekmeler()->tabButtons().at(1)->text(), QStringLiteral("Logoda Olup Sayımda Olmayanlar"));
        QCOMPARE(m.istekler(olan).size(), 1);
        // The request has no form fields at all, so there is no filter to check.
        QCOMPARE(m.istekler(olan)[0].fieldNames(), QStringList());
        QCOMPARE(m.istekler(atlanan).size(), 1);
        // This list holds the requests of all paths in the order they arrived; the lists per path
        // could not show which of the two came first.
        const auto hepsi = m.o.sv->requests();
        int i1 = -1, i2 = -1;
        for (int i = 0; i < hepsi.size(); ++i) {
            if (hepsi[i].pathText() == api(olan))
                i1 = i;
            if (hepsi[i].pathText() == api(atlanan))
                i2 = i;
        }
        // The check on i1 matters: if the first request were missing, i1 would stay -1 and still
        // be less than i2.
        QVERIFY(i1 >= 0 && i1 < i2);
        // Fields absent from the row give empty cells and do not shift the others. The date is
        // written with day first and without seconds.
        QCOMPARE(hucreler(p->sayimdaOlanlar()), QStringList{"Logoda yok | U1 |  |  | SN-1 | 01/03/2024 09:30 | "});
        QCOMPARE(hucreler(p->atlananlar()).size(), 2);
        QVERIFY(m.cagrilar("loading").empty());
        // A failed first request leaves both tabs empty and asks nothing more.
        m.o.sv->setDefault(api(olan), zarf(99, Json(), "yok"));
        // The request counts go on from the first page. One request for the second path therefore
        // means that this page sent none.
        auto *bos = m.ac(new SerilotSayimRaporu);
        QTRY_VERIFY(bos->yuklendi());
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(m.istekler(atlanan).size(), 1);
        QCOMPARE(hucreler(bos->sayimdaOlanlar()).size(), 0);
        QCOMPARE(hucreler(bos->atlananlar()).size(), 0);
    }

    // Qt Test calls this first and then runs the test of the same name once for each row added
    // here.
    void pendingLinesWriteTheirTexts_data()
    {
        QTest::addColumn<QString>("satir");
        QTest::addColumn<QStringList>("metinler");
        // SEVKEDILEBILIRLIK, FIS_TURU, MIKTAR_BILGI, BEK_MIKTAR, BIRIM_FIYAT_BILGI, INDIRIM_BILGI, NET_FIYAT_BILGI,
        // TOPLAM_AGIRLIK
        const std::string iki = Json::array({Json{{"INDIRIM_ORANI", 10}}, Json{{"INDIRIM_ORANI", 5}}}).dump();
        // The discounts travel as JSON text inside the row, so they are dumped to a string and not
        // nested as an array.
        const std::string kesirli = Json::array({Json{{"INDIRIM_ORANI", 12.5}}}).dump();
        // The row itself also becomes text, since the test column is a QString; the test parses it
        // back.
        auto t = [](const Json &j) { return QString::fromStdString(j.dump()); };
        // Pending is 10 - 4 = 6, the net price 100 / 10 = 10 and the weight 10 × 2.5 = 25, with
        // UINFO8 given as text. STATUS 4 means shippable and TRCODE 2 a purchase.
        QTest::newRow("shippable purchase")
            << t(Json{{"AMOUNT", 10}, {"SHIPPEDAMOUNT", 4}, {"BIRIM_ADI", "KG"}, {"PRICE", 12.5}, {"VATINC", 1}, {"LINENET", 100},
                      {"INDIRIM_SATIRLARI_JSON", iki}, {"STATUS", 4}, {"TRCODE", 2}, {"UINFO8", "2.5"}})
            << QStringList{"Sevkedilebilir", "Satınalma", "10,00 KG", "6,00 KG", "12,50 (kdv dahil) ", "%10 + %5", "10,00",
                           "25,00"};
        // The net price is 10 / 4 = 2,50. With nothing shipped the full 4 are pending. Without a
        // unit the space after the amount remains, and the rate 12.5 keeps its point while prices
        // use a comma.
        QTest::newRow("proposal, real rates")
            << t(Json{{"AMOUNT", 4}, {"PRICE", 3}, {"VATINC", 0}, {"LINENET", 10}, {"INDIRIM_SATIRLARI_JSON", kesirli},
                      {"STATUS", 1}, {"TRCODE", 1}})
            << QStringList{"Öneri", "Satış", "4,00 ", "4,00 ", "3,00 (kdv hariç) ", "%12.5", "2,50", "0,00"};
        // No AMOUNT: the weight counts once.
        QTest::newRow("nothing known") << t(Json{{"STATUS", 2}, {"INDIRIM_SATIRLARI_JSON", "[]"}, {"LINENET", 50}, {"UINFO8", 3}})
                                       << QStringList{"Sevkedilemez", "Satış", "0,00 ", "0,00 ", "0,00 (kdv hariç) ", "", "0,00",
                                                      "3,00"};
        // The discount text is cut off in the middle, which must give an empty text and not stop
        // the row. STATUS 9 reads the same as 2, a missing TRCODE reads as "Satış", and an AMOUNT
        // of 0 gives a net price of 0,00.
        QTest::newRow("broken discounts")
            << t(Json{{"STATUS", 9}, {"AMOUNT", 0}, {"INDIRIM_SATIRLARI_JSON", "[{\"INDIRIM_ORANI\":"}})
            << QStringList{"Sevkedilemez", "Satış", "0,00 ", "0,00 ", "0,00 (kdv hariç) ", "", "0,00", "0,00"};
    }
    void pendingLinesWriteTheirTexts()
    {
        QFETCH(QString, satir);
        QFETCH(QStringList, metinler);
        const auto d = QevSatirDeposu::haritalardan({Json::parse(satir.toStdString())});
        const auto y = RaporSatirIslemleri::bekleyenSiparisler(d);
        // The rows have no LINETYPE and must still come through the filter that drops discount
        // lines.
        QCOMPARE(y.satirSayisi(), size_t(1));
        QStringList l;
        // The names stand in the order of the expected texts, since each one adds a single text to
        // the list.
        for (const char *a : {"SEVKEDILEBILIRLIK", "FIS_TURU", "MIKTAR_BILGI", "BEK_MIKTAR", "BIRIM_FIYAT_BILGI", "INDIRIM_BILGI",
                              "NET_FIYAT_BILGI", "TOPLAM_AGIRLIK"})
            l << hucre(y, a);
        QCOMPARE(l, metinler);
    }

    void pendingOrdersFromTheMenu()
    {
        // The salesman is offered and sent by LOGICALREF, 701, while the warehouse below goes by
        // its NR, 5, and not by its reference of 2.
        QVERIFY(satirEkle("M_SLSMAN", Json{{"LOGICALREF", 701}, {"CODE", "SE1"}, {"DEFINITION_", "Elif Demir"}}));
        QVERIFY(satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 2}, {"NR", 5}, {"NAME", "Şube"}}));
        const char *yol = "/Belge/PlasiyerBazliBekleyenSiparisler";
        // Builds an order line from its slip number, line type and status, the three values that
        // decide whether it shows and in which colour.
        auto r = [](const char *fis, int tur, int durum) {
            return Json{{"SIPARIS_FIS_NO", fis}, {"LINETYPE", tur}, {"STATUS", durum}, {"AMOUNT", 2}, {"DATE_", "2024-03-01T10:30:00"}};
        };
        // S1 comes twice, the second time with LINETYPE 2. That line is the one missing from the
        // rows below, while LINETYPE 1 stays.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({r("S1", 0, 1), r("S1", 2, 1), r("S2", 1, 4), r("S3", 0, 2)})));
        // With no salesman given, as from the menu, the page offers the list to choose from. The
        // fixed clock makes the dates of the request predictable.
        auto *p = m.ac(new RaporPlasiyerBazliBekleyenSiparislerPage(std::nullopt, saat()));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Bekleyen siparişler"));
        // The range starts 365 days before the clock. As 29 February 2024 lies between, that is 6
        // March 2023 and not 5 March.
        QCOMPARE(alanlar(m.istekler(yol)[0]), (QStringList{"salesmanRef=-1", "depoNR=-1", "tarih1=2023-03-06 14:07:09.000",
                                                           "tarih2=2024-03-05 14:07:09.000"}));
        QVERIFY(m.cagrilar("loading").empty());
        QVERIFY(p->satisElemaniAlani() && p->satisElemaniAlani()->isVisible());
        QCOMPARE(p->satisElemaniAlani()->entries(),
                 (QList<std::pair<QString, QString>>{{"-1", "Seçiniz"}, {"701", "Elif Demir"}}));
        QCOMPARE(p->satisElemaniAlani()->shownText(), QStringLiteral("Seçiniz"));
        QCOMPARE(p->depoAlani()->entries().at(0), (std::pair<QString, QString>{"-1", "Seçiniz"}));
        // The discount line never shows; the others keep their order.
        QCOMPARE(hucre(*p->satirlar(), "SIPARIS_FIS_NO"), (QStringList{"S1", "S2", "S3"}));
        QCOMPARE(hucre(*p->satirlar(), "SEVKEDILEBILIRLIK"), (QStringList{"Öneri", "Sevkedilebilir", "Sevkedilemez"}));
        const QwCell &nokta = p->tablo()->columns()->at(0);
        QCOMPARE(nokta.width, 50.0);
        // The dot is drawn at the cell's start, in the middle of its height.
        QStringList renkler;
        // Paints the first cell of each row onto a white image and reads two pixels at half
        // height: x = 10 must lie in the dot, x = 30 beyond it and still be white.
        for (size_t i = 0; i < 3; ++i) {
            QImage resim(34, 29, QImage::Format_ARGB32);
            resim.fill(Qt::white);
            QPainter boya(&resim);
            nokta.cellPainter(boya, resim.rect(), p->satirlar()->satir(i));
            // The painter has to be finished before the pixels of its image are read.
            boya.end();
            renkler << QColor(resim.pixel(10, 14)).name(QColor::HexRgb).toUpper() + QLatin1Char('/')
                           + QColor(resim.pixel(30, 14)).name(QColor::HexRgb).toUpper();
        }
        // Blue for status 1, green for 4 and red for 2, in the order of the rows.
        QCOMPARE(renkler, (QStringList{"#2196F3/#FFFFFF", "#4CAF50/#FFFFFF", "#F44336/#FFFFFF"}));
        QCOMPARE(hucreler(p->tablo()).first().section(QStringLiteral(" | "), -1), QStringLiteral("0,00"));
        QCOMPARE(p->tablo()->saklamaAnahtari(), QStringLiteral("plasiyerBazliBekleyenSiparislergizlenenRapor"));
        // A salesman chosen asks at once.
        QVERIFY(secim(p->satisElemaniAlani(), QStringLiteral("701")));
        // This request comes without the check mark, unlike the warehouse and date changes further
        // down.
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("salesmanRef")), QStringLiteral("701"));
        QTRY_VERIFY(p->bekleyen() == 0);
        // Dates and warehouse alone ask nothing; the next salesman choice sends them.
        QCOMPARE(Basma::bas(p->filtreButonu()), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        // Sets only the start of the range; the end stays at the clock's time, as the next request
        // shows.
        p->baslangicSec(QDateTime(QDate(2023, 5, 1), QTime(0, 0)));
        QVERIFY(secim(p->depoAlani(), QStringLiteral("5")));
        // Leaves time for a request that should not come, so that the count of 2 means something.
        QTest::qWait(50);
        QCOMPARE(m.istekler(yol).size(), 2);
        // A failed confirm keeps the drawer open and the rows.
        m.o.sv->setDefault(api(yol), zarf(99, Json(), "yok"));
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        // The drawer would close only after a reply, so its state is checked once the failed one
        // has been handled.
        QTRY_VERIFY(p->bekleyen() == 0);
        QVERIFY(p->filtrePaneli()->isVisible());
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(3));
        // One request carries everything chosen so far: the salesman from before, the new
        // warehouse and the new start.
        QCOMPARE(alanlar(m.istekler(yol)[2]), (QStringList{"salesmanRef=701", "depoNR=5", "tarih1=2023-05-01 00:00:00.000",
                                                           "tarih2=2024-03-05 14:07:09.000"}));
        // The confirm waits for the reply, then closes.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({r("S9", 0, 4)})));
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        // Checked straight after the press and without waiting, as the drawer must still be open
        // while the request is under way.
        QVERIFY(p->filtrePaneli()->isVisible());
        QTRY_VERIFY(!p->filtrePaneli()->isVisible());
        // No further wait is needed, because the drawer closes only after the reply has been taken
        // over.
        QCOMPARE(hucre(*p->satirlar(), "SIPARIS_FIS_NO"), QStringList{"S9"});
        // "i" opens the order movements of the salesman.
        m.o.sv->setDefault(api("/Raporlar/SiparisHareketRaporu"), zarf(1, Json::array()));
        QCOMPARE(Basma::bas(p->bilgiButonu()), QString());
        // The cast gives null while another page is on top, so this waits until the new page has
        // been opened.
        QTRY_VERIFY(qobject_cast<RaporSiparisStokHareketleriPage *>(m.o.nav->topPage()));
        // The 701 chosen in the list is handed on to the new page.
        QCOMPARE(qobject_cast<RaporSiparisStokHareketleriPage *>(m.o.nav->topPage())->satisElemani(), 701);
        QTRY_COMPARE(m.istekler("/Raporlar/SiparisHareketRaporu").size(), 1);
    }

    void pendingOrdersOfOneSalesman()
    {
        const char *yol = "/Belge/PlasiyerBazliBekleyenSiparisler";
        m.o.sv->setDefault(api(yol), zarf(1, Json::array()));
        // The salesman comes with the arguments and no clock is passed, so the dates are not
        // predictable and only salesmanRef is compared.
        auto *p = m.ac(RaporPlasiyerBazliBekleyenSiparislerPage::argumanlardan(Json{{"satisElemani", 12}}));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        // With a fixed salesman the list is not built at all, so callers have to expect null here.
        QVERIFY(!p->satisElemaniAlani());
        QCOMPARE(m.istekler(yol)[0].field(QStringLiteral("salesmanRef")), QStringLiteral("12"));
        // Called directly, since there is no list to choose from. The next request still sends 12,
        // so a given salesman takes precedence over a chosen one.
        p->satisElemaniSec(5);
        QCOMPARE(filtreleriAc(p), QString());
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("salesmanRef")), QStringLiteral("12"));
        // An empty reply of code 1 gives a store with no rows, not a null one; the wait above
        // relies on that.
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(0));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QEV_TEST_CLASS(MalzemeSiparisTest)

#include "malzemesiparistest.moc"
