// The scan checks of controlled dispatch on a database of real size (bench/gercekveri.h:
// 200,000 items with their barcodes, 20,000 customers), the screens shown offscreen and the
// server the REST double in a thread of its own.
//
//   - A stock slip of 500 lines (one of each of 500 items): 500 scans typed into its scan
//     check, each looked up among the local items, checked against the slip and the
//     working list, stored, and the working list read and drawn again.
//     `BM_StokFisiHam` is the floor: the very statements the program ran for those 500
//     scans (taken from SQLite's own trace in a first pass), prepared beforehand and run
//     with raw sqlite3 calls, every column of every row read. Each scan is the item's code. `BM_StokFisiTarama500`
//     reports `taban_orani` against it (goal: 2 at most), `tarama_ms` a scan on average
//     and `en_uzun_tarama_ms` the longest (goal: under 50 each), and `en_uzun_durak_ms`
//     the longest gap of a 10 ms timer meanwhile (goal: under 100).
//   - An order of 400 lines of 5 each: 2,000 scans of its items through the check's queue
//     (the item as the online search hands it over), each checked against what is left
//     of its line, stored (one scanned line per order line, raised by each scan), and the
//     scanned lines read and drawn again. `BM_SiparisHam` is its floor in the same way;
//     `BM_SiparisTarama2000` reports the same figures.
//   - A warehouse-transfer request of 300 open lines (one of each of 300 items, 5 each):
//     300 scans into its fulfilment, each checked against what is open, stored as a
//     transfer line (the stock of the source asked of the server, as on every transfer
//     line) and the working list drawn again, up to 300 working lines. `BM_TalepHam` is its
//     floor in the same way; `BM_TalepKarsilama300` reports the same figures.
//   Those floors replay the program's own statements, so they hold whatever the program
//   chose to do (the working list read again after each scan); they stay for reading
//   (`eski_taban_orani`, `eski_durust_taban_orani`). The honest floor of each check
//   (`durust_taban_ms`; `taban_orani` is against it) does what no program can skip, by the
//   least means and with none of the program's statements: each scan's item read whole by
//   an indexed point lookup (the order's comes from the search), held against a hash of
//   the document's lines, its line written in a transaction of its own (the line the first
//   pass stored, inserted at the item's first scan, its quantity raised at the next), and
//   the shown list changed from that line alone (kept in memory, one label set and
//   painted), plus the raw stock requests the first pass made.
//   The first pass of each check (its floor's recording) runs untimed before its floor.
//   A check runs three passes, each followed, untimed, by a pass of its floor on the same
//   database at the same moment; `taban_orani` is the middle of the three passes' ratios
//   and `tarama_ms` the middle pass's (a pass is a few seconds of commits, which another
//   program's writes to the disk can slow at any moment); `en_uzun_tarama_ms` and
//   `en_uzun_durak_ms` are the worst of all (`taban_en_uzun_tarama_ms` the floor's worst
//   scan in those passes). The floor's benchmark (`BM_*Ham`) times its three passes on its
//   own beside.
//   A transfer-coded line (the slip's and the request's) asks the server for the item's
//   stock in the warehouse when the user's item rights compare with it, which no SQL
//   floor holds: their floors also time as many raw POSTs of that request to the same
//   server (QNetworkAccessManager, one at a time, the reply parsed) as the first pass
//   made (`istek`, none with this bench's rights) as `http_ms`, and the scans report
//   `durust_taban_orani` against the statements and those requests together.
//   - `BM_TalepFisleri5000`: the request list opened over 5,000 request lines of 250 slips
//     (a third of them met, left out), until the grouped table is there: `yukle_ms`, and
//     `taban_orani` against `BM_TalepFisleriTaban`, the same reply parsed, the lines of
//     STATUS 1 and 2 kept in one pass and gathered by slip with the least code; and
//     `en_uzun_durak_ms` (goal: under 100).
//   - `BM_SiparisListesi1000`: the order list opened over 1,000 approved orders until the
//     rows are there and painted: `ilk_boyama_ms`, `cizilen` (the rows painted: only those
//     in view) and `en_uzun_durak_ms` (goal: under 100).
//   Between two scans of each check the event loop turns once, as it does between two
//   scans typed into the field (a scan whose steps wait on nothing runs without a turn,
//   so without this the gap meter would see the whole pass as one gap).
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/baserepository.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrolluonaysiparispage.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrolluonaystokfismanuelpage.h"
#include "pages/belge_islemleri/sevk_islemleri/karislanacaktalepfislerispage.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrollusevksiparispage.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkislemleriback.h"
#include "pages/belge_islemleri/sevk_islemleri/talepkarsilamapage.h"
#include "platform/audioplayer.h"
#include "qevtestdialogservice.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwekranikonu.h"
#include "ui/qwtema.h"
#include "classes/qevalan.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevsatirdeposu.h"

#include "gercekveri.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QPixmap>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <atomic>
#include <map>
#include <ctime>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFisSatiri = 500;
constexpr int kSiparisSatiri = 400;
constexpr int kSiparisMiktari = 5;
constexpr int kSiparis = 1000;
constexpr qint64 kCari = 77;
constexpr qint64 kSiparisRef = 90001;
constexpr int kTalepSatiri = 300;
constexpr int kTalepListesi = 5000;

std::unique_ptr<BenchSunucu> g_sunucu;
std::unique_ptr<QevTestDialogService> g_dialogs;

// The statements of each scan of the first pass, as SQLite expanded them.
std::vector<std::vector<std::string>> g_fisIzi, g_siparisIzi, g_talepIzi;
// The lines the first pass of each check left stored, oldest first: the rows the honest
// floor writes.
std::vector<Json> g_fisSatirlari, g_siparisSatirlariSon, g_talepSatirlariSon;
double g_talepListeTabanNs = 0;
// How many raw requests of the stock check the first pass of the slip and the request made.
int g_fisIstek = 0, g_talepIstek = 0;
std::atomic<int> g_stokIstekleri{0};
QByteArray g_talepListesi;

struct SessizSes final : AudioPlayer
{
    bool play(const QString &) override { return true; }
    void stop() override {}
    bool isPlaying() const override { return false; }
};

// The item's code: a barcode of one item is also a part of other items' box barcodes,
// and the search matches parts. Only even items have a single unit (odd ones are boxes
// too, two hits), so the slip and the order hold even items: the slip's i-th line item
// 2i, the order's 2000 + 2i.
std::string kod(int urun)
{
    char k[32];
    std::snprintf(k, sizeof k, "STK.%06d", urun);
    return k;
}

Json zarf(Json sonuc) { return Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", std::move(sonuc)}}; }

RestReply jsonCevap(const Json &j) { return RestReply(200, QByteArray::fromStdString(j.dump())); }

Json fisSatirlari()
{
    Json l = Json::array();
    for (int i = 1; i <= kFisSatiri; ++i)
        l.push_back(Json{{"LINETYPE", 0}, {"STOCKREF", 2 * i}, {"UOMREF", 1}, {"AMOUNT", 1.0}, {"PRICE", 12.5},
                         {"LINENET", 12.5}, {"LINEEXP", "Ürün " + std::to_string(i)}, {"CODE", kod(2 * i)},
                         {"IS_DEFINITION", "Ürün " + std::to_string(i)}, {"UNIT_NAME", "Adet"}});
    return l;
}

Json siparisSatirlari()
{
    Json l = Json::array();
    for (int i = 1; i <= kSiparisSatiri; ++i)
        l.push_back(Json{{"LOGICALREF", 70000 + i}, {"STOCKREF", 2000 + 2 * i}, {"UOMREF", 1}, {"AMOUNT", double(kSiparisMiktari)},
                         {"SHIPPEDAMOUNT", 0.0}, {"PRICE", 8.0 + i % 13}, {"VAT", 20.0}, {"VATINC", 0}, {"CURRENCY", 0},
                         {"LINETYPE", 0}, {"LINEEXP", "Sipariş ürünü " + std::to_string(i)},
                         {"IS_DEFINITION", "Sipariş ürünü " + std::to_string(i)}, {"CODE", kod(2000 + 2 * i)},
                         {"UNIT_NAME", "Adet"}, {"SOURCEINDEX", 0}});
    return l;
}

// The request's open lines: item 4000 + 2i, 5 asked, none met.
std::vector<Json> talepSatirlari()
{
    std::vector<Json> l;
    for (int i = 1; i <= kTalepSatiri; ++i)
        l.push_back(Json{{"LOGICALREF", 60000 + i}, {"FICHENO", "ATR-1"}, {"DATE_", "2026-12-16 09:30:00.000"},
                         {"ITEMREF", 4000 + 2 * i}, {"UOMREF", 1}, {"AMOUNT", 5.0}, {"MEETAMNT", 0.0}, {"STATUS", 1},
                         {"STOCK_NAME", "Talep ürünü " + std::to_string(i)}, {"UNITLINE_NAME", "Adet"},
                         {"MEET_WAREHOUSE", "Merkez"}, {"TALEP_EDEN_AMBAR", "Şube"}, {"RAF_BILGISI", ""},
                         {"SOURCEINDEX", 0}, {"DF_SOURCEINDEX", 1}});
    return l;
}

// Twenty days of requests: 250 slips of 20 lines, every third line already met.
Json talepListesi()
{
    Json l = Json::array();
    for (int i = 0; i < kTalepListesi; ++i)
        l.push_back(Json{{"LOGICALREF", 100000 + i}, {"FICHENO", "ATR-" + std::to_string(1000 + i / 20)},
                         {"DATE_", "2026-12-" + std::to_string(10 + i % 10) + " 09:30:00.000"}, {"ITEMREF", 2 * (i % 900) + 2},
                         {"UOMREF", 1}, {"AMOUNT", 10.0}, {"MEETAMNT", double(i % 3 == 1 ? 4 : i % 3 == 2 ? 10 : 0)},
                         {"STATUS", i % 3 == 2 ? 3 : i % 3 == 1 ? 2 : 1}, {"STOCK_NAME", "Ürün " + std::to_string(i % 900)},
                         {"UNITLINE_NAME", "Adet"}, {"MEET_WAREHOUSE", "Merkez"}, {"TALEP_EDEN_AMBAR", "Şube " + std::to_string(i % 7)},
                         {"RAF_BILGISI", i % 5 ? "" : "A-0" + std::to_string(i % 9)}, {"SOURCEINDEX", 0}, {"DF_SOURCEINDEX", 1}});
    return l;
}

Json siparisler()
{
    Json l = Json::array();
    for (int i = 0; i < kSiparis; ++i)
        l.push_back(Json{{"LOGICALREF", 80000 + i},
                         {"TRCODE", i % 5 == 4 ? 2 : 1},
                         {"CLIENTREF", 1 + i},
                         {"CLCARD_DEFINITION", "Müşteri " + std::to_string(i) + " Ltd. Şti."},
                         {"SLSMAN_DEFINITION", "Ahmet Yılmaz"},
                         {"FICHENO", "SIP-" + std::to_string(100000 + i)},
                         {"DEPO_ADI", "Merkez"},
                         {"DOCODE", i % 3 ? "" : "BLG-" + std::to_string(i)},
                         {"TOPLAM_MIKTAR", 10.0},
                         {"SEVKEDILEN_MIKTAR", double(i % 4)},
                         {"CLOSED", 0},
                         {"SPECODE", i % 7 == 0 ? "ONAYLI" : ""},
                         {"NETTOTAL", 100.0 + i}});
    return l;
}

// Records the statements SQLite starts on the database (a trigger's comments left out).
class Iz
{
public:
    explicit Iz(std::vector<std::string> *hedef) : m_hedef(hedef)
    {
        sqlite3_trace_v2(QevSqlite::handle(), SQLITE_TRACE_STMT, &Iz::geri, this);
    }
    ~Iz() { sqlite3_trace_v2(QevSqlite::handle(), 0, nullptr, nullptr); }
    void hedef(std::vector<std::string> *h) { m_hedef = h; }

private:
    static int geri(unsigned, void *ctx, void *p, void *x)
    {
        auto *self = static_cast<Iz *>(ctx);
        const char *ham = static_cast<const char *>(x);
        if (!self->m_hedef || (ham && ham[0] == '-' && ham[1] == '-'))
            return 0;
        char *acik = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p));
        self->m_hedef->push_back(acik ? acik : (ham ? ham : ""));
        sqlite3_free(acik);
        return 0;
    }
    std::vector<std::string> *m_hedef;
};

void calismaListesiniBosalt()
{
    QevSqlite::exec("delete from M_ORDER_LINE where ORDFICHEREF in (-99, ?)", {SevkIslemleriBack::kontrolListesi(kSiparisRef)});
}

// Lets the event loop run until `kosul` holds (20 s at most).
template <class F>
bool bekle(F kosul)
{
    QElapsedTimer t;
    t.start();
    while (!kosul() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return kosul();
}

std::unique_ptr<KontrolluOnayStokFisManuelPage> stokFisiAc()
{
    const Json fis{{"LOGICALREF", 82001}, {"CLIENTREF", kCari}, {"FICHENO", "IRS-82001"}, {"DATE_", "2026-12-16 10:30:00.000"},
                   {"SPECODE", ""}, {"CARIUNVAN", "Kaya Market"}};
    auto p = std::make_unique<KontrolluOnayStokFisManuelPage>(3, fis);
    // The working list is read as the page is made; the slip's lines come from the server.
    bool satirlar = false;
    QObject::connect(p.get(), &KontrolluOnayStokFisManuelPage::fisSatirlariGeldi, [&] { satirlar = true; });
    p->resize(1280, 900);
    p->show();
    if (!bekle([&] { return satirlar; }) || p->fisSatirlari().size() != size_t(kFisSatiri)) {
        std::fprintf(stderr, "the slip brought %zu lines\n", p->fisSatirlari().size());
        return nullptr;
    }
    // The panel's tiles of the lines are laid out and shown before the first scan, as the
    // order's and the request's pages settle before theirs.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return p;
}

std::unique_ptr<KontrolluOnaySiparisPage> siparisAc()
{
    const Json siparis{{"LOGICALREF", kSiparisRef}, {"CLIENTREF", kCari}, {"CLCARD_DEFINITION", "Kaya Market"},
                       {"FICHENO", "SIP-90001"}, {"TRCODE", 1}, {"SOURCEINDEX", 0}, {"SALESMANREF", 3},
                       {"DATE_", "2026-12-16 10:30:00.000"}};
    auto p = std::make_unique<KontrolluOnaySiparisPage>(siparis, 2, 1);
    bool satirlar = false;
    QObject::connect(p.get(), &KontrolluOnaySiparisPage::siparisSatirlariGeldi, [&] { satirlar = true; });
    p->resize(1280, 900);
    p->show();
    if (!bekle([&] { return satirlar; }) || p->siparisSatirlari().size() != size_t(kSiparisSatiri))
        return nullptr;
    // The customer's card and the first listing come in beside the lines.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return p;
}

std::unique_ptr<TalepKarsilamaPage> talepAc()
{
    // The working list is read while the page is made; the panel's tiles then settle.
    auto p = std::make_unique<TalepKarsilamaPage>(talepSatirlari());
    p->resize(1280, 900);
    p->show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return p->talepSatirlari().size() == size_t(kTalepSatiri) ? std::move(p) : nullptr;
}

// The items of the order as the online search hands them over, looked up once.
std::vector<Json> g_siparisUrunleri;

bool siparisUrunleri()
{
    BllViewStokKarti view;
    for (int i = 1; i <= kSiparisSatiri; ++i) {
        const DbResult<Rows> r = view.stokAra(QString::fromStdString(kod(2000 + 2 * i)), StokAraEkKosul{}, 1, {});
        if (!r || r->size() != 1)
            return false;
        Json u = r->front();
        u["AMOUNT"] = 1.0;
        g_siparisUrunleri.push_back(std::move(u));
    }
    return true;
}

// Says which scan went wrong and the last dialog shown.
bool yanlis(const char *ne, int tarama, size_t satir)
{
    const auto &c = g_dialogs->cagrilar();
    std::fprintf(stderr, "%s: scan %d left %zu lines; last dialog: %s\n", ne, tarama, satir,
                 c.empty() ? "none" : qPrintable(c.back().tur + QStringLiteral(" ") + c.back().baslik + QStringLiteral(" ") + c.back().metin));
    BllViewStokKarti view;
    const DbResult<Rows> r = view.stokAra(QString::fromStdString(kod(2 * tarama)), StokAraEkKosul{}, 1, {});
    std::fprintf(stderr, "hits: %zu; first: %s\n", r ? r->size() : 0, r && !r->empty() ? r->front().dump().c_str() : "");
    const auto n = BaseRepository("M_ORDER_LINE").execRawQuerySelect("select count(*) N, CLIENTREF from M_ORDER_LINE group by ORDFICHEREF, CLIENTREF");
    if (n)
        for (const Json &x : *n)
            std::fprintf(stderr, "%s\n", x.dump().c_str());
    return false;
}

// One pass of the slip's 500 scans; each scan's statements go to `iz` when given. The
// longest scan and the sum, in nanoseconds; false when a scan did not add its line.
bool fisGecisi(KontrolluOnayStokFisManuelPage &p, std::vector<std::vector<std::string>> *iz, double &toplamNs,
               double &enUzunNs)
{
    std::unique_ptr<Iz> izci;
    if (iz) {
        iz->assign(kFisSatiri, {});
        izci = std::make_unique<Iz>(nullptr);
    }
    for (int i = 1; i <= kFisSatiri; ++i) {
        if (izci)
            izci->hedef(&(*iz)[size_t(i - 1)]);
        const auto a0 = std::chrono::steady_clock::now();
        QCoro::waitFor(p.stokAra(QString::fromStdString(kod(2 * i))));
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - a0).count();
        toplamNs += ns;
        enUzunNs = std::max(enUzunNs, ns);
        if (p.toplamlar().DETAYLAR.size() != size_t(i))
            return yanlis("slip", i, p.toplamlar().DETAYLAR.size());
        QCoreApplication::processEvents();
    }
    return true;
}

// The request's 300 scans: a scan's add runs after the search answered, so each waits
// until its line is in the list.
bool talepGecisi(TalepKarsilamaPage &p, std::vector<std::vector<std::string>> *iz, double &toplamNs, double &enUzunNs)
{
    std::unique_ptr<Iz> izci;
    if (iz) {
        iz->assign(kTalepSatiri, {});
        izci = std::make_unique<Iz>(nullptr);
    }
    for (int i = 1; i <= kTalepSatiri; ++i) {
        if (izci)
            izci->hedef(&(*iz)[size_t(i - 1)]);
        const auto a0 = std::chrono::steady_clock::now();
        QCoro::waitFor(p.stokAra(QString::fromStdString(kod(4000 + 2 * i))));
        const bool eklendi = bekle([&] { return p.toplamlar().DETAYLAR.size() == size_t(i); });
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - a0).count();
        toplamNs += ns;
        enUzunNs = std::max(enUzunNs, ns);
        if (!eklendi)
            return yanlis("request", i, p.toplamlar().DETAYLAR.size());
        QCoreApplication::processEvents();
    }
    return true;
}

bool siparisGecisi(KontrolluOnaySiparisPage &p, std::vector<std::vector<std::string>> *iz, double &toplamNs, double &enUzunNs)
{
    const int tarama = kSiparisSatiri * kSiparisMiktari;
    std::unique_ptr<Iz> izci;
    if (iz) {
        iz->assign(size_t(tarama), {});
        izci = std::make_unique<Iz>(nullptr);
    }
    for (int i = 0; i < tarama; ++i) {
        if (izci)
            izci->hedef(&(*iz)[size_t(i)]);
        const auto a0 = std::chrono::steady_clock::now();
        QCoro::waitFor(p.detayEkle(g_siparisUrunleri[size_t(i % kSiparisSatiri)], false, {}));
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - a0).count();
        toplamNs += ns;
        enUzunNs = std::max(enUzunNs, ns);
        if (p.toplamlar().DETAYLAR.size() != size_t(std::min(i + 1, kSiparisSatiri)))
            return yanlis("order", i, p.toplamlar().DETAYLAR.size());
        // Scans come one by one from the field: the event loop turns between them (an
        // add of this check waits on nothing, so without this turn the gap meter would
        // see the whole pass as one gap).
        QCoreApplication::processEvents();
    }
    return true;
}

// The floor: the recorded statements prepared beforehand, then stepped to their end with
// every column of every row read. The longest scan's statements into `enUzunNs` when given.
double hamGecis(const std::vector<std::vector<std::string>> &iz, bool &tamam, double *enUzunNs = nullptr)
{
    sqlite3 *db = QevSqlite::handle();
    std::vector<std::vector<sqlite3_stmt *>> hazir(iz.size());
    tamam = true;
    for (size_t i = 0; i < iz.size(); ++i)
        for (const std::string &sql : iz[i]) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK || !st) {
                tamam = false;
                continue;
            }
            hazir[i].push_back(st);
        }
    const auto t0 = std::chrono::steady_clock::now();
    size_t bayt = 0;
    auto once = t0;
    for (const auto &tarama : hazir) {
        for (sqlite3_stmt *st : tarama)
            while (sqlite3_step(st) == SQLITE_ROW)
                bayt += hamSutunlariOku(st);
        if (enUzunNs) {
            const auto simdi = std::chrono::steady_clock::now();
            *enUzunNs = std::max(*enUzunNs, std::chrono::duration<double, std::nano>(simdi - once).count());
            once = simdi;
        }
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(bayt);
    for (const auto &tarama : hazir)
        for (sqlite3_stmt *st : tarama)
            sqlite3_finalize(st);
    return ns;
}

// `n` raw POSTs of the stock request, one after the other, each reply parsed.
double httpGecisi(int n)
{
    QNetworkAccessManager nam;
    const QUrl url(g_sunucu->adres() + QStringLiteral("/api/Malzeme/StokDepoDurum"));
    const auto t0 = std::chrono::steady_clock::now();
    size_t okunan = 0;
    for (int i = 0; i < n; ++i) {
        QNetworkRequest r(url);
        r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        QNetworkReply *y = nam.post(r, QByteArrayLiteral("stok_id=") + QByteArray::number(2 * i + 2) + QByteArrayLiteral("&depo_no=-1"));
        QEventLoop dongu;
        QObject::connect(y, &QNetworkReply::finished, &dongu, &QEventLoop::quit);
        if (!y->isFinished())
            dongu.exec();
        const QByteArray govde = y->readAll();
        okunan += Json::parse(govde.constData(), govde.constData() + govde.size(), nullptr, false).size();
        y->deleteLater();
    }
    benchmark::DoNotOptimize(okunan);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// One scan as the honest floor makes it: the item scanned (looked up unless the search
// handed it over) and the stored line it goes to.
struct DurustTarama
{
    qint64 urun = 0;
    bool ara = true;
};

// The honest floor of one pass of a check: the work no program can skip, by the least
// means, with no statement of the program's own. Each scan: the item read whole by an
// indexed point lookup (as an equality index on the codes gives it); held against the
// document's lines (a hash of their items, made as the page opens); its line written in a
// transaction of its own (the line the first pass stored, inserted at the item's first
// scan, its quantity raised by one at the next); the shown list changed from that line
// alone (the line kept in memory, one label of it set and painted).
double durustGecis(const std::vector<Json> &sonSatirlar, const std::vector<DurustTarama> &taramalar, bool &tamam,
                   double *enUzunNs = nullptr)
{
    sqlite3 *db = QevSqlite::handle();
    tamam = !sonSatirlar.empty();
    std::vector<std::string> sutunlar;
    if (tamam)
        for (auto it = sonSatirlar.front().begin(); it != sonSatirlar.front().end(); ++it)
            if (it.key() != "PK_ID")
                sutunlar.push_back(it.key());
    std::string ekle = "INSERT INTO M_ORDER_LINE (";
    for (size_t i = 0; i < sutunlar.size(); ++i)
        ekle += (i ? ", " : "") + QevSqlite::quoteName(sutunlar[i]);
    ekle += ") VALUES (";
    for (size_t i = 0; i < sutunlar.size(); ++i)
        ekle += i ? ", ?" : "?";
    ekle += ")";
    sqlite3_stmt *ara = nullptr, *yaz = nullptr, *artir = nullptr, *bas = nullptr, *bitir = nullptr;
    tamam = tamam && sqlite3_prepare_v2(db, "SELECT * FROM M_ITEMS WHERE LOGICALREF = ?", -1, &ara, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(db, ekle.c_str(), -1, &yaz, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(db, "UPDATE M_ORDER_LINE SET AMOUNT = AMOUNT + 1 WHERE PK_ID = ?", -1, &artir, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &bas, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(db, "COMMIT", -1, &bitir, nullptr) == SQLITE_OK;
    QWidget pencere;
    auto *etiket = new QLabel(&pencere);
    pencere.resize(1280, 900);
    etiket->resize(1280, 72);
    pencere.show();
    QCoreApplication::processEvents();
    double ns = 0;
    if (tamam) {
        const auto t0 = std::chrono::steady_clock::now();
        std::unordered_map<qint64, size_t> belge; // the document's lines by item
        for (size_t i = 0; i < sonSatirlar.size(); ++i)
            belge.emplace(sonSatirlar[i]["STOCKREF"].get<qint64>(), i);
        std::vector<Json> gosterilen;                // the shown list
        std::unordered_map<qint64, size_t> yerler;   // its lines by item
        std::unordered_map<qint64, qint64> kimlikler; // their PK_IDs
        size_t bayt = 0;
        auto once = t0;
        for (const DurustTarama &t : taramalar) {
            if (t.ara) {
                sqlite3_bind_int64(ara, 1, t.urun);
                while (sqlite3_step(ara) == SQLITE_ROW)
                    bayt += hamSutunlariOku(ara);
                sqlite3_reset(ara);
            }
            const auto b = belge.find(t.urun);
            if (b == belge.end()) {
                tamam = false;
                break;
            }
            sqlite3_step(bas);
            sqlite3_reset(bas);
            const auto k = kimlikler.find(t.urun);
            if (k == kimlikler.end()) {
                const Json &satir = sonSatirlar[b->second];
                QString hata;
                for (size_t i = 0; i < sutunlar.size(); ++i)
                    QevSqlite::bindJson(yaz, int(i + 1), sutunlar[i] == "AMOUNT" ? Json(1.0) : satir[sutunlar[i]], &hata);
                tamam = tamam && sqlite3_step(yaz) == SQLITE_DONE;
                sqlite3_reset(yaz);
                kimlikler.emplace(t.urun, sqlite3_last_insert_rowid(db));
                yerler.emplace(t.urun, gosterilen.size());
                gosterilen.push_back(satir);
                gosterilen.back()["AMOUNT"] = 1.0;
            } else {
                sqlite3_bind_int64(artir, 1, k->second);
                tamam = tamam && sqlite3_step(artir) == SQLITE_DONE;
                sqlite3_reset(artir);
                Json &l = gosterilen[yerler[t.urun]];
                l["AMOUNT"] = l["AMOUNT"].get<double>() + 1;
            }
            tamam = tamam && sqlite3_step(bitir) == SQLITE_DONE;
            sqlite3_reset(bitir);
            const Json &l = gosterilen[yerler[t.urun]];
            etiket->setText(QString::fromStdString(QevAlan::metin(l, "STOCK_CODE").value_or(std::string()) + "  "
                                                   + std::to_string(l["AMOUNT"].get<double>())));
            etiket->repaint();
            if (enUzunNs) {
                const auto simdi = std::chrono::steady_clock::now();
                *enUzunNs = std::max(*enUzunNs, std::chrono::duration<double, std::nano>(simdi - once).count());
                once = simdi;
            }
            if (!tamam)
                break;
        }
        ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(bayt);
    }
    for (sqlite3_stmt *st : {ara, yaz, artir, bas, bitir})
        sqlite3_finalize(st);
    if (sqlite3_get_autocommit(db) == 0)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ns;
}

std::vector<DurustTarama> fisTaramalari()
{
    std::vector<DurustTarama> l;
    for (int i = 1; i <= kFisSatiri; ++i)
        l.push_back({2 * i, true});
    return l;
}

std::vector<DurustTarama> siparisTaramalari()
{
    std::vector<DurustTarama> l;
    for (int i = 0; i < kSiparisSatiri * kSiparisMiktari; ++i)
        l.push_back({2000 + 2 * (i % kSiparisSatiri + 1), false}); // the online search hands the item over
    return l;
}

std::vector<DurustTarama> talepTaramalari()
{
    std::vector<DurustTarama> l;
    for (int i = 1; i <= kTalepSatiri; ++i)
        l.push_back({4000 + 2 * i, true});
    return l;
}

// The floor of a check on its own: its recorded statements, `tarama` scans of them (and
// `http` raw stock requests, timed apart). The check's ratios take the floor's pass made
// beside each of its own (taramaOlc).
void hamOlc(benchmark::State &state, const std::vector<std::vector<std::string>> &iz, int tarama, int http = 0)
{
    std::vector<double> gecisler, istekler;
    for (auto _ : state) {
        state.PauseTiming();
        calismaListesiniBosalt();
        state.ResumeTiming();
        bool tamam = false;
        gecisler.push_back(hamGecis(iz, tamam));
        if (!tamam) {
            state.SkipWithError("a recorded statement did not prepare");
            return;
        }
        if (http > 0)
            istekler.push_back(httpGecisi(http));
    }
    const double tabanNs = medyan(gecisler);
    if (http > 0) {
        state.counters["http_ms"] = medyan(istekler) / 1e6;
        state.counters["istek"] = http;
    }
    state.counters["tarama_ms"] = tabanNs / tarama / 1e6;
    size_t n = 0;
    for (const auto &t : iz)
        n += t.size();
    state.counters["deyim_tarama_basina"] = double(n) / tarama;
}

// The program's scans of a check on a page made fresh for each pass (`ac`), each pass
// followed by its floor's (`iz`, with `http` raw stock requests) on the same database at
// the same moment: the ratios are the middle of the passes' own.
template <class Ac, class Gecis>
void taramaOlc(benchmark::State &state, Ac ac, Gecis gecis, int tarama, const std::vector<std::vector<std::string>> &iz,
               const std::vector<Json> &sonSatirlar, const std::vector<DurustTarama> &taramalar, int http = 0)
{
    double toplam = 0, enUzun = 0, durak = 0, tabanEnUzun = 0, durustEnUzun = 0;
    std::vector<double> gecisler, oranlar, durustOranlar, tarihselDurust, durustGecisler;
    for (auto _ : state) {
        state.PauseTiming();
        calismaListesiniBosalt();
        auto p = ac();
        if (!p) {
            state.SkipWithError("the lines to check did not come");
            return;
        }
        state.ResumeTiming();
        BoslukOlcer olcer;
        const double once = toplam;
        if (!gecis(*p, nullptr, toplam, enUzun)) {
            state.SkipWithError("a scan did not store its line");
            return;
        }
        gecisler.push_back(toplam - once);
        durak = std::max(durak, olcer.durdur());
        state.PauseTiming();
        p.reset();
        QCoreApplication::processEvents();
        calismaListesiniBosalt();
        bool tamam = false;
        const double taban = hamGecis(iz, tamam, &tabanEnUzun);
        if (!tamam || taban <= 0) {
            state.SkipWithError("a recorded statement did not prepare");
            return;
        }
        // The honest floor's pass, on the same database at the same moment.
        calismaListesiniBosalt();
        const double durust = durustGecis(sonSatirlar, taramalar, tamam, &durustEnUzun);
        calismaListesiniBosalt();
        if (!tamam || durust <= 0) {
            state.SkipWithError("the honest floor's pass did not store its lines");
            return;
        }
        const double istekler = http > 0 ? httpGecisi(http) : 0.0;
        durustGecisler.push_back(durust + istekler);
        oranlar.push_back(gecisler.back() / (durust + istekler));
        tarihselDurust.push_back(gecisler.back() / taban);
        if (http > 0)
            durustOranlar.push_back(gecisler.back() / (taban + istekler));
        state.ResumeTiming();
    }
    const double ns = medyan(gecisler);
    state.counters["taban_orani"] = medyan(oranlar);
    state.counters["durust_taban_ms"] = medyan(durustGecisler) / 1e6;
    state.counters["durust_en_uzun_tarama_ms"] = durustEnUzun / 1e6;
    // The old floor, the program's own statements replayed (with the stock requests).
    state.counters["eski_taban_orani"] = medyan(tarihselDurust);
    if (!durustOranlar.empty())
        state.counters["eski_durust_taban_orani"] = medyan(durustOranlar);
    state.counters["hedef"] = 2;
    state.counters["tarama_ms"] = ns / tarama / 1e6;
    state.counters["en_uzun_tarama_ms"] = enUzun / 1e6;
    state.counters["en_uzun_tarama_ms_siniri"] = 50;
    // The floor's own longest scan beside: a wait for the disk stalls both alike.
    state.counters["taban_en_uzun_tarama_ms"] = tabanEnUzun / 1e6;
    state.counters["en_uzun_durak_ms"] = durak;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
    state.counters["uyari"] = double(g_dialogs->cagrilar(QStringLiteral("alert")).size());
}

// The first pass of a check, whose statements make its floor (run once, untimed), and the
// stock requests it made (into `istek` when given).
template <class Ac, class Gecis>
bool kaydet(std::vector<std::vector<std::string>> &iz, std::vector<Json> &sonSatirlar, Ac ac, Gecis gecis,
            int *istek = nullptr)
{
    if (!iz.empty())
        return true;
    double t = 0, u = 0;
    calismaListesiniBosalt();
    auto p = ac();
    const int once = g_stokIstekleri.load();
    const bool tamam = p && gecis(*p, &iz, t, u);
    if (istek)
        *istek = g_stokIstekleri.load() - once;
    if (tamam) {
        const DbResult<Rows> r = QevSqlite::query("SELECT * FROM M_ORDER_LINE WHERE ORDFICHEREF IN (-99, ?) ORDER BY PK_ID",
                                                  {SevkIslemleriBack::kontrolListesi(kSiparisRef)});
        if (r)
            sonSatirlar.assign(r->begin(), r->end());
    }
    p.reset();
    calismaListesiniBosalt();
    QCoreApplication::processEvents();
    return tamam;
}

void BM_StokFisiHam(benchmark::State &state)
{
    if (!kaydet(g_fisIzi, g_fisSatirlari, stokFisiAc, fisGecisi, &g_fisIstek)) {
        state.SkipWithError("the slip's first pass failed");
        return;
    }
    hamOlc(state, g_fisIzi, kFisSatiri, g_fisIstek);
}
BENCHMARK(BM_StokFisiHam)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StokFisiTarama500(benchmark::State &state)
{
    taramaOlc(state, stokFisiAc, fisGecisi, kFisSatiri, g_fisIzi, g_fisSatirlari, fisTaramalari(), g_fisIstek);
}
BENCHMARK(BM_StokFisiTarama500)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SiparisHam(benchmark::State &state)
{
    if (!kaydet(g_siparisIzi, g_siparisSatirlariSon, siparisAc, siparisGecisi)) {
        state.SkipWithError("the order's first pass failed");
        return;
    }
    hamOlc(state, g_siparisIzi, kSiparisSatiri * kSiparisMiktari);
}
BENCHMARK(BM_SiparisHam)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SiparisTarama2000(benchmark::State &state)
{
    taramaOlc(state, siparisAc, siparisGecisi, kSiparisSatiri * kSiparisMiktari, g_siparisIzi, g_siparisSatirlariSon,
              siparisTaramalari());
}
BENCHMARK(BM_SiparisTarama2000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TalepHam(benchmark::State &state)
{
    if (!kaydet(g_talepIzi, g_talepSatirlariSon, talepAc, talepGecisi, &g_talepIstek)) {
        state.SkipWithError("the request's first pass failed");
        return;
    }
    hamOlc(state, g_talepIzi, kTalepSatiri, g_talepIstek);
}
BENCHMARK(BM_TalepHam)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TalepKarsilama300(benchmark::State &state)
{
    taramaOlc(state, talepAc, talepGecisi, kTalepSatiri, g_talepIzi, g_talepSatirlariSon, talepTaramalari(), g_talepIstek);
}
BENCHMARK(BM_TalepKarsilama300)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TalepFisleriTaban(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const Json yanit = Json::parse(g_talepListesi.constData(), g_talepListesi.constData() + g_talepListesi.size());
        std::vector<const Json *> acik;
        std::map<std::string, std::vector<const Json *>> gruplar;
        for (const Json &s : yanit["SonucJSON"]) {
            const qint64 d = s["STATUS"].get<qint64>();
            if (d == 1 || d == 2) {
                acik.push_back(&s);
                gruplar[s["FICHENO"].get<std::string>()].push_back(&s);
            }
        }
        benchmark::DoNotOptimize(gruplar.size());
        toplam += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    g_talepListeTabanNs = toplam / double(state.iterations());
}
BENCHMARK(BM_TalepFisleriTaban)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TalepFisleri5000(benchmark::State &state)
{
    double toplam = 0, durak = 0;
    size_t satir = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        const auto t0 = std::chrono::steady_clock::now();
        {
            KarislanacakTalepFisleriPage p;
            bool geldi = false;
            QObject::connect(&p, &KarislanacakTalepFisleriPage::yuklendi, [&] { geldi = true; });
            p.resize(1280, 900);
            p.show();
            if (!bekle([&] { return geldi; })) {
                state.SkipWithError("the requests did not come");
                return;
            }
            p.tablo()->repaint();
            toplam += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
            satir = p.tablo()->satirSayisi();
        }
        durak = std::max(durak, olcer.durdur());
    }
    const double ns = toplam / double(state.iterations());
    state.counters["yukle_ms"] = ns / 1e6;
    if (g_talepListeTabanNs > 0)
        state.counters["taban_orani"] = ns / g_talepListeTabanNs;
    state.counters["satir"] = double(satir);
    state.counters["en_uzun_durak_ms"] = durak;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}
BENCHMARK(BM_TalepFisleri5000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reply's lines as the page stores them (decoded into a row store in the decoder's
// pass) and the places of the open ones.
struct TalepSatirlari
{
    std::shared_ptr<const QevSatirDeposu> depo;
    std::vector<int> acik;
};
const TalepSatirlari &talepSatirlariDeposu()
{
    static const TalepSatirlari t = [] {
        const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, std::string());
        QevHttpYuku::zarfCoz(g_talepListesi, true, true, dolum.okuyucu.get());
        TalepSatirlari s{dolum.depo(), {}};
        if (s.depo)
            s.acik = KarislanacakTalepFisleriPage::acikYerler(*s.depo);
        return s;
    }();
    return t;
}

double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The grouped table's shortest run: wall and CPU time of the window's thread.
struct TabloOlcumu
{
    double ms = 0, islemciMs = 0;
    void kaydet(double m, double c)
    {
        ms = ms == 0 ? m : std::min(ms, m);
        islemciMs = islemciMs == 0 ? c : std::min(islemciMs, c);
    }
};
TabloOlcumu g_talepGrupTaban, g_talepGrupDurust;

// The slips' groups as the grouping floor of the report table (bench/raportablosu): the
// open lines' places gathered by slip number, groups in the order their numbers first
// occur, each group's title made (the slip number and the day of its first line).
size_t talepGruplari(const TalepSatirlari &t, std::vector<std::vector<int>> &gruplar, QStringList &basliklar)
{
    const QevSatirDeposu &d = *t.depo;
    const int fis = d.sutun("FICHENO"), tarih = d.sutun("DATE_");
    std::unordered_map<std::string_view, size_t> bul;
    for (const int i : t.acik) {
        const std::string_view v = d.hucre(size_t(i), fis).metin;
        auto [it, yeni] = bul.try_emplace(v, gruplar.size());
        if (yeni) {
            gruplar.emplace_back();
            const std::string_view g = d.hucre(size_t(i), tarih).metin.substr(0, 10);
            basliklar << QString::fromUtf8(v.data(), qsizetype(v.size())) + QStringLiteral(" - ") + QString::fromUtf8(g.data() + 8, 2)
                             + QLatin1Char('.') + QString::fromUtf8(g.data() + 5, 2) + QLatin1Char('.') + QString::fromUtf8(g.data(), 4);
        }
        gruplar[it->second].push_back(i);
    }
    return gruplar.size();
}

void BM_TalepTabloTaban(benchmark::State &state)
{
    const TalepSatirlari &t = talepSatirlariDeposu();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadMs();
        std::vector<std::vector<int>> gruplar;
        QStringList basliklar;
        benchmark::DoNotOptimize(talepGruplari(t, gruplar, basliklar));
        g_talepGrupTaban.kaydet(msArasi(t0, std::chrono::steady_clock::now()), threadMs() - c0);
    }
    state.counters["ms"] = g_talepGrupTaban.ms;
    state.counters["islemci_ms"] = g_talepGrupTaban.islemciMs;
}
BENCHMARK(BM_TalepTabloTaban)->Unit(benchmark::kMillisecond)->Iterations(10);

// The honest floor of a grouped table that must be seen: the same groups and titles, and
// the group lines in sight painted as the body paints a line (the slip's icon, its bold
// title, the button's text, the count, the thin line under it) in a shown window of the
// page's size.
class TalepCizimi final : public QWidget
{
public:
    const QStringList *basliklar = nullptr;
    const std::vector<std::vector<int>> *gruplar = nullptr;
    QPixmap ikon = QwEkranIkonu::ikon(QStringLiteral("description"), QwTema::anaRenk(), 20).pixmap(20, 20);

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!basliklar || !gruplar)
            return;
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QFont kalin = font();
        kalin.setBold(true);
        const QFontMetrics fm(kalin);
        const int h = 38;
        for (qsizetype g = 0; g < basliklar->size() && g * (h + 1) < height(); ++g) {
            const int y = int(g) * (h + 1);
            p.drawPixmap(40, y + 9, ikon);
            p.setFont(kalin);
            p.setPen(Qt::black);
            p.drawText(QRect(68, y, width() - 300, h), Qt::AlignVCenter, fm.elidedText((*basliklar)[g], Qt::ElideRight, width() - 300));
            p.setPen(QwTema::anaRenk());
            p.drawText(QRect(width() - 220, y, 120, h), Qt::AlignVCenter, QStringLiteral("Karşıla  →"));
            p.setPen(Qt::black);
            p.drawText(QRect(width() - 90, y, 80, h), Qt::AlignVCenter | Qt::AlignRight,
                       QStringLiteral("# ") + QString::number((*gruplar)[size_t(g)].size()));
            p.setPen(QColor(0xE0, 0xE0, 0xE0));
            p.drawLine(8, y + h, width() - 12, y + h);
        }
    }
};

void BM_TalepTabloDurust(benchmark::State &state)
{
    const TalepSatirlari &t = talepSatirlariDeposu();
    TalepCizimi w;
    w.resize(1280, 900);
    w.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadMs();
        std::vector<std::vector<int>> gruplar;
        QStringList basliklar;
        talepGruplari(t, gruplar, basliklar);
        w.gruplar = &gruplar;
        w.basliklar = &basliklar;
        w.repaint();
        g_talepGrupDurust.kaydet(msArasi(t0, std::chrono::steady_clock::now()), threadMs() - c0);
        w.gruplar = nullptr;
        w.basliklar = nullptr;
    }
    state.counters["ms"] = g_talepGrupDurust.ms;
    state.counters["islemci_ms"] = g_talepGrupDurust.islemciMs;
}
BENCHMARK(BM_TalepTabloDurust)->Unit(benchmark::kMillisecond)->Iterations(10);

// The page's grouped table alone: the page shown with the list loaded, then the open lines
// given to its table again (grouped by slip at once) and the window's events run (its
// layout and paint), with the longest gap of the window's thread.
void BM_TalepTablosu(benchmark::State &state)
{
    const TalepSatirlari &t = talepSatirlariDeposu();
    KarislanacakTalepFisleriPage p;
    bool geldi = false;
    QObject::connect(&p, &KarislanacakTalepFisleriPage::yuklendi, [&] { geldi = true; });
    p.resize(1280, 900);
    p.show();
    if (!bekle([&] { return geldi; }) || !t.depo) {
        state.SkipWithError("the requests did not come");
        return;
    }
    QCoreApplication::processEvents();
    TabloOlcumu o;
    double durak = 0;
    for (auto _ : state) {
        // The components of the last run's body, which the table handed to the event
        // loop to delete, go first (a benchmark runs no loop of its own that would).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BoslukOlcer olcer;
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadMs();
        p.tablo()->setDepo(t.depo, t.acik);
        // The layout and the one paint of what changed, as the window's loop runs them.
        QCoreApplication::processEvents();
        o.kaydet(msArasi(t0, std::chrono::steady_clock::now()), threadMs() - c0);
        durak = std::max(durak, olcer.durdur());
    }
    state.counters["ms"] = o.ms;
    state.counters["islemci_ms"] = o.islemciMs;
    if (g_talepGrupTaban.ms > 0) {
        state.counters["taban_orani"] = o.ms / g_talepGrupTaban.ms;
        state.counters["taban_orani_islemci"] = o.islemciMs / g_talepGrupTaban.islemciMs;
    }
    if (g_talepGrupDurust.ms > 0) {
        state.counters["durust_oran"] = o.ms / g_talepGrupDurust.ms;
        state.counters["durust_oran_islemci"] = o.islemciMs / g_talepGrupDurust.islemciMs;
    }
    state.counters["hedef"] = 1.5;
    state.counters["gruplar"] = p.tablo()->grupGovdesi() ? double(p.tablo()->grupGovdesi()->gorunenGruplar().size()) : 0;
    state.counters["en_uzun_durak_ms"] = durak;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}
BENCHMARK(BM_TalepTablosu)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_SiparisListesi1000(benchmark::State &state)
{
    double toplam = 0, durak = 0;
    int cizilen = 0, satir = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        const auto t0 = std::chrono::steady_clock::now();
        {
            KontrolluSevkSiparisPage p(1, QStringLiteral("KontrolluSevkPageSiparisKontrol"));
            bool geldi = false;
            QObject::connect(&p, &KontrolluSevkSiparisPage::yuklendi, [&] { geldi = true; });
            p.resize(480, 900);
            p.show();
            if (!bekle([&] { return geldi; })) {
                state.SkipWithError("the orders did not come");
                return;
            }
            p.liste()->viewport()->repaint();
            toplam += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
            satir = p.liste()->satirSayisi();
            const QRect gorunen = p.liste()->viewport()->rect();
            cizilen = 0;
            for (int i = 0; i < satir; ++i) {
                const QRect r = p.liste()->satirAlani(i);
                if (r.top() > gorunen.bottom())
                    break;
                ++cizilen;
            }
        }
        durak = std::max(durak, olcer.durdur());
    }
    state.counters["ilk_boyama_ms"] = toplam / double(state.iterations()) / 1e6;
    state.counters["satir"] = satir;
    state.counters["cizilen"] = cizilen;
    state.counters["en_uzun_durak_ms"] = durak;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}
BENCHMARK(BM_SiparisListesi1000)->Unit(benchmark::kMillisecond)->Iterations(5);

bool hazirla(QTemporaryDir &dir)
{
    if (!benchVeritabaniKur(dir.path()) || !gercek::urunlerVeCariler(QevSqlite::handle()) ||
        !QCoro::waitFor(BllViewStokKarti().createStokKartiView(false)) || !Static::dilDosyasiYukle(QStringLiteral("tr")))
        return false;
    Platform::install<AudioPlayer>(std::make_shared<SessizSes>());
    g_dialogs = std::make_unique<QevTestDialogService>();
    Static::ayarlarJson()["SON_SATIS_FIYATI_GETIR"] = false;
    Static::dovizListesi() = Json::array({Json{{"DovizTipi", 0}, {"EfektifSatis", 1.0}, {"Aktif", 1}}});
    const QByteArray fis = QByteArray::fromStdString(zarf(fisSatirlari()).dump());
    const QByteArray siparis = QByteArray::fromStdString(zarf(siparisSatirlari()).dump());
    const QByteArray liste = QByteArray::fromStdString(zarf(siparisler()).dump());
    g_talepListesi = QByteArray::fromStdString(zarf(talepListesi()).dump());
    const QByteArray talepler = g_talepListesi;
    g_sunucu = std::make_unique<BenchSunucu>([&](RestDouble &d) {
        d.setRecordLimit(4);
        d.setDefault(QStringLiteral("/api/Belge/LogoStokFisHareketleri"), RestReply(200, fis));
        d.setDefault(QStringLiteral("/api/Belge/LogoSiparisDetaylari"), RestReply(200, siparis));
        d.setDefault(QStringLiteral("/api/Belge/LogoSiparisListesi"), RestReply(200, liste));
        d.setDefault(QStringLiteral("/api/Belge/TalepListele"), RestReply(200, talepler));
        // The stock of the item in the warehouse, which the line service asks for on every
        // add of a transfer-coded line.
        d.setHandler(QStringLiteral("/api/Malzeme/StokDepoDurum"), [](const RestRequest &) {
            ++g_stokIstekleri;
            return jsonCevap(zarf(Json::array({Json{{"WAREHOUSE_NUMBER", 0}, {"AMOUNT", 100000.0}}})));
        });
        d.setDefault(QStringLiteral("/api/Musteri/CariGetirID"),
                     jsonCevap(zarf(Json::array({Json{{"LOGICALREF", kCari}, {"DEFINITION_", "Kaya Market"}}}))));
        d.setFallback([](const RestRequest &) { return jsonCevap(Json{{"Sonuc", 99}, {"SonucMesaji", ""}}); });
    });
    QevLocalStorage depo;
    const Json personel{{"ID", 4}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 0}, {"BRANCH_ID", 0}, {"DEPARTMENT_ID", 0}};
    return QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(g_sunucu->adres())}})) &&
           QCoro::waitFor(depo.setLocalStorageString(QStringLiteral("token"), QStringLiteral("gecerli"))) &&
           QCoro::waitFor(depo.setLocalStorageString(QStringLiteral("personel"), toQString(personel.dump()))) &&
           siparisUrunleri();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int r = benchCalistir<QApplication>(argc, argv, hazirla);
    g_dialogs.reset();
    g_sunucu.reset();
    return r;
}
