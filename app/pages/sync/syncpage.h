#pragma once
// The synchronisation screen (route "/SyncPage"): one tile per kind of master data
// (first tab) and variable data (second tab) that the user downloads by hand.
//
// The screen makes its companion, its server client, its dialog service and its
// synchronisation object when it is made and drops them with itself.
#include "classes/qevhttp.h"
#include "ui/qwdialogs.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

#include "syncpageback.h"

class QTabWidget;
class QwSmallCard;
class Sync;

class SyncPage : public QWidget
{
    Q_OBJECT
public:
    explicit SyncPage(QWidget *parent = nullptr);
    ~SyncPage() override;

    SyncPageBack &back() { return *m_back; }
    QTabWidget *sekmeler() const { return m_sekmeler; }
    // The tile of a code, on either tab; null when there is none.
    QwSmallCard *kart(const QString &kod) const;

    // The two choices of a tile that has a server module.
    static Json islemSecenekleri();

private:
    QWidget *sekme(const std::vector<SyncMenuOge> &ogeler);
    QCoro::Task<void> karttaIslem(SyncMenuOge oge);

    std::unique_ptr<SyncPageBack> m_back;
    QevHttp m_http;
    QwDialogs m_dialogs;
    std::unique_ptr<Sync> m_sync;

    QTabWidget *m_sekmeler = nullptr;
};
