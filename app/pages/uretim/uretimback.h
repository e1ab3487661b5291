#pragma once
// The server side of production: recipes by product, saving and deleting a recipe, the
// recipes of the day's sold products, the production report and the creation of a
// production slip. Production keeps nothing on the device: each screen makes its own and
// asks the server on every use.
//
// Every form field is a text. A list call answers nothing (std::nullopt) when the call
// failed, timed out or its data is no list, so the screen keeps what it shows; a null data
// is the empty list.
#include "classes/qevjson.h"
#include "models/islemsonucu.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevHttp;

// The named arguments of `UretimBack::uret`.
struct UretimArgs
{
    bool takimBoz = false;         // dismantling: the recipe run backwards
    Json detaylar = Json::array(); // the lines of a manual run, as the recipe editor hands them back
    std::optional<qint64> kaynakDepo;
    std::optional<qint64> hedefDepo;
    bool altUretim = false;
};

class UretimBack
{
public:
    using Liste = std::optional<std::vector<Json>>;

    UretimBack();
    ~UretimBack();
    UretimBack(const UretimBack &) = delete;
    UretimBack &operator=(const UretimBack &) = delete;

    // POST /Malzeme/ReceteListesiUrunBazli {`urun_id`, `aranan`, `receteYetkiKodu`, `take`,
    // `receteID` "-1"}, the recipes narrowed to the products of the categories when an upper
    // category with `URUNLER` is given (see `kategoriyeGore`).
    QCoro::Task<Liste> getReceteler(qint64 urunId, QString aranan = {}, Json altKategori = Json(),
                                    Json ustKategori = Json());
    // POST /Malzeme/ReceteEkleGuncelle with the body as given; the envelope as it came.
    QCoro::Task<IslemSonucu> receteEkleGuncelle(Json govde);
    // POST /Malzeme/ReceteSil {`recete_id`}: true only on code 1.
    QCoro::Task<bool> receteSil(qint64 receteId);
    // POST /Malzeme/SatisReceteGetir {`aranan`, `tarih1`, `tarih2` (the same day), `depoNr` "-1"}.
    QCoro::Task<Liste> getSatisReceteleri(QString aranan, QDateTime tarih);
    // POST /Raporlar/Uretim_Raporlari {`aranan`, `tarih1`, `tarih2` (the same day), `kategori` ""}.
    QCoro::Task<Liste> getUretimRaporlari(QString aranan, QDateTime tarih);
    // POST /Belge/UretimFisiOlustur under the loading overlay: true only on code 1.
    QCoro::Task<bool> uret(double miktar, QDateTime tarih, qint64 receteId, QString belgeNo, UretimArgs args = {});

    // POST /Belge/LogoStokFisListesi under the waiting indicator: the production-entry
    // slips (TRCODE 13) of the range that costing works on, up to 1000.
    QCoro::Task<Liste> maliyetlendirmeFisleri(QDateTime tarih1, QDateTime tarih2);
    // POST /Belge/FisBazliUretimMaliyetlendirme {`stokFisIdList`: the slips' references as
    // a JSON list of numbers} under the waiting indicator; the envelope as it came.
    QCoro::Task<IslemSonucu> fisBazliMaliyetlendirme(std::vector<qint64> fisler);
    // The eleven form fields of the slip list, in their order.
    static Json maliyetlendirmeAlanlari(const QDateTime &tarih1, const QDateTime &tarih2);

    // The form fields of `uret`, in their order (what goes on the wire).
    static Json uretimAlanlari(double miktar, const QDateTime &tarih, qint64 receteId, const QString &belgeNo,
                               const UretimArgs &args);
    // The recipes of the products of the upper category (its `URUNLER`) and of the lower
    // one, in the list's order; the list unchanged when the upper category is none or
    // carries no `URUNLER` (the "Tümü" entry).
    static std::vector<Json> kategoriyeGore(std::vector<Json> receteler, const Json &altKategori,
                                            const Json &ustKategori);
    // The list of a reply's data; nothing when the call failed or the data is no list.
    static Liste listeVerisi(const IslemSonucu &cevap);
    // The recipe's main-product line: `LINETYPE` 4.
    static bool anaUrunSatiri(const Json &satir);
    // A warehouse number of the production settings (`URETIM_AYAR`), 0 when unset.
    static qint64 uretimDeposu(const char *ayar);
    // Date texts of the server's form fields: "2024-03-05 14:07:09.123".
    static QString tarihMetni(const QDateTime &tarih);

private:
    std::unique_ptr<QevHttp> m_http;
};
