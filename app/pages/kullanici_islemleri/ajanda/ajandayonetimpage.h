#pragma once
// One agenda note, in a modal: title, description, date and time, and optionally a
// customer. A stored note is read from the server first; one that cannot be read says so
// and the editor closes (confirming would add a copy). The check button sends the note as
// it stands; the editor closes when the server confirms it. Nothing is required.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QevDialogService;
class QevHttp;
class QPushButton;
class QVBoxLayout;

class AjandaYonetimPage : public QWidget
{
    Q_OBJECT
public:
    // The note's `ID` (-1 for a new one) and the agenda's selected date.
    AjandaYonetimPage(qint64 dataId, QDateTime tarih, QWidget *parent = nullptr);
    ~AjandaYonetimPage() override;

    // A new note of the signed-in user: the twelve keys in order.
    static Json yeniKayit(const QDateTime &tarih);

    const Json &kayit() const { return m_kayit; }
    const Json &metinler() const { return m_metinler; }
    QDateTime tarih() const { return m_tarih; }
    const Json &cari() const { return m_cari; }
    // The time tile's second line: hour and minute without leading zeros ("9:5").
    QString saatMetni() const;
    QPushButton *kaydetButonu() const { return m_kaydet; }
    bool hazir() const { return m_hazir; }

    QCoro::Task<void> init();
    QCoro::Task<void> cariSec();
    void cariKaldir();
    QCoro::Task<void> saatSec();
    QCoro::Task<void> kaydet();

Q_SIGNALS:
    void hazirlandi();

private:
    void ciz();

    qint64 m_dataId;
    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;
    QDateTime m_tarih;
    Json m_metinler;
    Json m_kayit;
    Json m_cari;
    bool m_hazir = false;
    bool m_kaydediliyor = false;
    QPushButton *m_kaydet = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
