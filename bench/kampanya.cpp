// The campaigns applied locally to a 300-line working list before the salesman confirms
// it: 50 campaign rows served by the REST double over loopback — 45 line discounts over
// item groups (six lines each, some by code prefix "G07*" into DISCOUNT1, some by the
// exact group code into DISCOUNT2, with conditions over the row's sums), 3 promotions
// whose condition fails, and 2 general discounts over every line of the customer —
// through BllKampanya::kampanyaUygula as the document editor calls it.
// Its floor, measured in the same run: the same request posted with
// QNetworkAccessManager and its reply parsed, then the same reads (every column of
// every line a row takes) and the same updates (the discount columns of each line taken,
// one transaction per row) run with raw sqlite3 calls, the sums, conditions and
// percentages computed in plain C++.
// Counters: taban_orani (application / floor, goal 3 at most), uygulama_ms, taban_ms,
// istek_ms (the raw request alone), en_uzun_bosluk_ms (the longest gap between two
// ticks of a 10 ms timer during the application, goal under 100), yazilan (lines
// written per application).
#include "benchcalistir.h"
#include "business/bllkampanya.h"
#include "business/bllsiparisdetay.h"
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "models/m_order_line.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"
#include "restdouble.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <qcoronetworkreply.h>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The figures the benchmark's data hang on: 300 lines over 50 groups give six lines a group, which
// the conditions and the written-line counts below rely on. kCari is the CLIENTREF of the inserted
// lines, the key each read filters on, and the LOGICALREF of the customer handed to the engine.
constexpr int kSatir = 300;
constexpr int kGrup = 50; // six lines in each item group
constexpr qint64 kCari = 7;
const char *const kYol = "/api/Kampanya/UygulanacakKampanyaDetaylari";

// Global because the post routine registered in main, a plain function without captures, has to
// reach it. hazirla creates it.
std::unique_ptr<RestDouble> g_sunucu;
Json g_kampanyalar = Json::array();
// The working list as read back once in hazirla, before a discount is written. Both benchmarks
// take their input from it: the floor its codes and total amount, the engine its whole argument.
LINE_DETAILS g_toplamlar;
// Written by BM_Taban and read by BM_KampanyaUygula; zero means that no floor was measured, and
// the ratio is then left out.
double g_tabanMs = 0, g_istekMs = 0;

std::string grup(int g)
{
    // Two digits keep the prefixes apart: without the padding, "G1*" would also take the lines of
    // G10 to G19. Groups run from 0 to 49, so the text is three characters long.
    char s[8];
    std::snprintf(s, sizeof s, "G%02d", g);
    return s;
}

// Builds the 50 campaign rows that the double serves. hamUygula recognises FORMULA and CONDITION
// by their exact text and does not evaluate them, so a row changed here needs the same change
// there, or the floor computes something else than the rows say.
Json kampanyalar()
{
    Json l = Json::array();
    int ref = 1;
    // Line discounts: by prefix into DISCOUNT1, by the exact group code into DISCOUNT2.
    for (int g = 0; g < 45; ++g) {
        // Two of every three groups go by prefix: G07 becomes "G07*", while G06 stays "G06". An
        // odd group gets the two-part condition and 5 percent, an even one the simple condition
        // and 10 percent.
        const bool onEk = g % 3 != 0;
        l.push_back(Json{{"LOGICALREF", ref},
                         {"CAMPCARDREF", 900 + ref},
                         {"CONDITEMCODE", grup(g) + (onEk ? "*" : "")},
                         {"APPLYTYPE", 0},
                         {"LINETYPE", 1},
                         {"CONDITION", g % 2 ? "(P4>1)&(P1>10)" : "P4>0"},
                         {"FORMULA", g % 2 ? "P1 * 0.05" : "P1 * 0.10"},
                         {"CLAPPLYCOUNT", 1000},
                         {"UYG_SAYISI", 0}});
        ++ref;
    }
    // Promotions whose condition does not hold: their rows are read and summed only.
    for (int g = 45; g < 48; ++g) {
        // A line's AMOUNT is at most 7, so six lines sum to 42 at most and can never pass 100000.
        l.push_back(Json{{"LOGICALREF", ref}, {"CAMPCARDREF", 900 + ref}, {"CONDITEMCODE", grup(g) + "*"},
                         {"APPLYTYPE", 0},    {"LINETYPE", 3},           {"CONDITION", "P4>100000"},
                         {"FORMULA", "P4/5"}, {"CLAPPLYCOUNT", 1000},    {"UYG_SAYISI", 0},
                         {"ITEMREF", 55},     {"USREF", 3},              {"UOMREF", 5}});
        ++ref;
    }
    // General discounts over every line of the customer.
    for (int i = 0; i < 2; ++i) {
        // The first of the two rows gives 3 percent and the second 2. APPLYTYPE 1 is what sends
        // them down the general branch of hamUygula.
        l.push_back(Json{{"LOGICALREF", ref}, {"CAMPCARDREF", 900 + ref}, {"CONDITEMCODE", "*"},
                         {"APPLYTYPE", 1},    {"LINETYPE", 1},           {"CONDITION", "P25 > 10"},
                         {"FORMULA", i ? "P1 * 0.02" : "P1 * 0.03"},     {"CLAPPLYCOUNT", 1000},
                         {"UYG_SAYISI", 0}});
        ++ref;
    }
    return l;
}

// Reads the customer's working lines through the business layer, in insertion order by PK_ID. A
// failed read comes back as an empty optional, so hazirla can stop before anything is measured.
QCoro::Task<std::optional<LINE_DETAILS>> listele()
{
    BllSiparisDetay bll;
    DetayListeleArgs a;
    a.params = DbParams{Json(kCari)};
    DbResult<LINE_DETAILS> d = co_await bll.detayListele("ORDFICHEREF = -1 and CLIENTREF = ? ORDER BY PK_ID", 8, a);
    if (!d)
        co_return std::nullopt;
    co_return *d;
}

// Prepares everything both benchmarks share and stops with false at the first step that fails. The
// order matters: the deployment file is written before it is loaded, the lines are stored before
// they are read back, and the double listens before its address is recorded.
bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    QFile f(QevDeployment::dosyaYolu());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="})");
    // Closing flushes QFile's buffer, so the text is in the file before the deployment is loaded.
    f.close();
    QevDeployment::yukle();
    if (!QevSqlite::createAndOpenDatabase())
        return false;

    std::vector<Json> rows;
    for (int i = 0; i < kSatir; ++i) {
        M_ORDER_LINE l;
        // ORDFICHEREF -1 together with CLIENTREF is the filter of listele and of both raw selects;
        // a line with another value in either column would drop out of the measurement.
        l.set("ORDFICHEREF", -1);
        l.set("STOCKREF", 1000 + i);
        l.set("CLIENTREF", kCari);
        l.set("TRCODE", 8);
        l.set("LINENO_", i + 1);
        // Amounts run from 1 to 7 and prices start at 3.75, so no line has a zero value. hamUygula
        // divides by price times amount and depends on this.
        l.set("AMOUNT", 1 + i % 7);
        l.set("PRICE", 3.75 + i * 1.13);
        l.set("TPRICE", 3.75 + i * 1.13);
        l.set("VAT", i % 3 == 0 ? 10.0 : 20.0);
        l.set("VATINC", 0);
        for (const char *d : {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3"})
            l.set(d, 0.0);
        l.set("SITEID", 0);
        l.set("UOMREF", 5);
        l.set("USREF", 3);
        l.set("UINFO1", 1.0);
        l.set("UINFO2", 1.0);
        l.set("ARA_SATIS_ID", -1);
        // The number added keeps its twelve digits for each line, so the GUIDs are distinct and of
        // equal length.
        l.set("GUID", "5c1e9a7b-1d2f-4a3b-9c8d-" + std::to_string(100000000000 + i));
        // Neither these codes nor the S0 to S3 below begin with G, so a campaign code can only
        // take a line through its group.
        l.set("STOCK_CODE", "STK." + std::to_string(1000 + i));
        l.set("STOCK_NAME", "Ürün adı " + std::to_string(i) + " (500 g)");
        l.set("STOCK_GROUP_CODE", grup(i % kGrup));
        l.set("STOCK_SPECODE", "S" + std::to_string(i % 4));
        l.set("UNITLINE_CODE", "ADET");
        rows.push_back(l.toJson());
    }
    if (!BaseRepository("M_ORDER_LINE").bulkInsert(rows).ok())
        return false;

    g_sunucu = std::make_unique<RestDouble>();
    g_sunucu->setRecordLimit(4);
    g_kampanyalar = kampanyalar();
    g_sunucu->setDefault(kYol, RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", g_kampanyalar}}));
    QevLocalStorage depo;
    // The conditions run from left to right, so the double's address is asked for and stored only
    // once it is known to be listening.
    if (!g_sunucu->isListening() ||
        !QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(g_sunucu->baseUrl())}})) ||
        !QCoro::waitFor(depo.setLocalStorageString("token", QStringLiteral("gecerli"))))
        return false;
    Static::ayarlarJsonSistem()["LOGO_MODEL"] = 1;
    // A short list would make both sides look faster than they are, so anything but the full 300
    // lines ends the preparation.
    auto d = QCoro::waitFor(listele());
    if (!d || d->DETAYLAR.size() != size_t(kSatir))
        return false;
    g_toplamlar = *d;
    return true;
}

// CODE and SPECODE must equal the cari_kodu and cari_specode that hamIstek posts, so that both
// requests describe the same customer.
M_CLCARD musteri()
{
    return *M_CLCARD::fromJson(Json{{"LOGICALREF", kCari}, {"CODE", "120.07"}, {"SPECODE", "BAYI"}});
}

// ---- the floor -----------------------------------------------------------------------

// The request the engine makes, posted raw, its reply parsed.
QCoro::Task<Json> hamIstek(QNetworkAccessManager &nam)
{
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("cari_kodu"), QStringLiteral("120.07"));
    form.addQueryItem(QStringLiteral("cari_specode"), QStringLiteral("BAYI"));
    for (int i = 2; i <= 5; ++i)
        form.addQueryItem(QStringLiteral("cari_specode%1").arg(i), QStringLiteral("null"));
    // Column by column, not line by line: seven columns of 300 lines make 2,100 entries in one
    // comma-separated field. A missing text is sent as the word null, which keeps every line's
    // place.
    QStringList kodlar;
    for (const char *ad : {"STOCK_CODE", "STOCK_GROUP_CODE", "STOCK_SPECODE", "STOCK_SPECODE2", "STOCK_SPECODE3",
                           "STOCK_SPECODE4", "STOCK_SPECODE5"})
        for (const M_ORDER_LINE &s : g_toplamlar.DETAYLAR)
            kodlar << (s.getText(ad) ? toQString(*s.getText(ad)) : QStringLiteral("null"));
    form.addQueryItem(QStringLiteral("malzeme_kodu_array"), kodlar.join(QLatin1Char(',')));
    QNetworkRequest istek(g_sunucu->url(QString::fromLatin1(kYol)));
    istek.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *r = nam.post(istek, form.toString(QUrl::FullyEncoded).toUtf8());
    co_await qCoro(r).waitForFinished();
    const QByteArray govde = r->readAll();
    // The body has been copied out by now; the reply object itself is left for the event loop to
    // delete.
    r->deleteLater();
    // Parsing without exceptions turns a broken body into a discarded value, which is no object.
    // The answer is then an empty array, and BM_Taban notices it by its size.
    const Json j = Json::parse(govde.constData(), govde.constData() + govde.size(), nullptr, false);
    co_return j.is_object() && j.contains("SonucJSON") ? j["SonucJSON"] : Json::array();
}

double sayi(sqlite3_stmt *st, int c) { return sqlite3_column_double(st, c); }

// What the floor needs of a line after the read: the key for its update, price and amount for the
// sums, and the group to choose the discount column. The group is copied, since SQLite's text
// pointer does not outlive the next step.
struct HamSatir
{
    qint64 pk;
    double fiyat, miktar;
    std::string grup;
};

// The lines a statement gives, every column read; the few the floor computes with kept.
std::vector<HamSatir> oku(sqlite3_stmt *st, const std::vector<std::string> &adlar)
{
    // Positions are looked up by name because the statements select every column; adlar must
    // therefore list the columns in the statement's own order.
    int pk = -1, fiyat = -1, miktar = -1, grupKolon = -1;
    for (int c = 0; c < int(adlar.size()); ++c) {
        const std::string &a = adlar[size_t(c)];
        pk = a == "PK_ID" ? c : pk;
        fiyat = a == "PRICE" ? c : fiyat;
        miktar = a == "AMOUNT" ? c : miktar;
        grupKolon = a == "STOCK_GROUP_CODE" ? c : grupKolon;
    }
    std::vector<HamSatir> l;
    // Collects something from each value only so that the reads have a result; DoNotOptimize below
    // keeps the compiler from dropping them.
    size_t bayt = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < int(adlar.size()); ++c)
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: bayt += size_t(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: bayt += size_t(sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT: bayt += size_t(sqlite3_column_bytes(st, c)) + (sqlite3_column_text(st, c) ? 1 : 0); break;
            default: break;
            }
        const char *g = reinterpret_cast<const char *>(sqlite3_column_text(st, grupKolon));
        l.push_back({sqlite3_column_int64(st, pk), sayi(st, fiyat), sayi(st, miktar), g ? g : ""});
    }
    // A statement that has been stepped refuses new bindings until it is reset, and the same one
    // serves the next campaign row.
    sqlite3_reset(st);
    benchmark::DoNotOptimize(bayt);
    return l;
}

// Turns a campaign code into a LIKE pattern: "G07*" becomes "G07%", and a literal "A_1" becomes
// "A\_1". The backslash has to match the ESCAPE clause of the select in hamUygula.
std::string desen(const std::string &kod)
{
    std::string d;
    for (char c : kod) {
        if (c == '*')
            d += '%';
        else if (c == '%' || c == '_' || c == '\\')
            d += std::string("\\") + c;
        else
            d += c;
    }
    return d;
}

// The reads and updates of one application, raw; answers the lines written.
int hamUygula(const Json &liste)
{
    sqlite3 *db = QevSqlite::handle();
    // Prepared once per application and reused for each campaign row, then finalised together at
    // the end.
    sqlite3_stmt *secim = nullptr, *genel = nullptr, *yaz1 = nullptr, *yaz2 = nullptr, *yazGenel = nullptr;
    sqlite3_prepare_v2(db,
                       "select * from M_ORDER_LINE where ORDFICHEREF = ? and (STOCK_CODE LIKE ? ESCAPE '\\' or "
                       "STOCK_GROUP_CODE LIKE ? ESCAPE '\\' or STOCK_SPECODE4 LIKE ? ESCAPE '\\') and CLIENTREF = ?",
                       -1, &secim, nullptr);
    // The parameters stand the other way round here: customer first, then ORDFICHEREF, while the
    // select above begins with ORDFICHEREF and ends with the customer.
    sqlite3_prepare_v2(db, "select * from M_ORDER_LINE where CLIENTREF = ? and ORDFICHEREF = ?", -1, &genel, nullptr);
    sqlite3_prepare_v2(db, "update M_ORDER_LINE set DISCOUNT1 = ?, CAMPAIGNREFS1 = ?, CMPGLINEREF = ? where PK_ID = ?",
                       -1, &yaz1, nullptr);
    sqlite3_prepare_v2(db, "update M_ORDER_LINE set DISCOUNT2 = ?, CMPGLINEREF = ? where PK_ID = ?", -1, &yaz2,
                       nullptr);
    sqlite3_prepare_v2(db, "update M_ORDER_LINE set DISCOUNT1 = ? where PK_ID = ?", -1, &yazGenel, nullptr);
    // Taken from the first select, but valid for both, since each selects every column of the same
    // table.
    std::vector<std::string> adlar;
    for (int c = 0; c < sqlite3_column_count(secim); ++c)
        adlar.emplace_back(sqlite3_column_name(secim, c));
    int yazilan = 0;
    // The general discounts' condition is checked against this sum over the whole list, 1,197 for
    // the 300 lines prepared, so both of them apply.
    double toplamMiktar = 0;
    for (const M_ORDER_LINE &s : g_toplamlar.DETAYLAR)
        toplamMiktar += s.getReal("AMOUNT").value_or(0);
    for (const Json &k : liste) {
        const std::string kod = k["CONDITEMCODE"].get<std::string>();
        const std::string d = desen(kod);
        // Any other text falls through to 0.03. That covers the second general formula and also
        // the promotions' "P4/5", whose rate is never used.
        const double oran = k["FORMULA"].get<std::string>() == "P1 * 0.05" ? 0.05
                            : k["FORMULA"].get<std::string>() == "P1 * 0.10" ? 0.10
                            : k["FORMULA"].get<std::string>() == "P1 * 0.02" ? 0.02
                                                                              : 0.03;
        if (k["APPLYTYPE"] == 1) {
            if (!(toplamMiktar > 10))
                continue;
            sqlite3_bind_int64(genel, 1, kCari);
            sqlite3_bind_int64(genel, 2, -1);
            const auto satirlar = oku(genel, adlar);
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (const HamSatir &s : satirlar) {
                // The discount amount as a percentage of the line's value: for price 3.75, amount
                // 1 and rate 0.03 it is 0.1125 / 3.75 * 100 = 3.
                sqlite3_bind_double(yazGenel, 1, s.fiyat * s.miktar * oran / (s.fiyat * s.miktar) * 100);
                sqlite3_bind_int64(yazGenel, 2, s.pk);
                sqlite3_step(yazGenel);
                sqlite3_reset(yazGenel);
                ++yazilan;
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            continue;
        }
        sqlite3_bind_int64(secim, 1, -1);
        // One pattern goes to all three LIKE parameters, so a code may match the item, its group
        // or its fourth special code.
        for (int i = 2; i <= 4; ++i)
            sqlite3_bind_text(secim, i, d.c_str(), int(d.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(secim, 5, kCari);
        const auto satirlar = oku(secim, adlar);
        // The sums the conditions look at. For G07 the amounts are 1 to 6, together 21, and the
        // net value is well over 10, so its six lines get 5 percent.
        double miktar = 0, net = 0;
        for (const HamSatir &s : satirlar) {
            miktar += s.miktar;
            net += s.fiyat * s.miktar;
        }
        if (k["LINETYPE"] != 1)
            continue; // the promotions' condition does not hold
        const bool kosul = k["CONDITION"] == "P4>0" ? miktar > 0 : miktar > 1 && net > 10;
        if (!kosul)
            continue;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const HamSatir &s : satirlar) {
            const double yuzde = s.fiyat * s.miktar * oran / (s.fiyat * s.miktar) * 100;
            // Equality means the code had no asterisk. "G06" equals its lines' group and goes to
            // DISCOUNT2, while "G07*" differs from "G07" and goes to DISCOUNT1, with the campaign
            // card's reference beside it.
            if (s.grup == kod) {
                sqlite3_bind_double(yaz2, 1, yuzde);
                sqlite3_bind_int64(yaz2, 2, k["LOGICALREF"].get<qint64>());
                sqlite3_bind_int64(yaz2, 3, s.pk);
                sqlite3_step(yaz2);
                sqlite3_reset(yaz2);
            } else {
                sqlite3_bind_double(yaz1, 1, yuzde);
                sqlite3_bind_int64(yaz1, 2, k["CAMPCARDREF"].get<qint64>());
                sqlite3_bind_int64(yaz1, 3, k["LOGICALREF"].get<qint64>());
                sqlite3_bind_int64(yaz1, 4, s.pk);
                sqlite3_step(yaz1);
                sqlite3_reset(yaz1);
            }
            ++yazilan;
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt *st : {secim, genel, yaz1, yaz2, yazGenel})
        sqlite3_finalize(st);
    // With the prepared data this is 870: 45 groups of six lines, and 300 lines for each of the
    // two general discounts.
    return yazilan;
}

// Has to be registered before BM_KampanyaUygula, which divides by the mean left in g_tabanMs. The
// library may call this function several times with growing iteration counts; the last call's mean
// remains.
void BM_Taban(benchmark::State &state)
{
    QNetworkAccessManager nam;
    double toplam = 0, istek = 0;
    int yazilan = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const Json liste = QCoro::waitFor(hamIstek(nam));
        const auto t1 = Clock::now();
        // A failed request yields an empty list, and applying nothing would give a floor far too
        // low; the run is ended with an error instead.
        if (liste.size() != g_kampanyalar.size()) {
            state.SkipWithError("the campaign rows did not come");
            break;
        }
        yazilan = hamUygula(liste);
        const auto t2 = Clock::now();
        toplam += ms(t0, t2);
        istek += ms(t0, t1);
    }
    // At least one, so that a run stopped before its first full iteration does not divide by zero.
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    g_tabanMs = toplam / n;
    g_istekMs = istek / n;
    state.counters["taban_ms"] = g_tabanMs;
    state.counters["istek_ms"] = g_istekMs;
    state.counters["yazilan"] = yazilan;
}
BENCHMARK(BM_Taban)->Unit(benchmark::kMillisecond);

// The application by the engine, with a 10 ms timer ticking beside it.
void BM_KampanyaUygula(benchmark::State &state)
{
    double toplam = 0, enUzun = 0;
    const M_CLCARD cari = musteri();
    for (auto _ : state) {
        QTimer tik;
        auto son = Clock::now();
        double bosluk = 0;
        // Each tick measures the time since the previous one. When something holds up the event
        // loop the tick comes late, and the delay shows as a longer gap.
        QObject::connect(&tik, &QTimer::timeout, [&] {
            const auto simdi = Clock::now();
            bosluk = std::max(bosluk, ms(son, simdi));
            son = simdi;
        });
        tik.start(10);
        BllKampanya k;
        const auto t0 = Clock::now();
        // The first gap counts from the start of the application, not from the moment the timer
        // was set up.
        son = t0;
        const Json sonuc = QCoro::waitFor(k.kampanyaUygula(cari, g_toplamlar, 8, 2));
        const auto t1 = Clock::now();
        // The stretch after the last tick counts as well. If the application never returned to the
        // event loop, no tick would fire, and its whole duration is reported as the gap.
        bosluk = std::max(bosluk, ms(son, t1));
        tik.stop();
        toplam += ms(t0, t1);
        enUzun = std::max(enUzun, bosluk);
        // An application that leaves its working list empty would be timed as a very quick one, so
        // it is reported as an error.
        if (!sonuc.is_array() || k.calismaListesi().empty()) {
            state.SkipWithError("no campaign was applied");
            break;
        }
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double uygulama = toplam / n;
    state.counters["uygulama_ms"] = uygulama;
    state.counters["en_uzun_bosluk_ms"] = enUzun;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    state.counters["hedef"] = 3;
    // The ratio is missing when only this benchmark was selected, since no floor has been measured
    // then.
    if (g_tabanMs > 0)
        state.counters["taban_orani"] = uygulama / g_tabanMs;
    auto yazilan = QevSqlite::query("select count(*) AS N from M_ORDER_LINE where CMPGLINEREF is not null");
    if (yazilan && !yazilan->empty())
        state.counters["indirimli_satir"] = double(yazilan->front().value("N", 0));
}
BENCHMARK(BM_KampanyaUygula)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The double goes with the application, before the event dispatcher.
    return benchCalistir(argc, argv, [](QTemporaryDir &dir) {
        // Registered before the preparation, so the double is also released when hazirla stops
        // half-way; if it was never created, the reset does nothing.
        qAddPostRoutine([] { g_sunucu.reset(); });
        return hazirla(dir);
    });
}
