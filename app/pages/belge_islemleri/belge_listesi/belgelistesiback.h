#pragma once
// The database side of the local document lists: the documents of one module by send
// state, day range and search text, the refused documents, their currency symbols, the
// server check's parameters and the copy of a document for another customer.
//
// Search texts only ever reach a statement as bound parameters.
#include "classes/dbresult.h"
#include "classes/qevsqlite.h"
#include "classes/qevjson.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <utility>
#include <vector>

class QObject;

class QevSatirDeposu;

// What the ERP's list answered: its rows (read into a row store as the reply was
// decoded), or the text shown in their place.
struct LogoFisListesi
{
    std::shared_ptr<const QevSatirDeposu> satirlar;
    QString hata;
};

// The filter of the local tab: send state (-1 all, 1 sent, 0 not sent) and the two days.
struct BelgeFiltresi
{
    int isSync = -1;
    QDateTime tarih1 = QDateTime::currentDateTime();
    QDateTime tarih2 = QDateTime::currentDateTime();
};

class BelgeListesiBack
{
public:
    // The translated title of the module: invoices, dispatch notes, else orders.
    static QString titleGetir(int modul);

    // The documents of the module (`M_TYPE`) dated between the two days (both included,
    // dates only), in the filter's send state, whose customer code, customer name or
    // number holds the text; at most LIST_AMOUNT rows in stored order.
    DbResult<std::vector<Json>> belgeListesi(int modul, const BelgeFiltresi &filtre, const QString &aranan) const;
    // The documents of every kind and date whose upload failed (send state neither 0 nor
    // 1 nor empty), with the same search; at most LIST_AMOUNT rows in stored order.
    DbResult<std::vector<Json>> hataliFisListesi(const QString &aranan) const;
    // Sets `DOVIZ_KODU` on every row in a foreign currency (`TRCURR` neither empty nor 0)
    // whose currency type is stored; the other rows are left as they are.
    static void dovizBilgileriniGetir(std::vector<Json> &rows);
    // The same for the rows of a store: the symbols go into its `DOVIZ_KODU` column (a
    // store that others read too is copied first; one with no such row is left as it is).
    static void dovizBilgileriniGetir(std::shared_ptr<const QevSatirDeposu> &depo);

    // The (type, mType) pair the server check takes for the module.
    static std::pair<int, int> kontrolTuru(int modul);
    // The GUIDs of the rows, in order, rows without one left out.
    static QStringList guidler(const std::vector<Json> &rows);

    // Asks for a customer and a document kind (the customer list in its mode 3 in a
    // modal), adds the document's lines whose item and unit are still stored to that
    // customer's working list and opens the editor for the kind as a new sales document.
    // False when nothing was chosen (nothing is copied then).
    QCoro::Task<bool> belgeKopyala(Json row);

    // The ERP's documents of the fields: orders ("/Belge/LogoSiparisListesi") or stock
    // slips ("/Belge/LogoStokFisListesi"), read into a row store on the decoder's worker;
    // a reply without a list, or with an element that is no map, is a failure.
    QCoro::Task<LogoFisListesi> logoFisGetir(Json alanlar, bool siparis) const;
    // The fields the ERP tab sends for the module, in their order: the two days as
    // date-time texts, the search text as typed, the salesman, the kind and the codes.
    static Json logoFisAlanlari(int modul, const BelgeFiltresi &filtre, const QString &aranan, qint64 saticiRef);
    // The transaction codes asked of the ERP: 1 to 10 for invoices and dispatch notes,
    // none (every code) for orders.
    static QString trCodeGetir(int modul);
    // The salesman whose documents are listed: -1 (all) with the module's see-all
    // right, else the screen's argument, else the user's `CLIENT_SLSMAN_REF` (-1 when empty).
    static qint64 saticiRefGetir(int modul, std::optional<qint64> arguman);

    // The search condition on customer code, name and number, with its three parameters.
    static std::string aramaKosulu();
    static DbParams aramaDegerleri(const QString &aranan);
    // The customer name as shown: deciphered when the customer fields are stored
    // enciphered.
    static QString cariAdi(const Json &row);
};
