/*
 * Downloads the categories and answers tree queries from the stored table: the children of one id,
 * and the path down to a category. The download passes through the shared `TabloIndirme` step,
 * which writes the table that both queries read through the base repository. A failed read is
 * logged and answered with an empty list, so callers can't tell it from a category without rows.
 */
#include "bllkategori.h"

#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "tabloindirme.h"

#include <QDebug>
#include <set>

BllKategori::BllKategori() : BaseRepository("M_KATEGORI"), m_http(std::make_unique<QevHttp>()) {}
BllKategori::~BllKategori() = default;
BllKategori::BllKategori(BllKategori &&) noexcept = default;
BllKategori &BllKategori::operator=(BllKategori &&) noexcept = default;

QCoro::Task<DbStatus> BllKategori::syncKategori(bool showLoading)
{
    const std::string tablo = tableName();
    Json form = Json::object();
    form["aranan"] = "";
    form["cariOzelKodu"] = "";
    form["cariYetkiKodu"] = "";
    QevHttp::PostSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = m_http->httpPost(QStringLiteral("/Malzeme/KategoriListesi"), form, secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    co_return TabloIndirme::listeyiSakla(yanit, TabloIndirme::Kosul::Kod99Degil, tablo, QStringLiteral("kategoriler"));
}

Rows BllKategori::kategoriGetirParentID(qint64 id) const
{
    auto rows = id > 0 ? getAllWithSpecificQuery("PARENT_ID = ?", {id}) : getAllWithSpecificQuery("PARENT_ID IS NULL");
    if (!rows) {
        qWarning().noquote() << "Kategoriler okunamadı:" << rows.error();
        return {};
    }
    return std::move(*rows);
}

Rows BllKategori::tersKategoriListesi(qint64 id) const
{
    // Walked upwards from the category, then turned round; the ids seen stop a loop.
    std::vector<Rows> basamaklar;
    std::set<qint64> gorulen;
    qint64 aranan = id;
    // `insert` reports false for an id already walked: with 5 under 3 and 3 under 5, a start at 5
    // collects 5 and 3, then stops.
    while (gorulen.insert(aranan).second) {
        auto rows = getAllWithSpecificQuery("ID = ?", {aranan});
        if (!rows) {
            qWarning().noquote() << "Kategori yolu okunamadı:" << rows.error();
            return {};
        }
        if (rows->empty())
            break;
        // Read before the rows are moved away below; an absent parent counts as 0 and ends the
        // walk.
        const qint64 ust = QevAlan::tamSayi(rows->front(), "PARENT_ID").value_or(0);
        basamaklar.push_back(std::move(*rows));
        if (ust <= 0)
            break;
        aranan = ust;
    }
    Rows yol;
    // For 9 under 4 under 1 the steps hold 9, 4, 1 and the path becomes 1, 4, 9.
    for (auto it = basamaklar.rbegin(); it != basamaklar.rend(); ++it)
        for (Json &row : *it)
            yol.push_back(std::move(row));
    return yol;
}
