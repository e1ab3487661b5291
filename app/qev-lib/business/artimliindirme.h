#pragma once
// The incremental download of the large master tables (customers; items with their
// price-list rows and unit links) and its acknowledgement.
//
// The server answers, for every entity, an updated list (records the client holds that
// have changed: updated in place) and a not-integrated list (records the client has not
// acknowledged yet: added when not stored). The client then tells the server which keys
// it has taken in: every key of the not-integrated list (stored before or not) and every
// key of the updated list, each as a compact JSON array ("[1,2,3]", "[]" when empty).
//
// A reply of the first synchronisation holds hundreds of thousands of rows, so it is
// never turned into a list of maps:
//   1. off the screen thread, each list in a worker of its own, the payload's lists are
//      located (the decoder found where they lie and left their rows unchecked) and
//      indexed, every row is checked and the keys of every list are collected, with the
//      acknowledgement's texts (a missing list, one that is no list, a row that is broken,
//      is no map or has no integer key: the download ends here, before any change);
//   2. which not-integrated keys are stored already is asked in chunks of
//      `aramaParcasi` bound keys (never spliced into the statement text);
//   3. every table is updated from its updated list, then every table gets the not
//      stored rows of its not-integrated list, each streamed from the reply's bytes into
//      one reused prepared statement bound by column name.
//   4. the search indexes take the rows written (TrigramIndeksi::hepsiniGuncelle), in
//      parts of `dizinParcasi` rows.
// Steps 2 to 4 run on the screen thread in slices of about `dilim`; between slices the
// event loop runs. The commit runs in a worker, and the reply is let go in one. The whole
// of steps 2 to 4 is one transaction; only when something
// else wrote to the database between two slices is the work so far committed at once
// (so that a failure later can never undo another screen's write). A failure rolls
// back what is not committed and acknowledges nothing; as the server then lists the same
// records again and stored not-integrated rows are skipped, nothing is duplicated.
// Downloads of this kind run one at a time; a second one waits for the first.
//
// The gas-cylinder downloads use the same machinery with a few switches: a key of texts
// (the cylinder's serial number) beside the integer id that is acknowledged, stored
// not-integrated rows replaced (deleted in chunks of bound keys, then inserted again)
// instead of kept, the acknowledgement as comma-joined ids ("5,6", "" when empty), only
// code 1 stored, and a step of their own run after a good reply before anything is stored.
#include "classes/dbresult.h"
#include "classes/qevjson.h"
#include "models/islemsonucu.h"

#include <QString>
#include <chrono>
#include <functional>
#include <qcorotask.h>
#include <string>
#include <vector>

class QObject;
class QevDialogService;

// The named arguments of a download: the loading overlay over the page of `context`.
struct ArtimliIndirmeSecenekleri
{
    QObject *context = nullptr;
    bool showLoading = false;
};

// One entity of a download: its table and its two lists and acknowledgement fields.
struct ArtimliVarlik
{
    std::string tablo;
    std::string guncellenenListe;
    std::string entegreOlmayanListe;
    std::string eklenenAlani;
    std::string guncellenenAlani;
    std::string anahtar = "LOGICALREF";
    // The integer field whose values are acknowledged, when it is not `anahtar`.
    std::string onayAnahtari{};
    // `anahtar` holds texts (only with `yenile`).
    bool metinAnahtar = false;
    // A not-integrated row that is stored already is replaced (deleted, then inserted
    // again with the reply's values) instead of kept as it is.
    bool yenile = false;
    // A list the reply lacks counts as empty (otherwise the download ends there).
    bool eksikListeBos = false;

    const std::string &onaylanan() const { return onayAnahtari.empty() ? anahtar : onayAnahtari; }
};

// How the keys of a list are acknowledged: "[1,2,3]" or "1,2,3".
enum class OnayBicimi { JsonDizisi, Virgullu };

// One download with its request and acknowledgement.
struct ArtimliIndirmeIstegi
{
    bool post = false;
    QString yol;
    Json form = Json::object();
    QString onayYolu;
    std::vector<ArtimliVarlik> varliklar;
    OnayBicimi onayBicimi = OnayBicimi::JsonDizisi;
    // Only a reply with code 1 is stored (otherwise any code but 99).
    bool sadeceKod1 = false;
    // Run after a reply that is stored, before anything is written (and waited for).
    std::function<QCoro::Task<void>()> once;
};

class ArtimliIndirme
{
public:
    static constexpr int aramaParcasi = 500;
    // The rows the search indexes take in one statement after the writes.
    static constexpr int dizinParcasi = 2000;
    // The work done between two turns of the event loop (25 ms; tests make it shorter).
    static std::chrono::milliseconds dilim();
    static void setDilim(std::chrono::milliseconds sure);

    // The whole protocol: overlay (when asked), request, storing, acknowledgement, and
    // the overlay closed whatever happened. A reply with code 99 (or a failed call)
    // changes and acknowledges nothing and is reported as a failure, as is a reply
    // without the lists, so a synchronisation run stops there. The call keeps what it needs: the caller may be
    // gone before it ends.
    static QCoro::Task<DbStatus> indir(ArtimliIndirmeIstegi istek, ArtimliIndirmeSecenekleri secenekler,
                                       QevDialogService *dialogs);

    // Steps 1 to 3 on a reply of a bulk call (`IslemSonucu::yuk`): the acknowledgement
    // form (per entity its added field, then its updated field), or the error.
    static QCoro::Task<DbResult<Json>> isle(IslemSonucu yanit, std::vector<ArtimliVarlik> varliklar,
                                           OnayBicimi bicim = OnayBicimi::JsonDizisi);

    // "[1,2,3]", "[]".
    static std::string anahtarListesi(const std::vector<qint64> &anahtarlar);
    // "1,2,3", "".
    static std::string virgulluListe(const std::vector<qint64> &anahtarlar);
};
