#pragma once
// The ungrouped count list ("SayimListesiGrupsuzPage", title "Sayım Listesi"): every count
// record of a period, filtered by user and approval state, in the report table. The
// filter panel slides in from the end side: start and end dates, the state ("Tümü",
// "Onaylanmayanlar", "Onaylananlar") and the user; "Onayla" loads the list and closes it.
//
// Opened from the uncounted-items screen (no arguments).
#include "classes/qevdatetime.h"
#include "classes/qevjson.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <qcorotask.h>

class QToolButton;
class QVBoxLayout;
class QevHttp;
class QwAdvancedTable;
class QwButton;
class QwDateTime;
class QwDropdownButtonFormField;

class SayimListesiGrupsuzPage : public QWidget
{
    Q_OBJECT
public:
    using Saat = std::function<QevDateTime()>;
    explicit SayimListesiGrupsuzPage(Saat saat = {}, QWidget *parent = nullptr);
    ~SayimListesiGrupsuzPage() override;

    // POST "/Malzeme/SayimListesiGrupsuz" with the filter (and the loading overlay): on
    // code 1 the reply's list becomes the rows; on any other code the generic failure
    // alert, the rows kept.
    QCoro::Task<void> raporGetir();
    // The users of the drop-down: {ID -1, CLIENT_NAME "Seçiniz"}, then the stored users.
    void kullanicilariGetir();
    // "Onayla": loads, then closes the panel.
    QCoro::Task<void> onayla();

    const Json &filtre() const { return m_filtre; }
    Json &filtre() { return m_filtre; }
    const Json &satirlar() const { return m_satirlar; }
    const Json &kullanicilar() const { return m_kullanicilar; }

    QwAdvancedTable *tablo() const { return m_tablo; }
    QToolButton *filtreButonu() const { return m_filtreButonu; }
    QWidget *filtrePaneli() const { return m_panel; }
    QwDateTime *baslangicAlani() const { return m_baslangic; }
    QwDateTime *bitisAlani() const { return m_bitis; }
    QwDropdownButtonFormField *durumAlani() const { return m_durum; }
    QwDropdownButtonFormField *kullaniciAlani() const { return m_kullanici; }
    QwButton *onaylaButonu() const { return m_onayla; }
    void filtrePaneliAc();
    void filtrePaneliKapat();

Q_SIGNALS:
    void yuklendi();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void panelKur();

    std::shared_ptr<QevHttp> m_http;
    Json m_filtre;
    Json m_satirlar = Json::array();
    Json m_kullanicilar = Json::array();
    QwAdvancedTable *m_tablo = nullptr;
    QToolButton *m_filtreButonu = nullptr;
    QWidget *m_panel = nullptr;
    QwDateTime *m_baslangic = nullptr;
    QwDateTime *m_bitis = nullptr;
    QwDropdownButtonFormField *m_durum = nullptr;
    QwDropdownButtonFormField *m_kullanici = nullptr;
    QwButton *m_onayla = nullptr;
};
