/*
 * Dresses the shared input box as an underlined field: the constructor and later rebuilds both go
 * through yenidenKur, which turns the few options into one Ayar for kur.
 */
#include "qwtextformfield.h"

QwTextFormField::QwTextFormField(const QString &value, QWidget *label, MetinGeriCagrisi onChange,
                                 const Secenekler &secenekler, QWidget *parent)
    : QwGirdiKutusu(parent)
{
    yenidenKur(value, label, std::move(onChange), secenekler);
}

void QwTextFormField::yenidenKur(const QString &value, QWidget *label, MetinGeriCagrisi onChange,
                                 const Secenekler &s)
{
    m_secenekler = s;
    // Built from nothing each time, so an option left out of a rebuild falls back to its default.
    Ayar a;
    a.value = value;
    a.onChange = std::move(onChange);
    a.enabled = s.enabled.value_or(true);
    a.password = s.password;
    a.keyboardType = QwKlavyeTuru::Metin;
    QwInputDecoration &d = a.decoration;
    d.label = label;
    d.hintText = s.hintText.value_or(QString());
    d.prefixIcon = s.prefixIcon;
    d.suffixIcon = s.suffixIcon;
    d.enabledBorder = QwInputBorder::altCizgi(QColor(0xd3, 0xd3, 0xd3), 1.0, 4.0);
    kur(a);
}
