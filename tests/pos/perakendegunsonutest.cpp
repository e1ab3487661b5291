// The margins of the sale (F9) and the point of sale's day-end figures: the item units
// asked for, the rows shown, the requests since the last end of day, the totals per item
// and unit, and the day-end message; with their pictures.
#include "posfixture.h"
#include "pages/belge_islemleri/perakende/perakendeback.h"
#include "pages/belge_islemleri/perakende/perakendegunsonupage.h"
#include "pages/belge_islemleri/perakende/perakendemaliyetpage.h"
#include "qevtestregistry.h"

#include <QListWidget>
#include <QtTest>

using namespace postest;

namespace {

// Only these five fields are set, so a test built on this line shows what the code does with the
// rest of the record left unset.
M_ORDER_LINE satir(qint64 urun, qint64 birim, double miktar, double fiyat, const char *ad)
{
    M_ORDER_LINE l;
    l.set("STOCKREF", urun);
    l.set("UOMREF", birim);
    l.set("AMOUNT", miktar);
    l.set("PRICE", fiyat);
    l.set("STOCK_NAME", ad);
    return l;
}

// The price is for one unit of the given item and unit: 30 here against a line of two units has to
// come out as 60.
Json maliyet(qint64 urun, qint64 birim, double fiyat)
{
    return Json{{"ITEMREF", urun}, {"UNITLINEREF", birim}, {"SON_SATIN_ALMA_FIYAT", fiyat}};
}

// A null quantity or amount leaves its key out of the row altogether, so a test can offer rows
// with missing fields and not just rows with null in them.
Json hareket(const char *kod, const char *birim, Json miktar, Json tutar)
{
    Json r{{"ITEM_CODE", kod}, {"ITEM_NAME", std::string("Ürün ") + kod}, {"BIRIM_ADI", birim}};
    if (!miktar.is_null())
        r["AMOUNT"] = miktar;
    if (!tutar.is_null())
        r["LINENET"] = tutar;
    return r;
}

} // namespace

// Each test opens the machine in init and closes it in cleanup, so canned replies, rows and
// settings have to be put in place inside the test that needs them.
class PerakendeGunSonuTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;
    EkranGoruntusu g;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // The calculation is static and works on the lines and cost rows handed to it, with no page
    // and no request. A line finds its cost by item and unit together, and the rows come out in
    // the order of the lines.
    void maliyetSatirlari()
    {
        const std::vector<M_ORDER_LINE> satirlar{satir(10, 5, 2, 50, "Çay"), satir(10, 5, 1, 50, "Çay"),
                                                 satir(12, 5, 0, 40, "Kahve"), satir(13, 5, 1, 10, "Şeker"),
                                                 satir(99, 5, 1, 10, "Maliyetsiz")};
        // Item 12 has two costs, 25 for unit 5 and 1 for unit 7. The line is in unit 5, so a match
        // by item alone could pick the wrong one and give 39 instead of 15 for the unit
        // difference.
        const Json r = PerakendeMaliyetPage::satirlariHesapla(
            satirlar, Json::array({maliyet(10, 5, 30), maliyet(12, 5, 25), maliyet(13, 5, 12), maliyet(12, 7, 1)}));
        // Five lines give four rows: item 99 has no cost row and is dropped, not shown with a cost
        // of zero.
        QCOMPARE(r.size(), size_t(4));
        // Two units at 50 make 100, two at 30 make 60, so FARK is 40 for the line, while B_FARK is
        // 50 - 30 = 20 for one unit.
        QCOMPARE(r[0], (Json{{"STOCK_NAME", "Çay"}, {"PRICE", 100.0}, {"SON_SATIN_ALMA_FIYAT", 60.0}, {"FARK", 40.0},
                             {"B_FARK", 20.0}}));
        QCOMPARE(r[1]["PRICE"], Json(50.0)); // the same item again, from its own line
        // With a quantity of zero the line's totals are zero, yet the unit difference is still 40
        // - 25 = 15. It must come from the unit prices; dividing the line's difference by the
        // quantity would fail here.
        QCOMPARE(r[2]["PRICE"], Json(0.0));
        QCOMPARE(r[2]["FARK"], Json(0.0));
        QCOMPARE(r[2]["B_FARK"], Json(15.0));
        QCOMPARE(r[3]["FARK"], Json(-2.0)); // sold below its purchase price
        QCOMPARE(r[3]["B_FARK"], Json(-2.0));
    }

    // The request carries the LOGICALREF of each line's M_ITEM_UNIT row, looked up locally by item
    // and unit, and not the item and unit themselves.
    void maliyetIstegi()
    {
        QVERIFY(satirEkle("M_ITEM_UNIT", Json{{"LOGICALREF", 1005}, {"ITEMREF", 10}, {"UNITLINEREF", 5}}));
        QVERIFY(satirEkle("M_ITEM_UNIT", Json{{"LOGICALREF", 1207}, {"ITEMREF", 12}, {"UNITLINEREF", 7}}));
        m.cevap("/Malzeme/MalzemeMaaliyetUrunBirimBazli", zarf(1, Json::array({maliyet(10, 5, 30)})));
        // The four lines resolve to 1005, nothing, 1005 and 1207. The pair (12, 5) has no unit row
        // and is left out of the list, while the repeated 1005 is kept, which gives
        // [1005,1005,1207].
        PerakendeMaliyetPage p({satir(10, 5, 1, 50, "Çay"), satir(12, 5, 1, 40, "Kahve"), satir(10, 5, 2, 50, "Çay"),
                                satir(12, 7, 1, 400, "Kahve")});
        QSignalSpy yuklendi(&p, &PerakendeMaliyetPage::yuklendi);
        // The count is read first because wait() only answers to a signal emitted after it is
        // called; a load that has already ended would otherwise run into the timeout.
        QVERIFY(yuklendi.count() || yuklendi.wait(3000));
        const auto istek = m.istekler("/Malzeme/MalzemeMaaliyetUrunBirimBazli");
        QCOMPARE(istek.size(), 1);
        QCOMPARE(istek[0].field(QStringLiteral("urunBirimIdListesi")), QStringLiteral("[1005,1005,1207]"));
        // The reply has a cost for (10, 5) alone, so the two tea lines are shown and both coffee
        // lines are not.
        QCOMPARE(p.gosterilen().size(), size_t(2));
        // The quantity is 1, so the line's difference (TF) and the unit's (BF) are both 50 - 30 =
        // 20.
        QCOMPARE(p.liste()->item(0)->text(),
                 QStringLiteral("Çay\nSF : (50,00)  |  SA : (30,00)\n20,00  (TF)    20,00  (BF)"));

        // An empty sale still asks, with an empty list; a failed reply lists nothing.
        m.cevap("/Malzeme/MalzemeMaaliyetUrunBirimBazli", RestReply::text(QStringLiteral("yok"), 500));
        PerakendeMaliyetPage bos({});
        QSignalSpy bosYuklendi(&bos, &PerakendeMaliyetPage::yuklendi);
        QVERIFY(bosYuklendi.count() || bosYuklendi.wait(3000));
        QCOMPARE(m.istekler("/Malzeme/MalzemeMaaliyetUrunBirimBazli").last().field(QStringLiteral("urunBirimIdListesi")),
                 QStringLiteral("[]"));
        QVERIFY(bos.gosterilen().empty());
        // The failure is silent: yuklendi is still emitted, the list stays empty and no alert is
        // raised.
        QVERIFY(m.cagrilar("alert").empty());
    }

    // Rows are grouped by code and unit, and the groups keep the order in which they first appear;
    // the checks by index below depend on that order.
    void hareketToplamlari()
    {
        const Json t = PerakendeBack::stokHareketToplamlari(Json::array(
            {hareket("A1", "AD", 2.0, 20.0), hareket("A1", "KOLI", 1.0, 100.0), hareket("A1", "AD", 3.0, Json()),
             hareket("A1", "2AD", 1.0, 1.0), hareket("A12", "AD", 1.0, 1.0), Json{{"AMOUNT", 4.0}}}));
        // Six rows make five groups, as only the two A1/AD rows fall together.
        QCOMPARE(t.size(), size_t(5));
        // The quantities add up to 2 + 3 = 5. The second A1/AD row has no LINENET, which counts as
        // zero and leaves the amount at 20.
        QCOMPARE(t[0], (Json{{"ITEM_CODE", "A1"}, {"ITEM_NAME", "Ürün A1"}, {"BIRIM_ADI", "AD"}, {"TOPLAM_MIKTAR", 5.0},
                             {"TOPLAM_TUTAR", 20.0}}));
        QCOMPARE(t[1]["BIRIM_ADI"], Json("KOLI"));
        // ("A1", "2AD") and ("A12", "AD") join to the same text and stay apart.
        QCOMPARE(t[2]["ITEM_CODE"], Json("A1"));
        QCOMPARE(t[3]["ITEM_CODE"], Json("A12"));
        // A row with only a quantity is not lost: it forms a group with empty code, name and unit,
        // and its missing amount counts as zero.
        QCOMPARE(t[4], (Json{{"ITEM_CODE", ""}, {"ITEM_NAME", ""}, {"BIRIM_ADI", ""}, {"TOPLAM_MIKTAR", 4.0},
                             {"TOPLAM_TUTAR", 0.0}}));
    }

    void gunSonuIstekleri()
    {
        m.cevap("/Raporlar/SatisElemaniGunSonu",
                zarf(1, Json::array({Json{{"ISLEM_TIPI", "Nakit Satış"}, {"SATIS_ELEMAN_ADI", "Ayşe"},
                                          {"ISLEM_TUTARI", 120.0}, {"SATIS_ELEMAN_ID", 701}}})));
        m.cevap("/Raporlar/DetayliStokHareketleri", zarf(1, Json::array({hareket("A1", "AD", 2.0, 20.0)})));
        PerakendeDurumu *d = m.baslat();
        // Calls recorded while the sale screen started are cleared, so the counts below belong to
        // the report alone.
        m.dialogs->temizle();
        calistir(d->gunSonuRaporu());
        // This test stores no end-of-day date, and the report then starts 1999 days back. The
        // expected moment is taken after the call, hence the tolerance of a minute below.
        const QDateTime once = QDateTime::currentDateTime().addDays(-1999);
        const auto ozet = m.istekler("/Raporlar/SatisElemaniGunSonu");
        QCOMPARE(ozet.size(), 1);
        QCOMPARE(ozet[0].field(QStringLiteral("satis_elemani_id")), QStringLiteral("701"));
        const QDateTime t1 = QDateTime::fromString(ozet[0].field(QStringLiteral("tarih1")), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        QVERIFY(qAbs(t1.secsTo(once)) < 60);
        const auto hareketler = m.istekler("/Raporlar/DetayliStokHareketleri");
        QCOMPARE(hareketler.size(), 1);
        // The names are compared as a list, so a field added, dropped or moved in the request
        // fails here.
        QCOMPARE(hareketler[0].fieldNames(),
                 (QStringList{"aranan", "specode", "specode2", "specode3", "specode4", "specode5", "hareketOzelKodu",
                              "malzemeGrupKodu", "tarih1", "tarih2", "tr_code", "iptal", "aktiflik", "depoNr", "cariId",
                              "satis_personel_id", "stok_id"}));
        // Both requests must start at the same moment, or the summary and the item totals on one
        // page would cover different periods.
        QCOMPARE(hareketler[0].field(QStringLiteral("tarih1")), ozet[0].field(QStringLiteral("tarih1")));
        QCOMPARE(hareketler[0].field(QStringLiteral("satis_personel_id")), QStringLiteral("701"));
        QCOMPARE(hareketler[0].field(QStringLiteral("tr_code")), QStringLiteral("-1"));
        QCOMPARE(m.cagrilar("page").size(), size_t(1));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("PerakendeGunsonuPage"));
        // The overlay of the movements was closed.
        for (const auto &c : m.cagrilar("loading"))
            QVERIFY(c.yukleniyor && c.yukleniyor->kapandi());

        // A reply without a list opens nothing and says nothing.
        m.dialogs->temizle();
        m.cevap("/Raporlar/DetayliStokHareketleri", zarf(99));
        calistir(d->gunSonuRaporu());
        QVERIFY(m.cagrilar("page").empty());
        QVERIFY(m.cagrilar("alert").empty());
    }

    // The movements are summed as the reply is read: the same totals as the rule over the
    // whole list, whatever the rows hold (numbers as text, missing fields, an element that
    // is no row, code/unit pairs whose joined texts are equal).
    void akisToplamlari()
    {
        // Eight elements make seven totals: the two A/AD rows join, and the bare 7 gets a total of
        // its own with empty texts. The code 12 is a number and the "15,5" has a decimal comma, so
        // the streamed reading has to convert them as the list rule does.
        const Json satirlar = Json::array({hareket("A", "AD", 2.0, 10.0), hareket("A", "KG", 1, 4.5),
                                           hareket("A", "AD", "3", "15,5"), hareket("A1", "2AD", 1.0, 1.0),
                                           hareket("A12", "AD", 1.0, 2.0), hareket("B", "AD", nullptr, nullptr),
                                           Json(7), Json{{"ITEM_CODE", 12}, {"AMOUNT", 1.5}}});
        m.cevap("/Raporlar/DetayliStokHareketleri", zarf(1, satirlar));
        PerakendeBack back;
        const std::optional<Json> akis =
            calistir(back.gunSonuStokHareketToplamlariGetir(nullptr, 701, QDateTime::currentDateTime()));
        QVERIFY(akis);
        // The expected value comes from the list rule itself, so this checks that the two agree;
        // the sums themselves are checked in hareketToplamlari.
        QCOMPARE(*akis, PerakendeBack::stokHareketToplamlari(satirlar));
        QCOMPARE(akis->size(), size_t(7));
        // A reply whose payload is no list: none.
        m.cevap("/Raporlar/DetayliStokHareketleri", zarf(1, Json::object()));
        QVERIFY(!calistir(back.gunSonuStokHareketToplamlariGetir(nullptr, 701, QDateTime::currentDateTime())));
    }

    void yazdirmaMesaji()
    {
        // The user has nothing but an ID and the report row names no SATIS_ELEMAN_ID, so the
        // message below carries -1 for both YETKI_ID and SATIS_ELEMANI_ID.
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}}));
        const Json rapor = Json::array({Json{{"ISLEM_TIPI", "Nakit"}, {"SATIS_ELEMAN_ADI", "Ayşe"}, {"ISLEM_TUTARI", 10.0}}});
        const Json toplam = Json::array({Json{{"ITEM_CODE", "A1"}, {"TOPLAM_MIKTAR", 2.0}}});
        PerakendeGunsonuPage p(rapor, toplam, QDateTime::currentDateTime());
        const std::optional<Json> mesaj = p.yazdirmaMesaji();
        QVERIFY(mesaj);
        QStringList anahtarlar;
        for (const auto &[k, v] : mesaj->items())
            anahtarlar << QString::fromStdString(k);
        // The order counts as well as the names. It is not alphabetical, so Json has to keep its
        // keys in the order they were added.
        QCOMPARE(anahtarlar, (QStringList{"ISLEM", "YETKI_ID", "SATIS_ELEMANI_ID", "GUNSONU_TARIHI", "STOK_HAREKETLERI",
                                          "GUNSONU_RAPORU"}));
        QCOMPARE((*mesaj)["ISLEM"], Json(400));
        QCOMPARE((*mesaj)["YETKI_ID"], Json(-1));
        QCOMPARE((*mesaj)["SATIS_ELEMANI_ID"], Json(-1));
        // The two lists travel as JSON text inside the message, not as nested arrays, so they are
        // parsed before being compared.
        QCOMPARE(Json::parse((*mesaj)["STOK_HAREKETLERI"].get<std::string>()), toplam);
        QCOMPARE(Json::parse((*mesaj)["GUNSONU_RAPORU"].get<std::string>()), rapor);
        // Without report rows there is no message, even though there are item totals.
        QVERIFY(!PerakendeGunsonuPage(Json::array(), toplam, QDateTime::currentDateTime()).yazdirmaMesaji());
    }

    void ekranGoruntusu()
    {
        QVERIFY(satirEkle("M_ITEM_UNIT", Json{{"LOGICALREF", 1005}, {"ITEMREF", 10}, {"UNITLINEREF", 5}}));
        QVERIFY(satirEkle("M_ITEM_UNIT", Json{{"LOGICALREF", 1106}, {"ITEMREF", 11}, {"UNITLINEREF", 6}}));
        m.cevap("/Malzeme/MalzemeMaaliyetUrunBirimBazli", zarf(1, Json::array({maliyet(10, 5, 32.5), maliyet(11, 6, 215)})));
        auto *maliyetSayfasi =
            m.goster(new PerakendeMaliyetPage({satir(10, 5, 2, 50, "Çay 500 g"), satir(11, 6, 1.25, 200, "Beyaz Peynir")}));
        // The rows arrive with the reply, after the page is shown; a picture taken without this
        // wait could show an empty list.
        QVERIFY(m.bekle([&] { return maliyetSayfasi->liste()->count() == 2; }));
        g.kaydet(maliyetSayfasi, g.yol("perakende-maliyet.png"));
        m.o.nav.reset();

        const Json rapor = Json::array({Json{{"ISLEM_TIPI", "Nakit Satış"}, {"SATIS_ELEMAN_ADI", "Ayşe Kasa"}, {"ISLEM_TUTARI", 1840.5}},
                                        Json{{"ISLEM_TIPI", "Kredi Kartı Satış"}, {"SATIS_ELEMAN_ADI", "Ayşe Kasa"},
                                             {"ISLEM_TUTARI", 2275.0}},
                                        Json{{"ISLEM_TIPI", "İade"}, {"SATIS_ELEMAN_ADI", "Ayşe Kasa"}, {"ISLEM_TUTARI", -120.0}}});
        auto *gunSonu = m.goster(new PerakendeGunsonuPage(rapor, Json::array(), QDateTime::currentDateTime()));
        g.kaydet(gunSonu, g.yol("perakende-gun-sonu.png"));
    }
};

QEV_TEST_CLASS(PerakendeGunSonuTest)

// Printing the day-end report twice sends two identical messages to the printer service.
class PerakendeGunSonuYazdirmaTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // Both prints go through the same page, so the message has to depend on what the page was
    // given and not on the moment of printing.
    void ikiKezYazdirma()
    {
        // servis owns the device double and cihaz only refers to it, so servis has to live until
        // the last frame has been read.
        const auto servis = servisCiftesi();
        DeviceDouble &cihaz = *servis;
        QVERIFY(cihaz.isListening());
        Static::ayarlarJson()["YAZICI_SERVIS_ADRESI"] = "127.0.0.1";
        const Json rapor = Json::array({Json{{"ISLEM_TIPI", "Nakit"}, {"ISLEM_TUTARI", 10.0}, {"SATIS_ELEMAN_ID", 701}}});
        PerakendeGunsonuPage p(rapor, Json::array(), QevLocalStorage().getGunSonuTarihi());
        p.gunSonuYazdir();
        p.gunSonuYazdir();
        // The frames arrive through the event loop after both calls have returned, so the count is
        // polled.
        QTRY_COMPARE(cihaz.framesOn(QStringLiteral("/yazici")).size(), 2);
        const auto kareler = cihaz.framesOn(QStringLiteral("/yazici"));
        QCOMPARE(kareler[0].text, kareler[1].text);
        QCOMPARE(Json::parse(kareler[0].text.toStdString())["SATIS_ELEMANI_ID"], Json(701));
        QCOMPARE(Json::parse(kareler[0].text.toStdString())["YETKI_ID"], Json(1));
        // After two prints no date stands under this key, so printing does not leave a new
        // end-of-day date behind.
        QVERIFY(!QevLocalStorage().getLocalStorage(QStringLiteral("gunSonuTarihi")).size());
        QevWebSocket::unut();
    }
};

// The classes carry Q_OBJECT in a .cpp file, so the moc output has to be included here, after both
// are declared.
QEV_TEST_CLASS(PerakendeGunSonuYazdirmaTest)
#include "perakendegunsonutest.moc"
