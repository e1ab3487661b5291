#pragma once
// A line that shows the record chosen so far and opens the choice: a small grey caption,
// under it the record's value of the value field (or the hint while nothing is chosen),
// and, only while a record is chosen, a red delete button at the end. Tapping the line
// calls the select callback; the caller opens its choice there and gives the line the
// new record with `setSelected`.
#include "classes/qevjson.h"

#include <QIcon>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QToolButton;

class QwListTileSecim : public QWidget
{
    Q_OBJECT
public:
    // `selected`: a map, or null for none.
    QwListTileSecim(const Json &selected, const QString &valueField,
                    const std::optional<QString> &hint, std::function<void()> onClear,
                    std::function<void()> onSelect, const QString &title,
                    const QIcon &icon = QIcon(), QWidget *parent = nullptr);

    static QString varsayilanIpucu() { return QStringLiteral("Seçmek için dokunun"); }

    void setSelected(const Json &selected);
    const Json &selected() const { return m_secili; }
    bool hasSelection() const { return m_secili.is_object(); }

    // The texts the line shows now.
    QString titleText() const;
    QString valueText() const;

    QLabel *titleLabel() const { return m_baslik; }
    QLabel *valueLabel() const { return m_deger; }
    QToolButton *deleteButton() const { return m_sil; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void yenidenCiz();

    Json m_secili;
    QString m_alan;
    std::optional<QString> m_ipucu;
    std::function<void()> m_onClear;
    std::function<void()> m_onSelect;
    QString m_title;
    QIcon m_icon;
    bool m_basili = false;

    QLabel *m_ikon = nullptr;
    QLabel *m_baslik = nullptr;
    QLabel *m_deger = nullptr;
    QToolButton *m_sil = nullptr;
};
