// The two cylinder panels under the offscreen platform: the added-cylinders summary (its
// groups, totals and serials) and the cylinder picker (its lists, rights, "Tümünü Seç",
// the owner filter and the reasons), the rows and the bottom bar of the cylinder list,
// and the pictures for the README.
#include "dolumfixture.h"
#include "basma.h"
#include "ekrangoruntusu.h"
#include "pages/nivro/tup_belge/faturafisislemleritupback.h"
#include "pages/nivro/tup_belge/tupkalemlerieklenenpage.h"
#include "pages/nivro/tup_belge/tupkalemlerigenelpage.h"
#include "qevtestregistry.h"
#include "ui/qwslidablelistview.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace dolum;

namespace {
// Builds one order line as the summary and the lists read it. The icon and CSS class are the same
// for every line, so only the stock, code, serial and SPECODE tell lines apart. SPECODE defaults
// to "TUP"; a gas line has to pass "GAZ" itself.
M_ORDER_LINE tupSatiri(int stok, const char *ad, const char *kod, const char *seri, const char *spec = "TUP")
{
    M_ORDER_LINE s;
    s.set("SPECODE", spec);
    s.set("STOCKREF", stok);
    s.set("STOCK_NAME", ad);
    s.set("TH_KISA_KOD", kod);
    s.set("TH_FA_ICON", "fa fa-arrow-circle-o-down");
    s.set("TH_CSS_CLASS", "secondary-color");
    s.set("SERI_NO_URETICI", seri);
    return s;
}

// Nine lines: serials MK-0 to MK-4 carry MBC, MK-5 to MK-7 carry MDG, and a gas line of another
// stock comes last. The gas line is there to be left out, so every count taken from this set must
// give 8 and not 9.
LINE_DETAILS besMbcUcMdg()
{
    LINE_DETAILS d;
    for (int i = 0; i < 8; ++i)
        d.DETAYLAR.push_back(tupSatiri(1901, "Oksijen Tüpü 40 L", i < 5 ? "MBC" : "MDG",
                                       ("MK-" + std::to_string(i)).c_str()));
    d.DETAYLAR.push_back(tupSatiri(1911, "Oksijen Gazı", "", "", "GAZ"));
    return d;
}

// A label that does not exist gives "<yok>", which keeps it apart from a label that exists with
// empty text. Tests that expect a hidden field compare with that marker.
QString etiket(QWidget *w, const char *ad)
{
    auto *l = w->findChild<QLabel *>(QString::fromLatin1(ad));
    return l ? l->text() : QStringLiteral("<yok>");
}

// A cylinder card with its last customer (musteri) and its owner (sahip) set separately, so that a
// test can make the two differ. A negative neden leaves EKLENEMEME_NEDEN_ID out of the card
// altogether; 0 or more is written as it is.
Json kartSatiri(int id, const char *seri, int musteri, int sahip, int neden = -1)
{
    Json k = tupKart(id, seri, Json{{"SON_DURUM_MUSTERI_ID", musteri}, {"TUP_SAHIBI_ID", sahip},
                                    {"SON_DURUM_MUSTERI", "Kaya Market"}, {"HAREKET_DURUM_ADI", "Müşteride"}});
    if (neden >= 0)
        k["EKLENEMEME_NEDEN_ID"] = neden;
    return k;
}
} // namespace

class TupPanelTest : public QObject
{
    Q_OBJECT
    Ortam o;
    QTemporaryDir dizin;

private Q_SLOTS:
    // Every test function, and every data row of one, starts on a freshly opened environment. If
    // the opening fails, QtTest does not run the test body.
    void init() { QVERIFY(o.ac()); }
    void cleanup() { o.kapat(); }

    void ozet()
    {
        TupKalemleriEklenenPage p(besMbcUcMdg());
        // All eight cylinders share stock 1901, so they form one group although their codes
        // differ.
        QCOMPARE(p.gruplar().size(), size_t(1));
        QCOMPARE(etiket(&p, "grupToplami"), QStringLiteral("Toplam: 8.0"));
        // The five MBC lines are counted under both Verilen and Boş, the three MDG lines under
        // both Alınan and Dolu. Fark is 5 - 3 = 2.
        QCOMPARE(etiket(&p, "ozetSatiri"), QString::fromUtf8("Toplam: 8 - Alınan: 3 Verilen: 5 Fark: 2 - Boş: 5 Dolu: 3"));
        QCOMPARE(etiket(&p, "seriNumaralari"), QStringLiteral("MK-0,MK-1,MK-2,MK-3,MK-4,MK-5,MK-6,MK-7"));
        // Inside the group the lines are split again by movement code, which gives two entries:
        // MBC with 5 and MDG with the other 3.
        const Json &h = p.gruplar()[0]["TUP_HAREKETLERI"];
        QCOMPARE(h.size(), size_t(2));
        QCOMPARE(h[0]["NAME"], Json("MBC"));
        QCOMPARE(h[0]["COUNT"], Json(5));

        o.m.goster(new QWidget);
        auto *g = new TupKalemleriEklenenPage(besMbcUcMdg());
        g->show();
        QVERIFY(ekrangoruntusu::kaydet(g, ekrangoruntusu::yol(dizin.path(), "eklenen-tupler.png")));
        delete g;
    }

    void ozetKenarlari()
    {
        // Gas only: nothing to group.
        LINE_DETAILS gaz;
        gaz.DETAYLAR.push_back(tupSatiri(1911, "Oksijen Gazı", "", "", "GAZ"));
        TupKalemleriEklenenPage p(gaz);
        QVERIFY(p.gruplar().empty());
        QCOMPARE(etiket(&p, "ozetSatiri"), QString::fromUtf8("Toplam: 0 - Alınan: 0 Verilen: 0 Fark: 0 - Boş: 0 Dolu: 0"));
        QCOMPARE(etiket(&p, "seriNumaralari"), QString());
        // An unknown code and a missing one count as full only; two items interleaved.
        LINE_DETAILS d;
        // The CO2 lines stand on both sides of the O2 line, so grouping has to collect by stock
        // and not by neighbouring lines. CO2 still comes first because it was seen first.
        d.DETAYLAR = {tupSatiri(1902, "CO2", "ZZZ", "A"), tupSatiri(1901, "O2", "MDC", "B"), tupSatiri(1902, "CO2", "", "")};
        const auto gr = TupKalemleriEklenenPage::grupla(TupKalemleriEklenenPage::tupSatirlari(d));
        QCOMPARE(gr.size(), size_t(2));
        QCOMPARE(gr[0]["TUP_STOK_ADI"], Json("CO2"));
        const auto t = TupKalemleriEklenenPage::toplamBilgileriniGetirMetod(gr);
        // ZZZ, MDC and the empty code each add one to DOLU_COUNT, giving 3. Only MDC also has a
        // direction, hence 1 for VERILEN_COUNT and 0 for ALINAN_COUNT.
        QCOMPARE(t.at("DOLU_COUNT"), 3);
        QCOMPARE(t.at("VERILEN_COUNT"), 1);
        QCOMPARE(t.at("ALINAN_COUNT"), 0);
        // Serials keep the order of the lines, not of the groups. The third line has an empty
        // serial that is still joined, which is where the trailing comma comes from.
        QCOMPARE(TupKalemleriEklenenPage::seriNumaralariGetir(TupKalemleriEklenenPage::tupSatirlari(d)),
                 QStringLiteral("A,B,"));
    }

    void secici_data()
    {
        QTest::addColumn<int>("hak"); // MUSTERI_TUPLER_LISTEYE_EKLEYEBILSIN, -1 missing
        QTest::addColumn<bool>("kutu");
        QTest::newRow("hak 0") << 0 << false;
        QTest::newRow("hak 1") << 1 << true;
        QTest::newRow("varsayılan 0") << -1 << false;
    }
    void secici()
    {
        QFETCH(int, hak);
        QFETCH(bool, kutu);
        // init() has already opened the environment with its default rights, so it is closed and
        // opened again with the right under test. For -1 an empty object is passed, leaving the
        // right undefined, and the expected outcome is the same as for 0.
        o.kapat();
        QVERIFY(o.ac(hak >= 0 ? Json{{"MUSTERI_TUPLER_LISTEYE_EKLEYEBILSIN", hak}} : Json::object()));
        // Cards A, B and C were last at kCari; B belongs to 900. D belongs to kCari but was last
        // at 777. The list must therefore hold three cards, chosen by the last customer and not by
        // the owner.
        QVERIFY(kartlariYaz({kartSatiri(1, "A", kCari, kCari), kartSatiri(2, "B", kCari, 900),
                             kartSatiri(3, "C", kCari, kCari), kartSatiri(4, "D", 777, kCari)}));
        TupKalemleriGenelPage p(2, kCari, {}, kCari);
        QCOMPARE(p.tumListe().size(), size_t(3));
        QCOMPARE(p.tumunuSecKutusu() != nullptr, kutu);
        QCOMPARE(int(p.findChildren<QCheckBox *>(QStringLiteral("kartKutusu")).size()), kutu ? 3 : 0);
        QCOMPARE(etiket(&p, "toplamMetni"), QStringLiteral("Toplam: 3"));
        // The second card is ticked before the first, so that the order of the selection can be
        // told from the order of the list.
        p.sec(p.tumListe()[1], true);
        p.sec(p.tumListe()[0], true);
        // Without the right, the calls to sec() above must leave nothing behind: onayla() returns
        // an empty array even though two cards were passed in.
        if (!kutu) {
            QCOMPARE(p.onayla(), Json::array());
            return;
        }
        QCOMPARE(p.secim().size(), size_t(2));
        QCOMPARE(p.secim()[0]["SERI_NO"], Json("B")); // in the order ticked
        // The filter hides B, whose owner is 900, and leaves A and C. It narrows what is shown
        // only; B stays in the selection.
        p.sahipFiltresi(true);
        QCOMPARE(etiket(&p, "toplamMetni"), QStringLiteral("Toplam: 2"));
        // "Select all" pressed on the shown page.
        p.resize(480, 800);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        // Basma::bas returns an empty string when the press went through. A and B are already
        // selected here, so the press has to add only C and reach 3, not 5.
        QCOMPARE(Basma::bas(p.tumunuSecKutusu()), QString());
        QCOMPARE(p.secim().size(), size_t(3)); // the hidden one too, each once
        QVERIFY(p.tumunuSecKutusu()->isChecked());
        QCOMPARE(p.onayla().size(), size_t(3));
        // A second press on the checked box clears the whole selection, including the card hidden
        // by the filter.
        QCOMPARE(Basma::bas(p.tumunuSecKutusu()), QString());
        QVERIFY(p.secim().empty());
        QCOMPARE(p.onayla(), Json::array());
    }

    void seciciListeleri()
    {
        // The limit has to be set before the pages are built. With five stored cards, the customer
        // list (kind 2) and the depot list (kind 3) both stop at 3.
        Static::ayarlarJson()["LIST_AMOUNT"] = 3;
        std::vector<Json> k;
        for (int i = 1; i <= 5; ++i)
            k.push_back(kartSatiri(i, ("S" + std::to_string(i)).c_str(), kCari, kCari));
        QVERIFY(kartlariYaz(k));
        QCOMPARE(TupKalemleriGenelPage(2, kCari, {}, kCari).tumListe().size(), size_t(3));
        QCOMPARE(TupKalemleriGenelPage(3, kDepo, {}, kCari).tumListe().size(), size_t(3));
        // With -1 in place of a depot the list is empty; it does not fall back to all cards.
        QVERIFY(TupKalemleriGenelPage(3, -1, {}, kCari).tumListe().empty());
        QCOMPARE(TupKalemleriGenelPage::getTitle(3), QStringLiteral("Depo Tüplerim"));
        // Kind 1: the handed cards with their reasons; an unlisted code shows itself.
        TupKalemleriGenelPage p(1, kCari, {kartOku(kartSatiri(7, "P1", kCari, kCari, 4)), kartOku(kartSatiri(8, "P2", kCari, kCari, 55))},
                                kCari);
        QCOMPARE(p.tumListe().size(), size_t(2));
        const auto nedenler = p.findChildren<QLabel *>(QStringLiteral("nedenMetni"));
        QCOMPARE(nedenler.size(), 2);
        QCOMPARE(nedenler[0]->text(), QString::fromUtf8("(Farklı bir depodan işlem yapılıyor)"));
        QCOMPARE(nedenler[1]->text(), QStringLiteral("(55)"));
        // The reason text belongs to kind 1. On a kind 2 page the same code 4, which has a text
        // above, gives an empty string.
        QCOMPARE(TupKalemleriGenelPage(2, kCari, {}, kCari).durum(kartSatiri(1, "A", 1, 1, 4)), QString());
    }

    // Returned cards are added unchecked; an overdue customer's full cards are skipped.
    void paneldenEkleme()
    {
        QVERIFY(kartlariYaz({kartSatiri(1, "A", kCari, kCari), kartSatiri(2, "B", kCari, kCari)}));
        o.m.goster(new QWidget);
        FaturaFisIslemleriTupBack b(o.m.nav.get(), QStringLiteral("MU"), cari());
        Json a = tupKart(1, "A", Json{{"HAREKET_DURUM_ID", 4}});
        Json bb = tupKart(2, "B", Json{{"HAREKET_DURUM_ID", 5}, {"SON_DURUM_DEPO_ID", 9}});
        // The answer must be in place before tupKalemleri runs, because the call takes the picked
        // cards from the dialog. The last argument, true, marks the customer as overdue: card A
        // with state 4 is added, card B with state 5 is refused with a note, so one of the two
        // remains.
        o.dialogs->cevapla(Json::array({a, bb}));
        const auto eklenen = calistir(b.tupKalemleri(2, -1, {}, LINE_DETAILS(), std::nullopt, true));
        QCOMPARE(eklenen.size(), size_t(1));
        QCOMPARE(o.notlar().back().metin, QString::fromUtf8("Vade kontrolünden dolayı müşteriye tüp çıkışına izin verilmiyor."));
        QCOMPARE(satirlar("SPECODE = 'TUP'").size(), size_t(1));
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("TupKalemleriGenelPage"));
        // Without the overdue flag the other depot's full card goes on too (no checks).
        o.dialogs->cevapla(Json::array({bb}));
        // The same card B is accepted now, and the stored cylinder lines grow from 1 to 2.
        QCOMPARE(calistir(b.tupKalemleri(2, -1, {}, LINE_DETAILS())).size(), size_t(1));
        QCOMPARE(satirlar("SPECODE = 'TUP'").size(), size_t(2));
        o.sesleriBekle();
        QVERIFY(o.ses->log.isEmpty());
    }

    void satirlarVeCubuk_data()
    {
        QTest::addColumn<int>("fiyatGor");
        QTest::newRow("fiyatlı") << 1;
        QTest::newRow("fiyatsız") << 0;
    }
    void satirlarVeCubuk()
    {
        QFETCH(int, fiyatGor);
        // Starts from the default rights tree and changes one leaf, so that nothing else differs
        // between the two rows. Yetki::unut() has to follow the write, so that the new tree is
        // read and not one remembered earlier. Both steps come before any widget is built.
        Json agac = Yetki::varsayilanAgac();
        agac["YETKI_ROOT"]["BELGE_YETKI"]["BELGE_FIYAT_GOR"] = fiyatGor;
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump()))));
        Yetki::unut();
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
        const Json tup{{"STOCK_NAME", "Oksijen Tüpü"}, {"TH_KISA_KOD", "MDC"}, {"SERI_NO_URETICI", "MK-1"},
                       {"SPECODE2", "OX-1"}, {"AMOUNT", 1.0}, {"PRICE", 0.0}, {"UNITLINE_NAME", "Adet"},
                       {"LINENO_", 3}};
        // The returned widget has no parent to delete it, so the test holds it in a unique_ptr.
        std::unique_ptr<QWidget> w(b.getTupGazListItem(QStringLiteral("TUP"), tup));
        QCOMPARE(etiket(w.get(), "satisTuru"), QString::fromUtf8("  (Satış)"));
        QVERIFY(etiket(w.get(), "seriMetni").contains(QStringLiteral("Seri / Barkod: </b>MK-1 / OX-1")));
        // Without the price right the row total is not created at all, rather than shown empty.
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("satirToplami")) != nullptr, fiyatGor == 1);
        const Json gaz{{"STOCK_NAME", "Oksijen Gazı"}, {"AMOUNT", 6.5}, {"PRICE", 0.0}, {"UNITLINE_NAME", "m3"}};
        std::unique_ptr<QWidget> g(b.getTupGazListItem(QStringLiteral("GAZ"), gaz));
        QVERIFY(g->styleSheet().contains(QStringLiteral("background:black")));
        // " X " stands between the amount and the price, so it disappears together with the price.
        QCOMPARE(etiket(g.get(), "miktarMetni").contains(QStringLiteral(" X ")), fiyatGor == 1);
        std::unique_ptr<QWidget> u(b.getTupGazListItem(QStringLiteral(""), Json{{"STOCK_NAME", "Vana"}, {"AMOUNT", 2}, {"PRICE", 4}}));
        QCOMPARE(u->findChild<QLabel *>(QStringLiteral("satirToplami")) != nullptr, fiyatGor == 1);

        QStringList kimlikler;
        // The ids of sides 0, 1 and 2 are gathered into one list in that order; an action added,
        // dropped or reordered changes the result.
        for (int taraf : {0, 1, 2})
            for (const QwSlidableAction &e : FaturaFisIslemleriTupBack::getActionList(taraf))
                kimlikler << e.buttonID;
        QCOMPARE(kimlikler, (QStringList{"varsayilan", "depozito", "satis", "sil", "detay"}));

        LINE_DETAILS d = besMbcUcMdg();
        d.set("GENEL_TOPLAM", 1234.5);
        std::unique_ptr<QWidget> bar(b.getBottomBar(-1, {kartOku(tupKart(1, "P"))}, std::make_shared<const LINE_DETAILS>(d), {}));
        // The added count is 8 out of nine lines, as gas is not counted. The other button counts
        // the single card handed to getBottomBar as not added.
        QCOMPARE(bar->findChild<QToolButton *>(QStringLiteral("eklenenlerButonu"))->text(), QStringLiteral("8"));
        QCOMPARE(bar->findChild<QToolButton *>(QStringLiteral("eklenemeyenlerButonu"))->text(), QStringLiteral("1"));
        QCOMPARE(etiket(bar.get(), "genelToplam"), fiyatGor == 1 ? QString::fromUtf8("₺ 1.234,50") : QStringLiteral("<yok>"));
    }

    void temizleSorar()
    {
        o.m.goster(new QWidget);
        FaturaFisIslemleriTupBack b(o.m.nav.get(), QStringLiteral("MU"), cari());
        // Adding this one card returns 0 and stores two lines, which is the count checked after
        // the refused question.
        QCOMPARE(calistir(b.detayEkleTupGaz(kartOku(tupKart(1, "OX-1")), false)), 0);
        int cagri = 0;
        std::unique_ptr<QWidget> bar(b.getBottomBar(-1, {}, nullptr, [&](auto) { ++cagri; }));
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
        o.dialogs->cevapla(false);
        QCOMPARE(Basma::bas(bar->findChild<QToolButton *>(QStringLiteral("temizleButonu"))), QString());
        // Nothing signals that a refusal is finished, so the test gives a wrongly started clearing
        // 50 ms to show itself before checking that the callback and the lines are untouched.
        QTest::qWait(50);
        QCOMPARE(cagri, 0);
        QCOMPARE(satirlar().size(), size_t(2));
        o.dialogs->cevapla(true);
        QCOMPARE(Basma::bas(bar->findChild<QToolButton *>(QStringLiteral("temizleButonu"))), QString());
        // Clearing finishes some time after the press, so the counter is polled. The lines are
        // checked only afterwards: by the time the callback runs they must already be gone.
        QTRY_COMPARE(cagri, 1);
        QVERIFY(satirlar().empty());
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).back().metin,
                 QString::fromUtf8("Tüm detaylar temizlenecektir.\r\nOnaylıyor musunuz?"));
    }

    void kisaltmalar()
    {
        // No navigator is given; the page opened by kisaltmaDetaylari is seen through the recorded
        // dialog calls instead.
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
        QCOMPARE(b.kisaltmalar().size(), size_t(7)); // the "MU" types of the machine
        calistir(b.kisaltmaDetaylari());
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("page")).size(), size_t(1));
    }

    void seciciResmi()
    {
        o.m.goster(new QWidget);
        // Kind 1 shows the handed cards directly, so no card needs to be stored first. The two
        // differ in last customer and in reason code.
        auto *p = new TupKalemleriGenelPage(1, kCari,
                                            {kartOku(kartSatiri(7, "OX-7", kCari, kCari, 7)),
                                             kartOku(kartSatiri(8, "OX-8", 600, kCari, 200))},
                                            kCari);
        p->show();
        QVERIFY(ekrangoruntusu::kaydet(p, ekrangoruntusu::yol(dizin.path(), "tup-secici.png")));
        delete p;
    }
};

QEV_TEST_CLASS(TupPanelTest)
#include "tuppaneltest.moc"
