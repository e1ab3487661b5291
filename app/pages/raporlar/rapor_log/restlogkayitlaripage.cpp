/*
 * Fills a two-column table from a local query, with no server request and no coroutine. The
 * constructor builds the table around an empty row list and then runs the read in the same call,
 * and a later call of the read method replaces the whole list.
 */
#include "restlogkayitlaripage.h"

#include "business/bllrestlog.h"
#include "ui/advancedtable/qwadvancedtable.h"

#include <QVBoxLayout>

RestLogKayitlariPage::RestLogKayitlariPage(QWidget *parent)
    : RaporCercevesi(
          [] {
              Secenekler s;
              s.baslik = QStringLiteral("Rest Log Kayıtları");
              return s;
          }(),
          parent)
{
    setObjectName(QStringLiteral("RestLogKayitlariPage"));
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    QwCell tarih = QwCell::sutun(QStringLiteral("Tarih"), "TARIH", EnmCellType::dateTime);
    tarih.width = 200;
    sutunlar->push_back(std::move(tarih));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Hata Kaydı"), "SONUC_JSON"));
    QwAdvancedTable::Secenekler s;
    s.rows = std::make_shared<std::vector<Json>>();
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("restLogTablosu"));
    govde()->addWidget(m_tablo, 1);
    // Comes last because the read writes straight into m_tablo.
    restKayitlariGetirMetod();
}

RestLogKayitlariPage::~RestLogKayitlariPage() = default;

void RestLogKayitlariPage::restKayitlariGetirMetod()
{
    // The newest first: the oldest rows would hide every later failure.
    auto r = BllRestLog().getAllWithSpecificQuery("1=1 ORDER BY PK_ID DESC");
    // A read without a result puts an empty list in the table, so it looks the same as a log with
    // no rows.
    m_tablo->setRows(std::make_shared<std::vector<Json>>(r ? std::move(*r) : std::vector<Json>()));
}
