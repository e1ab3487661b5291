#pragma once
// A list line for one value out of a list of rows: the title, under it the text of the
// current choice, and a drop-down arrow. A click opens a sheet from the lower edge with
// one radio line per row; the choice (or, when the sheet is dismissed, the value it had)
// goes to the change callback once the sheet has closed. The caller may rebuild the line
// with the value it keeps; when it does not, the line shows the value it reported, so
// what it shows is what the caller was told. With the focus on the line, Space, Enter,
// F4 or Alt+Down opens the sheet; there the arrows walk the lines and Enter or Space picks.
//
// Values are compared by value and kind: the number 1 and the text "1" differ.
#include "classes/qevjson.h"
#include "qwgirdikutusu.h"
#include "qwbottommodal.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcorotask.h>

class QLabel;
class QRadioButton;

struct QwSelectBoxSecenekler
{
    QWidget *icon = nullptr;            // at the start of the line (the line takes it)
    std::optional<QColor> titleColor;   // none: medium grey
    std::optional<bool> active;         // none counts as true; false: clicks do nothing
    std::optional<QwInputBorder> shape; // outline of the line; none: no outline
};

class QwSelectBox : public QWidget
{
    Q_OBJECT
public:
    using Secenekler = QwSelectBoxSecenekler;
    using DegerGeriCagrisi = std::function<void(const Json &)>;

    QwSelectBox(const QString &title, const Json &rows, const Json &selected, const QString &valueKey,
                const QString &textKey, DegerGeriCagrisi onChange, const Secenekler &secenekler = Secenekler(),
                QWidget *parent = nullptr);

    // A redraw of the page with these arguments.
    void yenidenKur(const QString &title, const Json &rows, const Json &selected, const QString &valueKey,
                    const QString &textKey, DegerGeriCagrisi onChange, const Secenekler &secenekler = Secenekler());

    // The text of the current choice: that of the first row holding the selected value,
    // else the translation of "seciniz".
    static QString secimMetni(const Json &rows, const Json &selected, const QString &valueKey,
                              const QString &textKey);
    // A row's entry as text: texts as they are, numbers and flags as written, nothing
    // for a missing or null entry.
    static QString metin(const Json &row, const QString &key);
    static QString metin(const Json &value);

    QLabel *titleLabel() const { return m_baslik; }
    QLabel *valueLabel() const { return m_deger; }
    // The sheet while it is open, else null.
    class QwSelectBoxSheet *sheet() const { return m_sayfa; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QCoro::Task<void> secimAc();
    void secimiGoster(const Json &deger);

    QString m_title;
    Json m_rows;
    Json m_selected;
    QString m_valueKey;
    QString m_textKey;
    DegerGeriCagrisi m_onChange;
    Secenekler m_secenekler;
    bool m_basili = false;
    quint64 m_kurulum = 0;
    QPointer<QwSelectBoxSheet> m_sayfa;
    QPointer<QWidget> m_ikon;
    QLabel *m_baslik = nullptr;
    QLabel *m_deger = nullptr;
    QLabel *m_ok = nullptr;
};

// The choice sheet: a drag handle, the title in the application colour, then one radio
// line per row in list order, the one holding the selected value marked. A click on a
// line closes it with {"deger": value}; dismissing it (outside, Escape, dragging it
// down) closes it with null.
class QwSelectBoxSheet : public QwBottomModal
{
    Q_OBJECT
public:
    QwSelectBoxSheet(const QString &title, const Json &rows, const Json &selected, const QString &valueKey,
                     const QString &textKey, QWidget *parent = nullptr);

    QList<QRadioButton *> lines() const { return m_satirlar; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    QList<QRadioButton *> m_satirlar;
};
