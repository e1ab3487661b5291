/*
 * Runs the counting screen: a lookup finds an item on the server, the form shows it as the current
 * item `m_urun`, and saving posts it as one count record. `stokAra` hands one hit to `detayEkle`
 * and several to `cokluSecim`; `kaydet` then takes the item, the warehouse `m_depo` and the
 * description from the members. `formuKur` draws whatever `m_urun` holds, so it has to run after
 * the item is set or cleared for the screen to follow. The page may be closed while a coroutine
 * waits, so a QPointer to it is tested after a co_await before members are used again.
 */
#include "sayimpage.h"

#include "business/bllbekleyengonderim.h"
#include "business/blldepo.h"
#include "business/bllresim.h"
#include "classes/ortak.h"
#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevaritmetik.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "gecmissayimlistesiwidget.h"
#include "ui/qwsayfatablosu.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "sayimback.h"
#include "ui/qwbutton.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <vector>
#include "ui/qwtema.h"
#include "classes/qevgorev.h"

namespace {

// Runs its step when the coroutine that holds it ends, whichever way it ends; `calistir`
// runs it earlier (once).
struct Sonunda
{
    std::function<void()> adim;
    void calistir()
    {
        // A moved-from std::function is left in an unspecified state, so the member is set to
        // nullptr before the call. A second `calistir`, or the destructor after an early one, then
        // finds nothing to run.
        if (auto a = std::move(adim)) {
            adim = nullptr;
            a();
        }
    }
    ~Sonunda() { calistir(); }
};


// The item row of an online hit (STOK_KARTI), else the row itself.
Json urunSatiri(const Json &satir)
{
    // A STOK_KARTI that is not an object, such as null, falls back to the row. The result is a
    // copy, so callers can add AMOUNT without changing the search result.
    if (const Json *k = QevAlan::bul(satir, "STOK_KARTI"); k && k->is_object())
        return *k;
    return satir;
}

} // namespace

// Builds the parts that stay for the life of the page; the count form is left to `formuKur`. The
// lookup and the warehouse choice start last and are not waited for, because they use the widgets
// and the `m_depo` set up before them.
SayimPage::SayimPage(qint64 stokRef, qint64 depoNr, QWidget *parent)
    : QWidget(parent), m_stokRef(stokRef), m_depoNr(depoNr), m_dialogs(QevDialogService::olustur()),
      m_http(std::make_shared<QevHttp>()), m_back(std::make_shared<FaturaFisIslemleriBack>()),
      m_ortakNative(std::make_unique<OrtakNative>())
{
    setObjectName(QStringLiteral("SayimPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    // Until `depoSec` settles on a row, the user's own warehouse number stands in, with an empty
    // name.
    m_depo = Json::object();
    m_depo["NR"] = QevAlan::deger(personel, "WAREHOUSE_REF");
    m_depo["NAME"] = "";

    m_aranan = new QwTextController(QString(), this);
    m_aciklama = new QwTextController(QString(), this);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    QWidget *baslik = QwUI::sayfaBasligi(this, Static::getLangData("sayim"));
    m_depoButonu = new QToolButton;
    m_depoButonu->setObjectName(QStringLiteral("depoButonu"));
    m_depoButonu->setAutoRaise(true);
    m_depoButonu->setCursor(Qt::PointingHandCursor);
    m_depoButonu->setStyleSheet(QStringLiteral("QToolButton{color:#E0E0E0;border:none;padding:4px 8px;}"));
    connect(m_depoButonu, &QToolButton::clicked, this, [this] { QevGorev::baslat(depoSec()); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addStretch(1);
        h->addWidget(m_depoButonu);
    }
    v->addWidget(baslik);

    m_seriButonu = new QToolButton;
    m_seriButonu->setObjectName(QStringLiteral("seriOkumaButonu"));
    m_seriButonu->setToolTip(QString::fromUtf8("Seri okuma"));
    m_seriButonu->setAutoRaise(true);
    m_seriButonu->setIconSize(QSize(24, 24));
    connect(m_seriButonu, &QToolButton::clicked, this, [this] { QevGorev::baslat(seriMode()); });
    seriButonuCiz();
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.leading = m_seriButonu;
    s.onSubmit = [this](const QString &metin) { QevGorev::baslat(stokAra(metin)); };
    s.iconItems << QwSearchIconItem{QwEkranIkonu::ikon(QStringLiteral("camera"), QwTema::anaRenk(), 24), QwTema::anaRenk(),
                                    QStringLiteral("kamera"), QStringLiteral("Barkod okut")};
    s.onIconItem = [this](const QString &id) {
        if (id == QLatin1String("kamera"))
            QevGorev::baslat(barkodOkut());
    };
    m_arama = new QwSearchBar(s, this);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    m_govde = new QStackedWidget;
    auto *bos = new QWidget;
    auto *bv = new QVBoxLayout(bos);
    auto *sec = new QwButton(true, Static::getLangData("urun_sec"), [this] { urunSec(); },
                             QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 20));
    sec->setObjectName(QStringLiteral("urunSecButonu"));
    m_urunSecButonu = sec;
    bv->addStretch(1);
    bv->addWidget(sec, 0, Qt::AlignCenter);
    bv->addStretch(1);
    // The order of the two pages matters: `formuKur` switches by index, 0 for this empty page and
    // 1 for the form.
    m_govde->addWidget(bos);
    m_formAlani = new QScrollArea;
    m_formAlani->setObjectName(QStringLiteral("sayimFormu"));
    m_formAlani->setFrameShape(QFrame::NoFrame);
    m_formAlani->setWidgetResizable(true);
    m_govde->addWidget(m_formAlani);
    v->addWidget(m_govde, 1);

    ustCubukCiz();
    // The empty text leaves the item to be named by `m_stokRef`, which `stokAra` passes on as
    // `stokID`.
    if (m_stokRef > 0)
        QevGorev::baslat(stokAra(QString()));
    QevGorev::baslat(depoSec());
}

SayimPage::~SayimPage() = default;

SayimPage *SayimPage::argumanlardan(const Json &a)
{
    // A missing or unreadable argument becomes -1, which means none. The two are tested
    // differently later: the item needs a value above 0, while 0 is accepted as a warehouse
    // number.
    return new SayimPage(QevAlan::tamKismiMetinDahil(a, "sayimListesi").value_or(-1),
                         QevAlan::tamKismiMetinDahil(a, "depo").value_or(-1));
}

// ---- Drawing ----------------------------------------------------------------------------

void SayimPage::ustCubukCiz() { m_depoButonu->setText(QevAlan::duzMetin(m_depo, "NAME")); }

void SayimPage::seriButonuCiz()
{
    m_seriButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("document_scanner"), m_seriOkuma ? QwTema::kPembe : QwTema::kGri, 24));
    m_seriButonu->setChecked(m_seriOkuma);
}

// Puts the caret back in the search field, so that the next barcode can be scanned without a
// click.
void SayimPage::aramaOdakla()
{
    if (QWidget *e = m_arama->textEditor())
        e->setFocus();
}

// Rebuilds the count form from nothing for `m_urun`, or shows the empty page when there is no
// item. Each call replaces the form's widgets, so a pointer got from `miktarAlani()` or its like
// must not be kept across calls. The quantity controller is a child of the form and goes with it;
// the new one starts from AMOUNT, or from 1 when there is none.
void SayimPage::formuKur()
{
    // Cleared first, so that the getters give null and not pointers into the old form when no item
    // follows.
    m_miktar = nullptr;
    m_miktarAlani = nullptr;
    m_klavyeButonu = nullptr;
    m_kaydetButonu = nullptr;
    m_iptalButonu = nullptr;
    m_stokEtiketi = nullptr;
    m_gecmis = nullptr;
    // The deletion is deferred because the call can come from a button of this very form: cancel
    // runs `iptal`, which rebuilds while the button's click is still being handled.
    if (m_form) {
        m_form->hide();
        m_form->deleteLater();
    }
    if (!m_urun) {
        m_govde->setCurrentIndex(0);
        return;
    }
    const Json &u = *m_urun;
    auto *form = new QWidget;
    m_form = form;
    auto *v = new QVBoxLayout(form);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(8);

    // 1. The picture.
    if (auto *resim = qobject_cast<QWidget *>(BllResim::resimGetirWidget(QevAlan::deger(u, "LOGICALREF"), 1, 200))) {
        resim->setFixedHeight(300);
        v->addWidget(resim);
    }
    // 2. The item.
    auto *ad = new QLabel(QevAlan::duzMetin(u, "NAME"));
    ad->setObjectName(QStringLiteral("urunAdi"));
    QFont kalin = ad->font();
    kalin.setBold(true);
    ad->setFont(kalin);
    ad->setWordWrap(true);
    v->addWidget(ad);
    // The object names are the keys in lower case: name2, name3 and code.
    for (const char *alan : {"NAME2", "NAME3", "CODE"}) {
        auto *l = new QLabel(QevAlan::duzMetin(u, alan));
        l->setObjectName(QString::fromLatin1(alan).toLower());
        v->addWidget(l);
    }
    // 3. The quantity.
    m_miktar = new QwTextController(SayimBack::sayiMetni(QevAlan::deger(u, "AMOUNT"), QStringLiteral("1")), form);
    QwInputField::Secenekler ms;
    ms.controller = m_miktar;
    ms.keyboardType = m_metinKlavyesi ? QwKlavyeTuru::Metin : QwKlavyeTuru::OndalikSayi;
    // Typing keeps AMOUNT in step, but an emptied field leaves the last value there.
    // `kaydetDugmesi` therefore goes by the field's text and not by this value.
    ms.onChange = [this](const QString &metin) {
        if (m_urun && !metin.isEmpty())
            (*m_urun)["AMOUNT"] = Ortak::inputFormatMoney(metin);
    };
    ms.onSubmit = [this](const QString &metin) {
        if (m_urun)
            (*m_urun)["AMOUNT"] = Ortak::calculateFormatMoney(metin);
    };
    auto *miktarSatiri = new QHBoxLayout;
    m_miktarAlani = new QwInputField(ms);
    m_miktarAlani->setObjectName(QStringLiteral("miktarAlani"));
    miktarSatiri->addWidget(m_miktarAlani, 1);
    m_klavyeButonu = new QToolButton;
    m_klavyeButonu->setObjectName(QStringLiteral("klavyeButonu"));
    m_klavyeButonu->setAutoRaise(true);
    m_klavyeButonu->setText(QStringLiteral("abc"));
    m_klavyeButonu->setStyleSheet(
        QStringLiteral("QToolButton{color:%1;font-weight:600;}").arg((m_metinKlavyesi ? QwTema::kMavi : QwTema::kGri).name()));
    // The handler outlives this function, so it keeps its own copy of `ms` and changes the
    // keyboard type in it. The copy points to the same controller, which holds the typed text. The
    // choice itself is a member of the page and so carries over to the next item's form.
    connect(m_klavyeButonu, &QToolButton::clicked, this, [this, ms]() mutable {
        m_metinKlavyesi = !m_metinKlavyesi;
        ms.keyboardType = m_metinKlavyesi ? QwKlavyeTuru::Metin : QwKlavyeTuru::OndalikSayi;
        m_miktarAlani->yenidenKur(ms);
        m_klavyeButonu->setStyleSheet(
            QStringLiteral("QToolButton{color:%1;font-weight:600;}").arg((m_metinKlavyesi ? QwTema::kMavi : QwTema::kGri).name()));
    });
    miktarSatiri->addWidget(m_klavyeButonu);
    v->addLayout(miktarSatiri);
    // 4. The stock as the search gave it.
    m_stokEtiketi = new QLabel(Static::getLangData("depo_stok_miktari") +
                               SayimBack::sayiMetni(QevAlan::deger(u, "CIKIS"), QStringLiteral("0")));
    m_stokEtiketi->setObjectName(QStringLiteral("stokEtiketi"));
    v->addWidget(m_stokEtiketi);
    // 5. The description.
    QwInputField::Secenekler as;
    // This controller belongs to the page and not to the form, so the description survives a
    // rebuild and a cancel; a successful save clears it.
    as.controller = m_aciklama;
    as.hintText = QStringLiteral("Açıklama");
    auto *aciklama = new QwInputField(as);
    aciklama->setObjectName(QStringLiteral("aciklamaAlani"));
    v->addWidget(aciklama);
    // 6. Cancel and save.
    auto *butonlar = new QHBoxLayout;
    QwButton::Stil turuncu;
    turuncu.arkaPlan = QwTema::kTuruncu;
    auto *iptalB = new QwButton(true, Static::getLangData("iptal"), [this] { iptal(); },
                                QwEkranIkonu::ikon(QStringLiteral("cancel"), Qt::white, 20), turuncu);
    iptalB->setObjectName(QStringLiteral("iptalButonu"));
    m_iptalButonu = iptalB;
    auto *kaydetB = new QwButton(true, Static::getLangData("kaydet"), [this] { QevGorev::baslat(kaydetDugmesi()); },
                                 QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 20));
    kaydetB->setObjectName(QStringLiteral("kaydetButonu"));
    m_kaydetButonu = kaydetB;
    butonlar->addWidget(iptalB, 1);
    butonlar->addWidget(kaydetB, 1);
    v->addLayout(butonlar);
    // 7. The item's count history, scrolled sideways.
    auto *gecmisBasligi = new QLabel(Static::getLangData("son_sayim_islemleri"));
    gecmisBasligi->setFont(kalin);
    v->addWidget(gecmisBasligi);
    auto *kart = new QFrame;
    kart->setObjectName(QStringLiteral("gecmisKarti"));
    kart->setStyleSheet(QStringLiteral("#gecmisKarti{background:white;border:1px solid #E0E0E0;border-radius:6px;}"));
    auto *kv = new QVBoxLayout(kart);
    kv->setContentsMargins(0, 0, 0, 0);
    auto *yatay = new QScrollArea;
    yatay->setFrameShape(QFrame::NoFrame);
    yatay->setWidgetResizable(true);
    yatay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An item without a readable LOGICALREF passes -1.
    m_gecmis = new GecmisSayimListesiWidget(QevAlan::tamKismiMetinDahil(u, "LOGICALREF").value_or(-1));
    yatay->setWidget(m_gecmis);
    yatay->setMinimumHeight(160);
    kv->addWidget(yatay);
    v->addWidget(kart);
    v->addStretch(1);

    // The scroll area takes ownership of the form and deletes the widget it held before. An old
    // form still waiting for its deferred deletion goes here, and the QPointer `m_form` already
    // points to the new one.
    m_formAlani->setWidget(form);
    m_govde->setCurrentIndex(1);
}

// ---- Lookup -------------------------------------------------------------------------------

QCoro::Task<void> SayimPage::stokAra(std::optional<QString> aranan)
{
    QPointer<SayimPage> self(this);
    // The end step holds this handle too, so the overlay can still be closed after the page is
    // gone.
    const std::shared_ptr<QevDialogService::Yukleniyor> yukleniyor = m_dialogs->showLoading(this);
    // The overlay closes and the running flag clears on every way out.
    Sonunda son{[self, yukleniyor] {
        if (yukleniyor)
            yukleniyor->kapat();
        if (self)
            self->m_aramaSuruyor = false;
    }};

    // Only a missing argument reads the search field; an empty string is an argument and is used
    // as it is.
    QString metin = aranan ? *aranan : m_aranan->text();
    double miktar = 1.0;
    const FaturaFisIslemleriPage::AramaCozumu c =
        FaturaFisIslemleriPage::aramaMetniCoz(metin, false, QevAlan::sistemAyari("TERAZI_AYAR"));
    if (c.hataliBarkod) {
        QevGorev::baslat(m_dialogs->showAlert(this, QStringLiteral("Uyarı"), QStringLiteral("Hatalı barkod"), false));
    } else if (c.miktar) {
        // A scale barcode replaces both parts: if it splits into a code and 0.75, the code alone
        // is searched and a single hit gets AMOUNT 0.75. Without one the quantity stays 1.
        miktar = *c.miktar;
        metin = c.kod;
    }

    // The lookup reports failure through this flag, which keeps a failed request apart from an
    // empty result. Flag and arguments live in the coroutine's frame, so the pointer stays valid
    // across the co_await.
    bool basarisiz = false;
    FisStokAraArgs args;
    args.online = true;
    args.stokID = int(m_stokRef);
    args.basarisiz = &basarisiz;
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_back;
    auto arama = back->stokAra(metin, 2, args);
    Json sonuclar = co_await std::move(arama);
    if (!self)
        co_return;
    if (basarisiz) {
        // Run early, since the end step would otherwise wait until the user has closed the error
        // dialog, with the overlay still up.
        son.calistir();
        // A service owned by the coroutine lasts until the dialog is answered, while `m_dialogs`
        // would go with the page.
        const auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    if (sonuclar.size() == 1) {
        Json urun = urunSatiri(sonuclar.front());
        urun["AMOUNT"] = miktar;
        auto ekle = detayEkle(std::move(urun));
        co_await std::move(ekle);
    } else if (sonuclar.empty()) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("urun_bulunamadi"), 2000));
        m_ortakNative->sesCal(hataSesi());
        // The text that found nothing is dropped, so the next scan does not land behind it.
        m_aranan->clear();
    } else {
        // The picker is a page of the navigator: an overlay left above it would take every
        // click and key meant for it, so the lookup's overlay goes before it is pushed.
        if (yukleniyor)
            yukleniyor->kapat();
        // Only the overlay was closed above; the rest of the end step waits for this coroutine to
        // end. A lookup started by `urunSec` therefore keeps that button blocked until the picker
        // and its saves are done.
        auto secim = cokluSecim(std::move(sonuclar));
        co_await std::move(secim);
    }
}

// Opens the stock list on the hits already found and waits for the pick. One row goes on like a
// single hit through `detayEkle`, several are saved together after a confirmation, and no pick is
// told like a search without a hit.
QCoro::Task<void> SayimPage::cokluSecim(Json satirlar)
{
    QPointer<SayimPage> self(this);
    Json arg = Json::object();
    arg["sayfaModu"] = 1;
    arg["hazirSonuclar"] = std::move(satirlar);
    arg["cokluSecimModu"] = true;
    arg["onlineArama"] = true;
    arg["belgeTuru"] = 2;
    arg["haricUrunler"] = Json::array();
    QWidget *liste = QwSayfaTablosu::sayfa(stokListeSayfasi(), arg);
    if (!liste) {
        const auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    // No overlay while the picker is shown: it is the page the user works on.
    Json secilenler = co_await Ortak::navPush(this, liste);
    if (!self)
        co_return;
    // A result that is not an array is read as nothing picked.
    if (!secilenler.is_array())
        secilenler = Json::array();

    if (secilenler.empty()) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("urun_bulunamadi"), 2000));
        m_ortakNative->sesCal(hataSesi());
        co_return;
    }
    // The picker's quantity sits on the row, beside STOK_KARTI, so it is read from `s` and not
    // from the unwrapped item. A row with EKLENEN_MIKTAR 3 becomes its inner item with AMOUNT 3.
    auto secilen = [](const Json &s) {
        Json u = urunSatiri(s);
        u["AMOUNT"] = QevAlan::deger(s, "EKLENEN_MIKTAR");
        return u;
    };
    if (secilenler.size() == 1) {
        auto ekle = detayEkle(secilen(secilenler.front()));
        co_await std::move(ekle);
        co_return;
    }

    const QString soru = QString::number(secilenler.size()) +
                         QStringLiteral("  adet ürünün sayımı toplu olarak eklenecektir. Onaylıyor musunuz?");
    const auto dialogs = QevDialogService::olustur();
    auto soruGorevi = dialogs->showAlert(this, QStringLiteral("Uyarı"), soru, true);
    const bool evet = co_await std::move(soruGorevi);
    if (!self || !evet)
        co_return;
    // Each record is built from its own row as it is sent; the replies come as they come.
    std::vector<QCoro::Task<bool>> gonderilen;
    for (const Json &s : secilenler) {
        // A QCoro task starts running when it is called, and `kaydet` builds its record from
        // `m_urun` before it first waits. That is why the next row may overwrite the member while
        // earlier saves are still under way.
        m_urun = secilen(s);
        QCoro::Task<bool> g = kaydet();
        gonderilen.push_back(std::move(g));
        if (!self)
            co_return;
    }
    // The loop changed only the member, so the form is drawn here for the last row, unless a
    // finished save has already cleared it.
    if (m_urun)
        formuKur();
    // The requests are already running, so waiting in order does not hold up the later ones. The
    // results are not looked at, because `kaydet` tells the user of a failure itself.
    for (QCoro::Task<bool> &g : gonderilen) {
        QCoro::Task<bool> t = std::move(g);
        co_await std::move(t);
    }
}

QCoro::Task<void> SayimPage::detayEkle(Json urun)
{
    QPointer<SayimPage> self(this);
    // Outside serial-read mode nothing is sent yet: the item waits in the form for the save
    // button.
    if (!m_seriOkuma) {
        m_urun = std::move(urun);
        m_aranan->clear();
        formuKur();
        co_return;
    }
    m_urun = std::move(urun);
    // Copied before the save, because a successful `kaydet` empties `m_urun`.
    const QString ad = QevAlan::duzMetin(*m_urun, "NAME");
    // `kaydet` is called directly, since no form was built for this item and its quantity is
    // AMOUNT, not a field's text.
    auto kayit = kaydet();
    const bool tamam = co_await std::move(kayit);
    if (!self || !tamam)
        co_return;
    QevGorev::baslat(m_dialogs->snackBar(QStringLiteral("Bilgi"), ad + QStringLiteral("' (1) sayım listesine eklendi."), 1000));
}

namespace {
// A counted quantity: above 0, within the checked field's range.
Ortak::GirilenSayiKurali miktarKurali()
{
    Ortak::GirilenSayiKurali k;
    k.alanAdi = QStringLiteral("Miktar");
    k.sifirOlabilir = false;
    return k;
}
} // namespace

// The field's text overrides whatever typing last left in AMOUNT: a field showing 2+3 stores 5 and
// saves that.
QCoro::Task<bool> SayimPage::kaydetDugmesi()
{
    if (!m_urun)
        co_return false;
    // What the field shows is what is counted: a number, or an arithmetic text that
    // computes to one; anything else is said and nothing is sent.
    if (m_miktar) {
        const Ortak::GirilenSayi miktar = QevAritmetik::girilenSayiVeyaIslem(m_miktar->text(), miktarKurali());
        // On a refusal the item and the field stay as they are, so the text can be corrected.
        if (!miktar.deger) {
            m_ortakNative->sesCal(hataSesi());
            QevGorev::baslat(m_dialogs->showAlert(this, QStringLiteral("Uyarı"), miktar.hata, false));
            co_return false;
        }
        (*m_urun)["AMOUNT"] = *miktar.deger;
    }
    auto kayit = kaydet();
    co_return co_await std::move(kayit);
}

// Checks the quantity, builds the record, stores it with its identity, sends it, and removes the
// stored copy once the server has taken it. It gives false without sending when there is no item,
// the quantity breaks the rule or the copy cannot be written.
QCoro::Task<bool> SayimPage::kaydet()
{
    QPointer<SayimPage> self(this);
    if (!m_urun)
        co_return false;
    // A quantity that came with the item (a scale label, the picker) is held to the same rule.
    const std::optional<double> gelen = QevAlan::ondalikMetinDahil(*m_urun, "AMOUNT");
    // A missing, unreadable or infinite AMOUNT is checked as 1. Others are written with six
    // decimals first, so 0.75 is judged as 0.750000, and 0.0000001 turns into 0.000000 and is
    // refused like 0.
    const Ortak::GirilenSayi miktar =
        Ortak::girilenSayi(gelen && std::isfinite(*gelen) ? QString::number(*gelen, 'f', 6) : QStringLiteral("1"), miktarKurali());
    if (!miktar.deger) {
        m_ortakNative->sesCal(hataSesi());
        QevGorev::baslat(m_dialogs->showAlert(this, QStringLiteral("Uyarı"), miktar.hata, false));
        co_return false;
    }
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    const QString aciklama = m_aciklama->text();
    // The record is fixed here, before the first co_await; later changes to the item, the
    // warehouse or the description do not reach it.
    const Json kayitFormu = SayimBack::sayimKaydi(*m_urun, personel, m_depo, aciklama);
    // The entry keeps one identity until the server is known to hold it: the same entry
    // pressed again after an answer that did not come goes under it, and the server books
    // an identity once. Written before the request goes.
    BllBekleyenGonderim bekleyen(QStringLiteral("sayimKaydiBekleyen"));
    const std::optional<Json> onceki = bekleyen.kayit();
    // The whole form is compared: a difference in one field, or a stored entry with an empty GUID,
    // leads to a new identity.
    QString guid = onceki && QevAlan::deger(*onceki, "FORM") == kayitFormu ? QevAlan::duzMetin(*onceki, "GUID")
                                                                          : QString();
    if (guid.isEmpty())
        guid = Ortak::createGuid();
    Json bekleyenKayit = Json::object();
    bekleyenKayit["GUID"] = toStd(guid);
    bekleyenKayit["FORM"] = kayitFormu;
    auto yaz = bekleyen.yaz(std::move(bekleyenKayit));
    const bool yazildi = co_await std::move(yaz);
    if (!self)
        co_return false;
    // Without the stored identity a retry could not be recognised as the same entry, so nothing is
    // sent.
    if (!yazildi) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000));
        co_return false;
    }
    // The guid goes only into the copy that is sent. FORM is stored without it, or a later equal
    // entry would never match.
    Json form = kayitFormu;
    form["guid"] = toStd(guid);
    const std::shared_ptr<QevHttp> http = m_http;
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    auto istek = http->httpPost(QStringLiteral("/Malzeme/SayimKaydiEkle"), form, s);
    const IslemSonucu sonuc = co_await std::move(istek);
    // This comes before the page check, so the stored copy goes even if the page was closed
    // meanwhile. Left behind, it would lend its guid to the next equal entry, which the server
    // would take for the one already booked.
    if (sonuc.basarili()) {
        auto sil = bekleyen.sil();
        co_await std::move(sil);
    }
    if (!self)
        co_return sonuc.basarili();
    if (!sonuc.basarili()) {
        // The item stays for another try; the user hears and sees that it was not counted.
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000));
        m_ortakNative->sesCal(hataSesi());
        co_return false;
    }
    // The item is cleared before `formuKur`, which then shows the empty page, and the focus
    // returns to the search field for the next item.
    m_urun.reset();
    m_aranan->clear();
    m_aciklama->clear();
    formuKur();
    aramaOdakla();
    QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 2000));
    co_return true;
}

// ---- Switches, camera and warehouse -------------------------------------------------------

void SayimPage::urunSec()
{
    if (m_aramaSuruyor)
        return;
    // Set before the call, because `stokAra` starts at once and clears the flag when it ends. Set
    // afterwards, a lookup that ended immediately would leave the button blocked.
    m_aramaSuruyor = true;
    QevGorev::baslat(stokAra());
}

// The texts of the search field and the description are left alone.
void SayimPage::iptal()
{
    m_urun.reset();
    formuKur();
}

QCoro::Task<void> SayimPage::seriMode()
{
    QPointer<SayimPage> self(this);
    // Switching off needs no question. Switching on is confirmed, because from then on a single
    // hit is sent without a press of the save button.
    if (m_seriOkuma) {
        m_seriOkuma = false;
        seriButonuCiz();
        co_return;
    }
    const auto dialogs = QevDialogService::olustur();
    auto soru = dialogs->showAlert(this, QStringLiteral("Uyarı"),
                                   QStringLiteral("Seri okuma modu aktif edilecektir. Onaylıyor musunuz?"), true);
    const bool evet = co_await std::move(soru);
    if (!self || !evet)
        co_return;
    m_seriOkuma = true;
    seriButonuCiz();
}

QCoro::Task<void> SayimPage::barkodOkut()
{
    QPointer<SayimPage> self(this);
    const QString kod = co_await Ortak::barcodeScanner();
    // An empty code means nothing was read; going on would start a search with an empty text.
    if (!self || kod.isEmpty())
        co_return;
    auto arama = stokAra(kod);
    co_await std::move(arama);
}

QCoro::Task<void> SayimPage::depoSec()
{
    QPointer<SayimPage> self(this);
    // The opener's warehouse takes the place of the user's own as the preselection, even if the
    // dialog is then dismissed.
    if (m_depoNr >= 0)
        m_depo["NR"] = m_depoNr;
    const Rows depolar = BllDepo().yetkiliDepolariGetir();
    if (depolar.empty())
        co_return;
    std::optional<Json> secilen;
    // A single authorised warehouse is not asked about, but it is taken only if its number
    // matches: with NR 3 selected and only 5 authorised, the selection stays at 3.
    if (depolar.size() >= 2) {
        auto soru = SayimBack::depoSor(this, Static::getLangData("depo_seciniz"), depolar);
        secilen = co_await std::move(soru);
        if (!self)
            co_return;
    }
    // A dismissed dialog, or an answer that names no warehouse, keeps the number; a number
    // of no row keeps the whole selection.
    if (!secilen) {
        // Two empty optionals compare equal, so `nr` is tested as well; otherwise a selection
        // without a number would match a row without one.
        const std::optional<qint64> nr = QevAlan::tamKismiMetinDahil(m_depo, "NR");
        for (const Json &d : depolar)
            if (nr && QevAlan::tamKismiMetinDahil(d, "NR") == nr) {
                secilen = d;
                break;
            }
    }
    if (!secilen)
        co_return;
    // The whole row is taken, so number and name come from the same warehouse.
    m_depo = *secilen;
    ustCubukCiz();
}
