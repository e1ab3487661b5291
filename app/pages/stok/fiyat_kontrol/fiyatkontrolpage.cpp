/*
 * Finds a stock item by text, barcode or serial/variant code, shows its prices in editable fields
 * and posts the whole price list back in one request. stokAra passes a single result straight to
 * detayEkle and sends several through a selection page; detayEkle stores the row in m_urun and has
 * ciz rebuild the detail from it. Accepted prices are written into m_urun as they are typed, while
 * m_girilenFiyatlar keeps the raw texts by row index, so that fiyatGuncelle can refuse a bad one
 * before anything is sent.
 */
#include "fiyatkontrolpage.h"

#include "business/bllresim.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "pages/sayim/sayimback.h"
#include "ui/qwbutton.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"
#include "classes/qevgorev.h"

namespace {

// A typed price of the price check: zero allowed, no negative.
Ortak::GirilenSayiKurali fiyatKontroluFiyatKurali()
{
    Ortak::GirilenSayiKurali k;
    k.alanAdi = QStringLiteral("Fiyat");
    return k;
}

// What a search found: the row to show, or the hits to choose among.
struct Bulgu
{
    // At most one of the two is filled. Both stay empty when nothing was found, the reply was no
    // list or the page has gone.
    std::optional<Json> satir;
    Json hitler = Json::array();
};

// The first unit row (without a variant) of the first item of online hits.
std::optional<Json> ilkBirim(const Json &hitler)
{
    // The hits are grouped into items whose DETAYLAR hold the unit rows. A missing or empty level
    // gives nullopt, and the row is returned as a copy because the groups end with this function.
    const Json gruplar = BllViewStokKarti::onlineGroupItems(hitler);
    if (!gruplar.is_array() || gruplar.empty())
        return std::nullopt;
    const Json &detaylar = QevAlan::deger(gruplar.front(), "DETAYLAR");
    if (!detaylar.is_array() || detaylar.empty())
        return std::nullopt;
    return detaylar.front();
}

// Runs the search for stokAra. bll belongs to the page and is a plain pointer here, so sayfa has
// to be checked after a wait before bll is used again. With seriVaryant the search takes two
// requests: the code gives a stock ID, then that ID gives the hits.
QCoro::Task<Bulgu> bul(QPointer<FiyatKontrolPage> sayfa, BllViewStokKarti *bll, QString aranan, bool seriVaryant)
{
    Bulgu b;
    if (seriVaryant) {
        const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
        // Without a warehouse in the user's record the search is made with 0.
        const int depo = int(QevAlan::tamKismiMetinDahil(personel, "WAREHOUSE_REF").value_or(0));
        auto arama = bll->serilotVaryantStokAra(sayfa, aranan, depo);
        const std::optional<Json> girdiler = co_await std::move(arama);
        if (!sayfa || !girdiler || !girdiler->is_array() || girdiler->empty())
            co_return b;
        OnlineStokAraSecenekleri s;
        // Only the first match is followed; one without a LOGICALREF asks with -1.
        s.stokID = int(QevAlan::tamKismiMetinDahil(girdiler->front(), "LOGICALREF").value_or(-1));
        auto istek = bll->onlineStokAra(QString(), QString(), -1, s);
        const Json hitler = co_await std::move(istek);
        // This path never fills hitler: even with several hits the first unit row is taken and no
        // selection page opens.
        if (sayfa && hitler.is_array() && !hitler.empty())
            b.satir = ilkBirim(hitler);
        co_return b;
    }
    auto istek = bll->onlineStokAra(aranan, QString(), -1);
    Json hitler = co_await std::move(istek);
    if (!sayfa || !hitler.is_array())
        co_return b;
    // A single hit can still end without a row, when grouping it yields no unit rows; stokAra then
    // finds both parts empty and changes nothing.
    if (hitler.size() == 1)
        b.satir = ilkBirim(hitler);
    else if (hitler.size() > 1)
        b.hitler = std::move(hitler);
    co_return b;
}

// Makes a wrapping label. ad becomes the object name by which the widget can be found.
QLabel *etiket(const QString &metin, const char *ad, bool kalin = false)
{
    auto *l = new QLabel(metin);
    l->setObjectName(QString::fromLatin1(ad));
    l->setWordWrap(true);
    if (kalin) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

// Takes the stored search options, or the defaults when none are stored, and builds the search bar
// above a stack that starts on its empty page. No search runs until the user asks for one.
FiyatKontrolPage::FiyatKontrolPage(QWidget *parent)
    : QWidget(parent), m_bll(std::make_unique<BllViewStokKarti>()), m_dialogs(QevDialogService::olustur()),
      m_http(std::make_shared<QevHttp>()),
      m_aramaParametreleri(
          QevLocalStorage().getAramaParametreleri().value_or(BllViewStokKarti::varsayilanAramaParametreleri()))
{
    setObjectName(QStringLiteral("FiyatKontrolPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("fiyat_islemleri")));

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [this](const QString &metin) { QevGorev::baslat(stokAra(metin)); };
    // The whole options map is stored on every change.
    s.leading = qobject_cast<QWidget *>(m_bll->aramaParametre(m_aramaParametreleri, [this] {
        // Saves the same map that stokAra reads, so the stored options and those in use do not
        // part.
        QevGorev::baslat(QevLocalStorage().setAramaParametreleri(m_aramaParametreleri));
    }));
    QToolButton *kamera = QwUI::ikonDugmesi(QStringLiteral("kameraButonu"),
                                            QwEkranIkonu::ikon(QStringLiteral("camera"), QwTema::anaRenk()),
                                            Static::getLangData("barkod_okut"));
    connect(kamera, &QToolButton::clicked, this, [this] { QevGorev::baslat(barkodOkut()); });
    s.trailing = kamera;
    m_arama = new QwSearchBar(s, this);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    // ciz switches by index, so the order of adding counts: 0 is the empty page with the button, 1
    // the detail.
    m_govde = new QStackedWidget;
    auto *bos = new QWidget;
    auto *bv = new QVBoxLayout(bos);
    auto *sec = new QwButton(true, Static::getLangData("urun_sec"), [this] { QevGorev::baslat(stokAra(QString())); },
                             QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 20));
    sec->setObjectName(QStringLiteral("urunSecButonu"));
    m_urunSecButonu = sec;
    bv->addStretch(1);
    bv->addWidget(sec, 0, Qt::AlignCenter);
    bv->addStretch(1);
    m_govde->addWidget(bos);
    m_detayAlani = new QScrollArea;
    m_detayAlani->setObjectName(QStringLiteral("detayAlani"));
    m_detayAlani->setFrameShape(QFrame::NoFrame);
    m_detayAlani->setWidgetResizable(true);
    m_govde->addWidget(m_detayAlani);
    v->addWidget(m_govde, 1);
}

FiyatKontrolPage::~FiyatKontrolPage() = default;

// Only the value 1 grants the right; a missing setting gives an empty optional, which does not
// equal 1.
bool FiyatKontrolPage::guncellemeYetkisi() const
{
    return QevAlan::tamSayiMetinDahil(Yetki::ekleGuncelleYetkiAyarlari(), "MalzemeGuncelle") == 1;
}

// ---- Texts ------------------------------------------------------------------------------------

QString FiyatKontrolPage::durumMetni(const Json &fiyat)
{
    // 0 stands for active. A row without a readable ACTIVE compares unequal to 0 and is shown as
    // passive.
    return Static::getLangData(QevAlan::tamKismiMetinDahil(fiyat, "ACTIVE") == 0 ? "aktif" : "pasif");
}

// Only PTYPE 1 is a purchase price; any other value, or none, reads as a sales price.
QString FiyatKontrolPage::turMetni(const Json &fiyat)
{
    return Static::getLangData(QevAlan::tamKismiMetinDahil(fiyat, "PTYPE") == 1 ? "alis" : "satis");
}

// Text that is no date, or a value that is no text, gives an empty cell instead of an error. 5
// March 2024 becomes "05.03.24".
QString FiyatKontrolPage::tarihMetni(const Json &deger)
{
    const std::optional<std::string> m = QevAlan::metin(deger);
    const std::optional<QDateTime> gun = m ? Ortak::shortDate(toQString(*m)) : std::nullopt;
    return gun ? Ortak::formatDatetime(gun, QStringLiteral("dd.MM.yy")) : QString();
}

// A unit "KG" with a VAT of 20 gives "KG  /  %20".
QString FiyatKontrolPage::birimSatiri(const Json &urun)
{
    return QevAlan::duzMetin(urun, "UNITLINE_NAME") + QStringLiteral("  /  %") + QevAlan::duzMetin(urun, "VAT");
}

// Returns a copy, so a caller can keep it across a wait while the user goes on typing. Without an
// item or a list it is an empty array, never null.
Json FiyatKontrolPage::fiyatListesi() const
{
    if (!m_urun)
        return Json::array();
    const Json &liste = QevAlan::deger(QevAlan::deger(*m_urun, "STOK_FIYAT_JSON"), "FIYAT_LISTESI");
    return liste.is_array() ? liste : Json::array();
}

// Collects the fields by their numbered names and stops at the first number missing: three price
// rows give fiyat0 to fiyat2, and the search for fiyat3 ends the loop. fiyatTablosu must therefore
// number them without gaps.
QList<QLineEdit *> FiyatKontrolPage::fiyatAlanlari() const
{
    QList<QLineEdit *> alanlar;
    if (!m_detay)
        return alanlar;
    for (int k = 0;; ++k) {
        auto *a = m_detay->findChild<QLineEdit *>(QStringLiteral("fiyat%1").arg(k));
        if (!a)
            break;
        alanlar << a;
    }
    return alanlar;
}

// ---- Search ------------------------------------------------------------------------------------

QCoro::Task<void> FiyatKontrolPage::stokAra(QString aranan)
{
    QPointer<FiyatKontrolPage> self(this);
    // Held by this coroutine and not by the page, so the overlay can be closed even if the page
    // was destroyed during the search.
    const std::shared_ptr<QevDialogService::Yukleniyor> yukleniyor = m_dialogs->showLoading(this);
    const bool seriVaryant = QevAlan::bayrak(m_aramaParametreleri, "SERI_VARYANT_ARAMA").value_or(false);
    auto arama = bul(self, m_bll.get(), aranan, seriVaryant);
    Bulgu b = co_await std::move(arama);
    // The overlay closes before anything opens over the screen.
    yukleniyor->kapat();
    if (!self)
        co_return;
    if (b.satir) {
        detayEkle(std::move(*b.satir));
        co_return;
    }
    // Nothing found leaves the item already on the screen as it is.
    if (b.hitler.empty())
        co_return;
    Json a = Json::object();
    a["sayfaModu"] = 1;
    a["cokluSecimModu"] = false;
    a["onlineArama"] = true;
    a["belgeTuru"] = 2;
    // The hits are moved to the selection page; b.hitler must not be read after this.
    a["hazirSonuclar"] = std::move(b.hitler);
    a["haricUrunler"] = Json::array();
    QWidget *secici = QwSayfaTablosu::sayfa(stokListeSayfasi(), a);
    if (!secici) {
        auto uyari = m_dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    const Json secilen = co_await Ortak::navPush(this, secici);
    // Returning without a selection also keeps the current item.
    if (!self || !secilen.is_object())
        co_return;
    detayEkle(secilen);
}

// Normalises the row, stores it and redraws, in that order, because ciz and the price fields read
// from m_urun. A value that is no object is ignored.
void FiyatKontrolPage::detayEkle(Json satir)
{
    if (!satir.is_object())
        return;
    if (!QevAlan::bul(satir, "FIYAT_OBJ"))
        satir["FIYAT_OBJ"] = Json::object();
    // The price rows may come as the text of their map.
    if (const Json *f = QevAlan::bul(satir, "STOK_FIYAT_JSON"); f && f->is_string()) {
        // Exceptions are switched off, so broken text yields a value that is no object and the
        // original stays. The result goes into its own variable because f points into satir, and
        // the assignment below replaces the text being read.
        Json harita = Json::parse(f->get_ref<const std::string &>(), nullptr, false);
        if (harita.is_object())
            satir["STOK_FIYAT_JSON"] = std::move(harita);
    }
    m_urun = std::move(satir);
    // The texts are keyed by row index. One left from the previous item, say letters at index 1,
    // would block the update of the new one.
    m_girilenFiyatlar.clear();
    ciz();
}

// The scanned code goes straight to stokAra and does not pass through the search field. An empty
// scan does nothing.
QCoro::Task<void> FiyatKontrolPage::barkodOkut()
{
    QPointer<FiyatKontrolPage> self(this);
    auto okuma = Ortak::barcodeScanner();
    const QString kod = co_await std::move(okuma);
    if (!self || kod.isEmpty())
        co_return;
    // The code is searched as it was read: no scale-label splitting here.
    auto ara = stokAra(kod);
    co_await std::move(ara);
}

// ---- Drawing -------------------------------------------------------------------------------------

void FiyatKontrolPage::ciz()
{
    // The update button is part of the old detail and is created again only for users with the
    // right, so the pointer must not outlive it.
    m_guncelle = nullptr;
    if (m_detay) {
        m_detay->hide();
        // When a new detail follows, QScrollArea::setWidget deletes the old widget itself; the
        // deferred deletion serves the path without an item.
        m_detay->deleteLater();
    }
    if (!m_urun) {
        m_govde->setCurrentIndex(0);
        return;
    }
    const Json &u = *m_urun;
    // Read once per drawing, so the update button and the editable fields always agree on the
    // right.
    const bool yetkili = guncellemeYetkisi();
    auto *d = new QWidget;
    d->setObjectName(QStringLiteral("detay"));
    m_detay = d;
    auto *v = new QVBoxLayout(d);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(8);

    // The image is optional: if no widget comes back, the detail simply starts with the name.
    if (auto *resim = qobject_cast<QWidget *>(BllResim::resimGetirWidget(QevAlan::deger(u, "LOGICALREF"), 1, 300))) {
        resim->setFixedHeight(300);
        v->addWidget(resim);
    }
    v->addWidget(etiket(QevAlan::duzMetin(u, "NAME"), "urunAdi", true));
    v->addWidget(etiket(QevAlan::duzMetin(u, "CODE"), "urunKodu"));
    v->addWidget(etiket(birimSatiri(u), "birimSatiri"));
    // A missing or unreadable price is shown as 0.
    const double fiyat = QevAlan::ondalikMetinDahil(QevAlan::deger(u, "FIYAT_OBJ"), "PRICE").value_or(0.0);
    v->addWidget(etiket(Ortak::formatMoney(fiyat), "guncelFiyat", true));
    v->addWidget(etiket(QevAlan::duzMetin(u, "UNIT_BARCODE"), "barkod"));

    auto *stok = new QHBoxLayout;
    stok->addWidget(etiket(Static::getLangData("depo_stok_miktari") +
                               SayimBack::sayiMetni(QevAlan::deger(u, "CIKIS"), QStringLiteral("0")),
                           "stokMiktari"),
                    1);
    QToolButton *depolar = QwUI::ikonDugmesi(QStringLiteral("depoDurumButonu"),
                                             QwEkranIkonu::ikon(QStringLiteral("home_work"), QwTema::anaRenk()), QString::fromUtf8("Depo durumu"));
    connect(depolar, &QToolButton::clicked, this, [this] { QevGorev::baslat(depoDurumuAc()); });
    stok->addWidget(depolar);
    v->addLayout(stok);

    if (yetkili) {
        auto *satir = new QHBoxLayout;
        satir->addWidget(etiket(Static::getLangData("stok_fiyat_listesi"), "fiyatListesiBasligi"), 1);
        m_guncelle = new QToolButton;
        m_guncelle->setObjectName(QStringLiteral("guncelleButonu"));
        m_guncelle->setText(Static::getLangData("guncelle"));
        m_guncelle->setAutoRaise(true);
        m_guncelle->setCursor(Qt::PointingHandCursor);
        QFont f = m_guncelle->font();
        f.setBold(true);
        m_guncelle->setFont(f);
        connect(m_guncelle, &QToolButton::clicked, this, [this] { QevGorev::baslat(fiyatGuncelle()); });
        satir->addWidget(m_guncelle);
        v->addLayout(satir);
    }
    v->addWidget(fiyatTablosu(yetkili));
    v->addStretch(1);

    // Set only after the layout is in place: a scroll area does not show a widget whose layout is
    // added later.
    m_detayAlani->setWidget(d);
    m_govde->setCurrentIndex(1);
}

// Builds the price grid with the headings in row 0 and price k in row k + 1. Without the right the
// same table appears with its fields disabled.
QWidget *FiyatKontrolPage::fiyatTablosu(bool yetkili)
{
    auto *kart = new QFrame;
    kart->setObjectName(QStringLiteral("fiyatKarti"));
    kart->setStyleSheet(QStringLiteral("#fiyatKarti{background:white;border:1px solid #E0E0E0;border-radius:6px;}"));
    auto *kv = new QVBoxLayout(kart);
    kv->setContentsMargins(0, 0, 0, 0);
    auto *yatay = new QScrollArea;
    yatay->setFrameShape(QFrame::NoFrame);
    yatay->setWidgetResizable(true);
    // The detail area around the card does the vertical scrolling; this inner area only moves
    // sideways when the columns do not fit.
    yatay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *tablo = new QWidget;
    tablo->setObjectName(QStringLiteral("fiyatTablosu"));
    auto *g = new QGridLayout(tablo);
    g->setContentsMargins(8, 8, 8, 8);
    g->setHorizontalSpacing(16);
    int sutun = 0;
    // Each key serves both as the language key and as the label's object name. The order must
    // match the columns 0 to 5 filled below.
    for (const char *baslik : {"durum", "fiyat", "yetki_kodu", "tur", "baslangic_tarihi", "bitis_tarihi"}) {
        QLabel *b = etiket(Static::getLangData(baslik), baslik, true);
        b->setWordWrap(false);
        QFont f = b->font();
        f.setPointSize(12);
        b->setFont(f);
        g->addWidget(b, 0, sutun++);
    }
    const Json liste = fiyatListesi();
    for (size_t k = 0; k < liste.size(); ++k) {
        const Json &f = liste[k];
        const int satir = int(k) + 1;
        g->addWidget(etiket(durumMetni(f), "durumHucresi"), satir, 0);
        // The text is set before the signal is connected, so filling the table does not count as
        // typing and m_girilenFiyatlar stays empty.
        auto *alan = new QLineEdit(SayimBack::sayiMetni(QevAlan::deger(f, "PRICE"), QStringLiteral("0.0")));
        alan->setObjectName(QStringLiteral("fiyat%1").arg(k));
        alan->setMaxLength(123);
        alan->setEnabled(yetkili);
        alan->setMinimumWidth(100);
        // An emptied field leaves the price as it was; a text that is no price is kept
        // to be refused at the update.
        connect(alan, &QLineEdit::textChanged, this, [this, k](const QString &metin) {
            // The lambda holds the row index and looks the price up in m_urun each time, since
            // liste is a local copy that ends with this method.
            if (metin.isEmpty() || !m_urun) {
                m_girilenFiyatlar.erase(k);
                return;
            }
            m_girilenFiyatlar[k] = metin;
            // The same rule is applied again in fiyatGuncelle, so a text refused there is one that
            // was not written into the list here.
            const Ortak::GirilenSayi fiyat = Ortak::girilenSayi(metin, fiyatKontroluFiyatKurali());
            Json &l = (*m_urun)["STOK_FIYAT_JSON"]["FIYAT_LISTESI"];
            // The index is checked against the current list before writing; a text that gives no
            // number leaves PRICE at its last accepted value.
            if (fiyat.deger && l.is_array() && k < l.size())
                l[k]["PRICE"] = *fiyat.deger;
        });
        g->addWidget(alan, satir, 1);
        g->addWidget(etiket(QevAlan::duzMetin(f, "CYPHCODE"), "yetkiKoduHucresi"), satir, 2);
        g->addWidget(etiket(turMetni(f), "turHucresi"), satir, 3);
        g->addWidget(etiket(tarihMetni(QevAlan::deger(f, "BEGDATE")), "baslangicHucresi"), satir, 4);
        g->addWidget(etiket(tarihMetni(QevAlan::deger(f, "ENDDATE")), "bitisHucresi"), satir, 5);
    }
    yatay->setWidget(tablo);
    // With no vertical scroll bar the area must be tall enough for all rows; the extra 20 pixels
    // leave space beneath the table.
    yatay->setMinimumHeight(tablo->sizeHint().height() + 20);
    kv->addWidget(yatay);
    return kart;
}

// Opens the warehouse page with a copy of the item. Nothing is used after the wait, so no check of
// the page is needed.
QCoro::Task<void> FiyatKontrolPage::depoDurumuAc()
{
    if (!m_urun)
        co_return;
    QWidget *sayfa = QwSayfaTablosu::sayfa(depoDurumSayfasi(), Json{{"stok", *m_urun}});
    if (!sayfa)
        co_return;
    auto modal = m_dialogs->showPageInModal(this, sayfa);
    co_await std::move(modal);
}

// ---- Bulk price update ----------------------------------------------------------------------------

QCoro::Task<void> FiyatKontrolPage::fiyatGuncelle()
{
    QPointer<FiyatKontrolPage> self(this);
    // A snapshot of all price rows, edited or not. Typing during the request changes m_urun but
    // not what is being sent.
    const Json liste = fiyatListesi();
    if (liste.empty())
        co_return;
    // Letters or an out-of-range value in a price send nothing.
    for (const auto &[satir, metin] : m_girilenFiyatlar) {
        const Ortak::GirilenSayi fiyat = Ortak::girilenSayi(metin, fiyatKontroluFiyatKurali());
        if (!fiyat.deger) {
            // The method returns right after this wait. Going on with the loop would not be
            // possible, because the map may have changed while the notice was open.
            co_await m_dialogs->showAlert(this, Static::getLangData("uyari"), fiyat.hata, false);
            co_return;
        }
    }
    Json form = Json::object();
    // The whole list goes as JSON text in a single form field.
    form["fiyatlar"] = liste.dump();
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Malzeme/TopluFiyatGuncelle"), form);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // A refusal is said too; the edits stay on the screen to be sent again.
    if (sonuc.basarili())
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 2000));
    else
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000));
}
