/*
 * Keeps the document's lines on screen as painted rows, with a live widget row laid over the one
 * being worked in. ciz() reads the display settings from the editor's state, drops the caches they
 * outdate and gives the list its row count; the list then calls back for heights and painting,
 * which both fill a hidden row of the right shape. An index means the same line in DETAYLAR, in
 * m_haritalar and in the list, so ciz() has to follow a change of the lines. Taps and swipe
 * buttons are handed to the page as started tasks.
 */
#include "faturafissatirlistesi.h"

#include "classes/qevalan.h"
#include "classes/static.h"
#include "faturafisdurumu.h"
#include "faturafisislemleripage.h"
#include "faturafissatiri.h"
#include "ui/qwsayfatablosu.h"
#include "models/m_currency_type.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwui.h"

#include <QPushButton>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>
#include "classes/qevgorev.h"

namespace {

// Fire and forget: the operations guard themselves against a page that is gone.
// Keeps a widget and all below it out of the sliding row's tap and drag handling.
void filtredenCikar(QWidget *w, QObject *filtre)
{
    if (!w)
        return;
    // Mouse events go to the innermost widget under the pointer, so a filter left on a child, such
    // as the line edit inside the field, would still see its presses.
    w->removeEventFilter(filtre);
    for (QWidget *c : w->findChildren<QWidget *>())
        c->removeEventFilter(filtre);
}

// A line without a readable key counts as 0, the same fallback the searches through DETAYLAR use,
// so both sides compare alike.
qint64 pkId(const Json &satir) { return QevAlan::tamSayi(satir, "PK_ID").value_or(0); }

} // namespace

FaturaFisSatirListesi::FaturaFisSatirListesi(FaturaFisIslemleriPage *sayfa, QWidget *parent)
    : QWidget(parent), m_sayfa(sayfa)
{
    setObjectName(QStringLiteral("satirListesi"));
    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(0);

    QwModelListesi::Secenekler ls;
    ls.bosNot.clear(); // an empty document shows its own add button
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) { satirCiz(p, alan, i); };
    ls.yukseklik = [this](int i, int genislik) { return yukseklik(i, genislik); };
    ls.onTap = [this](int i, const QPoint &nokta) { dokunuldu(i, nokta); };
    // A promotion line in edit mode can be neither tapped nor swiped.
    ls.eylemler = [this](int i, bool bas) -> QList<QwSlidableAction> {
        if (m_gorunum.duzenlemeModu && promosyon(i))
            return {};
        // Both lists are filled further down in the constructor; the members are read when the
        // lambda is called, so that order does no harm.
        return bas ? m_basEylemleri : m_sonEylemleri;
    };
    ls.onButton = [this](int i, const QString &id) { eylem(i, id); };
    m_liste = new QwModelListesi(std::move(ls), this);
    m_liste->setObjectName(QStringLiteral("satirKaydirma"));
    // A line's height is measured on a filled row: a few dozen per turn.
    m_liste->setBatchSize(25);
    duzen->addWidget(m_liste, 1);

    m_bos = new QWidget(this);
    auto *bosDuzen = new QVBoxLayout(m_bos);
    m_bosEkle = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("add"), QColor(0x03, 0xA9, 0xF4), 24),
                                Static::getLangData("urun_ekle"), m_bos);
    m_bosEkle->setObjectName(QStringLiteral("bosListeEkle"));
    m_bosEkle->setCursor(Qt::PointingHandCursor);
    m_bosEkle->setStyleSheet(QStringLiteral("QPushButton{color:#03A9F4;background:white;border-radius:18px;"
                                            "border:1px solid %1;padding:8px 18px;}")
                                 .arg(QColor::fromRgba(Static::renkGetir().value).name()));
    connect(m_bosEkle, &QPushButton::clicked, this, [this] { m_sayfa->bosListeEkle(); });

    // The swipe actions of every row; the item's prices and card once their pages exist.
    const auto &sayfalar = QwSayfaTablosu::kurucular();
    if (sayfalar.count(FaturaFisIslemleriPage::stokFiyatSayfasi()))
        m_basEylemleri << QwSlidableAction{QStringLiteral("btnFiyat"), Static::getLangData("fiyatlar"),
                                           QwEkranIkonu::ikon(QStringLiteral("money"), Qt::white, 24),
                                           QColor::fromRgba(Static::renkGetir().value).darker(130)};
    if (sayfalar.count(FaturaFisIslemleriPage::stokDetaySayfasi()))
        m_basEylemleri << QwSlidableAction{QStringLiteral("btnBilgi"), QStringLiteral("İncele"),
                                           QwEkranIkonu::ikon(QStringLiteral("info"), Qt::white, 24),
                                           QColor(0xFF, 0x57, 0x22)};
    // The ids given to these actions are the ones eylem() and the live row's handler compare with;
    // an id known to neither does nothing.
    m_sonEylemleri << QwSlidableAction{QStringLiteral("btnSil"), Static::getLangData("sil"),
                                       QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white, 24),
                                       QColor(0xC6, 0x28, 0x28)};
    bosDuzen->addStretch(1);
    bosDuzen->addWidget(m_bosEkle, 0, Qt::AlignCenter);
    bosDuzen->addStretch(1);
    duzen->addWidget(m_bos, 1);
    // Until the first ciz() the empty area stands here. From then on one of the two is visible,
    // and as both have stretch 1 it fills the whole area.
    m_liste->hide();
}

FaturaFisSatirListesi::~FaturaFisSatirListesi() = default;

int FaturaFisSatirListesi::satirSayisi() const { return m_liste->satirSayisi(); }

// Rows get their places from the top down, so a last row with an area means the others have
// theirs. With 60 lines and batches of 25 the last row comes in the third batch. An empty list
// counts as finished.
bool FaturaFisSatirListesi::tamamlandi() const
{
    const int n = m_liste->satirSayisi();
    return n == 0 || !m_liste->visualRect(m_liste->model()->index(n - 1, 0)).isEmpty();
}

// Only live rows are connected; the hidden painting rows have no callbacks. The quantity callbacks
// look the line up by its key when they run, not by an index kept from before, because DETAYLAR
// may have been reloaded since; a line that is gone is skipped. The state object is captured by
// pointer and must outlive the row.
void FaturaFisSatirListesi::satirBagla(FaturaFisSatiri *s)
{
    FaturaFisDurumu *d = m_sayfa->durum();
    // A typed quantity goes into the line of the editor's totals at once; it reaches the
    // database only when it is stored.
    s->miktarDegisti = [d, s](double miktar) {
        const qint64 pk = pkId(s->satir());
        for (M_ORDER_LINE &l : d->toplamlar.DETAYLAR)
            if (l.getInt("PK_ID").value_or(0) == pk) {
                l.set("AMOUNT", miktar);
                break;
            }
    };
    s->miktarKaydet = [this, d, s] {
        const qint64 pk = pkId(s->satir());
        for (const M_ORDER_LINE &l : d->toplamlar.DETAYLAR)
            if (l.getInt("PK_ID").value_or(0) == pk) {
                // Taken from DETAYLAR because that is where miktarDegisti wrote the typed amount.
                QevGorev::baslat(m_sayfa->siparisDetayGuncelle(l.toJson()));
                return;
            }
    };
    s->miktarAdim = [this, s](bool arttir) { QevGorev::baslat(m_sayfa->miktarArttirAzalt(arttir, s->satir())); };
}

FaturaFisSatiri *FaturaFisSatirListesi::cizici(bool duzen, bool promosyon)
{
    // One row per shape, made on first use and then kept, so there are four at most however long
    // the document is.
    std::unique_ptr<FaturaFisSatiri> &c = m_ciziciler[duzen][promosyon];
    if (!c) {
        c = std::make_unique<FaturaFisSatiri>(duzen, promosyon);
        // Has to be set before show(): the row has no parent and would otherwise open as a window
        // of its own. Shown this way it is still polished and laid out like a visible widget.
        c->setAttribute(Qt::WA_DontShowOnScreen);
        // Without a parent the row does not inherit the list's font, and its heights would be
        // measured in another one.
        c->setFont(font());
        c->show();
    }
    return c.get();
}

// Reads the line itself, not its map, so asking for the shape does not force the conversion to
// Json. An index out of range or a missing SITEID gives false.
bool FaturaFisSatirListesi::promosyon(int i) const
{
    const auto &satirlar = m_sayfa->durum()->toplamlar.DETAYLAR;
    return i >= 0 && size_t(i) < satirlar.size() && satirlar[size_t(i)].getInt("SITEID").value_or(0) == 1;
}

// Converts a line at its first use and keeps the map until the next ciz(). The size of m_haritalar
// is checked as well because it dates from the last ciz(), while DETAYLAR may have changed since.
// The returned reference is valid only until ciz() resets the maps; an index out of range gets a
// shared empty object.
const Json &FaturaFisSatirListesi::harita(int i)
{
    static const Json bos = Json::object();
    const auto &satirlar = m_sayfa->durum()->toplamlar.DETAYLAR;
    if (i < 0 || size_t(i) >= satirlar.size() || size_t(i) >= m_haritalar.size())
        return bos;
    std::optional<Json> &h = m_haritalar[size_t(i)];
    if (!h)
        h = satirlar[size_t(i)].toJson();
    return *h;
}

// Looks in two caches before measuring: first by line key, then by the texts the row would show. A
// result found in the second or measured anew is stored under the line key, so the next call for
// the same line and width ends at the first.
int FaturaFisSatirListesi::yukseklik(int i, int genislik)
{
    const Json &h = harita(i);
    const qint64 pk = pkId(h);
    auto it = m_olculer.find(pk);
    // The whole map is compared, so a line changed under the same key is measured again instead of
    // keeping its old height.
    if (it != m_olculer.end() && it->second.genislik == genislik && it->second.harita == h)
        return it->second.yukseklik;
    // A row that shows what a measured one showed (a line stored again, or re-added with
    // its texts unchanged) is of its height: filling and laying out a row is what costs.
    const bool duzen = m_gorunum.duzenlemeModu, promo = promosyon(i);
    // Width and shape stand before the texts because each can change the height: an ordinary line
    // in edit mode at width 400 gets a key starting with "400DS". The other settings need no place
    // in it, as ciz() empties the cache when they change.
    const QString anahtar = QString::number(genislik) + QLatin1Char(duzen ? 'D' : 'N') + QLatin1Char(promo ? 'P' : 'S')
        + FaturaFisSatiri::metinler(h, m_gorunum, duzen, promo).anahtar();
    // Stored heights are at least 2 (a minimum of 1 plus the divider), so 0 can stand for not
    // measured yet.
    int y = m_metinOlculeri.value(anahtar, 0);
    if (y <= 0) {
        FaturaFisSatiri *c = cizici(duzen, promo);
        c->doldur(h, m_gorunum);
        QLayout *l = c->layout();
        // Wrapped text makes the height depend on the width, which the size hint does not take
        // into account.
        y = l && l->hasHeightForWidth() ? l->totalHeightForWidth(genislik) : c->sizeHint().height();
        // With a layout height of 47 and a minimum height of 56 the result is 57.
        y = std::max({y, c->minimumHeight(), 1}) + 1; // and the divider under it
        m_metinOlculeri.insert(anahtar, y);
    }
    m_olculer[pk] = Olcu{h, genislik, y};
    return y;
}

void FaturaFisSatirListesi::satirCiz(QPainter &p, const QRect &alan, int i)
{
    FaturaFisSatiri *c = cizici(m_gorunum.duzenlemeModu, promosyon(i));
    c->doldur(harita(i), m_gorunum);
    // Takes off the divider pixel that yukseklik() added. In an area starting at y 100 with height
    // 57 the row covers 100 to 155 and the divider is drawn at 156.
    const QSize boyut(alan.width(), std::max(1, alan.height() - 1));
    if (c->size() != boyut)
        c->resize(boyut);
    // Layout changes normally wait for the event loop, but the row is drawn right now and must
    // already be arranged for this line's texts.
    if (QLayout *l = c->layout())
        l->activate();
    p.save();
    p.translate(alan.topLeft());
    // Only the children are drawn, without the row's own background, so what the list painted
    // under the row stays visible.
    c->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.restore();
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
}

void FaturaFisSatirListesi::dokunuldu(int i, const QPoint &nokta)
{
    if (m_gorunum.duzenlemeModu) {
        if (promosyon(i))
            return;
        // The tapped row comes alive: a tap on its buttons steps the quantity, anywhere
        // else it puts the cursor into the quantity field.
        FaturaFisSatiri *s = canliYap(i);
        if (!s)
            return;
        // The tap was taken by the painted list before the live row existed, so it is passed on by
        // hand. childAt() gives the innermost widget, which may lie inside a button, hence the
        // ancestor test.
        QWidget *hedef = s->childAt(nokta);
        for (QToolButton *b : {s->arttirButonu(), s->azaltButonu()})
            if (b && hedef && (hedef == b || b->isAncestorOf(hedef))) {
                b->click();
                return;
            }
        if (QwInputFieldV2 *m = s->miktarAlani())
            if (QLineEdit *le = m->lineEdit()) {
                le->setFocus(Qt::MouseFocusReason);
                // With everything selected, the first typed digit replaces the old quantity.
                le->selectAll();
            }
        return;
    }
    QevGorev::baslat(m_sayfa->satirDetayAc(harita(i)));
}

void FaturaFisSatirListesi::eylem(int i, const QString &id)
{
    // A copy, since a started task may lead to a redraw that resets the maps harita() refers to.
    const Json l = harita(i);
    if (id == QLatin1String("btnFiyat"))
        QevGorev::baslat(m_sayfa->fiyatlariAc(l));
    else if (id == QLatin1String("btnBilgi"))
        QevGorev::baslat(m_sayfa->urunDetay(QevAlan::tamSayi(l, "STOCKREF").value_or(0)));
    else if (id == QLatin1String("btnSil"))
        QevGorev::baslat(m_sayfa->detaySil(pkId(l)));
}

// Reuses the live row when it already belongs to this line in this shape, otherwise builds a new
// one. Returns null when the index is out of range or the list gives the row no area, so callers
// have to check.
FaturaFisSatiri *FaturaFisSatirListesi::canliYap(int i)
{
    if (i < 0 || i >= satirSayisi())
        return nullptr;
    const Json &h = harita(i);
    const bool duzen = m_gorunum.duzenlemeModu;
    const bool promo = promosyon(i);
    const QRect alan = m_liste->satirAlani(i, true);
    if (alan.isEmpty())
        return nullptr;
    // m_canliSatir is a plain pointer and is used only after m_canli, which turns null when the
    // wrapper is destroyed, has been tested. Refilling the same widget instead of replacing it
    // lets a field being typed in keep its focus.
    if (m_canli && m_liste->ustteki() == m_canli && m_canliPk == pkId(h) && m_canliDuzen == duzen &&
        m_canliPromosyon == promo) {
        m_canliSatir->doldur(h, m_gorunum);
        m_liste->ustuneKoy(i, m_canli, QRect(0, 0, alan.width(), alan.height() - 1));
        return m_canliSatir;
    }
    auto *satir = new FaturaFisSatiri(duzen, promo);
    satirBagla(satir);
    satir->doldur(h, m_gorunum);
    QwSlidableListView::Secenekler s;
    // The sliding list is used here for a single row: its one entry is an empty placeholder and
    // the content comes from child. The handlers therefore ignore the Json they are given and ask
    // the row, which holds the right line after a refill too.
    s.rows = {Json::object()};
    s.index = 0;
    s.child = satir;
    if (!(duzen && promo)) {
        s.startActions = m_basEylemleri;
        s.endActions = m_sonEylemleri;
        s.onTap = [this, satir](const Json &) { QevGorev::baslat(m_sayfa->satirDetayAc(satir->satir())); };
        s.onButton = [this, satir](const Json &, const QString &id) {
            const Json l = satir->satir();
            if (id == QLatin1String("btnFiyat"))
                QevGorev::baslat(m_sayfa->fiyatlariAc(l));
            else if (id == QLatin1String("btnBilgi"))
                QevGorev::baslat(m_sayfa->urunDetay(QevAlan::tamSayi(l, "STOCKREF").value_or(0)));
            else if (id == QLatin1String("btnSil"))
                QevGorev::baslat(m_sayfa->detaySil(pkId(l)));
        };
    }
    auto *kayan = new QwSlidableListView(std::move(s));
    kayan->setObjectName(QStringLiteral("kayanSatir"));
    // Covers the painted row underneath, which would otherwise show through.
    kayan->setAutoFillBackground(true);
    // The quantity field and its buttons take their own clicks.
    if (duzen && !promo) {
        filtredenCikar(satir->miktarAlani(), kayan);
        filtredenCikar(satir->arttirButonu(), kayan);
        filtredenCikar(satir->azaltButonu(), kayan);
    }
    // Set together, so that the reuse test and ciz() compare the key and shape of the very wrapper
    // in m_canli.
    m_canli = kayan;
    m_canliSatir = satir;
    m_canliPk = pkId(h);
    m_canliDuzen = duzen;
    m_canliPromosyon = promo;
    m_liste->ustuneKoy(i, kayan, QRect(0, 0, alan.width(), alan.height() - 1));
    return satir;
}

FaturaFisSatiri *FaturaFisSatirListesi::satir(int i) { return canliYap(i); }

// canliYap() has to come first, as it is what makes m_canli the wrapper of this row.
QwSlidableListView *FaturaFisSatirListesi::kayanSatir(int i) { return canliYap(i) ? m_canli.data() : nullptr; }

void FaturaFisSatirListesi::ciz()
{
    FaturaFisDurumu *d = m_sayfa->durum();
    std::vector<M_ORDER_LINE> &satirlar = d->toplamlar.DETAYLAR;
    const bool bos = satirlar.empty();
    m_bos->setVisible(bos);
    m_liste->setVisible(!bos);

    FaturaFisSatirGorunumu g;
    g.fiyatGor = FaturaFisDurumu::fiyatGorebilir();
    g.duzenlemeModu = d->duzenlemeModu;
    g.kdvDahil = d->kdvDahilGorunum == 1;
    g.okutmaMiktariGoster = QevAlan::bayrak(Static::ayarlarJson(), "OKUTMA_MIKTARI_GOSTER").value_or(false);
    g.secilenDoviz = d->belgeDovizi.is_object() ? d->belgeDovizi : Json::object();
    const M_CURRENCY_TYPE &yerel = Static::yerelParaBirimiDovizObje();
    g.yerelSimge = toQString(yerel.getText("DovizSimge").value_or(""));
    g.yerelDovizTipi = yerel.getInt("DovizTipi").value_or(0);
    // Compared before m_gorunum is overwritten. A changed setting, such as the price right or edit
    // mode, can alter what the rows show, so no measured height is kept.
    if (!(g == m_gorunum)) {
        m_olculer.clear();
        m_metinOlculeri.clear();
    }
    m_gorunum = g;

    // Written into the state's own lines before any map is made from them, so the maps carry a
    // number here.
    for (M_ORDER_LINE &satir : satirlar)
        if (!satir.getReal("SATIR_ISKONTO_TOPLAM"))
            satir.set("SATIR_ISKONTO_TOPLAM", 0.0);
    m_haritalar.assign(satirlar.size(), std::nullopt);
    // Heights of lines that are gone are forgotten.
    if (m_olculer.size() > 2 * satirlar.size() + 64)
        m_olculer.clear();
    // These outlive an empty list (all lines deleted and added back); a few thousand
    // texts at most are kept.
    if (size_t(m_metinOlculeri.size()) > std::max<size_t>(4 * satirlar.size(), 2048))
        m_metinOlculeri.clear();

    // The live row follows its line; it goes when the line or its shape has gone.
    int canliYer = -1;
    // Searched by key because added or deleted lines can move the live row's line to another
    // index.
    if (m_canli && m_liste->ustteki() == m_canli)
        for (size_t i = 0; i < satirlar.size(); ++i)
            if (satirlar[i].getInt("PK_ID").value_or(0) == m_canliPk) {
                canliYer = int(i);
                break;
            }
    const bool canliKalir = canliYer >= 0 && m_canliDuzen == g.duzenlemeModu && m_canliPromosyon == promosyon(canliYer);
    // With an unchanged count the live row can stay even if its line has moved, since canliYap()
    // refills it and puts it in its new place. With another count it is let go, whatever its line
    // or shape.
    if (int(satirlar.size()) == m_liste->satirSayisi()) {
        m_liste->satirlariYenile();
        if (canliKalir) {
            canliYap(canliYer);
        } else {
            m_liste->usttekiniKaldir();
            m_canli = nullptr;
        }
    } else {
        m_liste->setSatirSayisi(int(satirlar.size()));
        m_canli = nullptr;
    }
    m_liste->viewport()->update();
}
