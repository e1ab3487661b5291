/*
 * Shows the cheque and note movements that match a shared filter and the search text. The
 * constructor fills the filter with its defaults, builds the table and starts a first load. The
 * filter button opens a dialog on the same filter object, and closing the dialog starts the next
 * load, which reads the filter and the search text afresh. Each good reply replaces the table's
 * row store as a whole.
 */
#include "ceksenetraporlaripage.h"

#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

// The options are built before the base class exists, so the lambda may only store this for a
// later click and must not use the page yet.
CekSenetRaporlariPage::CekSenetRaporlariPage(Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = Static::getLangData("cek_senet");
              s.arama = true;
              s.aramaAltBoslugu = 0;
              s.aramaSonu = filtreDugmesi([this] { return filtreAc(); });
              return s;
          }(),
          parent),
      m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("CekSenetRaporlariPage"));
    // Held by shared pointer because the dialog and the page work on one object: what the dialog
    // writes there is what the next request sends.
    m_filtre = std::make_shared<Json>(RaporlarBack::cekSenetFiltresi(saat ? saat() : QDateTime::currentDateTime()));

    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tür"), "TURU"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Müşteri"), "OWING"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Numara"), "PORTFOYNO"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("İşlem Tarihi"), "SETDATE", EnmCellType::dateTime));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Vade Tarihi"), "DUEDATE", EnmCellType::dateTime));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Durum"), "DURUM"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tutar"), "AMOUNT", EnmCellType::money));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("cekSenetTablosu"));
    govde()->addWidget(m_tablo, 1);
    [[maybe_unused]] auto g = getCekSenetRaporlari();
}

CekSenetRaporlariPage::~CekSenetRaporlariPage() = default;

QToolButton *CekSenetRaporlariPage::filtreDugmesi(std::function<QCoro::Task<void>()> ac)
{
    auto *b = QwUI::ikonDugmesi(QStringLiteral("cekFiltreButonu"), QwEkranIkonu::ikon(QStringLiteral("filter"), QwTema::anaRenk(), 24),
                                Static::getLangData("filtre"));
    // The button is the context of its own connection, so the callback goes away with the button.
    // The click does not wait for the task that ac starts.
    QObject::connect(b, &QToolButton::clicked, b, [ac] { [[maybe_unused]] auto g = ac(); });
    return b;
}

QCoro::Task<void> CekSenetRaporlariPage::getCekSenetRaporlari()
{
    QPointer<CekSenetRaporlariPage> ben(this);
    auto gonderim = m_back->cekSenetHareketleriGetir(aramaMetni()->text(), *m_filtre);
    auto yukle = raporIste(std::move(gonderim));
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // Without a good reply the table and m_satirlar both keep the rows of the last successful
    // load.
    if (!ben || !c || !c->tamam)
        co_return;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}

QCoro::Task<void> CekSenetRaporlariPage::filtreAc()
{
    QPointer<CekSenetRaporlariPage> ben(this);
    auto dialog = RaporlarBack::cekSenetRaporfiltre(m_filtre, this);
    co_await std::move(dialog);
    if (!ben)
        co_return;
    // The dialog reports no result here, so the load is repeated however it was closed, even with
    // an unchanged filter.
    co_await getCekSenetRaporlari();
}
