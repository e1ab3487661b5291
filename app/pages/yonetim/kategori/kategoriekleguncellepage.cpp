/*
 * Edits one category as the JSON record m_kayit: an existing one is fetched by its ID first, a new
 * one starts from yeniKayit(). The parent and the property set are held beside it as whole
 * objects, m_ust and m_ozellikSeti, and are folded into PARENT_ID and CHARSET_REF when saving.
 * Saving and deleting wait for m_hazir, and m_mesgul keeps the two pickers, the save and the
 * delete from overlapping. The coroutines can outlast the page, so they test a QPointer after
 * waiting before they touch a member again.
 */
#include "kategoriekleguncellepage.h"

#include "kategoriback.h"

#include "business/bllresim.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "platform/filepicker.h"
#include "platform/platform.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>
#include <unordered_map>

namespace {

const QString kUyari = QString::fromUtf8("Uyarı");

// A parent or property-set line: the grey caption over the chosen name (or the text of
// none), a tap that picks, and while one is chosen a clear button at its end.
QWidget *secimSatiri(const QString &ad, const QString &baslik, const QString &deger, bool secili,
                     std::function<void()> sec, std::function<void()> temizle)
{
    auto *w = new QwDokunmaAlani(std::move(sec));
    w->setObjectName(ad);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 6, 0, 6);
    auto *v = new QVBoxLayout;
    v->setSpacing(4);
    v->addWidget(QwUI::etiket(QStringLiteral("baslik"), baslik, QStringLiteral("color:#9E9E9E;font-size:11px;")));
    auto *d = QwUI::metinEtiketi(QStringLiteral("deger"), deger);
    // A QLabel would otherwise render a name that looks like markup, such as "<b>A</b>", as
    // formatted text.
    d->setTextFormat(Qt::PlainText);
    v->addWidget(d);
    h->addLayout(v, 1);
    if (secili) {
        QToolButton *t = QwUI::ikonDugmesi(QStringLiteral("temizle"), QwEkranIkonu::ikon(QStringLiteral("delete"), QColor(0xD3, 0x2F, 0x2F), 22),
                                           QString::fromUtf8("Temizle"));
        QObject::connect(t, &QToolButton::clicked, w, std::move(temizle));
        h->addWidget(t);
    }
    return w;
}

} // namespace

// The ID of -1 marks a category that is not stored yet; ustKategoriSec() relies on it to leave out
// the search for subcategories. A null PARENT_ID and a CHARSET_REF of 0 are the same values the
// save writes when no parent or property set is chosen.
Json KategoriEkleGuncellePage::yeniKayit()
{
    Json k = Json::object();
    k["ID"] = -1;
    k["PARENT_ID"] = nullptr;
    k["ADI"] = "";
    k["KISA_ACIKLAMA"] = "";
    k["ACIKLAMA"] = "";
    k["CHARSET_REF"] = 0;
    k["YETKI_KODU"] = "";
    k["CARI_KOD"] = "";
    k["CARI_SPECODE"] = "";
    k["CARI_YETKI_KODU"] = "";
    return k;
}

// The sign tells what blocks the delete: -3 reads as 3 subcategories, 5 as 5 products. Zero does
// not get here, as kategoriSil() handles it before.
QString KategoriEkleGuncellePage::silmeMesaji(qint64 n)
{
    return QStringLiteral("Kategoriye ait ") + QString::number(n < 0 ? -n : n)
           + (n < 0 ? QString::fromUtf8(" alt kategori bulunmaktadır") : QString::fromUtf8(" ürün bulunmaktadır"))
           + QString::fromUtf8(". Lütfen önce ürün veya kategori bağlantılarını kaldırınız.");
}

// Climbs from aday through the parents and tells whether kendisi is met on the way. If 3 lies
// under 2 and 2 under 1, then (3, 1) goes 3, 2, 1 and gives true, while (1, 3) stops at the
// parentless 1 with false. aday itself is not compared, so the caller has to rule out aday ==
// kendisi first.
bool KategoriEkleGuncellePage::altinda(const std::vector<Json> &kategoriler, qint64 aday, qint64 kendisi)
{
    // The map holds pointers into kategoriler and must not outlive it. Rows without a readable ID
    // are left out, and of two rows with the same ID the first counts.
    std::unordered_map<qint64, const Json *> ustler;
    for (const Json &k : kategoriler)
        if (const auto id = QevAlan::tamSayiMetinDahil(k, "ID"))
            ustler.try_emplace(*id, QevAlan::bul(k, "PARENT_ID"));
    std::set<qint64> gorulen;
    qint64 simdiki = aday;
    // A repeated ID ends the walk, so data in which 5 and 6 are each other's parent cannot loop
    // for ever.
    while (gorulen.insert(simdiki).second) {
        const auto it = ustler.find(simdiki);
        if (it == ustler.end() || !it->second || it->second->is_null())
            return false;
        const auto ust = QevAlan::tamSayiMetinDahil(*it->second);
        if (!ust)
            return false;
        if (*ust == kendisi)
            return true;
        simdiki = *ust;
    }
    return false;
}

// A null m_verilen marks a new category throughout the page: no delete button, no picture and no
// loading. ust is the parent the page starts with.
KategoriEkleGuncellePage::KategoriEkleGuncellePage(Json kategori, Json ust, QWidget *parent)
    : QWidget(parent), m_verilen(kategori.is_object() ? std::move(kategori) : Json()), m_http(std::make_shared<QevHttp>()),
      m_dialogs(QevDialogService::olustur()), m_kayit(yeniKayit()), m_ust(ust.is_object() ? std::move(ust) : Json()),
      m_baslikMetni(QStringLiteral("Yeni kayıt"))
{
    setObjectName(QStringLiteral("KategoriEkleGuncellePage"));
    setMinimumSize(460, 620);
    auto *dis = QwUI::beyazSayfa(this);
    if (!m_verilen.is_null())
        m_baslikMetni = QevAlan::duzMetin(m_verilen, "ADI");
    QLabel *baslik = QwUI::baslikCubugu(m_baslikMetni);
    baslik->setTextFormat(Qt::PlainText);
    auto *cubuk = new QHBoxLayout(baslik);
    cubuk->setContentsMargins(0, 0, 8, 0);
    cubuk->addStretch(1);
    if (!m_verilen.is_null()) {
        m_sil = QwUI::ikonDugmesi(QStringLiteral("silButonu"), QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white),
                                  QStringLiteral("Sil"));
        connect(m_sil, &QToolButton::clicked, this, [this] { QevGorev::baslat(kategoriSil()); });
        cubuk->addWidget(m_sil);
    }
    dis->addWidget(baslik);
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(16, 8, 16, 16);
    alt->addStretch(1);
    QToolButton *kaydet = SatirPenceresi::onayButonu(QStringLiteral("kaydetButonu"), true);
    connect(kaydet, &QToolButton::clicked, this, [this] { QevGorev::baslat(kategoriEkleGuncelleMethod()); });
    alt->addWidget(kaydet);
    dis->addLayout(alt);
    // Drawn at once from the empty record. For an existing category kategoriGetirID() replaces the
    // record and draws again; until then m_hazir stays false and a save does nothing.
    ciz();
    if (!m_verilen.is_null())
        QevGorev::baslat(kategoriGetirID());
    else
        m_hazir = true;
}

KategoriEkleGuncellePage::~KategoriEkleGuncellePage() = default;

qint64 KategoriEkleGuncellePage::kendiId() const { return QevAlan::tamSayiMetinDahil(m_kayit, "ID").value_or(-1); }

// Loads the record, then its parent, then its property set, one after another. The first is
// required and the page closes without it; if one of the other two fails, the page stays usable.
QCoro::Task<void> KategoriEkleGuncellePage::kategoriGetirID()
{
    QPointer<KategoriEkleGuncellePage> self(this);
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto istek = http->httpPost(QStringLiteral("/Malzeme/KategoriGetirID"), Json{{"id", toStd(QevAlan::duzMetin(m_verilen, "ID"))}});
    const IslemSonucu kayit = co_await std::move(istek);
    if (!self)
        co_return;
    if (!kayit.SonucJSON.is_object()) {
        // Without the stored record a save would write an empty one over it.
        QevGorev::baslat(dialogs->islemdeHataOlustu());
        QMetaObject::invokeMethod(this, [this] { qwSayfayiKapat(this); }, Qt::QueuedConnection);
        co_return;
    }
    m_kayit = kayit.SonucJSON;
    bool hata = false;
    if (const qint64 ustId = QevAlan::tamSayiMetinDahil(m_kayit, "PARENT_ID").value_or(0); ustId > 0) {
        auto ustIstek = http->httpPost(QStringLiteral("/Malzeme/KategoriGetirID"), Json{{"id", std::to_string(ustId)}});
        const IslemSonucu ust = co_await std::move(ustIstek);
        if (!self)
            co_return;
        // A parent picked or cleared during the wait wins over the reply.
        if (ust.SonucJSON.is_object() && !m_ustDegisti)
            m_ust = ust.SonucJSON;
        // Remembered for the save, which then sends the stored PARENT_ID back instead of clearing
        // it, unless the user has chosen anew.
        m_ustAlinamadi = !ust.SonucJSON.is_object();
        hata = m_ustAlinamadi;
    }
    if (const qint64 setRef = QevAlan::tamSayiMetinDahil(m_kayit, "CHARSET_REF").value_or(0); setRef > 0) {
        auto setIstek = http->httpPost(QStringLiteral("/Malzeme/OzellikSetiGetirID"), Json{{"id", std::to_string(setRef)}});
        const IslemSonucu set = co_await std::move(setIstek);
        if (!self)
            co_return;
        if (set.SonucJSON.is_object() && !m_setDegisti)
            m_ozellikSeti = set.SonucJSON;
        m_setAlinamadi = !set.SonucJSON.is_object();
        hata = hata || m_setAlinamadi;
    }
    // Raised after both lookups: a save before this point could find m_ust or m_ozellikSeti still
    // empty and clear the stored references.
    m_hazir = true;
    ciz();
    Q_EMIT hazirlandi();
    // One alert covers both failures, and it comes after hazirlandi() so that the signal does not
    // wait for the user.
    if (hata)
        co_await dialogs->islemdeHataOlustu();
}

void KategoriEkleGuncellePage::ciz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("alanlar"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(16, 8, 16, 16);
    v->setSpacing(10);
    auto metin = [this](const char *anahtar, const QString &etiket, int satir) {
        QwInputFieldV2::Secenekler s;
        s.formDesign = true;
        s.initialValue = QevAlan::duzMetin(m_kayit, anahtar);
        s.label = QwUI::etiket(QStringLiteral("etiket"), etiket, QStringLiteral("color:#757575;"));
        s.minLines = satir;
        s.maxLines = satir;
        const std::string k = anahtar;
        s.onChanged = [this, k](const QString &t) { m_kayit[k] = toStd(t); };
        auto *alan = new QwInputFieldV2(s);
        alan->setObjectName(QString::fromLatin1(anahtar));
        return alan;
    };
    v->addWidget(metin("ADI", QString::fromUtf8("Kategori adı"), 1));
    const bool ustVar = m_ust.is_object();
    v->addWidget(secimSatiri(
        QStringLiteral("ustSatiri"), QStringLiteral("Bağlı kategori"),
        ustVar ? QevAlan::duzMetin(m_ust, "ADI") : QString::fromUtf8("Bağlı kategori seçilmemiş"), ustVar,
        [this] { QevGorev::baslat(ustKategoriSec()); }, [this] { ustKategoriTemizle(); }));
    v->addWidget(QwUI::ayrac());
    const bool setVar = m_ozellikSeti.is_object();
    v->addWidget(secimSatiri(
        QStringLiteral("ozellikSetiSatiri"), QStringLiteral("Özellik seti (Logo)"),
        setVar ? QevAlan::duzMetin(m_ozellikSeti, "NAME") : QString::fromUtf8("Özellik seti seçilmemiş"), setVar,
        [this] { QevGorev::baslat(ozellikSetiSecModal()); }, [this] { ozellikSetiTemizle(); }));
    v->addWidget(QwUI::ayrac());
    v->addWidget(metin("YETKI_KODU", QStringLiteral("Yetki kodu"), 1));
    v->addWidget(metin("CARI_KOD", QStringLiteral("Cari kodu"), 1));
    v->addWidget(metin("CARI_SPECODE", QString::fromUtf8("Cari özel kodu"), 1));
    v->addWidget(metin("CARI_YETKI_KODU", QStringLiteral("Cari Yetki kodu"), 1));
    v->addWidget(metin("KISA_ACIKLAMA", QString::fromUtf8("Kısa açıklama"), 4));
    v->addWidget(metin("ACIKLAMA", QString::fromUtf8("Açıklama"), 6));
    // The picture is kept under the category's ID, which a new category lacks. m_verilen has that
    // ID before the record is loaded.
    if (!m_verilen.is_null()) {
        auto *resim = new QwDokunmaAlani([this] { QevGorev::baslat(resimSec()); });
        resim->setObjectName(QStringLiteral("resim"));
        resim->setToolTip(QString::fromUtf8("Resim seç"));
        auto *rh = new QHBoxLayout(resim);
        rh->setContentsMargins(0, 4, 0, 4);
        if (auto *r = qobject_cast<QWidget *>(BllResim::resimGetirWidgetSunucuYedekli(QevAlan::deger(m_verilen, "ID"), 3, 150))) {
            r->setFixedHeight(150);
            rh->addWidget(r, 0, Qt::AlignHCenter);
        }
        v->addWidget(resim);
    }
    v->addStretch(1);
    qwListeIcerigiKoy(m_liste, m_icerik, icerik, 1);
}

// The choice reaches m_ust after it has passed both tests, so a refused one leaves the old parent
// in place. m_mesgul is taken twice, once for the picker and again while the list is read.
QCoro::Task<void> KategoriEkleGuncellePage::ustKategoriSec()
{
    if (m_mesgul)
        co_return;
    m_mesgul = true;
    QPointer<KategoriEkleGuncellePage> self(this);
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto modal = QwSayfaModali::ac(*dialogs, this, QStringLiteral("KategorilerPage"), Json{{"deger", 2}});
    const Json secilen = co_await std::move(modal);
    if (!self)
        co_return;
    m_mesgul = false;
    if (!secilen.is_object())
        co_return;
    const qint64 kendisi = kendiId();
    const auto secilenId = QevAlan::tamSayiMetinDahil(secilen, "ID");
    if (secilenId == kendisi) {
        auto uyari = dialogs->showAlert(this, kUyari, QString::fromUtf8("Bağlı kategori seçilen kategori ile aynı olamaz"), false);
        co_await std::move(uyari);
        co_return;
    }
    if (kendisi > 0 && secilenId) {
        // A parent below the category would take both out of the tree: the chain of
        // parents is read from the whole list.
        m_mesgul = true;
        const Json alanlar{{"aranan", ""}, {"cariOzelKodu", ""}, {"cariYetkiKodu", ""}};
        auto istek = KategoriBack::liste(http, dialogs, QStringLiteral("/Malzeme/KategoriListesi"), alanlar);
        const std::optional<std::vector<Json>> liste = co_await std::move(istek);
        if (!self)
            co_return;
        m_mesgul = false;
        if (!liste) // the failure was said
            co_return;
        // For category 4 with a child 7, choosing 7 as the parent is refused here: the two would
        // be each other's parent.
        if (altinda(*liste, *secilenId, kendisi)) {
            auto uyari = dialogs->showAlert(this, kUyari,
                                            QString::fromUtf8("Bağlı kategori, düzenlenen kategorinin alt kategorilerinden biri olamaz"),
                                            false);
            co_await std::move(uyari);
            co_return;
        }
    }
    m_ust = secilen;
    // Tells a load still under way, and later the save, that the user's choice counts now.
    m_ustDegisti = true;
    ciz();
}

void KategoriEkleGuncellePage::ustKategoriTemizle()
{
    m_ust = Json();
    m_ustDegisti = true;
    // Redrawing replaces the row whose clear button is still handling its click, so it waits for
    // the next turn of the event loop.
    QMetaObject::invokeMethod(this, [this] { ciz(); }, Qt::QueuedConnection);
}

QCoro::Task<void> KategoriEkleGuncellePage::ozellikSetiSecModal()
{
    if (m_mesgul)
        co_return;
    m_mesgul = true;
    QPointer<KategoriEkleGuncellePage> self(this);
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto modal = QwSayfaModali::ac(*dialogs, this, QStringLiteral("OzellikSetleriPage"), Json::object());
    const Json secilen = co_await std::move(modal);
    if (!self)
        co_return;
    m_mesgul = false;
    // A result with nothing under ozellikSeti leaves the present set as it was.
    const Json &set = QevAlan::deger(secilen, "ozellikSeti");
    if (set.is_null())
        co_return;
    m_ozellikSeti = set;
    m_setDegisti = true;
    ciz();
}

void KategoriEkleGuncellePage::ozellikSetiTemizle()
{
    m_ozellikSeti = Json();
    m_setDegisti = true;
    QMetaObject::invokeMethod(this, [this] { ciz(); }, Qt::QueuedConnection);
}

// Puts the two chosen objects into a copy of the record and posts that. After a failure the page
// stays open and the same data can be sent again.
QCoro::Task<void> KategoriEkleGuncellePage::kategoriEkleGuncelleMethod()
{
    if (m_mesgul || !m_hazir)
        co_return;
    m_mesgul = true;
    QPointer<KategoriEkleGuncellePage> self(this);
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    // The record itself stays as it is until the server has taken it.
    Json kayit = m_kayit;
    // The reference is rewritten unless its set failed to load and the user has not touched it.
    // With a stored CHARSET_REF of 12 and a failed load, 12 goes back as it came; after a clear it
    // becomes 0.
    if (!m_setAlinamadi || m_setDegisti) {
        kayit["CHARSET_REF"] = 0;
        if (m_ozellikSeti.is_object())
            kayit["CHARSET_REF"] = QevAlan::tamSayiMetinDahil(m_ozellikSeti, "LOGICALREF").value_or(0);
    }
    if (!m_ustAlinamadi || m_ustDegisti) {
        kayit["PARENT_ID"] = nullptr;
        if (m_ust.is_object()) {
            const auto id = QevAlan::tamSayiMetinDahil(m_ust, "ID");
            // An ID that reads as a whole number is sent as one, so "15" becomes 15; another value
            // is passed on as it is.
            kayit["PARENT_ID"] = id ? Json(*id) : QevAlan::deger(m_ust, "ID");
        }
    }
    auto istek = http->httpPost(QStringLiteral("/Malzeme/KategoriEkleGuncelle"), Json{{"kategoriJson", kayit.dump()}});
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    m_mesgul = false;
    if (cevap.basarili()) {
        qwSayfayiKapat(this);
        co_return;
    }
    co_await dialogs->showAlert(this, kUyari, QString::fromUtf8("İşlem sırsaında hata oluştu."), false);
}

QCoro::Task<void> KategoriEkleGuncellePage::kategoriSil()
{
    if (m_verilen.is_null() || m_mesgul || !m_hazir)
        co_return;
    // Held while the question is open, so that no save or second delete starts behind it; the
    // answer no has to release it.
    m_mesgul = true;
    QPointer<KategoriEkleGuncellePage> self(this);
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto soru = dialogs->showAlert(this, kUyari, QString::fromUtf8("Kayıt silinecektir. Devam etmek istiyor musunuz?"), true);
    const bool evet = co_await std::move(soru);
    if (!self)
        co_return;
    if (!evet) {
        m_mesgul = false;
        co_return;
    }
    auto istek = http->httpPost(QStringLiteral("/Malzeme/KategoriSil"), Json{{"id", toStd(QevAlan::duzMetin(m_kayit, "ID"))}});
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    m_mesgul = false;
    // The reply carries a count: 0 closes the page as deleted, another number is what still hangs
    // on the category, and a reply that is no number counts as a failure.
    const auto n = QevAlan::tamSayiMetinDahil(cevap.SonucJSON);
    if (!n) {
        co_await dialogs->islemdeHataOlustu();
        co_return;
    }
    if (*n == 0) {
        qwSayfayiKapat(this);
        co_return;
    }
    co_await dialogs->showAlert(this, kUyari, silmeMesaji(*n), false);
}

// The picture is sent as soon as it is chosen and does not wait for the save; m_kayit is not
// touched.
QCoro::Task<void> KategoriEkleGuncellePage::resimSec()
{
    if (m_verilen.is_null())
        co_return;
    QPointer<KategoriEkleGuncellePage> self(this);
    const std::optional<QString> yol = co_await Platform::get<FilePicker>().pickPicture(this);
    if (!self)
        co_return;
    if (yol) {
        BllResim resim;
        co_await resim.resimEkleGuncelle(*yol, BllResim::referans(QevAlan::deger(m_verilen, "ID")), 3);
        if (!self)
            co_return;
        // Has to come before ciz(), which builds a new picture widget; the other way round it
        // could show the cached picture.
        resim.deleteCacheDir(); // the new picture is loaded again
    }
    ciz();
}
