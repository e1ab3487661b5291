// A code typed or scanned at the point of sale: the line it becomes (under the predefined
// customer and the current held sale, whoever is selected), a scale label's weight, a
// label without weight, a miss and what the cashier is offered then, the serial/lot and
// variant look-up on the server, and codes scanned faster than they are handled.
#include "posfixture.h"
#include "qevtestregistry.h"

#include <QtTest>

using namespace postest;

namespace {

// Builds one row as the serial search returns it. AMOUNT is 5.0 on purpose: a line made from such
// a hit must still get the quantity 1.
Json seriHit(qint64 urun, qint64 birim, const char *kod)
{
    return Json{{"ITEMREF", urun}, {"UOMREF", birim}, {"SERI_LOT_CODE", kod}, {"SLREF", 77}, {"AMOUNT", 5.0}};
}


} // namespace

// Every slot gets its own machine: init opens m and cleanup closes it, so rows, settings and
// queued answers have to be prepared inside the test, mostly before m.baslat() starts the sale.
class PerakendeOkutmaTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;

private Q_SLOTS:
    // A QVERIFY that fails in init makes Qt Test skip the test function, so no slot runs on a
    // machine that did not open.
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void teraziEtiketiSecilenMusteriyeDegilOnTanimliyaYazilir()
    {
        PerakendeDurumu *d = m.baslat();
        QVERIFY(d->hazir());
        // Another customer is selected on the current held sale.
        Json satis = d->mevcutAraSatis();
        // The customer is changed both in the stored row and in the object handed to araSatisSec,
        // so the two agree on 501 when the sale is selected.
        satis["CARI_ID"] = 501;
        QVERIFY(satirEkle("M_ARASATIS", satis));
        calistir(d->araSatisSec(satis));
        // The precondition of the whole test: unless 501 is really selected, finding 506 on the
        // line below would prove nothing.
        QCOMPARE(d->seciliCari().getInt("LOGICALREF"), 501);

        m.ses->calinan.clear();
        // The label splits as 2712345 | 01250 | 7. The first part is the item's code and 01250
        // becomes the quantity 1.250; the last digit does not enter the quantity.
        m.okut(QStringLiteral("2712345012507"));
        const Rows s = satirlar();
        QCOMPARE(s.size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(s[0], "STOCKREF"), 11);
        QCOMPARE(QevAlan::ondalik(s[0], "AMOUNT"), 1.25);
        QCOMPARE(QevAlan::tamSayi(s[0], "ORDFICHEREF"), -1);
        // The line goes to the predefined customer 506 although 501 is selected. ARA_SATIS_ID ties
        // it to the held sale, while ORDFICHEREF stays -1.
        QCOMPARE(QevAlan::tamSayi(s[0], "CLIENTREF"), 506);
        QCOMPARE(QevAlan::tamSayi(s[0], "ARA_SATIS_ID"), d->araSatisId());
        QCOMPARE(QevAlan::tamSayi(s[0], "TRCODE"), 7);
        QCOMPARE(QevAlan::ondalik(s[0], "DISCOUNT3"), 10.0); // the selected customer's rate
        // Polled, since the sound may be played after the scan itself has been handled.
        QTRY_VERIFY(m.ses->calinan.contains(OrtakNative::sesYolu(QStringLiteral("barkod-basarili.mp3"))));
        QCOMPARE(d->aramaMetni(), QString());
        QCOMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(1));
    }

    // The same item code as on a good label, but the weight digits are 00000. The label is
    // reported as faulty first and then searched as ordinary text, which gives two alerts in that
    // order and no line.
    void agirliksizEtiketUyarirVeTumMetinAranir()
    {
        PerakendeDurumu *d = m.baslat();
        m.dialogs->temizle();
        m.okut(QStringLiteral("2712345000007"));
        const auto alertler = m.cagrilar("alert");
        // Checked before the indexing below, which would otherwise read past the end of the list.
        QVERIFY(alertler.size() >= 2);
        QCOMPARE(alertler[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(alertler[0].metin, QStringLiteral("Hatalı barkod"));
        // The whole label found nothing: the miss follows.
        QCOMPARE(alertler[1].metin, Static::getLangData("urun_bulunamadi_eklemek_ister_misiniz"));
        QVERIFY(satirlar().empty());
        Q_UNUSED(d);
    }

    // kisitli fixes the search options by settings, ekleSor is the setting that offers the quick
    // add, and evet is the cashier's answer; soru and sayfa are the expected question and page.
    // With free options the question comes even though ekleSor is false.
    void bulunamayan_data()
    {
        QTest::addColumn<bool>("kisitli");
        QTest::addColumn<bool>("ekleSor");
        QTest::addColumn<bool>("evet");
        QTest::addColumn<bool>("soru");
        QTest::addColumn<bool>("sayfa");
        QTest::newRow("free options, no") << false << false << false << true << false;
        QTest::newRow("free options, yes opens the quick add") << false << false << true << true << true;
        QTest::newRow("fixed options that offer the add") << true << true << true << true << true;
        QTest::newRow("fixed options without the add") << true << false << false << false << false;
    }
    void bulunamayan()
    {
        QFETCH(bool, kisitli);
        QFETCH(bool, ekleSor);
        QFETCH(bool, evet);
        QFETCH(bool, soru);
        QFETCH(bool, sayfa);
        // Written before m.baslat(), so the state already starts under these options.
        Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERINI_KISITLA"] = kisitli;
        Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"] =
            Json{{"ADI", true}, {"BARKOD", true}, {"KODU", true}, {"MIKTAR_KATSAYI", false},
                 {"SERI_VARYANT_ARAMA", false}, {"BULUNAMAZSA_URUN_EKLE", ekleSor}};
        PerakendeDurumu *d = m.baslat();
        calistir(d->stokListesiMetod(false, false, QStringLiteral("kahve"))); // a hit list to be replaced
        m.dialogs->temizle();
        m.ses->calinan.clear();
        // Answers are queued ahead in the order the dialogs appear: first the yes or no, then the
        // page's result. The null Json stands for a quick-add page closed without a new item.
        if (soru)
            m.dialogs->cevapla(evet);
        if (sayfa)
            m.dialogs->cevapla(Json());
        m.okut(QStringLiteral("YOK-999"));
        QTRY_VERIFY(m.ses->calinan.contains(OrtakNative::sesYolu(QStringLiteral("barkod-hata.mp3"))));
        const QStringList metinler = alertMetinleri(m.cagrilar("alert"));
        // The miss is told in exactly one of two ways: as a question offering the add, or as a
        // plain notice.
        QCOMPARE(metinler.contains(Static::getLangData("urun_bulunamadi_eklemek_ister_misiniz")), soru);
        QCOMPARE(metinler.contains(QStringLiteral("Ürün bulunamadı!")), !soru);
        const auto sayfalar = m.cagrilar("page");
        // The size test comes first so that sayfalar[0] is not read from an empty list.
        QCOMPARE(sayfalar.size() == 1 && sayfalar[0].baslik == QStringLiteral("HizliStokYonetimPage"), sayfa);
        QCOMPARE(d->aramaMetni(), QString());
        if (!soru) // the quick-sale items again
            QTRY_COMPARE(d->hitListesi().size(), size_t(2));
        QVERIFY(satirlar().empty());
    }

    // KHV.1 is found as one item with two units, so the code alone does not settle which to sell.
    // It is listed with both units under DETAYLAR, and the text stays in the box instead of being
    // cleared as after an added line.
    void ikiBirimliUrunListelenirEklenmez()
    {
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("KHV.1"));
        QVERIFY(satirlar().empty());
        QCOMPARE(d->hitListesi().size(), size_t(1));
        QCOMPARE(d->hitListesi()[0]["DETAYLAR"].size(), size_t(2));
        QCOMPARE(d->aramaMetni(), QStringLiteral("KHV.1"));
    }

    void miktarOnEki()
    {
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        PerakendeDurumu *d = m.baslat();
        d->aramaParametreleri()["MIKTAR_KATSAYI"] = true;
        // "3+" is taken off as the quantity and CAY.500 is searched, which gives one line of 3.0
        // rather than three lines.
        m.okut(QStringLiteral("3+CAY.500"));
        QCOMPARE(satirlar().size(), size_t(1));
        QCOMPARE(QevAlan::ondalik(satirlar()[0], "AMOUNT"), 3.0);
        // A prefix alone lists the quick-sale items and adds nothing.
        m.okut(QStringLiteral("5*"));
        QCOMPARE(satirlar().size(), size_t(1));
        QCOMPARE(d->hitListesi().size(), size_t(2));
    }

    // The serial search runs first. The variant search follows only when the serial search
    // succeeds without a hit, which varyantIstegi counts as 0 or 1 requests. A search that fails
    // keeps the typed text; an empty result clears it.
    void seriLotVeVaryant_data()
    {
        QTest::addColumn<RestReply>("seri");
        QTest::addColumn<RestReply>("varyant");
        QTest::addColumn<QStringList>("kodlar");    // the lines' items
        QTest::addColumn<QString>("uyari");         // the notice shown, empty: none
        QTest::addColumn<int>("varyantIstegi");
        QTest::addColumn<bool>("metinKalir");
        // A successful answer with no rows, which must be told apart from the failures in the last
        // two rows.
        const RestReply bos = zarf(1, Json::array());
        QTest::newRow("one serial hit") << zarf(1, Json::array({seriHit(10, 5, "SN-1")})) << bos
                                        << QStringList{"CAY.500"} << QString() << 0 << false;
        QTest::newRow("serial hit of an unknown item")
            << zarf(1, Json::array({seriHit(99, 5, "SN-9")})) << bos << QStringList{}
            << QStringLiteral("seri_lot_bilgisine_ulasildi_urun_bilgisine_ulasilmadi") << 0 << false;
        // Reference 12 is KHV.1, the item with two units. Typed by its code it is merely listed,
        // but a variant hit adds it.
        QTest::newRow("one variant hit") << bos << zarf(1, Json::array({Json{{"ITEMREF", 12}, {"LOGICALREF", 4}}}))
                                         << QStringList{"KHV.1"} << QString() << 1 << false;
        QTest::newRow("variant of an unknown item")
            << bos << zarf(1, Json::array({Json{{"ITEMREF", 98}, {"LOGICALREF", 4}}})) << QStringList{}
            << QStringLiteral("varyant_bilgisine_ulasildi_urun_bilgisine_ulasilmadi") << 1 << false;
        QTest::newRow("no hit at all") << bos << bos << QStringList{} << QString() << 1 << false;
        // The failure ends the look-up: the variant search is not tried, although it has an answer
        // ready.
        QTest::newRow("serial search fails") << RestReply::text(QStringLiteral("<html>"), 500) << bos << QStringList{}
                                             << QString() << 0 << true;
        // Here the request itself is answered with valid JSON, and it is the result code 99 that
        // makes it a failure.
        QTest::newRow("variant search fails") << bos << RestReply::json(Json{{"Sonuc", 99}}) << QStringList{}
                                              << QString() << 1 << true;
    }
    void seriLotVeVaryant()
    {
        QFETCH(RestReply, seri);
        QFETCH(RestReply, varyant);
        QFETCH(QStringList, kodlar);
        QFETCH(QString, uyari);
        QFETCH(int, varyantIstegi);
        QFETCH(bool, metinKalir);
        PerakendeDurumu *d = m.baslat();
        d->aramaParametreleri()["SERI_VARYANT_ARAMA"] = true;
        d->aramaParametreleri()["MIKTAR_KATSAYI"] = true;
        m.cevap("/malzeme/SeriLotAra", seri);
        m.cevap("/malzeme/VaryantAra", varyant);
        m.dialogs->temizle();
        m.ses->calinan.clear();
        // The prefix must be cut off before the server is asked, so "aranan" below is SN-1 and not
        // 4*SN-1.
        m.okut(QStringLiteral("4*SN-1"));

        const auto istek = m.istekler("/malzeme/SeriLotAra");
        QCOMPARE(istek.size(), 1);
        QCOMPARE(istek[0].field(QStringLiteral("aranan")), QStringLiteral("SN-1"));
        QCOMPARE(istek[0].field(QStringLiteral("depoNr")), QStringLiteral("1"));
        QCOMPARE(m.istekler("/malzeme/VaryantAra").size(), varyantIstegi);
        QCOMPARE(PosMakinesi::satirKodlari(), kodlar);
        // The line gets 1.0, neither the 4 of the prefix nor the 5.0 in the hit's AMOUNT.
        if (!kodlar.isEmpty() && varyantIstegi == 0) // a serial number is taken once
            QCOMPARE(QevAlan::ondalik(satirlar()[0], "AMOUNT"), 1.0);
        const QStringList metinler = alertMetinleri(m.cagrilar("alert"));
        if (uyari.isEmpty())
            QVERIFY2(metinler.isEmpty(), qPrintable(metinler.join(QLatin1Char('|'))));
        else
            QCOMPARE(metinler, QStringList{Static::getLangData(uyari)});
        // After a failure the text comes back whole, including its "4*" prefix.
        QCOMPARE(d->aramaMetni(), metinKalir ? QStringLiteral("4*SN-1") : QString());
        // That a sound was not played cannot be polled for, so a late one is given 80 ms to show
        // up. The failure message lists the sounds played and the search options.
        QTest::qWait(80);
        QVERIFY2(!m.ses->calinan.contains(OrtakNative::sesYolu(QStringLiteral("barkod-hata.mp3"))),
                 qPrintable(m.ses->calinan.join(QLatin1Char(',')) + QStringLiteral(" / ") +
                            QString::fromStdString(d->aramaParametreleri().dump())));
    }

    // Three codes are sent without waiting in between, and aramalarBitti waits for the queue to
    // empty. The second CAY.500 joins the first one's line, 1 + 1 = 2.0, so two lines result and
    // not three.
    void hizliOkutulanKodlarSirayla()
    {
        PerakendeDurumu *d = m.baslat();
        d->aramaGonder(QStringLiteral("CAY.500"));
        d->aramaGonder(QStringLiteral("2712345012507"));
        d->aramaGonder(QStringLiteral("CAY.500"));
        calistir(d->aramalarBitti());
        const Rows s = satirlar();
        QCOMPARE(s.size(), size_t(2));
        QCOMPARE(QevAlan::ondalik(s[0], "AMOUNT"), 2.0);
        QCOMPARE(QevAlan::ondalik(s[1], "AMOUNT"), 1.25);
        QCOMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(2));
    }

    // A hit list that follows the text is dropped when a newer one started meanwhile.
    void eskiListeYeniyiEzmez()
    {
        Static::ayarlarJson()["ONLINE_STOK_ISLEM"] = true;
        PerakendeDurumu *d = m.baslat();
        // The first reply is held back 300 ms and the second comes at once, so the answer to the
        // older search arrives last.
        m.o.sv->enqueue(api("/Malzeme/OnlineStokAra"),
                        zarf(1, Json::array({hit(40, "ESKI")})).after(std::chrono::milliseconds(300)));
        m.o.sv->enqueue(api("/Malzeme/OnlineStokAra"), zarf(1, Json::array({hit(41, "YENI")})));
        // Started without waiting, so that the next search overtakes it.
        QevGorev::baslat(d->stokListesiMetod(false, false, QStringLiteral("e")));
        calistir(d->stokListesiMetod(false, false, QStringLiteral("y")));
        // Longer than the 300 ms delay: the old reply has to be in before the list is checked, or
        // the test would pass without the overtaking.
        QTest::qWait(500);
        QCOMPARE(d->hitListesi().size(), size_t(1));
        QCOMPARE(d->hitListesi()[0]["CODE"], Json("YENI"));
    }
};

// Registers the class with the test runner. The moc include below is needed because a Q_OBJECT
// class is defined in a .cpp file.
QEV_TEST_CLASS(PerakendeOkutmaTest)
#include "perakendeokutmatest.moc"
