/*
 * Shows a form for user name, password and server address, and moves the device to the typed
 * server in one long coroutine. This reaches the new server first, then takes a snapshot of the
 * stored settings, replaces them, loads the server's address list, checks the user and resets the
 * local data; a check that fails after the snapshot brings the old settings back. The mobile
 * sign-in fills the same inputs from a record and may start the same save. The services sit in a
 * shared state object, so a save can go on after the form is gone, and one flag for the whole
 * process keeps two saves from overlapping.
 */
#include "qwservisayar.h"

#include "business/bllkullanici.h"
#include "business/bllrememberacc.h"
#include "business/bllservisbilgisi.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/senkronkilidi.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "models/m_service_info.h"
#include "ui/mobilgirispage.h"
#include "ui/qwbutton.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

// The services that the form and its coroutines work with. Each running save or mobile sign-in
// holds its own shared pointer to it, so it lasts until the last of them ends, not just as long as
// the form.
struct QwServisAyar::Durum
{
    QevHttp http;
    BllKullanici kullanici;
    QevLocalStorage localStorage;
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    Sync sync;
    BllRememberAcc rememberAcc;
    BllServisBilgisi servisBilgisi;
    Ortak ortak;
};

namespace {

// One flag for all forms, returned by reference so that the same function serves for reading and
// setting. It has to outlast a single form, because a save may still run when its form is gone and
// another is opened.
bool &kayitBayragi()
{
    static bool b = false;
    return b;
}

QFrame *cizgi(QWidget *parent)
{
    auto *c = new QFrame(parent);
    c->setFrameShape(QFrame::HLine);
    c->setFrameShadow(QFrame::Plain);
    c->setStyleSheet(QStringLiteral("color: #dddddd;"));
    return c;
}

QWidget *baslik(QStyle::StandardPixmap ikon, const QString &metin, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(8, 8, 8, 8);
    auto *i = new QLabel(w);
    i->setPixmap(w->style()->standardIcon(ikon).pixmap(20, 20));
    l->addWidget(i);
    auto *t = new QLabel(metin, w);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    l->addWidget(t, 1);
    return w;
}

} // namespace

// The SenkronKilidi hold is made with the form and goes with it. A save that outlives the form
// keeps the shared state, but not this hold.
QwServisAyar::QwServisAyar(QWidget *parent)
    : QWidget(parent), d(std::make_shared<Durum>()), m_senkronTutma(std::make_unique<SenkronKilidi::Tutma>())
{
    setObjectName(QStringLiteral("QwServisAyar"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(baslik(QStyle::SP_DriveNetIcon, Static::getLangData("servis_ayarlari"), this));
    l->addWidget(cizgi(this));
    m_kullaniciAdi = simgeliGirdi(QStyle::SP_DirHomeIcon, Static::getLangData("kullanici_adi"), QStringLiteral("kullaniciAdi"), this);
    l->addWidget(m_kullaniciAdi);
    l->addWidget(cizgi(this));
    m_sifre = simgeliGirdi(QStyle::SP_DialogNoButton, Static::getLangData("sifre"), QStringLiteral("sifre"), this);
    m_sifre->setEchoMode(QLineEdit::Password);
    l->addWidget(m_sifre);
    l->addWidget(cizgi(this));
    m_adres = simgeliGirdi(QStyle::SP_DriveNetIcon, Static::getLangData("servis_adresi"), QStringLiteral("servisAdresi"), this);
    m_adres->setText(QStringLiteral("http://"));
    l->addWidget(m_adres);
    l->addWidget(cizgi(this));

    auto *butonlar = new QWidget(this);
    auto *bl = new QHBoxLayout(butonlar);
    bl->setContentsMargins(8, 8, 8, 8);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // anyone awaiting it.
    m_kaydet = new QwButton(true, Static::getLangData("servis_ayarlari_kaydet"), [this] { servisAyarlariKaydet(this); });
    m_kaydet->setObjectName(QStringLiteral("servisAyarlariKaydet"));
    m_kaydet->setFixedHeight(40);
    m_mobil = new QwButton(true, QStringLiteral("Mobil Giriş"), [this] { mobilGiris(); },
                           style()->standardIcon(QStyle::SP_ComputerIcon));
    m_mobil->setObjectName(QStringLiteral("mobilGiris"));
    m_mobil->setFixedHeight(40);
    bl->addWidget(m_kaydet, 3);
    bl->addWidget(m_mobil, 2);
    l->addWidget(butonlar);

    m_liste = new QWidget(this);
    m_listeDuzeni = new QVBoxLayout(m_liste);
    m_listeDuzeni->setContentsMargins(0, 0, 0, 0);
    m_listeDuzeni->setSpacing(0);
    l->addWidget(m_liste);
    l->addStretch(1);

    // The stored addresses are the list until the mobile sign-in brings another.
    if (auto rows = d->servisBilgisi.getAll(); rows.ok())
        for (const Json &r : rows.value())
            m_servisListesi.push_back(r);
    // Also called when the read failed or found nothing: the list is then empty and its section
    // stays hidden.
    servisListesiCiz();
}

QwServisAyar::~QwServisAyar() = default;

bool QwServisAyar::kayitSuruyor() { return kayitBayragi(); }

// The record the save writes as the current server, before the server's own list is known: the
// typed address under a fixed title.
Json QwServisAyar::kurulumServisKaydi(const QString &adres)
{
    M_SERVICE_INFO kayit;
    kayit.set("Adres", toStd(adres));
    kayit.set("ServisTanimi", "Kurulum");
    kayit.set("Varsayilan", 0);
    kayit.set("IS_SYNC", 0);
    return kayit.toJson();
}

// Finds the lines by the object name that servisListesiCiz() gives them, so the two names have to
// stay the same.
QList<QwButton *> QwServisAyar::servisSatirlari() const
{
    return m_liste->findChildren<QwButton *>(QStringLiteral("servisSatiri"));
}

void QwServisAyar::servisListesiCiz()
{
    // takeAt() hands over the layout item but not its widget, so each is released separately; the
    // widget lives on until control is back in the event loop.
    while (QLayoutItem *it = m_listeDuzeni->takeAt(0)) {
        if (QWidget *w = it->widget())
            w->deleteLater();
        delete it;
    }
    // Hides the whole section, heading included, when there is no address.
    m_liste->setVisible(!m_servisListesi.empty());
    if (m_servisListesi.empty())
        return;
    m_listeDuzeni->addWidget(baslik(QStyle::SP_DriveNetIcon, Static::getLangData("tanimli_servis_adresleri"), m_liste));
    for (const Json &satir : m_servisListesi) {
        if (!satir.is_object())
            continue;
        const QString tanim = toQString(QevAlan::metin(satir, "ServisTanimi").value_or(""));
        const QString adres = toQString(QevAlan::metin(satir, "Adres").value_or(""));
        auto *icerik = new QWidget;
        auto *il = new QHBoxLayout(icerik);
        il->setContentsMargins(8, 4, 8, 4);
        auto *ikon = new QLabel(icerik);
        ikon->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(18, 18));
        il->addWidget(ikon);
        il->addWidget(new QLabel(tanim, icerik), 1);
        auto *a = new QLabel(adres, icerik);
        a->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        il->addWidget(a);
        QwButton::Stil duz;
        duz.kenar = QColor(Qt::transparent);
        // A press only copies the address into the input. Nothing is saved until the save button
        // is pressed.
        auto *b = new QwButton(false, icerik, [this, adres] { m_adres->setText(adres); }, QIcon(), duz, true, m_liste);
        b->setObjectName(QStringLiteral("servisSatiri"));
        b->setProperty("adres", adres);
        m_listeDuzeni->addWidget(b);
    }
}

QCoro::Task<void> QwServisAyar::servisAyarlariKaydet(QObject *context)
{
    // A second press during a save ends here, before the guard below exists, so it cannot clear
    // the flag of the running save.
    if (kayitBayragi())
        co_return;
    kayitBayragi() = true;
    // Clears the flag on every way out from here on. Guards run in reverse order, so the overlay
    // is closed before the next save becomes possible.
    auto bitti = qScopeGuard([] { kayitBayragi() = false; });

    // The save may outlive the form (the reset leaves its screen): it keeps its own
    // objects and only reads the inputs now.
    std::shared_ptr<Durum> durum = d;
    // The context may be deleted during any of the waits below; ctx.data() then gives null instead
    // of a dangling pointer.
    QPointer<QObject> ctx(context);
    // Copied before the first wait, after which the inputs may no longer exist.
    const QString kullaniciAdi = m_kullaniciAdi->text();
    const QString sifre = m_sifre->text();
    const QString adres = m_adres->text();

    // The overlay is closed on every way out.
    std::shared_ptr<QevDialogService::Yukleniyor> yukleniyor = durum->dialogs->showLoading(ctx.data());
    // The ways out that show a message close the overlay themselves first, so that it does not lie
    // over the message. The guard then calls kapat() once more, which has to stay harmless.
    auto kapat = qScopeGuard([yukleniyor] {
        if (yukleniyor)
            yukleniyor->kapat();
    });

    // The typed server is reached (its token request, with the typed user) before
    // anything of the working one is given up: an address that is malformed, refused or
    // silent, or that is no server of ours, keeps the address, the session and the user
    // in force and says so.
    Json girilen = Json::object();
    girilen["SLSMAN_USERNAME"] = toStd(kullaniciAdi);
    girilen["SLSMAN_PASSWORD"] = toStd(sifre);
    // Passed along explicitly, because at this point the store still holds the old server.
    const std::optional<QString> taban = adres;
    const QevHttp::KullaniciTokeni yeniToken = co_await durum->http.kullaniciTokeni(girilen, taban);
    if (!yeniToken.ulasildi) {
        qWarning().noquote() << "Yeni sunucu adresine ulaşılamadı:" << yeniToken.hata;
        yukleniyor->kapat();
        co_await durum->dialogs->showAlert(ctx.data(), QStringLiteral("Uyarı"), ulasilamadiMesaji(), false);
        co_return;
    }

    // What the device knew (the store and the addresses), put back when the change
    // stops before the reset drops anything.
    Onceki onceki;
    // Has to come before the clearing below. Taken after the token request, it also holds what
    // changed in the store during that wait.
    onceki.depo = durum->localStorage.anlikGoruntu();
    BaseRepository::GetAllArgs hepsi;
    hepsi.takeDahil = false;
    // If this read fails, `servisler` stays unset, which tells oncekiAyarlaraDon() to leave the
    // address table alone; a list that was read and is empty is put back as empty.
    if (auto eski = durum->servisBilgisi.getAll(hepsi); eski.ok())
        onceki.servisler = eski.value();

    // 1-2. Everything the device knew goes; the typed server becomes the current one.
    co_await durum->localStorage.clearLocalStorage();
    // Written after the clearing, which would otherwise remove it, and before the request below,
    // which names only a path and no server.
    co_await durum->localStorage.storageServisBilgisiEkle(kurulumServisKaydi(adres));

    // 4-5.
    IslemSonucu adresler = co_await durum->http.httpGet(QStringLiteral("/NoAuth/ServisAdresleri"));
    // A missing result code counts as a failure just as 99 does; any other code goes on to the
    // check of the payload.
    if (!adresler.Sonuc || *adresler.Sonuc == 99) {
        yukleniyor->kapat();
        co_await oncekiAyarlaraDon(durum, onceki);
        co_await durum->dialogs->showAlert(ctx.data(), QStringLiteral("Uyarı"),
                                           QStringLiteral("İşlem sırasında bir hata oluştu!"), false);
        co_return;
    }
    // 6. The server's own list of addresses replaces the local one.
    if (!adresler.SonucJSON.is_array()) {
        yukleniyor->kapat();
        co_await oncekiAyarlaraDon(durum, onceki);
        co_await durum->dialogs->islemdeHataOlustu();
        co_return;
    }
    // Only objects can become table rows: [{...}, "x"] leaves one.
    std::vector<Json> satirlar;
    for (const Json &r : adresler.SonucJSON)
        if (r.is_object())
            satirlar.push_back(r);
    // An empty list from the server is valid: the table is emptied and the insert is left out. A
    // failed delete stops the test before the insert.
    if (!durum->servisBilgisi.deleteAll().ok() || (!satirlar.empty() && !durum->servisBilgisi.bulkInsert(satirlar).ok())) {
        yukleniyor->kapat();
        co_await oncekiAyarlaraDon(durum, onceki);
        co_await durum->dialogs->islemdeHataOlustu();
        co_return;
    }

    // 7-9.
    const std::optional<Json> kisi = co_await durum->kullanici.ilkKulumPersonelKontrol(kullaniciAdi, sifre);
    // Closed for both outcomes: next comes either a message or the reset, which is asked to show
    // its own loading display.
    yukleniyor->kapat();
    if (!kisi) {
        co_await oncekiAyarlaraDon(durum, onceki);
        co_await durum->dialogs->showAlert(ctx.data(), Static::getLangData("uyari"),
                                           Static::getLangData("kullanici_bulunamadi"), false);
        co_return;
    }
    // The token the new server gave this user is in force for the reset's requests.
    if (yeniToken.token)
        co_await durum->localStorage.setLocalStorageString(QStringLiteral("token"), yeniToken.token);

    // 10. The reset ends on a fresh login screen; then the login is remembered. A reset
    // that stops on unsent documents (or is declined or refused) drops nothing: the
    // previous server, session and user stay in force, so those documents still go up
    // there, as their user's.
    SyncSifirlaArgs sifirlama;
    sifirlama.showLoading = true;
    const bool silindi = co_await durum->sync.sifirla(ctx.data(), sifirlama);
    if (!silindi) {
        co_await oncekiAyarlaraDon(durum, onceki);
        co_return;
    }
    // Stored last, so none of the earlier ways out leaves the typed login remembered.
    Json hatirla = Json::object();
    hatirla["SLSMAN_USERNAME"] = toStd(kullaniciAdi);
    hatirla["SLSMAN_PASSWORD"] = toStd(sifre);
    durum->rememberAcc.beniHatirlaKullaniciEkle(hatirla);
}

QLineEdit *QwServisAyar::simgeliGirdi(QStyle::StandardPixmap ikon, const QString &ipucu, const QString &ad, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(ad);
    e->setPlaceholderText(ipucu);
    e->setFrame(false);
    // The icon says what the field holds, as its placeholder does.
    e->addAction(parent->style()->standardIcon(ikon), QLineEdit::LeadingPosition)->setToolTip(ipucu);
    return e;
}

QString QwServisAyar::ulasilamadiMesaji()
{
    return QStringLiteral("Sunucu adresine ulaşılamadı. Adresi ve bağlantıyı kontrol ediniz; kullanılan sunucu "
                          "ayarları değiştirilmedi.");
}

// Puts back the store, then the address table. The two are independent: if the store cannot be
// written, this is logged and the addresses are still tried. Both arguments are taken by value, so
// they live in the coroutine for as long as it runs.
QCoro::Task<void> QwServisAyar::oncekiAyarlaraDon(std::shared_ptr<Durum> durum, Onceki onceki)
{
    const bool yazildi = co_await durum->localStorage.anlikGoruntuyuYukle(std::move(onceki.depo));
    if (!yazildi)
        qWarning().noquote() << "Önceki sunucu ayarları geri yazılamadı.";
    if (!onceki.servisler)
        co_return;
    // The delete and the insert share one transaction, and the commit is reached only when both
    // worked. Two saved rows mean delete, insert two, commit; an empty saved list means delete and
    // commit.
    QevSqlite::Transaction tx;
    const bool geri = tx.ok() && durum->servisBilgisi.deleteAll().ok()
                      && (onceki.servisler->empty() || durum->servisBilgisi.bulkInsert(*onceki.servisler).ok())
                      && tx.commit().ok();
    if (!geri)
        qWarning().noquote() << "Önceki servis adresleri geri yazılamadı.";
}

// Fills the form from the sign-in record and returns whether the save may start without the user
// choosing an address.
bool QwServisAyar::mobilGirisKaydiniUygula(const Json &kayit)
{
    const Ortak &ortak = d->ortak;
    m_kullaniciAdi->setText(ortak.sifrecoz(toQString(QevAlan::metin(kayit, "KullaniciAdi").value_or(""))));
    m_sifre->setText(ortak.sifrecoz(toQString(QevAlan::metin(kayit, "Sifre").value_or(""))));
    QString adreslerMetni = QStringLiteral("[]");
    if (auto it = kayit.find("ServisAdresleri"); it != kayit.end() && it->is_string())
        adreslerMetni = QString::fromStdString(it->get<std::string>());
    // Parsing without exceptions: a text that is not JSON gives a discarded value, which is no
    // array, so the current list and address stay as they are.
    const Json liste = Json::parse(toStd(ortak.sifrecoz(adreslerMetni)), nullptr, false);
    bool kaydet = false;
    if (liste.is_array()) {
        m_servisListesi = liste;
        // With one address there is nothing to choose, so it goes into the input and the result is
        // true. With three, they are only listed, the result is false, and the user picks one and
        // presses save.
        if (liste.size() == 1) {
            if (liste[0].is_object() && liste[0].contains("Adres") && liste[0]["Adres"].is_string())
                m_adres->setText(QString::fromStdString(liste[0]["Adres"].get<std::string>()));
            kaydet = true;
        }
    }
    servisListesiCiz();
    return kaydet;
}

QCoro::Task<void> QwServisAyar::mobilGiris()
{
    // The form may be closed while the page is open, so it is checked before its inputs are
    // filled; the shared state keeps the dialog service alive until then.
    QPointer<QwServisAyar> self(this);
    std::shared_ptr<Durum> durum = d;
    const Json kayit = co_await durum->dialogs->showPageInModal(this, new MobilGirisPage);
    if (!self || !kayit.is_object())
        co_return;
    if (mobilGirisKaydiniUygula(kayit))
        servisAyarlariKaydet(this); // runs on its own, under the same guard as a press
}
