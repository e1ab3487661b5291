/*
 * Shows the order movements of one salesman, summed per item, in a searchable grid. The salesman
 * is set once in the constructor; the search text is read afresh for each request. Opening the
 * page and searching both run the same coroutine, which posts the form, has the reply's lines
 * grouped and then hands the result to the grid. A reply that can't be used ends there and the
 * grid keeps what it had.
 */
#include "raporsiparisstokhareketleripage.h"

#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwtextcontroller.h"

#include <QPointer>
#include <QVBoxLayout>

RaporSiparisStokHareketleriPage::RaporSiparisStokHareketleriPage(qint64 satisElemani, QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = QStringLiteral("Sipariş Hareketleri");
              s.arama = true;
              s.aramaDugmesi = true;
              // The text passed in isn't used: raporGetir reads the search field itself, so the
              // first request and later searches take the same path.
              s.onArama = [this](const QString &) { QevGorev::baslat(raporGetir()); };
              return s;
          }(),
          parent),
      m_satisElemani(satisElemani), m_http(std::make_shared<QevHttp>()),
      m_istek(Json{{"aranan", ""}, {"salesmanRef", "-1"}})
{
    setObjectName(QStringLiteral("RaporSiparisStokHareketleriPage"));
    aramaCubugu()->setFixedHeight(60);
    const std::pair<const char *, const char *> l[] = {
        {"Kodu", "IS_CODE"},          {"Açıklaması", "IS_DEFINITION"},       {"Birim", "BIRIM_ADI"},
        {"Bekleyen M.", "BEKLEYEN_MIKTAR"}, {"Miktar", "AMOUNT"},            {"Sevkedilmiş M.", "SHIPPEDAMOUNT"},
        {"Fiş Türü", "TRCODE"},       {"Depo", "SOURCEINDEX"}};
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    for (const auto &[baslik, alan] : l) {
        QwCell c = QwCell::sutun(QString::fromUtf8(baslik), alan);
        if (c.dataField == QLatin1String("IS_DEFINITION"))
            c.width = 250;
        if (c.dataField == QLatin1String("TRCODE"))
            c.cellText = [](const Json &r) {
                // An empty optional never equals 2, so a row whose TRCODE is missing or unreadable
                // shows "Satış", as does each code but 2.
                return QevAlan::tamSayiMetinDahil(r, "TRCODE") == 2 ? QStringLiteral("Alış") : QStringLiteral("Satış");
            };
        sutunlar->push_back(std::move(c));
    }
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("siparisHareketTablosu"));
    govde()->addWidget(m_tablo, 1);
    // The request reads the search field and fills m_tablo, so it starts once both exist.
    QevGorev::baslat(raporGetir());
}

RaporSiparisStokHareketleriPage::~RaporSiparisStokHareketleriPage() = default;

RaporSiparisStokHareketleriPage *RaporSiparisStokHareketleriPage::argumanlardan(const Json &a)
{
    return new RaporSiparisStokHareketleriPage(QevAlan::tamSayiMetinDahil(a, "satisElemani").value_or(-1));
}

QCoro::Task<void> RaporSiparisStokHareketleriPage::raporGetir()
{
    QPointer<RaporSiparisStokHareketleriPage> ben(this);
    // m_istek lives as long as the page and both of its fields are overwritten here; the request
    // gets a copy, so a later search doesn't alter one already sent.
    m_istek["aranan"] = toStd(aramaMetni()->text());
    m_istek["salesmanRef"] = RaporlarBack::sayi(m_satisElemani);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/SiparisHareketRaporu");
    istek.form = m_istek;
    auto gonderim = RaporlarBack::istekGonder(m_http, std::move(istek));
    // Runs on the reply before the page receives it. Rows with another result code are left
    // ungrouped, since the test after the wait discards them anyway.
    const Hazirlik grupla = [](RaporCevabi &c) {
        if (c.sonuc == 1)
            c.satirlar = RaporSatirIslemleri::siparisHareketleri(*c.satirlar);
    };
    auto yukle = raporIste(std::move(gonderim), grupla);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // The page may have closed during the wait, so `ben` is tested before the members are used.
    if (!ben || !c || !c->tamam || c->sonuc != 1)
        co_return;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}
