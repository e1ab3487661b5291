/*
 * Draws the point-of-sale screen and turns clicks, swipes and keys into calls on PerakendeDurumu,
 * which holds the sale. The constructor creates that state first, builds the title bar, the left
 * and right panes, the drawer of held sales and the waiting overlay, then connects the state's
 * signals. Input goes to the state, and its signals lead back to ciz or satirlariCiz, which read
 * the state again and update the widgets. Sale lines and product tiles are painted by index into
 * the state's lists, while the amounts on the lines are real widgets laid over them.
 */
#include "perakendepage.h"
#include "ui/qwpadrow.h"

#include "business/blldovizcins.h"
#include "business/bllresim.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "models/m_currency_type.h"
#include "models/m_order_line.h"
#include "perakendedurumu.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwresim.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString peDil(const char *anahtar) { return Static::getLangData(QString::fromLatin1(anahtar)); }
QString pePara(double d) { return Ortak::formatMoney(d); }

const QColor kPeDerinMor{0x51, 0x2D, 0xA8};
const QColor kPeSiyah{0x21, 0x21, 0x21};

QFrame *peDikeyAyrac()
{
    auto *f = new QFrame;
    f->setFrameShape(QFrame::VLine);
    f->setStyleSheet(QStringLiteral("color:rgba(255,255,255,120);"));
    return f;
}

// A white icon button of the title bar.
QToolButton *peBaslikDugmesi(const char *ad, const char *ikon, const QString &ipucu)
{
    QToolButton *b = QwUI::ikonDugmesi(QString::fromLatin1(ad), QwEkranIkonu::ikon(QString::fromLatin1(ikon), Qt::white),
                                       ipucu);
    // The buttons take no focus, so a click on one leaves the keyboard, and with it a barcode
    // being typed, in the field that had it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(24, 24));
    return b;
}

// Widgets drawn again go after the event that replaced them (a button may be the one
// being clicked).
template <class W>
void birak(QList<W *> &liste)
{
    // Unparenting takes a widget out of its layout at once, so its successors can be inserted at
    // places 0, 1, 2 while the old objects live on until the event loop deletes them. The list is
    // emptied last, so it keeps no pointer to them.
    for (W *w : liste) {
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
    liste.clear();
}

// The main view's and the unit chooser's measures in a tile.
constexpr int kPeResim = 140, kPeKodKutusu = 63, kPeBirimSatiri = 34, kPeIptal = 34;

} // namespace

// ---- Building ----------------------------------------------------------------------------

PerakendePage::PerakendePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PerakendePage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    setPalette(pal);
    // Must exist before the panes are built: the search bar reads its option map and the
    // more-actions menu reads its payment plan during construction.
    m_durum = new PerakendeDurumu(this);

    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(0);
    duzen->addWidget(baslikCubugunuKur());
    auto *govde = new QHBoxLayout;
    govde->setContentsMargins(0, 0, 0, 0);
    govde->setSpacing(0);
    govde->addWidget(solPaneliKur(), 0, Qt::AlignTop);
    govde->addWidget(sagPaneliKur(), 1);
    duzen->addLayout(govde, 1);

    // The held sales, from the end side.
    auto *cekmeceBar = new QWidget;
    cekmeceBar->setObjectName(QStringLiteral("cekmeceCubugu"));
    cekmeceBar->setFixedHeight(56);
    auto *cb = new QHBoxLayout(cekmeceBar);
    cb->setContentsMargins(12, 0, 6, 0);
    m_cekmeceBaslik = new QLabel;
    m_cekmeceBaslik->setObjectName(QStringLiteral("cekmeceBasligi"));
    m_cekmeceBaslik->setStyleSheet(QStringLiteral("color:#F44336;font-weight:bold;font-size:16px;"));
    cb->addWidget(m_cekmeceBaslik, 1);
    QToolButton *kapatDugmesi = QwUI::ikonDugmesi(QStringLiteral("cekmeceKapat"),
                                                  QwEkranIkonu::ikon(QStringLiteral("close"), kPeSiyah), peDil("kapat"));
    cb->addWidget(kapatDugmesi);
    m_cekmece = new QwYanPanel(this, cekmeceBar);
    m_cekmece->setObjectName(QStringLiteral("cekmece"));
    m_cekmece->setEnFazlaGenislik(380);
    m_cekmeceListesi = m_cekmece->icerik();
    // The stretch stays the last item of the drawer. cekmeceyiCiz inserts card i at place i, ahead
    // of it, so the cards gather at the top.
    m_cekmeceListesi->addStretch(1);
    connect(kapatDugmesi, &QToolButton::clicked, m_cekmece, &QwYanPanel::kapat);

    // While the register is awaited.
    m_katman = new QWidget(this);
    m_katman->setObjectName(QStringLiteral("yuklemeKatmani"));
    m_katman->setAttribute(Qt::WA_StyledBackground);
    m_katman->setStyleSheet(QStringLiteral("#yuklemeKatmani{background:rgba(255,255,255,170);}"));
    auto *kv = new QVBoxLayout(m_katman);
    auto *gif = new QLabel;
    gif->setObjectName(QStringLiteral("yuklemeGifi"));
    gif->setFixedSize(160, 160);
    gif->setAlignment(Qt::AlignCenter);
    gif->setStyleSheet(QStringLiteral("background:white;border-radius:80px;"));
    // The label is the movie's parent and frees it; setMovie alone would not take ownership.
    auto *film = new QMovie(QStringLiteral(":/assets/img/loading/lumar-loading-gif.gif"), QByteArray(), gif);
    film->setScaledSize(QSize(120, 120));
    gif->setMovie(film);
    kv->addWidget(gif, 0, Qt::AlignCenter);
    m_katman->hide();

    aramaAlani()->installEventFilter(this);
    // A text the box already shows is not written again, so a change that began in the box does
    // not come back to it as a second change.
    connect(m_durum, &PerakendeDurumu::aramaMetniYazildi, this, [this](const QString &t) {
        if (m_metin->text() != t)
            m_metin->setText(t);
    });
    // The state may ask for focus at any moment. It is granted only while the page is visible, the
    // drawer is closed and no collection is open, so the search field does not take the keyboard
    // from them.
    connect(m_durum, &PerakendeDurumu::odaklan, this, [this] {
        if (isVisible() && !aramaAlani()->hasFocus() && !m_cekmece->isVisible() && !m_durum->tahsilatAcik())
            aramaAlani()->setFocus();
    });
    // A change of the lines redraws only the lines, the customer and the totals. A general change
    // runs ciz, which calls satirlariCiz as well.
    connect(m_durum, &PerakendeDurumu::satirlarDegisti, this, &PerakendePage::satirlariCiz);
    connect(m_durum, &PerakendeDurumu::degisti, this, &PerakendePage::ciz);
    // The order matters: the option menu is made again from the stored options, then the tile
    // columns are worked out from the real viewport width, and only then is everything drawn with
    // both.
    connect(m_durum, &PerakendeDurumu::baslangicBitti, this, [this] {
        aramaSecenekleriniKur();
        m_durum->urunAlaniDuzeni(m_urunler->viewport()->width());
        ciz();
    });
    // A new weight touches only its label and box, without a run of ciz.
    connect(m_durum, &PerakendeDurumu::agirlikDegisti, this, [this](double kg) {
        m_agirlik->setText(pePara(kg));
        m_teraziKutusu->setVisible(m_durum->teraziBagli());
    });
    // Queued, so the code in the state that emitted the signal has returned before the page is
    // closed and possibly destroyed.
    connect(m_durum, &PerakendeDurumu::kapatIstendi, this, &PerakendePage::kapat, Qt::QueuedConnection);

    resize(1600, 900);
    // Runs from the event loop once the constructor has returned, so signals emitted by initState
    // meet a fully built and connected page.
    QTimer::singleShot(0, m_durum, &PerakendeDurumu::initState);
}

PerakendePage::~PerakendePage()
{
    // The state stores the search options and stops its timer before the widgets go.
    delete m_durum;
    m_durum = nullptr;
}

// Asks the current search bar each time. aramaSecenekleriniKur replaces that bar, so the returned
// pointer must not be kept across a call of it.
QLineEdit *PerakendePage::aramaAlani() const { return m_aramaCubugu->field()->lineEdit(); }

QWidget *PerakendePage::baslikCubugunuKur()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("baslikCubugu"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(60);
    bar->setStyleSheet(QStringLiteral("#baslikCubugu{background:%1;} #baslikCubugu QLabel{color:white;}")
                           .arg(QwTema::anaRenk().name()));
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 0, 8, 0);
    h->setSpacing(4);
    QToolButton *geri = QwUI::ikonDugmesi(QStringLiteral("geriButonu"), style()->standardIcon(QStyle::SP_ArrowBack),
                                          peDil("geri"));
    geri->setFocusPolicy(Qt::NoFocus);
    connect(geri, &QToolButton::clicked, this, &PerakendePage::kapat);
    h->addWidget(geri);
    m_baslik = new QLabel;
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_baslik->setStyleSheet(QStringLiteral("font-weight:600;"));
    h->addWidget(m_baslik, 1);

    // Makes a title bar button, connects it with the page as context and appends it to the bar, so
    // the order of the calls below is the order on the screen. The button is returned for callers
    // that must show or hide it later.
    auto eylem = [&](const char *ad, const char *ikon, const QString &ipucu, auto is) {
        QToolButton *b = peBaslikDugmesi(ad, ikon, ipucu);
        connect(b, &QToolButton::clicked, this, is);
        h->addWidget(b);
        return b;
    };
    eylem("yazarkasaIptal", "close", QStringLiteral("Yazarkasa: iptal"), [this] { m_durum->yazarkasaIptalIslemleri(2); });
    eylem("yazarkasaPara", "payment", QStringLiteral("Yazarkasa: para çekmecesi"),
          [this] { m_durum->yazarkasaIptalIslemleri(3); });
    h->addWidget(peDikeyAyrac());
    // The collection of the selected customer (another than the cash-sale customer).
    m_tahsilat = eylem("tahsilat", "money", peDil("tahsilat"), [this] { QevGorev::baslat(m_durum->tahsilatModal()); });
    m_kurlar = new QWidget;
    m_kurlar->setObjectName(QStringLiteral("kurSeridi"));
    // Left empty here; kurlariCiz fills it with one label for each currency.
    m_kurSatiri = new QHBoxLayout(m_kurlar);
    m_kurSatiri->setContentsMargins(6, 0, 6, 0);
    m_kurSatiri->setSpacing(10);
    h->addWidget(m_kurlar);
    h->addWidget(peDikeyAyrac());
    eylem("gunSonuTarihi", "calendar_month", QStringLiteral("Gün sonu tarihi"),
          [this] { QevGorev::baslat(m_durum->gunSonuTarihiSor()); });
    h->addWidget(peDikeyAyrac());
    eylem("tempListesi", "shopping_basket", QStringLiteral("Hızlı satış listesini yenile"),
          [this] { QevGorev::baslat(m_durum->tempStokListeOlustur()); });
    h->addWidget(peBaslikDugmesi("terazi", "scale", QStringLiteral("Terazi")));
    eylem("gunSonuRaporu", "pie_chart", peDil("GunSonuPage"), [this] { QevGorev::baslat(m_durum->gunSonuRaporu()); });
    eylem("bekleyenSatislar", "menu", peDil("bekleyen_satislar"), [this] { cekmeceAc(); });
    return bar;
}

QWidget *PerakendePage::solPaneliKur()
{
    m_sol = new QWidget;
    m_sol->setObjectName(QStringLiteral("solPanel"));
    m_sol->setFixedWidth(solGenislik + 2 * kenar);
    m_solDuzen = new QVBoxLayout(m_sol);
    m_solDuzen->setContentsMargins(kenar, kenar, kenar, kenar);
    m_solDuzen->setSpacing(6);

    // The text controller belongs to the page, not to the search bar, so the typed text outlives
    // the bar when aramaSecenekleriniKur makes a new one.
    m_metin = new QwTextController(QString(), this);
    m_aramaSonu = new QWidget;
    auto *son = new QHBoxLayout(m_aramaSonu);
    son->setContentsMargins(0, 0, 0, 0);
    son->setSpacing(6);
    m_slv = new QToolButton;
    m_slv->setObjectName(QStringLiteral("slv"));
    m_slv->setText(QStringLiteral("S.L.V"));
    m_slv->setToolTip(QStringLiteral("Seri-lot ve varyant araması"));
    m_slv->setFocusPolicy(Qt::NoFocus);
    m_slv->setAutoRaise(true);
    connect(m_slv, &QToolButton::clicked, this, [this] { QevGorev::baslat(m_durum->slvBasildi()); });
    son->addWidget(m_slv);
    m_teraziKutusu = new QWidget;
    m_teraziKutusu->setObjectName(QStringLiteral("teraziKutusu"));
    auto *tk = new QHBoxLayout(m_teraziKutusu);
    tk->setContentsMargins(0, 0, 0, 0);
    auto *teraziIkonu = new QLabel;
    teraziIkonu->setPixmap(QwEkranIkonu::ikon(QStringLiteral("scale"), QwTema::anaRenk()).pixmap(22, 22));
    tk->addWidget(teraziIkonu);
    m_agirlik = new QLabel;
    m_agirlik->setObjectName(QStringLiteral("agirlik"));
    m_agirlik->setStyleSheet(QStringLiteral("color:%1;font-weight:bold;").arg(QwTema::anaRenk().name()));
    tk->addWidget(m_agirlik);
    // Hidden until the state reports a connected scale, through either ciz or the weight signal.
    m_teraziKutusu->hide();
    son->addWidget(m_teraziKutusu);
    // Needs m_metin and m_aramaSonu, both made above. This first call only stores the bar; it is
    // put into the layout at the end of this method.
    aramaSecenekleriniKur();

    m_kutu = new QWidget;
    m_kutu->setObjectName(QStringLiteral("satisKutusu"));
    auto *kutu = new QVBoxLayout(m_kutu);
    kutu->setContentsMargins(0, 0, 0, 0);
    kutu->setSpacing(0);

    // The lines card.
    m_satirKarti = new QFrame;
    m_satirKarti->setObjectName(QStringLiteral("satirKarti"));
    m_satirKarti->setStyleSheet(QStringLiteral("#satirKarti{background:white;border:1px solid #E0E0E0;border-radius:4px;}"));
    auto *sk = new QVBoxLayout(m_satirKarti);
    sk->setContentsMargins(6, 4, 6, 4);
    sk->setSpacing(2);
    auto *ust = new QHBoxLayout;
    auto *yaziciIkonu = new QLabel;
    yaziciIkonu->setPixmap(QwEkranIkonu::ikon(QStringLiteral("print"), QwTema::anaRenk()).pixmap(22, 22));
    ust->addWidget(yaziciIkonu);
    auto *yazdirma = new QLabel(peDil("yazdirma_islemleri"));
    yazdirma->setObjectName(QStringLiteral("yazdirmaIslemleri"));
    ust->addWidget(yazdirma);
    ust->addStretch(1);
    // Starts with no rows and no choice. ciz finds the shown text empty on its first run and fills
    // the list.
    m_islemTuru = new QwDropdownButtonFormField(std::nullopt, Json::array(), {});
    m_islemTuru->setObjectName(QStringLiteral("islemTuru"));
    m_islemTuru->setFixedWidth(220);
    ust->addWidget(m_islemTuru);
    sk->addLayout(ust);

    // The list knows only row numbers. Painting, taps and side buttons each look the line up in
    // the state's current details by that number, which is why they test the range before they use
    // it.
    QwModelListesi::Secenekler ls;
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) { satirBoya(p, alan, i); };
    ls.yukseklik = [](int, int) { return satirYuksekligi; };
    ls.onTap = [this](int i, const QPoint &) {
        const auto &detaylar = m_durum->satirToplamlari().DETAYLAR;
        if (i >= 0 && size_t(i) < detaylar.size())
            QevGorev::baslat(m_durum->kalemDetayModal(detaylar[size_t(i)]));
    };
    // The flag chooses the side: true gives the price and information buttons, false the delete
    // button. The first string of each action is the name that onButton receives, so the two
    // places must agree.
    ls.eylemler = [](int, bool bas) {
        if (bas)
            return QList<QwSlidableAction>{
                {QStringLiteral("btnFiyat"), peDil("fiyatlar"), QwEkranIkonu::ikon(QStringLiteral("money"), Qt::white),
                 QColor::fromRgba(Static::renkGetir().shade(900))},
                {QStringLiteral("btnBilgi"), QStringLiteral("İncele"), QwEkranIkonu::ikon(QStringLiteral("info"), Qt::white),
                 QwTema::kDerinTuruncu}};
        return QList<QwSlidableAction>{{QStringLiteral("btnSil"), peDil("sil"),
                                        QwEkranIkonu::ikon(QStringLiteral("delete_sweep"), Qt::white), QwTema::kKirmizi}};
    };
    ls.onButton = [this](int i, const QString &dugme) {
        const auto &detaylar = m_durum->satirToplamlari().DETAYLAR;
        if (i < 0 || size_t(i) >= detaylar.size())
            return;
        // The line is looked up when the button is pressed, not when the row was painted. Deleting
        // goes by PK_ID and passes -1 if the line has none; the product page gets reference 0 if
        // STOCKREF is missing.
        const M_ORDER_LINE &satir = detaylar[size_t(i)];
        if (dugme == QLatin1String("btnSil"))
            QevGorev::baslat(m_durum->detaySil(satir.getInt("PK_ID").value_or(-1)));
        else if (dugme == QLatin1String("btnFiyat"))
            QevGorev::baslat(m_durum->fiyatGecmisi(satir));
        else if (dugme == QLatin1String("btnBilgi"))
            QevGorev::baslat(m_durum->urunDetay(satir.getInt("STOCKREF").value_or(0)));
    };
    ls.bosNot = QString();
    m_satirlar = new QwModelListesi(std::move(ls));
    m_satirlar->setObjectName(QStringLiteral("satirlar"));
    m_satirlar->setFocusPolicy(Qt::NoFocus);
    m_satirlar->setFrameShape(QFrame::NoFrame);
    sk->addWidget(m_satirlar, 1);
    kutu->addWidget(m_satirKarti);
    // The amount strips are widgets and not part of the painted rows, so a scroll would leave them
    // behind without this call.
    connect(m_satirlar->verticalScrollBar(), &QScrollBar::valueChanged, this, &PerakendePage::tutarSeritleriniYerlestir);
    // eventFilter watches the viewport for a resize or a mouse release and posts a new placing of
    // the strips. It is posted because a filter runs before the viewport has handled the event,
    // when the rows still have their old places.
    m_satirlar->viewport()->installEventFilter(this);

    // The totals card.
    m_toplamKarti = new QFrame;
    m_toplamKarti->setObjectName(QStringLiteral("toplamKarti"));
    m_toplamKarti->setStyleSheet(QStringLiteral("#toplamKarti{background:white;border:1px solid #E0E0E0;border-radius:4px;}"));
    auto *tkd = new QVBoxLayout(m_toplamKarti);
    tkd->setContentsMargins(8, 2, 8, 2);
    tkd->setSpacing(0);
    tkd->addWidget(cariPaneliniKur());
    auto *toplamSatiri = new QHBoxLayout;
    toplamSatiri->setSpacing(6);
    toplamSatiri->addStretch(1);
    m_toplam = new QLabel;
    m_toplam->setObjectName(QStringLiteral("genelToplam"));
    m_toplam->setStyleSheet(QStringLiteral("color:%1;font-weight:bold;font-size:22px;").arg(QwTema::kTuruncu.name()));
    toplamSatiri->addWidget(m_toplam);
    m_adet = new QLabel;
    m_adet->setObjectName(QStringLiteral("urunAdedi"));
    m_adet->setStyleSheet(QStringLiteral("color:%1;").arg(QwTema::kGri.name()));
    toplamSatiri->addWidget(m_adet);
    m_logo = new QLabel;
    m_logo->setObjectName(QStringLiteral("faturaLogosu"));
    m_logo->setFixedSize(100, 40);
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setToolTip(QStringLiteral("Kağıt / elektronik fatura"));
    // A QLabel has no clicked signal; eventFilter takes the mouse release on it as the click that
    // switches the invoice type.
    m_logo->installEventFilter(this);
    toplamSatiri->addWidget(m_logo);
    toplamSatiri->addStretch(1);
    tkd->addLayout(toplamSatiri, 1);
    kutu->addWidget(m_toplamKarti);

    // The payment row.
    m_odemeSatiri = new QWidget;
    m_odemeSatiri->setObjectName(QStringLiteral("odemeSatiri"));
    // This height is part of the sum that yerlesim relies on when it shares out the left box.
    m_odemeSatiri->setFixedHeight(70);
    auto *os = new QHBoxLayout(m_odemeSatiri);
    os->setContentsMargins(0, 8, 0, 0);
    os->setSpacing(6);
    odemeSatiriniKur(os);
    kutu->addWidget(m_odemeSatiri);

    m_solDuzen->addWidget(m_aramaCubugu);
    m_solDuzen->addWidget(m_kutu);
    m_solDuzen->addStretch(1);
    return m_sol;
}

QWidget *PerakendePage::cariPaneliniKur()
{
    // The selected customer, keyed by its reference: a tap asks before it clears the
    // customer, a swipe sideways clears it at once.
    m_cariPaneli = new QFrame;
    m_cariPaneli->setObjectName(QStringLiteral("cariPaneli"));
    m_cariPaneli->setFixedHeight(56);
    m_cariPaneli->setCursor(Qt::PointingHandCursor);
    m_cariPaneli->setStyleSheet(QStringLiteral("#cariPaneli{border:none;border-bottom:1px solid #E0E0E0;}"));
    auto *h = new QHBoxLayout(m_cariPaneli);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    auto *sol = new QHBoxLayout;
    sol->setSpacing(4);
    QToolButton *bilgi = QwUI::ikonDugmesi(QStringLiteral("cariBilgi"), QwEkranIkonu::ikon(QStringLiteral("info"), QwTema::anaRenk()),
                                           QStringLiteral("Müşteri raporları"));
    bilgi->setFocusPolicy(Qt::NoFocus);
    connect(bilgi, &QToolButton::clicked, this, [this] { QevGorev::baslat(m_durum->cariRaporlari()); });
    sol->addWidget(bilgi);
    m_cari = new QLabel;
    m_cari->setObjectName(QStringLiteral("cariAdi"));
    m_cari->setStyleSheet(QStringLiteral("font-weight:bold;"));
    // The Ignored policy keeps a long name from widening the panel. The price is that the label
    // has no useful width of its own, so satirlariCiz works out the room and shortens the text
    // itself.
    m_cari->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sol->addWidget(m_cari, 1);
    m_cariBakiye = new QLabel;
    m_cariBakiye->setObjectName(QStringLiteral("cariBakiye"));
    m_cariBakiye->setStyleSheet(QStringLiteral("color:#616161;"));
    sol->addWidget(m_cariBakiye);
    // The stretch of 7 here against 3 for the transfer button is what satirlariCiz counts on with
    // its seven tenths. A change of one needs a change of the other.
    h->addLayout(sol, 7);
    m_cariHesabaAktar = new QToolButton;
    m_cariHesabaAktar->setObjectName(QStringLiteral("cariHesabaAktar"));
    m_cariHesabaAktar->setText(peDil("cari_hesaba_aktar"));
    m_cariHesabaAktar->setIcon(QwEkranIkonu::ikon(QStringLiteral("supervised_user_circle"), QwTema::kKirmizi));
    m_cariHesabaAktar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_cariHesabaAktar->setFocusPolicy(Qt::NoFocus);
    m_cariHesabaAktar->setAutoRaise(true);
    m_cariHesabaAktar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_cariHesabaAktar->setStyleSheet(QStringLiteral("QToolButton{color:%1;font-weight:bold;}").arg(QwTema::kKirmizi.name()));
    connect(m_cariHesabaAktar, &QToolButton::clicked, this, [this] { QevGorev::baslat(m_durum->cariHesabaAktar()); });
    h->addWidget(m_cariHesabaAktar, 3);
    // Both are watched because a press on the name reaches the label and not the panel.
    // cariPaneliOlayi turns either position into panel coordinates.
    m_cariPaneli->installEventFilter(this);
    m_cari->installEventFilter(this);
    return m_cariPaneli;
}

// Tells a tap from a swipe over three events: the press stores the start, a move shifts the
// contents, and the release decides by the sideways distance. It returns true for events it has
// used up, which stops them in eventFilter.
bool PerakendePage::cariPaneliOlayi(QEvent *olay)
{
    // The cast comes before the type is looked at, so callers must pass mouse events only;
    // eventFilter lets through just press, move and release.
    auto *fare = static_cast<QMouseEvent *>(olay);
    const QPoint nokta = m_cariPaneli->mapFromGlobal(fare->globalPosition().toPoint());
    switch (olay->type()) {
    case QEvent::MouseButtonPress:
        if (fare->button() != Qt::LeftButton)
            return false;
        m_cariBasilan = nokta;
        m_cariBasili = true;
        return true;
    case QEvent::MouseMove:
        // The contents follow the pointer to the right only, as a negative margin is cut to 0. A
        // swipe to the left does not move them but still counts at the release, where the distance
        // is taken without its sign.
        if (m_cariBasili)
            m_cariPaneli->setContentsMargins(std::max(0, nokta.x() - m_cariBasilan.x()), 0, 0, 0);
        return m_cariBasili;
    case QEvent::MouseButtonRelease: {
        if (!m_cariBasili || fare->button() != Qt::LeftButton)
            return false;
        m_cariBasili = false;
        m_cariPaneli->setContentsMargins(0, 0, 0, 0);
        // On a panel 450 wide with a drag distance of 10, a release 150 or more away clears the
        // customer, and one less than 10 away and still inside the panel is a tap. From 10 to 149
        // the gesture is dropped and the contents just return to their place.
        const int kayma = std::abs(nokta.x() - m_cariBasilan.x());
        if (kayma >= m_cariPaneli->width() / 3)
            QevGorev::baslat(m_durum->cariTemizle());
        else if (kayma < QApplication::startDragDistance() && m_cariPaneli->rect().contains(nokta))
            QevGorev::baslat(m_durum->cariPaneliDokunuldu());
        return true;
    }
    default:
        return false;
    }
}

// Builds a search bar around the page's own text controller and end widgets. The first call keeps
// the bar for solPaneliKur to place; a later call swaps it for the old one in the same layout
// position.
void PerakendePage::aramaSecenekleriniKur()
{
    // The option menu reads the options map as it is when it is made: made again once the
    // stored options are read.
    QwSearchBar::Secenekler s;
    s.controller = m_metin;
    s.onSubmit = [this](const QString &metin) { m_durum->aramaGonder(metin); };
    s.onChanged = [this](const QString &metin) { m_durum->aramaMetniDegisti(metin); };
    s.leading = qobject_cast<QWidget *>(BllViewStokKarti().aramaParametre(m_durum->aramaParametreleri(), [this] { ciz(); }));
    s.trailing = m_aramaSonu;
    s.card = true;
    s.bottomMargin = 0;
    auto *yeni = new QwSearchBar(s);
    yeni->setObjectName(QStringLiteral("aramaCubugu"));
    // On the first call the layout does not hold a bar yet, so there is nothing to replace and the
    // key filter is installed by the constructor.
    if (!m_aramaCubugu) {
        m_aramaCubugu = yeni;
        return;
    }
    // Read before the swap, since the field that has the focus goes away with the old bar. Without
    // it a user who is typing would lose the keyboard.
    const bool odakta = aramaAlani()->hasFocus();
    // The layout hands back the old widget's item; it is ours to free.
    delete m_solDuzen->replaceWidget(m_aramaCubugu, yeni);
    // The old bar is freed later and not here, because it may still have code running or events
    // waiting; hiding it keeps it from being seen until then.
    m_aramaCubugu->hide();
    m_aramaCubugu->deleteLater();
    m_aramaCubugu = yeni;
    // The new bar has a new line edit, so the filter set in the constructor does not cover it.
    // Without this line the function keys would no longer reach tusBasildi from the search field.
    aramaAlani()->installEventFilter(this);
    if (odakta)
        aramaAlani()->setFocus();
}

// Fills the bottom row with the four payment buttons, the return button and the more-actions
// button with its menu. Payment buttons and menu entries call tusBasildi with their function key,
// so a click and the key press take the same path through the state.
void PerakendePage::odemeSatiriniKur(QHBoxLayout *satir)
{
    m_segmentler = new QFrame;
    m_segmentler->setObjectName(QStringLiteral("odemeSegmentleri"));
    auto *sg = new QHBoxLayout(m_segmentler);
    sg->setContentsMargins(1, 1, 1, 1);
    sg->setSpacing(0);
    struct Segment
    {
        const char *ad, *anahtar, *ikon, *kisayol;
        int tus;
    };
    const Segment segmentler[] = {{"nakit", "nakit", "money", "F1", Qt::Key_F1},
                                  {"krediKarti", "kredi_karti", "credit_card", "F2", Qt::Key_F2},
                                  {"cariHesap", "cari_hesap", "supervised_user_circle", "F3", Qt::Key_F3},
                                  {"parcaliOdeme", "parcali_odeme", "read_more", "F4", Qt::Key_F4}};
    for (const Segment &s : segmentler) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(s.ad));
        b->setText(peDil(s.anahtar));
        // Kept on the button so that ciz can make the icon again in another colour when the return
        // mode changes.
        b->setProperty("ikonAdi", QString::fromLatin1(s.ikon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(24, 24));
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The key badge is a child of the button and in no layout. It is moved to the top right
        // corner by hand whenever the button or the page is resized.
        auto *k = new QLabel(QString::fromLatin1(s.kisayol), b);
        k->setObjectName(QStringLiteral("kisayol"));
        k->setStyleSheet(QStringLiteral("color:#9E9E9E;font-size:10px;background:transparent;border:none;"));
        // Lets a click on the badge fall through to the button beneath it.
        k->setAttribute(Qt::WA_TransparentForMouseEvents);
        k->adjustSize();
        // Needed for the resize event of the button, on which eventFilter moves the badge.
        b->installEventFilter(this);
        // A copy of the key is captured; the loop variable refers to the local array, which is
        // gone when the button is clicked.
        const int tus = s.tus;
        connect(b, &QToolButton::clicked, this, [this, tus] { m_durum->tusBasildi(tus); });
        sg->addWidget(b);
        m_odemeDugmeleri << b;
    }
    satir->addWidget(m_segmentler, 1);

    m_iadeDugmesi = new QToolButton;
    m_iadeDugmesi->setObjectName(QStringLiteral("iade"));
    m_iadeDugmesi->setToolTip(QStringLiteral("İade"));
    m_iadeDugmesi->setFixedSize(50, 55);
    m_iadeDugmesi->setIconSize(QSize(26, 26));
    m_iadeDugmesi->setFocusPolicy(Qt::NoFocus);
    connect(m_iadeDugmesi, &QToolButton::clicked, this, [this] { QevGorev::baslat(m_durum->iadeDegistir()); });
    satir->addWidget(m_iadeDugmesi);

    m_diger = new QToolButton;
    m_diger->setObjectName(QStringLiteral("digerIslemler"));
    m_diger->setToolTip(peDil("_DigerIslemlerPage"));
    m_diger->setFixedSize(50, 55);
    m_diger->setIcon(QwEkranIkonu::ikon(QStringLiteral("read_more"), QwTema::kYesil));
    m_diger->setIconSize(QSize(26, 26));
    m_diger->setFocusPolicy(Qt::NoFocus);
    m_diger->setStyleSheet(QStringLiteral("QToolButton{background:white;border:1px solid %1;border-radius:4px;}")
                               .arg(QwTema::kYesil.name()));
    m_digerMenu = new QMenu(this);
    m_digerMenu->setObjectName(QStringLiteral("digerMenusu"));
    struct Giris
    {
        QString metin;
        const char *ikon, *kisayol;
        int tus;
        QColor renk;
    };
    const Giris girisler[] = {
        {QevAlan::duzMetin(m_durum->odemePlani(), "DEFINITION_"), "calendar_month", "F5", Qt::Key_F5, QwTema::kTuruncu},
        {peDil("satis_beklet"), "pending_actions", "F6", Qt::Key_F6, QColor()},
        {peDil("onceki_satislar"), "receipt_long", "F7", Qt::Key_F7, QColor()},
        {peDil("kampanya_uygula"), "percent", "F8", Qt::Key_F8, QColor()},
        {peDil("maliyet"), "bar_chart", "F9", Qt::Key_F9, QColor()},
        {peDil("listeyi_temizle"), "delete_sweep", "F10", Qt::Key_F10, QColor()},
        {QStringLiteral("Yazdir"), "print", "F11", Qt::Key_F11, QColor()}};
    // Pairs with the array above by position, not by value: the campaign entry carries 5, the cost
    // entry 6 and the clear entry 4. An entry added or moved in one array has to be added or moved
    // in the other.
    const int degerler[] = {1, 2, 3, 5, 6, 4, 7};
    for (size_t i = 0; i < std::size(girisler); ++i) {
        if (i)
            m_digerMenu->addSeparator();
        const Giris &g = girisler[i];
        // Qt shows the part after the tab in the shortcut column of the menu. It is text only and
        // registers no shortcut, so the keys themselves still arrive through eventFilter and
        // keyPressEvent.
        QAction *a = m_digerMenu->addAction(QwEkranIkonu::ikon(QString::fromLatin1(g.ikon), QwTema::anaRenk()),
                                            g.metin + QLatin1Char('\t') + QString::fromLatin1(g.kisayol));
        a->setData(degerler[i]);
        const int tus = g.tus;
        connect(a, &QAction::triggered, this, [this, tus] { m_durum->tusBasildi(tus); });
    }
    m_digerMenu->setStyleSheet(QStringLiteral("QMenu::item:first{color:%1;}").arg(QwTema::kTuruncu.name()));

    // The redraw is posted, so it runs after the menu has finished closing and not in the middle
    // of it.
    connect(m_digerMenu, &QMenu::aboutToHide, this, [this] { QTimer::singleShot(0, this, &PerakendePage::ciz); });
    connect(m_diger, &QToolButton::clicked, this, [this] {
        // Opens the menu upwards: with a height of 300 it starts 300 above the button's top edge,
        // so its lower edge meets the button.
        m_digerMenu->popup(m_diger->mapToGlobal(QPoint(0, -m_digerMenu->sizeHint().height())));
    });
    satir->addWidget(m_diger);
}

// Builds one vertical scroll area that holds the category bar, the sub-category row and the tile
// grid. The bar is a scroll area of its own for sideways movement, while the grid gets a fixed
// height and leaves the scrolling to the pane.
QWidget *PerakendePage::sagPaneliKur()
{
    m_sag = new QScrollArea;
    m_sag->setObjectName(QStringLiteral("sagPanel"));
    m_sag->setFrameShape(QFrame::NoFrame);
    m_sag->setWidgetResizable(true);
    m_sag->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *ic = new QWidget;
    auto *v = new QVBoxLayout(ic);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    auto *bar = new QScrollArea;
    bar->setObjectName(QStringLiteral("kategoriKaydirma"));
    bar->setFixedHeight(56);
    bar->setFrameShape(QFrame::NoFrame);
    bar->setWidgetResizable(true);
    bar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_kategoriCubugu = new QWidget;
    m_kategoriCubugu->setObjectName(QStringLiteral("kategoriCubugu"));
    m_kategoriCubugu->setAttribute(Qt::WA_StyledBackground);
    m_kategoriCubugu->setStyleSheet(QStringLiteral("#kategoriCubugu{background:%1;}").arg(
        QColor::fromRgba(Static::renkGetirOpacity(QStringLiteral("CC")).value).name(QColor::HexArgb)));
    m_kategoriSatiri = new QHBoxLayout(m_kategoriCubugu);
    m_kategoriSatiri->setContentsMargins(4, 0, 4, 0);
    m_kategoriSatiri->setSpacing(2);
    // The stretch stays last in this row, as in the sub-category row below. Buttons are inserted
    // at their own index ahead of it and so stay at the left.
    m_kategoriSatiri->addStretch(1);
    bar->setWidget(m_kategoriCubugu);
    v->addWidget(bar);

    m_altKategoriSatiri = new QHBoxLayout;
    m_altKategoriSatiri->setContentsMargins(6, 0, 6, 0);
    m_altKategoriSatiri->setSpacing(6);
    m_altKategoriSatiri->addStretch(1);
    v->addLayout(m_altKategoriSatiri);

    QwModelListesi::Secenekler ls;
    // As with the sale lines, the grid deals in tile numbers; karoBoya and karoDokunuldu look the
    // tile up in the state's hit list.
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) { karoBoya(p, alan, i); };
    ls.yukseklik = [](int, int) { return karoYuksekligi; };
    ls.onTap = [this](int i, const QPoint &nokta) { karoDokunuldu(i, nokta); };
    m_urunler = new QwModelListesi(std::move(ls));
    m_urunler->setObjectName(QStringLiteral("urunler"));
    m_urunler->setFocusPolicy(Qt::NoFocus);
    m_urunler->setFrameShape(QFrame::NoFrame);
    m_urunler->setIzgara(1, karoYuksekligi);
    // The grid is as high as its tiles: the whole pane (bar, sub-categories, tiles) scrolls.
    m_urunler->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_urunler->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is not left to the layout: karoIzgarasiYuksekligi sets it to whole lines of
    // tiles. One line is the starting value until the first hits are drawn.
    m_urunler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_urunler->setFixedHeight(karoYuksekligi);
    // With its own scroll bars off, the grid has no use for the wheel; eventFilter catches it here
    // and hands it to the pane's scroll bar.
    m_urunler->viewport()->installEventFilter(this);
    v->addWidget(m_urunler);
    v->addStretch(1);
    m_sag->setWidget(ic);
    return m_sag;
}

// ---- Layout ------------------------------------------------------------------------------

void PerakendePage::yerlesim()
{
    // Shares out the fixed parts of the window by hand. It has to run again after a resize and
    // also when the customer changes, because the customer panel takes room from the lines.
    const int H = height(), W = width();
    const bool onTanimli = m_durum->onTanimliCariSecili();
    m_kutu->setFixedSize(solGenislik, std::max(0, H - 140));
    // At a height of 900 with the default customer the lines get 628 and the totals 60; with
    // another customer they get 568 and 120. With the payment row of 70 both add up to 758, which
    // fits the box of 760.
    m_satirKarti->setFixedHeight(std::max(0, onTanimli ? H - 272 : H - 332));
    m_toplamKarti->setFixedHeight(onTanimli ? 60 : 120);
    // The 685 for the left side appears in resizeEvent too, and the two must stay equal. Widths
    // below it are cut to 0.
    m_sag->setFixedWidth(std::max(0, W - 685));
    m_katman->setGeometry(rect());
    m_katman->raise();
}

void PerakendePage::resizeEvent(QResizeEvent *olay)
{
    QWidget::resizeEvent(olay);
    yerlesim();
    if (m_durum) {
        // Counts from the page's width because the children may not have their new sizes yet. At
        // 1600 with a scroll bar of 15 that leaves 900 for the tiles. The bar is taken off here
        // whether it is shown or not, and the result is at least 1.
        m_durum->urunAlaniDuzeni(std::max(1, width() - 685 - m_sag->verticalScrollBar()->sizeHint().width()));
        // The column count must be read after the state has been given the new width, and the
        // grid's height after the column count, since each follows from the one before.
        m_urunler->setIzgara(m_durum->karoSutunSayisi(), karoYuksekligi);
        karoIzgarasiYuksekligi();
    }
    for (QToolButton *b : m_odemeDugmeleri)
        if (auto *k = b->findChild<QLabel *>(QStringLiteral("kisayol")))
            k->move(b->width() - k->width() - 4, 2);
}

// ---- Drawing -----------------------------------------------------------------------------

void PerakendePage::ciz()
{
    // The destructor sets the state to null. The test keeps a call that arrives after that from
    // using it.
    if (!m_durum)
        return;
    const PerakendeDurumu &d = *m_durum;
    const bool onTanimli = d.onTanimliCariSecili();
    // The title has two lines, the state's own text above the name of the default customer.
    m_baslik->setText(d.baslikMetni() + QStringLiteral("\n") + d.onTanimliCari().getQString("DEFINITION_"));
    m_tahsilat->setVisible(!onTanimli);
    kurlariCiz();

    // The search bar's end.
    m_slv->setVisible(d.slvGorunur());
    const bool slvAcik =
        QevAlan::bayrakMetinDahil(m_durum->aramaParametreleri(), "SERI_VARYANT_ARAMA").value_or(false);
    m_slv->setStyleSheet(QStringLiteral("QToolButton{color:%1;font-weight:bold;}")
                             .arg(slvAcik ? QwTema::kMavi.name() : QwTema::kDerinTuruncu.name()));
    m_teraziKutusu->setVisible(d.teraziBagli());
    m_agirlik->setText(pePara(d.teraziAgirligi()));

    // The closing modes.
    Json turler = Json::array();
    // The list is taken only if it is an array; anything else leaves the choice empty.
    const Json &liste = QevAlan::deger(Static::staticListe(), "PERAKENDE_VARSAYILAN_ISLEM_TURLERI");
    if (liste.is_array())
        turler = liste;
    const QString secili = QString::number(QevAlan::sistemAyariTamSayi("PERAKENDE_VARSAYILAN_ISLEM", 1));
    // The field is built again only if it shows nothing, its rows have changed or another entry is
    // chosen. As ciz runs often, building it each time would replace the box while someone is
    // using it.
    if (m_islemTuru->shownText().isEmpty() || m_islemTuru->rows() != turler ||
        m_islemTuru->comboBox()->currentData().toString() != secili) {
        QwDropdownButtonFormField::Secenekler s;
        s.dataItemValue = QStringLiteral("ID");
        s.dataItemText = QStringLiteral("NAME");
        // The callback is kept by the field, so it holds a guarded pointer and does nothing once
        // the page is gone.
        QPointer<PerakendePage> ben(this);
        m_islemTuru->yenidenKur(secili, turler, [ben](const QString &deger) {
            if (ben)
                ben->m_durum->islemTuruSec(deger.toLongLong());
        }, s);
    }

    // Return mode.
    const QColor segmentRengi = d.iade() ? QwTema::kKirmizi : QwTema::anaRenk();
    // One colour marks the mode for the whole segment: red during a return, the theme colour
    // otherwise. The four places of %1 all take the same value.
    m_segmentler->setStyleSheet(QStringLiteral("#odemeSegmentleri{background:white;border:1px solid %1;border-radius:4px;}"
                                               "#odemeSegmentleri QToolButton{color:%1;border:none;border-right:1px solid %1;"
                                               "background:white;font-weight:bold;}")
                                    .arg(segmentRengi.name()));
    // Icons are ready-made pictures and do not follow the style sheet's colour, so they are made
    // again from the stored icon name.
    for (QToolButton *b : m_odemeDugmeleri)
        b->setIcon(QwEkranIkonu::ikon(b->property("ikonAdi").toString(), segmentRengi));
    m_iadeDugmesi->setIcon(QwEkranIkonu::ikon(QStringLiteral("compare_arrows"), d.iade() ? Qt::white : QwTema::kKirmizi));
    m_iadeDugmesi->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:1px solid #F44336;border-radius:4px;}")
                                     .arg(d.iade() ? QStringLiteral("#F44336") : QStringLiteral("white")));

    // The more-actions menu: the payment plan's name changes.
    if (QAction *plan = m_digerMenu->actions().value(0))
        plan->setText(QevAlan::duzMetin(d.odemePlani(), "DEFINITION_") + QStringLiteral("\tF5"));

    // Waiting for the register.
    m_katman->setVisible(d.yazarkasaBekleniyor());
    // The movie runs only while the overlay is up, so no frames are drawn behind a hidden one.
    // start() on a movie that is running already has no effect.
    if (auto *film = m_katman->findChild<QLabel *>(QStringLiteral("yuklemeGifi"))->movie()) {
        if (d.yazarkasaBekleniyor())
            film->start();
        else
            film->stop();
    }
    if (d.yazarkasaBekleniyor())
        m_katman->raise();

    // The sizes come first, because satirlariCiz places the amount strips by the rows' positions
    // in the resized card.
    yerlesim();
    satirlariCiz();
    kategorileriCiz();
    urunleriCiz();
    // A closed drawer is left as it is, since cekmeceAc draws it anew before it opens.
    if (m_cekmece->isVisible())
        cekmeceyiCiz();
}

void PerakendePage::kurlariCiz()
{
    // Joins symbol, code and rate of each currency into one key and compares it with the key drawn
    // last. Unchanged rates keep their labels, so the strip is not rebuilt at each redraw.
    QString anahtar;
    const Json &dovizler = m_durum->dovizler();
    for (const Json &d : dovizler)
        anahtar += QevAlan::duzMetin(d, "DovizSimge") + QevAlan::duzMetin(d, "DovizKodu") +
                   QevAlan::duzMetin(d, "EfektifSatis") + QLatin1Char(';');
    // The label count is compared as well as the key, so a strip that does not match the list in
    // length is still rebuilt.
    if (anahtar == m_cizilenKurlar && m_kurSatiri->count() == int(dovizler.size()))
        return;
    m_cizilenKurlar = anahtar;
    // takeAt hands over the layout item, which does not own its widget, so both are deleted. The
    // labels have no click handlers of their own and can go at once, unlike the buttons passed to
    // birak.
    while (QLayoutItem *o = m_kurSatiri->takeAt(0)) {
        delete o->widget();
        delete o;
    }
    for (const Json &d : dovizler) {
        QString simge = QevAlan::duzMetin(d, "DovizSimge");
        if (simge.isEmpty())
            simge = QevAlan::duzMetin(d, "DovizKodu");
        auto *l = new QLabel(simge + QStringLiteral("  ") + QevAlan::duzMetin(d, "EfektifSatis") + QStringLiteral(" TL"));
        l->setTextFormat(Qt::PlainText);
        l->setStyleSheet(QStringLiteral("font-weight:bold;"));
        l->setObjectName(QStringLiteral("kur"));
        m_kurSatiri->addWidget(l);
    }
}

// Brings the lines, the customer panel, the total, the count and the invoice logo up to date. It
// runs alone when only the lines changed and as a part of ciz otherwise, so it must not rely on
// anything ciz did before it.
void PerakendePage::satirlariCiz()
{
    const PerakendeDurumu &d = *m_durum;
    const LINE_DETAILS &t = d.satirToplamlari();
    // The new row count has to be set before the strips are placed, since placing asks the list
    // for the rows' areas.
    m_satirlar->setSatirSayisi(int(t.DETAYLAR.size()));
    tutarSeritleriniYerlestir();

    const bool onTanimli = d.onTanimliCariSecili();
    m_cariPaneli->setVisible(!onTanimli);
    if (!onTanimli) {
        const QString ad = d.seciliCari().getQString("DEFINITION_");
        m_cari->setToolTip(ad);
        // Debit less credit: 500 against 200 shows 300, and a negative figure means that credit is
        // the larger. A missing amount counts as 0.
        const double bakiye =
            d.seciliCari().getReal("DEBIT").value_or(0.0) - d.seciliCari().getReal("CREDIT").value_or(0.0);
        m_cariBakiye->setText(QStringLiteral("Bakiye: ") + pePara(bakiye));
        // Seven tenths of the card, less the info button and the balance.
        const int genislik = (solGenislik - 16) * 7 / 10 - 44 - m_cariBakiye->sizeHint().width();
        // The name is shortened to the computed room, but to no less than 40, so a wide balance
        // cannot push it to nothing. The tooltip set above keeps the full name.
        m_cari->setText(m_cari->fontMetrics().elidedText(ad, Qt::ElideRight, std::max(genislik, 40)));
    }
    const qint64 tip = QevAlan::sistemAyariTamSayi("ISLEM_DOVIZ_TURU", 0);
    m_toplam->setText(dovizSimgesi(tip) + QStringLiteral(" ") + pePara(t.tutar("DOVIZ_GENEL_TOPLAM")));
    m_adet->setText(QStringLiteral(" (") + QString::number(t.DETAYLAR.size()) + QStringLiteral(" / ") +
                    d.urunMiktarBilgiGetir() + QStringLiteral(" ürün)"));
    const QString yol = QStringLiteral(":/assets/img/logo/") + QevAlan::duzMetin(d.faturaTuru(), "PATH");
    // The path drawn last is kept on the label, so the picture is loaded and scaled only when the
    // invoice type changes and not at every change of a line.
    if (m_logo->property("yol").toString() != yol) {
        m_logo->setProperty("yol", yol);
        m_logo->setPixmap(QPixmap(yol).scaled(100, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    m_baslik->setText(d.baslikMetni() + QStringLiteral("\n") + d.onTanimliCari().getQString("DEFINITION_"));
}

// Gives the place of a line's amount strip within its row. The painter and the strip placer both
// call it, which is what keeps the painted name and discount clear of the widget on top; measuring
// in one of them alone would let the two drift apart.
QRect PerakendePage::tutarSeridiAlani(const QRect &alan, const M_ORDER_LINE &s) const
{
    QFont kalin = m_satirlar->font();
    kalin.setBold(true);
    const QFontMetrics fmK(kalin);
    const QString doviz = satirDovizMetni(s);
    const int icerik = fmK.horizontalAdvance(satirTutarMetni(s)) + 2 +
                       (doviz.isEmpty() ? 0 : QwPadRow::aralik + fmK.horizontalAdvance(doviz) + 2);
    // The strip is as wide as its texts but takes at most half the row. In a row 400 wide starting
    // at 0, a content of 120 gives a left edge of 273; a content of 300 is cut to 200 and gives
    // 193.
    const int g = std::min(alan.width() / 2, icerik);
    return QRect(alan.right() - 6 - g, alan.y() + 6, g, fmK.height() + 2);
}

// Lays a small pool of widgets over the rows in view. Each strip is given the next visible row,
// its texts and its place; strips left over are hidden. It has to run after anything that moves
// rows: a scroll, a resize, a new row count or a side opened or closed.
void PerakendePage::tutarSeritleriniYerlestir()
{
    // Scroll signals and posted calls can arrive while the list is not built yet or after the
    // state has been released.
    if (!m_durum || !m_satirlar)
        return;
    const auto &detaylar = m_durum->satirToplamlari().DETAYLAR;
    const int n = int(detaylar.size());
    QWidget *vp = m_satirlar->viewport();
    // With these start values an empty list skips the loop and goes straight to hiding the strips.
    int ilk = n, son = -1;
    if (n > 0) {
        // The rows at the top and bottom edge of the view bound the work. If the rows end before
        // the bottom edge there is no index there, and the last row is used.
        const QModelIndex a = m_satirlar->indexAt(QPoint(1, 0)), b = m_satirlar->indexAt(QPoint(1, vp->height() - 1));
        ilk = a.isValid() ? a.row() : 0;
        son = b.isValid() ? b.row() : n - 1;
    }
    QFont kalin = m_satirlar->font();
    kalin.setBold(true);
    int k = 0;
    for (int i = ilk; i <= son && i < n; ++i) {
        const QRect alan = m_satirlar->satirAlani(i);
        if (alan.isEmpty())
            continue;
        const M_ORDER_LINE &s = detaylar[size_t(i)];
        // A strip is made only when the pool has run out, so their number follows the rows in view
        // and not the length of the sale. With rows 5 to 12 in view strips 0 to 7 are used; after
        // a scroll by one, strip 0 shows row 6.
        if (k == m_seritler.size()) {
            auto *tutar = new QLabel;
            tutar->setObjectName(QStringLiteral("tutar"));
            auto *doviz = new QLabel;
            doviz->setObjectName(QStringLiteral("doviz"));
            for (QLabel *l : {tutar, doviz}) {
                l->installEventFilter(this); // a press on the texts is the row's
                // The mark by which eventFilter knows these labels and passes their mouse events
                // on to the row.
                l->setProperty("tutarSeridi", true);
                l->setFont(kalin);
                l->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(kPeSiyah.name()));
            }
            auto *serit = new QwPadRow({tutar, doviz}, vp);
            serit->setObjectName(QStringLiteral("tutarSeridi"));
            serit->setStyleSheet(QStringLiteral("background:transparent;"));
            serit->viewport()->setAutoFillBackground(false);
            serit->widget()->setAutoFillBackground(false);
            m_seritler << serit;
        }
        QwPadRow *serit = m_seritler[k++];
        auto *tutar = qobject_cast<QLabel *>(serit->items().value(0));
        auto *doviz = qobject_cast<QLabel *>(serit->items().value(1));
        // Only whether this text is empty matters here: a discounted line has its gross amount
        // struck through, while satirBoya paints the discount text itself.
        const QString iskonto = satirIskontoMetni(s);
        QFont yazi = kalin;
        yazi.setStrikeOut(!iskonto.isEmpty());
        if (tutar) {
            // The font is set only when it differs, as setting it makes the label measure itself
            // again. A reused strip may carry the strike-out of its former row, so the test is
            // needed in both directions.
            if (tutar->font() != yazi)
                tutar->setFont(yazi);
            tutar->setText(satirTutarMetni(s));
        }
        if (doviz) {
            doviz->setText(satirDovizMetni(s));
            doviz->setVisible(!doviz->text().isEmpty());
        }
        QRect yer = tutarSeridiAlani(alan, s);
        // If the texts are wider than the place allowed, the strip scrolls sideways; it is then
        // made higher by its scroll bar, so that the bar does not cover the texts.
        const int icerik = serit->widget()->sizeHint().width();
        if (icerik > yer.width())
            yer.setHeight(yer.height() + serit->horizontalScrollBar()->sizeHint().height());
        serit->setGeometry(yer);
        // The strip does not slide with the painted row, so it is hidden while that row's side is
        // open.
        serit->setVisible(m_satirlar->acikSatir() != i);
        m_seritSatirlari[serit] = i;
    }
    // Strips beyond the rows in view stay in the pool for later. Their row is set to -1, so
    // tutarSeridiSatiri does not report an old one.
    for (int j = k; j < m_seritler.size(); ++j) {
        m_seritler[j]->hide();
        m_seritSatirlari[m_seritler[j]] = -1;
    }
}

QList<QwPadRow *> PerakendePage::tutarSeritleri() const
{
    QList<QwPadRow *> l;
    // isHidden looks at the strip's own flag, unlike isVisible, so the result is the same while
    // the page itself is not on the screen.
    for (QwPadRow *s : m_seritler)
        if (!s->isHidden())
            l << s;
    return l;
}

int PerakendePage::tutarSeridiSatiri(QwPadRow *serit) const { return m_seritSatirlari.value(serit, -1); }

// Looks a currency symbol up once for each type and remembers it. The tile painter calls this at
// every repaint, which would otherwise mean a lookup each time. A type without a symbol is stored
// as a blank, so it is not looked up again either.
QString PerakendePage::dovizSimgesi(qint64 tip) const
{
    auto it = m_simgeler.constFind(tip);
    if (it != m_simgeler.constEnd())
        return *it;
    QString simge = BllDovizCins::dovizBilgiGetirDovizCins(tip).getQString("DovizSimge");
    if (simge.isEmpty())
        simge = QStringLiteral(" ");
    m_simgeler.insert(tip, simge);
    return simge;
}

// The special code is added only if there is one: code A1 with special code K4 reads "A1  | K4",
// and without it just the code and a space.
QString PerakendePage::satirKodMetni(const M_ORDER_LINE &s)
{
    QString metin = s.getQString("STOCK_CODE") + QStringLiteral(" ");
    if (const QString ozel = s.getQString("STOCK_SPECODE4"); !ozel.isEmpty())
        metin += QStringLiteral(" | ") + ozel;
    return metin;
}

QString PerakendePage::satirTutarMetni(const M_ORDER_LINE &s)
{
    // Adds the discount back to the line total to get the amount before discount. With 2 at a
    // price of 50 and a discount of 10, the total of 90 gives 100, which matches the
    // multiplication shown before the equals sign.
    const double brut = s.getReal("SATIR_GENELTOPLAM").value_or(0) + s.getReal("SATIR_ISKONTO_TOPLAM").value_or(0);
    return pePara(s.getReal("AMOUNT").value_or(0)) + QStringLiteral(" ") + s.getQString("UNITLINE_NAME") +
           QStringLiteral(" X ") + pePara(s.getReal("PRICE").value_or(0)) + QStringLiteral(" = ₺") + pePara(brut);
}

QString PerakendePage::satirDovizMetni(const M_ORDER_LINE &s)
{
    // A rate of 1 or less, or none, gives no text, which also keeps the division below away from
    // zero. A price of 350 at a rate of 35 is shown as 10 in brackets.
    const double kur = s.getReal("TRRATE").value_or(0);
    if (kur <= 1)
        return QString();
    return QStringLiteral("(") + pePara(s.getReal("PRICE").value_or(0) / kur) + QStringLiteral(")");
}

// Gives the discount text of a line, or an empty one without a discount; callers use that
// emptiness as the test for a discounted line. Rates of 10 and 5 with a GENEL_TOPLAM of 85.5 give
// both rates joined by a plus, then 85.5, and a rate of 0 is left out.
QString PerakendePage::satirIskontoMetni(const M_ORDER_LINE &s)
{
    if (s.getReal("SATIR_ISKONTO_TOPLAM").value_or(0) <= 0)
        return QString();
    QStringList oranlar;
    for (const char *alan : {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3"})
        if (const double o = s.getReal(alan).value_or(0); o > 0)
            oranlar << QStringLiteral("%") + pePara(o);
    return QStringLiteral("( ") + oranlar.join(QStringLiteral(" + ")) + QStringLiteral(" ) ₺ ") +
           pePara(s.getReal("GENEL_TOPLAM").value_or(0));
}

void PerakendePage::satirBoya(QPainter &p, const QRect &alan, int i)
{
    const auto &detaylar = m_durum->satirToplamlari().DETAYLAR;
    // A paint may still ask for a row that the state has dropped, before the list has been given
    // its new count.
    if (i < 0 || size_t(i) >= detaylar.size())
        return;
    const M_ORDER_LINE &s = detaylar[size_t(i)];
    p.fillRect(alan, Qt::white);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawLine(alan.bottomLeft(), alan.bottomRight());

    // The picture, 40 wide.
    const QRect resimAlani(alan.x() + 4, alan.y() + (alan.height() - 40) / 2, 40, 40);
    QPointer<PerakendePage> ben(this);
    const std::optional<qint64> ref = s.getInt("STOCKREF");
    // If the picture is not there yet the pixmap is null and the row is painted without it. The
    // callback repaints the view later, behind a guarded pointer because the page may be gone by
    // then.
    const QPixmap resim =
        QwResim::cizimIcin(BllResim::resimAdresi(Json(ref.value_or(-1)), 1), 40, this, [ben] {
            if (ben)
                ben->m_satirlar->viewport()->update();
        });
    if (!resim.isNull()) {
        // Fits the picture into the square without distortion and centres it: 80 by 40 becomes 40
        // by 20.
        const QSize r = resim.size().scaled(resimAlani.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(resimAlani.center() - QPoint(r.width() / 2, r.height() / 2), r), resim);
    }

    QFont normal = p.font();
    QFont kalin = normal;
    kalin.setBold(true);
    const QFontMetrics fmK(kalin), fmN(normal);

    // At the right: the amount strip (a widget over the row, see tutarSeritleriniYerlestir)
    // and under it the discount line.
    const QString iskonto = satirIskontoMetni(s);
    // The name gets the room between the picture and this strip. In a row 400 wide starting at 0
    // with the strip at 273, the text starts at 51 and is 214 wide.
    const QRect serit = tutarSeridiAlani(alan, s);
    const int sagX = serit.x(), sagG = serit.width();
    const int ust = alan.y() + 6, satir = fmK.height() + 2;
    if (!iskonto.isEmpty()) {
        p.setFont(kalin);
        p.setPen(QwTema::kKirmizi);
        // The discount line reaches 40 further left than the strip above it. It is shortened at
        // its left end, so that the amount at the right remains readable.
        p.drawText(QRect(sagX - 40, ust + satir, sagG + 40, satir), Qt::AlignRight | Qt::AlignVCenter,
                   fmK.elidedText(iskonto, Qt::ElideLeft, sagG + 40));
    }

    // At the left: the name (red for a campaign's line), then the code, serial/lot and variant.
    const int solX = resimAlani.right() + 8, solG = std::max(0, sagX - 8 - solX);
    p.setFont(kalin);
    p.setPen(s.getInt("SITEID") == 1 ? QwTema::kKirmizi : kPeSiyah);
    p.drawText(QRect(solX, ust, solG, satir), Qt::AlignLeft | Qt::AlignVCenter,
               fmK.elidedText(s.getQString("STOCK_NAME"), Qt::ElideRight, solG));
    p.setFont(normal);
    int x = solX;
    const int y2 = ust + satir;
    // Writes one piece of the second line and moves x behind it. An empty piece takes no room, a
    // long one is cut at the right limit, and once the limit is reached the following pieces are
    // left out.
    auto parca = [&](const QString &t, const QColor &renk) {
        if (t.isEmpty() || x >= solX + solG)
            return;
        const int g = std::min(fmN.horizontalAdvance(t) + 4, solX + solG - x);
        p.setPen(renk);
        p.drawText(QRect(x, y2, g, satir), Qt::AlignLeft | Qt::AlignVCenter, fmN.elidedText(t, Qt::ElideRight, g));
        x += g + 6;
    };
    parca(satirKodMetni(s), QColor(0x61, 0x61, 0x61));
    parca(s.getQString("SERI_LOT_NO"), kPeDerinMor);
    parca(s.getQString("VARIANT_ACIKLAMA"), QwTema::kTuruncu);
}

void PerakendePage::kategorileriCiz()
{
    const PerakendeDurumu &d = *m_durum;
    const Json &kategoriler = d.kategoriler();
    // The buttons are made again when the number of categories or the chosen one has changed. A
    // list of equal length with the same choice keeps its buttons.
    if (m_kategoriDugmeleri.size() != int(kategoriler.size()) || m_cizilenKategori != d.anaKategori()) {
        m_cizilenKategori = d.anaKategori();
        // Must not delete the buttons directly, since this can run as a result of a click on one
        // of them.
        birak(m_kategoriDugmeleri);
        m_kategoriDugmeleri.clear();
        const auto seciliId = QevAlan::tamSayiMetinDahil(d.anaKategori(), "ID");
        for (size_t i = 0; i < kategoriler.size(); ++i) {
            const Json &k = kategoriler[i];
            auto *b = new QPushButton(QevAlan::duzMetin(k, "ADI"));
            b->setObjectName(QStringLiteral("kategori"));
            b->setFlat(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setCursor(Qt::PointingHandCursor);
            b->setFixedHeight(56);
            const bool secili = QevAlan::tamSayiMetinDahil(k, "ID") == seciliId;
            b->setProperty("secili", secili);
            b->setStyleSheet(QStringLiteral("QPushButton{color:white;background:transparent;padding:0 14px;border:none;"
                                            "border-bottom:3px solid %1;font-weight:bold;}")
                                 .arg(secili ? QStringLiteral("#FFEB3B") : QStringLiteral("transparent")));
            // The category is captured by value, so the button still has its own data after the
            // state has replaced its list.
            connect(b, &QPushButton::clicked, this, [this, k] { QevGorev::baslat(m_durum->anaKategoriSec(k)); });
            m_kategoriSatiri->insertWidget(int(i), b);
            m_kategoriDugmeleri << b;
        }
    }
    if (m_cizilenAltKategori != d.altKategori() || m_altKategoriDugmeleri.size() != int(d.altKategoriler().size())) {
        m_cizilenAltKategori = d.altKategori();
        birak(m_altKategoriDugmeleri);
        m_altKategoriDugmeleri.clear();
        const auto seciliId = QevAlan::tamSayiMetinDahil(d.altKategori(), "ID");
        const Json &altlar = d.altKategoriler();
        for (size_t i = 0; i < altlar.size(); ++i) {
            const Json &k = altlar[i];
            auto *b = new QPushButton(QevAlan::duzMetin(k, "ADI"));
            b->setObjectName(QStringLiteral("altKategori"));
            b->setFocusPolicy(Qt::NoFocus);
            b->setCursor(Qt::PointingHandCursor);
            // Without a chosen sub-category both sides could be empty, and two empty optionals
            // compare equal. The first test keeps an entry without an ID from being marked in that
            // case.
            const bool secili = seciliId && QevAlan::tamSayiMetinDahil(k, "ID") == seciliId;
            b->setProperty("secili", secili);
            b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid #90CAF9;border-radius:4px;"
                                            "padding:6px 12px;}")
                                 .arg(secili ? QwTema::anaRenk().name() : QStringLiteral("white"),
                                      secili ? QStringLiteral("white") : QStringLiteral("black")));
            connect(b, &QPushButton::clicked, this, [this, k] { QevGorev::baslat(m_durum->altKategoriSec(k)); });
            m_altKategoriSatiri->insertWidget(int(i), b);
            m_altKategoriDugmeleri << b;
        }
    }
}

void PerakendePage::urunleriCiz()
{
    const Json &liste = m_durum->hitListesi();
    // Set on every call, ahead of the early return, because the column count can change while the
    // hits stay the same.
    m_urunler->setIzgara(m_durum->karoSutunSayisi(), karoYuksekligi);
    // The same hits keep their tiles (and the pictures already painted).
    if (liste == m_cizilenKarolar && m_urunler->satirSayisi() == int(liste.size()))
        return;
    // The copy drawn last is what the next call compares with, so it has to be stored whenever the
    // rows are set.
    m_cizilenKarolar = liste;
    m_urunler->setSatirSayisi(int(liste.size()));
    karoIzgarasiYuksekligi();
}

void PerakendePage::karoIzgarasiYuksekligi()
{
    // Whole lines of tiles (one line for the empty note), so the grid itself never scrolls.
    const int sutun = std::max(1, m_durum ? m_durum->karoSutunSayisi() : 1);
    // Rounds up to full lines: 7 tiles in 3 columns need (7 + 2) / 3 = 3 lines. No tiles would
    // give 0 and is raised to 1.
    const int satir = std::max(1, (m_urunler->satirSayisi() + sutun - 1) / sutun);
    // An unchanged height is not set again, which saves a new layout of the whole pane.
    if (m_urunler->height() != satir * karoYuksekligi)
        m_urunler->setFixedHeight(satir * karoYuksekligi);
}

// Gives the place of a unit row relative to its tile, not to the grid. Painting moves it to the
// tile's corner and the tap test uses it as it is, so both always agree. The rows start at 32, so
// unit 2 lies at 32 + 2 × 34 = 100.
QRect PerakendePage::karoBirimAlani(int birim) const
{
    const int g = m_durum->karoGenisligi();
    return QRect(4, 4 + 24 + 4 + birim * kPeBirimSatiri, g - 8, kPeBirimSatiri);
}

QRect PerakendePage::karoIptalAlani(int birimSayisi) const
{
    const int g = m_durum->karoGenisligi();
    // The cancel row follows the last unit but never leaves the tile. Three units put it at 32 +
    // 102 + 4 = 138. If the tile were 260 high the limit would be 222, which six units reach, as
    // they would ask for 240.
    const int y = std::min(4 + 24 + 4 + birimSayisi * kPeBirimSatiri + 4, karoYuksekligi - kPeIptal - 4);
    return QRect(4, y, g - 8, kPeIptal);
}

void PerakendePage::karoBoya(QPainter &p, const QRect &alan, int i)
{
    // A tile changing between its main view and its unit chooser grows from 80 % to its
    // size in 100 ms.
    const auto gecis = m_karoGecisleri.constFind(i);
    if (gecis != m_karoGecisleri.constEnd() && gecis->elapsed() < karoGecisiMs) {
        // Half way through the time the tile is drawn at 0.9 of its size.
        const double olcek = 0.8 + 0.2 * double(gecis->elapsed()) / karoGecisiMs;
        p.save();
        // Moving the origin to the centre and back makes the tile grow from its middle; scaling
        // alone would draw it towards the grid's corner. save and restore keep the change from the
        // tiles painted next.
        p.translate(alan.center());
        p.scale(olcek, olcek);
        p.translate(-alan.center());
        karoIcerikBoya(p, alan, i);
        p.restore();
        return;
    }
    karoIcerikBoya(p, alan, i);
}

// Uses the same test as karoBoya: an entry whose time is over counts as finished, even if the
// timer has not removed it yet.
bool PerakendePage::karoGecisiSuruyor(int i) const
{
    const auto gecis = m_karoGecisleri.constFind(i);
    return gecis != m_karoGecisleri.constEnd() && gecis->elapsed() < karoGecisiMs;
}

// Starts the growing of a tile, or starts it again if it is still running. One timer serves all
// the tiles: it is made at the first use, repaints the tiles that are changing and stops when none
// is left.
void PerakendePage::karoGecisiBaslat(int i)
{
    QElapsedTimer t;
    t.start();
    m_karoGecisleri.insert(i, t);
    if (!m_karoGecisZamanlayici) {
        m_karoGecisZamanlayici = new QTimer(this);
        m_karoGecisZamanlayici->setInterval(16);
        connect(m_karoGecisZamanlayici, &QTimer::timeout, this, [this] {
            for (auto it = m_karoGecisleri.begin(); it != m_karoGecisleri.end();) {
                // The key is read first, as erase makes the iterator unusable. A finished tile is
                // still repainted once below, and as it has no entry any more, karoBoya then draws
                // it at full size.
                const int karo = it.key();
                const bool bitti = it->elapsed() >= karoGecisiMs;
                it = bitti ? m_karoGecisleri.erase(it) : std::next(it);
                m_urunler->satirlariYenile(karo, karo);
            }
            if (m_karoGecisleri.isEmpty())
                m_karoGecisZamanlayici->stop();
        });
    }
    m_urunler->satirlariYenile(i, i);
    m_karoGecisZamanlayici->start();
}

// Paints one of two views by the tile's SECILI flag: the list of units with a cancel row, or the
// picture with code, name, price and stock. The flag needs a DETAYLAR array to go with it; without
// one the main view is drawn.
void PerakendePage::karoIcerikBoya(QPainter &p, const QRect &alan, int i)
{
    const Json &liste = m_durum->hitListesi();
    if (i < 0 || size_t(i) >= liste.size())
        return;
    const Json &karo = liste[size_t(i)];
    // The card is 3 smaller than its cell on each side, so neighbouring cards have a gap of 6
    // between them.
    const QRect kart = alan.adjusted(3, 3, -3, -3);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(kart, 4, 4);
    QFont normal = p.font();
    QFont kalin = normal;
    kalin.setBold(true);
    QFont kucuk = kalin;
    kucuk.setPointSizeF(normal.pointSizeF() * 0.85);
    const QFontMetrics fmK(kalin), fmC(kucuk);
    const Json &birimler = QevAlan::deger(karo, "DETAYLAR");
    const QString ad = QevAlan::duzMetin(karo, "NAME");

    if (QevAlan::bayrakMetinDahil(karo, "SECILI").value_or(false) && birimler.is_array()) {
        // The unit chooser.
        const QPoint o = alan.topLeft();
        p.setFont(kalin);
        p.setPen(QwTema::kGri);
        p.drawText(QRect(o.x() + 8, o.y() + 4, kart.width() - 10, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   fmK.elidedText(ad, Qt::ElideRight, kart.width() - 10));
        p.setPen(QwTema::anaRenk());
        p.drawLine(o.x() + 6, o.y() + 30, kart.right() - 3, o.y() + 30);
        for (size_t b = 0; b < birimler.size(); ++b) {
            const QRect r = karoBirimAlani(int(b)).translated(o);
            // Stops at the first unit that would run into the cancel row. In a tile 260 high with
            // six units the cancel row is at 222; unit 4 ends at 201 and is drawn, while unit 5
            // would end at 235 and is not.
            if (r.bottom() > karoIptalAlani(int(birimler.size())).translated(o).top())
                break;
            const Json &birim = birimler[b];
            p.setFont(kalin);
            p.setPen(kPeSiyah);
            p.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QevAlan::duzMetin(birim, "UNITLINE_NAME"));
            // A unit without a currency type is shown with the symbol of type 160, as in the main
            // view below.
            const qint64 tip = QevAlan::tamSayiMetinDahil(birim, "PRICE_CURRTYP").value_or(160);
            p.setPen(QwTema::kTuruncu);
            p.drawText(r.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                       dovizSimgesi(tip) + QStringLiteral(" ") + pePara(PerakendeDurumu::fiyatHesapla(birim)));
            p.setPen(QColor(0xEE, 0xEE, 0xEE));
            p.drawLine(r.bottomLeft(), r.bottomRight());
        }
        const QRect iptal = karoIptalAlani(int(birimler.size())).translated(o);
        p.drawPixmap(QRect(iptal.x() + 6, iptal.center().y() - 10, 20, 20),
                     QwEkranIkonu::ikon(QStringLiteral("cancel"), QwTema::kKirmizi).pixmap(20, 20));
        p.setFont(kalin);
        p.setPen(QwTema::kKirmizi);
        p.drawText(iptal.adjusted(30, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, peDil("iptal"));
        return;
    }

    // The main view.
    const Json ana = PerakendeDurumu::anaBirimSatiri(karo);
    // The picture area is centred in the card and the texts below are placed from its lower edge,
    // so a picture that is still missing leaves its room empty and the texts do not jump when it
    // arrives.
    const QRect resimAlani(kart.center().x() - kPeResim / 2, kart.y() + 4, kPeResim, kPeResim);
    QPointer<PerakendePage> ben(this);
    // Asked for at 200 and drawn into a box of 140. The repaint after a late arrival covers the
    // whole grid, since the tile may have another place by then.
    const QPixmap resim = QwResim::cizimIcin(BllResim::resimAdresi(QevAlan::deger(karo, "LOGICALREF"), 1), 200, this, [ben] {
        if (ben)
            ben->m_urunler->viewport()->update();
    });
    if (!resim.isNull()) {
        const QSize r = resim.size().scaled(resimAlani.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(resimAlani.center() - QPoint(r.width() / 2, r.height() / 2), r), resim);
    }
    int y = resimAlani.bottom() + 2;
    const int ic = kart.width() - 8;
    p.setFont(kucuk);
    p.setPen(kPeSiyah);
    p.drawText(QRect(kart.x() + 4, y, ic, fmC.height()), Qt::AlignHCenter | Qt::AlignVCenter,
               fmC.elidedText(QevAlan::duzMetin(karo, "CODE"), Qt::ElideRight, ic));
    p.setFont(kalin);
    // The code line and the name share a block of fixed height: with a code line of 13 the name
    // has 50 for its wrapped lines. The price therefore stands at the same height in all tiles,
    // whatever the length of the name.
    p.drawText(QRect(kart.x() + 4, y + fmC.height(), ic, kPeKodKutusu - fmC.height()),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, ad);
    y += kPeKodKutusu;
    const qint64 tip = QevAlan::tamSayiMetinDahil(ana, "PRICE_CURRTYP").value_or(160);
    p.setPen(QwTema::kTuruncu);
    p.drawText(QRect(kart.x() + 4, y, ic, fmK.height()), Qt::AlignHCenter | Qt::AlignVCenter,
               dovizSimgesi(tip) + QStringLiteral(" ") + pePara(PerakendeDurumu::fiyatHesapla(ana)));
    y += fmK.height();
    p.setFont(normal);
    p.setPen(QwTema::kGri);
    p.drawText(QRect(kart.x() + 4, y, ic, fmK.height()), Qt::AlignHCenter | Qt::AlignVCenter,
               pePara(QevAlan::ondalikMetinDahil(ana, "KALAN").value_or(0)) + QStringLiteral(" ") +
                   QevAlan::duzMetin(ana, "UNITLINE_NAME"));
}

// Handles a tap in one of two ways: on the main view the state decides what happens, on the unit
// chooser the point is matched with the cancel row or a unit. The point must be relative to the
// tile, because the areas it is tested against are.
void PerakendePage::karoDokunuldu(int i, const QPoint &nokta)
{
    const Json &liste = m_durum->hitListesi();
    if (i < 0 || size_t(i) >= liste.size())
        return;
    // This and the units are references into the state's list. The calls below may change that
    // list, so neither is read after them.
    const Json &karo = liste[size_t(i)];
    const Json &birimler = QevAlan::deger(karo, "DETAYLAR");
    if (!QevAlan::bayrakMetinDahil(karo, "SECILI").value_or(false)) {
        // The transition starts only if the state returns true; otherwise the tile is not
        // animated.
        if (m_durum->karoDokunuldu(size_t(i)))
            karoGecisiBaslat(i);
        return;
    }
    const int n = birimler.is_array() ? int(birimler.size()) : 0;
    // Tested before the units, because with many units the cancel row is pushed up over the last
    // ones, and a tap there must cancel and not sell.
    if (karoIptalAlani(n).contains(nokta)) {
        m_durum->setKaroSecili(size_t(i), false);
        karoGecisiBaslat(i);
        return;
    }
    for (int b = 0; b < n; ++b)
        if (karoBirimAlani(b).contains(nokta)) {
            m_durum->karoBirimSecildi(size_t(i), size_t(b));
            karoGecisiBaslat(i);
            return;
        }
}

// ---- The held sales' drawer --------------------------------------------------------------

void PerakendePage::cekmeceAc()
{
    QPointer<PerakendePage> ben(this);
    // The pointer is a parameter and not a capture on purpose: parameters are copied into the
    // coroutine and last as long as it does, while captures would go with the lambda object at the
    // end of this statement. The page may be closed during the wait, hence the test after it.
    QevGorev::baslat([](QPointer<PerakendePage> ben) -> QCoro::Task<void> {
        co_await ben->m_durum->araSatisListesiAyarla(false, false);
        if (!ben)
            co_return;
        // Drawn before it opens, so the drawer does not come up with the cards of an earlier time.
        ben->cekmeceyiCiz();
        ben->m_cekmece->ac();
    }(ben));
}

// Builds one card for each held sale, with its number, its total and the names of its products in
// a small scroll area. The old cards are all replaced, so positions and the state's list agree
// after each call.
void PerakendePage::cekmeceyiCiz()
{
    const Json &satislar = m_durum->araSatislar();
    m_cekmeceBaslik->setText(peDil("bekleyen_satislar") + QStringLiteral(" (") + QString::number(satislar.size()) +
                             QStringLiteral(")"));
    // The cards go by way of birak, as the redraw may come from a click on one of them.
    birak(m_cekmeceKartlari);
    m_cekmeceKartlari.clear();
    const QString simge = dovizSimgesi(QevAlan::sistemAyariTamSayi("ISLEM_DOVIZ_TURU", 0));
    for (size_t i = 0; i < satislar.size(); ++i) {
        const Json &satis = satislar[i];
        auto *kart = new QFrame;
        kart->setObjectName(QStringLiteral("bekleyenSatis"));
        kart->setFixedHeight(200);
        kart->setCursor(Qt::PointingHandCursor);
        kart->setStyleSheet(QStringLiteral("#bekleyenSatis{background:white;border:1px solid #E0E0E0;border-radius:6px;}"));
        auto *v = new QVBoxLayout(kart);
        v->setContentsMargins(10, 8, 10, 8);
        auto *ust = new QHBoxLayout;
        auto *no = new QLabel(QevAlan::duzMetin(satis, "PK_ID"));
        no->setObjectName(QStringLiteral("araSatisNo"));
        no->setStyleSheet(QStringLiteral("font-weight:bold;"));
        ust->addWidget(no);
        ust->addStretch(1);
        auto *toplam = new QLabel(simge + QStringLiteral(" ") +
                                  pePara(QevAlan::ondalikMetinDahil(satis, "GENEL_TOPLAM").value_or(0)));
        toplam->setObjectName(QStringLiteral("araSatisToplami"));
        toplam->setStyleSheet(QStringLiteral("color:%1;font-weight:bold;").arg(QwTema::kTuruncu.name()));
        ust->addWidget(toplam);
        v->addLayout(ust);
        auto *kaydirma = new QScrollArea;
        kaydirma->setFixedHeight(125);
        kaydirma->setFrameShape(QFrame::NoFrame);
        kaydirma->setWidgetResizable(true);
        auto *icerik = new QWidget;
        auto *satirlar = new QVBoxLayout(icerik);
        satirlar->setContentsMargins(0, 0, 0, 0);
        satirlar->setSpacing(2);
        for (const Json &s : PerakendeDurumu::araSatisDetaylarAyarla(satis)) {
            auto *l = new QLabel(QevAlan::duzMetin(s, "STOCK_NAME"));
            l->setObjectName(QStringLiteral("araSatisSatiri"));
            l->setStyleSheet(QStringLiteral("color:#757575;"));
            satirlar->addWidget(l);
        }
        satirlar->addStretch(1);
        kaydirma->setWidget(icerik);
        v->addWidget(kaydirma);
        // The card carries the position of its sale, not the sale itself. eventFilter uses it to
        // find the sale in the state's list and tests it against the list's current length.
        kart->setProperty("sira", int(i));
        kart->installEventFilter(this);
        // Card i goes to place i, ahead of the stretch that the constructor put at the end.
        m_cekmeceListesi->insertWidget(int(i), kart);
        m_cekmeceKartlari << kart;
    }
}

// ---- Input -------------------------------------------------------------------------------

void PerakendePage::kapat()
{
    // If a navigator holds the page as a route, removing the route closes it and nothing else may
    // be done here. Otherwise, for a page shown on its own, hiding is the way to close.
    if (QevNavigatorState *nav = QevNavigatorState::of(this))
        if (nav->removeRoute(this, Json()))
            return;
    hide();
}

// Gathers the input of widgets that have no signals for it: amount labels, viewports, the search
// field, the customer panel, the logo and the held-sale cards. An event that is used up returns
// true and goes no further; the others fall through to the base class.
bool PerakendePage::eventFilter(QObject *nesne, QEvent *olay)
{
    // A press, drag or release on an amount strip's text goes to its row (tap, swipe).
    if (m_satirlar && nesne->property("tutarSeridi").toBool() &&
        (olay->type() == QEvent::MouseButtonPress || olay->type() == QEvent::MouseMove ||
         olay->type() == QEvent::MouseButtonRelease || olay->type() == QEvent::MouseButtonDblClick)) {
        // The position is carried from the label to the viewport by way of the screen, so the row
        // under the pointer is found as if the strip were not there. The new event is sent at once
        // and not posted, which is why it can live on the stack.
        auto *f = static_cast<QMouseEvent *>(olay);
        auto *etiket = static_cast<QWidget *>(nesne);
        QWidget *vp = m_satirlar->viewport();
        const QPointF yer = vp->mapFromGlobal(etiket->mapToGlobal(f->position()));
        QMouseEvent aktarilan(f->type(), yer, f->globalPosition(), f->button(), f->buttons(), f->modifiers());
        QCoreApplication::sendEvent(vp, &aktarilan);
        return true;
    }
    // A wheel over the tiles scrolls the whole right pane.
    if (m_urunler && nesne == m_urunler->viewport() && olay->type() == QEvent::Wheel) {
        // The scroll bar handles the wheel event itself, so the pane moves by its usual step.
        QCoreApplication::sendEvent(m_sag->verticalScrollBar(), olay);
        return true;
    }
    // The amount strips follow the rows: a new size, and a side opened or closed.
    if (m_satirlar && nesne == m_satirlar->viewport() &&
        (olay->type() == QEvent::Resize || olay->type() == QEvent::MouseButtonRelease))
        QTimer::singleShot(0, this, &PerakendePage::tutarSeritleriniYerlestir);
    // The state sees each key before the search field does. Keys it takes, such as shortcuts, are
    // not typed; the rest reach the field as normal. Key repeat is passed on so the state can tell
    // a held key from a new press.
    if (olay->type() == QEvent::KeyPress && m_durum && m_aramaCubugu && nesne == aramaAlani())
        if (const auto *tus = static_cast<QKeyEvent *>(olay); m_durum->tusBasildi(tus->key(), tus->isAutoRepeat()))
            return true;
    if (m_durum && (nesne == m_cariPaneli || nesne == m_cari) &&
        (olay->type() == QEvent::MouseButtonPress || olay->type() == QEvent::MouseMove ||
         olay->type() == QEvent::MouseButtonRelease))
        return cariPaneliOlayi(olay);
    // Logo and cards act on the release and without regard to the button used, unlike the customer
    // panel above, which checks for the left one.
    if (olay->type() == QEvent::MouseButtonRelease && m_durum) {
        if (nesne == m_logo) {
            m_durum->faturaTuruDegistir(true);
            return true;
        }
        if (auto *kart = qobject_cast<QFrame *>(nesne); kart && m_cekmeceKartlari.contains(kart)) {
            const int i = kart->property("sira").toInt();
            const Json &satislar = m_durum->araSatislar();
            if (i >= 0 && size_t(i) < satislar.size()) {
                // The drawer is closed before the sale is chosen, as the state's request for focus
                // is refused while the drawer is visible.
                m_cekmece->kapat();
                QevGorev::baslat(m_durum->araSatisSec(satislar[size_t(i)]));
            }
            return true;
        }
    }
    // Does not return true: the button still has to handle its own resize, and only the badge is
    // moved along.
    if (olay->type() == QEvent::Resize)
        if (auto *b = qobject_cast<QToolButton *>(nesne); b && m_odemeDugmeleri.contains(b))
            if (auto *k = b->findChild<QLabel *>(QStringLiteral("kisayol")))
                k->move(b->width() - k->width() - 4, 2);
    return QWidget::eventFilter(nesne, olay);
}

void PerakendePage::keyPressEvent(QKeyEvent *olay)
{
    // Takes the keys that no focused child has used, so the shortcuts also work while the focus is
    // outside the search field. Keys the state does not want go on to the base class.
    if (m_durum && m_durum->tusBasildi(olay->key(), olay->isAutoRepeat()))
        return;
    QWidget::keyPressEvent(olay);
}
