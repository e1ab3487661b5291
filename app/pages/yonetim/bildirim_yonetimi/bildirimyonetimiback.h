#pragma once
// The server calls of the notification templates: the list, a save (add or update) and a
// delete. After a save or delete the local templates (`M_BILDIRIM`) are refreshed in the
// background, not awaited; that refresh keeps its failures to itself.
#include "classes/qevjson.h"

#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class BllBildirim;
class QevHttp;

class BildirimYonetimiBack
{
public:
    BildirimYonetimiBack();
    ~BildirimYonetimiBack();

    // POST /Bildirim/BildirimGetir `bildirimID` "-1": every template; nothing when the
    // call failed or its data is no list.
    QCoro::Task<std::optional<std::vector<Json>>> getBildirimSablonlari();
    // POST /Bildirim/BildirimEkleGuncelle `bildirimJson`; true on result code 1.
    QCoro::Task<bool> bildirimSablonEkleGuncelle(Json kayit);
    // POST /Bildirim/BildirimSil `bildirimID`; true on result code 1.
    QCoro::Task<bool> bildirimSablonSil(qint64 id);

private:
    void yerelleriYenile();

    std::unique_ptr<QevHttp> m_http;
    std::shared_ptr<BllBildirim> m_bildirim;
};
