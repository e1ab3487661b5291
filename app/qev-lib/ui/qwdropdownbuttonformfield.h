#pragma once
// A drop-down field of forms: a light grey line under it, the label component or label
// text above, an optional component at the start. Opening it lists the rows; a picked
// entry shows at once and its value goes to the change callback as text. Values are
// compared as text, so the number 5 and the text "5" are the same entry.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;

struct QwDropdownButtonFormFieldSecenekler
{
    std::optional<QString> dataItemValue;   // key of a row's value
    std::optional<QString> dataItemText;    // key of a row's text
    bool notObjectList = false;             // the rows are plain values, not maps
    bool secinizEklensin = false;           // put a "Seçiniz" row (value "-1") first
    QWidget *label = nullptr;               // label component (the field takes it)
    std::optional<QString> labelText;
    QWidget *prefixIcon = nullptr;          // the field takes it
    bool reverseColors = false;             // white entries on the application colour
};

class QwDropdownButtonFormField : public QWidget
{
    Q_OBJECT
public:
    using Secenekler = QwDropdownButtonFormFieldSecenekler;
    using MetinGeriCagrisi = std::function<void(const QString &)>;

    // `selected`: none counts as the empty text.
    QwDropdownButtonFormField(const std::optional<QString> &selected, const Json &rows, MetinGeriCagrisi onChange,
                              const Secenekler &secenekler = Secenekler(), QWidget *parent = nullptr);

    void yenidenKur(const std::optional<QString> &selected, const Json &rows, MetinGeriCagrisi onChange,
                    const Secenekler &secenekler = Secenekler());

    // The rows as the field lists them, the "Seçiniz" row put in when asked.
    const Json &rows() const { return m_rows; }
    // The entries as (value, text), in list order.
    QList<std::pair<QString, QString>> entries() const { return m_girdiler; }
    QComboBox *comboBox() const { return m_kutu; }
    QLabel *labelTextLabel() const { return m_etiketMetni; }
    // The text shown in the field; empty when no entry matches.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Json m_rows;
    QList<std::pair<QString, QString>> m_girdiler;
    MetinGeriCagrisi m_onChange;
    Secenekler m_secenekler;
    QComboBox *m_kutu = nullptr;
    QLabel *m_etiketMetni = nullptr;
    QPointer<QWidget> m_etiket;
    QPointer<QWidget> m_onEk;
};
