/*
 * Shows one gas-cylinder card with its life-cycle movements, edits or deletes it, and opens two
 * kinds of detail page from a movement row. Each page builds its widgets in the constructor and
 * then starts a coroutine that asks the server, stores the answer in members and redraws from
 * them. Redrawing empties a body widget and fills it again, so the body's layout must exist before
 * the first draw. The coroutines hold a QPointer to their page and test it after a request,
 * because the page can be closed while the request runs. The loading coroutines end with a signal
 * on success and on failure alike.
 */
#include "tupkimlikkartidetaypage.h"

#include "business/blltupkimlikkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/nivro/tup_gaz_islem/tup_gaz_tyd_raporlar/tydraporlarback.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_yonetim/tupkimlikkartiyonetimpage.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "pages/nivro/tup_kimlik_karti/tupkimlikkartiback.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwtable.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using namespace TupKartYardimci;

// A card's date as dd.MM.yyyy; today when it has none.
QString kartGunuMetni(const Json &kart, const char *alan)
{
    // Three readings are tried in turn, the app's own stored form first, then ISO with
    // milliseconds, then plain ISO; the first valid one wins. A text such as 2024-03-05T00:00:00
    // thus comes out as 05.03.2024. A missing field becomes an empty text, which ends as nullopt.
    const QString t = toQString(QevAlan::metin(kart, alan).value_or(std::string()));
    QDateTime d = QevLocalStorage::tarihOku(t);
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODate);
    return Ortak::formatDatetime(d.isValid() ? std::optional<QDateTime>(d) : std::nullopt);
}

// An entry: the icon, the value as the title, the label bold under it; `dokun` runs on a tap.
QWidget *bilgiSatiri(const QString &baslik, const QString &alt, const QString &ikon, std::function<void()> dokun = {})
{
    // Both texts come value first, label second. Callers that pass no `dokun` hand over an empty
    // function, so such an entry has nothing to run on a tap.
    auto *w = new QwDokunmaAlani(std::move(dokun));
    w->setObjectName(QStringLiteral("giris"));
    auto *h = new QHBoxLayout(w);
    auto *i = new QLabel;
    i->setPixmap(QwEkranIkonu::ikon(ikon, turuncu()).pixmap(24, 24));
    h->addWidget(i);
    auto *c = new QVBoxLayout;
    c->setSpacing(0);
    c->addWidget(QwUI::etiket(QStringLiteral("girisDegeri"), baslik));
    c->addWidget(QwUI::etiket(QStringLiteral("girisBasligi"), alt, QStringLiteral("font-weight:600;")));
    h->addLayout(c, 1);
    return w;
}

// The scroll area takes ownership of `icerik`. Because it is resizable, the content follows the
// width of the view, and entries added on a later redraw are laid out without setting a size by
// hand.
QScrollArea *kaydirmaAlani(QWidget *icerik)
{
    auto *a = new QScrollArea;
    a->setFrameShape(QFrame::NoFrame);
    a->setWidgetResizable(true);
    a->setWidget(icerik);
    return a;
}
} // namespace

// The delete does not use a client owned by the page, so closing the page during the request does
// not destroy the client that is sending it.
QevHttp &TupKimlikKartiDetayPage::silmeIstemcisi() { return TupKartYardimci::surecIstemcisi(); }

QWidget *TupKimlikKartiDetayPage::argumanlardan(const Json &a)
{
    // `tab` may be a number or a number written as text, and counts as 0 when absent. A `tkk` that
    // is not a map is turned into an empty card by the constructor, so the page opens with blank
    // entries.
    return new TupKimlikKartiDetayPage(QevAlan::deger(a, "tkk"), int(QevAlan::tamSayiMetinDahil(a, "tab").value_or(0)));
}

std::vector<std::pair<QString, QString>> TupKimlikKartiDetayPage::genelBilgiler(const Json &k)
{
    // The position of each entry matters: genelCiz() groups them by index, counted from 0, so
    // inserting or moving one means adjusting its `uclu` ranges as well. The pairs are (label,
    // value), the reverse of girisler() in the two detail pages. The two test dates share entry 8,
    // so a tap on it copies both.
    return {
        {QString::fromUtf8("Bağlı Stok"), alanMetni(k, "TUP_STOK_ADI")},
        {QString::fromUtf8("Barkod Numarası"), alanMetni(k, "SERI_NO")},
        {QString::fromUtf8("Üretici Seri No"), alanMetni(k, "SERI_NO_URETICI")},
        {QString::fromUtf8("Bakanlık Seri No"), alanMetni(k, "SERI_NO_SANBAK")},
        {QStringLiteral("Entegre Seri No"), alanMetni(k, "SERI_NO_ENT")},
        {QString::fromUtf8("Tüp Sahibi"), alanMetni(k, "TUP_SAHIBI")},
        {QString::fromUtf8("Son Durum Müşteri"), alanMetni(k, "SON_DURUM_MUSTERI")},
        {QString::fromUtf8("Üretim Tarihi"), kartGunuMetni(k, "URETIM_TARIHI")},
        {QStringLiteral("STT  -  GTT"), kartGunuMetni(k, "SON_TEST_TARIHI") + QStringLiteral("   -   ") + kartGunuMetni(k, "GELECEK_TEST_TARIHI")},
        {QStringLiteral("Son Hareket"), alanMetni(k, "HAREKET_DURUM_ADI")},
        {QString::fromUtf8("Üretici Firma"), alanMetni(k, "URETICI_FIRMA_UNVAN")},
        {QStringLiteral("Son Durum Depo"), alanMetni(k, "SON_DURUM_DEPO")},
        {QString::fromUtf8("İşletme Basıncı"), alanMetni(k, "ISLETME_BASINCI")},
        {QString::fromUtf8("Test Basıncı"), alanMetni(k, "TEST_BASINCI")},
        {QStringLiteral("Standart No"), alanMetni(k, "STANDART_NO")},
        {QStringLiteral("Pi Kontrol"), alanMetni(k, "PI_KONTROL")},
        {QString::fromUtf8("Et Kalınlığı"), alanMetni(k, "TUP_ET_KALINLIGI")},
        {QString::fromUtf8("Ağırlık"), alanMetni(k, "TUP_AGIRLIK")},
        {QStringLiteral("Hacim"), alanMetni(k, "TUP_SU_HACMI")},
        {QStringLiteral("Son Test Firma"), alanMetni(k, "SON_TEST_YAPAN_KURULUS")},
        {QStringLiteral("Ek Barkod"), alanMetni(k, "EK_BARKOD")},
    };
}

// m_kart is made an object here whatever was passed in, so the later field reads always work on a
// map.
TupKimlikKartiDetayPage::TupKimlikKartiDetayPage(Json tkk, int sekme, QWidget *parent)
    : QWidget(parent), m_rapor(std::make_unique<TupYasamDongusuRaporlarBack>()),
      m_kart(tkk.is_object() ? std::move(tkk) : Json::object())
{
    setObjectName(QStringLiteral("TupKimlikKartiDetayPage"));
    m_rapor->http = std::make_shared<QevHttp>();
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, QString::fromUtf8("Tüp Kimlik Kartı Detay"));
    auto *h = qobject_cast<QHBoxLayout *>(baslik->layout());
    if (h)
        h->addStretch(1);
    // Without this right the button is never created and m_sil stays null, so callers of
    // silButonu() must expect a null pointer.
    if (Yetki::hakVar("NIVRO", "TUP_KIMLIK_KARTI_GAZ_KULLANIM_SILEBILSIN")) {
        m_sil = QwUI::ikonDugmesi(QStringLiteral("silButonu"), QwEkranIkonu::ikon(QStringLiteral("delete_sweep"), Qt::white),
                                  QStringLiteral("Sil"));
        connect(m_sil, &QToolButton::clicked, this, [this] { QevGorev::baslat(tupSilMetod()); });
        if (h)
            h->addWidget(m_sil);
    }
    m_duzenle = QwUI::ikonDugmesi(QStringLiteral("duzenleButonu"), QwEkranIkonu::ikon(QStringLiteral("edit"), Qt::white),
                                  QString::fromUtf8("Düzenle"));
    connect(m_duzenle, &QToolButton::clicked, this, [this] { QevGorev::baslat(duzenle()); });
    if (h)
        h->addWidget(m_duzenle);
    v->addWidget(baslik);

    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    m_genel = new QWidget;
    // The tab bodies get their vertical layouts now because genelCiz() and hareketlerCiz() cast
    // layout() to QVBoxLayout without testing it.
    new QVBoxLayout(m_genel);
    m_hareketler = new QWidget;
    new QVBoxLayout(m_hareketler);
    m_sekmeler->addTab(kaydirmaAlani(m_genel), QStringLiteral("Genel Bilgiler"));
    m_sekmeler->addTab(kaydirmaAlani(m_hareketler), QStringLiteral("Hareketler"));
    // Any tab number other than 1 falls back to the first tab.
    m_sekmeler->setCurrentIndex(sekme == 1 ? 1 : 0);
    v->addWidget(m_sekmeler, 1);
    // The first tab needs only the card and is drawn at once. The movements tab starts empty and
    // is filled when the request started below is answered.
    genelCiz();
    hareketlerCiz(Json::array());
    QevGorev::baslat(tupHareketleriGetir());
}

// Defined here and not in the header, where TupYasamDongusuRaporlarBack is only declared: the
// unique_ptr needs the complete type to delete it.
TupKimlikKartiDetayPage::~TupKimlikKartiDetayPage() = default;

void TupKimlikKartiDetayPage::kopyala(const QString &deger)
{
    if (QClipboard *c = QApplication::clipboard())
        c->setText(deger);
}

void TupKimlikKartiDetayPage::genelCiz()
{
    // Also called after an edit, so the old entries are removed first; otherwise the card would be
    // listed twice.
    temizle(m_genel);
    auto *v = static_cast<QVBoxLayout *>(m_genel->layout());
    const auto bilgiler = genelBilgiler(m_kart);
    // The width is read at the moment of drawing. Up to 800 pixels every entry gets its own row.
    const bool genis = width() > 800;
    // Entries 1-3, 12-14, 15-17 and 18-20 stand in rows of three.
    const std::vector<std::pair<size_t, size_t>> uclu = {{1, 4}, {12, 15}, {15, 18}, {18, 21}};
    QPointer<TupKimlikKartiDetayPage> self(this);
    // This lambda may capture by reference because it is used only inside this method. The tap
    // handler it creates lives as long as the entry, so it holds its own copy of the text and a
    // guarded pointer to the page.
    auto ekle = [&](size_t i) -> QWidget * {
        const QString d = bilgiler[i].second;
        return bilgiSatiri(d, bilgiler[i].first, QStringLiteral("category"), [self, d] {
            if (self)
                self->kopyala(d);
        });
    };
    // `i` advances by a whole group or by one. In a wide page entry 0 stands alone, then 1, 2 and
    // 3 share a row and `i` jumps to 4; in a narrow page `i` goes 1, 2, 3 and the ranges are
    // ignored.
    for (size_t i = 0; i < bilgiler.size();) {
        auto u = std::find_if(uclu.begin(), uclu.end(), [i](const auto &p) { return p.first == i; });
        if (u != uclu.end() && genis) {
            auto *g = new QHBoxLayout;
            for (size_t j = u->first; j < u->second; ++j)
                g->addWidget(ekle(j), 1);
            v->addLayout(g);
            i = u->second;
        } else {
            v->addWidget(ekle(i));
            ++i;
        }
        v->addWidget(QwUI::ayrac());
    }
    v->addStretch(1);
}

QCheckBox *TupKimlikKartiDetayPage::seriBazliKutusu() const
{
    // Null while no group is drawn, since the box is created together with the first group.
    return m_hareketler->findChild<QCheckBox *>(QStringLiteral("seriBazli"));
}

QList<QwTable *> TupKimlikKartiDetayPage::tablolar() const
{
    QList<QwTable *> l;
    // Tables marked by hareketlerCiz() belong to an earlier drawing and are left out, so the
    // result holds only the tables now shown.
    for (QwTable *t : m_hareketler->findChildren<QwTable *>())
        if (!t->property("silinecek").toBool())
            l << t;
    return l;
}

void TupKimlikKartiDetayPage::hareketlerCiz(Json gruplar)
{
    // An old table that is still a child of m_hareketler after the clearing would be found by
    // tablolar() next to the new ones; the mark tells them apart. The old box loses its name for
    // the same reason, so that seriBazliKutusu() finds the new one.
    for (QwTable *t : m_hareketler->findChildren<QwTable *>())
        t->setProperty("silinecek", true);
    if (QCheckBox *k = seriBazliKutusu())
        k->setObjectName(QString());
    temizle(m_hareketler);
    auto *v = static_cast<QVBoxLayout *>(m_hareketler->layout());
    QPointer<TupKimlikKartiDetayPage> self(this);
    bool ilk = true;
    // An empty array draws neither the box nor a table. The box stands once, above the first
    // group.
    for (Json &grup : gruplar) {
        if (ilk) {
            auto *satir = new QWidget;
            satir->setStyleSheet(QStringLiteral("background:#EEEEEE;"));
            auto *h = new QHBoxLayout(satir);
            auto *k = new QCheckBox(QString::fromUtf8("Seri No Bazlı Hareketler"));
            k->setObjectName(QStringLiteral("seriBazli"));
            k->setStyleSheet(QStringLiteral("font-weight:600;color:grey;"));
            // Set before the signal is connected. A new box is unchecked, so checking it emits
            // toggled; if that reached setSeriBazli(), each drawing would start a new load, and
            // each load a new drawing.
            k->setChecked(m_seriBazli);
            connect(k, &QCheckBox::toggled, this, [self](bool acik) {
                if (self)
                    self->setSeriBazli(acik);
            });
            h->addWidget(k);
            v->addWidget(satir);
            ilk = false;
        }
        auto *bas = new QWidget;
        auto *bh = new QHBoxLayout(bas);
        auto *i = new QLabel;
        i->setPixmap(QwEkranIkonu::ikon(QStringLiteral("category"), turuncu()).pixmap(24, 24));
        bh->addWidget(i);
        bh->addWidget(QwUI::etiket(QStringLiteral("grupSerisi"), alanMetni(grup, "TUP_SERI"), QStringLiteral("font-weight:600;")), 1);
        v->addWidget(bas);
        QwTable::Secenekler s;
        // Titles and keys are parallel lists of eight in the same order; a column must be added or
        // removed in both.
        s.titles = {QString::fromUtf8("İşlem Tarihi"), QString::fromUtf8("Tüp Stok Adı"), QStringLiteral("Seri No"),
                    QString::fromUtf8("Müşteri"), QStringLiteral("Hareket"), QString::fromUtf8("Tüp Sahibi"),
                    QStringLiteral("Kaynak Depo"), QStringLiteral("Hedef Depo")};
        s.keys = {QStringLiteral("ISLEM_TARIHI"), QStringLiteral("TUP_STOK_ADI"), QStringLiteral("!TUP_SERI!"),
                  QStringLiteral("MUSTERI"),       QStringLiteral("HAREKET_ADI"),  QStringLiteral("TUP_SAHIBI_UNVAN"),
                  QStringLiteral("ISLEM_CIKIS_DEPO"), QStringLiteral("ISLEM_HEDEF_DEPO")};
        // The group's movements are moved into its table, not copied.
        s.rows = std::make_shared<std::vector<Json>>();
        // A group that is not a map, or has no DETAYLAR array, still gets its heading and a table
        // without rows.
        if (grup.is_object()) {
            const auto detay = grup.find("DETAYLAR");
            if (detay != grup.end() && detay->is_array()) {
                s.rows->reserve(detay->size());
                for (Json &satir : *detay)
                    s.rows->push_back(std::move(satir));
            }
        }
        // The table can outlive neither check nor page by assumption, so the handler tests the
        // guarded pointer before it starts the coroutine.
        s.onRowTap = [self](const Json &satir) {
            if (self)
                QevGorev::baslat(self->hareketAc(satir));
        };
        auto *t = new QwTable(s);
        t->setObjectName(QStringLiteral("hareketTablosu"));
        v->addWidget(t);
    }
    v->addStretch(1);
}

void TupKimlikKartiDetayPage::hareketleriGoster(Json gruplar)
{
    // Anything that is not an array is drawn as no groups, which clears the tab.
    hareketlerCiz(gruplar.is_array() ? std::move(gruplar) : Json::array());
}

void TupKimlikKartiDetayPage::setSeriBazli(bool acik)
{
    // The flag is stored first because the request reads it; the box of the next drawing takes its
    // state from it too.
    m_seriBazli = acik;
    QevGorev::baslat(tupHareketleriGetir());
}

QCoro::Task<void> TupKimlikKartiDetayPage::tupHareketleriGetir()
{
    QPointer<TupKimlikKartiDetayPage> self(this);
    TupGazRaporlarSecenekleri s;
    // A card without an ID asks with -1. The serial number goes along only in serial mode;
    // otherwise it is sent empty and the ID alone names the cylinder.
    s.tkkID = QevAlan::tamSayiMetinDahil(m_kart, "ID").value_or(-1);
    s.seriNo = m_seriBazli ? alanMetni(m_kart, "SERI_NO") : QString();
    auto istek = m_rapor->tupGazRaporlar(s);
    std::optional<Json> gruplar = co_await std::move(istek);
    if (!self)
        co_return;
    // No value means the request failed, and the tables already shown stay as they are. The signal
    // comes before the dialog so that listeners need not wait for the user to close it, and no
    // member is touched after that wait.
    if (!gruplar) {
        Q_EMIT hareketlerYuklendi();
        const auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    hareketleriGoster(std::move(*gruplar));
    Q_EMIT hareketlerYuklendi();
}

QCoro::Task<void> TupKimlikKartiDetayPage::hareketAc(Json satir)
{
    // Read before `satir` is moved into one of the pages. Types other than 102 and 12 have no
    // detail page, so the tap ends without opening anything.
    const qint64 tur = QevAlan::tamSayiMetinDahil(satir, "HAREKET_TIPI").value_or(0);
    QWidget *sayfa = nullptr;
    if (tur == 102)
        sayfa = new TupKimlikKartiMuayeneDetay(std::move(satir));
    else if (tur == 12)
        sayfa = new TkkDolumIzlenebilirlikPage(std::move(satir));
    if (!sayfa)
        co_return;
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, sayfa);
    co_await std::move(modal);
}

QCoro::Task<void> TupKimlikKartiDetayPage::duzenle()
{
    QPointer<TupKimlikKartiDetayPage> self(this);
    auto *form = new TupKimlikKartiYonetimPage(m_kart);
    // The form works on this card: its changes are this page's too.
    connect(form, &TupKimlikKartiYonetimPage::kartDegisti, this, [self](const Json &k) {
        // The form reports through a signal and may do so more than once; each time the card is
        // replaced and the first tab redrawn. The movements are not loaded again.
        if (self) {
            self->m_kart = k;
            self->genelCiz();
        }
    });
    auto git = Ortak::navPush(this, form);
    co_await std::move(git);
}

QCoro::Task<void> TupKimlikKartiDetayPage::tupSilMetod()
{
    // Ignores a click while a delete request is running. The flag is set once the user has agreed
    // and cleared when the answer is in, whatever its code.
    if (m_siliniyor)
        co_return;
    QPointer<TupKimlikKartiDetayPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto soru = dialogs->showAlert(this, QString::fromUtf8("Uyarı"),
                                   QString::fromUtf8("Seçilen tüp kaydını silmek istediğinize emin misiniz?"), true);
    const bool evet = co_await std::move(soru);
    // The page may have gone while the question was open, so the pointer is tested before
    // m_siliniyor is written.
    if (!self || !evet)
        co_return;
    m_siliniyor = true;
    // Kept in a local so that the server request and the local delete after it name the same card,
    // even if m_kart changes during the wait.
    const Json id = QevAlan::deger(m_kart, "ID");
    Json form = Json::object();
    form["tkkID"] = toStd(QevAlan::duzMetin(id));
    auto istek = silmeIstemcisi().httpPost(QStringLiteral("/TupKimlikKarti/TupKimlikKartiSil"), form);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    m_siliniyor = false;
    // 99 shows the error dialog, 1 means deleted. With another code the page stays open and the
    // local record is kept.
    const int kod = TupKimlikKartiBack::sonucKodu(sonuc);
    if (kod == 99) {
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    if (kod != 1)
        co_return;
    // Started without waiting, so the local delete and the change of page go on while the message
    // is shown.
    QevGorev::baslat(dialogs->snackBar(QString::fromUtf8("Uyarı"), QString::fromUtf8("Tüp kaydı başarılı bir şekilde silindi!"), 2000));
    // The server has already deleted the card, so a failure here is only logged and the user still
    // goes on to the list.
    if (auto r = BllTupKimlikKarti().delete_(Json{{"ID", id}}); !r)
        qWarning().noquote() << "Silinen tüp kartı yerelden silinemedi:" << r.error();
    const Json a{{"secici", 0}, {"hazirKartlar", nullptr}, {"listeTuru", "tupListesi"}};
    auto git = QwSayfaModali::it(*dialogs, this, QStringLiteral("TupKimlikKartlariPage"), a);
    co_await std::move(git);
}

// ---- Filling traceability --------------------------------------------------------------

TkkDolumIzlenebilirlikPage::TkkDolumIzlenebilirlikPage(Json satir, QWidget *parent)
    : QWidget(parent), m_http(std::make_shared<QevHttp>()), m_satir(std::move(satir))
{
    setObjectName(QStringLiteral("TkkDolumIzlenebilirlikPage"));
    setMinimumWidth(360);
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::baslikCubugu(alanMetni(m_satir, "TUP_SERI")));
    m_govde = new QWidget;
    new QVBoxLayout(m_govde);
    v->addWidget(m_govde, 1);
    // Drawn once before the request: the stock name and filling lot come from the movement row
    // itself, while the four analysis values are blank until the answer arrives.
    ciz();
    QevGorev::baslat(dolumIzlenebilirlikRaporu());
}

std::vector<std::pair<QString, QString>> TkkDolumIzlenebilirlikPage::girisler() const
{
    // The pairs are (value, label), in the order bilgiSatiri() takes them. The first two read the
    // movement row, the rest the analysis.
    return {{alanMetni(m_satir, "TUP_STOK_ADI"), Static::getLangData("tup_bilgi")},
            {alanMetni(m_satir, "DOLUM_PARTI_NO"), Static::getLangData("dolum_pari_num")},
            {alanMetni(m_analiz, "guid"), Static::getLangData("unique")},
            {alanMetni(m_analiz, "saflik"), Static::getLangData("saflik_derece")},
            {alanMetni(m_analiz, "dolumBasinci"), Static::getLangData("dolum_basinc")},
            {alanMetni(m_analiz, "sicaklik"), Static::getLangData("dolum_sicakik")}};
}

void TkkDolumIzlenebilirlikPage::ciz()
{
    temizle(m_govde);
    auto *v = static_cast<QVBoxLayout *>(m_govde->layout());
    for (const auto &[baslik, alt] : girisler()) {
        v->addWidget(bilgiSatiri(baslik, alt, QStringLiteral("category")));
        v->addWidget(QwUI::ayrac());
    }
    v->addStretch(1);
}

QCoro::Task<void> TkkDolumIzlenebilirlikPage::dolumIzlenebilirlikRaporu()
{
    QPointer<TkkDolumIzlenebilirlikPage> self(this);
    Json form = Json::object();
    form["tkkID"] = toStd(QevAlan::duzMetin(QevAlan::deger(m_satir, "TUP_KIMLIK_KART_ID")));
    const Json islem = QevAlan::deger(m_satir, "DOLUM_ISLEM_ID");
    // A movement without a filling operation sends the text -1 instead of an empty value.
    form["dolumIslemID"] = islem.is_null() ? std::string("-1") : toStd(QevAlan::duzMetin(islem));
    // This copy keeps the client alive until the answer is in, even if the page and its m_http are
    // destroyed meanwhile.
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/NivroDolum/DolumAnaliziGetirTkkIDDolumIslemID"), form);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // Only the first record is used. An empty list is not taken as an analysis: it falls to the
    // branch below, which shows the error only for code 99 and otherwise leaves the page as first
    // drawn.
    if (sonuc.basarili() && sonuc.SonucJSON.is_array() && !sonuc.SonucJSON.empty()) {
        const std::string test = QevAlan::metin(sonuc.SonucJSON[0], "TEST_SONUC_JSON").value_or("{}");
        // The analysis is JSON stored as text inside the JSON answer, hence the second parse. With
        // exceptions off, a broken text gives a discarded value, which is not an object, so
        // m_analiz stays empty.
        const Json a = Json::parse(test, nullptr, false);
        if (a.is_object())
            m_analiz = a;
        ciz();
    } else if (TupKimlikKartiBack::sonucKodu(sonuc) == 99) {
        Q_EMIT yuklendi();
        const auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    Q_EMIT yuklendi();
}

// ---- Inspection values -----------------------------------------------------------------

TupKimlikKartiMuayeneDetay::TupKimlikKartiMuayeneDetay(Json satir, QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<TupKimlikKartiBack>()), m_satir(std::move(satir))
{
    setObjectName(QStringLiteral("TupKimlikKartiMuayeneDetay"));
    setMinimumWidth(380);
    m_back->http = std::make_shared<QevHttp>();
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::baslikCubugu(QString::fromUtf8("Tüp Kimlik Muayene Detay")));
    m_govde = new QWidget;
    new QVBoxLayout(m_govde);
    v->addWidget(kaydirmaAlani(m_govde), 1);
    QevGorev::baslat(muayeneDetayGetir());
}

// Placed here because the header only declares TupKimlikKartiBack, and the unique_ptr must see the
// whole type to delete it.
TupKimlikKartiMuayeneDetay::~TupKimlikKartiMuayeneDetay() = default;

QString TupKimlikKartiMuayeneDetay::deger(const Json &m, const char *alan)
{
    const QString d = alanMetni(m, alan);
    // An empty field shows dashes, so the row keeps a visible value above its label.
    return d.isEmpty() ? QStringLiteral("- - - - - - ") : d;
}

std::vector<std::pair<QString, QString>> TupKimlikKartiMuayeneDetay::girisler() const
{
    // m_degerler is null until a record arrives; the empty list tells ciz() that there is nothing
    // to draw.
    if (!m_degerler.is_object())
        return {};
    const Json &d = m_degerler;
    // These ten entries are always present, even when their fields are empty, because ciz()
    // reaches them by index. The date is tested for emptiness first, since kartGunuMetni() would
    // show today for a missing one.
    std::vector<std::pair<QString, QString>> l = {
        {alanMetni(d, "ISLEM_TARIHI").isEmpty() ? deger(d, "ISLEM_TARIHI") : kartGunuMetni(d, "ISLEM_TARIHI"), QString::fromUtf8("İşlem Tarihi")},
        {deger(d, "TUP_STOK_ADI"), QString::fromUtf8("Tüp Bilgisi")},
        {deger(d, "DIS_KONTROL"), QString::fromUtf8("Diş Kontrolü")},
        {deger(d, "IC_KONTROL"), QString::fromUtf8("İç Kontrolü")},
        {deger(d, "KUNYE_KONTROLU"), QString::fromUtf8("Künye Kontrolü")},
        {deger(d, "OLCUM_CAP1"), QString::fromUtf8("Ölçüm 1")},
        {deger(d, "OLCUM_CAP2"), QString::fromUtf8("Ölçüm 2")},
        {deger(d, "OLCUM_CAP3"), QString::fromUtf8("Ölçüm 3")},
        {deger(d, "MUAYENE_ACIKLAMA"), QString::fromUtf8("Muayene Açıklama")},
        {deger(d, "TAMIR_HURDAYA_AYIRMA_NEDENI"), QString::fromUtf8("Hurda Nedeni Açıklama")},
    };
    // Retail lines follow from index 10 on, the product as the title and the amount below it:
    // MIKTAR 2 with BIRIM_ADI ADET reads "2 X ADET".
    for (const Json &p : m_perakende)
        l.emplace_back(alanMetni(p, "URUN_ADI"), alanMetni(p, "MIKTAR") + QStringLiteral(" X ") + alanMetni(p, "BIRIM_ADI"));
    return l;
}

void TupKimlikKartiMuayeneDetay::ciz()
{
    temizle(m_govde);
    auto *v = static_cast<QVBoxLayout *>(m_govde->layout());
    const auto g = girisler();
    // Must come before the fixed indexes below, which would read past the end of an empty list.
    if (g.empty())
        return;
    // Puts three neighbouring entries in one row: a start of 2 takes the checks at 2, 3 and 4, a
    // start of 5 the measurements at 5, 6 and 7.
    auto yanYana = [&](size_t bas) {
        auto *h = new QHBoxLayout;
        for (size_t i = bas; i < bas + 3; ++i)
            h->addWidget(bilgiSatiri(g[i].first, g[i].second, QStringLiteral("category")), 1);
        v->addLayout(h);
        v->addWidget(QwUI::ayrac());
    };
    for (size_t i : {size_t(0), size_t(1)}) {
        v->addWidget(bilgiSatiri(g[i].first, g[i].second, QStringLiteral("category")));
        v->addWidget(QwUI::ayrac());
    }
    yanYana(2);
    yanYana(5);
    for (size_t i : {size_t(8), size_t(9)}) {
        v->addWidget(bilgiSatiri(g[i].first, g[i].second, QStringLiteral("category")));
        v->addWidget(QwUI::ayrac());
    }
    v->addWidget(QwUI::etiket(QStringLiteral("perakendeBasligi"), QStringLiteral("Perakende Detaylar"),
                              QStringLiteral("font-weight:600;color:%1;").arg(QwTema::anaRenk().name())));
    // Whatever stands after the ten fixed entries is a retail line; with none, the heading above
    // remains alone.
    for (size_t i = 10; i < g.size(); ++i)
        v->addWidget(bilgiSatiri(g[i].first, g[i].second, QStringLiteral("category")));
    v->addStretch(1);
}

QCoro::Task<void> TupKimlikKartiMuayeneDetay::muayeneDetayGetir()
{
    QPointer<TupKimlikKartiMuayeneDetay> self(this);
    auto istek = m_back->tupMuayeneDegerleriGetir(QevAlan::tamSayiMetinDahil(m_satir, "ID").value_or(-1));
    const std::optional<Json> liste = co_await std::move(istek);
    if (!self)
        co_return;
    if (!liste) {
        Q_EMIT yuklendi();
        const auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    // An empty list is not an error: the body stays blank and the signal is still sent.
    if (!liste->empty()) {
        m_degerler = (*liste)[0];
        // The retail lines are a JSON text within the record. A missing, broken or non-array text
        // gives an empty array, so girisler() can loop over m_perakende without a test.
        const Json p = Json::parse(QevAlan::metin(m_degerler, "MUAYANE_PERAKENDE_SATIRLARI_JSON").value_or("[]"), nullptr, false);
        m_perakende = p.is_array() ? p : Json::array();
        ciz();
    }
    Q_EMIT yuklendi();
}
