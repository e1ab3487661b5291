#pragma once
// The server addresses of `M_SERVICE_INFO`.
#include "classes/baserepository.h"

#include <optional>
#include <qcorotask.h>

class QObject;

class BllServisBilgisi : public BaseRepository
{
public:
    BllServisBilgisi();

    // Asks which of the given server-address rows to use (the login screen, when more
    // than one is stored): the first given row whose `Adres` is the chosen one, or
    // nothing when the dialog is closed without a choice.
    QCoro::Task<std::optional<Json>> showServisAdresSecimAlert(QObject *context, Json adresler);
};
