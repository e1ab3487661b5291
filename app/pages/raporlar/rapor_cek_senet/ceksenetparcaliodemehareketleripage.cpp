/*
 * Requests the payments made on one cheque or note and shows them in a table titled with its
 * number. The constructor builds the table over an empty store and starts the load itself, so
 * creating the widget is enough. The reply's rows are reworked on a worker thread, and the new
 * store is then given to the table back on the page's thread. The page can be closed during the
 * request or the rework, so a guarded pointer is tested after both.
 */
#include "ceksenetparcaliodemehareketleripage.h"

#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"
#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwui.h"

#include <QFuture>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

CekSenetParcaliOdemeHareketleriPage::CekSenetParcaliOdemeHareketleriPage(Json satir, QWidget *parent)
    : QWidget(parent), m_satir(std::move(satir)), m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("CekSenetParcaliOdemeHareketleriPage"));
    setMinimumSize(640, 420);
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    m_baslik = QwUI::baslikCubugu(QevAlan::duzMetin(QevAlan::deger(m_satir, "NUMARA")));
    v->addWidget(m_baslik);
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    sutunlar->push_back(QwCell::sutun(QStringLiteral("İşlem Tarihi"), "DATE_", EnmCellType::dateTime));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Numara"), "PORTFOYNO"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tür"), "ISLEM_TURU"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Kasa/Banka"), "KASA_BANKA"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tutar"), "AMOUNT", EnmCellType::money));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("odemeTablosu"));
    v->addWidget(m_tablo, 1);
    // Comes last because the load ends by writing to m_tablo. The task runs on by itself, and
    // dropping its handle does not cancel it.
    [[maybe_unused]] auto g = parcaliCekSenetHareketleriMetod();
}

CekSenetParcaliOdemeHareketleriPage::~CekSenetParcaliOdemeHareketleriPage() = default;

QCoro::Task<void> CekSenetParcaliOdemeHareketleriPage::parcaliCekSenetHareketleriMetod()
{
    QPointer<CekSenetParcaliOdemeHareketleriPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/CeksenetParcaliOdemeHareketleri");
    istek.form = Json{{"csID", toStd(QevAlan::duzMetin(QevAlan::deger(m_satir, "LOGICALREF")))}};
    auto gonderim = RaporlarBack::istekGonder(m_http, std::move(istek));
    RaporCevabi c = co_await std::move(gonderim);
    if (!ben)
        co_return;
    if (!c.tamam) {
        co_await RaporCercevesi::hataGoster();
        co_return;
    }
    // The lambda holds the row store and not the page, so the worker can finish even when the page
    // is deleted meanwhile.
    const auto hesapla = [depo = c.satirlar] { return RaporSatirIslemleri::parcaliOdemeler(*depo); };
    QFuture<std::shared_ptr<const QevSatirDeposu>> is = QtConcurrent::run(hesapla);
    auto satirlar = co_await is;
    if (!ben)
        co_return;
    // Set only after a good reply: on failure satirlar() stays null while the table keeps its
    // empty store.
    m_satirlar = std::move(satirlar);
    m_tablo->setDepo(m_satirlar);
}
