#pragma once
// Quick item entry ("hizli_urun_yonetimi"): creates an item in the ERP from a few fields
// while a cashier is selling — name, barcode, unit, purchase and sales price, VAT rate
// and whether prices include VAT, the PLU flag and the shelf information. The point of
// sale opens it in a modal with the code it did not find. The item goes to the server in
// one request; then the incremental item download brings it into the local tables before
// the window closes. The shelf information is shown but not sent.
#include "classes/qevjson.h"

#include <QWidget>
#include <map>
#include <memory>
#include <qcorotask.h>
#include <string>

class BllStokKarti;
class QCheckBox;
class QToolButton;
class QevDialogService;
class QevHttp;
class QwDropdownButtonFormField;
class QwInputField;

class HizliStokYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit HizliStokYonetimPage(const QString &barkod = QString(), QWidget *parent = nullptr);
    ~HizliStokYonetimPage() override;

    // From {"barkod": the code typed or scanned}.
    static HizliStokYonetimPage *argumanlardan(const Json &argumanlar);
    // Opens the window in a modal over the context's page and completes when it closed.
    static QCoro::Task<void> ac(QObject *context, QString barkod);

    // The unit-set lines offered: "Seçiniz" (-1) first, then the lines whose LOGICALREF
    // is above 22, in ascending order of LOGICALREF.
    static Json birimListesi();
    // The missing mandatory fields, one line each followed by " \r\n", in a fixed order;
    // empty when the item may be sent.
    QString eksikAlanlar() const;
    // The "Uyarı" alert with the missing fields; true when nothing is missing.
    QCoro::Task<bool> boslukKontrol();
    QCoro::Task<void> kaydet();

    const Json &birimler() const { return m_birimler; }
    qint64 secilenBirim() const { return m_birimId; }
    // The text field of "ADI", "BARKOD", "SATIN_ALMA_FIYATI", "SATIS_FIYATI", "RAF", "KDV".
    QwInputField *alan(const QString &ad) const;
    QwDropdownButtonFormField *birimSecimi() const { return m_birim; }
    QCheckBox *kdvDahil() const { return m_kdvDahil; }
    QCheckBox *plu() const { return m_plu; }
    QToolButton *kaydetButonu() const { return m_kaydet; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QString metin(const char *ad) const;

    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<BllStokKarti> m_stok;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_birimler = Json::array();
    qint64 m_birimId = -1;
    bool m_calisiyor = false;
    std::map<std::string, QwInputField *> m_alanlar;
    QwDropdownButtonFormField *m_birim = nullptr;
    QCheckBox *m_kdvDahil = nullptr;
    QCheckBox *m_plu = nullptr;
    QToolButton *m_kaydet = nullptr;
};
