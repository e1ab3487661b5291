#pragma once
// A large report reply for the benchmarks of the grids: 20,000 rows × 15 fields (three
// dates, four amounts, eight texts) under {"PROPERTIES": [...], "ITEMS": [...]} in the
// envelope, about 7 MB; and the floor's reading of such a reply, a simdjson on-demand walk
// that reads every key and value of every row.
#include "classes/qevjson.h"

#include <QByteArray>
#include <cstdio>
#include <simdjson.h>
#include <string>

constexpr int kBuyukYanitSatiri = 20000;

inline QByteArray buyukYanit()
{
    const char *adlar[] = {"Ankara Şube", "İzmir Bayi", "Bursa Depo", "Çorum Market", "Ömer Ticaret", "Güneş Gıda"};
    Json ozellikler = Json::array();
    for (int c = 0; c < 3; ++c)
        ozellikler.push_back(Json{{"Name", "TARIH" + std::to_string(c)}, {"TypeName", "datetime"}});
    for (int c = 0; c < 4; ++c)
        ozellikler.push_back(Json{{"Name", "TUTAR" + std::to_string(c)}, {"TypeName", "decimal"}});
    for (int c = 0; c < 8; ++c)
        ozellikler.push_back(Json{{"Name", "AD" + std::to_string(c)}, {"TypeName", "nvarchar"}});
    Json satirlar = Json::array();
    for (int i = 0; i < kBuyukYanitSatiri; ++i) {
        Json r = Json::object();
        for (int c = 0; c < 3; ++c) {
            char tarih[32];
            std::snprintf(tarih, sizeof tarih, "2024-%02d-%02dT%02d:%02d:00", 1 + (i + c) % 12, 1 + (i * 3 + c) % 28,
                          i % 24, (i * 7) % 60);
            r["TARIH" + std::to_string(c)] = tarih;
        }
        for (int c = 0; c < 4; ++c)
            r["TUTAR" + std::to_string(c)] = double((i * 7919 + c * 104729) % 1000000) / 100.0;
        for (int c = 0; c < 8; ++c)
            r["AD" + std::to_string(c)] = std::string(adlar[(i + c) % 6]) + " " + std::to_string(i % 500);
        satirlar.push_back(std::move(r));
    }
    const Json zarf{{"Sonuc", 1},
                    {"SonucMesaji", ""},
                    {"SonucJSON", {{"PROPERTIES", std::move(ozellikler)}, {"ITEMS", std::move(satirlar)}}},
                    {"SonucEx", nullptr},
                    {"SonucJSON2", nullptr}};
    return QByteArray::fromStdString(zarf.dump());
}

// Every key and value of every row read with simdjson on-demand; a sum of what was read.
inline size_t simdjsonYuru(const char *veri, size_t boy)
{
    simdjson::ondemand::parser parser;
    simdjson::padded_string p(veri, boy);
    auto doc = parser.iterate(p);
    size_t n = 0;
    for (auto satir : doc["SonucJSON"]["ITEMS"].get_array())
        for (auto f : satir.get_object()) {
            n += f.unescaped_key().value().size();
            auto v = f.value();
            switch (v.type().value()) {
            case simdjson::ondemand::json_type::string: n += v.get_string().value().size(); break;
            case simdjson::ondemand::json_type::number: n += size_t(v.get_double().value()); break;
            case simdjson::ondemand::json_type::null: n += v.is_null().value(); break;
            default: break; // the reply holds no other kind
            }
        }
    return n;
}
