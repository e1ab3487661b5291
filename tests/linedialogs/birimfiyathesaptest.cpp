/*
 * Operates the unit-price calculator page through its widgets and compares the JSON it hands back.
 * A line built from JSON goes into a new page, the page is shown on the shared Makine, and the
 * helpers then pick a currency or press the confirm button by object name. The Makine is opened
 * before each test and closed after it, so pages may be shown only in between. Intermediate prices
 * are read with sonuc(), while the final result comes from the list that sonuclar collects.
 */
#include "linedialogsfixture.h"
#include "basma.h"
#include "pages/fatura_fis/birimfiyathesappage.h"
#include "qevtestregistry.h"
#include "ui/qwdropdownbuttonformfield.h"

#include <QComboBox>
#include <QToolButton>

using namespace satirpencere;

namespace {
// Copies the given keys onto a fresh line and adds no defaults, so an empty object gives a line
// without a price, VAT rate or VAT flag.
M_ORDER_LINE satir(const Json &alanlar)
{
    M_ORDER_LINE s;
    for (const auto &[k, v] : alanlar.items())
        s.set(k, v);
    return s;
}
} // namespace

// The unit-price calculator: its start from the line, the currency conversion, the VAT
// toggle and what it hands back per document kind.
class BirimFiyatHesapTest : public QObject
{
    Q_OBJECT
    Makine m;

    BirimFiyatHesapPage *ac(const Json &alanlar, int belgeTuru)
    {
        auto *p = new BirimFiyatHesapPage(satir(alanlar), belgeTuru);
        m.goster(p);
        return p;
    }
    // Picks by the visible code, so a test does not depend on list positions. A failed check in
    // here returns from this helper only; the calling test is marked failed but may run on.
    static void dovizSec(BirimFiyatHesapPage *p, const QString &kod)
    {
        QComboBox *c = p->findChild<QwDropdownButtonFormField *>("dovizSecimi")->comboBox();
        const int i = c->findText(kod);
        QVERIFY(i >= 0);
        // Basma::sec is expected to return an empty string; any other text fails here and is
        // printed by QCOMPARE.
        QCOMPARE(Basma::sec(c, i), QString());
    }
    // The result list is hooked up before the click so that the confirmation is not missed. A page
    // that hands back nothing yields a null Json, which fails against the expected object instead
    // of reading an empty list.
    static Json onayla(BirimFiyatHesapPage *p)
    {
        auto v = sonuclar(p);
        QTest::mouseClick(p->findChild<QToolButton *>("onayButonu"), Qt::LeftButton);
        return v->empty() ? Json() : v->front();
    }

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void hemenOnaylama_data()
    {
        QTest::addColumn<Json>("alanlar");
        QTest::addColumn<int>("belgeTuru");
        QTest::addColumn<Json>("beklenen");
        QTest::newRow("order keeps VAT-inclusive") << Json{{"PRICE", 120.0}, {"VATINC", 1}, {"VAT", 20.0}} << 1
                                                   << Json{{"birimFiyat", 120.0}, {"kdvDahil", 1}};
        // Kind 2 hands back a net price: 120 / (1 + 20/100) = 100, and the flag drops to 0 with
        // it.
        QTest::newRow("invoice takes VAT out") << Json{{"PRICE", 120.0}, {"VATINC", 1}, {"VAT", 20.0}} << 2
                                               << Json{{"birimFiyat", 100.0}, {"kdvDahil", 0}};
        QTest::newRow("quote without VAT stays") << Json{{"PRICE", 80.0}, {"VATINC", 0}, {"VAT", 20.0}} << 4
                                                 << Json{{"birimFiyat", 80.0}, {"kdvDahil", 0}};
        // Missing fields come back as 0.0 and 0, not as null.
        QTest::newRow("empty line") << Json::object() << 2 << Json{{"birimFiyat", 0.0}, {"kdvDahil", 0}};
        // The divisor 1 + (-100)/100 would be 0, so the price stays 50 while the flag still
        // becomes 0.
        QTest::newRow("VAT -100 keeps the price") << Json{{"PRICE", 50.0}, {"VATINC", 1}, {"VAT", -100.0}} << 3
                                                  << Json{{"birimFiyat", 50.0}, {"kdvDahil", 0}};
    }
    void hemenOnaylama()
    {
        QFETCH(Json, alanlar);
        QFETCH(int, belgeTuru);
        QFETCH(Json, beklenen);
        BirimFiyatHesapPage *p = ac(alanlar, belgeTuru);
        QCOMPARE(onayla(p), beklenen);
    }

    void dovizCevirme()
    {
        BirimFiyatHesapPage *p = ac(Json{{"STOCK_NAME", "Çay"}, {"PRICE", 7.0}, {"VAT", 20.0}}, 1);
        // Only the active currencies, by their code.
        QStringList kodlar;
        for (const auto &[deger, metin] : p->findChild<QwDropdownButtonFormField *>("dovizSecimi")->entries())
            kodlar << metin;
        QCOMPARE(kodlar, (QStringList{"TRY", "USD", "RDP(USD)"}));
        yaz(p->findChild<QwInputField *>("dovizFiyati"), QStringLiteral("10"));
        dovizSec(p, QStringLiteral("USD"));
        // 10 typed at the dollar rate of 32.5 gives 325; choosing the currency is enough, without
        // Enter.
        QCOMPARE(p->sonuc()["birimFiyat"].get<double>(), 325.0);
        QCOMPARE(p->findChild<QwInputField *>("birimFiyat")->text(), QStringLiteral("325,00"));
        dovizSec(p, QStringLiteral("TRY")); // type 0: back to the amount itself
        QCOMPARE(p->sonuc()["birimFiyat"].get<double>(), 10.0);
        // Enter converts with the chosen currency again.
        dovizSec(p, QStringLiteral("USD"));
        yaz(p->findChild<QwInputField *>("dovizFiyati"), QStringLiteral("2"));
        // Typing alone does not convert: 325 stands until Enter turns 2 into 2 * 32.5 = 65.
        QCOMPARE(p->sonuc()["birimFiyat"].get<double>(), 325.0);
        enter(p->findChild<QwInputField *>("dovizFiyati"));
        QCOMPARE(p->sonuc()["birimFiyat"].get<double>(), 65.0);
        // Typed over, the unit price wins; the toggle makes it inclusive.
        yaz(p->findChild<QwInputField *>("birimFiyat"), QStringLiteral("70,5"));
        QTest::mouseClick(p->findChild<QToolButton *>("kdvButonu"), Qt::LeftButton);
        QCOMPARE(p->findChild<QToolButton *>("kdvButonu")->text(), QStringLiteral("Kdv Dahil"));
        QCOMPARE(onayla(p), (Json{{"birimFiyat", 70.5}, {"kdvDahil", 1}}));
    }

    void yerelKodSifirsaDegismez()
    {
        // With this code at 0, choosing TRY does not recalculate: the 325 from the dollar step
        // stays, where dovizCevirme gets 10 back.
        Static::firma().set("LOCALCTYP", 0);
        BirimFiyatHesapPage *p = ac(Json{{"PRICE", 7.0}}, 1);
        yaz(p->findChild<QwInputField *>("dovizFiyati"), QStringLiteral("10"));
        dovizSec(p, QStringLiteral("USD"));
        QCOMPARE(p->sonuc()["birimFiyat"].get<double>(), 325.0);
        dovizSec(p, QStringLiteral("TRY"));
        QCOMPARE(p->sonuc()["birimFiyat"].get<double>(), 325.0);
    }
};
// The moc include that follows is needed because the Q_OBJECT class is defined in this source
// file, not in a header.
QEV_TEST_CLASS(BirimFiyatHesapTest)
#include "birimfiyathesaptest.moc"
