// The item's price views and quantity screens: the price history from the server, the
// local price-line picker for a customer, the stock per warehouse by warehouse rights,
// the line weights and the material status.
#include "itemdetailfixture.h"
#include "models/m_clcard.h"
#include "pages/stok/malzeme_durum/malzemedurumpage.h"
#include "pages/stok/stok_agirliklari/stokagirliklaripage.h"
#include "pages/stok/stok_depo_durum/stokdepodurumpage.h"
#include "pages/stok/stok_fiyat_listesi/stokfiyatlistesipage.h"
#include "pages/stok/stok_local_fiyatlar/stoklocalfiyatlar.h"
#include "qevtestregistry.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>

using namespace stokdetay;


namespace {

// Checks the price and quantity screens in two ways. The rules for sorting, calculating and
// filtering are called as static functions on plain JSON, with no page open. The pages themselves
// are built by argumanlardan from a JSON argument object, pushed by modalAc, and read by object
// name or through their own accessors. Rights, user, stored rows and server answers are set before
// the page they concern opens, and pages that ask the server are waited for before their result is
// read.
const QString kGecmis = QStringLiteral("/api/Malzeme/StokSonAlisSatisFiyatGetir");
const QString kDepo = QStringLiteral("/api/Malzeme/StokDepoDurum");
const QString kDurum = QStringLiteral("/api/Malzeme/MalzemeDurum");

// One history row in January 2024. The day is padded to two digits, so day 3 gives
// 2024-01-03T10:00:00 and the texts sort like the dates. With AMOUNT and TRRATE 1 and LINENET
// equal to PRICE, the row has no discount.
Json satis(int gun, double fiyat = 10)
{
    return Json{{"DATE_", QStringLiteral("2024-01-%1T10:00:00").arg(gun, 2, 10, QLatin1Char('0')).toStdString()},
                {"PRICE", fiyat}, {"LINENET", fiyat}, {"AMOUNT", 1}, {"TRRATE", 1}, {"DOVIZ", "TL"},
                {"UNIT_NAME", "ADET"}, {"CLIENT_DEF", "Bakkal"}};
}

// A null ozelKod leaves SPECODE unset, which is not the same record as one with an empty SPECODE;
// the picker test tries both. The optional is what musteriyeUyanlar takes, where nullopt means no
// customer.
std::optional<M_CLCARD> musteri(const char *kod, const Json &ozelKod)
{
    M_CLCARD k;
    k.set("CODE", kod);
    if (!ozelKod.is_null())
        k.set("SPECODE", ozelKod);
    return k;
}

} // namespace

// The functions ending in _data feed the test of the same name, row by row, and init and cleanup
// run around each row.
class StokFiyatlariTest : public QObject
{
    Q_OBJECT
    StokOrtami a;

    // Keeps the new Acilan as the last one in a.acilanlar, where the picker test reads the page's
    // returned value from back(). That value therefore has to be read before another page is
    // opened. The template hands the page back in its own type, so its accessors need no cast.
    template <class P>
    P *modalAc(P *p)
    {
        a.acilanlar.push_back(std::make_unique<Acilan>(Ortak::navPush(a.ilk, p)));
        return p;
    }

private Q_SLOTS:
    void init() { QVERIFY(a.ac()); }
    void cleanup() { a.kapat(); }

    // ---- Price history ---------------------------------------------------------------

    void gecmisSaticiVeSekmeler_data()
    {
        QTest::addColumn<Json>("haklar");
        QTest::addColumn<Json>("kullanici");
        QTest::addColumn<QString>("satici");
        QTest::addColumn<QStringList>("sekmeler");
        // A user with salesman 44. The rights objects below name only what differs: a tab right
        // that is missing leaves its tab in place, and 0 takes it away.
        const Json kisi{{"ID", 7}, {"AUTH_ID", 2}, {"SLSMAN_REF", 44}};
        QTest::newRow("everyone's prices") << Json::object() << kisi << "-1"
                                           << QStringList{"Son Satış Fiyatları", "Son Alış Fiyatları"};
        // The salesman is sent only when this right is 1 and the user has a SLSMAN_REF; the other
        // rows expect -1.
        QTest::newRow("own prices") << Json{{"KENDI_FIYATLARINI_GORSUN", 1}} << kisi << "44"
                                    << QStringList{"Son Satış Fiyatları", "Son Alış Fiyatları"};
        QTest::newRow("own prices, no salesman") << Json{{"KENDI_FIYATLARINI_GORSUN", 1}}
                                                 << Json{{"ID", 7}, {"AUTH_ID", 2}} << "-1"
                                                 << QStringList{"Son Satış Fiyatları", "Son Alış Fiyatları"};
        QTest::newRow("purchases only") << Json{{"SON_SATIS_FIYATLARI", 0}} << kisi << "-1"
                                        << QStringList{"Son Alış Fiyatları"};
        QTest::newRow("no tab") << Json{{"SON_SATIS_FIYATLARI", 0}, {"SON_SATIN_ALMA_FIYATLARI", 0}} << kisi << "-1"
                                << QStringList{};
    }
    // The answer carries sales rows only, yet the purchase tab is expected as well: the tabs
    // follow the rights and not the rows received.
    void gecmisSaticiVeSekmeler()
    {
        QFETCH(Json, haklar);
        QFETCH(Json, kullanici);
        QFETCH(QString, satici);
        QFETCH(QStringList, sekmeler);
        QVERIFY(malzemeHaklari(haklar));
        // Signed in before the page opens, because the satici_id it sends comes from this user.
        QVERIFY(Ortam::kullaniciGir(kullanici));
        a.o.sv->setDefault(kGecmis, zarf(1, Json{{"StokSonSatisFiyatlari", Json::array({satis(3)})}}));
        auto *p = modalAc(StokFiyatListesiPage::argumanlardan(Json{{"stokAdi", "Çay"}, {"stokID", 12}, {"cariID", 7}}));
        QTRY_VERIFY(p->hazir());
        const RestRequest r = a.o.sv->requestsTo(kGecmis).last();
        QCOMPARE(r.field("stok_id"), QStringLiteral("12"));
        QCOMPARE(r.field("cari_id"), QStringLiteral("7"));
        QCOMPARE(r.field("satici_id"), satici);
        QStringList basliklar;
        for (int i = 0; i < p->sekmeler()->count(); ++i)
            basliklar << p->sekmeler()->tabText(i);
        QCOMPARE(basliklar, sekmeler);
        // With no tab left, the empty tab bar has to be out of sight too.
        QCOMPARE(p->sekmeler()->tabBar()->isVisible(), !sekmeler.isEmpty());
    }

    // sirala puts the newest row first and keeps 20 by default. The price equals the day, so it
    // tells which rows stayed: of days 1 to 30, the days 30 down to 11.
    void gecmisEnYeniYirmiSatir()
    {
        Json liste = Json::array();
        for (int gun = 1; gun <= 30; ++gun)
            liste.push_back(satis(gun, gun));
        const Json kalan = StokFiyatListesiPage::sirala(liste);
        QCOMPARE(kalan.size(), size_t(20));
        QCOMPARE(kalan.front()["PRICE"], Json(30));
        QCOMPARE(kalan.back()["PRICE"], Json(11));
        QVERIFY(Ortam::dagitimaEkle(Json::object()));
        // This setting takes the place of the default limit of 20.
        Static::ayarlarJsonSistem()["ALIS_SATIS_FIYAT_LIMIT"] = 5;
        QCOMPARE(StokFiyatListesiPage::sirala(liste).size(), size_t(5));
        // The settings are static and outlive the test, so the key is removed again for the tests
        // that count on the default.
        Static::ayarlarJsonSistem().erase("ALIS_SATIS_FIYAT_LIMIT");
    }

    void gecmisHesabi_data()
    {
        // The expected figures follow from three sums: the price is PRICE / TRRATE, the net is
        // LINENET / AMOUNT / TRRATE, and the discount is the percentage by which the net lies
        // under the price.
        QTest::addColumn<Json>("satir");
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("iskonto");
        // 180 / 2 = 90 for one unit, which is 10 percent under 100. LINENET covers the whole line,
        // PRICE a single unit.
        QTest::newRow("plain") << Json{{"PRICE", 100}, {"LINENET", 180}, {"AMOUNT", 2}, {"TRRATE", 1}} << "100,00" << "90,00"
                               << "10,00";
        QTest::newRow("rate 0 counts as 1") << Json{{"PRICE", 100}, {"LINENET", 90}, {"AMOUNT", 1}, {"TRRATE", 0}}
                                            << "100,00" << "90,00" << "10,00";
        // 300 / 30 = 10 and 270 / 30 = 9. The discount is 10 percent and not the difference of 1.
        QTest::newRow("foreign rate") << Json{{"PRICE", 300}, {"LINENET", 270}, {"AMOUNT", 1}, {"TRRATE", 30}}
                                      << "10,00" << "9,00" << "10,00";
        // The price includes VAT and the line's net does not, so VAT is added to the net before
        // they are compared: 100 * 1.20 = 120, which leaves no discount.
        QTest::newRow("VAT included") << Json{{"PRICE", 120}, {"LINENET", 100}, {"AMOUNT", 1}, {"VATINC", 1}, {"VAT", 20}}
                                      << "120,00" << "120,00" << "0,00";
        // Quantity 0 gives a net of 0 instead of a division by zero, and the discount is then 0
        // and not 100 percent. TRRATE is missing here and acts as 1.
        QTest::newRow("no quantity") << Json{{"PRICE", 100}, {"LINENET", 90}, {"AMOUNT", 0}} << "100,00" << "0,00" << "0,00";
        // A price of 0 cannot be the base of a percentage, so the discount is 0 although the net
        // is 90.
        QTest::newRow("no price") << Json{{"PRICE", 0}, {"LINENET", 90}, {"AMOUNT", 1}} << "0,00" << "90,00" << "0,00";
    }
    // Compared as formatted money, so small binary rounding differences in the doubles do not
    // matter.
    void gecmisHesabi()
    {
        QFETCH(Json, satir);
        QFETCH(QString, fiyat);
        QFETCH(QString, net);
        QFETCH(QString, iskonto);
        const StokFiyatListesiPage::Hesap h = StokFiyatListesiPage::hesapla(satir);
        QCOMPARE(Ortak::formatMoney(h.fiyat), fiyat);
        QCOMPARE(Ortak::formatMoney(h.net), net);
        QCOMPARE(Ortak::formatMoney(h.iskonto), iskonto);
    }

    // A failed call must still make the page ready, or it would wait for ever; it then has no
    // tabs, whatever the rights say. The arguments have no cariID, for which -1 is sent.
    void gecmisBasarisizCagriSekmesiz()
    {
        a.o.sv->setDefault(kGecmis, zarf(99));
        auto *p = modalAc(StokFiyatListesiPage::argumanlardan(Json{{"stokAdi", "Çay"}, {"stokID", 12}}));
        QTRY_VERIFY(p->hazir());
        QCOMPARE(a.o.sv->requestsTo(kGecmis).last().field("cari_id"), QStringLiteral("-1"));
        QCOMPARE(p->sekmeler()->count(), 0);
    }

    // ---- Local price-line picker -----------------------------------------------------

    void seciciMusteriyeGore_data()
    {
        QTest::addColumn<Json>("satirlar");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<Json>("ozelKod");
        QTest::addColumn<QList<int>>("kalan");
        // Customer codes with a star, without a star, empty and missing. AB12 fits AB* and also
        // the plain AB1, so a row's code need not equal the customer's. AC1 fits neither and keeps
        // just the rows that name no customer.
        const Json kodlu = Json::array({Json{{"LOGICALREF", 1}, {"CLIENTCODE", "AB*"}, {"CLSPECODE", ""}},
                                        Json{{"LOGICALREF", 2}, {"CLIENTCODE", "AB1"}, {"CLSPECODE", ""}},
                                        Json{{"LOGICALREF", 3}, {"CLIENTCODE", ""}, {"CLSPECODE", ""}},
                                        Json{{"LOGICALREF", 4}, {"CLSPECODE", ""}}});
        QTest::newRow("AB12") << kodlu << "AB12" << Json("X") << QList<int>{1, 2, 3, 4};
        QTest::newRow("AC1") << kodlu << "AC1" << Json("X") << QList<int>{3, 4};
        // Here an empty and a missing CLSPECODE differ. A customer with X gets row 1 and the empty
        // row 2 but not row 3, where the key is missing. A customer without a special code, null
        // or empty, gets rows 2 and 3.
        const Json ozel = Json::array({Json{{"LOGICALREF", 1}, {"CLSPECODE", "X"}}, Json{{"LOGICALREF", 2}, {"CLSPECODE", ""}},
                                       Json{{"LOGICALREF", 3}}});
        QTest::newRow("special code X") << ozel << "C1" << Json("X") << QList<int>{1, 2};
        QTest::newRow("no special code") << ozel << "C1" << Json() << QList<int>{2, 3};
        QTest::newRow("empty special code") << ozel << "C1" << Json("") << QList<int>{2, 3};
    }
    // The references are collected in the order returned, so the comparison also requires that
    // filtering keeps the order of the rows.
    void seciciMusteriyeGore()
    {
        QFETCH(Json, satirlar);
        QFETCH(QString, kod);
        QFETCH(Json, ozelKod);
        QFETCH(QList<int>, kalan);
        QList<int> refler;
        for (const Json &s : StokLocalFiyatlar::musteriyeUyanlar(satirlar, musteri(kod.toUtf8().constData(), ozelKod)))
            refler << int(s["LOGICALREF"].get<qint64>());
        QCOMPARE(refler, kalan);
        // Without a customer nothing is filtered out, so the number of rows stays the same.
        QCOMPARE(StokLocalFiyatlar::musteriyeUyanlar(satirlar, std::nullopt).size(), satirlar.size());
    }

    // The picker is opened for unit 5, the piece, and a line priced per box is pressed: 120 for a
    // box of 12 has to come back as 120 / 12 = 10,00. INCVAT and CURRENCY of the line are passed
    // on unchanged.
    void seciciSecimiBirimeCevirir()
    {
        // The item in pieces (main) and boxes of 12; the price lines per box and per piece.
        QVERIFY(StokOrtami::birim(5, "ADET", 1) && StokOrtami::birim(6, "KOLI", 0));
        QVERIFY(satirEkle("M_ITEMS", Json{{"LOGICALREF", 1}, {"CODE", "CAY"}, {"NAME", "Çay"}}));
        QVERIFY(satirEkle("M_ITEM_UNIT", Json{{"LOGICALREF", 100}, {"ITEMREF", 1}, {"UNITLINEREF", 5}, {"CONVFACT1", 1},
                                             {"CONVFACT2", 1}}));
        QVERIFY(satirEkle("M_ITEM_UNIT", Json{{"LOGICALREF", 101}, {"ITEMREF", 1}, {"UNITLINEREF", 6}, {"CONVFACT1", 1},
                                             {"CONVFACT2", 12}}));
        QVERIFY(fiyat(1, 1, 2, 120.0, 6, Json{{"INCVAT", 1}, {"CURRENCY", 1}}));
        // Has no price, for the second press further down.
        QVERIFY(fiyat(2, 1, 2, 0.0, 5));
        // A purchase price, which the rights stored next leave out; so two of the three lines are
        // shown.
        QVERIFY(fiyat(3, 1, 1, 7.0, 5));
        QVERIFY(malzemeHaklari(Json{{"SATIS_FIYATLARI", 1}, {"SATIN_ALMA_FIYATLARI", 0}}));
        a.kayitliDialog();
        auto *p = modalAc(StokLocalFiyatlar::argumanlardan(Json{{"stokRef", 1}, {"birimRef", 5}, {"cari", nullptr}}));
        QCOMPARE(p->satirlar().size(), size_t(2));
        // Only the text after the slash is compared, which leaves out the amount and the currency
        // sign.
        QCOMPARE(QTextDocumentFragment::fromHtml(metin(p->blok(0), "fiyat")).toPlainText().section('/', 1),
                 QStringLiteral("KOLI (Satış)  (KDV Dahil)"));
        QTest::mouseClick(p->blok(0), Qt::LeftButton);
        // A press on a line closes the picker with a value, which then appears in the last Acilan.
        QTRY_VERIFY(a.acilanlar.back()->deger.has_value());
        const Json secilen = *a.acilanlar.back()->deger;
        QCOMPARE(Ortak::formatMoney(secilen["PRICE"].get<double>()), QStringLiteral("10,00"));
        QCOMPARE(secilen["INCVAT"], Json(1));
        QCOMPARE(secilen["CURRENCY"], Json(1));
        // A line without a positive price gives the empty price.
        auto *q = modalAc(StokLocalFiyatlar::argumanlardan(Json{{"stokRef", 1}, {"birimRef", 5}}));
        // This time the cari key is missing instead of null, and the picker still opens. blok(1)
        // is the line with price 0.
        QTest::mouseClick(q->blok(1), Qt::LeftButton);
        QTRY_VERIFY(a.acilanlar.back()->deger.has_value());
        const Json bos = *a.acilanlar.back()->deger;
        QCOMPARE(bos["PRICE"], Json(0.0));
        // Currency 160 and INCVAT 0 are also what fiyat stored for this line, so these two checks
        // do not tell the empty price from the line's own values.
        QCOMPARE(bos["CURRENCY"], Json(160));
        QCOMPARE(bos["INCVAT"], Json(0));
    }

    // ---- Stock per warehouse ---------------------------------------------------------

    void depolarYetkiyeGore_data()
    {
        QTest::addColumn<bool>("yonetici");
        QTest::addColumn<std::vector<qint64>>("yetkili");
        QTest::addColumn<QList<int>>("kalan");
        // Only rows whose WAREHOUSE_NUMBER is in the authorised list stay.
        QTest::newRow("authorised 1 and 3") << false << std::vector<qint64>{1, 3} << QList<int>{1, 3};
        // A manager sees all four rows, although the same list names two.
        QTest::newRow("manager") << true << std::vector<qint64>{1, 3} << QList<int>{1, 2, 3, 4};
        // An empty list does not mean that nothing is allowed: it switches the filter off, and all
        // rows stay.
        QTest::newRow("no warehouse at all") << false << std::vector<qint64>{} << QList<int>{1, 2, 3, 4};
    }
    // The rights are passed in as plain values, so neither a signed-in user nor stored rights play
    // a part here; the next test covers that path.
    void depolarYetkiyeGore()
    {
        QFETCH(bool, yonetici);
        QFETCH(std::vector<qint64>, yetkili);
        QFETCH(QList<int>, kalan);
        Json satirlar = Json::array();
        for (int nr : {1, 2, 3, 4})
            satirlar.push_back(Json{{"WAREHOUSE_NUMBER", nr}});
        QList<int> gorulen;
        for (const Json &s : StokDepoDurumPage::yetkiliSatirlar(satirlar, yetkili, yonetici))
            gorulen << int(s["WAREHOUSE_NUMBER"].get<qint64>());
        QCOMPARE(gorulen, kalan);
    }

    // The user may see warehouse 1 by YETKILI_DEPOLAR and warehouse 3 as the own one by
    // WAREHOUSE_REF. Of the three rows in the answer, warehouse 2 must therefore drop out, both
    // for a list from the server and for one passed in.
    void depolarSunucudanVeHazirListeden()
    {
        // Warehouse rights 1; own warehouse 3.
        QVERIFY(calistir(QevLocalStorage().storagePersonelEkle(
            Json{{"ID", 7}, {"AUTH_ID", 2}, {"WAREHOUSE_REF", 3},
                 {"OZELLIK_JSON", Json{{"YETKI_ROOT", {{"AMBAR_YETKI", {{"YETKILI_DEPOLAR", "[1]"}}}}}}.dump()}})));
        // The stored names D1 to D3 differ from those in the list on purpose of the check: the
        // boxes have to show WAREHOUSE_NAME from the list, as in Merkez.
        for (int nr : {1, 2, 3})
            QVERIFY(satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", nr}, {"NR", nr}, {"NAME", "D" + std::to_string(nr)}}));
        // The amounts come as numbers and as text, "1.5" in the last row. Rows 2 and 3 have no
        // unit name, so warehouse 3 shows "1,50 " with the blank left at the end.
        const Json liste = Json::array({Json{{"WAREHOUSE_NUMBER", 1}, {"WAREHOUSE_NAME", "Merkez"}, {"AMOUNT", 5},
                                             {"UNITSETLINE_NAME", "ADET"}},
                                        Json{{"WAREHOUSE_NUMBER", 2}, {"WAREHOUSE_NAME", "Şube"}, {"AMOUNT", 7}},
                                        Json{{"WAREHOUSE_NUMBER", 3}, {"WAREHOUSE_NAME", "Araç"}, {"AMOUNT", "1.5"}}});
        a.o.sv->setDefault(kDepo, zarf(1, liste));
        auto *p = modalAc(StokDepoDurumPage::argumanlardan(Json{{"stok", girdi(12, Json::array())}}));
        QTRY_VERIFY(p->hazir());
        const RestRequest r = a.o.sv->requestsTo(kDepo).last();
        QCOMPARE(r.field("stok_id"), QStringLiteral("12"));
        // No single warehouse is asked for, so the answer holds all three rows and the page does
        // the filtering.
        QCOMPARE(r.field("depo_no"), QStringLiteral("-1"));
        QCOMPARE(p->satirlar().size(), size_t(2));
        // The boxes are numbered after the filtering: depo0 is warehouse 1 and depo1 is warehouse
        // 3, the third row of the list.
        QWidget *ilk = p->findChild<QWidget *>("depo0");
        QCOMPARE(metin(ilk, "ad"), QStringLiteral("Merkez"));
        QCOMPARE(metin(ilk, "miktar"), QStringLiteral("5,00 ADET"));
        QCOMPARE(metin(p->findChild<QWidget *>("depo1"), "miktar"), QStringLiteral("1,50 "));
        // A preset list is filtered alike, with no request.
        const int istek = a.o.sv->requestsTo(kDepo).size();
        auto *q = modalAc(StokDepoDurumPage::argumanlardan(Json{{"liste", liste}}));
        QTRY_VERIFY(q->hazir());
        QCOMPARE(q->satirlar().size(), size_t(2));
        // Counted once the second page is ready, so a request made while opening would show.
        QCOMPARE(a.o.sv->requestsTo(kDepo).size(), istek);
    }

    // ---- Weights and material status -------------------------------------------------

    void agirliklar()
    {
        // The same lines are added up per unit and listed per item. In ADET, 3 * 0.5 = 1.5 for
        // item 1 and 1 * 2 = 2 for item 2 make 3.5.
        QVERIFY(StokOrtami::birim(5, "ADET", 1) && StokOrtami::birim(6, "KOLI", 0));
        for (int i : {1, 2})
            QVERIFY(satirEkle("M_ITEMS", Json{{"LOGICALREF", i}, {"CODE", "K" + std::to_string(i)},
                                              {"NAME", "Ürün " + std::to_string(i)}}));
        QVERIFY(satirEkle("M_ITEM_UNIT", Json{{"LOGICALREF", 10}, {"ITEMREF", 1}, {"UNITLINEREF", 5}, {"WEIGHT", 0.5},
                                             {"CONVFACT1", 1}, {"CONVFACT2", 1}}));
        QVERIFY(satirEkle("M_ITEM_UNIT", Json{{"LOGICALREF", 20}, {"ITEMREF", 2}, {"UNITLINEREF", 5}, {"WEIGHT", 2},
                                             {"CONVFACT1", 1}, {"CONVFACT2", 1}}));
        // The box has no WEIGHT, so four of them weigh 0.0; the weight is not worked out from the
        // 12 pieces inside.
        QVERIFY(satirEkle("M_ITEM_UNIT", Json{{"LOGICALREF", 21}, {"ITEMREF", 2}, {"UNITLINEREF", 6},
                                             {"CONVFACT1", 1}, {"CONVFACT2", 12}}));
        // The last line names item 99, which is not stored. It must add nothing to the ADET total
        // and get no line of its own.
        auto *p = modalAc(StokAgirliklariPage::argumanlardan(Json{
            {"stokAgirliklari", Json::array({Json{{"stokId", 1}, {"stokBirimId", 5}, {"miktar", 3}},
                                             Json{{"stokId", 2}, {"stokBirimId", 5}, {"miktar", 1}},
                                             Json{{"stokId", 2}, {"stokBirimId", 6}, {"miktar", 4}},
                                             Json{{"stokId", 99}, {"stokBirimId", 5}, {"miktar", 1}}})}}));
        QWidget *birim = p->findChild<QWidget *>("birimBazli");
        QCOMPARE(metin(birim->findChild<QWidget *>("satir0"), "ad"), QStringLiteral("ADET"));
        // Weights are written with a decimal point and one place here, unlike the amounts with
        // their comma and two places.
        QCOMPARE(metin(birim->findChild<QWidget *>("satir0"), "agirlik"), QStringLiteral("3.5"));
        QCOMPARE(metin(birim->findChild<QWidget *>("satir1"), "agirlik"), QStringLiteral("0.0"));
        QVERIFY(!birim->findChild<QWidget *>("satir2"));
        QWidget *urun = p->findChild<QWidget *>("urunBazli");
        QCOMPARE(metin(urun->findChild<QWidget *>("satir0"), "ad"), QStringLiteral("Ürün 1"));
        QCOMPARE(metin(urun->findChild<QWidget *>("satir0"), "birim"), QStringLiteral("ADET"));
        QCOMPARE(metin(urun->findChild<QWidget *>("satir0"), "agirlik"), QStringLiteral("1.5"));
        // Four lines went in, and without item 99 there can be no fourth one here.
        QVERIFY(!urun->findChild<QWidget *>("satir3"));
    }

    void malzemeDurumu_data()
    {
        QTest::addColumn<RestReply>("yanit");
        QTest::addColumn<bool>("gosterildi");
        // Mixes the kinds of value that can arrive: a number, a null, a date, and a number as
        // text. The remaining fields are missing.
        const Json durum{{"SATIS_REZERVE_MIKTAR", 4}, {"SATIS_TUTARI", nullptr}, {"LASTTRDATE", "2024-05-06T00:00:00"},
                         {"KALAN_STOK_MIKTARI", "12.5"}};
        QTest::newRow("status") << zarf(1, Json::array({durum})) << true;
        QTest::newRow("empty list") << zarf(1, Json::array()) << false;
        // Carries the same full status as the first row, so it is the result code alone that keeps
        // it from being shown.
        QTest::newRow("warning") << zarf(2, Json::array({durum})) << false;
        QTest::newRow("server down") << RestReply(500) << false;
    }
    // The waiting text is there from the start and stays unless a usable status comes, so an empty
    // list, a refusal and a server error all look the same on the page.
    void malzemeDurumu()
    {
        QFETCH(RestReply, yanit);
        QFETCH(bool, gosterildi);
        a.o.sv->setDefault(kDurum, yanit);
        auto *p = modalAc(MalzemeDurumPage::argumanlardan(Json{{"stok", girdi(12, Json::array())}}));
        QCOMPARE(metin(p, "bekleniyor"), QStringLiteral("Veri bekleniyor"));
        QTRY_COMPARE(a.o.sv->requestsTo(kDurum).size(), 1);
        // The whole list of names is compared, so a further field in the request would fail the
        // test.
        QCOMPARE(a.o.sv->requestsTo(kDurum)[0].fieldNames(), QStringList{"malzemeID"});
        QCOMPARE(a.o.sv->requestsTo(kDurum)[0].field("malzemeID"), QStringLiteral("12"));
        if (!gosterildi) {
            // An answer that is turned down changes nothing on the page, so there is nothing to
            // wait for but time.
            QTest::qWait(100);
            QVERIFY(!p->durum());
            QCOMPARE(metin(p, "bekleniyor"), QStringLiteral("Veri bekleniyor"));
            return;
        }
        QTRY_VERIFY(p->durum().has_value());
        QStringList etiketler, degerler;
        // Reads label and value of each box side by side, until the first number with no box, so
        // an index means the same box in both lists.
        for (int i = 0; QWidget *k = p->findChild<QWidget *>(QStringLiteral("kutucuk%1").arg(i)); ++i) {
            etiketler << metin(k, "etiket");
            degerler << metin(k, "deger");
        }
        // Also guards the lines below: QCOMPARE leaves the test when the count is wrong, so index
        // 21 is reached only if it exists.
        QCOMPARE(etiketler.size(), 22);
        QCOMPARE(etiketler.first(), QStringLiteral("Rezerve miktarı"));
        QCOMPARE(etiketler.last(), QStringLiteral("Sayım eksiği fişi"));
        QCOMPARE(degerler[0], QStringLiteral("4,00"));
        QCOMPARE(degerler[14], QStringLiteral("0,00"));                  // Satış tutarı: null
        QCOMPARE(degerler[16], QStringLiteral("2024-05-06T00:00:00"));  // the date as sent
        // Sent as the text "12.5" and still formatted as a number.
        QCOMPARE(degerler[17], QStringLiteral("12,50"));
        QCOMPARE(degerler[21], QStringLiteral("0,00"));                  // missing
    }
};

QEV_TEST_CLASS(StokFiyatlariTest)
#include "stokfiyatlaritest.moc"
