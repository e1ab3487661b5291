/*
 * Lists the request slips of a date range and leads to the slip editor. Opening the page, pressing
 * the list button in the side panel and coming back from the editor all run the same fetch, which
 * replaces m_satirlar and draws the rows afresh. Pressing a row opens its slip, pressing its badge
 * asks the server to change the status. Each coroutine watches the page through a QPointer, since
 * the page may be closed while a reply is awaited.
 */
#include "talepfislistepage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "talepfisleriback.h"
#include "talepfisyonetimpage.h"
#include "ui/qwbutton.h"
#include "ui/qwdatetime.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"
#include "classes/qevgorev.h"

namespace {

// The slip's date as "dd.MM.yyyy HH:mm"; a text that is no date and time as it stands.
QString tarihGoster(const Json &satir)
{
    const QString metin = QevAlan::duzMetin(satir, "DATE_");
    const std::optional<QevDateTime> t = QevDateTime::fromIso(toStd(metin));
    if (!t || !t->isValid())
        return metin;
    // A local 2024-03-05 14:07:09.123 shows as 05.03.2024 14:07.
    return t->toLocal().toQDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace

// The dates are set before panelKur(), which reads them for its fields. ciz() puts an empty list
// in place so the page has content until the first reply comes.
TalepFisListePage::TalepFisListePage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<TalepFisleriBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("TalepFisListePage"));
    // The moment is taken once, so both ends of the range start out equal.
    const QString simdi = TalepFisleriBack::tarihMetni(QevDateTime::now());
    m_tarih1 = simdi;
    m_tarih2 = simdi;

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, QStringLiteral("Talep fişleri"));
    m_panelButonu = QwUI::ikonDugmesi(QStringLiteral("panelButonu"), QwEkranIkonu::ikon(QStringLiteral("filter"), Qt::white, 24), Static::getLangData("filtre"));
    connect(m_panelButonu, &QToolButton::clicked, this, [this] { panelAc(); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addStretch(1);
        h->addWidget(m_panelButonu);
    }
    v->addWidget(baslik);
    v->addWidget(qwKayanListe(m_liste, 0), 1);

    // The plus button is in no layout; resizeEvent() keeps it in the bottom right corner.
    m_ekle = new QToolButton(this);
    m_ekle->setObjectName(QStringLiteral("ekleButonu"));
    m_ekle->setToolTip(Static::getLangData("ekle"));
    m_ekle->setFixedSize(56, 56);
    m_ekle->setIconSize(QSize(28, 28));
    m_ekle->setIcon(QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 28));
    // A radius of 28 is half the fixed size of 56, which makes the button a circle.
    m_ekle->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:28px;}").arg(QwTema::anaRenk().name()));
    m_ekle->setCursor(Qt::PointingHandCursor);
    connect(m_ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(fisAc(std::nullopt)); });

    panelKur();
    ciz();
    QevGorev::baslat(talepFisleriMetod());
}

TalepFisListePage::~TalepFisListePage() = default;

void TalepFisListePage::panelKur()
{
    auto *panel = new QwYanPanel(this);
    m_panel = panel;
    panel->setObjectName(QStringLiteral("tarihPaneli"));
    QVBoxLayout *g = panel->icerik();

    // The pointer to member lets one lambda build both fields: `hedef` names the date text the
    // field starts from and later writes to. It is captured by value because onChange outlives
    // this call.
    auto tarihAlani = [this](const char *baslik, QString TalepFisListePage::*hedef) {
        QwDateTime::Secenekler s;
        const std::optional<QevDateTime> t = QevDateTime::fromIso(toStd(this->*hedef));
        s.date = t ? t->date() : QDate::currentDate();
        s.title = new QLabel(QString::fromUtf8(baslik));
        s.onChange = [this, hedef](const QwTarihGirdisi &girdi) {
            // The chosen day at midnight; a typed text that is no date changes nothing.
            const QDateTime *gun = std::get_if<QDateTime>(&girdi);
            // The input is a variant, and get_if gives null when it holds something other than a
            // date.
            if (!gun)
                return;
            // Choosing 5 March 2024 stores that day at 00:00 in the text form the server call
            // takes. Nothing is fetched yet; the new range is used at the next
            // talepFisleriMetod().
            this->*hedef = TalepFisleriBack::tarihMetni(QevDateTime(gun->date(), 0));
            // The fields are drawn again once the field's own step is over.
            QMetaObject::invokeMethod(this, [this] { tarihleriCiz(); }, Qt::QueuedConnection);
        };
        return new QwDateTime(s);
    };
    m_tarih1Alani = tarihAlani("Tarih1", &TalepFisListePage::m_tarih1);
    m_tarih1Alani->setObjectName(QStringLiteral("tarih1Alani"));
    g->addWidget(m_tarih1Alani);
    m_tarih2Alani = tarihAlani("Tarih2", &TalepFisListePage::m_tarih2);
    m_tarih2Alani->setObjectName(QStringLiteral("tarih2Alani"));
    g->addWidget(m_tarih2Alani);
    m_listele = new QwButton(true, QStringLiteral("Listele"), [this] { QevGorev::baslat(talepFisleriMetod()); });
    m_listele->setObjectName(QStringLiteral("listeleButonu"));
    m_listele->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    g->addWidget(m_listele);
    g->addStretch(1);
}

void TalepFisListePage::tarihleriCiz()
{
    // Each field is paired with its own text. A text that cannot be read leaves its field alone,
    // and a field already on the right day is not set again.
    for (auto [alan, metin] : {std::pair{m_tarih1Alani, &m_tarih1}, std::pair{m_tarih2Alani, &m_tarih2}}) {
        const std::optional<QevDateTime> t = QevDateTime::fromIso(toStd(*metin));
        if (alan && t && t->date() != alan->date())
            alan->setDate(t->date());
    }
}

QWidget *TalepFisListePage::panel() const { return m_panel; }

void TalepFisListePage::panelAc() { m_panel->ac(); }

void TalepFisListePage::panelKapat() { m_panel->kapat(); }

void TalepFisListePage::resizeEvent(QResizeEvent *e)
{
    // The event may be null, in which case only the floating parts are placed again.
    if (e)
        QWidget::resizeEvent(e);
    if (m_ekle) {
        m_ekle->move(width() - m_ekle->width() - 16, height() - m_ekle->height() - 16);
        // The order of the two raises matters: the plus button goes above the list, then an open
        // panel goes above the plus button.
        m_ekle->raise();
    }
    if (m_panel && m_panel->isVisible())
        m_panel->raise();
}

// Builds the whole row list anew from m_satirlar, so it has to follow each change of those rows.
void TalepFisListePage::ciz()
{
    auto *icerik = new QWidget;
    auto *l = new QVBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (size_t i = 0; i < m_satirlar.size(); ++i) {
        const Json &r = m_satirlar[i];
        if (i > 0)
            l->addWidget(QwUI::ayrac());
        // The handlers capture the row's position by value, not a reference to it, since
        // m_satirlar may be replaced while the widgets exist. The coroutines they start check the
        // position against the list again.
        const int yer = int(i);
        auto *satir = new QwDokunmaAlani([this, yer] { QevGorev::baslat(fisAc(yer)); });
        satir->setObjectName(QStringLiteral("talepSatiri"));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(12, 8, 12, 8);
        h->setSpacing(12);
        // A status without an entry yields no badge, and the texts then take the full width of the
        // row.
        if (QwButton *rozet = m_back->durumWidgetGetir(QevAlan::tamSayi(r, "STATUS"),
                                                       [this, yer] { QevGorev::baslat(talepDurumGuncelle(yer)); })) {
            rozet->setObjectName(QStringLiteral("rozet"));
            rozet->setMinimumWidth(112);
            h->addWidget(rozet);
        }
        auto *metinler = new QVBoxLayout;
        metinler->setSpacing(2);
        auto *baslik = new QLabel(QevAlan::duzMetin(r, "FICHENO"));
        baslik->setObjectName(QStringLiteral("baslik"));
        baslik->setStyleSheet(QStringLiteral("font-weight:600;"));
        metinler->addWidget(baslik);
        auto *alt = new QLabel(tarihGoster(r));
        alt->setObjectName(QStringLiteral("altBaslik"));
        alt->setStyleSheet(QStringLiteral("color:#757575;"));
        metinler->addWidget(alt);
        h->addLayout(metinler, 1);
        l->addWidget(satir);
    }
    // Room under the last row for the plus button.
    l->addSpacing(80);
    l->addStretch(1);
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QList<QWidget *> TalepFisListePage::satirWidgetlari() const
{
    QList<QWidget *> r;
    if (!m_icerik)
        return r;
    // Restricted to direct children, as ciz() adds the rows to the content widget itself; the
    // result comes in the order drawn.
    for (QWidget *w : m_icerik->findChildren<QWidget *>(QStringLiteral("talepSatiri"), Qt::FindDirectChildrenOnly))
        r << w;
    return r;
}

QCoro::Task<void> TalepFisListePage::talepFisleriMetod()
{
    QPointer<TalepFisListePage> self(this);
    // A fetch is applied only while no later one was started.
    const int no = ++m_sonFetch;
    // With fetch 1 still waiting when fetch 2 starts, m_sonFetch is 2, so the reply to 1 is
    // dropped even if it arrives last. Otherwise rows of an older range could replace the newer
    // ones.
    auto istek = m_back->talepFisleri(m_tarih1, m_tarih2);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // A reply without a list (a failed call) leaves the rows as they were.
    if (no == m_sonFetch && sonuc.SonucJSON.is_array()) {
        m_satirlar = sonuc.SonucJSON;
        ciz();
    }
    // Sent for dropped and failed replies as well: it tells that a fetch has ended, not that the
    // rows changed.
    Q_EMIT listelendi();
}

QCoro::Task<void> TalepFisListePage::talepDurumGuncelle(int yer)
{
    QPointer<TalepFisListePage> self(this);
    if (yer < 0 || size_t(yer) >= m_satirlar.size())
        co_return;
    // The reference is copied before the wait, because the position may point to another slip, or
    // to none, once the reply is here.
    const Json ref = QevAlan::deger(m_satirlar[size_t(yer)], "LOGICALREF");
    auto istek = m_back->durumDegistir(QevAlan::tamKismi(ref).value_or(-1));
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    if (!sonuc.basarili()) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    // The list may have been fetched again meanwhile: the row is found by its reference.
    for (Json &r : m_satirlar)
        if (QevAlan::deger(r, "LOGICALREF") == ref) {
            // The server decides the new status and returns it, so this row is updated without
            // another fetch. When the slip has left the list meanwhile, the loop changes nothing.
            r["STATUS"] = sonuc.SonucJSON;
            break;
        }
    ciz();
}

QCoro::Task<void> TalepFisListePage::fisAc(std::optional<int> yer)
{
    QPointer<TalepFisListePage> self(this);
    std::optional<Json> fis;
    if (yer && *yer >= 0 && size_t(*yer) < m_satirlar.size())
        fis = m_satirlar[size_t(*yer)];
    // Without a position, as from the plus button, `fis` is empty and the editor is opened with no
    // slip. Otherwise it gets a copy of the row, so a fetch that replaces the rows does not affect
    // it.
    auto *editor = new TalepFisYonetimPage(fis);
    co_await Ortak::navPush(this, editor);
    if (!self)
        co_return;
    // The list is fetched again without asking what the editor did, so a slip saved there appears
    // if it falls in the range.
    auto yenile = talepFisleriMetod();
    co_await std::move(yenile);
}
