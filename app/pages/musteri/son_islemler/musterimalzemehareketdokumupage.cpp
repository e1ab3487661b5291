/*
 * Shows one customer's item movements in one of two forms chosen by the page's type: 5 gives a
 * list of expandable items with their lines beneath, 6 a table of items by month. The constructor
 * draws an empty body and starts the first request; submitting the search starts another. An
 * answer is turned into titles and line ranges by hazirla on a worker thread, then satirlariKoy
 * stores the result and redraws the body from it. Item boxes are added in batches as the user
 * scrolls, and table cells are formatted only when the view asks for them. A request counter keeps
 * a late answer from replacing a newer one.
 */
#include "musterimalzemehareketdokumupage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevicliste.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "musterisonislemlerback.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>
#include <array>

namespace {

// Column names in the summary rows. The order must match kAyAnahtarlari, because cells and
// headings are paired only by position.
constexpr std::array<const char *, 12> kAylar{"OCAK",   "SUBAT", "MART",  "NISAN", "MAYIS",  "HAZIRAN",
                                              "TEMMUZ", "AGUSTOS", "EYLUL", "EKIM",  "KASIM", "ARALIK"};
constexpr std::array<const char *, 12> kAyAnahtarlari{"ocak",   "subat",   "mart",  "nisan", "mayis", "haziran",
                                                      "temmuz", "agustos", "eylul", "ekim",  "kasim", "aralik"};

// A field of a map row, as the readers take it.
struct HaritaAlani
{
    // Held by reference, so the row must outlive this reader; the callers here use it within a
    // single call.
    const Json &satir;
    const Json &operator()(std::string_view ad) const { return QevAlan::deger(satir, ad); }
};
// A field of a stored row, as the decoder would give it (one value at a time: each is
// read before the next is asked for).
struct DepoAlani
{
    const QevSatirDeposu &depo;
    size_t satir;
    // The returned reference points here, so a second lookup overwrites the first value. Mutable
    // because the lookup is const.
    mutable Json tampon;
    const Json &operator()(std::string_view ad) const
    {
        depo.degerYaz(satir, depo.sutun(ad), tampon);
        return tampon;
    }
};

// A missing or unreadable amount is formatted as 0, so the cell is never left out and later
// columns don't shift.
template <class Alan>
QString para(const Alan &alan, std::string_view ad)
{
    return Ortak::formatMoney(QevAlan::ondalikMetinDahil(alan(ad)).value_or(0.0));
}

// Makes the five cells of one line in the order of detayBasliklari. With AMOUNT 3, PRICE 200 and
// DISCOUNT 10 the discounted price is 200 * (1 - 10 / 100) = 180 and the last cell 180 * 3 = 540.
// A date that can't be read leaves its cell empty.
template <class Alan>
QStringList detayHucreleriOku(const Alan &alan)
{
    QString tarih;
    if (const auto gun = Ortak::shortDate(QevAlan::duzMetin(alan("DATE_"))))
        tarih = Ortak::formatDatetime(*gun, QStringLiteral("dd/MM/yyyy"));
    // Each field becomes a plain number before the next is asked for, as the one-value buffer of
    // DepoAlani requires.
    const double miktar = QevAlan::ondalikMetinDahil(alan("AMOUNT")).value_or(0.0);
    const double fiyat = QevAlan::ondalikMetinDahil(alan("PRICE")).value_or(0.0);
    const double iskonto = QevAlan::ondalikMetinDahil(alan("DISCOUNT")).value_or(0.0);
    const double indirimli = fiyat * (1 - iskonto / 100);
    return {tarih, Ortak::formatMoney(miktar) + QStringLiteral(" x ") + Ortak::formatMoney(fiyat),
            QStringLiteral("%") + Ortak::formatMoney(iskonto), Ortak::formatMoney(indirimli),
            Ortak::formatMoney(indirimli * miktar)};
}

// Makes 14 cells: name with unit at index 0, the months at 1 to 12 and the row's total at 13. The
// summary table highlights column 13, so a change of the layout must change that number too.
template <class Alan>
QStringList ozetHucreleriOku(const Alan &alan)
{
    QStringList h;
    h.reserve(14);
    h << QevAlan::duzMetin(alan("NAME")) + QStringLiteral(" / ") + QevAlan::duzMetin(alan("UNITLINE_NAME"));
    for (const char *ay : kAylar)
        h << para(alan, ay);
    h << para(alan, "AY_TOPLAMLARI");
    return h;
}

// One line's share of its item's title: its quantity (read as a typed amount) and price
// × quantity.
template <class Alan>
void toplamaEkle(const Alan &alan, MusteriMalzemeHareketDokumuPage::Toplam &t)
{
    const double miktar = Ortak::inputFormatMoney(alan("AMOUNT"));
    t.miktar += miktar;
    // DISCOUNT takes no part here: a line of 3 at 200 adds 600 to the title's total whatever its
    // discount.
    t.tutar += QevAlan::ondalikMetinDahil(alan("PRICE")).value_or(0.0) * miktar;
}

// The same from a stored line, its columns looked up once: a number is read as it stands,
// anything else as its value.
void toplamaEkle(const QevSatirDeposu &d, size_t satir, int miktarSutunu, int fiyatSutunu, Json &tampon,
                 MusteriMalzemeHareketDokumuPage::Toplam &t)
{
    // Both reads share tampon, so the quantity must be turned into a number before the price is
    // read.
    const auto oku = [&](int sutun) -> const Json & {
        const QevSatirDeposu::Hucre h = d.hucre(satir, sutun);
        if (h.tur == QevSatirDeposu::Tur::Tamsayi)
            tampon = double(h.tamsayi);
        else if (h.tur == QevSatirDeposu::Tur::Gercek)
            tampon = h.gercek;
        else
            d.degerYaz(satir, sutun, tampon);
        return tampon;
    };
    const double miktar = Ortak::inputFormatMoney(oku(miktarSutunu));
    t.miktar += miktar;
    t.tutar += QevAlan::ondalikMetinDahil(oku(fiyatSutunu)).value_or(0.0) * miktar;
}

// Builds "name  (quantity - unit)  (total)", both for map rows and for stored rows, so the two
// routes give the same title.
QString baslikOku(const QString &ad, const QString &birim, const MusteriMalzemeHareketDokumuPage::Toplam &t)
{
    return ad + QStringLiteral("  (") + Ortak::formatMoney(t.miktar) + QStringLiteral(" - ") + birim
           + QStringLiteral(")  (") + Ortak::formatMoney(t.tutar) + QLatin1Char(')');
}

// A table over stored rows (the rows [ilk, ilk + adet) of the store) whose cells are
// written when they are shown.
class MetinTablosu final : public QAbstractTableModel
{
public:
    using Hucreler = QStringList (*)(const QevSatirDeposu &, size_t);
    // A null store forces the row count to 0, so data() never reaches the point where it
    // dereferences the store.
    MetinTablosu(std::shared_ptr<const QevSatirDeposu> satirlar, size_t ilk, size_t adet, QStringList basliklar,
                 Hucreler hucreler, int vurgulu, QObject *parent)
        : QAbstractTableModel(parent), m_satirlar(std::move(satirlar)), m_ilk(ilk), m_adet(m_satirlar ? adet : 0),
          m_basliklar(std::move(basliklar)), m_hucreler(hucreler), m_vurgulu(vurgulu)
    {
    }
    // The table is flat: a valid parent has no children, as Qt's model contract expects of a
    // table.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_adet); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_basliklar.size()); }
    QVariant data(const QModelIndex &i, int rol) const override
    {
        if (!i.isValid() || i.row() >= rowCount())
            return {};
        if (rol == Qt::DisplayRole) {
            // The cell function builds a whole row at once while the view asks cell by cell, so
            // the last row is kept. Without this a 14-column row would be built 14 times. The
            // cache needs no reset because the model reads a const store and a new load gets a new
            // model.
            if (m_onbellekSatir != i.row()) {
                m_onbellek = m_hucreler(*m_satirlar, m_ilk + size_t(i.row()));
                m_onbellekSatir = i.row();
            }
            return i.column() < m_onbellek.size() ? m_onbellek[i.column()] : QString();
        }
        // A highlight of -1 matches no column, since a valid index has a column of 0 or more.
        if (i.column() == m_vurgulu) {
            if (rol == Qt::ForegroundRole)
                return QColor(0xE6, 0x4A, 0x19); // deep orange
            if (rol == Qt::FontRole) {
                QFont f;
                f.setBold(true);
                return f;
            }
        }
        return {};
    }
    QVariant headerData(int bolum, Qt::Orientation yon, int rol) const override
    {
        if (yon == Qt::Horizontal && rol == Qt::DisplayRole && bolum < m_basliklar.size())
            return m_basliklar[bolum];
        if (yon == Qt::Horizontal && rol == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }

private:
    // Shared ownership: a replaced table lives until its deferred deletion, after the page has
    // already let go of the old rows.
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    // First row in the store and number of rows. Many detail models can share one store, each
    // seeing only its own item's range.
    size_t m_ilk, m_adet;
    QStringList m_basliklar;
    Hucreler m_hucreler;
    int m_vurgulu;
    mutable int m_onbellekSatir = -1;
    mutable QStringList m_onbellek;
};

QTableView *tabloGorunumu(QAbstractTableModel *model, int ilkGenislik, int genislik)
{
    auto *t = new QTableView;
    t->setModel(model);
    // setModel doesn't take ownership, so the view is made the model's parent and both are
    // destroyed together.
    model->setParent(t);
    t->verticalHeader()->setVisible(false);
    // Fixed row heights are what detayTablosu relies on when it computes a table's height from the
    // row count.
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setWordWrap(false);
    t->setAlternatingRowColors(true);
    QHeaderView *h = t->horizontalHeader();
    h->setDefaultSectionSize(genislik);
    h->setStretchLastSection(true);
    // Set after the default section size, which would otherwise resize this column as well.
    t->setColumnWidth(0, ilkGenislik);
    return t;
}

} // namespace

// Builds the header, the search bar and the body, then starts the first load. An invalid simdi
// means the current time; the period searched ends there and starts aralikSaniye seconds earlier,
// and stays fixed while the page lives.
MusteriMalzemeHareketDokumuPage::MusteriMalzemeHareketDokumuPage(Json cari, int tur, QDateTime simdi, QWidget *parent)
    : QWidget(parent), m_cari(std::move(cari)), m_tur(tur),
      m_back(std::make_unique<MusteriSonIslemlerBack>())
{
    setObjectName(QStringLiteral("MusteriMalzemeHareketDokumuPage"));
    m_tarih2 = simdi.isValid() ? simdi : QDateTime::currentDateTime();
    m_tarih1 = m_tarih2.addSecs(-aralikSaniye);

    auto *dis = QwUI::beyazSayfa(this);
    const QString baslik =
        Static::getLangData(m_tur == 5 ? "malzeme_hareket_dokumu" : "aylara_gore_satinalma_ozeti");
    QWidget *cubuk = QwUI::sayfaBasligi(this, baslik, &m_baslik);
    // The customer's title in a smaller, paler line under the page's title.
    if (auto *kolon = m_baslik->parentWidget() ? m_baslik->parentWidget()->layout() : nullptr) {
        auto *iki = new QWidget;
        auto *v = new QVBoxLayout(iki);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        // The position is read before the title is removed, so that the wrapper with both lines
        // can take the same place.
        const int yer = kolon->indexOf(m_baslik);
        kolon->removeWidget(m_baslik);
        v->addWidget(m_baslik);
        m_altBaslik = QwUI::etiket(QStringLiteral("altBaslik"), QevAlan::duzMetin(m_cari, "DEFINITION_"),
                                   QStringLiteral("color:rgba(255,255,255,180);font-size:12px;"));
        v->addWidget(m_altBaslik);
        // Only a box layout can insert at a position; in any other layout the wrapper goes to the
        // end.
        if (auto *box = qobject_cast<QBoxLayout *>(kolon))
            box->insertWidget(yer, iki, 1);
        else
            kolon->addWidget(iki);
    }
    dis->addWidget(cubuk);

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler ara;
    ara.controller = m_aranan;
    QPointer<MusteriMalzemeHareketDokumuPage> ben(this);
    ara.onSubmit = [ben](const QString &) {
        // The returned task is dropped on purpose of the call: the coroutine carries on by itself
        // and shows its own result.
        if (ben)
            [[maybe_unused]] auto t = ben->malzemeHareketDokumuGetir();
    };
    m_arama = new QwSearchBar(ara);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);

    m_govde = new QVBoxLayout;
    m_govde->setContentsMargins(0, 0, 0, 0);
    dis->addLayout(m_govde, 1);
    // Draws the body before any answer: an empty list or a table with headings only. For a type
    // other than 5 and 6 the waiting text stays.
    govdeyiCiz();

    // Must come after the search controller is made, because the request reads its text at once.
    [[maybe_unused]] auto t = malzemeHareketDokumuGetir();
}

MusteriMalzemeHareketDokumuPage::~MusteriMalzemeHareketDokumuPage() = default;

// A customer that isn't an object becomes an empty one, whose missing LOGICALREF is later sent as
// -1. A missing type becomes 5.
MusteriMalzemeHareketDokumuPage *MusteriMalzemeHareketDokumuPage::argumanlardan(const Json &a)
{
    const Json &cari = QevAlan::deger(a, "cari");
    return new MusteriMalzemeHareketDokumuPage(cari.is_object() ? cari : Json::object(),
                                               int(QevAlan::tamSayiMetinDahil(a, "tur").value_or(5)));
}

// Gives null for an index whose box hasn't been made yet, not only for one past the last item,
// since boxes come in batches.
QwAcilirSatir *MusteriMalzemeHareketDokumuPage::kutu(int i) const
{
    return i >= 0 && i < int(m_kutular.size()) ? m_kutular[size_t(i)].data() : nullptr;
}

// Sums the lines in DETAILS; a row without such a list gives zero totals.
MusteriMalzemeHareketDokumuPage::Toplam MusteriMalzemeHareketDokumuPage::toplamlar(const Json &satir)
{
    Toplam t;
    const Json &detaylar = QevAlan::deger(satir, "DETAILS");
    if (!detaylar.is_array())
        return t;
    for (const Json &d : detaylar)
        toplamaEkle(HaritaAlani{d}, t);
    return t;
}

QString MusteriMalzemeHareketDokumuPage::baslikMetni(const Json &satir)
{
    return baslikOku(QevAlan::duzMetin(satir, "NAME"), QevAlan::duzMetin(satir, "UNITLINE_NAME"), toplamlar(satir));
}

QStringList MusteriMalzemeHareketDokumuPage::detayHucreleri(const Json &d) { return detayHucreleriOku(HaritaAlani{d}); }

QStringList MusteriMalzemeHareketDokumuPage::detayHucreleri(const QevSatirDeposu &detaylar, size_t satir)
{
    return detayHucreleriOku(DepoAlani{detaylar, satir, {}});
}

QStringList MusteriMalzemeHareketDokumuPage::ozetHucreleri(const Json &satir) { return ozetHucreleriOku(HaritaAlani{satir}); }

QStringList MusteriMalzemeHareketDokumuPage::ozetHucreleri(const QevSatirDeposu &satirlar, size_t satir)
{
    return ozetHucreleriOku(DepoAlani{satirlar, satir, {}});
}

// Prepares all that the body needs from a reply without touching the page, so it can run on a
// worker. For type 5 it writes a title per item and the bounds of each item's lines; other types
// keep only the rows.
MusteriMalzemeHareketDokumuPage::Yukleme MusteriMalzemeHareketDokumuPage::hazirla(
    std::shared_ptr<const QevSatirDeposu> urunler, int tur)
{
    Yukleme y;
    // An empty store stands in for null, so the code below can dereference it.
    if (!urunler)
        urunler = std::make_shared<const QevSatirDeposu>();
    y.urunler = std::move(urunler);
    if (tur != 5)
        return y;
    const QevSatirDeposu &u = *y.urunler;
    const size_t n = u.satirSayisi();
    auto detaylar = std::make_shared<QevSatirDeposu>();
    // One entry more than the items: item i owns the lines from entry i up to entry i + 1. Items
    // with 2, 0 and 3 lines give 0, 2, 2, 5, so the second item's range 2 to 2 is empty.
    y.ilkDetay.reserve(n + 1);
    y.basliklar.reserve(qsizetype(n));
    const int ad = u.sutun("NAME"), birim = u.sutun("UNITLINE_NAME"), dt = u.sutun("DETAILS");
    // The lines read in the reply's decode, one item's after the other's (a reply's rows);
    // else (the program's own rows) each item's list text read into a store of lines.
    const std::shared_ptr<const QevSatirDeposu> okunan = u.icSatirlar();
    // In the second case this refers to the store still being filled, so lines appended in the
    // loop are visible through it.
    const QevSatirDeposu &satirlar = okunan ? *okunan : *detaylar;
    const int miktar = okunan ? satirlar.sutun("AMOUNT") : -1, fiyat = okunan ? satirlar.sutun("PRICE") : -1;
    Json tampon;
    for (size_t i = 0; i < n; ++i) {
        size_t ilk = 0, son = 0;
        if (okunan) {
            std::tie(ilk, son) = u.icAralik(i);
        } else {
            // Anything but a list of lines leaves the item none, as it would show.
            ilk = detaylar->satirSayisi();
            const QevSatirDeposu::Hucre h = u.hucre(i, dt);
            if (h.tur == QevSatirDeposu::Tur::Liste)
                QevIcListe::depoyaEkle(*detaylar, h.metin);
            son = detaylar->satirSayisi();
        }
        y.ilkDetay.push_back(uint32_t(ilk));
        Toplam t;
        // The store being filled can gain columns with each item's lines, so its columns are
        // looked up again per item; those of a finished store are looked up once.
        const int m = okunan ? miktar : detaylar->sutun("AMOUNT"), f = okunan ? fiyat : detaylar->sutun("PRICE");
        for (size_t k = ilk; k < son; ++k)
            toplamaEkle(satirlar, k, m, f, tampon, t);
        u.degerYaz(i, ad, tampon);
        // Copied to text before the unit is read into the same buffer.
        const QString adMetni = QevAlan::duzMetin(tampon);
        u.degerYaz(i, birim, tampon);
        y.basliklar << baslikOku(adMetni, QevAlan::duzMetin(tampon), t);
    }
    // The closing bound is the end of the last item's lines, or 0 without items. Without it the
    // last item would have no end.
    y.ilkDetay.push_back(uint32_t(n ? (okunan ? u.icAralik(n - 1).second : detaylar->satirSayisi()) : 0));
    if (okunan) {
        y.detaylar = okunan;
    } else {
        detaylar->sikistir();
        y.detaylar = std::move(detaylar);
    }
    return y;
}

QStringList MusteriMalzemeHareketDokumuPage::detayBasliklari()
{
    return {Static::getLangData("tarih"), Static::getLangData("miktar") + QLatin1Char('/') + Static::getLangData("fiyat"),
            Static::getLangData("indirim"), Static::getLangData("indirimli_fiyat"), Static::getLangData("genel_toplam")};
}

// Gives 14 headings that must stay in step with the cells of ozetHucreleriOku.
QStringList MusteriMalzemeHareketDokumuPage::ozetBasliklari()
{
    QStringList b{Static::getLangData("aciklama") + QLatin1Char('/') + Static::getLangData("bitim")};
    for (const char *ay : kAyAnahtarlari)
        b << Static::getLangData(ay);
    b << Static::getLangData("toplam");
    return b;
}

// Asks for the rows, prepares them on a worker and shows them. The page may be destroyed, or a new
// search started, during either wait, so both are checked after each one.
QCoro::Task<void> MusteriMalzemeHareketDokumuPage::malzemeHareketDokumuGetir()
{
    QPointer<MusteriMalzemeHareketDokumuPage> self(this);
    // The highest number marks the newest request; an answer holding a lower one is not shown.
    const quint64 no = ++m_istek;
    const qint64 cari = QevAlan::tamSayiMetinDahil(m_cari, "LOGICALREF").value_or(-1);
    auto istek = m_back->malzemeHareketDokumuGetir(m_tur, cari, m_aranan->text(), m_tarih1, m_tarih2);
    std::shared_ptr<const QevSatirDeposu> gelen = co_await std::move(istek);
    if (!self)
        co_return;
    std::optional<Yukleme> yukleme;
    if (gelen && no == m_istek) {
        // The titles and the lines on a worker: they grow with the reply.
        const int tur = m_tur;
        // Captures copies and not the page, so the worker stays independent of the page's
        // lifetime. The shared pointer keeps the rows alive meanwhile.
        const auto is = [gelen, tur] { return hazirla(gelen, tur); };
        QFuture<Yukleme> f = QtConcurrent::run(is);
        Yukleme y = co_await f;
        yukleme = std::move(y);
        if (!self)
            co_return;
    }
    // Counts every request that ends while the page lives, including one that brought no rows or
    // was overtaken.
    ++m_yuklemeler;
    // A search asked again meanwhile shows the newer answer.
    if (yukleme && no == m_istek)
        satirlariKoy(std::move(*yukleme));
}

void MusteriMalzemeHareketDokumuPage::satirlariKoy(Yukleme yukleme)
{
    m_yukleme = std::move(yukleme);
    govdeyiCiz();
}

// Does the preparation directly on the calling thread. Anything but an array is shown as an empty
// result.
void MusteriMalzemeHareketDokumuPage::satirlariKoy(const Json &satirlar)
{
    std::shared_ptr<const QevSatirDeposu> depo;
    if (satirlar.is_array())
        depo = QevSatirDeposu::haritalardan(satirlar.get_ref<const Json::array_t &>());
    satirlariKoy(hazirla(std::move(depo), m_tur));
}

// Replaces the whole body with one built from m_yukleme. The old content is hidden at once and
// deleted later by the event loop.
void MusteriMalzemeHareketDokumuPage::govdeyiCiz()
{
    if (m_icerik) {
        m_govde->removeWidget(m_icerik);
        m_icerik->hide();
        m_icerik->deleteLater();
    }
    // sonrakiKutular continues from the size of this list, so it must be empty for the new body to
    // start at item 0.
    m_kutular.clear();
    m_kaydirma = nullptr;
    m_kolon = nullptr;
    m_ozet = nullptr;

    if (m_tur == 5) {
        m_kaydirma = new QScrollArea;
        m_kaydirma->setObjectName(QStringLiteral("kutular"));
        m_kaydirma->setFrameShape(QFrame::NoFrame);
        m_kaydirma->setWidgetResizable(true);
        auto *kolon = new QWidget;
        m_kolon = new QVBoxLayout(kolon);
        m_kolon->setContentsMargins(0, 0, 0, 0);
        m_kolon->setSpacing(0);
        // The stretch stays last and keeps a short list at the top; boxes are inserted before it.
        m_kolon->addStretch(1);
        m_kaydirma->setWidget(kolon);
        connect(m_kaydirma->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { kutulariGerekirseEkle(); });
        // The range changes as new boxes are laid out, which asks for another batch until the view
        // is filled, even if the user never scrolls.
        connect(m_kaydirma->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { kutulariGerekirseEkle(); });
        m_icerik = m_kaydirma;
        sonrakiKutular();
    } else if (m_tur == 6) {
        const auto &satirlar = m_yukleme.urunler;
        // The declared pointer type picks the overload that reads stored rows.
        QStringList (*hucreler)(const QevSatirDeposu &, size_t) = &ozetHucreleri;
        auto *model = new MetinTablosu(satirlar, 0, satirlar ? satirlar->satirSayisi() : 0, ozetBasliklari(),
                                       hucreler, 13, nullptr);
        m_ozet = tabloGorunumu(model, 220, 110);
        m_ozet->setObjectName(QStringLiteral("ozetTablosu"));
        m_icerik = m_ozet;
    } else {
        m_icerik = QwUI::etiket(QStringLiteral("bekleyin"), Static::getLangData("lutfen_bekleyiniz"));
        static_cast<QLabel *>(m_icerik.data())->setAlignment(Qt::AlignCenter);
    }
    m_govde->addWidget(m_icerik);
}

// Makes up to kutuGrubu more boxes. Those already made are the first items in order, so their
// count is the index of the next one.
void MusteriMalzemeHareketDokumuPage::sonrakiKutular()
{
    if (!m_kolon)
        return;
    const int ilk = int(m_kutular.size());
    const int son = std::min<int>(ilk + kutuGrubu, int(m_yukleme.basliklar.size()));
    for (int i = ilk; i < son; ++i) {
        QwAcilirSatir::Secenekler s;
        s.title = QwUI::etiket(QStringLiteral("baslik"), m_yukleme.basliklar[i]);
        // The box asks for its table through this callback, with the item's index. The index fits
        // m_yukleme because a new load replaces the boxes as well.
        s.content = [this, i] { return detayTablosu(i); };
        s.divider = true;
        auto *k = new QwAcilirSatir(s);
        k->setObjectName(QStringLiteral("kutu%1").arg(i));
        m_kolon->insertWidget(m_kolon->count() - 1, k);
        m_kutular.emplace_back(k);
    }
}

void MusteriMalzemeHareketDokumuPage::kutulariGerekirseEkle()
{
    if (!m_kaydirma || m_kutular.size() >= size_t(m_yukleme.basliklar.size()))
        return;
    QScrollBar *b = m_kaydirma->verticalScrollBar();
    // Near the end of what is made (or nothing to scroll yet): the next batch.
    if (b->maximum() - b->value() < m_kaydirma->viewport()->height())
        sonrakiKutular();
}

// Builds the table of one item's lines at its full height, so the page scrolls and not the table.
// An index without both bounds gives an empty table.
QWidget *MusteriMalzemeHareketDokumuPage::detayTablosu(int i)
{
    const size_t ilk = size_t(i) + 1 < m_yukleme.ilkDetay.size() ? m_yukleme.ilkDetay[size_t(i)] : 0;
    const size_t son = size_t(i) + 1 < m_yukleme.ilkDetay.size() ? m_yukleme.ilkDetay[size_t(i) + 1] : 0;
    QStringList (*hucreler)(const QevSatirDeposu &, size_t) = &detayHucreleri;
    auto *model = new MetinTablosu(m_yukleme.detaylar, ilk, son - ilk, detayBasliklari(), hucreler, -1, nullptr);
    QTableView *t = tabloGorunumu(model, 100, 120);
    t->setObjectName(QStringLiteral("detayTablosu"));
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int satirYuksekligi = t->verticalHeader()->defaultSectionSize();
    // With a heading of 25, three rows of 30 and a scroll bar of 15 the height is 25 + 90 + 4 + 15
    // = 134. Room for the horizontal bar is always kept, so it can't cover the last row.
    t->setFixedHeight(t->horizontalHeader()->sizeHint().height() + satirYuksekligi * model->rowCount() + 4
                      + t->horizontalScrollBar()->sizeHint().height());
    return t;
}
