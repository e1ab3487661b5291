// The rent of cylinders at customers: the rent campaigns over the rows, the payable days
// filled and emptied (all, or one customer), the price for all with its one step back, the
// two-step approval with its one request, and a row's card.
#include "business/bllkampanya.h"
#include "basma.h"
#include "classes/qevalan.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_kira/tupkimlikkartikirapage.h"
#include "qevtestregistry.h"
#include "tablotiklama.h"
#include "tupekranfixture.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvgrupgovdesi.h"
#include "ui/qwinputfield.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace tupekran;

namespace {
const QString kKiraListesi = QStringLiteral("/api/TupKimlikKarti/TupKiraListesiSeriBazli");
const QString kKiraKampanya = QStringLiteral("/api/Kampanya/UygulanacakKampanyaDetaylari");
const QString kKiraUygula = QStringLiteral("/api/NivroBelge/TopluTupKiraUygula");

// Wraps data in the envelope the stubbed server answers with. The data defaults to null, which is
// enough for the approval call, where the tests rely on the result code alone.
RestReply kiraCevap(int kod, const Json &veri = nullptr) { return RestReply::json(Json{{"Sonuc", kod}, {"SonucMesaji", ""}, {"SonucJSON", veri}}); }

// The defaults, 0 and 1, are the pair that the campaign run applies to rows. The data rows of
// kampanyalar pass another value for one of the two to show that such a campaign is skipped.
Json kiraKampanyasi(const char *kosul, const char *formul, int uygulama = 0, int satir = 1)
{
    return Json{{"APPLYTYPE", uygulama}, {"LINETYPE", satir}, {"CONDITION", kosul}, {"FORMULA", formul}};
}

// Builds a row as the server lists it. The proposed days are there, but ODENECEK_GUN_SERI_BAZLI,
// the days to pay, is left out on purpose, so a test can see what the page puts there itself.
// TKK_ID is 7 on each row.
Json kiraSatiri(const char *cari, const char *seri, int gun, int onerilen, double fiyat)
{
    return Json{{"CARI_UNVAN", cari}, {"STOK_ADI", "Oksijen"}, {"SERI_NO", seri}, {"KIRA_GUN_SAYISI", gun},
                {"ODENECEK_GUN_TOPLAMI_SERI_BAZLI", onerilen}, {"BIRIM_FIYAT", fiyat}, {"TKK_ID", 7}};
}

// Two customers, so that grouping and single-group actions can be told apart. A2 has no price,
// which exercises the rules for unpriced rows, and B1 with 40 days is the one row that reaches a
// KG>=40 condition.
Json ornekKiraListesi()
{
    return Json::array({kiraSatiri("Kaya", "A1", 30, 12, 100), kiraSatiri("Kaya", "A2", 20, 5, 0), kiraSatiri("Ege", "B1", 40, 30, 100)});
}

// Prices in row order. A missing or unreadable price becomes -1, so it can't pass for a real 0.
std::vector<double> kiraFiyatlari(const std::vector<Json> &satirlar)
{
    std::vector<double> f;
    for (const Json &r : satirlar)
        f.push_back(QevAlan::ondalik(r, "BIRIM_FIYAT").value_or(-1));
    return f;
}

// The days to pay in row order, again with -1 for a missing value. An expected 0 therefore proves
// that the key is present and holds a zero.
std::vector<double> kiraGunleri(const std::vector<Json> &satirlar)
{
    std::vector<double> f;
    for (const Json &r : satirlar)
        f.push_back(QevAlan::ondalik(r, "ODENECEK_GUN_SERI_BAZLI").value_or(-1));
    return f;
}
} // namespace

// Each test runs against a stubbed server, a fixed clock and a fresh page from ac(). Checks read
// the page's rows through satirlar() and, where the display matters, the widgets inside the opened
// groups. Answers to questions are set before the call that asks them, because waitFor returns
// only when the coroutine has finished.
class TupKiraTest : public QObject
{
    Q_OBJECT
    Makine m;

    // Shows a new page and waits for its first load. Returns null if the load signal doesn't come,
    // so callers check the pointer before they use it.
    TupKimlikKartiKiraPage *ac()
    {
        auto *p = new TupKimlikKartiKiraPage;
        // The spy has to exist before the page is shown, or a load that finishes early would go
        // unseen.
        QSignalSpy y(p, &TupKimlikKartiKiraPage::yuklendi);
        m.goster(p);
        if (!bekle(y))
            return nullptr;
        return p;
    }

    // Opens every customer's group line of the table.
    static void gruplariAc(TupKimlikKartiKiraPage *p)
    {
        QwAdvGrupGovdesi *gg = p->tablo()->grupGovdesi();
        QVERIFY(gg);
        // Only closed groups are clicked, so the helper can be called again without touching those
        // already open.
        for (const QwAdvGrup *g : gg->gorunenGruplar())
            if (!g->acik)
                QTest::mouseClick(gg, Qt::LeftButton, {}, gg->okAlani(g).center());
        QTest::qWait(1);
    }
    // The line of a serial in its opened group: its table and line (none: null).
    static std::pair<QTableView *, int> satir(TupKimlikKartiKiraPage *p, const char *seri)
    {
        QTest::qWait(1);
        QwAdvGrupGovdesi *gg = p->tablo()->grupGovdesi();
        // Hidden group tables are passed over, so a serial in a closed group gives null and -1.
        // Call gruplariAc first. Column 2 holds the serial number.
        for (QTableView *v : gg ? gg->findChildren<QTableView *>(QStringLiteral("grupTablosu")) : QList<QTableView *>{})
            if (v->isVisible())
                for (int r = 0; r < v->model()->rowCount(); ++r)
                    if (v->model()->index(r, 2).data().toString() == QString::fromLatin1(seri))
                        return {v, r};
        return {nullptr, -1};
    }
    // A control in the cell of a serial's line under a column.
    template <class T>
    static T *hucre(TupKimlikKartiKiraPage *p, const char *seri, int sutun, const QString &ad = {})
    {
        // Looks the line up again on each call, so a retrying check gets the control that is in
        // the cell now and not one kept from before a redraw. Columns count from 0: 4 is the days
        // to pay and 5 is the price.
        const auto [v, r] = satir(p, seri);
        return v ? TabloTiklama::kontrol<T>(v, r, sutun, ad) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // The clock must be fixed before a page opens, because the load derives its date range
        // from it.
        TupKimlikKartiKiraPage::sabitSaat() = QDateTime(QDate(2026, 12, 17), QTime(9, 0));
        m.sv->setDefault(kKiraListesi, kiraCevap(1, ornekKiraListesi()));
        // No campaigns by default, so list prices come through unchanged unless a test sets its
        // own campaigns.
        m.sv->setDefault(kKiraKampanya, kiraCevap(1, Json::array()));
        m.sv->setDefault(kKiraUygula, kiraCevap(1));
    }
    void cleanup()
    {
        // The clock is static and outlives the page. Setting it back to a null date keeps the
        // fixed time from leaking into other tests.
        TupKimlikKartiKiraPage::sabitSaat() = QDateTime();
        m.kapat();
    }

    void kampanyalar_data()
    {
        QTest::addColumn<Json>("kampanyalar");
        QTest::addColumn<Json>("satir");
        QTest::addColumn<double>("fiyat");
        const Json otuz = kiraSatiri("Kaya", "A1", 30, 0, 100);
        // A formula result below the price is a discount: 100 * 0.15 = 15, and 100 - 15 = 85.
        QTest::newRow("15 düşer") << Json::array({kiraKampanyasi("KG>=30", "P1*0.15")}) << otuz << 85.0;
        // A result above the price replaces it, since 120 can't be taken off 100.
        QTest::newRow("fiyatın üstü yeni fiyat") << Json::array({kiraKampanyasi("KG>=30", "120")}) << otuz << 120.0;
        // A result equal to the price still counts as a discount: 100 - 100 = 0.
        QTest::newRow("tam fiyat sıfırlar") << Json::array({kiraKampanyasi("KG>=30", "100")}) << otuz << 0.0;
        // The row has exactly 30 days, so KG>30 fails where KG>=30 in the rows above holds.
        QTest::newRow("gün tutmaz") << Json::array({kiraKampanyasi("KG>30", "P1*0.15")}) << otuz << 100.0;
        // The first campaign has APPLYTYPE 1 and the second LINETYPE 3. Both conditions hold for
        // 30 days, so it is the type alone that keeps the price at 100.
        QTest::newRow("satır kampanyası değil") << Json::array({kiraKampanyasi("KG>0", "15", 1), kiraKampanyasi("KG>0", "15", 0, 3)}) << otuz << 100.0;
        // Each campaign works on the price left by the one before: 100 - 15 = 85, then 85 - 8.5 =
        // 76.5. Taking both from the first price would give 75.
        QTest::newRow("sırayla") << Json::array({kiraKampanyasi("KG>=30", "P1*0.15"), kiraKampanyasi("KG>0", "P1*0.10")}) << otuz << 76.5;
        // The condition holds and 120 is above 0, yet a row with price 0 stays at 0.
        QTest::newRow("fiyatsız satıra dokunulmaz") << Json::array({kiraKampanyasi("KG>0", "120")}) << kiraSatiri("Kaya", "A2", 30, 0, 0) << 0.0;
        QTest::newRow("belge satırı toplamı tutmaz") << Json::array({kiraKampanyasi("P4>0", "P1*0.5")}) << otuz << 100.0;
    }
    void kampanyalar()
    {
        QFETCH(Json, kampanyalar);
        QFETCH(Json, satir);
        QFETCH(double, fiyat);
        // The same row goes in twice and both copies must end at the same price, so nothing worked
        // out for the first row may carry over into the second.
        auto satirlar = std::make_shared<std::vector<Json>>(std::vector<Json>{satir, satir});
        QCoro::waitFor(TupKimlikKartiKiraPage::kampanyalariUygula(std::make_shared<BllKampanya>(), kampanyalar, satirlar));
        QCOMPARE(kiraFiyatlari(*satirlar), (std::vector<double>{fiyat, fiyat}));
    }

    void yukleVeDoldur()
    {
        QevTestDialogService dialogs;
        // Set before ac(), because the campaigns are fetched as part of the load.
        m.sv->setDefault(kKiraKampanya, kiraCevap(1, Json::array({kiraKampanyasi("KG>=40", "P1*0.10")})));
        TupKimlikKartiKiraPage *p = ac();
        QVERIFY(p);
        const RestRequest r = m.sv->requestsTo(kKiraListesi)[0];
        // The range runs from 17 November to the fixed time on 17 December, with the time of day
        // kept at both ends.
        QCOMPARE(r.field(QStringLiteral("tarih1")), QStringLiteral("2026-11-17 09:00:00.000"));
        QCOMPARE(r.field(QStringLiteral("tarih2")), QStringLiteral("2026-12-17 09:00:00.000"));
        QCOMPARE(m.sv->requestsTo(kKiraKampanya)[0].field(QStringLiteral("cari_specode5")), QStringLiteral("KIRA"));
        // The server rows lack this key, so zeros instead of -1 show that the load fills it in.
        QCOMPARE(kiraGunleri(p->satirlar()), (std::vector<double>{0, 0, 0}));
        // Only B1 reaches 40 days: 100 - 10 = 90. A1 has 30 days, and A2 has neither the days nor
        // a price.
        QCOMPARE(kiraFiyatlari(p->satirlar()), (std::vector<double>{100, 0, 90}));
        // The kit's table, grouped by customer from the start.
        QStringList basliklar;
        for (const QwCell &c : *p->tablo()->columns())
            basliklar << c.header;
        QCOMPARE(basliklar, (QStringList{"Cari Kart", "Tüp Stok", "Seri Numarası", "Toplam Gün Sayısı", "Ödenecek Gün", "Fiyat"}));
        QCOMPARE(p->tablo()->gruplama(), QStringList{"CARI_UNVAN"});

        // Fill all after the question; the field shows 12 as "12.0".
        dialogs.cevapla(true);
        // The argument picks the direction: false fills with the proposed days, true empties.
        QCoro::waitFor(p->tumunuDoldurBosal(false));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("Tüm Ödenecek Günler Doldurulacak Onaylıyor musunuz ?"));
        QCOMPARE(kiraGunleri(p->satirlar()), (std::vector<double>{12, 5, 30}));
        gruplariAc(p);
        QCOMPARE(hucre<QwInputField>(p, "A1", 4, QStringLiteral("odenecekGun"))->text(), QStringLiteral("12.0"));
        // One customer's group by its empty button, without a question; the groups stay open.
        const size_t sorular = dialogs.cagrilar(QStringLiteral("alert")).size();
        QToolButton *bosalt = nullptr;
        // Each group has its own empty button under the same object name, so the right one is
        // found by the title label that shares its parent.
        for (QToolButton *b : p->tablo()->findChildren<QToolButton *>(QStringLiteral("grubuBosalt")))
            if (b->isVisible() && b->parentWidget()->findChild<QLabel *>(QStringLiteral("grupBasligi"))->text() == QStringLiteral("Kaya"))
                bosalt = b;
        QVERIFY(bosalt);
        QTest::mouseClick(bosalt, Qt::LeftButton);
        // Kaya's two rows go to 0 while Ege's B1 keeps its 30.
        QCOMPARE(kiraGunleri(p->satirlar()), (std::vector<double>{0, 0, 30}));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), sorular);
        // The rows change at once but the field may be redrawn later, so the text is polled.
        QTRY_COMPARE(hucre<QwInputField>(p, "A1", 4)->text(), QStringLiteral("0.0"));
        QCOMPARE(hucre<QwInputField>(p, "B1", 4)->text(), QStringLiteral("30.0"));
        // A line's take button copies the proposed days into its field.
        QToolButton *al = hucre<QToolButton>(p, "A2", 4, QStringLiteral("gunuAl"));
        QVERIFY(al);
        TabloTiklama::kontroleTikla(satir(p, "A2").first, al);
        // A2's proposal is 5, and its neighbour A1 stays at 0, so the button acts on its own line
        // alone.
        QTRY_COMPARE(kiraGunleri(p->satirlar()), (std::vector<double>{0, 5, 30}));
        QTRY_COMPARE(hucre<QwInputField>(p, "A2", 4)->text(), QStringLiteral("5.0"));
        // "No" to emptying all changes nothing.
        dialogs.cevapla(false);
        QCoro::waitFor(p->tumunuDoldurBosal(true));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("Tüm Ödenecek Günler Boşaltılacak Onaylıyor musunuz ?"));
        QCOMPARE(kiraGunleri(p->satirlar()), (std::vector<double>{0, 5, 30}));
        // Typing into a row's fields, clicked where they stand, stores the numbers.
        QLineEdit *e = hucre<QwInputField>(p, "A2", 5, QStringLiteral("fiyat"))->lineEdit();
        TabloTiklama::kontroleTikla(satir(p, "A2").first, e);
        QVERIFY(e->hasFocus());
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("7,5"));
        // Checked without waiting: each edit is stored as it is typed, with no need to leave the
        // field or press Enter. The comma is the decimal sign.
        QCOMPARE(kiraFiyatlari(p->satirlar())[1], 7.5);
        QLineEdit *gun = hucre<QwInputField>(p, "A1", 4)->lineEdit();
        TabloTiklama::kontroleTikla(satir(p, "A1").first, gun);
        gun->selectAll();
        QTest::keyClicks(gun, QStringLiteral("9"));
        QCOMPARE(kiraGunleri(p->satirlar())[0], 9.0);
    }

    void tumuneFiyat()
    {
        QevTestDialogService dialogs;
        TupKimlikKartiKiraPage *p = ac();
        QVERIFY(p);
        // Restore before any apply keeps the prices (none to go back to).
        p->fiyatAlani()->setText(QStringLiteral("50"));
        // The price field already holds 50 here. Going back also needs a value above 0 in the
        // field, or the question wouldn't be asked.
        dialogs.cevapla(true);
        // With true the call goes back to the earlier prices; with false it applies the field's
        // price.
        QCoro::waitFor(p->tumuneFiyatUygula(true));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("Tüm Fiyatlara ₺(Eski Fiyat) Uygulanacaktır. Onaylıyor musunuz ?"));
        QCOMPARE(kiraFiyatlari(p->satirlar()), (std::vector<double>{100, 0, 100}));
        dialogs.cevapla(true);
        QCoro::waitFor(p->tumuneFiyatUygula(false));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("Tüm Fiyatlara ₺(50) Uygulanacaktır. Onaylıyor musunuz ?"));
        // The price for all also reaches A2, which had none, unlike the campaigns, which leave an
        // unpriced row alone.
        QCOMPARE(kiraFiyatlari(p->satirlar()), (std::vector<double>{50, 50, 50}));
        p->fiyatAlani()->setText(QStringLiteral("60"));
        dialogs.cevapla(true);
        QCoro::waitFor(p->tumuneFiyatUygula(false));
        dialogs.cevapla(true);
        QCoro::waitFor(p->tumuneFiyatUygula(true));
        // The prices went 100/0/100, then 50, then 60. Going back once returns to 50, the state
        // just before the last apply, and not to the loaded prices.
        QCOMPARE(kiraFiyatlari(p->satirlar()), (std::vector<double>{50, 50, 50}));
        // A field not above 0 does nothing, not even ask.
        const size_t sorular = dialogs.cagrilar(QStringLiteral("alert")).size();
        // Both directions are tried with each text, since the check on the field comes before the
        // question in either case.
        for (const char *metin : {"abc", "0", "-5"}) {
            p->fiyatAlani()->setText(QString::fromLatin1(metin));
            QCoro::waitFor(p->tumuneFiyatUygula(false));
            QCoro::waitFor(p->tumuneFiyatUygula(true));
        }
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), sorular);
        QCOMPARE(kiraFiyatlari(p->satirlar()), (std::vector<double>{50, 50, 50}));
    }

    // Days and prices typed into a row: only a sensible number goes into it; anything else
    // stops the approval with its reason, and nothing is sent.
    void yazilanGunVeFiyat_data()
    {
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("neden"); // empty: taken
        QTest::newRow("12 gün") << "odenecekGun" << "12" << QString();
        // Dot for thousands and comma for decimals, so the row must hold 1237.5.
        QTest::newRow("1.237,5 fiyat") << "fiyat" << "1.237,5" << QString();
        // The refusals below compare only the start of the message, so a reason may be the full
        // sentence or just the name of the field.
        QTest::newRow("1e20 gün") << "odenecekGun" << "1e20" << QString::fromUtf8("Ödenecek Gün için geçerli bir sayı giriniz");
        QTest::newRow("eksi gün") << "odenecekGun" << "-3" << QString::fromUtf8("Ödenecek Gün");
        // 100 years of 365 days are 36500 days, and this is one more.
        QTest::newRow("yüz yıldan uzun") << "odenecekGun" << "36501" << QString::fromUtf8("Ödenecek Gün");
        QTest::newRow("harfli fiyat") << "fiyat" << "on beş" << QStringLiteral("Fiyat için geçerli bir sayı giriniz");
        QTest::newRow("eksi fiyat") << "fiyat" << "-7" << QStringLiteral("Fiyat");
    }
    void yazilanGunVeFiyat()
    {
        QFETCH(QString, alan);
        QFETCH(QString, metin);
        QFETCH(QString, neden);
        QevTestDialogService dialogs;
        TupKimlikKartiKiraPage *p = ac();
        QVERIFY(p);
        // A1 needs days as well as a price to get through the approval, so the cases that type a
        // price depend on this 12.
        p->satirlar()[0]["ODENECEK_GUN_SERI_BAZLI"] = 12;
        // A copy taken before the edit. A refused text must leave the whole row equal to it, not
        // just the edited key.
        const Json once = p->satirlar()[0];
        gruplariAc(p);
        QwInputField *kutu = hucre<QwInputField>(p, "A1", alan == QStringLiteral("fiyat") ? 5 : 4, alan);
        QVERIFY(kutu);
        QLineEdit *e = kutu->lineEdit();
        e->setFocus();
        e->selectAll();
        // Typed key by key, 36501 would pass through 3, 36 and 365, each of them acceptable and
        // stored on the way, and the row would no longer match its copy.
        e->insert(metin); // pasted over the whole text, as one change
        // The click starts the approval without waiting for it, so the outcome is polled below.
        QTest::mouseClick(p->onaylaDugmesi(), Qt::LeftButton);
        if (neden.isEmpty()) {
            QTRY_VERIFY(p->inceleme());
            QVERIFY(dialogs.cagrilar(QStringLiteral("alert")).empty());
            const char *anahtar = alan == QStringLiteral("fiyat") ? "BIRIM_FIYAT" : "ODENECEK_GUN_SERI_BAZLI";
            QCOMPARE(QevAlan::ondalik(p->satirlar()[0], anahtar).value_or(-1),
                     alan == QStringLiteral("fiyat") ? 1237.5 : 12.0);
            return;
        }
        // Waiting for the alert first matters: the checks after it that nothing changed would also
        // pass before the approval had run.
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QVERIFY2(dialogs.cagrilar(QStringLiteral("alert")).back().metin.startsWith(neden),
                 qPrintable(dialogs.cagrilar(QStringLiteral("alert")).back().metin));
        QVERIFY(!p->inceleme());
        QCOMPARE(p->satirlar()[0], once);
        QVERIFY(m.sv->requestsTo(kKiraUygula).isEmpty());
    }

    void onay()
    {
        QevTestDialogService dialogs;
        TupKimlikKartiKiraPage *p = ac();
        QVERIFY(p);
        p->satirlar()[0]["ODENECEK_GUN_SERI_BAZLI"] = 12; // A1: days and price
        p->satirlar()[1]["ODENECEK_GUN_SERI_BAZLI"] = 5;  // A2: no price
        // B1: a price, no days.
        QCoro::waitFor(p->onayla());
        // The first approval only opens the review and cuts the list to rows with both days and a
        // price. A2 lacks a price and B1 lacks days, so A1 is left. The second approval is the one
        // that sends.
        QVERIFY(p->inceleme());
        QCOMPARE(seriler(p->satirlar()), QStringList{"A1"});
        QCOMPARE(p->onaylaDugmesi()->text(), QStringLiteral("Tamamla"));
        QVERIFY(p->iptalDugmesi()->isVisibleTo(p));
        gruplariAc(p);
        for (QToolButton *b : p->tablo()->findChildren<QToolButton *>(QStringLiteral("grubuDoldur")))
            QVERIFY(!b->isVisible());
        // What is under review can't be edited, so the rows sent are the ones shown.
        QVERIFY(!hucre<QwInputField>(p, "A1", 5, QStringLiteral("fiyat"))->secenekler().enabled);
        QVERIFY(!hucre<QwInputField>(p, "A1", 4)->secenekler().enabled);
        QVERIFY(m.sv->requestsTo(kKiraUygula).isEmpty());

        // Not applied (99 too): the review stays; one request at a time.
        m.sv->setDefault(kKiraUygula, RestReply::json(Json("bozuk")));
        // Both calls start before either is awaited, so the second arrives while the first request
        // is still open. The single alert and single request below show that it was dropped.
        auto ilk = p->onayla();
        auto ikinci = p->onayla();
        QTRY_VERIFY(ilk.isReady() || !dialogs.cagrilar(QStringLiteral("alert")).empty());
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert"))[0].metin, QString::fromUtf8("Bir hata oluştu"));
        QCOMPARE(m.sv->requestsTo(kKiraUygula).size(), 1);
        // The failed send keeps the review and its row, which lets the next approval send again
        // without starting over.
        QVERIFY(p->inceleme());
        QCOMPARE(seriler(p->satirlar()), QStringList{"A1"});

        // Applied: every key of the row goes, a blue notice, a reload out of review.
        m.sv->setDefault(kKiraUygula, kiraCevap(1));
        QSignalSpy y(p, &TupKimlikKartiKiraPage::yuklendi);
        QCoro::waitFor(p->onayla());
        // The rows travel as JSON text inside one form field, so they are parsed back before being
        // compared.
        const Json gonderilen = Json::parse(m.sv->requestsTo(kKiraUygula).back().field(QStringLiteral("tup_kira_liste")).toStdString());
        QCOMPARE(gonderilen.size(), size_t(1));
        // This key isn't shown in any column, so its presence shows that the row is sent whole and
        // not just its visible values.
        QCOMPARE(gonderilen[0]["TKK_ID"], Json(7));
        QCOMPARE(gonderilen[0]["ODENECEK_GUN_SERI_BAZLI"], Json(12));
        const auto n = dialogs.cagrilar(QStringLiteral("snackBar")).back();
        QCOMPARE(n.metin, QString::fromUtf8("İşlem Başarılı"));
        QCOMPARE(n.sure, 1000);
        QVERIFY(n.renk.has_value());
        QVERIFY(!p->inceleme());
        // All three rows are back because the list was loaded again. The review had kept only A1.
        QCOMPARE(p->satirlar().size(), size_t(3));
        QCOMPARE(p->onaylaDugmesi()->text(), QStringLiteral("Onayla"));
    }

    void iptalVeDetay()
    {
        TupKimlikKartiKiraPage *p = ac();
        QVERIFY(p);
        p->satirlar()[0]["ODENECEK_GUN_SERI_BAZLI"] = 12;
        QCoro::waitFor(p->onayla());
        QVERIFY(p->inceleme());
        // Created after the first load, so it can only catch the reload caused by cancelling.
        QSignalSpy y(p, &TupKimlikKartiKiraPage::yuklendi);
        QCOMPARE(Basma::bas(p->iptalDugmesi()), QString());
        QVERIFY(bekle(y));
        QVERIFY(!p->inceleme());
        QCOMPARE(p->satirlar().size(), size_t(3));
        // One request from opening and one from cancelling: the dropped rows come back from the
        // server, not from a copy kept in the page.
        QCOMPARE(m.sv->requestsTo(kKiraListesi).size(), 2);

        // A row's card, read locally by its serial; none: nothing.
        // A tap on a line (its serial's cell) opens it.
        QVERIFY(kartlariYaz({kart(11, "A1", "Oksijen", 501)}));
        // Stands in for the card page and records the arguments it is opened with, so an empty
        // list means that no page was opened.
        SahteSayfa detay(QStringLiteral("TupKimlikKartiDetayPage"));
        // Row 2 is B1. Only A1 has a stored card, so this lookup finds nothing and must not
        // navigate.
        QCoro::waitFor(p->tupDetayMetod(p->satirlar()[2]));
        QVERIFY(detay.argumanlar->empty());
        gruplariAc(p);
        const auto [v, r] = satir(p, "A1");
        QVERIFY(v);
        // The serial's cell holds plain text. Columns 4 and 5 have controls of their own that
        // would take the click.
        TabloTiklama::hucreyeTikla(v, r, 2);
        QTRY_COMPARE(detay.argumanlar->size(), size_t(1));
        // 11 is the ID of the locally stored card, while the row itself carries TKK_ID 7, so the
        // card was found by serial number.
        QCOMPARE((*detay.argumanlar)[0]["tkk"]["ID"], Json(11));
        m.nav->pop(Json());
        QTest::qWait(20);
    }

    void yuklemeBasarisiz()
    {
        QevTestDialogService dialogs;
        TupKimlikKartiKiraPage *p = ac();
        QVERIFY(p);
        // The page has already loaded well once. The bad reply is a bare JSON string without the
        // result envelope.
        m.sv->setDefault(kKiraListesi, RestReply::json(Json("bozuk")));
        QSignalSpy y(p, &TupKimlikKartiKiraPage::yuklendi);
        QCoro::waitFor(p->tupKiraGetir());
        // These are the rows of the first load: a failed reload must not clear the list.
        QCOMPARE(p->satirlar().size(), size_t(3));
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), size_t(1));
        // The loading indicator has to close on the failure path too, or it would stay over the
        // page.
        QTRY_VERIFY(dialogs.cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());
        // A failed campaign call leaves the loaded prices, with the alert.
        m.sv->setDefault(kKiraListesi, kiraCevap(1, ornekKiraListesi()));
        m.sv->setDefault(kKiraKampanya, RestReply::json(Json("bozuk")));
        QCoro::waitFor(p->tupKiraGetir());
        // The list call worked and only the campaigns failed, so the rows keep their undiscounted
        // list prices.
        QCOMPARE(kiraFiyatlari(p->satirlar()), (std::vector<double>{100, 0, 100}));
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), size_t(2));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is declared in a source
// file and not in a header.
QEV_TEST_CLASS(TupKiraTest)
#include "tupkiratest.moc"
