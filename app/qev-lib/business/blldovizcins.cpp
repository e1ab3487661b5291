#include "blldovizcins.h"

#include "classes/static.h"
#include "models/m_currency_type.h"
#include "models/m_firma.h"

#include <QDebug>

namespace {

const Json *ilkTip(const Rows &rows, qint64 tip)
{
    for (const Json &r : rows) {
        auto it = r.find("DovizTipi");
        if (it != r.end() && it->is_number_integer() && it->get<qint64>() == tip)
            return &r;
    }
    return nullptr;
}

Json alanVeya(const Json *kaynak, const char *alan, const char *yedek)
{
    if (!kaynak)
        return Json(yedek);
    auto it = kaynak->find(alan);
    return it == kaynak->end() ? Json() : *it;
}

std::string metinVeya(const Json *kaynak, const char *alan, const char *yedek)
{
    const Json v = alanVeya(kaynak, alan, yedek);
    return v.is_string() ? v.get<std::string>() : std::string(yedek);
}

} // namespace

BllDovizCins::BllDovizCins() : BaseRepository("M_CURRENCY_TYPE") {}

QCoro::Task<bool> BllDovizCins::dovizListesiDoldurStatic()
{
    RepositoryGetAllArgs args;
    args.takeDahil = false;
    auto rows = getAll(args);
    if (!rows) {
        qWarning().noquote() << "Döviz listesi okunamadı:" << rows.error();
        co_return false;
    }

    const M_FIRMA &firma = Static::firma();
    const qint64 yerelTip = firma.getInt("LOCALCTYP").value_or(160);
    const qint64 raporTip = firma.getInt("FIRMREPCURR").value_or(1);
    const Json *yerelKaynak = ilkTip(*rows, yerelTip);
    const Json *raporKaynak = ilkTip(*rows, raporTip);

    M_CURRENCY_TYPE yerel;
    yerel.set("DovizAdi", "Yerel Para Birimi");
    yerel.set("Aktif", 1);
    yerel.set("DovizTipi", 0);
    yerel.set("EfektifSatis", 1.0);
    yerel.set("DovizKisaltma", alanVeya(yerelKaynak, "DovizKisaltma", "TL"));
    yerel.set("DovizKodu", alanVeya(yerelKaynak, "DovizKodu", "TRY"));
    yerel.set("DovizSimge", alanVeya(yerelKaynak, "DovizSimge", "₺"));

    M_CURRENCY_TYPE rapor;
    rapor.set("DovizAdi", "Raporlama Dövizi");
    rapor.set("Aktif", 1);
    rapor.set("DovizTipi", -1);
    rapor.set("EfektifSatis", 1.0);
    rapor.set("DovizKisaltma", "RDP(" + metinVeya(raporKaynak, "DovizKisaltma", "TL") + ")");
    rapor.set("DovizKodu", "RDP(" + metinVeya(raporKaynak, "DovizKodu", "TL") + ")");
    rapor.set("DovizSimge", alanVeya(raporKaynak, "DovizSimge", "TL"));

    Json liste = Json::array();
    liste.push_back(yerel.toJson());
    bool tlIsaretlendi = false;
    for (const Json &row : *rows) {
        Json harita = row;
        if (auto okunan = M_CURRENCY_TYPE::fromJson(row))
            harita = okunan->toJson();
        else
            qWarning().noquote() << "Döviz satırı kayıt olarak okunamadı, olduğu gibi alındı:" << okunan.error();
        auto tip = harita.find("DovizTipi");
        if (!tlIsaretlendi && tip != harita.end() && tip->is_number_integer() && tip->get<qint64>() == 160) {
            // The Turkish lira row stays in the list but no longer counts as active there.
            harita["DovizSimge"] = "₺";
            harita["Aktif"] = 0;
            tlIsaretlendi = true;
        }
        liste.push_back(std::move(harita));
    }
    liste.push_back(rapor.toJson());

    Static::dovizListesi() = std::move(liste);
    Static::yerelParaBirimiDovizObje() = std::move(yerel);
    co_return true;
}
