// The report screens with large replies. Later reports add their cases here.
//
// Customer movements: 100,000 rows of 16 fields under {"CariHareketleri": [...],
// "ToplamAlacak", "ToplamBorc"}, about 30 MB, served by the REST double in a thread of
// its own.
//   - `BM_CariHareketTaban` is the floor: the same body fetched raw from the double, walked
//     with simdjson on-demand (every key and value of every row), and one pass that makes
//     every cell's text of every row (the amount with its currency part, the day, the
//     region, the plain texts) straight from the walked values.
//   - `BM_CariHareketEkrani` is the screen's road: the report opened against the double up
//     to its totals and the grid's first paint in a shown window. `x_floor` against the
//     floor measured in the same run, goal ≤ 1.5; `en_uzun_durak_ms` (the longest gap of a
//     10 ms timer during the road) goal ≤ 100.
//   - `BM_CariHareketTablosu`: the grid given the stored rows and painted, alone, with the
//     gap it holds the window's thread for.
//
// The balance, turnover and maturity reports' own work on a worker, over the rows of a
// reply already in the row store (20,000 balances, 100,000 turnover lines, 20,000 maturity
// rows): `BM_Bakiyeler`, `BM_CiroGruplari`, `BM_Vadeler` against floors that read the same
// fields of the same stored rows and do the same sums and grouping raw in a hash map (and
// parse the same dates): `BM_BakiyeTaban`, `BM_CiroTaban`, `BM_VadeTaban`. `oran` goal ≤ 2,
// each side's shortest iteration. The balance floor keeps each shown row's place and its
// balance, which the grid shows beside the row's fields.
//
// Pending orders per salesman: 100,000 open order lines in the row store.
//   - `BM_BekleyenTaban` is the floor of the computed texts: every row's discount text read
//     with simdjson into "%a + %b", and the same five money texts (quantity, pending
//     quantity, unit price, net price, total weight) and two picked texts, kept in lists.
//     `BM_BekleyenMetinleri` is the screen's step (the texts written into the reply's own
//     store, which the step is given alone, as the screen is, then the kept rows copied into
//     the grid's store), `oran` goal ≤ 2; run on a worker as the screen runs it, with the longest
//     gap of the window's thread (`en_uzun_durak_ms`, goal ≤ 100).
//   - `BM_BekleyenIzgara/<is>`: sort, group by "Müşteri", a search word and the xlsx of the
//     report's grid (its dot and order-number cells drawn by painters) against the same on
//     a bare grid of the same rows and fields as plain texts (`BM_BekleyenYalin/<is>`),
//     `oran` goal ≤ 1.5.
// Location stamps: `BM_DamgaSirasi` orders 20,000 stamps newest first (the screen's step)
// against `BM_DamgaTaban`: the same dates parsed and `std::sort`ed, goal ≤ 1.5.
// Application log: `BM_LogListesi` shows 100,000 rows in the painted list (content and a
// paint, the window's loop run until the lines in sight are painted) against `BM_LogTaban`,
// the same rows' texts formatted raw, goal ≤ 1.5. `cizilen` counts the lines the last run
// painted and `satir` the list's rows.
// Order movements: `BM_SiparisGruplari` groups 100,000 lines of 5,000 item codes (three
// sums) against a raw hash grouping of the same fields (`BM_SiparisTaban`), goal ≤ 2.
//
// The grids of the balance, bank and stock movement screens (20,000 balances for the first) (100,000 rows each: bank movements of
// twelve fields, stock movements of thirteen): `BM_BankaIzgarasi` and `BM_StokIzgarasi`
// sort by an amount, group by a text column, add two search words and export the rows to
// xlsx on the screen's own grid (the page shown in a window, its rows given) and on a bare
// grid of the same columns over the same rows; one ratio per job (`sirala_orani`,
// `grupla_orani`, `ara_orani`, `xlsx_orani`), goal ≤ 1.5.
//
// The monthly income/expense pivot (`RaporSatirIslemleri::aylikPivot`, mode 0) of 100,000
// lines of 2,000 items against a raw hash pivot reading the same fields of the same stored
// lines (`BM_PivotTaban`); `oran` goal ≤ 2. It runs on a worker on the screen.
//
// Stock movements from the double (100,000 rows of 13 fields): `BM_StokHareketEkrani`, the
// report opened up to its grid's first paint, against `BM_StokHareketTaban` (the same bytes
// fetched raw, every value walked and every cell's text made); `x_floor` goal ≤ 1.5, gap
// ≤ 100 ms. `BM_KarlilikEkrani`: the profitability report of 200,000 lines opened the same
// way, its longest gap (goal ≤ 100 ms).
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "boslukolcer.h"
#include "ekranyolu.h"
#include "classes/ortak.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirgorunumu.h"
#include "classes/static.h"
#include "pages/raporlar/rapor_banka_kasa/bankaraporlari.h"
#include "pages/raporlar/rapor_cari_borc_alacak/cariborcalacakraporlaripage.h"
#include "pages/raporlar/rapor_cari_hareket/cariraporlaripage.h"
#include "pages/raporlar/rapor_konum/konumraporlaripage.h"
#include "pages/raporlar/rapor_log/raporlumarlogpage.h"
#include "pages/raporlar/rapor_siparis/raporplasiyerbazlibekleyensiparislerpage.h"
#include "classes/qevdatetime.h"
#include "ui/qwmodellistesi.h"
#include "pages/raporlar/rapor_karlilik/karlilikanaliziraporlaripage.h"
#include "pages/raporlar/rapor_stok/stokraporlaripage.h"
#include "qevtestdialogservice.h"
#include "ui/advancedtable/qwadvtableback.h"
#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"
#include "ui/advancedtable/qwadvancedtable.h"

#include <QApplication>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTableView>
#include <QTest>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <simdjson.h>
#include <string>
#include <map>
#include <unordered_map>

namespace {

constexpr int kHareket = 100000;
const char *const kYol = "/api/Raporlar/CariHareketRaporlari";
QByteArray g_hareketler;
double g_taban = 0;

// A case of the file's other part skips in a run that prepared the pending orders' data
// alone (QEV_BENCH_BOLUM=bekleyen), whose data it lacks.
bool hazir(benchmark::State &state, const void *veri)
{
    if (veri)
        return true;
    state.SkipWithError("prepared without QEV_BENCH_BOLUM=bekleyen");
    return false;
}

QByteArray hareketYaniti()
{
    const char *adlar[] = {"Kaya Market Ltd. Şti.", "Yıldız Bakkaliye", "Ege Toptan Gıda A.Ş.", "Çınar Kafe",
                           "Karadeniz Çay Üreticileri Koop.", "Güneş Gıda"};
    const char *islemler[] = {"Toptan Satış Faturası", "Çek Girişi", "Sipariş", "Nakit Tahsilat", "Kredi Kartı Fişi"};
    const int kodlar[] = {38, 61, -1, 1, 70};
    Json satirlar = Json::array();
    for (int i = 0; i < kHareket; ++i) {
        char tarih[32];
        std::snprintf(tarih, sizeof tarih, "2024-%02d-%02dT%02d:%02d:00", 1 + i % 12, 1 + (i * 3) % 28, i % 24,
                      (i * 7) % 60);
        const bool doviz = i % 10 == 0;
        satirlar.push_back(Json{{"MUSTERI_ADI", adlar[i % 6]},
                                {"MUSTERI_ID", 501 + i % 6},
                                {"HAREKET_TARIHI", tarih},
                                {"ISLEM_TIPI", islemler[i % 5]},
                                {"ISLEM_NO", "FAT-" + std::to_string(i)},
                                {"BELGE_NO", "BLG-" + std::to_string(i)},
                                {"TUTAR", double((i * 7919) % 10000000) / 100.0},
                                {"DOVIZ_KURU", doviz ? 34.32 : 1.0},
                                {"DOVIZ_ADI", doviz ? "USD" : "TL"},
                                {"DOVIZLI_TOPLAM", double((qint64(i) * 7919) % 100000) / 100.0},
                                {"SATIS_ELEMAN_ADI", i % 2 ? "Ahmet Yılmaz" : "Elif Demir"},
                                {"SEHIR", i % 3 ? "Ankara" : "İzmir"},
                                {"ULKE", "Türkiye"},
                                {"TR_CODE", kodlar[i % 5]},
                                {"KAYNAK_REF", 9000 + i},
                                {"SATIS_ELEMAN_ID", 701 + i % 2}});
    }
    const Json zarf{{"Sonuc", 1},
                    {"SonucMesaji", ""},
                    {"SonucJSON", {{"CariHareketleri", std::move(satirlar)}, {"ToplamAlacak", 1.5e8}, {"ToplamBorc", 2.5e8}}},
                    {"SonucEx", nullptr},
                    {"SonucJSON2", nullptr}};
    return QByteArray::fromStdString(zarf.dump());
}

double nsOlc(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

QByteArray hamGetir(QNetworkAccessManager &nam, const QString &adres)
{
    QNetworkRequest r(QUrl(adres + QString::fromLatin1(kYol)));
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *y = nam.post(r, QByteArrayLiteral("aranan="));
    QTest::qWaitFor([y] { return y->isFinished(); }, 60000);
    QByteArray b = y->readAll();
    y->deleteLater();
    return b;
}

// Every value of every row walked, and every cell's text made from the walked values.
size_t yuruVeBicimle(const QByteArray &govde)
{
    simdjson::ondemand::parser parser;
    simdjson::padded_string p(govde.constData(), size_t(govde.size()));
    auto doc = parser.iterate(p);
    size_t n = 0;
    for (auto satir : doc["SonucJSON"]["CariHareketleri"].get_array()) {
        double tutar = 0, kur = 0, dovizli = 0;
        std::string_view ad, tarih, islem, belge, eleman, sehir, ulke, doviz;
        for (auto f : satir.get_object()) {
            const std::string_view k = f.unescaped_key().value();
            auto v = f.value();
            if (v.type().value() == simdjson::ondemand::json_type::number) {
                const double d = v.get_double().value();
                if (k == "TUTAR")
                    tutar = d;
                else if (k == "DOVIZ_KURU")
                    kur = d;
                else if (k == "DOVIZLI_TOPLAM")
                    dovizli = d;
                n += size_t(d);
                continue;
            }
            const std::string_view s = v.get_string().value();
            n += s.size();
            if (k == "MUSTERI_ADI") ad = s;
            else if (k == "HAREKET_TARIHI") tarih = s;
            else if (k == "ISLEM_TIPI") islem = s;
            else if (k == "BELGE_NO") belge = s;
            else if (k == "SATIS_ELEMAN_ADI") eleman = s;
            else if (k == "SEHIR") sehir = s;
            else if (k == "ULKE") ulke = s;
            else if (k == "DOVIZ_ADI") doviz = s;
        }
        QString t = Ortak::formatMoney(tutar);
        if (kur > 1)
            t += QStringLiteral(" - ") + QString::fromUtf8(doviz.data(), qsizetype(doviz.size())) + QLatin1Char(' ')
                 + Ortak::formatMoney(dovizli);
        const QDate gun = QDate::fromString(QString::fromLatin1(tarih.data(), 10), Qt::ISODate);
        const QString hucreler[] = {QString::fromUtf8(ad.data(), qsizetype(ad.size())),
                                    gun.toString(QStringLiteral("dd.MM.yyyy")),
                                    QString::fromUtf8(islem.data(), qsizetype(islem.size())),
                                    QString::fromUtf8(belge.data(), qsizetype(belge.size())),
                                    t,
                                    QString::fromUtf8(eleman.data(), qsizetype(eleman.size())),
                                    QString::fromUtf8(sehir.data(), qsizetype(sehir.size())) + QLatin1Char('/')
                                        + QString::fromUtf8(ulke.data(), qsizetype(ulke.size())),
                                    QStringLiteral("*")};
        for (const QString &h : hucreler)
            n += size_t(h.size());
    }
    return n;
}

void BM_CariHareketTaban(benchmark::State &state)
{
    if (!hazir(state, g_hareketler.isEmpty() ? nullptr : g_hareketler.constData()))
        return;
    BenchSunucu sv([](RestDouble &d) { d.setDefault(QString::fromLatin1(kYol), RestReply(200, g_hareketler)); });
    QNetworkAccessManager nam;
    double toplam = 0;
    for (auto _ : state)
        toplam += nsOlc([&] {
            const QByteArray b = hamGetir(nam, sv.adres());
            benchmark::DoNotOptimize(yuruVeBicimle(b));
        });
    g_taban = toplam / double(state.iterations());
    state.counters["ms"] = g_taban / 1e6;
    state.counters["govde_mb"] = double(g_hareketler.size()) / 1e6;
}

void BM_CariHareketEkrani(benchmark::State &state)
{
    if (!hazir(state, g_hareketler.isEmpty() ? nullptr : g_hareketler.constData()))
        return;
    BenchSunucu sv([](RestDouble &d) { d.setDefault(QString::fromLatin1(kYol), RestReply(200, g_hareketler)); });
    {
        QevLocalStorage depo;
        QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
    }
    double program = 0, enUzun = 0;
    for (auto _ : state) {
        EkranYolu yol;
        CariRaporlariPage *p = yol.olc<CariRaporlariPage>(
            [] { return new CariRaporlariPage; },
            [](CariRaporlariPage *p) { return p->bekleyen() == 0 && p->satirlar(); },
            [](CariRaporlariPage *p) { return QList<QWidget *>{p->tablo()->govde()->viewport()}; }, 120000);
        program += yol.ns;
        enUzun = std::max(enUzun, yol.enUzunDurakMs);
        if (!p || p->satirlar()->satirSayisi() != size_t(kHareket)) {
            state.SkipWithError("the report did not show the reply's rows");
            return;
        }
    }
    const double ns = program / double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    if (g_taban > 0)
        state.counters["x_floor"] = ns / g_taban;
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["hedef"] = 1.5;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

// The screen's last step alone, on the window's thread: the grid given the rows of the
// reply (already in the row store) and painted. Its gap is the part of the road's gap that
// the screen's thread owns.
void BM_CariHareketTablosu(benchmark::State &state)
{
    if (!hazir(state, g_hareketler.isEmpty() ? nullptr : g_hareketler.constData()))
        return;
    auto c = QevHttpYuku::zarfCoz(g_hareketler, true, true);
    if (!c.zarf) {
        state.SkipWithError("the reply did not decode");
        return;
    }
    const RaporCevabi cevap = RaporlarBack::cevapOku(*c.zarf, "CariHareketleri", {"ToplamAlacak", "ToplamBorc"});
    if (!cevap.tamam) {
        state.SkipWithError("the rows were not read");
        return;
    }
    double toplam = 0, enUzun = 0;
    for (auto _ : state) {
        EkranYolu yol;
        auto *p = new CariRaporlariPage;
        yol.gosterVeBoya(p, {});
        EkranYolu::bekle([p] { return p->bekleyen() == 0; }, 60000);
        QCoreApplication::processEvents();
        BoslukOlcer olcer;
        toplam += nsOlc([&] {
            p->tablo()->setDepo(cevap.satirlar);
            QCoreApplication::processEvents();
            p->tablo()->govde()->viewport()->repaint();
        });
        enUzun = std::max(enUzun, olcer.durdur());
    }
    state.counters["ms"] = toplam / double(state.iterations()) / 1e6;
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

std::shared_ptr<const QevSatirDeposu> depoYap(const Json &satirlar)
{
    const Json zarf{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", satirlar}};
    const QByteArray govde = QByteArray::fromStdString(zarf.dump());
    auto c = QevHttpYuku::zarfCoz(govde, true, true);
    return c.zarf ? RaporlarBack::cevapOku(*c.zarf, {}, {}).satirlar : nullptr;
}

std::shared_ptr<const QevSatirDeposu> g_bakiye, g_ciro, g_vade, g_karlilik;
QByteArray g_karlilikGovde;
double g_bakiyeTaban = 0, g_ciroTaban = 0, g_vadeTaban = 0, g_karlilikTaban = 0;

void isVerisiHazirla()
{
    const char *sehirler[] = {"Ankara", "İzmir", "Bursa", "Çorum", "Eskişehir"};
    Json b = Json::array(), c = Json::array(), v = Json::array();
    for (int i = 0; i < 20000; ++i) {
        Json r{{"LOGICALREF", 1000 + i}, {"CODE", "120." + std::to_string(i)}, {"DEFINITION_", "Müşteri " + std::to_string(i)},
               {"CITY", sehirler[i % 5]}, {"SPECODE", i % 3 ? "MARKET" : "BAYI"}, {"CYPHCODE", "Y" + std::to_string(i % 7)},
               {"TELNRS1", "0312 000 00 00"}, {"DEBIT", double((qint64(i) * 7919) % 100000) / 100.0}};
        if (i % 4)
            r["CREDIT"] = double((i * 104729) % 100000) / 100.0;
        b.push_back(std::move(r));
        char gun[16];
        std::snprintf(gun, sizeof gun, "%02d.%02d.2024", 1 + i % 28, 1 + i % 12);
        v.push_back(Json{{"CARDREF", i % 500 == 0 ? -1 : 1000 + i}, {"NAME", "Müşteri " + std::to_string(i)},
                         {"CYPHCODE", "Y"}, {"SPECODE", "S"}, {"Borc_Bakiyesi", double(i)}, {"Borc_Gunu_Gecen", 1.5},
                         {"Borc_Gunu_Gelmeyen", 2.5}, {"Alacak_Bakiyesi", 3.5}, {"Alacak_Gunu_Gecen", 4.5},
                         {"Alacak_Gunu_gelmeyen", 5.5}, {"ENESKIBORC", "01.01.2023"}, {"ORTALAMA_VADETARIHI", gun}});
    }
    for (int i = 0; i < 100000; ++i)
        c.push_back(Json{{"CLCARD_CODE", "120." + std::to_string(i % 3000)},
                         {"CLCARD_DEFINITION_", "Müşteri " + std::to_string(i % 3000)},
                         {"CLCARD_SPECODE", "S"}, {"CLCARD_CYPHCODE", "Y"}, {"TRCODE", 8}, {"TOTAL", double(i % 1000) / 10.0}});
    // 200,000 profitability lines of 5,000 items, the twelve months as texts with a comma.
    Json k = Json::array();
    for (int i = 0; i < 200000; ++i) {
        Json r{{"ITMSC_CODE", "URN-" + std::to_string(i % 5000)}, {"ITMSC_NAME", "Malzeme " + std::to_string(i % 5000)}};
        for (const std::string &a : RaporSatirIslemleri::ayAnahtarlari()) {
            const int t = (i * 31 + int(a.size()) * 17) % 100000;
            r[a] = std::to_string(t / 100) + "," + std::to_string(t % 100);
        }
        k.push_back(std::move(r));
    }
    g_karlilik = depoYap(k);
    g_karlilikGovde = QByteArray::fromStdString(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", k}}.dump());
    g_bakiye = depoYap(b);
    g_ciro = depoYap(c);
    g_vade = depoYap(v);
}

double sayi(const QevSatirDeposu &d, size_t i, int s)
{
    const auto h = d.hucre(i, s);
    return h.tur == QevSatirDeposu::Tur::Tamsayi ? double(h.tamsayi) : h.tur == QevSatirDeposu::Tur::Gercek ? h.gercek : 0;
}

// The shortest run of the iterations: on a machine shared with other work one run that
// was put aside by the scheduler would otherwise decide the mean (floor and case alike).
template <class F>
double olc(benchmark::State &state, F &&f)
{
    double t = 0;
    for (auto _ : state) {
        const double n = nsOlc([&] { benchmark::DoNotOptimize(f()); });
        t = t == 0 ? n : std::min(t, n);
    }
    return t;
}

void BM_BakiyeTaban(benchmark::State &state)
{
    if (!hazir(state, g_bakiye.get()))
        return;
    const QevSatirDeposu &d = *g_bakiye;
    g_bakiyeTaban = olc(state, [&d] {
        // The rows the grid shows and the balance of each, which it shows beside their
        // fields.
        const int b = d.sutun("DEBIT"), a = d.sutun("CREDIT");
        std::vector<int> yerler;
        std::vector<double> bakiyeler;
        double toplam = 0;
        for (size_t i = 0; i < d.satirSayisi(); ++i) {
            const double k = sayi(d, i, b) - sayi(d, i, a);
            toplam += k;
            if (k != 0) {
                yerler.push_back(int(i));
                bakiyeler.push_back(k);
            }
        }
        return toplam + double(yerler.size()) + bakiyeler.back();
    });
    state.counters["ms"] = g_bakiyeTaban / 1e6;
}

// The screen is given the reply's rows alone, just decoded: each run gets such a store of
// its own, made before its clock starts, and adds BAKIYE to it in place.
void BM_Bakiyeler(benchmark::State &state)
{
    if (!hazir(state, g_bakiye.get()))
        return;
    double ns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<const QevSatirDeposu> d = QevSatirGorunumu::tumu(g_bakiye).kopya();
        RaporSatirIslemleri::Bakiyeler b;
        state.ResumeTiming();
        const double n = nsOlc([&] { b = RaporSatirIslemleri::bakiyeler(std::move(d)); });
        benchmark::DoNotOptimize(b.toplam);
        ns = ns == 0 ? n : std::min(ns, n);
    }
    state.counters["ms"] = ns / 1e6;
    if (g_bakiyeTaban > 0)
        state.counters["oran"] = ns / g_bakiyeTaban;
    state.counters["hedef"] = 2;
}

void BM_CiroTaban(benchmark::State &state)
{
    if (!hazir(state, g_ciro.get()))
        return;
    const QevSatirDeposu &d = *g_ciro;
    g_ciroTaban = olc(state, [&d] {
        const int g = d.sutun("CLCARD_DEFINITION_"), t = d.sutun("TOTAL");
        std::unordered_map<std::string_view, std::pair<size_t, double>> gruplar;
        for (size_t i = 0; i < d.satirSayisi(); ++i) {
            auto [it, yeni] = gruplar.try_emplace(d.hucre(i, g).metin, i, 0.0);
            it->second.second += sayi(d, i, t);
        }
        return gruplar.size();
    });
    state.counters["ms"] = g_ciroTaban / 1e6;
}

void BM_CiroGruplari(benchmark::State &state)
{
    if (!hazir(state, g_ciro.get()))
        return;
    const double ns = olc(state, [] {
        return RaporSatirIslemleri::grupla(*g_ciro, "CLCARD_DEFINITION_",
                                           {"CLCARD_CODE", "CLCARD_DEFINITION_", "CLCARD_SPECODE", "CLCARD_CYPHCODE"}, "TOTAL")
            ->satirSayisi();
    });
    state.counters["ms"] = ns / 1e6;
    if (g_ciroTaban > 0)
        state.counters["oran"] = ns / g_ciroTaban;
    state.counters["hedef"] = 2;
}

void BM_VadeTaban(benchmark::State &state)
{
    if (!hazir(state, g_vade.get()))
        return;
    const QevSatirDeposu &d = *g_vade;
    const QDateTime simdi(QDate(2024, 6, 1), QTime(12, 0));
    g_vadeTaban = olc(state, [&d, &simdi] {
        static const char *const alanlar[] = {"Borc_Bakiyesi", "Borc_Gunu_Gecen", "Borc_Gunu_Gelmeyen",
                                              "Alacak_Bakiyesi", "Alacak_Gunu_Gecen", "Alacak_Gunu_gelmeyen"};
        double toplam[6] = {0, 0, 0, 0, 0, 0};
        int s[6];
        for (int k = 0; k < 6; ++k)
            s[k] = d.sutun(alanlar[k]);
        const int ref = d.sutun("CARDREF"), vade = d.sutun("ORTALAMA_VADETARIHI");
        qint64 gunler = 0;
        for (size_t i = 0; i < d.satirSayisi(); ++i) {
            for (int k = 0; k < 6; ++k)
                toplam[k] += sayi(d, i, s[k]);
            if (d.hucre(i, ref).tamsayi == -1)
                continue;
            const std::string_view m = d.hucre(i, vade).metin;
            const QDate g = QDate::fromString(QString::fromLatin1(m.data(), qsizetype(m.size())), QStringLiteral("dd.MM.yyyy"));
            gunler += simdi.msecsTo(QDateTime(g, QTime(0, 0))) / 86400000;
        }
        return toplam[0] + double(gunler);
    });
    state.counters["ms"] = g_vadeTaban / 1e6;
}

void BM_Vadeler(benchmark::State &state)
{
    if (!hazir(state, g_vade.get()))
        return;
    const QDateTime simdi(QDate(2024, 6, 1), QTime(12, 0));
    const double ns = olc(state, [&simdi] { return RaporSatirIslemleri::vadeSatirlari(*g_vade, simdi)->satirSayisi(); });
    state.counters["ms"] = ns / 1e6;
    if (g_vadeTaban > 0)
        state.counters["oran"] = ns / g_vadeTaban;
    state.counters["hedef"] = 2;
}

// ---- pending orders and order movements -------------------------------------------------

constexpr int kBekleyen = 100000;
const char *const kBekleyenYol = "/api/Belge/PlasiyerBazliBekleyenSiparisler";
QByteArray g_bekleyenYaniti;
std::shared_ptr<const QevSatirDeposu> g_bekleyen, g_bekleyenMetinli, g_siparis;
double g_bekleyenTaban = 0, g_siparisTaban = 0;
std::map<std::string, double> g_yalin;

// The pending lines as the reply's body, written row by row (no list of maps is made).
QByteArray bekleyenGovdesi()
{
    const char *cariler[] = {"Kaya Market Ltd. Şti.", "Yıldız Bakkaliye", "Ege Toptan Gıda A.Ş.", "Çınar Kafe"};
    const char *indirimler[] = {"[]", "[{\\\"INDIRIM_ORANI\\\":10}]", "[{\\\"INDIRIM_ORANI\\\":10},{\\\"INDIRIM_ORANI\\\":5}]",
                                "[{\\\"INDIRIM_ORANI\\\":12.5},{\\\"INDIRIM_ORANI\\\":3},{\\\"INDIRIM_ORANI\\\":2}]"};
    std::string g = "{\"Sonuc\":1,\"SonucMesaji\":\"\",\"SonucJSON\":[";
    g.reserve(size_t(kBekleyen) * 420);
    auto sayi = [&g](double v) {
        char b[32];
        const auto r = std::to_chars(b, b + sizeof b, v);
        g.append(b, r.ptr);
    };
    auto tam = [&g](long v) {
        char b[24];
        const auto r = std::to_chars(b, b + sizeof b, v);
        g.append(b, r.ptr);
    };
    for (int i = 0; i < kBekleyen; ++i) {
        g += i ? ",{" : "{";
        g += "\"STATUS\":";
        tam(i % 3 == 0 ? 1 : i % 3 == 1 ? 4 : 2);
        g += ",\"TRCODE\":";
        tam(i % 7 == 0 ? 2 : 1);
        g += ",\"SIPARIS_FIS_NO\":\"SIP-";
        tam(i / 3);
        g += "\",\"DATE_\":\"2024-0";
        tam(1 + i % 9);
        g += "-1";
        tam(i % 10);
        g += "T10:30:00\",\"IS_DEFINITION\":\"Malzeme ";
        tam(i % 5000);
        g += "\",\"CARI_UNVAN\":\"";
        g += cariler[i % 4];
        g += "\",\"AMOUNT\":";
        sayi(double(1 + i % 50) + 0.5);
        g += ",\"SHIPPEDAMOUNT\":";
        tam(i % 5);
        g += ",\"BIRIM_ADI\":\"";
        g += i % 2 ? "Adet" : "KG";
        g += "\",\"PRICE\":";
        sayi(double((qint64(i) * 7919) % 100000) / 100.0);
        g += ",\"VATINC\":";
        tam(i % 2);
        g += ",\"INDIRIM_SATIRLARI_JSON\":\"";
        g += indirimler[i % 4];
        g += "\",\"LINENET\":";
        sayi(double((qint64(i) * 104729) % 1000000) / 100.0);
        g += ",\"LINETYPE\":0";
        if (i % 5)
            g += ",\"UINFO8\":1.25";
        g += '}';
    }
    g += "]}";
    return QByteArray::fromStdString(g);
}

std::shared_ptr<const QevSatirDeposu> govdedenDepo(const QByteArray &govde)
{
    auto c = QevHttpYuku::zarfCoz(govde, true, true);
    return c.zarf ? RaporlarBack::cevapOku(*c.zarf, {}, {}).satirlar : nullptr;
}

void bekleyenHazirla()
{
    g_bekleyenYaniti = bekleyenGovdesi();
    g_bekleyen = govdedenDepo(g_bekleyenYaniti);
    g_bekleyenMetinli = RaporSatirIslemleri::bekleyenSiparisler(g_bekleyen).kopya();
    auto s = std::make_shared<QevSatirDeposu>();
    for (int i = 0; i < kBekleyen; ++i) {
        s->satirBasla();
        s->metinAlaniKoy("IS_CODE", "URN-" + std::to_string(i % 5000));
        s->metinAlaniKoy("IS_DEFINITION", "Malzeme " + std::to_string(i % 5000));
        s->metinAlaniKoy("BIRIM_ADI", "Adet");
        s->tamsayiAlaniKoy("BEKLEYEN_MIKTAR", i % 9);
        s->gercekAlaniKoy("AMOUNT", double(1 + i % 50));
        s->tamsayiAlaniKoy("SHIPPEDAMOUNT", i % 5);
        s->tamsayiAlaniKoy("TRCODE", i % 7 == 0 ? 2 : 1);
        s->tamsayiAlaniKoy("SOURCEINDEX", i % 3);
    }
    s->sikistir();
    g_siparis = s;
}

double sayiHucre(const QevSatirDeposu &d, size_t i, int s)
{
    if (s < 0)
        return 0;
    return sayi(d, i, s);
}

void BM_BekleyenTaban(benchmark::State &state)
{
    if (!g_bekleyen || !g_siparis) {
        state.SkipWithError("QEV_BENCH_BOLUM=bekleyen prepares these cases");
        return;
    }
    const QevSatirDeposu &d = *g_bekleyen;
    g_bekleyenTaban = olc(state, [&d] {
        const int ind = d.sutun("INDIRIM_SATIRLARI_JSON"), m = d.sutun("AMOUNT"), sv = d.sutun("SHIPPEDAMOUNT"),
                  f = d.sutun("PRICE"), n = d.sutun("LINENET"), st = d.sutun("STATUS"), tr = d.sutun("TRCODE"),
                  b = d.sutun("BIRIM_ADI"), k = d.sutun("VATINC"), u = d.sutun("UINFO8");
        simdjson::ondemand::parser parser;
        std::string tampon;
        std::vector<std::string> metinler[8];
        for (auto &v : metinler)
            v.reserve(d.satirSayisi());
        for (size_t i = 0; i < d.satirSayisi(); ++i) {
            const std::string_view j = d.hucre(i, ind).metin;
            tampon.assign(j);
            tampon.reserve(j.size() + simdjson::SIMDJSON_PADDING);
            std::string ind;
            auto doc = parser.iterate(simdjson::padded_string_view(tampon.data(), j.size(), tampon.capacity()));
            for (auto o : doc.get_array()) {
                const double r = o["INDIRIM_ORANI"].get_double().value();
                char c[32];
                const auto e = std::to_chars(c, c + sizeof c, r);
                if (!ind.empty())
                    ind += " + ";
                ind += '%';
                ind.append(c, e.ptr);
            }
            const std::string_view birim = d.hucre(i, b).metin;
            const double miktar = sayiHucre(d, i, m);
            const long durum = long(sayiHucre(d, i, st));
            metinler[0].push_back(durum == 1 ? "Öneri" : durum == 4 ? "Sevkedilebilir" : "Sevkedilemez");
            metinler[1].push_back(sayiHucre(d, i, tr) == 2 ? "Satınalma" : "Satış");
            metinler[2].push_back(Ortak::formatMoney(miktar).toStdString() + ' ' + std::string(birim));
            metinler[3].push_back(Ortak::formatMoney(miktar - sayiHucre(d, i, sv)).toStdString() + ' ' + std::string(birim));
            metinler[4].push_back(Ortak::formatMoney(sayiHucre(d, i, f)).toStdString()
                                  + (sayiHucre(d, i, k) == 1 ? " (kdv dahil) " : " (kdv hariç) "));
            metinler[5].push_back(std::move(ind));
            metinler[6].push_back(Ortak::formatMoney(miktar != 0 ? sayiHucre(d, i, n) / miktar : 0.0).toStdString());
            metinler[7].push_back(
                Ortak::formatMoney(sayiHucre(d, i, u) * (d.hucre(i, m).var() ? miktar : 1.0)).toStdString());
        }
        return metinler[6].size();
    });
    state.counters["ms"] = g_bekleyenTaban / 1e6;
}

void BM_BekleyenMetinleri(benchmark::State &state)
{
    if (!g_bekleyen || !g_siparis) {
        state.SkipWithError("QEV_BENCH_BOLUM=bekleyen prepares these cases");
        return;
    }
    // As the screen gets it: the reply's rows alone, a store of each run's own made before
    // its clock starts.
    double t = 0, enUzun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<const QevSatirDeposu> d = QevSatirGorunumu::tumu(g_bekleyen).kopya();
        QevSatirGorunumu sonuc;
        state.ResumeTiming();
        BoslukOlcer olcer;
        const double n = nsOlc([&] {
            QFuture<size_t> f = QtConcurrent::run([&] {
                // The screen's step: the texts written, the shown rows copied for the grid.
                sonuc = QevSatirGorunumu::tumu(RaporSatirIslemleri::bekleyenSiparisler(std::move(d)).kopya());
                return sonuc.satirSayisi();
            });
            while (!f.isFinished())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            benchmark::DoNotOptimize(f.result());
        });
        enUzun = std::max(enUzun, olcer.durdur());
        t = t == 0 ? n : std::min(t, n);
    }
    state.counters["ms"] = t / 1e6;
    if (g_bekleyenTaban > 0)
        state.counters["oran"] = t / g_bekleyenTaban;
    state.counters["hedef"] = 2;
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

// One grid operation: 0 sort by the customer, 1 group by "Müşteri", 2 a search word on the
// customer, 3 the xlsx of the rows shown.
double izgaraIsi(QwAdvancedTable *t, int is)
{
    switch (is) {
    case 0: return nsOlc([t] { t->setTBSort(QStringLiteral("CARI_UNVAN")); });
    case 1: {
        int sutun = 0;
        for (size_t c = 0; c < t->columns()->size(); ++c)
            if (t->columns()->at(c).dataField == QLatin1String("CARI_UNVAN"))
                sutun = int(c);
        const double n = nsOlc([t, sutun] {
            t->grubaEkle(sutun);
            QCoreApplication::processEvents();
        });
        t->gruptanCikar(QStringLiteral("CARI_UNVAN"));
        return n;
    }
    case 2: {
        const AramaKelime a{QStringLiteral("CARI_UNVAN"), QStringLiteral("kaya"), QStringLiteral("Müşteri")};
        const double n = nsOlc([t, &a] {
            t->aramaKelimesiEkle(a);
            QCoreApplication::processEvents();
            t->govde()->viewport()->repaint();
        });
        t->aramaKelimesiSil(a);
        return n;
    }
    default: {
        QwAdvTableBack back;
        std::vector<QwCell> sutunlar(t->columns()->begin(), t->columns()->end());
        return nsOlc([&] { QCoro::waitFor(back.setExcel(t->depo(), t->getDataSource(), sutunlar)); });
    }
    }
}

const char *const kIsAdlari[] = {"sirala", "grupla", "ara", "xlsx"};

void BM_BekleyenYalin(benchmark::State &state)
{
    if (!g_bekleyen || !g_siparis) {
        state.SkipWithError("QEV_BENCH_BOLUM=bekleyen prepares these cases");
        return;
    }
    const int is = int(state.range(0));
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    for (const char *a : {"SEVKEDILEBILIRLIK", "FIS_TURU", "SIPARIS_FIS_NO", "IS_DEFINITION", "CARI_UNVAN", "MIKTAR_BILGI",
                          "BEK_MIKTAR", "BIRIM_FIYAT_BILGI", "INDIRIM_BILGI", "NET_FIYAT_BILGI", "LINENET",
                          "TOPLAM_AGIRLIK"})
        sutunlar->push_back(QwCell::sutun(QString::fromLatin1(a), a,
                                          std::string_view(a) == "LINENET" ? EnmCellType::money : EnmCellType::string));
    QWidget pencere;
    pencere.resize(1000, 800);
    auto *duzen = new QVBoxLayout(&pencere);
    QwAdvancedTable::Secenekler s;
    s.depo = g_bekleyenMetinli;
    s.columns = sutunlar;
    auto *t = new QwAdvancedTable(s);
    duzen->addWidget(t);
    pencere.show();
    QCoreApplication::processEvents();
    double en = 0;
    for (auto _ : state) {
        const double n = izgaraIsi(t, is);
        en = en == 0 ? n : std::min(en, n);
    }
    g_yalin[kIsAdlari[is]] = en;
    state.counters["ms"] = en / 1e6;
}

void BM_BekleyenIzgara(benchmark::State &state)
{
    if (!g_bekleyen || !g_siparis) {
        state.SkipWithError("QEV_BENCH_BOLUM=bekleyen prepares these cases");
        return;
    }
    const int is = int(state.range(0));
    BenchSunucu sv([](RestDouble &d) { d.setDefault(QString::fromLatin1(kBekleyenYol), RestReply(200, g_bekleyenYaniti)); });
    {
        QevLocalStorage depo;
        QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
    }
    QWidget pencere;
    pencere.resize(1000, 800);
    auto *duzen = new QVBoxLayout(&pencere);
    auto *p = new RaporPlasiyerBazliBekleyenSiparislerPage;
    duzen->addWidget(p);
    pencere.show();
    if (!QTest::qWaitFor([p] { return p->bekleyen() == 0 && p->satirlar(); }, 120000)
        || p->satirlar()->satirSayisi() != size_t(kBekleyen)) {
        state.SkipWithError("the report did not show the reply's rows");
        return;
    }
    QCoreApplication::processEvents();
    double en = 0;
    for (auto _ : state) {
        const double n = izgaraIsi(p->tablo(), is);
        en = en == 0 ? n : std::min(en, n);
    }
    state.counters["ms"] = en / 1e6;
    if (g_yalin.count(kIsAdlari[is]) && g_yalin[kIsAdlari[is]] > 0)
        state.counters["oran"] = en / g_yalin[kIsAdlari[is]];
    state.counters["hedef"] = 1.5;
}

void BM_SiparisTaban(benchmark::State &state)
{
    if (!g_bekleyen || !g_siparis) {
        state.SkipWithError("QEV_BENCH_BOLUM=bekleyen prepares these cases");
        return;
    }
    const QevSatirDeposu &d = *g_siparis;
    g_siparisTaban = olc(state, [&d] {
        const int g = d.sutun("IS_CODE"), b = d.sutun("BEKLEYEN_MIKTAR"), m = d.sutun("AMOUNT"), sv = d.sutun("SHIPPEDAMOUNT");
        struct Grup
        {
            size_t ilk;
            double t[3];
        };
        std::unordered_map<std::string_view, size_t> yerler;
        std::vector<Grup> gruplar;
        for (size_t i = 0; i < d.satirSayisi(); ++i) {
            auto [it, yeni] = yerler.try_emplace(d.hucre(i, g).metin, gruplar.size());
            if (yeni)
                gruplar.push_back(Grup{i, {0, 0, 0}});
            Grup &gr = gruplar[it->second];
            gr.t[0] += sayi(d, i, b);
            gr.t[1] += sayi(d, i, m);
            gr.t[2] += sayi(d, i, sv);
        }
        return gruplar.size();
    });
    state.counters["ms"] = g_siparisTaban / 1e6;
}

void BM_SiparisGruplari(benchmark::State &state)
{
    if (!g_bekleyen || !g_siparis) {
        state.SkipWithError("QEV_BENCH_BOLUM=bekleyen prepares these cases");
        return;
    }
    const double ns = olc(state, [] { return RaporSatirIslemleri::siparisHareketleri(*g_siparis)->satirSayisi(); });
    state.counters["ms"] = ns / 1e6;
    if (g_siparisTaban > 0)
        state.counters["oran"] = ns / g_siparisTaban;
    state.counters["hedef"] = 2;
}

std::shared_ptr<const QevSatirDeposu> g_damgalar, g_loglar;
double g_damgaTaban = 0, g_logTaban = 0;

void denetimHazirla()
{
    auto d = std::make_shared<QevSatirDeposu>();
    for (int i = 0; i < 20000; ++i) {
        d->satirBasla();
        const int k = int((qint64(i) * 7919) % 20000);
        const QDateTime t = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(qint64(k) * 97);
        d->metinAlaniKoy("ISLEM_TARIHI", t.toString(Qt::ISODate).toStdString());
        d->metinAlaniKoy("CARI_UNVAN", "Müşteri " + std::to_string(i % 300));
        d->gercekAlaniKoy("MESAFE_KM", double(i % 10) / 10);
    }
    d->sikistir();
    g_damgalar = d;
    auto l = std::make_shared<QevSatirDeposu>();
    for (int i = 0; i < 100000; ++i) {
        l->satirBasla();
        l->metinAlaniKoy("STOK_ADI", "Malzeme " + std::to_string(i % 5000));
        l->gercekAlaniKoy("MIKTAR", double(1 + i % 20));
        l->metinAlaniKoy("BIRIM_ADI", "Adet");
        l->gercekAlaniKoy("FIYAT", double(i % 1000) / 10);
        l->metinAlaniKoy("PERSONEL", "Ahmet Yılmaz");
        l->metinAlaniKoy("CARI_UNVAN", "Kaya Market");
        l->metinAlaniKoy("TARIH", "2024-03-0" + std::to_string(1 + i % 9) + "T10:30:00");
    }
    l->sikistir();
    g_loglar = l;
}

void BM_DamgaTaban(benchmark::State &state)
{
    if (!g_damgalar) {
        state.SkipWithError("QEV_BENCH_BOLUM=bekleyen prepares these cases");
        return;
    }
    const QevSatirDeposu &d = *g_damgalar;
    g_damgaTaban = olc(state, [&d] {
        const int t = d.sutun("ISLEM_TARIHI");
        std::vector<std::pair<qint64, uint32_t>> v;
        v.reserve(d.satirSayisi());
        for (size_t i = 0; i < d.satirSayisi(); ++i)
            v.emplace_back(QevDateTime::fromIso(std::string(d.hucre(i, t).metin))->toQDateTime().toMSecsSinceEpoch(), uint32_t(i));
        std::sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        return v.size();
    });
    state.counters["ms"] = g_damgaTaban / 1e6;
}

void BM_DamgaSirasi(benchmark::State &state)
{
    if (!g_damgalar) {
        state.SkipWithError("QEV_BENCH_BOLUM=bekleyen prepares these cases");
        return;
    }
    const double ns = olc(state, [] { return KonumRaporlariPage::yenidenEskiye(*g_damgalar)->satirSayisi(); });
    state.counters["ms"] = ns / 1e6;
    if (g_damgaTaban > 0)
        state.counters["oran"] = ns / g_damgaTaban;
    state.counters["hedef"] = 1.5;
}

void BM_LogTaban(benchmark::State &state)
{
    if (!g_loglar) {
        state.SkipWithError("QEV_BENCH_BOLUM=bekleyen prepares these cases");
        return;
    }
    const QevSatirDeposu &d = *g_loglar;
    g_logTaban = olc(state, [&d] {
        size_t n = 0;
        for (size_t i = 0; i < d.satirSayisi(); ++i)
            n += size_t(RaporLumarLogPage::satirMetinleri(d, i).tarih.size());
        return n;
    });
    state.counters["ms"] = g_logTaban / 1e6;
}

void BM_LogListesi(benchmark::State &state)
{
    if (!g_loglar) {
        state.SkipWithError("QEV_BENCH_BOLUM=bekleyen prepares these cases");
        return;
    }
    QWidget pencere;
    pencere.resize(800, 800);
    auto *duzen = new QVBoxLayout(&pencere);
    QwModelListesi::Secenekler s;
    s.yukseklik = [](int, int) { return 72; };
    // The lines painted in the last run.
    int cizilen = 0;
    s.ciz = [&cizilen](QPainter &p, const QRect &alan, int satir) {
        ++cizilen;
        const auto m = RaporLumarLogPage::satirMetinleri(*g_loglar, size_t(satir));
        p.drawText(alan, m.baslik + m.birinci + m.ikinci + m.tarih);
    };
    auto *liste = new QwModelListesi(s);
    duzen->addWidget(liste);
    pencere.show();
    QCoreApplication::processEvents();
    double en = 0, enUzun = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        cizilen = 0;
        const double n = nsOlc([liste, &cizilen] {
            liste->setSatirSayisi(0);
            liste->setSatirSayisi(int(g_loglar->satirSayisi()));
            // The list lays its rows out from its event loop, then paints those in sight:
            // the window's loop runs until they are painted.
            EkranYolu::bekle([&cizilen] { return cizilen > 0; }, 5000);
        });
        enUzun = std::max(enUzun, olcer.durdur());
        en = en == 0 ? n : std::min(en, n);
    }
    state.counters["ms"] = en / 1e6;
    if (g_logTaban > 0)
        state.counters["oran"] = en / g_logTaban;
    state.counters["hedef"] = 1.5;
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["cizilen"] = cizilen;
    state.counters["satir"] = double(liste->satirSayisi());
}


// ---- grids of the movement screens ------------------------------------------------------

std::shared_ptr<const QevSatirDeposu> g_banka, g_stok, g_pivot;
QByteArray g_stokGovde;

QByteArray listeYaniti(const Json &satirlar)
{
    const Json zarf{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", satirlar}, {"SonucEx", nullptr}, {"SonucJSON2", nullptr}};
    return QByteArray::fromStdString(zarf.dump());
}

void hareketVerisiHazirla()
{
    const char *bankalar[] = {"Ziraat Bankası Konak", "Garanti BBVA Alsancak", "İş Bankası Bornova", "Akbank Çankaya"};
    const char *turler[] = {"Gelen Havale", "Gönderilen Havale", "Virman", "Çek Tahsili", "POS Tahsilatı"};
    Json b = Json::array(), st = Json::array(), pv = Json::array();
    for (int i = 0; i < 100000; ++i) {
        char tarih[32];
        std::snprintf(tarih, sizeof tarih, "2024-%02d-%02dT%02d:%02d:00", 1 + i % 12, 1 + (i * 3) % 28, i % 24, (i * 7) % 60);
        const double tutar = double((i * 7919) % 10000000) / 100.0;
        b.push_back(Json{{"DATE_", tarih},
                         {"CODE", "B-" + std::to_string(i % 40)},
                         {"DEFINITION_", bankalar[i % 4]},
                         {"TRANNO", "BH-" + std::to_string(i)},
                         {"ISLEM_TURU", turler[i % 5]},
                         {"LINEEXP", i % 3 ? "Müşteri ödemesi" : "Tedarikçi ödemesi"},
                         {"BORC_TL", i % 2 ? tutar : 0.0},
                         {"ALACAK_TL", i % 2 ? 0.0 : tutar},
                         {"BORC_USD", 0.0},
                         {"ALACAK_USD", i % 10 ? 0.0 : tutar / 34.3},
                         {"BORC_EUR", 0.0},
                         {"ALACAK_EUR", 0.0}});
        st.push_back(Json{{"DATE_", tarih},
                          {"TR_NAME", turler[i % 5]},
                          {"CLCARD_DEFINITION", "Müşteri " + std::to_string(i % 3000)},
                          {"KAYNAK_DEPO", i % 2 ? "Merkez" : "Bornova"},
                          {"ITEM_CODE", "URN-" + std::to_string(i % 5000)},
                          {"ITEM_NAME", "Malzeme " + std::to_string(i % 5000)},
                          {"ITEM_GRPCODE", i % 3 ? "GIDA" : "TEMIZLIK"},
                          {"AMOUNT", double(1 + i % 50)},
                          {"BIRIM_ADI", "ADET"},
                          {"LINENET", tutar},
                          {"SLSMAN_NAME", i % 2 ? "Ahmet Yılmaz" : "Elif Demir"},
                          {"KAR_ORANI", double(i % 40)},
                          {"KAR_TUTARI", tutar / 10}});
        pv.push_back(Json{{"CODE", "URN-" + std::to_string(i % 2000)},
                          {"IS_DEFINITION", "Malzeme " + std::to_string(i % 2000)},
                          {"ITEM_SPECODE", "S"},
                          {"SOURCEINDEX", i % 3},
                          {"LINENET", tutar},
                          {"MONTH_", 1 + i % 12}});
    }
    g_banka = depoYap(b);
    g_stok = depoYap(st);
    g_stokGovde = listeYaniti(st);
    g_pivot = depoYap(pv);
}

// The xlsx export as the grid's button runs it: the rows shown, the visible columns.
void xlsxAktar(QwAdvancedTable *t)
{
    std::vector<QwCell> sutunlar;
    for (int i : t->aktifSutunlar())
        sutunlar.push_back((*t->columns())[size_t(i)]);
    QwAdvTableBack back;
    QCoro::waitFor(back.setExcel(t->depo(), t->getDataSource(), std::move(sutunlar)));
}

// The four jobs on one grid, each job's time added to its slot.
void izgaraIsleri(QwAdvancedTable *t, const QString &siraAlani, const QString &grupAlani, const AramaKelime &a,
                  const AramaKelime &b, std::array<double, 4> &sureler)
{
    int grupSutunu = -1;
    for (size_t i = 0; i < t->columns()->size(); ++i)
        if ((*t->columns())[i].dataField == grupAlani)
            grupSutunu = int(i);
    sureler[0] += nsOlc([&] { t->setTBSort(siraAlani); });
    sureler[1] += nsOlc([&] { t->grubaEkle(grupSutunu); });
    t->gruptanCikar(grupAlani);
    sureler[2] += nsOlc([&] {
        t->aramaKelimesiEkle(a);
        t->aramaKelimesiEkle(b);
    });
    sureler[3] += nsOlc([&] { xlsxAktar(t); });
    t->aramaKelimesiSil(a);
    t->aramaKelimesiSil(b);
}

// The screen's grid (the page in a shown window, given the rows) against a bare grid of
// the same columns over the same rows.
template <class P>
void ekranIzgarasi(benchmark::State &state, const std::function<P *()> &kur, std::shared_ptr<const QevSatirDeposu> depo,
                   const QString &siraAlani, const QString &grupAlani, const AramaKelime &a, const AramaKelime &b,
                   std::optional<std::vector<int>> yerler = std::nullopt)
{
    QevTestDialogService dialogs; // the page's own request fails here: its alert is answered
    EkranYolu yol;
    P *p = kur();
    yol.gosterVeBoya(p, {});
    EkranYolu::bekle([p] { return p->bekleyen() == 0; }, 60000);
    p->tablo()->setDepo(depo, yerler);
    // The bare grid: the same fields under the same headers and types, nothing else of the
    // screen's columns (no group titles, no cell texts of their own).
    QwAdvancedTable::Secenekler ts;
    ts.rows = std::make_shared<std::vector<Json>>();
    ts.columns = std::make_shared<std::vector<QwCell>>();
    for (const QwCell &c : *p->tablo()->columns())
        ts.columns->push_back(QwCell::sutun(c.header, c.dataField.toLatin1().constData(), c.cellType));
    ts.depo = depo;
    ts.places = yerler;
    EkranYolu bosYol;
    auto *bos = new QwAdvancedTable(ts);
    bosYol.gosterVeBoya(bos, {});
    std::array<double, 4> ekran{}, yalin{};
    for (auto _ : state) {
        izgaraIsleri(p->tablo(), siraAlani, grupAlani, a, b, ekran);
        izgaraIsleri(bos, siraAlani, grupAlani, a, b, yalin);
    }
    const char *adlar[] = {"sirala", "grupla", "ara", "xlsx"};
    const double n = double(state.iterations());
    for (size_t i = 0; i < 4; ++i) {
        state.counters[std::string(adlar[i]) + "_ms"] = ekran[i] / n / 1e6;
        if (yalin[i] > 0)
            state.counters[std::string(adlar[i]) + "_orani"] = ekran[i] / yalin[i];
    }
    state.counters["hedef"] = 1.5;
}

void BM_BankaIzgarasi(benchmark::State &state)
{
    if (!hazir(state, g_banka.get()))
        return;
    ekranIzgarasi<BankaRaporlari>(state, [] { return new BankaRaporlari(2); }, g_banka, QStringLiteral("BORC_TL"),
                                  QStringLiteral("DEFINITION_"),
                                  AramaKelime{QStringLiteral("DEFINITION_"), QStringLiteral("konak"), QStringLiteral("Banka")},
                                  AramaKelime{QStringLiteral("ISLEM_TURU"), QStringLiteral("havale"), QStringLiteral("Tür")});
}

void BM_StokIzgarasi(benchmark::State &state)
{
    if (!hazir(state, g_stok.get()))
        return;
    ekranIzgarasi<StokRaporlariPage>(
        state, [] { return new StokRaporlariPage; }, g_stok, QStringLiteral("AMOUNT"), QStringLiteral("ITEM_NAME"),
        AramaKelime{QStringLiteral("ITEM_NAME"), QStringLiteral("malzeme 1"), QStringLiteral("Stok")},
        AramaKelime{QStringLiteral("KAYNAK_DEPO"), QStringLiteral("merkez"), QStringLiteral("Kaynak Depo")});
}

// The balance report (kind 0) with the balances of 20,000 customers: sort by "Bakiye",
// group by "Şehir" (each group titled with its balance sums), one search word, xlsx.
void BM_BakiyeIzgarasi(benchmark::State &state)
{
    if (!hazir(state, g_bakiye.get()))
        return;
    const AramaKelime a{QStringLiteral("DEFINITION_"), QStringLiteral("müşteri 1"), QStringLiteral("Ünvan")};
    RaporSatirIslemleri::Bakiyeler b = RaporSatirIslemleri::bakiyeler(QevSatirGorunumu::tumu(g_bakiye).kopya());
    ekranIzgarasi<CariBorcAlacakRaporlariPage>(state, [] { return new CariBorcAlacakRaporlariPage(0); }, b.satirlar,
                                               QStringLiteral("BAKIYE"), QStringLiteral("CITY"), a, a, b.yerler);
}

// ---- the monthly pivot ------------------------------------------------------------------

double g_pivotTaban = 0;

void BM_PivotTaban(benchmark::State &state)
{
    if (!hazir(state, g_pivot.get()))
        return;
    const QevSatirDeposu &d = *g_pivot;
    g_pivotTaban = olc(state, [&d] {
        const int g = d.sutun("CODE"), t = d.sutun("LINENET"), ay = d.sutun("MONTH_");
        struct Grup
        {
            size_t ilk;
            double toplam = 0;
            std::array<double, 12> ay{};
        };
        std::vector<Grup> gruplar;
        std::unordered_map<std::string_view, size_t> yerler;
        for (size_t i = 0; i < d.satirSayisi(); ++i) {
            auto [it, yeni] = yerler.try_emplace(d.hucre(i, g).metin, gruplar.size());
            if (yeni)
                gruplar.push_back(Grup{i});
            Grup &gr = gruplar[it->second];
            const double v = sayi(d, i, t);
            gr.toplam += v;
            const qint64 a = qint64(sayi(d, i, ay));
            if (a >= 1 && a <= 12)
                gr.ay[size_t(a - 1)] += v;
        }
        return gruplar.size();
    });
    state.counters["ms"] = g_pivotTaban / 1e6;
}

void BM_AylikPivot(benchmark::State &state)
{
    if (!hazir(state, g_pivot.get()))
        return;
    const std::unordered_map<qint64, QString> saticilar;
    const double ns = olc(state, [&saticilar] { return RaporSatirIslemleri::aylikPivot(*g_pivot, 0, saticilar)->satirSayisi(); });
    state.counters["ms"] = ns / 1e6;
    if (g_pivotTaban > 0)
        state.counters["oran"] = ns / g_pivotTaban;
    state.counters["hedef"] = 2;
}


// ---- stock movements and profitability from the double ----------------------------------

const char *const kStokYolu = "/api/Raporlar/DetayliStokHareketleri";
double g_stokTaban = 0;

// Every value of every row walked and every cell's text made: amounts as money, the day of
// a date, the plain texts.
size_t yuruVeHucreleriYap(const QByteArray &govde)
{
    simdjson::ondemand::parser parser;
    simdjson::padded_string p(govde.constData(), size_t(govde.size()));
    auto doc = parser.iterate(p);
    size_t n = 0;
    for (auto satir : doc["SonucJSON"].get_array())
        for (auto f : satir.get_object()) {
            const std::string_view k = f.unescaped_key().value();
            auto v = f.value();
            if (v.type().value() == simdjson::ondemand::json_type::number) {
                n += size_t(Ortak::formatMoney(v.get_double().value()).size());
                continue;
            }
            const std::string_view m = v.get_string().value();
            if (k == "DATE_")
                n += size_t(QDate::fromString(QString::fromLatin1(m.data(), 10), Qt::ISODate)
                                .toString(QStringLiteral("dd.MM.yyyy"))
                                .size());
            else
                n += size_t(QString::fromUtf8(m.data(), qsizetype(m.size())).size());
        }
    return n;
}

QByteArray yoldanGetir(QNetworkAccessManager &nam, const QString &adres, const char *yol)
{
    QNetworkRequest r(QUrl(adres + QString::fromLatin1(yol)));
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *y = nam.post(r, QByteArrayLiteral("aranan="));
    EkranYolu::bekle([y] { return y->isFinished(); }, 60000);
    QByteArray b = y->readAll();
    y->deleteLater();
    return b;
}

void servisiKaydet(const BenchSunucu &sv)
{
    QevLocalStorage depo;
    QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
}

void BM_StokHareketTaban(benchmark::State &state)
{
    if (!hazir(state, g_stok.get()))
        return;
    BenchSunucu sv([](RestDouble &d) { d.setDefault(QString::fromLatin1(kStokYolu), RestReply(200, g_stokGovde)); });
    QNetworkAccessManager nam;
    double toplam = 0;
    for (auto _ : state)
        toplam += nsOlc([&] { benchmark::DoNotOptimize(yuruVeHucreleriYap(yoldanGetir(nam, sv.adres(), kStokYolu))); });
    g_stokTaban = toplam / double(state.iterations());
    state.counters["ms"] = g_stokTaban / 1e6;
    state.counters["govde_mb"] = double(g_stokGovde.size()) / 1e6;
}

// The stock movement report opened against the double up to the grid's first paint.
void BM_StokHareketEkrani(benchmark::State &state)
{
    if (!hazir(state, g_stok.get()))
        return;
    BenchSunucu sv([](RestDouble &d) { d.setDefault(QString::fromLatin1(kStokYolu), RestReply(200, g_stokGovde)); });
    servisiKaydet(sv);
    double program = 0, enUzun = 0;
    QevTestDialogService dialogs;
    if (EkranYolu::yollar<StokRaporlariPage>(
            state, [] { return new StokRaporlariPage; },
            [](StokRaporlariPage *p) { return p->bekleyen() == 0 && p->satirlar() && p->satirlar()->satirSayisi() == 100000; },
            [](StokRaporlariPage *p) { return QList<QWidget *>{p->tablo()->govde()->viewport()}; }, program, enUzun))
        EkranYolu::sayaclar(state, program, enUzun, g_stokTaban * double(state.iterations()), 1.5);
}

// The profitability report (200,000 lines grouped per item on a worker) opened against
// the double: the longest gap of the window's thread, goal ≤ 100.
void BM_KarlilikEkrani(benchmark::State &state)
{
    if (!hazir(state, g_karlilik.get()))
        return;
    BenchSunucu sv([](RestDouble &d) {
        d.setDefault(QStringLiteral("/api/Raporlar/KarlilikAnalizRaporu"), RestReply(200, g_karlilikGovde));
    });
    servisiKaydet(sv);
    double program = 0, enUzun = 0;
    QevTestDialogService dialogs;
    if (EkranYolu::yollar<KarlilikAnaliziRaporlariPage>(
            state, [] { return new KarlilikAnaliziRaporlariPage(1); },
            [](KarlilikAnaliziRaporlariPage *p) { return p->bekleyen() == 0 && p->satirlar() && p->satirlar()->satirSayisi() > 0; },
            [](KarlilikAnaliziRaporlariPage *p) { return QList<QWidget *>{p->tablo()}; }, program, enUzun))
        EkranYolu::sayaclar(state, program, enUzun);
}
} // namespace

// The floor of the profitability grouping: the same group texts into a hash map and the same
// month texts comma-replaced, parsed and rounded by hand.
void BM_KarlilikTaban(benchmark::State &state)
{
    if (!hazir(state, g_karlilik.get()))
        return;
    const QevSatirDeposu &d = *g_karlilik;
    g_karlilikTaban = olc(state, [&d] {
        const int g = d.sutun("ITMSC_CODE");
        int aylar[12];
        for (int a = 0; a < 12; ++a)
            aylar[a] = d.sutun(RaporSatirIslemleri::ayAnahtarlari()[size_t(a)]);
        std::unordered_map<std::string_view, std::array<double, 12>> gruplar;
        for (size_t i = 0; i < d.satirSayisi(); ++i) {
            auto &toplam = gruplar[d.hucre(i, g).metin];
            for (int a = 0; a < 12; ++a) {
                const std::string_view m = d.hucre(i, aylar[a]).metin;
                char t[32];
                size_t n = 0;
                for (char c : m)
                    t[n++] = c == ',' ? '.' : c;
                double v = 0;
                std::from_chars(t, t + n, v);
                toplam[size_t(a)] += std::round(v * 100) / 100;
            }
        }
        return gruplar.size();
    });
    state.counters["ms"] = g_karlilikTaban / 1e6;
}

void BM_KarlilikGruplari(benchmark::State &state)
{
    if (!hazir(state, g_karlilik.get()))
        return;
    const auto &tanim = RaporSatirIslemleri::karlilikTanimi(1);
    const double ns = olc(state, [&tanim] { return RaporSatirIslemleri::karlilikGrupla(*g_karlilik, tanim)->satirSayisi(); });
    state.counters["ms"] = ns / 1e6;
    if (g_karlilikTaban > 0)
        state.counters["oran"] = ns / g_karlilikTaban;
    state.counters["hedef"] = 2;
}

BENCHMARK(BM_BekleyenTaban)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BekleyenMetinleri)->Unit(benchmark::kMillisecond)->Iterations(3);
// The shortest of ten runs for the quick jobs (a first run pays for fonts and the like), of
// three for the export.
BENCHMARK(BM_BekleyenYalin)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BekleyenYalin)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BekleyenIzgara)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BekleyenIzgara)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SiparisTaban)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SiparisGruplari)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DamgaTaban)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DamgaSirasi)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LogTaban)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LogListesi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KarlilikTaban)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KarlilikGruplari)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BakiyeTaban)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Bakiyeler)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CiroTaban)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CiroGruplari)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_VadeTaban)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Vadeler)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CariHareketTaban)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CariHareketEkrani)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CariHareketTablosu)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BakiyeIzgarasi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BankaIzgarasi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StokIzgarasi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StokHareketTaban)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StokHareketEkrani)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KarlilikEkrani)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PivotTaban)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AylikPivot)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()))
            return false;
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        // QEV_BENCH_BOLUM=bekleyen prepares the pending orders' and order movements' data
        // alone; without it their cases are skipped.
        if (qgetenv("QEV_BENCH_BOLUM") == "bekleyen") {
            bekleyenHazirla();
            denetimHazirla();
        } else {
            g_hareketler = hareketYaniti();
            isVerisiHazirla();
            hareketVerisiHazirla();
        }
        return true;
    });
}
