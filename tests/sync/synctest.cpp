// The synchronisation runs against the REST stand-in: the guard between runs, the send
// step's stamp and order, the reset's checks and the document check.
#include "business/bllayarlar.h"
#include "business/bllsiparisbaslik.h"
#include "business/bllsistemayarlari.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevrotalar.h"
#include "classes/senkronkilidi.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "models/m_order_fiche.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "sunucumakinesi.h"

#include <QFile>
#include <QRegularExpression>


using namespace std::chrono_literals;

namespace {

// The three paths keep their "/api" prefix because the test server matches whole request paths.
// The document path is posted to by a send even when no order waits, so tests can use it as the
// mark that the send step began.
const QString kBelgeYolu = QStringLiteral("/api/Belge/SiparisKaydet");
const QString kSifirlaYolu = QStringLiteral("/api/sistem/sifirla");
const QString kKontrolYolu = QStringLiteral("/api/Belge/BelgeKontrol");

// Stores one order with the wanted IS_SYNC and returns its PK_ID. The tests use four states: 0
// waits to be sent, 1 is sent, and 2 and 3 both count as possibly faulty when a reset checks what
// is left on the device.
qint64 belgeEkle(int isSync, const std::string &guid = {}, int mType = 1)
{
    M_ORDER_FICHE fis;
    fis.set("M_TYPE", mType);
    fis.set("TRCODE", 1);
    fis.set("FICHENO", "SIP-1");
    fis.set("IS_SYNC", isSync);
    Json row = fis.toJson();
    // GUID is written into the row only when a test passes one; otherwise the row keeps whatever
    // toJson() gave.
    if (!guid.empty())
        row["GUID"] = guid;
    return SunucuMakinesi::put("M_ORDER_FICHE", row);
}

// A collection carries its GUID in SPEC_FIELD3, not in a GUID column as an order does. The
// document check for type 2 has to find the row through this field.
qint64 tahsilatEkle(int isSync, const std::string &guid)
{
    return SunucuMakinesi::put("M_COLLECTION_PAYMENT", Json{{"IS_SYNC", isSync}, {"SPEC_FIELD3", guid}, {"TOTAL", 10.0}});
}

// Gives the stored IS_SYNC, or -1 when the row is gone or the value is not an integer. No stored
// state used here is -1, so a test can compare with -1 to prove that a row was deleted.
qint64 durum(const char *tablo, qint64 pk)
{
    Rows r = SunucuMakinesi::select(std::string("select IS_SYNC from ") + tablo + " where PK_ID = ?", {pk});
    return r.empty() || !r.front().at("IS_SYNC").is_number_integer() ? -1 : r.front().at("IS_SYNC").get<qint64>();
}

// Builds the reply to an order upload: eklenen lists the PK_IDs the server accepted, and those are
// the orders the send marks with 1. The other two lists stay empty. The key for existing records
// contains a dotless ı, unlike its neighbours, and has to keep it.
RestReply belgeCevabi(Json eklenen)
{
    return SunucuMakinesi::zarf(1, Json{{"SonucJSON2", Json{{"EklenenKayitlar", eklenen},
                                                          {"VarOlanKayıtlar", Json::array()},
                                                          {"EklenemeyenKayitlar", Json::array()}}}});
}

// The answers of the other uploads of the send step.
void gonderimCevaplari(RestDouble &sv)
{
    // These replies take nothing in and refuse nothing, so a test that looks at orders sees no
    // change caused by the other uploads. The letter case of each path has to match the one the
    // send step uses.
    sv.setDefault(QStringLiteral("/api/belge/TahsilatKaydetOfflineKayitlar"),
                  SunucuMakinesi::zarf(1, Json{{"SonucJSON2", Json{{"EKLENEN_LISTE", Json::array()},
                                                                 {"VAR_OLAN_LISTE", Json::array()},
                                                                 {"EKLENEMEYEN_LISTE", Json::array()}}}}));
    sv.setDefault(QStringLiteral("/api/DigerIslemler/KonumKayit"), SunucuMakinesi::zarf(1, Json{{"SonucJSON", Json::array()}}));
    sv.setDefault(QStringLiteral("/api/belge/logKaydet"), SunucuMakinesi::zarf(1));
}

// The downloads of a full receive, in their order, with a good reply of each.
struct Indirme
{
    // Written without "/api", which callers add when they set a reply and istenenYollar() strips
    // when it reads requests back. It goes through QLatin1String, so it has to stay plain ASCII.
    const char *yol;
    Json veri;       // SonucJSON of a good reply
    Json bozukVeri;  // SonucJSON of a reply of another shape
    // Only the ResimSync entry turns this off. No entry turns off sonucuDenetler, so a refused or
    // dropped call is expected to stop the run at every download in the table.
    bool sekliDenetler = true; // a reply of another shape ends the step
    bool sonucuDenetler = true; // a failed call ends the step
};

// The table is built once, on first use, and then shared. Data rows carry an index into it rather
// than a copy, so the order must not change between building the rows and running them.
const std::vector<Indirme> &indirmeler()
{
    // The two shapes serve as each other's opposite: where a list is expected the broken reply is
    // an object, and where an object is expected it is an empty array.
    static const Json bos = Json::array();
    static const Json harita{{"beklenmeyen", 1}};
    // The first entry differs from the rest: its good SonucJSON is a string holding JSON text, not
    // a JSON object, so its broken reply is an array. The printer designs are broken with null
    // instead of an object.
    static const std::vector<Indirme> l = {
        {"/Sistem/SistemAyarGetir", "{}", Json::array({1})},
        {"/NoAuth/Personeller", bos, harita},
        {"/Tanimlamalar/MiktarBirimDetaylari", bos, harita},
        {"/tanimlamalar/DovizCinsleri", bos, harita},
        {"/Tanimlamalar/Bankalar", Json{{"BankaListesi", bos}, {"BankaHesapListesi", bos}}, bos},
        {"/tanimlamalar/depolar", bos, harita},
        {"/kullanici/Yetkiler", Json{{"YetkiliSayfalar", bos}}, bos},
        {"/firma/FirmaBilgisi", Json{{"NAME", "Demo Ticaret"}}, bos},
        {"/Kullanici/SatisPersonelleri", bos, harita},
        {"/belge/sabitler", bos, harita},
        {"/Firma/YaziciTasarimlari", bos, Json()},
        {"/DinamikSayfa/DinamikSayfalar", bos, harita},
        {"/DigerIslemler/SevkAdresleri", bos, harita},
        // Only asks the server to work: the data of its reply is not examined, but a
        // call the server did not take stops the run.
        {"/DigerIslemler/ResimSync", Json(), harita, false},
        {"/Bildirim/BildirimleriGetirKullaniciBazli", bos, harita},
        {"/Malzeme/KategoriListesi", bos, harita},
        {"/malzeme/StokKartlari",
         Json{{"SP_ITEMS_LIST_UPDATED", bos}, {"SP_ITEMS_LIST_NON_INTEGRATION", bos}, {"SP_PRC_LIST_UPDATED", bos},
              {"SP_PRC_LIST_NON_INTEGRATION", bos}, {"SP_ITMUNITA_LIST_UPDATED", bos},
              {"SP_ITMUNITA_LIST_NON_INTEGRATION", bos}},
         harita},
        {"/Musteri/Cariler", Json{{"SP_CLCARD_LIST_UPDATED", bos}, {"SP_CLCARD_LIST_NON_INTEGRATION", bos}}, harita},
    };
    return l;
}

// A server that answers every call of a run well.
void iyiSunucu(RestDouble &sv)
{
    // Sets a good default for each download, acknowledgement and upload. A test that needs one bad
    // path calls this first and then sets that path again; in the other order the good reply would
    // replace the bad one.
    for (const Indirme &i : indirmeler())
        sv.setDefault(QStringLiteral("/api") + QLatin1String(i.yol), SunucuMakinesi::zarf(1, Json{{"SonucJSON", i.veri}}));
    sv.setDefault(QStringLiteral("/api/Malzeme/StokJvrOperations"), SunucuMakinesi::zarf(1));
    sv.setDefault(QStringLiteral("/api/Musteri/CariJvrOperations"), SunucuMakinesi::zarf(1));
    sv.setDefault(kSifirlaYolu, SunucuMakinesi::zarf(1));
    sv.setDefault(kBelgeYolu, belgeCevabi(Json::array()));
    gonderimCevaplari(sv);
}

// The paths asked for, without the token requests and "/api", a request sent again on a
// dropped connection counted once.
QStringList istenenYollar(const RestDouble &sv)
{
    // Collects the paths in the order they were asked for. Token requests are skipped before the
    // comparison with the previous path, so a token fetched between two tries of one call does not
    // make them count as two.
    QStringList yollar;
    for (const RestRequest &r : sv.requests()) {
        if (r.pathText().endsWith("/token"))
            continue;
        // Cuts the four characters of "/api": "/api/Musteri/Cariler" becomes "/Musteri/Cariler",
        // the form used in indirmeler().
        const QString y = r.pathText().mid(4);
        // Only neighbours are merged. The requests A, A, B, A give A, B, A, so a path asked for
        // again later in the run still shows up.
        if (yollar.isEmpty() || yollar.last() != y)
            yollar << y;
    }
    return yollar;
}

// Reads the PK_IDs out of an upload's eklenecek_siparisler field, in the order sent. An empty
// result means the request was made with no order in it. A missing ORDER_FICHE or PK_ID makes at()
// throw instead of passing unnoticed.
std::vector<qint64> gidenler(const RestRequest &r)
{
    std::vector<qint64> out;
    for (const Json &belge : SunucuMakinesi::alanJson(r, "eklenecek_siparisler"))
        out.push_back(belge.at("ORDER_FICHE").at("PK_ID").get<qint64>());
    return out;
}

// A root component that opens every route: it keeps the names it was asked for, so a run
// that ends on the login screen shows no "page not there" alert.
struct KayitKoku final : QevRotaKoku
{
    // Registers itself as the root on construction and gives the place back on destruction, so the
    // object has to outlive the run it serves. A test declares it before starting the run.
    KayitKoku() { QevRotalar::setKok(this); }
    ~KayitKoku() override { QevRotalar::kokuBirak(this); }
    // Finishes at once with a null result, as if the page had been closed straight away, so a run
    // that waits on the route is not held up.
    QCoro::Task<Json> pushNamed(QString ad) override
    {
        acilanlar << ad;
        co_return Json();
    }
    bool pushNamedAndRemoveAll(QString ad) override
    {
        acilanlar << ad;
        return true;
    }
    std::vector<QString> rotaTablosu() const override { return {}; }
    QCoro::Task<Json> pushSayfa(QString sinif) override
    {
        acilanlar << sinif;
        co_return Json();
    }
    QStringList acilanlar;
};

// Compared as a whole string, so a change to the wording shown to the user has to be made here as
// well. One test expects this alert after a refused retry, another expects it to be absent after a
// successful one.
const QString kYarimKaldi = QStringLiteral("Veriler yüklenemediği için yarım kalan veriler silindi. Kurulum "
                                          "ekranından verileri yeniden yükleyiniz.");

// Returns the texts of the alerts in the order they were shown, which lets a test compare the
// whole conversation with the user, extra alerts included.
QStringList alertMetinleri(const QevTestDialogService &d)
{
    QStringList out;
    for (const auto &c : d.cagrilar(QStringLiteral("alert")))
        out << c.metin;
    return out;
}

} // namespace

// Runs Sync against a local database and the test server held in m. QevTestDialogService records
// what the user would see and answers questions, the server records the requests, and the tests
// compare both with the stored IS_SYNC values and the SonSenkronZamani stamp.
class SyncTest : public QObject
{
    Q_OBJECT
    SunucuMakinesi m;

private slots:
    // The lock is reached through static calls and belongs to no Sync object, so its state could
    // pass from one test to the next. It is cleared both here and in cleanup(), which also covers
    // a test that stopped half way on a failed check.
    void init()
    {
        QVERIFY(m.open());
        SenkronKilidi::unut();
    }
    void cleanup()
    {
        m.close();
        SenkronKilidi::unut();
    }

    // Covers the two ways a run can be kept out: a ticket taken by another run and a hold by a
    // screen. In both cases gonderAl() gives up with false instead of waiting, although an order
    // is ready to be sent.
    void arkaPlanCalismasiDoluykenHicbirSeyYapmaz()
    {
        QevTestDialogService dialogs;
        belgeEkle(0);
        gonderimCevaplari(*m.sv);
        Sync sync;
        {
            // Each holder lives in its own block, so it is destroyed before the next case begins
            // and the second refusal cannot come from the first holder.
            SenkronKilidi::Bilet baska = SenkronKilidi::hemenAl();
            QVERIFY(!bekle(sync.gonderAl()));
        }
        {
            SenkronKilidi::Tutma ekran;
            QVERIFY(!bekle(sync.gonderAl()));
        }
        // requestCount() covers every request, the token one included: the lock is tried before
        // the server is contacted at all.
        QCOMPARE(m.sv->requestCount(), 0);
        QVERIFY(QevLocalStorage().getLocalStorage("SonSenkronZamani").isEmpty());
        QVERIFY(dialogs.cagrilar().empty());
    }

    // The status bar counts from the stamp of the last send that went through: a send the
    // server answered writes it (nothing to upload included), one cut off from the server
    // keeps the last one, so the counter does not start again as if it had sent.
    void gonderimDamgasi_data()
    {
        // The stored state doubles as a switch: -1 means that no order is created, and 0 creates
        // one that waits to be sent.
        QTest::addColumn<int>("belge");    // IS_SYNC of a stored document, -1 none
        QTest::addColumn<QString>("sunucu"); // "iyi", "yok" (gone), "kopuk" (drops the upload), "99"
        QTest::addColumn<bool>("yazilir");
        QTest::newRow("nothing to send") << -1 << "iyi" << true;
        QTest::newRow("document sent") << 0 << "iyi" << true;
        // A refusal with code 99 is still an answer from the server, so the stamp moves even
        // though the order stays unsent. What holds the stamp back is a lost connection, not a
        // failed upload.
        QTest::newRow("server refuses the upload") << 0 << "99" << true;
        QTest::newRow("server gone, nothing to send") << -1 << "yok" << false;
        QTest::newRow("server gone") << 0 << "yok" << false;
        QTest::newRow("upload dropped") << 0 << "kopuk" << false;
    }
    void gonderimDamgasi()
    {
        QFETCH(int, belge);
        QFETCH(QString, sunucu);
        QFETCH(bool, yazilir);
        QevTestDialogService dialogs;
        // pk stays -1 when there is no order, and the later steps use that to skip the
        // accepted-list reply and the check of the order's state.
        const qint64 pk = belge >= 0 ? belgeEkle(belge) : -1;
        iyiSunucu(*m.sv);
        if (pk >= 0)
            m.sv->setDefault(kBelgeYolu, belgeCevabi(Json::array({pk})));
        // Destroying the server makes calls fail to connect, where "kopuk" leaves it running and
        // cuts only the order upload. After the reset m.sv is empty, so nothing further down in
        // this test may use it.
        if (sunucu == QLatin1String("yok"))
            m.sv.reset();
        else if (sunucu == QLatin1String("kopuk"))
            m.sv->setDefault(kBelgeYolu, RestReply::dropped());
        else if (sunucu == QLatin1String("99"))
            m.sv->setDefault(kBelgeYolu, SunucuMakinesi::zarf(99));
        // A fixed old stamp is stored before the run, so "kept" and "written" can be told apart:
        // an unchanged value means the send did not stamp.
        const QString eski = QStringLiteral("2026-01-02 03:04:05.000");
        QVERIFY(bekle(QevLocalStorage().setLocalStorageString(QStringLiteral("SonSenkronZamani"), eski)));
        Sync sync;
        bekle(sync.sunucuyaGonder());
        const QString damga = QevLocalStorage().getLocalStorage("SonSenkronZamani");
        // The fraction may have three or six digits: "03:04:05.000" and "03:04:05.000123" both
        // pass, four digits do not. The anchors rule out text before or after the stamp.
        if (yazilir)
            QVERIFY2(damga != eski && QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}(\d{3})?$)").match(damga).hasMatch(),
                     qPrintable(damga));
        else
            QCOMPARE(damga, eski);
        // Only an upload that was accepted marks the order with 1. After a refusal, a dropped
        // upload or no server it is still 0 and stays in line for the next send.
        if (pk >= 0)
            QCOMPARE(durum("M_ORDER_FICHE", pk), sunucu == QLatin1String("iyi") ? 1 : 0);
        QVERIFY(!SenkronKilidi::calisiyor());
    }

    // The background run stamps its send step by the same rule: the receive went through,
    // the upload was cut off, so the last stamp stays.
    void arkaPlanGonderimiKopuncaDamgaKalir()
    {
        // Every download answers well and only the order upload is dropped, so the kept stamp can
        // be blamed on the send step alone.
        QevTestDialogService dialogs;
        belgeEkle(0);
        iyiSunucu(*m.sv);
        m.sv->setDefault(kBelgeYolu, RestReply::dropped());
        const QString eski = QStringLiteral("2026-01-02 03:04:05.000");
        QVERIFY(bekle(QevLocalStorage().setLocalStorageString(QStringLiteral("SonSenkronZamani"), eski)));
        Sync sync;
        bekle(sync.gonderAl());
        // Proves that the run got as far as the upload. Without this check, a run that ended
        // during the receive would leave the old stamp too and the test would pass for the wrong
        // reason.
        QVERIFY(!m.sv->requestsTo(kBelgeYolu).isEmpty());
        QCOMPARE(QevLocalStorage().getLocalStorage("SonSenkronZamani"), eski);
    }

    // Uses three separate Sync objects to show that the lock is common to all of them. The two
    // kinds of run treat it differently: a background run leaves at once, a send started directly
    // waits for its turn.
    void ayniAndaIkiGonderimBelgeyiBirKezYollar()
    {
        QevTestDialogService dialogs;
        const qint64 pk = belgeEkle(0);
        gonderimCevaplari(*m.sv);
        // Accepts whatever orders arrive by sending their PK_IDs back, and answers only after 150
        // ms, so the first send is still under way when the other two are started.
        m.sv->setHandler(kBelgeYolu, [](const RestRequest &r) {
            Json eklenen = Json::array();
            for (qint64 id : gidenler(r))
                eklenen.push_back(id);
            return belgeCevabi(eklenen).after(150ms);
        });
        Sync liste, zamanlayici, ikinciListe;
        // The order of these three calls matters. The first has to hold the lock before the tick
        // and the second send ask for it; with the tick first, it would take the lock and its
        // false result could not be expected.
        auto birinci = liste.sunucuyaGonder();
        auto arkaPlan = zamanlayici.gonderAl();   // the timer's tick during the send
        auto ikinci = ikinciListe.sunucuyaGonder(); // waits its turn
        QVERIFY(!bekle(std::move(arkaPlan)));
        QVERIFY(bekle(std::move(birinci)));
        QVERIFY(bekle(std::move(ikinci)));
        const auto istekler = m.sv->requestsTo(kBelgeYolu);
        // Both sends post, but the second carries no order. It reads the waiting orders only after
        // its turn comes, when the first send has already set the order to 1, so the order goes up
        // once.
        QCOMPARE(istekler.size(), 2);
        QCOMPARE(gidenler(istekler[0]), std::vector<qint64>{pk});
        QVERIFY(gidenler(istekler[1]).empty());
        QCOMPARE(durum("M_ORDER_FICHE", pk), 1);
    }

    // A run has to own what it needs, because the Sync object it was called on may be destroyed
    // before it ends. One run is caught here while waiting for the server, the other while waiting
    // for the lock.
    void ekranKapanincaCalismaSurer()
    {
        // The screen that started the send is closed while the server is still answering.
        QevTestDialogService dialogs;
        const qint64 pk = belgeEkle(0);
        gonderimCevaplari(*m.sv);
        // The 100 ms delay keeps the upload open while the Sync objects are being destroyed below.
        m.sv->setHandler(kBelgeYolu, [](const RestRequest &r) {
            Json eklenen = Json::array();
            for (qint64 id : gidenler(r))
                eklenen.push_back(id);
            return belgeCevabi(eklenen).after(100ms);
        });
        auto sync = std::make_unique<Sync>();
        auto gonderim = sync->sunucuyaGonder();
        auto arkaPlan = std::make_unique<Sync>();
        auto calisma = arkaPlan->sunucudanGetir(true, false);
        // Both objects go before either task is awaited. From here on, a run that still reached
        // into its Sync would be using freed memory.
        sync.reset();
        arkaPlan.reset();
        QVERIFY(bekle(std::move(gonderim)));
        // The result is not checked: no replies were set for the downloads, so this receive is not
        // expected to succeed. It only has to come to an end and give the lock back.
        bekle(std::move(calisma));
        QCOMPARE(durum("M_ORDER_FICHE", pk), 1);
        QVERIFY(!SenkronKilidi::calisiyor());
    }

    // Fixes the order of the uploads: orders, collections, positions, then logs. The test stores
    // only a position, yet the order and collection paths are expected too, since the send posts
    // there with nothing waiting.
    void gonderimSirasi()
    {
        QevTestDialogService dialogs;
        gonderimCevaplari(*m.sv);
        m.sv->setDefault(kBelgeYolu, belgeCevabi(Json::array()));
        SunucuMakinesi::put("M_CLIENT_GEOPOS", Json{{"IS_SYNC", 0}});
        Sync sync;
        QVERIFY(bekle(sync.sunucuyaGonder()));
        QStringList yollar;
        // Unlike istenenYollar(), this loop keeps repeated paths, so an upload made twice in a row
        // would fail the comparison.
        for (const RestRequest &r : m.sv->requests())
            if (!r.pathText().endsWith("/token"))
                yollar << r.pathText();
        QCOMPARE(yollar, (QStringList{kBelgeYolu, QStringLiteral("/api/belge/TahsilatKaydetOfflineKayitlar"),
                                      QStringLiteral("/api/DigerIslemler/KonumKayit"),
                                      QStringLiteral("/api/belge/logKaydet")}));
    }

    // The second argument of sunucudanGetir() leaves the users out. The test checks the order of
    // the downloads, the marks on the progress list, and that the stored user is left alone.
    void tamAlimSirasiVeIsaretler()
    {
        QevTestDialogService dialogs;
        iyiSunucu(*m.sv);
        // This user has to survive. A receive that skipped the download but still cleared M_USER
        // would leave the device with no users.
        SunucuMakinesi::put("M_USER", Json{{"ID", 5}, {"USERNAME", "eski"}});
        Sync sync;
        QVERIFY(bekle(sync.sunucudanGetir(false, true, {.context = nullptr, .showLoading = true})));
        QStringList yollar;
        // The acknowledgements of items and customers are left out, so the list holds downloads
        // only.
        for (const RestRequest &r : m.sv->requests())
            if (!r.pathText().endsWith("/token") && !r.pathText().contains("JvrOperations"))
                yollar << r.pathText().mid(4);
        // Written out by hand instead of taken from indirmeler(), so a changed order in the
        // receive is noticed even if the table is changed along with it.
        const QStringList beklenen{"/Sistem/SistemAyarGetir", "/Tanimlamalar/MiktarBirimDetaylari",
                                   "/tanimlamalar/DovizCinsleri", "/Tanimlamalar/Bankalar", "/tanimlamalar/depolar",
                                   "/kullanici/Yetkiler", "/firma/FirmaBilgisi", "/Kullanici/SatisPersonelleri",
                                   "/belge/sabitler", "/Firma/YaziciTasarimlari", "/DinamikSayfa/DinamikSayfalar",
                                   "/DigerIslemler/SevkAdresleri", "/DigerIslemler/ResimSync",
                                   "/Bildirim/BildirimleriGetirKullaniciBazli", "/Malzeme/KategoriListesi",
                                   "/malzeme/StokKartlari", "/Musteri/Cariler"};
        QCOMPARE(yollar, beklenen); // no /NoAuth/Personeller: the users were skipped
        QCOMPARE(SunucuMakinesi::count("M_USER"), 1);
        QStringList isaretler;
        for (const auto &c : dialogs.cagrilar(QStringLiteral("modul")))
            isaretler << toQString(c.veri.get<std::string>());
        // There are 18 marks for 17 downloads: "personel" is ticked although the users were
        // skipped, so no line of the progress list is left open.
        QCOMPARE(isaretler, (QStringList{"sistem_ayar", "personel", "birim", "dovizCins", "banka", "depo", "yetki",
                                         "firma", "satis_eleman", "sabitler", "yazici_tasarimlari", "dinamik_sayfalar",
                                         "sevk_adresleri", "resimler", "bildirim", "kategori", "urun", "cari"}));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("sifirla")).size(), size_t(1));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("sifirlaKapat")).size(), size_t(1));
        QVERIFY(dialogs.cagrilar(QStringLiteral("alert")).empty());
        QVERIFY(!SenkronKilidi::calisiyor());
    }

    // Each download of a run broken in turn (a reply of another shape, code 99, a dropped
    // connection): a failed one ends the run there, nothing after it is asked for or
    // sent, the progress list closes and the user is told; a background run tells no one.
    void bozulanIndirmeCalismayiDurdurur_data()
    {
        // Builds 63 rows: each of the 18 downloads broken in three ways during a reset, which
        // makes 54, and three downloads broken in the same ways during a background run, which
        // makes 9.
        QTest::addColumn<bool>("arkaPlan");
        QTest::addColumn<int>("indirme");
        QTest::addColumn<QString>("bozulma");
        QTest::addColumn<bool>("durur");
        const auto &l = indirmeler();
        for (int i = 0; i < int(l.size()); ++i)
            for (const char *b : {"şekil", "99", "kopuk"}) {
                // A wrong shape asks sekliDenetler, the other two breaks ask sonucuDenetler. With
                // the present table the only reset row that does not stop is ResimSync with a
                // reply of another shape.
                const bool durur = QLatin1String(b) == QLatin1String("şekil") ? l[size_t(i)].sekliDenetler
                                                                               : l[size_t(i)].sonucuDenetler;
                QTest::addRow("sıfırlama %s %s", l[size_t(i)].yol, b) << false << i << QString::fromUtf8(b) << durur;
            }
        // These are the downloads of a background run whose settings hold operation 1, which adds
        // the currencies. A path listed here must occur in indirmeler() with the same letter case,
        // because the search ends only on a match.
        for (const char *yol : {"/malzeme/StokKartlari", "/Musteri/Cariler", "/tanimlamalar/DovizCinsleri"}) {
            int i = 0;
            while (QLatin1String(l[size_t(i)].yol) != QLatin1String(yol))
                ++i;
            for (const char *b : {"şekil", "99", "kopuk"})
                QTest::addRow("arka plan %s %s", yol, b) << true << i << QString::fromUtf8(b) << true;
        }
    }
    void bozulanIndirmeCalismayiDurdurur()
    {
        QFETCH(bool, arkaPlan);
        QFETCH(int, indirme);
        QFETCH(QString, bozulma);
        QFETCH(bool, durur);
        const Indirme &bozuk = indirmeler()[size_t(indirme)];
        // Operation 1 brings the currency download into the background run; without it the rows
        // that break that download would have nothing to break.
        Static::ayarlarJsonSistem()["OTO_SENK_YAPILACAK_ISLEMLER"] = Json::array({1});
        Static::ayarlarJsonSistem()["SIFIRLAMADA_BELGE_VARSA_DURDUR"] = true;
        // A waiting position does not stop a reset the way a waiting order does: the good run
        // below has to finish without any alert.
        SunucuMakinesi::put("M_CLIENT_GEOPOS", Json{{"IS_SYNC", 0}});
        iyiSunucu(*m.sv);
        QevTestDialogService dialogs;
        KayitKoku kok;
        // Starts the run the row asks for, on a new Sync each time. sifirla() reports nothing
        // back, so that branch returns true and its outcome is read from the dialogs and the
        // tables instead.
        auto calistir = [&]() -> bool {
            Sync sync;
            if (arkaPlan)
                return bekle(sync.gonderAl());
            bekle(sync.sifirla(nullptr, {.ilkKurulum = true, .showLoading = true}));
            return true;
        };

        // The whole run against a good server, then again with one download broken.
        QVERIFY(calistir());
        // The good run supplies the expected paths, so the test needs no second list of them and
        // still fits when the sequence changes.
        const QStringList tam = istenenYollar(*m.sv);
        // The broken path must be part of the good run. Otherwise indexOf() below would give -1,
        // the expected list would be empty, and the row would say nothing about stopping.
        QVERIFY(tam.contains(QLatin1String(bozuk.yol)));
        // The send has to be seen in the good run, or its absence after a broken download would
        // prove nothing.
        if (arkaPlan)
            QVERIFY(tam.contains(QStringLiteral("/Belge/SiparisKaydet")));
        QVERIFY2(dialogs.cagrilar(QStringLiteral("alert")).empty(),
                 qPrintable(alertMetinleri(dialogs).join('|') + QLatin1String(" after ") + tam.join(' ')));
        // Requests, dialogs and the stamp of the good run are cleared, so everything checked from
        // here on comes from the broken run. The good run stamped its send, which is why the stamp
        // has to be emptied too.
        m.sv->clearRequests();
        dialogs.temizle();
        bekle(QevLocalStorage().setLocalStorageString(QStringLiteral("SonSenkronZamani"), std::nullopt));

        const QString yol = QStringLiteral("/api") + QLatin1String(bozuk.yol);
        if (bozulma == QLatin1String("99"))
            m.sv->setDefault(yol, SunucuMakinesi::zarf(99));
        else if (bozulma == QLatin1String("kopuk"))
            m.sv->setDefault(yol, RestReply::dropped());
        else
            m.sv->setDefault(yol, SunucuMakinesi::zarf(1, Json{{"SonucJSON", bozuk.bozukVeri}}));
        const bool tamamlandi = calistir();

        const QStringList yollar = istenenYollar(*m.sv);
        // The broken path itself stays in the list, because it was asked for. If it stands at
        // index 4 of the good run, mid(0, 5) keeps it and the four before it. Repeated tries after
        // a dropped connection count once, so this also holds for "kopuk".
        const QStringList beklenen = durur ? tam.mid(0, tam.indexOf(QLatin1String(bozuk.yol)) + 1) : tam;
        QCOMPARE(yollar, beklenen);
        QVERIFY(!SenkronKilidi::calisiyor());
        if (arkaPlan) {
            // The background rows are all added with durur true: gonderAl() has to return false,
            // and the stamp stays empty because the run never reaches its send step.
            QCOMPARE(tamamlandi, !durur);
            QVERIFY(dialogs.cagrilar().empty()); // a background run shows nothing
            QCOMPARE(QevLocalStorage().getLocalStorage("SonSenkronZamani").isEmpty(), durur);
            return;
        }
        // The progress list opened and closed once; the failure was told, a new try offered
        // (answered no here), and nothing of a half reload kept.
        QCOMPARE(dialogs.cagrilar(QStringLiteral("sifirla")).size(), size_t(1));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("sifirlaKapat")).size(), size_t(1));
        const QStringList a = alertMetinleri(dialogs);
        // Reached by the image step with a reply of another shape: the run goes on to its end, and
        // the one M_FIRMA row comes from the company reply of the good server.
        if (!durur) {
            QCOMPARE(a, QStringList{});
            QCOMPARE(SunucuMakinesi::count("M_FIRMA"), 1);
            return;
        }
        // Two alerts in a fixed order: first the offer to try again, which the unscripted dialog
        // service answers with no, then the notice that the partial data was removed.
        QCOMPARE(a.size(), 2);
        // Only the start and the end of the text are compared, since the part in brackets depends
        // on which download failed and how.
        QVERIFY2(a[0].startsWith(QStringLiteral("Veriler sunucudan yeniden yüklenemedi (")) &&
                     a[0].endsWith(QStringLiteral("Tekrar denemek ister misiniz?")),
                 qPrintable(a[0]));
        QCOMPARE(a[1], kYarimKaldi);
        // Zero even when the break came after the company download: what had already been received
        // is removed as well, not only the failed step.
        QCOMPARE(SunucuMakinesi::count("M_FIRMA"), 0);
    }

    // A reload that stopped half way is tried again when the user asks: the second run
    // fetches everything and the data are whole.
    void yarimKalanYuklemeTekrarDenenir()
    {
        // The category list is chosen because it comes after the company and before the items, so
        // the first try stops with some tables already filled and others not yet asked for.
        iyiSunucu(*m.sv);
        const QString yol = QStringLiteral("/api/Malzeme/KategoriListesi");
        // Counts the calls to the category list: the first is refused with 99, later ones succeed.
        // A total of 2 then means one call in each run, so a refusal is not repeated inside a run.
        int kez = 0;
        m.sv->setHandler(yol, [&kez](const RestRequest &) {
            return ++kez == 1 ? SunucuMakinesi::zarf(99) : SunucuMakinesi::zarf(1, Json{{"SonucJSON", Json::array()}});
        });
        QevTestDialogService dialogs;
        dialogs.cevapla(true); // "Tekrar denemek ister misiniz?"
        Sync sync;
        bekle(sync.sifirla(nullptr, {.ilkKurulum = true, .showLoading = true}));
        QCOMPARE(kez, 2);
        // Asked once (the failed download may say so itself as well); nothing dropped.
        const QStringList a = alertMetinleri(dialogs);
        QCOMPARE(a.filter(QStringLiteral("Tekrar denemek ister misiniz?")).size(), 1);
        QVERIFY2(!a.contains(kYarimKaldi), qPrintable(a.join(QLatin1Char('|'))));
        QCOMPARE(SunucuMakinesi::count("M_FIRMA"), 1);
        QVERIFY(istenenYollar(*m.sv).contains(QStringLiteral("/Musteri/Cariler")));
        // The retry is a whole new run with its own progress list, so each is opened and closed
        // twice.
        QCOMPARE(dialogs.cagrilar(QStringLiteral("sifirla")).size(), size_t(2));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("sifirlaKapat")).size(), size_t(2));
        QVERIFY(!SenkronKilidi::calisiyor());
    }

    // An acknowledgement of received records that the server does not take (refused,
    // dropped) is a failed step: the run stops there and says so.
    void basarisizOnayCalismayiDurdurur_data()
    {
        // Covers an answer that says no and a connection that ends without an answer; the run has
        // to treat them alike.
        QTest::addColumn<RestReply>("cevap");
        QTest::newRow("refused") << SunucuMakinesi::zarf(99);
        QTest::newRow("dropped") << RestReply::dropped();
    }
    void basarisizOnayCalismayiDurdurur()
    {
        QFETCH(RestReply, cevap);
        iyiSunucu(*m.sv);
        m.sv->setDefault(QStringLiteral("/api/Malzeme/StokJvrOperations"), cevap);
        QevTestDialogService dialogs;
        Sync sync;
        QVERIFY(!bekle(sync.sunucudanGetir(false, false)));
        // Shows that the acknowledgement was really tried. The customers come after the items, so
        // finding no request for them proves that the run stopped at this step and not later.
        QVERIFY(!m.sv->requestsTo(QStringLiteral("/api/Malzeme/StokJvrOperations")).isEmpty());
        QVERIFY(m.sv->requestsTo(QStringLiteral("/api/Musteri/Cariler")).isEmpty());
        QCOMPARE(alertMetinleri(dialogs), QStringList{QStringLiteral("İşlem sırasında bir hata oluştu!")});
    }

    // The demo set-up's receive, started directly: a failed download ends it, its
    // progress list closes and the caller hears of it.
    void dogrudanAlimHatayiBildirir()
    {
        iyiSunucu(*m.sv);
        // An empty object has the right JSON type but none of the item lists, so a check of the
        // type alone would let it through.
        m.sv->setDefault(QStringLiteral("/api/malzeme/StokKartlari"), SunucuMakinesi::zarf(1, Json{{"SonucJSON", Json::object()}}));
        QevTestDialogService dialogs;
        Sync sync;
        QVERIFY(!bekle(sync.sunucudanGetir(false, true, {.context = nullptr, .showLoading = true})));
        QCOMPARE(m.sv->requestsTo(QStringLiteral("/api/Musteri/Cariler")).size(), 0);
        // Records that were not received must not be acknowledged, or the server would take them
        // as delivered.
        QCOMPARE(m.sv->requestsTo(QStringLiteral("/api/Malzeme/StokJvrOperations")).size(), 0);
        QCOMPARE(dialogs.cagrilar(QStringLiteral("sifirlaKapat")).size(), size_t(1));
        QCOMPARE(alertMetinleri(dialogs), QStringList{QStringLiteral("İşlem sırasında bir hata oluştu!")});
        QVERIFY(!SenkronKilidi::calisiyor());
    }

    // Items and customers are received whatever the setting holds. Code 1 adds the currencies
    // after them, and an unknown code such as 7 adds nothing and does not stop the run.
    void arkaPlanAlimi_data()
    {
        QTest::addColumn<Json>("islemler");
        QTest::addColumn<QStringList>("alimlar");
        const QStringList ikisi{"/malzeme/StokKartlari", "/Musteri/Cariler"};
        QTest::newRow("boş") << Json::array() << ikisi;
        QTest::newRow("döviz") << Json::array({1}) << (ikisi + QStringList{"/tanimlamalar/DovizCinsleri"});
        QTest::newRow("bilinmeyen kod") << Json::array({7}) << ikisi;
    }

    void arkaPlanAlimi()
    {
        QFETCH(Json, islemler);
        QFETCH(QStringList, alimlar);
        QevTestDialogService dialogs;
        Static::ayarlarJsonSistem()["OTO_SENK_YAPILACAK_ISLEMLER"] = islemler;
        iyiSunucu(*m.sv);
        Sync sync;
        QVERIFY(bekle(sync.gonderAl()));
        QStringList yollar;
        for (const RestRequest &r : m.sv->requests())
            if (!r.pathText().endsWith("/token") && !r.pathText().contains("JvrOperations"))
                yollar << r.pathText().mid(4);
        // The receive has to come first and the send directly after it. value() gives an empty
        // string when the list is too short, so a run that never sent fails the comparison instead
        // of reading past the end.
        QCOMPARE(yollar.mid(0, alimlar.size()), alimlar);
        // Then the send step, beginning with the documents.
        QCOMPARE(yollar.value(alimlar.size()), QStringLiteral("/Belge/SiparisKaydet"));
        QVERIFY(dialogs.cagrilar().empty()); // a background run shows nothing
        QVERIFY(!QevLocalStorage().getLocalStorage("SonSenkronZamani").isEmpty());
    }

    void sifirlamaKontrolleri_data()
    {
        // The first three columns say how many rows of each kind to store, the next two choose the
        // reset's behaviour, and the last two give the expected text and whether it is a question.
        QTest::addColumn<int>("gitmeyenBelge");
        QTest::addColumn<int>("hataliBelge");
        QTest::addColumn<int>("gitmeyenTahsilat");
        QTest::addColumn<bool>("durdur");
        QTest::addColumn<bool>("yenidenYukle");
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("soru");

        QTest::newRow("bir gitmeyen, varsayılan") << 1 << 0 << 0 << true << true
            << "ERP sisteme ulaşmayan 1, hatalı olabilecek 0 belge mevcut. İşleme devam edemezsiniz." << false;
        // 150 waiting collections are stored but the text speaks of 100: the count stops at a row
        // limit, so for large numbers the message gives a lower bound.
        QTest::newRow("tahsilatlar satır sınırına kadar") << 0 << 0 << 150 << true << true
            << "ERP sisteme ulaşmayan 100, hatalı olabilecek 0 belge mevcut. İşleme devam edemezsiniz." << false;
        // With the stop setting off and a reload wanted, the user may decide, so the alert has two
        // buttons. Without the reload, as in the row after this one, the same setting does not
        // help and the reset is refused.
        QTest::newRow("iki hatalı, sorulur") << 0 << 2 << 0 << false << true
            << "ERP sisteme ulaşmayan 0, hatalı olabilecek 2 belge mevcut, verileri temizlemek istiyor musunuz?" << true;
        QTest::newRow("yeniden yüklemeden") << 1 << 1 << 0 << false << false
            << "ERP sisteme ulaşmayan 1, hatalı olabilecek 1 belge mevcut. Gönderilmeyen verilerden dolayı işlem "
               "yapamazsınız." << false;
    }

    void sifirlamaKontrolleri()
    {
        QFETCH(int, gitmeyenBelge);
        QFETCH(int, hataliBelge);
        QFETCH(int, gitmeyenTahsilat);
        QFETCH(bool, durdur);
        QFETCH(bool, yenidenYukle);
        QFETCH(QString, metin);
        QFETCH(bool, soru);
        for (int i = 0; i < gitmeyenBelge; ++i)
            belgeEkle(0);
        // Alternates between the two faulty states: with two orders, i = 0 stores 2 and i = 1
        // stores 3, so the expected total of 2 shows that both are counted.
        for (int i = 0; i < hataliBelge; ++i)
            belgeEkle(i % 2 ? 3 : 2);
        for (int i = 0; i < gitmeyenTahsilat; ++i)
            tahsilatEkle(0, "T" + std::to_string(i));
        belgeEkle(1); // sent documents do not count
        Static::ayarlarJsonSistem()["SIFIRLAMADA_BELGE_VARSA_DURDUR"] = durdur;
        m.sv->setDefault(kSifirlaYolu, SunucuMakinesi::zarf(1));

        QevTestDialogService dialogs; // unscripted: a question is answered "no"
        Sync sync;
        // With ilkKurulum set to true the general warning about deleting all data is left out, so
        // the one alert recorded is the one about unsent documents.
        bekle(sync.sifirla(nullptr, {.ilkKurulum = true, .showLoading = true, .verileriYenidenYukle = yenidenYukle}));
        const auto alerts = dialogs.cagrilar(QStringLiteral("alert"));
        QCOMPARE(alerts.size(), size_t(1));
        QCOMPARE(alerts[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(alerts[0].metin, metin);
        QCOMPARE(alerts[0].butonlar.size(), soru ? 2 : 1);
        QCOMPARE(m.sv->requestsTo(kSifirlaYolu).size(), 0);
        // The extra 1 is the sent order. In the first row this makes 1 + 0 + 1 = 2: after a
        // refusal even an order that could be dropped is still there.
        QCOMPARE(SunucuMakinesi::count("M_ORDER_FICHE"), gitmeyenBelge + hataliBelge + 1);
        QVERIFY(!SenkronKilidi::calisiyor());
    }

    // With ilkKurulum false the reset opens with a general warning. The unscripted service answers
    // no, which has to end it before the server is asked for anything.
    void ilkUyariReddedilinceHicbirSeySorulmaz()
    {
        QevTestDialogService dialogs;
        Sync sync;
        bekle(sync.sifirla(nullptr, {.ilkKurulum = false}));
        QCOMPARE(alertMetinleri(dialogs),
                 QStringList{"Cihazdaki tüm veriler silinecek olup, ERP sisteminden tekrar oluşturulacaktır. Tüm "
                             "verilerin ERP sisteme işlendiğinden eminseniz işleme devam ediniz."});
        QCOMPARE(m.sv->requestCount(), 0);
    }

    // Without a reload the opening question has a different text, as nothing will be fetched
    // again. A no ends the reset here too, with no request made.
    void temizlemeReddedilinceSunucuyaGidilmez()
    {
        QevTestDialogService dialogs;
        Sync sync;
        bekle(sync.sifirla(nullptr, {.verileriYenidenYukle = false}));
        QCOMPARE(alertMetinleri(dialogs),
                 QStringList{"Tüm veriler sıfırlanacaktır. İşleme devam etmek istiyor musunuz?"});
        QCOMPARE(m.sv->requestCount(), 0);
    }

    // The server is asked before any local table is touched. If the tables were cleared first, a
    // refusal would leave the device empty with nothing to refill it.
    void sunucuSifirlamayiReddedinceHicbirTabloDegismez()
    {
        QevTestDialogService dialogs;
        belgeEkle(1);
        SunucuMakinesi::put("M_CLCARD", Json{{"LOGICALREF", 7}, {"CODE", "C7"}});
        m.sv->setDefault(kSifirlaYolu, SunucuMakinesi::zarf(99));
        Sync sync;
        bekle(sync.sifirla(nullptr, {.showLoading = true}));
        QCOMPARE(alertMetinleri(dialogs), QStringList{"İşlem sırasında bir hata oluştu!"});
        // The progress list belongs to the work after the server's consent, so a refused reset
        // never opens it.
        QVERIFY(dialogs.cagrilar(QStringLiteral("sifirla")).empty());
        QCOMPARE(SunucuMakinesi::count("M_ORDER_FICHE"), 1);
        QCOMPARE(SunucuMakinesi::count("M_CLCARD"), 1);
    }

    // A faulty order exists and the stop setting is off, so the user is asked and agrees. Orders
    // and customers then go, while the service binding stays, so the device still knows its
    // server.
    void onaylananSifirlamaVerileriSilerKalicilariKorur()
    {
        QevTestDialogService dialogs;
        const qint64 hatali = belgeEkle(3);
        SunucuMakinesi::put("M_CLCARD", Json{{"LOGICALREF", 7}, {"CODE", "C7"}});
        SunucuMakinesi::put("M_SERVICE_INFO", Json{{"ID", 1}, {"Adres", "http://x"}});
        Static::ayarlarJsonSistem()["SIFIRLAMADA_BELGE_VARSA_DURDUR"] = false;
        m.sv->setDefault(kSifirlaYolu, SunucuMakinesi::zarf(1));
        dialogs.cevapla(true); // "verileri temizlemek istiyor musunuz?"
        Sync sync;
        bekle(sync.sifirla(nullptr, {.showLoading = true}));
        QCOMPARE(m.sv->requestsTo(kSifirlaYolu).size(), 1);
        // -1 from durum() means that the row itself is gone, not that its state changed.
        QCOMPARE(durum("M_ORDER_FICHE", hatali), -1);
        QCOMPARE(SunucuMakinesi::count("M_ORDER_FICHE"), 0);
        QCOMPARE(SunucuMakinesi::count("M_CLCARD"), 0);
        QCOMPARE(SunucuMakinesi::count("M_SERVICE_INFO"), 1);
        // The progress list opened and closed on the same path.
        QCOMPARE(dialogs.cagrilar(QStringLiteral("sifirla")).size(), size_t(1));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("sifirlaKapat")).size(), size_t(1));
        QVERIFY(!SenkronKilidi::calisiyor());
    }

    // The passwords of the downloaded system settings are enciphered in the database file
    // and read back unchanged.
    void sistemAyarParolalariSifreliSaklanir()
    {
        // One password sits at the top level and one inside a nested object, so both depths are
        // covered. The settings are sent as dumped text, the form in which this download carries
        // them.
        const Json ayarlar{{"ONDALIK_HANE_SAYISI", 2},
                           {"E_ADISYON_API_SIFRE", "eadisyon-gizli-41"},
                           {"REST_SERVIS_AYARLARI", Json{{"LOGO_SIFRE", "logo-gizli-42"}, {"LOGO_KULLANICI", "logo"}}}};
        m.sv->setDefault(QStringLiteral("/api/Sistem/SistemAyarGetir"), SunucuMakinesi::zarf(1, Json{{"SonucJSON", ayarlar.dump()}}));
        QCOMPARE(bekle(BllSistemAyarlari().syncSistemAyarlari()), 1);
        // The database is closed before its file is read, so that what was written is on disk and
        // not held by the open connection.
        QevSqlite::closeDatabase();
        QFile f(QevSqlite::databasePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray dosya = f.readAll();
        f.close();
        // In write-ahead mode recent changes can sit in the "-wal" file and not yet in the main
        // one, so both are searched. The file may be gone after closing; the bytes are then empty.
        QFile wal(QevSqlite::databasePath() + QStringLiteral("-wal"));
        const QByteArray gunluk = wal.open(QIODevice::ReadOnly) ? wal.readAll() : QByteArray();
        for (const char *gizli : {"eadisyon-gizli-41", "logo-gizli-42"})
            QVERIFY2(!dosya.contains(gizli) && !gunluk.contains(gizli), gizli);
        // Opening again and preparing the settings reads them back from the database, which shows
        // that the stored form can be turned into the original passwords.
        QVERIFY(QevSqlite::createAndOpenDatabase());
        QVERIFY(bekle(BllAyarlar().ayarlariHazirla()));
        QCOMPARE(Static::ayarlarJsonSistem()["E_ADISYON_API_SIFRE"], Json("eadisyon-gizli-41"));
        QCOMPARE(Static::ayarlarJsonSistem()["REST_SERVIS_AYARLARI"]["LOGO_SIFRE"], Json("logo-gizli-42"));
    }

    // Asks about four GUIDs, of which the server holds two. G-1 goes from 0 to 1, G-2 from 3 to 0
    // so that it is sent again, and G-3 stays 1. G-X matches no stored order and changes nothing.
    void belgeKontrolu()
    {
        QevTestDialogService dialogs;
        const qint64 sunucuda = belgeEkle(0, "G-1");
        const qint64 yok = belgeEkle(3, "G-2");
        const qint64 gonderilmis = belgeEkle(1, "G-3");
        m.sv->setDefault(kKontrolYolu, SunucuMakinesi::zarf(1, Json{{"SonucJSON", Json::array({Json{{"GUID", "G-1"}},
                                                                                           Json{{"GUID", "G-3"}}})}}));
        Sync sync;
        // The orders were stored with M_TYPE 1 while 2 is passed here, and they are still updated:
        // the second argument goes to the server, and the local rows are found by GUID.
        bekle(sync.belgeKontrol(1, 2, {"G-3", "G-X", "G-1", "G-2"}));
        const RestRequest r = m.sv->lastRequest();
        QCOMPARE(r.pathText(), kKontrolYolu);
        // Exactly three fields, in this order, with the GUIDs as compact JSON in the order the
        // caller gave them.
        QCOMPARE(r.form.size(), 3);
        QCOMPARE(r.form[0], (QPair<QString, QString>{"type", "1"}));
        QCOMPARE(r.form[1], (QPair<QString, QString>{"mType", "2"}));
        QCOMPARE(r.form[2], (QPair<QString, QString>{"guidArray", R"(["G-3","G-X","G-1","G-2"])"}));
        QCOMPARE(durum("M_ORDER_FICHE", sunucuda), 1);
        QCOMPARE(durum("M_ORDER_FICHE", yok), 0);
        QCOMPARE(durum("M_ORDER_FICHE", gonderilmis), 1);
        const auto notlar = dialogs.cagrilar(QStringLiteral("snackBar"));
        QCOMPARE(notlar.size(), size_t(2));
        QCOMPARE(notlar[0].baslik, QStringLiteral("Bilgi"));
        QCOMPARE(notlar[0].metin, QStringLiteral("Belge kontrol işlemi tamamlanmış olup belge durumları güncellenmiştir"));
        QCOMPARE(notlar[0].sure, 2000);
    }

    // Only a good reply with a list may change states. If a failed reply were read as "the server
    // holds none of these", T-1 would drop from 3 to 0 without the server having said so.
    void tahsilatKontroluVeBasarisizCevap()
    {
        QevTestDialogService dialogs;
        const qint64 t1 = tahsilatEkle(3, "T-1");
        const qint64 t2 = tahsilatEkle(0, "T-2");
        // Queued replies are used up one per call, in this order: a refusal, a success with null
        // in place of the list, and a real list holding only T-2.
        m.sv->enqueue(kKontrolYolu, SunucuMakinesi::zarf(99));
        m.sv->enqueue(kKontrolYolu, SunucuMakinesi::zarf(1, Json{{"SonucJSON", nullptr}}));
        m.sv->enqueue(kKontrolYolu, SunucuMakinesi::zarf(1, Json{{"SonucJSON", Json::array({Json{{"GUID", "T-2"}}})}}));
        Sync sync;
        bekle(sync.belgeKontrol(2, 0, {"T-1", "T-2"})); // failed: nothing changes
        bekle(sync.belgeKontrol(2, 0, {"T-1", "T-2"})); // no list: nothing changes
        QCOMPARE(durum("M_COLLECTION_PAYMENT", t1), 3);
        QCOMPARE(durum("M_COLLECTION_PAYMENT", t2), 0);
        bekle(sync.belgeKontrol(2, 0, {"T-1", "T-2"}));
        // The third call has a list to go by: T-1 is missing from it and goes back to 0 to be sent
        // again, T-2 is in it and becomes 1.
        QCOMPARE(durum("M_COLLECTION_PAYMENT", t1), 0);
        QCOMPARE(durum("M_COLLECTION_PAYMENT", t2), 1);
    }
};

// The class uses Q_OBJECT inside a source file, so the generated moc code has to be included here,
// after the full class definition.
QEV_TEST_CLASS(SyncTest)
#include "synctest.moc"
