#pragma once
// One dispatch note of a distribution order in a modal ("DagitimEmriDetayYonetimPage"),
// also the "deliver" step of the delivery screens. It asks the server for the detail and
// always opens in the delivered state (2); with it "Teslim Alan", "Açıklama" and "Teslim
// Tarihi" are shown, with "Beklemede" (1) they are hidden but still sent. The check sends
// the record (snack bar and close on success); delete asks nothing (the "Bilgi" alert,
// then close). When the detail could not be loaded, confirm and delete send nothing and
// show the generic alert: the default record would store a detail of no order.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class DagitimBack;
class QPushButton;
class QVBoxLayout;
class QwInputField;

class DagitimEmriDetayYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit DagitimEmriDetayYonetimPage(Json detay, QWidget *parent = nullptr);
    ~DagitimEmriDetayYonetimPage() override;
    static DagitimEmriDetayYonetimPage *argumanlardan(const Json &a);

    QCoro::Task<void> alanlariDoldur();
    void durumSec(const Json &deger);
    void tarihSec(const QDateTime &gun);
    QCoro::Task<void> ekleGuncelle();
    QCoro::Task<void> sil();

    const Json &kayit() const { return m_kayit; }
    bool yuklendi() const { return m_yuklendi; }
    QString baslik() const;
    QwInputField *alan(const char *anahtar) const;
    QPushButton *onayButonu() const { return m_onay; }
    QPushButton *silButonu() const { return m_sil; }

Q_SIGNALS:
    void dolduruldu();

private:
    void formuCiz();
    QwInputField *getTextBox(const char *anahtar, const QString &etiket);

    Json m_detay;
    Json m_kayit;
    bool m_yuklendi = false;
    bool m_gonderiliyor = false;
    std::shared_ptr<DagitimBack> m_back;
    QVBoxLayout *m_duzen = nullptr;
    QPointer<QWidget> m_form;
    QPointer<QWidget> m_baslik;
    QPushButton *m_onay = nullptr;
    QPushButton *m_sil = nullptr;
};
