// The cylinder card list: every card of the local table grouped by stock, the search with
// its text and the drawer's filters, the field restriction for users who are no
// administrators, the cards whose test date approaches, and the list as a card picker.
#include "basma.h"
#include "classes/qevgorev.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_kartlari/tupkimlikkartlaripage.h"
#include "qevtestregistry.h"
#include "tablotiklama.h"
#include "ui/advancedtable/qwadvgrupgovdesi.h"
#include "tupekranfixture.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwyanpanel.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace tupekran;

namespace {
// A fixed clock for the page and the test dates, so the 90-day limit falls on the same cards
// whatever day the tests run.
const QDateTime kSimdi(QDate(2026, 6, 1), QTime(10, 0));

// Writes a date with a space and milliseconds, the form the card table is filled with in these
// tests.
QString tarihMetni(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

// The serial numbers of the rows on show, in their order on screen, so a comparison also checks
// the sorting.
QStringList tablodakiSeriler(const TupKimlikKartlariPage *p)
{
    return seriler(p->tablo()->gosterilenSatirlar());
}
} // namespace

// Opens the list in its three uses: the full list, the cards near their test date, and the picker.
// The clock and the map of search fields are static members of the page, so init sets both before
// every test.
class TupKimlikKartlariTest : public QObject
{
    Q_OBJECT
    Makine m;
    Json eskiAlanlar;

    // Without arguments this is the plain list; a nonzero first argument opens it as a picker over
    // the cards in hazir. It returns after the first search has ended, so the rows can be read at
    // once.
    TupKimlikKartlariPage *ac(int secici = 0, Json hazir = Json::array(),
                              TupKimlikKartlariPageEnum tur = TupKimlikKartlariPageEnum::tupListesi)
    {
        auto *p = new TupKimlikKartlariPage(secici, std::move(hazir), tur);
        m.goster(p);
        bekle(p);
        return p;
    }
    // The rows of a search are read on a worker and come later.
    static void bekle(TupKimlikKartlariPage *p)
    {
        (void)QTest::qWaitFor([p] { return !p->aramaSuruyor(); }, 5000);
    }
    // Presses Enter in the search field and waits for the rows, so the caller may compare the
    // table directly.
    static void ara(TupKimlikKartlariPage *p)
    {
        enter(p->aramaCubugu()->field());
        bekle(p);
    }

    // Opens the stock's group line; its table of cards.
    static QTableView *grubuAc(TupKimlikKartlariPage *p, const char *stok)
    {
        // There is no body for groups when the table is not grouped; callers get a null pointer
        // and check it.
        QwAdvGrupGovdesi *gg = p->tablo()->grupGovdesi();
        if (!gg)
            return nullptr;
        // The key of a group is its stock name, compared as UTF-8 because the names hold Turkish
        // letters.
        for (const QwAdvGrup *g : gg->gorunenGruplar())
            if (g->anahtar == QString::fromUtf8(stok)) {
                // Clicks the middle of the arrow and handles the pending events, so that the
                // group's table exists before it is searched for.
                QTest::mouseClick(gg, Qt::LeftButton, {}, gg->okAlani(g).center());
                QCoreApplication::processEvents();
                // Tables of other groups may be present but hidden, so the visible one is taken.
                for (QTableView *v : gg->findChildren<QTableView *>(QStringLiteral("grupTablosu")))
                    if (v->isVisible())
                        return v;
            }
        return nullptr;
    }
    // The line of a card in a table, by its serial number.
    static int satirYeri(QTableView *v, const char *seri)
    {
        // The first column holds the serial number. The row is searched for, as its place depends
        // on the sorting; -1 means the card is not in this table.
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (v->model()->index(r, 0).data().toString() == QString::fromUtf8(seri))
                return r;
        return -1;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(kullanici(1));
        TupKimlikKartlariPage::simdiSaati() = kSimdi;
        // The map is shared by all card searches and aramaAlanKisiti changes it, so it is
        // rewritten here. With these values a text is looked for in the stock name alone.
        TupKimlikKartlariPage::aramaAlanlari() = Json{{"TUP_STOK_ADI", true}, {"SERI_NO_SANBAK", false},
                                                      {"SERI_NO_ENT", false}, {"URETICI_SERI_NO", false},
                                                      {"EK_BARKOD", false}};
        // Three cards in two stocks, so grouping by stock gives one group of two and one of one.
        QVERIFY(kartlariYaz({kart(1, "OX-1", "Oksijen", 1901), kart(2, "OX-2", "Oksijen", 1901),
                             kart(3, "CO-3", "Karbondioksit", 1902)}));
    }
    void cleanup()
    {
        // An invalid time takes the fixed clock away, so it does not leak into the tests of other
        // classes.
        TupKimlikKartlariPage::simdiSaati() = QDateTime();
        m.kapat();
    }

    void hepsiStogaGoreGruplu()
    {
        // Beyond the row limit of the plain reads.
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        auto *p = ac();
        // Put back right after the load and before the first check, because a failed check leaves
        // the test at once and the limit of 2 would stay for later tests.
        Static::ayarlarJson()["LIST_AMOUNT"] = 100;
        QVERIFY(p->baslikCubugu());
        QCOMPARE(tablodakiSeriler(p).size(), 3);
        QCOMPARE(p->tablo()->gruplama(), QStringList{"TUP_STOK_ADI"});
        QStringList basliklar;
        for (const QwCell &c : *p->tablo()->columns())
            basliklar << c.header;
        // The order counts beyond this test: barkodDugmesi finds the barcode button by index 7,
        // the last of these eight columns.
        QCOMPARE(basliklar, (QStringList{"Seri No", "Tüp Stok", "Seri No Ürt.", "Son Durum Müş.", "Son Hareket",
                                         "Tüp Sahibi", "Son Durum Depo", "Barkod"}));
        QVERIFY(p->sonSecenekler().takeDahil == false);
    }

    void aramaMetniVeFiltreler()
    {
        QVERIFY(SunucuMakinesi::put("M_SBT_TUP_HAREKET", Json{{"ID", 6}, {"ADI", "Depoda Boş"}}) > 0);
        // The warehouses have NR values that differ from their LOGICALREF or are 0. Merkez has
        // reference 2 and number 0, so the search options show which of the two the filter takes.
        QVERIFY(SunucuMakinesi::put("M_WAREHOUSE", Json{{"LOGICALREF", 1}, {"NR", 1}, {"NAME", "Araç"}}) > 0);
        QVERIFY(SunucuMakinesi::put("M_WAREHOUSE", Json{{"LOGICALREF", 2}, {"NR", 0}, {"NAME", "Merkez"}}) > 0);
        auto *p = ac();
        // One movement is in the table, and the page puts its own "Seçiniz" with ID -1 in front of
        // it.
        QCOMPARE(p->hareketler().size(), size_t(2));
        QCOMPARE(p->hareketler()[0], (Json{{"ID", -1}, {"ADI", "Seçiniz"}}));
        QCOMPARE(p->depolar()[0], (Json{{"NR", -1}, {"NAME", "Seçiniz"}}));

        QCOMPARE(Basma::yaz(p->aramaCubugu()->field(), QStringLiteral("OX")), QString());
        // The filter icon of the search bar opens the panel (over the search field in a narrow
        // window); its fields are drawn anew after
        // every choice, so each is looked up when it is pressed.
        QCOMPARE(Basma::bas(p->aramaCubugu()->findChild<QToolButton *>(QStringLiteral("ikon_filtre"))), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        // Lets the pending events run first, so the panel has finished drawing its fields before
        // the lookup. The result is null when there is no such field.
        auto alan = [p](const char *ad) {
            Basma::dinlen();
            return p->filtrePaneli()->findChild<QWidget *>(QString::fromLatin1(ad));
        };
        auto kutu = [p](const char *ad) {
            Basma::dinlen();
            return p->filtrePaneli()->findChild<QwSelectBox *>(QString::fromLatin1(ad));
        };

        // The pickers answer through the modal.
        QevTestDialogService dialogs;
        // An answer serves one modal and has to be set before the press that opens it.
        dialogs.cevapla(Json{{"LOGICALREF", 1901}, {"NAME", "Oksijen"}});
        QCOMPARE(Basma::bas(alan("tupCinsiDeger")), QString());
        QTRY_COMPARE(p->stok()["LOGICALREF"], Json(1901));
        dialogs.cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        QCOMPARE(Basma::bas(alan("musteriDeger")), QString());
        QTRY_COMPARE(p->cari()["LOGICALREF"], Json(501));
        dialogs.cevapla(Json{{"LOGICALREF", 502}, {"DEFINITION_", "Yıldız"}});
        QCOMPARE(Basma::bas(alan("tupSahibiDeger")), QString());
        QTRY_COMPARE(qobject_cast<QPushButton *>(alan("tupSahibiDeger"))->text(), QStringLiteral("Yıldız"));
        const auto sayfalar = dialogs.cagrilar(QStringLiteral("page"));
        QCOMPARE(sayfalar.size(), size_t(3));
        QCOMPARE(sayfalar[0].baslik, QStringLiteral("StokListePage"));
        QCOMPARE(sayfalar[1].baslik, QStringLiteral("MusteriListePage"));
        // Closed without a choice, a filter stays.
        QCOMPARE(Basma::bas(alan("musteriDeger")), QString());
        // Waits until the fourth modal has been recorded; otherwise the next check would pass
        // before the picker had opened at all.
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("page")).size(), size_t(4));
        QCOMPARE(p->cari()["LOGICALREF"], Json(501));

        QCOMPARE(Basma::sec(kutu("depoSecimi"), QStringLiteral("Merkez")), QString());
        QCOMPARE(Basma::sec(kutu("hareketSecimi"), QStringLiteral("Depoda Boş")), QString());
        QCOMPARE(Basma::bas(alan("filtreTamam")), QString());
        bekle(p);
        // The text typed before the panel was opened still takes part in the search that the panel
        // starts.
        QTRY_COMPARE(p->sonAranan(), QStringLiteral("OX"));
        QVERIFY(!p->filtrePaneli()->isVisible());
        // The search takes the text and leaves the field empty, which sonrakiAramaKazanir builds
        // on.
        QCOMPARE(p->aramaMetni()->text(), QString());
        const TupKimlikKartiAraSecenekleri &s = p->sonSecenekler();
        QCOMPARE(s.stokID, qint64(1901));
        QCOMPARE(s.musteriID, qint64(501));
        QCOMPARE(s.tupSahibiID, qint64(502));
        // 0 is the number of Merkez and a real choice; no warehouse would be -1. A check for
        // nonzero values would lose this filter.
        QCOMPARE(s.depoNr, 0);
        QCOMPARE(s.hareketDurumIDList, std::vector<qint64>{6});
        QCOMPARE(s.dolulukDurumu, -1);

        // "Seçiniz" sends no movement; the fullness is passed as it is (it wins in the search);
        // the kind's delete button clears it.
        QCOMPARE(Basma::bas(p->aramaCubugu()->findChild<QToolButton *>(QStringLiteral("ikon_filtre"))), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        QCOMPARE(Basma::sec(kutu("hareketSecimi"), QStringLiteral("Seçiniz")), QString());
        QCOMPARE(Basma::sec(kutu("dolulukSecimi"), QStringLiteral("Dolu")), QString());
        QCOMPARE(Basma::bas(alan("tupCinsiSil")), QString());
        // Deleting the choice brings back the placeholder with reference -1, which the next search
        // sends as no stock.
        QTRY_COMPARE(p->stok(), (Json{{"LOGICALREF", -1}, {"NAME", "Seçmek için tıklayın"}}));
        QCOMPARE(Basma::bas(alan("filtreTamam")), QString());
        bekle(p);
        // The placeholder must leave an empty list. A list holding -1 would look for a movement
        // with that ID.
        QTRY_VERIFY(p->sonSecenekler().hareketDurumIDList.empty());
        QCOMPARE(p->sonSecenekler().dolulukDurumu, 1);
        QCOMPARE(p->sonSecenekler().stokID, qint64(-1));
        QVERIFY(!p->filtrePaneli()->isVisible());
    }

    // The list is restricted for a user type other than 1 and also for type 1 when the setting
    // denies the list; either reason is enough.
    void aramaAlanKisiti_data()
    {
        QTest::addColumn<int>("yetkiTuru");
        QTest::addColumn<bool>("listeyiGorebilir");
        QTest::addColumn<bool>("kisitli");
        QTest::newRow("yönetici") << 1 << true << false;
        QTest::newRow("saha kullanıcısı") << 2 << true << true;
        QTest::newRow("yönetici, listeyi göremez") << 1 << false << true;
    }
    void aramaAlanKisiti()
    {
        QFETCH(int, yetkiTuru);
        QFETCH(bool, listeyiGorebilir);
        QFETCH(bool, kisitli);
        QVERIFY(kullanici(yetkiTuru));
        Json &nivro = Static::ayarlarJsonSistem()["NIVRO_AYARLARI"];
        // A copy, because nivro is a reference into the shared settings and the next line changes
        // them for everyone.
        const Json eski = nivro;
        nivro["TUP_LISTESINI_GOREBILSIN"] = listeyiGorebilir;
        auto *p = ac();
        // Restored once the page has loaded and before the first check, so a failing row can't
        // leave the changed setting behind.
        nivro = eski;
        const Json &alanlar = TupKimlikKartlariPage::aramaAlanlari();
        // The restriction swaps the fields: the stock name goes off and the serial numbers go on.
        // The values from init are the opposite, so a page that changed nothing would fail in the
        // restricted rows.
        QCOMPARE(alanlar["TUP_STOK_ADI"], Json(!kisitli));
        QCOMPARE(alanlar["SERI_NO_ENT"], Json(kisitli));
        QCOMPARE(alanlar["URETICI_SERI_NO"], Json(kisitli));
        // The search uses the shared map, and so does every later card search.
        QCOMPARE(*p->sonSecenekler().parametreler, alanlar);
        yaz(p->aramaCubugu()->field(), QStringLiteral("Oksijen"));
        ara(p);
        // "Oksijen" occurs in the stock names and not in the serial numbers, so the two oxygen
        // cards are found with the stock name switched on and none without it.
        QCOMPARE(tablodakiSeriler(p).size(), kisitli ? 0 : 2);
        // Not stored.
        QCOMPARE(QevLocalStorage().getLocalStorage(QStringLiteral("nivroAramaParametreleri")), QString());
    }

    void sonrakiAramaKazanir()
    {
        auto *p = ac();
        // Two searches one after the other (the first one's rows may come last): the later
        // one is shown.
        yaz(p->aramaCubugu()->field(), QStringLiteral("CO-3"));
        // The first call takes "CO-3" and empties the field, so the second one searches without a
        // text and finds all three cards. Any other count means that the rows of the first search
        // won.
        p->tupKimlikKartiAra();
        p->tupKimlikKartiAra();
        bekle(p);
        QCOMPARE(tablodakiSeriler(p).size(), 3);
        // Gives rows of the first search that come late the chance to replace the list wrongly.
        QTest::qWait(50);
        QCOMPARE(tablodakiSeriler(p).size(), 3);
        // A page closed while its rows are read is left alone when they come.
        yaz(p->aramaCubugu()->field(), QStringLiteral("OX-1"));
        p->tupKimlikKartiAra();
        // The page goes while its search may still be running. The wait after it lets the worker
        // deliver; the test passes if nothing touches the deleted page.
        delete p;
        QTest::qWait(100);
    }

    void testTarihiSuzgeci_data()
    {
        QTest::addColumn<QStringList>("tarihler");
        QTest::addColumn<QStringList>("beklenen");
        // The limit is 90 whole days from kSimdi. 91 days ahead is 31 August 10:00 and falls out;
        // 90 days and 12 hours is 30 August 22:00, still counts as 90 and stays.
        const QString ileri91 = tarihMetni(kSimdi.addDays(91));
        const QString ileri90 = tarihMetni(kSimdi.addDays(90).addSecs(12 * 3600));
        const QString gecmis = "2020-03-01T00:00:00.000";
        QTest::newRow("91 gün ileri düşer, 90 gün 12 saat kalır")
            << QStringList{ileri91, ileri90} << QStringList{"K1"};
        QTest::newRow("geçmiş kalır, sıralı") << QStringList{ileri90, gecmis} << QStringList{"K1", "K0"};
        // Cards are named by their place in the list, so K1 here is the one without a date. As
        // 1970 it comes before the card from 2020.
        QTest::newRow("tarihsiz 1970 sayılır, başa") << QStringList{gecmis, QString()} << QStringList{"K1", "K0"};
        QTest::newRow("bozuk metin de 1970") << QStringList{ileri91, "31.02.2026"} << QStringList{"K1"};
        QTest::newRow("olmayan gün de 1970") << QStringList{ileri91, "2026-02-31 00:00:00.000"} << QStringList{"K1"};
        QTest::newRow("yalnız gün") << QStringList{"2026-08-29", ileri91} << QStringList{"K0"};
        // Equal dates keep the order of the input, which a plain sort by date alone would not
        // promise.
        QTest::newRow("eşit tarihler sırasını korur") << QStringList{gecmis, gecmis} << QStringList{"K0", "K1"};
    }
    void testTarihiSuzgeci()
    {
        QFETCH(QStringList, tarihler);
        QFETCH(QStringList, beklenen);
        Rows kartlar;
        for (int i = 0; i < tarihler.size(); ++i) {
            Json k{{"SERI_NO", toStd(QStringLiteral("K%1").arg(i))}};
            // For an empty text the key is left out altogether, so the row tests a card without
            // the field and not one with an empty value.
            if (!tarihler[i].isEmpty())
                k["SON_TEST_TARIHI"] = toStd(tarihler[i]);
            kartlar.push_back(k);
        }
        const auto depo = QevSatirDeposu::haritalardan(kartlar);
        QStringList bulunan;
        // The answer is a list of places in the input and not of cards, so each place is turned
        // back into its serial number.
        for (int yer : TupKimlikKartlariPage::testTarihiYerleri(*depo, kSimdi))
            bulunan << QString::fromStdString(kartlar[size_t(yer)]["SERI_NO"].get<std::string>());
        QCOMPARE(bulunan, beklenen);
    }

    // A list long enough to be sorted by its dates alone: the same cards in the same order
    // as lists short enough to be sorted by date and place, read part by part.
    void testTarihiUzunListe()
    {
        Rows kartlar;
        for (int i = 0; i < 6000; ++i) {
            Json k{{"SERI_NO", "K" + std::to_string(i)}};
            // Every 97th card has no date and so counts as the earliest; the many equal entries
            // test the order by place.
            if (i % 97 != 0) {
                // The days are scattered over 5500 days from 2012 into January 2027, so some lie
                // beyond the limit and drop out. Card 1 gets day 7919 - 5500 = 2419, which is 16
                // August 2018. Every seventh card also gets a time of day.
                const QDateTime t(QDate(2012, 1, 1).addDays((qint64(i) * 7919) % 5500),
                                  i % 7 == 0 ? QTime(0, 0).addMSecs((i * 104729) % 86400000) : QTime(0, 0));
                k["SON_TEST_TARIHI"] = toStd(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
            }
            kartlar.push_back(std::move(k));
        }
        std::vector<std::pair<qint64, int>> beklenen;
        // 6000 cards make exactly twelve parts of 500, so the end of a part can't run past the end
        // of the list.
        for (size_t bas = 0; bas < kartlar.size(); bas += 500) {
            const Rows parca(kartlar.begin() + qsizetype(bas), kartlar.begin() + qsizetype(bas + 500));
            const auto depo = QevSatirDeposu::haritalardan(parca);
            for (int yer : TupKimlikKartlariPage::testTarihiYerleri(*depo, kSimdi)) {
                const std::optional<std::string> t = QevAlan::metin(parca[size_t(yer)], "SON_TEST_TARIHI");
                // tarihMilisaniyesi does not count from 1970, so 0 is not that date here; it
                // merely sorts below all dates from 2012 on, which is enough for this list.
                const qint64 ms = t ? TupKimlikKartlariPage::tarihMilisaniyesi(*t).value_or(0) : 0;
                // The place within the part is shifted to the place in the whole list: place 3 of
                // the part starting at 500 becomes 503.
                beklenen.emplace_back(ms, int(bas) + yer);
            }
        }
        // Pairs are ordered by date and then by place, which gives the stable order that the page
        // must also reach.
        std::sort(beklenen.begin(), beklenen.end());
        // The parts hold at most 500 cards and stay below this size; the whole result has to
        // exceed it, or both sides would have been sorted in the same way.
        QVERIFY(beklenen.size() > 1024);
        std::vector<int> sira;
        for (const auto &[ms, yer] : beklenen)
            sira.push_back(yer);
        const auto depo = QevSatirDeposu::haritalardan(kartlar);
        QCOMPARE(TupKimlikKartlariPage::testTarihiYerleri(*depo, kSimdi), sira);
    }

    void tarihMilisaniyesi_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QDateTime>("beklenen"); // invalid: no date
        QTest::newRow("artık gün, milisaniye") << "2024-02-29 13:45:10.250" << QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 250));
        QTest::newRow("T ile, saniyesiz") << "2026-06-01T10:00" << QDateTime(QDate(2026, 6, 1), QTime(10, 0));
        QTest::newRow("1970") << "1970-01-01 00:00:00.000" << QDateTime(QDate(1970, 1, 1), QTime(0, 0));
        QTest::newRow("ocak başı") << "2000-01-01" << QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        // One digit after the point means tenths, so .9 is 900 milliseconds and not 9.
        QTest::newRow("mart başı") << "2100-03-01 23:59:59.9" << QDateTime(QDate(2100, 3, 1), QTime(23, 59, 59, 900));
        // 1900 is divisible by 100 and not by 400, so it has no 29 February and the answer is
        // empty.
        QTest::newRow("1900 artık değil") << "1900-02-29 00:00:00.000" << QDateTime();
        // Read by the date-time reader, which takes 24:00 as the next midnight.
        QTest::newRow("saat 24") << "2024-01-01 24:00:00.000" << QDateTime(QDate(2024, 1, 2), QTime(0, 0));
        QTest::newRow("metin") << "yarın" << QDateTime();
    }
    void tarihMilisaniyesi()
    {
        QFETCH(QString, metin);
        QFETCH(QDateTime, beklenen);
        const std::optional<qint64> ms = TupKimlikKartlariPage::tarihMilisaniyesi(metin.toStdString());
        // For an invalid expected date the answer must be empty, and the test ends here because
        // *ms may not be read then.
        if (!beklenen.isValid()) {
            QVERIFY(!ms);
            return;
        }
        QVERIFY(ms);
        // The result counts milliseconds from Julian day 0, without a time zone. The start of 1970
        // is day 2440588 and gives 210866803200000, not 0.
        QCOMPARE(*ms, beklenen.date().toJulianDay() * 86400000 + beklenen.time().msecsSinceStartOfDay());
    }

    void testGrupRengi_data()
    {
        QTest::addColumn<QDateTime>("tarih");
        QTest::addColumn<bool>("turuncu");
        // Orange needs a full day ahead: 24 hours are enough, 12 hours are not, and a past date is
        // not orange either.
        QTest::newRow("iki gün ileri") << kSimdi.addDays(2) << true;
        QTest::newRow("tam bir gün ileri") << kSimdi.addDays(1) << true;
        QTest::newRow("yarım gün ileri") << kSimdi.addSecs(12 * 3600) << false;
        QTest::newRow("geçmiş") << kSimdi.addDays(-30) << false;
    }
    void testGrupRengi()
    {
        QFETCH(QDateTime, tarih);
        QFETCH(bool, turuncu);
        QCOMPARE(TupKimlikKartlariPage::testGrupTuruncu(tarih, kSimdi), turuncu);
    }

    void testTarihiYaklasanListe()
    {
        // The cards from init would mix with these three, whose dates are chosen around the limit.
        QVERIFY(QevSqlite::query("DELETE FROM M_TUP_KIMLIK_KARTI"));
        QVERIFY(kartlariYaz({kart(1, "OX-1", "Oksijen", 1901, "2026-07-01 00:00:00.000"),
                             kart(2, "OX-2", "Oksijen", 1901, "2027-06-01 00:00:00.000"),
                             kart(3, "CO-3", "Karbondioksit", 1902, "2025-01-01T00:00:00.000")}));
        auto *p = ac(0, Json::array(), TupKimlikKartlariPageEnum::testTarihiYaklasanTupListesi);
        // The card of 2027 lies a year ahead and falls out. The other two come with the earlier
        // date first, although CO-3 was written last.
        QCOMPARE(tablodakiSeriler(p), (QStringList{"CO-3", "OX-1"}));
        QCOMPARE(p->tablo()->gruplama(), QStringList{"SON_TEST_TARIHI"});
        QCOMPARE(TupKimlikKartlariPage::testGrupMetni(TupKimlikKartlariPage::kartTarihi(p->tablo()->gosterilenSatirlar()[0],
                                                                                         "SON_TEST_TARIHI")),
                 QStringLiteral("Son Test Tarihi : 01.01.2025"));
        // Past: red; at least a day ahead: orange.
        QStringList renkler;
        for (const QLabel *l : p->tablo()->findChildren<QLabel *>(QStringLiteral("testGrupBasligi")))
            renkler << l->text() + QLatin1Char(' ') + l->palette().color(QPalette::WindowText).name();
        // Sorted so that the comparison does not depend on the order in which findChildren meets
        // the labels.
        renkler.sort();
        QCOMPARE(renkler, (QStringList{"Son Test Tarihi : 01.01.2025 #f44336", "Son Test Tarihi : 01.07.2026 #ff9800"}));
    }

    void seciciHazirKartlarlaAcilir()
    {
        const Json hazir = Json::array({kart(1, "OX-1", "Oksijen", 1901), kart(2, "OX-2", "Oksijen", 1901),
                                        kart(7, "ZZ-7", "Başka", 1903)});
        auto *p = ac(1, hazir);
        // A picker has no header bar, unlike the plain list in hepsiStogaGoreGruplu.
        QVERIFY(!p->baslikCubugu());
        QCOMPARE(tablodakiSeriler(p).size(), 3);
        QVERIFY(tablodakiSeriler(p).contains("ZZ-7")); // not in the table: no search ran
        // Connected before the click, so the closing signal is counted even if it is sent during
        // the click.
        QSignalSpy kapandi(p, &TupKimlikKartlariPage::kapandi);
        // Its line pressed in its group gives the card back.
        QTableView *v = grubuAc(p, "Başka");
        QVERIFY(v);
        TabloTiklama::hucreyeTikla(v, satirYeri(v, "ZZ-7"), 0);
        QTRY_COMPARE(kapandi.size(), 1);
        QCOMPARE(kapandi[0][0].value<Json>()["SERI_NO"], Json("ZZ-7"));
    }

    void barkodDugmesi_data()
    {
        QTest::addColumn<QString>("nasil"); // the button clicked, Space on it, a click beside it
        QTest::newRow("clicked") << "tik";
        QTest::newRow("Space") << "bosluk";
        QTest::newRow("beside the button") << "yan";
    }
    // The barcode button of a card's line opens the barcode print of that card.
    void barkodDugmesi()
    {
        QFETCH(QString, nasil);
        // Stands in for the page of this name and records the arguments it is opened with; it has
        // to exist before the button is pressed.
        SahteSayfa barkod(QStringLiteral("BarkodYazdirPage"));
        QevTestDialogService dialogs;
        auto *p = ac();
        QTableView *v = grubuAc(p, "Oksijen");
        QVERIFY(v);
        const int yer = satirYeri(v, "OX-2");
        QVERIFY(yer >= 0);
        // The button is looked up in column 7, the barcode column, and belongs to the row of OX-2.
        auto *b = TabloTiklama::kontrol<QToolButton>(v, yer, 7, QStringLiteral("barkodButonu"));
        QVERIFY(b);
        if (nasil == QLatin1String("tik")) {
            TabloTiklama::kontroleTikla(v, b);
        } else if (nasil == QLatin1String("bosluk")) {
            // The key press needs the button to have the focus, as it would after moving there
            // with Tab.
            b->setFocus(Qt::TabFocusReason);
            QTest::keyClick(b, Qt::Key_Space);
        } else {
            // Presses three pixels inside the right edge of the cell, in viewport coordinates.
            // This misses the button but must still open the print, and must not open the card's
            // detail.
            const QRect hucre = v->visualRect(v->model()->index(yer, 7));
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(hucre.right() - 3, hucre.center().y()));
        }
        QTRY_COMPARE(barkod.argumanlar->size(), size_t(1));
        QCOMPARE((*barkod.argumanlar)[0]["kart"]["SERI_NO"], Json("OX-2"));
    }

    void satirDetayiVeGazKullaniminiAcar()
    {
        // Both target pages are replaced by recorders, so the test sees which page was opened and
        // with what.
        SahteSayfa detay(QStringLiteral("TupKimlikKartiDetayPage"));
        SahteSayfa gaz(QStringLiteral("TupGazKullanimPage"));
        QevTestDialogService dialogs;
        auto *p = ac();
        // The stock group's line opens the gas usage of its first card.
        auto *buton = p->tablo()->findChild<QPushButton *>(QStringLiteral("gazKullanimButonu"));
        QVERIFY(buton);
        QTest::mouseClick(buton, Qt::LeftButton);
        QTRY_COMPARE(gaz.argumanlar->size(), size_t(1));
        // Just the stock and its unit set are handed over; they are the same for the whole group,
        // so its first card can supply them.
        QCOMPARE((*gaz.argumanlar)[0], (Json{{"TUP_STOK_ID", 1901}, {"TUP_STOK_BIRIM_SET_ID", 1}}));
        // A card's line pressed in its opened group: pushed on the list's navigator (and
        // left open).
        QTableView *v = grubuAc(p, "Oksijen");
        QVERIFY(v);
        TabloTiklama::hucreyeTikla(v, satirYeri(v, "OX-2"), 0);
        QTRY_COMPARE(detay.argumanlar->size(), size_t(1));
        // The list and the detail above it: the list stays on the navigator when it is not a
        // picker.
        QCOMPARE(m.nav->pageCount(), 2);
        QCOMPARE((*detay.argumanlar)[0]["tab"], Json(0));
        QCOMPARE((*detay.argumanlar)[0]["tkk"]["SERI_NO"], Json("OX-2"));
    }
};

QEV_TEST_CLASS(TupKimlikKartlariTest)
#include "tupkimlikkartlaritest.moc"
