#pragma once
// The action log of `M_LOG`: the audit rows of deleted document lines and the single
// rows that screens hand in (a completed route); their upload, and the server's records.
#include "classes/baserepository.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"

#include <QDate>
#include <optional>
#include <qcorotask.h>

class BllLog : public BaseRepository
{
public:
    BllLog();

    // Uploads the given rows, else up to the row limit of the stored ones, to
    // /belge/logKaydet (also when there are none). On success the stored rows that went
    // are deleted; rows written while the request ran, or beyond the limit, stay for the
    // next run. Given rows leave M_LOG untouched. A refused request is no error here:
    // the stored rows simply wait for the next run.
    QCoro::Task<DbStatus> logKayitlariniGonder(std::optional<Json> logs = std::nullopt);
    // Posts the rows to /belge/logKaydet; true when the server took them.
    QCoro::Task<bool> logGonder(const Json &satirlar);

    // The signed-in user's completed routes of the four weeks up to `tarih`, as the server
    // lists them; nothing when the server could not be asked (code 99).
    QCoro::Task<std::optional<Json>> getLogs(QDate tarih);

private:
    QevHttp m_http;
    QevLocalStorage m_localStorage;
};
