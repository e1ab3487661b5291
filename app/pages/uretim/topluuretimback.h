#pragma once
// The checks behind adding products to bulk production: the variants of an item sold per
// variant, and the recipe of each product looked up on the server. Keeps no state.
#include "classes/qevjson.h"

#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QObject;
class QevDialogService;
class QevHttp;

class TopluUretimBack
{
public:
    TopluUretimBack();
    ~TopluUretimBack();
    TopluUretimBack(const TopluUretimBack &) = delete;
    TopluUretimBack &operator=(const TopluUretimBack &) = delete;

    // The rows a product row becomes: itself, or for an item with variants
    // (`CANCONFIGURE` 1) one copy per variant chosen in the variant chooser, in its order,
    // with `VARIANTREF`, `VARIANT_NAME` and `EKLENEN_MIKTAR` (its `GIRILEN_MIKTAR`, 1.0
    // when missing). A dismissed chooser, or one this program does not have, gives none.
    QCoro::Task<std::vector<Json>> varyantKontrol(QObject *context, Json satir);
    // The rows to add with their recipes: POST /Malzeme/ReceteDetayGetirAnaUrunIDList
    // {anaUrunIDList: the rows' item ids, in order} first, then each row's variants, and
    // `BOMMASTERREF` set from the first lookup row of the same item, unit and variant.
    // Nothing when the lookup failed or its data is no list (the rows are not added).
    QCoro::Task<std::optional<std::vector<Json>>> urunReceteKontrol(QObject *context, std::vector<Json> satirlar);

    // Two rows are the same product: `LOGICALREF`, `VARIANTREF` and `UNITLINEREF` equal
    // (a missing value equals only a missing value).
    static bool ayniUrun(const Json &a, const Json &b);
    // The first lookup row of the row's item, unit and variant (a missing `VARIANTREF`
    // counts as 0); null when there is none.
    static Json receteBul(const Json &satir, const std::vector<Json> &receteler);

private:
    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;
};
