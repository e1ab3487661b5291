/*
 * Translates the field's named arguments into the Ayar of QwGirdiKutusu, which does the actual
 * editing and drawing. The constructor and every later redraw go through yenidenKur(), so a new
 * field and a rebuilt one are set up the same way. The look comes either from the caller's
 * complete decoration or from varsayilanDekorasyon(), never from a mix of the two.
 */
#include "qwinputfield.h"

#include "classes/static.h"

QwInputField::QwInputField(const Secenekler &secenekler, QWidget *parent) : QwGirdiKutusu(parent)
{
    yenidenKur(secenekler);
}

// Static, so it depends only on the arguments and on the application colour at the time of the
// call; a changed colour shows after the next rebuild.
QwInputDecoration QwInputField::varsayilanDekorasyon(const Secenekler &s)
{
    QwInputDecoration d;
    d.labelText = s.labeltext;
    d.hintText = s.hintText;
    d.hintStyle = s.hintStyle;
    d.prefixIcon = s.fieldIcon;
    d.suffixIcon = s.suffix;
    // Layout margins are whole pixels: 24.0 gives 24 on each side, 7.5 gives 8.
    const int b = qRound(s.contentPadding);
    d.contentPadding = QMargins(b, b, b, b);
    d.filled = s.filled;
    d.fillColor = s.fillColor.value_or(QColor(255, 255, 255, 178));
    d.enabledBorder = s.enabledBorder
        ? *s.enabledBorder
        : QwInputBorder::cerceve(QColor(0xd3, 0xd3, 0xd3), 0.5, s.borderRadius);
    // The focused outline keeps corners of 8 whatever `borderRadius` says.
    d.focusedBorder = s.focusedBorder
        ? *s.focusedBorder
        : QwInputBorder::cerceve(QColor::fromRgba(Static::renkGetir().value), 0.8, 8.0);
    d.border = s.border;
    return d;
}

void QwInputField::yenidenKur(const Secenekler &secenekler)
{
    m_secenekler = secenekler;
    Ayar a;
    a.value = secenekler.value;
    a.controller = secenekler.controller;
    a.onChange = secenekler.onChange;
    a.onSubmit = secenekler.onSubmit;
    a.onFocusChange = secenekler.onFocusChange;
    a.selectAll = secenekler.selectAll;
    a.password = secenekler.password;
    a.enabled = secenekler.enabled;
    a.keyboardType = secenekler.keyboardType;
    a.inputFormatters = secenekler.inputFormatters;
    // A length of 0 or below leaves the limit empty, which means neither a limit nor a counter; 20
    // limits the text to 20.
    if (secenekler.maxLength != sinirsiz && secenekler.maxLength > 0)
        a.maxLength = secenekler.maxLength;
    a.maxLines = secenekler.maxLines;
    a.minLines = secenekler.minLines;
    a.textAlign = secenekler.textAlign;
    a.style = secenekler.style;
    if (secenekler.decoration) {
        a.decoration = *secenekler.decoration;
        // The field takes the components it was given, also those it does not show.
        for (QWidget *w : {secenekler.fieldIcon, secenekler.suffix})
            if (w && w != a.decoration.prefixIcon && w != a.decoration.suffixIcon)
                w->deleteLater();
    } else {
        a.decoration = varsayilanDekorasyon(secenekler);
    }
    kur(a);
}
