/*
 * Fetches the categories as a flat list, builds a tree from their parent IDs and lays a widget
 * with name, picture and buttons over the nodes. Each load runs through kategoriListesiMetod into
 * ciz, which rebuilds the whole model with agacKur and then lets satirlariCiz make the visible
 * lines. Items carry only an ID and an index into m_kategoriler, so the model depends on the list
 * it was built from. The IDs in m_acik outlive the model and bring the expansion back after a
 * rebuild.
 */
#include "kategorilerpage.h"

#include "kategoriback.h"

#include "business/bllresim.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>
#include <limits>

namespace {

// Two item roles: the category's ID, which ties a node to m_acik across rebuilds, and its index in
// the list, which holds only until that list is replaced.
constexpr int kIdRolu = Qt::UserRole + 1;
constexpr int kSiraRolu = Qt::UserRole + 2;

} // namespace

// Files row indexes under their parent's ID in one pass. Rows 0 (null parent), 1 (parent 5) and 2
// (parent -1) give -1: [0], 5: [1] and the smallest qint64: [2]. A PARENT_ID that cannot be read
// as an integer leaves its row out of the index, and so out of the tree.
KategorilerPage::Cocuklar KategorilerPage::cocuklariIndeksle(const std::vector<Json> &kategoriler)
{
    Cocuklar c;
    c.reserve(kategoriler.size());
    for (size_t i = 0; i < kategoriler.size(); ++i) {
        const Json *p = QevAlan::bul(kategoriler[i], "PARENT_ID");
        if (!p || p->is_null()) {
            c[ustSeviye].push_back(i);
            continue;
        }
        // A stored -1 would collide with the key of the top level, so it is moved to the smallest
        // qint64.
        if (const auto id = QevAlan::tamSayiMetinDahil(*p))
            c[*id == ustSeviye ? std::numeric_limits<qint64>::min() : *id].push_back(i);
    }
    return c;
}

// Takes the list either as a real array or as text holding one: "[1,2]" gives 2. Any other value
// is dumped and parsed again, so the number 5 ends in the "not a list" message, while text that
// fails to parse hands the parser's message to `hata`.
std::optional<int> KategorilerPage::urunSayisi(const Json &satir, QString *hata)
{
    const Json *u = QevAlan::bul(satir, "URUNLER");
    if (!u || u->is_null())
        return 0;
    if (u->is_array())
        return int(u->size());
    try {
        const Json l = Json::parse(u->is_string() ? u->get<std::string>() : u->dump());
        if (l.is_array())
            return int(l.size());
        if (hata)
            *hata = QStringLiteral("URUNLER bir liste değil: ") + toQString(u->dump());
    } catch (const Json::exception &e) {
        if (hata)
            *hata = QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

KategorilerPage::KategorilerPage(int mod, QWidget *parent)
    : QWidget(parent), m_mod(mod), m_http(std::make_shared<QevHttp>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("KategorilerPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Kategoriler")));
    m_aramaMetni = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aramaMetni;
    s.card = true;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(kategoriListesiMetod()); };
    auto *arama = new QwSearchBar(s);
    arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(arama);
    m_hata = new QLabel;
    m_hata->setTextFormat(Qt::PlainText);
    m_hata->setObjectName(QStringLiteral("agacHatasi"));
    m_hata->setWordWrap(true);
    m_hata->setContentsMargins(16, 8, 16, 8);
    m_hata->hide();
    v->addWidget(m_hata);
    m_model = new QStandardItemModel(this);
    m_agac = new QTreeView;
    m_agac->setObjectName(QStringLiteral("agac"));
    m_agac->setModel(m_model);
    m_agac->setHeaderHidden(true);
    m_agac->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_agac->setSelectionMode(QAbstractItemView::NoSelection);
    // Fires for a user's click and for setExpanded in ciz alike, so both ways of opening a node
    // record its ID and make its children's lines.
    connect(m_agac, &QTreeView::expanded, this, [this](const QModelIndex &i) {
        m_acik.insert(i.data(kIdRolu).toLongLong());
        satirlariCiz(i);
    });
    connect(m_agac, &QTreeView::collapsed, this, [this](const QModelIndex &i) { m_acik.erase(i.data(kIdRolu).toLongLong()); });
    v->addWidget(m_agac, 1);
    auto *alt = new QWidget;
    auto *ah = new QHBoxLayout(alt);
    ah->setContentsMargins(12, 4, 16, 12);
    ah->addStretch(1);
    QToolButton *ekle = SatirPenceresi::onayButonu(QStringLiteral("ekleButonu"), true);
    ekle->setIcon(QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 28));
    ekle->setToolTip(QString::fromUtf8("Yeni kategori"));
    connect(ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(kategoriEkleGuncelleSayfasi(Json(), Json())); });
    ah->addWidget(ekle);
    v->addWidget(alt);
    // Started last, because the load reads m_aramaMetni and later fills m_hata, m_agac and
    // m_model, which must all exist by then.
    QevGorev::baslat(kategoriListesiMetod());
}

KategorilerPage::~KategorilerPage() = default;

QCoro::Task<void> KategorilerPage::kategoriListesiMetod()
{
    // The page can be destroyed while the request is under way, so no member may be touched after
    // the await until this pointer has been checked.
    QPointer<KategorilerPage> self(this);
    const Json alanlar{{"aranan", toStd(m_aramaMetni->text())}, {"cariOzelKodu", ""}, {"cariYetkiKodu", ""}};
    auto istek = KategoriBack::liste(m_http, m_dialogs, QStringLiteral("/Malzeme/KategoriListesi"), alanlar);
    std::optional<std::vector<Json>> liste = co_await std::move(istek);
    if (!self)
        co_return;
    // Counts each answer that reaches a living page, failed ones included.
    ++m_yuklemeSayisi;
    if (!liste)
        co_return; // the tree stays as it was
    m_kategoriler = std::move(*liste);
    ciz();
}

// In mode 1 every row's product list is checked before the model is touched: one unreadable list
// hides the tree and shows the reason in its place. Mode 2 shows no counts and skips the check.
void KategorilerPage::ciz()
{
    if (m_mod == 1) {
        for (const Json &k : m_kategoriler) {
            QString hata;
            if (!urunSayisi(k, &hata)) {
                m_hata->setText(hata);
                m_hata->show();
                m_agac->hide();
                return;
            }
        }
    }
    m_hata->hide();
    m_agac->show();
    // Drops the items together with their line widgets. The reset does not emit collapsed, so
    // m_acik keeps its IDs for the walk below.
    m_model->clear();
    agacKur(m_model->invisibleRootItem(), m_kategoriler);
    // The lines of the top level; a node's children get theirs when it opens (a big tree
    // makes no line, nor asks for a picture, that nobody sees).
    satirlariCiz(QModelIndex());
    if (m_acik.empty())
        return;
    // The expansion as it was.
    std::vector<QModelIndex> yigin{QModelIndex()};
    // Visits every node, also below closed ones, so a node left open inside a closed parent is
    // open again when that parent is. IDs missing from this list stay in m_acik: a category
    // filtered out by a search opens again once it returns.
    while (!yigin.empty()) {
        const QModelIndex ust = yigin.back();
        yigin.pop_back();
        for (int r = 0; r < m_model->rowCount(ust); ++r) {
            const QModelIndex i = m_model->index(r, 0, ust);
            if (m_acik.count(i.data(kIdRolu).toLongLong()))
                m_agac->setExpanded(i, true);
            yigin.push_back(i);
        }
    }
}

// Makes the lines for the direct children of `ust`; an invalid index means the top level. Nodes
// that already have a line keep it, so closing and reopening a parent builds nothing twice.
void KategorilerPage::satirlariCiz(const QModelIndex &ust)
{
    for (int r = 0; r < m_model->rowCount(ust); ++r) {
        const QModelIndex i = m_model->index(r, 0, ust);
        const size_t sira = size_t(i.data(kSiraRolu).toLongLong());
        if (!m_agac->indexWidget(i) && sira < m_kategoriler.size())
            m_agac->setIndexWidget(i, dugumCiz(m_kategoriler[sira]));
    }
}

void KategorilerPage::agacKur(QStandardItem *kok, const std::vector<Json> &kategoriler)
{
    dugumleriEkle(kok, ustSeviye, cocuklariIndeksle(kategoriler), kategoriler, 0);
}

// Adds the rows filed under `ustId` and recurses for their children, so only rows linked to the
// top level by their parents get an item. The depth limit ends the recursion when an ID repeats
// below itself: with a top row of ID 5 and a second row whose ID and parent are both 5, the two
// rows give depths 0 to 2, and depth 3 returns.
void KategorilerPage::dugumleriEkle(QStandardItem *ust, qint64 ustId, const Cocuklar &cocuklar,
                                    const std::vector<Json> &kategoriler, int derinlik)
{
    const auto it = cocuklar.find(ustId);
    if (it == cocuklar.end() || derinlik > int(kategoriler.size()))
        return;
    QList<QStandardItem *> satirlar;
    satirlar.reserve(qsizetype(it->second.size()));
    for (const size_t i : it->second) {
        const Json &k = kategoriler[i];
        auto *d = new QStandardItem;
        const auto id = QevAlan::tamSayiMetinDahil(k, "ID");
        d->setData(QVariant::fromValue(id.value_or(std::numeric_limits<qint64>::min())), kIdRolu);
        d->setData(QVariant::fromValue(qlonglong(i)), kSiraRolu);
        // The name goes into the accessible role and not the display role, so the view paints no
        // text of its own under the line widget.
        d->setData(QevAlan::duzMetin(k, "ADI"), Qt::AccessibleTextRole);
        // Leaves room for the line made later: the 48 pixel picture plus margins of 2 above and
        // below need 52 of the 56.
        d->setSizeHint(QSize(0, 56));
        // Looking up -1 would fetch the top level again as this node's children, so such an ID
        // gets none. A row without an ID gets none either.
        if (id && *id != ustSeviye)
            dugumleriEkle(d, *id, cocuklar, kategoriler, derinlik + 1);
        satirlar.push_back(d);
    }
    // Children are attached before their parent is, so the model sees each top-level subtree
    // arrive complete. The parent item takes ownership of the new ones.
    ust->appendRows(satirlar);
}

// Builds one node's line: picture and name, then the managing buttons in mode 1 or the pick button
// otherwise. The button handlers capture `satir` by value, so they do not depend on m_kategoriler
// staying unchanged.
QWidget *KategorilerPage::dugumCiz(const Json &satir)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(4, 2, 8, 2);
    if (auto *r = qobject_cast<QWidget *>(BllResim::resimGetirWidget(QevAlan::deger(satir, "ID"), 3, 200))) {
        r->setFixedSize(48, 48);
        if (auto *l = qobject_cast<QLabel *>(r)) // the picture whole, not its top left corner
            l->setScaledContents(true);
        h->addWidget(r);
    }
    h->addWidget(QwUI::metinEtiketi(QStringLiteral("ad"), QevAlan::duzMetin(satir, "ADI"), QStringLiteral("font-weight:600;")), 1);
    const QString id = QevAlan::duzMetin(satir, "ID");
    if (m_mod == 1) {
        auto *urunler = new QPushButton(QString::fromUtf8("Ürünler"));
        urunler->setObjectName(QStringLiteral("urunler_") + id);
        urunler->setFlat(true);
        h->addWidget(urunler);
        const QColor ana = QwTema::anaRenk();
        // The fallback 0 is not reached through ciz, which has already refused a list with an
        // unreadable count.
        h->addWidget(QwUI::etiket(QStringLiteral("urunSayisi_") + id, QString::number(urunSayisi(satir).value_or(0)),
                                  QStringLiteral("background:%1;color:white;border-radius:9px;padding:1px 7px;").arg(ana.name())));
        connect(urunler, &QPushButton::clicked, this, [this, satir] { urunleriAc(satir); });
        QToolButton *ekle = QwUI::ikonDugmesi(QStringLiteral("altEkle_") + id, QwEkranIkonu::ikon(QStringLiteral("add"), ana, 22),
                                              QString::fromUtf8("Alt kategori ekle"));
        // A null category with this row as parent asks for a new sub-category; the edit button
        // below passes the two the other way round.
        connect(ekle, &QToolButton::clicked, this, [this, satir] { QevGorev::baslat(kategoriEkleGuncelleSayfasi(Json(), satir)); });
        h->addWidget(ekle);
        QToolButton *duzenle = QwUI::ikonDugmesi(QStringLiteral("duzenle_") + id, QwEkranIkonu::ikon(QStringLiteral("edit"), ana, 22),
                                                 QString::fromUtf8("Düzenle"));
        connect(duzenle, &QToolButton::clicked, this, [this, satir] { QevGorev::baslat(kategoriEkleGuncelleSayfasi(satir, Json())); });
        h->addWidget(duzenle);
    } else {
        auto *sec = new QPushButton(QString::fromUtf8("Seç"));
        sec->setObjectName(QStringLiteral("sec_") + id);
        connect(sec, &QPushButton::clicked, this, [this, satir] { qwSayfayiKapat(this, satir); });
        h->addWidget(sec);
    }
    return w;
}

void KategorilerPage::urunleriAc(const Json &kategori)
{
    // Not awaited, and the tree is not reloaded after it.
    const Json a{{"kategori", kategori}};
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    // The lambda captures nothing and takes everything as parameters, because a coroutine copies
    // its parameters into its frame, while captures would die with the temporary lambda at the
    // first suspension.
    QevGorev::baslat(std::invoke([](std::shared_ptr<QevDialogService> d, QPointer<KategorilerPage> p, Json a) -> QCoro::Task<void> {
        if (!p)
            co_return;
        auto modal = QwSayfaModali::ac(*d, p, QStringLiteral("UrunKategoriPage"), std::move(a));
        co_await std::move(modal);
    }, dialogs, QPointer<KategorilerPage>(this), a));
}

QCoro::Task<void> KategorilerPage::kategoriEkleGuncelleSayfasi(Json kategori, Json ust)
{
    QPointer<KategorilerPage> self(this);
    // A local share keeps the dialog service alive while the modal is open, even if the page and
    // its m_dialogs go first.
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    Json a = Json::object();
    a["kategori"] = std::move(kategori);
    a["ust"] = std::move(ust);
    auto modal = QwSayfaModali::ac(*dialogs, this, QStringLiteral("KategoriEkleGuncellePage"), std::move(a));
    co_await std::move(modal);
    if (!self)
        co_return;
    // Reloads however the editor was closed, since its result is not looked at.
    co_await kategoriListesiMetod();
}
