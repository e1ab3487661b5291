#pragma once
// A grid of cards for a choice among a few entries: three to a row (or as many as asked),
// every card of one height, its text bold and centred on at most the given number of
// lines. A tap on a card calls back with the card's place in the list. An empty list is an
// empty grid.
#include <QStringList>
#include <QWidget>
#include <functional>

class QwDokunmaAlani;
class QLabel;

class QwKartIzgarasi : public QWidget
{
    Q_OBJECT
public:
    QwKartIzgarasi(const QStringList &metinler, int kartYuksekligi, int satirSayisi, std::function<void(int)> onTap,
                   int sutunSayisi = 3, QWidget *parent = nullptr);

    const QList<QwDokunmaAlani *> &kartlar() const { return m_kartlar; }
    // The text label of a card.
    QLabel *metin(int i) const;
    int sutunSayisi() const { return m_sutun; }

private:
    QList<QwDokunmaAlani *> m_kartlar;
    int m_sutun;
};
