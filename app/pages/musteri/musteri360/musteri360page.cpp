/*
 * Stacks the card strip, the table area and the summary line, and runs the requests that fill the
 * middle one. A tapped card leads through tabloGoster to tabloYukle, which fetches the rows, has
 * invoice rows prepared on a worker thread and passes them to tabloKur for a grid that alaniDoldur
 * puts in place. The request number m_istek ties these steps together: tabloGoster raises it, and
 * a load whose own number is no longer current stops without touching the screen. m_vade carries
 * the invoice figures to ozetCiz and survives a change of table.
 */
#include "musteri360page.h"

#include "classes/qevsatirdeposu.h"
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

#include "business/bllcarikart.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

Musteri360Page::Musteri360Page(qint64 cari, int ilkTablo, Musteri360Back::Saat saat, QWidget *parent)
    : QWidget(parent), m_cari(cari), m_saat(std::move(saat)), m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("Musteri360Page"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_vade = Musteri360Back::baslangicVadesi(Musteri360Back::simdi(m_saat));

    // The customer's card, when this device holds it.
    RepositoryGetAllArgs a;
    // At most one row is asked for, by its reference. With no row or a failed read m_cariSatiri
    // stays empty, and the title falls back to the general text.
    a.entity = Json{{"LOGICALREF", cari}};
    a.take = 1;
    const auto satirlar = BllCariKart().getAll(a);
    if (satirlar && !satirlar->empty()) {
        // The title and the tables' header show the card as a person reads it.
        m_cariSatiri = satirlar->front();
    }

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    const QString baslik = m_cariSatiri ? QevAlan::duzMetin(*m_cariSatiri, "DEFINITION_")
                                        : Static::getLangData("musteri_360");
    dis->addWidget(QwUI::sayfaBasligi(this, baslik, &m_baslik));

    auto *seritAlani = new QScrollArea;
    seritAlani->setObjectName(QStringLiteral("serit"));
    seritAlani->setWidgetResizable(true);
    seritAlani->setFrameShape(QFrame::NoFrame);
    seritAlani->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    seritAlani->setFixedHeight(72);
    auto *seritIcerigi = new QWidget;
    m_serit = new QHBoxLayout(seritIcerigi);
    m_serit->setContentsMargins(8, 8, 8, 8);
    m_serit->setSpacing(8);
    for (const Json &t : Musteri360Back::tabloTanimlari()) {
        // The ID becomes part of the object name, tabloKarti1 for ID 1, which is how kart() finds
        // the card again. The lambda holds id by value because the loop is long over when a tap
        // comes.
        const int id = int(QevAlan::tamSayi(t, "ID").value_or(0));
        auto *k = new QwDokunmaAlani([this, id] { tabloGoster(id); });
        k->setObjectName(QStringLiteral("tabloKarti%1").arg(id));
        auto *kl = new QHBoxLayout(k);
        kl->setContentsMargins(14, 6, 14, 6);
        auto *l = new QLabel(Static::getLangData(QevAlan::duzMetin(t, "NAME")));
        l->setObjectName(QStringLiteral("kartBasligi"));
        kl->addWidget(l);
        m_serit->addWidget(k);
    }
    m_serit->addStretch(1);
    seritAlani->setWidget(seritIcerigi);
    dis->addWidget(seritAlani);
    dis->addWidget(QwUI::ayrac());

    auto *alan = new QWidget;
    alan->setObjectName(QStringLiteral("tabloAlani"));
    m_alan = new QVBoxLayout(alan);
    m_alan->setContentsMargins(0, 0, 0, 0);
    dis->addWidget(alan, 1);

    auto *ozet = new QWidget;
    ozet->setObjectName(QStringLiteral("ozet"));
    auto *ol = new QHBoxLayout(ozet);
    ol->setContentsMargins(12, 8, 12, 8);
    auto *sol = new QVBoxLayout;
    sol->setSpacing(2);
    m_ortalamaVade = new QLabel;
    m_ortalamaVade->setObjectName(QStringLiteral("ortalamaVade"));
    sol->addWidget(m_ortalamaVade);
    auto *fark = new QHBoxLayout;
    fark->setSpacing(0);
    m_gunFarkiEtiketi = new QLabel;
    m_gunFarkiEtiketi->setObjectName(QStringLiteral("gunFarkiEtiketi"));
    fark->addWidget(m_gunFarkiEtiketi);
    m_gunFarki = new QLabel;
    m_gunFarki->setObjectName(QStringLiteral("gunFarki"));
    QFont kalin = m_gunFarki->font();
    kalin.setBold(true);
    m_gunFarki->setFont(kalin);
    fark->addWidget(m_gunFarki);
    fark->addStretch(1);
    sol->addLayout(fark);
    ol->addLayout(sol, 1);
    m_kalanTutar = new QLabel;
    m_kalanTutar->setObjectName(QStringLiteral("kalanTutar"));
    ol->addWidget(m_kalanTutar, 0, Qt::AlignRight | Qt::AlignVCenter);
    dis->addWidget(QwUI::ayrac());
    dis->addWidget(ozet);

    // These two calls come last: ozetCiz writes into the labels made above, and tabloGoster
    // restyles the cards and fills m_alan.
    ozetCiz();
    tabloGoster(ilkTablo);
}

Musteri360Page::~Musteri360Page() = default;

Musteri360Page *Musteri360Page::argumanlardan(const Json &a)
{
    return new Musteri360Page(QevAlan::tamSayi(a, "cari").value_or(-1), int(QevAlan::tamSayi(a, "ilkTablo").value_or(1)));
}

QWidget *Musteri360Page::kart(int id) const
{
    return findChild<QWidget *>(QStringLiteral("tabloKarti%1").arg(id));
}

// The cast gives null for the waiting and error texts, and also after the content was deleted,
// since a QPointer clears itself.
QwAdvancedTable *Musteri360Page::tablo() const { return qobject_cast<QwAdvancedTable *>(m_icerik.data()); }

void Musteri360Page::tabloGoster(int id)
{
    m_tablo = id;
    // Raising the number makes every earlier load stale, even one for the same table. If the first
    // load runs as 1 and a tap starts 2, the reply to 1 finds m_istek at 2 and is dropped.
    const int istek = ++m_istek;
    seritCiz();
    if (id == 3) {
        // A load still on its way has just become stale and will leave without clearing this flag,
        // so it is cleared here.
        m_yukleniyor = false;
        Json a = Json::object();
        a["cari"] = m_cari;
        QWidget *rapor = QwSayfaTablosu::sayfa(parcaliRaporSayfasi(), a);
        if (!rapor) {
            // Until the report is there the area stays empty.
            rapor = new QWidget;
            rapor->setObjectName(QStringLiteral("parcaliRaporYok"));
        }
        alaniDoldur(rapor);
        return;
    }
    QwBeklenenSonuc bekle;
    alaniDoldur(QwUI::bekleyen(bekle));
    if (Musteri360Back::tabloTanimi(id).is_null()) {
        QwBeklenenSonuc d;
        d.bekliyor = false;
        d.hata = QStringLiteral("İşlem sırasında bir hata oluştu!");
        alaniDoldur(QwUI::bekleyen(d));
        return;
    }
    // Set before the call, because the coroutine clears it once its reply is in. A QCoro task
    // starts at once and runs on after its handle is dropped, so the handle needs no keeping.
    m_yukleniyor = true;
    [[maybe_unused]] auto g = tabloYukle(id, istek);
}

QCoro::Task<void> Musteri360Page::tabloYukle(int id, int istek)
{
    // The page can be deleted while the coroutine waits; the pointer then turns null. It has to be
    // tested before m_istek, or the test itself would read a dead object.
    QPointer<Musteri360Page> ben(this);
    const QString yol = QevAlan::duzMetin(Musteri360Back::tabloTanimi(id), "REQUEST_PATH");
    Musteri360Cevap cevap = co_await Musteri360Back::tabloGetir(m_http, yol, m_cari);
    // A reply for a table no longer shown (or a screen that is gone) is dropped.
    if (!ben || istek != ben->m_istek)
        co_return;
    m_yukleniyor = false;
    // A null row store marks a failed fetch, with the reason in hata. m_faturalar and m_vade are
    // left alone, so the summary keeps the previous figures.
    if (!cevap.satirlar) {
        QwBeklenenSonuc d;
        d.bekliyor = false;
        d.hata = cevap.hata;
        alaniDoldur(QwUI::bekleyen(d));
        co_return;
    }
    std::shared_ptr<const QevSatirDeposu> satirlar = std::move(cevap.satirlar);
    if (id == 1) {
        // The derived rows of thousands of invoices are made in a worker.
        const QDateTime an = Musteri360Back::simdi(m_saat);
        // The lambda captures nothing and takes the store as a shared pointer by value, so the
        // rows stay alive for the worker even if the page goes away meanwhile.
        const auto hazirla = [](std::shared_ptr<const QevSatirDeposu> d, QDateTime simdi) {
            return Musteri360Back::faturalariHazirla(*d, simdi);
        };
        QFuture<std::pair<std::shared_ptr<const QevSatirDeposu>, Musteri360Vade>> is =
            QtConcurrent::run(hazirla, satirlar, an);
        auto hazir = co_await is;
        // Waiting for the worker is a second gap in which another card may be tapped, so the test
        // is repeated before any member is written.
        if (!ben || istek != ben->m_istek)
            co_return;
        // The rows as received go to m_faturalar, and satirlar is then refilled with the prepared
        // ones for the grid. The move out must come before the refill.
        m_faturalar = std::move(satirlar);
        m_vade = hazir.second;
        satirlar = std::move(hazir.first);
        ozetCiz();
    }
    alaniDoldur(tabloKur(id, std::move(satirlar)));
}

// Makes a grid without a parent; the layout in alaniDoldur adopts it. A missing header setting
// becomes an empty text.
QWidget *Musteri360Page::tabloKur(int id, std::shared_ptr<const QevSatirDeposu> satirlar)
{
    QwAdvancedTable::Secenekler s;
    s.depo = std::move(satirlar);
    s.columns = Musteri360Back::sutunlar(Musteri360Back::tabloTanimi(id));
    s.pdfTextBefore = Musteri360Back::baslikMetni(
        toQString(QevAlan::metin(QevAlan::sistemAyari("EXTRE_UST_BILGI")).value_or(std::string())), m_cariSatiri,
        Musteri360Back::simdi(m_saat));
    s.pdfTextAfter = QString();
    s.rememberHiddenColumns = false;
    s.onRow = [this](const Json &row) { [[maybe_unused]] auto g = satirAc(row); };
    auto *t = new QwAdvancedTable(s);
    t->setObjectName(QStringLiteral("tablo%1").arg(id));
    return t;
}

// Swaps the content of the table area. The old widget may still be handling an event, so its
// deletion waits for the event loop, and hiding it keeps both from showing until then.
void Musteri360Page::alaniDoldur(QWidget *icerik)
{
    if (m_icerik) {
        m_alan->removeWidget(m_icerik);
        m_icerik->hide();
        m_icerik->deleteLater();
    }
    m_icerik = icerik;
    m_alan->addWidget(icerik, 1);
}

void Musteri360Page::seritCiz()
{
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    for (const Json &t : Musteri360Back::tabloTanimlari()) {
        const int id = int(QevAlan::tamSayi(t, "ID").value_or(0));
        QWidget *k = kart(id);
        if (!k)
            continue;
        const bool secili = id == m_tablo;
        k->setProperty("secili", secili);
        k->setStyleSheet(secili ? QStringLiteral("QFrame{background:%1;border-radius:8px;}").arg(ana.name())
                                : QStringLiteral("QFrame{background:white;border:1px solid #E0E0E0;border-radius:8px;}"));
        // QLabel derives from QFrame, so the card's QFrame rule would also give the text a
        // background and a border. The label's own style turns both off.
        if (auto *l = k->findChild<QLabel *>(QStringLiteral("kartBasligi")))
            l->setStyleSheet(secili ? QStringLiteral("color:white;border:none;background:transparent;")
                                    : QStringLiteral("color:#212121;border:none;background:transparent;"));
    }
}

void Musteri360Page::ozetCiz()
{
    m_ortalamaVade->setText(Static::getLangData("ortalama_vade") + QStringLiteral(" : ")
                            + Ortak::formatDatetime(m_vade.TARIH));
    m_gunFarkiEtiketi->setText(Static::getLangData("gun_farki") + QStringLiteral(" : "));
    m_gunFarki->setText(QString::number(m_vade.FARK));
    const QColor renk = m_vade.FARK > 0 ? artiRenk() : eksiRenk();
    m_gunFarki->setStyleSheet(QStringLiteral("color:%1;").arg(renk.name()));
    m_gunFarki->setProperty("renk", renk.name());
    m_kalanTutar->setText(Static::getLangData("kalan_tutar") + QStringLiteral(" : ") + Ortak::formatMoney(m_vade.kalan));
}

QCoro::Task<void> Musteri360Page::satirAc(Json row)
{
    // The pair's first value goes out as ref and its second as trCode. A row without a target ends
    // here, with no page and no message.
    const auto hedef = Musteri360Back::detayHedefi(row);
    if (!hedef)
        co_return;
    Json a = Json::object();
    a["ref"] = hedef->first;
    a["trCode"] = hedef->second;
    a["cari"] = nullptr;
    QWidget *sayfa = QwSayfaTablosu::sayfa(detaySayfasi(), a);
    if (!sayfa) {
        std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
        co_await dialogs->islemdeHataOlustu();
        co_return;
    }
    co_await Ortak::navPush(this, sayfa);
}
