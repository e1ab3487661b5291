// Serial/lot and variant lookup against the REST stand-in over real HTTP, with the pick
// pages answered through the recording dialog service and the local items in a real
// database.
#include "classes/static.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "restdouble.h"
#include "searchfixture.h"

#include <QTimer>

using namespace std::chrono_literals;

namespace {
// The answer envelope for both lookups. Code 1 is success; the slots use 2 and 99 for answers that
// are not.
QByteArray serilotZarfi(int sonuc, const Json &veri)
{
    return QByteArray::fromStdString(Json{{"Sonuc", sonuc}, {"SonucMesaji", ""}, {"SonucJSON", veri}}.dump());
}

// MIKTAR is fixed at 4, so the used quantity of 1 checked further down cannot have been copied
// from it.
Json seriLot(int item, int uom, int varyant, const char *no)
{
    return Json{{"ITEMREF", item}, {"UOMREF", uom}, {"VARIANTREF", varyant}, {"SERILOTNO", no}, {"MIKTAR", 4.0}};
}

Json varyant(int item, const char *kod)
{
    return Json{{"ITEMREF", item}, {"VARYANT_KODU", kod}, {"GIRILEN_MIKTAR", 0.0}};
}

// What the pick pages were opened with.
struct SayfaKaydi
{
    // "seriLot" or "varyant", set by the page maker that ran.
    QString tur;
    int mod = -1;
    Json liste;
    // Stays null for the variant page, whose maker receives no earlier selection.
    Json secili;
};
// A function-level static, so the capture-free page makers can reach it. It outlives each slot,
// which is why init has to clear it.
std::vector<SayfaKaydi> &sayfalar()
{
    static std::vector<SayfaKaydi> s;
    return s;
}

// Shortens groups to "reference:number of details", so "50:2" is item 50 with two unit rows. The
// reference must be text; get<std::string> throws on a number.
QStringList grupRefleri(const Json &gruplar)
{
    QStringList out;
    for (const Json &g : gruplar)
        out << toQString(g["LOGICALREF"].get<std::string>()) + ":" + QString::number(g["DETAYLAR"].size());
    return out;
}
} // namespace

// Follows a search text through the serial/lot request, the variant request that may come after
// it, the pick page for several hits, and the lookup of the item in the local database. ara covers
// the form that returns one item, araGrupla the form that returns groups for a list. The server,
// the dialog service and the page records are renewed for each slot, so request and dialog counts
// start at zero.
class SeriLotVaryantTest : public QObject
{
    Q_OBJECT
    AramaDb db;
    std::unique_ptr<RestDouble> sv;
    std::unique_ptr<QevTestDialogService> dialog;
    const QString seriYolu = QStringLiteral("/api/malzeme/SeriLotAra");
    const QString varyantYolu = QStringLiteral("/api/malzeme/VaryantAra");

    // No value means that a request failed. A search that finds nothing, or whose page was closed,
    // still returns an object, with null under stok, varyant and seriLot.
    std::optional<Json> ara(const QString &metin)
    {
        BllViewStokKarti repo;
        return bekle(repo.seriVaryantStokArama(metin));
    }
    // ekran lives until bekle returns, so the search never sees its screen go away here. The
    // warehouse comes from the argument, unlike in ara, where it is that of the signed-in user.
    std::optional<Json> araGrupla(const QString &metin, int depo = 3)
    {
        QObject ekran;
        BllViewStokKarti repo;
        return bekle(repo.serilotVaryantStokAra(&ekran, metin, depo));
    }
    // Keeps the sending order, so the slots check names, values and order in one comparison.
    QStringList alanlar(const RestRequest &r)
    {
        QStringList out;
        for (const auto &f : r.form)
            out << f.first + "=" + f.second;
        return out;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(db.ac());
        QVERIFY(Static::dilDosyasiYukle(QStringLiteral("tr")));
        sv = std::make_unique<RestDouble>();
        QVERIFY(sv->isListening());
        QVERIFY(bekle(QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv->baseUrl())}})));
        QVERIFY(bekle(QevLocalStorage().setLocalStorageString(QStringLiteral("token"), QStringLiteral("t"))));
        // Warehouse 7 is what ara must send as depoNr.
        QVERIFY(AramaDb::personel({{"ID", 3}, {"WAREHOUSE_REF", 7}}));
        dialog = std::make_unique<QevTestDialogService>();
        sayfalar().clear();
        // The makers record their arguments and return a bare QObject in place of a page. What the
        // user picked is supplied by the dialog service.
        BllViewStokKarti::setSeriLotListePageKurucu([](int mod, const Json &, const Json &, const Json &liste,
                                                        const Json &secili) {
            sayfalar().push_back({QStringLiteral("seriLot"), mod, liste, secili});
            return new QObject;
        });
        BllViewStokKarti::setBulunanSeriLotVaryantListesiPageKurucu([](int mod, const Json &liste) {
            sayfalar().push_back({QStringLiteral("varyant"), mod, liste, Json()});
            return new QObject;
        });
        QVERIFY(AramaDb::birim(1, "ADET", 1));
        QVERIFY(AramaDb::birim(2, "KOLI", 0));
        // Item 50 has two unit lines and item 60 has one. That difference tells a hit that names
        // its unit from one that brings in the units of the item.
        QVERIFY(AramaDb::urun(50, {}, {{1, "B50A"}, {2, "B50K"}}));
        QVERIFY(AramaDb::urun(60, {}, {{1, "B60A"}}));
        // Item 70 is known to the server only.
    }
    void cleanup()
    {
        // The makers are set on the class and not on an object, so they would stay in place for
        // later tests unless they are emptied here.
        BllViewStokKarti::setSeriLotListePageKurucu({});
        BllViewStokKarti::setBulunanSeriLotVaryantListesiPageKurucu({});
        dialog.reset();
        sv.reset();
        db.kapat();
    }

    void tekSeriLotSayfasizVeMiktarBir()
    {
        // The hit names unit 2, so the item row must be the one with barcode B50K and not the
        // first unit of item 50.
        sv->setDefault(seriYolu, RestReply(200, serilotZarfi(1, Json::array({seriLot(50, 2, 0, "S1")}))));
        const auto r = ara(QStringLiteral("S1"));
        QVERIFY(r);
        QCOMPARE((*r)["stok"]["UNIT_BARCODE"], Json("B50K"));
        QCOMPARE((*r)["seriLot"]["SERILOTNO"], Json("S1"));
        // The quantity to use starts at 1 for a single hit, whatever MIKTAR says.
        QCOMPARE((*r)["seriLot"]["KULLANILACAK_MIKTAR"], Json(1.0));
        QVERIFY((*r)["varyant"].is_null()); // VARIANTREF 0 never asks for a variant
        QCOMPARE(sv->requestsTo(seriYolu).size(), 1);
        QCOMPARE(alanlar(sv->requestsTo(seriYolu)[0]), QStringList({"aranan=S1", "depoNr=7"}));
        QVERIFY(sv->requestsTo(varyantYolu).isEmpty());

        // The explicit warehouse 12 must win over the user's 7, as the second recorded request
        // shows.
        const auto g = araGrupla(QStringLiteral("S1"), 12);
        QVERIFY(g);
        // Item 50 has two units, but the hit names one of them, so the group has a single detail.
        QCOMPARE(grupRefleri(*g), QStringList({"50:1"}));
        QCOMPARE((*g)[0]["DETAYLAR"][0]["UNITLINEREF"], Json(2));
        QCOMPARE(alanlar(sv->requestsTo(seriYolu)[1]), QStringList({"aranan=S1", "depoNr=12"}));
        QVERIFY(sayfalar().empty());
        QVERIFY(dialog->cagrilar().empty());
    }

    void seriLotunVaryantiSorulur()
    {
        sv->setDefault(seriYolu, RestReply(200, serilotZarfi(1, Json::array({seriLot(50, 1, 5, "S2")}))));
        // A VARIANTREF other than 0 is looked up by id, with an empty search text. Two variants
        // come back, and the first is taken without a pick page.
        sv->enqueue(varyantYolu, RestReply(200, serilotZarfi(1, Json::array({varyant(50, "V5"), varyant(50, "V6")}))));
        const auto r = ara(QStringLiteral("S2"));
        QVERIFY(r);
        QCOMPARE((*r)["varyant"]["VARYANT_KODU"], Json("V5"));
        QCOMPARE((*r)["stok"]["UNIT_BARCODE"], Json("B50A"));
        QCOMPARE(alanlar(sv->requestsTo(varyantYolu)[0]), QStringList({"aranan=", "depoNr=7", "varyantID=5"}));

        // A variant answer that is no success, or holds nothing, leaves the variant out.
        sv->enqueue(varyantYolu, RestReply(200, serilotZarfi(2, Json::array({varyant(50, "V5")}))));
        // Code 2 is enough to drop the variant, even though a usable row came with it. The item
        // and its serial/lot stay in the result.
        const auto uyari = ara(QStringLiteral("S2"));
        QVERIFY(uyari && (*uyari)["varyant"].is_null() && !(*uyari)["stok"].is_null());
        sv->enqueue(varyantYolu, RestReply(200, serilotZarfi(1, Json::array())));
        const auto bos = ara(QStringLiteral("S2"));
        QVERIFY(bos && (*bos)["varyant"].is_null() && !(*bos)["stok"].is_null());
    }

    void seriLotYoksaVaryantAranir()
    {
        // An empty list with a success code is what moves the search on to variants; a failed
        // request ends it instead.
        sv->setDefault(seriYolu, RestReply(200, serilotZarfi(1, Json::array())));
        sv->setDefault(varyantYolu, RestReply(200, serilotZarfi(1, Json::array({varyant(60, "V60")}))));
        const auto r = ara(QStringLiteral("V60"));
        QVERIFY(r);
        QCOMPARE((*r)["stok"]["LOGICALREF"], Json(60));
        QCOMPARE((*r)["varyant"]["VARYANT_KODU"], Json("V60"));
        QVERIFY((*r)["seriLot"].is_null());
        // In this fallback the variant is searched by text, so the form carries no varyantID
        // field.
        QCOMPARE(alanlar(sv->requestsTo(varyantYolu)[0]), QStringList({"aranan=V60", "depoNr=7"}));
        QVERIFY(sayfalar().empty());

        const auto g = araGrupla(QStringLiteral("V60"));
        QVERIFY(g);
        QCOMPARE(grupRefleri(*g), QStringList({"60:1"}));
    }

    void hicbirSeyBulunmaz()
    {
        // No one signed in: the warehouse is 0.
        QVERIFY(bekle(QevLocalStorage().setLocalStorageString(QStringLiteral("personel"), std::nullopt)));
        sv->setDefault(seriYolu, RestReply(200, serilotZarfi(1, Json::array())));
        sv->setDefault(varyantYolu, RestReply(200, serilotZarfi(1, Json::array())));
        const auto r = ara(QStringLiteral("yok"));
        QVERIFY(r);
        // The three keys are present and null, which sets this result apart from the empty
        // optional of a failed request.
        QCOMPARE(*r, Json({{"stok", nullptr}, {"varyant", nullptr}, {"seriLot", nullptr}}));
        QCOMPARE(alanlar(sv->requestsTo(seriYolu)[0]), QStringList({"aranan=yok", "depoNr=0"}));
        const auto g = araGrupla(QStringLiteral("yok"));
        QVERIFY(g);
        QCOMPARE(*g, Json::array());
        QVERIFY(dialog->cagrilar().empty());
    }

    void birdenCokSeriLotSecilir()
    {
        const Json hitler = Json::array({seriLot(50, 2, 0, "A"), seriLot(60, 1, 0, "B"), seriLot(50, 1, 0, "C")});
        sv->setDefault(seriYolu, RestReply(200, serilotZarfi(1, hitler)));
        // The page hands back the chosen hits with the quantities typed in. Hit C is left out, so
        // the result must follow the answer and not the full list.
        Json secilen = Json::array({hitler[0], hitler[1]});
        secilen[0]["KULLANILACAK_MIKTAR"] = 2.0;
        secilen[1]["KULLANILACAK_MIKTAR"] = 1.0;

        dialog->cevapla(secilen);
        const auto r = ara(QStringLiteral("X"));
        QVERIFY(r);
        QCOMPARE((*r)["stok"]["LOGICALREF"], Json(60)); // the last hit found
        QCOMPARE((*r)["seriLot"], secilen[1]);
        QCOMPARE(int(sayfalar().size()), 1);
        QCOMPARE(sayfalar()[0].tur, QStringLiteral("seriLot"));
        QCOMPARE(sayfalar()[0].mod, 3);
        QCOMPARE(sayfalar()[0].liste, hitler);
        QCOMPARE(sayfalar()[0].secili, Json::array());
        QCOMPARE(int(dialog->cagrilar("page").size()), 1);

        // An answer serves one page, so it is given again before the second search.
        dialog->cevapla(secilen);
        const auto g = araGrupla(QStringLiteral("X"));
        QVERIFY(g);
        QCOMPARE(grupRefleri(*g), QStringList({"60:1"})); // a later serial/lot hit replaces the earlier
        QVERIFY(sv->requestsTo(varyantYolu).isEmpty());
    }

    void birdenCokVaryantSecilir()
    {
        const Json hitler = Json::array({varyant(50, "V1"), varyant(60, "V2"), varyant(70, "V3")});
        sv->setDefault(seriYolu, RestReply(200, serilotZarfi(1, Json::array())));
        sv->setDefault(varyantYolu, RestReply(200, serilotZarfi(1, hitler)));
        // The picks are in the reverse order of the hits, so the checks below can tell pick order
        // from server order.
        Json secilen = Json::array({hitler[1], hitler[0]});
        secilen[0]["GIRILEN_MIKTAR"] = 3.0;
        secilen[1]["GIRILEN_MIKTAR"] = 1.0;
        // The variant page answers with an object of two lists, whereas the serial/lot page
        // answers with a plain array.
        const Json sayfaCevabi = {{"VARYANT_LISTESI", secilen}, {"SERILOT_LISTESI", Json::array()}};

        dialog->cevapla(sayfaCevabi);
        const auto g = araGrupla(QStringLiteral("V"));
        QVERIFY(g);
        // A variant names no unit, so both unit lines of item 50 come along, giving "50:2". Unlike
        // serial/lot hits, the picks add up instead of replacing each other.
        QCOMPARE(grupRefleri(*g), QStringList({"60:1", "50:2"})); // appended in pick order
        QCOMPARE(int(sayfalar().size()), 1);
        QCOMPARE(sayfalar()[0].tur, QStringLiteral("varyant"));
        QCOMPARE(sayfalar()[0].mod, 0);
        QCOMPARE(sayfalar()[0].liste, hitler);

        dialog->cevapla(sayfaCevabi);
        const auto r = ara(QStringLiteral("V"));
        QVERIFY(r);
        // With a single result the last pick wins, here item 50 with V1.
        QCOMPARE((*r)["stok"]["LOGICALREF"], Json(50));
        QCOMPARE((*r)["varyant"], secilen[1]);
        QVERIFY((*r)["seriLot"].is_null());
    }

    void sayfaKapatilirsaBulunamaz_data()
    {
        QTest::addColumn<bool>("seri");
        QTest::newRow("serial/lot page") << true;
        QTest::newRow("variant page") << false;
    }
    void sayfaKapatilirsaBulunamaz()
    {
        QFETCH(bool, seri);
        const Json iki = seri ? Json::array({seriLot(50, 1, 0, "A"), seriLot(60, 1, 0, "B")})
                              : Json::array({varyant(50, "V1"), varyant(60, "V2")});
        sv->setDefault(seriYolu, RestReply(200, serilotZarfi(1, seri ? iki : Json::array())));
        // The variant lookup would have an answer in both rows, so the request check at the end
        // would notice a fallback after the serial/lot page was closed.
        sv->setDefault(varyantYolu, RestReply(200, serilotZarfi(1, iki)));
        const auto r = ara(QStringLiteral("A")); // unanswered: the page was closed
        QVERIFY(r);
        QVERIFY((*r)["stok"].is_null() && (*r)["varyant"].is_null() && (*r)["seriLot"].is_null());
        const auto g = araGrupla(QStringLiteral("A"));
        QVERIFY(g);
        QCOMPARE(*g, Json::array());
        // One page for each of the two searches; the first being closed does not keep the second
        // from asking.
        QCOMPARE(int(dialog->cagrilar("page").size()), 2);
        QVERIFY(dialog->cagrilar("alert").empty());
        if (seri)
            QVERIFY(sv->requestsTo(varyantYolu).isEmpty()); // a closed page does not fall back to variants
    }

    void yerelOlmayanUrunUyarilirDigerleriSayilir()
    {
        const Json hitler = Json::array({seriLot(50, 1, 0, "A"), seriLot(70, 1, 0, "B")});
        sv->setDefault(seriYolu, RestReply(200, serilotZarfi(1, hitler)));
        // Both hits are picked, but item 70 has no local row. It must cost one warning and leave
        // the result for item 50 in place.
        dialog->cevapla(hitler);
        const auto r = ara(QStringLiteral("A"));
        QVERIFY(r);
        QCOMPARE((*r)["stok"]["LOGICALREF"], Json(50)); // the unknown later hit changes nothing
        QCOMPARE((*r)["seriLot"]["SERILOTNO"], Json("A"));
        auto alertler = dialog->cagrilar("alert");
        QCOMPARE(int(alertler.size()), 1);
        QCOMPARE(alertler[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(alertler[0].metin, Static::getLangData("seri_lot_bilgisine_ulasildi_urun_bilgisine_ulasilmadi"));
        QVERIFY(alertler[0].metin != QStringLiteral("seri_lot_bilgisine_ulasildi_urun_bilgisine_ulasilmadi"));

        // Clears the recorded calls, so the alert count below belongs to the second search.
        dialog->temizle();
        sv->setDefault(seriYolu, RestReply(200, serilotZarfi(1, Json::array())));
        sv->setDefault(varyantYolu, RestReply(200, serilotZarfi(1, Json::array({varyant(70, "V")}))));
        // Built here instead of going through araGrupla, because the address of the screen is
        // needed to check the context of the alert.
        QObject ekran;
        BllViewStokKarti repo;
        const auto g = bekle(repo.serilotVaryantStokAra(&ekran, QStringLiteral("V"), 1));
        QVERIFY(g);
        QCOMPARE(*g, Json::array());
        alertler = dialog->cagrilar("alert");
        QCOMPARE(int(alertler.size()), 1);
        QCOMPARE(alertler[0].metin, Static::getLangData("varyant_bilgisine_ulasildi_urun_bilgisine_ulasilmadi"));
        QCOMPARE(alertler[0].context, &ekran); // on the given screen
    }

    void basarisizIstekSonucuBosYapar_data()
    {
        QTest::addColumn<bool>("seriBasarisiz");
        QTest::newRow("serial/lot request") << true;
        QTest::newRow("variant request") << false;
    }
    void basarisizIstekSonucuBosYapar()
    {
        QFETCH(bool, seriBasarisiz);
        // In the first row the serial/lot call itself fails. In the second it succeeds with an
        // empty list, so the search goes on to the variant call, which fails with code 99.
        sv->setDefault(seriYolu, seriBasarisiz ? RestReply(500, "hata") : RestReply(200, serilotZarfi(1, Json::array())));
        sv->setDefault(varyantYolu, RestReply(200, serilotZarfi(99, nullptr)));
        QVERIFY(!ara(QStringLiteral("A")));
        QVERIFY(!araGrupla(QStringLiteral("A")));
        // A failed request is told to the caller through the missing value alone; no dialog comes
        // from the search itself.
        QVERIFY(dialog->cagrilar().empty());
    }

    void ekranGidinceDevamEtmez()
    {
        // The screen closes while the server is still answering: nothing more is asked or
        // shown, and the caller gets no result.
        sv->setDefault(seriYolu, RestReply(200, serilotZarfi(1, Json::array())).after(300ms));
        // If the search went on, this variant of the unknown item 70 would cause a request and a
        // warning, and both are checked to be absent.
        sv->setDefault(varyantYolu, RestReply(200, serilotZarfi(1, Json::array({varyant(70, "V")}))));
        auto *ekran = new QObject;
        auto *repo = new BllViewStokKarti;
        QObject::connect(ekran, &QObject::destroyed, [repo] { delete repo; }); // the screen owns its repository
        // The screen goes at about 50 ms, while the answer takes 300 ms. The repository is deleted
        // with it, so the search resumes after its own object is gone and must not touch any
        // member from then on.
        QTimer::singleShot(50, ekran, [ekran] { ekran->deleteLater(); });
        // Both pointers are dangling once this returns; the checks below use the server and the
        // dialog service instead.
        const auto g = bekle(repo->serilotVaryantStokAra(ekran, QStringLiteral("V"), 1));
        QVERIFY(!g);
        QVERIFY(sv->requestsTo(varyantYolu).isEmpty());
        QVERIFY(dialog->cagrilar().empty());
    }
};

QEV_TEST_CLASS(SeriLotVaryantTest)
#include "serilotvaryanttest.moc"
