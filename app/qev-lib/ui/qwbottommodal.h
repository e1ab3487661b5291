#pragma once
// A sheet from the lower edge of the window: a grey drag handle, a header with the
// leading component, the title centred in the application colour and a check-mark
// button, then the caller's content. The check mark yields true; dragging the sheet
// down or clicking outside closes it with null.
#include "qwmodalroute.h"

class QLabel;
class QToolButton;

class QwBottomModal : public QwModalRoute
{
    Q_OBJECT
public:
    QwBottomModal(QWidget *content, QWidget *leading, const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_baslik; }
    QToolButton *confirmButton() const { return m_onay; }
    QWidget *leading() const { return m_onde; }
    QWidget *handle() const { return m_tutamak; }
    QWidget *content() const { return m_icerik; }

    // How far down the sheet must be dragged to close.
    static constexpr int kapatmaMesafesi = 60;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QLabel *m_baslik;
    QToolButton *m_onay;
    QWidget *m_onde;
    QWidget *m_tutamak;
    QWidget *m_icerik;
    QWidget *m_sayfa;
    int m_basY = -1;
};
