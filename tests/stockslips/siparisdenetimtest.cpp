// The controlled dispatch of ERP orders against the REST stand-in: the order list (what
// is still to ship, its tabs and shipping states, the fixed span, replies that fail), the
// check of scans against the order's open quantities, one at a time, what an add stores,
// and the approval: the comparison, the check reported to the server (mode 1) or a local
// invoice made of the scanned lines (mode 2), which never touch a local document whose
// number equals the order's reference.
#include "sevkfixture.h"
#include "classes/qevgorev.h"
#include "classes/yetki.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrolluonaysiparispage.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrollusevksiparispage.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkislemleriback.h"
#include "qevtestregistry.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwyanpanel.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QToolButton>

using namespace sevktest;

namespace siparisdenetimtest {

// The order's server reference. Scanned lines are not stored under this number itself but under
// kontrolListesi(kSiparis), which keeps them apart from a local document whose PK_ID happens to be
// 4500.
constexpr qint64 kSiparis = 4500;
constexpr qint64 kSiparisCari = 7;
const char *const kDetaylar = "/Belge/LogoSiparisDetaylari";
const char *const kOnline = "/Malzeme/OnlineStokAra";

Json siparis(const Json &ekler = Json::object())
{
    // By default a sales order (TRCODE 1) of 10 with nothing shipped; ekler is merged last and
    // overrides any of it.
    Json s{{"LOGICALREF", kSiparis}, {"CLIENTREF", kSiparisCari},      {"CLCARD_DEFINITION", "Deniz Market"},
           {"TRCODE", 1},           {"SOURCEINDEX", 3},        {"SALESMANREF", 702},
           {"FICHENO", "SIP-1"},    {"TOPLAM_MIKTAR", 10.0},   {"SEVKEDILEN_MIKTAR", 0.0}};
    s.update(ekler);
    return s;
}

// An order line of item `stok` in unit 5.
Json siparisSatiri(qint64 ref, qint64 stok, double miktar, double sevk, const char *aciklama, const Json &ekler = Json::object())
{
    Json s{{"LOGICALREF", ref}, {"STOCKREF", stok},      {"UOMREF", 5},       {"CODE", "K" + std::to_string(stok)},
           {"IS_DEFINITION", aciklama}, {"LINEEXP", aciklama}, {"LINETYPE", 0}, {"AMOUNT", miktar},
           {"SHIPPEDAMOUNT", sevk},     {"PRICE", 10.0},       {"VAT", 8.0},   {"VATINC", 0}, {"CURRENCY", 0}};
    s.update(ekler);
    return s;
}

// The online hit of item `stok` as the server finds it.
Json hit(qint64 stok)
{
    // UNITLINEREF 5 equals the UOMREF of siparisSatiri, so a hit matches an order line by item and
    // unit. Its VAT of 18 differs from the order line's 8, which lets a test tell where a stored
    // rate came from.
    return Json{{"STOK_KARTI", Json{{"LOGICALREF", stok}, {"CODE", "K" + std::to_string(stok)}, {"NAME", "Ürün"},
                                    {"UNITLINEREF", 5}, {"UNITSETREF", 3}, {"VAT", 18.0}, {"CARDTYPE", 1},
                                    {"CIKIS", 50.0}, {"UNITLINE_NAME", "ADET"}}}};
}

// Sorting by PK_ID puts the lines in the order they were added, which the tests rely on when they
// read l[0] and l[1].
Rows taranan() { return DocBackMachine::satirlarNerede("ORDFICHEREF = ? order by PK_ID", {SevkIslemleriBack::kontrolListesi(kSiparis)}); }
// A missing amount reads as -1, so it can't pass for a real quantity in a comparison.
double miktarOf(const Json &r) { return QevAlan::ondalik(r, "AMOUNT").value_or(-1); }
// A query that fails gives no rows, so the size check in the calling test fails before a row is
// read.
Rows basliklar(const std::string &kosul)
{
    auto r = BaseRepository("M_ORDER_FICHE").execRawQuerySelect("select * from M_ORDER_FICHE where " + kosul);
    return r ? *r : Rows{};
}

} // namespace siparisdenetimtest

using namespace siparisdenetimtest;

class SiparisDenetimTest : public QObject
{
    Q_OBJECT
    SevkMakinesi m;

    // Opens the check page on the given order lines. Both replies are set before the page is
    // shown, and the spy is attached before m.it(p), so no early signal is missed. Loading counts
    // as done after the second listelendi; the wait's result is dropped, so a page that never
    // loads shows up in the caller's own checks.
    KontrolluOnaySiparisPage *ac(const Json &satirlar, int mod = 1, int yon = 1, const Json &s = siparis())
    {
        m.cevap(kDetaylar, zarf(1, satirlar));
        m.cevap("/Musteri/CariGetirID", zarf(1, Json::array({Json{{"LOGICALREF", kSiparisCari}, {"DEFINITION_", "Deniz Market"}}})));
        auto *p = new KontrolluOnaySiparisPage(s, mod, yon);
        QSignalSpy geldi(p, &KontrolluOnaySiparisPage::listelendi);
        m.it(p);
        (void)QTest::qWaitFor([&] { return geldi.size() >= 2; }, 3000);
        return p;
    }
    // One scan of item `stok`: the online search finds it alone.
    void tara(KontrolluOnaySiparisPage *p, qint64 stok, int n = 1)
    {
        m.cevap(kOnline, zarf(1, Json::array({hit(stok)})));
        // The tasks are started without waiting for one another, so n scans arrive as a quick
        // burst and the page itself has to take them in turn. The single reply set above answers
        // all of them. Callers wait with sesler().
        for (int i = 0; i < n; ++i)
            QevGorev::baslat(p->stokAra({}));
    }
    // Each scan ends in one sound, success or error, so the number played tells how many scans are
    // through. The count runs over the whole test: after four scans, a fifth is awaited with
    // sesler(5), not sesler(1).
    bool sesler(int n) { return m.bekle([&] { return m.ses->calinan.size() >= n; }); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(DocBackMachine::cariKoy(DocBackMachine::kart(kSiparisCari, Json{{"DEFINITION_", "Deniz Market"}})));
    }
    void cleanup()
    {
        Yetki::sayfalar() = Json::array();
        m.kapat();
    }

    // The code depends on both arguments: in mode 1 it equals yon, in mode 2 sales give 8, and in
    // mode 3 a purchase gives 1, the same number that stands for sales in mode 1.
    void theTransactionCode_data()
    {
        QTest::addColumn<int>("mod");
        QTest::addColumn<int>("yon");
        QTest::addColumn<qint64>("kod");
        QTest::newRow("check, sales") << 1 << 1 << qint64(1);
        QTest::newRow("check, purchase") << 1 << 2 << qint64(2);
        QTest::newRow("invoice, sales") << 2 << 1 << qint64(8);
        QTest::newRow("dispatch note, purchase") << 3 << 2 << qint64(1);
    }
    void theTransactionCode()
    {
        QFETCH(int, mod);
        QFETCH(int, yon);
        QFETCH(qint64, kod);
        QCOMPARE(SevkIslemleriBack::trCodeGetir(mod, yon), kod);
    }

    void theListShowsWhatIsLeftToShip()
    {
        Yetki::sayfalar() = Json::array({Json{{"PAGE_ID", 55}, {"PAGE_NAME", "Sipariş Kontrol"}, {"CULTURE", "tr-TR"},
                                              {"C_ACCESS", true}, {"PAGE_COMPONENT", "KontrolluSevkPageSiparisKontrol"}}});
        // Five orders, one for each case: shipped 10 of 10, shipped 4 of 10, nothing shipped, 4 of
        // 10 but closed, and a purchase. The first is dropped while loading, so siparisler() holds
        // four; the purchase is held too and merely filtered out by the sales tab, which shows
        // three.
        m.cevap("/Belge/LogoSiparisListesi",
                zarf(2, Json::array({siparis(Json{{"FICHENO", "TAMAM"}, {"SEVKEDILEN_MIKTAR", 10.0}}),
                                     siparis(Json{{"FICHENO", "KISMEN"}, {"SEVKEDILEN_MIKTAR", 4.0}, {"SPECODE", "ONAYLI"}}),
                                     siparis(Json{{"FICHENO", "HIC"}, {"SLSMAN_DEFINITION", "Ahmet"}, {"DEPO_ADI", "Merkez"}}),
                                     siparis(Json{{"FICHENO", "KAPALI"}, {"SEVKEDILEN_MIKTAR", 4.0}, {"CLOSED", 1}}),
                                     siparis(Json{{"FICHENO", "ALIS"}, {"TRCODE", 2}})})));
        // Taken before the page is built, since the page sets its span from the current time; the
        // end of the span is then checked to lie within five seconds of this moment.
        const QDateTime once = QDateTime::currentDateTime();
        auto *p = new KontrolluSevkSiparisPage(1, QStringLiteral("KontrolluSevkPageSiparisKontrol"));
        QSignalSpy y(p, &KontrolluSevkSiparisPage::yuklendi);
        m.it(p);
        QVERIFY(y.wait(3000));
        QCOMPARE(p->baslik(), QStringLiteral("Sipariş Kontrol"));
        const RestRequest r = m.istekler("/Belge/LogoSiparisListesi").first();
        QCOMPARE(r.fieldNames(), (QStringList{"tarih1", "tarih2", "aranan", "slsman_ref", "status", "specode", "cari_id",
                                              "skip", "take", "yetkiliDepoIdArray"}));
        const QString bicim = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
        const QDateTime t1 = QDateTime::fromString(r.field("tarih1"), bicim), t2 = QDateTime::fromString(r.field("tarih2"), bicim);
        // 864000 seconds are ten days of 86400 seconds each.
        QCOMPARE(t1.secsTo(t2), 864000);
        QVERIFY(qAbs(t2.msecsTo(once)) < 5000);
        QCOMPARE(r.field("status"), QStringLiteral("4"));
        QCOMPARE(r.field("take"), QStringLiteral("1000"));
        QCOMPARE(r.field("yetkiliDepoIdArray"), QStringLiteral("[]"));

        // The sales tab: all but the one shipped in full and the purchase.
        QCOMPARE(p->gosterilen().size(), size_t(3));
        QCOMPARE(p->liste()->satirSayisi(), 3);
        const auto g0 = p->satirGorunumu(0), g1 = p->satirGorunumu(1), g2 = p->satirGorunumu(2);
        QCOMPARE(g0.durum, Static::getLangData("bir_kismi_sevk_edilmis"));
        QCOMPARE(g0.renk.name(), QColor(0x67, 0x3A, 0xB7).name());
        // The row counts as checked because of its SPECODE, not because of its quantities: KISMEN
        // carries ONAYLI and gets the green title, while HIC below has no SPECODE and stays black.
        QVERIFY(g0.kontrolSaglandi);
        QCOMPARE(g0.baslikRengi.name(), QColor(0x43, 0xA0, 0x47).name());
        QCOMPARE(g1.durum, Static::getLangData("henuz_sevkiyat_yapilmamis"));
        QCOMPARE(g1.renk.name(), QwTema::kGri.name());
        QCOMPARE(g1.altBaslik, QStringLiteral("Ahmet  |  HIC  |  Merkez"));
        QVERIFY(!g1.kontrolSaglandi);
        QCOMPARE(g1.baslikRengi.name(), QColor(Qt::black).name());
        // CLOSED outranks the quantities: this order shipped 4 of 10, as KISMEN did, yet it reads
        // as shipped in full.
        QCOMPARE(g2.durum, Static::getLangData("tumu_sevk_edilmis"));
        QTest::mouseClick(p->sekmeButonu(1), Qt::LeftButton);
        QCOMPARE(p->liste()->satirSayisi(), 1);
        QVERIFY(p->satirGorunumu(0).altBaslik.contains(QStringLiteral("ALIS")));

        // A tap on a row opens its check; closing it loads the list again.
        QTest::mouseClick(p->sekmeButonu(0), Qt::LeftButton);
        // Counted before the tap, so that closing the check can be held to exactly one further
        // request.
        const int istekSayisi = int(m.istekler("/Belge/LogoSiparisListesi").size());
        const QRect alan = p->liste()->satirAlani(1, true);
        QVERIFY(!alan.isEmpty());
        QTest::mouseClick(p->liste()->viewport(), Qt::LeftButton, {}, alan.center());
        KontrolluOnaySiparisPage *kontrol = nullptr;
        QVERIFY(m.bekle([&] { return (kontrol = m.nav->findChild<KontrolluOnaySiparisPage *>()) != nullptr; }));
        QCOMPARE(QevAlan::duzMetin(kontrol->siparis(), "FICHENO"), QStringLiteral("HIC"));
        QSignalSpy kapandi(p, &KontrolluSevkSiparisPage::siparisKapandi);
        m.nav->removeRoute(kontrol);
        // The signal may already be emitted inside removeRoute, in which case wait() sees no new
        // one and returns false; the second condition accepts a signal that came early.
        QVERIFY(kapandi.wait(3000) || !kapandi.isEmpty());
        QVERIFY(m.bekle([&] { return int(m.istekler("/Belge/LogoSiparisListesi").size()) == istekSayisi + 1; }));

        // A failed reply keeps the rows; a reload sends the same span.
        m.cevap("/Belge/LogoSiparisListesi", zarf(99, Json()));
        runTask(p->sistemSiparisleriGetir());
        QCOMPARE(p->siparisler().size(), size_t(4));
        // The dates are compared as sent, down to the millisecond, so a span worked out anew at
        // each load would differ from the first request's.
        QCOMPARE(m.istekler("/Belge/LogoSiparisListesi").last().field("tarih1"), r.field("tarih1"));
        QCOMPARE(m.istekler("/Belge/LogoSiparisListesi").last().field("tarih2"), r.field("tarih2"));
    }

    // The same warehouse setting is read for two users: the first, made with 3, is limited to
    // warehouses 0 and 2, while the one made with 1 sends an empty array. The expected numbers are
    // those of NR, not of LOGICALREF, which runs 1, 2, 3 here.
    void aRightsUserAsksForHisWarehouses()
    {
        QVERIFY(LinesMachine::kullanici(3, Json{{"AMBAR_YETKI", Json{{"YETKILI_DEPOLAR", "[0,2]"}}}}));
        QVERIFY(LinesMachine::koy("M_WAREHOUSE", Json{{"LOGICALREF", 1}, {"NR", 0}, {"NAME", "Merkez"}}));
        QVERIFY(LinesMachine::koy("M_WAREHOUSE", Json{{"LOGICALREF", 2}, {"NR", 2}, {"NAME", "Şube"}}));
        QVERIFY(LinesMachine::koy("M_WAREHOUSE", Json{{"LOGICALREF", 3}, {"NR", 5}, {"NAME", "Başka"}}));
        QCOMPARE(QString::fromStdString(SevkIslemleriBack::yetkiliDepoIdArray()), QStringLiteral("[0,2]"));
        QVERIFY(LinesMachine::kullanici(1, Json{{"AMBAR_YETKI", Json{{"YETKILI_DEPOLAR", "[0,2]"}}}}));
        QCOMPARE(QString::fromStdString(SevkIslemleriBack::yetkiliDepoIdArray()), QStringLiteral("[]"));
    }

    void scansAreCheckedAgainstWhatIsLeft()
    {
        // 5 ordered, 2 shipped: three scans pass, the fourth is refused.
        KontrolluOnaySiparisPage *p = ac(Json::array({siparisSatiri(91, 10, 5, 2, "Elma"),
                                                      Json{{"LINETYPE", 2}, {"LINENET", 1.0}}}));
        // The LINETYPE 2 entry is left out while loading; it has no STOCKREF, so no scan could
        // ever fill it.
        QCOMPARE(p->siparisSatirlari().size(), size_t(1));
        // The test window is narrow: the order's lines stay hidden until the settings button.
        QVERIFY(!p->icerikGosteriliyor());
        QVERIFY(p->siparisPaneli()->isHidden());
        QTest::mouseClick(p->ayarButonu(), Qt::LeftButton);
        QVERIFY(!p->siparisPaneli()->isHidden());
        QCOMPARE(m.istekler(kDetaylar).last().fieldNames(), QStringList{"orfiche_ref"});
        QCOMPARE(m.istekler("/Musteri/CariGetirID").last().field("cari_id"), QStringLiteral("7"));
        // Scans change the lines they touch: neither list is made anew.
        QSignalSpy siparisYeni(p->siparisListesi()->model(), &QAbstractItemModel::modelReset);
        QSignalSpy taramaYeni(p->taramaListesi()->model(), &QAbstractItemModel::modelReset);
        // The four scans start together, and each must see what the one before it stored: 5 - 2 =
        // 3 are open, so the amounts 1, 2 and 3 pass and 4 is refused. If the checks overlapped,
        // several would read the same old amount and too many would pass.
        tara(p, 10, 4);
        QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
        QVERIFY(sesler(4));
        // The exact counts below also forbid an extra sound or alert, so late work gets time to
        // show itself first.
        QTest::qWait(200);
        QCOMPARE(m.cagrilar("alert")[0].metin, Static::getLangData("kullanim_miktarinin_uzerine"));
        QCOMPARE(m.ses->calinan.count(QStringLiteral("assets/sounds/barkod-basarili.mp3")), 3);
        QCOMPARE(m.ses->calinan.count(QStringLiteral("assets/sounds/barkod-hata.mp3")), 1);
        const Rows l = taranan();
        QCOMPARE(l.size(), size_t(1));
        // Three scans of one item raise one line's amount to 3 instead of adding three lines.
        QCOMPARE(miktarOf(l[0]), 3.0);
        QCOMPARE(QevAlan::tamSayi(l[0], "CLIENTREF"), std::optional<qint64>(kSiparisCari));
        QCOMPARE(QevAlan::tamSayi(l[0], "TRCODE"), std::optional<qint64>(1));
        // Not complete: the order asks for 5.
        QVERIFY(!p->taramaTamamlandi(0));
        QCOMPARE(p->taramaListesi()->satirSayisi(), 1);
        QCOMPARE(p->taramaGorunumu(0).satirlar.value(2).metin, QStringLiteral("3 ") + QevAlan::duzMetin(l[0], "UNITLINE_NAME"));
        QCOMPARE(siparisYeni.size(), 0);
        QCOMPARE(taramaYeni.size(), 0);
        QVERIFY(!p->kalemTamamlandi(l[0]));

        // Another item, or the order's item in another unit: a wrong item.
        tara(p, 20);
        QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 2; }));
        QCOMPARE(m.cagrilar("alert")[1].metin, Static::getLangData("yanlis_urun_girisi"));
        // Here the argument has the form of a stored line, with STOCKREF and UOMREF; theCandidates
        // passes the form of an item card, with LOGICALREF and UNITLINEREF. A message in the
        // result means refusal, and an empty optional means the quantity is allowed.
        QVERIFY(p->kontrolMesaji(Json{{"STOCKREF", 10}, {"UOMREF", 6}}, true, 0));
    }

    // Shows how an order line is picked for a scan. When several lines fit the item, siteID
    // narrows them: 0 keeps the ordinary ones and 1 the promotion. A single line is taken as it
    // is, so a lone promotion line accepts siteID 0, but two promotion lines are narrowed to none
    // and the item counts as wrong. A line with 2 of 2 shipped is no candidate while hidden; once
    // shown it is one with nothing left, so the message changes to the quantity one.
    void theCandidates_data()
    {
        QTest::addColumn<QString>("satirlar"); // order lines: [stok, miktar, sevk, linetype]
        QTest::addColumn<bool>("tumu");
        QTest::addColumn<int>("siteID");
        QTest::addColumn<QString>("mesaj"); // "" allowed
        const QString yanlis = "yanlis_urun_girisi", uzeri = "kullanim_miktarinin_uzerine";
        QTest::newRow("an ordinary line beside a promotion") << "[[10,1,0,0],[10,5,0,1]]" << false << 0 << "";
        QTest::newRow("the promotion line by its tap") << "[[10,1,0,0],[10,5,0,1]]" << false << 1 << "";
        QTest::newRow("a promotion line alone is not narrowed") << "[[10,1,0,1]]" << false << 0 << "";
        QTest::newRow("two promotion lines leave none") << "[[10,1,0,1],[10,1,0,1]]" << false << 0 << yanlis;
        QTest::newRow("shipped in full, hidden") << "[[10,2,2,0]]" << false << 0 << yanlis;
        QTest::newRow("shipped in full, shown") << "[[10,2,2,0]]" << true << 0 << uzeri;
    }
    void theCandidates()
    {
        QFETCH(QString, satirlar);
        QFETCH(bool, tumu);
        QFETCH(int, siteID);
        QFETCH(QString, mesaj);
        Json l = Json::array();
        // Counts up so that each line gets a LOGICALREF of its own.
        qint64 ref = 100;
        for (const Json &s : Json::parse(satirlar.toStdString()))
            l.push_back(siparisSatiri(ref++, s[0].get<qint64>(), s[1].get<double>(), s[2].get<double>(), "X",
                                      Json{{"LINETYPE", s[3]}}));
        KontrolluOnaySiparisPage *p = ac(l);
        if (tumu) {
            // The button loads the lines again. The spy has to exist before the click, and the
            // check must wait for the new lines, or it would still run against the list without
            // the fully shipped one.
            QSignalSpy g(p, &KontrolluOnaySiparisPage::siparisSatirlariGeldi);
            QTest::mouseClick(p->tumuButonu(), Qt::LeftButton);
            QVERIFY(g.wait(3000));
        }
        const std::optional<QString> sonuc = p->kontrolMesaji(Json{{"LOGICALREF", 10}, {"UNITLINEREF", 5}}, true, siteID);
        // An allowed quantity gives no message, which value_or turns into the empty text that the
        // rows use for it.
        QCOMPARE(sonuc.value_or(QString()), mesaj.isEmpty() ? QString() : Static::getLangData(mesaj.toUtf8().constData()));
    }

    // The field may hold the list itself or a text containing it, and both are read. The result
    // has six rates in every row, with zeros for those not given. Reading stops at the first entry
    // that is no number: 10, "x", 3 gives 10 and five zeros, so the 3 is not moved up into second
    // place.
    void theDiscountEntries_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("oranlar");
        auto giris = [](std::initializer_list<Json> oranlar) {
            Json l = Json::array();
            for (const Json &o : oranlar)
                l.push_back(Json{{"INDIRIM_ORANI", o}});
            return QString::fromStdString(l.dump());
        };
        // Dumps the JSON text once more as a string value. After the test's parse the field then
        // holds a text, as in the order line of the next test, and not an array; the row with
        // seven rates skips this step and passes the array.
        auto metin = [](const QString &json) { return QString::fromStdString(Json(json.toStdString()).dump()); };
        QTest::newRow("none") << "null" << "0,0,0,0,0,0";
        QTest::newRow("two, as a text") << metin(giris({10, 5})) << "10,5,0,0,0,0";
        QTest::newRow("a broken second stops") << metin(giris({10, "x", 3})) << "10,0,0,0,0,0";
        QTest::newRow("seven: the seventh ignored") << giris({1, 2, 3, 4, 5, 6, 7}) << "1,2,3,4,5,6";
        QTest::newRow("no list") << metin(QStringLiteral("bozuk")) << "0,0,0,0,0,0";
    }
    void theDiscountEntries()
    {
        QFETCH(QString, json);
        QFETCH(QString, oranlar);
        const std::vector<double> o = KontrolluOnaySiparisPage::indirimOranlari(Json{{"INDIRIM_SATIRLARI_JSON", Json::parse(json.toStdString())}});
        QStringList l;
        for (double d : o)
            l << QString::number(d);
        QCOMPARE(l.join(QLatin1Char(',')), oranlar);
    }

    // The order's own terms must win over those of the item found: the price of 25 and the
    // discounts of 10 and 5 come from the order line. Mode 2 with sales gives the stored TRCODE 8,
    // as in theTransactionCode.
    void anAddTakesTheOrderLinesPriceVatAndDiscounts()
    {
        KontrolluOnaySiparisPage *p = ac(Json::array(
            {siparisSatiri(91, 10, 4, 0, "Elma", Json{{"PRICE", 25.0}, {"VAT", nullptr}, {"INDIRIM_SATIRLARI_JSON", Json::array({Json{{"INDIRIM_ORANI", 10}}, Json{{"INDIRIM_ORANI", 5}}}).dump()}}),
             siparisSatiri(92, 10, 1, 0, "Elma promosyon", Json{{"LINETYPE", 1}})}), 2);
        // Four scans fill the line: both the scanned line and the order line are complete.
        tara(p, 10, 4);
        QVERIFY(sesler(4));
        QTest::qWait(100);
        Rows l = taranan();
        QCOMPARE(l.size(), size_t(1));
        const Json &s = l[0];
        QCOMPARE(miktarOf(s), 4.0);
        QCOMPARE(QevAlan::ondalik(s, "PRICE"), std::optional<double>(25.0));
        // The order line's VAT is null here, and the stored rate is then 20, not the 18 of the
        // item card.
        QCOMPARE(QevAlan::ondalik(s, "VAT"), std::optional<double>(20.0));
        QCOMPARE(QevAlan::ondalik(s, "DISCOUNT1"), std::optional<double>(10.0));
        QCOMPARE(QevAlan::ondalik(s, "DISCOUNT2"), std::optional<double>(5.0));
        QCOMPARE(QevAlan::tamSayi(s, "SOURCEINDEX"), std::optional<qint64>(3));
        QCOMPARE(QevAlan::tamSayi(s, "SITEID"), std::optional<qint64>(0));
        QCOMPARE(QevAlan::tamSayi(s, "TRCODE"), std::optional<qint64>(8));
        QCOMPARE(QevAlan::tamSayi(s, "ORDTRANSREF"), std::optional<qint64>(91));
        QVERIFY(p->kalemTamamlandi(s));
        // Completeness is asked in three ways that must agree: by the scanned line, by the order
        // line, and by the row of the scan list. Here 4 scanned of 4 ordered completes all of
        // them.
        QVERIFY(p->kalemTamamlandiSiparisDetay(p->siparisSatirlari()[0]));
        QVERIFY(p->taramaTamamlandi(0));

        // A tap on the promotion line adds its own line with a full discount.
        m.cevap(kOnline, zarf(1, Json::array({hit(10)})));
        // The lines are sorted by description, so index 1 is "Elma promosyon". The tap searches by
        // the item's id, as the stok_id check below shows, and carries the promotion through to
        // the stored line.
        runTask(p->detayEkleClick(p->siparisSatirlari()[1]));
        QVERIFY(sesler(5));
        QTest::qWait(100);
        QCOMPARE(m.istekler(kOnline).last().field("stok_id"), QStringLiteral("10"));
        l = taranan();
        // The item and unit are those of the first line, yet the promotion gets a row of its own:
        // SITEID 1 keeps the two apart, and the first line's amount isn't raised past its 4.
        QCOMPARE(l.size(), size_t(2));
        QCOMPARE(QevAlan::tamSayi(l[1], "SITEID"), std::optional<qint64>(1));
        QCOMPARE(QevAlan::tamSayi(l[1], "LINETYPE"), std::optional<qint64>(1));
        QCOMPARE(QevAlan::ondalik(l[1], "DISCOUNT1"), std::optional<double>(100.0));
    }

    // Both orders of work must end alike. If a promotion line stored first were counted towards
    // the ordinary line, the third coffee scan would be refused in one row of the data and not in
    // the other.
    void anOrdinaryAndAPromotionLineOfOneItemAreBothFilled_data()
    {
        QTest::addColumn<bool>("promosyonOnce");
        QTest::newRow("scans first") << false;
        QTest::newRow("the promotion line first") << true;
    }
    void anOrdinaryAndAPromotionLineOfOneItemAreBothFilled()
    {
        QFETCH(bool, promosyonOnce);
        // As the sample's order: tea, and coffee on an ordinary and on a promotion line.
        KontrolluOnaySiparisPage *p = ac(Json::array({siparisSatiri(91, 10, 2, 0, "Çay"), siparisSatiri(92, 20, 3, 0, "Kahve"),
                                                      siparisSatiri(93, 20, 1, 0, "Kahve (promosyon)", Json{{"LINETYPE", 1}})}));
        QPointer<KontrolluOnaySiparisPage> q(p);
        // A running total for sesler(), which counts from the start of the test; each step adds
        // its own scans before waiting.
        int beklenenSes = 0;
        const auto promosyon = [&] {
            m.cevap(kOnline, zarf(1, Json::array({hit(20)})));
            // The promotion line, wherever the description order puts it.
            Json satir;
            for (const Json &s : p->siparisSatirlari())
                if (QevAlan::tamSayi(s, "LINETYPE") == 1)
                    satir = s;
            QVERIFY(satir.is_object());
            QevGorev::baslat(p->detayEkleClick(satir));
            QVERIFY(sesler(++beklenenSes));
            QTest::qWait(100);
        };
        if (promosyonOnce)
            promosyon();
        tara(p, 10, 2);
        beklenenSes += 2;
        QVERIFY(sesler(beklenenSes));
        QTest::qWait(100);
        tara(p, 20, 3);
        beklenenSes += 3;
        QVERIFY(sesler(beklenenSes));
        QTest::qWait(100);
        if (!promosyonOnce)
            promosyon();
        // One line each for tea with 2, coffee with 3 and promotion coffee with 1: scans of coffee
        // join the ordinary line whether or not the promotion line is there already.
        QCOMPARE(taranan().size(), size_t(3));
        for (size_t i = 0; i < p->siparisSatirlari().size(); ++i)
            QVERIFY2(p->kalemTamamlandiSiparisDetay(p->siparisSatirlari()[i]), qPrintable(QString::number(i)));
        // A fourth coffee is over the ordinary line.
        tara(p, 20, 1);
        QVERIFY(m.bekle([&] { return !m.cagrilar("alert").empty(); }));
        QCOMPARE(m.cagrilar("alert").back().metin, Static::getLangData("kullanim_miktarinin_uzerine"));
        QCOMPARE(taranan().size(), size_t(3));

        // The comparison passes and the check is reported.
        QCOMPARE(p->boslukMesaji(), QString());
        m.cevap("/Belge/SiparisKontrol", zarf(1, Json()));
        // This button only opens the drawer; the approval itself starts with the button inside it,
        // so both clicks are needed.
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QVERIFY(p->cekmece()->isVisible());
        QTest::mouseClick(p->onaylaButonu(), Qt::LeftButton);
        QVERIFY(m.bekle([&] { return m.istekler("/Belge/SiparisKontrol").size() == 1; }));
        QVERIFY(m.bekle([&] { return taranan().empty(); }));
        // The one alert is that of the fourth coffee, so the approval raised none of its own.
        QCOMPARE(m.cagrilar("alert").size(), size_t(1));
    }

    void anEditIsCheckedAloneAndKeepsItsVat()
    {
        // Stored before the page is opened, so the page loads it as a line scanned earlier; the
        // size check on DETAYLAR confirms that.
        const qint64 pk = DocBackMachine::satirKoy(Json{{"ORDFICHEREF", SevkIslemleriBack::kontrolListesi(kSiparis)}, {"CLIENTREF", kSiparisCari},
                                                        {"STOCKREF", 10}, {"AMOUNT", 2.0}, {"VAT", 8.0}, {"ARA_SATIS_ID", -1}, {"TRCODE", 1}});
        QPointer<QWidget> editor;
        // An empty widget takes the place of the line editor, and the test plays the user's part
        // by closing it with a changed line as its result.
        m.sayfaKoy(QStringLiteral("FaturaFisKalemDetayPage"), [&](const Json &) -> QWidget * { return editor = new QWidget; });
        KontrolluOnaySiparisPage *p = ac(Json::array({siparisSatiri(91, 10, 5, 2, "Elma")}));
        QCOMPARE(p->toplamlar().DETAYLAR.size(), size_t(1));
        // 5 ordered less 2 shipped leaves 3. An edit replaces the old amount and is not added to
        // it: 4 is refused, but 3 passes, although the stored 2 plus 3 would make 5. The refused
        // value comes first, so that the second round starts from the untouched 2.
        for (double yeni : {4.0, 3.0}) {
            QevGorev::baslat(p->satirAc(DocBackMachine::satir(pk)));
            QVERIFY(m.bekle([&] { return !editor.isNull(); }));
            Json d = DocBackMachine::satir(pk);
            d["AMOUNT"] = yeni;
            // Attached before the editor closes, since closing it is what sets off the saving and
            // the new list.
            QSignalSpy liste(p, &KontrolluOnaySiparisPage::listelendi);
            m.nav->removeRoute(editor, d);
            if (yeni > 3) {
                QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
                QTest::qWait(100);
                QCOMPARE(miktarOf(DocBackMachine::satir(pk)), 2.0);
            } else {
                QVERIFY(liste.wait(3000));
                QCOMPARE(miktarOf(DocBackMachine::satir(pk)), 3.0);
                QCOMPARE(QevAlan::ondalik(DocBackMachine::satir(pk), "VAT"), std::optional<double>(8.0));
            }
        }
    }

    // Goes through the approval in mode 1 in three steps: stopped by the comparison before any
    // request, refused by the server, and accepted. The scanned lines survive the first two, so
    // the user can try again without scanning anew.
    void aCheckIsReportedAndItsLinesDeleted()
    {
        KontrolluOnaySiparisPage *p = ac(Json::array({siparisSatiri(91, 10, 2, 0, "Elma"), siparisSatiri(92, 20, 1, 0, "Armut")}));
        QPointer<KontrolluOnaySiparisPage> q(p);
        tara(p, 10, 2);
        QVERIFY(sesler(2));
        QTest::qWait(100);
        // Pear not scanned: the comparison stops the approval.
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QVERIFY(p->cekmece()->isVisible());
        QTest::mouseClick(p->onaylaButonu(), Qt::LeftButton);
        QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
        QCOMPARE(m.cagrilar("alert")[0].baslik, QStringLiteral("Uyarı"));
        // Apples are complete with 2 of 2, so only the pear is named. The text is compared whole,
        // including its spaces and line ends.
        QCOMPARE(m.cagrilar("alert")[0].metin,
                 QStringLiteral("*Satır kalemleri uyuşmuyor \r\n-Armut ürünü kontrol listesinde bulunamadı. \r\n"));
        QVERIFY(m.istekler("/Belge/SiparisKontrol").isEmpty());

        tara(p, 20, 1);
        QVERIFY(sesler(3));
        QTest::qWait(100);
        QCOMPARE(p->boslukMesaji(), QString());
        m.cevap("/Belge/SiparisKontrol", zarf(99, Json()));
        QSignalSpy bitti(p, &KontrolluOnaySiparisPage::onaylandi);
        runTask(p->onayla());
        // onaylandi is emitted after a failed attempt too, so its arrival alone doesn't mean
        // success; the alert and the two lines still stored show the failure.
        QCOMPARE(bitti.size(), 1);
        QCOMPARE(m.cagrilar("alert").back().metin, QStringLiteral("İşlem sırasında hata oluştu."));
        QCOMPARE(taranan().size(), size_t(2));

        m.cevap("/Belge/SiparisKontrol", zarf(1, Json()));
        runTask(p->onayla());
        QCOMPARE(m.istekler("/Belge/SiparisKontrol").last().fieldNames(), QStringList{"logicalref"});
        // The server is told the order's own reference, 4500, not the number that the scanned
        // lines are stored under.
        QCOMPARE(m.istekler("/Belge/SiparisKontrol").last().field("logicalref"), QStringLiteral("4500"));
        QVERIFY(taranan().empty());
        // After a success the page closes itself; it may be deleted or only hidden by the time
        // this looks, and the QPointer covers both.
        QVERIFY(m.bekle([&] { return !q || q->isHidden(); }));
    }

    // Sets a trap with equal numbers: a local document has the PK_ID 4500, which is also the
    // order's reference. Had the page looked for scanned lines under the plain reference, it would
    // show the local line of 7 and take it into the invoice.
    void anInvoiceIsMadeOfTheScannedLinesAlone()
    {
        // A local document whose number is the order's reference, and its line.
        QVERIFY(LinesMachine::koy("M_ORDER_FICHE", Json{{"PK_ID", kSiparis}, {"CLIENTREF", kSiparisCari}, {"M_TYPE", 1}, {"TRCODE", 1},
                                                        {"IS_SYNC", 0}, {"GUID", "YEREL"}}));
        const qint64 yerel = DocBackMachine::satirKoy(Json{{"ORDFICHEREF", kSiparis}, {"CLIENTREF", kSiparisCari}, {"STOCKREF", 10},
                                                           {"AMOUNT", 7.0}, {"ARA_SATIS_ID", -1}, {"TRCODE", 1}});
        KontrolluOnaySiparisPage *p = ac(Json::array({siparisSatiri(91, 10, 5, 0, "Elma"), siparisSatiri(92, 20, 1, 0, "Armut")}), 2, 1,
                                         siparis(Json{{"EINVOICE", 1}, {"GENEXP1", "Sabah teslim"}}));
        // The local document's line is no scanned line of the order.
        QVERIFY(p->toplamlar().DETAYLAR.empty());
        tara(p, 10, 2);
        QVERIFY(sesler(2));
        QTest::qWait(100);
        QCOMPARE(p->toplamlar().DETAYLAR.size(), size_t(1));
        QCOMPARE(p->parametreler()["ACIKLAMA1"], Json("Sabah teslim"));
        // Partial dispatch is allowed by default: no comparison.
        QSignalSpy bitti(p, &KontrolluOnaySiparisPage::onaylandi);
        // Only 2 of 5 apples and no pear are scanned, so a comparison like the one in mode 1 would
        // have stopped here.
        runTask(p->onayla());
        QCOMPARE(bitti.size(), 1);
        QCOMPARE(bitti[0][0].toBool(), true);
        // The local document has M_TYPE 1, so this condition finds the new invoice alone.
        const Rows yeni = basliklar("M_TYPE = 2");
        QCOMPARE(yeni.size(), size_t(1));
        const Json &b = yeni[0];
        QCOMPARE(QevAlan::tamSayi(b, "TRCODE"), std::optional<qint64>(8));
        QCOMPARE(QevAlan::tamSayi(b, "IS_SYNC"), std::optional<qint64>(0));
        QCOMPARE(QevAlan::tamSayi(b, "STATUS"), std::optional<qint64>(4));
        // The invoice keeps the order's reference in LOGICALREF, while its own key is PK_ID, read
        // below. ACCEPTEINV comes from the order's EINVOICE, and the warehouse and salesman are
        // taken over from the order as well.
        QCOMPARE(QevAlan::tamSayi(b, "LOGICALREF"), std::optional<qint64>(kSiparis));
        QCOMPARE(QevAlan::tamSayi(b, "ACCEPTEINV"), std::optional<qint64>(1));
        QCOMPARE(QevAlan::tamSayi(b, "SOURCEINDEX"), std::optional<qint64>(3));
        QCOMPARE(QevAlan::tamSayi(b, "SALESMANREF"), std::optional<qint64>(702));
        const qint64 belge = QevAlan::tamSayi(b, "PK_ID").value_or(-1);
        // The scanned line now belongs to the invoice's PK_ID and the control list is empty, so
        // opening the order again doesn't bring the same goods up a second time.
        QCOMPARE(DocBackMachine::satirlarNerede("ORDFICHEREF = ?", {belge}).size(), size_t(1));
        QVERIFY(taranan().empty());
        // The local document keeps its line.
        QCOMPARE(QevAlan::tamSayi(DocBackMachine::satir(yerel), "ORDFICHEREF"), std::optional<qint64>(kSiparis));
        // Neither the owner nor the amount of the local line has changed, so the approval selected
        // its lines by the control list's number and not by 4500.
        QCOMPARE(miktarOf(DocBackMachine::satir(yerel)), 7.0);
        QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("islem_basarili"));
    }
};

QEV_TEST_CLASS(SiparisDenetimTest)
#include "siparisdenetimtest.moc"
