#pragma once
// The approval of the ERP's sales orders: the orders of the filter (proposals of this
// moment at first) coloured by their state, each opening its detail with cost and
// profit; a row's end side approves, rejects or sends the order on for approval without
// asking. The list is fetched again after every step. A user who may not approve orders
// sees the list and the details read-only.
//
// The orders stay in the row store the reply was read into: a row's texts are made from
// it as the row is drawn, and an order becomes a map only when it is tapped or decided.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QVBoxLayout;
class QevSatirDeposu;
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
    // The orders shown (an empty store before the first list).
    const QevSatirDeposu &siparisler() const;
    bool kararVerebilir() const { return m_kararVerebilir; }
    QwSearchBar *arama() const { return m_arama; }
    QList<QwSlidableListView *> satirlar() const;

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();
    QWidget *satir(int i);
    void baslat(QCoro::Task<void> &&t);

    std::shared_ptr<SiparisOnaylamaListeBack> m_liste;
    std::shared_ptr<SiparisOnaylamaBack> m_back;
    std::shared_ptr<Json> m_filtre;
    std::shared_ptr<const QevSatirDeposu> m_siparisler;
    bool m_kararVerebilir = false;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_kolon = nullptr;
    QPointer<QWidget> m_icerik;
};
