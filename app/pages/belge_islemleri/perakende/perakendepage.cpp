#include "perakendepage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "perakendedurumu.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

PerakendePage::PerakendePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PerakendePage"));
    m_durum = new PerakendeDurumu(this);

    auto *duzen = new QHBoxLayout(this);
    auto *sol = new QVBoxLayout;
    m_baslik = new QLabel;
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_arama = new QLineEdit;
    m_arama->setObjectName(QStringLiteral("aramaAlani"));
    m_arama->setPlaceholderText(Static::getLangData("aranacak_kelimeyi_giriniz"));
    m_agirlik = new QLabel;
    m_agirlik->setObjectName(QStringLiteral("agirlik"));
    auto *aramaSatiri = new QHBoxLayout;
    aramaSatiri->addWidget(m_arama, 1);
    aramaSatiri->addWidget(m_agirlik);
    m_satirlar = new QListWidget;
    m_satirlar->setObjectName(QStringLiteral("satirlar"));
    m_satirlar->setFocusPolicy(Qt::NoFocus);
    m_toplam = new QLabel;
    m_toplam->setObjectName(QStringLiteral("genelToplam"));
    QFont f = m_toplam->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    m_toplam->setFont(f);
    auto *eylemler = new QHBoxLayout;
    eylemler->addWidget(m_baslik, 1);
    auto *maliyet = new QPushButton(Static::getLangData("maliyet") + QStringLiteral(" (F9)"));
    maliyet->setObjectName(QStringLiteral("maliyetButonu"));
    maliyet->setFocusPolicy(Qt::NoFocus);
    auto *gunSonu = new QPushButton(Static::getLangData("GunSonuPage"));
    gunSonu->setObjectName(QStringLiteral("gunSonuButonu"));
    gunSonu->setFocusPolicy(Qt::NoFocus);
    auto dugme = [&](const char *ad, const QString &metin, auto eylem) {
        auto *b = new QPushButton(metin);
        b->setObjectName(QString::fromLatin1(ad));
        b->setFocusPolicy(Qt::NoFocus);
        eylemler->addWidget(b);
        connect(b, &QPushButton::clicked, this, eylem);
        return b;
    };
    dugme("yazarkasaIptal", QStringLiteral("×"), [this] { m_durum->yazarkasaIptalIslemleri(2); });
    dugme("yazarkasaPara", QStringLiteral("₺"), [this] { m_durum->yazarkasaIptalIslemleri(3); });
    dugme("gunSonuTarihi", QStringLiteral("☾"), [this] { QevGorev::baslat(m_durum->gunSonuTarihiSor()); });
    dugme("tempListesi", QStringLiteral("Liste ⟳"), [this] { QevGorev::baslat(m_durum->tempStokListeOlustur()); });
    m_iade = dugme("iade", QStringLiteral("↺"), [this] { QevGorev::baslat(m_durum->iadeDegistir()); });
    m_slv = dugme("slv", QStringLiteral("S.L.V"), [this] { QevGorev::baslat(m_durum->slvBasildi()); });
    eylemler->addWidget(maliyet);
    eylemler->addWidget(gunSonu);
    connect(maliyet, &QPushButton::clicked, this, [this] { QevGorev::baslat(m_durum->maliyet()); });
    connect(gunSonu, &QPushButton::clicked, this, [this] { QevGorev::baslat(m_durum->gunSonuRaporu()); });
    sol->addLayout(eylemler);
    sol->addLayout(aramaSatiri);
    sol->addWidget(m_satirlar, 1);
    sol->addWidget(m_toplam);
    m_urunler = new QListWidget;
    m_urunler->setObjectName(QStringLiteral("urunler"));
    m_urunler->setFocusPolicy(Qt::NoFocus);
    duzen->addLayout(sol, 1);
    duzen->addWidget(m_urunler, 1);

    m_arama->installEventFilter(this);
    connect(m_arama, &QLineEdit::textEdited, m_durum, &PerakendeDurumu::aramaMetniDegisti);
    connect(m_arama, &QLineEdit::returnPressed, this, [this] { m_durum->aramaGonder(m_arama->text()); });
    connect(m_durum, &PerakendeDurumu::aramaMetniYazildi, this, [this](const QString &t) {
        if (m_arama->text() != t)
            m_arama->setText(t);
    });
    connect(m_durum, &PerakendeDurumu::odaklan, this, [this] {
        if (isVisible() && !m_arama->hasFocus())
            m_arama->setFocus();
    });
    connect(m_durum, &PerakendeDurumu::satirlarDegisti, this, &PerakendePage::satirlariCiz);
    connect(m_durum, &PerakendeDurumu::degisti, this, [this] {
        satirlariCiz();
        urunleriCiz();
    });
    connect(m_durum, &PerakendeDurumu::agirlikDegisti, this,
            [this](double kg) { m_agirlik->setText(Ortak::formatMoney(kg) + QStringLiteral(" kg")); });
    connect(m_durum, &PerakendeDurumu::kapatIstendi, this, &PerakendePage::kapat);
    connect(m_urunler, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *it) { urunSecildi(m_urunler->row(it)); });
    connect(m_urunler, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) { urunSecildi(m_urunler->row(it)); });

    QTimer::singleShot(0, m_durum, &PerakendeDurumu::initState);
}

PerakendePage::~PerakendePage()
{
    // The state stores the search options and stops its timer before the widgets go.
    delete m_durum;
    m_durum = nullptr;
}

void PerakendePage::kapat()
{
    if (QevNavigatorState *nav = QevNavigatorState::of(this))
        if (nav->removeRoute(this, Json()))
            return;
    hide();
}

bool PerakendePage::eventFilter(QObject *nesne, QEvent *olay)
{
    if (olay->type() == QEvent::KeyPress && m_durum)
        if (m_durum->tusBasildi(static_cast<QKeyEvent *>(olay)->key()))
            return true;
    return QWidget::eventFilter(nesne, olay);
}

void PerakendePage::keyPressEvent(QKeyEvent *olay)
{
    if (m_durum && m_durum->tusBasildi(olay->key()))
        return;
    QWidget::keyPressEvent(olay);
}

void PerakendePage::resizeEvent(QResizeEvent *olay)
{
    QWidget::resizeEvent(olay);
    if (m_durum)
        m_durum->urunAlaniDuzeni(m_urunler->width());
}

void PerakendePage::satirlariCiz()
{
    const PerakendeDurumu &d = *m_durum;
    m_baslik->setText(d.baslikMetni() + QStringLiteral("\n") + d.onTanimliCari().getQString("DEFINITION_"));
    m_iade->setStyleSheet(d.iade() ? QStringLiteral("QPushButton{background:#c62828;color:white;}")
                                   : QStringLiteral("QPushButton{color:#c62828;}"));
    m_slv->setVisible(d.slvGorunur());
    m_slv->setStyleSheet(QevAlan::bayrakMetinDahil(m_durum->aramaParametreleri(), "SERI_VARYANT_ARAMA").value_or(false)
                             ? QStringLiteral("QPushButton{color:#1565c0;}")
                             : QStringLiteral("QPushButton{color:#e64a19;}"));
    m_satirlar->clear();
    for (const M_ORDER_LINE &s : d.satirToplamlari().DETAYLAR) {
        QString metin = s.getQString("STOCK_NAME") + QStringLiteral("\n") + Ortak::formatMoney(s.getReal("AMOUNT").value_or(1)) +
                        QStringLiteral(" ") + s.getQString("UNITLINE_NAME") + QStringLiteral(" X ") +
                        Ortak::formatMoney(s.getReal("PRICE").value_or(0)) + QStringLiteral(" = ") +
                        Ortak::formatMoney(s.getReal("SATIR_GENELTOPLAM").value_or(s.getReal("GENEL_TOPLAM").value_or(0)));
        if (const QString seri = s.getQString("SERI_LOT_NO"); !seri.isEmpty())
            metin += QStringLiteral("\n") + seri;
        if (const QString varyant = s.getQString("VARIANT_ACIKLAMA"); !varyant.isEmpty())
            metin += QStringLiteral("\n") + varyant;
        m_satirlar->addItem(metin);
    }
    m_toplam->setText(QStringLiteral("₺ ") + Ortak::formatMoney(d.satirToplamlari().tutar("GENEL_TOPLAM")) +
                      QStringLiteral(" (") + QString::number(d.satirToplamlari().DETAYLAR.size()) + QStringLiteral(" / ") +
                      d.urunMiktarBilgiGetir() + QStringLiteral(" ürün)"));
}

void PerakendePage::urunleriCiz()
{
    m_urunler->clear();
    for (const Json &g : m_durum->hitListesi()) {
        const Json &birimler = QevAlan::deger(g, "DETAYLAR");
        const Json ilk = birimler.is_array() && !birimler.empty() ? birimler.front() : Json::object();
        m_urunler->addItem(QevAlan::duzMetin(g, "NAME") + QStringLiteral("\n") + QevAlan::duzMetin(g, "CODE") +
                           QStringLiteral("  ₺ ") + Ortak::formatMoney(PerakendeDurumu::fiyatHesapla(ilk)));
    }
}

void PerakendePage::urunSecildi(int i)
{
    const Json &liste = m_durum->hitListesi();
    if (i < 0 || size_t(i) >= liste.size())
        return;
    const Json &birimler = QevAlan::deger(liste[size_t(i)], "DETAYLAR");
    if (!birimler.is_array() || birimler.empty())
        return;
    const bool temizle =
        QevAlan::bayrakMetinDahil(m_durum->aramaParametreleri(), "URUN_SECILINCE_ARAMA_TEMIZLENSIN").value_or(false);
    QevGorev::baslat(m_durum->siparisDetayEkle(birimler.front(), std::nullopt, std::nullopt, std::nullopt, temizle));
}
