#pragma once
// A chip: a short text on a rounded grey ground with a cancel icon. Only the icon acts.
#include <QFrame>
#include <functional>

class QLabel;
class QToolButton;

class QwCip : public QFrame
{
    Q_OBJECT
public:
    QwCip(const QString &metin, std::function<void()> onCancel, QWidget *parent = nullptr);
    QString metin() const;
    QLabel *label() const { return m_etiket; }
    QToolButton *cancelButton() const { return m_iptal; }

private:
    QLabel *m_etiket;
    QToolButton *m_iptal;
};
