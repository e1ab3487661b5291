#include "bllslsman.h"

#include "classes/qevhttp.h"
#include "tabloindirme.h"

#include <QDebug>

BllSlsman::BllSlsman() : BaseRepository("M_SLSMAN"), m_http(std::make_unique<QevHttp>()) {}
BllSlsman::~BllSlsman() = default;

QCoro::Task<DbStatus> BllSlsman::syncSatisElemanlari(bool showLoading)
{
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = m_http->httpGet(QStringLiteral("/Kullanici/SatisPersonelleri"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    if (!TabloIndirme::saklanir(yanit, TabloIndirme::Kosul::Kod99Degil))
        co_return DbStatus();
    QString hata;
    auto satirlar = TabloIndirme::liste(yanit.SonucJSON, &hata);
    if (!satirlar)
        co_return DbStatus::failure(QStringLiteral("satış elemanları: %1").arg(hata));
    if (TabloIndirme::sifrelemeKullan()) {
        if (DbStatus s = TabloIndirme::alanlariSifrele(*satirlar, TabloIndirme::satisElemaniSifreliAlanlari()); !s)
            co_return s;
    }
    co_return TabloIndirme::tabloyuYenile(tablo, *satirlar);
}

Rows BllSlsman::satisElemanlarininSifresiniCoz() const
{
    auto rows = getAll();
    if (!rows) {
        qWarning().noquote() << "satış elemanları okunamadı:" << rows.error();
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
