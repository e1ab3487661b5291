// What the item list works out without its widgets, on real rows of the item view: the
// filter's further conditions as the local search runs them, the sort orders, the swipe
// actions by rights and item kind, the chip colours.
#include "itemlistfixture.h"
#include "qevtestregistry.h"

using namespace stokliste;


namespace {

// Items 1 to 5 with one unit each (4 has two) and what the filter reads.
bool ornekUrunler()
{
    // The chain stops at the first insert that fails. The KALAN values 2, 5, 9, 7 and 0 lie on
    // both sides of 5 and once exactly on it, so the filter rows can tell "at most" from "above"
    // and "equal". Items 2, 4 and 5 carry no authority code.
    return StokOrtami::birim(1, "AD", 1) && StokOrtami::birim(2, "KL", 0) &&
           StokOrtami::urun(1, Json{{"KALAN", 2.0}, {"STGRPCODE", "GIDA"}, {"SPECODE", "A"}, {"CYPHCODE", "Y1"}},
                            {{1, "111"}}) &&
           StokOrtami::urun(2, Json{{"KALAN", 5.0}, {"STGRPCODE", "GIDA"}, {"SPECODE", "B"}, {"SPECODE3", "C3"}},
                            {{1, "222"}}) &&
           StokOrtami::urun(3, Json{{"KALAN", 9.0}, {"STGRPCODE", "TEMIZLIK"}, {"SPECODE", "A"}, {"CYPHCODE", "Y2"}},
                            {{1, "333"}}) &&
           StokOrtami::urun(4, Json{{"KALAN", 7.0}, {"STGRPCODE", "TEMIZLIK"}}, {{1, "444"}, {2, "4440"}}) &&
           StokOrtami::urun(5, Json{{"KALAN", 0.0}, {"SPECODE", "x' OR '1'='1"}}, {{1, "555"}});
}

// An entry in the shape the view's grouping gives: the reference as text and the units under
// DETAYLAR. The one unit is where the caller puts what decides the actions, such as TRACKTYPE.
Json girdi(const char *kod, const char *ad, const Json &birim)
{
    return Json{{"LOGICALREF", "1"}, {"NAME", ad}, {"CODE", kod}, {"DETAYLAR", Json::array({birim})}};
}

// Button IDs in the order they are offered, so a comparison fails on a wrong order as well as on a
// missing button.
QStringList idler(const QList<QwSlidableAction> &l)
{
    QStringList out;
    for (const QwSlidableAction &a : l)
        out << a.buttonID;
    return out;
}

} // namespace

// One environment serves the whole class. Qt Test runs init and cleanup around each data row too,
// so a row must insert what it needs and may change rights and page constructors without passing
// them on.
class StokListeBackTest : public QObject
{
    Q_OBJECT
    StokOrtami a;

private Q_SLOTS:
    void init() { QVERIFY(a.ac()); }
    // Needed even for tests that open no list: the page constructors and the two view hooks are
    // static, and kapat() puts the former back and empties the latter.
    void cleanup() { a.kapat(); }

    void filtreKosullari_data()
    {
        QTest::addColumn<Json>("filtre");
        // Comma-separated item references, empty for no exclusion.
        QTest::addColumn<QString>("haric");
        QTest::addColumn<QString>("kategori"); // "-" none, else the references
        QTest::addColumn<QStringList>("beklenen");
        // K4 stands twice because the search returns one row per unit, not per item.
        const QStringList hepsi{"K1", "K2", "K3", "K4", "K4", "K5"};
        QTest::newRow("start filter") << Json::object() << "" << "-" << hepsi;
        // The quantity condition needs both halves: with either the operator or the quantity at 0,
        // as here and in the next row, it must drop out and leave all rows.
        QTest::newRow("quantity without operator") << Json{{"MIKTAR", 5}, {"OPERATOR", 0}} << "" << "-" << hepsi;
        QTest::newRow("operator without quantity") << Json{{"MIKTAR", 0}, {"OPERATOR", 2}} << "" << "-" << hepsi;
        // The bound itself belongs to the result: 2, 5 and 0 pass, 9 and 7 do not.
        QTest::newRow("at most 5") << Json{{"MIKTAR", 5}, {"OPERATOR", 4}} << "" << "-" << QStringList{"K1", "K2", "K5"};
        QTest::newRow("above 5") << Json{{"MIKTAR", 5}, {"OPERATOR", 1}} << "" << "-" << QStringList{"K3", "K4", "K4"};
        // The quantity comes as text here and must still compare as the number 5.
        QTest::newRow("equal 5") << Json{{"MIKTAR", "5"}, {"OPERATOR", 5}} << "" << "-" << QStringList{"K2"};
        // An operator outside the known ones adds no condition; it neither fails nor empties the
        // list.
        QTest::newRow("unknown operator") << Json{{"MIKTAR", 5}, {"OPERATOR", 9}} << "" << "-" << hepsi;
        QTest::newRow("group code") << Json{{"KATEGORI", "GIDA"}} << "" << "-" << QStringList{"K1", "K2"};
        QTest::newRow("special codes") << Json{{"OZEL_KOD", "A"}} << "" << "-" << QStringList{"K1", "K3"};
        QTest::newRow("special code 3") << Json{{"OZEL_KOD3", "C3"}} << "" << "-" << QStringList{"K2"};
        QTest::newRow("authority code") << Json{{"YETKI_KOD", "Y2"}} << "" << "-" << QStringList{"K3"};
        // "Tümü" must not be searched as a group code: K1 is in GIDA and K3 in TEMIZLIK, and both
        // stay, so only the special code narrows.
        QTest::newRow("preset without authority code")
            << Json{{"MIKTAR", 0}, {"OPERATOR", 0}, {"KATEGORI", "Tümü"}, {"OZEL_KOD", "A"}} << "" << "-"
            << QStringList{"K1", "K3"};
        // Item 5 holds exactly this text as its SPECODE. Pasted into the statement, the quotes
        // would close the literal and the OR part would hold for every row; bound, it matches K5
        // alone.
        QTest::newRow("a code is a value, not SQL") << Json{{"OZEL_KOD", "x' OR '1'='1"}} << "" << "-" << QStringList{"K5"};
        QTest::newRow("excluded items") << Json::object() << "1,4" << "-" << QStringList{"K2", "K3", "K5"};
        QTest::newRow("category items") << Json::object() << "" << "2,4" << QStringList{"K2", "K4", "K4"};
        // An empty category differs from no category: it is a list that allows no item, so nothing
        // comes back.
        QTest::newRow("empty category") << Json::object() << "" << "" << QStringList{};
        // The group leaves 3 and 4; "below 8" then keeps item 4 with 7 and drops item 3 with 9,
        // which the exclusion names as well. Both units of item 4 remain.
        QTest::newRow("all together") << Json{{"KATEGORI", "TEMIZLIK"}, {"MIKTAR", 8}, {"OPERATOR", 3}} << "3" << "3,4"
                                       << QStringList{"K4", "K4"};
    }
    void filtreKosullari()
    {
        QFETCH(Json, filtre);
        QFETCH(QString, haric);
        QFETCH(QString, kategori);
        QFETCH(QStringList, beklenen);
        QVERIFY(ornekUrunler());
        // A row names just the keys it changes; they are laid over the start filter, so the others
        // keep their start values.
        Json f = StokListeBack::varsayilanFiltre();
        for (auto it = filtre.begin(); it != filtre.end(); ++it)
            f[it.key()] = it.value();
        // Such a filter is like a preset that has no authority code at all: the key is missing,
        // not empty, and ekKosullar has to cope with that.
        if (filtre.contains("KATEGORI") && !filtre.contains("YETKI_KOD"))
            f.erase("YETKI_KOD");
        // SkipEmptyParts matters for "": without it the split would give one empty part, which
        // toLongLong turns into reference 0 instead of an empty list.
        auto refler = [](const QString &t) {
            std::vector<qint64> r;
            for (const QString &s : t.split(',', Qt::SkipEmptyParts))
                r.push_back(s.toLongLong());
            return r;
        };
        // "-" leaves the optional unset, meaning no category; "" sets it to an empty list, meaning
        // a category without items.
        std::optional<std::vector<qint64>> urunler;
        if (kategori != QLatin1String("-"))
            urunler = refler(kategori);
        const StokAraEkKosul ek = StokListeBack::ekKosullar(f, refler(haric), urunler);
        // Every code travels as a bound value.
        QVERIFY(ek.metin.find('\'') == std::string::npos);
        // With an empty search text the further conditions alone decide which rows come.
        const DbResult<Rows> rows = BllViewStokKarti().stokAra(QString(), ek, -1);
        // The error is asked for only when there is one, and a failed search ends the test here,
        // before the rows are dereferenced.
        QVERIFY2(rows, qPrintable(rows ? QString() : rows.error()));
        QStringList kodlar;
        for (const Json &r : *rows)
            kodlar << QevAlan::duzMetin(r, "CODE");
        QCOMPARE(kodlar, beklenen);
    }

    void siralar_data()
    {
        QTest::addColumn<int>("kod");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("none") << -1 << QStringList{"B", "a", "C", "İ"};
        QTest::newRow("0 keeps the order") << 0 << QStringList{"B", "a", "C", "İ"};
        // C has no KALAN and counts as 0, so it comes before İ with 1, B with 5.5 and a with 12.
        QTest::newRow("quantity up, missing 0") << 1 << QStringList{"C", "İ", "B", "a"};
        QTest::newRow("quantity down") << 2 << QStringList{"a", "B", "İ", "C"};
        // Capitals come before small letters and İ (U+0130) after both, as no language's alphabet
        // is applied.
        QTest::newRow("name a-z by character code") << 3 << QStringList{"B", "C", "a", "İ"};
        QTest::newRow("name z-a") << 4 << QStringList{"İ", "a", "C", "B"};
        // Codes compare as text: "02", "05", "10", "2". As numbers, "10" would come last.
        QTest::newRow("code 0-9") << 5 << QStringList{"a", "İ", "B", "C"};
        QTest::newRow("code 9-0") << 6 << QStringList{"C", "B", "İ", "a"};
        QTest::newRow("group code") << 7 << QStringList{"İ", "C", "a", "B"};
        QTest::newRow("special code 4") << 11 << QStringList{"C", "B", "a", "İ"};
        // References compare as numbers, 4, 9, 10, 30; as text "10" would lead.
        QTest::newRow("above 12: item reference") << 40 << QStringList{"İ", "a", "C", "B"};
    }
    void siralar()
    {
        QFETCH(int, kod);
        QFETCH(QStringList, beklenen);
        // NAME, CODE, first unit's KALAN, STGRPCODE, SPECODE4, LOGICALREF.
        auto birim = [](const char *grup, const char *oz4, Json kalan, int ref) {
            // A null quantity leaves the key out altogether, which is the case "missing 0" is
            // about.
            Json b{{"LOGICALREF", ref}, {"STGRPCODE", grup}, {"SPECODE4", oz4}};
            if (!kalan.is_null())
                b["KALAN"] = kalan;
            return b;
        };
        struct Urun
        {
            const char *ad, *kod;
            Json birim;
        };
        const std::vector<Urun> urunler{{"B", "10", birim("Z", "2", 5.5, 30)},
                                        {"a", "02", birim("M", "3", 12.0, 9)},
                                        {"C", "2", birim("B", "1", Json(), 10)},
                                        {"İ", "05", birim("A", "4", 1.0, 4)}};
        // Entries grouped by the opener, and the same entries as the search's rows, each
        // item's second unit after all first ones.
        Json gruplar = Json::array();
        Rows satirlar, ikinciler;
        for (const Urun &u : urunler) {
            const qint64 ref = u.birim["LOGICALREF"].get<qint64>();
            // The second unit's 1000 is the same for all items: a sort that read it instead of the
            // first unit would find four equal keys and leave the order unchanged.
            gruplar.push_back(Json{{"LOGICALREF", std::to_string(ref)}, {"NAME", u.ad}, {"CODE", u.kod},
                                   {"DETAYLAR", Json::array({u.birim, Json{{"KALAN", 1000.0}}})}});
            Json ilk = u.birim;
            ilk["NAME"] = u.ad;
            ilk["CODE"] = u.kod;
            satirlar.push_back(ilk);
            // The second row lacks the group and special codes, so these sorts too must take their
            // key from the item's first unit.
            ikinciler.push_back(Json{{"LOGICALREF", ref}, {"NAME", u.ad}, {"CODE", u.kod}, {"KALAN", 1000.0}});
        }
        // With the second units at the end, no item's rows are neighbours; they can be joined only
        // by LOGICALREF.
        satirlar.insert(satirlar.end(), ikinciler.begin(), ikinciler.end());
        // Both ways of filling the list must sort alike. The searched rows are moved away, which
        // is fine only because that pass is the last one.
        for (const bool arandi : {false, true}) {
            StokListeGirdileri l;
            if (arandi)
                l.koy(std::move(satirlar));
            else
                l.koy(gruplar);
            l.sirala(kod);
            QStringList adlar;
            for (const Json &e : l.json())
                adlar << QevAlan::duzMetin(e, "NAME");
            QCOMPARE(adlar, beklenen);
            // Sorting must move an entry together with its units, so each still has two.
            for (size_t i = 0; i < l.size(); ++i)
                QCOMPARE(l.birimSayisi(i), size_t(2));
        }
    }

    // Texts go by the characters the list shows: a leading byte-order mark is not part of
    // the name, bytes that are no UTF-8 stand for the replacement character.
    void metinSirasi()
    {
        // The first literal is split because "b" is a hex digit and would be read as part of \xBF.
        // By shown characters the order is a, b, c, U+0410, U+FFFD; by raw bytes the marked "b"
        // would come last and the lone \xC3 before \xD0\x90.
        const std::vector<std::string> adlar{"\xEF\xBB\xBF" "b", "a", "c", "\xC3", "\xD0\x90"};
        Rows satirlar;
        // CODE holds the index, so the result can be read without comparing the damaged names.
        for (size_t i = 0; i < adlar.size(); ++i)
            satirlar.push_back(Json{{"LOGICALREF", int(i)}, {"NAME", adlar[i]}, {"CODE", std::to_string(i)}});
        StokListeGirdileri l;
        l.koy(std::move(satirlar));
        l.sirala(3);
        QStringList kodlar;
        for (size_t i = 0; i < l.size(); ++i)
            kodlar << QevAlan::duzMetin(l.alan(i, "CODE"));
        QCOMPARE(kodlar, (QStringList{"1", "0", "2", "4", "3"}));
    }

    // Equal names keep the order they came in, up and down alike.
    void esitAdlarSirasiniKorur()
    {
        // Descending is not the ascending result reversed: that would give 3, 1, 4, 2, 0, while
        // the equal names must stay as 1, 3 and 0, 2, 4.
        for (const int kod : {3, 4}) {
            Rows satirlar;
            const char *adlar[] = {"x", "y", "x", "y", "x"};
            for (int i = 0; i < 5; ++i)
                satirlar.push_back(Json{{"LOGICALREF", i}, {"NAME", adlar[i]}, {"CODE", std::to_string(i)}});
            StokListeGirdileri l;
            l.koy(std::move(satirlar));
            l.sirala(kod);
            QStringList kodlar;
            for (size_t i = 0; i < l.size(); ++i)
                kodlar << QevAlan::duzMetin(l.alan(i, "CODE"));
            QCOMPARE(kodlar, kod == 3 ? QStringList({"0", "2", "4", "1", "3"}) : QStringList({"1", "3", "0", "2", "4"}));
        }
    }

    // The entries of searched rows are the maps that the view's grouping makes of them,
    // however the units lie; the hits of a variant look-up follow them as they came.
    void gruplar_data()
    {
        QTest::addColumn<Json>("satirlar");
        // The reference is passed as Json so that a row can carry it as integer, real, text or
        // null.
        auto s = [](Json ref, const char *kod, int birim) {
            return Json{{"LOGICALREF", ref}, {"CODE", kod}, {"NAME", std::string("Ürün ") + kod}, {"UNITLINEREF", birim}};
        };
        QTest::addColumn<Json>("gruplar"); // [LOGICALREF, rows] of each group, in order
        QTest::newRow("none") << Json::array() << Json::array();
        // Groups stand in the order their reference first appears, here 1, 2, 3, though the rows
        // of 1 and 2 are interleaved.
        QTest::newRow("units apart") << Json::array(
                                            {s(1, "K1", 1), s(2, "K2", 1), s(1, "K1", 2), s(3, "K3", 1), s(2, "K2", 3)})
                                     << Json::array({{"1", 2}, {"2", 2}, {"3", 1}});
        QTest::newRow("a reference as text")
            << Json::array({s(7, "K7", 1), s("7", "K7", 2), s(8, "K8", 1)}) << Json::array({{"7", 2}, {"8", 1}});
        // 7.0 and 7 fall into one group keyed "7", and rows without a reference share a group
        // whose key is the text "null".
        QTest::newRow("a reference as a real, and none")
            << Json::array({s(7.0, "K7", 1), s(nullptr, "K0", 1), s(7, "K7", 2), s(nullptr, "K0", 2)})
            << Json::array({{"7", 2}, {"null", 2}});
    }
    void gruplar()
    {
        QFETCH(Json, satirlar);
        QFETCH(Json, gruplar);
        // Comparing the dumped text also catches a changed type, such as the number 7 where the
        // text "7" is due.
        auto metin = [](const Json &j) { return QString::fromStdString(j.dump()); };
        // The view's grouping is first checked against the table's expected groups; only then does
        // it serve as the measure for the list's own entries.
        Json beklenen = BllViewStokKarti::groupItems(satirlar);
        Json bulunan = Json::array();
        for (const Json &g : beklenen)
            bulunan.push_back(Json::array({g.at("LOGICALREF"), g.at("DETAYLAR").size()}));
        QCOMPARE(metin(bulunan), metin(gruplar));
        StokListeGirdileri l;
        l.koy(Rows(satirlar.begin(), satirlar.end()));
        QCOMPARE(l.size(), beklenen.size());
        QCOMPARE(metin(l.json()), metin(beklenen));
        for (size_t i = 0; i < l.size(); ++i)
            QCOMPARE(metin(l.girdi(i)), metin(beklenen[i]));
        // FIYAT_OBJ is a key that grouped rows do not have; an added entry must keep it.
        const Json varyant{{"LOGICALREF", "9"}, {"NAME", "V"}, {"CODE", "V9"},
                           {"DETAYLAR", Json::array({Json{{"LOGICALREF", 9}}})}, {"FIYAT_OBJ", Json{{"PRICE", 2.5}}}};
        // The second hit has no DETAYLAR: it must count as zero units and give an empty object as
        // its first unit, not fail.
        l.ekle(Json::array({varyant, Json{{"LOGICALREF", "10"}}}));
        beklenen.push_back(varyant);
        beklenen.push_back(Json{{"LOGICALREF", "10"}});
        QCOMPARE(metin(l.json()), metin(beklenen));
        QCOMPARE(l.birimSayisi(l.size() - 1), size_t(0));
        QCOMPARE(l.ilkBirim(l.size() - 1), Json::object());
    }

    void siralamaListesi()
    {
        const Json l = StokListeBack::siralamaListesi();
        // The default order with ID -1 takes index 0, and from there index and sort code agree
        // where checked: 7 is the group code, as in the sort test, and 12 the last special code.
        QCOMPARE(l.size(), size_t(13));
        QCOMPARE(l[0]["ID"].get<int>(), -1);
        QCOMPARE(l[0]["ADI"].get<std::string>(), toStd(Static::getLangData("varsayilan_siralama")));
        QCOMPARE(l[7]["ADI"].get<std::string>(), std::string("Grup Kodu (a-z)"));
        QCOMPARE(l[12]["ID"].get<int>(), 12);
        QCOMPARE(l[12]["ADI"].get<std::string>(), std::string("Özel Kod (a-z) 5"));
    }

    void eylemler_data()
    {
        // 1 is the manager and 2 the salesman. In `guncelle`, 1 grants the update right and 2
        // withholds it.
        QTest::addColumn<int>("yetkiTuru");
        QTest::addColumn<Json>("birim");
        QTest::addColumn<int>("guncelle");
        QTest::addColumn<QStringList>("bas");
        QTest::addColumn<QStringList>("son");
        const QStringList temel{"btnFiyatlar", "btnDetay"};
        QTest::newRow("salesman, plain item") << 2 << Json::object() << 1 << temel << QStringList{"btnDuzenle"};
        QTest::newRow("manager") << 1 << Json::object() << 1
                                 << (temel + QStringList{"btnHareketler", "btnMalzemeDurum"}) << QStringList{"btnDuzenle"};
        QTest::newRow("tracked and variant item")
            << 2 << Json{{"TRACKTYPE", 2}, {"CANCONFIGURE", 1}} << 1 << (temel + QStringList{"btnSeriLot", "btnVaryant"})
            << QStringList{"btnDuzenle"};
        // Any tracking type other than 0 must offer the serial/lot button, so a check for "greater
        // than 0" would fail here.
        QTest::newRow("negative tracking is offered") << 2 << Json{{"TRACKTYPE", -1}} << 1
                                                      << (temel + QStringList{"btnSeriLot"}) << QStringList{"btnDuzenle"};
        QTest::newRow("without the update right") << 2 << Json::object() << 2 << temel << QStringList{};
    }
    void eylemler()
    {
        QFETCH(int, yetkiTuru);
        QFETCH(Json, birim);
        QFETCH(int, guncelle);
        QFETCH(QStringList, bas);
        QFETCH(QStringList, son);
        // An action shows only if its page can be built, so all the pages and both hooks must be
        // set before the rights and the item kind can be judged.
        a.sahteSayfalar();
        // What the hooks return is of no account: the test reads the buttons and presses none.
        BllViewStokKarti::setSeriLotListePageKurucu([](int, const Json &, const Json &, const Json &, const Json &) {
            return new QObject;
        });
        BllViewStokKarti::setBulunanSeriLotVaryantListesiPageKurucu([](int, const Json &) { return new QObject; });
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 7}, {"AUTH_ID", yetkiTuru}}));
        // The next row starts with the right at 1 again, since ac() sets it each time.
        Yetki::ekleGuncelleYetkiAyarlari()["MalzemeGuncelle"] = guncelle;
        const Json g = girdi("K1", "Ürün", birim);
        StokListeBack back;
        QCOMPARE(idler(back.slidableListAction(1, g)), bas);
        QCOMPARE(idler(back.slidableListAction(2, g)), son);
        // Any index but 1 is treated as the end side; 7 must give the same as 2.
        QCOMPARE(idler(back.slidableListAction(7, g)), son);
        QCOMPARE(back.slidableListAction(1, g).front().label, Static::getLangData("fiyatlar"));
    }

    void eksikSayfalarinEylemleriGizli()
    {
        // Without the pages of the detail, prices, card and report, and without the
        // serial/lot and variant pages, a manager's row offers nothing.
        for (const char *s : {"StokDetayPage", "StokFiyatListesiPage", "StokEkleGuncellePage", "MalzemeDurumPage",
                              "StokRaporlariPage"})
            QwSayfaTablosu::kurucular().erase(QString::fromLatin1(s));
        // A manager with the update right and a tracked, configurable item would get every button
        // of the table above, so an empty list can only come from the absent pages.
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 7}, {"AUTH_ID", 1}}));
        const Json g = girdi("K1", "Ürün", Json{{"TRACKTYPE", 1}, {"CANCONFIGURE", 1}});
        StokListeBack back;
        QVERIFY(back.slidableListAction(1, g).isEmpty());
        QVERIFY(back.slidableListAction(2, g).isEmpty());
    }

    void cipRenkleri()
    {
        const QColor ana = QColor::fromRgba(Static::renkGetir().value);
        QCOMPARE(StokListeBack::renkGetir(0), ana);
        QCOMPARE(StokListeBack::renkGetir(1), QColor(0xFF, 0x98, 0x00));
        QCOMPARE(StokListeBack::renkGetir(2), QColor(0x4C, 0xAF, 0x50));
        // An index without a colour of its own falls back to the main colour.
        QCOMPARE(StokListeBack::renkGetir(3), ana);
    }
};

QEV_TEST_CLASS(StokListeBackTest)
#include "stoklistebacktest.moc"
