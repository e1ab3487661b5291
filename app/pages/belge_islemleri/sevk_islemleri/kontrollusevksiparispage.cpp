/*
 * Loads the orders for a date span and a search text, keeps those with a quantity left to ship and
 * paints the ones of the chosen tab. A load fills m_siparisler, ciz filters that into
 * m_gosterilen, and the list's height, paint and tap callbacks index the second list, so changing
 * tabs needs no new request. Loads start when the page opens, on a search, on the filter's check
 * mark and after an order's page closes. They can overlap, and the counter m_istek lets only the
 * newest one change the rows.
 */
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
#include "ui/qwdrawerappbar.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kSiparisMor(0x67, 0x3A, 0xB7);
const QColor kSiparisYesil(0x43, 0xA0, 0x47);
// Ten days in seconds: 10 * 86400.
constexpr qint64 kOnGun = 864000;

double siparisMiktari(const Json &s, const char *alan) { return Ortak::inputFormatMoney(QevAlan::deger(s, alan)); }

// The match is exact and case-sensitive; a missing or differently written code counts as not
// approved.
bool onayli(const Json &s) { return QevAlan::duzMetin(s, "SPECODE") == QLatin1String("ONAYLI"); }

} // namespace

KontrolluSevkSiparisPage::KontrolluSevkSiparisPage(int mod, QString sayfaAnahtari, QWidget *parent)
    : QWidget(parent), m_mod(mod), m_sayfaAnahtari(std::move(sayfaAnahtari)),
      m_back(std::make_shared<SevkIslemleriBack>()), m_dialogs(QevDialogService::olustur()),
      m_aranan(new QwTextController(QString(), this))
{
    setObjectName(QStringLiteral("KontrolluSevkSiparisPage"));
    // The span is taken once, to the second: opened on the 20th at 14:30, it starts on the 10th at
    // 14:30. Later loads reuse these two values until a day is picked in the drawer.
    m_tarih2 = QDateTime::currentDateTime();
    m_tarih1 = m_tarih2.addSecs(-kOnGun);
    // Read before the header is built, since the title comes from this record.
    m_sayfa = Yetki::menuGetirPageComponent(toStd(m_sayfaAnahtari));

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, QevAlan::duzMetin(m_sayfa, "PAGE_NAME"), &m_baslik);
    m_filtreButonu = QwUI::ikonDugmesi(QStringLiteral("filtreButonu"), QwEkranIkonu::ikon(QStringLiteral("filter"), Qt::white, 24), Static::getLangData("filtre"));
    // m_panel is created further down; the lambda reads the member at the click, when it is set.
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
        // The button ids are the values of m_sekme, 0 and 1, so the order of the names in this
        // loop decides which tab is which.
        m_sekmeler->addButton(b, no++);
        sh->addWidget(b, 1);
    }
    m_sekmeler->button(0)->setChecked(true);
    // idClicked comes from a user's click only, so the setChecked call inside setSekme does not
    // lead back here.
    connect(m_sekmeler, &QButtonGroup::idClicked, this, [this](int id) { setSekme(id); });
    v->addWidget(sekmeler);

    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(sistemSiparisleriGetir()); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("arama"));
    v->addWidget(m_arama);
    QwModelListesi::Secenekler ls;
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) { satirCiz(p, alan, i); };
    ls.yukseklik = [this](int i, int) { return satirYuksekligi(i); };
    ls.onTap = [this](int i, const QPoint &) {
        // The row is checked against the current list, and the tab gives the direction: tab 0
        // opens as 1 (sales), tab 1 as 2 (purchase).
        if (i >= 0 && size_t(i) < m_gosterilen.size())
            QevGorev::baslat(siparisAc(m_gosterilen[size_t(i)], m_sekme == 0 ? 1 : 2));
    };
    ls.bosNot = QString();
    m_liste = new QwModelListesi(std::move(ls));
    m_liste->setObjectName(QStringLiteral("siparisListesi"));
    v->addWidget(m_liste, 1);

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

    // Started last: the task runs at once up to its first real wait, reading the dates and the
    // search text, and it may go on to ciz, which needs the list.
    QevGorev::baslat(sistemSiparisleriGetir());
}

KontrolluSevkSiparisPage::~KontrolluSevkSiparisPage() = default;

KontrolluSevkSiparisPage *KontrolluSevkSiparisPage::argumanlardan(const Json &a)
{
    // A missing or unreadable mode falls back to 1. The page is made without a parent, so the
    // caller must take ownership of it.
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
    // A value other than 1 selects tab 0, so m_sekme always names an existing button.
    m_sekme = sekme == 1 ? 1 : 0;
    m_sekmeler->button(m_sekme)->setChecked(true);
    ciz();
}

QString KontrolluSevkSiparisPage::aciklamaGetir(double sevkEdilen, double kalan, bool kapali)
{
    // The order of the tests matters: with nothing shipped this text wins even for a closed order.
    // With 4 of 10 shipped, 6 remain and the order reads as partly shipped, but as fully shipped
    // once it is closed.
    if (sevkEdilen == 0)
        return Static::getLangData("henuz_sevkiyat_yapilmamis");
    if (kalan == 0 || kapali)
        return Static::getLangData("tumu_sevk_edilmis");
    return Static::getLangData("bir_kismi_sevk_edilmis");
}

QColor KontrolluSevkSiparisPage::durumRengi(double sevkEdilen, double kalan)
{
    // Unlike the text, the colour looks at the quantities alone: grey for nothing shipped, purple
    // while something remains, the main colour at 0 left.
    if (sevkEdilen == 0)
        return QwTema::kGri;
    return kalan != 0 ? kSiparisMor : QwTema::anaRenk();
}

QCoro::Task<void> KontrolluSevkSiparisPage::sistemSiparisleriGetir()
{
    QPointer<KontrolluSevkSiparisPage> self(this);
    // Each load takes its number before it waits. If load 1 is still out when load 2 starts,
    // m_istek is 2, and the late reply of load 1 is dropped without a signal.
    const quint64 no = ++m_istek;
    const std::shared_ptr<SevkIslemleriBack> back = m_back;
    auto istek = back->getLogoSiparisleri(m_tarih1, m_tarih2, m_aranan->text());
    const std::optional<Json> gelen = co_await std::move(istek);
    if (!self || no != m_istek)
        co_return;
    // A reply with an empty list does clear the rows; only a reply without a value leaves them.
    if (gelen) {
        Json kalan = Json::array();
        // The comparison is strict: 10 ordered and 10 shipped is left out, and so is an order
        // shipped beyond its quantity. Every row kept has something left, so within the list the
        // "fully shipped" text can come only from CLOSED.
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
    // The order was taken by value because m_gosterilen may be rebuilt by another load while this
    // page is open, which would leave a reference into it dangling.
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
    m_gosterilen.clear();
    // Both sides are truth values that must agree: tab 0 takes code 1, tab 1 takes the rest,
    // including orders whose TRCODE is missing or unreadable.
    for (const Json &s : m_siparisler)
        if ((QevAlan::tamSayiMetinDahil(s, "TRCODE") == 1) == (m_sekme == 0))
            m_gosterilen.push_back(s);
    // Set after the filtered list is complete, because the list's callbacks look their rows up in
    // it.
    m_liste->setSatirSayisi(int(m_gosterilen.size()));
}

KontrolluSevkSiparisPage::SatirGorunumu KontrolluSevkSiparisPage::gorunum(const Json &siparis)
{
    // Built from the order alone, so the painter and satirGorunumu get the same texts and colours
    // for a row.
    SatirGorunumu g;
    const double sevk = siparisMiktari(siparis, "SEVKEDILEN_MIKTAR");
    const double kalan = siparisMiktari(siparis, "TOPLAM_MIKTAR") - sevk;
    g.renk = durumRengi(sevk, kalan);
    g.kontrolSaglandi = onayli(siparis);
    g.baslik = QevAlan::duzMetin(siparis, "CLCARD_DEFINITION");
    g.baslikRengi = g.kontrolSaglandi ? kSiparisYesil : QColor(Qt::black);
    const QString ayrac = QStringLiteral("  |  ");
    g.altBaslik = QevAlan::duzMetin(siparis, "SLSMAN_DEFINITION") + ayrac + QevAlan::duzMetin(siparis, "FICHENO") + ayrac +
                  QevAlan::duzMetin(siparis, "DEPO_ADI");
    g.belgeNo = QevAlan::duzMetin(siparis, "DOCODE");
    g.durum = aciklamaGetir(sevk, kalan, QevAlan::tamSayiMetinDahil(siparis, "CLOSED") == 1);
    g.tutar = Ortak::formatMoney(QevAlan::deger(siparis, "NETTOTAL")).value_or(QStringLiteral("0,00"));
    return g;
}

KontrolluSevkSiparisPage::SatirGorunumu KontrolluSevkSiparisPage::satirGorunumu(int i) const
{
    // An index outside the list gives an empty row description instead of an error.
    return i >= 0 && size_t(i) < m_gosterilen.size() ? gorunum(m_gosterilen[size_t(i)]) : SatirGorunumu{};
}

int KontrolluSevkSiparisPage::satirYuksekligi(int i) const
{
    const int satir = QFontMetrics(m_liste->font()).height() + 2;
    const bool belgeNo = i >= 0 && size_t(i) < m_gosterilen.size() &&
                         !QevAlan::duzMetin(m_gosterilen[size_t(i)], "DOCODE").isEmpty();
    // 16 pixels of padding, three text lines or four with a document number, and 1 pixel for the
    // separator. With a line of 20 pixels that is 77 or 97. satirCiz counts its lines by the same
    // rule, so a change here must be made there too.
    return 16 + satir * (belgeNo ? 4 : 3) + 1;
}

void KontrolluSevkSiparisPage::satirCiz(QPainter &p, const QRect &alan, int i) const
{
    if (i < 0 || size_t(i) >= m_gosterilen.size())
        return;
    const SatirGorunumu g = gorunum(m_gosterilen[size_t(i)]);
    const int h = p.fontMetrics().height() + 2;
    const int x = alan.left() + 12;
    const int satirlar = g.belgeNo.isEmpty() ? 3 : 4;
    // Centres the text block: in a row of 97 pixels, four lines of 20 leave 17, so the text starts
    // 8 below the top.
    int y = alan.top() + (alan.height() - satirlar * h) / 2;
    p.drawPixmap(x, alan.top() + (alan.height() - 24) / 2, QwEkranIkonu::ikon(QStringLiteral("receipt"), g.renk, 24).pixmap(24, 24));
    // The icon's 24 pixels and a gap of 12.
    const int tx = x + 36;
    QFont kalin = p.font();
    kalin.setBold(true);
    const QFont duz = p.font();
    // The amount and the check mark on the right take what they need.
    const int sagGenislik = std::max(QFontMetrics(kalin).horizontalAdvance(g.tutar),
                                     g.kontrolSaglandi ? QFontMetrics(kalin).horizontalAdvance(QStringLiteral("Kontrol sağlandı")) : 0);
    const int sagX = alan.right() - 12 - sagGenislik;
    // For a row from 0 to 399 and an amount 80 wide, the right part starts at 307 and the left
    // text, from 48, gets 251. On a very narrow row the width stops at 0 instead of turning
    // negative.
    const int genislik = std::max(0, sagX - tx - 8);
    p.setFont(kalin);
    p.setPen(g.baslikRengi);
    p.drawText(QRect(tx, y, genislik, h), Qt::AlignLeft | Qt::AlignVCenter, g.baslik);
    p.setPen(Qt::black);
    p.drawText(QRect(sagX, y, sagGenislik, h), Qt::AlignRight | Qt::AlignVCenter, g.tutar);
    if (g.kontrolSaglandi) {
        p.setPen(kSiparisYesil);
        // Drawn at y + h without moving y, so it stands beside the second line of the left column,
        // which is drawn after it.
        p.drawText(QRect(sagX, y + h, sagGenislik, h), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Kontrol sağlandı"));
    }
    p.setFont(duz);
    y += h;
    p.setPen(QColor(0x61, 0x61, 0x61));
    p.drawText(QRect(tx, y, genislik, h), Qt::AlignLeft | Qt::AlignVCenter, g.altBaslik);
    if (!g.belgeNo.isEmpty()) {
        y += h;
        p.drawText(QRect(tx, y, genislik, h), Qt::AlignLeft | Qt::AlignVCenter, g.belgeNo);
    }
    y += h;
    p.setPen(g.renk);
    p.drawText(QRect(tx, y, genislik, h), Qt::AlignLeft | Qt::AlignVCenter, g.durum);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    // bottom() is the last pixel inside the row, the one satirYuksekligi adds for this line.
    p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
}
