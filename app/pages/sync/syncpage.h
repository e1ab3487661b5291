#pragma once
// The synchronisation screen (route "/SyncPage"): one tile per kind of master data
// (first tab) and variable data (second tab) that the user downloads by hand, and the
// reset of all local data from the title bar.
//
// While the screen is open it holds the background synchronisation off: the home
// screen's timer starts no run until the screen is gone.
//
// The screen makes its companion, its server client, its dialog service and its
// synchronisation object when it is made and drops them with itself.
#include "classes/qevhttp.h"
#include "classes/senkronkilidi.h"
#include "ui/qwdialogs.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

#include "syncpageback.h"

class QTabWidget;
class QToolButton;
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
    QToolButton *sifirlaButonu() const { return m_sifirla; }
    // The tile of a code, on either tab; null when there is none.
    QwSmallCard *kart(const QString &kod) const;

    // The two choices of a tile that has a server module.
    static Json islemSecenekleri();

private:
    QWidget *sekme(const std::vector<SyncMenuOge> &ogeler);
    QCoro::Task<void> karttaIslem(SyncMenuOge oge);
    QCoro::Task<void> sifirla();

    // Taken first and let go last: the hold lasts exactly as long as the screen.
    SenkronKilidi::Tutma m_tutma;
    std::unique_ptr<SyncPageBack> m_back;
    QevHttp m_http;
    QwDialogs m_dialogs;
    // Shared with a running reset, which may end by replacing the screen with the login.
    std::shared_ptr<Sync> m_sync;

    QTabWidget *m_sekmeler = nullptr;
    QToolButton *m_sifirla = nullptr;
};
