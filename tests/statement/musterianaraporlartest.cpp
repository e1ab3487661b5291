/*
 * Drives the customer analysis page against canned service replies and checks what it shows,
 * requests and hands on. Each test first sets the replies for the statement and the yearly report,
 * then opens the page through ac() and waits for its state, because the loads run asynchronously.
 * The replies have to be set before the page is opened, as it starts loading by itself. A second
 * page in the same test is pushed over the first and meets whatever replies are set at that time.
 * The last test needs no page and calls the filter for collection lines directly.
 */
#include "statementfixture.h"

#include "business/blldovizcins.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "pages/musteri/musteri360/musteri360page.h"
#include "pages/musteri/musteri_raporlar/musterianaraporlarpage.h"
#include "pages/musteri/musteri_raporlar/musteriextreback.h"
#include "pages/musteri/musteri_raporlar/musteriextrepage.h"
#include "pages/musteri/musteri_raporlar/musterihesapozeti.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwcaririskbilgileri.h"
#include "ui/qwnavigator.h"

#include <QChartView>
#include <QLineSeries>
#include <QTest>
#include <QToolButton>

using namespace ekran;
using namespace extre;

namespace {

// The statement as the server sends it: the rows of the fixture without the fields the
// client adds.
Json sunucuExtresi()
{
    Json l = ornekSatirlar();
    // The rows are changed by reference in the local copy. The two texts removed here are expected
    // back in loadsTheStatementThenTheMonths, which shows that the client makes them.
    for (Json &r : l) {
        r.erase("DEBIT_CURSTR");
        r.erase("CREDIT_CURSTR");
    }
    return l;
}

// The months are deliberately out of calendar order, and the last one has no DEBIT, which has to
// count as zero. The nets are 0 - 500 = -500, 2010.555 - 10 = 2000.555 and 200 - 0 = 200.
Json aylikCevap()
{
    return Json::array({Json{{"YEAR_", 2024}, {"MONTH_", 3}, {"DEBIT", 500.0}, {"CREDIT", 0}},
                        Json{{"YEAR_", 2023}, {"MONTH_", 12}, {"DEBIT", 10.0}, {"CREDIT", 2010.555}},
                        Json{{"YEAR_", 2024}, {"MONTH_", 4}, {"CREDIT", 200.0}}});
}

QWidget *ustSayfa(Ortam &o) { return o.nav->topPage(); }

} // namespace

// The customer analysis over the REST double: its two loads in turn, the totals, the
// monthly chart and table with the table's PDF header, the failures, and what each
// button opens with the statement held at the tap.
class MusteriAnaRaporlarTest : public QObject
{
    Q_OBJECT
    Ortam o;

    // Shows an empty root page and pushes the analysis over it, so that there is a page beneath it
    // as in real navigation. The clock from saat() fixes the date that the PDF header prints. The
    // wait lets the push finish before a test taps a button; its result is not checked here.
    MusteriAnaRaporlarPage *ac()
    {
        auto *kok = new QWidget;
        o.goster(kok);
        auto *p = new MusteriAnaRaporlarPage(*M_CLCARD::fromJson(kartHaritasi()), saat());
        [[maybe_unused]] auto g = Ortak::navPush(kok, p);
        [[maybe_unused]] const bool ustte = QTest::qWaitFor([&] { return ustSayfa(o) == p; });
        return p;
    }

private Q_SLOTS:
    // Order matters: the environment opens before the user, service and tables are set up, and the
    // currencies are stored before BllDovizCins fills its static list from them.
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        QVERIFY(dovizleriKaydet());
        QVERIFY(satirEkle("M_CLCARD", kartHaritasi()));
        QVERIFY(calistir(BllDovizCins().dovizListesiDoldurStatic()));
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        // The template names the customer title twice and ends with a further placeholder, so the
        // PDF header check can show which occurrences are replaced.
        Static::ayarlarJsonSistem()["EXTRE_UST_BILGI"] =
            "<b>#SIMDIKI_TARIH#</b> #CARI_UNVAN# / #CARI_VD# / #CARI_VN# #CARI_UNVAN# #CARI_KODU#";
        // The risk panel's own request.
        o.sv->setDefault(yol("/Raporlar/MusteriRiskRaporu"), zarf(1, Json::array()));
    }
    void cleanup() { o.kapat(); }

    void loadsTheStatementThenTheMonths()
    {
        o.sv->setDefault(yol("/Musteri/CariExtre"), zarf(1, sunucuExtresi()));
        o.sv->setDefault(yol("/Musteri/CariYillikRapor"), zarf(1, aylikCevap()));
        auto *p = ac();
        QTRY_VERIFY(p->yuklendi());
        const auto extre = o.sv->requestsTo(yol("/Musteri/CariExtre"));
        const auto yillik = o.sv->requestsTo(yol("/Musteri/CariYillikRapor"));
        QCOMPARE(extre.size(), 1);
        QCOMPARE(yillik.size(), 1);
        // The yearly report may come on the same connection as the statement or a later one, but
        // not on an earlier one.
        QVERIFY(extre[0].connection <= yillik[0].connection);
        // Both requests carry the card's reference 501, but under different field names.
        QCOMPARE(extre[0].field(QStringLiteral("logo_cari_id")), QStringLiteral("501"));
        QCOMPARE(yillik[0].field(QStringLiteral("cari_id")), QStringLiteral("501"));
        // The field has to be sent, and sent empty; the two checks together tell that apart from a
        // field left out.
        QVERIFY(yillik[0].hasField(QStringLiteral("specode2")));
        QCOMPARE(yillik[0].field(QStringLiteral("specode2")), QString());

        // The months in reply order, each with its period and its own net.
        QStringList donemler;
        // Three decimals are printed so that a net rounded to 2000.56 in the rows would be
        // noticed.
        for (const Json &r : p->aylikSatirlar())
            donemler << QevAlan::duzMetin(r, "DONEM") + QLatin1Char('=') + QString::number(r["NET"].get<double>(), 'f', 3);
        QCOMPARE(donemler, QStringList({"2024/3=-500.000", "2023/12=2000.555", "2024/4=200.000"}));
        const QList<QPointF> noktalar = p->seri()->points();
        QCOMPARE(noktalar.size(), 3);
        QCOMPARE(noktalar[0].y(), -500.0);
        // The chart point is rounded to two decimals, from 2000.555 to 2000.56, while the row
        // behind the table keeps the full value.
        QCOMPARE(noktalar[1].y(), 2000.56);
        QCOMPARE(p->grafik()->chart()->title(), QStringLiteral("Aylık Bakiye"));
        QStringList basliklar;
        for (const QwCell &c : *p->tablo()->columns())
            basliklar << c.header + QLatin1Char(':') + c.dataField;
        // Pairs each heading with the field it reads. The month column reads DONEM, which the page
        // adds, and so does the balance column with NET.
        QCOMPARE(basliklar, QStringList({"Yıl:YEAR_", "Ay:DONEM", "Alacak:CREDIT", "Borç:DEBIT", "Bakiye:NET"}));
        QCOMPARE(p->tablo()->rows()->size(), size_t(3));
        // Each placeholder once; the card's texts escaped, the setting's markup kept.
        QCOMPARE(p->pdfBasligi(), QStringLiteral("<b>15.06.2025</b> Kaya &lt;Market&gt; &amp; Oğulları / Çankaya / "
                                                 "11111111110 #CARI_UNVAN# #CARI_KODU#"));
        // The statement's totals: lira, dollar and the grand total (the euro is not known here).
        QCOMPARE(p->toplamKartlari()->findChildren<QWidget *>(QStringLiteral("toplamSatiri")).size(), 3);
        QCOMPARE(p->extre()->ExtreListesi->satirSayisi(), size_t(7));
        // The rows as the statement normalised them, in their columns.
        QCOMPARE(alan(*p->extre(), 4, "DEBIT_CURSTR"), Json("100,00 $"));
        // A zero credit gets the plain text "0.0", without the formatting that row 4 shows for its
        // dollar amount.
        QCOMPARE(alan(*p->extre(), 0, "CREDIT_CURSTR"), Json("0.0"));
        QVERIFY(p->riskPaneli());
        QCOMPARE(p->riskPaneli()->logicalRef(), qint64(501));
    }

    // Fails one load at a time. The first page has a good statement and a failed yearly report,
    // the second the reverse, so each part is seen to depend on its own reply.
    void failedLoadsLeaveTheirPartsEmpty()
    {
        o.sv->setDefault(yol("/Musteri/CariExtre"), zarf(1, sunucuExtresi()));
        o.sv->setDefault(yol("/Musteri/CariYillikRapor"), RestReply(500));
        auto *p = ac();
        // Waits for the request itself, since a page whose yearly report fails has no loaded state
        // to wait for.
        QTRY_COMPARE(o.sv->requestsTo(yol("/Musteri/CariYillikRapor")).size(), 1);
        QTRY_COMPARE(p->extre()->ExtreListesi->satirSayisi(), size_t(7));
        // Gives the failed reply time to be handled. Without the pause, the checks for an
        // unfinished, empty page could pass merely because nothing had arrived yet.
        QTest::qWait(50);
        QVERIFY(!p->yuklendi());
        QCOMPARE(p->seri()->count(), 0);
        QCOMPARE(p->tablo()->rows()->size(), size_t(0));
        QCOMPARE(p->toplamKartlari()->findChildren<QWidget *>(QStringLiteral("toplamSatiri")).size(), 3);

        // A failed statement: no cards, nothing passed on.
        o.sv->setDefault(yol("/Musteri/CariExtre"), zarf(99));
        o.sv->setDefault(yol("/Musteri/CariYillikRapor"), zarf(1, aylikCevap()));
        auto *q = new MusteriAnaRaporlarPage(*M_CLCARD::fromJson(kartHaritasi()), saat());
        [[maybe_unused]] auto g = Ortak::navPush(p, q);
        // The count includes the first page's request, so two means that the second page has asked
        // as well.
        QTRY_COMPARE(o.sv->requestsTo(yol("/Musteri/CariExtre")).size(), 2);
        // The page counts as loaded although its statement failed, because the yearly report came
        // through.
        QTRY_VERIFY(q->yuklendi());
        QCOMPARE(q->toplamKartlari()->findChildren<QWidget *>(QStringLiteral("toplamSatiri")).size(), 0);
        // The statement object and its list still exist after the failure, so callers can read
        // them without a null check.
        QCOMPARE(q->extre()->ExtreListesi->satirSayisi(), size_t(0));
    }

    // A statement reply that does not read whole is no statement: no cards, no rows passed
    // on, and no message; never the rows read before the fault.
    void aStatementThatDoesNotReadWholeIsEmpty_data()
    {
        QTest::addColumn<RestReply>("yanit");
        // The whole reply is built as bytes here, because the cut case needs a text it can end in
        // the middle.
        const QByteArray tam =
            QByteArray::fromStdString(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", sunucuExtresi()}}.dump());
        QTest::newRow("not JSON") << RestReply::text(QStringLiteral("<html>502</html>"));
        // The text stops just before a document number inside the rows, leaving the JSON brackets
        // open.
        QTest::newRow("cut short") << RestReply::text(QString::fromUtf8(tam.left(tam.indexOf("D-1"))));
        Json ara = sunucuExtresi();
        // The string is inserted at index 2, so two good rows come before it and would show up if
        // the rows read so far were kept.
        ara.insert(ara.begin() + 2, Json("satır"));
        QTest::newRow("a row no map") << zarf(1, ara);
        // The envelope is good, but its content is a single map where a list of rows is expected.
        QTest::newRow("no list") << zarf(1, Json{{"TRANNO", "F-1"}});
    }
    void aStatementThatDoesNotReadWholeIsEmpty()
    {
        QFETCH(RestReply, yanit);
        QevTestDialogService dialoglar;
        o.sv->setDefault(yol("/Musteri/CariExtre"), yanit);
        o.sv->setDefault(yol("/Musteri/CariYillikRapor"), zarf(1, aylikCevap()));
        auto *p = ac();
        // The yearly report is good in every case, so the page finishes loading and the checks
        // below see its final state.
        QTRY_VERIFY(p->yuklendi());
        QCOMPARE(p->extre()->ExtreListesi->satirSayisi(), size_t(0));
        QVERIFY(p->extre()->Toplamlar.empty());
        QCOMPARE(p->toplamKartlari()->findChildren<QWidget *>(QStringLiteral("toplamSatiri")).size(), 0);
        QVERIFY(dialoglar.cagrilar("alert").empty());
    }

    // Opens each target from the page and returns with a pop, waiting for the analysis to be on
    // top again before the next tap. The first half taps before a statement is there, the second
    // half after a full load.
    void buttonsPassTheStatementHeldAtTheTap()
    {
        QevTestDialogService dialoglar;
        // The delayed drop keeps the statement outstanding while the button is tapped.
        o.sv->setDefault(yol("/Musteri/CariExtre"), RestReply::dropped(std::chrono::milliseconds(300)));
        auto *p = ac();
        // Before the statement has arrived: the empty start statement.
        QTest::mouseClick(p->dugme(QStringLiteral("extre")), Qt::LeftButton);
        MusteriExtrePage *e = nullptr;
        QTRY_VERIFY((e = qobject_cast<MusteriExtrePage *>(ustSayfa(o))));
        // Compares the pointers: the statement page shares the object the analysis holds and does
        // not get a copy.
        QCOMPARE(e->extre().get(), p->extre().get());
        QVERIFY(e->bosMetin());
        QVERIFY(e->toplamKartlari()->findChildren<QWidget *>(QStringLiteral("toplamSatiri")).isEmpty());
        o.nav->pop();
        QTRY_COMPARE(ustSayfa(o), static_cast<QWidget *>(p));

        // The replies are replaced before the second page is built, so this one loads fully while
        // the first stays beneath it.
        o.sv->setDefault(yol("/Musteri/CariExtre"), zarf(1, sunucuExtresi()));
        o.sv->setDefault(yol("/Musteri/CariYillikRapor"), zarf(1, aylikCevap()));
        auto *q = new MusteriAnaRaporlarPage(*M_CLCARD::fromJson(kartHaritasi()), saat());
        [[maybe_unused]] auto g = Ortak::navPush(p, q);
        QTRY_VERIFY(q->yuklendi());
        QTRY_COMPARE(ustSayfa(o), static_cast<QWidget *>(q));

        QTest::mouseClick(q->dugme(QStringLiteral("hesapOzeti")), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<MusteriHesapOzeti *>(ustSayfa(o)));
        o.nav->pop();
        QTRY_COMPARE(ustSayfa(o), static_cast<QWidget *>(q));

        QTest::mouseClick(q->dugme(QStringLiteral("cekSenet")), Qt::LeftButton);
        Musteri360Page *m = nullptr;
        QTRY_VERIFY((m = qobject_cast<Musteri360Page *>(ustSayfa(o))));
        QCOMPARE(m->cari(), qint64(501));
        QCOMPARE(m->gosterilenTablo(), 2);
        o.nav->pop();
        QTRY_COMPARE(ustSayfa(o), static_cast<QWidget *>(q));

        // The collections list gets the collection and payment lines, in a modal page.
        QTest::mouseClick(q->dugme(QStringLiteral("tahsilatlar")), Qt::LeftButton);
        // This page opens through the dialog service, so the test looks at the recorded call and
        // not at the top of the navigator.
        QTRY_COMPARE(dialoglar.cagrilar("page").size(), size_t(1));
        QCOMPARE(dialoglar.cagrilar("page")[0].baslik, QStringLiteral("MusteriTahsilatlarPage"));

        // The material movement listing is another screen's: without it, the failure.
        QwSayfaTablosu::kurucular().erase(MusteriAnaRaporlarPage::malzemeHareketSayfasi());
        // With no builder registered under the page's name, the tap leads to one alert instead of
        // a page.
        QTest::mouseClick(q->dugme(QStringLiteral("aylikAlim")), Qt::LeftButton);
        QTRY_COMPARE(dialoglar.cagrilar("alert").size(), size_t(1));
        std::vector<Json> acilan;
        // The builder records the arguments it is given and returns an empty widget. It captures a
        // local by reference, so it has to leave the static registry before the test ends, which
        // the erase below does.
        QwSayfaTablosu::kurucular()[MusteriAnaRaporlarPage::malzemeHareketSayfasi()] = [&acilan](const Json &a) {
            acilan.push_back(a);
            return new QWidget;
        };
        QTest::mouseClick(q->dugme(QStringLiteral("malzemeHareket")), Qt::LeftButton);
        QTRY_COMPARE(acilan.size(), size_t(1));
        // The button passes the movement kind 5 and the whole card, of which the reference is
        // checked.
        QCOMPARE(acilan[0]["tur"], Json(5));
        QCOMPARE(acilan[0]["cari"]["LOGICALREF"], Json(501));
        QwSayfaTablosu::kurucular().erase(MusteriAnaRaporlarPage::malzemeHareketSayfasi());
    }

    // The document number repeats the code, so the result reads as the list of codes that were
    // kept. Of the numeric codes 1, 4, 5, 20, 61, 62 and 70 stay, in statement order, while 2, 6,
    // 21, 63, 0 and -1 go.
    void collectionLinesAreTheCollectionCodes()
    {
        Json l = Json::array();
        for (int k : {1, 2, 4, 5, 6, 20, 21, 61, 62, 63, 70, 0, -1})
            l.push_back(Json{{"TRCODE", k}, {"TRANNO", std::to_string(k)}});
        // A code sent as text is matched like the number, whereas a row without a code is dropped.
        l.push_back(Json{{"TRCODE", "70"}, {"TRANNO", "metin"}});
        l.push_back(Json{{"TRANNO", "kodsuz"}});
        QStringList kodlar;
        const auto satirlar = MusteriExtreBack::tahsilatSatirlari(CariExtre::haritadan(Json{{"ExtreListesi", l}}));
        for (size_t i = 0; i < satirlar->satirSayisi(); ++i)
            kodlar << QevAlan::duzMetin(satirlar->satir(i), "TRANNO");
        QCOMPARE(kodlar, QStringList({"1", "4", "5", "20", "61", "62", "70", "metin"}));
        // A statement made without any row list gives an empty result, not a null one.
        QCOMPARE(MusteriExtreBack::tahsilatSatirlari(CariExtre::haritadan(Json{{"Toplamlar", Json::array()}}))->satirSayisi(),
                 size_t(0));
    }
};

QEV_TEST_CLASS(MusteriAnaRaporlarTest)

#include "musterianaraporlartest.moc"
