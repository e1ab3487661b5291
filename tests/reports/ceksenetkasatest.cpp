// The cheque and note reports, the bank reports and the cash report: the forms they send,
// the filter dialog writing into the screen's filter, the remaining amount and payment
// kind written into the rows, a partly paid row opening its payments, the bank choice and
// the cash sections with their waiting and failure texts.
#include "raporfixture.h"

#include "classes/ortak.h"
#include "classes/qevsatirdeposu.h"
#include "qevtestregistry.h"
#include "tablotiklama.h"
#include "pages/raporlar/raporlar.back/raporfiltredialogu.h"
#include "pages/raporlar/rapor_banka_kasa/bankaraporlari.h"
#include "pages/raporlar/rapor_banka_kasa/kasaraporlaripage.h"
#include "pages/raporlar/rapor_cek_senet/ceksenetparcaliodemehareketleripage.h"
#include "pages/raporlar/rapor_cek_senet/ceksenetraporlaripage.h"
#include "pages/raporlar/rapor_cek_senet/ceksenetraporlariparcalipage.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwinputfield.h"
#include "ui/qwlisttilesecim.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"
#include "ui/qwyanpanel.h"

#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

using namespace rapor;

namespace {

// Gives "header=field" for each column, so one comparison covers the titles, the fields behind
// them and their order.
QStringList sutunAdlari(const QwAdvancedTable *t)
{
    QStringList l;
    for (const QwCell &c : *t->columns())
        l << c.header + QLatin1Char('=') + c.dataField;
    return l;
}

// A null paid amount leaves TOPLAM_ODENEN out of the row, which stands for a cheque without any
// payment. The remaining amount and the payment kind are not set here, as the page has to add them
// itself.
Json parcali(qint64 ref, const char *no, Json tutar, Json odenen, int parca)
{
    Json r{{"LOGICALREF", ref}, {"TUR_ADI", "Müşteri Çeki"}, {"MUSTERI", "Kaya"}, {"NUMARA", no}, {"TUTAR", tutar}};
    if (!odenen.is_null())
        r["TOPLAM_ODENEN"] = odenen;
    r["PARTIAL_"] = parca;
    return r;
}

} // namespace

// There is no common default reply here: each test registers its own before it opens a page,
// because the pages load when they are opened.
class CekSenetKasaTest : public QObject
{
    Q_OBJECT
    Makine m;

    QwSelectBoxSheet *acikSecim() const
    {
        // A sheet that has been answered can still exist, and even be visible, for a moment.
        // Leaving out the finished ones keeps sec from clicking on the previous sheet. The result
        // is null when none is open.
        for (auto *s : m.o.nav->window()->findChildren<QwSelectBoxSheet *>())
            if (s->isVisible() && !s->bitti())
                return s;
        return nullptr;
    }
    // Chooses by line position, counted from 0, and returns only after the sheet has gone. A wait
    // that fails marks the test as failed but leaves just this helper, so the calling test runs
    // on.
    void sec(QwSelectBox *kutu, int satir)
    {
        QTest::mouseClick(kutu, Qt::LeftButton);
        QwSelectBoxSheet *s = nullptr;
        // The assignment inside the condition is intended: it keeps the sheet that ended the wait
        // for the click below.
        QTRY_VERIFY((s = acikSecim()));
        QTest::mouseClick(s->lines()[satir], Qt::LeftButton);
        QTRY_VERIFY(!acikSecim());
    }

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void chequesSendTheirFilterAfterTheDialogCloses()
    {
        const char *yol = "/Raporlar/CekSenetHareketleri";
        // The rows are the reply's data directly, without a named list around them as in the cash
        // movements.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({Json{{"TURU", "Müşteri Çeki"}, {"AMOUNT", 2500}}})));
        auto *p = m.ac(new CekSenetRaporlariPage(saat()));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        // The clock stands at 2024-03-05 14:07:09. The range opens 30 days before it, on 4
        // February as 2024 is a leap year, and ends one year after it, with the time of day kept
        // on both ends.
        QCOMPARE(alanlar(m.istekler(yol)[0]),
                 (QStringList{"aranan=", "tarih1=2024-02-04 14:07:09.000", "tarih2=2025-03-05 14:07:09.000", "tur_id=-1",
                              "durum_id=-1"}));
        // This report loads without the loading dialog, unlike the bank reports below.
        QVERIFY(m.cagrilar("loading").empty());
        QCOMPARE(sutunAdlari(p->tablo()), (QStringList{"Tür=TURU", "Müşteri=OWING", "Numara=PORTFOYNO", "İşlem Tarihi=SETDATE",
                                                     "Vade Tarihi=DUEDATE", "Durum=DURUM", "Tutar=AMOUNT"}));
        // Enter alone sends nothing.
        ekran::yaz(p->aramaCubugu()->field(), QStringLiteral("Kaya"));
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        // A short pause for a request that must not come; the count then still shows the opening
        // one alone.
        QTest::qWait(50);
        QCOMPARE(m.istekler(yol).size(), 1);
        // The dialog writes straight into the screen's filter: the state "protesto_edildi".
        auto *d = static_cast<RaporFiltreDialogu *>(RaporlarBack::cekSenetFiltreIcerigi(p->filtre()));
        // Giving the dialog a new parent hides it, so show() has to follow. Under the page it
        // belongs to the main window, which is where acikSecim looks for the sheets.
        d->setParent(p);
        d->show();
        QCOMPARE(d->baslikEtiketi()->text(), QStringLiteral("Filtre"));
        auto *durum = d->findChild<QwSelectBox *>(QStringLiteral("durum"));
        QCOMPARE(durum->titleLabel()->text(), QStringLiteral("Durum"));
        sec(durum, 7);
        // Read while the dialog is still open: the choice reaches the shared filter without any
        // confirmation.
        QCOMPARE(QevAlan::tamSayi(*p->filtre(), "durumID"), 7);
        // The filter belongs to the page and outlives the dialog, so the state 7 is still there
        // for the next load.
        delete d;
        // Closing the dialog (here dismissed) loads with the text and the state.
        auto *filtre = p->findChild<QToolButton *>(QStringLiteral("cekFiltreButonu"));
        QVERIFY(filtre && !filtre->toolTip().isEmpty());
        QTest::mouseClick(filtre, Qt::LeftButton);
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QCOMPARE(m.cagrilar("page").back().baslik, QStringLiteral("RaporFiltreDialogu"));
        // The text typed before was kept in the field and goes out now, with the load that follows
        // the dialog.
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("aranan")), QStringLiteral("Kaya"));
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("durum_id")), QStringLiteral("7"));
        // A failed reply keeps the rows, with the generic alert.
        m.o.sv->setDefault(api(yol), zarf(99, Json(), "bağlantı yok"));
        // The second load is finished first, so that the single alert below belongs to the third
        // one, which gets the failing reply.
        QTRY_VERIFY(p->bekleyen() == 0);
        QTest::mouseClick(filtre, Qt::LeftButton);
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(1));
    }

    void partialRowsGetTheirRemainingAmountAndKind()
    {
        const char *yol = "/Raporlar/CekSenetHareketleriWithCsPay";
        // The rows cover the three outcomes: 1000 less 400 leaves 600, 1000 less 1000 leaves 0,
        // and a text amount "1000" without a paid amount leaves the full 1000.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({parcali(11, "P-1", 1000, 400, 1), parcali(12, "P-2", 1000, 1000, 0),
                                                          parcali(13, "P-3", "1000", Json(), 0)})));
        // Customer -1 stands for no particular customer; in that form the page has its search bar.
        auto *p = m.ac(new CekSenetRaporlariParcaliPage(-1, saat()));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        // The customer's field closes the form, after the filter's own fields.
        QCOMPARE(m.istekler(yol)[0].fieldNames().last(), QStringLiteral("cari_id"));
        QCOMPARE(m.istekler(yol)[0].field(QStringLiteral("cari_id")), QStringLiteral("-1"));
        QVERIFY(p->aramaCubugu()->isVisible());
        // The three columns that matter here sit at positions 7, 8 and 9; the cell checks further
        // down use 8 for the remaining amount and 9 for the payment kind.
        QCOMPARE(sutunAdlari(p->tablo()).mid(7), (QStringList{"Ödenen=TOPLAM_ODENEN", "Kalan=KALAN", "Ödeme şekli=ODEME_SEKLI"}));
        const auto d = p->satirlar();
        QStringList kalan, sekil, renk;
        for (size_t i = 0; i < d->satirSayisi(); ++i) {
            const Json r = d->satir(i);
            // A row without KALAN would come out as -1,00 and fail, where a fallback of 0 could
            // pass for a cheque that is fully paid.
            kalan << Ortak::formatMoney(QevAlan::ondalik(r, "KALAN").value_or(-1));
            sekil << QevAlan::duzMetin(r, "ODEME_SEKLI");
            renk << CekSenetRaporlariParcaliPage::kalanRengi(r).name();
        }
        QCOMPARE(kalan, (QStringList{"600,00", "0,00", "1.000,00"}));
        // The kind follows the PARTIAL_ mark, which is 1 in the first row and 0 in the others.
        QCOMPARE(sekil, (QStringList{"Parçalı", "Normal", "Normal"}));
        // Orange for a partly paid row, dark green when nothing remains and red when nothing has
        // been paid.
        QCOMPARE(renk, (QStringList{"#ff9800", QColor(Qt::darkGreen).name(), "#ff0000"}));
        // The shown cells: bold money, coloured.
        std::unique_ptr<QWidget> h(p->tablo()->columns()->at(8).cellBuilder(d->satir(0)));
        auto *l = qobject_cast<QLabel *>(h.get());
        QCOMPARE(l->text(), QStringLiteral("600,00"));
        QVERIFY(l->styleSheet().contains(QStringLiteral("700")) && l->styleSheet().contains(QStringLiteral("#ff9800")));
        // The cells as drawn; a press on them is a press on the row: a row paid in parts
        // opens its payments, another opens nothing.
        QTableView *v = p->tablo()->govde();
        // This looks up the label actually placed in the table's cell, whereas the check above
        // called the cell builder on its own.
        QLabel *cizili = TabloTiklama::kontrol<QLabel>(v, 0, 8);
        QVERIFY(cizili);
        QCOMPARE(cizili->text(), QStringLiteral("600,00"));
        QCOMPARE(TabloTiklama::kontrol<QLabel>(v, 0, 9)->text(), QStringLiteral("Parçalı"));
        // The row that must not open goes first, while the page list is still empty. After the
        // other order a count of 0 could not be expected any more.
        TabloTiklama::hucreyeTikla(v, 1, 9);
        QTest::qWait(20);
        QCOMPARE(m.cagrilar("page").size(), size_t(0));
        // The click lands on the label and not on bare table ground, so it also shows that the
        // label lets the press through to the row.
        TabloTiklama::hucreyeTikla(v, 0, 8);
        QTRY_COMPARE(m.cagrilar("page").size(), size_t(1));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("CekSenetParcaliOdemeHareketleriPage"));
    }

    void oneCustomersPartialReportIsTheGridAlone()
    {
        m.o.sv->setDefault(api("/Raporlar/CekSenetHareketleriWithCsPay"), zarf(1, Json::array()));
        // The customer comes from the argument object's "cari" key and has to reach the request as
        // cari_id.
        auto *p = m.ac(CekSenetRaporlariParcaliPage::argumanlardan(Json{{"cari", 1234}}));
        QTRY_COMPARE(m.istekler("/Raporlar/CekSenetHareketleriWithCsPay").size(), 1);
        QCOMPARE(m.istekler("/Raporlar/CekSenetHareketleriWithCsPay")[0].field(QStringLiteral("cari_id")), QStringLiteral("1234"));
        // The search bar is not built at all in this form, so the accessor is null; the heading
        // below does exist and is merely hidden.
        QVERIFY(!p->aramaCubugu());
        QVERIFY(!p->findChild<QToolButton *>(QStringLiteral("cekFiltreButonu")));
        QTRY_VERIFY(p->tablo()->isVisible());
        QVERIFY(!p->baslikEtiketi()->isVisible());
    }

    void partialPaymentsShowTheBoxOrTheBank()
    {
        const char *yol = "/Raporlar/CeksenetParcaliOdemeHareketleri";
        // Both names are given in the first two rows, so only PAYTYPE can decide: 1 shows the cash
        // box and 2 the bank. The third row has no PAYTYPE and shows its cash box.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({Json{{"PAYTYPE", 1}, {"KASA", "Merkez"}, {"BANKA", "Ziraat"}},
                                                          Json{{"PAYTYPE", 2}, {"KASA", "Merkez"}, {"BANKA", "Ziraat"}},
                                                          Json{{"KASA", "Araç"}}})));
        // The page is opened with a cheque's row: LOGICALREF is sent as csID and NUMARA becomes
        // the heading.
        auto *p = m.ac(new CekSenetParcaliOdemeHareketleriPage(Json{{"LOGICALREF", 9103}, {"NUMARA", "SN-31"}}));
        QTRY_VERIFY(p->satirlar());
        QCOMPARE(p->baslik()->text(), QStringLiteral("SN-31"));
        QCOMPARE(alanlar(m.istekler(yol)[0]), QStringList{"csID=9103"});
        QStringList l;
        // KASA_BANKA is in none of the replied rows; the page writes it into them when the reply
        // arrives, and the fourth column then reads it.
        for (size_t i = 0; i < p->satirlar()->satirSayisi(); ++i)
            l << QevAlan::duzMetin(p->satirlar()->satir(i), "KASA_BANKA");
        QCOMPARE(l, (QStringList{"Merkez", "Ziraat", "Araç"}));
        QCOMPARE(sutunAdlari(p->tablo()), (QStringList{"İşlem Tarihi=DATE_", "Numara=PORTFOYNO", "Tür=ISLEM_TURU",
                                                     "Kasa/Banka=KASA_BANKA", "Tutar=AMOUNT"}));
    }

    void bankStatusHasNoPanel()
    {
        m.o.sv->setDefault(api("/Raporlar/BankaDurumRaporu"), zarf(1, Json::array({Json{{"BANKA", "Ziraat"}, {"BAKIYE", 5}}})));
        // The number chooses the report: 1 is the bank status and 2 the bank movements, each with
        // its own path, heading and columns.
        auto *p = m.ac(new BankaRaporlari(1, saat()));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Banka Durum Raporu"));
        // The range runs from midnight on the first day of the clock's year up to the clock's own
        // time.
        QCOMPARE(alanlar(m.istekler("/Raporlar/BankaDurumRaporu")[0]),
                 (QStringList{"aranan=", "tarih1=2024-01-01 00:00:00.000", "tarih2=2024-03-05 14:07:09.000", "bankaID=-1"}));
        QVERIFY(!m.cagrilar("loading").empty());
        // Without a filter panel both accessors give null, so code shared with the movements
        // report must test them before use.
        QVERIFY(!p->filtrePaneli() && !p->filtreButonu());
        QCOMPARE(sutunAdlari(p->tablo()), (QStringList{"Banka=BANKA", "Banka Şube=DEFINITION_", "Kur Kodu=CURCODE", "Bakiye=BAKIYE"}));
        // Here the enter key does ask, unlike in the cheque report above.
        ekran::yaz(p->aramaCubugu()->field(), QStringLiteral("zir"));
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(m.istekler("/Raporlar/BankaDurumRaporu").size(), 2);
        QCOMPARE(m.istekler("/Raporlar/BankaDurumRaporu")[1].field(QStringLiteral("aranan")), QStringLiteral("zir"));
    }

    void bankMovementsSendTheChosenBank()
    {
        const char *yol = "/Raporlar/BankaHareketRaporu";
        m.o.sv->setDefault(api(yol), zarf(1, Json::array()));
        // The banks come from the local table and not from the server, so they are stored before
        // the page opens.
        QVERIFY(satirEkle("M_BANK", Json{{"LOGICALREF", 1}, {"CODE", "ZB"}, {"DEFINITION_", "Ziraat Bankası"}}));
        QVERIFY(satirEkle("M_BANK", Json{{"LOGICALREF", 2}, {"CODE", "IS"}, {"DEFINITION_", "İş Bankası"}}));
        auto *p = m.ac(new BankaRaporlari(2, saat()));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Banka Hareket Raporu"));
        // The slice takes the lira and dollar pairs; the spelling of the dollar debit heading is
        // compared exactly as it is shown.
        QCOMPARE(sutunAdlari(p->tablo()).mid(6, 4), (QStringList{"Borç(TL)=BORC_TL", "Alacak(TL)=ALACAK_TL", "Borc(USD)=BORC_USD",
                                                              "Alacak(USD)=ALACAK_USD"}));
        QCOMPARE(p->bankaSatiri()->valueText(), QStringLiteral("Banka hesabı seçiniz.."));
        QCOMPARE(p->bankaSatiri()->titleText(), QStringLiteral("Banka"));
        // The check mark closes the panel at once and loads.
        auto onayla = [&]() -> QString {
            // The count is taken before the press, so the wait below asks for one new request and
            // does not settle for an earlier one.
            const int once = m.istekler(yol).size();
            if (const QString neden = filtreleriAc(p); !neden.isEmpty())
                return neden;
            if (const QString neden = Basma::bas(p->filtreOnayButonu()); !neden.isEmpty())
                return neden;
            // The panel is checked right after the press, without waiting, since it has to close
            // at once and not when the reply arrives. The text returned on failure equals none of
            // the expected bank numbers, so the comparison fails and prints it.
            if (p->filtrePaneli()->isVisible() || !QTest::qWaitFor([&] { return m.istekler(yol).size() == once + 1; }))
                return QStringLiteral("<yok>");
            return m.istekler(yol).last().field(QStringLiteral("bankaID"));
        };
        QCOMPARE(Basma::bas(p->filtreButonu()), QString());
        // The answer is laid down before the choice is opened, because the dialog takes it as soon
        // as it is asked. It is the bank's LOGICALREF, so 2 means İş Bankası.
        m.dialogs->cevapla(2);
        calistir(p->bankaSecModal());
        const auto radyo = m.cagrilar("radio");
        QCOMPARE(radyo.back().baslik, QStringLiteral("Banka"));
        QCOMPARE(radyo.back().alan, QStringLiteral("DEFINITION_"));
        QCOMPARE(radyo.back().anahtar, QStringLiteral("LOGICALREF"));
        // No bank was chosen before, so the dialog is opened without a preselected line.
        QVERIFY(!radyo.back().secili);
        QCOMPARE(p->bankaSatiri()->valueText(), QStringLiteral("İş Bankası"));
        QCOMPARE(onayla(), QStringLiteral("2"));
        // The delete button clears it.
        QCOMPARE(filtreleriAc(p), QString());
        QCOMPARE(Basma::bas(p->bankaSatiri()->deleteButton()), QString());
        // The cleared bank is sent as -1, the same as at opening.
        QCOMPARE(onayla(), QStringLiteral("-1"));
        // A dismissed choice (-2) leaves none chosen.
        m.dialogs->cevapla(1);
        // A bank is chosen first, so that the dismissal has something to clear; otherwise the null
        // below would prove nothing.
        calistir(p->bankaSecModal());
        m.dialogs->cevapla(-2);
        calistir(p->bankaSecModal());
        // A dismissed dialog does not keep the earlier choice: bank 1 is gone and the next request
        // carries -1.
        QVERIFY(p->seciliBanka().is_null());
        QCOMPARE(onayla(), QStringLiteral("-1"));
    }

    void cashBoxesAndTheirMovements()
    {
        // The balance is GIRIS less CIKIS. The first box has no CIKIS and keeps 1500; the second
        // gives 200 less the text "350", which is -150.
        m.o.sv->setDefault(api("/Tanimlamalar/KasaListesi"),
                           zarf(1, Json::array({Json{{"LOGICALREF", 1}, {"NAME", "Merkez Kasa"}, {"GIRIS", 1500}},
                                                Json{{"LOGICALREF", 2}, {"NAME", "Araç Kasası"}, {"GIRIS", 200}, {"CIKIS", "350"}}})));
        m.o.sv->setDefault(api("/Raporlar/KasaHareketleri"),
                           zarf(1, Json{{"RaporListe", Json::array({Json{{"KS_CODE", "K01"}, {"AMOUNT", 10}}})}}));
        // Before the list has arrived the box choice offers only "Kasa Seçiniz".
        {
            // This separate object has not loaded a list, so it shows the choice as it stands
            // before the reply. The block ends its life before the page is opened.
            RaporlarBack b;
            auto f = std::make_shared<Json>(RaporlarBack::kasaFiltresi(kSimdi));
            std::unique_ptr<QWidget> d(b.kasaFiltreIcerigi(f));
            auto *kasa = d->findChild<QwDropdownButtonFormField *>(QStringLiteral("kasa"));
            QCOMPARE(kasa->entries().size(), 1);
            QCOMPARE(kasa->entries()[0].second, QStringLiteral("Kasa Seçiniz"));
            // The button shows the day first: 5 March 2024.
            QCOMPARE(d->findChild<QToolButton *>(QStringLiteral("baslangicGunu"))->text(), QStringLiteral("05/03/2024"));
        }
        auto *p = m.ac(new KasaRaporlariPage(saat()));
        // Read straight after opening, before any reply is taken in. A wait placed above this line
        // could let the list arrive and replace the waiting text.
        QCOMPARE(p->kasaBolumu()->findChild<QLabel *>()->text(), QStringLiteral("Lütfen Bekleyin.."));
        // The table does not exist until the movements have arrived, so its accessor is null up to
        // then.
        QTRY_VERIFY(p->tablo());
        // The two sections load separately, so the boxes need their own wait even though the table
        // is already there.
        QTRY_COMPARE(p->kasaBolumu()->findChildren<QLabel *>(QStringLiteral("kasaBakiyesi")).size(), 2);
        QStringList bakiyeler;
        for (QLabel *l : p->kasaBolumu()->findChildren<QLabel *>(QStringLiteral("kasaBakiyesi")))
            bakiyeler << l->text();
        QCOMPARE(bakiyeler, (QStringList{"1.500,00", "-150,00"}));
        QCOMPARE(alanlar(m.istekler("/Tanimlamalar/KasaListesi")[0]), QStringList{"kasa_id=-1"});
        QCOMPARE(alanlar(m.istekler("/Raporlar/KasaHareketleri")[0]),
                 (QStringList{"kasa_id=-1", "giris_cikis=-1", "aranan=", "tarih1=2024-03-05", "tarih2=2024-03-05",
                              "satis_personel_id=-1"}));
        // The waiting texts inside the sections take the place of the loading dialog.
        QVERIFY(m.cagrilar("loading").empty());
        QCOMPARE(p->tablo()->height(), 800);
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(1));
        QCOMPARE(sutunAdlari(p->tablo()).size(), 8);
        // The boxes now fill the choice.
        QCOMPARE(p->back().kasaSecenekleri().size(), size_t(3));
        // An entry keeps just the id and the name of the box; index 2 is the second box because of
        // that leading line.
        QCOMPARE(toQString(p->back().kasaSecenekleri()[2].dump()), QStringLiteral(R"({"ID":2,"NAME":"Araç Kasası"})"));
        // The filter action: the dialog, then both sections again with the chosen box.
        (*p->filtre())["KASA"] = 2;
        QTest::mouseClick(p->aramaCubugu()->iconButtons().at(0), Qt::LeftButton);
        QTRY_COMPARE(m.istekler("/Raporlar/KasaHareketleri").size(), 2);
        // Both sections load again after the dialog, although the chosen box is checked only in
        // the movements request.
        QTRY_COMPARE(m.istekler("/Tanimlamalar/KasaListesi").size(), 2);
        QCOMPARE(m.cagrilar("page").back().baslik, QStringLiteral("RaporFiltreDialogu"));
        QCOMPARE(m.istekler("/Raporlar/KasaHareketleri")[1].field(QStringLiteral("kasa_id")), QStringLiteral("2"));
        // Enter sets ARANAN; a failed movements section shows its failure text.
        m.o.sv->setDefault(api("/Raporlar/KasaHareketleri"), zarf(99, Json(), "Sunucuya ulaşılamadı"));
        ekran::yaz(p->aramaCubugu()->field(), QStringLiteral("kaya"));
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        // The third request: opening, filter and now the search.
        QTRY_COMPARE(m.istekler("/Raporlar/KasaHareketleri").size(), 3);
        QCOMPARE(m.istekler("/Raporlar/KasaHareketleri")[2].field(QStringLiteral("aranan")), QStringLiteral("kaya"));
        // The failed reply removes the table instead of keeping the old rows, which is the
        // opposite of the cheque report.
        QTRY_VERIFY(!p->tablo());
        // The section shows the server's own message in the table's place, not a general text.
        QTRY_COMPARE(p->hareketBolumu()->findChild<QLabel *>()->text(), QStringLiteral("Sunucuya ulaşılamadı"));
        // The failure stays within its section: the list of boxes still answers, and its two
        // balances are shown as before.
        QTRY_COMPARE(p->kasaBolumu()->findChildren<QLabel *>(QStringLiteral("kasaBakiyesi")).size(), 2);
    }
};

QEV_TEST_CLASS(CekSenetKasaTest)

#include "ceksenetkasatest.moc"
