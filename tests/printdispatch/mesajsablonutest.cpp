// The message templates with a document's lines: the line block, the VAT groups, the
// totals, the weight and counts, the "0" fallbacks and the balance before the document,
// as a table of templates and the texts they give.
#include "classes/dinamiksablon.h"
#include "classes/qevalansifreleyici.h"
#include "printdispatchfixture.h"
#include "qevtestregistry.h"

using namespace dagitim;

namespace {

// Builds one M_ORDER_LINE record of document belge. A null agirlik leaves the UINFO8 key out
// altogether, so a line without a weight differs from one that weighs 0.
Json satir(qint64 belge, const char *ad, double miktar, double fiyat, double kdv, const Json &agirlik)
{
    // With VATINC 0 the price is net and the expected texts add the VAT: 50 at 18 % gives 59,00
    // for a unit. All lines name customer 501, the card that init stores.
    Json s{{"ORDFICHEREF", belge}, {"CLIENTREF", 501}, {"STOCKREF", 1},      {"STOCK_CODE", "K-1"},
           {"STOCK_NAME", ad},     {"AMOUNT", miktar}, {"PRICE", fiyat},    {"VAT", kdv},
           {"VATINC", 0},          {"UOMREF", 1},      {"UNITLINE_NAME", "ADET"}, {"TRCURR", 0},
           {"TRRATE", 1.0},        {"LINETYPE", 0},    {"LINEEXP", "not"}};
    if (!agirlik.is_null())
        s["UINFO8"] = agirlik;
    return s;
}

} // namespace

// Each row of doldurulur goes through init and cleanup, so every template runs on freshly stored
// records. The records, the templates and the expected texts belong together: changing an amount
// here changes most rows.
class MesajSablonuTest : public QObject
{
    Q_OBJECT

    Cihazlar c;

private slots:
    void init()
    {
        QVERIFY(c.ac());
        // The balance is debit less credit, 1500 - 250 = 1250, which the rows expect as 1.250,00.
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 501}, {"CODE", "C-501"}, {"DEFINITION_", "Kuzey Gıda"},
                                           {"TELNRS1", "05321234567"}, {"DEBIT", 1500.0}, {"CREDIT", 250.0}}));
        // An invoice of three lines at 18 %, 1 % and 10 %; one without a weight.
        QVERIFY(satirEkle("M_ORDER_FICHE", Json{{"PK_ID", 9}, {"FICHENO", "F-9"}, {"CLIENTREF", 501},
                                                {"TRCODE", 8}, {"M_TYPE", 2}}));
        // Net 2 x 50 = 100 with 18,00 VAT. The weight is per unit, so this line adds 2 x 0.5 = 1
        // to #Agirlik#.
        QVERIFY(satirEkle("M_ORDER_LINE", satir(9, "Çay", 2, 50, 18, 0.5)));
        // Net 1.5 x 20 = 30 with 0,30 VAT. Having no weight, it adds nothing to #Agirlik#.
        QVERIFY(satirEkle("M_ORDER_LINE", satir(9, "Şeker", 1.5, 20, 1, Json())));
        // Net 3 x 10 = 30 with 3,00 VAT, and 3 x 1.0 = 3 of weight, which brings #Agirlik# to
        // 4,00.
        QVERIFY(satirEkle("M_ORDER_LINE", satir(9, "Su", 3, 10, 10, 1.0)));
        // A document without lines, and a collection.
        QVERIFY(satirEkle("M_ORDER_FICHE", Json{{"PK_ID", 10}, {"FICHENO", "F-10"}, {"CLIENTREF", 501}}));
        // Shares the id 9 with the invoice on purpose: only modul tells the two apart, so a lookup
        // by id alone would bring in the invoice's lines.
        QVERIFY(satirEkle("M_COLLECTION_PAYMENT", Json{{"PK_ID", 9}, {"FICHE_NO", "T-9"}, {"CLCARD_ID", 501},
                                                       {"TOTAL", 100.0}}));
    }
    void cleanup() { c.kapat(); }

    void doldurulur_data()
    {
        QTest::addColumn<QString>("sablon");
        QTest::addColumn<int>("belge");
        QTest::addColumn<int>("modul");
        QTest::addColumn<int>("yazici");
        QTest::addColumn<QString>("mesaj");
        // The part after *-* is the template of one line; it is repeated for each line and put in
        // place of #kalemler#. The quantities 2 + 1.5 + 3 give 6,50.
        QTest::newRow("the line block per line")
            << "#FisNo#: #kalemler#|#KalemSayisi#|#MiktarToplam#*-*[#StokBaslik# #Miktar# #Birim# #BirimFiyat# "
               "#KdvDahilBirimFiyat# #KdvOrani# #SatirToplam# #SatirKdvToplam# #SatirGenelToplam# #SatirAciklama#]"
            << 9 << 2 << 1
            << "F-9: [Çay 2.0 ADET 50,00 59,00 18 100,00 18,00 118,00 not][Şeker 1.5 ADET 20,00 20,20 1 30,00 0,30 "
               "30,30 not][Su 3.0 ADET 10,00 11,00 10 30,00 3,00 33,00 not]|3|6,50";
        // With PRINTER_TYPE 0 the Turkish letters of the names become plain ones (Çay, Cay); the
        // rows with type 1 keep them.
        QTest::newRow("names folded for the text printer")
            << "#kalemler#*-*#StokBaslik#;" << 9 << 2 << 0 << "Cay;Seker;Su;";
        // No line has 8 % VAT, yet #KdvToplam8# becomes 0, as does the rate 0 field, while
        // #KdvToplam20# stays in the text as written. The fallback thus covers certain rates, not
        // whatever number a template names.
        QTest::newRow("VAT groups and their fallbacks")
            << "#KdvToplam1#|#KdvToplam18#|#KdvToplam8#|#KdvToplam10#|#KdvMatrah18#|#KdvMatrah10#|"
               "#KdvToplam0Dovizli#|#KdvToplam20#"
            << 9 << 2 << 1 << "0,30|18,00|0|3,00|100,00|30,00|0|#KdvToplam20#";
        // Net 100 + 30 + 30 = 160, VAT 18 + 0.30 + 3 = 21.30, together 181.30.
        QTest::newRow("totals") << "#Toplam#|#ToplamKdvli#|#AraToplam#|#GenelToplam#|#IskontoToplam#|#KdvToplam#"
                                << 9 << 2 << 1 << "160,00|181,30|160,00|181,30|0,00|21,30";
        // Without the *-* part #kalemler# becomes empty and #MiktarToplam# stays 0,00, whereas the
        // weight and the line count do not depend on the line block.
        QTest::newRow("no line block: no lines, no quantity, the weight still")
            << "[#kalemler#]|#MiktarToplam#|#Agirlik#|#KalemSayisi#" << 9 << 2 << 1 << "[]|0,00|4,00|3";
        // The invoice's total with VAT is taken off the card's balance: 1250 - 181.30 = 1068.70.
        QTest::newRow("the balance before the document") << "#SonBakiye#|#OncekiBakiye#" << 9 << 2 << 1
                                                         << "1.250,00|1.068,70";
        // The line fields stay as placeholders instead of turning into 0, and with no total to
        // take off, the earlier balance is the card's 1.250,00.
        QTest::newRow("a document without lines fills none of them")
            << "#kalemler#|#Toplam#|#KdvToplam18#|#OncekiBakiye#*-*x" << 10 << 2 << 1
            << "#kalemler#|#Toplam#|#KdvToplam18#|1.250,00";
        // #OncekiBakiye# gives 0,00 here, not the customer's 1.250,00.
        QTest::newRow("a collection has no lines") << "#FisNo# #kalemler# #OncekiBakiye#*-*x" << 9 << 4 << 1
                                                   << "T-9 #kalemler# 0,00";
        // The ids of -1 mean that no document is given. The draft line stored by doldurulur also
        // has document id -1, so a plain lookup by that id would find it and fill #kalemler#.
        QTest::newRow("only a customer: no lines of the working list")
            << "#CariBaslik# #kalemler# #Toplam#*-*x" << -1 << -1 << 1 << "Kuzey Gıda #kalemler# #Toplam#";
    }
    void doldurulur()
    {
        QFETCH(QString, sablon);
        QFETCH(int, belge);
        QFETCH(int, modul);
        QFETCH(int, yazici);
        QFETCH(QString, mesaj);
        Static::ayarlarJson()["PRINTER_TYPE"] = yazici;
        // Working lines of the editor, which no template may pick up.
        QVERIFY(satirEkle("M_ORDER_LINE", satir(-1, "Taslak", 1, 1, 18, Json())));
        DinamikSablon::Args a;
        a.belgeID = belge;
        a.modul = modul;
        a.cariID = 501;
        const std::optional<Json> r = calistir(DinamikSablon().sablonHazirla(sablon, a));
        QVERIFY(r);
        QCOMPARE(toQString((*r)["mesaj"].get<std::string>()), mesaj);
        // The card holds 05321234567; the leading zero is dropped.
        QCOMPARE((*r)["telefon"], Json("5321234567"));
    }

    // With enciphered customer fields the message, the telephone and the mail address
    // carry them deciphered, from the document view and from the card.
    void sifreliMusteri()
    {
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        const QevAlanSifreleyici s = QevAlanSifreleyici::cihazSifreleyici();
        QVERIFY(BaseRepository("M_CLCARD").deleteAll());
        // Takes the place of the plain card under the same LOGICALREF, so the invoice of init now
        // leads to enciphered fields.
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 501}, {"DEFINITION_", toStd(s.sifrele("Kuzey Gıda"))},
                                           {"TELNRS1", toStd(s.sifrele("05321234567"))},
                                           {"EMAILADDR", toStd(s.sifrele("kuzey@example.test"))}}));
        // 9 reads the customer through the invoice, -1 straight from the card.
        for (const qint64 belge : {9, -1}) {
            DinamikSablon::Args a;
            a.belgeID = belge;
            a.modul = 2;
            a.cariID = 501;
            const std::optional<Json> r = calistir(DinamikSablon().sablonHazirla(QStringLiteral("#CariBaslik#"), a));
            QVERIFY(r);
            QCOMPARE((*r)["mesaj"], Json("Kuzey Gıda"));
            QCOMPARE((*r)["telefon"], Json("5321234567"));
            QCOMPARE((*r)["mail"], Json("kuzey@example.test"));
        }
    }
};

// The class has its Q_OBJECT in a .cpp file, so the moc output must be included after it.
QEV_TEST_CLASS(MesajSablonuTest)
#include "mesajsablonutest.moc"
