#pragma once
// The distribution screens' talk with the server: vehicles, routes, route details and
// addresses live there only, so every list is asked for on opening and every change is
// sent at once. Each screen makes its own companion (and with it its own client); a call
// keeps the companion alive, so the screen may close while one runs.
//
//   - A list's rows go from the reply's bytes into the table's row store while the reply
//     is decoded (no map per row): a country's neighbourhoods stay quick. A screen that
//     shows what it makes of the rows (the picking list's sums) reads them in that same
//     walk with a reader of its own.
//   - A record goes as the JSON text of its map, written by the JSON writer (a quote in a
//     plate or a name stays inside the value).
//   - A refusal, a time-out or a body that is no JSON answers 99, like any other failure.
#include "classes/qevhttpyuku.h"
#include "classes/qevjson.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QevHttp;
class QevSatirDeposu;

class DagitimBack
{
public:
    DagitimBack();
    ~DagitimBack();

    struct Liste
    {
        qint64 kod = 99;
        // The rows on code 1 (an empty store when the reply held no list); else none.
        std::shared_ptr<const QevSatirDeposu> satirlar;
    };
    // How a list's reply is read: a reader run in the decode's own walk of the reply (on
    // its worker) and the rows it made, asked for once the call answered code 1 (none:
    // the reply held no list, or the reader refused it).
    struct Okuma
    {
        std::shared_ptr<QevHttpYuku::ListeOkuyucu> okuyucu;
        std::function<std::shared_ptr<const QevSatirDeposu>()> satirlar;
        // The reply's rows as they stand, into the row store.
        static Okuma depoya();
    };
    // Posts the form fields and reads the reply's list of rows with `okuma` (one reading
    // per call).
    QCoro::Task<Liste> liste(QString yol, Json alanlar, Okuma okuma = Okuma::depoya());
    // Posts the form fields; the reply's code, and its data in `veri` when asked.
    QCoro::Task<qint64> gonder(QString yol, Json alanlar, bool yukleniyor = true,
                               std::shared_ptr<Json> veri = nullptr);

    // One record by its id ("/…GetirID", field `id`), no waiting overlay; none unless the
    // answer is code 1 with a map.
    QCoro::Task<std::optional<Json>> getir(QString yol, std::string id);

    // The generic failure alert, shown by itself (nobody waits for it to close).
    static void hataGoster();
    // The alert "Bilgi" / "İşlem başarılı!", awaited.
    static QCoro::Task<void> basariliGoster(QObject *context);

    // The snack bar "Bilgi" / "İşlem başarılı!" for two seconds, shown by itself.
    static void basariliNotu();

    // The record's field as decimal text for a form field; "-1" when it has none.
    static std::string kimlikMetni(const Json &kayit, const char *alan);

private:
    std::shared_ptr<QevHttp> m_http;
};
