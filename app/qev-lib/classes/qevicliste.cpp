#include "qevicliste.h"

#include "qevjsonokuma.h"
#include "qevsatirdeposu.h"

#include <string>

QString QevIcListe::depoyaEkle(QevSatirDeposu &hedef, std::string_view metin)
{
    namespace od = simdjson::ondemand;
    using QevJsonOkuma::hataMetni;
    // One parser per thread, and the text copied once into room with the parser's padding
    // after it (a cell's text lies in the store's pool, which has none).
    thread_local od::parser ayristirici;
    thread_local std::string tampon, metinTamponu;
    tampon.reserve(metin.size() + simdjson::SIMDJSON_PADDING);
    tampon.assign(metin);
    od::document belge;
    if (auto e = ayristirici.iterate(tampon.data(), tampon.size(), tampon.capacity()).get(belge))
        return hataMetni("liste okunamadı", e);
    od::array dizi;
    if (auto e = belge.get_array().get(dizi))
        return hataMetni("bir liste değil", e);
    QevHttpYuku::Deger d;
    for (auto oge : dizi) {
        od::value v;
        od::json_type t;
        if (auto e = std::move(oge).get(v); e || (e = v.type().get(t)))
            return hataMetni("liste okunamadı", e);
        hedef.satirBasla();
        if (t != od::json_type::object)
            continue;
        od::object o;
        if (auto e = v.get_object().get(o))
            return hataMetni("liste okunamadı", e);
        for (auto alan : o) {
            od::field f;
            std::string_view ad;
            if (auto e = std::move(alan).get(f); e || (e = f.unescaped_key().get(ad)))
                return hataMetni("liste okunamadı", e);
            // The key's text lies in the parser's buffer for the whole walk.
            if (auto e = QevJsonOkuma::degerOku(f.value(), &d, &metinTamponu))
                return hataMetni("liste okunamadı", e);
            QString neden;
            if (!hedef.alanKoy(ad, d, &neden))
                return neden;
        }
    }
    return {};
}
