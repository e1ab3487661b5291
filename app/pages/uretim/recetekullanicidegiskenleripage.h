#pragma once
// The ten user-variable labels of a recipe's header (`VARIABLEDEFS1` … `VARIABLEDEFS10`),
// written as typed (`degisti` carries the header after every change); the floating check
// closes the window with the header.
#include "classes/qevjson.h"

#include <QWidget>


class ReceteKullaniciDegiskenleriPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReceteKullaniciDegiskenleriPage(Json baslik, QWidget *parent = nullptr);

    const Json &baslik() const { return m_baslik; }
    void onayla();

Q_SIGNALS:
    void degisti(const Json &baslik);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    Json m_baslik;
    QWidget *m_onay = nullptr;
};
