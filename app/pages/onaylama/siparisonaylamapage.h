#pragma once
// The approval of the ERP's sales orders: the orders of the filter (proposals of this
// moment at first) coloured by their state, each opening its detail with cost and
// profit; a row's end side approves, rejects or sends the order on for approval without
// asking. The list is fetched again after every step. A user who may not approve orders
// sees the list and the details read-only.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QVBoxLayout;
class QwSearchBar;
class QwSlidableListView;
class QwTextController;
class SiparisOnaylamaBack;
class SiparisOnaylamaListeBack;

class SiparisOnaylamaPage : public QWidget
{
    Q_OBJECT
public:
    explicit SiparisOnaylamaPage(QWidget *parent = nullptr);
    ~SiparisOnaylamaPage() override;

    // The first filter: both days the given moment, proposals, all salesmen.
    static Json ilkFiltre(const std::string &simdi);

    // Fetches the list with the filter; a reply without a list keeps the rows shown.
    QCoro::Task<void> sistemSiparisListesiMetod();
    // The decision of a row's action (4, 2 or 5), then the list again.
    QCoro::Task<void> karar(Json siparis, int kod);
    // The order's detail; the list again when it closes.
    QCoro::Task<void> detayAc(Json siparis);
    // The filter dialog; the list again however it closes.
    QCoro::Task<void> filtreAc();

    const Json &filtre() const { return *m_filtre; }
    const Json &siparisler() const { return m_siparisler; }
    bool kararVerebilir() const { return m_kararVerebilir; }
    QwSearchBar *arama() const { return m_arama; }
    QList<QwSlidableListView *> satirlar() const;

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();
    QWidget *satir(const Json &siparis, int i);
    void baslat(QCoro::Task<void> &&t);

    std::shared_ptr<SiparisOnaylamaListeBack> m_liste;
    std::shared_ptr<SiparisOnaylamaBack> m_back;
    std::shared_ptr<Json> m_filtre;
    Json m_siparisler = Json::array();
    bool m_kararVerebilir = false;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_kolon = nullptr;
    QPointer<QWidget> m_icerik;
};
