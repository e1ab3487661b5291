#pragma once
// The item view `VW_ITEMS`: one row per item and unit, the stock converted into that
// unit, the default picture or the placeholder.
#include "classes/baserepository.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"

#include <memory>
#include <qcorotask.h>

class BllViewStokKarti : public BaseRepository
{
public:
    BllViewStokKarti();

    // Creates the view when it is missing; with `dropFirst` an existing one is dropped
    // and made anew. False (and the database's reason in the debug log) when it failed.
    QCoro::Task<bool> createStokKartiView(bool dropFirst);

    // The view's definition (CREATE VIEW IF NOT EXISTS ...).
    static std::string viewSql();
    // The picture shown for an item that has none.
    static const char *resimYok() { return "assets/img/stok-yok.png"; }

private:
    QevLocalStorage m_localStorage;
    QevHttp m_http;
    Ortak m_ortak;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
};
