/*
 * Signs a user in by phone in two stages: the typed number is looked up at the central service, a
 * four-digit code is made here and sent to it by SMS, and typing that code back hands the found
 * record to the page's receiver. smsGonder drives the first half and smsDogrula the second; they
 * meet in the stored record, the code and the countdown, which clears the code when it reaches
 * zero. The drawing methods derive the stage, button text and visibility from that state, so they
 * run after it has changed.
 */
#include "mobilgirispage.h"

#include "business/bllbildirim.h"
#include "classes/qevdeployment.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "ui/qwbutton.h"
#include "ui/qwmodalroute.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *kKullaniciBilgileriYolu = "/api/Tanimlamalar/KullaniciBilgileriGetir";

MobilGirisPage::KodKaynagi &kodKaynagi()
{
    static MobilGirisPage::KodKaynagi k;
    return k;
}

// The length of one countdown step. It is read when a timer is made, so a new value counts from
// the next sending, not for a countdown already running.
int &saniye()
{
    static int ms = 1000;
    return ms;
}

// The patterns given here accept zero digits upwards, so the field can be emptied and
// returnPressed, which QLineEdit holds back for unacceptable text, comes at any length.
QLineEdit *buyukGirdi(const QString &etiket, const QString &ipucu, int enUzun, const char *desen, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(etiket);
    e->setPlaceholderText(ipucu);
    e->setMaxLength(enUzun);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(desen)), e));
    e->setAlignment(Qt::AlignCenter);
    QFont f = e->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    e->setFont(f);
    e->setAccessibleName(etiket);
    return e;
}

} // namespace

MobilGirisPage::MobilGirisPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_unique<QevHttp>()), m_dialogs(QevDialogService::olustur()),
      m_bildirim(std::make_unique<BllBildirim>())
{
    setObjectName(QStringLiteral("MobilGirisPage"));
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(16, 16, 16, 16);
    auto *kart = new QFrame(this);
    kart->setObjectName(QStringLiteral("mobilGirisKarti"));
    kart->setStyleSheet(QStringLiteral("#mobilGirisKarti { background: white; border-radius: 12px; }"));
    dis->addWidget(kart);
    auto *kl = new QVBoxLayout(kart);
    kl->setContentsMargins(20, 20, 20, 20);
    kl->setSpacing(12);

    m_logo = new QLabel(QStringLiteral("Lumar"), kart);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setAlignment(Qt::AlignCenter);
    QFont lf = m_logo->font();
    lf.setBold(true);
    lf.setPointSizeF(lf.pointSizeF() * 2.4);
    m_logo->setFont(lf);
    kl->addWidget(m_logo);

    m_asamalar = new QStackedWidget(kart);
    m_asamalar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    kl->addWidget(m_asamalar);
    kl->addStretch(1);

    // Stage one: the number.
    auto *birinci = new QWidget(m_asamalar);
    auto *bl = new QVBoxLayout(birinci);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(new QLabel(QStringLiteral("Telefon Numarası"), birinci));
    m_telefon = buyukGirdi(QStringLiteral("Telefon Numarası"), QStringLiteral("Örn 5*********"), 10, "[0-9]{0,10}", birinci);
    m_telefon->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    bl->addWidget(m_telefon);
    // The returned task is dropped and the coroutine runs on without an owner, so smsGonder itself
    // has to guard against a second press and the page's end.
    m_giris = new QwButton(true, QStringLiteral("Giriş Yap"), [this] { smsGonder(); },
                           style()->standardIcon(QStyle::SP_ArrowRight));
    m_giris->setObjectName(QStringLiteral("girisYap"));
    bl->addWidget(m_giris);
    bl->addStretch(1);
    m_asamalar->addWidget(birinci);

    // Stage two: the code.
    auto *ikinci = new QWidget(m_asamalar);
    auto *il = new QVBoxLayout(ikinci);
    il->setContentsMargins(0, 0, 0, 0);
    il->addWidget(new QLabel(QStringLiteral("Doğrulama Kodu"), ikinci));
    m_kodInput = buyukGirdi(QStringLiteral("Doğrulama Kodu"), QStringLiteral("Kodu Giriniz"), 4, "[0-9]{0,4}", ikinci);
    m_kodInput->setInputMethodHints(Qt::ImhDigitsOnly);
    il->addWidget(m_kodInput);
    QwButton::Stil yesil;
    yesil.arkaPlan = QColor(Qt::darkGreen);
    yesil.onPlan = QColor(Qt::white);
    m_dogrula = new QwButton(true, QString(), [this] { smsDogrula(); },
                             style()->standardIcon(QStyle::SP_DialogApplyButton), yesil);
    m_dogrula->setObjectName(QStringLiteral("dogrula"));
    il->addWidget(m_dogrula);
    QwButton::Stil metin;
    metin.kenar = QColor(Qt::transparent);
    // A resend is the whole first stage again: the number is looked up anew and a fresh code
    // replaces the old one.
    m_tekrar = new QwButton(false, QStringLiteral("Kodu tekrar gönder"), [this] { smsGonder(); }, QIcon(), metin);
    m_tekrar->setObjectName(QStringLiteral("koduTekrarGonder"));
    il->addWidget(m_tekrar);
    il->addStretch(1);
    m_asamalar->addWidget(ikinci);

    // Enter follows the confirm button, which is hidden once the countdown is over.
    connect(m_kodInput, &QLineEdit::returnPressed, this, [this] {
        if (m_geriSayim >= 1)
            smsDogrula();
    });
    connect(m_telefon, &QLineEdit::returnPressed, this, [this] { smsGonder(); });
    asamaCiz();
}

MobilGirisPage::~MobilGirisPage()
{
    // Nothing of the record or the code outlives the page.
    m_kod.clear();
    m_kullanici = Json::object();
}

void MobilGirisPage::setKodKaynagi(KodKaynagi kaynak) { kodKaynagi() = std::move(kaynak); }
// Zero or a negative length puts back the default of 1000.
void MobilGirisPage::setSaniyeMs(int ms) { saniye() = ms > 0 ? ms : 1000; }
int MobilGirisPage::saniyeMs() { return saniye(); }

// Empty when the setting is absent, which the caller reports. The path begins with a slash, so
// those at the setting's end are cut and exactly one joins the two.
QString MobilGirisPage::kullaniciBilgileriAdresi()
{
    const std::optional<QString> merkez = QevDeployment::metin(QevDeployment::MERKEZI_SERVIS_ADRESI);
    if (!merkez)
        return QString();
    QString adres = *merkez;
    while (adres.endsWith(QLatin1Char('/')))
        adres.chop(1);
    return adres + QString::fromLatin1(kKullaniciBilgileriYolu);
}

// True only when a record has been stored in m_kullanici; a failed lookup leaves the earlier value
// alone.
QCoro::Task<bool> MobilGirisPage::kullaniciDogrula()
{
    // Taken before the first wait: the page may be destroyed during any co_await, and its members
    // may be touched afterwards only if this is still set.
    QPointer<MobilGirisPage> self(this);
    const QString adres = kullaniciBilgileriAdresi();
    if (adres.isEmpty()) {
        co_await m_dialogs->showAlert(this, QStringLiteral("Uyarı"),
                                      QevDeployment::eksikMesaji(QevDeployment::MERKEZI_SERVIS_ADRESI), false);
        co_return false;
    }
    Json alanlar = Json::object();
    alanlar["telefonNo"] = toStd(m_telefon->text());
    // The client is kept alive by the call itself, so the page may close meanwhile.
    QevHttp::PostSecenekleri secenekler;
    secenekler.ozelUrl = adres;
    IslemSonucu cevap = co_await m_http->httpPost(QString::fromLatin1(kKullaniciBilgileriYolu), std::move(alanlar),
                                                  std::move(secenekler));
    if (!self)
        co_return false;
    if (cevap.Sonuc && *cevap.Sonuc == 1) {
        // A successful answer without a filled object counts as no such user; any other result, or
        // none, is reported as an error.
        if (cevap.SonucJSON.is_object() && !cevap.SonucJSON.empty()) {
            m_kullanici = std::move(cevap.SonucJSON);
            co_return true;
        }
        co_await m_dialogs->showAlert(this, QStringLiteral("Uyarı"), QStringLiteral("Kullanıcı bulunamadı!"), false);
        co_return false;
    }
    co_await m_dialogs->showAlert(this, QStringLiteral("Uyarı"), QStringLiteral("İşlem sırasında bir hata oluştu!"),
                                  false);
    co_return false;
}

// Four digits in every case, leading zeros kept: 42 gives "0042", and a source returning 123456 is
// cut to "3456".
void MobilGirisPage::dogrulamaKoduOlustur()
{
    const quint32 sayi = kodKaynagi() ? kodKaynagi()() % 10000u : QRandomGenerator::system()->bounded(10000u);
    m_kod = QStringLiteral("%1").arg(sayi, 4, 10, QLatin1Char('0'));
}

void MobilGirisPage::notifierInit()
{
    m_geriSayim = 60;
    sayacCiz();
    Q_EMIT geriSayimDegisti(m_geriSayim);
}

void MobilGirisPage::timerInit()
{
    // The old timer lives until the event loop deletes it, so its handler compares itself with
    // m_timer and cannot shorten the new countdown.
    if (m_timer)
        m_timer->deleteLater();
    auto *t = new QTimer(this);
    t->setInterval(saniye());
    m_timer = t;
    connect(t, &QTimer::timeout, this, [this, t] {
        if (t != m_timer)
            return;
        if (m_geriSayim > 0)
            --m_geriSayim;
        // Starting from 60, the sixtieth tick lands here.
        if (m_geriSayim <= 0) {
            t->stop();
            // The code of this sending can no longer be confirmed.
            m_kod.clear();
        }
        sayacCiz();
        Q_EMIT geriSayimDegisti(m_geriSayim);
    });
    t->start();
}

QCoro::Task<void> MobilGirisPage::smsGonder()
{
    if (m_gonderiliyor)
        co_return;
    // Set before the first wait. Deactivating the buttons alone would not stop Enter in the number
    // field from starting a second sending.
    m_gonderiliyor = true;
    QPointer<MobilGirisPage> self(this);
    m_giris->setActive(false);
    m_tekrar->setActive(false);
    const bool bulundu = co_await kullaniciDogrula();
    if (!self)
        co_return;
    if (bulundu) {
        dogrulamaKoduOlustur();
        const QString telefon = m_telefon->text();
        co_await m_bildirim->smsGonder(smsMetni(m_kod), telefon, true);
        if (!self)
            co_return;
        // The countdown starts after the SMS call has come back, so the wait for it does not use
        // up the user's 60 steps.
        notifierInit();
        timerInit();
        m_kodInput->clear();
        // Not reset when a later resend fails, so the page then stays at the code stage.
        m_kodGonderildi = true;
    }
    // Reached after a failed lookup too, otherwise the page could not send again.
    m_gonderiliyor = false;
    m_giris->setActive(true);
    m_tekrar->setActive(true);
    asamaCiz();
}

void MobilGirisPage::smsDogrula()
{
    const QString girilen = m_kodInput->text();
    if (!girilen.isEmpty() && !m_kod.isEmpty() && m_geriSayim >= 1 && girilen == m_kod) {
        // The record moves to a local and the state is emptied before closing: the code works
        // once, and the reference given to kapat stays valid even if a receiver deletes the page.
        Json kayit = std::move(m_kullanici);
        m_kullanici = Json::object();
        m_kod.clear();
        if (m_timer)
            m_timer->stop();
        kapat(kayit);
        return;
    }
    // A mismatch clears only the field; the code and the countdown go on.
    m_dialogs->snackBar(QStringLiteral("Uyarı"), QStringLiteral("Girilen doğrulama kodu hatalı!"), 2000);
    m_kodInput->clear();
    asamaCiz();
}

void MobilGirisPage::kapat(const Json &sonuc)
{
    // A receiver of kapandi may delete the page, so the route is looked up only if it still
    // exists. Outside a modal route the signal is the whole result.
    QPointer<MobilGirisPage> self(this);
    Q_EMIT kapandi(sonuc);
    if (!self)
        return;
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(sonuc);
}

// Exactly one of confirm and resend is shown: confirm from 60 down to 1, resend at 0.
void MobilGirisPage::sayacCiz()
{
    m_dogrula->setText(QStringLiteral("(%1) Doğrula").arg(m_geriSayim));
    const bool suruyor = m_geriSayim >= 1;
    m_dogrula->setVisible(suruyor);
    m_tekrar->setVisible(!suruyor);
}

void MobilGirisPage::asamaCiz()
{
    m_asamalar->setCurrentIndex(m_kodGonderildi ? 1 : 0);
    m_logo->setFixedHeight(m_kodGonderildi ? 64 : 96);
    sayacCiz();
    // The stage is switched first, since the field counts as visible only on the current stage of
    // a page already on screen; the constructor's call therefore sets no focus.
    if (m_kodGonderildi && m_kodInput->isVisible())
        m_kodInput->setFocus();
}
