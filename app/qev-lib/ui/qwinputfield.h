#pragma once
// The general text field of forms and filters: one line or several, drawn with a thin
// outline, with select-all on click, a character limit and change, submit and
// focus-loss callbacks. The text lives in the caller's holder when one is given,
// otherwise in one made from `value` at every rebuild: a page that rebuilds the field
// while the user types feeds the typed text back into `value` from `onChange`.
#include "qwgirdikutusu.h"

// The arguments of QwInputField, all named; what is not given keeps its default.
struct QwInputFieldSecenekler
{
    QString value;                          // shown when no controller is given
    QwTextController *controller = nullptr; // the caller's holder; `value` is then ignored
    QwMetinGeriCagrisi onChange;            // the whole text after every edit
    QwMetinGeriCagrisi onSubmit;            // the whole text on Enter
    QwMetinGeriCagrisi onFocusChange;       // the whole text when the focus leaves
    bool selectAll = false;                 // every click selects the whole text
    bool password = false;                  // one "•" per character
    bool enabled = true;
    std::optional<QwKlavyeTuru> keyboardType; // none: by `maxLines`
    QList<QwGirdiFiltresi> inputFormatters;
    int maxLength = -1;                     // QwInputField::sinirsiz: no limit; else limits and shows a count
    std::optional<int> maxLines = 1;        // none: grows without limit
    int minLines = 1;
    Qt::Alignment textAlign = Qt::AlignLeft;
    QwTextStyle style;
    // A complete decoration; when given, the arguments below are not used.
    std::optional<QwInputDecoration> decoration;
    QString labeltext;                      // the empty text: no label
    QString hintText;
    QwTextStyle hintStyle;
    QWidget *fieldIcon = nullptr;           // start of the field (the field takes it)
    QWidget *suffix = nullptr;              // end of the field (the field takes it)
    bool filled = false;
    std::optional<QColor> fillColor;        // none: white at 70 per cent
    double contentPadding = 24.0;
    double borderRadius = 8.0;              // corners of the default idle outline
    std::optional<QwInputBorder> border;
    std::optional<QwInputBorder> enabledBorder; // none: thin light grey outline
    std::optional<QwInputBorder> focusedBorder; // none: thin outline in the application colour
};

class QwInputField : public QwGirdiKutusu
{
    Q_OBJECT
public:
    using Secenekler = QwInputFieldSecenekler;

    // The value of `maxLength` that leaves the length unlimited. Every other value is a
    // limit, 123 too (a field of 123 characters, as `SPECODE`, is cut there).
    static constexpr int sinirsiz = -1;

    explicit QwInputField(const Secenekler &secenekler = Secenekler(), QWidget *parent = nullptr);

    // A redraw of the page: the field is built again from these arguments.
    void yenidenKur(const Secenekler &secenekler);
    const Secenekler &secenekler() const { return m_secenekler; }

    // The decoration the arguments make when no complete one is given.
    static QwInputDecoration varsayilanDekorasyon(const Secenekler &s);

private:
    Secenekler m_secenekler;
};
