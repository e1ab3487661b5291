/*
 * Feeds a searchable customer table and turns mouse clicks in two of its columns into saved cards.
 * A search runs `cariler`, whose row store goes into the model through `koy`; the delegate then
 * paints the day and period cells straight from the model's numbers. A click goes through
 * `eventFilter` to `rotaSec` or `periyotSec`, which change one field of a freshly read card and
 * pass it to `kaydet`. `kaydet` waits for the server call and then reloads the list, so a click
 * does not alter the model directly. Code after a wait first checks that the page still exists
 * before it touches members.
 */
#include "rotaduzenlepage.h"

#include "business/bllcarikart.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsqliteisci.h"
#include "classes/static.h"
#include "models/m_clcard.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The order matches `kBasliklar`, which is indexed by these values. `SutunSayisi` must stay last,
// because it serves as the column count.
enum Sutun { Musteri, Il, Ilce, OzelKod, YetkiKodu, Gunler, Siklik, SutunSayisi };
// With the gaps of 4, the seventh box ends 4 + 6 * 132 + 128 = 924 pixels from the cell's left
// edge. In a narrower column the later days are clipped.
constexpr int kGunGenisligi = 128;

const char *const kBasliklar[] = {"Müşteri", "İl", "İlçe", "Özel K.", "Yetki K.", "Sipariş Günleri", "Sipariş Sıklığı"};

// The fields of a listed row that the grid reads, in the query's order.
enum Alan { AlanRef, AlanKod, AlanAd, AlanSehir, AlanIlce, AlanOzelKod, AlanYetkiKodu, AlanGunler, AlanSiklik };
// Must keep the order of `Alan`: `koy` fills `sutunlar` by position here, and the readers index it
// by the enum. A name moved in one list alone would make cells show another field.
const char *const kAlanlar[] = {"LOGICALREF", "CODE", "DEFINITION_", "CITY", "TOWN", "SPECODE", "CYPHCODE", "ORDDAY", "CLORDFREQ"};

// Used for both painting and hit testing, so a click lands on the box that is drawn. In a cell
// whose left edge is at 100, day 2 starts at 100 + 4 + 2 * 132 = 368.
QRect gunAlani(const QRect &hucre, int gun)
{
    return QRect(hucre.left() + 4 + gun * (kGunGenisligi + 4), hucre.top() + 4, kGunGenisligi, hucre.height() - 8);
}

} // namespace

class RotaDuzenleModeli : public QAbstractTableModel
{
public:
    // The rows as the query gave them, column by column: no map per row.
    std::shared_ptr<const QevSatirDeposu> depo = std::make_shared<QevSatirDeposu>();
    // Swaps in a whole new result. The store must not be null, since its columns are looked up at
    // once; `carileriGetir` calls this only with a store it got.
    void koy(std::shared_ptr<const QevSatirDeposu> yeni)
    {
        // The store and the column positions change together inside the reset, so the view does
        // not read new rows through old positions.
        beginResetModel();
        depo = std::move(yeni);
        // Names are resolved once per store, so reading a cell needs only an array index.
        for (size_t k = 0; k < std::size(kAlanlar); ++k)
            sutunlar[k] = depo->sutun(kAlanlar[k]);
        endResetModel();
    }
    size_t satirSayisi() const { return depo->satirSayisi(); }
    // A cell read as the list of maps was read (the kit's readers over the cell's value).
    QString metin(int satir, Alan a) const { return QevAlan::duzMetin(depo->deger(size_t(satir), sutunlar[a])); }
    // A value that cannot be read as a number counts as 0, which the period column shows as period
    // 1.
    qint64 tamsayi(int satir, Alan a) const
    {
        return QevAlan::tamSayiMetinDahil(depo->deger(size_t(satir), sutunlar[a])).value_or(0);
    }
    // A flat table: a valid parent is a cell, and cells have no children.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(satirSayisi()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : SutunSayisi; }
    QVariant data(const QModelIndex &i, int rol) const override
    {
        if (rol != Qt::DisplayRole || !i.isValid())
            return {};
        const int r = i.row();
        switch (i.column()) {
        case Musteri: return metin(r, AlanKod) + QStringLiteral(" - ") + metin(r, AlanAd);
        case Il: return metin(r, AlanSehir);
        case Ilce: return metin(r, AlanIlce);
        case OzelKod: return metin(r, AlanOzelKod);
        case YetkiKodu: return metin(r, AlanYetkiKodu);
        // The day and period columns give no text here; `RotaGunCizici` paints them from
        // `tamsayi`.
        default: return {};
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override
    {
        if (o == Qt::Horizontal && rol == Qt::DisplayRole && s >= 0 && s < SutunSayisi)
            return QString::fromUtf8(kBasliklar[s]);
        return {};
    }

private:
    int sutunlar[std::size(kAlanlar)] = {};
};

// Paints the seven day boxes and the period of a row.
class RotaGunCizici : public QStyledItemDelegate
{
public:
    explicit RotaGunCizici(RotaDuzenleModeli *m, QObject *p) : QStyledItemDelegate(p), m_model(m) {}
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        // The text columns keep the standard painting, fed by `data`.
        if (i.column() != Gunler && i.column() != Siklik) {
            QStyledItemDelegate::paint(p, o, i);
            return;
        }
        const int satir = i.row();
        // The painter is shared between cells, so the clip, pen and brush set below are undone by
        // the `restore` at the end. The clip keeps boxes wider than the column out of its
        // neighbour.
        p->save();
        p->setClipRect(o.rect);
        p->setRenderHint(QPainter::Antialiasing);
        if (i.column() == Gunler) {
            // Turns the stored number into a list of day entries, of which the loop reads the
            // first seven for their `SELECTED` and `NAME`.
            const Json gunler = Ortak::orderDays(m_model->tamsayi(satir, AlanGunler));
            for (int g = 0; g < 7; ++g) {
                const QRect r = gunAlani(o.rect, g);
                p->setPen(QColor(0xE0, 0xE0, 0xE0));
                p->setBrush(Qt::white);
                p->drawRoundedRect(r, 6, 6);
                // A square of 16 pixels, centred vertically. The name starts at 28, which is the
                // margin of 6, the square's 16 and another 6.
                const QRect kutu(r.left() + 6, r.center().y() - 8, 16, 16);
                p->setPen(QwTema::anaRenk());
                p->setBrush(QevAlan::bayrak(gunler[size_t(g)], "SELECTED").value_or(false) ? QwTema::anaRenk() : QColor(Qt::white));
                p->drawRect(kutu);
                p->setPen(QColor(0x21, 0x21, 0x21));
                const QRect metin = r.adjusted(28, 0, -4, 0);
                p->drawText(metin, Qt::AlignVCenter | Qt::AlignLeft,
                            p->fontMetrics().elidedText(QevAlan::duzMetin(gunler[size_t(g)], "NAME"), Qt::ElideRight, metin.width()));
            }
        } else {
            // The list is matched by period, not by the stored frequency: 14 is looked up as ID 2.
            // The prompt text stays when no entry has that ID.
            const qint64 secili = RotaDuzenlePage::siklikPeriyodu(m_model->tamsayi(satir, AlanSiklik));
            QString metin = Static::getLangData("seciniz");
            for (const Json &r : Static::staticListe()["ROTA_HAFTA_TURLERI"])
                if (QevAlan::tamSayi(r, "ID") == secili)
                    metin = QevAlan::duzMetin(r, "NAME");
            p->setPen(QColor(0x19, 0x76, 0xD2));
            // The caption sits at the bottom of the upper half and the value at the top of the
            // lower half, so the two lines meet in the middle of the cell.
            p->drawText(o.rect.adjusted(8, 2, -8, -o.rect.height() / 2), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Periyod"));
            p->setPen(QColor(0x21, 0x21, 0x21));
            p->drawText(o.rect.adjusted(8, o.rect.height() / 2, -8, -2), Qt::AlignLeft | Qt::AlignTop, metin);
        }
        p->restore();
    }

private:
    // Not owned. It must be the table's own model, because `paint` uses the row of the view's
    // index to read from it.
    RotaDuzenleModeli *m_model;
};

RotaDuzenlePage::RotaDuzenlePage(QWidget *parent) : QWidget(parent), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("RotaDuzenlePage"));
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Rota Düzenle")));
    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    // The list is searched on submit, not at each keystroke. The text is read from `m_aranan`, so
    // the argument is not needed.
    s.onSubmit = [this](const QString &) { carileriGetir(); };
    m_arama = new QwSearchBar(s);
    dis->addWidget(m_arama);
    m_model = new RotaDuzenleModeli;
    // `setModel` does not take ownership, so the page is made the parent. The delegate below gets
    // the table as its parent for the same reason.
    m_model->setParent(this);
    m_tablo = new QTableView;
    m_tablo->setObjectName(QStringLiteral("tablo"));
    m_tablo->setModel(m_model);
    m_tablo->setItemDelegate(new RotaGunCizici(m_model, m_tablo));
    m_tablo->setSelectionMode(QAbstractItemView::NoSelection);
    m_tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tablo->verticalHeader()->hide();
    m_tablo->verticalHeader()->setDefaultSectionSize(56);
    m_tablo->horizontalHeader()->setStretchLastSection(false);
    for (int c : {Il, Ilce, OzelKod, YetkiKodu})
        m_tablo->setColumnWidth(c, 96);
    m_tablo->setColumnWidth(Siklik, 156);
    // A table view receives its mouse events on the viewport, so a filter on the table itself
    // would not see the clicks.
    m_tablo->viewport()->installEventFilter(this);
    dis->addWidget(m_tablo, 1);
    // Comes last because it reads `m_aranan` and fills `m_model`, which must both exist by then.
    carileriGetir();
}

// Defined here because the header only forward-declares `QevDialogService`, and deleting it
// through the `unique_ptr` needs the full type.
RotaDuzenlePage::~RotaDuzenlePage() = default;

void RotaDuzenlePage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The day column follows the page's width: a page 1800 wide gives int(967.5) = 967, enough for
    // the 924 pixels of the seven boxes.
    m_tablo->setColumnWidth(Gunler, int(0.5375 * width()));
}

std::shared_ptr<const QevSatirDeposu> RotaDuzenlePage::cariler(const QString &aranan)
{
    // The text goes in as one bound value, used for both columns. The list reads only what
    // the grid shows and the key, into a row store; a change reads the whole card again
    // (`kartOku`).
    const std::string desen = "%" + toStd(aranan) + "%";
    // An empty search gives the pattern `%%`, which matches any name or code that is not null. No
    // match still returns a store, with no rows, as distinct from the null of a failed query.
    auto r = QevSqliteIsci::isciSorgusuDeposu(listeSorgusu(), {Json(desen)});
    if (!r) {
        qWarning().noquote() << "Rota müşterileri okunamadı:" << r.error();
        return nullptr;
    }
    return std::move(*r);
}

std::string RotaDuzenlePage::listeSorgusu()
{
    // The selected names must cover `kAlanlar`, since the model finds its columns by name. The
    // limit is joined as text, but it comes from a number and not from the search box.
    return "select LOGICALREF, CODE, DEFINITION_, CITY, TOWN, SPECODE, CYPHCODE, ORDDAY, CLORDFREQ from M_CLCARD "
           "where (DEFINITION_ LIKE ?1 OR CODE LIKE ?1) AND ACTIVE = 0 LIMIT "
           + std::to_string(BaseRepository::listAmountSetting());
}

// A listed row holds only nine columns, while `kaydet` builds a full `M_CLCARD`, so an edit has to
// start from this card and not from the row.
std::optional<Json> RotaDuzenlePage::kartOku(const Json &satir)
{
    const std::optional<qint64> ref = QevAlan::tamSayiMetinDahil(satir, "LOGICALREF");
    if (!ref)
        return std::nullopt;
    auto r = BllCariKart().getAllWithSpecificQuery("LOGICALREF = ?1", {Json(*ref)}, false);
    // A failed query and a missing card end the same way, and the callers then show the error
    // dialog.
    if (!r || r->empty())
        return std::nullopt;
    return Json((*r)[0]);
}

qint64 RotaDuzenlePage::periyot(const Json &cari)
{
    return siklikPeriyodu(QevAlan::tamSayiMetinDahil(cari, "CLORDFREQ").value_or(0));
}

qint64 RotaDuzenlePage::siklikPeriyodu(qint64 siklik)
{
    // Integer division, so 14 to 20 give 2, and 0 to 6 give 0, which becomes 1. Periods 1 to 4
    // survive the round trip through `rotaSikligiDegistir`: 3 is stored as 21 and read back as 3.
    const qint64 p = siklik / 7;
    return p == 0 ? 1 : p;
}

void RotaDuzenlePage::carileriGetir()
{
    // A query error leaves the list as it was.
    if (auto r = cariler(m_aranan->text()))
        m_model->koy(std::move(r));
}

size_t RotaDuzenlePage::satirSayisi() const { return m_model->satirSayisi(); }

Json RotaDuzenlePage::satir(int satir) const
{
    if (satir < 0 || size_t(satir) >= m_model->satirSayisi())
        return Json::object();
    return m_model->depo->satir(size_t(satir));
}

// `visualRect` follows scrolling and is in viewport coordinates, the same as the mouse position in
// `eventFilter`.
QRect RotaDuzenlePage::gunKutusu(int satir, int gun) const
{
    return gunAlani(m_tablo->visualRect(m_model->index(satir, Gunler)), gun);
}

QRect RotaDuzenlePage::periyotAlani(int satir) const { return m_tablo->visualRect(m_model->index(satir, Siklik)); }

bool RotaDuzenlePage::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_tablo->viewport() && e->type() == QEvent::MouseButtonRelease) {
        const QPoint n = static_cast<QMouseEvent *>(e)->position().toPoint();
        const QModelIndex i = m_tablo->indexAt(n);
        if (i.isValid() && i.column() == Gunler) {
            // The boxes do not overlap, so one click starts at most one change. A click in a gap
            // starts none, but the release is still consumed.
            for (int g = 0; g < 7; ++g)
                if (gunKutusu(i.row(), g).contains(n))
                    QevGorev::baslat(rotaSec(i.row(), g));
            return true;
        }
        if (i.isValid() && i.column() == Siklik) {
            QevGorev::baslat(periyotSec(i.row()));
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

QCoro::Task<void> RotaDuzenlePage::periyotSec(int satir)
{
    if (satir < 0 || size_t(satir) >= satirSayisi())
        co_return;
    // The page may be destroyed while the dialog is open; the pointer then turns null and the
    // coroutine ends without touching members.
    QPointer<RotaDuzenlePage> self(this);
    const Json liste = Static::staticListe()["ROTA_HAFTA_TURLERI"];
    const int simdiki = int(siklikPeriyodu(m_model->tamsayi(satir, AlanSiklik)));
    const int secim = co_await m_dialogs->showRadioAlert(this, QStringLiteral("Periyod"), liste, simdiki);
    // A negative result ends without a write; any other is passed on as the period's ID.
    if (!self || secim < 0)
        co_return;
    co_await rotaSikligiDegistir(satir, secim);
}

QCoro::Task<void> RotaDuzenlePage::rotaSec(int satir, int gun)
{
    if (satir < 0 || size_t(satir) >= satirSayisi() || gun < 0 || gun > 6)
        co_return;
    // The tick is flipped on the stored card and not on the painted row, which may be older.
    std::optional<Json> kart = kartOku(this->satir(satir));
    if (!kart) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    Json kopya = std::move(*kart);
    Json gunler = Ortak::orderDays(QevAlan::tamSayiMetinDahil(kopya, "ORDDAY").value_or(0));
    // A reference into `gunler`, so flipping the flag changes the list that is then packed back
    // into one number. The other days keep their state.
    Json &g = gunler[size_t(gun)];
    g["SELECTED"] = !QevAlan::bayrak(g, "SELECTED").value_or(false);
    kopya["ORDDAY"] = Ortak::orderDaysOfNumber(gunler).value_or(0);
    co_await kaydet(std::move(kopya));
}

QCoro::Task<void> RotaDuzenlePage::rotaSikligiDegistir(int satir, qint64 periyotId)
{
    if (satir < 0 || size_t(satir) >= satirSayisi())
        co_return;
    std::optional<Json> kart = kartOku(this->satir(satir));
    if (!kart) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    Json kopya = std::move(*kart);
    // Periods 1 to 4 become 7, 14, 21 and 28 days. Anything else is stored as 0, which the grid
    // shows as period 1.
    kopya["CLORDFREQ"] = periyotId >= 1 && periyotId <= 4 ? periyotId * 7 : 0;
    co_await kaydet(std::move(kopya));
}

QCoro::Task<void> RotaDuzenlePage::kaydet(Json cari)
{
    // One save at a time: a change made while another is being sent is dropped, not queued.
    if (m_calisiyor)
        co_return;
    QPointer<RotaDuzenlePage> self(this);
    auto kart = M_CLCARD::fromJson(cari);
    if (!kart) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    // Set only after the card has been parsed, so the early return above cannot leave the page
    // locked.
    m_calisiyor = true;
    BllCariKart bll;
    M_CLCARD k = *kart;
    const IslemSonucu cevap = co_await bll.cariEkleGuncelleOnline(std::move(k), this);
    if (!self)
        co_return;
    m_calisiyor = false;
    if (cevap.Sonuc != 1)
        co_await m_dialogs->islemdeHataOlustu();
    // The list is reloaded after success and failure alike. The page is checked again because it
    // may have gone while the error dialog was open.
    if (self)
        carileriGetir();
}
