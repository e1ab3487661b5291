// The day's end of a salesman with no stored end-of-day date (1999 days of movements): the
// point of sale's item movements, 200,000 rows from "/Raporlar/DetayliStokHareketleri", and
// the end-of-day screen's report, 50,000 rows from "/Raporlar/GunSonu", each served by the
// tests' REST double in a thread of its own.
//
//   - `BM_StokHareketleri`: `PerakendeBack::gunSonuStokHareketToplamlariGetir` (request,
//     the reply decoded by the HTTP client's worker, the totals per item and unit), with the
//     overlay over a shown window.
//   - `BM_GunSonuRaporu`: what `GunSonuPage` does with its reply before drawing:
//     `GunSonuPage::raporGetir` (the request through `QevHttp`, the rows grouped into
//     operation totals, customer blocks and their lines by the reply's decoder as it reads
//     them, with the decimal places read before on this thread).
//   - The floor of each, in the same run: the same request with a bare
//     QNetworkAccessManager and a simdjson on-demand walk of the reply that makes the same
//     sums (per item and unit; per operation, per customer and per operation-currency).
//
// Counters: `taban_orani` (goal 2 at most), `bellek_tepe_orani` (the growth of the resident
// memory over the reply's size; goal under 3), `en_uzun_durak_ms` (longest gap of a 10 ms
// timer during the program's step; goal 100 at most), the sums checked equal to the floor's.
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "boslukolcer.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "pages/belge_islemleri/perakende/perakendeback.h"
#include "pages/gunsonu/gunsonupage.h"

#include <QApplication>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <simdjson.h>
#include <string>
#include <unordered_map>

namespace {

constexpr int kHareket = 200000;
constexpr int kRapor = 50000;
QByteArray g_hareketler, g_rapor;

QByteArray zarfla(Json satirlar)
{
    const Json zarf{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", std::move(satirlar)}, {"SonucEx", nullptr},
                    {"SonucJSON2", nullptr}};
    return QByteArray::fromStdString(zarf.dump());
}

// 2,000 items, each sold in one or two units; the rows as the server lists them.
QByteArray hareketYaniti()
{
    Json satirlar = Json::array();
    for (int i = 0; i < kHareket; ++i) {
        const int urun = (i * 7919) % 2000;
        const bool koli = urun % 3 == 0 && i % 2 == 0;
        satirlar.push_back(Json{{"DATE_", "2026-12-16T10:00:00"},
                                {"FICHENO", "PRK" + std::to_string(100000 + i / 5)},
                                {"TRCODE", 7},
                                {"ITEM_CODE", "URN." + std::to_string(urun)},
                                {"ITEM_NAME", "Ürün " + std::to_string(urun) + " Çeşit"},
                                {"BIRIM_ADI", koli ? "KOLI" : "ADET"},
                                {"AMOUNT", double(1 + i % 7)},
                                {"PRICE", 12.5 + urun % 40},
                                {"LINENET", double(1 + i % 7) * (12.5 + urun % 40)},
                                {"CLIENT_NAME", "Müşteri " + std::to_string(i % 500)}});
    }
    return zarfla(std::move(satirlar));
}

// 800 customers, four operations, two currencies.
QByteArray raporYaniti()
{
    const char *islemler[] = {"Perakende Satış", "Tahsilat", "Satış İadesi", "Sipariş"};
    const qint64 kodlar[] = {1, 2, 850, 8};
    Json satirlar = Json::array();
    for (int i = 0; i < kRapor; ++i) {
        const int k = i % 4;
        satirlar.push_back(Json{{"ISLEM_ADI", islemler[k]},
                                {"TRCODE", kodlar[k]},
                                {"TRCURR", i % 9 == 0 ? 1 : 0},
                                {"CL_DEFINITION", "Cari " + std::to_string((i * 31) % 800) + " Tic. Ltd. Şti."},
                                {"AMOUNT", double((i * 7919) % 100000) / 100.0},
                                {"FICHENO", "F" + std::to_string(i)}});
    }
    return zarfla(std::move(satirlar));
}

QByteArray hamGetir(QNetworkAccessManager &nam, const QString &adres, const char *yol)
{
    QNetworkRequest r(QUrl(adres + QStringLiteral("/api") + QString::fromLatin1(yol)));
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *y = nam.post(r, QByteArrayLiteral("satis_personel_id=701"));
    QTest::qWaitFor([y] { return y->isFinished(); }, 60000);
    QByteArray b = y->readAll();
    y->deleteLater();
    return b;
}

double nsOlc(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// The floor's sums of the movements: Σ AMOUNT and Σ LINENET per (item code, unit).
std::pair<size_t, double> hareketTabani(const QByteArray &b)
{
    simdjson::ondemand::parser parser;
    simdjson::padded_string p(b.constData(), size_t(b.size()));
    auto doc = parser.iterate(p);
    struct Toplam
    {
        double miktar = 0, tutar = 0;
    };
    std::unordered_map<std::string, Toplam> gruplar;
    std::vector<std::string> sira;
    for (auto satir : doc["SonucJSON"].get_array()) {
        std::string kod, birim;
        double miktar = 0, tutar = 0;
        for (auto f : satir.get_object()) {
            const std::string_view k = f.unescaped_key().value();
            if (k == "ITEM_CODE")
                kod = std::string(f.value().get_string().value());
            else if (k == "BIRIM_ADI")
                birim = std::string(f.value().get_string().value());
            else if (k == "AMOUNT")
                miktar = f.value().get_double().value();
            else if (k == "LINENET")
                tutar = f.value().get_double().value();
        }
        std::string anahtar = std::move(kod);
        anahtar.push_back('\0');
        anahtar += birim;
        auto [it, yeni] = gruplar.try_emplace(anahtar);
        if (yeni)
            sira.push_back(anahtar);
        it->second.miktar += miktar;
        it->second.tutar += tutar;
    }
    double toplam = 0;
    for (const std::string &a : sira)
        toplam += gruplar[a].tutar;
    return {sira.size(), toplam};
}

// The floor's sums of the report: per operation, per customer and per customer line
// (operation-currency).
std::pair<size_t, double> raporTabani(const QByteArray &b)
{
    simdjson::ondemand::parser parser;
    simdjson::padded_string p(b.constData(), size_t(b.size()));
    auto doc = parser.iterate(p);
    std::unordered_map<std::string, double> islemler;
    std::unordered_map<std::string, std::unordered_map<std::string, double>> cariler;
    for (auto satir : doc["SonucJSON"].get_array()) {
        std::string islem, cari;
        std::int64_t doviz = 0;
        double tutar = 0;
        for (auto f : satir.get_object()) {
            const std::string_view k = f.unescaped_key().value();
            if (k == "ISLEM_ADI")
                islem = std::string(f.value().get_string().value());
            else if (k == "CL_DEFINITION")
                cari = std::string(f.value().get_string().value());
            else if (k == "TRCURR")
                doviz = f.value().get_int64().value();
            else if (k == "AMOUNT")
                tutar = std::round(f.value().get_double().value() * 100) / 100;
        }
        islemler[islem] += tutar;
        cariler[cari][islem + "-" + std::to_string(doviz)] += tutar;
    }
    size_t satir = 0;
    for (const auto &[c, s] : cariler)
        satir += s.size();
    double toplam = 0;
    for (const auto &[i, t] : islemler)
        toplam += t;
    return {satir, toplam};
}

void sayaclar(benchmark::State &state, double program, double taban, double tepeMb, double yanitBayt, double enUzun)
{
    const double n = double(state.iterations());
    state.counters["program_ms"] = program / n / 1e6;
    state.counters["taban_ms"] = taban / n / 1e6;
    state.counters["taban_orani"] = program / taban;
    state.counters["hedef"] = 2;
    state.counters["yanit_mb"] = yanitBayt / 1e6;
    state.counters["bellek_tepe_orani"] = tepeMb * 1e6 / yanitBayt;
    state.counters["bellek_tepe_orani_siniri"] = 3;
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

void BM_StokHareketleri(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) {
        d.setDefault(QStringLiteral("/api/Raporlar/DetayliStokHareketleri"), RestReply(200, g_hareketler));
    });
    QCoro::waitFor(QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
    QNetworkAccessManager nam;
    QWidget pencere;
    pencere.resize(1000, 800);
    pencere.show();
    QCoreApplication::processEvents();
    double program = 0, taban = 0, enUzun = 0, tepe = 0;
    for (auto _ : state) {
        std::pair<size_t, double> beklenen;
        taban += nsOlc([&] { beklenen = hareketTabani(hamGetir(nam, sv.adres(), "/Raporlar/DetayliStokHareketleri")); });
        PerakendeBack back;
        std::optional<Json> sonuc;
        BellekTepesi bellek;
        BoslukOlcer olcer;
        program += nsOlc([&] {
            auto t = back.gunSonuStokHareketToplamlariGetir(&pencere, 701, QDateTime::currentDateTime().addDays(-1999));
            sonuc = QCoro::waitFor(std::move(t));
        });
        enUzun = std::max(enUzun, olcer.durdur());
        tepe = std::max(tepe, bellek.durdur());
        double toplam = 0;
        if (sonuc)
            for (const Json &g : *sonuc)
                toplam += QevAlan::ondalik(g, "TOPLAM_TUTAR").value_or(0);
        if (!sonuc || sonuc->size() != beklenen.first || std::abs(toplam - beklenen.second) > 1e-3 * beklenen.second) {
            state.SkipWithError("the program's totals are not the floor's");
            return;
        }
        state.counters["grup"] = double(beklenen.first);
    }
    sayaclar(state, program, taban, tepe, double(g_hareketler.size()), enUzun);
}

void BM_GunSonuRaporu(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) { d.setDefault(QStringLiteral("/api/Raporlar/GunSonu"), RestReply(200, g_rapor)); });
    QCoro::waitFor(QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
    QNetworkAccessManager nam;
    double program = 0, taban = 0, enUzun = 0, tepe = 0;
    for (auto _ : state) {
        std::pair<size_t, double> beklenen;
        taban += nsOlc([&] { beklenen = raporTabani(hamGetir(nam, sv.adres(), "/Raporlar/GunSonu")); });
        QevHttp http;
        GunSonuPage::Gruplar g;
        BellekTepesi bellek;
        BoslukOlcer olcer;
        program += nsOlc([&] {
            const Json form{{"aranan", ""}, {"tarih", "2021-06-27 00:00:00.000"}, {"tarih2", "2026-12-17 00:00:00.000"},
                            {"satisElemanID", "701"}};
            auto t = GunSonuPage::raporGetir(http, form, Ortak::ondalikHaneSayisi());
            g = QCoro::waitFor(std::move(t)).value_or(GunSonuPage::Gruplar());
        });
        enUzun = std::max(enUzun, olcer.durdur());
        tepe = std::max(tepe, bellek.durdur());
        double toplam = 0;
        for (const Json &t : g.islemToplamlari)
            toplam += QevAlan::ondalik(t, "TOTAL").value_or(0);
        if (g.cariSatirlari.size() != beklenen.first || std::abs(toplam - beklenen.second) > 1e-3 * beklenen.second) {
            state.SkipWithError("the program's groups are not the floor's");
            return;
        }
        state.counters["satir"] = double(beklenen.first);
    }
    sayaclar(state, program, taban, tepe, double(g_rapor.size()), enUzun);
}

} // namespace

BENCHMARK(BM_StokHareketleri)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GunSonuRaporu)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()))
            return false;
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        g_hareketler = hareketYaniti();
        g_rapor = raporYaniti();
        return !g_hareketler.isEmpty() && !g_rapor.isEmpty();
    });
}
