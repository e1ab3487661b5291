// The receive step's endpoints of the demo server over real HTTP: every master-data reply
// in the shape the client reads, with rows that fit the client's tables, the page list per
// user, and the incremental protocol with its acknowledgements and resets.
#include "demooturumu.h"
#include "demokolonkontrol.h"
#include "demosunucu.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>


namespace {
// Gives one column of each row as JSON text, in reply order. dump() writes the number 501 as 501
// but the string "501" with its quotes, so comparing with "501" checks the type of the value as
// well as the order of the rows.
QStringList anahtarlar(const Json &liste, const char *kolon)
{
    QStringList k;
    for (const Json &s : liste)
        k << QString::fromStdString(s[kolon].dump());
    return k;
}
} // namespace

// Runs each slot against a demo server over HTTP. The base class supplies the session: the server,
// a client and the signed-in user's token. The small helpers wrap the download and acknowledgement
// calls that the incremental tests share. Acknowledgements change what the server sends next, so
// the expected counts rely on init() starting every slot and data row with nothing acknowledged.
class DemoAlmaTest : public QObject, private DemoOturumu
{
    Q_OBJECT

    DemoYanit stoklar() { return istemci->apiGet("/malzeme/StokKartlari", tok); }
    // Downloads both customer lists, the new rows and the changed ones. Downloading alone
    // acknowledges nothing; a row leaves its list only after cariOnayla().
    DemoYanit cariler() { return istemci->apiPost("/Musteri/Cariler", {{"specode_2", ""}}, tok); }
    // Both arguments are JSON arrays written as text, such as "[501,502]". With nothing to
    // acknowledge on one side, pass "[]": an empty text makes the server refuse the whole call
    // with 99.
    DemoYanit cariOnayla(const QString &eklenen, const QString &guncellenen)
    {
        return istemci->apiPost("/Musteri/CariJvrOperations",
                                {{"jvr_add_clcards", eklenen}, {"jvr_update_clcards", guncellenen}}, tok);
    }
    // Turns downloaded rows into the text an acknowledgement takes: rows 501 and 502 become
    // "[501,502]".
    static QString refler(const Json &liste)
    {
        // Starts as an array, not a null value, so that a list without rows gives "[]" and not
        // "null".
        Json r = Json::array();
        for (const Json &s : liste)
            r.push_back(s["LOGICALREF"]);
        return toQString(r.dump());
    }
    // Acknowledges all that the user has pending, customers first and then items, prices and
    // units, so that a test can start from empty lists. A failed QCOMPARE leaves only this helper;
    // the calling slot runs on, already marked as failed.
    void hepsiniOnayla()
    {
        const Json c = cariler().veri();
        QCOMPARE(cariOnayla(refler(c["SP_CLCARD_LIST_NON_INTEGRATION"]), refler(c["SP_CLCARD_LIST_UPDATED"])).sonuc(), 1);
        const Json s = stoklar().veri();
        // One call acknowledges three tables, each with a list of new and a list of changed
        // references, six fields in all.
        QCOMPARE(istemci->apiPost("/Malzeme/StokJvrOperations",
                                  {{"jvr_add_items", refler(s["SP_ITEMS_LIST_NON_INTEGRATION"])},
                                   {"jvr_update_items", refler(s["SP_ITEMS_LIST_UPDATED"])},
                                   {"jvr_add_prclist", refler(s["SP_PRC_LIST_NON_INTEGRATION"])},
                                   {"jvr_update_prclist", refler(s["SP_PRC_LIST_UPDATED"])},
                                   {"jvr_add_itemunita", refler(s["SP_ITMUNITA_LIST_NON_INTEGRATION"])},
                                   {"jvr_update_itemunita", refler(s["SP_ITMUNITA_LIST_UPDATED"])}},
                                  tok)
                     .sonuc(),
                 1);
    }

private Q_SLOTS:
    // QtTest calls this before each slot and again for each data row, and does not run the slot if
    // it fails.
    void init()
    {
        QString hata;
        QVERIFY2(demoAc(&hata), qPrintable(hata));
    }
    // Runs after a failed slot too, so the next one does not meet a session left open.
    void cleanup() { demoKapat(); }

    // Each list-shaped download: its path and method, where its rows are and the table
    // they go to on the client.
    void anaVeriListeleri_data()
    {
        QTest::addColumn<QString>("yol");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("liste");      // key of the list in a map reply; empty: the reply is the list
        QTest::addColumn<std::string>("tablo");
        // A lower bound, so sample rows can be added without touching this table.
        QTest::addColumn<int>("enAz");
        QTest::newRow("birimler") << "/Tanimlamalar/MiktarBirimDetaylari" << false << "" << std::string("M_UNITSETL") << 6;
        QTest::newRow("dövizler") << "/tanimlamalar/DovizCinsleri" << false << "" << std::string("M_CURRENCY_TYPE") << 3;
        // This path replies with a map of two lists, so it is tested twice, each time with another
        // key.
        QTest::newRow("bankalar") << "/Tanimlamalar/Bankalar" << false << "BankaListesi" << std::string("M_BANK") << 2;
        QTest::newRow("banka hesapları") << "/Tanimlamalar/Bankalar" << false << "BankaHesapListesi" << std::string("M_BANK_ACC") << 3;
        QTest::newRow("depolar") << "/tanimlamalar/depolar" << false << "" << std::string("M_WAREHOUSE") << 3;
        QTest::newRow("satış elemanları") << "/Kullanici/SatisPersonelleri" << false << "" << std::string("M_SLSMAN") << 3;
        QTest::newRow("sabitler") << "/belge/sabitler" << false << "" << std::string("M_SABIT") << 8;
        QTest::newRow("sevk adresleri") << "/DigerIslemler/SevkAdresleri" << false << "" << std::string("M_SHIPINFO") << 3;
        QTest::newRow("bildirimler") << "/Bildirim/BildirimleriGetirKullaniciBazli" << false << "" << std::string("M_BILDIRIM") << 1;
        // The one row sent by POST; the search fields of its body are filled in by the test
        // itself.
        QTest::newRow("kategoriler") << "/Malzeme/KategoriListesi" << true << "" << std::string("M_KATEGORI") << 6;
        QTest::newRow("rota carileri") << "/Kullanici/KullaniciRotaCariListesi" << false << "" << std::string("M_CLCARD_ROUTE") << 2;
    }
    void anaVeriListeleri()
    {
        QFETCH(QString, yol);
        QFETCH(bool, post);
        QFETCH(QString, liste);
        QFETCH(std::string, tablo);
        QFETCH(int, enAz);
        const DemoYanit y = post ? istemci->apiPost(yol, {{"aranan", ""}, {"cariOzelKodu", ""}, {"cariYetkiKodu", ""}}, tok)
                                 : istemci->apiGet(yol, tok);
        QCOMPARE(y.durum, 200);
        QCOMPARE(y.sonuc(), 1);
        // A key missing from a map reply gives a null value here, which the is_array() check below
        // reports as a failure.
        const Json satirlar = liste.isEmpty() ? y.veri() : y.veri().value(toStd(liste), Json());
        QVERIFY(satirlar.is_array());
        // The count comes before the column check, which would have nothing to look at in an empty
        // list.
        QVERIFY(int(satirlar.size()) >= enAz);
        // The client turns the server's booleans of these two into 1 and 0 itself.
        const QString uyum = kolonlariDenetle(satirlar, tablo, {"Aktif", "VarsayilanDovizTipi"});
        QVERIFY2(uyum.isEmpty(), qPrintable(uyum));
    }

    // The server must send accounts of every kind and leave the choice to the client, so both a
    // POS and a VADESIZ account have to be in the reply.
    void bankaHesaplariPosOlmayaniDaTasir()
    {
        const Json hesaplar = istemci->apiGet("/Tanimlamalar/Bankalar", tok).veri()["BankaHesapListesi"];
        QStringList kodlar;
        for (const Json &h : hesaplar)
            kodlar << toQString(h["SPECODE"].get<std::string>());
        QVERIFY(kodlar.contains("POS"));
        QVERIFY2(kodlar.contains("VADESIZ"), "the client's own filter keeps only the POS accounts");
    }

    // Covers the replies that are a single value or object, and those where only the outer shape
    // or the result code matters.
    void tekDegerliYanitlar()
    {
        const DemoYanit ayar = istemci->apiGet("/Sistem/SistemAyarGetir", tok);
        QCOMPARE(ayar.sonuc(), 1);
        QVERIFY2(ayar.veri().is_string(), "the settings travel as one JSON text");
        // Parsed a second time: the reply's data is a string whose content is itself JSON.
        const Json ayarlar = Json::parse(ayar.veri().get<std::string>());
        // Json(false) equals only a JSON boolean; a 0 or the text "false" would fail here.
        QCOMPARE(ayarlar["SIFRELEME_KULLAN"], Json(false));
        QCOMPARE(ayarlar["OTO_SENK_YAPILACAK_ISLEMLER"], Json::array({1}));

        const DemoYanit firma = istemci->apiGet("/firma/FirmaBilgisi", tok);
        QVERIFY(firma.veri().is_object());
        QCOMPARE(firma.veri()["LOCALCTYP"], Json(160));
        // The column check takes a list of rows, so the single company object is wrapped in an
        // array of one.
        const QString uyum = kolonlariDenetle(Json::array({firma.veri()}), "M_FIRMA");
        QVERIFY2(uyum.isEmpty(), qPrintable(uyum));

        // Only the array shape is required of these two; an empty list passes.
        QVERIFY(istemci->apiGet("/Firma/YaziciTasarimlari", tok).veri().is_array());
        QVERIFY(istemci->apiGet("/DinamikSayfa/DinamikSayfalar", tok).veri().is_array());
        QCOMPARE(istemci->apiPost("/DigerIslemler/ResimSync", {{"image_type", "255"}, {"source_ref", "-1"}}, tok).sonuc(), 1);

        const DemoYanit sabitler = istemci->apiGet("/belge/sabitler", tok);
        // Requires at least one row, otherwise the loop below would check nothing.
        QVERIFY(sabitler.veri().is_array() && !sabitler.veri().empty());
        for (const Json &sabit : sabitler.veri()) {
            QVERIFY(sabit["JSON_OBJECT"].is_string());
            // The column holds text that must parse to an array; a nested array in place of the
            // text fails the check above.
            QVERIFY(Json::parse(sabit["JSON_OBJECT"].get<std::string>()).is_array());
        }
    }

    void sayfaListesiKullaniciya_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("sifre");
        // An exact count, unlike the minimum in the list test: a page added to a user's rights in
        // the sample data changes this number.
        QTest::addColumn<int>("sayi");
        QTest::addColumn<bool>("teklifErisimi");
        QTest::addColumn<bool>("musteriEkleme");
        QTest::newRow("yönetici: hepsi") << "yonetici" << "yonetici123" << 53 << true << true;
        QTest::newRow("saha satışçısı: kısıtlı") << "ahmet" << "ahmet123" << 15 << false << false;
    }
    void sayfaListesiKullaniciya()
    {
        QFETCH(QString, ad);
        QFETCH(QString, sifre);
        QFETCH(int, sayi);
        QFETCH(bool, teklifErisimi);
        QFETCH(bool, musteriEkleme);
        // Signs in as the row's user, because the page list depends on whose token asks; tok would
        // give the same list for both rows.
        const DemoYanit y = istemci->apiGet("/kullanici/Yetkiler", istemci->token(ad, sifre));
        const Json sayfalar = y.veri()["YetkiliSayfalar"];
        QCOMPARE(int(sayfalar.size()), sayi);
        for (const Json &s : sayfalar) {
            QCOMPARE(s["CULTURE"], Json("tr-TR"));
            // Each column is checked for presence before the lines below read it, as reading an
            // absent key of a constant object is undefined. The message names the missing column.
            for (const char *k : {"PAGE_ID", "PARENT_PAGE_ID", "PAGE_NAME", "PAGE_COMPONENT", "C_ACCESS", "C_ADD",
                                  "C_UPDATE", "C_DELETE", "IS_SEEN_MAIN_PAGE"})
                QVERIFY2(s.contains(k), k);
            QVERIFY(s["C_ACCESS"].is_boolean());
            // The two flags tell the users apart: yonetici may open the offers page and add
            // customers, ahmet may do neither.
            if (s["PAGE_COMPONENT"] == "TekliflerPage")
                QCOMPARE(s["C_ACCESS"].get<bool>(), teklifErisimi);
            if (s["PAGE_COMPONENT"] == "MusteriListePage")
                QCOMPARE(s["C_ADD"].get<bool>(), musteriEkleme);
        }
    }

    // With nothing acknowledged yet, every record counts as new: all seven customers are in the
    // non-integrated list and the updated list is empty.
    void ilkIndirmeHerSeyiEntegreOlmamisVerir()
    {
        const DemoYanit c = cariler();
        QCOMPARE(c.sonuc(), 1);
        QCOMPARE(anahtarlar(c.veri()["SP_CLCARD_LIST_NON_INTEGRATION"], "LOGICALREF"),
                 QStringList({"501", "502", "503", "504", "505", "506", "507"}));
        QVERIFY(c.veri()["SP_CLCARD_LIST_UPDATED"].empty());
        QString uyum = kolonlariDenetle(c.veri()["SP_CLCARD_LIST_NON_INTEGRATION"], "M_CLCARD");
        QVERIFY2(uyum.isEmpty(), qPrintable(uyum));

        const DemoYanit s = stoklar();
        QCOMPARE(s.sonuc(), 1);
        QStringList listeler;
        for (const auto &kv : s.veri().items())
            listeler << toQString(kv.key());
        // Compares the order of the six keys too. It is not alphabetical, as UPDATED stands before
        // NON_INTEGRATION, so it holds only while Json keeps keys in the order they arrived.
        QCOMPARE(listeler, QStringList({"SP_ITEMS_LIST_UPDATED", "SP_ITEMS_LIST_NON_INTEGRATION", "SP_PRC_LIST_UPDATED",
                                        "SP_PRC_LIST_NON_INTEGRATION", "SP_ITMUNITA_LIST_UPDATED",
                                        "SP_ITMUNITA_LIST_NON_INTEGRATION"}));
        // Pairs each list of new rows with the client table whose columns its rows must fit.
        const std::pair<const char *, std::string> tablolar[] = {{"SP_ITEMS_LIST_NON_INTEGRATION", "M_ITEMS"},
                                                                 {"SP_PRC_LIST_NON_INTEGRATION", "M_ITEM_PRICE_LIST"},
                                                                 {"SP_ITMUNITA_LIST_NON_INTEGRATION", "M_ITEM_UNIT"}};
        for (const auto &[liste, tablo] : tablolar) {
            uyum = kolonlariDenetle(s.veri()[liste], tablo);
            QVERIFY2(uyum.isEmpty(), qPrintable(uyum));
        }
    }

    // Follows customer 502 through the whole cycle: new, acknowledged, changed on the server,
    // delivered as updated, and acknowledged again.
    void onaylananGelmezDegisenGuncellenmisGelir()
    {
        // No download comes first here; the server accepts references the client has not fetched
        // in this session.
        QCOMPARE(cariOnayla("[501,502]", "[]").sonuc(), 1);
        QCOMPARE(anahtarlar(cariler().veri()["SP_CLCARD_LIST_NON_INTEGRATION"], "LOGICALREF"),
                 QStringList({"503", "504", "505", "506", "507"}));

        // Changes the record in the server's own database, as an edit on the ERP side would, and
        // passes only the changed column.
        QVERIFY(sunucu->veritabani().kayitGuncelle("cari", 502, Json{{"TELNRS1", "0312 999 99 99"}}));
        const Json c = cariler().veri();
        // Only 502 is expected: 501 is acknowledged and unchanged, and 503 to 507 are still new,
        // so they stay in the other list.
        QCOMPARE(anahtarlar(c["SP_CLCARD_LIST_UPDATED"], "LOGICALREF"), QStringList({"502"}));
        QCOMPARE(c["SP_CLCARD_LIST_UPDATED"][0]["TELNRS1"], Json("0312 999 99 99"));
        // An updated row arrives whole, with the columns that did not change, not just the new
        // telephone number.
        QCOMPARE(c["SP_CLCARD_LIST_UPDATED"][0]["DEFINITION_"], Json("Yıldız Bakkaliye"));

        // An updated record is acknowledged through the second list; the first one is for new
        // records.
        QCOMPARE(cariOnayla("[]", "[502]").sonuc(), 1);
        QVERIFY(cariler().veri()["SP_CLCARD_LIST_UPDATED"].empty());
    }

    // A record that changes between the download and its acknowledgement is delivered
    // again: the acknowledgement stands for the version the client received.
    void indirmeIleOnayArasindakiDegisiklikKaybolmaz()
    {
        // The order of these three steps is the test: download, change, then acknowledge. ilk
        // still holds 503 as it was before the change.
        const Json ilk = cariler().veri();
        QVERIFY(sunucu->veritabani().kayitGuncelle("cari", 503, Json{{"DEBIT", 90000.0}}));
        // Acknowledges all seven, 503 among them, although the server's copy of it is newer by
        // now.
        QCOMPARE(cariOnayla(refler(ilk["SP_CLCARD_LIST_NON_INTEGRATION"]), "[]").sonuc(), 1);
        const Json sonra = cariler().veri();
        // 503 is no longer new, since the client has an earlier version of it, but it must come
        // back as updated with the new debit.
        QVERIFY(sonra["SP_CLCARD_LIST_NON_INTEGRATION"].empty());
        QCOMPARE(anahtarlar(sonra["SP_CLCARD_LIST_UPDATED"], "LOGICALREF"), QStringList({"503"}));
        QCOMPARE(sonra["SP_CLCARD_LIST_UPDATED"][0]["DEBIT"], Json(90000.0));
    }

    // Each row breaks the acknowledgement in a different way; all must be refused with 99.
    void hataliOnayHicbirSeyKaydetmez_data()
    {
        QTest::addColumn<QString>("eklenen");
        QTest::addColumn<QString>("guncellenen");
        // Valid JSON, but a number where an array is expected.
        QTest::newRow("liste değil") << "501" << "[]";
        QTest::newRow("JSON değil") << "[501," << "[]";
        // 501 is a good reference beside a bad one, which shows whether a list is taken in part.
        QTest::newRow("tamsayı olmayan öğe") << "[501,\"502\"]" << "[]";
        QTest::newRow("ikinci alan eksik") << "[501]" << "";
    }
    void hataliOnayHicbirSeyKaydetmez()
    {
        QFETCH(QString, eklenen);
        QFETCH(QString, guncellenen);
        QCOMPARE(cariOnayla(eklenen, guncellenen).sonuc(), 99);
        // All seven are still new, so not even the valid 501 was recorded: an acknowledgement
        // counts as a whole or not at all.
        QCOMPARE(cariler().veri()["SP_CLCARD_LIST_NON_INTEGRATION"].size(), size_t(7));
    }

    void onayKullaniciyaOzeldir()
    {
        hepsiniOnayla();
        QVERIFY(cariler().veri()["SP_CLCARD_LIST_NON_INTEGRATION"].empty());
        // A second client on the same server, so both users share one database and only their
        // acknowledgements differ.
        DemoIstemci yonetici(sunucu->adres());
        yonetici.kullaniciId = 1;
        const QString t = yonetici.token("yonetici", "yonetici123");
        // The manager still gets all seven as new after the other user has acknowledged every one.
        QCOMPARE(yonetici.apiPost("/Musteri/Cariler", {{"specode_2", ""}}, t).veri()["SP_CLCARD_LIST_NON_INTEGRATION"].size(),
                 size_t(7));
    }

    // The counts are the new rows expected after the reset, starting from none: 7 customers and 16
    // items for all modules, customers alone for module 3.
    void sifirlamaHerSeyiYenidenVerir_data()
    {
        QTest::addColumn<QString>("yol");
        QTest::addColumn<int>("cariSayisi");
        QTest::addColumn<int>("malzemeSayisi");
        QTest::addColumn<int>("sonuc");
        QTest::newRow("tüm modüller") << "/sistem/sifirla" << 7 << 16 << 1;
        QTest::newRow("cari modülü") << "/sistem/sifirla?modul=3" << 7 << 0 << 1;
        // An unknown module answers 2 and resets nothing, so both lists stay empty.
        QTest::newRow("bilinmeyen modül") << "/sistem/sifirla?modul=42" << 0 << 0 << 2;
    }
    void sifirlamaHerSeyiYenidenVerir()
    {
        QFETCH(QString, yol);
        QFETCH(int, cariSayisi);
        QFETCH(int, malzemeSayisi);
        QFETCH(int, sonuc);
        // Empties the lists first; otherwise the rows could be there without any reset.
        hepsiniOnayla();
        const DemoYanit y = istemci->apiGet(yol, tok);
        QCOMPARE(y.sonuc(), sonuc);
        QCOMPARE(int(cariler().veri()["SP_CLCARD_LIST_NON_INTEGRATION"].size()), cariSayisi);
        QCOMPARE(int(stoklar().veri()["SP_ITEMS_LIST_NON_INTEGRATION"].size()), malzemeSayisi);
    }

    void stokDepoDurumu()
    {
        // A depo_no of -1 asks for every warehouse, here 0, 1 and 2, in that order.
        const DemoYanit hepsi = istemci->apiPost("/Malzeme/StokDepoDurum", {{"stok_id", "1001"}, {"depo_no", "-1"}}, tok);
        QCOMPARE(hepsi.sonuc(), 1);
        QCOMPARE(anahtarlar(hepsi.veri(), "WAREHOUSE_NUMBER"), QStringList({"0", "1", "2"}));
        for (const Json &d : hepsi.veri())
            for (const char *k : {"AMOUNT", "CONVFACT1", "CONVFACT2"})
                QVERIFY(d[k].is_number());
        const DemoYanit tek = istemci->apiPost("/Malzeme/StokDepoDurum", {{"stok_id", "1001"}, {"depo_no", "1"}}, tok);
        QCOMPARE(tek.veri().size(), size_t(1));
        QCOMPARE(tek.veri()[0]["AMOUNT"], Json(24.0));
        // An item reference that is no number is refused with 99.
        QCOMPARE(istemci->apiPost("/Malzeme/StokDepoDurum", {{"stok_id", "x"}, {"depo_no", "1"}}, tok).sonuc(), 99);
        QCOMPARE(hepsi.veri()[0]["WAREHOUSE_NAME"], Json("Merkez Depo"));

        // A whole warehouse, as the warehouse stock list reads it: the quantity a number in
        // AMOUNT with the unit's and the warehouse's names; OZEL_ALAN1 as the zero-stock
        // count reads it.
        const DemoYanit depo = istemci->apiPost("/Malzeme/StokDepoDurum", {{"stok_id", "-1"}, {"depo_no", "1"}, {"kategoriID", "-1"}}, tok);
        QCOMPARE(depo.sonuc(), 1);
        QVERIFY(!depo.veri().empty());
        for (const Json &d : depo.veri()) {
            QVERIFY(d["AMOUNT"].is_number());
            QCOMPARE(d["WAREHOUSE_NAME"], Json("Araç Deposu 06 ABC 123"));
            // The type is checked first, because get<std::string>() throws on anything but a
            // string.
            QVERIFY(d["UNITSETLINE_NAME"].is_string() && !d["UNITSETLINE_NAME"].get<std::string>().empty());
        }
        QCOMPARE(depo.veri()[0]["LOGICALREF"], Json(1001));
        // The same 24 that the single-item query above gave for item 1001 in warehouse 1; both
        // ways of asking must agree.
        QCOMPARE(depo.veri()[0]["AMOUNT"], Json(24.0));
        QCOMPARE(depo.veri()[0]["UNITSETLINE_NAME"], Json("Adet"));
        // The same quantity as text, with a decimal comma and two places: 24.0 becomes "24,00".
        QCOMPARE(depo.veri()[0]["OZEL_ALAN1"], Json("24,00"));
    }

    // The item detail's server calls: the ERP status and the last sale and purchase lines.
    void malzemeDurumuVeSonFiyatlar()
    {
        const DemoYanit durum = istemci->apiPost("/Malzeme/MalzemeDurum", {{"malzemeID", "1001"}}, tok);
        QCOMPARE(durum.sonuc(), 1);
        QCOMPARE(durum.veri()[0]["KALAN_STOK_MIKTARI"], Json(240.0));
        // A well-formed reference that yields no status answers 2, unlike the 99 given for
        // malformed input.
        QCOMPARE(istemci->apiPost("/Malzeme/MalzemeDurum", {{"malzemeID", "9"}}, tok).sonuc(), 2);
        const DemoYanit fiyatlar = istemci->apiPost("/Malzeme/StokSonAlisSatisFiyatGetir",
                                                    {{"stok_id", "1001"}, {"cari_id", "-1"}, {"satici_id", "-1"}}, tok);
        QCOMPARE(fiyatlar.sonuc(), 1);
        QCOMPARE(int(fiyatlar.veri()["StokSonSatisFiyatlari"].size()), 6);
        QCOMPARE(int(fiyatlar.veri()["StokSonAlisFiyatlari"].size()), 6);
    }

    // The table exports' PDF: the page comes back rendered, in base64.
    void varyantlar()
    {
        // The configurable cheese: two properties, four variants, two values each.
        const DemoYanit ozellik = istemci->apiPost("/Varyant/UrunKategoriOzellikleri", {{"urunID", "1004"}}, tok);
        QCOMPARE(ozellik.sonuc(), 1);
        QCOMPARE(int(ozellik.veri().size()), 2);
        // The stock filter is the only difference between this call and the next: four variants
        // without it, three with it, so one is out of stock.
        const DemoYanit hepsi = istemci->apiPost("/Varyant/UrunVaryantlari", {{"urunID", "1004"}, {"sadeceStoktakiler", "0"}}, tok);
        QCOMPARE(int(hepsi.veri().size()), 4);
        const DemoYanit stokta = istemci->apiPost("/Varyant/UrunVaryantlari", {{"urunID", "1004"}, {"sadeceStoktakiler", "1"}}, tok);
        QCOMPARE(int(stokta.veri().size()), 3);
        const DemoYanit detay = istemci->apiPost("/Varyant/UrunVaryantKategoriOzellikDetaylari", {{"urunID", "1004"}}, tok);
        // One row for each variant and property: 4 variants x 2 properties = 8.
        QCOMPARE(int(detay.veri().size()), 8);
        // Another item has none; a reference that is no number is refused.
        QCOMPARE(int(istemci->apiPost("/Varyant/UrunVaryantlari", {{"urunID", "1001"}}, tok).veri().size()), 0);
        QCOMPARE(istemci->apiPost("/Varyant/UrunVaryantlari", {{"urunID", "x"}}, tok).sonuc(), 99);
    }

    // The item list's online search: items with their units and prices.
    void urunAramalari()
    {
        // The search text starts with a space and must still find the item. Without the main-unit
        // filter, each unit of the item is a row of its own.
        const DemoYanit cay = istemci->apiPost("/Malzeme/OnlineStokAra",
                                               {{"aranan", QStringLiteral(" rize")}, {"kategori", ""}, {"take", "100"},
                                                {"stok_id", "-1"}, {"anaBirim", "0"}},
                                               tok);
        QCOMPARE(cay.sonuc(), 1);
        QCOMPARE(int(cay.veri().size()), 2);
        // The second row is the item's KOLI unit; the checks depend on this order.
        const Json koli = cay.veri()[1];
        QCOMPARE(koli["STOK_KARTI"]["LOGICALREF"], Json(1001));
        QCOMPARE(koli["STOK_KARTI"]["UNITLINE_CODE"], Json("KOLI"));
        QCOMPARE(koli["STOK_KARTI"]["VARIANTREF"], Json(0));
        // The price follows the unit of the row: 185 x 12 = 2220 for the KOLI.
        QCOMPARE(koli["FIYAT_OBJ"]["PRICE"], Json(185.0 * 12));
        // This column travels as JSON text, whereas FIYAT_OBJ beside it is a real object.
        QVERIFY(koli["STOK_FIYAT_JSON"].is_string());
        const DemoYanit anaBirim = istemci->apiPost(
            "/Malzeme/OnlineStokAra", {{"aranan", QStringLiteral(" rize")}, {"take", "100"}, {"anaBirim", "1"}}, tok);
        // With anaBirim set to 1 only the main unit's row is left, so the two rows above become
        // one.
        QCOMPARE(int(anaBirim.veri().size()), 1);
        // The configurable cheese comes with a row per variant behind its unit's row.
        const DemoYanit peynir =
            istemci->apiPost("/Malzeme/OnlineStokAra", {{"aranan", ""}, {"kategori", "GIDA"}, {"take", "100"}, {"stok_id", "1004"}}, tok);
        // One unit row and four variant rows make five; index 1 is therefore the first variant.
        QCOMPARE(int(peynir.veri().size()), 5);
        QCOMPARE(peynir.veri()[1]["STOK_KARTI"]["VARIANTREF"], Json(401));

    }

    // A scanned code as a serial/lot number, then as a variant code, and a variant by id.
    void seriLotVeVaryantArama()
    {
        const DemoYanit seri = istemci->apiPost("/malzeme/SeriLotAra", {{"aranan", "lot-1004-t5"}, {"depoNr", "0"}}, tok);
        QCOMPARE(seri.sonuc(), 1);
        QCOMPARE(seri.veri().size(), size_t(1));
        // A lot number leads to both the item and the variant it belongs to.
        QCOMPARE(seri.veri()[0]["ITEMREF"], Json(1004));
        QCOMPARE(seri.veri()[0]["VARIANTREF"], Json(401));
        // A variant code is not a lot number: the reply is an empty list, and the same code is
        // then found by the variant search below.
        QCOMPARE(istemci->apiPost("/malzeme/SeriLotAra", {{"aranan", "URN-004-T1"}, {"depoNr", "0"}}, tok).veri().size(),
                 size_t(0));
        const DemoYanit kod = istemci->apiPost("/malzeme/VaryantAra", {{"aranan", "URN-004-T1"}, {"depoNr", "0"}}, tok);
        QCOMPARE(kod.veri().size(), size_t(1));
        QCOMPARE(kod.veri()[0]["LOGICALREF"], Json(402));
        QCOMPARE(kod.veri()[0]["ITEMREF"], Json(1004));
        // With an empty search text the variant is picked by its id alone.
        const DemoYanit id =
            istemci->apiPost("/malzeme/VaryantAra", {{"aranan", ""}, {"depoNr", "0"}, {"varyantID", "401"}}, tok);
        QCOMPARE(id.veri().size(), size_t(1));
        QCOMPARE(id.veri()[0]["CODE"], Json("URN-004-T5"));
    }

    void pdfOlusturur()
    {
        const DemoYanit y = istemci->apiPost("/Belge/PdfOlustur",
                                             {{"html", QStringLiteral("<html><body><table><tr><td>Musteri</td></tr></table></body></html>")}},
                                             tok);
        QCOMPARE(y.sonuc(), 1);
        QVERIFY(y.veri().is_string());
        // fromBase64() skips characters it cannot decode and reports no error, so the %PDF
        // signature below is what shows that the content is right.
        const QByteArray pdf = QByteArray::fromBase64(QByteArray::fromStdString(y.veri().get<std::string>()));
        QVERIFY(pdf.startsWith("%PDF"));
        // A body without the html field is refused with 99.
        QCOMPARE(istemci->apiPost("/Belge/PdfOlustur", {}, tok).sonuc(), 99);
    }
};

// Registers the class with the shared test runner. The class has Q_OBJECT inside a .cpp file, so
// the .moc include below must stay, after the class, for its slots to be found.
QEV_TEST_CLASS(DemoAlmaTest)
#include "demoalmatest.moc"
