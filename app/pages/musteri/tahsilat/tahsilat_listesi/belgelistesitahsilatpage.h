#pragma once
// The collection list ("/TahsilatlarPage"): the collections and payments of this device
// with their send states on the tab "Local", the ERP's day-end movements of the salesman
// on the tab "Logo Erp". An unsent row's amount and number can be corrected (the number
// fetched anew), a row deleted and its receipt printed; "Kontrol" asks the server which
// rows it holds and the arrow sends everything unsent. The search text is one for the
// whole program: a reopened list shows the last one.
#include "classes/qevdatetime.h"
#include "classes/qevjson.h"
#include "classes/qevsqlite.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <qcorotask.h>

class BelgeListesiTahsilatBack;
class BllYazici;
class QevSatirDeposu;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QwAcilirSatir;
class QwDateTime;
class QwDropdownButtonFormField;
class QwInputFieldV2;
class QwSearchBar;
class QwTextController;
class Sync;

class BelgeListesiTahsilatPage : public QWidget
{
    Q_OBJECT
public:
    using Saat = std::function<QevDateTime()>;
    explicit BelgeListesiTahsilatPage(Saat saat = {}, QWidget *parent = nullptr);
    ~BelgeListesiTahsilatPage() override;

    // The search text of every collection list while the program runs.
    static QwTextController *txtBelgeAra();

    // Reloads the local list with the filter and the current search text: read on a
    // worker, drawn when it comes (`yuklendi`).
    void tahsilatListesiGetir();
    // A local reading asked for is not drawn yet.
    bool yerelOkunuyor() const { return m_yerelOkunan != m_yerelIstek; }
    // Requests the day-end movements anew and draws them (or the waiting or failure text).
    QCoro::Task<void> onlineTahsilatListesiGetir();
    // Asks, re-reads the stored row and writes the row's amount and number (unsent again).
    QCoro::Task<void> tahsilatGuncelle(Json row);
    // Asks and deletes the row's stored record.
    QCoro::Task<void> tahsilatSil(Json row);
    // A new number for the row from the numbering, through the update.
    QCoro::Task<void> belgeNumarasiYenile(Json row);
    // "Kontrol": the server's send states of the listed rows, then a reload.
    QCoro::Task<void> kontrol();
    // The arrow: sends everything unsent with the loading overlay.
    QCoro::Task<void> gonder();
    // Starts the receipt's print.
    void yazdir(const Json &row);

    // The due date of a row as shown ("dd/MM/yyyy HH:mm").
    static QString vadeTarihi(const Json &row, const QDateTime &simdi);
    // The numbering's transaction code of a row.
    static int trCode(const Json &row);

    const Json &filtre() const { return m_filtre; }
    Json &filtre() { return m_filtre; }
    // The local rows shown; the day-end movements last read, as the server gave them.
    const QevSatirDeposu &liste() const;
    const QevSatirDeposu &onlineListe() const;
    QTabWidget *sekmeler() const { return m_sekmeler; }
    QwSearchBar *aramaLocal() const { return m_aramaLocal; }
    QwSearchBar *aramaErp() const { return m_aramaErp; }
    QToolButton *kontrolButonu() const { return m_kontrol; }
    QToolButton *gonderButonu() const { return m_gonder; }
    // The rows of a tab as drawn (0 local, 1 ERP).
    QList<QwAcilirSatir *> satirlar(int sekme) const;
    QWidget *onlineIcerik() const { return m_onlineIcerik; }
    QWidget *filtrePaneli() const { return m_panel; }
    QwDropdownButtonFormField *gonderimSecimi() const { return m_gonderim; }
    QwDropdownButtonFormField *turSecimi() const { return m_tur; }
    QwDateTime *baslangicAlani() const { return m_baslangic; }
    QwDateTime *bitisAlani() const { return m_bitis; }
    QToolButton *filtreOnayButonu() const { return m_filtreOnay; }
    void filtrePaneliAc();
    void filtreyiUygula();

Q_SIGNALS:
    void yuklendi();
    void onlineYuklendi();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ciz();
    void listeCiz(QVBoxLayout *kolon, QPointer<QWidget> &icerik, bool online);
    QWidget *getTahsilatWidgetItem(const std::shared_ptr<const QevSatirDeposu> &depo, size_t satir, bool online);
    QWidget *tabloIcerigi(const Json &row, bool online);
    QwInputFieldV2 *tahsilatCellTextField(const QString &etiket, const QString &ilk, bool duzenlenebilir,
                                          std::function<void(const QString &)> islem, QWidget *onEk = nullptr);
    void panelKur();
    void baslat(QCoro::Task<void> &&t);
    QCoro::Task<void> yerelListeyiOku(Json filtre);

    Saat m_saat;
    std::unique_ptr<BelgeListesiTahsilatBack> m_back;
    std::unique_ptr<BllYazici> m_yazici;
    std::unique_ptr<Sync> m_sync;
    Json m_filtre;
    std::shared_ptr<const QevSatirDeposu> m_liste;
    std::shared_ptr<const QevSatirDeposu> m_online;
    quint64 m_onlineIstek = 0;
    quint64 m_yerelIstek = 0;
    quint64 m_yerelOkunan = 0;
    QTabWidget *m_sekmeler = nullptr;
    QwSearchBar *m_aramaLocal = nullptr;
    QwSearchBar *m_aramaErp = nullptr;
    QToolButton *m_kontrol = nullptr;
    QToolButton *m_gonder = nullptr;
    QVBoxLayout *m_localKolon = nullptr;
    QVBoxLayout *m_onlineKolon = nullptr;
    QPointer<QWidget> m_localIcerik;
    QPointer<QWidget> m_onlineIcerik;
    QWidget *m_panel = nullptr;
    QwDropdownButtonFormField *m_gonderim = nullptr;
    QwDropdownButtonFormField *m_tur = nullptr;
    QwDateTime *m_baslangic = nullptr;
    QwDateTime *m_bitis = nullptr;
    QToolButton *m_filtreOnay = nullptr;
};
