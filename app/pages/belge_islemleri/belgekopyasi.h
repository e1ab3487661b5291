#pragma once
// A document that lives elsewhere (an ERP order being revised, a server quote being
// edited or converted) is edited as a copy: its lines become the working lines of its
// customer, the document editor opens on them, and when the editor stored a document
// the caller's step runs (rejecting the old order, closing the quote). Whatever the
// editor did, the working lines it did not bind to a document go afterwards.
//
// The customer's document in the making is not thrown away unasked, and the copy's
// lines are all converted before any is written: a line that cannot be read or written
// leaves the customer's lines as they were and shows the generic failure.
#include "classes/qevjson.h"

#include <QString>
#include <functional>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QObject;

class BelgeKopyasi
{
public:
    enum class Sonuc
    {
        CariYok,      // the customer is not stored here: nothing asked, nothing written
        Vazgecildi,   // the user kept the unfinished document (or the screen went)
        Yazilamadi,   // a line could not be converted or written; the failure was shown
        Kaydedilmedi, // the editor closed without storing a document
        Kaydedildi,   // the editor stored a document and the caller's step ran
    };

    struct Args
    {
        // The screen that asks: the dialogs open over it and the editor on its navigator,
        // and once it is gone no further step is taken. None: the global navigator.
        QObject *context = nullptr;
        std::optional<qint64> cariRef; // the customer's LOGICALREF
        std::vector<Json> satirlar;    // the copy's lines
        // One of the lines as a working line of the customer; none when it cannot be one.
        std::function<std::optional<Json>(const Json &satir, qint64 cari)> calismaSatiri;
        int belgeTuru = 1;
        int yon = 1;
        std::optional<qint64> erpRef;
        // What a stored document calls for, given its PK_ID (none when the editor did not
        // tell it); awaited before the working lines go.
        std::function<QCoro::Task<void>(std::optional<qint64> belge)> kaydedilince;
        // The stored document is held back from every upload (`IS_SYNC` 3, "check your
        // ERP") from the moment it is stored: the caller's step lets it go when it may.
        bool bekletilsin = false;
    };

    static QCoro::Task<Sonuc> editordeDuzenle(Args a);
};
