#pragma once
// The warehouse picker ("Depolar", page table "DepoSecimListesiPage"): the warehouses the
// user may use, shown in a modal; a tap closes it with that warehouse's row. Closed any
// other way it gives nothing.
#include "classes/qevjson.h"

#include <QWidget>

class QVBoxLayout;

namespace depo_liste {

class DepoListePage : public QWidget
{
    Q_OBJECT
public:
    explicit DepoListePage(QWidget *parent = nullptr);

    void yetkiliDepoListesiMetod();
    void depoSec(const Json &depo);
    const Json &depolar() const { return m_depolar; }
    // The rows as drawn ("depoSatiri").
    QList<QWidget *> satirlar() const;

Q_SIGNALS:
    void kapandi(const Json &sonuc);

private:
    Json m_depolar = Json::array();
    QVBoxLayout *m_kolon = nullptr;
    QWidget *m_icerik = nullptr;
};

} // namespace depo_liste
