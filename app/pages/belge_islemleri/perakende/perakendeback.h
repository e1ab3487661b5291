#pragma once
// The database and server work of the point of sale that keeps no screen state: the item
// search over the quick-sale table (or the server), the look-up of one item's rows in
// that table, the offer to build the table when it is empty, and the salesman choice
// with its password check. The point of sale makes one and drops it with itself.
#include "business/bllkullanici.h"
#include "business/bllstokkartihs.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/dbresult.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "models/line_details.h"
#include "models/m_bank_acc.h"
#include "models/m_clcard.h"
#include "models/odemelistesi.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QObject;

class PerakendeBack
{
public:
    PerakendeBack();
    ~PerakendeBack();
    PerakendeBack(const PerakendeBack &) = delete;
    PerakendeBack &operator=(const PerakendeBack &) = delete;

    // The condition of the local search over `M_VW_ITEMS_HS_TEMP`, its values bound:
    // the text against the folded NAME (ADI), UNIT_BARCODE (BARKOD) and CODE (KODU),
    // joined by OR, AND the filters: PRICE_CYPHCODE equal to the user's authority code or
    // empty (when he has one), the item references of the sub-category then of the main
    // category (when the main category's ID is above 0), the quick-sale marks "1"/"2"
    // (quick-sale only, or an empty text). An empty condition reads "1=1".
    struct AramaKosulu
    {
        std::string metin;
        DbParams degerler;
    };
    // With `dizinVar` (the quick-sale index is there and up to date) a text with a run of
    // three characters first narrows the rows to the index's candidates (asked by the
    // text's rare pieces: the index is read for that).
    static AramaKosulu aramaKosulu(const QString &aranan, bool hizliSatis, const Json &aramaParametreleri,
                                   const Json &altKategori, const Json &anaKategori, const QString &yetkiKodu,
                                   bool dizinVar = false);
    // The item references of a category's URUNLER (a JSON list text); anything else is
    // none.
    static std::vector<qint64> kategoriUrunleri(const Json &kategori);

    // The item groups of one search (as `BllViewStokKarti::groupItems` makes them): the
    // local table's rows (at most the row limit, those with a payment plan dropped), or
    // with the device setting ONLINE_STOK_ISLEM the server's, groups without unit rows
    // dropped. A failed search gives an empty list.
    QCoro::Task<Json> stokAra(QString aranan, bool hizliSatis, Json aramaParametreleri, Json altKategori,
                              Json anaKategori);

    // The quick-sale rows of an item, of one of its units when given.
    DbResult<Rows> tempStokGetirUrunID(qint64 urunRef, std::optional<qint64> birimRef) const;

    // Off line with an empty quick-sale table: "Bilgi" / "Temp listesi oluşturulmamış.
    // Oluşturmak ister misiniz?"; yes builds it (with the overlay over `context`).
    QCoro::Task<void> tempListKontrol(QObject *context);

    // The salesman list in a modal; the chosen salesman's row, none when closed.
    QCoro::Task<std::optional<Json>> satisElemaniModal(QObject *context);
    // The masked password question ("Lütfen şifre giriniz.", at most 123 characters);
    // the typed text, none when dismissed.
    QCoro::Task<std::optional<QString>> sifreSor(QObject *context);
    // True when a user row has the salesman as SLSMAN_REF and the password (as the user
    // business class reads it back) equals the typed one. The password is never logged.
    bool satisElemaniSifreKontrol(qint64 slsmanRef, const QString &sifre) const;

    // ---- The split payment --------------------------------------------------------------
    // The split payment (`DetayliOdemePage`) in a modal of 600 × 600 over `context`: the
    // payments it closed with, none when it was closed in any other way.
    QCoro::Task<std::optional<std::vector<OdemeListesi>>> detayliOdemeModal(QObject *context,
                                                                           std::vector<M_BANK_ACC> hesaplar,
                                                                           LINE_DETAILS toplamlar, M_CLCARD cari,
                                                                           Json araSatis);

    // ---- Costs and the day's end --------------------------------------------------------
    // The last purchase prices of the item units (POST "/Malzeme/MalzemeMaaliyetUrunBirimBazli",
    // `urunBirimIdListesi` the JSON array text): the reply's list, empty when it has none.
    QCoro::Task<Json> maliyetGetir(std::vector<qint64> urunBirimleri);
    // The salesman's end-of-day summary since the last end of day ("/Raporlar/SatisElemaniGunSonu");
    // none when the reply holds no list.
    // `gunSonu` is the end-of-day date as read once by the caller, so that both requests and
    // the print name the same moment when none is stored.
    QCoro::Task<std::optional<Json>> gunSonuRaporuGetir(qint64 satisElemani, QDateTime gunSonu);
    // The item movements of the salesman since the last end of day, with the overlay
    // ("/Raporlar/DetayliStokHareketleri"), totalled per item and unit by the reply's
    // decoder as it reads the rows; none when the reply holds no list.
    QCoro::Task<std::optional<Json>> gunSonuStokHareketToplamlariGetir(QObject *context, qint64 satisElemani,
                                                                       QDateTime gunSonu);
    // The totals per item and unit in the order of their first rows: ITEM_CODE, ITEM_NAME,
    // BIRIM_ADI of the first row ("" when missing), TOPLAM_MIKTAR (Σ AMOUNT) and
    // TOPLAM_TUTAR (Σ LINENET). Rows are told apart by the pair of ITEM_CODE and BIRIM_ADI.
    static Json stokHareketToplamlari(const Json &satirlar);
    // The same rule row by row (the streamed reply's reader uses it).
    class StokHareketToplayici
    {
    public:
        void ekle(const Json &satir);
        void temizle();
        const Json &toplamlar() const { return m_toplamlar; }

    private:
        Json m_toplamlar = Json::array();
        std::map<std::pair<QString, QString>, size_t> m_gruplar;
    };
    // The date-time text the server is sent ("yyyy-MM-dd HH:mm:ss.zzz").
    static QString tarihMetni(const QDateTime &t);

private:
    QevHttp m_http;
    BllViewStokKarti m_viewStokKarti;
    BllStokKartiHs m_stokKartiHs;
    BllKullanici m_kullanici;
    QevLocalStorage m_localStorage;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
};
