#pragma once
// The column of a cylinder list's rows (a cylinder with its gas, an item), for lists of
// thousands of rows: the rows sit in blocks of a few dozen, so a row put in front lays out
// its block and the column's blocks, not every row below it, and the rows below do not
// move inside their blocks. A scan that adds one row costs the same at the thousandth row
// as at the first.
#include <QWidget>
#include <vector>

class QVBoxLayout;
class TupSatirBlogu;

class TupSatirSutunu : public QWidget
{
    Q_OBJECT
public:
    explicit TupSatirSutunu(QWidget *parent = nullptr);

    // The rows in this order, top first. A row already in the column stays where it is
    // when the order of those kept is unchanged (new rows are put in beside them); rows
    // not given leave the column and are deleted.
    void kur(const std::vector<QWidget *> &satirlar);
    // New rows put in front of the others (the others are not looked at).
    void basaEkle(const std::vector<QWidget *> &yeniler);
    // The rows shown, top first.
    std::vector<QWidget *> satirlar() const;

private:
    TupSatirBlogu *blok(int i) const;
    int blokSayisi() const;
    TupSatirBlogu *yeniBlok(int yer);
    // The row put before `sonraki` (none: at the bottom).
    void araya(QWidget *satir, QWidget *sonraki);
    void bastanKur(const std::vector<QWidget *> &satirlar);

    QVBoxLayout *m_bloklar = nullptr;
};
