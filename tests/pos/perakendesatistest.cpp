// The point of sale's start-up (predefined customer, quick-sale table, salesman with his
// password), its lines (price, no price, the copy in the held sale, "+" and "-"), the
// held sales (F6, F10, choosing one), the shortcut keys and the focus timer.
#include "posfixture.h"
#include "business/bllkullanici.h"
#include "business/bllstokkartihs.h"
#include "qevtestregistry.h"

#include <QtTest>
#include <map>

using namespace postest;

namespace {


// Returns a copy of the first unit row of CAY.500 from the current hit list, which a test may
// change freely, or a null Json when the item is not listed. It relies on the quick-sale items
// that m.baslat() leaves in the list.
Json cayGrubu(PerakendeDurumu *d)
{
    for (const Json &g : d->hitListesi())
        if (g.value("CODE", "") == "CAY.500")
            return g["DETAYLAR"][0];
    return Json();
}

// Counts the running timers below o that have the focus interval. odakZamanlayicisi() gives a
// single timer, so a forgotten second one would show up only in a count like this; the interval
// check leaves other timers out.
int aktifOdakZamanlayicisi(QObject *o)
{
    int n = 0;
    for (QTimer *t : o->findChildren<QTimer *>())
        if (t->isActive() && t->interval() == PerakendeDurumu::odakAraligiMs)
            ++n;
    return n;
}

} // namespace

// Every slot works on a freshly opened machine. Settings and rows that should affect the start-up
// are written before m.baslat(), and dialog answers are queued before the step that asks for them.
class PerakendeSatisTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // Follows an undisturbed start: one empty held sale for customer 506 is created and selected,
    // the user's own salesman is found, the quick-sale items are listed and the focus timer runs,
    // all without an alert.
    void baslangic()
    {
        QVERIFY(satirEkle("M_SLSMAN", Json{{"LOGICALREF", 701}, {"CODE", "S1"}, {"DEFINITION_", "Ayşe Kasa"}}));
        PerakendeDurumu *d = m.baslat();
        QVERIFY(d->hazir());
        const Rows satislar = araSatislar();
        QCOMPARE(satislar.size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(satislar[0], "CARI_ID"), 506);
        QCOMPARE(QevAlan::duzMetin(satislar[0], "DETAYLAR_JSON"), QStringLiteral("[]"));
        QCOMPARE(d->araSatisId(), QevAlan::tamSayi(satislar[0], "PK_ID"));
        QVERIFY(d->onTanimliCariSecili());
        QCOMPARE(d->onTanimliCari().getInt("ACCEPTEINV"), -1); // in memory only
        // Read straight from the table to show that the -1 was set on the loaded customer and that
        // the stored row keeps its 0.
        QCOMPARE(QevAlan::tamSayi(QevSqlite::query("SELECT ACCEPTEINV FROM M_CLCARD WHERE LOGICALREF = 506")->front(),
                                  "ACCEPTEINV"),
                 0);
        QCOMPARE(d->satisElemani().value("DEFINITION_", ""), "Ayşe Kasa");
        QCOMPARE(d->faturaTuru()["TEXT"], Json("Kağıt fatura"));
        QVERIFY(d->kagitFatura());
        QCOMPARE(d->hitListesi().size(), size_t(2)); // the quick-sale items
        QCOMPARE(d->kategoriler()[0]["ADI"], Json("Tümü"));
        QVERIFY(d->odakZamanlayicisi() && d->odakZamanlayicisi()->isActive());
        // The literal pins the interval itself; aktifOdakZamanlayicisi compares with the constant
        // and would follow a change of it unnoticed.
        QCOMPARE(d->odakZamanlayicisi()->interval(), 2000);
        QVERIFY(m.cagrilar("alert").empty());
    }

    // Without a predefined customer the page explains itself once and asks to be closed, before it
    // creates a held sale, starts the focus timer or sends a request.
    void onTanimliCariYoksaKapanir()
    {
        Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"] = -1;
        // Built by hand instead of through m.baslat(), because the spy has to be connected before
        // initState runs. m.durum takes ownership.
        PerakendeDurumu *d = new PerakendeDurumu;
        m.durum.reset(d);
        QSignalSpy kapat(d, &PerakendeDurumu::kapatIstendi);
        d->initState();
        // The signal may already have come during initState. wait() alone would then sit out its 3
        // seconds for a second one and fail.
        QVERIFY(kapat.count() == 1 || kapat.wait(3000));
        QCOMPARE(alertMetinleri(m.cagrilar("alert")), QStringList{Static::getLangData("on_tanimli_cari_3")});
        // Leaves time for any start-up step still pending, so the checks for absence below mean
        // something.
        QTest::qWait(50);
        QVERIFY(araSatislar().empty());
        QVERIFY(!d->odakZamanlayicisi());
        QVERIFY(m.o.sv->requests().isEmpty());
    }

    // The offer to build the quick-sale table comes only when the table is empty and stock is
    // searched off line; on line, an empty table raises no question.
    void tempListesiSorusu_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("bos");
        QTest::addColumn<bool>("soru");
        QTest::newRow("off line, empty table") << false << true << true;
        QTest::newRow("off line, filled table") << false << false << false;
        QTest::newRow("on line, empty table") << true << true << false;
    }
    void tempListesiSorusu()
    {
        QFETCH(bool, online);
        QFETCH(bool, bos);
        QFETCH(bool, soru);
        Static::ayarlarJson()["ONLINE_STOK_ISLEM"] = online;
        // The table has rows after init, so the empty case has to be made here, before the start
        // looks at it.
        if (bos)
            QVERIFY(QevSqlite::query("DELETE FROM M_VW_ITEMS_HS_TEMP"));
        m.baslat();
        const QStringList metinler = alertMetinleri(m.cagrilar("alert"));
        QCOMPARE(metinler.contains(QStringLiteral("Temp listesi oluşturulmamış. Oluşturmak ister misiniz?")), soru);
    }

    // secilen is what the picker returns, with a null Json for a closed one; pencere turns the
    // password window on, and sifre is what is typed there. Closing the picker is harmless and
    // leaves 701, but a wrong or dismissed password closes the whole page.
    void satisElemaniSecimi_data()
    {
        QTest::addColumn<Json>("secilen");
        QTest::addColumn<bool>("pencere");
        QTest::addColumn<Json>("sifre");
        QTest::addColumn<qint64>("beklenen"); // -1: the page closes
        QTest::newRow("closed picker keeps the user's own") << Json() << true << Json() << qint64(701);
        QTest::newRow("without the password window") << Json{{"LOGICALREF", 702}, {"DEFINITION_", "Mehmet"}} << false
                                                     << Json() << qint64(702);
        QTest::newRow("right password") << Json{{"LOGICALREF", 702}, {"DEFINITION_", "Mehmet"}} << true
                                        << Json("gizli-42") << qint64(702);
        // "baska" is a stored password, but that of salesman 703. The check must go by the chosen
        // 702 and not accept just any known password.
        QTest::newRow("another salesman's password") << Json{{"LOGICALREF", 702}, {"DEFINITION_", "Mehmet"}} << true
                                                     << Json("baska") << qint64(-1);
        QTest::newRow("password dismissed") << Json{{"LOGICALREF", 702}, {"DEFINITION_", "Mehmet"}} << true << Json()
                                            << qint64(-1);
    }
    void satisElemaniSecimi()
    {
        QFETCH(Json, secilen);
        QFETCH(bool, pencere);
        QFETCH(Json, sifre);
        QFETCH(qint64, beklenen);
        Static::ayarlarJsonSistem()["SATIS_ELEMANI_SECIM_TURU"] = 2;
        Static::ayarlarJsonSistem()["PERAKENDE_YETKI_PENCERESI"] = pencere;
        // Passwords at rest are enciphered: the check reads them back.
        QVERIFY(satirEkle("M_USER", BllKullanici::kayitIcinHazirla(
                                        Json{{"ID", 8}, {"SLSMAN_REF", 702}, {"SLSMAN_PASSWORD", "gizli-42"}})));
        QVERIFY(satirEkle("M_USER", BllKullanici::kayitIcinHazirla(
                                        Json{{"ID", 9}, {"SLSMAN_REF", 703}, {"SLSMAN_PASSWORD", "baska"}})));
        // The picker is replaced by a plain QWidget, which is why the title recorded for it below
        // is "QWidget".
        m.sayfaKoy(QStringLiteral("SatisElemanListesiPage"), [](const Json &) -> QWidget * { return new QWidget; });
        // Answers are used in the order the pages open, picker first. Where no password window
        // follows, the second answer is simply left over.
        m.dialogs->cevapla(secilen);
        m.dialogs->cevapla(sifre);
        PerakendeDurumu *d = m.baslat();
        const auto sayfalar = m.cagrilar("page");
        QVERIFY(!sayfalar.empty());
        QCOMPARE(sayfalar[0].baslik, QStringLiteral("QWidget"));
        // A second page is expected only if somebody was picked and the window is switched on. A
        // null Json is not an object, so a closed picker gives 1.
        QCOMPARE(sayfalar.size(), size_t(secilen.is_object() && pencere ? 2 : 1));
        if (sayfalar.size() == 2)
            QCOMPARE(sayfalar[1].baslik, QStringLiteral("PerakendeSifrePage"));
        // A refused password shuts the page without an alert and without ever becoming ready.
        if (beklenen < 0) {
            QVERIFY(d->kapaniyor());
            QVERIFY(!d->hazir());
            QVERIFY(m.cagrilar("alert").empty());
        } else {
            QVERIFY(d->hazir());
            QCOMPARE(QevAlan::tamSayi(d->satisElemani(), "LOGICALREF"), beklenen);
        }
    }

    // Goes through the places a price can come from: the row's own FIYAT_OBJ, then none at all,
    // then the price list. The lines pile up in one sale, so the later checks include CAY.500.
    void satirFiyati()
    {
        PerakendeDurumu *d = m.baslat();
        // The price of the row's FIYAT_OBJ when the row has none.
        Json satir = cayGrubu(d);
        // With PRICE gone, FIYAT_OBJ is the price left on the row.
        satir.erase("PRICE");
        satir["FIYAT_OBJ"] = Json{{"PRICE", 12.5}, {"INCVAT", 1}, {"CURRENCY", 160}};
        QCOMPARE(calistir(d->siparisDetayEkle(satir, 2.0, std::nullopt, std::nullopt, true)), 1);
        QCOMPARE(satirlar().size(), size_t(1));
        QCOMPARE(QevAlan::ondalik(satirlar()[0], "AMOUNT"), 2.0);
        // 2 x 12.5 = 25.0: with INCVAT 1 nothing is added on top of the price.
        QCOMPARE(d->satirToplamlari().tutar("GENEL_TOPLAM"), 25.0);

        // No price anywhere and no right to add it: refused.
        m.dialogs->temizle();
        // SKR.1 is found but has no price yet, so the scan ends in the notice and the sale keeps
        // its single line.
        m.okut(QStringLiteral("SKR.1"));
        QCOMPARE(alertMetinleri(m.cagrilar("alert")), QStringList{Static::getLangData("uyari_fiyat_bulunamadi")});
        QCOMPARE(PosMakinesi::satirKodlari(), QStringList{"CAY.500"});

        // The price list's price of the item for the customer.
        QVERIFY(satirEkle("M_ITEM_PRICE_LIST", Json{{"LOGICALREF", 91}, {"CARDREF", 13}, {"PTYPE", 2}, {"ACTIVE", 0},
                                                    {"UOMREF", 5}, {"PAYPLANREF", 0}, {"PRICE", 7.0}, {"CURRENCY", 160},
                                                    {"INCVAT", 1}, {"CLIENTCODE", ""}, {"CLSPECODE", ""},
                                                    {"UNITCONVERT", 0}, {"PRIORITY", 0},
                                                    {"BEGDATE", "2020-01-01T00:00:00.000"},
                                                    {"ENDDATE", "2099-12-31T00:00:00.000"}}));
        // The same code as before, now accepted: the row just added for CARDREF 13 prices it. Its
        // dates run from 2020 to 2099 so that the result does not depend on the day the test runs.
        m.okut(QStringLiteral("SKR.1"));
        QCOMPARE(PosMakinesi::satirKodlari(), (QStringList{"CAY.500", "SKR.1"}));
    }

    // The counterpart of the refusal in satirFiyati: with the right granted, the same unpriced
    // SKR.1 becomes a line without any alert.
    void fiyatsizUrunYetkiyleEklenir()
    {
        const Json agac{{"YETKI_ROOT", {{"BELGE_YETKI", {{"FIYATI_OLMAYAN_URUNLERI_LISTEYE_EKLEYEBILSIN", 1}}}}}};
        // The rights tree is kept as text in the local storage and is written before the start, so
        // the state begins with the right in place.
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump()))));
        m.baslat();
        m.okut(QStringLiteral("SKR.1"));
        QCOMPARE(PosMakinesi::satirKodlari(), QStringList{"SKR.1"});
        QVERIFY(m.cagrilar("alert").empty());
    }

    // Checks the copy of the lines kept in the held sale's DETAYLAR_JSON, then the "+" and "-"
    // typed into the search box, down to the deletion of the line.
    void satisKopyasiVeArtiEksi()
    {
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        Rows satis = araSatislar();
        const Json detaylar = Json::parse(QevAlan::duzMetin(satis[0], "DETAYLAR_JSON").toStdString());
        QCOMPARE(detaylar.size(), size_t(1));
        QCOMPARE(detaylar[0]["STOCK_CODE"], Json("CAY.500"));
        QCOMPARE(QevAlan::ondalik(satis[0], "GENEL_TOPLAM"), d->satirToplamlari().tutar("GENEL_TOPLAM"));
        QVERIFY(d->satirToplamlari().tutar("GENEL_TOPLAM") > 0);
        QVERIFY(d->kayitHazir());

        // A line without a quantity counts as 1: "+" makes it 2.
        QVERIFY(QevSqlite::query("UPDATE M_ORDER_LINE SET AMOUNT = NULL"));
        // The quantity was emptied directly in the table, so the lines are read again for the
        // state to see the NULL.
        calistir(d->detayListele(false, false));
        // The sign arrives as typed text and is acted on without Enter. The missing quantity
        // counts as 1, so 1 + 1 = 2.
        d->aramaMetniDegisti(QStringLiteral("+"));
        QTRY_COMPARE(QevAlan::ondalik(satirlar()[0], "AMOUNT"), 2.0);
        // Waits until the box has been emptied, so the "-" that follows does not meet a "+" still
        // being handled.
        QTRY_COMPARE(d->aramaMetni(), QString());
        d->aramaMetniDegisti(QStringLiteral("-"));
        QTRY_COMPARE(QevAlan::ondalik(satirlar()[0], "AMOUNT"), 1.0);
        // From 1 the "-" removes the line instead of leaving one with quantity 0.
        d->aramaMetniDegisti(QStringLiteral("-"));
        QTRY_VERIFY(satirlar().empty());
        QTRY_COMPARE(satirSayisi("M_LOG"), 1); // the deletion is audited
        // The copy has to follow the deletion too, back to the empty list of a new sale.
        QTRY_COMPARE(QevAlan::duzMetin(araSatislar()[0], "DETAYLAR_JSON"), QStringLiteral("[]"));
    }

    // The held sale's copy follows every change of its lines (a line added, a quantity
    // raised, an older line changed, one deleted), each line's text as its record gives
    // it; and after a crash that lost the last copy, the restart reads the sale back
    // whole from its lines.
    void satisKopyasiSatirlariIzlerVeCokmedenSonraOkunur()
    {
        PerakendeDurumu *d = m.baslat();
        // Compares the stored copy with the lines in memory and returns an empty text when they
        // agree, otherwise the difference, which QCOMPARE then prints. It first waits for a copy
        // still being written. d is captured by reference because it is pointed at a new state
        // after the restart below.
        const auto kopyaSatirlarla = [&d] {
            calistir(d->araSatisKopyasiBitti());
            const auto satis = QevSqlite::query("SELECT DETAYLAR_JSON AS D, GENEL_TOPLAM AS T FROM M_ARASATIS WHERE PK_ID = ?",
                                                {d->araSatisId()});
            if (!satis || satis->size() != 1)
                return QStringLiteral("no held sale");
            // Both sides are keyed by PK_ID, so the order of the lines does not matter while any
            // differing field does.
            std::map<qint64, Json> kopya, satirlar;
            for (const Json &s : Json::parse(QevAlan::duzMetin(satis->front(), "D").toStdString()))
                kopya[s.value("PK_ID", qint64(-1))] = s;
            for (const M_ORDER_LINE &s : d->satirToplamlari().DETAYLAR)
                satirlar[s.getInt("PK_ID").value_or(-1)] = s.toJson();
            if (kopya != satirlar)
                return QStringLiteral("the copy %1 is not the lines %2")
                    .arg(toQString(Json(kopya).dump()), toQString(Json(satirlar).dump()));
            if (QevAlan::ondalik(satis->front(), "T") != d->satirToplamlari().tutar("GENEL_TOPLAM"))
                return QStringLiteral("the copy's total is not the sale's");
            return QString();
        };
        m.okut(QStringLiteral("CAY.500"));
        QCOMPARE(kopyaSatirlarla(), QString());
        m.okut(QStringLiteral("8690000000031"));
        m.okut(QStringLiteral("2712345012507"));
        QCOMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(3));
        QCOMPARE(kopyaSatirlarla(), QString());
        // Remembered before the "+", which raises the first line in DETAYLAR. An empty quantity is
        // read as 1 here, matching how the sign treats it.
        const double miktar = d->satirToplamlari().DETAYLAR.front().getReal("AMOUNT").value_or(1.0);
        d->aramaMetniDegisti(QStringLiteral("+"));
        QTRY_COMPARE(d->satirToplamlari().DETAYLAR.front().getReal("AMOUNT").value_or(0), miktar + 1);
        QCOMPARE(kopyaSatirlarla(), QString());
        // The oldest line changed behind the sale's back, then the lines read again.
        QVERIFY(QevSqlite::exec("UPDATE M_ORDER_LINE SET STOCK_NAME = 'Çay 1 kg' WHERE STOCK_CODE = 'CAY.500'"));
        // Reading the lines again must also renew the copy of a line that was changed outside the
        // sale.
        calistir(d->detayListele(false, false));
        QCOMPARE(kopyaSatirlarla(), QString());
        calistir(d->detaySil(d->satirToplamlari().DETAYLAR.back().getInt("PK_ID").value_or(-1)));
        QCOMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(2));
        QCOMPARE(kopyaSatirlarla(), QString());

        // The program ends without its last copy written.
        const qint64 ara = d->araSatisId();
        const QStringList kodlar = PosMakinesi::satirKodlari();
        // The state goes before the copy is emptied, so nothing it does while closing can put the
        // copy right again.
        m.durum.reset();
        QVERIFY(QevSqlite::exec("UPDATE M_ARASATIS SET DETAYLAR_JSON = '[]', GENEL_TOPLAM = 0 WHERE PK_ID = ?", {ara}));
        // The new state finds the same held sale with an empty copy. It must rebuild the two lines
        // from M_ORDER_LINE rather than trust the "[]", and write the copy anew.
        d = m.baslat();
        QVERIFY(d->hazir());
        QCOMPARE(d->araSatisId(), ara);
        QCOMPARE(PosMakinesi::satirKodlari(), kodlar);
        QCOMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(2));
        QCOMPARE(kopyaSatirlarla(), QString());
    }

    // F6 puts the current sale aside and opens an empty one, araSatisSec returns to an earlier
    // one, and F10 deletes the current one after a question.
    void bekleyenSatislar()
    {
        PerakendeDurumu *d = m.baslat();
        // The key counts as handled even though an empty sale is not put aside and no second one
        // appears.
        QVERIFY(d->tusBasildi(Qt::Key_F6)); // nothing to hold
        QTest::qWait(50);
        QCOMPARE(araSatislar().size(), size_t(1));

        m.okut(QStringLiteral("CAY.500"));
        // Taken before F6, so that the change to another sale can be recognised by its PK_ID.
        const Json ilk = d->mevcutAraSatis();
        QVERIFY(d->tusBasildi(Qt::Key_F6));
        QTRY_COMPARE(araSatislar().size(), size_t(2));
        QTRY_VERIFY(d->araSatisId() != QevAlan::tamSayi(ilk, "PK_ID"));
        QVERIFY(d->satirToplamlari().DETAYLAR.empty());
        m.okut(QStringLiteral("2712345012507"));
        QCOMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(1));
        QCOMPARE(d->satirToplamlari().DETAYLAR[0].getInt("STOCKREF"), 11);

        // Back to the first sale: its single line is item 10 again, and the label's item 11 stays
        // with the second sale.
        calistir(d->araSatisSec(araSatislar()[0]));
        QCOMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(1));
        QCOMPARE(d->satirToplamlari().DETAYLAR[0].getInt("STOCKREF"), 10);

        // F10 answered no keeps everything; yes removes the sale and its lines.
        m.dialogs->temizle();
        m.dialogs->cevapla(false);
        QVERIFY(d->tusBasildi(Qt::Key_F10));
        // A "no" changes nothing that could be polled for, hence a fixed wait.
        QTest::qWait(50);
        // satirlar() reads the lines of both held sales, one each, so 2 means neither sale lost
        // anything.
        QCOMPARE(satirlar().size(), size_t(2));
        m.dialogs->cevapla(true);
        QVERIFY(d->tusBasildi(Qt::Key_F10));
        QTRY_COMPARE(araSatislar().size(), size_t(1));
        QCOMPARE(PosMakinesi::satirKodlari(), QStringList{"2712345"});
        QTRY_COMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(1)); // the next held sale
        QCOMPARE(alertMetinleri(m.cagrilar("alert")),
                 (QStringList{Static::getLangData("detaylar_silinecektir"), Static::getLangData("detaylar_silinecektir")}));
    }

    // tusBasildi returns true when it takes the key as a shortcut and false when the key is left
    // to others. The answer does not depend on there being something to do: Delete is taken even
    // without lines.
    void kisayollar()
    {
        PerakendeDurumu *d = m.baslat();
        QVERIFY(!d->tusBasildi(Qt::Key_A));
        QVERIFY(!d->tusBasildi(Qt::Key_Return));
        QVERIFY(d->tusBasildi(Qt::Key_Delete)); // no lines: nothing
        QTest::qWait(30);

        m.okut(QStringLiteral("CAY.500"));
        // Keeps the two adds apart in time, since the next step depends on which line is the
        // newest.
        QTest::qWait(5);
        m.okut(QStringLiteral("2712345012507"));
        QVERIFY(d->tusBasildi(Qt::Key_Delete));
        QTRY_COMPARE(PosMakinesi::satirKodlari(), QStringList{"CAY.500"}); // the newest went

        m.dialogs->temizle();
        // F2 gets no further than the notice about the bank account here, and the line stays.
        QVERIFY(d->tusBasildi(Qt::Key_F2));
        QTRY_COMPARE(alertMetinleri(m.cagrilar("alert")), QStringList{Static::getLangData("uyari_banka_hesabi")});
        // F8 asks about the campaigns first; "no" has to leave the lines as they are.
        m.dialogs->cevapla(false);
        QVERIFY(d->tusBasildi(Qt::Key_F8));
        // The notice from F2 is still on record, so the question is the second alert, at index 1.
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(2));
        QCOMPARE(m.cagrilar("alert")[1].metin, Static::getLangData("sor_kampanya_uygulama"));
        QCOMPARE(PosMakinesi::satirKodlari(), QStringList{"CAY.500"});
    }

    // Starting the focus timer twice must not leave two running.
    void tekOdakZamanlayicisi()
    {
        PerakendeDurumu *d = m.baslat();
        // Connected after the start, so the signal sent during start-up is not counted.
        QSignalSpy odak(d, &PerakendeDurumu::odaklan);
        d->focusTimerAc();
        d->focusTimerAc();
        QCOMPARE(aktifOdakZamanlayicisi(d), 1);
        // Each focusTimerAc asks for the focus at once, which gives the 2. The timer itself needs
        // 2 seconds to fire and adds nothing here.
        QCOMPARE(odak.count(), 2);
        d->focusTimerKapat();
        QCOMPARE(aktifOdakZamanlayicisi(d), 0);
        // Each line add holds the timer and starts it again.
        m.okut(QStringLiteral("CAY.500"));
        // The timer was stopped just above, so it is the added line that started it again, and
        // started just one.
        QCOMPARE(aktifOdakZamanlayicisi(d), 1);
    }

    // Covers the title and the header's buttons: end-of-day date, return mode and rebuilding the
    // quick-sale table.
    void baslikEylemleri()
    {
        PerakendeDurumu *d = m.baslat();
        QVERIFY(d->baslikMetni().startsWith(QevAlan::duzMetin(d->mevcutAraSatis(), "PK_ID") + QStringLiteral(" - ")));
        QVERIFY(!d->baslikMetni().contains(QStringLiteral("SFT")));

        // The moon: yes makes now the end-of-day date.
        m.dialogs->temizle();
        m.dialogs->cevapla(true);
        calistir(d->gunSonuTarihiSor());
        QVERIFY(m.cagrilar("alert")[0].baslik.startsWith(QStringLiteral("Uyarı     |     ")));
        QCOMPARE(m.cagrilar("alert")[0].metin, Static::getLangData("gun_sonu_tarihi_degisecektir"));
        // Compared within a minute, because the stored time and the present one are taken at
        // different moments.
        QVERIFY(qAbs(QevLocalStorage().getGunSonuTarihi().secsTo(QDateTime::currentDateTime())) < 60);

        // The return button: asked when turned on, not when turned off.
        m.dialogs->cevapla(false);
        calistir(d->iadeDegistir());
        QVERIFY(!d->iade());
        m.dialogs->cevapla(true);
        calistir(d->iadeDegistir());
        QVERIFY(d->iade());
        // Remembered so that turning the return off can be shown to ask nothing. No answer is
        // queued for it either.
        const size_t sorular = m.cagrilar("alert").size();
        calistir(d->iadeDegistir());
        QVERIFY(!d->iade());
        QCOMPARE(m.cagrilar("alert").size(), sorular);

        // The cart: a second press while the table is being built does nothing.
        QevGorev::baslat(d->tempStokListeOlustur());
        // The build may already be over at this point, and then there is nothing to overlap with.
        // If it is running, the second call must return at once, which shows in the flag still
        // being set after it was waited for.
        if (d->tempListesiOlusturuluyor()) {
            calistir(d->tempStokListeOlustur());
            QVERIFY(d->tempListesiOlusturuluyor());
        }
        QTRY_VERIFY(!d->tempListesiOlusturuluyor());
        // A finished build leaves its date in the local storage.
        QVERIFY(!QevLocalStorage().getLocalStorage(BllStokKartiHs::tarihAnahtari()).isEmpty());
    }

    // The button shows when the serial and variant search is on, or when the options are fixed and
    // SERILOT_ARAMA_AKTIFLIK permits it. Pressing it switches the search only in the fixed case.
    void slvDugmesi()
    {
        PerakendeDurumu *d = m.baslat();
        QVERIFY(!d->slvGorunur());
        d->aramaParametreleri()["SERI_VARYANT_ARAMA"] = true;
        QVERIFY(d->slvGorunur());
        m.dialogs->temizle();
        calistir(d->slvBasildi()); // free options: only the explanation
        QCOMPARE(m.cagrilar("alert")[0].baslik, QStringLiteral("Bilgi"));
        QVERIFY(d->aramaParametreleri()["SERI_VARYANT_ARAMA"].get<bool>());

        Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERINI_KISITLA"] = true;
        Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"]["SERILOT_ARAMA_AKTIFLIK"] = true;
        // Turned off so that the button's visibility now rests on the setting alone, and so that
        // the press has something to turn on.
        d->aramaParametreleri()["SERI_VARYANT_ARAMA"] = false;
        QVERIFY(d->slvGorunur());
        calistir(d->slvBasildi());
        QVERIFY(d->aramaParametreleri()["SERI_VARYANT_ARAMA"].get<bool>());
        // One press has to reach three places: the running state, the system settings and the
        // options saved in the local storage.
        QCOMPARE(Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"]["SERI_VARYANT_ARAMA"], Json(true));
        const Json kayitli = Json::parse(
            QevLocalStorage().getLocalStorage(QStringLiteral("aramaParametreleri")).toStdString(), nullptr, false);
        QCOMPARE(kayitli.value("SERI_VARYANT_ARAMA", false), true);
        // Still the one explanation from the first press; the switch itself shows no alert.
        QCOMPARE(m.cagrilar("alert").size(), size_t(1));
    }

    void kapanirkenAramaSecenekleriSaklanir()
    {
        PerakendeDurumu *d = m.baslat();
        d->aramaParametreleri()["KODU"] = false;
        // Destroying the state is what saves the options, so the stored text is read only
        // afterwards.
        m.durum.reset();
        const Json kayitli = Json::parse(QevLocalStorage().getLocalStorage(QStringLiteral("aramaParametreleri")).toStdString(),
                                         nullptr, false);
        // The default is true, so a missing key fails the test just as a wrong value does.
        QCOMPARE(kayitli.value("KODU", true), false);
    }
};

// Registers the class with the test runner; the moc include below supplies the meta-object code of
// the class defined in this .cpp.
QEV_TEST_CLASS(PerakendeSatisTest)
#include "perakendesatistest.moc"
