// The bulk card creation: the numbering from the starts, the required owner and stock, the
// generated cards, and the saves one after another with the refused ones kept.
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_yonetim/toplutupkimlikkartiolusturpage.h"
#include "qevtestregistry.h"
#include "ui/qwmodellistesi.h"
#include "tupekranfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QTest>
#include <QToolButton>
#include <memory>
#include "ui/qwinputfield.h"

using namespace tupekran;

// An owner and a stock item are picked through the dialog double, uret builds the numbered cards
// on the global thread pool, and kaydet posts them one by one and keeps those the server refuses.
// Most tests call these coroutines directly, and the last one goes through clicks and keys. The
// page's clock, simdiSaati, is static and shared by all the tests: init fixes it and cleanup
// clears it, so the dates on the cards can be compared exactly. Both picks have to come before
// uret, which makes nothing without them.
class TopluTupKayitTest : public QObject
{
    Q_OBJECT
    Makine m;

    // Brings the page to the point where uret will work. Each answer is queued just before the
    // pick that uses it, so customer 501 goes to the owner and item 1901 to the stock. The caller
    // passes in the dialog double because it must stay alive for the rest of the test.
    TopluTupKimlikKartiOlusturPage *hazir(QevTestDialogService &dialogs)
    {
        auto *p = new TopluTupKimlikKartiOlusturPage;
        m.goster(p);
        dialogs.cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        QCoro::waitFor(p->firmaSecModal());
        dialogs.cevapla(Json{{"LOGICALREF", 1901}, {"NAME", "Oksijen Tüpü"}});
        QCoro::waitFor(p->tupCinsiSecModal());
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        TopluTupKimlikKartiOlusturPage::simdiSaati() = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
    }
    void cleanup()
    {
        // The fixed time is static and would otherwise stay set for the test classes that run
        // after this one.
        TopluTupKimlikKartiOlusturPage::simdiSaati() = QDateTime();
        m.kapat();
    }

    void numaralar_data()
    {
        QTest::addColumn<QString>("baslangic");
        QTest::addColumn<int>("adet");
        QTest::addColumn<QStringList>("beklenen");
        // The digits at the end are counted up with their width kept: 0099 becomes 0100, with the
        // leading zero still there.
        QTest::newRow("TK0099") << "TK0099" << 3 << QStringList{"TK0099", "TK0100", "TK0101"};
        // The counter has one digit here, so 9 wraps to 0. The text in front takes no carry and
        // "S-10" is not made.
        QTest::newRow("S-9") << "S-9" << 3 << QStringList{"S-9", "S-0", "S-1"};
        QTest::newRow("999") << "999" << 2 << QStringList{"999", "000"};
        // An empty start takes its first number from the generator. The generator below returns
        // 12345678 at every call, so 12345679 shows that the second number is counted on and not
        // drawn again.
        QTest::newRow("boş") << "" << 2 << QStringList{"12345678", "12345679"};
        QTest::newRow("sıfır adet") << "A1" << 0 << QStringList{};
    }
    void numaralar()
    {
        QFETCH(QString, baslangic);
        QFETCH(int, adet);
        QFETCH(QStringList, beklenen);
        QCOMPARE(TopluTupKimlikKartiOlusturPage::numaralar(baslangic, adet, [] { return qint64(12345678); }), beklenen);
        // Draws are random, so the range is checked over 50 of them. From 10000000 to 1009999998 a
        // number has 8 to 10 digits and never a leading zero.
        for (int i = 0; i < 50; ++i) {
            const qint64 r = TopluTupKimlikKartiOlusturPage::rastgeleNumara();
            QVERIFY(r >= 10000000 && r <= 1009999998);
        }
    }

    void sahipVeCinsZorunlu()
    {
        QevTestDialogService dialogs;
        auto *p = new TopluTupKimlikKartiOlusturPage;
        m.goster(p);
        // The count is valid, so the missing owner and stock are the only reason left for making
        // no cards.
        p->adetMetni()->setText(QStringLiteral("2"));
        QCoro::waitFor(p->uret());
        QCOMPARE(p->kartlar().size(), size_t(0));
        const auto n = dialogs.cagrilar(QStringLiteral("snackBar")).back();
        QCOMPARE(n.metin, QStringLiteral("Tüp Sahibi ve Tüp Cinsi zorunlu kılınmıştır."));
        QCOMPARE(n.sure, 2000);
        QCOMPARE(n.renk, std::optional<quint32>(0xFFF44336u));
    }

    void uretilenKartlar()
    {
        QevTestDialogService dialogs;
        auto *p = hazir(dialogs);
        p->barkodBaslangici()->setText(QStringLiteral("TK0099"));
        p->seriBaslangici()->setText(QStringLiteral("S-9"));
        p->adetMetni()->setText(QStringLiteral("3"));
        QCoro::waitFor(p->uret());
        QCOMPARE(p->satirMetinleri(), (QStringList{"Barkod : TK0099     |    Seri No : S-9",
                                                   "Barkod : TK0100     |    Seri No : S-0",
                                                   "Barkod : TK0101     |    Seri No : S-1"}));
        // The middle card is looked at, since it shows a counted number together with the fields
        // that the cards have in common.
        const Json k = p->kartlar()[1];
        QCOMPARE(k["ID"], Json(-1));
        QCOMPARE(k["DEGISIM_TUPU"], Json(1));
        // The picked customer fills two fields: the exchange firm and the owner of the cylinder.
        QCOMPARE(k["DEGISIM_FIRMA_ID"], Json(501));
        QCOMPARE(k["TUP_SAHIBI_ID"], Json(501));
        QCOMPARE(k["TUP_STOK_ID"], Json(1901));
        QCOMPARE(k["HAREKET_DURUM_ID"], Json(9));
        QCOMPARE(k["HAREKET_MODUL_KODU"], Json("MU"));
        QCOMPARE(k["SON_DURUM_DEPO_ID"], Json(-99));
        // In the card's JSON form.
        QCOMPARE(k["SON_TEST_TARIHI"], Json("2026-03-01T12:00:00.000"));
        QCOMPARE(k["URETIM_TARIHI"], Json("2026-03-01T12:00:00.000"));
        // 315360000 seconds are 3650 days, not ten calendar years: from 2026-03-01 that is
        // 2036-02-27, as three leap days lie between. The expected value is worked out with the
        // same addSecs call, so local time changes act on both sides alike.
        QCOMPARE(k["GELECEK_TEST_TARIHI"], Json(toStd(QDateTime(QDate(2026, 3, 1), QTime(12, 0)).addSecs(315360000)
                                                           .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")))));
        // The cross at a row's end removes that card; a tap elsewhere on the row does not.
        QwModelListesi *liste = p->liste();
        QCOMPARE(liste->satirSayisi(), 3);
        const QRect ilk = liste->satirAlani(0, true);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(ilk.left() + 60, ilk.center().y()));
        QCOMPARE(p->satirMetinleri().size(), 3);
        // 20 pixels in from the right edge falls on the cross, while the click before it, 60 from
        // the left, falls on the text.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(ilk.right() - 20, ilk.center().y()));
        // The remaining cards keep their numbers; taking out TK0099 does not number them again.
        QCOMPARE(p->satirMetinleri(), (QStringList{"Barkod : TK0100     |    Seri No : S-0",
                                                   "Barkod : TK0101     |    Seri No : S-1"}));
        QCOMPARE(liste->satirSayisi(), 2);
        // The cards are made under the loading overlay; a press while they are being made
        // does nothing.
        // The workers are held until both presses are in, so the first is still making its
        // cards when the second comes, however fast the worker would have been.
        const size_t yuklemeler = dialogs.cagrilar(QStringLiteral("loading")).size();
        QThreadPool *isciler = QThreadPool::globalInstance();
        const int isciSayisi = isciler->maxThreadCount();
        // The worker owns its semaphores with this test: it may wake after the test is done.
        struct Tutma
        {
            // tutulan keeps the worker blocked until the test releases it; tutuldu tells the test
            // that the worker has started.
            QSemaphore tutulan, tutuldu;
        };
        const auto tutma = std::make_shared<Tutma>();
        // With one thread allowed and that thread blocked, the job that uret starts has to stay in
        // the queue.
        isciler->setMaxThreadCount(1);
        isciler->start([tutma] {
            tutma->tutuldu.release();
            tutma->tutulan.acquire();
        });
        // Without this wait both presses could come before the blocker holds the thread, and the
        // first press might finish its cards too early.
        tutma->tutuldu.acquire();
        bool birakildi = false;
        const auto birak = [&] {
            // birak runs twice, once by hand and once from the guard. The exchange lets the
            // semaphore be released just once; setting the thread count again does no harm.
            if (!std::exchange(birakildi, true))
                tutma->tutulan.release();
            isciler->setMaxThreadCount(isciSayisi);
        };
        // A failing QVERIFY returns from the test at once. The guard then still frees the worker
        // and restores the pool, which the whole process shares.
        const auto sonunda = qScopeGuard(birak);
        auto ilkBasis = p->uret();
        auto ikinciBasis = p->uret();
        QVERIFY(!ilkBasis.isReady());
        // The second press ends without waiting for anything, because the first is still at work.
        QVERIFY(ikinciBasis.isReady());
        birak();
        QCoro::waitFor(std::move(ilkBasis));
        // Three cards, not six from two presses, and not five: the two left after the removal are
        // replaced and not added to.
        QCOMPARE(p->kartlar().size(), size_t(3));
        // The ignored press opens no overlay of its own.
        QCOMPARE(dialogs.cagrilar(QStringLiteral("loading")).size(), yuklemeler + 1);
        QVERIFY(dialogs.cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());
        // A count that is no number makes no card.
        p->adetMetni()->setText(QStringLiteral("üç"));
        QCoro::waitFor(p->uret());
        // The three earlier cards are gone as well, so an unreadable count empties the list and
        // does not leave it as it was.
        QCOMPARE(p->kartlar().size(), size_t(0));
    }

    void kayitSirayla()
    {
        const QString yol = QStringLiteral("/api/TupKimlikKarti/TupKimlikKartiEkleGuncelle");
        // The answer depends on the card and not on its turn: B2, the second of B1 to B3, is
        // refused with code 2. SERI_NO holds the barcode and SERI_NO_URETICI the serial number.
        m.sv->setHandler(yol, [](const RestRequest &r) {
            const Json k = Json::parse(r.field(QStringLiteral("tkk")).toStdString());
            return k["SERI_NO"] == "B2" ? SunucuMakinesi::zarf(2) : SunucuMakinesi::zarf(1);
        });
        QevTestDialogService dialogs;
        auto *p = hazir(dialogs);
        p->barkodBaslangici()->setText(QStringLiteral("B1"));
        p->seriBaslangici()->setText(QStringLiteral("S1"));
        p->adetMetni()->setText(QStringLiteral("3"));
        QCoro::waitFor(p->uret());
        // Copied before the save, because kaydet takes the saved cards off the screen and there
        // would be nothing left to compare the requests with.
        const Json gosterilen = p->kartlar();
        QSignalSpy kapandi(p, &TopluTupKimlikKartiOlusturPage::kapandi);
        QCoro::waitFor(p->kaydet());
        // Each card goes whole, its fields in the record's order, as the screen holds it.
        Json gonderilen = Json::array();
        for (const RestRequest &r : m.sv->requestsTo(yol))
            gonderilen.push_back(SunucuMakinesi::alanJson(r, QStringLiteral("tkk")));
        // Comparing whole arrays also checks the order, and it shows that the third card was sent
        // although the second was refused.
        QCOMPARE(gonderilen, gosterilen);
        QCOMPARE(gonderilen[1]["SERI_NO"], Json("B2"));
        QCOMPARE(gonderilen[1]["SERI_NO_URETICI"], Json("S2"));
        // The refused one stays and is named; the screen stays.
        QCOMPARE(kapandi.size(), 0);
        QCOMPARE(p->kartlar(), Json::array({gosterilen[1]}));
        QVERIFY(dialogs.cagrilar(QStringLiteral("alert")).back().metin.contains(QStringLiteral("B2: Seri Numarası Kullanımda")));
        QVERIFY(dialogs.cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());
        // Then all saved: the notice and the screen closes.
        m.sv->setHandler(yol, [](const RestRequest &) { return SunucuMakinesi::zarf(1); });
        // The page now holds just the refused card, so this call is a retry of what was left.
        QCoro::waitFor(p->kaydet());
        QCOMPARE(kapandi.size(), 1);
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().metin, QStringLiteral("İşlem Başarılı"));
        // The card download that follows a save may still be on its way when kaydet returns, so
        // its request is polled for.
        QTRY_VERIFY(!m.sv->requestsTo(QStringLiteral("/api/TupKimlikKarti/TupKimlikKartlari")).isEmpty());
    }

    // Driven as a person does: the owner and the stock picked by a tap on their rows, the
    // starts and the count typed, "Tüpleri Üret" and the check pressed. The server answers
    // each card on its own; every card goes as a new card with its own numbers, and only a
    // yes for every card is a success.
    void kayitEkrandan_data()
    {
        QTest::addColumn<QList<int>>("cevaplar"); // the server's result code per card, in order
        QTest::addColumn<QStringList>("kalan");   // the barcodes left on the screen
        QTest::addColumn<QString>("uyari");
        QTest::newRow("hepsi kaydedildi") << QList<int>{1, 1, 1} << QStringList() << QString();
        QTest::newRow("biri kullanımda") << QList<int>{1, 2, 1} << QStringList{"TK0100"}
                                          << QString::fromUtf8("TK0100: Seri Numarası Kullanımda");
        QTest::newRow("sunucu hatası") << QList<int>{1, 1, 3} << QStringList{"TK0101"}
                                        << QString::fromUtf8("TK0101: Bir Hata Oluştu");
        // When every card fails, the alert has to begin with the first one. The check uses
        // startsWith, so the lines for the other cards may follow.
        QTest::newRow("sunucuya ulaşılamadı") << QList<int>{99, 99, 99} << QStringList{"TK0099", "TK0100", "TK0101"}
                                               << QString::fromUtf8("TK0099: Bir Hata Oluştu");
    }
    void kayitEkrandan()
    {
        QFETCH(QList<int>, cevaplar);
        QFETCH(QStringList, kalan);
        QFETCH(QString, uyari);
        const QString yol = QStringLiteral("/api/TupKimlikKarti/TupKimlikKartiEkleGuncelle");
        // The handler stays with the server double after this function's locals are gone, so the
        // counter is shared with it and not captured by reference.
        auto sira = std::make_shared<int>(0);
        m.sv->setHandler(yol, [cevaplar, sira](const RestRequest &) {
            // A request beyond the three in the table gets 99, so an unexpected extra one fails
            // and can't pass for a saved card.
            const int kod = cevaplar.value((*sira)++, 99);
            return SunucuMakinesi::zarf(kod);
        });
        QevTestDialogService dialogs;
        auto *p = new TopluTupKimlikKartiOlusturPage;
        m.goster(p);
        dialogs.cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        // A click gives no task to wait for, so the label is polled until the picked name shows.
        // The answer has to be queued before the click.
        QTest::mouseClick(p->findChild<QWidget *>(QStringLiteral("tupSahibi")), Qt::LeftButton);
        QTRY_VERIFY(p->findChild<QLabel *>(QStringLiteral("tupSahibiDeger"))->text() == QStringLiteral("Kaya Market"));
        dialogs.cevapla(Json{{"LOGICALREF", 1901}, {"NAME", "Oksijen Tüpü"}});
        QTest::mouseClick(p->findChild<QWidget *>(QStringLiteral("tupCinsi")), Qt::LeftButton);
        QTRY_VERIFY(p->findChild<QLabel *>(QStringLiteral("tupCinsiDeger"))->text() == QStringLiteral("Oksijen Tüpü"));
        const auto yaz = [p](const char *ad, const QString &metin) {
            QLineEdit *e = p->findChild<QwInputField *>(QString::fromLatin1(ad))->lineEdit();
            e->setFocus();
            // Selecting the text first makes the typed keys replace what the field already holds.
            e->selectAll();
            QTest::keyClicks(e, metin);
        };
        yaz("barkodBaslangici", QStringLiteral("TK0099"));
        yaz("seriBaslangici", QStringLiteral("S-9"));
        yaz("adet", QStringLiteral("3"));
        QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("uretButonu")), Qt::LeftButton);
        // The cards come from a pool thread, so the rows appear some time after the click.
        QTRY_COMPARE(p->liste()->satirSayisi(), 3);
        QSignalSpy kapandi(p, &TopluTupKimlikKartiOlusturPage::kapandi);
        QTest::mouseClick(p->findChild<QToolButton *>(QStringLiteral("kaydetButonu")), Qt::LeftButton);
        // Three requests are expected in every data row: neither a refusal nor a server error
        // stops the cards after it.
        QTRY_COMPARE(m.sv->requestsTo(yol).size(), 3);
        // The last request may arrive before its answer is worked through. The closed overlay
        // marks the end of the save, and the screen is read after that.
        QTRY_VERIFY(dialogs.cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());
        // Three cards, each new, each with its own numbers and the owner's and stock's.
        QStringList barkodlar, seriler;
        for (const RestRequest &r : m.sv->requestsTo(yol)) {
            const Json k = SunucuMakinesi::alanJson(r, QStringLiteral("tkk"));
            QCOMPARE(k["ID"], Json(-1));
            QCOMPARE(k["TUP_SAHIBI_ID"], Json(501));
            QCOMPARE(k["TUP_STOK_ID"], Json(1901));
            barkodlar << toQString(k["SERI_NO"].get<std::string>());
            seriler << toQString(k["SERI_NO_URETICI"].get<std::string>());
        }
        QCOMPARE(barkodlar, (QStringList{"TK0099", "TK0100", "TK0101"}));
        QCOMPARE(seriler, (QStringList{"S-9", "S-0", "S-1"}));
        const bool basarili = kalan.isEmpty();
        const auto bilgiler = dialogs.cagrilar(QStringLiteral("snackBar"));
        // All notices are searched, not just the last, so a success message hidden behind a later
        // one would still be found when a card was refused.
        const bool basariDendi = std::any_of(bilgiler.begin(), bilgiler.end(),
                                             [](const auto &c) { return c.metin == QString::fromUtf8("İşlem Başarılı"); });
        QCOMPARE(basariDendi, basarili);
        if (basarili) {
            QTRY_COMPARE(kapandi.size(), 1);
            return;
        }
        // With even one card left the page must stay open, or its number would be lost to the
        // user.
        QCOMPARE(kapandi.size(), 0);
        QStringList gosterilen;
        for (const Json &k : p->kartlar())
            gosterilen << toQString(k["SERI_NO"].get<std::string>());
        QCOMPARE(gosterilen, kalan);
        QTRY_VERIFY(!dialogs.cagrilar(QStringLiteral("alert")).empty());
        QVERIFY(dialogs.cagrilar(QStringLiteral("alert")).back().metin.startsWith(uyari));
    }
};

QEV_TEST_CLASS(TopluTupKayitTest)
#include "toplutupkayittest.moc"
