#pragma once
// The search line above lists and report tables: the magnifier (or the caller's leading
// button), the text field ("aranacak_kelimeyi_giriniz", no border) and at the end one
// icon button per icon item, in order, or else the trailing component.
//
// Enter submits the text; every edit calls the change callback; the magnifier submits
// only when the search-button flag is true; an icon button reports its item's "iconID".
// The text lives in the caller's holder. With the card flag the bar is a raised card with
// a bottom margin (10 unless given), else a plain white strip.
#include "qwgirdikutusu.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QFrame;
class QToolButton;
class QwInputField;
class QwTextController;

struct QwSearchIconItem
{
    QIcon icon;
    std::optional<QColor> iconColor;
    QString iconID;
    QString toolTip{}; // what the icon does, in words
};

struct QwSearchBarSecenekler
{
    QwTextController *controller = nullptr; // required: the caller reads the text from it
    QwMetinGeriCagrisi onSubmit;
    QwMetinGeriCagrisi onChanged;
    QList<QwSearchIconItem> iconItems;
    std::function<void(const QString &iconID)> onIconItem;
    std::optional<bool> searchButton;       // none counts as false
    QWidget *trailing = nullptr;            // shown when there are no icon items
    QWidget *leading = nullptr;             // replaces the magnifier
    bool card = false;
    std::optional<double> bottomMargin;     // of the card; none: 10
};

class QwSearchBar : public QWidget
{
    Q_OBJECT
public:
    using Secenekler = QwSearchBarSecenekler;
    explicit QwSearchBar(const Secenekler &secenekler, QWidget *parent = nullptr);

    QwInputField *field() const { return m_alan; }
    QWidget *textEditor() const;
    QToolButton *searchButton() const { return m_ara; }
    QList<QToolButton *> iconButtons() const { return m_ikonlar; }
    QWidget *trailing() const { return m_sonrasi; }
    QFrame *frame() const { return m_cerceve; }
    bool isCard() const { return m_secenekler.card; }
    // The margin under the card (0 for the strip).
    int bottomMargin() const;

    // The magnifier drawn in a colour.
    static QIcon aramaIkonu(const QColor &renk, int boyut = 24);

private:
    Secenekler m_secenekler;
    QFrame *m_cerceve = nullptr;
    QwInputField *m_alan = nullptr;
    QToolButton *m_ara = nullptr;
    QList<QToolButton *> m_ikonlar;
    QWidget *m_sonrasi = nullptr;
};
