/*
 * Checks the page that shows the lines behind one statement movement, from the request it sends to
 * the texts it exports. The transaction code given to ac() decides which service is asked; the
 * canned reply then becomes either a table with totals or an error text. kalem and faturaCevabi
 * build the invoice replies, and the failure cases reuse them with one part spoiled. Replies are
 * set before ac(), because the page starts loading when shown, and a test waits for the table or
 * for the end of loading before it reads anything.
 */
#include "statementfixture.h"

#include "classes/static.h"
#include "models/m_firma.h"
#include "pages/musteri/musteri_raporlar/musteriextredetaypage.h"
#include "qevtestregistry.h"
#include "ui/qwtable.h"

#include <QTest>

using namespace ekran;
using namespace extre;


namespace {

// Builds one invoice line with the given price, quantity, net amount and VAT rate. kdvDahil tells
// whether the price already includes VAT, and a line type of 2 makes it a discount line.
Json kalem(double fiyat, double miktar, double net, const Json &kdv, int kdvDahil, int satirTuru = 0)
{
    Json k{{"CODE", "1001"}, {"IS_DEFINITION", "Çay"}, {"AMOUNT", miktar}, {"UNIT_NAME", "Paket"},
           {"PRICE", fiyat}, {"LINENET", net},        {"VATINC", kdvDahil}, {"LINETYPE", satirTuru},
           {"DOVIZ", "TL"}};
    // A null rate leaves the key out altogether, which is how the failure case gets a line without
    // VAT.
    if (!kdv.is_null())
        k["VAT"] = kdv;
    return k;
}

// Wraps the lines in a reply whose header figures agree with each other: 1000 - 100 = 900, 18 % of
// that is 162, and together they make 1062. They do not follow from the lines passed in. The
// number "F<1>" is there to show escaping in the export texts.
Json faturaCevabi(Json hareketler, int para = 1)
{
    return Json{{"FATURA", Json{{"FICHENO", "F<1>"}, {"DATE_", "2024-03-01T00:00:00"}, {"TRCURR", para},
                                {"GROSSTOTAL", 1000.0}, {"TOTALDISCOUNTS", 100}, {"TOTALVAT", 162.0},
                                {"NETTOTAL", 1062.0}, {"TRNET", 31.5}}},
                {"HAREKETLER", std::move(hareketler)}};
}

} // namespace

// A statement movement's lines over the REST double: the request its code makes, the
// invoice's computed figures and totals, the raw columns, the export texts and the
// failures.
class MusteriExtreDetayTest : public QObject
{
    Q_OBJECT
    Ortam o;

    // Opens the page for a reference and a code. With kartli false it gets no card, and the
    // customer block is then missing from the export header. The fixed clock gives the printed
    // time 15.06.2025 14:30.
    MusteriExtreDetayPage *ac(qint64 ref, qint64 trCode, bool kartli = true)
    {
        std::optional<M_CLCARD> kart;
        if (kartli)
            kart = *M_CLCARD::fromJson(kartHaritasi());
        auto *p = new MusteriExtreDetayPage(ref, trCode, std::move(kart), saat());
        o.goster(p);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        QVERIFY(dovizleriKaydet());
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        // The ampersand in the firm name has to come out escaped in the export header.
        Static::firma().set("NAME", "Anadolu & Gıda");
    }
    void cleanup() { o.kapat(); }

    void codeChoosesTheRequest_data()
    {
        QTest::addColumn<int>("trCode");
        QTest::addColumn<QString>("yol"); // empty: no request
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("anahtarlar");
        // The keys between exclamation marks are columns shown as sent;
        // rawColumnsKeepWhatTheServerSent follows PORTFOYNO and NEWSERINO through to the PDF.
        const QString cek = QStringLiteral("TURU,DURUM,DUEDATE,!PORTFOYNO!,!NEWSERINO!,OWING,AMOUNT");
        const QString siparis = QStringLiteral("!IS_DEFINITION!,AMOUNT,TANIMLI_SATIS,PRICE,DISTCOST,"
                                               "TOPLAM_INDIRIM_ORANI,LINENET,SON_ALIS,KAR_ORANI,KAR_TUTARI,LINEEXP");
        const QString fis = QStringLiteral("!IS_DEFINITION!,AMOUNT,PRICE,DISTCOST,LINENET");
        // The empty key list means that the invoice columns are not compared in this test.
        QTest::newRow("30") << 30 << "/Malzeme/StokHareket_FaturaID" << "fatura_id" << "";
        QTest::newRow("61") << 61 << "/Raporlar/CekSenetHareketleri_ByRollRef" << "rollref" << cek;
        QTest::newRow("64") << 64 << "/Raporlar/CekSenetHareketleri_ByRollRef" << "rollref" << cek;
        QTest::newRow("-1") << -1 << "/Belge/LogoSiparisDetaylari" << "orfiche_ref" << siparis;
        QTest::newRow("81") << 81 << "/Belge/LogoSiparisDetaylari" << "orfiche_ref" << siparis;
        QTest::newRow("1") << 1 << "/Belge/LogoStokFisHareketleri" << "stok_fis_id" << fis;
        QTest::newRow("10") << 10 << "/Belge/LogoStokFisHareketleri" << "stok_fis_id" << fis;
        // These codes lie around the ones that open lines, such as 60 and 65 beside 61 and 64, and
        // must not lead to a request.
        for (int k : {0, 11, 29, 41, 60, 65, 80, 83})
            QTest::addRow("%d", k) << k << "" << "" << "";
    }
    void codeChoosesTheRequest()
    {
        QFETCH(int, trCode);
        QFETCH(QString, yol);
        QFETCH(QString, alan);
        QFETCH(QString, anahtarlar);
        // Answers every path, so a request to the wrong service does not hang but shows up in the
        // count below. The invoice service needs a map with a header, the others a list.
        o.sv->setFallback([](const RestRequest &r) {
            return r.path.endsWith("FaturaID") ? zarf(1, faturaCevabi(Json::array())) : zarf(1, Json::array());
        });
        auto *p = ac(4711, trCode);
        QTRY_VERIFY(p->tablo());
        if (yol.isEmpty()) {
            QCOMPARE(p->tablo()->getItems().size(), size_t(0));
            // A request could still arrive late, so the test waits briefly before it counts none.
            // The table is there all the same, with no rows.
            QTest::qWait(20);
            QCOMPARE(o.sv->requestCount(), 0);
            return;
        }
        // The fetched variable yol hides the function of the same name, so the function is called
        // with its full namespace.
        const auto istekler = o.sv->requestsTo(::extre::yol(yol.toLatin1().constData()));
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].field(alan), QStringLiteral("4711"));
        if (!anahtarlar.isEmpty())
            QCOMPARE(MusteriExtreDetayBack::anahtarlar(MusteriExtreDetayBack::kaynak(trCode)).join(','), anahtarlar);
    }

    // The first line costs 118 with 18 % VAT, so 100 without it; a net of 90 makes a 10 %
    // discount. The discounted price is 118 x 0.9 = 106.2, at the rate 2.0 that is 53.1 in
    // currency, and the total with VAT is 90 x 1.18 = 106.2.
    void invoiceLinesAndTotals()
    {
        Json hareketler = Json::array({kalem(118, 1, 90, 18, 1),           // gross 100: 10 % off
                                       kalem(50, 0, 0, 20, 0),             // nothing sold: no discount
                                       kalem(0, 3, 0, 8.0, 0),             // free of charge
                                       kalem(0, 0, 25, 20, 0, 2)});        // a discount line
        hareketler[0]["TRRATE"] = 2.0;
        // The discount line has no description, which must not fail the whole invoice.
        hareketler[3].erase("IS_DEFINITION");
        o.sv->setDefault(yol("/Malzeme/StokHareket_FaturaID"), zarf(1, faturaCevabi(hareketler)));
        auto *p = ac(9001, 38);
        QTRY_VERIFY(p->tablo());
        const auto satirlar = p->tablo()->getItems();
        // The line of type 2 is left out of the table, so three of four rows remain.
        QCOMPARE(satirlar.size(), size_t(3));
        QCOMPARE(satirlar[0]["INDIRIM"].get<double>(), 10.0);
        QCOMPARE(satirlar[0]["INDIRIMLI_FIYAT"].get<double>(), 106.2);
        QCOMPARE(satirlar[0]["DOVIZLI_FIYAT"].get<double>(), 53.1);
        QCOMPARE(satirlar[0]["KDV_DAHIL_TOPLAM"].get<double>(), 106.2);
        // With quantity 0 the gross is 0 as well; the discount is then 0 instead of a division by
        // zero, and the price stays at 50.
        QCOMPARE(satirlar[1]["INDIRIM"].get<double>(), 0.0);
        QCOMPARE(satirlar[1]["INDIRIMLI_FIYAT"].get<double>(), 50.0);
        QCOMPARE(satirlar[2]["INDIRIM"].get<double>(), 0.0);
        QCOMPARE(satirlar[2]["DOVIZLI_FIYAT"].get<double>(), 0.0);
        // The item code of digits stands as sent, not as an amount.
        QVERIFY(p->tablo()->pdfSayfasi().contains(QStringLiteral("<td>1001</td><td>Çay</td>")));

        // The totals come from the header, the discount line included.
        QStringList toplamlar;
        // Each total row is made of several labels, so their texts are joined before comparing.
        for (auto *s : p->findChildren<QWidget *>(QStringLiteral("toplamSatiri"))) {
            QStringList parca;
            for (auto *l : s->findChildren<QLabel *>())
                parca << l->text();
            toplamlar << parca.join(QString());
        }
        // The subtotal 900 is the header's 1000 less 100; the net amounts of the lines would add
        // up to 115.
        QCOMPARE(toplamlar, QStringList({"Toplam : 1.000,00", "Toplam İndirim : 100,00", "Ara Toplam : 900,00",
                                         "KDV Toplamı : 162,00", "Genel Toplam : 1.062,00", "Dövizli Toplam : 31,50 $"}));
        QCOMPARE(p->ustMetin(), QStringLiteral("<h5 class='text-center'>Islem Detay</h5><p>Firma   : Anadolu &amp; Gıda</p>"
                                               "<p>Tarih   : 15.06.2025 14:30</p><p>Müşteri : 120.01 - Kaya &lt;Market&gt; "
                                               "&amp; Oğulları</p><p>Fis No : F&lt;1&gt;  |  Tarih : 01.03.2024</p>"));
        // The export footer has five lines: the currency total shown on the page is not among
        // them.
        QCOMPARE(p->altMetin(), QStringLiteral("<p style='text-align:right;'>Toplam : 1.000,00 </p>"
                                               "<p style='text-align:right;'>Toplam İndirim : 100,00 </p>"
                                               "<p style='text-align:right;'>Ara Toplam : 900,00 </p>"
                                               "<p style='text-align:right;'>KDV Toplamı : 162,00 </p>"
                                               "<p style='text-align:right;'>Genel Toplam : 1.062,00 </p>"));
    }

    void invoiceWithoutCardOrKnownCurrency()
    {
        o.sv->setDefault(yol("/Malzeme/StokHareket_FaturaID"), zarf(1, faturaCevabi(Json::array(), 20)));
        auto *p = ac(9001, 31, false);
        QTRY_VERIFY(p->tablo());
        QCOMPARE(p->ustMetin(), QStringLiteral("<p>Fis No : F&lt;1&gt;  |  Tarih : 01.03.2024</p>"));
        const auto satirlar = p->findChildren<QWidget *>(QStringLiteral("toplamSatiri"));
        // The last total row is the currency total. Currency 20 is not among the known ones, so a
        // blank stands where the symbol would be.
        QCOMPARE(satirlar.last()->findChild<QLabel *>(QStringLiteral("ek"))->text(), QStringLiteral(" "));
    }

    void rawColumnsKeepWhatTheServerSent()
    {
        o.sv->setDefault(yol("/Raporlar/CekSenetHareketleri_ByRollRef"),
                         zarf(1, Json::array({Json{{"TURU", "Çek"}, {"DURUM", "Portföyde"},
                                                   {"DUEDATE", "2025-07-01T00:00:00"}, {"PORTFOYNO", "000145"},
                                                   {"NEWSERINO", "20240101"}, {"OWING", "Kaya"}, {"AMOUNT", 2500}}})));
        auto *p = ac(7001, 61, false);
        QTRY_VERIFY(p->tablo());
        // A cheque roll has no invoice header, and no card was given, so nothing is left to print
        // above the table.
        QCOMPARE(p->ustMetin(), QString());
        QCOMPARE(QwTable::typeFC(Json("000145"), true), QStringLiteral("000145"));
        QCOMPARE(QwTable::typeFC(Json("20240101"), true), QStringLiteral("20240101"));
        const QString pdf = p->tablo()->pdfSayfasi();
        QVERIFY(pdf.contains(QStringLiteral("<td>000145</td>")));
        QVERIFY(pdf.contains(QStringLiteral("<td>20240101</td>")));
        // The date and the amount are still formatted, so keeping the sent text is a matter of the
        // column and not of the whole table.
        QVERIFY(pdf.contains(QStringLiteral("<td>01/07/2025</td>")));
        QVERIFY(pdf.contains(QStringLiteral("<td>2.500,00</td>")));
    }

    void failuresShowTheErrorText_data()
    {
        QTest::addColumn<int>("trCode");
        QTest::addColumn<RestReply>("cevap");
        QTest::newRow("server down") << 38 << RestReply(500);
        QTest::newRow("refused") << 62 << zarf(99);
        QTest::newRow("roll reply no list") << 62 << zarf(1, Json{{"a", 1}});
        QTest::newRow("invoice no map") << 38 << zarf(1, Json::array());
        QTest::newRow("line without VAT") << 38 << zarf(1, faturaCevabi(Json::array({kalem(10, 1, 10, nullptr, 0)})));
        // The rate has to be a number: the text "18" fails the load just like a missing one.
        QTest::newRow("line VAT as text") << 38 << zarf(1, faturaCevabi(Json::array({kalem(10, 1, 10, "18", 0)})));
        Json yaziToplam = faturaCevabi(Json::array());
        yaziToplam["FATURA"]["NETTOTAL"] = "1062";
        QTest::newRow("total not a number") << 38 << zarf(1, yaziToplam);
        QTest::newRow("invoice without header") << 38 << zarf(1, Json{{"HAREKETLER", Json::array()}});
        QTest::newRow("not JSON") << 38 << RestReply::text(QStringLiteral("<html>502</html>"));
        const QByteArray tam = QByteArray::fromStdString(
            Json{{"Sonuc", 1}, {"SonucMesaji", ""},
                 {"SonucJSON", faturaCevabi(Json::array({kalem(10, 1, 10, 18, 0), kalem(20, 1, 20, 18, 0)}))}}
                .dump());
        // The cut falls inside the second line, after a complete first one, so an invoice that
        // shows the first line alone would be caught. The two cases below likewise put a good line
        // before the bad one.
        QTest::newRow("invoice cut short") << 38 << RestReply::text(QString::fromUtf8(tam.left(tam.lastIndexOf("Paket"))));
        QTest::newRow("invoice line no map") << 38 << zarf(1, faturaCevabi(Json::array({kalem(10, 1, 10, 18, 0), 5})));
        QTest::newRow("roll line no map") << 62 << zarf(1, Json::array({Json{{"TURU", "Çek"}}, "x"}));
    }
    void failuresShowTheErrorText()
    {
        QFETCH(int, trCode);
        QFETCH(RestReply, cevap);
        // The reply is captured by value, so the server double holds its own copy.
        o.sv->setFallback([cevap](const RestRequest &) { return cevap; });
        auto *p = ac(1, trCode);
        // The request has only been started here and its reply is handled later in the event loop,
        // so the waiting text can be checked before the error replaces it.
        QVERIFY(p->yukleniyor());
        QCOMPARE(metin(p, "bekleyin"), QStringLiteral("Lütfen bekleyiniz..."));
        QTRY_VERIFY(!p->yukleniyor());
        // No table is built after a failure, unlike the codes without a request, which give an
        // empty one.
        QVERIFY(!p->tablo());
        QCOMPARE(metin(p, "hata"), QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }
};

QEV_TEST_CLASS(MusteriExtreDetayTest)

#include "musteriextredetaytest.moc"
