#pragma once
// The server side of the controlled-dispatch screens: the ERP's sales slips of one day
// for the stock-slip lists, and the request that finishes a slip's controlled handling
// by moving it to its next stage (or, for a dispatch note to be invoiced, converting it).
//
// Stage codes of a slip (its SPECODE in the ERP): "" and "WEB" not yet prepared, "HAZIR"
// prepared, "OK" finished. The request sends the next stage of the code it is given:
// "" becomes "HAZIR", "HAZIR" becomes "OK", every other code goes unchanged.
//
// Each screen makes its own; requests under way keep the REST client alive.
#include "classes/qevjson.h"
#include "models/m_order_line.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <qcorotask.h>

class FaturaFisIslemleriBack;
class QObject;
class QevDialogService;
class QevHttp;
class QevSatirDeposu;

class SevkIslemleriBack
{
public:
    SevkIslemleriBack();
    ~SevkIslemleriBack();
    SevkIslemleriBack(const SevkIslemleriBack &) = delete;
    SevkIslemleriBack &operator=(const SevkIslemleriBack &) = delete;

    // The stage that follows `kod`.
    static QString sonrakiAsama(const QString &kod);
    // A date-time as the server's list filters take it: "2024-05-06 14:23:11.123", local
    // time without zone.
    static QString tarihMetni(const QDateTime &tarih);

    // The stage request's form, in the order the server reads it: stok_fis_id, logicalref
    // (the same reference), islemTuru (the mode), specode (the next stage), docode (the
    // signed-in user's SLSMAN_USERNAME, "" without one), aciklama "",
    // kalemAktarimiYapilacak "1".
    static Json stokFisOnayFormu(int mod, qint64 ref, const QString &kod);
    // Mode 1 (dispatch note to invoice) posts to /Belge/LogoIrsaliyedenFaturayaDonustur,
    // every other mode to /Belge/StokFisKontrol; true only when the server answers 1.
    QCoro::Task<bool> setLogoStokFisOnay(int mod, qint64 ref, QString kod);
    // The approval of a slip row on a screen: the question "islem_tamamlanacaktir", then,
    // on yes, the stage request for the row's LOGICALREF and SPECODE (a slip without a code
    // counts as not yet prepared). None when the user said no or the screen went away.
    QCoro::Task<std::optional<bool>> stokFisiOnayla(QObject *sayfa, int mod, Json fis);

    // The ERP's retail and wholesale sales slips (codes 7 and 8) of the day of `tarih`
    // (both ends the same moment), the first LIST_AMOUNT of them; `belgeTuru` 1 asks for
    // invoices, 0 for dispatch notes. None when the reply carries no list.
    QCoro::Task<std::optional<Json>> getLogoFisleri(QDateTime tarih, QString aranan, int belgeTuru);

    // A long server list (a warehouse's stock, twenty days of requests) posted for and read
    // into a row store in the reply decoder's own pass, on its worker: the rows of the
    // reply's SonucJSON list, an empty store when the call failed or carried no list.
    static QCoro::Task<std::shared_ptr<const QevSatirDeposu>> satirDeposunaOku(std::shared_ptr<QevHttp> http, QString yol,
                                                                               Json form);

    // ---- What the scan checks share ----------------------------------------------------

    // The differences between the lines expected (a slip's or an order's) and the scanned
    // lines, by item and unit: "*Satır kalemleri uyuşmuyor " when the counts differ, then
    // for each expected line "-" + LINEEXP + " ürünü kontrol listesinde bulunamadı. " or
    // " ürün miktarı kontrol listesindeki miktarla uyuşmuyor. ", each line ending "\r\n";
    // "" when they match. An item on two or more expected lines of one unit (an ordinary
    // and a promotion line) is compared with the scanned line whose SITEID is the expected
    // line's LINETYPE.
    static QString boslukMesaji(const std::vector<Json> &beklenen, const std::vector<M_ORDER_LINE> &taranan);
    // What the scan checks read of an item or line map: a reference under the first key,
    // else the second (a number or its text); the quantity, AMOUNT, else EKLENEN_MIKTAR,
    // else 1.
    static std::optional<qint64> referans(const Json &m, const char *birinci, const char *ikinci);
    static double taramaMiktari(const Json &m);
    // The item and unit of each line to meet (a slip's STOCKREF and UOMREF, a request's
    // ITEMREF and UOMREF, a number or its text), read once when the lines come, so that a
    // scan's check looks no name up per line; none for a line without both.
    using Kalem = std::pair<qint64, qint64>;
    static std::vector<std::optional<Kalem>> kalemler(const std::vector<Json> &satirlar, const char *stokAlani);
    // The line editor on a scanned line (header `belgeTuru`, not a return): the edited
    // line, null when closed without one or the screen went away.
    QCoro::Task<Json> satirDuzenle(QObject *sayfa, Json satir, qint64 belgeTuru, Json cari);
    // The item list picking several of the hits: the rows picked (each with its
    // EKLENEN_MIKTAR), null when closed without a pick or the screen went away.
    QCoro::Task<Json> cokluSec(QObject *sayfa, Json hitler, int belgeTuru, bool online);
    // A scanned or typed text looked up among the local items (search mode 1) after the
    // scale step (a scale label of twelve characters or more gives its code and weight; a
    // zero weight tells "Hatalı barkod" and searches the whole text): the rows found (an
    // empty list when none) and the quantity, 1 unless the label gave one.
    struct Tarama
    {
        Json satirlar = Json::array();
        double miktar = 1.0;
    };
    QCoro::Task<Tarama> taramaAra(QObject *sayfa, QString metin);

    // ---- Orders ------------------------------------------------------------------------

    // The working list of an order's scanned lines: its ORDFICHEREF. The ERP order's
    // reference is kept apart from the local documents' header numbers (positive local
    // counters that can take the same value) and from the other working lists (-1 to
    // -99): -100000 less the reference.
    static qint64 kontrolListesi(qint64 siparisRef);
    // The transaction code of a check (mode 1: 1 sales, 2 purchase) or of a document made
    // from the order (modes 2 and 3: 8 sales, 1 purchase), by the direction.
    static qint64 trCodeGetir(int mod, int yon);
    // The warehouses the order list is narrowed to: for a user of rights type 3 the JSON
    // list of the numbers of the warehouses he may use, "[]" for every other user.
    static std::string yetkiliDepoIdArray();

    // The ERP's approved orders (status 4) of the span, at most 1000; none when the reply
    // carries no list.
    QCoro::Task<std::optional<Json>> getLogoSiparisleri(QDateTime tarih1, QDateTime tarih2, QString aranan);
    // An order's lines without the discount lines (LINETYPE 2); none when the reply
    // carries no list.
    QCoro::Task<std::optional<std::vector<Json>>> getSiparisDetaylari(qint64 siparisRef);
    // The customer card of the ERP; none unless the server answers 1 with a row.
    QCoro::Task<std::optional<Json>> getCari(qint64 cariRef);
    // Reports an order as checked; true only on 1.
    QCoro::Task<bool> siparisKontrol(qint64 siparisRef);

private:
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<QevDialogService> m_dialogs;
    // The document service a scan's lookup goes through, made at the first scan.
    std::shared_ptr<FaturaFisIslemleriBack> m_arama;
};
