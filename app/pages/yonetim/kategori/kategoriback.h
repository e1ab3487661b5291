#pragma once
// The list calls of the category screens: a POST whose data is a list.
#include "classes/qevjson.h"

#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QevHttp;

namespace KategoriBack {

// The reply's list; when the call failed or its data is no list, the generic failure
// alert (awaited) and nothing, so the screen keeps what it shows. The services are held
// by the call, so a screen may go meanwhile.
QCoro::Task<std::optional<std::vector<Json>>> liste(std::shared_ptr<QevHttp> http, std::shared_ptr<QevDialogService> dialogs,
                                                    QString yol, Json alanlar);

} // namespace KategoriBack
