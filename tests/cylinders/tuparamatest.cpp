// The cylinder-card search, the next movement stage and the search-option menu, on a real
// database (and a real widget tree for the menu).
#include "business/blltupkimlikkarti.h"
#include "qevtestregistry.h"
#include "tupfixture.h"
#include "ui/qwaramaparametrebutonu.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

namespace {

// Four cards: a full one in warehouse 0, two at customer 100, an empty one whose serial
// has an apostrophe.
bool kartlar()
{
    // The values are chosen so that filters can be told apart. S1 carries customer 100 but
    // movement 5, so the customer filter must pass it over, while S2 (8) and S4 (9) count as being
    // there. Movement 5 is the only full one in stock and 4 the only empty one. Changing a card
    // here shifts the expected lists of many rows.
    const Json satirlar = Json::array({
        Json{{"ID", 1}, {"SERI_NO", "S1"}, {"EK_BARKOD", "EB1"}, {"TUP_STOK_ADI", "OKSİJEN TÜPÜ"},
             {"SERI_NO_SANBAK", ""}, {"SERI_NO_ENT", "ENT77"}, {"SERI_NO_URETICI", "URT-9"}, {"HAREKET_DURUM_ID", 5},
             {"SON_DURUM_DEPO_ID", 0}, {"SON_DURUM_MUSTERI_ID", 100}, {"TUP_STOK_ID", 10}, {"TUP_SAHIBI_ID", 200}},
        Json{{"ID", 2}, {"SERI_NO", "S2"}, {"EK_BARKOD", ""}, {"TUP_STOK_ADI", "Azot"}, {"SERI_NO_SANBAK", "SB2"},
             {"SERI_NO_ENT", ""}, {"SERI_NO_URETICI", ""}, {"HAREKET_DURUM_ID", 8}, {"SON_DURUM_DEPO_ID", 1},
             {"SON_DURUM_MUSTERI_ID", 100}, {"TUP_STOK_ID", 10}, {"TUP_SAHIBI_ID", 201}},
        Json{{"ID", 3}, {"SERI_NO", "O'Brien"}, {"TUP_STOK_ADI", "Argon"}, {"HAREKET_DURUM_ID", 4},
             {"SON_DURUM_DEPO_ID", 1}, {"SON_DURUM_MUSTERI_ID", 101}, {"TUP_STOK_ID", 10}, {"TUP_SAHIBI_ID", 201}},
        Json{{"ID", 4}, {"SERI_NO", "S4"}, {"TUP_STOK_ADI", "Argon"}, {"HAREKET_DURUM_ID", 9},
             {"SON_DURUM_DEPO_ID", 0}, {"SON_DURUM_MUSTERI_ID", 100}, {"TUP_STOK_ID", 11}, {"TUP_SAHIBI_ID", 201}},
    });
    // Stops at the first card that is not stored; init checks the result, so no test runs on a
    // partial set.
    for (const Json &s : satirlar)
        if (SunucuMakinesi::put("M_TUP_KIMLIK_KARTI", s) <= 0)
            return false;
    return true;
}

// Turns the JSON filter of a data row into search options. A key left out becomes -1, which means
// no filter, because 0 is a real value for the warehouse and for the fill state.
TupKimlikKartiAraSecenekleri secenekler(const Json &f)
{
    TupKimlikKartiAraSecenekleri s;
    s.depoNr = f.value("depoNr", -1);
    s.dolulukDurumu = f.value("dolulukDurumu", -1);
    s.musteriID = f.value("musteriID", -1);
    s.stokID = f.value("stokID", -1);
    s.tkkID = f.value("tkkID", -1);
    s.tupSahibiID = f.value("tupSahibiID", -1);
    s.takeDahil = f.value("takeDahil", true);
    if (f.contains("liste"))
        s.hareketDurumIDList = f["liste"].get<std::vector<qint64>>();
    if (f.contains("parametreler"))
        s.parametreler = f["parametreler"];
    // A row that gives "ek" must give "ekDegerler" as well, since it is read without a check; the
    // values fill the question marks in order.
    if (f.contains("ek")) {
        s.ekSorgu.metin = f["ek"].get<std::string>();
        s.ekSorgu.degerler = f["ekDegerler"].get<DbParams>();
    }
    return s;
}

} // namespace

// The cards are stored anew for every data row, so a card added or a setting used in one test is
// not counted on by the next.
class TupAramaTest : public QObject
{
    Q_OBJECT
    TupOrtami o;

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(kartlar());
    }
    void cleanup() { o.close(); }

    void ara_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("filtre");
        QTest::addColumn<QString>("beklenen");
        // Expected serials are written as JSON text in text order, so O'Brien stands before S1
        // although it is stored third.
        const std::string hepsi = "[\"O'Brien\",\"S1\",\"S2\",\"S4\"]";
        auto satir = [](const char *ad, const char *metin, const Json &f, const std::string &b) {
            QTest::newRow(ad) << QString::fromUtf8(metin) << QString::fromStdString(f.dump())
                              << QString::fromStdString(b);
        };
        // Only the part before the !%!%!% separator is searched; the x after it has no effect.
        satir("ayirici", "S1!%!%!%x", Json::object(), "[\"S1\"]");
        satir("bos metin", "", Json::object(), hepsi);
        // Three serials begin with S, yet none is found: a serial has to equal the text as a
        // whole.
        satir("seri no hep eşit", "S", Json::object(), "[]");
        satir("tırnaklı seri no", "O'Brien", Json::object(), "[\"O'Brien\"]");
        // The list alone would give S2, whose movement is 8; the fill state takes precedence and
        // gives S1.
        satir("dolu grup, liste yok sayılır", "", Json{{"dolulukDurumu", 1}, {"liste", {8}}}, "[\"S1\"]");
        satir("boş grup", "", Json{{"dolulukDurumu", 0}}, "[\"O'Brien\"]");
        satir("hareket listesi", "", Json{{"liste", {8, 9}}}, "[\"S2\",\"S4\"]");
        // S1 also has customer 100 but is not with the customer by its movement, so the customer
        // number alone is not enough.
        satir("müşteride olanlar", "", Json{{"musteriID", 100}}, "[\"S2\",\"S4\"]");
        // Warehouse 0 must filter like any other number; treating 0 as "not set" would return all
        // four cards.
        satir("depo 0 süzer", "", Json{{"depoNr", 0}}, "[\"S1\",\"S4\"]");
        satir("depo -1 süzmez", "", Json{{"depoNr", -1}}, hepsi);
        satir("kart no", "", Json{{"tkkID", 2}}, "[\"S2\"]");
        satir("stok", "", Json{{"stokID", 11}}, "[\"S4\"]");
        satir("sahip", "", Json{{"tupSahibiID", 200}}, "[\"S1\"]");
        satir("ek koşul bağlı", "", Json{{"ek", "TUP_STOK_ID = ? OR ID = ?"}, {"ekDegerler", {11, 3}}},
              "[\"O'Brien\",\"S4\"]");
        // The filter has to hold for the whole OR. O'Brien meets ID = 3 but is in warehouse 1;
        // without brackets around the condition, a filter joined in front with AND would bind only
        // to the first half and let it in.
        satir("ek koşul ve süzgeç", "", Json{{"ek", "TUP_STOK_ID = ? OR ID = ?"}, {"ekDegerler", {11, 3}}, {"depoNr", 0}},
              "[\"S4\"]");
        satir("ek barkod kapalı", "EB1", Json{{"parametreler", {{"EK_BARKOD", false}}}}, "[]");
        satir("ek barkod", "EB1", Json{{"parametreler", {{"EK_BARKOD", true}}}}, "[\"S1\"]");
        // Part of the name is enough and case is folded, Turkish letters included: "tüpü" finds
        // "OKSİJEN TÜPÜ".
        satir("stok adı katlanır", "tüpü", Json{{"parametreler", {{"TUP_STOK_ADI", true}}}}, "[\"S1\"]");
        satir("sanbak", "SB2", Json{{"parametreler", {{"SERI_NO_SANBAK", true}}}}, "[\"S2\"]");
        // The match runs the other way round here: the searched text ends with the stored number,
        // XYZENT77 with ENT77, so a scan with a longer prefix still finds the card.
        satir("ent. ile biten", "XYZENT77", Json{{"parametreler", {{"SERI_NO_ENT", true}}}}, "[\"S1\"]");
        satir("ent. kapalı", "XYZENT77", Json::object(), "[]");
        satir("üretici", "URT-9", Json{{"parametreler", {{"URETICI_SERI_NO", true}}}}, "[\"S1\"]");
        // Argon is the name of both O'Brien and S4; warehouse 1 leaves only the first.
        satir("metin ve süzgeç", "Argon", Json{{"parametreler", {{"TUP_STOK_ADI", true}}}, {"depoNr", 1}},
              "[\"O'Brien\"]");
    }
    void ara()
    {
        QFETCH(QString, metin);
        QFETCH(QString, filtre);
        QFETCH(QString, beklenen);
        const auto rows = BllTupKimlikKarti().tupKimlikKartiAra(metin, secenekler(Json::parse(filtre.toStdString())));
        // rows may only be dereferenced once it is known to hold a result; on failure the search's
        // own error is printed.
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QCOMPARE(QString::fromStdString(Json(TupOrtami::seriler(*rows)).dump()), beklenen);
    }

    // With the item name ticked, a card whose serial or extra barcode is the text exactly
    // is the answer; the names are searched only when no card is.
    void taranmisSeriOnceTamBakilir()
    {
        // The fifth card's name contains both S1 and EB5. A plain name search for S1 would
        // therefore return this card too, which is what makes the exact look-up visible.
        QVERIFY(SunucuMakinesi::put("M_TUP_KIMLIK_KARTI", Json{{"ID", 5}, {"SERI_NO", "S5"}, {"EK_BARKOD", "EB5"},
                                                               {"TUP_STOK_ADI", "Yedek S1 ve EB5 kapağı"}}) > 0);
        const Json adi{{"parametreler", {{"TUP_STOK_ADI", true}, {"EK_BARKOD", true}}}};
        const Json adiBarkodsuz{{"parametreler", {{"TUP_STOK_ADI", true}}}};
        // A failed search returns its error text in place of the serials, so the comparison fails
        // and shows the reason.
        auto seriler = [](const QString &metin, const Json &f) {
            const auto rows = BllTupKimlikKarti().tupKimlikKartiAra(metin, secenekler(f));
            return rows ? QString::fromStdString(Json(TupOrtami::seriler(*rows)).dump()) : rows.error();
        };
        // Card 1 has this serial exactly, so the name of S5, which also contains S1, is not looked
        // at.
        QCOMPARE(seriler("S1", adi), QStringLiteral("[\"S1\"]"));
        QCOMPARE(seriler("EB5", adi), QStringLiteral("[\"S5\"]"));
        // The extra barcode not ticked: no card has EB5 as its serial, so the names count.
        QCOMPARE(seriler("EB5", adiBarkodsuz), QStringLiteral("[\"S5\"]"));
        QCOMPARE(seriler("kapağı", adi), QStringLiteral("[\"S5\"]"));
        // The filters hold for the exact look-up too.
        QCOMPARE(seriler("S1", Json{{"parametreler", adi["parametreler"]}, {"depoNr", 1}}), QStringLiteral("[]"));
    }

    void bosAramaYasagiVeSatirSiniri()
    {
        // Both settings are switched on together: the restriction, and within its fields the ban
        // on searching without text.
        Json &nivro = Static::ayarlarJsonSistem()["NIVRO_AYARLARI"];
        nivro["ARAMA_PARAMETRELERINI_KISITLA"] = true;
        nivro["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"]["BOS_ARAMA_YAPAMASIN"] = true;
        // A banned empty search is a success with no rows, not an error; a search with text, as on
        // the next line, still works.
        QCOMPARE(BllTupKimlikKarti().tupKimlikKartiAra(QString())->size(), size_t(0));
        QCOMPARE(BllTupKimlikKarti().tupKimlikKartiAra(QStringLiteral("S2"))->size(), size_t(1));
        nivro["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"]["BOS_ARAMA_YAPAMASIN"] = false;
        QCOMPARE(BllTupKimlikKarti().tupKimlikKartiAra(QString())->size(), size_t(4));

        // The row limit applies unless it is switched off.
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        // Made after the limit of 2 is set and used for both searches below, so only takeDahil
        // makes the difference between 2 rows and 4.
        const BllTupKimlikKarti sinirli;
        QCOMPARE(sinirli.tupKimlikKartiAra(QString())->size(), size_t(2));
        TupKimlikKartiAraSecenekleri s;
        s.takeDahil = false;
        QCOMPARE(sinirli.tupKimlikKartiAra(QString(), s)->size(), size_t(4));
    }

    // Every row is a condition that must be refused: a quoted literal in the text, a comment, a
    // second command, two question marks with one value, and a value with no text to hold it.
    void ekKosulDegerTasiyamaz_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("degerSayisi");
        QTest::newRow("tırnaklı değer") << QStringLiteral("SERI_NO = 'S1'") << 0;
        QTest::newRow("açıklama") << QStringLiteral("ID = ? -- x") << 1;
        QTest::newRow("iki komut") << QStringLiteral("ID = ?; DELETE FROM M_TUP_KIMLIK_KARTI") << 1;
        QTest::newRow("eksik değer") << QStringLiteral("ID = ? AND TUP_STOK_ID = ?") << 1;
        QTest::newRow("metinsiz değer") << QString() << 1;
    }
    void ekKosulDegerTasiyamaz()
    {
        QFETCH(QString, metin);
        QFETCH(int, degerSayisi);
        TupKimlikKartiAraSecenekleri s;
        s.ekSorgu.metin = metin.toStdString();
        // The parentheses matter: they ask for degerSayisi copies of the value 1, and none for 0.
        s.ekSorgu.degerler = DbParams(size_t(degerSayisi), Json(1));
        QVERIFY(!BllTupKimlikKarti().tupKimlikKartiAra(QStringLiteral("S1"), s).ok());
        // The four cards are still there, so the DELETE in the second command did not run.
        QCOMPARE(TupOrtami::count("M_TUP_KIMLIK_KARTI"), qint64(4));
    }
};

// The next stage is worked out from the movement types stored in init: from a type's own stage
// list where it has one, otherwise from defaults by module.
class TupAsamaTest : public QObject
{
    Q_OBJECT
    TupOrtami o;

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        // Type 10 lists its stages, the first "MU" entry not the one of the lowest priority.
        const Json onun{{"MU", {{{"oncelik", 2}, {"id", 7}, {"doluluk_durumu", 1}, {"giris_cikis", 1}},
                                {{"oncelik", 1}, {"id", 9}, {"doluluk_durumu", 0}, {"giris_cikis", 2}}}},
                        {"DT", {{{"oncelik", 1}, {"id", 14}, {"doluluk_durumu", 0}, {"giris_cikis", 2}}}}};
        // Three cases are set up here: type 10 has its own lists, type 11 has none, and type 3 has
        // a list for MU only, whose target 77 is not stored.
        QVERIFY(TupOrtami::hareket(10, "Boş Giriş", onun));
        QVERIFY(TupOrtami::hareket(11, "Dolu Giriş"));
        QVERIFY(TupOrtami::hareket(3, "Eksik", Json{{"MU", {{{"oncelik", 1}, {"id", 77}}}}}));
        // These are stored because a stage is returned with the record of its target type, so 7,
        // 8, 6, 12 and 14 must exist. 4 and 9 serve as starting points for DLM.
        for (auto [id, ad] : std::vector<std::pair<int, const char *>>{
                 {4, "Boş"}, {6, "Depoda Boş"}, {7, "Dolu Çıkış"}, {8, "Müşteride"}, {9, "Müşteride Dolu"},
                 {12, "Dolum"}, {14, "Bakım"}})
            QVERIFY(TupOrtami::hareket(id, ad));
    }
    void cleanup() { o.close(); }

    void sonrakiAsama_data()
    {
        QTest::addColumn<int>("mevcut");
        QTest::addColumn<QString>("modul");
        QTest::addColumn<int>("hedef");      // -1: none
        QTest::addColumn<int>("doluluk");
        // The list holds 7 with priority 2 and then 9 with priority 1; the answer is 7, so
        // position in the list decides and not "oncelik".
        QTest::newRow("MU listenin ilki") << 10 << "MU" << 7 << 1;
        QTest::newRow("DT") << 10 << "DT" << 14 << 0;
        // Type 11 has no stage list, so the module's default applies: 8 for MU and 6 for DT, both
        // with fill state 0.
        QTest::newRow("boş metin: MU 8") << 11 << "MU" << 8 << 0;
        QTest::newRow("boş metin: DT 6") << 11 << "DT" << 6 << 0;
        // DLM leads to 12 in both rows; only the fill state differs and follows the current type,
        // 1 from the full type 9 and 0 from the empty type 4.
        QTest::newRow("DLM doludan") << 9 << "DLM" << 12 << 1;
        QTest::newRow("DLM boştan") << 4 << "DLM" << 12 << 0;
        QTest::newRow("kayıtsız tür") << 99 << "MU" << -1 << 0;
        // Type 3 has stages, but none for DT. The default 6 is not used then; it applies only to a
        // type without any list.
        QTest::newRow("listesiz modül") << 3 << "DT" << -1 << 0;
        QTest::newRow("kayıtsız hedef") << 3 << "MU" << -1 << 0;
        // Unlike MU and DT, BKM has no default for a type without a list.
        QTest::newRow("BKM hesaplanmaz") << 11 << "BKM" << -1 << 0;
    }
    void sonrakiAsama()
    {
        QFETCH(int, mevcut);
        QFETCH(QString, modul);
        QFETCH(int, hedef);
        QFETCH(int, doluluk);
        const auto sonuc = BllTupKimlikKarti().sonrakiAsamaGetir(mevcut, modul);
        // A negative hedef expects no result, so doluluk is not compared, and the return keeps the
        // code below from dereferencing an empty optional.
        if (hedef < 0) {
            QVERIFY(!sonuc);
            return;
        }
        QVERIFY(sonuc);
        // JSON holds the stage entry and MODEL the stored record of the target type; both must
        // name the same ID.
        QCOMPARE((*sonuc)["JSON"]["id"], Json(hedef));
        QCOMPARE((*sonuc)["JSON"]["doluluk_durumu"], Json(doluluk));
        QCOMPARE((*sonuc)["MODEL"]["ID"], Json(hedef));
        QVERIFY((*sonuc)["MODEL"]["ADI"].is_string());
        // This entry is built in code and not read from a list, so the whole object is compared,
        // its priority 1 and direction 0 included.
        if (modul == QLatin1String("DLM")) {
            const Json beklenen{{"oncelik", 1}, {"id", 12}, {"doluluk_durumu", doluluk}, {"giris_cikis", 0}};
            QCOMPARE((*sonuc)["JSON"], beklenen);
        }
    }

    void hazirSonucDoner()
    {
        // Type 99 is not stored and gives nothing by itself, so the result can only be the ready
        // one that was passed in.
        const Json hazir{{"MODEL", {{"ID", 1}}}, {"JSON", {{"id", 1}}}};
        QCOMPARE(BllTupKimlikKarti().sonrakiAsamaGetir(99, QStringLiteral("MU"), hazir), std::optional<Json>(hazir));
    }
};

class TupAramaMenusuTest : public QObject
{
    Q_OBJECT
    TupOrtami o;

    // Finds the check box of a row by the row's object name, which is the option's key. Gives null
    // when the row is missing.
    static QCheckBox *kutu(QFrame *menu, const char *key)
    {
        QWidget *satir = menu->findChild<QWidget *>(QString::fromLatin1(key));
        return satir ? satir->findChild<QCheckBox *>() : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Static::dilDosyasiYukle(QStringLiteral("tr")));
    }
    void cleanup() { o.close(); }

    void kisitliysaDugmeYok()
    {
        Json p = Json::object();
        Static::ayarlarJsonSistem()["NIVRO_AYARLARI"]["ARAMA_PARAMETRELERINI_KISITLA"] = true;
        // With the restriction on there is no button at all, so a caller must be ready for a null
        // pointer.
        QVERIFY(BllTupKimlikKarti().aramaParametre(p) == nullptr);
    }

    void satirlarVeSaklama()
    {
        // The button's menu reads and writes this map after aramaParametre has returned, so p must
        // outlive the button. It is declared before ekran for that reason: locals are destroyed in
        // reverse order, ekran and its child button first.
        Json p{{"TUP_STOK_ADI", true}};
        QWidget ekran;
        ekran.resize(400, 400);
        auto *dugme = qobject_cast<QwAramaParametreButonu *>(BllTupKimlikKarti().aramaParametre(p));
        QVERIFY(dugme);
        // Makes ekran the owner of the button; doing it before show() lets the button appear along
        // with its parent.
        dugme->setParent(&ekran);
        ekran.show();
        // The mouse clicks below need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&ekran));
        QCOMPARE(dugme->toolTip(), Static::getLangData("_DigerIslemlerPage"));
        QVERIFY(!dugme->icon().isNull());

        QTest::mouseClick(dugme, Qt::LeftButton);
        QFrame *menu = dugme->menu();
        QVERIFY(menu && menu->isVisible());
        // keys and basliklar run in parallel: the same index gives a row's key and its caption.
        const char *keys[] = {"TUP_STOK_ADI", "SERI_NO_SANBAK", "SERI_NO_ENT", "URETICI_SERI_NO", "EK_BARKOD"};
        const char *basliklar[] = {"Tüp Stok Adı", "Seri No Sanbak", "Seri No Ent.", "Seri No Urt.", "Ek Barkod"};
        // Starts at -1 so that a first row at y 0 passes; after that y must grow strictly, which
        // proves the order from top to bottom.
        int oncekiY = -1;
        for (int i = 0; i < 5; ++i) {
            QWidget *satir = menu->findChild<QWidget *>(QString::fromLatin1(keys[i]));
            QVERIFY2(satir, keys[i]);
            QVERIFY(satir->y() > oncekiY);
            oncekiY = satir->y();
            QCOMPARE(satir->findChild<QLabel *>()->text(), Static::getLangData(basliklar[i]));
            // Only TUP_STOK_ADI is in the map; the four keys missing from it must show as
            // unticked.
            QCOMPARE(kutu(menu, keys[i])->isChecked(), i == 0);
        }
        QCOMPARE(int(menu->findChildren<QFrame *>(QStringLiteral("ayrac")).size()), 5);

        // Each tick sets the key and stores the whole map.
        QTest::mouseClick(kutu(menu, "SERI_NO_ENT"), Qt::LeftButton);
        QCOMPARE(p["SERI_NO_ENT"], Json(true));
        QVERIFY(kutu(menu, "SERI_NO_ENT")->isChecked());
        QCOMPARE(Json::parse(QevLocalStorage().getLocalStorage("nivroAramaParametreleri").toStdString()), p);
        QTest::mouseClick(kutu(menu, "TUP_STOK_ADI"), Qt::LeftButton);
        // Unticking stores false and does not remove the key, and the three rows never clicked are
        // not written at all.
        const Json beklenen{{"TUP_STOK_ADI", false}, {"SERI_NO_ENT", true}};
        QCOMPARE(Json::parse(QevLocalStorage().getLocalStorage("nivroAramaParametreleri").toStdString()), beklenen);
        menu->close();
    }
};

QEV_TEST_CLASS(TupAramaTest)
QEV_TEST_CLASS(TupAsamaTest)
QEV_TEST_CLASS(TupAramaMenusuTest)
#include "tuparamatest.moc"
