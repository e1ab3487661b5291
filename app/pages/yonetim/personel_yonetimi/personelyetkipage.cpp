/*
 * Shows and saves one user's rights in two tabs: four switches per page of the program, and the
 * operation rights held as a JSON tree. The constructor starts the load; personelAyarla fetches
 * the user's record and then the page list, ozellikAyarla builds the tree from the record, and ciz
 * replaces the waiting view with the tabs. The switches write straight into m_sayfalar, which
 * personelYetkiGuncelle sends first, followed by the record with the tree as text. The screen can
 * be destroyed during a co_await, so the coroutines hold a QPointer to it and check that before
 * touching members again.
 */
#include "personelyetkipage.h"

#include "business/bllbankahesap.h"
#include "business/bllcarikart.h"
#include "business/bllsabit.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "classes/yetki.h"
#include "personelback.h"
#include "ui/qevtabbar.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The field names of the four switches in a page row. The lambdas below keep these pointers, which
// works because string literals live for the whole run.
const char *const kBayraklar[] = {"C_ACCESS", "C_ADD", "C_UPDATE", "C_DELETE"};
// Labels matched to kBayraklar by index, so both arrays must keep the same order and length: index
// 2 is C_UPDATE with "guncelle".
const char *const kBayrakEtiketleri[] = {"goruntule", "ekle", "guncelle", "sil"};

// The state is set before the caller connects toggled, so creating a switch never counts as a
// change by the user.
QCheckBox *anahtar(bool deger, const QString &ad)
{
    auto *c = new QCheckBox;
    c->setObjectName(ad);
    c->setChecked(deger);
    c->setCursor(Qt::PointingHandCursor);
    return c;
}

} // namespace

// A kasalar value that is not an array becomes an empty one, so the later loops need no check. The
// server calls are only started here; the screen is usable once yuklendi has been emitted after a
// successful load.
PersonelYetkiPage::PersonelYetkiPage(qint64 kullaniciId, Json kasalar, QWidget *parent)
    : QWidget(parent), m_kullaniciId(kullaniciId), m_kasalar(kasalar.is_array() ? std::move(kasalar) : Json::array()),
      m_back(std::make_unique<PersonelBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("PersonelYetkiPage"));
    // The header switches start off whatever the pages hold; they remember the last bulk choice
    // and are not a summary of the rows.
    m_basliklar = Json::object();
    for (const char *b : kBayraklar)
        m_basliklar[b] = false;
    auto *dis = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, QString(), &m_baslik);
    m_kopyala = QwUI::ikonDugmesi(QStringLiteral("kopyalaButonu"), QwEkranIkonu::ikon(QStringLiteral("security"), Qt::white),
                                  QStringLiteral("Yetki kopyala"));
    m_kaydet = QwUI::ikonDugmesi(QStringLiteral("kaydetButonu"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                 QStringLiteral("Kaydet"));
    // Each button is enabled by its own step: copying once the record is in, saving only after the
    // pages and the tree are there too.
    m_kaydet->setEnabled(false);
    m_kopyala->setEnabled(false);
    connect(m_kopyala, &QToolButton::clicked, this, [this] { QevGorev::baslat(yetkiKopyala()); });
    connect(m_kaydet, &QToolButton::clicked, this, [this] { QevGorev::baslat(personelYetkiGuncelle()); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addWidget(m_kopyala);
        h->addWidget(m_kaydet);
    }
    dis->addWidget(baslik);
    m_govde = new QStackedWidget;
    QwBeklenenSonuc bekliyor;
    m_govde->addWidget(QwUI::bekleyen(bekliyor));
    dis->addWidget(m_govde, 1);

    // Warehouses and bank accounts are local; the payment plans come from the constants.
    if (auto d = BllDepo().getAll())
        m_depolar = Json(*d);
    if (auto b = BllBankaHesap().getAll())
        m_bankaHesaplari = Json(*b);
    // The two loads run independently and may finish in either order, so odemePlaniGetir has to
    // cope with m_islem not existing yet.
    QevGorev::baslat(odemePlaniGetir());
    QevGorev::baslat(personelAyarla());
}

PersonelYetkiPage::~PersonelYetkiPage() = default;

PersonelYetkiPage *PersonelYetkiPage::argumanlardan(const Json &a)
{
    // An id that can't be read becomes -1, and a missing kasalar value ends up as an empty list
    // through the constructor.
    return new PersonelYetkiPage(QevAlan::tamSayiMetinDahil(a, "kullaniciID").value_or(-1), QevAlan::deger(a, "kasalar"));
}

// Guards against overwriting stored rights with a half-loaded screen, and m_kaydedildi allows only
// one successful save per opened page.
bool PersonelYetkiPage::kaydedilebilir() const { return m_kayitGeldi && m_sayfalarGeldi && m_agac && !m_kaydedildi; }

QCoro::Task<void> PersonelYetkiPage::odemePlaniGetir()
{
    QPointer<PersonelYetkiPage> self(this);
    BllSabit sabit;
    const M_SABIT_MODEL m = co_await sabit.sabitleriGetir();
    if (!self)
        co_return;
    // Missing or malformed plans become an empty array, never null.
    m_odemePlanlari = m.odemePlanlari && m.odemePlanlari->is_array() ? *m.odemePlanlari : Json::array();
    // Null until ciz has run. If the tab is already built, it was drawn without the plans and has
    // to be refreshed.
    if (m_islem)
        m_islem->yenile();
}

QCoro::Task<void> PersonelYetkiPage::personelAyarla()
{
    QPointer<PersonelYetkiPage> self(this);
    Json kayit = co_await m_back->personelGetirByID(m_kullaniciId);
    if (!self)
        co_return;
    // The signal goes out before the dialog is awaited, so a listener learns of the end of the
    // load without waiting for the user to close the message. Saving stays disabled, because
    // ozellikAyarla is not reached.
    if (!kayit.is_object()) {
        ++m_yuklemeSayisi;
        Q_EMIT yuklendi();
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    m_kayit = std::move(kayit);
    m_kayitGeldi = true;
    m_kopyala->setEnabled(true);
    m_baslik->setText(QevAlan::duzMetin(m_kayit, "CLIENT_NAME"));
    // Reduces each cash box to the two fields a choice needs: its reference and its name.
    m_kasaSecimleri = Json::array();
    for (const Json &k : m_kasalar)
        m_kasaSecimleri.push_back(Json{{"LOGICALREF", QevAlan::deger(k, "LOGICALREF")}, {"NAME", QevAlan::deger(k, "NAME")}});
    const qint64 id = QevAlan::tamSayiMetinDahil(m_kayit, "ID").value_or(m_kullaniciId);
    const qint64 yetki = QevAlan::tamSayiMetinDahil(m_kayit, "AUTH_ID").value_or(-1);
    PersonelBack::Liste sayfalar = co_await m_back->sayfalariGetir(id, yetki);
    if (!self)
        co_return;
    if (!sayfalar) {
        ++m_yuklemeSayisi;
        Q_EMIT yuklendi();
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    m_sayfalar = std::move(*sayfalar);
    // Maps each PAGE_ID to its position in m_sayfalar. The key is the JSON text, so the number 5
    // gives 5 while the string "5" gives it with quotes; lookups must use the id in the type the
    // row has. Reordering or removing rows would make the positions stale.
    m_sayfaSirasi.clear();
    for (size_t i = 0; i < m_sayfalar.size(); ++i)
        m_sayfaSirasi.emplace(QevAlan::deger(m_sayfalar[i], "PAGE_ID").dump(), i);
    m_sayfalarGeldi = true;
    ozellikAyarla();
}

// Starts from the default tree and replaces it only if the record's OZELLIK_JSON yields an object,
// given either as an object or as text. A user with no stored rights, or with an empty or broken
// text, gets the defaults.
void PersonelYetkiPage::ozellikAyarla()
{
    Yetki yetki;
    Json agac = Yetki::varsayilanAgac();
    const Json &oz = QevAlan::deger(m_kayit, "OZELLIK_JSON");
    // Parsing with exceptions off returns a discarded value for bad text instead of throwing; that
    // is no object, so the test below leaves the default tree in place.
    Json cozulen;
    if (oz.is_object())
        cozulen = oz;
    else if (oz.is_string() && !oz.get_ref<const std::string &>().empty())
        cozulen = Json::parse(oz.get<std::string>(), nullptr, false);
    if (cozulen.is_object())
        agac = yetki.personelOzellikAyarla(cozulen);
    // The tree must be stored first: onTanimliCariGetir dereferences m_agac, and kaydedilebilir
    // stays false without it.
    m_agac = std::move(agac);
    onTanimliCariGetir();
    ciz();
    m_kaydet->setEnabled(kaydedilebilir());
    ++m_yuklemeSayisi;
    Q_EMIT yuklendi();
}

// Looks up the default customer named by the tree in the local customer table. With no id set it
// searches for -1; when no row comes back, m_onTanimliCari is left as it was.
void PersonelYetkiPage::onTanimliCariGetir()
{
    const qint64 id =
        QevAlan::tamSayiMetinDahil(QevAlan::deger(QevAlan::deger((*m_agac)["YETKI_ROOT"], "CARI_YETKI"), "ON_TANIMLI_CARI_ID"))
            .value_or(-1);
    BaseRepository::GetAllArgs args;
    args.entity = Json{{"LOGICALREF", id}};
    if (auto r = BllCariKart().getAll(args); r && !r->empty())
        m_onTanimliCari = (*r)[0];
}

void PersonelYetkiPage::ciz()
{
    auto *sekme1 = new QWidget;
    m_sayfaSekmesi = sekme1;
    auto *v = new QVBoxLayout(sekme1);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_basliklarKutusu = new QWidget;
    m_basliklarKutusu->setObjectName(QStringLiteral("basliklar"));
    v->addWidget(m_basliklarKutusu);
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *ic = new QWidget;
    m_agacYeri = new QVBoxLayout(ic);
    m_agacYeri->setContentsMargins(8, 0, 8, 8);
    // The stretch stays last: sayfaYetkileriCiz inserts the tree at index 0, above it, so a short
    // tree sits at the top.
    m_agacYeri->addStretch(1);
    alan->setWidget(ic);
    v->addWidget(alan, 1);
    // Needs the header box and m_agacYeri made above.
    sayfaYetkileriCiz();

    m_islem = new YetkiIslemSayfasi(this);
    // The order of the tabs matters beyond the display: yetkiKopyala takes index 1 to mean the
    // operation rights.
    m_sekmeler = new QevTabBar({QevTabItem{Static::getLangData("sayfa_yetki"), sekme1},
                                QevTabItem{Static::getLangData("islem_yetki"), m_islem}});
    m_sekmeler->setObjectName(QStringLiteral("ustSekmeler"));
    m_govde->addWidget(m_sekmeler);
    m_govde->setCurrentWidget(m_sekmeler);
}

// Redraws the header and the page tree from m_basliklar and m_sayfalar. It runs at the first draw
// and again after each bulk switch, so it must first clear what the previous run made.
void PersonelYetkiPage::sayfaYetkileriCiz()
{
    // An empty optional never equals 3, so a record without a readable AUTH_ID gets the fixed
    // "yonetici" label instead of switches.
    const bool duzenlenir = QevAlan::tamSayiMetinDahil(m_kayit, "AUTH_ID") == 3;
    // The header: the page icon and title, then the four switches for every page.
    delete m_basliklarKutusu->layout();
    // Deleting a layout leaves its widgets alive, so they are removed separately. deleteLater is
    // needed because this method can be running inside the toggled signal of one of these very
    // switches.
    for (QWidget *w : m_basliklarKutusu->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        w->deleteLater();
    auto *h = new QHBoxLayout(m_basliklarKutusu);
    h->setContentsMargins(16, 8, 16, 8);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("pages"), QwTema::anaRenk(), 22).pixmap(22, 22));
    h->addWidget(ikon);
    h->addWidget(QwUI::etiket(QStringLiteral("sayfaBasligi"), Static::getLangData("sayfa"), QStringLiteral("font-weight:700;")),
                 1);
    if (duzenlenir) {
        for (int i = 0; i < 4; ++i) {
            const char *b = kBayraklar[i];
            auto *kutu = new QWidget;
            auto *kv = new QVBoxLayout(kutu);
            kv->setContentsMargins(4, 0, 4, 0);
            kv->setSpacing(2);
            kv->addWidget(QwUI::etiket(QString(), Static::getLangData(kBayrakEtiketleri[i]), QStringLiteral("font-size:11px;")),
                          0, Qt::AlignHCenter);
            auto *c = anahtar(m_basliklar[b].get<bool>(), QStringLiteral("tumu_") + QLatin1String(b));
            // Both stores are updated before the redraw, since the new switches take their state
            // from them. The redraw destroys the sender later, from the event loop.
            connect(c, &QCheckBox::toggled, this, [this, b](bool d) {
                m_basliklar[b] = d;
                sayfaTumunuGuncelle(b, d);
                sayfaYetkileriCiz();
            });
            kv->addWidget(c, 0, Qt::AlignHCenter);
            h->addWidget(kutu);
        }
    } else {
        h->addWidget(QwUI::etiket(QStringLiteral("yonetici"), Static::getLangData("yonetici")));
    }

    // Called by the tree view to make the widget at the end of a row: the four switches, or the
    // fixed label when the rights can't be edited.
    QwUI::SonKurucu son = [this, duzenlenir](const Json &pageId, const QString &) -> QWidget * {
        if (!duzenlenir)
            return QwUI::etiket(QStringLiteral("yonetici"), Static::getLangData("yonetici"));
        auto *kutu = new QWidget;
        kutu->setObjectName(QStringLiteral("bayraklar_") + QevAlan::duzMetin(pageId));
        auto *kh = new QHBoxLayout(kutu);
        kh->setContentsMargins(0, 0, 0, 0);
        Json *s = sayfa(pageId);
        for (const char *b : kBayraklar) {
            // A page that isn't found, or a flag that is missing or unreadable, shows as off.
            const bool deger = s && QevAlan::bayrakSayiDahil(*s, b).value_or(false);
            auto *c = anahtar(deger, QLatin1String(b));
            // Captures the page id by value and finds the row again at each click, so no pointer
            // into m_sayfalar outlives this call.
            connect(c, &QCheckBox::toggled, this, [this, pageId, b](bool d) {
                if (Json *r = sayfa(pageId))
                    (*r)[b] = d;
            });
            kh->addWidget(c);
        }
        return kutu;
    };
    QWidget *agac = QwUI::treeView(m_sayfalar, QwEkranIkonu::ikon(QStringLiteral("expand"), QwTema::anaRenk()), son);
    agac->setObjectName(QStringLiteral("sayfaAgaci"));
    // The old tree may contain no sender, but the call can still come from a signal, so it too is
    // deleted later; the new one takes index 0 at once.
    if (m_agacKutusu)
        m_agacKutusu->deleteLater();
    m_agacYeri->insertWidget(0, agac);
    m_agacKutusu = agac;
}

// Returns a pointer into m_sayfalar, or null for an unknown id. It is meant for immediate use, as
// replacing the vector would invalidate it.
Json *PersonelYetkiPage::sayfa(const Json &pageId)
{
    const auto it = m_sayfaSirasi.find(pageId.dump());
    return it == m_sayfaSirasi.end() ? nullptr : &m_sayfalar[it->second];
}

// Writes the flag into each loaded page, adding the field where it was absent. The widgets are not
// touched; the caller has to redraw.
void PersonelYetkiPage::sayfaTumunuGuncelle(const char *bayrak, bool deger)
{
    for (Json &s : m_sayfalar)
        s[bayrak] = deger;
}

void PersonelYetkiPage::kapat() { qwSayfayiKapat(this); }

// Saves in two steps, pages and then the user record, and stops if the first is refused.
// m_kaydediliyor blocks a second start while a save is under way.
QCoro::Task<void> PersonelYetkiPage::personelYetkiGuncelle()
{
    if (!kaydedilebilir() || m_kaydediliyor)
        co_return;
    QPointer<PersonelYetkiPage> self(this);
    // Only the first entry's message is shown, and the check comes before the button is hidden, so
    // the user can correct the input and try again.
    if (!m_girisHatalari.empty()) {
        // A discount rate or a count typed as no number: nothing is saved.
        const QString neden = m_girisHatalari.begin()->second;
        auto uyar = m_dialogs->showAlert(this, Static::getLangData("uyari"), neden, false);
        co_await std::move(uyar);
        co_return;
    }
    m_kaydediliyor = true;
    m_kaydet->hide();
    const qint64 id = QevAlan::tamSayiMetinDahil(m_kayit, "ID").value_or(m_kullaniciId);
    // A copy held in the coroutine's frame: switches toggled while the request is under way don't
    // alter what is being sent.
    const Json sayfalar = Json(m_sayfalar);
    const IslemSonucu sayfaCevabi = co_await m_back->personelSayfaKaydet(sayfalar, id);
    if (!self)
        co_return;
    // Only 99 stops the save here; with any other result the record is sent as well.
    if (sayfaCevabi.Sonuc == 99) {
        // Nothing more goes: the check mark is offered again.
        m_kaydediliyor = false;
        m_kaydet->show();
        [[maybe_unused]] auto b = m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 1500);
        co_return;
    }
    // The tree goes into the record as text, the form that ozellikAyarla parses at the next load.
    m_kayit["OZELLIK_JSON"] = m_agac->dump();
    const Json kayit = m_kayit;
    const IslemSonucu cevap = co_await m_back->personelEkleGuncelle(kayit);
    if (!self)
        co_return;
    m_kaydediliyor = false;
    if (cevap.Sonuc == 1) {
        // Makes kaydedilebilir false from now on; the check mark also stays hidden.
        m_kaydedildi = true;
        [[maybe_unused]] auto b =
            m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 1500);
        // Changing one's own rights needs a reset of the local data before they apply, so it is
        // offered only when the saved id is that of the signed-in user. Declining closes the
        // screen.
        if (QevLocalStorage().girisYapanId() == id) {
            const bool evet = co_await m_dialogs->showAlert(
                this, QStringLiteral("Uyarı"),
                QStringLiteral("Giriş yaptığınız kullanıcının yetkileri güncellendi. Yetkilerin kullanılabilir olması "
                               "için sıfırlama yapılacak. Onaylıyor musunuz?"),
                true);
            if (!self)
                co_return;
            if (evet) {
                SyncSifirlaArgs args;
                args.ilkKurulum = false;
                args.showLoading = true;
                Sync sync;
                co_await sync.sifirla(this, args);
            } else {
                kapat();
            }
        }
        co_return;
    }
    // The pages were already accepted at this point and only the record failed. m_kaydedildi is
    // still false, so another press sends both again.
    m_kaydet->show();
    if (cevap.Sonuc == 2)
        co_await m_dialogs->showAlert(this, Static::getLangData("uyari"), QStringLiteral("Kullanıcı adı kullanımda!"), false);
    else
        co_await m_dialogs->showAlert(this, Static::getLangData("uyari"), Static::getLangData("islem_hata"), false);
}

// Copies another user's rights to this one through the back end, for the kind of rights on the
// open tab. Edits on the screen play no part in it.
QCoro::Task<void> PersonelYetkiPage::yetkiKopyala()
{
    if (!m_kayitGeldi)
        co_return;
    QPointer<PersonelYetkiPage> self(this);
    Json kullanicilar = Json::array();
    if (auto r = m_back->kullanici().getAll())
        kullanicilar = Json(*r);
    const int secilen = co_await m_dialogs->showRadioAlert(
        this, QStringLiteral("Hangi personelin yetkilerini, bu personel'e kopyalamak istersiniz ?"), kullanicilar,
        std::nullopt, QStringLiteral("CLIENT_NAME"), QStringLiteral("ID"));
    if (!self)
        co_return;
    const qint64 id = QevAlan::tamSayiMetinDahil(m_kayit, "ID").value_or(m_kullaniciId);
    // A result of zero or less is treated as no choice, and picking the user being edited does
    // nothing.
    if (secilen <= 0 || secilen == id)
        co_return;
    // 1 stands for the operation rights and 0 for the page rights; before the tabs are built it
    // falls back to 0.
    const int tur = m_sekmeler && m_sekmeler->currentIndex() == 1 ? 1 : 0;
    const int sonuc = co_await m_back->personelYetkiKopyala(id, secilen, tur);
    if (!self)
        co_return;
    // The screen still holds the rights loaded before the copy, and closing it keeps them from
    // being saved over the copied ones.
    if (sonuc == 1) {
        [[maybe_unused]] auto b =
            m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basariyla_tamamlandi"), 1000);
        kapat();
    } else {
        [[maybe_unused]] auto b = m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 1000);
    }
}
