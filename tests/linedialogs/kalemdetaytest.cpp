/*
 * Opens the line detail page on a prepared line, works its widgets by object name and checks what
 * lands in the line or is handed back on closing. Edits are read through satir(), and the closing
 * result through sonuclar or, in the modal test, the awaited call. Dialogs and pages that a button
 * opens are answered by a test dialog service, so an answer has to be queued before the click that
 * asks for it. User rights and settings are shared state and are set before the page is built.
 * Whatever a test leaves in the page table or the settings is undone in cleanup.
 */
#include "linedialogsfixture.h"
#include "basma.h"
#include "ui/qwsayfatablosu.h"
#include "pages/fatura_fis/faturafiskalemdetaypage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwdatetime.h"
#include "ui/qwdialogs.h"
#include "ui/qwselectbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace satirpencere;

namespace {

// Sets the defaults first and the caller's fields over them, so a key given as null replaces its
// default too. The expected values below build on these numbers: quantity 2, price 80 and VAT 10.
M_ORDER_LINE detaySatiri(const Json &alanlar)
{
    M_ORDER_LINE s;
    s.set("STOCK_NAME", "Ezine Beyaz Peynir Tam Yağlı 1 kg");
    s.set("STOCKREF", 1004);
    s.set("UOMREF", 12);
    s.set("AMOUNT", 2.0);
    s.set("PRICE", 80.0);
    s.set("TPRICE", 80.0);
    s.set("VAT", 10.0);
    for (const auto &[k, v] : alanlar.items())
        s.set(k, v);
    return s;
}

const Json kHareketTurleri = Json::array({Json{{"ID", 1}, {"ADI", "Dolu teslim"}}, Json{{"ID", 2}, {"ADI", "Boş alım"}}});

} // namespace

// The line detail: which rows a line shows and lets edit, how the fields write the line,
// the quantity steps, the reservation, the other prices and the calculator, and how the
// page ends.
class KalemDetayTest : public QObject
{
    Q_OBJECT
    Makine m;
    // Made anew in init for each test, because the tests count the recorded calls from zero.
    std::unique_ptr<QevTestDialogService> dialogs;

    // Only a line with a mark gets the movement types; without one the list is empty. The slip's
    // type is 2 in both cases, and satirlar relies on that for the preset.
    FaturaFisKalemDetayPage *ac(const Json &alanlar, int belgeTuru, const QString &isaret = QString(), bool iade = false)
    {
        auto *p = new FaturaFisKalemDetayPage(detaySatiri(alanlar), belgeTuru, iade, isaret,
                                              isaret.isEmpty() ? Json::array() : kHareketTurleri, 2, std::nullopt);
        m.goster(p);
        return p;
    }
    static QwInputField *alan(QWidget *p, const QString &ad) { return p->findChild<QwInputField *>(ad); }
    // Looks at all widgets of that name and accepts one that is not hidden itself. A row that was
    // never created and a row that was hidden both count as not shown. isHidden does not look at
    // the parents, so a widget inside a hidden parent still counts as shown.
    static bool var(QWidget *p, const QString &ad)
    {
        for (QWidget *w : p->findChildren<QWidget *>(ad))
            if (!w->isHidden())
                return true;
        return false;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        dialogs = std::make_unique<QevTestDialogService>();
        // The page table outlives the test, so this entry is erased again in cleanup. The builder
        // ignores its arguments and returns a bare widget.
        QwSayfaTablosu::kurucular()[QStringLiteral("StokLocalFiyatlar")] = [](const Json &) -> QWidget * { return new QWidget; };
    }
    void cleanup()
    {
        QwSayfaTablosu::kurucular().erase(QStringLiteral("StokLocalFiyatlar"));
        // yuzdeKurali turns this on. Left on, it would make a lower price typed in a later test
        // change the discount instead of PRICE.
        Static::ayarlarJsonSistem()["FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT"] = false;
        dialogs.reset();
        m.kapat();
    }

    void satirlar_data()
    {
        QTest::addColumn<int>("belgeTuru");
        QTest::addColumn<QString>("isaret");
        QTest::addColumn<Json>("alanlar");
        QTest::addColumn<int>("yetkiTuru");
        QTest::addColumn<Json>("izinler");
        QTest::addColumn<QStringList>("gorunen");
        QTest::addColumn<QStringList>("gizli");
        QTest::addColumn<QStringList>("acik");    // editable fields
        QTest::addColumn<QStringList>("kilitli"); // read-only fields
        const Json herSey{{"BELGE_YETKI", {{"GENISLETILMIS_ISKONTO", 1}, {"KDV_ORANI_DEGISTIRME", 1}, {"PROMOSYON_VEREBILSIN", 1}}}};
        // The reservation date stays hidden even here, because the line has no reservation
        // switched on.
        QTest::newRow("order, manager, every permission")
            << 1 << "" << Json::object() << 1 << herSey
            << QStringList{"rezerveAnahtari", "teslimTarihi", "kdvDahil", "iskontoSatiri1", "iskontoSatiri2", "hesapButonu",
                           "promosyonButonu", "digerFiyatlarButonu", "fiyatSatiri"}
            << QStringList{"hareketTuru", "digerFiyatlarButonu2", "rezerveTarihi"}
            << QStringList{"miktar", "fiyat", "iskonto1", "iskonto6", "kdv", "ozelKod", "ozelKod2", "satirAciklama"}
            << QStringList{};
        // Without any permission passed, the first discounts stay editable, but VAT is read-only
        // and the second discount row and the promotion button are gone.
        QTest::newRow("invoice: no order rows")
            << 2 << "" << Json::object() << 1 << Json::object()
            << QStringList{"iskontoSatiri1", "hesapButonu"}
            << QStringList{"rezerveAnahtari", "teslimTarihi", "kdvDahil", "iskontoSatiri2", "promosyonButonu"}
            << QStringList{"miktar", "iskonto3"} << QStringList{"kdv"};
        // The kind outranks the rights: every permission is granted, yet the discounts, the
        // calculator and the promotion button are missing. Quantity and VAT can still be edited.
        for (int tur : {-1, -99})
            QTest::newRow(qPrintable(QStringLiteral("working list %1").arg(tur)))
                << tur << "" << Json::object() << 1 << herSey << QStringList{"fiyatSatiri", "kdvSatiri"}
                << QStringList{"iskontoSatiri1", "iskontoSatiri2", "hesapButonu", "promosyonButonu", "rezerveAnahtari"}
                << QStringList{"miktar", "kdv"} << QStringList{};
        // SITEID 1 marks the promotion line. Its second discount row is still shown, but the
        // discounts and VAT are read-only, whatever the permissions say.
        QTest::newRow("promotion line locks discounts and VAT")
            << 1 << "" << Json{{"SITEID", 1}} << 1 << herSey << QStringList{"iskontoSatiri2"} << QStringList{}
            << QStringList{"miktar", "fiyat"} << QStringList{"iskonto1", "iskonto2", "iskonto4", "iskonto6", "kdv"};
        // Here the lock is the other way round: the price is open, while the quantity and the text
        // fields are read-only.
        QTest::newRow("cylinder line") << 3 << "TUP" << Json::object() << 1 << herSey << QStringList{"hareketTuru"}
                                       << QStringList{"promosyonButonu"} << QStringList{"fiyat"}
                                       << QStringList{"miktar", "ozelKod", "ozelKod2", "satirAciklama"};
        // A track type locks the quantity field but not the special code; miktarAdimlari covers
        // the step buttons for such a line.
        QTest::newRow("tracked item") << 1 << "" << Json{{"TRACK_TYPE", 2}} << 1 << Json::object() << QStringList{}
                                      << QStringList{} << QStringList{"ozelKod"} << QStringList{"miktar"};
        // User type 3 needs a right per field: SIPARIS_INDIRIM2 opens the second discount, and its
        // neighbours 1 and 3 stay locked.
        QTest::newRow("no price right: read-only field, second button")
            << 1 << "" << Json::object() << 3 << Json{{"BELGE_YETKI", {{"SIPARIS_INDIRIM2", 1}}}}
            << QStringList{"digerFiyatlarButonu", "digerFiyatlarButonu2"} << QStringList{"hesapButonu", "kdvDahil"}
            << QStringList{"iskonto2"} << QStringList{"fiyat", "iskonto1", "iskonto3"};
        // An explicit 0 hides the price row and both price buttons even for user type 1. The
        // discounts are not affected.
        QTest::newRow("prices hidden") << 1 << "" << Json::object() << 1 << Json{{"BELGE_YETKI", {{"BELGE_FIYAT_GOR", 0}}}}
                                       << QStringList{"iskontoSatiri1"}
                                       << QStringList{"fiyatSatiri", "hesapButonu", "digerFiyatlarButonu"}
                                       << QStringList{"iskonto1"} << QStringList{};
    }
    void satirlar()
    {
        QFETCH(int, belgeTuru);
        QFETCH(QString, isaret);
        QFETCH(Json, alanlar);
        QFETCH(int, yetkiTuru);
        QFETCH(Json, izinler);
        QFETCH(QStringList, gorunen);
        QFETCH(QStringList, gizli);
        QFETCH(QStringList, acik);
        QFETCH(QStringList, kilitli);
        // The rights have to be in place before ac builds the page.
        QVERIFY(Makine::kullanici(yetkiTuru, izinler));
        FaturaFisKalemDetayPage *p = ac(alanlar, belgeTuru, isaret);
        for (const QString &ad : gorunen)
            QVERIFY2(var(p, ad), qPrintable(ad));
        for (const QString &ad : gizli)
            QVERIFY2(!var(p, ad), qPrintable(ad));
        for (const QString &ad : acik) {
            // Checked for null first, so that a missing field fails with its name instead of
            // crashing on lineEdit().
            QVERIFY2(alan(p, ad), qPrintable(ad));
            QVERIFY2(alan(p, ad)->lineEdit()->isEnabled(), qPrintable(ad));
        }
        for (const QString &ad : kilitli) {
            QVERIFY2(alan(p, ad), qPrintable(ad));
            QVERIFY2(!alan(p, ad)->lineEdit()->isEnabled(), qPrintable(ad));
        }
        // The title: the first 16 characters of the item name.
        QCOMPARE(p->findChild<QLabel *>("baslik")->text(), QStringLiteral("Ezine Beyaz Peyn"));
        if (isaret == QLatin1String("TUP")) {
            // The movement type comes first, preset to the slip's.
            auto *hareket = p->findChild<QwSelectBox *>("hareketTuru");
            // ac passes 2 as the slip's type, and ID 2 in kHareketTurleri is "Boş alım".
            QCOMPARE(hareket->valueLabel()->text(), QStringLiteral("Boş alım"));
        }
        // The label carries the line's own price in brackets, 80.0 as "80,00". Rows that hide the
        // price have no label to check.
        if (var(p, "fiyatSatiri"))
            QCOMPARE(alan(p, "fiyat")->labelTextLabel()->text(), Static::getLangData("fiyat") + QStringLiteral(" (80,00)"));
    }

    // Typing writes the line at once, and Enter then formats the text. An emptied field keeps the
    // last value, whereas text that is not a number writes 0.
    void alanTepkileri()
    {
        FaturaFisKalemDetayPage *p = ac(Json::object(), 1);
        QwInputField *miktar = alan(p, "miktar");
        // 3*12 reaches the line as 36 while it is being typed; the field shows the result,
        // "36,00", only after Enter.
        yaz(miktar, QStringLiteral("3*12"));
        QCOMPARE(p->satir().getReal("AMOUNT"), std::optional<double>(36.0)); // arithmetic computes, never 0
        enter(miktar);
        QCOMPARE(p->satir().getReal("AMOUNT"), std::optional<double>(36.0));
        QCOMPARE(miktar->text(), QStringLiteral("36,00"));
        yaz(miktar, QString());
        QCOMPARE(p->satir().getReal("AMOUNT"), std::optional<double>(36.0)); // emptied: kept
        enter(miktar);
        // An empty quantity is no quantity: it is kept, never read as 0.
        QCOMPARE(p->satir().getReal("AMOUNT"), std::optional<double>(36.0));

        // The comma is the decimal sign inside an expression as well: 2 * 7.5 = 15.
        yaz(alan(p, "fiyat"), QStringLiteral("2*7,5"));
        QCOMPARE(p->satir().getReal("PRICE"), std::optional<double>(15.0));
        yaz(alan(p, "iskonto2"), QStringLiteral("12,5"));
        QCOMPARE(p->satir().getReal("DISCOUNT2"), std::optional<double>(12.5));
        yaz(alan(p, "iskonto2"), QString());
        QCOMPARE(p->satir().getReal("DISCOUNT2"), std::optional<double>(12.5));
        // Unlike the emptied field above, which kept 12.5, unreadable text sets the discount to 0.
        yaz(alan(p, "iskonto3"), QStringLiteral("abc"));
        QCOMPARE(p->satir().getReal("DISCOUNT3"), std::optional<double>(0.0));
        yaz(alan(p, "ozelKod"), QStringLiteral("K1"));
        yaz(alan(p, "satirAciklama"), QStringLiteral("kapıya"));
        QCOMPARE(p->satir().getQString("SPECODE"), QStringLiteral("K1"));
        QCOMPARE(p->satir().getQString("LINEEXP"), QStringLiteral("kapıya"));
        auto *kdvDahil = p->findChild<QCheckBox *>("kdvDahil");
        // The prepared line has no VATINC, which the page shows as exclusive; one press writes 1.
        QCOMPARE(kdvDahil->text(), QStringLiteral("Hariç"));
        QCOMPARE(Basma::bas(kdvDahil), QString());
        QCOMPARE(p->satir().getInt("VATINC"), std::optional<qint64>(1));
        QCOMPARE(kdvDahil->text(), QStringLiteral("Dahil"));
    }

    void yuzdeKurali_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("iskonto1");
        // With the setting on, a lower price becomes a discount and PRICE stays: (80 - 60) / 80 =
        // 25 %.
        QTest::newRow("below the line's price") << "60" << 80.0 << 25.0;
        // A higher price is written as it is and clears the discount, since there is no reduction
        // to express.
        QTest::newRow("above it") << "90" << 90.0 << 0.0;
        // The expression is computed before the comparison: 10*7 = 70, and (80 - 70) / 80 = 12.5
        // %.
        QTest::newRow("an expression below it") << "10*7" << 80.0 << 12.5;
    }
    void yuzdeKurali()
    {
        QFETCH(QString, metin);
        QFETCH(double, fiyat);
        QFETCH(double, iskonto1);
        Static::ayarlarJsonSistem()["FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT"] = true;
        // The line starts with a 3 % discount to show that the old value is replaced, not added
        // to: the results are 25, 0 and 12.5.
        FaturaFisKalemDetayPage *p = ac(Json{{"DISCOUNT1", 3.0}}, 2);
        yaz(alan(p, "fiyat"), metin);
        // Enter runs over the same text again, so the result must still be measured against the
        // line's 80 and not be applied twice.
        enter(alan(p, "fiyat")); // changes nothing further
        QCOMPARE(p->satir().getReal("PRICE"), std::optional<double>(fiyat));
        QCOMPARE(p->satir().getReal("DISCOUNT1"), std::optional<double>(iskonto1));
        QCOMPARE(alan(p, "iskonto1")->text(), QString::number(iskonto1, 'f', 2).replace('.', ','));
    }

    void miktarAdimlari_data()
    {
        QTest::addColumn<Json>("alanlar");
        QTest::addColumn<QString>("isaret");
        QTest::addColumn<QString>("buton");
        QTest::addColumn<Json>("beklenen");
        QTest::addColumn<bool>("uyari");
        // The minus button stops at 1, so it cannot bring the quantity down to 0.
        QTest::newRow("minus at 1 stays") << Json{{"AMOUNT", 1.0}} << "" << "eksiButonu" << Json(1.0) << false;
        QTest::newRow("minus at 3") << Json{{"AMOUNT", 3.0}} << "" << "eksiButonu" << Json(2.0) << false;
        // The null replaces the default quantity of 2. An empty quantity counts as 0 for the step,
        // so plus gives 1.
        QTest::newRow("plus on empty") << Json{{"AMOUNT", nullptr}} << "" << "artiButonu" << Json(1.0) << false;
        // Both locked kinds keep the quantity of 2, but only the tracked item explains itself with
        // a warning; the cylinder line ignores the click silently.
        QTest::newRow("tracked item") << Json{{"TRACK_TYPE", 1}} << "" << "artiButonu" << Json(2.0) << true;
        QTest::newRow("cylinder line") << Json::object() << "TUP" << "artiButonu" << Json(2.0) << false;
    }
    void miktarAdimlari()
    {
        QFETCH(Json, alanlar);
        QFETCH(QString, isaret);
        QFETCH(QString, buton);
        QFETCH(Json, beklenen);
        QFETCH(bool, uyari);
        FaturaFisKalemDetayPage *p = ac(alanlar, 1, isaret);
        QTest::mouseClick(p->findChild<QToolButton *>(buton), Qt::LeftButton);
        // Compared as Json, so a quantity left null would show up as a difference.
        QCOMPARE(p->satir().get("AMOUNT"), beklenen);
        const auto uyarilar = dialogs->cagrilar("alert");
        // This also proves that the other rows raise no warning, and it guards the uyarilar[0]
        // access below.
        QCOMPARE(uyarilar.size(), size_t(uyari ? 1 : 0));
        if (uyari) {
            QCOMPARE(uyarilar[0].baslik, Static::getLangData("uyari"));
            QCOMPARE(uyarilar[0].metin, Static::getLangData("urun_takip_turu_miktar"));
        }
    }

    void rezervasyon()
    {
        // Taken before the page exists, as the lower bound for the reservation time the page sets
        // itself.
        const QevDateTime once = QevDateTime::now();
        FaturaFisKalemDetayPage *p = ac(Json{{"DORESERVE", 0}, {"RESERVEAMOUNT", 0.0}}, 1);
        QVERIFY(!var(p, "rezerveTarihi"));
        QCOMPARE(Basma::bas(p->findChild<QCheckBox *>("rezerveAnahtari")), QString());
        QCOMPARE(p->satir().getInt("DORESERVE"), std::optional<qint64>(1));
        // Switching on copies the line's quantity, 2, into the reserved amount.
        QCOMPARE(p->satir().getReal("RESERVEAMOUNT"), std::optional<double>(2.0));
        QCOMPARE(*p->satir().getDateTime("RESERVEDATE"), p->rezerveTarihi());
        QVERIFY(p->rezerveTarihi().wallMicrosecondsSinceEpoch() >= once.wallMicrosecondsSinceEpoch());
        QVERIFY(var(p, "rezerveTarihi"));
        // A picked date is applied at once; the quantity is copied again.
        yaz(alan(p, "miktar"), QStringLiteral("5"));
        // Typing a new quantity leaves the reservation alone: it holds 2 until the date is picked,
        // and only then takes over the 5.
        QCOMPARE(p->satir().getReal("RESERVEAMOUNT"), std::optional<double>(2.0));
        dialogs->cevapla(Json("2031-04-05"));
        QTest::mouseClick(p->findChild<QToolButton *>("rezerveTarihi"), Qt::LeftButton);
        // The picker's answer may arrive after the click has returned, so the date is waited for.
        // The checks after it rely on the choice having been applied.
        QTRY_COMPARE(p->satir().getDateTime("RESERVEDATE")->date(), QDate(2031, 4, 5));
        QCOMPARE(p->satir().getReal("RESERVEAMOUNT"), std::optional<double>(5.0));
        QCOMPARE(p->findChild<QToolButton *>("rezerveTarihi")->text(), QStringLiteral("05/04/2031"));
        // Cancelling the picker changes nothing.
        dialogs->cevapla(Json());
        // The null answer queued above stands for a cancelled picker.
        QTest::mouseClick(p->findChild<QToolButton *>("rezerveTarihi"), Qt::LeftButton);
        QCOMPARE(p->satir().getDateTime("RESERVEDATE")->date(), QDate(2031, 4, 5));
        // Off: now, 0, the reserved amount kept.
        QCOMPARE(Basma::bas(p->findChild<QCheckBox *>("rezerveAnahtari")), QString());
        QCOMPARE(p->satir().getInt("DORESERVE"), std::optional<qint64>(0));
        QCOMPARE(p->satir().getReal("RESERVEAMOUNT"), std::optional<double>(5.0));
        QCOMPARE(p->satir().getDateTime("RESERVEDATE")->date(), QDate::currentDate());
        QVERIFY(!var(p, "rezerveTarihi"));
    }

    // Today's date is only a display default: DUEDATE stays null until a date is set in the field.
    void teslimTarihi()
    {
        FaturaFisKalemDetayPage *p = ac(Json{{"DUEDATE", nullptr}}, 1);
        auto *t = p->findChild<QwDateTime *>("teslimTarihi");
        QCOMPARE(t->date(), QDate::currentDate());
        QVERIFY(p->satir().isNull("DUEDATE")); // shown, not written
        // Day comes before month, so this is 7 August and not 8 July.
        t->setValue(QStringLiteral("07.08.2030"));
        QCOMPARE(p->satir().getDateTime("DUEDATE")->date(), QDate(2030, 8, 7));
    }

    void digerFiyatlar_data()
    {
        QTest::addColumn<Json>("secilen");
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("kur");
        // The price is converted to local money, 2 * 32.5 = 65, and the rate used is kept in
        // TRRATE.
        QTest::newRow("dollar price") << Json{{"PRICE", 2.0}, {"CURRENCY", 1}} << 65.0 << 32.5;
        QTest::newRow("local price") << Json{{"PRICE", 12.0}, {"CURRENCY", 0}} << 12.0 << 1.0;
        // A choice without a price overwrites the line's 80 with 0, and a missing currency counts
        // as local, with rate 1.
        QTest::newRow("no currency, no price") << Json{{"LOGICALREF", 3}} << 0.0 << 1.0;
    }
    void digerFiyatlar()
    {
        QFETCH(Json, secilen);
        QFETCH(double, fiyat);
        QFETCH(double, kur);
        FaturaFisKalemDetayPage *p = ac(Json::object(), 1);
        dialogs->cevapla(secilen);
        QTest::mouseClick(p->findChild<QToolButton *>("digerFiyatlarButonu"), Qt::LeftButton);
        // The prepared line sets no TRRATE, so waiting for it shows when the choice has been
        // applied. PRICE is then checked without waiting and has to be written by that time.
        QTRY_COMPARE(p->satir().getReal("TRRATE"), std::optional<double>(kur));
        QCOMPARE(p->satir().getReal("PRICE"), std::optional<double>(fiyat));
        QCOMPARE(alan(p, "fiyat")->text(), QString::number(fiyat, 'f', 2).replace('.', ','));
    }

    void hesapMakinesiSonucu_data()
    {
        QTest::addColumn<int>("belgeTuru");
        QTest::addColumn<Json>("cevap");
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<int>("kdvDahil");
        QTest::newRow("order takes both") << 1 << Json{{"birimFiyat", 325.0}, {"kdvDahil", 1}} << 325.0 << 1;
        // The answer says VAT-inclusive, but only an order takes that over; on the invoice the
        // flag stays 0.
        QTest::newRow("invoice: price only") << 2 << Json{{"birimFiyat", 100.0}, {"kdvDahil", 1}} << 100.0 << 0;
        // A null answer leaves the price at 80 and the flag at 0.
        QTest::newRow("closed without result") << 1 << Json() << 80.0 << 0;
    }
    void hesapMakinesiSonucu()
    {
        QFETCH(int, belgeTuru);
        QFETCH(Json, cevap);
        QFETCH(double, fiyat);
        QFETCH(int, kdvDahil);
        FaturaFisKalemDetayPage *p = ac(Json{{"VATINC", 0}}, belgeTuru);
        dialogs->cevapla(cevap);
        QTest::mouseClick(p->findChild<QToolButton *>("hesapButonu"), Qt::LeftButton);
        // Waits for the page call first, because in the row without a result the price is already
        // 80 before anything has happened.
        QTRY_COMPARE(dialogs->cagrilar("page").size(), size_t(1));
        QTRY_COMPARE(p->satir().getReal("PRICE"), std::optional<double>(fiyat));
        QCOMPARE(p->satir().getInt("VATINC"), std::optional<qint64>(kdvDahil));
    }

    void onaylaVePromosyon()
    {
        // A user limited to 10 % on order lines.
        QVERIFY(Makine::kullanici(3, Json{{"BELGE_YETKI", {{"SIPARIS_MAX_ISKONTO_ORAN_SATIR", 10.0}, {"PROMOSYON_VEREBILSIN", 1},
                                                              {"SIPARIS_INDIRIM1", 1}}}}));
        FaturaFisKalemDetayPage *p = ac(Json::object(), 1);
        auto kapandi = sonuclar(p);
        yaz(alan(p, "iskonto1"), QStringLiteral("15"));
        QTest::mouseClick(p->findChild<QToolButton *>("onayButonu"), Qt::LeftButton);
        // Above the limit the page stays open and hands back nothing; the message goes to a snack
        // bar instead.
        QCOMPARE(kapandi->size(), size_t(0));
        const auto notlar = dialogs->cagrilar("snackBar");
        QCOMPARE(notlar.size(), size_t(1));
        QCOMPARE(notlar[0].baslik, Static::getLangData("uyari"));
        QCOMPARE(notlar[0].metin, QStringLiteral("Ezine Beyaz Peynir Tam Yağlı 1 kg ürününde;\r\n")
                                      + Static::getLangData("max_iskonto_oranini_gectiniz"));
        QCOMPARE(notlar[0].sure, 1200);
        // The limit itself is allowed: 15 was refused, 10 passes.
        yaz(alan(p, "iskonto1"), QStringLiteral("10"));
        QTest::mouseClick(p->findChild<QToolButton *>("onayButonu"), Qt::LeftButton);
        QCOMPARE(kapandi->size(), size_t(1));
        QCOMPARE((*kapandi)[0]["DISCOUNT1"].get<double>(), 10.0);
        // What is handed back is the whole line map, not just the changed fields.
        QCOMPARE((*kapandi)[0], p->satir().toJson());
    }

    void iadeVePromosyonKontrolsuzGecer()
    {
        QVERIFY(Makine::kullanici(3, Json{{"BELGE_YETKI", {{"PROMOSYON_VEREBILSIN", 1}, {"SIPARIS_INDIRIM1", 1}}}}));
        // The last argument opens the page as a return; a 50 % discount then closes on the first
        // confirmation.
        FaturaFisKalemDetayPage *iade = ac(Json{{"DISCOUNT1", 50.0}}, 1, QString(), true);
        auto iadeSonucu = sonuclar(iade);
        QCOMPARE(Basma::bas(iade->findChild<QToolButton *>("onayButonu")), QString());
        QCOMPARE(iadeSonucu->size(), size_t(1));

        FaturaFisKalemDetayPage *p = ac(Json{{"DISCOUNT1", 50.0}}, 1);
        auto kapandi = sonuclar(p);
        QTest::mouseClick(p->findChild<QPushButton *>("promosyonButonu"), Qt::LeftButton);
        QCOMPARE(kapandi->size(), size_t(1));
        // The promotion button marks the line with SITEID 1, the value that locks discounts and
        // VAT in satirlar, and closes the page in the same click.
        QCOMPARE((*kapandi)[0]["SITEID"], 1);
        // The dialog service is shared by both pages, so this covers the return as well.
        QVERIFY(dialogs->cagrilar("snackBar").empty());
    }

    void modaldaSonucVeGeri()
    {
        // Shown in a real modal over a page: the check yields the map, the back arrow
        // nothing.
        m.goster(new QWidget);
        for (bool onay : {true, false}) {
            // Built directly and not through ac, because ac would show it as a page of its own and
            // the modal has to do that here.
            auto *p = new FaturaFisKalemDetayPage(detaySatiri(Json::object()), 2, false, QString(), Json::array(), -1, std::nullopt);
            QwDialogs d;
            auto sonuc = d.showPageInModal(m.nav->topPage(), p);
            QTRY_VERIFY(p->isVisible());
            yaz(alan(p, "miktar"), QStringLiteral("7"));
            // Taken before the click, since the page may no longer exist once the modal has
            // closed.
            const Json beklenen = p->satir().toJson();
            QTest::mouseClick(p->findChild<QToolButton *>(onay ? "onayButonu" : "geriButonu"), Qt::LeftButton);
            const Json donen = calistir(std::move(sonuc));
            // The back arrow drops the edit: the quantity was already 7 in the page's line, yet
            // the caller gets null.
            QCOMPARE(donen, onay ? beklenen : Json());
        }
    }

    void sayfaTablosundanAcilir()
    {
        const Json a{{"satir", detaySatiri(Json{{"AMOUNT", 4.0}}).toJson()}, {"belgeTuru", 2}, {"iade", false}};
        // The caller owns the widget that the table builds, so the unique_ptr deletes it at the
        // end of the test.
        std::unique_ptr<QWidget> w(QwSayfaTablosu::sayfa(QStringLiteral("FaturaFisKalemDetayPage"), a));
        auto *p = qobject_cast<FaturaFisKalemDetayPage *>(w.get());
        QVERIFY(p);
        QCOMPARE(p->satir().getReal("AMOUNT"), std::optional<double>(4.0));
        // Shows that the document kind from the map arrived: kind 2 does not create the
        // reservation switch at all.
        QVERIFY(!p->findChild<QCheckBox *>("rezerveAnahtari"));
        // A line map that cannot be read opens nothing.
        QVERIFY(!QwSayfaTablosu::sayfa(QStringLiteral("FaturaFisKalemDetayPage"), Json{{"satir", {{"AMOUNT", "x"}}}}));
    }
};
QEV_TEST_CLASS(KalemDetayTest)
#include "kalemdetaytest.moc"
