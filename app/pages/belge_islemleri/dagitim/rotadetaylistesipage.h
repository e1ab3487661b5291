#pragma once
// The neighbourhoods of one route ("RotaDetayListesiPage"). While its details load the
// page is "Rota detayı" with a spinner; then it is the address list of the route's
// neighbourhood references (made anew after every load), whose "+" picks one more
// neighbourhood from all of them and adds it to the route. A failed load keeps the
// references of the last one.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class AdresListesiPage;
class DagitimBack;
class QVBoxLayout;

class RotaDetayListesiPage : public QWidget
{
    Q_OBJECT
public:
    explicit RotaDetayListesiPage(Json rota, QWidget *parent = nullptr);
    ~RotaDetayListesiPage() override;
    // From {"rota": the route row}.
    static RotaDetayListesiPage *argumanlardan(const Json &a);

    QCoro::Task<void> rotaDetaylariGetir();
    QCoro::Task<void> rotaDetayEkle();

    bool yukleniyor() const { return m_yukleniyor; }
    const std::vector<qint64> &mahalleIdleri() const { return m_idler; }
    // The embedded address list (null while loading).
    AdresListesiPage *adresListesi() const;

Q_SIGNALS:
    void yuklendi();
    void eklendi();

private:
    void ciz();

    Json m_rota;
    std::vector<qint64> m_idler;
    bool m_yukleniyor = true;
    std::shared_ptr<DagitimBack> m_back;
    QVBoxLayout *m_duzen = nullptr;
    QPointer<QWidget> m_icerik;
    QPointer<AdresListesiPage> m_liste;
};
