#pragma once
// An upload that the server books by the document's identity (its GUID) keeps that one
// identity from its first send until the server is known to hold it: the identity is
// written to the local store before the request goes, so neither a lost answer, a
// server that was down nor a program killed after the send can book the same lines a
// second time under a new identity. Before such a document goes again, the server is
// asked whether it holds it already (the document check, /Belge/BelgeKontrol).
//
// The record is a JSON object kept under the caller's key; it holds at least "GUID",
// and whatever else the caller needs to finish the work once the document is known
// booked (the lines it carried, its numbers).
#include "classes/qevjson.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <qcorotask.h>

class QevHttp;

class BllBekleyenGonderim
{
public:
    explicit BllBekleyenGonderim(QString anahtar);

    // The record of the document not yet known booked; none when there is none.
    std::optional<Json> kayit() const;
    // Its identity; none when there is no record.
    std::optional<QString> guid() const;
    // Writes the record (before the request goes); false when the store could not keep it.
    QCoro::Task<bool> yaz(Json kayit);
    // The document is known booked: the record goes.
    QCoro::Task<bool> sil();

    // The form of the document check: "type", "mType" and "guidArray" (the JSON text of
    // the list).
    static Json kontrolFormu(int type, int mType, const QStringList &guidler);
    // Whether the server holds the document of this GUID: true or false when its check
    // answered with its list, none when it did not (no answer, a failure).
    static QCoro::Task<std::optional<bool>> sunucudaVarMi(QevHttp &http, int type, int mType, QString guid,
                                                          bool showLoading = false);

private:
    QString m_anahtar;
};
