/*
 * Reads the stored bank accounts and narrows them by the permission tree kept as JSON text in the
 * local store under `yetki`. The references listed there go into a set, which is then matched
 * against the `LOGICALREF` of each row read.
 */
#include "bllbankahesap.h"

#include <QDebug>
#include <unordered_set>

BllBankaHesap::BllBankaHesap() : BaseRepository("M_BANK_ACC") {}

Rows BllBankaHesap::yetkiliBankaHesaplari(const std::optional<Json> &entity) const
{
    RepositoryGetAllArgs args;
    if (entity && entity->is_object() && !entity->empty())
        args.entity = entity;
    auto rows = getAll(args);
    if (!rows) {
        qWarning().noquote() << "banka hesapları okunamadı:" << rows.error();
        return {};
    }
    const QString agacMetni = m_localStorage.getLocalStorage(QStringLiteral("yetki"));
    const std::string metin = agacMetni.toStdString();
    const Json agac = Json::parse(metin, nullptr, false);
    std::unordered_set<qint64> yetkili;
    if (!agac.is_discarded()) {
        const Json::json_pointer yol("/YETKI_ROOT/BELGE_YETKI/YETKILI_BANKA_HESAPLARI");
        // `contains` comes first because `at` throws when the path is absent.
        if (agac.contains(yol) && agac.at(yol).is_array())
            for (const Json &ref : agac.at(yol))
                if (ref.is_number_integer())
                    yetkili.insert(ref.get<qint64>());
    }
    if (yetkili.empty())
        return std::move(*rows);
    Rows sonuc;
    for (Json &row : *rows) {
        // With 3 and 7 permitted, rows 3, 5 and 7 give 3 and 7; a row without an integer reference
        // is dropped.
        auto it = row.find("LOGICALREF");
        if (it != row.end() && it->is_number_integer() && yetkili.count(it->get<qint64>()))
            sonuc.push_back(std::move(row));
    }
    return sonuc;
}
