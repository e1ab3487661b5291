/*
 * Builds one customer's detail screen as a title bar over five tabs, all fed from a single
 * customer row held in m_cari. The map tab shares that row by pointer and hands coordinates back
 * through a callback, which the address row then uses. The information rows are drawn at once with
 * a placeholder payment plan and redrawn when the constants have been read. The visit list is
 * fetched again from the current search text and filter whenever one of its triggers fires.
 * Dialogs, pages and lookups run as coroutines, and those that touch the page after a wait first
 * check through a QPointer that it still exists.
 */
#include "musteridetaypage.h"

#include "business/bllcarikart.h"
#include "business/bllresim.h"
#include "business/bllsabit.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "models/m_clcard.h"
#include "musteridetayback.h"
#include "musteriharitasekmesi.h"
#include "pages/musteri/crm/ziyaretlistesi.h"
#include "pages/musteri/crm/ziyaretyonetimpage.h"
#include "pages/ortak/resimpaneli.h"
#include "platform/platform.h"
#include "platform/urllauncher.h"
#include "ui/qwcaririskbilgileri.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegion>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

// Stands in for an empty value, so that a row keeps its height and its place in the list.
const QString kBos = QStringLiteral("- - -");

QString alan(const Json &cari, const char *anahtar) { return QevAlan::duzMetin(cari, anahtar); }
QString yoksa(const QString &metin, const QString &yerine) { return metin.isEmpty() ? yerine : metin; }

// The picture of the customer in a circle.
QWidget *yuvarlakResim(const Json &ref, int boyut)
{
    // A failed cast gives a plain empty widget instead, so callers can size, mask and insert the
    // result without a null check.
    auto *w = qobject_cast<QWidget *>(BllResim::resimGetirWidget(ref, 2, 150));
    if (!w)
        w = new QWidget;
    w->setFixedSize(boyut, boyut);
    // The mask is in the widget's own coordinates, so it fits only because the size was fixed to
    // the same value: 36 gives a circle 36 pixels across.
    w->setMask(QRegion(0, 0, boyut, boyut, QRegion::Ellipse));
    return w;
}

} // namespace

// A row that is not an object is replaced by an empty one, so *m_cari can be read as an object
// everywhere. The tabs are built before the first data calls at the end, because those write into
// widgets the tabs create.
MusteriDetayPage::MusteriDetayPage(Json cari, int ilkSekme, QWidget *parent)
    : QWidget(parent), m_cari(std::make_shared<Json>(cari.is_object() ? std::move(cari) : Json::object()))
{
    setObjectName(QStringLiteral("MusteriDetayPage"));
    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    const Json ref = QevAlan::deger(*m_cari, "LOGICALREF");

    QLabel *baslik = nullptr;
    QWidget *bar = QwUI::sayfaBasligi(this, QString(), &baslik);
    // The picture, the shortened title and the pencil need a horizontal layout to be placed in.
    // With another layout they are not made, and m_duzenle stays null.
    if (auto *yatay = qobject_cast<QHBoxLayout *>(bar->layout())) {
        // Each tap requests a new picture widget, as the small one is masked to a circle and
        // belongs to the title bar.
        auto *resim = new QwDokunmaAlani([this, ref] {
            auto *buyuk = qobject_cast<QWidget *>(BllResim::resimGetirWidget(ref, 2, 150));
            if (buyuk)
                [[maybe_unused]] auto g = QwDialogs().showImageDetail(this, buyuk);
        });
        resim->setObjectName(QStringLiteral("cariResmi"));
        auto *rv = new QVBoxLayout(resim);
        rv->setContentsMargins(0, 0, 0, 0);
        rv->addWidget(yuvarlakResim(ref, 36));
        yatay->insertWidget(yatay->indexOf(baslik), resim);
        // The title on one line, cut with an ellipsis.
        auto *kisa = new QwKisaEtiket(alan(*m_cari, "DEFINITION_"));
        kisa->setObjectName(QStringLiteral("baslik"));
        kisa->setStyleSheet(QStringLiteral("color:white;font-size:18px;font-weight:bold;"));
        // The layout hands back the old widget's item; it is ours to free.
        delete yatay->replaceWidget(baslik, kisa);
        // replaceWidget takes the label out of the layout but leaves the widget alive, so it has
        // to be removed separately.
        baslik->deleteLater();
        m_duzenle = QwUI::ikonDugmesi(QStringLiteral("duzenleButonu"), QwEkranIkonu::ikon(QStringLiteral("edit"), Qt::white, 24),
                                      Static::getLangData("duzenle"));
        connect(m_duzenle, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = duzenle(); });
        // The pencil needs both the right with the value 1 and a registered constructor for the
        // page it opens; otherwise it stays hidden.
        m_duzenle->setVisible(QevAlan::tamSayiMetinDahil(Yetki::ekleGuncelleYetkiAyarlari(), "MusteriGuncelle") == 1
                              && QwSayfaTablosu::kurucular().count(QStringLiteral("MusteriYonetimPage")) > 0);
        yatay->addWidget(m_duzenle);
    }
    dis->addWidget(bar);

    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    m_sekmeler->setDocumentMode(true);
    const QColor renk = QwTema::anaRenk();
    // The order of the calls to this helper fixes the tab indexes 0 to 4, which the "tab" argument
    // and the clamp below depend on. A new tab in the middle shifts the ones after it.
    auto sekme = [&](QWidget *w, const char *ikon, const char *anahtar) {
        m_sekmeler->addTab(w, QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk), Static::getLangData(anahtar));
    };
    // qwKayanListe sets m_bilgiListe through its reference parameter; the next line and
    // bilgileriCiz() use that layout.
    sekme(qwKayanListe(m_bilgiListe, 0), "person", "bilgiler");
    m_bilgiListe->addStretch(1);
    sekme(ziyaretSekmesi(), "phone", "crm");
    ResimPaneliAyari r;
    r.tur = 2;
    r.kaynakRef = ref;
    r.duzenlenebilir = true;
    r.silmeSorusu = Static::getLangData("silme_sor");
    m_resimler = new ResimPaneli(std::move(r));
    sekme(m_resimler, "camera", "resimler");
    {
        QVBoxLayout *risk = nullptr;
        QScrollArea *kayan = qwKayanListe(risk, 0);
        // A customer without a readable reference is passed on as -1.
        risk->addWidget(new QwCariRiskBilgileri(QevAlan::tamSayiMetinDahil(ref).value_or(-1)));
        risk->addStretch(1);
        sekme(kayan, "error", "durum");
    }
    m_harita = new MusteriHaritaSekmesi(m_cari);
    // Until this callback has run, m_koordinatlar is empty. It is set before the tab can be shown,
    // since showing the tab is what starts the map.
    m_harita->setKoordinatlarOkundu([this](const std::vector<double> &k) { m_koordinatlar = k; });
    sekme(m_harita, "map", "harita");
    // Done after all five tabs exist, because QTabWidget ignores an index that has no tab. Out of
    // range values go to the nearest end: 7 opens tab 4, -1 opens tab 0.
    m_sekmeler->setCurrentIndex(std::clamp(ilkSekme, 0, 4));
    dis->addWidget(m_sekmeler, 1);

    // The first drawing does not wait for the payment plan; the call after it redraws the rows if
    // a plan is found.
    bilgileriCiz();
    [[maybe_unused]] auto g = odemePlanBilgisiAyarla();
    ziyaretleriGetir();
}

MusteriDetayPage::~MusteriDetayPage() = default;

MusteriDetayPage *MusteriDetayPage::argumanlardan(const Json &a)
{
    // Without a customer object no page is made and the result is null, so the caller has to check
    // it.
    const Json &cari = QevAlan::deger(a, "cari");
    if (!cari.is_object()) {
        qWarning().noquote() << "Müşteri detayı açılamadı: müşteri yok.";
        return nullptr;
    }
    return new MusteriDetayPage(cari, int(QevAlan::tamSayiMetinDahil(a, "tab").value_or(0)));
}

// Works only from its arguments. The position of each entry matters: bilgileriCiz() picks the icon
// and the tap action by index, so an entry added or moved here needs the same change there.
std::vector<MusteriDetayPage::BilgiSatiri> MusteriDetayPage::bilgiSatirlari(const Json &c, const Json &plan)
{
    const QString belirtilmemis = Static::getLangData("belirtilmemis");
    const QString ozel = Static::getLangData("ozel_kod");
    const QString telefon = Static::getLangData("telefon");
    // Some parts get their placeholder here, because the joined text is never empty: "A1" with no
    // second special code gives "A1  |  - - -". Single fields such as the contact or a telephone
    // may stay empty and get theirs when the row is drawn.
    return {
        {yoksa(alan(c, "DEFINITION_"), belirtilmemis) + QLatin1Char(' ') + alan(c, "DEFINITION2"),
         yoksa(alan(c, "CODE"), belirtilmemis)},
        {alan(c, "INCHARGE"), Static::getLangData("yetkili")},
        {alan(c, "ADDR1") + QStringLiteral(" | ") + alan(c, "DISTRICT") + QStringLiteral(" | ") + alan(c, "TOWN")
             + QStringLiteral(" | ") + alan(c, "CITY"),
         Static::getLangData("adres")},
        {alan(c, "TELNRS1"), telefon + QStringLiteral(" 1")},
        {alan(c, "TELNRS2"), telefon + QStringLiteral(" 2")},
        {alan(c, "EMAILADDR"), Static::getLangData("e_posta")},
        {alan(c, "CYPHCODE"), Static::getLangData("yetki_kodu")},
        {alan(plan, "CODE") + QStringLiteral(" - ") + alan(plan, "DEFINITION_"), QStringLiteral("Ödeme planı")},
        {yoksa(alan(c, "TAXNR"), kBos) + alan(c, "TCKNO"),
         Static::getLangData("vergi_dairesi") + QStringLiteral(" / ") + Static::getLangData("kimlik_numarasi")},
        {yoksa(alan(c, "SPECODE"), kBos) + QStringLiteral("  |  ") + yoksa(alan(c, "SPECODE2"), kBos),
         ozel + QStringLiteral(" / ") + ozel + QStringLiteral(" 2")},
    };
}

// Builds a complete new content widget on each call and then puts it into the scroll list, so it
// can be called again whenever the row data or m_odemePlani has changed.
void MusteriDetayPage::bilgileriCiz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("bilgiler"));
    auto *kolon = new QVBoxLayout(icerik);
    kolon->setContentsMargins(0, 0, 0, 0);
    kolon->setSpacing(0);
    const QColor renk = QwTema::anaRenk();
    int sira = 0;
    // Adds one row and numbers it from 1: the shipping addresses become "satir1" and the entries
    // of bilgiSatirlari() "satir2" to "satir11". A divider goes before each row except the first.
    auto satir = [&](const char *ikon, const QString &baslik, const QString &alt, std::function<void()> eylem,
                     bool vurgulu = false) {
        if (sira > 0)
            kolon->addWidget(QwUI::ayrac());
        auto *w = new QwDokunmaAlani(std::move(eylem));
        w->setObjectName(QStringLiteral("satir%1").arg(++sira));
        // The selector uses the object name, so the background colours the row and not its child
        // labels; the name must therefore be set first. HexArgb keeps the alpha part, which the
        // default colour name would drop.
        if (vurgulu)
            w->setStyleSheet(QStringLiteral("#%1{background:%2;}").arg(w->objectName(), QColor::fromRgba(Static::renkGetirOpacity().value).name(QColor::HexArgb)));
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(16, 8, 16, 8);
        auto *i = new QLabel;
        i->setPixmap(QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk, 24).pixmap(24, 24));
        h->addWidget(i);
        auto *v = new QVBoxLayout;
        v->setSpacing(2);
        auto *b = new QLabel(yoksa(baslik, kBos));
        b->setObjectName(QStringLiteral("baslik"));
        b->setWordWrap(true);
        v->addWidget(b);
        if (!alt.isEmpty()) {
            auto *a = new QLabel(alt);
            a->setObjectName(QStringLiteral("alt"));
            a->setStyleSheet(QStringLiteral("color:#757575;"));
            v->addWidget(a);
        }
        h->addLayout(v, 1);
        kolon->addWidget(w);
    };
    satir("home_work", QStringLiteral("Sevk adresleri"), QString(), [this] { [[maybe_unused]] auto g = sevkAdresleri(); },
          true);
    const std::vector<BilgiSatiri> satirlar = bilgiSatirlari(*m_cari, m_odemePlani);
    // Runs parallel to bilgiSatirlari(): ten icons for ten entries. The loop is bounded by the
    // entries alone, so a further entry without an icon would read past this array.
    const char *ikonlar[] = {"person", "person_outline", "map", "phone", "phone", "mail", "security", "payment",
                             "description", "category"};
    for (size_t i = 0; i < satirlar.size(); ++i) {
        std::function<void()> eylem;
        // Index 2 is the address, 3 and 4 are the telephones. The other rows pass on an empty
        // function.
        if (i == 2)
            eylem = [this] { adreseGit(); };
        else if (i == 3 || i == 4) {
            // The number is copied into the action, so the tap does not depend on the local row
            // data of this drawing.
            const QString numara = alan(*m_cari, i == 3 ? "TELNRS1" : "TELNRS2");
            eylem = [this, numara] { [[maybe_unused]] auto g = telefonAra(numara); };
        }
        satir(ikonlar[i], satirlar[i].baslik, satirlar[i].alt, std::move(eylem));
    }
    kolon->addStretch(1);
    // m_bilgiIcerik is passed along with the new widget, so the list can tell the content of the
    // previous drawing from the new one.
    qwListeIcerigiKoy(m_bilgiListe, m_bilgiIcerik, icerik);
}

QCoro::Task<void> MusteriDetayPage::odemePlanBilgisiAyarla()
{
    // The page can be closed while the constants are being read; self turns null then, and no
    // member may be touched.
    QPointer<MusteriDetayPage> self(this);
    BllSabit sabit;
    const M_SABIT_MODEL sabitler = co_await sabit.sabitleriGetir();
    if (!self)
        co_return;
    const std::optional<qint64> plan = QevAlan::tamSayiMetinDahil(*m_cari, "PAYMENTREF");
    if (!plan || !sabitler.odemePlanlari || !sabitler.odemePlanlari->is_array())
        co_return;
    // Both sides are optionals, but plan is known to hold a value here, so an entry without a
    // readable LOGICALREF cannot match. The first match ends the search; with none, the "--"
    // placeholders stay.
    for (const Json &p : *sabitler.odemePlanlari)
        if (QevAlan::tamSayiMetinDahil(p, "LOGICALREF") == plan) {
            // Stored before the redraw, since bilgileriCiz() reads the plan from the member.
            m_odemePlani = p;
            bilgileriCiz();
            co_return;
        }
}

// The number is taken by value: the coroutine goes on after the caller's argument may be gone.
QCoro::Task<void> MusteriDetayPage::telefonAra(QString numara)
{
    numara = numara.trimmed();
    if (numara.isEmpty())
        co_return;
    QPointer<MusteriDetayPage> self(this);
    const std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const QString baslik = Static::getLangData("Ara");
    const QString soru = numara + QLatin1Char(' ') + Static::getLangData("aranacak_eminmisiniz");
    const bool evet = co_await dialogs->showAlert(this, baslik, soru, true);
    if (!self || !evet)
        co_return;
    // Only the number goes into the address: its digits, with the leading "+".
    QString aranacak;
    // A "+" counts only before the first digit kept: "+1 (23) 4-5" becomes "+12345", and "12+3"
    // becomes "123".
    for (const QChar ch : numara)
        if (ch.isDigit() || (ch == QLatin1Char('+') && aranacak.isEmpty()))
            aranacak += ch;
    // Text without a digit leaves nothing to call, although the question was already confirmed.
    if (aranacak.isEmpty() || aranacak == QLatin1String("+"))
        co_return;
    Platform::get<UrlLauncher>().launch(QStringLiteral("tel://") + aranacak);
}

// Passes both the coordinates and the row, as the coordinates are empty until the map tab has
// reported them.
void MusteriDetayPage::adreseGit() { MusteriDetayBack::konumaGit(m_koordinatlar, *m_cari); }

QCoro::Task<void> MusteriDetayPage::duzenle()
{
    // The card is read again by its PK_ID instead of passing on m_cari; without a matching row
    // nothing opens.
    RepositoryGetAllArgs a;
    a.entity = Json{{"PK_ID", QevAlan::deger(*m_cari, "PK_ID")}};
    const auto satirlar = BllCariKart().getAll(a);
    if (!satirlar || satirlar->empty())
        co_return;
    // The conversion can fail; then the error is logged and the form stays closed.
    const RecordRead<M_CLCARD> kart = M_CLCARD::fromJson(satirlar->front());
    if (!kart) {
        qWarning().noquote() << "Cari kartı okunamadı:" << kart.error();
        co_return;
    }
    const Json argumanlar{{"cari", kart->toJson()}};
    QWidget *sayfa = QwSayfaTablosu::sayfa(QStringLiteral("MusteriYonetimPage"), argumanlar);
    if (!sayfa)
        co_return;
    auto acilis = Ortak::navPush(this, sayfa);
    // Nothing of the page is used after this wait, so no QPointer is needed here.
    co_await std::move(acilis);
}

QCoro::Task<void> MusteriDetayPage::sevkAdresleri()
{
    const Json argumanlar{{"cari", *m_cari}, {"mod", 1}};
    QWidget *sayfa = QwSayfaTablosu::sayfa(QStringLiteral("MusteriSevkAdresleriPage"), argumanlar);
    if (!sayfa)
        co_return;
    // The dialog service lives in the coroutine's frame, which keeps it alive until the modal page
    // has closed.
    const std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    co_await dialogs->showPageInModal(this, sayfa);
}

// ---- visits -------------------------------------------------------------------------------

QWidget *MusteriDetayPage::ziyaretSekmesi()
{
    auto *w = new QWidget;
    auto *kolon = new QVBoxLayout(w);
    kolon->setContentsMargins(0, 0, 0, 0);
    // Shared by the search bar and ziyaretleriGetir(), which reads the text from here; that is why
    // the submit handler can ignore its argument.
    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.onSubmit = [this](const QString &) { ziyaretleriGetir(); };
    const QColor renk = QwTema::anaRenk();
    s.iconItems = {QwSearchIconItem{QwEkranIkonu::ikon(QStringLiteral("add"), renk, 24), renk, QStringLiteral("yeniKayit"), QString::fromUtf8("Yeni kayıt")},
                   QwSearchIconItem{QwEkranIkonu::ikon(QStringLiteral("filter"), renk, 24), renk, QStringLiteral("filtre"), Static::getLangData("filtre")}};
    // The ids must equal those given to the icon items above; an unknown id does nothing.
    s.onIconItem = [this](const QString &id) {
        if (id == QLatin1String("yeniKayit"))
            [[maybe_unused]] auto g = yeniZiyaret();
        else if (id == QLatin1String("filtre"))
            [[maybe_unused]] auto g = ziyaretFiltresi();
    };
    auto *bar = new QwSearchBar(s);
    bar->setObjectName(QStringLiteral("aramaCubugu"));
    kolon->addWidget(bar);
    m_ziyaretler = new ZiyaretListesi(this);
    m_ziyaretler->setObjectName(QStringLiteral("ziyaretler"));
    kolon->addWidget(m_ziyaretler, 1);
    return w;
}

void MusteriDetayPage::ziyaretleriGetir()
{
    // The request is put together anew from the current filter, text and customer on each call, so
    // callers change the state first and then call this. It needs m_aranan and m_ziyaretler, which
    // ziyaretSekmesi() creates.
    CrmListeArgs a;
    a.turler = ZiyaretFiltresi::liste(*m_filtre.turler);
    a.cariId = QevAlan::tamSayiMetinDahil(*m_cari, "LOGICALREF").value_or(-1);
    a.aranan = m_aranan->text();
    a.tarih1 = m_filtre.tarih1;
    a.tarih2 = m_filtre.tarih2;
    a.durumlar = ZiyaretFiltresi::liste(*m_filtre.durumlar);
    a.kullaniciID = -1;
    a.unvan = false;
    QPointer<MusteriDetayPage> self(this);
    // The list keeps this function with the request and may run it later, so it holds a QPointer
    // rather than the bare page. Running it issues a whole new request.
    a.degisti = [self] {
        if (self)
            self->ziyaretleriGetir();
    };
    [[maybe_unused]] auto g = m_ziyaretler->yukle(std::move(a));
}

QCoro::Task<void> MusteriDetayPage::ziyaretFiltresi()
{
    QPointer<MusteriDetayPage> self(this);
    const QString baslik = Static::getLangData("durum");
    auto sayfa = m_filtre.ac(this, baslik, Json());
    // The list is fetched again once this wait ends, whatever the user did there, because no
    // result is looked at.
    co_await std::move(sayfa);
    if (self)
        ziyaretleriGetir();
}

QCoro::Task<void> MusteriDetayPage::yeniZiyaret()
{
    QPointer<MusteriDetayPage> self(this);
    const std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    auto *form = new ZiyaretYonetimPage(nullptr, *m_cari);
    // The form's outcome is not examined either: the visits are read again after it closes, saved
    // or not.
    co_await dialogs->showPageInModal(this, form);
    if (self)
        ziyaretleriGetir();
}
