#include "ayarsistempage.h"

#include "aramaparametreleriwidget.h"
#include "ayarlistesi.h"
#include "business/bllayarlar.h"
#include "business/bllcarikart.h"
#include "business/bllsistemayarlari.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "firmabilgileripage.h"
#include "models/m_clcard.h"
#include "sistemayarsatirlari.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwspinner.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Json sistemSayfasiIdAdi(int id, const char *adi) { return Json{{"ID", id}, {"ADI", adi}}; }

M_CLCARD bosCari()
{
    M_CLCARD c;
    c.set("LOGICALREF", -1);
    c.set("DEFINITION_", "");
    return c;
}

} // namespace

AyarSistemPage::AyarSistemPage(QWidget *parent)
    : QWidget(parent), m_cari(std::make_unique<M_CLCARD>(bosCari())), m_cariler(std::make_shared<BllCariKart>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("AyarSistemPage"));
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    m_yukleme = new QStackedLayout(this);

    auto *bekle = new QWidget;
    bekle->setObjectName(QStringLiteral("yukleniyor"));
    auto *bv = new QVBoxLayout(bekle);
    auto *donen = new QwSpinner(36);
    donen->setColor(ana);
    bv->addStretch(1);
    bv->addWidget(donen, 0, Qt::AlignCenter);
    bv->addStretch(1);
    m_yukleme->addWidget(bekle);

    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("icerik"));
    auto *iv = new QVBoxLayout(icerik);
    iv->setContentsMargins(0, 0, 0, 0);
    iv->setSpacing(0);
    m_sekmeCubugu = new QTabBar;
    m_sekmeCubugu->setObjectName(QStringLiteral("sistemSekmeleri"));
    m_sekmeCubugu->setDocumentMode(true);
    m_sekmeCubugu->setExpanding(true);
    m_sekmeCubugu->addTab(QwEkranIkonu::ikon(QStringLiteral("business"), ana), QStringLiteral("Lumar"));
    if (QwSayfaTablosu::kurucular().count(webMagazaSayfasiSinifi()))
        m_sekmeCubugu->addTab(QwEkranIkonu::ikon(QStringLiteral("smartphone"), ana), QStringLiteral("Vantel"));
    iv->addWidget(m_sekmeCubugu);
    m_sekmeler = new QStackedWidget;
    iv->addWidget(m_sekmeler, 1);

    // The application's own tab: the body over the bottom bar.
    auto *lumar = new QWidget;
    auto *lv = new QVBoxLayout(lumar);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    m_govde = new QStackedWidget;
    QPointer<AyarSistemPage> ben(this);
    m_liste = new AyarListesi([ben](AyarListesi &l) {
        if (ben)
            ben->kur(l);
    });
    m_govde->addWidget(m_liste);
    m_firma = new FirmaBilgileriPage;
    m_govde->addWidget(m_firma);
    lv->addWidget(m_govde, 1);
    auto *alt = new QWidget;
    alt->setObjectName(QStringLiteral("altCubuk"));
    alt->setStyleSheet(QStringLiteral("#altCubuk{background:white;border-top:1px solid #e0e0e0;}"));
    auto *ah = new QHBoxLayout(alt);
    ah->setContentsMargins(0, 2, 0, 2);
    const std::pair<const char *, const char *> ogeler[2] = {{"Genel", "settings"}, {"Firma Bilgileri", "home"}};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QToolButton;
        b->setObjectName(QStringLiteral("altSekme%1").arg(i));
        b->setText(QString::fromUtf8(ogeler[i].first));
        b->setIcon(QwEkranIkonu::ikon(QString::fromLatin1(ogeler[i].second), ana, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        b->setStyleSheet(QStringLiteral("QToolButton{color:#757575;} QToolButton:checked{color:%1;font-weight:600;}")
                             .arg(ana.name()));
        connect(b, &QToolButton::clicked, this, [this, i] { onItemTapped(i); });
        ah->addWidget(b);
        m_altSekmeler[i] = b;
    }
    lv->addWidget(alt);
    m_sekmeler->addWidget(lumar);
    connect(m_sekmeCubugu, &QTabBar::currentChanged, this, [this](int i) { sekmeSec(i); });
    m_yukleme->addWidget(icerik);
    onItemTapped(0);

    onTanimliCariGetir();
    [[maybe_unused]] auto g = sistemAyarlariSync();
}

AyarSistemPage::~AyarSistemPage() = default;

const M_CLCARD &AyarSistemPage::onTanimliCari() const { return *m_cari; }

QToolButton *AyarSistemPage::altSekmeButonu(int index) const
{
    return index >= 0 && index < 2 ? m_altSekmeler[index] : nullptr;
}

Json AyarSistemPage::fiyatAtamasiListesi()
{
    return Json::array({sistemSayfasiIdAdi(1, "Son Satınalma"), sistemSayfasiIdAdi(2, "Tanımlı Fiyat"),
                        sistemSayfasiIdAdi(3, "Ortalama Maliyet"), sistemSayfasiIdAdi(4, "Cost Çalıştırılacak"),
                        sistemSayfasiIdAdi(5, "Karma Stok Maliyeti")});
}

Json AyarSistemPage::fiyatHesaplamaTuruListesi()
{
    return Json::array({sistemSayfasiIdAdi(1, "Son Satınalma"), sistemSayfasiIdAdi(2, "Tanımlı Fiyat"),
                        sistemSayfasiIdAdi(3, "Ortalama Maliyet"), sistemSayfasiIdAdi(5, "Karma Stok Maliyet")});
}

Json AyarSistemPage::musteriAktiflikListesi()
{
    Json l = Json::array();
    for (const Json &g : Static::staticListe().value("MUSTERI_AKTIFLIK", Json::array()))
        if (QevAlan::tamSayi(g, "ID").value_or(-1) >= 0)
            l.push_back(g);
    return l;
}

Json AyarSistemPage::aktifDovizler()
{
    Json l = Json::array();
    const Json &liste = Static::dovizListesi();
    if (liste.is_array())
        for (const Json &g : liste)
            if (QevAlan::tamSayi(g, "Aktif") == 1 || QevAlan::bayrak(g, "Aktif") == true)
                l.push_back(g);
    return l;
}

void AyarSistemPage::onItemTapped(int index)
{
    if (index < 0 || index > 1)
        return;
    m_altSekme = index;
    for (int i = 0; i < 2; ++i)
        m_altSekmeler[i]->setChecked(i == index);
    m_govde->setCurrentIndex(index);
}

void AyarSistemPage::sekmeSec(int index)
{
    if (index == 1 && !m_webMagaza) {
        m_webMagaza = QwSayfaTablosu::sayfa(webMagazaSayfasiSinifi());
        if (!m_webMagaza)
            m_webMagaza = new QWidget;
        m_sekmeler->addWidget(m_webMagaza);
    }
    m_sekmeler->setCurrentIndex(index == 1 ? m_sekmeler->indexOf(m_webMagaza) : 0);
}

void AyarSistemPage::yenidenCiz()
{
    m_yukleme->setCurrentIndex(m_yukleniyor ? 0 : 1);
    if (m_yukleniyor)
        return;
    m_liste->ciz();
    m_firma->yenidenCiz();
}

QCoro::Task<void> AyarSistemPage::sistemAyarlariSync()
{
    QPointer<AyarSistemPage> ben(this);
    m_yukleniyor = true;
    yenidenCiz();
    // The download's objects belong to this step, so it ends even when the tab is dropped.
    BllSistemAyarlari sistemAyarlari;
    const int sonuc = co_await sistemAyarlari.syncSistemAyarlari();
    if (sonuc == 1) {
        BllAyarlar ayarlar;
        co_await ayarlar.ayarlariHazirla();
        if (!ben)
            co_return;
        ben->m_yukleniyor = false;
        ben->yenidenCiz();
        co_return;
    }
    if (!ben)
        co_return;
    // The progress stays: the settings screen goes away.
    {
        [[maybe_unused]] auto g =
            ben->m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000);
    }
    if (QevNavigatorState *nav = QevNavigatorState::of(ben))
        nav->pop();
}

void AyarSistemPage::onTanimliCariGetir()
{
    if (std::optional<M_CLCARD> kart = m_cariler->onTanimliCariGetir()) {
        *m_cari = std::move(*kart);
        if (!m_yukleniyor)
            m_liste->ciz();
    }
}

QCoro::Task<void> AyarSistemPage::onTanimliCariSec()
{
    QPointer<AyarSistemPage> ben(this);
    std::shared_ptr<BllCariKart> cariler = m_cariler;
    auto secim = cariler->cariSecModal(this);
    const std::optional<Json> secilen = co_await std::move(secim);
    if (!ben || !secilen)
        co_return;
    auto kart = M_CLCARD::fromJson(*secilen);
    if (!kart) {
        qWarning().noquote() << "Seçilen müşteri okunamadı:" << kart.error();
        co_return;
    }
    const std::optional<qint64> ref = kart->getInt("LOGICALREF");
    if (!ref)
        co_return;
    SistemAyarSatirlari::yaz("PESIN_SATIS_CARISI", *ref);
    ben->onTanimliCariGetir();
}

QCoro::Task<void> AyarSistemPage::aramaParametreleriAc()
{
    std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto acilis = dialogs->showPageInModal(this, new AramaParametreleriWidget);
    co_await std::move(acilis);
}

QWidget *AyarSistemPage::onTanimliCariSatiri()
{
    auto *w = new QwDokunmaAlani([this] { [[maybe_unused]] auto g = onTanimliCariSec(); });
    w->setObjectName(QStringLiteral("satir_PESIN_SATIS_CARISI"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(16, 8, 16, 8);
    v->setSpacing(2);
    auto *baslik = new QLabel(Static::getLangData("on_tanimli_cari"));
    baslik->setObjectName(QStringLiteral("satirBasligi"));
    baslik->setStyleSheet(QStringLiteral("font-size:15px;color:#212121;"));
    v->addWidget(baslik);
    QString ad = QevAlan::duzMetin(m_cari->get("DEFINITION_"));
    if (ad.isEmpty())
        ad = QStringLiteral("Cari Seçmek İçin Tıklayınız.");
    auto *adi = new QLabel(ad);
    adi->setObjectName(QStringLiteral("cariAdi"));
    adi->setWordWrap(true);
    adi->setStyleSheet(QStringLiteral("font-size:13px;color:#757575;"));
    v->addWidget(adi);
    return w;
}

void AyarSistemPage::kur(AyarListesi &l)
{
    QPointer<AyarSistemPage> ben(this);
    const SistemAyarSatirlari satirlar([ben] {
        if (ben)
            ben->m_liste->ciz();
    });
    auto *sync = QwUI::ikonDugmesi(QStringLiteral("sistemAyarlariSync"),
                                   QwEkranIkonu::ikon(QStringLiteral("sync"), QColor(0x4C, 0xAF, 0x50), 24),
                                   QString::fromUtf8("Sistem ayarlarını sunucudan al"));
    connect(sync, &QToolButton::clicked, this, &AyarSistemPage::sistemAyarlariSyncIstendi);
    l.ekle(AyarListesi::baslik(QStringLiteral("settings"), Static::getLangData("sistem_ayarlari"), sync));
    genelBolum(l, satirlar);
}

void AyarSistemPage::genelBolum(AyarListesi &l, const SistemAyarSatirlari &s)
{
    const Json &listeler = Static::staticListe();
    auto liste = [&listeler](const char *ad) { return listeler.value(ad, Json::array()); };
    auto t = [](const char *anahtar) { return Static::getLangData(anahtar); };
    const QString id = QStringLiteral("ID"), name = QStringLiteral("NAME"), adi = QStringLiteral("ADI");

    l.ekle(onTanimliCariSatiri());
    l.ekle(s.secim("MUSTERI_AKTIFLIK_KAYIT", t("cari_kayit_secenegi"), musteriAktiflikListesi(), id, adi));
    l.ekle(s.secim("URETIM_AYAR.FIYAT_ATAMASI", QStringLiteral("Stok Fişlerine Atanacak Maliyet Türü"),
                   fiyatAtamasiListesi(), id, adi));
    l.ekle(s.secim("URETIM_AYAR.FIYAT_HESAPLAMA_TURU", QStringLiteral("Ön Maliyet Hesaplama Fiyat Türü"),
                   fiyatHesaplamaTuruListesi(), id, adi));
    l.ekle(s.metin("CARI_KOD_ONEK", QStringLiteral("Cari kayıt ön eki")));
    l.ekle(s.secim("ROTA_SIRALAMA_TURU", QStringLiteral("Rota Sıralama Türü"), liste("ROTA_SIRALAMA_TURU"), id, adi));
    l.ekle(s.anahtar("OTOMATIK_FIS_NO_GETIR", t("otomatik_fis_numarasi_online")));
    l.ekle(s.anahtar("OTOMATIK_KAMPANYA_KONTROLU", QStringLiteral("Fiş işlemlerinde kampanya kontrolü")));
    l.ekle(s.anahtar("SATISTA_STOK_GUNCELLENSIN", t("satista_stok_bilgileri_guncellensin")));
    l.ekle(s.anahtar("BELGE_KAYDETMEDEN_YAZDIRMA", QStringLiteral("Belge Kaydetmeden Yazdırma Yapabilsin")));
    l.ekle(s.anahtar("ZORUNLU_FIS_NUMARASI", t("zorunlu_fis_numarasi")));
    l.ekle(s.anahtar("SON_ISLEMLERDE_GUNCEL_FIYAT_GETIR", t("son_islemlerde_guncel_fiyat")));
    l.ekle(s.anahtar("FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT", t("fiyat_duzeltmelerini_isk_bagla")));
    l.ekle(s.anahtar("MUSTERI_EKRANINDA_VADE_GECEN_BAKIYE_GOSTER",
                     QStringLiteral("Müşteri Ekranında Vade Geçen Bakiye Göster")));
    l.ekle(s.anahtar("SEVKIYATTA_URUN_SECIMI", t("sevkiyatta_urun_secimi")));
    l.ekle(s.anahtar("LOGO_GITMEYEN_BELGELERI_SILME", t("logoya_gitmeyen_belgelerde_silme")));
    l.ekle(s.anahtar("TAHSILAT_BORC_KAPAMA_KONTROLU", t("tahsilat_borc_kapama_kontrolu")));
    l.ekle(s.anahtar("CEK_SENET_VADE_KONTROLU", t("cek_senet_vade_kontrolu")));
    // The tolerance only while the check is on; hidden, its key keeps its value.
    if (QevAlan::bayrak(SistemAyarSatirlari::oku("CEK_SENET_VADE_KONTROLU")) == true)
        l.ekle(s.sayi("CEK_SENET_TOLERANS_GUN_SAYISI", t("cek_senet_vade_tolerans_gun_sayisi"),
                      SistemAyarSatirlari::Etiket::Ipucu));
    l.ekle(s.anahtar("KULLANICI_CIHAZ_KONTROLU", t("kullanici_cihaz_kontrolu")));
    l.ekle(s.anahtar("SADECE_ANA_BIRIM_GELSIN", QStringLiteral("Sadece ana birim gelsin")));
    l.ekle(s.anahtar("SIFIRLAMADA_BELGE_VARSA_DURDUR",
                     Static::getLangData(QStringLiteral("Sıfırlama yapıldığında gönderilmeyen belge varsa işlemi durdur"))));
    l.ekle(s.cokluSecim("SECILEN_BELGE_ISLEMI_PARAMETRELERI", t("belge_isleminde_sor"),
                        liste("BELGE_ISLEMI_PARAMETRE_TURLERI"), id, name));
    l.ekle(s.cokluSecim("ZORUNLU_BELGE_ISLEMI_PARAMETRELERI", t("zorunlu_belge_islemi_parametreleri"),
                        liste("BELGE_ISLEMI_PARAMETRE_TURLERI"), id, name));
    l.ekle(s.cokluSecim("EXTRE_GOSTERILECEK_SUTUNLAR", QStringLiteral("Ekstrede Gösterilecek Sütunlar"),
                        liste("EXTRE_GOSTERILECEK_SUTUNLAR_LISTE"), id, adi));
    l.ekle(s.cokluSecim("VARMI_FILTRELENECEK_SUTUNLAR", QStringLiteral("Ek Satır Eklerken Filtrelenecek Alanlar"),
                        liste("VARMI_FILTRELENECEK_SUTUNLAR"), id, adi));
    l.ekle(s.cokluSecim("OTO_SENK_YAPILACAK_ISLEMLER", t("oto_senk_yapilacak_islemler"),
                        liste("OTO_SENK_YAPILACAK_ISLEMLER"), id, name));
    l.ekle(s.secim("ISLEM_DOVIZ_TURU", t("islem_doviz_turu"), aktifDovizler(), QStringLiteral("DovizTipi"),
                   QStringLiteral("DovizAdi")));
    l.ekle(s.secim("LINEEXCTYP", t("doviz_gosterimi"), liste("DOVIZ_GOSTERIM_TURLERI"), id, name));
    l.ekle(s.sayi("ALIS_SATIS_FIYAT_LIMIT", t("fiyat_gosterim_limiti"), SistemAyarSatirlari::Etiket::Baslik, false));
    l.ekle(s.secim("DIGER_MALZEME_FISLERI_BIRIM_FIYAT", t("diger_malzeme_fisleri_fiyat_secenegi"),
                   liste("DIGER_MALZEME_FISLERI_FIYAT_TURLERI"), id, adi));
    l.ekle(s.sayi("ONDALIK_HANE_SAYISI", t("fiyat_hane_sayisi"), SistemAyarSatirlari::Etiket::Ipucu));
    l.ekle(s.anahtar("ARAMA_PARAMETRELERINI_KISITLA", t("arama_parametrelerini_kisitla")));
    l.ekle(SistemAyarSatirlari::acici(QStringLiteral("aramaParametreleri"),
                                      QStringLiteral("Arama Parametrelerinde Kullanılacak Alanlar"),
                                      QStringLiteral("Seçmek için tıklayınız"),
                                      [this] { [[maybe_unused]] auto g = aramaParametreleriAc(); }));
}
