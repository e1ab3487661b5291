// The tables' row store: filled from a reply's bytes it gives back every value as the
// parsed reply holds it (kinds apart, missing apart from null, the keys in the order
// they first occur), refuses a reply it cannot read whole, sorts as the maps sort, and
// holds a large reply in less than twice its bytes.
#include "classes/qevhttpyuku.h"
#include "classes/qevicliste.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirsiralama.h"
#include "qevtestregistry.h"

#include <QtTest>
#include <algorithm>
#include <numeric>
#include <random>

namespace {

// The reply's envelope around the data, decoded as a bulk reply whose lists are left to
// their reader (the store) to check.
std::shared_ptr<const QevHttpYuku> yukOlarak(const QByteArray &veri)
{
    QByteArray govde = R"({"Sonuc":1,"SonucMesaji":"","SonucJSON":)" + veri + "}";
    auto c = QevHttpYuku::zarfCoz(govde, true, true);
    return c.zarf ? c.zarf->yuk : nullptr;
}

QByteArray zarfIcinde(const QByteArray &veri)
{
    return R"({"Sonuc":1,"SonucMesaji":"","SonucJSON":)" + veri + "}";
}

// The store filled in the decode's own pass; null when the reply or its list was refused.
std::shared_ptr<const QevSatirDeposu> cozumdeDoldur(const QByteArray &veri, QString *hata = nullptr,
                                                    bool *zarfVar = nullptr)
{
    const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, "ITEMS");
    auto c = QevHttpYuku::zarfCoz(zarfIcinde(veri), true, false, dolum.okuyucu.get());
    if (hata)
        *hata = c.hata;
    if (zarfVar)
        *zarfVar = c.zarf.has_value();
    return c.zarf ? dolum.depo() : nullptr;
}

const char *const kKarisik = R"({"ITEMS":[
    {"A":1,"B":"x","C":null,"D":1.5,"E":true},
    {"B":"ğüş\u00e7\n","A":-7,"F":[1,{"k":"v"}],"D":2.0},
    {"A":9223372036854775807,"E":false,"G":{"x":[]},"D":-0.25,"B":""},
    {}
]})";

} // namespace

class QevSatirDeposuTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Both fillings (the reply's bytes, the program's maps) give back what the parser gives.
    void degerlerAyriKalir_data()
    {
        QTest::addColumn<int>("kaynak");
        QTest::newRow("yanıttan") << 0;
        QTest::newRow("yanıtın çözümünde") << 1;
        QTest::newRow("haritalardan") << 2;
    }
    void degerlerAyriKalir()
    {
        QFETCH(int, kaynak);
        const Json beklenen = Json::parse(kKarisik)["ITEMS"];
        std::shared_ptr<const QevSatirDeposu> d;
        QString hata;
        if (kaynak == 0) {
            auto yuk = yukOlarak(kKarisik);
            QVERIFY(yuk);
            d = QevSatirDeposu::listeden(*yuk, QevHttpYuku::Alan::SonucJSON, "/ITEMS", &hata);
        } else if (kaynak == 1) {
            d = cozumdeDoldur(kKarisik, &hata);
        } else {
            d = QevSatirDeposu::haritalardan(beklenen.get_ref<const Json::array_t &>(), &hata);
        }
        QVERIFY2(d, qPrintable(hata));
        QCOMPARE(d->satirSayisi(), size_t(4));
        QCOMPARE(d->anahtarlar(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G"}));
        for (size_t r = 0; r < 4; ++r)
            for (const std::string &k : d->anahtarlar()) {
                const int c = d->sutun(k);
                const bool var = beklenen[r].contains(k);
                QCOMPARE(d->hucre(r, c).var(), var);
                const Json v = d->deger(r, c);
                const Json b = var ? beklenen[r][k] : Json();
                QVERIFY2(v == b && v.type() == b.type(), (std::to_string(r) + " " + k + ": " + v.dump()).c_str());
            }
        // The first row's keys are in the store's order: its map comes back as it was.
        QCOMPARE(d->satir(0), beklenen[0]);
        QCOMPARE(d->satir(3), Json::object());
        QCOMPARE(d->hucre(1, d->sutun("B")).metin, std::string_view("ğüşç\n"));
        QCOMPARE(d->sutun("YOK"), -1);
        QVERIFY(!d->hucre(0, -1).var());
    }

    // The rows' keys matched against the row before: whatever order, spelling or kinds the
    // rows take, the store gives back what the parser gives, the keys in first-seen order.
    void anahtarlarVeMetinlerSatirdanSatira_data()
    {
        QTest::addColumn<QByteArray>("veri");
        QTest::newRow("sıra değişir, alan eksik, yeni alan")
            << QByteArray(R"({"ITEMS":[{"A":1,"B":"x"},{"B":"y","A":2},{"A":3},{"C":4,"A":5,"B":"z"}]})");
        QTest::newRow("aynı anahtar iki kez: sonuncusu")
            << QByteArray(R"({"ITEMS":[{"A":1,"A":2,"B":3},{"A":4,"B":5,"B":6}]})");
        QTest::newRow("kaçışlı yazılmış anahtar")
            << QByteArray(R"({"ITEMS":[{"AB":1,"C":2},{"A\u0042":3,"\u0043":4},{"AB":5,"C":6}]})");
        QTest::newRow("önekli anahtarlar") << QByteArray(R"({"ITEMS":[{"AD":1,"ADI":2},{"ADI":3,"AD":4},{"A":5}]})");
        QTest::newRow("tırnaklı, ters bölülü, uzun anahtar")
            << QByteArray("{\"ITEMS\":[{\"a\\\"b\":1,\"c\\\\d\":2,\"UZUN_BIR_ANAHTAR_ADI_KIRK_SEKIZ_BAYTI_ASAN_BIR_SUTUN_ADI\":3},"
                          "{\"a\\\"b\":4,\"c\\\\d\":5,\"UZUN_BIR_ANAHTAR_ADI_KIRK_SEKIZ_BAYTI_ASAN_BIR_SUTUN_ADI\":6}]}");
        QTest::newRow("boşluklar ve kaçışlı metinler")
            << QByteArray("{\"ITEMS\":[ {\"A\" : \"x\" ,\n\t\"B\":\"y\\\"z\" , \"C\":\"\" } ,{ \"A\":\"\\\\\",\"B\" :"
                          "\"\\u00e7\\n\\/\", \"C\" : \"son\"\r\n}]}");
        QTest::newRow("her kaçış, vekil çifti, sonda ters bölü")
            << QByteArray("{\"ITEMS\":[{\"A\":\"\\b\\f\\n\\r\\t\\u0000\\u00e7\\u20ac\\ud83d\\ude00 son\",\"B\":\"x\\\\\"},"
                          "{\"A\":\"\\\"\\/\\\\\",\"B\":\"\\uD834\\uDD1E\"}]}");
        QTest::newRow("metin, sayı, null yer değiştirir")
            << QByteArray(R"({"ITEMS":[{"A":"1","B":null},{"A":1,"B":"null"},{"A":null,"B":1.5e3}]})");
    }
    void anahtarlarVeMetinlerSatirdanSatira()
    {
        QFETCH(QByteArray, veri);
        const Json beklenen = Json::parse(veri.constData())["ITEMS"];
        std::vector<std::string> sira;
        for (const Json &r : beklenen)
            for (auto it = r.begin(); it != r.end(); ++it)
                if (std::find(sira.begin(), sira.end(), it.key()) == sira.end())
                    sira.push_back(it.key());
        auto yuk = yukOlarak(veri);
        QVERIFY(yuk);
        QString hata;
        for (const auto &d : {QevSatirDeposu::listeden(*yuk, QevHttpYuku::Alan::SonucJSON, "/ITEMS", &hata),
                              cozumdeDoldur(veri, &hata)}) {
            QVERIFY2(d, qPrintable(hata));
            QCOMPARE(d->anahtarlar(), sira);
            QCOMPARE(d->satirSayisi(), beklenen.size());
            for (size_t r = 0; r < beklenen.size(); ++r)
                for (const std::string &k : sira) {
                    const bool var = beklenen[r].contains(k);
                    QCOMPARE(d->hucre(r, d->sutun(k)).var(), var);
                    const Json v = d->deger(r, d->sutun(k));
                    const Json b = var ? beklenen[r][k] : Json();
                    QVERIFY2(v == b && v.type() == b.type(), (std::to_string(r) + " " + k + ": " + v.dump()).c_str());
                }
        }
    }

    // A nested list or map of a row is checked and kept as the JSON writer writes it,
    // whatever blanks or escapes the reply gives it; its maps read back into rows of a
    // store of their own as the parser gives them.
    void icDegerlerYaziliBicimde_data()
    {
        QTest::addColumn<QByteArray>("veri");
        QTest::newRow("yazılı biçimde") << QByteArray("{\"ITEMS\":[{\"L\":[{\"A\":1,\"B\":\"x\"},7,{\"B\":\"y\\\"z\"}],\"M\":{\"k\":[1,2.5]}}]}");
        QTest::newRow("boşluklu")
            << QByteArray("{\"ITEMS\":[{\"L\" : [ {\"A\" : 1 , \"B\":\"x\"} ,\n 7, {\"B\":\"y\\\"z\"} ] ,"
                          " \"M\":{ \"k\":[1,\t2.5] }\r\n}]}");
        QTest::newRow("kaçışlı") << QByteArray("{\"ITEMS\":[{\"L\":[{\"A\":1,\"B\":\"\\u0078\"},7,{\"B\":\"y\\\"z\"}],\"M\":{\"k\":[1,2.5]}}]}");
    }
    void icDegerlerYaziliBicimde()
    {
        QFETCH(QByteArray, veri);
        const Json beklenen = Json::parse(veri.constData())["ITEMS"][0];
        auto yuk = yukOlarak(veri);
        QVERIFY(yuk);
        QString hata;
        for (const auto &d : {QevSatirDeposu::listeden(*yuk, QevHttpYuku::Alan::SonucJSON, "/ITEMS", &hata),
                              cozumdeDoldur(veri, &hata)}) {
            QVERIFY2(d, qPrintable(hata));
            const QevSatirDeposu::Hucre l = d->hucre(0, d->sutun("L")), m = d->hucre(0, d->sutun("M"));
            QCOMPARE(l.tur, QevSatirDeposu::Tur::Liste);
            QCOMPARE(m.tur, QevSatirDeposu::Tur::Harita);
            QCOMPARE(std::string(l.metin), beklenen["L"].dump());
            QCOMPARE(std::string(m.metin), beklenen["M"].dump());
            QevSatirDeposu satirlar;
            QCOMPARE(QevIcListe::depoyaEkle(satirlar, l.metin), QString());
            QCOMPARE(satirlar.satirSayisi(), size_t(3));
            QCOMPARE(satirlar.anahtarlar(), (std::vector<std::string>{"A", "B"}));
            QCOMPARE(satirlar.satir(0), beklenen["L"][0]);
            QCOMPARE(satirlar.satir(1), Json::object()); // no map: a row of no cells
            QCOMPARE(satirlar.satir(2), beklenen["L"][2]);
            QCOMPARE(satirlar.deger(0, satirlar.sutun("A")).type(), Json::value_t::number_unsigned);
        }
        // A broken nested value refuses the reply.
        QVERIFY(!cozumdeDoldur(R"({"ITEMS":[{"L":[{"A":1.}]}]})", &hata));
        QVERIFY(!hata.isEmpty());
        // A text that is no list, or does not read, gives the reason.
        QevSatirDeposu bos;
        QVERIFY(!QevIcListe::depoyaEkle(bos, R"({"A":1})").isEmpty());
        QVERIFY(!QevIcListe::depoyaEkle(bos, R"([{"A":1},{"B":)").isEmpty());
    }

    // Rows with a nested list of lines read in one pass: the lines land in the nested store
    // as the list's text read on its own would give them, each row's in its range, and the
    // row keeps its other fields; a field of that key that is no list stays a cell.
    void icListeTekGecisteOkunur_data()
    {
        QTest::addColumn<QByteArray>("veri");
        QTest::newRow("düz") << QByteArray("{\"ITEMS\":[{\"N\":\"a\",\"D\":[{\"A\":1,\"P\":2.5},{\"A\":\"2\",\"P\":3}],\"U\":\"Ad\"},{\"N\":\"b\",\"D\":[]},{\"N\":\"c\"},"
                                           "{\"N\":\"d\",\"D\":[{\"P\":7,\"X\":\"y\\\"z\"}]}]}");
        QTest::newRow("boşluk ve kaçış") << QByteArray("{\"ITEMS\":[ {\"N\" : \"\\u00e7\", \"D\" : [ {\"A\" : 1 , \"M\" : {\"k\" : [1, 2]}} ,\n"
                                                      " 7 , null, {\"B\":\"y\\\\z\"} ] } , {\"D\":[{\"B\":\"q\",\"A\":-3}],\"N\":\"e\"} ]}");
        QTest::newRow("liste olmayan") << QByteArray(R"({"ITEMS":[{"N":"a","D":null},{"N":"b","D":{"A":1}},{"N":"c","D":[{"A":1}]},{"N":"d","D":"x"}]})");
    }
    void icListeTekGecisteOkunur()
    {
        QFETCH(QByteArray, veri);
        const Json beklenen = Json::parse(veri.constData())["ITEMS"];
        const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, "ITEMS", "D");
        auto c = QevHttpYuku::zarfCoz(zarfIcinde(veri), true, false, dolum.okuyucu.get());
        QVERIFY2(c.zarf, qPrintable(c.hata));
        const auto d = dolum.depo();
        QVERIFY(d && d->icSatirlar());
        // The old road: the rows with their lists as text, each list read into a store of its own.
        const auto metinli = cozumdeDoldur(veri);
        QVERIFY(metinli);
        QevSatirDeposu ayri;
        const QevSatirDeposu &ic = *d->icSatirlar();
        QCOMPARE(d->satirSayisi(), beklenen.size());
        for (size_t i = 0; i < beklenen.size(); ++i) {
            const size_t once = ayri.satirSayisi();
            const QevSatirDeposu::Hucre h = metinli->hucre(i, metinli->sutun("D"));
            if (h.tur == QevSatirDeposu::Tur::Liste)
                QCOMPARE(QevIcListe::depoyaEkle(ayri, h.metin), QString());
            const auto [ilk, son] = d->icAralik(i);
            QCOMPARE(ilk, once);
            QCOMPARE(son, ayri.satirSayisi());
            for (size_t k = ilk; k < son; ++k)
                QCOMPARE(ic.satir(k).dump(), ayri.satir(k).dump());
            Json satir = beklenen[i];
            if (satir.contains("D") && satir["D"].is_array())
                satir.erase("D");
            QCOMPARE(d->satir(i).dump(), satir.dump());
        }
        QCOMPARE(ic.satirSayisi(), ayri.satirSayisi());
        QCOMPARE(ic.anahtarlar(), ayri.anahtarlar());
        // A reader used again starts over, its nested store too.
        auto ikinci = QevHttpYuku::zarfCoz(zarfIcinde(R"({"ITEMS":[{"D":[{"A":5}]}]})"), true, false, dolum.okuyucu.get());
        QVERIFY(ikinci.zarf);
        QCOMPARE(dolum.depo()->icSatirlar()->satirSayisi(), size_t(1));
        QCOMPARE(dolum.depo()->icAralik(0), (std::pair<size_t, size_t>(0, 1)));
    }

    // A nested line that does not read refuses the whole reply.
    void bozukIcSatirYanitiReddeder()
    {
        for (const char *veri : {R"({"ITEMS":[{"D":[{"A":1.}]}]})", R"({"ITEMS":[{"D":[{"A":"x\q"}]}]})",
                                 R"({"ITEMS":[{"D":[[1,]]}]})", R"({"ITEMS":[{"D":[{"A":{"k":nul}}]}]})"}) {
            const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, "ITEMS", "D");
            auto c = QevHttpYuku::zarfCoz(zarfIcinde(veri), true, false, dolum.okuyucu.get());
            QVERIFY2(!c.zarf, veri);
            QVERIFY(!c.hata.isEmpty());
            QVERIFY(!dolum.depo());
        }
    }

    // A reply the store cannot read whole gives no store, and says why.
    void okunamayanYanitlar_data()
    {
        QTest::addColumn<QByteArray>("veri");
        QTest::newRow("liste değil") << QByteArray(R"({"ITEMS":5})");
        QTest::newRow("liste yok") << QByteArray(R"({"BASKA":[]})");
        QTest::newRow("öğe harita değil") << QByteArray(R"({"ITEMS":[{"A":1},[2]]})");
        QTest::newRow("öğe metin") << QByteArray(R"({"ITEMS":["a"]})");
        QTest::newRow("bozuk kaçış") << QByteArray(R"({"ITEMS":[{"A":"x\q"}]})");
        QTest::newRow("yalnız yüksek vekil") << QByteArray("{\"ITEMS\":[{\"A\":\"x\\ud800y\"}]}");
        QTest::newRow("yalnız düşük vekil") << QByteArray("{\"ITEMS\":[{\"A\":\"\\udc00\"}]}");
        QTest::newRow("yüksek vekilden sonra yüksek") << QByteArray("{\"ITEMS\":[{\"A\":\"\\ud800\\ud800\"}]}");
        QTest::newRow("kısa \\u") << QByteArray("{\"ITEMS\":[{\"A\":\"\\u12\"}]}");
        QTest::newRow("bozuk sayı") << QByteArray(R"({"ITEMS":[{"A":1.}]})");
        QTest::newRow("bozuk iç değer") << QByteArray(R"({"ITEMS":[{"A":[1,}]}]})");
        QTest::newRow("bozuk sabit") << QByteArray(R"({"ITEMS":[{"A":nul}]})");
    }
    void okunamayanYanitlar()
    {
        QFETCH(QByteArray, veri);
        // Read in the decode's pass: a list of the wrong shape refuses the whole reply (the
        // caller's failure), a missing list or one of another kind leaves no store.
        QString neden;
        bool zarfVar = false;
        QVERIFY(!cozumdeDoldur(veri, &neden, &zarfVar));
        const bool listeVar = veri.contains("\"ITEMS\":[");
        QCOMPARE(zarfVar, !listeVar);
        QCOMPARE(neden.isEmpty(), !listeVar);
        auto yuk = yukOlarak(veri);
        if (!yuk)
            return; // refused already by the decoder, which is as good
        QString hata;
        const auto d = QevSatirDeposu::listeden(*yuk, QevHttpYuku::Alan::SonucJSON, "/ITEMS", &hata);
        QVERIFY(!d);
        QVERIFY(!hata.isEmpty());
    }

    // The payload itself as the list: each element's text is handed over as it stands in
    // the reply; an element the reader leaves unread is still checked; a reader used for a
    // second reply starts again.
    void yukunKendisiListe()
    {
        std::vector<std::string> metinler;
        int okunan = 0;
        QevHttpYuku::ListeOkuyucu o;
        o.basla = [&] { metinler.clear(); };
        o.oge = [&](QevHttpYuku::Satir &s) {
            if (s.tur() != QevHttpYuku::Deger::Tur::Harita)
                return QString(); // left unread
            ++okunan;
            const QString h = s.alanlar([](std::string_view, const QevHttpYuku::Deger &) { return true; });
            metinler.emplace_back(s.ham());
            return h;
        };
        auto c = QevHttpYuku::zarfCoz(zarfIcinde(R"([ {"A":1, "B":"x\\y"} , 5, {"C":[1,2]}  ])"), false, false, &o);
        QVERIFY(c.zarf);
        QVERIFY(o.okundu);
        QCOMPARE(metinler, (std::vector<std::string>{R"({"A":1, "B":"x\\y"})", R"({"C":[1,2]})"}));
        QCOMPARE(okunan, 2);
        // The payload's text stands whole for its other readers.
        QCOMPARE(c.zarf->yuk->json(QevHttpYuku::Alan::SonucJSON)->size(), size_t(3));

        c = QevHttpYuku::zarfCoz(zarfIcinde(R"([{"A":2}, "x\q"])"), false, false, &o);
        QVERIFY(!c.zarf);
        QVERIFY(!o.okundu);
        c = QevHttpYuku::zarfCoz(zarfIcinde(R"({"A":[]})"), false, false, &o);
        QVERIFY(c.zarf);
        QVERIFY(!o.okundu);
        c = QevHttpYuku::zarfCoz(zarfIcinde(R"([{"A":3}])"), false, false, &o);
        QVERIFY(c.zarf && o.okundu);
        QCOMPARE(metinler, std::vector<std::string>{R"({"A":3})"});
    }

    // A reply cut short is refused before any row is stored.
    void kesikYanit()
    {
        const QByteArray tam = R"({"Sonuc":1,"SonucMesaji":"","SonucJSON":{"ITEMS":[{"A":1},{"A":2},{"A":3}]}})";
        for (int n = 40; n < tam.size(); n += 7) {
            QVERIFY2(!QevHttpYuku::zarfCoz(tam.left(n), true, true).zarf, qPrintable(QString::number(n)));
            const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, "ITEMS");
            QVERIFY(!QevHttpYuku::zarfCoz(tam.left(n), true, false, dolum.okuyucu.get()).zarf);
            QVERIFY(!dolum.depo());
        }
    }

    // Sorted in the store the rows come in the order the same rows take as maps.
    void siralamaHaritalarlaAyni()
    {
        std::mt19937 g(7);
        const std::vector<Json> ornek = {Json(), Json(3), Json(-2), Json(2.5), Json("b"), Json("a"), Json(""),
                                         Json(true), Json("ğ"), Json::array({1}), Json("abcdefghijklmnopqrs")};
        for (bool yalnizSayi : {true, false}) {
            std::vector<Json> satirlar;
            for (int i = 0; i < 3000; ++i) {
                Json r = Json::object();
                r["ID"] = i;
                const size_t k = g() % (yalnizSayi ? 4 : ornek.size() + 1);
                if (k < ornek.size())
                    r["V"] = ornek[k];
                satirlar.push_back(std::move(r));
            }
            auto d = QevSatirDeposu::haritalardan(satirlar);
            QVERIFY(d);
            for (bool artan : {true, false}) {
                std::vector<uint32_t> a(satirlar.size()), b(satirlar.size());
                std::iota(a.begin(), a.end(), 0u);
                std::iota(b.begin(), b.end(), 0u);
                QevSatirSiralama::sirala(satirlar, a, "V", artan);
                QevSatirSiralama::sirala(*d, b, "V", artan);
                QVERIFY(a == b);
            }
        }
    }

    // A store made of chosen rows of another gives each kept row as the source gives it,
    // leaves the dropped column out, puts an added column after the others and still
    // takes rows of its own.
    void secilenSatirlarKaynaginSatirlari()
    {
        const std::vector<Json> satirlar = {
            Json::parse(R"({"ID":1,"AD":"İzmir","B":2.5,"L":[1,"a"],"ESKI":7})"),
            Json::parse(R"({"ID":2,"AD":null,"ESKI":"x"})"),
            Json::parse(R"({"ID":3,"AD":"Çorum","B":-4,"M":{"k":true}})"),
        };
        auto kaynak = QevSatirDeposu::haritalardan(satirlar);
        QVERIFY(kaynak);
        auto d = QevSatirDeposu::secilenSatirlar(*kaynak, {2, 0}, {"ESKI"});
        QCOMPARE(d->satirSayisi(), size_t(2));
        QCOMPARE(d->sutun("ESKI"), -1);
        const int yeni = d->sutunEkle("ESKI");
        QCOMPARE(d->sutunEkle("ESKI"), yeni);
        d->hucreYaz(0, yeni, Json(1.25));
        d->hucreYaz(1, yeni, Json("metin"));
        d->satirBasla();
        d->alanKoy("ID", Json(9));
        d->alanKoy("AD", Json("Toplam"));
        QCOMPARE(d->satir(0).dump(), std::string(R"({"ID":3,"AD":"Çorum","B":-4,"M":{"k":true},"ESKI":1.25})"));
        QCOMPARE(d->satir(1).dump(), std::string(R"({"ID":1,"AD":"İzmir","B":2.5,"L":[1,"a"],"ESKI":"metin"})"));
        QCOMPARE(d->satir(2).dump(), std::string(R"({"ID":9,"AD":"Toplam"})"));
        QCOMPARE(d->hucre(1, d->sutun("AD")).tur, QevSatirDeposu::Tur::Metin);
        QCOMPARE(d->hucre(2, yeni).tur, QevSatirDeposu::Tur::Yok);
        // The source is left as it was.
        QCOMPARE(kaynak->satir(1).dump(), std::string(R"({"ID":2,"AD":null,"ESKI":"x"})"));
        QCOMPARE(QevSatirDeposu::secilenSatirlar(*kaynak, {})->satirSayisi(), size_t(0));
        // Made again from the made store (texts of both pools), and from a store that no
        // pointer shares (its pool copied): the same rows.
        std::shared_ptr<const QevSatirDeposu> ara = d;
        auto ikinci = QevSatirDeposu::secilenSatirlar(*ara, {2, 1});
        ikinci->hucreYaz(0, ikinci->sutun("AD"), Json("Genel toplam"));
        QCOMPARE(ikinci->satir(0).dump(), std::string(R"({"ID":9,"AD":"Genel toplam"})"));
        QCOMPARE(ikinci->satir(1).dump(), d->satir(1).dump());
        const QevSatirDeposu yerel = *kaynak;
        auto kopya = QevSatirDeposu::secilenSatirlar(yerel, {0, 1, 2});
        for (size_t i = 0; i < 3; ++i)
            QCOMPARE(kopya->satir(i).dump(), kaynak->satir(i).dump());
        // Neighbouring rows go as one run; a place beyond the source is a row of no cells.
        auto dizi = QevSatirDeposu::secilenSatirlar(*kaynak, {1, 2, 7, 0});
        QCOMPARE(dizi->satir(1).dump(), kaynak->satir(2).dump());
        QCOMPARE(dizi->satir(2).dump(), std::string("{}"));
        QCOMPARE(dizi->satir(3).dump(), kaynak->satir(0).dump());
    }

    // A row dropped once read leaves the rows before it and the next row as they would be
    // without it; the column it opened stays, with no cell.
    void birakilanSatir()
    {
        QevSatirDeposu d;
        d.satirBasla();
        d.alanKoy("A", Json("bir"));
        d.satirBasla();
        d.alanKoy("B", Json("bırakılan satırın uzunca metni"));
        d.alanKoy("A", Json(2));
        d.sonSatiriBirak();
        d.satirBasla();
        d.alanKoy("A", Json("üç"));
        QCOMPARE(d.satirSayisi(), size_t(2));
        QCOMPARE(d.anahtarlar(), (std::vector<std::string>{"A", "B"}));
        QCOMPARE(d.satir(0).dump(), std::string(R"({"A":"bir"})"));
        QCOMPARE(d.satir(1).dump(), std::string(R"({"A":"üç"})"));
        QCOMPARE(d.hucre(1, d.sutun("B")).tur, QevSatirDeposu::Tur::Yok);
    }

    // 20,000 rows of 15 fields held for a grid cost at most twice the reply's bytes.
    void bellekYanitinIkiKatiniGecmez()
    {
        QByteArray veri = R"({"ITEMS":[)";
        for (int i = 0; i < 20000; ++i) {
            Json r = Json::object();
            for (int c = 0; c < 3; ++c)
                r["TARIH" + std::to_string(c)] = "2024-0" + std::to_string(1 + (i + c) % 9) + "-15T10:20:00";
            for (int c = 0; c < 4; ++c)
                r["TUTAR" + std::to_string(c)] = double((i * 7919 + c) % 100000) / 100.0;
            for (int c = 0; c < 8; ++c)
                r["AD" + std::to_string(c)] = "Çorum Market " + std::to_string(i % 500);
            if (i)
                veri += ',';
            veri += QByteArray::fromStdString(r.dump());
        }
        veri += "]}";
        auto yuk = yukOlarak(veri);
        QVERIFY(yuk);
        for (const auto &d : {QevSatirDeposu::listeden(*yuk, QevHttpYuku::Alan::SonucJSON, "/ITEMS"),
                              cozumdeDoldur(veri)}) {
            QVERIFY(d);
            QCOMPARE(d->satirSayisi(), size_t(20000));
            QVERIFY2(double(d->bellek()) <= 2.0 * double(veri.size()),
                     qPrintable(QStringLiteral("%1 bytes for %2").arg(d->bellek()).arg(veri.size())));
        }
    }
};

QEV_TEST_CLASS(QevSatirDeposuTest)
#include "qevsatirdeposutest.moc"
