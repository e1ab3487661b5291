#pragma once
// The envelope in which the REST server answers every call (and business operations
// answer local outcomes). Callers test `Sonuc` and take their data from the payloads.
//   Sonuc: 1 success; 2 to 90 operation answers; 99 failure; 99999 reset and end.
// A new envelope has Sonuc 0, SonucMesaji "" and null payloads. Read from a map, a key the
// map lacks (or holds as null) gives an empty field: {} reads as five empty fields.
#include "classes/qevjson.h"

#include <QString>
#include <memory>
#include <optional>

class QevHttpYuku;

class IslemSonucu
{
public:
    std::optional<qint64> Sonuc = 0;
    std::optional<QString> SonucMesaji = QString();
    Json SonucJSON;
    Json SonucEx;
    Json SonucJSON2;
    // The reply's own bytes, for callers that stream a large payload (qevhttpyuku.h);
    // null when the envelope was not read from a server reply.
    std::shared_ptr<const QevHttpYuku> yuk;

    // Sonuc must be an integer and SonucMesaji a text when present; the payloads are
    // taken as they are. Anything else refuses the map: nullopt and the reason.
    static std::optional<IslemSonucu> fromJson(const Json &map, QString *error = nullptr);
    Json toJson() const;

    bool basarili() const { return Sonuc && *Sonuc == 1; }
};
