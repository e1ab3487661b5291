#pragma once
// The kit's drop-down: a QComboBox that the mouse wheel does not change while it is
// closed. The wheel over a closed drop-down is left to the page under it (the scroll area
// scrolls, as over any other field); a value changes only by a pick from the opened list
// or by the keys, and the wheel never gives it the focus.
#include <QAbstractItemView>
#include <QComboBox>
#include <QWheelEvent>

class QwComboBox : public QComboBox
{
public:
    explicit QwComboBox(QWidget *parent = nullptr) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void wheelEvent(QWheelEvent *e) override
    {
        if (view() && view()->isVisible()) {
            QComboBox::wheelEvent(e);
            return;
        }
        e->ignore();
    }
};
