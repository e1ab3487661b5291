/*
 * Checks how the viewer picks between its two modes and what each mode does. A page row goes in
 * through ac() or through one of the application's own routes; the locally stored M_DYN_PAGE row,
 * the service settings and the canned table reply then decide whether a grid or a web view comes
 * up. Everything the page consults must therefore be prepared before it is built. The results are
 * read from three sides: the page's own accessors, the requests the REST double received and the
 * addresses the web double was told to open.
 */
#include "dinamikfixture.h"
#include "main/lumar.h"
#include "ui/qwsayfatablosu.h"
#include "pages/anasayfa/anasayfapage.h"
#include "pages/dinamik/dinamiksayfapage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"
#include "ui/qwsmallcard.h"
#include "ui/qwwebgorunum.h"

#include <QTableView>

using namespace ekran;
using namespace dinamik;


namespace {

const QString kTablo = api("/DinamikSonKullanici/GetBaseTableWithDynamicQuery");

// A reply with one text, one date and one amount column. The first row has markup in its text and
// full values; the second has null for the date and the amount, so both the filled and the empty
// formatting are covered.
Json tabloYaniti()
{
    return Json{{"PROPERTIES", Json::array({Json{{"Name", "KOD"}, {"TypeName", "nvarchar"}},
                                            Json{{"Name", "TARIH"}, {"TypeName", "datetime"}},
                                            Json{{"Name", "TUTAR"}, {"TypeName", "decimal"}}})},
                {"ITEMS", Json::array({Json{{"KOD", "<b>A-1</b>"}, {"TARIH", "2024-03-05T10:20:00"}, {"TUTAR", 1234.5}},
                                       Json{{"KOD", "A-2"}, {"TARIH", nullptr}, {"TUTAR", nullptr}}})}};
}

// Reads one row through the model with the default display role, so the texts compared are the
// ones the view would paint.
QStringList hucreler(QwAdvancedTable *t, int satir)
{
    QStringList l;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        l << t->model()->data(t->model()->index(satir, c)).toString();
    return l;
}

} // namespace

// The dynamic page viewer on a real database, the REST double and a recording web view:
// the page id, the mode choice, the table and its cells, the fall-back to the web view and
// the address of the page the server renders.
class DinamikSayfaPageTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // Held by pointer so that each test starts with a fresh double, without addresses or settings
    // recorded by the one before.
    std::unique_ptr<SahteWeb> web;

    // Builds the page and shows it. Web mode is settled by the time this returns, whereas a table
    // needs the event loop to run, so callers wait for that with QTRY_VERIFY.
    DinamikSayfaPage *ac(const Json &sayfa, const QString &parametre = QString())
    {
        auto *p = new DinamikSayfaPage(sayfa, parametre);
        o.goster(p);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        // This number comes back as the z value of the web address, which
        // theWebAddressCarriesThePageUserAndParameter() checks.
        QVERIFY(Ortam::dagitimaEkle(Json{{DinamikSayfaPage::erisimNumarasiAnahtari, "123456789"}}));
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        web = std::make_unique<SahteWeb>();
    }
    // Runs after failed tests too. The web double is released only after the environment has been
    // closed, the reverse of the order in init().
    void cleanup()
    {
        o.kapat();
        web.reset();
        AnasayfaPage::unut();
    }

    // Which id the page has and which mode the stored page row chooses.
    void theIdAndTheStoredRowChooseTheMode_data()
    {
        QTest::addColumn<QString>("kayit");
        QTest::addColumn<QString>("yerel"); // the stored row, "" for none
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("tablo");
        // With no stored row the page starts in table mode, which is why the first four cases
        // expect true.
        QTest::newRow("home entry: PAGE_ID") << R"({"PAGE_ID":12,"PAGE_NAME":"Satış"})" << "" << qint64(12) << true;
        QTest::newRow("list row: ID") << R"({"ID":12,"PAGE_NAME":"Satış"})" << "" << qint64(12) << true;
        QTest::newRow("both: PAGE_ID wins") << R"({"PAGE_ID":12,"ID":7,"PAGE_NAME":"Satış"})" << "" << qint64(12) << true;
        // A null PAGE_ID counts as missing, so the id is 7 here, while the case above with both
        // keys filled gives 12.
        QTest::newRow("null PAGE_ID: ID") << R"({"PAGE_ID":null,"ID":7,"PAGE_NAME":"Satış"})" << "" << qint64(7) << true;
        QTest::newRow("system page") << R"({"ID":12,"PAGE_NAME":"Satış"})" << R"({"ID":12,"SISTEM_SAYFASI":1})" << qint64(12) << true;
        QTest::newRow("designed page") << R"({"ID":12,"PAGE_NAME":"Satış"})" << R"({"ID":12,"SISTEM_SAYFASI":0})" << qint64(12) << false;
        // Only the value 1 selects the table once a row is stored: null, 0 and 2 all lead to the
        // web page.
        QTest::newRow("empty flag") << R"({"ID":12,"PAGE_NAME":"Satış"})" << R"({"ID":12,"SISTEM_SAYFASI":null})" << qint64(12) << false;
        QTest::newRow("other flag") << R"({"ID":12,"PAGE_NAME":"Satış"})" << R"({"ID":12,"SISTEM_SAYFASI":2})" << qint64(12) << false;
        // The stored row belongs to page 13, so its 0 must not reach page 12, which keeps the
        // table mode of a page without a row.
        QTest::newRow("another page stored") << R"({"ID":12,"PAGE_NAME":"Satış"})" << R"({"ID":13,"SISTEM_SAYFASI":0})" << qint64(12) << true;
    }
    void theIdAndTheStoredRowChooseTheMode()
    {
        QFETCH(QString, kayit);
        QFETCH(QString, yerel);
        QFETCH(qint64, id);
        QFETCH(bool, tablo);
        // The row has to be stored before ac(), because the page chooses its mode while it is
        // being opened.
        if (!yerel.isEmpty())
            QVERIFY(satirEkle("M_DYN_PAGE", Json::parse(yerel.toStdString())));
        o.sv->setDefault(kTablo, zarf(1, tabloYaniti()));
        auto *p = ac(Json::parse(kayit.toStdString()));
        QCOMPARE(p->baslik()->text(), QStringLiteral("Satış"));
        QCOMPARE(p->sayfaId(), id);
        // Table mode finishes loading only when the reply has arrived, so the mode is compared
        // after the wait; a failed request would have changed it by then.
        QTRY_VERIFY(!p->yukleniyor());
        QCOMPARE(p->tabloModu(), tablo);
        if (tablo) {
            QVERIFY(p->tablo());
            const auto istekler = o.sv->requestsTo(kTablo);
            QCOMPARE(istekler.size(), 1);
            // Comparing the complete list of field names also catches an extra field, which a look
            // at the one expected value would miss.
            QCOMPARE(istekler[0].fieldNames(), QStringList{"dinamikSayfaId"});
            QCOMPARE(istekler[0].field("dinamikSayfaId"), QString::number(id));
        } else {
            QVERIFY(p->webGorunum());
            // Web mode must not ask for the table at all: the REST double stays at zero requests
            // and the single address goes to the web view instead.
            QCOMPARE(o.sv->requestCount(), 0);
            QCOMPARE(web->web->son()->acilan.size(), 1);
        }
    }

    // Opened from the customer list with the customer's reference, the table is asked
    // with the page id alone, and the grid shows the reply's columns and rows.
    void theTableShowsTheColumnsOfTheReply()
    {
        o.sv->setDefault(kTablo, zarf(1, tabloYaniti()));
        // Creates the page by its class name, as other screens do, with the arguments in a map:
        // "sayfa" holds the page row and "kaynak" arrives as parametre(). The factory returns a
        // plain QWidget, so the cast also proves that the right class was made.
        QWidget *w = QwSayfaTablosu::sayfa(QStringLiteral("DinamikSayfaPage"),
                                           Json{{"sayfa", {{"ID", 9}, {"PAGE_NAME", "Bakiye"}}}, {"kaynak", "501"}});
        auto *p = qobject_cast<DinamikSayfaPage *>(w);
        QVERIFY(p);
        QCOMPARE(p->parametre(), QStringLiteral("501"));
        o.goster(p);
        QTRY_VERIFY(p->tablo());
        QCOMPARE(o.sv->requestsTo(kTablo)[0].fieldNames(), QStringList{"dinamikSayfaId"});
        QwAdvancedTable *t = p->tablo();
        QStringList basliklar, alanlar;
        // Each column takes the reply's Name as both heading and data field. The cell type is
        // string even for dates and amounts, because their text is formed from the TypeName and
        // not by the column.
        for (const QwCell &c : *t->columns()) {
            basliklar << c.header;
            alanlar << c.dataField;
            QVERIFY(c.visible);
            QCOMPARE(int(c.cellType), int(EnmCellType::string));
            QVERIFY(!c.width);
        }
        // The extra parentheses are needed: the preprocessor would otherwise split the braced list
        // at its commas into several macro arguments.
        QCOMPARE(basliklar, (QStringList{"KOD", "TARIH", "TUTAR"}));
        QCOMPARE(alanlar, basliklar);
        QCOMPARE(t->model()->rowCount(), 2);
        // The markup stays literal text, the time of day is dropped, and 1234.5 becomes "1.234,50"
        // with a dot for thousands, a comma for decimals and the two places set in init().
        QCOMPARE(hucreler(t, 0), (QStringList{"<b>A-1</b>", "05.03.2024", "1.234,50"}));
        // Nulls are not left blank in typed columns: the date falls back to 01.01.1970 and the
        // amount to zero.
        QCOMPARE(hucreler(t, 1), (QStringList{"A-2", "01.01.1970", "0,00"}));
        // The rows keep the server's values in a row store (no map per row): sorting and
        // search read them, and a row asked for comes back as the server's map.
        QVERIFY(t->depo());
        QVERIFY(t->rows()->empty());
        // The map holds the raw values, such as 1234.5 and the full timestamp, not the formatted
        // cell texts.
        QCOMPARE(t->satirHaritasi(0), tabloYaniti()["ITEMS"][0]);
    }

    void cellsShowTheirValueByTypeName_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<QString>("deger"); // JSON
        QTest::addColumn<QString>("metin");
        QTest::newRow("date") << "datetime" << R"("2024-03-05T10:20:00")" << "05.03.2024";
        // The day is taken as written. At 23:30 a conversion to a zone only half an hour further
        // ahead would already give 01.01.2025.
        QTest::newRow("date with zone") << "datetime" << R"("2024-12-31T23:30:00+03:00")" << "31.12.2024";
        QTest::newRow("empty date") << "datetime" << "null" << "01.01.1970";
        QTest::newRow("empty date text") << "datetime" << R"("")" << "01.01.1970";
        QTest::newRow("unreadable date") << "datetime" << R"("yarın")" << "yarın";
        // Type names are matched with their case, so "DateTime" is treated as plain text and the
        // timestamp is shown unchanged; "Decimal" below behaves the same way.
        QTest::newRow("other case") << "DateTime" << R"("2024-03-05T10:20:00")" << "2024-03-05T10:20:00";
        // Rounded to two places, 1234567.891 ends in ",89", and the thousands are grouped twice.
        QTest::newRow("decimal") << "decimal" << "1234567.891" << "1.234.567,89";
        // An amount may also arrive as text; it is read with a dot as the decimal sign and then
        // formatted like a number.
        QTest::newRow("float text") << "float" << R"("12.3")" << "12,30";
        QTest::newRow("negative") << "float" << "-5" << "-5,00";
        QTest::newRow("empty amount") << "decimal" << "null" << "0,00";
        QTest::newRow("empty amount text") << "decimal" << R"("")" << "0,00";
        // Text that cannot be read as a number is shown as it came rather than as zero, just like
        // the unreadable date above.
        QTest::newRow("unreadable amount") << "decimal" << R"("yok")" << "yok";
        QTest::newRow("Decimal stays raw") << "Decimal" << "12.5" << "12.5";
        QTest::newRow("text") << "nvarchar" << R"("Kaya")" << "Kaya";
        QTest::newRow("number as text") << "int" << "42" << "42";
        // A null in an untyped column gives an empty text, not the word "null".
        QTest::newRow("empty text") << "nvarchar" << "null" << "";
    }
    void cellsShowTheirValueByTypeName()
    {
        QFETCH(QString, tur);
        QFETCH(QString, deger);
        QFETCH(QString, metin);
        QCOMPARE(DinamikSayfaPage::hucreMetni(tur, Json::parse(deger.toStdString())), metin);
    }

    void decimalsFollowTheSystemSetting()
    {
        // The setting is read at each call, so changing it here takes effect at once; init() puts
        // it back to 2 for the next test.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 3;
        QCOMPARE(DinamikSayfaPage::hucreMetni(QStringLiteral("decimal"), Json()), QStringLiteral("0,000"));
        QCOMPARE(DinamikSayfaPage::hucreMetni(QStringLiteral("float"), Json(1.5)), QStringLiteral("1,500"));
    }

    // A successful reply without rows, or without data, still shows a grid.
    void anEmptyReplyShowsAnEmptyGrid_data()
    {
        QTest::addColumn<QString>("veri");
        QTest::addColumn<int>("sutun");
        QTest::newRow("no ITEMS") << R"({"PROPERTIES":[{"Name":"KOD","TypeName":"nvarchar"}]})" << 1;
        // Null data with a success code is a valid empty table of no columns, unlike data of the
        // wrong shape, which aFailedTableShowsTheWebPage() expects to fail.
        QTest::newRow("null data") << "null" << 0;
        QTest::newRow("empty lists") << R"({"PROPERTIES":[],"ITEMS":[]})" << 0;
    }
    void anEmptyReplyShowsAnEmptyGrid()
    {
        QFETCH(QString, veri);
        QFETCH(int, sutun);
        o.sv->setDefault(kTablo, zarf(1, Json::parse(veri.toStdString())));
        auto *p = ac(Json{{"ID", 3}, {"PAGE_NAME", "Boş"}});
        QTRY_VERIFY(p->tablo());
        QCOMPARE(int(p->tablo()->columns()->size()), sutun);
        QCOMPARE(p->tablo()->model()->rowCount(), 0);
    }

    // A table request that fails, in any way, shows the rendered page and no message.
    void aFailedTableShowsTheWebPage_data()
    {
        QTest::addColumn<RestReply>("yanit");
        // The data is a perfectly good table, so the result code alone must be enough to refuse
        // it.
        QTest::newRow("code 2") << zarf(2, tabloYaniti());
        QTest::newRow("code 99") << zarf(99, Json(), "hata");
        QTest::newRow("no connection") << RestReply::dropped();
        QTest::newRow("data is a list") << zarf(1, Json::array({1, 2}));
        QTest::newRow("ITEMS no list") << zarf(1, Json{{"PROPERTIES", Json::array()}, {"ITEMS", 5}});
        // Each key of the data has to hold a list, even one the table has no use for: the text
        // under "X" spoils an otherwise valid reply.
        QTest::newRow("other key no list") << zarf(1, Json{{"PROPERTIES", Json::array()}, {"ITEMS", Json::array()}, {"X", "y"}});
        // One bad row refuses the whole reply; the good row before it must not end up in a partly
        // filled grid.
        QTest::newRow("a row no map") << zarf(1, Json{{"PROPERTIES", Json::array()}, {"ITEMS", Json::array({Json{{"A", 1}}, 7})}});
        // The body is written out as text here because the next cases damage it at chosen places,
        // which the ready-made envelope does not allow.
        const QByteArray tam = QByteArray::fromStdString(
            Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", tabloYaniti()}}.dump());
        // The cut falls inside the second row, after the first one is complete, so rows already
        // read have to be thrown away when the text turns out to be unfinished.
        QTest::newRow("cut short") << RestReply::text(QString::fromUtf8(tam.left(tam.indexOf("A-2"))));
        QTest::newRow("not JSON") << RestReply::text(QStringLiteral("<html>502</html>"));
        QByteArray kirik = tam;
        // Puts a backslash and a q into the text value. JSON has no such escape, so the body is
        // invalid at this one spot while all its brackets still match.
        kirik.replace("\"A-2\"", "\"A-2\\q\"");
        QTest::newRow("a broken value in a row") << RestReply::text(QString::fromUtf8(kirik));
    }
    void aFailedTableShowsTheWebPage()
    {
        QFETCH(RestReply, yanit);
        QevTestDialogService dialogs;
        o.sv->setDefault(kTablo, yanit);
        auto *p = ac(Json{{"ID", 12}, {"PAGE_NAME", "Satış"}});
        // No row is stored, so the page starts in table mode and switches by itself after the
        // reply; the mode may be compared only once loading has ended.
        QTRY_VERIFY(!p->yukleniyor());
        QVERIFY(!p->tabloModu());
        QVERIFY(p->webGorunum());
        QCOMPARE(web->web->son()->acilan.size(), 1);
        QVERIFY(dialogs.cagrilar().empty());
    }

    // The address of the rendered page, outside "/api", with the parameter as one value.
    void theWebAddressCarriesThePageUserAndParameter_data()
    {
        QTest::addColumn<QString>("parametre");
        QTest::addColumn<QString>("kullanici"); // "" for nobody signed in
        QTest::addColumn<QString>("son");       // how the address ends
        QTest::addColumn<QString>("deger");     // the decoded parameter
        QTest::newRow("empty") << "" << R"({"ID":5})" << "&client_id=5&parametre=" << "";
        QTest::newRow("digits") << "42" << R"({"ID":5})" << "&client_id=5&parametre=42" << "42";
        // With nobody signed in the address still carries client_id, with -1 as its value.
        QTest::newRow("nobody") << "42" << "" << "&client_id=-1&parametre=42" << "42";
        // The & and = signs must be encoded as %26 and %3D; left as they are, the parameter would
        // add a second client_id and a second z to the address.
        QTest::newRow("keys stay in the value") << "1&client_id=1&z=0" << R"({"ID":5})"
                                                << "&client_id=5&parametre=1%26client_id%3D1%26z%3D0" << "1&client_id=1&z=0";
        // Letters outside ASCII are encoded as UTF-8 bytes, so Ç becomes %C3%87. The # must become
        // %23, as it would otherwise start the fragment and cut the value short.
        QTest::newRow("letters") << "Çınar Kafe #2" << R"({"ID":5})" << "&parametre=%C3%87%C4%B1nar%20Kafe%20%232"
                                 << "Çınar Kafe #2";
    }
    void theWebAddressCarriesThePageUserAndParameter()
    {
        QFETCH(QString, parametre);
        QFETCH(QString, kullanici);
        QFETCH(QString, son);
        QFETCH(QString, deger);
        // init() has already signed in user 5, so the stored user is overwritten with an empty
        // text to reach the case of nobody.
        if (kullanici.isEmpty())
            QVERIFY(calistir(QevLocalStorage().setLocalStorageString("personel", QString())) || true);
        else
            QVERIFY(Ortam::kullaniciGir(Json::parse(kullanici.toStdString())));
        QVERIFY(satirEkle("M_DYN_PAGE", Json{{"ID", 12}, {"SISTEM_SAYFASI", 0}}));
        auto *p = ac(Json{{"ID", 12}, {"PAGE_NAME", "Satış"}}, parametre);
        QVERIFY(p->webGorunum());
        // value(0) yields an empty address when nothing was opened, so the checks below fail with
        // a message instead of reading past the end of the list.
        const QUrl url = web->web->son()->acilan.value(0);
        // The encoded form is compared because toString() would decode some of the escapes under
        // test.
        const QString metin = QString::fromUtf8(url.toEncoded());
        QVERIFY2(metin.startsWith(o.sv->baseUrl() + QStringLiteral("/Orvanta/Dyn?sayfa_id=12&z=123456789&client_id=")), qPrintable(metin));
        QVERIFY2(metin.endsWith(son), qPrintable(metin));
        const auto anahtarlar = sorguAnahtarlari(url);
        // Four pairs prove that the parameter stayed whole: unencoded, "1&client_id=1&z=0" would
        // make six.
        QCOMPARE(anahtarlar.size(), 4);
        QCOMPARE(anahtarlar[3].first, QStringLiteral("parametre"));
        QCOMPARE(anahtarlar[3].second, deger);
        // The page's scripts run, media wait for the user, no callbacks are offered.
        QCOMPARE(web->web->ayarlar.size(), 1);
        QVERIFY(web->web->ayarlar[0].javascriptEnabled);
        QVERIFY(web->web->ayarlar[0].mediaPlaybackRequiresUserGesture);
        QVERIFY(web->web->son()->kanallar.isEmpty());
    }

    // Web mode without what the address needs, or without a web view, says so.
    void aWebPageThatCannotOpenShowsANote_data()
    {
        QTest::addColumn<int>("eksik"); // 0 service address, 1 access number, 2 web view
        QTest::addColumn<QString>("notMetni");
        QTest::newRow("no service address") << 0 << "Servis adresi seçiniz";
        QTest::newRow("no access number") << 1 << "DINAMIK_SAYFA_ERISIM_NUMARASI";
        QTest::newRow("no web view") << 2 << "Web görünümü bu bilgisayarda kullanılamıyor.";
    }
    void aWebPageThatCannotOpenShowsANote()
    {
        QFETCH(int, eksik);
        QFETCH(QString, notMetni);
        if (eksik == 0)
            QVERIFY(calistir(QevLocalStorage().setLocalStorageString("servisBilgisi", QString())) || true);
        if (eksik == 1)
            QVERIFY(Ortam::dagitimaEkle(Json{{DinamikSayfaPage::erisimNumarasiAnahtari, ""}}));
        // Must be switched off before the page is built, since the page looks for a web view while
        // opening.
        if (eksik == 2)
            web->web->var = false;
        QVERIFY(satirEkle("M_DYN_PAGE", Json{{"ID", 12}, {"SISTEM_SAYFASI", 0}}));
        auto *p = ac(Json{{"ID", 12}, {"PAGE_NAME", "Satış"}});
        QVERIFY(!p->tabloModu());
        // The note has two places. Without a web engine the view widget still exists and shows the
        // text itself; without an address there is nothing to open, so no view is made and a label
        // carries the text.
        if (eksik == 2) {
            QVERIFY(p->webGorunum());
            QCOMPARE(p->webGorunum()->bosMetin(), notMetni);
        } else {
            QVERIFY(!p->webGorunum());
            QVERIFY2(etiket(p, "webSayfasiYokNotu").contains(notMetni), qPrintable(etiket(p, "webSayfasiYokNotu")));
            QVERIFY(web->web->denetleyiciler.isEmpty());
        }
    }

    // The home screen's "Dinamik sayfalar" tab opens the viewer through the page table.
    void aHomeTileOpensTheViewer()
    {
        QVERIFY(satirEkle("M_DYN_PAGE", Json{{"ID", 41}, {"PARENT_ID", 0}, {"PAGE_NAME", "Günlük Satış"}, {"SISTEM_SAYFASI", 1}}));
        o.sv->setDefault(kTablo, zarf(1, tabloYaniti()));
        // This test brings its own root window instead of the fixture's navigator, because the
        // home page has to open the viewer through the application's real navigation.
        Lumar kok;
        kok.resize(480, 800);
        // Without the transition the new page is on top at once, with no animation to wait for.
        kok.navigator()->setSayfaGecisi(false);
        kok.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kok));
        auto *a = new AnasayfaPage;
        kok.pushAndRemoveAll(a);
        // The tile is found by its object name, which ends in the ID of the stored row, 41.
        auto *k = a->findChild<QwSmallCard *>("kart_DYNAMIC_PAGE_41");
        QVERIFY(k);
        QTest::mouseClick(k, Qt::LeftButton);
        // The object name equals the class name, so once this holds the cast below gives a valid
        // page.
        QTRY_COMPARE(kok.navigator()->topPage()->objectName(), QStringLiteral("DinamikSayfaPage"));
        auto *p = qobject_cast<DinamikSayfaPage *>(kok.navigator()->topPage());
        QCOMPARE(p->baslik()->text(), QStringLiteral("Günlük Satış"));
        QCOMPARE(p->parametre(), QString());
        QTRY_VERIFY(p->tablo());
        QCOMPARE(o.sv->requestsTo(kTablo)[0].field("dinamikSayfaId"), QStringLiteral("41"));
    }
};

QEV_TEST_CLASS(DinamikSayfaPageTest)

#include "dinamiksayfapagetest.moc"
