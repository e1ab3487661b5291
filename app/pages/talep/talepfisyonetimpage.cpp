/*
 * Holds one request slip in m_durum and lets the user edit it through a table of lines and a side
 * panel. The constructor fills that state first, then builds the widgets, draws them, and starts
 * fetching the lines when a slip was passed in. Edits follow one path: a coroutine takes a JSON
 * copy of the row, asks the user or the server where needed, changes m_durum, recalculates the
 * total and calls ciz, which redraws from the state. The item entry object works on the same
 * m_durum and redraws through the callback it is given. Since the page can be destroyed during a
 * wait, the coroutines check a QPointer to it before they touch members again.
 */
#include "talepfisyonetimpage.h"

#include "business/blldepo.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "talepfiskalemdetaypage.h"
#include "talepfisleriback.h"
#include "talepurungirisi.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwbutton.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwtextformfield.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"
#include "classes/qevgorev.h"

namespace {

const QString kUyari = QStringLiteral("Uyarı");
const QString kSilmeSorusu = QStringLiteral("Silme işlemi gerçekleştirilecektir. Devam etmek istiyor muusnuz?");

// A row of the table read back into a line; the reason in the debug log when it cannot be.
std::optional<M_TALEP_FIS_HAREKET> satirOku(const Json &satir)
{
    // The parse result holds either a line or an error text. An unreadable row gives an empty
    // optional, and the callers then skip that row or drop the action instead of working with half
    // a line.
    auto s = M_TALEP_FIS_HAREKET::fromJson(satir);
    if (!s) {
        qWarning().noquote() << "Talep satırı okunamadı:" << s.error();
        return std::nullopt;
    }
    return std::move(*s);
}

} // namespace

// A slip counts as coming from the list only when the argument is a JSON object; no value, or JSON
// of another kind, starts a new slip dated today. The state has to be complete before kur and
// panelKur run, because they read the search options and the header from it.
TalepFisYonetimPage::TalepFisYonetimPage(std::optional<Json> fis, QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<TalepFisleriBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("TalepFisYonetimPage"));
    const std::optional<Json> secenekler = QevLocalStorage().getAramaParametreleri();
    // Stored search options are used only when they are a JSON object; otherwise the defaults
    // apply, so the options menu and the item search can rely on an object.
    m_durum.aramaParametreleri = secenekler && secenekler->is_object() ? *secenekler
                                                                       : BllViewStokKarti::varsayilanAramaParametreleri();
    const bool listeden = fis && fis->is_object();
    m_durum.baslik = listeden ? *fis : TalepFisDurumu::yeniBaslik(TalepFisleriBack::tarihMetni(QevDateTime::now()));

    // depoListesiMetod
    const DbResult<Rows> depolar = BllDepo().getAll();
    // A failed warehouse query is logged and leaves the list empty; the page still opens, and new
    // lines then get the fallback warehouse of the item entry.
    if (depolar)
        for (const Json &d : *depolar)
            m_durum.depolar.push_back(d);
    else
        qWarning().noquote() << "Depolar okunamadı:" << depolar.error();

    // A new slip starts with the warehouse of the stored employee as its source, or 0 when there
    // is no employee record or no usable reference. A slip from the list keeps its own
    // SOURCEINDEX.
    if (!listeden) {
        const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
        m_durum.baslik["SOURCEINDEX"] = QevAlan::tamKismiMetinDahil(personel, "WAREHOUSE_REF").value_or(0);
    }

    // The controller must exist before kur, which hands it to the search bar, and before ciz,
    // which reads its text.
    m_aramaMetni = new QwTextController(QString(), this);
    // The entry keeps a plain pointer to m_durum. That holds because m_durum is declared before
    // m_giris in the class and so is destroyed after it; keep that order.
    m_giris = std::make_unique<TalepUrunGirisi>(&m_durum, this, [this] { ciz(); });
    kur();
    panelKur();
    ciz();
    // Started last, because the coroutine ends in ciz, which uses the widgets that kur makes. The
    // constructor doesn't wait for the reply, so the page shows an empty list until the lines
    // arrive.
    if (listeden)
        QevGorev::baslat(hareketleriDoldur());
}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them forward.
TalepFisYonetimPage::~TalepFisYonetimPage() = default;

// ---- Building ----------------------------------------------------------------------------

void TalepFisYonetimPage::kur()
{
    QVBoxLayout *duzen = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, QStringLiteral("Talep fişi yönetimi"));
    m_kaydet = QwUI::ikonDugmesi(QStringLiteral("kaydetButonu"), QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 24),
                                 QStringLiteral("Kaydet"));
    connect(m_kaydet, &QToolButton::clicked, this, [this] { panelAc(); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addStretch(1);
        h->addWidget(m_kaydet);
    }
    duzen->addWidget(baslik);

    // The search bar: the camera before the field, the search options behind it.
    QwSearchBar::Secenekler s;
    s.controller = m_aramaMetni;
    s.onSubmit = [this](const QString &metin) { QevGorev::baslat(m_giris->stokAra(metin)); };
    // Typed text goes straight into the state. Without this, the next ciz would find a difference
    // between field and state and put the older text back while the user is typing.
    s.onChanged = [this](const QString &metin) { m_durum.aramaMetni = metin; };
    m_kamera = QwUI::ikonDugmesi(QStringLiteral("kameraButonu"), QwEkranIkonu::ikon(QStringLiteral("camera"), QwTema::anaRenk(), 24), QString::fromUtf8("Barkod okut"));
    connect(m_kamera, &QToolButton::clicked, this, [this] { QevGorev::baslat(m_giris->barkodOkut()); });
    s.leading = m_kamera;
    // The option menu comes back as a QObject. It becomes the trailing part of the bar if it is a
    // widget; another kind of object has no place in the bar and is deleted.
    QObject *menu = BllViewStokKarti().aramaParametre(m_durum.aramaParametreleri, [] {});
    if (auto *w = qobject_cast<QWidget *>(menu))
        s.trailing = w;
    else if (menu)
        menu->deleteLater();
    m_arama = new QwSearchBar(s, this);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    duzen->addWidget(m_arama);

    // The "urun_ekle" tile: every local item, through the item list.
    auto *tile = new QwDokunmaAlani([this] { QevGorev::baslat(m_giris->stokAra(QString())); });
    tile->setObjectName(QStringLiteral("urunEkleSatiri"));
    auto *th = new QHBoxLayout(tile);
    th->setContentsMargins(16, 10, 16, 10);
    auto *artiIkonu = new QLabel;
    artiIkonu->setPixmap(QwEkranIkonu::ikon(QStringLiteral("add"), QwTema::anaRenk(), 24).pixmap(24, 24));
    th->addWidget(artiIkonu);
    th->addWidget(new QLabel(Static::getLangData("urun_ekle")), 1);
    m_urunEkle = tile;
    duzen->addWidget(tile);
    duzen->addWidget(QwUI::ayrac());

    // The lines, or the centred add button while there are none.
    m_bosListe = new QwButton(true, Static::getLangData("urun_ekle"), [this] { QevGorev::baslat(m_giris->stokAra(QString())); },
                              QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 24));
    m_bosListe->setObjectName(QStringLiteral("bosListeButonu"));
    auto *bos = new QWidget;
    auto *bh = new QHBoxLayout(bos);
    bh->addStretch(1);
    bh->addWidget(m_bosListe);
    bh->addStretch(1);
    // The empty-list box and the table both have stretch 1 in the same layout. ciz shows one and
    // hides the other, so the visible one gets the whole space.
    duzen->addWidget(bos, 1);
    bos->setObjectName(QStringLiteral("bosListe"));

    auto durumSutunu = QwCell::sutun(QStringLiteral("Durum"), "STATUS");
    // The badge, the type button and the delete button of a line press as its cell does.
    durumSutunu.cellBuilder = [this](const Json &r) -> QWidget * {
        // The row is captured by value, because the press comes long after this builder has
        // returned. It is a snapshot: the handlers look up the current place of the line in
        // m_durum before they change anything.
        QWidget *rozet = m_back->durumWidgetGetir(QevAlan::tamSayi(r, "STATUS"),
                                                  [this, r] { QevGorev::baslat(durumDegistir(r)); });
        return rozet ? rozet : new QWidget;
    };
    durumSutunu.onTap = [this](const Json &r) {
        // An empty cell has no badge to press: the row opens as elsewhere.
        if (TalepFisleriBack::girdi(m_back->durumlar(), QevAlan::tamSayi(r, "STATUS")))
            QevGorev::baslat(durumDegistir(r));
        else
            QevGorev::baslat(kalemDetay(r));
    };
    auto turSutunu = QwCell::sutun(QStringLiteral("Karşılama Türü"), "MEETTYPE");
    turSutunu.cellBuilder = [this](const Json &r) -> QWidget * {
        return m_back->karsilamaTuruWidgetGetir(QevAlan::tamSayi(r, "MEETTYPE"),
                                                [this, r] { QevGorev::baslat(karsilamaTuruDegistir(r)); });
    };
    turSutunu.onTap = [this](const Json &r) { QevGorev::baslat(karsilamaTuruDegistir(r)); };
    turSutunu.minWidth = 160;
    auto tutarSutunu = QwCell::sutun(QStringLiteral("Tutar"), "PRICE", EnmCellType::money);
    tutarSutunu.cellBuilder = [](const Json &r) -> QWidget * {
        // The amount shown is unit price times quantity: PRICE 12.5 and AMOUNT 4 give 50. A
        // missing price counts as 0 and a missing quantity as 1, so a row with a price alone shows
        // that price.
        const double tutar = QevAlan::ondalik(r, "PRICE").value_or(0.0) * QevAlan::ondalik(r, "AMOUNT").value_or(1.0);
        return new QLabel(Ortak::formatMoney(tutar));
    };
    // This column is bound to no field; its cell is just the button, and a tap on the cell beside
    // the button starts the same deletion.
    auto silSutunu = QwCell::sutun(QStringLiteral("Sil"), "");
    silSutunu.cellBuilder = [this](const Json &r) -> QWidget * {
        QwButton::Stil st;
        st.arkaPlan = QColor(0xF4, 0x43, 0x36);
        st.onPlan = QColor(Qt::white);
        return new QwButton(true, QStringLiteral("Sil"), [this, r] { QevGorev::baslat(detaySil(r)); },
                            QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white, 18), st);
    };
    silSutunu.onTap = [this](const Json &r) { QevGorev::baslat(detaySil(r)); };

    QwAdvancedTable::Secenekler ts;
    // The table starts with an empty row set; ciz replaces it with rows made from m_durum.
    ts.rows = std::make_shared<std::vector<Json>>();
    ts.columns = std::make_shared<std::vector<QwCell>>(
        std::vector<QwCell>{durumSutunu, turSutunu, QwCell::sutun(QStringLiteral("Ürün"), "STOCK_NAME"),
                            QwCell::sutun(QStringLiteral("Miktar"), "AMOUNT", EnmCellType::money),
                            QwCell::sutun(QStringLiteral("Birim"), "UNITLINE_NAME"),
                            QwCell::sutun(QStringLiteral("Birim Fiyat"), "PRICE", EnmCellType::money), tutarSutunu,
                            QwCell::sutun(QStringLiteral("Cari"), "CLCARD_DEF"),
                            QwCell::sutun(QStringLiteral("Karşılama ambarı"), "MEET_WAREHOUSE"), silSutunu});
    ts.onRow = [this](const Json &r) { QevGorev::baslat(kalemDetay(r)); };
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("satirTablosu"));
    duzen->addWidget(m_tablo, 1);

    // The bottom bar: the total and the delete-all icon.
    auto *alt = new QFrame;
    alt->setObjectName(QStringLiteral("altCubuk"));
    alt->setStyleSheet(QStringLiteral("#altCubuk{border-top:1px solid #E0E0E0;}"));
    auto *ah = new QHBoxLayout(alt);
    ah->setContentsMargins(16, 6, 8, 6);
    auto *simge = new QLabel(QStringLiteral("₺"));
    simge->setObjectName(QStringLiteral("paraSimgesi"));
    ah->addWidget(simge);
    m_toplam = new QLabel;
    m_toplam->setObjectName(QStringLiteral("toplam"));
    m_toplam->setStyleSheet(QStringLiteral("font-weight:600;font-size:16px;"));
    ah->addWidget(m_toplam);
    ah->addStretch(1);
    m_tumunuSil = QwUI::ikonDugmesi(QStringLiteral("tumunuSilButonu"),
                                    QwEkranIkonu::ikon(QStringLiteral("delete"), QColor(0xF4, 0x43, 0x36), 24), QString::fromUtf8("Tümünü sil"));
    connect(m_tumunuSil, &QToolButton::clicked, this, [this] { QevGorev::baslat(tumunuSil()); });
    ah->addWidget(m_tumunuSil);
    duzen->addWidget(alt);
}

void TalepFisYonetimPage::panelKur()
{
    auto *panel = new QwYanPanel(this);
    m_panel = panel;
    panel->setObjectName(QStringLiteral("fisPaneli"));
    QVBoxLayout *g = panel->icerik();
    const std::pair<const char *, const char *> alanlar[] = {
        {"FICHENO", "Fiş numarası"}, {"DOCODE", "Belge numarası"}, {"SPECODE", "Özel kod"}, {"CYPHCODE", "Yetki kodu"}};
    for (const auto &[anahtar, etiket] : alanlar) {
        // An own string copy, since the edit callback outlives the loop. Each edit is written to
        // the header under this key at once, so fisOnayla can send m_durum.baslik without reading
        // the fields.
        const std::string k = anahtar;
        auto *f = new QwTextFormField(QevAlan::duzMetin(m_durum.baslik, k), new QLabel(QString::fromUtf8(etiket)),
                                      [this, k](const QString &t) { m_durum.baslik[k] = toStd(t); });
        f->setObjectName(QString::fromLatin1(anahtar));
        m_panelAlanlari.emplace_back(k, f);
        g->addWidget(f);
    }
    m_onayla = new QwButton(true, QStringLiteral("Onayla"), [this] { QevGorev::baslat(fisOnayla()); });
    m_onayla->setObjectName(QStringLiteral("onaylaButonu"));
    g->addWidget(m_onayla);
    g->addStretch(1);
}

QwTextFormField *TalepFisYonetimPage::panelAlani(const char *anahtar) const
{
    // Compares the text of the keys, not the pointers. A key that is not among the panel fields
    // gives null, which callers have to check.
    for (const auto &[k, f] : m_panelAlanlari)
        if (k == anahtar)
            return f;
    return nullptr;
}

QWidget *TalepFisYonetimPage::panel() const { return m_panel; }

void TalepFisYonetimPage::panelAc() { m_panel->ac(); }

void TalepFisYonetimPage::panelKapat() { m_panel->kapat(); }

void TalepFisYonetimPage::ciz()
{
    // The text is set only when it differs, so a redraw caused by a line change leaves the field
    // alone. When the item entry clears the search text in the state, this is the step that
    // empties the field.
    if (m_aramaMetni->text() != m_durum.aramaMetni)
        m_aramaMetni->setText(m_durum.aramaMetni);
    const bool bos = m_durum.satirlar.empty();
    // The button sits in a box of its own that takes up layout space, so the box is hidden rather
    // than the button; otherwise an empty area would stay above the table.
    m_bosListe->parentWidget()->setVisible(bos);
    m_tablo->setVisible(!bos);
    // The table gets a new vector of JSON copies on every draw. Edits therefore have to go into
    // m_durum and not into the table rows, which the next draw discards.
    auto satirlar = std::make_shared<std::vector<Json>>();
    satirlar->reserve(m_durum.satirlar.size());
    for (const M_TALEP_FIS_HAREKET &s : m_durum.satirlar)
        satirlar->push_back(s.toJson());
    m_tablo->setRows(std::move(satirlar));
    m_toplam->setText(Ortak::formatMoney(m_durum.toplam));
}

void TalepFisYonetimPage::kapat()
{
    // Leaves through the navigator with an empty result. If there is no navigator, or it doesn't
    // remove the page, the page is merely hidden.
    if (QevNavigatorState *nav = QevNavigatorState::of(this))
        if (nav->removeRoute(this, Json()))
            return;
    hide();
}

// ---- Lines -------------------------------------------------------------------------------

QCoro::Task<void> TalepFisYonetimPage::hareketleriDoldur()
{
    QPointer<TalepFisYonetimPage> self(this);
    // The slip reference comes from the header; without a usable one, -1 is sent.
    const qint64 fisID = QevAlan::tamKismi(QevAlan::deger(m_durum.baslik, "LOGICALREF")).value_or(-1);
    auto istek = m_back->hareketleriGetir(fisID);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    std::vector<M_TALEP_FIS_HAREKET> satirlar;
    if (sonuc.SonucJSON.is_array()) {
        // A row that can't be read is logged and skipped, so one bad line doesn't cost the rest of
        // the slip.
        for (const Json &m : sonuc.SonucJSON)
            if (auto s = satirOku(m))
                satirlar.push_back(std::move(*s));
    } else {
        qWarning().noquote() << "Talep fişinin satırları okunamadı:" << sonuc.SonucMesaji.value_or(QString());
    }
    // The lines of the server first, then those added while they were on their way.
    for (M_TALEP_FIS_HAREKET &s : m_durum.satirlar)
        satirlar.push_back(std::move(s));
    // With A and B from the server and C added during the request, the list becomes A, B, C. If
    // the reply was no list, just C stays. Replacing the list without the step above would lose C.
    m_durum.satirlar = std::move(satirlar);
    m_durum.fiyatHesapla();
    ciz();
    // Sent after a failed reply as well, so it means that the request has ended, not that lines
    // were received.
    Q_EMIT hareketlerGeldi();
}

QCoro::Task<void> TalepFisYonetimPage::kalemDetay(Json satir)
{
    QPointer<TalepFisYonetimPage> self(this);
    const std::optional<M_TALEP_FIS_HAREKET> kopya = satirOku(satir);
    if (!kopya)
        co_return;
    auto *sayfa = new TalepFisKalemDetayPage(*kopya);
    const Json donen = co_await m_dialogs->showPageInModal(this, sayfa);
    // A modal closed without a line returns something other than an object, and the slip then
    // stays untouched.
    if (!self || !donen.is_object())
        co_return;
    const std::optional<M_TALEP_FIS_HAREKET> yeni = satirOku(donen);
    if (!yeni)
        co_return;
    satirYerineKoy(*yeni);
    m_durum.fiyatHesapla();
    ciz();
}

void TalepFisYonetimPage::satirYerineKoy(const M_TALEP_FIS_HAREKET &satir)
{
    // The place is looked up at the moment of writing, because the list may have changed during a
    // wait. A line that has gone in the meantime gives a negative place and the change is dropped,
    // not appended.
    const int yer = m_durum.yeri(satir);
    if (yer >= 0)
        m_durum.satirlar[size_t(yer)] = satir;
}

QCoro::Task<void> TalepFisYonetimPage::durumDegistir(Json satir)
{
    const QString uyari =
        QStringLiteral("Talep durumunu güncellemeniz için öneri veya onaylandı durumunda olması gerekmektedir.");
    auto gorev = ikiDegerArasinda(std::move(satir), "STATUS", 0, 1, uyari);
    co_await std::move(gorev);
}

QCoro::Task<void> TalepFisYonetimPage::karsilamaTuruDegistir(Json satir)
{
    const QString uyari = QStringLiteral(
        "Karşılama türünü güncellemeniz için ambar transferi veya satınalma durumunda olması gerekmektedir.");
    auto gorev = ikiDegerArasinda(std::move(satir), "MEETTYPE", 0, 2, uyari);
    co_await std::move(gorev);
}

QCoro::Task<void> TalepFisYonetimPage::ikiDegerArasinda(Json satir, const char *alan, qint64 bir, qint64 iki,
                                                         QString uyari)
{
    std::optional<M_TALEP_FIS_HAREKET> s = satirOku(satir);
    if (!s)
        co_return;
    const std::optional<qint64> deger = s->getInt(alan);
    // An empty value equals neither number and so ends in the alert too; past this check the
    // optional is known to hold a value. For MEETTYPE with 0 and 2, a line at 1 or without a type
    // is refused.
    if (deger != bir && deger != iki) {
        co_await m_dialogs->showAlert(this, kUyari, uyari, false);
        co_return;
    }
    // Switches to the other of the two values: STATUS 1 becomes 0, MEETTYPE 0 becomes 2. This
    // changes the parsed copy; the line in m_durum follows in talepHareketGuncelle once the change
    // may stand.
    s->set(alan, *deger == bir ? iki : bir);
    auto guncelle = talepHareketGuncelle(std::move(*s));
    co_await std::move(guncelle);
}

QCoro::Task<void> TalepFisYonetimPage::talepHareketGuncelle(M_TALEP_FIS_HAREKET satir)
{
    QPointer<TalepFisYonetimPage> self(this);
    // A positive LOGICALREF marks a line the server knows. A line added on this page has none, so
    // it changes locally and travels with the confirmation.
    if (satir.getInt("LOGICALREF").value_or(0) > 0) {
        // The line stays as it was unless the server took the change.
        auto istek = sunucuKabulEtti(m_back->hareketGuncelle(satir.toJson()));
        if (!co_await std::move(istek) || !self)
            co_return;
    }
    satirYerineKoy(satir);
    m_durum.fiyatHesapla();
    ciz();
}

QCoro::Task<bool> TalepFisYonetimPage::sunucuKabulEtti(QCoro::Task<IslemSonucu> istek)
{
    QPointer<TalepFisYonetimPage> self(this);
    const IslemSonucu sonuc = co_await std::move(istek);
    // The caller gets false when the page has gone, so it stops in the same way as after a
    // refusal. The dialog service belongs to the page and must not be used past this point without
    // it.
    if (!self)
        co_return false;
    if (sonuc.basarili())
        co_return true;
    co_await m_dialogs->islemdeHataOlustu();
    co_return false;
}

QCoro::Task<void> TalepFisYonetimPage::detaySil(Json satir)
{
    QPointer<TalepFisYonetimPage> self(this);
    const std::optional<M_TALEP_FIS_HAREKET> s = satirOku(satir);
    if (!s)
        co_return;
    const bool evet = co_await m_dialogs->showAlert(this, kUyari, kSilmeSorusu, true);
    if (!self || !evet)
        co_return;
    // Only a line of the server is deleted there; the list changes when the server took it.
    if (m_durum.sunucuda() && TalepFisDurumu::sunucuda(*s)) {
        // A single line is deleted by its own reference with -1 in the slip's place; tumunuSil
        // does the reverse. Swapping the two arguments would address a different record.
        auto istek = sunucuKabulEtti(m_back->hareketSil(-1, s->getInt("LOGICALREF").value_or(-1)));
        if (!co_await std::move(istek) || !self)
            co_return;
    }
    // Looked up after the question and the request, not before: if an earlier line was removed
    // meanwhile, an index taken at the start would erase the wrong one.
    const int yer = m_durum.yeri(*s);
    if (yer >= 0)
        m_durum.satirlar.erase(m_durum.satirlar.begin() + yer);
    m_durum.fiyatHesapla();
    ciz();
}

QCoro::Task<void> TalepFisYonetimPage::tumunuSil()
{
    QPointer<TalepFisYonetimPage> self(this);
    const bool evet = co_await m_dialogs->showAlert(this, kUyari, kSilmeSorusu, true);
    if (!self || !evet)
        co_return;
    // On a slip the server has, one request covers its lines. On a new slip there is nothing to
    // delete there, and the list is just emptied.
    if (m_durum.sunucuda()) {
        const qint64 fisID = QevAlan::tamKismi(QevAlan::deger(m_durum.baslik, "LOGICALREF")).value_or(-1);
        auto istek = sunucuKabulEtti(m_back->hareketSil(fisID, -1));
        if (!co_await std::move(istek) || !self)
            co_return;
    }
    m_durum.satirlar.clear();
    m_durum.fiyatHesapla();
    ciz();
}

QCoro::Task<void> TalepFisYonetimPage::fisOnayla()
{
    QPointer<TalepFisYonetimPage> self(this);
    // A second press while the slip is on its way would create it twice.
    if (m_onaylaniyor)
        co_return;
    if (m_durum.satirlar.empty()) {
        const QString metin = QStringLiteral("Henüz detay eklemediniz.");
        co_await m_dialogs->showAlert(this, kUyari, metin, false);
        co_return;
    }
    // A slip needs a number before it is sent, so an empty one gets a generated GUID. It stays in
    // the header, and a retry after a failure sends the same number. The panel field is rebuilt to
    // show it, with its edit callback attached again.
    if (QevAlan::duzMetin(m_durum.baslik, "FICHENO").isEmpty()) {
        const QString no = Ortak::createGuid();
        m_durum.baslik["FICHENO"] = toStd(no);
        if (QwTextFormField *f = panelAlani("FICHENO"))
            f->yenidenKur(no, new QLabel(QStringLiteral("Fiş numarası")),
                          [this](const QString &t) { m_durum.baslik["FICHENO"] = toStd(t); });
    }
    m_onaylaniyor = true;
    m_onayla->setActive(false);
    auto istek = m_back->fisOlustur(m_durum.baslik, m_durum.satirlarJson());
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // Released before the result is examined, so that after a failure the user can correct the
    // slip and press again.
    m_onaylaniyor = false;
    m_onayla->setActive(true);
    if (sonuc.basarili()) {
        // On success the panel closes first and then the page. On failure both stay open with the
        // header and lines intact.
        panelKapat();
        kapat();
        co_return;
    }
    const QString metin = QStringLiteral("İşlem sırasında hata oluştu");
    co_await m_dialogs->showAlert(this, kUyari, metin, false);
}
