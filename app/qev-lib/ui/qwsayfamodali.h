#pragma once
// Opening a page of the page table in a modal (or pushed as a page): the page of the class, made from the given
// arguments, over `ust` until it closes; the generic failure alert when the page is not
// built. Answers what the page closed itself with (null when dismissed or not built).
#include "classes/ortak.h"
#include "classes/qevdialogservice.h"
#include "classes/qevjson.h"
#include "ui/qwsayfatablosu.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

namespace QwSayfaModali {

inline QCoro::Task<Json> ac(QevDialogService &dialogs, QObject *ust, QString sinif, Json argumanlar)
{
    QWidget *sayfa = QwSayfaTablosu::sayfa(sinif, argumanlar);
    if (!sayfa) {
        auto uyari = dialogs.islemdeHataOlustu();
        co_await std::move(uyari);
        co_return Json();
    }
    auto modal = dialogs.showPageInModal(ust, sayfa);
    co_return co_await std::move(modal);
}

// The page of the class pushed as a full page over `ust` (on its navigator); the generic
// failure alert when the page is not built. Answers what the page is popped with.
inline QCoro::Task<Json> it(QevDialogService &dialogs, QObject *ust, QString sinif, Json argumanlar)
{
    QWidget *sayfa = QwSayfaTablosu::sayfa(sinif, argumanlar);
    if (!sayfa) {
        auto uyari = dialogs.islemdeHataOlustu();
        co_await std::move(uyari);
        co_return Json();
    }
    auto git = Ortak::navPush(ust, sayfa);
    co_return co_await std::move(git);
}

} // namespace QwSayfaModali
