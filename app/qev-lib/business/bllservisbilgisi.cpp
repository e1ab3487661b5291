/*
 * Turns the address picked in a dialog back into the full stored row it came from, so that the
 * caller gets the row's other fields as well.
 */
#include "bllservisbilgisi.h"

#include "classes/qevdialogservice.h"

BllServisBilgisi::BllServisBilgisi() : BaseRepository("M_SERVICE_INFO") {}

QCoro::Task<std::optional<Json>> BllServisBilgisi::showServisAdresSecimAlert(QObject *context, Json adresler)
{
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const Json secilen = co_await dialogs->servisAdresiSec(context, adresler);
    // Null has to be caught first: a row whose `Adres` is null would otherwise compare equal to
    // it.
    if (secilen.is_null() || !adresler.is_array())
        co_return std::nullopt;
    // Two rows may share one address: the first of them is the choice.
    for (const Json &row : adresler)
        if (row.is_object() && row.contains("Adres") && row.at("Adres") == secilen)
            co_return row;
    co_return std::nullopt;
}
