#pragma once
// The menu of controlled dispatch ("SevkIslemleriAnasayfaPage", the route
// "/SevkIslemleriPage"): one tile for each page under the user's dispatch page entry that
// he may open (in the page list's order, never the one numbered 4223), then always the
// fulfilment of warehouse-transfer requests. A tile opens the route of its page
// component. The tiles are worked out once, when the menu opens.
#include "classes/qevjson.h"

#include <QWidget>

class QwSmallCard;

class SevkIslemleriAnasayfaPage : public QWidget
{
    Q_OBJECT
public:
    explicit SevkIslemleriAnasayfaPage(QWidget *parent = nullptr);

    // The entries of the tiles, in order, from the user's page list.
    static Json kutular();
    const Json &girdiler() const { return m_girdiler; }
    QList<QwSmallCard *> kartlar() const;
    // A tile's tap: the route "/" + the entry's page component.
    void ac(const Json &girdi);

private:
    Json m_girdiler;
};
