#include "girispage.h"

#include "business/bllayarlar.h"
#include "business/blldovizcins.h"
#include "business/bllfirma.h"
#include "business/bllkullanici.h"
#include "business/bllrememberacc.h"
#include "business/bllservisbilgisi.h"
#include "classes/ortak.h"
#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevdeployment.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevnavigatorkey.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "classes/yetki.h"
#include "models/m_firma.h"
#include "pages/anasayfa/anasayfapage.h"
#include "platform/platform.h"
#include "platform/urllauncher.h"
#include "ui/qwsekmesirasi.h"
#include "ui/qwbutton.h"
#include "ui/qwekranikonu.h"
#include "ui/qwnavigator.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include "ui/qwtema.h"
#include "ui/qwcombobox.h"

namespace {
// Set, with the new user's id, while a change of user has not reached the end of its reset.
constexpr const char *degisimAnahtari = "kullaniciDegisimi";

// A key's stored text; nullopt when it is not stored (so that putting it back removes it).
std::optional<QString> depoDegeri(const QevLocalStorage &depo, const char *anahtar)
{
    const QString deger = depo.getLocalStorage(QString::fromLatin1(anahtar));
    if (deger.isEmpty())
        return std::nullopt;
    return deger;
}

// Two user ids are the same user (1 and 1.0 alike).
bool ayniKimlik(const Json &a, const Json &b)
{
    if (a.is_number() && b.is_number())
        return a.get<double>() == b.get<double>();
    return a == b;
}

void urlAc(const QString &adres, const char *ayar)
{
    if (adres.isEmpty()) {
        qWarning().noquote() << QevDeployment::eksikMesaji(ayar);
        return;
    }
    if (!Platform::get<UrlLauncher>().launch(adres))
        qWarning().noquote() << "Adres açılamadı.";
}
} // namespace

QString &GirisPage::kullaniciAdiKontroller()
{
    static QString s;
    return s;
}

QString &GirisPage::sifreKontroller()
{
    static QString s;
    return s;
}

QString GirisPage::destekEpostasi() { return QevDeployment::metinVeyaBos(QevDeployment::DESTEK_EPOSTA_ADRESI); }

QString GirisPage::egitimVideolariAdresi()
{
    return QevDeployment::metinVeyaBos(QevDeployment::EGITIM_VIDEOLARI_ADRESI);
}

QString GirisPage::destekTelefonu() { return QevDeployment::metinVeyaBos(QevDeployment::DESTEK_TELEFONU); }

QString GirisPage::destekMobil() { return QevDeployment::metinVeyaBos(QevDeployment::DESTEK_WHATSAPP_NUMARASI); }

QString GirisPage::telefonAdresi()
{
    const QString numara = destekTelefonu();
    return numara.isEmpty() ? QString() : QStringLiteral("tel:") + numara;
}

QString GirisPage::talepAdresi()
{
    if (destekEpostasi().isEmpty())
        return {};
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("subject"), QStringLiteral("Lumar Celdra Talebim"));
    q.addQueryItem(QStringLiteral("body"), QStringLiteral("Yardım"));
    QUrl u(QStringLiteral("mailto:") + destekEpostasi());
    u.setQuery(q);
    return QString::fromUtf8(u.toEncoded());
}

QString GirisPage::whatsappAdresi()
{
    if (destekMobil().isEmpty())
        return {};
    QUrl u(QStringLiteral("https://wa.me/") + destekMobil());
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("text"), QStringLiteral("Lumar Hakkında Talebim Var"));
    u.setQuery(q);
    return QString::fromUtf8(u.toEncoded());
}

GirisPage::GirisPage(QWidget *parent)
    : QWidget(parent), m_dialogs(QevDialogService::olustur()), m_kullanici(std::make_unique<BllKullanici>()),
      m_servisBilgisi(std::make_unique<BllServisBilgisi>()), m_localStorage(std::make_unique<QevLocalStorage>()),
      m_localStorage2(std::make_unique<QevLocalStorage>()), m_rememberAcc(std::make_unique<BllRememberAcc>()),
      m_dovizCins(std::make_unique<BllDovizCins>()), m_ayarlar(std::make_unique<BllAyarlar>())
{
    setObjectName(QStringLiteral("GirisPage"));
    // Tab walks the fields in the order they are read.
    QwSekmeSirasi::uygula(this);
    arayuzKur();
    // initState: the remembered login a moment later, the logo, and with enciphered
    // fields the customers deciphered for the screens after the login (not awaited).
    QTimer::singleShot(beniHatirlaGecikmesiMs, this, &GirisPage::beniHatirlaIslemleri);
    m_logoEki = logoEki();
    logoYukle();
    if (QevAlan::sistemAyariAcik("SIFRELEME_KULLAN")) {
        []() -> QCoro::Task<void> {
            OrtakNative native;
            co_await native.musterilerinSifresiniCoz();
        }();
    }
}

GirisPage::~GirisPage() = default;

void GirisPage::beniHatirlaIslemleri()
{
    const std::optional<Json> kayit = m_rememberAcc->hatirlananKullanici();
    kullaniciAdiKontroller() = kayit ? QevAlan::jsonMetni(*kayit, "USER_NAME") : QString();
    sifreKontroller() = kayit ? QevAlan::jsonMetni(*kayit, "PASSWORD") : QString();
    m_kullaniciAdi->setText(kullaniciAdiKontroller());
    m_sifre->setText(sifreKontroller());
}

void GirisPage::dilDegistir(const QString &kulturId)
{
    // A culture without a translation file of its own is shown in English, as at
    // start-up, rather than as bare keys.
    if (!Static::dilDosyasiYukle(kulturId))
        Static::dilDosyasiYukle(QStringLiteral("en"));
    QPointer<GirisPage> self(this);
    [](QPointer<GirisPage> self, QString id) -> QCoro::Task<void> {
        QevLocalStorage depo;
        co_await depo.setLocalStorageString(QStringLiteral("culture"), id);
        if (self) {
            self->metinleriYaz();
            self->logoYukle();
        }
    }(self, kulturId);
    metinleriYaz();
}

QCoro::Task<void> GirisPage::girisIslemi()
{
    // A second press while one login runs does nothing.
    if (m_girisSuruyor)
        co_return;
    m_girisSuruyor = true;
    QPointer<GirisPage> self(this);
    co_await girisAdimlari();
    if (self)
        self->m_girisSuruyor = false;
}

QCoro::Task<void> GirisPage::girisAdimlari()
{
    QPointer<GirisPage> self(this);
    const QString ad = m_kullaniciAdi->text();
    const QString sifre = m_sifre->text();

    // 1. with enciphered fields the users are deciphered first.
    if (QevAlan::sistemAyariAcik("SIFRELEME_KULLAN")) {
        co_await m_kullanici->kullanicilarinSifresiniCoz();
        if (!self)
            co_return;
    }
    // 2. exact, case-sensitive match.
    const Rows bulunan = m_kullanici->giris(ad, sifre);
    // 3. no such user.
    if (bulunan.empty()) {
        if (isVisible())
            co_await m_dialogs->showAlert(this, Static::getLangData("uyari"),
                                          Static::getLangData("hatali_kullanici_bilgi"), false);
        co_return;
    }
    const Json kullanici = bulunan.front();

    // 4. device binding.
    const QString cihazKaydi = QevAlan::jsonMetni(kullanici, "DEVICE_ID");
    if (QevAlan::sistemAyariAcik("KULLANICI_CIHAZ_KONTROLU") && !cihazKaydi.isEmpty()) {
        const QString buCihaz = co_await Ortak::deviceIDGetir();
        if (!self)
            co_return;
        if (!buCihaz.isEmpty() && buCihaz != cihazKaydi) {
            co_await m_dialogs->showAlert(
                this, QStringLiteral("Uyarı"),
                QStringLiteral("Kullanıcı cihaz bilgisi eşleşmiyor! Lütfen yöneticiniz ile iletişime geçiniz."), false);
            co_return;
        }
    }

    // 5. the company: its currency codes for the whole process.
    BllFirma firmalar;
    BaseRepository::GetAllArgs hepsi;
    hepsi.takeDahil = false;
    if (auto rows = firmalar.getAll(hepsi); rows && !rows->empty()) {
        if (auto firma = M_FIRMA::fromJson(rows->front()))
            Static::firma() = *firma;
        else
            qWarning().noquote() << "Firma kaydı okunamadı:" << firma.error();
    }

    // 6. the same user as last time? A change of user that did not reach its end (the
    // program stopped during its reset) counts as another user: its reset runs again.
    const Json onceki = m_localStorage->storagePersonelGetirMapped().value_or(Json{{"ID", -1}});
    const Json oncekiId = onceki.is_object() ? onceki.value("ID", Json(-1)) : Json(-1);
    const bool yarimKalan = !m_localStorage->getLocalStorage(QString::fromLatin1(degisimAnahtari)).isEmpty();
    if (yarimKalan || !ayniKimlik(oncekiId, kullanici.value("ID", Json()))) {
        // 7. another user: after a yes the data are reset for the new one.
        const bool evet = co_await m_dialogs->showAlert(
            this, Static::getLangData("uyari"),
            QStringLiteral("Önceden giriş yapmış olduğunuz kullanıcı ile şuan girmeye çalıştığınız kullanıcı bilgileri "
                           "eşleşmiyor.\r\nGirmiş olduğunuz bilgiler ile yeni oturum açılacak. Onaylıyor musunuz?"),
            true);
        if (!evet || !self)
            co_return;
        co_await kullaniciDegistir(kullanici, m_kaydet->isChecked());
        co_return;
    }

    // 8. the same user.
    co_await m_localStorage->storagePersonelEkle(kullanici);
    if (!self)
        co_return;
    co_await hatirla(kullanici);
    if (!self)
        co_return;

    // 9. currencies and settings.
    co_await m_dovizCins->dovizListesiDoldurStatic();
    if (!self)
        co_return;
    co_await m_ayarlar->ayarlariHazirla();
    if (!self)
        co_return;

    // 10. the service address.
    BaseRepository::GetAllArgs servisler;
    servisler.takeDahil = false;
    auto adresler = m_servisBilgisi->getAll(servisler);
    if (!adresler) {
        qWarning().noquote() << "Servis adresleri okunamadı:" << adresler.error();
        co_return;
    }
    std::optional<Json> secilen;
    if (adresler->size() == 1) {
        secilen = adresler->front();
    } else if (adresler->size() > 1) {
        Json liste = Json::array();
        for (const Json &r : *adresler)
            liste.push_back(r);
        secilen = co_await m_servisBilgisi->showServisAdresSecimAlert(this, std::move(liste));
        if (!self)
            co_return;
    }
    if (!secilen)
        co_return;
    co_await m_localStorage2->storageServisBilgisiEkle(*secilen);
    if (!self)
        co_return;

    // 11. this computer's id into the user's server record, not awaited; failures are
    // ignored. It has its own business object: the screen is gone long before it ends.
    []() -> QCoro::Task<void> {
        BllKullanici kullanicilar;
        co_await kullanicilar.deviceIDKaydet();
    }();

    // 12. the home screen.
    anasayfaYonlendirme();
}

QCoro::Task<void> GirisPage::hatirla(const Json &kullanici)
{
    hatirlaKaydet(*m_rememberAcc, kullanici, m_kaydet->isChecked());
    co_return;
}

void GirisPage::hatirlaKaydet(const BllRememberAcc &hatirlanan, const Json &kullanici, bool hatirlansin)
{
    // The box decides: unchecked, nothing is remembered and an old login is forgotten.
    if (hatirlansin) {
        if (const DbStatus st = hatirlanan.beniHatirlaKullaniciEkle(kullanici); !st)
            qWarning().noquote() << "Giriş bilgisi hatırlanamadı:" << st.error();
    } else if (const DbStatus st = hatirlanan.deleteAll(); !st) {
        qWarning().noquote() << "Hatırlanan giriş silinemedi:" << st.error();
    }
}

QCoro::Task<void> GirisPage::kullaniciDegistir(Json kullanici, bool hatirlansin)
{
    // The new user takes effect only once the reset has passed its checks: a reset that
    // stops on waiting documents, or is declined, leaves the previous user signed in
    // whole, and his documents go up later as his. Once it has passed them, the new
    // user, his permission tree and a token issued for him with his own credentials are
    // stored in one write, before the reset's first request: nothing of the previous
    // user's session goes up with the reset or the reload. A reset that then ends with
    // nothing dropped (the server refused it) puts the previous user back as he was.
    // Nothing here touches the screen: the reset replaces it.
    QevLocalStorage depo;
    const QevLocalStorage::Degerler onceki = {
        {QStringLiteral("personel"), depoDegeri(depo, "personel")},
        {QStringLiteral("yetki"), depoDegeri(depo, "yetki")},
        {QStringLiteral("token"), depoDegeri(depo, "token")},
        {QString::fromLatin1(degisimAnahtari), depoDegeri(depo, degisimAnahtari)}};
    auto uygulandi = std::make_shared<bool>(false);

    Sync sync;
    SyncSifirlaArgs args;
    args.showLoading = true;
    args.kontrollerGecince = [kullanici, uygulandi]() { return yeniOturumuAc(kullanici, uygulandi); };
    QObject *const baglam = navigatorKey().currentContext();
    const bool silindi = co_await sync.sifirla(baglam, args);
    if (!silindi) {
        if (*uygulandi) {
            QevLocalStorage geri;
            const bool yazildi = co_await geri.setLocalStorageStrings(onceki);
            if (!yazildi)
                qWarning().noquote() << "Önceki kullanıcı yerel depoya geri yazılamadı.";
        }
        co_return;
    }
    // Dropped and downloaded for the new user: the change has reached its end, and the
    // login is remembered for the fresh login screen.
    QevLocalStorage son;
    co_await son.setLocalStorageString(QString::fromLatin1(degisimAnahtari), std::nullopt);
    hatirlaKaydet(BllRememberAcc(), kullanici, hatirlansin);
}

QCoro::Task<bool> GirisPage::yeniOturumuAc(Json kullanici, std::shared_ptr<bool> uygulandi)
{
    QevHttp http;
    const QevHttp::KullaniciTokeni token = co_await http.kullaniciTokeni(kullanici);
    if (!token.token) {
        qWarning().noquote() << "Yeni kullanıcının token isteği başarısız:" << token.hata;
        auto dialogs = QevDialogService::olustur();
        const QString neden = token.ulasildi ? QStringLiteral("Sunucu yeni kullanıcı için oturum açmadı.")
                                             : QStringLiteral("Sunucuya ulaşılamadığı için yeni kullanıcı ile oturum "
                                                              "açılamadı.");
        co_await dialogs->showAlert(navigatorKey().currentContext(), QStringLiteral("Uyarı"),
                                    neden + QStringLiteral(" Önceki kullanıcının oturumu ve verileri olduğu gibi "
                                                           "duruyor."),
                                    false);
        co_return false;
    }
    *uygulandi = true;
    QevLocalStorage depo;
    QString id = QevAlan::jsonMetni(kullanici, "ID");
    if (id.isEmpty())
        id = QStringLiteral("?");
    QevLocalStorage::Degerler ekler = {{QStringLiteral("token"), *token.token},
                                       {QString::fromLatin1(degisimAnahtari), id}};
    const bool yazildi = co_await depo.storagePersonelEkle(kullanici, std::move(ekler));
    if (!yazildi) {
        auto dialogs = QevDialogService::olustur();
        co_await dialogs->islemdeHataOlustu();
        co_return false;
    }
    co_return true;
}

void GirisPage::anasayfaYonlendirme()
{
    Yetki::sayfaEkleGuncelleYetkileriniAyarla();
    QevNavigatorState *state = QevNavigatorState::of(this);
    auto *nav = state ? qobject_cast<QwNavigator *>(state->navigatorObject()) : nullptr;
    if (!nav) {
        qWarning().noquote() << "Giriş ekranı bir gezginde değil; ana sayfa açılamadı.";
        return;
    }
    // Pushed as a page object, with every route beneath it removed: going back cannot
    // return to the login.
    nav->tumunuDegistir(new AnasayfaPage);
}

void GirisPage::verileriTemizle()
{
    // The local data dropped without reloading (after the reset's own checks and
    // question); the first set-up follows.
    QPointer<GirisPage> self(this);
    [](QPointer<GirisPage> self) -> QCoro::Task<void> {
        Sync sync;
        SyncSifirlaArgs args;
        args.verileriYenidenYukle = false;
        co_await sync.sifirla(self.data(), args);
    }(self);
}

bool GirisPage::ekrandaMi() const
{
    QevNavigatorState *state = QevNavigatorState::of(const_cast<GirisPage *>(this));
    auto *nav = state ? qobject_cast<QwNavigator *>(state->navigatorObject()) : nullptr;
    return nav && nav->topPage() == this;
}

QWidget *GirisPage::button(const QString &ikon, const QString &label, std::function<void()> action)
{
    QwButton::Stil stil;
    stil.arkaPlan = QwTema::anaRenk();
    stil.onPlan = QColor(Qt::white);
    stil.dolgu = QMargins(6, 0, 6, 0);
    auto *b = new QwButton(true, QStringLiteral("  ") + label, std::move(action),
                           QwEkranIkonu::ikon(ikon, Qt::white), stil);
    b->setFixedHeight(60);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

void GirisPage::arayuzKur()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xee, 0xee, 0xee));
    setPalette(pal);

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("ustCubuk"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#ustCubuk{background:%1;}").arg(QwTema::anaRenk().name()));
    auto *barH = new QHBoxLayout(bar);
    barH->setContentsMargins(12, 6, 8, 6);
    barH->addSpacing(120);
    m_baslik = new QLabel;
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_baslik->setAlignment(Qt::AlignCenter);
    m_baslik->setStyleSheet(QStringLiteral("color:white;font-size:18px;font-weight:600;"));
    barH->addWidget(m_baslik, 1);
    auto *dilIkon = new QLabel;
    dilIkon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("language"), Qt::white, 20).pixmap(20, 20));
    barH->addWidget(dilIkon);
    m_dil = new QwComboBox;
    m_dil->setObjectName(QStringLiteral("dilSecimi"));
    m_dil->setFixedWidth(100);
    m_dil->setStyleSheet(QStringLiteral("QComboBox{color:white;font-weight:bold;background:transparent;border:none;}"
                                        "QComboBox QAbstractItemView{color:black;background:white;"
                                        "selection-color:white;selection-background-color:%1;}")
                             .arg(QwTema::anaRenk().name()));
    // The list draws its rows with its own colours: the style's menu-like rows would
    // take the white text of the bar and vanish on the white list.
    m_dil->setItemDelegate(new QStyledItemDelegate(m_dil));
    m_dil->setToolTip(Static::getLangData("dil"));
    const QString kultur = m_localStorage->getLocalStorage(QStringLiteral("culture"));
    for (const Json &k : Static::kulturListesi())
        m_dil->addItem(QevAlan::jsonMetni(k, "NAME"), QevAlan::jsonMetni(k, "ID"));
    m_dil->setCurrentIndex(std::max(0, m_dil->findData(kultur.isEmpty() ? QStringLiteral("tr") : kultur)));
    connect(m_dil, &QComboBox::activated, this, [this](int i) { dilDegistir(m_dil->itemData(i).toString()); });
    barH->addWidget(m_dil);
    dis->addWidget(bar);

    // The white card in the middle.
    auto *orta = new QHBoxLayout;
    orta->addStretch(1);
    auto *kart = new QFrame;
    kart->setObjectName(QStringLiteral("girisKarti"));
    kart->setAttribute(Qt::WA_StyledBackground);
    kart->setStyleSheet(QStringLiteral("#girisKarti{background:white;border-radius:8px;}"));
    kart->setMinimumWidth(400);
    kart->setMaximumWidth(460);
    auto *kartV = new QVBoxLayout(kart);
    kartV->setContentsMargins(12, 16, 12, 16);
    m_logo = new QLabel;
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setFixedHeight(110);
    m_logo->setAlignment(Qt::AlignCenter);
    kartV->addWidget(m_logo);

    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("girisSekmeleri"));
    auto *girisSekmesi = new QWidget;
    girisSekmesi->setObjectName(QStringLiteral("girisSekmesi"));
    auto *gv = new QVBoxLayout(girisSekmesi);
    gv->setContentsMargins(4, 12, 4, 4);
    gv->setSpacing(10);
    m_kullaniciAdi = new QLineEdit(kullaniciAdiKontroller());
    m_kullaniciAdi->setObjectName(QStringLiteral("kullaniciAdi"));
    m_kullaniciAdi->addAction(QwEkranIkonu::ikon(QStringLiteral("person"), QColor(0x75, 0x75, 0x75)),
                              QLineEdit::LeadingPosition)
        ->setToolTip(Static::getLangData("kullanici_adi"));
    connect(m_kullaniciAdi, &QLineEdit::textChanged, this, [](const QString &t) { kullaniciAdiKontroller() = t; });
    gv->addWidget(m_kullaniciAdi);
    m_sifre = new QLineEdit(sifreKontroller());
    m_sifre->setObjectName(QStringLiteral("sifre"));
    m_sifre->setEchoMode(QLineEdit::Password);
    m_sifre->addAction(QwEkranIkonu::ikon(QStringLiteral("lock"), QColor(0x75, 0x75, 0x75)),
                       QLineEdit::LeadingPosition)
        ->setToolTip(Static::getLangData("sifre"));
    connect(m_sifre, &QLineEdit::textChanged, this, [](const QString &t) { sifreKontroller() = t; });
    connect(m_sifre, &QLineEdit::returnPressed, this, [this] { girisIslemi(); });
    gv->addWidget(m_sifre);
    QwButton::Stil stil;
    stil.arkaPlan = QwTema::anaRenk();
    stil.onPlan = QColor(Qt::white);
    m_girisButonu = new QwButton(true, QString(), [this] { girisIslemi(); }, QIcon(), stil);
    m_girisButonu->setObjectName(QStringLiteral("girisButonu"));
    m_girisButonu->setFixedHeight(50);
    m_girisButonu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gv->addWidget(m_girisButonu);
    m_kaydet = new QCheckBox;
    m_kaydet->setObjectName(QStringLiteral("girisBilgiKaydet"));
    m_kaydet->setChecked(true);
    gv->addWidget(m_kaydet);
    gv->addStretch(1);
    m_sekmeler->addTab(girisSekmesi, QwEkranIkonu::ikon(QStringLiteral("login"), QwTema::anaRenk()), QString());

    m_yardim = new QWidget;
    m_yardim->setObjectName(QStringLiteral("yardimSekmesi"));
    m_sekmeler->addTab(m_yardim, QwEkranIkonu::ikon(QStringLiteral("help"), QwTema::anaRenk()), QString());
    kartV->addWidget(m_sekmeler);
    orta->addWidget(kart, 4);
    orta->addStretch(1);
    auto *ortaKap = new QVBoxLayout;
    ortaKap->setContentsMargins(12, 24, 12, 24);
    ortaKap->addLayout(orta);
    ortaKap->addStretch(1);
    dis->addLayout(ortaKap, 1);
    metinleriYaz();
}

void GirisPage::metinleriYaz()
{
    m_baslik->setText(Static::getLangData("lumar"));
    m_kullaniciAdi->setPlaceholderText(Static::getLangData("kullanici_adi"));
    m_sifre->setPlaceholderText(Static::getLangData("sifre"));
    if (auto *l = m_girisButonu->findChild<QLabel *>())
        l->setText(Static::getLangData("giris"));
    else
        m_girisButonu->setText(Static::getLangData("giris"));
    m_kaydet->setText(Static::getLangData("giris_bilgi_kaydet"));
    m_sekmeler->setTabText(0, Static::getLangData("giris"));
    m_sekmeler->setTabText(1, Static::getLangData("yardim"));

    // The help tab is built anew with the texts of the language.
    if (QLayout *eski = m_yardim->layout()) {
        while (QLayoutItem *it = eski->takeAt(0)) {
            delete it->widget();
            delete it;
        }
        delete eski;
    }
    auto *v = new QVBoxLayout(m_yardim);
    v->setContentsMargins(4, 12, 4, 4);
    v->setSpacing(8);
    auto satir = [&](QWidget *a, QWidget *b) {
        auto *h = new QHBoxLayout;
        h->setSpacing(8);
        h->addWidget(a);
        if (b)
            h->addWidget(b);
        v->addLayout(h);
    };
    auto adli = [](QWidget *w, const char *ad) {
        w->setObjectName(QString::fromLatin1(ad));
        return w;
    };
    satir(adli(button(QStringLiteral("delete_sweep"), Static::getLangData("verileri_temizle"), [this] { verileriTemizle(); }),
               "verileriTemizleButonu"),
          adli(button(QStringLiteral("help"), Static::getLangData("talep_olustur"), [] { urlAc(talepAdresi(), QevDeployment::DESTEK_EPOSTA_ADRESI); }),
               "talepOlusturButonu"));
    satir(adli(button(QStringLiteral("video"), Static::getLangData("egitim_videolari"),
                      [] { urlAc(egitimVideolariAdresi(), QevDeployment::EGITIM_VIDEOLARI_ADRESI); }),
               "egitimVideolariButonu"),
          adli(button(QStringLiteral("phone"), Static::getLangData("telefon_ara"),
                      [] { urlAc(telefonAdresi(), QevDeployment::DESTEK_TELEFONU); }),
               "telefonAraButonu"));
    satir(adli(button(QStringLiteral("chat"), Static::getLangData("wpden_yaz"), [] { urlAc(whatsappAdresi(), QevDeployment::DESTEK_WHATSAPP_NUMARASI); }),
               "wpdenYazButonu"),
          nullptr);
    v->addStretch(1);
}

void GirisPage::logoYukle()
{
    QString kultur = m_localStorage->getLocalStorage(QStringLiteral("culture"));
    if (kultur.isEmpty())
        kultur = QStringLiteral("tr");
    const QString yol = QStringLiteral(":/assets/img/logo/") + kultur + m_logoEki + QStringLiteral(".png");
    if (QFile::exists(yol)) {
        m_logo->setPixmap(QPixmap(yol).scaledToHeight(110, Qt::SmoothTransformation));
        return;
    }
    // Without the picture the product's name stands in its place.
    m_logo->setText(QStringLiteral("Lumar"));
    m_logo->setStyleSheet(QStringLiteral("font-size:44px;font-weight:800;color:%1;").arg(QwTema::anaRenk().name()));
}

void GirisPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_kullaniciAdi->text() != kullaniciAdiKontroller())
        m_kullaniciAdi->setText(kullaniciAdiKontroller());
    if (m_sifre->text() != sifreKontroller())
        m_sifre->setText(sifreKontroller());
}
