/*
 * Builds the pieces that screens share, from the page tree and title bars to labels, buttons and a
 * grid of boxes. The tree takes two steps: treeView turns the rows into a plan, and
 * sayfaAgaciKutusu turns one level of it into lines, calling itself when a line asks for its
 * content. Title bars are found again by object name, so the names sayfaBasligi gives must match
 * those qwSayfaBasligiMetni looks for. New widgets come back without a parent, and the caller has
 * to place them.
 */
#include "qwui.h"
#include "qwsayfabasligi.h"

#include "qwacilirsatir.h"
#include "qwekranikonu.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"

#include <QApplication>
#include <QToolButton>

#include <QFrame>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QScrollArea>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// A missing, null or zero parent makes a top-level page. Zero counts only as a number: the text
// "0" names a parent.
bool ustSayfa(const Json &p)
{
    const auto it = p.find("PARENT_PAGE_ID");
    if (it == p.end() || it->is_null())
        return true;
    return it->is_number() && it->get<double>() == 0;
}

// The key pages are matched by: the number 12 and the text "12" give the same one, so rows that
// differ in type still find each other.
std::string kimlik(const Json &v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

Json sayfaNo(const Json &p)
{
    const auto it = p.find("PAGE_ID");
    return it == p.end() ? Json() : *it;
}

// Which line shows which page, and the lines under each: worked out once from one index
// of the rows by parent, so opening a line only makes widgets. The lines of a level are
// made when its parent first opens: a tree of thousands of pages shows at the cost of its
// top level.
struct SayfaAgaciPlani
{
    struct Dugum
    {
        Json id;
        QString ad;
        bool cocuklu = false; // rows name it as their parent (even if all are shown elsewhere)
        std::vector<int> alt;
    };
    // Nodes refer to each other by index in this vector, which stays good while it grows.
    std::vector<Dugum> dugumler;
    std::vector<int> kok;
};

using SayfaAgaciDizini = std::unordered_map<std::string, std::vector<const Json *>>;

// Places the pages of `liste` (only the top-level ones unless `altSeviye`) under `hedef`,
// depth first, each page once.
void sayfaAgaciPlanla(SayfaAgaciPlani &plan, const SayfaAgaciDizini &dizin, const std::vector<const Json *> &liste,
                      bool altSeviye,
            std::unordered_set<std::string> &gorulen, std::vector<int> &hedef)
{
    static const std::vector<const Json *> bos;
    for (const Json *p : liste) {
        // Only the first list is tested for top-level pages; the recursion passes altSeviye as
        // true, as its rows were found by their parent.
        if (!p->is_object() || (!altSeviye && !ustSayfa(*p)))
            continue;
        Json id = sayfaNo(*p);
        // With altSeviye, pages 1 and 2 that name each other as parent give 1 with 2 under it; met
        // again under 2, page 1 is passed over.
        if (!gorulen.insert(kimlik(id)).second)
            continue; // parents that loop: each page once
        const std::vector<const Json *> *alt = &bos;
        if (!id.is_null())
            if (const auto it = dizin.find(kimlik(id)); it != dizin.end())
                alt = &it->second;
        SayfaAgaciPlani::Dugum d;
        const auto ad = p->find("PAGE_NAME");
        d.ad = ad != p->end() && ad->is_string() ? toQString(ad->get<std::string>()) : QString();
        d.id = std::move(id);
        d.cocuklu = !alt->empty();
        const int no = int(plan.dugumler.size());
        plan.dugumler.push_back(std::move(d));
        hedef.push_back(no);
        // The children are gathered in a list of their own: the recursion adds to dugumler, which
        // may move its nodes, so a reference to this node's alt would not last.
        std::vector<int> altlar;
        sayfaAgaciPlanla(plan, dizin, *alt, true, gorulen, altlar);
        plan.dugumler[size_t(no)].alt = std::move(altlar);
    }
}

QWidget *sayfaAgaciKutusu(const std::shared_ptr<const SayfaAgaciPlani> &plan, const std::vector<int> &dugumler,
                          const QIcon &icon, const QwUI::SonKurucu &trailing, int indexPage)
{
    auto *kutu = new QWidget;
    kutu->setObjectName(QStringLiteral("sayfaAgaci"));
    auto *l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const QPixmap sayfaIkonu = QwEkranIkonu::ikon(QStringLiteral("pages"), QwUI::pembe()).pixmap(24, 24);
    const QPixmap agacIkonu = icon.pixmap(24, 24);
    for (const int no : dugumler) {
        const SayfaAgaciPlani::Dugum &d = plan->dugumler[size_t(no)];
        auto *baslik = new QWidget;
        baslik->setObjectName(QStringLiteral("sayfaBasligi"));
        auto *bl = new QHBoxLayout(baslik);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(8);
        auto *ikon = new QLabel;
        ikon->setObjectName(d.cocuklu ? QStringLiteral("agacIkonu") : QStringLiteral("sayfaIkonu"));
        ikon->setPixmap(d.cocuklu ? agacIkonu : sayfaIkonu);
        bl->addWidget(ikon);
        auto *metin = new QLabel(d.ad);
        metin->setObjectName(QStringLiteral("sayfaAdi"));
        metin->setWordWrap(true);
        bl->addWidget(metin, 1);
        QwAcilirSatir::Secenekler a;
        a.title = baslik;
        a.trailing = trailing ? trailing(d.id, QStringLiteral("PAGE_ID")) : nullptr;
        // At depth 0 left and right get 8 each; at depth 2 the left gets twice girinti plus 8 and
        // the right 16.
        a.padding = QMargins(QwUI::girinti * indexPage + 8, 8, 8 + (indexPage > 0 ? 8 : 0), 8);
        // The lambda shares ownership of the plan, which so outlives treeView for as long as a
        // line can still open.
        if (d.cocuklu)
            a.content = [plan, no, icon, trailing, indexPage]() -> QWidget * {
                return sayfaAgaciKutusu(plan, plan->dugumler[size_t(no)].alt, icon, trailing, indexPage + 1);
            };
        auto *satir = new QwAcilirSatir(std::move(a));
        satir->setObjectName(QStringLiteral("sayfaSatiri"));
        satir->setProperty("girinti", QwUI::girinti * indexPage);
        satir->setProperty("PAGE_ID", QString::fromStdString(kimlik(d.id)));
        l->addWidget(satir);
    }
    return kutu;
}

} // namespace

// `pages` gives the first level; children are sought in `original` when it is given, so `pages`
// may be just a part of the rows. With parentPage set the first level skips the top-level test.
// The plan copies numbers and names, so the rows need to live only during this call.
QWidget *QwUI::treeView(const std::vector<Json> &pages, const QIcon &icon, SonKurucu trailing, int indexPage,
                        const std::vector<Json> *original, bool parentPage)
{
    // One pass over the rows: the children of each parent, in list order.
    SayfaAgaciDizini dizin;
    for (const Json &p : original ? *original : pages) {
        if (!p.is_object())
            continue;
        const auto it = p.find("PARENT_PAGE_ID");
        if (it != p.end() && !it->is_null())
            dizin[kimlik(*it)].push_back(&p);
    }
    auto plan = std::make_shared<SayfaAgaciPlani>();
    std::vector<const Json *> liste;
    liste.reserve(pages.size());
    for (const Json &p : pages)
        liste.push_back(&p);
    std::unordered_set<std::string> gorulen;
    sayfaAgaciPlanla(*plan, dizin, liste, parentPage, gorulen, plan->kok);
    const std::vector<int> kok = plan->kok;
    return sayfaAgaciKutusu(plan, kok, icon, trailing, indexPage);
}

QWidget *QwUI::bekleyen(const QwBeklenenSonuc &durum)
{
    // The result is handed back itself, without a box around it. Waiting goes before an error, and
    // an error before a result; with none of the three the box shows an empty text.
    if (!durum.bekliyor && !durum.hata && durum.sonuc)
        return durum.sonuc;
    auto *kutu = new QWidget;
    auto *l = new QVBoxLayout(kutu);
    auto *metin = new QLabel(durum.bekliyor ? QStringLiteral("Lütfen Bekleyin..") : durum.hata.value_or(QString()));
    metin->setObjectName(durum.bekliyor ? QStringLiteral("bekleyin") : QStringLiteral("hata"));
    metin->setAlignment(Qt::AlignCenter);
    metin->setWordWrap(true);
    if (durum.bekliyor)
        l->setContentsMargins(32, 32, 32, 32);
    l->addWidget(metin, 0, Qt::AlignCenter);
    return kutu;
}

QLabel *QwUI::etiket(const QString &nesneAdi, const QString &metin, const QString &stil)
{
    auto *l = new QLabel(metin);
    l->setObjectName(nesneAdi);
    l->setWordWrap(true);
    if (!stil.isEmpty())
        l->setStyleSheet(stil);
    return l;
}

QLabel *QwUI::baslikCubugu(const QString &metin)
{
    // The colour is read once, when the bar is made: a later change of theme does not reach it.
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *bar = new QLabel(metin);
    bar->setObjectName(QStringLiteral("baslikCubugu"));
    bar->setContentsMargins(16, 14, 16, 14);
    bar->setStyleSheet(QStringLiteral("background:%1;color:white;font-size:18px;font-weight:600;").arg(ana.name()));
    return bar;
}

void QwUI::basligaDugmeler(QWidget *baslikCubugu, std::initializer_list<QWidget *> dugmeler)
{
    // The bar must have a horizontal layout, as sayfaBasligi's has. One without it, such as the
    // plain label of baslikCubugu, is left as it is and the buttons stay with the caller.
    auto *h = qobject_cast<QHBoxLayout *>(baslikCubugu->layout());
    if (!h)
        return;
    h->addStretch(1);
    for (QWidget *d : dugmeler)
        h->addWidget(d);
}

QWidget *QwUI::sayfaBasligi(QWidget *sayfa, const QString &metin, QLabel **baslik, std::function<void()> geri)
{
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("baslikCubugu"));
    bar->setAutoFillBackground(true);
    // A white icon stays seen under the pointer: the hover darkens instead of lightening.
    bar->setStyleSheet(QStringLiteral("#baslikCubugu{background:%1;}"
                                      "#baslikCubugu QToolButton{border:none;border-radius:4px;padding:2px;}"
                                      "#baslikCubugu QToolButton:hover{background:rgba(0,0,0,0.18);}")
                           .arg(ana.name()));
    auto *duzen = new QHBoxLayout(bar);
    duzen->setContentsMargins(4, 8, 8, 8);
    auto *buton = new QToolButton;
    buton->setObjectName(QStringLiteral("geriButonu"));
    buton->setAutoRaise(true);
    buton->setIcon(QwEkranIkonu::ikon(QStringLiteral("arrow_back"), Qt::white, 24));
    buton->setToolTip(Static::getLangData("geri"));
    buton->setAccessibleName(buton->toolTip());
    buton->setIconSize(QSize(24, 24));
    buton->setCursor(Qt::PointingHandCursor);
    // With the page as context the connection ends when the page is destroyed. The navigator is
    // looked up at the click, so the page may enter it after the bar is made; a `geri` that is
    // given replaces the pop.
    QObject::connect(buton, &QToolButton::clicked, sayfa, [sayfa, geri = std::move(geri)] {
        if (geri) {
            geri();
            return;
        }
        if (QevNavigatorState *nav = QevNavigatorState::of(sayfa))
            nav->pop();
    });
    duzen->addWidget(buton);
    auto *etiket = new QLabel(metin);
    etiket->setObjectName(QStringLiteral("baslik"));
    etiket->setStyleSheet(QStringLiteral("color:white;font-size:18px;font-weight:600;"));
    duzen->addWidget(etiket, 1);
    if (baslik)
        *baslik = etiket;
    return bar;
}

// Lets go of a child that may still be at work. The filter and the child's signals are cut first,
// so that losing the focus, hiding and leaving the parent are not reported to the component.
void QwUI::sonraBirak(QWidget *cocuk, QObject *filtre)
{
    if (!cocuk)
        return;
    if (filtre)
        cocuk->removeEventFilter(filtre);
    cocuk->blockSignals(true);
    // It gives up the focus here, where nothing of the component hears it any more; the
    // focus goes nowhere, as when the child is deleted with the component.
    if (QWidget *f = QApplication::focusWidget(); f && (f == cocuk || cocuk->isAncestorOf(f)))
        f->clearFocus();
    cocuk->hide();
    cocuk->setParent(nullptr);
    // Deleted from the event loop, so a call made inside the child's own handler returns to a
    // living object.
    cocuk->deleteLater();
}

QString qwSayfaBasligiMetni(const QWidget *w)
{
    // The search starts at the parent and goes up, and the nearest bar with a title label wins. A
    // bar made by baslikCubugu has no such label inside, so the walk goes on past it. A null `w`
    // gives an empty text.
    for (const QWidget *u = w ? w->parentWidget() : nullptr; u; u = u->parentWidget())
        if (const auto *bar = u->findChild<QWidget *>(QStringLiteral("baslikCubugu"), Qt::FindDirectChildrenOnly))
            if (const auto *l = bar->findChild<QLabel *>(QStringLiteral("baslik")))
                return l->text();
    return QString();
}

QFrame *QwUI::ayrac()
{
    auto *f = new QFrame;
    f->setObjectName(QStringLiteral("ayrac"));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Plain);
    // A plain frame draws its line in the text colour, hence `color` here.
    f->setStyleSheet(QStringLiteral("color:#e0e0e0;"));
    return f;
}

QToolButton *QwUI::ikonDugmesi(const QString &nesneAdi, const QIcon &ikon, const QString &ipucu)
{
    auto *b = new QToolButton;
    b->setObjectName(nesneAdi);
    b->setAutoRaise(true);
    b->setIconSize(QSize(24, 24));
    b->setCursor(Qt::PointingHandCursor);
    // Under the pointer the button darkens a little, so a white icon on a coloured bar
    // stays seen.
    b->setStyleSheet(QStringLiteral("QToolButton{border:none;border-radius:4px;padding:2px;}"
                                    "QToolButton:hover{background:rgba(0,0,0,0.14);}"));
    if (QwEkranIkonu::yedekMi(ikon)) {
        // An icon that is not there: the button says what it does in words.
        b->setText(!ipucu.isEmpty() ? ipucu : nesneAdi);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        b->setIcon(ikon);
    }
    if (!ipucu.isEmpty()) {
        b->setToolTip(ipucu);
        b->setAccessibleName(ipucu);
    }
    return b;
}

QScrollArea *QwUI::kutuIzgarasi(QGridLayout *&izgara, int kenar, int bosluk, int sutun)
{
    auto *alan = new QScrollArea;
    alan->setObjectName(QStringLiteral("kutular"));
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    auto *ic = new QWidget;
    izgara = new QGridLayout(ic);
    izgara->setContentsMargins(kenar, kenar, kenar, kenar);
    izgara->setSpacing(bosluk);
    for (int c = 0; c < sutun; ++c)
        izgara->setColumnStretch(c, 1);
    // While the grid is empty row 0 takes the spare height; kutuEkle then hands that stretch on to
    // the row below the last box.
    izgara->setRowStretch(0, 1);
    alan->setWidget(ic);
    return alan;
}

void QwUI::kutuEkle(QGridLayout *izgara, QWidget *kutu, int sutun)
{
    // The place comes from the number of boxes already there, so the grid must be filled only
    // through here, with the same `sutun`, above zero. With 3 columns and 4 boxes the next goes to
    // row 1, column 1.
    const int sira = izgara->count();
    const int satir = sira / sutun;
    izgara->addWidget(kutu, satir, sira % sutun);
    izgara->setRowStretch(satir, 0);
    // The empty row below takes the spare height, so the boxes stay together at the top.
    izgara->setRowStretch(satir + 1, 1);
}

QVBoxLayout *QwUI::beyazSayfa(QWidget *sayfa)
{
    // Without this a child widget would not paint the palette's window colour.
    sayfa->setAutoFillBackground(true);
    QPalette pal = sayfa->palette();
    pal.setColor(QPalette::Window, Qt::white);
    sayfa->setPalette(pal);
    // The page must not have a layout yet, as a widget takes only one.
    auto *dis = new QVBoxLayout(sayfa);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    return dis;
}
