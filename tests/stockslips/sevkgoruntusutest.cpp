// Pictures of the controlled-dispatch screens for the eye (QEV_EKRAN_GORUNTUSU_DIZINI, else
// a temporary folder): the approval of a slip, the scan check with its panel and three
// working lines, the stage list and the dispatch menu.
#include "sevkfixture.h"
#include "classes/yetki.h"
#include "ekrangoruntusu.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrolluonaystokfismanuelpage.h"
#include "ui/qwmodellistesi.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrolluonaysiparispage.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrolluonaystokfispage.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrollusevksiparispage.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkislemleriback.h"
#include "ui/qwyanpanel.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrollusevkstokfisirsaliyekontrolpage.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkislemlerianasayfapage.h"
#include "pages/depo/depo_stok_liste/depo_stok_liste.h"
#include "pages/depo/depo_transferi/depotransferipage.h"
#include "pages/belge_islemleri/sevk_islemleri/karislanacaktalepfislerispage.h"
#include "pages/belge_islemleri/sevk_islemleri/talepkarsilamapage.h"
#include "qevtestregistry.h"

#include <QTemporaryDir>

using namespace sevktest;

// Draws the dispatch, order, warehouse and request screens with sample data and saves each as a
// PNG to be judged by eye. A screen takes the same path each time: the server's replies are
// scripted, working lines are put into the database where needed, the page is pushed on the
// navigator, its signal or row count is awaited, and the navigator is saved as a picture. The
// replies and lines have to be in place before the page is opened, since it loads while opening.
// The checks along the way mainly make sure that the screen is filled before it is saved. All
// tests share the machine `m`, which is opened and closed around each of them.
class SevkGoruntusuTest : public QObject
{
    Q_OBJECT
    SevkMakinesi m;
    // The folder is deleted together with this object, so pictures that fall back to it don't
    // outlast the run.
    QTemporaryDir dizin;

    // Pushes a page and gives it back once it has sent the named signal. If the signal doesn't
    // come within three seconds the page is returned all the same, so it is the caller's checks
    // that notice an empty screen.
    template <class P, class S>
    P *bekleyerekAc(P *p, S sinyal)
    {
        // The spy has to exist before the push, because pushing already runs events and a fast
        // page may send its signal there.
        QSignalSpy y(p, sinyal);
        m.it(p);
        // Waiting looks for a further signal, not one already counted. Without this test a page
        // that loaded at once would cost the full three seconds.
        if (y.isEmpty())
            y.wait(3000);
        // The signal tells that the data is there, not that it is painted. The short wait lets
        // layout and drawing catch up before a picture is taken.
        QTest::qWait(50);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // A fixed size keeps the pictures alike from run to run. The width also matters to the
        // order check, which shows the order's lines only in a window wider than 800.
        m.nav->resize(1100, 720);
        QTest::qWait(50);
    }
    void cleanup()
    {
        // The page list is global and screensToPng fills it, so it is emptied here, where it also
        // happens after a failed check.
        Yetki::sayfalar() = Json::array();
        m.kapat();
    }

    void screensToPng()
    {
        // The extra fields replace the defaults of fisSatiri, which would put the price at 10. Tea
        // comes to 6 × 185 = 1110 and oil to 4 × 320 = 1280, while the coffee's 12 × 42.5 = 510 is
        // given as 459, a line with 10 percent off.
        const Json satirlar = Json::array(
            {fisSatiri(10, 5, 6, "Rize Çayı", Json{{"IS_DEFINITION", "Rize Çayı 1000 gr"}, {"PRICE", 185.0}, {"LINENET", 1110.0}}),
             fisSatiri(20, 5, 12, "Türk Kahvesi", Json{{"IS_DEFINITION", "Türk Kahvesi 100 gr"}, {"PRICE", 42.5}, {"LINENET", 459.0}}),
             fisSatiri(30, 5, 4, "Zeytinyağı", Json{{"IS_DEFINITION", "Sızma Zeytinyağı"}, {"PRICE", 320.0}, {"LINENET", 1280.0}})});
        m.cevap("/Belge/LogoStokFisHareketleri", zarf(1, satirlar));
        // The totals agree with the lines above: 1110 + 459 + 1280 = 2849, and with the tax of
        // 28.49 the net total is 2877.49. A change to a line has to be carried over here, or the
        // picture contradicts itself.
        const Json slip = fis(82003, 501, "", Json{{"CARIUNVAN", "Kaya Market Ltd. Şti."}, {"FICHENO", "IRS-ERP-0003"},
                                                    {"GROSSTOTAL", 2849.0}, {"TOTALDISCOUNTS", 0.0}, {"TOTALVAT", 28.49},
                                                    {"NETTOTAL", 2877.49}});
        auto *onay = bekleyerekAc(new KontrolluOnayStokFisPage(1, slip), &KontrolluOnayStokFisPage::yuklendi);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "stok-fisi-onayi.png")));
        // The picture is taken of the whole navigator, so a finished page is removed before the
        // next one is pushed.
        m.nav->removeRoute(onay);

        QVERIFY(EditorMachine::urunVeFiyat(10, "URN-001", 185));
        QVERIFY(EditorMachine::urunVeFiyat(20, "URN-002", 42.5));
        QVERIFY(EditorMachine::urunVeFiyat(30, "URN-003", 320));
        // These are the lines already scanned, kept under -99 and the slip's customer 501. Tea has
        // 6 of 6 and oil 4 of 4, but coffee only 5 of 12, so the picture shows complete and
        // unfinished items side by side.
        for (const auto &[stok, ad, adet, fiyat] : {std::tuple{10, "Rize Çayı 1000 gr", 6.0, 185.0},
                                                    std::tuple{20, "Türk Kahvesi 100 gr", 5.0, 42.5},
                                                    std::tuple{30, "Sızma Zeytinyağı", 4.0, 320.0}})
            QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", 501}, {"STOCKREF", stok},
                                                  {"STOCK_NAME", ad}, {"UNITLINE_NAME", "Adet"}, {"AMOUNT", adet},
                                                  {"PRICE", fiyat}}) > 0);
        auto *kontrol = bekleyerekAc(new KontrolluOnayStokFisManuelPage(3, slip), &KontrolluOnayStokFisManuelPage::fisSatirlariGeldi);
        kontrol->setPanelGosteriliyor(true);
        // The signal awaited above is about the slip's lines. The working lines come from the
        // database, so their number is polled until all three are listed.
        QTRY_COMPARE(kontrol->calismaListesi()->satirSayisi(), 3);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "stok-fisi-kontrol.png")));
        m.nav->removeRoute(kontrol);

        m.cevap("/Belge/LogoStokFisListesi",
                zarf(1, Json::array({slip, fis(82004, 504, "WEB", Json{{"CARIUNVAN", "Çınar Kafe"}, {"FICHENO", "IRS-ERP-0004"}}),
                                     fis(82005, 503, "HAZIR", Json{{"CARIUNVAN", "Ege Toptan"}})})));
        auto *liste = bekleyerekAc(new KontrolluSevkStokFisIrsaliyeKontrolPage(3), &KontrolluSevkStokFisPage::yuklendi);
        // The reply holds three slips in three different stages, and the page is expected to keep
        // just two of them.
        QCOMPARE(liste->satirlar().size(), 2);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "fis-kontrol-listesi.png")));
        m.nav->removeRoute(liste);

        // The menu's entries hang on this page: each child below names 50 as its PARENT_PAGE_ID.
        Json sayfalar = Json::array({Json{{"PAGE_ID", 50}, {"PARENT_PAGE_ID", 0}, {"PAGE_COMPONENT", "SevkIslemleriPage"}}});
        for (const auto &[id, ad, sayfa, ikon] :
             {std::tuple{51, "İrsaliyeden Faturaya", "KontrolluSevkStokFisPageIrsaliyeFatura", "fa fa-exchange"},
              std::tuple{52, "İrsaliye Kontrol", "KontrolluSevkStokFisPageIrsaliyeKontrol", "fa fa-check-circle"},
              std::tuple{53, "Fatura Kontrol", "KontrolluSevkStokFisPageFaturaKontrol", "fa fa-check-circle-o"},
              std::tuple{54, "Transfer Kontrol", "KontrolluSevkStokFisPageTransferKontrol", "fa fa-arrow-circle-right"}})
            sayfalar.push_back(Json{{"PAGE_ID", id}, {"PARENT_PAGE_ID", 50}, {"PAGE_NAME", ad}, {"PAGE_COMPONENT", sayfa},
                                    {"PAGE_FA_ICON", ikon}});
        // Language and access are set on all entries at once, the parent included, so an entry
        // added above needs neither.
        for (Json &s : sayfalar) {
            s["CULTURE"] = "tr-TR";
            s["C_ACCESS"] = true;
        }
        // The list has to be in place before the menu page is built, because its boxes are made
        // from this global list.
        Yetki::sayfalar() = sayfalar;
        // No signal is awaited here, since the entries are already in memory. The push itself runs
        // the events once.
        m.it(new SevkIslemleriAnasayfaPage);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "sevk-islemleri.png")));
    }

    void orderScreensToPng()
    {
        // The net total is worked out as 120 for each piece, so 19 pieces give 2280. The extra
        // fields are merged last and may replace any of the others.
        auto siparis = [](qint64 ref, const char *no, const char *cari, double toplam, double sevk, const Json &ekler) {
            Json s{{"LOGICALREF", ref}, {"CLIENTREF", 7}, {"CLCARD_DEFINITION", cari}, {"TRCODE", 1}, {"SOURCEINDEX", 0},
                   {"SALESMANREF", 702}, {"SLSMAN_DEFINITION", "Ahmet Yılmaz"}, {"FICHENO", no}, {"DEPO_ADI", "Merkez Depo"},
                   {"TOPLAM_MIKTAR", toplam}, {"SEVKEDILEN_MIKTAR", sevk}, {"NETTOTAL", toplam * 120.0}};
            s.update(ekler);
            return s;
        };
        // The three orders differ in how far they are shipped: 0 of 19, 4 of 10 with the code
        // ONAYLI, and 3 of 8 but closed.
        m.cevap("/Belge/LogoSiparisListesi",
                zarf(1, Json::array({siparis(80004, "SIP-ERP-0004", "Kaya Market Ltd. Şti.", 19, 0, Json::object()),
                                     siparis(80002, "SIP-ERP-0002", "Yıldız Bakkaliye", 10, 4, Json{{"SPECODE", "ONAYLI"}}),
                                     siparis(80005, "SIP-ERP-0005", "Ege Toptan Gıda A.Ş.", 8, 3, Json{{"CLOSED", 1}})})));
        auto *liste = bekleyerekAc(new KontrolluSevkSiparisPage(2, QStringLiteral("KontrolluSevkPageSiparisFatura")),
                                   &KontrolluSevkSiparisPage::yuklendi);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "kontrollu-siparisler.png")));
        m.nav->removeRoute(liste);

        // The item code is derived from the reference: 10 gives URN-001 and 11 gives URN-002. This
        // keeps three digits only for references from 10 to 18.
        auto satir = [](qint64 ref, qint64 stok, const char *ad, double miktar, double sevk) {
            return Json{{"LOGICALREF", ref}, {"STOCKREF", stok}, {"UOMREF", 5}, {"CODE", "URN-00" + std::to_string(stok - 9)},
                        {"IS_DEFINITION", ad}, {"LINEEXP", ad}, {"LINETYPE", 0}, {"AMOUNT", miktar}, {"SHIPPEDAMOUNT", sevk},
                        {"PRICE", 185.0}, {"VAT", 1.0}, {"VATINC", 0}, {"CURRENCY", 0}};
        };
        // Tea has all 4 still to ship, and coffee has 4 left of 6 because 2 are shipped.
        m.cevap("/Belge/LogoSiparisDetaylari",
                zarf(1, Json::array({satir(1, 10, "Rize Çayı 1000 gr", 4, 0), satir(2, 11, "Türk Kahvesi 100 gr", 6, 2)})));
        m.cevap("/Musteri/CariGetirID", zarf(1, Json::array({Json{{"LOGICALREF", 7}, {"DEFINITION_", "Kaya Market Ltd. Şti."}}})));
        // An order's check keeps its lines under a list number of its own and not under the shared
        // -99. The number is taken from the same function instead of being written out, so the
        // rows land in the list meant for order 80004.
        const qint64 liste80004 = SevkIslemleriBack::kontrolListesi(80004);
        // Tea is scanned in full with 4, coffee only with 2 of the 4 left. The codes are built
        // with the same rule as the order's lines, so both sides name the same items.
        for (const auto &[stok, ad, adet] : {std::tuple{10, "Rize Çayı 1000 gr", 4.0}, std::tuple{11, "Türk Kahvesi 100 gr", 2.0}})
            QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", liste80004}, {"CLIENTREF", 7}, {"STOCKREF", stok},
                                                  {"STOCK_CODE", "URN-00" + std::to_string(stok - 9)}, {"STOCK_NAME", ad},
                                                  {"UNITLINE_NAME", "Adet"}, {"AMOUNT", adet}, {"PRICE", 185.0},
                                                  {"ARA_SATIS_ID", -1}, {"TRCODE", 8}}) > 0);
        // The amount of 10 is the sum of the two lines above, 4 and 6. The page isn't opened with
        // bekleyerekAc because that helper goes on after the first signal.
        auto *kontrol = new KontrolluOnaySiparisPage(siparis(80004, "SIP-ERP-0004", "Kaya Market Ltd. Şti.", 10, 0, Json::object()), 2, 1);
        // Two listings are awaited here, for up to three seconds. The spy is again set before the
        // push, so that none is missed.
        QSignalSpy liste2(kontrol, &KontrolluOnaySiparisPage::listelendi);
        m.it(kontrol);
        (void)QTest::qWaitFor([&] { return liste2.size() >= 2; }, 3000);
        // A window wider than 800 shows the order's lines after the first frame.
        QTRY_VERIFY(kontrol->icerikGosteriliyor());
        QVERIFY(!kontrol->siparisPaneli()->isHidden());
        QTest::qWait(50);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "siparis-kontrolu.png")));
        // The drawer is opened on the same page, so the second picture shows the same order and
        // lines with only the drawer added.
        kontrol->cekmeceAc();
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "siparis-kontrolu-cekmece.png")));
    }

    void warehouseScreensToPng()
    {
        QVERIFY(EditorMachine::urunVeFiyat(10, "URN-001", 185));
        // Reference and number are one apart on purpose of telling them apart: number 1 is "Şube",
        // but reference 1 is "Merkez". Mixing them up would show the wrong name.
        for (const auto &[ref, nr, ad] : {std::tuple{1, 0, "Merkez"}, std::tuple{2, 1, "Şube"}, std::tuple{3, 2, "Depo 2"}})
            QVERIFY(LinesMachine::koy("M_WAREHOUSE", Json{{"LOGICALREF", ref}, {"NR", nr}, {"NAME", ad}}));
        QVERIFY(SevkMakinesi::personel(Json::object()));
        // The permitted warehouses are a text holding a list, not a JSON array. Only 0 and 1 of
        // the three are in it.
        QVERIFY(LinesMachine::kullanici(1, Json{{"AMBAR_YETKI", Json{{"YETKILI_DEPOLAR", "[0,1]"}}}}));
        // A serial/lot line and a variant line waiting to be moved.
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 10}, {"STOCK_NAME", "Rize Çayı 1000 gr"},
                                              {"UNITLINE_NAME", "Adet"}, {"AMOUNT", 2.0}, {"PRICE", 185.0}, {"SERI_LOT_NO", "LOT-2026-42"}}) > 0);
        // Both lines are stored under customer -1, as a move between warehouses has no customer,
        // and they differ in the extra text a row has to find room for.
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 20}, {"STOCK_NAME", "Polo Tişört"},
                                              {"UNITLINE_NAME", "Adet"}, {"AMOUNT", 3.0}, {"PRICE", 250.0},
                                              {"VARIANT_ACIKLAMA", "Kırmızı / L"}, {"VARIANT_KODU", "POLO-KRM-L"}}) > 0);
        auto *transfer = bekleyerekAc(new DepoTransferiPage(Json::array(), 0, 1), &DepoTransferiPage::listelendi);
        QTRY_COMPARE(transfer->calismaListesi()->satirSayisi(), 2);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "depo-transferi.png")));
        // The history uses the same path as the slip list, so this reply has to be set before the
        // tab is switched. The two transfers run in opposite directions, 0 to 1 and 1 to 0.
        m.cevap("/Belge/LogoStokFisListesi",
                zarf(1, Json::array({Json{{"DATE_", "2026-12-15 09:00:00.000"}, {"FICHENO", "TRN-0001"}, {"SALESMANREF", 4},
                                          {"SOURCEINDEX", 0}, {"DESTINDEX", 1}},
                                     Json{{"DATE_", "2026-12-16 11:30:00.000"}, {"FICHENO", "TRN-0002"}, {"SALESMANREF", 3},
                                          {"SOURCEINDEX", 1}, {"DESTINDEX", 0}}})));
        // The spy comes before the switch of tabs, because the loading starts with it and may be
        // over at once. Unlike in the helper, a signal that stays away fails the test.
        QSignalSpy gecmis(transfer, &DepoTransferiPage::gecmisYuklendi);
        transfer->setSekme(1);
        QVERIFY(!gecmis.isEmpty() || gecmis.wait(3000));
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "gecmis-transferler.png")));
        m.nav->removeRoute(transfer);

        // One of the three items is counted in another unit, so the picture shows that the unit
        // belongs to the row.
        m.cevap("/Malzeme/StokDepoDurum",
                zarf(1, Json::array({Json{{"CODE", "URN-001"}, {"NAME", "Rize Çayı 1000 gr"}, {"AMOUNT", 125.0},
                                          {"UNITSETLINE_NAME", "Adet"}, {"WAREHOUSE_NAME", "Depo 2"}},
                                     Json{{"CODE", "URN-002"}, {"NAME", "Türk Kahvesi 100 gr"}, {"AMOUNT", 48.0},
                                          {"UNITSETLINE_NAME", "Adet"}, {"WAREHOUSE_NAME", "Depo 2"}},
                                     Json{{"CODE", "URN-003"}, {"NAME", "Sızma Zeytinyağı"}, {"AMOUNT", 12.0},
                                          {"UNITSETLINE_NAME", "Şişe"}, {"WAREHOUSE_NAME", "Depo 2"}}})));
        auto *stoklar = bekleyerekAc(new depo_stok_liste::DepoListePage, &depo_stok_liste::DepoListePage::yuklendi);
        QTRY_COMPARE(stoklar->gosterilen().size(), size_t(3));
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "depo-stoklari.png")));
        m.nav->removeRoute(stoklar);
    }

    void requestScreensToPng()
    {
        QVERIFY(EditorMachine::urunVeFiyat(10, "URN-001", 185));
        QVERIFY(EditorMachine::urunVeFiyat(20, "URN-002", 42.5));
        auto talep = [](qint64 ref, const char *fisNo, qint64 urun, const char *ad, double miktar, double karsilanan, int durum,
                        const char *raf) {
            return Json{{"LOGICALREF", ref},       {"FICHENO", fisNo},  {"DATE_", "2026-12-16 09:30:00.000"}, {"ITEMREF", urun},
                        {"UOMREF", 5},             {"AMOUNT", miktar},  {"MEETAMNT", karsilanan},             {"STATUS", durum},
                        {"STOCK_NAME", ad},        {"UNITLINE_NAME", "Adet"}, {"MEET_WAREHOUSE", "Merkez Depo"},
                        {"TALEP_EDEN_AMBAR", "Şube Depo"}, {"RAF_BILGISI", raf}, {"SOURCEINDEX", 0}, {"DF_SOURCEINDEX", 1}};
        };
        // The lines cover the cases the list has to draw: nothing met of 10, 6 met of 24, and 3
        // met of 6. The first two share a slip, the tea appears in two slips, and the coffee has
        // no shelf.
        const Json satirlar = Json::array({talep(9001, "ATR000001", 10, "Rize Çayı 1000 gr", 10, 0, 1, "A-01"),
                                           talep(9002, "ATR000001", 20, "Türk Kahvesi 100 gr", 24, 6, 2, ""),
                                           talep(9003, "ATR000002", 10, "Rize Çayı 1000 gr", 6, 3, 2, "A-01")});
        m.cevap("/Belge/TalepListele", zarf(1, satirlar));
        auto *liste = bekleyerekAc(new KarislanacakTalepFisleriPage, &KarislanacakTalepFisleriPage::yuklendi);
        // None of the requests is fully met, with 10, 18 and 3 still missing, so all three lines
        // have to count as open.
        QTRY_COMPARE(liste->acikSatirlar().size(), size_t(3));
        QTest::qWait(100);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "talep-fisleri.png")));
        m.nav->removeRoute(liste);

        // The amounts stay below what is still missing, 4 of 10 and 6 of 18, so the picture shows
        // a fulfilment in progress.
        for (const auto &[stok, ad, adet, fiyat] : {std::tuple{10, "Rize Çayı 1000 gr", 4.0, 185.0},
                                                    std::tuple{20, "Türk Kahvesi 100 gr", 6.0, 42.5}})
            QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", stok}, {"UOMREF", 5},
                                                  {"STOCK_NAME", ad}, {"UNITLINE_NAME", "Adet"}, {"AMOUNT", adet},
                                                  {"PRICE", fiyat}}) > 0);
        // Only the two lines of slip ATR000001 are taken along, as if they had been picked in the
        // list. The line of the other slip stays out.
        std::vector<Json> ilk{satirlar[0], satirlar[1]};
        auto *k = bekleyerekAc(new TalepKarsilamaPage(ilk), &TalepKarsilamaPage::listelendi);
        k->setPanelGosteriliyor(true);
        QTRY_COMPARE(k->calismaListesi()->satirSayisi(), 2);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "talep-karsilama.png")));
        m.nav->removeRoute(k);
    }
};

QEV_TEST_CLASS(SevkGoruntusuTest)
#include "sevkgoruntusutest.moc"
