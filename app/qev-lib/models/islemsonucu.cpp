/*
 * Turns the reply envelope into a JSON map and back. Reading converts the two typed fields first
 * and copies the payloads after both have passed, so a refused map gives no half-filled envelope.
 * Writing puts out all five keys, empty fields as null, and leaves out yuk.
 */
#include "islemsonucu.h"

#include "classes/qevrecordschema.h"

std::optional<IslemSonucu> IslemSonucu::fromJson(const Json &map, QString *error)
{
    if (!map.is_object()) {
        if (error)
            *error = QStringLiteral("IslemSonucu: expected a map, got %1").arg(QString::fromUtf8(map.type_name()));
        return std::nullopt;
    }
    // A key the map lacks becomes null here, so absent and null take the same path below.
    auto take = [&map](const char *key) {
        auto it = map.find(key);
        return it == map.end() ? Json() : *it;
    };
    IslemSonucu r;
    Json sonuc, mesaj;
    QString why;
    if (!RecordSchema::convert(FieldKind::Integer, take("Sonuc"), &sonuc, &why)) {
        if (error)
            *error = QStringLiteral("IslemSonucu: Sonuc: %1").arg(why);
        return std::nullopt;
    }
    if (!RecordSchema::convert(FieldKind::Text, take("SonucMesaji"), &mesaj, &why)) {
        if (error)
            *error = QStringLiteral("IslemSonucu: SonucMesaji: %1").arg(why);
        return std::nullopt;
    }
    // Null becomes nullopt, not the 0 of a new envelope; basarili() is false for both.
    r.Sonuc = sonuc.is_null() ? std::nullopt : std::optional<qint64>(sonuc.get<qint64>());
    r.SonucMesaji = mesaj.is_null() ? std::nullopt : std::optional<QString>(toQString(mesaj.get<std::string>()));
    r.SonucJSON = take("SonucJSON");
    r.SonucEx = take("SonucEx");
    r.SonucJSON2 = take("SonucJSON2");
    return r;
}

Json IslemSonucu::toJson() const
{
    Json out = Json::object();
    out["Sonuc"] = Sonuc ? Json(*Sonuc) : Json();
    out["SonucMesaji"] = SonucMesaji ? Json(toStd(*SonucMesaji)) : Json();
    out["SonucJSON"] = SonucJSON;
    out["SonucEx"] = SonucEx;
    out["SonucJSON2"] = SonucJSON2;
    return out;
}
