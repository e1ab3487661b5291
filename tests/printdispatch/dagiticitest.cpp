// The print dispatcher against the device-service double and the REST double: which road
// a print takes, the document message on the wire, the register's reply, the design
// question and the temporary header.
#include "classes/qevalansifreleyici.h"
#include "printdispatchfixture.h"
#include "qevtestregistry.h"

#include <QRegularExpression>

using namespace dagitim;

namespace {

// Runs prints through BllYazici and looks at where they come out: the printer double, the register
// double, or the REST double that makes PDFs. A case stores the invoice when the road reads it
// from the database, sets the printer type and the retail default in the static settings, and only
// then makes the call, which reads them. calistir runs the call to its end, but frames reach the
// doubles later, so the cases wait for them, or pause where none may come. These two ids tie the
// stored rows to the id that is printed.
constexpr qint64 kCari = 31;
constexpr qint64 kBelge = 7;
const QString kPdfYolu = QStringLiteral("/api/Belge/PdfOlustur");

// A success reply whose data is a PDF as base64 text. A header line is enough, as the cases count
// the printed outputs and do not look into them.
RestReply pdfYaniti() { return zarf(1, Json(QByteArray("%PDF-1.4\n").toBase64().toStdString())); }

// The stored invoice: one line of 100 at 18 % VAT for the customer.
bool faturaKoy(const std::string &cariAdi = "Deniz Market")
{
    // The three rows hang together by id: the header and the line name the customer in CLIENTREF,
    // and the line names its header in ORDFICHEREF. The chain stops at the first row that cannot
    // be stored. With VATINC 0 the tax comes on top, so the total is 118.0.
    return satirEkle("M_CLCARD", Json{{"LOGICALREF", kCari}, {"CODE", "M-31"}, {"DEFINITION_", cariAdi},
                                      {"DEBIT", 1000.0}, {"CREDIT", 400.0}})
        && satirEkle("M_ORDER_FICHE", Json{{"PK_ID", kBelge}, {"M_TYPE", 2}, {"TRCODE", 8}, {"CLIENTREF", kCari},
                                           {"FICHENO", "F-7"}, {"DOCODE", "D-7"}, {"IS_SYNC", 0}})
        && satirEkle("M_ORDER_LINE", Json{{"ORDFICHEREF", kBelge}, {"CLIENTREF", kCari}, {"STOCKREF", 1},
                                          {"STOCK_CODE", "S-1"}, {"STOCK_NAME", "Peynir"}, {"AMOUNT", 1.0},
                                          {"PRICE", 100.0}, {"VAT", 18.0}, {"VATINC", 0}, {"UOMREF", 1},
                                          {"UNITLINE_NAME", "ADET"}, {"TRCURR", 0}, {"TRRATE", 1.0},
                                          {"LINETYPE", 0}});
}

// The piece after *-**-* does not reach the page: the template <p>B #FisNo#</p>*-**-*{} ends the
// posted html with <p>B F-7</p>. tur is the code by which a design is offered for a kind of
// document, and "-1" fits every kind asked for here.
Json tasarim(qint64 id, const char *ad, const char *tur, const char *sablon = "<p>#FisNo#</p>*-**-*{}")
{
    return Json{{"ID", id}, {"NAME", ad}, {"SPEC_FIELD1", tur}, {"PAPER_WITH", ""}, {"STATIC_CONTENT", false},
                {"CONTENT_HEIGHT", 80}, {"CUSTOM_DESIGN", sablon}};
}

} // namespace

class DagiticiTest : public QObject
{
    Q_OBJECT

    Cihazlar c;

    void yazdir(qint64 id, YazdirArgs a)
    {
        BllYazici y;
        // y is a local object, so the print must be finished before this returns; calistir sees to
        // that.
        calistir(y.yolSec(id, std::move(a)));
    }

private slots:
    void init() { QVERIFY(c.ac()); }
    void cleanup() { c.kapat(); }

    // The road by the printer type and the retail default; on the device road the
    // operation code, the channel and the invoice kind by the selector, and one opening
    // of that channel per print.
    void yol_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("varsayilan");
        QTest::addColumn<int>("belgeTur");
        QTest::addColumn<bool>("perakende");
        QTest::addColumn<bool>("iade");
        QTest::addColumn<int>("faturaTuru");
        // The channel path expected, "pdf" for the design road with an output, or empty when
        // nothing may leave. The two columns after it are read only for a channel path.
        QTest::addColumn<QString>("nereye");
        QTest::addColumn<int>("islem");
        QTest::addColumn<QString>("faturaTuruMetni");
        QTest::newRow("wholesale invoice from the editor") << 2 << 3 << 1 << false << false << -1 << "/yazici" << 101
                                                           << "-1";
        QTest::newRow("retail, register invoice, kind 1") << 2 << 6 << 1 << true << false << 1 << "/yazarkasa" << 1
                                                          << "1";
        // Only iade differs from the row above. The print moves from the register to the printer
        // while the operation code and the kind stay as they were.
        QTest::newRow("the same sale as a return") << 2 << 6 << 1 << true << true << 1 << "/yazici" << 1 << "1";
        // Kind 7 is given but "-1" goes out. With default 6 the given kind is passed on, even for
        // a sale that is not retail, as the row with kind 8 shows.
        QTest::newRow("retail on the register") << 2 << 2 << 1 << true << false << 7 << "/yazarkasa" << 1 << "-1";
        QTest::newRow("retail information slip") << 2 << 4 << 1 << true << false << -1 << "/yazici" << 100 << "-1";
        QTest::newRow("retail code 111") << 2 << 111 << 1 << true << false << -1 << "/yazici" << 111 << "-1";
        QTest::newRow("not retail, register invoice mode") << 2 << 6 << 1 << false << false << 8 << "/yazici" << 101
                                                           << "8";
        // Default 1 names no device operation, so the print falls to the design road, where
        // printer type 2 produces nothing. The expected result is silence on every side.
        QTest::newRow("no retail operation: design road, no PDF for type 2") << 2 << 1 << 1 << false << false << -1
                                                                             << "" << 0 << "";
        QTest::newRow("a collection: design road, no PDF for type 2") << 2 << 3 << 2 << false << false << -1 << ""
                                                                      << 0 << "";
        QTest::newRow("PDF share: design road") << 1 << 3 << 1 << false << false << -1 << "pdf" << 0 << "";
    }
    void yol()
    {
        QFETCH(int, tur);
        QFETCH(int, varsayilan);
        QFETCH(int, belgeTur);
        QFETCH(bool, perakende);
        QFETCH(bool, iade);
        QFETCH(int, faturaTuru);
        QFETCH(QString, nereye);
        QFETCH(int, islem);
        QFETCH(QString, faturaTuruMetni);
        QVERIFY(faturaKoy());
        // Set for all rows, so a missing PDF request shows the road chosen and not a server that
        // could not answer.
        c.m.o.sv->setDefault(kPdfYolu, pdfYaniti());
        Static::ayarlarJson()["PRINTER_TYPE"] = tur;
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = varsayilan;
        YazdirArgs a;
        a.belgeTur = belgeTur;
        a.islemTuru = 2;
        a.perakende = perakende;
        a.iade = iade;
        a.faturaTuru = faturaTuru;
        yazdir(kBelge, a);

        if (nereye == "pdf") {
            QTRY_COMPARE(c.m.yazici->ciktilar.size(), size_t(1));
            QVERIFY(c.yazici->connections().isEmpty() && c.yazarkasa->connections().isEmpty());
            return;
        }
        if (nereye.isEmpty()) {
            // Nothing marks the end of a print that sends nothing, so a wrong connection or
            // request gets time to appear.
            QTest::qWait(200);
            QVERIFY(c.yazici->connections().isEmpty() && c.yazarkasa->connections().isEmpty());
            QVERIFY(c.m.o.sv->requestsTo(kPdfYolu).isEmpty());
            return;
        }
        // The two references name the addressed double and the other one, so the checks below
        // serve both channels.
        DeviceDouble &alan = nereye == "/yazici" ? *c.yazici : *c.yazarkasa;
        DeviceDouble &oteki = nereye == "/yazici" ? *c.yazarkasa : *c.yazici;
        QVERIFY(alan.waitForFrames(1));
        // The first frame is already in; the pause would let a second copy of the message arrive
        // before the count.
        QTest::qWait(100);
        QCOMPARE(alan.frames().size(), 1);
        QVERIFY(oteki.frames().isEmpty());
        // Only the channel the message goes on was opened, once; the other was not touched.
        QCOMPARE(alan.connectionsTo(nereye).size(), 1);
        QVERIFY(oteki.connections().isEmpty());
        const Json mesaj = Cihazlar::mesajlar(alan)[0];
        QCOMPARE(mesaj["ISLEM"], Json(islem));
        QCOMPARE(mesaj["DATA"]["FATURA_TURU"], Json(toStd(faturaTuruMetni)));
        QCOMPARE(mesaj["DATA"]["SIPARIS_BASLIK"]["PARAMETRELER"]["PESIN"], Json(0));
        // This stays 0 in the return row too: there iade decides the road and is not copied into
        // the message.
        QCOMPARE(mesaj["DATA"]["SIPARIS_BASLIK"]["PARAMETRELER"]["IADE"], Json(0));
        QVERIFY(c.m.o.sv->requestsTo(kPdfYolu).isEmpty());
    }

    // The whole document message of a stored invoice: keys in order, the stored header,
    // the deciphered customer, the priced line, the total with a point, no payments, the
    // default customer recognised, the signed-in user.
    void belgeMesaji()
    {
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        const QevAlanSifreleyici sifreleyici = QevAlanSifreleyici::cihazSifreleyici();
        // The name is stored enciphered, so finding the plain Deniz Market in the message shows
        // that it was deciphered on the way.
        QVERIFY(faturaKoy(toStd(sifreleyici.sifrele(QStringLiteral("Deniz Market")))));
        // The default customer is the invoice's own, which gives PESIN_SATIS_CARI_ISLEMI 1. The
        // retail case sets 99 against customer 31 and gets 0.
        Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"] = kCari;
        Static::ayarlarJson()["PRINTER_TYPE"] = 2;
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = 3;
        YazdirArgs a;
        a.islemTuru = 2;
        yazdir(kBelge, a);
        QVERIFY(c.yazici->waitForFrames(1));
        const Json m = Cihazlar::mesajlar(*c.yazici)[0];
        // The keys are compared as a list, so their order is checked along with their names.
        QCOMPARE(anahtarlar(m), (QStringList{"ISLEM", "DATA"}));
        const Json &d = m["DATA"];
        QCOMPARE(anahtarlar(d), (QStringList{"FATURA_TURU", "SIPARIS_DETAYLARI", "SIPARIS_BASLIK", "KULLANICI_ID"}));
        QCOMPARE(d["KULLANICI_ID"], Json(4));
        QCOMPARE(d["SIPARIS_DETAYLARI"].size(), size_t(1));
        QCOMPARE(d["SIPARIS_DETAYLARI"][0]["STOCK_NAME"], Json("Peynir"));
        // 1.0 x 100.0 plus 18 % is 118.0, a number in the line. In TOPLAMLAR the same sum is the
        // text "118.0".
        QCOMPARE(d["SIPARIS_DETAYLARI"][0]["SATIR_GENELTOPLAM"], Json(118.0));
        const Json &b = d["SIPARIS_BASLIK"];
        QCOMPARE(anahtarlar(b), (QStringList{"FISNO", "GENEL_ACIKLAMA", "GENEL_ACIKLAMA2", "GENEL_ACIKLAMA3",
                                             "ODEME_LISTESI", "CARI", "TOPLAMLAR", "PARAMETRELER"}));
        QCOMPARE(b["FISNO"], Json("F-7"));
        QCOMPARE(b["GENEL_ACIKLAMA"], Json("D-7"));
        QCOMPARE(b["GENEL_ACIKLAMA2"], Json(""));
        QCOMPARE(b["ODEME_LISTESI"], Json::array());
        QCOMPARE(b["CARI"]["LOGICALREF"], Json(kCari));
        QCOMPARE(b["CARI"]["DEFINITION_"], Json("Deniz Market"));
        QCOMPARE(b["TOPLAMLAR"], (Json{{"GENEL_TOPLAM", "118.0"}}));
        QCOMPARE(b["PARAMETRELER"], (Json{{"PESIN", 0}, {"IADE", 0}, {"PESIN_SATIS_CARI_ISLEMI", 1}}));
    }

    // A retail sale handed in: its own header and lines, the customer and the payments
    // the point of sale gives; a customer that is not the default one.
    void perakendeSatisMesaji()
    {
        // The stored customer has the same id but another name. Finding Kasadaki Müşteri in the
        // message therefore proves that the customer handed in is used and not the stored one.
        QVERIFY(faturaKoy());
        Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"] = 99;
        Static::ayarlarJson()["PRINTER_TYPE"] = 2;
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = 2;
        M_CLCARD cari;
        cari.set("LOGICALREF", kCari);
        cari.set("DEFINITION_", "Kasadaki Müşteri");
        OdemeListesi nakit;
        nakit.set("VERILEN_TUTAR", 50.0);
        nakit.set("KASA_ID", 3);
        YazdirArgs a;
        a.perakende = true;
        a.fis = BllYazici::tanimsizFisOlustur(cari);
        // 2.0 x 5.0 is 10.0, and 10 % VAT makes the 11.0 expected as the total. The stored invoice
        // would have given 118.0.
        a.fisDetaylari = Json::array({Json{{"STOCK_NAME", "Su"}, {"AMOUNT", 2.0}, {"PRICE", 5.0}, {"VAT", 10.0},
                                           {"TRRATE", 1.0}}});
        a.onTanimliCari = cari;
        a.odemeListesi = std::vector<OdemeListesi>{nakit};
        // The sale has no stored id, hence -1; the header, the lines and the payments come from
        // the arguments.
        yazdir(-1, a);
        QVERIFY(c.yazarkasa->waitForFrames(1));
        const Json m = Cihazlar::mesajlar(*c.yazarkasa)[0];
        const Json &b = m["DATA"]["SIPARIS_BASLIK"];
        QVERIFY(toQString(b["FISNO"].get<std::string>()).startsWith("Temp-"));
        QCOMPARE(b["CARI"]["DEFINITION_"], Json("Kasadaki Müşteri"));
        QCOMPARE(b["TOPLAMLAR"]["GENEL_TOPLAM"], Json("11.0"));
        QCOMPARE(b["ODEME_LISTESI"].size(), size_t(1));
        QCOMPARE(b["ODEME_LISTESI"][0]["VERILEN_TUTAR"], Json(50.0));
        QCOMPARE(b["ODEME_LISTESI"][0]["KASA_ID"], Json(3));
        QCOMPARE(b["PARAMETRELER"]["PESIN_SATIS_CARI_ISLEMI"], Json(0));
    }

    // A stored id without its header sends nothing.
    void kayitsizBelgeGitmez()
    {
        Static::ayarlarJson()["PRINTER_TYPE"] = 2;
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = 3;
        BllYazici y;
        // Calls the device road directly, past the choice made in yolSec. No invoice was stored in
        // this case, so 55 finds no header and the call reports failure.
        QVERIFY(!calistir(y.wsBelgeYazdir(55, -1, std::nullopt, std::nullopt, false, false)));
        QTest::qWait(100);
        QVERIFY(c.yazici->frames().isEmpty());
    }

    // The register's reply to a retail sale.
    void yazarkasaCevabi_data()
    {
        QTest::addColumn<int>("varsayilan");
        QTest::addColumn<bool>("iade");
        QTest::addColumn<QString>("cevap"); // "<none>": no reply
        QTest::addColumn<Json>("yanit");    // the answer to the question, when one is asked
        // 1 lets the sale be kept and 0 drops it. An error is an empty result, which the case
        // turns into -1 to fit this column.
        QTest::addColumn<int>("sonuc");     // -1: an error to the caller
        QTest::addColumn<QString>("soru");
        QTest::addColumn<bool>("iptal");
        const QString bag = QString::fromUtf8("Yazarkasa bağlantı hatası");
        const QString odeme = QString::fromUtf8("Ödeme Hatası");
        // Default 3 does not use the register, so even a reply of 0, which would cancel a register
        // sale, is ignored.
        QTest::newRow("not a register sale") << 3 << false << R"({"Mesaj":"0"})" << Json() << 1 << "" << false;
        QTest::newRow("a return") << 6 << true << "<none>" << Json() << 1 << "" << false;
        // Without a reply the user decides: the same missing answer gives 1 after yes and 0 after
        // no.
        QTest::newRow("no reply, kept") << 2 << false << "<none>" << Json(true) << 1 << bag << false;
        QTest::newRow("no reply, dropped") << 6 << false << "<none>" << Json(false) << 0 << bag << false;
        QTest::newRow("1") << 2 << false << R"({"Mesaj":"1"})" << Json() << 1 << "" << false;
        // 2 drops the sale at once, while 3 leaves it to the user.
        QTest::newRow("2: not kept, no question") << 2 << false << R"({"Mesaj":"2"})" << Json() << 0 << "" << false;
        QTest::newRow("3, kept") << 2 << false << R"({"Mesaj":"3"})" << Json(true) << 1 << odeme << false;
        QTest::newRow("3, dropped") << 2 << false << R"({"Mesaj":"3"})" << Json(false) << 0 << odeme << false;
        QTest::newRow("4") << 2 << false << R"({"Mesaj":"4"})" << Json() << 1 << "" << false;
        QTest::newRow("7") << 2 << false << R"({"Mesaj":"7"})" << Json() << 1 << "" << false;
        // The only reply here that also sends something: the cancel goes to the register, and then
        // the same question as for 3 is asked.
        QTest::newRow("0: cancelled, then asked") << 2 << false << R"({"Mesaj":"0"})" << Json(false) << 0 << odeme
                                                  << true;
        // A reply that cannot be read is neither a yes nor a no. This row and the two after it go
        // back to the caller as an error, without a question.
        QTest::newRow("not JSON") << 2 << false << "Tamam" << Json() << -1 << "" << false;
        QTest::newRow("no Mesaj") << 2 << false << R"({"Kod":"1"})" << Json() << -1 << "" << false;
        QTest::newRow("no whole number") << 2 << false << R"({"Mesaj":"bir"})" << Json() << -1 << "" << false;
    }
    void yazarkasaCevabi()
    {
        QFETCH(int, varsayilan);
        QFETCH(bool, iade);
        QFETCH(QString, cevap);
        QFETCH(Json, yanit);
        QFETCH(int, sonuc);
        QFETCH(QString, soru);
        QFETCH(bool, iptal);
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = varsayilan;
        // An answer is prepared only where a question is expected; the rows with null must get by
        // without one.
        if (!yanit.is_null())
            c.m.dialogs->cevapla(yanit);
        BllYazici y;
        // No reply is nullopt, which is not the same as a reply with an unreadable text: the first
        // leads to a question, the second to an error.
        const std::optional<QString> metin = cevap == "<none>" ? std::nullopt : std::optional<QString>(cevap);
        const std::optional<int> r = calistir(y.perakendeYazarkasaResult(metin, iade));
        QCOMPARE(r.value_or(-1), sonuc);
        const auto sorular = c.m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(sorular.size(), size_t(soru.isEmpty() ? 0 : 1));
        if (!soru.isEmpty()) {
            QCOMPARE(sorular[0].baslik, soru);
            QCOMPARE(sorular[0].metin, soru == QString::fromUtf8("Ödeme Hatası")
                                           ? QString::fromUtf8("Ödeme işleminde hata oluştu! Yinede fişi kaydetmek "
                                                               "ister misiniz.")
                                           : QString::fromUtf8("Yazarkasa bağlantısı kurulamadı! Fişi kaydetmek "
                                                               "ister misiniz?"));
        }
        if (iptal) {
            QVERIFY(c.yazarkasa->waitForFrames(1));
            QCOMPARE(c.yazarkasa->texts(), QStringList{R"({"ISLEM":2})"});
            // After the cancel the register's channel is given up on this side at once. The double
            // notices the closing a little later, so the next check has to retry.
            QCOMPARE(QevWebSocket::kanal(QevWebSocket::Kanal::Yazarkasa), nullptr);
            QTRY_COMPARE(c.yazarkasa->openConnectionCount(), 0);
            // The next send to the register opens a new channel.
            QVERIFY(y.wsSend(1, Json{{"ISLEM", 1}}, false));
            // The count includes the channel that was closed, so 2 means one new opening.
            QVERIFY(c.yazarkasa->waitForConnections(2));
        } else {
            // Gives an unwanted cancel time to reach the register.
            QTest::qWait(50);
            QVERIFY(c.yazarkasa->frames().isEmpty());
        }
    }

    // The designs offered for each kind, in stored order, and what the choice gives.
    void tasarimSorusu_data()
    {
        QTest::addColumn<int>("belgeTur");
        QTest::addColumn<int>("islemTuru");
        QTest::addColumn<bool>("kayitli");
        QTest::addColumn<Json>("yanit");
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<QString>("secenekler");
        // Designs 1 and 7 carry FT and design 3 carries "-1", which is offered with every kind.
        // They appear in stored order, so the list is 1,3,7 and not the FT designs first.
        QTest::newRow("invoice, one chosen") << 1 << 2 << true << Json(7) << 7 << "1,3,7";
        // Confirming without a choice gives 0, which is no design's id; dismissing the question
        // gives -1.
        QTest::newRow("order, confirmed without a choice") << 1 << 1 << true << Json(0) << 0 << "2,3";
        QTest::newRow("dispatch note") << 1 << 3 << true << Json(5) << 5 << "3,5";
        QTest::newRow("module 4") << 1 << 4 << true << Json(6) << 6 << "3,6";
        QTest::newRow("another module is an invoice") << 1 << 99 << true << Json(1) << 1 << "1,3,7";
        // Document type 2 decides alone: islemTuru 1 would offer the order design 2, but the
        // collection design 4 comes instead.
        QTest::newRow("collection, dismissed") << 2 << 1 << true << Json() << -1 << "3,4";
        // With no designs there is nothing to ask, and the result is the same -1 as for a
        // dismissed question.
        QTest::newRow("nothing stored: no question") << 1 << 2 << false << Json() << -1 << "<none>";
    }
    void tasarimSorusu()
    {
        QFETCH(int, belgeTur);
        QFETCH(int, islemTuru);
        QFETCH(bool, kayitli);
        QFETCH(Json, yanit);
        QFETCH(int, sonuc);
        QFETCH(QString, secenekler);
        if (kayitli)
            QVERIFY(Makine::tasarimlarKoy(Json::array({tasarim(1, "Fatura A", "FT"), tasarim(2, "Sipariş", "SFT"),
                                                       tasarim(3, "Genel", "-1"), tasarim(4, "Tahsilat", "TMT"),
                                                       tasarim(5, "İrsaliye", "IT"), tasarim(6, "Transfer", "DT"),
                                                       tasarim(7, "Fatura B", "FT")})));
        if (!yanit.is_null())
            c.m.dialogs->cevapla(yanit);
        BllYazici y;
        QCOMPARE(calistir(y.yaziciTasarimiSec(belgeTur, islemTuru)), sonuc);
        const auto sorular = c.m.dialogs->cagrilar(QStringLiteral("radio"));
        if (secenekler == "<none>") {
            QVERIFY(sorular.empty());
            return;
        }
        QCOMPARE(sorular.size(), size_t(1));
        QCOMPARE(sorular[0].baslik, QString::fromUtf8("Tasarım Seçiniz."));
        // The question opens with 0 selected, and that is why confirming at once returns 0.
        QCOMPARE(sorular[0].secili, std::optional<int>(0));
        QStringList idler;
        for (const Json &r : sorular[0].veri)
            idler << QevAlan::duzMetin(r, "ID");
        QCOMPARE(idler.join(","), secenekler);
        // The rows given to the question leave out the template text; the id is enough to find the
        // design afterwards.
        QCOMPARE(sorular[0].veri[0].contains("CUSTOM_DESIGN"), false);
    }

    // With the question on, confirming without a choice prints with the kind's default
    // design.
    void sorulanTasarimlaYazdirilir()
    {
        QVERIFY(faturaKoy());
        QVERIFY(Makine::tasarimlarKoy(Json::array({tasarim(1, "Fatura A", "FT", "<p>A #FisNo#</p>*-**-*{}"),
                                                   tasarim(7, "Fatura B", "FT", "<p>B #FisNo#</p>*-**-*{}")})));
        Static::ayarlarJson()["BELGE_ISLEM_SONRASI_YAZDIRMA_TASARIM_SOR"] = true;
        // Design 1 is stored first, but the default for FT is 7. The answer 0 must lead to 7, and
        // the B in the posted html shows that it did.
        Static::ayarlarJson()["PRINT_DESIGN_FT"] = 7;
        c.m.o.sv->setDefault(kPdfYolu, pdfYaniti());
        c.m.dialogs->cevapla(Json(0));
        YazdirArgs a;
        a.islemTuru = 2;
        yazdir(kBelge, a);
        QCOMPARE(c.m.dialogs->cagrilar(QStringLiteral("radio")).size(), size_t(1));
        QTRY_COMPARE(c.m.yazici->ciktilar.size(), size_t(1));
        QCOMPARE(c.m.o.sv->requestsTo(kPdfYolu).size(), 1);
        QVERIFY(c.m.o.sv->requestsTo(kPdfYolu)[0].field("html").endsWith("<p>B F-7</p>"));
    }

    void geciciBaslik()
    {
        M_CLCARD cari;
        cari.set("DEFINITION_", "Deniz Market");
        cari.set("CITY", "İzmir");
        const Json f = BllYazici::tanimsizFisOlustur(cari);
        // The temporary number is Temp- with seven more characters, and the document code has
        // three. Both patterns are anchored, so a longer or shorter ending fails.
        QVERIFY(QRegularExpression("^Temp-.{7}$").match(toQString(f["FICHENO"].get<std::string>())).hasMatch());
        QVERIFY(QRegularExpression("^Temp-.{3}$").match(toQString(f["DOCODE"].get<std::string>())).hasMatch());
        QCOMPARE(anahtarlar(f).mid(0, 6), (QStringList{"FICHENO", "DOCODE", "GENEXP1", "GENEXP2", "GENEXP3", "GENEXP4"}));
        QCOMPARE(f["GENEXP4"], Json(""));
        QCOMPARE(f["CLCARD_DEFINITION"], Json("Deniz Market"));
        QCOMPARE(f["CITY"], Json("İzmir"));
        // A customer field that was not set comes out as null, while the free text GENEXP4 is an
        // empty string.
        QVERIFY(f["ADDR1"].is_null());
        // The same customer gets a new number on the next call, so two unsaved sales can be told
        // apart.
        QVERIFY(BllYazici::tanimsizFisOlustur(cari)["FICHENO"] != f["FICHENO"]);
    }
};

QEV_TEST_CLASS(DagiticiTest)
#include "dagiticitest.moc"
