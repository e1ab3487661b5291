#include "qwtable.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirsiralama.h"
#include "classes/qevtabloaktarimi.h"
#include "qwacilirsatir.h"
#include "qwtabledelegate.h"
#include "qwtablemodel.h"
#include "qwekranikonu.h"
#include "qwsayfabasligi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <cmath>
#include <limits>

namespace {

// From this many rows a table's rows are let go on a worker when it goes.
constexpr size_t kIsciyleBirakilan = 256;

constexpr int kSatirYuksekligi = 36;

// The number a text shown in the money form ("1.234,50", "-7,5", "12") stands for.
std::optional<double> gosterilenSayi(const QString &metin)
{
    // The form of Ortak::formatMoney: a sign, digits grouped by points, a comma and the
    // decimals.
    static const QRegularExpression para(QStringLiteral(R"(^-?\d{1,3}(\.\d{3})*(,\d+)?$)"));
    if (!para.match(metin).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = QString(metin).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// The one client of the table's PDF exports, made at its first use.
QevHttp &pdfIstemcisi()
{
    static QevHttp *http = new QevHttp;
    return *http;
}

// The look of the table's views, one for all of them: white cells with a thin line under
// each row. A style sheet per view (ten tables on a card's detail, dozens of views when
// grouped) put every component of every table through the sheet's own parse and polish.
class TabloStili final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const override
    {
        if (e == CE_ItemViewItem)
            if (const auto *v = qstyleoption_cast<const QStyleOptionViewItem *>(o)) {
                p->fillRect(v->rect, Qt::white);
                QStyleOptionViewItem ic(*v);
                ic.rect.adjust(0, 0, 0, -1);
                QProxyStyle::drawControl(e, &ic, p, w);
                p->setPen(QwTableDelegate::cizgiRengi());
                p->drawLine(v->rect.bottomLeft(), v->rect.bottomRight());
                return;
            }
        QProxyStyle::drawControl(e, o, p, w);
    }
};

QStyle *tabloStili()
{
    static QStyle *stil = [] {
        auto *s = new TabloStili(QStyleFactory::create(QApplication::style()->name()));
        s->setParent(qApp);
        return s;
    }();
    return stil;
}

// The white card under the table, its corners rounded.
class TabloKarti final : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), 4, 4);
    }
};

void temizle(QWidget *w)
{
    if (!w)
        return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

} // namespace

// The texts being made by the pool's threads, and what finishing them needs.
struct QwTable::MetinYapimi
{
    std::shared_ptr<QwTableMetinleri> metinler;
    QwTableRows satirlar;                               // kept while they are read
    std::shared_ptr<const QevSatirDeposu> depo;         // or these
    std::vector<std::pair<std::string, bool>> alanlar;  // field, raw
    std::vector<int> sutunlar;                          // the fields' columns in the store
    std::array<int, 0x250> yakin{};                     // advances of the Latin letters
    std::vector<std::pair<size_t, size_t>> parcalar;
    QFuture<void> is;
    void parca(std::pair<size_t, size_t> aralik);
};

QwTable::QwTable(const Secenekler &secenekler, QWidget *parent) : QWidget(parent), m_s(secenekler)
{
    m_depo = std::move(m_s.depo);
    m_s.depo.reset();
    if (!m_s.rows || m_depo)
        m_s.rows = std::make_shared<std::vector<Json>>();
    if (m_s.titles.size() != m_s.keys.size()) {
        qWarning().noquote() << "QwTable: başlık sayısı" << m_s.titles.size() << "anahtar sayısı" << m_s.keys.size()
                             << "- kısası kullanılıyor";
        const qsizetype n = std::min(m_s.titles.size(), m_s.keys.size());
        m_s.titles = m_s.titles.mid(0, n);
        m_s.keys = m_s.keys.mid(0, n);
    }
    // The texts are made by the pool's threads while the parts of the table are set up.
    metinleriBaslat();
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto *ust = new QHBoxLayout;
    ust->addStretch(1);
    m_excel = new QPushButton(QStringLiteral("Excel"));
    m_excel->setObjectName(QStringLiteral("excel"));
    m_pdf = new QPushButton(QStringLiteral("PDF"));
    m_pdf->setObjectName(QStringLiteral("pdf"));
    for (QPushButton *b : {m_excel, m_pdf}) {
        b->setFlat(true);
        ust->addWidget(b);
    }
    l->addLayout(ust);
    connect(m_excel, &QPushButton::clicked, this, [this] { setExcel(); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { setPDF(); });

    auto *kart = new TabloKarti;
    kart->setObjectName(QStringLiteral("tabloKarti"));
    auto *kl = new QVBoxLayout(kart);
    kl->setContentsMargins(0, 0, 0, 0);
    m_alan = new QScrollArea;
    m_alan->setFrameShape(QFrame::NoFrame);
    m_alan->setWidgetResizable(true);
    kl->addWidget(m_alan);
    l->addWidget(kart, 1);
    ciz();
}

QwTable::~QwTable()
{
    if (m_yapim)
        m_yapim->is.waitForFinished();
    if (m_menu)
        delete m_menu;
    // Thousands of rows and their texts are let go on a worker once the views that read
    // them are gone: freeing them is work of its own, which the window need not wait for.
    QThreadPool *havuz = QThreadPool::globalInstance();
    if (havuz && satirSayisi() >= kIsciyleBirakilan) {
        delete m_alan;
        m_alan = nullptr;
        havuz->start([satirlar = std::move(m_s.rows), depo = std::move(m_depo),
                                              metinler = std::move(m_metinler), yapim = std::move(m_yapim)]() mutable {
            yapim.reset();
            metinler.reset();
            depo.reset();
            satirlar.reset();
        });
    }
}

void QwTable::setRows(QwTableRows rows)
{
    if (m_yapim) {
        m_yapim->is.waitForFinished();
        m_yapim.reset();
    }
    m_s.rows = rows ? std::move(rows) : std::make_shared<std::vector<Json>>();
    m_depo.reset();
    m_metinler.reset();
    m_tumSira.reset();
    m_filtre.reset();
    m_genislikGecerli = false;
    m_cizilenGenislik.clear();
    ciz();
}

void QwTable::setDepo(std::shared_ptr<const QevSatirDeposu> depo)
{
    setRows(nullptr);
    if (depo) {
        m_depo = std::move(depo);
        m_metinler.reset();
        m_tumSira.reset();
        ciz();
    }
}

size_t QwTable::satirSayisi() const
{
    return m_depo ? m_depo->satirSayisi() : m_s.rows->size();
}

Json QwTable::satirHaritasi(size_t satir) const
{
    if (satir >= satirSayisi())
        return Json::object();
    return m_depo ? m_depo->satir(satir) : (*m_s.rows)[satir];
}

// ---- texts and references --------------------------------------------------------------

QString QwTable::getKeyValue(int column, std::optional<int> j)
{
    QString s = QevTabloAktarimi::sutunAdi(column);
    if (j)
        s += QString::number(*j);
    return s;
}

QString QwTable::alanAdi(const QString &key)
{
    QString f = key;
    f.remove(QLatin1Char('!'));
    return f;
}

bool QwTable::hamSutun(const QString &key)
{
    return key.size() >= 2 && key.startsWith(QLatin1Char('!')) && key.endsWith(QLatin1Char('!'));
}

QString QwTable::typeFC(const Json &value, bool raw)
{
    // A number that cannot be a compact date (a fraction, or an integer of other than
    // eight to eleven digits) is money without reading its text back.
    if (!raw && value.is_number_float() && std::isfinite(value.get<double>()))
        return Ortak::formatMoney(value.get<double>());
    if (!raw && value.is_number_integer()
        && !(value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))) {
        const qint64 n = value.get<qint64>();
        const qint64 buyukluk = n < 0 ? -(n + 1) : n;
        if (buyukluk < 10000000 || buyukluk >= 100000000000LL)
            return Ortak::formatMoney(double(n));
    }
    const QString t = QevAlan::jsonMetni(value);
    if (raw)
        return t;
    // A date or a number begins (after blanks) with a digit, a sign or a point: the
    // names and descriptions of a long list are shown as they stand without a match.
    qsizetype ilk = 0;
    while (ilk < t.size() && t[ilk].isSpace())
        ++ilk;
    if (ilk == t.size())
        return t;
    const QChar c = t[ilk];
    if (!c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.'))
        return t;
    // The two common shapes of a date, yyyyMMdd and yyyy-MM-dd, are read without the
    // expression below (which reads them the same way).
    const auto rakam = [&t](qsizetype i) { return t[i].unicode() >= '0' && t[i].unicode() <= '9'; };
    const auto sayi2 = [&t](qsizetype i) { return (t[i].unicode() - '0') * 10 + (t[i + 1].unicode() - '0'); };
    const bool kisa = t.size() == 8 && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; });
    const bool tireli = t.size() == 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-') && rakam(0) && rakam(1)
                        && rakam(2) && rakam(3) && rakam(5) && rakam(6) && rakam(8) && rakam(9);
    if (kisa || tireli) {
        const int ay = kisa ? 4 : 5, gun = kisa ? 6 : 8;
        const QDate d(sayi2(0) * 100 + sayi2(2), sayi2(ay), sayi2(gun));
        if (d.isValid()) {
            QString out(10, QLatin1Char('/'));
            for (int i = 0; i < 2; ++i) {
                out[i] = t[gun + i];
                out[3 + i] = t[ay + i];
            }
            for (int i = 0; i < 4; ++i)
                out[6 + i] = t[i];
            return out;
        }
        if (kisa) // an eight-digit number that is no date
            return Ortak::formatMoney(t.toDouble());
        return t;
    }
    // An ISO 8601 date or date-time: a year of four to six digits, month and day with or
    // without hyphens, optionally a time and a zone.
    static const QRegularExpression tarih(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?[-+]\d\d(?::?\d\d)?)?)?$)"));
    const auto m = tarih.match(t);
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (d.isValid())
            return QLocale::c().toString(d, QStringLiteral("dd/MM/yyyy"));
    }
    static const QRegularExpression sayi(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (sayi.match(t).hasMatch())
        return Ortak::formatMoney(t.trimmed().toDouble());
    return t;
}

QString QwTable::getTTECharacters(const std::optional<QString> &text)
{
    return text ? Ortak::getTTECharacters(*text) : QString();
}

// ---- rows, groups and values shown -----------------------------------------------------

void QwTable::MetinYapimi::parca(std::pair<size_t, size_t> aralik)
{
    // A column's text values repeat in a long list (a customer, a kind, a cash desk): a
    // value met before in the part shares the text made for it. A column whose values
    // rarely repeat stops looking after its first lookups.
    struct Tekrar
    {
        std::unordered_map<std::string_view, size_t> ilk; // value → its first cell
        int bakilan = 0, bulunan = 0;
        bool acik = true;
    };
    const std::vector<Json> &rows = *satirlar;
    QwTableMetinleri &hedef = *metinler;
    const size_t n = alanlar.size();
    std::vector<Tekrar> tekrar(n);
    Json hucre; // a store's cell, its text's buffer reused from cell to cell
    for (size_t r = aralik.first; r < aralik.second; ++r)
        for (size_t j = 0; j < n; ++j) {
            const size_t h = r * n + j;
            std::string_view metinDegeri;
            bool metinMi = false;
            if (depo) {
                const QevSatirDeposu::Hucre c = depo->hucre(r, sutunlar[j]);
                metinMi = c.tur == QevSatirDeposu::Tur::Metin;
                metinDegeri = c.metin; // stays in the store
            }
            const Json &deger = depo ? (depo->degerYaz(r, sutunlar[j], hucre), hucre)
                                     : QevAlan::deger(rows[r], alanlar[j].first);
            if (!depo && deger.is_string()) {
                metinMi = true;
                metinDegeri = deger.get_ref<const std::string &>();
            }
            if (Tekrar &t = tekrar[j]; t.acik && metinMi) {
                const auto [it, yeni] = t.ilk.try_emplace(metinDegeri, h);
                ++t.bakilan;
                if (!yeni) {
                    ++t.bulunan;
                    hedef.metin[h] = hedef.metin[it->second];
                    hedef.genislik[h] = hedef.genislik[it->second];
                    continue;
                }
                if (t.bakilan == 256 && t.bulunan * 4 < t.bakilan) {
                    t.acik = false;
                    t.ilk = {};
                }
            }
            hedef.metin[h] = typeFC(deger, alanlar[j].second);
            int w = 0;
            for (const QChar ch : std::as_const(hedef.metin[h])) {
                if (ch.unicode() >= yakin.size()) {
                    w = -1;
                    break;
                }
                w += yakin[ch.unicode()];
            }
            hedef.genislik[h] = w;
        }
}

bool QwTable::metinlerGecerli() const
{
    // (A caller that changed the length of its list without handing it over again gets
    // texts made anew.)
    return m_metinler && m_metinler->metin.size() == satirSayisi() * size_t(m_metinler->sutun);
}

void QwTable::metinleriBaslat() const
{
    if (m_yapim || metinlerGecerli())
        return;
    // Every cell's text is made once, with the sum of its characters' advances: the
    // drawing, the filters, the widths and the exports read them from here.
    auto y = std::make_shared<MetinYapimi>();
    y->metinler = std::make_shared<QwTableMetinleri>();
    y->satirlar = m_s.rows;
    y->depo = m_depo;
    QwTableMetinleri &m = *y->metinler;
    const int n = int(m_s.keys.size());
    m.sutun = n;
    for (const QString &k : m_s.keys) {
        y->alanlar.emplace_back(toStd(alanAdi(k)), hamSutun(k));
        if (m_depo)
            y->sutunlar.push_back(m_depo->sutun(y->alanlar.back().first));
    }
    const size_t satir = satirSayisi();
    m.metin.resize(satir * size_t(n));
    m.genislik.resize(satir * size_t(n));
    // The advances of the Latin letters are measured here beforehand (the font is the
    // window thread's); a text with another character is sized once the others are made.
    // (Kept for the font last asked about: the tables of a window share their font.)
    m.yazi = font();
    static QFont sonYazi;
    static std::optional<std::array<int, 0x250>> sonYakin;
    if (!sonYakin || sonYazi != m.yazi) {
        const QFontMetrics fm(m.yazi);
        sonYakin.emplace();
        for (char16_t c = 0; c < sonYakin->size(); ++c)
            (*sonYakin)[c] = fm.horizontalAdvance(QChar(c));
        sonYazi = m.yazi;
    }
    y->yakin = *sonYakin;
    // A long list is made by the pool's threads in parts (the texts depend on nothing
    // but the row) while this thread goes on; a short one here.
    constexpr size_t kParca = 1024;
    if (satir > 2 * kParca) {
        for (size_t a = 0; a < satir; a += kParca)
            y->parcalar.emplace_back(a, std::min(satir, a + kParca));
        MetinYapimi *yp = y.get();
        y->is = QtConcurrent::map(y->parcalar.begin(), y->parcalar.end(),
                                  [yp](const std::pair<size_t, size_t> &p) { yp->parca(p); });
    } else {
        y->parca({0, satir});
    }
    m_yapim = std::move(y);
}

const QwTableMetinleri &QwTable::metinler() const
{
    if (!m_yapim && metinlerGecerli())
        return *m_metinler;
    metinleriBaslat();
    const std::shared_ptr<MetinYapimi> y = std::move(m_yapim);
    m_yapim.reset();
    y->is.waitForFinished();
    QwTableMetinleri &m = *y->metinler;
    const QFontMetrics fm(m.yazi);
    for (size_t h = 0; h < m.genislik.size(); ++h)
        if (m.genislik[h] < 0) {
            int w = 0;
            for (const QChar ch : std::as_const(m.metin[h]))
                w += ch.unicode() < y->yakin.size() ? y->yakin[ch.unicode()] : fm.horizontalAdvance(ch);
            m.genislik[h] = w;
        }
    m_metinler = std::move(y->metinler);
    return *m_metinler;
}

const std::vector<uint32_t> &QwTable::gorunenSira() const
{
    if (m_filtre && !m_filtre->empty())
        return *m_filtre;
    if (!m_tumSira || m_tumSira->size() != satirSayisi()) {
        auto t = std::make_shared<std::vector<uint32_t>>(satirSayisi());
        std::iota(t->begin(), t->end(), uint32_t(0));
        m_tumSira = std::move(t);
    }
    return *m_tumSira;
}

std::vector<Json> QwTable::getItems() const
{
    std::vector<Json> out;
    const std::vector<uint32_t> &sira = gorunenSira();
    out.reserve(sira.size());
    for (uint32_t i : sira)
        out.push_back(satirHaritasi(i));
    return out;
}

QStringList QwTable::getGroupKeys() const
{
    return m_grupAnahtarlari.isEmpty() ? m_s.defaultGroupKeys : m_grupAnahtarlari;
}

QStringList QwTable::getTElements(int column) const
{
    QStringList t;
    if (column < 0 || column >= m_s.keys.size())
        return t;
    QSet<QString> gorulen;
    const QwTableMetinleri &metin = metinler();
    for (uint32_t i : gorunenSira()) {
        const QString &m = metin.at(i, column);
        if (!gorulen.contains(m)) {
            gorulen.insert(m);
            t << m;
        }
    }
    return t;
}

std::vector<QwTable::GroupItemModel> QwTable::gruplar(const std::vector<Json> &rows, const QString &field)
{
    std::vector<GroupItemModel> g;
    QHash<QString, size_t> bul;
    for (const Json &r : rows) {
        const Json &v = QevAlan::deger(r, toStd(field));
        const QString k = v.is_null() ? QStringLiteral("null") : QevAlan::jsonMetni(v);
        auto it = bul.constFind(k);
        size_t i;
        if (it == bul.constEnd()) {
            i = g.size();
            bul.insert(k, i);
            g.push_back({k, field, {}, 0});
        } else {
            i = *it;
        }
        g[i].wItems.push_back(r);
        ++g[i].wCount;
    }
    return g;
}

void QwTable::satirlariTopla(const std::vector<uint32_t> &rows, QStringList keys, std::vector<uint32_t> &out) const
{
    if (keys.isEmpty()) {
        out.insert(out.end(), rows.begin(), rows.end());
        return;
    }
    // The groups in drawing order, each with its rows in order: the key ticked last
    // is the outermost.
    const QString K = keys.last();
    QStringList ic = keys;
    ic.removeAll(K);
    for (const auto &g : grupla(rows, K))
        satirlariTopla(g.second, ic, out);
}

std::vector<std::pair<QString, std::vector<uint32_t>>> QwTable::grupla(const std::vector<uint32_t> &rows,
                                                                       const QString &field) const
{
    QHash<QString, size_t> bul;
    std::vector<std::pair<QString, std::vector<uint32_t>>> gruplar;
    const std::string alan = toStd(field);
    const int sutun = m_depo ? m_depo->sutun(alan) : -1;
    Json hucre;
    for (uint32_t r : rows) {
        if (m_depo)
            m_depo->degerYaz(r, sutun, hucre);
        const Json &v = m_depo ? hucre : QevAlan::deger((*m_s.rows)[r], alan);
        const QString k = v.is_null() ? QStringLiteral("null") : QevAlan::jsonMetni(v);
        auto it = bul.constFind(k);
        if (it == bul.constEnd()) {
            bul.insert(k, gruplar.size());
            gruplar.push_back({k, {r}});
        } else {
            gruplar[*it].second.push_back(r);
        }
    }
    return gruplar;
}

std::vector<uint32_t> QwTable::aktarimSirasi() const
{
    std::vector<uint32_t> sira;
    satirlariTopla(gorunenSira(), getGroupKeys(), sira);
    return sira;
}

std::vector<QStringList> QwTable::aktarimSatirlari() const
{
    std::vector<QStringList> out;
    QStringList baslik;
    for (const QString &t : m_s.titles)
        baslik << t;
    out.push_back(baslik);
    const std::vector<uint32_t> sira = aktarimSirasi();
    const QwTableMetinleri &metin = metinler();
    out.reserve(sira.size() + 1);
    for (uint32_t r : sira) {
        QStringList s;
        for (int j = 0; j < metin.sutun; ++j)
            s << metin.at(r, j);
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<QwTable::ExcelModel> QwTable::getERows() const
{
    std::vector<ExcelModel> out;
    const auto satirlar = aktarimSatirlari();
    for (size_t r = 0; r < satirlar.size(); ++r)
        for (int j = 0; j < satirlar[r].size(); ++j)
            out.push_back({getKeyValue(j, int(r) + 1), satirlar[r][j]});
    return out;
}

// ---- user actions ----------------------------------------------------------------------

void QwTable::setGroupKey(int column, bool ticked)
{
    if (column < 0 || column >= m_s.keys.size())
        return;
    const QString alan = alanAdi(m_s.keys[column]);
    if (ticked) {
        if (!m_grupAnahtarlari.contains(alan))
            m_grupAnahtarlari << alan;
    } else {
        m_grupAnahtarlari.removeAll(alan);
    }
    ciz();
}

void QwTable::setTBItemsFilter(int column, const QString &text, bool ticked)
{
    if (column < 0 || column >= m_s.keys.size())
        return;
    if (ticked) {
        if (!m_secili.contains(text))
            m_secili << text;
    } else {
        m_secili.removeAll(text);
    }
    // The caller's rows in the order they were last sorted, whose text in the column is
    // a ticked value.
    m_filtre.reset();
    const QSet<QString> secili(m_secili.cbegin(), m_secili.cend());
    const QwTableMetinleri &metin = metinler();
    auto yeni = std::make_shared<std::vector<uint32_t>>();
    if (!secili.isEmpty())
        for (uint32_t i : gorunenSira())
            if (secili.contains(metin.at(i, column)))
                yeni->push_back(i);
    m_filtre = std::move(yeni);
    m_genislikGecerli = false;
    ciz();
}

void QwTable::setTBSort(int column)
{
    if (column < 0 || column >= m_s.keys.size())
        return;
    // With a filter in force its rows are sorted and the caller's list stays; without
    // one the caller's own list is reordered, and the texts made for it follow.
    auto yeni = std::make_shared<std::vector<uint32_t>>(gorunenSira());
    if (m_depo)
        QevSatirSiralama::sirala(*m_depo, *yeni, toStd(alanAdi(m_s.keys[column])), m_siralama);
    else
        QevSatirSiralama::sirala(*m_s.rows, *yeni, toStd(alanAdi(m_s.keys[column])), m_siralama);
    m_siralama = !m_siralama;
    if (m_filtre && !m_filtre->empty()) {
        m_filtre = std::move(yeni);
    } else if (m_depo) {
        // A store is never reordered: its rows are shown in the new order of their places.
        m_tumSira = std::move(yeni);
    } else {
        std::vector<Json> satirlar;
        satirlar.reserve(yeni->size());
        for (uint32_t i : *yeni)
            satirlar.push_back(std::move((*m_s.rows)[i]));
        *m_s.rows = std::move(satirlar);
        if (m_metinler) {
            auto m = std::make_shared<QwTableMetinleri>();
            const size_t n = size_t(m_metinler->sutun);
            m->sutun = m_metinler->sutun;
            m->yazi = m_metinler->yazi;
            m->metin.reserve(m_metinler->metin.size());
            m->genislik.reserve(m_metinler->genislik.size());
            for (uint32_t i : *yeni)
                for (size_t j = 0; j < n; ++j) {
                    m->metin.push_back(m_metinler->metin[i * n + j]);
                    m->genislik.push_back(m_metinler->genislik[i * n + j]);
                }
            m_metinler = std::move(m);
        }
    }
    ciz();
}

// ---- exports ---------------------------------------------------------------------------

// The exports keep the Turkish letters; a number shown in the money form goes to the
// spreadsheet as the number; each export is a file of its own; a PDF with no title of the
// caller's is headed by the page's title.
QCoro::Task<bool> QwTable::setExcel()
{
    // The shown rows in their order, by number, with the texts they show: the file is
    // written from them off the window's thread (the texts are never changed, a new set
    // of rows makes new ones).
    metinler();
    auto sira = std::make_shared<const std::vector<uint32_t>>(aktarimSirasi());
    std::shared_ptr<const QwTableMetinleri> metin = m_metinler;
    const QStringList basliklar = m_s.titles;
    // The columns whose texts are shown unformatted: their texts stay texts.
    auto ham = std::make_shared<std::vector<bool>>();
    for (const QString &k : m_s.keys)
        ham->push_back(hamSutun(k));
    QevTabloAktarimi::SayfaDoldurucu doldur = [sira, metin, basliklar, ham](QevTabloAktarimi::Sayfa &sayfa) {
        for (int j = 0; j < basliklar.size(); ++j)
            sayfa.metin(0, j, basliklar[j]);
        // The cells of a long list are read and put in UTF-8 by the pool's threads, a part
        // of rows each, while this thread writes the parts in their order (the first few
        // rows it makes itself, meanwhile the pool starts on the others). A number shown in
        // the money form ("1.234,50") goes as the number.
        const size_t n = sira->size();
        const size_t sutun = size_t(metin->sutun);
        struct Hucre
        {
            std::string metin;
            std::optional<double> sayi;
        };
        const auto hucreler = [sira, metin, sutun, ham](size_t a, size_t b) {
            std::vector<Hucre> out;
            out.reserve((b - a) * sutun);
            for (size_t r = a; r < b; ++r)
                for (size_t j = 0; j < sutun; ++j) {
                    const QString &t = metin->at((*sira)[r], int(j));
                    if (j < ham->size() && !(*ham)[j])
                        if (const auto d = gosterilenSayi(t)) {
                            out.push_back({std::string(), d});
                            continue;
                        }
                    out.push_back({t.toStdString(), std::nullopt});
                }
            return out;
        };
        const auto yaz = [&sayfa, sutun](size_t a, const std::vector<Hucre> &h) {
            for (size_t i = 0; i < h.size(); ++i) {
                const int satir = int(a + i / sutun) + 1, s = int(i % sutun);
                if (h[i].sayi)
                    sayfa.sayi(satir, s, *h[i].sayi);
                else
                    sayfa.metinUtf8(satir, s, h[i].metin);
            }
        };
        // The parts grow from the first (made while the first rows are written) to their
        // full size, so that each is ready when the writer comes to it.
        constexpr size_t kIlk = 64, kParca = 512;
        std::vector<std::pair<size_t, QFuture<std::vector<Hucre>>>> parcalar;
        for (size_t a = kIlk, boy = kIlk; a < n; a += boy, boy = std::min(kParca, 2 * boy))
            parcalar.emplace_back(a, QtConcurrent::run(hucreler, a, std::min(n, a + boy)));
        yaz(0, hucreler(0, std::min(n, kIlk)));
        for (auto &[a, is] : parcalar)
            yaz(a, is.takeResult());
    };
    const QString ad = dosyaAdi();
    auto paylas = QevTabloAktarimi::excelPaylas(ad, std::move(doldur));
    co_return co_await std::move(paylas);
}

QString QwTable::pdfSayfasi() const
{
    const auto satirlar = aktarimSatirlari();
    QString govde;
    govde.reserve(qsizetype(satirlar.size()) * qsizetype(m_s.keys.size() + 1) * 24);
    for (const QStringList &s : satirlar) {
        govde += QStringLiteral("<tr>");
        for (const QString &v : s) {
            govde += QStringLiteral("<td>");
            govde += QevTabloAktarimi::kacis(v);
            govde += QStringLiteral("</td>");
        }
        govde += QStringLiteral("</tr>");
    }
    // With no title of the caller's, the page's own heads the PDF.
    QString oncesi = m_s.pdfTitle;
    if (oncesi.isEmpty()) {
        const QString baslik = qwSayfaBasligiMetni(this);
        if (!baslik.isEmpty())
            oncesi = QStringLiteral("<h3>") + QevTabloAktarimi::kacis(baslik) + QStringLiteral("</h3>");
    }
    return QevTabloAktarimi::pdfSayfasi(oncesi, QString(), govde, m_s.pdfFooter);
}

QCoro::Task<bool> QwTable::setPDF()
{
    const QString sayfa = pdfSayfasi();
    auto paylas = QevTabloAktarimi::pdfPaylas(pdfIstemcisi(), sayfa);
    co_return co_await std::move(paylas);
}

// ---- drawing ---------------------------------------------------------------------------

void QwTable::genislikleriHesapla()
{
    const int n = int(m_s.keys.size());
    m_genislikler.assign(size_t(n), 0);
    QFont kalin = font();
    kalin.setBold(true);
    const QFontMetrics fm(font()), fk(kalin);
    for (int j = 0; j < n; ++j)
        m_genislikler[size_t(j)] = fk.horizontalAdvance(m_s.titles.value(j)) + QwTableHeader::ikonBoyu + 24;
    // The widest text of each column among the shown rows. Shaping every cell of a long
    // list costs more than drawing it: each text carries the sum of its characters'
    // advances, and the sixteen widest by that sum are measured as drawn (shaping only
    // takes a text's kerning off its sum, a pixel or two, which the padding holds).
    const QwTableMetinleri &metin = metinler();
    const std::vector<uint32_t> &sira = gorunenSira();
    std::vector<std::pair<int, uint32_t>> adaylar;
    for (int j = 0; j < n; ++j) {
        adaylar.clear();
        adaylar.reserve(sira.size());
        for (uint32_t r : sira)
            adaylar.emplace_back(metin.genislik[size_t(r) * size_t(n) + size_t(j)], r);
        const size_t aday = std::min<size_t>(16, adaylar.size());
        std::partial_sort(adaylar.begin(), adaylar.begin() + qsizetype(aday), adaylar.end(),
                          [](const auto &a, const auto &b) { return a.first > b.first; });
        int enGenis = -1;
        for (size_t i = 0; i < aday; ++i) {
            const QString &t = metin.at(adaylar[i].second, j);
            auto it = m_cizilenGenislik.constFind(t);
            if (it == m_cizilenGenislik.constEnd())
                it = m_cizilenGenislik.insert(t, fm.horizontalAdvance(t));
            enGenis = std::max(enGenis, *it);
        }
        if (enGenis >= 0)
            m_genislikler[size_t(j)] = std::max(m_genislikler[size_t(j)], double(enGenis + 20));
    }
    for (auto it = m_s.columnWidths.cbegin(); it != m_s.columnWidths.cend(); ++it)
        if (it.key() >= 0 && it.key() < n)
            m_genislikler[size_t(it.key())] = it.value();
}

int QwTable::sutunGenisligi(int column) const
{
    return column >= 0 && size_t(column) < m_genislikler.size() ? int(std::lround(m_genislikler[size_t(column)])) : 0;
}

void QwTable::genislikleriVer(QTableView &v) const
{
    int toplam = 0;
    const int n = v.model() ? v.model()->columnCount() : 0;
    for (int j = 0; j < n; ++j) {
        if (v.columnWidth(j) != sutunGenisligi(j))
            v.setColumnWidth(j, sutunGenisligi(j));
        toplam += sutunGenisligi(j);
    }
    v.setMinimumWidth(toplam);
}

QTableView *QwTable::tabloKur(bool addHeader, const std::function<void(QwTableModel &)> &doldur)
{
    auto *v = new QTableView;
    v->setObjectName(addHeader ? QStringLiteral("baslikliTablo") : QStringLiteral("grupTablosu"));
    auto *baslik = new QwTableHeader(v);
    v->setHorizontalHeader(baslik);
    baslik->setVisible(addHeader);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(kSatirYuksekligi);
    v->setShowGrid(false);
    v->setFrameShape(QFrame::NoFrame);
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setFocusPolicy(Qt::NoFocus);
    v->setStyle(tabloStili());
    QPalette pal = v->palette();
    pal.setColor(QPalette::Base, Qt::white);
    v->setPalette(pal);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setItemDelegate(new QwTableDelegate(v));
    auto *m = new QwTableModel(m_s.titles, m_s.keys, v);
    doldur(*m);
    v->setModel(m);
    if (m_genislikGecerli)
        genislikleriVer(*v);
    connect(baslik, &QwTableHeader::siralamaIstendi, this, [this](int s) { setTBSort(s); });
    connect(baslik, &QwTableHeader::menuIstendi, this, [this](int s) { sutunMenusuAc(s); });
    connect(v, &QTableView::clicked, this, [this, m](const QModelIndex &ix) {
        if (!m_s.onRowTap)
            return;
        const Json satir = m->satirHaritasi(ix.row());
        const auto cb = m_s.onRowTap;
        cb(satir);
    });
    m_tablolar << v;
    return v;
}

QWidget *QwTable::createGroupTItems(const std::vector<uint32_t> &rows, QStringList keys, int index, bool rtm)
{
    auto *kutu = new QWidget;
    auto *l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    if (!rtm) {
        // The header alone above the groups.
        QTableView *b = tabloKur(true, [](QwTableModel &m) { m.kur(std::make_shared<const std::vector<Json>>()); });
        b->setFixedHeight(b->horizontalHeader()->sizeHint().height());
        l->addWidget(b);
    }
    const QString K = keys.last();
    QStringList ic = keys;
    ic.removeAll(K);
    const int icIndex = index + int(keys.size()) - 1;
    QPointer<QwTable> ben(this);
    for (auto &[grupDegeri, grupSatirlari] : grupla(rows, K)) {
        auto *baslik = new QWidget;
        auto *bl = new QHBoxLayout(baslik);
        bl->setContentsMargins(0, 0, 0, 0);
        auto *deger = new QLabel(grupDegeri);
        deger->setObjectName(QStringLiteral("grupDegeri"));
        QFont f = deger->font();
        f.setBold(true);
        deger->setFont(f);
        bl->addWidget(deger);
        bl->addStretch(1);
        auto *sonrasi = new QWidget;
        sonrasi->setObjectName(QStringLiteral("grupSonu"));
        auto *sl = new QHBoxLayout(sonrasi);
        sl->setContentsMargins(0, 0, 0, 0);
        for (const auto &[anahtar, kurucu] : m_s.trailingItems)
            if (anahtar == K && kurucu && !grupSatirlari.empty())
                if (QWidget *w = kurucu(satirHaritasi(grupSatirlari.front())))
                    sl->addWidget(w);
        auto *sayi = new QLabel(QStringLiteral("(") + QString::number(grupSatirlari.size()) + QStringLiteral(")"));
        sayi->setObjectName(QStringLiteral("grupSayisi"));
        sl->addWidget(sayi);
        auto satirlar = std::make_shared<const std::vector<uint32_t>>(std::move(grupSatirlari));
        QwAcilirSatir::Secenekler a;
        a.title = baslik;
        a.trailing = sonrasi;
        a.arrowAtStart = true;
        a.padding = QMargins(8 * (index + 1), 4, 8, 4);
        a.content = [ben, satirlar, ic, icIndex]() -> QWidget * {
            if (!ben)
                return nullptr;
            if (!ic.isEmpty())
                return ben->createGroupTItems(*satirlar, ic, icIndex, true);
            // The group's rows by their places, with the texts made for the whole table.
            QwTable *t = ben;
            t->metinler();
            QTableView *v = ben->tabloKur(false, [t, satirlar](QwTableModel &m) {
                if (t->m_depo)
                    m.kur(t->m_depo, t->m_metinler, satirlar);
                else
                    m.kur(t->m_s.rows, t->m_metinler, satirlar);
            });
            v->setFixedHeight(int(satirlar->size()) * kSatirYuksekligi + 2);
            v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            return v;
        };
        auto *satir = new QwAcilirSatir(std::move(a));
        satir->setObjectName(QStringLiteral("grupSatiri"));
        l->addWidget(satir);
    }
    return kutu;
}

void QwTable::genislikleriGuncelle()
{
    // The widths are those of the shown rows' texts: a sort or a grouping keeps them.
    if (!m_genislikGecerli) {
        genislikleriHesapla();
        m_genislikGecerli = true;
    }
}

void QwTable::ciz()
{
    metinleriBaslat();
    const QStringList anahtarlar = getGroupKeys();
    if (anahtarlar.isEmpty() && m_duzTablo && m_govde && m_alan->widget() == m_govde) {
        // Without groups the view stays: its model takes the rows in their new order.
        genislikleriGuncelle();
        gorunenSira();
        metinler();
        const Sira sira = (m_filtre && !m_filtre->empty()) ? m_filtre : m_tumSira;
        if (m_depo)
            static_cast<QwTableModel *>(m_duzTablo->model())->kur(m_depo, m_metinler, sira);
        else
            static_cast<QwTableModel *>(m_duzTablo->model())->kur(m_s.rows, m_metinler, sira);
        genislikleriVer(*m_duzTablo);
        m_duzTablo->scrollToTop();
        return;
    }
    m_tablolar.clear();
    m_duzTablo.clear();
    if (QWidget *eski = m_alan->takeWidget())
        temizle(eski);
    if (!anahtarlar.isEmpty()) {
        genislikleriGuncelle();
        QWidget *w = createGroupTItems(gorunenSira(), anahtarlar, 0, false);
        static_cast<QVBoxLayout *>(w->layout())->addStretch(1);
        m_govde = w;
        m_alan->setWidget(m_govde);
        // No text is left in the making once the table is drawn: the pool reads the rows.
        metinler();
        return;
    }
    // The one view is set up while the texts are made; it takes the rows once they are.
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    m_duzTablo = tabloKur(true, [](QwTableModel &) {});
    l->addWidget(m_duzTablo);
    m_govde = w;
    m_alan->setWidget(m_govde);
    genislikleriGuncelle();
    gorunenSira(); // makes the order of every row at the first drawing
    metinler();
    const Sira sira = (m_filtre && !m_filtre->empty()) ? m_filtre : m_tumSira;
    if (m_depo)
        static_cast<QwTableModel *>(m_duzTablo->model())->kur(m_depo, m_metinler, sira);
    else
        static_cast<QwTableModel *>(m_duzTablo->model())->kur(m_s.rows, m_metinler, sira);
    genislikleriVer(*m_duzTablo);
}

QList<QTableView *> QwTable::tablolar() const
{
    QList<QTableView *> t;
    for (const auto &v : m_tablolar)
        if (v)
            t << v;
    return t;
}

// ---- the column menu -------------------------------------------------------------------

void QwTable::sutunMenusuAc(int column)
{
    if (column < 0 || column >= m_s.keys.size())
        return;
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QFrame(this, Qt::Popup);
    m_menu->setObjectName(QStringLiteral("sutunMenusu"));
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->setToolTip(m_s.titles.value(column));
    m_menu->setStyleSheet(QStringLiteral("QFrame#sutunMenusu{background:white;border:1px solid #E0E0E0;}"));
    auto *l = new QVBoxLayout(m_menu);
    l->setContentsMargins(8, 8, 8, 8);
    auto *grupSatiri = new QHBoxLayout;
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("tree"), QColor(0x42, 0x42, 0x42)).pixmap(24, 24));
    grupSatiri->addWidget(ikon);
    auto *grupMetni = new QVBoxLayout;
    auto *grup = new QCheckBox(QStringLiteral("Grup"));
    grup->setObjectName(QStringLiteral("grup"));
    grup->setChecked(getGroupKeys().contains(alanAdi(m_s.keys[column])));
    grupMetni->addWidget(grup);
    auto *alt = new QLabel(QString::fromUtf8("Grup için seçin"));
    alt->setObjectName(QStringLiteral("grupAltBaslik"));
    grupMetni->addWidget(alt);
    grupSatiri->addLayout(grupMetni, 1);
    l->addLayout(grupSatiri);
    connect(grup, &QCheckBox::toggled, this, [this, column](bool b) { setGroupKey(column, b); });
    for (const QString &d : getTElements(column)) {
        auto *c = new QCheckBox(d);
        c->setObjectName(QStringLiteral("deger"));
        c->setChecked(m_secili.contains(d));
        connect(c, &QCheckBox::toggled, this, [this, column, d](bool b) { setTBItemsFilter(column, d, b); });
        l->addWidget(c);
    }
    QPoint yer = mapToGlobal(QPoint(0, 0));
    if (!m_tablolar.isEmpty() && m_tablolar.first()) {
        QTableView *v = m_tablolar.first();
        const int x = v->horizontalHeader()->sectionViewportPosition(column);
        yer = v->mapToGlobal(QPoint(x, v->horizontalHeader()->height()));
    }
    m_menu->adjustSize();
    m_menu->move(yer);
    m_menu->show();
}
