/*
 * Builds the item page from one grouped item row, with no server call of its own for that row. The
 * constructor copies the row and its unit rows, lays out the three tabs, picks the main unit and
 * then loads the prices, whose loader ends by drawing the details tab. That order matters, because
 * the drawing reads the units, the main unit and the prices from members and fetches nothing
 * itself. The static text helpers turn a unit row into the strings shown, so they can be used
 * without a page. Warehouse stock and the edit form open as separate pages that receive the same
 * item row.
 */
#include "stokdetaypage.h"

#include "business/bllstokfiyat.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "pages/ortak/resimpaneli.h"
#include "pages/stok/stok_depo_durum/stokdepodurumpage.h"
#include "pages/stok/stokfiyatsatiri.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"
#include "urundetayhtmlpage.h"

#include <QDebug>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

// Stands in for a null value, so that the separators of the codes tile keep their places.
const QString kBos = QStringLiteral("- - -");

// A code as the codes tile shows it: "- - -" when the row has none.
QString kod(const Json &birim, const char *anahtar)
{
    // Only a null value becomes the dashes; an empty text stays empty, so '' can appear between
    // the quotes of the special codes.
    const Json &v = QevAlan::deger(birim, anahtar);
    return v.is_null() ? kBos : QevAlan::duzMetin(v);
}

// A right counts as given only when its value reads as exactly 1; a missing or unreadable value
// compares unequal to 1 and so gives false.
bool hakBir(const char *ad) { return QevAlan::tamSayiMetinDahil(Yetki::ekleGuncelleYetkiAyarlari(), ad) == 1; }

QLabel *baslikKutusu(const QString &ad, const QString &metin)
{
    QLabel *l = QwUI::etiket(ad, metin);
    l->setContentsMargins(16, 8, 16, 8);
    l->setStyleSheet(QStringLiteral("background:%1;color:white;font-weight:600;").arg(QwTema::anaRenk().name()));
    return l;
}

QToolButton *ikonDugmesi(const QString &ad, const QString &ikon, const QColor &renk, const QString &ipucu)
{
    return QwUI::ikonDugmesi(ad, QwEkranIkonu::ikon(ikon, renk, 24), ipucu);
}

} // namespace

// Takes the row by value and keeps its own copy. The widgets are made before the prices are asked
// for, because the price loader draws into m_detayListe straight away.
StokDetayPage::StokDetayPage(Json stok, QWidget *parent) : QWidget(parent), m_stok(std::move(stok))
{
    setObjectName(QStringLiteral("StokDetayPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // A row that is no object is replaced by an empty one, so the field reads below find nothing
    // and the page opens blank. argumanlardan() refuses such a row earlier; this covers direct
    // construction.
    if (!m_stok.is_object())
        m_stok = Json::object();
    // Without an array here m_birimler stays the empty array it starts as, which gives sums of 0
    // and no unit lines.
    const Json &detaylar = QevAlan::deger(m_stok, "DETAYLAR");
    if (detaylar.is_array())
        m_birimler = detaylar;

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    QWidget *baslik = QwUI::sayfaBasligi(this, QevAlan::duzMetin(m_stok, "NAME"));
    m_kalem = ikonDugmesi(QStringLiteral("kalemButonu"), QStringLiteral("edit"), Qt::white, Static::getLangData("duzenle"));
    m_kalem->setIcon(QwEkranIkonu::ikon(QStringLiteral("edit"), Qt::white, 24));
    // Two conditions must hold: the user's update right, and a constructor registered under the
    // form's name. duzenle() looks the form up by the same string, so the two must be changed
    // together.
    m_kalem->setVisible(hakBir("MalzemeGuncelle") &&
                        QwSayfaTablosu::kurucular().count(QStringLiteral("StokEkleGuncellePage")) > 0);
    connect(m_kalem, &QToolButton::clicked, this, [this] { duzenle(); });
    if (auto *yatay = qobject_cast<QHBoxLayout *>(baslik->layout()))
        yatay->addWidget(m_kalem);
    dis->addWidget(baslik);

    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    m_sekmeler->setDocumentMode(true);
    const QColor renk = QwTema::anaRenk();
    // qwKayanListe sets m_detayListe to the layout inside the scroll area; the stretch added next
    // keeps short content at the top.
    m_sekmeler->addTab(qwKayanListe(m_detayListe, 0), QwEkranIkonu::ikon(QStringLiteral("info"), renk), QString());
    m_detayListe->addStretch(1);
    ResimPaneliAyari resimAyari;
    resimAyari.tur = 1;
    // The raw field value is handed over here, not the number from stokRef().
    resimAyari.kaynakRef = QevAlan::deger(m_stok, "LOGICALREF");
    resimAyari.duzenlenebilir = hakBir("MalzemeEkle");
    resimAyari.silmeSorusu = Static::getLangData("kayit_silinecek");
    m_resimler = new ResimPaneli(std::move(resimAyari));
    m_sekmeler->addTab(m_resimler, QwEkranIkonu::ikon(QStringLiteral("camera"), renk), QString());
    // An empty holder takes the third tab, so that the description page, which starts its request
    // in its constructor, is not made until it is wanted.
    m_htmlSekmesi = new QWidget;
    auto *htmlDuzen = new QVBoxLayout(m_htmlSekmesi);
    htmlDuzen->setContentsMargins(0, 0, 0, 0);
    m_sekmeler->addTab(m_htmlSekmesi, QwEkranIkonu::ikon(QStringLiteral("description"), renk), QString());
    // The index 2 follows from the order of the addTab calls above, so a tab put in before the
    // third one must change it. The test of m_html makes the page once: going back to the tab
    // neither builds nor fetches again, and htmlSayfasi() is null until the first visit.
    connect(m_sekmeler, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 2 && !m_html) {
            m_html = new UrunDetayHtmlPage(m_stok);
            m_htmlSekmesi->layout()->addWidget(m_html);
        }
    });
    dis->addWidget(m_sekmeler, 1);

    // Start: the main unit and the prices (which draw the details); the pictures load themselves.
    for (const Json &b : m_birimler)
        if (QevAlan::tamSayiMetinDahil(b, "MAINUNIT") == 1) {
            // The first unit flagged as main wins. When none is flagged m_anaBirim stays empty and
            // no unit line shows a conversion.
            m_anaBirim = b;
            break;
        }
    // Must come last: the call runs to its end here and draws the details, which need both the
    // units and the main unit.
    stokFiyatlariGetir(stokRef());
}

// Returns null, after a warning, when "stok" is missing or no object, so the caller has to check
// the result. A page that is returned has no parent yet.
StokDetayPage *StokDetayPage::argumanlardan(const Json &a)
{
    const Json &stok = QevAlan::deger(a, "stok");
    if (!stok.is_object()) {
        qWarning().noquote() << "Ürün detayı açılamadı: ürün yok.";
        return nullptr;
    }
    return new StokDetayPage(stok);
}

// Accepts the reference as number or text; -1 stands for a missing or unreadable one and is passed
// on to the price query as it is.
qint64 StokDetayPage::stokRef() const { return QevAlan::tamSayiMetinDahil(m_stok, "LOGICALREF").value_or(-1); }

QString StokDetayPage::kodlarBasligi(const Json &b)
{
    return kod(b, "VAT") + QStringLiteral("  |  ") + kod(b, "SPECODE") + QStringLiteral("  |  ") + kod(b, "STGRPCODE");
}

// Two lines: the first names the three values that kodlarBasligi() prints above it, in the same
// order (VAT, special code, group code), and the second lists special codes 2 to 5 in quotes.
// Reordering one method means reordering the other.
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
    // A missing factor reads as 0 and so falls under the test below. The test is written as a
    // negated "greater than" so that a NaN is turned away too. A factor of 1 gives no text, while
    // 12 gives "* ", the formatted 12 and the main unit's name.
    const double carpan = QevAlan::ondalikMetinDahil(birim, "ITEMUNIT_CONVFACT2").value_or(0.0);
    if (!anaBirim || !(carpan > 1.0))
        return {};
    return QStringLiteral("* ") + Ortak::formatMoney(carpan) + QLatin1Char(' ') +
           QevAlan::duzMetin(*anaBirim, "UNITLINE_NAME");
}

QStringList StokDetayPage::barkodSatirlari(const Json &birim)
{
    QStringList satirlar;
    // "111,222" gives "1. (111)" and "2. (222)". Splitting keeps empty parts, so an empty barcode
    // text still yields one line, "1. ()". Spaces around a comma are kept.
    const QStringList parcalar = QevAlan::duzMetin(birim, "UNIT_BARCODE").split(QLatin1Char(','));
    for (int i = 0; i < parcalar.size(); ++i)
        satirlar << QString::number(i + 1) + QStringLiteral(". (") + parcalar[i] + QLatin1Char(')');
    return satirlar;
}

// Adds the column as it stands, without applying any conversion factor. Anything but an array
// gives 0.
double StokDetayPage::toplam(const Json &birimler, const char *anahtar)
{
    double t = 0;
    if (birimler.is_array())
        for (const Json &b : birimler)
            t += QevAlan::ondalikMetinDahil(b, anahtar).value_or(0.0);
    return t;
}

// Fills both price members and then redraws. The unit rows are taken from the full result, before
// the rights filter, so the name lookup in the drawing does not depend on which prices the user
// may see.
void StokDetayPage::stokFiyatlariGetir(qint64 ref)
{
    const Json satirlar = StokFiyatSatiri::stokFiyatlari(ref);
    m_birimSatirlari = StokFiyatSatiri::birimSatirlari(satirlar);
    m_fiyatlar = StokFiyatSatiri::yetkiliSatirlar(satirlar);
    detaylariCiz();
}

// Builds the whole tab afresh in a new widget and swaps it in at the end, so it can be called
// again after the members change. Pointers to the earlier content should not be kept;
// m_detayIcerik is a QPointer for that reason.
void StokDetayPage::detaylariCiz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("detaylar"));
    auto *kolon = new QVBoxLayout(icerik);
    kolon->setContentsMargins(0, 0, 0, 0);
    kolon->setSpacing(0);
    const QColor renk = QwTema::anaRenk();
    // The codes tile reads the first unit row, which need not be the main unit. With no units an
    // empty object is used, and front() is not called on an empty array, where it would be
    // undefined.
    const Json ilk = m_birimler.empty() ? Json::object() : m_birimler.front();
    // Makes a tile of a bold title over a grey second line and adds it to the column at once, so
    // the order of the calls is the order on screen.
    auto kutu = [&](const QString &ad, const QString &baslik, const QString &alt) {
        auto *w = new QWidget;
        w->setObjectName(ad);
        auto *v = new QVBoxLayout(w);
        v->setContentsMargins(16, 8, 16, 8);
        v->setSpacing(2);
        QLabel *b = QwUI::etiket(QStringLiteral("baslik"), baslik);
        b->setStyleSheet(QStringLiteral("font-weight:600;"));
        v->addWidget(b);
        QLabel *a = QwUI::etiket(QStringLiteral("alt"), alt);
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
        // Captures the row layout by reference and is used only inside this block, while that
        // layout is in scope.
        auto ikonlu = [&](const QString &ikon, const QString &ad, double deger) {
            auto *i = new QLabel;
            i->setPixmap(QwEkranIkonu::ikon(ikon, renk, 20).pixmap(20, 20));
            h->addWidget(i);
            h->addWidget(QwUI::etiket(ad, Ortak::formatMoney(deger)));
            h->addSpacing(12);
        };
        ikonlu(QStringLiteral("logout"), QStringLiteral("cikis"), toplam(m_birimler, "CIKIS"));
        ikonlu(QStringLiteral("shopping_basket"), QStringLiteral("kalan"), toplam(m_birimler, "KALAN"));
        h->addStretch(1);
        auto *depo = new QPushButton(Static::getLangData("stok_depo_durum"));
        depo->setObjectName(QStringLiteral("depoDurumButonu"));
        depo->setCursor(Qt::PointingHandCursor);
        // The task object is dropped on purpose: a QCoro task starts at the call and runs on after
        // its handle is gone.
        connect(depo, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto g = depoDurumlariGetir(); });
        h->addWidget(depo);
        kolon->addWidget(w);
    }
    // 4–5: the units.
    kolon->addWidget(baslikKutusu(QStringLiteral("birimlerBasligi"), Static::getLangData("birimler")));
    for (size_t i = 0; i < m_birimler.size(); ++i) {
        const Json &b = m_birimler[i];
        auto *w = new QWidget;
        // Rows are named by position, "birim0", "birim1" and so on, so a name says nothing about
        // which unit the row holds.
        w->setObjectName(QStringLiteral("birim%1").arg(i));
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(16, 6, 16, 6);
        auto *sol = new QVBoxLayout;
        sol->setSpacing(2);
        QLabel *ad = QwUI::etiket(QStringLiteral("ad"), QevAlan::duzMetin(b, "UNITLINE_NAME"));
        ad->setStyleSheet(QStringLiteral("font-weight:600;"));
        sol->addWidget(ad);
        // This overload of formatMoney can come back without a value, in which case a formatted 0
        // is shown. The trailing space separates the quantity from the conversion text, which may
        // be empty.
        QString alt = Ortak::formatMoney(QevAlan::deger(b, "KALAN")).value_or(Ortak::formatMoney(0.0)) + QLatin1Char(' ');
        alt += donusumMetni(b, m_anaBirim);
        sol->addWidget(QwUI::etiket(QStringLiteral("alt"), alt));
        h->addLayout(sol, 1);
        auto *sag = new QVBoxLayout;
        sag->setSpacing(0);
        for (const QString &satir : barkodSatirlari(b)) {
            QLabel *l = QwUI::etiket(QStringLiteral("barkod"), satir);
            l->setWordWrap(false);
            l->setMaximumWidth(200);
            // A label does not shorten its own text, so it is cut to the same 200 pixels as the
            // maximum width; the tooltip keeps the full line. Change both numbers together.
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
        // Either price right is enough to show the heading, even with no price lines under it;
        // which lines appear was settled by the filter in stokFiyatlariGetir().
        kolon->addWidget(baslikKutusu(QStringLiteral("fiyatlarBasligi"), Static::getLangData("fiyatlar")));
        for (size_t i = 0; i < m_fiyatlar.size(); ++i) {
            const Json &f = m_fiyatlar[i];
            const QString sembol = StokFiyatSatiri::sembol(f);
            // The space is added only behind a symbol, so that a price without one does not start
            // with a blank.
            QWidget *blok = StokFiyatSatiri::blok(f, sembol.isEmpty() ? QString() : sembol + QLatin1Char(' '),
                                                  StokFiyatSatiri::birimAdi(m_birimSatirlari, f));
            blok->setObjectName(QStringLiteral("fiyat%1").arg(i));
            kolon->addWidget(blok);
        }
    }
    // Receives the member m_detayIcerik along with the new content, which is what detaylar() hands
    // out afterwards.
    qwListeIcerigiKoy(m_detayListe, m_detayIcerik, icerik);
}

// ---- Pictures ------------------------------------------------------------------------------

const QStringList &StokDetayPage::resimler() const { return m_resimler->resimler(); }
// The pictures panel owns this state; the page only passes it through, and m_resimler is set for
// the page's whole life by the constructor.
QWidget *StokDetayPage::resimIcerigi() const { return m_resimler->icerik(); }

// The null preset list makes the warehouse page ask the server. The dialog service is a local of
// the coroutine and so lives until the modal closes, and no member is touched after the wait.
QCoro::Task<void> StokDetayPage::depoDurumlariGetir()
{
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    co_await dialogs->showPageInModal(this, new StokDepoDurumPage(m_stok, Json()));
}

// The form gets a copy of the row this page was opened with. A null page is logged and leaves the
// user where he is, which matters because the method is public and can be called with the pencil
// hidden.
void StokDetayPage::duzenle()
{
    QWidget *s = QwSayfaTablosu::sayfa(QStringLiteral("StokEkleGuncellePage"), Json{{"stok", m_stok}});
    if (!s) {
        qWarning().noquote() << "Stok kartı açılamadı.";
        return;
    }
    [[maybe_unused]] auto g = Ortak::navPush(this, s);
}
