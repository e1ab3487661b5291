/*
 * Edits one page record, kept as JSON in m_kayit, together with its user list in m_kullanicilar.
 * The fields write their changes straight into the record, and alanlariDoldur goes the other way
 * after a read, so saving sends these two values without collecting anything from the widgets. The
 * constructor first shows a blank record and then, when a row was given, starts the read that
 * replaces it. Reading, saving and removing are coroutines that share the flags m_yukleniyor and
 * m_kaydediliyor; after a wait they check that the editor still exists before touching it.
 */
#include "dinamiksayfaekleguncellepage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "dinamiksayfaback.h"
#include "ui/qwsayfatablosu.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Json yeniSayfa()
{
    Json s = Json::object();
    s["PAGE_NAME"] = "";
    s["ID"] = -1;
    s["ICON"] = "";
    // Null reads as "switch off". A new page saved without a click on the switch therefore sends
    // null, not 1, because just the click handler writes this key.
    s["PARENT_ID"] = nullptr;
    s["HTML_DESIGN"] = "";
    return s;
}

QLabel *bolumBasligi(const QString &metin)
{
    auto *l = new QLabel(metin);
    // name() leaves out the alpha part, so 0xFF42A5F5 becomes "#42a5f5", a form the style sheet
    // accepts.
    l->setStyleSheet(QStringLiteral("font-weight:600;color:%1;")
                         .arg(QColor::fromRgba(Static::renkGetir().value).name()));
    return l;
}

QwInputField *alan(QWidget *sahip, QwTextController *&tutucu, const char *ad, const QString &etiket, int enAz,
                   int enCok, std::function<void(const QString &)> degisti)
{
    // `tutucu` is a reference to the caller's member pointer and is set here. Until this has run
    // for a field its controller is null, so alanlariDoldur must come after all three calls.
    tutucu = new QwTextController(QString(), sahip);
    QwInputField::Secenekler s;
    s.controller = tutucu;
    s.labeltext = etiket;
    s.minLines = enAz;
    s.maxLines = enCok;
    s.maxLength = QwInputField::sinirsiz;
    s.onChange = std::move(degisti);
    auto *f = new QwInputField(s);
    f->setObjectName(QString::fromLatin1(ad));
    return f;
}

} // namespace

DinamikSayfaEkleGuncellePage::DinamikSayfaEkleGuncellePage(std::optional<Json> satir, QWidget *parent)
    : QWidget(parent), m_satir(std::move(satir)), m_kayit(yeniSayfa()), m_back(std::make_unique<DinamikSayfaBack>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("DinamikSayfaEkleGuncellePage"));
    setMinimumSize(420, 600);
    if (m_satir)
        m_sayfaId = QevAlan::tamSayiMetinDahil(*m_satir, "ID").value_or(-1);
    auto *dis = QwUI::beyazSayfa(this);
    m_kaydet = SatirPenceresi::onayButonu(QStringLiteral("kaydetButonu"), false);
    // The click does not wait for the task; it carries on by itself after the handler returns,
    // which is why the save guards against a second click.
    connect(m_kaydet, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = dinamikSayfaEkleGuncelle(); });
    dis->addWidget(SatirPenceresi::baslikCubugu(this, Static::getLangData("dinamik_sayf"), m_kaydet));

    QVBoxLayout *govde = nullptr;
    // qwKayanListe sets `govde` through its reference parameter, so this call has to precede the
    // first use of `govde`.
    dis->addWidget(qwKayanListe(govde, 12), 1);
    govde->setContentsMargins(16, 16, 16, 16);

    m_adAlani = alan(this, m_ad, "sayfaAdi", Static::getLangData("sayfa_adi"), 1, 1,
                     [this](const QString &t) { m_kayit["PAGE_NAME"] = toStd(t); });
    govde->addWidget(m_adAlani);
    m_simgeAlani = alan(this, m_simge, "sayfaSimgesi", Static::getLangData("sayfa_simgesi"), 1, 1,
                        [this](const QString &t) { m_kayit["ICON"] = toStd(t); });
    govde->addWidget(m_simgeAlani);

    auto *anahtar = new QWidget;
    auto *ah = new QHBoxLayout(anahtar);
    ah->setContentsMargins(0, 0, 0, 0);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    metinler->addWidget(new QLabel(QString::fromUtf8("Otomatik Tasarım")));
    auto *alt = new QLabel(QString::fromUtf8("Tasarım yapmadan rapor kullanmak istiyorsanız tıklayın"));
    alt->setWordWrap(true);
    alt->setStyleSheet(QStringLiteral("color:#757575;"));
    metinler->addWidget(alt);
    ah->addLayout(metinler, 1);
    m_otomatik = new QCheckBox;
    m_otomatik->setObjectName(QStringLiteral("otomatikTasarim"));
    // This listens to clicked, not toggled, because setChecked in alanlariDoldur emits toggled as
    // well. A page read with PARENT_ID 7 thus keeps its 7 until the user clicks; switching on then
    // writes -1, and switching off again writes 1, not 7.
    connect(m_otomatik, &QCheckBox::clicked, this, [this](bool acik) { m_kayit["PARENT_ID"] = acik ? -1 : 1; });
    ah->addWidget(m_otomatik);
    govde->addWidget(anahtar);

    auto *kb = new QHBoxLayout;
    kb->addWidget(bolumBasligi(Static::getLangData("yetkili_personeller")), 1);
    m_kullaniciEkle = QwUI::ikonDugmesi(QStringLiteral("kullaniciEkleButonu"),
                                        QwEkranIkonu::ikon(QStringLiteral("add"), QColor(0x42, 0x42, 0x42), 24),
                                        Static::getLangData("ekle"));
    connect(m_kullaniciEkle, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = yetkiliPersonelEkle(); });
    kb->addWidget(m_kullaniciEkle);
    govde->addLayout(kb);
    m_kullaniciAlani = new QWidget;
    m_kullaniciAlani->setObjectName(QStringLiteral("yetkiliPersoneller"));
    m_kullaniciSatirlari = new QVBoxLayout(m_kullaniciAlani);
    m_kullaniciSatirlari->setContentsMargins(0, 0, 0, 0);
    m_kullaniciSatirlari->setSpacing(0);
    govde->addWidget(m_kullaniciAlani);

    govde->addWidget(bolumBasligi(Static::getLangData("sayfa_tasarimi")));
    m_tasarimAlani = alan(this, m_tasarim, "htmlTasarim", Static::getLangData("html_tasarim"), 4, 12,
                          [this](const QString &t) { m_kayit["HTML_DESIGN"] = toStd(t); });
    govde->addWidget(m_tasarimAlani);
    govde->addStretch(1);

    // The fields show the blank record first. The read below sets m_yukleniyor before its first
    // wait, so the check button is already held back when the constructor returns.
    alanlariDoldur();
    if (m_satir) {
        [[maybe_unused]] auto g = dinamikSayfaGetirByID();
    }
}

DinamikSayfaEkleGuncellePage::~DinamikSayfaEkleGuncellePage() = default;

void DinamikSayfaEkleGuncellePage::alanlariDoldur()
{
    m_ad->setText(QevAlan::duzMetin(m_kayit, "PAGE_NAME"));
    m_simge->setText(QevAlan::duzMetin(m_kayit, "ICON"));
    m_tasarim->setText(QevAlan::duzMetin(m_kayit, "HTML_DESIGN"));
    // A stored -1 gives -1 < 0 and switches it on; 7 leaves it off, and so does a missing value,
    // which counts as 1.
    m_otomatik->setChecked(QevAlan::tamSayiMetinDahil(m_kayit, "PARENT_ID").value_or(1) < 0);
    kullanicilariCiz();
}

void DinamikSayfaEkleGuncellePage::kullanicilariCiz()
{
    // takeAt hands over the layout item but not the widget inside it, so the two are deleted
    // separately: the item at once, the widget later.
    while (QLayoutItem *o = m_kullaniciSatirlari->takeAt(0)) {
        if (QWidget *w = o->widget()) {
            // It may be the row whose button is being handled: it goes later, nameless.
            w->setObjectName(QString());
            // Deletion waits for the event loop; hidden, the old row cannot show among the new
            // ones until then.
            w->hide();
            w->deleteLater();
        }
        delete o;
    }
    const QIcon sil = QwEkranIkonu::ikon(QStringLiteral("delete"), QColor(0xEF, 0x53, 0x50), 24);
    for (size_t i = 0; i < m_kullanicilar.size(); ++i) {
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("kullanici%1").arg(i));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(8, 4, 0, 4);
        auto *ad = new QLabel(QevAlan::duzMetin(m_kullanicilar[i], "CLIENT_NAME"));
        ad->setObjectName(QStringLiteral("ad"));
        ad->setTextFormat(Qt::PlainText);
        h->addWidget(ad, 1);
        auto *b = QwUI::ikonDugmesi(QStringLiteral("silButonu"), sil, Static::getLangData("sil"));
        // The button remembers its position, not its user, so any change to the list has to redraw
        // all rows. With three users, removing number 0 turns the former 1 into 0; a button left
        // from before would then remove the wrong one.
        const int sira = int(i);
        connect(b, &QToolButton::clicked, this, [this, sira] { [[maybe_unused]] auto g = yetkiliPersonelSil(sira); });
        h->addWidget(b);
        m_kullaniciSatirlari->addWidget(satir);
    }
}

QToolButton *DinamikSayfaEkleGuncellePage::kullaniciSilButonu(int i) const
{
    // Rows are direct children named by index, so the search does not descend into them at this
    // step. An index with no row gives null.
    QWidget *s = m_kullaniciAlani->findChild<QWidget *>(QStringLiteral("kullanici%1").arg(i), Qt::FindDirectChildrenOnly);
    return s ? s->findChild<QToolButton *>(QStringLiteral("silButonu")) : nullptr;
}

void DinamikSayfaEkleGuncellePage::kapat() { SatirPenceresi::kapat(this, Json(true)); }

QCoro::Task<void> DinamikSayfaEkleGuncellePage::dinamikSayfaGetirByID()
{
    QPointer<DinamikSayfaEkleGuncellePage> ben(this);
    m_yukleniyor = true;
    auto okuma = m_back->dinamikSayfaGetirByID(m_sayfaId);
    Json veri = co_await std::move(okuma);
    if (!ben)
        co_return;
    m_yukleniyor = false;
    const Json *sayfa = QevAlan::bul(veri, "DYN_PAGE");
    if (!sayfa || !sayfa->is_object()) {
        // Left open, the editor would save its new-page record as a second page.
        auto uyari = m_dialogs->showAlert(this, Static::getLangData("uyari"), Static::getLangData("islem_hata"), false);
        co_await std::move(uyari);
        if (ben)
            ben->kapat();
        co_return;
    }
    m_kayit = *sayfa;
    const Json *kullanicilar = QevAlan::bul(veri, "DYN_PAGE_CLIENTS");
    // A missing or malformed list becomes an empty one, since yetkiliPersonelEkle appends to it
    // and push_back on an object would throw.
    m_kullanicilar = kullanicilar && kullanicilar->is_array() ? *kullanicilar : Json::array();
    alanlariDoldur();
}

QCoro::Task<void> DinamikSayfaEkleGuncellePage::yetkiliPersonelEkle()
{
    QPointer<DinamikSayfaEkleGuncellePage> ben(this);
    QWidget *secici = QwSayfaTablosu::sayfa(QStringLiteral("PersonellerPage"), Json{{"deger", 1}});
    if (!secici) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    auto modal = m_dialogs->showPageInModal(this, secici);
    const Json secilen = co_await std::move(modal);
    // A picker that closes with anything but a record, such as null, adds nothing.
    if (!ben || !secilen.is_object())
        co_return;
    Json k = Json::object();
    // The -1 marks an entry that exists just in this editor: yetkiliPersonelSil finds -1 > 0 false
    // and drops it without a request. The server learns of it on save.
    k["ID"] = -1;
    k["CLIENT_ID"] = QevAlan::deger(secilen, "ID");
    k["CLIENT_NAME"] = QevAlan::deger(secilen, "CLIENT_NAME");
    k["DYN_PAGE_ID"] = m_satir ? m_sayfaId : -1;
    m_kullanicilar.push_back(std::move(k));
    kullanicilariCiz();
}

QCoro::Task<void> DinamikSayfaEkleGuncellePage::yetkiliPersonelSil(int i)
{
    QPointer<DinamikSayfaEkleGuncellePage> ben(this);
    // While a read is under way the list is about to be replaced, so an index taken from the
    // present rows may no longer fit.
    if (i < 0 || size_t(i) >= m_kullanicilar.size() || m_yukleniyor)
        co_return;
    const qint64 id = QevAlan::tamSayiMetinDahil(m_kullanicilar[size_t(i)], "ID").value_or(-1);
    if (id > 0) {
        auto silme = m_back->dinamikSayfaKullaniciSil(id);
        // The returned code is not examined; the read that follows shows the users the server
        // holds now.
        co_await std::move(silme);
        if (!ben)
            co_return;
        co_await dinamikSayfaGetirByID();
        co_return;
    }
    m_kullanicilar.erase(m_kullanicilar.begin() + i);
    kullanicilariCiz();
}

QCoro::Task<void> DinamikSayfaEkleGuncellePage::dinamikSayfaEkleGuncelle()
{
    QPointer<DinamikSayfaEkleGuncellePage> ben(this);
    // Not before the page is read (a new-page record would be sent), and once at a time.
    if (m_yukleniyor || m_kaydediliyor)
        co_return;
    m_kaydediliyor = true;
    // Record and users are copied into the call's parameters, so typing during the save changes
    // m_kayit but not what is being sent.
    auto kayit = m_back->dinamikSayfaEkleGuncelle(m_kayit, m_kullanicilar);
    IslemSonucu sonuc = co_await std::move(kayit);
    if (!ben)
        co_return;
    auto bildirim = DinamikSayfaBack::sonucuBildir(this, std::move(sonuc));
    const bool tamam = co_await std::move(bildirim);
    if (!ben)
        co_return;
    // Cleared after the report, not after the reply: on failure the button stays blocked until the
    // alert is closed, and then the user can try again.
    m_kaydediliyor = false;
    if (tamam)
        kapat();
}
