/*
 * Shows the server's sales orders as swipeable rows and runs a fetch, draw and act cycle.
 * sistemSiparisListesiMetod sends the shared filter, stores the reply and has ciz build a row per
 * order. A tap, a swipe action or the filter icon starts a coroutine that awaits the detail, the
 * decision or the dialog and then fetches again. Since the page can be closed during any of these
 * waits, each coroutine checks a weak pointer to it before touching members.
 */
#include "siparisonaylamapage.h"

#include "belgedetaysistemback.h"
#include "belgedetaysistempage.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "onaylamapage.h"
#include "siparisonaylamaback.h"
#include "siparisonaylamalisteback.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

} // namespace

// Fills the ten keys that the list request sends, all as text, so that widgets and request find
// each one present. The page size comes from the user's list setting.
Json SiparisOnaylamaPage::ilkFiltre(const std::string &simdi)
{
    Json f = Json::object();
    f["tarih1"] = simdi;
    f["tarih2"] = simdi;
    f["aranan"] = "";
    f["slsman_ref"] = "-1";
    f["status"] = "1";
    f["specode"] = "";
    f["cari_id"] = "-1";
    f["skip"] = "-1";
    f["take"] = std::to_string(BaseRepository::listAmountSetting());
    f["yetkiliID"] = "-1";
    return f;
}

SiparisOnaylamaPage::SiparisOnaylamaPage(QWidget *parent)
    : QWidget(parent), m_liste(std::make_shared<SiparisOnaylamaListeBack>()),
      m_back(std::make_shared<SiparisOnaylamaBack>()),
      m_filtre(std::make_shared<Json>(ilkFiltre(QevDateTime::now().toSqlText()))),
      m_aranan(new QwTextController(QString(), this))
{
    setObjectName(QStringLiteral("SiparisOnaylamaPage"));
    // The hub's test again: the notification list opens this screen too.
    m_kararVerebilir = OnaylamaPage::onayYetkisi("SIPARIS_ONAYLAMA");
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("SiparisOnaylamaPage")));
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    // The search text enters the filter only on submit. A fetch after a decision or a closed
    // dialog therefore still uses the last submitted text, not what is being typed.
    s.onSubmit = [this](const QString &t) {
        (*m_filtre)["aranan"] = toStd(t);
        baslat(sistemSiparisListesiMetod());
    };
    s.iconItems = {QwSearchIconItem{QwEkranIkonu::ikon(QStringLiteral("filter"), QwTema::anaRenk(), 24), QwTema::anaRenk(),
                                    QStringLiteral("iconFiltre"), Static::getLangData("filtre")}};
    // The icon's id is ignored because the bar has just this one icon.
    s.onIconItem = [this](const QString &) { baslat(filtreAc()); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("arama"));
    v->addWidget(m_arama);
    v->addWidget(qwKayanListe(m_kolon, 0), 1);
    m_kolon->addStretch(1);
    // Comes last because the coroutine starts running at once, and drawing its result needs the
    // column, the filter and m_kararVerebilir.
    baslat(sistemSiparisListesiMetod());
}

SiparisOnaylamaPage::~SiparisOnaylamaPage() = default;

// Takes a task that is already running and drops the handle; the coroutine carries on to its end.
// Nobody waits for it, so whatever is started here must guard itself against the page being
// destroyed.
void SiparisOnaylamaPage::baslat(QCoro::Task<void> &&t)
{
    [[maybe_unused]] auto g = std::move(t);
}

QCoro::Task<void> SiparisOnaylamaPage::sistemSiparisListesiMetod()
{
    QPointer<SiparisOnaylamaPage> self(this);
    const std::shared_ptr<SiparisOnaylamaListeBack> back = m_liste;
    // A copy of this moment: the filter object is shared with the dialog, which may change it
    // while the request is under way.
    const Json filtre = *m_filtre;
    auto istek = back->sistemSiparisListesi(filtre);
    std::shared_ptr<const QevSatirDeposu> liste = co_await std::move(istek);
    if (!self)
        co_return;
    if (liste) {
        // The store is replaced before ciz, which reads its rows from m_siparisler.
        m_siparisler = std::move(liste);
        ciz();
    }
    // Emitted after a reply without a list as well, so a listener learns that the fetch has ended,
    // not that the rows are new.
    Q_EMIT yuklendi();
}

// Builds a complete new content widget, with a divider after each row including the last, and puts
// it in the place of the old one. Rows are not updated singly.
void SiparisOnaylamaPage::ciz()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("siparisListesi"));
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (int i = 0; i < int(siparisler().satirSayisi()); ++i) {
        l->addWidget(satir(i));
        l->addWidget(QwUI::ayrac());
    }
    qwListeIcerigiKoy(m_kolon, m_icerik, w);
}

// The reference is valid only until the next fetch replaces the store, so it must not be kept
// across one. The static empty store spares callers a null check.
const QevSatirDeposu &SiparisOnaylamaPage::siparisler() const
{
    static const QevSatirDeposu bos;
    return m_siparisler ? *m_siparisler : bos;
}

// Finds the rows as direct children of the content; the dividers lie beside them but are of
// another type. Without content the list is empty.
QList<QwSlidableListView *> SiparisOnaylamaPage::satirlar() const
{
    QList<QwSlidableListView *> s;
    if (m_icerik)
        for (auto *w : m_icerik->findChildren<QwSlidableListView *>(QString(), Qt::FindDirectChildrenOnly))
            s << w;
    return s;
}

// Needs a loaded store and an index below its row count; ciz, the caller, ensures both.
QWidget *SiparisOnaylamaPage::satir(int i)
{
    // The order as a map while its texts are made; none is kept.
    const std::shared_ptr<const QevSatirDeposu> depo = m_siparisler;
    const Json k = depo->satir(size_t(i));
    // An unreadable status counts as 0, which leaves the colour to the authorised user. The bound
    // of -2 is used again below for the third text line: with -2 the row is black and has no such
    // line, with -1 it has one and is orange unless approved or rejected.
    const QColor renk = SiparisOnaylamaListeBack::renkGetir(QevAlan::deger(k, "JVR_CLIENT_ID_YETKILI"),
                                                            int(QevAlan::tamSayiMetinDahil(k, "STATUS").value_or(0)));
    const QString stil = QStringLiteral("color:%1;").arg(renk.name());
    auto *kutu = new QWidget;
    kutu->setObjectName(QStringLiteral("satirIcerigi"));
    kutu->setAutoFillBackground(true);
    auto *h = new QHBoxLayout(kutu);
    h->setContentsMargins(12, 8, 12, 8);
    auto *ikon = new QLabel;
    ikon->setObjectName(QStringLiteral("ikon"));
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("security"), renk, 24).pixmap(24, 24));
    ikon->setProperty("renk", renk.name());
    h->addWidget(ikon);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    metinler->addWidget(QwUI::etiket(QStringLiteral("baslik"), QevAlan::duzMetin(k, "CLCARD_DEFINITION"),
                                     stil + QStringLiteral("font-weight:600;")));
    metinler->addWidget(QwUI::etiket(QStringLiteral("altSatir1"),
                                     QevAlan::duzMetin(k, "SLSMAN_DEFINITION") + QStringLiteral(" - ")
                                         + BelgeDetaySistemBack::depoAdi(k),
                                     stil));
    metinler->addWidget(QwUI::etiket(QStringLiteral("altSatir2"), QevAlan::duzMetin(k, "FICHENO"), stil));
    // Sent for approval: to whom and how far it got.
    if (QevAlan::tamSayiMetinDahil(k, "JVR_CLIENT_ID_YETKILI").value_or(-99) > -2)
        metinler->addWidget(QwUI::etiket(QStringLiteral("altSatir3"),
                                         QLatin1Char('(') + QevAlan::duzMetin(k, "YETKILI_CLIENT_NAME")
                                             + QLatin1Char(' ') + QevAlan::duzMetin(k, "DURUM") + QLatin1Char(')'),
                                         stil));
    h->addLayout(metinler, 1);
    // An amount that cannot be formatted is shown as zero money.
    h->addWidget(QwUI::etiket(QStringLiteral("tutar"),
                              Ortak::formatMoney(QevAlan::deger(k, "NETTOTAL")).value_or(Ortak::formatMoney(0.0)),
                              stil + QStringLiteral("font-weight:600;")));

    // Without the right to decide, the end actions stay empty and the row has nothing to swipe to.
    // The action ids are the decision codes as text: a press on "4" comes back as that id, toInt
    // makes it 4 and karar passes it on as the approval.
    QwSlidableListView::Secenekler s;
    s.child = kutu;
    if (m_kararVerebilir)
        s.endActions = {QwSlidableAction{QStringLiteral("4"), QString(),
                                         QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white), QColor(0x4C, 0xAF, 0x50)},
                        QwSlidableAction{QStringLiteral("2"), QString(),
                                         QwEkranIkonu::ikon(QStringLiteral("cancel"), Qt::white), QColor(0xF4, 0x43, 0x36)},
                        QwSlidableAction{QStringLiteral("5"), QString(),
                                         QwEkranIkonu::ikon(QStringLiteral("read_more"), Qt::white), QwTema::anaRenk()}};
    // Both callbacks hold the store this row was drawn from, not m_siparisler. Should a new list
    // arrive in between, index i still names the order the user saw and not whatever now stands in
    // that place.
    s.onTap = [this, depo, i](const Json &) { baslat(detayAc(depo->satir(size_t(i)))); };
    s.onButton = [this, depo, i](const Json &, const QString &id) { baslat(karar(depo->satir(size_t(i)), id.toInt())); };
    auto *w = new QwSlidableListView(std::move(s));
    w->setObjectName(QStringLiteral("satir%1").arg(i));
    return w;
}

QCoro::Task<void> SiparisOnaylamaPage::karar(Json siparis, int kod)
{
    // The rows already hide the actions, but this method is public and can be called without them.
    if (!m_kararVerebilir)
        co_return;
    QPointer<SiparisOnaylamaPage> self(this);
    // Shared ownership keeps the decision object alive until the await ends, even if the page is
    // closed meanwhile.
    const std::shared_ptr<SiparisOnaylamaBack> back = m_back;
    // From the list a rejection asks no reason.
    auto k = back->belgeKaydetPratik(kod, siparis, this);
    // The result is not looked at: the list is fetched again after a refused decision too, so the
    // rows show the server's state.
    co_await std::move(k);
    if (!self)
        co_return;
    auto l = sistemSiparisListesiMetod();
    co_await std::move(l);
}

// The order can be decided inside the detail as well, so the rows may be out of date when it
// closes.
QCoro::Task<void> SiparisOnaylamaPage::detayAc(Json siparis)
{
    QPointer<SiparisOnaylamaPage> self(this);
    auto ac = Ortak::navPush(this, new BelgeDetaySistemPage(std::move(siparis)));
    co_await std::move(ac);
    if (!self)
        co_return;
    auto l = sistemSiparisListesiMetod();
    co_await std::move(l);
}

QCoro::Task<void> SiparisOnaylamaPage::filtreAc()
{
    QPointer<SiparisOnaylamaPage> self(this);
    const std::shared_ptr<SiparisOnaylamaListeBack> back = m_liste;
    // The dialog gets the page's own filter object, not a copy; that is how its changes reach the
    // fetch below.
    const std::shared_ptr<Json> filtre = m_filtre;
    auto f = back->filtre(QStringLiteral("iconFiltre"), filtre, this);
    co_await std::move(f);
    if (!self)
        co_return;
    auto l = sistemSiparisListesiMetod();
    co_await std::move(l);
}
