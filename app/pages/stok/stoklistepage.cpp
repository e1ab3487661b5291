#include "stoklistepage.h"

#include "business/bllkategori.h"
#include "business/bllresim.h"
#include "business/bllstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "main/lumarsayfalari.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "pages/fatura_fis/satisonaypenceresipage.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdrawerappbar.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwkategori.h"
#include "ui/qwsearchbar.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The least height of a list row: the rows built at once are those that fill the body
// (and again each time the list is scrolled near its end).
constexpr int satirYuksekligi = 62;

QColor anaRenk() { return QColor::fromRgba(Static::renkGetir().value); }

const Json &ilkBirim(const Json &girdi)
{
    const Json &detaylar = QevAlan::deger(girdi, "DETAYLAR");
    static const Json yok = Json::object();
    return detaylar.is_array() && !detaylar.empty() ? detaylar.front() : yok;
}

size_t birimSayisi(const Json &girdi)
{
    const Json &detaylar = QevAlan::deger(girdi, "DETAYLAR");
    return detaylar.is_array() ? detaylar.size() : 0;
}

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
    Json l = Json::array();
    for (const Json &g : gruplar)
        if (birimSayisi(g) > 0)
            l.push_back(g);
    return l;
}

// An amount as the rows show it: rounded to the decimal places, then formatted.
QString tutar(const Json &deger) { return Ortak::formatMoney(Ortak::inputFormatMoney(deger.is_null() ? Json(0.0) : deger)); }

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

QLabel *etiket(const QString &metin, const char *ad, std::optional<QColor> renk = std::nullopt, bool kalin = false)
{
    // Colours and weight through the palette and the font: a style sheet on every label
    // of every row would cost the list its speed.
    auto *l = new QLabel(metin);
    l->setObjectName(QString::fromLatin1(ad));
    if (renk) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, *renk);
        l->setPalette(p);
    }
    if (kalin) {
        QFont f = l->font();
        f.setWeight(QFont::DemiBold);
        l->setFont(f);
    }
    return l;
}

// The round count badge over a picture or a button, drawn by itself.
class Rozet : public QLabel
{
public:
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
        const int w = fontMetrics().horizontalAdvance(text()) + 10;
        return QSize(std::max(20, w), 20);
    }
};

QLabel *rozet(QWidget *ust) { return new Rozet(ust); }

} // namespace

// ---- Arguments ---------------------------------------------------------------------------

StokListeArgumanlari StokListeArgumanlari::argumanlardan(const Json &a)
{
    StokListeArgumanlari s;
    if (const auto b = QevAlan::bayrak(a, "cokluSecimModu"))
        s.cokluSecimModu = *b;
    s.onlineArama = QevAlan::bayrak(a, "onlineArama");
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
      m_siralamaListesi(StokListeBack::siralamaListesi())
{
    setObjectName(QStringLiteral("StokListePage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    dis->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("StokListePage"), nullptr, [this] {
        [[maybe_unused]] auto t = backControl();
    }));

    // The search line: the options menu at its start, the camera and the filter at its end.
    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [this](const QString &) { [[maybe_unused]] auto t = stokAra(m_online); };
    s.leading = qobject_cast<QWidget *>(m_bllView->aramaParametre(m_aramaParametreleri, [this] { aramaParametreleriDegisti(); }));
    auto *sonu = new QWidget;
    auto *sonuDuzen = new QHBoxLayout(sonu);
    sonuDuzen->setContentsMargins(0, 0, 0, 0);
    sonuDuzen->setSpacing(0);
    m_kameraButonu = ikonButonu(QStringLiteral("kameraButonu"), QwEkranIkonu::ikon(QStringLiteral("camera"), anaRenk()),
                                Static::getLangData("barkod_okut"));
    connect(m_kameraButonu, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = barkodOkut(); });
    m_filtreButonu = ikonButonu(QStringLiteral("filtreButonu"), QwEkranIkonu::ikon(QStringLiteral("filter"), anaRenk()),
                                QStringLiteral("Filter"));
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
    m_kategori = new QwKategori([this](const Json &, const std::optional<std::vector<qint64>> &urunler) {
        [[maybe_unused]] auto t = stokAra(m_online, false, urunler);
    });
    ks->addWidget(m_kategori, 1);
    auto *kutu = new QWidget;
    kutu->setFixedWidth(120);
    auto *kd = new QHBoxLayout(kutu);
    kd->setContentsMargins(0, 0, 0, 0);
    m_gorunumButonu = ikonButonu(QStringLiteral("gorunumButonu"), QIcon(), Static::getLangData("gorunum"));
    connect(m_gorunumButonu, &QToolButton::clicked, this, [this] { gorunumDegistir(); });
    m_siralamaButonu = ikonButonu(QStringLiteral("siralamaButonu"), QwEkranIkonu::ikon(QStringLiteral("sort"), anaRenk()),
                                  Static::getLangData("siralama"));
    connect(m_siralamaButonu, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = siralamaSec(); });
    kd->addWidget(m_gorunumButonu);
    kd->addWidget(m_siralamaButonu);
    ks->addWidget(kutu);
    dis->addWidget(kategoriSatiri);

    m_govde = new QScrollArea;
    m_govde->setObjectName(QStringLiteral("govde"));
    m_govde->setFrameShape(QFrame::NoFrame);
    m_govde->setWidgetResizable(true);
    m_govde->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_govde->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int deger) {
        QScrollBar *c = m_govde->verticalScrollBar();
        if (deger >= c->maximum() - m_govde->viewport()->height())
            dahaFazlaCiz();
    });
    dis->addWidget(m_govde, 1);

    yuzenButonuKur();
    panelKur();

    [[maybe_unused]] auto t = baslat();
}

StokListePage::~StokListePage() = default;

QCoro::Task<void> StokListePage::baslat()
{
    QPointer<StokListePage> ben(this);
    if (m_arg.filtreParametreleri)
        m_filtre = *m_arg.filtreParametreleri;
    m_aramaParametreleri =
        m_localStorage->getAramaParametreleri().value_or(BllViewStokKarti::varsayilanAramaParametreleri());
    const QString gorunum = m_localStorage->getLocalStorage(QStringLiteral("stok_liste_gorunum"));
    if (!gorunum.isEmpty()) {
        bool sayi = false;
        const int g = gorunum.trimmed().toInt(&sayi);
        if (sayi)
            m_gorunum = g;
    }
    if (m_arg.sayfaModu == 1 && m_arg.hazirSonuclar.is_array() && !m_arg.hazirSonuclar.empty()) {
        // The opener's own hits, in its order: neither searched nor sorted.
        m_sonuclar = m_online ? varyantsizGirdiler(BllViewStokKarti::onlineGroupItems(m_arg.hazirSonuclar))
                              : BllViewStokKarti::groupItems(m_arg.hazirSonuclar);
        ciz();
    } else {
        ciz();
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
    for (const Json &k : m_bllKategori->kategoriGetirParentID(0))
        kategoriler.push_back(k);
    m_kategoriler = std::move(kategoriler);
    m_grupKodlari = m_bllView->kategoriler();
    paneliCiz();
}

Json StokListePage::kullanici() const
{
    return m_localStorage->storagePersonelGetirMapped().value_or(Json::object());
}

// ---- Search ------------------------------------------------------------------------------

QCoro::Task<void> StokListePage::stokAra(bool online, bool seriVaryantAramaYapma,
                                         std::optional<std::vector<qint64>> urunIDList)
{
    QPointer<StokListePage> ben(this);
    const int no = ++m_aramaNo;
    const QString aranan = m_aranan->text();
    // A search that a newer one overtook, or whose screen went away, sets nothing.
    auto gecildi = [&] { return !ben || no != ben->m_aramaNo; };

    if (!online) {
        const StokAraEkKosul ek = StokListeBack::ekKosullar(m_filtre, m_arg.haricUrunler, urunIDList);
        const DbResult<Rows> rows = m_bllView->stokAra(aranan, ek, m_arg.belgeTuru);
        if (!rows) {
            qWarning().noquote() << "Ürünler aranamadı:" << rows.error();
            co_return;
        }
        m_sonuclar = BllViewStokKarti::groupItems(*rows);
    } else {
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
        m_sonuclar = varyantsizGirdiler(BllViewStokKarti::onlineGroupItems(rows));
    }

    if (QevAlan::bayrak(m_aramaParametreleri, "SERI_VARYANT_ARAMA").value_or(false) && !seriVaryantAramaYapma) {
        const int depo = int(QevAlan::tamKismiMetinDahil(kullanici(), "WAREHOUSE_REF").value_or(0));
        auto arama = m_bllView->serilotVaryantBul(this, aranan, depo, false);
        const std::optional<BllViewStokKarti::SeriLotVaryantBulgusu> bulgu = co_await std::move(arama);
        if (gecildi())
            co_return;
        if (!bulgu) {
            // The text search's entries stay.
            ciz();
            co_return;
        }
        if (bulgu->seriLot) {
            if (!bulgu->girdiler.empty())
                m_sonuclar = bulgu->girdiler;
        } else {
            for (const Json &g : bulgu->girdiler)
                m_sonuclar.push_back(g);
        }
        m_aranan->clear();
    }
    setSiralama();
}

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
        StokListeBack::sirala(m_sonuclar, m_siralama);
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
    setSiralama(kod);
}

QCoro::Task<void> StokListePage::barkodOkut()
{
    QPointer<StokListePage> ben(this);
    auto okuma = Ortak::barcodeScanner();
    const QString kod = co_await std::move(okuma);
    if (!ben || kod.isEmpty())
        co_return;
    m_aranan->setText(kod);
    auto arama = stokAra(m_online);
    co_await std::move(arama);
    if (ben)
        m_aranan->clear();
}

void StokListePage::aramaParametreleriDegisti()
{
    [[maybe_unused]] auto t = m_localStorage->setAramaParametreleri(m_aramaParametreleri);
}

// ---- Picking -----------------------------------------------------------------------------

QCoro::Task<void> StokListePage::secilenUrunEkle(Json birim, std::optional<double> miktar)
{
    QPointer<StokListePage> ben(this);
    Json fiyatObje;
    double iskonto[3] = {0.0, 0.0, 0.0};
    double kdv = QevAlan::ondalikMetinDahil(birim, "VAT").value_or(18.0);
    QString aciklama;
    if (QevAlan::bayrak(Static::ayarlarJson(), "SALE_MODAL").value_or(false)) {
        auto *pencere = new SatisOnayPenceresiPage(birim, m_arg.fiyatCarisi, m_arg.belgeTuru);
        auto acilis = m_dialogs->showPageInModal(this, pencere);
        const Json r = co_await std::move(acilis);
        if (!ben || !r.is_object())
            co_return;
        miktar = QevAlan::ondalikMetinDahil(r, "miktar");
        fiyatObje = QevAlan::deger(r, "fiyatObje");
        static const char *const iskontolar[] = {"iskonto1", "iskonto2", "iskonto3"};
        for (int i = 0; i < 3; ++i)
            iskonto[i] = QevAlan::ondalikMetinDahil(r, iskontolar[i]).value_or(0.0);
        kdv = QevAlan::ondalikMetinDahil(r, "kdv").value_or(kdv);
        aciklama = QevAlan::duzMetin(r, "aciklama");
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
    const Json birimRef = QevAlan::deger(kopya, "UNITLINEREF");
    auto eslesen = std::find_if(m_secilenler.begin(), m_secilenler.end(), [&](const Json &s) {
        return QevAlan::deger(s, "LOGICALREF") == ref && QevAlan::deger(s, "UNITLINEREF") == birimRef;
    });
    const bool var = eslesen != m_secilenler.end();
    if (miktar && *miktar == 0) {
        if (var)
            m_secilenler.erase(eslesen);
        m_submit = false;
        rozetleriGuncelle();
        co_return;
    }
    m_sonSecilen = kopya;
    if (var) {
        if (kontrol(miktar.value_or(0.0), false)) {
            const double eski = QevAlan::ondalikMetinDahil(*eslesen, "EKLENEN_MIKTAR").value_or(0.0);
            (*eslesen)["EKLENEN_MIKTAR"] = miktar ? *miktar : eski + 1.0;
        }
    } else if (kontrol(miktar.value_or(0.0), true)) {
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

bool StokListePage::kontrol(double miktar, bool yeni)
{
    bool gecti = true;
    if (miktar < 0 && QevAlan::tamKismiMetinDahil(m_sonSecilen, "CARDTYPE") != 3) {
        [[maybe_unused]] auto t =
            m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("kart_tipi_depozito_olmayan"), 1000);
        gecti = false;
    }
    // A serial/lot or variant item goes once, with 1, into an invoice, dispatch note or quote.
    const bool takipli = QevAlan::tamKismiMetinDahil(m_sonSecilen, "TRACKTYPE").value_or(0) > 0 ||
                         QevAlan::tamKismiMetinDahil(m_sonSecilen, "CANCONFIGURE").value_or(0) == 1;
    if (takipli && m_arg.belgeTuru > 1) {
        m_sonSecilen["EKLENEN_MIKTAR"] = 1.0;
        return yeni;
    }
    return gecti;
}

void StokListePage::onayla() { kapat(m_secilenler); }

QCoro::Task<bool> StokListePage::backControl()
{
    if (m_kapandi || m_soruluyor)
        co_return false;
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
    m_soruluyor = false;
    if (evet)
        kapat(Json());
    co_return evet;
}

void StokListePage::kapat(const Json &sonuc)
{
    if (m_kapandi)
        return;
    m_kapandi = true;
    SatirPenceresi::kapat(this, sonuc);
}

void StokListePage::birimSecildi(const Json &girdi, const Json &birim)
{
    if (m_arg.sayfaModu == 1) {
        [[maybe_unused]] auto t = secilenUrunEkle(birim);
        return;
    }
    [[maybe_unused]] auto t = urunDetay(girdi);
}

// ---- Actions -----------------------------------------------------------------------------

namespace {

// A page of another part of the program by its class, pushed or shown in a modal; the
// generic failure notice when this program does not have it.
QWidget *sayfa(const char *sinif, const Json &argumanlar)
{
    QWidget *s = LumarSayfalari::sayfa(QString::fromLatin1(sinif), argumanlar);
    if (!s)
        qWarning().noquote() << "Sayfa açılamadı:" << sinif;
    return s;
}

} // namespace

QCoro::Task<void> StokListePage::urunDetay(Json girdi)
{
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
    const Json g = girdi.value_or(Json());
    const std::optional<qint64> ref = QevAlan::tamSayiMetinDahil(g, "LOGICALREF");
    QWidget *s = nullptr;
    bool modal = false;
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
        if (QevAlan::tamKismiMetinDahil(birim, "TRACKTYPE").value_or(0) <= 0) {
            auto uyari = m_dialogs->showAlert(this, Static::getLangData("bilgi"),
                                              Static::getLangData("seri_veya_lot_ile_takip_edilen_ürün_degildir"), false);
            co_await std::move(uyari);
            co_return;
        }
        const auto kurucu = BllViewStokKarti::seriLotListePageKurucu();
        s = kurucu ? qobject_cast<QWidget *>(kurucu(2, birim, Json::array(), Json::array(), Json::array())) : nullptr;
        modal = true;
    } else if (buttonID == QLatin1String("btnVaryant")) {
        Json form = Json::object();
        form["urunID"] = toStd(QevAlan::duzMetin(g, "LOGICALREF"));
        QevHttp http;
        auto istek = http.httpPost(QStringLiteral("/Varyant/UrunVaryantlari"), form);
        const IslemSonucu sonuc = co_await std::move(istek);
        if (!ben)
            co_return;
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
    qint64 tur = kod.trimmed().toLongLong(&sayi);
    if (!sayi) {
        const double d = kod.trimmed().toDouble(&sayi);
        tur = sayi && d == std::trunc(d) ? qint64(d) : 160;
    }
    for (const Json &d : Static::dovizListesi())
        if (QevAlan::tamSayiMetinDahil(d, "DovizTipi") == tur)
            return QevAlan::metin(d, "DovizSimge").has_value() ? QevAlan::duzMetin(d, "DovizSimge") : QString();
    return QString();
}

// ---- Drawing -----------------------------------------------------------------------------

void StokListePage::gorunumDegistir()
{
    m_gorunum = m_gorunum == 1 ? 2 : 1;
    [[maybe_unused]] auto t =
        m_localStorage->setLocalStorageString(QStringLiteral("stok_liste_gorunum"), QString::number(m_gorunum));
    ciz();
}

void StokListePage::ciz()
{
    // A grid icon in the list, a list icon otherwise.
    m_gorunumButonu->setIcon(style()->standardIcon(m_gorunum == 1 ? QStyle::SP_FileDialogContentsView
                                                                  : QStyle::SP_FileDialogDetailedView));
    m_rozetler.clear();
    m_miktarAlanlari.clear();
    // The rights and the user are read once per drawing, not per row.
    const Json agac = Yetki::kayitliAgac();
    const Json &ambar = QevAlan::deger(QevAlan::deger(agac, "YETKI_ROOT"), "AMBAR_YETKI");
    m_kalanGizli = QevAlan::tamSayiMetinDahil(ambar, "YETKILI_DEPO_STOKLARINI_GOREBILSIN") == 1;
    m_back = StokListeBack();
    m_listeDuzeni = nullptr;
    m_izgaraDuzeni = nullptr;
    m_cizilen = 0;
    // The old rows go once this turn is over (a row's own callback may have asked for this).
    if (QWidget *eski = m_govde->takeWidget()) {
        eski->hide();
        eski->deleteLater();
    }
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("liste"));
    if (m_gorunum == 1) {
        m_listeDuzeni = new QVBoxLayout(icerik);
        m_listeDuzeni->setContentsMargins(0, 0, 0, 0);
        m_listeDuzeni->setSpacing(0);
        m_listeDuzeni->addStretch(1);
    } else if (m_gorunum == 2) {
        m_izgaraDuzeni = new QGridLayout(icerik);
        m_izgaraDuzeni->setContentsMargins(8, 8, 8, 8);
        m_izgaraDuzeni->setSpacing(8);
        m_izgaraDuzeni->setAlignment(Qt::AlignTop);
    }
    // Any other view shows no body.
    m_icerik = icerik;
    // The first rows are built before the body is shown: one layout pass for them all.
    dahaFazlaCiz();
    m_govde->setWidget(icerik);
    rozetleriGuncelle();
}

int StokListePage::cizilenSatir() const { return m_cizilen; }

void StokListePage::dahaFazlaCiz()
{
    if (!m_listeDuzeni && !m_izgaraDuzeni)
        return;
    const int toplam = int(m_sonuclar.size());
    const int sutun = Static::mediaBreakPointsValue() > 1 ? 4 : 2;
    // As many rows as the body shows, and a few more.
    const int yukseklik = std::max(m_govde->viewport()->height(), 480);
    const int parca = m_listeDuzeni ? yukseklik / satirYuksekligi + 3 : sutun * (yukseklik / 275 + 2);
    const int son = std::min(toplam, m_cizilen + parca);
    const bool gorunur = m_icerik && m_icerik->isVisible();
    if (gorunur)
        m_icerik->setUpdatesEnabled(false);
    for (int i = m_cizilen; i < son; ++i) {
        if (m_listeDuzeni) {
            if (i > 0)
                m_listeDuzeni->insertWidget(m_listeDuzeni->count() - 1, QwUI::ayrac());
            m_listeDuzeni->insertWidget(m_listeDuzeni->count() - 1, listeSatiri(i));
        } else {
            m_izgaraDuzeni->addWidget(izgaraHucresi(i), i / sutun, i % sutun);
        }
    }
    if (m_izgaraDuzeni)
        for (int c = 0; c < sutun; ++c)
            m_izgaraDuzeni->setColumnStretch(c, 1);
    m_cizilen = son;
    if (gorunur)
        m_icerik->setUpdatesEnabled(true);
}

QWidget *StokListePage::satir(int i)
{
    if (i < 0 || i >= int(m_sonuclar.size()) || !m_icerik)
        return nullptr;
    while (m_cizilen <= i && m_cizilen < int(m_sonuclar.size())) {
        const int once = m_cizilen;
        dahaFazlaCiz();
        if (m_cizilen == once)
            return nullptr;
    }
    return m_icerik->findChild<QWidget *>(QStringLiteral("satir%1").arg(i));
}

const Json *StokListePage::secilenKod(const Json &girdi) const
{
    const Json &kod = QevAlan::deger(girdi, "CODE");
    for (const Json &s : m_secilenler)
        if (QevAlan::deger(s, "CODE") == kod)
            return &s;
    return nullptr;
}

void StokListePage::rozetleriGuncelle()
{
    if (m_yuzenRozet) {
        m_yuzenRozet->setText(QString::number(m_secilenler.size()));
        m_yuzenRozet->adjustSize();
    }
    auto secilenMiktar = [this](const std::string &kod) -> std::optional<double> {
        for (const Json &s : m_secilenler)
            if (toStd(QevAlan::duzMetin(s, "CODE")) == kod)
                return QevAlan::ondalikMetinDahil(s, "EKLENEN_MIKTAR").value_or(0.0);
        return std::nullopt;
    };
    for (auto &[kod, r] : m_rozetler) {
        if (!r)
            continue;
        const auto m = secilenMiktar(kod);
        r->setVisible(m.has_value());
        if (m) {
            r->setText(QString::number(qint64(std::trunc(*m))));
            r->adjustSize();
        }
    }
    for (auto &[kod, alan] : m_miktarAlanlari) {
        if (!alan || (alan->lineEdit() && alan->lineEdit()->hasFocus()))
            continue;
        const auto m = secilenMiktar(kod);
        alan->controller()->setText(m ? QString::number(*m, 'f', 1) : QStringLiteral("0.0"));
    }
}

QWidget *StokListePage::isaretler(const Json &birim)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("isaretler"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 4, 0);
    h->setSpacing(2);
    auto isaret = [&](const char *ad, const QColor &renk, const QString &ipucu) {
        auto *l = new QLabel;
        l->setObjectName(QString::fromLatin1(ad));
        l->setFixedSize(10, 10);
        l->setToolTip(ipucu);
        l->setStyleSheet(QStringLiteral("background:%1;border-radius:5px;").arg(renk.name()));
        h->addWidget(l);
    };
    const qint64 takip = QevAlan::tamKismiMetinDahil(birim, "TRACKTYPE").value_or(0);
    if (takip == 1)
        isaret("lotIsareti", QColor(0xF4, 0x43, 0x36), Static::getLangData("seri_lot"));
    else if (takip == 2)
        isaret("seriIsareti", QColor(0x3F, 0x51, 0xB5), Static::getLangData("seri_lot"));
    if (QevAlan::tamKismiMetinDahil(birim, "CANCONFIGURE") == 1)
        isaret("varyantIsareti", QColor(0x9C, 0x27, 0xB0), Static::getLangData("Varyant"));
    return w;
}

QWidget *StokListePage::kucukResim(const Json &girdi)
{
    const Json ref = QevAlan::deger(girdi, "LOGICALREF");
    auto *kap = new QwDokunmaAlani;
    kap->setObjectName(QStringLiteral("resim"));
    kap->setFixedSize(54, 54);
    if (QWidget *resim = StokListeBack::resimGetir(ref)) {
        resim->setParent(kap);
        resim->setGeometry(0, 4, 50, 50);
        if (auto *l = qobject_cast<QLabel *>(resim))
            l->setScaledContents(true);
    }
    QLabel *r = rozet(kap);
    r->move(30, 0);
    m_rozetler.emplace(toStd(QevAlan::duzMetin(girdi, "CODE")), r);
    QPointer<StokListePage> ben(this);
    kap->setOnTap([this, ben, ref] {
        auto goster = [](QPointer<StokListePage> b, Json kaynak) -> QCoro::Task<void> {
            BllResim resim;
            const qint64 no = BllResim::referans(kaynak);
            auto liste = resim.stokCariResimleriGetir(no, 1);
            const QStringList adlar = co_await std::move(liste);
            if (!b)
                co_return;
            QwDialogs d;
            auto g = d.showImageDetails(b, adlar, int(no), 1);
            co_await std::move(g);
        };
        [[maybe_unused]] auto t = goster(ben, ref);
    });
    return kap;
}

QWidget *StokListePage::miktarAlani(const Json &girdi)
{
    const Json birim = ilkBirim(girdi);
    const Json *secilen = secilenKod(girdi);
    QwInputField::Secenekler s;
    s.value = secilen ? QString::number(QevAlan::ondalikMetinDahil(*secilen, "EKLENEN_MIKTAR").value_or(0.0), 'f', 1)
                      : QStringLiteral("0.0");
    s.keyboardType = QwKlavyeTuru::OndalikSayi;
    s.textAlign = Qt::AlignCenter;
    s.labeltext = QStringLiteral("Miktar");
    s.selectAll = true;
    QPointer<StokListePage> ben(this);
    auto sec = [this, ben, birim](const QString &metin) {
        [[maybe_unused]] auto t = secilenUrunEkle(birim, Ortak::inputFormatMoney(metin.isEmpty() ? QStringLiteral("0") : metin));
    };
    s.onSubmit = [ben, sec](const QString &metin) {
        if (!ben || ben->m_kapandi)
            return;
        sec(metin);
        if (ben)
            ben->m_submit = true;
    };
    s.onFocusChange = [ben, sec](const QString &metin) {
        if (!ben || ben->m_kapandi || !ben->m_arg.cokluSecimModu || ben->m_submit)
            return;
        sec(metin);
    };
    auto *alan = new QwInputField(s);
    alan->setObjectName(QStringLiteral("miktarAlani"));
    alan->setFixedWidth(96);
    m_miktarAlanlari.emplace(toStd(QevAlan::duzMetin(girdi, "CODE")), alan);
    return alan;
}

QWidget *StokListePage::listeSatiri(int i)
{
    const Json g = m_sonuclar[size_t(i)];
    const Json &birim = ilkBirim(g);
    const bool secim = m_arg.sayfaModu == 1;

    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("satirIcerigi"));
    auto *h = new QHBoxLayout(icerik);
    h->setContentsMargins(8, 6, 8, 6);
    h->setSpacing(10);
    h->addWidget(kucukResim(g), 0, Qt::AlignTop);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    auto *baslik = new QHBoxLayout;
    baslik->setSpacing(0);
    baslik->addWidget(isaretler(birim));
    auto *ad = etiket(QevAlan::duzMetin(g, "NAME"), "ad", std::nullopt, true);
    ad->setWordWrap(true);
    baslik->addWidget(ad, 1);
    metinler->addLayout(baslik);
    metinler->addWidget(etiket(QevAlan::duzMetin(g, "CODE"), "kod", QColor(0x61, 0x61, 0x61)));
    auto *miktarlar = new QHBoxLayout;
    miktarlar->setSpacing(12);
    miktarlar->addWidget(etiket(tutar(QevAlan::deger(birim, "CIKIS")), "cikis", QColor(0xE5, 0x39, 0x35)));
    if (!m_kalanGizli)
        miktarlar->addWidget(etiket(tutar(QevAlan::deger(birim, "KALAN")), "kalan", QColor(0x2E, 0x7D, 0x32)));
    miktarlar->addStretch(1);
    metinler->addLayout(miktarlar);
    const QString ad3 = QevAlan::duzMetin(birim, "NAME3");
    if (!ad3.isEmpty())
        metinler->addWidget(etiket(ad3, "ad3", QColor(0x61, 0x61, 0x61)));
    h->addLayout(metinler, 1);

    // The swipe row takes every press on its row: a tap on it picks the only unit, opens
    // the detail or opens the units; the picture and the quantity field keep their own.
    QWidget *satir = icerik;
    QWidget *miktar = nullptr;
    QwAcilirSatir *acilir = nullptr;
    std::function<void(const Json &)> dokunma;
    if (birimSayisi(g) > 1) {
        QwAcilirSatir::Secenekler a;
        a.title = icerik;
        a.padding = QMargins(0, 0, 8, 0);
        a.content = [this, g]() -> QWidget * { return birimlerWidget(g); };
        acilir = new QwAcilirSatir(std::move(a));
        satir = acilir;
        dokunma = [acilir](const Json &) { acilir->setAcik(!acilir->acik()); };
    } else {
        if (secim) {
            miktar = miktarAlani(g);
            h->addWidget(miktar, 0, Qt::AlignVCenter);
        }
        dokunma = [this, secim](const Json &row) {
            if (secim) {
                [[maybe_unused]] auto t = secilenUrunEkle(ilkBirim(row));
            } else {
                [[maybe_unused]] auto t = urunDetay(row);
            }
        };
    }
    QwSlidableListView::Secenekler s;
    s.rows = {g};
    s.index = 0;
    s.child = satir;
    s.startActions = m_back.slidableListAction(1, g);
    s.endActions = m_back.slidableListAction(2, g);
    s.onTap = std::move(dokunma);
    s.onButton = [this](const Json &row, const QString &id) { [[maybe_unused]] auto t = stokActionClick(id, row); };
    auto *kaydir = new QwSlidableListView(std::move(s));
    kaydir->setObjectName(QStringLiteral("satir%1").arg(i));
    QWidget *resim = icerik->findChild<QwDokunmaAlani *>(QStringLiteral("resim"));
    for (QWidget *kendi : {resim, miktar}) {
        if (!kendi)
            continue;
        kendi->removeEventFilter(kaydir);
        for (QWidget *w : kendi->findChildren<QWidget *>())
            w->removeEventFilter(kaydir);
    }
    return kaydir;
}

QWidget *StokListePage::birimlerWidget(const Json &girdi)
{
    auto *alan = new QScrollArea;
    alan->setObjectName(QStringLiteral("birimler"));
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    alan->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    alan->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    alan->setFixedHeight(72);
    auto *satir = new QWidget;
    auto *h = new QHBoxLayout(satir);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(6);
    const Json &detaylar = QevAlan::deger(girdi, "DETAYLAR");
    int i = 0;
    for (const Json &birim : detaylar.is_array() ? detaylar : Json::array()) {
        const QColor renk = StokListeBack::renkGetir(i);
        const Json &fiyat = QevAlan::deger(birim, "FIYAT_OBJ");
        Json deger;
        QString etiketMetni;
        if (m_online && fiyat.is_object()) {
            deger = QevAlan::deger(fiyat, "PRICE");
            etiketMetni = dovizSimgeGetir(QevAlan::duzMetin(fiyat, "CURRENCY")) + QStringLiteral(" / ") +
                          QevAlan::duzMetin(birim, "UNITLINE_CODE");
        } else {
            deger = QevAlan::deger(birim, "KALAN");
            etiketMetni = QevAlan::duzMetin(birim, "UNITLINE_CODE");
        }
        auto *cip = new QwDokunmaAlani([this, girdi, birim] { birimSecildi(girdi, birim); });
        cip->setObjectName(QStringLiteral("birim%1").arg(i));
        cip->setProperty("renk", renk.name());
        cip->setStyleSheet(QStringLiteral("#birim%1{border:1px solid %2;border-radius:16px;}").arg(i).arg(renk.name()));
        auto *ch = new QHBoxLayout(cip);
        ch->setContentsMargins(4, 4, 10, 4);
        ch->setSpacing(6);
        auto *kutu = new QWidget;
        kutu->setObjectName(QStringLiteral("cipKutusu"));
        kutu->setAttribute(Qt::WA_StyledBackground);
        kutu->setStyleSheet(QStringLiteral("#cipKutusu{background:%1;border-radius:12px;}").arg(renk.name()));
        auto *kh = new QHBoxLayout(kutu);
        kh->setContentsMargins(6, 2, 8, 2);
        kh->setSpacing(4);
        auto *ikon = new QLabel;
        ikon->setPixmap(QwEkranIkonu::ikon(m_online ? QStringLiteral("money") : QStringLiteral("business"), Qt::white, 16)
                            .pixmap(16, 16));
        kh->addWidget(ikon);
        kh->addWidget(etiket(tutar(deger.is_null() ? Json(0.0) : deger), "deger", QColor(Qt::white)));
        ch->addWidget(kutu);
        ch->addWidget(etiket(etiketMetni, "birimEtiketi"));
        h->addWidget(cip);
        ++i;
    }
    h->addStretch(1);
    alan->setWidget(satir);
    return alan;
}

QWidget *StokListePage::izgaraHucresi(int i)
{
    const Json g = m_sonuclar[size_t(i)];
    const Json &birim = ilkBirim(g);
    auto *kart = new QFrame;
    kart->setObjectName(QStringLiteral("satir%1").arg(i));
    kart->setFixedHeight(275);
    kart->setStyleSheet(QStringLiteral("#satir%1{background:white;border:1px solid #E0E0E0;border-radius:8px;}").arg(i));
    auto *v = new QVBoxLayout(kart);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    auto *resimKutusu = new QWidget;
    resimKutusu->setFixedHeight(150);
    auto *rk = new QVBoxLayout(resimKutusu);
    rk->setContentsMargins(0, 0, 0, 0);
    if (QWidget *resim = StokListeBack::resimGetir(QevAlan::deger(g, "LOGICALREF")))
        rk->addWidget(resim);
    QWidget *isaret = isaretler(birim);
    isaret->setParent(resimKutusu);
    isaret->move(2, 2);
    QLabel *r = rozet(resimKutusu);
    r->move(4, 24);
    m_rozetler.emplace(toStd(QevAlan::duzMetin(g, "CODE")), r);
    v->addWidget(resimKutusu);
    auto *ad = etiket(QevAlan::duzMetin(birim, "NAME"), "ad", std::nullopt, true);
    ad->setWordWrap(true);
    v->addWidget(ad);
    const QString ad3 = QevAlan::duzMetin(birim, "NAME3");
    if (!ad3.isEmpty())
        v->addWidget(etiket(ad3, "ad3", QColor(0x61, 0x61, 0x61)));
    v->addStretch(1);
    v->addWidget(birimlerWidget(g));
    return kart;
}

// ---- The floating button and the filter panel ----------------------------------------------

void StokListePage::yuzenButonuKur()
{
    const bool secim = m_arg.sayfaModu == 1;
    const bool ekle = !secim && QevAlan::tamSayiMetinDahil(Yetki::ekleGuncelleYetkiAyarlari(), "MalzemeEkle") == 1 &&
                      StokListeBack::sayfaVar(QStringLiteral("StokEkleGuncellePage"));
    if (!secim && !ekle)
        return;
    m_yuzen = new QToolButton(this);
    m_yuzen->setObjectName(secim ? QStringLiteral("onayButonu") : QStringLiteral("ekleButonu"));
    m_yuzen->setFixedSize(56, 56);
    m_yuzen->setIconSize(QSize(28, 28));
    m_yuzen->setIcon(QwEkranIkonu::ikon(secim ? QStringLiteral("check_circle") : QStringLiteral("add"), Qt::white, 28));
    m_yuzen->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:28px;}").arg(anaRenk().name()));
    m_yuzen->setCursor(Qt::PointingHandCursor);
    if (secim) {
        connect(m_yuzen, &QToolButton::clicked, this, [this] { onayla(); });
        m_yuzenRozet = rozet(m_yuzen);
        m_yuzenRozet->setText(QStringLiteral("0"));
        m_yuzenRozet->move(34, 0);
        m_yuzenRozet->show();
    } else {
        connect(m_yuzen, &QToolButton::clicked, this,
                [this] { [[maybe_unused]] auto t = stokActionClick(QStringLiteral("btnDuzenle"), std::nullopt); });
    }
    m_yuzen->raise();
}

void StokListePage::panelKur()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("filtrePaneli"));
    m_panel->setAutoFillBackground(true);
    m_panel->setStyleSheet(QStringLiteral("#filtrePaneli{background:white;border-left:1px solid #E0E0E0;}"));
    auto *v = new QVBoxLayout(m_panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *onay = ikonButonu(QStringLiteral("filtreUygula"), QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white),
                            Static::getLangData("tamam"));
    connect(onay, &QToolButton::clicked, this, [this] {
        filtrePaneliKapat();
        [[maybe_unused]] auto t = stokAra(m_online);
    });
    auto *bar = new QwDrawerAppBar({onay});
    bar->titleLabel()->setText(QStringLiteral("Filter"));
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
    paneliCiz();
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
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    QPointer<StokListePage> ben(this);

    QwDropdownButtonFormField::Secenekler gs;
    gs.dataItemValue = QStringLiteral("ID");
    gs.dataItemText = QStringLiteral("NAME");
    auto *grup = new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre, "KATEGORI"), m_grupKodlari,
                                               [this](const QString &v) {
                                                   m_filtre["KATEGORI"] = toStd(v);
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
        s.onChange = [this, k](const QString &t) { m_filtre[k] = toStd(t); };
        auto *menu = ikonButonu(ad + QStringLiteral("Menu"), QwEkranIkonu::ikon(QStringLiteral("menu"), anaRenk()), ipucu);
        connect(menu, &QToolButton::clicked, this, [this, ben, k, f] {
            auto sec = [](QPointer<StokListePage> b, std::string anahtar, BelgeKodFiltresi filtre) -> QCoro::Task<void> {
                auto secim = BelgeKodTanimlariPage::sec(b, filtre);
                const std::optional<QString> kod = co_await std::move(secim);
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
    static const char *const ozelKodlar[] = {"OZEL_KOD", "OZEL_KOD2", "OZEL_KOD3", "OZEL_KOD4", "OZEL_KOD5"};
    for (int n = 1; n <= 5; ++n)
        kodAlani(ozelKodlar[n - 1], Static::getLangData("ozel_kod") + QStringLiteral(" %1").arg(n),
                 BelgeKodFiltresi::stokOzelKodu(n), QStringLiteral("ozelKod%1").arg(n));

    auto *katalog = new QPushButton(QStringLiteral("Ürün kataloğu oluştur"));
    katalog->setObjectName(QStringLiteral("katalogButonu"));
    connect(katalog, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto t = m_bllStok->urunKataloguOlustur(m_sonuclar); });
    m_panelDuzeni->addWidget(katalog);
    m_panelDuzeni->addStretch(1);
}

void StokListePage::resizeEvent(QResizeEvent *e)
{
    if (e)
        QWidget::resizeEvent(e);
    if (m_yuzen)
        m_yuzen->move(width() - m_yuzen->width() - 16, height() - m_yuzen->height() - 16);
    if (m_panel) {
        const int g = std::min(340, int(width() * 0.85));
        m_panel->setGeometry(width() - g, 0, g, height());
    }
}

void StokListePage::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        if (m_panel && m_panel->isVisible()) {
            filtrePaneliKapat();
        } else {
            [[maybe_unused]] auto t = backControl();
        }
        return;
    }
    QWidget::keyPressEvent(e);
}
