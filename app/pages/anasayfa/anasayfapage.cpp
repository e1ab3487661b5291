/*
 * Builds the home screen: tabs of page tiles with count badges, a drawer with the same pages as
 * rows, and a bottom bar with the sync age and the connection state. `sayfalariAyarla` turns the
 * user's menu, the fixed entries and the dynamic pages into `m_menuler` and `m_sekmeler`, and
 * `ciz` rebuilds the widgets from those two. A recount in `bekleyenGonderilmeyenFisler` fills
 * `m_sayac` and goes through the same path, so new badges mean new tiles. One timer for the whole
 * process sends and receives data, stores the position and refreshes the screen created last.
 * `arayuzKur` has to run before the first `ciz`, which fills the containers it makes.
 */
#include "anasayfapage.h"

#include "business/bllclientgeopos.h"
#include "business/blldinamiksayfa.h"
#include "business/bllsiparisbaslik.h"
#include "business/blltahsilatodeme.h"
#include "business/view/bllviewsiparisdetay.h"
#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevboolnotifier.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevrotalar.h"
#include "classes/ortak.h"
#include "classes/static.h"
#include "classes/statictablolar.h"
#include "classes/sync.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "models/m_firma.h"
#include "pages/kullanici_islemleri/kullanicibilgipage.h"
#include "ui/qwekranikonu.h"
#include "ui/qwikon.h"
#include "ui/qwmenuikonu.h"
#include "ui/qwsmallcard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <map>
#include <memory>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {
// State shared by all home screens of the process. `sonEkran` is a QPointer, so it turns null by
// itself when that screen is destroyed and the timer's callback can test it.
struct Surec
{
    QTimer *zamanlayici = nullptr;
    QPointer<AnasayfaPage> sonEkran;
};
Surec &surec()
{
    static Surec s;
    return s;
}

// The fixed entries after the user's pages.
Json sabitGiris(int id, const char *ikon, const char *ad, const char *component)
{
    return Json{{"PAGE_ID", id}, {"PAGE_ION_ICON", ikon}, {"PAGE_NAME", ad}, {"PAGE_COMPONENT", component}};
}

// The glyph of a tile or drawer row, with the colour of its component.
QIcon menuIkonu(Json &menu, int boyut) { return QwMenuIkonu::ikon(menu, boyut); }

// Dynamic pages share one component name, so their title is the row's own PAGE_NAME. Other rows
// use the component name as the language key, which means the PAGE_NAME given to a fixed entry
// such as "Ajanda" is not what the tile shows.
QString menuBasligi(const Json &menu)
{
    const QString component = QevAlan::jsonMetni(menu, "PAGE_COMPONENT");
    if (component == QLatin1String("DYNAMIC_PAGE"))
        return QevAlan::jsonMetni(menu, "PAGE_NAME");
    return Static::getLangData(component);
}

// Tells whether a menu row belongs to a tab. The ITEMS of tab 3 are PAGE_ID values, because the
// component name cannot tell one dynamic page from another; the ITEMS of the other tabs are
// component names. A row in `m_menuler` that matches no tab gets neither a tile nor a drawer row.
bool sekmedeMi(const Json &sekme, const Json &menu)
{
    const Json &items = sekme["ITEMS"];
    if (sekme.value("ID", 0) == 3) {
        const Json &id = menu.contains("PAGE_ID") ? menu["PAGE_ID"] : Json();
        return std::find(items.begin(), items.end(), id) != items.end();
    }
    const Json component = menu.value("PAGE_COMPONENT", Json());
    return std::find(items.begin(), items.end(), component) != items.end();
}

// The warning for a page row whose icon name the icon table does not know, once per name.
void bilinmeyenIkonuBildir(const Json &menu)
{
    static QSet<QString> bildirilen;
    QString ad;
    // The first of the two fields with a text gives the name, PAGE_ION_ICON before PAGE_FA_ICON.
    // If both are empty the empty name is remembered like any other, so such rows are reported
    // once together.
    for (const char *alan : {"PAGE_ION_ICON", "PAGE_FA_ICON"})
        if (ad.isEmpty())
            ad = QevAlan::duzMetin(menu, alan);
    if (bildirilen.contains(ad))
        return;
    bildirilen.insert(ad);
    qWarning().noquote() << QStringLiteral("Sayfa simgesi tanınmıyor (\"%1\"); %2 genel simgeyle gösteriliyor.")
                                .arg(ad, QevAlan::duzMetin(menu, "PAGE_COMPONENT"));
}

// A number cut to its whole part; the smallest int for anything else.
int sayi(const Json &v) { return int(QevAlan::tamKismi(v).value_or(std::numeric_limits<int>::min())); }
} // namespace

// The order matters: `arayuzKur` makes the containers that `ciz`, called at the end of
// `sayfalariAyarla`, fills. Nothing is counted here; badges change when
// `bekleyenGonderilmeyenFisler` runs, for instance on a timer tick or after a send.
AnasayfaPage::AnasayfaPage(QWidget *parent)
    : QWidget(parent), m_dialogs(QevDialogService::olustur()), m_localStorage(std::make_unique<QevLocalStorage>()),
      m_sync(std::make_unique<Sync>())
{
    setObjectName(QStringLiteral("AnasayfaPage"));
    zamanlayiciKur();
    surec().sonEkran = this;
    arayuzKur();
    sayfalariAyarla();
}

AnasayfaPage::~AnasayfaPage() = default;

// ---- Menus ---------------------------------------------------------------------------

void AnasayfaPage::sayfalariAyarla()
{
    m_sekmeler = Json::array();
    m_menuler = Json::array();

    // The row order of `m_menuler` is the tile order within a tab: the user's pages first, then
    // the fixed entries, then the dynamic pages.
    const Json anaMenu = Yetki::anaMenuListesi();
    bool rotaVar = false;
    for (const Json &m : anaMenu)
        if (m.is_object() && m.value("PAGE_COMPONENT", Json()) == "RotaPage")
            rotaVar = true;
    // A page whose icon the icon table does not know still gets its tile, with the
    // generic icon; the log says so once for each such name.
    for (const Json &m : anaMenu) {
        if (!m.is_object())
            continue;
        if (!Static::menudeGosterilir(m))
            bilinmeyenIkonuBildir(m);
        m_menuler.push_back(m);
    }

    // The agenda is offered only to a user whose own menu holds RotaPage. The fixed entries carry
    // negative PAGE_ID values.
    if (rotaVar)
        m_menuler.push_back(sabitGiris(-101, "calendar", "Ajanda", "AjandaPage"));
    m_menuler.push_back(sabitGiris(-100, "bildirim", "Bildirimler", "bildirimPage"));
    m_menuler.push_back(sabitGiris(-99, "cikis", "Çıkış", "girisPage"));
    m_menuler.push_back(sabitGiris(-98, "numaralandirma", "Numarala", "BelgeNumaralandirmaPage"));
    m_menuler.push_back(sabitGiris(-97, "fa fa-watch", "Bekleyen fişler", "BekleyenFislerPage"));
    m_menuler.push_back(sabitGiris(-96, "error", "Hatalı Fişler", "HataliFislerPage"));
    // A missing or non-numeric LOGO_MODEL gives an empty optional, which does not equal 2, so the
    // entry is left out.
    if (QevAlan::tamKismi(QevAlan::sistemAyari("LOGO_MODEL")) == 2)
        m_menuler.push_back(sabitGiris(-95, "error", "Rest Log Kayıtları", "RestLogKayitlari"));

    // ITEMS acts as a filter, not as a source of tiles: a name listed here shows up only if
    // `m_menuler` has a row for it and `sayfaVar` finds its page. A new page therefore needs its
    // component name in one of these lists as well as a menu row and a route.
    m_sekmeler.push_back(Json{
        {"ID", 1},
        {"TAB", {{"IKON", "app_registration"}, {"ETIKET", "islemler"}}},
        {"NAME", "İşlemler"},
        {"ITEMS", Json::array({"MusteriListePage", "StokListePage", "DepoStoklariPage", "SyncPage", "AyarlarPage",
                               "RotaPage", "SayimIslemleriPage", "SiparisOnaylamaPage", "PerakendeIslemleriPage",
                               "UretimAnaSayfaPage", "ZiyaretAnasayfaPage", "SevkIslemleriPage", "MarketPage",
                               "AnaRaporlarPage", "GunSonuPage", "YonetimKisayollarPage", "TupGazIslemAnasayfaPage",
                               "girisPage", "bildirimPage", "AjandaPage", "SevkVeDagitimPage", "SayimPage",
                               "SayimListesiPage", "SayilmayanUrunlerPage", "seriLotSayimPage", "FiyatKontrolPage",
                               "Musteri360Page", "DinamikSayfalarPage", "YaziciTasarimlariPage"})}});
    m_sekmeler.push_back(Json{
        {"ID", 2},
        {"TAB", {{"IKON", "receipt"}, {"ETIKET", "fisler"}}},
        {"NAME", "Fişler"},
        {"ITEMS", Json::array({"SiparislerPage", "IrsaliyelerPage", "FaturalarPage", "TahsilatlarPage", "TekliflerPage",
                               "BelgeNumaralandirmaPage", "BekleyenFislerPage", "TalepFisleriPage", "HataliFislerPage",
                               "RestLogKayitlari"})}});

    // The dynamic pages: a tab of their own, never in the drawer.
    const Rows dinamik = BllDinamikSayfa().dinamikSayfalariGetir();
    // Without dynamic pages there is no third tab at all, so the number of tabs can change between
    // two calls; `ciz` checks the selected index for that reason.
    if (!dinamik.empty()) {
        Json idler = Json::array();
        for (const Json &d : dinamik) {
            idler.push_back(d.value("PAGE_ID", Json()));
            m_menuler.push_back(d);
        }
        m_sekmeler.push_back(Json{{"ID", 3},
                                  {"TAB", {{"IKON", "dynamic_feed"}, {"ETIKET", "DinamikSayfalarPage"}}},
                                  {"NAME", "DYNAMIC_PAGE"},
                                  {"ITEMS", std::move(idler)}});
    }
    ciz();
}

// The badge number of a component. No value means the component has no counter, while 0 means it
// has one with nothing waiting; `bWidget` draws no badge in either case.
std::optional<int> AnasayfaPage::rozetSayisi(const QString &c) const
{
    if (c == QLatin1String("BekleyenFislerPage"))
        return m_sayac.bekleyen;
    if (c == QLatin1String("SiparislerPage"))
        return m_sayac.siparis;
    if (c == QLatin1String("IrsaliyelerPage"))
        return m_sayac.irsaliye;
    if (c == QLatin1String("FaturalarPage"))
        return m_sayac.fatura;
    if (c == QLatin1String("TahsilatlarPage"))
        return m_sayac.tahsilat;
    if (c == QLatin1String("HataliFislerPage"))
        return m_sayac.hatali;
    return std::nullopt;
}

// ---- Counting --------------------------------------------------------------------------

QCoro::Task<void> AnasayfaPage::bekleyenGonderilmeyenFisler()
{
    // Each count is one aggregate of the database over an index (the documents' history
    // grows every day; their rows are never read for a badge). Each step keeps what it
    // reached when a later one fails.
    if (auto n = BllViewSiparisDetay().bekleyenCariSayisi())
        m_sayac.bekleyen = *n;
    else
        qWarning().noquote() << "Bekleyen belgeler sayılamadı:" << n.error();

    if (auto t = BllTahsilatOdeme().gonderilmeyenSayisi())
        m_sayac.tahsilat = *t;
    else
        qWarning().noquote() << "Gönderilmeyen tahsilatlar sayılamadı:" << t.error();

    int bekleyenBelge = 0;
    bool belgelerOkundu = false;
    BllSiparisBaslik basliklar;
    if (auto b = basliklar.gonderilmeyenSayilari()) {
        int siparis = 0, fatura = 0, irsaliye = 0;
        // Types 1, 2 and 3 go to orders, invoices and delivery notes; any other type counts in the
        // sum alone. With the pairs (1, 4), (2, 1), (3, 2) and (5, 3) the badges become 4, 1 and
        // 2, and `bekleyenBelge` becomes 10. A type that is not a number turns into the smallest
        // int and so matches none of the three.
        for (const auto &[tur, adet] : *b) {
            const int t = sayi(tur);
            siparis += t == 1 ? adet : 0;
            fatura += t == 2 ? adet : 0;
            irsaliye += t == 3 ? adet : 0;
            bekleyenBelge += adet;
        }
        m_sayac.siparis = siparis;
        m_sayac.fatura = fatura;
        m_sayac.irsaliye = irsaliye;
        belgelerOkundu = true;
    } else {
        qWarning().noquote() << "Gönderilmeyen belgeler sayılamadı:" << b.error();
    }
    if (auto h = basliklar.hataliSayisi())
        m_sayac.hatali = *h;
    else
        qWarning().noquote() << "Hatalı belgeler sayılamadı:" << h.error();
    // The total is renewed only when the documents could be read, since a sum without them would
    // be too low. With 10 documents, 2 collections and 3 pending entries it is 15. `hatali` has
    // its own badge and is not part of it.
    if (belgelerOkundu)
        m_sayac.toplam = m_sayac.tahsilat + m_sayac.bekleyen + bekleyenBelge;
    sayfalariAyarla();
    co_return;
}

// ---- Timer -----------------------------------------------------------------------------

QTimer *AnasayfaPage::senkronZamanlayici() { return surec().zamanlayici; }
AnasayfaPage *AnasayfaPage::sonEkran() { return surec().sonEkran.data(); }

// Creates the process-wide timer on the first home screen. Later screens find it and leave it
// alone, so opening another one neither restarts the running interval nor adds a second timer.
void AnasayfaPage::zamanlayiciKur()
{
    Surec &s = surec();
    if (s.zamanlayici)
        return;
    // Owned by the process: it outlives every home screen and is never stopped.
    s.zamanlayici = new QTimer(QCoreApplication::instance());
    s.zamanlayici->setObjectName(QStringLiteral("senkronZamanlayici"));
    // The setting is in seconds and QTimer takes milliseconds: 60 becomes 60000. It is read when
    // the timer is made, so a later change has no effect on a timer that already runs.
    s.zamanlayici->setInterval(Static::senkronZamanlayiciSaniye() * 1000);
    QObject::connect(s.zamanlayici, &QTimer::timeout, [] { gonderAlCallBack(); });
    s.zamanlayici->start();
}

// Drops the shared state, so that the next home screen makes a new timer and reads the interval
// again. The timer is a child of the application object, which deletes its children, so call this
// while that object still exists.
void AnasayfaPage::unut()
{
    Surec &s = surec();
    delete s.zamanlayici;
    s.zamanlayici = nullptr;
    s.sonEkran = nullptr;
}

// Three conditions for the automatic sync, tested in turn: a stored user with a numeric ID above
// 0, a service record with an address, and OTO_SYNC switched on. A missing user counts as ID -1
// and a missing OTO_SYNC as off, so incomplete settings mean no sync.
bool AnasayfaPage::senkronYapilir()
{
    QevLocalStorage depo;
    const std::optional<Json> personel = depo.storagePersonelGetirMapped();
    const Json id = personel && personel->is_object() ? personel->value("ID", Json(-1)) : Json(-1);
    if (!id.is_number() || id.get<double>() <= 0)
        return false;
    const std::optional<Json> servis = depo.storageServisBilgisiGetirMapped();
    if (!servis || QevAlan::jsonMetni(*servis, "Adres").isEmpty())
        return false;
    return QevAlan::bayrak(Static::ayarlarJson(), "OTO_SYNC").value_or(false);
}

// The work of one timer tick. It is static because the timer outlives the screens. The sync
// depends on `senkronYapilir`, but the position and the recount are handled on each tick, with or
// without a sync.
QCoro::Task<void> AnasayfaPage::gonderAlCallBack()
{
    if (senkronYapilir()) {
        // A local Sync lives in the coroutine's frame and so lasts through the wait; the `m_sync`
        // of a screen could vanish with that screen.
        Sync sync;
        co_await sync.gonderAl();
    }
    // Not awaited: a slow position fix must not hold up the badges below.
    konumCallBack();
    // Looked up after the sync, not before it, because the screen may have been closed or replaced
    // while the coroutine was waiting.
    if (AnasayfaPage *ekran = sonEkran())
        ekran->bekleyenGonderilmeyenFisler();
}

// Stores the current position with the time of the reading. Without the permission or without a
// fix it ends quietly; a failed write is logged and not tried again here, so the next tick brings
// the next attempt.
QCoro::Task<void> AnasayfaPage::konumCallBack()
{
    if (!OrtakNative::konumIzni())
        co_return;
    OrtakNative native;
    const std::optional<GeoPosition> konum = co_await native.onPlanKonumBilgisiGetir();
    if (!konum)
        co_return;
    CihazKonumu k;
    k.enlem = konum->latitude;
    k.boylam = konum->longitude;
    k.dogruluk = konum->accuracy;
    k.zaman = QevDateTime::now();
    if (const DbStatus st = BllClientGeoPos().konumEkle(k); !st)
        qWarning().noquote() << "Konum kaydedilemedi:" << st.error();
}

// Whole minutes above 60 seconds, cut and not rounded: 60 gives "60Sn.", 61 gives "1Dk." and 150
// gives "2Dk.". There is no larger unit, so two hours read "120Dk.".
QString AnasayfaPage::senkronYasiMetni(qint64 saniye)
{
    if (saniye <= 60)
        return QStringLiteral(" ") + QString::number(saniye) + QStringLiteral("Sn.  ");
    return QStringLiteral(" ") + QString::number(saniye / 60) + QStringLiteral("Dk.  ");
}


QString AnasayfaPage::surumMetni()
{
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("5.0") : v;
}

// ---- Navigation ------------------------------------------------------------------------

bool AnasayfaPage::sayfaVar(const Json &menu, bool cekmeceden)
{
    const QString c = QevAlan::jsonMetni(menu, "PAGE_COMPONENT");
    if (c == QLatin1String("DYNAMIC_PAGE"))
        return !cekmeceden && QwSayfaTablosu::kurucular().count(dinamikSayfaSinifi());
    // Without a root there is no route table to ask, so pages reached by a route count as absent
    // and get no tile.
    const QevRotaKoku *kok = QevRotalar::kok();
    if (!kok)
        return false;
    const QString ad = QStringLiteral("/") + c;
    for (const QString &r : kok->rotaTablosu())
        if (r == ad)
            return true;
    return false;
}

// Opens the page of a tile or drawer row. The special cases come first and return; what is left
// goes to the route made of "/" and the component name, the same name that `sayfaVar` checked.
void AnasayfaPage::sayfaAc(const Json &menu, bool cekmeceden)
{
    const QString c = QevAlan::jsonMetni(menu, "PAGE_COMPONENT");
    if (cekmeceden)
        cekmeceKapat();
    // Leaving for the login page clears the whole navigation stack, this screen's page included,
    // so nothing here may touch the screen after the call.
    if (c == QLatin1String("girisPage")) {
        QevRotalar::pushNamedAndRemoveAll(QevRotalar::girisRotasi());
        return;
    }
    // From a tile this page runs in the reopening loop of `perakendeAc`. From the drawer it falls
    // through to the plain route at the end and opens once.
    if (c == QLatin1String("PerakendeIslemleriPage") && !cekmeceden) {
        perakendeAc();
        return;
    }
    if (c == QLatin1String("DYNAMIC_PAGE")) {
        if (cekmeceden)
            return;
        if (QWidget *sayfa = QwSayfaTablosu::sayfa(dinamikSayfaSinifi(), Json{{"sayfa", menu}, {"kayitRef", ""}}))
            Ortak::navPush(this, sayfa);
        return;
    }
    QevRotalar::pushNamed(QStringLiteral("/") + c);
}

// Opens the page again as long as it closes with an object whose `tekrarAc` is the boolean true;
// any other result, or none, ends the loop. The guard is tested before each round because the home
// screen may be destroyed while the page is open.
QCoro::Task<void> AnasayfaPage::perakendeAc()
{
    QPointer<AnasayfaPage> self(this);
    while (self) {
        const Json sonuc = co_await QevRotalar::pushNamed(QStringLiteral("/PerakendeIslemleriPage"));
        if (!(sonuc.is_object() && sonuc.value("tekrarAc", Json(false)) == Json(true)))
            co_return;
    }
}

// Asks before closing the application and returns the answer. The window is closed only if this
// screen survived the wait, since `window()` is a call on it.
QCoro::Task<bool> AnasayfaPage::backControl()
{
    QPointer<AnasayfaPage> self(this);
    const bool evet = co_await m_dialogs->showAlert(this, Static::getLangData("uyari"),
                                                     Static::getLangData("uygulama_kapanacaktir_onay"), true);
    if (evet && self && window())
        window()->close();
    co_return evet;
}

// The back keys close an open drawer first and ask about leaving only when none is open. Returning
// without the base class keeps the key event accepted, so it does not travel on to the parent
// widget.
void AnasayfaPage::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back
        || (e->key() == Qt::Key_Left && (e->modifiers() & Qt::AltModifier))) {
        if (m_cekmece && m_cekmece->isVisible())
            cekmeceKapat();
        else
            backControl();
        return;
    }
    QWidget::keyPressEvent(e);
}

QCoro::Task<void> AnasayfaPage::kullaniciBilgisiAc()
{
    // With no stored user the page gets a record with ID -1, so it has an object to read in either
    // case.
    const Json kullanici = m_localStorage->storagePersonelGetirMapped().value_or(Json{{"ID", -1}});
    co_await m_dialogs->showPageInModal(this, new KullaniciBilgiPage(kullanici));
}

QCoro::Task<void> AnasayfaPage::duyurulariAc()
{
    if (QWidget *sayfa = QwSayfaTablosu::sayfa(duyuruSayfasiSinifi()))
        co_await m_dialogs->showPageInModal(this, sayfa);
}

// Sends the waiting data and recounts afterwards whatever the outcome, because part of it may have
// gone out. `args` points at this screen, and the guard covers a screen that was closed during the
// send.
QCoro::Task<void> AnasayfaPage::gonder()
{
    QPointer<AnasayfaPage> self(this);
    SyncSunucuyaGonderArgs args;
    args.context = this;
    args.showLoading = true;
    co_await m_sync->sunucuyaGonder(args);
    if (self)
        self->bekleyenGonderilmeyenFisler();
}

// ---- Drawing ---------------------------------------------------------------------------

void AnasayfaPage::arayuzKur()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf5, 0xf5, 0xf5));
    setPalette(pal);

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);

    // Bar: the drawer button, the title, the notifications and send buttons.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("ustCubuk"));
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("#ustCubuk{background:%1;} QToolButton{border:none;color:white;}")
                           .arg(QwTema::anaRenk().name()));
    auto *barH = new QHBoxLayout(bar);
    barH->setContentsMargins(8, 6, 8, 6);
    auto *menuButonu = new QToolButton;
    menuButonu->setObjectName(QStringLiteral("cekmeceButonu"));
    menuButonu->setText(QStringLiteral("☰"));
    menuButonu->setStyleSheet(QStringLiteral("font-size:20px;"));
    menuButonu->setToolTip(Static::getLangData("menu"));
    menuButonu->setAccessibleName(menuButonu->toolTip());
    connect(menuButonu, &QToolButton::clicked, this, &AnasayfaPage::cekmeceAc);
    barH->addWidget(menuButonu);
    m_baslik = new QLabel(Static::getLangData("lumar"));
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_baslik->setAlignment(Qt::AlignCenter);
    m_baslik->setStyleSheet(QStringLiteral("color:white;font-size:18px;font-weight:600;"));
    barH->addWidget(m_baslik, 1);
    m_duyuruButonu = new QToolButton;
    m_duyuruButonu->setObjectName(QStringLiteral("duyuruButonu"));
    m_duyuruButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("notifications_active"), Qt::white));
    m_duyuruButonu->setToolTip(Static::getLangData("duyurular"));
    m_duyuruButonu->setAccessibleName(m_duyuruButonu->toolTip());
    // The button is shown only if the announcements page is built, which matches `duyurulariAc`
    // doing nothing when the table returns no page.
    m_duyuruButonu->setVisible(QwSayfaTablosu::kurucular().count(duyuruSayfasiSinifi()) > 0);
    connect(m_duyuruButonu, &QToolButton::clicked, this, [this] { duyurulariAc(); });
    barH->addWidget(m_duyuruButonu);
    auto *gonderButonu = new QToolButton;
    gonderButonu->setObjectName(QStringLiteral("gonderButonu"));
    gonderButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("navigation"), Qt::white));
    gonderButonu->setToolTip(Static::getLangData("verileri_gonder"));
    gonderButonu->setAccessibleName(gonderButonu->toolTip());
    connect(gonderButonu, &QToolButton::clicked, this, [this] { gonder(); });
    barH->addWidget(gonderButonu);
    dis->addWidget(bar);

    // The tab bar on a light grey band.
    m_sekmeCubugu = new QWidget;
    m_sekmeCubugu->setObjectName(QStringLiteral("sekmeCubugu"));
    m_sekmeCubugu->setAutoFillBackground(true);
    m_sekmeCubugu->setStyleSheet(QStringLiteral("#sekmeCubugu{background:#eeeeee;}"));
    // The layout installs itself on the widget given to it; `ciz` gets it back through `layout()`,
    // so no member is needed.
    new QHBoxLayout(m_sekmeCubugu);
    m_sekmeCubugu->layout()->setContentsMargins(0, 0, 0, 0);
    dis->addWidget(m_sekmeCubugu);

    m_sekmeSayfalari = new QStackedWidget;
    m_sekmeSayfalari->setObjectName(QStringLiteral("sekmeSayfalari"));
    dis->addWidget(m_sekmeSayfalari, 1);

    // The bottom bar.
    auto *alt = new QFrame;
    alt->setObjectName(QStringLiteral("altCubuk"));
    alt->setStyleSheet(QStringLiteral("#altCubuk{background:white;border-top:1px solid #dddddd;}"));
    auto *altH = new QHBoxLayout(alt);
    altH->setContentsMargins(8, 2, 8, 2);
    m_senkronIkon = new QLabel;
    m_senkronIkon->setObjectName(QStringLiteral("senkronIkon"));
    m_senkronIkon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("sync"), QColor(0x2e, 0x7d, 0x32), 18).pixmap(18, 18));
    altH->addWidget(m_senkronIkon);
    m_senkronYasi = new QLabel;
    m_senkronYasi->setObjectName(QStringLiteral("senkronYasi"));
    altH->addWidget(m_senkronYasi);
    m_senkronYasi->setToolTip(QString::fromUtf8("Son senkronizasyondan bu yana geçen süre"));
    m_baglantiIkon = new QLabel;
    m_baglantiIkon->setObjectName(QStringLiteral("baglantiIkon"));
    altH->addWidget(m_baglantiIkon);
    altH->addStretch(1);
    auto *uretici = new QLabel(ureticiAdi());
    uretici->setObjectName(QStringLiteral("ureticiAdi"));
    uretici->setStyleSheet(QStringLiteral("color:#ff9800;font-weight:bold;"));
    altH->addWidget(uretici);
    dis->addWidget(alt);

    QevBoolNotifier &baglanti = Static::baglantiDurumuNotifier();
    connect(&baglanti, &QevBoolNotifier::valueChanged, this, &AnasayfaPage::baglantiGuncelle);
    // The signal reports changes only, so the present state is applied once by hand.
    baglantiGuncelle(baglanti.value());

    // The drawer over the page, with a shade that closes it.
    m_cekmeceOrtu = new QWidget(this);
    m_cekmeceOrtu->setObjectName(QStringLiteral("cekmeceOrtu"));
    m_cekmeceOrtu->setStyleSheet(QStringLiteral("background:rgba(0,0,0,110);"));
    m_cekmeceOrtu->setAttribute(Qt::WA_StyledBackground);
    m_cekmeceOrtu->hide();
    m_cekmece = new QFrame(this);
    m_cekmece->setObjectName(QStringLiteral("cekmece"));
    m_cekmece->setStyleSheet(QStringLiteral("#cekmece{background:white;}"));
    m_cekmece->setAttribute(Qt::WA_StyledBackground);
    auto *cekmeceV = new QVBoxLayout(m_cekmece);
    cekmeceV->setContentsMargins(0, 0, 0, 0);
    cekmeceV->setSpacing(0);
    m_cekmeceListe = new QScrollArea;
    m_cekmeceListe->setObjectName(QStringLiteral("cekmeceListe"));
    m_cekmeceListe->setWidgetResizable(true);
    m_cekmeceListe->setFrameShape(QFrame::NoFrame);
    cekmeceV->addWidget(m_cekmeceListe, 1);
    m_cekmece->hide();
    // A transparent button inside the shade takes the clicks beside the drawer. It is in no layout
    // either; `cekmeceAc` finds it by its object name and stretches it over the shade, so the name
    // has to stay the same in both places.
    auto *ortuKapat = new QToolButton(m_cekmeceOrtu);
    ortuKapat->setObjectName(QStringLiteral("cekmeceOrtuKapat"));
    ortuKapat->setAutoRaise(true);
    ortuKapat->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    connect(ortuKapat, &QToolButton::clicked, this, &AnasayfaPage::cekmeceKapat);
}

// Scrolls a rebuilt tab back to its earlier position. For a position of 500, a range that first
// grows to 200 sets 200, and a later one of 620 sets 500 and ends the connection. The connection's
// handle is shared with the lambda so that the lambda can disconnect itself. A tab that was at the
// top needs nothing.
void AnasayfaPage::kaydirmayiGeriKoy(QScrollArea *alan, int deger)
{
    if (deger <= 0)
        return;
    // The new tiles have no height until they are laid out: the position is put back as
    // the range grows to hold it.
    QScrollBar *cubuk = alan->verticalScrollBar();
    auto baglanti = std::make_shared<QMetaObject::Connection>();
    *baglanti = connect(cubuk, &QScrollBar::rangeChanged, alan, [cubuk, deger, baglanti](int, int enFazla) {
        cubuk->setValue(std::min(deger, enFazla));
        if (enFazla >= deger)
            QObject::disconnect(*baglanti);
    });
}

// Rebuilds the tab headers, the tab pages and the drawer from `m_sekmeler` and `m_menuler`. It
// reads no menu and counts nothing, so those have to be up to date before the call.
void AnasayfaPage::ciz()
{
    if (!m_sekmeSayfalari)
        return;
    // Tab headers.
    QLayout *l = m_sekmeCubugu->layout();
    // `takeAt` hands over the layout item but leaves the widget with its parent, so both are
    // deleted separately. Deleting at once also matters for the click handler below, which finds
    // the buttons as children of the bar.
    while (QLayoutItem *it = l->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    // Each tab's tiles are made again (their badges may have changed): where the user had
    // scrolled each tab to is kept and put back, so a refresh does not move the tiles
    // under the pointer.
    std::map<QString, int> kaydirmalar;
    while (QWidget *w = m_sekmeSayfalari->widget(0)) {
        // Positions are kept under the object name, which holds the tab's ID and not its index, so
        // a position cannot land on another tab when the third one comes or goes.
        if (auto *alan = qobject_cast<QScrollArea *>(w))
            kaydirmalar[alan->objectName()] = alan->verticalScrollBar()->value();
        m_sekmeSayfalari->removeWidget(w);
        delete w;
    }
    // With the third tab selected the index is 2; if the dynamic pages have gone, two tabs are
    // left and the first one is selected.
    if (m_seciliSekme >= int(m_sekmeler.size()))
        m_seciliSekme = 0;
    int i = 0;
    for (const Json &sekme : m_sekmeler) {
        const int id = sekme.value("ID", 0);
        auto *b = new QToolButton;
        b->setObjectName(QStringLiteral("sekme%1").arg(id));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCheckable(true);
        b->setChecked(i == m_seciliSekme);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        QString etiket = Static::getLangData(QevAlan::jsonMetni(sekme["TAB"], "ETIKET"));
        if (id == 3)
            etiket = QFontMetrics(b->font()).elidedText(etiket, Qt::ElideRight, 110);
        b->setText(etiket);
        b->setIcon(QwEkranIkonu::ikon(QevAlan::jsonMetni(sekme["TAB"], "IKON"), QwTema::anaRenk()));
        b->setStyleSheet(QStringLiteral("QToolButton{border:none;padding:4px;} QToolButton:checked{border-bottom:2px solid %1;}")
                             .arg(QwTema::anaRenk().name()));
        const int index = i;
        // A checkable button toggles on each click, so clicking the selected tab would uncheck it;
        // setting all the buttons again keeps exactly one checked. `findChildren` returns them in
        // the order they were made, which is the order of the pages in the stack.
        connect(b, &QToolButton::clicked, this, [this, index] {
            m_seciliSekme = index;
            const auto butonlar = m_sekmeCubugu->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
            for (int k = 0; k < butonlar.size(); ++k)
                butonlar[k]->setChecked(k == index);
            m_sekmeSayfalari->setCurrentIndex(index);
        });
        // The total sits on the documents tab alone. The label is a child of the button and placed
        // by hand, so it does not take room from the icon and text.
        if (id == 2 && m_sayac.toplam > 0) {
            auto *rozet = new QLabel(QString::number(m_sayac.toplam), b);
            rozet->setObjectName(QStringLiteral("sekmeRozeti"));
            rozet->setAlignment(Qt::AlignCenter);
            rozet->setStyleSheet(QStringLiteral("background:#d32f2f;color:white;border-radius:9px;font-size:11px;padding:0 5px;"));
            rozet->setMinimumSize(18, 18);
            rozet->move(4, 2);
        }
        l->addWidget(b);
        QWidget *sayfa = sekmeSayfasi(sekme);
        if (auto *alan = qobject_cast<QScrollArea *>(sayfa); alan && kaydirmalar.count(alan->objectName()))
            kaydirmayiGeriKoy(alan, kaydirmalar[alan->objectName()]);
        m_sekmeSayfalari->addWidget(sayfa);
        ++i;
    }
    m_sekmeSayfalari->setCurrentIndex(m_seciliSekme);

    // The drawer's content.
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("cekmeceIcerik"));
    icerik->setAttribute(Qt::WA_StyledBackground);
    icerik->setStyleSheet(QStringLiteral("#cekmeceIcerik{background:white;}"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(cekmeceBasligi());
    v->addWidget(getListItem());
    v->addStretch(1);
    // QScrollArea deletes its previous widget when it gets a new one, so the old drawer rows need
    // no clean-up of their own.
    m_cekmeceListe->setWidget(icerik);
    altCubukGuncelle();
}

// Makes one tab as a scrollable grid of three columns, holding the rows that belong to the tab and
// whose page can open. The object name carries the tab's ID, and `ciz` relies on it to restore the
// scroll position.
QWidget *AnasayfaPage::sekmeSayfasi(const Json &sekme)
{
    auto *alan = new QScrollArea;
    alan->setObjectName(QStringLiteral("sekmeSayfasi%1").arg(sekme.value("ID", 0)));
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *izgara = new QWidget;
    auto *g = new QGridLayout(izgara);
    g->setContentsMargins(8, 8, 8, 8);
    g->setSpacing(8);
    int n = 0;
    // The row is copied because `menuIkonu` takes it by non-const reference; `m_menuler` stays as
    // it is.
    for (Json menu : m_menuler) {
        if (!sekmedeMi(sekme, menu) || !sayfaVar(menu))
            continue;
        const QString component = QevAlan::jsonMetni(menu, "PAGE_COMPONENT");
        const QIcon ikon = menuIkonu(menu, QwSmallCard::ikonBoyu);
        // The row is captured by value, so the tile can still open its page after `m_menuler` has
        // been filled again.
        auto *kart = new QwSmallCard(menuBasligi(menu), ikon, QColor(), [this, menu](const QString &) { sayfaAc(menu); });
        // Dynamic pages share a component name, so the PAGE_ID is added to keep their object names
        // apart, as in "kart_DYNAMIC_PAGE_12".
        const QString dinamik = QStringLiteral("DYNAMIC_PAGE_") + QevAlan::jsonMetni(menu, "PAGE_ID");
        kart->setObjectName(QStringLiteral("kart_") + (component == QLatin1String("DYNAMIC_PAGE") ? dinamik : component));
        kart->titleLabel()->setWordWrap(true);
        kart->titleLabel()->setMaximumHeight(kart->titleLabel()->fontMetrics().lineSpacing() * 2 + 2);
        kart->setFixedHeight(130);
        // `n` counts the tiles placed, not the rows looked at, so skipped rows leave no gaps: the
        // fifth tile, with n = 4, goes to row 1, column 1.
        g->addWidget(bWidget(kart, component), n / 3, n % 3);
        ++n;
    }
    for (int c = 0; c < 3; ++c)
        g->setColumnStretch(c, 1);
    // An empty row below the last tile takes the spare height and keeps the tiles at the top.
    // Seven tiles fill rows 0 to 2 and row 3 stretches.
    g->setRowStretch(n / 3 + 1, 1);
    alan->setWidget(izgara);
    return alan;
}

// Wraps a tile in a container so that a badge can lie over its corner. The container is returned
// even without a badge, which gives all tiles the same structure.
QWidget *AnasayfaPage::bWidget(QWidget *tile, const QString &pageComponent)
{
    auto *kap = new QWidget;
    kap->setObjectName(tile->objectName() + QStringLiteral("_kap"));
    auto *v = new QVBoxLayout(kap);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(tile);
    const std::optional<int> n = rozetSayisi(pageComponent);
    if (n && *n > 0) {
        auto *rozet = new QLabel(QString::number(*n), kap);
        rozet->setObjectName(QStringLiteral("rozet"));
        rozet->setAlignment(Qt::AlignCenter);
        rozet->setStyleSheet(QStringLiteral("background:#d32f2f;color:white;border-radius:11px;font-weight:bold;padding:0 6px;"));
        rozet->setMinimumSize(22, 22);
        // The badge is in no layout, so it has to take its size from its text here; the placement
        // below uses that width.
        rozet->adjustSize();
        rozet->raise();
        // Kept at the tile's top right as the tile is laid out.
        class Yerlestirici : public QObject
        {
        public:
            // As a child of the container the filter is deleted together with it and needs no
            // other owner.
            Yerlestirici(QLabel *r, QWidget *k) : QObject(k), m_r(r), m_k(k) { k->installEventFilter(this); }
            bool eventFilter(QObject *, QEvent *e) override
            {
                // A container 200 wide and a badge 22 wide give x = 200 - 22 - 4 = 174. Returning
                // false lets the event go on, so the container's layout still sees the resize.
                if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
                    m_r->move(m_k->width() - m_r->width() - 4, 4);
                return false;
            }
            QLabel *m_r;
            QWidget *m_k;
        };
        new Yerlestirici(rozet, kap);
    }
    return kap;
}

// Builds the head of the drawer from the stored user and the current firm. `ciz` makes it anew
// each time, so a changed user or firm appears at the next redraw or opening of the drawer.
QWidget *AnasayfaPage::cekmeceBasligi()
{
    auto *baslik = new QFrame;
    baslik->setObjectName(QStringLiteral("cekmeceBasligi"));
    baslik->setAttribute(Qt::WA_StyledBackground);
    const bool resim = QFile::exists(QStringLiteral(":/assets/img/background-header.png"));
    baslik->setStyleSheet(resim ? QStringLiteral("#cekmeceBasligi{border-image:url(:/assets/img/background-header.png);}")
                                : QStringLiteral("#cekmeceBasligi{background:%1;}").arg(QwTema::anaRenk().darker(130).name()));
    auto *v = new QVBoxLayout(baslik);
    v->setContentsMargins(16, 12, 12, 12);
    v->setSpacing(4);

    const Json kullanici = m_localStorage->storagePersonelGetirMapped().value_or(Json::object());
    auto *ust = new QHBoxLayout;
    auto *ad = new QLabel(QevAlan::jsonMetni(kullanici, "DEFINITION_") + QStringLiteral("  |  ")
                          + QevAlan::jsonMetni(kullanici, "CLIENT_NAME"));
    ad->setObjectName(QStringLiteral("kullaniciAdi"));
    ad->setStyleSheet(QStringLiteral("color:white;font-weight:600;"));
    ad->setWordWrap(true);
    ust->addWidget(ad, 1);
    auto *ayar = new QToolButton;
    ayar->setObjectName(QStringLiteral("kullaniciBilgiButonu"));
    ayar->setAutoRaise(true);
    ayar->setIcon(QwEkranIkonu::ikon(QStringLiteral("settings"), Qt::white));
    ayar->setToolTip(Static::getLangData("kullanici_bilgileri"));
    ayar->setAccessibleName(ayar->toolTip());
    connect(ayar, &QToolButton::clicked, this, [this] { kullaniciBilgisiAc(); });
    ust->addWidget(ayar, 0, Qt::AlignTop);
    v->addLayout(ust);

    const M_FIRMA &firma = Static::firma();
    auto etiket = [&](const QString &t, const char *ad, const QString &stil) {
        auto *e = new QLabel(t);
        e->setObjectName(QString::fromLatin1(ad));
        e->setStyleSheet(QStringLiteral("color:white;") + stil);
        e->setWordWrap(true);
        v->addWidget(e);
    };
    etiket(QStringLiteral("Firma Bilgileri"), "firmaBasligi", QStringLiteral("font-style:italic;"));
    // Missing values still give a full line: the firm number falls back to 0 and the period to
    // "0.0".
    const std::optional<qint64> nr = firma.getInt("NR");
    const std::optional<double> pernr = firma.getReal("PERNR");
    etiket(QStringLiteral("Firma : ") + QString::number(nr.value_or(0)) + QStringLiteral("  |  Dönem : ")
               + (pernr ? QString::number(*pernr) : QStringLiteral("0.0")),
           "firmaNo", {});
    const QString firmaAdi = firma.getQString("NAME");
    etiket(firmaAdi.isEmpty() ? QStringLiteral("Firma bilgilerine erişilemedi") : firmaAdi, "firmaAdi", {});
    etiket(QStringLiteral("Versiyon | ") + surumMetni(), "surum", {});
    return baslik;
}

// Builds the drawer rows in groups, one heading for each tab except the dynamic one. A heading
// shows the tab's NAME as it stands, while the tab header in `ciz` translates its ETIKET.
QWidget *AnasayfaPage::getListItem()
{
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("cekmeceSatirlari"));
    auto *v = new QVBoxLayout(liste);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (const Json &sekme : m_sekmeler) {
        if (sekme.value("ID", 0) == 3)
            continue;
        auto *baslik = new QLabel(QevAlan::jsonMetni(sekme, "NAME"));
        baslik->setObjectName(QStringLiteral("cekmeceBaslik%1").arg(sekme.value("ID", 0)));
        baslik->setContentsMargins(16, 12, 16, 4);
        baslik->setStyleSheet(QStringLiteral("font-weight:bold;color:#616161;"));
        v->addWidget(baslik);
        for (Json menu : m_menuler) {
            if (!sekmedeMi(sekme, menu) || !sayfaVar(menu, true))
                continue;
            const QString component = QevAlan::jsonMetni(menu, "PAGE_COMPONENT");
            auto *satir = new QToolButton;
            satir->setObjectName(QStringLiteral("satir_") + component);
            satir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            satir->setAutoRaise(true);
            satir->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            satir->setIcon(menuIkonu(menu, 24));
            satir->setIconSize(QSize(24, 24));
            const QString yazi = menuBasligi(menu);
            // The text is cut at 220 pixels to fit the drawer; the tooltip keeps the full title.
            satir->setText(QStringLiteral("  ") + satir->fontMetrics().elidedText(yazi, Qt::ElideRight, 220));
            satir->setToolTip(yazi);
            satir->setStyleSheet(QStringLiteral("QToolButton{text-align:left;padding:8px 16px;border:none;"
                                                "border-bottom:1px solid #eeeeee;}"));
            connect(satir, &QToolButton::clicked, this, [this, menu] { sayfaAc(menu, true); });
            v->addWidget(satir);
        }
    }
    return liste;
}

// Works out the sync age at the moment of the call. It is not a running clock: the text is renewed
// when the screen is redrawn or shown. With OTO_SYNC off, both the icon and the age are hidden.
void AnasayfaPage::altCubukGuncelle()
{
    const bool otoSync = QevAlan::bayrak(Static::ayarlarJson(), "OTO_SYNC").value_or(false);
    m_senkronIkon->setVisible(otoSync);
    m_senkronYasi->setVisible(otoSync);
    if (!otoSync)
        return;
    const QString son = m_localStorage->getLocalStorage(QStringLiteral("SonSenkronZamani"));
    // An empty or unreadable stored time leaves 0, which is shown as "0Sn.".
    qint64 saniye = 0;
    if (!son.isEmpty()) {
        const QDateTime t = QevLocalStorage::tarihOku(son);
        if (t.isValid())
            saniye = t.secsTo(QDateTime::currentDateTime());
    }
    m_senkronYasi->setText(senkronYasiMetni(saniye));
}

void AnasayfaPage::baglantiGuncelle(bool bagli)
{
    m_baglantiIkon->setPixmap(
        QwEkranIkonu::ikon(bagli ? QStringLiteral("wifi") : QStringLiteral("wifi_off"),
                           bagli ? QwTema::anaRenk() : QColor(0x8b, 0x00, 0x00), 18)
            .pixmap(18, 18));
    m_baglantiIkon->setProperty("bagli", bagli);
    m_baglantiIkon->setToolTip(bagli ? QString::fromUtf8("Sunucuya bağlı") : Static::getLangData("baglanti_yok"));
}

void AnasayfaPage::cekmeceAc()
{
    // Redrawn before opening so that the rows and the head show the present user, firm and
    // language.
    ciz();
    m_cekmeceOrtu->setGeometry(rect());
    if (auto *b = m_cekmeceOrtu->findChild<QToolButton *>(QStringLiteral("cekmeceOrtuKapat")))
        b->setGeometry(m_cekmeceOrtu->rect());
    // 85 percent of the width, at most 304: a screen 320 wide gives 272, one 400 wide gives 304
    // instead of 340. The rest stays free for the shade.
    m_cekmece->setGeometry(0, 0, std::min(304, int(width() * 0.85)), height());
    m_cekmeceOrtu->show();
    m_cekmeceOrtu->raise();
    m_cekmece->show();
    // Raised after the shade; the other way round the shade would cover the drawer and take its
    // clicks.
    m_cekmece->raise();
}

void AnasayfaPage::cekmeceKapat()
{
    m_cekmece->hide();
    m_cekmeceOrtu->hide();
}

void AnasayfaPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A hidden drawer is skipped because `cekmeceAc` sets its geometry again on opening.
    if (m_cekmece && m_cekmece->isVisible()) {
        m_cekmeceOrtu->setGeometry(rect());
        m_cekmece->setGeometry(0, 0, std::min(304, int(width() * 0.85)), height());
    }
}

void AnasayfaPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Time passes while the screen is hidden behind another page, so the age is worked out again
    // when it returns.
    altCubukGuncelle();
}
