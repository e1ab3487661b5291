#pragma once
// The editor of one announcement, shown in a modal: title, text, the users who see it
// (none chosen: everyone), the customer special and authority codes, the period and the
// active switch. A stored announcement is read from the server first; one that cannot be
// read says so and the editor closes (confirming would add a copy). The check button
// sends the record as it stands; the editor closes when the server confirms it.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <qcorotask.h>

class DuyuruBack;
class QevDialogService;
class QLabel;
class QPushButton;
class QVBoxLayout;

class DuyuruEklePage : public QWidget
{
    Q_OBJECT
public:
    // The announcement's `ID`, -1 for a new one.
    explicit DuyuruEklePage(qint64 duyuruId = -1, QWidget *parent = nullptr);
    ~DuyuruEklePage() override;

    const Json &kayit() const { return m_kayit; }
    const Json &kullanicilar() const { return m_kullanicilar; }
    QString baslik() const;
    QPushButton *kaydetButonu() const { return m_kaydet; }
    // The stored announcement has been read (or there was none to read).
    bool hazir() const { return m_hazir; }

    QCoro::Task<void> duyuruBilgisiGetir();
    void kullanicilariGetir();
    QCoro::Task<void> icerikEkleGuncelleMetod();

Q_SIGNALS:
    void hazirlandi();

private:
    void ciz();

    qint64 m_id;
    std::unique_ptr<DuyuruBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_kayit;
    // The date fields whose typed text is no date, with the reason; the save stops on them.
    std::map<std::string, QString> m_tarihHatalari;
    Json m_kullanicilar = Json::array();
    bool m_hazir = false;
    bool m_kaydediliyor = false;
    QLabel *m_baslik = nullptr;
    QPushButton *m_kaydet = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
