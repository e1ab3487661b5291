/*
 * Opens the customer statement page over the seven fixture rows, works its switches, date field,
 * dialogs and buttons, and compares what the table, the total cards and the scripted server then
 * hold. A test that needs a dialog answer queues it before the page is shown, and the pages are
 * opened through ac with the fixture's fixed clock. Some tests keep the shared statement pointer,
 * so they can read balances by source row while the table gives the visible rows. The settings and
 * the PDF hook are static state: init writes the settings again and cleanup clears the hook before
 * the environment closes.
 */
#include "statementfixture.h"

#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "pages/musteri/musteri_raporlar/musteriextrepage.h"
#include "qevtestregistry.h"
#include "tablotiklama.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"
#include "ui/qwdatetime.h"
#include "ui/qwsmallcard.h"

#include <QAbstractItemDelegate>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace ekran;
using namespace extre;

namespace {

// A page with nothing to show has no table, so a null table reads as an empty list and can be
// compared like any other result.
QStringList fisNolari(const QwAdvancedTable *t)
{
    QStringList l;
    if (t)
        for (const Json &r : t->gosterilenSatirlar())
            l << QevAlan::duzMetin(r, "TRANNO");
    return l;
}

// Unlike fisNolari this needs a table: the pointer is followed without a check.
QStringList basliklar(const QwAdvancedTable *t)
{
    QStringList l;
    for (const QwCell &c : *t->columns())
        l << c.header;
    return l;
}

// Splitting an empty text would give a list of one empty string, which is not equal to the empty
// list fisNolari gives for a page without rows.
QStringList dizi(const QString &metin) { return metin.isEmpty() ? QStringList() : metin.split(QLatin1Char(',')); }

} // namespace

// The statement screen driven as a person would, over a statement handed in loaded: the
// currency choice, the running balances over hidden rows, the start date and the two
// switches, the columns, the row taps and the exports' one entry.
class MusteriExtreTest : public QObject
{
    Q_OBJECT
    Ortam o;

    // A test that kept its own pointer to the statement sees the balances of the page's current
    // choice in it. The clock stands at 15 June 2025, 14:30, which dates the row that has no date.
    MusteriExtrePage *ac(std::shared_ptr<CariExtre> e)
    {
        auto kart = M_CLCARD::fromJson(kartHaritasi());
        auto *p = new MusteriExtrePage(std::move(e), *kart, saat());
        o.goster(p);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        // The currencies have to be stored before a page opens, since the currency dialog offers
        // stored ones only.
        QVERIFY(dovizleriKaydet());
        // Static settings outlive a test, and columnsFollowTheSettingAndTheSwitch overwrites the
        // column list, so the values are written again before each test.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        Static::ayarlarJsonSistem()["EXTRE_GOSTERILECEK_SUTUNLAR"] = Json::array({0, 1, 2, 3, 4, 5, 6});
    }
    void cleanup()
    {
        // The hook set in bothExportsGoThroughOneMember refers to a local list of that test, so it
        // must not stay in place once the test has ended.
        MusteriExtrePage::setPdfCikarici({});
        o.kapat();
    }

    void balancesRunOverEveryRowWhileFiltersHideSome()
    {
        QevTestDialogService dialoglar;
        // With a single totals entry no currency is asked for, so the choice counts as made at
        // once and no answer has to be queued.
        auto e = ornekExtre(true);
        auto *p = ac(e);
        QVERIFY(dialoglar.cagrilar("radio").empty());
        QVERIFY(p->dovizSecildi());
        // A-1 is left out because it is dated before the first start date, 1 January 2022, and S-1
        // because it is an order with TRCODE -1.
        QCOMPARE(fisNolari(p->tablo()), QStringList({"F-1", "T-1", "D-1", "H-1", "E-1"}));
        // The shared rows carry the balance of everything before them, hidden rows included.
        const double beklenen[] = {100, 600, 600, 400, 3832, 2116, 2126};
        // Debits are added and credits taken off in source order: 100, +500 = 600, +0 = 600, -200
        // = 400, +3432 = 3832, -1716 = 2116, +10 = 2126.
        for (size_t i = 0; i < 7; ++i)
            QCOMPARE(alan(*e, i, "BAKIYE").get<double>(), beklenen[i]);
        // Row 4 is the dollar invoice D-1; even it gets no currency balance while no currency is
        // chosen.
        QVERIFY(!var(*e, 4, "DOVIZLI_BAKIYE"));
        // The first visible row is F-1, whose 600 includes the 100 of the hidden A-1.
        QCOMPARE(p->tablo()->gosterilenSatirlar()[0]["BAKIYE"], Json(600.0));
        // The table reads the visible rows from a row store, no map per row; a row shown
        // with no currency balance has none.
        QVERIFY(p->tablo()->depo());
        QCOMPARE(p->tablo()->depo()->satirSayisi(), size_t(5));
        QCOMPARE(p->tablo()->rows()->size(), size_t(0));
        QVERIFY(!p->tablo()->gosterilenSatirlar()[0].contains("DOVIZLI_BAKIYE"));
        QVERIFY(!basliklar(p->tablo()).contains(QStringLiteral("Döviz Bakiye")));
        QCOMPARE(p->toplamKartlari()->findChildren<QWidget *>(QStringLiteral("toplamSatiri")).size(), 1);

        QTest::mouseClick(p->tumSatirlarButonu(), Qt::LeftButton);
        QVERIFY(p->tumSatirlarButonu()->property("acik").toBool());
        // The switch brings back S-1 but not A-1, because the start date still applies.
        QCOMPARE(fisNolari(p->tablo()), QStringList({"F-1", "S-1", "T-1", "D-1", "H-1", "E-1"}));

        // A later start date leaves the undated row (it counts as now), then nothing; the
        // totals stay whole.
        p->setBaslangic(QDate(2025, 1, 1));
        // H-1 counts as 15 June 2025 by the fixed clock, so it passes a start of 1 January and
        // fails one of 1 July.
        QCOMPARE(fisNolari(p->tablo()), QStringList({"H-1"}));
        // A balance restarted at the new date would be -1716 here; 2116 shows that moving the
        // start only hides rows.
        QCOMPARE(alan(*e, 5, "BAKIYE").get<double>(), 2116.0);
        p->setBaslangic(QDate(2025, 7, 1));
        // The table is gone once no row is left and a text takes its place, so tablo() has to be
        // asked again after each change instead of being kept.
        QVERIFY(!p->tablo());
        QVERIFY(p->bosMetin());
        QCOMPARE(p->bosMetin()->text(), QStringLiteral("Gösterilecek kayıt bulunamdı"));
        QCOMPARE(p->toplamKartlari()->findChildren<QWidget *>(QStringLiteral("toplamSatiri")).size(), 1);
        auto *borc = p->toplamKartlari()->findChild<QwSmallCard *>(QStringLiteral("borcKarti"));
        // The card shows the statement's own totals entry: 610 debit against 200 credit leaves
        // 410, marked (B) because the debit is larger.
        QCOMPARE(borc->titleLabel()->text(), QStringLiteral("610,00"));
        QCOMPARE(borc->subtitleLabel()->text(), QStringLiteral("Borç (₺)"));
        QCOMPARE(p->toplamKartlari()->findChild<QwSmallCard *>(QStringLiteral("bakiyeKarti"))->titleLabel()->text(),
                 QStringLiteral("410,00 (B)"));
    }

    // The kind of transaction, drawn with its explanation under it, stands in its own row
    // when the table is drawn as a whole (as on the screen), as its cell's component does
    // drawn alone over the row's ground.
    void kindCellStandsInItsOwnRow()
    {
        Json satirlar = ornekSatirlar();
        // Source row 3 is T-1, the second visible row. F-1 already has an explanation and D-1 has
        // an empty one, so the three rows checked below cover cells with and without the extra
        // text.
        satirlar[3]["LINEEXP"] = "Merkez kasa";
        auto *p = ac(ornekExtre(true, satirlar));
        QTableView *v = p->tablo()->govde();
        QVERIFY(v);
        // Layout and painting need the event loop; a picture taken before it has run could show an
        // unfinished table.
        QTest::qWait(50);
        const QImage butun = o.nav->grab().toImage();
        for (int satir = 0; satir < 3; ++satir) {
            const QModelIndex i = v->model()->index(satir, 2);
            const QRect r = v->visualRect(i);
            QWidget *hucre = TabloTiklama::hucre(v, satir, 2);
            QVERIFY(hucre);
            QCOMPARE(hucre->geometry(), r);
            QImage tek(r.size(), QImage::Format_ARGB32_Premultiplied);
            // Only child widgets are rendered below, so the row's background has to be filled in
            // first to match what the table paints behind the cell.
            tek.fill(i.data(Qt::BackgroundRole).value<QColor>());
            {
                // The inner scope ends the painter before the pixels of tek are read.
                QPainter boya(&tek);
                hucre->render(&boya, QPoint(), QRegion(), QWidget::DrawChildren);
            }
            // The rectangle is in viewport coordinates while the picture covers all of o.nav, so
            // the corner is mapped before the piece is cut out.
            const QRect pencerede(v->viewport()->mapTo(o.nav.get(), r.topLeft()), r.size());
            const QImage kesit = butun.copy(pencerede).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            int farkli = 0;
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < r.width(); ++x)
                    farkli += kesit.pixel(x, y) != tek.pixel(x, y);
            // Just under two percent of the pixels may differ: a cell of 200 by 40 has 8000 pixels
            // and may have at most 159 different ones.
            QVERIFY2(farkli < r.width() * r.height() / 50, qPrintable(QString::number(farkli)));
        }
    }

    void typedStartDateThatIsNoDateChangesNothing()
    {
        auto *p = ac(ornekExtre(true));
        QwDateTime *t = p->tarihAlani();
        t->dayEdit()->setText(QStringLiteral("31"));
        t->monthEdit()->setText(QStringLiteral("02"));
        t->yearEdit()->setText(QStringLiteral("2025"));
        QTest::keyClick(t->yearEdit(), Qt::Key_Return);
        // 31 February forms no date, so Return leaves the start where it was.
        QCOMPARE(p->secim().baslangic, QDate(2022, 1, 1));
        t->dayEdit()->setText(QStringLiteral("02"));
        t->monthEdit()->setText(QStringLiteral("04"));
        t->yearEdit()->setText(QStringLiteral("2024"));
        QTest::keyClick(t->yearEdit(), Qt::Key_Return);
        QTRY_COMPARE(p->secim().baslangic, QDate(2024, 4, 2));
        // With a start of 2 April 2024 the collection T-1 of 1 April falls out by one day, along
        // with F-1 of March.
        QCOMPARE(fisNolari(p->tablo()), QStringList({"D-1", "H-1", "E-1"}));
    }

    void currencyChoice_data()
    {
        QTest::addColumn<QString>("cevap"); // the dialog's answer; null: dismissed
        // The currency type the page must hold afterwards. -1 is the entry for all currencies, and
        // a dismissed dialog ends there too.
        QTest::addColumn<int>("doviz");
        QTest::addColumn<bool>("sutunlar");
        QTest::addColumn<QString>("gorunen");
        QTest::newRow("dismissed") << "null" << -1 << false << "F-1,T-1,D-1,H-1,E-1";
        QTest::newRow("all") << "-1" << -1 << false << "F-1,T-1,D-1,H-1,E-1";
        // 0 is preselected in the dialog but is none of the offered types, and no row has TRCURR
        // 0, so accepting it hides every row.
        QTest::newRow("untouched 0") << "0" << 0 << false << "";
        // Choosing dollars also turns the currency columns on, without a press on their switch.
        QTest::newRow("dollars") << "1" << 1 << true << "D-1,H-1";
    }
    void currencyChoice()
    {
        QFETCH(QString, cevap);
        QFETCH(int, doviz);
        QFETCH(bool, sutunlar);
        QFETCH(QString, gorunen);
        QevTestDialogService dialoglar;
        // The answer is queued before the page is shown, because the page asks for the currency on
        // opening.
        dialoglar.cevapla(Json::parse(toStd(cevap)));
        auto e = ornekExtre();
        auto *p = ac(e);
        QTRY_VERIFY(p->dovizSecildi());
        const auto radyo = dialoglar.cagrilar("radio");
        QCOMPARE(radyo.size(), size_t(1));
        QCOMPARE(radyo[0].baslik, QStringLiteral("Dövizler"));
        QCOMPARE(radyo[0].secili, std::optional<int>(0));
        QCOMPARE(radyo[0].alan, QStringLiteral("DovizAdi"));
        QCOMPARE(radyo[0].anahtar, QStringLiteral("DovizTipi"));
        QStringList sunulan;
        for (const Json &r : radyo[0].veri)
            sunulan << QevAlan::duzMetin(r, "DovizTipi") + QLatin1Char(':') + QevAlan::duzMetin(r, "DovizAdi");
        // The euro has no stored currency row and is not offered.
        QCOMPARE(sunulan, QStringList({"-1:Tümü", "160:Türk Lirası", "1:Amerikan Doları"}));

        QCOMPARE(p->secim().dovizTipi, doviz);
        QCOMPARE(p->secim().dovizSutunlari, sutunlar);
        QCOMPARE(fisNolari(p->tablo()), dizi(gorunen));
        QCOMPARE(bool(p->bosMetin()), gorunen.isEmpty());
        if (doviz == 1) {
            // Both balances run over the dollar rows only.
            QCOMPARE(alan(*e, 4, "BAKIYE"), Json(3432.0));
            // Row 4 is 3432 or 100 dollars in debit, row 5 is 1716 or 50 dollars in credit: 3432 -
            // 1716 = 1716 and 100 - 50 = 50. The 400 of the rows before them is not carried in.
            QCOMPARE(alan(*e, 5, "BAKIYE"), Json(1716.0));
            QCOMPARE(alan(*e, 4, "DOVIZLI_BAKIYE"), Json(100.0));
            QCOMPARE(alan(*e, 5, "DOVIZLI_BAKIYE"), Json(50.0));
            QVERIFY(basliklar(p->tablo()).contains(QStringLiteral("Döviz Bakiye")));
            // The table was first made over all currencies: it shows the balances of now.
            const std::vector<Json> gosterilen = p->tablo()->gosterilenSatirlar();
            QCOMPARE(gosterilen[1]["CREDIT_CURSTR"], Json("50,00 $"));
            QCOMPARE(gosterilen[0]["BAKIYE"], Json(3432.0));
            QCOMPARE(gosterilen[1]["DOVIZLI_BAKIYE"], Json(50.0));
            // Column 5 is the balance; this checks the text the model gives to the view, not the
            // number in the row.
            QCOMPARE(p->tablo()->model()->index(0, 5).data().toString(), QStringLiteral("3.432,00"));
        }
        // Three lines of cards, in the order of the totals.
        const auto kartlar = p->toplamKartlari()->findChildren<QWidget *>(QStringLiteral("toplamSatiri"));
        QCOMPARE(kartlar.size(), 3);
        // The entries are local currency, dollars and grand total, so index 1 is the dollar line.
        QCOMPARE(kartlar[1]->findChild<QwSmallCard *>(QStringLiteral("alacakKarti"))->subtitleLabel()->text(),
                 QStringLiteral("Alacak ($)"));
    }

    void columnsFollowTheSettingAndTheSwitch_data()
    {
        QTest::addColumn<QString>("ayar");
        QTest::addColumn<bool>("doviz");
        QTest::addColumn<QString>("basliklar");
        // %1 stands where the due date goes and %2 follows the balance. The six base headings stay
        // even when the setting names none of the codes 0 to 6, as with [7,9].
        const QString temel = QStringLiteral("Tarih,Fiş No,İşlem Tipi,%1Borç,Alacak,Bakiye%2");
        QTest::newRow("default") << "[0,1,2,3,4,5,6]" << false << temel.arg(QString(), QString());
        QTest::newRow("due date and line text") << "[7,9]" << false
                                                << temel.arg("Vade tarihi,", ",Satır Açıklaması");
        QTest::newRow("codes as texts") << R"(["7"])" << false << temel.arg("Vade tarihi,", QString());
        QTest::newRow("line text twice with currencies")
            << "[9]" << true
            << temel.arg(QString(), ",Satır Açıklaması,Açıklama,Döviz Borç,Döviz Alacak,Döviz Bakiye");
    }
    void columnsFollowTheSettingAndTheSwitch()
    {
        QFETCH(QString, ayar);
        QFETCH(bool, doviz);
        QFETCH(QString, basliklar);
        Static::ayarlarJsonSistem()["EXTRE_GOSTERILECEK_SUTUNLAR"] = Json::parse(toStd(ayar));
        auto *p = ac(ornekExtre(true));
        if (doviz)
            QTest::mouseClick(p->dovizSutunlariButonu(), Qt::LeftButton);
        // The leading :: reaches the helper function, which the fetched variable of the same name
        // hides.
        QCOMPARE(::basliklar(p->tablo()), basliklar.split(QLatin1Char(',')));
        const Json ilk = p->tablo()->gosterilenSatirlar()[0];
        // The first visible row is F-1. Its due date comes from the payment plan entry of
        // 2024-04-15, not from the invoice's own date of 1 March.
        if (basliklar.contains(QStringLiteral("Vade tarihi")))
            QCOMPARE(ilk["VT"], Json("15.04.2024"));
        if (doviz)
            // No currency is chosen: no currency balance was computed, the cell shows 0.
            QVERIFY(!ilk.contains("DOVIZLI_BAKIYE"));
    }

    void tapOpensTheLinesOfSomeMovements_data()
    {
        // Code and reference are written as JSON, so a case can give a number, a quoted text or
        // null; for null the test leaves the field out of the row.
        QTest::addColumn<QString>("trCode");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("yol"); // empty: nothing opens
        QTest::newRow("invoice") << "38" << "9001" << "/Malzeme/StokHareket_FaturaID";
        QTest::newRow("invoice as texts") << "\"31\"" << "\"77\"" << "/Malzeme/StokHareket_FaturaID";
        QTest::newRow("cheque roll") << "62" << "7" << "/Raporlar/CekSenetHareketleri_ByRollRef";
        QTest::newRow("order") << "-1" << "5001" << "/Belge/LogoSiparisDetaylari";
        QTest::newRow("return order") << "82" << "3" << "/Belge/LogoSiparisDetaylari";
        // From here on nothing opens: codes 8 and 1 do not even with a reference, and code 38 does
        // not when the reference is 0 or absent.
        QTest::newRow("stock slip is not opened") << "8" << "3" << "";
        QTest::newRow("collection") << "1" << "3" << "";
        QTest::newRow("no source") << "38" << "0" << "";
        QTest::newRow("missing source") << "38" << "null" << "";
        QTest::newRow("code no number") << "\"abc\"" << "5" << "";
        QTest::newRow("missing code") << "null" << "5" << "";
    }
    void tapOpensTheLinesOfSomeMovements()
    {
        QFETCH(QString, trCode);
        QFETCH(QString, ref);
        QFETCH(QString, yol);
        QevTestDialogService dialoglar;
        o.sv->setFallback([](const RestRequest &) { return zarf(1, Json::array()); });
        Json r{{"TRANNO", "X"}};
        if (const Json k = Json::parse(toStd(trCode)); !k.is_null())
            r["TRCODE"] = k;
        if (const Json k = Json::parse(toStd(ref)); !k.is_null())
            r["SOURCEFREF"] = k;
        auto *p = ac(ornekExtre(true));
        // The movement is handed to the page directly, so it need not be one of the table's rows.
        calistir(p->musteriExtreDetay(r));
        const auto sayfalar = dialoglar.cagrilar("page");
        if (yol.isEmpty()) {
            QVERIFY(sayfalar.empty());
            // The wait gives a late request time to arrive. The count of 0 also shows that opening
            // the page itself asks the server for nothing.
            QTest::qWait(20);
            QCOMPARE(o.sv->requestCount(), 0);
            return;
        }
        QCOMPARE(sayfalar.size(), size_t(1));
        QCOMPARE(sayfalar[0].baslik, QStringLiteral("MusteriExtreDetayPage"));
        // ::extre::yol is the fixture's function, hidden here by the fetched variable; it puts
        // /api in front of the path.
        QTRY_COMPARE(o.sv->requestsTo(::extre::yol(yol.toLatin1().constData())).size(), 1);
    }

    // The kind cell shows the line's explanation under the kind; a press on it is a press
    // on the line, which opens the invoice's lines.
    void tapOnTheKindCellOpensTheMovement()
    {
        QevTestDialogService dialoglar;
        o.sv->setFallback([](const RestRequest &) { return zarf(1, Json::array()); });
        auto *p = ac(ornekExtre(true));
        QTRY_VERIFY(p->tablo());
        QTableView *v = p->tablo()->govde();
        // The row is looked up by its slip number in column 1, so the test does not depend on the
        // row order; -1 remains when it is absent.
        int yer = -1;
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (v->model()->index(r, 1).data().toString() == QStringLiteral("F-1"))
                yer = r;
        QVERIFY(yer >= 0);
        QLabel *tur = TabloTiklama::kontrol<QLabel>(v, yer, 2, QStringLiteral("islemHucresi"));
        QVERIFY(tur);
        QVERIFY(tur->text().contains(QStringLiteral("Mart faturası")));
        TabloTiklama::hucreyeTikla(v, yer, 2);
        QTRY_COMPARE(dialoglar.cagrilar("page").size(), size_t(1));
        QCOMPARE(dialoglar.cagrilar("page")[0].baslik, QStringLiteral("MusteriExtreDetayPage"));
        QTRY_COMPARE(o.sv->requestsTo(::extre::yol("/Malzeme/StokHareket_FaturaID")).size(), 1);
    }

    void bothExportsGoThroughOneMember()
    {
        QevTestDialogService dialoglar;
        // The answer 1 picks dollars, which leaves source rows 4 and 5 on the screen for the state
        // compared at the end.
        dialoglar.cevapla(1);
        auto *p = ac(ornekExtre());
        QTRY_VERIFY(p->tablo());
        // The statement PDF itself, whose detailed rows the server does not give: the generic failure.
        MusteriExtrePage::setPdfCikarici({});
        QTest::mouseClick(p->tablo()->pdfButonu(), Qt::LeftButton);
        QTRY_COMPARE(dialoglar.cagrilar("alert").size(), size_t(1));
        QCOMPARE(dialoglar.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));

        std::vector<std::pair<bool, MusteriExtrePage::PdfDurumu>> istenen;
        // The hook records the screen's state at the moment of the press. QCoro starts a task at
        // once and this one never suspends, so istenen is filled when the click returns and needs
        // no waiting.
        MusteriExtrePage::setPdfCikarici([&istenen](MusteriExtrePage &s, bool detayli) -> QCoro::Task<void> {
            istenen.emplace_back(detayli, s.pdfDurumu());
            co_return;
        });
        QTest::mouseClick(p->tumSatirlarButonu(), Qt::LeftButton);
        QTest::mouseClick(p->tablo()->pdfButonu(), Qt::LeftButton);
        QTest::mouseClick(p->detayliExtreButonu(), Qt::LeftButton);
        QCOMPARE(istenen.size(), size_t(2));
        // False comes from the table's own PDF button, true from the detailed statement button.
        QCOMPARE(istenen[0].first, false);
        QCOMPARE(istenen[1].first, true);
        const MusteriExtrePage::PdfDurumu &d = istenen[1].second;
        QCOMPARE(d.dovizTipi, 1);
        QVERIFY(d.tumSatirlar);
        QVERIFY(d.dovizSutunlari);
        QCOMPARE(d.baslangic, QDate(2022, 1, 1));
        QCOMPARE(d.kart["LOGICALREF"], Json(501));
        // These are indices into the shared statement's rows. S-1 stays out although all rows are
        // switched on, because its currency is the local one.
        QCOMPARE(d.kaynakSatirlar, (std::vector<size_t>{4, 5}));
        QCOMPARE(d.extre.get(), p->extre().get());
        // Still the one alert from before the hook was set, so neither later press ran the export
        // itself.
        QCOMPARE(dialoglar.cagrilar("alert").size(), size_t(1));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included after it.
QEV_TEST_CLASS(MusteriExtreTest)

#include "musteriextretest.moc"
