#include "stokdetaypage.h"

#include "business/bllresim.h"
#include "business/bllstokfiyat.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "main/lumarsayfalari.h"
#include "pages/stok/stok_depo_durum/stokdepodurumpage.h"
#include "pages/stok/stokfiyatsatiri.h"
#include "platform/filepicker.h"
#include "platform/platform.h"
#include "ui/qwcamera.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"
#include "urundetayhtmlpage.h"

#include <QDebug>
#include <QScrollArea>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QColor anaRenk() { return QColor::fromRgba(Static::renkGetir().value); }

const QString kBos = QStringLiteral("- - -");

// A code as the codes tile shows it: "- - -" when the row has none.
QString kod(const Json &birim, const char *anahtar)
{
    const Json &v = QevAlan::deger(birim, anahtar);
    return v.is_null() ? kBos : QevAlan::duzMetin(v);
}

bool hakBir(const char *ad) { return QevAlan::tamSayiMetinDahil(Yetki::ekleGuncelleYetkiAyarlari(), ad) == 1; }

QLabel *etiket(const QString &ad, const QString &metin)
{
    auto *l = new QLabel(metin);
    l->setObjectName(ad);
    l->setWordWrap(true);
    return l;
}

QLabel *baslikKutusu(const QString &ad, const QString &metin)
{
    QLabel *l = etiket(ad, metin);
    l->setContentsMargins(16, 8, 16, 8);
    l->setStyleSheet(QStringLiteral("background:%1;color:white;font-weight:600;").arg(anaRenk().name()));
    return l;
}

QToolButton *ikonDugmesi(const QString &ad, const QString &ikon, const QColor &renk)
{
    return QwUI::ikonDugmesi(ad, QwEkranIkonu::ikon(ikon, renk, 24));
}

} // namespace

StokDetayPage::StokDetayPage(Json stok, QWidget *parent) : QWidget(parent), m_stok(std::move(stok))
{
    setObjectName(QStringLiteral("StokDetayPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    if (!m_stok.is_object())
        m_stok = Json::object();
    const Json &detaylar = QevAlan::deger(m_stok, "DETAYLAR");
    if (detaylar.is_array())
        m_birimler = detaylar;

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    QWidget *baslik = QwUI::sayfaBasligi(this, QevAlan::duzMetin(m_stok, "NAME"));
    m_kalem = ikonDugmesi(QStringLiteral("kalemButonu"), QStringLiteral("edit"), Qt::white);
    m_kalem->setIcon(QwEkranIkonu::ikon(QStringLiteral("edit"), Qt::white, 24));
    m_kalem->setVisible(hakBir("MalzemeGuncelle") &&
                        LumarSayfalari::kurucular().count(QStringLiteral("StokEkleGuncellePage")) > 0);
    connect(m_kalem, &QToolButton::clicked, this, [this] { duzenle(); });
    if (auto *yatay = qobject_cast<QHBoxLayout *>(baslik->layout()))
        yatay->addWidget(m_kalem);
    dis->addWidget(baslik);

    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    m_sekmeler->setDocumentMode(true);
    const QColor renk = anaRenk();
    m_sekmeler->addTab(qwKayanListe(m_detayListe, 0), QwEkranIkonu::ikon(QStringLiteral("info"), renk), QString());
    m_detayListe->addStretch(1);
    m_sekmeler->addTab(qwKayanListe(m_resimListe, 0), QwEkranIkonu::ikon(QStringLiteral("camera"), renk), QString());
    m_resimListe->addStretch(1);
    m_htmlSekmesi = new QWidget;
    auto *htmlDuzen = new QVBoxLayout(m_htmlSekmesi);
    htmlDuzen->setContentsMargins(0, 0, 0, 0);
    m_sekmeler->addTab(m_htmlSekmesi, QwEkranIkonu::ikon(QStringLiteral("description"), renk), QString());
    connect(m_sekmeler, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 2 && !m_html) {
            m_html = new UrunDetayHtmlPage(m_stok);
            m_htmlSekmesi->layout()->addWidget(m_html);
        }
    });
    dis->addWidget(m_sekmeler, 1);

    // Start: the main unit, the prices (which draw the details), the pictures (not awaited).
    for (const Json &b : m_birimler)
        if (QevAlan::tamSayiMetinDahil(b, "MAINUNIT") == 1) {
            m_anaBirim = b;
            break;
        }
    stokFiyatlariGetir(stokRef());
    resimleriCiz();
    [[maybe_unused]] auto g = stokResimGetir();
}

StokDetayPage *StokDetayPage::argumanlardan(const Json &a)
{
    const Json &stok = QevAlan::deger(a, "stok");
    if (!stok.is_object()) {
        qWarning().noquote() << "Ürün detayı açılamadı: ürün yok.";
        return nullptr;
    }
    return new StokDetayPage(stok);
}

qint64 StokDetayPage::stokRef() const { return QevAlan::tamSayiMetinDahil(m_stok, "LOGICALREF").value_or(-1); }

QString StokDetayPage::kodlarBasligi(const Json &b)
{
    return kod(b, "VAT") + QStringLiteral("  |  ") + kod(b, "SPECODE") + QStringLiteral("  |  ") + kod(b, "STGRPCODE");
}

QString StokDetayPage::kodlarAltSatiri(const Json &b)
{
    const QString ozel = Static::getLangData("ozel_kod");
    return Static::getLangData("kdv") + QStringLiteral("  |  ") + ozel + QStringLiteral("  |  ") +
           Static::getLangData("grup_kod") + QLatin1Char('\n') + ozel + QStringLiteral(" 2 : '") + kod(b, "SPECODE2") +
           QStringLiteral("'   |   ") + ozel + QStringLiteral(" 3 : '") + kod(b, "SPECODE3") + QStringLiteral("'  |  ") +
           ozel + QStringLiteral(" 4 : '") + kod(b, "SPECODE4") + QStringLiteral("'  |  ") + ozel +
           QStringLiteral(" 5 : '") + kod(b, "SPECODE5") + QLatin1Char('\'');
}

QString StokDetayPage::donusumMetni(const Json &birim, const std::optional<Json> &anaBirim)
{
    const double carpan = QevAlan::ondalikMetinDahil(birim, "ITEMUNIT_CONVFACT2").value_or(0.0);
    if (!anaBirim || !(carpan > 1.0))
        return {};
    return QStringLiteral("* ") + Ortak::formatMoney(carpan) + QLatin1Char(' ') +
           QevAlan::duzMetin(*anaBirim, "UNITLINE_NAME");
}

QStringList StokDetayPage::barkodSatirlari(const Json &birim)
{
    QStringList satirlar;
    const QStringList parcalar = QevAlan::duzMetin(birim, "UNIT_BARCODE").split(QLatin1Char(','));
    for (int i = 0; i < parcalar.size(); ++i)
        satirlar << QString::number(i + 1) + QStringLiteral(". (") + parcalar[i] + QLatin1Char(')');
    return satirlar;
}

double StokDetayPage::toplam(const Json &birimler, const char *anahtar)
{
    double t = 0;
    if (birimler.is_array())
        for (const Json &b : birimler)
            t += QevAlan::ondalikMetinDahil(b, anahtar).value_or(0.0);
    return t;
}

void StokDetayPage::stokFiyatlariGetir(qint64 ref)
{
    const Json satirlar = StokFiyatSatiri::stokFiyatlari(ref);
    m_birimSatirlari = StokFiyatSatiri::birimSatirlari(satirlar);
    m_fiyatlar = StokFiyatSatiri::yetkiliSatirlar(satirlar);
    detaylariCiz();
}

void StokDetayPage::detaylariCiz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("detaylar"));
    auto *kolon = new QVBoxLayout(icerik);
    kolon->setContentsMargins(0, 0, 0, 0);
    kolon->setSpacing(0);
    const QColor renk = anaRenk();
    const Json ilk = m_birimler.empty() ? Json::object() : m_birimler.front();
    auto kutu = [&](const QString &ad, const QString &baslik, const QString &alt) {
        auto *w = new QWidget;
        w->setObjectName(ad);
        auto *v = new QVBoxLayout(w);
        v->setContentsMargins(16, 8, 16, 8);
        v->setSpacing(2);
        QLabel *b = etiket(QStringLiteral("baslik"), baslik);
        b->setStyleSheet(QStringLiteral("font-weight:600;"));
        v->addWidget(b);
        QLabel *a = etiket(QStringLiteral("alt"), alt);
        a->setStyleSheet(QStringLiteral("color:#616161;"));
        v->addWidget(a);
        kolon->addWidget(w);
        return w;
    };
    // 1–2: name and codes.
    kutu(QStringLiteral("adKutusu"), QevAlan::duzMetin(m_stok, "NAME"), QevAlan::duzMetin(m_stok, "CODE"));
    kutu(QStringLiteral("kodlarKutusu"), kodlarBasligi(ilk), kodlarAltSatiri(ilk));
    // 3: quantities and the per-warehouse stock.
    {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("miktarKutusu"));
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(16, 8, 16, 8);
        auto ikonlu = [&](const QString &ikon, const QString &ad, double deger) {
            auto *i = new QLabel;
            i->setPixmap(QwEkranIkonu::ikon(ikon, renk, 20).pixmap(20, 20));
            h->addWidget(i);
            h->addWidget(etiket(ad, Ortak::formatMoney(deger)));
            h->addSpacing(12);
        };
        ikonlu(QStringLiteral("logout"), QStringLiteral("cikis"), toplam(m_birimler, "CIKIS"));
        ikonlu(QStringLiteral("shopping_basket"), QStringLiteral("kalan"), toplam(m_birimler, "KALAN"));
        h->addStretch(1);
        auto *depo = new QPushButton(Static::getLangData("stok_depo_durum"));
        depo->setObjectName(QStringLiteral("depoDurumButonu"));
        depo->setCursor(Qt::PointingHandCursor);
        connect(depo, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto g = depoDurumlariGetir(); });
        h->addWidget(depo);
        kolon->addWidget(w);
    }
    // 4–5: the units.
    kolon->addWidget(baslikKutusu(QStringLiteral("birimlerBasligi"), Static::getLangData("birimler")));
    for (size_t i = 0; i < m_birimler.size(); ++i) {
        const Json &b = m_birimler[i];
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("birim%1").arg(i));
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(16, 6, 16, 6);
        auto *sol = new QVBoxLayout;
        sol->setSpacing(2);
        QLabel *ad = etiket(QStringLiteral("ad"), QevAlan::duzMetin(b, "UNITLINE_NAME"));
        ad->setStyleSheet(QStringLiteral("font-weight:600;"));
        sol->addWidget(ad);
        QString alt = Ortak::formatMoney(QevAlan::deger(b, "KALAN")).value_or(Ortak::formatMoney(0.0)) + QLatin1Char(' ');
        alt += donusumMetni(b, m_anaBirim);
        sol->addWidget(etiket(QStringLiteral("alt"), alt));
        h->addLayout(sol, 1);
        auto *sag = new QVBoxLayout;
        sag->setSpacing(0);
        for (const QString &satir : barkodSatirlari(b)) {
            QLabel *l = etiket(QStringLiteral("barkod"), satir);
            l->setWordWrap(false);
            l->setMaximumWidth(200);
            l->setText(l->fontMetrics().elidedText(satir, Qt::ElideRight, 200));
            l->setToolTip(satir);
            sag->addWidget(l);
        }
        h->addLayout(sag);
        kolon->addWidget(w);
        kolon->addWidget(QwUI::ayrac());
    }
    // 6–7: the prices the rights allow.
    if (Yetki::hakVar("MALZEME_YETKI", "SATIS_FIYATLARI") || Yetki::hakVar("MALZEME_YETKI", "SATIN_ALMA_FIYATLARI")) {
        kolon->addWidget(baslikKutusu(QStringLiteral("fiyatlarBasligi"), Static::getLangData("fiyatlar")));
        for (size_t i = 0; i < m_fiyatlar.size(); ++i) {
            const Json &f = m_fiyatlar[i];
            const QString sembol = StokFiyatSatiri::sembol(f);
            QWidget *blok = StokFiyatSatiri::blok(f, sembol.isEmpty() ? QString() : sembol + QLatin1Char(' '),
                                                  StokFiyatSatiri::birimAdi(m_birimSatirlari, f));
            blok->setObjectName(QStringLiteral("fiyat%1").arg(i));
            kolon->addWidget(blok);
        }
    }
    qwListeIcerigiKoy(m_detayListe, m_detayIcerik, icerik);
}

// ---- Pictures ------------------------------------------------------------------------------

QCoro::Task<void> StokDetayPage::stokResimGetir()
{
    QPointer<StokDetayPage> self(this);
    BllResim resim;
    resim.deleteCacheDir();
    const QStringList adlar = co_await resim.stokCariResimleriGetir(stokRef(), 1);
    if (!self)
        co_return;
    m_resimler = adlar;
    resimleriCiz();
}

void StokDetayPage::resimleriCiz()
{
    const bool ekleyebilir = hakBir("MalzemeEkle");
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("resimler"));
    auto *kolon = new QVBoxLayout(icerik);
    kolon->setContentsMargins(8, 8, 8, 8);
    {
        auto *ust = new QHBoxLayout;
        ust->addStretch(1);
        if (ekleyebilir) {
            QToolButton *dosya = ikonDugmesi(QStringLiteral("dosyaEkleButonu"), QStringLiteral("add"), anaRenk());
            connect(dosya, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = resimEkleGuncelle(); });
            ust->addWidget(dosya);
            QToolButton *kamera = ikonDugmesi(QStringLiteral("kameraButonu"), QStringLiteral("camera"), anaRenk());
            connect(kamera, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = kameraIleEkle(); });
            ust->addWidget(kamera);
        }
        kolon->addLayout(ust);
    }
    QLabel *baslik = etiket(QStringLiteral("resimlerBasligi"), Static::getLangData("resimler"));
    baslik->setStyleSheet(QStringLiteral("color:#FF9800;font-weight:bold;"));
    kolon->addWidget(baslik);
    auto *izgara = new QGridLayout;
    izgara->setSpacing(8);
    for (int i = 0; i < m_resimler.size(); ++i) {
        QWidget *kart = resimKarti(m_resimler[i], ekleyebilir);
        kart->setObjectName(QStringLiteral("resim%1").arg(i));
        izgara->addWidget(kart, i / 2, i % 2);
    }
    kolon->addLayout(izgara);
    qwListeIcerigiKoy(m_resimListe, m_resimIcerik, icerik);
}

QWidget *StokDetayPage::resimKarti(const QString &ad, bool ekleyebilir)
{
    auto *kart = new QFrame;
    kart->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(kart);
    v->setContentsMargins(4, 4, 4, 4);
    auto *ust = new QHBoxLayout;
    const bool varsayilan = ad.toLower() == QLatin1String(BllResim::varsayilanResimAdi);
    auto *isaret = new QToolButton;
    isaret->setObjectName(QStringLiteral("varsayilanButonu"));
    isaret->setCheckable(false);
    isaret->setProperty("varsayilan", varsayilan);
    if (varsayilan) {
        isaret->setIcon(QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 20));
        isaret->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:4px;}").arg(anaRenk().name()));
    } else {
        isaret->setIcon(QwEkranIkonu::ikon(QStringLiteral("check_circle_outline"), QColor(0x21, 0x96, 0xF3), 20));
        isaret->setStyleSheet(QStringLiteral("QToolButton{border:1px solid #2196F3;border-radius:4px;}"));
        connect(isaret, &QToolButton::clicked, this, [this, ad] { [[maybe_unused]] auto g = varsayilanResimYap(ad); });
    }
    ust->addWidget(isaret);
    ust->addStretch(1);
    if (ekleyebilir) {
        QToolButton *sil = ikonDugmesi(QStringLiteral("silButonu"), QStringLiteral("delete"), QColor(0xF4, 0x43, 0x36));
        connect(sil, &QToolButton::clicked, this, [this, ad] { [[maybe_unused]] auto g = resimSil(ad); });
        ust->addWidget(sil);
    }
    v->addLayout(ust);
    const Json ref = QevAlan::deger(m_stok, "LOGICALREF");
    auto *resim = new QwDokunmaAlani;
    resim->setObjectName(QStringLiteral("resim"));
    auto *rv = new QVBoxLayout(resim);
    rv->setContentsMargins(0, 0, 0, 0);
    if (auto *w = qobject_cast<QWidget *>(BllResim::resimGetirWidget(ref, 1, 500, ad)))
        rv->addWidget(w);
    resim->setOnTap([this, ref, ad] {
        auto *buyuk = qobject_cast<QWidget *>(BllResim::resimGetirWidget(ref, 1, 500, ad));
        if (!buyuk)
            return;
        [[maybe_unused]] auto g = QwDialogs().showImageDetail(this, buyuk);
    });
    v->addWidget(resim, 1);
    return kart;
}

QCoro::Task<void> StokDetayPage::varsayilanResimYap(QString ad)
{
    QPointer<StokDetayPage> self(this);
    Json form = Json::object();
    form["image_type"] = "1";
    form["image_name"] = toStd(ad);
    form["source_ref"] = toStd(QevAlan::duzMetin(m_stok, "LOGICALREF"));
    QevHttp http;
    co_await http.httpPost(QStringLiteral("/DigerIslemler/VarsayilanResimAyarla"), std::move(form));
    if (self)
        co_await stokResimGetir();
}

QCoro::Task<void> StokDetayPage::resimEkleGuncelle()
{
    QPointer<StokDetayPage> self(this);
    const std::optional<QString> yol = co_await Platform::get<FilePicker>().pickFile(this);
    if (!self || !yol)
        co_return;
    BllResim resim;
    co_await resim.resimEkleGuncelle(*yol, stokRef(), 1);
    if (self)
        co_await stokResimGetir();
}

QCoro::Task<void> StokDetayPage::kameraIleEkle()
{
    QPointer<StokDetayPage> self(this);
    const Json cekilen = co_await Ortak::navPush(this, new QwCamera);
    if (!self)
        co_return;
    if (cekilen.is_array()) {
        BllResim resim;
        const qint64 ref = stokRef();
        // One after another: the server numbers the pictures as they come.
        for (const Json &c : cekilen) {
            co_await resim.resimEkleGuncelle(QevAlan::duzMetin(c, "path"), ref, 1);
            if (!self)
                co_return;
        }
    }
    co_await stokResimGetir();
}

QCoro::Task<void> StokDetayPage::resimSil(QString ad)
{
    QPointer<StokDetayPage> self(this);
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const bool evet = co_await dialogs->showAlert(this, Static::getLangData("uyari"),
                                                  Static::getLangData("kayit_silinecek"), true);
    if (!self || !evet)
        co_return;
    BllResim resim;
    co_await resim.resimSil(ad, stokRef());
    if (self)
        co_await stokResimGetir();
}

QCoro::Task<void> StokDetayPage::depoDurumlariGetir()
{
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    co_await dialogs->showPageInModal(this, new StokDepoDurumPage(m_stok, Json()));
}

void StokDetayPage::duzenle()
{
    QWidget *s = LumarSayfalari::sayfa(QStringLiteral("StokEkleGuncellePage"), Json{{"stok", m_stok}});
    if (!s) {
        qWarning().noquote() << "Stok kartı açılamadı.";
        return;
    }
    [[maybe_unused]] auto g = Ortak::navPush(this, s);
}
