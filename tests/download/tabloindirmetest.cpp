// The whole-table downloads of the small master tables against the REST double: which
// replies are stored, what a bad reply leaves, and the members with their own rules.
#include "business/bllbanka.h"
#include "business/bllbankahesap.h"
#include "business/bllbildirim.h"
#include "business/bllcarirota.h"
#include "business/blldepo.h"
#include "business/blldinamiksayfa.h"
#include "business/bllfirma.h"
#include "business/bllkategori.h"
#include "business/bllkullanici.h"
#include "business/bllmiktarbirimdetay.h"
#include "business/bllresim.h"
#include "business/bllsabit.h"
#include "business/bllsayfa.h"
#include "business/bllsevkadresleri.h"
#include "business/bllsistemayarlari.h"
#include "business/bllslsman.h"
#include "business/bllyazicitasarimi.h"
#include "business/tabloindirme.h"
#include "classes/qevalansifreleyici.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "downloadfixture.h"
#include "qevtestregistry.h"

#include <sqlite3.h>

namespace {

using Kosul = TabloIndirme::Kosul;

// Lets a member that answers with a number stand in the same table as those returning DbStatus.
// The task is taken by value, so it lives in the coroutine frame across the await.
QCoro::Task<DbStatus> koddan(QCoro::Task<int> t)
{
    const int kod = co_await std::move(t);
    // Only 1 is success; any other number becomes an error that carries it, so 99 reads "kod 99".
    co_return kod == 1 ? DbStatus() : DbStatus::failure(QStringLiteral("kod %1").arg(kod));
}

// One member of the family: how it is called, what it asks, when it stores, its table,
// a good reply's data, and a value of the stored row that shows the reply was stored.
struct Uye
{
    const char *ad;
    // Makes a new business object for each call, so no instance is carried from one data row to
    // the next.
    std::function<QCoro::Task<DbStatus>()> cagir;
    QString yol;
    QByteArray yontem;
    Kosul kosul;
    std::string tablo;
    // Goes out as SonucJSON. Its kind also matters to veriYoksaTabloKalir_data(), which picks the
    // opposite kind as the wrong shape.
    Json veri;
    std::string sorgu; // one value of the stored row
    Json beklenen;
    bool hataBildirir; // a reply without its data comes back as an error
};

// The one list behind uyeler() and veriYoksaTabloKalir(), which refer to a member by its index
// here. A new member also needs an old row in eskiSatirYaz().
const std::vector<Uye> &tumUyeler()
{
    // The settings sample is a string, not a map, so it travels as JSON text and is expected back
    // as the same text. Permissions and print designs are lists that end up as text in a single
    // column. The users and the company carry an additional key, YOK, which must not keep the row
    // from being stored.
    static const std::vector<Uye> u = {
        {"sistem ayarları", [] { return koddan(BllSistemAyarlari().syncSistemAyarlari()); }, "/Sistem/SistemAyarGetir",
         "GET", Kosul::Kod99Degil, "M_SETTINGS_SISTEM", R"({"LIST_AMOUNT":50})", "select JSON_VALUE as V from M_SETTINGS_SISTEM",
         R"({"LIST_AMOUNT":50})", true},
        {"personeller", [] { return BllKullanici().personelSunucudanGetir(); }, "/NoAuth/Personeller", "GET",
         Kosul::Kod99Degil, "M_USER", Json::array({Json{{"ID", 5}, {"CLIENT_NAME", "Ali"}, {"YOK", 1}}}),
         "select CLIENT_NAME as V from M_USER", "Ali", true},
        {"birim detayları", [] { return BllMiktarBirimDetay().miktarBirimDetaylariSunucudanGetir(); },
         "/Tanimlamalar/MiktarBirimDetaylari", "GET", Kosul::Kod99Degil, "M_UNITSETL",
         Json::array({Json{{"LOGICALREF", 3}, {"CODE", "ADET"}}}), "select CODE as V from M_UNITSETL", "ADET", true},
        {"bankalar", [] { return BllBanka().syncBanka(); }, "/Tanimlamalar/Bankalar", "GET", Kosul::Kod99Degil, "M_BANK",
         Json{{"BankaListesi", Json::array({Json{{"LOGICALREF", 1}, {"CODE", "BNK"}}})},
              {"BankaHesapListesi", Json::array()}},
         "select CODE as V from M_BANK", "BNK", true},
        {"depolar", [] { return BllDepo().syncDepolar(); }, "/tanimlamalar/depolar", "GET", Kosul::Kod99Degil,
         "M_WAREHOUSE", Json::array({Json{{"NR", 1}, {"NAME", "Merkez"}}}), "select NAME as V from M_WAREHOUSE",
         "Merkez", true},
        {"yetkiler", [] { return BllSayfa().syncYetki(); }, "/kullanici/Yetkiler", "GET", Kosul::Kod99Degil, "M_PAGE",
         Json{{"YetkiliSayfalar", Json::array({Json{{"PAGE_ID", 1}, {"PAGE_NAME", "Ana"}}})}},
         "select PAGES_JSON as V from M_PAGE", R"([{"PAGE_ID":1,"PAGE_NAME":"Ana"}])", true},
        {"firma", [] { return BllFirma().syncFirma(); }, "/firma/FirmaBilgisi", "GET", Kosul::Kod99Degil, "M_FIRMA",
         Json{{"NAME", "Firma A"}, {"LOCALCTYP", 160}, {"TITLE", nullptr}, {"YOK", 1}}, "select NAME as V from M_FIRMA",
         "Firma A", true},
        {"satış elemanları", [] { return BllSlsman().syncSatisElemanlari(); }, "/Kullanici/SatisPersonelleri", "GET",
         Kosul::Kod99Degil, "M_SLSMAN", Json::array({Json{{"LOGICALREF", 4}, {"DEFINITION_", "Veli"}}}),
         "select DEFINITION_ as V from M_SLSMAN", "Veli", true},
        {"sabitler", [] { return BllSabit().syncSabitler(); }, "/belge/sabitler", "GET", Kosul::Kod99Degil, "M_SABIT",
         Json::array({Json{{"TYPE", 1}, {"CODE", "A"}, {"JSON_OBJECT", "{}"}}}), "select CODE as V from M_SABIT", "A",
         true},
        {"yazıcı tasarımları", [] { return BllYaziciTasarimi().syncYaziciTasarimi(); }, "/Firma/YaziciTasarimlari",
         "GET", Kosul::Kod99Degil, "M_PRINT_DESIGN", Json::array({Json{{"ID", 1}}}),
         "select DESIGN_JSON as V from M_PRINT_DESIGN", R"([{"ID":1}])", true},
        {"dinamik sayfalar", [] { return BllDinamikSayfa().dinamikSayfalarSync(); }, "/DinamikSayfa/DinamikSayfalar",
         "GET", Kosul::Kod99Degil, "M_DYN_PAGE", Json::array({Json{{"ID", 1}, {"PAGE_NAME", "Özel"}}}),
         "select PAGE_NAME as V from M_DYN_PAGE", "Özel", true},
        {"sevk adresleri", [] { return BllSevkAdresleri().sevkAdresleriSync(); }, "/DigerIslemler/SevkAdresleri", "GET",
         Kosul::Kod1, "M_SHIPINFO", Json::array({Json{{"LOGICALREF", 1}, {"CLIENTREF", 5}, {"NAME", "Depo"}}}),
         "select NAME as V from M_SHIPINFO", "Depo", true},
        {"bildirim şablonları", [] { return BllBildirim().syncBildirimSablonlari(); },
         "/Bildirim/BildirimleriGetirKullaniciBazli", "GET", Kosul::Kod1, "M_BILDIRIM",
         Json::array({Json{{"ID", 1}, {"BASLIK", "Duyuru"}}}), "select BASLIK as V from M_BILDIRIM", "Duyuru", true},
        {"kategoriler", [] { return BllKategori().syncKategori(); }, "/Malzeme/KategoriListesi", "POST",
         Kosul::Kod99Degil, "M_KATEGORI", Json::array({Json{{"ID", 1}, {"ADI", "Kat"}}}),
         "select ADI as V from M_KATEGORI", "Kat", true},
        {"rotalar", [] { return BllCariRota().rotaSync(); }, "/Kullanici/KullaniciRotaCariListesi", "GET",
         Kosul::ListeIse, "M_CLCARD_ROUTE", Json::array({Json{{"ID", 1}, {"DEFINITION_", "Rota"}}}),
         "select DEFINITION_ as V from M_CLCARD_ROUTE", "Rota", false},
    };
    return u;
}

// The test's own statement of the storing rule, kept apart from the code under test. For code 2 it
// gives true for Kod99Degil, false for Kod1 and true for ListeIse.
bool saklanmali(Kosul k, int sonuc)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when Kosul grows.
    switch (k) {
    case Kosul::Kod99Degil: return sonuc != 99;
    case Kosul::Kod1: return sonuc == 1;
    case Kosul::ListeIse: return true;
    }
    return false;
}

// A row every table of the family takes, so that "kept" can be seen.
bool eskiSatirYaz(const std::string &tablo)
{
    // Each row fills a column in which the text "eski" can be found again later.
    static const std::map<std::string, Json> eski = {
        {"M_SETTINGS_SISTEM", {{"JSON_VALUE", "eski"}}}, {"M_USER", {{"ID", 1}, {"CLIENT_NAME", "eski"}}},
        {"M_UNITSETL", {{"CODE", "eski"}}},               {"M_BANK", {{"CODE", "eski"}}},
        {"M_WAREHOUSE", {{"NAME", "eski"}}},               {"M_PAGE", {{"PAGES_JSON", "eski"}}},
        {"M_FIRMA", {{"NAME", "eski"}}},                   {"M_SLSMAN", {{"DEFINITION_", "eski"}}},
        {"M_SABIT", {{"CODE", "eski"}}},                   {"M_PRINT_DESIGN", {{"DESIGN_JSON", "eski"}}},
        {"M_DYN_PAGE", {{"PAGE_NAME", "eski"}}},           {"M_SHIPINFO", {{"NAME", "eski"}}},
        {"M_BILDIRIM", {{"BASLIK", "eski"}}},              {"M_KATEGORI", {{"ADI", "eski"}}},
        {"M_CLCARD_ROUTE", {{"DEFINITION_", "eski"}}},
    };
    // at() throws for a table that has no entry, so a forgotten one shows up at once instead of
    // passing as an empty table.
    return IndirmeOrtami::yaz(tablo.c_str(), eski.at(tablo));
}

// Reads a single value, which the query has to name V.
Json deger(const std::string &sorgu)
{
    const Rows r = IndirmeOrtami::oku(sorgu);
    // Any row count other than one comes back as a text such as "<0 satır>". The comparison then
    // fails with the count in its message, and front() is not called on an empty result.
    return r.size() == 1 ? r.front().at("V") : Json("<" + std::to_string(r.size()) + " satır>");
}

} // namespace

// Each data row runs between init() and cleanup(), so it gets its own database and server. The two
// table-driven tests cover what the members have in common; the rest cover one member's special
// rule each. Because this Q_OBJECT class is defined in a .cpp file, the generated moc file has to
// be included at the end.
class TabloIndirmeTest : public QObject
{
    Q_OBJECT

    IndirmeOrtami o;

    // Must run before the download it is meant to affect. uyeler() does without it and so expects
    // names such as "Ali" in the clear.
    void sifrelemeAc() { Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true; }

private slots:
    void init() { QVERIFY(o.ac()); }
    void cleanup() { o.kapat(); }

    // Every member: its request, and the stored-when rule against codes 1, 2 and 99.
    void uyeler_data()
    {
        QTest::addColumn<int>("uye");
        QTest::addColumn<int>("sonuc");
        // Three rows per member, named like "firma 99". The column holds the index, so Uye itself
        // need not be a Qt metatype.
        for (size_t i = 0; i < tumUyeler().size(); ++i)
            for (int sonuc : {1, 2, 99})
                QTest::addRow("%s %d", tumUyeler()[i].ad, sonuc) << int(i) << sonuc;
    }
    void uyeler()
    {
        QFETCH(int, uye);
        QFETCH(int, sonuc);
        const Uye &u = tumUyeler()[size_t(uye)];
        // The old row goes in before the call, so that both replacing it and keeping it can be
        // seen.
        QVERIFY(eskiSatirYaz(u.tablo));
        o.cevapla(u.yol, sonuc, u.veri);
        const DbStatus s = calistir(u.cagir());

        const auto istek = o.istekler(u.yol);
        // Exactly one request: a retry or a second download of the same path would fail here.
        QCOMPARE(istek.size(), 1);
        QCOMPARE(istek[0].method, u.yontem);
        // A failed call (99) is reported, so a synchronisation run stops there; a code the
        // rule only declines to store is not.
        QCOMPARE(s.ok(), sonuc != 99 || u.kosul == Kosul::ListeIse); // a list is stored whatever the code
        // For the shipping addresses (Kod1), code 2 lands in the else branch although the status
        // is ok, while code 99 lands there with an error. The routes take the first branch for all
        // three codes.
        if (saklanmali(u.kosul, sonuc)) {
            QVERIFY2(s.ok(), qPrintable(s.error()));
            QCOMPARE(deger(u.sorgu), u.beklenen); // the old row is gone, the reply's is there
        } else {
            // A count of 1 shows the table was not emptied, but a stored reply would also leave
            // one row. That is why the next check looks for "eski".
            QCOMPARE(o.say(u.tablo), qint64(1));
            // front() is good here because the comparison above leaves the test unless there is
            // exactly one row.
            QVERIFY(o.oku("select * from " + u.tablo).front().dump().find("eski") != std::string::npos);
        }
    }

    // A reply whose data is not of the member's shape leaves the table as it was.
    void veriYoksaTabloKalir_data()
    {
        QTest::addColumn<int>("uye");
        QTest::addColumn<Json>("veri");
        for (size_t i = 0; i < tumUyeler().size(); ++i) {
            const Uye &u = tumUyeler()[i];
            // The print designs get just the case without data, not the one with another shape.
            if (u.tablo == "M_PRINT_DESIGN") {
                QTest::addRow("%s veri yok", u.ad) << int(i) << Json();
                continue;
            }
            // True where a map is the wrong shape. The settings have to be named because their
            // sample is a string, so is_array() is false for them.
            const bool liste = u.veri.is_array() || u.tablo == "M_SETTINGS_SISTEM";
            // Depots, whose data is a list, get {"liste":"değil"}; banks, whose data is a map, get
            // []. The second row sends null to both.
            QTest::addRow("%s başka biçim", u.ad) << int(i) << (liste ? Json{{"liste", "değil"}} : Json::array());
            QTest::addRow("%s veri yok", u.ad) << int(i) << Json();
            // The settings come as a JSON text: only the text of a map is stored.
            if (u.tablo == "M_SETTINGS_SISTEM") {
                // Valid JSON, but a list, so it passes parsing and has to be refused by its kind.
                // The row after it is cut off and has to be refused by the parser.
                QTest::addRow("%s metni harita değil", u.ad) << int(i) << Json("[1,2]");
                QTest::addRow("%s metni bozuk", u.ad) << int(i) << Json("{\"LIST_AMOUNT\":");
            }
        }
    }
    void veriYoksaTabloKalir()
    {
        QFETCH(int, uye);
        QFETCH(Json, veri);
        const Uye &u = tumUyeler()[size_t(uye)];
        QVERIFY(eskiSatirYaz(u.tablo));
        // Sent with code 1, which all three rules accept, so only the data can be the reason for
        // not storing.
        o.cevapla(u.yol, 1, veri);
        const DbStatus s = calistir(u.cagir());
        // The routes are the one member with hataBildirir false: they report success here, yet
        // their old row must stay like the others'.
        QCOMPARE(!s.ok(), u.hataBildirir);
        QCOMPARE(o.say(u.tablo), qint64(1));
    }

    // A failure between emptying and filling leaves the old rows: the users stay, so the
    // off-line sign-in still works.
    void bosaltVeDoldurTekIslem()
    {
        QVERIFY(o.yaz("M_USER", {{"ID", 1}, {"CLIENT_NAME", "eski"}}));
        // The first user can be stored, the second has a map where a text belongs. Keeping the
        // first alone would leave "yeni", and emptying without filling would give "<0 satır>"; the
        // check accepts neither.
        o.cevapla("/NoAuth/Personeller", 1,
                  Json::array({Json{{"ID", 5}, {"CLIENT_NAME", "yeni"}},
                               Json{{"ID", 6}, {"CLIENT_NAME", Json{{"harita", 1}}}}}));
        QVERIFY(!calistir(BllKullanici().personelSunucudanGetir()).ok());
        QCOMPARE(deger("select CLIENT_NAME as V from M_USER"), Json("eski"));
    }

    void personelAtla()
    {
        // With true the download is skipped: it still counts as success, and the server sees no
        // request at all.
        QVERIFY(calistir(BllKullanici().personelSunucudanGetir(true)).ok());
        QCOMPARE(o.sv->requestCount(), 0);
    }

    void sifreliAlanlar_data()
    {
        QTest::addColumn<bool>("kullanici");
        QTest::newRow("kullanıcılar") << true;
        QTest::newRow("satış elemanları") << false;
    }
    void sifreliAlanlar()
    {
        QFETCH(bool, kullanici);
        sifrelemeAc();
        // Built after ac() has loaded the deployment, so it works with the device key the download
        // is going to use.
        const QevAlanSifreleyici cihaz = QevAlanSifreleyici::cihazSifreleyici();
        auto coz = [&](const std::string &sql) { return cihaz.sifrecoz(toQString(deger(sql).get<std::string>())); };
        if (kullanici) {
            o.cevapla("/NoAuth/Personeller", 1,
                      Json::array({Json{{"ID", 5}, {"CLIENT_NAME", "Ali"}, {"SLSMAN_USERNAME", "ali"},
                                        {"DEFINITION_", ""}, {"SLSMAN_PASSWORD", "gizli"}, {"CYPHCODE", "açık"}}}));
            QVERIFY(calistir(BllKullanici().personelSunucudanGetir()).ok());
            // Checked on the raw value first, so a name stored in the clear fails here whatever
            // decryption would make of it.
            QVERIFY(deger("select CLIENT_NAME as V from M_USER") != Json("Ali"));
            QCOMPARE(coz("select CLIENT_NAME as V from M_USER"), QStringLiteral("Ali"));
            QCOMPARE(coz("select SLSMAN_USERNAME as V from M_USER"), QStringLiteral("ali"));
            QCOMPARE(coz("select SLSMAN_PASSWORD as V from M_USER"), QStringLiteral("gizli"));
            // An empty text is stored as the encryption of one space, not as an empty value.
            // Comparing encrypted texts works only because equal input gives equal output.
            QCOMPARE(deger("select DEFINITION_ as V from M_USER"), Json(toStd(cihaz.sifrele(QStringLiteral(" ")))));
            // CYPHCODE is not among the encrypted fields, even with encryption on.
            QCOMPARE(deger("select CYPHCODE as V from M_USER"), Json("açık"));
        } else {
            o.cevapla("/Kullanici/SatisPersonelleri", 1,
                      Json::array({Json{{"LOGICALREF", 4}, {"CODE", "S1"}, {"DEFINITION_", "Veli"}}}));
            QVERIFY(calistir(BllSlsman().syncSatisElemanlari()).ok());
            QCOMPARE(coz("select DEFINITION_ as V from M_SLSMAN"), QStringLiteral("Veli"));
            // Only the name is encrypted for sales people; CODE stays readable in the table.
            QCOMPARE(deger("select CODE as V from M_SLSMAN"), Json("S1"));
            // The reading side: the same stored row comes back with its name in the clear.
            const Rows cozulen = BllSlsman().satisElemanlarininSifresiniCoz();
            QCOMPARE(cozulen.size(), size_t(1));
            QCOMPARE(cozulen[0].at("DEFINITION_"), Json("Veli"));
        }
    }

    // Without a usable device key nothing is stored rather than empty credentials.
    void sifreleyiciYoksaSaklanmaz()
    {
        sifrelemeAc();
        QFile f(QevDeployment::dosyaYolu());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The same YEREL_DEPO_ANAHTARI that ac() writes, with CIHAZ_SIFRELEME_ANAHTARI left out,
        // so the device key is the only difference.
        f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="})");
        f.close();
        // What ac() loaded has to go before the file is read again, or the earlier device key
        // could still be in use.
        QevDeployment::unut();
        QVERIFY(QevDeployment::yukle());
        QVERIFY(o.yaz("M_USER", {{"ID", 1}, {"CLIENT_NAME", "eski"}}));
        o.cevapla("/NoAuth/Personeller", 1, Json::array({Json{{"ID", 5}, {"CLIENT_NAME", "Ali"}}}));
        // The server's reply is a good one, so the error can come only from the missing key, and
        // it must come before the old user is lost.
        QVERIFY(!calistir(BllKullanici().personelSunucudanGetir()).ok());
        QCOMPARE(deger("select CLIENT_NAME as V from M_USER"), Json("eski"));
    }

    void bankaHesaplariPos()
    {
        // An account from an earlier download. It has the right code but is not in the reply, so
        // it must be gone afterwards.
        QVERIFY(o.yaz("M_BANK_ACC", {{"LOGICALREF", 99}, {"SPECODE", "POS"}}));
        // Only the exact code "POS" counts. Of the five accounts 10 and 14 stay; 11 is in lower
        // case, 12 ends in a space and 13 has no code.
        o.cevapla("/Tanimlamalar/Bankalar", 1,
                  Json{{"BankaListesi", Json::array({Json{{"LOGICALREF", 1}, {"CODE", "B1"}}})},
                       {"BankaHesapListesi",
                        Json::array({Json{{"LOGICALREF", 10}, {"SPECODE", "POS"}}, Json{{"LOGICALREF", 11}, {"SPECODE", "pos"}},
                                     Json{{"LOGICALREF", 12}, {"SPECODE", "POS "}}, Json{{"LOGICALREF", 13}},
                                     Json{{"LOGICALREF", 14}, {"SPECODE", "POS"}}})}});
        std::vector<std::string> tablolar;
        // SQLite calls this for each changed row on the connection, which shows the order of the
        // inserts as well as their number. A C callback cannot capture, so the list is passed
        // through the user pointer.
        sqlite3_update_hook(
            QevSqlite::handle(),
            [](void *p, int op, const char *, const char *t, sqlite3_int64) {
                if (op == SQLITE_INSERT)
                    static_cast<std::vector<std::string> *>(p)->push_back(t);
            },
            &tablolar);
        const DbStatus s = calistir(BllBanka().syncBanka());
        // Removed before the first check, because a failing check returns from the function and
        // would leave the hook pointing at a dead local list.
        sqlite3_update_hook(QevSqlite::handle(), nullptr, nullptr);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        // Three inserts: the bank first, then the two accepted accounts. Accounts that do not
        // qualify are never inserted, rather than deleted later.
        QCOMPARE(tablolar, (std::vector<std::string>{"M_BANK", "M_BANK_ACC", "M_BANK_ACC"}));
        const Rows hesaplar = o.oku("select LOGICALREF from M_BANK_ACC order by LOGICALREF");
        QCOMPARE(hesaplar.size(), size_t(2));
        QCOMPARE(hesaplar[0].at("LOGICALREF"), Json(10));
        QCOMPARE(hesaplar[1].at("LOGICALREF"), Json(14));
    }

    void yetkiliBankaHesaplari_data()
    {
        QTest::addColumn<Json>("yetkili");
        QTest::addColumn<Json>("filtre");
        QTest::addColumn<std::vector<int>>("beklenen");
        // An empty list of permitted accounts means no restriction, so all three come back.
        QTest::newRow("yetki yok") << Json::array() << Json() << std::vector<int>{1, 2, 3};
        QTest::newRow("iki hesap") << Json::array({3, 1}) << Json() << std::vector<int>{1, 3};
        // Both conditions apply: 2 and 3 are permitted, and of these only 2 has the code POS.
        QTest::newRow("POS filtresi") << Json::array({2, 3}) << Json{{"SPECODE", "POS"}} << std::vector<int>{2};
    }
    void yetkiliBankaHesaplari()
    {
        QFETCH(Json, yetkili);
        QFETCH(Json, filtre);
        QFETCH(std::vector<int>, beklenen);
        QVERIFY(o.yaz("M_BANK_ACC", {{"LOGICALREF", 1}, {"SPECODE", "X"}}));
        QVERIFY(o.yaz("M_BANK_ACC", {{"LOGICALREF", 2}, {"SPECODE", "POS"}}));
        QVERIFY(o.yaz("M_BANK_ACC", {{"LOGICALREF", 3}, {"SPECODE", "X"}}));
        // The permissions are read from local storage as JSON text under "yetki", so the tree
        // needs exactly this nesting for the list to be found.
        const Json agac{{"YETKI_ROOT", {{"BELGE_YETKI", {{"YETKILI_BANKA_HESAPLARI", yetkili}}}}}};
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString(QStringLiteral("yetki"), toQString(agac.dump()))));
        // A data row must fill every column, so null stands for "no filter" and is turned into an
        // empty optional here.
        const Rows rows = BllBankaHesap().yetkiliBankaHesaplari(filtre.is_null() ? std::nullopt : std::optional(filtre));
        std::vector<int> refs;
        for (const Json &r : rows)
            refs.push_back(r.at("LOGICALREF").get<int>());
        // The order of the accounts is not part of the rule: permission {3, 1} is compared as {1,
        // 3}.
        std::sort(refs.begin(), refs.end());
        QCOMPARE(refs, beklenen);
    }

    void sevkAdresleri()
    {
        // Each of the other rows misses on one point: 2 lacks the searched text, 3 has ACTIVE 1
        // and 4 belongs to customer 6. Without a search text customer 5 therefore has two
        // addresses, 1 and 2.
        QVERIFY(o.yaz("M_SHIPINFO", {{"LOGICALREF", 1}, {"CLIENTREF", 5}, {"ACTIVE", 0}, {"NAME", "Ali'nin deposu"}}));
        QVERIFY(o.yaz("M_SHIPINFO", {{"LOGICALREF", 2}, {"CLIENTREF", 5}, {"ACTIVE", 0}, {"NAME", "Merkez"}}));
        QVERIFY(o.yaz("M_SHIPINFO", {{"LOGICALREF", 3}, {"CLIENTREF", 5}, {"ACTIVE", 1}, {"NAME", "Ali'nin eski"}}));
        QVERIFY(o.yaz("M_SHIPINFO", {{"LOGICALREF", 4}, {"CLIENTREF", 6}, {"ACTIVE", 0}, {"NAME", "Ali'nin"}}));
        BllSevkAdresleri sevk;
        QCOMPARE(sevk.getSevkAdresleri(5).size(), size_t(2));
        // The apostrophe is part of the search text. Pasted unescaped into the SQL it would end
        // the string literal and break the query.
        const Rows bulunan = sevk.getSevkAdresleri(5, QStringLiteral("i'n"));
        QCOMPARE(bulunan.size(), size_t(1));
        QCOMPARE(bulunan[0].at("LOGICALREF"), Json(1));
    }

    void sevkAdresiEkleGuncelle_data()
    {
        QTest::addColumn<int>("sonuc");
        QTest::newRow("1: adresler yeniden") << 1;
        QTest::newRow("2: yenilenmez") << 2;
    }
    void sevkAdresiEkleGuncelle()
    {
        QFETCH(int, sonuc);
        // The reply has no data, so the member can go by the code alone.
        o.cevapla("/Musteri/SevkadresiEkleGuncelle", sonuc, nullptr);
        o.cevapla("/DigerIslemler/SevkAdresleri", 1, Json::array({Json{{"LOGICALREF", 8}, {"NAME", "Yeni"}}}));
        M_SHIPINFO adres;
        adres.set("LOGICALREF", 8);
        adres.set("NAME", "Yeni");
        const int kod = calistir(BllSevkAdresleri().sevkAdresiEkleGuncelle(adres));
        QCOMPARE(kod, sonuc);
        const auto istek = o.istekler("/Musteri/SevkadresiEkleGuncelle");
        QCOMPARE(istek.size(), 1);
        QCOMPARE(istek[0].fieldNames(), QStringList{"adresJson"});
        // Compared as parsed JSON, so key order and spacing in the form field do not matter.
        QCOMPARE(Json::parse(istek[0].field("adresJson").toStdString()), adres.toJson());
        // Only code 1 starts the second download, which brings the single address 8. After code 2
        // the list is not asked for and the table stays empty.
        QCOMPARE(o.istekler("/DigerIslemler/SevkAdresleri").size(), sonuc == 1 ? 1 : 0);
        QCOMPARE(o.say("M_SHIPINFO"), qint64(sonuc == 1 ? 1 : 0));
    }

    void resimSyncSaklamaz()
    {
        QVERIFY(o.yaz("M_IMAGE", {{"ID", 1}}));
        o.cevapla("/DigerIslemler/ResimSync", 1, Json::array({Json{{"ID", 2}}}));
        // Has to be in place before the call, since it can record only overlays opened through its
        // own factory.
        OverlayKaydi kayit;
        QObject sayfa;
        calistir(BllResim().resimSync(&sayfa, true));
        const auto istek = o.istekler("/DigerIslemler/ResimSync");
        QCOMPARE(istek.size(), 1);
        QCOMPARE(istek[0].method, QByteArray("POST"));
        QCOMPARE(istek[0].fieldNames(), QStringList({"image_type", "source_ref"}));
        QCOMPARE(istek[0].field("image_type"), QStringLiteral("255"));
        QCOMPARE(istek[0].field("source_ref"), QStringLiteral("-1"));
        // The reply's row with ID 2 is not added: the count stays at 1 where adding it would give
        // 2.
        QCOMPARE(o.say("M_IMAGE"), qint64(1));
        QCOMPARE(kayit.acilanlar.size(), size_t(1));
        // The overlay can still be asked because the record shares its ownership. An overlay left
        // open would keep the page covered after the download.
        QVERIFY(kayit.acilanlar[0]->kapali);
    }

    void kategoriFormu()
    {
        // An empty list is a valid reply: the download succeeds with nothing to store.
        o.cevapla("/Malzeme/KategoriListesi", 1, Json::array());
        QVERIFY(calistir(BllKategori().syncKategori()).ok());
        const auto istek = o.istekler("/Malzeme/KategoriListesi");
        // All three fields are sent although they are empty. The names are checked first, as an
        // empty value alone would not show that a field was there.
        QCOMPARE(istek[0].fieldNames(), QStringList({"aranan", "cariOzelKodu", "cariYetkiKodu"}));
        for (const QString &f : istek[0].fieldNames())
            QCOMPARE(istek[0].field(f), QString());
    }

    void dinamikSayfaMenusu()
    {
        QVERIFY(o.yaz("M_DYN_PAGE", {{"ID", 7}, {"PAGE_NAME", "Rapor"}, {"ICON", "x"}}));
        const Rows menu = BllDinamikSayfa().dinamikSayfalariGetir();
        QCOMPARE(menu.size(), size_t(1));
        // ID becomes PAGE_ID and the component is the fixed "DYNAMIC_PAGE". The stored ICON "x"
        // does not reach the menu: both icon keys are present but null.
        QCOMPARE(menu[0], (Json{{"PAGE_ID", 7}, {"PAGE_ION_ICON", nullptr}, {"PAGE_FA_ICON", nullptr},
                                {"PAGE_NAME", "Rapor"}, {"PAGE_COMPONENT", "DYNAMIC_PAGE"}}));
    }

    // The five classes with a process-wide client share one per class however many
    // instances there are; the bank-account repository of the banks is one too.
    void surecGenelNesneler()
    {
        // Addresses taken through the class, without an instance; the loop compares them with
        // those reached through instances.
        std::vector<QevHttp *> istemciler = {&BllBanka::http(), &BllSayfa::http(), &BllYaziciTasarimi::http(),
                                             &BllSabit::http(), &BllMiktarBirimDetay::http()};
        for (int i = 0; i < 3; ++i) {
            BllBanka b;
            BllSayfa s;
            BllYaziciTasarimi y;
            BllSabit sb;
            BllMiktarBirimDetay m;
            QCOMPARE(&b.http(), istemciler[0]);
            QCOMPARE(&s.http(), istemciler[1]);
            QCOMPARE(&y.http(), istemciler[2]);
            QCOMPARE(&sb.http(), istemciler[3]);
            QCOMPARE(&m.http(), istemciler[4]);
            QCOMPARE(&b.bankaHesap(), &BllBanka::bankaHesap());
        }
        // Sorting puts equal addresses side by side, so finding no equal neighbours means five
        // different clients. It comes after the loop because it destroys the positions the loop
        // relies on.
        std::sort(istemciler.begin(), istemciler.end());
        QVERIFY(std::adjacent_find(istemciler.begin(), istemciler.end()) == istemciler.end());
        // Each still reaches the server of the current test.
        o.cevapla("/belge/sabitler", 1, Json::array());
        // The clients outlive a single test while each ac() starts another server, so a client
        // that held on to an earlier address would miss this one.
        QVERIFY(calistir(BllSabit().syncSabitler()).ok());
        QCOMPARE(o.istekler("/belge/sabitler").size(), 1);
    }
};

QEV_TEST_CLASS(TabloIndirmeTest)
#include "tabloindirmetest.moc"
