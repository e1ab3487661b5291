/*
 * Lists the stored documents of one module beside the ERP tab and lets the user filter, open,
 * copy, check and send them. belgeListesiGetir() queries with m_filtre and the search text, fills
 * m_satirlar and calls ciz(), which draws the local rows and also starts the ERP tab's fetch. Both
 * tabs share one search controller and one filter, so a change made in either applies to both. The
 * longer actions are coroutines that hold a QPointer to the page; belgeAc(), kontrol() and
 * gonder() read the list again afterwards if the page still exists.
 */
#include "belgelistesipage.h"

#include "belgelistesierpsekmesi.h"
#include "belgesatiri.h"
#include "classes/qevnavigatorstate.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "classes/yetki.h"
#include "pages/belge_islemleri/belge_detay/belgedetaypage.h"
#include "ui/qevtabbar.h"
#include "ui/qwdatetime.h"
#include "ui/qwdialogs.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Missing text and text that is no valid ISO date both give nullopt, so the filter's default day
// stays in force.
std::optional<QDateTime> tarihArgumani(const Json &a, const char *ad)
{
    const QString metin = QevAlan::duzMetin(a, ad);
    if (metin.isEmpty())
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(metin, Qt::ISODateWithMs);
    return t.isValid() ? std::optional<QDateTime>(t) : std::nullopt;
}

} // namespace

// Without their arguments the module is 1 and the first tab 0, while sayfaTuru keeps the struct's
// own default.
BelgeListesiArgumanlari BelgeListesiArgumanlari::argumanlardan(const Json &a)
{
    BelgeListesiArgumanlari r;
    r.modul = int(QevAlan::tamSayiMetinDahil(a, "modul").value_or(1));
    r.ilkSekme = int(QevAlan::tamSayiMetinDahil(a, "ilkSekme").value_or(0));
    if (const auto tur = QevAlan::metin(a, "sayfaTuru"))
        r.sayfaTuru = toQString(*tur);
    r.ambarNo = QevAlan::tamSayiMetinDahil(a, "ambarNo");
    r.saticiRef = QevAlan::tamSayiMetinDahil(a, "saticiRef");
    r.tarih1 = tarihArgumani(a, "tarih1");
    r.tarih2 = tarihArgumani(a, "tarih2");
    return r;
}

BelgeListesiPage *BelgeListesiPage::argumanlardan(const Json &a)
{
    return new BelgeListesiPage(BelgeListesiArgumanlari::argumanlardan(a));
}

// The order matters: the filter and the controller are set before the ERP tab borrows them, and
// the first query comes last because ciz() needs m_liste and m_erp.
BelgeListesiPage::BelgeListesiPage(const BelgeListesiArgumanlari &args, QWidget *parent)
    : QWidget(parent), m_args(args), m_sync(std::make_unique<Sync>())
{
    setObjectName(QStringLiteral("BelgeListesiPage"));
    if (m_args.tarih1)
        m_filtre.tarih1 = *m_args.tarih1;
    if (m_args.tarih2)
        m_filtre.tarih2 = *m_args.tarih2;
    m_fiyatGor = Yetki::hakVar("BELGE_YETKI", "BELGE_FIYAT_GOR");
    m_aranan = new QwTextController(QString(), this);

    QVBoxLayout *kolon = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, BelgeListesiBack::titleGetir(m_args.modul));
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        m_kontrolButonu = new QPushButton(QStringLiteral("Kontrol"), baslik);
        m_kontrolButonu->setObjectName(QStringLiteral("kontrolButonu"));
        m_kontrolButonu->setFlat(true);
        m_kontrolButonu->setCursor(Qt::PointingHandCursor);
        m_kontrolButonu->setStyleSheet(QStringLiteral("color:white;font-weight:600;border:none;padding:4px 8px;"));
        connect(m_kontrolButonu, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto k = kontrol(); });
        h->addWidget(m_kontrolButonu);
        auto *cizgi = new QFrame(baslik);
        cizgi->setFrameShape(QFrame::VLine);
        cizgi->setStyleSheet(QStringLiteral("color:white;"));
        h->addWidget(cizgi);
        m_gonderButonu = QwUI::ikonDugmesi(QStringLiteral("gonderButonu"),
                                           QwEkranIkonu::ikon(QStringLiteral("navigation"), Qt::white),
                                           Static::getLangData("gonder"));
        connect(m_gonderButonu, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = gonder(); });
        h->addWidget(m_gonderButonu);
    }
    kolon->addWidget(baslik);

    // The local tab: the search with the filter icon over the rows.
    auto *yerel = new QWidget;
    auto *yerelKolon = new QVBoxLayout(yerel);
    yerelKolon->setContentsMargins(8, 8, 8, 0);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.searchButton = false;
    s.onSubmit = [this](const QString &) { belgeListesiGetir(); };
    s.iconItems = {QwSearchIconItem{QwEkranIkonu::ikon(QStringLiteral("filter"), QColor(0x61, 0x61, 0x61)),
                                    std::nullopt, QStringLiteral("iconFiltre"), Static::getLangData("filtre")}};
    s.onIconItem = [this](const QString &id) { [[maybe_unused]] auto f = filtre(id); };
    m_arama = new QwSearchBar(s, yerel);
    yerelKolon->addWidget(m_arama);
    yerelKolon->addWidget(qwKayanListe(m_liste, 0), 1);

    BelgeListesiErpSekmesi::Secenekler es;
    es.modul = m_args.modul;
    es.sayfaTuru = m_args.sayfaTuru;
    es.saticiRef = m_args.saticiRef;
    es.aranan = m_aranan;
    // A pointer and not a copy, so the next ERP fetch sees whatever the filter dialog has written
    // by then.
    es.filtre = &m_filtre;
    // A search submitted on the ERP tab redraws the local rows already held without querying them
    // again; one submitted on the local tab queries first and then reaches the ERP through ciz().
    es.onAra = [this] { ciz(); };
    es.onFiltre = [this](const QString &id) { [[maybe_unused]] auto f = filtre(id); };
    es.onSecim = [this](const Json &secim) { secimleKapat(secim); };
    m_erp = new BelgeListesiErpSekmesi(es);

    m_sekmeler = new QevTabBar({QevTabItem{QStringLiteral("Local"), yerel}, QevTabItem{QStringLiteral("Logo Erp"), m_erp}});
    kolon->addWidget(m_sekmeler, 1);
    m_sekmeler->setCurrentIndex(m_args.ilkSekme == 1 ? 1 : 0);

    belgeListesiGetir();
}

BelgeListesiPage::~BelgeListesiPage() = default;

void BelgeListesiPage::belgeListesiGetir()
{
    auto rows = m_back.belgeListesi(m_args.modul, m_filtre, m_aranan->text());
    // When the query fails, the earlier rows are drawn again and the ERP tab still fetches.
    if (!rows) {
        ciz();
        return;
    }
    m_satirlar = std::move(*rows);
    // The symbols must be in place before ciz(), since the row widgets and their handlers are made
    // from the rows there.
    BelgeListesiBack::dovizBilgileriniGetir(m_satirlar);
    ciz();
}

void BelgeListesiPage::ciz()
{
    QPointer<BelgeListesiPage> ben(this);
    auto satir = [&](qsizetype i) -> QWidget * {
        const Json &row = m_satirlar[size_t(i)];
        BelgeSatiri::Secenekler s;
        s.tutarGoster = m_fiyatGor;
        s.dovizSatiri = true;
        // row is captured by value: belgeListesiGetir() replaces m_satirlar, and a reference into
        // it would dangle in a handler that is still waiting to run.
        s.onTap = [ben, row] {
            if (ben)
                [[maybe_unused]] auto a = ben->belgeAc(row);
        };
        s.onLongPress = [ben, row] {
            if (ben)
                [[maybe_unused]] auto l = ben->longPress(row);
        };
        return new BelgeSatiri(row, s);
    };
    qwListeIcerigiKoy(m_liste, m_icerik, qwAyracliSatirlar(qsizetype(m_satirlar.size()), satir, {}, true));
    // Runs on every redraw, even with the local tab in front; when fetches overlap, the ERP tab
    // drops the older reply.
    [[maybe_unused]] auto erp = m_erp->onlineBelgeListesiGetir();
}

void BelgeListesiPage::secimleKapat(const Json &secim)
{
    // A page shown in a modal closes that modal; otherwise the navigator pops it. With neither
    // around it, the choice goes nowhere.
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(secim);
    else if (QevNavigatorState *nav = QevNavigatorState::of(this))
        nav->pop(secim);
}

QList<QWidget *> BelgeListesiPage::satirlarWidget() const
{
    QList<QWidget *> l;
    if (m_icerik)
        for (BelgeSatiri *s : m_icerik->findChildren<BelgeSatiri *>())
            l << s;
    return l;
}

// The fields write into m_filtre as they are changed, not on confirmation; the dialog's answer
// just decides in filtre() whether the list is read again. The callbacks hold the page and
// pointers to its members, so they must not fire after it is gone.
QWidget *BelgeListesiPage::filtreIcerigi()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("belgeFiltresi"));
    w->setMinimumWidth(360);
    auto *kolon = new QVBoxLayout(w);

    Json turler = Json::array();
    for (const Json &t : QevAlan::deger(Static::staticListe(), "GONDERILME_TURLERI"))
        turler.push_back(Json{{"ID", QevAlan::deger(t, "ID")},
                              {"NAME", toStd(Static::getLangData(QevAlan::duzMetin(t, "NAME")))}});
    QwDropdownButtonFormField::Secenekler ds;
    ds.dataItemValue = QStringLiteral("ID");
    ds.dataItemText = QStringLiteral("NAME");
    auto *yildiz = new QLabel;
    yildiz->setPixmap(QwEkranIkonu::ikon(QStringLiteral("auto_fix_high"), QColor(0xFF, 0x98, 0x00)).pixmap(24, 24));
    ds.prefixIcon = yildiz;
    auto *durum = new QwDropdownButtonFormField(
        QString::number(m_filtre.isSync), turler,
        [this](const QString &deger) {
            // The dropdown hands back text, such as "-1" for all; text that is no integer leaves
            // the send state unchanged.
            bool ok = false;
            const int v = deger.toInt(&ok);
            if (ok)
                m_filtre.isSync = v;
        },
        ds);
    durum->setObjectName(QStringLiteral("gonderilmeTuru"));
    kolon->addWidget(durum);

    // hedef is copied into the inner callback because this lambda's own parameter is gone by the
    // time a day is picked. The time is set to midnight, as the query compares days only.
    auto tarih = [&](const char *ad, const char *baslik, QDateTime *hedef) {
        auto *alan = QwDateTime::gunAlani(
            Static::getLangData(baslik), hedef->date(),
            [hedef](const QDateTime &gun) { *hedef = QDateTime(gun.date(), QTime(0, 0)); },
            QStringLiteral("font-weight:600;"));
        alan->setObjectName(QString::fromLatin1(ad));
        kolon->addWidget(alan);
        kolon->addWidget(QwUI::ayrac());
    };
    tarih("tarih1", "Başlangıç Tarihi", &m_filtre.tarih1);
    tarih("tarih2", "Bitiş Tarihi", &m_filtre.tarih2);
    return w;
}

QCoro::Task<void> BelgeListesiPage::filtre(QString iconID)
{
    if (iconID != QLatin1String("iconFiltre"))
        co_return;
    QPointer<BelgeListesiPage> ben(this);
    QwDialogs dialogs;
    QWidget *icerik = filtreIcerigi();
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("filter"), QColor(0xFF, 0x98, 0x00)).pixmap(24, 24));
    const std::optional<QString> baslik = Static::getLangData("filtre");
    // An empty answer counts like false: the list is read again on an explicit true, provided the
    // page survived the wait.
    const std::optional<bool> tamam = co_await dialogs.showBottomModal(this, icerik, ikon, baslik);
    if (ben && tamam && *tamam)
        ben->belgeListesiGetir();
}

// row is taken by value because the coroutine suspends while the choice is open, and the caller's
// row may be gone by the time it is needed.
QCoro::Task<void> BelgeListesiPage::longPress(Json row)
{
    QPointer<BelgeListesiPage> ben(this);
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    auto *secim = new QWidget;
    secim->setObjectName(QStringLiteral("BelgeIslemSecimi"));
    auto *v = new QVBoxLayout(secim);
    auto *baslik = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("info"), QColor(0xFF, 0x57, 0x22)),
                                   QStringLiteral("Lütfen işlem belirtiniz"), secim);
    baslik->setObjectName(QStringLiteral("islemBasligi"));
    baslik->setFlat(true);
    baslik->setStyleSheet(QStringLiteral("font-weight:600;text-align:left;"));
    v->addWidget(baslik);
    v->addWidget(new QLabel(Static::getLangData("hangi_islemi_yapmak_istersiniz"), secim));
    auto *kopyala = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("description"), QColor(0x21, 0x96, 0xF3)),
                                    QStringLiteral("Belge Kopyala"), secim);
    kopyala->setObjectName(QStringLiteral("belgeKopyala"));
    kopyala->setFlat(true);
    kopyala->setStyleSheet(QStringLiteral("text-align:left;"));
    v->addWidget(kopyala);
    const auto kapat = [secim](const Json &sonuc) {
        if (QwModalRoute *r = QwModalRoute::of(secim))
            r->kapat(sonuc);
    };
    // The heading is a button too: it closes with a null value, which the test below treats like
    // any answer other than "kopyala".
    QObject::connect(baslik, &QPushButton::clicked, secim, [kapat] { kapat(Json()); });
    QObject::connect(kopyala, &QPushButton::clicked, secim, [kapat] { kapat(Json("kopyala")); });
    const Json islem = co_await dialogs->showPageInModal(this, secim);
    if (!ben || islem != Json("kopyala"))
        co_return;
    // The result is ignored and the local list is not read again, whether or not anything was
    // copied.
    co_await ben->m_back.belgeKopyala(std::move(row));
}

QCoro::Task<void> BelgeListesiPage::belgeAc(Json row)
{
    QPointer<BelgeListesiPage> ben(this);
    auto *detay = new BelgeDetayPage(0, row);
    // The list is read again once this completes, so changes made in the detail show up in the
    // rows.
    co_await Ortak::navPush(this, detay);
    if (ben)
        ben->belgeListesiGetir();
}

QCoro::Task<void> BelgeListesiPage::kontrol()
{
    QPointer<BelgeListesiPage> ben(this);
    const auto [type, mType] = BelgeListesiBack::kontrolTuru(m_args.modul);
    // The GUIDs come from the rows held now, so the check covers what the last successful query
    // returned and not every stored document of the module.
    const QStringList guidler = BelgeListesiBack::guidler(m_satirlar);
    co_await m_sync->belgeKontrol(type, mType, guidler);
    if (ben)
        ben->belgeListesiGetir();
}

QCoro::Task<void> BelgeListesiPage::gonder()
{
    QPointer<BelgeListesiPage> ben(this);
    // The page passes on neither its module nor its filter, so what is on screen does not narrow
    // the run.
    SyncSunucuyaGonderArgs args;
    args.context = this;
    args.showLoading = true;
    // The step waits its turn behind a background run, so nothing goes up twice.
    co_await m_sync->sunucuyaGonder(args);
    // The send state decides which rows the filter lets through: with isSync = 0, a document whose
    // state has become 1 drops out of the list here.
    if (ben)
        ben->belgeListesiGetir();
}
