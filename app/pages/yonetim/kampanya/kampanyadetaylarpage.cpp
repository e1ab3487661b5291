/*
 * Lists the lines of one campaign and reads them again after an add, an edit or a delete instead
 * of patching rows. kampanyaDetaylariGetir is the centre: it shows a waiting text, fetches, and
 * then shows either the rows through ciz or an error text through durumGoster. Both put their
 * widget into the same place, tracked by m_icerik, so text and rows replace each other. Loads are
 * numbered by m_istek, and only the newest one's answer is shown. Row taps and slide buttons meet
 * in kampanyaDetayClick, which tells them apart by the action's id.
 */
#include "kampanyadetaylarpage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "kampanyaback.h"
#include "kampanyadetayekleguncellepage.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

KampanyaDetaylarPage::KampanyaDetaylarPage(qint64 kampanyaRef, QWidget *parent)
    : QWidget(parent), m_kampanyaRef(kampanyaRef), m_http(std::make_unique<QevHttp>()),
      m_back(std::make_unique<KampanyaBack>(*m_http)), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("KampanyaDetaylarPage"));
    auto *dis = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, Static::getLangData("kampanya_detaylari"));
    m_ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"), QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white),
                               Static::getLangData("kampanya_detay"));
    connect(m_ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(kampanyaDetayEkle()); });
    // sayfaBasligi hands back a plain QWidget, so the cast checks that its layout is horizontal
    // before the add button goes to its end.
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout()))
        h->addWidget(m_ekle);
    dis->addWidget(baslik);
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    QevGorev::baslat(kampanyaDetaylariGetir());
}

KampanyaDetaylarPage::~KampanyaDetaylarPage() = default;

// Arguments of {"LOGICALREF": 12} open campaign 12; a missing or unreadable reference becomes -1.
// The page is returned without a parent, so the caller has to take ownership of it.
KampanyaDetaylarPage *KampanyaDetaylarPage::argumanlardan(const Json &a)
{
    return new KampanyaDetaylarPage(QevAlan::tamSayiMetinDahil(a, "LOGICALREF").value_or(-1));
}

// Loads may overlap. If load 1 is still waiting when load 2 starts, m_istek is 2, so the answer to
// load 1 finds its own number outdated and leaves without a redraw, a count or a signal.
QCoro::Task<void> KampanyaDetaylarPage::kampanyaDetaylariGetir()
{
    QPointer<KampanyaDetaylarPage> self(this);
    const int istek = ++m_istek;
    durumGoster(Static::getLangData("lutfen_bekleyiniz"));
    KampanyaBack::Liste liste = co_await m_back->kampanyaDetayListesiGetir(m_kampanyaRef);
    if (!self || istek != m_istek)
        co_return;
    ++m_yuklemeSayisi;
    if (!liste) {
        // The old rows are dropped, so m_satirlar does not hold lines that the error text has
        // replaced on screen.
        m_satirlar.clear();
        durumGoster(Static::getLangData("islem_hata"));
    } else {
        m_satirlar = std::move(*liste);
        ciz();
    }
    // Sent after the list or the error text is in place, for failed loads as well.
    Q_EMIT yuklendi();
}

void KampanyaDetaylarPage::durumGoster(const QString &metin)
{
    auto *l = QwUI::metinEtiketi(QStringLiteral("durum"), metin);
    l->setAlignment(Qt::AlignCenter);
    l->setContentsMargins(16, 32, 16, 32);
    qwListeIcerigiKoy(m_liste, m_icerik, l);
}

// The status label is known by its type and its object name "durum", the name durumGoster gives
// it. While rows are shown the content is another widget and the result is empty.
QString KampanyaDetaylarPage::durumMetni() const
{
    auto *l = qobject_cast<QLabel *>(m_icerik.data());
    return l && l->objectName() == QLatin1String("durum") ? l->text() : QString();
}

void KampanyaDetaylarPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(qsizetype(m_satirlar.size()),
                                     [this](qsizetype i) { return satirCiz(m_satirlar[size_t(i)], int(i)); },
                                     QStringLiteral("satirlar"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

// Each line gets a QwSlidableListView of its own holding just that row, and the callbacks work on
// the row passed back to them. Action kind 2 gives edit and delete, and a tap is sent on as
// btnDuzenle, so it opens the same editor as the edit button.
QWidget *KampanyaDetaylarPage::satirCiz(const Json &satir, int i)
{
    auto *kutu = new QWidget;
    auto *v = new QVBoxLayout(kutu);
    v->setContentsMargins(16, 10, 16, 10);
    v->setSpacing(2);
    v->addWidget(QwUI::metinEtiketi(QStringLiteral("ad"), QevAlan::duzMetin(satir, "CONDITEMCODE"),
                              QStringLiteral("font-weight:700;")));
    v->addWidget(QwUI::metinEtiketi(QStringLiteral("alt"), QevAlan::duzMetin(satir, "CONDITION"), QStringLiteral("color:#757575;")));
    QwSlidableListView::Secenekler s;
    s.rows = {satir};
    s.child = kutu;
    s.endActions = KampanyaBack::kampanyaActionList(2);
    s.onButton = [this](const Json &r, const QString &id) { QevGorev::baslat(kampanyaDetayClick(r, id)); };
    s.onTap = [this](const Json &r) { QevGorev::baslat(kampanyaDetayClick(r, QStringLiteral("btnDuzenle"))); };
    auto *w = new QwSlidableListView(std::move(s));
    w->setObjectName(QStringLiteral("satir%1").arg(i));
    return w;
}

// The index is the position in m_satirlar, from 0; null while a status text is shown or when there
// is no such row.
QwSlidableListView *KampanyaDetaylarPage::satir(int i) const
{
    return m_icerik ? m_icerik->findChild<QwSlidableListView *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

// The row and the id are taken by value, because the coroutine goes on after the callback that
// supplied them has returned and after a reload has replaced m_satirlar. An id other than the two
// tested does nothing.
QCoro::Task<void> KampanyaDetaylarPage::kampanyaDetayClick(Json satir, QString buttonID)
{
    QPointer<KampanyaDetaylarPage> self(this);
    if (buttonID == QLatin1String("btnSil")) {
        const qint64 id = QevAlan::tamSayiMetinDahil(satir, "LOGICALREF").value_or(-1);
        const IslemSonucu cevap = co_await m_back->kampanyaDetaySil(id);
        if (!self)
            co_return;
        // The reload runs whatever the answer was and comes before the error dialog, so the list
        // behind the message is already up to date.
        co_await kampanyaDetaylariGetir();
        // A delete the server did not confirm says so; the reloaded list keeps the line.
        if (self && !cevap.basarili())
            co_await m_dialogs->islemdeHataOlustu();
    } else if (buttonID == QLatin1String("btnDuzenle")) {
        auto *editor = new KampanyaDetayEkleGuncellePage(m_kampanyaRef, std::optional<Json>(std::move(satir)));
        co_await m_dialogs->showPageInModal(this, editor);
        if (!self)
            co_return;
        // Runs after a cancelled edit too, since the modal's result is not examined.
        co_await kampanyaDetaylariGetir();
    }
}

// Passing no row makes the editor start from yeniSatir with this campaign's reference.
QCoro::Task<void> KampanyaDetaylarPage::kampanyaDetayEkle()
{
    QPointer<KampanyaDetaylarPage> self(this);
    auto *editor = new KampanyaDetayEkleGuncellePage(m_kampanyaRef, std::nullopt);
    co_await m_dialogs->showPageInModal(this, editor);
    if (!self)
        co_return;
    co_await kampanyaDetaylariGetir();
}
