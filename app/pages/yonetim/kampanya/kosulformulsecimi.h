#pragma once
// The help box of the campaign line editor, 500 × 500 in a modal: what P1 and P4 stand
// for, then the four ready-made condition/formula templates, each "Koşul : …, Formül : …"
// over what it does. A tap on a template closes the box with that template.
#include "classes/qevjson.h"

#include <QWidget>

class KosulFormulSecimi : public QWidget
{
    Q_OBJECT
public:
    explicit KosulFormulSecimi(QWidget *parent = nullptr);

    // The four templates {KOSUL, FORMUL, OZELLIK, TUR, TIPI}, in order.
    static Json sablonlar();
    // The i-th template's row (null when there is none).
    QWidget *satir(int i) const;
};
