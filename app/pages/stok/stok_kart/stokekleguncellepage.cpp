/*
 * Builds a four-tab editor over one JSON card, m_kart, which is the only state that is saved. The
 * constructor draws the tabs from default values, locks them and starts stokGetir, which replaces
 * m_kart with the stored card for an existing item, rebuilds the units, redraws and unlocks. Field
 * handlers write straight into m_kart, while changes to the unit, barcode and price lists alter
 * m_kart first and then redraw their tab from it, because the widgets hold list indices. onayla
 * sends a copy of m_kart and closes the window on success. The coroutines hold a QPointer to the
 * page and test it after a wait before touching members again.
 */
#include "stokekleguncellepage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "stokekleguncellefiyatpage.h"
#include "stokekleguncelleback.h"
#include "stokkartalanlari.h"
#include "stokkategorilerpage.h"
#include "ui/qwsekmesirasi.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

using namespace StokKartAlanlari;

namespace {

// The rate columns that the single VAT field of the general tab writes together. The field is
// drawn from VAT alone, so an edit also replaces any differing rate in the other four.
const char *const kKdvAlanlari[] = {"VAT", "SELLVAT", "RETURNVAT", "SELLPRVAT", "RETURNPRVAT"};

// A scrolling tab page; `icerik` receives the layout whose content is drawn anew.
QVBoxLayout *sekmeSayfasi(QTabWidget *sekmeler, const QString &baslik, const QString &ad)
{
    // The returned layout belongs to the inner widget, not to the scroll area, so the tab builders
    // can swap its content while the tab and its scroll area stay in place.
    auto *kaydirma = new QScrollArea;
    kaydirma->setObjectName(ad);
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    kaydirma->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *icerik = new QWidget;
    auto *l = new QVBoxLayout(icerik);
    l->setContentsMargins(12, 8, 12, 24);
    l->setSpacing(0);
    kaydirma->setWidget(icerik);
    sekmeler->addTab(kaydirma, baslik);
    return l;
}

// Puts a fresh content column in place of the old one.
QVBoxLayout *yeniIcerik(QVBoxLayout *sayfa, QPointer<QWidget> &icerik)
{
    // A redraw can be started by a widget inside the old column, such as the add button of a
    // barcode. Deleting the column at once would destroy that widget during its own signal, so it
    // is only hidden here and deleted when control is back in the event loop.
    if (icerik) {
        icerik->hide();
        icerik->deleteLater();
    }
    icerik = new QWidget;
    auto *l = new QVBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    // Index 0 puts the column above the stretch that the constructor adds to each tab; appended
    // after the stretch, it would be pushed to the bottom.
    sayfa->insertWidget(0, icerik);
    return l;
}

QToolButton *ikonButonu(const QString &ad, const QString &ikon, const QColor &renk, const QString &ipucu)
{
    return QwUI::ikonDugmesi(ad, QwEkranIkonu::ikon(ikon, renk, 24), ipucu);
}

} // namespace

// Without an item row the page edits the defaults of yeniKart. m_kart is filled in the initializer
// list because the tab builders called below already read it.
StokEkleGuncellePage::StokEkleGuncellePage(const Json &stok, QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<StokEkleGuncelleBack>()), m_dialogs(QevDialogService::olustur()),
      m_stok(stok.is_object() ? stok : Json()), m_kart(StokEkleGuncelleBack::yeniKart())
{
    setObjectName(QStringLiteral("StokEkleGuncellePage"));
    // Tab walks the fields in the order they are read.
    QwSekmeSirasi::uygula(this);
    setMinimumSize(400, 600);
    auto *dis = QwUI::beyazSayfa(this);
    const QString baslik =
        m_stok.is_object() ? QevAlan::duzMetin(m_stok, "NAME") : Static::getLangData("stok_tanimlama");
    m_kaydet = SatirPenceresi::onayButonu(QStringLiteral("kaydetButonu"), false);
    // The task object is dropped at once, but a QCoro coroutine starts eagerly and goes on without
    // it. onayla therefore has to check by itself whether the page still exists.
    connect(m_kaydet, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = onayla(); });
    auto *ust = SatirPenceresi::baslikCubugu(this, baslik, m_kaydet);
    m_baslik = ust->findChild<QLabel *>(QStringLiteral("baslik"));
    dis->addWidget(ust);

    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    dis->addWidget(m_sekmeler, 1);
    m_genel = sekmeSayfasi(m_sekmeler, Static::getLangData("genel_bilgiler"), QStringLiteral("genelSekme"));
    m_birimler = sekmeSayfasi(m_sekmeler, Static::getLangData("birimler"), QStringLiteral("birimSekme"));
    m_fiyatlar = sekmeSayfasi(m_sekmeler, Static::getLangData("fiyatlar"), QStringLiteral("fiyatSekme"));
    m_aciklama = sekmeSayfasi(m_sekmeler, Static::getLangData("aciklama"), QStringLiteral("aciklamaSekme"));
    for (QVBoxLayout *l : {m_genel, m_birimler, m_fiyatlar, m_aciklama})
        l->addStretch(1);
    // The first drawing uses the default card, so the widgets behind the accessors exist as soon
    // as the constructor returns. stokGetir draws all tabs again, so pointers taken before acildi
    // do not stay valid.
    genelSekmesiniKur();
    birimSekmesiniKur();
    fiyatSekmesiniKur();
    aciklamaSekmesiniKur();

    // Nothing can be edited or saved before the card is here.
    m_sekmeler->setEnabled(false);
    m_kaydet->setEnabled(false);
    // Must be set before stokGetir is called: the coroutine runs at once up to its first wait, and
    // it later reads m_mevcut to decide whether a stored card has to be fetched.
    m_mevcut = m_stok.is_object();
    [[maybe_unused]] auto acilis = stokGetir();
}

StokEkleGuncellePage::~StokEkleGuncellePage() = default;

// Gives null when "stok" is neither null nor an object, for example the number 5. The page is
// created without a parent, so the caller has to place or delete it.
StokEkleGuncellePage *StokEkleGuncellePage::argumanlardan(const Json &a)
{
    const Json &stok = QevAlan::deger(a, "stok");
    if (!stok.is_null() && !stok.is_object())
        return nullptr;
    return new StokEkleGuncellePage(stok);
}

// Returns the item part of the card, creating an empty object when it is missing or of another
// type. Handlers call this at each edit instead of keeping the reference, because stokGetir
// assigns a whole new card to m_kart and the old reference would dangle.
Json &StokEkleGuncellePage::stokKarti()
{
    if (!m_kart["STOK_KARTI"].is_object())
        m_kart["STOK_KARTI"] = Json::object();
    return m_kart["STOK_KARTI"];
}

// ---- Opening and save ------------------------------------------------------------------

QCoro::Task<void> StokEkleGuncellePage::stokGetir()
{
    // The window may be closed while a request is under way. After a wait, members may be used
    // only if this pointer is still set.
    QPointer<StokEkleGuncellePage> ben(this);
    StokEkleGuncelleBack *back = m_back.get();
    auto setler = back->birimSetleriGetir();
    const std::optional<Json> birimSetleri = co_await std::move(setler);
    if (!ben)
        co_return;
    // Without the unit sets the card is still whole (its units come from the local
    // lines); without the stored card there is nothing sound to save.
    const bool setlerOkundu = birimSetleri.has_value();
    if (birimSetleri)
        m_birimSetleri = *birimSetleri;
    // A new card has nothing to fetch and counts as read, so it goes on with the defaults.
    bool okundu = true;
    if (m_mevcut) {
        // An item row without a usable LOGICALREF asks for -1 instead of skipping the request, so
        // the result of the read alone decides whether the form opens.
        const qint64 ref = QevAlan::tamSayiMetinDahil(m_stok, "LOGICALREF").value_or(-1);
        auto okuma = back->stokGetir(ref);
        const std::optional<Json> kart = co_await std::move(okuma);
        if (!ben)
            co_return;
        if (kart)
            m_kart = *kart;
        else
            okundu = false;
    }
    // The units are rebuilt only after m_kart holds the fetched card, since they are derived from
    // it. This is the one place where m_hazir becomes true; after a failed read it stays false,
    // and with it the tabs and the save button stay locked.
    if (okundu) {
        stokBirimAyarla();
        m_hazir = true;
    }
    // The widgets show values copied when they were drawn, so the new card appears only after a
    // redraw. The units tab is included because stokBirimAyarla, which also draws it, does not run
    // after a failed read.
    genelSekmesiniKur();
    birimSekmesiniKur();
    fiyatSekmesiniKur();
    aciklamaSekmesiniKur();
    m_sekmeler->setEnabled(m_hazir);
    m_kaydet->setEnabled(m_hazir);
    // Emitted before the alert, so listeners do not have to wait until the user has closed the
    // message.
    Q_EMIT acildi();
    // Missing unit sets alone give the warning but leave the form usable. Nothing after the alert
    // touches the page, so the wait needs no further check of ben.
    if (!m_hazir || !setlerOkundu) {
        auto uyari = m_dialogs->showAlert(this, Static::getLangData("uyari"), Static::getLangData("islem_hata"), false);
        co_await std::move(uyari);
    }
}

QCoro::Task<void> StokEkleGuncellePage::onayla()
{
    // Not before the card is here, and once at a time: a second tap sends nothing twice.
    if (!m_hazir || m_kaydediliyor)
        co_return;
    // The flag is needed besides the disabled button because onayla is public and can be called
    // without a click.
    m_kaydediliyor = true;
    m_kaydet->setEnabled(false);
    QPointer<StokEkleGuncellePage> ben(this);
    StokEkleGuncelleBack *back = m_back.get();
    // The copy fixes what is sent. The tabs stay enabled during the wait, and an edit made then
    // changes m_kart but not this request.
    const Json kart = m_kart;
    auto kayit = back->stokEkleGuncelle(kart);
    const qint64 sonuc = co_await std::move(kayit);
    if (!ben)
        co_return;
    // Only 1 counts as success; any other result takes the failure path below. On success the flag
    // and the disabled button are left as they are, so no second save can start while the window
    // closes.
    if (sonuc == 1) {
        [[maybe_unused]] auto n = m_dialogs->snackBar(Static::getLangData("bilgi"),
                                                      Static::getLangData("islem_basariyla_tamamlandi"), 1000);
        SatirPenceresi::kapat(this, Json());
        co_return;
    }
    [[maybe_unused]] auto n = m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 1000);
    m_kaydediliyor = false;
    m_kaydet->setEnabled(true);
}

// ---- General tab -----------------------------------------------------------------------

QwInputField *StokEkleGuncellePage::kartAlani(const QString &etiket, const char *kolon, QWidget *trailing)
{
    // The handler outlives this call and keeps its own copy of the column name. Each edit stores
    // the text as a string, so a column that came as a number becomes a string once it is edited;
    // numeric columns such as VAT have handlers of their own. The field is also entered in
    // m_alanlar, where alan() finds it.
    const std::string k = kolon;
    MetinAlani a;
    a.etiket = etiket;
    a.deger = QevAlan::duzMetin(stokKarti(), kolon);
    a.trailing = trailing;
    a.degisti = [this, k](const QString &t) { stokKarti()[k] = toStd(t); };
    a.nesneAdi = QString::fromLatin1(kolon);
    auto *f = listTileTextField(a);
    m_alanlar[k] = f;
    return f;
}

void StokEkleGuncellePage::genelSekmesiniKur()
{
    // These entries point into the column that yeniIcerik is about to discard, so they are removed
    // first. ITEM_DESCR is left out because its field belongs to the description tab and survives
    // this redraw.
    for (const char *k : {"CODE", "NAME", "NAME3", "STGRPCODE", "SPECODE", "SPECODE2", "SPECODE3", "SPECODE4",
                          "SPECODE5", "CYPHCODE", "URETICI_KODU", "VAT", "KEYWORD5"})
        m_alanlar.erase(k);
    QVBoxLayout *l = yeniIcerik(m_genel, m_genelIcerik);
    const Json &stok = stokKarti();

    l->addWidget(StokKartAlanlari::baslik(Static::getLangData("genel_stok_karti_bilgileri")));
    QwInputField *kod = kartAlani(QStringLiteral("Kodu"), "CODE");
    // The activities "in use" and "not in use"; the list's "Tümü" is no activity.
    Json aktiflikler = Json::array();
    // An entry without a usable ID reads as -1 and is dropped together with the negative ones.
    for (const Json &e : QevAlan::deger(Static::staticListe(), "MUSTERI_AKTIFLIK"))
        if (QevAlan::tamSayi(e, "ID").value_or(-1) >= 0)
            aktiflikler.push_back(e);
    // The 0 is only the value shown for a card without ACTIVE; this line does not write it to the
    // card.
    const Json aktif = QevAlan::deger(stok, "ACTIVE").is_null() ? Json(0) : QevAlan::deger(stok, "ACTIVE");
    m_aktiflik = listTileSelectBox(QStringLiteral("Aktiflik"), aktiflikler, aktif, QStringLiteral("ID"),
                                   QStringLiteral("ADI"), [this](const Json &v) { stokKarti()["ACTIVE"] = v; }, true,
                                   QStringLiteral("ACTIVE"));
    l->addWidget(screenResolutionCheck(0, {kod, m_aktiflik, kartAlani(QStringLiteral("Açıklaması"), "NAME"),
                                           kartAlani(QStringLiteral("Açıklaması 2"), "NAME3")}));

    m_kategoriButonu = ikonButonu(QStringLiteral("kategoriButonu"), QStringLiteral("category"), QwTema::anaRenk(), QString::fromUtf8("Kategori seç"));
    connect(m_kategoriButonu, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = kategoriSec(); });
    m_ozelKodButonu = new QToolButton;
    m_ozelKodButonu->setObjectName(QStringLiteral("ozelKodButonu"));
    m_ozelKodButonu->setAutoRaise(true);
    m_ozelKodButonu->setText(QStringLiteral("…"));
    m_ozelKodButonu->setCursor(Qt::PointingHandCursor);
    connect(m_ozelKodButonu, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = ozelKodSec(); });
    QList<QWidget *> genel{kartAlani(Static::getLangData("kategori"), "STGRPCODE", m_kategoriButonu),
                           kartAlani(Static::getLangData("ozel_kod") + QStringLiteral(" 1"), "SPECODE", m_ozelKodButonu)};
    for (int i = 2; i <= 5; ++i) {
        // The array starts at the second code, hence i - 2: for i = 2 the label ends in " 2" and
        // the column is kolonlar[0], SPECODE2; for i = 5 it is kolonlar[3], SPECODE5. The first
        // code is added above because it has a picker button.
        static const char *const kolonlar[] = {"SPECODE2", "SPECODE3", "SPECODE4", "SPECODE5"};
        genel << kartAlani(Static::getLangData("ozel_kod") + QStringLiteral(" %1").arg(i), kolonlar[i - 2]);
    }
    genel << kartAlani(Static::getLangData("yetki_kodu"), "CYPHCODE");
    {
        // The producer code has no column on the card: what is typed here is not kept.
        MetinAlani a;
        a.etiket = Static::getLangData("uretici_kodu");
        a.nesneAdi = QStringLiteral("URETICI_KODU");
        auto *f = listTileTextField(a);
        m_alanlar["URETICI_KODU"] = f;
        genel << f;
    }
    l->addWidget(screenResolutionCheck(801, genel, 2));

    l->addWidget(StokKartAlanlari::baslik(Static::getLangData("kdv_bilgileri")));
    {
        MetinAlani a;
        a.etiket = Static::getLangData("kdv");
        // The cast drops the fraction for display, so a rate of 8.5 is shown as 8. The card keeps
        // its exact value until the field is edited.
        a.deger = QString::number(qint64(Ortak::inputFormatMoney(QevAlan::deger(stok, "VAT"))));
        a.keyboardType = QwKlavyeTuru::OndalikSayi;
        a.nesneAdi = QStringLiteral("VAT");
        a.degisti = [this](const QString &t) {
            // An emptied field leaves the rates as they were.
            if (t.isEmpty())
                return;
            // One typed rate goes to all five columns as a number: 20 sets VAT, SELLVAT,
            // RETURNVAT, SELLPRVAT and RETURNPRVAT to 20.
            const double oran = Ortak::inputFormatMoney(t);
            for (const char *k : kKdvAlanlari)
                stokKarti()[k] = oran;
        };
        auto *f = listTileTextField(a);
        m_alanlar["VAT"] = f;
        l->addWidget(screenResolutionCheck(1000, {f}, 3));
    }

    l->addWidget(StokKartAlanlari::baslik(Static::getLangData("e_magaza")));
    m_eMagaza = new QCheckBox(Static::getLangData("perakende_ekraninda_goster"));
    m_eMagaza->setObjectName(QStringLiteral("B2BCODE"));
    m_eMagaza->setChecked(QevAlan::tamSayiMetinDahil(stok, "B2BCODE") == 1);
    // Connected after setChecked, so drawing the tab does not write to the card. A missing
    // B2BCODE, or one other than 1, shows as unchecked and stays as it is until the user toggles
    // the box; from then on it is 1 or 0.
    connect(m_eMagaza, &QCheckBox::toggled, this, [this](bool acik) { stokKarti()["B2BCODE"] = acik ? 1 : 0; });
    l->addWidget(screenResolutionCheck(0, {m_eMagaza, kartAlani(Static::getLangData("anahar_kelimeler"), "KEYWORD5")}));
}

QCoro::Task<void> StokEkleGuncellePage::kategoriSec()
{
    // Waits for the category window. No result, as opposed to a chosen group, leaves the card and
    // the field alone.
    QPointer<StokEkleGuncellePage> ben(this);
    auto secim = StokKategorilerPage::sec(this);
    const std::optional<QString> grup = co_await std::move(secim);
    if (!ben || !grup)
        co_return;
    // The card is written directly, so the choice is kept whether or not setting the text runs the
    // field's change handler. The field is looked up only after the wait, because a redraw in the
    // meantime would have replaced it.
    stokKarti()["STGRPCODE"] = toStd(*grup);
    if (QwInputField *f = alan(QStringLiteral("STGRPCODE")))
        f->controller()->setText(*grup);
}

QCoro::Task<void> StokEkleGuncellePage::ozelKodSec()
{
    QPointer<StokEkleGuncellePage> ben(this);
    // Works like kategoriSec, with a filter for the item's special codes. The result goes to
    // SPECODE only; the codes 2 to 5 are typed by hand.
    const BelgeKodFiltresi filtre = BelgeKodFiltresi::stokOzelKodu(1);
    auto secim = BelgeKodTanimlariPage::sec(this, filtre);
    const std::optional<QString> kod = co_await std::move(secim);
    if (!ben || !kod)
        co_return;
    stokKarti()["SPECODE"] = toStd(*kod);
    if (QwInputField *f = alan(QStringLiteral("SPECODE")))
        f->controller()->setText(*kod);
}

// ---- Units tab -------------------------------------------------------------------------

void StokEkleGuncellePage::stokBirimAyarla(bool degistir)
{
    // The current list goes in and the returned one replaces it whole. Rows may then have moved or
    // gone, and the units tab holds row indices in its handlers, so the redraw must follow.
    m_kart["STOK_KARTI_BIRIMLERI"] =
        m_back->stokBirimleriAyarla(stokKarti(), QevAlan::deger(m_kart, "STOK_KARTI_BIRIMLERI"), degistir);
    birimSekmesiniKur();
}

void StokEkleGuncellePage::stokBirimDegistir(const Json &birimSetiRef)
{
    // The new reference has to be on the card before the rebuild, which receives the card and
    // takes the units from its unit set.
    stokKarti()["UNITSETREF"] = birimSetiRef;
    stokBirimAyarla(true);
}

std::vector<size_t> StokEkleGuncellePage::stokBirimBarkodlari(const Json &birim) const
{
    // The results are positions in the card's whole barcode list, not in the unit's own. They hold
    // only until that list changes, which is why adding and deleting both redraw the tab.
    return StokEkleGuncelleBack::birimBarkodlari(QevAlan::deger(m_kart, "STOK_KARTI_BARKOD_LISTESI"), birim);
}

QCoro::Task<void> StokEkleGuncellePage::stokBirimBarkodEkleGuncelle(int birim, std::optional<QString> metin)
{
    QPointer<StokEkleGuncellePage> ben(this);
    QString kod;
    // Only a missing text opens the scanner. An empty text counts as given and ends at the check
    // below without adding anything.
    if (metin) {
        kod = *metin;
    } else {
        auto okuma = Ortak::barcodeScanner();
        kod = co_await std::move(okuma);
        if (!ben)
            co_return;
    }
    // Read after the wait, because the scan leaves time for the unit list to be replaced. For the
    // same reason the index is checked against the list as it is now; testing for a negative value
    // first keeps the cast to size_t valid.
    const Json &birimler = QevAlan::deger(m_kart, "STOK_KARTI_BIRIMLERI");
    if (kod.isEmpty() || !birimler.is_array() || birim < 0 || birim >= int(birimler.size()))
        co_return;
    const Json satir = StokEkleGuncelleBack::yeniBarkod(birimler[size_t(birim)], stokKarti(), kod);
    if (!m_kart["STOK_KARTI_BARKOD_LISTESI"].is_array())
        m_kart["STOK_KARTI_BARKOD_LISTESI"] = Json::array();
    m_kart["STOK_KARTI_BARKOD_LISTESI"].push_back(satir);
    birimSekmesiniKur();
}

void StokEkleGuncellePage::stokBirimBarkodSil(size_t barkod)
{
    // For a card without barcodes this lookup creates a null entry, which the array check below
    // then turns away.
    Json &liste = m_kart["STOK_KARTI_BARKOD_LISTESI"];
    if (!liste.is_array() || barkod >= liste.size())
        return;
    // Later rows move down by one: after deleting index 1, the row that was at 2 is at 1. The
    // delete buttons on screen still carry the old indices, so the tab is drawn again.
    liste.erase(liste.begin() + std::ptrdiff_t(barkod));
    birimSekmesiniKur();
}

void StokEkleGuncellePage::birimSekmesiniKur()
{
    QVBoxLayout *l = yeniIcerik(m_birimler, m_birimIcerik);
    m_birimSeti = listTileSelectBox(Static::getLangData("tanimli_birim_seti"), m_birimSetleri,
                                    QevAlan::deger(stokKarti(), "UNITSETREF"), QStringLiteral("LOGICALREF"),
                                    QStringLiteral("NAME"),
                                    [this](const Json &v) {
                                        // The select redraws the tab: the change runs after it.
                                        const Json deger = v;
                                        // The value is copied because the reference may not
                                        // outlive the callback. With the page as context object,
                                        // the timer does nothing if the page is destroyed first.
                                        QTimer::singleShot(0, this, [this, deger] { stokBirimDegistir(deger); });
                                    },
                                    !m_mevcut, QStringLiteral("birimSeti"));
    l->addWidget(m_birimSeti);
    l->addWidget(QwUI::ayrac());
    l->addWidget(StokKartAlanlari::baslik(Static::getLangData("stok_birimleri")));

    const Json &birimler = QevAlan::deger(m_kart, "STOK_KARTI_BIRIMLERI");
    const Json &barkodlar = QevAlan::deger(m_kart, "STOK_KARTI_BARKOD_LISTESI");
    for (size_t i = 0; birimler.is_array() && i < birimler.size(); ++i) {
        const Json &birim = birimler[i];
        // The handlers below capture this index, not the row: a reference into m_kart would dangle
        // once the unit list is replaced.
        const int no = int(i);
        auto *kutu = new QWidget;
        kutu->setObjectName(QStringLiteral("birim%1").arg(i));
        auto *v = new QVBoxLayout(kutu);
        v->setContentsMargins(0, 4, 0, 4);
        v->setSpacing(6);
        auto *ad = new QLabel(QevAlan::duzMetin(birim, "MIKTAR_BIRIM_DETAY_ADI"));
        ad->setObjectName(QStringLiteral("birimAdi"));
        QFont kalin = ad->font();
        kalin.setBold(true);
        ad->setFont(kalin);
        v->addWidget(ad);

        // The factors of the main unit and of units not stored yet come from the unit set.
        const bool degisir = QevAlan::tamSayiMetinDahil(birim, "LINENR").value_or(-1) > 1;
        QList<QWidget *> carpanlar;
        for (const char *kolon : {"CONVFACT1", "CONVFACT2"}) {
            const std::string k = kolon;
            MetinAlani a;
            a.etiket = Static::getLangData("donusum") + (k == "CONVFACT1" ? QStringLiteral(" 1") : QStringLiteral(" 2"));
            a.deger = sayiMetni(QevAlan::deger(birim, kolon));
            a.passible = degisir;
            a.keyboardType = QwKlavyeTuru::OndalikSayi;
            a.nesneAdi = QString::fromLatin1(kolon);
            a.degisti = [this, no, k](const QString &t) {
                Json &liste = m_kart["STOK_KARTI_BIRIMLERI"];
                // An emptied field keeps the last factor instead of storing zero, and an index
                // beyond the current list is ignored.
                if (t.isEmpty() || !liste.is_array() || no >= int(liste.size()))
                    return;
                liste[size_t(no)][k] = Ortak::inputFormatMoney(t);
            };
            carpanlar << listTileTextField(a);
        }
        v->addWidget(screenResolutionCheck(1000, carpanlar, 2));
        v->addWidget(StokKartAlanlari::baslik(Static::getLangData("birim_barkodlari")));

        auto *kamera = ikonButonu(QStringLiteral("kameraButonu"), QStringLiteral("camera"), QwTema::anaRenk(), QString::fromUtf8("Barkod okut"));
        auto *ekle = ikonButonu(QStringLiteral("barkodEkleButonu"), QStringLiteral("add"), QwTema::anaRenk(), QString::fromUtf8("Barkod ekle"));
        auto *butonlar = new QWidget;
        auto *bl = new QHBoxLayout(butonlar);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(0);
        bl->addWidget(kamera);
        bl->addWidget(ekle);
        // Owned by the unit's block, so it goes away together with the field and the button
        // handler that use it.
        auto *metin = new QwTextController(QString(), kutu);
        QwInputField::Secenekler s;
        s.controller = metin;
        s.hintText = Static::getLangData("barkod_giriniz");
        s.suffix = butonlar;
        // A keyboard scanner ends its code with Enter.
        s.onSubmit = [this, no](const QString &t) {
            const QString kod = t;
            // Adding a code redraws the tab and discards this very field, so the call waits until
            // the field has finished handling Enter. The text is copied for that delay.
            QTimer::singleShot(0, this, [this, no, kod] { [[maybe_unused]] auto g = stokBirimBarkodEkleGuncelle(no, kod); });
        };
        auto *barkod = new QwInputField(s);
        barkod->setObjectName(QStringLiteral("barkodAlani"));
        barkod->lineEdit()->setMaxLength(kMetinSiniri);
        connect(kamera, &QToolButton::clicked, this, [this, no] { [[maybe_unused]] auto g = stokBirimBarkodEkleGuncelle(no); });
        // Passes the text even when it is empty, so this button does not open the scanner; the
        // camera button asks for that by passing no text.
        connect(ekle, &QToolButton::clicked, this, [this, no, metin] {
            const QString kod = metin->text();
            [[maybe_unused]] auto g = stokBirimBarkodEkleGuncelle(no, kod);
        });
        v->addWidget(barkod);

        auto *liste = new QScrollArea;
        liste->setObjectName(QStringLiteral("barkodListesi"));
        liste->setFixedHeight(210);
        liste->setWidgetResizable(true);
        liste->setFrameShape(QFrame::NoFrame);
        auto *satirlar = new QWidget;
        auto *sl = new QVBoxLayout(satirlar);
        sl->setContentsMargins(0, 0, 0, 0);
        sl->setSpacing(0);
        int sira = 0;
        // b is the position in the card's whole list, while sira numbers the rows of this unit. If
        // a unit owns positions 1 and 4, its rows read "1." and "2.", but their delete buttons
        // remove 1 and 4.
        for (size_t b : stokBirimBarkodlari(birim)) {
            auto *satir = new QWidget;
            satir->setObjectName(QStringLiteral("barkodSatiri"));
            auto *h = new QHBoxLayout(satir);
            h->setContentsMargins(4, 2, 4, 2);
            auto *yazi = new QLabel(QString::number(++sira) + QStringLiteral(".  ") +
                                    QevAlan::duzMetin(barkodlar[b], "BARCODE"));
            yazi->setObjectName(QStringLiteral("barkod"));
            h->addWidget(yazi, 1);
            auto *sil = ikonButonu(QStringLiteral("barkodSilButonu"), QStringLiteral("delete"), QColor(0xF4, 0x43, 0x36), QString::fromUtf8("Barkodu sil"));
            connect(sil, &QToolButton::clicked, this, [this, b] {
                // Deferred for the same reason as the Enter key: the deletion redraws the tab that
                // holds this button.
                QTimer::singleShot(0, this, [this, b] { stokBirimBarkodSil(b); });
            });
            h->addWidget(sil);
            sl->addWidget(satir);
        }
        sl->addStretch(1);
        liste->setWidget(satirlar);
        v->addWidget(liste);
        v->addWidget(QwUI::ayrac());
        l->addWidget(kutu);
    }
}

QWidget *StokEkleGuncellePage::birimKutusu(int i) const
{
    // Searches only the current column, so a block of a replaced column that still waits for
    // deletion is not found. Gives null when there is no unit of that index.
    return m_birimIcerik ? m_birimIcerik->findChild<QWidget *>(QStringLiteral("birim%1").arg(i)) : nullptr;
}

// ---- Prices tab ------------------------------------------------------------------------

QCoro::Task<void> StokEkleGuncellePage::stokFiyatEkleGuncelle(std::optional<size_t> stokBirimFiyat)
{
    QPointer<StokEkleGuncellePage> ben(this);
    // A copy, because the list is still read after the wait for the unit question, when the card's
    // own list may have changed. The reference to the prices below is used only before the first
    // wait.
    const Json birimler = QevAlan::deger(m_kart, "STOK_KARTI_BIRIMLERI").is_array()
                              ? QevAlan::deger(m_kart, "STOK_KARTI_BIRIMLERI")
                              : Json::array();
    const Json &fiyatlar = QevAlan::deger(m_kart, "STOK_KARTI_FIYATLARI");
    Json fiyat;
    if (stokBirimFiyat) {
        if (!fiyatlar.is_array() || *stokBirimFiyat >= fiyatlar.size())
            co_return;
        // The window receives a copy of the row; the card changes only when an edited row comes
        // back.
        fiyat = fiyatlar[*stokBirimFiyat];
    }
    Json birim;
    // The question comes only for a new price on a card with several units. A single unit is taken
    // without asking, also for an existing price. An existing price on a card with several units
    // goes on without a unit, and the window then leaves its UOMREF alone.
    if (!stokBirimFiyat && birimler.size() > 1) {
        auto soru = m_dialogs->showRadioAlert(this, Static::getLangData("birim_seciniz"), birimler, std::nullopt,
                                              QStringLiteral("MIKTAR_BIRIM_DETAY_ADI"), QStringLiteral("UNITLINEREF"));
        const int secim = co_await std::move(soru);
        if (!ben)
            co_return;
        // The answer is compared with UNITLINEREF, not with a list position. Below 1 nothing was
        // chosen: birim stays null and the method ends at the check below.
        if (secim >= 1)
            for (const Json &b : birimler)
                if (QevAlan::tamSayiMetinDahil(b, "UNITLINEREF") == secim) {
                    birim = b;
                    break;
                }
    } else if (birimler.size() == 1) {
        birim = birimler[0];
    }
    // A card without units cannot get a new price.
    if (birim.is_null() && fiyat.is_null())
        co_return;

    auto *pencere = new StokEkleGuncelleFiyatPage(birim, fiyat);
    auto acilis = m_dialogs->showPageInModal(this, pencere);
    const Json donen = co_await std::move(acilis);
    // A window closed without its check button returns no object, and the card stays as it was.
    if (!ben || !donen.is_object())
        co_return;
    Json &liste = m_kart["STOK_KARTI_FIYATLARI"];
    if (!liste.is_array())
        liste = Json::array();
    // The index is checked again because the list may have become shorter while the window was
    // open. If the row is gone, the edited row is appended instead of being lost.
    if (stokBirimFiyat && *stokBirimFiyat < liste.size())
        liste[*stokBirimFiyat] = donen;
    else
        liste.push_back(donen);
    fiyatSekmesiniKur();
}

void StokEkleGuncellePage::fiyatSekmesiniKur()
{
    QVBoxLayout *l = yeniIcerik(m_fiyatlar, m_fiyatIcerik);
    auto *ust = new QWidget;
    auto *ul = new QHBoxLayout(ust);
    ul->setContentsMargins(0, 0, 0, 0);
    ul->addWidget(StokKartAlanlari::baslik(Static::getLangData("fiyatlar")), 1);
    m_fiyatEkle = ikonButonu(QStringLiteral("fiyatEkleButonu"), QStringLiteral("add"), QwTema::anaRenk(), QString::fromUtf8("Fiyat ekle"));
    connect(m_fiyatEkle, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = stokFiyatEkleGuncelle(); });
    ul->addWidget(m_fiyatEkle);
    l->addWidget(ust);

    const Json &fiyatlar = QevAlan::deger(m_kart, "STOK_KARTI_FIYATLARI");
    const QString mavi = QColor(0x19, 0x76, 0xD2).name();
    for (size_t i = 0; fiyatlar.is_array() && i < fiyatlar.size(); ++i) {
        const StokEkleGuncelleBack::FiyatOzeti o = StokEkleGuncelleBack::fiyatOzeti(fiyatlar[i]);
        // The index stays right because stokFiyatEkleGuncelle redraws this tab after each change
        // it makes to the price list.
        auto *satir = new QwDokunmaAlani([this, i] { [[maybe_unused]] auto g = stokFiyatEkleGuncelle(i); });
        satir->setObjectName(QStringLiteral("fiyat%1").arg(i));
        auto *v = new QVBoxLayout(satir);
        v->setContentsMargins(4, 6, 4, 6);
        v->setSpacing(2);
        // The texts are escaped because the label renders HTML: a note with "<" or "&" would
        // otherwise be read as markup. All three values go into one arg call, so a "%1" inside a
        // note is shown as typed and not replaced.
        auto *ilk = new QLabel(QStringLiteral("<b style=\"color:%1\">%2</b><span style=\"color:#757575\">%3</span>")
                                   .arg(mavi, o.tutar.toHtmlEscaped(), o.notlar.toHtmlEscaped()));
        ilk->setObjectName(QStringLiteral("tutar"));
        ilk->setTextFormat(Qt::RichText);
        v->addWidget(ilk);
        // The first member of each pair becomes the object name of its label. Plain text format
        // shows any markup in the codes literally, so no escaping is needed here.
        for (const auto &[ad, metin] : {std::pair{"tarihler", o.tarihler}, std::pair{"kodlar", o.kodlar}}) {
            auto *e = new QLabel(metin);
            e->setObjectName(QString::fromLatin1(ad));
            e->setTextFormat(Qt::PlainText);
            e->setWordWrap(true);
            v->addWidget(e);
        }
        l->addWidget(satir);
        l->addWidget(QwUI::ayrac());
    }
}

QWidget *StokEkleGuncellePage::fiyatSatiri(int i) const
{
    // Like birimKutusu, looks only in the current column and gives null when no price row has that
    // index.
    return m_fiyatIcerik ? m_fiyatIcerik->findChild<QWidget *>(QStringLiteral("fiyat%1").arg(i)) : nullptr;
}

// ---- Description tab -------------------------------------------------------------------

void StokEkleGuncellePage::aciklamaSekmesiniKur()
{
    // Removed before the old field is discarded, so alan() cannot return it.
    m_alanlar.erase("ITEM_DESCR");
    QVBoxLayout *l = yeniIcerik(m_aciklama, m_aciklamaIcerik);
    QwInputField::Secenekler s;
    s.controller = new QwTextController(QevAlan::duzMetin(QevAlan::deger(m_kart, "EK_BILGI"), "ITEM_DESCR"));
    s.labeltext = QStringLiteral("Htm liçerik");
    s.minLines = 10;
    s.maxLines = 20;
    s.keyboardType = QwKlavyeTuru::CokSatirliMetin;
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("description"), QwTema::anaRenk()).pixmap(24, 24));
    s.fieldIcon = ikon;
    s.onChange = [this](const QString &t) {
        // The EK_BILGI object is created at the first edit, so a card whose description is not
        // touched is saved without an added empty one.
        if (!m_kart["EK_BILGI"].is_object())
            m_kart["EK_BILGI"] = Json::object();
        m_kart["EK_BILGI"]["ITEM_DESCR"] = toStd(t);
    };
    auto *f = new QwInputField(s);
    // The controller has to exist before the field that uses it, so it gets its owner only here;
    // from now on it is deleted with the field.
    s.controller->setParent(f);
    f->setObjectName(QStringLiteral("ITEM_DESCR"));
    m_alanlar["ITEM_DESCR"] = f;
    l->addWidget(f);
}

QwInputField *StokEkleGuncellePage::alan(const QString &kolon) const
{
    // Gives null for a column that has no field. The fields are replaced at each redraw of their
    // tab, so callers should look them up again rather than keep the pointer.
    auto it = m_alanlar.find(toStd(kolon));
    return it == m_alanlar.end() ? nullptr : it->second;
}
