#include "talepkarsilamapage.h"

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
#include "models/m_clcard.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "pages/stok/stoklisteback.h"
#include "sevkcalismaalani.h"
#include "sevkcalismalistesi.h"
#include "sevkislemleriback.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QHBoxLayout>
#include <QHashFunctions>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kTalepMavi(0x21, 0x96, 0xF3);
const QColor kTalepKirmizi(0xF4, 0x43, 0x36);
const QColor kTalepTuruncu(0xFF, 0x98, 0x00);
const QColor kTalepAcikMavi(0x03, 0xA9, 0xF4);
constexpr int kTalepPanelGenisligi = 340;
constexpr int kTalepResim = 50;

bool talepDarPencere()
{
    const enmMediaBreakPoints s = Static::mediaBreakPoints();
    return s == enmMediaBreakPoints::xsmall || s == enmMediaBreakPoints::small;
}

double acikMiktar(const Json &talep)
{
    return QevAlan::ondalikMetinDahil(talep, "AMOUNT").value_or(0.0) - QevAlan::ondalikMetinDahil(talep, "MEETAMNT").value_or(0.0);
}

QColor durumRengi(const Json &talep)
{
    const qint64 d = QevAlan::tamSayiMetinDahil(talep, "STATUS").value_or(0);
    return d == 1 ? kTalepMavi : d == 3 ? kTalepKirmizi : kTalepTuruncu;
}

QString durumMetni(const Json &talep)
{
    const qint64 d = QevAlan::tamSayiMetinDahil(talep, "STATUS").value_or(0);
    return d == 1 ? QStringLiteral("Onaylandı") : d == 3 ? QStringLiteral("Karşılandı") : QStringLiteral("Karşılanıyor");
}

QToolButton *talepDugmesi(const char *ad, const char *ikon, const QColor &renk, const QString &ipucu)
{
    return QwUI::ikonDugmesi(QString::fromLatin1(ad), QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk, 24), ipucu);
}

} // namespace

TalepKarsilamaPage::TalepKarsilamaPage(std::vector<Json> talepSatirlari, QWidget *parent)
    : QWidget(parent), m_talepler(std::move(talepSatirlari)), m_tarih(QDateTime::currentDateTime()),
      m_faturaBack(std::make_shared<FaturaFisIslemleriBack>()), m_viewStokKarti(std::make_shared<BllViewStokKarti>()),
      m_depo(std::make_shared<BllDepo>()), m_sevk(std::make_shared<SevkIslemleriBack>()),
      m_native(std::make_unique<OrtakNative>()), m_dialogs(QevDialogService::olustur()),
      m_aranan(new QwTextController(QString(), this))
{
    setObjectName(QStringLiteral("TalepKarsilamaPage"));
    m_baslik = Json{{"FIS_NO", ""}, {"BELGE_NO", ""}, {"ACIKLAMA1", ""}, {"ACIKLAMA2", ""}, {"SPECODE", ""}};
    M_CLCARD bos;
    bos.set("LOGICALREF", kCari);
    m_liste = new SevkCalismaListesi(m_faturaBack, bos, SevkCalismaListesi::Anahtar{kListe, 8, std::nullopt}, this);

    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, baslik());
    auto *kaydetButonu = new QPushButton(QStringLiteral("Kaydet"));
    kaydetButonu->setObjectName(QStringLiteral("kaydetButonu"));
    kaydetButonu->setFlat(true);
    kaydetButonu->setCursor(Qt::PointingHandCursor);
    kaydetButonu->setStyleSheet(QStringLiteral("QPushButton{color:white;font-weight:bold;border:none;padding:4px 12px;}"));
    connect(kaydetButonu, &QPushButton::clicked, this, [this] {
        cekmeceCiz();
        m_cekmece->ac();
    });
    if (auto *h = qobject_cast<QHBoxLayout *>(bas->layout()))
        h->addWidget(kaydetButonu);
    dis->addWidget(bas);
    auto *govde = new QHBoxLayout;
    govde->setContentsMargins(0, 0, 0, 0);
    govde->setSpacing(0);
    dis->addLayout(govde, 1);

    // The request's lines.
    m_panel = SevkCalismaAlani::yanPanel(QStringLiteral("talepListesi"), QStringLiteral("Talep listesi"), kTalepPanelGenisligi, m_resimButonu, m_panelKolonu);
    connect(m_resimButonu, &QToolButton::clicked, this, [this] { setResimlerGosteriliyor(!m_resimler); });
    govde->addWidget(m_panel);

    // The working area.
    auto *alan = new QVBoxLayout;
    alan->setContentsMargins(0, 0, 0, 0);
    alan->setSpacing(0);
    m_kameraButonu = talepDugmesi("kameraButonu", "camera", QwTema::anaRenk(), Static::getLangData("barkod_okut"));
    connect(m_kameraButonu, &QToolButton::clicked, this, [this] { QevGorev::baslat(barkodOkut()); });
    auto *menu = talepDugmesi("panelButonu", "menu", QwTema::anaRenk(), QStringLiteral("Talep listesi"));
    connect(menu, &QToolButton::clicked, this, [this] { setPanelGosteriliyor(!m_panelAcik); });
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [this](const QString &t) { QevGorev::baslat(stokAra(t)); };
    s.leading = m_kameraButonu;
    s.trailing = menu;
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    alan->addWidget(m_arama);
    SevkCalismaAlani::Secenekler cs;
    cs.liste = m_liste;
    cs.onTap = [this](Json satir) { QevGorev::baslat(satirAc(std::move(satir))); };
    cs.onIncele = [this](Json satir) { QevGorev::baslat(urunDetay(std::move(satir))); };
    cs.onSil = [this](Json satir) { QevGorev::baslat(detaySil(std::move(satir))); };
    cs.onUrunSec = [this] { QevGorev::baslat(stokAra(m_aranan->text())); };
    cs.urunSecRengi = kTalepAcikMavi;
    m_alan = new SevkCalismaAlani(std::move(cs));
    connect(m_liste, &SevkCalismaListesi::degisti, this, &TalepKarsilamaPage::listelendi);
    alan->addWidget(m_alan, 1);
    govde->addLayout(alan, 1);

    // The drawer.
    m_cekmece = SevkCalismaAlani::cekmece(this, m_cekmeceKolonu, [this] { QevGorev::baslat(kaydet()); });

    panelCiz();
    cekmeceCiz();
    setPanelGosteriliyor(!talepDarPencere());
    QevGorev::baslat(detayListele());
}

TalepKarsilamaPage::~TalepKarsilamaPage() = default;

QString TalepKarsilamaPage::baslik() const
{
    if (m_talepler.empty())
        return QString();
    const Json &ilk = m_talepler.front();
    const auto gun = Ortak::shortDate(QevAlan::duzMetin(ilk, "DATE_"));
    return QevAlan::duzMetin(ilk, "FICHENO") + QStringLiteral(" - ") + (gun ? Ortak::formatDatetime(*gun) : QString());
}

void TalepKarsilamaPage::setPanelGosteriliyor(bool acik)
{
    m_panelAcik = acik;
    m_panel->setVisible(acik);
    m_kameraButonu->setVisible(!talepDarPencere() || !acik);
}

void TalepKarsilamaPage::setResimlerGosteriliyor(bool acik)
{
    m_resimler = acik;
    m_resimButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("image"), acik ? QwTema::kMavi : QwTema::kGri, 24));
    panelCiz();
}

// ---- The request panel ---------------------------------------------------------------------

SevkSatirCizimi TalepKarsilamaPage::talepGorunumu(const Json &talep)
{
    SevkSatirCizimi g;
    const QColor renk = durumRengi(talep);
    QColor soluk = renk;
    soluk.setAlphaF(0.7);
    g.satirlar.push_back({QevAlan::duzMetin(talep, "STOCK_NAME"), renk, true});
    g.satirlar.push_back({QStringLiteral("Miktar: ") + QevAlan::duzMetin(talep, "AMOUNT") + QStringLiteral(" - ") +
                              QevAlan::duzMetin(talep, "MEETAMNT") + QStringLiteral(" = ") + Ortak::formatMoney(acikMiktar(talep)) +
                              QLatin1Char(' ') + QevAlan::duzMetin(talep, "UNITLINE_NAME"),
                          Qt::black, false});
    g.satirlar.push_back({QevAlan::duzMetin(talep, "MEET_WAREHOUSE") + QStringLiteral(" > ") + QevAlan::duzMetin(talep, "TALEP_EDEN_AMBAR") +
                              QStringLiteral(" (") + durumMetni(talep) + QStringLiteral(")"),
                          soluk, false});
    if (const QString raf = QevAlan::duzMetin(talep, "RAF_BILGISI"); !raf.isEmpty())
        g.satirlar.push_back({QStringLiteral("Raf: ") + raf, Qt::black, false});
    return g;
}

void TalepKarsilamaPage::panelCiz()
{
    QWidget *w = qwAyracliSatirlar(
        qsizetype(m_talepler.size()), [this](qsizetype i) { return panelSatiri(m_talepler[size_t(i)]); },
        QStringLiteral("talepSatirlari"));
    qwListeIcerigiKoy(m_panelKolonu, m_panelIcerik, w);
}

QList<QWidget *> TalepKarsilamaPage::panelSatirlari() const
{
    return m_panelIcerik ? m_panelIcerik->findChildren<QWidget *>(QStringLiteral("talepSatiri"), Qt::FindDirectChildrenOnly)
                         : QList<QWidget *>();
}

QWidget *TalepKarsilamaPage::panelSatiri(const Json &talep)
{
    auto *w = new QwDokunmaAlani([this, talep] { QevGorev::baslat(detayEkleClick(talep)); });
    w->setObjectName(QStringLiteral("talepSatiri"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(12, 8, 12, 8);
    h->setSpacing(10);
    if (m_resimler) {
        const Json stokRef = QevAlan::deger(talep, "ITEMREF");
        auto *resim = new QToolButton;
        resim->setObjectName(QStringLiteral("resim"));
        resim->setAutoRaise(true);
        resim->setToolTip(QStringLiteral("Resimler"));
        resim->setIconSize(QSize(kTalepResim, kTalepResim));
        resim->setFixedSize(kTalepResim + 4, kTalepResim + 4);
        QPointer<QToolButton> ben(resim);
        const QPixmap ilk = StokListeBack::resimGetir(stokRef, resim, [ben, stokRef] {
            if (ben)
                ben->setIcon(QIcon(StokListeBack::resimGetir(stokRef, ben, {})));
        });
        resim->setIcon(QIcon(ilk));
        connect(resim, &QToolButton::clicked, this, [this, stokRef] {
            auto goster = [](QPointer<TalepKarsilamaPage> self, qint64 ref) -> QCoro::Task<void> {
                BllResim resimler;
                auto liste = resimler.stokCariResimleriGetir(ref, 1);
                const QStringList adlar = co_await std::move(liste);
                if (!self)
                    co_return;
                QwDialogs d;
                auto g = d.showImageDetails(self, adlar, int(ref), 1);
                co_await std::move(g);
            };
            QevGorev::baslat(goster(QPointer<TalepKarsilamaPage>(this), BllResim::referans(stokRef)));
        });
        h->addWidget(resim);
    }
    const SevkSatirCizimi g = talepGorunumu(talep);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    static const char *const adlar[] = {"baslik", "miktar", "ambarlar", "raf"};
    for (int i = 0; i < g.satirlar.size() && i < 4; ++i) {
        const auto &m = g.satirlar[i];
        metinler->addWidget(QwUI::etiket(QString::fromLatin1(adlar[i]), m.metin,
                                         QStringLiteral("color:%1;%2").arg(m.renk.name(QColor::HexArgb), m.kalin ? "font-weight:600;" : "")));
    }
    h->addLayout(metinler, 1);
    return w;
}

// ---- Working lines -------------------------------------------------------------------------

QCoro::Task<void> TalepKarsilamaPage::detayListele()
{
    auto liste = m_liste->listele();
    co_await std::move(liste);
}

const LINE_DETAILS &TalepKarsilamaPage::toplamlar() const { return m_liste->toplamlar(); }

SevkSatirCizimi TalepKarsilamaPage::calismaGorunumu(int i) const { return m_alan->gorunum(i); }

QPushButton *TalepKarsilamaPage::urunSecButonu() const { return m_alan->urunSecButonu(); }

QwModelListesi *TalepKarsilamaPage::calismaListesi() const { return m_alan->liste(); }

// ---- Item entry ----------------------------------------------------------------------------

QCoro::Task<void> TalepKarsilamaPage::barkodOkut()
{
    QPointer<TalepKarsilamaPage> self(this);
    auto tarama = Ortak::barcodeScanner();
    const QString kod = co_await std::move(tarama);
    if (!self || kod.isEmpty())
        co_return;
    auto ara = stokAra(kod);
    co_await std::move(ara);
}

QCoro::Task<void> TalepKarsilamaPage::stokAra(std::optional<QString> aranan)
{
    QPointer<TalepKarsilamaPage> self(this);
    const QString metin = aranan.value_or(m_aranan->text());
    const std::shared_ptr<SevkIslemleriBack> back = m_sevk;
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
        QevGorev::baslat(ekle(std::move(tek)));
    } else if (satirlar.empty()) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("Bilgi"), Static::getLangData("urun_bulunamadi"), 2000));
    } else {
        QevGorev::baslat(cokluSecim(std::move(satirlar)));
    }
    Q_EMIT aramaBitti();
}

QCoro::Task<void> TalepKarsilamaPage::cokluSecim(Json satirlar)
{
    QPointer<TalepKarsilamaPage> self(this);
    const std::shared_ptr<SevkIslemleriBack> back = m_sevk;
    auto secim = back->cokluSec(this, std::move(satirlar), 1, false);
    const Json secilenler = co_await std::move(secim);
    if (!self || !secilenler.is_array())
        co_return;
    for (const Json &s : secilenler)
        if (s.is_object())
            QevGorev::baslat(ekle(s));
}

QCoro::Task<void> TalepKarsilamaPage::detayEkleClick(Json talepSatiri)
{
    QPointer<TalepKarsilamaPage> self(this);
    FisStokAraArgs a;
    a.online = true;
    a.stokID = int(QevAlan::tamSayiMetinDahil(talepSatiri, "ITEMREF").value_or(-1));
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_faturaBack;
    auto arama = back->stokAra(QString(), -1, a);
    const Json satirlar = co_await std::move(arama);
    if (!self || !satirlar.is_array() || satirlar.empty())
        co_return;
    const Json &ilk = satirlar.front();
    Json stok = ilk.contains("STOK_KARTI") ? ilk["STOK_KARTI"] : ilk;
    if (stok.is_object() && !stok.contains("EKLENEN_MIKTAR") && ilk.contains("EKLENEN_MIKTAR"))
        stok["EKLENEN_MIKTAR"] = ilk["EKLENEN_MIKTAR"];
    if (stok.is_object())
        stok.erase("AMOUNT");
    auto gorev = ekle(std::move(stok));
    co_await std::move(gorev);
}

std::optional<QString> TalepKarsilamaPage::kontrolMesaji(const Json &urun, bool kontrol, Json *talepDetay) const
{
    double q = SevkIslemleriBack::taramaMiktari(urun);
    const auto stok = SevkIslemleriBack::referans(urun, "STOCKREF", "LOGICALREF");
    const auto birim = SevkIslemleriBack::referans(urun, "UOMREF", "UNITLINEREF");
    if (kontrol && stok && birim)
        for (const M_ORDER_LINE &l : m_liste->satirlar())
            if (l.getInt("STOCKREF") == stok && l.getInt("UOMREF") == birim) {
                q += Ortak::inputFormatMoney(l.get("AMOUNT"));
                break;
            }
    for (const Json &t : m_talepler)
        if (stok && birim && QevAlan::tamSayiMetinDahil(t, "ITEMREF") == stok && QevAlan::tamSayiMetinDahil(t, "UOMREF") == birim) {
            if (talepDetay)
                *talepDetay = t;
            if (acikMiktar(t) < q)
                return Static::getLangData("kullanim_miktarinin_uzerine");
            return std::nullopt;
        }
    return Static::getLangData("yanlis_urun_girisi");
}

QCoro::Task<void> TalepKarsilamaPage::detayEkle(Json urun)
{
    auto gorev = ekle(std::move(urun));
    co_await std::move(gorev);
}

QCoro::Task<void> TalepKarsilamaPage::ekle(Json urun)
{
    QPointer<TalepKarsilamaPage> self(this);
    auto sira = m_liste->sira().sirayaGir();
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    Json talep;
    if (const std::optional<QString> mesaj = kontrolMesaji(urun, true, &talep)) {
        m_native->sesCal(hataSesi());
        auto uyari = m_dialogs->showAlert(this, Static::getLangData("uyari"), *mesaj, false);
        co_await std::move(uyari);
        co_return;
    }
    const double adet = SevkIslemleriBack::taramaMiktari(urun);
    DetayEkleArgs a;
    a.siparisID = kListe;
    a.demandLineRef = QevAlan::tamSayiMetinDahil(talep, "LOGICALREF").value_or(0);
    a.dempeggetAmnt = adet;
    a.specode5 = false;
    auto gorev = m_liste->ekle(this, std::move(urun), adet, 25, std::nullopt, 99, a);
    co_await std::move(gorev);
}

QCoro::Task<void> TalepKarsilamaPage::satirAc(Json satir)
{
    QPointer<TalepKarsilamaPage> self(this);
    const std::shared_ptr<SevkIslemleriBack> back = m_sevk;
    auto duzenle = back->satirDuzenle(this, std::move(satir), kListe, m_liste->cari().toJson());
    const Json donen = co_await std::move(duzenle);
    if (!self || !donen.is_object())
        co_return;
    auto gorev = detayGuncelle(donen);
    co_await std::move(gorev);
}

QCoro::Task<void> TalepKarsilamaPage::detayGuncelle(Json satir)
{
    QPointer<TalepKarsilamaPage> self(this);
    auto sira = m_liste->sira().sirayaGir();
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    // The edited quantity alone against the request line.
    if (const std::optional<QString> mesaj = kontrolMesaji(satir, false)) {
        m_native->sesCal(hataSesi());
        auto uyari = m_dialogs->showAlert(this, Static::getLangData("uyari"), *mesaj, false);
        co_await std::move(uyari);
        co_return;
    }
    auto gorev = m_liste->guncelle(std::move(satir), -1, -1, FisDetayGuncelleArgs{});
    co_await std::move(gorev);
}

QCoro::Task<void> TalepKarsilamaPage::detaySil(Json satir)
{
    auto sil = m_liste->sil(QevAlan::tamSayiMetinDahil(satir, "PK_ID").value_or(-1));
    co_await std::move(sil);
}

QCoro::Task<void> TalepKarsilamaPage::urunDetay(Json satir)
{
    auto ac = SevkCalismaAlani::urunDetay(this, std::move(satir));
    co_await std::move(ac);
}

// ---- Save ----------------------------------------------------------------------------------

void TalepKarsilamaPage::cekmeceCiz()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("cekmeceAlanlari"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    auto metinAlani = [this, v](const char *ad, const QString &ipucu, const char *anahtar, const QString &ikon) {
        SevkCalismaAlani::metinAlani(v, ad, ipucu, m_baslik, anahtar, ikon);
    };
    metinAlani("fisNoAlani", Static::getLangData("fis_no"), "FIS_NO", QStringLiteral("format_list_numbered"));
    metinAlani("belgeNoAlani", Static::getLangData("belge_numarasi"), "BELGE_NO", QStringLiteral("description"));
    metinAlani("aciklama1Alani", Static::getLangData("aciklama") + QStringLiteral(" 1"), "ACIKLAMA1", QStringLiteral("text_snippet"));
    metinAlani("aciklama2Alani", Static::getLangData("aciklama") + QStringLiteral(" 2"), "ACIKLAMA2", QStringLiteral("text_snippet"));
    qwListeIcerigiKoy(m_cekmeceKolonu, m_cekmeceIcerik, w);
}

QCoro::Task<void> TalepKarsilamaPage::kaydet()
{
    if (m_kaydediliyor || m_talepler.empty())
        co_return;
    QPointer<TalepKarsilamaPage> self(this);
    m_kaydediliyor = true;
    const Json &ilk = m_talepler.front();
    BllDepo::TransferArgs a;
    a.tarih = m_tarih;
    a.aciklama = QevAlan::duzMetin(m_baslik, "ACIKLAMA1");
    a.aciklama2 = QevAlan::duzMetin(m_baslik, "ACIKLAMA2");
    a.fisNo = QevAlan::duzMetin(m_baslik, "FIS_NO");
    a.belgeNo = QevAlan::duzMetin(m_baslik, "BELGE_NO");
    a.specode = QevAlan::duzMetin(m_baslik, "SPECODE");
    a.cariKart = m_liste->cari().toJson();
    const qint64 kaynak = QevAlan::tamSayiMetinDahil(ilk, "SOURCEINDEX").value_or(-1);
    const qint64 hedef = QevAlan::tamSayiMetinDahil(ilk, "DF_SOURCEINDEX").value_or(-1);
    const std::shared_ptr<BllDepo> depo = m_depo;
    auto gonder = depo->depoTransferi(kaynak, hedef, m_liste->toplamlar(), a);
    const bool tamam = co_await std::move(gonder);
    if (!self)
        co_return;
    m_kaydediliyor = false;
    auto liste = detayListele();
    co_await std::move(liste);
    if (!self)
        co_return;
    if (tamam) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 2000));
        Q_EMIT kaydedildi(true);
        QMetaObject::invokeMethod(this, [this] { qwSayfayiKapat(this); }, Qt::QueuedConnection);
        co_return;
    }
    QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000));
    Q_EMIT kaydedildi(false);
}
