#pragma once
// Printing of documents, collections and slips.
//
// Screens print through `yazdir`; the print dispatcher (the device service for the
// fiscal register and the receipt printer, or the print design rendered to PDF) installs
// itself as the one process-wide printer with `setYazdirici`. While none is installed
// nothing can print: `yazdirabilir` is false, and the screens offer no printing at all
// (no print button, no "print now?" question) rather than a button that does nothing.
#include "classes/qevjson.h"
#include "models/m_clcard.h"

#include <functional>
#include <optional>
#include <qcorotask.h>

class QObject;

// What is printed, beside the document id (-1 for a document that is not stored).
struct YazdirArgs
{
    bool iade = false;               // a return document
    int islemTuru = 1;               // the document kind
    int belgeTur = 1;                // 1 a document
    std::optional<double> eskiBakiye;  // the customer's balance before the document
    std::optional<double> yeniBakiye;  // and after it
    std::optional<double> dovizKuru;   // the exchange rate of a collection in a foreign currency
    std::optional<Json> fis;           // the header map, for a document without a stored one
    std::optional<Json> fisDetaylari;  // the line maps, for a document without a stored one
};

class BllYazici
{
public:
    using Yazdirici = std::function<QCoro::Task<void>(QObject *context, qint64 belgeId, YazdirArgs args)>;

    // Installs (or, with an empty function, removes) the process-wide printer.
    static void setYazdirici(Yazdirici yazdirici);
    static bool yazdirabilir();

    // Prints through the installed printer; nothing without one.
    QCoro::Task<void> yazdir(QObject *context, qint64 belgeId, YazdirArgs args = {});

    // The header of a print job for a document without a stored header: FICHENO
    // "Temp-" + 7 characters of a new GUID, DOCODE "Temp-" + 3 characters of another,
    // GENEXP1..GENEXP4 "", and the customer's CLCARD_DEFINITION (DEFINITION_),
    // CLCARD_DEFINITION2 (DEFINITION2), ADDR1, ADDR2, TELNRS1, TELNRS2, TOWN, CITY,
    // FAXNR, TAXOFFICE, TAXNR, TCKNO, EMAILADDR.
    static Json tanimsizFisOlustur(const M_CLCARD &cari);
};
