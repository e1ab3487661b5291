#pragma once
// The approval of the ERP's warehouse transfers ("Transfer Onaylama"): the transfer
// slips of the filter's days, by destination status (proposals at first), each opening
// the ERP document detail, where a proposal is approved. The filter panel chooses the
// status (which reloads at once) and the days (which wait for the check mark or a
// search).
//
// The slips stay in the row store the reply was read into; the list is the places of the
// wanted status's slips in it. A row's texts are made from the store as the row is drawn,
// and a slip becomes a map only when it is tapped.
#include "classes/qevjson.h"
#include "classes/qevsatirgorunumu.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class BllDepo;
class QToolButton;
class QVBoxLayout;
class QwDateTime;
class QwSearchBar;
class QwSelectBox;
class QwTextController;
class QwYanPanel;

class TransferOnaylamaPage : public QWidget
{
    Q_OBJECT
public:
    explicit TransferOnaylamaPage(QWidget *parent = nullptr);
    ~TransferOnaylamaPage() override;

    static constexpr const char *kYok = "- - - - -";

    // The slips of the filter; the list is redrawn with those of the wanted status.
    QCoro::Task<void> depoTransferFisleriGetir();
    // Opens the slip's detail; the list is loaded again when it closes.
    QCoro::Task<void> onaylama(Json fis);
    // The name of a warehouse among the user's (the placeholder for -1), else "- - - - -".
    QString depoAdiGetir(const Json &numara) const;
    // A proposal (destination status 1) is drawn grey, any other slip blue.
    static QColor renk(const Json &fis);

    const Json &filtre() const { return m_filtre; }
    // The slips shown, in the reply's order.
    const QevSatirGorunumu &fisler() const { return m_fisler; }
    const Json &depolar() const { return m_depolar; }
    QwTextController *aranan() const { return m_aranan; }
    QwSearchBar *arama() const { return m_arama; }
    QList<QWidget *> satirlar() const;
    QwYanPanel *filtrePaneli() const { return m_panel; }
    QToolButton *filtreButonu() const { return m_filtreButonu; }
    QToolButton *filtreOnayButonu() const { return m_filtreOnay; }
    QwSelectBox *statuSecimi() const { return m_statu; }
    QwDateTime *baslangic() const { return m_baslangic; }
    QwDateTime *bitis() const { return m_bitis; }

Q_SIGNALS:
    void yuklendi();
    void detayKapandi();

private:
    void depolariGetir();
    void ciz();
    QWidget *satir(size_t i);
    void panelKur();
    void statuKur();
    void baslat(QCoro::Task<void> &&t);

    std::shared_ptr<BllDepo> m_depo;
    Json m_filtre;
    QevSatirGorunumu m_fisler;
    Json m_depolar = Json::array();
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_kolon = nullptr;
    QPointer<QWidget> m_icerik;
    QwYanPanel *m_panel = nullptr;
    QToolButton *m_filtreButonu = nullptr;
    QToolButton *m_filtreOnay = nullptr;
    QwSelectBox *m_statu = nullptr;
    QwDateTime *m_baslangic = nullptr;
    QwDateTime *m_bitis = nullptr;
};
