/*
 * Runs the page of pending working lines and the page of refused documents against a local store,
 * with a navigator, scripted dialog answers and a server whose replies the test sets, held by one
 * LocalDocsMachine. Each test opens it with m.ac(), stores cards, lines or headers through static
 * helpers, pushes a page on m.nav and reads back widgets or stored rows. Where a page reacts
 * later, bekle() polls a condition before anything is compared. Two tests also write a cipher key
 * and switch on a static setting, which must be off again when they end.
 */
#include "localdocsfixture.h"
#include "basma.h"

#include "classes/qevalansifreleyici.h"
#include "pages/belge_islemleri/bekleyen_fisler/bekleyenfislerpage.h"
#include "pages/belge_islemleri/belge_detay/belgedetaypage.h"
#include "pages/belge_islemleri/belge_listesi/belgesatiri.h"
#include "pages/belge_islemleri/hatali_fisler/hatalifislerpage.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "business/bllsiparisbaslik.h"
#include "ui/qwacilirsatir.h"
#include "pages/fatura_fis/faturafisbaslik.h"
#include "ui/qwbutton.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

// The pending working lines by customer and the refused documents.
class BekleyenHataliTest : public QObject
{
    Q_OBJECT
    LocalDocsMachine m;

private Q_SLOTS:
    // Qt Test calls this after a test function even when a failed QVERIFY made it return early, so
    // the machine is closed before the next test opens it.
    void cleanup() { m.kapat(); }

    // One entry per customer in first-line order with all its lines; other working
    // lists and bound lines stay out; amounts only with the price right.
    void pendingGroups()
    {
        QVERIFY(m.ac());
        QVERIFY(LocalDocsMachine::urunVeFiyat(10, "K10", 5.0));
        QVERIFY(LocalDocsMachine::cariKoy(LocalDocsMachine::kart(8, Json{{"DEFINITION_", "Ayla Büfe"}})));
        // Customer 8 is stored before 7 so that an order by reference would fail the check. The
        // second line of 8 follows one of 7, so the page has to collect lines by customer and not
        // just start an entry when the customer changes.
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 8}, {"AMOUNT", 2.0}, {"PRICE", 12.5}});
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 7}, {"AMOUNT", 1.0}});
        // A null price must not drop the line: it still counts among the two lines of customer 8
        // and shows the amount 0,00.
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 8}, {"AMOUNT", 3.0}, {"PRICE", nullptr}});
        // The -99 line belongs to another working list and the line bound to document 5 is the
        // only one of customer 9. Neither may add an entry, so the count below is 2 and not 3.
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 7}, {"ORDFICHEREF", -99}});
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 9}, {"ORDFICHEREF", 5}});
        auto *p = new BekleyenFislerPage;
        m.nav->push(p);
        QVERIFY(LocalDocsMachine::bekle([&] { return p->girisler().size() == 2; }));
        const auto girisler = p->girisler();
        QCOMPARE(girisler[0]->findChild<QLabel *>(QStringLiteral("cariAdi"))->text(), QStringLiteral("Ayla Büfe"));
        QCOMPARE(girisler[1]->findChild<QLabel *>(QStringLiteral("cariAdi"))->text(), QStringLiteral("Deniz Market"));
        girisler[0]->setAcik(true);
        // The labels are looked up inside the entry's content, so the count is one amount per line
        // of customer 8.
        const auto tutarlar = girisler[0]->icerik()->findChildren<QLabel *>(QStringLiteral("tutar"));
        QCOMPARE(tutarlar.size(), 2);
        // 2.0 pieces at 12.5 give 25,00; the 3.0 pieces without a price give 0,00.
        QCOMPARE(tutarlar[0]->text(), QStringLiteral("25,00"));
        QCOMPARE(tutarlar[1]->text(), QStringLiteral("0,00"));
        QCOMPARE(girisler[0]->icerik()->findChildren<QLabel *>(QStringLiteral("miktar"))[0]->text(),
                 QStringLiteral("2,00 ADET X 12,50"));

        // The rights change first and a second page is built after that, so the check does not
        // depend on an open page noticing the change.
        QVERIFY(LocalDocsMachine::haklar(false, true));
        auto *kisitli = new BekleyenFislerPage;
        m.nav->push(kisitli);
        QVERIFY(LocalDocsMachine::bekle([&] { return kisitli->girisler().size() == 2; }));
        kisitli->girisler()[0]->setAcik(true);
        // Without the right the amount label does not exist at all, and the quantity text loses
        // its " X 12,50" part, which would give the price away.
        QVERIFY(kisitli->girisler()[0]->icerik()->findChildren<QLabel *>(QStringLiteral("tutar")).isEmpty());
        QCOMPARE(kisitli->girisler()[0]->icerik()->findChildren<QLabel *>(QStringLiteral("miktar"))[0]->text(),
                 QStringLiteral("2,00 ADET"));
    }

    // With enciphered customer fields the list shows the customer's name as a person
    // reads it, never the cipher text the view carries.
    void pendingNamesAreDeciphered()
    {
        QVERIFY(m.ac());
        QVERIFY(QevTestEnvironment::dagitimYaz(Json{{"CIHAZ_SIFRELEME_ANAHTARI", "TESTONLYdeviceCipherKey32chars!!"}}));
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        // The setting is static and outlives this function. The guard resets it on each way out,
        // including the early return of a failed check.
        auto geriAl = qScopeGuard([] { Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false; });
        const QString sifreli = QevAlanSifreleyici::cihazSifreleyici().sifrele(QStringLiteral("Ayla Büfe"));
        // If the cipher gave back nothing or the plain name, the comparison at the end would pass
        // without any deciphering, so the test stops here in that case.
        QVERIFY(!sifreli.isEmpty() && sifreli != QStringLiteral("Ayla Büfe"));
        QVERIFY(LocalDocsMachine::cariKoy(LocalDocsMachine::kart(8, Json{{"DEFINITION_", toStd(sifreli)}})));
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 8}, {"AMOUNT", 2.0}});
        auto *p = new BekleyenFislerPage;
        m.nav->push(p);
        QVERIFY(LocalDocsMachine::bekle([&] { return p->girisler().size() == 1; }));
        QCOMPARE(p->girisler()[0]->findChild<QLabel *>(QStringLiteral("cariAdi"))->text(), QStringLiteral("Ayla Büfe"));
    }

    // With enciphered customer fields, "tamamla" leads to an editor of the card as a person
    // reads it: the menu names the customer, the editor shows no cipher text, and the
    // confirmed document holds and uploads the plain delivery firm.
    void completedDocumentCarriesThePlainCard()
    {
        QVERIFY(m.ac());
        QVERIFY(QevTestEnvironment::dagitimYaz(Json{{"CIHAZ_SIFRELEME_ANAHTARI", "TESTONLYdeviceCipherKey32chars!!"}}));
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        auto geriAl = qScopeGuard([] { Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false; });
        QStringList sifreliler;
        // Enciphers one field and remembers the result, so that the later checks can search the
        // widgets and the upload for each cipher text stored on the card.
        const auto sifrele = [&sifreliler](const char *duz) {
            const QString s = QevAlanSifreleyici::cihazSifreleyici().sifrele(QString::fromUtf8(duz));
            sifreliler << s;
            return toStd(s);
        };
        QVERIFY(LocalDocsMachine::urunVeFiyat(10, "K10", 5.0));
        // Four fields go in enciphered and DELIVERYMETHOD in plain text, so the card mixes both
        // forms and the plain one must come through unchanged.
        QVERIFY(LocalDocsMachine::cariKoy(LocalDocsMachine::kart(
            8, Json{{"DEFINITION_", sifrele("Ayla Büfe")}, {"DELIVERYFIRM", sifrele("ARAS")},
                    {"ADDR1", sifrele("Kordon Boyu 1")}, {"TELNRS1", sifrele("0232 111 22 33")},
                    {"DELIVERYMETHOD", "KARGO"}})));
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 8}, {"STOCK_CODE", "K10"}, {"AMOUNT", 2.0}, {"PRICE", 5.0}});
        auto *p = new BekleyenFislerPage;
        m.nav->push(p);
        QVERIFY(LocalDocsMachine::bekle([&] { return p->girisler().size() == 1; }));

        QVERIFY(p->tamamla(Json(8)));
        QwModalRoute *menu = nullptr;
        // The navigator can hold several modal routes, so the menu is picked by object name and
        // must be visible, not merely created.
        QVERIFY(LocalDocsMachine::bekle([&] {
            for (QwModalRoute *r : m.nav->findChildren<QwModalRoute *>())
                if (r->objectName() == QLatin1String("cariMenuRota") && r->isVisible())
                    menu = r;
            return menu != nullptr;
        }));
        QCOMPARE(menu->findChild<QLabel *>(QStringLiteral("unvan"))->text(), QStringLiteral("Ayla Büfe"));
        auto *siparis = menu->findChild<QwDokunmaAlani *>(QStringLiteral("secenek_1"));
        QVERIFY(siparis);
        QTest::mouseClick(siparis, Qt::LeftButton);
        FaturaFisIslemleriPage *editor = nullptr;
        // The assignment inside the condition keeps the editor that ended the wait for the steps
        // below.
        QVERIFY(LocalDocsMachine::bekle([&] { return (editor = m.nav->findChild<FaturaFisIslemleriPage *>()) != nullptr; }));
        // The customer's one working line has to be in the editor before the save button is
        // pressed.
        QVERIFY(LocalDocsMachine::bekle([&] { return editor->durum()->satirSayisi == 1; }));
        // Nothing the editor shows is cipher text.
        const auto sifreGorunur = [&sifreliler](QWidget *w) {
            // Returns the offending texts and not just a yes or no, so a failure prints what was
            // shown. The search is by containment, which also finds cipher text inside a longer
            // label.
            QStringList l;
            for (QLabel *e : w->findChildren<QLabel *>())
                for (const QString &s : sifreliler)
                    if (e->text().contains(s))
                        l << e->text();
            for (QLineEdit *e : w->findChildren<QLineEdit *>())
                for (const QString &s : sifreliler)
                    if (e->text().contains(s))
                        l << e->text();
            return l;
        };
        QVERIFY2(sifreGorunur(editor).isEmpty(), qPrintable(sifreGorunur(editor).join('|')));

        // This button opens the header drawer; the document is confirmed by the second button,
        // inside the drawer.
        QTest::mouseClick(editor->findChild<QwButton *>(QStringLiteral("kaydetButonu")), Qt::LeftButton);
        QVERIFY(editor->baslikCekmecesi()->acik());
        QVERIFY2(sifreGorunur(editor->baslikCekmecesi()).isEmpty(),
                 qPrintable(sifreGorunur(editor->baslikCekmecesi()).join('|')));
        // The server takes whatever goes up (the confirmation may send at once).
        m.sunucu->setHandler(QStringLiteral("/api/Belge/SiparisKaydet"), [](const RestRequest &r) {
            Json eklenen = Json::array();
            // With exceptions turned off, text that does not parse gives a discarded value and no
            // throw inside the handler; is_object() keeps such a value from being indexed.
            for (const Json &b : Json::parse(toStd(r.field(QStringLiteral("eklenecek_siparisler"))), nullptr, false))
                if (b.is_object())
                    eklenen.push_back(b["ORDER_FICHE"]["PK_ID"]);
            return RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""},
                                        {"SonucJSON2", {{"EklenenKayitlar", eklenen},
                                                        {"VarOlanKayıtlar", Json::array()},
                                                        {"EklenemeyenKayitlar", Json::array()}}}});
        });
        QTest::mouseClick(editor->baslikCekmecesi()->findChild<QwButton *>(QStringLiteral("onaylaButonu")), Qt::LeftButton);
        Rows basliklar;
        // Asks the table and not the page, so the wait ends when the header is really stored.
        QVERIFY(LocalDocsMachine::bekle([&] {
            basliklar = *BaseRepository("M_ORDER_FICHE").execRawQuerySelect("select * from M_ORDER_FICHE", {});
            return !basliklar.empty();
        }, 5000));
        QCOMPARE(basliklar.size(), size_t(1));
        QCOMPARE(basliklar[0]["CLIENTREF"], Json(8));
        // The card's DELIVERYFIRM becomes SHPAGNCOD and its DELIVERYMETHOD becomes SHPTYPCOD on
        // the header.
        QCOMPARE(basliklar[0]["SHPAGNCOD"], Json("ARAS"));
        QCOMPARE(basliklar[0]["SHPTYPCOD"], Json("KARGO"));

        // The upload carries the header as stored, no cipher text in it.
        QVERIFY(runTask(BllSiparisBaslik().siparisGonder()).ok());
        std::vector<Json> gidenBelgeler;
        // Looks through the requests of both possible sends, since either may have carried the
        // document.
        for (const RestRequest &r : m.sunucu->requestsTo(QStringLiteral("/api/Belge/SiparisKaydet"))) {
            const QString govde = r.field(QStringLiteral("eklenecek_siparisler"));
            for (const QString &s : sifreliler)
                QVERIFY2(!govde.contains(s), qPrintable(s));
            for (const Json &b : Json::parse(toStd(govde)))
                gidenBelgeler.push_back(b);
        }
        // One document over all requests together: sent once, whichever run took it.
        QCOMPARE(gidenBelgeler.size(), size_t(1));
        QCOMPARE(gidenBelgeler[0]["ORDER_FICHE"]["SHPAGNCOD"], Json("ARAS"));
        QCOMPARE(LocalDocsMachine::kayitliBaslik(basliklar[0]["PK_ID"].get<qint64>())["IS_SYNC"], Json(1));
    }

    // "tamamla" opens the customer's menu; a customer no longer stored opens nothing.
    void completeNeedsTheCustomer()
    {
        QVERIFY(m.ac());
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 7}});
        // There is no card for customer 404, yet its line still makes an entry in the list. Only
        // tamamla() refuses, by returning false.
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 404}});
        auto *p = new BekleyenFislerPage;
        m.nav->push(p);
        QVERIFY(LocalDocsMachine::bekle([&] { return p->girisler().size() == 2; }));
        QVERIFY(!p->tamamla(Json(404)));
        QVERIFY(p->tamamla(Json(7)));
    }

    // The refused documents: search, then a document's detail; the list is read again
    // when the detail closes (a renumbered document leaves it).
    void failedListAndDetail()
    {
        QVERIFY(m.ac());
        // States 3 and 2 count as refused whatever the document's kind or age: F002 is an invoice
        // dated 30 days back and is listed, while I003 with state 0 is not.
        const qint64 a = LocalDocsMachine::baslikKoy(1, 3, "S001");
        LocalDocsMachine::baslikKoy(2, 2, "F002", -30);
        LocalDocsMachine::baslikKoy(3, 0, "I003");
        auto *p = new HataliFislerPage;
        m.nav->push(p);
        QCOMPARE(LocalDocsMachine::numaralar(p->satirlar()), (QStringList{"S001", "F002"}));
        const auto satirlar = p->findChildren<BelgeSatiri *>();
        // State 3 shows the hint to check the ERP system, state 2 the message that the number is
        // already taken.
        QCOMPARE(satirlar[0]->durum()->text(), QStringLiteral("Erp sisteminizi kontrol ediniz."));
        QCOMPARE(satirlar[1]->durum()->text(), QStringLiteral("Aynı numaralı fiş var"));
        QCOMPARE(satirlar[0]->tutar()->text(), QStringLiteral("118,00"));

        // The search is started once by the button and once by the Return key. "F00" leaves F002
        // alone, and the cleared field brings both rows back.
        p->aranan()->setText(QStringLiteral("F00"));
        QCOMPARE(Basma::bas(p->aramaCubugu()->searchButton()), QString());
        QCOMPARE(LocalDocsMachine::numaralar(p->satirlar()), (QStringList{"F002"}));
        p->aranan()->clear();
        QTest::keyClick(p->aramaCubugu()->textEditor(), Qt::Key_Return);
        QCOMPARE(p->satirlar().size(), size_t(2));

        // Started but not run to its end here, because the reading of the list under test comes
        // after the detail page has closed.
        auto acilis = p->belgeAc(p->satirlar()[0]);
        QVERIFY(LocalDocsMachine::bekle([&] { return m.nav->findChild<BelgeDetayPage *>() != nullptr; }));
        auto *detay = m.nav->findChild<BelgeDetayPage *>();
        detay->numaraAlani()->setText(QStringLiteral("S001-B"));
        // The answer is queued before the call that asks the question; the save would otherwise
        // find no confirmation waiting.
        m.dialogs->cevapla(true);
        runTask(detay->fisNumarasiDuzenle());
        // The new number takes the document from state 3 back to 0, so it is no longer a refused
        // one.
        QCOMPARE(LocalDocsMachine::kayitliBaslik(a)["IS_SYNC"], Json(0));
        m.nav->pop();
        QVERIFY(LocalDocsMachine::bekle([&] { return p->satirlar().size() == 1; }));
        QCOMPARE(LocalDocsMachine::numaralar(p->satirlar()), (QStringList{"F002"}));
    }
};
// Enters the class in the test registry. The moc file is included below because a Q_OBJECT class
// defined in a .cpp file needs its generated code in the same unit.
QEV_TEST_CLASS(BekleyenHataliTest)

#include "bekleyenhatalitest.moc"
