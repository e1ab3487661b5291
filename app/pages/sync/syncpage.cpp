/*
 * Builds the two tabs of tiles and turns a tap on a tile into a download. The tiles come from the
 * companion's two lists. For an entry with a server module a tap first asks which records to
 * fetch; then the entry's code goes to the companion, which starts the download without waiting
 * for it. The reset button goes through the shared synchronisation object instead. Both handlers
 * are coroutines whose tasks are dropped, so they run on after the click.
 */
#include "syncpage.h"

#include "classes/static.h"
#include "classes/sync.h"
#include "ui/qwekranikonu.h"
#include "ui/qwikon.h"
#include "ui/qwsmallcard.h"
#include "ui/qwui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kartYuksekligi = 100;
constexpr int sutunSayisi = 3;
} // namespace

SyncPage::SyncPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<SyncPageBack>()), m_sync(std::make_shared<Sync>())
{
    setObjectName(QStringLiteral("SyncPage"));
    auto *dis = QwUI::beyazSayfa(this);

    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    // The page's title bar with its back arrow, and the reset button at its end.
    QWidget *bar = QwUI::sayfaBasligi(this, Static::getLangData("senkronizasyon"));
    // The cast is unchecked: the title bar must be laid out by a QHBoxLayout.
    auto *barDuzen = static_cast<QHBoxLayout *>(bar->layout());
    m_sifirla = new QToolButton;
    m_sifirla->setObjectName(QStringLiteral("sifirlaButonu"));
    m_sifirla->setAutoRaise(true);
    m_sifirla->setIcon(QwEkranIkonu::ikon(QStringLiteral("sync"), Qt::white, 24));
    m_sifirla->setIconSize(QSize(24, 24));
    m_sifirla->setToolTip(Static::getLangData("verileri_sifirla"));
    m_sifirla->setAccessibleName(m_sifirla->toolTip());
    m_sifirla->setCursor(Qt::PointingHandCursor);
    connect(m_sifirla, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = sifirla(); });
    barDuzen->addWidget(m_sifirla);
    dis->addWidget(bar);

    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    m_sekmeler->setDocumentMode(true);
    m_sekmeler->addTab(sekme(m_back->syncMenuSabit()), QwEkranIkonu::ikon(QStringLiteral("lock"), ana),
                       Static::getLangData("sabitler"));
    m_sekmeler->addTab(sekme(m_back->syncMenuDegisken()), QwEkranIkonu::ikon(QStringLiteral("pie_chart"), ana),
                       Static::getLangData("degiskenler"));
    dis->addWidget(m_sekmeler, 1);
}

SyncPage::~SyncPage() = default;

Json SyncPage::islemSecenekleri()
{
    // karttaIslem compares the answer with 2, so ID 2 must stay the choice that fetches everything
    // again.
    return Json::array({Json{{"ID", 1}, {"NAME", "Güncellenenleri yenile"}},
                        Json{{"ID", 2}, {"NAME", "Tümünü senk. et"}}});
}

QWidget *SyncPage::sekme(const std::vector<SyncMenuOge> &ogeler)
{
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    alan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *icerik = new QWidget;
    auto *izgara = new QGridLayout(icerik);
    izgara->setContentsMargins(8, 8, 8, 8);
    izgara->setSpacing(8);
    int i = 0;
    for (const SyncMenuOge &o : ogeler) {
        // The handler copies the entry, because the second tab's list is a temporary that is gone
        // once the tab is built.
        auto *kart = new QwSmallCard(o.ADI, QwEkranIkonu::ikon(o.ICON, o.RENK, QwSmallCard::ikonBoyu), o.RENK,
                                     [this, o](const QString &) { [[maybe_unused]] auto g = karttaIslem(o); });
        kart->setObjectName(QStringLiteral("kart_") + o.ID);
        kart->setFixedHeight(kartYuksekligi);
        // Filled row by row: tile 7, counted from 0, lands in row 2, column 1.
        izgara->addWidget(kart, i / sutunSayisi, i % sutunSayisi);
        ++i;
    }
    for (int c = 0; c < sutunSayisi; ++c)
        izgara->setColumnStretch(c, 1);
    // A row below the last tile takes the spare height, so the tiles stay at the top: 6 tiles fill
    // rows 0 and 1, and row 3 stretches.
    izgara->setRowStretch(i / sutunSayisi + 1, 1);
    alan->setWidget(icerik);
    return alan;
}

QwSmallCard *SyncPage::kart(const QString &kod) const
{
    return findChild<QwSmallCard *>(QStringLiteral("kart_") + kod);
}

// The entry is taken by value so that it lives in the coroutine through the dialog and the server
// call. The screen can be destroyed during either wait, hence the check of `ben` before members
// are used again.
QCoro::Task<void> SyncPage::karttaIslem(SyncMenuOge oge)
{
    QPointer<SyncPage> ben(this);
    if (oge.MODUL && *oge.MODUL > 0) {
        const int secim = co_await m_dialogs.showRadioAlert(this, QStringLiteral("İşlem"), islemSecenekleri(), 1);
        if (!ben)
            co_return;
        if (secim == 2) {
            // The server delivers every record of the module on its next download; its
            // answer is not looked at, the download runs anyway.
            QevHttp::GetSecenekleri s;
            s.showLoading = true;
            co_await m_http.httpGet(QStringLiteral("/sistem/sifirla?modul=") + QString::number(*oge.MODUL), s);
            if (!ben)
                co_return;
        }
    }
    // Comes after the awaited server call, so that the download already finds the module reset.
    m_back->senkIslemi(oge.ID, this);
}

// The local pointer keeps the synchronisation object alive until the reset ends, and nothing after
// the wait touches the screen.
QCoro::Task<void> SyncPage::sifirla()
{
    // First the warning that everything on the device is rebuilt from the ERP, then the
    // checks, the delete and the reload with the progress list.
    std::shared_ptr<Sync> sync = m_sync;
    SyncSifirlaArgs a;
    a.ilkKurulum = false;
    a.showLoading = true;
    co_await sync->sifirla(this, a);
}
