/*
 * Shows the detail behind one account movement as a table, with a block of totals under it for an
 * invoice. The constructor builds the fixed frame and then starts the load, which puts a waiting
 * text, and later an error text or the table, into the same content area. The request, the columns
 * and the export texts come from `MusteriExtreDetayBack`; the page only arranges them. The load
 * can outlast the page, so it holds its own share of the HTTP object and checks that the page
 * still exists before touching it again.
 */
#include "musteriextredetaypage.h"
#include "ui/qwsecimsatiri.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "models/m_firma.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

// <QFrame> before the table's header, which keeps a QPointer<QFrame>.
#include <QFrame>
#include "ui/qwtable.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

MusteriExtreDetayPage::MusteriExtreDetayPage(qint64 ref, qint64 trCode, std::optional<M_CLCARD> kart, Saat saat,
                                             QWidget *parent)
    : QWidget(parent), m_ref(ref), m_trCode(trCode), m_kart(std::move(kart)), m_saat(std::move(saat)),
      m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("MusteriExtreDetayPage"));
    // Shown in a modal, which takes the page's smallest size: room for the title and the
    // detail table (a smaller window still bounds it).
    setMinimumSize(560, 460);
    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("islem_detayi")));
    auto *baslik = new QWidget;
    auto *h = new QHBoxLayout(baslik);
    h->setContentsMargins(12, 8, 12, 8);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("yard"), QColor(0xFF, 0x98, 0x00), 16).pixmap(16, 16));
    h->addWidget(ikon);
    h->addWidget(QwUI::etiket(QStringLiteral("detaylar"), Static::getLangData("detaylar"),
                              QStringLiteral("color:#FF9800;font-weight:700;")));
    h->addStretch(1);
    dis->addWidget(baslik);
    auto *alan = new QWidget;
    m_alan = new QVBoxLayout(alan);
    m_alan->setContentsMargins(0, 0, 0, 0);
    dis->addWidget(alan, 1);
    // Has to come last: the coroutine runs at once up to its first suspension and already places
    // the waiting text in `m_alan`. Dropping the returned task does not cancel it.
    [[maybe_unused]] auto g = createTableOrListTile();
}

MusteriExtreDetayPage::~MusteriExtreDetayPage() = default;

// An unreadable `ref` becomes -1 and an unreadable `trCode` becomes 0. Code 0 has no source, so
// such a page ends with an empty table and sends no request.
MusteriExtreDetayPage *MusteriExtreDetayPage::argumanlardan(const Json &a)
{
    std::optional<M_CLCARD> kart;
    if (const Json &c = QevAlan::deger(a, "cari"); c.is_object())
        if (auto k = M_CLCARD::fromJson(c))
            kart = *k;
    return new MusteriExtreDetayPage(QevAlan::tamSayiMetinDahil(a, "ref").value_or(-1),
                                     QevAlan::tamSayiMetinDahil(a, "trCode").value_or(0), std::move(kart));
}

QwTable *MusteriExtreDetayPage::tablo() const { return m_tablo; }

void MusteriExtreDetayPage::goster(QWidget *w)
{
    qwListeIcerigiKoy(m_alan, m_icerik, w, 1);
}

QCoro::Task<void> MusteriExtreDetayPage::createTableOrListTile()
{
    QPointer<MusteriExtreDetayPage> ben(this);
    m_yukleniyor = true;
    // Cleared before the content is replaced, so `tablo()` gives null while waiting and after a
    // failure.
    m_tablo = nullptr;
    auto *bekle = QwUI::etiket(QStringLiteral("bekleyin"), Static::getLangData("lutfen_bekleyiniz"));
    bekle->setAlignment(Qt::AlignCenter);
    goster(bekle);
    // This copy lives in the coroutine frame and keeps the HTTP object alive for `getir`, even
    // when the page and its `m_http` are destroyed during the request.
    std::shared_ptr<QevHttp> http = m_http;
    const std::optional<ExtreDetayi> detay = co_await MusteriExtreDetayBack::getir(*http, m_ref, m_trCode);
    // The page may have been closed during the wait; no member may be used before this check.
    if (!ben)
        co_return;
    m_yukleniyor = false;
    if (!detay) {
        auto *hata = QwUI::etiket(QStringLiteral("hata"), Static::getLangData("islem_hata"));
        hata->setAlignment(Qt::AlignCenter);
        goster(hata);
        co_return;
    }
    // The time printed in the export heading is that of the finished load, taken from the given
    // clock when there is one.
    const QDateTime simdi = m_saat ? m_saat() : QDateTime::currentDateTime();
    const std::optional<Json> kart = m_kart ? std::optional<Json>(m_kart->toJson()) : std::nullopt;
    const QString firma = toQString(Static::firma().getText("NAME").value_or(std::string()));
    m_ust = MusteriExtreDetayBack::ustBilgi(kart, firma, simdi);
    // Only an invoice has text after its table; for the other sources the footer stays empty.
    m_alt.clear();
    const bool fatura = detay->kaynak == ExtreDetayKaynagi::fatura;
    if (fatura) {
        m_ust += MusteriExtreDetayBack::faturaBilgisi(detay->fatura);
        m_alt = MusteriExtreDetayBack::faturaAltBilgi(detay->fatura);
    }
    QwTable::Secenekler s;
    s.keys = MusteriExtreDetayBack::anahtarlar(detay->kaynak);
    s.titles = MusteriExtreDetayBack::basliklar(detay->kaynak);
    // The table holds the lines as a row store, not a map per line.
    s.depo = detay->satirlar.depo ? detay->satirlar.depo : std::make_shared<const QevSatirDeposu>();
    s.onRowTap = [](const Json &) {};
    s.pdfTitle = m_ust;
    s.pdfFooter = m_alt;
    m_tablo = new QwTable(s);
    m_tablo->setObjectName(QStringLiteral("detayTablosu"));
    // For an invoice the table is placed inside a scroll area together with the totals; `m_tablo`
    // still points to the table itself.
    goster(fatura ? faturaIcerigi(m_tablo, detay->fatura) : m_tablo);
}

// The returned scroll area takes over the table: the layout makes it a child of the inner widget,
// which `setWidget` hands to the scroll area.
QWidget *MusteriExtreDetayPage::faturaIcerigi(QWidget *tablo, const Json &fatura)
{
    auto *kaydir = new QScrollArea;
    kaydir->setObjectName(QStringLiteral("faturaIcerigi"));
    kaydir->setWidgetResizable(true);
    kaydir->setFrameShape(QFrame::NoFrame);
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(8, 8, 8, 8);
    // The inner widget is resized with the scroll area, so without a minimum the totals below
    // could squeeze the table in a low window.
    tablo->setMinimumHeight(260);
    v->addWidget(tablo);
    v->addWidget(QwUI::ayrac());
    auto *baslik = QwUI::etiket(QStringLiteral("toplamlarBasligi"), Static::getLangData("toplamlar"),
                                QStringLiteral("color:#FF9800;font-weight:700;"));
    baslik->setAlignment(Qt::AlignRight);
    v->addWidget(baslik);
    for (const auto &[etiket, tutar] : MusteriExtreDetayBack::faturaToplamlari(fatura)) {
        v->addWidget(toplamlar(Static::getLangData(etiket) + QStringLiteral(" : "), tutar));
        v->addWidget(QwUI::ayrac());
    }
    // The code is in the header only when `faturaOku` found the currency. The leading space
    // separates it from the amount, which is 0 when `TRNET` cannot be read.
    const QString simge = QLatin1Char(' ') + QevAlan::duzMetin(fatura, "DOVIZ_KODU");
    v->addWidget(toplamlar(QStringLiteral("Dövizli Toplam : "), QevAlan::ondalikMetinDahil(fatura, "TRNET").value_or(0.0),
                           simge));
    v->addStretch(1);
    kaydir->setWidget(w);
    return kaydir;
}

QWidget *MusteriExtreDetayPage::toplamlar(const QString &etiket, double tutar, const std::optional<QString> &ekWidget)
{
    auto *satir = new QWidget;
    satir->setObjectName(QStringLiteral("toplamSatiri"));
    auto *h = new QHBoxLayout(satir);
    h->setContentsMargins(0, 2, 0, 2);
    // The stretch before the labels takes the free width and so pushes them to the right edge.
    h->addStretch(1);
    h->addWidget(QwUI::etiket(QStringLiteral("etiket"), etiket, QStringLiteral("color:grey;")));
    h->addWidget(QwUI::etiket(QStringLiteral("tutar"), Ortak::formatMoney(tutar), QStringLiteral("font-weight:600;")));
    if (ekWidget)
        h->addWidget(QwUI::etiket(QStringLiteral("ek"), *ekWidget));
    return satir;
}
