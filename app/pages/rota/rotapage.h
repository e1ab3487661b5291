#pragma once
// The route entry: holds nothing of its own and shows the server route (the system
// setting GELISMIS_ROTA_KULLAN true) or the ERP route (otherwise), chosen when it is built.
#include <QWidget>

class RotaPage : public QWidget
{
    Q_OBJECT
public:
    explicit RotaPage(QWidget *parent = nullptr);
    // The route screen shown.
    QWidget *icerik() const { return m_icerik; }

private:
    QWidget *m_icerik = nullptr;
};
