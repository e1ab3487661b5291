#pragma once
// The goods-delivery slip of a gas-cylinder operation: built from the document lines into
// a `MalTeslimFisi` and printed from the design of the device setting `PRINT_DESIGN_MTM`.
//
// Lines (`M_ORDER_LINE`) are read by `SPECODE`: "TUP" a cylinder, "GAZ" the gas filled
// into the cylinder of the same `SPECODE2`, anything else an other line ("LTUP" counts
// its quantity as full cylinders). `TRCODE` 1 is taken back (TA), 8 delivered (TE); the
// movement kind `TUP_HAREKET_TUR_ID` tells empty (B: 4, 10 in, 6, 8 out) from full
// (D: 5, 11 in, 7, 9 out). Cylinder lines make one slip line per item and transfer kind
// (`LINENO_`: 1 plain, 2 deposit, 3 sale), other lines one per item; gas lines only feed
// the cylinder lines they are linked to. Customer fields are deciphered with
// `SIFRELEME_KULLAN`, so neither the pages nor the device service see cipher text.
//
// A slip design's `CUSTOM_DESIGN` has three parts at "*-*": the page (header fields and
// "#kalemler#"), a JSON object whose `TUM_TASARIM` holds `TASARIM` (the template of one
// slip line, with its own "\r\n" rows) and `CONTENT_YUKSEKLIK` (rows per page), and the
// field attributes. `PAPER_WITH` must be a whole number. With `STATIC_CONTENT` the rows
// are cut into pages from the end of the block (the last rows come out first) and a short
// block is padded; the serial-number fields go on the page printed last only. A design
// that cannot be read prints nothing (logged); the slip is built all the same.
#include "models/m_order_line.h"
#include "models/malteslimfisi.h"
#include "models/malteslimfisiekbilgiler.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class BtYaziciTup
{
public:
    BtYaziciTup();
    ~BtYaziciTup();
    BtYaziciTup(const BtYaziciTup &) = delete;
    BtYaziciTup &operator=(const BtYaziciTup &) = delete;

    // The slip of the extra data: the lines of the stored headers whose DOCODE and
    // FICHENO both match it (the given lines when there are none), built and, unless
    // `detaylariGetir`, printed from its design (waited for). The built slip either way.
    QCoro::Task<MalTeslimFisi> mtmYazdir(MalTeslimFisiEkBilgiler ekBilgi,
                                         std::optional<std::vector<M_ORDER_LINE>> detaylar = std::nullopt,
                                         bool detaylariGetir = false);

    // The slip record of the lines: customer, cylinder slip lines then other slip lines,
    // the totals and the serial numbers.
    QCoro::Task<MalTeslimFisi> malTeslimFisiOlustur(MalTeslimFisiEkBilgiler ekBilgi,
                                                    std::vector<M_ORDER_LINE> detaylar);

    // The pages of the slip filled from the design of `PRINT_DESIGN_MTM`, in print order;
    // none when no design applies or it cannot be read.
    QCoro::Task<std::vector<QString>> malTeslimFisiTasarimi(MalTeslimFisi fis);

    // Removes every token from every page, in place.
    static std::vector<QString> &alanDoldur(std::vector<QString> &sayfalar, const QStringList &alanlar);

    struct Private;

private:
    std::unique_ptr<Private> d;
};
