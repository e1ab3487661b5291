#pragma once
// A customer's collection and payment lines of the statement in a simple table, with its
// spreadsheet and PDF exports. The analysis screen hands it the lines; it makes no
// request and returns nothing.
#include "classes/qevjson.h"
#include "models/m_clcard.h"

#include <QWidget>
#include <memory>
#include <vector>

class QevSatirDeposu;
class QwTable;

class MusteriTahsilatlarPage : public QWidget
{
    Q_OBJECT
public:
    // The lines as a row store (shown as they are, no map per line).
    MusteriTahsilatlarPage(std::shared_ptr<const QevSatirDeposu> satirlar, M_CLCARD kart, QWidget *parent = nullptr);
    MusteriTahsilatlarPage(const std::vector<Json> &satirlar, M_CLCARD kart, QWidget *parent = nullptr);
    ~MusteriTahsilatlarPage() override;

    // From the route's arguments {"satirlar": the lines, "cari": the card's map}.
    static MusteriTahsilatlarPage *argumanlardan(const Json &argumanlar);

    QwTable *tablo() const { return m_tablo; }

private:
    QwTable *m_tablo = nullptr;
};
