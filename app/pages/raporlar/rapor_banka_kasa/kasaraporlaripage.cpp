/*
 * Shows the cash desks as cards with their balances and, below them, a table of cash movements.
 * The two sections load separately, so one can show its result or error while the other is still
 * waiting. Each load raises its section's counter, puts up a waiting sign and, once the reply is
 * there, replaces the section's content through bolumuDoldur. Search and filter dialog work on the
 * same shared filter object, which hareketleriGetir reads when it sends its request.
 */
#include "kasaraporlaripage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwekranikonu.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QwSearchIconItem filtreIkonu()
{
    QwSearchIconItem i;
    i.icon = QwEkranIkonu::ikon(QStringLiteral("filter"), QwTema::anaRenk(), 24);
    i.iconID = QStringLiteral("iconFiltre");
    i.toolTip = Static::getLangData("filtre");
    return i;
}

QString hataMetni(const RaporCevabi &c)
{
    // The reply's own error text is preferred; the general sentence stands in only when that text
    // is empty.
    return c.hata.isEmpty() ? QStringLiteral("İşlem sırasında bir hata oluştu!") : c.hata;
}

} // namespace

KasaRaporlariPage::KasaRaporlariPage(Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = Static::getLangData("kasa_raporlari");
              s.arama = true;
              s.aramaIkonlari = {filtreIkonu()};
              s.onAramaIkonu = [this](const QString &id) { [[maybe_unused]] auto g = filtreAc(id); };
              // This writes through m_filtre, which is created only in the constructor body, so
              // the base class must not call it while it is being built. The search text stays in
              // the filter and also applies to loads started by the filter dialog.
              s.onArama = [this](const QString &metin) {
                  (*m_filtre)["ARANAN"] = toStd(metin);
                  yukle();
              };
              return s;
          }(),
          parent),
      m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("KasaRaporlariPage"));
    // The filter is held by shared pointer so that the dialog and the page can work on one object.
    m_filtre = std::make_shared<Json>(RaporlarBack::kasaFiltresi(saat ? saat() : QDateTime::currentDateTime()));
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(0, 0, 0, 0);
    auto *baslik = new QWidget;
    auto *bh = new QHBoxLayout(baslik);
    bh->setContentsMargins(12, 6, 12, 6);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("home_work"), QColor(0xFF, 0x57, 0x22), 24).pixmap(24, 24));
    bh->addWidget(ikon);
    auto *ad = new QLabel(Static::getLangData("kasalar"));
    ad->setObjectName(QStringLiteral("kasalarBasligi"));
    ad->setStyleSheet(QStringLiteral("color:#FF5722;font-weight:700;"));
    bh->addWidget(ad, 1);
    v->addWidget(baslik);
    m_kasaBolumu = new QWidget;
    m_kasaBolumu->setObjectName(QStringLiteral("kasaBolumu"));
    // The layout belongs to the section widget. It has to exist before the first load, since
    // bolumuDoldur uses it without a check.
    new QVBoxLayout(m_kasaBolumu);
    v->addWidget(m_kasaBolumu);
    m_hareketBolumu = new QWidget;
    m_hareketBolumu->setObjectName(QStringLiteral("hareketBolumu"));
    new QVBoxLayout(m_hareketBolumu);
    v->addWidget(m_hareketBolumu);
    v->addStretch(1);
    alan->setWidget(icerik);
    govde()->addWidget(alan, 1);
    // Both sections must be in place before this call, as each load puts its waiting sign there
    // first.
    yukle();
}

KasaRaporlariPage::~KasaRaporlariPage() = default;

// Replaces whatever the section holds with a single widget. The old content is removed first, so
// cards, table, waiting sign and error text never stand side by side.
void KasaRaporlariPage::bolumuDoldur(QWidget *bolum, QWidget *icerik)
{
    QLayout *l = bolum->layout();
    while (QLayoutItem *it = l->takeAt(0)) {
        if (QWidget *w = it->widget()) {
            // Forgetting the table here keeps m_tablo from pointing to a widget that is about to
            // be deleted.
            if (w == m_tablo)
                m_tablo = nullptr;
            // Deletion waits for the event loop, so a widget whose own event led here is not
            // destroyed during that event. The layout item is separate: takeAt hands it over, and
            // it does not own the widget.
            w->deleteLater();
        }
        delete it;
    }
    l->addWidget(icerik);
}

// Neither load waits for the other. A new search renews the cards as well, although their request
// takes no filter.
void KasaRaporlariPage::yukle()
{
    [[maybe_unused]] auto a = kasalariGetir();
    [[maybe_unused]] auto b = hareketleriGetir();
}

QString KasaRaporlariPage::bakiyeMetni(const Json &k)
{
    // The balance is money in minus money out, and a missing amount counts as 0: 1500 in and 400
    // out give 1100, while 1500 in without a CIKIS gives 1500.
    return Ortak::formatMoney(QevAlan::ondalikMetinDahil(k, "GIRIS").value_or(0) - QevAlan::ondalikMetinDahil(k, "CIKIS").value_or(0));
}

QCoro::Task<void> KasaRaporlariPage::kasalariGetir()
{
    QPointer<KasaRaporlariPage> ben(this);
    // The number marks this load as the newest. If loads 4 and 5 overlap, the reply to 4 finds the
    // counter at 5 and is dropped, so an older answer cannot overwrite a newer one in either order
    // of arrival.
    const quint64 no = ++m_kasaNo;
    bolumuDoldur(m_kasaBolumu, QwUI::bekleyen(QwBeklenenSonuc{}));
    RaporCevabi c = co_await m_back->kasaListesiGetir();
    // The pointer is tested first because m_kasaNo is itself a member of the page.
    if (!ben || no != m_kasaNo)
        co_return;
    if (!c.tamam) {
        QwBeklenenSonuc d;
        d.bekliyor = false;
        d.hata = hataMetni(c);
        bolumuDoldur(m_kasaBolumu, QwUI::bekleyen(d));
        co_return;
    }
    auto *kartlar = new QWidget;
    kartlar->setObjectName(QStringLiteral("kasaKartlari"));
    auto *g = new QGridLayout(kartlar);
    g->setContentsMargins(8, 0, 8, 0);
    int n = 0;
    // The cards are drawn from the list held by m_back; the reply c only tells whether the load
    // succeeded. An empty list leaves the section with a container without cards.
    for (const Json &k : m_back->kasaListesi()) {
        auto *kart = new QFrame;
        kart->setObjectName(QStringLiteral("kasaKarti"));
        kart->setStyleSheet(QStringLiteral("QFrame#kasaKarti{background:white;border:1px solid #E0E0E0;border-radius:6px;}"));
        auto *kv = new QVBoxLayout(kart);
        auto *ad = new QLabel(QevAlan::duzMetin(QevAlan::deger(k, "NAME")));
        ad->setObjectName(QStringLiteral("kasaAdi"));
        ad->setStyleSheet(QStringLiteral("font-weight:600;"));
        kv->addWidget(ad);
        auto *bakiye = new QLabel(bakiyeMetni(k));
        bakiye->setObjectName(QStringLiteral("kasaBakiyesi"));
        bakiye->setStyleSheet(QStringLiteral("color:%1;font-weight:700;").arg(QwTema::anaRenk().name()));
        kv->addWidget(bakiye);
        // Two cards per row, filled from left to right: the fourth card has n = 3 and lands in row
        // 1, column 1, counting from 0.
        g->addWidget(kart, n / 2, n % 2);
        ++n;
    }
    bolumuDoldur(m_kasaBolumu, kartlar);
}

QCoro::Task<void> KasaRaporlariPage::hareketleriGetir()
{
    QPointer<KasaRaporlariPage> ben(this);
    // The movements have their own counter, so renewing one section does not make the other's
    // reply stale.
    const quint64 no = ++m_hareketNo;
    bolumuDoldur(m_hareketBolumu, QwUI::bekleyen(QwBeklenenSonuc{}));
    RaporCevabi c = co_await m_back->kasaHareketleriGetir(*m_filtre);
    if (!ben || no != m_hareketNo)
        co_return;
    if (!c.tamam) {
        QwBeklenenSonuc d;
        d.bekliyor = false;
        d.hata = hataMetni(c);
        bolumuDoldur(m_hareketBolumu, QwUI::bekleyen(d));
        co_return;
    }
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Kodu"), "KS_CODE"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Kasa"), "KS_NAME"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Müşteri"), "CUSTTITLE"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tarih"), "DATE_", EnmCellType::dateTime));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Fiş No"), "FICHENO"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tutar"), "AMOUNT", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Satış Elemanı"), "SLSMAN_NAME"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("İşlem"), "ISLEM"));
    QwAdvancedTable::Secenekler s;
    // The table is created anew for each good reply, because the waiting sign has already
    // displaced the previous one. It starts with the reply's rows and needs no setDepo afterwards.
    s.depo = c.satirlar;
    s.columns = std::move(sutunlar);
    auto *tablo = new QwAdvancedTable(s);
    tablo->setObjectName(QStringLiteral("kasaHareketTablosu"));
    // The page itself scrolls, so the table gets a fixed height instead of a share of the window.
    tablo->setFixedHeight(800);
    bolumuDoldur(m_hareketBolumu, tablo);
    // Set only once the new table is in place. After a failed load m_satirlar still holds the last
    // good rows, though no table shows them.
    m_tablo = tablo;
    m_satirlar = c.satirlar;
}

QCoro::Task<void> KasaRaporlariPage::filtreAc(QString id)
{
    QPointer<KasaRaporlariPage> ben(this);
    // The dialog receives the shared pointer itself, so what it changes in the object is what the
    // next request reads; nothing has to be copied back.
    auto dialog = m_back->kasaRaporfiltre(id, m_filtre, this);
    co_await std::move(dialog);
    // The dialog's outcome is not examined: for the filter icon the page reloads after every
    // closing, with or without changes. Any other id ends here without a reload.
    if (!ben || id != QStringLiteral("iconFiltre"))
        co_return;
    yukle();
}
