/*
 * Edits the web store's settings in three lists of fields drawn from one shared JSON map, with a
 * catalogue page as the fourth tab. The constructor draws the lists from the defaults with the
 * fields locked, then starts four loads that each fill a part of the data and redraw. Fields read
 * and write the map through m_alanlar, and the save button sends the whole map, which is possible
 * only after the stored one has been loaded. The store's page list is kept outside that map and is
 * sent by its own call. Coroutines watch the page through a QPointer, since it may be closed while
 * they wait.
 */
#include "ayarvantelpage.h"

#include "ayarkatalogaurunatamasipage.h"
#include "ayarlistesi.h"
#include "ayarvantelalanlari.h"
#include "ayarvantelback.h"
#include "ayarvantelvideoyonetimpage.h"
#include "business/bllsabit.h"
#include "business/bllyazicitasarimi.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "printing/btyazicitasarim.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwspinner.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Opaque red as alpha, red, green, blue; the failure messages below use it.
constexpr quint32 kirmizi = 0xFFF44336;

// ID is the value that goes into the settings, ADI the text shown for it.
Json idAdi(std::initializer_list<std::pair<int, const char *>> l)
{
    Json j = Json::array();
    for (const auto &[id, ad] : l)
        j.push_back(Json{{"ID", id}, {"ADI", ad}});
    return j;
}

// The columns the store's item list can show.
Json sutunListesi()
{
    // Saved settings hold these numbers, so a row may be moved or renamed here but must keep its
    // ID. The default selection in varsayilanAyarlar uses the same numbers.
    return idAdi({{0, "Görsel"},
                  {1, "Ürün Adı"},
                  {2, "Özel Kod"},
                  {3, "Özel Kod 2"},
                  {4, "Özel Kod 3"},
                  {5, "Özel Kod 4"},
                  {6, "Özel Kod 5"},
                  {7, "Yetki Kodu"},
                  {8, "Birim Fiyat"},
                  {9, "Birim"},
                  {10, "Grup Kodu"},
                  {11, "Ürün Kodu"}});
}

QFrame *kalinAyrac()
{
    auto *f = new QFrame;
    f->setObjectName(QStringLiteral("kalinAyrac"));
    f->setFixedHeight(4);
    f->setStyleSheet(QStringLiteral("background:#bdbdbd;"));
    return f;
}

// A JSON list from a text (or a list as it is); nothing for anything else.
std::optional<Json> jsonListe(const Json &deger)
{
    // An empty list is still a result: "[]" gives a list without entries, while "{}", a number or
    // broken text gives nothing. The caller relies on that difference to tell an emptied list from
    // an unreadable answer.
    Json l = deger.is_string() ? Json::parse(deger.get<std::string>(), nullptr, false) : deger;
    if (!l.is_array())
        return std::nullopt;
    return l;
}

} // namespace

// The map is filled with defaults before anything else is made, so the fields have values to show
// while the stored settings are still on their way.
AyarVantelPage::AyarVantelPage(QWidget *parent)
    : QWidget(parent), m_ayarlar(std::make_shared<Json>(AyarVantelBack::varsayilanAyarlar())),
      m_back(std::make_unique<AyarVantelBack>()), m_http(std::make_unique<QevHttp>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("AyarVantelPage"));
    // Turns null when the page is destroyed. The callbacks below capture it instead of the bare
    // pointer and do nothing once the page is gone.
    QPointer<AyarVantelPage> ben(this);
    // Has to exist before the lists are drawn, since the section methods dereference it. It shares
    // the map itself, not a copy, so an edit in a field is at once part of what the next save
    // sends.
    m_alanlar = std::make_unique<AyarVantelAlanlari>(m_ayarlar, [ben] {
        if (ben)
            ben->yenidenCiz();
    });
    const QColor ana = QwTema::anaRenk();

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The spinner sits in a row of its own so that duzenlemeDurumu can hide the row, margins
    // included, through the spinner's parent.
    auto *isaretSatiri = new QWidget;
    isaretSatiri->setObjectName(QStringLiteral("yuklemeSatiri"));
    auto *ih = new QHBoxLayout(isaretSatiri);
    ih->setContentsMargins(0, 6, 0, 6);
    m_isaret = new QwSpinner(22);
    m_isaret->setColor(ana);
    ih->addStretch(1);
    ih->addWidget(m_isaret);
    ih->addStretch(1);
    v->addWidget(isaretSatiri);

    m_govde = new QStackedWidget;
    // Each list gets a function that fills it instead of ready rows, so a redraw can build its
    // section again from the current data.
    m_listeler[0] = new AyarListesi([ben](AyarListesi &l) {
        if (ben)
            ben->genelBolumu(l);
    });
    m_listeler[1] = new AyarListesi([ben](AyarListesi &l) {
        if (ben)
            ben->anasayfaBolumu(l);
    });
    m_listeler[2] = new AyarListesi([ben](AyarListesi &l) {
        if (ben)
            ben->sanalPosBolumu(l);
    });
    const char *bolumAdlari[3] = {"genelBolumu", "anasayfaBolumu", "sanalPosBolumu"};
    // The stack follows the tab order 0 to 2. The catalogue joins it later, on the first visit to
    // tab 3.
    for (int i = 0; i < 3; ++i) {
        m_listeler[i]->setObjectName(QString::fromLatin1(bolumAdlari[i]));
        m_govde->addWidget(m_listeler[i]);
    }
    v->addWidget(m_govde, 1);

    // Filled by altCubuk in the order of the entries passed to it; the loop after the call reads
    // four buttons, one for each entry.
    std::vector<QToolButton *> dugmeler;
    v->addWidget(AyarListesi::altCubuk({{QStringLiteral("Genel"), QStringLiteral("settings")},
                                        {QStringLiteral("Anasayfa"), QStringLiteral("home")},
                                        {QStringLiteral("Sanal Pos"), QStringLiteral("credit_card")},
                                        {QStringLiteral("Katalog"), QStringLiteral("shopping_basket")}},
                                       [ben](int i) {
                                           if (ben)
                                               ben->onItemTapped(i);
                                       },
                                       dugmeler));
    for (int i = 0; i < 4; ++i)
        m_altSekmeler[i] = dugmeler[size_t(i)];

    // A child of the page but not part of the layout: it floats above the lists, and resizeEvent
    // has to place it.
    m_kaydet = AyarListesi::yuzenOnay(this, QStringLiteral("kaydetButonu"), QStringLiteral("Kaydet"));
    // Dropping the returned task does not cancel the work; the coroutine runs on by itself after
    // the click.
    connect(m_kaydet, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto g = ayarKaydetMetod(); });

    // Needs the tab buttons and the save button made above, since both are dereferenced. The next
    // call then locks the fields until the settings have come.
    onItemTapped(0);
    duzenlemeDurumu();

    // None of the four is awaited: each redraws when its data has come.
    { [[maybe_unused]] auto g = ayarGetirMetod(); }
    { [[maybe_unused]] auto g = sayfalariGetir(); }
    // Unlike its neighbours this is a plain call: the designs are read and the lists redrawn
    // before the constructor goes on. Everything yenidenCiz touches must therefore be ready by
    // now.
    yaziciTasarimlariGetir();
    { [[maybe_unused]] auto g = sabitleriGetir(); }
}

AyarVantelPage::~AyarVantelPage() = default;

QToolButton *AyarVantelPage::altSekmeButonu(int index) const
{
    return index >= 0 && index < 4 ? m_altSekmeler[index] : nullptr;
}

// Only the three lists count as sections: index 3, the catalogue, gives null here although it has
// a tab button.
AyarListesi *AyarVantelPage::bolum(int index) const { return index >= 0 && index < 3 ? m_listeler[index] : nullptr; }

void AyarVantelPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The tab buttons' parent is the bottom bar, whose height the save button must stay clear of.
    const int altYukseklik = m_altSekmeler[0] ? m_altSekmeler[0]->parentWidget()->height() : 0;
    // Keeps 20 pixels to the right edge and 16 above the bar. With a page of 400 by 700, a bar of
    // 56 and a button of 120 by 40, the button goes to x = 400 - 120 - 20 = 260 and y = 700 - 56 -
    // 40 - 16 = 588.
    m_kaydet->move(width() - m_kaydet->width() - 20, height() - altYukseklik - m_kaydet->height() - 16);
    m_kaydet->raise();
}

void AyarVantelPage::onItemTapped(int index)
{
    // An index outside the four tabs is ignored, and the current tab stays as it was.
    if (index < 0 || index > 3)
        return;
    m_bolum = index;
    for (int i = 0; i < 4; ++i)
        m_altSekmeler[i]->setChecked(i == index);
    // The catalogue page is created on the first visit and kept from then on, so a user who never
    // opens the tab does not pay for it, and later visits find it as it was left.
    if (index == 3 && !m_katalog) {
        m_katalog = new AyarKatalogaUrunAtamasiPage;
        m_govde->addWidget(m_katalog);
    }
    // The cast gives both arms of the conditional a common type, as the catalogue and the lists
    // are different widget classes.
    m_govde->setCurrentWidget(index == 3 ? static_cast<QWidget *>(m_katalog) : m_listeler[index]);
    m_kaydet->raise();
}

void AyarVantelPage::duzenlemeDurumu()
{
    // Until the settings map is loaded only what writes it is locked: the rows of its
    // fields and the save. The store's active pages go by a call of their own.
    for (AyarListesi *l : m_listeler) {
        // A list that has no content widget yet has no rows to lock.
        QWidget *icerik = l->widget();
        if (!icerik)
            continue;
        // Direct children are enough, because Qt disables everything inside a disabled widget. The
        // exempt row is recognised by its object name alone; genelBolumu adds it under the key
        // aktifSayfalar, and the two names must change together.
        for (QWidget *satir : icerik->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            satir->setEnabled(m_duzenlenebilir || satir->objectName() == QLatin1String("satir_aktifSayfalar"));
    }
    m_kaydet->setEnabled(m_duzenlenebilir);
    // The spinner follows the end of the load, not its success: after a failed load it disappears
    // while the fields stay locked.
    m_isaret->parentWidget()->setVisible(!m_yuklemeBitti);
}

void AyarVantelPage::yenidenCiz()
{
    // All three lists are rebuilt, the hidden ones too, since one load can bring data for a
    // section the user is not looking at.
    for (AyarListesi *l : m_listeler)
        l->ciz();
    // Has to follow the redraw: newly built rows start enabled, and without this call a redraw
    // during loading would open them for editing.
    duzenlemeDurumu();
}

// ---- Loads ---------------------------------------------------------------------------

QCoro::Task<void> AyarVantelPage::ayarGetirMetod()
{
    QPointer<AyarVantelPage> ben(this);
    auto getir = m_back->ayarGetir();
    const std::optional<Json> yuklenen = co_await std::move(getir);
    // From here on only ben is used, because the page may have been destroyed during the wait.
    if (!ben)
        co_return;
    ben->m_yuklemeBitti = true;
    // The map still holds the plain defaults here. Leaving m_duzenlenebilir unset keeps the save
    // closed, so those defaults cannot overwrite the settings stored on the server.
    if (!yuklenen) {
        ben->duzenlemeDurumu();
        auto uyari = ben->m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("vantel_islem_hatasi"),
                                              3000, kirmizi);
        co_await std::move(uyari);
        co_return;
    }
    // Merged into the existing object. Pointing m_ayarlar at a new map would leave m_alanlar,
    // which shares the old one, editing values that are never saved.
    AyarVantelBack::birlestir(*ben->m_ayarlar, *yuklenen);
    // Set before the redraw, because yenidenCiz ends by reading this flag to enable the rows.
    ben->m_duzenlenebilir = true;
    ben->duzenlemeDurumu();
    ben->yenidenCiz();
}

QCoro::Task<void> AyarVantelPage::sayfalariGetir()
{
    QPointer<AyarVantelPage> ben(this);
    auto getir = m_http->servisDosyasiGetir(QStringLiteral("/assets/static/menu.listesi.json"));
    const std::optional<QByteArray> govde = co_await std::move(getir);
    // A failed request passes without a message; the rest of the page works without this list.
    if (!ben || !govde)
        co_return;
    // A server without the web store has no such file: the chooser then offers nothing.
    Json liste = Json::parse(govde->toStdString(), nullptr, false);
    if (!liste.is_array())
        co_return;
    // The entries are kept whole, not just their id and name, because sayfaGuncelle sends the
    // complete list back.
    ben->m_sayfalar = std::move(liste);
    ben->yenidenCiz();
}

void AyarVantelPage::yaziciTasarimlariGetir()
{
    BllYaziciTasarimi depo;
    // The result can be absent as well as empty; both end as an empty array, and genelBolumu then
    // leaves the design drop-downs out.
    const std::optional<std::vector<Json>> tasarimlar = BtYaziciTasarim::tasarimlar(depo);
    Json l = Json::array();
    // Keeps the designs whose SPEC_FIELD1 reads "-1"; one with "3", or an entry that is not an
    // object, is left out.
    if (tasarimlar)
        for (const Json &t : *tasarimlar)
            if (t.is_object() && QevAlan::duzMetin(t, "SPEC_FIELD1") == QLatin1String("-1"))
                l.push_back(t);
    m_tasarimlar = std::move(l);
    yenidenCiz();
}

QCoro::Task<void> AyarVantelPage::sabitleriGetir()
{
    QPointer<AyarVantelPage> ben(this);
    // Lives in the coroutine's frame, so it outlasts the wait for its own call.
    BllSabit sabit;
    const M_SABIT_MODEL m = co_await sabit.sabitleriGetir();
    if (!ben)
        co_return;
    // A missing or odd result becomes an empty array, so the selection fields are handed a list
    // either way. The plans and the delivery types are checked separately; one can fail without
    // losing the other.
    ben->m_odemePlanlari = m.odemePlanlari && m.odemePlanlari->is_array() ? *m.odemePlanlari : Json::array();
    ben->m_teslimSekilleri = m.teslimSekilleri && m.teslimSekilleri->is_array() ? *m.teslimSekilleri : Json::array();
    ben->yenidenCiz();
}

// ---- Actions -------------------------------------------------------------------------

QCoro::Task<void> AyarVantelPage::ayarKaydetMetod()
{
    // Checked here as well as on the button, so the rule holds for any caller: nothing is saved
    // before the stored settings have been merged in.
    if (!m_duzenlenebilir)
        co_return;
    QPointer<AyarVantelPage> ben(this);
    // A second owner keeps the dialog service alive if the page is closed while the request runs,
    // so the user still learns the outcome.
    std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    // One save at a time: the check waits for the answer.
    m_kaydet->setEnabled(false);
    // The map is copied at this call. Edits made while the request runs do not change what is
    // being sent and wait for the next save.
    auto kaydet = m_back->ayarKaydet(*m_ayarlar);
    const bool tamam = co_await std::move(kaydet);
    // Runs after success and failure alike, so a failed save can be tried again.
    if (ben)
        ben->m_kaydet->setEnabled(ben->m_duzenlenebilir);
    if (tamam) {
        auto bilgi = dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("vantel_islem_basarili"), 3000);
        co_await std::move(bilgi);
    } else {
        auto uyari = dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("vantel_islem_hatasi"), 3000,
                                       kirmizi);
        co_await std::move(uyari);
    }
}

QCoro::Task<void> AyarVantelPage::sayfaGuncelle(Json secilenIdler)
{
    QPointer<AyarVantelPage> ben(this);
    // Anything but a list counts as an empty selection, which switches every page of the store off
    // the home page.
    if (!secilenIdler.is_array())
        secilenIdler = Json::array();
    // Works on the stored entries themselves, so their other keys go back to the server unchanged.
    // With pages 1, 2 and 3 and the selection [1, 3], the flags become 1, 0 and 1.
    for (Json &sayfa : m_sayfalar) {
        if (!sayfa.is_object())
            continue;
        const Json &id = QevAlan::deger(sayfa, "id");
        // JSON values are compared with their type: the number 3 does not match the text "3". The
        // preselected ids are taken from the same entries, so their types agree.
        const bool secili = std::find(secilenIdler.begin(), secilenIdler.end(), id) != secilenIdler.end();
        sayfa["anasayfadaGoster"] = secili ? 1 : 0;
    }
    Json alanlar = Json::object();
    // The whole list goes out as text in one field, not just the ids that changed.
    alanlar["menuJson"] = m_sayfalar.dump();
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    auto gonder = m_http->httpPost(QStringLiteral("/VantelGenel/MenuListesiGuncelle"), std::move(alanlar), s);
    const IslemSonucu cevap = co_await std::move(gonder);
    if (!ben)
        co_return;
    std::optional<Json> yeni;
    // A successful call also has to bring back a readable list, which replaces the local one.
    // Success without such a list ends in the error message below.
    if (cevap.basarili())
        yeni = jsonListe(cevap.SonucJSON);
    if (yeni) {
        ben->m_sayfalar = std::move(*yeni);
        ben->yenidenCiz();
        co_return;
    }
    ben->yenidenCiz();
    // Taken while the page is known to be alive and held over the next wait, during which the page
    // may be closed.
    std::shared_ptr<QevDialogService> dialogs = ben->m_dialogs;
    auto uyari = dialogs->islemdeHataOlustu();
    co_await std::move(uyari);
}

QCoro::Task<void> AyarVantelPage::videoEkleMetod()
{
    QPointer<AyarVantelPage> ben(this);
    std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto acilis = dialogs->showPageInModal(this, new AyarVantelVideoYonetimPage);
    const Json kayit = co_await std::move(acilis);
    // A result that is not an object, as when nothing was entered, leaves the list untouched.
    if (!ben || !kayit.is_object())
        co_return;
    Json &anasayfa = (*ben->m_ayarlar)["anasayfa"];
    if (!anasayfa.is_object())
        anasayfa = Json::object();
    // Indexing creates a missing key as null. Anything that is not a list is replaced first,
    // because appending to a text or a number would throw.
    Json &liste = anasayfa["videoListesi"];
    if (!liste.is_array())
        liste = Json::array();
    // The video is now in the map only; it reaches the server with the next save.
    liste.push_back(kayit);
    ben->yenidenCiz();
}

void AyarVantelPage::videoSil(const QString &frameUrl)
{
    Json &liste = (*m_ayarlar)["anasayfa"]["videoListesi"];
    if (!liste.is_array())
        return;
    // Videos are told apart by address alone, so all entries with the same address go together:
    // removing A from A, B, A leaves B. As with adding, the server learns of it at the next save.
    Json kalan = Json::array();
    for (const Json &v : liste)
        if (QevAlan::duzMetin(v, "frameUrl") != frameUrl)
            kalan.push_back(v);
    liste = std::move(kalan);
    // Comes last because frameUrl belongs to the clicked row's handler, and the redraw may take
    // that row away.
    yenidenCiz();
}

// ---- Sections ------------------------------------------------------------------------

QWidget *AyarVantelPage::yanYana(QWidget *sol, QWidget *sag)
{
    // Equal stretch gives each side half the width. The layout makes both widgets children of the
    // wrapper, so the pair is a single row in the list and is locked or unlocked as one.
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(sol, 1);
    h->addWidget(sag, 1);
    return w;
}

void AyarVantelPage::genelBolumu(AyarListesi &l)
{
    // The first argument of a field is its path in the map: "genel.firmaAdi" is the key firmaAdi
    // in the section genel. A path must also exist in varsayilanAyarlar, otherwise its stored
    // value is dropped at the next load.
    const AyarVantelAlanlari &a = *m_alanlar;
    // The labels contain Turkish letters in UTF-8 and have to be decoded as such; Latin-1 would
    // garble them.
    const auto u = [](const char *m) { return QString::fromUtf8(m); };

    l.ekle(AyarListesi::baslik(QStringLiteral("category"), u("Malzeme ayarları")));
    l.ekle(a.sayi("malzeme.stokGostermeLimit", u("Stok miktarı gösterme limiti"), 20));
    l.ekle(a.sayi("genel.listelemeAdedi", u("Stok listeleme adedi"), 100));
    l.ekle(a.acilirListe("malzeme.urunFiyatGostermeSecenegi", u("Fiyat gösterme seçenekleri"),
                         AyarVantelBack::fiyatGorunurlugu(), 0));
    l.ekle(a.acilirListe("malzeme.urunGosterimSekli", u("Ürün gösterim şekli"), AyarVantelBack::gorunumSekilleri(), 0));
    l.ekle(a.acilirListe("malzeme.dovizliFiyatGosterimSekli", u("Dövizli fiyat gösterim şekli"),
                         AyarVantelBack::dovizGosterimi(), 0));
    // The choices are empty until sabitleriGetir has finished; its redraw then builds this row
    // again with the records. LOGICALREF identifies a record, and the next argument names the
    // column shown for it, which differs between the two lists.
    l.ekle(a.kayitSecimi("siparisIslemleri.kullanilacakOdemePlanlari", u("Kullanılacak Ödeme Planları"), m_odemePlanlari,
                         QStringLiteral("LOGICALREF"), QStringLiteral("DEFINITION_")));
    l.ekle(a.kayitSecimi("siparisIslemleri.kullanilacakTeslimSekilleri", u("Kullanılacak Teslim Şekilleri"),
                         m_teslimSekilleri, QStringLiteral("LOGICALREF"), QStringLiteral("SDEF")));
    l.ekle(a.secim("genel.sayfaTasarimi", u("Sipariş sayfası tasarımı"), idAdi({{1, "Standart"}, {2, "Tam ekran"}})));
    l.ekle(a.cokluSecim("malzeme.gosterilecekSutunlar", u("Liste sütunlar"), sutunListesi()));
    l.ekle(a.cokluSecim("genel.gosterilecekBelgeAlanlari", u("Belge işleminde gösterilecek alanlar"),
                        AyarVantelBack::belgeAlanlari()));
    l.ekle(a.cokluSecim("genel.zorunluBelgeAlanlari", u("Zorunlu belge işlemi alanları"), AyarVantelBack::belgeAlanlari()));
    // The two switches work on true and false, unlike the yes/no drop-downs, whose values are the
    // numbers 1 and 0.
    l.ekle(a.anahtar("malzeme.anaBirimGelsin", u("Sadece ana birim gelsin")));
    l.ekle(a.anahtar("malzeme.eMagazadaErisilebilirBirimler", u("Sadece e-iş ortamında geçerli olan birimler gelsin")));

    const Json evetHayir = AyarVantelBack::evetHayir();
    l.ekle(AyarListesi::baslik(QStringLiteral("person"), u("Kullanıcı ayarları")));
    l.ekle(a.metin("kullanici.kullaniciAdiAlani", u("Kullanıcı adı alan adı")));
    l.ekle(a.metin("kullanici.sifreAlani", u("Şifre alan adı")));
    l.ekle(a.acilirListe("kullanici.uyelik", u("Üyelik"), evetHayir));
    l.ekle(a.acilirListe("genel.sevkedilemez_siparis_onaylansin", u("Sevkedilemez sipariş onaylanabilsin"), evetHayir));
    l.ekle(a.acilirListe("kullanici.mobil_girise_izin_ver", u("Mobil Girişe İzin Ver"), evetHayir));

    l.ekle(AyarListesi::baslik(QStringLiteral("settings"), u("Genel ayarlar")));
    {
        // The store's pages: ticked are those its home page shows; closing the chooser
        // (changed or not) sends the whole list.
        auto secim = std::make_shared<Json>(Json::array());
        // Collects the ids of the pages already marked, so flags 1, 0, 1 on the pages 1, 2, 3
        // preselect [1, 3].
        for (const Json &s : m_sayfalar)
            if (QevAlan::tamSayiMetinDahil(s, "anasayfadaGoster") == 1)
                secim->push_back(QevAlan::deger(s, "id"));
        QPointer<AyarVantelPage> ben(this);
        // This chooser works on m_sayfalar, not on the settings map, so the save button has no
        // part in it. That is also why its row stays usable while the settings are locked.
        auto *kutu = new QwMultipleSelectBox(u("Aktif sayfalar"), QStringLiteral("id"), QStringLiteral("adi"), nullptr,
                                             m_sayfalar, secim, [ben](const Json &secilen) {
                                                 if (ben)
                                                     QevGorev::baslat(ben->sayfaGuncelle(secilen));
                                             });
        kutu->setObjectName(QStringLiteral("aktifSayfalar"));
        l.ekle(AyarVantelAlanlari::kap(QStringLiteral("aktifSayfalar"), kutu));
    }
    l.ekle(a.metin("genel.firmaAdi", u("Firma Ünvanı")));
    l.ekle(a.metin("genel.wpNumarasi", u("Whatsapp iletişim numarası")));
    l.ekle(a.metin("genel.iletisimNo", u("İletişim numarası")));
    l.ekle(a.metin("footer.adres", u("Adres")));
    l.ekle(a.metin("footer.ePosta", u("E-posta")));
    l.ekle(a.metin("footer.facebook", u("Facebook")));
    l.ekle(a.metin("footer.instagram", u("İnstagram")));
    l.ekle(a.metin("footer.youtube", u("Youtube")));
    l.ekle(a.metin("footer.twitter", u("Twitter")));
    l.ekle(a.metin("footer.linkedin", u("Linkedin")));
    l.ekle(a.metin("genel.yandex_mail", u("Yandex Mail")));
    l.ekle(a.metin("genel.yandex_sifre", u("Yandex Mail Şifresi"), true));
    l.ekle(a.metin("genel.telsam_kullanici_adi", u("Telsam Kullanıcı Adı")));
    l.ekle(a.metin("genel.telsam_kullanici_sifre", u("Telsam Kullanıcı Şifresi"), true));
    l.ekle(a.acilirListe("genel.kayan_yazi_duyuru_goster", u("Kayan Yazı Şeklinde Duyuruları Göster"), evetHayir));
    l.ekle(a.acilirListe("genel.sol_menuyu_goster", u("Sol Menüyü Göster"), evetHayir));
    l.ekle(a.metin("genel.onBilgilendirmeKosullari", u("Ön bilgilendirme koşulları url")));
    l.ekle(a.metin("genel.mesafeliSatisSozlesmesi", u("Mesfeli satış sözleşmesi url")));
    l.ekle(a.metin("genel.sanalPosUrl", u("Sanal pos url")));
    l.ekle(a.metin("genel.kullanimSozlesmesiUrl", u("Kullanım sözleşmesi url")));
    l.ekle(a.metin("genel.gizlilik_taahhudu", u("Gizlilik Taahhüdü url")));
    l.ekle(a.metin("genel.footer_alt_gorsel", u("Footer alt görsel url")));
    l.ekle(a.metin("genel.oneSignalAppID", u("One signal app id")));
    l.ekle(a.acilirListe("genel.siparisTuru", u("Sipariş tamamlama seçeneği"), AyarVantelBack::siparisTamamlama()));
    l.ekle(a.acilirListe("genel.riskLimit", u("Risk limiti uygulanacak"), evetHayir));
    l.ekle(a.acilirListe("genel.vadeKriteri", u("Vade kriteri dikkate alınacak"), evetHayir));

    l.ekle(AyarListesi::baslik(QStringLiteral("print"), u("Yazdırma ayarları")));
    // Without designs only the heading is shown, and the three stored choices stay in the map as
    // they are.
    if (!m_tasarimlar.empty()) {
        const QString id = QStringLiteral("ID"), ad = QStringLiteral("NAME");
        // The designs are database records, so the drop-down is told to use ID and NAME instead of
        // the usual ID and ADI.
        l.ekle(a.acilirListe("yazdirma.siparisFisTasarimi", u("Sipariş fişi tasarımı"), m_tasarimlar, std::nullopt, true,
                             id, ad));
        l.ekle(a.acilirListe("yazdirma.teklifFisiTasarimi", u("Teklif fişi tasarımı"), m_tasarimlar, std::nullopt, true,
                             id, ad));
        l.ekle(a.acilirListe("yazdirma.tahsilatFisTasarimi", u("Tahsilat fişi tasarımı"), m_tasarimlar, std::nullopt,
                             true, id, ad));
    }
    // Empty space at the end lets the last field be scrolled out from under the floating save
    // button.
    auto *bosluk = new QWidget;
    bosluk->setFixedHeight(80);
    l.ekle(bosluk);
}

QWidget *AyarVantelPage::videoListesi()
{
    auto *kutu = new QWidget;
    kutu->setObjectName(QStringLiteral("videoListesi"));
    auto *v = new QVBoxLayout(kutu);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    const Json &liste = AyarVantelAlanlari::oku(*m_ayarlar, "anasayfa.videoListesi");
    // A missing value, a value of another kind and an empty list all show the same box with an
    // invitation to add a video.
    if (!liste.is_array() || liste.empty()) {
        auto *bos = new QFrame;
        bos->setObjectName(QStringLiteral("videoYok"));
        bos->setFixedHeight(100);
        bos->setFrameShape(QFrame::Box);
        // The rule names the frame by its id; without the selector the label and the button inside
        // would get the border too.
        bos->setStyleSheet(QStringLiteral("#videoYok{border:1px solid #bdbdbd;border-radius:6px;}"));
        auto *bv = new QVBoxLayout(bos);
        auto *metin = new QLabel(Static::getLangData("henuz_video_eklenmemis"));
        metin->setObjectName(QStringLiteral("videoYokMetni"));
        metin->setAlignment(Qt::AlignCenter);
        bv->addWidget(metin);
        auto *ekle = new QPushButton(Static::getLangData("video_eklemek_icin_dokunun"));
        ekle->setObjectName(QStringLiteral("videoEkleDokun"));
        ekle->setFlat(true);
        ekle->setCursor(Qt::PointingHandCursor);
        ekle->setStyleSheet(QStringLiteral("color:%1;").arg(QwTema::anaRenk().name()));
        connect(ekle, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto g = videoEkleMetod(); });
        bv->addWidget(ekle, 0, Qt::AlignCenter);
        // An outer widget carries the margins, because margins set on the frame's own layout would
        // fall inside the border.
        auto *kenar = new QWidget;
        auto *kh = new QVBoxLayout(kenar);
        kh->setContentsMargins(16, 4, 16, 4);
        kh->addWidget(bos);
        v->addWidget(kenar);
        return kutu;
    }
    for (const Json &video : liste) {
        const QString adres = QevAlan::duzMetin(video, "frameUrl");
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("videoSatiri"));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(16, 6, 8, 6);
        auto *ikon = new QLabel;
        ikon->setFixedSize(50, 50);
        ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("image"), QColor(0x9e, 0x9e, 0x9e), 50).pixmap(50, 50));
        h->addWidget(ikon);
        auto *baslik = new QLabel(adres);
        baslik->setObjectName(QStringLiteral("videoAdresi"));
        // The address is stored data. As plain text it is shown letter by letter, whereas QLabel
        // would otherwise render text that looks like HTML.
        baslik->setTextFormat(Qt::PlainText);
        h->addWidget(baslik, 1);
        auto *sil = QwUI::ikonDugmesi(QStringLiteral("videoSil"), QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::red),
                                      QStringLiteral("Sil"));
        // The address is captured by value, since the loop variable is long gone when the button
        // is clicked. The handler needs no row number, which could be stale by then.
        connect(sil, &QToolButton::clicked, this, [this, adres] { videoSil(adres); });
        h->addWidget(sil);
        v->addWidget(satir);
        auto *cizgi = new QFrame;
        cizgi->setFrameShape(QFrame::HLine);
        cizgi->setStyleSheet(QStringLiteral("color:#e0e0e0;"));
        v->addWidget(cizgi);
    }
    return kutu;
}

void AyarVantelPage::anasayfaBolumu(AyarListesi &l)
{
    const AyarVantelAlanlari &a = *m_alanlar;
    const auto u = [](const char *m) { return QString::fromUtf8(m); };
    l.ekle(AyarListesi::baslik(QStringLiteral("home"), u("Anasayfa ayarları")));
    auto *yeni = new QPushButton(u("Yeni"));
    yeni->setObjectName(QStringLiteral("videoYeni"));
    yeni->setFlat(true);
    yeni->setCursor(Qt::PointingHandCursor);
    yeni->setStyleSheet(QStringLiteral("color:%1;font-weight:600;").arg(QwTema::anaRenk().name()));
    // Stands beside the heading so that a video can also be added when the list already has
    // entries; the box for an empty list starts the same method.
    connect(yeni, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto g = videoEkleMetod(); });
    l.ekle(AyarListesi::baslik(QStringLiteral("video"), u("Video listesi"), yeni));
    l.ekle(videoListesi());
    for (int i = 1; i <= 4; ++i) {
        // For i = 1 this is "anasayfa.topic1.", which gives paths such as
        // "anasayfa.topic1.content". The upper bound 4 has to match the number of topics in the
        // defaults.
        const std::string t = "anasayfa.topic" + std::to_string(i) + ".";
        const std::string icerik = t + "content", web = t + "webContent", gen = t + "width", yuk = t + "height";
        const QString n = QString::number(i);
        l.ekle(yanYana(a.cokSatirli(icerik.c_str(), u("Anasayfa topic ") + n),
                       a.cokSatirli(web.c_str(), u("Anasayfa topic ") + n + u(" Web"))));
        l.ekle(yanYana(a.metin(gen.c_str(), u("Topic ") + n + u(" genişlik"), false, QStringLiteral("max")),
                       a.metin(yuk.c_str(), u("Topic ") + n + u(" yükseklik"), false, QStringLiteral("100"))));
        // Separates the topics from one another: three bars for four topics, none after the last.
        if (i < 4)
            l.ekle(kalinAyrac());
    }
    auto *bosluk = new QWidget;
    bosluk->setFixedHeight(80);
    l.ekle(bosluk);
}

void AyarVantelPage::sanalPosBolumu(AyarListesi &l)
{
    const AyarVantelAlanlari &a = *m_alanlar;
    const auto u = [](const char *m) { return QString::fromUtf8(m); };
    const QString kart = QStringLiteral("credit_card");
    l.ekle(yanYana(a.cokSatirli("sanalPos.topic1.content", u("Sanalpos topic")),
                   a.cokSatirli("sanalPos.topic1.webContent", u("Sanalpos topic Web"))));
    l.ekle(yanYana(a.metin("sanalPos.topic1.width", u("Topic 1 genişlik"), false, QStringLiteral("max")),
                   a.metin("sanalPos.topic1.height", u("Topic 1 yükseklik"), false, QStringLiteral("100"))));
    // Chooses the default provider only. The blocks of all three are shown below whatever is
    // chosen, so each can be filled in beforehand.
    l.ekle(a.acilirListe("sanalPos.aktifOdemeSistemi", u("Varsayılan ödeme sistemi"), AyarVantelBack::odemeSistemleri()));

    l.ekle(AyarListesi::baslik(kart, u("Nettahsilat")));
    // This value decides which row closes the block: 1 shows the service address of the parent
    // dealer, anything else the dealer number. The choice is made while the section is built, so
    // it takes a redraw to swap the rows.
    l.ekle(a.acilirListe("sanalPos.netTahsilat.altBayi", u("Alt bayi"), AyarVantelBack::evetHayir()));
    l.ekle(a.metin("sanalPos.netTahsilat.apiKullaniciAdi", u("Api kullanıcı adı")));
    l.ekle(a.metin("sanalPos.netTahsilat.apiSifre", u("Api şifre"), true));
    l.ekle(a.metin("sanalPos.netTahsilat.returnUrl", u("Return url")));
    // One of the two by "Alt bayi"; the hidden one keeps its value and is saved with it.
    if (QevAlan::tamSayiMetinDahil(AyarVantelAlanlari::oku(*m_ayarlar, "sanalPos.netTahsilat.altBayi")) != 1)
        l.ekle(a.sayi("sanalPos.netTahsilat.bayiID", u("Bayi No"), -1));
    else
        l.ekle(a.metin("sanalPos.netTahsilat.ustBayiServisAdresi", u("Üst bayi servis adresi")));

    // The merchant key is a payment credential too: hidden like the others.
    l.ekle(AyarListesi::baslik(kart, u("Sipay")));
    l.ekle(a.metin("sanalPos.sipay.merchantKey", u("Merchant Key"), true));
    l.ekle(a.metin("sanalPos.sipay.appSecret", u("App Secret"), true));
    l.ekle(a.metin("sanalPos.sipay.appId", u("App ID")));
    l.ekle(a.metin("sanalPos.sipay.returnUrl", u("Return url")));
    l.ekle(a.metin("sanalPos.sipay.odemeUrl", u("Ödeme url")));

    l.ekle(AyarListesi::baslik(kart, u("Akbank")));
    l.ekle(a.metin("sanalPos.akbank.odemeUrl", u("Ödeme url")));
    l.ekle(a.metin("sanalPos.akbank.returnUrl", u("Return url")));
    l.ekle(a.metin("sanalPos.akbank.clientCode", u("Mağaza Kodu")));
    l.ekle(a.metin("sanalPos.akbank.clientUserName", u("Kullanıcı Adı")));
    // The argument true hides the typed text, as for the other passwords and keys on this page;
    // the map itself holds the plain value.
    l.ekle(a.metin("sanalPos.akbank.clientSifre", u("Kullanıcı Şifre"), true));
    l.ekle(a.metin("sanalPos.akbank.storeKey", u("İşyeri Anahtarı"), true));
    l.ekle(a.metin("sanalPos.akbank.odemeYontemi", u("Ödeme Yöntemi")));
    auto *bosluk = new QWidget;
    bosluk->setFixedHeight(80);
    l.ekle(bosluk);
}
