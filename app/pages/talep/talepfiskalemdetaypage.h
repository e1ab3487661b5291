#pragma once
// The request line detail ("Talep fişi detay"), shown in a modal by the request slip
// editor: the line's status, fulfilment type, fulfilment warehouse, customer, quantity and
// unit price. Every choice and typed change goes into the page's copy of the line at once;
// the round check button writes the chosen customer into the line and closes the modal
// with the line's JSON form. Closed any other way it yields nothing. It calls no server
// and writes nothing to the database.
#include "classes/qevjson.h"
#include "models/m_talep_fis_hareket.h"

#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <optional>
#include <qcorotask.h>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QwDropdownButtonFormField;
class QwTextFormField;
class TalepFisleriBack;

class TalepFisKalemDetayPage : public QWidget
{
    Q_OBJECT
public:
    explicit TalepFisKalemDetayPage(const M_TALEP_FIS_HAREKET &satir, QWidget *parent = nullptr);
    ~TalepFisKalemDetayPage() override;

    const M_TALEP_FIS_HAREKET &satir() const { return m_satir; }
    const Json &depolar() const { return m_depolar; }
    const std::optional<Json> &seciliCari() const { return m_cari; }

    // The operations behind the controls.
    void durumSec(const QString &deger);
    void karsilamaTuruSec(const QString &deger);
    void depoSec(const QString &deger);
    void miktarYazildi(const QString &metin);
    void fiyatYazildi(const QString &metin);
    // The customer list in its picker mode, in a modal.
    QCoro::Task<void> cariSec();
    void cariTemizle();
    // The check button: the chosen customer into the line, then the modal closes with it.
    void onayla();

    QwDropdownButtonFormField *durumAlani() const { return m_durum; }
    QwDropdownButtonFormField *karsilamaTuruAlani() const { return m_karsilama; }
    QwDropdownButtonFormField *depoAlani() const { return m_depo; }
    QPushButton *cariButonu() const { return m_cariButonu; }
    QToolButton *cariSilButonu() const { return m_cariSil; }
    QwTextFormField *miktarAlani() const { return m_miktar; }
    QwTextFormField *fiyatAlani() const { return m_fiyat; }
    QToolButton *onayButonu() const { return m_onay; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void alanlariDoldur();
    void kur();
    void cariCiz();
    void sayiYazildi(const char *alan, const QString &metin);

    M_TALEP_FIS_HAREKET m_satir;
    std::unique_ptr<TalepFisleriBack> m_back;
    Json m_depolar = Json::array();
    std::optional<Json> m_cari;
    // Why a typed quantity or price is no number, by column: the line is not handed back
    // while one stands.
    std::map<std::string, QString> m_sayiHatalari;

    QwDropdownButtonFormField *m_durum = nullptr;
    QwDropdownButtonFormField *m_karsilama = nullptr;
    QwDropdownButtonFormField *m_depo = nullptr;
    QPushButton *m_cariButonu = nullptr;
    QToolButton *m_cariSil = nullptr;
    QwTextFormField *m_miktar = nullptr;
    QwTextFormField *m_fiyat = nullptr;
    QToolButton *m_onay = nullptr;
};
