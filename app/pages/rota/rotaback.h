#pragma once
// What the two route screens share: the route customers' rows with their visit check-in
// and route completion, the server route's map list, the clearing of visited routes, and
// the ERP route of a day, for companies that plan visits in the ERP customer cards (visit
// weekdays `ORDDAY` as a bit mask, Monday 1 to Sunday 64, and the visit frequency
// `CLORDFREQ` in days) rather than in the server's route module. The user's completed
// routes of the last four weeks, as the server logs them, count as visits.
//
// Check-in and completion talk to the server only; nothing is written to the local
// database. Every failure inside them (no position, a failed request) ends the step
// without a message. A screen makes one with `std::make_shared` and its own page as the
// context; a running step keeps it alive.
#include "business/bllcarikart.h"
#include "business/bllcarirota.h"
#include "business/bllcarirotatamamlanan.h"
#include "business/blllog.h"
#include "classes/ortak.h"
#include "classes/ortaknative.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "pages/musteri/crm/crmback.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <string>
#include <vector>

class MusteriListeBack;
class QevDialogService;
class RotaCariListesi;
class QObject;
class QWidget;
struct GeoPosition;

class RotaBack : public std::enable_shared_from_this<RotaBack>
{
public:
    explicit RotaBack(QObject *context = nullptr);
    ~RotaBack();
    RotaBack(const RotaBack &) = delete;
    RotaBack &operator=(const RotaBack &) = delete;

    // ---- the ERP route ---------------------------------------------------------------

    // The customers to visit on the day of `tarih` (its time of day counts), in table
    // order: asks the server for the visits of the four weeks before and reads the cards
    // in use with visit weekdays, without the row limit. A failed log request counts as
    // no visits; an unreadable table gives no customers.
    QCoro::Task<Rows> logoRotaListesi(QDateTime tarih);

    // The candidates' condition: cards in use with visit weekdays, of which the day's
    // (its bit, bound to the mark) is one; a mask above all seven days holds none.
    static std::string adayKosulu() { return "ORDDAY > 0 and ORDDAY <= 127 and (ORDDAY & ?) <> 0 and ACTIVE = 0"; }
    // The columns of a route row, in the table's order: the key, what the route is
    // computed and ordered by (`siralama` too, when it is a column of the table) and what
    // its list shows. A row is small so that a day of thousands of cards steps quickly; a
    // card's other columns are read when it is opened (`tamKart`).
    static std::vector<std::string> satirSutunlari(const QString &siralama);
    // The candidates' statement: those columns of the cards the condition takes.
    static std::string adaySorgusu(const QString &siralama);
    // The candidates of the weekday (1 Monday to 7 Sunday), without the row limit, with
    // the column of the order the setting names.
    DbResult<Rows> adaylar(int gun) const;
    // The whole card of a route row, as the table holds it now (read by its LOGICALREF);
    // nullopt when it is no longer there or the table cannot be read.
    std::optional<Json> tamKart(const Json &satir) const;
    // The route of `tarih` among the candidates, given the log records (maps with
    // "CARI_ID" and "TARIH"); the records are gathered by customer once.
    //  - a customer whose weekdays do not hold the weekday of `tarih` is left out;
    //  - with no visit on that weekday it is listed; else L is the start of the day of
    //    the latest such visit, and with a frequency above 7 days it is left out when L
    //    is at or after `tarih` less the frequency, with 7 or less (a missing frequency
    //    is 1) when L is at or after `tarih` or at most one day before it.
    static Rows rotaHesapla(Rows adaylar, const Json &loglar, const QDateTime &tarih);

    // The column the ERP route is ordered by, from the setting ROTA_SIRALAMA_TURU: the
    // named column when it is one of the customer table's own columns, else "CODE" (the
    // customer sort codes apply then).
    static QString siralamaSutunu();
    // The rows ordered by the column's values as text, ascending (stable).
    static void sutunaGoreSirala(Rows &rows, const QString &sutun);

    // ---- the route customers' rows ---------------------------------------------------

    using Yenile = std::function<void()>;
    // A new painted list of the rows: the check mark at a row's start completes the
    // customer's route, a tap elsewhere on it checks in; either gets the customer's whole
    // card (a card no longer stored starts neither) and `yenile` runs after it. The
    // balance shows only with the customer right CARI_BAKIYELERINI_GOREBILSIN, the overdue
    // amount under it only with MUSTERI_EKRANINDA_VADE_GECEN_BAKIYE_GOSTER.
    RotaCariListesi *getCariContent(const Rows &rows, Yenile yenile);

    // ---- check-in and completion -----------------------------------------------------

    // Completes once the check-in is done and the customer's action menu has opened (not
    // when the menu closes). Without an open visit since this time yesterday it offers to
    // create one, with a reason and the current position; the record is not awaited.
    QCoro::Task<void> cariCrmKontrol(Json cari);
    // Opens the customer's action menu in its acting form; returns at once.
    void cariClick(const Json &cari);
    // Asks, then sends the route-completion record and, for the first open visit, the
    // closing activity (not awaited). A "no" sends nothing.
    QCoro::Task<void> cariRotaTamamla(Json cari);
    // Sends the route-completion record (a list of one action-log record).
    QCoro::Task<bool> rotaTamamla(Json cari);

    // The customer's open visits (state 1) of the last 24 hours, by the visit query's own
    // user rule.
    QCoro::Task<std::optional<std::vector<Json>>> acikZiyaretler(qint64 cariId);

    // The records as they go to the server, at `an` and the position; without a position
    // their LAT and LNG are null.
    static Json ziyaretKaydi(const Json &cari, const QString &sebep, const std::optional<GeoPosition> &konum,
                             const QDateTime &an);
    static Json kapanisAktivitesi(qint64 ziyaretId, const std::optional<GeoPosition> &konum, const QDateTime &an);
    // What the user is told when a record went without a position.
    static QString konumsuzKayitMetni() { return QStringLiteral("Konum alınamadı; ziyaret konum bilgisi olmadan kaydedildi."); }
    static Json rotaTamamlamaKaydi(const Json &cari, const QDateTime &an);
    // "Rota (dd-MM-yy HH:mm)".
    static QString rotaBasligi(const QDateTime &an);
    // The most characters of a visit reason.
    static constexpr int kSebepUzunlugu = 123;

    // ---- the server route ------------------------------------------------------------

    // Every appointment of M_CLCARD_ROUTE (no row limit) whose JsonData holds a JSON
    // object: that object with ID, RotaID, CariID and CariUnvan set over it, in table order.
    Json rotaListesiOlustur() const;
    // Deletes every visited-route record.
    DbStatus gecmisRotalariTemizle() const;
    BllCariRota &cariRota() { return m_cariRota; }

private:
    // The reason dialog: the typed text ("" when nothing was typed).
    QCoro::Task<QString> sebepSor();
    // The device's position, with the loading overlay while the location source is asked;
    // nothing when it has none to give.
    QCoro::Task<std::optional<GeoPosition>> konumBekle();
    // Runs the step, then the refresh callback (also when the step ended early).
    static QCoro::Task<void> adimSonraYenile(QCoro::Task<void> adim, std::shared_ptr<Yenile> yenile);

    QPointer<QObject> m_context;
    BllCariKart m_cariKart;
    BllCariRota m_cariRota;
    BllCariRotaTamamlanan m_tamamlanan;
    Ortak m_ortak;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::shared_ptr<MusteriListeBack> m_musteriListe;
    CrmBack m_crm;
    OrtakNative m_ortakNative;
    QevLocalStorage m_localStorage;
    BllLog m_log;
};
