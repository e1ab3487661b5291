/*
 * Loads a report for a search text and a date range, groups its rows and rebuilds a grid from
 * them. Construction, a search and a picked day all end in karlilikRaporuGetir, which reads the
 * text and both dates as they stand, stores the grouped rows in m_satirlar and then calls
 * tabloyuKur. The grid is not updated in place: it is replaced after each successful load, with
 * columns taken from the rows themselves. The loading and date picking are coroutines that can
 * outlive the page, so they check a QPointer after waiting and before touching members.
 */
#include "karlilikanaliziraporlaripage.h"

#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

namespace {

// Returns the button without a parent; adding it to a layout with a widget gives it an owner. The
// name matters, because the constructor finds the button again by it.
QToolButton *tarihDugmesi(const char *ad)
{
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(ad));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton{background:transparent;border:none;color:%1;font-weight:600;}")
                         .arg(QwTema::anaRenk().name()));
    return b;
}

// Decides which columns are shown as money: "Toplam" and the months. The first two characters of
// each month key are dropped before comparing, so a row key matches by the remainder alone, and
// every month key must have at least two characters.
bool parali(const std::string &k)
{
    if (k == "Toplam")
        return true;
    for (const std::string &a : RaporSatirIslemleri::ayAnahtarlari())
        if (a.substr(2) == k)
            return true;
    return false;
}

// The title of a column: a month field under its Turkish name ("Subat" is Şubat), any
// other field as it is named.
QString sutunBasligi(const std::string &k)
{
    static const char *const adlar[] = {"Ocak", "Şubat", "Mart",  "Nisan", "Mayıs", "Haziran",
                                        "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
    const auto &aylar = RaporSatirIslemleri::ayAnahtarlari();
    // The position links the two lists, so the keys must come in calendar order: a match at i = 1
    // gives "Şubat". The second bound keeps a longer key list from reading past the twelve names.
    for (size_t i = 0; i < aylar.size() && i < std::size(adlar); ++i)
        if (aylar[i].substr(2) == k)
            return QString::fromUtf8(adlar[i]);
    return toQString(k);
}

} // namespace

KarlilikAnaliziRaporlariPage::KarlilikAnaliziRaporlariPage(int tur, QWidget *parent)
    : RaporCercevesi(
          [this] {
              // This runs before the base class is constructed, so it may only build the options
              // and must not use the page's members. The search callback merely keeps the pointer
              // for later.
              Secenekler s;
              s.baslik = QStringLiteral("Analiz");
              s.arama = true;
              s.aramaAltBoslugu = 0;
              // Dropping the returned task does not stop the coroutine; it runs on by itself.
              s.onArama = [this](const QString &) { [[maybe_unused]] auto g = karlilikRaporuGetir(); };
              auto *serit = new QScrollArea;
              serit->setObjectName(QStringLiteral("tarihAraligi"));
              serit->setFrameShape(QFrame::NoFrame);
              serit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
              serit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
              serit->setMinimumWidth(100);
              serit->setMaximumWidth(210);
              serit->setWidgetResizable(true);
              auto *icerik = new QWidget;
              auto *h = new QHBoxLayout(icerik);
              h->setContentsMargins(0, 0, 0, 0);
              h->addWidget(tarihDugmesi("baslangicDugmesi"));
              h->addWidget(new QLabel(QStringLiteral("-")));
              h->addWidget(tarihDugmesi("bitisDugmesi"));
              serit->setWidget(icerik);
              s.aramaSonu = serit;
              return s;
          }(),
          parent),
      m_tur(RaporSatirIslemleri::karlilikTanimi(tur).id), m_back(std::make_unique<RaporlarBack>()),
      m_bas(QDate(2000, 1, 1), QTime(0, 0)), m_bit(QDate(2100, 1, 1), QTime(0, 0))
{
    setObjectName(QStringLiteral("KarlilikAnaliziRaporlariPage"));
    aramaCubugu()->setFixedHeight(50);
    // The buttons were made inside the options, before the members existed, so they are looked up
    // by object name. Both names must match those given above.
    m_basDugmesi = findChild<QToolButton *>(QStringLiteral("baslangicDugmesi"));
    m_bitDugmesi = findChild<QToolButton *>(QStringLiteral("bitisDugmesi"));
    connect(m_basDugmesi, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = tarihSec(true); });
    connect(m_bitDugmesi, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = tarihSec(false); });
    m_basDugmesi->setToolTip(QStringLiteral("Başlangıç Tarihi"));
    m_bitDugmesi->setToolTip(QStringLiteral("Bitiş Tarihi"));
    tarihleriYaz();
    // tabloyuKur takes the last layout item to be this stretch, so it has to be added before the
    // first load and stay last.
    govde()->addStretch(1);
    [[maybe_unused]] auto g = karlilikRaporuGetir();
}

KarlilikAnaliziRaporlariPage::~KarlilikAnaliziRaporlariPage() = default;

// A missing "tur" falls back to 1. The page is created without a parent, so the caller has to take
// ownership.
KarlilikAnaliziRaporlariPage *KarlilikAnaliziRaporlariPage::argumanlardan(const Json &a)
{
    return new KarlilikAnaliziRaporlariPage(int(QevAlan::tamSayiMetinDahil(a, "tur").value_or(1)));
}

void KarlilikAnaliziRaporlariPage::tarihleriYaz()
{
    m_basDugmesi->setText(Ortak::formatDatetime(m_bas, QStringLiteral("dd.MM.yyyy")));
    m_bitDugmesi->setText(Ortak::formatDatetime(m_bit, QStringLiteral("dd.MM.yyyy")));
}

void KarlilikAnaliziRaporlariPage::tabloyuKur()
{
    if (m_tablo) {
        // The old grid is deleted only when control returns to the event loop, and until then it
        // still counts as a layout item. Positions below are therefore taken from the end.
        m_tablo->deleteLater();
        m_tablo = nullptr;
    }
    // The closing stretch takes the room only while there is no grid: a grid takes the
    // whole height of the window.
    const int son = govde()->count() - 1;
    govde()->setStretch(son, 1);
    if (!m_satirlar || m_satirlar->satirSayisi() == 0)
        return;
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    // The first row stands for all: a key found only in a later row gets no column.
    const Json ilk = m_satirlar->satir(0);
    for (auto it = ilk.begin(); it != ilk.end(); ++it) {
        QwCell c;
        c.header = sutunBasligi(it.key());
        c.dataField = toQString(it.key());
        c.cellType = parali(it.key()) ? EnmCellType::money : EnmCellType::string;
        if (it.key() == "Cari Ünvan")
            c.width = 350;
        sutunlar->push_back(std::move(c));
    }
    QwAdvancedTable::Secenekler s;
    s.depo = m_satirlar;
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("karlilikTablosu"));
    // Before the closing stretch.
    govde()->insertWidget(govde()->count() - 1, m_tablo, 1);
    // The insertion moved the stretch one place on, so its index is computed again. With only the
    // stretch present, it goes from 0 to 1 and the grid takes 0.
    govde()->setStretch(govde()->count() - 1, 0);
}

QCoro::Task<void> KarlilikAnaliziRaporlariPage::karlilikRaporuGetir()
{
    QPointer<KarlilikAnaliziRaporlariPage> ben(this);
    auto gonderim = m_back->karlilikAnalizRaporuGetir(aramaMetni()->text(), m_bas, m_bit);
    const RaporSatirIslemleri::KarlilikTanimi tanim = RaporSatirIslemleri::karlilikTanimi(m_tur);
    // The definition is captured by value, so the grouping reads nothing from the page while it
    // runs.
    const Hazirlik grupla = [tanim](RaporCevabi &c) { c.satirlar = RaporSatirIslemleri::karlilikGrupla(*c.satirlar, tanim); };
    auto yukle = raporIste(std::move(gonderim), grupla);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // The page is tested first, since it may have been deleted during the wait. A missing or
    // unsuccessful answer leaves the earlier rows and grid as they were.
    if (!ben || !c || !c->tamam)
        co_return;
    m_satirlar = c->satirlar;
    tabloyuKur();
}

QCoro::Task<void> KarlilikAnaliziRaporlariPage::tarihSec(bool baslangic)
{
    QPointer<KarlilikAnaliziRaporlariPage> ben(this);
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const std::optional<QDateTime> secilen = co_await dialogs->dateTimePicker(this);
    // A closed picker without a choice changes neither date and starts no load.
    if (!ben || !secilen)
        co_return;
    (baslangic ? m_bas : m_bit) = *secilen;
    tarihleriYaz();
    co_await karlilikRaporuGetir();
}
