#include "sifrelimusteridizini.h"

#include "stokaramatablosu.h"
#include "ortaknative.h"
#include "qevalan.h"
#include "qevalansifreleyici.h"
#include "qevsqlite.h"

#include <QThread>
#include <algorithm>
#include <sqlite3.h>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace {

// A card as the table gives it: its key and its title's stored text (null: empty).
struct OkunanKart
{
    qint64 anahtar;
    QString unvan;
};

// The titles of [bas, son) deciphered and folded, one after another with a zero byte
// after each.
std::string parcaCoz(const std::vector<OkunanKart> &kartlar, size_t bas, size_t son, const QevAlanSifreleyici &s,
                     std::vector<uint32_t> &uzunluklar)
{
    std::string out;
    for (size_t i = bas; i < son; ++i) {
        const QString &u = kartlar[i].unvan;
        const std::string katli = SifreliMusteriDizini::katla(u.isEmpty() ? u : s.sifrecoz(u));
        // A zero byte inside a title would join two titles: it is no letter to find.
        size_t once = out.size();
        for (char c : katli)
            if (c != '\0')
                out += c;
        out += '\0';
        uzunluklar.push_back(uint32_t(out.size() - once));
    }
    return out;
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
    std::vector<OkunanKart> okunan;
    {
        QevSqlite::Statement st("SELECT PK_ID, DEFINITION_ FROM M_CLCARD ORDER BY rowid", false);
        if (!st.ok())
            return R::failure(st.error());
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1));
            okunan.push_back({sqlite3_column_int64(st.get(), 0),
                              t ? QString::fromUtf8(t, sqlite3_column_bytes(st.get(), 1)) : QString()});
        }
        if (rc != SQLITE_DONE)
            return R::failure(QevSqlite::lastError());
    }

    // Deciphering is the work: in parts of their own, joined in table order.
    // Some cores stay with the window and the rest of the machine.
    const size_t parca = size_t(std::clamp(QThread::idealThreadCount() - 2, 1, 4));
    const size_t boy = (okunan.size() + parca - 1) / std::max<size_t>(parca, 1);
    std::vector<std::vector<uint32_t>> uzunluklar(parca);
    std::vector<std::string> metinler(parca);
    std::vector<std::thread> isler;
    for (size_t p = 0; p < parca; ++p) {
        const size_t bas = std::min(okunan.size(), p * boy), son = std::min(okunan.size(), bas + boy);
        isler.emplace_back([&okunan, bas, son, &sifreleyici, &metinler, &uzunluklar, p] {
            metinler[p] = parcaCoz(okunan, bas, son, sifreleyici, uzunluklar[p]);
        });
    }
    for (std::thread &t : isler)
        t.join();
    auto dizin = std::make_shared<SifreliMusteriDizini>();
    dizin->m_anahtarlar.reserve(okunan.size());
    dizin->m_baslar.reserve(okunan.size());
    for (const OkunanKart &k : okunan)
        dizin->m_anahtarlar.push_back(k.anahtar);
    for (size_t p = 0; p < parca; ++p) {
        const std::string &metin = metinler[p];
        uint32_t yer = uint32_t(dizin->m_unvanlar.size());
        for (uint32_t n : uzunluklar[p]) {
            dizin->m_baslar.push_back(yer);
            yer += n;
        }
        dizin->m_unvanlar += metin;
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

size_t SifreliMusteriDizini::bellek() const
{
    return m_anahtarlar.capacity() * sizeof(qint64) + m_unvanlar.capacity() + m_baslar.capacity() * sizeof(uint32_t);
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
