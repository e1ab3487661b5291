#pragma once
// The logic of the collection list: the local query over `VW_COLLECTION`, the correction
// of an unsent row in `M_COLLECTION_PAYMENT`, and the ERP's day-end movements of the
// salesman read from the server in the local rows' shape.
#include "classes/dbresult.h"
#include "classes/qevdatetime.h"
#include "classes/qevjson.h"
#include "classes/qevsqlite.h"

#include <memory>
#include <optional>
#include <qcorotask.h>

class BllTahsilatOdeme;
class BllViewTahsilat;
class QevHttp;
class QevSatirDeposu;
namespace QevSqliteIsci {
class SakliDeyim;
}

class BelgeListesiTahsilatBack
{
public:
    BelgeListesiTahsilatBack();
    ~BelgeListesiTahsilatBack();
    BelgeListesiTahsilatBack(const BelgeListesiTahsilatBack &) = delete;
    BelgeListesiTahsilatBack &operator=(const BelgeListesiTahsilatBack &) = delete;

    // The filter a new screen starts from: every send state and means, today only.
    static Json ilkFiltre(const QevDateTime &simdi);

    // The condition of the local query and its bound values: the search in the folded
    // title, the number or the customer code; the days of TARIH to TARIH2, both
    // included; the send state and means unless -1; newest first.
    static std::pair<std::string, DbParams> kosul(const Json &filtre);
    // The rows of the filter (every column of the view), at most the row limit, in a row
    // store. The statement runs on a worker (a statement of its own), so that a search
    // that walks a year of collections never holds the window.
    QCoro::Task<DbResult<std::shared_ptr<const QevSatirDeposu>>> tahsilatlariGetir(Json filtre) const;

    // Writes TOTAL and FICHE_NO of the row into its stored record and sets it unsent.
    DbStatus tahsilatGuncelle(const Json &row) const;

    // The day-end movements as the server gives them, read into a row store as the reply is
    // decoded; nullptr when the call fails or its reply is no list of maps.
    QCoro::Task<std::shared_ptr<const QevSatirDeposu>> onlineTahsilatOdemeGetir(QString aranan, QevDateTime tarih,
                                                                                QString satisElemanID,
                                                                                QString moduleNrList,
                                                                                std::optional<QevDateTime> tarih2);
    // The day-end entry at `satir` as a list row (the local rows' fields).
    static Json onlineSatir(const QevSatirDeposu &girisler, size_t satir);

private:
    std::unique_ptr<BllViewTahsilat> m_view;
    std::unique_ptr<BllTahsilatOdeme> m_tahsilat;
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<QevSqliteIsci::SakliDeyim> m_deyim;
    int m_sinir;
};
