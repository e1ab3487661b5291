#pragma once
// The document number series of `M_DOC_NUMBER`, and the number every document,
// collection and slip gets before it is saved.
//
// A series row: DOC_TYPE the kind numbered (1 order, 2 invoice, 3 dispatch note, 4
// collections and payments, -99 other-material slips), OP_TYPE the transaction code it is
// for (-1 any code of the kind), DOC_SERI the prefix, DOC_NUMBER the counter and
// NUMBER_OF_CHAR the length of a whole number, prefix included.
//
// The number comes from the server when automatic numbering is on (or the caller insists),
// else from the newest local series, and is then moved past the numbers that stored
// documents already use; with neither a series nor a stored number it is a new document
// id. A number given out does not move the series: the caller advances it after the save.
#include "bllsiparisbaslik.h"
#include "classes/baserepository.h"
#include "classes/qevhttp.h"
#include "classes/ortak.h"
#include "models/m_doc_number.h"

#include <QString>
#include <optional>
#include <string>
#include <qcorotask.h>
#include <vector>

class BllBelgeNumarasi : public BaseRepository
{
public:
    BllBelgeNumarasi();

    // How long the server is given to answer a number before the local series is used.
    static constexpr int sunucuBeklemeMs = 2000;

    // The number to use (never empty). `accepteInv` is the e-invoice flag of the
    // document's customer (1 e-invoice, 0 paper, -1 not applicable); with `kesinlik` the
    // server is asked even when automatic numbering is off.
    QCoro::Task<QString> belgeNumarasiGetir(int docType, int trCode, int accepteInv, bool kesinlik = false);

    // The newest series' next number text; without a series, the number after the last
    // one used (empty when none is used).
    QString getLocalNumaraOlustur(int docType, int trCode);

    // The series of the kind, newest first (PK_ID descending, at most the row limit),
    // for `trCode` above 0 only those of that code or of every code (-1). When there is
    // none: one placeholder whose only value is DOC_SERI, the number after the last one
    // used (or empty).
    std::vector<M_DOC_NUMBER> getLocalBelgeNumarasi(int docType, int trCode = 0);

    // The series' number text (the preview of the series page); without the prefix when
    // `seriDahil` is false, the zeros still making room for it. A series without a
    // counter gives its prefix alone.
    static QString onIzlemeOlustur(const M_DOC_NUMBER &seri, bool seriDahil = true);
    // `adet` zeros; empty for 0 or less.
    static QString sifirEkle(int adet);

    // The candidate moved past the numbers stored documents use (collections for kind 4,
    // document headers otherwise). An empty candidate gives the number after the last one
    // used, or empty when none is used. A candidate from a series counter is the last number
    // used, so with nothing stored it moves one on; one the server hands out
    // (`sunucudanVerilen`) is the next free number and is used as it stands then.
    QString arttirilmisNumaraGetir(const QString &aday, int docType, int trCode, int accepteInv,
                                   bool sunucudanVerilen = false);

    // Raises the counter of the newest series of (kind, code) by one after a save; writes
    // nothing when the kind has no series. Errors are only logged.
    void setLocalBelgeNumarasiIT(int docType, int trCode);

    // The collection kind (`M_TYPE` of `M_COLLECTION_PAYMENT`) a transaction code is
    // compared with: 1 → 1, 2 → 0, 61 → 2, 62 → 3, 70 → 4, other → 1.
    static int tahsilatTuru(int trCode);

private:
    DbResult<Rows> seriler(int docType, int trCode) const;
    // The stored rows whose numbers count: the table, its number column, the condition
    // (with its values) and the column and value it starts with; `dizinli` when the
    // number indexes serve the condition.
    struct NumaraKosulu
    {
        std::string tablo;
        std::string kolon;
        std::string kosul;
        DbParams degerler;
        std::string anaKolon;
        qint64 anaDeger = 0;
        bool dizinli = false;
    };
    NumaraKosulu numaraKosulu(int docType, int trCode, int accepteInv) const;
    // The moved candidate found through the number indexes; nothing when they cannot tell
    // it alone (a longer number that may hold it, a number that wraps round, no index).
    std::optional<QString> dizindenArttir(const QString &aday, const NumaraKosulu &k, bool sunucudanVerilen) const;
    // The moved candidate from every used number read in table order.
    QString tumNumaralarlaArttir(const QString &aday, int docType, int trCode, int accepteInv, bool sunucudanVerilen) const;
    // The used numbers in table order (NULLs left out): their texts one after another in
    // `metin`, each number a view into it (one allocation for tens of thousands of rows).
    struct Kullanilanlar
    {
        QString metin;
        std::vector<QStringView> numaralar;
    };
    DbResult<Kullanilanlar> kullanilanNumaralar(int docType, int trCode, int accepteInv) const;
    QCoro::Task<QString> sunucudanNumara(int docType, int trCode, int accepteInv);

    Ortak m_ortak;
    QevHttp m_http;
    BllSiparisBaslik m_siparisBaslik;
};
