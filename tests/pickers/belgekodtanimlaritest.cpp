// The special-code picker: the kind-to-type table, the filter sets of its callers, the
// lines it draws, a tap returning the code, a close returning nothing, and a search that
// runs only on Enter.
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "pickersfixture.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"

#include <QLabel>
#include <QLineEdit>

using namespace secici;

// Lets a filter be the type of a test column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace below.
Q_DECLARE_METATYPE(BelgeKodFiltresi)

namespace {

QStringList kodlari(const Json &l)
{
    QStringList s;
    for (const Json &k : l)
        s << QevAlan::duzMetin(k, "SPECODE");
    return s;
}

// The special codes of the sample, by DEFINITION_ (as the constants list keeps them).
Json ornekKodlar()
{
    // The definitions begin with a to o in turn, so the written order is already the sorted one,
    // and the expected lists below follow it from top to bottom.
    return Json::array({
        kod("F1", "a fatura özel", 23, 1, {0, 1, 0, 0, 0}),
        kod("F2", "b fatura alt türü 1", 23, 1, {1, 0, 0, 0, 0}),
        kod("FY", "c fatura yetki", 23, 2, {0, 0, 0, 0, 0}),
        kod("G10", "d fiyat grubu", 2, 10, {0, 0, 0, 0, 0}),
        kod("G10X", "e fiyat grubu alt 1", 2, 10, {1, 0, 0, 0, 0}),
        kod("G1", "f malzeme özel", 2, 1, {0, 0, 0, 0, 0}),
        kod("C1", "g cari özel 1", 26, 1, {1, 0, 0, 0, 0}),
        kod("C3", "h cari özel 3", 26, 1, {0, 0, 1, 0, 0}),
        kod("CY", "i cari yetki", 26, 2, {0, 0, 0, 0, 0}),
        kod("CY2", "j cari yetki alt", 26, 2, {2, 0, 0, 0, 0}),
        kod("TY", "k tahsilat yetki", 44, 2, {3, 0, 0, 0, 0}),
        kod("TY2", "l tahsilat yetki 2", 44, 2, {0, 4, 0, 0, 0}),
        kod("TO", "m tahsilat özel", 44, 1, {0, 0, 0, 0, 0}),
        kod("S1", "n stok özel 1", 1, 1, {1, 0, 0, 0, 0}),
        kod("S5", "o stok özel 5", 1, 1, {0, 0, 0, 0, 1}),
    });
}

} // namespace

// The table tests call the page's static functions directly and need no window. The others open
// the picker with sec, work on it as a person would, and wait for its pending result.
class BelgeKodTanimlariTest : public QObject
{
    Q_OBJECT
    SeciciOrtami a;

    BelgeKodTanimlariPage *acilanSayfa()
    {
        BelgeKodTanimlariPage *p = nullptr;
        // On failure QTRY_VERIFY returns without a value, which a function returning a pointer
        // can't do, so it sits in a lambda that is called at once. After a timeout p is returned
        // as last seen, which may be null, so callers check it.
        [&] { QTRY_VERIFY((p = a.acik<BelgeKodTanimlariPage>()) && !p->yukleniyor()); }();
        return p;
    }
    static void ara(BelgeKodTanimlariPage *p, const QString &metin, bool enter)
    {
        QLineEdit *e = p->aramaCubugu()->field()->lineEdit();
        e->setFocus();
        // With the old text selected, the new text replaces it: a second "AB" stays "AB" and
        // doesn't become "ABAB".
        e->selectAll();
        // Typing an empty text would send no key at all, so the selection is deleted with
        // Backspace.
        if (metin.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, metin);
        if (enter)
            QTest::keyClick(e, Qt::Key_Return);
    }

private Q_SLOTS:
    void init() { QVERIFY(a.ac()); }
    void cleanup() { a.kapat(); }

    void ozelKodTuru_data()
    {
        QTest::addColumn<int>("modul");
        QTest::addColumn<int>("satis");
        QTest::addColumn<int>("alis");
        // In these rows the purchase type is one below the sales type, as 23 and 22 for invoices.
        // Zero and negative numbers come back unchanged in both directions.
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("below 0") << -3 << -3 << -3;
        QTest::newRow("order") << 1 << 15 << 14;
        QTest::newRow("invoice") << 2 << 23 << 22;
        QTest::newRow("dispatch note") << 3 << 19 << 18;
        QTest::newRow("quote") << 4 << 4 << 3;
        QTest::newRow("item") << 5 << 2 << 1;
        QTest::newRow("customer") << 6 << 26 << 25;
        QTest::newRow("group code") << 7 << 2 << 1;
        // A number without a mapping of its own stands for itself: 8 gives 8. In the same way 26
        // and 44, already types, come back as they are for sales.
        QTest::newRow("8") << 8 << 8 << 7;
        QTest::newRow("customer card") << 26 << 26 << 25;
        QTest::newRow("collection") << 44 << 44 << 43;
    }
    void ozelKodTuru()
    {
        QFETCH(int, modul);
        QFETCH(int, satis);
        QFETCH(int, alis);
        QCOMPARE(BelgeKodTanimlariPage::getSpecodeType(modul, 1), satis);
        // -1 counts as sales, like 1; only 2 asks for the purchase type.
        QCOMPARE(BelgeKodTanimlariPage::getSpecodeType(modul, -1), satis);
        QCOMPARE(BelgeKodTanimlariPage::getSpecodeType(modul, 2), alis);
    }

    void cagiranFiltreleri_data()
    {
        QTest::addColumn<BelgeKodFiltresi>("filtre");
        QTest::addColumn<QStringList>("kodlar");
        // Sub-type SPETYP1 0: any code type, SPETYP1 must be 0.
        QTest::newRow("sales invoice header") << BelgeKodFiltresi::belgeBasligi(2, 1) << QStringList{"F1", "FY"};
        QTest::newRow("purchase invoice header (none of type 22)") << BelgeKodFiltresi::belgeBasligi(2, 2) << QStringList{};
        // G10X has the same type and code type as G10, but its first sub-type is 1, so it drops
        // out.
        QTest::newRow("bulk edit group code") << BelgeKodFiltresi::topluGrupKodu() << QStringList{"G10"};
        QTest::newRow("customer filter special code 1") << BelgeKodFiltresi::cariFiltreOzelKodu(1) << QStringList{"C1"};
        // The number picks the sub-type position that must be set: C3 carries its 1 in the third
        // place, C1 in the first.
        QTest::newRow("customer filter special code 3") << BelgeKodFiltresi::cariFiltreOzelKodu(3) << QStringList{"C3"};
        QTest::newRow("customer filter authorisation") << BelgeKodFiltresi::cariFiltreYetkiKodu() << QStringList{"CY"};
        // The card doesn't look at the sub-types, so CY2 with its 2 in the first place is
        // included; the customer filter above leaves it out.
        QTest::newRow("customer card authorisation") << BelgeKodFiltresi::cariKarti(2) << QStringList{"CY", "CY2"};
        QTest::newRow("collection authorisation") << BelgeKodFiltresi::tahsilat(2) << QStringList{"TY", "TY2"};
        QTest::newRow("collection special code") << BelgeKodFiltresi::tahsilat(1) << QStringList{"TO"};
        QTest::newRow("item special code 5") << BelgeKodFiltresi::stokOzelKodu(5) << QStringList{"S5"};
        QTest::newRow("stock report") << BelgeKodFiltresi::stokRaporu() << QStringList{"S1", "S5"};
        // Here neither code type nor sub-type narrows the list: all three sample codes of type 2
        // pass.
        QTest::newRow("material slips") << BelgeKodFiltresi::malzemeFisi() << QStringList{"G10", "G10X", "G1"};
        BelgeKodFiltresi ikiAltTur;
        ikiAltTur.modulNo = 44;
        // TY matches by the 3 in the first place and TY2 by the 4 in the second, so one matching
        // place is enough. TO has zeros there and drops out.
        ikiAltTur.spetyp = {3, 4, -1, -1, -1};
        QTest::newRow("either sub-type filter may match") << ikiAltTur << QStringList{"TY", "TY2"};
    }
    void cagiranFiltreleri()
    {
        QFETCH(BelgeKodFiltresi, filtre);
        QFETCH(QStringList, kodlar);
        QCOMPARE(kodlari(BelgeKodTanimlariPage::filtrele(ornekKodlar(), filtre, QString())), kodlar);
    }

    void aramaMetni_data()
    {
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<QStringList>("kodlar");
        QTest::newRow("contains, case as typed") << "AB" << QStringList{"AB1", "XAB"};
        QTest::newRow("lower case") << "ab" << QStringList{"ab1"};
        QTest::newRow("empty: all") << "" << QStringList{"A", "AB1", "XAB", "ab1"};
    }
    void aramaMetni()
    {
        QFETCH(QString, aranan);
        QFETCH(QStringList, kodlar);
        // All four codes pass the invoice header filter, so the search text alone decides what is
        // left.
        const Json l = Json::array({kod("A", "1", 23, 1), kod("AB1", "2", 23, 1), kod("XAB", "3", 23, 1), kod("ab1", "4", 23, 1)});
        QCOMPARE(kodlari(BelgeKodTanimlariPage::filtrele(l, BelgeKodFiltresi::belgeBasligi(2, 1), aranan)), kodlar);
    }

    void satirlarVeSecim()
    {
        // Stored out of order: the constants list sorts them by DEFINITION_.
        QVERIFY(SeciciOrtami::ozelKodlar(Json::array({kod("FY", "Yetkili", 23, 2), kod("F1", "Bayi", 23, 1),
                                                     Json{{"SPECODETYPE", 23}, {"SPETYP1", 0}, {"DEFINITION_", "Adsız"}}})));
        // s.deger holds an optional inside an optional. The outer one is empty while the picker is
        // open; once it has closed, the inner one holds the code, or nothing if none was chosen.
        Sonuc<std::optional<QString>> s(BelgeKodTanimlariPage::sec(a.ilk, BelgeKodFiltresi::belgeBasligi(2, 1)));
        BelgeKodTanimlariPage *p = acilanSayfa();
        QVERIFY(p);
        QCOMPARE(p->findChild<QLabel *>("baslikCubugu")->text(), QStringLiteral("Belge Kod Tanımları"));
        QStringList gorunen;
        for (int i = 0; i < 3; ++i) {
            QWidget *satir = p->satir(i);
            QVERIFY(satir);
            gorunen << satir->findChild<QLabel *>("sira")->text() + satir->findChild<QLabel *>("kod")->text() + "|"
                           + satir->findChild<QLabel *>("aciklama")->text();
            QVERIFY(satir->findChild<QLabel *>("kod")->font().bold());
        }
        // Line numbers count from 1 in sorted order. A row without SPECODE keeps its line and
        // shows an empty code.
        QCOMPARE(gorunen, (QStringList{"1 -) |Açıklama : Adsız", "2 -) F1|Açıklama : Bayi", "3 -) FY|Açıklama : Yetkili"}));
        // An index past the last line gives null.
        QVERIFY(!p->satir(3));

        // Index 2 is the third line, FY.
        QTest::mouseClick(p->satir(2), Qt::LeftButton);
        QTRY_VERIFY(s.deger.has_value());
        QCOMPARE(*s.deger, std::optional<QString>(QStringLiteral("FY")));
    }

    void kapatilincaHicbirSeyDonmez()
    {
        QVERIFY(SeciciOrtami::ozelKodlar(ornekKodlar()));
        // Purchase invoices ask for type 22, which no sample code has.
        Sonuc<std::optional<QString>> s(BelgeKodTanimlariPage::sec(a.ilk, BelgeKodFiltresi::belgeBasligi(2, 2)));
        BelgeKodTanimlariPage *p = acilanSayfa();
        QVERIFY(p);
        // No code of the asked type: an empty list.
        QVERIFY(p->kodlar().empty());
        QVERIFY(!p->satir(0));
        // A click outside the picker closes it without a choice.
        SeciciOrtami::disariTikla(QwModalRoute::of(p));
        QTRY_VERIFY(s.deger.has_value());
        // The picker has ended, as the wait above shows, but the inner optional is empty.
        QCOMPARE(*s.deger, std::optional<QString>());
    }

    void sadeceEnterArar()
    {
        QVERIFY(SeciciOrtami::ozelKodlar(
            Json::array({kod("A", "1", 23, 1), kod("AB1", "2", 23, 1), kod("XAB", "3", 23, 1), kod("ab1", "4", 23, 1)})));
        Sonuc<std::optional<QString>> s(BelgeKodTanimlariPage::sec(a.ilk, BelgeKodFiltresi::belgeBasligi(2, 1)));
        BelgeKodTanimlariPage *p = acilanSayfa();
        QVERIFY(p);
        QCOMPARE(kodlari(p->kodlar()), (QStringList{"A", "AB1", "XAB", "ab1"}));
        ara(p, "AB", false);
        // Gives a search wrongly started by typing alone time to change the list before it is
        // compared again.
        QTest::qWait(20);
        QCOMPARE(kodlari(p->kodlar()), (QStringList{"A", "AB1", "XAB", "ab1"}));
        ara(p, "AB", true);
        QTRY_VERIFY(!p->yukleniyor());
        QCOMPARE(kodlari(p->kodlar()), (QStringList{"AB1", "XAB"}));
        // Numbering follows the filtered list: XAB was third among all codes and is now second.
        QCOMPARE(p->satir(1)->findChild<QLabel *>("sira")->text(), QStringLiteral("2 -) "));
        // Enter on an empty field brings back the full list.
        ara(p, "", true);
        QTRY_VERIFY(!p->yukleniyor());
        QCOMPARE(kodlari(p->kodlar()), (QStringList{"A", "AB1", "XAB", "ab1"}));
        // The picker is closed here so that its result arrives while s still exists.
        SeciciOrtami::disariTikla(QwModalRoute::of(p));
        QTRY_VERIFY(s.deger.has_value());
    }

    void sabitOkunamazsaUyariVeBosListe()
    {
        // A list 7 that is no list: the constants reader says why and the picker is empty.
        QVERIFY(QevSqlite::exec("DELETE FROM M_SABIT"));
        // The text is valid JSON but holds an object where a list is expected, so parsing succeeds
        // and the check of its shape has to catch it.
        QVERIFY(satirEkle("M_SABIT", Json{{"TYPE", 7}, {"CODE", "OZEL_KODLAR"}, {"JSON_OBJECT", "{\"x\":1}"}}));
        // Created before the picker opens, so that the alert raised during loading is recorded.
        QevTestDialogService dialogs;
        // Has to be set before the warning is written. It also makes the test fail if no warning
        // that mentions JSON_OBJECT appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("JSON_OBJECT"));
        Sonuc<std::optional<QString>> s(BelgeKodTanimlariPage::sec(a.ilk, BelgeKodFiltresi::belgeBasligi(2, 1)));
        BelgeKodTanimlariPage *p = acilanSayfa();
        QVERIFY(p);
        QVERIFY(p->kodlar().empty());
        const auto uyarilar = dialogs.cagrilar("alert");
        // Exactly one alert: the failure must not be reported twice.
        QCOMPARE(uyarilar.size(), size_t(1));
        QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
        SeciciOrtami::disariTikla(QwModalRoute::of(p));
        QTRY_VERIFY(s.deger.has_value());
    }
};

QEV_TEST_CLASS(BelgeKodTanimlariTest)
#include "belgekodtanimlaritest.moc"
