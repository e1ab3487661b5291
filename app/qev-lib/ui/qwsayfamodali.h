#pragma once
// Opening a page of the page table in a modal (or pushed as a page): the page of the class, made from the given
// arguments, over `ust` until it closes; the generic failure alert when the page is not
// built. Answers what the page closed itself with (null when dismissed or not built).
#include "classes/ortak.h"
#include "classes/qevdialogservice.h"
#include "classes/qevjson.h"
#include "ui/qwsayfatablosu.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <QWidget>
#include <qcorotask.h>

namespace QwSayfaModali {

// The size of a picker (a list to choose from) in a modal over `pencere`: as large as the
// window allows, within 960 × 720, so that its search, its columns and a good part of its
// rows are seen whatever few rows its content asks for.
inline QSize seciciBoyutu(const QWidget *pencere)
{
    const QSize alan = pencere ? pencere->size() : QSize(1024, 768);
    return QSize(std::clamp(alan.width() - 48, 320, 960), std::clamp(alan.height() - 48, 320, 720));
}

// Whether the page class is a list opened to choose from.
inline bool seciciMi(const QString &sinif)
{
    static const QStringList secici{QStringLiteral("StokListePage"),      QStringLiteral("TupKimlikKartlariPage"),
                                    QStringLiteral("DepoSecimListesiPage"), QStringLiteral("MusteriListePage"),
                                    QStringLiteral("OzellikSetleriPage"),   QStringLiteral("KategorilerPage"),
                                    QStringLiteral("UrunKategoriPage"),     QStringLiteral("GazCinsleriPage")};
    return secici.contains(sinif);
}

inline QCoro::Task<Json> ac(QevDialogService &dialogs, QObject *ust, QString sinif, Json argumanlar)
{
    QWidget *sayfa = QwSayfaTablosu::sayfa(sinif, argumanlar);
    if (!sayfa) {
        auto uyari = dialogs.islemdeHataOlustu();
        co_await std::move(uyari);
        co_return Json();
    }
    if (seciciMi(sinif)) {
        QWidget *pencere = qobject_cast<QWidget *>(ust) ? qobject_cast<QWidget *>(ust)->window() : nullptr;
        sayfa->setMinimumSize(sayfa->minimumSize().expandedTo(seciciBoyutu(pencere)));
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
