/*
 * Keeps the process-wide company in `Static::firma` and refreshes the table it is read from. The
 * two methods meet only in the table: `syncFirma` does not assign `Static::firma` itself, so
 * `firmaBilgileriAyarla` has to run after it for new data to show in memory.
 */
#include "bllfirma.h"

#include "classes/qevhttp.h"
#include "classes/static.h"
#include "models/m_firma.h"
#include "tabloindirme.h"

#include <QDebug>

BllFirma::BllFirma() : BaseRepository("M_FIRMA"), m_http(std::make_unique<QevHttp>()) {}
// The destructor and moves are defined here because `unique_ptr` needs the complete `QevHttp`,
// which the header only declares.
BllFirma::~BllFirma() = default;
BllFirma::BllFirma(BllFirma &&) noexcept = default;
BllFirma &BllFirma::operator=(BllFirma &&) noexcept = default;

QCoro::Task<void> BllFirma::firmaBilgileriAyarla()
{
    RepositoryGetAllArgs args;
    args.take = 1;
    auto rows = getAll(args);
    if (!rows)
        qWarning().noquote() << "Firma bilgisi okunamadı:" << rows.error();
    if (rows && !rows->empty()) {
        auto firma = M_FIRMA::fromJson(rows->front());
        if (firma) {
            Static::firma() = std::move(*firma);
            co_return;
        }
        qWarning().noquote() << "Firma kaydı okunamadı:" << firma.error();
    }
    // A failed read, an empty table and a record that does not parse all end here, so
    // `Static::firma` gets a usable name in each case.
    M_FIRMA varsayilan;
    varsayilan.set("NAME", toStd(varsayilanFirmaAdi()));
    Static::firma() = std::move(varsayilan);
}

QCoro::Task<DbStatus> BllFirma::syncFirma(bool showLoading)
{
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = m_http->httpGet(QStringLiteral("/firma/FirmaBilgisi"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    if (!TabloIndirme::saklanir(yanit, TabloIndirme::Kosul::Kod99Degil))
        co_return TabloIndirme::saklanmayanYanit(yanit, QStringLiteral("firma bilgisi"));
    if (!yanit.SonucJSON.is_object())
        co_return DbStatus::failure(QStringLiteral("firma bilgisi: yanıtın verisi bir kayıt değil"));
    co_return TabloIndirme::kaydiYenile(tablo, yanit.SonucJSON);
}
