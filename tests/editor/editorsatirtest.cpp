// The document editor's line list: what a row shows by rights, discounts, currency, VAT
// view and entry count; the swipe actions, the tap into the line detail, the edit mode's
// quantity fields; a picture of the list.
#include "editorfixture.h"
#include "basma.h"
#include "qevtestregistry.h"

#include "ui/qwinputfieldv2.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwslidablelistview.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// A missing value becomes NAN, which equals no finite number, so a check against an expected
// amount fails instead of matching a default of 0.
double satirSayisi(const Json &row, const char *k) { return QevAlan::ondalik(row, k).value_or(NAN); }

// Types with key events on the inner QLineEdit, so the field reacts as it does to a user; setting
// the text from code would skip the signals for edited text. The QVERIFY returns from this helper
// only, and the calling test goes on to its next statement.
void yaz(QwGirdiKutusu *alan, const QString &metin)
{
    QLineEdit *e = alan->lineEdit();
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    // Backspace removes the selected text first, so the field is empty for a moment before the
    // first new character arrives.
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, metin);
}

// A line of item 10: two units at 100 with VAT 18 and what the case adds.
qint64 satir(const Json &alanlar = Json::object())
{
    // These defaults are the numbers the expected texts rest on: two units at 100 in the local
    // currency give a total of 200.
    Json a{{"STOCK_NAME", "Çay 500 g"}, {"STOCK_CODE", "CAY.500"}, {"UNITLINE_NAME", "ADET"}, {"AMOUNT", 2.0},
           {"PRICE", 100.0}, {"TRCURR", 0}};
    // Keys from the case replace defaults of the same name and new keys are added. A case with
    // only a STOCK_NAME therefore still has two units at 100.
    a.update(alanlar);
    return EditorMachine::satirKoy(a);
}

} // namespace

// Rights, settings and lines are put in place first, and m.editor() is called after them. Results
// are then read from three places that can differ for a while: the row on screen, the line in
// durum()->toplamlar.DETAYLAR and the stored working line. Stored values and screen changes that
// arrive later are awaited with m.bekle.
class EditorSatirTest : public QObject
{
    Q_OBJECT
    EditorMachine m;

private Q_SLOTS:
    // QtTest runs this before each test function and again before each data row, so a row does not
    // start with the lines of the one before it. When a check here fails, the test function itself
    // is skipped.
    void init()
    {
        QVERIFY(m.ac());
        // Item 10 at a price of 100 must agree with the code and price that satir() writes into
        // its lines.
        QVERIFY(EditorMachine::urunVeFiyat(10, "CAY.500", 100));
    }
    void cleanup() { m.kapat(); }

    // Each row gives the rights, the extra line fields and the settings, then the four things
    // expected on screen: quantity and price, total, discounts, and whether a price is struck
    // through.
    void satirIcerigi_data()
    {
        QTest::addColumn<bool>("fiyatGor");
        QTest::addColumn<Json>("alanlar");
        QTest::addColumn<Json>("ayarlar"); // ISLEM_DOVIZ_TURU, OKUTMA_MIKTARI_GOSTER, KDV view
        QTest::addColumn<QString>("miktarFiyat");
        QTest::addColumn<QString>("toplam");
        QTest::addColumn<QString>("iskonto");
        QTest::addColumn<bool>("cizili");
        const Json iskontolu{{"DISCOUNT1", 10.0}, {"DISCOUNT2", 5.0}};
        QTest::newRow("price right") << true << Json::object() << Json::object() << "2 ADET X ₺ 100,00"
                                     << "₺ 200,00" << "" << false;
        // Without the price right the discount percentages still show, but neither the price nor
        // the total does, and with no price there is nothing to strike through.
        QTest::newRow("no price right") << false << iskontolu << Json::object() << "2 ADET" << "" << "( %10,00 + %5,00 ) "
                                        << false;
        // Discounts apply one after the other and are not added up: 100 less 10 % is 90, and 90
        // less 5 % is 85,50. Adding them to 15 % would give 85. Two units then make 171,00, shown
        // below the undiscounted 200,00.
        QTest::newRow("discounts") << true << iskontolu << Json::object() << "2 ADET X ₺ 100,00  (₺ 85,50)"
                                   << "₺ 200,00\n₺ 171,00" << "( %10,00 + %5,00 ) " << true;
        // The dollar amount needs both a line with TRCURR 1 and the dollar document setting; the
        // next row has the same setting but a local line and shows no dollars. The total stays in
        // lira in both.
        QTest::newRow("foreign line in a dollar document")
            << true << Json{{"TRCURR", 1}} << Json{{"ISLEM_DOVIZ_TURU", 1}} << "2 ADET X ₺ 100,00 ($ 3,08)" << "₺ 200,00"
            << "" << false;
        QTest::newRow("local line in a dollar document") << true << Json::object() << Json{{"ISLEM_DOVIZ_TURU", 1}}
                                                          << "2 ADET X ₺ 100,00" << "₺ 200,00" << "" << false;
        // The unit price stays at 100 while the total takes the 18 % VAT: 200 x 1,18 = 236.
        QTest::newRow("VAT view changes only the total") << true << Json::object() << Json{{"KDV", 1}}
                                                          << "2 ADET X ₺ 100,00" << "₺ 236,00" << "" << false;
        QTest::newRow("entry count shown") << true << Json{{"OKUTMA_MIKTARI", 3}} << Json{{"OKUTMA_MIKTARI_GOSTER", true}}
                                           << "(3) 2 ADET X ₺ 100,00" << "₺ 200,00" << "" << false;
        // The line still carries a count of 3, but the setting is absent and is read as false, so
        // the "(3)" in front of the quantity is left out.
        QTest::newRow("entry count off") << false << Json{{"OKUTMA_MIKTARI", 3}} << Json::object() << "2 ADET" << ""
                                         << "" << false;
    }
    void satirIcerigi()
    {
        QFETCH(bool, fiyatGor);
        QFETCH(Json, alanlar);
        QFETCH(Json, ayarlar);
        QFETCH(QString, miktarFiyat);
        QFETCH(QString, toplam);
        QFETCH(QString, iskonto);
        QFETCH(bool, cizili);
        QVERIFY(EditorMachine::kullanici(3, Json{{"BELGE_YETKI", {{"BELGE_FIYAT_GOR", fiyatGor ? 1 : 0}}}}));
        // The currency setting is written only when the row names one; otherwise the value already
        // there stands. The entry count setting is written for every row, with false as its
        // default, so it does not depend on what was there before.
        if (ayarlar.contains("ISLEM_DOVIZ_TURU"))
            Static::ayarlarJsonSistem()["ISLEM_DOVIZ_TURU"] = ayarlar["ISLEM_DOVIZ_TURU"];
        Static::ayarlarJson()["OKUTMA_MIKTARI_GOSTER"] = ayarlar.value("OKUTMA_MIKTARI_GOSTER", false);
        QVERIFY(satir(alanlar) > 0);
        FaturaFisIslemleriPage *p = m.editor();
        // The VAT view is state of the open page and not a setting, so it can be changed only
        // after m.editor(). Assigning the field is not enough here; ciz() draws the list with it.
        if (ayarlar.contains("KDV")) {
            p->durum()->kdvDahilGorunum = 1;
            p->durum()->ciz();
        }
        // The row is fetched after the possible redraw, so the texts below come from the list as
        // last drawn.
        FaturaFisSatiri *s = p->satirListesi()->satir(0);
        QVERIFY(s);
        QCOMPARE(s->baslikMetni(), QStringLiteral("Çay 500 g"));
        QCOMPARE(s->miktarFiyatMetni(), miktarFiyat);
        QCOMPARE(s->toplamMetni(), toplam);
        QCOMPARE(s->iskontoMetni(), iskonto);
        // miktarFiyatMetni() gives the text without markup, so the strike-through has to be looked
        // for in the label's own rich text. Only the discounted row with the price right expects
        // the tag.
        const QString html = s->findChild<QLabel *>(QStringLiteral("satirMiktarFiyat"))->text();
        QCOMPARE(html.contains(QStringLiteral("<s>")), cizili);
        // isHidden() tells whether the icon itself was hidden. isVisible() would also be false
        // when just a parent is not on screen, and could not tell the two cases apart.
        QVERIFY(s->promosyonIkonu()->isHidden());
    }

    // Note, serial/lot, variant and the promotion mark.
    void notSeriVaryantPromosyon()
    {
        // SITEID 1 together with a 100 % discount brings the promotion mark; the discounts of 10
        // and 5 in the test above do not.
        QVERIFY(satir(Json{{"LINEEXP", "kırmızı kutu"}, {"SERI_LOT_NO", "SN-1"}, {"VARIANT_ACIKLAMA", "Kırmızı"},
                           {"VARIANT_KODU", "V-01"}, {"SITEID", 1}, {"DISCOUNT1", 100.0}}) > 0);
        FaturaFisIslemleriPage *p = m.editor();
        FaturaFisSatiri *s = p->satirListesi()->satir(0);
        QCOMPARE(s->kodMetni(), QStringLiteral("CAY.500 | kırmızı kutu"));
        QCOMPARE(s->seriLotMetni(), QStringLiteral("SN-1"));
        QCOMPARE(s->varyantMetni(), QStringLiteral("Kırmızı\nV-01"));
        QVERIFY(!s->promosyonIkonu()->isHidden());
    }

    // The end action deletes at once; the start actions appear once their pages exist.
    void kaydirmaEylemleri()
    {
        const qint64 pk = satir();
        // The later line stands first in the list, so row 1, deleted below, is the line pk.
        QVERIFY(satir(Json{{"STOCK_NAME", "İkinci"}}) > 0);
        // Without the price and detail pages the start side has no action.
        for (const QString &s : {FaturaFisIslemleriPage::stokDetaySayfasi(), FaturaFisIslemleriPage::stokFiyatSayfasi()})
            m.sayfaKaldir(s);
        FaturaFisIslemleriPage *p = m.editor();
        // The painted row slides open: no start side, the delete button at its end.
        QwModelListesi *liste = p->satirListesi()->liste();
        liste->ac(1, QwModelListesi::Taraf::Bas);
        // -1 means that no row is open: a side without actions does not slide.
        QCOMPARE(liste->acikSatir(), -1);
        liste->ac(1, QwModelListesi::Taraf::Son);
        QCOMPARE(liste->acikSatir(), 1);
        QCOMPARE(liste->acikEylemler().size(), 1);
        QCOMPARE(liste->acikEylemler()[0].buttonID, QStringLiteral("btnSil"));
        // The delete button of a painted row is no widget, so the click goes to the viewport at
        // the centre of the area the list reports for action 0.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->eylemAlani(0).center());
        // The deletion ends after the click has returned, so the state is awaited before the
        // checks that no question was asked and that the stored line is gone.
        QVERIFY(m.bekle([&] { return p->durum()->satirSayisi == 1; }));
        QVERIFY(m.dialogs->cagrilar(QStringLiteral("alert")).empty());
        QVERIFY(EditorMachine::satir(pk).is_null());

        // The pointer is captured by value, so the page builder handed to m holds its target for
        // as long as the builder lives. The Json starts as null, which the waits below read as
        // "page not opened yet".
        auto detay = std::make_shared<Json>();
        m.sayfaKoy(FaturaFisIslemleriPage::stokDetaySayfasi(), [detay](const Json &a) -> QWidget * {
            *detay = a;
            return new QWidget;
        });
        auto fiyat = std::make_shared<Json>();
        m.sayfaKoy(FaturaFisIslemleriPage::stokFiyatSayfasi(), [fiyat](const Json &a) -> QWidget * {
            *fiyat = a;
            return new QWidget;
        });
        // The editor is requested again now that both pages are registered, and this time the
        // start side has two buttons.
        FaturaFisIslemleriPage *p2 = m.editor();
        QwSlidableListView *k = p2->satirListesi()->kayanSatir(0);
        QCOMPARE(k->startButtons().size(), 2);
        QCOMPARE(Basma::bas(k->startButtons()[0]), QString());
        QVERIFY(m.bekle([&] { return !fiyat->is_null(); }));
        // The price page gets only the ids of the item and the customer, while the detail page
        // below gets the whole item under "stok".
        QCOMPARE((*fiyat)["stokID"], Json(10));
        QCOMPARE((*fiyat)["cariID"], Json(7));
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("page")).size(), size_t(1));
        QCOMPARE(Basma::bas(k->startButtons()[1]), QString());
        QVERIFY(m.bekle([&] { return !detay->is_null(); }));
        QCOMPARE((*detay)["stok"]["CODE"], Json("CAY.500"));
    }

    // A tap opens the line detail; what it closes with is stored.
    void dokunmaSatirDetayi()
    {
        QVERIFY(satir() > 0);
        FaturaFisIslemleriPage *p = m.editor();
        // A tap on the painted row.
        QwModelListesi *liste = p->satirListesi()->liste();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->satirAlani(0).center());
        // Checked for null as well as for p, since there may be no top page while the route
        // changes.
        QVERIFY(m.bekle([&] { return m.nav->topPage() && m.nav->topPage() != p; }));
        QWidget *detay = m.nav->topPage();
        QCOMPARE(QByteArray(detay->metaObject()->className()), QByteArray("FaturaFisKalemDetayPage"));
        Json yeni = p->durum()->toplamlar.DETAYLAR.front().toJson();
        yeni["AMOUNT"] = 5.0;
        // The changed line is handed over as the result of the closed page. The stored amount and
        // the text of the row are awaited separately, as one can be ready before the other.
        m.nav->removeRoute(detay, yeni);
        QVERIFY(m.bekle([&] { return satirSayisi(calismaSatirlari().front(), "AMOUNT") == 5.0; }));
        QVERIFY(m.bekle([&] { return p->satirListesi()->satir(0)->miktarFiyatMetni().startsWith(QStringLiteral("5 ADET")); }));
        // Closed without a line, nothing changes.
        QTest::mouseClick(p->satirListesi()->satir(0), Qt::LeftButton);
        QVERIFY(m.bekle([&] { return m.nav->topPage() != p; }));
        m.nav->pop();
        // Nothing is expected to happen, so there is no condition to wait for; the short wait
        // gives an unwanted store the time to show itself.
        QTest::qWait(20);
        QCOMPARE(satirSayisi(calismaSatirlari().front(), "AMOUNT"), 5.0);
    }

    // Edit mode: quantity fields (a promotion line has none), "0" keeps the amount,
    // Enter stores, the buttons step, ending the mode stores what was typed.
    void duzenlemeModu()
    {
        // The dates fix the order: the February line is row 0 on screen and the January promotion
        // line is row 1. The stored working lines run the other way, so DETAYLAR.front() and
        // calismaSatirlari().back() are the same line in this test.
        QVERIFY(satir(Json{{"STOCK_NAME", "Promosyon"}, {"SITEID", 1}, {"DISCOUNT1", 100.0},
                           {"DATE_", "2024-01-01T10:00:00.000"}}) > 0);
        QVERIFY(satir(Json{{"DATE_", "2024-02-01T10:00:00.000"}}) > 0);
        FaturaFisIslemleriPage *p = m.editor();
        calistir(p->duzenlemeModuDegistir());
        FaturaFisSatirListesi *l = p->satirListesi();
        QCOMPARE(l->satirSayisi(), 2);
        FaturaFisSatiri *promo = l->satir(1);
        // The promotion line does enter edit mode, but it gets neither a quantity field nor an end
        // action such as delete.
        QVERIFY(promo->duzenlemeModu() && !promo->miktarAlani());
        QVERIFY(l->kayanSatir(1)->endButtons().isEmpty());
        FaturaFisSatiri *s = l->satir(0);
        QVERIFY(s->miktarAlani());
        QCOMPARE(s->miktarAlani()->lineEdit()->text(), QStringLiteral("2"));

        yaz(s->miktarAlani(), QStringLiteral("0"));
        QCOMPARE(p->durum()->toplamlar.DETAYLAR.front().getReal("AMOUNT"), std::optional<double>(2.0));
        yaz(s->miktarAlani(), QStringLiteral("4"));
        QCOMPARE(p->durum()->toplamlar.DETAYLAR.front().getReal("AMOUNT"), std::optional<double>(4.0));
        // Typing changes only the line in memory, to 4; the stored amount is still 2 until Enter
        // is pressed.
        QCOMPARE(satirSayisi(calismaSatirlari().back(), "AMOUNT"), 2.0);
        QTest::keyClick(s->miktarAlani()->lineEdit(), Qt::Key_Return);
        QVERIFY(m.bekle([] { return satirSayisi(calismaSatirlari().back(), "AMOUNT") == 4.0; }));

        // The row is asked for anew before every press, so no pointer from before a store is used.
        // Each step is awaited in the store before the next one: 4, 5, 4, 5.
        QCOMPARE(Basma::bas(l->satir(0)->arttirButonu()), QString());
        QVERIFY(m.bekle([] { return satirSayisi(calismaSatirlari().back(), "AMOUNT") == 5.0; }));
        QCOMPARE(Basma::bas(l->satir(0)->azaltButonu()), QString());
        QVERIFY(m.bekle([] { return satirSayisi(calismaSatirlari().back(), "AMOUNT") == 4.0; }));
        QCOMPARE(Basma::bas(l->satir(0)->arttirButonu()), QString());
        QVERIFY(m.bekle([] { return satirSayisi(calismaSatirlari().back(), "AMOUNT") == 5.0; }));

        // Typed, never committed, stored when edit mode ends.
        p->durum()->toplamlar.DETAYLAR.front().set("AMOUNT", 6.0);
        calistir(p->duzenlemeModuDegistir());
        QVERIFY(!p->durum()->duzenlemeModu);
        // Read without waiting: the 6 must already be stored when ending the edit mode has
        // finished.
        QCOMPARE(satirSayisi(calismaSatirlari().back(), "AMOUNT"), 6.0);
        QVERIFY(!l->satir(0)->duzenlemeModu());
    }

    // A long document is laid out a part of its rows per turn, in order, and so is the
    // switch into edit mode; its rows are painted, only the row worked in is a widget.
    void uzunBelge()
    {
        const int n = 145;
        for (int i = 0; i < n; ++i)
            QVERIFY(satir(Json{{"STOCK_NAME", "Satır " + std::to_string(i)},
                               {"DATE_", QStringLiteral("2024-01-01T10:%1:00.000").arg(i, 2, 10, QLatin1Char('0')).toStdString()}}) > 0);
        FaturaFisIslemleriPage *p = m.editor();
        FaturaFisSatirListesi *l = p->satirListesi();
        QVERIFY(m.bekle([&] { return l->tamamlandi(); }));
        QCOMPARE(l->satirSayisi(), n);
        // The last line added comes first: row 0 is "Satır 144" and row 144 is "Satır 0".
        for (int i = 0; i < n; ++i)
            QCOMPARE(l->satir(i)->baslikMetni(), QStringLiteral("Satır %1").arg(n - 1 - i));
        calistir(p->duzenlemeModuDegistir());
        QVERIFY(m.bekle([&] { return l->tamamlandi(); }));
        QCOMPARE(l->satirSayisi(), n);
        for (int i = 0; i < n; ++i) {
            QVERIFY(l->satir(i)->duzenlemeModu());
            QCOMPARE(l->satir(i)->baslikMetni(), QStringLiteral("Satır %1").arg(n - 1 - i));
        }
        // Widgets given to deleteLater() live on until their deletion event is handled. Sending
        // those events now keeps discarded row widgets out of the count below, where one is left
        // although the loop asked for every row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(l->findChildren<FaturaFisSatiri *>().size(), qsizetype(1));
    }

    // QEV_EKRAN_GORUNTULERI=<folder> keeps a picture of a list of five lines.
    void ekranGoruntusu()
    {
        Static::ayarlarJsonSistem()["ISLEM_DOVIZ_TURU"] = 1;
        Static::ayarlarJson()["OKUTMA_MIKTARI_GOSTER"] = true;
        QVERIFY(satir(Json{{"STOCK_NAME", "Dolar fiyatlı kahve"}, {"TRCURR", 1}, {"OKUTMA_MIKTARI", 2}}) > 0);
        QVERIFY(satir(Json{{"STOCK_NAME", "Hediye bardak"}, {"SITEID", 1}, {"DISCOUNT1", 100.0}}) > 0);
        QVERIFY(satir(Json{{"STOCK_NAME", "İndirimli şeker"}, {"DISCOUNT1", 10.0}, {"DISCOUNT2", 5.0}}) > 0);
        QVERIFY(satir(Json{{"STOCK_NAME", "Seri takipli terazi"}, {"SERI_LOT_NO", "SN-2024-001"}}) > 0);
        QVERIFY(satir(Json{{"STOCK_NAME", "Tişört"}, {"VARIANT_ACIKLAMA", "Kırmızı / L"}, {"VARIANT_KODU", "TS-K-L"}}) > 0);
        FaturaFisIslemleriPage *p = m.editor();
        QCOMPARE(p->satirListesi()->satirSayisi(), 5);
        // Lets waiting layout and paint events run before the picture is taken.
        QTest::qWait(20);
        const QImage resim = m.nav->grab().toImage();
        QVERIFY(!resim.isNull());
        const QString klasor = qEnvironmentVariable("QEV_EKRAN_GORUNTULERI");
        // Without the variable the test only checks that a picture could be taken, and writes no
        // file.
        if (!klasor.isEmpty())
            QVERIFY(resim.save(klasor + QStringLiteral("/FaturaFisIslemleriPage.png")));
    }
};

QEV_TEST_CLASS(EditorSatirTest)
#include "editorsatirtest.moc"
