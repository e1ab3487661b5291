/*
 * Shows the sales analysis in one grid under a search bar. The constructor builds the columns from
 * a small table and sends the first request; a search sends it again through the same coroutine,
 * which posts the search text and waits for the reply. Both ways in drop the returned task, as a
 * QCoro task starts at once and runs on without its handle. The rows and the grid are touched only
 * after the wait.
 */
#include "raporsatisanalizpage.h"

#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwtextcontroller.h"

#include <QPointer>
#include <QVBoxLayout>

RaporSatisAnalizPage::RaporSatisAnalizPage(QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = QStringLiteral("Satış Analiz Raporu");
              s.arama = true;
              s.aramaDugmesi = true;
              s.onArama = [this](const QString &) { [[maybe_unused]] auto g = raporGetir(); };
              return s;
          }(),
          parent),
      m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("RaporSatisAnalizPage"));
    aramaCubugu()->setFixedHeight(60);
    struct Sutun
    {
        const char *baslik, *alan;
        EnmCellType tur;
        // Zero stands for no width of its own: the column then keeps what QwCell::sutun gave it.
        double genislik;
    };
    const EnmCellType m = EnmCellType::money, y = EnmCellType::string;
    const Sutun l[] = {{"M. Kodu", "MALZEME_KODU", y, 0},
                       {"Malzeme Açıklaması", "MALZEME_ADI", y, 400},
                       {"Malzeme Grup Kodu", "MALZEME_GRUP_KODU", y, 0},
                       {"Müşteri Kodu", "MUSTERI_KODU", y, 0},
                       {"Müşteri", "MUSTERI", y, 200},
                       {"Hareket Türü", "HAREKET_TURU", y, 150},
                       {"Tarih", "HAREKET_TARIHI", EnmCellType::dateTime, 0},
                       {"Miktar", "MIKTAR", m, 0},
                       {"Fiyat", "FIYAT", m, 0},
                       {"Toplam", "TOPLAM", m, 0},
                       {"Kdv Oranı", "KDV", m, 0},
                       {"Kdv Tutarı", "KDV_TUTAR", m, 0},
                       {"Kdv Matrah", "KDV_MATRAH", m, 0},
                       {"Net Toplam", "NET_TOPLAM", m, 0},
                       {"Kar", "KAR", m, 0},
                       {"Giriş-Çıkış", "GIRIS_CIKIS", y, 0},
                       {"Fiş Numarası", "FIS_NO", y, 150}};
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    for (const Sutun &s : l) {
        QwCell c = QwCell::sutun(QString::fromUtf8(s.baslik), s.alan, s.tur);
        if (s.genislik > 0)
            c.width = s.genislik;
        sutunlar->push_back(std::move(c));
    }
    QwAdvancedTable::Secenekler s;
    // An empty store gives the grid its columns and no rows until the first reply.
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("satisAnalizTablosu"));
    govde()->addWidget(m_tablo, 1);
    // Comes last because the reply is written to m_tablo and the form reads the search field.
    [[maybe_unused]] auto g = raporGetir();
}

RaporSatisAnalizPage::~RaporSatisAnalizPage() = default;

QCoro::Task<void> RaporSatisAnalizPage::raporGetir()
{
    // The page may be closed while the reply is on its way; the QPointer then turns null, which
    // `this` can't show.
    QPointer<RaporSatisAnalizPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/SatisAnalizRaporu");
    istek.form = Json{{"aranan", toStd(aramaMetni()->text())}};
    istek.showLoading = true;
    auto gonderim = RaporlarBack::istekGonder(m_http, std::move(istek));
    auto yukle = raporIste(std::move(gonderim));
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // The page is tested before any member is used. A missing reply, a failed one or another
    // result code leaves the rows as they were.
    if (!ben || !c || !c->tamam || c->sonuc != 1)
        co_return;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}
