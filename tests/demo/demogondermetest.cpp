// The send step's endpoints of the demo server over real HTTP: documents, collections,
// positions and the action log are stored once and answered as the client reads them;
// the document check, pictures and the server's log read back what was stored.
#include "demoistemci.h"
#include "demosunucu.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Sends documents, collections, positions, logs and pictures to the demo server and checks both
// the answer and what the server kept. belge and metin build the request, gonder posts it, and
// listeler picks out the lists that sort the client's own PK_ID values into added, already there
// and refused. The server's database lies in a temporary directory that outlives the server
// object, so calling sunucuAc again inside a test acts as a restart on the same data. Result 1 for
// a request says that it was handled, not that each entry in it was stored.
Json belge(qint64 pk, const char *guid, int mType = 1, qint64 cari = 501, Json satirlar = nullptr)
{
    // Only null asks for the default line. An empty array or an object passes through as given,
    // which the refused documents rely on. Document 5 gets a line with PK_ID 50.
    if (satirlar.is_null())
        satirlar = Json::array({Json{{"PK_ID", pk * 10}, {"STOCKREF", 1001}, {"AMOUNT", 2.0}, {"PRICE", 185.0}, {"ORDFICHEREF", pk}}});
    // M_TYPE 2 gets TRCODE 8 and the others 1. The number is built from the key, so document 5 is
    // "B5".
    Json baslik{{"PK_ID", pk}, {"TRCODE", mType == 2 ? 8 : 1}, {"FICHENO", "B" + std::to_string(pk)},
                {"CLIENTREF", cari}, {"M_TYPE", mType}, {"IS_SYNC", 0}};
    // With a null pointer the GUID key is left out altogether, which is the case of a document
    // without a GUID.
    if (guid)
        baslik["GUID"] = guid;
    return Json{{"ORDER_FICHE", baslik}, {"ORDER_DETAILS", satirlar}};
}

QString metin(const Json &j) { return toQString(j.dump()); }
} // namespace

// The members are declared in the order they depend on each other: they are destroyed in reverse,
// the client before the server, the server before its directory and the environment last. Keep
// that order when adding one.
class DemoGondermeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;
    std::unique_ptr<DemoIstemci> istemci;
    QString tok;

    // Starts a server on demo.sqlite in the current directory and signs a new client in to it.
    // init calls it for a fresh directory; a second call within a test finds the data of the
    // first.
    void sunucuAc()
    {
        // On a second call this assignment destroys the previous server before baslat opens the
        // file again.
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        // The client is rebuilt with the server, since it is bound to the address given here, and
        // the token is requested anew as well.
        istemci = std::make_unique<DemoIstemci>(sunucu->adres());
        istemci->kullaniciId = 2;
        tok = istemci->token("ahmet", "ahmet123");
        QVERIFY(!tok.isEmpty());
    }
    // The answer's own result covers the whole request; what became of a single document is in the
    // lists and under SonucEx.
    DemoYanit gonder(const Json &belgeler)
    {
        return istemci->apiPost("/Belge/SiparisKaydet", {{"eklenecek_siparisler", metin(belgeler)}, {"kontrol", "false"}}, tok);
    }
    static Json listeler(const DemoYanit &y) { return y.alan("SonucJSON2"); }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        dizin = std::make_unique<QTemporaryDir>();
        sunucuAc();
    }
    // The client goes before the server it talks to, and the server before the directory with its
    // database file.
    void cleanup()
    {
        istemci.reset();
        sunucu.reset();
        dizin.reset();
        env.reset();
    }

    // A document is recognised by its GUID: the first sending stores it, the second reports it as
    // already there and adds nothing.
    void belgeBirKezSaklanirIkinciYuklemeMevcutDer()
    {
        const DemoYanit ilk = gonder(Json::array({belge(1, "G-1")}));
        QCOMPARE(ilk.sonuc(), 1);
        // The lists name the document by its PK_ID, 1, and not by its GUID. All three are present
        // even when empty.
        QCOMPARE(listeler(ilk), (Json{{"EklenenKayitlar", {1}}, {"VarOlanKayıtlar", Json::array()}, {"EklenemeyenKayitlar", Json::array()}}));
        const Json &siparis = ilk.alan("SonucEx")["SiparisIslemleri"]["RestSonuc"];
        QCOMPARE(siparis.size(), size_t(1));
        QCOMPARE(siparis[0]["Sonuc"], Json(1));
        // The order is reported in its own section only; the section for invoices is there but
        // empty.
        QVERIFY(ilk.alan("SonucEx")["FaturaIslemleri"]["RestSonuc"].empty());
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 1);
        const auto saklanan = sunucu->veritabani().belge("G-1");
        // Must come before the dereference below, which needs a document to have been found.
        QVERIFY(saklanan);
        QCOMPARE((*saklanan)["ORDER_DETAILS"][0]["STOCKREF"], Json(1001));

        const DemoYanit ikinci = gonder(Json::array({belge(1, "G-1")}));
        QCOMPARE(listeler(ikinci)["VarOlanKayıtlar"], Json::array({1}));
        QVERIFY(listeler(ikinci)["EklenenKayitlar"].empty());
        // Result 2 is also what a refused document gets, so the lists are what tells "already
        // there" from "refused".
        QCOMPARE(ikinci.alan("SonucEx")["SiparisIslemleri"]["RestSonuc"][0]["Sonuc"], Json(2));
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 1);
    }

    // An empty list is a valid request and answers 1 with all three lists, unlike a missing or
    // unreadable one, which answers 99.
    void bosListeDeYanitlanir()
    {
        const DemoYanit y = gonder(Json::array());
        QCOMPARE(y.sonuc(), 1);
        QCOMPARE(listeler(y), (Json{{"EklenenKayitlar", Json::array()}, {"VarOlanKayıtlar", Json::array()}, {"EklenemeyenKayitlar", Json::array()}}));
    }

    // Two documents with different keys share one GUID. The first is added, the second is reported
    // as existing under its own key 2, although both came in the same request.
    void ayniIstekteIkiKezGelenBelgeBirKezEklenir()
    {
        const DemoYanit y = gonder(Json::array({belge(1, "G-1"), belge(2, "G-1")}));
        QCOMPARE(listeler(y)["EklenenKayitlar"], Json::array({1}));
        QCOMPARE(listeler(y)["VarOlanKayıtlar"], Json::array({2}));
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 1);
    }

    // Two sends of the same documents at the same time store each document once.
    void esZamanliIkiGonderimBirKezSaklar()
    {
        // Used directly because apiPost returns a finished answer, which would put the two
        // requests one after the other.
        QNetworkAccessManager nam;
        auto istek = [&] {
            QNetworkRequest r{QUrl(istemci->apiAdresi("/Belge/SiparisKaydet"))};
            // The request bypasses the client, so the token and the content type have to be set by
            // hand.
            r.setRawHeader("Authorization", "Bearer " + tok.toLatin1());
            r.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            // Percent-encoding keeps characters of the JSON from being taken as separators of the
            // form.
            const QByteArray govde = "eklenecek_siparisler="
                                     + QUrl::toPercentEncoding(metin(Json::array({belge(1, "G-1"), belge(2, "G-2")})))
                                     + "&kontrol=false";
            return nam.post(r, govde);
        };
        // Both requests are issued before the event loop runs again, so neither waits for the
        // other's answer.
        QNetworkReply *a = istek();
        QNetworkReply *b = istek();
        // Waiting here runs the event loop that carries both requests, for at most ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(a->isFinished() && b->isFinished(), 10000);
        const Json ya = Json::parse(a->readAll().toStdString());
        const Json yb = Json::parse(b->readAll().toStdString());
        a->deleteLater();
        b->deleteLater();
        // Which request stores which document is not fixed: it may be two and none, or one each.
        // Only the sums are certain: four reports on two documents make two added and two already
        // there.
        QCOMPARE(ya["SonucJSON2"]["EklenenKayitlar"].size() + yb["SonucJSON2"]["EklenenKayitlar"].size(), size_t(2));
        QCOMPARE(ya["SonucJSON2"]["VarOlanKayıtlar"].size() + yb["SonucJSON2"]["VarOlanKayıtlar"].size(), size_t(2));
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 2);
    }

    void saklananBelgeYenidenBaslamadanSonraDaMevcuttur()
    {
        QCOMPARE(listeler(gonder(Json::array({belge(7, "G-7")})))["EklenenKayitlar"], Json::array({7}));
        // The restart: a new server object on the same directory. The document must be known from
        // the file, not from memory.
        sunucuAc();
        QCOMPARE(listeler(gonder(Json::array({belge(7, "G-7")})))["VarOlanKayıtlar"], Json::array({7}));
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 1);
    }

    // Each row has one document with the key 5 and a single defect, the section its refusal is
    // reported under and a part of the message. The section follows M_TYPE: 1 for orders, 2 for
    // invoices, 3 for dispatch notes.
    void reddedilenBelgeler_data()
    {
        QTest::addColumn<QString>("belgeJson");
        QTest::addColumn<QString>("bolum");
        QTest::addColumn<QString>("mesajParcasi");
        QTest::newRow("GUID yok") << metin(belge(5, nullptr)) << "SiparisIslemleri" << "GUID";
        // Customer 999 is not in the sample data, and the message must name that number.
        QTest::newRow("tanımsız cari") << metin(belge(5, "G-5", 1, 999)) << "SiparisIslemleri" << "carisi (999)";
        // No lines and lines of the wrong kind are told apart: an empty array is reported as
        // having no lines, the object in the next row as unreadable.
        QTest::newRow("satırsız fatura") << metin(belge(5, "G-5", 2, 501, Json::array())) << "FaturaIslemleri" << "satır yok";
        QTest::newRow("satırlar liste değil") << metin(belge(5, "G-5", 3, 501, Json::object())) << "IrsaliyeIslemleri" << "okunamadı";
        QTest::newRow("tanımsız malzeme") << metin(belge(5, "G-5", 2, 501, Json::array({Json{{"STOCKREF", 4242}}})))
                                          << "FaturaIslemleri" << "malzeme (4242)";
    }
    // A refused document does not fail the request: the result stays 1, the key 5 is listed as
    // refused, the section gives the reason and nothing is stored.
    void reddedilenBelgeler()
    {
        QFETCH(QString, belgeJson);
        QFETCH(QString, bolum);
        QFETCH(QString, mesajParcasi);
        const DemoYanit y = gonder(Json::array({Json::parse(toStd(belgeJson))}));
        QCOMPARE(y.sonuc(), 1);
        QCOMPARE(listeler(y)["EklenemeyenKayitlar"], Json::array({5}));
        QVERIFY(listeler(y)["EklenenKayitlar"].empty());
        const Json &sonuclar = y.alan("SonucEx")[toStd(bolum)]["RestSonuc"];
        QCOMPARE(sonuclar.size(), size_t(1));
        QCOMPARE(sonuclar[0]["Sonuc"], Json(2));
        // Only a part of the message is compared, so its wording may change around it; on failure
        // the whole message is printed.
        QVERIFY2(toQString(sonuclar[0]["SonucMesaji"].get<std::string>()).contains(mesajParcasi),
                 sonuclar[0]["SonucMesaji"].dump().c_str());
        // A refusal must not leave a header behind without its lines.
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 0);
    }

    // Broken JSON and a missing field both fail the request as a whole with 99, since there is no
    // document to report on.
    void okunamayanBelgeListesiBasarisizdir()
    {
        QCOMPARE(istemci->apiPost("/Belge/SiparisKaydet", {{"eklenecek_siparisler", "{bozuk"}, {"kontrol", "false"}}, tok).sonuc(), 99);
        QCOMPARE(istemci->apiPost("/Belge/SiparisKaydet", {{"kontrol", "false"}}, tok).sonuc(), 99);
    }

    void tahsilatlar()
    {
        // A collection carries its unique id in SPEC_FIELD3, where a document has GUID.
        auto satir = [](qint64 pk, const char *guid, qint64 cari, double toplam) {
            return Json{{"PK_ID", pk}, {"CP_TYPE", 1}, {"FICHE_NO", "T" + std::to_string(pk)}, {"CLCARD_ID", cari},
                        {"TOTAL", toplam}, {"M_TYPE", 1}, {"IS_SYNC", 0}, {"SPEC_FIELD3", guid}};
        };
        auto gonderT = [&](const Json &l) {
            return istemci->apiPost("/belge/TahsilatKaydetOfflineKayitlar", {{"eklenecek_tahsilatlar_odemeler", metin(l)}}, tok);
        };
        // Row 1 is valid, row 2 names the unknown customer 999 and row 3 has a total of 0. The
        // valid row is stored although the other two are refused.
        const DemoYanit y = gonderT(Json::array({satir(1, "u-1", 501, 500.0), satir(2, "u-2", 999, 10.0), satir(3, "u-3", 502, 0.0)}));
        QCOMPARE(y.sonuc(), 1);
        QCOMPARE(listeler(y), (Json{{"EKLENEN_LISTE", {1}}, {"VAR_OLAN_LISTE", Json::array()}, {"EKLENEMEYEN_LISTE", {2, 3}}}));
        // Sent again with the same id, the collection is reported as existing and the count stays
        // at 1.
        const DemoYanit ikinci = gonderT(Json::array({satir(1, "u-1", 501, 500.0)}));
        QCOMPARE(listeler(ikinci)["VAR_OLAN_LISTE"], Json::array({1}));
        QCOMPARE(sunucu->veritabani().tahsilatSayisi(), 1);
        // An object in place of the list fails the whole request.
        QCOMPARE(gonderT(Json::object()).sonuc(), 99);
    }

    void konumlar()
    {
        // The third position has no PK_ID, so there is no key to confirm it by. It is passed over
        // without failing the two others.
        const Json konumlar = Json::array({Json{{"PK_ID", 1}, {"ENLEM", 39.92}, {"BOYLAM", 32.85}, {"ISLEM_TARIHI", "2025-03-01T10:00:00.000"}},
                                           Json{{"PK_ID", 2}, {"ENLEM", 39.93}, {"BOYLAM", 32.86}, {"ISLEM_TARIHI", "2025-03-01T10:00:20.000"}},
                                           Json{{"ENLEM", 1.0}}});
        const DemoYanit y = istemci->apiPost("/DigerIslemler/KonumKayit", {{"konum_json", metin(konumlar)}}, tok);
        QCOMPARE(y.sonuc(), 1);
        // The answer lists the keys that were taken.
        QCOMPARE(y.veri(), Json::array({1, 2}));
        // The same positions again, as after a lost answer; the count below must stay at 2.
        istemci->apiPost("/DigerIslemler/KonumKayit", {{"konum_json", metin(konumlar)}}, tok);
        QCOMPARE(sunucu->veritabani().konumSayisi(), 2);
    }

    void islemLoguSaklanirVeOkunur()
    {
        // Only the first entry meets the query below: the second has another type and the third is
        // dated January, outside the range in March. All three are still stored.
        const Json loglar = Json::array({Json{{"PK_ID", 1}, {"KULLANICI_ID", 2}, {"LOG_TURU", 2}, {"CARI_ID", 501}, {"ISLEM_TARIHI", "2024-03-20 09:00:00.000"}},
                                         Json{{"PK_ID", 2}, {"KULLANICI_ID", 2}, {"LOG_TURU", 0}, {"ISLEM_TARIHI", "2024-03-20 09:05:00.000"}},
                                         Json{{"PK_ID", 3}, {"KULLANICI_ID", 2}, {"LOG_TURU", 2}, {"ISLEM_TARIHI", "2024-01-02 09:00:00.000"}}});
        QCOMPARE(istemci->apiPost("/belge/logKaydet", {{"log", metin(loglar)}}, tok).sonuc(), 1);
        QCOMPARE(sunucu->veritabani().logSayisi(), 3);
        const DemoYanit y = istemci->apiPost("/belge/LogKayitGetir", {{"tarih1", "2024-03-01 00:00:00.000"},
                                                                      {"tarih2", "2024-03-29 00:00:00.000"},
                                                                      {"personelID", "2"}, {"aranan", ""}, {"tur", "2"}}, tok);
        QCOMPARE(y.sonuc(), 1);
        // Of three stored entries one is left after the type and date filters.
        QCOMPARE(y.veri().size(), size_t(1));
        QCOMPARE(y.veri()[0]["CARI_ID"], Json(501));
        // Text that is not JSON fails the request.
        QCOMPARE(istemci->apiPost("/belge/logKaydet", {{"log", "yok"}}, tok).sonuc(), 99);
    }

    // One document and one collection are stored, then each kind is asked for with one id that
    // belongs to it and one that does not.
    void belgeKontroluSaklananlariBulur()
    {
        gonder(Json::array({belge(1, "G-1")}));
        istemci->apiPost("/belge/TahsilatKaydetOfflineKayitlar",
                         {{"eklenecek_tahsilatlar_odemeler",
                           metin(Json::array({Json{{"PK_ID", 1}, {"CP_TYPE", 1}, {"CLCARD_ID", 501}, {"TOTAL", 5.0},
                                                   {"M_TYPE", 1}, {"SPEC_FIELD3", "u-1"}}}))}},
                         tok);
        const DemoYanit belgeler = istemci->apiPost("/Belge/BelgeKontrol",
                                                    {{"type", "1"}, {"mType", "1"}, {"guidArray", "[\"G-1\",\"G-yok\"]"}}, tok);
        // An id that is not stored is left out of the answer and is no error.
        QCOMPARE(belgeler.sonuc(), 1);
        QCOMPARE(belgeler.veri().size(), size_t(1));
        QCOMPARE(belgeler.veri()[0]["GUID"], Json("G-1"));
        // Type 2 looks among the collections only: G-1 is stored as a document and must not be
        // found here. The collection has M_TYPE 1, so an mType of 0 does not exclude it.
        const DemoYanit tahsilat = istemci->apiPost("/Belge/BelgeKontrol",
                                                    {{"type", "2"}, {"mType", "0"}, {"guidArray", "[\"u-1\",\"G-1\"]"}}, tok);
        QCOMPARE(tahsilat.veri().size(), size_t(1));
        QCOMPARE(tahsilat.veri()[0]["GUID"], Json("u-1"));
    }

    void musteriRiskRaporu()
    {
        // Kaya Market: debit 18250, credit 12000.
        const DemoYanit y = istemci->apiPost("/Raporlar/MusteriRiskRaporu", {{"cari_id", "501"}}, tok);
        QCOMPARE(y.sonuc(), 1);
        QCOMPARE(y.veri().size(), size_t(1));
        const Json &r = y.veri()[0];
        // The balance is debit less credit: 18250 - 12000 = 6250.
        QCOMPARE(r["BAKIYE"].get<double>(), 6250.0);
        // These fields must come as JSON numbers; a number sent as text would fail here.
        for (const char *k : {"BEKLEYENSIPARIS", "CEKSENET", "TOPLAMRISK", "RISK_LIMITI", "TOPLAMBORC", "GUNUGECENBORC",
                              "FATURALANMAMISIRSALIYE"})
            QVERIFY2(r[k].is_number(), k);
        QVERIFY(r["ENESKIBORC"].is_string());
        // An unknown customer gives an empty list, while an id that is not a number is an error,
        // as the next call shows.
        QCOMPARE(istemci->apiPost("/Raporlar/MusteriRiskRaporu", {{"cari_id", "999"}}, tok).veri(), Json::array());
        QCOMPARE(istemci->apiPost("/Raporlar/MusteriRiskRaporu", {{"cari_id", "x"}}, tok).sonuc(), 99);
    }

    void musteri360Tablolari()
    {
        // Each table: every column the 360 view shows, for the customer, all of them for -1.
        const std::pair<const char *, std::vector<const char *>> tablolar[] = {
            {"/Belge/KapanmayanFaturalar",
             {"FICHENO", "DATE_", "PROCDATE", "TOPLAM_FATURA_TUTARI", "TOPLAM_ODENEN_TUTAR", "KALAN_TUTAR", "FICHEREF"}},
            {"/Belge/MusteriCekSenetHareketleri360", {"PORTFOYNO", "TIPI", "VADETARIHI", "TUTAR", "SON_DURUMU", "BANKAADI"}},
            {"/Belge/BekleyenSiparisler",
             {"FICHENO", "IS_DEFINITION", "PRICE", "AMOUNT", "BIRIM_ADI", "LINENET", "SHIPPEDAMOUNT", "DATE_", "ORDFICHEREF"}},
            {"/Belge/FaturalanmamisIrsaliyeler", {"FICHENO", "DATE_", "NETTOTAL", "SPECODE", "GENEXP1", "LOGICALREF"}},
        };
        // The four endpoints share one contract, so the same checks run for all of them.
        for (const auto &[yol, kolonlar] : tablolar) {
            const DemoYanit y = istemci->apiPost(yol, {{"cari_id", "501"}}, tok);
            QCOMPARE(y.sonuc(), 1);
            // Without this check an empty table would pass, because the loop over the columns
            // would never run.
            QVERIFY2(y.veri().is_array() && !y.veri().empty(), yol);
            for (const Json &r : y.veri())
                for (const char *k : kolonlar)
                    QVERIFY2(r.contains(k), k);
            // The request for all customers must give more rows than customer 501 alone, so each
            // sample table also needs a row of someone else.
            QVERIFY(istemci->apiPost(yol, {{"cari_id", "-1"}}, tok).veri().size() > y.veri().size());
            QCOMPARE(istemci->apiPost(yol, {{"cari_id", "999"}}, tok).veri(), Json::array());
            QCOMPARE(istemci->apiPost(yol, {{"cari_id", "x"}}, tok).sonuc(), 99);
        }
    }

    void resimler()
    {
        // The length is given explicitly: the eight bytes of a PNG signature, then 64 filler
        // bytes, 72 in all. There is no real image behind the signature, and the server has to
        // store it all the same.
        const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x');
        // The pictures go to item 1001 and none asks to be the default.
        auto kaydet = [&](const QString &ad, const QString &veri) {
            return istemci->apiPost("/DigerIslemler/ResimKaydet",
                                    {{"image_type", "1"}, {"default_image", "false"}, {"source_ref", "1001"}, {"title", "title"},
                                     {"descr", "desc"}, {"base64", veri}, {"image_name", ad}}, tok);
        };
        // The first picture of an item becomes its default and is named v.jpg, whatever name was
        // sent. The second keeps its name with .jpg added.
        QCOMPARE(kaydet("17340001", QString::fromLatin1(png.toBase64())).veri(), Json("v.jpg"));
        QCOMPARE(kaydet("17340002", QString::fromLatin1(png.toBase64())).veri(), Json("17340002.jpg"));
        const DemoYanit liste = istemci->apiPost("/DigerIslemler/ResimListele", {{"image_type", "1"}, {"source_ref", "1001"}}, tok);
        QCOMPARE(liste.veri(), Json::array({"17340002.jpg", "v.jpg"}));

        const DemoYanit resim = istemci->get("/assets/images/stok/1001/v.jpg");
        QCOMPARE(resim.durum, 200);
        // The picture comes back byte for byte, not converted to match its extension.
        QCOMPARE(resim.ham, png);
        // Image type 1 is kept under stok, so the same number under cari has no picture.
        QCOMPARE(istemci->get("/assets/images/cari/1001/v.jpg").durum, 404);

        // Data that is not base64 is refused with 2, and nothing is added to the item's list.
        QCOMPARE(kaydet("17340003", "@@bozuk@@").sonuc(), 2);
        // The data is valid here; the name is refused because it contains a path.
        QCOMPARE(kaydet("../../etc/passwd", QString::fromLatin1(png.toBase64())).sonuc(), 2);

        // The other picture becomes the default; the old default keeps its bytes under a new name.
        QCOMPARE(istemci->apiPost("/DigerIslemler/VarsayilanResimAyarla",
                                  {{"image_type", "1"}, {"image_name", "17340002.jpg"}, {"source_ref", "1001"}}, tok).sonuc(), 1);
        const Json sonra = istemci->apiPost("/DigerIslemler/ResimListele", {{"image_type", "1"}, {"source_ref", "1001"}}, tok).veri();
        // Still two pictures: the change of default renames and does not delete.
        QCOMPARE(sonra.size(), size_t(2));
        QVERIFY(std::find(sonra.begin(), sonra.end(), Json("v.jpg")) != sonra.end());
        // The chosen picture now bears the default's name, so its former name must be gone.
        QVERIFY(std::find(sonra.begin(), sonra.end(), Json("17340002.jpg")) == sonra.end());
        // The rule for names holds here too: one with a path in it is refused.
        QCOMPARE(istemci->apiPost("/DigerIslemler/VarsayilanResimAyarla",
                                  {{"image_type", "1"}, {"image_name", "../x"}, {"source_ref", "1001"}}, tok).sonuc(), 2);
        // Choosing the picture that is already the default succeeds.
        QCOMPARE(istemci->apiPost("/DigerIslemler/VarsayilanResimAyarla",
                                  {{"image_type", "1"}, {"image_name", "v.jpg"}, {"source_ref", "1001"}}, tok).sonuc(), 1);
        // The new name of the old default is made by the server, so it is taken from the list: of
        // the two names, the one that is not v.jpg.
        QString eski;
        for (const Json &ad : sonra)
            if (ad != Json("v.jpg"))
                eski = toQString(ad.get<std::string>());
        // The name was read before the last two calls, so this deletion also shows that neither of
        // them renamed the picture.
        QCOMPARE(istemci->apiPost("/DigerIslemler/ResimSil", {{"resim_adi", eski}, {"image_type", "1"}, {"source_ref", "1001"}}, tok).sonuc(), 1);
        QCOMPARE(istemci->apiPost("/DigerIslemler/ResimListele", {{"image_type", "1"}, {"source_ref", "1001"}}, tok).veri(),
                 Json::array({"v.jpg"}));
    }
};

QEV_TEST_CLASS(DemoGondermeTest)
#include "demogondermetest.moc"
