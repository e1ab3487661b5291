/*
 * Carries the steps the scan screens share, from a code read to a stored line or a sent transfer.
 * A camera code goes to `kodAra` and a typed one to the handler given to `aramaKur`; the deriving
 * screen can hand what it finds to `bulunanlar`, which passes items on to the add step it was
 * given. The working lines live in `m_liste`, which `m_alan` paints and whose `degisti` signal
 * goes out again as `listelendi`. The steps are coroutines that the page may not outlive, so those
 * that touch it after a wait first test a `QPointer` to it.
 */
#include "sevktaramasayfasi.h"

#include "business/blldepo.h"
#include "business/bllresim.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "classes/staticenums.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/stok/stoklisteback.h"
#include "sevkcalismalistesi.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A picture cut to a square of `boyut` with rounded corners.
QPixmap yuvarlakResim(const QPixmap &kaynak, int boyut)
{
    QPixmap sonuc(boyut, boyut);
    sonuc.fill(Qt::transparent);
    QPainter p(&sonuc);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath yol;
    yol.addRoundedRect(QRectF(0, 0, boyut, boyut), 8, 8);
    p.setClipPath(yol);
    // Scaling by expansion makes the shorter side equal `boyut`, and drawing from the corner cuts
    // the excess at the right or bottom: a 200 x 100 picture at 40 becomes 80 x 40 and shows its
    // left half.
    p.drawPixmap(0, 0, kaynak.scaled(boyut, boyut, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    return sonuc;
}

} // namespace

// `m_liste` starts null and is used unchecked by `toplamlar`, `alanKur`, `detayListele` and other
// steps, so the deriving screen has to set it before any of them runs.
SevkTaramaSayfasi::SevkTaramaSayfasi(QWidget *parent)
    : QWidget(parent), m_faturaBack(std::make_shared<FaturaFisIslemleriBack>()),
      m_viewStokKarti(std::make_shared<BllViewStokKarti>()), m_sevk(std::make_shared<SevkIslemleriBack>()),
      m_native(std::make_unique<OrtakNative>()), m_dialogs(QevDialogService::olustur()),
      m_aranan(new QwTextController(QString(), this))
{
}

// Defaulted here and not in the header, because the `unique_ptr` members need the complete
// `OrtakNative` and `QevDialogService` types to delete them, and the header only declares these.
SevkTaramaSayfasi::~SevkTaramaSayfasi() = default;

QString SevkTaramaSayfasi::baslikMetni(const Json &fis)
{
    const auto gun = Ortak::shortDate(QevAlan::duzMetin(fis, "DATE_"));
    // A date that can't be read leaves the day empty but keeps the separator, so number "A12" then
    // gives "A12 - ".
    return QevAlan::duzMetin(fis, "FICHENO") + QStringLiteral(" - ") + (gun ? Ortak::formatDatetime(*gun) : QString());
}

bool SevkTaramaSayfasi::darPencere()
{
    const enmMediaBreakPoints s = Static::mediaBreakPoints();
    return s == enmMediaBreakPoints::xsmall || s == enmMediaBreakPoints::small;
}

Json SevkTaramaSayfasi::duzenlemeCarisi() const { return m_liste->cari().toJson(); }

// ---- Parts -----------------------------------------------------------------------------------

QToolButton *SevkTaramaSayfasi::kameraKur(const QString &ipucu)
{
    m_kameraButonu = QwUI::ikonDugmesi(QStringLiteral("kameraButonu"),
                                       QwEkranIkonu::ikon(QStringLiteral("camera"), QwTema::anaRenk(), 24), ipucu);
    connect(m_kameraButonu, &QToolButton::clicked, this, [this] { QevGorev::baslat(barkodOkut()); });
    return m_kameraButonu;
}

QwSearchBar *SevkTaramaSayfasi::aramaKur(QWidget *once, QWidget *sonra, std::function<void(const QString &)> araniyor)
{
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = std::move(araniyor);
    s.leading = once;
    s.trailing = sonra;
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    return m_arama;
}

QVBoxLayout *SevkTaramaSayfasi::panelliGovde(QVBoxLayout *dis, const QString &nesneAdi, const QString &baslik, int genislik,
                                             const QString &satirAdi)
{
    auto *govde = new QHBoxLayout;
    govde->setContentsMargins(0, 0, 0, 0);
    govde->setSpacing(0);
    dis->addLayout(govde, 1);
    m_panelSatirAdi = satirAdi;
    // `yanPanel` fills in `m_resimButonu` and `m_panelKolonu`, so the connection below and any
    // call of `panelDoldur` must come after it.
    m_panel = SevkCalismaAlani::yanPanel(nesneAdi, baslik, genislik, m_resimButonu, m_panelKolonu);
    connect(m_resimButonu, &QToolButton::clicked, this, [this] { setResimlerGosteriliyor(!m_resimler); });
    govde->addWidget(m_panel);
    auto *alan = new QVBoxLayout;
    alan->setContentsMargins(0, 0, 0, 0);
    alan->setSpacing(0);
    govde->addLayout(alan, 1);
    return alan;
}

QToolButton *SevkTaramaSayfasi::panelDugmesiKur(const QString &ipucu)
{
    auto *b = QwUI::ikonDugmesi(QStringLiteral("panelButonu"), QwEkranIkonu::ikon(QStringLiteral("menu"), QwTema::anaRenk(), 24), ipucu);
    connect(b, &QToolButton::clicked, this, [this] { setPanelGosteriliyor(!m_panelAcik); });
    return b;
}

void SevkTaramaSayfasi::panelDoldur(const std::vector<Json> &satirlar, const QString &listeAdi,
                                    const std::function<QWidget *(const Json &)> &kutu)
{
    // The lambda refers to the caller's `satirlar` and `kutu` without copying them, so it may run
    // only while those arguments live.
    QWidget *w = qwAyracliSatirlar(
        qsizetype(satirlar.size()), [&satirlar, &kutu](qsizetype i) { return kutu(satirlar[size_t(i)]); }, listeAdi);
    qwListeIcerigiKoy(m_panelKolonu, m_panelIcerik, w);
}

// The caller gets the empty text column back through `metinler` and adds its labels there. The
// tile takes the name set by `panelliGovde`, which is how `panelSatirlari` finds it later.
QWidget *SevkTaramaSayfasi::panelKutusu(const Json &satir, const char *stokAlani, int boyut, bool yuvarlak,
                                        std::function<void()> dokun, QVBoxLayout *&metinler)
{
    auto *w = new QwDokunmaAlani(std::move(dokun));
    w->setObjectName(m_panelSatirAdi);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(12, 8, 12, 8);
    h->setSpacing(10);
    if (m_resimler)
        h->addWidget(resimDugmesi(QevAlan::deger(satir, stokAlani), boyut, yuvarlak));
    metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    h->addLayout(metinler, 1);
    return w;
}

QList<QWidget *> SevkTaramaSayfasi::panelSatirlari() const
{
    // Only direct children count, so a widget deeper inside a tile is not taken for a tile. The
    // `QPointer` turns null when the content is deleted, which gives an empty list.
    return m_panelIcerik ? m_panelIcerik->findChildren<QWidget *>(m_panelSatirAdi, Qt::FindDirectChildrenOnly)
                         : QList<QWidget *>();
}

void SevkTaramaSayfasi::setPanelGosteriliyor(bool acik)
{
    m_panelAcik = acik;
    if (m_panel)
        m_panel->setVisible(acik);
    // The camera stands beside the field unless the panel leaves a narrow window no room.
    if (m_kameraButonu)
        m_kameraButonu->setVisible(!darPencere() || !acik);
}

void SevkTaramaSayfasi::setResimlerGosteriliyor(bool acik)
{
    m_resimler = acik;
    if (m_resimButonu)
        m_resimButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("image"), acik ? QwTema::kMavi : QwTema::kGri, 24));
    // Tiles are built with or without their picture button in `panelCiz`, not hidden afterwards,
    // so the switch takes effect only by drawing them again.
    panelCiz();
}

QToolButton *SevkTaramaSayfasi::resimDugmesi(const Json &stokRef, int boyut, bool yuvarlak)
{
    auto *resim = new QToolButton;
    resim->setObjectName(QStringLiteral("resim"));
    resim->setAutoRaise(true);
    resim->setToolTip(QStringLiteral("Resimler"));
    resim->setIconSize(QSize(boyut, boyut));
    resim->setFixedSize(boyut + 4, boyut + 4);
    resim->setCursor(Qt::PointingHandCursor);
    const auto bicim = [boyut, yuvarlak](const QPixmap &p) { return yuvarlak ? yuvarlakResim(p, boyut) : p; };
    // The tile may be replaced before its picture arrives, so the callback holds a weak pointer
    // and does nothing once the button is gone. When it does run, it asks for the picture again
    // with an empty callback, so no further update is requested.
    QPointer<QToolButton> ben(resim);
    const QPixmap ilk = StokListeBack::resimGetir(stokRef, resim, [ben, stokRef, bicim] {
        if (ben)
            ben->setIcon(QIcon(bicim(StokListeBack::resimGetir(stokRef, ben, {}))));
    });
    resim->setIcon(QIcon(bicim(ilk)));
    connect(resim, &QToolButton::clicked, this,
            [this, stokRef] { QevGorev::baslat(QwDialogs::showStoredImages(QPointer<QObject>(this), BllResim::referans(stokRef), 1)); });
    return resim;
}

// Handlers already set in the options are kept; only the empty ones get the page's own steps. Call
// it once for a page: a second call would connect `degisti` again, and each change of the list
// would then emit `listelendi` twice.
SevkCalismaAlani *SevkTaramaSayfasi::alanKur(SevkCalismaAlani::Secenekler s)
{
    s.liste = m_liste;
    if (!s.onTap)
        s.onTap = [this](Json satir) { QevGorev::baslat(satirAc(std::move(satir))); };
    if (!s.onIncele)
        s.onIncele = [this](Json satir) { QevGorev::baslat(urunDetay(std::move(satir))); };
    if (!s.onSil)
        s.onSil = [this](Json satir) { QevGorev::baslat(detaySil(std::move(satir))); };
    m_alan = new SevkCalismaAlani(std::move(s));
    connect(m_liste, &SevkCalismaListesi::degisti, this, &SevkTaramaSayfasi::listelendi);
    return m_alan;
}

QPushButton *SevkTaramaSayfasi::baslikDugmesi(QWidget *baslik, const char *ad, const QString &metin)
{
    auto *b = new QPushButton(metin);
    b->setObjectName(QString::fromLatin1(ad));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{color:white;font-weight:bold;border:none;padding:4px 12px;}"));
    // With any other kind of layout the button is returned without a parent, and the caller has to
    // place it and own it.
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout()))
        h->addWidget(b);
    return b;
}

QwModelListesi *SevkTaramaSayfasi::calismaListesi() const { return m_alan ? m_alan->liste() : nullptr; }

SevkSatirCizimi SevkTaramaSayfasi::calismaGorunumu(int i) const { return m_alan ? m_alan->gorunum(i) : SevkSatirCizimi(); }

QPushButton *SevkTaramaSayfasi::urunSecButonu() const { return m_alan ? m_alan->urunSecButonu() : nullptr; }

const LINE_DETAILS &SevkTaramaSayfasi::toplamlar() const { return m_liste->toplamlar(); }

// ---- Steps -----------------------------------------------------------------------------------

QCoro::Task<void> SevkTaramaSayfasi::detayListele()
{
    auto liste = m_liste->listele();
    co_await std::move(liste);
}

QCoro::Task<void> SevkTaramaSayfasi::barkodOkut()
{
    QPointer<SevkTaramaSayfasi> self(this);
    auto tarama = Ortak::barcodeScanner();
    const QString kod = co_await std::move(tarama);
    // An empty code means nothing was read, so no lookup starts.
    if (!self || kod.isEmpty())
        co_return;
    auto ara = kodAra(kod);
    co_await std::move(ara);
}

QCoro::Task<void> SevkTaramaSayfasi::satirAc(Json satir)
{
    QPointer<SevkTaramaSayfasi> self(this);
    // The local copy keeps the service alive until the editor returns, even if the page and its
    // `m_sevk` are destroyed meanwhile. The same holds for the copies in `cokluSecim` and
    // `onlineStok`.
    const std::shared_ptr<SevkIslemleriBack> back = m_sevk;
    auto duzenle = back->satirDuzenle(this, std::move(satir), m_duzenlemeListesi, duzenlemeCarisi());
    const Json donen = co_await std::move(duzenle);
    // Anything but an object counts as no edit, and `detayGuncelle` is not called.
    if (!self || !donen.is_object())
        co_return;
    auto gorev = detayGuncelle(donen);
    co_await std::move(gorev);
}

QCoro::Task<void> SevkTaramaSayfasi::detaySil(Json satir)
{
    // A line whose PK_ID is missing or unreadable is passed on as -1.
    auto sil = m_liste->sil(QevAlan::tamSayiMetinDahil(satir, "PK_ID").value_or(-1));
    co_await std::move(sil);
}

QCoro::Task<void> SevkTaramaSayfasi::urunDetay(Json satir)
{
    auto ac = SevkCalismaAlani::urunDetay(this, std::move(satir));
    co_await std::move(ac);
}

QCoro::Task<void> SevkTaramaSayfasi::bulunanlar(SevkIslemleriBack::Tarama t, std::function<QCoro::Task<void>(Json)> ekle,
                                                bool bekle)
{
    const double adet = t.miktar;
    Json satirlar = std::move(t.satirlar);
    if (satirlar.size() == 1) {
        Json tek = satirlar.front();
        tek["AMOUNT"] = adet;
        // With `bekle` the caller resumes only after the add is done. Without it this frame, and
        // the `ekle` it holds, can end while the add still runs, so a coroutine lambda given as
        // `ekle` must not read its captures after its first suspension. A single item read at
        // quantity 3 goes on with AMOUNT 3.
        if (bekle) {
            auto gorev = ekle(std::move(tek));
            co_await std::move(gorev);
        } else {
            QevGorev::baslat(ekle(std::move(tek)));
        }
    } else if (satirlar.empty()) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("urun_bulunamadi"), 2000));
    } else {
        // The lookup ends here; the picks are added when the list closes.
        QevGorev::baslat(cokluSecim(std::move(satirlar), 1, false, std::move(ekle)));
    }
}

QCoro::Task<void> SevkTaramaSayfasi::cokluSecim(Json satirlar, int tur, bool online, std::function<QCoro::Task<void>(Json)> ekle)
{
    QPointer<SevkTaramaSayfasi> self(this);
    const std::shared_ptr<SevkIslemleriBack> back = m_sevk;
    auto secim = back->cokluSec(this, std::move(satirlar), tur, online);
    const Json secilenler = co_await std::move(secim);
    // An answer that is not an array adds nothing, and elements that are not objects are skipped
    // below.
    if (!self || !secilenler.is_array())
        co_return;
    // Each pick takes its turn: it is checked against what the one before it added.
    for (const Json &s : secilenler)
        if (s.is_object())
            QevGorev::baslat(ekle(s));
}

QCoro::Task<Json> SevkTaramaSayfasi::onlineStok(qint64 stokRef)
{
    FisStokAraArgs a;
    a.online = true;
    a.stokID = int(stokRef);
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_faturaBack;
    auto arama = back->stokAra(QString(), -1, a);
    const Json satirlar = co_await std::move(arama);
    if (!satirlar.is_array() || satirlar.empty())
        co_return Json();
    const Json &ilk = satirlar.front();
    // The search may answer with the card nested under STOK_KARTI or with the card as the row
    // itself; both come out as a plain card.
    Json stok = ilk.contains("STOK_KARTI") ? ilk["STOK_KARTI"] : ilk;
    if (!stok.is_object())
        co_return Json();
    // The added quantity can sit on the row beside the nested card, so it is copied over, but a
    // value the card already has wins. A row with EKLENEN_MIKTAR 4 around a card without one gives
    // a card with 4.
    if (!stok.contains("EKLENEN_MIKTAR") && ilk.contains("EKLENEN_MIKTAR"))
        stok["EKLENEN_MIKTAR"] = ilk["EKLENEN_MIKTAR"];
    co_return stok;
}

// The first entry equal in both item and unit decides, and later duplicates are not looked at. An
// empty entry in `kalemler` never matches but keeps its place, so the index still fits `acik`.
std::optional<QString> SevkTaramaSayfasi::karsilamaKontrolu(const Json &urun, bool kontrol,
                                                            const std::vector<std::optional<SevkIslemleriBack::Kalem>> &kalemler,
                                                            const std::function<double(size_t)> &acik, size_t *bulunan) const
{
    double miktar = SevkIslemleriBack::taramaMiktari(urun);
    const auto stok = SevkIslemleriBack::referans(urun, "STOCKREF", "LOGICALREF");
    const auto birim = SevkIslemleriBack::referans(urun, "UOMREF", "UNITLINEREF");
    if (!stok || !birim)
        return Static::getLangData("yanlis_urun_girisi");
    // A scan of 2 with 3 already on the working list counts as 5: it is refused when 4 are open
    // and passes when 5 are, since only a strictly smaller `acik` refuses. Without `kontrol` the 2
    // is compared alone.
    if (kontrol)
        miktar += m_liste->ilkMiktar(*stok, *birim).value_or(0.0);
    const SevkIslemleriBack::Kalem kalem(*stok, *birim);
    for (size_t i = 0; i < kalemler.size(); ++i)
        if (kalemler[i] == kalem) {
            // The index is written before the quantity test, so the caller also gets it with an
            // excess refusal. When no entry matches, `bulunan` is left untouched.
            if (bulunan)
                *bulunan = i;
            if (acik(i) < miktar)
                return Static::getLangData("kullanim_miktarinin_uzerine");
            return std::nullopt;
        }
    return Static::getLangData("yanlis_urun_girisi");
}

QCoro::Task<void> SevkTaramaSayfasi::reddet(QString mesaj)
{
    // The sound comes first because the alert is awaited, and the task goes on only after that
    // wait.
    m_native->sesCal(hataSesi());
    auto uyari = m_dialogs->showAlert(this, Static::getLangData("uyari"), mesaj, false);
    co_await std::move(uyari);
}

// After true the caller owns `m_onaylaniyor` and must clear it when the approval ends, on failure
// too, or every later approval is turned away. After false there is nothing for the caller to
// clear.
QCoro::Task<bool> SevkTaramaSayfasi::onayaBasla(QString bosluk)
{
    if (m_onaylaniyor)
        co_return false;
    if (bosluk.isEmpty()) {
        m_onaylaniyor = true;
        co_return true;
    }
    // Set before the alert opens, so a second attempt made while it is showing returns false at
    // once and does not stack another alert.
    m_onaylaniyor = true;
    QPointer<SevkTaramaSayfasi> self(this);
    auto uyari = m_dialogs->showAlert(this, QStringLiteral("Uyarı"), bosluk, false);
    co_await std::move(uyari);
    if (self)
        m_onaylaniyor = false;
    co_return false;
}

QCoro::Task<void> SevkTaramaSayfasi::transferiKaydet(qint64 kaynak, qint64 hedef, Json baslik, QDateTime tarih, Json cari)
{
    // One save at a time (the transfer service refuses a second one too).
    if (m_kaydediliyor)
        co_return;
    QPointer<SevkTaramaSayfasi> self(this);
    m_kaydediliyor = true;
    BllDepo::TransferArgs a;
    a.tarih = tarih;
    a.aciklama = QevAlan::duzMetin(baslik, "ACIKLAMA1");
    a.aciklama2 = QevAlan::duzMetin(baslik, "ACIKLAMA2");
    a.fisNo = QevAlan::duzMetin(baslik, "FIS_NO");
    a.belgeNo = QevAlan::duzMetin(baslik, "BELGE_NO");
    a.specode = QevAlan::duzMetin(baslik, "SPECODE");
    a.cariKart = std::move(cari);
    // The shared pointer lives in this coroutine's frame, so the service outlasts the transfer
    // even if the page is closed during it.
    auto depo = std::make_shared<BllDepo>();
    auto gonder = depo->depoTransferi(kaynak, hedef, m_liste->toplamlar(), a);
    const bool tamam = co_await std::move(gonder);
    if (!self)
        co_return;
    m_kaydediliyor = false;
    // The list is read again after success and failure alike, before any notice or signal, so a
    // receiver of `kaydedildi` finds the page's list already reloaded. The page can go away during
    // this wait too, hence the second test of `self`.
    auto liste = detayListele();
    co_await std::move(liste);
    if (!self)
        co_return;
    if (tamam) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 2000));
        Q_EMIT kaydedildi(true);
        // The page closes on the next turn of the event loop, not inside its own step.
        QMetaObject::invokeMethod(this, [this] { qwSayfayiKapat(this); }, Qt::QueuedConnection);
        co_return;
    }
    QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000));
    Q_EMIT kaydedildi(false);
}
