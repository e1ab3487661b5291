#include "localdocsfixture.h"
#include "basma.h"

#include "business/bllyazici.h"
#include "pages/belge_islemleri/belge_detay/belgedetaypage.h"
#include "classes/qevalansifreleyici.h"
#include "qevtestenvironment.h"
#include "classes/static.h"
#include "qevtestregistry.h"
#include "ui/qwtable.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QPushButton>
#include <QToolButton>

// The local document detail: what a send state allows, the table and totals by right,
// the number save, edit and delete, the retail receipt walk and the print arguments.
class BelgeDetayTest : public QObject
{
    Q_OBJECT
    LocalDocsMachine m;
    struct Baski
    {
        qint64 id;
        YazdirArgs args;
    };
    std::vector<Baski> baskilar;

    BelgeDetayPage *ac(int mod, std::optional<Json> belge)
    {
        auto *p = new BelgeDetayPage(mod, std::move(belge));
        m.nav->push(p);
        QTest::qWait(50);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        baskilar.clear();
        BllYazici::setYazdirici([this](QObject *, qint64 id, YazdirArgs a) -> QCoro::Task<void> {
            baskilar.push_back({id, std::move(a)});
            co_return;
        });
    }
    void cleanup()
    {
        BllYazici::setYazdirici({});
        m.kapat();
    }

    // A sent document keeps its number; a refused one can be renumbered. Edit and delete
    // are offered by the rights alone.
    void numberRowBySendState_data()
    {
        QTest::addColumn<int>("isSync");
        QTest::addColumn<bool>("acik");
        QTest::newRow("sent") << 1 << false;
        QTest::newRow("waiting") << 0 << true;
        QTest::newRow("refused") << 3 << true;
    }
    void numberRowBySendState()
    {
        QFETCH(int, isSync);
        QFETCH(bool, acik);
        QVERIFY(m.ac());
        const qint64 pk = LocalDocsMachine::baslikKoy(1, isSync, "S001");
        auto *p = ac(0, LocalDocsMachine::gorunum(pk));
        QCOMPARE(p->numaraAlani()->isEnabled(), acik);
        QCOMPARE(p->numaraAlani()->maxLength(), 16);
        QCOMPARE(p->numaraAlani()->text(), QStringLiteral("S001"));
        QCOMPARE(p->numaraGetirButonu() != nullptr, acik);
        QCOMPARE(p->numaraKaydetButonu() != nullptr, acik);
        QVERIFY(p->duzenleButonu());
        QVERIFY(p->silButonu());
        QCOMPARE(p->cariAdiEtiketi()->text(), QStringLiteral("Deniz Market"));
    }

    // Lines in the table (barcode raw; prices 0.0 without the right) and the totals block.
    void tableAndTotalsByRight()
    {
        QVERIFY(m.ac());
        QVERIFY(LocalDocsMachine::urunVeFiyat(10, "K10", 5.0));
        const qint64 pk = LocalDocsMachine::baslikKoy(2, 0, "F001");
        LocalDocsMachine::satirKoy(Json{{"ORDFICHEREF", pk}, {"AMOUNT", 2.0}, {"PRICE", 50.0}});
        auto *p = ac(0, LocalDocsMachine::gorunum(pk));
        QVERIFY(LocalDocsMachine::bekle([&] { return p->detaylar().DETAYLAR.size() == 1; }));
        const auto rows = p->tablo()->getItems();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(QevAlan::ondalik(rows[0], "PRICE"), std::optional<double>(50.0));
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("ara_toplam"))->text().contains(QStringLiteral("100,00")), true);
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("genel_toplam"))->text().contains(QStringLiteral("118,00")), true);
        QCOMPARE(p->altBilgi()->text(), QStringLiteral("Toptan Satış Faturası"));

        QVERIFY(LocalDocsMachine::haklar(false, false));
        auto *kisitli = ac(0, LocalDocsMachine::gorunum(pk));
        QVERIFY(LocalDocsMachine::bekle([&] { return kisitli->detaylar().DETAYLAR.size() == 1; }));
        QCOMPARE(QevAlan::ondalik(kisitli->tablo()->getItems()[0], "PRICE"), std::optional<double>(0.0));
        QVERIFY(!kisitli->toplamlar());
        QVERIFY(!kisitli->duzenleButonu());
        // Printing stays.
        QVERIFY(kisitli->yazdirButonu()->isVisibleTo(kisitli));
    }

    // Saving a number changes only the number and the state; a document sent meanwhile
    // keeps both and the user is told it cannot be changed.
    void saveNumber()
    {
        QVERIFY(m.ac());
        const qint64 pk = LocalDocsMachine::baslikKoy(1, 3, "S001", 0, Json{{"DOCODE", "D1"}});
        auto *p = ac(0, LocalDocsMachine::gorunum(pk));
        p->numaraAlani()->setText(QStringLiteral("A123"));
        m.dialogs->cevapla(true);
        runTask(p->fisNumarasiDuzenle());
        Json kayit = LocalDocsMachine::kayitliBaslik(pk);
        QCOMPARE(kayit["FICHENO"], Json("A123"));
        QCOMPARE(kayit["IS_SYNC"], Json(0));
        QCOMPARE(kayit["DOCODE"], Json("D1"));
        QCOMPARE(kayit["NETTOTAL"], Json(118.0));
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("snackBar")).back().metin,
                 Static::getLangData("belge_basariyla_guncellendi"));

        // Sent by the background run while the page was open.
        QVERIFY(calistirSql("UPDATE M_ORDER_FICHE SET IS_SYNC = 1 WHERE PK_ID = ?", pk));
        p->numaraAlani()->setText(QStringLiteral("B9"));
        m.dialogs->cevapla(true);
        runTask(p->fisNumarasiDuzenle());
        kayit = LocalDocsMachine::kayitliBaslik(pk);
        QCOMPARE(kayit["FICHENO"], Json("A123"));
        QCOMPARE(kayit["IS_SYNC"], Json(1));
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("snackBar")).back().metin,
                 Static::getLangData("senkronize_edilmis_belge_duzenlenemez"));
        // Edit answers the same, for 3000 ms, and opens nothing.
        runTask(p->fisKalemDuzenle());
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("snackBar")).back().sure, 3000);
        QVERIFY(!m.nav->findChild<FaturaFisIslemleriPage *>());
    }

    // Edit opens the editor on the document; delete removes header and lines and closes.
    void editAndDelete()
    {
        QVERIFY(m.ac());
        const qint64 pk = LocalDocsMachine::baslikKoy(1, 0, "S001");
        LocalDocsMachine::satirKoy(Json{{"ORDFICHEREF", pk}});
        auto *p = ac(0, LocalDocsMachine::gorunum(pk));
        QCOMPARE(Basma::bas(p->duzenleButonu()), QString());
        QVERIFY(LocalDocsMachine::bekle([&] { return m.nav->findChild<FaturaFisIslemleriPage *>() != nullptr; }));
        m.nav->pop();
        QTest::qWait(300);

        QPointer<BelgeDetayPage> ben(p);
        m.dialogs->cevapla(false);
        runTask(p->belgeSil());
        QVERIFY(LocalDocsMachine::kayitliBaslik(pk).is_object());
        m.dialogs->cevapla(true);
        runTask(p->belgeSil());
        QVERIFY(LocalDocsMachine::kayitliBaslik(pk).is_null());
        QVERIFY(LocalDocsMachine::satirlarNerede("ORDFICHEREF = " + std::to_string(pk)).empty());
        QVERIFY(LocalDocsMachine::bekle([&] { return !ben; }));
    }

    // The customer fields stored enciphered: the document's editor opened from the detail
    // shows its customer as a person reads it, and no text of it is cipher text.
    void theEditorShowsTheDecipheredCustomer()
    {
        QVERIFY(m.ac());
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        auto geriAl = qScopeGuard([] { Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false; });
        QVERIFY(QevTestEnvironment::dagitimYaz(QevTestEnvironment::testAnahtarlari()));
        const QevAlanSifreleyici sifreleyici = QevAlanSifreleyici::cihazSifreleyici();
        const QString unvan = sifreleyici.sifrele(QStringLiteral("Deniz Kırtasiye"));
        QVERIFY(!unvan.isEmpty() && unvan != QStringLiteral("Deniz Kırtasiye"));
        QVERIFY(LocalDocsMachine::cariKoy(LocalDocsMachine::kart(9, Json{{"DEFINITION_", toStd(unvan)}})));
        const qint64 pk = LocalDocsMachine::baslikKoy(1, 0, "S002", 0, Json{{"CLIENTREF", 9}});
        LocalDocsMachine::satirKoy(Json{{"ORDFICHEREF", pk}});
        auto *p = ac(0, LocalDocsMachine::gorunum(pk));
        QTest::mouseClick(p->duzenleButonu(), Qt::LeftButton);
        FaturaFisIslemleriPage *e = nullptr;
        QVERIFY(LocalDocsMachine::bekle([&] { return (e = m.nav->findChild<FaturaFisIslemleriPage *>()) != nullptr; }));
        QTest::qWait(100);
        QStringList metinler;
        for (const QLabel *l : e->findChildren<QLabel *>())
            metinler << l->text();
        for (const QLineEdit *l : e->findChildren<QLineEdit *>())
            metinler << l->text();
        QVERIFY2(metinler.filter(unvan).isEmpty(), qPrintable(metinler.join(QLatin1Char('|'))));
        QVERIFY2(!metinler.filter(QStringLiteral("Deniz Kırtasiye")).isEmpty(), qPrintable(metinler.join(QLatin1Char('|'))));
        m.nav->pop();
        QTest::qWait(300);
    }

    // The receipt walk: retail invoices only (a purchase order with code 2 is none),
    // newest first, one step at a time, unchanged at either end.
    void receiptWalk()
    {
        QVERIFY(m.ac());
        const qint64 r1 = LocalDocsMachine::baslikKoy(2, 1, "P1", 0, Json{{"TRCODE", 7}});
        LocalDocsMachine::baslikKoy(1, 1, "PO", 0, Json{{"TRCODE", 2}});
        const qint64 r2 = LocalDocsMachine::baslikKoy(2, 1, "P2", 0, Json{{"TRCODE", 2}});
        LocalDocsMachine::baslikKoy(2, 1, "T1", 0, Json{{"TRCODE", 8}});
        auto *p = ac(1, std::nullopt);
        QVERIFY(!p->numaraAlani());
        QCOMPARE(QevAlan::tamSayi(p->baslik(), "PK_ID"), std::optional<qint64>(r2));
        runTask(p->oncekiSonrakiBelge(">"));
        QCOMPARE(QevAlan::tamSayi(p->baslik(), "PK_ID"), std::optional<qint64>(r2));
        runTask(p->oncekiSonrakiBelge("<"));
        QCOMPARE(QevAlan::tamSayi(p->baslik(), "PK_ID"), std::optional<qint64>(r1));
        runTask(p->oncekiSonrakiBelge("<"));
        QCOMPARE(QevAlan::tamSayi(p->baslik(), "PK_ID"), std::optional<qint64>(r1));
        runTask(p->oncekiSonrakiBelge(">"));
        QCOMPARE(QevAlan::tamSayi(p->baslik(), "PK_ID"), std::optional<qint64>(r2));
        // The operator is one of the two; anything else is the first load.
        QCOMPARE(QevAlan::tamSayi(*BelgeDetayPage::belgeIDGetir(r1, QStringLiteral("; DROP")), "PK_ID"),
                 std::optional<qint64>(r2));
    }

    // No receipt at all: an empty table, no working lines, nothing printed.
    void noReceiptShowsNothing()
    {
        QVERIFY(m.ac());
        LocalDocsMachine::satirKoy(Json{{"ORDFICHEREF", -1}});
        auto *p = ac(1, std::nullopt);
        QVERIFY(p->detaylar().DETAYLAR.empty());
        QVERIFY(p->tablo()->getItems().empty());
        runTask(p->belgeYazdir());
        QVERIFY(baskilar.empty());
    }

    // Print: mode 0 the id, kind and balance before the document; mode 1 the retail
    // receipt with its numbers, lines and card; nothing without the customer card.
    void printArguments()
    {
        QVERIFY(m.ac());
        QVERIFY(LocalDocsMachine::cariKoy(LocalDocsMachine::kart(9, Json{{"DEBIT", 500.0}, {"CREDIT", 100.0}})));
        const qint64 pk = LocalDocsMachine::baslikKoy(3, 0, "I1", 0, Json{{"CLIENTREF", 9}});
        auto *p = ac(0, LocalDocsMachine::gorunum(pk));
        QCOMPARE(Basma::bas(p->yazdirButonu()), QString());
        QVERIFY(LocalDocsMachine::bekle([&] { return baskilar.size() == 1; }));
        QCOMPARE(baskilar[0].id, pk);
        QCOMPARE(baskilar[0].args.islemTuru, 3);
        QCOMPARE(baskilar[0].args.belgeTur, 1);
        QCOMPARE(baskilar[0].args.eskiBakiye, std::optional<double>(500.0 - 100.0 - 118.0));
        QVERIFY(!baskilar[0].args.perakende);

        const qint64 r = LocalDocsMachine::baslikKoy(2, 1, "P1", 0, Json{{"TRCODE", 7}, {"CLIENTREF", 9}, {"DOCODE", "E1"}});
        LocalDocsMachine::satirKoy(Json{{"ORDFICHEREF", r}, {"AMOUNT", 3.0}});
        auto *fis = ac(1, std::nullopt);
        QVERIFY(LocalDocsMachine::bekle([&] { return fis->detaylar().DETAYLAR.size() == 1; }));
        runTask(fis->belgeYazdir());
        QCOMPARE(baskilar.size(), size_t(2));
        QCOMPARE(baskilar[1].id, qint64(-1));
        QVERIFY(baskilar[1].args.perakende);
        QCOMPARE(*baskilar[1].args.fis, (Json{{"FICHENO", "P1"}, {"DOCODE", "E1"}}));
        QCOMPARE(baskilar[1].args.fisDetaylari->size(), size_t(1));
        QVERIFY(baskilar[1].args.onTanimliCari.has_value());

        const qint64 yok = LocalDocsMachine::baslikKoy(1, 0, "S1", 0, Json{{"CLIENTREF", 404}});
        runTask(ac(0, LocalDocsMachine::gorunum(yok))->belgeYazdir());
        QCOMPARE(baskilar.size(), size_t(2));
    }

private:
    static bool calistirSql(const char *sql, qint64 pk)
    {
        return bool(BaseRepository("M_ORDER_FICHE").execRawQuery(sql, {pk}));
    }
};
QEV_TEST_CLASS(BelgeDetayTest)

#include "belgedetaytest.moc"
