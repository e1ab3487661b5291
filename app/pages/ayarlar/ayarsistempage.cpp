/*
 * Shows the system settings as a form over the process-wide system map, behind a spinner for as
 * long as the download runs. The constructor builds the widgets, reads the default customer and
 * starts the download, whose success reloads the maps, lifts the spinner and draws the list. The
 * list calls back into kur, which adds three sections of rows from the map's present values, so a
 * redraw is also how dependent rows appear and vanish. Dialogs opened from rows run as coroutines
 * that hold what they need themselves and check a QPointer where they use the page afterwards.
 * Uploading the edits is left to the save of the settings screen.
 */
#include "ayarsistempage.h"

#include "aramaparametreleriwidget.h"
#include "ayarlistesi.h"
#include "business/bllayarlar.h"
#include "business/bllcarikart.h"
#include "business/bllsistemayarlari.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "firmabilgileripage.h"
#include "models/m_clcard.h"
#include "sistemayarsatirlari.h"
#include "tahsilatodemegonderimsekliwidget.h"
#include "terazibarkoddegerpage.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwspinner.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives the fixed lists below the same ID and ADI keys that genelBolum names for its selection
// rows.
Json sistemSayfasiIdAdi(int id, const char *adi) { return Json{{"ID", id}, {"ADI", adi}}; }

// Stands for "no customer yet": the empty name makes the customer row show its prompt, and m_cari
// can be read before a customer has been found.
M_CLCARD bosCari()
{
    M_CLCARD c;
    c.set("LOGICALREF", -1);
    c.set("DEFINITION_", "");
    return c;
}

} // namespace

AyarSistemPage::AyarSistemPage(QWidget *parent)
    : QWidget(parent), m_cari(std::make_unique<M_CLCARD>(bosCari())), m_cariler(std::make_shared<BllCariKart>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("AyarSistemPage"));
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    // Page 0 is the spinner and page 1 the content. yenidenCiz chooses by these numbers, so the
    // order of the two addWidget calls on this layout matters.
    m_yukleme = new QStackedLayout(this);

    auto *bekle = new QWidget;
    bekle->setObjectName(QStringLiteral("yukleniyor"));
    auto *bv = new QVBoxLayout(bekle);
    auto *donen = new QwSpinner(36);
    donen->setColor(ana);
    bv->addStretch(1);
    bv->addWidget(donen, 0, Qt::AlignCenter);
    bv->addStretch(1);
    m_yukleme->addWidget(bekle);

    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("icerik"));
    auto *iv = new QVBoxLayout(icerik);
    iv->setContentsMargins(0, 0, 0, 0);
    iv->setSpacing(0);
    m_sekmeCubugu = new QTabBar;
    m_sekmeCubugu->setObjectName(QStringLiteral("sistemSekmeleri"));
    m_sekmeCubugu->setDocumentMode(true);
    m_sekmeCubugu->setExpanding(true);
    m_sekmeCubugu->addTab(QwEkranIkonu::ikon(QStringLiteral("business"), ana), QStringLiteral("Lumar"));
    // Offered when the page table knows the class; the page itself is made by sekmeSec on the
    // first visit. Without this tab the bar has index 0 alone.
    if (QwSayfaTablosu::kurucular().count(webMagazaSayfasiSinifi()))
        m_sekmeCubugu->addTab(QwEkranIkonu::ikon(QStringLiteral("smartphone"), ana), QStringLiteral("Vantel"));
    iv->addWidget(m_sekmeCubugu);
    m_sekmeler = new QStackedWidget;
    iv->addWidget(m_sekmeler, 1);

    // The application's own tab: the body over the bottom bar.
    auto *lumar = new QWidget;
    auto *lv = new QVBoxLayout(lumar);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    m_govde = new QStackedWidget;
    QPointer<AyarSistemPage> ben(this);
    // AyarListesi runs its builder inside its own constructor, so kur is entered here before
    // m_liste is assigned. That is why kur adds rows through its argument and uses m_liste just in
    // callbacks that run later.
    m_liste = new AyarListesi([ben](AyarListesi &l) {
        if (ben)
            ben->kur(l);
    });
    m_govde->addWidget(m_liste);
    m_firma = new FirmaBilgileriPage;
    m_govde->addWidget(m_firma);
    lv->addWidget(m_govde, 1);
    std::vector<QToolButton *> dugmeler;
    QWidget *alt = AyarListesi::altCubuk({{QStringLiteral("Genel"), QStringLiteral("settings")},
                                          {QStringLiteral("Firma Bilgileri"), QStringLiteral("home")}},
                                         [ben](int i) {
                                             if (ben)
                                                 ben->onItemTapped(i);
                                         },
                                         dugmeler);
    // altCubuk returns one button per item in the given order, so the two items above fill both
    // places, and a button's place equals the index it reports.
    m_altSekmeler[0] = dugmeler[0];
    m_altSekmeler[1] = dugmeler[1];
    lv->addWidget(alt);
    m_sekmeler->addWidget(lumar);
    // Connected after the tabs were added, so building the bar does not call sekmeSec; the stack
    // already shows its first page.
    connect(m_sekmeCubugu, &QTabBar::currentChanged, this, [this](int i) { sekmeSec(i); });
    m_yukleme->addWidget(icerik);
    // Needs both buttons and both pages of m_govde in place, as it sets the checked states and the
    // shown page together.
    onItemTapped(0);

    onTanimliCariGetir();
    // Comes last because the coroutine runs at once up to its first wait and calls yenidenCiz on
    // the way, which needs the stacked pages built above.
    [[maybe_unused]] auto g = sistemAyarlariSync();
}

AyarSistemPage::~AyarSistemPage() = default;

// The reference stays good while the page lives: onTanimliCariGetir assigns a new customer into
// the same object instead of replacing it. What it refers to does change then, so copy it to keep
// an older value.
const M_CLCARD &AyarSistemPage::onTanimliCari() const { return *m_cari; }

// Gives null for an index other than 0 or 1.
QToolButton *AyarSistemPage::altSekmeButonu(int index) const
{
    return index >= 0 && index < 2 ? m_altSekmeler[index] : nullptr;
}

Json AyarSistemPage::fiyatAtamasiListesi()
{
    return Json::array({sistemSayfasiIdAdi(1, "Son Satınalma"), sistemSayfasiIdAdi(2, "Tanımlı Fiyat"),
                        sistemSayfasiIdAdi(3, "Ortalama Maliyet"), sistemSayfasiIdAdi(4, "Cost Çalıştırılacak"),
                        sistemSayfasiIdAdi(5, "Karma Stok Maliyeti")});
}

// Leaves out ID 4 of fiyatAtamasiListesi but keeps 5 for the last entry, so an ID stands for the
// same kind of cost in both lists. Position and ID part ways here: the fourth entry has ID 5.
Json AyarSistemPage::fiyatHesaplamaTuruListesi()
{
    return Json::array({sistemSayfasiIdAdi(1, "Son Satınalma"), sistemSayfasiIdAdi(2, "Tanımlı Fiyat"),
                        sistemSayfasiIdAdi(3, "Ortalama Maliyet"), sistemSayfasiIdAdi(5, "Karma Stok Maliyet")});
}

// Drops entries with a negative ID, and those whose ID cannot be read, which count as -1: of -1, 0
// and 1 the last two stay. The result is a new array, so the shared static list keeps its entries.
Json AyarSistemPage::musteriAktiflikListesi()
{
    Json l = Json::array();
    for (const Json &g : Static::staticListe().value("MUSTERI_AKTIFLIK", Json::array()))
        if (QevAlan::tamSayi(g, "ID").value_or(-1) >= 0)
            l.push_back(g);
    return l;
}

// An entry passes when its Aktif field reads as the number 1 or as true. If the currency list is
// not an array, the result is an empty array and the row still gets a valid list.
Json AyarSistemPage::aktifDovizler()
{
    Json l = Json::array();
    const Json &liste = Static::dovizListesi();
    if (liste.is_array())
        for (const Json &g : liste)
            if (QevAlan::tamSayi(g, "Aktif") == 1 || QevAlan::bayrak(g, "Aktif") == true)
                l.push_back(g);
    return l;
}

void AyarSistemPage::onItemTapped(int index)
{
    if (index < 0 || index > 1)
        return;
    m_altSekme = index;
    // Both buttons are set on every tap because the click has already toggled the tapped one: a
    // second tap on the chosen item would otherwise leave it unchecked while its page is still
    // shown.
    for (int i = 0; i < 2; ++i)
        m_altSekmeler[i]->setChecked(i == index);
    m_govde->setCurrentIndex(index);
}

// The second page is made on the first visit and kept, unlike the tabs of the outer settings
// screen, so its widgets are still there when the user comes back to it.
void AyarSistemPage::sekmeSec(int index)
{
    if (index == 1 && !m_webMagaza) {
        m_webMagaza = QwSayfaTablosu::sayfa(webMagazaSayfasiSinifi());
        // An empty widget takes the place of a page the table could not make; it also stops later
        // visits from trying again, as m_webMagaza is then set.
        if (!m_webMagaza)
            m_webMagaza = new QWidget;
        m_sekmeler->addWidget(m_webMagaza);
    }
    m_sekmeler->setCurrentIndex(index == 1 ? m_sekmeler->indexOf(m_webMagaza) : 0);
}

void AyarSistemPage::yenidenCiz()
{
    // While the download runs the spinner is shown and the rows are left alone; they are built
    // once the flag is cleared, from the reloaded maps.
    m_yukleme->setCurrentIndex(m_yukleniyor ? 0 : 1);
    if (m_yukleniyor)
        return;
    m_liste->ciz();
    m_firma->yenidenCiz();
}

QCoro::Task<void> AyarSistemPage::sistemAyarlariSync()
{
    QPointer<AyarSistemPage> ben(this);
    // Set before the first wait, so the spinner is up by the time the constructor returns and a
    // customer read meanwhile does not trigger a redraw.
    m_yukleniyor = true;
    yenidenCiz();
    // The download's objects belong to this step, so it ends even when the tab is dropped.
    BllSistemAyarlari sistemAyarlari;
    const int sonuc = co_await sistemAyarlari.syncSistemAyarlari();
    if (sonuc == 1) {
        BllAyarlar ayarlar;
        // Done before ben is tested, so the process-wide maps are reloaded after a good download
        // even when this page is gone.
        co_await ayarlar.ayarlariHazirla();
        if (!ben)
            co_return;
        // Has to be cleared before yenidenCiz, which would otherwise show the spinner again and
        // return without building the rows.
        ben->m_yukleniyor = false;
        ben->yenidenCiz();
        co_return;
    }
    if (!ben)
        co_return;
    // The progress stays: the settings screen goes away.
    {
        // Not awaited, so the screen closes without waiting for the message to run out.
        [[maybe_unused]] auto g =
            ben->m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000);
    }
    if (QevNavigatorState *nav = QevNavigatorState::of(ben))
        nav->pop();
}

// When no customer is found, the one held so far stays, which at the start is the blank one from
// bosCari.
void AyarSistemPage::onTanimliCariGetir()
{
    if (std::optional<M_CLCARD> kart = m_cariler->onTanimliCariGetir()) {
        *m_cari = std::move(*kart);
        // During the download the redraw is left out: yenidenCiz draws the list at its end and
        // picks up the new customer then.
        if (!m_yukleniyor)
            m_liste->ciz();
    }
}

QCoro::Task<void> AyarSistemPage::onTanimliCariSec()
{
    QPointer<AyarSistemPage> ben(this);
    // A reference of its own keeps the business object alive while the selection is open, even if
    // the page and its m_cariler go away.
    std::shared_ptr<BllCariKart> cariler = m_cariler;
    auto secim = cariler->cariSecModal(this);
    const std::optional<Json> secilen = co_await std::move(secim);
    // Ends without a change when the dialog closes with no choice or the page has been destroyed
    // in the meantime; past this point the page is reached through ben.
    if (!ben || !secilen)
        co_return;
    // The dialog hands back plain JSON, so the record is converted first. A customer that cannot
    // be converted, or has no readable LOGICALREF, leaves the setting as it was.
    auto kart = M_CLCARD::fromJson(*secilen);
    if (!kart) {
        qWarning().noquote() << "Seçilen müşteri okunamadı:" << kart.error();
        co_return;
    }
    const std::optional<qint64> ref = kart->getInt("LOGICALREF");
    if (!ref)
        co_return;
    // The map gets just the customer's reference number, not the record. It is written before the
    // customer is read again below, and that read brings the name to the row.
    SistemAyarSatirlari::yaz("PESIN_SATIS_CARISI", *ref);
    ben->onTanimliCariGetir();
}

QCoro::Task<void> AyarSistemPage::aramaParametreleriAc()
{
    // Holds the dialog service for as long as the modal is open, whatever becomes of the page. No
    // redraw follows, because the row that opens this dialog shows fixed texts.
    std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto acilis = dialogs->showPageInModal(this, new AramaParametreleriWidget);
    co_await std::move(acilis);
}

QWidget *AyarSistemPage::onTanimliCariSatiri()
{
    // The whole row is the touch target, not just the name. The lambda may hold the bare `this`
    // because the row sits in a list that is itself a descendant of the page.
    auto *w = new QwDokunmaAlani([this] { [[maybe_unused]] auto g = onTanimliCariSec(); });
    w->setObjectName(QStringLiteral("satir_PESIN_SATIS_CARISI"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(16, 8, 16, 8);
    v->setSpacing(2);
    auto *baslik = new QLabel(Static::getLangData("on_tanimli_cari"));
    baslik->setObjectName(QStringLiteral("satirBasligi"));
    baslik->setStyleSheet(QStringLiteral("font-size:15px;color:#212121;"));
    v->addWidget(baslik);
    // A customer without a name, such as the blank one from bosCari, shows the prompt to choose
    // one.
    QString ad = QevAlan::duzMetin(m_cari->get("DEFINITION_"));
    if (ad.isEmpty())
        ad = QStringLiteral("Cari Seçmek İçin Tıklayınız.");
    auto *adi = new QLabel(ad);
    adi->setObjectName(QStringLiteral("cariAdi"));
    adi->setWordWrap(true);
    adi->setStyleSheet(QStringLiteral("font-size:13px;color:#757575;"));
    v->addWidget(adi);
    return w;
}

// Runs on every redraw and must add the full set of rows, since the list starts from an empty
// column. The order of the calls is the order on the screen.
void AyarSistemPage::kur(AyarListesi &l)
{
    QPointer<AyarSistemPage> ben(this);
    // The row maker gets a way to redraw the list because some rows depend on the value of others:
    // the tolerance on CEK_SENET_VADE_KONTROLU, the REST block on LOGO_MODEL. The redraw goes
    // through ben, so a late call after the page is gone does nothing.
    const SistemAyarSatirlari satirlar([ben] {
        if (ben)
            ben->m_liste->ciz();
    });
    auto *sync = QwUI::ikonDugmesi(QStringLiteral("sistemAyarlariSync"),
                                   QwEkranIkonu::ikon(QStringLiteral("sync"), QColor(0x4C, 0xAF, 0x50), 24),
                                   QString::fromUtf8("Sistem ayarlarını sunucudan al"));
    // The button just passes the wish on. AyarlarPage connects this signal to its own refresh when
    // it makes the tab, and that refresh also renews its copy of the saved maps; the page's own
    // sistemAyarlariSync would not.
    connect(sync, &QToolButton::clicked, this, &AyarSistemPage::sistemAyarlariSyncIstendi);
    l.ekle(AyarListesi::baslik(QStringLiteral("settings"), Static::getLangData("sistem_ayarlari"), sync));
    genelBolum(l, satirlar);
    finansBolumu(l, satirlar);
    bildirimVeErpBolumleri(l, satirlar);
}

QCoro::Task<void> AyarSistemPage::gonderimSekliAc()
{
    // As in aramaParametreleriAc, the local reference carries the service through the wait, and
    // the row behind it has no value to redraw.
    std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto acilis = dialogs->showPageInModal(this, new TahsilatOdemeGonderimSekliWidget);
    co_await std::move(acilis);
}

QCoro::Task<void> AyarSistemPage::teraziKurallariAc()
{
    // Needed here, unlike in the other two modal openers, because the list is redrawn after the
    // dialog closes and the page may be gone by then.
    QPointer<AyarSistemPage> ben(this);
    std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto acilis = dialogs->showPageInModal(this, new TeraziBarkodDegerPage);
    co_await std::move(acilis);
    // The lines show the rules as edited there.
    if (ben && !ben->m_yukleniyor)
        ben->m_liste->ciz();
}

// An expandable row: the title and the edit button are made now, the lines under it by a function
// handed to the row. As a redraw makes a new row, the rules edited in the dialog are read from the
// map again.
QWidget *AyarSistemPage::teraziKurallariSatiri()
{
    auto *baslik = new QLabel(Static::getLangData("terazi_barkod_degerleri"));
    baslik->setObjectName(QStringLiteral("satirBasligi"));
    baslik->setStyleSheet(QStringLiteral("font-size:15px;font-weight:700;color:#212121;"));
    QwAcilirSatir::Secenekler a;
    a.title = baslik;
    a.padding = QMargins(16, 8, 8, 8);
    auto *duzenle = QwUI::ikonDugmesi(QStringLiteral("teraziKurallariDuzenle"),
                                      QwEkranIkonu::ikon(QStringLiteral("edit"), QwTema::anaRenk()),
                                      QString::fromUtf8("Terazi barkod değerlerini düzenle"));
    connect(duzenle, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = teraziKurallariAc(); });
    a.trailing = duzenle;
    // The lines as the map holds the rules when the row is opened; an entry that cannot be
    // read shows no line.
    a.content = []() -> QWidget * {
        // The function captures nothing and looks the rules up when it is called, so it does not
        // depend on the page or on a list reference taken earlier.
        auto *kutu = new QWidget;
        kutu->setObjectName(QStringLiteral("teraziKurallari"));
        auto *v = new QVBoxLayout(kutu);
        v->setContentsMargins(32, 0, 16, 8);
        v->setSpacing(4);
        const Json &liste = SistemAyarSatirlari::oku("TERAZI_AYAR.BARKOD_ISLEMLERI");
        // Anything but an array gives an empty box, so a setting that is missing or of another
        // type does not break the row.
        if (liste.is_array())
            for (const Json &kural : liste) {
                const std::optional<qint64> bolum = QevAlan::tamSayi(kural, "BOLUM");
                // An entry that is not an object, or has no whole number in BOLUM, is skipped on
                // its own; the entries after it still get their lines.
                if (!kural.is_object() || !bolum)
                    continue;
                // The number is filled in before the free text, so a %1 or %2 inside DEGER is not
                // taken for a placeholder. The escaping is needed because the label reads rich
                // text: 5<7 goes in as 5&lt;7 and shows as typed.
                auto *satir = new QLabel(QStringLiteral("<b>%1</b>&nbsp;&nbsp;%2")
                                             .arg(*bolum)
                                             .arg(QevAlan::duzMetin(kural, "DEGER").toHtmlEscaped()));
                satir->setObjectName(QStringLiteral("teraziKurali"));
                satir->setTextFormat(Qt::RichText);
                v->addWidget(satir);
            }
        return kutu;
    };
    auto *satir = new QwAcilirSatir(std::move(a));
    satir->setObjectName(QStringLiteral("satir_TERAZI_AYAR.BARKOD_ISLEMLERI"));
    return satir;
}

void AyarSistemPage::finansBolumu(AyarListesi &l, const SistemAyarSatirlari &s)
{
    const Json &listeler = Static::staticListe();
    // A name the static lists do not hold gives an empty array, so its row is built without
    // choices.
    auto liste = [&listeler](const char *ad) { return listeler.value(ad, Json::array()); };
    auto t = [](const char *anahtar) { return Static::getLangData(anahtar); };
    const auto ipucu = SistemAyarSatirlari::Etiket::Ipucu;

    l.ekle(AyarListesi::baslik(QStringLiteral("credit_card"), t("finansal")));
    l.ekle(s.anahtar("RISK_KONTROL_DURUMU", t("risk_kontrolu")));
    l.ekle(s.anahtar("RISK_KONTROL_BAKIYE_UZERINDEN", t("risk_kontrol_bakiye_uzerinden")));
    l.ekle(s.anahtar("VADE_KONTROL_DURUMU", t("vade_kontrolu")));
    // This row opens a dialog and is tied to no key of its own, so it carries a fixed hint where
    // other rows carry a value. The first argument is a name for the row, not a settings key.
    l.ekle(SistemAyarSatirlari::acici(QStringLiteral("tahsilatOdemeGonderimSekli"),
                                      QString::fromUtf8("Tahsilat - ödeme gönderim şekli"),
                                      QStringLiteral("Seçmek için tıklayınız"),
                                      [this] { [[maybe_unused]] auto g = gonderimSekliAc(); }));
    l.ekle(s.sayi("TERAZI_AYAR.BARKOD_UZUNLUK", t("terazi_barkod_uzunluk"), ipucu));
    // Built by the page, not by the row maker, because its edit button has to open a dialog and
    // redraw the list afterwards.
    l.ekle(teraziKurallariSatiri());

    l.ekle(AyarListesi::baslik(QStringLiteral("receipt_long"), t("perakende_islemleri")));
    l.ekle(s.acilirListe("PERAKENDE_VARSAYILAN_ISLEM", t("perakende_yazici_turu"),
                         liste("PERAKENDE_VARSAYILAN_ISLEM_TURLERI")));
    l.ekle(s.acilirListe("SATIS_ELEMANI_SECIM_TURU", t("perakende_satis_elemani"),
                         liste("PERAKENDE_SATIS_ELEMANI_TURLERI")));
    l.ekle(s.anahtar("PER_SON_ISLEM_DOGRULUK_KONTROL", t("perakende_son_islem_onayi")));
    l.ekle(s.anahtar("PERAKENDE_OTOMATIK_FIS_NO_GETIR", t("perakende_otomatik_fis_numarasi")));
    l.ekle(s.anahtar("PERAKENDE_YETKI_PENCERESI", t("perakende_yetki_penceresi")));
    l.ekle(s.anahtar("PERAKENDE_2_EKRAN_AKTIFLIK", t("ikinci_ekran_aktiflik")));
    l.ekle(s.anahtar("PERAKENDE_DOVIZLI_ISLEM_PENCERESI", t("doviz_islem_penceresi")));
    l.ekle(s.tamSayiAnahtar("FIS_TARIHLERINI_SUNUCUDAN_AL", t("fis_tarihlerini_sunucudan_al")));
    l.ekle(s.anahtar("PERAKENDE_EKRANI_ANA_BIRIM_AKTIFLIK", t("ana_birim_aktiflik")));
    l.ekle(s.sayi("YAZARKASA_FIS_UST_LIMIT", t("yazarkasa_ust_limit"), ipucu));
}

// Which rows appear here depends on three keys read while building: E_FATURA_TURU, E_IRSALIYE_TURU
// and LOGO_MODEL. A change to one of them shows in the layout after the next redraw.
void AyarSistemPage::bildirimVeErpBolumleri(AyarListesi &l, const SistemAyarSatirlari &s)
{
    const Json &listeler = Static::staticListe();
    auto liste = [&listeler](const char *ad) { return listeler.value(ad, Json::array()); };
    auto t = [](const char *anahtar) { return Static::getLangData(anahtar); };
    const auto ipucu = SistemAyarSatirlari::Etiket::Ipucu;
    const QString formIkonu = QStringLiteral("description");

    l.ekle(AyarListesi::baslik(QStringLiteral("notifications_active"), t("bildirim_ayarlari")));
    l.ekle(s.metin("YANDEX_MAIL", QString::fromUtf8("Gönderici Mail Adresi"), ipucu));
    l.ekle(s.metin("YANDEX_MAIL_SIFRE", QString::fromUtf8("Gönderici Mail Şifresi"), ipucu, true));
    l.ekle(s.metin("SMTP_ADRES", QStringLiteral("Smtp Adresi"), ipucu));
    l.ekle(s.sayi("SMTP_PORT", QStringLiteral("Smtp Portu"), ipucu, false));
    l.ekle(s.metin("TELSAM_GONDERICI_BILGI", QString::fromUtf8("SMS Gönderici Adı"), ipucu));
    l.ekle(s.metin("TELSAM_KULLANICI_ADI", QStringLiteral("SMS API ID"), ipucu));
    l.ekle(s.metin("TELSAM_SIFRE", QString::fromUtf8("SMS API Şifre"), ipucu, true));

    l.ekle(AyarListesi::baslik(QStringLiteral("settings"), t("logo_ayarlari")));
    // This key and the next are read back as whole numbers below, where 1 means on, so they use
    // the whole-number switch and not the plain one. The paper invoice row shows when at least one
    // of the two is 1: with 0 and 1 it is there, with 0 and 0 it is not.
    l.ekle(s.tamSayiAnahtar("E_FATURA_TURU", QString::fromUtf8("E-Fatura Mükellefiyeti")));
    l.ekle(s.tamSayiAnahtar("E_IRSALIYE_TURU", QString::fromUtf8("E-İrsaliye Mükellefiyeti")));
    // Hidden while both are off; its key keeps its value.
    if (QevAlan::tamSayi(SistemAyarSatirlari::oku("E_FATURA_TURU")) == 1
        || QevAlan::tamSayi(SistemAyarSatirlari::oku("E_IRSALIYE_TURU")) == 1)
        l.ekle(s.anahtar("KAGIT_FATURAYA_IZIN_VERME", QString::fromUtf8("Kağıt Faturaya İzin Verme")));
    l.ekle(s.acilirListe("LOGO_MODEL", t("logo_model"), liste("LOGO_MODEL_TURLERI")));
    // The REST fields belong to model 2 alone. With another value their rows are not built, and
    // nothing here clears their keys, so going back to 2 shows the former entries again.
    if (QevAlan::tamSayi(SistemAyarSatirlari::oku("LOGO_MODEL")) == 2) {
        // The fields go into one widget that is added as a single row, so the list draws no
        // dividers between them.
        auto *blok = new QWidget;
        blok->setObjectName(QStringLiteral("restAyarlari"));
        auto *v = new QVBoxLayout(blok);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto *alt = new QLabel(t("rest_ayarlari"));
        alt->setObjectName(QStringLiteral("restAyarlariBasligi"));
        alt->setContentsMargins(16, 8, 16, 0);
        alt->setStyleSheet(QStringLiteral("color:#FF9800;font-weight:700;font-size:15px;"));
        v->addWidget(alt);
        v->addWidget(s.metin("REST_SERVIS_AYARLARI.SERVIS_ADRESI", t("servis_adresi"), ipucu));
        v->addWidget(s.metin("REST_SERVIS_AYARLARI.LOGO_KULLANICI_ADI", t("kullanici_adi"), ipucu));
        v->addWidget(s.metin("REST_SERVIS_AYARLARI.LOGO_SIFRE", t("sifre"), ipucu, true));
        v->addWidget(s.metin("REST_SERVIS_AYARLARI.KDV_MUAFIYET_KODU", t("kdv_muafiyet_kodu"), ipucu));
        v->addWidget(s.formAcilirListe("REST_SERVIS_AYARLARI.KAMPANYA_UYGULAMA_TURU",
                                       QString::fromUtf8("Kampanya Uygulama Türü"),
                                       liste("TIGER_KAMPANYA_UYGULAMA_TURLERI")));
        l.ekle(blok);
    } else {
        // Fills the place of the REST block with a narrow gap. It goes through ekle like other
        // rows, so it gets a divider above it and the row after it gets one too.
        auto *bosluk = new QWidget;
        bosluk->setObjectName(QStringLiteral("restAyarlariBoslugu"));
        bosluk->setFixedHeight(8);
        l.ekle(bosluk);
    }
    l.ekle(s.formMetin("E_ADISYON_API_SERVIS_ADRESI", QStringLiteral("E-Logo api servis adresi"), formIkonu));
    l.ekle(s.formMetin("E_ADISYON_API_KULLANICI_ADI", QString::fromUtf8("E-Logo api kullanıcı adı"), formIkonu));
    l.ekle(s.formMetin("E_ADISYON_API_SIFRE", QString::fromUtf8("E-Logo api şifre"), formIkonu, true));
    l.ekle(s.formMetin("EXTRE_UST_BILGI", QString::fromUtf8("Extre Üst Bilgi Tasarımı"), formIkonu));
    l.ekle(s.formMetin("TAHSILAT_UST_BILGI", QString::fromUtf8("Tahsilat Üst Bilgi Tasarımı"), formIkonu));
    l.ekle(s.cokSatirliMetin("KATALOG_TASARIM", QString::fromUtf8("Ürün Katalog Tasarımı")));
    l.ekle(s.formMetin("URUN_KATALOG_UST_BILGI", QString::fromUtf8("Ürün Katalog Üst Bilgi Tasarımı"), formIkonu));
    l.ekle(s.formMetin("MUSTERI_RAPOR_UST_BILGI", QString::fromUtf8("Müşteri Rapor Üst Bilgi Tasarımı"), formIkonu));

    l.ekle(AyarListesi::baslik(QStringLiteral("description"), QString::fromUtf8("E-Fatura ayarları")));
    l.ekle(s.formMetin("EDEVLET_AYARLARI.SERVIS_ADRESI", QStringLiteral("E-Fatura api servis adresi"), formIkonu));
    l.ekle(s.formMetin("EDEVLET_AYARLARI.KULLANICI_ADI", QString::fromUtf8("E-Fatura api kullanıcı adı"), formIkonu));
    l.ekle(s.formMetin("EDEVLET_AYARLARI.SIFRE", QString::fromUtf8("E-Fatura api şifre"), formIkonu, true));
}

// The longest section and the first under the main heading; it starts with the default customer.
// Its lists are fetched anew on each build, so a redraw also picks up changed choices.
void AyarSistemPage::genelBolum(AyarListesi &l, const SistemAyarSatirlari &s)
{
    const Json &listeler = Static::staticListe();
    auto liste = [&listeler](const char *ad) { return listeler.value(ad, Json::array()); };
    auto t = [](const char *anahtar) { return Static::getLangData(anahtar); };
    // The lists differ in the key that holds an entry's text: some use NAME, others ADI, and the
    // currencies use DovizTipi and DovizAdi instead. A new selection row has to name the keys its
    // own list really has.
    const QString id = QStringLiteral("ID"), name = QStringLiteral("NAME"), adi = QStringLiteral("ADI");

    l.ekle(onTanimliCariSatiri());
    l.ekle(s.secim("MUSTERI_AKTIFLIK_KAYIT", t("cari_kayit_secenegi"), musteriAktiflikListesi(), id, adi));
    l.ekle(s.secim("URETIM_AYAR.FIYAT_ATAMASI", QStringLiteral("Stok Fişlerine Atanacak Maliyet Türü"),
                   fiyatAtamasiListesi(), id, adi));
    l.ekle(s.secim("URETIM_AYAR.FIYAT_HESAPLAMA_TURU", QStringLiteral("Ön Maliyet Hesaplama Fiyat Türü"),
                   fiyatHesaplamaTuruListesi(), id, adi));
    l.ekle(s.metin("CARI_KOD_ONEK", QStringLiteral("Cari kayıt ön eki")));
    // The two equal names mean different things: the first is the key of the setting, the second
    // the name of the list of choices among the static lists. The same holds for other rows below
    // whose names match.
    l.ekle(s.secim("ROTA_SIRALAMA_TURU", QStringLiteral("Rota Sıralama Türü"), liste("ROTA_SIRALAMA_TURU"), id, adi));
    l.ekle(s.anahtar("OTOMATIK_FIS_NO_GETIR", t("otomatik_fis_numarasi_online")));
    l.ekle(s.anahtar("OTOMATIK_KAMPANYA_KONTROLU", QStringLiteral("Fiş işlemlerinde kampanya kontrolü")));
    l.ekle(s.anahtar("SATISTA_STOK_GUNCELLENSIN", t("satista_stok_bilgileri_guncellensin")));
    l.ekle(s.anahtar("BELGE_KAYDETMEDEN_YAZDIRMA", QStringLiteral("Belge Kaydetmeden Yazdırma Yapabilsin")));
    l.ekle(s.anahtar("ZORUNLU_FIS_NUMARASI", t("zorunlu_fis_numarasi")));
    l.ekle(s.anahtar("SON_ISLEMLERDE_GUNCEL_FIYAT_GETIR", t("son_islemlerde_guncel_fiyat")));
    l.ekle(s.anahtar("FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT", t("fiyat_duzeltmelerini_isk_bagla")));
    l.ekle(s.anahtar("MUSTERI_EKRANINDA_VADE_GECEN_BAKIYE_GOSTER",
                     QStringLiteral("Müşteri Ekranında Vade Geçen Bakiye Göster")));
    l.ekle(s.anahtar("SEVKIYATTA_URUN_SECIMI", t("sevkiyatta_urun_secimi")));
    l.ekle(s.anahtar("LOGO_GITMEYEN_BELGELERI_SILME", t("logoya_gitmeyen_belgelerde_silme")));
    l.ekle(s.anahtar("TAHSILAT_BORC_KAPAMA_KONTROLU", t("tahsilat_borc_kapama_kontrolu")));
    l.ekle(s.anahtar("CEK_SENET_VADE_KONTROLU", t("cek_senet_vade_kontrolu")));
    // The tolerance only while the check is on; hidden, its key keeps its value.
    if (QevAlan::bayrak(SistemAyarSatirlari::oku("CEK_SENET_VADE_KONTROLU")) == true)
        l.ekle(s.sayi("CEK_SENET_TOLERANS_GUN_SAYISI", t("cek_senet_vade_tolerans_gun_sayisi"),
                      SistemAyarSatirlari::Etiket::Ipucu));
    l.ekle(s.anahtar("KULLANICI_CIHAZ_KONTROLU", t("kullanici_cihaz_kontrolu")));
    l.ekle(s.anahtar("SADECE_ANA_BIRIM_GELSIN", QStringLiteral("Sadece ana birim gelsin")));
    // The sentence itself is the key looked up for the translation, so rewording it here also
    // changes which entry is found.
    l.ekle(s.anahtar("SIFIRLAMADA_BELGE_VARSA_DURDUR",
                     Static::getLangData(QStringLiteral("Sıfırlama yapıldığında gönderilmeyen belge varsa işlemi durdur"))));
    // This row and the next offer the same list but store under separate keys. Nothing in this
    // method ties the two selections together, so a parameter can be chosen in one and not in the
    // other.
    l.ekle(s.cokluSecim("SECILEN_BELGE_ISLEMI_PARAMETRELERI", t("belge_isleminde_sor"),
                        liste("BELGE_ISLEMI_PARAMETRE_TURLERI"), id, name));
    l.ekle(s.cokluSecim("ZORUNLU_BELGE_ISLEMI_PARAMETRELERI", t("zorunlu_belge_islemi_parametreleri"),
                        liste("BELGE_ISLEMI_PARAMETRE_TURLERI"), id, name));
    l.ekle(s.cokluSecim("EXTRE_GOSTERILECEK_SUTUNLAR", QStringLiteral("Ekstrede Gösterilecek Sütunlar"),
                        liste("EXTRE_GOSTERILECEK_SUTUNLAR_LISTE"), id, adi));
    l.ekle(s.cokluSecim("VARMI_FILTRELENECEK_SUTUNLAR", QStringLiteral("Ek Satır Eklerken Filtrelenecek Alanlar"),
                        liste("VARMI_FILTRELENECEK_SUTUNLAR"), id, adi));
    l.ekle(s.cokluSecim("OTO_SENK_YAPILACAK_ISLEMLER", t("oto_senk_yapilacak_islemler"),
                        liste("OTO_SENK_YAPILACAK_ISLEMLER"), id, name));
    // Offers just the currencies active at the time of the build; one that was stored earlier and
    // is no longer active is missing from the choices.
    l.ekle(s.secim("ISLEM_DOVIZ_TURU", t("islem_doviz_turu"), aktifDovizler(), QStringLiteral("DovizTipi"),
                   QStringLiteral("DovizAdi")));
    l.ekle(s.secim("LINEEXCTYP", t("doviz_gosterimi"), liste("DOVIZ_GOSTERIM_TURLERI"), id, name));
    l.ekle(s.sayi("ALIS_SATIS_FIYAT_LIMIT", t("fiyat_gosterim_limiti"), SistemAyarSatirlari::Etiket::Baslik, false));
    l.ekle(s.secim("DIGER_MALZEME_FISLERI_BIRIM_FIYAT", t("diger_malzeme_fisleri_fiyat_secenegi"),
                   liste("DIGER_MALZEME_FISLERI_FIYAT_TURLERI"), id, adi));
    l.ekle(s.sayi("ONDALIK_HANE_SAYISI", t("fiyat_hane_sayisi"), SistemAyarSatirlari::Etiket::Ipucu));
    l.ekle(s.anahtar("ARAMA_PARAMETRELERINI_KISITLA", t("arama_parametrelerini_kisitla")));
    l.ekle(SistemAyarSatirlari::acici(QStringLiteral("aramaParametreleri"),
                                      QStringLiteral("Arama Parametrelerinde Kullanılacak Alanlar"),
                                      QStringLiteral("Seçmek için tıklayınız"),
                                      [this] { [[maybe_unused]] auto g = aramaParametreleriAc(); }));
}
