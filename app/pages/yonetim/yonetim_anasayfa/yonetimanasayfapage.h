#pragma once
// The managers' home: a grid of tiles, three to a line, each opening a management screen
// by its route: six fixed tiles, the notification management when the campaign list is
// among the user's management pages, then one tile per management page the user may open.
// A tile whose route is not part of this program is left out, as on the home screen.
#include "classes/qevjson.h"

#include <QWidget>
#include <vector>

class QwSmallCard;

class YonetimAnasayfaPage : public QWidget
{
    Q_OBJECT
public:
    // The parent page of the management pages in the page list.
    static constexpr qint64 yonetimSayfasi = 4145;

    explicit YonetimAnasayfaPage(QWidget *parent = nullptr);
    ~YonetimAnasayfaPage() override;

    // The tiles: {TITLE, ICON (the glyph or icon name), PAGE}, in order, before the route
    // check.
    static Json yonetimSayfalar();
    const std::vector<Json> &kutucuklar() const { return m_kutucuklar; }
    QwSmallCard *kart(int i) const;

private:
    std::vector<Json> m_kutucuklar;
    std::vector<QwSmallCard *> m_kartlar;
};
