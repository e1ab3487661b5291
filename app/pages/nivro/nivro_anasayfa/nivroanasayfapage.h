#pragma once
// The home of the gas-cylinder module ("Tüp Gaz İşlem"): a grid of tiles, three to a row.
// First the pages that the page list places under the cylinder menu (page 93) and that the
// user may open, when the icon table knows their icon; then the module's own tiles by the
// user's cylinder rights (`YETKI_ROOT`.`NIVRO`) and rights type. A tile opens the route
// "/" + its component; the cylinder document page opens as a depot transfer.
//
// Opening it also publishes the cylinder-search fields (stored or configured) as the one
// map of the lookup list `NIVRO_STOK_ARAMA_KRITERLERI`, where every card search reads them.
//
// Opened by the route "/TupGazIslemAnasayfaPage" (no arguments).
#include "classes/qevjson.h"

#include <QWidget>
#include <qcorotask.h>

class QwSmallCard;

class NivroAnasayfaPage : public QWidget
{
    Q_OBJECT
public:
    explicit NivroAnasayfaPage(QWidget *parent = nullptr);

    static constexpr int menuSayfaId = 93;
    static constexpr int kutuYuksekligi = 130;

    // The tiles for the signed-in user, in order: maps of `PAGE_COMPONENT` and
    // `PAGE_ION_ICON` (the page-list rows with their other keys).
    static Json kutulariKur();
    // Puts the stored or configured search fields into the lookup list.
    static void aramaParametreleriniYayinla();

    const Json &kutular() const { return m_kutular; }
    QList<QwSmallCard *> kartlar() const { return m_kartlar; }
    // What a tap on the tile does (the route, or the depot-transfer document page).
    QCoro::Task<void> ac(int sira);

private:
    Json m_kutular;
    QList<QwSmallCard *> m_kartlar;
};
