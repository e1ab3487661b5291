#pragma once
// The painted list of route customers: one row per customer, a check mark at its start
// (completes the customer's route), the title in bold in the application colour and,
// for those who may see balances, the balance with the overdue amount under it. Only the
// rows in view are painted, so a day of thousands of customers shows at once.
#include "classes/qevjson.h"
#include "classes/qevsqlite.h"
#include "ui/qwmodellistesi.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class RotaCariListesi : public QwModelListesi
{
    Q_OBJECT
public:
    // What one row shows; an empty amount is not shown.
    struct Satir
    {
        QString unvan;
        QString bakiye;
        QString vadeGecen;
    };
    // The width of the check mark at the start of a row.
    static constexpr int kTamamlaGenisligi = 48;
    static constexpr int kSatirYuksekligi = 56;

    // `dokunuldu` gets the row and whether the check mark was hit. The amounts show only
    // with `bakiyeGoster`, the overdue one only with `vadeGoster` as well.
    RotaCariListesi(std::shared_ptr<const Rows> rows, bool bakiyeGoster, bool vadeGoster,
                    std::function<void(int satir, bool tamamla)> dokunuldu, QWidget *parent = nullptr);

    int sayi() const { return int(m_rows->size()); }
    // What the row shows (made when it is painted).
    Satir satir(int i) const;
    // The point of a row's check mark and of its title, in the viewport.
    QPoint tamamlaNoktasi(int satir);
    QPoint unvanNoktasi(int satir);

private:
    void ciz(QPainter &p, const QRect &alan, int satir) const;

    std::shared_ptr<const Rows> m_rows;
    bool m_bakiyeGoster;
    bool m_vadeGoster;
};
