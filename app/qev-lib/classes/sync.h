#pragma once
// The synchronisation service: it receives the server's master and variable data into
// the local tables and sends what was made off line (documents, collections and
// payments, location stamps, the action log). It only orders the work; the business
// classes download, upload, write and handle the server's failures.
//
// Every run holds the one synchronisation guard of the process (senkronkilidi.h): the
// background run gives up at once when the guard is held or a screen holds the
// synchronisation off; a send from a list, the full receive of the demo set-up and the
// reset wait their turn, so no two runs ever upload the same documents or work on
// tables that are being dropped.
//
// Screens that synchronise make one `Sync` when they are made and keep it: it holds its
// own business objects.
#include "qevjson.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <memory>
#include <qcorotask.h>

class QObject;
class QevDialogService;

struct SyncSunucudanGetirArgs
{
    QObject *context = nullptr; // the screen on which the progress modal opens
    bool showLoading = false;
};

struct SyncSunucuyaGonderArgs
{
    QObject *context = nullptr; // the screen on which the loading overlay opens
    bool showLoading = false;
};

struct SyncSifirlaArgs
{
    bool ilkKurulum = true;           // true: no first warning
    bool showLoading = false;         // the progress modal while the data come again
    bool verileriYenidenYukle = true; // false: empty the data and open the first set-up
    // Runs once the checks of waiting and failed documents (and their question) have
    // passed, before the reset's first request: a change of user puts the new user in
    // force here. False ends the reset with nothing sent and nothing dropped.
    std::function<QCoro::Task<bool>()> kontrollerGecince{};
    // Said after the reason when the local data could not be dropped and nothing changed
    // (a change of user: the previous user's session stays).
    QString degismedinceEki{};
};

class Sync
{
public:
    Sync();
    ~Sync();
    Sync(const Sync &) = delete;
    Sync &operator=(const Sync &) = delete;

    // Creates the five views (VW_ITEMS, VW_ORDER_FICHE, VW_ITEMS_HS, VW_COLLECTION,
    // VW_ORDER_LINE, in that order), then loads the settings maps, the company and the
    // page list from their tables. With `dropViews` (after a data reset or the demo
    // set-up) every view is made afresh; without it only VW_ITEMS_HS and VW_ORDER_LINE
    // are. False when a step failed; the steps after it still run.
    QCoro::Task<bool> veritabaniHazirla(bool dropViews);

    // The receive step, in its own turn of the guard. With `sadeceDegiskenler` only the
    // variable data (items, customers and the operations chosen in
    // OTO_SENK_YAPILACAK_ISLEMLER) come; with `personelAtla` the users are not
    // downloaded. False when a step failed with an error (it was then shown).
    QCoro::Task<bool> sunucudanGetir(bool sadeceDegiskenler, bool personelAtla, SyncSunucudanGetirArgs args = {});
    // The send step, in its own turn of the guard (waiting for a run in progress).
    QCoro::Task<bool> sunucuyaGonder(SyncSunucuyaGonderArgs args = {});
    // One background run: variable data in, then everything waiting out. Returns at once
    // when another run holds the guard or a screen holds the synchronisation off. Errors
    // end the run silently. True when the run took place and finished.
    QCoro::Task<bool> gonderAl();

    // The reset: the local copy of the ERP data emptied and filled again, never while a
    // document or collection that the server has not accepted would be lost. True when
    // the local data were dropped; false when it ended with them as they were (declined,
    // stopped by waiting documents, refused by the server).
    QCoro::Task<bool> sifirla(QObject *context, SyncSifirlaArgs args = {});
    // The message of a reset whose drop failed and changed nothing, with the reason.
    static QString sifirlanamadiMetni(const QString &hata);
    // The deleting half of the reset, after its checks have passed; true as above.
    QCoro::Task<bool> verileriTemizle(bool showLoading, QObject *context, bool verileriYenidenYukle);
    // Documents and collections waiting to be sent (collections counted up to the row limit).
    QCoro::Task<int> gitmeyenVeriKontrol();
    // Documents the ERP holds under another copy (2) or refused (3).
    QCoro::Task<int> gitmeyenHataliVeriKontrol();
    // Asks the server which of the documents (type 1 or 3, by GUID) or collections (any
    // other type, by SPEC_FIELD3) it holds and corrects their send states.
    QCoro::Task<void> belgeKontrol(int type, int mType, QStringList guidArray);

    struct Nesneler;

private:
    // A run keeps the objects it drives alive until it ends, so a screen may drop its
    // `Sync` while a run is still under way; the steps therefore never touch `this`.
    static QCoro::Task<bool> hazirla(bool dropViews);
    static QCoro::Task<void> sunucudanGetirAdimlari(std::shared_ptr<Nesneler> d, bool sadeceDegiskenler,
                                                    bool personelAtla, bool modul);
    static QCoro::Task<void> sunucuyaGonderAdimlari(std::shared_ptr<Nesneler> d);
    static QCoro::Task<void> varOlanlariDogrula(std::shared_ptr<Nesneler> d,
                                                std::map<std::pair<int, int>, std::set<std::string>> once);
    static QCoro::Task<bool> verileriTemizleSirada(std::shared_ptr<Nesneler> d, bool showLoading, QObject *context,
                                                   bool verileriYenidenYukle,
                                                   QString degismedinceEki = {});
    static int gitmeyenSayisi();
    static int hataliSayisi();

    std::shared_ptr<Nesneler> d;
};
