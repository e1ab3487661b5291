// The document editor's frame and its document-level actions: the action panel over edit
// mode and rights, the bottom bar with money only for those who may see it, the logo of
// the e-document kind, "kaydet", the ERP's campaigns rebuilt into lines, the customer's last
// operations, the VAT view kept for the next editor, the general discount; pictures of the
// editor and its drawer.
#include "editorfixture.h"
#include "basma.h"
#include "qevtestregistry.h"

#include "business/bllsiparisbaslik.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/senkronkilidi.h"
#include "ui/qwbutton.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwsearchbar.h"
#include "pages/fatura_fis/faturafisbaslik.h"
#include "pages/fatura_fis/faturafisonay.h"
#include "pages/musteri/musterilisteback.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwdokunmaalani.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <sqlite3.h>

namespace {

double sayi(const Json &row, const char *k) { return QevAlan::ondalik(row, k).value_or(NAN); }

// The document rights of this screen, each refused unless given.
bool ekranAgaciYaz(const Json &belgeYetki)
{
    Json haklar{{"BELGE_FIYAT_GOR", 0}, {"KAMPANYA_UYGULAYABILSIN", 0}, {"TOPLU_FIYAT_GUNCELLEYEBILSIN", 0},
                {"TOPLU_KDV_GUNCELLEYEBILSIN", 0}};
    haklar.update(belgeYetki);
    const Json agac{{"YETKI_ROOT", {{"BELGE_YETKI", haklar}}}};
    return runTask(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump())));
}

const char *kSunucu = "/api/Belge/SiparisKaydet";

// The ERP's answer to a priced document: the transaction rows as the server nests them.
RestReply erpSatirlari(const Json &kalemler)
{
    const Json ciftler = Json::array({{{"Name", "Result"}, {"Value", {{"TRANSACTIONS", {{"items", kalemler}}}}}}});
    return RestReply::json(Json{{"Sonuc", 1},
                                {"SonucMesaji", ""},
                                {"SonucJSON", nullptr},
                                {"SonucEx", {{"SiparisIslemleri", {{"RestSonuc", Json::array({{{"SonucMesaji", ciftler.dump()}}})}}}}}});
}

void sunucuKampanyasi()
{
    Static::ayarlarJsonSistem()["LOGO_MODEL"] = 2;
    Static::ayarlarJsonSistem()["REST_SERVIS_AYARLARI"]["KAMPANYA_UYGULAMA_TURU"] = 1;
}

QToolButton *buton(QWidget *w, const char *ad) { return w->findChild<QToolButton *>(QLatin1String(ad)); }

// Lines of the working list by STOCKREF, in the order they were stored.
Json satirlarStokla()
{
    Json m = Json::array();
    for (const Json &s : calismaSatirlari())
        m.push_back(Json{{"STOCKREF", s["STOCKREF"]}, {"AMOUNT", s["AMOUNT"]}, {"DISCOUNT1", s["DISCOUNT1"]},
                         {"DISCOUNT2", s["DISCOUNT2"]}, {"DISCOUNT3", s["DISCOUNT3"]}, {"SITEID", s["SITEID"]}});
    return m;
}

// Every line the database stores takes longer than the editor's turn interval, so each
// line of a campaign is a batch of its own; the lines of one item fail: their write (the
// trigger raises) or, with `committeHata`, the commit of their batch (they leave a row
// a deferred foreign key refuses).
struct SatirDenetimi
{
    int yazilan = 0; // lines the database was asked to store
    qint64 hataliStok = -1;

    bool kur(bool committeHata)
    {
        sqlite3 *db = QevSqlite::handle();
        const auto denetle = [](sqlite3_context *c, int, sqlite3_value **v) {
            auto *d = static_cast<SatirDenetimi *>(sqlite3_user_data(c));
            ++d->yazilan;
            QThread::msleep(25);
            if (sqlite3_value_int64(v[0]) == d->hataliStok)
                sqlite3_result_error(c, "denetim: bu satır yazılamaz", -1);
            else
                sqlite3_result_null(c);
        };
        const std::string hedef = std::to_string(hataliStok);
        const std::string tetik =
            committeHata ? "SELECT satir_denetimi(-1); INSERT INTO kontrol SELECT 99 WHERE NEW.STOCKREF = " + hedef + ";"
                         : "SELECT satir_denetimi(NEW.STOCKREF);";
        const std::string sql = "PRAGMA foreign_keys = ON;"
                                "CREATE TEMP TABLE hedef(id INTEGER PRIMARY KEY);"
                                "CREATE TEMP TABLE kontrol(ref INTEGER REFERENCES hedef(id) DEFERRABLE INITIALLY DEFERRED);"
                                "CREATE TEMP TRIGGER satir_denetimi BEFORE INSERT ON main.M_ORDER_LINE BEGIN "
                                + tetik + " END;";
        return sqlite3_create_function(db, "satir_denetimi", 1, SQLITE_UTF8, this, denetle, nullptr, nullptr) == SQLITE_OK
               && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~SatirDenetimi()
    {
        if (sqlite3 *db = QevSqlite::handle())
            sqlite3_exec(db, "DROP TRIGGER IF EXISTS temp.satir_denetimi; DROP TABLE IF EXISTS temp.kontrol;"
                             "DROP TABLE IF EXISTS temp.hedef; PRAGMA foreign_keys = OFF;",
                         nullptr, nullptr, nullptr);
    }
};

// What a 0 ms timer sees each time the event loop turns during a campaign.
struct DonguGozcusu
{
    const SatirDenetimi &denetim;
    int toplamSatir;
    int acikIslem = 0;      // turns that met an open transaction
    int araTurlar = 0;      // turns while the lines were being replaced
    int serbestSenkron = 0; // of those, turns the synchronisation could have started in
    QTimer zamanlayici;

    DonguGozcusu(const SatirDenetimi &d, int satir) : denetim(d), toplamSatir(satir)
    {
        QObject::connect(&zamanlayici, &QTimer::timeout, [this] {
            if (sqlite3_get_autocommit(QevSqlite::handle()) == 0)
                ++acikIslem;
            if (denetim.yazilan > 0 && denetim.yazilan < toplamSatir) {
                ++araTurlar;
                if (!SenkronKilidi::calisiyor())
                    ++serbestSenkron;
            }
        });
        zamanlayici.start(0);
    }
};

// The working lines of the campaign checks and the ERP's rows over them: the item lines
// keep their quantities, the promotion between them is priced by the add.
void ikiSatirKoy()
{
    QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 10}, {"STOCK_CODE", "CAY"}, {"AMOUNT", 5.0}, {"PRICE", 90.0}}) > 0);
    QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 12}, {"STOCK_CODE", "UN"}, {"AMOUNT", 3.0}, {"PRICE", 20.0}}) > 0);
}
const Json kUcluErp = Json::array({{{"TYPE", 0}, {"STOCKREF", 10}, {"UOMREF", 5}},
                                   {{"TYPE", 1}, {"STOCKREF", 11}, {"UOMREF", 5}},
                                   {{"TYPE", 0}, {"STOCKREF", 12}, {"UOMREF", 5}}});

Json stokVeMiktar(const Rows &satirlar)
{
    Json m = Json::array();
    for (const Json &s : satirlar)
        m.push_back(Json::array({s["STOCKREF"], s["AMOUNT"], s["SITEID"]}));
    return m;
}

} // namespace

class EditorEkranTest : public QObject
{
    Q_OBJECT
    EditorMachine m;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(EditorMachine::urunVeFiyat(10, "CAY", 100, 10.0, 0.5));
        QVERIFY(EditorMachine::urunVeFiyat(11, "SEKER", 40, 10.0, 1.0));
        Static::ayarlarJsonSistem()["LOGO_MODEL"] = 1;
        Static::ayarlarJsonSistem()["OTOMATIK_KAMPANYA_KONTROLU"] = false;
        Static::ayarlarJsonSistem()["KAGIT_FATURAYA_IZIN_VERME"] = false;
        Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERINI_KISITLA"] = false;
    }
    void cleanup() { m.kapat(); }

    // The rows of the ERP turned into lines: items keep their working line, promotions are
    // free, discounts fill the free discount of the line before them.
    void kampanyaSatirlari_data()
    {
        QTest::addColumn<Json>("satirlar");
        QTest::addColumn<Json>("beklenen"); // per line: STOCKREF, AMOUNT (null: none), D1, D2, D3, SITEID
        const Json item{{"TYPE", 0}, {"STOCKREF", 10}, {"UOMREF", 5}};
        const Json promo{{"TYPE", 1}, {"STOCKREF", 11}, {"UOMREF", 5}};
        auto oran = [](const Json &o) { return Json{{"TYPE", 2}, {"DISCOUNT_RATE", o}}; };
        QTest::newRow("item then promotion")
            << Json::array({item, promo})
            << Json::array({{10, 5.0, 0.0, 0.0, 0.0, 0}, {11, nullptr, 100.0, 0.0, 0.0, 1}});
        QTest::newRow("three rates fill 1 to 3, the fourth is dropped")
            << Json::array({item, oran(10.0), oran(5.0), oran("2.5"), oran(1.0)})
            << Json::array({{10, 5.0, 10.0, 5.0, 2.5, 0}});
        QTest::newRow("a rate after a promotion is its discount 2")
            << Json::array({item, promo, oran(7.0)})
            << Json::array({{10, 5.0, 0.0, 0.0, 0.0, 0}, {11, nullptr, 100.0, 7.0, 0.0, 1}});
        QTest::newRow("a rate before any line and other kinds are dropped")
            << Json::array({oran(9.0), {{"TYPE", 3}, {"STOCKREF", 10}}, item, oran("x")})
            << Json::array({{10, 5.0, 0.0, 0.0, 0.0, 0}});
        QTest::newRow("an item with no working line is priced by the add")
            << Json::array({{{"TYPE", 0}, {"STOCKREF", 10}, {"UOMREF", 6}}})
            << Json::array({{10, nullptr, 0.0, 0.0, 0.0, 0}});
        QTest::newRow("the oldest line of an item and unit, refs as text")
            << Json::array({{{"TYPE", 0}, {"STOCKREF", "12"}, {"UOMREF", "5"}}})
            << Json::array({{"12", 3.0, 0.0, 0.0, 0.0, 0}});
        QTest::newRow("a row without a unit takes a line without one")
            << Json::array({{{"TYPE", 0}, {"STOCKREF", 12}}})
            << Json::array({{12, 8.0, 0.0, 0.0, 0.0, 0}});
    }
    void kampanyaSatirlari()
    {
        QFETCH(Json, satirlar);
        QFETCH(Json, beklenen);
        const std::vector<Json> mevcut{
            Json{{"STOCKREF", 10}, {"UOMREF", 5}, {"AMOUNT", 5.0}, {"PRICE", 90.0}, {"DISCOUNT1", 12.0}, {"SITEID", 0}},
            Json{{"STOCKREF", 12}, {"UOMREF", 5.0}, {"AMOUNT", 3.0}}, Json{{"STOCKREF", 12}, {"UOMREF", 5}, {"AMOUNT", 4.0}},
            Json{{"STOCKREF", 12}, {"AMOUNT", 8.0}}};
        const std::vector<Json> yeni = FaturaFisIslemleriPage::kampanyaSatirlari(satirlar, mevcut);
        QCOMPARE(yeni.size(), beklenen.size());
        for (size_t i = 0; i < yeni.size(); ++i) {
            const Json &b = beklenen[i];
            QCOMPARE(yeni[i]["STOCKREF"], b[0]);
            QCOMPARE(QevAlan::deger(yeni[i], "AMOUNT"), b[1]);
            QCOMPARE(sayi(yeni[i], "DISCOUNT1"), b[2].get<double>());
            QCOMPARE(sayi(yeni[i], "DISCOUNT2"), b[3].get<double>());
            QCOMPARE(sayi(yeni[i], "DISCOUNT3"), b[4].get<double>());
            QCOMPARE(yeni[i]["SITEID"], b[5]);
        }
    }

    // Server mode on the REST double: the ERP's rows rebuild the working list; the item at
    // 5 keeps its quantity and price, discount 3 is the customer's rate again, the free
    // line is added, an item gone from the item view disappears, and so does an item in a
    // unit the view does not have for it.
    void sunucuKampanyasiUygulanir()
    {
        sunucuKampanyasi();
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 10}, {"STOCK_CODE", "CAY"}, {"AMOUNT", 5.0}, {"PRICE", 90.0},
                                             {"DISCOUNT1", 12.0}}) > 0);
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 99}, {"STOCK_CODE", "YOK"}, {"AMOUNT", 2.0}}) > 0);
        m.sunucu->setDefault(kSunucu, erpSatirlari(Json::array({{{"TYPE", 0}, {"STOCKREF", 10}, {"UOMREF", 5}},
                                                                 {{"TYPE", 2}, {"DISCOUNT_RATE", 10.0}},
                                                                 {{"TYPE", 2}, {"DISCOUNT_RATE", 5.0}},
                                                                 {{"TYPE", 2}, {"DISCOUNT_RATE", 3.0}},
                                                                 {{"TYPE", 1}, {"STOCKREF", 11}, {"UOMREF", 5}},
                                                                 {{"TYPE", 0}, {"STOCKREF", 11}, {"UOMREF", 6}},
                                                                 {{"TYPE", 0}, {"STOCKREF", 99}, {"UOMREF", 5}}})));
        FaturaFisIslemleriPage *p = m.editor(1, 1, {}, nullptr, Json{{"DISCRATE", 4.0}});
        QVERIFY(m.bekle([&] { return p->durum()->satirSayisi == 2; }));

        // Not confirmed: nothing asked of the server, nothing changed.
        m.dialogs->cevapla(false);
        calistir(p->kampanyaUygula());
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("alert")).back().metin, Static::getLangData("sor_kampanya_uygulama"));
        QCOMPARE(m.sunucu->requestsTo(kSunucu).size(), 0);
        QCOMPARE(calismaSatirlari().size(), size_t(2));

        // Confirmed, from the campaign icon of the panel's line.
        m.dialogs->cevapla(true);
        QCOMPARE(Basma::bas(buton(p->eylemPaneli(), "kampanyaIkonu")), QString());
        QVERIFY(m.bekle([&] { return m.sunucu->requestsTo(kSunucu).size() == 1 && !p->durum()->kampanyaSuruyor; }));
        QCOMPARE(m.sunucu->lastRequest().field("kayitKontrol"), QStringLiteral("true"));
        QCOMPARE(satirlarStokla(), Json::array({{{"STOCKREF", 10}, {"AMOUNT", 5.0}, {"DISCOUNT1", 10.0}, {"DISCOUNT2", 5.0},
                                                  {"DISCOUNT3", 4.0}, {"SITEID", 0}},
                                                 {{"STOCKREF", 11}, {"AMOUNT", 1.0}, {"DISCOUNT1", 100.0}, {"DISCOUNT2", 0.0},
                                                  {"DISCOUNT3", 4.0}, {"SITEID", 1}}}));
        QCOMPARE(sayi(calismaSatirlari().front(), "PRICE"), 90.0);
        QCOMPARE(p->durum()->satirSayisi, 2);
        QVERIFY(!p->durum()->kampanyaSuruyor);

        // A failed request re-lists and changes nothing.
        m.sunucu->setDefault(kSunucu, RestReply::json(Json{{"Sonuc", 0}}, 500));
        const Rows once = calismaSatirlari();
        calistir(p->kampanyaUygula(false));
        QCOMPARE(calismaSatirlari(), once);
    }

    // The editor of the kind on the two working lines, the ERP answering `erp`; none when
    // it could not be set up.
    FaturaFisIslemleriPage *ikiSatirliEditor(int belgeTuru, const Json &erp = kUcluErp)
    {
        sunucuKampanyasi();
        if (!EditorMachine::urunVeFiyat(12, "UN", 30))
            return nullptr;
        ikiSatirKoy();
        m.sunucu->setDefault(kSunucu, erpSatirlari(erp));
        FaturaFisIslemleriPage *p = m.editor(belgeTuru, 1);
        return m.bekle([&] { return p->durum()->satirSayisi == 2; }) ? p : nullptr;
    }
    // The text of the one alert the user saw (with another count, says how many).
    QString tekUyari() const
    {
        const auto uyarilar = m.dialogs->cagrilar(QStringLiteral("alert"));
        return uyarilar.size() == 1 ? uyarilar[0].metin : QStringLiteral("%1 alerts").arg(uyarilar.size());
    }

    // The lines are replaced in batches with the synchronisation held off, and no
    // transaction is open while the event loop turns: neither between batches nor while
    // an add waits for the server (the promotion's price is asked of it). The lines are
    // those of one add after the other.
    void kampanyaSatirlariPartiPartiYazilir()
    {
        Static::ayarlarJson()["SON_SATIS_FIYATI_GETIR"] = true;
        m.sunucu->setDefault("/api/Malzeme/UrunFiyatGetirSonSatis",
                             RestReply::json(Json{{"Sonuc", 1}, {"SonucJSON", {{"PRICE", 0}}}})
                                 .after(std::chrono::milliseconds(60)));
        FaturaFisIslemleriPage *p = ikiSatirliEditor(1);
        QVERIFY(p);
        SatirDenetimi denetim;
        QVERIFY(denetim.kur(false));
        DonguGozcusu gozcu(denetim, 3);
        calistir(p->kampanyaUygula(false));
        QCOMPARE(m.sunucu->requestsTo("/api/Malzeme/UrunFiyatGetirSonSatis").size(), 1);
        QCOMPARE(stokVeMiktar(calismaSatirlari()), Json::array({{10, 5.0, 0}, {11, 1.0, 1}, {12, 3.0, 0}}));
        QCOMPARE(gozcu.acikIslem, 0);
        QVERIFY(gozcu.araTurlar > 0);
        QCOMPARE(gozcu.serbestSenkron, 0);
        QVERIFY(!SenkronKilidi::calisiyor());
        QVERIFY(m.dialogs->cagrilar(QStringLiteral("alert")).empty());
        QCOMPARE(p->durum()->satirSayisi, 3);
    }

    // A failure anywhere on the way (a line's write, the commit of a batch, the move of
    // the new lines into the document) leaves the document's lines as they were, and
    // nothing of the new ones behind; the user is told and the list shows what is stored.
    void kampanyaYarimKalirsa_data()
    {
        QTest::addColumn<QString>("hataYeri");
        QTest::addColumn<qint64>("hataliStok");
        QTest::newRow("the first line's write") << QStringLiteral("yazma") << qint64(10);
        QTest::newRow("the first batch's commit") << QStringLiteral("commit") << qint64(10);
        QTest::newRow("the last line's write") << QStringLiteral("yazma") << qint64(12);
        QTest::newRow("the last batch's commit") << QStringLiteral("commit") << qint64(12);
        QTest::newRow("the move into the document") << QStringLiteral("tasima") << qint64(12);
    }
    void kampanyaYarimKalirsa()
    {
        QFETCH(QString, hataYeri);
        QFETCH(qint64, hataliStok);
        FaturaFisIslemleriPage *p = ikiSatirliEditor(1);
        QVERIFY(p);
        const Rows once = calismaSatirlari();
        SatirDenetimi denetim;
        denetim.hataliStok = hataYeri == QLatin1String("tasima") ? -1 : hataliStok;
        QVERIFY(denetim.kur(hataYeri == QLatin1String("commit")));
        if (hataYeri == QLatin1String("tasima"))
            QVERIFY(QevSqlite::exec("CREATE TEMP TRIGGER tasima_reddi BEFORE UPDATE OF ORDFICHEREF ON main.M_ORDER_LINE "
                                    "WHEN NEW.ORDFICHEREF = -1 AND NEW.STOCKREF = "
                                    + std::to_string(hataliStok) + " BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
        if (hataYeri == QLatin1String("yazma"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Kampanya satırı yazılamadı")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Kampanya satırları yazılamadı")));
        calistir(p->kampanyaUygula(false));
        QVERIFY(QevSqlite::exec("DROP TRIGGER IF EXISTS temp.tasima_reddi"));
        QCOMPARE(calismaSatirlari(), once);
        const std::string yedek = std::to_string(FaturaFisIslemleriBack::yedekListe(-1));
        QVERIFY(DocBackMachine::satirlarNerede("ORDFICHEREF = " + yedek).empty());
        QCOMPARE(tekUyari(), QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(p->durum()->satirSayisi, int(once.size()));
        QVERIFY(!p->durum()->kampanyaSuruyor);
        QVERIFY(!SenkronKilidi::calisiyor());
        QCOMPARE(sqlite3_get_autocommit(QevSqlite::handle()), 1);
    }

    // An item the add finds no way to take (here a variant kind it does not know) loses its
    // line: the user is told, the other lines are stored.
    void kampanyaAlinamayanUrunuBildirir()
    {
        FaturaFisIslemleriPage *p = ikiSatirliEditor(2);
        QVERIFY(p);
        QVERIFY(QevSqlite::exec("UPDATE M_ITEMS SET CANCONFIGURE = 2 WHERE LOGICALREF = 12"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Kampanya satırı eklenemedi")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Kampanya satırları yazılamadı")));
        calistir(p->kampanyaUygula(false));
        QCOMPARE(stokVeMiktar(calismaSatirlari()), Json::array({{10, 5.0, 0}, {11, 1.0, 1}}));
        QCOMPARE(tekUyari(), QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }

    // Items that cannot be read replace nothing: the old lines stay and the user is told.
    void kampanyaUrunleriOkunamazsaSatirlarKalir()
    {
        FaturaFisIslemleriPage *p = ikiSatirliEditor(1);
        QVERIFY(p);
        const Rows once = calismaSatirlari();
        // The item view's name now reads a view without the items' columns.
        QVERIFY(QevSqlite::exec("CREATE TEMP VIEW VW_ITEMS AS SELECT 1 AS BOS"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Kampanya satırlarının ürünleri okunamadı")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Kampanya satırları yazılamadı")));
        calistir(p->kampanyaUygula(false));
        QVERIFY(QevSqlite::exec("DROP VIEW temp.VW_ITEMS"));
        QCOMPARE(calismaSatirlari(), once);
        QCOMPARE(tekUyari(), QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QVERIFY(!p->durum()->kampanyaSuruyor);
    }

    // A service the ERP names on a dispatch note is refused by the add with its notice, as
    // by hand; the other lines are all stored and no failure is told.
    void kampanyaIrsaliyedeHizmetiAtlar()
    {
        QVERIFY(EditorMachine::urunVeFiyat(-5, "NAKLIYE", 15));
        FaturaFisIslemleriPage *p = ikiSatirliEditor(3, Json::array({{{"TYPE", 0}, {"STOCKREF", 10}, {"UOMREF", 5}},
                                                                     {{"TYPE", 0}, {"STOCKREF", -5}, {"UOMREF", 5}},
                                                                     {{"TYPE", 0}, {"STOCKREF", 12}, {"UOMREF", 5}}}));
        QVERIFY(p);
        calistir(p->kampanyaUygula(false));
        QCOMPARE(stokVeMiktar(calismaSatirlari()), Json::array({{10, 5.0, 0}, {12, 3.0, 0}}));
        QCOMPARE(tekUyari(), QStringLiteral("Hizmet kalemi irsaliyeye eklenemez"));
    }

    // A stored document's own lines are matched: its quantities and prices survive.
    void kayitliBelgeKendiSatirlariyla()
    {
        sunucuKampanyasi();
        QVERIFY(EditorMachine::satirKoy(Json{{"ORDFICHEREF", 55}, {"STOCKREF", 10}, {"STOCK_CODE", "CAY"},
                                             {"AMOUNT", 7.0}, {"PRICE", 80.0}}) > 0);
        m.sunucu->setDefault(kSunucu, erpSatirlari(Json::array({{{"TYPE", 0}, {"STOCKREF", 10}, {"UOMREF", 5}}})));
        FaturaFisIslemleriPage *p = m.editor(1, 1, 55);
        QVERIFY(m.bekle([&] { return p->durum()->satirSayisi == 1; }));
        calistir(p->kampanyaUygula(false));
        const Rows satirlar = DocBackMachine::satirlarNerede("ORDFICHEREF = 55");
        QCOMPARE(satirlar.size(), size_t(1));
        QCOMPARE(sayi(satirlar[0], "AMOUNT"), 7.0);
        QCOMPARE(sayi(satirlar[0], "PRICE"), 80.0);
    }

    // "kaydet" on a new document applies the campaigns without asking only with the
    // setting, opens the drawer at once, and the confirmation waits for the application.
    void kaydetKampanyaVeCekmece()
    {
        sunucuKampanyasi();
        Static::ayarlarJsonSistem()["OTOMATIK_KAMPANYA_KONTROLU"] = true;
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 10}, {"STOCK_CODE", "CAY"}, {"AMOUNT", 2.0}}) > 0);
        // The ERP answers slowly: the drawer is open while the lines are being rebuilt.
        m.sunucu->setDefault(kSunucu, erpSatirlari(Json::array({{{"TYPE", 0}, {"STOCKREF", 10}, {"UOMREF", 5}},
                                                                 {{"TYPE", 1}, {"STOCKREF", 11}, {"UOMREF", 5}}}))
                                          .after(std::chrono::milliseconds(300)));
        FaturaFisIslemleriPage *p = m.editor(1, 1);
        QVERIFY(m.bekle([&] { return p->durum()->satirSayisi == 1; }));
        QCOMPARE(Basma::bas(p->findChild<QwButton *>(QStringLiteral("kaydetButonu"))), QString());
        QVERIFY(p->baslikCekmecesi()->acik());
        QVERIFY(p->durum()->kampanyaSuruyor);
        QVERIFY(m.dialogs->cagrilar(QStringLiteral("alert")).empty());
        QVERIFY(!p->satirListesi()->isEnabled());
        // "onayla" at once: the confirmation stores what the campaign leaves, never half of it.
        std::vector<int> gorulen;
        QObject::connect(p->durum(), &FaturaFisDurumu::kampanyaBitti, p,
                         [&] { gorulen.push_back(p->durum()->satirSayisi); });
        QCOMPARE(Basma::bas(p->baslikCekmecesi()->findChild<QwButton *>(QStringLiteral("onaylaButonu"))), QString());
        QVERIFY(m.bekle([&] { return !DocBackMachine::satirlarNerede("ORDFICHEREF > 0").empty(); }, 5000));
        QCOMPARE(gorulen, std::vector<int>{2});
        const Rows bagli = DocBackMachine::satirlarNerede("ORDFICHEREF > 0 order by PK_ID");
        QCOMPARE(bagli.size(), size_t(2));
        QCOMPARE(bagli[1]["SITEID"], Json(1));
        QVERIFY(calismaSatirlari().empty());
    }

    // The order road on the REST double, from the customer list's "Sip.": two items typed,
    // a quantity changed, "kaydet", "onayla"; the editor closes, the document is stored
    // unsent with the series advanced, and the next send uploads it once.
    void siparisUcundanUca()
    {
        QVERIFY(EditorMachine::koy("M_DOC_NUMBER", Json{{"DOC_TYPE", 1}, {"OP_TYPE", -1}, {"DOC_SERI", "S"},
                                                        {"DOC_NUMBER", 41}, {"NUMBER_OF_CHAR", 6}}));
        // The customer's "Sip." entry of the customer list opens the editor on the navigator.
        auto back = std::make_shared<MusteriListeBack>();
        bool acildi = false, girisBitti = false;
        [](std::shared_ptr<MusteriListeBack> b, QObject *c, Json cari, bool *a, bool *bitti) -> QCoro::Task<void> {
            *a = co_await b->faturaSiparisIrsaliyePage(c, std::move(cari), 1);
            *bitti = true;
        }(back, m.nav->topPage(), DocBackMachine::kart(7, Json{{"DEFINITION_", "Deniz Market"}}).toJson(), &acildi,
          &girisBitti);
        FaturaFisIslemleriPage *p = nullptr;
        QVERIFY(m.bekle([&] { return (p = m.nav->findChild<FaturaFisIslemleriPage *>()) != nullptr; }));
        QPointer<FaturaFisIslemleriPage> izle(p);
        Json kapanis;
        QObject::connect(p->durum(), &FaturaFisDurumu::kapatIstendi, p, [&](const Json &j) { kapanis = j; });
        QLineEdit *arama = p->aramaCubugu()->findChild<QLineEdit *>();
        QVERIFY(arama);
        for (const char *kod : {"CAY", "SEKER"}) {
            arama->setFocus();
            QTest::keyClicks(arama, QLatin1String(kod));
            QTest::keyClick(arama, Qt::Key_Return);
        }
        QVERIFY(m.bekle([&] { return p->durum()->satirSayisi == 2; }));
        // Edit mode: the newest line's quantity typed over, stored when the mode ends.
        p->eylemPaneli()->setAcik(true);
        QVERIFY(m.bekle([&] { return p->eylemPaneli()->icerik() != nullptr; }));
        QCOMPARE(Basma::bas(buton(p->eylemPaneli()->icerik(), "duzenleButonu")), QString());
        QVERIFY(m.bekle([&] { return p->satirListesi()->satir(0) && p->satirListesi()->satir(0)->miktarAlani(); }));
        QLineEdit *miktar = p->satirListesi()->satir(0)->miktarAlani()->lineEdit();
        miktar->setFocus();
        miktar->selectAll();
        QTest::keyClick(miktar, Qt::Key_Backspace);
        QTest::keyClicks(miktar, QStringLiteral("3"));
        QCOMPARE(Basma::bas(buton(p->eylemPaneli()->icerik(), "duzenleButonu")), QString());
        QVERIFY(m.bekle([&] { return !p->durum()->duzenlemeModu; }));

        QCOMPARE(Basma::bas(p->findChild<QwButton *>(QStringLiteral("kaydetButonu"))), QString());
        QVERIFY(p->baslikCekmecesi()->acik());
        QVERIFY(m.bekle([&] { return QevAlan::duzMetin(p->durum()->parametreler, "FIS_NO") == QStringLiteral("S00042"); }));
        QCOMPARE(Basma::bas(p->baslikCekmecesi()->findChild<QwButton *>(QStringLiteral("onaylaButonu"))), QString());
        QVERIFY(m.bekle([&] { return girisBitti; }, 5000));
        QVERIFY(acildi);
        QCOMPARE(kapanis, (Json{{"islem", 1}}));
        QVERIFY(!izle || !izle->isVisible());

        const Rows basliklar = *BaseRepository("M_ORDER_FICHE").execRawQuerySelect("select * from M_ORDER_FICHE", {});
        QCOMPARE(basliklar.size(), size_t(1));
        QCOMPARE(basliklar[0]["IS_SYNC"], Json(0));
        QCOMPARE(basliklar[0]["FICHENO"], Json("S00042"));
        const qint64 pk = basliklar[0]["PK_ID"].get<qint64>();
        const Rows satirlar = DocBackMachine::satirlarNerede("ORDFICHEREF = ? order by STOCKREF", {Json(pk)});
        QCOMPARE(satirlar.size(), size_t(2));
        QCOMPARE(sayi(satirlar[0], "AMOUNT") + sayi(satirlar[1], "AMOUNT"), 4.0);
        const Rows seri = *BaseRepository("M_DOC_NUMBER").execRawQuerySelect("select DOC_NUMBER from M_DOC_NUMBER", {});
        QCOMPARE(seri.front()["DOC_NUMBER"], Json(42));

        m.sunucu->setDefault(kSunucu, RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""},
                                                           {"SonucJSON2", {{"EklenenKayitlar", Json::array({pk})},
                                                                           {"VarOlanKayıtlar", Json::array()},
                                                                           {"EklenemeyenKayitlar", Json::array()}}}}));
        BllSiparisBaslik gonderim;
        QVERIFY(sonucu(gonderim.siparisGonder()).ok());
        QVERIFY(sonucu(gonderim.siparisGonder()).ok());
        int giden = 0;
        for (const RestRequest &r : m.sunucu->requestsTo(kSunucu))
            giden += int(Json::parse(toStd(r.field("eklenecek_siparisler"))).size());
        QCOMPARE(giden, 1);
        const Rows sonra = *BaseRepository("M_ORDER_FICHE").execRawQuerySelect("select IS_SYNC from M_ORDER_FICHE", {});
        QCOMPARE(sonra[0]["IS_SYNC"], Json(1));
    }

    void kaydetAyarsizVeKayitliBelge()
    {
        sunucuKampanyasi();
        m.sunucu->setDefault(kSunucu, erpSatirlari(Json::array()));
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 10}, {"STOCK_CODE", "CAY"}}) > 0);
        FaturaFisIslemleriPage *yeni = m.editor(1, 1);
        QCOMPARE(Basma::bas(yeni->findChild<QwButton *>(QStringLiteral("kaydetButonu"))), QString());
        QVERIFY(yeni->baslikCekmecesi()->acik());
        QVERIFY(!yeni->durum()->kampanyaSuruyor);
        QTest::qWait(50);
        QCOMPARE(m.sunucu->requestsTo(kSunucu).size(), 0);

        // A stored document stores its totals and closes: no drawer, no campaigns.
        Static::ayarlarJsonSistem()["OTOMATIK_KAMPANYA_KONTROLU"] = true;
        QVERIFY(EditorMachine::koy("M_ORDER_FICHE", Json{{"PK_ID", 40}, {"CLIENTREF", 7}, {"M_TYPE", 1}}));
        QVERIFY(EditorMachine::satirKoy(Json{{"ORDFICHEREF", 40}, {"STOCKREF", 10}, {"STOCK_CODE", "CAY"}}) > 0);
        auto sonuc = std::make_shared<std::optional<Json>>();
        FaturaFisIslemleriPage *kayitli = m.editor(1, 1, 40, sonuc);
        QVERIFY(m.bekle([&] { return kayitli->durum()->satirSayisi == 1; }));
        QPointer<FaturaFisBaslik> cekmece = kayitli->baslikCekmecesi();
        QCOMPARE(Basma::bas(kayitli->findChild<QwButton *>(QStringLiteral("kaydetButonu"))), QString());
        QVERIFY(!kayitli->durum()->kampanyaSuruyor);
        QVERIFY(m.bekle([&] { return sonuc->has_value(); }));
        QCOMPARE(m.sunucu->requestsTo(kSunucu).size(), 0);
    }

    // The panel's row over edit mode and rights; the trailing icons stay in both modes.
    void panelButonlari_data()
    {
        QTest::addColumn<Json>("haklar");
        QTest::addColumn<bool>("duzen");
        QTest::addColumn<QStringList>("gorunen");
        const Json hepsi{{"KAMPANYA_UYGULAYABILSIN", 1}, {"TOPLU_KDV_GUNCELLEYEBILSIN", 1}, {"ISKONTO1_DEGISTIR", 1}};
        QTest::newRow("all rights") << hepsi << false
                                    << QStringList{"duzenleButonu", "kampanyaButonu", "sonIslemlerButonu",
                                                   "genelIskontoButonu", "kdvDahilButonu"};
        QTest::newRow("all rights, edit mode") << hepsi << true
                                               << QStringList{"duzenleButonu", "topluGuncelleButonu", "kdvDahilButonu"};
        QTest::newRow("no rights") << Json::object() << false
                                   << QStringList{"duzenleButonu", "sonIslemlerButonu", "kdvDahilButonu"};
        QTest::newRow("no rights, edit mode") << Json::object() << true << QStringList{"duzenleButonu", "kdvDahilButonu"};
    }
    void panelButonlari()
    {
        QFETCH(Json, haklar);
        QFETCH(bool, duzen);
        QFETCH(QStringList, gorunen);
        QVERIFY(ekranAgaciYaz(haklar));
        m.sayfaKoy(FaturaFisIslemleriPage::sonIslemlerSayfasi(), [](const Json &) { return new QWidget; });
        FaturaFisIslemleriPage *p = m.editor(1, 1);
        p->durum()->belgeYetkileri["ISKONTO1_DEGISTIR"] = haklar.value("ISKONTO1_DEGISTIR", 0) == 1;
        QwAcilirSatir *panel = p->eylemPaneli();
        QVERIFY(!panel->acik());
        panel->setAcik(true);
        if (duzen)
            calistir(p->duzenlemeModuDegistir());
        else
            p->durum()->ciz();
        QVERIFY(m.bekle([&] { return buton(panel->icerik(), "duzenleButonu") != nullptr; }));
        QCoreApplication::processEvents();
        QStringList goster;
        for (const char *ad : {"duzenleButonu", "kampanyaButonu", "sonIslemlerButonu", "genelIskontoButonu",
                               "topluGuncelleButonu", "kdvDahilButonu"})
            if (buton(panel->icerik(), ad)->isVisibleTo(panel))
                goster << QLatin1String(ad);
        QCOMPARE(goster, gorunen);
        QCOMPARE(buton(panel->icerik(), "duzenleButonu")->text(),
                 duzen ? QStringLiteral("Düzenlemeyi bitir") : QStringLiteral("Düzenle"));
        QCOMPARE(buton(panel, "kampanyaIkonu") != nullptr, haklar.contains("KAMPANYA_UYGULAYABILSIN"));
        QVERIFY(buton(panel, "sonIslemlerIkonu")->isVisibleTo(panel));
    }

    // The bottom bar: money only with the price right, the count and the weight, the logo.
    void altCubuk_data()
    {
        QTest::addColumn<bool>("fiyatGor");
        QTest::addColumn<bool>("satirli");
        QTest::addColumn<QString>("agirlik");
        QTest::newRow("price right, two lines") << true << true << "2/2.5";
        QTest::newRow("no price right") << false << true << "2/2.5";
        QTest::newRow("empty document") << true << false << "0/0.0";
    }
    void altCubuk()
    {
        QFETCH(bool, fiyatGor);
        QFETCH(bool, satirli);
        QFETCH(QString, agirlik);
        QVERIFY(ekranAgaciYaz(fiyatGor ? Json{{"BELGE_FIYAT_GOR", 1}} : Json::object()));
        if (satirli) {
            QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 10}, {"AMOUNT", 3.0}, {"PRICE", 100.0}}) > 0);
            QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 11}, {"AMOUNT", 1.0}, {"PRICE", 40.0}}) > 0);
        }
        FaturaFisIslemleriPage *p = m.editor(1, 1);
        QVERIFY(m.bekle([&] { return p->durum()->satirSayisi == (satirli ? 2 : 0); }));
        QWidget *alt = p->altCubuk();
        auto *toplam = alt->findChild<QLabel *>(QStringLiteral("genelToplam"));
        QCOMPARE(toplam->isVisibleTo(alt), fiyatGor);
        QCOMPARE(alt->findChild<QLabel *>(QStringLiteral("dovizSimgesi"))->isVisibleTo(alt), fiyatGor);
        if (fiyatGor) {
            QCOMPARE(toplam->text().isEmpty(), !satirli);
            QVERIFY(!toplam->text().contains(QLatin1Char('/')));
        }
        QCOMPARE(buton(alt, "agirlikButonu")->text(), agirlik);
        QVERIFY(!alt->findChild<QLabel *>(QStringLiteral("logoResmi"))->pixmap().isNull());
    }

    // A tap on the logo switches paper and electronic, unless paper is not allowed.
    void faturaTuruLogosu_data()
    {
        QTest::addColumn<bool>("kagitYasak");
        QTest::addColumn<Json>("sonra"); // KAGIT_FATURA after the tap
        QTest::addColumn<Json>("id");
        QTest::addColumn<Json>("logo");
        QTest::newRow("switches to paper") << false << Json(true) << Json(-1) << Json("kagit-fatura.png");
        QTest::newRow("paper not allowed: flag stays, kind recomputed")
            << true << Json(true) << Json(1) << Json("e-fatura.png");
    }
    void faturaTuruLogosu()
    {
        QFETCH(bool, kagitYasak);
        QFETCH(Json, sonra);
        QFETCH(Json, id);
        QFETCH(Json, logo);
        Static::ayarlarJsonSistem()["KAGIT_FATURAYA_IZIN_VERME"] = kagitYasak;
        Static::ayarlarJsonSistem()["E_FATURA_TURU"] = 1;
        FaturaFisIslemleriPage *p = m.editor(2, 1, {}, nullptr, Json{{"ACCEPTEINV", 1}});
        const QPixmap once = p->altCubuk()->findChild<QLabel *>(QStringLiteral("logoResmi"))->pixmap();
        if (!kagitYasak)
            QCOMPARE(p->durum()->faturaTuru["ID"], Json(1));
        auto *dokunma = p->altCubuk()->findChild<QwDokunmaAlani *>(QStringLiteral("faturaTuruLogosu"));
        QTest::mouseClick(dokunma, Qt::LeftButton);
        QCOMPARE(p->durum()->secenekler["KAGIT_FATURA"], sonra);
        QCOMPARE(p->durum()->faturaTuru["ID"], id);
        QCOMPARE(p->durum()->faturaTuru["PATH"], logo);
        if (!kagitYasak)
            QVERIFY(p->altCubuk()->findChild<QLabel *>(QStringLiteral("logoResmi"))->pixmap().toImage() !=
                    once.toImage());
    }

    // The search bar: the option menu before the field, or where the options are locked a
    // search button that searches the current text.
    void aramaCubugu_data()
    {
        QTest::addColumn<bool>("kisitli");
        QTest::newRow("option menu") << false;
        QTest::newRow("options locked: search button") << true;
    }
    void aramaCubugu()
    {
        QFETCH(bool, kisitli);
        Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERINI_KISITLA"] = kisitli;
        FaturaFisIslemleriPage *p = m.editor(1, 1);
        QwSearchBar *bar = p->aramaCubugu();
        QCOMPARE(bar->searchButton() != nullptr, kisitli);
        if (!kisitli)
            return;
        p->aramaMetni()->setText(QStringLiteral("CAY"));
        QCOMPARE(Basma::bas(bar->searchButton()), QString());
        QVERIFY(m.bekle([] { return calismaSatirlari().size() == 1; }));
        QCOMPARE(calismaSatirlari().front()["STOCKREF"], Json(10));
    }

    // The VAT view is stored as "0"/"1" and read by the next editor.
    void kdvGorunumuSaklanir()
    {
        FaturaFisIslemleriPage *p = m.editor(1, 1);
        QCOMPARE(p->durum()->kdvDahilGorunum, 0);
        QCOMPARE(Basma::bas(p->eylemPaneli()->baslikSatiri()), QString());
        QVERIFY(m.bekle([&] { return p->eylemPaneli()->icerik() && buton(p->eylemPaneli()->icerik(), "kdvDahilButonu"); }));
        QCOMPARE(Basma::bas(buton(p->eylemPaneli()->icerik(), "kdvDahilButonu")), QString());
        QVERIFY(m.bekle([&] { return p->durum()->kdvDahilGorunum == 1; }));
        QCOMPARE(QevLocalStorage().getLocalStorage(QStringLiteral("belgeKdvDahilGorunum")), QStringLiteral("1"));
        FaturaFisIslemleriPage *ikinci = m.editor(1, 1);
        QCOMPARE(ikinci->durum()->kdvDahilGorunum, 1);
        calistir(ikinci->setKDvDahilGorunum());
        QCOMPARE(QevLocalStorage().getLocalStorage(QStringLiteral("belgeKdvDahilGorunum")), QStringLiteral("0"));
    }

    // Ending edit mode stores every line, in list order, with one redraw at the end.
    void duzenlemeBitince()
    {
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 10}, {"AMOUNT", 1.0}}) > 0);
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 11}, {"AMOUNT", 1.0}}) > 0);
        FaturaFisIslemleriPage *p = m.editor(1, 1);
        QVERIFY(m.bekle([&] { return p->durum()->satirSayisi == 2; }));
        int cizim = 0;
        QObject::connect(p->durum(), &FaturaFisDurumu::degisti, p, [&] { ++cizim; });
        p->eylemPaneli()->setAcik(true);
        QVERIFY(m.bekle([&] { return p->eylemPaneli()->icerik() && buton(p->eylemPaneli()->icerik(), "duzenleButonu"); }));
        cizim = 0;
        QCOMPARE(Basma::bas(buton(p->eylemPaneli()->icerik(), "duzenleButonu")), QString());
        QVERIFY(m.bekle([&] { return p->durum()->duzenlemeModu; }));
        QCOMPARE(cizim, 1);
        // The typed quantity of both rows, never committed, is stored on ending.
        p->durum()->toplamlar.DETAYLAR[0].set("AMOUNT", 4.0);
        p->durum()->toplamlar.DETAYLAR[1].set("AMOUNT", 6.0);
        cizim = 0;
        calistir(p->duzenlemeModuDegistir());
        QVERIFY(!p->durum()->duzenlemeModu);
        QCOMPARE(cizim, 1);
        const Rows satirlar = calismaSatirlari();
        QCOMPARE(sayi(satirlar[0], "AMOUNT") + sayi(satirlar[1], "AMOUNT"), 10.0);
    }

    // The empty list's add button does nothing while the busy flag is set.
    void bosListeMesgul()
    {
        FaturaFisIslemleriPage *p = m.editor(1, 1);
        int arama = 0;
        m.sayfaKoy(FaturaFisIslemleriPage::stokListeSayfasi(), [&](const Json &) {
            ++arama;
            return new QWidget;
        });
        p->durum()->aramaMesgul = true;
        QTest::mouseClick(p->satirListesi()->bosEkleButonu(), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("snackBar")).size(), size_t(0));
        p->durum()->aramaMesgul = false;
        QTest::mouseClick(p->satirListesi()->bosEkleButonu(), Qt::LeftButton);
        QVERIFY(m.bekle([&] { return !p->durum()->aramaMesgul; }));
        QVERIFY(arama + int(m.dialogs->cagrilar(QStringLiteral("snackBar")).size()) >= 1);
    }

    // Last operations: one add after the other, with the selected earlier line's price and
    // discount, the typed quantity; an item added twice is one line (the add merges).
    void sonIslemlerEklenir()
    {
        Json arg;
        m.sayfaKoy(FaturaFisIslemleriPage::sonIslemlerSayfasi(), [&](const Json &a) {
            arg = a;
            return new QWidget;
        });
        FaturaFisIslemleriPage *p = m.editor(1, 1);
        const Rows cay = *p->durum()->viewStokKarti->stokGetirIDBazli(10, 5);
        const Rows seker = *p->durum()->viewStokKarti->stokGetirIDBazli(11, 5);
        Json r1 = cay.front(), r2 = seker.front();
        r1["EKLENEN_MIKTAR"] = 3.0;
        r1["DETAILS"] = Json::array({{{"PRICE", 70.0}, {"SELECTED", false}, {"DISCOUNT", 1.0}},
                                     {{"PRICE", 80.0}, {"CURRENCY", 160}, {"SELECTED", true}, {"DISCOUNT", "x"}}});
        r2["EKLENEN_MIKTAR"] = 2.0;
        r2["DETAILS"] = Json::array({{{"PRICE", 30.0}, {"SELECTED", true}, {"DISCOUNT", 5.0}}});
        m.dialogs->cevapla(Json::array({r1, r2}));
        p->eylemPaneli()->setAcik(true);
        QVERIFY(m.bekle([&] { return p->eylemPaneli()->icerik() && buton(p->eylemPaneli()->icerik(), "sonIslemlerButonu"); }));
        QCOMPARE(Basma::bas(buton(p->eylemPaneli()->icerik(), "sonIslemlerButonu")), QString());
        QVERIFY(m.bekle([] { return calismaSatirlari().size() == 2; }));
        QCOMPARE(arg, (Json{{"cariRef", 7}}));
        const Rows satirlar = calismaSatirlari();
        QCOMPARE(satirlar.size(), size_t(2));
        QCOMPARE(sayi(satirlar[0], "AMOUNT"), 3.0);
        QCOMPARE(sayi(satirlar[0], "PRICE"), 80.0);
        QCOMPARE(sayi(satirlar[0], "DISCOUNT1"), 0.0);
        QCOMPARE(sayi(satirlar[1], "AMOUNT"), 2.0);
        QCOMPARE(sayi(satirlar[1], "PRICE"), 30.0);
        QCOMPARE(sayi(satirlar[1], "DISCOUNT1"), 5.0);

        // Closed with nothing: nothing added.
        m.dialogs->cevapla(nullptr);
        calistir(p->sonIslemler());
        QCOMPARE(calismaSatirlari().size(), size_t(2));
    }

    // General discount: a result spreads over the lines, nothing changes without one.
    void genelIskonto()
    {
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 10}, {"AMOUNT", 1.0}, {"PRICE", 100.0}}) > 0);
        FaturaFisIslemleriPage *p = m.editor(1, 1);
        QVERIFY(m.bekle([&] { return p->durum()->satirSayisi == 1; }));
        m.dialogs->cevapla(nullptr);
        calistir(p->genelIskontoModal());
        QCOMPARE(sayi(calismaSatirlari().front(), "DISCOUNT1"), 0.0);
        m.dialogs->cevapla(Json{{"tutarsalIndirim", false}, {"indirimDegeri", 10.0}, {"indirim2", 0.0}, {"indirim3", 0.0},
                                {"indirim4", 0.0}, {"indirim5", 0.0}, {"indirim6", 0.0}});
        p->durum()->belgeYetkileri["ISKONTO1_DEGISTIR"] = true;
        p->eylemPaneli()->setAcik(true);
        QVERIFY(m.bekle([&] { return p->eylemPaneli()->icerik() && buton(p->eylemPaneli()->icerik(), "genelIskontoButonu"); }));
        QCOMPARE(Basma::bas(buton(p->eylemPaneli()->icerik(), "genelIskontoButonu")), QString());
        QVERIFY(m.bekle([] { return sayi(calismaSatirlari().front(), "DISCOUNT1") == 10.0; }));
        QCOMPARE(sayi(calismaSatirlari().front(), "DISCOUNT1"), 10.0);
        QCOMPARE(sayi(p->durum()->toplamlar.DETAYLAR.front().toJson(), "DISCOUNT1"), 10.0);
    }

    // Delete-all asks first; a "no" keeps the lines.
    void tumunuSil()
    {
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 10}}) > 0);
        FaturaFisIslemleriPage *p = m.editor(1, 1);
        QVERIFY(m.bekle([&] { return p->durum()->satirSayisi == 1; }));
        m.dialogs->cevapla(false);
        QCOMPARE(Basma::bas(buton(p->altCubuk(), "tumunuSilButonu")), QString());
        QVERIFY(m.bekle([&] { return !m.dialogs->cagrilar(QStringLiteral("alert")).empty(); }));
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("alert")).back().metin, Static::getLangData("detaylar_silinecektir"));
        QCOMPARE(calismaSatirlari().size(), size_t(1));
        m.dialogs->cevapla(true);
        QCOMPARE(Basma::bas(buton(p->altCubuk(), "tumunuSilButonu")), QString());
        QVERIFY(m.bekle([&] { return calismaSatirlari().empty() && p->durum()->satirSayisi == 0; }));
    }

    // Pictures of the editor (five lines, one foreign, one promotion) and of its drawer.
    void resimler()
    {
        QVERIFY(ekranAgaciYaz(Json{{"BELGE_FIYAT_GOR", 1}, {"KAMPANYA_UYGULAYABILSIN", 1}}));
        for (int i = 0; i < 3; ++i)
            QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 10}, {"STOCK_NAME", "Çay " + std::to_string(i + 1)},
                                                 {"AMOUNT", 2.0 + i}, {"PRICE", 100.0}}) > 0);
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 11}, {"STOCK_NAME", "Kahve (USD)"}, {"TRCURR", 1},
                                             {"PRCURR", 1}, {"PRICE", 320.0}}) > 0);
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 11}, {"STOCK_NAME", "Şeker promosyon"}, {"SITEID", 1},
                                             {"DISCOUNT1", 100.0}, {"PRICE", 40.0}}) > 0);
        FaturaFisIslemleriPage *p = m.editor(1, 1);
        QVERIFY(m.bekle([&] { return p->durum()->satirSayisi == 5 && p->satirListesi()->tamamlandi(); }));
        p->eylemPaneli()->setAcik(true);
        QTest::qWait(50);
        const QString yer = qEnvironmentVariable("QEV_RESIM_KLASORU", QDir::tempPath());
        QVERIFY(m.nav->grab().save(yer + QStringLiteral("/belge-duzenleyici.png")));
        p->kaydet();
        QTest::qWait(50);
        QVERIFY(m.nav->grab().save(yer + QStringLiteral("/belge-cekmecesi.png")));
    }
};

QEV_TEST_CLASS(EditorEkranTest)
#include "editorekrantest.moc"
