// The picking list's sums per item, salesman and warehouse, its order picker, and the
// customer distribution grouped by customer.
#include "dagitimfixture.h"
#include "pages/belge_islemleri/dagitim/musteridagilimipage.h"
#include "pages/belge_islemleri/dagitim/uruntoplamapage.h"
#include "qevtestregistry.h"

using namespace dagitimtest;

namespace {
// Without a quantity the URUN_MIKTAR key is left out entirely. The item code is a parameter of its
// own because it is not part of the summing key.
Json satir(const char *ad, const char *satici, const char *depo, std::optional<Json> miktar, const char *kod = "K1")
{
    Json s{{"URUN_KODU", kod}, {"URUN_ADI", ad}, {"SATIS_ELEMANI", satici}, {"DEPO_ADI", depo}, {"BIRIM_ADI", "ADET"},
           {"CARI_ADI", "Kaya"}, {"BASLIK_ACIKLAMA", "DE-1"}};
    if (miktar)
        s["URUN_MIKTAR"] = *miktar;
    return s;
}
// Writes each row as name/salesman/warehouse and sum, for example "X/Ali/D1 5". A sum that is
// missing or unreadable shows as -1, which no expected list contains.
QStringList toplamlar(DagitimListeSayfasi *p)
{
    QStringList l;
    for (const Json &r : p->satirlar())
        l << QStringLiteral("%1/%2/%3 %4")
                 .arg(QevAlan::duzMetin(r, "URUN_ADI"), QevAlan::duzMetin(r, "SATIS_ELEMANI"), QevAlan::duzMetin(r, "DEPO_ADI"))
                 .arg(QevAlan::ondalik(r, "URUN_MIKTAR").value_or(-1));
    return l;
}
} // namespace

// Both pages read the same path, but only the picking list merges lines; the customer distribution
// shows them as they come. The picking list also asks for an order first, so its tests either
// queue an answer for that picker or leave it without one.
class UrunToplamaTest : public QObject
{
    Q_OBJECT
    DagitimMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void linesAreSummedPerItemSalesmanAndWarehouse()
    {
        // X/Ali/D1 adds 2 and 3, and the line without a quantity adds nothing, giving 5. "AB" with
        // "C" and "A" with "BC" read the same when simply joined, so they show that the key parts
        // are kept apart: 1 for the first and 4 + 2 = 6 for the second.
        m.cevap("/Belge/MusteriDagilimiListesi",
                zarf(1, Json::array({satir("X", "Ali", "D1", 2.0), satir("X", "Ali", "D1", 3.0, "K2"),
                                     satir("X", "Veli", "D1", 1.0), satir("X", "Ali", "D1", std::nullopt),
                                     satir("AB", "C", "D1", 1.0), satir("A", "BC", "D1", 4), satir("A", "BC", "D1", 2)})));
        m.dialogs->cevapla(Json{{"ID", 11}, {"FIS_NO", "DE-1"}});
        auto *p = new UrunToplamaPage;
        QSignalSpy secildi(p, &UrunToplamaPage::emirSecildi);
        m.it(p);
        QVERIFY(m.cagrilar("page").empty()); // the picker comes 150 ms later
        QVERIFY(secildi.wait(2000));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("DagitimEmriPage"));
        QCOMPARE(m.cagrilar("page")[0].veri["barierDismissible"], Json(false));
        QVERIFY(yuklenmisBekle(p));
        QCOMPARE(m.istekler("/Belge/MusteriDagilimiListesi").first().form,
                 (RestFields{{"aranan", ""}, {"dagitimEmriID", "11"}}));
        // The sums stand in the order in which each combination first appears in the reply, not
        // sorted.
        QCOMPARE(toplamlar(p), (QStringList{"X/Ali/D1 5", "X/Veli/D1 1", "AB/C/D1 1", "A/BC/D1 6"}));
        QCOMPARE(p->satirlar()[0]["URUN_KODU"], Json("K1")); // two codes under one name: the first line's
        // The quantities 4 and 2 were whole numbers, yet their sum must be a floating-point value.
        QVERIFY(p->satirlar()[3]["URUN_MIKTAR"].is_number_float());
        QCOMPARE(basliklar(p), (QStringList{"Ürün Kodu", "Ürün Adı", "Miktar", "Ürün Birim", "Özel Kod", "Özel Kod 4",
                                            "Satıcı", "Ambar", "Dağıtım Emri"}));
    }

    // The sums are made from the reply's bytes: a line's keys may come in any order, a
    // text may be escaped, a key field may be missing or no text (it keys as the empty
    // text), and the first line's other fields stand as they came.
    void linesAreSummedAsTheyStandInTheReply()
    {
        // The first two lines must merge into 1.5 + 2 = 3.5 despite their different key order. The
        // last two merge as well, since a missing warehouse and the number 7 both key as empty
        // text, and the line without a quantity leaves the sum at 1.
        const Json satirlar = Json::array(
            {Json{{"URUN_ADI", "Çay \"Rize\""}, {"SATIS_ELEMANI", "Ali"}, {"DEPO_ADI", "D1"}, {"URUN_MIKTAR", 1.5},
                  {"BASLIK_ACIKLAMA", "DE-1"}, {"URUN_KODU", "K1"}},
             Json{{"URUN_MIKTAR", 2}, {"DEPO_ADI", "D1"}, {"URUN_KODU", "K9"}, {"SATIS_ELEMANI", "Ali"},
                  {"URUN_ADI", "@ay \"Rize\""}},
             Json{{"URUN_ADI", "Su"}, {"SATIS_ELEMANI", "Ali"}, {"URUN_OZEL_KOD4", Json::array({"a", 1})}},
             Json{{"URUN_ADI", "Su"}, {"SATIS_ELEMANI", "Ali"}, {"DEPO_ADI", 7}, {"URUN_MIKTAR", 1}}});
        // The second line's name with its first letter escaped.
        QByteArray govde = QByteArray::fromStdString(
            Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", satirlar}, {"SonucEx", nullptr}}.dump());
        // The escape is put into the finished bytes, because a backslash in the Json value would
        // itself be escaped by dump() and arrive as plain text.
        govde.replace("@ay", "\\u00c7ay");
        m.cevap("/Belge/MusteriDagilimiListesi", RestReply(200, govde));
        auto *p = new UrunToplamaPage;
        m.it(p);
        QVERIFY(yuklenmisBekle(p));
        QCOMPARE(m.uyarilar(), QStringList());
        QCOMPARE(toplamlar(p), (QStringList{QString::fromUtf8("Çay \"Rize\"/Ali/D1 3.5"), "Su/Ali/ 1"}));
        const std::vector<Json> r = p->satirlar();
        QCOMPARE(r[0]["URUN_KODU"], Json("K1"));
        QCOMPARE(r[0]["BASLIK_ACIKLAMA"], Json("DE-1"));
        QCOMPARE(r[1]["BASLIK_ACIKLAMA"], Json());
        // The first line had no warehouse, so null is expected here and not the 7 of the line
        // merged into it.
        QCOMPARE(r[1]["DEPO_ADI"], Json());
        // A field holding an array takes no part in the summing and must keep its structure,
        // including the mix of text and number.
        QCOMPARE(r[1]["URUN_OZEL_KOD4"].dump(), std::string(R"(["a",1])"));
    }

    void aLineThatIsNoMapRefusesTheReply()
    {
        // The 5 stands where a line object belongs. The first line is valid, yet it must not
        // appear either: the reply is taken whole or not at all.
        m.cevap("/Belge/MusteriDagilimiListesi", zarf(1, Json::array({satir("X", "Ali", "D1", 2.0), 5})));
        auto *p = new UrunToplamaPage;
        m.it(p);
        QVERIFY(yuklenmisBekle(p));
        QCOMPARE(m.uyarilar(), QStringList{kHata});
        QCOMPARE(p->satirlar().size(), size_t(0));
    }

    void nothingChosenAsksForMinusOneAndAFailureKeepsTheRows()
    {
        m.cevap("/Belge/MusteriDagilimiListesi", zarf(1, Json::array({satir("X", "Ali", "D1", 2.0)})));
        auto *p = new UrunToplamaPage;
        m.it(p);
        QVERIFY(yuklenmisBekle(p));
        // No answer was queued for the order picker, so the page goes on with -1 and still loads
        // its list.
        QCOMPARE(m.istekler("/Belge/MusteriDagilimiListesi").first().field("dagitimEmriID"), QStringLiteral("-1"));
        // The body is no JSON. Because the swap comes after a good load, the search fails while
        // the earlier sum is on screen, and that sum has to stay.
        m.cevap("/Belge/MusteriDagilimiListesi", RestReply(200, "bozuk"));
        yaz(p->aramaCubugu(), QStringLiteral("X"), true);
        QVERIFY(yuklenmisBekle(p));
        QCOMPARE(m.uyarilar(), QStringList{kHata});
        QCOMPARE(toplamlar(p), QStringList{"X/Ali/D1 2"});
    }

    void theCustomerDistributionIsGroupedByCustomer()
    {
        // The two lines agree in item, salesman and warehouse, so the picking list would merge
        // them into 5; here both must remain.
        m.cevap("/Belge/MusteriDagilimiListesi", zarf(1, Json::array({satir("X", "Ali", "D1", 2.0), satir("X", "Ali", "D1", 3.0)})));
        auto *p = new MusteriDagilimiPage;
        QVERIFY(yuklenmisBekle(m.it(p)));
        QCOMPARE(m.istekler("/Belge/MusteriDagilimiListesi").first().form,
                 (RestFields{{"aranan", ""}, {"dagitimEmriID", "-1"}}));
        QCOMPARE(p->satirlar().size(), size_t(2)); // unchanged
        QCOMPARE(p->tablo()->gruplama(), QStringList{"CARI_ADI"});
        const auto &s = *p->tablo()->columns();
        QCOMPARE(basliklar(p), (QStringList{"Ürün Adı", "Miktar", "Ürün Birim", "Cari", "İrsaliye Tarihi",
                                            "İrsaliye Numarası", "Satıcı", "Ambar"}));
        // The item name has only a minimum width, while the quantity and unit columns have fixed
        // ones.
        QCOMPARE(s[0].minWidth, 400.0);
        QCOMPARE(s[1].width, std::optional<double>(120));
        QCOMPARE(s[1].cellType, EnmCellType::money);
        QCOMPARE(s[2].width, std::optional<double>(150));
    }
};

QEV_TEST_CLASS(UrunToplamaTest)
#include "toplamatest.moc"
