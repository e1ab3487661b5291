/*
 * Loads two lists one after the other and shows each in its own tab with the same columns. The
 * first reply waits in the coroutine until the second has arrived, and both tables are filled
 * together. If either request fails, a warning is shown and neither table is filled. The page may
 * be destroyed during a wait, so its pointer is tested after each reply.
 */
#include "serilotsayimraporu.h"

#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qevtabbar.h"
#include "ui/qwekranikonu.h"
#include "ui/qwtema.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds one of the two identical tables, empty at first; only the object name differs. The date
// column alone gets its own cell type and format.
QwAdvancedTable *sayimTablosu(const QString &ad)
{
    const std::pair<const char *, const char *> l[] = {{"Durum", "DURUM"},         {"Ürün Kodu", "URUN_KODU"},
                                                       {"Ürün Adı", "URUN_ADI"},     {"Depo Adı", "DEPO_ADI"},
                                                       {"Serilot No", "SERI_LOT_NO"}, {"Tarih", "TARIH"},
                                                       {"Personel", "PERSONEL"}};
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    for (const auto &[baslik, alan] : l) {
        QwCell c = QwCell::sutun(QString::fromUtf8(baslik), alan);
        if (c.dataField == QLatin1String("TARIH")) {
            c.cellType = EnmCellType::dateTime;
            c.format = QStringLiteral("dd/MM/yyyy HH:mm");
        }
        sutunlar->push_back(std::move(c));
    }
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    auto *t = new QwAdvancedTable(s);
    t->setObjectName(ad);
    return t;
}

} // namespace

SerilotSayimRaporu::SerilotSayimRaporu(QWidget *parent)
    : RaporCercevesi(
          [] {
              Secenekler s;
              s.baslik = QStringLiteral("Serilot Sayım Raporu");
              return s;
          }(),
          parent),
      m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("SerilotSayimRaporu"));
    // Index 0 holds the counted numbers and index 1 the skipped ones; the tabs, the accessors and
    // the filling step rely on this order.
    m_tablolar[0] = sayimTablosu(QStringLiteral("sayimdaOlanlar"));
    m_tablolar[1] = sayimTablosu(QStringLiteral("atlananlar"));
    m_sekmeler = new QevTabBar({{QStringLiteral("Sayımda Olup Logoda Olmayanlar"), m_tablolar[0]},
                                {QStringLiteral("Logoda Olup Sayımda Olmayanlar"), m_tablolar[1]}});
    m_sekmeler->setObjectName(QStringLiteral("serilotSekmeleri"));
    for (QPushButton *b : m_sekmeler->tabButtons())
        b->setIcon(QwEkranIkonu::ikon(QStringLiteral("document_scanner"), QwTema::anaRenk(), 20));
    govde()->addWidget(m_sekmeler, 1);
    QevGorev::baslat(raporListeMetod());
}

SerilotSayimRaporu::~SerilotSayimRaporu() = default;

QCoro::Task<void> SerilotSayimRaporu::raporListeMetod()
{
    QPointer<SerilotSayimRaporu> ben(this);
    RaporIstegi olan;
    olan.yol = QStringLiteral("/Raporlar/SeriLotSayimdaOlanUrunler");
    auto gonderim = RaporlarBack::istekGonder(m_http, std::move(olan));
    const RaporCevabi birinci = co_await std::move(gonderim);
    if (!ben)
        co_return;
    // The second request is not sent after a failure here. The loaded flag is set before the
    // warning is awaited, so it already reads true while the warning is open.
    if (!birinci.tamam) {
        m_yuklendi = true;
        auto uyari = hataGoster();
        co_await std::move(uyari);
        co_return;
    }
    RaporIstegi atlanan;
    atlanan.yol = QStringLiteral("/Raporlar/SeriLotSayimdaAtlananUrunler");
    auto ikinciGonderim = RaporlarBack::istekGonder(m_http, std::move(atlanan));
    const RaporCevabi ikinci = co_await std::move(ikinciGonderim);
    if (!ben)
        co_return;
    // Set for success and failure alike, so the flag says that loading has ended, not that there
    // are rows.
    m_yuklendi = true;
    if (!ikinci.tamam) {
        auto uyari = hataGoster();
        // No page member is used after this wait, so the pointer needs no further test.
        co_await std::move(uyari);
        co_return;
    }
    // Reached only when both replies succeeded, which keeps the tabs from showing results of
    // different runs.
    m_tablolar[0]->setDepo(birinci.satirlar);
    m_tablolar[1]->setDepo(ikinci.satirlar);
}
