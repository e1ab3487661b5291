#pragma once
// The counting home: a depot count (the warehouse picker), a count of the cylinders at a
// customer (the customer list in its picking mode) and the count reports, which have no
// screen yet. A choice pushes the count screen for that place; no choice does nothing.
//
// Page table "TupKimlikKartiSayimAnasayfa" (route "/TupSayimPage").
#include "classes/qevjson.h"

#include <QWidget>
#include <qcorotask.h>

class TupKimlikKartiSayimAnasayfa : public QWidget
{
    Q_OBJECT
public:
    explicit TupKimlikKartiSayimAnasayfa(QWidget *parent = nullptr);
    // The three entries: id, name, icon, renk.
    static Json menu();

    QCoro::Task<void> depoSec();
    QCoro::Task<void> musteriSec();
};
