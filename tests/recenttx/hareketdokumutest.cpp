/*
 * Drives the customer movement screen against canned server replies and checks the request it
 * sends, the tiles or table it builds, and the formatted text in them. Each test fills the shared
 * reply first, then opens the screen with a kind number: 5 gives a list of tiles, 6 a single
 * summary table, and 7 a waiting text. Opening blocks until the first load is counted; later steps
 * wait for a higher load count before they check anything. Setup and cleanup around each test open
 * and close the environment.
 */
#include "pages/musteri/son_islemler/musterimalzemehareketdokumupage.h"
#include "ekrangoruntusu.h"
#include "qevtestregistry.h"
#include "screens/screensfixture.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace ekran;

namespace {

// The screen is given this fixed time as its present, so the date range it asks for can be
// compared as exact text on whatever day the tests run.
const QDateTime kSimdi(QDate(2025, 6, 15), QTime(9, 0));
const QString kYol = QStringLiteral("/api/Musteri/MusteriBazliSonIslemler");

// LOGICALREF is what the request must carry as cari_id, and DEFINITION_ is what the subtitle must
// show.
Json cari() { return Json{{"LOGICALREF", 501}, {"CODE", "120.01"}, {"DEFINITION_", "Kaya Market"}}; }

// Reads the display text of one row, left to right. A cell without a value comes back as an empty
// string, which is how the missing date is checked below.
QStringList hucreler(const QTableView *t, int satir)
{
    QStringList h;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        h << t->model()->index(satir, c).data().toString();
    return h;
}
QStringList basliklar(const QTableView *t)
{
    QStringList h;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        h << t->model()->headerData(c, Qt::Horizontal).toString();
    return h;
}

} // namespace

// The yearly item movements of a customer and the monthly summary, over the REST double.
class HareketDokumuTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // The handler set in init reads this when a request arrives, so a test must fill it before
    // calling ac. It is not reset between tests.
    Json cevap;
    // Becomes null if the page is destroyed elsewhere, so the delete in cleanup cannot free it
    // twice.
    QPointer<MusteriMalzemeHareketDokumuPage> sayfa;

    MusteriMalzemeHareketDokumuPage *ac(int tur)
    {
        sayfa = new MusteriMalzemeHareketDokumuPage(cari(), tur, kSimdi);
        o.goster(sayfa);
        bekle(1);
        return sayfa;
    }
    // The count runs from the creation of the page, not from the last wait, so a test passes 1,
    // then 2, 3 and so on. A load that was started but not waited for must be included in the
    // number.
    void bekle(int n) { QVERIFY(QTest::qWaitFor([&] { return sayfa->yuklemeSayisi() >= n; })); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        // The expected texts such as "3,00" and "9,00" depend on these two decimals.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        o.sv->setHandler(kYol, [this](const RestRequest &) { return zarf(1, cevap); });
    }
    void cleanup()
    {
        delete sayfa;
        o.kapat();
    }

    // Kind 5: the year before the screen opened; the title sums quantity and price ×
    // quantity without the discounts, the lines show the discounted figures.
    void movementListingSumsItsTitlesWithoutDiscounts()
    {
        // The three lines cover a discounted sale, a quantity sent as text, and a line with only a
        // price. The title counts 2 + 1 + 0 = 3 pieces and 2 × 10 + 1 × 5 + 0 × 7 = 25; with the
        // discount it would be 23.
        cevap = Json::array({Json{{"NAME", "Çay"},
                                  {"UNITLINE_NAME", "Adet"},
                                  {"DETAILS", Json::array({Json{{"DATE_", "2025-05-02T00:00:00"}, {"AMOUNT", 2}, {"PRICE", 10.0}, {"DISCOUNT", 10.0}},
                                                           Json{{"DATE_", "2025-06-01T00:00:00"}, {"AMOUNT", "1"}, {"PRICE", 5.0}, {"DISCOUNT", 0}},
                                                           Json{{"PRICE", 7.0}}})}}});
        ac(5);
        const RestRequest r = o.sv->requestsTo(kYol).last();
        QCOMPARE(r.fieldNames(),
                 (QStringList{"cari_id", "satir_sayisi", "islem_turu", "altGrupTake", "aranan", "tarih1", "tarih2"}));
        QCOMPARE(r.field(QStringLiteral("cari_id")), QStringLiteral("501"));
        QCOMPARE(r.field(QStringLiteral("satir_sayisi")), QStringLiteral("9999999"));
        QCOMPARE(r.field(QStringLiteral("altGrupTake")), QStringLiteral("9999999"));
        QCOMPARE(r.field(QStringLiteral("islem_turu")), QStringLiteral("5"));
        QCOMPARE(r.field(QStringLiteral("tarih1")), QStringLiteral("2024-06-15 09:00:00.000"));
        QCOMPARE(r.field(QStringLiteral("tarih2")), QStringLiteral("2025-06-15 09:00:00.000"));

        QCOMPARE(sayfa->baslik()->text(), QStringLiteral("Malzeme Hareket Dökümü"));
        QCOMPARE(sayfa->altBaslik()->text(), QStringLiteral("Kaya Market"));
        QCOMPARE(sayfa->kutuSayisi(), 1);
        QCOMPARE(sayfa->kutu(0)->findChild<QLabel *>(QStringLiteral("baslik"))->text(),
                 QStringLiteral("Çay  (3,00 - Adet)  (25,00)"));
        // Must come before the table is looked up, because a tile has no content until it is
        // opened.
        sayfa->kutu(0)->setAcik(true);
        auto *t = sayfa->kutu(0)->findChild<QTableView *>(QStringLiteral("detayTablosu"));
        QVERIFY(t);
        QCOMPARE(basliklar(t), (QStringList{"Tarih", "Miktar/Fiyat", "İndirim", "İndirimli Fiyat", "Genel Toplam"}));
        // 10,00 less 10 percent is 9,00, and two of them make 18,00.
        QCOMPARE(hucreler(t, 0), (QStringList{"02/05/2025", "2,00 x 10,00", "%10,00", "9,00", "18,00"}));
        QCOMPARE(hucreler(t, 1), (QStringList{"01/06/2025", "1,00 x 5,00", "%0,00", "5,00", "5,00"}));
        // A missing date is left blank, while a missing quantity or discount counts as zero, so
        // the line total is 0,00 although there is a price.
        QCOMPARE(hucreler(t, 2), (QStringList{"", "0,00 x 7,00", "%0,00", "7,00", "0,00"}));
        QTemporaryDir resimler;
        QVERIFY(ekrangoruntusu::kaydet(sayfa, ekrangoruntusu::yol(resimler.path(), "malzeme_hareket_dokumu.png")));

        // The search asks with the field's text, which stays; the range does not move.
        sayfa->aranan()->setText(QStringLiteral("çay"));
        QTest::keyClick(sayfa->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        bekle(2);
        QCOMPARE(o.sv->requestsTo(kYol).last().field(QStringLiteral("aranan")), QStringLiteral("çay"));
        QCOMPARE(o.sv->requestsTo(kYol).last().field(QStringLiteral("tarih1")), QStringLiteral("2024-06-15 09:00:00.000"));
        QCOMPARE(sayfa->aranan()->text(), QStringLiteral("çay"));

        // A failed load keeps what is shown.
        o.sv->enqueue(kYol, RestReply(500));
        [[maybe_unused]] auto g = sayfa->malzemeHareketDokumuGetir();
        // The failed load has to raise the count too, or this wait would time out.
        bekle(3);
        QCOMPARE(sayfa->kutuSayisi(), 1);
        QCOMPARE(sayfa->basliklar().size(), 1);

        // A search overtaken by a newer one: its late reply is not shown over the newer.
        auto urun = [](const char *ad) { return Json::array({Json{{"NAME", ad}, {"UNITLINE_NAME", "Adet"}, {"DETAILS", Json::array()}}}); };
        // The first queued reply is held back half a second and the second is not, so the older
        // request is answered last.
        o.sv->enqueue(kYol, zarf(1, urun("Eski")).after(std::chrono::milliseconds(500)));
        o.sv->enqueue(kYol, zarf(1, urun("Yeni")));
        [[maybe_unused]] auto eski = sayfa->malzemeHareketDokumuGetir();
        // The opening, the search, the failed load and this one make four requests. Waiting for
        // the fourth ensures the older request has taken the slow reply before the newer one is
        // sent.
        QVERIFY(QTest::qWaitFor([&] { return o.sv->requestsTo(kYol).size() == 4; }, 3000));
        [[maybe_unused]] auto yeni = sayfa->malzemeHareketDokumuGetir();
        // Five loads include the overtaken one, so the check below runs after the late reply has
        // come in, when it could have replaced the newer list.
        bekle(5);
        QCOMPARE(sayfa->kutuSayisi(), 1);
        QVERIFY(sayfa->kutu(0)->findChild<QLabel *>(QStringLiteral("baslik"))->text().startsWith(QStringLiteral("Yeni")));
    }

    // Thousands of items: tiles are made a batch at a time as the list scrolls.
    void tilesAreMadeAsTheListScrolls()
    {
        cevap = Json::array();
        for (int i = 0; i < 300; ++i)
            cevap.push_back(Json{{"NAME", "Ürün " + std::to_string(i)}, {"UNITLINE_NAME", "Adet"},
                                 {"DETAILS", Json::array({Json{{"AMOUNT", 1}, {"PRICE", 2.0}}})}});
        ac(5);
        QCOMPARE(sayfa->basliklar().size(), 300);
        // All 300 titles are known at once, but only part of the tiles exist: at least one batch,
        // and not the whole list.
        QVERIFY(sayfa->kutuSayisi() >= MusteriMalzemeHareketDokumuPage::kutuGrubu);
        QVERIFY(sayfa->kutuSayisi() < 300);
        QVERIFY(!sayfa->kutu(0)->icerik()); // a tile's table only when opened
        // New tiles lengthen the list, so the maximum is read again on each pass, and the short
        // wait lets the event loop build them. The limit of 20 passes ends the loop if tiles stop
        // coming, and the count check after it then fails.
        for (int n = 0; n < 20 && sayfa->kutuSayisi() < 300; ++n) {
            QScrollBar *b = sayfa->liste()->verticalScrollBar();
            b->setValue(b->maximum());
            QTest::qWait(5);
        }
        QCOMPARE(sayfa->kutuSayisi(), 300);
        QCOMPARE(sayfa->kutu(299)->findChild<QLabel *>(QStringLiteral("baslik"))->text(),
                 QStringLiteral("Ürün 299  (1,00 - Adet)  (2,00)"));
    }

    void monthlySummaryIsOneTable()
    {
        // The months 1 to 12 add up to 78, and March is raised from 3 to 3.5 below, hence 78.5.
        // Change the total together with the months.
        Json satir{{"NAME", "Çay"}, {"UNITLINE_NAME", "Koli"}, {"AY_TOPLAMLARI", 78.5}};
        const char *aylar[] = {"OCAK", "SUBAT", "MART", "NISAN", "MAYIS", "HAZIRAN",
                               "TEMMUZ", "AGUSTOS", "EYLUL", "EKIM", "KASIM", "ARALIK"};
        for (int i = 0; i < 12; ++i)
            satir[aylar[i]] = i + 1;
        satir["MART"] = 3.5;
        cevap = Json::array({satir});
        ac(6);
        QCOMPARE(o.sv->requestsTo(kYol).last().field(QStringLiteral("islem_turu")), QStringLiteral("6"));
        QCOMPARE(sayfa->baslik()->text(), QStringLiteral("Aylara Göre Satınalma Özeti"));
        QTableView *t = sayfa->ozetTablosu();
        QVERIFY(t);
        QCOMPARE(basliklar(t), (QStringList{"Açıklama/Birim", "Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                                            "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık", "Toplam"}));
        QCOMPARE(hucreler(t, 0), (QStringList{"Çay / Koli", "1,00", "2,00", "3,50", "4,00", "5,00", "6,00", "7,00",
                                              "8,00", "9,00", "10,00", "11,00", "12,00", "78,50"}));
        // Column 0 holds the name and unit, 1 to 12 the months, and 13 the total. December is
        // checked as well, to show that the bold font belongs to the total and not to the whole
        // row.
        const QModelIndex toplam = t->model()->index(0, 13);
        QVERIFY(toplam.data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(toplam.data(Qt::ForegroundRole).value<QColor>(), QColor(0xE6, 0x4A, 0x19));
        QVERIFY(!t->model()->index(0, 12).data(Qt::FontRole).isValid());
        QTemporaryDir resimler;
        QVERIFY(ekrangoruntusu::kaydet(sayfa, ekrangoruntusu::yol(resimler.path(), "aylik_ozet.png")));
    }

    // The reply does hold an item, so the missing table and tiles come from the kind and not from
    // an empty list.
    void anotherKindOnlyAsksToWait()
    {
        cevap = Json::array({Json{{"NAME", "Çay"}}});
        ac(7);
        QVERIFY(!sayfa->ozetTablosu());
        QCOMPARE(sayfa->kutuSayisi(), 0);
        QCOMPARE(sayfa->findChild<QLabel *>(QStringLiteral("bekleyin"))->text(), QStringLiteral("Lütfen bekleyiniz..."));
    }
};

QEV_TEST_CLASS(HareketDokumuTest)
#include "hareketdokumutest.moc"
