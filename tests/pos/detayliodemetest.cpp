// The split payment of a sale: its opening (cash boxes, the given amount, the discount
// cleared, the cards), the payments of the box, card and account buttons, the discount by
// percentage and by amount with its limits, and its picture.
#include "pages/belge_islemleri/perakende/detayliodemepage.h"
#include "basma.h"
#include "posfixture.h"
#include "qevtestregistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace postest;

namespace {

// Starts from the default rights tree and replaces just the list of permitted cash boxes, so the
// other rights keep their defaults. Call it before the page is opened, as the page builds its box
// buttons from this list.
bool doKasalar(const Json &kasalar)
{
    Json agac = Yetki::varsayilanAgac();
    agac["YETKI_ROOT"]["BELGE_YETKI"]["YETKILI_KASA_LISTESI"] = kasalar;
    return calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump())));
}

// Gives an empty account if the row cannot be read; the expected reference, such as 11 in
// "4:100:11", would then not match.
M_BANK_ACC doHesap(qint64 ref, const char *ad)
{
    auto h = M_BANK_ACC::fromJson(Json{{"LOGICALREF", ref}, {"DEFINITION_", ad}, {"SPECODE", "POS"}});
    return h ? *h : M_BANK_ACC();
}

// The text the page's amount labels are expected to show, built with the same money format.
QString doTutar(double d) { return QStringLiteral("₺ ") + Ortak::formatMoney(d); }

// Each payment as "kind:amount:box-or-account".
QStringList doOzet(const std::vector<OdemeListesi> &odemeler)
{
    QStringList l;
    // Kind 4 is a card payment and names its bank account; the others name their cash box. So 30
    // paid into box 2 reads "1:30:2", and 100 by card to account 11 reads "4:100:11". A missing
    // number shows as -1.
    for (const OdemeListesi &o : odemeler)
        l << QStringLiteral("%1:%2:%3")
                 .arg(o.getInt("ISLEM_TIPI").value_or(-1))
                 .arg(o.getReal("VERILEN_TUTAR").value_or(-1))
                 .arg(o.getInt("ISLEM_TIPI") == 4 ? o.BANKA_HESAP->getInt("LOGICALREF").value_or(-1)
                                                  : o.getInt("KASA_ID").value_or(-1));
    return l;
}

} // namespace

// A test first builds a sale with satis, then opens the page on it with ac and works it through
// real typing and presses. Results are read from the page's payment list, the recorded closings,
// the recorded dialogs and the sale's rows in the database.
class DetayliOdemeTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;
    EkranGoruntusu g;
    // A QPointer, so it turns null by itself if the page is deleted.
    QPointer<DetayliOdemePage> p;
    // What the page closed itself with, in order.
    std::vector<Json> kapanislar;

    // A sale of 100 (two teas of 50) on the point of sale.
    PerakendeDurumu *satis(int cay = 2)
    {
        PerakendeDurumu *d = m.baslat();
        // One reading of the code adds one tea of 50. satis(0) thus leaves a sale with a total of
        // 0, and satis(1) one of 50.
        for (int i = 0; i < cay; ++i)
            m.okut(QStringLiteral("CAY.500"));
        return d;
    }
    // Opens the page on the sale's current totals, so the goods have to be read in before. Without
    // a customer argument the sale's own one is used. Gives null if the page does not become ready
    // in time, which callers check.
    DetayliOdemePage *ac(PerakendeDurumu *d, std::vector<M_BANK_ACC> hesaplar = {}, std::optional<M_CLCARD> cari = {})
    {
        // Shown as the point of sale shows it: on the navigator, where a person presses it.
        p = m.goster(new DetayliOdemePage(std::move(hesaplar), d->satirToplamlari(), cari.value_or(d->seciliCari()),
                                          d->mevcutAraSatis()));
        // Closings of an earlier page are dropped, so the counts in a test belong to this opening.
        kapanislar.clear();
        connect(p.data(), &DetayliOdemePage::kapandi, this, [this](const Json &j) { kapanislar.push_back(j); });
        // Part of the opening runs on after the page is shown; pressing before hazir() could meet
        // a page whose totals and discount are not settled yet.
        if (!m.bekle([&] { return p->hazir(); }))
            return nullptr;
        return p.data();
    }
    static Rows satisSatirlari(qint64 satis) { return satirlar("ARA_SATIS_ID = ?", {satis}); }

private Q_SLOTS:
    void init()
    {
        // The environment comes first because the rights are written to its local storage.
        QVERIFY(m.ac());
        // One permitted box, with reference 2. The page adds "Varsayılan" after it, so button 0
        // pays into box 2 and button 1 into box 1, which is why the expected payments end in 2 and
        // 1 in that order.
        QVERIFY(doKasalar(Json::array({Json{{"LOGICALREF", 2}, {"NAME", "Şube Kasa"}}})));
    }
    void cleanup()
    {
        m.kapat();
    }

    void acilis()
    {
        PerakendeDurumu *d = satis();
        QCOMPARE(d->satirToplamlari().tutar("GENEL_TOPLAM"), 100.0);
        // A discount left by an earlier opening is cleared.
        QVERIFY(QevSqlite::exec("UPDATE M_ORDER_LINE SET DISCOUNT3 = 15"));
        DetayliOdemePage *s = ac(d);
        QVERIFY(s);
        // Read without a filter, so the discount has to be gone from all stored lines.
        for (const Json &r : satirlar())
            QCOMPARE(QevAlan::ondalik(r, "DISCOUNT3"), 0.0);
        QCOMPARE(s->kasaDugmeleri().size(), 2);
        QCOMPARE(s->kasaDugmeleri()[0]->text(), QStringLiteral("Şube Kasa"));
        QCOMPARE(s->kasaDugmeleri()[1]->text(), QStringLiteral("Varsayılan"));
        QCOMPARE(s->verilenAlani()->text(), QStringLiteral("100"));
        QCOMPARE(s->verilenAlani()->maxLength(), 123);
        QCOMPARE(s->indirimAlani()->maxLength(), 123);
        QCOMPARE(s->islemTutariEtiketi()->text(), doTutar(100));
        QCOMPARE(s->indirimEtiketi()->text(), doTutar(0));
        QCOMPARE(s->kalanEtiketi()->text(), doTutar(0));
        // The last card follows the typing.
        QCOMPARE(Basma::yaz(s->verilenAlani(), QStringLiteral("30")), QString());
        // 100 to pay less the 30 just typed; no box has been pressed yet, so this is a preview and
        // not a payment.
        QCOMPARE(s->kalanEtiketi()->text(), doTutar(70));
        // The cash-sale customer: no customer line, no "cari_hesaba_aktar".
        QVERIFY(s->cariSatiri()->isHidden());
        QVERIFY(s->cariHesabaAktarDugmesi()->isHidden());
        QCOMPARE(s->size(), QSize(600, 600));
    }

    // Steps: "yaz:<text>" types into the given amount (empty clears it), "kasa:<i>"
    // presses the i-th box.
    void odemeler_data()
    {
        QTest::addColumn<QStringList>("adimlar");
        QTest::addColumn<QStringList>("odemeler");
        QTest::addColumn<bool>("kapandi");
        QTest::newRow("a box at once pays all") << QStringList{"kasa:0"} << QStringList{"1:100:2"} << true;
        // 150 is typed against a remaining 100, so the payment is cut to 100 and the surplus is
        // not recorded.
        QTest::newRow("more than remains: what remains") << QStringList{"yaz:150", "kasa:1"} << QStringList{"1:100:1"}
                                                         << true;
        QTest::newRow("exactly what remains") << QStringList{"yaz:100", "kasa:1"} << QStringList{"1:100:1"} << true;
        // 30 goes into box 2 and leaves 70, so the page stays open; the 70 into box 1 brings the
        // rest to 0 and closes it.
        QTest::newRow("part, then the rest") << QStringList{"yaz:30", "kasa:0", "yaz:70", "kasa:1"}
                                              << QStringList{"1:30:2", "1:70:1"} << true;
    }
    void odemeler()
    {
        QFETCH(QStringList, adimlar);
        QFETCH(QStringList, odemeler);
        QFETCH(bool, kapandi);
        DetayliOdemePage *s = ac(satis());
        QVERIFY(s);
        for (const QString &a : adimlar) {
            // The part after the colon: "yaz:150" gives the text to type and "kasa:1" the index of
            // the button.
            const QString deger = a.section(QLatin1Char(':'), 1);
            if (a.startsWith(QLatin1String("yaz:"))) {
                QCOMPARE(Basma::yaz(s->verilenAlani(), deger), QString());
            } else {
                QCOMPARE(Basma::bas(s->kasaDugmeleri()[deger.toInt()]), QString());
                // Lets the payment finish before the next step types a new amount or the results
                // are read.
                QTest::qWait(10);
            }
        }
        QCOMPARE(doOzet(s->odemeler()), odemeler);
        // A finished sale has to report its closing once, not once for each payment.
        QCOMPARE(kapanislar.size(), size_t(kapandi ? 1 : 0));
        if (kapandi)
            QCOMPARE(kapanislar[0], DetayliOdemePage::odemeListesiJson(s->odemeler()));
        else
            QVERIFY(s->verilenAlani()->text().isEmpty());
        // The box pressed last is drawn filled, the other outlined.
        const int son = adimlar.last().section(QLatin1Char(':'), 1).toInt();
        QTRY_VERIFY(s->kasaDugmeleri()[son]->property("secili").toBool());
        QVERIFY(!s->kasaDugmeleri()[1 - son]->property("secili").toBool());
    }

    void banka_data()
    {
        QTest::addColumn<int>("hesapSayisi");
        // The answer the dialog double gives when the picker is opened; a null one stands for a
        // picker closed without a choice.
        QTest::addColumn<Json>("secilen");
        QTest::addColumn<QStringList>("odemeler");
        QTest::newRow("no account: a warning") << 0 << Json() << QStringList{};
        QTest::newRow("one account: at once") << 1 << Json() << QStringList{"4:100:11"};
        QTest::newRow("several: the picker's choice") << 2 << Json{{"LOGICALREF", 12}, {"DEFINITION_", "İş"}}
                                                      << QStringList{"4:100:12"};
        QTest::newRow("several: the picker closed") << 2 << Json() << QStringList{};
    }
    void banka()
    {
        QFETCH(int, hesapSayisi);
        QFETCH(Json, secilen);
        QFETCH(QStringList, odemeler);
        std::vector<M_BANK_ACC> hesaplar;
        // Account 11 comes first and 12 is added only for two, so a result of 12 can come only
        // from the picker's choice and not from taking the first account.
        if (hesapSayisi > 0)
            hesaplar.push_back(doHesap(11, "Ziraat"));
        if (hesapSayisi > 1)
            hesaplar.push_back(doHesap(12, "İş"));
        DetayliOdemePage *s = ac(satis(), hesaplar);
        QVERIFY(s);
        // Cleared first, so that dialogs from the opening do not count towards the numbers below;
        // the answer is then queued before the press that needs it.
        m.dialogs->temizle();
        m.dialogs->cevapla(secilen);
        QCOMPARE(Basma::bas(s->bankaDugmesi()), QString());
        // For the rows that expect no payment this passes at once. The short wait and the second
        // comparison are there to catch a payment that arrives late.
        QTRY_COMPARE(doOzet(s->odemeler()), odemeler);
        QTest::qWait(20);
        QCOMPARE(doOzet(s->odemeler()), odemeler);
        QCOMPARE(m.cagrilar("page").size(), size_t(hesapSayisi > 1 ? 1 : 0));
        const auto alertler = m.cagrilar("alert");
        QCOMPARE(alertler.size(), size_t(hesapSayisi == 0 ? 1 : 0));
        if (hesapSayisi == 0)
            QCOMPARE(alertler[0].metin, Static::getLangData("uyari_banka_hesabi"));
        // A card payment takes the whole 100, so the page closes with it; without a payment it has
        // to stay open.
        QCOMPARE(kapanislar.size(), size_t(odemeler.isEmpty() ? 0 : 1));
    }

    // Another customer: the customer line and "cari_hesaba_aktar", which returns the
    // payments as they are ([] when none).
    void cariHesabaAktar_data()
    {
        QTest::addColumn<QString>("once");
        QTest::addColumn<Json>("donen");
        QTest::newRow("no payment") << QString() << Json::array();
        // 40 of 100 leaves 60 open, so the payment itself does not close the page and the button
        // still has something to do.
        QTest::newRow("after a part") << QStringLiteral("40") << Json::array({Json{{"ISLEM_TIPI", 1}, {"VERILEN_TUTAR", 40.0}}});
    }
    void cariHesabaAktar()
    {
        QFETCH(QString, once);
        QFETCH(Json, donen);
        PerakendeDurumu *d = satis();
        M_CLCARD kaya;
        kaya.set("LOGICALREF", 501);
        kaya.set("DEFINITION_", "Kaya Market");
        DetayliOdemePage *s = ac(d, {}, kaya);
        QVERIFY(s);
        QVERIFY(!s->cariSatiri()->isHidden());
        QCOMPARE(s->cariSatiri()->findChild<QLabel *>(QStringLiteral("cariAdi"))->text(), QStringLiteral("Kaya Market"));
        QVERIFY(!s->cariHesabaAktarDugmesi()->isHidden());
        if (!once.isEmpty()) {
            QCOMPARE(Basma::yaz(s->verilenAlani(), once), QString());
            QCOMPARE(Basma::bas(s->kasaDugmeleri()[0]), QString());
        }
        QCOMPARE(Basma::bas(s->cariHesabaAktarDugmesi()), QString());
        // Exactly one closing, and it comes from this button: the payment of 40 before it must not
        // have closed the page.
        QCOMPARE(kapanislar.size(), size_t(1));
        const Json liste = kapanislar[0];
        QCOMPARE(liste.size(), donen.size());
        for (size_t i = 0; i < donen.size(); ++i) {
            QCOMPARE(liste[i]["ISLEM_TIPI"], donen[i]["ISLEM_TIPI"]);
            QCOMPARE(liste[i]["VERILEN_TUTAR"], donen[i]["VERILEN_TUTAR"]);
        }
        // What the point of sale reads back from it.
        const auto okunan = DetayliOdemePage::odemeListesiOku(liste);
        QVERIFY(okunan);
        QCOMPARE(okunan->size(), donen.size());
    }

    // The discount: a percentage on every line of this sale only; above 100 refused; an
    // amount is a share of the undiscounted grand total even after a part was paid.
    void indirim_data()
    {
        QTest::addColumn<QString>("odenen");  // paid into the first box before (empty: nothing)
        QTest::addColumn<int>("mod");
        QTest::addColumn<QString>("deger");
        QTest::addColumn<double>("iskonto");
        QTest::addColumn<bool>("uyari");
        QTest::newRow("10 per cent") << QString() << int(DetayliOdemePage::yuzdesel) << "10" << 10.0 << false;
        QTest::newRow("above 100 per cent") << QString() << int(DetayliOdemePage::yuzdesel) << "150" << 0.0 << true;
        QTest::newRow("an amount of 10 of 100") << QString() << int(DetayliOdemePage::tutarsal) << "10" << 10.0 << false;
        // 10 is still 10 per cent of the full 100. Measured against the 50 that remain it would
        // wrongly become 20 per cent.
        QTest::newRow("an amount after half was paid") << "50" << int(DetayliOdemePage::tutarsal) << "10" << 10.0 << false;
        // 120 of 100 would be 120 per cent, so it meets the same limit as a typed percentage above
        // 100 and no discount is stored.
        QTest::newRow("an amount above the total") << QString() << int(DetayliOdemePage::tutarsal) << "120" << 0.0 << true;
    }
    void indirim()
    {
        QFETCH(QString, odenen);
        QFETCH(int, mod);
        QFETCH(QString, deger);
        QFETCH(double, iskonto);
        QFETCH(bool, uyari);
        PerakendeDurumu *d = satis(1);
        // Kept before the second sale is started, since araSatisId() then moves on to the new one.
        const qint64 ilk = d->araSatisId();
        // Another held sale, the one paid now.
        QVERIFY(d->tusBasildi(Qt::Key_F6));
        QTRY_COMPARE(araSatislar().size(), size_t(2));
        // The new row in the table is not enough; the teas must not be read in before the state
        // has switched to the new sale, or they would land on the first.
        QTRY_VERIFY(d->araSatisId() != ilk);
        m.okut(QStringLiteral("CAY.500"));
        m.okut(QStringLiteral("CAY.500"));
        const qint64 bu = d->araSatisId();
        DetayliOdemePage *s = ac(d);
        QVERIFY(s);
        if (!odenen.isEmpty()) {
            QCOMPARE(Basma::yaz(s->verilenAlani(), odenen), QString());
            QCOMPARE(Basma::bas(s->kasaDugmeleri()[0]), QString());
        }
        m.dialogs->temizle();
        // The value has to be in the field before the chip is pressed, because the press applies
        // what stands there.
        QCOMPARE(Basma::yaz(s->indirimAlani(), deger), QString());
        QPushButton *cip = mod == DetayliOdemePage::tutarsal ? s->tutarsalDugmesi() : s->yuzdeselDugmesi();
        QCOMPARE(Basma::bas(cip), QString());
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(uyari ? 1 : 0));
        // Compared in whole hundredths to keep rounding of doubles out of it: with a discount of
        // 10, 90.0 * 100 and 100.0 * (100 - 10) are both 9000.
        QTRY_COMPARE(qRound(s->toplamlar().tutar("GENEL_TOPLAM") * 100), qRound(100.0 * (100 - iskonto)));
        QTRY_COMPARE(s->verilenAlani()->text(), QString::number(s->kalanTutarHesapla()));
        for (const Json &r : satisSatirlari(bu))
            QCOMPARE(QevAlan::ondalik(r, "DISCOUNT3"), iskonto);
        // The first sale is held with a tea of its own, so a discount written to all lines instead
        // of those of this sale would show here.
        for (const Json &r : satisSatirlari(ilk))
            QCOMPARE(QevAlan::ondalik(r, "DISCOUNT3"), 0.0);
        const auto alertler = m.cagrilar("alert");
        QCOMPARE(alertler.size(), size_t(uyari ? 1 : 0));
        if (uyari)
            QCOMPARE(alertler[0].metin, Static::getLangData("max_iskonto_oranini_gectiniz"));
        // The totals read again; the given amount is what now remains.
        const double toplam = s->toplamlar().tutar("GENEL_TOPLAM");
        QCOMPARE(qRound(toplam * 100), qRound(100.0 * (100 - iskonto)));
        QVERIFY(s->toplamlar().tutar("TOPLAM_ISKONTO") > 0 || iskonto == 0);
        QCOMPARE(s->verilenAlani()->text(), QString::number(s->kalanTutarHesapla()));
        // With half paid and 10 off, 90 - 50 leaves 40. The payment is taken off the discounted
        // total and is not itself discounted.
        QCOMPARE(s->kalanTutarHesapla(), Ortak::inputFormatMoney(Json(toplam - (odenen.isEmpty() ? 0 : 50))));
    }

    // A given amount that is no amount above 0 adds no payment: the user is told why and
    // the page stays open with what was paid before.
    void hataliTutar_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("empty") << QString();
        // Many number readers would take this as a valid, huge amount; here it has to be refused
        // like letters.
        QTest::newRow("exponent") << QStringLiteral("1e20");
        QTest::newRow("negative") << QStringLiteral("-5");
        QTest::newRow("zero") << QStringLiteral("0");
    }
    void hataliTutar()
    {
        QFETCH(QString, metin);
        DetayliOdemePage *s = ac(satis());
        QVERIFY(s);
        // A valid part payment first: 70 stays open, and the later check can show that a refused
        // amount leaves this payment in place.
        QCOMPARE(Basma::yaz(s->verilenAlani(), QStringLiteral("30")), QString());
        QCOMPARE(Basma::bas(s->kasaDugmeleri()[0]), QString());
        m.dialogs->temizle();
        QCOMPARE(Basma::yaz(s->verilenAlani(), metin), QString());
        QCOMPARE(Basma::bas(s->kasaDugmeleri()[1]), QString());
        // Time for a wrong payment or closing to arrive before its absence is checked.
        QTest::qWait(10);
        QCOMPARE(doOzet(s->odemeler()), QStringList{"1:30:2"});
        QVERIFY(kapanislar.empty());
        const auto alertler = m.cagrilar("alert");
        QCOMPARE(alertler.size(), size_t(1));
        // The warning has to name the field it is about; the rest of its wording is left open.
        QVERIFY2(alertler[0].metin.contains(Static::getLangData("verilen_tutar")), qPrintable(alertler[0].metin));
        QCOMPARE(s->verilenAlani()->text(), metin); // left to be corrected
    }

    void tutarsalSifirToplam()
    {
        // No goods, so the total is 0. An amount of 10 has no percentage of 0, and the page has to
        // answer with the limit warning instead of dividing.
        DetayliOdemePage *s = ac(satis(0));
        QVERIFY(s);
        QCOMPARE(s->toplamlar().tutar("GENEL_TOPLAM"), 0.0);
        QCOMPARE(Basma::yaz(s->indirimAlani(), QStringLiteral("10")), QString());
        QCOMPARE(Basma::bas(s->tutarsalDugmesi()), QString());
        QTRY_COMPARE(alertMetinleri(m.cagrilar("alert")), QStringList{Static::getLangData("max_iskonto_oranini_gectiniz")});
        // With nothing left to pay, a box closes the page without a payment of 0.
        QCOMPARE(Basma::yaz(s->verilenAlani(), QString()), QString());
        // In hataliTutar an empty amount is refused, but there 70 was still open. Here nothing
        // remains, so the same empty field closes the page, and the payment list stays empty.
        QCOMPARE(Basma::bas(s->kasaDugmeleri()[0]), QString());
        QVERIFY(s->odemeler().empty());
        QCOMPARE(kapanislar.size(), size_t(1));
    }

    void ekranGoruntusu()
    {
        // Replaces the list set by init, and has to do so before the page is built. Both boxes get
        // names for the picture.
        QVERIFY(doKasalar(Json::array({Json{{"LOGICALREF", 1}, {"NAME", "Merkez Kasa"}},
                                       Json{{"LOGICALREF", 2}, {"NAME", "Şube Kasa"}}})));
        PerakendeDurumu *d = satis();
        // Shown without the ac helper, so p and kapanislar take no part in this test.
        auto *s = m.goster(new DetayliOdemePage({doHesap(11, "Ziraat")}, d->satirToplamlari(), d->seciliCari(),
                                                d->mevcutAraSatis()));
        QVERIFY(m.bekle([&] { return s->hazir(); }));
        QCOMPARE(Basma::yaz(s->indirimAlani(), QStringLiteral("10")), QString());
        // Awaited to its end before the next typing: applying a discount rewrites the given amount
        // with what remains, 90 here, and would otherwise overwrite the 40.
        calistir(s->indirimAyarla(DetayliOdemePage::yuzdesel));
        QCOMPARE(Basma::yaz(s->verilenAlani(), QStringLiteral("40")), QString());
        // Pays 40 of the discounted 90, so the picture shows a discount, a payment and an open
        // rest of 50 together.
        QCOMPARE(Basma::bas(s->kasaDugmeleri()[0]), QString());
        QCOMPARE(s->odemeler().size(), size_t(1));
        g.kaydet(s, g.yol("detayli-odeme.png"));
    }
};

QEV_TEST_CLASS(DetayliOdemeTest)
#include "detayliodemetest.moc"
