#pragma once
// Whether the search indexes are sound and in step with what they follow, once they have
// taken the rows noted since the last search (as a search does first): FTS5's own check
// of each index against its texts, and the texts of each trigram index against its
// table (and the suffixes an index keeps beside it). An empty text when they are; what
// differs otherwise.
#include "classes/qevsqlite.h"
#include "classes/stokaramatablosu.h"
#include "classes/trigramindeksi.h"

#include <QString>
#include <set>
#include <string>

inline QString dizinDenetle(const char *dizin)
{
    if (const DbResult<bool> g = TrigramIndeksi::hepsiniGuncelle(); !g)
        return QStringLiteral("the noted rows were not taken in: %1").arg(g.error());
    const DbStatus s = QevSqlite::exec(std::string("INSERT INTO ") + dizin + " (" + dizin +
                                       ", rank) VALUES ('integrity-check', 1)");
    return s ? QString() : QStringLiteral("%1: %2").arg(QLatin1String(dizin), s.error());
}

// The suffixes that the index's table should hold, worked out here from the source's
// values, against those it holds: what differs.
inline std::string sonekFarki(const TrigramIndeksi::Tanim &t)
{
    const std::string kolon = t.kolonlar.front().ad;
    const auto kaynak = QevSqlite::query(std::string("SELECT ") + t.anahtar + " AS K, " + kolon + " AS V FROM " + t.kaynak);
    const auto tutulan =
        QevSqlite::query("SELECT SONEK AS S, ANAHTAR AS K FROM " + TrigramIndeksi::sonekTablosu(t) + " ORDER BY 1, 2");
    if (!kaynak || !tutulan)
        return toStd(kaynak ? tutulan.error() : kaynak.error());
    std::set<std::pair<std::string, qint64>> beklenen, olan;
    for (const Json &r : *kaynak) {
        if (!r["V"].is_string())
            continue;
        const std::u32string v = QString::fromStdString(TrigramIndeksi::kucukHarfli(toQString(r["V"].get<std::string>())))
                                     .toStdU32String();
        for (size_t p = 0; p + TrigramIndeksi::sonekEnKisa <= v.size(); ++p)
            beklenen.insert({QString::fromStdU32String(v.substr(p, TrigramIndeksi::sonekEnUzun)).toStdString(),
                             r["K"].get<qint64>()});
    }
    for (const Json &r : *tutulan)
        olan.insert({r["S"].get<std::string>(), r["K"].get<qint64>()});
    std::string fark;
    for (const auto &[sonek, anahtar] : beklenen)
        if (!olan.count({sonek, anahtar}))
            fark += "missing suffix " + sonek + " of " + std::to_string(anahtar) + "\n";
    for (const auto &[sonek, anahtar] : olan)
        if (!beklenen.count({sonek, anahtar}))
            fark += "stale suffix " + sonek + " of " + std::to_string(anahtar) + "\n";
    return fark;
}

inline QString dizinDenetle(const TrigramIndeksi::Tanim &t)
{
    if (QString h = dizinDenetle(t.ad); !h.isEmpty())
        return h;
    std::string kolonlar, kaynakKolonlari;
    for (const auto &k : t.kolonlar) {
        kolonlar += std::string(", ") + k.ad;
        kaynakKolonlari += ", " + TrigramIndeksi::dizinDegeri(k.katli ? std::string(StokAramaTablosu::katlamaFonksiyonu) +
                                                                            "(" + k.ad + ")"
                                                                      : std::string(k.ad));
    }
    const auto dizin = QevSqlite::query(std::string("SELECT rowid AS K") + kolonlar + " FROM " + t.ad + " ORDER BY rowid");
    const auto kaynak = QevSqlite::query(std::string("SELECT PK_ID AS K") + kaynakKolonlari + " FROM " + t.kaynak +
                                         " ORDER BY PK_ID");
    if (!dizin || !kaynak)
        return dizin ? kaynak.error() : dizin.error();
    std::string fark;
    for (size_t i = 0; i < std::max(dizin->size(), kaynak->size()); ++i) {
        const Json a = i < dizin->size() ? (*dizin)[i] : Json();
        const Json b = i < kaynak->size() ? (*kaynak)[i] : Json();
        // The index names its columns as the table does; its values are computed (folded,
        // lowered, two spaces after).
        Json bAd = Json::object();
        if (b.is_object()) {
            auto it = b.begin();
            bAd["K"] = *it++;
            for (const auto &k : t.kolonlar)
                bAd[k.ad] = *it++;
        }
        if (a != bAd)
            fark += a.dump() + " <> " + bAd.dump() + "\n";
    }
    if (fark.empty() && t.sonekli)
        fark = sonekFarki(t);
    return fark.empty() ? QString() : QStringLiteral("%1 is out of step:\n%2").arg(QLatin1String(t.ad), toQString(fark));
}

// All three: the folded copy's index of the items, the unit barcodes and the customers.
inline QString dizinleriDenetle()
{
    QString h = dizinDenetle(StokAramaTablosu::dizin);
    if (h.isEmpty())
        h = dizinDenetle(TrigramIndeksi::birimBarkodlari());
    if (h.isEmpty())
        h = dizinDenetle(TrigramIndeksi::cariler());
    return h;
}
