#pragma once
// A nested list of a reply's row, as a row store's cell holds it (the text of a list of
// maps: an item's lines, a document's lines), read into a row store with the reply
// reader's own parser: no map is made for an element.
//
//   const auto h = urunler.hucre(i, urunler.sutun("DETAILS"));
//   if (h.tur == QevSatirDeposu::Tur::Liste)
//       QevIcListe::depoyaEkle(satirlar, h.metin); // the item's lines, after the others'
#include <QString>
#include <string_view>

class QevSatirDeposu;

namespace QevIcListe {

// The elements of the list's JSON text appended to `hedef` as rows, their fields in their
// order (a nested value as its text); an element that is no map gives a row of no cells.
// The reason when the text is no list or does not read (the elements read before the
// fault stay).
QString depoyaEkle(QevSatirDeposu &hedef, std::string_view metin);

} // namespace QevIcListe
