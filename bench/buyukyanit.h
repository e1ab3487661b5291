#pragma once
// A large report reply for the benchmarks of the grids: 20,000 rows × 15 fields (three
// dates, four amounts, eight texts) under {"PROPERTIES": [...], "ITEMS": [...]} in the
// envelope, about 7 MB; and the floor's reading of such a reply, a simdjson on-demand walk
// that reads every key and value of every row.
#include "classes/qevjson.h"

#include <QByteArray>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <vector>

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

// Every key and value of every row read with simdjson on-demand, nothing kept; a sum of
// what was read. The rows are the list `anahtar` of `SonucJSON` (empty: `SonucJSON` itself).
inline size_t simdjsonYuru(const char *veri, size_t boy, std::string_view anahtar = "ITEMS")
{
    simdjson::ondemand::parser parser;
    simdjson::padded_string p(veri, boy);
    auto doc = parser.iterate(p);
    size_t n = 0;
    simdjson::ondemand::value sonuc = doc["SonucJSON"].value();
    simdjson::ondemand::array liste = anahtar.empty() ? sonuc.get_array().value() : sonuc[anahtar].get_array().value();
    for (auto satir : liste)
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

// The walk that keeps every value it reads, as any store of the rows must (an honest
// floor of a fill): each text copied after its length into one buffer, each cell's kind
// and eight bytes written into the column of its key (the key checked against the
// column's), the columns given room for `satirSayisi` rows at once. The list is the entry
// `anahtar` of `SonucJSON` (empty: `SonucJSON` itself); its rows hold their keys in one
// order and only texts, numbers and null. A sum of what was kept; 0 when the rows differ.
inline size_t yuruVeYaz(const char *veri, size_t boy, size_t satirSayisi, std::string_view anahtar)
{
    namespace od = simdjson::ondemand;
    od::parser parser;
    simdjson::padded_string p(veri, boy);
    auto doc = parser.iterate(p);
    std::vector<std::string> anahtarlar;
    std::vector<std::vector<uint8_t>> turler;
    std::vector<std::vector<uint64_t>> degerler;
    std::string havuz;
    havuz.reserve(boy);
    size_t satir = 0;
    od::value sonuc = doc["SonucJSON"].value();
    od::array liste = anahtar.empty() ? sonuc.get_array().value() : sonuc[anahtar].get_array().value();
    for (auto s : liste) {
        if (satir >= satirSayisi)
            return 0;
        size_t k = 0;
        for (auto f : s.get_object()) {
            const std::string_view ad = f.unescaped_key().value();
            if (k == anahtarlar.size()) {
                anahtarlar.emplace_back(ad);
                turler.emplace_back().resize(satirSayisi);
                degerler.emplace_back().resize(satirSayisi);
            } else if (anahtarlar[k] != ad) {
                return 0; // the reply holds its keys in one order
            }
            auto v = f.value();
            uint8_t tur = 1;
            uint64_t deger = 0;
            switch (v.type().value()) {
            case od::json_type::string: {
                const std::string_view t = v.get_string().value();
                const uint32_t n = uint32_t(t.size());
                deger = havuz.size();
                havuz.append(reinterpret_cast<const char *>(&n), sizeof n);
                havuz.append(t);
                tur = 5;
                break;
            }
            case od::json_type::number:
                deger = std::bit_cast<uint64_t>(v.get_double().value());
                tur = 4;
                break;
            default: v.is_null().value(); break; // the reply holds no other kind
            }
            turler[k][satir] = tur;
            degerler[k][satir] = deger;
            ++k;
        }
        ++satir;
    }
    return havuz.size() + satir;
}
