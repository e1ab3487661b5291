#include "kontrollusevksiparispage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "kontrolluonaysiparispage.h"
#include "sevkislemleriback.h"
#include "ui/qwdatetime.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdrawerappbar.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kSiparisMor(0x67, 0x3A, 0xB7);
const QColor kSiparisYesil(0x43, 0xA0, 0x47);
constexpr qint64 kOnGun = 864000;

double siparisMiktari(const Json &s, const char *alan) { return Ortak::inputFormatMoney(QevAlan::deger(s, alan)); }

bool onayli(const Json &s) { return QevAlan::duzMetin(s, "SPECODE") == QLatin1String("ONAYLI"); }

} // namespace

KontrolluSevkSiparisPage::KontrolluSevkSiparisPage(int mod, QString sayfaAnahtari, QWidget *parent)
    : QWidget(parent), m_mod(mod), m_sayfaAnahtari(std::move(sayfaAnahtari)),
      m_back(std::make_shared<SevkIslemleriBack>()), m_dialogs(QevDialogService::olustur()),
      m_aranan(new QwTextController(QString(), this))
{
    setObjectName(QStringLiteral("KontrolluSevkSiparisPage"));
    m_tarih2 = QDateTime::currentDateTime();
    m_tarih1 = m_tarih2.addSecs(-kOnGun);
    m_sayfa = Yetki::menuGetirPageComponent(toStd(m_sayfaAnahtari));

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, QevAlan::duzMetin(m_sayfa, "PAGE_NAME"), &m_baslik);
    m_filtreButonu = QwUI::ikonDugmesi(QStringLiteral("filtreButonu"), QwEkranIkonu::ikon(QStringLiteral("filter"), Qt::white, 24), Static::getLangData("filtre"));
    connect(m_filtreButonu, &QToolButton::clicked, this, [this] { m_panel->ac(); });
    if (auto *h = qobject_cast<QHBoxLayout *>(bas->layout()))
        h->addWidget(m_filtreButonu);
    v->addWidget(bas);

    auto *sekmeler = new QWidget;
    sekmeler->setObjectName(QStringLiteral("sekmeler"));
    sekmeler->setAttribute(Qt::WA_StyledBackground);
    sekmeler->setStyleSheet(QStringLiteral("#sekmeler{background:%1;}").arg(QwTema::anaRenk().name()));
    auto *sh = new QHBoxLayout(sekmeler);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setSpacing(0);
    m_sekmeler = new QButtonGroup(this);
    int no = 0;
    for (const QString &ad : {QStringLiteral("Satış"), QStringLiteral("Satınalma")}) {
        auto *b = new QToolButton;
        b->setObjectName(no == 0 ? QStringLiteral("satisSekmesi") : QStringLiteral("satinalmaSekmesi"));
        b->setText(ad);
        b->setCheckable(true);
        b->setFixedHeight(40);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QToolButton{color:#E0E0E0;background:transparent;border:none;font-weight:600;}"
                                        "QToolButton:checked{color:white;border-bottom:3px solid white;}"));
        m_sekmeler->addButton(b, no++);
        sh->addWidget(b, 1);
    }
    m_sekmeler->button(0)->setChecked(true);
    connect(m_sekmeler, &QButtonGroup::idClicked, this, [this](int id) { setSekme(id); });
    v->addWidget(sekmeler);

    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(sistemSiparisleriGetir()); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("arama"));
    v->addWidget(m_arama);
    v->addWidget(qwKayanListe(m_kolon, 0), 1);
    m_kolon->addStretch(1);

    // The filter drawer: a day picked only changes the filter; its check mark loads.
    m_filtreOnay = QwUI::ikonDugmesi(QStringLiteral("filtreOnayButonu"),
                                     QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 24));
    connect(m_filtreOnay, &QToolButton::clicked, this, [this] {
        m_panel->kapat();
        QevGorev::baslat(sistemSiparisleriGetir());
    });
    m_panel = new QwYanPanel(this, new QwDrawerAppBar({m_filtreOnay}));
    m_panel->setObjectName(QStringLiteral("filtrePaneli"));
    m_baslangic = QwDateTime::gunAlani(Static::getLangData("baslangic_tarihi"), m_tarih1.date(),
                                       [this](const QDateTime &t) { m_tarih1 = t; });
    m_baslangic->setObjectName(QStringLiteral("baslangicTarihi"));
    m_bitis = QwDateTime::gunAlani(Static::getLangData("bitis_tarihi"), m_tarih2.date(),
                                   [this](const QDateTime &t) { m_tarih2 = t; });
    m_bitis->setObjectName(QStringLiteral("bitisTarihi"));
    m_panel->icerik()->addWidget(m_baslangic);
    m_panel->icerik()->addWidget(m_bitis);
    m_panel->icerik()->addStretch(1);

    QevGorev::baslat(sistemSiparisleriGetir());
}

KontrolluSevkSiparisPage::~KontrolluSevkSiparisPage() = default;

KontrolluSevkSiparisPage *KontrolluSevkSiparisPage::argumanlardan(const Json &a)
{
    return new KontrolluSevkSiparisPage(int(QevAlan::tamSayiMetinDahil(a, "mod").value_or(1)),
                                        QevAlan::duzMetin(a, "sayfaAnahtari"));
}

QString KontrolluSevkSiparisPage::baslik() const { return m_baslik ? m_baslik->text() : QString(); }

QToolButton *KontrolluSevkSiparisPage::sekmeButonu(int sekme) const
{
    return qobject_cast<QToolButton *>(m_sekmeler->button(sekme));
}

void KontrolluSevkSiparisPage::setSekme(int sekme)
{
    m_sekme = sekme == 1 ? 1 : 0;
    m_sekmeler->button(m_sekme)->setChecked(true);
    ciz();
}

QString KontrolluSevkSiparisPage::aciklamaGetir(double sevkEdilen, double kalan, bool kapali)
{
    if (sevkEdilen == 0)
        return Static::getLangData("henuz_sevkiyat_yapilmamis");
    if (kalan == 0 || kapali)
        return Static::getLangData("tumu_sevk_edilmis");
    return Static::getLangData("bir_kismi_sevk_edilmis");
}

QColor KontrolluSevkSiparisPage::durumRengi(double sevkEdilen, double kalan)
{
    if (sevkEdilen == 0)
        return QwTema::kGri;
    return kalan != 0 ? kSiparisMor : QwTema::anaRenk();
}

QCoro::Task<void> KontrolluSevkSiparisPage::sistemSiparisleriGetir()
{
    QPointer<KontrolluSevkSiparisPage> self(this);
    const quint64 no = ++m_istek;
    const std::shared_ptr<SevkIslemleriBack> back = m_back;
    auto istek = back->getLogoSiparisleri(m_tarih1, m_tarih2, m_aranan->text());
    const std::optional<Json> gelen = co_await std::move(istek);
    if (!self || no != m_istek)
        co_return;
    if (gelen) {
        Json kalan = Json::array();
        for (const Json &s : *gelen)
            if (siparisMiktari(s, "TOPLAM_MIKTAR") > siparisMiktari(s, "SEVKEDILEN_MIKTAR"))
                kalan.push_back(s);
        m_siparisler = std::move(kalan);
        ciz();
    }
    Q_EMIT yuklendi();
}

QCoro::Task<void> KontrolluSevkSiparisPage::siparisAc(Json siparis, int yon)
{
    QPointer<KontrolluSevkSiparisPage> self(this);
    auto ac = Ortak::navPush(this, new KontrolluOnaySiparisPage(siparis, m_mod, yon));
    co_await std::move(ac);
    if (!self)
        co_return;
    Q_EMIT siparisKapandi();
    auto yukle = sistemSiparisleriGetir();
    co_await std::move(yukle);
}

void KontrolluSevkSiparisPage::ciz()
{
    std::vector<Json> gosterilen;
    for (const Json &s : m_siparisler)
        if ((QevAlan::tamSayiMetinDahil(s, "TRCODE") == 1) == (m_sekme == 0))
            gosterilen.push_back(s);
    QWidget *w = qwAyracliSatirlar(
        qsizetype(gosterilen.size()), [this, gosterilen](qsizetype i) { return satir(gosterilen[size_t(i)]); },
        QStringLiteral("siparisListesi"));
    qwListeIcerigiKoy(m_kolon, m_icerik, w);
}

QList<QWidget *> KontrolluSevkSiparisPage::satirlar() const
{
    return m_icerik ? m_icerik->findChildren<QWidget *>(QStringLiteral("siparisSatiri"), Qt::FindDirectChildrenOnly)
                    : QList<QWidget *>();
}

QWidget *KontrolluSevkSiparisPage::satir(const Json &siparis)
{
    const double sevk = siparisMiktari(siparis, "SEVKEDILEN_MIKTAR");
    const double kalan = siparisMiktari(siparis, "TOPLAM_MIKTAR") - sevk;
    const QColor renk = durumRengi(sevk, kalan);
    const int yon = m_sekme == 0 ? 1 : 2;
    auto *w = new QwDokunmaAlani([this, siparis, yon] { QevGorev::baslat(siparisAc(siparis, yon)); });
    w->setObjectName(QStringLiteral("siparisSatiri"));
    w->setProperty("renk", renk.name());
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(12, 8, 12, 8);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("receipt"), renk, 24).pixmap(24, 24));
    h->addWidget(ikon);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    metinler->addWidget(QwUI::etiket(QStringLiteral("baslik"), QevAlan::duzMetin(siparis, "CLCARD_DEFINITION"),
                                     QStringLiteral("font-weight:bold;color:%1;")
                                         .arg(onayli(siparis) ? kSiparisYesil.name() : QStringLiteral("black"))));
    const QString ayrac = QStringLiteral("  |  ");
    metinler->addWidget(QwUI::etiket(QStringLiteral("altBaslik"),
                                     QevAlan::duzMetin(siparis, "SLSMAN_DEFINITION") + ayrac +
                                         QevAlan::duzMetin(siparis, "FICHENO") + ayrac + QevAlan::duzMetin(siparis, "DEPO_ADI"),
                                     QStringLiteral("color:#616161;")));
    if (const QString docode = QevAlan::duzMetin(siparis, "DOCODE"); !docode.isEmpty())
        metinler->addWidget(QwUI::etiket(QStringLiteral("belgeNo"), docode, QStringLiteral("color:#616161;")));
    const bool kapali = QevAlan::tamSayiMetinDahil(siparis, "CLOSED") == 1;
    metinler->addWidget(QwUI::etiket(QStringLiteral("durum"), aciklamaGetir(sevk, kalan, kapali),
                                     QStringLiteral("color:%1;").arg(renk.name())));
    h->addLayout(metinler, 1);
    auto *sag = new QVBoxLayout;
    sag->setSpacing(2);
    auto *tutar = QwUI::etiket(QStringLiteral("tutar"), Ortak::formatMoney(QevAlan::deger(siparis, "NETTOTAL")).value_or(QStringLiteral("0,00")),
                               QStringLiteral("font-weight:bold;color:black;"));
    tutar->setAlignment(Qt::AlignRight);
    sag->addWidget(tutar);
    if (onayli(siparis)) {
        auto *k = QwUI::etiket(QStringLiteral("kontrol"), QStringLiteral("Kontrol sağlandı"),
                               QStringLiteral("font-weight:bold;color:%1;").arg(kSiparisYesil.name()));
        k->setAlignment(Qt::AlignRight);
        sag->addWidget(k);
    }
    h->addLayout(sag);
    return w;
}
