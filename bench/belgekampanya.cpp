// The document editor's whole-document work on a 300-line new order, shown offscreen:
// `BM_SunucuKampanyasi` applies the ERP's campaigns in server mode (the REST double, in a
// thread of its own, answers the priced document with 300 item rows, every third followed
// by a discount row): the new lines are built under a list of their own and take the old
// lines' place in one transaction, the list reloaded once. Each pass starts on a settled
// window (the last pass's redraw done, outside the timer). `BM_DuzenlemeBitir` ends edit mode, storing each of the
// 300 lines from its map, one after the other.
// Their floor, measured in the same run (`BM_Taban`): the same 300 lines written with raw
// sqlite3 upserts, one prepared statement, in one transaction.
// `BM_SunucuTabani` is the part of the campaign that the raw inserts leave out and no
// program can skip: the same request (the body the editor sent, as the double recorded it)
// posted raw to the double and its answer walked with simdjson, the nested answer text
// parsed and walked as well. `durust_oran` of the campaign is against that plus the inserts.
// Counters: taban_orani (the work / the floor, goal 3 at most), en_uzun_bosluk_ms (the
// longest gap between two ticks of a 10 ms timer during the work, goal under 100),
// satir (lines after the work).
// `BM_Taramalar` scans the 300 items one after another into another customer's empty new
// order, each add shown as a scan shows it: `tarama10_ms` and `tarama300_ms` the scans
// around the 10th and the last ten (each averaged), `son_ilk_orani` their ratio (linear cost: 1.5 at most).
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "models/m_order_line.h"
#include "pages/fatura_fis/faturafisdurumu.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "pages/fatura_fis/faturafissatirlistesi.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <simdjson.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

constexpr int kSatir = 300;
constexpr qint64 kCari = 7;
constexpr qint64 kTaramaCarisi = 8; // the customer of the scans, without lines
const char *const kYol = "/api/Belge/SiparisKaydet";

std::unique_ptr<BenchSunucu> g_sunucu;
double g_tabanMs = 0;
double g_sunucuTabanMs = 0;

bool calistir(const char *sql) { return sqlite3_exec(QevSqlite::handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

Json satir(int i)
{
    M_ORDER_LINE l;
    l.set("ORDFICHEREF", -1);
    l.set("STOCKREF", 1000 + i);
    l.set("CLIENTREF", kCari);
    l.set("TRCODE", 1);
    l.set("AMOUNT", 1 + i % 7);
    l.set("PRICE", 3.75 + i * 1.13);
    l.set("TPRICE", 3.75 + i * 1.13);
    l.set("VAT", 20.0);
    l.set("VATINC", 0);
    l.set("PRCURR", 160);
    for (const char *d : {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3"})
        l.set(d, 0.0);
    l.set("SITEID", 0);
    l.set("UOMREF", 5);
    l.set("USREF", 3);
    l.set("UINFO1", 1.0);
    l.set("UINFO2", 1.0);
    l.set("STOCK_CODE", "STK." + std::to_string(1000 + i));
    l.set("STOCK_NAME", "Ürün adı " + std::to_string(i) + " (500 g)");
    l.set("LINEEXP", "");
    return l.toJson();
}

// The ERP's transaction rows for the document: an item row per line, every third with a
// discount row after it.
Json erpSatirlari()
{
    Json kalemler = Json::array();
    for (int i = 0; i < kSatir; ++i) {
        kalemler.push_back(Json{{"TYPE", 0}, {"STOCKREF", 1000 + i}, {"UOMREF", 5}});
        if (i % 3 == 0)
            kalemler.push_back(Json{{"TYPE", 2}, {"DISCOUNT_RATE", 5.0}});
    }
    const Json ciftler = Json::array({{{"Name", "Result"}, {"Value", {{"TRANSACTIONS", {{"items", kalemler}}}}}}});
    return Json{{"Sonuc", 1},
                {"SonucMesaji", ""},
                {"SonucEx", {{"SiparisIslemleri", {{"RestSonuc", Json::array({{{"SonucMesaji", ciftler.dump()}}})}}}}}};
}

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    QFile f(QevDeployment::dosyaYolu());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="})");
    f.close();
    QevDeployment::yukle();
    if (!QevSqlite::createAndOpenDatabase())
        return false;

    // The items of the lines, in unit 5 of unit set 3, with a sales price each.
    BaseRepository::UpsertArgs ekle;
    ekle.insert = true;
    std::vector<Json> urunler, birimler, fiyatlar;
    for (int i = 0; i < kSatir; ++i) {
        const int ref = 1000 + i;
        urunler.push_back(Json{{"LOGICALREF", ref}, {"CODE", "STK." + std::to_string(ref)},
                               {"NAME", "Ürün adı " + std::to_string(i) + " (500 g)"}, {"UNITSETREF", 3},
                               {"CIKIS", 100.0}, {"VAT", 20.0}, {"CARDTYPE", 1}, {"TRACKTYPE", 0}, {"CANCONFIGURE", 0}});
        birimler.push_back(Json{{"LOGICALREF", ref * 10 + 5}, {"ITEMREF", ref}, {"UNITLINEREF", 5}, {"CONVFACT1", 1},
                                {"CONVFACT2", 1}, {"WEIGHT", 0.5}});
        fiyatlar.push_back(Json{{"LOGICALREF", ref}, {"CARDREF", ref}, {"PTYPE", 2}, {"ACTIVE", 0}, {"UOMREF", 5},
                                {"PAYPLANREF", 0}, {"PRICE", 4.5}, {"CURRENCY", 160}, {"INCVAT", 0},
                                {"CLIENTCODE", ""}, {"CLSPECODE", ""}, {"UNITCONVERT", 0}, {"PRIORITY", 0}});
    }
    if (!BaseRepository("M_ITEMS").bulkInsert(urunler).ok() || !BaseRepository("M_ITEM_UNIT").bulkInsert(birimler).ok() ||
        !BaseRepository("M_ITEM_PRICE_LIST").bulkInsert(fiyatlar).ok() ||
        !BaseRepository("M_UNITSETL")
             .bulkInsert({Json{{"LOGICALREF", 5}, {"CODE", "AD"}, {"NAME", "ADET"}, {"MAINUNIT", 1}}})
             .ok() ||
        !BaseRepository("M_CLCARD").bulkInsert({Json{{"LOGICALREF", kCari}, {"CODE", "C7"}, {"DEFINITION_", "Deniz Market"}},
                                                Json{{"LOGICALREF", kTaramaCarisi}, {"CODE", "C8"}, {"DEFINITION_", "Ada Büfe"}}}).ok() ||
        !QCoro::waitFor(BllViewStokKarti().createStokKartiView(true)))
        return false;
    std::vector<Json> satirlar;
    for (int i = 0; i < kSatir; ++i)
        satirlar.push_back(satir(i));
    if (!BaseRepository("M_ORDER_LINE").bulkInsert(satirlar).ok())
        return false;

    const Json cevap = erpSatirlari();
    g_sunucu = std::make_unique<BenchSunucu>([&](RestDouble &sv) {
        sv.setRecordLimit(4);
        sv.setDefault(QString::fromLatin1(kYol), RestReply::json(cevap));
    });
    QevLocalStorage depo;
    if (!QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(g_sunucu->adres())}})) ||
        !QCoro::waitFor(depo.setLocalStorageString("token", QStringLiteral("gecerli"))) ||
        !QCoro::waitFor(depo.setLocalStorageString("personel", QStringLiteral(R"({"ID":4,"AUTH_ID":1,"WAREHOUSE_REF":2})"))))
        return false;
    Static::ayarlarJsonSistem()["LOGO_MODEL"] = 2;
    Static::ayarlarJsonSistem()["REST_SERVIS_AYARLARI"]["KAMPANYA_UYGULAMA_TURU"] = 1;
    return true;
}

// The editor on the customer's new order, shown with its rows built.
FaturaFisIslemleriPage *editor()
{
    static QPointer<FaturaFisIslemleriPage> p;
    if (!p) {
        M_CLCARD cari;
        cari.set("LOGICALREF", kCari);
        cari.set("CODE", "C7");
        cari.set("DEFINITION_", "Deniz Market");
        p = new FaturaFisIslemleriPage(cari, 1, 1);
        p->resize(480, 900);
        p->show();
        while (p->durum()->satirSayisi != kSatir || !p->satirListesi()->tamamlandi())
            QCoreApplication::processEvents();
    }
    return p;
}

// What the window still owes the last pass (its redraw, the lines' heights) done before
// the next begins: a pass pays for its own drawing only.
void pencereDinlensin(FaturaFisIslemleriPage *p)
{
    while (!p->satirListesi()->tamamlandi())
        QCoreApplication::processEvents();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void BM_Taban(benchmark::State &state)
{
    std::vector<Json> satirlar;
    for (int i = 0; i < kSatir; ++i)
        satirlar.push_back(satir(i));
    std::vector<std::string> adlar;
    {
        // The table's own columns of the line's map.
        sqlite3_stmt *kolonlar = nullptr;
        sqlite3_prepare_v2(QevSqlite::handle(), "SELECT * FROM M_ORDER_LINE LIMIT 0", -1, &kolonlar, nullptr);
        for (int c = 0; kolonlar && c < sqlite3_column_count(kolonlar); ++c) {
            const std::string ad = sqlite3_column_name(kolonlar, c);
            if (ad != "PK_ID" && satirlar[0].contains(ad))
                adlar.push_back(ad);
        }
        sqlite3_finalize(kolonlar);
    }
    std::string sql = "INSERT OR REPLACE INTO M_ORDER_LINE (PK_ID";
    for (const std::string &a : adlar)
        sql += ", " + a;
    sql += ") VALUES (?";
    for (size_t i = 0; i < adlar.size(); ++i)
        sql += ", ?";
    sql += ")";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(QevSqlite::handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(QevSqlite::handle()));
        return;
    }
    double toplam = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        calistir("BEGIN IMMEDIATE");
        for (int i = 0; i < kSatir; ++i) {
            sqlite3_bind_int64(st, 1, 900000 + i);
            int c = 2;
            for (const std::string &a : adlar) {
                const Json &v = satirlar[size_t(i)][a];
                if (v.is_number_integer())
                    sqlite3_bind_int64(st, c, v.get<qint64>());
                else if (v.is_number())
                    sqlite3_bind_double(st, c, v.get<double>());
                else if (v.is_string()) {
                    const std::string &s = v.get_ref<const std::string &>();
                    sqlite3_bind_text(st, c, s.data(), int(s.size()), SQLITE_TRANSIENT);
                } else
                    sqlite3_bind_null(st, c);
                ++c;
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        calistir("COMMIT");
        toplam += ms(t0, Clock::now());
        state.PauseTiming();
        calistir("DELETE FROM M_ORDER_LINE WHERE PK_ID >= 900000");
        state.ResumeTiming();
    }
    sqlite3_finalize(st);
    g_tabanMs = toplam / double(state.iterations());
    state.counters["taban_ms"] = g_tabanMs;
}
BENCHMARK(BM_Taban)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every value of a parsed answer visited; a text that holds JSON (the ERP's answer rides
// in one) parsed and visited as well, as the program has to.
size_t yuru(simdjson::dom::parser &ic, simdjson::dom::element e)
{
    size_t n = 1;
    switch (e.type()) {
    case simdjson::dom::element_type::ARRAY:
        for (simdjson::dom::element c : e.get_array())
            n += yuru(ic, c);
        break;
    case simdjson::dom::element_type::OBJECT:
        for (auto [k, v] : e.get_object())
            n += k.size() + yuru(ic, v);
        break;
    case simdjson::dom::element_type::STRING: {
        const std::string_view t = e.get_string().value();
        if (!t.empty() && (t.front() == '[' || t.front() == '{')) {
            simdjson::dom::parser ici;
            simdjson::dom::element d;
            if (!ici.parse(t.data(), t.size()).get(d))
                n += yuru(ici, d);
        }
        n += t.size();
        break;
    }
    default: break;
    }
    return n;
}

void BM_SunucuTabani(benchmark::State &state)
{
    FaturaFisIslemleriPage *p = editor();
    // Once through the editor, for the body it sends.
    QCoro::waitFor(p->kampanyaUygula(false));
    RestRequest istek;
    g_sunucu->icinde([&](RestDouble &sv) { istek = sv.lastRequest(); });
    if (istek.body.isEmpty() || istek.path != QByteArray(kYol)) {
        state.SkipWithError("the editor sent no campaign request");
        return;
    }
    QUrl adres(g_sunucu->adres());
    adres.setPath(QString::fromUtf8(istek.path));
    QNetworkAccessManager nam;
    double toplam = 0;
    size_t degerler = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QNetworkRequest r(adres);
        for (const auto &[ad, deger] : istek.headers)
            if (ad.compare("Content-Type", Qt::CaseInsensitive) == 0 || ad.compare("Authorization", Qt::CaseInsensitive) == 0)
                r.setRawHeader(ad, deger);
        QNetworkReply *y = nam.post(r, istek.body);
        olayBekle([y] { return y->isFinished(); }, 30000);
        const QByteArray govde = y->readAll();
        y->deleteLater();
        simdjson::dom::parser parser;
        simdjson::dom::element kok;
        if (parser.parse(govde.constData(), size_t(govde.size())).get(kok)) {
            state.SkipWithError("the double's answer is no JSON");
            return;
        }
        degerler = yuru(parser, kok);
        toplam += ms(t0, Clock::now());
    }
    g_sunucuTabanMs = toplam / double(state.iterations());
    state.counters["sunucu_taban_ms"] = g_sunucuTabanMs;
    state.counters["govde_kb"] = double(istek.body.size()) / 1024;
    state.counters["deger"] = double(degerler);
}
BENCHMARK(BM_SunucuTabani)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SunucuKampanyasi(benchmark::State &state)
{
    FaturaFisIslemleriPage *p = editor();
    double toplam = 0, enUzun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pencereDinlensin(p);
        state.ResumeTiming();
        BoslukOlcer olcer;
        const auto t0 = Clock::now();
        QCoro::waitFor(p->kampanyaUygula(false));
        toplam += ms(t0, Clock::now());
        enUzun = std::max(enUzun, olcer.durdur());
    }
    const double ort = toplam / double(state.iterations());
    state.counters["uygulama_ms"] = ort;
    if (g_tabanMs > 0)
        state.counters["taban_orani"] = ort / g_tabanMs;
    if (g_tabanMs > 0 && g_sunucuTabanMs > 0)
        state.counters["durust_oran"] = ort / (g_tabanMs + g_sunucuTabanMs);
    state.counters["en_uzun_bosluk_ms"] = enUzun;
    state.counters["satir"] = p->durum()->satirSayisi;
}
BENCHMARK(BM_SunucuKampanyasi)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DuzenlemeBitir(benchmark::State &state)
{
    FaturaFisIslemleriPage *p = editor();
    double toplam = 0, enUzun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!p->durum()->duzenlemeModu)
            QCoro::waitFor(p->duzenlemeModuDegistir());
        while (!p->satirListesi()->tamamlandi())
            QCoreApplication::processEvents();
        state.ResumeTiming();
        BoslukOlcer olcer;
        const auto t0 = Clock::now();
        QCoro::waitFor(p->duzenlemeModuDegistir());
        toplam += ms(t0, Clock::now());
        enUzun = std::max(enUzun, olcer.durdur());
    }
    const double ort = toplam / double(state.iterations());
    state.counters["bitirme_ms"] = ort;
    if (g_tabanMs > 0)
        state.counters["taban_orani"] = ort / g_tabanMs;
    state.counters["en_uzun_bosluk_ms"] = enUzun;
    state.counters["satir"] = p->durum()->satirSayisi;
}
BENCHMARK(BM_DuzenlemeBitir)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Taramalar(benchmark::State &state)
{
    M_CLCARD cari;
    cari.set("LOGICALREF", kTaramaCarisi);
    cari.set("CODE", "C8");
    cari.set("DEFINITION_", "Ada Büfe");
    QPointer<FaturaFisIslemleriPage> p = new FaturaFisIslemleriPage(cari, 1, 1);
    p->resize(480, 900);
    p->show();
    while (!p->satirListesi()->tamamlandi())
        QCoreApplication::processEvents();
    std::vector<Json> urunler;
    for (int i = 0; i < kSatir; ++i) {
        const DbResult<Rows> r = BllViewStokKarti().stokGetirIDBazli(1000 + i);
        if (!r || r->empty()) {
            state.SkipWithError("no item row");
            delete p;
            return;
        }
        urunler.push_back(r->front());
    }
    double onuncu = 0, sonuncu = 0, enUzun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        calistir("DELETE FROM M_ORDER_LINE WHERE CLIENTREF = 8");
        QCoro::waitFor(p->duzenlemeModuDegistir()); // into edit mode and out: the list read again
        QCoro::waitFor(p->duzenlemeModuDegistir());
        state.ResumeTiming();
        BoslukOlcer olcer;
        for (int i = 0; i < kSatir; ++i) {
            const auto t0 = Clock::now();
            QCoro::waitFor(p->siparisDetayEkle(urunler[size_t(i)]));
            const double t = ms(t0, Clock::now());
            // Ten scans around the 10th and the last ten, each averaged.
            if (i >= 5 && i < 15)
                onuncu += t / 10;
            if (i >= kSatir - 10)
                sonuncu += t / 10;
            // The window's turn between two scans, as between two codes of a scanner: an
            // add that needs no wait ends without one.
            QCoreApplication::processEvents();
        }
        enUzun = std::max(enUzun, olcer.durdur());
    }
    const double kez = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["tarama10_ms"] = onuncu / kez;
    state.counters["tarama300_ms"] = sonuncu / kez;
    if (onuncu > 0)
        state.counters["son_ilk_orani"] = sonuncu / onuncu;
    state.counters["en_uzun_bosluk_ms"] = enUzun;
    state.counters["satir"] = p->durum()->satirSayisi;
    delete p;
}
BENCHMARK(BM_Taramalar)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        qAddPostRoutine([] { g_sunucu.reset(); });
        return hazirla(dir);
    });
}
