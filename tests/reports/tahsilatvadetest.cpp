// The detailed collections, the general status and the maturity report: their forms, the
// open items only, the manager's salesman box built once from the first reply, the asset
// and liability sums, the maturity totals row and its days to the average due date.
#include "raporfixture.h"
#include "basma.h"

#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirgorunumu.h"
#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"
#include "pages/raporlar/rapor_ayrintili_tahsilat/ayrintilitahsilatpage.h"
#include "pages/raporlar/rapor_genel_durum/geneldurumraporu.h"
#include "pages/raporlar/rapor_vade/vaderaporlaripage.h"
#include "qevtestregistry.h"
#include "tablotiklama.h"
#include "ui/qwinputfield.h"
#include "ui/qwnavigator.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"

#include <QLabel>
#include <QTableView>

using namespace rapor;

namespace {

// Builds one reply row for the detailed report. Client and TUTAR are the same on each row, so only
// slip, salesman and remaining amount vary. KALAN is passed as Json so that a test can send it as
// a number or as text.
Json acik(const char *fisNo, qint64 satisElemani, const char *ad, Json kalan)
{
    return Json{{"CARI_KODU", "120"}, {"CARI_UNVAN", "Kaya"}, {"CARI_ID", 501},        {"FISNO", fisNo},
                {"SALESMANREF", satisElemani}, {"SALESMAN_NAME", ad}, {"TUTAR", 100}, {"KALAN", std::move(kalan)}};
}

// Flattens the salesman box's entries to "ref:name", for example "702:Ahmet", so one list
// comparison checks references, names and order together. It reads SLSMAN_REF and CLIENT_NAME, not
// the SALESMANREF and SALESMAN_NAME of the reply rows.
QStringList adlar(const Json &l)
{
    QStringList a;
    for (const Json &r : l)
        a << QevAlan::duzMetin(r, "SLSMAN_REF") + QLatin1Char(':') + QevAlan::duzMetin(r, "CLIENT_NAME");
    return a;
}

// The day and credit figures are fixed at 1 to 5, so a sum over n such rows is n times each
// figure: four rows give 4, 8, 12, 16 and 20.
Json vade(qint64 ref, const char *ad, double borc, const char *ortalama)
{
    return Json{{"CARDREF", ref}, {"NAME", ad}, {"Borc_Bakiyesi", borc}, {"Borc_Gunu_Gecen", 1.0},
                {"Borc_Gunu_Gelmeyen", 2.0}, {"Alacak_Bakiyesi", 3.0}, {"Alacak_Gunu_Gecen", 4.0},
                {"Alacak_Gunu_gelmeyen", 5.0}, {"ORTALAMA_VADETARIHI", ortalama}};
}

} // namespace

class TahsilatVadeTest : public QObject
{
    Q_OBJECT
    Makine m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // Two replies are queued for the same path and used in order: the first for opening the page,
    // the second for the choice in the salesman box.
    void onlyOpenItemsAndTheFirstRepliesSalesmen()
    {
        const char *yol = "/Raporlar/AyrintiliTahsilatRaporu";
        // F2 has nothing left and must drop out; "25" as text and 0.01 still count as open. F1 and
        // F3 share salesman 702 under two names, and the box keeps the first, "Ahmet".
        m.o.sv->enqueue(api(yol), zarf(1, Json::array({acik("F1", 702, "Ahmet", 50), acik("F2", 701, "Elif", 0),
                                                       acik("F3", 702, "Ahmet 2", "25"), acik("F4", 703, "Can", 0.01)})));
        // Salesman 799 occurs only in this second reply, so he would show up in the box if it were
        // rebuilt.
        m.o.sv->enqueue(api(yol), zarf(1, Json::array({acik("F9", 799, "Yeni", 5)})));
        auto *p = m.ac(new AyrintiliTahsilatPage(-1, 1));
        // The row store is tested for null as well as the pending count, because the checks below
        // dereference it.
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("baslik"))->text(), Static::getLangData("ayrintili_odeme"));
        QCOMPARE(alanlar(m.istekler(yol)[0]), (QStringList{"satisElemanID=-1", "cariID=-1", "aranan=", "sign=1"}));
        QVERIFY(m.cagrilar("loading").empty());
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(3));
        QCOMPARE(QevAlan::duzMetin(p->satirlar()->satir(2), "FISNO"), QStringLiteral("F4"));
        // F2 is closed: its salesman is not offered.
        QCOMPARE(adlar(p->satisElemanlari()), (QStringList{"702:Ahmet", "703:Can", "-1:Tümü"}));
        QVERIFY(p->satisElemaniKutusu());
        QCOMPARE(Basma::sec(p->satisElemaniKutusu(), QStringLiteral("Can")), QString());
        // Choosing a salesman asks the server again with his reference; the rows already held are
        // not just filtered.
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("satisElemanID")), QStringLiteral("703"));
        // Without this wait the row count could still be the three rows of the first reply.
        QTRY_COMPARE(p->bekleyen(), 0);
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(1));
        QCOMPARE(adlar(p->satisElemanlari()), (QStringList{"702:Ahmet", "703:Can", "-1:Tümü"}));
        // Opened from the menu, a tap does nothing.
        QTableView *v = p->tablo()->govde();
        QTRY_VERIFY(v->isVisible());
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 0)).center());
        // The absence of a dialog cannot be polled for, so the event loop gets 50 ms in which a
        // wrong one could appear.
        QTest::qWait(50);
        QCOMPARE(m.cagrilar("alert").size(), size_t(0));
    }

    void aSalesmanSeesNoSalesmanBox()
    {
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 7}, {"AUTH_ID", 3}, {"SLSMAN_REF", 702}}));
        // A default reply answers any number of requests to the path, unlike a queued one, which
        // is used once.
        m.o.sv->setDefault(api("/Raporlar/AyrintiliTahsilatRaporu"), zarf(1, Json::array()));
        auto *p = m.ac(new AyrintiliTahsilatPage(702, 0));
        QTRY_COMPARE(m.istekler("/Raporlar/AyrintiliTahsilatRaporu").size(), 1);
        QCOMPARE(m.istekler("/Raporlar/AyrintiliTahsilatRaporu")[0].field(QStringLiteral("satisElemanID")), QStringLiteral("702"));
        QVERIFY(!p->satisElemaniKutusu());
        // The second constructor argument picks the title: 0 gives this one, 1 gave
        // "ayrintili_odeme" in the test above.
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("baslik"))->text(), Static::getLangData("ayrintili_tahsilat"));
    }

    void generalStatusAddsAssetsAndLiabilities_data()
    {
        QTest::addColumn<Json>("satirlar");
        QTest::addColumn<QString>("genel");
        QTest::addColumn<bool>("yesil");
        // GIRIS_CIKIS 1 adds to the assets, 100 + 50.5 = 150.5; 0 adds to the liabilities, -30
        // plus a missing TUTAR read as 0. The sums are added, 150.5 + (-30) = 120.5, since
        // liabilities arrive already negative. The row with 2 enters neither sum.
        QTest::newRow("above zero") << Json::array({Json{{"ACIKLAMA", "Kasa"}, {"TUTAR", 100}, {"GIRIS_CIKIS", 1}},
                                                    Json{{"ACIKLAMA", "Banka"}, {"TUTAR", "50.5"}, {"GIRIS_CIKIS", 1}},
                                                    Json{{"ACIKLAMA", "Borç"}, {"TUTAR", -30}, {"GIRIS_CIKIS", 0}},
                                                    Json{{"ACIKLAMA", "Başka"}, {"TUTAR", 999}, {"GIRIS_CIKIS", 2}},
                                                    Json{{"ACIKLAMA", "Boş"}, {"GIRIS_CIKIS", 0}}})
                                    << QStringLiteral("Genel Durum : 120,50") << true;
        QTest::newRow("exactly zero is red") << Json::array({Json{{"ACIKLAMA", "Kasa"}, {"TUTAR", 40}, {"GIRIS_CIKIS", 1}},
                                                             Json{{"ACIKLAMA", "Borç"}, {"TUTAR", -40}, {"GIRIS_CIKIS", 0}}})
                                             << QStringLiteral("Genel Durum : 0,00") << false;
    }
    void generalStatusAddsAssetsAndLiabilities()
    {
        QFETCH(Json, satirlar);
        QFETCH(QString, genel);
        QFETCH(bool, yesil);
        m.o.sv->setDefault(api("/Raporlar/GenelDurumRaporu"), zarf(1, satirlar));
        auto *p = m.ac(new GenelDurumRaporu);
        // Read before waiting for the reply: the label starts at zero. In the zero case the final
        // text is the same, so the wait below is what separates the two checks.
        QCOMPARE(p->genelDurumEtiketi()->text(), QStringLiteral("Genel Durum : 0,00"));
        QTRY_VERIFY(!p->bekliyor());
        QCOMPARE(m.istekler("/Raporlar/GenelDurumRaporu")[0].method, QByteArray("GET"));
        QCOMPARE(p->genelDurumEtiketi()->text(), genel);
        QCOMPARE(p->genelDurumEtiketi()->property("arti").toBool(), yesil);
        QStringList satir;
        // findChildren also returns hidden rows, hence the filter. isVisibleTo(p) asks about
        // visibility relative to the page, so it does not depend on the page itself being on
        // screen.
        for (QWidget *w : p->findChildren<QWidget *>(QStringLiteral("durumSatiri")))
            if (w->isVisibleTo(p))
                satir << w->findChild<QLabel *>(QStringLiteral("aciklama"))->text() + QLatin1Char('|')
                             + w->findChild<QLabel *>(QStringLiteral("tutar"))->text();
        // The flag also selects the data row whose full list is known. Total lines have no
        // description and so begin with "|"; "Başka" must not be listed at all.
        if (yesil)
            QCOMPARE(satir, (QStringList{"Kasa|100,00", "Banka|50,50", "|Toplam : 150,50", "Borç|-30,00", "Boş|0,00",
                                         "|Toplam : -30,00", "|Genel Durum : 120,50"}));
    }

    void maturityTotalsAndDays()
    {
        // The server's own total, CARDREF -1, is replaced by the page's totals row but still
        // enters the sums: 100 + 1000 + 10 + 5 = 1115. That leaves Kaya, Sıfır, Yıldız and the
        // totals at indexes 0 to 3.
        const Json rows = Json::array({vade(501, "Kaya", 100, "08.12.2021"), vade(-1, "Sunucu toplamı", 1000, ""),
                                       vade(0, "Sıfır", 10, "bozuk"), vade(502, "Yıldız", 5, "01.01.2030")});
        m.o.sv->setDefault(api("/Raporlar/VadeRaporu"), zarf(1, rows));
        // The clock is passed in and pinned, so the expected -10 days does not change with the day
        // the test runs.
        auto *p = m.ac(new VadeRaporlariPage(false, [] { return QDateTime(QDate(2021, 12, 18), QTime(10, 0)); }));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        ekran::yaz(p->aramaCubugu()->field(), QStringLiteral("ABC"));
        QTest::keyClick(p->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(m.istekler("/Raporlar/VadeRaporu").size(), 2);
        QTRY_COMPARE(p->bekleyen(), 0);
        // Index 0 is the request made on opening; this one follows the Return key. The blank in
        // "module_nr= -1" is part of the expected text.
        QCOMPARE(alanlar(m.istekler("/Raporlar/VadeRaporu")[1]),
                 (QStringList{"aranan=ABC", "specode=", "specode2=", "tarih1=2021-12-08", "tarih2=2021-12-08",
                              "module_nr= -1", "iptal=-1", "aktiflik=-1", "ulke=", "sehir=", "cari_id=-1",
                              "satis_personel_id=-1"}));
        QVERIFY(!m.cagrilar("loading").empty());
        const auto d = p->satirlar();
        QCOMPARE(d->satirSayisi(), size_t(4));
        QCOMPARE(QevAlan::duzMetin(d->satir(3), "NAME"), QStringLiteral("Toplamlar"));
        // Comparing the dumped text also fixes the key order and the number kinds: the sums are
        // doubles, CARDREF and GECEN_GUN integers.
        QCOMPARE(toQString(d->satir(3).dump()),
                 QStringLiteral(R"({"CARDREF":-1,"NAME":"Toplamlar","Borc_Bakiyesi":1115.0,"Borc_Gunu_Gecen":4.0,)"
                                R"("Borc_Gunu_Gelmeyen":8.0,"Alacak_Bakiyesi":12.0,"Alacak_Gunu_Gecen":16.0,)"
                                R"("Alacak_Gunu_gelmeyen":20.0,"GECEN_GUN":0})"));
        QCOMPARE(QevAlan::tamSayi(d->satir(0), "GECEN_GUN"), -10);
        QCOMPARE(QevAlan::tamSayi(d->satir(1), "GECEN_GUN"), 0);
        QCOMPARE(QevAlan::duzMetin(d->satir(0), "ORTALAMA_VADETARIHI"), QStringLiteral("08.12.2021"));
        // Only "Günü gelmeyen alacak" is of the money type; the others show money text.
        int para = 0;
        // Counting the money columns first makes the check of column 8 mean that it is the only
        // one.
        for (const QwCell &c : *p->tablo()->columns())
            para += c.cellType == EnmCellType::money;
        QCOMPARE(para, 1);
        QCOMPARE(p->tablo()->columns()->at(8).dataField, QStringLiteral("Alacak_Gunu_gelmeyen"));
        QCOMPARE(p->tablo()->columns()->at(8).cellType, EnmCellType::money);
        // The totals and CARDREF 0 rows are bold, the others plain.
        const QwCell &ad = p->tablo()->columns()->at(0);
        for (size_t i = 0; i < d->satirSayisi(); ++i) {
            // The builder is called directly, outside the table, so the test owns the widget and
            // must delete it.
            std::unique_ptr<QWidget> w(ad.cellBuilder(d->satir(i)));
            QCOMPARE(w->styleSheet().contains(QStringLiteral("font-weight:700")), i == 1 || i == 3);
        }
        std::unique_ptr<QWidget> tutar(p->tablo()->columns()->at(3).cellBuilder(d->satir(3)));
        QCOMPARE(static_cast<QLabel *>(tutar.get())->text(), QStringLiteral("1.115,00"));
    }

    void daysToTheAverageDueDate_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QDateTime>("simdi");
        QTest::addColumn<qint64>("gun");
        QTest::newRow("ten days ago") << QStringLiteral("08.12.2021") << QDateTime(QDate(2021, 12, 18), QTime(10, 0)) << qint64(-10);
        // Due at midnight, fifteen hours ago: the part day is cut toward zero. Rounding down would
        // give -1, and -11 for the row above.
        QTest::newRow("the same day's afternoon") << QStringLiteral("08.12.2021") << QDateTime(QDate(2021, 12, 8), QTime(15, 0)) << qint64(0);
        QTest::newRow("half a day ahead") << QStringLiteral("01.01.2030") << QDateTime(QDate(2029, 12, 31), QTime(12, 0)) << qint64(0);
        // Midnight on 4 January is 3.5 days ahead and counts as 3.
        QTest::newRow("three days ahead") << QStringLiteral("04.01.2030") << QDateTime(QDate(2029, 12, 31), QTime(12, 0)) << qint64(3);
        QTest::newRow("empty") << QString() << QDateTime(QDate(2029, 12, 31), QTime(12, 0)) << qint64(0);
        // 31 February is no date. It gives 0 like an empty text, so 0 does not by itself mean due
        // today.
        QTest::newRow("unreadable") << QStringLiteral("31.02.2021") << QDateTime(QDate(2029, 12, 31), QTime(12, 0)) << qint64(0);
    }
    void daysToTheAverageDueDate()
    {
        QFETCH(QString, metin);
        QFETCH(QDateTime, simdi);
        QFETCH(qint64, gun);
        QCOMPARE(RaporSatirIslemleri::gecenGun(metin, simdi), gun);
    }

    void aMaturityRowIsNotifiedOnlyInNoticeMode()
    {
        // LOGICALREF 501 matches the CARDREF of the reply row below, which ties the tapped row to
        // this client and phone number.
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya"}, {"TELNRS1", "05321112233"}}));
        m.o.sv->setDefault(QStringLiteral("/sms/direct"), RestReply(200, "OK"));
        m.o.sv->setDefault(api("/Raporlar/VadeRaporu"), zarf(1, Json::array({vade(501, "Kaya", 100, "")})));
        for (bool mod : {false, true}) {
            m.dialogs->temizle();
            // The answer is set before the tap, because the question comes up while the test is
            // waiting for the message request.
            m.dialogs->cevapla(true);
            auto *p = m.ac(new VadeRaporlariPage(mod));
            QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
            QTableView *v = p->tablo()->govde();
            QTRY_VERIFY(v->isVisible());
            // The bold name and amount cells stand as drawn; a press on one is a press on the row.
            QLabel *ad = TabloTiklama::kontrol<QLabel>(v, 0, 0);
            QVERIFY(ad);
            QCOMPARE(ad->text(), QStringLiteral("Kaya"));
            QCOMPARE(TabloTiklama::kontrol<QLabel>(v, 0, 3)->text(), QStringLiteral("100,00"));
            // The two modes press different cells, name and amount, each drawn by its own label,
            // so both are shown to leave the press to the row.
            TabloTiklama::hucreyeTikla(v, 0, mod ? 0 : 3);
            if (mod) {
                QTRY_COMPARE(m.o.sv->requestsTo(QStringLiteral("/sms/direct")).size(), 1);
            } else {
                QTest::qWait(50);
                QCOMPARE(m.cagrilar("alert").size(), size_t(0));
            }
            m.o.nav->pop();
        }
    }
};

QEV_TEST_CLASS(TahsilatVadeTest)

#include "tahsilatvadetest.moc"
