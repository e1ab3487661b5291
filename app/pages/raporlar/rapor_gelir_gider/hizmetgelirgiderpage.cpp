/*
 * Shows a money table of service lines summed per code. The constructor builds the columns over an
 * empty store and starts the request; the reply is grouped before the page receives it, and the
 * grouped store then replaces the empty one in the table. The form comes from
 * RaporHizmetGelirGiderV2Page::formu, so this screen and that one send the same set of fields.
 */
#include "hizmetgelirgiderpage.h"

#include "raporhizmetgelirgiderv2page.h"

#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"

#include <QPointer>
#include <QVBoxLayout>

HizmetGelirGiderPage::HizmetGelirGiderPage(QWidget *parent)
    : RaporCercevesi(
          [] {
              Secenekler s;
              s.baslik = QStringLiteral("Gider Toplamları");
              return s;
          }(),
          parent),
      m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("HizmetGelirGiderPage"));
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Kodu"), "CODE"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Hizmet / Açıklama"), "IS_DEFINITION"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tutar"), "LINENET", EnmCellType::money));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("hizmetTablosu"));
    govde()->addWidget(m_tablo, 1);
    [[maybe_unused]] auto g = raporGetir();
}

HizmetGelirGiderPage::~HizmetGelirGiderPage() = default;

QCoro::Task<void> HizmetGelirGiderPage::raporGetir()
{
    QPointer<HizmetGelirGiderPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/MalzemeHareketRaporlari");
    // Three fields are given here; formu() sends the absent depoNr, cancelled and
    // sadeceSatisElemanlilar as 0.
    istek.form = RaporHizmetGelirGiderV2Page::formu(Json{{"aranan", ""}, {"trCodeArray", Json::array({4})}, {"lineType", 4}});
    istek.showLoading = true;
    auto gonderim = m_back->raporGetir(std::move(istek));
    // The step captures nothing and works on the reply alone, so it does not need the page to be
    // alive.
    const Hazirlik grupla = [](RaporCevabi &c) {
        c.satirlar = RaporSatirIslemleri::grupla(*c.satirlar, "CODE", {"CODE", "IS_DEFINITION"}, "LINENET");
    };
    auto yukle = raporIste(std::move(gonderim), grupla);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // ben turns null when the page is destroyed during the wait, and then no member may be
    // touched. An absent or failed reply leaves the table as it was.
    if (!ben || !c || !c->tamam)
        co_return;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}
