#include "qwtable.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirsiralama.h"
#include "classes/qevtabloaktarimi.h"
#include "qwacilirsatir.h"
#include "qwtablemodel.h"
#include "qwekranikonu.h"

#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kSatirYuksekligi = 36;

// The one client of the table's PDF exports, made at its first use.
QevHttp &pdfIstemcisi()
{
    static QevHttp *http = new QevHttp;
    return *http;
}

void temizle(QWidget *w)
{
    if (!w)
        return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

} // namespace

QwTable::QwTable(const Secenekler &secenekler, QWidget *parent) : QWidget(parent), m_s(secenekler)
{
    if (!m_s.rows)
        m_s.rows = std::make_shared<std::vector<Json>>();
    if (m_s.titles.size() != m_s.keys.size()) {
        qWarning().noquote() << "QwTable: başlık sayısı" << m_s.titles.size() << "anahtar sayısı" << m_s.keys.size()
                             << "- kısası kullanılıyor";
        const qsizetype n = std::min(m_s.titles.size(), m_s.keys.size());
        m_s.titles = m_s.titles.mid(0, n);
        m_s.keys = m_s.keys.mid(0, n);
    }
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

    auto *kart = new QFrame;
    kart->setObjectName(QStringLiteral("tabloKarti"));
    kart->setStyleSheet(QStringLiteral("QFrame#tabloKarti{background:white;border-radius:4px;}"));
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
    if (m_menu)
        delete m_menu;
}

void QwTable::setRows(QwTableRows rows)
{
    m_s.rows = rows ? std::move(rows) : std::make_shared<std::vector<Json>>();
    m_genislikGecerli = false;
    ciz();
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

const std::vector<Json> &QwTable::getItems() const { return m_filtre->empty() ? *m_s.rows : *m_filtre; }

std::shared_ptr<const std::vector<Json>> QwTable::gorunenler() const
{
    if (!m_filtre->empty())
        return m_filtre;
    return m_s.rows;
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
    const QString alan = alanAdi(m_s.keys[column]);
    const bool ham = hamSutun(m_s.keys[column]);
    for (const Json &r : getItems()) {
        const QString m = typeFC(QevAlan::deger(r, toStd(alan)), ham);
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

void QwTable::satirlariTopla(const std::vector<const Json *> &rows, QStringList keys,
                             std::vector<const Json *> &out) const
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
    QHash<QString, size_t> bul;
    std::vector<std::vector<const Json *>> gruplar;
    for (const Json *r : rows) {
        const Json &v = QevAlan::deger(*r, toStd(K));
        const QString k = v.is_null() ? QStringLiteral("null") : QevAlan::jsonMetni(v);
        auto it = bul.constFind(k);
        if (it == bul.constEnd()) {
            bul.insert(k, gruplar.size());
            gruplar.push_back({r});
        } else {
            gruplar[*it].push_back(r);
        }
    }
    for (const auto &g : gruplar)
        satirlariTopla(g, ic, out);
}

std::vector<const Json *> QwTable::aktarimSirasi() const
{
    std::vector<const Json *> tum;
    for (const Json &r : getItems())
        tum.push_back(&r);
    std::vector<const Json *> sira;
    satirlariTopla(tum, getGroupKeys(), sira);
    return sira;
}

std::vector<QStringList> QwTable::aktarimSatirlari() const
{
    std::vector<QStringList> out;
    QStringList baslik;
    for (const QString &t : m_s.titles)
        baslik << getTTECharacters(t);
    out.push_back(baslik);
    const std::vector<const Json *> sira = aktarimSirasi();
    out.reserve(sira.size() + 1);
    for (const Json *r : sira) {
        QStringList s;
        for (const QString &k : m_s.keys)
            s << getTTECharacters(typeFC(QevAlan::deger(*r, toStd(alanAdi(k))), hamSutun(k)));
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
    const QString alan = alanAdi(m_s.keys[column]);
    const bool ham = hamSutun(m_s.keys[column]);
    auto yeni = std::make_shared<std::vector<Json>>();
    for (const Json &r : *m_s.rows)
        if (m_secili.contains(typeFC(QevAlan::deger(r, toStd(alan)), ham)))
            yeni->push_back(r);
    m_filtre = std::move(yeni);
    m_genislikGecerli = false;
    ciz();
}

void QwTable::setTBSort(int column)
{
    if (column < 0 || column >= m_s.keys.size())
        return;
    std::vector<Json> &hedef = m_filtre->empty() ? *m_s.rows : *m_filtre;
    QevSatirSiralama::sirala(hedef, toStd(alanAdi(m_s.keys[column])), m_siralama);
    m_siralama = !m_siralama;
    ciz();
}

// ---- exports ---------------------------------------------------------------------------

QCoro::Task<bool> QwTable::setExcel()
{
    // The shown rows in their order, copied; their texts are made where the file is
    // written, off the window's thread.
    auto satirlar = std::make_shared<std::vector<Json>>();
    const std::vector<const Json *> sira = aktarimSirasi();
    satirlar->reserve(sira.size());
    for (const Json *r : sira)
        satirlar->push_back(*r);
    QStringList basliklar;
    std::vector<std::pair<std::string, bool>> alanlar;
    for (const QString &t : m_s.titles)
        basliklar << getTTECharacters(t);
    for (const QString &k : m_s.keys)
        alanlar.emplace_back(toStd(alanAdi(k)), hamSutun(k));
    QevTabloAktarimi::SayfaDoldurucu doldur = [satirlar, basliklar, alanlar](QevTabloAktarimi::Sayfa &sayfa) {
        for (int j = 0; j < basliklar.size(); ++j)
            sayfa.metin(0, j, basliklar[j]);
        for (size_t r = 0; r < satirlar->size(); ++r)
            for (size_t j = 0; j < alanlar.size(); ++j)
                sayfa.metin(int(r) + 1, int(j),
                            getTTECharacters(typeFC(QevAlan::deger((*satirlar)[r], alanlar[j].first), alanlar[j].second)));
    };
    co_return co_await QevTabloAktarimi::excelPaylas(dosyaAdi(), std::move(doldur));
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
    return QevTabloAktarimi::pdfSayfasi(m_s.pdfTitle, QString(), govde, m_s.pdfFooter);
}

QCoro::Task<bool> QwTable::setPDF()
{
    const QString sayfa = pdfSayfasi();
    co_return co_await QevTabloAktarimi::pdfPaylas(pdfIstemcisi(), sayfa);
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
    // The widest text of each column. Shaping every cell of a long list costs more than
    // drawing it: each text is sized by the sum of its characters' advances, and the
    // sixteen widest by that sum are measured as drawn (shaping only takes a text's
    // kerning off its sum, a pixel or two, which the padding holds).
    QHash<char16_t, int> ilerleme;
    const auto toplam = [&](const QString &t) {
        int w = 0;
        for (const QChar ch : t) {
            auto it = ilerleme.constFind(ch.unicode());
            if (it == ilerleme.constEnd())
                it = ilerleme.insert(ch.unicode(), fm.horizontalAdvance(ch));
            w += *it;
        }
        return w;
    };
    const std::vector<Json> &satirlar = getItems();
    std::vector<std::pair<int, QString>> metinler;
    for (int j = 0; j < n; ++j) {
        const std::string alan = toStd(alanAdi(m_s.keys[j]));
        const bool ham = hamSutun(m_s.keys[j]);
        metinler.clear();
        metinler.reserve(satirlar.size());
        for (const Json &r : satirlar) {
            QString t = typeFC(QevAlan::deger(r, alan), ham);
            const int w = toplam(t);
            metinler.emplace_back(w, std::move(t));
        }
        const size_t aday = std::min<size_t>(16, metinler.size());
        std::partial_sort(metinler.begin(), metinler.begin() + qsizetype(aday), metinler.end(),
                          [](const auto &a, const auto &b) { return a.first > b.first; });
        int enGenis = -1;
        for (size_t i = 0; i < aday; ++i)
            enGenis = std::max(enGenis, fm.horizontalAdvance(metinler[i].second));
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

QTableView *QwTable::tabloKur(std::shared_ptr<const std::vector<Json>> rows, bool addHeader)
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
    v->setStyleSheet(QStringLiteral("QTableView{background:white;}QTableView::item{border-bottom:1px solid #E0E0E0;}"));
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *m = new QwTableModel(m_s.titles, m_s.keys, v);
    m->kur(std::move(rows));
    v->setModel(m);
    int toplam = 0;
    for (int j = 0; j < m->columnCount(); ++j) {
        v->setColumnWidth(j, sutunGenisligi(j));
        toplam += sutunGenisligi(j);
    }
    v->setMinimumWidth(toplam);
    connect(baslik, &QwTableHeader::siralamaIstendi, this, [this](int s) { setTBSort(s); });
    connect(baslik, &QwTableHeader::menuIstendi, this, [this](int s) { sutunMenusuAc(s); });
    connect(v, &QTableView::clicked, this, [this, m](const QModelIndex &ix) {
        if (!m_s.onRowTap)
            return;
        const Json satir = m->satir(ix.row());
        const auto cb = m_s.onRowTap;
        cb(satir);
    });
    m_tablolar << v;
    return v;
}

QWidget *QwTable::createGroupTItems(const std::vector<Json> &rows, QStringList keys, int index, bool rtm)
{
    auto *kutu = new QWidget;
    auto *l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    if (!rtm) {
        // The header alone above the groups.
        QTableView *b = tabloKur(std::make_shared<const std::vector<Json>>(), true);
        b->setFixedHeight(b->horizontalHeader()->sizeHint().height());
        l->addWidget(b);
    }
    const QString K = keys.last();
    QStringList ic = keys;
    ic.removeAll(K);
    const int icIndex = index + int(keys.size()) - 1;
    QPointer<QwTable> ben(this);
    for (GroupItemModel &g : gruplar(rows, K)) {
        auto *baslik = new QWidget;
        auto *bl = new QHBoxLayout(baslik);
        bl->setContentsMargins(0, 0, 0, 0);
        auto *deger = new QLabel(g.wKey);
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
            if (anahtar == K && kurucu && !g.wItems.empty())
                if (QWidget *w = kurucu(g.wItems.front()))
                    sl->addWidget(w);
        auto *sayi = new QLabel(QStringLiteral("(") + QString::number(g.wCount) + QStringLiteral(")"));
        sayi->setObjectName(QStringLiteral("grupSayisi"));
        sl->addWidget(sayi);
        auto satirlar = std::make_shared<const std::vector<Json>>(std::move(g.wItems));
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
            QTableView *v = ben->tabloKur(satirlar, false);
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

void QwTable::ciz()
{
    m_tablolar.clear();
    if (QWidget *eski = m_alan->takeWidget())
        temizle(eski);
    // The widths are those of the shown rows' texts: a sort or a grouping keeps them.
    if (!m_genislikGecerli) {
        genislikleriHesapla();
        m_genislikGecerli = true;
    }
    const QStringList anahtarlar = getGroupKeys();
    if (!anahtarlar.isEmpty()) {
        QWidget *w = createGroupTItems(getItems(), anahtarlar, 0, false);
        static_cast<QVBoxLayout *>(w->layout())->addStretch(1);
        m_govde = w;
    } else {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(tabloKur(gorunenler(), true));
        m_govde = w;
    }
    m_alan->setWidget(m_govde);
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
