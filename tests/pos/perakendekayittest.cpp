// Closing a sale outside the register modes: the empty-sale and tax-data checks, the
// retail invoice and its collections (cash, card, a split payment, none on account), the
// held sale replaced by the next one, a return, and F1 held down.
#include "posfixture.h"
#include "business/bllyazici.h"
#include "classes/qevbaglantidurumu.h"
#include "qevtestregistry.h"

#include <QRegularExpression>
#include <QtTest>

using namespace postest;

namespace {


// A key pressed and the save it starts waited for; the spy stands before the press, as the
// save may end before the key's handler returns.
bool tusVeKayit(PerakendeDurumu *d, Qt::Key tus)
{
    QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
    // A key that is not taken starts no save, so the helper returns at once instead of waiting out
    // the five seconds.
    if (!d->tusBasildi(tus))
        return false;
    return bitti.count() > 0 || bitti.wait(5000);
}

} // namespace

// The tests drive the sale by keys or by kaydet and then read the local tables back. A line of a
// held sale has ORDFICHEREF -1; storing the sale gives it the PK_ID of the invoice, and most
// checks on what was or was not stored rest on that difference.
class PerakendeKayitTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // Mode 1 is the starting point for each test here; one that needs another mode overwrites
        // it before it calls baslat.
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = 1;
    }
    void cleanup() { m.kapat(); }

    // Each row is a sale that must be refused. tur is passed on as the second argument of kaydet,
    // and form tells whether the refusal also opens the customer's form so that the data can be
    // completed.
    void bosluklar_data()
    {
        QTest::addColumn<int>("mod");
        QTest::addColumn<bool>("satirli");
        QTest::addColumn<int>("tur");
        QTest::addColumn<qint64>("cari");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<int>("form"); // customer forms opened
        // A translation key stands between "{" and "}".
        QTest::newRow("empty sale") << 1 << false << 1 << qint64(506) << QStringLiteral("- {uyari_bos_fis_kayit} \r\n") << 0;
        QTest::newRow("predefined customer on account")
            << 1 << true << 2 << qint64(506) << QStringLiteral("- {perakende_carisine_aktarma} \r\n") << 0;
        QTest::newRow("invoice mode, predefined customer, no card")
            << 3 << true << 1 << qint64(506) << QStringLiteral("- Ön tanımlı cariye fatura kesemezsiniz \r\n") << 1;
        QTest::newRow("register and invoice mode, customer without numbers")
            << 6 << true << 1 << qint64(508)
            << QStringLiteral("- Seçilen müşterinin vergi kimlik numarası veya TCKNO bilgisi girilmemiş \r\n") << 1;
    }
    // A refusal must give exactly one alert with the expected text, store no invoice and leave the
    // sale ready for another try.
    void bosluklar()
    {
        QFETCH(int, mod);
        QFETCH(bool, satirli);
        QFETCH(int, tur);
        QFETCH(qint64, cari);
        QFETCH(QString, mesaj);
        QFETCH(int, form);
        // A key in braces is swapped for its translation at run time, so the check holds in
        // whatever language is loaded. A message without braces, such as the one about the
        // predefined customer, is compared as it stands.
        static const QRegularExpression anahtar(QStringLiteral("\\{([a-z_]+)\\}"));
        if (const auto e = anahtar.match(mesaj); e.hasMatch())
            mesaj.replace(e.captured(0), Static::getLangData(e.captured(1)));
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = mod;
        QVERIFY(PosMakinesi::cari(508, "Numarasız Müşteri", Json{{"TCKNO", ""}, {"TAXNR", ""}}));
        // A blank widget stands in for the customer form, so the test counts the opening without
        // building the real page.
        m.sayfaKoy(QStringLiteral("MusteriYonetimPage"), [](const Json &) -> QWidget * { return new QWidget; });
        PerakendeDurumu *d = m.baslat();
        if (satirli)
            m.okut(QStringLiteral("CAY.500"));
        // The sale starts on customer 506. For another one the held sale is copied, changed,
        // written to its table and selected again, so that the table and the screen agree on the
        // customer.
        if (cari != 506) {
            Json satis = d->mevcutAraSatis();
            satis["CARI_ID"] = cari;
            QVERIFY(satirEkle("M_ARASATIS", satis));
            calistir(d->araSatisSec(satis));
        }
        // Cleared after the set-up, so that the counts below hold only what kaydet itself opened.
        m.dialogs->temizle();
        QVERIFY(!calistir(d->kaydet(std::nullopt, tur)));
        QCOMPARE(int(m.cagrilar("page").size()), form);
        const auto alertler = m.cagrilar("alert");
        QCOMPARE(alertler.size(), size_t(1));
        QCOMPARE(alertler[0].baslik, Static::getLangData("uyari"));
        QCOMPARE(alertler[0].metin, mesaj);
        QVERIFY(fisler().empty());
        // A refusal must release the save, or the keys would stay dead after the user has
        // corrected the sale.
        QVERIFY(d->kayitHazir());
    }

    // This follows one cash sale through all it touches: the invoice, its lines, the collection,
    // the held sale and the state of the screen.
    void nakitSatisFaturaVeTahsilatOlur()
    {
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        m.okut(QStringLiteral("2712345012507"));
        const qint64 satis = d->araSatisId();
        // The total is read before the key, because the save empties the lines it is computed
        // from.
        const double toplam = d->satirToplamlari().tutar("GENEL_TOPLAM");
        QVERIFY(tusVeKayit(d, Qt::Key_F1));

        const Rows f = fisler();
        QCOMPARE(f.size(), size_t(1));
        // M_TYPE 2 with TRCODE 7 is the retail invoice; a return is stored with TRCODE 2 instead,
        // as iadeKoduIle shows.
        QCOMPARE(QevAlan::tamSayi(f[0], "M_TYPE"), 2);
        QCOMPARE(QevAlan::tamSayi(f[0], "TRCODE"), 7);
        QCOMPARE(QevAlan::tamSayi(f[0], "IS_SYNC"), 0);
        QCOMPARE(QevAlan::tamSayi(f[0], "CLIENTREF"), 506);
        QCOMPARE(QevAlan::ondalik(f[0], "NETTOTAL"), toplam);
        // The fallback is -9 and not -1, since -1 is what the lines of held sales carry: a missing
        // key must match no line instead of matching those.
        const qint64 pk = QevAlan::tamSayi(f[0], "PK_ID").value_or(-9);
        // Both scanned lines now belong to the invoice, and none is left behind as a held line.
        QCOMPARE(satirlar("ORDFICHEREF = ?", {pk}).size(), size_t(2));
        QVERIFY(satirlar("ORDFICHEREF = -1").empty());

        const Rows t = tahsilatlar();
        QCOMPARE(t.size(), size_t(1));
        // CP_TYPE 1 is money coming in, against 2 for a return, and M_TYPE 1 is cash, against 4
        // for the card payment in kartVeCariHesap.
        QCOMPARE(QevAlan::tamSayi(t[0], "CP_TYPE"), 1);
        QCOMPARE(QevAlan::tamSayi(t[0], "M_TYPE"), 1);
        QCOMPARE(QevAlan::ondalik(t[0], "TOTAL"), toplam);
        QCOMPARE(QevAlan::tamSayi(t[0], "CSCARD_ID"), 1); // the user's cash box

        // The held sale went; a new empty one is on screen.
        const Rows kalan = araSatislar();
        QCOMPARE(kalan.size(), size_t(1));
        QCOMPARE(QevAlan::duzMetin(kalan[0], "DETAYLAR_JSON"), QStringLiteral("[]"));
        Q_UNUSED(satis);
        QVERIFY(d->satirToplamlari().DETAYLAR.empty());
        // The last total has to be kept apart from the lines, as these are already empty at this
        // point.
        QCOMPARE(d->sonSatisToplami(), toplam);
        QVERIFY(d->mesgulDegil());
        QVERIFY(d->kayitHazir());
    }

    // The lines of the next sale cannot be read after a stored sale: F1 and F2 work again,
    // and the stored sale's lines are gone from the screen, so a second F1 stores nothing.
    void aFailedReloadAfterTheSaveLeavesTheKeysWorkingOnNoOldLines()
    {
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        QVERIFY(!d->satirToplamlari().DETAYLAR.empty());
        // The next held sale gets a line no record reads (a text for its quantity).
        QVERIFY(QevSqlite::exec("CREATE TRIGGER bozuk AFTER INSERT ON M_ARASATIS BEGIN INSERT INTO M_ORDER_LINE "
                                "(ORDFICHEREF, CLIENTREF, ARA_SATIS_ID, AMOUNT) VALUES (-1, 506, NEW.PK_ID, 'abc'); END"));
        // The trigger works because SQLite stores a text that is no number even in a numeric
        // column. The insert succeeds and the sale is stored; it is the reading of the next sale's
        // lines that fails, so the save still reports its end.
        QVERIFY(tusVeKayit(d, Qt::Key_F1));
        QVERIFY(QevSqlite::exec("DROP TRIGGER bozuk"));
        QCOMPARE(fisler().size(), size_t(1));
        // The end of the save may be signalled before the failed reading is over, so the state is
        // polled and not read once.
        QTRY_VERIFY(d->kayitHazir() && d->mesgulDegil());
        QVERIFY(d->satirToplamlari().DETAYLAR.empty());
        m.dialogs->temizle();
        d->tusBasildi(Qt::Key_F1);
        // The second F1 meets an empty sale: it brings one alert, and the number of invoices stays
        // at one.
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(fisler().size(), size_t(1));
    }

    // The sale is stored in one transaction: a refusal at any of its writes leaves nothing
    // of it (no invoice, no collection, the lines and the held sale as they were), shows
    // the error and lets F1 be pressed again, which then stores it once.
    void birYazmaReddedilirseHicbiriKalmaz_data()
    {
        // tetik holds the middle part of a CREATE TRIGGER statement, the moment, the event and the
        // table; the test adds the name and the body.
        QTest::addColumn<QString>("tetik");
        QTest::newRow("the invoice") << QStringLiteral("BEFORE INSERT ON M_ORDER_FICHE");
        QTest::newRow("the customer's balance") << QStringLiteral("BEFORE UPDATE ON M_CLCARD");
        // The condition lets the first collection in and refuses the second, so there is a
        // collection already written that has to be undone.
        QTest::newRow("the second collection")
            << QStringLiteral("BEFORE INSERT ON M_COLLECTION_PAYMENT WHEN (SELECT count(*) FROM M_COLLECTION_PAYMENT) >= 1");
        QTest::newRow("the held sale's removal") << QStringLiteral("BEFORE DELETE ON M_ARASATIS");
        QTest::newRow("the next empty sale") << QStringLiteral("BEFORE INSERT ON M_ARASATIS");
    }
    void birYazmaReddedilirseHicbiriKalmaz()
    {
        QFETCH(QString, tetik);
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        m.okut(QStringLiteral("8690000000031"));
        const qint64 satis = d->araSatisId();
        // Whole rows are kept from before the attempt, so a change in any of their fields shows
        // up, not just a change in their number.
        const Rows araOnce = araSatislar();
        const Rows satirOnce = satirlar();
        const Json cariOnce = QevSqlite::query("SELECT DEBIT, CREDIT, DOVIZLI_BAKIYE FROM M_CLCARD WHERE LOGICALREF = 506")->at(0);
        std::vector<OdemeListesi> parcalar(2);
        for (OdemeListesi &p : parcalar) {
            p.set("ISLEM_TIPI", 1);
            p.set("VERILEN_TUTAR", 45.0);
        }
        // RAISE(ABORT) undoes only the statement that fired it and leaves the transaction open, so
        // the earlier writes vanish only if the save rolls back. The trigger is created after
        // baslat, because the first held sale has to be inserted without being refused.
        QVERIFY(QevSqlite::exec("CREATE TRIGGER red " + toStd(tetik) + " BEGIN SELECT RAISE(ABORT, 'red'); END"));
        m.dialogs->temizle();
        // A receipt's call that found no server just before: the local store's failure is
        // still told as what it is, not as an unreachable server.
        QevBaglantiDurumu::setSonCagriUlasamadi(true);
        QVERIFY(!calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi, parcalar)));
        // The flag is static and would carry over into later work, so it is put back at once.
        QevBaglantiDurumu::setSonCagriUlasamadi(false);

        QVERIFY(fisler().empty());
        QVERIFY(tahsilatlar().empty());
        QCOMPARE(satirlar(), satirOnce); // still under the held sale, unbound
        QCOMPARE(araSatislar(), araOnce);
        QCOMPARE(QevSqlite::query("SELECT DEBIT, CREDIT, DOVIZLI_BAKIYE FROM M_CLCARD WHERE LOGICALREF = 506")->at(0), cariOnce);
        QVERIFY(alertMetinleri(m.cagrilar("alert")).contains(QStringLiteral("İşlem sırasında bir hata oluştu!")));
        // The same held sale must still be on screen with both lines, so that the user can simply
        // press the key again.
        QCOMPARE(d->araSatisId(), satis);
        QCOMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(2));
        QVERIFY(d->mesgulDegil());
        QVERIFY(d->kayitHazir());

        QVERIFY(QevSqlite::exec("DROP TRIGGER red"));
        // The same two payments are used again. The counts below would show any trace of the
        // refused attempt as a second invoice or a third collection.
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi, parcalar)));
        QCOMPARE(fisler().size(), size_t(1));
        QCOMPARE(tahsilatlar().size(), size_t(2));
        const qint64 pk = QevAlan::tamSayi(fisler()[0], "PK_ID").value_or(-9);
        QCOMPARE(satirlar("ORDFICHEREF = ?", {pk}).size(), size_t(2));
        QCOMPARE(araSatislar().size(), size_t(1));
        QCOMPARE(QevAlan::duzMetin(araSatislar()[0], "DETAYLAR_JSON"), QStringLiteral("[]")); // the next, empty
        QVERIFY(d->satirToplamlari().DETAYLAR.empty());
    }

    // Two sales are held at once, and their lines stand in the same table with ORDFICHEREF -1. The
    // save has to pick its own lines by held sale, as that value alone would take both.
    void yalnizcaO_SatisinSatirlariBaglanir()
    {
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        QVERIFY(d->tusBasildi(Qt::Key_F6));
        // The new held sale is written after the key returns. Scanning before it exists could put
        // the second item on the first sale.
        QTRY_COMPARE(araSatislar().size(), size_t(2));
        m.okut(QStringLiteral("2712345012507"));
        calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi));
        QCOMPARE(fisler().size(), size_t(1));
        // The other held sale keeps its line and becomes the sale on screen.
        QCOMPARE(PosMakinesi::satirKodlari().size(), 2);
        QCOMPARE(satirlar("ORDFICHEREF = -1").size(), size_t(1));
        // Item 10 is the CAY.500 scanned into the first sale, so the right line was left behind.
        QCOMPARE(QevAlan::tamSayi(satirlar("ORDFICHEREF = -1")[0], "STOCKREF"), 10);
        // The remaining sale is loaded after the save, so its single line is waited for.
        QTRY_COMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(1));
    }

    void kartVeCariHesap()
    {
        // The account is added before baslat, so that it is there when the sale screen gathers its
        // card accounts.
        QVERIFY(satirEkle("M_BANK_ACC", Json{{"LOGICALREF", 61}, {"BANKREF", 6}, {"DEFINITION_", "POS Ziraat"},
                                            {"SPECODE", "POS"}, {"CODE", "B1"}}));
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        // F2 is tested with exactly one card account, the case in which the payment can go to it
        // without a choice; with any other number the test is skipped.
        if (d->kartHesaplari().size() != 1)
            QSKIP("the user's bank accounts are narrowed by rights this machine does not set");
        QVERIFY(tusVeKayit(d, Qt::Key_F2));
        const Rows t = tahsilatlar();
        QCOMPARE(t.size(), size_t(1));
        // A card payment is booked as M_TYPE 4 and names the bank account, 61.
        QCOMPARE(QevAlan::tamSayi(t[0], "M_TYPE"), 4);
        QCOMPARE(QevAlan::tamSayi(t[0], "BANKACC_REF"), 61);
    }

    // Customer 501 is used because the predefined customer 506 may not buy on account, a case that
    // bosluklar covers. The invoice is stored in the customer's name and no collection is written.
    void cariHesabaAktarimTahsilatsiz()
    {
        PerakendeDurumu *d = m.baslat();
        Json satis = d->mevcutAraSatis();
        satis["CARI_ID"] = 501;
        QVERIFY(satirEkle("M_ARASATIS", satis));
        calistir(d->araSatisSec(satis));
        m.okut(QStringLiteral("CAY.500"));
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::cariHesabaAktarim)));
        QCOMPARE(fisler().size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(fisler()[0], "CLIENTREF"), 501);
        QVERIFY(tahsilatlar().empty());
        QVERIFY(d->onTanimliCariSecili()); // the customer was reset
    }

    // Another customer's sale asks the server's risk figures: within the limit it is
    // stored; over it with the action "ask" the answer decides; with "refuse" a note says
    // why and nothing is stored. The cash-sale customer is never checked.
    void riskKontrolu_data()
    {
        // cevap does two jobs: a null means that no question is expected, and any other value is
        // the answer queued for the one question that is.
        QTest::addColumn<qint64>("cari");
        QTest::addColumn<double>("kalan");
        QTest::addColumn<int>("aksiyon");
        QTest::addColumn<Json>("cevap");
        QTest::addColumn<bool>("kaydedildi");
        QTest::addColumn<bool>("not_"); // the refusal's note
        QTest::addColumn<QString>("durum"); // "iade": a return; "bozuk": the server fails
        QTest::newRow("within") << qint64(501) << 500.0 << 1 << Json() << true << false << QString();
        QTest::newRow("over, asked, yes") << qint64(501) << 10.0 << 1 << Json(true) << true << false << QString();
        QTest::newRow("over, asked, no") << qint64(501) << 10.0 << 1 << Json(false) << false << false << QString();
        QTest::newRow("over, refused") << qint64(501) << 10.0 << 2 << Json() << false << true << QString();
        QTest::newRow("cash-sale customer") << qint64(506) << 10.0 << 2 << Json() << true << false << QString();
        QTest::newRow("a return is not checked") << qint64(501) << 10.0 << 2 << Json() << true << false << "iade";
        QTest::newRow("server fails: passes") << qint64(501) << 10.0 << 2 << Json() << true << false << "bozuk";
    }
    void riskKontrolu()
    {
        QFETCH(qint64, cari);
        QFETCH(double, kalan);
        QFETCH(int, aksiyon);
        QFETCH(Json, cevap);
        QFETCH(bool, kaydedildi);
        QFETCH(bool, not_);
        QFETCH(QString, durum);
        // The check is off unless this setting is on, so the test turns it on and removes it again
        // at its end.
        Static::ayarlarJsonSistem()["RISK_KONTROL_DURUMU"] = true;
        // The limits and totals not set below stay at zero, so the outcome rests on the account's
        // own risk limit.
        Json r = Json::object();
        for (const char *ad : {"CSTCSRISKLIMIT", "MYCSRISKLIMIT", "DESPRISKLIMIT", "ORDRISKLIMIT", "ORDRISKLIMITSUGG",
                               "CSTCSCIRORISKLIMIT", "DESPRISKLIMITSUG", "ACCRSKBLNCED", "CSTCSRSKBLNCED", "MYCSRSKBLNCED",
                               "DESPRSKBLNCED", "ORDRSKBLNCED", "ORDRSKBLNCEDSUG", "CSTCSCIRORSKBLNCED", "DESPRSKBLNCEDSUG",
                               "CSTCSOWNRISKTOTAL", "MYCSRISKTOTAL", "DESPRISKTOTAL", "ORDRISKTOTAL", "ORDRISKTOTALSUGG",
                               "CSTCSCIRORISKTOTAL", "DESPRISKTOTALSUG"})
            r[ad] = 0.0;
        for (const char *ad : {"RISKTYPES4", "RISKTYPES5", "RISKTYPES6", "CSDOWNSRISK", "CSCIRODOWNSRISK"})
            r[ad] = 0;
        r["RISKTYPES1"] = 1;
        r["RISKCTRLTYPE"] = 1;
        // kalan is the room left under the limit. With 10 the limit is 1010 against 1000 already
        // used, and the sale does not fit; with 500 it is 1500, and it does.
        r["ACCRISKLIMIT"] = 1000.0 + kalan;
        r["ACCRISKTOTAL"] = 1000.0;
        // The same action is given for all four kinds of overrun, so the result does not depend on
        // which of them is looked at.
        for (const char *ad : {"ACCRISKOVER", "DESPRISKOVER", "ORDRISKOVER", "ORDRISKOVERSUGG"})
            r[ad] = aksiyon;
        // The failing server answers with another result code and no figures. Such a sale is let
        // through: a lost check must not stop the till.
        m.cevap("/Musteri/CariRiskLimitiGetir", durum == "bozuk" ? zarf(99, Json()) : zarf(1, Json::array({r})));

        PerakendeDurumu *d = m.baslat();
        // The return flag is set before the customer is changed and the item is scanned, so the
        // whole sale is built as a return.
        d->setIade(durum == "iade");
        Json satis = d->mevcutAraSatis();
        satis["CARI_ID"] = cari;
        QVERIFY(satirEkle("M_ARASATIS", satis));
        calistir(d->araSatisSec(satis));
        m.okut(QStringLiteral("CAY.500"));
        m.dialogs->temizle();
        // An answer is queued only where a question is expected, so none is left over for some
        // other dialog.
        if (!cevap.is_null())
            m.dialogs->cevapla(cevap.get<bool>());
        QCOMPARE(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)), kaydedildi);
        QCOMPARE(fisler().size(), size_t(kaydedildi ? 1 : 0));
        // For the cash-sale customer and for a return the server is not even asked; skipping the
        // result afterwards would not be enough.
        QCOMPARE(m.istekler("/Musteri/CariRiskLimitiGetir").size(), qsizetype(cari == 506 || durum == "iade" ? 0 : 1));
        const auto sorular = m.cagrilar("alert");
        QCOMPARE(sorular.size(), size_t(cevap.is_null() ? 0 : 1));
        if (!sorular.empty())
            QVERIFY(sorular[0].metin.startsWith(Static::getLangData("islem_risk_limiti_uzerindedir")));
        const auto notlar = m.cagrilar("snackBar");
        QCOMPARE(notlar.size(), size_t(not_ ? 1 : 0));
        if (!notlar.empty())
            QCOMPARE(notlar[0].metin, Static::getLangData("risk_asimi_nedeniyle") + QStringLiteral(" : 10"));
        QVERIFY(d->kayitHazir()); // a refused sale leaves the keys working
        Static::ayarlarJsonSistem().erase("RISK_KONTROL_DURUMU");
    }

    // Each payment becomes a collection with its own amount. The first names cash box 7 and keeps
    // it; the second names none and falls back to the user's box, 1.
    void parcaliOdemeIkiTahsilat()
    {
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        std::vector<OdemeListesi> parcalar(2);
        parcalar[0].set("ISLEM_TIPI", 1);
        parcalar[0].set("VERILEN_TUTAR", 20.0);
        parcalar[0].set("KASA_ID", 7);
        parcalar[1].set("ISLEM_TIPI", 1);
        parcalar[1].set("VERILEN_TUTAR", 30.0);
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi, parcalar)));
        const Rows t = tahsilatlar();
        QCOMPARE(t.size(), size_t(2));
        QCOMPARE(QevAlan::ondalik(t[0], "TOTAL"), 20.0);
        QCOMPARE(QevAlan::tamSayi(t[0], "CSCARD_ID"), 7);
        QCOMPARE(QevAlan::ondalik(t[1], "TOTAL"), 30.0);
        QCOMPARE(QevAlan::tamSayi(t[1], "CSCARD_ID"), 1);
    }

    // The sale is turned into a return before the scan. The stored codes change from 7 to 2 on the
    // invoice and from 1 to 2 on the collection, and the flag is cleared after the save so that
    // the next sale is a normal one.
    void iadeKoduIle()
    {
        PerakendeDurumu *d = m.baslat();
        d->setIade(true);
        m.okut(QStringLiteral("CAY.500"));
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        QCOMPARE(QevAlan::tamSayi(fisler()[0], "TRCODE"), 2);
        QCOMPARE(QevAlan::tamSayi(tahsilatlar()[0], "CP_TYPE"), 2);
        QVERIFY(!d->iade());
    }

    void basiliTutulanF1TekFatura()
    {
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        QSignalSpy bitti(d, &PerakendeDurumu::kayitBitti);
        // The six presses come without the event loop being run by the test in between, like a
        // held key repeating while the first save is still under way. Their results are not
        // checked, as a repeat may be refused.
        for (int i = 0; i < 6; ++i)
            d->tusBasildi(Qt::Key_F1);
        QVERIFY(bitti.count() > 0 || bitti.wait(5000));
        // The first signal could be followed by a second save, so the test lets the event loop run
        // a little longer before it counts.
        QTest::qWait(300);
        QCOMPARE(fisler().size(), size_t(1));
        QCOMPARE(tahsilatlar().size(), size_t(1));
    }

    // With this setting on, a confirmation page comes before each save, and its answer decides
    // whether the sale is stored at all.
    void onayPenceresiKapanirsaKaydedilmez()
    {
        Static::ayarlarJsonSistem()["PER_SON_ISLEM_DOGRULUK_KONTROL"] = true;
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        m.dialogs->temizle();
        // A null answer is what a closed page gives back; it must count as a refusal and not as an
        // empty confirmation.
        m.dialogs->cevapla(Json());
        QVERIFY(!calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("IslemOnayPage"));
        QVERIFY(fisler().empty());
        QVERIFY(d->kayitHazir()); // F1 works again at once

        // The page's numbers and codes go with the invoice.
        m.dialogs->cevapla(Json{{"BELGE_NO", "B-1"}, {"FIS_NO", "PRK-9"}, {"FIS_NO_TAHSILAT", ""}, {"KASA_ID", 4},
                                {"OZEL_KOD", "OZ"}, {"YETKI_KOD", "YT"}});
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        const Rows f = fisler();
        QCOMPARE(f.size(), size_t(1));
        // The answer's fields land under other names: FIS_NO in FICHENO, OZEL_KOD in SPECODE and
        // YETKI_KOD in CYPHCODE. KASA_ID 4 goes to the collection in place of the user's own box.
        QCOMPARE(QevAlan::duzMetin(f[0], "FICHENO"), QStringLiteral("PRK-9"));
        QCOMPARE(QevAlan::duzMetin(f[0], "SPECODE"), QStringLiteral("OZ"));
        QCOMPARE(QevAlan::duzMetin(f[0], "CYPHCODE"), QStringLiteral("YT"));
        QCOMPARE(QevAlan::tamSayi(tahsilatlar()[0], "CSCARD_ID"), 4);
    }

    // Customer 507 stands for many buyers, so the save asks for the real one and keeps the answer
    // with the invoice as JSON; the customer's own record is not where it goes.
    void torbaCariFaturaylaGider()
    {
        QVERIFY(PosMakinesi::cari(507, "Perakende Müşterileri", Json{{"ISPERCURR", 1}, {"ACCEPTEINV", 0},
                                                                      {"TCKNO", "22222222222"}}));
        Static::ayarlarJsonSistem()["E_IRSALIYE_TURU"] = 1;
        PerakendeDurumu *d = m.baslat();
        Json satis = d->mevcutAraSatis();
        satis["CARI_ID"] = 507;
        QVERIFY(satirEkle("M_ARASATIS", satis));
        calistir(d->araSatisSec(satis));
        // The invoice kind is changed only after the customer is in place, and the rest of the
        // test needs kind 0; where the machine's settings do not give it, the test is skipped.
        d->faturaTuruDegistir(false);
        if (QevAlan::tamSayi(d->faturaTuru(), "ID") != 0)
            QSKIP("the e-archive kind needs the e-invoice setting of this machine");
        m.okut(QStringLiteral("CAY.500"));
        m.dialogs->temizle();
        const Json alici{{"NAME", "Ayşe"}, {"SURNAME", "Yılmaz"}, {"TCKNO", "12345678901"}};
        m.dialogs->cevapla(alici);
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("TorbaCariYonetimPage"));
        // With the last argument false a text that is no JSON gives a discarded value instead of
        // an exception, so the comparison below fails in the ordinary way.
        const Json kayitli = Json::parse(QevAlan::duzMetin(fisler()[0], "TORBA_CARI_JSON").toStdString(), nullptr, false);
        QCOMPARE(kayitli, alici);
    }

    // The invoice's number from the server at each save (2, 7) when the retail numbering is
    // on; each payment's collection its own (4, 1), fetched line by line; a server that
    // fails leaves the local series; with the retail numbering off nothing is asked.
    void fisNumaralari_data()
    {
        // sunucuVerir matters only where perakende is on; in the last row the server would answer,
        // which makes it plain that it was not asked.
        QTest::addColumn<bool>("perakende");
        QTest::addColumn<bool>("sunucuVerir");
        QTest::newRow("server numbers") << true << true;
        QTest::newRow("server fails: local series") << true << false;
        QTest::newRow("retail numbering off") << false << true;
    }
    void fisNumaralari()
    {
        QFETCH(bool, perakende);
        QFETCH(bool, sunucuVerir);
        Static::ayarlarJsonSistem()["OTOMATIK_FIS_NO_GETIR"] = true;
        Static::ayarlarJsonSistem()["PERAKENDE_OTOMATIK_FIS_NO_GETIR"] = perakende;
        // The counter is at 41 and the number is 10 characters long, prefix included: PRK and
        // seven digits, so the next one is PRK0000042.
        QVERIFY(satirEkle("M_DOC_NUMBER", Json{{"DOC_TYPE", 2}, {"OP_TYPE", 7}, {"DOC_SERI", "PRK"}, {"DOC_NUMBER", 41},
                                               {"NUMBER_OF_CHAR", 10}}));
        int verilen = 0;
        m.o.sv->setHandler(QStringLiteral("/api/Belge/fisNumarasiGetir"), [&](const RestRequest &r) {
            if (!sunucuVerir)
                return zarf(99, Json());
            // The number handed out names its own request, mType, trCode and a running count, so a
            // stored number tells which request it came from and in what order.
            return zarf(1, Json(toStd(r.field(QStringLiteral("mType")) + QLatin1Char('-') + r.field(QStringLiteral("trCode")) +
                                      QLatin1Char('-') + QString::number(++verilen))));
        });
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        std::vector<OdemeListesi> parcalar(2);
        for (OdemeListesi &p : parcalar) {
            p.set("ISLEM_TIPI", 1);
            p.set("VERILEN_TUTAR", 25.0);
        }
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi, parcalar)));
        const auto istekler = m.istekler("/Belge/fisNumarasiGetir");
        const QString fisNo = QevAlan::duzMetin(fisler().at(0), "FICHENO");
        const Rows t = tahsilatlar();
        QCOMPARE(t.size(), size_t(2));
        // With the retail numbering off the invoice still needs a number, but it must not come
        // from the PRK series either.
        if (!perakende) {
            QVERIFY(istekler.isEmpty());
            QVERIFY(!fisNo.isEmpty() && !fisNo.startsWith(QStringLiteral("PRK")));
            return;
        }
        QCOMPARE(istekler.at(0).field(QStringLiteral("mType")), QStringLiteral("2"));
        QCOMPARE(istekler.at(0).field(QStringLiteral("trCode")), QStringLiteral("7"));
        QCOMPARE(istekler.at(0).field(QStringLiteral("accepteInv")), QStringLiteral("-1")); // the cash-sale customer
        // A number the server hands out stands as given; the local series' counter (41, the
        // last number used) moves one on.
        if (!sunucuVerir) {
            QCOMPARE(fisNo, QStringLiteral("PRK0000042"));
            return;
        }
        // The invoice asks first, so it holds count 1, and the two collections follow with 2 and
        // 3.
        QCOMPARE(fisNo, QStringLiteral("2-7-1"));
        // Both collections' numbers are fetched before the sale is stored, one each.
        QCOMPARE(QevAlan::duzMetin(t[0], "FICHE_NO"), QStringLiteral("4-1-2"));
        QCOMPARE(QevAlan::duzMetin(t[1], "FICHE_NO"), QStringLiteral("4-1-3"));
        QCOMPARE(istekler.size(), 3); // the invoice's, then one for each payment line
        for (qsizetype i = 1; i < istekler.size(); ++i)
            QCOMPARE(istekler[i].field(QStringLiteral("mType")) + QLatin1Char('/') + istekler[i].field(QStringLiteral("trCode")),
                     QStringLiteral("4/1"));
    }

    // With setting 3 the salesperson page opens at each save, and with 1 it does not; acilan
    // counts the openings across three sales.
    void satisElemaniHerKayittaSorulur()
    {
        Static::ayarlarJsonSistem()["SATIS_ELEMANI_SECIM_TURU"] = 3;
        int acilan = 0;
        m.sayfaKoy(QStringLiteral("SatisElemanListesiPage"), [&acilan](const Json &) -> QWidget * {
            ++acilan;
            return new QWidget;
        });
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        m.dialogs->cevapla(Json{{"LOGICALREF", 702}, {"DEFINITION_", "Mehmet Saha"}});
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        QCOMPARE(acilan, 1);
        QCOMPARE(QevAlan::tamSayi(fisler().at(0), "SALESMANREF"), 702);
        m.okut(QStringLiteral("CAY.500"));
        // No answer is queued this time, so the page closes without a choice. The sale is stored
        // all the same, under the salesperson chosen before, 702.
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi))); // dismissed
        QCOMPARE(acilan, 2);
        QCOMPARE(QevAlan::tamSayi(fisler().at(1), "SALESMANREF"), 702);
        // The setting is changed while the sale screen is running, so it has to be read at the
        // save and not once at the start.
        Static::ayarlarJsonSistem()["SATIS_ELEMANI_SECIM_TURU"] = 1;
        m.okut(QStringLiteral("CAY.500"));
        QVERIFY(calistir(d->kaydet(std::nullopt, PerakendeDurumu::odemeKaydi)));
        QCOMPARE(acilan, 2);
        QCOMPARE(fisler().size(), size_t(3));
    }

    // F11 prints the sale on screen without storing it: a header of its own ("Temp-" numbers)
    // with the cash-sale customer, and the sale's lines as they were at the key (a scan
    // right after it changes the screen's lines, not the print's).
    void f11KaydetmedenYazdirir()
    {
        std::vector<YazdirArgs> basilan;
        // The hook takes the place of the printer and keeps the jobs with id -1, the one an
        // unstored sale is printed under, as it has no invoice row to refer to.
        BllYazici::setYazdirici([&basilan](QObject *, qint64 id, YazdirArgs a) -> QCoro::Task<void> {
            if (id == -1)
                basilan.push_back(std::move(a));
            co_return;
        });
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        m.okut(QStringLiteral("2712345012507"));
        // The third item is scanned before the print is waited for. The print therefore has to
        // hold its own copy of the lines, taken when the key was pressed.
        QVERIFY(d->tusBasildi(Qt::Key_F11));
        m.okut(QStringLiteral("8690000000031"));
        QCOMPARE(d->satirToplamlari().DETAYLAR.size(), size_t(3));
        QTRY_COMPARE(basilan.size(), size_t(1));
        // The hook refers to the local basilan, so it is taken out before the test can end; a
        // later print would otherwise write into a vector that is gone.
        BllYazici::setYazdirici({});
        const YazdirArgs &a = basilan[0];
        QVERIFY(a.perakende);
        QCOMPARE(a.belgeTur, 1);
        QVERIFY(a.fis);
        QVERIFY(QevAlan::duzMetin(*a.fis, "FICHENO").startsWith(QStringLiteral("Temp-")));
        QCOMPARE(QevAlan::duzMetin(*a.fis, "CLCARD_DEFINITION"), QStringLiteral("Peşin Satış Müşterisi"));
        // Two lines and not three: the scan after the key is on the screen but not in the print.
        QVERIFY(a.fisDetaylari && a.fisDetaylari->size() == 2);
        QStringList kodlar;
        for (const Json &l : *a.fisDetaylari)
            kodlar << QevAlan::duzMetin(l, "STOCK_CODE");
        // The codes are sorted because the order of the lines in the print is not what is tested.
        // The barcode 2712345012507 has come in as stock code 2712345.
        kodlar.sort();
        QCOMPARE(kodlar, QStringList({"2712345", "CAY.500"}));
        QVERIFY(fisler().empty());
        // All three lines are still held and no invoice exists, so printing has changed nothing in
        // the sale.
        QCOMPARE(satirlar("ORDFICHEREF = -1").size(), size_t(3));
        QVERIFY(d->kayitHazir());
    }
};

QEV_TEST_CLASS(PerakendeKayitTest)
#include "perakendekayittest.moc"
