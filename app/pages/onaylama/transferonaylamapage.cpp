/*
 * Lists warehouse transfer slips of a period and opens one for approval in a detail page.
 * depoTransferFisleriGetir sends the filter, keeps the reply's store together with the positions
 * of the rows that match the chosen status, and ciz draws just those. A tap leads through onaylama
 * to the detail and back to a new fetch. A side panel edits the same m_filtre: a status change
 * fetches at once, while the days wait for the next fetch. The coroutines check a weak pointer to
 * the page after each wait.
 */
#include "transferonaylamapage.h"

#include "business/blldepo.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwdatetime.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdrawerappbar.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {


} // namespace

TransferOnaylamaPage::TransferOnaylamaPage(QWidget *parent)
    : QWidget(parent), m_depo(std::make_shared<BllDepo>()), m_aranan(new QwTextController(QString(), this))
{
    setObjectName(QStringLiteral("TransferOnaylamaPage"));
    const std::string simdi = QevDateTime::now().toSqlText();
    // The status is a number here, while the days and the search text are texts.
    m_filtre = Json{{"aranan", ""}, {"tarih1", simdi}, {"tarih2", simdi}, {"statu", 1}};

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, QStringLiteral("Transfer Onaylama"));
    m_filtreButonu = QwUI::ikonDugmesi(QStringLiteral("filtreButonu"),
                                       QwEkranIkonu::ikon(QStringLiteral("filter"), Qt::white, 24), Static::getLangData("filtre"));
    // The panel does not exist yet; the click reads m_panel later, after panelKur has set it.
    connect(m_filtreButonu, &QToolButton::clicked, this, [this] { m_panel->ac(); });
    if (auto *h = qobject_cast<QHBoxLayout *>(bas->layout()))
        h->addWidget(m_filtreButonu);
    v->addWidget(bas);

    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [this](const QString &) { baslat(depoTransferFisleriGetir()); };
    s.searchButton = true;
    s.card = true;
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("arama"));
    v->addWidget(m_arama);
    v->addWidget(qwKayanListe(m_kolon, 0), 1);
    m_kolon->addStretch(1);
    // Reads the starting status and days from m_filtre, so the filter has to be filled before.
    panelKur();

    // The warehouses are local: they are there before the first slips arrive.
    depolariGetir();
    baslat(depoTransferFisleriGetir());
}

TransferOnaylamaPage::~TransferOnaylamaPage() = default;

// Drops the handle of a task that is already running; the coroutine goes on without it and has to
// watch for the page's end itself.
void TransferOnaylamaPage::baslat(QCoro::Task<void> &&t)
{
    [[maybe_unused]] auto g = std::move(t);
}

void TransferOnaylamaPage::depolariGetir()
{
    // The list starts anew with an entry numbered -1, so a slip whose warehouse is -1 shows the
    // "seciniz" text as its name.
    m_depolar = Json::array({Json{{"NR", -1}, {"NAME", toStd(Static::getLangData("seciniz"))}}});
    for (const Json &d : m_depo->yetkiliDepolariGetir())
        m_depolar.push_back(d);
}

// Looks the number up in m_depolar, where the first match wins. A number that is unreadable or not
// among the user's warehouses gives the kYok text, so a slip between foreign warehouses still gets
// a title.
QString TransferOnaylamaPage::depoAdiGetir(const Json &numara) const
{
    const auto nr = QevAlan::tamSayiMetinDahil(numara);
    if (nr)
        for (const Json &d : m_depolar)
            if (QevAlan::tamSayiMetinDahil(d, "NR") == nr)
                return QevAlan::duzMetin(d, "NAME");
    return QString::fromLatin1(kYok);
}

QColor TransferOnaylamaPage::renk(const Json &fis)
{
    // A missing or unreadable status is not equal to 1 and so gives blue, like the other states.
    return QevAlan::tamSayiMetinDahil(fis, "DESTSTATUS") == 1 ? QwTema::kGri : QwTema::kMavi;
}

// Unlike the days and the status, the search text is taken from the field at each fetch, so text
// typed but not submitted counts too. The request gets a copy of the filter, which the panel may
// change meanwhile.
QCoro::Task<void> TransferOnaylamaPage::depoTransferFisleriGetir()
{
    QPointer<TransferOnaylamaPage> self(this);
    m_filtre["aranan"] = toStd(m_aranan->text());
    const std::shared_ptr<BllDepo> depo = m_depo;
    const Json filtre = m_filtre;
    auto istek = depo->depoTransferFisleriDeposu(filtre);
    std::shared_ptr<const QevSatirDeposu> gelen = co_await std::move(istek);
    if (!self)
        co_return;
    // A reply without a list keeps the slips shown.
    if (!gelen) {
        // Signalled here as well, so that a listener does not wait for a fetch that brought no
        // list.
        Q_EMIT yuklendi();
        co_return;
    }
    // The status is the one of the filter when the reply came.
    const qint64 statu = QevAlan::tamSayiMetinDahil(m_filtre, "statu").value_or(-1);
    // Holds positions in the store instead of copied rows. With status 1 and rows of status 1, 2,
    // 1 it becomes 0, 2: the second slip shown is store row 2. A status of -1 takes all rows, and
    // an unreadable filter status counts as -1.
    std::vector<int> yerler;
    const int durum = gelen->sutun("DESTSTATUS");
    for (size_t i = 0; i < gelen->satirSayisi(); ++i)
        if (statu == -1 || QevAlan::tamSayiMetinDahil(gelen->deger(i, durum)) == statu)
            yerler.push_back(int(i));
    // The view takes over store and positions together, as a position has meaning only in its own
    // store.
    m_fisler = QevSatirGorunumu(std::move(gelen), std::move(yerler));
    ciz();
    Q_EMIT yuklendi();
}

void TransferOnaylamaPage::ciz()
{
    QWidget *w = qwAyracliSatirlar(
        qsizetype(m_fisler.satirSayisi()), [this](qsizetype i) { return satir(size_t(i)); },
        QStringLiteral("fisListesi"));
    qwListeIcerigiKoy(m_kolon, m_icerik, w);
}

// The slip rows are recognised by object name, so the name given in satir must stay the same as
// here.
QList<QWidget *> TransferOnaylamaPage::satirlar() const
{
    return m_icerik ? m_icerik->findChildren<QWidget *>(QStringLiteral("fisSatiri"), Qt::FindDirectChildrenOnly)
                    : QList<QWidget *>();
}

QWidget *TransferOnaylamaPage::satir(size_t i)
{
    // The slip as a map while its texts are made; none is kept.
    const std::shared_ptr<const QevSatirDeposu> depo = m_fisler.depo();
    // i counts the shown rows and yer the rows of the store; the two differ as soon as the status
    // filter has skipped one.
    const size_t yer = m_fisler.yer(i);
    const Json fis = depo->satir(yer);
    const QColor c = renk(fis);
    // The tap holds the store and the position, so it opens the slip drawn here even if m_fisler
    // has been replaced since.
    auto *w = new QwDokunmaAlani([this, depo, yer] { baslat(onaylama(depo->satir(yer))); });
    w->setObjectName(QStringLiteral("fisSatiri"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(12, 8, 12, 8);
    auto *ikon = new QLabel;
    ikon->setObjectName(QStringLiteral("ikon"));
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("compare_arrows"), c, 24).pixmap(24, 24));
    ikon->setProperty("renk", c.name());
    h->addWidget(ikon);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    // The names are looked up while drawing; rows already shown do not follow a later change of
    // m_depolar.
    const QString baslik = depoAdiGetir(QevAlan::deger(fis, "SOURCEINDEX")) + QStringLiteral(" -> ")
                           + depoAdiGetir(QevAlan::deger(fis, "DESTINDEX"));
    metinler->addWidget(QwUI::etiket(QStringLiteral("baslik"), baslik,
                                     QStringLiteral("font-weight:600;color:%1;").arg(c.name())));
    const auto t = Ortak::shortDate(QevAlan::duzMetin(fis, "DATE_"));
    // A date that cannot be read leaves its side empty, and the separator and slip number still
    // appear.
    const QString alt = (t ? Ortak::formatDatetime(*t) : QString()) + QStringLiteral(" | ")
                        + QevAlan::duzMetin(fis, "FICHENO");
    metinler->addWidget(QwUI::etiket(QStringLiteral("altBaslik"), alt, QStringLiteral("color:#616161;")));
    h->addLayout(metinler, 1);
    return w;
}

// Approves nothing itself: it opens the slip's detail and tells it through the "onay" flag whether
// approval is offered.
QCoro::Task<void> TransferOnaylamaPage::onaylama(Json fis)
{
    QPointer<TransferOnaylamaPage> self(this);
    // Only a proposal is offered for approval.
    const bool onay = QevAlan::tamSayiMetinDahil(fis, "DESTSTATUS") == 1;
    Json a = Json::object();
    a["modul"] = 4;
    a["kayit"] = fis;
    a["onay"] = onay;
    QWidget *detay = QwSayfaTablosu::sayfa(QStringLiteral("BelgeDetayOnlinePage"), a);
    // The page is made by name from a table and may be null; then an error message takes its
    // place, and the rest runs the same way.
    if (detay) {
        auto ac = Ortak::navPush(this, detay);
        co_await std::move(ac);
    } else {
        const auto dialogs = QevDialogService::olustur();
        auto u = dialogs->islemdeHataOlustu();
        co_await std::move(u);
    }
    if (!self)
        co_return;
    // Comes before the new fetch, so a listener must not expect fresh rows yet; yuklendi tells of
    // those.
    Q_EMIT detayKapandi();
    auto l = depoTransferFisleriGetir();
    co_await std::move(l);
}

void TransferOnaylamaPage::panelKur()
{
    m_filtreOnay = QwUI::ikonDugmesi(QStringLiteral("filtreOnayButonu"),
                                     QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 24), QString::fromUtf8("Uygula"));
    // The chosen days are already in m_filtre, so the check mark only closes the panel and
    // fetches.
    connect(m_filtreOnay, &QToolButton::clicked, this, [this] {
        m_panel->kapat();
        baslat(depoTransferFisleriGetir());
    });
    m_panel = new QwYanPanel(this, new QwDrawerAppBar({m_filtreOnay}));
    m_panel->setObjectName(QStringLiteral("filtrePaneli"));
    QVBoxLayout *g = m_panel->icerik();
    // Creates m_statu on this first call, so it must run before the widget is added to the panel.
    statuKur();
    g->addWidget(m_statu);
    auto tarihAlani = [this](const char *baslik, const char *anahtar) {
        // Captured by value below, because this local is gone by the time a day is chosen.
        const std::string alan = anahtar;
        // A chosen day waits in the filter for the check mark or a search.
        return QwDateTime::gunAlani(Static::getLangData(baslik), QevAlan::gunYoksaBugun(m_filtre, anahtar),
                                    [this, alan](const QDateTime &t) {
                                        m_filtre[alan] = QevDateTime::fromQDateTime(t).toSqlText();
                                    });
    };
    m_baslangic = tarihAlani("baslangic_tarihi", "tarih1");
    m_baslangic->setObjectName(QStringLiteral("baslangicTarihi"));
    g->addWidget(m_baslangic);
    m_bitis = tarihAlani("bitis_tarihi", "tarih2");
    m_bitis->setObjectName(QStringLiteral("bitisTarihi"));
    g->addWidget(m_bitis);
    g->addStretch(1);
}

// Called once to create the line and again after each choice. Later calls rebuild the same widget,
// which keeps its place in the panel and its object name.
void TransferOnaylamaPage::statuKur()
{
    auto secildi = [this](const Json &d) {
        // Choosing the current status again neither redraws nor fetches.
        if (QevAlan::deger(m_filtre, "statu") == d)
            return;
        // Stored first, since both the redraw and the fetch read it from the filter. The redraw is
        // queued so that the select box is not rebuilt while its own callback is still running.
        m_filtre["statu"] = d;
        // The line keeps no choice: it is drawn again with the new one.
        QMetaObject::invokeMethod(this, [this] { statuKur(); }, Qt::QueuedConnection);
        baslat(depoTransferFisleriGetir());
    };
    const Json &liste = Static::staticListe()["DEPO_TRANSFER_AMBAR_DURUM"];
    if (!m_statu) {
        m_statu = new QwSelectBox(QStringLiteral("Statü"), liste, m_filtre["statu"], QStringLiteral("ID"),
                                  QStringLiteral("ADI"), secildi);
        m_statu->setObjectName(QStringLiteral("statuSecimi"));
    } else {
        m_statu->yenidenKur(QStringLiteral("Statü"), liste, m_filtre["statu"], QStringLiteral("ID"),
                            QStringLiteral("ADI"), secildi);
    }
}
