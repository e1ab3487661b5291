#pragma once
// The floor's reading of a download's reply as the download reads it: the lists of its
// `SonucJSON` located in one pass over the body, then each list indexed by simdjson in a
// worker of its own, all at once (the download indexes and checks each list in a worker
// of its own before it writes). The rows are then walked where the floor writes them.
#include <future>
#include <memory>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct TabanListesi
{
    std::string ad;
    std::unique_ptr<simdjson::ondemand::parser> ayristirici;
    simdjson::ondemand::document belge;
};

// `govde` must outlive the lists (their documents read its bytes).
inline std::vector<TabanListesi> tabanListeleri(const simdjson::padded_string &govde)
{
    namespace od = simdjson::ondemand;
    std::vector<std::pair<std::string, std::string_view>> yerler;
    {
        od::parser p;
        auto doc = p.iterate(govde);
        for (auto alan : doc["SonucJSON"].get_object()) {
            std::string ad(alan.unescaped_key().value());
            od::value v = alan.value().value();
            const char *bas = v.raw_json_token().data();
            for (auto oge : v.get_array()) // passed over: its end is where the list ends
                (void)oge;
            const char *son = doc.current_location().value();
            yerler.emplace_back(std::move(ad), std::string_view(bas, size_t(son - bas)));
        }
    }
    const char *son = govde.data() + govde.size() + simdjson::SIMDJSON_PADDING;
    std::vector<std::future<TabanListesi>> isler;
    for (const auto &[ad, metin] : yerler)
        isler.push_back(std::async(std::launch::async, [ad = ad, metin = metin, son] {
            TabanListesi l;
            l.ad = ad;
            l.ayristirici = std::make_unique<od::parser>();
            const size_t kapasite = size_t(son - metin.data());
            l.belge = l.ayristirici->iterate(simdjson::padded_string_view(metin.data(), metin.size(), kapasite)).value();
            return l;
        }));
    std::vector<TabanListesi> listeler;
    for (auto &is : isler)
        listeler.push_back(is.get());
    return listeler;
}

// The floor's way from a field's name to its statement parameter, as the download finds
// it: the fields of a row come in the order of the row before, so the k-th field of a row
// is checked against the k-th of the last one and only a different name is looked up.
class TabanParametreleri
{
public:
    void ekle(const std::string &ad, int parametre) { m_indeks.emplace(ad, parametre); }
    void satirBasla() { m_sira = 0; }
    // The parameter of the row's next field; 0 when the table has no such column.
    int bul(std::string_view ad)
    {
        const size_t k = m_sira++;
        if (k < m_desen.size() && m_desen[k].first == ad)
            return m_desen[k].second;
        const auto it = m_indeks.find(std::string(ad));
        const int p = it == m_indeks.end() ? 0 : it->second;
        if (k >= m_desen.size())
            m_desen.resize(k + 1);
        m_desen[k] = {std::string(ad), p};
        return p;
    }

private:
    std::unordered_map<std::string, int> m_indeks;
    std::vector<std::pair<std::string, int>> m_desen;
    size_t m_sira = 0;
};
