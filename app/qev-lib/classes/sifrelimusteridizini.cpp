#include "sifrelimusteridizini.h"

#include "ortaknative.h"
#include "platform/platform.h"
#include "platform/sqliteaccess.h"
#include "qevalan.h"
#include "qevalansifreleyici.h"
#include "qevsqlite.h"
#include "stokaramatablosu.h"

#include <QThread>
#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace {

// One part of the cards, by their row ids: keys, and the folded titles one after another
// with a zero byte after each (and each title's bytes with it).
struct Parca
{
    std::vector<qint64> anahtarlar;
    std::string unvanlar;
    std::vector<uint32_t> uzunluklar;
    // For each pair of characters the part's titles (by their place in it) holding it.
    std::unordered_map<uint64_t, std::vector<uint32_t>> ciftler;
    QString hata;
};

// A pair of characters as one key: the pairs of one first character lie side by side.
constexpr uint64_t ciftAnahtari(char32_t a, char32_t b) { return (uint64_t(a) << 21) | uint64_t(b); }

// The characters of a UTF-8 text that holds no broken sequence (the folded texts are
// made from QStrings).
void harflereAyir(std::string_view s, std::u32string &out)
{
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t h = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n && i + size_t(k) < s.size(); ++k)
            h = (h << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        out.push_back(h);
        i += size_t(n);
    }
}

// The pairs of the part's title just added (its place `yer`), each pair once.
void ciftleriEkle(Parca &p, std::string_view unvan, uint32_t yer, std::u32string &harfler)
{
    harflereAyir(unvan, harfler);
    for (size_t i = 0; i < harfler.size(); ++i) {
        std::vector<uint32_t> &l = p.ciftler[ciftAnahtari(harfler[i], i + 1 < harfler.size() ? harfler[i + 1] : 0)];
        if (l.empty() || l.back() != yer)
            l.push_back(yer);
    }
}

void baslikEkle(Parca &p, const char *t, int bayt, const QevAlanSifreleyici &s)
{
    const QString u = t ? QString::fromUtf8(t, bayt) : QString();
    const std::string katli = SifreliMusteriDizini::katla(u.isEmpty() ? u : s.sifrecoz(u));
    // A zero byte inside a title would join two titles: it is no letter to find.
    const size_t once = p.unvanlar.size();
    for (char c : katli)
        if (c != '\0')
            p.unvanlar += c;
    thread_local std::u32string harfler;
    ciftleriEkle(p, std::string_view(p.unvanlar).substr(once), uint32_t(p.uzunluklar.size()), harfler);
    p.unvanlar += '\0';
    p.uzunluklar.push_back(uint32_t(p.unvanlar.size() - once));
}

// The cards with row ids in [alt, ust], in row id order, read on a connection of this
// thread's own and deciphered as they are read.
Parca parcaOku(SqliteAccess *erisim, const QString &yol, qint64 alt, qint64 ust, const QevAlanSifreleyici &s)
{
    Parca p;
    QString hata;
    sqlite3 *db = erisim->open(yol, &hata);
    if (!db) {
        p.hata = hata.isEmpty() ? QStringLiteral("cannot open %1").arg(yol) : hata;
        return p;
    }
    // A reader too may find the file busy for a moment (the log's index being rebuilt).
    sqlite3_busy_timeout(db, QevSqlite::mesgulBeklemeMs);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT PK_ID, DEFINITION_ FROM M_CLCARD WHERE rowid BETWEEN ? AND ? ORDER BY rowid", -1,
                           &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, alt);
        sqlite3_bind_int64(st, 2, ust);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            p.anahtarlar.push_back(sqlite3_column_int64(st, 0));
            baslikEkle(p, reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1), s);
        }
        if (rc != SQLITE_DONE)
            p.hata = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        p.hata = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return p;
}

} // namespace

std::shared_ptr<const SifreliMusteriDizini> &SifreliMusteriDizini::etkin()
{
    static std::shared_ptr<const SifreliMusteriDizini> dizin;
    return dizin;
}

std::string SifreliMusteriDizini::katla(const QString &metin)
{
    // The seven capitals as the item copy folds them, then the other capitals: ASCII ones
    // in place, any other through the letters' own lower case.
    std::string katli = StokAramaTablosu::katla(metin.toStdString());
    bool ascii = true;
    for (char &c : katli) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    return ascii ? katli : QString::fromStdString(katli).toLower().toStdString();
}

DbResult<std::shared_ptr<const SifreliMusteriDizini>> SifreliMusteriDizini::kur(const QevAlanSifreleyici &sifreleyici)
{
    using R = DbResult<std::shared_ptr<const SifreliMusteriDizini>>;
    // The row ids the cards span, then parts of that span read and deciphered side by side
    // (the wide rows are read as much as the titles are deciphered), joined in row id order.
    DbResult<Rows> aralik = QevSqlite::isciSorgusu("SELECT min(rowid) AS A, max(rowid) AS U, count(*) AS N FROM M_CLCARD");
    if (!aralik)
        return R::failure(aralik.error());
    auto dizin = std::make_shared<SifreliMusteriDizini>();
    const Json &a = aralik->front();
    if (!a.at("A").is_number_integer())
        return std::shared_ptr<const SifreliMusteriDizini>(std::move(dizin));
    const qint64 alt = a.at("A").get<qint64>(), ust = a.at("U").get<qint64>();
    // Some cores stay with the window and the rest of the machine; a small table is one part.
    const qint64 parca = a.at("N").get<qint64>() < 2000 ? 1 : qint64(std::clamp(QThread::idealThreadCount() - 2, 1, 4));
    const qint64 boy = (ust - alt) / parca + 1;
    SqliteAccess *erisim = &Platform::get<SqliteAccess>();
    const QString yol = QevSqlite::databasePath();
    std::vector<Parca> parcalar(static_cast<size_t>(parca));
    std::vector<std::thread> isler;
    for (qint64 i = 0; i < parca; ++i) {
        const qint64 bas = alt + i * boy, son = i + 1 == parca ? ust : bas + boy - 1;
        isler.emplace_back([&parcalar, i, erisim, &yol, bas, son, &sifreleyici] {
            parcalar[size_t(i)] = parcaOku(erisim, yol, bas, son, sifreleyici);
        });
    }
    for (std::thread &t : isler)
        t.join();
    // The pairs of all parts, each one's titles one part after the other (table order).
    std::vector<uint64_t> &ciftler = dizin->m_ciftler;
    for (const Parca &p : parcalar)
        for (const auto &[k, l] : p.ciftler)
            ciftler.push_back(k);
    std::sort(ciftler.begin(), ciftler.end());
    ciftler.erase(std::unique(ciftler.begin(), ciftler.end()), ciftler.end());
    {
        size_t toplam = 0;
        for (const Parca &p : parcalar)
            for (const auto &[k, l] : p.ciftler)
                toplam += l.size();
        dizin->m_ciftUnvanlari.reserve(toplam);
        dizin->m_ciftBaslari.reserve(ciftler.size() + 1);
    }
    std::vector<uint32_t> parcaBaslari;
    for (uint32_t bas = 0; const Parca &p : parcalar) {
        parcaBaslari.push_back(bas);
        bas += uint32_t(p.anahtarlar.size());
    }
    for (const uint64_t k : ciftler) {
        dizin->m_ciftBaslari.push_back(uint32_t(dizin->m_ciftUnvanlari.size()));
        for (size_t i = 0; i < parcalar.size(); ++i)
            if (const auto it = parcalar[i].ciftler.find(k); it != parcalar[i].ciftler.end())
                for (const uint32_t yer : it->second)
                    dizin->m_ciftUnvanlari.push_back(parcaBaslari[i] + yer);
    }
    dizin->m_ciftBaslari.push_back(uint32_t(dizin->m_ciftUnvanlari.size()));
    for (Parca &p : parcalar) {
        if (!p.hata.isEmpty())
            return R::failure(p.hata);
        p.ciftler = {};
        uint32_t yer = uint32_t(dizin->m_unvanlar.size());
        for (uint32_t n : p.uzunluklar) {
            dizin->m_baslar.push_back(yer);
            yer += n;
        }
        dizin->m_unvanlar += p.unvanlar;
        dizin->m_anahtarlar.insert(dizin->m_anahtarlar.end(), p.anahtarlar.begin(), p.anahtarlar.end());
    }
    dizin->m_unvanlar.shrink_to_fit();
    return std::shared_ptr<const SifreliMusteriDizini>(std::move(dizin));
}

std::vector<qint64> SifreliMusteriDizini::ara(const QString &aranan, int sinir) const
{
    std::vector<qint64> bulunan;
    const size_t enFazla = sinir < 0 ? m_anahtarlar.size() : size_t(sinir);
    const std::string aranacak = katla(aranan);
    if (aranacak.find('\0') != std::string::npos)
        return bulunan;
    std::u32string harfler;
    harflereAyir(aranacak, harfler);
    if (!harfler.empty() && harfler.size() <= 2) {
        ciftlerdenAra(harfler, enFazla, bulunan);
        return bulunan;
    }
    const std::string_view tum(m_unvanlar);
    size_t konum = 0;
    while (bulunan.size() < enFazla && konum < tum.size()) {
        const size_t yer = tum.find(aranacak, konum);
        if (yer == std::string_view::npos)
            break;
        // The title the match begins in; a match never runs over its zero byte.
        const auto it = std::upper_bound(m_baslar.begin(), m_baslar.end(), uint32_t(yer));
        const size_t i = size_t(it - m_baslar.begin()) - 1;
        bulunan.push_back(m_anahtarlar[i]);
        // On past this title (its zero byte is where the next one begins).
        konum = i + 1 < m_baslar.size() ? m_baslar[i + 1] : tum.size();
    }
    return bulunan;
}

void SifreliMusteriDizini::ciftlerdenAra(const std::u32string &harfler, size_t enFazla, std::vector<qint64> &bulunan) const
{
    // Two characters: the one pair. One: every pair it begins, merged in table order, each
    // title once.
    const uint64_t alt = harfler.size() == 2 ? ciftAnahtari(harfler[0], harfler[1]) : ciftAnahtari(harfler[0], 0);
    const uint64_t ust = harfler.size() == 2 ? alt + 1 : ciftAnahtari(harfler[0] + 1, 0);
    const auto bas = std::lower_bound(m_ciftler.begin(), m_ciftler.end(), alt);
    const auto son = std::lower_bound(bas, m_ciftler.end(), ust);
    struct Yer
    {
        uint32_t unvan, i, bitis;
        bool operator>(const Yer &o) const { return unvan > o.unvan; }
    };
    std::vector<Yer> yigin;
    for (auto it = bas; it != son; ++it) {
        const size_t k = size_t(it - m_ciftler.begin());
        if (m_ciftBaslari[k] < m_ciftBaslari[k + 1])
            yigin.push_back({m_ciftUnvanlari[m_ciftBaslari[k]], m_ciftBaslari[k], m_ciftBaslari[k + 1]});
    }
    std::make_heap(yigin.begin(), yigin.end(), std::greater<>());
    uint32_t sonUnvan = 0;
    while (!yigin.empty() && bulunan.size() < enFazla) {
        std::pop_heap(yigin.begin(), yigin.end(), std::greater<>());
        Yer &y = yigin.back();
        if (bulunan.empty() || y.unvan != sonUnvan) {
            bulunan.push_back(m_anahtarlar[y.unvan]);
            sonUnvan = y.unvan;
        }
        if (++y.i < y.bitis) {
            y.unvan = m_ciftUnvanlari[y.i];
            std::push_heap(yigin.begin(), yigin.end(), std::greater<>());
        } else {
            yigin.pop_back();
        }
    }
}

size_t SifreliMusteriDizini::bellek() const
{
    return m_anahtarlar.capacity() * sizeof(qint64) + m_unvanlar.capacity() + m_baslar.capacity() * sizeof(uint32_t) +
           m_ciftler.capacity() * sizeof(uint64_t) + (m_ciftBaslari.capacity() + m_ciftUnvanlari.capacity()) * sizeof(uint32_t);
}

void SifreliMusteriDizini::sifreleriCoz(Json &kart, const QevAlanSifreleyici &sifreleyici)
{
    for (const char *alan : OrtakNative::sifreliMusteriAlanlari()) {
        const QString metin = QevAlan::jsonMetni(kart, alan);
        kart[alan] = toStd(metin.isEmpty() ? metin : sifreleyici.sifrecoz(metin));
    }
}

DbResult<Rows> SifreliMusteriDizini::kartlar(const std::vector<qint64> &anahtarlar, const QevAlanSifreleyici &sifreleyici)
{
    if (anahtarlar.empty())
        return Rows{};
    Json liste = Json::array();
    for (qint64 a : anahtarlar)
        liste.push_back(a);
    DbResult<Rows> okunan =
        QevSqlite::query("SELECT * FROM M_CLCARD WHERE PK_ID IN (SELECT value FROM json_each(?))", {liste.dump()});
    if (!okunan)
        return okunan;
    std::unordered_map<qint64, Json *> anahtarla;
    for (Json &kart : *okunan)
        if (const auto it = kart.find("PK_ID"); it != kart.end() && it->is_number_integer())
            anahtarla[it->get<qint64>()] = &kart;
    Rows kartlar;
    kartlar.reserve(anahtarlar.size());
    for (qint64 a : anahtarlar)
        if (const auto it = anahtarla.find(a); it != anahtarla.end()) {
            kartlar.push_back(std::move(*it->second));
            sifreleriCoz(kartlar.back(), sifreleyici);
        }
    return kartlar;
}
