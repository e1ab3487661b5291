/*
 * Builds the two-tab set-up screen and runs the demo set-up as one coroutine. The demo inputs
 * write each change into m_demoBilgi, and demoTalebiOlustur() works from a copy of it. Its steps
 * depend on their order: the local storage is cleared, the demo server is stored, the request is
 * sent, the returned user is stored, and only then is the data fetched and the login screen
 * opened. The stores, the HTTP client and the dialogs sit in a shared Durum, which the running
 * coroutine holds as well as the page.
 */
#include "ilkkurlumpage.h"

#include "business/bllkullanici.h"
#include "business/bllrememberacc.h"
#include "business/bllservisbilgisi.h"
#include "classes/qevdeployment.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevrotalar.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "models/m_service_info.h"
#include "ui/qwbutton.h"
#include "ui/qwservisayar.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

// Whatever demoTalebiOlustur() uses across its waits belongs here and not in the page: the page
// and the running coroutine each hold a reference, and the last one to let go destroys it.
struct IlkKurlumPage::Durum
{
    BllServisBilgisi servisBilgisi;
    QevLocalStorage localStorage;
    QevHttp http;
    BllKullanici kullanici;
    BllRememberAcc rememberAcc;
    Sync sync;
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
};

namespace {

QFrame *ayirici(QWidget *parent)
{
    auto *c = new QFrame(parent);
    c->setFrameShape(QFrame::HLine);
    c->setFrameShadow(QFrame::Plain);
    c->setStyleSheet(QStringLiteral("color: #dddddd;"));
    return c;
}

// Tests only that both keys are present, so a null or empty password still passes. The is_object()
// test comes first, so an array, a text or null is refused before any key is looked up.
bool kullaniciKaydi(const Json &j)
{
    return j.is_object() && j.contains("SLSMAN_USERNAME") && j.contains("SLSMAN_PASSWORD");
}

} // namespace

IlkKurlumPage::IlkKurlumPage(QWidget *parent) : QWidget(parent), d(std::make_shared<Durum>())
{
    setObjectName(QStringLiteral("IlkKurlumPage"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto *baslik = new QLabel(Static::getLangData("kurulum_ekrani"), this);
    baslik->setObjectName(QStringLiteral("baslik"));
    baslik->setContentsMargins(16, 12, 16, 12);
    QFont bf = baslik->font();
    bf.setBold(true);
    // Scales the platform's own size: a 10 point font becomes 13.
    bf.setPointSizeF(bf.pointSizeF() * 1.3);
    baslik->setFont(bf);
    l->addWidget(baslik);

    m_sekmeler = new QTabWidget(this);
    l->addWidget(m_sekmeler, 1);

    m_servisAyar = new QwServisAyar;
    m_sekmeler->addTab(m_servisAyar, Static::getLangData("yeni_kurulum"));

    auto *kaydirma = new QScrollArea;
    // Lets the form follow the width of the view; otherwise it would keep its own size and the
    // inputs would not stretch.
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto *demo = new QWidget;
    demo->setObjectName(QStringLiteral("demoSekmesi"));
    auto *dl = new QVBoxLayout(demo);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(0);

    auto *bas = new QWidget(demo);
    auto *bl = new QHBoxLayout(bas);
    bl->setContentsMargins(12, 12, 12, 12);
    auto *ikon = new QLabel(bas);
    ikon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    bl->addWidget(ikon);
    auto *metinler = new QVBoxLayout;
    auto *t = new QLabel(Static::getLangData("demo_icin_formu_doldurun"), bas);
    QFont tf = t->font();
    tf.setBold(true);
    t->setFont(tf);
    metinler->addWidget(t);
    auto *alt = new QLabel(Static::getLangData("demo_form_ek_uyari"), bas);
    alt->setWordWrap(true);
    metinler->addWidget(alt);
    bl->addLayout(metinler, 1);
    dl->addWidget(bas);
    dl->addWidget(ayirici(demo));

    m_ePosta = QwServisAyar::simgeliGirdi(QStyle::SP_MessageBoxInformation, Static::getLangData("e_posta"), QStringLiteral("ePosta"), demo);
    // textChanged also fires when the text is set from code, which textEdited would not, so
    // m_demoBilgi matches the input either way. The text is kept as typed, without trimming; the
    // same holds for the three inputs below.
    connect(m_ePosta, &QLineEdit::textChanged, this, [this](const QString &s) { m_demoBilgi.aliciEposta = s; });
    dl->addWidget(m_ePosta);
    dl->addWidget(ayirici(demo));
    m_firma = QwServisAyar::simgeliGirdi(QStyle::SP_DirIcon, Static::getLangData("firma_unvani"), QStringLiteral("firmaUnvani"), demo);
    connect(m_firma, &QLineEdit::textChanged, this, [this](const QString &s) { m_demoBilgi.firmaUnvan = s; });
    dl->addWidget(m_firma);
    dl->addWidget(ayirici(demo));
    m_yetkili = QwServisAyar::simgeliGirdi(QStyle::SP_DirHomeIcon, Static::getLangData("yetkili"), QStringLiteral("yetkili"), demo);
    connect(m_yetkili, &QLineEdit::textChanged, this, [this](const QString &s) { m_demoBilgi.yetkili = s; });
    dl->addWidget(m_yetkili);
    dl->addWidget(ayirici(demo));
    m_telefon = QwServisAyar::simgeliGirdi(QStyle::SP_ComputerIcon, Static::getLangData("telefon"), QStringLiteral("telefon"), demo);
    connect(m_telefon, &QLineEdit::textChanged, this, [this](const QString &s) { m_demoBilgi.iletisimTel = s; });
    dl->addWidget(m_telefon);
    dl->addWidget(ayirici(demo));

    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    m_onayla = new QwButton(true, Static::getLangData("onayla"), [this] { demoTalebiOlustur(); });
    m_onayla->setObjectName(QStringLiteral("onayla"));
    m_onayla->setFixedHeight(40);
    auto *bk = new QWidget(demo);
    auto *bkl = new QHBoxLayout(bk);
    bkl->setContentsMargins(12, 12, 12, 12);
    bkl->addWidget(m_onayla);
    dl->addWidget(bk);
    dl->addStretch(1);
    kaydirma->setWidget(demo);
    m_sekmeler->addTab(kaydirma, Static::getLangData("demo"));
}

IlkKurlumPage::~IlkKurlumPage() = default;

std::optional<Json> IlkKurlumPage::demoServisKaydi()
{
    const std::optional<QString> adres = QevDeployment::metin(QevDeployment::DEMO_SUNUCU_ADRESI);
    if (!adres)
        return std::nullopt;
    M_SERVICE_INFO kayit;
    kayit.set("Adres", toStd(*adres));
    kayit.set("ServisTanimi", "Demo");
    return kayit.toJson();
}

// After each wait the page may have been destroyed, so members are reached through self and
// everything else through durum or locals. There is no rollback: once the storage has been
// cleared, a later failure leaves the demo server in place of the earlier one.
QCoro::Task<void> IlkKurlumPage::demoTalebiOlustur()
{
    if (m_demoSuruyor)
        co_return;
    // Set before the first wait. No other event can run between the test and this line, so two
    // quick presses cannot both get through.
    m_demoSuruyor = true;
    QPointer<IlkKurlumPage> self(this);
    // Runs at every co_return, so no exit can leave the button dead. The flag is a member, hence
    // the test that the page still exists.
    auto bitti = qScopeGuard([self] {
        if (self)
            self->m_demoSuruyor = false;
    });
    // The objects of the set-up outlive the screen when it is closed meanwhile.
    std::shared_ptr<Durum> durum = d;
    // A copy, so typing during the waits does not alter the request and closing the page does not
    // take it away.
    const DemoBilgi talep = m_demoBilgi;

    const std::optional<Json> demoServis = demoServisKaydi();
    // Tested before anything is cleared: without a demo address the device keeps its data.
    if (!demoServis) {
        co_await durum->dialogs->showAlert(this, QStringLiteral("Uyarı"),
                                           QevDeployment::eksikMesaji(QevDeployment::DEMO_SUNUCU_ADRESI), false);
        co_return;
    }

    // 1.
    std::shared_ptr<QevDialogService::Yukleniyor> yukleniyor = durum->dialogs->showLoading(this);
    // Closes the indicator on every way out, also when the page is gone. The paths below that
    // close it earlier reach this guard too, so kapat() has to bear a second call.
    auto kapat = qScopeGuard([yukleniyor] {
        if (yukleniyor)
            yukleniyor->kapat();
    });
    // 2-4. The demo server becomes the only and the chosen one.
    co_await durum->localStorage.clearLocalStorage();
    // Has to come before the insert, which would otherwise be deleted along with the old records.
    durum->servisBilgisi.deleteAll();
    durum->servisBilgisi.insertOrUpdate(*demoServis);
    // Stored before the request is sent: the call below names only a path and is given no host
    // here.
    co_await durum->localStorage.storageServisBilgisiEkle(*demoServis);

    // 5.
    IslemSonucu cevap = co_await durum->http.httpPost(QStringLiteral("/NoAuth/DemoAyarla"), talep.formAlanlari());
    // All three must hold. Sonuc 1 with a user record succeeds; 99 fails even with one, and so
    // does 1 without one. The test for a missing Sonuc stands first because the next one reads its
    // value.
    const bool basarili = cevap.Sonuc && *cevap.Sonuc != 99 && kullaniciKaydi(cevap.SonucJSON);
    if (!basarili) {
        // Back to the form with a message; what was replaced stays replaced.
        yukleniyor->kapat();
        if (self)
            co_await durum->dialogs->showAlert(self.data(), QStringLiteral("Uyarı"),
                                               QStringLiteral("İşlem sırasında bir hata oluştu!"), false);
        co_return;
    }

    // 6. The demo user: the only user, the signed-in one and the remembered login.
    const Json &kullanici = cevap.SonucJSON;
    // The reference points into cevap, which lives in the coroutine's frame, so it stays valid
    // over the wait below. The user table gets the form made by kayitIcinHazirla(), the other two
    // stores the map as the server sent it. Nothing in this step touches the page, so the user is
    // stored even if the screen was closed meanwhile.
    durum->kullanici.deleteAll();
    durum->kullanici.insertOrUpdate(BllKullanici::kayitIcinHazirla(kullanici));
    co_await durum->localStorage.storagePersonelEkle(kullanici);
    durum->rememberAcc.beniHatirlaKullaniciEkle(kullanici);

    // 7. Only while the screen is still shown.
    if (!self)
        co_return;
    // The fetch is asked for an indicator of its own through showLoading, so this one closes
    // first.
    yukleniyor->kapat();
    SyncSunucudanGetirArgs alim;
    alim.context = this;
    alim.showLoading = true;
    co_await durum->sync.sunucudanGetir(false, true, alim);
    co_await durum->sync.veritabaniHazirla(true);
    // Tested again after two more waits, so that a set-up closed in between does not replace the
    // page the user has gone to. The call may destroy this page while the coroutine still has its
    // guards to run; they use self and yukleniyor, not this.
    if (self)
        QevRotalar::pushNamedAndRemoveAll(QevRotalar::girisRotasi());
}
