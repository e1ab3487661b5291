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
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The entries of the item list: one per item, with its unit rows. The rows stay as the
// search (or the opener) gave them, moved in and never copied; an entry is only where
// its rows are, so a search of thousands of rows is grouped and sorted without building
// a map per item. The maps that callers and the pages opened from the list take,
// {LOGICALREF (text), SECILI false, NAME, CODE, DETAYLAR} as BllViewStokKarti::groupItems
// makes them, are made when asked for.
class StokListeGirdileri
{
public:
    // The unit rows of a local search under their item, in the order of each item's
    // first row (grouped as BllViewStokKarti::groupItems groups them).
    void koy(Rows &&satirlar);
    // Entries already grouped ({..., DETAYLAR}), in their order.
    void koy(Json gruplar);
    // These grouped entries after those there.
    void ekle(Json gruplar);

    size_t size() const { return m_girdiler.size(); }
    bool empty() const { return m_girdiler.empty(); }
    size_t birimSayisi(size_t i) const { return m_girdiler[i].adet; }
    // The k-th unit row of entry i (k below birimSayisi(i)).
    const Json &birim(size_t i, size_t k) const { return m_satirlar[m_sira[m_girdiler[i].ilk + k]]; }
    // Its first unit row; an empty map when it has none.
    const Json &ilkBirim(size_t i) const;
    // A field of entry i as its map holds it. LOGICALREF of a searched entry is its first
    // row's reference (the map holds its text: both name the same item).
    const Json &alan(size_t i, std::string_view anahtar) const;
    // The map of entry i.
    Json girdi(size_t i) const;
    // The maps of all entries, in order (made once per content).
    const Json &json() const;

    // A new content keeps the one it replaces (the latest only) until this lets it go:
    // freeing a few thousand rows takes longer than grouping them, and the screen does it
    // once the new list is shown.
    void birak();

    // Orders the entries by the sort code: 1/2 the first unit's KALAN up/down, 3/4 NAME,
    // 5/6 CODE, 7 the first unit's STGRPCODE, 8 to 12 its SPECODE to SPECODE5, any code
    // above 12 its LOGICALREF; texts by character code, equal keys in their order.
    // Nothing for 0 or less.
    void sirala(int kod);

private:
    struct Girdi
    {
        Json baslik;          // a grouped entry's map, DETAYLAR null
        uint32_t ilk = 0;     // where its rows start in m_sira
        uint32_t adet = 0;
        bool yerel = false;   // a searched entry: its map is made from its first row
        bool detayli = false; // the grouped entry's map had a list of DETAYLAR
    };
    void gruplariEkle(Json &&gruplar);
    void degisti() { m_jsonGecerli = false; }
    // The content goes to m_eski (the one there before is freed) and the entries are empty.
    void eskiyeAl();

    Rows m_satirlar;
    std::vector<uint32_t> m_sira; // the places of the rows in m_satirlar, entry by entry
    std::vector<Girdi> m_girdiler;
    mutable Json m_json;
    mutable bool m_jsonGecerli = false;
    struct Eski
    {
        Rows satirlar;
        std::vector<Girdi> girdiler;
        Json json;
    };
    Eski m_eski;
};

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
