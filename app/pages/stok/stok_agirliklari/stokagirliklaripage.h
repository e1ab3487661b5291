#pragma once
// The weight of a document's lines ("Stok Ağırlıkları"), shown in a modal by the document
// editor: the weights summed per unit name ("Birim Bazlı", in the order the units first
// occur) and per line ("Ürün Bazlı": item, unit and weight). A weight is the unit's
// `WEIGHT` times the line's quantity, written as a plain decimal number; a line whose
// item and unit are not in the local item view is left out of both lists.
#include "classes/qevjson.h"
#include "models/stokagirlik.h"

#include <QWidget>
#include <vector>

class StokAgirliklariPage : public QWidget
{
    Q_OBJECT
public:
    explicit StokAgirliklariPage(std::vector<StokAgirlik> satirlar, QWidget *parent = nullptr);

    // From {"stokAgirliklari": [{stokId, stokBirimId, miktar}, ...]}.
    static StokAgirliklariPage *argumanlardan(const Json &argumanlar);

    // {birimAdi, agirlik} per unit and {urunAdi, birimAdi, agirlik} per line.
    const Json &birimBazli() const { return m_birimGrup; }
    const Json &urunBazli() const { return m_urunler; }
    // The weight as it is shown.
    static QString agirlikMetni(const Json &agirlik);

private:
    void init(const std::vector<StokAgirlik> &satirlar);
    QWidget *bolum(const QString &baslik, const QColor &renk, const Json &girdiler, bool urun);

    Json m_urunler = Json::array();
    Json m_birimGrup = Json::array();
};
