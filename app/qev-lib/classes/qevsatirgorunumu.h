#pragma once
// Rows of a row store picked and ordered by their places, with no cell copied: what a
// report keeps of a reply (the rows whose balance is not 0, the stamps newest first) is
// the reply's own store and the places of the kept rows. The tables take both as they
// stand (`QwAdvancedTable::setDepo(gorunum.depo(), gorunum.yerler())`).
//
//   auto depo = QevSatirGorunumu::genisletilebilir(std::move(c.satirlar)); // the reply's, alone
//   const int b = depo->sutunEkle("BAKIYE");                               // a column of the report
//   depo->hucreYaz(i, b, Json(bakiye));
//   QevSatirGorunumu g(std::move(depo), std::move(yerler));                // the kept rows
//
// Like the store it reads, a view is made once and then read-only: it may be shared
// between threads.
#include "qevsatirdeposu.h"

#include <memory>
#include <string_view>
#include <vector>

class QevSatirGorunumu
{
public:
    QevSatirGorunumu() = default;
    // The rows of `depo` at `yerler`, in that order (a place beyond the store is dropped).
    QevSatirGorunumu(std::shared_ptr<const QevSatirDeposu> depo, std::vector<int> yerler);
    // Every row of the store, in its order.
    static QevSatirGorunumu tumu(std::shared_ptr<const QevSatirDeposu> depo);

    const std::shared_ptr<const QevSatirDeposu> &depo() const { return m_depo; }
    // The places of the rows in the store, in the view's order.
    const std::vector<int> &yerler() const { return m_yerler; }

    size_t satirSayisi() const { return m_yerler.size(); }
    // The place in the store of the view's row.
    size_t yer(size_t satir) const { return size_t(m_yerler[satir]); }
    int sutun(std::string_view ad) const { return m_depo ? m_depo->sutun(ad) : -1; }
    const std::vector<std::string> &anahtarlar() const;
    // The cell and the row as the store gives them; a row beyond the view has no cells.
    QevSatirDeposu::Hucre hucre(size_t satir, int sutun) const;
    Json deger(size_t satir, int sutun) const;
    Json satir(size_t satir) const;

    // The view's rows as a store of their own (a caller that must hand on one store).
    std::shared_ptr<QevSatirDeposu> kopya() const;

    // The store a report adds columns of its own to. A store of rows held by this pointer
    // alone (a reply just decoded, not yet shown) is handed back as it is: its rows are not
    // copied and no one else reads it while the new columns are written. A store that
    // others hold too is copied first, so what they read never changes.
    static std::shared_ptr<QevSatirDeposu> genisletilebilir(std::shared_ptr<const QevSatirDeposu> depo);

private:
    std::shared_ptr<const QevSatirDeposu> m_depo;
    std::vector<int> m_yerler;
};
