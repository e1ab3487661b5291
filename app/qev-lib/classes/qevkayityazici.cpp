#include "qevkayityazici.h"

#include "qevrecord.h"

#include <algorithm>

void QevKayitYazici::yaz(const Record &kayit, std::string &out, const Yerine &yerine)
{
    // The JSON library's own writer, value by value, into the same text.
    nlohmann::detail::serializer<Json> yazici(nlohmann::detail::output_adapter<char, std::string>(out), ' ');
    const RecordSchema &sema = kayit.schema();
    const auto &alanlar = sema.fields();
    out += '{';
    bool ilk = true;
    for (const int i : sema.writerOrder()) {
        const std::string &ad = alanlar[size_t(i)]->name;
        if (!ilk)
            out += ',';
        ilk = false;
        // The fields' names are plain words; one that is not goes through the writer.
        if (std::all_of(ad.begin(), ad.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\'; })) {
            out += '"';
            out += ad;
            out += '"';
        } else {
            yazici.dump(Json(ad), false, false, 0);
        }
        out += ':';
        if (!yerine || !yerine(ad, out))
            yazici.dump(kayit.at(size_t(i)), false, false, 0);
    }
    out += '}';
}
