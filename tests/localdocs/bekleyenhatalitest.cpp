#include "localdocsfixture.h"

#include "classes/qevalansifreleyici.h"
#include "pages/belge_islemleri/bekleyen_fisler/bekleyenfislerpage.h"
#include "pages/belge_islemleri/belge_detay/belgedetaypage.h"
#include "pages/belge_islemleri/belge_listesi/belgesatiri.h"
#include "pages/belge_islemleri/hatali_fisler/hatalifislerpage.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/qwacilirsatir.h"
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
    void cleanup() { m.kapat(); }

    // One entry per customer in first-line order with all its lines; other working
    // lists and bound lines stay out; amounts only with the price right.
    void pendingGroups()
    {
        QVERIFY(m.ac());
        QVERIFY(LocalDocsMachine::urunVeFiyat(10, "K10", 5.0));
        QVERIFY(LocalDocsMachine::cariKoy(LocalDocsMachine::kart(8, Json{{"DEFINITION_", "Ayla Büfe"}})));
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 8}, {"AMOUNT", 2.0}, {"PRICE", 12.5}});
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 7}, {"AMOUNT", 1.0}});
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 8}, {"AMOUNT", 3.0}, {"PRICE", nullptr}});
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 7}, {"ORDFICHEREF", -99}});
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 9}, {"ORDFICHEREF", 5}});
        auto *p = new BekleyenFislerPage;
        m.nav->push(p);
        QVERIFY(LocalDocsMachine::bekle([&] { return p->girisler().size() == 2; }));
        const auto girisler = p->girisler();
        QCOMPARE(girisler[0]->findChild<QLabel *>(QStringLiteral("cariAdi"))->text(), QStringLiteral("Ayla Büfe"));
        QCOMPARE(girisler[1]->findChild<QLabel *>(QStringLiteral("cariAdi"))->text(), QStringLiteral("Deniz Market"));
        girisler[0]->setAcik(true);
        const auto tutarlar = girisler[0]->icerik()->findChildren<QLabel *>(QStringLiteral("tutar"));
        QCOMPARE(tutarlar.size(), 2);
        QCOMPARE(tutarlar[0]->text(), QStringLiteral("25,00"));
        QCOMPARE(tutarlar[1]->text(), QStringLiteral("0,00"));
        QCOMPARE(girisler[0]->icerik()->findChildren<QLabel *>(QStringLiteral("miktar"))[0]->text(),
                 QStringLiteral("2,00 ADET X 12,50"));

        QVERIFY(LocalDocsMachine::haklar(false, true));
        auto *kisitli = new BekleyenFislerPage;
        m.nav->push(kisitli);
        QVERIFY(LocalDocsMachine::bekle([&] { return kisitli->girisler().size() == 2; }));
        kisitli->girisler()[0]->setAcik(true);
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
        auto geriAl = qScopeGuard([] { Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false; });
        const QString sifreli = QevAlanSifreleyici::cihazSifreleyici().sifrele(QStringLiteral("Ayla Büfe"));
        QVERIFY(!sifreli.isEmpty() && sifreli != QStringLiteral("Ayla Büfe"));
        QVERIFY(LocalDocsMachine::cariKoy(LocalDocsMachine::kart(8, Json{{"DEFINITION_", toStd(sifreli)}})));
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 8}, {"AMOUNT", 2.0}});
        auto *p = new BekleyenFislerPage;
        m.nav->push(p);
        QVERIFY(LocalDocsMachine::bekle([&] { return p->girisler().size() == 1; }));
        QCOMPARE(p->girisler()[0]->findChild<QLabel *>(QStringLiteral("cariAdi"))->text(), QStringLiteral("Ayla Büfe"));
    }

    // "tamamla" opens the customer's menu; a customer no longer stored opens nothing.
    void completeNeedsTheCustomer()
    {
        QVERIFY(m.ac());
        LocalDocsMachine::satirKoy(Json{{"CLIENTREF", 7}});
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
        const qint64 a = LocalDocsMachine::baslikKoy(1, 3, "S001");
        LocalDocsMachine::baslikKoy(2, 2, "F002", -30);
        LocalDocsMachine::baslikKoy(3, 0, "I003");
        auto *p = new HataliFislerPage;
        m.nav->push(p);
        QCOMPARE(LocalDocsMachine::numaralar(p->satirlar()), (QStringList{"S001", "F002"}));
        const auto satirlar = p->findChildren<BelgeSatiri *>();
        QCOMPARE(satirlar[0]->durum()->text(), QStringLiteral("Erp sisteminizi kontrol ediniz."));
        QCOMPARE(satirlar[1]->durum()->text(), QStringLiteral("Aynı numaralı fiş var"));
        QCOMPARE(satirlar[0]->tutar()->text(), QStringLiteral("118,00"));

        p->aranan()->setText(QStringLiteral("F00"));
        p->aramaCubugu()->searchButton()->click();
        QCOMPARE(LocalDocsMachine::numaralar(p->satirlar()), (QStringList{"F002"}));
        p->aranan()->clear();
        QTest::keyClick(p->aramaCubugu()->textEditor(), Qt::Key_Return);
        QCOMPARE(p->satirlar().size(), size_t(2));

        auto acilis = p->belgeAc(p->satirlar()[0]);
        QVERIFY(LocalDocsMachine::bekle([&] { return m.nav->findChild<BelgeDetayPage *>() != nullptr; }));
        auto *detay = m.nav->findChild<BelgeDetayPage *>();
        detay->numaraAlani()->setText(QStringLiteral("S001-B"));
        m.dialogs->cevapla(true);
        runTask(detay->fisNumarasiDuzenle());
        QCOMPARE(LocalDocsMachine::kayitliBaslik(a)["IS_SYNC"], Json(0));
        m.nav->pop();
        QVERIFY(LocalDocsMachine::bekle([&] { return p->satirlar().size() == 1; }));
        QCOMPARE(LocalDocsMachine::numaralar(p->satirlar()), (QStringList{"F002"}));
    }
};
QEV_TEST_CLASS(BekleyenHataliTest)

#include "bekleyenhatalitest.moc"
