#pragma once
// A small underlined field with a label component and a change callback. It always
// takes the text it is given: every rebuild shows that value again, so a page that
// rebuilds while the user types feeds the typed text back from the change callback.
// Enter confirms nothing and breaks no line.
#include "qwgirdikutusu.h"

// The arguments of QwTextFormField, all named; what is not given keeps its default.
struct QwTextFormFieldSecenekler
{
    std::optional<bool> enabled;            // none counts as true
    std::optional<QString> hintText;
    bool password = false;
    QWidget *prefixIcon = nullptr;          // the field takes it
    QWidget *suffixIcon = nullptr;
};

class QwTextFormField : public QwGirdiKutusu
{
    Q_OBJECT
public:
    using Secenekler = QwTextFormFieldSecenekler;

    // `label`: the label component (the field takes it); `onChange`: the whole text
    // after every edit.
    QwTextFormField(const QString &value, QWidget *label, MetinGeriCagrisi onChange,
                    const Secenekler &secenekler = Secenekler(), QWidget *parent = nullptr);

    void yenidenKur(const QString &value, QWidget *label, MetinGeriCagrisi onChange,
                    const Secenekler &secenekler = Secenekler());
    const Secenekler &secenekler() const { return m_secenekler; }

private:
    Secenekler m_secenekler;
};
