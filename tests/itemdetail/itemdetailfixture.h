#pragma once
// The item detail's machine: the item list's fixture (real database, REST double, shown
// navigator, signed-in user, recording dialogs), price-list rows and the stored rights.
#include "../itemlist/itemlistfixture.h"
#include "classes/qevlocalstorage.h"

#include <QLabel>

namespace stokdetay {

using namespace stokliste;

// The material rights of the stored tree (the other sections keep their defaults).
inline bool malzemeHaklari(const Json &haklar)
{
    const Json agac{{"YETKI_ROOT", {{"MALZEME_YETKI", haklar}}}};
    return calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump())));
}

// A price-list row of item `stok` (PTYPE 2 a sales price, 1 a purchase price).
inline bool fiyat(int ref, int stok, int tip, double tutar, int birim, const Json &alanlar = Json::object())
{
    Json r{{"LOGICALREF", ref}, {"CARDREF", stok}, {"PTYPE", tip}, {"PRICE", tutar}, {"UOMREF", birim},
           {"CURRENCY", 160}, {"INCVAT", 0}};
    r.update(alanlar);
    return satirEkle("M_ITEM_PRICE_LIST", r);
}

// The grouped entry of an item as the item screens pass it.
inline Json girdi(int ref, const Json &birimler, const char *ad = "Çay", const char *kod = "CAY")
{
    return Json{{"LOGICALREF", std::to_string(ref)}, {"NAME", ad}, {"CODE", kod}, {"DETAYLAR", birimler}};
}

inline QString metin(QWidget *w, const char *ad)
{
    auto *l = w ? w->findChild<QLabel *>(QString::fromLatin1(ad)) : nullptr;
    return l ? l->text() : QStringLiteral("<yok>");
}

} // namespace stokdetay
