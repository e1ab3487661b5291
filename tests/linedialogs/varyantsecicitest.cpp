/*
 * A product's properties, its variants and the links between the two come from the REST double,
 * and the tests drive the chooser through its chips, quantity fields and buttons. Choosing chips
 * filters the variants through the links, and confirming returns the shown rows that have a
 * quantity, or warns and stays open. sunucu has to lay down the answers before ac opens the page,
 * because loading starts with it. The sample data is shared by the tests, and their expected names
 * and quantities follow from it.
 */
#include "linedialogsfixture.h"
#include "pages/fatura_fis/uruneklemeonaypage.h"
#include "business/view/bllviewstokkarti.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace satirpencere;

namespace {

// One value of a property. Its number is sent as text here but as a number in detaylar, so the
// chooser has to match "11" with 11. The two numbers also form the chip's object name: property 1
// and value 12 give cip_1_12.
Json deger(int ref, int ozellik, const char *ad)
{
    return Json{{"LOGICALREF", std::to_string(ref)}, {"CHARCODEREF", ozellik}, {"NAME", ad}};
}

// Colour (Taze 11, Eski 12) and size (500 gr 21, 1 kg 22); four variants, one per pair.
Json ozellikler()
{
    return Json::array({Json{{"KO_NAME", "Olgunluk"}, {"KOD_JSON", Json::array({deger(11, 1, "Taze"), deger(12, 1, "Eski")}).dump()}},
                        Json{{"KO_NAME", "Ağırlık"}, {"KOD_JSON", Json::array({deger(21, 2, "500 gr"), deger(22, 2, "1 kg")}).dump()}}});
}

// One variant row as the server sends it. The stock entries are packed as JSON text, while the
// quantity is a plain number.
Json varyant(int ref, const char *ad, double miktar, Json stok)
{
    return Json{{"LOGICALREF", ref}, {"CODE", std::string("K-") + std::to_string(ref)}, {"NAME", ad},
                {"GIRILEN_MIKTAR", miktar}, {"VARYANT_MIKTAR_JSON", stok.dump()}};
}

Json varyantlar()
{
    // The stock entries cover the cases of the sum: 12 and "3,5" give 15,50 for 401, and 8 with an
    // entry that has no total gives 8,00 for 402. 403 has no entries at all. Only 402 starts with
    // a quantity, 2, which the tests on confirming have to reckon with.
    return Json::array({varyant(401, "Taze 500", 0.0, Json::array({Json{{"TOPLAM_MIKTAR", "12"}}, Json{{"TOPLAM_MIKTAR", "3,5"}}})),
                        varyant(402, "Taze 1 kg", 2.0, Json::array({Json{{"TOPLAM_MIKTAR", "8"}}, Json::object()})),
                        varyant(403, "Eski 500", 0.0, Json::array()),
                        varyant(404, "Eski 1 kg", 0.0, Json::array({Json{{"TOPLAM_MIKTAR", "4"}}}))});
}

// Links each variant to its two values, one row per link. The filter rests on these rows and not
// on the names: 403 is "Eski 500" to it because it is tied to 12 and 21.
Json detaylar()
{
    Json d = Json::array();
    for (auto [v, c] : std::vector<std::pair<int, int>>{{401, 11}, {401, 21}, {402, 11}, {402, 22},
                                                         {403, 12}, {403, 21}, {404, 12}, {404, 22}})
        d.push_back(Json{{"VARIANTREF", v}, {"CHARVALREF", c}});
    return d;
}

// Reduces rows to their names in the order given, so one comparison checks which variants are
// there and how they are sorted.
QStringList adlar(const Json &satirlar)
{
    QStringList l;
    for (const Json &s : satirlar)
        l << toQString(s["NAME"].get<std::string>());
    return l;
}

} // namespace

// The variant chooser against the REST double: what it asks, how the chips narrow the
// variants and give the automatic quantity, the in-stock reload and what confirming
// returns or refuses.
class VaryantSeciciTest : public QObject
{
    Q_OBJECT
    Makine m;
    std::unique_ptr<QevTestDialogService> dialogs;

    // Lays down the answers to the three requests. The variants get a handler because their answer
    // depends on the in-stock flag: `stokta` is sent for "1" if it was given, and otherwise the
    // full list. The handler keeps its own copy, as it runs long after this call has returned.
    void sunucu(const Json &stokta = Json())
    {
        m.sv->setDefault("/api/Varyant/UrunKategoriOzellikleri", zarf(1, ozellikler()));
        m.sv->setHandler("/api/Varyant/UrunVaryantlari", [stokta](const RestRequest &r) {
            return zarf(1, r.field("sadeceStoktakiler") == "1" && !stokta.is_null() ? stokta : varyantlar());
        });
        m.sv->setDefault("/api/Varyant/UrunVaryantKategoriOzellikDetaylari", zarf(1, detaylar()));
    }

    UrunEklemeOnayPage *ac(bool tekSecim = false)
    {
        auto *p = new UrunEklemeOnayPage(Json{{"LOGICALREF", 1004}, {"NAME", "Ezine Peynir"}}, tekSecim);
        m.goster(p);
        QSignalSpy yuklendi(p, &UrunEklemeOnayPage::yuklendi);
        // Three loads are awaited, one signal each. The loop ends at the third signal or after
        // three waits of at most 3 seconds, and the page is returned either way, so a failed load
        // shows up in the test's own checks.
        for (int i = 0; i < 3 && yuklendi.size() < 3; ++i)
            yuklendi.wait(3000);
        return p;
    }
    // Looks the chip up anew on each call, since chips are gone while the panel is collapsed. A
    // failed check leaves only this helper: the failure is recorded, but the calling test goes on.
    static void cip(UrunEklemeOnayPage *p, int ozellik, int deger)
    {
        auto *c = p->findChild<QPushButton *>(QStringLiteral("cip_%1_%2").arg(ozellik).arg(deger));
        QVERIFY2(c, "chip not found");
        QTest::mouseClick(c, Qt::LeftButton);
    }
    // `sira` is the row's place among the variants now shown, not a variant number. After a chip
    // has been chosen, row 0 can be another variant than before.
    static void miktarYaz(UrunEklemeOnayPage *p, int sira, const QString &metin)
    {
        auto *alan = p->findChild<QwInputField *>(QStringLiteral("miktar%1").arg(sira));
        QVERIFY(alan);
        yaz(alan, metin);
        // Leaving the field stores its quantity.
        p->findChild<QToolButton *>(QStringLiteral("panelButonu"))->setFocus();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        dialogs = std::make_unique<QevTestDialogService>();
    }
    void cleanup()
    {
        dialogs.reset();
        m.kapat();
    }

    void acilistaUcIstekVeSunucununMiktarlari()
    {
        sunucu();
        UrunEklemeOnayPage *p = ac();
        QStringList yollar;
        for (const RestRequest &r : m.sv->requests()) {
            yollar << r.pathText();
            QCOMPARE(r.field("urunID"), QStringLiteral("1004"));
        }
        // Sorted because the order in which the three requests reach the server does not matter.
        // The comparison still shows that each was sent exactly once.
        yollar.sort();
        QCOMPARE(yollar, (QStringList{"/api/Varyant/UrunKategoriOzellikleri", "/api/Varyant/UrunVaryantKategoriOzellikDetaylari",
                                      "/api/Varyant/UrunVaryantlari"}));
        for (const RestRequest &r : m.sv->requests())
            if (r.pathText().endsWith("UrunVaryantlari"))
                QCOMPARE(r.field("sadeceStoktakiler"), QStringLiteral("0"));
        // Every variant with the quantity the server sent; no automatic quantity yet.
        QCOMPARE(p->gosterilenVaryantlar().size(), size_t(4));
        // Row 1 is variant 402, the one sent with a quantity of 2.
        QCOMPARE(p->gosterilenVaryantlar()[1]["GIRILEN_MIKTAR"].get<double>(), 2.0);
        QVERIFY(!p->gosterilenVaryantlar()[0].contains("OTO_MIKTAR"));
        // Stock is the sum of the entries (a comma as the decimal point, a missing one 0).
        QCOMPARE(p->findChild<QWidget *>("varyant0")->findChild<QLabel *>("stok")->text(), QStringLiteral("15,50"));
        QCOMPARE(p->findChild<QWidget *>("varyant1")->findChild<QLabel *>("stok")->text(), QStringLiteral("8,00"));
        QCOMPARE(p->findChild<QwInputField *>("miktar1")->text(), QStringLiteral("2,00"));
    }

    void ciplerDaraltirVeOtomatikMiktar()
    {
        sunucu();
        UrunEklemeOnayPage *p = ac();
        cip(p, 1, 12); // Eski
        // Value 12 is linked to 403 and 404. Adding 21 below leaves 403 alone, as 404 is linked to
        // 22.
        QCOMPARE(adlar(p->gosterilenVaryantlar()), (QStringList{"Eski 500", "Eski 1 kg"}));
        cip(p, 2, 21); // 500 gr: one left, it gets 1 by itself
        QCOMPARE(adlar(p->gosterilenVaryantlar()), QStringList{"Eski 500"});
        QCOMPARE(p->gosterilenVaryantlar()[0]["GIRILEN_MIKTAR"].get<double>(), 1.0);
        QCOMPARE(p->gosterilenVaryantlar()[0]["OTO_MIKTAR"].get<int>(), 1);
        // Typed over, the quantity is still automatic: widening the choice clears it.
        miktarYaz(p, 0, QStringLiteral("5"));
        QCOMPARE(p->gosterilenVaryantlar()[0]["GIRILEN_MIKTAR"].get<double>(), 5.0);
        cip(p, 2, 21); // the same chip again clears the property
        QCOMPARE(p->secilenler().size(), size_t(1));
        QCOMPARE(adlar(p->gosterilenVaryantlar()), (QStringList{"Eski 500", "Eski 1 kg"}));
        // The typed 5 is gone: the row was marked with OTO_MIKTAR when it was the only one left,
        // and that mark decides, not who entered the number last.
        QCOMPARE(p->gosterilenVaryantlar()[0]["GIRILEN_MIKTAR"].get<double>(), 0.0);
        // Another value of a property replaces the choice; a typed quantity stays.
        cip(p, 1, 11);
        QCOMPARE(p->secilenler().size(), size_t(1));
        QCOMPARE(p->secilenler()[0]["KOD_NAME"], "Taze");
        QCOMPARE(adlar(p->gosterilenVaryantlar()), (QStringList{"Taze 500", "Taze 1 kg"}));
        // The 2 of variant 402 came from the server and was not given automatically, so it
        // survives being hidden by "Eski" and shown again.
        QCOMPARE(p->gosterilenVaryantlar()[1]["GIRILEN_MIKTAR"].get<double>(), 2.0);
        // The collapsed panel lists the chosen values.
        QTest::mouseClick(p->findChild<QToolButton *>("panelButonu"), Qt::LeftButton);
        QVERIFY(!p->panelAcik());
        // Collapsing removes the chips and puts the text label in their place, and opening does
        // the reverse. The choice itself is kept through both.
        QVERIFY(!p->findChild<QPushButton *>("cip_2_22"));
        QCOMPARE(p->findChild<QLabel *>("secilenMetni")->text(), QStringLiteral("Taze"));
        QTest::mouseClick(p->findChild<QToolButton *>("panelButonu"), Qt::LeftButton);
        QVERIFY(!p->findChild<QLabel *>("secilenMetni"));
        cip(p, 2, 22);
        QTest::mouseClick(p->findChild<QToolButton *>("panelButonu"), Qt::LeftButton);
        QCOMPARE(p->findChild<QLabel *>("secilenMetni")->text(), QStringLiteral("Taze > 1 kg"));
    }

    // Variant 402 opens with 2, so a row that is to leave it out has to type 0 into the second
    // field. An empty field and "abc" both count as 0. Under single selection two quantities are
    // refused, while a fraction such as 1,5 in one row is accepted.
    void onaylamaSonucVeUyarilar_data()
    {
        QTest::addColumn<bool>("tekSecim");
        QTest::addColumn<QStringList>("girilen"); // quantities typed into the four rows
        QTest::addColumn<QString>("uyariBaslik");
        QTest::addColumn<QString>("uyariMetin");
        QTest::addColumn<QStringList>("donen");
        QTest::newRow("nothing entered") << false << QStringList{"0", "0", "", "0"} << "Uyarı"
                                         << "islem_varyant_sec" << QStringList();
        QTest::newRow("two, several allowed") << false << QStringList{"3", "2", "0", "0"} << "" << ""
                                              << QStringList{"Taze 500", "Taze 1 kg"};
        QTest::newRow("two under single selection") << true << QStringList{"3", "2", "0", "0"} << "Uyarı"
                                                    << "Birden fazla varyant seçimi yapamazsınız" << QStringList();
        QTest::newRow("one under single selection") << true << QStringList{"0", "0", "1,5", "0"} << "" << ""
                                                    << QStringList{"Eski 500"};
        QTest::newRow("not a number counts 0") << false << QStringList{"abc", "0", "0", "0"} << "Uyarı"
                                               << "islem_varyant_sec" << QStringList();
    }
    void onaylamaSonucVeUyarilar()
    {
        QFETCH(bool, tekSecim);
        QFETCH(QStringList, girilen);
        QFETCH(QString, uyariBaslik);
        QFETCH(QString, uyariMetin);
        QFETCH(QStringList, donen);
        sunucu();
        UrunEklemeOnayPage *p = ac(tekSecim);
        auto kapandi = sonuclar(p);
        // No chip is chosen, so the four places match the order of varyantlar().
        for (int i = 0; i < girilen.size(); ++i)
            miktarYaz(p, i, girilen[i]);
        QTest::mouseClick(p->findChild<QToolButton *>("onayButonu"), Qt::LeftButton);
        const auto uyarilar = dialogs->cagrilar("alert");
        if (donen.isEmpty()) {
            QCOMPARE(uyarilar.size(), size_t(1));
            QCOMPARE(uyarilar[0].baslik, uyariBaslik);
            // The data row holds only the key of this message. Qt Test builds the rows before init
            // opens the machine, so the text is looked up here, while the test runs.
            QCOMPARE(uyarilar[0].metin, uyariMetin == QLatin1String("islem_varyant_sec") ? Static::getLangData("islem_varyant_sec") : uyariMetin);
            QCOMPARE(kapandi->size(), size_t(0)); // it stays open
            return;
        }
        QVERIFY(uyarilar.empty());
        QCOMPARE(kapandi->size(), size_t(1));
        const Json sonuc = (*kapandi)[0];
        QCOMPARE(adlar(sonuc), donen);
        QCOMPARE(sonuc[0]["CODE"].get<std::string>().substr(0, 2), "K-");
    }

    // A quantity typed into a variant that a chip then hides is not returned. Of the two left, 401
    // has 0 and 402 has its 2 from the server, so only "Taze 1 kg" comes back.
    void gizlenenVaryantDonmez()
    {
        sunucu();
        UrunEklemeOnayPage *p = ac();
        miktarYaz(p, 2, QStringLiteral("4")); // Eski 500
        cip(p, 1, 11);                        // hides it
        auto kapandi = sonuclar(p);
        QTest::mouseClick(p->findChild<QToolButton *>("onayButonu"), Qt::LeftButton);
        QCOMPARE(kapandi->size(), size_t(1));
        QCOMPARE(adlar((*kapandi)[0]), QStringList{"Taze 1 kg"});
    }

    void stoktakilerYenidenYukler()
    {
        // The in-stock answer differs from the full list in its rows and in the quantity of 401, 7
        // and not 0. The 7 at the end therefore shows that the new rows are in use and not the old
        // ones filtered.
        Json stokta = Json::array({varyant(401, "Taze 500", 7.0, Json::array()), varyant(404, "Eski 1 kg", 0.0, Json::array())});
        sunucu(stokta);
        UrunEklemeOnayPage *p = ac();
        cip(p, 1, 11);
        // In stock only: the variants come again with the flag, the filter runs on them.
        m.sv->clearRequests();
        QTest::mouseClick(p->findChild<QToolButton *>("stoktakilerButonu"), Qt::LeftButton);
        QTRY_COMPARE(adlar(p->varyantlar()), (QStringList{"Taze 500", "Eski 1 kg"}));
        QCOMPARE(p->sadeceStoktakiler(), 1);
        // The earlier requests were cleared, so a count of 1 means that the properties and links
        // are not loaded again. The chosen chip stays in force and hides 404.
        QCOMPARE(m.sv->requests().size(), 1);
        QCOMPARE(m.sv->requests()[0].field("sadeceStoktakiler"), QStringLiteral("1"));
        QTRY_COMPARE(adlar(p->gosterilenVaryantlar()), QStringList{"Taze 500"});
        QCOMPARE(p->gosterilenVaryantlar()[0]["GIRILEN_MIKTAR"].get<double>(), 7.0);
    }

    // Two quick presses start two loads whose answers come back in the wrong order. The late
    // answer to the first must not overwrite the list of the second.
    void yalnizEnYeniVaryantYanitiSayilir()
    {
        sunucu();
        UrunEklemeOnayPage *p = ac();
        // The first reload answers late with the full list, the second at once with one row.
        RestReply gec = zarf(1, varyantlar());
        gec.delay = std::chrono::milliseconds(400);
        // Queued in the order of the two calls below: the first request takes the answer delayed
        // by 400 ms, the second the immediate one.
        m.sv->enqueue("/api/Varyant/UrunVaryantlari", gec);
        m.sv->enqueue("/api/Varyant/UrunVaryantlari", zarf(1, Json::array({varyant(402, "Taze 1 kg", 0.0, Json::array())})));
        auto birinci = p->stoktakileriDegistir();
        auto ikinci = p->stoktakileriDegistir();
        // Both loads are waited for, the first one last. By the comparison the late full list has
        // arrived, so finding a single row shows that it was dropped.
        calistir(std::move(ikinci));
        calistir(std::move(birinci));
        QCOMPARE(adlar(p->varyantlar()), QStringList{"Taze 1 kg"});
        // Two switches bring the flag from 0 to 1 and back to 0.
        QCOMPARE(p->sadeceStoktakiler(), 0);
    }

    // Three ways to fail: an HTTP error, an envelope with a result code of 99 and no data, and a
    // good envelope whose data is a text and not a list. Each has to end as an empty list, and
    // confirming then warns and stays open as it does when nothing was entered.
    void basarisizYanitlarBosListe()
    {
        m.sv->setDefault("/api/Varyant/UrunKategoriOzellikleri", RestReply(500));
        m.sv->setDefault("/api/Varyant/UrunVaryantlari", zarf(99));
        m.sv->setDefault("/api/Varyant/UrunVaryantKategoriOzellikDetaylari", zarf(1, Json("metin")));
        UrunEklemeOnayPage *p = ac();
        QVERIFY(p->ozellikler().empty() && p->varyantlar().empty() && p->detaylar().empty());
        auto kapandi = sonuclar(p);
        p->onayla();
        QCOMPARE(kapandi->size(), size_t(0));
        QCOMPARE(dialogs->cagrilar("alert").size(), size_t(1));
    }

    // The business layer gets the page through a factory function, called with the product and the
    // single selection flag. The test takes ownership of the returned object and checks its real
    // type. The page is never shown here.
    void belgeMantigiKurucudanAcar()
    {
        const auto kurucu = BllViewStokKarti::urunEklemeOnayPageKurucu();
        QVERIFY(kurucu);
        sunucu();
        std::unique_ptr<QObject> p(kurucu(Json{{"LOGICALREF", 1004}, {"NAME", "X"}}, true));
        QVERIFY(qobject_cast<UrunEklemeOnayPage *>(p.get()));
    }
};
QEV_TEST_CLASS(VaryantSeciciTest)
#include "varyantsecicitest.moc"
