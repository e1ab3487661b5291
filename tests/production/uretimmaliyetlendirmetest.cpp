// Production costing: the slip list request with its eleven fields, the amount filter,
// the dates, the empty-list refusal, the question with the count, the references sent and
// the report of the reply's count, the failures.
#include "pages/uretim/uretimback.h"
#include "basma.h"
#include "pages/uretim/uretimmaliyetlendirmepage.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "uretimfixture.h"

#include <QComboBox>
#include <QPushButton>

using namespace uretimtest;

namespace {

// Takes the costing page from its first list request through the filter and date changes to the
// costing call and the closing of the screen. The page filters the slips after they arrive, and
// the filtered list feeds the count in the question, the references sent and the table. Dialog
// answers are queued in the order the page will ask for them. Closing is read from the Acilan
// record that opening the page returned, which has a value once the screen has closed.
const char *const kUretimFisleri = "/Belge/LogoStokFisListesi";
const char *const kMaliyetlendir = "/Belge/FisBazliUretimMaliyetlendirme";

// A null amount leaves NETTOTAL out, which is a different case from an amount of 0. The reference
// is a string here, as the list reply gives it.
Json fis(const char *ref, const char *no, Json tutar)
{
    Json f{{"LOGICALREF", ref}, {"FICHENO", no}, {"DATE_", "2024-03-05T10:00:00"}};
    if (!tutar.is_null())
        f["NETTOTAL"] = tutar;
    return f;
}

// Only slip 12 has a positive amount. The others cover zero, a missing amount and a negative one.
Json fisler()
{
    return Json::array({fis("11", "UE-1", 0.0), fis("12", "UE-2", 250.5), fis("13", "UE-3", nullptr), fis("14", "UE-4", -1.0),
                        fis("15", "UE-5", 0.0), fis("16", "UE-6", 0.0)});
}

} // namespace

class UretimMaliyetlendirmeTest : public QObject
{
    Q_OBJECT
    UretimOrtami t;
    // Stays false in the filter rows, which call a static function and open nothing, so cleanup()
    // then has nothing to close.
    bool acik = false;
    UretimMaliyetlendirmePage *page = nullptr;
    Acilan *acilan = nullptr;

    // The list is replaceable so that the empty case can use the same path. Returns after the
    // first load, which later load counts build on.
    void ac(Json liste = fisler())
    {
        acik = true;
        QVERIFY(t.ac());
        t.kayitliDialog();
        t.o.sv->setDefault(yol(kUretimFisleri), zarf(1, std::move(liste)));
        page = new UretimMaliyetlendirmePage;
        acilan = t.sayfaAc(page);
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 1; }));
    }

private Q_SLOTS:
    void cleanup()
    {
        if (acik)
            t.kapat();
        acik = false;
        page = nullptr;
    }

    // Filter 1 keeps amounts that are missing, zero or below zero; filter 2 keeps those above
    // zero; -1 lets the whole list through. The expected numbers also fix that the order is kept.
    void filter_data()
    {
        QTest::addColumn<int>("filtre");
        QTest::addColumn<QStringList>("numaralar");
        QTest::newRow("without an amount") << 1 << QStringList({"UE-1", "UE-3", "UE-4", "UE-5", "UE-6"});
        QTest::newRow("with an amount") << 2 << QStringList({"UE-2"});
        QTest::newRow("all") << -1 << QStringList({"UE-1", "UE-2", "UE-3", "UE-4", "UE-5", "UE-6"});
    }
    void filter()
    {
        QFETCH(int, filtre);
        QFETCH(QStringList, numaralar);
        const Json hepsi = fisler();
        std::vector<Json> l(hepsi.begin(), hepsi.end());
        QStringList n;
        for (const Json &f : UretimMaliyetlendirmePage::suz(l, filtre))
            n << QString::fromStdString(f["FICHENO"].get<std::string>());
        QCOMPARE(n, numaralar);
    }

    void listRequestDatesAndFilter()
    {
        ac();
        QCOMPARE(etiket(page, "baslik"), QString::fromUtf8("Üretim maliyetlendirme"));
        // At start both dates are the same instant, the filter lets the unpriced through.
        QCOMPARE(page->ilkTarih(), page->sonTarih());
        QCOMPARE(page->filtre(), 1);
        QCOMPARE(page->filtreAlani()->shownText(), QString::fromUtf8("Fiyatı olmayanlar"));
        // The expected text is made from the page's own date, not from a new reading of the clock,
        // which could differ by then.
        const QString t1 = UretimBack::tarihMetni(page->ilkTarih());
        // The whole list is compared, so both the order of the fields and the ones sent empty
        // count. The filter itself is not among them.
        QCOMPARE(alanlar(t.istekler(kUretimFisleri).back()),
                 QStringList({"tarih1=" + t1, "tarih2=" + t1, "aranan=", "slsman_ref=-1", "belge_turu=0", "specode=",
                              "cari_id=-1", "skip=0", "take=1000", "trCodeArray=[13]", "maliyetlendirmeFisleri=1"}));
        // Six slips arrive and UE-2, the one with an amount, is filtered out.
        QCOMPARE(int(page->fisler().size()), 5);
        QCOMPARE(page->tablo()->satirSayisi(), size_t(5));
        QCOMPARE(page->tarihButonu(true)->text(), page->ilkTarih().toString(QStringLiteral("dd.MM.yyyy")));
        // "Tümü" from the field: every slip.
        QComboBox *k = page->filtreAlani()->comboBox();
        QCOMPARE(Basma::sec(k, 0), QString());
        // Changing the filter triggers a new load, so the slip removed before can come back.
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 2; }));
        QCOMPARE(page->filtre(), -1);
        QCOMPARE(int(page->fisler().size()), 6);
        // A chosen day replaces the first date; a cancelled picker changes nothing.
        t.dialog->cevapla(Json("2024-03-01"));
        calistir(page->tarihSec(true));
        // A picked day is sent as its midnight, whereas the starting value carried a time.
        QCOMPARE(alan(t.istekler(kUretimFisleri).back(), "tarih1"), QStringLiteral("2024-03-01 00:00:00.000"));
        QCOMPARE(page->tarihButonu(true)->text(), QStringLiteral("01.03.2024"));
        const auto once = t.istekler(kUretimFisleri).size();
        // No answer is queued for this picker, so it counts as cancelled and the number of
        // requests must not change.
        calistir(page->tarihSec(false));
        QCOMPARE(t.istekler(kUretimFisleri).size(), once);
        // A failed list keeps the rows, says so once.
        t.o.sv->setDefault(yol(kUretimFisleri), zarf(99, Json()));
        calistir(page->uretimdenGirisFisleriMetod());
        QCOMPARE(int(page->fisler().size()), 6);
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QCOMPARE(t.cagrilar("alert")[0].metin, QString::fromUtf8("İşlem sırasında bir hata oluştu!"));
    }

    void costingAsksSendsAndReports()
    {
        ac();
        t.dialog->cevapla(false);
        // The question is answered with no, so nothing may be sent.
        calistir(page->uretimMaliyetlendirme());
        QCOMPARE(t.cagrilar("alert")[0].baslik, QString::fromUtf8("Uyarı"));
        // The 5 counts the filtered slips, not the six that the server sent.
        QCOMPARE(t.cagrilar("alert")[0].metin,
                 QString::fromUtf8("5 adet fiş için maliyetlendirme çalıştırılacaktır. Devam etmek istiyor musunuz?"));
        QVERIFY(t.istekler(kMaliyetlendir).isEmpty());
        // A refusal shows nothing and stays.
        t.o.sv->enqueue(yol(kMaliyetlendir), zarf(2, Json()));
        t.dialog->cevapla(true);
        calistir(page->uretimMaliyetlendirme());
        // The string references go out as bare numbers, without 12, which the filter removed.
        QCOMPARE(alan(t.istekler(kMaliyetlendir).back(), "stokFisIdList"), QStringLiteral("[11,13,14,15,16]"));
        // Two alerts so far, one question from each run; the refusal adds none.
        QCOMPARE(t.cagrilar("alert").size(), size_t(2));
        QVERIFY(!acilan->deger);
        // A failed call: the generic alert.
        t.o.sv->enqueue(yol(kMaliyetlendir), zarf(99, Json()));
        t.dialog->cevapla(true);
        calistir(page->uretimMaliyetlendirme());
        QCOMPARE(t.cagrilar("alert").back().metin, QString::fromUtf8("İşlem sırasında bir hata oluştu!"));
        // Four of five costed: four reported, then the screen closes.
        t.o.sv->enqueue(yol(kMaliyetlendir), zarf(1, Json::array({11, 13, 14, 15})));
        t.dialog->cevapla(true);
        // The second answer is for the report that follows the question; the screen closes after
        // it.
        t.dialog->cevapla(true);
        calistir(page->uretimMaliyetlendirme());
        QCOMPARE(t.cagrilar("alert").back().baslik, QStringLiteral("Bilgi"));
        // The count comes from the four references in the reply, not from the five that were sent.
        QCOMPARE(t.cagrilar("alert").back().metin, QString::fromUtf8("4 adet fiş için maliyetlendirme gerçekleşmiştir."));
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
    }

    void anEmptyListIsRefused()
    {
        ac(Json::array());
        // No answer is queued, and the single alert shows that the refusal comes before the
        // question.
        calistir(page->uretimMaliyetlendirme());
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QCOMPARE(t.cagrilar("alert")[0].metin, QString::fromUtf8("Boş liste üzerinde işlem yapılamaz. \r\n"));
        QVERIFY(t.istekler(kMaliyetlendir).isEmpty());
    }
};

QEV_TEST_CLASS(UretimMaliyetlendirmeTest)
#include "uretimmaliyetlendirmetest.moc"
