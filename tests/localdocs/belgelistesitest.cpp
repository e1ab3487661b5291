/*
 * Checks the list of local documents from its query up to the widgets of the page. The query tests
 * call BelgeListesiBack directly on stored headers, the page tests push a BelgeListesiPage on
 * m.nav and read its rows, and the network tests set replies on m.sunucu and then inspect the
 * requests it recorded. Answers to dialogs are queued in m.dialogs before the call that asks for
 * them. Each test opens the machine with m.ac() before it stores anything, and cleanup() closes it
 * again.
 */
#include "localdocsfixture.h"
#include "basma.h"

#include "pages/belge_islemleri/belge_listesi/belgelistesiback.h"
#include "pages/belge_islemleri/belge_listesi/belgelistesipage.h"
#include "pages/belge_islemleri/belge_listesi/belgesatiri.h"
#include "classes/qevalansifreleyici.h"
#include "classes/qevdeployment.h"
#include "qevtestregistry.h"
#include "ui/qwdatetime.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>



// The local document list: its query, the currency pass, the row texts by right, the
// filter sheet, the server check, the send and the copy for another customer.
class BelgeListesiTest : public QObject
{
    Q_OBJECT
    LocalDocsMachine m;

    // Orders of today in every state, one of yesterday and an invoice.
    void belgeler()
    {
        // The arguments are module, send state, number, day offset from today and extra columns.
        // The order of these calls matters, since the expected lists are compared in stored order.
        LocalDocsMachine::baslikKoy(1, 0, "S001");
        LocalDocsMachine::baslikKoy(1, 1, "S002");
        // The quote in the number tests the search text, and customer 8 makes this the one
        // document that a search by that customer's name or code may find.
        LocalDocsMachine::baslikKoy(1, 3, "O'K3", 0, Json{{"CLIENTREF", 8}});
        LocalDocsMachine::baslikKoy(1, 0, "S004", -1);
        LocalDocsMachine::baslikKoy(2, 0, "F005");
        // A null state is neither sent nor waiting: S006 shows up when no state is asked for and
        // is missing from the rows for state 0.
        LocalDocsMachine::baslikKoy(1, nullptr, "S006");
        LocalDocsMachine::baslikKoy(1, 2, "S007", -3);
    }

private Q_SLOTS:
    // Runs after each data row as well, so each row of a table starts on a newly opened machine
    // and stores its documents afresh.
    void cleanup() { m.kapat(); }

    void localQuery_data()
    {
        QTest::addColumn<int>("modul");
        // -1 asks for documents in any state, including null and the refused ones.
        QTest::addColumn<int>("isSync");
        QTest::addColumn<int>("gunOnce"); // start day: today minus this
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("today, all states") << 1 << -1 << 0 << "" << 100 << QStringList{"S001", "S002", "O'K3", "S006"};
        QTest::newRow("not sent is 0 only") << 1 << 0 << 0 << "" << 100 << QStringList{"S001"};
        QTest::newRow("sent") << 1 << 1 << 0 << "" << 100 << QStringList{"S002"};
        // From yesterday to today with state 0: S004 lies on the first day and S001 on the last,
        // so both limits belong to the range. S002 is out because it is sent, S006 because its
        // state is null.
        QTest::newRow("both ends included") << 1 << 0 << 1 << "" << 100 << QStringList{"S001", "S004"};
        // Three days back reaches S007, the document with state 2, which the sheet's own choices
        // of sent and not sent would not bring up.
        QTest::newRow("state 2 only under all") << 1 << -1 << 3 << "" << 100
                                                << QStringList{"S001", "S002", "O'K3", "S004", "S006", "S007"};
        QTest::newRow("a quote matched as typed") << 1 << -1 << 0 << "O'K" << 100 << QStringList{"O'K3"};
        // The lower-case text finds "Deniz Market", the customer of the documents stored without a
        // CLIENTREF of their own; O'K3 belongs to customer 8 and stays out.
        QTest::newRow("customer name, ASCII case") << 1 << -1 << 0 << "deniz" << 100 << QStringList{"S001", "S002", "S006"};
        QTest::newRow("customer code") << 1 << -1 << 0 << "C8" << 100 << QStringList{"O'K3"};
        QTest::newRow("invoices") << 2 << -1 << 0 << "" << 100 << QStringList{"F005"};
        // Four documents match, and a limit of 2 keeps the first two stored.
        QTest::newRow("row limit in stored order") << 1 << -1 << 0 << "" << 2 << QStringList{"S001", "S002"};
    }
    void localQuery()
    {
        QFETCH(int, modul);
        QFETCH(int, isSync);
        QFETCH(int, gunOnce);
        QFETCH(QString, aranan);
        QFETCH(int, limit);
        QFETCH(QStringList, beklenen);
        QVERIFY(m.ac());
        QVERIFY(LocalDocsMachine::cariKoy(LocalDocsMachine::kart(8, Json{{"DEFINITION_", "Ayla Büfe"}})));
        belgeler();
        // The row limit is read from the settings and is not an argument of the query, so it has
        // to be set before the call.
        Static::ayarlarJson()["LIST_AMOUNT"] = limit;
        BelgeFiltresi f;
        f.isSync = isSync;
        // The times are the wrong way round on purpose: with gunOnce 0 the start is today 23:59
        // and the end today 00:00. A query that compared times would find nothing, so the rows
        // prove that whole days are compared.
        f.tarih1 = QDateTime(QDate::currentDate().addDays(-gunOnce), QTime(23, 59));
        f.tarih2 = QDateTime(QDate::currentDate(), QTime(0, 0));
        auto rows = BelgeListesiBack().belgeListesi(modul, f, aranan);
        QVERIFY2(rows, qPrintable(rows.error()));
        QCOMPARE(LocalDocsMachine::numaralar(*rows), beklenen);
        // The statement is unchanged by the text: the rows of a quote search are only those.
        QVERIFY(LocalDocsMachine::kayitliBaslik(1).is_object());
    }

    // The failed list: states 2 and 3 of every module and day, not 0, 1 or none.
    void failedQuery()
    {
        QVERIFY(m.ac());
        QVERIFY(LocalDocsMachine::cariKoy(LocalDocsMachine::kart(8, Json{{"DEFINITION_", "Ayla Büfe"}})));
        belgeler();
        // A dispatch note from 40 days back is still listed: this query has no limit by module or
        // date.
        LocalDocsMachine::baslikKoy(3, 3, "I008", -40);
        // An empty text as state is not a refused document and must stay out, just like null.
        LocalDocsMachine::baslikKoy(2, "", "F009");
        auto rows = BelgeListesiBack().hataliFisListesi(QString());
        QVERIFY(rows);
        QCOMPARE(LocalDocsMachine::numaralar(*rows), (QStringList{"O'K3", "S007", "I008"}));
        // The search also works on the customer's name here: only O'K3 belongs to Ayla Büfe.
        rows = BelgeListesiBack().hataliFisListesi(QStringLiteral("ayla"));
        QCOMPARE(LocalDocsMachine::numaralar(*rows), (QStringList{"O'K3"}));
    }

    // Titles by module; rows show the amount, and the currency line for a stored foreign
    // currency only, and no amount without the price right.
    void titlesAndRowTexts()
    {
        QVERIFY(m.ac());
        // These numbers are the title's own argument: 4 gives the orders title, while order
        // headers are stored under module 1.
        QCOMPARE(BelgeListesiBack::titleGetir(2), Static::getLangData("FaturalarPage"));
        QCOMPARE(BelgeListesiBack::titleGetir(3), Static::getLangData("IrsaliyelerPage"));
        QCOMPARE(BelgeListesiBack::titleGetir(4), Static::getLangData("SiparislerPage"));
        // Currency 1 is the only one stored here. S002 names currency 20, which has no symbol to
        // show, and S003 names 0, so neither row gets DOVIZ_KODU.
        QVERIFY(LocalDocsMachine::koy("M_CURRENCY_TYPE", Json{{"DovizTipi", 1}, {"DovizSimge", "$"}}));
        LocalDocsMachine::baslikKoy(1, 1, "S001", 0, Json{{"TRCURR", 1}, {"TRNET", 3.5}});
        LocalDocsMachine::baslikKoy(1, 0, "S002", 0, Json{{"TRCURR", 20}, {"TRNET", 2.0}});
        LocalDocsMachine::baslikKoy(1, 0, "S003", 0, Json{{"TRCURR", 0}});

        auto *p = new BelgeListesiPage;
        m.nav->push(p);
        // No wait is needed: the list is already filled when push() returns.
        QCOMPARE(p->satirlar().size(), size_t(3));
        QCOMPARE(p->satirlar()[0]["DOVIZ_KODU"], Json("$"));
        QVERIFY(!p->satirlar()[1].contains("DOVIZ_KODU"));
        QVERIFY(!p->satirlar()[2].contains("DOVIZ_KODU"));
        const auto satirlar = p->findChildren<BelgeSatiri *>();
        QCOMPARE(satirlar.size(), 3);
        // The first line is the document's amount, the second the currency symbol with TRNET, here
        // 3.5 shown as 3,50.
        QCOMPARE(satirlar[0]->tutar()->text(), QStringLiteral("118,00\n$ 3,50"));
        QCOMPARE(satirlar[1]->tutar()->text(), QStringLiteral("118,00"));
        QCOMPARE(satirlar[0]->durum()->text(), QStringLiteral("Gönderildi"));
        QCOMPARE(satirlar[1]->durum()->text(), QStringLiteral("Beklemede"));
        QCOMPARE(satirlar[0]->baslik()->text(), QStringLiteral("Deniz Market"));
        // Only the end is compared, so the text in front of the number is left open.
        QVERIFY(satirlar[0]->altBaslik()->text().endsWith(QStringLiteral(" | S001")));

        // The rights change before the second page is built. Its rows then have no amount widget
        // at all, so tutar() returns null and must not be used without a check.
        QVERIFY(LocalDocsMachine::haklar(false, true));
        auto *kisitli = new BelgeListesiPage;
        m.nav->push(kisitli);
        for (BelgeSatiri *s : kisitli->findChildren<BelgeSatiri *>())
            QVERIFY(!s->tutar());
    }

    // With the customer fields enciphered the rows show the names deciphered.
    void encipheredNamesShownInClear()
    {
        QVERIFY(m.ac());
        QFile f(QevDeployment::dosyaYolu());
        // Truncate replaces the whole deployment file, so both keys are written together.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk=",)"
                R"("CIHAZ_SIFRELEME_ANAHTARI":"TESTONLYdeviceCipherKey32chars!!"})");
        // QFile buffers what is written, so the file is closed before yukle() reads it. The cipher
        // is used after that, once the new key is loaded.
        f.close();
        QVERIFY(QevDeployment::yukle());
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        const QString sifreli = QevAlanSifreleyici::cihazSifreleyici().sifrele(QStringLiteral("Gizli Market"));
        QVERIFY(!sifreli.isEmpty());
        QVERIFY(LocalDocsMachine::cariKoy(LocalDocsMachine::kart(8, Json{{"DEFINITION_", toStd(sifreli)}})));
        LocalDocsMachine::baslikKoy(1, 0, "S001", 0, Json{{"CLIENTREF", 8}});
        // No card exists for customer 404. The row must still appear, with the cash sale text in
        // place of a name.
        LocalDocsMachine::baslikKoy(1, 0, "S002", 0, Json{{"CLIENTREF", 404}});
        auto *p = new BelgeListesiPage;
        m.nav->push(p);
        const auto satirlar = p->findChildren<BelgeSatiri *>();
        QCOMPARE(satirlar.size(), 2);
        QCOMPARE(satirlar[0]->baslik()->text(), QStringLiteral("Gizli Market"));
        QCOMPARE(satirlar[1]->baslik()->text(), QStringLiteral("Peşin satış"));
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
    }

    // Values chosen in the sheet stay in the filter; only a reload applies them.
    void filterSheet()
    {
        QVERIFY(m.ac());
        LocalDocsMachine::baslikKoy(1, 0, "S001");
        // Two days old, so the page's first filter, which covers today, hides it.
        LocalDocsMachine::baslikKoy(1, 1, "S002", -2);
        auto *p = new BelgeListesiPage;
        m.nav->push(p);
        QCOMPARE(LocalDocsMachine::numaralar(p->satirlar()), (QStringList{"S001"}));
        // The test owns the sheet and shows it as a window of its own; it has to be on screen
        // before keys and clicks are sent to it.
        std::unique_ptr<QWidget> sayfa(p->filtreIcerigi());
        sayfa->show();
        QVERIFY(QTest::qWaitForWindowExposed(sayfa.get()));
        auto *durum = sayfa->findChild<QwDropdownButtonFormField *>(QStringLiteral("gonderilmeTuru"));
        QCOMPARE(durum->entries().size(), 3);
        QCOMPARE(durum->entries()[1].second, Static::getLangData("gonderilenler"));
        // Entry 1 of the three is "sent", and picking it puts 1 in the filter's isSync at once,
        // while the list stays as it was.
        QCOMPARE(Basma::sec(durum->comboBox(), 1), QString());
        QCOMPARE(p->filtreDegerleri().isSync, 1);
        auto *bas = sayfa->findChild<QwDateTime *>(QStringLiteral("tarih1"));
        bas->setDate(QDate::currentDate().addDays(-2));
        bas->setValue(QDate::currentDate().addDays(-2).toString(QStringLiteral("dd.MM.yyyy")));
        // Return in the year field enters the date. The filter must then hold that day at 00:00,
        // not the current time of day.
        QTest::keyClick(bas->yearEdit(), Qt::Key_Return);
        QCOMPARE(p->filtreDegerleri().tarih1.date(), QDate::currentDate().addDays(-2));
        QCOMPARE(p->filtreDegerleri().tarih1.time(), QTime(0, 0));
        QCOMPARE(LocalDocsMachine::numaralar(p->satirlar()), (QStringList{"S001"}));
        p->belgeListesiGetir();
        // With state 1 and a start two days back, S002 comes in and S001, which is still waiting,
        // drops out.
        QCOMPARE(LocalDocsMachine::numaralar(p->satirlar()), (QStringList{"S002"}));
        // A search reloads too.
        p->aranan()->setText(QStringLiteral("yok"));
        QTest::keyClick(p->aramaCubugu()->textEditor(), Qt::Key_Return);
        QVERIFY(p->satirlar().empty());
    }

    // "Kontrol": the module's type pair and the listed GUIDs (rows without one left
    // out), then the states from the reply and a reload.
    void serverCheck_data()
    {
        // The server is given two fields for the kind of document, and the pair is not the module
        // number: invoices are 1 and 2, dispatch notes 3 and 1. Both are text because they are
        // compared with form fields.
        QTest::addColumn<int>("modul");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("mType");
        QTest::newRow("orders") << 1 << "1" << "1";
        QTest::newRow("invoices") << 2 << "1" << "2";
        QTest::newRow("dispatch notes") << 3 << "3" << "1";
    }
    void serverCheck()
    {
        QFETCH(int, modul);
        QFETCH(QString, type);
        QFETCH(QString, mType);
        QVERIFY(m.ac());
        const qint64 a = LocalDocsMachine::baslikKoy(modul, 0, "A1");
        // A document with a null GUID cannot be asked about, so the request below must hold G-A1
        // and G-A3 only.
        LocalDocsMachine::baslikKoy(modul, 0, "A2", 0, Json{{"GUID", nullptr}});
        const qint64 c = LocalDocsMachine::baslikKoy(modul, 3, "A3");
        // The reply knows G-A1 alone, so A1 should become sent and A3 should not.
        m.sunucu->setDefault(QStringLiteral("/api/Belge/BelgeKontrol"),
                             RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""},
                                                  {"SonucJSON", Json::array({Json{{"GUID", "G-A1"}}})}}));
        auto *p = new BelgeListesiPage(BelgeListesiArgumanlari{.modul = modul});
        m.nav->push(p);
        QCOMPARE(Basma::bas(p->kontrolButonu()), QString());
        // Waits on the page's own row and not on the table, so the reload after the check is
        // covered too.
        QVERIFY(LocalDocsMachine::bekle([&] { return QevAlan::duzMetin(p->satirlar()[0], "IS_SYNC") == "1"; }));
        const auto istekler = m.sunucu->requestsTo(QStringLiteral("/api/Belge/BelgeKontrol"));
        QCOMPARE(istekler.size(), qsizetype(1));
        QCOMPARE(istekler[0].field(QStringLiteral("type")), type);
        QCOMPARE(istekler[0].field(QStringLiteral("mType")), mType);
        QCOMPARE(Json::parse(istekler[0].field(QStringLiteral("guidArray")).toStdString()),
                 Json::array({"G-A1", "G-A3"}));
        QCOMPARE(LocalDocsMachine::kayitliBaslik(a)["IS_SYNC"], Json(1));
        // A3 was asked about but is not in the reply, so its state goes from 3 back to 0 and it
        // waits to be sent again.
        QCOMPARE(LocalDocsMachine::kayitliBaslik(c)["IS_SYNC"], Json(0));
    }

    // The send uploads the waiting documents with the overlay, then reloads the list.
    void sendReloads()
    {
        QVERIFY(m.ac());
        LocalDocsMachine::baslikKoy(1, 0, "A1");
        // Answers any path without a reply of its own, because a send may make more requests than
        // the order upload.
        m.sunucu->setFallback([](const RestRequest &) {
            return RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", Json::array()}});
        });
        auto *p = new BelgeListesiPage;
        m.nav->push(p);
        QCOMPARE(p->satirlar().size(), size_t(1));
        // Stored after the page has read its list, so a growth from one row to two can come only
        // from a reload.
        LocalDocsMachine::baslikKoy(1, 0, "A2");
        QCOMPARE(Basma::bas(p->gonderButonu()), QString());
        QVERIFY(LocalDocsMachine::bekle([&] { return p->satirlar().size() == 2; }));
        QVERIFY(!m.sunucu->requestsTo(QStringLiteral("/api/Belge/SiparisKaydet")).isEmpty());
        const auto yukleniyor = m.dialogs->cagrilar(QStringLiteral("loading"));
        QVERIFY(!yukleniyor.empty());
        // The overlay must be closed again once the send is over, or it would go on covering the
        // page.
        QVERIFY(yukleniyor[0].yukleniyor->kapandi());
    }

    // The copy: kind and customer from the customer list, the lines still stored added
    // to that customer's working list with the kind as code, the editor opened; no
    // choice copies nothing.
    void copyForAnotherCustomer()
    {
        QVERIFY(m.ac());
        QVERIFY(LocalDocsMachine::urunVeFiyat(10, "K10", 5.0));
        QVERIFY(LocalDocsMachine::cariKoy(LocalDocsMachine::kart(8, Json{{"DEFINITION_", "Ayla Büfe"}})));
        const qint64 pk = LocalDocsMachine::baslikKoy(1, 1, "S001");
        // The odd price of 999.0 marks the source line, so a copy that simply took over the old
        // price would be noticed below.
        LocalDocsMachine::satirKoy(Json{{"ORDFICHEREF", pk}, {"AMOUNT", 4.0}, {"PRICE", 999.0}, {"VARIANTREF", 0}});
        // Product 77 is not stored, so this line has nothing to be copied from and must be left
        // out.
        LocalDocsMachine::satirKoy(Json{{"ORDFICHEREF", pk}, {"STOCKREF", 77}, {"AMOUNT", 1.0}});
        const Json row = LocalDocsMachine::gorunum(pk);

        // An empty answer stands for a closed customer list: the call returns false and the
        // working list -1 stays empty.
        m.dialogs->cevapla(Json());
        QVERIFY(!runTask(BelgeListesiBack().belgeKopyala(row)));
        QVERIFY(LocalDocsMachine::satirlarNerede("ORDFICHEREF = -1").empty());

        // The answer carries the chosen card and the kind of document, here 2, which has to come
        // back as TRCODE on the copied line.
        m.dialogs->cevapla(Json{{"cari", LocalDocsMachine::kart(8, Json{{"DEFINITION_", "Ayla Büfe"}}).toJson()},
                                {"islem", 2}});
        QVERIFY(runTask(BelgeListesiBack().belgeKopyala(row)));
        const auto sayfalar = m.dialogs->cagrilar(QStringLiteral("page"));
        QCOMPARE(sayfalar.back().baslik, QStringLiteral("MusteriListePage"));
        // One line and not two: the 4.0 pieces of the stored product, now under customer 8
        // although the source document belongs to another customer.
        const Rows kopya = LocalDocsMachine::satirlarNerede("ORDFICHEREF = -1 AND CLIENTREF = 8");
        QCOMPARE(kopya.size(), size_t(1));
        QCOMPARE(QevAlan::ondalik(kopya[0], "AMOUNT"), std::optional<double>(4.0));
        QCOMPARE(QevAlan::tamSayi(kopya[0], "TRCODE"), std::optional<qint64>(2));
        QVERIFY(QevAlan::ondalik(kopya[0], "PRICE") != std::optional<double>(999.0));
        QVERIFY(LocalDocsMachine::bekle([&] { return m.nav->findChild<FaturaFisIslemleriPage *>() != nullptr; }));
    }

    // A long press offers the copy; closing the choice copies nothing.
    void longPressOffersCopy()
    {
        QVERIFY(m.ac());
        LocalDocsMachine::baslikKoy(1, 0, "S001");
        auto *p = new BelgeListesiPage;
        m.nav->push(p);
        m.dialogs->cevapla(Json());
        runTask(p->longPress(p->satirlar()[0]));
        // One page call only, the choice itself. The customer list would be recorded as a second
        // call, so the copy never began.
        const auto sayfalar = m.dialogs->cagrilar(QStringLiteral("page"));
        QCOMPARE(sayfalar.size(), size_t(1));
        QCOMPARE(sayfalar[0].baslik, QStringLiteral("QWidget"));
    }
};
// Enters the class in the registry; the moc include below supplies the generated code for the
// class defined in this unit.
QEV_TEST_CLASS(BelgeListesiTest)

#include "belgelistesitest.moc"
