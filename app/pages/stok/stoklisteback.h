#pragma once
// What the item list works out apart from its widgets: the further conditions that its
// filter makes for the local search, the order of its entries, its sort choices, the
// actions of a row and a unit chip's colour.
#include "business/view/bllviewstokkarti.h"
#include "classes/qevjson.h"
#include "ui/qwslidablelistview.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class StokListeBack
{
public:
    // The filter of a fresh list: no quantity, all groups, no codes.
    static Json varsayilanFiltre();

    // The further conditions of one local search, in this order: the quantity (only when
    // MIKTAR is above 0 and OPERATOR names a comparison of ESITLIK_TURLERI other than 0),
    // the group code unless "Tümü", the special codes 1 to 5 and the authority code when
    // not empty, the items left out, and — when a category's items are given, even none —
    // only those items. The codes are bound values; the numbers are written into the text.
    static StokAraEkKosul ekKosullar(const Json &filtre, const std::vector<qint64> &haricUrunler,
                                     const std::optional<std::vector<qint64>> &urunIDList);

    // The choices of the sort dialog {ID, ADI}: -1 the search order, 1 to 12.
    static Json siralamaListesi();
    // Orders the entries by the sort code: 1/2 the first unit's KALAN up/down, 3/4 NAME,
    // 5/6 CODE, 7 the first unit's STGRPCODE, 8 to 12 its SPECODE to SPECODE5, any code
    // above 12 its LOGICALREF; texts by character code. Nothing for 0 or less.
    static void sirala(Json &girdiler, int kod);

    // The signed-in user is read once, when the object is made.
    StokListeBack();

    // The swipe actions of an entry's row: side 1 the information and look-up actions,
    // any other side the edit action. An action whose page is not part of the program
    // is not offered.
    QList<QwSlidableAction> slidableListAction(int taraf, const Json &girdi) const;

    // The colour of the unit chip at this place: 1 orange, 2 green, 0 the application
    // colour, by the place modulo 3.
    static QColor renkGetir(int index);
    // The item's default picture (the placeholder while it loads or when it has none), at
    // the width the rows decode it; `yuklendi` is called once a load has ended.
    static QPixmap resimGetir(const Json &stokRef, QObject *baglam, std::function<void()> yuklendi);

    // Whether the page of this class can be opened in this program.
    static bool sayfaVar(const QString &sinif);

private:
    bool m_yonetici = false; // AUTH_ID 1
};
