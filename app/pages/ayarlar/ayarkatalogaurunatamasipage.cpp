/*
 * Shows three sideways rows of item cards fed by the server and sends each change back to it. The
 * first show starts katalogUrunleriniGetir(); each good reply replaces one list in m_urunler,
 * vitrinCiz() sizes the row for it, and gorunenKartlariYap() makes the cards in view. The add and
 * bin buttons start katalogaUrunEkleSilMetod(), which ends in the same reload instead of editing
 * the lists itself. One index from 0 to 2 selects a showcase in all the arrays, and card i in
 * m_kartlar belongs to item i in m_urunler.
 */
#include "ayarkatalogaurunatamasipage.h"

#include "business/bllresim.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "ui/qwekranikonu.h"
#include "ui/qwresim.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a showcase's cards when its row's view changes size.
class GorunumIzleyici : public QObject
{
public:
    GorunumIzleyici(QObject *ust, std::function<void()> f) : QObject(ust), m_f(std::move(f)) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Show counts too: a row can come into view without a change of size, and its first cards
        // are due then.
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            m_f();
        // The base class returns false, so the viewport still handles the event itself.
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_f;
};

// A white face with a thin grey frame over the whole of `w`, rounded by `yaricap` (half
// the height: a circle), filled with `dolgu`.
void cerceveliYuz(QPainter &p, const QWidget *w, qreal yaricap, const QColor &dolgu)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    p.setBrush(dolgu);
    // The half pixel inset centres the one pixel pen on the edge pixels: on a 200 wide card the
    // line runs from 0.5 to 199.5 and is not cut off.
    p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), yaricap, yaricap);
}

// A card's white face with its thin grey frame, painted (a style sheet per card would be
// parsed and laid over each card and its children anew).
class UrunKarti : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        cerceveliYuz(p, this, 8, Qt::white);
    }
};

// The card's round white bin button.
class YuvarlakDugme : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The base paint is not called, so the pressed state has to be drawn here, by the darker
        // fill. A height of 30 gives radius 15, a full circle.
        cerceveliYuz(p, this, height() / 2.0, isDown() ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white));
        const QSize boyut = iconSize();
        // Centres the icon: 18 pixels in a 30 pixel button leave 6 on each side.
        icon().paint(&p, QRect(QPoint((width() - boyut.width()) / 2, (height() - boyut.height()) / 2), boyut));
    }
};

// A label's font at a pixel size, bold, in a colour.
void yaziBicimi(QLabel *l, int piksel, int kalinlik, const QColor &renk)
{
    QFont f = l->font();
    f.setPixelSize(piksel);
    // `kalinlik` is on QFont's weight scale, where 600 is demi-bold and 700 bold.
    f.setWeight(QFont::Weight(kalinlik));
    l->setFont(f);
    QPalette pl = l->palette();
    pl.setColor(QPalette::WindowText, renk);
    l->setPalette(pl);
}

} // namespace

const std::array<AyarKatalogaUrunAtamasiPage::Vitrin, 3> &AyarKatalogaUrunAtamasiPage::vitrinler()
{
    static const std::array<Vitrin, 3> v = {{{"Öne Çıkan Ürünler", "O;"},
                                             {"Kampanyalı Ürünler", "K;"},
                                             {"İndirimdeki Ürünler", "I;"}}};
    return v;
}

AyarKatalogaUrunAtamasiPage::AyarKatalogaUrunAtamasiPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_unique<QevHttp>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("AyarKatalogaUrunAtamasiPage"));
    // A default Json is null; with arrays, urunler() gives an empty list before the first reply.
    for (Json &l : m_urunler)
        l = Json::array();
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    auto *kaydirma = new QScrollArea;
    kaydirma->setObjectName(QStringLiteral("katalogKaydirma"));
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    kaydirma->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *icerik = new QWidget;
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(0, 0, 0, 80);
    v->setSpacing(4);
    for (int i = 0; i < 3; ++i)
        v->addWidget(katalogGetirWidget(i));
    v->addStretch(1);
    kaydirma->setWidget(icerik);
    dis->addWidget(kaydirma);
}

AyarKatalogaUrunAtamasiPage::~AyarKatalogaUrunAtamasiPage() = default;

void AyarKatalogaUrunAtamasiPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only the first show loads; coming back to the page later keeps the lists. Building the page
    // without showing it sends no request.
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    QevGorev::baslat(katalogUrunleriniGetir());
}

QWidget *AyarKatalogaUrunAtamasiPage::katalogGetirWidget(int vitrin)
{
    const Vitrin &vt = vitrinler()[size_t(vitrin)];
    const QColor ana = QwTema::anaRenk();
    auto *bolum = new QWidget;
    bolum->setObjectName(QStringLiteral("vitrin%1").arg(vitrin));
    auto *v = new QVBoxLayout(bolum);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto *baslik = new QWidget;
    auto *h = new QHBoxLayout(baslik);
    h->setContentsMargins(16, 8, 8, 8);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("credit_card"), ana).pixmap(24, 24));
    h->addWidget(ikon);
    auto *metin = new QLabel(QString::fromUtf8(vt.baslik));
    metin->setObjectName(QStringLiteral("vitrinBasligi"));
    yaziBicimi(metin, 16, 600, ana);
    h->addWidget(metin, 1);
    auto *ekle = QwUI::ikonDugmesi(QStringLiteral("vitrinEkle"), QwEkranIkonu::ikon(QStringLiteral("add"), QColor(0x21, 0x96, 0xF3)),
                                   QString::fromUtf8("Ürün ekle"));
    // Captured by value below, as the click comes long after this method has returned.
    const QString tur = QString::fromLatin1(vt.katalogTur);
    connect(ekle, &QToolButton::clicked, this, [this, tur] { QevGorev::baslat(katalogaUrunEkleSilMetod(tur)); });
    h->addWidget(ekle);
    m_ekle[size_t(vitrin)] = ekle;
    v->addWidget(baslik);

    auto *serit = new QScrollArea;
    serit->setObjectName(QStringLiteral("vitrinSeridi"));
    serit->setFrameShape(QFrame::NoFrame);
    // The 16 extra pixels leave space for the horizontal scroll bar under the cards.
    serit->setFixedHeight(seritYuksekligi + 16);
    serit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    serit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content must keep the width vitrinCiz() computes; a resizable area would set the size
    // itself.
    serit->setWidgetResizable(false);
    auto *seritIcerik = new QWidget;
    seritIcerik->setObjectName(QStringLiteral("vitrinKartlari"));
    seritIcerik->resize(0, seritYuksekligi);
    serit->setWidget(seritIcerik);
    m_seritler[size_t(vitrin)] = serit;
    m_seritIcerikleri[size_t(vitrin)] = seritIcerik;
    // Scrolling and a change of the view's size both can uncover items without a card, so both
    // lead to gorunenKartlariYap(). The event filter is a child of the row and goes with it.
    connect(serit->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, vitrin] { gorunenKartlariYap(vitrin); });
    serit->viewport()->installEventFilter(new GorunumIzleyici(serit, [this, vitrin] { gorunenKartlariYap(vitrin); }));
    v->addWidget(serit);
    return bolum;
}

int AyarKatalogaUrunAtamasiPage::yapilanKartSayisi(int vitrin) const
{
    int n = 0;
    // Slots of items that have not come into view hold null and add 0.
    for (QWidget *k : m_kartlar[size_t(vitrin)])
        n += k != nullptr;
    return n;
}

QWidget *AyarKatalogaUrunAtamasiPage::kart(int vitrin, int i) const
{
    const auto &k = m_kartlar[size_t(vitrin)];
    // The sign is checked before the cast, which would turn -1 into a huge index.
    return i >= 0 && size_t(i) < k.size() ? k[size_t(i)] : nullptr;
}

void AyarKatalogaUrunAtamasiPage::vitrinCiz(int vitrin)
{
    // Hidden at once because deleteLater() waits for the event loop, and the old cards would lie
    // over the new ones until then.
    for (QWidget *k : m_kartlar[size_t(vitrin)])
        if (k) {
            k->hide();
            k->deleteLater();
        }
    const Json &urunler = m_urunler[size_t(vitrin)];
    // One empty slot per item, set before the resize below: that can move the scroll bar, whose
    // signal runs gorunenKartlariYap(), and slots and items must agree by then.
    m_kartlar[size_t(vitrin)].assign(urunler.size(), nullptr);
    const int n = int(urunler.size());
    // A gap stands before each card and after the last: 3 items give 3 * 208 + 8 = 632 pixels, an
    // empty list 0.
    m_seritIcerikleri[size_t(vitrin)]->resize(n > 0 ? n * (kartGenisligi + kartAraligi) + kartAraligi : 0,
                                              seritYuksekligi);
    // Needed even when the resize moves nothing, since then neither the scroll bar nor the
    // viewport reports a change.
    gorunenKartlariYap(vitrin);
}

void AyarKatalogaUrunAtamasiPage::gorunenKartlariYap(int vitrin)
{
    QScrollArea *serit = m_seritler[size_t(vitrin)];
    auto &kartlar = m_kartlar[size_t(vitrin)];
    if (kartlar.empty())
        return;
    const int adim = kartGenisligi + kartAraligi;
    const int sol = serit->horizontalScrollBar()->value();
    const int genislik = std::max(serit->viewport()->width(), 1);
    // First and last item in view, at 208 pixels per item: scrolled to 500 in a 600 wide view, 500
    // / 208 gives 2 and 1100 / 208 gives 5, so items 2 to 5. The last is held to the end of the
    // list.
    const int ilk = std::max(0, sol / adim);
    const int son = std::min(int(kartlar.size()) - 1, (sol + genislik) / adim);
    const Json &urunler = m_urunler[size_t(vitrin)];
    for (int i = ilk; i <= son; ++i) {
        // A card is made once and stays after it scrolls out of view; only vitrinCiz() clears the
        // slots.
        if (kartlar[size_t(i)])
            continue;
        QWidget *k = kartYap(vitrin, urunler[size_t(i)]);
        k->setParent(m_seritIcerikleri[size_t(vitrin)]);
        k->move(kartAraligi + i * adim, 0);
        // A child added to a parent that is already visible stays hidden until it is shown.
        k->show();
        kartlar[size_t(i)] = k;
    }
}

QWidget *AyarKatalogaUrunAtamasiPage::kartYap(int vitrin, const Json &urun)
{
    auto *kart = new UrunKarti;
    kart->setObjectName(QStringLiteral("urunKarti"));
    kart->setFixedSize(kartGenisligi, seritYuksekligi);
    auto *v = new QVBoxLayout(kart);
    v->setContentsMargins(8, 12, 8, 8);
    v->setSpacing(4);
    const Json &ref = QevAlan::deger(urun, "LOGICALREF");
    QWidget *resim = qobject_cast<QWidget *>(BllResim::resimGetirWidget(ref, 1, kartGenisligi));
    // With no widget to be had for the picture, a label with the substitute image takes its place,
    // so the layout below is the same for each card.
    if (!resim) {
        auto *yedek = new QLabel;
        yedek->setPixmap(QwResim::yedekResim(kartGenisligi));
        resim = yedek;
    }
    resim->setObjectName(QStringLiteral("urunResmi"));
    resim->setFixedSize(140, 140);
    // Only a label can scale its pixmap to the fixed 140 by 140.
    if (auto *etiket = qobject_cast<QLabel *>(resim))
        etiket->setScaledContents(true);
    v->addWidget(resim, 0, Qt::AlignHCenter);
    auto *kod = new QLabel;
    kod->setObjectName(QStringLiteral("urunKodu"));
    // Plain text, so that characters such as "<" in a code or name are shown and not read as
    // markup.
    kod->setTextFormat(Qt::PlainText);
    kod->setAlignment(Qt::AlignCenter);
    yaziBicimi(kod, 11, 700, QColor(0x61, 0x61, 0x61));
    const QString kodMetni = QevAlan::duzMetin(urun, "CODE");
    kod->setToolTip(kodMetni);
    // Cut to 184 pixels, the card's 200 less the 8 pixel margins. The font must be set before
    // this, as the cut is measured with it; the tooltip carries the full code.
    kod->setText(kod->fontMetrics().elidedText(kodMetni, Qt::ElideRight, kartGenisligi - 16));
    v->addWidget(kod);
    auto *ad = new QLabel(QevAlan::duzMetin(urun, "NAME"));
    ad->setObjectName(QStringLiteral("urunAdi"));
    ad->setTextFormat(Qt::PlainText);
    ad->setAlignment(Qt::AlignCenter);
    ad->setWordWrap(true);
    yaziBicimi(ad, 13, 700, QColor(0x21, 0x21, 0x21));
    v->addWidget(ad);
    v->addStretch(1);

    // A child of the card outside its layout, so it can lie over the top right corner: x from 164
    // to 194 leaves 6 pixels to the edge.
    auto *sil = new YuvarlakDugme(kart);
    sil->setObjectName(QStringLiteral("urunSil"));
    sil->setIcon(QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::red, 18));
    sil->setIconSize(QSize(18, 18));
    sil->setToolTip(QStringLiteral("Kaldır"));
    sil->setFixedSize(30, 30);
    sil->setCursor(Qt::PointingHandCursor);
    sil->move(kartGenisligi - 36, 6);
    const QString tur = QString::fromLatin1(vitrinler()[size_t(vitrin)].katalogTur);
    // Copied as text, because a reload replaces the list that `ref` points into while the card may
    // still exist.
    const QString id = QevAlan::duzMetin(ref);
    connect(sil, &QToolButton::clicked, this, [this, tur, id] { QevGorev::baslat(katalogaUrunEkleSilMetod(tur, true, id)); });
    return kart;
}

QCoro::Task<void> AyarKatalogaUrunAtamasiPage::katalogUrunleriniGetir()
{
    QPointer<AyarKatalogaUrunAtamasiPage> ben(this);
    // A newer reload takes over: the lists of an older one are not laid over its own.
    const int no = ++m_yuklemeNo;
    bool hataVar = false;
    for (int i = 0; i < 3; ++i) {
        Json alanlar = Json::object();
        alanlar["katalogTur"] = vitrinler()[size_t(i)].katalogTur;
        auto istek = m_http->httpPost(QStringLiteral("/VantelMalzeme/KatalogUrunleriGetir"), std::move(alanlar));
        const IslemSonucu cevap = co_await std::move(istek);
        // Checked after each reply, page first, since the number is a member. An overtaken reload
        // stops here: it draws nothing more, raises no alert and is not counted in m_tamamlanan.
        if (!ben || ben->m_yuklemeNo != no)
            co_return;
        // Entries that are not objects are dropped, so kartYap() gets only objects. A failed reply
        // leaves the old list and cards standing, and the loop goes on to the next showcase.
        if (cevap.basarili() && cevap.SonucJSON.is_array()) {
            Json liste = Json::array();
            for (const Json &u : cevap.SonucJSON)
                if (u.is_object())
                    liste.push_back(u);
            ben->m_urunler[size_t(i)] = std::move(liste);
            ben->vitrinCiz(i);
        } else {
            hataVar = true;
        }
    }
    // Counted before the alert, so the count does not wait for the user to close it.
    ++ben->m_tamamlanan;
    if (hataVar) {
        // This copy keeps the dialog service alive while the alert is open, even if the page is
        // destroyed meanwhile.
        std::shared_ptr<QevDialogService> dialogs = ben->m_dialogs;
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
    }
}

// The strings are taken by value so that they live in the coroutine's frame; references to a
// caller's temporaries would dangle after the first wait.
QCoro::Task<void> AyarKatalogaUrunAtamasiPage::katalogaUrunEkleSilMetod(QString katalogTur, bool urunSil, QString urunId)
{
    QPointer<AyarKatalogaUrunAtamasiPage> ben(this);
    std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    std::vector<QString> idler;
    if (urunSil) {
        idler.push_back(urunId);
    } else {
        Json arg = Json::object();
        arg["sayfaModu"] = 1;
        arg["cokluSecimModu"] = true;
        auto secim = QwSayfaModali::ac(*dialogs, this, QStringLiteral("StokListePage"), std::move(arg));
        const Json secilenler = co_await std::move(secim);
        if (!ben)
            co_return;
        // A result that is not an array leaves `idler` empty: nothing is sent, but the reload at
        // the end still runs.
        if (secilenler.is_array())
            for (const Json &u : secilenler)
                if (u.is_object())
                    idler.push_back(QevAlan::duzMetin(u, "LOGICALREF"));
    }
    bool hataVar = false;
    for (const QString &id : idler) {
        // The body is the same for adding and removing: it holds the showcase's code and the
        // item's id only.
        Json alanlar = Json::object();
        alanlar["katalogTur"] = toStd(katalogTur);
        alanlar["urunID"] = toStd(id);
        auto istek = ben->m_http->httpPost(QStringLiteral("/VantelMalzeme/KatalogaUrunEkleSil"), std::move(alanlar));
        const IslemSonucu cevap = co_await std::move(istek);
        if (!ben)
            co_return;
        // A failure does not stop the loop: if the second of three items fails, the third is still
        // sent, and one alert covers them all.
        hataVar = hataVar || !cevap.basarili();
    }
    // The alert does not hold the reload back: the list shows what the server holds.
    if (hataVar)
        QevGorev::baslat(dialogs->islemdeHataOlustu());
    // `ben` is still good here: it was checked after the last wait, and nothing has been awaited
    // since.
    co_await ben->katalogUrunleriniGetir();
}
