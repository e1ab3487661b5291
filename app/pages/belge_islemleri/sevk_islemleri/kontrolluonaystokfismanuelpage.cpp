#include "kontrolluonaystokfismanuelpage.h"

#include "business/bllresim.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "classes/staticenums.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlineback.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "pages/stok/stoklisteback.h"
#include "sevkcalismaalani.h"
#include "sevkcalismalistesi.h"
#include "sevkislemleriback.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodellistesi.h"

#include <QHBoxLayout>
#include <QHashFunctions>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kManuelPanelGenisligi = 320;
constexpr int kManuelResim = 50;

bool manuelAyniKalem(const Json &a, const Json &b)
{
    const auto s1 = SevkIslemleriBack::referans(a, "STOCKREF", "LOGICALREF"), s2 = QevAlan::tamSayiMetinDahil(b, "STOCKREF");
    const auto u1 = SevkIslemleriBack::referans(a, "UOMREF", "UNITLINEREF"), u2 = QevAlan::tamSayiMetinDahil(b, "UOMREF");
    return s1 && s2 && u1 && u2 && *s1 == *s2 && *u1 == *u2;
}

bool manuelDarPencere()
{
    const enmMediaBreakPoints s = Static::mediaBreakPoints();
    return s == enmMediaBreakPoints::xsmall || s == enmMediaBreakPoints::small;
}

// A thumbnail of 50 × 50 with rounded corners.
QPixmap manuelKucukResim(const QPixmap &kaynak)
{
    QPixmap sonuc(kManuelResim, kManuelResim);
    sonuc.fill(Qt::transparent);
    QPainter p(&sonuc);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath yol;
    yol.addRoundedRect(QRectF(0, 0, kManuelResim, kManuelResim), 8, 8);
    p.setClipPath(yol);
    p.drawPixmap(0, 0, kaynak.scaled(kManuelResim, kManuelResim, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    return sonuc;
}

QToolButton *manuelIkonDugmesi(const char *ad, const char *ikon, const QColor &renk)
{
    return QwUI::ikonDugmesi(QString::fromLatin1(ad), QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk, 24));
}

} // namespace

bool KontrolluOnayStokFisManuelPage::acilabilir(const Json &fis)
{
    return QevAlan::tamSayiMetinDahil(fis, "CLIENTREF").has_value();
}

KontrolluOnayStokFisManuelPage::KontrolluOnayStokFisManuelPage(int mod, Json fis, QWidget *parent)
    : QWidget(parent), m_mod(mod), m_fis(std::move(fis)), m_faturaBack(std::make_shared<FaturaFisIslemleriBack>()),
      m_viewStokKarti(std::make_shared<BllViewStokKarti>()), m_detay(std::make_shared<BelgeDetayOnlineBack>()),
      m_back(std::make_shared<SevkIslemleriBack>()), m_native(std::make_unique<OrtakNative>()),
      m_dialogs(QevDialogService::olustur()), m_aranan(new QwTextController(QString(), this))
{
    setObjectName(QStringLiteral("KontrolluOnayStokFisManuelPage"));
    m_cari.set("LOGICALREF", QevAlan::tamSayiMetinDahil(m_fis, "CLIENTREF").value_or(-1));
    m_liste = new SevkCalismaListesi(m_faturaBack, m_cari, SevkCalismaListesi::Anahtar{kListe, 8, std::nullopt}, this);

    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, baslik()));
    auto *govde = new QHBoxLayout;
    govde->setContentsMargins(0, 0, 0, 0);
    govde->setSpacing(0);
    dis->addLayout(govde, 1);

    // The slip's lines.
    m_panel = SevkCalismaAlani::yanPanel(QStringLiteral("fisDetaylari"), QStringLiteral("Fiş detayları"), kManuelPanelGenisligi, m_resimButonu, m_panelKolonu);
    connect(m_resimButonu, &QToolButton::clicked, this, [this] { setResimlerGosteriliyor(!m_resimler); });
    govde->addWidget(m_panel);

    // The working area.
    auto *alan = new QVBoxLayout;
    alan->setContentsMargins(0, 0, 0, 0);
    alan->setSpacing(0);
    m_panelButonu = manuelIkonDugmesi("panelButonu", "menu", QwTema::anaRenk());
    connect(m_panelButonu, &QToolButton::clicked, this, [this] { setPanelGosteriliyor(!m_panelAcik); });
    m_kameraButonu = manuelIkonDugmesi("kameraButonu", "camera", QwTema::anaRenk());
    connect(m_kameraButonu, &QToolButton::clicked, this, [this] { QevGorev::baslat(barkodOkut()); });
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [this](const QString &t) { QevGorev::baslat(stokAra(t)); };
    s.leading = m_panelButonu;
    s.trailing = m_kameraButonu;
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    alan->addWidget(m_arama);
    // The working lines are painted as they come into view; a scan changes its line only.
    SevkCalismaAlani::Secenekler cs;
    cs.liste = m_liste;
    cs.onTap = [this](Json satir) { QevGorev::baslat(satirAc(std::move(satir))); };
    cs.onIncele = [this](Json satir) { QevGorev::baslat(urunDetay(std::move(satir))); };
    cs.onSil = [this](Json satir) { QevGorev::baslat(detaySil(std::move(satir))); };
    cs.onUrunSec = [this] { urunSec(); };
    m_alan = new SevkCalismaAlani(std::move(cs));
    connect(m_liste, &SevkCalismaListesi::degisti, this, &KontrolluOnayStokFisManuelPage::listelendi);
    alan->addWidget(m_alan, 1);
    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(12, 8, 16, 16);
    alt->addStretch(1);
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    connect(m_onay, &QToolButton::clicked, this, [this] { QevGorev::baslat(kaydet()); });
    alt->addWidget(m_onay);
    alan->addLayout(alt);
    govde->addLayout(alan, 1);

    QevGorev::baslat(fisDetaylariGetir());
    QevGorev::baslat(detayListele());
    setPanelGosteriliyor(!manuelDarPencere());
}

KontrolluOnayStokFisManuelPage::~KontrolluOnayStokFisManuelPage() = default;

QString KontrolluOnayStokFisManuelPage::baslik() const
{
    const auto gun = Ortak::shortDate(QevAlan::duzMetin(m_fis, "DATE_"));
    return QevAlan::duzMetin(m_fis, "FICHENO") + QStringLiteral(" - ") + (gun ? Ortak::formatDatetime(*gun) : QString());
}

void KontrolluOnayStokFisManuelPage::setPanelGosteriliyor(bool acik)
{
    m_panelAcik = acik;
    m_panel->setVisible(acik);
    // The camera stands behind the field unless the panel leaves a narrow window no room.
    m_kameraButonu->setVisible(!manuelDarPencere() || !acik);
}

void KontrolluOnayStokFisManuelPage::setResimlerGosteriliyor(bool acik)
{
    m_resimler = acik;
    m_resimButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("image"), acik ? QwTema::kMavi : QwTema::kGri, 24));
    panelCiz();
}

// ---- Loading -------------------------------------------------------------------------------

QCoro::Task<void> KontrolluOnayStokFisManuelPage::fisDetaylariGetir()
{
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    const qint64 ref = QevAlan::tamSayiMetinDahil(m_fis, "LOGICALREF").value_or(0);
    const std::shared_ptr<BelgeDetayOnlineBack> detay = m_detay;
    auto istek = detay->logoStokFisHareketGetir(ref, false);
    const std::optional<std::vector<Json>> satirlar = co_await std::move(istek);
    if (!self)
        co_return;
    // A failed fetch leaves the panel empty: every scan is then refused as not on the slip.
    m_fisSatirlari.clear();
    if (satirlar)
        for (const Json &s : *satirlar)
            if (QevAlan::tamSayiMetinDahil(s, "LINETYPE") != 2)
                m_fisSatirlari.push_back(s);
    panelCiz();
    Q_EMIT fisSatirlariGeldi();
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::detayListele()
{
    auto liste = m_liste->listele();
    co_await std::move(liste);
}

const LINE_DETAILS &KontrolluOnayStokFisManuelPage::toplamlar() const { return m_liste->toplamlar(); }

// ---- Item entry ----------------------------------------------------------------------------

QCoro::Task<void> KontrolluOnayStokFisManuelPage::stokAra(std::optional<QString> aranan)
{
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    const QString metin = aranan.value_or(m_aranan->text());
    const std::shared_ptr<SevkIslemleriBack> back = m_back;
    auto ara = back->taramaAra(this, metin);
    SevkIslemleriBack::Tarama t = co_await std::move(ara);
    if (!self)
        co_return;
    m_aranan->clear();
    const double adet = t.miktar;
    Json satirlar = std::move(t.satirlar);
    if (satirlar.size() == 1) {
        Json tek = satirlar.front();
        tek["AMOUNT"] = adet;
        auto gorev = ekle(std::move(tek));
        co_await std::move(gorev);
    } else if (satirlar.empty()) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("urun_bulunamadi"), 2000));
    } else {
        // The search ends here; the picks are added when the list closes.
        QevGorev::baslat(cokluSecim(std::move(satirlar)));
    }
    if (self)
        m_aramaSuruyor = false;
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::cokluSecim(Json satirlar)
{
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    const std::shared_ptr<SevkIslemleriBack> back = m_back;
    auto secim = back->cokluSec(this, std::move(satirlar), 1, false);
    const Json secilenler = co_await std::move(secim);
    if (!self || !secilenler.is_array())
        co_return;
    // Each pick takes its turn: it is checked against what the one before it added.
    for (const Json &s : secilenler)
        if (s.is_object())
            QevGorev::baslat(ekle(s));
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::barkodOkut()
{
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    auto tarama = Ortak::barcodeScanner();
    const QString kod = co_await std::move(tarama);
    if (!self || kod.isEmpty())
        co_return;
    auto ara = stokAra(kod);
    co_await std::move(ara);
}

void KontrolluOnayStokFisManuelPage::urunSec()
{
    if (m_aramaSuruyor)
        return;
    m_aramaSuruyor = true;
    QevGorev::baslat(stokAra());
}

std::optional<QString> KontrolluOnayStokFisManuelPage::kontrolMesaji(const Json &urun, bool kontrol) const
{
    double toplam = SevkIslemleriBack::taramaMiktari(urun);
    if (kontrol) {
        const auto s1 = SevkIslemleriBack::referans(urun, "STOCKREF", "LOGICALREF");
        const auto u1 = SevkIslemleriBack::referans(urun, "UOMREF", "UNITLINEREF");
        for (const M_ORDER_LINE &l : m_liste->satirlar()) {
            const auto s2 = QevAlan::tamSayiMetinDahil(l.get("STOCKREF")), u2 = QevAlan::tamSayiMetinDahil(l.get("UOMREF"));
            if (s1 && s2 && u1 && u2 && *s1 == *s2 && *u1 == *u2) {
                toplam += Ortak::inputFormatMoney(l.get("AMOUNT"));
                break;
            }
        }
    }
    for (const Json &f : m_fisSatirlari)
        if (manuelAyniKalem(urun, f)) {
            if (QevAlan::ondalikMetinDahil(f, "AMOUNT").value_or(0.0) < toplam)
                return Static::getLangData("kullanim_miktarinin_uzerine");
            return std::nullopt;
        }
    return Static::getLangData("yanlis_urun_girisi");
}

QCoro::Task<bool> KontrolluOnayStokFisManuelPage::detayEkleKontrol(Json urun, bool kontrol)
{
    const std::optional<QString> mesaj = kontrolMesaji(urun, kontrol);
    if (!mesaj)
        co_return true;
    m_native->sesCal(hataSesi());
    auto uyari = m_dialogs->showAlert(this, Static::getLangData("uyari"), *mesaj, false);
    co_await std::move(uyari);
    co_return false;
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::detayEkle(Json urun)
{
    auto gorev = ekle(std::move(urun));
    co_await std::move(gorev);
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::ekle(Json urun)
{
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    auto sira = m_liste->sira().sirayaGir();
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    auto kontrol = detayEkleKontrol(urun, true);
    const bool uygun = co_await std::move(kontrol);
    if (!self || !uygun)
        co_return;
    DetayEkleArgs a;
    a.siparisID = kListe;
    a.specode5 = false;
    const double adet = SevkIslemleriBack::taramaMiktari(urun);
    auto gorev = m_liste->ekle(this, urun, adet, 25, std::nullopt, -1, a);
    co_await std::move(gorev);
    if (!self)
        co_return;
    if (QevAlan::bayrak(Static::ayarlarJson(), "OTOMATIK_DETAY_SONRASI_FOCUS").value_or(false))
        if (QLineEdit *e = m_arama->field()->lineEdit())
            e->setFocus();
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::detayEkleClick(Json fisSatiri)
{
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    FisStokAraArgs a;
    a.online = true;
    a.stokID = int(QevAlan::tamSayiMetinDahil(fisSatiri, "STOCKREF").value_or(-1));
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_faturaBack;
    auto arama = back->stokAra(QString(), -1, a);
    const Json satirlar = co_await std::move(arama);
    if (!self || !satirlar.is_array() || satirlar.empty())
        co_return;
    const Json &ilk = satirlar.front();
    Json stok = ilk.contains("STOK_KARTI") ? ilk["STOK_KARTI"] : ilk;
    auto gorev = ekle(std::move(stok));
    co_await std::move(gorev);
}

// ---- Working lines -------------------------------------------------------------------------

QCoro::Task<void> KontrolluOnayStokFisManuelPage::satirAc(Json satir)
{
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    const std::shared_ptr<SevkIslemleriBack> back = m_back;
    auto duzenle = back->satirDuzenle(this, std::move(satir), kListe, m_cari.toJson());
    const Json donen = co_await std::move(duzenle);
    if (!self || !donen.is_object())
        co_return;
    auto gorev = detayGuncelle(donen);
    co_await std::move(gorev);
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::detayGuncelle(Json satir)
{
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    auto sira = m_liste->sira().sirayaGir();
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    // The edited quantity alone is checked against the slip.
    auto kontrol = detayEkleKontrol(satir, false);
    const bool uygun = co_await std::move(kontrol);
    if (!self || !uygun)
        co_return;
    auto gorev = m_liste->guncelle(std::move(satir), -1, -1, FisDetayGuncelleArgs{});
    co_await std::move(gorev);
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::urunDetay(Json satir)
{
    auto ac = SevkCalismaAlani::urunDetay(this, std::move(satir));
    co_await std::move(ac);
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::detaySil(Json satir)
{
    auto sil = m_liste->sil(QevAlan::tamSayiMetinDahil(satir, "PK_ID").value_or(-1));
    co_await std::move(sil);
}

// ---- Approval ------------------------------------------------------------------------------

QString KontrolluOnayStokFisManuelPage::boslukMesaji() const
{
    return SevkIslemleriBack::boslukMesaji(m_fisSatirlari, m_liste->satirlar());
}

QCoro::Task<bool> KontrolluOnayStokFisManuelPage::onaylaBoslukKontrol()
{
    const QString mesaj = boslukMesaji();
    if (mesaj.isEmpty())
        co_return true;
    auto uyari = m_dialogs->showAlert(this, QStringLiteral("Uyarı"), mesaj, false);
    co_await std::move(uyari);
    co_return false;
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::kaydet()
{
    // One approval at a time.
    if (m_onaylaniyor)
        co_return;
    m_onaylaniyor = true;
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    auto bosluk = onaylaBoslukKontrol();
    const bool uyuyor = co_await std::move(bosluk);
    if (!self)
        co_return;
    if (!uyuyor) {
        m_onaylaniyor = false;
        co_return;
    }
    const std::shared_ptr<SevkIslemleriBack> back = m_back;
    auto onay = back->stokFisiOnayla(this, m_mod, m_fis);
    const std::optional<bool> sonuc = co_await std::move(onay);
    if (!self)
        co_return;
    if (!sonuc) {
        m_onaylaniyor = false;
        co_return;
    }
    const bool tamam = *sonuc;
    m_onaylaniyor = false;
    if (!tamam) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 1000));
        Q_EMIT onaylandi(false);
        co_return;
    }
    QevGorev::baslat(
        m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basariyla_tamamlandi"), 1000));
    auto sil = m_liste->hepsiniSil();
    co_await std::move(sil);
    if (!self)
        co_return;
    Q_EMIT onaylandi(true);
    SatirPenceresi::kapat(this, Json());
}

// ---- Drawing -------------------------------------------------------------------------------

QList<QWidget *> KontrolluOnayStokFisManuelPage::panelSatirlari() const
{
    return m_panelIcerik ? m_panelIcerik->findChildren<QWidget *>(QStringLiteral("fisSatiri"), Qt::FindDirectChildrenOnly)
                         : QList<QWidget *>();
}

QPushButton *KontrolluOnayStokFisManuelPage::urunSecButonu() const { return m_alan->urunSecButonu(); }

QwModelListesi *KontrolluOnayStokFisManuelPage::calismaListesi() const { return m_alan->liste(); }

void KontrolluOnayStokFisManuelPage::panelCiz()
{
    QWidget *w = qwAyracliSatirlar(
        qsizetype(m_fisSatirlari.size()), [this](qsizetype i) { return panelSatiri(m_fisSatirlari[size_t(i)]); },
        QStringLiteral("fisSatirlari"));
    qwListeIcerigiKoy(m_panelKolonu, m_panelIcerik, w);
}

QWidget *KontrolluOnayStokFisManuelPage::panelSatiri(const Json &satir)
{
    auto *w = new QwDokunmaAlani([this, satir] { QevGorev::baslat(detayEkleClick(satir)); });
    w->setObjectName(QStringLiteral("fisSatiri"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(12, 8, 12, 8);
    h->setSpacing(10);
    if (m_resimler) {
        const Json stokRef = QevAlan::deger(satir, "STOCKREF");
        auto *resim = new QToolButton;
        resim->setObjectName(QStringLiteral("resim"));
        resim->setAutoRaise(true);
        resim->setIconSize(QSize(kManuelResim, kManuelResim));
        resim->setFixedSize(kManuelResim + 4, kManuelResim + 4);
        resim->setCursor(Qt::PointingHandCursor);
        QPointer<QToolButton> ben(resim);
        const QPixmap ilk = StokListeBack::resimGetir(stokRef, resim, [ben, stokRef] {
            if (ben)
                ben->setIcon(QIcon(manuelKucukResim(StokListeBack::resimGetir(stokRef, ben, {}))));
        });
        resim->setIcon(QIcon(manuelKucukResim(ilk)));
        connect(resim, &QToolButton::clicked, this, [this, stokRef] {
            auto goster = [](QPointer<KontrolluOnayStokFisManuelPage> self, qint64 ref) -> QCoro::Task<void> {
                BllResim resimler;
                auto liste = resimler.stokCariResimleriGetir(ref, 1);
                const QStringList adlar = co_await std::move(liste);
                if (!self)
                    co_return;
                QwDialogs d;
                auto g = d.showImageDetails(self, adlar, int(ref), 1);
                co_await std::move(g);
            };
            QevGorev::baslat(goster(QPointer<KontrolluOnayStokFisManuelPage>(this), BllResim::referans(stokRef)));
        });
        h->addWidget(resim);
    }
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    metinler->addWidget(QwUI::etiket(QStringLiteral("baslik"), QevAlan::duzMetin(satir, "IS_DEFINITION"),
                                     QStringLiteral("font-weight:600;")));
    const QString miktarMetni = QevAlan::duzMetin(satir, "AMOUNT") + QLatin1Char(' ') + QevAlan::duzMetin(satir, "UNIT_NAME");
    auto *alt = QwUI::etiket(QStringLiteral("altBaslik"), QStringLiteral("<b>Miktar: </b>") + miktarMetni.toHtmlEscaped());
    alt->setTextFormat(Qt::RichText);
    alt->setProperty("metin", QStringLiteral("Miktar: ") + miktarMetni);
    metinler->addWidget(alt);
    h->addLayout(metinler, 1);
    return w;
}

SevkSatirCizimi KontrolluOnayStokFisManuelPage::calismaGorunumu(int i) const { return m_alan->gorunum(i); }
