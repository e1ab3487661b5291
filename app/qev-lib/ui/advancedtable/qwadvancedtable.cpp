/*
 * Shows rows, held as JSON maps or in a column store, as a table that can be searched, sorted,
 * grouped and exported. Rows are not moved about between steps: the search, the grouping and the
 * views pass lists of places in the row source. A change to the words, the order, the grouping or
 * the columns updates the state first and then draws everything again through `ciz`, which keeps
 * the chips and header cells that still fit. Filtering and first-level grouping are free functions
 * over the options alone, so a worker thread can run them before the window takes the result.
 */
#include "qwadvancedtable.h"

#include "classes/qevalanokuyucu.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirsiralama.h"
#include "classes/qevtabloaktarimi.h"
#include "classes/static.h"
#include "groupitemmodel.h"
#include "qwadvancedtablecell.h"
#include "qwadvancedtabledelegate.h"
#include "qwadvcanlihucreler.h"
#include "qwadvancedtablemodel.h"
#include "qwadvgrupgovdesi.h"
#include "qwadvheadercell.h"
#include "ui/qwcip.h"
#include "ui/qwsearchbar.h"
#include "ui/qwekranikonu.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwsayfabasligi.h"

#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <qcorofuture.h>
#include <unordered_map>
#include "ui/qwtema.h"

namespace {

// The button is made without a parent; the layout it is added to gives it one. The object name is
// what a look-up or a style sheet finds it by.
QToolButton *ikonButonu(const QString &ad, const QString &nesneAdi, const QString &ipucu)
{
    auto *b = new QToolButton;
    b->setObjectName(nesneAdi);
    b->setAutoRaise(true);
    b->setIcon(QwEkranIkonu::ikon(ad, QColor(0x42, 0x42, 0x42)));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(ipucu);
    return b;
}

// Item 0 is taken until the layout is empty, since each take moves the rest down by one. Nested
// layouts are emptied the same way, so widgets inside them go too.
void temizle(QLayout *l)
{
    while (QLayoutItem *it = l->takeAt(0)) {
        if (QWidget *w = it->widget()) {
            // Out of the tree at once (a look-up finds only what is shown), deleted
            // later (the press that redraws may come from inside it).
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout *alt = it->layout()) {
            temizle(alt);
            alt->deleteLater();
        }
        delete it;
    }
}

const char *const kImza = "Lumar © Lumar Yazılım";

// Whether a field's value holds one of the words (lower-cased), as its lower-cased text.
// A plain ASCII text is lowered byte by byte; the answer for another text is kept by its
// bytes, as report columns repeat their values (up to a bound, for columns that do not).
class KelimeEsleyici
{
public:
    // The words must come lower-cased, as only the values are lowered here. Words made only of
    // ASCII are kept a second time as bytes for the quick path; the full list serves the other
    // texts.
    explicit KelimeEsleyici(const QStringList &kelimeler) : m_kelimeler(kelimeler)
    {
        for (const QString &k : kelimeler) {
            bool ascii = true;
            for (QChar ch : k)
                ascii = ascii && ch.unicode() < 0x80;
            if (ascii)
                m_asciiKelimeler.push_back(k.toStdString());
        }
    }

    // Three ways to one answer: a value that is no text is compared by its group-key text, an
    // ASCII text by its bytes, and any other text through QString with the answer remembered.
    bool eslesir(const Json &deger)
    {
        // A number or a flag is searched as the text it is grouped by. A missing value reads
        // "null" there, so the word "null" finds rows without a value.
        if (!deger.is_string())
            return metinEslesir(GroupItemModel::degerAnahtari(deger));
        const std::string &bayt = deger.get_ref<const std::string &>();
        if (std::all_of(bayt.begin(), bayt.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
            // A word with other letters cannot be in a lowered ASCII text.
            m_kucuk.assign(bayt);
            // "ANKARA 12" becomes "ankara 12"; digits and signs stay. `QString::toLower` does not
            // follow the locale either, so "I" turns into "i" here just as it did in the words.
            for (char &ch : m_kucuk)
                if (ch >= 'A' && ch <= 'Z')
                    ch = char(ch - 'A' + 'a');
            // One word found is enough. An empty word is found in every text, at position 0.
            for (const std::string &k : m_asciiKelimeler)
                if (m_kucuk.find(k) != std::string::npos)
                    return true;
            return false;
        }
        // The key is the value's bytes before lowering, so "Çay" and "çay" have an entry each. The
        // words never change in the life of a matcher, which is why a kept answer stays right.
        if (const auto it = m_bilinen.find(bayt); it != m_bilinen.end())
            return it->second;
        const bool sonuc = metinEslesir(GroupItemModel::degerAnahtari(deger));
        // Once 4096 texts are kept no more are added: those known are still answered from the map,
        // and new ones are worked out each time they occur.
        if (m_bilinen.size() < kSinir)
            m_bilinen.emplace(bayt, sonuc);
        return sonuc;
    }

private:
    static constexpr size_t kSinir = 4096;
    // Lowers the whole text once and tries the words in turn; `toLower` handles the letters the
    // byte path leaves out.
    bool metinEslesir(const QString &metin) const
    {
        const QString duz = metin.toLower();
        for (const QString &k : m_kelimeler)
            if (duz.contains(k))
                return true;
        return false;
    }

    QStringList m_kelimeler;
    std::vector<std::string> m_asciiKelimeler;
    std::unordered_map<std::string, bool> m_bilinen;
    // The buffer for lowered ASCII text, a member so that its memory is reused from row to row.
    // Because of it and the kept answers, one matcher must not be shared between threads.
    std::string m_kucuk;
};

// Reads a field of the caller's rows at the places, in order, for f(place, value): from
// the maps, or from the store's column (one value at a time, into one reused value).
template <class F>
void advAlaniGez(const QwAdvancedTableSecenekler &s, const QString &alan, const std::vector<int> &yerler, F &&f)
{
    // With a store the column is looked up once, before the loop. `deger` is overwritten for every
    // row, so `f` must copy what it wants to keep past its call.
    if (s.depo) {
        const int sutun = s.depo->sutun(toStd(alan));
        Json deger;
        for (int i : yerler) {
            s.depo->degerYaz(size_t(i), sutun, deger);
            f(i, static_cast<const Json &>(deger));
        }
        return;
    }
    QevAlanOkuyucu okuyucu(alan);
    okuyucu.hepsi(*s.rows, yerler, std::forward<F>(f));
}

// One field's step of the search: the rows left so far (all rows when none is left) that
// hold one of the field's words.
void alanaGoreSuz(const QwAdvancedTableSecenekler &s, const std::vector<int> &tutulan, std::vector<int> &filtre,
                  const QString &alan, const QStringList &kelimeler)
{
    // An empty filter stands for "not narrowed yet", so the step then reads all the rows held.
    // `kaynak` may be `filtre` itself; that is why the result grows in a vector of its own and
    // replaces the filter only after the reading is done.
    const std::vector<int> &kaynak = filtre.empty() ? tutulan : filtre;
    std::vector<int> sonuc;
    KelimeEsleyici esleyici(kelimeler);
    // Places are added in the order they are read, so a sorted order lives through the search.
    advAlaniGez(s, alan, kaynak, [&](int i, const Json &deger) {
        if (esleyici.eslesir(deger))
            sonuc.push_back(i);
    });
    filtre = std::move(sonuc);
}

// The store goes before the maps wherever both are set. `rows` is dereferenced without a test, so
// options passed here need one of the two; the table's constructor and setters see to that.
size_t advSatirSayisi(const QwAdvancedTableSecenekler &s) { return s.depo ? s.depo->satirSayisi() : s.rows->size(); }

// The places of the rows held, before any search: the caller's own list, which may be a part of
// the rows or a sorted order, or else every place from 0. Four rows without a list give 0, 1, 2,
// 3.
std::vector<int> advTutulanYerler(const QwAdvancedTableSecenekler &s)
{
    if (s.places)
        return *s.places;
    std::vector<int> t(advSatirSayisi(s));
    std::iota(t.begin(), t.end(), 0);
    return t;
}

// The rows the search words keep (none: no word, or no row kept), over the rows held.
std::vector<int> advSuz(const QwAdvancedTableSecenekler &s, const std::vector<AramaKelime> &kelimelerListesi)
{
    // Words on one field are alternatives, while different fields narrow each other. With "ali"
    // and "can" on a name field and "izmir" on a city field, the first step keeps names holding
    // either word, and the second reads only those rows for the city.
    std::vector<int> filtre;
    if (kelimelerListesi.empty())
        return filtre;
    // The fields in the order of their first word, each with its words lower-cased.
    std::vector<std::pair<QString, QStringList>> alanlar;
    // A plain search through a short list keeps the fields in the order of their first word, which
    // a hash would lose.
    for (const AramaKelime &k : kelimelerListesi) {
        auto it = std::find_if(alanlar.begin(), alanlar.end(), [&k](const auto &a) { return a.first == k.sutunAdi; });
        if (it == alanlar.end()) {
            alanlar.push_back({k.sutunAdi, {}});
            it = alanlar.end() - 1;
        }
        it->second << k.kelime.toLower();
    }
    // Made once for all the fields, as building it can mean listing every row.
    const std::vector<int> tutulan = advTutulanYerler(s);
    for (const auto &[alan, kelimeler] : alanlar)
        alanaGoreSuz(s, tutulan, filtre, alan, kelimeler);
    return filtre;
}

// The groups of the rows by a field, in the order their values first occur, the rows in
// their order, each with its value's text and count (no title made: that is the window's).
// It reads the rows only, so it runs on any thread.
std::vector<QwAdvGrup> advGrupla(const QwAdvancedTableSecenekler &s, const QString &alan,
                                 const std::vector<int> &satirlar, int derinlik, bool yaprak)
{
    // For the values B, A, B at places 0, 1, 2 this makes two groups: B with places 0 and 2, then
    // A with place 1. Only this one level is made; deeper levels come from another call over a
    // group's own places.
    std::vector<QwAdvGrup> gruplar;
    // Holds positions in `gruplar` and not pointers, since the vector may move its groups when it
    // grows.
    QHash<QString, size_t> bul;
    // The group of a value's text, made when the text is new.
    const auto grubu = [&](QString k) {
        if (const auto it = bul.constFind(k); it != bul.constEnd())
            return *it;
        const size_t g = gruplar.size();
        // Has to come before `k` is moved into the new group, which leaves it without its text.
        bul.insert(k, g);
        QwAdvGrup yeni;
        yeni.anahtar = std::move(k);
        yeni.derinlik = derinlik;
        yeni.yaprak = yaprak;
        gruplar.push_back(std::move(yeni));
        return g;
    };
    if (s.depo) {
        // A text cell seen before finds its group by its bytes in the store, with no value
        // made of it; a new one goes by its text (two spellings may read the same).
        const QevSatirDeposu &d = *s.depo;
        const int sutun = d.sutun(toStd(alan));
        // The keys are views of the store's own bytes, not copies. They hold as long as the store
        // does, and `s` keeps it alive during the call.
        std::unordered_map<std::string_view, size_t> metinler;
        Json deger;
        for (int i : satirlar) {
            const QevSatirDeposu::Hucre h = d.hucre(size_t(i), sutun);
            size_t g;
            // A text cell met for the first time still goes through `grubu`, so two different byte
            // strings with the same key text end in one group. Later cells with those bytes skip
            // the conversion.
            if (h.tur == QevSatirDeposu::Tur::Metin) {
                auto it = metinler.find(h.metin);
                if (it == metinler.end())
                    it = metinler.emplace(h.metin, grubu(GroupItemModel::degerAnahtari(Json(std::string(h.metin))))).first;
                g = it->second;
            } else {
                // Cells that are no text are turned into a value each time; only their key text
                // decides the group.
                d.degerYaz(size_t(i), sutun, deger);
                g = grubu(GroupItemModel::degerAnahtari(deger));
            }
            gruplar[g].satirlar.push_back(i);
        }
    } else {
        // The same over the maps: a text value seen before goes by its bytes.
        std::unordered_map<std::string, size_t> baytlar;
        advAlaniGez(s, alan, satirlar, [&](int i, const Json &deger) {
            // Null for a value that is no text. Such a value skips the byte map and takes its
            // group by key text on every row.
            const std::string *bayt = deger.is_string() ? &deger.get_ref<const std::string &>() : nullptr;
            size_t g;
            if (const auto b = bayt ? baytlar.find(*bayt) : baytlar.end(); b != baytlar.end()) {
                g = b->second;
            } else {
                g = grubu(GroupItemModel::degerAnahtari(deger));
                if (bayt)
                    baytlar.emplace(*bayt, g);
            }
            gruplar[g].satirlar.push_back(i);
        });
    }
    // The count is set once all rows are handed out, so that a title can give it without touching
    // the places.
    for (QwAdvGrup &g : gruplar)
        g.sayi = int(g.satirlar.size());
    return gruplar;
}

} // namespace

// What a worker made of new rows for the window: the search words' rows and the groups of
// the first grouping column.
struct QwAdvancedTable::Hazirlik
{
    // Places in the new rows, empty when nothing narrows them, with the same meaning as the
    // table's own filter.
    std::vector<int> filtre;
    // Without a value when no grouping was asked of the worker; that differs from an empty list,
    // which is a grouping of no rows.
    std::optional<std::vector<QwAdvGrup>> gruplar;
};

// The widgets are all built first; then the remembered hidden columns are applied, the search is
// run and the first drawing is made. The hidden columns must come before the drawing, or they
// would be given header cells at once.
QwAdvancedTable::QwAdvancedTable(const Secenekler &secenekler, QWidget *parent)
    : QWidget(parent), m_s(secenekler), m_depo(std::make_unique<QevLocalStorage>())
{
    if (!m_s.rows)
        m_s.rows = std::make_shared<std::vector<Json>>();
    // The column list is shared through its pointer. Visibility, format and drawn widths are
    // written into it, so whoever else holds the same list sees those changes.
    if (!m_s.columns)
        m_s.columns = std::make_shared<std::vector<QwCell>>();
    // Several columns marked this way nest in column order, the first one outermost.
    for (size_t i = 0; i < m_s.columns->size(); ++i)
        if ((*m_s.columns)[i].groupedAtStart)
            m_gruplama.push_back(int(i));

    m_duzen = new QVBoxLayout(this);
    m_duzen->setContentsMargins(0, 0, 0, 0);
    m_duzen->setSpacing(0);

    // The grouping bar.
    m_grupCubugu = new QFrame;
    m_grupCubugu->setObjectName(QStringLiteral("grupCubugu"));
    auto *gl = new QVBoxLayout(m_grupCubugu);
    gl->setContentsMargins(8, 4, 8, 4);
    auto *baslikSatiri = new QHBoxLayout;
    m_grupBasligi = new QHBoxLayout;
    m_grupBasligi->setSpacing(4);
    baslikSatiri->addLayout(m_grupBasligi, 1);
    m_pdfButon = ikonButonu(QStringLiteral("pdf"), QStringLiteral("pdf"), QStringLiteral("PDF"));
    m_excelButon = ikonButonu(QStringLiteral("excel"), QStringLiteral("excel"), QStringLiteral("Excel"));
    m_sutunButon = ikonButonu(QStringLiteral("columns"), QStringLiteral("sutunlar"), QString::fromUtf8("Sütunlar"));
    for (QToolButton *b : {m_pdfButon, m_excelButon, m_sutunButon})
        baslikSatiri->addWidget(b);
    gl->addLayout(baslikSatiri);
    m_aramaSatiri = new QWidget;
    m_aramaSatiri->setObjectName(QStringLiteral("aramaSatiri"));
    auto *al = new QHBoxLayout(m_aramaSatiri);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(4);
    gl->addWidget(m_aramaSatiri);
    m_duzen->addWidget(m_grupCubugu);

    connect(m_pdfButon, &QToolButton::clicked, this, [this] {
        // The screen's own action replaces the built-in PDF. It is run from a copy, which stays
        // alive even if the action ends up deleting this table.
        if (m_s.onPdf) {
            const auto cb = m_s.onPdf;
            cb();
            return;
        }
        // Columns are copied, visible ones only and in column order. The rows come from
        // `getDataSource`, so the page follows the search and the sort.
        std::vector<QwCell> sutunlar;
        for (int i : aktifSutunlar())
            sutunlar.push_back((*m_s.columns)[size_t(i)]);
        // With no text of the screen's before the table, the page's title heads the PDF.
        QString oncesi = m_s.pdfTextBefore;
        if (oncesi.isEmpty()) {
            const QString baslik = qwSayfaBasligiMetni(this);
            if (!baslik.isEmpty())
                oncesi = QStringLiteral("<h3>") + QevTabloAktarimi::kacis(baslik) + QStringLiteral("</h3>");
        }
        // Over a store the rows are read from it while the page is made, not copied as maps.
        if (m_s.depo)
            m_back.setPDF(m_s.depo, getDataSource(), std::move(sutunlar), m_s.pdfTextAfter, oncesi);
        else
            m_back.setPDF(gosterilenSatirlar(), std::move(sutunlar), m_s.pdfTextAfter, oncesi);
    });
    connect(m_excelButon, &QToolButton::clicked, this, [this] {
        std::vector<QwCell> sutunlar;
        for (int i : aktifSutunlar())
            sutunlar.push_back((*m_s.columns)[size_t(i)]);
        // The store and the list of places are handed over together, as places mean nothing
        // without the source they point into.
        if (m_s.depo)
            m_back.setExcel(m_s.depo, getDataSource(), std::move(sutunlar));
        else
            m_back.setExcel(gosterilenSatirlar(), std::move(sutunlar));
    });
    connect(m_sutunButon, &QToolButton::clicked, this, [this] { setPanelAcik(!m_panelAcik); });

    // The table area: header and body scroll sideways together; the body scrolls down.
    m_alan = new QScrollArea;
    m_alan->setObjectName(QStringLiteral("tabloAlani"));
    m_alan->setFrameShape(QFrame::NoFrame);
    m_alan->setWidgetResizable(true);
    m_alan->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width of this viewport drives the column widths: `eventFilter` watches it for resizes.
    m_alan->viewport()->installEventFilter(this);
    m_icerik = new QWidget;
    m_icerikDuzeni = new QVBoxLayout(m_icerik);
    m_icerikDuzeni->setContentsMargins(0, 0, 0, 0);
    m_icerikDuzeni->setSpacing(0);
    m_baslikSatiri = new QWidget;
    m_baslikSatiri->setObjectName(QStringLiteral("baslikSatiri"));
    m_baslikSatiri->setFixedHeight(basliksatiriYuksekligi);
    m_baslikSatiri->setStyleSheet(QwAdvHeaderCell::stilSayfasi());
    auto *bl = new QHBoxLayout(m_baslikSatiri);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    m_icerikDuzeni->addWidget(m_baslikSatiri, 0, Qt::AlignLeft);
    m_model = new QwAdvancedTableModel(this);
    m_model->setSatirRengi(m_s.rowColor);
    // Made without a parent; adding it to the content layout gives it one. This view shows the
    // rows when there is no grouping.
    m_govde = tabloKur(nullptr);
    m_govde->setObjectName(QStringLiteral("govde"));
    m_govde->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_govde->setModel(m_model);
    m_icerikDuzeni->addWidget(m_govde, 1, Qt::AlignLeft);
    // Stands in the same layout as the plain body; `govdeCiz` shows one of the two and hides the
    // other.
    m_grupluGovde = new QScrollArea;
    m_grupluGovde->setObjectName(QStringLiteral("grupluGovde"));
    static_cast<QScrollArea *>(m_grupluGovde)->setWidgetResizable(true);
    static_cast<QScrollArea *>(m_grupluGovde)->setFrameShape(QFrame::NoFrame);
    // Sideways scrolling belongs to the outer area alone, so that the header and the groups move
    // together.
    static_cast<QScrollArea *>(m_grupluGovde)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_icerikDuzeni->addWidget(m_grupluGovde, 1, Qt::AlignLeft);
    m_alan->setWidget(m_icerik);
    m_duzen->addWidget(m_alan, 1);

    // The footer.
    auto *cizgi = new QFrame;
    cizgi->setFrameShape(QFrame::HLine);
    cizgi->setStyleSheet(QStringLiteral("color:#E0E0E0;"));
    m_duzen->addWidget(cizgi);
    auto *alt = new QWidget;
    alt->setObjectName(QStringLiteral("altBilgi"));
    alt->setAutoFillBackground(true);
    QPalette pal = alt->palette();
    pal.setColor(QPalette::Window, Qt::white);
    alt->setPalette(pal);
    auto *altl = new QHBoxLayout(alt);
    altl->setContentsMargins(8, 2, 8, 2);
    m_imza = new QLabel(QString::fromUtf8(kImza));
    m_imza->setObjectName(QStringLiteral("imza"));
    altl->addWidget(m_imza);
    // The totals take what room the signature leaves, standing at its end; a scroll bar
    // only when the window is narrower than they are.
    auto *sag = new QWidget;
    auto *sagl = new QHBoxLayout(sag);
    sagl->setContentsMargins(0, 0, 0, 0);
    sagl->addStretch(1);
    // The screen's footer widget is taken into the table's own tree here, so it is deleted along
    // with the table.
    if (m_s.footer)
        sagl->addWidget(m_s.footer);
    m_toplam = new QLabel;
    m_toplam->setObjectName(QStringLiteral("toplam"));
    sagl->addWidget(m_toplam);
    auto *sagAlan = new QScrollArea;
    sagAlan->setFrameShape(QFrame::NoFrame);
    sagAlan->setWidget(sag);
    sagAlan->setWidgetResizable(true);
    sagAlan->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sagAlan->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sagAlan->setObjectName(QStringLiteral("altToplamAlani"));
    // The totals stand above the scroll bar a footer wider than the window gets: the bar
    // takes room of its own below them instead of covering them.
    const auto yukseklik = [sagAlan, sag] {
        // The bar counts only when there is something to scroll. With contents 20 high and a bar
        // of 14 the area is 38 high, and 24 without the bar.
        const QScrollBar *cubuk = sagAlan->horizontalScrollBar();
        const int bar = cubuk->maximum() > cubuk->minimum() ? cubuk->sizeHint().height() : 0;
        sagAlan->setFixedHeight(sag->sizeHint().height() + 4 + bar);
    };
    // Called once for the first height, as the signal below comes only when the scroll range
    // changes.
    yukseklik();
    connect(sagAlan->horizontalScrollBar(), &QScrollBar::rangeChanged, sagAlan, [yukseklik] { yukseklik(); });
    altl->addWidget(sagAlan, 1);
    m_duzen->addWidget(alt);

    // The hidden-columns panel, over everything.
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("gizliPanel"));
    m_panel->setFixedSize(184, 384);
    m_panel->setStyleSheet(
        QStringLiteral("QFrame#gizliPanel{background:white;border-radius:16px;border:1px solid #E0E0E0;}"));
    auto *golge = new QGraphicsDropShadowEffect(m_panel);
    golge->setBlurRadius(12);
    golge->setOffset(0, 2);
    golge->setColor(QColor(0, 0, 0, 60));
    m_panel->setGraphicsEffect(golge);
    auto *pl = new QVBoxLayout(m_panel);
    pl->setContentsMargins(12, 12, 12, 12);
    auto *pb = new QLabel(QString::fromUtf8("Gizlenmiş Sutunlar"));
    pb->setObjectName(QStringLiteral("panelBasligi"));
    pl->addWidget(pb);
    auto *pay = new QFrame;
    pay->setFrameShape(QFrame::HLine);
    pl->addWidget(pay);
    m_panelSatirlari = new QVBoxLayout;
    pl->addLayout(m_panelSatirlari);
    pl->addStretch(1);
    m_panel->hide();

    m_surukleEtiketi = new QLabel(this);
    m_surukleEtiketi->setObjectName(QStringLiteral("surukleEtiketi"));
    QFont sf = m_surukleEtiketi->font();
    sf.setPixelSize(20);
    m_surukleEtiketi->setFont(sf);
    m_surukleEtiketi->setStyleSheet(QStringLiteral("color:black;"));
    // The label follows the pointer, so mouse events must pass through it to what lies below.
    m_surukleEtiketi->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_surukleEtiketi->hide();

    // The plain form only hides the bar, the line and the footer. They are still built, because
    // the drawing steps write to them without asking.
    if (m_s.sade) {
        m_grupCubugu->hide();
        cizgi->hide();
        alt->hide();
    }
    gizlenenSutunlariGetir();
    sutunBazliArama();
    ciz();
}

// The menu's buttons and chips call back into this table, so it is deleted here while the table's
// members still exist.
QwAdvancedTable::~QwAdvancedTable()
{
    if (m_menu)
        delete m_menu;
}

// ---- rows and columns shown ----------------------------------------------------------

void QwAdvancedTable::setRows(QwRowList rows)
{
    // A new number makes a worker that is still reading older data drop its result when it comes
    // back.
    ++m_kurulum;
    m_s.rows = rows ? std::move(rows) : std::make_shared<std::vector<Json>>();
    // The store must go, since every reader prefers it to the maps. The places go as well, because
    // they point into the rows being replaced.
    m_s.depo.reset();
    m_s.places.reset();
    sutunBazliArama();
    ciz();
}

void QwAdvancedTable::setDepo(std::shared_ptr<const QevSatirDeposu> depo, std::optional<std::vector<int>> places)
{
    ++m_kurulum;
    // A null store becomes an empty one, so `depo` stays set and the readers keep to the store
    // path.
    m_s.depo = depo ? std::move(depo) : std::make_shared<const QevSatirDeposu>();
    m_s.rows = std::make_shared<std::vector<Json>>();
    // No list means every row of the store; an empty list means no row at all.
    m_s.places = std::move(places);
    sutunBazliArama();
    ciz();
}

// The old rows stay on screen while the worker reads. The arguments are taken by value because the
// coroutine goes on after its caller has returned.
QCoro::Task<void> QwAdvancedTable::setDepoIscide(std::shared_ptr<const QevSatirDeposu> depo,
                                                 std::optional<std::vector<int>> places)
{
    // Tells after the wait whether the table still exists; `this` may be gone by then.
    QPointer<QwAdvancedTable> ben(this);
    // This call's own number. Any later `setRows`, `setDepo` or `setDepoIscide` raises the member
    // past it.
    const int no = ++m_kurulum;
    // What the worker reads, as it stands now.
    QwAdvancedTableSecenekler s;
    s.depo = depo ? std::move(depo) : std::make_shared<const QevSatirDeposu>();
    s.rows = std::make_shared<std::vector<Json>>();
    s.places = std::move(places);
    // The words and the grouping are copied for two uses: the worker reads them without touching
    // the window's state, and after the wait they show whether something changed.
    const std::vector<AramaKelime> kelimeler = m_kelimeler;
    const std::vector<int> gruplama = m_gruplama;
    // Only the outermost grouping is prepared. The levels below it are made from the body's own
    // requests, over one group's rows at a time.
    const QString grupAlani = gruplama.empty() ? QString() : (*m_s.columns)[size_t(gruplama.front())].dataField;
    const bool yaprak = gruplama.size() == 1;
    QFuture<std::shared_ptr<Hazirlik>> is = QtConcurrent::run([s, kelimeler, grupAlani, yaprak] {
        auto h = std::make_shared<Hazirlik>();
        h->filtre = advSuz(s, kelimeler);
        // The groups are made from the searched rows when the search kept any, and from all held
        // rows otherwise, the same choice `getDataSource` makes.
        if (!grupAlani.isEmpty())
            h->gruplar = advGrupla(s, grupAlani, h->filtre.empty() ? advTutulanYerler(s) : h->filtre, 0, yaprak);
        return h;
    });
    std::shared_ptr<Hazirlik> h = co_await is;
    // Newer rows given meanwhile win.
    if (!ben || no != m_kurulum)
        co_return;
    // The new source is put in place only now, together with the filter that belongs to it, so no
    // drawing mixes old places with new rows.
    m_s.depo = s.depo;
    m_s.rows = s.rows;
    m_s.places = s.places;
    if (kelimeler != m_kelimeler || gruplama != m_gruplama) {
        // The words or the grouping changed while the worker read: made again here.
        sutunBazliArama();
    } else {
        m_filtre = std::move(h->filtre);
        m_hazirGruplar = std::move(h->gruplar);
    }
    ciz();
    // A prepared grouping fits only the rows it came with, so none may be left for a later
    // drawing.
    m_hazirGruplar.reset();
}

size_t QwAdvancedTable::satirSayisi() const { return advSatirSayisi(m_s); }

// `yer` is a place in the store or the row list, not a line on the screen, and must be in range. A
// store builds the map anew on each call, which is why the other code asks for as few rows as it
// can.
Json QwAdvancedTable::satirHaritasi(int yer) const
{
    return m_s.depo ? m_s.depo->satir(size_t(yer)) : (*m_s.rows)[size_t(yer)];
}

// The one source of what is shown, in display order, for the body and both exports. An empty
// filter stands for no narrowing, so the held rows are given.
std::vector<int> QwAdvancedTable::getDataSource() const
{
    if (!m_filtre.empty())
        return m_filtre;
    return tutulanYerler();
}

std::vector<int> QwAdvancedTable::tutulanYerler() const { return advTutulanYerler(m_s); }

// Makes a full map of every shown row, so it is used only where the rows are not in a store.
std::vector<Json> QwAdvancedTable::gosterilenSatirlar() const
{
    std::vector<Json> out;
    const auto yerler = getDataSource();
    out.reserve(yerler.size());
    for (int i : yerler)
        out.push_back(satirHaritasi(i));
    return out;
}

// The numbers are positions in the column list, hidden columns counted. With column 1 of three
// hidden the result is 0, 2, so the second drawn column is number 2.
std::vector<int> QwAdvancedTable::aktifSutunlar() const
{
    std::vector<int> t;
    for (size_t i = 0; i < m_s.columns->size(); ++i)
        if ((*m_s.columns)[i].visible)
            t.push_back(int(i));
    return t;
}

std::vector<int> QwAdvancedTable::pasifSutunlar() const
{
    std::vector<int> t;
    for (size_t i = 0; i < m_s.columns->size(); ++i)
        if (!(*m_s.columns)[i].visible)
            t.push_back(int(i));
    return t;
}

QStringList QwAdvancedTable::gruplama() const
{
    QStringList t;
    for (int i : m_gruplama)
        t << (*m_s.columns)[size_t(i)].dataField;
    return t;
}

QwAdvHeaderCell *QwAdvancedTable::baslikHucresi(const QString &dataField) const
{
    // Only visible columns have header cells, so a hidden column's field gives null.
    for (QwAdvHeaderCell *h : m_baslikHucreleri)
        if ((*m_s.columns)[size_t(h->column())].dataField == dataField)
            return h;
    return nullptr;
}

// ---- search ----------------------------------------------------------------------------

void QwAdvancedTable::aramaKelimesiEkle(const AramaKelime &kelime)
{
    // The same field and word are taken once; the header is no part of that comparison.
    if (std::find(m_kelimeler.begin(), m_kelimeler.end(), kelime) != m_kelimeler.end())
        return;
    m_kelimeler.push_back(kelime);
    // A word on a field not searched yet is the search's last step: only the rows shown
    // so far are read again.
    const bool yeniAlan = std::count_if(m_kelimeler.begin(), m_kelimeler.end(), [&kelime](const AramaKelime &k) {
                              return k.sutunAdi == kelime.sutunAdi;
                          }) == 1;
    // A further word on a field already searched widens it: rows dropped before may belong again,
    // so that case needs the whole search. The short way also needs an earlier word, whose result
    // is the filter it narrows.
    if (yeniAlan && m_kelimeler.size() > 1)
        alanaGoreSuz(m_s, tutulanYerler(), m_filtre, kelime.sutunAdi, QStringList{kelime.kelime.toLower()});
    else
        sutunBazliArama();
    ciz();
}

void QwAdvancedTable::aramaKelimesiSil(const AramaKelime &kelime)
{
    // `kelime` must not be a reference into `m_kelimeler`, because `std::remove` moves elements
    // while it still compares with it. The chips pass their own copies.
    m_kelimeler.erase(std::remove(m_kelimeler.begin(), m_kelimeler.end(), kelime), m_kelimeler.end());
    sutunBazliArama();
    ciz();
}

void QwAdvancedTable::sutunBazliArama() { m_filtre = advSuz(m_s, m_kelimeler); }

// ---- sort ------------------------------------------------------------------------------

void QwAdvancedTable::setTBSort(const QString &dataField)
{
    // The store is read-only, so its rows cannot be moved. It gets a full list of places, and that
    // list is sorted in its stead.
    if (m_s.depo && !m_s.places)
        m_s.places = tutulanYerler();
    if (m_s.places) {
        // The sorter orders 32-bit places, so the list is copied into that type and written back
        // afterwards.
        std::vector<uint32_t> sira(m_s.places->begin(), m_s.places->end());
        if (m_s.depo)
            QevSatirSiralama::sirala(*m_s.depo, sira, toStd(dataField), m_siralama);
        else
            QevSatirSiralama::sirala(*m_s.rows, sira, toStd(dataField), m_siralama);
        m_s.places->assign(sira.begin(), sira.end());
    } else {
        // Without places the maps themselves are put in order. The list is shared, so others
        // holding it see the new order too.
        QevSatirSiralama::sirala(*m_s.rows, toStd(dataField), m_siralama);
    }
    // One flag serves all columns and turns after every sort: sorting by another field goes on
    // with the turned direction instead of starting over.
    m_siralama = !m_siralama;
    m_siraliAlan = dataField;
    // The filter must be made again: it still has the old order, and after the maps were moved its
    // places would point at other rows.
    sutunBazliArama();
    ciz();
}

// ---- grouping and columns --------------------------------------------------------------

void QwAdvancedTable::grubaEkle(int column)
{
    if (column < 0 || size_t(column) >= m_s.columns->size())
        return;
    const QString alan = (*m_s.columns)[size_t(column)].dataField;
    // Compared by field and not by column number, as chips and `gruptanCikar` also name a grouping
    // by its field.
    for (int i : m_gruplama)
        if ((*m_s.columns)[size_t(i)].dataField == alan)
            return;
    m_gruplama.push_back(column);
    ciz();
}

void QwAdvancedTable::gruptanCikar(const QString &dataField)
{
    m_gruplama.erase(std::remove_if(m_gruplama.begin(), m_gruplama.end(),
                                    [&](int i) { return (*m_s.columns)[size_t(i)].dataField == dataField; }),
                     m_gruplama.end());
    ciz();
}

void QwAdvancedTable::sutunuGizle(int column)
{
    if (column < 0 || size_t(column) >= m_s.columns->size())
        return;
    (*m_s.columns)[size_t(column)].visible = false;
    // The drawing sets widths only the first time, so the room of the hidden column has to be
    // shared out here. A grouping by this column stays.
    setCellsWidth(m_genislik);
    gizlenenSutunlariSabitle();
    ciz();
}

void QwAdvancedTable::sutunuGoster(int column)
{
    if (column < 0 || size_t(column) >= m_s.columns->size())
        return;
    (*m_s.columns)[size_t(column)].visible = true;
    // The returning column needs its share, which makes the other columns without a fixed width
    // narrower.
    setCellsWidth(m_genislik);
    gizlenenSutunlariSabitle();
    ciz();
}

void QwAdvancedTable::setPanelAcik(bool acik)
{
    m_panelAcik = acik;
    ciz();
}

void QwAdvancedTable::setFormat(int column, const QString &pattern)
{
    if (column < 0 || size_t(column) >= m_s.columns->size())
        return;
    (*m_s.columns)[size_t(column)].format = pattern;
    ciz();
}

void QwAdvancedTable::hucreleriYenile()
{
    // Only the cell texts are made again; rows, groups and scroll positions stay. Group tables
    // come and go with their boxes, so an entry of the list may be null.
    m_model->metinleriYenile();
    for (QTableView *v : std::as_const(m_grupTablolari))
        if (auto *m = v ? qobject_cast<QwAdvancedTableModel *>(v->model()) : nullptr)
            m->metinleriYenile();
}

void QwAdvancedTable::basligiBirak(int column, const QPoint &globalPos)
{
    // A hidden widget does not count, so a closed panel cannot catch a drop. A drop outside both
    // targets changes nothing.
    const auto icinde = [&globalPos](QWidget *w) {
        return w && w->isVisible() && w->rect().contains(w->mapFromGlobal(globalPos));
    };
    // The panel lies over the bar's end: it is asked first.
    if (icinde(m_panel))
        sutunuGizle(column);
    else if (icinde(m_grupCubugu))
        grubaEkle(column);
}

void QwAdvancedTable::surukleGoster(const QString &metin, std::optional<QPoint> globalPos)
{
    // No position means the drag is over.
    if (!globalPos) {
        m_surukleEtiketi->hide();
        return;
    }
    m_surukleEtiketi->setText(metin);
    m_surukleEtiketi->adjustSize();
    // The offset keeps the text clear of the pointer: at 100, 50 in the table the label stands at
    // 108, 58.
    m_surukleEtiketi->move(mapFromGlobal(*globalPos) + QPoint(8, 8));
    m_surukleEtiketi->show();
    m_surukleEtiketi->raise();
}

// ---- widths ----------------------------------------------------------------------------

void QwAdvancedTable::setCellsWidth(double W)
{
    // Fixed widths are served first, and the visible columns without one share the rest evenly,
    // each at least its minimum. For 1000 with one fixed 200 and two free columns each gets 400;
    // with a minimum of 450 both get 450, and the table is 1100 wide and scrolls sideways.
    m_genislik = W;
    double S = 0;
    int n = 0;
    for (const QwCell &c : *m_s.columns) {
        if (!c.visible)
            continue;
        if (c.width)
            S += *c.width;
        else
            ++n;
    }
    for (QwCell &c : *m_s.columns) {
        if (c.width) {
            // A fixed width beats the minimum, which is lowered to match and stays lowered.
            if (c.minWidth > *c.width)
                c.minWidth = *c.width;
            c.drawnWidth = *c.width;
        } else if (n > 0) {
            c.drawnWidth = std::max((W - S) / n, c.minWidth);
        } else {
            // Reached only by hidden columns: `n` is 0 when no visible column lacks a fixed width.
            c.drawnWidth = c.minWidth;
        }
    }
}

double QwAdvancedTable::getTableWidth() const
{
    double t = 0;
    for (const QwCell &c : *m_s.columns)
        if (c.visible)
            t += c.drawnWidth;
    return t;
}

void QwAdvancedTable::genislikleriUygula()
{
    // The total is rounded by itself, apart from the columns. Three columns of 333.33 are drawn
    // 333 wide each, while the table is 1000.
    const int w = int(std::lround(getTableWidth()));
    m_baslikSatiri->setFixedWidth(w);
    m_govde->setFixedWidth(w);
    m_grupluGovde->setFixedWidth(w);
    m_icerik->setMinimumWidth(w);
    const auto aktif = aktifSutunlar();
    for (QwAdvHeaderCell *h : m_baslikHucreleri)
        h->setFixedWidth(int(std::lround((*m_s.columns)[size_t(h->column())].drawnWidth)));
    // Column `k` of a view is the k-th visible column, so the view's model must already hold the
    // current columns when this runs.
    const auto sutunGenislikleri = [this, &aktif](QTableView *v) {
        for (size_t k = 0; k < aktif.size(); ++k)
            v->setColumnWidth(int(k), int(std::lround((*m_s.columns)[size_t(aktif[k])].drawnWidth)));
        v->setFixedWidth(int(std::lround(getTableWidth())));
    };
    sutunGenislikleri(m_govde);
    for (QTableView *v : std::as_const(m_grupTablolari))
        if (v)
            sutunGenislikleri(v);
}

bool QwAdvancedTable::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_alan->viewport() && e->type() == QEvent::Resize) {
        const double W = static_cast<QResizeEvent *>(e)->size().width();
        // A change of height alone needs no new widths. The event is passed on in either case.
        if (W != m_genislik) {
            setCellsWidth(W);
            genislikleriUygula();
        }
    }
    return QWidget::eventFilter(o, e);
}

void QwAdvancedTable::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    panelYeri();
    m_imza->setVisible(window()->width() >= genisEkran);
}

void QwAdvancedTable::panelYeri()
{
    // Ten from the right edge: in a table 1000 wide the panel of 184 starts at 806.
    m_panel->move(width() - 10 - m_panel->width(), 64);
    m_panel->raise();
}

// ---- hidden columns remembered ---------------------------------------------------------

QString QwAdvancedTable::saklamaAnahtari() const
{
    // A report named "stok" keeps its list under "stokgizlenenRapor", so each report name has its
    // own entry.
    return m_s.reportName.value_or(QString()) + QStringLiteral("gizlenenRapor");
}

void QwAdvancedTable::gizlenenSutunlariSabitle()
{
    if (!m_s.rememberHiddenColumns || !m_s.reportName || m_s.reportName->isEmpty())
        return;
    // The whole list is written each time. With no column hidden an empty array is stored, which
    // replaces the earlier list.
    Json dizi = Json::array();
    for (int i : pasifSutunlar()) {
        const QwCell &c = (*m_s.columns)[size_t(i)];
        Json o = Json::object();
        o["header"] = toStd(c.header);
        o["dataField"] = toStd(c.dataField);
        dizi.push_back(std::move(o));
    }
    // Not waited for: the store finishes the write on its own.
    m_depo->setLocalStorageString(saklamaAnahtari(), toQString(dizi.dump()));
}

void QwAdvancedTable::gizlenenSutunlariGetir()
{
    if (!m_s.rememberHiddenColumns || !m_s.reportName || m_s.reportName->isEmpty())
        return;
    const QString metin = m_depo->getLocalStorage(saklamaAnahtari());
    if (metin.isEmpty())
        return;
    // Exceptions are turned off: text that cannot be parsed gives a discarded value, which is no
    // array and ends in the warning below.
    const Json dizi = Json::parse(metin.toStdString(), nullptr, false);
    if (!dizi.is_array()) {
        qWarning().noquote() << "gizlenen sütunlar okunamadı:" << saklamaAnahtari();
        return;
    }
    for (const Json &o : dizi) {
        if (!o.is_object())
            continue;
        const auto h = o.find("header"), d = o.find("dataField");
        if (h == o.end() || d == o.end() || !h->is_string() || !d->is_string())
            continue;
        // Header and field must both match, and the first such column is taken. An entry for a
        // column that was renamed or is gone hides nothing.
        for (QwCell &c : *m_s.columns)
            if (toStd(c.header) == h->get<std::string>() && toStd(c.dataField) == d->get<std::string>()) {
                // Set directly and not through `sutunuGizle`, which would draw and write the list
                // back while it is being read.
                c.visible = false;
                break;
            }
    }
}

// ---- drawing ---------------------------------------------------------------------------

void QwAdvancedTable::ciz()
{
    // The parts are made before the widths are applied, since new header cells and new table
    // models have none yet.
    grupCubuguCiz();
    baslikCiz();
    govdeCiz();
    altBilgiCiz();
    panelCiz();
    // Only until the first width is known; from then on `eventFilter` follows the viewport.
    if (m_genislik <= 0)
        setCellsWidth(m_alan->viewport()->width());
    genislikleriUygula();
    // Words can change while the column menu is open, and its chips must then follow.
    if (m_menu && m_menu->isVisible())
        menuCipleriniCiz(m_menuSutunu);
}

void QwAdvancedTable::grupCubuguCiz()
{
    // The chips are made again only when the grouping or the words changed (new rows keep
    // them as they are).
    if (!m_cubukCizili || m_ciziliGruplama != m_gruplama) {
        temizle(m_grupBasligi);
        m_grupCipleri.clear();
        // The label was just cleared away with the rest, so the pointer must not outlive it.
        m_bosGrup = nullptr;
        if (m_gruplama.empty()) {
            m_bosGrup = new QLabel(bosGrupMetni());
            m_bosGrup->setObjectName(QStringLiteral("bosGrup"));
            m_grupBasligi->addWidget(m_bosGrup);
        } else {
            for (int i : m_gruplama) {
                const QwCell &c = (*m_s.columns)[size_t(i)];
                const QString alan = c.dataField;
                // The chip holds the field's name and not the column number or a reference, as its
                // press changes the very list it was made from.
                auto *cip = new QwCip(c.header, [this, alan] { gruptanCikar(alan); });
                m_grupCipleri << cip;
                m_grupBasligi->addWidget(cip);
            }
        }
        m_grupBasligi->addStretch(1);
        m_ciziliGruplama = m_gruplama;
    }

    // The header is compared as well, because the equality of two words leaves it out and the chip
    // shows it.
    const auto ayniKelimeler = [this] {
        return std::equal(m_kelimeler.begin(), m_kelimeler.end(), m_ciziliKelimeler.begin(), m_ciziliKelimeler.end(),
                          [](const AramaKelime &a, const AramaKelime &b) { return a == b && a.header == b.header; });
    };
    if (!m_cubukCizili || !ayniKelimeler()) {
        temizle(m_aramaSatiri->layout());
        m_aramaCipleri.clear();
        for (const AramaKelime &k : m_kelimeler) {
            auto *cip = new QwCip(k.header + QStringLiteral(": ") + k.kelime, [this, k] { aramaKelimesiSil(k); });
            m_aramaCipleri << cip;
            m_aramaSatiri->layout()->addWidget(cip);
        }
        static_cast<QHBoxLayout *>(m_aramaSatiri->layout())->addStretch(1);
        m_aramaSatiri->setVisible(!m_kelimeler.empty());
        m_ciziliKelimeler = m_kelimeler;
    }
    // Marks the first drawing as done. Without it that drawing would find an empty grouping equal
    // to the empty one remembered and never make the label for it.
    m_cubukCizili = true;
}

void QwAdvancedTable::baslikCiz()
{
    const auto aktif = aktifSutunlar();
    // The cells are made again only when other columns are shown; else each keeps its
    // cell and only the sort icon follows.
    bool ayni = qsizetype(aktif.size()) == m_baslikHucreleri.size();
    for (size_t k = 0; ayni && k < aktif.size(); ++k)
        ayni = m_baslikHucreleri[qsizetype(k)]->column() == aktif[k];
    if (!ayni) {
        temizle(m_baslikSatiri->layout());
        m_baslikHucreleri.clear();
        for (int i : aktif) {
            auto *h = new QwAdvHeaderCell(this, i, (*m_s.columns)[size_t(i)].header);
            m_baslikHucreleri << h;
            m_baslikSatiri->layout()->addWidget(h);
        }
    }
    m_baslikSatiri->setVisible(!aktif.empty());
    for (QwAdvHeaderCell *h : std::as_const(m_baslikHucreleri)) {
        const QwCell &c = (*m_s.columns)[size_t(h->column())];
        // Matched by field, so two columns of one field both show the sort.
        const bool sirali = !m_siraliAlan.isEmpty() && c.dataField == m_siraliAlan;
        // After an ascending sort the flag is false again: the icon is turned over.
        const QColor renk = sirali ? QwTema::anaRenk() : QColor(Qt::gray);
        const bool ters = sirali && !m_siralama;
        if (!ayni || h->siralamaRengi() != renk || h->ters() != ters)
            h->setSiralama(renk, ters);
    }
}

QTableView *QwAdvancedTable::tabloKur(QWidget *parent)
{
    auto *v = new QTableView(parent);
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->verticalHeader()->setMinimumSectionSize(QwAdvancedTableModel::satirYuksekligi);
    v->verticalHeader()->setDefaultSectionSize(QwAdvancedTableModel::satirYuksekligi);
    v->setShowGrid(false);
    v->setFrameShape(QFrame::NoFrame);
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setFocusPolicy(Qt::NoFocus);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view is the parent of both the delegate and the live cells, so they go when the table of
    // a group is deleted.
    v->setItemDelegate(new QwAdvancedTableDelegate(new QwAdvCanliHucreler(v), v));
    connect(v, &QTableView::clicked, this, [this, v](const QModelIndex &ix) {
        const auto *m = qobject_cast<QwAdvancedTableModel *>(v->model());
        if (!m)
            return;
        // The action may change the rows (and so this model): it gets copies.
        const QwCell *c = m->sutun(ix.column());
        // A column's own action goes before the row action; with neither, the press does nothing
        // and no row map is made.
        const auto cb = c && c->onTap ? c->onTap : m_s.onRow;
        if (!cb)
            return;
        const Json satir = m->satir(ix.row());
        cb(satir);
    });
    return v;
}

std::vector<QwAdvGrup> QwAdvancedTable::gruplariKur(const std::vector<int> &satirlar, int derinlik)
{
    // Ends the nesting: below the last grouping column there are no more groups.
    if (size_t(derinlik) >= m_gruplama.size())
        return {};
    const QwCell &c = (*m_s.columns)[size_t(m_gruplama[size_t(derinlik)])];
    // A group is a leaf when no column follows. With two grouping columns depth 0 is not a leaf
    // and depth 1 is.
    return gruplariTamamla(advGrupla(m_s, c.dataField, satirlar, derinlik, size_t(derinlik) + 1 >= m_gruplama.size()),
                           derinlik);
}

std::vector<QwAdvGrup> QwAdvancedTable::gruplariTamamla(std::vector<QwAdvGrup> gruplar, int derinlik)
{
    const int sutun = m_gruplama[size_t(derinlik)];
    const QwCell &c = (*m_s.columns)[size_t(sutun)];
    // The title functions are kept in the groups and run later, so they must notice that the table
    // has gone.
    QPointer<QwAdvancedTable> ben(this);
    for (QwAdvGrup &g : gruplar) {
        // A title builder's line (or one whose parts are asked) is made when it comes in
        // sight; the others are titled now.
        if ((c.groupTitleBuilder && c.groupTitleBuilder->builder) || c.groupTitleParts)
            g.baslikYapici = [ben, sutun](QwAdvGrup &grup) -> QWidget * {
                return ben ? ben->grupBasligiYap(sutun, grup) : nullptr;
            };
        else
            g.baslik = c.header + QStringLiteral(" : ") + g.anahtar;
    }
    return gruplar;
}

QWidget *QwAdvancedTable::grupBasligiYap(int sutun, QwAdvGrup &grup)
{
    const QwCell &c = (*m_s.columns)[size_t(sutun)];
    const bool kurucuVar = c.groupTitleBuilder && c.groupTitleBuilder->builder;
    // The choice is made again at this point, as the column's settings may differ from when the
    // groups were made. A header "Tur" with key "TUP" gives "Tur : TUP".
    if (!kurucuVar && !c.groupTitleParts) {
        grup.baslik = c.header + QStringLiteral(" : ") + grup.anahtar;
        return nullptr;
    }
    // The builder is given the group's rows (its first alone when that is enough, as the
    // parts of a drawn title are).
    GroupItemModel m{grup.anahtar, &c, grup.sayi, {}};
    // The count handed over is that of the whole group even when only its first row is given.
    if (!kurucuVar || c.groupTitleBuilder->ilkSatirYeter) {
        if (!grup.satirlar.empty())
            m.rows.push_back(satirHaritasi(grup.satirlar.front()));
    } else {
        m.rows.reserve(grup.satirlar.size());
        for (int i : grup.satirlar)
            m.rows.push_back(satirHaritasi(i));
    }
    if (m_s.depo) {
        // A plain pointer, good while the table holds this store; a builder must not keep it.
        m.depo = m_s.depo.get();
        m.yerler = grup.satirlar;
    }
    if (!kurucuVar) {
        const auto parcalar = c.groupTitleParts;
        QwGrupBasligi b = parcalar(m);
        grup.baslik = std::move(b.metin);
        grup.ikon = std::move(b.ikon);
        grup.baglanti = std::move(b.baglanti);
        grup.baglantiRengi = b.baglantiRengi;
        grup.baglantiEylemi = std::move(b.eylem);
        grup.ozet = std::move(b.ozet);
        grup.ozetKalinligi = b.ozetKalinligi;
        grup.baslikKalin = b.metinKalin;
        return nullptr;
    }
    const auto kurucu = c.groupTitleBuilder->builder;
    QWidget *w = kurucu(m);
    // A builder may decline by returning null, and the group then gets the plain title.
    if (!w)
        grup.baslik = c.header + QStringLiteral(" : ") + grup.anahtar;
    return w;
}

QTableView *QwAdvancedTable::grupTablosuKur(const std::vector<int> &satirlar)
{
    QTableView *v = tabloKur(nullptr);
    auto *m = new QwAdvancedTableModel(v);
    m->setSatirRengi(m_s.rowColor);
    // These point into the shared column list, so that list must not grow or shrink while a model
    // uses them.
    std::vector<const QwCell *> sutunlar;
    for (int i : aktifSutunlar())
        sutunlar.push_back(&(*m_s.columns)[size_t(i)]);
    m->kur(m_s.rows, satirlar, std::move(sutunlar), m_s.depo);
    v->setModel(m);
    v->setObjectName(QStringLiteral("grupTablosu"));
    // At most 300 high; the box scrolls by itself.
    const int h = std::min<int>(300, int(satirlar.size()) * QwAdvancedTableModel::satirYuksekligi + 2);
    v->setFixedHeight(h);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Listed before the widths are applied, since `genislikleriUygula` reaches group tables only
    // through this list.
    m_grupTablolari << v;
    genislikleriUygula();
    return v;
}

void QwAdvancedTable::govdeCiz()
{
    auto yerler = getDataSource();
    auto *alan = static_cast<QScrollArea *>(m_grupluGovde);
    // Cleared before the old body is taken away, so that nothing reaches for its tables
    // afterwards.
    m_grupTablolari.clear();
    m_grupGovdesi = nullptr;
    // `takeWidget` hands the old body over, so it must be deleted here. That is put off because
    // the press that led to this drawing may come from inside it.
    if (QWidget *eski = alan->takeWidget()) {
        eski->hide();
        eski->setParent(nullptr);
        eski->deleteLater();
    }
    if (m_gruplama.empty()) {
        std::vector<const QwCell *> sutunlar;
        for (int i : aktifSutunlar())
            sutunlar.push_back(&(*m_s.columns)[size_t(i)]);
        m_model->kur(m_s.rows, std::move(yerler), std::move(sutunlar), m_s.depo);
        m_govde->show();
        m_grupluGovde->hide();
    } else {
        // The plain model is emptied, so the hidden view holds no rows.
        m_model->kur(m_s.rows, {}, {});
        m_govde->hide();
        QPointer<QwAdvancedTable> ben(this);
        QwAdvGrupGovdesi::Kaynak kaynak;
        // Called when the body wants the groups inside a group, so deeper levels cost nothing
        // until then.
        kaynak.altGruplar = [ben](const std::vector<int> &satirlar, int derinlik) {
            return ben ? ben->gruplariKur(satirlar, derinlik) : std::vector<QwAdvGrup>();
        };
        kaynak.satirKutusu = [ben](const std::vector<int> &satirlar) -> QWidget * {
            return ben ? ben->grupTablosuKur(satirlar) : nullptr;
        };
        // Groups a worker made of the rows just given are taken as they are.
        std::vector<QwAdvGrup> gruplar =
            m_hazirGruplar ? gruplariTamamla(std::move(*m_hazirGruplar), 0) : gruplariKur(yerler, 0);
        // Prepared groups serve one drawing; the next one groups the rows afresh.
        m_hazirGruplar.reset();
        m_grupGovdesi = new QwAdvGrupGovdesi(std::move(kaynak), std::move(gruplar));
        alan->setWidget(m_grupGovdesi);
        m_grupluGovde->show();
    }
}

void QwAdvancedTable::altBilgiCiz()
{
    // Counts by the same rule as `getDataSource`, but without building the list of places.
    const size_t gosterilen = !m_filtre.empty() ? m_filtre.size() : m_s.places ? m_s.places->size() : satirSayisi();
    m_toplam->setText(toplamMetni() + QString::number(gosterilen));
    m_imza->setVisible(window()->width() >= genisEkran);
}

void QwAdvancedTable::panelCiz()
{
    temizle(m_panelSatirlari);
    for (int i : pasifSutunlar()) {
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("gizliSutun"));
        auto *l = new QHBoxLayout(satir);
        l->setContentsMargins(0, 0, 0, 0);
        auto *ad = new QLabel((*m_s.columns)[size_t(i)].header);
        l->addWidget(ad, 1);
        auto *kapat = new QToolButton;
        kapat->setObjectName(QStringLiteral("goster"));
        kapat->setToolTip(QString::fromUtf8("Sütunu yeniden göster"));
        kapat->setAutoRaise(true);
        kapat->setIcon(QwEkranIkonu::ikon(QStringLiteral("cancel"), QColor(0x61, 0x61, 0x61), 18));
        // Takes the column number by value. The press redraws this panel and clears the row its
        // button sits in, which `temizle` allows for by deleting later.
        connect(kapat, &QToolButton::clicked, this, [this, i] { sutunuGoster(i); });
        l->addWidget(kapat);
        m_panelSatirlari->addWidget(satir);
    }
    m_panel->setVisible(m_panelAcik);
    panelYeri();
    // `panelYeri` has just raised the panel, so the drag label must be put above it again.
    m_surukleEtiketi->raise();
}

// ---- the column menu -------------------------------------------------------------------

void QwAdvancedTable::sutunMenusuAc(int column)
{
    if (column < 0 || size_t(column) >= m_s.columns->size())
        return;
    // Stays null for a column without a header cell; the menu then opens from the table's own
    // corner.
    QwAdvHeaderCell *h = nullptr;
    for (QwAdvHeaderCell *b : m_baslikHucreleri)
        if (b->column() == column)
            h = b;
    if (m_menu)
        m_menu->deleteLater();
    const QwCell &c = (*m_s.columns)[size_t(column)];
    m_menuSutunu = column;
    // A popup closes when something outside it is pressed, and closing deletes it, so each opening
    // builds a new menu.
    m_menu = new QFrame(this, Qt::Popup);
    m_menu->setObjectName(QStringLiteral("sutunMenusu"));
    m_menu->setToolTip(c.header);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->setStyleSheet(QStringLiteral("QFrame#sutunMenusu{background:white;border:1px solid #E0E0E0;}"));
    auto *l = new QVBoxLayout(m_menu);
    l->setContentsMargins(8, 4, 8, 4);
    auto *satir = new QWidget;
    satir->setFixedHeight(48);
    auto *sl = new QHBoxLayout(satir);
    sl->setContentsMargins(0, 0, 0, 0);
    auto *metin = new QwTextController(QString(), m_menu);
    QwSearchBar::Secenekler a;
    a.controller = metin;
    // Copies for the search action, which runs long after the reference `c` has gone out of scope.
    const QString alan = c.dataField, baslik = c.header;
    a.onSubmit = [this, alan, baslik](const QString &t) { aramaKelimesiEkle({alan, t, baslik}); };
    m_menuArama = new QwSearchBar(a);
    sl->addWidget(m_menuArama, 1);
    m_menuFormat = nullptr;
    // The format button is made only when some pattern exists for this column's cell type.
    bool desenVar = false;
    for (const CellFormat &f : cellFormats())
        desenVar = desenVar || f.type == c.cellType;
    if (desenVar) {
        m_menuFormat = new QToolButton;
        m_menuFormat->setObjectName(QStringLiteral("format"));
        m_menuFormat->setToolTip(QString::fromUtf8("Biçim"));
        m_menuFormat->setAutoRaise(true);
        m_menuFormat->setIcon(QwEkranIkonu::ikon(QStringLiteral("format"), QColor(0x42, 0x42, 0x42)));
        m_menuFormat->setPopupMode(QToolButton::InstantPopup);
        auto *liste = new QMenu(m_menuFormat);
        liste->setObjectName(QStringLiteral("formatListesi"));
        // A hint line in the list, with no action tied to it.
        QAction *ipucu = liste->addAction(QString::fromUtf8("Format değiştirebilirsiniz."));
        QFont f = ipucu->font();
        f.setItalic(true);
        ipucu->setFont(f);
        for (const CellFormat &d : cellFormats()) {
            if (d.type != c.cellType)
                continue;
            const QString desen = d.format;
            connect(liste->addAction(d.name), &QAction::triggered, this,
                    [this, column, desen] { setFormat(column, desen); });
        }
        m_menuFormat->setMenu(liste);
        sl->addWidget(m_menuFormat);
    }
    l->addWidget(satir);
    m_menuCipAlani = new QWidget;
    auto *cl = new QHBoxLayout(m_menuCipAlani);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(4);
    l->addWidget(m_menuCipAlani);
    // The chips are put in before the menu is measured, so its first size has room for them.
    menuCipleriniCiz(column);
    const QPoint yer = h ? h->mapToGlobal(QPoint(0, menuAraligi)) : mapToGlobal(QPoint(0, menuAraligi));
    m_menu->adjustSize();
    m_menu->resize(std::max(m_menu->width(), 280), m_menu->height());
    m_menu->move(yer);
    m_menu->show();
}

void QwAdvancedTable::menuCipleriniCiz(int column)
{
    // Also called from the drawing, so it must cope with a menu that is gone.
    if (!m_menu || !m_menuCipAlani || column < 0)
        return;
    temizle(m_menuCipAlani->layout());
    m_menuCipleri.clear();
    const QString alan = (*m_s.columns)[size_t(column)].dataField;
    for (const AramaKelime &k : m_kelimeler) {
        // Only the words of this column; the bar above the table shows all of them.
        if (k.sutunAdi != alan)
            continue;
        auto *cip = new QwCip(k.kelime, [this, k] { aramaKelimesiSil(k); });
        m_menuCipleri << cip;
        m_menuCipAlani->layout()->addWidget(cip);
    }
    static_cast<QHBoxLayout *>(m_menuCipAlani->layout())->addStretch(1);
    m_menuCipAlani->setVisible(!m_menuCipleri.isEmpty());
    // Chips added or removed change the height needed, and the popup does not sit in a layout that
    // would adjust it.
    m_menu->adjustSize();
}
