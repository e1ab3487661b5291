/*
 * Lists the campaigns and rereads them from the server after changes instead of patching rows.
 * kampanyaListesiGetir() is the one path to the screen: it shows the waiting text, fetches,
 * filters into m_gosterilen and lets ciz() build the rows. A row's buttons and its tap end in
 * kampanyaClick(), which reloads after a delete or an edit. The list area holds one content at a
 * time in m_icerik, either the status label or the block of rows.
 */
#include "kampanyalarpage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevaramakatlama.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "kampanyaback.h"
#include "kampanyadetaylarpage.h"
#include "kampanyaekleguncellepage.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

KampanyalarPage::KampanyalarPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_unique<QevHttp>()), m_back(std::make_unique<KampanyaBack>(*m_http)),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("KampanyalarPage"));
    auto *dis = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, Static::getLangData("kampanyalar"));
    m_ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"), QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white),
                               Static::getLangData("KampanyaListesiPage"));
    connect(m_ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(kampanyaOlustur()); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout()))
        h->addWidget(m_ekle);
    dis->addWidget(baslik);
    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.searchButton = false;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(kampanyaListesiGetir()); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    // The first load comes last because it works on m_liste and m_aranan, which have to exist by
    // then.
    QevGorev::baslat(kampanyaListesiGetir());
}

KampanyalarPage::~KampanyalarPage() = default;

// The lower-casing of aranan is left to the caller, here kampanyaListesiGetir(). The || adds a row
// once even when both NAME and CODE match.
std::vector<Json> KampanyalarPage::filtrele(const std::vector<Json> &satirlar, const QString &aranan)
{
    if (aranan.isEmpty())
        return satirlar;
    std::vector<Json> kalan;
    for (const Json &s : satirlar)
        if (QevAramaKatlama::iceriyor(QevAlan::duzMetin(s, "NAME"), aranan)
            || QevAramaKatlama::iceriyor(QevAlan::duzMetin(s, "CODE"), aranan))
            kalan.push_back(s);
    return kalan;
}

// A row's 5 March 2024 becomes "05.03.2024". The campaign editor uses this for its date rows too,
// so a new format changes both screens.
QString KampanyalarPage::tarihMetni(const Json &satir, const char *anahtar)
{
    const std::optional<std::string> metin = QevAlan::metin(satir, anahtar);
    if (!metin)
        return {};
    const std::optional<QevDateTime> t = QevDateTime::fromIso(*metin);
    return t && t->isValid() ? t->date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QCoro::Task<void> KampanyalarPage::kampanyaListesiGetir()
{
    QPointer<KampanyalarPage> self(this);
    // Numbers the loads so that the newest one wins. If Enter is pressed while load 1 waits,
    // m_istek becomes 2, and the reply to 1 is dropped without a count, a redraw or yuklendi().
    const int istek = ++m_istek;
    durumGoster(Static::getLangData("lutfen_bekleyiniz"));
    KampanyaBack::Liste liste = co_await m_back->kampanyaListesiGetir();
    if (!self || istek != m_istek)
        co_return;
    ++m_yuklemeSayisi;
    if (!liste) {
        m_gosterilen.clear();
        durumGoster(Static::getLangData("islem_hata"));
        Q_EMIT yuklendi();
        co_return;
    }
    QString aranan = m_aranan->text();
    if (!aranan.isEmpty()) {
        aranan = QevAramaKatlama::kucukHarfli(aranan);
        if (aranan != m_aranan->text())
            m_aranan->setText(aranan);
    }
    m_gosterilen = filtrele(*liste, aranan);
    ciz();
    Q_EMIT yuklendi();
}

// The object name "durum" is how durumMetni() tells this label from the block of rows, so both
// have to use the same name.
void KampanyalarPage::durumGoster(const QString &metin)
{
    auto *l = QwUI::metinEtiketi(QStringLiteral("durum"), metin);
    l->setAlignment(Qt::AlignCenter);
    l->setContentsMargins(16, 32, 16, 32);
    qwListeIcerigiKoy(m_liste, m_icerik, l);
}

QString KampanyalarPage::durumMetni() const
{
    auto *l = qobject_cast<QLabel *>(m_icerik.data());
    return l && l->objectName() == QLatin1String("durum") ? l->text() : QString();
}

void KampanyalarPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(qsizetype(m_gosterilen.size()),
                                     [this](qsizetype i) { return satirCiz(m_gosterilen[size_t(i)], int(i)); },
                                     QStringLiteral("satirlar"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

// The row's data is given to the widget and comes back in the handlers, so a click does not depend
// on the index. i goes into the object name alone, which satir() looks up.
QWidget *KampanyalarPage::satirCiz(const Json &satir, int i)
{
    auto *kutu = new QWidget;
    auto *v = new QVBoxLayout(kutu);
    v->setContentsMargins(16, 10, 16, 10);
    v->setSpacing(2);
    v->addWidget(QwUI::metinEtiketi(QStringLiteral("ad"), QevAlan::duzMetin(satir, "NAME"), QStringLiteral("font-weight:600;")));
    v->addWidget(QwUI::etiket(QStringLiteral("alt"),
                              tarihMetni(satir, "BEGDATE") + QStringLiteral(" - ") + tarihMetni(satir, "ENDDATE"),
                              QStringLiteral("color:#757575;")));
    QwSlidableListView::Secenekler s;
    s.rows = {satir};
    s.child = kutu;
    s.startActions = KampanyaBack::kampanyaActionList(1);
    s.endActions = KampanyaBack::kampanyaActionList(2);
    s.onButton = [this](const Json &r, const QString &id) { QevGorev::baslat(kampanyaClick(r, id)); };
    s.onTap = [this](const Json &r) { QevGorev::baslat(kampanyaClick(r, QStringLiteral("btnDuzenle"))); };
    auto *w = new QwSlidableListView(std::move(s));
    w->setObjectName(QStringLiteral("satir%1").arg(i));
    return w;
}

// Null for an index without a row, and also while the list area shows the status label.
QwSlidableListView *KampanyalarPage::satir(int i) const
{
    return m_icerik ? m_icerik->findChild<QwSlidableListView *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

// The row and the button id are taken by value: the reload replaces the row widget that sent them
// while this coroutine is still running.
QCoro::Task<void> KampanyalarPage::kampanyaClick(Json satir, QString buttonID)
{
    QPointer<KampanyalarPage> self(this);
    // Read before the edit branch moves satir away; -1 stands for a LOGICALREF that is missing or
    // not a number.
    const qint64 id = QevAlan::tamSayiMetinDahil(satir, "LOGICALREF").value_or(-1);
    if (buttonID == QLatin1String("btnSil")) {
        const IslemSonucu cevap = co_await m_back->kampanyaSil(id);
        if (!self)
            co_return;
        // The list is read again whatever the delete answered, and the error alert waits for that
        // reload. The page may close during this second wait, so self is tested again.
        co_await kampanyaListesiGetir();
        // A delete the server did not confirm says so; the reloaded list keeps the row.
        if (self && !cevap.basarili())
            co_await m_dialogs->islemdeHataOlustu();
    } else if (buttonID == QLatin1String("btnDuzenle")) {
        auto *editor = new KampanyaEkleGuncellePage(std::optional<Json>(std::move(satir)));
        // The editor's result is not looked at, so the list is reloaded even when it was closed
        // without saving.
        co_await m_dialogs->showPageInModal(this, editor);
        if (!self)
            co_return;
        co_await kampanyaListesiGetir();
    } else if (buttonID == QLatin1String("btnDetaylar")) {
        // Nothing of the page is used after this wait, so self needs no test, and coming back does
        // not reload the list.
        co_await Ortak::navPush(this, new KampanyaDetaylarPage(id));
    }
}

QCoro::Task<void> KampanyalarPage::kampanyaOlustur()
{
    QPointer<KampanyalarPage> self(this);
    auto *editor = new KampanyaEkleGuncellePage(std::nullopt);
    co_await m_dialogs->showPageInModal(this, editor);
    if (!self)
        co_return;
    co_await kampanyaListesiGetir();
}
