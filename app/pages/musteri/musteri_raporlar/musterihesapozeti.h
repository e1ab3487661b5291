#pragma once
// A customer's statement condensed into one line per kind of transaction: what was
// debited and credited through invoices, collections, cheques and so on, summed over all
// currencies in the local currency, with a grand total. It works on the statement the
// analysis screen holds and makes no request.
#include "classes/qevjson.h"
#include "models/m_clcard.h"

struct CariExtre;

#include <QWidget>
#include <memory>

class QTableWidget;

class MusteriHesapOzeti : public QWidget
{
    Q_OBJECT
public:
    MusteriHesapOzeti(std::shared_ptr<const CariExtre> extre, M_CLCARD kart, QWidget *parent = nullptr);
    ~MusteriHesapOzeti() override;

    // From the route's arguments {"extre", "cari"}.
    static MusteriHesapOzeti *argumanlardan(const Json &argumanlar);

    QTableWidget *tablo() const { return m_tablo; }

private:
    void ekstreListesiGetir();

    std::shared_ptr<const CariExtre> m_extre;
    M_CLCARD m_kart;
    QTableWidget *m_tablo = nullptr;
};
