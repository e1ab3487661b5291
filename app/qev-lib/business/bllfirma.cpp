#include "bllfirma.h"

#include "classes/static.h"
#include "models/m_firma.h"

#include <QDebug>

BllFirma::BllFirma() : BaseRepository("M_FIRMA") {}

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
    M_FIRMA varsayilan;
    varsayilan.set("NAME", toStd(varsayilanFirmaAdi()));
    Static::firma() = std::move(varsayilan);
}
