/*
 * Maps the arguments of this field onto the Ayar of QwGirdiKutusu and rebuilds it through kur(),
 * both at construction and at each redraw. The label component and the two icons apply to both
 * looks; the rest of the decoration depends on formDesign.
 */
#include "qwinputfieldv2.h"

#include "classes/static.h"

QwInputFieldV2::QwInputFieldV2(const Secenekler &secenekler, QWidget *parent) : QwGirdiKutusu(parent)
{
    yenidenKur(secenekler);
}

void QwInputFieldV2::yenidenKur(const Secenekler &s)
{
    m_secenekler = s;
    Ayar a;
    a.value = s.initialValue;
    a.controller = s.controller;
    a.onChange = s.onChanged;
    a.onSubmit = s.onSubmit;
    a.onFocusChange = s.onFocusChange;
    a.selectAll = s.selectAll;
    a.password = s.password;
    a.enabled = s.enabled;
    a.keyboardType = s.keyboardType;
    a.textAlign = s.textAlign;
    a.maxLength = s.maxLength;
    a.maxLines = s.maxLines;
    a.minLines = s.minLines;

    QwInputDecoration &d = a.decoration;
    d.label = s.label;
    d.prefixIcon = s.prefixIcon;
    d.suffixIcon = s.suffixIcon;
    // In this look the fill, padding, label text and border arguments are ignored. Idle and
    // disabled share one grey line, and the focused border is left to the defaults of the base.
    if (s.formDesign) {
        const QwInputBorder cizgi = QwInputBorder::altCizgi(QColor(0xd3, 0xd3, 0xd3));
        d.enabledBorder = cizgi;
        d.disabledBorder = cizgi;
    } else {
        d.labelText = s.labeltext;
        const int b = qRound(s.contentPadding);
        // An explicit edge replaces the uniform padding entirely; the two are not added.
        d.contentPadding = s.contentPaddingEdge.value_or(QMargins(b, b, b, b));
        d.filled = s.filled;
        d.fillColor = s.fillColor.value_or(QColor(255, 255, 255, 178));
        d.enabledBorder = s.enabledBorder ? *s.enabledBorder
                                          : QwInputBorder::cerceve(QColor(0xd3, 0xd3, 0xd3), 0.5, 8.0);
        d.focusedBorder = s.focusedBorder
            ? *s.focusedBorder
            : QwInputBorder::cerceve(QColor::fromRgba(Static::renkGetir().value), 0.8, 8.0);
        // Copied after the enabled border is settled, so disabling the field does not change its
        // outline.
        d.disabledBorder = d.enabledBorder;
        d.border = s.border;
    }
    kur(a);
}
