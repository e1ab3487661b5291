#pragma once
// The search copy of the items: `M_ITEMS_ARAMA`, one row per row of `M_ITEMS` (keyed by
// its PK_ID) holding the code, the name and the second name with the seven Turkish
// capitals already lowered (İ Ö Ç I Ğ Ü Ş, as Ortak::trLowerCase lowers them). The item
// search compares the typed text with these columns by a plain LIKE instead of folding
// every row of the item table at every keystroke.
//
// The copy follows `M_ITEMS` by itself: triggers of this connection (kept in its
// temporary schema, so that another program opening the file never meets the folding
// function) write it on every insert, update and delete of an item, whoever writes —
// the downloads, the item card, a whole-table replace, a raw statement. They go with
// `M_ITEMS` when the reset drops it and are made again when the schema is created. At
// every opening a copy that is missing, or whose row count differs from the items' (a
// database of an older version, or one changed by another program), is rebuilt.
//
// It also keeps the indexes the item search orders and joins by: the item code, the
// unit's item and the picture's item.
#include "dbresult.h"

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

class StokAramaTablosu
{
public:
    static constexpr const char *tablo = "M_ITEMS_ARAMA";
    // The copy's trigram index (an FTS5 table over the copy's texts, see TrigramIndeksi):
    // the same triggers note the items written, and the index takes them in before the
    // next search reads it (dizinGuncelle); made anew with the copy.
    static constexpr const char *dizin = "M_ITEMS_ARAMA_DIZIN";
    // The SQL function of this connection that folds a text the same way.
    static constexpr const char *katlamaFonksiyonu = "QEV_TR_KATLA";
    // Registers that function on the open handle (or on a connection of a worker's own).
    static DbStatus katlamaFonksiyonunuKur();
    static DbStatus katlamaFonksiyonunuKur(sqlite3 *db);

    // Creates what is missing (table, triggers, indexes, function) on the open database
    // and rebuilds the copy when it is out of step; one savepoint, rolled back on failure.
    static DbStatus hazirla();
    // Makes the copy anew from `M_ITEMS`. With `AramaDizinleri::ertele` the opening leaves
    // a copy or index out of step to it instead (not ready until then).
    static DbStatus yenidenKur();
    // The statements of that, in order (the index made anew too when `dizinli`), and of
    // the index's alone: for one transaction of any connection that has the folding.
    static std::vector<std::string> yenidenKurBetigi(bool dizinli);
    static std::vector<std::string> dizinYenidenKurBetigi();
    // Whether the copy is ready on the open handle (the search falls back to folding
    // the view when it is not).
    static bool hazir();
    // Whether the copy's trigram index is ready as well.
    static bool dizinHazir();
    static DbStatus dizinYenidenKur();
    // Takes the items written since into the index (at most `sinir` of them, 0 all): the
    // triggers only note them. Whether noted items remain.
    static DbResult<bool> dizinGuncelle(int sinir = 0);
    // The reset drops the items; the copy goes with them.
    static DbStatus sil();

    // The folding of UTF-8 text: the seven capitals lowered, every other byte kept.
    static std::string katla(std::string_view metin);
};
