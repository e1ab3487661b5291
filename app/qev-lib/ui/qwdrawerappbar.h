#pragma once
// The header bar of the filter drawers: 56 high in the application colour with a grey
// shadow, square corners, one centred line of a filter icon, the title "Filtre" and the
// actions at its end, icon and text white.
#include <QList>
#include <QWidget>

class QLabel;

class QwDrawerAppBar : public QWidget
{
    Q_OBJECT
public:
    explicit QwDrawerAppBar(const QList<QWidget *> &actions = {}, QWidget *parent = nullptr);
    static constexpr int yukseklik = 56;
    QLabel *titleLabel() const { return m_baslik; }
    QLabel *iconLabel() const { return m_ikon; }
    QList<QWidget *> actions() const { return m_eylemler; }

private:
    QLabel *m_ikon;
    QLabel *m_baslik;
    QList<QWidget *> m_eylemler;
};
