// Exchange cylinders: a foreign firm's label made a local card, matched to an item through
// the REST double (or the item picker answered through the dialog double), and the upload
// of the local cards.
#include "business/blltupkimlikkarti.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "tupfixture.h"

#include <QDate>

namespace {

// A seven-part label and a customer go into degisimTupuEkle, and the returned card, the requests
// the double recorded and the local card table are compared with what was expected. The second
// class skips the label: it writes rows straight into M_TUP_KIMLIK_KARTI and runs the upload
// alone. Both classes hold a TupOrtami that init opens and cleanup closes, and QTest runs that
// pair around every data row. Server and dialog answers have to be set before the call, because
// QCoro::waitFor runs the coroutine to its end before the test goes on.
const QString kKontrol = QStringLiteral("/NivroFirmaEntegrasyon/EslestirmeKontrol");
const QString kEkle = QStringLiteral("/NivroFirmaEntegrasyon/EslestirmeEkle");
const QString kYukle = QStringLiteral("/TupKimlikKarti/DegisimTupKimlikKartiEkle");

// The position of a part gives its meaning: 0 is the serial number, 1 comes back as EK_BARKOD and
// SERI_NO_URETICI, 3 is sent as ENTEGRASYON_KOD, 5 is the last test and 6 the production date. The
// "x" and "y" at 2 and 4 are fillers that no test looks for on the card.
std::vector<QString> etiket(const QString &seri = QStringLiteral("DX-1"), const QString &sonTest = QStringLiteral("2019.04"),
                            const QString &uretim = QStringLiteral("2015/11/20 ABC"))
{
    return {seri, QStringLiteral("FB-77"), QStringLiteral("x"), QStringLiteral("URN-TUP-12"), QStringLiteral("y"), sonTest,
            uretim};
}

// The reference ends up on the card as both SON_DURUM_MUSTERI_ID and TUP_SAHIBI_ID, and it is also
// what is looked up in DOLUM_CARILERI.
M_CLCARD musteri(qint64 ref)
{
    auto c = M_CLCARD::fromJson(Json{{"LOGICALREF", ref}, {"DEFINITION_", "Demir Gaz Ltd."}});
    return *c;
}

// The temporary BllTupKimlikKarti lives until the end of the full expression, so it outlasts the
// coroutine that waitFor runs inside it. An empty result means that no card was made.
std::optional<M_TUP_KIMLIK_KARTI> ekle(std::vector<QString> parcalar, M_CLCARD cari)
{
    return QCoro::waitFor(BllTupKimlikKarti().degisimTupuEkle(std::move(parcalar), std::move(cari)));
}

// The upload's reply: every sent card saved under an id from 900.
RestReply kaydedildi(const RestRequest &r)
{
    const Json kartlar = SunucuMakinesi::alanJson(r, QStringLiteral("eklenecek_tkk_list"));
    Json liste = Json::array();
    int id = 900;
    // Ids follow the order of the sent list, so two cards would get 900 and 901. The serial number
    // goes back with each id because the upload finds the local card by it.
    for (const Json &k : kartlar)
        liste.push_back(Json{{"SERI_NO", k["SERI_NO"]}, {"ID", id++}});
    return SunucuMakinesi::zarf(1, Json{{"SonucJSON", liste}});
}

} // namespace

class DegisimTupuTest : public QObject
{
    Q_OBJECT
    TupOrtami o;

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        // Movements 10 and 11 are the two starting points. 10 leads through MU to state 6, while
        // 11 has no table of its own here and reaches 8 by the default one.
        QVERIFY(TupOrtami::hareket(10, "Boş Giriş", Json{{"MU", {{{"oncelik", 1}, {"id", 6}}}}}, 1));
        QVERIFY(TupOrtami::hareket(11, "Dolu Giriş")); // the default table: MU reaches 8
        // The last argument comes back on the card as HAREKET_GIRIS_CIKIS: 1 for state 6, 2 for
        // state 8.
        QVERIFY(TupOrtami::hareket(6, "Depoda Boş", nullptr, 1));
        QVERIFY(TupOrtami::hareket(8, "Müşteride", nullptr, 2));
        QVERIFY(TupOrtami::urun(501, "Oksijen 40 L"));
        QVERIFY(TupOrtami::urun(502, "Azot 10 L"));
        // Making a card also uploads it, so a working upload reply is set for the whole class.
        // Tests that expect no card then count requests to show that it was not used.
        o.sv->setHandler(TupOrtami::api(kYukle), kaydedildi);
    }
    void cleanup() { o.close(); }

    void etiketTarihi_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QDate>("gun");
        // The label gives only year and month, so the day is set to the 1st. Both separators are
        // read, and a one-digit month is accepted.
        QTest::newRow("nokta") << "2019.04" << QDate(2019, 4, 1);
        QTest::newRow("eğik çizgi") << "2015/11" << QDate(2015, 11, 1);
        QTest::newRow("tek haneli ay") << "2020.7" << QDate(2020, 7, 1);
        QTest::newRow("yıl sayı değil") << "20x9.04" << QDate();
        QTest::newRow("ay yok") << "2019" << QDate();
        QTest::newRow("ay 13") << "2019.13" << QDate();
        QTest::newRow("boş") << "" << QDate();
    }
    void etiketTarihi()
    {
        QFETCH(QString, metin);
        QFETCH(QDate, gun);
        // No result becomes a null QDate, which equals the QDate() of the rows with unreadable
        // text. Month 13 must end there too and not roll over into the next year.
        QCOMPARE(BllTupKimlikKarti::etiketTarihi(metin).value_or(QDate()), gun);
    }

    // The whole road: matched by the server, stored, uploaded, read back.
    void eslesenUrunleKart_data()
    {
        QTest::addColumn<bool>("dolumCarisi");
        QTest::addColumn<int>("durum");
        QTest::addColumn<int>("girisCikis");
        QTest::newRow("dolum carisi: 10'dan") << true << 6 << 1;
        QTest::newRow("başka cari: 11'den") << false << 8 << 2;
    }
    void eslesenUrunleKart()
    {
        QFETCH(bool, dolumCarisi);
        QFETCH(int, durum);
        QFETCH(int, girisCikis);
        // The customer is 70 in both rows and the list changes around it. With 70 in the list the
        // card starts from movement 10 and gets state 6; with 71 there it starts from 11 and gets
        // state 8.
        Static::ayarlarJsonSistem()["NIVRO_AYARLARI"]["DOLUM_CARILERI"] =
            Json::array({Json{{"LOGICALREF", dolumCarisi ? 70 : 71}, {"DEFINITION_", "Dolumcu"}}});
        // Code 1 with a reference that exists locally (502, from init) settles the item, so this
        // test needs no dialog double.
        o.cevapla(kKontrol, 1, Json{{"KAYNAK_REF", 502}});

        const auto kart = ekle(etiket(), musteri(70));
        QVERIFY(kart);

        const auto kontrol = o.istekler(kKontrol);
        QCOMPARE(kontrol.size(), 1);
        // The question goes out with -1 for the item, as that is what the server is asked to find,
        // and with -1 for the firm.
        const Json beklenen{{"ENTEGRASYON_KOD", "URN-TUP-12"}, {"ENTEGRASYON_TUR", 1}, {"ENTEGRASYON_FIRMA_ID", -1},
                            {"KAYNAK_REF", -1}};
        QCOMPARE(SunucuMakinesi::alanJson(kontrol[0], QStringLiteral("firmaEslestirmeJson")), beklenen);
        // A match that the server already knows is not sent back to it.
        QCOMPARE(o.istekler(kEkle).size(), 0);

        // Uploaded as stored: the server's id and the sent state come back.
        const auto yukleme = o.istekler(kYukle);
        QCOMPARE(yukleme.size(), 1);
        const Json gonderilen = SunucuMakinesi::alanJson(yukleme[0], QStringLiteral("eklenecek_tkk_list"));
        QCOMPARE(gonderilen.size(), size_t(1));
        QCOMPARE(gonderilen[0]["SERI_NO"], Json("DX-1"));
        QCOMPARE(gonderilen[0]["ID"], Json(-1));
        QCOMPARE(gonderilen[0]["IS_SYNC"], Json(0));

        // The request carried ID -1 and IS_SYNC 0, so 900 and 1 here show that the returned card
        // holds the state after the upload's reply, not the one first stored.
        const Json k = kart->toJson();
        QVERIFY(k["PK_ID"].is_number_integer());
        QCOMPARE(k["ID"], Json(900));
        QCOMPARE(k["IS_SYNC"], Json(1));
        QCOMPARE(k["SERI_NO"], Json("DX-1"));
        QCOMPARE(k["SERI_NO_ENT"], Json("DX-1"));
        QCOMPARE(k["EK_BARKOD"], Json("FB-77"));
        QCOMPARE(k["SERI_NO_URETICI"], Json("FB-77"));
        QCOMPARE(kart->getDateTime("SON_TEST_TARIHI")->date(), QDate(2019, 4, 1));
        // Ten calendar years, not 3650 days: three leap days lie between, so counting days from
        // 2019-04-01 would end on 2029-03-29.
        QCOMPARE(kart->getDateTime("GELECEK_TEST_TARIHI")->date(), QDate(2029, 4, 1));
        // The label says "2015/11/20 ABC"; the day and the text after it are dropped, which leaves
        // 2015-11-01.
        QCOMPARE(kart->getDateTime("URETIM_TARIHI")->date(), QDate(2015, 11, 1));
        QCOMPARE(k["HAREKET_DURUM_ID"], Json(durum));
        QCOMPARE(k["HAREKET_GIRIS_CIKIS"], Json(girisCikis));
        QCOMPARE(k["HAREKET_DURUM_ADI"], Json(durum == 6 ? "Depoda Boş" : "Müşteride"));
        QCOMPARE(k["HAREKET_MODUL_KODU"], Json("MU"));
        QCOMPARE(k["SON_DURUM_DEPO_ID"], Json(TupOrtami::depo));
        QCOMPARE(k["SON_DURUM_MUSTERI_ID"], Json(70));
        QCOMPARE(k["TUP_SAHIBI_ID"], Json(70));
        QCOMPARE(k["SON_DURUM_MUSTERI"], Json("Demir Gaz Ltd."));
        QCOMPARE(k["TUP_SAHIBI"], Json("Demir Gaz Ltd."));
        QCOMPARE(k["TUP_STOK_ID"], Json(502));
        QCOMPARE(k["TUP_STOK_ADI"], Json("Azot 10 L"));
        QCOMPARE(k["TUP_STOK_ADI2"], Json("Azot 10 L 2"));
        QCOMPARE(k["TUP_STOK_ADI3"], Json("Azot 10 L 3"));
        QCOMPARE(k["TUP_STOK_SPECODE"], Json("TUP"));
        QCOMPARE(k["TUP_STOK_SPECODE2"], Json("S2"));
        QCOMPARE(k["TUP_STOK_BIRIM_SET_ID"], Json(40));
        QCOMPARE(k["TUP_STOK_AKTIF"], Json(1));
        QCOMPARE(k["DEPOZITO_DURUMU"], Json(0));
        QCOMPARE(k["SON_VERILIS_FIYATI"], Json(0.0));
        // Fields the label has no value for hold empty strings. A null would fail this comparison.
        for (const char *bos : {"ACIKLAMA", "SERI_NO_SANBAK", "SON_DURUM_DEPO", "ISLETME_BASINCI", "URETICI_FIRMA_UNVAN"})
            QCOMPARE(k[bos], Json(""));
        // One row after the upload means that the reply updated the stored card and did not add a
        // second one.
        QCOMPARE(TupOrtami::count("M_TUP_KIMLIK_KARTI"), qint64(1));
    }

    // The local table is looked at first. A card with the label's serial number is returned as it
    // stands, ID 44, without asking the server about the product and without an upload.
    void kayitliSeriNoKartinDir()
    {
        QVERIFY(TupOrtami::put("M_TUP_KIMLIK_KARTI", Json{{"ID", 44}, {"SERI_NO", "DX-1"}, {"TUP_STOK_ADI", "Eski"}}) > 0);
        const auto kart = ekle(etiket(), musteri(70));
        QVERIFY(kart);
        QCOMPARE(kart->get("ID"), Json(44));
        QCOMPARE(o.sv->requestCount(), 0);
    }

    // The server does not know the product: the item list picks, the server keeps it.
    void secicidenUrun_data()
    {
        QTest::addColumn<int>("kontrolKodu");
        QTest::addColumn<bool>("secilir");
        QTest::addColumn<int>("ekleKodu");
        QTest::addColumn<bool>("kartVar");
        QTest::newRow("bilinmeyen ürün, seçildi") << 2 << true << 1 << true;
        QTest::newRow("sunucuya ulaşılamadı, seçildi") << 99 << true << 1 << true;
        // The item was picked, but the server refused to keep the match, and without a kept match
        // no card is made.
        QTest::newRow("eşleşme kaydedilemedi") << 2 << true << 2 << false;
        QTest::newRow("seçici kapatıldı") << 2 << false << 1 << false;
        // The reply names item 12345, while init stores just 501 and 502. Code 1 alone is
        // therefore not enough, and the picker opens as it does for an unknown product.
        QTest::newRow("kod 1 ama ürün yerelde yok") << 1 << true << 1 << true;
    }
    void secicidenUrun()
    {
        QFETCH(int, kontrolKodu);
        QFETCH(bool, secilir);
        QFETCH(int, ekleKodu);
        QFETCH(bool, kartVar);
        QevTestDialogService dialoglar;
        Json sayfaFiltresi;
        // The builder hands its filter to the test and returns a bare QObject as the page, since
        // the dialog double gives the answer and nothing has to be shown.
        BllTupKimlikKarti::setStokListeSayfasiKurucu([&](const Json &filtre) -> QObject * {
            sayfaFiltresi = filtre;
            return new QObject;
        });
        // 99 is a marker of this table, not a reply code: it turns into an HTTP 500, so the call
        // itself fails.
        if (kontrolKodu == 99)
            o.sv->setDefault(TupOrtami::api(kKontrol), RestReply(500));
        else
            o.cevapla(kKontrol, kontrolKodu, Json{{"KAYNAK_REF", 12345}});
        o.cevapla(kEkle, ekleKodu, nullptr);
        if (secilir) {
            // The answer is a real row of the item view, read by reference. It relies on init
            // having stored 501, as front() needs a row to return.
            Json satir = BllViewStokKarti().getAll({.entity = Json{{"LOGICALREF", 501}}})->front();
            satir["AMOUNT"] = 1;
            dialoglar.cevapla(satir);
        } else {
            // A null answer plays the picker being closed without a choice.
            dialoglar.cevapla(nullptr);
        }

        const auto kart = ekle(etiket(), musteri(71));
        // The builder is static and holds a reference to the local sayfaFiltresi. It is taken out
        // before the first check, because a failing QCOMPARE returns at once and would leave the
        // reference dangling.
        BllTupKimlikKarti::setStokListeSayfasiKurucu({});

        QCOMPARE(dialoglar.cagrilar(QStringLiteral("page")).size(), size_t(1));
        QCOMPARE(sayfaFiltresi, BllTupKimlikKarti::degisimTupuStokFiltresi());
        QCOMPARE(sayfaFiltresi["OZEL_KOD"], Json("TUP"));
        const auto ekleme = o.istekler(kEkle);
        QCOMPARE(ekleme.size(), secilir ? 1 : 0);
        // The match is sent with the picked 501, not with the 12345 of the server's reply.
        if (secilir)
            QCOMPARE(SunucuMakinesi::alanJson(ekleme[0], QStringLiteral("firmaEslestirmeJson"))["KAYNAK_REF"], Json(501));
        QCOMPARE(bool(kart), kartVar);
        QCOMPARE(TupOrtami::count("M_TUP_KIMLIK_KARTI"), qint64(kartVar ? 1 : 0));
        QCOMPARE(o.istekler(kYukle).size(), kartVar ? 1 : 0);
        if (kart)
            QCOMPARE(kart->get("TUP_STOK_ADI"), Json("Oksijen 40 L"));
    }

    void kartYapilmayanEtiketler_data()
    {
        QTest::addColumn<QStringList>("parcalar");
        // One part fewer than the seven that etiket gives.
        QTest::newRow("altı parça") << QStringList{"DX-1", "FB", "x", "URN", "y", "2019.04"};
        QTest::newRow("test yılı sayı değil") << QStringList{"DX-1", "FB", "x", "URN", "y", "abcd.04", "2015/11"};
        QTest::newRow("üretim ayı sayı değil") << QStringList{"DX-1", "FB", "x", "URN", "y", "2019.04", "2015/xx"};
        // A serial number of blanks counts as missing.
        QTest::newRow("seri no yok") << QStringList{" ", "FB", "x", "URN", "y", "2019.04", "2015/11"};
    }
    void kartYapilmayanEtiketler()
    {
        QFETCH(QStringList, parcalar);
        // This reply would let a card through, so the zero requests below show that the label is
        // checked before the server is asked.
        o.cevapla(kKontrol, 1, Json{{"KAYNAK_REF", 502}});
        QVERIFY(!ekle(std::vector<QString>(parcalar.begin(), parcalar.end()), musteri(70)));
        QCOMPARE(o.sv->requestCount(), 0);
        QCOMPARE(TupOrtami::count("M_TUP_KIMLIK_KARTI"), qint64(0));
    }

    void asamaYoksaKartYok()
    {
        // Customer 71 starts from movement 11, which leads to 8. With 8 gone there is no state to
        // give the card, and that is found out before the first request.
        QVERIFY(BaseRepository("M_SBT_TUP_HAREKET").delete_(Json{{"ID", 8}}).ok());
        o.cevapla(kKontrol, 1, Json{{"KAYNAK_REF", 502}});
        QVERIFY(!ekle(etiket(), musteri(71)));
        QCOMPARE(o.sv->requestCount(), 0);
        QCOMPARE(TupOrtami::count("M_TUP_KIMLIK_KARTI"), qint64(0));
    }
};

class DegisimTupuYuklemeTest : public QObject
{
    Q_OBJECT
    TupOrtami o;

    // ID -1 with IS_SYNC 0 is a card the server has not seen yet; sync 1 makes one that the upload
    // has to leave alone.
    static bool yerelKart(const char *seri, int sync = 0)
    {
        return TupOrtami::put("M_TUP_KIMLIK_KARTI", Json{{"ID", -1}, {"SERI_NO", seri}, {"IS_SYNC", sync}}) > 0;
    }
    // Gives [ID, IS_SYNC] for one comparison, or a null Json when there is no such row. The serial
    // number is bound as a parameter, so the quote in "A'1" needs no escaping here.
    static Json durum(const char *seri)
    {
        const Rows r = SunucuMakinesi::select("select ID, IS_SYNC from M_TUP_KIMLIK_KARTI where SERI_NO = ?", {seri});
        return r.empty() ? Json() : Json::array({r[0]["ID"], r[0]["IS_SYNC"]});
    }

private Q_SLOTS:
    void init() { QVERIFY(o.ac()); }
    void cleanup() { o.close(); }

    // With nothing waiting the upload still succeeds, but it does not send an empty list.
    void kartYoksaIstekYok()
    {
        QVERIFY(yerelKart("GIDEN", 1));
        QVERIFY(QCoro::waitFor(BllTupKimlikKarti::syncDegisimTupKimlikKartlari()).ok());
        QCOMPARE(o.sv->requestCount(), 0);
    }

    // Only the cards the reply lists are sent; the others go again with the next upload.
    void yalnizListelenenlerGonderildi()
    {
        // The quote in the serial number would break an update whose SQL was put together from
        // plain text.
        QVERIFY(yerelKart("A'1"));
        QVERIFY(yerelKart("B2"));
        QVERIFY(yerelKart("ESKI", 1));
        // B2 is sent but missing from the reply, while Z9 is in the reply but matches no local
        // card. Neither may make the upload fail.
        o.cevapla(kYukle, 1, Json::array({Json{{"SERI_NO", "A'1"}, {"ID", 71}}, Json{{"SERI_NO", "Z9"}, {"ID", 72}}}));
        QVERIFY(QCoro::waitFor(BllTupKimlikKarti::syncDegisimTupKimlikKartlari()).ok());

        const auto istek = o.istekler(kYukle);
        QCOMPARE(istek.size(), 1);
        const Json gonderilen = SunucuMakinesi::alanJson(istek[0], QStringLiteral("eklenecek_tkk_list"));
        QCOMPARE(TupOrtami::seriler(Rows(gonderilen.begin(), gonderilen.end())), (std::vector<std::string>{"A'1", "B2"}));
        QCOMPARE(durum("A'1"), Json::array({71, 1}));
        QCOMPARE(durum("B2"), Json::array({-1, 0}));

        // The next upload sends the unlisted card again.
        o.sv->clearRequests();
        QVERIFY(QCoro::waitFor(BllTupKimlikKarti::syncDegisimTupKimlikKartlari()).ok());
        const Json ikinci = SunucuMakinesi::alanJson(o.istekler(kYukle).value(0), QStringLiteral("eklenecek_tkk_list"));
        QCOMPARE(ikinci.size(), size_t(1));
        QCOMPARE(ikinci[0]["SERI_NO"], Json("B2"));
    }

    void basarisizYuklemeDegistirmez()
    {
        QVERIFY(yerelKart("A1"));
        // The reply lists the card with an id, yet its code is 2, so the list must not be applied.
        // The upload's own result is still ok, which means a caller can't tell a refusal from it.
        o.cevapla(kYukle, 2, Json::array({Json{{"SERI_NO", "A1"}, {"ID", 71}}}));
        QVERIFY(QCoro::waitFor(BllTupKimlikKarti::syncDegisimTupKimlikKartlari()).ok());
        QCOMPARE(durum("A1"), Json::array({-1, 0}));
    }

    // Two uploads started together send each card once.
    void yuklemelerSirayla()
    {
        QVERIFY(yerelKart("A1"));
        // The delay keeps the first upload open while the second starts. Until the reply is in,
        // the card still has IS_SYNC 0, and an upload that did not wait its turn would send it
        // again.
        o.sv->setHandler(TupOrtami::api(kYukle), [](const RestRequest &r) { return kaydedildi(r).after(std::chrono::milliseconds(100)); });
        // Both tasks are started before either is waited for. Waiting for the first one here would
        // make the test pass without any overlap.
        auto birinci = BllTupKimlikKarti::syncDegisimTupKimlikKartlari();
        auto ikinci = BllTupKimlikKarti::syncDegisimTupKimlikKartlari();
        QVERIFY(QCoro::waitFor(std::move(birinci)).ok());
        QVERIFY(QCoro::waitFor(std::move(ikinci)).ok());
        QCOMPARE(o.istekler(kYukle).size(), 1);
        QCOMPARE(durum("A1"), Json::array({900, 1}));
    }
};

QEV_TEST_CLASS(DegisimTupuTest)
QEV_TEST_CLASS(DegisimTupuYuklemeTest)
#include "degisimtuputest.moc"
