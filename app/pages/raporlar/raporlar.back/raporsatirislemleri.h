#pragma once
// The work some reports do on their rows after the reply, on a worker and without a map
// per row: a new row store made from the reply's.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QevSatirDeposu;
class QevSatirGorunumu;
struct QwGrupBasligi;
struct GroupItemModel;

namespace RaporSatirIslemleri {

// The balances: BAKIYE = DEBIT - CREDIT (missing counts as 0) written into every row,
// the total of every row's BAKIYE, and the places of the rows whose BAKIYE is not 0, in
// order. The rows are the reply's own, BAKIYE added to them in place when the call holds
// them alone (`QevSatirGorunumu::genisletilebilir`); a reply's own BAKIYE before its other
// fields gives way to one after them, in a copy of the kept rows (`yerler` then every row
// of it).
struct Bakiyeler
{
    std::shared_ptr<const QevSatirDeposu> satirlar;
    std::vector<int> yerler;
    double toplam = 0;
};
Bakiyeler bakiyeler(std::shared_ptr<const QevSatirDeposu> depo);

// The rows grouped by a text field in the order of each group's first row: one row per
// group with the group's value, the `ilkAlanlar` of its first row and the sum of
// `toplamAlani` (missing counts as 0).
std::shared_ptr<const QevSatirDeposu> grupla(const QevSatirDeposu &depo, const std::string &grupAlani,
                                             const std::vector<std::string> &ilkAlanlar, const std::string &toplamAlani);

// The open items of the detailed collections: the places of the rows whose KALAN is not
// 0, and the salesmen of those rows (SLSMAN_REF = SALESMANREF, CLIENT_NAME = the
// SALESMAN_NAME of its first row) in the order of their first row.
struct AcikKalemler
{
    std::vector<int> yerler;
    Json satisElemanlari = Json::array();
};
AcikKalemler acikKalemler(const QevSatirDeposu &depo);

// The maturity rows: the six amounts summed over every row, the rows with CARDREF -1
// left out, GECEN_GUN (days from `simdi` to ORTALAMA_VADETARIHI, "dd.MM.yyyy") written
// into each, and the totals row "Toplamlar" (CARDREF -1) last.
std::shared_ptr<const QevSatirDeposu> vadeSatirlari(const QevSatirDeposu &depo, const QDateTime &simdi);
// The whole days from the moment to the day of a "dd.MM.yyyy" text, cut toward zero; 0
// when the text is no date.
qint64 gecenGun(const QString &ortalamaVade, const QDateTime &simdi);

// The group line of the balance columns, drawn: the group's value of the field at the start
// and the sum of its rows' BAKIYE as money, bold, at the end.
std::function<QwGrupBasligi(const GroupItemModel &)> bakiyeGrupOzeti(const QString &alan);

// A number of a cell: an integer, a real, or a text read with a comma or a point (missing
// or unreadable: 0).
double sayi(const QevSatirDeposu &depo, size_t satir, int sutun);

// The text of a cell: a text as it is, another value as its JSON text, missing or null as "".
QString metin(const QevSatirDeposu &depo, size_t satir, int sutun);

// Every row copied with fields of its own added after its cells: `ekle` writes them into
// the row begun last in `hedef` (cells under the added names are not copied).
using SatirEki = std::function<void(const QevSatirDeposu &depo, size_t satir, QevSatirDeposu &hedef)>;
std::shared_ptr<const QevSatirDeposu> alanlarEkle(const QevSatirDeposu &depo, const std::vector<std::string> &eklenenler,
                                                  const SatirEki &ekle);

// The partial cheque report: KALAN = TUTAR - TOPLAM_ODENEN (missing counts as 0) and
// ODEME_SEKLI "Parçalı" (PARTIAL_ 1) or "Normal".
std::shared_ptr<const QevSatirDeposu> parcaliCekSenet(const QevSatirDeposu &depo);
// A partial payment: KASA_BANKA = BANKA when PAYTYPE > 1, else KASA.
std::shared_ptr<const QevSatirDeposu> parcaliOdemeler(const QevSatirDeposu &depo);

// The profitability report grouped per the group field: one row per group in the order of
// its first row, the group title, the key columns' titles with the first row's values, the
// month titles with the sums of the month values (unless `aylarYok`) and "Toplam" with the
// sum of every month. A month value is read as money input (a comma is a decimal point,
// rounded to the decimals of the setting, anything else 0).
struct KarlilikTanimi
{
    int id = 1;
    std::pair<std::string, std::string> grup; // field, title
    std::vector<std::pair<std::string, std::string>> anahtarlar;
    bool aylarYok = false;
};
const KarlilikTanimi &karlilikTanimi(int id);
// The month keys A_Ocak … A_Aralik.
const std::vector<std::string> &ayAnahtarlari();
std::shared_ptr<const QevSatirDeposu> karlilikGrupla(const QevSatirDeposu &depo, const KarlilikTanimi &tanim);

// The monthly pivot of the income and expense reports: the lines grouped by `grupAlani`
// (lines without it in one group), in the order of each group's first line. Mode 0/1 rows
// hold IS_DEFINITION, SPECODE (ITEM_SPECODE), SOURCEINDEX of the first line and AMBAR ""
// (filled later); mode 3 SATIS_ELEMANI (the name of the first line's SALESMANREF in
// `satisElemanlari`, empty when none); modes 4/5 CARI (CLIENT_DEF, empty when missing).
// Then LINENET (the sum) and OCAK … ARALIK (the sums by MONTH_).
std::shared_ptr<const QevSatirDeposu> aylikPivot(const QevSatirDeposu &depo, int mod,
                                                 const std::unordered_map<qint64, QString> &satisElemanlari);
// The month fields OCAK … ARALIK and their headers.
const std::vector<std::pair<std::string, QString>> &aylar();

// The order movements: the lines grouped by IS_CODE in the order in which each code first
// occurs, one row per code with IS_CODE, IS_DEFINITION, BIRIM_ADI, TRCODE and SOURCEINDEX of
// its first line and the sums of BEKLEYEN_MIKTAR, AMOUNT and SHIPPEDAMOUNT over its lines
// (missing counts as 0; a sum of whole numbers stays a whole number).
std::shared_ptr<const QevSatirDeposu> siparisHareketleri(const QevSatirDeposu &depo);

// The pending order lines: the rows whose LINETYPE is not 2, in their order, each with the
// texts its cells show written after its own fields, so that search, sort, grouping and
// exports read what is shown: SEVKEDILEBILIRLIK ("Öneri" for STATUS 1, "Sevkedilebilir"
// for 4, else "Sevkedilemez"), FIS_TURU ("Satınalma" for TRCODE 2, else "Satış"),
// MIKTAR_BILGI and BEK_MIKTAR (AMOUNT, and AMOUNT - SHIPPEDAMOUNT, as money, a blank and
// BIRIM_ADI), BIRIM_FIYAT_BILGI (PRICE as money, " (kdv dahil) " for VATINC 1, else
// " (kdv hariç) "), INDIRIM_BILGI (each INDIRIM_ORANI of the JSON list in
// INDIRIM_SATIRLARI_JSON after "%", joined by " + "; an unreadable list gives nothing) and
// NET_FIYAT_BILGI (LINENET / AMOUNT as money, 0 when AMOUNT is 0 or missing) and
// TOPLAM_AGIRLIK, the line's total weight (UINFO8, 0 when missing, × AMOUNT, 1 when
// missing, as money).
// The texts are written into the reply's rows in place when the call holds them alone
// (`QevSatirGorunumu::genisletilebilir`), for the kept rows only; the view holds the places
// of the kept rows.
QevSatirGorunumu bekleyenSiparisler(std::shared_ptr<const QevSatirDeposu> depo);
// The discount rates of one INDIRIM_SATIRLARI_JSON text: "%10 + %5".
QString indirimMetni(std::string_view indirimler);

} // namespace RaporSatirIslemleri
