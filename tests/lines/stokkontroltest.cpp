// The stock check under the user's item rights, for orders, other documents and
// warehouse transfers (the source warehouse's stock from the server), and the change of
// a stored line: re-pricing, the demand line's pegged quantity and the same check.
#include "linesfixture.h"
#include "qevtestregistry.h"

#include <QtTest>

namespace {

bool koy(const char *tablo, const Json &satir) { return LinesMachine::koy(tablo, satir); }
// Item 10 is the one the added lines refer to; cikis becomes the stock the change of a stored line
// is checked against, so urun(3.0) makes 4 too many.
bool urun(const Json &cikis) { return LinesMachine::urun(10, "CAY", cikis); }

// In the cases below 0 turns a right off and 1 refuses what exceeds the stock.
// SADECE_KENDI_STOKLARINI_GOREBILSIN also takes 2, which asks the user instead of refusing.
Json haklar(int siparis, int kendiAmbari, int sadeceKendi)
{
    return Json{{"MALZEME_YETKI",
                 {{"SIPARISTE_NEGATIF_SEVIYE_KONTROLU", siparis},
                  {"SIPARISTE_NEGATIF_SEVIYE_KONTROLU_KENDI_AMBARI", kendiAmbari},
                  {"SADECE_KENDI_STOKLARINI_GOREBILSIN", sadeceKendi}}}};
}

// The quantity comes in as text because its written form is part of what is checked: a stock of 10
// has to appear as "10.0", not "10".
QString enFazla(const char *miktar)
{
    return QStringLiteral("Çay ürünüden Max. (%1) kadar ekleme işlemi yapabilirsiniz.").arg(QLatin1String(miktar));
}
const QString kSoru = QStringLiteral("Çay Ürünü stokta bulunmamaktadır. Eklemek istediğinize emin misiniz?");

} // namespace

// Every case runs against its own LinesMachine: init opens it and cleanup closes it, for each data
// row as well, so stored lines, rights and recorded dialogs do not carry over from one case to the
// next.
class StokKontrolTest : public QObject
{
    Q_OBJECT
    LinesMachine m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void kontrol_data()
    {
        QTest::addColumn<Json>("yetki");   // MALZEME_YETKI: order check, own warehouse, own stock only
        QTest::addColumn<int>("mtype");
        QTest::addColumn<int>("trCode");
        QTest::addColumn<Json>("stok");    // the item row (null: none found)
        QTest::addColumn<double>("miktar");
        QTest::addColumn<bool>("iade");
        QTest::addColumn<bool>("alis");
        QTest::addColumn<Json>("cevap");   // the answer to the question (null: none asked)
        QTest::addColumn<bool>("sonuc");
        QTest::addColumn<QString>("uyari"); // the alert shown ("" none)
        QTest::addColumn<QString>("soru");  // the question asked ("" none)

        const Json s10{{"LOGICALREF", 10}, {"NAME", "Çay"}, {"CIKIS", 10.0}};
        const Json hizmet{{"LOGICALREF", 10}, {"NAME", "Çay"}, {"CIKIS", 10.0}, {"CARDTYPE", 3}};
        const Json cikissiz{{"LOGICALREF", 10}, {"NAME", "Çay"}};
        // The defaults leave uyari and soru empty, which stands for a case that shows no dialog. A
        // nullptr for stok or cevap turns into a null Json.
        auto satir = [](const char *ad, Json yetki, int mtype, int tr, Json stok, double miktar, bool iade, bool alis,
                        Json cevap, bool sonuc, QString uyari = {}, QString soru = {}) {
            QTest::newRow(ad) << yetki << mtype << tr << stok << miktar << iade << alis << cevap << sonuc << uyari << soru;
        };
        satir("order over the stock", haklar(1, 0, 0), 1, 8, s10, 12, false, false, nullptr, false, enFazla("10.0"));
        // The limit itself is allowed: 10 of 10 passes, while the 12 above is refused.
        satir("order within the stock", haklar(1, 0, 0), 1, 8, s10, 10, false, false, nullptr, true);
        satir("purchase order", haklar(1, 0, 0), 1, 2, s10, 12, false, true, nullptr, true);
        // An order looks at the order right alone. The own-stock right, which refuses the same 12
        // on an invoice below, does not stop it.
        satir("order, own-stock right alone", haklar(0, 0, 1), 1, 8, s10, 12, false, false, nullptr, true);
        satir("order from the own warehouse", haklar(1, 1, 0), 1, 8, s10, 12, false, false, nullptr, false,
              enFazla("10.0"));
        satir("invoice, refused", haklar(0, 0, 1), 2, 8, s10, 12, false, false, nullptr, false, enFazla("10.0"));
        satir("invoice, service card", haklar(0, 0, 1), 2, 8, hizmet, 12, false, false, nullptr, true);
        satir("invoice, return", haklar(0, 0, 1), 2, 3, s10, 12, true, false, nullptr, true);
        satir("invoice, purchase", haklar(0, 0, 1), 2, 1, s10, 12, false, true, nullptr, true);
        // Without CIKIS there is nothing to compare under right 1, so the line passes. Under right
        // 2 the same row is asked about, even for a quantity of 1.
        satir("invoice, no CIKIS", haklar(0, 0, 1), 2, 8, cikissiz, 12, false, false, nullptr, true);
        satir("invoice, asked, yes", haklar(0, 0, 2), 2, 8, s10, 12, false, false, true, true, {}, kSoru);
        satir("invoice, asked, no", haklar(0, 0, 2), 2, 8, s10, 12, false, false, false, false, {}, kSoru);
        satir("invoice, asked, service", haklar(0, 0, 2), 2, 8, hizmet, 12, false, false, nullptr, true);
        satir("invoice, no CIKIS is asked", haklar(0, 0, 2), 2, 8, cikissiz, 1, false, false, false, false, {}, kSoru);
        satir("invoice, within", haklar(0, 0, 2), 2, 8, s10, 10, false, false, nullptr, true);
        // 99 against a stock of 10 would be refused on an invoice; with module 98 it passes for
        // each of these codes. The tag's temporary string lives until the satir call ends, long
        // enough for newRow to copy it.
        for (int tr : {11, 12, 13, 50, 51, -1})
            satir(qPrintable(QStringLiteral("slip %1 never limited").arg(tr)), haklar(0, 0, 1), 98, tr, s10, 99, false,
                  false, nullptr, true);
        satir("2.5 reads 2.5", haklar(0, 0, 1), 2, 8, Json{{"LOGICALREF", 10}, {"NAME", "Çay"}, {"CIKIS", 2.5}}, 3,
              false, false, nullptr, false, enFazla("2.5"));
        // A stock stored as text is still read as a number: "5" limits the 6 and is written as
        // 5.0. Text that is no number, as in the next case, sets no limit.
        satir("text of 5 reads 5.0", haklar(0, 0, 1), 2, 8, Json{{"LOGICALREF", 10}, {"NAME", "Çay"}, {"CIKIS", "5"}}, 6,
              false, false, nullptr, false, enFazla("5.0"));
        satir("CIKIS that is no number", haklar(1, 0, 1), 2, 8, Json{{"NAME", "Çay"}, {"CIKIS", "çok"}}, 6, false,
              false, nullptr, true);
        satir("no item row", haklar(1, 0, 1), 1, 8, nullptr, 6, false, false, nullptr, true);
        satir("rights off", haklar(0, 0, 0), 2, 8, s10, 99, false, false, nullptr, true);
    }
    void kontrol()
    {
        QFETCH(Json, yetki);
        QFETCH(int, mtype);
        QFETCH(int, trCode);
        QFETCH(Json, stok);
        QFETCH(double, miktar);
        QFETCH(bool, iade);
        QFETCH(bool, alis);
        QFETCH(Json, cevap);
        QFETCH(bool, sonuc);
        QFETCH(QString, uyari);
        QFETCH(QString, soru);
        QVERIFY(LinesMachine::kullanici(3, yetki));
        // The answer has to be waiting before the check runs, because the check does not return
        // until its question is answered. Cases without a question leave none behind.
        if (!cevap.is_null())
            m.dialogs->cevapla(cevap);
        BllSiparisDetay bll;
        QCOMPARE(runTask(bll.negatifSeviyeKontrol(stok, 2, trCode, mtype, Json{{"AMOUNT", miktar}}, iade, alis)), sonuc);
        const auto cagrilar = m.dialogs->cagrilar("alert");
        // The refusal and the question are both recorded as "alert", so one count covers both, and
        // a case with neither must show nothing at all.
        QCOMPARE(cagrilar.size(), size_t(uyari.isEmpty() && soru.isEmpty() ? 0 : 1));
        if (!cagrilar.empty()) {
            QCOMPARE(cagrilar[0].baslik, QStringLiteral("Uyarı"));
            QCOMPARE(cagrilar[0].metin, uyari.isEmpty() ? soru : uyari);
            // The buttons tell the two apart: a question offers evet and hayir, a refusal just
            // tamam.
            QCOMPARE(cagrilar[0].butonlar,
                     uyari.isEmpty() ? (QStringList{"evet", "hayir"}) : QStringList{"tamam"});
        }
    }

    // A refused addition stores nothing and answers 2.
    void reddedilenEkleme()
    {
        // Order right 1 with a stock of 10: the 12 below is refused before anything is written.
        QVERIFY(LinesMachine::kullanici(3, haklar(1, 0, 0)));
        Ekleme e;
        e.args.mtype = 1;
        e.stok["CIKIS"] = 10.0;
        e.miktar = 12;
        QCOMPARE(e.calistir().Sonuc, std::optional<qint64>(2));
        QVERIFY(LinesMachine::satirlar().empty());
        // The merged quantity is what is checked: 6 and then 6 more.
        e.miktar = 6;
        QCOMPARE(e.calistir().Sonuc, std::optional<qint64>(1));
        // The second 6 alone would fit into 10, but with the stored 6 it makes 12. The refusal
        // leaves the stored line at 6.0 rather than partly raised.
        QCOMPARE(e.calistir().Sonuc, std::optional<qint64>(2));
        QCOMPARE(LinesMachine::satirlar().front().at("AMOUNT"), Json(6.0));
    }

    void depoTransferi_data()
    {
        QTest::addColumn<RestReply>("yanit");
        QTest::addColumn<int>("sonuc");
        // The source warehouse is number 2. Warehouse 1 holds 50, enough for the 5 asked, so a
        // check that read the wrong entry would let the line through.
        const Json liste = Json::array({{{"WAREHOUSE_NUMBER", 1}, {"AMOUNT", 50.0}}, {{"WAREHOUSE_NUMBER", 2}, {"AMOUNT", 3}}});
        QTest::newRow("3 in the source warehouse") << zarf(1, liste) << 2;
        // A list that lacks the source warehouse counts as a stock of 0.0 there, so the addition
        // is refused, unlike a reply that has no list at all.
        QTest::newRow("source warehouse not listed") << zarf(1, Json::array({liste[0]})) << 2;
        QTest::newRow("enough in the source warehouse")
            << zarf(1, Json::array({{{"WAREHOUSE_NUMBER", 2}, {"AMOUNT", 5.0}}})) << 1;
        // A server that cannot be reached does not block the transfer: with no stock figure to
        // compare, the line is stored.
        RestReply kopuk;
        kopuk.dropConnection = true;
        QTest::newRow("connection dropped") << kopuk << 1;
        QTest::newRow("reply without a list") << zarf(99) << 1;
    }
    void depoTransferi()
    {
        QFETCH(RestReply, yanit);
        QFETCH(int, sonuc);
        QVERIFY(LinesMachine::kullanici(3, haklar(0, 0, 1)));
        m.sunucu->setDefault("/api/Malzeme/StokDepoDurum", yanit);
        Ekleme e;
        e.args.mtype = 99;
        e.trCode = 25;
        e.stok["CIKIS"] = 100.0; // the item row's stock does not count for a transfer
        e.miktar = 5;
        QCOMPARE(e.calistir().Sonuc, std::optional<qint64>(sonuc));
        QCOMPARE(LinesMachine::satirlar().size(), size_t(sonuc == 1 ? 1 : 0));
        // Read after the addition, so it is the stock query this addition sent; it must name the
        // item in each case, including those where the reply is of no use.
        const RestRequest r = m.sunucu->lastRequest();
        QCOMPARE(r.field("stok_id"), QStringLiteral("10"));
        if (sonuc == 2) {
            const auto uyarilar = m.dialogs->cagrilar("alert");
            QCOMPARE(uyarilar.size(), size_t(1));
            // Two rows end in a refusal, and the tag tells them apart: the one starting with "3"
            // has a listed stock of 3, the other falls back to 0.0.
            const bool listede = QString::fromUtf8(QTest::currentDataTag()).startsWith("3");
            QCOMPARE(uyarilar[0].metin, QStringLiteral("Çay 500 g ürünüden Max. (%1) kadar ekleme işlemi yapabilirsiniz.")
                                            .arg(listede ? "3.0" : "0.0"));
        }
    }

    void guncelleme()
    {
        QVERIFY(urun(10.0));
        Ekleme e;
        // The demand reference is what makes the pegged quantity follow the line's quantity in the
        // updates below.
        e.args.demandLineRef = 7;
        const IslemSonucu r = e.calistir();
        Json satir = r.SonucJSON;
        satir["AMOUNT"] = 4.0;
        satir["LINEEXP"] = "değişti";
        BllSiparisDetay bll;
        QVERIFY(runTask(bll.siparisDetayGuncelle(satir, 2, false, 8)));
        Rows kayitli = LinesMachine::satirlar();
        QCOMPARE(kayitli.size(), size_t(1));
        // The pegged quantity is not set by the caller; it follows the new AMOUNT of 4.0 during
        // the update.
        QCOMPARE(kayitli[0].at("DEMPEGGEDAMNT"), Json(4.0));
        QCOMPARE(kayitli[0].at("LINEEXP"), Json("değişti"));
        QCOMPARE(kayitli[0].at("PRICE"), Json(100.0)); // not re-priced unless asked

        // Re-priced from the price list in a foreign currency.
        QVERIFY(koy("M_ITEM_PRICE_LIST", Json{{"LOGICALREF", 70}, {"CARDREF", 10}, {"PTYPE", 2}, {"ACTIVE", 0},
                                              {"UOMREF", 5}, {"PRIORITY", 1}, {"CLIENTCODE", ""}, {"CLSPECODE", ""},
                                              {"PAYPLANREF", 0}, {"UNITCONVERT", 0}, {"PRICE", 10.0},
                                              {"CURRENCY", 1}, {"INCVAT", 0}}));
        SiparisDetayGuncelleArgs fiyatla;
        fiyatla.fiyatGuncelle = true;
        M_CLCARD c;
        c.set("LOGICALREF", 7);
        fiyatla.cari = c;
        // Start again from the stored line, so that the second update builds on the values the
        // first one wrote.
        satir = kayitli[0];
        QVERIFY(runTask(bll.siparisDetayGuncelle(satir, 2, false, 8, fiyatla)));
        kayitli = LinesMachine::satirlar();
        // The list price of 10.0 in currency 1 at a rate of 30.5 gives 305.0, and the three price
        // columns have to agree on it.
        for (const char *a : {"PRICE", "TPRICE", "PRPRICE"})
            QCOMPARE(kayitli[0].at(a), Json(305.0));
        QCOMPARE(kayitli[0].at("TRRATE"), Json(30.5));
        QCOMPARE(kayitli[0].at("VATINC"), Json(0));
        QCOMPARE(kayitli[0].at("PRCURR"), Json(1));
        QCOMPARE(kayitli[0].at("TRCURR"), Json(1));

        // A currency without a rate: the prices stay, the rest is stored.
        Static::dovizListesi()[1].erase("EfektifSatis");
        // Re-pricing is still asked for here, so the unchanged 305.0 shows that it was skipped,
        // while the new quantity and the pegged quantity that follows it are saved.
        satir = kayitli[0];
        satir["AMOUNT"] = 6.0;
        QVERIFY(runTask(bll.siparisDetayGuncelle(satir, 2, false, 8, fiyatla)));
        kayitli = LinesMachine::satirlar();
        QCOMPARE(kayitli[0].at("PRICE"), Json(305.0));
        QCOMPARE(kayitli[0].at("AMOUNT"), Json(6.0));
        QCOMPARE(kayitli[0].at("DEMPEGGEDAMNT"), Json(6.0));
    }

    void guncellemeStokKontrolu_data()
    {
        QTest::addColumn<int>("mtype");
        QTest::addColumn<int>("satirTrCode"); // the line's own TRCODE
        QTest::addColumn<bool>("kaydedilir");
        QTest::newRow("sale over the stock") << 2 << 8 << false;
        // With module -1 the line's own TRCODE decides: 8 is a sale and is limited, 1 in the next
        // row is a purchase and is not.
        QTest::newRow("slip, sale over the stock") << -1 << 8 << false;
        QTest::newRow("slip, purchase line") << -1 << 1 << true;
        QTest::newRow("module 0 is never a purchase") << 0 << 1 << false;
    }
    void guncellemeStokKontrolu()
    {
        QFETCH(int, mtype);
        QFETCH(int, satirTrCode);
        QFETCH(bool, kaydedilir);
        QVERIFY(urun(3.0));
        Ekleme e;
        e.miktar = 2;
        Json satir = e.calistir().SonucJSON;
        // The right is given after the line is stored, so the check under test is the one made by
        // the change: 4 against a stock of 3.
        QVERIFY(LinesMachine::kullanici(3, haklar(0, 0, 1)));
        satir["AMOUNT"] = 4.0;
        // The call below passes 8 in every row, so a different outcome can come only from the
        // module or from this code on the line.
        satir["TRCODE"] = satirTrCode;
        BllSiparisDetay bll;
        QCOMPARE(runTask(bll.siparisDetayGuncelle(satir, mtype, false, 8)), kaydedilir);
        // A refused change leaves the stored quantity at 2.0.
        QCOMPARE(LinesMachine::satirlar()[0].at("AMOUNT"), Json(kaydedilir ? 4.0 : 2.0));
        QCOMPARE(m.dialogs->cagrilar("alert").size(), size_t(kaydedilir ? 0 : 1));
        if (!kaydedilir)
            QCOMPARE(m.dialogs->cagrilar("alert")[0].metin,
                     QStringLiteral("Ürün CAY ürünüden Max. (3.0) kadar ekleme işlemi yapabilirsiniz."));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QEV_TEST_CLASS(StokKontrolTest)
#include "stokkontroltest.moc"
