#pragma once
// The server and store side of the filling screens: the ramps (list, save, delete), the
// post of a filled batch with the gas it used moved from the tank to the ramp's depot,
// and (for the analysis and traceability screens) the fillings the server keeps.
//
// A batch is the filling's own lines of working list -98 (TRCODE 25: a cylinder line
// "TUP" and a gas line "GAZ" per cylinder); lines that other screens keep under -98 are
// never read, sent or deleted here.
#include "classes/qevdatetime.h"
#include "classes/qevjson.h"
#include "models/islemsonucu.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <string>
#include <unordered_map>
#include <vector>

class QevHttp;
class QevSatirDeposu;
struct RaporCevabi;
class QevDialogService;
class BllDepo;
class BllSiparisDetay;

// The traceability report as its table shows it, made from the reply's fillings on a
// worker: one table row per filling (its first movement; a filling without movements gets
// its batch number as DOLUM_PARTI_NO and its date as ISLEM_TARIHI, the rest empty), and
// per filling its batch number and whether it has analysis rows. No filling becomes a map
// until one is asked for.
struct DolumRaporu
{
    std::shared_ptr<const QevSatirDeposu> dolumlar; // the fillings, as the reply gave them
    std::shared_ptr<const QevSatirDeposu> satirlar; // the table's rows, one per filling
    std::vector<std::string> partiNolari;           // DOLUM_ISLEM → PARTI_NO ("" when missing)
    std::vector<uint8_t> analizli;                  // DOLUM_ANALIZ_DEGERLERI is a list with rows
    std::unordered_map<std::string, int> ilkDolum;  // a batch number → its first filling

    size_t sayi() const { return partiNolari.size(); }
    // The first filling, in reply order, of the batch; -1 when none.
    int dolumYeri(const std::string &partiNo) const;
    // One filling as a map (null for a place out of range).
    Json dolum(int yer) const;
};

class DolumBack
{
public:
    static constexpr qint64 siparisId = -98;
    static constexpr qint64 dolumTrCode = 25;

    DolumBack();
    ~DolumBack();
    DolumBack(const DolumBack &) = delete;
    DolumBack &operator=(const DolumBack &) = delete;

    // POST /NivroDolum/DolumRampaListele {aranan, depo_id "-1"}: the ramps; none when the
    // call failed or carried no list (the generic failure alert was shown).
    QCoro::Task<std::optional<std::vector<Json>>> getDolumRampalari(QString aranan = QString());

    // Posts the filling's lines of list -98 as one batch filled on the ramp (POST
    // /NivroDolum/DolumOperasyonu). Without a tank for the ramp's depot and gas the user
    // is asked first (no: code 2, nothing sent). On code 1 the cylinder lines go, the gas
    // lines are sent as a transfer from the tank to the ramp's depot and then go too (a
    // failed transfer is said, with both depots). Any other code keeps the lines.
    QCoro::Task<IslemSonucu> dolumIslemi(Json rampa, QevDateTime baslangic, QevDateTime bitis);
    // The tank that feeds a ramp of that depot with the batch's gas: the NR of the first
    // local warehouse whose LONGITUDE is the depot and LATITUTE the first gas line's item;
    // -1 when none (or the batch has no gas line).
    qint64 tankDepoNrAyarla(qint64 rampaDepoNr) const;
    // The filling's lines still under -98 (its gas lines) as a warehouse transfer from the
    // tank to the ramp's depot; true when the server took it.
    QCoro::Task<bool> gazTransferi(qint64 tankDepoNr, qint64 rampaDepoNr);

    // POST /NivroDolum/DolumRampaEkleGuncelle {dolum_rampa_json}: the reply's code, 99
    // when it has none.
    QCoro::Task<qint64> rampaEkleGuncelle(Json rampa);
    // POST /NivroDolum/DolumRampaSil {rampa_id}; true when the server took it.
    QCoro::Task<bool> rampaSil(qint64 rampaId);

    // ---- Fillings and their analyses ----------------------------------------------------

    // POST /TupGazRaporlar/DolumIzlenebilirlik {tarih1, tarih2 (local date-time texts),
    // aranan, dolumNumarasi, dolumIslemIdArray (JSON text)}: the filling records. None when
    // the reply carries no list; a failed call (any code but 1) also shows the generic
    // failure alert.
    QCoro::Task<std::optional<std::vector<Json>>> getDolumRaporlari(QString aranan, QDateTime tarih1, QDateTime tarih2,
                                                                    QString dolumNumarasi,
                                                                    std::vector<qint64> dolumIslemIdArray = {});
    // The same request for the traceability report (dates as the filter holds them: local
    // date-time texts), the reply read from its bytes on a worker into a row store.
    QCoro::Task<RaporCevabi> dolumRaporlariDeposu(QString aranan, std::string tarih1, std::string tarih2,
                                                  QString dolumNumarasi);
    // The form of both, fields in order.
    static Json dolumRaporFormu(const QString &aranan, const std::string &tarih1, const std::string &tarih2,
                                const QString &dolumNumarasi, const std::vector<qint64> &dolumIslemIdArray);
    // The report's rows from the fillings' store (on any thread).
    static DolumRaporu dolumRaporu(std::shared_ptr<const QevSatirDeposu> dolumlar);

    // POST /Gaz/DolumAnalizEkleGuncelle {analiz} with the loading overlay: the reply's
    // code, 99 when it has none.
    QCoro::Task<qint64> dolumAnalizDegeriEkleGuncelle(Json analiz);

    // ---- The batch's parts (also measured on their own) -----------------------------------

    // The filling's lines of list -98, in store order, with no row limit: the columns the
    // post reads (PK_ID, SPECODE, SPECODE2, TKK_ID, STOCKREF, AMOUNT, UOMREF, UNITLINE_CODE,
    // UINFO1, UINFO2).
    std::vector<Json> dolumSatirlari() const;
    // The TKK_IDs of the cylinder lines joined by ",".
    static std::string tkkListesi(const std::vector<Json> &satirlar);
    // The gas lines as {AMOUNT, STOCKREF, UOMREF, UNITLINE_CODE, CONVFACT1, CONVFACT2}
    // (the factors whole, 1 when missing).
    static Json uretilecekGazlar(const std::vector<Json> &satirlar);
    // The form of the batch post, fields in order.
    static Json dolumFormu(const Json &rampa, const std::vector<Json> &satirlar, const QString &partiNo,
                           const QevDateTime &baslangic, const QevDateTime &bitis);

    // ---- Ramps ---------------------------------------------------------------------------

    // A ramp not stored yet, keys in the order the server takes them.
    static Json yeniRampa();
    // The gas ids of the ramp (DOLDURULAN_GAZ_ID_ARRAY split at ","); none when a part is
    // not a whole number or the text is empty.
    static std::optional<std::vector<qint64>> gazIdleri(const Json &rampa);
    // A ramp counts as chosen when its ID is above 0.
    static bool rampaSecili(const Json &rampa);

private:
    // Shared with the steps under way: a screen that goes (and its DolumBack with it)
    // leaves a waiting step its own parts to finish with.
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<BllDepo> m_depo;
    std::shared_ptr<BllSiparisDetay> m_siparisDetay;
    std::shared_ptr<QevDialogService> m_dialogs;
};
