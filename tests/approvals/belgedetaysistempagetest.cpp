/*
 * Drives the real order detail page with replies set on the test server and rows in the local
 * database. Most tests call kur to open the Makine and set the default line reply, then ac to push
 * the page and wait for satirlarGeldi; they then read its widgets or press its buttons and look at
 * the requests, alerts and pages the Makine recorded. Two tests replace the reports page in the
 * shared table of page factories, and cleanup puts the earlier entry back.
 */
#include "onayfixture.h"
#include "basma.h"

#include "classes/ortak.h"
#include "ui/qwsayfatablosu.h"
#include "pages/onaylama/belgedetaysistempage.h"
#include "pages/musteri/musteri_raporlar/musterianaraporlarpage.h"
#include "sifreliekran.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "qevtestregistry.h"

using namespace onay;

// The server order detail against the REST double and a real database: the line request,
// the table and the totals with cost and profit, the commercial data from the local
// constants, the decisions that close it, the customer's reports and a line's prices.
class BelgeDetaySistemPageTest : public QObject
{
    Q_OBJECT
    Makine m;
    // Becomes null when the page is destroyed, which lets a test wait for its closing and makes
    // the delete in cleanup harmless afterwards.
    QPointer<BelgeDetaySistemPage> sayfa;
    std::vector<Json> raporlar; // the customer cards the reports were opened for
    // The factory found in the table before a test replaced it; empty when there was none, and
    // cleanup then erases the entry.
    QwSayfaTablosu::SayfaKurucu oncekiRapor;

    // Kept without the "/api" prefix: replies are set under the prefixed path, while the recorded
    // requests are looked up without it.
    static const QString &detay()
    {
        static const QString y = QStringLiteral("/Belge/LogoSiparisDetaylari");
        return y;
    }
    // The totals agree with each other: 150 less 15 is 135, and with 27 VAT 162. The references
    // 31, 2, "TOPTAN" and "ARAS" are what the document tab test stores names for.
    static Json siparis()
    {
        return Json{{"LOGICALREF", 80001},      {"CLIENTREF", 501},           {"CLCARD_DEFINITION", "Kaya Market"},
                    {"CLCARD_CITY", "Ankara"},  {"CLCARD_TOWN", "Çankaya"},   {"FICHENO", "SIP-1"},
                    {"DOCODE", "D-9"},          {"DATE_", "2024-03-05T10:30:00"}, {"SLSMAN_DEFINITION", "Ahmet"},
                    {"GENEXP1", "Kapıya"},      {"SHIPINFOREF", 31},          {"PAYDEFREF", 2},
                    {"TRADINGGRP", "TOPTAN"},   {"SHPAGNCOD", "ARAS"},        {"GROSSTOTAL", 150.0},
                    {"TOTALDISCOUNTS", 15.0},   {"TOTALDISCOUNTED", 135.0},   {"TOTALVAT", 27.0},
                    {"NETTOTAL", 162.0},        {"STATUS", 1},                {"SALESMANREF", 702}};
    }
    // Two lines with a cost and one without: the cost rows must come to 120, 30 and 25 percent
    // from the first two alone. The rates 25, -3 and 0 cover a profit, a loss and the border
    // between them.
    static Json satirlar()
    {
        auto s = [](int ref, const char *ad, double net, const Json &maliyet, double kar) {
            Json l{{"STOCKREF", ref}, {"CLIENTREF", 501}, {"IS_DEFINITION", ad}, {"AMOUNT", 2}, {"PRICE", net / 2},
                   {"KDV_HARIC_PRICE", net / 2}, {"LINENET", net}, {"KAR_ORANI", kar}, {"DOVIZ", "TL"}};
            // A null cost leaves the field out altogether instead of sending null.
            if (!maliyet.is_null())
                l["SON_ALIS"] = maliyet;
            return l;
        };
        return Json::array({s(1, "Çay", 100, 80, 25), s(2, "Kahve", 50, 40, -3), s(3, "Şeker", 70, nullptr, 0)});
    }
    // Opens the page on the navigator and gives it back once its lines have been handled, or null
    // after five seconds. The spy is set up before the push so that the signal cannot be missed.
    BelgeDetaySistemPage *ac()
    {
        sayfa = new BelgeDetaySistemPage(siparis());
        QSignalSpy geldi(sayfa.data(), &BelgeDetaySistemPage::satirlarGeldi);
        [[maybe_unused]] auto t = Ortak::navPush(m.kok, sayfa);
        return geldi.wait(5000) ? sayfa.data() : nullptr;
    }
    // Joins a total's symbol and value, as in "₺|150,00", so that one comparison checks both.
    QString toplam(const char *anahtar) const
    {
        return sayfa->toplamSimgesi(QString::fromLatin1(anahtar))->text() + QLatin1Char('|')
               + sayfa->toplamDegeri(QString::fromLatin1(anahtar))->text();
    }

private Q_SLOTS:
    void init() { raporlar.clear(); }
    void cleanup()
    {
        // The table is shared beyond this object, so a factory left in it would reach later tests.
        // The page is deleted before the Makine closes, as it was opened on top of it.
        auto &tablo = QwSayfaTablosu::kurucular();
        if (oncekiRapor)
            tablo[QStringLiteral("MusteriAnaRaporlarPage")] = oncekiRapor;
        else
            tablo.erase(QStringLiteral("MusteriAnaRaporlarPage"));
        oncekiRapor = {};
        delete sayfa;
        m.kapat();
    }
    // Called by the tests themselves and not from init, because one of them needs another `tur`.
    void kur(int tur = 1)
    {
        QVERIFY(m.ac(tur));
        m.o.sv->setDefault(QStringLiteral("/api") + detay(), zarf(1, satirlar()));
    }

    void linesTotalsAndCostOfTheOrder()
    {
        kur();
        // The same reply, held back by 200 ms, so that the page can be seen before its lines
        // arrive.
        m.o.sv->setDefault(QStringLiteral("/api") + detay(), zarf(1, satirlar()).after(std::chrono::milliseconds(200)));
        sayfa = new BelgeDetaySistemPage(siparis());
        // The cost rows show 0 until the lines are there.
        QCOMPARE(sayfa->toplamDegeri(QStringLiteral("maliyet_toplam"))->text(), QStringLiteral("0,00"));
        QSignalSpy geldi(sayfa.data(), &BelgeDetaySistemPage::satirlarGeldi);
        QVERIFY(geldi.wait(5000));
        // The request carries the order's LOGICALREF and no other field.
        QCOMPARE(m.son(detay()).fieldNames(), QStringList{"orfiche_ref"});
        QCOMPARE(m.son(detay()).field("orfiche_ref"), QStringLiteral("80001"));
        QStringList sekmeler;
        for (int i = 0; i < sayfa->sekmeler()->count(); ++i)
            sekmeler << sayfa->sekmeler()->tabText(i);
        QCOMPARE(sekmeler, QStringList({"Detaylar", "Risk bilgileri", "Belge"}));

        QTableWidget *t = sayfa->tablo();
        QCOMPARE(t->rowCount(), 3);
        // Fifteen cells and the icon column in front of them.
        QCOMPARE(t->columnCount(), 16);
        // The first column keeps the icon's name in the user role, which can be compared without
        // looking at pixels.
        QCOMPARE(t->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("check_circle"));
        QCOMPARE(t->item(1, 0)->data(Qt::UserRole).toString(), QStringLiteral("cancel"));
        QCOMPARE(t->item(0, 3)->background().color().rgba(), 0x734CAF4Fu);
        // A rate of 0 is tinted like a loss; green needs a rate above it.
        QCOMPARE(t->item(2, 3)->background().color().rgba(), 0x7DF44336u);
        QCOMPARE(t->item(1, 1)->text(), QStringLiteral("Kahve"));

        QCOMPARE(toplam("toplam"), QStringLiteral("₺|150,00"));
        QCOMPARE(toplam("indirim_toplam"), QStringLiteral("(% 10,00) ₺|15,00"));
        QCOMPARE(toplam("genel_toplam"), QStringLiteral("₺|162,00"));
        // The cost rows are summed from the lines, not taken from the order: 80 + 40 = 120, and
        // 150 - 120 = 30, which is 25 percent of the cost. The third line's 70 has no cost and
        // stays out.
        QCOMPARE(toplam("maliyet_toplam"), QStringLiteral("₺|120,00"));
        QCOMPARE(toplam("kar_toplam"), QStringLiteral("₺|30,00"));
        QCOMPARE(toplam("ort_kar"), QStringLiteral("%|25,00"));
        QCOMPARE(sayfa->findChild<QLabel *>(QStringLiteral("fisNo"))->text(), QStringLiteral("SIP-1  |  D-9"));
        QCOMPARE(sayfa->findChild<QLabel *>(QStringLiteral("tarih"))->text(), QStringLiteral("05.03.2024"));
        // The order names no warehouse, so the label says so instead of staying blank.
        QCOMPARE(sayfa->findChild<QLabel *>(QStringLiteral("ambar"))->text(), QStringLiteral("Ambar belirtilmemiş"));
    }

    // A reply that cannot be read whole shows no line and the cost rows at 0, with no
    // message: never the lines read before the fault.
    void aReplyThatDoesNotReadWholeShowsNoLines_data()
    {
        QTest::addColumn<RestReply>("yanit");
        // The whole reply as bytes, so that it can be cut in the middle.
        const QByteArray tam =
            QByteArray::fromStdString(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", satirlar()}}.dump());
        QTest::newRow("not JSON") << RestReply::text(QStringLiteral("<html>502</html>"));
        // Cut inside the second line, when the first is already complete: a reader that keeps what
        // it has so far would show "Çay".
        QTest::newRow("cut short") << RestReply::text(QString::fromUtf8(tam.left(tam.indexOf("Kahve"))));
        Json ara = satirlar();
        // A number between the first and the second line, so again a good line comes before the
        // fault.
        ara.insert(ara.begin() + 1, Json(7));
        QTest::newRow("a line no map") << zarf(1, ara);
        QTest::newRow("no list") << zarf(1, Json{{"IS_DEFINITION", "Çay"}});
    }
    void aReplyThatDoesNotReadWholeShowsNoLines()
    {
        QFETCH(RestReply, yanit);
        kur();
        m.o.sv->setDefault(QStringLiteral("/api") + detay(), yanit);
        // satirlarGeldi is emitted for an unreadable reply too; otherwise this wait would run out.
        QVERIFY(ac());
        QCOMPARE(sayfa->tablo()->rowCount(), 0);
        QCOMPARE(sayfa->satirlar().satirSayisi(), size_t(0));
        QCOMPARE(toplam("maliyet_toplam"), QStringLiteral("₺|0,00"));
        QCOMPARE(toplam("ort_kar"), QStringLiteral("%|0,00"));
        QVERIFY(m.cagrilar("alert").empty());
    }

    void theDocumentTabNamesTheOrdersCommercialData()
    {
        kur();
        QVERIFY(satirEkle("M_SHIPINFO", Json{{"LOGICALREF", 31}, {"NAME", "Depo Girişi"}, {"ADDR1", "Sanayi Cad. 5"}}));
        // A list of constants is one M_SABIT row with the list as JSON text; its TYPE tells them
        // apart: 1 payment plans, 2 carriers, 3 trading groups.
        auto sabit = [](int tur, const Json &liste) {
            return satirEkle("M_SABIT", Json{{"TYPE", tur}, {"CODE", std::to_string(tur)}, {"JSON_OBJECT", liste.dump()}});
        };
        QVERIFY(sabit(1, Json::array({Json{{"LOGICALREF", 2}, {"DEFINITION_", "30 Gün"}}})));
        QVERIFY(sabit(2, Json::array({Json{{"CODE", "ARAS"}, {"TITLE", "Aras Kargo"}}})));
        QVERIFY(sabit(3, Json::array({Json{{"GCODE", "TOPTAN"}, {"GDEF", "Toptan Satış"}}})));
        sayfa = new BelgeDetaySistemPage(siparis());
        auto deger = [this](const char *ad) { return sayfa->findChild<QLabel *>(QString::fromLatin1(ad))->text(); };
        // The labels are filled some time after the page is built, so the first one is waited for;
        // the rest are then compared at once.
        QTRY_COMPARE(deger("SEVK_ADRESI"), QStringLiteral("Depo Girişi - Sanayi Cad. 5"));
        QCOMPARE(deger("ODEME_PLANI"), QStringLiteral("30 Gün"));
        QCOMPARE(deger("TICARI_ISLEM_GRUBU"), QStringLiteral("Toptan Satış"));
        QCOMPARE(deger("TASIYICI_KODU"), QStringLiteral("Aras Kargo"));
        QCOMPARE(deger("ACIKLAMA1"), QStringLiteral("Kapıya"));
    }

    void aDecisionClosesTheDetailWhateverItsOutcome_data()
    {
        // Each row pairs the button to press with the result code the server answers: 1 for
        // success, 99 for a refusal. Both must close the page.
        QTest::addColumn<QString>("dugme");
        QTest::addColumn<int>("sonuc");
        QTest::newRow("approved") << "onaylaButonu" << 1;
        QTest::newRow("rejection refused") << "reddetButonu" << 99;
    }
    void aDecisionClosesTheDetailWhateverItsOutcome()
    {
        QFETCH(QString, dugme);
        QFETCH(int, sonuc);
        kur();
        m.o.sv->setDefault(QStringLiteral("/api/Belge/LogoSiparisEkleGuncelle"), zarf(sonuc));
        QVERIFY(ac());
        QSignalSpy bitti(sayfa.data(), &BelgeDetaySistemPage::kararBitti);
        QCOMPARE(Basma::bas(sayfa->kararCubugu()->findChild<QPushButton *>(dugme)), QString());
        QVERIFY(bitti.wait(5000));
        // The page must be destroyed, not just hidden, and the navigator must be back at the page
        // it was opened from.
        QTRY_VERIFY(!sayfa);
        QCOMPARE(m.o.nav->topPage(), m.kok);
        QCOMPARE(m.istekler(QStringLiteral("/Belge/LogoSiparisEkleGuncelle")), 1);
        // A rejection from here asks no reason: the one alert is the outcome.
        QCOMPARE(int(m.cagrilar("alert").size()), 1);
    }

    void withoutTheRightThereIsNoDecisionBar()
    {
        kur(3);
        QVERIFY(ac());
        QVERIFY(!sayfa->kararCubugu());
        QVERIFY(!sayfa->findChild<QPushButton *>(QStringLiteral("onaylaButonu")));
        // Calling the decision directly must send nothing either, so the right is checked there as
        // well and not only by leaving out the buttons.
        calistir(sayfa->karar(4));
        QCOMPARE(m.istekler(QStringLiteral("/Belge/LogoSiparisEkleGuncelle")), 0);
    }

    void thePersonButtonOpensTheReportsOfALocalCustomerOnly_data()
    {
        QTest::addColumn<bool>("kartVar");
        QTest::newRow("stored card") << true;
        QTest::newRow("no card") << false;
    }
    void thePersonButtonOpensTheReportsOfALocalCustomerOnly()
    {
        QFETCH(bool, kartVar);
        kur();
        auto &tablo = QwSayfaTablosu::kurucular();
        if (auto it = tablo.find(QStringLiteral("MusteriAnaRaporlarPage")); it != tablo.end())
            oncekiRapor = it->second;
        // The substitute factory notes the customer card it was given and returns an empty widget,
        // so the real reports page is not built.
        tablo[QStringLiteral("MusteriAnaRaporlarPage")] = [this](const Json &a) -> QWidget * {
            raporlar.push_back(a["cari"]);
            return new QWidget;
        };
        if (kartVar)
            QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 501}, {"CODE", "C-501"}, {"DEFINITION_", "Kaya Market"}}));
        QVERIFY(ac());
        QCOMPARE(Basma::bas(sayfa->kisiButonu()), QString());
        // A fixed wait, because in the row without a card nothing happens that could be waited
        // for.
        QTest::qWait(50);
        QCOMPARE(int(raporlar.size()), kartVar ? 1 : 0);
        if (kartVar)
            QCOMPARE(raporlar[0]["LOGICALREF"], Json(501));
        // A customer without a local card is passed over silently.
        QVERIFY(m.cagrilar("alert").empty());
    }


    // With the customer fields stored enciphered, the customer's reports opened from the
    // person button read the title as a person does: no cipher text anywhere on them.
    void thePersonButtonOpensTheReportsDeciphered()
    {
        kur();
        // Enciphering has to be on before the card is stored and the page is opened.
        SifreliEkran::SifrelemeAcik acik;
        QVERIFY(acik.hazir);
        // Requests without a reply of their own get an empty list, so the reports page opens
        // without data from the server.
        m.o.sv->setFallback([](const RestRequest &) { return zarf(1, Json::array()); });
        QStringList sifreli;
        // The first map is stored as it is, the second enciphered; `sifreli` collects the cipher
        // texts that denetle later searches the page for.
        QVERIFY(satirEkle("M_CLCARD", SifreliEkran::sifreliKart(
                                          Json{{"LOGICALREF", 501}, {"CODE", "C-501"}},
                                          Json{{"DEFINITION_", "Kaya Market Şti."}, {"TELNRS1", "05321112233"},
                                               {"ADDR1", "Atatürk Cad. 5"}},
                                          sifreli)));
        auto &tablo = QwSayfaTablosu::kurucular();
        if (auto it = tablo.find(QStringLiteral("MusteriAnaRaporlarPage")); it != tablo.end())
            oncekiRapor = it->second;
        QPointer<QWidget> rapor;
        // This time the real reports page is built. The factory refers to a local variable of this
        // test, so it must not stay in the table afterwards; cleanup takes it out.
        tablo[QStringLiteral("MusteriAnaRaporlarPage")] = [&rapor](const Json &a) -> QWidget * {
            rapor = MusteriAnaRaporlarPage::argumanlardan(a);
            return rapor;
        };
        QVERIFY(ac());
        QTest::mouseClick(sayfa->kisiButonu(), Qt::LeftButton);
        QTRY_VERIFY(rapor);
        QTest::qWait(50);
        // An empty answer means that no cipher text was found and the title was there in clear;
        // otherwise it is the failure message.
        const QString hata = SifreliEkran::denetle(rapor, sifreli, {QStringLiteral("Kaya Market Şti.")});
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
    }

    void aLineOpensItsItemsPricesForTheCustomer()
    {
        kur();
        QVERIFY(ac());
        QCOMPARE(Basma::sekme(sayfa->sekmeler(), 0), QString());
        QTableWidget *t = sayfa->tablo();
        // The click goes to the viewport because visualItemRect answers in its coordinates; sent
        // to the table itself it would be off by the headers.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(1, 1)).center());
        QTRY_COMPARE(int(m.cagrilar("page").size()), 1);
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("StokFiyatListesiPage"));
    }
};

QEV_TEST_CLASS(BelgeDetaySistemPageTest)
#include "belgedetaysistempagetest.moc"
