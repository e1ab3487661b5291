#pragma once
// The production home: a tile for each production screen, three a row. The material
// transfer tile shows only with the warehouse transfer right, the other-material-slips tile
// only with its production right (both read once, when the home is first shown).
#include "classes/qevjson.h"

#include <QList>
#include <QWidget>
#include <qcorotask.h>

class QGridLayout;
class QwSmallCard;

class UretimAnasayfaPage : public QWidget
{
    Q_OBJECT
public:
    explicit UretimAnasayfaPage(QWidget *parent = nullptr);

    static constexpr int kutuYuksekligi = 100;

    // The tiles: {NAME (translated), ICON, ROUTE (the page class a tap opens)}.
    const Json &kutular() const { return m_kutular; }
    QList<QwSmallCard *> kartlar() const { return m_kartlar; }
    // Opens the screen of the tile.
    QCoro::Task<void> ac(int sira);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void kartEkle(int sira);

    Json m_kutular = Json::array();
    QList<QwSmallCard *> m_kartlar;
    QGridLayout *m_izgara = nullptr;
    bool m_gosterildi = false;
};
