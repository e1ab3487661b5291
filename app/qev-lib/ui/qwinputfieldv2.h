#pragma once
// The text field of forms: the outline look of QwInputField, or with `formDesign` a
// light grey line under the text, with a label component. It shows no hint. The text
// lives in the caller's holder when one is given, otherwise in one made from
// `initialValue` at every rebuild.
#include "qwgirdikutusu.h"

// The arguments of QwInputFieldV2, all named; what is not given keeps its default.
struct QwInputFieldV2Secenekler
{
    QString initialValue;                   // shown when no controller is given
    QwTextController *controller = nullptr;
    QwMetinGeriCagrisi onChanged;           // the whole text after every edit
    QwMetinGeriCagrisi onSubmit;            // the whole text on Enter
    QwMetinGeriCagrisi onFocusChange;       // the whole text when the focus leaves
    bool selectAll = false;
    bool password = false;
    bool enabled = true;
    std::optional<QwKlavyeTuru> keyboardType; // none: by `maxLines`
    Qt::Alignment textAlign = Qt::AlignLeft;
    std::optional<int> maxLength;           // none: no limit
    std::optional<int> maxLines = 1;
    int minLines = 1;
    bool formDesign = false;                // the line under the text instead of the outline
    QWidget *label = nullptr;               // label component (the field takes it)
    QString labeltext;                      // outline look only; the empty text: none
    QWidget *prefixIcon = nullptr;
    QWidget *suffixIcon = nullptr;
    bool filled = false;                    // outline look only
    std::optional<QColor> fillColor;        // none: white at 70 per cent
    double contentPadding = 24.0;           // outline look
    std::optional<QMargins> contentPaddingEdge; // replaces `contentPadding` when given
    std::optional<QwInputBorder> border;    // outline look only
    std::optional<QwInputBorder> enabledBorder;
    std::optional<QwInputBorder> focusedBorder;
};

class QwInputFieldV2 : public QwGirdiKutusu
{
    Q_OBJECT
public:
    using Secenekler = QwInputFieldV2Secenekler;

    explicit QwInputFieldV2(const Secenekler &secenekler = Secenekler(), QWidget *parent = nullptr);

    void yenidenKur(const Secenekler &secenekler);
    const Secenekler &secenekler() const { return m_secenekler; }

private:
    Secenekler m_secenekler;
};
