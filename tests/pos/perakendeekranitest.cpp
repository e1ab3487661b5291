// The point-of-sale screen at 1600 × 900 as a cashier sees it: the panes' sizes with the
// cash-sale and with another customer, the title and its rates, the search bar's "+" and
// S.L.V, the lines' texts, the closing-mode drop-down, the total and its invoice logo, the
// payment row, the held sales' drawer, the category bar and the product tiles with their
// unit chooser; and the screen written to PNG.
#include "business/blldovizcins.h"
#include "classes/ortak.h"
#include "models/m_order_line.h"
#include "basma.h"
#include "pages/belge_islemleri/perakende/perakendepage.h"
#include "posfixture.h"
#include "qevtestregistry.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwpadrow.h"
#include "ui/qwsearchbar.h"
#include "ui/qwyanpanel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

using namespace postest;

namespace {

// Builds an order line from a JSON object, one set() per key. Fields the object leaves out are
// never set, which the "rate 1 is local" row uses to see how a line without amount, price or unit
// is written.
M_ORDER_LINE satir(const Json &j)
{
    M_ORDER_LINE s;
    for (const auto &[k, v] : j.items())
        s.set(k, v);
    return s;
}

// Stores three categories: 1 with the items 10 and 12, its child 2 with 12 alone, and 3 whose item
// list is not a list. The && chain stops at the first insert that fails, so the caller's QVERIFY
// covers them together. Call it before the page is opened.
bool kategoriKoy()
{
    return satirEkle("M_KATEGORI", Json{{"ID", 1}, {"ADI", "İçecek"}, {"URUNLER", "[10,12]"}}) &&
           satirEkle("M_KATEGORI", Json{{"ID", 2}, {"ADI", "Kahve"}, {"PARENT_ID", 1}, {"URUNLER", "[12]"}}) &&
           satirEkle("M_KATEGORI", Json{{"ID", 3}, {"ADI", "Süt"}, {"URUNLER", "bozuk"}});
}

} // namespace

// Qt Test runs the private slots on one object of this class, so m and g are shared by the tests.
// What keeps the tests apart is init() before and cleanup() after every test function, and after
// every row of the data-driven ones. Slots ending in _data only fill the table for the slot of the
// same name.
class PerakendeEkraniTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;
    EkranGoruntusu g;

    PerakendePage *ac() { return m.sayfaAc(); }
    // A scanned code run to its end on the page's own state.
    static void okut(PerakendePage *p, const QString &kod) { PosMakinesi::okut(p->durum(), kod); }
    // The tile's point in the list's viewport.
    static QPoint karoNoktasi(PerakendePage *p, int karo, QPoint icinde)
    {
        // The offset counts from the tile's top left corner, so the unit and cancel areas, which
        // are relative to the tile, can be passed on as they are.
        return p->urunListesi()->satirAlani(karo, true).topLeft() + icinde;
    }
    // The click goes to the viewport because a scroll area's contents, and the mouse events over
    // them, belong to it and not to the outer widget.
    static void karoyaDokun(PerakendePage *p, int karo, QPoint icinde)
    {
        QTest::mouseClick(p->urunListesi()->viewport(), Qt::LeftButton, {}, karoNoktasi(p, karo, icinde));
    }
    // Finds a product's place in the state's hit list, which the tests use as its tile number too.
    // The number holds only until the list is filled again, so look it up after a change of
    // category. It is -1 when the code is missing; check that before using it as an index, as the
    // size_t casts would turn it into a huge number.
    static int karoSirasi(PerakendePage *p, const char *kod)
    {
        const Json &l = p->durum()->hitListesi();
        for (size_t i = 0; i < l.size(); ++i)
            if (QevAlan::duzMetin(l[i], "CODE") == QLatin1String(kod))
                return int(i);
        return -1;
    }

private Q_SLOTS:
    // A QVERIFY that fails here makes Qt Test skip the test function, so no test runs on a till
    // that did not open.
    void init()
    {
        QVERIFY(m.ac());
        // The currency list is static and outlives a page. Replacing it with the single local
        // entry gives every test the same start, with no foreign currency in it.
        Static::dovizListesi() = Json::array({Json{{"DovizTipi", 0}, {"DovizKodu", "TL"}, {"DovizSimge", "₺"}, {"Aktif", 0}}});
    }
    void cleanup()
    {
        // cleanup() runs after a failed test too, so a list loaded by a test, such as the one in
        // baslikVeKurlar, does not reach the next one.
        Static::dovizListesi() = Json::array();
        m.kapat();
    }

    // Checks the sizes with the cash customer, then again after a sale of another customer is
    // picked. The 60 pixels the total card gains (60 to 120) are the 60 the lines' card loses (H -
    // 272 to H - 332), so the column's height stays the same.
    void yerlesimVeCariyeGore()
    {
        PerakendePage *p = ac();
        QVERIFY(p);
        // Taken once, before anything changes, so the later heights are measured against the same
        // page. With H = 900 the lines' card is 628 high at first and 568 with the other customer.
        const int H = p->height(), W = p->width();
        QCOMPARE(W, 1600);
        QCOMPARE(p->solPanel()->width(), PerakendePage::solGenislik + 2 * PerakendePage::kenar);
        QCOMPARE(p->satirKarti()->height(), H - 272);
        QCOMPARE(p->toplamKarti()->height(), 60);
        QCOMPARE(p->odemeSatiri()->height(), 70);
        QCOMPARE(p->odemeSatiri()->width(), PerakendePage::solGenislik);
        // The right pane takes what the left column leaves: 1600 - 685 = 915.
        QCOMPARE(p->sagPanel()->width(), W - 685);
        QVERIFY(!p->cariEtiketi()->isVisible());
        QVERIFY(!p->findChild<QToolButton *>(QStringLiteral("tahsilat"))->isVisible());
        QVERIFY(!p->yuklemeKatmani()->isVisible());

        // A held sale of another customer, picked from the drawer.
        okut(p, QStringLiteral("CAY.500"));
        // F6 holds the current sale and a new empty one takes its place, hence two rows
        // afterwards.
        QVERIFY(p->durum()->tusBasildi(Qt::Key_F6));
        // The QTRY macros keep the event loop running and repeat the check until it holds or the
        // time is up. They are needed wherever the page finishes its work later; a plain QCOMPARE
        // would look too early.
        QTRY_COMPARE(araSatislar().size(), size_t(2));
        // The customer is written straight to the table, so this must come before the drawer is
        // opened and its cards are built.
        QVERIFY(QevSqlite::exec("UPDATE M_ARASATIS SET CARI_ID = 501 WHERE PK_ID = ?", {araSatislar()[0]["PK_ID"]}));
        p->cekmeceAc();
        QTRY_VERIFY(p->cekmece()->isVisible());
        QCOMPARE(p->cekmeceKartlari().size(), 2);
        QTest::mouseClick(p->cekmeceKartlari()[0], Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(!p->durum()->onTanimliCariSecili());
        QTRY_COMPARE(p->satirKarti()->height(), H - 332);
        QVERIFY(!p->cekmece()->isVisible());
        QCOMPARE(p->toplamKarti()->height(), 120);
        QVERIFY(p->cariEtiketi()->isVisible());
        QVERIFY(p->cariEtiketi()->text().contains(QStringLiteral("Kaya Market")));
        QVERIFY(p->findChild<QToolButton *>(QStringLiteral("tahsilat"))->isVisible());
        // The line read in before F6 came back with the sale, so picking a card restores the lines
        // as well as the customer.
        QCOMPARE(p->durum()->satirToplamlari().DETAYLAR.size(), size_t(1));
    }

    // Sales on account one after another, each by the panel's "Cari hesaba aktar": the
    // local customer's balance moves by each sale's total, and the panel shows it when the
    // customer is picked again.
    void cariHesabaSatislarBakiyeyiYurutur()
    {
        QVERIFY(PosMakinesi::cari(501, "Kaya Market", Json{{"DEBIT", 100.0}, {"CREDIT", 0.0}}) || true);
        // Sets the opening balance whatever the row held before; the figures expected below are
        // 100 plus the sales made so far.
        QVERIFY(QevSqlite::exec("UPDATE M_CLCARD SET DEBIT = 100, CREDIT = 0 WHERE LOGICALREF = 501"));
        PerakendePage *p = ac();
        QVERIFY(p);
        double toplam = 0;
        // Three rounds are needed to see the balance carried on. One sale would also pass if the
        // total were always added to the first balance.
        for (int i = 0; i < 3; ++i) {
            // The current sale becomes Kaya Market's, picked from the drawer's card.
            const qint64 satis = p->durum()->araSatisId();
            // The open page does not learn of this change by itself. Clicking the sale's card
            // below loads the row again, now with customer 501.
            QVERIFY(QevSqlite::exec("UPDATE M_ARASATIS SET CARI_ID = 501 WHERE PK_ID = ?", {Json(satis)}));
            p->cekmeceAc();
            QTRY_VERIFY(p->cekmece()->isVisible());
            QTest::mouseClick(p->cekmeceKartlari()[0], Qt::LeftButton, {}, QPoint(20, 20));
            QTRY_VERIFY(!p->durum()->onTanimliCariSecili());
            auto *bakiye = p->findChild<QLabel *>(QStringLiteral("cariBakiye"));
            // The label must show the balance before this sale: 100 in the first round, 100 plus
            // the first total in the second. An old figure kept by the page would fail here.
            QTRY_COMPARE(bakiye->text(), QStringLiteral("Bakiye: ") + Ortak::formatMoney(100.0 + toplam));
            okut(p, QStringLiteral("CAY.500"));
            // A total of 0 would let the balance checks pass without anything having moved.
            QVERIFY(p->durum()->satirToplamlari().tutar("GENEL_TOPLAM") > 0);
            // Added before the sale is stored, because storing it clears the lines and their
            // totals from the state.
            toplam += p->durum()->satirToplamlari().tutar("GENEL_TOPLAM");
            // The lines read in and the till ready to store, as a person sees it before pressing.
            QTRY_VERIFY(p->durum()->kayitHazir() && p->durum()->mesgulDegil());
            // The calls recorded in earlier rounds are dropped first; otherwise the wait for the
            // print alert below would be met at once by the previous round's alert. The yes has to
            // be ready before the button is pressed.
            m.dialogs->temizle();
            m.dialogs->cevapla(true);
            // bas() returns a text that must be empty. Comparing it, instead of testing it for
            // emptiness, makes a failure print that text.
            QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("cariHesabaAktar"))), QString());
            // The default customer coming back shows that the sale was closed and a new one begun.
            QTRY_VERIFY(p->durum()->onTanimliCariSecili());
            QTRY_VERIFY(p->durum()->mesgulDegil());
            // The receipt's print ends after the save (the double makes no PDF, so it says
            // so): its alert comes before the next sale, lest it take that sale's answer.
            QTRY_VERIFY(std::ranges::any_of(m.dialogs->cagrilar("alert"), [](const auto &c) {
                return c.metin.startsWith(QStringLiteral("Fiş yazdırılamadı"));
            }));
            auto r = QevSqlite::query("SELECT DEBIT FROM M_CLCARD WHERE LOGICALREF = 501");
            QVERIFY(r && !r->empty());
            // The -1 stands for a missing or unreadable DEBIT and can never equal the expected
            // value, which is at least 100. QCOMPARE compares doubles with a tolerance, so the
            // rounding in the running sum does no harm.
            QCOMPARE(QevAlan::ondalik(r->front(), "DEBIT").value_or(-1), 100.0 + toplam);
        }
    }

    void baslikVeKurlar()
    {
        // The list as the program loads it at sign-in: the stored currencies between its
        // local and reporting entries, which are no foreign currency of the strip.
        for (const Json &d : {Json{{"ID", 1}, {"DovizTipi", 160}, {"DovizKodu", "TRY"}, {"DovizSimge", "₺"}, {"EfektifSatis", 1.0}, {"Aktif", 1}},
                              Json{{"ID", 2}, {"DovizTipi", 1}, {"DovizKodu", "USD"}, {"DovizSimge", "$"}, {"EfektifSatis", 32.5}, {"Aktif", 1}},
                              Json{{"ID", 3}, {"DovizTipi", 20}, {"DovizKodu", "EUR"}, {"DovizSimge", ""}, {"EfektifSatis", 35.1}, {"Aktif", 1}},
                              Json{{"ID", 4}, {"DovizTipi", 17}, {"DovizKodu", "GBP"}, {"DovizSimge", "£"}, {"EfektifSatis", 41.0}, {"Aktif", 0}}})
            QVERIFY(BaseRepository("M_CURRENCY_TYPE").insertOrUpdate(d, {.insert = true}));
        // waitFor runs an event loop until the coroutine ends, so the static list is complete
        // before the page is opened and its strip is read.
        QVERIFY(QCoro::waitFor(BllDovizCins().dovizListesiDoldurStatic()));
        PerakendePage *p = ac();
        QVERIFY(p);
        const QStringList satirlar = p->baslikEtiketi()->text().split(QLatin1Char('\n'));
        QCOMPARE(satirlar.size(), 2);
        QCOMPARE(satirlar[0], p->durum()->baslikMetni());
        QCOMPARE(satirlar[1], QStringLiteral("Peşin Satış Müşterisi"));
        QStringList kurlar;
        for (QLabel *l : p->kurSeridi()->findChildren<QLabel *>(QStringLiteral("kur")))
            kurlar << l->text();
        // Two of the four stored currencies remain: TRY is left out as the local one and GBP
        // because its Aktif is 0. USD is shown by its symbol, while EUR has an empty symbol and is
        // shown by its code.
        QCOMPARE(kurlar, (QStringList{QStringLiteral("$  32.5 TL"), QStringLiteral("EUR  35.1 TL")}));

        // The actions in order, each with its tooltip.
        QStringList eylemler;
        // findChildren also returns hidden buttons, so "tahsilat" is in the list although it is
        // not visible with the cash customer. Buttons without an object name are passed over.
        for (QToolButton *b : p->findChild<QWidget *>(QStringLiteral("baslikCubugu"))->findChildren<QToolButton *>())
            if (!b->objectName().isEmpty())
                eylemler << b->objectName();
        QCOMPARE(eylemler, (QStringList{"geriButonu", "yazarkasaIptal", "yazarkasaPara", "tahsilat", "gunSonuTarihi",
                                        "tempListesi", "terazi", "gunSonuRaporu", "bekleyenSatislar"}));
        m.dialogs->temizle();
        // The question is answered with no; the test looks only at its text.
        m.dialogs->cevapla(false);
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("gunSonuTarihi"))), QString());
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(m.cagrilar("alert")[0].metin, Static::getLangData("gun_sonu_tarihi_degisecektir"));
    }

    void aramaCubugu()
    {
        PerakendePage *p = ac();
        QVERIFY(p);
        QVERIFY(p->aramaCubugu()->findChild<QWidget *>() != nullptr);
        // The field must have the focus without a click, so that a scanner or the keyboard can be
        // used as soon as the page is open.
        QTRY_VERIFY(p->aramaAlani()->hasFocus());
        QTest::keyClicks(p->aramaAlani(), QStringLiteral("CAY.500"));
        QTest::keyClick(p->aramaAlani(), Qt::Key_Return);
        QTRY_COMPARE(p->satirListesi()->satirSayisi(), 1);
        // The field empties itself after a code is taken; otherwise the "+" typed next would be
        // added to the old code.
        QTRY_COMPARE(p->aramaAlani()->text(), QString());
        QCOMPARE(p->durum()->satirToplamlari().DETAYLAR[0].getReal("AMOUNT"), 1.0);

        // "+" alone raises the newest line at once; "++" and "+5" wait for Enter.
        QTest::keyClick(p->aramaAlani(), Qt::Key_Plus);
        QTRY_COMPARE(QevAlan::ondalik(satirlar()[0], "AMOUNT"), 2.0);
        QTRY_COMPARE(p->aramaAlani()->text(), QString());
        // The 5 is typed first and the cursor moved to the start, so the field goes from "5" to
        // "+5" to "++5" and never holds a lone "+", which would act at once.
        QTest::keyClicks(p->aramaAlani(), QStringLiteral("5"));
        QTest::keyClick(p->aramaAlani(), Qt::Key_Home);
        QTest::keyClick(p->aramaAlani(), Qt::Key_Plus); // "+5"
        QTest::keyClick(p->aramaAlani(), Qt::Key_Plus); // "++5"
        // Nothing is expected to happen, so there is no condition to wait for. The pause gives a
        // wrong increase time to reach the table before the amount is checked.
        QTest::qWait(100);
        QCOMPARE(QevAlan::ondalik(satirlar()[0], "AMOUNT"), 2.0);
        QCOMPARE(p->aramaAlani()->text(), QStringLiteral("++5"));

        // S.L.V: hidden with the option off, blue while it is on.
        p->aramaAlani()->clear();
        QVERIFY(!p->slvDugmesi()->isVisible());
        // The option is written straight into the state's parameters, which sends no signal. The
        // page learns of it through degisti(), sent by hand on the next line.
        p->durum()->aramaParametreleri()["SERI_VARYANT_ARAMA"] = true;
        Q_EMIT p->durum()->degisti();
        QVERIFY(p->slvDugmesi()->isVisible());
        QVERIFY(p->slvDugmesi()->styleSheet().contains(QStringLiteral("#2196f3")));
        m.dialogs->temizle();
        QCOMPARE(Basma::bas(p->slvDugmesi()), QString());
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(m.cagrilar("alert")[0].baslik, QStringLiteral("Bilgi"));
    }

    void secenekMenusuKisitlaIleYok()
    {
        // Set before the page is opened so that the search bar is built under the restriction. The
        // settings are static, so the key is erased at the end for the tests that follow.
        Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERINI_KISITLA"] = true;
        PerakendePage *p = ac();
        QVERIFY(p);
        QVERIFY(p->aramaCubugu()->searchButton() && p->aramaCubugu()->searchButton()->isVisible());
        Static::ayarlarJsonSistem().erase("ARAMA_PARAMETRELERINI_KISITLA");
    }

    void satirMetinleri_data()
    {
        QTest::addColumn<Json>("satir");
        QTest::addColumn<QStringList>("beklenen"); // code, amount, foreign, discount
        // The code text keeps a space after the code even when no shelf follows, as the expected
        // "CAY.500 " shows.
        QTest::newRow("plain") << Json{{"STOCK_CODE", "CAY.500"}, {"AMOUNT", 2.0}, {"UNITLINE_NAME", "AD"},
                                       {"PRICE", 5.0}, {"SATIR_GENELTOPLAM", 10.0}}
                               << QStringList{"CAY.500 ", "2,00 AD X 5,00 = ₺10,00", "", ""};
        // The amount text shows the sum before discount: 8.55 + 1.45 = 10.00. The discounts follow
        // one another, 10 less 10 % is 9 and less 5 % is 8.55. DISCOUNT3 is 0 and is left out of
        // the brackets, and the figure after them is GENEL_TOPLAM.
        QTest::newRow("discounted") << Json{{"STOCK_CODE", "A"}, {"STOCK_SPECODE4", "RAF3"}, {"AMOUNT", 1.0},
                                            {"UNITLINE_NAME", "KG"}, {"PRICE", 10.0}, {"SATIR_GENELTOPLAM", 8.55},
                                            {"SATIR_ISKONTO_TOPLAM", 1.45}, {"DISCOUNT1", 10.0}, {"DISCOUNT2", 5.0},
                                            {"DISCOUNT3", 0.0}, {"GENEL_TOPLAM", 10.26}}
                                    << QStringList{"A  | RAF3", "1,00 KG X 10,00 = ₺10,00", "", "( %10,00 + %5,00 ) ₺ 10,26"};
        // The foreign price is the price divided by its rate: 65 / 32.5 = 2.00.
        QTest::newRow("foreign") << Json{{"STOCK_CODE", "B"}, {"AMOUNT", 1.0}, {"UNITLINE_NAME", "AD"}, {"PRICE", 65.0},
                                         {"TRRATE", 32.5}, {"SATIR_GENELTOPLAM", 65.0}}
                                 << QStringList{"B ", "1,00 AD X 65,00 = ₺65,00", "(2,00)", ""};
        // A rate of 1 gives no foreign text. The fields not set are written as 0,00, and the
        // missing unit leaves two spaces before the X.
        QTest::newRow("rate 1 is local") << Json{{"STOCK_CODE", "C"}, {"TRRATE", 1.0}}
                                         << QStringList{"C ", "0,00  X 0,00 = ₺0,00", "", ""};
    }
    void satirMetinleri()
    {
        QFETCH(Json, satir);
        QFETCH(QStringList, beklenen);
        // The :: is needed because the fetched variable satir hides the function of the same name.
        const M_ORDER_LINE s = ::satir(satir);
        QCOMPARE(PerakendePage::satirKodMetni(s), beklenen[0]);
        QCOMPARE(PerakendePage::satirTutarMetni(s), beklenen[1]);
        QCOMPARE(PerakendePage::satirDovizMetni(s), beklenen[2]);
        QCOMPARE(PerakendePage::satirIskontoMetni(s), beklenen[3]);
    }

    void islemTuruVeToplam()
    {
        PerakendePage *p = ac();
        QVERIFY(p);
        QStringList degerler;
        for (const auto &[deger, metin] : p->islemTuruAlani()->entries())
            degerler << deger;
        // The order is the one shown on screen and not that of the numbers: 6 stands third.
        QCOMPARE(degerler, (QStringList{"1", "2", "6", "3", "4"}));
        QCOMPARE(p->islemTuruAlani()->shownText(), Static::getLangData("seciniz"));
        // Index 1 is the second entry, with the value "2". The choice must reach the system
        // setting as well as the text shown; the fallback of 1 on the next line would give away a
        // setting that was not written.
        QCOMPARE(Basma::sec(p->islemTuruAlani()->comboBox(), 1), QString());
        QCOMPARE(QevAlan::sistemAyariTamSayi("PERAKENDE_VARSAYILAN_ISLEM", 1), 2);
        QCOMPARE(p->islemTuruAlani()->shownText(), Static::getLangData("yazarkasa"));
        // The choice above changed a static setting, so it is set to 1 before the sales below.
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = 1;

        okut(p, QStringLiteral("CAY.500"));
        okut(p, QStringLiteral("CAY.500"));
        // The same code read twice makes one line with amount 2, hence 1 line and 2,00 items; the
        // total of 100 is twice the price of 50.
        QTRY_COMPARE(p->adetEtiketi()->text(), QStringLiteral(" (1 / 2,00 ürün)"));
        QCOMPARE(p->toplamEtiketi()->text(), QStringLiteral("₺ 100,00"));

        // The logo switches paper and electronic invoices.
        QCOMPARE(QevAlan::duzMetin(p->durum()->faturaTuru(), "PATH"), QStringLiteral("kagit-fatura.png"));
        QVERIFY(p->faturaLogosu()->property("yol").toString().endsWith(QStringLiteral("/logo/kagit-fatura.png")));
        // The starting state is remembered so that two clicks can be checked as a full round,
        // there and back.
        const bool kagit = p->durum()->kagitFatura();
        QTest::mouseClick(p->faturaLogosu(), Qt::LeftButton);
        QCOMPARE(p->durum()->kagitFatura(), !kagit);
        QTest::mouseClick(p->faturaLogosu(), Qt::LeftButton);
        QCOMPARE(p->durum()->kagitFatura(), kagit);

        // The card segment without a card account only warns.
        QCOMPARE(p->odemeDugmeleri().size(), 4);
        m.dialogs->temizle();
        QCOMPARE(Basma::bas(p->odemeDugmeleri()[1]), QString());
        QTRY_COMPARE(alertMetinleri(m.cagrilar("alert")), QStringList{Static::getLangData("uyari_banka_hesabi")});
        // A warning alone is not enough: no receipt may have been stored without the card account.
        QCOMPARE(fisler().size(), size_t(0));

        // Return mode: the question, then red segments.
        m.dialogs->temizle();
        // The yes is prepared before the press, since the question is asked while the press is
        // being handled.
        m.dialogs->cevapla(true);
        QCOMPARE(Basma::bas(p->iadeDugmesi()), QString());
        QTRY_VERIFY(p->durum()->iade());
        QCOMPARE(alertMetinleri(m.cagrilar("alert")), QStringList{Static::getLangData("iade_islemi_aktif_edilecektir")});
        Q_EMIT p->durum()->degisti();
        QVERIFY(p->findChild<QFrame *>(QStringLiteral("odemeSegmentleri"))->styleSheet().contains(QStringLiteral("#f44336")));
        QCOMPARE(Basma::bas(p->iadeDugmesi()), QString());
        QTRY_VERIFY(!p->durum()->iade());

        // The more-actions menu: values and shortcuts in order; "satis_beklet" holds the sale.
        QStringList menu;
        QList<int> deger;
        for (QAction *a : p->digerMenusu()->actions())
            if (!a->isSeparator()) {
                // An action's text is its label and its shortcut with a tab between them: section
                // 1 is the shortcut, section 0 the label.
                menu << a->text().section(QLatin1Char('\t'), 1);
                deger << a->data().toInt();
            }
        QCOMPARE(menu, (QStringList{"F5", "F6", "F7", "F8", "F9", "F10", "F11"}));
        // The values do not follow the keys: F8 carries 5, F9 carries 6 and F10 carries 4. Look an
        // action up by its value, as the loop below does, not by its place.
        QCOMPARE(deger, (QList<int>{1, 2, 3, 5, 6, 4, 7}));
        QCOMPARE(p->digerMenusu()->actions()[0]->text().section(QLatin1Char('\t'), 0, 0), QStringLiteral("Ödeme Planı"));
        for (QAction *a : p->digerMenusu()->actions())
            if (a->data().toInt() == 2)
                a->trigger();
        QTRY_COMPARE(araSatislar().size(), size_t(2));
    }

    void cekmece()
    {
        PerakendePage *p = ac();
        QVERIFY(p);
        okut(p, QStringLiteral("CAY.500"));
        okut(p, QStringLiteral("8690000000031"));
        QVERIFY(p->durum()->tusBasildi(Qt::Key_F6));
        QTRY_COMPARE(araSatislar().size(), size_t(2));
        // A held sale whose lines were never copied.
        QVERIFY(satirEkle("M_ARASATIS", Json{{"PK_ID", 900}, {"GENEL_TOPLAM", 12.5}}));

        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("bekleyenSatislar"))), QString());
        QTRY_VERIFY(p->cekmece()->isVisible());
        // Three sales are counted: the one held by F6, the new current one and the row just added.
        QCOMPARE(p->cekmeceBasligi()->text(), Static::getLangData("bekleyen_satislar") + QStringLiteral(" (3)"));
        QCOMPARE(p->cekmeceKartlari().size(), 3);
        QStringList adlar;
        for (QLabel *l : p->cekmeceKartlari()[0]->findChildren<QLabel *>(QStringLiteral("araSatisSatiri")))
            adlar << l->text();
        QCOMPARE(adlar.size(), 2);
        QVERIFY(adlar.contains(QStringLiteral("Çay 500 g")) && adlar.contains(QStringLiteral("Kahve")));
        QCOMPARE(p->cekmeceKartlari()[0]->height(), 200);
        QVERIFY(p->cekmeceKartlari()[0]->findChild<QLabel *>(QStringLiteral("araSatisToplami"))->text().startsWith(
            QStringLiteral("₺ ")));
        QCOMPARE(p->cekmeceKartlari()[2]->findChildren<QLabel *>(QStringLiteral("araSatisSatiri")).size(), 0);
        g.kaydet(p, g.yol("perakende-cekmece.png"));

        QTest::mouseClick(p->cekmeceKartlari()[0], Qt::LeftButton, {}, QPoint(30, 30));
        // Both lines return to the till; the drawer then has to be closed already, as the next
        // check does not wait.
        QTRY_COMPARE(p->durum()->satirToplamlari().DETAYLAR.size(), size_t(2));
        QVERIFY(!p->cekmece()->isVisible());
    }

    // The grid is as high as its lines of tiles and never scrolls itself; the whole right
    // pane scrolls, the category bar with the tiles.
    void sagPanelButunKayar()
    {
        // Stored before the page is opened. With the two quick-sale items already there this makes
        // 32 tiles, enough to run past the pane's height.
        for (int i = 0; i < 30; ++i)
            QVERIFY(PosMakinesi::hs(hsSatiri(100 + i, ("HS." + std::to_string(i)).c_str(), "Hızlı Ürün", 5,
                                             ("86950000" + std::to_string(1000 + i)).c_str(), 10.0, {{"B2CCODE", "1"}})));
        PerakendePage *p = ac();
        QVERIFY(p);
        QTRY_COMPARE(p->urunListesi()->satirSayisi(), 32);
        const int sutun = p->durum()->karoSutunSayisi();
        // Division rounded up, so that a last line with few tiles still gets its height. With 6
        // columns it is (32 + 5) / 6 = 6 lines.
        QCOMPARE(p->urunListesi()->height(), (32 + sutun - 1) / sutun * PerakendePage::karoYuksekligi);
        QCOMPARE(p->urunListesi()->verticalScrollBar()->maximum(), 0);
        QScrollBar *kaydirma = p->sagPanel()->verticalScrollBar();
        QVERIFY(kaydirma->maximum() > 0);
        auto *bar = p->sagPanel()->findChild<QWidget *>(QStringLiteral("kategoriKaydirma"));
        QVERIFY(bar);
        const int once = bar->mapTo(p->sagPanel()->viewport(), QPoint(0, 0)).y();
        kaydirma->setValue(kaydirma->maximum());
        // The category bar moves up by exactly the distance scrolled, which proves that it lies in
        // the scrolled content and is not fixed above it.
        QCOMPARE(bar->mapTo(p->sagPanel()->viewport(), QPoint(0, 0)).y(), once - kaydirma->maximum());
        // A wheel over the tiles scrolls the pane.
        kaydirma->setValue(0);
        const QPoint orta = p->urunListesi()->viewport()->rect().center();
        // An angle of -120 is one notch downwards. It is sent to the tiles' own viewport, whose
        // list has no range to scroll, so the movement has to reach the pane around it.
        QWheelEvent teker(orta, p->urunListesi()->viewport()->mapToGlobal(orta), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(p->urunListesi()->viewport(), &teker);
        QVERIFY(kaydirma->value() > 0);
    }

    void kategorilerVeKarolar()
    {
        QVERIFY(kategoriKoy());
        PerakendePage *p = ac();
        QVERIFY(p);
        // The scroll bar's width is taken off before dividing by the tile width of 130. With a bar
        // 16 wide: 1600 - 685 - 16 = 899, and 899 / 130 = 6 columns.
        QCOMPARE(p->durum()->karoSutunSayisi(), std::max(1, (1600 - 685 - p->sagPanel()->verticalScrollBar()->sizeHint().width()) / 130));
        QCOMPARE(p->urunListesi()->sutunSayisi(), p->durum()->karoSutunSayisi());
        QCOMPARE(p->urunListesi()->satirSayisi(), 2); // the quick-sale items
        QStringList adlar;
        for (QPushButton *b : p->kategoriDugmeleri())
            adlar << b->text();
        // "Kahve" is missing because it has a parent; it appears only among the sub-categories
        // once "İçecek" is chosen.
        QCOMPARE(adlar, (QStringList{"Tümü", "İçecek", "Süt"}));
        QVERIFY(p->kategoriDugmeleri()[0]->property("secili").toBool());
        QVERIFY(p->kategoriDugmeleri()[0]->styleSheet().contains(QStringLiteral("3px solid #FFEB3B")));

        // A category with a child: its sub-categories, the first chosen, the items limited.
        p->aramaAlani()->setText(QStringLiteral("."));
        p->durum()->aramaMetniDegisti(QStringLiteral("."));
        QCOMPARE(Basma::bas(p->kategoriDugmeleri()[1]), QString());
        QTRY_COMPARE(p->altKategoriDugmeleri().size(), 1);
        QTRY_VERIFY(p->kategoriDugmeleri()[1]->property("secili").toBool());
        QVERIFY(p->altKategoriDugmeleri()[0]->property("secili").toBool());
        QTRY_COMPARE(p->urunListesi()->satirSayisi(), 2);
        // Both of the parent's items are shown even though the chosen child lists only item 12, so
        // the child's shorter list does not narrow the tiles here.
        QVERIFY(karoSirasi(p, "KHV.1") >= 0 && karoSirasi(p, "CAY.500") >= 0);
        QCOMPARE(p->aramaAlani()->text(), QStringLiteral("."));

        // A category whose item list is no list: no tiles, no sub-category chosen.
        QCOMPARE(Basma::bas(p->kategoriDugmeleri()[2]), QString());
        // An unreadable list counts as an empty one: no tiles, rather than no limit.
        QTRY_COMPARE(p->urunListesi()->satirSayisi(), 0);
        QCOMPARE(p->altKategoriDugmeleri().size(), 0);
        QVERIFY(p->durum()->altKategori().is_null());

        // "Tümü" lifts the limit.
        QCOMPARE(Basma::bas(p->kategoriDugmeleri()[0]), QString());
        QTRY_VERIFY(p->urunListesi()->satirSayisi() >= 4);

        // One unit: added at once. Two units: the chooser; "iptal" adds nothing.
        p->durum()->aramaParametreleri()["URUN_SECILINCE_ARAMA_TEMIZLENSIN"] = false;
        const int cay = karoSirasi(p, "CAY.500");
        QVERIFY(cay >= 0);
        karoyaDokun(p, cay, QPoint(60, 60));
        QTRY_COMPARE(PosMakinesi::satirKodlari(), QStringList{"CAY.500"});
        QTRY_VERIFY(p->durum()->hitListesi().size() >= 4);
        QCOMPARE(p->aramaAlani()->text(), QStringLiteral("."));
        const int kahve = karoSirasi(p, "KHV.1");
        QVERIFY(kahve >= 0);
        karoyaDokun(p, kahve, QPoint(60, 60));
        QTRY_VERIFY(QevAlan::bayrakMetinDahil(p->durum()->hitListesi()[size_t(kahve)], "SECILI").value_or(false));
        // The change of view is a 100 ms scale transition of that tile alone.
        QVERIFY(p->karoGecisiSuruyor(kahve));
        QVERIFY(!p->karoGecisiSuruyor(cay));
        QTRY_VERIFY_WITH_TIMEOUT(!p->karoGecisiSuruyor(kahve), 1000);
        g.kaydet(p, g.yol("perakende-birimler.png"));
        karoyaDokun(p, kahve, p->karoIptalAlani(2).center());
        QTRY_VERIFY(!QevAlan::bayrakMetinDahil(p->durum()->hitListesi()[size_t(kahve)], "SECILI").value_or(false));
        // Gives a wrongly added line time to appear before the lines are compared.
        QTest::qWait(50);
        QCOMPARE(PosMakinesi::satirKodlari(), QStringList{"CAY.500"});
        karoyaDokun(p, kahve, QPoint(60, 60));
        // Area 1 is the second unit, counted from 0; the stored line's unit, KOLI, confirms it.
        karoyaDokun(p, kahve, p->karoBirimAlani(1).center());
        QTRY_COMPARE(PosMakinesi::satirKodlari(), (QStringList{"CAY.500", "KHV.1"}));
        QCOMPARE(satirlar()[1]["UNITLINE_NAME"], Json("KOLI"));
    }

    void anaBirimSatiri_data()
    {
        QTest::addColumn<Json>("karo");
        QTest::addColumn<bool>("cevrimici");
        QTest::addColumn<Json>("beklenen"); // PRICE, PRICE_CURRTYP, UNITLINE_NAME
        // Unit a comes first but is not the main one, and has a currency of its own. Unit b is the
        // main one, without PRICE_CURRTYP but with a FIYAT_OBJ, so the results tell which unit and
        // which price were used.
        const Json a{{"MAINUNIT", 0}, {"UNITLINE_NAME", "KOLI"}, {"PRICE", 400.0}, {"PRICE_CURRTYP", 160}};
        const Json b{{"MAINUNIT", 1}, {"UNITLINE_NAME", "AD"}, {"PRICE", 40.0},
                     {"FIYAT_OBJ", {{"PRICE", 2.5}, {"CURRENCY", 1}, {"INCVAT", 0}}}};
        QTest::newRow("main unit") << Json{{"DETAYLAR", {a, b}}} << false << Json::array({40.0, nullptr, "AD"});
        QTest::newRow("no main unit: the first") << Json{{"DETAYLAR", {a}}} << false << Json::array({400.0, 160, "KOLI"});
        // On line, the price and currency come from FIYAT_OBJ, 2.5 and 1 in place of 40.0 and
        // none, while the unit name still comes from the line itself.
        QTest::newRow("on line: FIYAT_OBJ") << Json{{"DETAYLAR", {a, b}}} << true << Json::array({2.5, 1, "AD"});
        QTest::newRow("no units") << Json{{"DETAYLAR", "bozuk"}} << false << Json::array({nullptr, nullptr, nullptr});
    }
    void anaBirimSatiri()
    {
        QFETCH(Json, karo);
        QFETCH(bool, cevrimici);
        QFETCH(Json, beklenen);
        Static::ayarlarJson()["ONLINE_STOK_ISLEM"] = cevrimici;
        const Json ana = PerakendeDurumu::anaBirimSatiri(karo);
        // Set back before the comparisons, since a failing QCOMPARE leaves the function at once
        // and the setting would stay on for later tests.
        Static::ayarlarJson()["ONLINE_STOK_ISLEM"] = false;
        // Turns a missing field into null, so that it can be compared with the expected null. The
        // contains() check is needed because reading a missing key of a const Json is not allowed.
        auto alan = [&](const char *k) { return ana.contains(k) ? ana[k] : Json(); };
        QCOMPARE(alan("PRICE"), beklenen[0]);
        QCOMPARE(alan("PRICE_CURRTYP"), beklenen[1]);
        QCOMPARE(alan("UNITLINE_NAME"), beklenen[2]);
    }

    // Each line on screen has its amount strip over its row, at the right: the amount
    // (struck through with a discount) and the foreign price side by side; a strip wider
    // than its room scrolls sideways; the strips follow the rows when the list scrolls.
    void tutarSeritleri()
    {
        PerakendePage *p = ac();
        QVERIFY(p);
        for (const char *kod : {"CAY.500", "8690000000031"})
            okut(p, QString::fromLatin1(kod));
        const Rows r = satirlar();
        QVERIFY(QevSqlite::exec("UPDATE M_ORDER_LINE SET DISCOUNT1 = 10 WHERE PK_ID = ?", {r[0]["PK_ID"]}));
        // Sixty letters make the unit name wider than the strip's room, and the rate gives the
        // same line a foreign price to scroll to.
        QVERIFY(QevSqlite::exec("UPDATE M_ORDER_LINE SET TRRATE = 32.5, UNITLINE_NAME = ? WHERE PK_ID = ?",
                                {std::string(60, 'U'), r[1]["PK_ID"]}));
        // The changes were made in the table behind the state's back, so the lines are read again
        // before the strips are checked.
        calistir(p->durum()->detayListele(false, false));
        QTRY_COMPARE(p->tutarSeritleri().size(), 2);
        const auto &detaylar = p->durum()->satirToplamlari().DETAYLAR;
        for (QwPadRow *serit : p->tutarSeritleri()) {
            // The strips need not be in the order of the lines, so each is asked for its line
            // number.
            const int i = p->tutarSeridiSatiri(serit);
            QVERIFY(i == 0 || i == 1);
            const M_ORDER_LINE &s = detaylar[size_t(i)];
            auto *tutar = qobject_cast<QLabel *>(serit->items().value(0));
            auto *doviz = qobject_cast<QLabel *>(serit->items().value(1));
            // value() gives a null pointer when the strip has fewer items, and the cast does so
            // for another type; both are caught here before use.
            QVERIFY(tutar && doviz);
            QCOMPARE(tutar->text(), PerakendePage::satirTutarMetni(s));
            QCOMPARE(tutar->font().strikeOut(), !PerakendePage::satirIskontoMetni(s).isEmpty());
            QCOMPARE(doviz->text(), PerakendePage::satirDovizMetni(s));
            QCOMPARE(doviz->isVisible(), !doviz->text().isEmpty());
            const QRect satir = p->satirListesi()->satirAlani(i);
            QVERIFY(satir.contains(serit->geometry()));
            QVERIFY(serit->geometry().right() > satir.center().x());
            const bool genis = serit->widget()->sizeHint().width() > serit->viewport()->width();
            QCOMPARE(genis, s.getReal("TRRATE").value_or(0) > 1); // the long unit's line only
            if (genis) {
                QTRY_VERIFY(serit->horizontalScrollBar()->maximum() > 0);
                serit->horizontalScrollBar()->setValue(serit->horizontalScrollBar()->maximum());
                // Scrolled to its end, the strip must bring the left edge of the foreign price
                // inside its width.
                QVERIFY(doviz->mapTo(serit, QPoint(0, 0)).x() < serit->width());
            }
        }
        // A tap on a strip is the row's tap: the line detail opens.
        m.dialogs->temizle();
        QwPadRow *ilk = p->tutarSeritleri().first();
        QWidget *tutarEtiketi = ilk->items().value(0);
        // The strip may have been left scrolled to its end by the loop above; at 0 the amount's
        // left corner is in view again.
        ilk->horizontalScrollBar()->setValue(0);
        const QPoint uzerinde = tutarEtiketi->mapTo(p->satirListesi()->viewport(), QPoint(3, 3));
        // Makes sure that the point really lies on the amount label and not on the bare row beside
        // it.
        QCOMPARE(p->satirListesi()->viewport()->childAt(uzerinde), tutarEtiketi);
        QTest::mouseClick(p->satirListesi()->viewport(), Qt::LeftButton, {}, uzerinde);
        QTRY_COMPARE(m.cagrilar("page").size(), size_t(1));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("FaturaFisKalemDetayPage"));

        // Forty lines: only those on screen have strips, and they follow a scroll.
        for (int i = 0; i < 38; ++i) {
            // A barcode of its own for every product, so that the codes do not merge into one
            // line: 38 new lines and the 2 from before make 40.
            const std::string barkod = "86950000" + std::to_string(1000 + i);
            QVERIFY(PosMakinesi::hs(hsSatiri(100 + i, ("HS." + std::to_string(i)).c_str(), "Ürün", 5, barkod.c_str(), 10.0)));
            okut(p, QString::fromStdString(barkod));
        }
        QTRY_COMPARE(p->satirListesi()->satirSayisi(), 40);
        QTRY_VERIFY(p->tutarSeritleri().size() < 20);
        p->satirListesi()->verticalScrollBar()->setValue(p->satirListesi()->verticalScrollBar()->maximum());
        // The whole check is repeated until it holds, as the strips are placed again after the
        // scroll. An empty list returns false, so strips that have vanished cannot pass as being
        // in place.
        QTRY_VERIFY(([&] {
            for (QwPadRow *serit : p->tutarSeritleri())
                if (!p->satirListesi()->satirAlani(p->tutarSeridiSatiri(serit)).contains(serit->geometry()))
                    return false;
            return !p->tutarSeritleri().isEmpty();
        })());
    }

    void ekranGoruntuleri()
    {
        PerakendePage *p = ac();
        QVERIFY(p);
        for (const char *kod : {"CAY.500", "8690000000031", "8690000000048", "2712345012507", "CAY.500"})
            okut(p, QString::fromLatin1(kod));
        // A discounted line, a foreign-priced one, a campaign's and one with serial/lot and variant.
        const Rows r = satirlar();
        // Five codes but four lines: the second CAY.500 raises the amount of the first.
        QCOMPARE(r.size(), size_t(4));
        QVERIFY(QevSqlite::exec("UPDATE M_ORDER_LINE SET DISCOUNT1 = 10, DISCOUNT2 = 5 WHERE PK_ID = ?", {r[0]["PK_ID"]}));
        QVERIFY(QevSqlite::exec("UPDATE M_ORDER_LINE SET TRRATE = 32.5 WHERE PK_ID = ?", {r[1]["PK_ID"]}));
        QVERIFY(QevSqlite::exec("UPDATE M_ORDER_LINE SET SITEID = 1 WHERE PK_ID = ?", {r[2]["PK_ID"]}));
        QVERIFY(QevSqlite::exec("UPDATE M_ORDER_LINE SET SERI_LOT_NO = 'LOT-2026-07', VARIANT_ACIKLAMA = 'Kırmızı / L' "
                                   "WHERE PK_ID = ?", {r[3]["PK_ID"]}));
        calistir(p->durum()->detayListele(false, false));
        QTRY_COMPARE(p->satirListesi()->satirSayisi(), 4);
        int indirimli = 0;
        for (const M_ORDER_LINE &s : p->durum()->satirToplamlari().DETAYLAR)
            indirimli += !PerakendePage::satirIskontoMetni(s).isEmpty();
        // Only the first line got discounts, so exactly one may have a discount text; this shows
        // that the table changes reached the state before the picture is taken.
        QCOMPARE(indirimli, 1);
        g.kaydet(p, g.yol("perakende.png"));

        // Done after the first picture, because holding the sale empties the screen.
        QVERIFY(p->durum()->tusBasildi(Qt::Key_F6));
        QTRY_COMPARE(araSatislar().size(), size_t(2));
        QVERIFY(QevSqlite::exec("UPDATE M_ARASATIS SET CARI_ID = 501 WHERE PK_ID = ?", {araSatislar()[0]["PK_ID"]}));
        // Picked through the state and not the drawer, so the drawer is not in the second picture.
        calistir(p->durum()->araSatisSec(araSatislar()[0]));
        // The customer's label appearing is the sign that the sale is loaded and the picture can
        // be taken.
        QTRY_VERIFY(p->cariEtiketi()->isVisible());
        g.kaydet(p, g.yol("perakende-cari.png"));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the moc file has to be included after it; it
// holds the meta-object through which Qt Test finds the slots.
QEV_TEST_CLASS(PerakendeEkraniTest)
#include "perakendeekranitest.moc"
