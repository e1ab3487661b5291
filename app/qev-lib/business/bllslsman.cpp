/*
 * Keeps the local list of salespeople in step with the server and gives out readable copies of it.
 * The download hands its reply to a shared list-storing helper together with a callback that
 * prepares the rows, so enciphering happens in between. The read side works on copies and
 * deciphers one field in each.
 */
#include "bllslsman.h"

#include "classes/qevhttp.h"
#include "tabloindirme.h"

#include <QDebug>

BllSlsman::BllSlsman() : BaseRepository("M_SLSMAN"), m_http(std::make_unique<QevHttp>()) {}
// Defined here, where `QevHttp` is complete: the header only forward-declares it, and `unique_ptr`
// needs the full type to delete it.
BllSlsman::~BllSlsman() = default;

QCoro::Task<DbStatus> BllSlsman::syncSatisElemanlari(bool showLoading)
{
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = m_http->httpGet(QStringLiteral("/Kullanici/SatisPersonelleri"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    const auto hazirla = [](std::vector<Json> &satirlar) {
        if (TabloIndirme::sifrelemeKullan()) {
            if (DbStatus s = TabloIndirme::alanlariSifrele(satirlar, TabloIndirme::satisElemaniSifreliAlanlari()); !s)
                return s;
        }
        return DbStatus();
    };
    co_return TabloIndirme::listeyiSakla(yanit, TabloIndirme::Kosul::Kod99Degil, tablo,
                                         QStringLiteral("satış elemanları"),
                                         hazirla);
}

Rows BllSlsman::satisElemanlarininSifresiniCoz() const
{
    auto rows = getAll();
    if (!rows) {
        qWarning().noquote() << "satış elemanları okunamadı:" << rows.error();
        // A failed read is logged and looks like an empty table to the caller.
        return {};
    }
    Rows liste;
    for (Json row : *rows) {
        auto it = row.find("DEFINITION_");
        const QString sifreli = it != row.end() && it->is_string() ? toQString(it->get<std::string>()) : QString();
        row["DEFINITION_"] = toStd(m_ortakNative.sifrecoz(sifreli));
        liste.push_back(std::move(row));
    }
    return liste;
}
