#pragma once
// The mobile sign-in: a user registered at the maker's central user service sets up the
// device with the mobile number alone. The number is looked up at the central service
// (MERKEZI_SERVIS_ADRESI of the deployment), a four-digit code goes to it by SMS through
// the maker's own gateway account, and a matching code closes the page with the central
// service's record of the user (its `KullaniciAdi`, `Sifre` and `ServisAdresleri` are
// enciphered with the common cipher; the server settings form deciphers them).
//
// The central service answers a number with the user's credentials before the code is
// checked here, so the record is held in memory only, never written to a log or shown,
// and handed out only after the matching code. The code comes from the system's secure
// random source, is never logged, and dies with the countdown or the next sending.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <qcorotask.h>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QevDialogService;
class QevHttp;
class QwButton;
class BllBildirim;

class MobilGirisPage : public QWidget
{
    Q_OBJECT
public:
    explicit MobilGirisPage(QWidget *parent = nullptr);
    ~MobilGirisPage() override;

    // Looks the number up, makes and sends a new code and starts a new countdown. A
    // press while a sending is under way does nothing.
    QCoro::Task<void> smsGonder();
    // The lookup at the central service; true when a user record came back.
    QCoro::Task<bool> kullaniciDogrula();
    // A new code in place of the previous one.
    void dogrulamaKoduOlustur();
    // A new countdown at 60 and its one-second timer.
    void notifierInit();
    void timerInit();
    // Checks the typed code: a match closes the page with the user record.
    void smsDogrula();

    bool kodGonderildi() const { return m_kodGonderildi; }
    int geriSayim() const { return m_geriSayim; }
    QLineEdit *telefonInput() const { return m_telefon; }
    QLineEdit *kodInput() const { return m_kodInput; }
    QwButton *girisButonu() const { return m_giris; }
    QwButton *dogrulaButonu() const { return m_dogrula; }
    QwButton *tekrarGonderButonu() const { return m_tekrar; }

    // The central service's address of the lookup; empty when the deployment has none.
    static QString kullaniciBilgileriAdresi();
    static QString smsMetni(const QString &kod) { return QStringLiteral("Doğrulama kodunuz : ") + kod; }

    // The source of the code's number (0..9999): the system's secure random generator;
    // tests may put another in its place (an empty function puts the system's back).
    using KodKaynagi = std::function<quint32()>;
    static void setKodKaynagi(KodKaynagi kaynak);
    // Milliseconds of one beat of the countdown (1000; tests shorten it).
    static void setSaniyeMs(int ms);
    static int saniyeMs();

Q_SIGNALS:
    // A matching code closed the page with this record.
    void kapandi(const Json &kullanici);
    void geriSayimDegisti(int kalan);

private:
    void asamaCiz();
    void sayacCiz();
    void kapat(const Json &sonuc);

    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::unique_ptr<BllBildirim> m_bildirim;

    bool m_kodGonderildi = false;
    bool m_gonderiliyor = false;
    QString m_kod;
    int m_geriSayim = 0;
    Json m_kullanici = Json::object();

    QLabel *m_logo = nullptr;
    QStackedWidget *m_asamalar = nullptr;
    QLineEdit *m_telefon = nullptr;
    QLineEdit *m_kodInput = nullptr;
    QwButton *m_giris = nullptr;
    QwButton *m_dogrula = nullptr;
    QwButton *m_tekrar = nullptr;
    QPointer<QTimer> m_timer;
};
