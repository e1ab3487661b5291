#include "classes/ortak.h"
#include "classes/qevalansifreleyici.h"
#include "classes/qevdatetime.h"
#include "ui/qwsayfatablosu.h"
#include "pages/musteri/musteri360/musteri360back.h"
#include "classes/qevsatirdeposu.h"
#include "pages/musteri/musteri360/musteri360page.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "screens/screensfixture.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"

#include <QFile>
#include <QScopeGuard>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <cmath>

using namespace ekran;


namespace {

// Day counts, average maturity and the export date are all measured from this moment. The 14:30
// matters: a due date at midnight is 14.5 hours off a whole number of days, which shows how part
// days are cut.
const QDateTime kMusteriSimdi(QDate(2025, 6, 15), QTime(14, 30));
// Handed to the page in place of the system clock, so expected dates do not depend on the day the
// tests run.
Musteri360Back::Saat saat() { return [] { return kMusteriSimdi; }; }

// A moment `gun` days (and `saat` hours) from the fixed now, as the server writes it.
std::string musteriAni(int gun, int saat = 0) { return QevDateTime::fromQDateTime(kMusteriSimdi.addDays(gun).addSecs(saat * 3600)).toIso(); }

// The double records and matches requests by full path, so the "/api" prefix has to be there both
// when a reply is set and when requests are looked up.
QString yol(const char *p) { return QStringLiteral("/api") + QString::fromLatin1(p); }

// A missing label gives "<yok>" rather than a null dereference, so the comparison fails with a
// readable text. The widget itself must not be null.
QString metin(const QWidget *w, const char *ad)
{
    auto *l = w->findChild<QLabel *>(QString::fromLatin1(ad));
    return l ? l->text() : QStringLiteral("<yok>");
}

// What the statement detail and the embedded report were made with.
struct SahteSayfalar
{
    // One entry per page built, holding its arguments; comparing the whole vector therefore also
    // proves that the page was built exactly once.
    std::vector<Json> detay, rapor;
    SahteSayfalar()
    {
        // The builder table is static and outlives this object, while the lambdas hold `this`. The
        // object must be declared before the page that may call them, and the destructor has to
        // take the entries out again.
        QwSayfaTablosu::kurucular()[Musteri360Page::detaySayfasi()] = [this](const Json &a) -> QWidget * {
            detay.push_back(a);
            auto *w = new QWidget;
            w->setObjectName(QStringLiteral("detay"));
            return w;
        };
        QwSayfaTablosu::kurucular()[Musteri360Page::parcaliRaporSayfasi()] = [this](const Json &a) -> QWidget * {
            rapor.push_back(a);
            auto *w = new QWidget;
            w->setObjectName(QStringLiteral("parcaliRapor"));
            return w;
        };
    }
    ~SahteSayfalar()
    {
        QwSayfaTablosu::kurucular().erase(Musteri360Page::detaySayfasi());
        QwSayfaTablosu::kurucular().erase(Musteri360Page::parcaliRaporSayfasi());
    }
};

} // namespace

// The customer 360 view over the REST double with a fixed clock: its five tables, the
// unclosed invoices' day counts and average maturity, the export header, the row taps and
// the failures.
class Musteri360Test : public QObject
{
    Q_OBJECT
    Ortam o;

    // Needs the fixture that init() opened. The returned pointer stays usable for the rest of the
    // test; only replyAfterTheScreenIsGoneTouchesNothing deletes the page itself.
    Musteri360Page *ac(qint64 cari, int ilkTablo)
    {
        auto *p = new Musteri360Page(cari, ilkTablo, saat());
        o.goster(p);
        return p;
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row. The order counts: the
    // fixture is opened first, then the user signs in, then the service is chosen. If a check
    // fails here, the test body is not run.
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        // remainingAmountsReadAsTypedAmounts sets this to 0 and 3, so it has to return to 2 before
        // each row, or amounts such as "800,00" would be written with other decimals.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        // The name holds <, > and & on purpose: the title must show them as they are, while the
        // export must escape them.
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 501}, {"CODE", "120.01"}, {"DEFINITION_", "Kaya <Market> & Oğulları"},
                                           {"TAXOFFICE", "Çankaya"}, {"TAXNR", ""}, {"TCKNO", "11111111110"}}));
    }
    // Runs after each row, also when a check in the test has failed and returned early.
    void cleanup() { o.kapat(); }

    // A % in a column definition marks a date and a ! marks money. The marks may stand anywhere
    // and are dropped from the field name: "T!AR%IH" gives "TARIH", and as both marks are present
    // the date kind is taken. A definition without marks is text, whatever its name suggests.
    void markedCellNamesGiveFieldAndKind_data()
    {
        QTest::addColumn<QString>("tanim");
        QTest::addColumn<QString>("alan");
        QTest::addColumn<int>("tur");
        QTest::newRow("date") << "DATE_%" << "DATE_" << int(EnmCellType::dateTime);
        QTest::newRow("money") << "KALAN_TUTAR!" << "KALAN_TUTAR" << int(EnmCellType::money);
        QTest::newRow("date wins over money") << "T!AR%IH" << "TARIH" << int(EnmCellType::dateTime);
        QTest::newRow("text") << "VADETARIHI" << "VADETARIHI" << int(EnmCellType::string);
    }
    void markedCellNamesGiveFieldAndKind()
    {
        QFETCH(QString, tanim);
        QFETCH(QString, alan);
        QFETCH(int, tur);
        const auto [a, t] = Musteri360Back::hucre(tanim);
        QCOMPARE(a, alan);
        QCOMPARE(int(t), tur);
    }

    // basliklar and alanlar are parallel lists in column order, so a new or moved column must be
    // changed at the same position in both. Table 3 has no row here because it is an embedded
    // report and sends no request of its own.
    void tablesAskTheirPathWithTheCustomer_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("kart");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("basliklar");
        QTest::addColumn<QStringList>("alanlar");
        QTest::newRow("unclosed invoices")
            << 1 << "Kapanmayan Faturalar" << "/Belge/KapanmayanFaturalar"
            << QStringList{"Fiş No", "Vade Tarihi", "İşlem Tarihi", "İşlemden Geçen Gün", "Vadeden Geçen Gün",
                           "Fatura Tutarı", "Ödenen", "Kalan"}
            << QStringList{"FICHENO", "DATE_", "PROCDATE", "ISLEM_GECEN_GUN", "VADE_GECEN_GUN", "TOPLAM_FATURA_TUTARI",
                           "TOPLAM_ODENEN_TUTAR", "KALAN_TUTAR"};
        QTest::newRow("cheques and notes")
            << 2 << "Çekler / Senetler" << "/Belge/MusteriCekSenetHareketleri360"
            << QStringList{"Portföy No", "Tür", "Vade Tarihi", "Tutar", "Durum", "Banka Adı"}
            << QStringList{"PORTFOYNO", "TIPI", "VADETARIHI", "TUTAR", "SON_DURUMU", "BANKAADI"};
        QTest::newRow("pending orders")
            << 4 << "Bekleyen Siparişler" << "/Belge/BekleyenSiparisler"
            << QStringList{"Fiş No", "Ürün", "Birim Fiyat", "Miktar", "Birim", "Tutar", "Sevk Edilen Miktar", "Tarih"}
            << QStringList{"FICHENO", "IS_DEFINITION", "PRICE", "AMOUNT", "BIRIM_ADI", "LINENET", "SHIPPEDAMOUNT", "DATE_"};
        QTest::newRow("dispatch notes not invoiced")
            << 5 << "Faturalanmamış İrsaliyeler" << "/Belge/FaturalanmamisIrsaliyeler"
            << QStringList{"Fiş No", "Tarih", "Tutar", "Özel Kod", "Açıklama"}
            << QStringList{"FICHENO", "DATE_", "NETTOTAL", "SPECODE", "GENEXP1"};
    }
    // One reply row serves all four tables; fields it lacks do not matter, since the columns come
    // from the table's definition and not from the reply.
    void tablesAskTheirPathWithTheCustomer()
    {
        QFETCH(int, id);
        QFETCH(QString, kart);
        QFETCH(QString, path);
        QFETCH(QStringList, basliklar);
        QFETCH(QStringList, alanlar);
        o.sv->setDefault(QStringLiteral("/api") + path,
                         zarf(1, Json::array({Json{{"FICHENO", "F-1"}, {"VADETARIHI", "2025-07-01T00:00:00"}}})));
        auto *p = ac(501, id);
        QCOMPARE(metin(p->kart(id), "kartBasligi"), kart);
        QVERIFY(p->kart(id)->property("secili").toBool());
        QTRY_VERIFY(p->tablo());
        const auto istekler = o.sv->requestsTo(QStringLiteral("/api") + path);
        // Exactly one POST with cari_id as its sole field. A second request or an additional field
        // would fail here.
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].method, QByteArray("POST"));
        QCOMPARE(istekler[0].fieldNames(), QStringList{"cari_id"});
        QCOMPARE(istekler[0].field("cari_id"), QStringLiteral("501"));
        // Walks the columns as the grid holds them, so the comparisons below check their order as
        // well as their content.
        QStringList b, a;
        for (const QwCell &c : *p->tablo()->columns()) {
            b << c.header;
            a << c.dataField;
            QVERIFY(c.visible);
            QCOMPARE(c.minWidth, 100.0);
        }
        QCOMPARE(b, basliklar);
        // Column 2 of the cheques is VADETARIHI, which is defined without a % and so is a text
        // cell; made a date cell, it would no longer show the raw ISO text checked next.
        QCOMPARE(a, alanlar);
        // The cheques' due date stays the server's text.
        if (id == 2)
            QCOMPARE(p->tablo()->model()->data(p->tablo()->model()->index(0, 2)).toString(),
                     QStringLiteral("2025-07-01T00:00:00"));
        // Drawn again, it asks nothing more.
        p->hide();
        // Hiding, showing and resizing force the page to lay out and paint again. A request
        // started from there would repeat on every redraw; the 50 ms give such a request time to
        // reach the double.
        p->show();
        p->resize(600, 700);
        QTest::qWait(50);
        QCOMPARE(o.sv->requestsTo(QStringLiteral("/api") + path).size(), 1);
        QCOMPARE(o.sv->requestCount(), 1);
    }

    void partialChequeReportIsEmbedded()
    {
        // Must stand before ac(): the page builds the embedded report while it opens, which is why
        // the checks below need no waiting.
        SahteSayfalar s;
        auto *p = ac(501, 3);
        QCOMPARE(metin(p->kart(3), "kartBasligi"), QStringLiteral("Çek-Senet (Parçalı)"));
        QCOMPARE(p->alanIcerigi()->objectName(), QStringLiteral("parcaliRapor"));
        QCOMPARE(s.rapor, (std::vector<Json>{Json{{"cari", 501}}}));
        QTest::qWait(50);
        // Not even the unclosed invoices are asked for in the background when the page opens on
        // this table.
        QCOMPARE(o.sv->requestCount(), 0);
    }

    void unclosedInvoicesGetTheirDayCounts()
    {
        // A named object is needed for the empty row, because an empty Json{} is null and not an
        // object.
        Json bos = Json::object();
        // F-1 was due 5 days ago less one hour, that is 4 days and 23 hours, so 4 full days have
        // passed. F-2 lies the same span ahead and gives -4. Both are cut toward zero; rounding
        // would give 5 and -5, and rounding down would give -5 for F-2.
        o.sv->setDefault(yol("/Belge/KapanmayanFaturalar"),
                         zarf(1, Json::array({Json{{"LOGICALREF", 9}, {"FICHENO", "F-1"}, {"DATE_", musteriAni(-5, 1)},
                                                   {"PROCDATE", musteriAni(-40)}, {"TOPLAM_FATURA_TUTARI", 1000.0},
                                                   {"TOPLAM_ODENEN_TUTAR", 400.0}, {"KALAN_TUTAR", 600.0},
                                                   {"FICHEREF", 77}, {"ORDFICHEREF", 3}, {"SOURCEINDEX", 1}},
                                              // Four days and 23 hours ahead; nor dates at all.
                                              Json{{"FICHENO", "F-2"}, {"DATE_", musteriAni(5, -1)}}, bos})));
        auto *p = ac(501, 1);
        QTRY_VERIFY(p->tablo());
        QwAdvancedTable *t = p->tablo();
        QCOMPARE(t->satirSayisi(), size_t(3));
        // The whole map is compared, so additional keys fail too. The grid row keeps FICHEREF and
        // LOGICALREF besides the shown fields, while ORDFICHEREF and SOURCEINDEX are left out.
        QCOMPARE(t->satirHaritasi(0), (Json{{"FICHENO", "F-1"}, {"DATE_", musteriAni(-5, 1)}, {"PROCDATE", musteriAni(-40)},
                                       {"TOPLAM_FATURA_TUTARI", 1000.0}, {"TOPLAM_ODENEN_TUTAR", 400.0},
                                       {"KALAN_TUTAR", 600.0}, {"FICHEREF", 77}, {"LOGICALREF", 9},
                                       {"VADE_GECEN_GUN", 4}, {"ISLEM_GECEN_GUN", 40}}));
        QCOMPARE(t->satirHaritasi(1)["VADE_GECEN_GUN"], Json(-4));
        // A missing date counts as 1 January 1010.
        const qint64 eski = QDateTime(QDate(1010, 1, 1), QTime(0, 0)).daysTo(kMusteriSimdi);
        // daysTo() counts changes of date. Starting at midnight, that equals the full days
        // elapsed, so it can serve as the expected count here.
        QCOMPARE(t->satirHaritasi(1)["ISLEM_GECEN_GUN"], Json(eski));
        // Fields missing from the reply stay missing in the grid row; only the two computed counts
        // are added.
        QCOMPARE(t->satirHaritasi(2), (Json{{"VADE_GECEN_GUN", eski}, {"ISLEM_GECEN_GUN", eski}}));
        // The rows as received are kept apart.
        QCOMPARE(p->faturaSatirlari()->satir(0)["ORDFICHEREF"], Json(3));
    }

    // Each pair in satirlar is [days from now to the due date, remaining amount]. FARK is the sum
    // of days × amount divided by the sum of amounts. Its sign is the reverse of VADE_GECEN_GUN:
    // here a positive number means the debt is not due yet.
    void averageMaturityOfTheRemainingDebt_data()
    {
        QTest::addColumn<QString>("satirlar");
        QTest::addColumn<int>("fark");
        QTest::addColumn<QString>("kalan");
        QTest::addColumn<bool>("yesil");
        // A = (5 × 200 − 15 × 600) / 800 = −10.
        QTest::newRow("weighted by what remains") << R"([[5,200.0],[-15,"600"]])" << -10 << "800,00" << false;
        // Both amounts are 0, so the sum would be a zero divisor; with 1 in its place the result
        // is 0 / 1 = 0. A difference of 0 takes the minus colour, not the plus one.
        QTest::newRow("nothing remains: divisor 1") << R"([[7,0],[-3,0.0]])" << 0 << "0,00" << false;
        // "4,5" is text with a decimal comma and counts as 4.5: (3 × 10.5 + 3 × 4.5) / 15 = 3.
        QTest::newRow("three days ahead") << R"([[3,10.5],[3,"4,5"]])" << 3 << "15,00" << true;
        // −1.5 is cut toward zero.
        QTest::newRow("cut toward zero") << R"([[-1,50],[-2,50]])" << -1 << "100,00" << false;
        // The row of -30 days weighs nothing, so the result is 2 × 100 / 100 = 2.
        QTest::newRow("a missing amount counts 0") << R"([[2,100],[-30,null]])" << 2 << "100,00" << true;
    }
    void averageMaturityOfTheRemainingDebt()
    {
        QFETCH(QString, satirlar);
        QFETCH(int, fark);
        QFETCH(QString, kalan);
        QFETCH(bool, yesil);
        Json cevap = Json::array();
        for (const Json &s : Json::parse(toStd(satirlar))) {
            Json r{{"FICHENO", "F"}, {"DATE_", musteriAni(s[0].get<int>())}};
            // A null in the pair leaves the key out altogether, so this covers a missing
            // KALAN_TUTAR and not one that is null; the null value has its own rows in
            // remainingAmountsReadAsTypedAmounts.
            if (!s[1].is_null())
                r["KALAN_TUTAR"] = s[1];
            cevap.push_back(r);
        }
        o.sv->setDefault(yol("/Belge/KapanmayanFaturalar"), zarf(1, cevap));
        auto *p = ac(501, 1);
        QTRY_VERIFY(p->tablo());
        QCOMPARE(p->vade().FARK, qint64(fark));
        // Whole days are added to the fixed now, so the time of day stays 14:30.
        QCOMPARE(p->vade().TARIH, kMusteriSimdi.addDays(fark));
        QCOMPARE(metin(p, "ortalamaVade"), QStringLiteral("Ortalama Vade : ") + kMusteriSimdi.addDays(fark).toString("dd.MM.yyyy"));
        // The caption and the number are two labels, as only the number is bold and coloured;
        // joined, they must read as one line.
        QCOMPARE(metin(p, "gunFarkiEtiketi") + metin(p, "gunFarki"), QStringLiteral("Gün Farkı : %1").arg(fark));
        auto *f = p->findChild<QLabel *>(QStringLiteral("gunFarki"));
        QVERIFY(f->font().bold());
        // The colour is read from the "renk" property as a name, which spares the test from
        // looking at painted pixels.
        QCOMPARE(f->property("renk").toString(), (yesil ? Musteri360Page::artiRenk() : Musteri360Page::eksiRenk()).name());
        QCOMPARE(metin(p, "kalanTutar"), QStringLiteral("Kalan Tutar : ") + kalan);
    }

    // The remaining amounts are read once per reply as a typed amount is read.
    void remainingAmountsReadAsTypedAmounts_data()
    {
        // Each value is JSON text, so texts carry their own quotes. The list mixes halves that
        // binary numbers cannot hold exactly (1.005, 2.675), very large numbers, decimal commas,
        // surrounding blanks and values that are no amount at all, each with 2, 0 and 3 decimals.
        QTest::addColumn<QString>("deger");
        QTest::addColumn<int>("hane");
        for (const char *d : {"1.005", "2.675", "-0.125", "0.5", "-2.5", "1234567.895", "1e9", "100000000.005", "1e20",
                              "-0.001", "\"12,345\"", "\" 7,5 \"", "\"abc\"", "\"\"", "null", "true", "600"})
            for (int hane : {2, 0, 3})
                QTest::addRow("%s, %d places", d, hane) << QString::fromLatin1(d) << hane;
    }
    void remainingAmountsReadAsTypedAmounts()
    {
        QFETCH(QString, deger);
        QFETCH(int, hane);
        // Has to be set before either side is computed, since the expected value comes from
        // inputFormatMoney under the same setting.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = hane;
        const Json v = Json::parse(toStd(deger));
        // With a single invoice the total equals that one amount, so any difference comes from how
        // the amount is read and not from adding up.
        const auto [satirlar, vade] =
            Musteri360Back::faturalariHazirla({Json{{"DATE_", musteriAni(1)}, {"KALAN_TUTAR", v}}}, kMusteriSimdi);
        QCOMPARE(vade.kalan, Ortak::inputFormatMoney(v));
        // Rejects a negative zero, which the comparison above lets through because -0.0 equals
        // 0.0. The value -0.001 with 2 decimals is a case that can round to it.
        QVERIFY(!std::signbit(vade.kalan) || vade.kalan != 0);
    }

    // Follows the summary through three tables' worth of clicks: cheques first, then the unclosed
    // invoices, then the cheques again. Only the reply for table 1 may change it.
    void summaryKeepsTheLastUnclosedInvoiceReply()
    {
        o.sv->setDefault(yol("/Belge/MusteriCekSenetHareketleri360"), zarf(1, Json::array()));
        o.sv->setDefault(yol("/Belge/KapanmayanFaturalar"),
                         zarf(1, Json::array({Json{{"DATE_", musteriAni(-6)}, {"KALAN_TUTAR", 250.0}}})));
        auto *p = ac(501, 2);
        QTRY_VERIFY(p->tablo());
        QCOMPARE(p->gosterilenTablo(), 2);
        // Until an unclosed invoice reply has come, the summary shows today, 0 days and no debt.
        QCOMPARE(metin(p, "ortalamaVade"), QStringLiteral("Ortalama Vade : 15.06.2025"));
        QCOMPARE(metin(p, "gunFarki"), QStringLiteral("0"));
        QCOMPARE(metin(p, "kalanTutar"), QStringLiteral("Kalan Tutar : 0,00"));

        QTest::mouseClick(p->kart(1), Qt::LeftButton);
        // The mark moves with the click itself, before the reply arrives, so these checks do not
        // wait.
        QVERIFY(p->kart(1)->property("secili").toBool());
        QVERIFY(!p->kart(2)->property("secili").toBool());
        // One invoice alone gives its own distance: -6 × 250 / 250 = -6.
        QTRY_COMPARE(metin(p, "gunFarki"), QStringLiteral("-6"));
        // Other tables leave it as it is.
        QTest::mouseClick(p->kart(2), Qt::LeftButton);
        // Going back to a table asks the server again; its earlier rows are not reused.
        QTRY_COMPARE(o.sv->requestsTo(yol("/Belge/MusteriCekSenetHareketleri360")).size(), 2);
        // tablo() can be null while a reply is awaited, so it is tested first. The object name
        // tells the new table from the one shown before, which a mere non-null check would not.
        QTRY_VERIFY(p->tablo() && p->tablo()->objectName() == QStringLiteral("tablo2"));
        QCOMPARE(metin(p, "kalanTutar"), QStringLiteral("Kalan Tutar : 250,00"));
        QCOMPARE(metin(p, "gunFarki"), QStringLiteral("-6"));
    }

    void replyForATableNoLongerShownIsDropped()
    {
        // The delay of 300 ms makes this reply arrive after the user has moved on to table 4.
        o.sv->setDefault(yol("/Belge/KapanmayanFaturalar"),
                         zarf(1, Json::array({Json{{"DATE_", musteriAni(9)}, {"KALAN_TUTAR", 1.0}}}))
                             .after(std::chrono::milliseconds(300)));
        o.sv->setDefault(yol("/Belge/BekleyenSiparisler"), zarf(1, Json::array({Json{{"FICHENO", "S-1"}}})));
        auto *p = ac(501, 1);
        // The first request must be on its way before the click, otherwise there would be no late
        // reply to drop.
        QVERIFY(o.sv->waitForRequests(1));
        QTest::mouseClick(p->kart(4), Qt::LeftButton);
        QTRY_VERIFY(p->tablo() && p->tablo()->objectName() == QStringLiteral("tablo4"));
        // Longer than the delay, so the late reply has arrived by now. Had it been used, the table
        // would be tablo1, FARK 9 and the remaining amount 1,00.
        QTest::qWait(500);
        QCOMPARE(p->tablo()->objectName(), QStringLiteral("tablo4"));
        QCOMPARE(p->vade().FARK, qint64(0));
        QCOMPARE(metin(p, "kalanTutar"), QStringLiteral("Kalan Tutar : 0,00"));
    }

    // The page is deleted while its request is still open. The wait that follows outlasts the 200
    // ms delay, so the reply arrives with the page gone; a handler still using the page would
    // touch freed memory there.
    void replyAfterTheScreenIsGoneTouchesNothing()
    {
        o.sv->setDefault(yol("/Belge/KapanmayanFaturalar"),
                         zarf(1, Json::array({Json{{"DATE_", musteriAni(2)}, {"KALAN_TUTAR", 5.0}}}))
                             .after(std::chrono::milliseconds(200)));
        QPointer<Musteri360Page> p = ac(501, 1);
        QVERIFY(o.sv->waitForRequests(1));
        delete p.data();
        QTest::qWait(400);
        QVERIFY(!p);
    }

    // A failure reported in the envelope shows the server's own text. A reply of the wrong shape
    // shows the general text, even under result code 1: an object in place of a list, or a list
    // whose entries are not objects. An HTTP error does the same, and its body is not shown.
    void failureShowsItsTextAndTheStripStaysUsable_data()
    {
        QTest::addColumn<RestReply>("yanit");
        QTest::addColumn<QString>("hata");
        QTest::newRow("server's failure") << zarf(99, Json(), "Logo bağlantısı yok") << "Logo bağlantısı yok";
        QTest::newRow("no list") << zarf(1, Json{{"FICHENO", "F-1"}}) << "İşlem sırasında bir hata oluştu!";
        QTest::newRow("list of texts") << zarf(1, Json::array({"F-1"})) << "İşlem sırasında bir hata oluştu!";
        QTest::newRow("HTTP 500") << RestReply(500, "boom") << "İşlem sırasında bir hata oluştu!";
    }
    void failureShowsItsTextAndTheStripStaysUsable()
    {
        QFETCH(RestReply, yanit);
        QFETCH(QString, hata);
        o.sv->setDefault(yol("/Belge/KapanmayanFaturalar"), yanit);
        o.sv->setDefault(yol("/Belge/FaturalanmamisIrsaliyeler"), zarf(1, Json::array()));
        auto *p = ac(501, 1);
        // Waits for the end of loading and not for a table, because after a failure tablo() stays
        // null.
        QTRY_VERIFY(!p->yukleniyor());
        QVERIFY(!p->tablo());
        QCOMPARE(p->alanIcerigi()->findChild<QLabel *>()->text(), hata);
        QCOMPARE(metin(p, "kalanTutar"), QStringLiteral("Kalan Tutar : 0,00"));
        // Another card must still load its table after the failure, so the error may not leave the
        // page blocked.
        QTest::mouseClick(p->kart(5), Qt::LeftButton);
        QTRY_VERIFY(p->tablo());
    }

    void titleAndWaitingText()
    {
        // The delay keeps the waiting text on screen long enough to be read right after opening.
        o.sv->setDefault(yol("/Belge/KapanmayanFaturalar"), zarf(1, Json::array()).after(std::chrono::milliseconds(200)));
        auto *p = ac(501, 1);
        // The title shows the name unescaped; the export escapes the same name, as
        // pdfCarriesTheHeaderOfTheCustomer checks.
        QCOMPARE(p->baslik()->text(), QStringLiteral("Kaya <Market> & Oğulları"));
        QCOMPARE(p->alanIcerigi()->findChild<QLabel *>()->text(), QStringLiteral("Lütfen Bekleyin.."));
        QTRY_VERIFY(p->tablo());
    }

    // With enciphered customer fields the title and the export's header show the card as
    // a person reads it, never its cipher text.
    void encipheredCardIsShownDeciphered()
    {
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        // The guard also runs when a QVERIFY or QCOMPARE returns early, so a failure here does not
        // leave the setting on for later tests.
        auto geriAl = qScopeGuard([] { Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false; });
        const QevAlanSifreleyici sifreleyici = QevAlanSifreleyici::cihazSifreleyici();
        const QString unvan = sifreleyici.sifrele(QStringLiteral("Ayla Büfe"));
        const QString vergiNo = sifreleyici.sifrele(QStringLiteral("1234567890"));
        // Makes sure the cipher text differs from the plain name; otherwise the checks at the end
        // could not tell one from the other.
        QVERIFY(!unvan.isEmpty() && unvan != QStringLiteral("Ayla Büfe"));
        // Name and tax number are stored enciphered while the tax office stays plain, so the
        // header has to handle both kinds side by side.
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 502}, {"CODE", "120.02"}, {"DEFINITION_", toStd(unvan)},
                                           {"TAXOFFICE", "Konak"}, {"TAXNR", toStd(vergiNo)}}));
        Static::ayarlarJsonSistem()["EXTRE_UST_BILGI"] = "<h4>#CARI_UNVAN#</h4><p>#CARI_VD# / #CARI_VN#</p>";
        o.sv->setDefault(yol("/Belge/KapanmayanFaturalar"), zarf(1, Json::array()));
        o.sv->setDefault(yol("/Belge/PdfOlustur"), zarf(1, Json("")));
        auto *p = ac(502, 1);
        QCOMPARE(p->baslik()->text(), QStringLiteral("Ayla Büfe"));
        QTRY_VERIFY(p->tablo());
        QTest::mouseClick(p->tablo()->pdfButonu(), Qt::LeftButton);
        // The first request is the table's and the second is the export's.
        QVERIFY(o.sv->waitForRequests(2));
        const QString html = o.sv->requestsTo(yol("/Belge/PdfOlustur"))[0].field("html");
        QVERIFY2(html.contains(QStringLiteral("<h4>Ayla Büfe</h4><p>Konak / 1234567890</p>")), qPrintable(html));
        QVERIFY(!html.contains(unvan) && !html.contains(vergiNo));
    }

    // With -1 no local card is found. The page still opens under its general title and still asks
    // for the table with -1, and the export replaces the customer placeholders with nothing
    // instead of leaving them in the text.
    void customerWithoutALocalCard()
    {
        Static::ayarlarJsonSistem()["EXTRE_UST_BILGI"] = "<b>#CARI_UNVAN#</b>|#CARI_VD#|#CARI_VN#";
        o.sv->setDefault(yol("/Belge/KapanmayanFaturalar"), zarf(1, Json::array()));
        o.sv->setDefault(yol("/Belge/PdfOlustur"), zarf(1, Json("")));
        auto *p = ac(-1, 1);
        QCOMPARE(p->baslik()->text(), QStringLiteral("Müşteri 360"));
        QTRY_VERIFY(p->tablo());
        QCOMPARE(o.sv->requestsTo(yol("/Belge/KapanmayanFaturalar"))[0].field("cari_id"), QStringLiteral("-1"));
        QTest::mouseClick(p->tablo()->pdfButonu(), Qt::LeftButton);
        QVERIFY(o.sv->waitForRequests(2));
        QVERIFY(o.sv->requestsTo(yol("/Belge/PdfOlustur"))[0].field("html").contains(QStringLiteral("<b></b>||")));
    }

    // Only the first occurrence of each placeholder is replaced. The inserted values are
    // HTML-escaped, whereas the markup of the setting itself is kept. TAXNR is preferred for
    // #CARI_VN#: with "123" and TCKNO "999" the result is 123. "{}" is a card without fields and
    // "null" stands for no card.
    void exportHeaderReplacesTheFirstPlaceholders_data()
    {
        QTest::addColumn<QString>("ayar");
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QString>("beklenen");
        const QString kart = R"({"DEFINITION_":"Ada & <Kız>","TAXOFFICE":"Kadıköy","TAXNR":"123","TCKNO":"999"})";
        QTest::newRow("all four") << "#SIMDIKI_TARIH# #CARI_UNVAN# #CARI_VD# #CARI_VN#" << kart
                                  << "15.06.2025 Ada &amp; &lt;Kız&gt; Kadıköy 123";
        QTest::newRow("second one stays") << "<h3>#CARI_UNVAN#</h3>#CARI_UNVAN#" << kart
                                          << "<h3>Ada &amp; &lt;Kız&gt;</h3>#CARI_UNVAN#";
        QTest::newRow("identity number without tax number")
            << "VN:#CARI_VN#" << R"({"TAXNR":"","TCKNO":"11111111110"})" << "VN:11111111110";
        QTest::newRow("missing values") << "[#CARI_UNVAN#][#CARI_VD#][#CARI_VN#]" << "{}" << "[][][]";
        QTest::newRow("no customer") << "[#CARI_UNVAN#][#CARI_VN#]" << "null" << "[][]";
        QTest::newRow("empty setting") << "" << kart << "";
    }
    void exportHeaderReplacesTheFirstPlaceholders()
    {
        QFETCH(QString, ayar);
        QFETCH(QString, cari);
        QFETCH(QString, beklenen);
        const Json c = Json::parse(toStd(cari));
        // JSON null has to become an empty optional; wrapped as it is, it would count as a card
        // that exists.
        const std::optional<Json> kart = c.is_null() ? std::nullopt : std::optional<Json>(c);
        QCOMPARE(Musteri360Back::baslikMetni(ayar, kart, kMusteriSimdi), beklenen);
    }

    void pdfCarriesTheHeaderOfTheCustomer()
    {
        Static::ayarlarJsonSistem()["EXTRE_UST_BILGI"] = "<h4>#CARI_UNVAN#</h4><p>#CARI_VD# / #CARI_VN#</p>";
        o.sv->setDefault(yol("/Belge/FaturalanmamisIrsaliyeler"), zarf(1, Json::array({Json{{"FICHENO", "I-1"}}})));
        o.sv->setDefault(yol("/Belge/PdfOlustur"), zarf(1, Json("")));
        auto *p = ac(501, 5);
        QTRY_VERIFY(p->tablo());
        QTest::mouseClick(p->tablo()->pdfButonu(), Qt::LeftButton);
        QVERIFY(o.sv->waitForRequests(2));
        const QString html = o.sv->requestsTo(yol("/Belge/PdfOlustur"))[0].field("html");
        // The export keeps the Turkish letters.
        const QString baslik = QStringLiteral("<h4>Kaya &lt;Market&gt; &amp; Oğulları</h4><p>Çankaya / 11111111110</p>");
        // On failure the whole page is printed, since a bare contains() would report no more than
        // false.
        QVERIFY2(html.contains(baslik), qPrintable(html));
        // The header has to come before the table's rows, not merely somewhere in the page.
        QVERIFY(html.indexOf(baslik) < html.indexOf(QStringLiteral("I-1")));
    }

    // The PDF page of the unclosed invoices: header, translated titles, dates, day counts
    // and money as the grid shows them, against the golden page.
    void unclosedInvoicesPdfPage()
    {
        Static::ayarlarJsonSistem()["EXTRE_UST_BILGI"] = "<h5>#CARI_UNVAN#</h5><p>#CARI_VN#</p>";
        // Expected counts against 15 June 14:30, cut toward zero: FAT-1 was due 10 days ago and
        // entered 40 days ago. FAT-2 is due in 34 days and 9.5 hours, giving -34, and its entry
        // date lies 4 days and 9.5 hours ahead, giving -4. Its amounts of 500 come as text and
        // must be formatted like numbers.
        o.sv->setDefault(yol("/Belge/KapanmayanFaturalar"),
                         zarf(1, Json::array({Json{{"FICHENO", "FAT-1"}, {"DATE_", "2025-06-05T00:00:00"},
                                                   {"PROCDATE", "2025-05-06T09:15:00"}, {"TOPLAM_FATURA_TUTARI", 1234.5},
                                                   {"TOPLAM_ODENEN_TUTAR", 234.5}, {"KALAN_TUTAR", 1000}},
                                              Json{{"FICHENO", "FAT-2"}, {"DATE_", "2025-07-20T00:00:00"},
                                                   {"PROCDATE", "2025-06-20T00:00:00"}, {"TOPLAM_FATURA_TUTARI", "500"},
                                                   {"TOPLAM_ODENEN_TUTAR", 0}, {"KALAN_TUTAR", "500"}}})));
        o.sv->setDefault(yol("/Belge/PdfOlustur"), zarf(1, Json("")));
        auto *p = ac(501, 1);
        QTRY_VERIFY(p->tablo());
        QTest::mouseClick(p->tablo()->pdfButonu(), Qt::LeftButton);
        QVERIFY(o.sv->waitForRequests(2));
        QFile f(QStringLiteral(":/golden/kapanmayan_faturalar.html"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The golden file ends with a newline that the sent page lacks, so one is added before
        // comparing. Any wanted change to the export's markup needs the golden file changed with
        // it.
        QCOMPARE(o.sv->requestsTo(yol("/Belge/PdfOlustur"))[0].field("html") + QLatin1Char('\n'),
                 QString::fromUtf8(f.readAll()));
    }

    // The target is a pair of reference and trCode. FICHEREF is tried first and gives 31, then
    // ORDFICHEREF with -1, then LOGICALREF with 1. A null reference counts as absent, and one sent
    // as text becomes a number. The first row holds all three and must pick 77.
    void rowLeadsToItsDetail_data()
    {
        QTest::addColumn<QString>("satir");
        QTest::addColumn<QString>("hedef");
        QTest::newRow("invoice") << R"({"FICHEREF":77,"ORDFICHEREF":3,"LOGICALREF":9})" << "[77,31]";
        QTest::newRow("invoice, reference as text") << R"({"FICHEREF":"78"})" << "[78,31]";
        QTest::newRow("order") << R"({"ORDFICHEREF":3,"LOGICALREF":9})" << "[3,-1]";
        QTest::newRow("stock slip") << R"({"FICHEREF":null,"LOGICALREF":9})" << "[9,1]";
        QTest::newRow("nothing to open") << R"({"FICHENO":"F-1"})" << "null";
    }
    void rowLeadsToItsDetail()
    {
        QFETCH(QString, satir);
        QFETCH(QString, hedef);
        const auto h = Musteri360Back::detayHedefi(Json::parse(toStd(satir)));
        const Json beklenen = Json::parse(toStd(hedef));
        // An expected null means no target at all; the pair is compared only when there is one.
        QCOMPARE(h.has_value(), !beklenen.is_null());
        if (h)
            QCOMPARE((Json{h->first, h->second}), beklenen);
    }

    void tappedRowOpensTheStatementDetail()
    {
        SahteSayfalar s;
        o.sv->setDefault(yol("/Belge/BekleyenSiparisler"),
                         zarf(1, Json::array({Json{{"FICHENO", "S-1"}, {"ORDFICHEREF", 44}, {"LOGICALREF", 8}}})));
        auto *p = ac(501, 4);
        QTRY_VERIFY(p->tablo());
        QTableView *v = p->tablo()->govde();
        QVERIFY(v);
        // A table view takes mouse input on its viewport, and visualRect() is in viewport
        // coordinates, so the click goes there and not to the view itself.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 0)).center());
        QTRY_COMPARE(o.nav->pageCount(), 2);
        // The row has both ORDFICHEREF 44 and LOGICALREF 8, and the order wins with trCode -1. The
        // customer is passed as null although the page was opened for 501.
        QCOMPARE(s.detay, (std::vector<Json>{Json{{"ref", 44}, {"trCode", -1}, {"cari", nullptr}}}));
        QCOMPARE(o.nav->topPage()->objectName(), QStringLiteral("detay"));
    }

    void routeOpensTheViewOnTheFirstTable()
    {
        o.sv->setDefault(yol("/Belge/KapanmayanFaturalar"), zarf(1, Json::array()));
        // The page is never handed to the fixture here, so the test owns it. The fixed clock is
        // not passed in either, which is why nothing that depends on the date is checked.
        std::unique_ptr<QWidget> w(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/Musteri360Page")));
        auto *p = qobject_cast<Musteri360Page *>(w.get());
        QVERIFY(p);
        QCOMPARE(p->cari(), qint64(-1));
        QCOMPARE(p->gosterilenTablo(), 1);
        // The request goes out although the test never shows the page.
        QVERIFY(o.sv->waitForRequests(1));
        QCOMPARE(o.sv->lastRequest().field("cari_id"), QStringLiteral("-1"));
    }
};

QEV_TEST_CLASS(Musteri360Test)
#include "musteri360test.moc"
