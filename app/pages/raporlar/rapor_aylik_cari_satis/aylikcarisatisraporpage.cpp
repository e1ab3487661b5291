/*
 * Shows a table with a customer column, twelve month columns and a total, filled from the server.
 * Construction builds the empty table and starts the first load; each search starts another
 * through raporGetir. That coroutine sends the search text, waits, and then either swaps the
 * table's row store or shows a short error notice, leaving the earlier rows in place.
 */
#include "aylikcarisatisraporpage.h"

#include "pages/raporlar/raporlar.back/raporlarback.h"

#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwtextcontroller.h"

#include <QPointer>
#include <QVBoxLayout>

const std::vector<std::pair<QString, const char *>> &AylikCariSatisRaporPage::aylar()
{
    // The first text is the column heading, the second the field read from the row, so "Şubat" is
    // filled from "Subat". The order here is the order of the columns.
    static const std::vector<std::pair<QString, const char *>> t = {
        {QStringLiteral("Ocak"), "Ocak"},       {QStringLiteral("Şubat"), "Subat"},  {QStringLiteral("Mart"), "Mart"},
        {QStringLiteral("Nisan"), "Nisan"},     {QStringLiteral("Mayıs"), "Mayis"},  {QStringLiteral("Haziran"), "Haziran"},
        {QStringLiteral("Temmuz"), "Temmuz"},   {QStringLiteral("Ağustos"), "Agustos"}, {QStringLiteral("Eylül"), "Eylul"},
        {QStringLiteral("Ekim"), "Ekim"},       {QStringLiteral("Kasım"), "Kasim"},  {QStringLiteral("Aralık"), "Aralik"}};
    return t;
}

AylikCariSatisRaporPage::AylikCariSatisRaporPage(QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = QStringLiteral("Aylara Göre Cari Satışı");
              s.arama = true;
              s.aramaDugmesi = true;
              // The lambda is made before the members exist, so it may only be stored by the base
              // constructor, not called from it.
              s.onArama = [this](const QString &) { [[maybe_unused]] auto g = raporGetir(); };
              return s;
          }(),
          parent),
      m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("AylikCariSatisRaporPage"));
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Cari"), "CARI"));
    for (const auto &[ad, kod] : aylar())
        sutunlar->push_back(QwCell::sutun(ad, kod, EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Toplam"), "TOPLAM", EnmCellType::money));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("aylikSatisTablosu"));
    govde()->addWidget(m_tablo, 1);
    [[maybe_unused]] auto g = raporGetir();
}

AylikCariSatisRaporPage::~AylikCariSatisRaporPage() = default;

QCoro::Task<void> AylikCariSatisRaporPage::raporGetir()
{
    // The page may be deleted while the request runs, so ben is tested before any member is
    // touched again.
    QPointer<AylikCariSatisRaporPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/AylikCariSatisRaporu");
    istek.form = Json{{"aranan", toStd(aramaMetni()->text())}};
    // A copy of the pointer is given away, which leaves m_http set for the next search.
    std::shared_ptr<QevHttp> http = m_http;
    auto gonderim = RaporlarBack::istekGonder(std::move(http), std::move(istek));
    auto yukle = raporIste(std::move(gonderim), {}, false);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    if (!ben || !c)
        co_return;
    if (c->sonuc != 1 || !c->tamam) {
        std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
        const QString baslik = QStringLiteral("Uyarı");
        const QString metin = QStringLiteral("İşlem sırasında bir hata oluştu!");
        co_await dialogs->snackBar(baslik, metin, 2000);
        co_return;
    }
    // The member and the table share one store, so satirlar() returns exactly what is shown.
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}
