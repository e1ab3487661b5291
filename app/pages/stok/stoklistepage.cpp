/*
 * Shows the item list and runs its search, sort, filter and picking. The constructor builds the
 * widgets and starts baslat(), which fills m_girdiler from the opener's hits or through stokAra();
 * new entries pass through setSiralama() or straight to ciz(), which gives the list widget its row
 * count. Rows are not widgets: the list calls back with an index, satirGorunumu() makes the row's
 * texts and yerlesim() its rectangles, and painting and taps use both, so a tap meets what was
 * painted. Slow steps are coroutines that check after a wait whether the page still exists. Picks
 * gather in m_secilenler until kapat() hands a result back, once.
 */
#include "stoklistepage.h"

#include "business/bllkategori.h"
#include "business/bllresim.h"
#include "business/bllstokkarti.h"
#include "classes/qevgorev.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "pages/fatura_fis/satisonaypenceresipage.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdrawerappbar.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwkategori.h"
#include "ui/qwmetinonbellegi.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QApplication>
#include <QDebug>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include "ui/qwtema.h"

namespace {

// The result refers into the given map, or to one shared empty map when DETAYLAR is missing, not a
// list or empty. The given map must therefore outlive the reference.
const Json &ilkBirim(const Json &girdi)
{
    const Json &detaylar = QevAlan::deger(girdi, "DETAYLAR");
    static const Json yok = Json::object();
    return detaylar.is_array() && !detaylar.empty() ? detaylar.front() : yok;
}

// A map without a list under DETAYLAR counts as 0 units, which is what makes varyantsizGirdiler()
// drop it.
size_t birimSayisi(const Json &girdi)
{
    const Json &detaylar = QevAlan::deger(girdi, "DETAYLAR");
    return detaylar.is_array() ? detaylar.size() : 0;
}

// Elements from which no whole number can be read are passed over, so the result may be shorter
// than the list; anything but a list gives an empty result.
std::vector<qint64> referanslar(const Json &liste)
{
    std::vector<qint64> r;
    if (liste.is_array())
        for (const Json &v : liste)
            if (const auto ref = QevAlan::tamSayiMetinDahil(v))
                r.push_back(*ref);
    return r;
}

// Online entries that have at least one unit row without a variant.
Json varyantsizGirdiler(const Json &gruplar)
{
    // The entries kept are copied whole and stay in their order.
    Json l = Json::array();
    for (const Json &g : gruplar)
        if (birimSayisi(g) > 0)
            l.push_back(g);
    return l;
}

// An amount as the rows show it: rounded to the decimal places, then formatted.
QString tutar(const Json &deger) { return Ortak::formatMoney(Ortak::inputFormatMoney(deger.is_null() ? Json(0.0) : deger)); }

// The button has no parent yet; the layout or field it is put into takes it over. It shows only an
// icon, so the tooltip text also serves as its accessible name.
QToolButton *ikonButonu(const QString &ad, const QIcon &ikon, const QString &ipucu)
{
    auto *b = new QToolButton;
    b->setObjectName(ad);
    b->setAutoRaise(true);
    b->setIconSize(QSize(24, 24));
    b->setIcon(ikon);
    b->setToolTip(ipucu);
    b->setAccessibleName(ipucu);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The round count badge over a picture or a button, drawn by itself.
class Rozet : public QLabel
{
public:
    // Starts out of sight: whoever makes the badge has to call show().
    explicit Rozet(QWidget *ust) : QLabel(ust)
    {
        setObjectName(QStringLiteral("rozet"));
        setAlignment(Qt::AlignCenter);
        setMinimumSize(20, 20);
        QFont f = font();
        f.setPixelSize(11);
        setFont(f);
        hide();
    }

protected:
    // The corner radius is half the height, so the least size of 20 by 20 is a circle and a longer
    // text makes a pill.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE5, 0x39, 0x35));
        p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
    QSize sizeHint() const override
    {
        // Five pixels on either side of the text, but never narrower than high: a text of 18
        // pixels gives 28 by 20, one of 6 gives 20 by 20. adjustSize() in rozetleriGuncelle()
        // relies on this.
        const int w = fontMetrics().horizontalAdvance(text()) + 10;
        return QSize(std::max(20, w), 20);
    }
};

QLabel *rozet(QWidget *ust) { return new Rozet(ust); }

} // namespace

// ---- Arguments ---------------------------------------------------------------------------

StokListeArgumanlari StokListeArgumanlari::argumanlardan(const Json &a)
{
    // A field that the map lacks keeps the default of the struct. onlineArama stays without a
    // value then, so the constructor can tell "not given" from "false" and fall back to the
    // program's setting.
    StokListeArgumanlari s;
    if (const auto b = QevAlan::bayrak(a, "cokluSecimModu"))
        s.cokluSecimModu = *b;
    s.onlineArama = QevAlan::bayrak(a, "onlineArama");
    // Without a readable number sayfaModu is 0, so that taps open the detail page instead of
    // picking, and belgeTuru is -1, which stays below the limit that kontrol() tests.
    s.sayfaModu = int(QevAlan::tamSayiMetinDahil(a, "sayfaModu").value_or(0));
    s.belgeTuru = int(QevAlan::tamSayiMetinDahil(a, "belgeTuru").value_or(-1));
    const Json &hazir = QevAlan::deger(a, "hazirSonuclar");
    if (hazir.is_array())
        s.hazirSonuclar = hazir;
    s.fiyatCarisi = SatirPenceresi::cari(QevAlan::deger(a, "fiyatCarisi"));
    const Json &filtre = QevAlan::deger(a, "filtreParametreleri");
    if (filtre.is_object())
        s.filtreParametreleri = filtre;
    s.haricUrunler = referanslar(QevAlan::deger(a, "haricUrunler"));
    return s;
}

// ---- Construction ------------------------------------------------------------------------

StokListePage::StokListePage(StokListeArgumanlari argumanlar, QWidget *parent)
    : QWidget(parent), m_arg(std::move(argumanlar)), m_dialogs(QevDialogService::olustur()),
      m_bllView(std::make_unique<BllViewStokKarti>()), m_bllStok(std::make_unique<BllStokKarti>()),
      m_bllKategori(std::make_unique<BllKategori>()), m_localStorage(std::make_unique<QevLocalStorage>()),
      m_filtre(StokListeBack::varsayilanFiltre()),
      m_aramaParametreleri(m_localStorage->getAramaParametreleri().value_or(BllViewStokKarti::varsayilanAramaParametreleri())),
      m_online(m_arg.onlineArama.value_or(QevAlan::bayrak(Static::ayarlarJson(), "ONLINE_STOK_ISLEM").value_or(false))),
      m_siralama(m_localStorage->getSiralama(QStringLiteral("stok")).value_or(-1)), m_kayitliSiralama(m_siralama),
      m_siralamaListesi(StokListeBack::siralamaListesi()), m_metinler(std::make_unique<QwMetinOnbellegi>())
{
    // The initialisers above read one another, and C++ runs them in the order the class declares
    // the members: m_arg must be declared before m_online, m_localStorage before
    // m_aramaParametreleri and m_siralama, and m_siralama before m_kayitliSiralama. For m_online
    // the opener's wish comes first, then the setting, then false.
    setObjectName(QStringLiteral("StokListePage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Lets the page itself take the focus, so that Escape and the back key reach keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    dis->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("StokListePage"), nullptr, [this] {
        // A QCoro task starts running at the call and goes on when its handle is dropped, so
        // nothing waits for it here. The other unused `t` handles of this page work the same way.
        [[maybe_unused]] auto t = backControl();
    }));

    // The search line: the options menu at its start, the camera and the filter at its end.
    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    // The submitted text is not used: the bar works on m_aranan, and stokAra() reads the text from
    // there.
    s.onSubmit = [this](const QString &) { [[maybe_unused]] auto t = stokAra(m_online); };
    s.leading = qobject_cast<QWidget *>(m_bllView->aramaParametre(m_aramaParametreleri, [this] { aramaParametreleriDegisti(); }));
    auto *sonu = new QWidget;
    auto *sonuDuzen = new QHBoxLayout(sonu);
    sonuDuzen->setContentsMargins(0, 0, 0, 0);
    sonuDuzen->setSpacing(0);
    m_kameraButonu = ikonButonu(QStringLiteral("kameraButonu"), QwEkranIkonu::ikon(QStringLiteral("camera"), QwTema::anaRenk()),
                                Static::getLangData("barkod_okut"));
    connect(m_kameraButonu, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = barkodOkut(); });
    m_filtreButonu = ikonButonu(QStringLiteral("filtreButonu"), QwEkranIkonu::ikon(QStringLiteral("filter"), QwTema::anaRenk()),
                                Static::getLangData("filtre"));
    connect(m_filtreButonu, &QToolButton::clicked, this, [this] { filtrePaneliAc(); });
    sonuDuzen->addWidget(m_kameraButonu);
    sonuDuzen->addWidget(m_filtreButonu);
    s.trailing = sonu;
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);

    // The category bar, then the view and sort buttons in a box 120 wide.
    auto *kategoriSatiri = new QWidget;
    auto *ks = new QHBoxLayout(kategoriSatiri);
    ks->setContentsMargins(0, 0, 0, 0);
    // A category narrows the search that the text and the filter already describe. No value for
    // `urunler` means no narrowing, while an empty vector means that no item fits.
    m_kategori = new QwKategori([this](const Json &, const std::optional<std::vector<qint64>> &urunler) {
        [[maybe_unused]] auto t = stokAra(m_online, false, urunler);
    });
    ks->addWidget(m_kategori, 1);
    auto *kutu = new QWidget;
    kutu->setFixedWidth(120);
    auto *kd = new QHBoxLayout(kutu);
    kd->setContentsMargins(0, 0, 0, 0);
    // Made without an icon: ciz() sets the one that suits the current view.
    m_gorunumButonu = ikonButonu(QStringLiteral("gorunumButonu"), QIcon(), Static::getLangData("gorunum"));
    connect(m_gorunumButonu, &QToolButton::clicked, this, [this] { gorunumDegistir(); });
    m_siralamaButonu = ikonButonu(QStringLiteral("siralamaButonu"), QwEkranIkonu::ikon(QStringLiteral("sort"), QwTema::anaRenk()),
                                  Static::getLangData("siralama"));
    connect(m_siralamaButonu, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = siralamaSec(); });
    kd->addWidget(m_gorunumButonu);
    kd->addWidget(m_siralamaButonu);
    ks->addWidget(kutu);
    dis->addWidget(kategoriSatiri);

    QwModelListesi::Secenekler ls;
    // The list knows only how many rows there are; contents, heights and taps come from these
    // callbacks by row number. The height depends on the width because the unit chips wrap.
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) { satirCiz(p, alan, i); };
    ls.yukseklik = [this](int i, int genislik) { return satirYuksekligi(i, genislik); };
    ls.onTap = [this](int i, const QPoint &nokta) { dokunuldu(i, nokta); };
    // The grid's cards do not slide.
    ls.eylemler = [this](int i, bool bas) -> QList<QwSlidableAction> {
        // The row number needs its check: a search can replace m_girdiler before ciz() tells the
        // list the new count, so the list may still ask for a row past the end.
        if (m_gorunum != 1 || i < 0 || size_t(i) >= m_girdiler.size())
            return {};
        // Side 1 gives the information actions at the row's start, side 2 the edit action at its
        // end. The entry's map is built here, for the asked row alone.
        return m_back.slidableListAction(bas ? 1 : 2, m_girdiler.girdi(size_t(i)));
    };
    ls.onButton = [this](int i, const QString &id) {
        if (i < 0 || size_t(i) >= m_girdiler.size())
            return;
        [[maybe_unused]] auto t = stokActionClick(id, m_girdiler.girdi(size_t(i)));
    };
    m_liste = new QwModelListesi(std::move(ls));
    m_liste->setObjectName(QStringLiteral("govde"));
    // Paint events of a scroll area go to its viewport, not to the list itself, and eventFilter()
    // waits for one of them to free the old content.
    m_liste->viewport()->installEventFilter(this);
    // All rows are laid out in one pass: a row's height is quickly told (a few thousand
    // take a fraction of a millisecond), while a list laid out in parts shows none of its
    // rows until the last part, a turn of the event loop per hundred rows later.
    m_liste->setLayoutMode(QListView::SinglePass);
    QPalette lp = m_liste->palette();
    lp.setColor(QPalette::Base, Qt::white);
    m_liste->setPalette(lp);
    dis->addWidget(m_liste, 1);

    // Made after the list so that they lie above it: neither is in the layout, and a later child
    // is stacked over the earlier ones.
    yuzenButonuKur();
    panelKur();

    // Has to stay last: baslat() runs at once up to its first real wait, and the ciz() inside it
    // uses the list, the view button and the badge made above.
    [[maybe_unused]] auto t = baslat();
}

// Defaulted here, where the includes above make the classes behind the unique_ptr members
// complete, as their deletion needs.
StokListePage::~StokListePage() = default;

QCoro::Task<void> StokListePage::baslat()
{
    // The page can be closed during the wait below. `ben` is null then, and no member may be
    // touched any more.
    QPointer<StokListePage> ben(this);
    // Set before the search, which reads m_filtre for its conditions.
    if (m_arg.filtreParametreleri)
        m_filtre = *m_arg.filtreParametreleri;
    m_aramaParametreleri =
        m_localStorage->getAramaParametreleri().value_or(BllViewStokKarti::varsayilanAramaParametreleri());
    // A stored text that is not a whole number is passed over, and the view stays as it was.
    const QString gorunum = m_localStorage->getLocalStorage(QStringLiteral("stok_liste_gorunum"));
    if (!gorunum.isEmpty()) {
        bool sayi = false;
        const int g = gorunum.trimmed().toInt(&sayi);
        if (sayi)
            m_gorunum = g;
    }
    // Ready hits count only in pick mode and only when there are some; otherwise the page searches
    // by itself.
    if (m_arg.sayfaModu == 1 && m_arg.hazirSonuclar.is_array() && !m_arg.hazirSonuclar.empty()) {
        // The opener's own hits, in its order: neither searched nor sorted.
        m_girdiler.koy(m_online ? varyantsizGirdiler(BllViewStokKarti::onlineGroupItems(m_arg.hazirSonuclar))
                                : BllViewStokKarti::groupItems(m_arg.hazirSonuclar));
        ciz();
    } else {
        // Draws the page without entries first, so that it has its view and icon while the search
        // runs.
        ciz();
        // The true leaves out the serial and variant look-up: the opening search goes by text and
        // filter only.
        auto arama = stokAra(m_online, true);
        co_await std::move(arama);
        if (!ben)
            co_return;
    }
    m_hazir = true;
    kategorileriYukle();
}

void StokListePage::kategorileriYukle()
{
    Json kategoriler = Json::array({QwKategori::tumu()});
    // The "all" entry comes first, followed by the categories directly under the root, whose
    // parent is 0.
    for (const Json &k : m_bllKategori->kategoriGetirParentID(0))
        kategoriler.push_back(k);
    m_kategoriler = std::move(kategoriler);
    // The group choices of the filter panel. panelKur() drew the panel before they were loaded, so
    // it has to be drawn again.
    m_grupKodlari = m_bllView->kategoriler();
    paneliCiz();
}

// An empty map when no user is stored, so callers read their own defaults from it, such as depot 0
// in stokAra().
Json StokListePage::kullanici() const
{
    return m_localStorage->storagePersonelGetirMapped().value_or(Json::object());
}

// ---- Search ------------------------------------------------------------------------------

QCoro::Task<void> StokListePage::stokAra(bool online, bool seriVaryantAramaYapma,
                                         std::optional<std::vector<qint64>> urunIDList)
{
    QPointer<StokListePage> ben(this);
    // Every call takes a new number, and an older one compares its own after each wait. If search
    // 4 still waits for the server when search 5 starts, m_aramaNo is 5 and the late answer of 4
    // is dropped.
    const int no = ++m_aramaNo;
    const QString aranan = m_aranan->text();
    // A search that a newer one overtook, or whose screen went away, sets nothing.
    auto gecildi = [&] { return !ben || no != ben->m_aramaNo; };

    if (!online) {
        // The local search runs without a wait, so no newer search can come between it and koy().
        // Only this branch uses urunIDList and the items left out.
        const StokAraEkKosul ek = StokListeBack::ekKosullar(m_filtre, m_arg.haricUrunler, urunIDList);
        DbResult<Rows> rows = m_bllView->stokAra(aranan, ek, m_arg.belgeTuru);
        // On a failure the entries on the screen stay as they are: nothing is replaced, sorted or
        // drawn. The online branch does the same when the answer is not a list.
        if (!rows) {
            qWarning().noquote() << "Ürünler aranamadı:" << rows.error();
            co_return;
        }
        m_girdiler.koy(std::move(*rows));
    } else {
        // A text that is not empty goes to the server with a space in front, "abc" as " abc"; an
        // empty one stays empty.
        const QString metin = aranan.isEmpty() ? QString() : QStringLiteral(" ") + aranan;
        const QString kategori = QevAlan::duzMetin(m_filtre, "KATEGORI");
        auto istek = m_bllView->onlineStokAra(metin, kategori, -1);
        const Json rows = co_await std::move(istek);
        if (gecildi())
            co_return;
        if (!rows.is_array()) {
            qWarning().noquote() << "Ürünler sunucuda aranamadı.";
            co_return;
        }
        m_girdiler.koy(varyantsizGirdiler(BllViewStokKarti::onlineGroupItems(rows)));
    }

    // From here to the end of the look-up the entries are already the new ones while the list
    // still has the old row count. The index checks in the list's callbacks are there for this
    // stretch.
    if (QevAlan::bayrak(m_aramaParametreleri, "SERI_VARYANT_ARAMA").value_or(false) && !seriVaryantAramaYapma) {
        const int depo = int(QevAlan::tamKismiMetinDahil(kullanici(), "WAREHOUSE_REF").value_or(0));
        auto arama = m_bllView->serilotVaryantBul(this, aranan, depo, false);
        std::optional<BllViewStokKarti::SeriLotVaryantBulgusu> bulgu = co_await std::move(arama);
        if (gecildi())
            co_return;
        if (!bulgu) {
            // The text search's entries stay.
            ciz();
            co_return;
        }
        // Serial or lot hits replace the entries of the text search, unless there are none.
        // Variant hits are put after them, so 5 text hits and 2 variants make 7 entries.
        if (bulgu->seriLot) {
            if (!bulgu->girdiler.empty())
                m_girdiler.koy(std::move(bulgu->girdiler));
        } else {
            m_girdiler.ekle(std::move(bulgu->girdiler));
        }
        // Reached only when the look-up gave a finding, so a text that led to none stays in the
        // search line.
        m_aranan->clear();
    }
    // Puts the saved order on the new entries and draws them; without this call the list would not
    // learn of them.
    setSiralama();
}

// Without a value the present choice is applied again, as after a search; with one the choice
// changes first. A code of 0 or less leaves the entries in the order they came in and is not
// stored.
void StokListePage::setSiralama(std::optional<int> value)
{
    if (value)
        m_siralama = *value;
    if (m_siralama > 0) {
        // The store writes its whole file: a code that it holds already is not written again.
        if (m_kayitliSiralama != m_siralama) {
            m_localStorage->setSiralama(QStringLiteral("stok"), m_siralama);
            m_kayitliSiralama = m_siralama;
        }
        // Sorting comes before ciz(), since the rows are laid out and opened by their number.
        m_girdiler.sirala(m_siralama);
    }
    ciz();
}

QCoro::Task<void> StokListePage::siralamaSec()
{
    QPointer<StokListePage> ben(this);
    auto secim = m_dialogs->showRadioAlert(this, Static::getLangData("siralama"), m_siralamaListesi, std::nullopt,
                                           QStringLiteral("ADI"), QStringLiteral("ID"));
    const int kod = co_await std::move(secim);
    if (!ben || kod <= 0)
        co_return;
    // Sorts the entries that are there already; no new search is needed.
    setSiralama(kod);
}

QCoro::Task<void> StokListePage::barkodOkut()
{
    QPointer<StokListePage> ben(this);
    auto okuma = Ortak::barcodeScanner();
    const QString kod = co_await std::move(okuma);
    // An empty code means that nothing was read, and the search line and the entries stay as they
    // are.
    if (!ben || kod.isEmpty())
        co_return;
    // The code goes through the search line because stokAra() takes its text from there. The line
    // is cleared once the search has ended, ready for the next code.
    m_aranan->setText(kod);
    auto arama = stokAra(m_online);
    co_await std::move(arama);
    if (ben)
        m_aranan->clear();
}

void StokListePage::aramaParametreleriDegisti()
{
    // Only stores the parameters, from which the next page starts; here they take effect with the
    // next search.
    [[maybe_unused]] auto t = m_localStorage->setAramaParametreleri(m_aramaParametreleri);
}

// ---- Picking -----------------------------------------------------------------------------

QCoro::Task<void> StokListePage::secilenUrunEkle(Json birim, std::optional<double> miktar)
{
    // Takes one unit row as a pick. `miktar` without a value is a plain tap and counts as one, 0
    // takes the pick away, and any other number is the quantity itself. With cokluSecimModu off
    // the page closes with the row; otherwise the row joins m_secilenler and the page stays open.
    QPointer<StokListePage> ben(this);
    Json fiyatObje;
    double iskonto[3] = {0.0, 0.0, 0.0};
    // The row's own rate, or 18 when it has none. The sale window may replace it below.
    double kdv = QevAlan::ondalikMetinDahil(birim, "VAT").value_or(18.0);
    QString aciklama;
    if (QevAlan::bayrak(Static::ayarlarJson(), "SALE_MODAL").value_or(false)) {
        auto *pencere = new SatisOnayPenceresiPage(birim, m_arg.fiyatCarisi, m_arg.belgeTuru);
        auto acilis = m_dialogs->showPageInModal(this, pencere);
        const Json r = co_await std::move(acilis);
        // A window closed without a result map picks nothing.
        if (!ben || !r.is_object())
            co_return;
        miktar = QevAlan::ondalikMetinDahil(r, "miktar");
        fiyatObje = QevAlan::deger(r, "fiyatObje");
        static const char *const iskontolar[] = {"iskonto1", "iskonto2", "iskonto3"};
        for (int i = 0; i < 3; ++i)
            iskonto[i] = QevAlan::ondalikMetinDahil(r, iskontolar[i]).value_or(0.0);
        kdv = QevAlan::ondalikMetinDahil(r, "kdv").value_or(kdv);
        aciklama = QevAlan::duzMetin(r, "aciklama");
        // Only an explicit true goes on: a missing "ekle" is not equal to true and ends the pick
        // as well.
        if (QevAlan::bayrak(r, "ekle") != true)
            co_return;
    }
    Json kopya = birim;
    if (!m_arg.cokluSecimModu) {
        kopya["AMOUNT"] = miktar ? Json(*miktar) : Json(1);
        kapat(kopya);
        co_return;
    }

    // Several picks: the row is found again by its item and unit.
    const Json ref = QevAlan::deger(kopya, "LOGICALREF");
    // The item alone does not tell picks apart: the same item in two units makes two entries, each
    // with its own quantity.
    const Json birimRef = QevAlan::deger(kopya, "UNITLINEREF");
    auto eslesen = std::find_if(m_secilenler.begin(), m_secilenler.end(), [&](const Json &s) {
        return QevAlan::deger(s, "LOGICALREF") == ref && QevAlan::deger(s, "UNITLINEREF") == birimRef;
    });
    const bool var = eslesen != m_secilenler.end();
    // Zero removes the pick. When the row was not picked there is nothing to remove, and only the
    // badges are drawn again.
    if (miktar && *miktar == 0) {
        if (var)
            m_secilenler.erase(eslesen);
        m_submit = false;
        rozetleriGuncelle();
        co_return;
    }
    // Has to be set before kontrol(), which reads the card and tracking type from m_sonSecilen and
    // may write a quantity into it.
    m_sonSecilen = kopya;
    if (var) {
        // A given quantity replaces the old one, and a plain tap adds one: a pick of 2 becomes 5
        // when 5 is typed and 3 when its row is tapped. If kontrol() refuses, the pick keeps its
        // quantity.
        if (kontrol(miktar.value_or(0.0), false)) {
            const double eski = QevAlan::ondalikMetinDahil(*eslesen, "EKLENEN_MIKTAR").value_or(0.0);
            (*eslesen)["EKLENEN_MIKTAR"] = miktar ? *miktar : eski + 1.0;
        }
    } else if (kontrol(miktar.value_or(0.0), true)) {
        // A quantity already in the row, such as the 1 that kontrol() writes for a tracked item,
        // wins over the typed one. Otherwise the typed quantity counts, or 1 for a plain tap.
        const double zorunlu = QevAlan::ondalikMetinDahil(m_sonSecilen, "EKLENEN_MIKTAR").value_or(0.0);
        m_sonSecilen["EKLENEN_MIKTAR"] = zorunlu > 0 ? zorunlu : miktar.value_or(1.0);
        m_sonSecilen["EKLENEN_FIYAT_OBJE"] = fiyatObje;
        m_sonSecilen["EKLENEN_ISKONTO1"] = iskonto[0];
        m_sonSecilen["EKLENEN_ISKONTO2"] = iskonto[1];
        m_sonSecilen["EKLENEN_ISKONTO3"] = iskonto[2];
        m_sonSecilen["EKLENEN_ACIKLAMA"] = toStd(aciklama);
        m_sonSecilen["EKLENEN_VAT"] = kdv;
        m_secilenler.push_back(m_sonSecilen);
    }
    m_submit = false;
    rozetleriGuncelle();
}

// Checks m_sonSecilen before it is added (`yeni`) or its pick is changed, and says whether that
// may happen. It can also write EKLENEN_MIKTAR into m_sonSecilen, so callers have to read the
// quantity after the call.
bool StokListePage::kontrol(double miktar, bool yeni)
{
    bool gecti = true;
    // Only card type 3 may have a negative quantity. A missing type is not equal to 3, so it is
    // refused too. The notice is not waited for, which lets this check stay an ordinary function.
    if (miktar < 0 && QevAlan::tamKismiMetinDahil(m_sonSecilen, "CARDTYPE") != 3) {
        [[maybe_unused]] auto t =
            m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("kart_tipi_depozito_olmayan"), 1000);
        gecti = false;
    }
    // A serial/lot or variant item goes once, with 1, into an invoice, dispatch note or quote.
    const bool takipli = QevAlan::tamKismiMetinDahil(m_sonSecilen, "TRACKTYPE").value_or(0) > 0 ||
                         QevAlan::tamKismiMetinDahil(m_sonSecilen, "CANCONFIGURE").value_or(0) == 1;
    if (takipli && m_arg.belgeTuru > 1) {
        // Overrides what was typed: 4 of a tracked item go in as 1. The first pick passes because
        // `yeni` is true; a second one of the same unit gets false, and the first stays unchanged.
        m_sonSecilen["EKLENEN_MIKTAR"] = 1.0;
        return yeni;
    }
    return gecti;
}

void StokListePage::onayla() { kapat(m_secilenler); }

QCoro::Task<bool> StokListePage::backControl()
{
    // Back can be pressed again while the question is open or after the page has closed; neither
    // may ask or close a second time.
    if (m_kapandi || m_soruluyor)
        co_return false;
    // With no picks there is nothing to lose, so the page closes at once with a null result.
    if (m_secilenler.empty()) {
        kapat(Json());
        co_return true;
    }
    QPointer<StokListePage> ben(this);
    m_soruluyor = true;
    auto soru = m_dialogs->showAlert(this, Static::getLangData("uyari"),
                                     Static::getLangData("geri_donerseniz_lisatedeki_urunler_kaybolacaktir"), true);
    const bool evet = co_await std::move(soru);
    if (!ben)
        co_return false;
    // Cleared so that the question can be asked again after a "no".
    m_soruluyor = false;
    if (evet)
        kapat(Json());
    co_return evet;
}

void StokListePage::kapat(const Json &sonuc)
{
    // Several paths end here, such as a pick, the confirm button and the back key. Only the first
    // one delivers a result.
    if (m_kapandi)
        return;
    // Set before the closing itself, because closing can take the focus from an open quantity
    // field, and its handler checks this flag before it picks anything.
    m_kapandi = true;
    SatirPenceresi::kapat(this, sonuc);
}

void StokListePage::birimSecildi(int i, size_t birim)
{
    // In pick mode the chosen unit row is the pick. Otherwise the unit does not matter, and the
    // item's detail page opens. `birim` has to be below the unit count of the entry; dokunuldu()
    // checks that.
    if (m_arg.sayfaModu == 1) {
        [[maybe_unused]] auto t = secilenUrunEkle(m_girdiler.birim(size_t(i), birim));
        return;
    }
    [[maybe_unused]] auto t = urunDetay(m_girdiler.girdi(size_t(i)));
}

// ---- Actions -----------------------------------------------------------------------------

namespace {

// A page of another part of the program by its class, pushed or shown in a modal; the
// generic failure notice when this program does not have it.
QWidget *sayfa(const char *sinif, const Json &argumanlar)
{
    // May return null after logging the class name; showing the notice to the user is left to the
    // caller.
    QWidget *s = QwSayfaTablosu::sayfa(QString::fromLatin1(sinif), argumanlar);
    if (!s)
        qWarning().noquote() << "Sayfa açılamadı:" << sinif;
    return s;
}

} // namespace

QCoro::Task<void> StokListePage::urunDetay(Json girdi)
{
    // The entry comes by value so that it lives in the coroutine's own frame; a reference could
    // outlive its source across a wait.
    Json a = Json::object();
    a["stok"] = std::move(girdi);
    QWidget *s = sayfa("StokDetayPage", a);
    if (!s) {
        auto uyari = m_dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    [[maybe_unused]] auto t = Ortak::navPush(this, s);
}

QCoro::Task<void> StokListePage::stokActionClick(QString buttonID, std::optional<Json> girdi)
{
    QPointer<StokListePage> ben(this);
    // Without an entry `g` is null. The floating add button uses this: btnDuzenle then opens the
    // edit page with no item in it.
    const Json g = girdi.value_or(Json());
    const std::optional<qint64> ref = QevAlan::tamSayiMetinDahil(g, "LOGICALREF");
    QWidget *s = nullptr;
    bool modal = false;
    // A branch either prepares `s` and `modal` for the shared ending below or finishes by itself
    // and returns. An unknown id does nothing.
    if (buttonID == QLatin1String("btnDetay")) {
        auto detay = urunDetay(g);
        co_await std::move(detay);
        co_return;
    } else if (buttonID == QLatin1String("btnFiyatlar")) {
        Json a = Json::object();
        a["stokAdi"] = QevAlan::deger(g, "NAME");
        a["stokID"] = ref.value_or(-1);
        a["cariID"] = -1;
        s = sayfa("StokFiyatListesiPage", a);
        modal = true;
    } else if (buttonID == QLatin1String("btnDuzenle")) {
        Json a = Json::object();
        a["stok"] = g;
        s = sayfa("StokEkleGuncellePage", a);
    } else if (buttonID == QLatin1String("btnHareketler")) {
        Json a = Json::object();
        a["aranan"] = QevAlan::deger(g, "CODE");
        a["stokID"] = ref.value_or(-1);
        s = sayfa("StokRaporlariPage", a);
    } else if (buttonID == QLatin1String("btnMalzemeDurum")) {
        Json a = Json::object();
        a["stok"] = g;
        s = sayfa("MalzemeDurumPage", a);
    } else if (buttonID == QLatin1String("btnSeriLot")) {
        const Json birim = ilkBirim(g);
        // A type of 0 or none means that the item is not tracked by serial or lot, so the user
        // gets a notice instead of an empty list.
        if (QevAlan::tamKismiMetinDahil(birim, "TRACKTYPE").value_or(0) <= 0) {
            auto uyari = m_dialogs->showAlert(this, Static::getLangData("bilgi"),
                                              Static::getLangData("seri_veya_lot_ile_takip_edilen_ürün_degildir"), false);
            co_await std::move(uyari);
            co_return;
        }
        // The page's maker may not be set. `s` is null then, and the shared ending shows the
        // failure notice.
        const auto kurucu = BllViewStokKarti::seriLotListePageKurucu();
        s = kurucu ? qobject_cast<QWidget *>(kurucu(2, birim, Json::array(), Json::array(), Json::array())) : nullptr;
        modal = true;
    } else if (buttonID == QLatin1String("btnVaryant")) {
        Json form = Json::object();
        form["urunID"] = toStd(QevAlan::duzMetin(g, "LOGICALREF"));
        // Kept in the coroutine's frame, so it lasts until the awaited answer has come.
        QevHttp http;
        auto istek = http.httpPost(QStringLiteral("/Varyant/UrunVaryantlari"), form);
        const IslemSonucu sonuc = co_await std::move(istek);
        if (!ben)
            co_return;
        // Without variants nothing opens, and no notice is shown.
        if (!sonuc.SonucJSON.is_array() || sonuc.SonucJSON.empty())
            co_return;
        const auto kurucu = BllViewStokKarti::bulunanSeriLotVaryantListesiPageKurucu();
        s = kurucu ? qobject_cast<QWidget *>(kurucu(1, sonuc.SonucJSON)) : nullptr;
        if (!s)
            co_return;
        auto acilis = m_dialogs->showPageInModal(this, s);
        co_await std::move(acilis);
        co_return;
    } else {
        co_return;
    }
    if (!s) {
        auto uyari = m_dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    // A modal is waited for until it closes, while a pushed page is only started.
    if (modal) {
        auto acilis = m_dialogs->showPageInModal(this, s);
        co_await std::move(acilis);
        co_return;
    }
    [[maybe_unused]] auto t = Ortak::navPush(this, s);
}

QString StokListePage::dovizSimgeGetir(const QString &kod)
{
    bool sayi = false;
    // "20" is read directly, and "20.0" fails as a whole number but passes as a decimal without a
    // fraction, giving 20. Anything else, such as "1.5" or a word, gives 160.
    qint64 tur = kod.trimmed().toLongLong(&sayi);
    if (!sayi) {
        const double d = kod.trimmed().toDouble(&sayi);
        tur = sayi && d == std::trunc(d) ? qint64(d) : 160;
    }
    // The first currency of this type decides. If none matches or it has no symbol, the result is
    // empty.
    for (const Json &d : Static::dovizListesi())
        if (QevAlan::tamSayiMetinDahil(d, "DovizTipi") == tur)
            return QevAlan::metin(d, "DovizSimge").has_value() ? QevAlan::duzMetin(d, "DovizSimge") : QString();
    return QString();
}

// ---- Drawing -----------------------------------------------------------------------------

namespace {

constexpr int kResim = 50;          // the row's picture, square
constexpr int kMiktarGenisligi = 96;
constexpr int kMiktarYuksekligi = 44;
// satirCiz() rounds the chips with a radius of 16, half this height; the two belong together.
constexpr int kCipYuksekligi = 32;
constexpr int kHucreYuksekligi = 283; // a grid card of 275 and its margin
const QColor griYazi(0x61, 0x61, 0x61);
const QColor kirmizi(0xE5, 0x39, 0x35);
const QColor yesil(0x2E, 0x7D, 0x32);
const QColor ayracRengi(0xE0, 0xE0, 0xE0);

// The drawn icons of the chips, made once per name.
const QPixmap &cipIkonu(const QString &ad)
{
    // The icons are drawn once and kept until the program ends. The reference returned is for
    // immediate use, since a later insert may move the table's entries.
    static QHash<QString, QPixmap> ikonlar;
    auto it = ikonlar.find(ad);
    if (it == ikonlar.end())
        it = ikonlar.insert(ad, QwEkranIkonu::ikon(ad, Qt::white, 16).pixmap(16, 16));
    return *it;
}

// The names are those that satirGorunumu() puts into `isaretler`; any name but the two tested gets
// purple, as the variant mark does.
QColor isaretRengi(const QString &ad)
{
    if (ad == QLatin1String("lotIsareti"))
        return QColor(0xF4, 0x43, 0x36);
    if (ad == QLatin1String("seriIsareti"))
        return QColor(0x3F, 0x51, 0xB5);
    return QColor(0x9C, 0x27, 0xB0);
}

QFont kalin(QFont f)
{
    f.setWeight(QFont::DemiBold);
    return f;
}

} // namespace

void StokListePage::gorunumDegistir()
{
    // Any view other than 1 goes back to the list, so a tap also leads out of a stored value that
    // is neither list nor grid.
    m_gorunum = m_gorunum == 1 ? 2 : 1;
    [[maybe_unused]] auto t =
        m_localStorage->setLocalStorageString(QStringLiteral("stok_liste_gorunum"), QString::number(m_gorunum));
    ciz();
}

int StokListePage::sutunSayisi() { return Static::mediaBreakPointsValue() > 1 ? 4 : 2; }

// Has to run after each change of the entries or the view. It refreshes what holds for one whole
// drawing (rights, user, fonts), gives the list its row count and arranges the freeing of the old
// content.
void StokListePage::ciz()
{
    // A grid icon in the list, a list icon otherwise.
    if (m_ikonGorunumu != m_gorunum) {
        m_ikonGorunumu = m_gorunum;
        m_gorunumButonu->setIcon(style()->standardIcon(m_gorunum == 1 ? QStyle::SP_FileDialogContentsView
                                                                      : QStyle::SP_FileDialogDetailedView));
    }
    // The rights and the user are read once per drawing, not per row, and the user again
    // only when the store has changed.
    m_kalanGizli =
        QevAlan::tamSayiMetinDahil(Yetki::kayitliBolum("AMBAR_YETKI"), "YETKILI_DEPO_STOKLARINI_GOREBILSIN") == 1;
    if (m_backSurumu != QevLocalStorage::surum()) {
        m_back = StokListeBack();
        m_backSurumu = QevLocalStorage::surum();
    }
    // Font, bold font and metrics are kept as members because satirYuksekligi() needs the line
    // height for every row in one pass.
    m_yazi = font();
    m_kalinYazi = kalin(m_yazi);
    m_olcu = QFontMetrics(m_yazi);
    m_satirBoyu = m_olcu.height();
    // Open rows are remembered by number, and after a search or a sort the same number is another
    // item, so all rows close.
    m_acikBirimler.clear();
    m_metinler->yeniIcerikBaslat();
    // Any view but the list and the grid shows no body.
    const bool govdeVar = m_gorunum == 1 || m_gorunum == 2;
    // No columns means the plain list; the grid gets its column count and a fixed cell height.
    m_liste->setIzgara(m_gorunum == 2 ? sutunSayisi() : 0, kHucreYuksekligi);
    m_liste->setVisible(govdeVar);
    m_liste->setSatirSayisi(govdeVar ? int(m_girdiler.size()) : 0);
    // The rows are laid out now: the body's next painting shows them, not an empty body
    // until the list has laid them out on a later turn.
    const bool gorunur = m_liste->isVisible();
    // Skipped while the page is not shown yet, as in the first drawing from the constructor; the
    // list then lays itself out when it appears.
    if (gorunur)
        m_liste->doItemsLayout();
    rozetleriGuncelle();
    // What the entries replaced, and the texts older than the list before, are freed once
    // the new list is on the screen, so the user does not wait for it; with no body to
    // paint, at once.
    if (gorunur) {
        // Only marks the work: eventFilter() does it after the next painting of the viewport.
        m_birakilacak = true;
    } else {
        m_girdiler.birak();
        m_metinler->eskileriBirak();
    }
}

bool StokListePage::eventFilter(QObject *o, QEvent *e)
{
    if (m_birakilacak && e->type() == QEvent::Paint && m_liste && o == m_liste->viewport()) {
        // Cleared first so that one painting starts one timer. The filter sees the event before
        // the viewport has painted, so the freeing waits for the next turn of the event loop, when
        // the new rows are on the screen.
        m_birakilacak = false;
        QTimer::singleShot(0, this, [this] {
            m_girdiler.birak();
            m_metinler->eskileriBirak();
        });
    }
    return QWidget::eventFilter(o, e);
}

// Compares the item code and not the unit, so the first pick of the item in any unit is found. The
// pointer leads into m_secilenler and holds only until the picks change.
const Json *StokListePage::secilenKod(int i) const
{
    const Json &kod = m_girdiler.alan(size_t(i), "CODE");
    for (const Json &s : m_secilenler)
        if (QevAlan::deger(s, "CODE") == kod)
            return &s;
    return nullptr;
}

void StokListePage::rozetleriGuncelle()
{
    // The floating button has a badge only in pick mode. Its width follows the text, so 9 growing
    // to 10 needs the new size.
    if (m_yuzenRozet) {
        m_yuzenRozet->setText(QString::number(m_secilenler.size()));
        m_yuzenRozet->adjustSize();
    }
    // The badges and quantities are painted from the picks.
    m_liste->viewport()->update();
}

StokListePage::SatirGorunumu StokListePage::satirGorunumu(int i) const
{
    // The single source of what a row shows: painting, heights of open rows and taps all build on
    // it, so a change here reaches them together. A row number out of range gives an empty result.
    SatirGorunumu g;
    if (i < 0 || size_t(i) >= m_girdiler.size())
        return g;
    const size_t n = size_t(i);
    const Json &birim = m_girdiler.ilkBirim(n);
    const bool izgara = m_gorunum == 2;
    // The grid names the first unit's row, the list the entry.
    g.ad = QevAlan::duzMetin(izgara ? QevAlan::deger(birim, "NAME") : m_girdiler.alan(n, "NAME"));
    g.kod = QevAlan::duzMetin(m_girdiler.alan(n, "CODE"));
    g.cikis = tutar(QevAlan::deger(birim, "CIKIS"));
    // Stays without a value when the rights forbid the figure, and satirCiz() then leaves it out.
    if (!m_kalanGizli)
        g.kalan = tutar(QevAlan::deger(birim, "KALAN"));
    g.ad3 = QevAlan::duzMetin(birim, "NAME3");
    // Type 1 puts the lot mark and type 2 the serial mark. The variant mark is added
    // independently, so a row can have two dots.
    const qint64 takip = QevAlan::tamKismiMetinDahil(birim, "TRACKTYPE").value_or(0);
    if (takip == 1)
        g.isaretler << QStringLiteral("lotIsareti");
    else if (takip == 2)
        g.isaretler << QStringLiteral("seriIsareti");
    if (QevAlan::tamKismiMetinDahil(birim, "CANCONFIGURE") == 1)
        g.isaretler << QStringLiteral("varyantIsareti");
    // The badge shows the picked quantity without its fraction: 2.7 reads as 2.
    const Json *secilen = secilenKod(i);
    if (secilen)
        g.rozet = QString::number(qint64(std::trunc(QevAlan::ondalikMetinDahil(*secilen, "EKLENEN_MIKTAR").value_or(0.0))));
    g.cokBirimli = m_girdiler.birimSayisi(n) > 1;
    // The quantity field belongs to the list in pick mode, and only to items with a single unit,
    // since otherwise it would not be clear which unit is meant. It has one decimal place: a pick
    // of 3 shows "3.0".
    if (!izgara && !g.cokBirimli && m_arg.sayfaModu == 1)
        g.miktar = secilen ? QString::number(QevAlan::ondalikMetinDahil(*secilen, "EKLENEN_MIKTAR").value_or(0.0), 'f', 1)
                           : QStringLiteral("0.0");
    // A card always shows its chips; a list row only when it has several units and was opened.
    // Closed rows return before the chip texts are made.
    g.acik = izgara || (g.cokBirimli && m_acikBirimler.count(i));
    if (!g.acik)
        return g;
    for (size_t k = 0; k < m_girdiler.birimSayisi(n); ++k) {
        const Json &b = m_girdiler.birim(n, k);
        SatirGorunumu::Birim c;
        c.renk = StokListeBack::renkGetir(int(k));
        const Json &fiyat = QevAlan::deger(b, "FIYAT_OBJ");
        // Online rows that bring a price show it with currency and unit; all others show the
        // remaining quantity.
        if (m_online && fiyat.is_object()) {
            c.deger = tutar(QevAlan::deger(fiyat, "PRICE"));
            c.etiket = dovizSimgeGetir(QevAlan::duzMetin(fiyat, "CURRENCY")) + QStringLiteral(" / ") +
                       QevAlan::duzMetin(b, "UNITLINE_CODE");
            c.ikon = QStringLiteral("money");
        } else {
            c.deger = tutar(QevAlan::deger(b, "KALAN"));
            c.etiket = QevAlan::duzMetin(b, "UNITLINE_CODE");
            c.ikon = QStringLiteral("business");
        }
        g.birimler.push_back(std::move(c));
    }
    return g;
}

std::vector<QRect> StokListePage::cipAlanlari(const SatirGorunumu &g, const QRect &alan) const
{
    // Chips in order, as many to a line as fit, each its value box and its label.
    std::vector<QRect> r;
    // Only the position and width of `alan` count. The lines may run past its height, and the
    // callers deal with that.
    int x = alan.x(), y = alan.y();
    for (const SatirGorunumu::Birim &c : g.birimler) {
        // The value box is 6 + 16 for the icon + 4 + the value + 8, with 4 before it, 6 after it,
        // then the label and 10. A value of 30 and a label of 40 pixels give 4 + 64 + 6 + 40 + 10
        // = 124. satirCiz() draws with the same figures, so both must change together.
        const int w = 4 + (6 + 16 + 4 + m_metinler->ilerleme(m_yazi, c.deger) + 8) + 6 +
                      m_metinler->ilerleme(m_yazi, c.etiket) + 10;
        // The first chip of a line never wraps, so one that is too wide leaves no empty line
        // before it and is cut to the width instead. In an area 300 wide, chips of 124 start at 0
        // and 130; the third would end at 384 and goes 38 pixels down.
        if (x > alan.x() && x + w > alan.right()) {
            x = alan.x();
            y += kCipYuksekligi + 6;
        }
        r.emplace_back(x, y, std::min(w, alan.width()), kCipYuksekligi);
        x += w + 6;
    }
    return r;
}

StokListePage::Yerlesim StokListePage::yerlesim(int i, const SatirGorunumu &g, const QRect &alan) const
{
    Yerlesim y;
    // The grid cell: a height of 283 less 4 on each side leaves the card of 275, with 6 more
    // inside for its contents.
    if (m_gorunum == 2) {
        y.kart = alan.adjusted(4, 4, -4, -4);
        const QRect ic = y.kart.adjusted(6, 6, -6, -6);
        y.resim = QRect(ic.x(), ic.y(), ic.width(), 150);
        y.rozet = QRect(ic.x() + 4, ic.y() + 24, 20, 20);
        y.isaret = QPoint(ic.x() + 2, ic.y() + 2);
        const int satir = m_satirBoyu;
        y.ad = QRect(ic.x(), y.resim.bottom() + 5, ic.width(), satir * 2);
        // A height of 0 when there is no text; the drawing skips empty rectangles.
        y.ad3 = QRect(ic.x(), y.ad.bottom() + 3, ic.width(), g.ad3.isEmpty() ? 0 : satir);
        // The chips at the card's foot.
        const QRect ayak(ic.x() + 4, ic.bottom() - 4 - kCipYuksekligi, ic.width() - 8, kCipYuksekligi);
        y.birimler = cipAlanlari(g, ayak);
        // Lines of chips grow upwards from the foot, as far as the texts leave room.
        if (!y.birimler.empty()) {
            // How far the last line hangs below the foot. With two lines that is 38, so all chips
            // move up by 38 and the last line stands on the foot.
            const int fazla = y.birimler.back().bottom() - ayak.bottom();
            for (QRect &r : y.birimler) {
                r.translate(0, -fazla);
                // An emptied rectangle keeps its place in the vector, so chip k still belongs to
                // unit k. Drawing skips it, and no tap can hit it.
                if (r.top() <= std::max(y.ad.bottom(), y.ad3.bottom()))
                    r = QRect(); // no room: not shown
            }
        }
        return y;
    }
    const int satir = m_satirBoyu;
    const int ust = alan.y() + 6;
    y.resim = QRect(alan.x() + 8, ust + 4, kResim, kResim);
    y.rozet = QRect(alan.x() + 8 + 30, ust, 20, 20);
    int sag = alan.right() - 8;
    // The height of the closed row. The quantity field is centred in it and not in the whole row,
    // so it stays in place when the units open below.
    const int taban = tabanYuksekligi(g);
    if (g.miktar) {
        // right() is the last pixel itself, hence the + 1: the box is 96 wide and ends at `sag`.
        // The texts then have to end 10 pixels before it.
        y.miktar = QRect(sag - kMiktarGenisligi + 1, alan.y() + (taban - kMiktarYuksekligi) / 2, kMiktarGenisligi,
                         kMiktarYuksekligi);
        sag = y.miktar.left() - 10;
    }
    const int x = alan.x() + 8 + 54 + 10;
    y.isaret = QPoint(x, ust + (satir - 10) / 2);
    // Each mark takes 12 pixels, and 2 more part them from the name: two marks move it by 26. The
    // other lines start at `x` regardless.
    const int adX = x + int(g.isaretler.size()) * 12 + (g.isaretler.isEmpty() ? 0 : 2);
    y.ad = QRect(adX, ust, std::max(0, sag - adX), satir);
    y.kod = QRect(x, ust + satir + 2, std::max(0, sag - x), satir);
    y.miktarlar = QRect(x, ust + 2 * (satir + 2), std::max(0, sag - x), satir);
    y.ad3 = QRect(x, ust + 3 * (satir + 2), std::max(0, sag - x), g.ad3.isEmpty() ? 0 : satir);
    // Only an open row has chip rectangles, so a tap on a closed row cannot hit a chip. The height
    // of 0 is harmless, as cipAlanlari() does not read it.
    if (g.acik)
        y.birimler = cipAlanlari(g, QRect(alan.x() + 4, alan.y() + taban + 4, alan.width() - 8, 0));
    return y;
}

int StokListePage::tabanYuksekligi(const SatirGorunumu &g) const
{
    const int satir = m_satirBoyu;
    // Three lines, or four with NAME3, 2 pixels apart and without a gap after the last. With a
    // line height of 16 they take 52 or 70; the least is 54, the picture's 50 and the 4 above it,
    // so the row is 66 or 82 high.
    const int metin = (g.ad3.isEmpty() ? 3 : 4) * (satir + 2) - 2;
    return 6 + std::max({54, metin, g.miktar ? kMiktarYuksekligi : 0}) + 6;
}

int StokListePage::satirYuksekligi(int i, int genislik) const
{
    if (i < 0 || size_t(i) >= m_girdiler.size())
        return 1;
    // Only an open row is worked out whole; the others need just their lines.
    if (!m_acikBirimler.count(i)) {
        // The list asks this for every row in one pass, so a closed row avoids making its texts.
        // The sum has to equal that of tabanYuksekligi(), or rows would be painted at another
        // height than reserved; the quantity field can be left out, being 44 high and below 54.
        const int satir = m_satirBoyu;
        // Shown when its text is not empty: a text of its own characters is never empty
        // (only a lone byte-order mark reads as nothing).
        const Json &v = m_ad3Alani.oku(m_girdiler.ilkBirim(size_t(i)));
        const bool ad3 = (v.is_string() && !v.get_ref<const std::string &>().empty() &&
                          v.get_ref<const std::string &>().front() != '\xEF') ||
                         !QevAlan::duzMetin(v).isEmpty();
        return 6 + std::max(54, (ad3 ? 4 : 3) * (satir + 2) - 2) + 6;
    }
    const SatirGorunumu g = satirGorunumu(i);
    const Yerlesim y = yerlesim(i, g, QRect(0, 0, genislik, 0));
    int alt = tabanYuksekligi(g);
    // bottom() is the last pixel, so 1 is added, then 8 as a margin. With a closed height of 66
    // the chips start at 70 and end at 101, which makes the row 110 high.
    for (const QRect &c : y.birimler)
        alt = std::max(alt, c.bottom() + 1 + 8);
    return alt;
}

void StokListePage::satirCiz(QPainter &p, const QRect &alan, int i)
{
    // The list may paint while a search that has already replaced the entries waits for
    // the server: a row past them draws nothing (reading it would grow the entries).
    if (i < 0 || size_t(i) >= m_girdiler.size())
        return;
    const SatirGorunumu g = satirGorunumu(i);
    const Yerlesim y = yerlesim(i, g, alan);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont &normal = m_yazi;
    // A picture can finish loading after the page has closed, so the callback checks `ben` first.
    // Until then the placeholder is drawn, and the repaint brings the real one.
    QPointer<StokListePage> ben(this);
    const QPixmap resim = StokListeBack::resimGetir(m_girdiler.alan(size_t(i), "LOGICALREF"), this, [ben] {
        if (ben)
            ben->m_liste->viewport()->update();
    });

    auto isaretleriCiz = [&](QPoint nokta) {
        p.setPen(Qt::NoPen);
        for (const QString &ad : g.isaretler) {
            p.setBrush(isaretRengi(ad));
            p.drawEllipse(QRect(nokta, QSize(10, 10)));
            nokta.rx() += 12;
        }
    };
    auto rozetCiz = [&](QRect r) {
        if (!g.rozet)
            return;
        QFont f = normal;
        f.setPixelSize(11);
        p.setFont(f);
        // The layout reserves 20 pixels; the badge widens to the right with its text, by the same
        // rule as Rozet::sizeHint().
        r.setWidth(std::max(20, QFontMetrics(f).horizontalAdvance(*g.rozet) + 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE5, 0x39, 0x35));
        p.drawRoundedRect(r, r.height() / 2.0, r.height() / 2.0);
        p.setPen(Qt::white);
        m_metinler->ciz(p, r, Qt::AlignCenter, *g.rozet);
        // Put back because the following texts are drawn with the painter's current font but
        // measured with m_yazi.
        p.setFont(normal);
    };
    auto metin = [&](const QRect &r, const QString &t, const QColor &renk, int hiza = Qt::AlignLeft | Qt::AlignVCenter) {
        // This is how absent parts such as an empty NAME3, or a name with no room left, are
        // skipped without a test at each call.
        if (r.isEmpty() || t.isEmpty())
            return;
        p.setPen(renk);
        m_metinler->ciz(p, r, hiza, t, true);
    };
    auto cipleriCiz = [&] {
        for (size_t k = 0; k < y.birimler.size() && k < g.birimler.size(); ++k) {
            const QRect r = y.birimler[k];
            if (r.isEmpty())
                continue;
            const SatirGorunumu::Birim &c = g.birimler[k];
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(c.renk, 1));
            // The half pixel puts the one-pixel line on pixel centres, so antialiasing does not
            // smear it over two.
            p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
            const int kutuG = 6 + 16 + 4 + m_metinler->ilerleme(m_yazi, c.deger) + 8;
            const QRect kutu(r.x() + 4, r.y() + 4, kutuG, r.height() - 8);
            p.setPen(Qt::NoPen);
            p.setBrush(c.renk);
            p.drawRoundedRect(kutu, 12, 12);
            // The box is 24 high and its centre falls on pixel 11, so 7 less puts the icon of 16
            // at 4, with 4 left below. The value follows at 26, after 6, the icon's 16 and 4.
            p.drawPixmap(kutu.x() + 6, kutu.center().y() - 7, cipIkonu(c.ikon));
            p.setPen(Qt::white);
            m_metinler->ciz(p, QRect(kutu.x() + 26, kutu.y(), kutuG - 26, kutu.height()), Qt::AlignLeft | Qt::AlignVCenter,
                            c.deger);
            p.setPen(palette().color(QPalette::WindowText));
            m_metinler->ciz(p, QRect(kutu.right() + 7, r.y(), std::max(0, r.right() - kutu.right() - 7), r.height()),
                            Qt::AlignLeft | Qt::AlignVCenter, c.etiket);
        }
    };

    if (m_gorunum == 2) {
        p.setPen(QPen(ayracRengi, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(y.kart).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        if (!resim.isNull()) {
            // Keeps the proportions and centres the picture: a square one in an area of 200 by 150
            // is drawn 150 by 150.
            const QSize s = resim.size().scaled(y.resim.size(), Qt::KeepAspectRatio);
            p.drawPixmap(QRect(QPoint(y.resim.center().x() - s.width() / 2, y.resim.center().y() - s.height() / 2), s), resim);
        }
        isaretleriCiz(y.isaret);
        rozetCiz(y.rozet);
        p.setFont(m_kalinYazi);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(y.ad, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, g.ad);
        p.setFont(normal);
        metin(y.ad3, g.ad3, griYazi);
        cipleriCiz();
        return;
    }

    // The line parts a row from the one above, so the first row has none.
    if (i > 0) {
        p.setPen(QPen(ayracRengi, 1));
        p.drawLine(alan.topLeft(), alan.topRight());
    }
    if (!resim.isNull())
        p.drawPixmap(y.resim, resim);
    rozetCiz(y.rozet);
    isaretleriCiz(y.isaret);
    p.setFont(m_kalinYazi);
    metin(y.ad, g.ad, palette().color(QPalette::WindowText));
    p.setFont(normal);
    metin(y.kod, g.kod, griYazi);
    // The remaining quantity stands right after the outgoing one, so its place depends on the
    // width of that text.
    const int cikisG = m_metinler->ilerleme(m_yazi, g.cikis);
    metin(QRect(y.miktarlar.x(), y.miktarlar.y(), cikisG + 1, y.miktarlar.height()), g.cikis, kirmizi);
    if (g.kalan)
        metin(y.miktarlar.adjusted(cikisG + 12, 0, 0, 0), *g.kalan, yesil);
    metin(y.ad3, g.ad3, griYazi);
    // While the real input field lies on this row its drawn likeness is left out, or both would
    // show on top of each other.
    if (g.miktar && !(m_liste->ustteki() && m_liste->usttekiSatir() == i)) {
        // The quantity field as it stands until it is tapped.
        p.setPen(QPen(ayracRengi, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(y.miktar).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        QFont kucuk = normal;
        kucuk.setPointSizeF(normal.pointSizeF() * 0.8);
        p.setFont(kucuk);
        metin(QRect(y.miktar.x() + 8, y.miktar.y() + 2, y.miktar.width() - 16, 14), QStringLiteral("Miktar"), griYazi);
        p.setFont(normal);
        metin(y.miktar.adjusted(0, 10, 0, 0), *g.miktar, palette().color(QPalette::WindowText), Qt::AlignCenter);
    }
    if (g.acik)
        cipleriCiz();
}

void StokListePage::dokunuldu(int i, const QPoint &nokta)
{
    if (i < 0 || size_t(i) >= m_girdiler.size())
        return;
    const size_t n = size_t(i);
    // `nokta` is relative to the row, so the layout is made from 0,0 with the row's real size. It
    // then matches what satirCiz() painted.
    const QRect alan(QPoint(0, 0), m_liste->satirAlani(i).size());
    const SatirGorunumu g = satirGorunumu(i);
    const Yerlesim y = yerlesim(i, g, alan);
    // Chips come first because they lie inside the area of the row, whose own action would
    // otherwise take the tap.
    for (size_t k = 0; k < y.birimler.size(); ++k)
        if (y.birimler[k].contains(nokta)) {
            if (k < m_girdiler.birimSayisi(n))
                birimSecildi(i, k);
            return;
        }
    if (m_gorunum == 2)
        return; // a card takes taps on its chips only
    if (y.resim.contains(nokta)) {
        resimGoster(m_girdiler.alan(n, "LOGICALREF"));
        return;
    }
    if (g.miktar && y.miktar.contains(nokta)) {
        miktarAlaniAc(i);
        return;
    }
    // The body of a row with several units neither picks nor opens the item; its chips do that. A
    // tap below the closed height that misses every chip does nothing, so a near miss does not
    // shut the row.
    if (g.cokBirimli) {
        // The units open under the row, or close.
        if (nokta.y() < tabanYuksekligi(g))
            birimleriAc(i, !m_acikBirimler.count(i));
        return;
    }
    if (m_arg.sayfaModu == 1) {
        [[maybe_unused]] auto t = secilenUrunEkle(m_girdiler.ilkBirim(n));
    } else {
        [[maybe_unused]] auto t = urunDetay(m_girdiler.girdi(n));
    }
}

void StokListePage::birimleriAc(int i, bool acik)
{
    // Only list rows with several units can open; a card shows its chips anyway.
    if (i < 0 || size_t(i) >= m_girdiler.size() || m_gorunum != 1 || m_girdiler.birimSayisi(size_t(i)) <= 1)
        return;
    if (acik == bool(m_acikBirimler.count(i)))
        return;
    if (acik)
        m_acikBirimler.insert(i);
    else
        m_acikBirimler.erase(i);
    // The height of this row has changed, so it has to be laid out again and not just painted.
    m_liste->satirlariYenile(i, i);
}

QRect StokListePage::parcaAlani(int i, Parca parca, int birim)
{
    // Uses the same texts and layout as the painting. The result is empty when the list has no
    // area for the row, the row has no quantity field or the chip does not exist.
    const QRect satir = m_liste->satirAlani(i, true);
    if (satir.isEmpty())
        return {};
    const SatirGorunumu g = satirGorunumu(i);
    const Yerlesim y = yerlesim(i, g, satir);
    switch (parca) {
    case Parca::Ad:
        return y.ad;
    case Parca::Resim:
        return y.resim;
    case Parca::Miktar:
        return g.miktar ? y.miktar : QRect();
    case Parca::Birim:
        return birim >= 0 && size_t(birim) < y.birimler.size() ? y.birimler[size_t(birim)] : QRect();
    }
    return {};
}

// Null when nothing lies on the list or when it is not an input field.
QwInputField *StokListePage::miktarAlani() const { return qobject_cast<QwInputField *>(m_liste->ustteki()); }

void StokListePage::miktarAlaniAc(int i)
{
    const SatirGorunumu g = satirGorunumu(i);
    if (!g.miktar)
        return;
    // A copy: a search may replace the entries while the field is open, and the typed quantity
    // still belongs to this row.
    const Json birim = m_girdiler.ilkBirim(size_t(i));
    QwInputField::Secenekler s;
    s.value = *g.miktar;
    s.keyboardType = QwKlavyeTuru::OndalikSayi;
    s.textAlign = Qt::AlignCenter;
    s.labeltext = QStringLiteral("Miktar");
    s.selectAll = true;
    QPointer<StokListePage> ben(this);
    auto sec = [this, ben, birim](const QString &metin) {
        // An emptied field counts as 0 and so takes the pick away.
        [[maybe_unused]] auto t = secilenUrunEkle(birim, Ortak::inputFormatMoney(metin.isEmpty() ? QStringLiteral("0") : metin));
    };
    s.onSubmit = [ben, sec](const QString &metin) {
        if (!ben || ben->m_kapandi)
            return;
        sec(metin);
        // Set after sec(), because secilenUrunEkle() resets m_submit when it ends. The focus loss
        // that follows then does not take the same text a second time. The page is checked again
        // since sec() can close it.
        if (ben)
            ben->m_submit = true;
    };
    // The focus handler needs the field, but has to be given before the field is made. This shared
    // holder is filled right after its creation.
    auto alanKutusu = std::make_shared<QPointer<QwInputField>>();
    s.onFocusChange = [ben, sec, alanKutusu](const QString &metin) {
        if (!ben)
            return;
        // Leaving the field counts as an entry only with several picks; in single pick mode it
        // would close the page.
        if (!ben->m_kapandi && ben->m_arg.cokluSecimModu && !ben->m_submit)
            sec(metin);
        // The field goes with the focus; the row shows the quantity again.
        QPointer<QwInputField> alan = *alanKutusu;
        // Put off to the next turn because the field is still inside its own handler. By then
        // another field may lie there or the focus may have come back, and in both cases nothing
        // is removed.
        QTimer::singleShot(0, ben, [ben, alan] {
            if (ben && alan && ben->m_liste->ustteki() == alan && !alan->isAncestorOf(QApplication::focusWidget()))
                ben->m_liste->usttekiniKaldir();
        });
    };
    auto *alan = new QwInputField(s);
    *alanKutusu = alan;
    alan->setObjectName(QStringLiteral("miktarAlani"));
    const QRect satir(QPoint(0, 0), m_liste->satirAlani(i, true).size());
    m_liste->ustuneKoy(i, alan, yerlesim(i, g, satir).miktar);
    if (QLineEdit *le = alan->lineEdit()) {
        // With the old quantity selected, the first digit typed replaces it.
        le->setFocus(Qt::MouseFocusReason);
        le->selectAll();
    }
}

void StokListePage::resimGoster(const Json &ref)
{
    QevGorev::baslat(QwDialogs::showStoredImages(QPointer<QObject>(this), BllResim::referans(ref), 1));
}

// ---- The floating button and the filter panel ----------------------------------------------

void StokListePage::yuzenButonuKur()
{
    const bool secim = m_arg.sayfaModu == 1;
    // The add button needs both the right and the edit page in this program. With neither button
    // m_yuzen stays null, which resizeEvent() allows for.
    const bool ekle = !secim && QevAlan::tamSayiMetinDahil(Yetki::ekleGuncelleYetkiAyarlari(), "MalzemeEkle") == 1 &&
                      StokListeBack::sayfaVar(QStringLiteral("StokEkleGuncellePage"));
    if (!secim && !ekle)
        return;
    // A child outside any layout, so that it floats over the list; resizeEvent() keeps it in the
    // corner.
    m_yuzen = new QToolButton(this);
    m_yuzen->setObjectName(secim ? QStringLiteral("onayButonu") : QStringLiteral("ekleButonu"));
    m_yuzen->setToolTip(secim ? Static::getLangData("onayla") : QString::fromUtf8("Ürün ekle"));
    m_yuzen->setAccessibleName(m_yuzen->toolTip());
    m_yuzen->setFixedSize(56, 56);
    m_yuzen->setIconSize(QSize(28, 28));
    m_yuzen->setIcon(QwEkranIkonu::ikon(secim ? QStringLiteral("check_circle") : QStringLiteral("add"), Qt::white, 28));
    m_yuzen->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:28px;}").arg(QwTema::anaRenk().name()));
    m_yuzen->setCursor(Qt::PointingHandCursor);
    if (secim) {
        connect(m_yuzen, &QToolButton::clicked, this, [this] { onayla(); });
        m_yuzenRozet = rozet(m_yuzen);
        m_yuzenRozet->setText(QStringLiteral("0"));
        m_yuzenRozet->move(34, 0);
        // Needed because the badge hides itself when it is made.
        m_yuzenRozet->show();
    } else {
        connect(m_yuzen, &QToolButton::clicked, this,
                [this] { [[maybe_unused]] auto t = stokActionClick(QStringLiteral("btnDuzenle"), std::nullopt); });
    }
    m_yuzen->raise();
}

void StokListePage::panelKur()
{
    // The panel lies over the page without being part of its layout; resizeEvent() gives it its
    // place at the right edge.
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("filtrePaneli"));
    m_panel->setAutoFillBackground(true);
    m_panel->setStyleSheet(QStringLiteral("#filtrePaneli{background:white;border-left:1px solid #E0E0E0;}"));
    auto *v = new QVBoxLayout(m_panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *onay = ikonButonu(QStringLiteral("filtreUygula"), QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white),
                            Static::getLangData("tamam"));
    // The fields write into m_filtre while they are edited, so confirming only has to close the
    // panel and search.
    connect(onay, &QToolButton::clicked, this, [this] {
        filtrePaneliKapat();
        [[maybe_unused]] auto t = stokAra(m_online);
    });
    auto *bar = new QwDrawerAppBar({onay});
    bar->titleLabel()->setText(Static::getLangData("filtre"));
    v->addWidget(bar);
    auto *alan = new QScrollArea;
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    auto *govde = new QWidget;
    m_panelDuzeni = new QVBoxLayout(govde);
    m_panelDuzeni->setContentsMargins(12, 12, 12, 12);
    m_panelDuzeni->setSpacing(10);
    alan->setWidget(govde);
    v->addWidget(alan, 1);
    m_panel->hide();
    paneliCiz();
}

void StokListePage::filtrePaneliAc()
{
    // The fields are made anew from m_filtre each time, so the panel opens with the values that
    // the search uses.
    paneliCiz();
    // Called only for the placing; the handler passes no event on when it gets null.
    resizeEvent(nullptr);
    m_panel->show();
    m_panel->raise();
}

void StokListePage::filtrePaneliKapat() { m_panel->hide(); }

void StokListePage::paneliCiz()
{
    if (!m_panelDuzeni)
        return;
    while (QLayoutItem *it = m_panelDuzeni->takeAt(0)) {
        if (QWidget *w = it->widget()) {
            // The redraw can come from a signal of one of these very widgets, so they are deleted
            // later and hidden now; otherwise they would show beside the new ones until then.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the layout item to the caller, who has to delete it.
        delete it;
    }
    QPointer<StokListePage> ben(this);

    QwDropdownButtonFormField::Secenekler gs;
    gs.dataItemValue = QStringLiteral("ID");
    gs.dataItemText = QStringLiteral("NAME");
    auto *grup = new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre, "KATEGORI"), m_grupKodlari,
                                               [this](const QString &v) {
                                                   m_filtre["KATEGORI"] = toStd(v);
                                                   // Put off because the dropdown is still inside this
                                                   // callback, and redrawing the panel replaces it.
                                                   QTimer::singleShot(0, this, [this] { paneliCiz(); });
                                               },
                                               gs);
    grup->setObjectName(QStringLiteral("grupKodu"));
    m_panelDuzeni->addWidget(grup);

    auto *miktarSatiri = new QWidget;
    auto *ms = new QHBoxLayout(miktarSatiri);
    ms->setContentsMargins(0, 0, 0, 0);
    QwInputField::Secenekler mi;
    mi.value = QevAlan::duzMetin(m_filtre, "MIKTAR");
    mi.hintText = Static::getLangData("miktar");
    mi.keyboardType = QwKlavyeTuru::OndalikSayi;
    mi.onChange = [this](const QString &t) {
        // An empty field means 0, for which the local search makes no quantity condition. A text
        // that does not read as a whole number leaves the last value.
        if (t.trimmed().isEmpty()) {
            m_filtre["MIKTAR"] = 0;
            return;
        }
        bool sayi = false;
        const qint64 n = t.trimmed().toLongLong(&sayi);
        if (sayi)
            m_filtre["MIKTAR"] = n;
    };
    auto *miktar = new QwInputField(mi);
    miktar->setObjectName(QStringLiteral("filtreMiktar"));
    ms->addWidget(miktar, 1);
    QwDropdownButtonFormField::Secenekler os;
    os.dataItemValue = QStringLiteral("ID");
    os.dataItemText = QStringLiteral("NAME");
    auto *op = new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre, "OPERATOR"),
                                             QevAlan::deger(Static::staticListe(), "ESITLIK_TURLERI"),
                                             [this](const QString &v) {
                                                 // A value that is not a number becomes 0, and
                                                 // operator 0 makes no condition either.
                                                 m_filtre["OPERATOR"] = v.toInt();
                                                 QTimer::singleShot(0, this, [this] { paneliCiz(); });
                                             },
                                             os);
    op->setObjectName(QStringLiteral("filtreOperator"));
    ms->addWidget(op, 1);
    m_panelDuzeni->addWidget(miktarSatiri);

    // A code field with its picker button.
    auto kodAlani = [&](const char *anahtar, const QString &ipucu, BelgeKodFiltresi f, const QString &ad) {
        QwInputField::Secenekler s;
        s.value = QevAlan::duzMetin(m_filtre, anahtar);
        s.hintText = ipucu;
        const std::string k = anahtar;
        // The panel is not redrawn here, since that would take the field away while the user
        // types.
        s.onChange = [this, k](const QString &t) { m_filtre[k] = toStd(t); };
        auto *menu = ikonButonu(ad + QStringLiteral("Menu"), QwEkranIkonu::ikon(QStringLiteral("menu"), QwTema::anaRenk()), ipucu);
        // Captures copies, unlike kodAlani itself: by the time of the click the call that made the
        // button has long returned.
        connect(menu, &QToolButton::clicked, this, [this, ben, k, f] {
            // This coroutine takes all it needs as parameters, which are kept in its frame.
            // Captures would belong to the lambda object, which is gone as soon as the click
            // handler returns, before the choice is made.
            auto sec = [](QPointer<StokListePage> b, std::string anahtar, BelgeKodFiltresi filtre) -> QCoro::Task<void> {
                auto secim = BelgeKodTanimlariPage::sec(b, filtre);
                const std::optional<QString> kod = co_await std::move(secim);
                // No value means that no code was chosen, and the filter keeps the one it has.
                if (!b || !kod)
                    co_return;
                b->m_filtre[anahtar] = toStd(*kod);
                b->paneliCiz();
            };
            [[maybe_unused]] auto t = sec(ben, k, f);
        });
        s.suffix = menu;
        auto *alan = new QwInputField(s);
        alan->setObjectName(ad);
        m_panelDuzeni->addWidget(alan);
    };
    kodAlani("YETKI_KOD", Static::getLangData("yetki_kodu"), BelgeKodFiltresi::stokFiltreYetkiKodu(),
             QStringLiteral("yetkiKodu"));
    // The first key has no digit, so n = 1 uses OZEL_KOD with the label number 1, and n = 5 uses
    // OZEL_KOD5.
    static const char *const ozelKodlar[] = {"OZEL_KOD", "OZEL_KOD2", "OZEL_KOD3", "OZEL_KOD4", "OZEL_KOD5"};
    for (int n = 1; n <= 5; ++n)
        kodAlani(ozelKodlar[n - 1], Static::getLangData("ozel_kod") + QStringLiteral(" %1").arg(n),
                 BelgeKodFiltresi::stokOzelKodu(n), QStringLiteral("ozelKod%1").arg(n));

    auto *katalog = new QPushButton(QStringLiteral("Ürün kataloğu oluştur"));
    katalog->setObjectName(QStringLiteral("katalogButonu"));
    // Takes the entries as they are at the click, in their sorted order; their maps are built only
    // now.
    connect(katalog, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto t = m_bllStok->urunKataloguOlustur(m_girdiler.json()); });
    m_panelDuzeni->addWidget(katalog);
    m_panelDuzeni->addStretch(1);
}

void StokListePage::resizeEvent(QResizeEvent *e)
{
    // Null comes from filtrePaneliAc(), which only wants the placing below.
    if (e)
        QWidget::resizeEvent(e);
    if (m_yuzen)
        m_yuzen->move(width() - m_yuzen->width() - 16, height() - m_yuzen->height() - 16);
    // The grid's columns follow the window's width.
    if (m_gorunum == 2 && m_liste)
        m_liste->setIzgara(sutunSayisi(), kHucreYuksekligi);
    if (m_panel) {
        // 85 percent of the page, at most 340: a page 360 wide gives a panel of 306, one of 1000
        // gives 340. It is placed even while closed, so it is ready when shown.
        const int g = std::min(340, int(width() * 0.85));
        m_panel->setGeometry(width() - g, 0, g, height());
    }
}

void StokListePage::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        // The first press closes an open filter panel, and only the next one leaves the page. The
        // return keeps the key from going on to the base class.
        if (m_panel && m_panel->isVisible()) {
            filtrePaneliKapat();
        } else {
            [[maybe_unused]] auto t = backControl();
        }
        return;
    }
    QWidget::keyPressEvent(e);
}
