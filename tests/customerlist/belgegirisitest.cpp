// The customer's action entries over the rights and the pages that are built, and the
// document entry: the direction, the card type, the stored card, the overdue check and
// the location rule, in that order, before the document editor opens.
#include "classes/ortak.h"
#include "customerlistfixture.h"
#include "pages/musteri/musterilisteback.h"
#include "qevtestregistry.h"

#include <cmath>

using namespace cari;

namespace {

// The pages that the optional entries lead to. Registering all of them stands for a program in
// which every page is built; the cases name fewer to make entries disappear.
const QStringList kTumSayfalar{"MusteriTahsilatOdemePage", "MusteriAnaRaporlarPage", "MusteriDetayPage",
                               "DinamikSayfaPage"};

// Reduces an action list to its button ids, keeping order and repeats. Repeats matter: two dynamic
// pages under the same parent both appear as "3145".
QStringList dugmeler(const Json &liste)
{
    QStringList l;
    for (const Json &g : liste)
        l << QevAlan::duzMetin(g, "buttonID");
    return l;
}

// A point `metre` north of the given one, by the distance the location rule uses.
GeoPosition kuzeyinde(double enlem, double boylam, double metre)
{
    // Along a meridian the distance is the earth radius times the angle, so only the latitude
    // changes and the longitude needs no correction. 500 m gives 500 / 6371000 * 180 / pi, about
    // 0.0045 degrees.
    const double derece = metre / 6371000.0 * 180.0 / M_PI;
    return GeoPosition{enlem + derece, boylam, 5.0};
}

// The exact alert texts of the location rule. They serve as expected values in the case table and
// in the direct check of the rule.
const char *const kDisarida = "Müşteri konumu dışından bu işlemin yapılması engellenmiştir.";
const char *const kNoktaYok = "Müşteri konum bilgisi bulunamadığı için işleme devam edilemiyor.";

} // namespace

// Two table driven tests cover the entries and the way to the editor, and three short ones the
// edge of the radius, the real editor and a missing editor. Rights, settings and cards are written
// into the environment first, and the code under test is created after that.
class BelgeGirisiTest : public QObject
{
    Q_OBJECT
    CariOrtami a;

private Q_SLOTS:
    void init() { QVERIFY(a.ac()); }
    void cleanup() { a.kapat(); }

    // Three columns of input (rights, collection rights, registered pages) and three of expected
    // button ids: the whole menu, the end actions and the start actions, each in its order.
    void girisler_data()
    {
        QTest::addColumn<Json>("haklar");
        QTest::addColumn<Json>("tahsilatHaklari");
        QTest::addColumn<QStringList>("sayfalar");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QStringList>("son");
        QTest::addColumn<QStringList>("bas");
        // An empty object restricts nothing, so everything is allowed. The next value is a default
        // built Json, which is null and not an empty object; `girisler` uses that to leave the
        // collection key out altogether.
        const Json hepsi = Json::object();
        const Json varsayilan; // the default collection rights 1, 2, 3, 4
        const QStringList belgeler{"4", "1", "3", "2"};
        QTest::newRow("everything allowed and built")
            << hepsi << varsayilan << kTumSayfalar
            << QStringList{"4", "1", "3", "2", "btnRapor", "btnTahsilat", "btnKonumaGit", "btnCrmKayitlari", "3145", "3145"}
            << belgeler << QStringList{"btnRapor", "btnTahsilat"};
        // Losing the order right removes the quote too: "4" and "1" both go although Teklif is 1.
        // The reverse does not hold, as the next case loses only "4".
        QTest::newRow("no orders: neither order nor quote")
            << Json{{"Siparis", 2}, {"Teklif", 1}} << varsayilan << QStringList{}
            << QStringList{"3", "2", "btnKonumaGit"} << QStringList{"3", "2"} << QStringList{};
        QTest::newRow("no quotes: the order alone")
            << Json{{"Teklif", 2}} << varsayilan << QStringList{} << QStringList{"1", "3", "2", "btnKonumaGit"}
            << QStringList{"1", "3", "2"} << QStringList{};
        QTest::newRow("no dispatch notes, no invoices, no reports")
            << Json{{"Irsaliye", 2}, {"Fatura", 2}, {"MusteriRaporlar", 2}} << varsayilan << kTumSayfalar
            << QStringList{"4", "1", "btnTahsilat", "btnKonumaGit", "btnCrmKayitlari", "3145", "3145"}
            << QStringList{"4", "1"} << QStringList{"btnTahsilat"};
        // The positive numbers bring the collection button and -1 the payment button, so this list
        // gives both; with -1 alone only the payment remains.
        QTest::newRow("a -1 adds the payment")
            << hepsi << Json::array({1, 2, -1}) << QStringList{"MusteriTahsilatOdemePage"}
            << QStringList{"4", "1", "3", "2", "btnTahsilat", "btnOdeme", "btnKonumaGit"} << belgeler
            << QStringList{"btnTahsilat", "btnOdeme"};
        QTest::newRow("payments only") << hepsi << Json::array({-1}) << QStringList{"MusteriTahsilatOdemePage"}
                                       << QStringList{"4", "1", "3", "2", "btnOdeme", "btnKonumaGit"} << belgeler
                                       << QStringList{"btnOdeme"};
        // The rights are there but no page is registered, so report, collection, payment, visits
        // and the dynamic pages drop out. The documents and the way to the location do not depend
        // on that list.
        QTest::newRow("pages not built are not offered")
            << hepsi << Json::array({1, -1}) << QStringList{} << QStringList{"4", "1", "3", "2", "btnKonumaGit"}
            << belgeler << QStringList{};
    }
    void girisler()
    {
        QFETCH(Json, haklar);
        QFETCH(Json, tahsilatHaklari);
        QFETCH(QStringList, sayfalar);
        QFETCH(QStringList, menu);
        QFETCH(QStringList, son);
        QFETCH(QStringList, bas);
        // Rights, settings tree, pages and table rows are all in place before `MusteriListeBack`
        // is created, so it cannot work from an earlier state.
        Yetki::ekleGuncelleYetkiAyarlari() = CariOrtami::haklar(haklar);
        Json belge = Json::object();
        if (!tahsilatHaklari.is_null())
            belge["TAHSILAT_ODEME_YETKILERI"] = tahsilatHaklari;
        QVERIFY(CariOrtami::agac(belge));
        for (const QString &s : sayfalar)
            a.vekil(s);
        // Pages 31 and 33 belong to parent 3145 and must be offered; 32 belongs to parent 99 and
        // must not. It is placed between the others, so a missing filter would change the end of
        // the list.
        QVERIFY(satirEkle("M_DYN_PAGE", Json{{"ID", 31}, {"PARENT_ID", 3145}, {"PAGE_NAME", "Saha anketi"}}));
        QVERIFY(satirEkle("M_DYN_PAGE", Json{{"ID", 32}, {"PARENT_ID", 99}, {"PAGE_NAME", "Stok sayfası"}}));
        QVERIFY(satirEkle("M_DYN_PAGE", Json{{"ID", 33}, {"PARENT_ID", 3145}, {"PAGE_NAME", "Şikayet"}}));

        MusteriListeBack back;
        QCOMPARE(dugmeler(back.endActionListAyarla()), son);
        QCOMPARE(dugmeler(back.startActionListAyarla()), bas);
        const Json liste = back.menuListesi();
        QCOMPARE(dugmeler(liste), menu);
        // The two dynamic pages close the menu, so they are found from the end: page 31 is last
        // but one, and "Şikayet", page 33, is last.
        if (menu.contains(QStringLiteral("3145"))) {
            QCOMPARE(liste[liste.size() - 2]["dynPageID"], Json(31));
            QCOMPARE(QevAlan::duzMetin(liste[liste.size() - 1], "text"), QStringLiteral("Şikayet"));
        }
        for (const Json &g : liste) {
            const QString id = QevAlan::duzMetin(g, "buttonID");
            if (id == QLatin1String("btnKonumaGit"))
                QCOMPARE(QevAlan::duzMetin(g, "text"), QStringLiteral("Konuma git"));
            if (id == QLatin1String("4"))
                QCOMPARE(QevAlan::duzMetin(g, "label"), QStringLiteral("Tek."));
        }
    }

    // Each case: the document right, the answer to the direction question, the card, the
    // location rule with the device's position, and what came of it.
    void belgeGirisi_data()
    {
        // A single Json holds the whole case, and a key that is absent means that nothing is set
        // or checked for it. `yon` says that the editor opens in that direction, `uyari` names the
        // expected alert, and `okuma` is the number of position reads.
        QTest::addColumn<Json>("vaka");
        const Json nokta = "41.0#29.0";
        const auto konum = [](double metre) {
            const GeoPosition p = kuzeyinde(41.0, 29.0, metre);
            return Json::array({p.latitude, p.longitude});
        };
        // OP_TYPE 1 allows only sales and CARDTYPE 2 is a seller, so the entry stops with the card
        // type alert and no direction question.
        QTest::newRow("sales only, seller refused") << Json{{"OP_TYPE", 1}, {"CARDTYPE", 2}, {"uyari", "kart"}};
        QTest::newRow("purchases only, seller opens without question")
            << Json{{"OP_TYPE", 2}, {"CARDTYPE", 2}, {"yon", 2}};
        QTest::newRow("both, purchase from a buyer refused")
            << Json{{"OP_TYPE", 0}, {"cevap", 2}, {"CARDTYPE", 1}, {"uyari", "kart"}};
        QTest::newRow("both, purchase from a card of no type") << Json{{"OP_TYPE", 0}, {"cevap", 2}, {"yon", 2}};
        QTest::newRow("both, sale to a buyer") << Json{{"OP_TYPE", 0}, {"cevap", 1}, {"CARDTYPE", 1}, {"yon", 1}};
        // 0 is a confirmation with nothing chosen and -1 a dismissal. Both end the entry without
        // an alert, which the missing `uyari` key makes the test check.
        QTest::newRow("both, confirmed without a choice stops") << Json{{"OP_TYPE", 0}, {"cevap", 0}};
        QTest::newRow("both, dismissed stops") << Json{{"OP_TYPE", 0}, {"cevap", -1}};
        // `kural` 0 switches the location rule on. The cases at 499 m and 501 m enclose the radius
        // of 500 m that applies when none is set; the one after them raises it to 1000 m, and 501
        // m passes.
        QTest::newRow("location: 499 m away passes")
            << Json{{"kural", 0}, {"nokta", nokta}, {"cihaz", konum(499.0)}, {"yon", 1}, {"okuma", 1}};
        QTest::newRow("location: 501 m away refused")
            << Json{{"kural", 0}, {"nokta", nokta}, {"cihaz", konum(501.0)}, {"uyari", kDisarida}, {"okuma", 1}};
        QTest::newRow("location: a radius of 1000 m lets 501 m pass")
            << Json{{"kural", 0}, {"yaricap", 1000.0}, {"nokta", nokta}, {"cihaz", konum(501.0)}, {"yon", 1}};
        // The device stands exactly on the reference point, yet the entry is refused: without a
        // point on the card there is nothing to measure from. The position has been read once by
        // then.
        QTest::newRow("location: no stored point")
            << Json{{"kural", 0}, {"cihaz", konum(0.0)}, {"uyari", kNoktaYok}, {"okuma", 1}};
        // "41.0" has no "#" and so gives one number instead of two. It is treated like a card
        // without a point, with the same message.
        QTest::newRow("location: a stored point that is no point")
            << Json{{"kural", 0}, {"nokta", "41.0"}, {"cihaz", konum(0.0)}, {"uyari", kNoktaYok}};
        QTest::newRow("location: the device has no position")
            << Json{{"kural", 0}, {"nokta", nokta}, {"uyari", "konum"}, {"okuma", 1}};
        // At 5000 m the rule would refuse. With `kural` 1 the document opens, and the count of 0
        // shows that the device is not even asked.
        QTest::newRow("location rule off: no position is read")
            << Json{{"kural", 1}, {"cihaz", konum(5000.0)}, {"yon", 1}, {"okuma", 0}};
        // This case and the next fix the order of the checks: card type and overdue debt come
        // before the location, so a refusal there leaves the read count at 0.
        QTest::newRow("a card-type refusal reads no position")
            << Json{{"OP_TYPE", 1}, {"CARDTYPE", 2}, {"kural", 0}, {"uyari", "kart"}, {"okuma", 0}};
        QTest::newRow("an overdue refusal reads no position")
            << Json{{"vade", true}, {"kural", 0}, {"nokta", nokta}, {"cihaz", konum(0.0)}, {"uyari", "vade"},
                    {"okuma", 0}};
    }
    void belgeGirisi()
    {
        QFETCH(Json, vaka);
        a.vekil(QStringLiteral("FaturaFisIslemleriPage"));
        Json belge = Json::object();
        if (vaka.contains("OP_TYPE"))
            belge["OP_TYPE"] = vaka["OP_TYPE"];
        Json cariY = Json::object();
        if (vaka.contains("kural"))
            cariY["KONUM_DISI_ISLEM"] = vaka["kural"];
        if (vaka.contains("yaricap"))
            cariY["KONUM_YARICAPI"] = vaka["yaricap"];
        // The settings go in before the entry starts, the document right and the location rule in
        // separate parts of the tree.
        QVERIFY(CariOrtami::agac(belge, cariY));
        if (vaka.contains("cihaz"))
            a.konum->konum = GeoPosition{vaka["cihaz"][0].get<double>(), vaka["cihaz"][1].get<double>(), 5.0};

        // The stored card; the list's row is older (another title, no position).
        Json kart{{"LOGICALREF", 77}, {"CODE", "120.77"}, {"DEFINITION_", "Güncel Ünvan"}};
        if (vaka.contains("CARDTYPE"))
            kart["CARDTYPE"] = vaka["CARDTYPE"];
        if (vaka.contains("nokta"))
            kart["CLCARD_LOCATION"] = vaka["nokta"];
        // The overdue question needs the system setting as well as the card's debt fields: an
        // amount of 500 open since 2020 with a day count and limit of 0.
        if (vaka.value("vade", false)) {
            Static::ayarlarJsonSistem()["VADE_KONTROL_DURUMU"] = true;
            kart.update(Json{{"ENESKIBORC", "2020-01-01T00:00:00"}, {"PAYTOTAL", 500.0}, {"DUEDATECOUNT", 0},
                             {"DUEDATELIMIT", 0}, {"DUEDATECONTROL2", 1}, {"DUEDATETRACK", 1}});
        }
        QVERIFY(CariOrtami::kart(kart));
        // The row handed to the entry differs on purpose from the stored card. An editor that
        // shows "Güncel Ünvan", and a location rule that finds a point, can only have used the
        // table.
        Json satir = kart;
        satir["DEFINITION_"] = "Eski Ünvan";
        satir.erase("CLCARD_LOCATION");

        QevTestDialogService dlg;
        // Only the direction question gets a queued answer. The overdue question gets none, and
        // that case expects the entry to stop.
        if (vaka.contains("cevap"))
            dlg.cevapla(vaka["cevap"]);
        auto back = std::make_shared<MusteriListeBack>();
        // The call does not finish until the editor is closed again, so it is started here and its
        // result is caught in `sonuc` while the test goes on.
        Sonuc<bool> sonuc(back->faturaSiparisIrsaliyePage(a.s.ilk, satir, 2));

        if (vaka.contains("yon")) {
            QTRY_VERIFY(a.ustte(QStringLiteral("FaturaFisIslemleriPage")));
            const Json arg = *a.acilan(QStringLiteral("FaturaFisIslemleriPage"));
            QCOMPARE(arg["belgeTuru"], Json(2));
            QCOMPARE(arg["yon"], vaka["yon"]);
            QCOMPARE(arg["cari"]["LOGICALREF"], Json(77));
            QCOMPARE(arg["cari"]["DEFINITION_"], Json("Güncel Ünvan"));
            // There must be no result while the editor is open. It arrives as true after the way
            // back, whereas a refusal ends by itself with false and the editor never opened.
            QVERIFY(!sonuc.deger);
            a.geri();
            QTRY_VERIFY(sonuc.deger.has_value());
            QVERIFY(*sonuc.deger);
        } else {
            QTRY_VERIFY(sonuc.deger.has_value());
            QVERIFY(!*sonuc.deger);
            QCOMPARE(a.acilmaSayisi(QStringLiteral("FaturaFisIslemleriPage")), 0);
        }

        const auto radyolar = dlg.cagrilar(QStringLiteral("radio"));
        // The right 0 allows both directions, so the user is asked exactly once; with 1 or 2 the
        // direction is already fixed and no question may appear.
        if (QevAlan::tamSayi(vaka, "OP_TYPE") == 0) {
            QCOMPARE(radyolar.size(), size_t(1));
            QCOMPARE(radyolar[0].baslik, Static::getLangData("satis_alis_secim_text"));
            QCOMPARE(radyolar[0].veri, (Json::array({Json{{"ID", 1}, {"NAME", toStd(Static::getLangData("satis"))}},
                                                     Json{{"ID", 2}, {"NAME", toStd(Static::getLangData("alis"))}}})));
            // Nothing is preselected, which is why confirming without a choice is possible and has
            // its own case.
            QVERIFY(!radyolar[0].secili);
        } else {
            QCOMPARE(radyolar.size(), size_t(0));
        }
        const auto uyarilar = dlg.cagrilar(QStringLiteral("alert"));
        const QString uyari = QevAlan::duzMetin(vaka, "uyari");
        // `uyari` is either one of three keywords, whose texts come from the language data or the
        // dialog's form, or the expected text itself. Without it no alert at all may have been
        // shown.
        if (uyari.isEmpty()) {
            QCOMPARE(uyarilar.size(), size_t(0));
        } else {
            QCOMPARE(uyarilar.size(), size_t(1));
            QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
            if (uyari == QLatin1String("kart"))
                QCOMPARE(uyarilar[0].metin, Static::getLangData("kart_tipi_yon_uyarisi"));
            else if (uyari == QLatin1String("konum"))
                QCOMPARE(uyarilar[0].metin, Static::getLangData("cihaz_konumu_okunamadi"));
            else if (uyari == QLatin1String("vade"))
                QVERIFY(uyarilar[0].butonlar.size() == 2); // the overdue question of the card
            else
                QCOMPARE(uyarilar[0].metin, uyari);
        }
        // Checked only where the case names a count, since the other cases are not about the
        // device's position.
        if (vaka.contains("okuma"))
            QCOMPARE(a.konum->okuma, vaka["okuma"].get<int>());
    }

    // A radius equal to the distance lets the document through.
    void yaricapaEsitUzaklikGecer()
    {
        const GeoPosition p = kuzeyinde(41.0, 29.0, 500.0);
        // The distance comes back in kilometres, hence the factor 1000. The measured value is used
        // as the radius instead of 500, because rounding may leave it slightly off 500 and the
        // test needs exact equality.
        const double metre = Ortak::calculateDistance(41.0, 29.0, p.latitude, p.longitude) * 1000.0;
        QVERIFY(std::abs(metre - 500.0) < 0.01);
        QVERIFY(!MusteriListeBack::konumKuraliMesaji({41.0, 29.0}, p.latitude, p.longitude, metre));
        // One millimetre less than the distance is already refused, so the limit itself is the
        // last radius that passes.
        QCOMPARE(MusteriListeBack::konumKuraliMesaji({41.0, 29.0}, p.latitude, p.longitude, metre - 0.001),
                 std::optional<QString>(QString::fromUtf8(kDisarida)));
    }

    // The document editor of this program opens for the stored card.
    void gercekEditorAcilir()
    {
        // No page is registered by the test here, so the program's own editor has to open. The
        // entry is given only the LOGICALREF; the other fields have to come from this stored card.
        QVERIFY(CariOrtami::kart(Json{{"LOGICALREF", 5}, {"CODE", "120.05"}, {"DEFINITION_", "Cari Beş"}, {"CARDTYPE", 3}}));
        auto back = std::make_shared<MusteriListeBack>();
        Sonuc<bool> sonuc(back->faturaSiparisIrsaliyePage(a.s.ilk, Json{{"LOGICALREF", 5}}, 1));
        // The page is recognised by its class name through the Qt meta object, so the test does
        // not need the editor's header.
        QTRY_VERIFY(a.s.o.nav->topPage() && a.s.o.nav->topPage()->inherits("FaturaFisIslemleriPage"));
        a.geri();
        QTRY_VERIFY(sonuc.deger.has_value());
        QVERIFY(*sonuc.deger);
    }

    // Without the editor in this program the entry shows the generic failure alert.
    void editorYoksaGenelHata()
    {
        // Taking the name out of the page table makes the editor impossible to create, while the
        // checks before it still pass for this card.
        QwSayfaTablosu::kurucular().erase(QStringLiteral("FaturaFisIslemleriPage"));
        QVERIFY(CariOrtami::kart(Json{{"LOGICALREF", 5}, {"DEFINITION_", "Cari"}}));
        QevTestDialogService dlg;
        auto back = std::make_shared<MusteriListeBack>();
        // No editor is left open that would have to be closed, so the call can be run to its end
        // in place. It gives false, and exactly one alert is shown.
        QVERIFY(!calistir(back->faturaSiparisIrsaliyePage(a.s.ilk, Json{{"LOGICALREF", 5}}, 1)));
        const auto uyarilar = dlg.cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyarilar.size(), size_t(1));
        QCOMPARE(uyarilar[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }
};

// Registers the class with the test program; the moc file below it is needed because the Q_OBJECT
// class is declared in this source file.
QEV_TEST_CLASS(BelgeGirisiTest)
#include "belgegirisitest.moc"
