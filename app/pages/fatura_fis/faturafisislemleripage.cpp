/*
 * Runs the editor page of a document: it builds the widgets, turns typed or scanned text into
 * lines, and changes, deletes or rebuilds those lines. User actions start coroutines that wait out
 * a running campaign application, write through the state's `back` object and finish with a
 * reload; the state's `degisti` signal then redraws the page. The state object is shared with the
 * list, the confirmation and the drawer, so it is made first and outlives them. `kampanyaSuruyor`
 * guards the lines while they are rebuilt, and after an await the page may be gone, so a guarded
 * pointer is tested before members are touched again.
 */
#include "faturafisislemleripage.h"

#include "business/blldovizcins.h"
#include "business/bllkampanya.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevmola.h"
#include "classes/qevnavigatorstate.h"
#include "classes/qevpartiyazimi.h"
#include "classes/qevsayibicimi.h"
#include "classes/senkronkilidi.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "faturafisbaslik.h"
#include "faturafisdurumu.h"
#include "faturafisonay.h"
#include "faturafissatirlistesi.h"
#include "ui/qwsayfatablosu.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/belge_islemleri/geneliskontomodalpage.h"
#include "pages/belge_islemleri/toplukalemduzenlepage.h"
#include "satirpenceresi.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwbutton.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QElapsedTimer>
#include <qcorotimer.h>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <qcorosignal.h>
#include "ui/qwtema.h"
#include "classes/qevgorev.h"

namespace {

// The item row inside an online hit (STOK_KARTI), else the row itself.
Json &urunSatiri(Json &satir)
{
    // The result is a reference into the argument, not a copy: callers write VAT through it and
    // then pass the outer row on to be added. It is valid only while that outer row is neither
    // moved nor destroyed.
    if (satir.is_object()) {
        auto it = satir.find("STOK_KARTI");
        if (it != satir.end() && it->is_object())
            return *it;
    }
    return satir;
}

// A campaign line's item and unit, as whole numbers of the item view's references.
using UrunAnahtari = std::pair<int, int>;
using UrunSatirlari = std::map<UrunAnahtari, Json>;

// A reference that is missing or unreadable becomes -1, so a key can be built for any row.
// `urunSatirlari` stores its rows under keys of the same shape, which is why `kampanyaUygula` can
// look a rebuilt line up with this function.
UrunAnahtari urunAnahtari(const Json &satir)
{
    return {int(QevAlan::tamKismiMetinDahil(satir, "STOCKREF").value_or(-1)),
            int(QevAlan::tamKismiMetinDahil(satir, "UOMREF").value_or(-1))};
}

// The item view's row of each line's item in the line's unit (the first the view gives),
// read in one pass over the items; a line whose item or unit the view lacks has none.
// None when the view could not be read.
std::optional<UrunSatirlari> urunSatirlari(const BllViewStokKarti &gorunum, const std::vector<Json> &satirlar)
{
    // Item references are collected for a single query instead of one query per line. The query is
    // by item alone, so it can return rows for units no line uses; the unit is matched later, when
    // the caller looks up the pair.
    UrunSatirlari bulunan;
    std::vector<qint64> idler;
    idler.reserve(satirlar.size());
    for (const Json &s : satirlar)
        idler.push_back(urunAnahtari(s).first);
    DbResult<Rows> rows = gorunum.getAllIn("LOGICALREF", idler);
    if (!rows) {
        // A failed read is reported as no value, which differs from an empty map: `kampanyaUygula`
        // gives the whole replacement up on the first, while with the second it merely finds no
        // item for its lines.
        qWarning().noquote() << "Kampanya satırlarının ürünleri okunamadı:" << rows.error();
        return std::nullopt;
    }
    for (Json &r : *rows) {
        // Read as the lines' own references are read (urunAnahtari), so the two always meet.
        const std::optional<qint64> stok = QevAlan::tamKismiMetinDahil(QevAlan::deger(r, "LOGICALREF"));
        const std::optional<qint64> birim = QevAlan::tamKismiMetinDahil(QevAlan::deger(r, "UNITLINEREF"));
        // The comparison with the narrowed value drops references that do not fit an int. Without
        // it 4294967301 would be cut down to 5 and the row would be filed under another item's
        // key. `emplace` keeps the row already stored when a pair comes twice.
        if (stok && birim && *stok == int(*stok) && *birim == int(*birim))
            bulunan.emplace(UrunAnahtari{int(*stok), int(*birim)}, std::move(r));
    }
    return bulunan;
}

// Turns a price map into a price row for `siparisDetayEkle`. No map at all and a map that cannot
// be read both give no value; only the second is logged. The caller then adds the line without a
// price row of its own.
std::optional<M_ITEM_PRICE_LIST> fiyatSatiri(const Json &harita)
{
    if (!harita.is_object())
        return std::nullopt;
    auto f = M_ITEM_PRICE_LIST::fromJson(harita);
    if (!f) {
        qWarning().noquote() << "Fiyat satırı okunamadı:" << f.error();
        return std::nullopt;
    }
    return std::move(*f);
}

} // namespace

// The order of the steps matters. The state and the text controller come before `kur`, which reads
// both; the confirmation comes before the drawer, which receives its pointer. `baslat` runs only
// after the widgets exist and the signals are connected, because a redraw it triggers goes
// straight to `ciz`, which uses the search bar, the list and the bottom bar.
FaturaFisIslemleriPage::FaturaFisIslemleriPage(const M_CLCARD &cari, int belgeTuru, int yon,
                                               std::optional<qint64> localBelgeId, std::optional<qint64> erpRef,
                                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("faturaFisIslemleriPage"));
    m_durum = new FaturaFisDurumu(cari, belgeTuru, yon, localBelgeId, erpRef, this);
    m_aramaMetni = new QwTextController(QString(), this);
    kur();
    m_onay = new FaturaFisOnay(m_durum, this);
    m_cekmece = new FaturaFisBaslik(m_durum, m_onay, this);
    connect(m_durum, &FaturaFisDurumu::degisti, this, &FaturaFisIslemleriPage::ciz);
    connect(m_durum, &FaturaFisDurumu::aramaOdagiIstendi, this, [this] {
        if (QWidget *e = m_arama->textEditor())
            e->setFocus();
    });
    connect(m_durum, &FaturaFisDurumu::kapatIstendi, this, &FaturaFisIslemleriPage::kapat);
    // Typing flows from the field into the state here, and `ciz` carries changes back from the
    // state into the field. `ciz` compares the two texts first, so the pair does not keep
    // triggering itself.
    connect(m_aramaMetni, &QwTextController::changed, this, [this] { m_durum->aramaMetni = m_aramaMetni->text(); });
    m_durum->baslat();
    ciz();
}

// The state is not deleted here: it is a child object of the page and goes with the base class,
// after this body has run. That is why the list, the drawer and the confirmation are deleted by
// hand first. `m_kapandi` is set before anything else so that a late `degisti` signal makes `ciz`
// return at once instead of drawing into deleted widgets.
FaturaFisIslemleriPage::~FaturaFisIslemleriPage()
{
    m_kapandi = true;
    m_durum->dispose();
    // The rows, the drawer and the confirmation go before the state they work on.
    delete m_liste;
    m_liste = nullptr;
    delete m_cekmece;
    m_cekmece = nullptr;
    delete m_onay;
    m_onay = nullptr;
}

// Builds the page from a JSON argument map. Without a readable customer there is no page and the
// result is null. A missing kind and direction both become 1, a sales order, while the two
// document references stay empty when they are not given. The page has no parent, so whoever
// receives it has to take ownership.
FaturaFisIslemleriPage *FaturaFisIslemleriPage::argumanlardan(const Json &a)
{
    const std::optional<M_CLCARD> cari = SatirPenceresi::cari(QevAlan::deger(a, "cari"));
    if (!cari)
        return nullptr;
    const int belgeTuru = int(QevAlan::tamSayiMetinDahil(a, "belgeTuru").value_or(1));
    const int yon = int(QevAlan::tamSayiMetinDahil(a, "yon").value_or(1));
    const std::optional<qint64> localBelgeId = QevAlan::tamSayiMetinDahil(a, "localBelgeId");
    const std::optional<qint64> erpRef = QevAlan::tamSayiMetinDahil(a, "erpRef");
    return new FaturaFisIslemleriPage(*cari, belgeTuru, yon, localBelgeId, erpRef);
}

// Lays the page out from top to bottom: title bar, customer name, search bar, action panel, line
// list, bottom bar. The list alone has a stretch factor, so it takes the height the others leave.
// The state must already exist, since the title, the customer name and the search menu are read
// from it.
void FaturaFisIslemleriPage::kur()
{
    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(0);
    QWidget *baslikCubugu = QwUI::sayfaBasligi(this, m_durum->titleGetir(), &m_baslik);
    // The save button goes into the layout the title bar already has. Should that layout not be
    // horizontal, the cast gives null and the page is built without the button.
    if (auto *h = qobject_cast<QHBoxLayout *>(baslikCubugu->layout())) {
        auto *kaydetButonu = new QwButton(true, Static::getLangData("kaydet"), [this] { kaydet(); });
        kaydetButonu->setObjectName(QStringLiteral("kaydetButonu"));
        h->addWidget(kaydetButonu);
    }
    duzen->addWidget(baslikCubugu);
    m_altBaslik = new QLabel(this);
    m_altBaslik->setObjectName(QStringLiteral("cariAdi"));
    m_altBaslik->setStyleSheet(QStringLiteral("font-size:13px;color:#616161;padding:2px 12px;"));
    m_altBaslik->setText(toQString(m_durum->cari.getText("DEFINITION_").value_or("")));
    duzen->addWidget(m_altBaslik);

    QwSearchBar::Secenekler s;
    s.controller = m_aramaMetni;
    s.onSubmit = [this](const QString &metin) { QevGorev::baslat(stokAra(metin)); };
    // The search-option menu before the field; where the options are locked, a search
    // button that searches the current text.
    QObject *menu = m_durum->viewStokKarti->aramaParametre(m_durum->aramaParametreleri, [] {});
    // `aramaParametre` returns a plain object pointer, so the type is tested before use. A widget
    // becomes the leading part of the search bar; an object that is no widget cannot be shown and
    // is freed through the event loop instead of being left without an owner.
    if (auto *w = qobject_cast<QWidget *>(menu))
        s.leading = w;
    else if (menu)
        menu->deleteLater();
    s.searchButton = !s.leading;
    s.iconItems << QwSearchIconItem{QwEkranIkonu::ikon(QStringLiteral("camera"), QColor::fromRgba(Static::renkGetir().value), 24),
                                    QColor::fromRgba(Static::renkGetir().value), QStringLiteral("kamera"),
                                    QString::fromUtf8("Barkod okut")};
    s.onIconItem = [this](const QString &id) {
        if (id == QLatin1String("kamera"))
            QevGorev::baslat(barkodOkut());
    };
    m_arama = new QwSearchBar(s, this);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    duzen->addWidget(m_arama);

    // The action panel; the header drawer lays itself over the page.
    m_panelYeri = new QVBoxLayout;
    m_panelYeri->setContentsMargins(0, 0, 0, 0);
    m_panelYeri->addWidget(eylemPaneliKur());
    duzen->addLayout(m_panelYeri);
    duzen->addWidget(QwUI::ayrac());

    m_liste = new FaturaFisSatirListesi(this, this);
    duzen->addWidget(m_liste, 1);
    duzen->addWidget(altCubukKur());
}

namespace {

const QColor kDerinMor(0x67, 0x3A, 0xB7);

// Makes a flat icon button without a parent; the layout it is added to takes it over. The hint
// doubles as the accessible name, because such a button may show no text. The button itself is the
// context of the connection, so the callback goes away together with it.
QToolButton *ikonButonu(const QString &ad, const QString &ikon, const QColor &renk, int boyut,
                        std::function<void()> basinca, const QString &ipucu = {})
{
    auto *b = new QToolButton;
    b->setObjectName(ad);
    b->setToolTip(ipucu);
    b->setAccessibleName(ipucu);
    b->setAutoRaise(true);
    b->setIcon(QwEkranIkonu::ikon(ikon, renk, boyut));
    b->setIconSize(QSize(boyut, boyut));
    b->setCursor(Qt::PointingHandCursor);
    QObject::connect(b, &QToolButton::clicked, b, std::move(basinca));
    return b;
}

// An icon over its text, both in the colour, for the panel's row.
QToolButton *panelButonu(const QString &ad, const QString &metin, const QString &ikon, const QColor &renk,
                         std::function<void()> basinca)
{
    QToolButton *b = ikonButonu(ad, ikon, renk, 22, std::move(basinca));
    b->setText(metin);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setStyleSheet(QStringLiteral("QToolButton{color:%1;padding:4px 8px;}").arg(renk.name()));
    return b;
}

} // namespace

// Builds the expandable action panel: a title that starts an item search, a group of shortcut
// icons, and a row of buttons made on demand by the `content` function. What the buttons show and
// whether they are visible is not decided here but in `panelCiz`, which finds them by object name,
// so a renamed button has to be renamed there too.
QWidget *FaturaFisIslemleriPage::eylemPaneliKur()
{
    auto *baslik = new QwDokunmaAlani([this] {
        // `stokAra` would wait for the campaign application by itself, but then the tap would stay
        // pending and an unfiltered search would open once the application ends. Returning here
        // drops the tap instead.
        if (m_durum->kampanyaSuruyor)
            return;
        QevGorev::baslat(stokAra(QString()));
    });
    baslik->setObjectName(QStringLiteral("urunEkleBasligi"));
    auto *bh = new QHBoxLayout(baslik);
    bh->setContentsMargins(0, 0, 0, 0);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("format_list_numbered"), QwTema::anaRenk(), 24).pixmap(24, 24));
    bh->addWidget(ikon);
    auto *metin = new QLabel(Static::getLangData("urun_ekle"));
    metin->setStyleSheet(QStringLiteral("color:%1;font-weight:600;").arg(QwTema::anaRenk().name()));
    bh->addWidget(metin, 1);

    // Three icons in place of the arrow, the same in and out of edit mode.
    m_panelIkonlari = new QWidget;
    auto *ih = new QHBoxLayout(m_panelIkonlari);
    ih->setContentsMargins(0, 0, 0, 0);
    ih->setSpacing(2);
    // The shortcut icons are decided once, when the panel is built: an icon whose right or target
    // page is missing is not created at all. The buttons of the expanded row are always created
    // and are shown or hidden again on each redraw.
    if (Yetki::hakVar("BELGE_YETKI", "KAMPANYA_UYGULAYABILSIN"))
        ih->addWidget(ikonButonu(QStringLiteral("kampanyaIkonu"), QStringLiteral("auto_fix_high"), QwTema::kYesil, 24,
                                 [this] { QevGorev::baslat(kampanyaUygula()); }, QStringLiteral("Kampanya Uygula")));
    if (QwSayfaTablosu::kurucular().count(sonIslemlerSayfasi()))
        ih->addWidget(ikonButonu(QStringLiteral("sonIslemlerIkonu"), QStringLiteral("production_quantity_limits"),
                                 QwTema::kTuruncu, 24, [this] { QevGorev::baslat(sonIslemler()); }, QString::fromUtf8("Son işlemler")));
    auto *cizgi = new QLabel;
    cizgi->setPixmap(QwEkranIkonu::ikon(QStringLiteral("blur_linear"), Qt::gray, 25).pixmap(25, 25));
    ih->addWidget(cizgi);

    QwAcilirSatir::Secenekler s;
    s.title = baslik;
    s.trailing = m_panelIkonlari;
    s.divider = true;
    s.content = [this] {
        auto *kaydirma = new QScrollArea;
        kaydirma->setObjectName(QStringLiteral("panelSatiri"));
        kaydirma->setFrameShape(QFrame::NoFrame);
        kaydirma->setWidgetResizable(true);
        kaydirma->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        kaydirma->setFixedHeight(78);
        auto *satir = new QWidget;
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(4, 0, 4, 0);
        auto ekle = [h](QToolButton *b) { h->addWidget(b); };
        // Created without text, because the label depends on the mode: `panelCiz` sets it to start
        // or to finish editing and changes the icon to match.
        ekle(panelButonu(QStringLiteral("duzenleButonu"), QString(), QStringLiteral("edit"), QwTema::kDerinTuruncu,
                         [this] { QevGorev::baslat(duzenlemeModuDegistir()); }));
        ekle(panelButonu(QStringLiteral("kampanyaButonu"), QStringLiteral("Kampanya Uygula"),
                         QStringLiteral("auto_fix_high"), QwTema::kYesil, [this] { QevGorev::baslat(kampanyaUygula()); }));
        ekle(panelButonu(QStringLiteral("sonIslemlerButonu"), QStringLiteral("Son işlemler"),
                         QStringLiteral("production_quantity_limits"), QwTema::kPembe, [this] { QevGorev::baslat(sonIslemler()); }));
        ekle(panelButonu(QStringLiteral("genelIskontoButonu"), QStringLiteral("Genel iskonto"),
                         QStringLiteral("percent"), QwTema::kMavi, [this] { QevGorev::baslat(genelIskontoModal()); }));
        ekle(panelButonu(QStringLiteral("topluGuncelleButonu"), QStringLiteral("Toplu güncelle"),
                         QStringLiteral("pending_actions"), QwTema::kMavi, [this] { QevGorev::baslat(topluDuzenleModal()); }));
        ekle(panelButonu(QStringLiteral("kdvDahilButonu"), QStringLiteral("Kdv dahil görünüm"),
                         QStringLiteral("visibility"), Qt::gray, [this] { QevGorev::baslat(setKDvDahilGorunum()); }));
        h->addStretch(1);
        kaydirma->setWidget(satir);
        // The panel gets this content only when the function returns, so a direct call of
        // `panelCiz` would not find the new buttons yet. The zero timer postpones it to the next
        // pass of the event loop, and with the page as context it does not fire once the page is
        // gone.
        QTimer::singleShot(0, this, [this] { panelCiz(); });
        return kaydirma;
    };
    m_panel = new QwAcilirSatir(s, this);
    m_panel->setObjectName(QStringLiteral("eylemPaneli"));
    return m_panel;
}

// Builds the bar with the currency symbol, the total, the e-document logo, the weight button and
// the delete-all button. The widgets are left empty here; `altCubukCiz` looks them up by object
// name and fills them, so the names form a contract between the two methods.
QWidget *FaturaFisIslemleriPage::altCubukKur()
{
    m_altCubuk = new QWidget(this);
    m_altCubuk->setObjectName(QStringLiteral("altCubuk"));
    auto *v = new QVBoxLayout(m_altCubuk);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *kalin = new QFrame;
    kalin->setFixedHeight(3);
    kalin->setStyleSheet(QStringLiteral("background:#E0E0E0;"));
    v->addWidget(kalin);
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("altTile"));
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setStyleSheet(QStringLiteral("#altTile{background:#F5F5F5;}"));
    auto *h = new QHBoxLayout(tile);
    h->setContentsMargins(12, 4, 4, 4);

    auto *simge = new QLabel;
    simge->setObjectName(QStringLiteral("dovizSimgesi"));
    simge->setStyleSheet(QStringLiteral("font-size:25px;font-weight:bold;color:%1;").arg(QwTema::anaRenk().name()));
    h->addWidget(simge);
    auto *toplam = new QLabel;
    toplam->setObjectName(QStringLiteral("genelToplam"));
    toplam->setStyleSheet(QStringLiteral("font-size:18px;font-weight:bold;"));
    h->addWidget(toplam);

    auto *logo = new QwDokunmaAlani([this] { faturaTuruDegistir(); });
    logo->setObjectName(QStringLiteral("faturaTuruLogosu"));
    auto *lh = new QHBoxLayout(logo);
    lh->setContentsMargins(0, 0, 0, 0);
    auto *resim = new QLabel;
    resim->setObjectName(QStringLiteral("logoResmi"));
    resim->setFixedSize(48, 32);
    resim->setScaledContents(true);
    lh->addWidget(resim);
    h->addWidget(logo, 1, Qt::AlignCenter);

    auto *agirlik = new QToolButton;
    agirlik->setObjectName(QStringLiteral("agirlikButonu"));
    agirlik->setAutoRaise(true);
    agirlik->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    agirlik->setIcon(QwEkranIkonu::ikon(QStringLiteral("scale"), QwTema::kMavi, 24));
    agirlik->setToolTip(QString::fromUtf8("Ağırlıklar"));
    agirlik->setAccessibleName(agirlik->toolTip());
    agirlik->setStyleSheet(QStringLiteral("QToolButton{color:%1;}").arg(kDerinMor.name()));
    connect(agirlik, &QToolButton::clicked, this, [this] { QevGorev::baslat(agirliklarAc()); });
    h->addWidget(agirlik);
    // With the last argument true `detaySil` does not look at the line id, so the 0 is only a
    // filler; the middle true makes it ask before the lines are deleted.
    h->addWidget(ikonButonu(QStringLiteral("tumunuSilButonu"), QStringLiteral("delete"), QColor(0xF4, 0x43, 0x36), 24,
                            [this] { QevGorev::baslat(detaySil(0, true, true)); }, QString::fromUtf8("Tüm satırları sil")));
    v->addWidget(tile);
    return m_altCubuk;
}

// Brings the action panel in line with rights, mode and campaign state. Called from each `ciz` and
// once after the button row is created. The row may not exist yet, so the panel is enabled or
// disabled before the test for its content: the title has to be locked during a campaign
// application even while the row is missing.
void FaturaFisIslemleriPage::panelCiz()
{
    if (!m_panel)
        return;
    const bool duzen = m_durum->duzenlemeModu;
    const bool kampanyaHakki = Yetki::hakVar("BELGE_YETKI", "KAMPANYA_UYGULAYABILSIN");
    const bool sonIslemSayfasi = QwSayfaTablosu::kurucular().count(sonIslemlerSayfasi()) > 0;
    const bool iskonto1 = QevAlan::bayrakSayiDahil(m_durum->belgeYetkileri, "ISKONTO1_DEGISTIR").value_or(false);
    const bool toplu = Yetki::hakVar("BELGE_YETKI", "TOPLU_FIYAT_GUNCELLEYEBILSIN") ||
                       Yetki::hakVar("BELGE_YETKI", "TOPLU_KDV_GUNCELLEYEBILSIN");
    m_panel->setEnabled(!m_durum->kampanyaSuruyor);
    QWidget *icerik = m_panel->icerik();
    if (!icerik)
        return;
    auto buton = [icerik](const char *ad) { return icerik->findChild<QToolButton *>(QLatin1String(ad)); };
    if (QToolButton *b = buton("duzenleButonu")) {
        b->setText(duzen ? QStringLiteral("Düzenlemeyi bitir") : QStringLiteral("Düzenle"));
        b->setIcon(QwEkranIkonu::ikon(duzen ? QStringLiteral("check") : QStringLiteral("edit"), QwTema::kDerinTuruncu, 22));
    }
    // Edit mode swaps the set of actions. Outside it the campaign, recent items and general
    // discount buttons can appear; inside it they are hidden and the bulk update can appear, each
    // still subject to its right. The edit button and the VAT view button stay visible in both
    // modes.
    if (QToolButton *b = buton("kampanyaButonu"))
        b->setVisible(!duzen && kampanyaHakki);
    if (QToolButton *b = buton("sonIslemlerButonu"))
        b->setVisible(!duzen && sonIslemSayfasi);
    if (QToolButton *b = buton("genelIskontoButonu"))
        b->setVisible(!duzen && iskonto1);
    if (QToolButton *b = buton("topluGuncelleButonu"))
        b->setVisible(duzen && toplu);
    if (QToolButton *b = buton("kdvDahilButonu")) {
        const QColor renk = m_durum->kdvDahilGorunum == 1 ? QwTema::kDerinTuruncu : QColor(Qt::gray);
        b->setIcon(QwEkranIkonu::ikon(QStringLiteral("visibility"), renk, 22));
        b->setStyleSheet(QStringLiteral("QToolButton{color:%1;padding:4px 8px;}").arg(renk.name()));
    }
}

// Redraws the bottom bar from the state. A user without the right to see prices gets both labels
// hidden and also emptied, so no amount from an earlier drawing stays behind in them.
void FaturaFisIslemleriPage::altCubukCiz()
{
    const bool fiyat = FaturaFisDurumu::fiyatGorebilir();
    auto *simge = m_altCubuk->findChild<QLabel *>(QStringLiteral("dovizSimgesi"));
    auto *toplam = m_altCubuk->findChild<QLabel *>(QStringLiteral("genelToplam"));
    simge->setVisible(fiyat);
    toplam->setVisible(fiyat);
    if (fiyat) {
        simge->setText(toQString(QevAlan::metin(m_durum->belgeDovizi, "DovizSimge").value_or("")));
        const double tutar = m_durum->toplamlar.getReal("GENEL_TOPLAM").value_or(0.0);
        QString metin = BllDovizCins::dovizFiyatHesaplaStr(m_durum->belgeDovizi, tutar);
        metin.remove(QLatin1Char('/'));
        toplam->setText(metin);
    } else {
        simge->clear();
        toplam->clear();
    }
    // Until `faturaTuru` is loaded there is no PATH and only the folder remains, which loads as an
    // empty pixmap: the logo area is blank but can still be tapped.
    const QString yol = QStringLiteral(":/assets/img/logo/") +
                        toQString(QevAlan::metin(m_durum->faturaTuru, "PATH").value_or(""));
    auto *resim = m_altCubuk->findChild<QLabel *>(QStringLiteral("logoResmi"));
    resim->setPixmap(QPixmap(yol));
    resim->setToolTip(toQString(QevAlan::metin(m_durum->faturaTuru, "TEXT").value_or("")));
    auto *agirlik = m_altCubuk->findChild<QToolButton *>(QStringLiteral("agirlikButonu"));
    // Line count and total weight share one button text: three lines with a total weight of 12.5
    // give "3/" followed by the formatted 12.5.
    agirlik->setText(QString::number(m_durum->satirSayisi) + QLatin1Char('/') +
                     QevSayiBicimi::ondalik(m_durum->toplamAgirlik));
    m_altCubuk->setEnabled(!m_durum->kampanyaSuruyor);
}

// A document that is already stored needs only its totals written, after which the page closes. A
// new one, with lines under -1, takes the long way: fetch a document number, apply campaigns where
// the setting asks for it, and open the drawer where the user completes the header. The first two
// are started without waiting, so the drawer does not hang on them.
void FaturaFisIslemleriPage::kaydet()
{
    if (m_durum->localBelgeId >= 1) {
        QevGorev::baslat(siparisGuncelle());
        return;
    }
    QevGorev::baslat(m_onay->fisNumarasiGetir(false));
    // The confirmation waits for this application; the drawer opens at once.
    if (QevAlan::sistemAyariAcik("OTOMATIK_KAMPANYA_KONTROLU"))
        QevGorev::baslat(kampanyaUygula(false));
    m_cekmece->ac();
}

// The single redraw entry, connected to `degisti`. It only reads the state, apart from the search
// text, which is written to the field when it differs; setting an equal text again would
// needlessly touch what the user is typing.
void FaturaFisIslemleriPage::ciz()
{
    if (m_kapandi)
        return;
    if (m_aramaMetni->text() != m_durum->aramaMetni)
        m_aramaMetni->setText(m_durum->aramaMetni);
    m_arama->setEnabled(!m_durum->kampanyaSuruyor);
    m_liste->setEnabled(!m_durum->kampanyaSuruyor);
    panelCiz();
    altCubukCiz();
    m_liste->ciz();
}

// Closes the page through the navigator it lives in, handing over the result. When there is no
// navigator, or it does not hold this page as a route, the page only hides itself and the result
// goes nowhere.
void FaturaFisIslemleriPage::kapat(const Json &sonuc)
{
    if (QevNavigatorState *nav = QevNavigatorState::of(this))
        if (nav->removeRoute(this, sonuc))
            return;
    hide();
}

// ---- What the search text stands for ---------------------------------------------------

FaturaFisIslemleriPage::AramaCozumu FaturaFisIslemleriPage::aramaMetniCoz(const QString &metin, bool miktarKatsayi,
                                                                           const Json &teraziAyar)
{
    return aramaMetniCoz(metin, miktarKatsayi, teraziAyar, AramaCozumKurali{});
}

// Splits a search text into code and quantity in two steps: first an optional multiplier, then an
// optional scale barcode in what remains. If neither applies, the code is the text unchanged and
// no quantity is set, which the adding methods later read as 1.
FaturaFisIslemleriPage::AramaCozumu FaturaFisIslemleriPage::aramaMetniCoz(const QString &metin, bool miktarKatsayi,
                                                                           const Json &teraziAyar,
                                                                           const AramaCozumKurali &kural)
{
    AramaCozumu c;
    c.kod = metin;
    if (miktarKatsayi) {
        // "3*ABC" gives quantity 3 and code "ABC". A plus sign is considered only when the rule
        // allows it and the text has no asterisk, so "2+ABC" is otherwise searched as it stands.
        // Parts after the second are ignored: "2*ABC*5" still gives 2 and "ABC".
        QChar ayrac = QLatin1Char('*');
        if (!metin.contains(ayrac) && kural.artiIleMiktar)
            ayrac = QLatin1Char('+');
        const QStringList parcalar = metin.split(ayrac);
        if (parcalar.size() >= 2) {
            c.miktar = Ortak::inputFormatMoney(parcalar.at(0));
            c.kod = parcalar.at(1);
        }
    }
    // The length is compared with the code left after the multiplier was cut off, not with the
    // typed text. A missing or non-positive length setting, or one below the rule's minimum,
    // switches scale barcodes off, so an ordinary code is not cut up by mistake.
    const qint64 uzunluk = QevAlan::tamKismiMetinDahil(teraziAyar, "BARKOD_UZUNLUK").value_or(-1);
    if (uzunluk <= 0 || uzunluk < kural.enKisaTeraziBarkodu || c.kod.size() != uzunluk)
        return c;
    const Json &kurallar = QevAlan::deger(teraziAyar, "BARKOD_ISLEMLERI");
    if (!kurallar.is_array())
        return c;
    const QString onEk = c.kod.left(2);
    // Inside this loop `kural` is one barcode rule from the settings and hides the parameter of
    // the same name. The first rule whose DEGER equals the first two characters decides; the loop
    // ends there whether or not the weight could be read.
    for (const Json &kural : kurallar) {
        if (QevAlan::duzMetin(kural, "DEGER") != onEk)
            continue;
        bool sayi = false;
        // Characters 8 to 12 hold the weight. With "2712345012507" and a BOLUM of 1000 they are
        // "01250", so the quantity is 1250 / 1000 = 1.25 and the code becomes the first seven
        // characters, "2712345"; the last digit is not used. A quantity from a multiplier is
        // replaced by the weighed one.
        const double deger = c.kod.mid(7, 5).toDouble(&sayi);
        if (sayi && deger != 0) {
            // A rule without a usable divisor weighs in whole units.
            double bolum = QevAlan::ondalikMetinDahil(kural, "BOLUM").value_or(1.0);
            if (bolum == 0)
                bolum = 1.0;
            c.miktar = deger / bolum;
            c.kod = c.kod.left(7);
        } else {
            // A weight that is zero or not a number marks the barcode as faulty and leaves the
            // code uncut, so that `stokAra` can warn the user.
            c.hataliBarkod = true;
        }
        break;
    }
    return c;
}

// ---- Item entry ---------------------------------------------------------------------------

QCoro::Task<void> FaturaFisIslemleriPage::stokAra(QString metin)
{
    // The guarded pointer turns null when the page is destroyed. A coroutine can outlive the page
    // while it is suspended, so the pointer is tested after an await and the method returns before
    // it reaches a member. The same pattern runs through the other coroutines of the page.
    QPointer<FaturaFisIslemleriPage> self(this);
    if (!co_await kampanyaBekle())
        co_return;
    FaturaFisDurumu *d = m_durum;
    const Json terazi = QevAlan::sistemAyari("TERAZI_AYAR");
    const AramaCozumu c = aramaMetniCoz(metin, d->aramaSecenegi("MIKTAR_KATSAYI"), terazi);
    // The warning does not end the search: after it is closed the uncut code is looked up like any
    // other text.
    if (c.hataliBarkod) {
        const QString baslik = QStringLiteral("Uyarı"), metin = QStringLiteral("Hatalı barkod");
        co_await d->dialogs->showAlert(this, baslik, metin, false);
        if (!self)
            co_return;
    }

    // With this option the search is handed over completely to `seriVaryantAra`, which does its
    // own lookup and adding. The busy flag has to be cleared on this path as well, otherwise the
    // empty list's add button would stay dead.
    if (d->aramaSecenegi("SERI_VARYANT_ARAMA")) {
        {
            auto gorev = seriVaryantAra(c.kod, c.miktar);
            co_await std::move(gorev);
        }
        if (!self)
            co_return;
        m_durum->aramaMesgul = false;
        co_return;
    }

    // Purchases are searched as kind 1 whatever the document is, sales under their own kind: a
    // purchase invoice passes 1, a sales invoice 2. `cokluSecimAc` uses the same rule, so the
    // picker opens with the kind the search was made with.
    const int aramaTuru = d->yon == 2 ? 1 : d->belgeTuru;
    FisStokAraArgs args;
    args.aramaParametreleri = d->aramaParametreleri;
    args.iade = d->iade();
    args.online = QevAlan::bayrak(Static::ayarlarJson(), "ONLINE_STOK_ISLEM").value_or(false);
    auto arama = d->back->stokAra(c.kod, aramaTuru, args);
    Json satirlar = co_await std::move(arama);
    if (!self)
        co_return;
    // The size of a JSON object is the number of its fields, so an answer that is no list could
    // pass for several hits. Replaced by an empty list, it ends in the "not found" notice.
    if (!satirlar.is_array())
        satirlar = Json::array();

    // One hit is added straight away, several open the picker, none shows a notice. The single add
    // is awaited, so the busy flag falls only after the line is in; the picker and the notice are
    // started without waiting.
    if (satirlar.size() == 1) {
        Json tek = satirlar.front();
        {
            auto gorev = tekSatirEkle(std::move(tek), c.miktar);
            co_await std::move(gorev);
        }
    } else if (satirlar.size() > 1) {
        // The search ends here; the picks are added when the list closes.
        QevGorev::baslat(cokluSecimAc(std::move(satirlar)));
    } else {
        QevGorev::baslat(d->dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("urun_bulunamadi"), 2000));
    }
    if (!self)
        co_return;
    m_durum->aramaMesgul = false;
}

// Adds a single search hit. Without the SALE_MODAL setting the line is added at once with the
// quantity from the search text, or 1. With it a window opens first, and quantity, price, VAT,
// discounts 1 and 2 and the note are taken from what the window returns.
QCoro::Task<void> FaturaFisIslemleriPage::tekSatirEkle(Json satir, std::optional<double> miktar)
{
    QPointer<FaturaFisIslemleriPage> self(this);
    if (!QevAlan::bayrak(Static::ayarlarJson(), "SALE_MODAL").value_or(false)) {
        SiparisDetayEkleSecenekleri s;
        s.miktar = miktar.value_or(1.0);
        {
            auto gorev = siparisDetayEkle(std::move(satir), s);
            co_await std::move(gorev);
        }
        co_return;
    }
    Json arg = Json::object();
    arg["urun"] = urunSatiri(satir);
    arg["cari"] = m_durum->cari.toJson();
    arg["belgeTuru"] = m_durum->belgeTuru;
    QWidget *pencere = QwSayfaTablosu::sayfa(satisOnaySayfasi(), arg);
    if (!pencere) {
        co_await m_durum->dialogs->islemdeHataOlustu();
        co_return;
    }
    const Json sonuc = co_await m_durum->dialogs->showPageInModal(this, pencere);
    if (!self || !sonuc.is_object())
        co_return;
    // The window's VAT is the line's; its discount 3 is not used: discount 3 is always
    // the customer's rate.
    urunSatiri(satir)["VAT"] = QevAlan::deger(sonuc, "kdv");
    // Closing the window with a result is not enough: only a result whose `ekle` flag is set adds
    // a line.
    if (!QevAlan::bayrak(sonuc, "ekle").value_or(false))
        co_return;
    SiparisDetayEkleSecenekleri s;
    s.miktar = QevAlan::ondalik(sonuc, "miktar").value_or(1.0);
    s.fiyatObje = fiyatSatiri(QevAlan::deger(sonuc, "fiyatObje"));
    s.iskonto1 = QevAlan::ondalik(sonuc, "iskonto1").value_or(0.0);
    s.iskonto2 = QevAlan::ondalik(sonuc, "iskonto2").value_or(0.0);
    s.aciklama = QevAlan::metin(sonuc, "aciklama").value_or("");
    {
        auto gorev = siparisDetayEkle(std::move(satir), s);
        co_await std::move(gorev);
    }
}

// Opens the item list in multiple selection mode with the hits already found, so the search is not
// repeated, and adds each picked row once the list closes. Closing it without a selection adds
// nothing.
QCoro::Task<void> FaturaFisIslemleriPage::cokluSecimAc(Json satirlar)
{
    QPointer<FaturaFisIslemleriPage> self(this);
    Json arg = Json::object();
    arg["cokluSecimModu"] = true;
    arg["onlineArama"] = nullptr;
    arg["sayfaModu"] = 1;
    arg["belgeTuru"] = m_durum->yon == 2 ? 1 : m_durum->belgeTuru;
    arg["hazirSonuclar"] = std::move(satirlar);
    arg["fiyatCarisi"] = m_durum->cari.toJson();
    QWidget *liste = QwSayfaTablosu::sayfa(stokListeSayfasi(), arg);
    if (!liste) {
        co_await m_durum->dialogs->islemdeHataOlustu();
        co_return;
    }
    const Json secilenler = co_await Ortak::navPush(this, liste);
    if (!self || !secilenler.is_array())
        co_return;
    // Each row is a copy that can be altered and then moved into the add. What the user entered
    // sits in the EKLENEN_ fields of the outer row, whereas VAT has to be written into the item
    // row, which may be nested. The options are read before the row is moved away.
    for (Json satir : secilenler) {
        if (!satir.is_object())
            continue;
        Json &urun = urunSatiri(satir);
        if (const Json *vat = QevAlan::bul(satir, "EKLENEN_VAT"))
            urun["VAT"] = *vat;
        SiparisDetayEkleSecenekleri s;
        s.fiyatObje = fiyatSatiri(QevAlan::deger(satir, "EKLENEN_FIYAT_OBJE"));
        s.aciklama = QevAlan::metin(satir, "EKLENEN_ACIKLAMA").value_or("");
        s.iskonto1 = QevAlan::ondalik(satir, "EKLENEN_ISKONTO1").value_or(0.0);
        s.iskonto2 = QevAlan::ondalik(satir, "EKLENEN_ISKONTO2").value_or(0.0);
        {
            auto gorev = siparisDetayEkle(std::move(satir), s);
            co_await std::move(gorev);
        }
        if (!self)
            co_return;
    }
}

// Lets the user pick serial, lot or variant hits for the code and adds a line for each. No value
// from the picker counts as a failure and shows the error notice; a selection with nothing in it
// simply runs through both loops. In either case the search text is cleared.
QCoro::Task<void> FaturaFisIslemleriPage::seriVaryantAra(QString kod, std::optional<double> miktar)
{
    QPointer<FaturaFisIslemleriPage> self(this);
    BllViewStokKarti *view = m_durum->viewStokKarti.get();
    const QString depoNr = view->kullaniciDepoNr();
    auto secimGorevi = view->seriLotVaryantSec(this, true, kod, depoNr);
    const std::optional<BllViewStokKarti::SeriLotSecimi> secim = co_await std::move(secimGorevi);
    if (!self)
        co_return;
    if (!secim) {
        co_await m_durum->dialogs->islemdeHataOlustu();
        if (!self)
            co_return;
        m_durum->aramaMetni.clear();
        ciz();
        co_return;
    }
    for (const Json &hit : secim->seriLotlar) {
        std::optional<Json> varyant;
        // A missing reference and 0 both mean the serial or lot hit has no variant. If the variant
        // is named but cannot be fetched, the line is still added, only without variant data.
        const qint64 varyantRef = QevAlan::tamKismiMetinDahil(hit, "VARIANTREF").value_or(0);
        if (varyantRef > 0) {
            Json v = co_await m_durum->viewStokKarti->varyantGetir(depoNr, varyantRef);
            if (!self)
                co_return;
            if (!v.is_null())
                varyant = std::move(v);
        }
        const int stokRef = int(QevAlan::tamKismiMetinDahil(hit, "ITEMREF").value_or(-1));
        const int birimRef = int(QevAlan::tamKismiMetinDahil(hit, "UOMREF").value_or(-1));
        const DbResult<Rows> rows = m_durum->viewStokKarti->stokGetirIDBazli(stokRef, birimRef);
        // A hit whose item cannot be read is reported and skipped with `continue`, so the
        // remaining picks are still added.
        if (!rows || rows->empty()) {
            const QString baslik = Static::getLangData("uyari");
            const QString metin = Static::getLangData("seri_lot_bilgisine_ulasildi_urun_bilgisine_ulasilmadi");
            co_await m_durum->dialogs->showAlert(this, baslik, metin, false);
            if (!self)
                co_return;
            continue;
        }
        SiparisDetayEkleSecenekleri s;
        s.seriLot = hit;
        s.miktar = miktar.value_or(1.0);
        s.varyant = varyant;
        Json urun = rows->front();
        {
            auto gorev = siparisDetayEkle(std::move(urun), s);
            co_await std::move(gorev);
        }
        if (!self)
            co_return;
    }
    // For these hits the row itself is the variant data, so nothing has to be fetched first. The
    // item is looked up without a unit and the first row of the answer is used, unlike the serial
    // and lot hits above, which name their unit.
    for (const Json &hit : secim->varyantlar) {
        const int stokRef = int(QevAlan::tamKismiMetinDahil(hit, "ITEMREF").value_or(-1));
        const DbResult<Rows> rows = m_durum->viewStokKarti->stokGetirIDBazli(stokRef);
        if (!rows || rows->empty()) {
            const QString baslik = Static::getLangData("uyari");
            const QString metin = Static::getLangData("varyant_bilgisine_ulasildi_urun_bilgisine_ulasilmadi");
            co_await m_durum->dialogs->showAlert(this, baslik, metin, false);
            if (!self)
                co_return;
            continue;
        }
        SiparisDetayEkleSecenekleri s;
        s.miktar = miktar.value_or(1.0);
        s.varyant = hit;
        Json urun = rows->front();
        {
            auto gorev = siparisDetayEkle(std::move(urun), s);
            co_await std::move(gorev);
        }
        if (!self)
            co_return;
    }
    m_durum->aramaMetni.clear();
    ciz();
}

// An empty code, as when nothing was scanned, ends here: `stokAra` would take it for an unfiltered
// search. A scanned code goes through the same multiplier and scale barcode parsing as a typed
// one.
QCoro::Task<void> FaturaFisIslemleriPage::barkodOkut()
{
    QPointer<FaturaFisIslemleriPage> self(this);
    const QString kod = co_await Ortak::barcodeScanner();
    if (!self || kod.isEmpty())
        co_return;
    co_await stokAra(kod);
}

// The flag is raised before the search starts and cleared at the end of `stokAra`, so a second tap
// in between does not start a second search.
void FaturaFisIslemleriPage::bosListeEkle()
{
    if (m_durum->aramaMesgul)
        return;
    m_durum->aramaMesgul = true;
    QevGorev::baslat(stokAra(QString()));
}

// The common way in for adding an item: search, pickers, recent items and the campaign all end
// here. It fills the arguments from the document and the given options, lets `back` store the
// line, and returns its code. `kampanyaUygula` depends on that code: 0 for an item that was not
// taken, 99 for a line that could not be stored.
QCoro::Task<int> FaturaFisIslemleriPage::siparisDetayEkle(Json urun, SiparisDetayEkleSecenekleri secenekler)
{
    QPointer<FaturaFisIslemleriPage> self(this);
    FaturaFisDurumu *d = m_durum;
    // A missing or negative customer rate counts as 0, so discount 3 can never raise a price.
    const double cariIskonto = std::max(0.0, d->cari.getReal("DISCRATE").value_or(0.0));
    DetayEkleArgs args;
    args.seriLotBilgisi = secenekler.seriLot;
    args.varyantBilgisi = secenekler.varyant;
    // Lines normally go to the open document. The campaign passes a list number of its own here to
    // build its lines aside, where the document does not show them until they are moved over.
    args.siparisID = secenekler.liste.value_or(d->localBelgeId);
    args.iskonto3 = cariIskonto;
    args.iskonto1 = secenekler.iskonto1;
    args.iskonto2 = secenekler.iskonto2;
    args.satirAciklama = secenekler.aciklama;
    args.siteID = secenekler.siteID;
    args.ptype = d->yon == 2 ? 1 : 2;
    args.iade = d->iade();
    // Customer, transaction code and kind are copied into this coroutine's frame before the await.
    // The call keeps working with the same values even if the header is edited or the page closes
    // while it is suspended.
    const M_CLCARD cari = d->cari;
    const qint64 trCode = d->trCodeGetir();
    const qint64 belgeTuru = d->belgeTuru;
    int kod = 0;
    {
        auto gorev = d->back->detayEkle(this, std::move(urun), cari, secenekler.miktar, trCode, secenekler.fiyatObje, belgeTuru,
                                    0.0, 0.0, 0.0, args);
        kod = co_await std::move(gorev);
    }
    if (!self)
        co_return kod;
    if (QevAlan::bayrak(Static::ayarlarJson(), "OTOMATIK_DETAY_SONRASI_FOCUS").value_or(false))
        Q_EMIT m_durum->aramaOdagiIstendi();
    // Only the state's text is cleared; the field follows at the next redraw, which the reload
    // brings. With `listele` off the caller has to reload itself, as the campaign does once after
    // its last line.
    m_durum->aramaMetni.clear();
    if (secenekler.listele)
        co_await detayListele();
    co_return kod;
}

// ---- Line changes ---------------------------------------------------------------------------

QCoro::Task<void> FaturaFisIslemleriPage::siparisDetayGuncelle(Json satir, bool setStateEktin)
{
    QPointer<FaturaFisIslemleriPage> self(this);
    if (!co_await kampanyaBekle())
        co_return;
    FaturaFisDurumu *d = m_durum;
    const qint64 trCode = d->trCodeGetir();
    const qint64 belgeTuru = d->belgeTuru;
    // Example: a line of 5 units with DISCOUNT1 10 comes back marked with SITEID 1. A second line
    // of 1 unit with discount 100 and SITEID 1 is added for the same item, and the edited line is
    // then stored as 5 units with discount 10 and SITEID 0. If the item cannot be read, no free
    // unit is added but the edited line is still stored.
    if (QevAlan::tamSayi(satir, "SITEID").value_or(0) == 1) {
        // Marked as a promotion in the line detail: one free unit of the same item and unit.
        const int stokRef = int(QevAlan::tamSayi(satir, "STOCKREF").value_or(-1));
        const DbResult<Rows> rows = d->viewStokKarti->stokGetirIDBazli(stokRef);
        if (rows && !rows->empty()) {
            Json urun = rows->front();
            // The lookup is by item alone, so its first row may be in another unit. The unit
            // reference, unit set, conversion factors and unit name are overwritten from the
            // edited line to make the free unit match it.
            urun["UNITLINEREF"] = QevAlan::deger(satir, "UOMREF");
            urun["UNITSETREF"] = QevAlan::deger(satir, "USREF");
            urun["ITEMUNIT_CONVFACT1"] = QevAlan::deger(satir, "UINFO1");
            urun["ITEMUNIT_CONVFACT2"] = QevAlan::deger(satir, "UINFO2");
            urun["UNITLINE_NAME"] = QevAlan::deger(satir, "UNITLINE_NAME");
            DetayEkleArgs args;
            args.iskonto1 = 100.0;
            args.siteID = 1;
            args.siparisID = d->localBelgeId;
            const M_CLCARD cari = d->cari;
            const double i4 = QevAlan::ondalik(satir, "DISCOUNT4").value_or(0.0);
            const double i5 = QevAlan::ondalik(satir, "DISCOUNT5").value_or(0.0);
            const double i6 = QevAlan::ondalik(satir, "DISCOUNT6").value_or(0.0);
            {
                auto gorev = d->back->detayEkle(this, std::move(urun), cari, 1.0, trCode, std::nullopt, belgeTuru, i4, i5, i6,
                                            args);
                co_await std::move(gorev);
            }
            if (!self)
                co_return;
        }
    }
    // The mark stays only on a line that is itself fully discounted. Left on any other line, it
    // would add one more free unit the next time that line is stored.
    if (QevAlan::ondalik(satir, "DISCOUNT1").value_or(0.0) != 100.0)
        satir["SITEID"] = 0;
    {
        auto gorev = d->back->detayGuncelle(std::move(satir), belgeTuru, false, trCode);
        co_await std::move(gorev);
    }
    // Callers that store many lines pass false and reload once at the end, as
    // `duzenlemeModuDegistir` does.
    if (!self || !setStateEktin)
        co_return;
    co_await detayListele();
}

// Changes a quantity by one whole unit and stores the line. A missing AMOUNT counts as 1. Going
// down from 1.5 stores 0.5, but from 1 the result is 0 and from 0.5 it is -0.5: neither can be
// stored as a quantity, so the user is asked whether the line should be removed.
QCoro::Task<void> FaturaFisIslemleriPage::miktarArttirAzalt(bool arttir, Json satir)
{
    QPointer<FaturaFisIslemleriPage> self(this);
    if (!co_await kampanyaBekle())
        co_return;
    FaturaFisDurumu *d = m_durum;
    const double yeni = QevAlan::ondalik(satir, "AMOUNT").value_or(1.0) + (arttir ? 1.0 : -1.0);
    if (yeni > 0) {
        satir["AMOUNT"] = yeni;
        const qint64 belgeTuru = d->belgeTuru;
        const qint64 trCode = d->trCodeGetir();
        {
            auto gorev = d->back->detayGuncelle(std::move(satir), belgeTuru, false, trCode);
            co_await std::move(gorev);
        }
        if (!self)
            co_return;
        co_await detayListele();
        co_return;
    }
    const QString baslik = QStringLiteral("Uyarı");
    const QString soru = QStringLiteral("Ürün listeden kaldırılacaktır. Devam etmek istiyor musunuz?");
    const bool evet = co_await d->dialogs->showAlert(this, baslik, soru, true);
    if (!self)
        co_return;
    if (evet)
        m_durum->back->detaySil(QevAlan::tamSayi(satir, "PK_ID").value_or(0), m_durum->localBelgeId);
    // Runs after a "no" as well, so the list is drawn again from what is stored.
    co_await detayListele();
}

// Deletes one line or all of them. `tumunuSil` left out or false means the single line `pkId`,
// which goes without a question whatever `soruSor` says; only the deletion of all lines can ask
// first. A failed delete is logged, and the reload then shows the lines that are really still
// there.
QCoro::Task<void> FaturaFisIslemleriPage::detaySil(qint64 pkId, bool soruSor, std::optional<bool> tumunuSil)
{
    QPointer<FaturaFisIslemleriPage> self(this);
    // A delete waits for a running campaign application, which rebuilds the lines.
    if (!co_await kampanyaBekle())
        co_return;
    if (!tumunuSil.value_or(false)) {
        const DbStatus s = m_durum->back->detaySil(pkId, m_durum->localBelgeId);
        if (!s.ok())
            qWarning().noquote() << "Satır silinemedi:" << s.error();
        co_await detayListele();
        co_return;
    }
    if (soruSor) {
        const QString baslik = Static::getLangData("uyari");
        const QString soru = Static::getLangData("detaylar_silinecektir");
        const bool evet = co_await m_durum->dialogs->showAlert(this, baslik, soru, true);
        if (!self || !evet)
            co_return;
    }
    // The customer is passed along because the document number alone does not identify a working
    // list: new documents of all customers have their lines under -1.
    const DbStatus s =
        m_durum->back->detaylariSil(m_durum->localBelgeId, m_durum->cari.getInt("LOGICALREF").value_or(0));
    if (!s.ok())
        qWarning().noquote() << "Satırlar silinemedi:" << s.error();
    co_await detayListele();
}

QCoro::Task<void> FaturaFisIslemleriPage::detayListele(bool setStateEktin)
{
    co_await m_durum->detayListele(setStateEktin);
}

// Opens the detail page of an item. The rows of the item are grouped first, and the page receives
// the first group. A failed read, an unknown item and an unregistered page all end in the same
// null page and the same error notice.
QCoro::Task<void> FaturaFisIslemleriPage::urunDetay(qint64 stokRef)
{
    const DbResult<Rows> rows = m_durum->viewStokKarti->stokGetirIDBazli(int(stokRef));
    const Json gruplar = rows ? BllViewStokKarti::groupItems(*rows) : Json::array();
    QWidget *sayfa = gruplar.empty() ? nullptr : QwSayfaTablosu::sayfa(stokDetaySayfasi(), Json{{"stok", gruplar.front()}});
    if (!sayfa) {
        co_await m_durum->dialogs->islemdeHataOlustu();
        co_return;
    }
    co_await Ortak::navPush(this, sayfa);
}

// Writes the totals of the last reload into the stored header and then closes the page without a
// result. Nothing is recalculated here, so the totals are right only because the line changes
// reload them before the user can save.
QCoro::Task<void> FaturaFisIslemleriPage::siparisGuncelle()
{
    QPointer<FaturaFisIslemleriPage> self(this);
    const DbStatus s = m_durum->back->siparisGuncelle(m_durum->toplamlar, m_durum->localBelgeId);
    if (!s.ok()) {
        // The stored header keeps its old totals: the user stays on the page and can try again.
        qWarning().noquote() << "Belge toplamları yazılamadı:" << s.error();
        co_await m_durum->dialogs->islemdeHataOlustu();
        co_return;
    }
    if (self)
        kapat(Json());
}

// ---- Line list actions -------------------------------------------------------------------

QCoro::Task<void> FaturaFisIslemleriPage::satirDetayAc(Json satir)
{
    // Waiting comes before the page is opened with the line: a campaign application deletes and
    // rebuilds the lines, and a row taken before it could point to one that no longer exists.
    QPointer<FaturaFisIslemleriPage> self(this);
    if (!co_await kampanyaBekle())
        co_return;
    Json arg = Json::object();
    arg["satir"] = satir;
    arg["belgeTuru"] = m_durum->belgeTuru;
    arg["iade"] = m_durum->iade();
    arg["satirIsareti"] = "";
    arg["hareketTurleri"] = Json::array();
    arg["hareketTuru"] = -1;
    arg["cari"] = m_durum->cari.toJson();
    QWidget *sayfa = QwSayfaTablosu::sayfa(satirDetaySayfasi(), arg);
    if (!sayfa) {
        co_await m_durum->dialogs->islemdeHataOlustu();
        co_return;
    }
    // The detail page returns the changed line, which is stored by `siparisDetayGuncelle` together
    // with the reload. Leaving the page without an object changes nothing.
    const Json donen = co_await Ortak::navPush(this, sayfa);
    if (!self || !donen.is_object())
        co_return;
    {
        auto gorev = siparisDetayGuncelle(donen);
        co_await std::move(gorev);
    }
}

// Shows the price list of the line's item for this customer. It is for viewing only: the window's
// result is not used, so no reload follows.
QCoro::Task<void> FaturaFisIslemleriPage::fiyatlariAc(Json satir)
{
    Json arg = Json::object();
    arg["stokAdi"] = QevAlan::metin(satir, "STOCK_NAME").value_or("");
    arg["stokID"] = QevAlan::tamSayi(satir, "STOCKREF").value_or(0);
    arg["cariID"] = m_durum->cari.getInt("LOGICALREF").value_or(0);
    QWidget *sayfa = QwSayfaTablosu::sayfa(stokFiyatSayfasi(), arg);
    if (!sayfa) {
        co_await m_durum->dialogs->islemdeHataOlustu();
        co_return;
    }
    co_await m_durum->dialogs->showPageInModal(this, sayfa);
}

// Switches the edit mode of the line list. Switching on only redraws; switching off stores all
// lines of the last reload, including those that were not changed, and then reloads.
QCoro::Task<void> FaturaFisIslemleriPage::duzenlemeModuDegistir()
{
    QPointer<FaturaFisIslemleriPage> self(this);
    if (!co_await kampanyaBekle())
        co_return;
    if (!m_durum->duzenlemeModu) {
        // Starting it stores nothing.
        m_durum->duzenlemeModu = true;
        m_durum->ciz();
        co_return;
    }
    // The mode stays on until the last line is stored, so a second tap during the batches would
    // come down this path again and store the same lines twice. This flag turns it away.
    if (m_duzenlemeBitiyor)
        co_return;
    m_duzenlemeBitiyor = true;
    // What was typed but not stored yet is stored now, line after line, in batches: one
    // commit per batch instead of one per line. The synchronisation is held off meanwhile,
    // so no upload's "sent" mark shares a batch. A batch is committed before the window
    // gets a turn and before awaiting a store that has to wait (a question).
    std::vector<Json> satirlar;
    // The lines are copied before the first await. A reload that runs while this coroutine is
    // suspended replaces `DETAYLAR`, and iterating over it directly would then go through storage
    // that has changed.
    for (const M_ORDER_LINE &l : m_durum->toplamlar.DETAYLAR)
        satirlar.push_back(l.toJson());
    SenkronKilidi::Bilet senkron = co_await SenkronKilidi::sirayaGir();
    if (!self)
        co_return;
    {
        QevPartiYazimi parti;
        bool partiAcik = parti.ac(); // without a batch each line is stored on its own
        for (Json &s : satirlar) {
            // When the batch's time is up it is committed, the window gets its turn and a new
            // batch is opened. A failed commit is only logged and the following lines are still
            // stored, in contrast to the campaign, which gives up as a whole.
            if (partiAcik && parti.vakti()) {
                const bool yazildi = co_await parti.molaVer();
                if (!yazildi)
                    qWarning().noquote() << "Satırlar yazılamadı:" << parti.hata();
                if (!self)
                    co_return;
                partiAcik = parti.ac();
            }
            {
                auto gorev = parti.bekle(siparisDetayGuncelle(std::move(s), false));
                co_await std::move(gorev);
            }
            if (!self)
                co_return;
            if (partiAcik && parti.bozuldu())
                partiAcik = false; // undone by the database: the next batch opens after the next turn
        }
        if (!parti.bitir())
            qWarning().noquote() << "Satırlar yazılamadı:" << parti.hata();
    }
    // By now the last batch is closed, so uploads may run again. The mode is switched off before
    // the reload, so that the redraw it causes already shows the ordinary list.
    senkron.birak();
    m_durum->duzenlemeModu = false;
    m_duzenlemeBitiyor = false;
    co_await detayListele();
}

// ---- Document-level actions ---------------------------------------------------------------

QCoro::Task<bool> FaturaFisIslemleriPage::kampanyaBekle()
{
    // Callers go on only when this returns true; false means the page was destroyed while waiting.
    // The condition is a loop and not a single test, because another application may have begun by
    // the time this coroutine is resumed.
    QPointer<FaturaFisIslemleriPage> self(this);
    while (self && m_durum->kampanyaSuruyor)
        co_await qCoro(m_durum, &FaturaFisDurumu::kampanyaBitti);
    co_return bool(self);
}

// Turns the rows of a campaign answer into the lines to be stored, without touching the database.
// TYPE 0 is an item line, 1 a free line, 2 a discount for the line before it; other types are
// skipped. An item row with a discount row of 10 and one of 5 after it gives one line with
// DISCOUNT1 10 and DISCOUNT2 5.
std::vector<Json> FaturaFisIslemleriPage::kampanyaSatirlari(const Json &satirlar, const std::vector<Json> &mevcut)
{
    std::vector<Json> yeni;
    if (!satirlar.is_array())
        return yeni;
    // The first current line of each item and unit (either may be missing), found once:
    // a document of hundreds of lines is not searched again for every row.
    using Anahtar = std::pair<std::optional<qint64>, std::optional<qint64>>;
    std::map<Anahtar, const Json *> ilkSatir;
    // `emplace` does not overwrite, so of several lines with the same item and unit the first one
    // in `mevcut` is kept. `kampanyaUygula` passes them oldest first, which makes it the oldest.
    for (const Json &m : mevcut)
        ilkSatir.emplace(Anahtar{QevAlan::tamKismiMetinDahil(m, "STOCKREF"), QevAlan::tamKismiMetinDahil(m, "UOMREF")},
                         &m);
    for (const Json &r : satirlar) {
        const qint64 tur = QevAlan::tamKismiMetinDahil(r, "TYPE").value_or(-1);
        const Json stokRef = QevAlan::deger(r, "STOCKREF");
        const Json birimRef = QevAlan::deger(r, "UOMREF");
        if (tur == 0) {
            Json satir;
            const auto bulunan = ilkSatir.find(
                Anahtar{QevAlan::tamKismiMetinDahil(r, "STOCKREF"), QevAlan::tamKismiMetinDahil(r, "UOMREF")});
            if (bulunan != ilkSatir.end())
                satir = *bulunan->second;
            // An item the document does not have yet starts with price 0 and no quantity;
            // `kampanyaUygula` then adds one unit and gives no price row.
            if (!satir.is_object())
                satir = Json{{"PRICE", 0.0}};
            satir["STOCKREF"] = stokRef;
            // The old discounts are reset, because the discount rows that follow look for the
            // first field that is not above 0. Kept values would push the campaign's rates into
            // later fields.
            satir["DISCOUNT1"] = 0.0;
            satir["DISCOUNT2"] = 0.0;
            satir["DISCOUNT3"] = 0.0;
            satir["UOMREF"] = birimRef;
            satir["SITEID"] = 0;
            yeni.push_back(std::move(satir));
        } else if (tur == 1) {
            // A free line has neither quantity nor price here, so it is later added as one unit
            // without a price row. With DISCOUNT1 already at 100, a discount row after it would
            // land in DISCOUNT2.
            yeni.push_back(Json{{"STOCKREF", stokRef},
                                {"DISCOUNT1", 100.0},
                                {"DISCOUNT2", 0.0},
                                {"DISCOUNT3", 0.0},
                                {"SITEID", 1},
                                {"UOMREF", birimRef}});
        } else if (tur == 2) {
            // A discount belongs to the line before it; one with none before it is dropped.
            if (yeni.empty())
                continue;
            Json &son = yeni.back();
            const double oran = QevAlan::ondalikMetinDahil(r, "DISCOUNT_RATE").value_or(0.0);
            // The rate goes into the first field that is still free. Once all three are above 0, a
            // further rate finds no place and is dropped.
            for (const char *alan : {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3"})
                if (!(QevAlan::ondalikMetinDahil(son, alan).value_or(0.0) > 0)) {
                    son[alan] = oran;
                    break;
                }
        }
    }
    return yeni;
}

// Replaces the document's lines with those a campaign calculation returns. The sequence is: ask if
// wanted, raise the flag, calculate, build the new lines aside, swap them in, reload, lower the
// flag. An empty answer leaves the lines alone and goes straight to the reload.
QCoro::Task<void> FaturaFisIslemleriPage::kampanyaUygula(bool soruSor)
{
    QPointer<FaturaFisIslemleriPage> self(this);
    FaturaFisDurumu *d = m_durum;
    // One application at a time: the second would delete the lines the first re-adds.
    if (d->kampanyaSuruyor)
        co_return;
    if (soruSor) {
        const QString baslik = Static::getLangData("uyari");
        const QString soru = Static::getLangData("sor_kampanya_uygulama");
        const bool evet = co_await d->dialogs->showAlert(this, baslik, soru, true);
        // The flag is tested again after the question, since another application, such as the one
        // `kaydet` starts, may have begun while the dialog was open.
        if (!self || !evet || d->kampanyaSuruyor)
            co_return;
    }
    // Raised before the redraw, so that `ciz` disables the panel, the list, the search field and
    // the bottom bar. From here until it is lowered the other line actions stop in
    // `kampanyaBekle`.
    d->kampanyaSuruyor = true;
    d->ciz();
    const M_CLCARD cari = d->cari;
    // The calculation and the rebuilding both work on this copy. The quantities and prices
    // therefore belong to the same set of lines the campaign was calculated from, even if the
    // state is reloaded during the await.
    const LINE_DETAILS toplamlar = d->toplamlar;
    const qint64 trCode = d->trCodeGetir();
    const qint64 belgeTuru = d->belgeTuru;
    auto uygulama = d->kampanya->kampanyaUygula(cari, toplamlar, trCode, belgeTuru);
    const Json satirlar = co_await std::move(uygulama);
    if (!self)
        co_return;

    // Why the lines could not be replaced whole; empty when they were.
    QString hata;
    if (satirlar.is_array() && !satirlar.empty()) {
        // The window gets a turn between the steps of a long document, from the answer on.
        QevMola mola;
        // The rows name items and units; quantities and prices come from the document's
        // own lines (a stored document's, or the customer's working list), oldest first.
        // Only the fields a rebuilt line takes from them are copied.
        std::vector<Json> mevcut;
        mevcut.reserve(toplamlar.DETAYLAR.size());
        // `DETAYLAR` is sorted newest first, so walking it backwards gives the oldest line first,
        // the order `kampanyaSatirlari` needs to pick the oldest of equal lines.
        for (auto it = toplamlar.DETAYLAR.rbegin(); it != toplamlar.DETAYLAR.rend(); ++it) {
            Json m = Json::object();
            for (const char *alan : {"STOCKREF", "UOMREF", "AMOUNT", "PRICE", "VATINC", "PRCURR", "LINEEXP"})
                m[alan] = it->get(alan);
            mevcut.push_back(std::move(m));
        }
        const std::vector<Json> yeni = kampanyaSatirlari(satirlar, mevcut);
        // The item rows of every line, read at once before the lines go. Unread, nothing is
        // replaced: every line would be deleted and none added again.
        const std::optional<UrunSatirlari> urunler = urunSatirlari(*m_durum->viewStokKarti, yeni);
        if (!urunler)
            hata = QStringLiteral("satırların ürünleri okunamadı");
        co_await mola.gerekirse();
        if (!self)
            co_return;
        // The new lines are built under a list of their own, in batches with the
        // synchronisation held off (no upload's "sent" mark shares a batch), and take the
        // document's lines' place in one transaction at the end: the old lines deleted, the
        // new ones moved in. A batch is committed before the window gets a turn and before
        // awaiting an add that has to wait (a question, a price asked of the server). Should
        // anything fail on the way, the new lines go and the document's lines stay as they
        // were. A replacement that needs no turn is one transaction from the first line on.
        const qint64 cariRef = d->cari.getInt("LOGICALREF").value_or(0);
        const qint64 belgeNo = d->localBelgeId;
        const qint64 yedek = FaturaFisIslemleriBack::yedekListe(belgeNo);
        SenkronKilidi::Bilet senkron;
        if (hata.isEmpty()) {
            senkron = co_await SenkronKilidi::sirayaGir();
            if (!self)
                co_return;
        }
        // Any failure gives the whole replacement up: the lines' writes join the batch.
        QevPartiYazimi parti(20, QevSqlite::Transaction::Icindekiler::Katilir);
        if (hata.isEmpty()) {
            if (!parti.ac())
                hata = parti.hata();
            // Lines of a replacement cut short (the program ended on the way).
            else if (const DbStatus s = d->back->detaylariSil(yedek, cariRef); !s.ok())
                hata = s.error();
        }
        bool partideSatirVar = false;
        int eklenemeyen = 0; // items the add found no way to take: the others are stored all the same
        for (const Json &satir : yeni) {
            if (!hata.isEmpty())
                break;
            // Pausing makes sense only when the batch holds a new line; the marker is reset with
            // each pause so that batches without lines are not committed one after another. If the
            // commit fails, the loop is left and the replacement is undone below.
            if (partideSatirVar && parti.vakti()) {
                partideSatirVar = false;
                const bool yazildi = co_await parti.molaVer();
                if (!self)
                    co_return;
                if (!yazildi) {
                    hata = parti.hata();
                    break;
                }
            }
            if (!parti.ac()) {
                hata = parti.hata();
                break;
            }
            const auto urun = urunler->find(urunAnahtari(satir));
            if (urun == urunler->end())
                continue;
            SiparisDetayEkleSecenekleri s;
            const double fiyat = QevAlan::ondalikMetinDahil(satir, "PRICE").value_or(0.0);
            // Only a price above 0 is carried over, with the VAT flag and currency it was stored
            // with. Free lines and items new to the document have none and leave the choice of
            // price to the add.
            if (fiyat > 0)
                s.fiyatObje = fiyatSatiri(Json{{"PRICE", fiyat},
                                               {"INCVAT", QevAlan::deger(satir, "VATINC")},
                                               {"CURRENCY", QevAlan::deger(satir, "PRCURR")}});
            s.miktar = QevAlan::ondalikMetinDahil(satir, "AMOUNT").value_or(1.0);
            s.iskonto1 = QevAlan::ondalikMetinDahil(satir, "DISCOUNT1").value_or(0.0);
            s.iskonto2 = QevAlan::ondalikMetinDahil(satir, "DISCOUNT2").value_or(0.0);
            s.aciklama = QevAlan::metin(satir, "LINEEXP").value_or("");
            s.siteID = QevAlan::tamKismiMetinDahil(satir, "SITEID").value_or(0);
            s.listele = false; // one reload when every line is back
            s.liste = yedek;
            int kod = 0;
            {
                // If the add has to suspend, the batch is committed before it is awaited, and
                // `yazildi` tells whether that worked. The add is awaited even when the commit
                // failed, because it is already running; the loop then ends at its next pass.
                bool yazildi = true;
                partideSatirVar = true;
                auto ekleme = parti.bekle(siparisDetayEkle(urun->second, s), &yazildi);
                if (!yazildi)
                    hata = parti.hata();
                kod = co_await std::move(ekleme);
            }
            if (!self)
                co_return;
            // A service on a dispatch note is refused by the add with its own notice, as it
            // is when added by hand: no failure of the replacement.
            const bool hizmetReddi = belgeTuru == 3 && urun->first.first < 0;
            if (hizmetReddi)
                continue;
            // 0: the add found no way to take the item (a tracked item without its numbers):
            // the line is left out and the user told. 99: the line could not be stored.
            if (kod == 0) {
                ++eklenemeyen;
                qWarning().noquote() << "Kampanya satırı eklenemedi:"
                                     << toQString(QevAlan::deger(satir, "STOCKREF").dump());
            } else if (kod == 99 && hata.isEmpty()) {
                qWarning().noquote() << "Kampanya satırı yazılamadı:"
                                     << toQString(QevAlan::deger(satir, "STOCKREF").dump());
                hata = QStringLiteral("bir satır yazılamadı");
            }
            if (hata.isEmpty() && parti.bozuldu())
                hata = QStringLiteral("veritabanı satırları geri aldı");
        }
        // The new lines take the old ones' place, in the batch of the last lines.
        if (hata.isEmpty() && !parti.ac())
            hata = parti.hata();
        // Deleting the old lines and moving the new ones in have to share one transaction, or a
        // failure between them would leave the document without lines. Each step runs only if
        // nothing has failed so far, and `bitir` commits them together.
        if (hata.isEmpty())
            if (const DbStatus s = d->back->detaylariSil(belgeNo, cariRef); !s.ok())
                hata = s.error();
        if (hata.isEmpty())
            if (const DbStatus s = d->back->detaylariTasi(yedek, belgeNo, cariRef); !s.ok())
                hata = s.error();
        if (hata.isEmpty() && !parti.bitir())
            hata = parti.hata();
        // Two steps are needed: `geriAl` undoes the batch that is still open, and the delete
        // removes lines that earlier batches had already committed under the separate list.
        if (!hata.isEmpty()) {
            // What the batches stored under the list of their own goes; the document's lines
            // were not touched.
            parti.geriAl();
            if (const DbStatus s = d->back->detaylariSil(yedek, cariRef); !s.ok())
                qWarning().noquote() << "Kampanyanın yarım satırları silinemedi:" << s.error();
        }
        // Set only after the undo block, on purpose: lines left out do not cancel the replacement,
        // and this text merely leads to the error notice after the reload.
        if (hata.isEmpty() && eklenemeyen > 0)
            hata = QStringLiteral("%1 satır eklenemedi").arg(eklenemeyen);
        senkron.birak();
    }
    {
        // Reloaded while the flag is still up, so an action waiting in `kampanyaBekle` resumes
        // with the new lines and totals and not with those that were just deleted.
        auto liste = detayListele();
        co_await std::move(liste);
    }
    if (!self)
        co_return;
    if (!hata.isEmpty()) {
        // The screen shows what is stored: the old lines, or the new ones less those left out.
        qWarning().noquote() << "Kampanya satırları yazılamadı:" << hata;
        auto uyari = m_durum->dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        if (!self)
            co_return;
    }
    // The flag has to fall before the signal is sent. A waiting coroutine tests it again on
    // waking, and if it were still set it would go on waiting for another `kampanyaBitti`.
    m_durum->kampanyaSuruyor = false;
    Q_EMIT m_durum->kampanyaBitti();
    m_durum->ciz();
}

// Lets the user pick from recent items and adds each pick with its chosen price, discount and
// quantity. A missing page is passed over without a notice, as `panelCiz` hides the button in that
// case.
QCoro::Task<void> FaturaFisIslemleriPage::sonIslemler()
{
    QPointer<FaturaFisIslemleriPage> self(this);
    if (!co_await kampanyaBekle())
        co_return;
    Json arg{{"cariRef", m_durum->cari.getInt("LOGICALREF").value_or(0)}};
    QWidget *sayfa = QwSayfaTablosu::sayfa(sonIslemlerSayfasi(), arg);
    if (!sayfa)
        co_return;
    const Json secilenler = co_await m_durum->dialogs->showPageInModal(this, sayfa);
    if (!self || !secilenler.is_array())
        co_return;
    // One add after the other: two adds of one item started together would each find no
    // line yet and store it twice.
    for (Json satir : secilenler) {
        if (!satir.is_object())
            continue;
        SiparisDetayEkleSecenekleri s;
        const Json &detaylar = QevAlan::deger(satir, "DETAILS");
        if (detaylar.is_array())
            for (const Json &e : detaylar) {
                // The first detail marked SELECTED supplies price and discount, and the `break`
                // ignores any later one. With none marked, the item is added without a price row
                // and without discount 1. A missing INCVAT is read as 1.
                if (!QevAlan::bayrakSayiDahil(e, "SELECTED").value_or(false))
                    continue;
                Json f{{"PRICE", QevAlan::ondalikMetinDahil(e, "PRICE").value_or(0.0)},
                       {"CURRENCY", QevAlan::deger(e, "CURRENCY")},
                       {"INCVAT", QevAlan::tamKismiMetinDahil(e, "INCVAT").value_or(1)}};
                s.fiyatObje = fiyatSatiri(f);
                s.iskonto1 = QevAlan::ondalikMetinDahil(e, "DISCOUNT").value_or(0.0);
                break;
            }
        // Has to be read before the add below, which moves the row away.
        s.miktar = QevAlan::ondalikMetinDahil(satir, "EKLENEN_MIKTAR").value_or(1.0);
        {
            auto ekleme = siparisDetayEkle(std::move(satir), s);
            co_await std::move(ekleme);
        }
        if (!self)
            co_return;
    }
}

// Hands the item, unit and quantity of the lines to the weight page as plain JSON. The lines are
// those of the last reload; nothing is changed, so there is no reload afterwards.
QCoro::Task<void> FaturaFisIslemleriPage::agirliklarAc()
{
    Json liste = Json::array();
    for (const StokAgirlik &a : m_durum->stokAgirliklari())
        liste.push_back(Json{{"stokId", a.stokId}, {"stokBirimId", a.stokBirimId}, {"miktar", a.miktar}});
    QWidget *sayfa = QwSayfaTablosu::sayfa(agirlikSayfasi(), Json{{"stokAgirliklari", std::move(liste)}});
    if (!sayfa)
        co_return;
    co_await m_durum->dialogs->showPageInModal(this, sayfa);
}

void FaturaFisIslemleriPage::faturaTuruDegistir()
{
    m_durum->faturaTuruDegistir();
    m_durum->ciz();
}

// Switches the line amounts between with and without VAT. The new value is in the state at once,
// but the explicit redraw comes after it has been stored as the text "0" or "1" under the key
// below.
QCoro::Task<void> FaturaFisIslemleriPage::setKDvDahilGorunum()
{
    QPointer<FaturaFisIslemleriPage> self(this);
    m_durum->kdvDahilGorunum = m_durum->kdvDahilGorunum == 1 ? 0 : 1;
    const QString deger = QString::number(m_durum->kdvDahilGorunum);
    co_await m_durum->localStorage2->setLocalStorageString(QStringLiteral("belgeKdvDahilGorunum"), deger);
    if (self)
        m_durum->ciz();
}

// Asks for a discount on the whole document and passes the answer to `genelIndirimUygula`. The
// wait comes first, so the dialog does not open while the lines are being rebuilt; closing it
// without a result changes nothing.
QCoro::Task<void> FaturaFisIslemleriPage::genelIskontoModal()
{
    QPointer<FaturaFisIslemleriPage> self(this);
    if (!co_await kampanyaBekle())
        co_return;
    auto *sayfa = new GenelIskontoModalPage(m_durum->belgeYetkileri);
    const Json sonuc = co_await m_durum->dialogs->showPageInModal(this, sayfa);
    if (!self || !sonuc.is_object())
        co_return;
    co_await genelIndirimUygula(sonuc);
}

// The discount is applied to the lines of the last reload. A failure is logged and the reload
// follows either way, since only the stored lines tell what was really changed.
QCoro::Task<void> FaturaFisIslemleriPage::genelIndirimUygula(Json indirim)
{
    const DbStatus s = m_durum->back->genelIndirimUygula(indirim, m_durum->toplamlar);
    if (!s.ok())
        qWarning().noquote() << "Genel indirim uygulanamadı:" << s.error();
    co_await detayListele();
}

// Opens the bulk editing page with copies of the customer and the lines, so a reload of the state
// does not alter what the page was given. Its outcome is not examined: the lines are reloaded
// whenever it closes, changed or not.
QCoro::Task<void> FaturaFisIslemleriPage::topluDuzenleModal()
{
    QPointer<FaturaFisIslemleriPage> self(this);
    if (!co_await kampanyaBekle())
        co_return;
    const M_CLCARD cari = m_durum->cari;
    const LINE_DETAILS toplamlar = m_durum->toplamlar;
    co_await TopluKalemDuzenlePage::ac(this, cari, toplamlar);
    if (self)
        co_await detayListele();
}
