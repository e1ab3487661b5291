#pragma once
// What every route of the demo server reads from a request and answers with: the
// envelope of the REST service and the readers of form fields and record values.
#include "classes/qevjson.h"
#include "restdouble.h"

#include <QString>
#include <optional>

namespace Demo {

// The service's envelope: {Sonuc, SonucMesaji, SonucJSON, SonucEx, SonucJSON2}.
inline RestReply zarf(int sonuc, const QString &mesaj, Json veri = nullptr, Json ex = nullptr, Json veri2 = nullptr)
{
    return RestReply::json(Json{{"Sonuc", sonuc},
                                {"SonucMesaji", toStd(mesaj)},
                                {"SonucJSON", std::move(veri)},
                                {"SonucEx", std::move(ex)},
                                {"SonucJSON2", std::move(veri2)}});
}
inline RestReply basarili(Json veri, const QString &mesaj = QString()) { return zarf(1, mesaj, std::move(veri)); }
inline RestReply hata(const QString &mesaj) { return zarf(99, mesaj); }

// A whole number typed in a form field.
inline std::optional<qint64> tamsayi(const QString &metin)
{
    bool ok = false;
    const qint64 v = metin.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}
// A record's whole number, stored as a number or as its text; `yoksa` when neither.
inline qint64 tamsayi(const Json &satir, const char *ad, qint64 yoksa)
{
    if (!satir.is_object())
        return yoksa;
    auto it = satir.find(ad);
    if (it == satir.end())
        return yoksa;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_float() && it->get<double>() == double(qint64(it->get<double>())))
        return qint64(it->get<double>());
    if (it->is_string())
        return tamsayi(QString::fromStdString(it->get<std::string>())).value_or(yoksa);
    return yoksa;
}
// A number field of a row, or the given value when the row has none (or is not an object).
inline double sayi(const Json &satir, const char *ad, double yoksa = 0.0)
{
    auto it = satir.is_object() ? satir.find(ad) : satir.end();
    return satir.is_object() && it != satir.end() && it->is_number() ? it->get<double>() : yoksa;
}
// A record's value that is stored as a whole number, and only then.
inline std::optional<qint64> tamsayiAlan(const Json &satir, const char *ad)
{
    if (!satir.is_object())
        return std::nullopt;
    auto it = satir.find(ad);
    if (it == satir.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}
// A record's value; `yoksa` when it is missing or null, or the record is no object.
inline Json degerVeya(const Json &satir, const char *ad, Json yoksa)
{
    if (!satir.is_object())
        return yoksa;
    auto it = satir.find(ad);
    return it != satir.end() && !it->is_null() ? *it : yoksa;
}
// A record's flag: true for true or a number other than 0; false for anything else.
inline bool bayrakAlan(const Json &satir, const char *ad)
{
    if (!satir.is_object())
        return false;
    auto it = satir.find(ad);
    if (it == satir.end())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    return it->is_number() && it->get<double>() != 0.0;
}
// A record's text; "" when it holds none.
inline QString metin(const Json &satir, const char *ad)
{
    if (!satir.is_object())
        return QString();
    auto it = satir.find(ad);
    return it != satir.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
// A form field that must hold a JSON value; nullopt when it is missing or not JSON.
inline std::optional<Json> jsonAlan(const QString &metin)
{
    Json j = Json::parse(toStd(metin), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}
// A form field that must hold a JSON object.
inline std::optional<Json> nesne(const QString &alan)
{
    std::optional<Json> j = jsonAlan(alan);
    if (!j || !j->is_object())
        return std::nullopt;
    return j;
}

} // namespace Demo
