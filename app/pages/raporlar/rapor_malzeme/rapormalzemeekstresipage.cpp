/*
 * Asks the server for one item's transaction lines and shows them in a table, with the item chosen
 * in the filter panel. m_urun links the two coroutines: the picker stores its choice there through
 * urunKoy, and the next request takes the item code from it. Both coroutines hold a guarded
 * pointer to the page, because the page can be destroyed while they wait.
 */
#include "rapormalzemeekstresipage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "pages/stok/stoklistepage.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdokunmaalani.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

// The options are built before the members exist, so the lambda may only store `this` for later.
// Calling the filter callback here would read m_urun before it is initialised.
RaporMalzemeEkstresiPage::RaporMalzemeEkstresiPage(QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = QStringLiteral("Malzeme Ekstresi");
              s.altBaslik = true;
              s.filtre = true;
              s.filtreBasligi = QStringLiteral("Filtre");
              s.onFiltreOnay = [this] { QevGorev::baslat(malzemeEkstreGetir()); };
              return s;
          }(),
          parent),
      m_http(std::make_shared<QevHttp>()),
      m_urun(Json{{"LOGICALREF", -1}, {"NAME", "Ürün Seçilmemiş"}, {"CODE", "-1"}})
{
    setObjectName(QStringLiteral("RaporMalzemeEkstresiPage"));
    const std::pair<const char *, const char *> metinler[] = {
        {"Ürün", "ITMSC_NAME"},     {"Satır Hareketi", "STRNS_LINETYPE"}, {"Fiş Türü", "STRNS_TRCODE"},
        {"Tarih", "STRNS_DATE_"},   {"Tutar", "STRNS_AMOUNT"},            {"Cari Kodu", "CLNTC_CODE"},
        {"Cari Adı", "CLNTC_DEFINITION_"}, {"Birim", "USLINE_NAME"}};
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    // The field name is wrapped in a QByteArray to compare its text; two plain char pointers would
    // compare addresses.
    for (const auto &[baslik, alan] : metinler)
        sutunlar->push_back(QwCell::sutun(QString::fromUtf8(baslik), alan,
                                          QByteArray(alan) == "STRNS_DATE_" ? EnmCellType::dateTime : EnmCellType::string));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("malzemeEkstreTablosu"));
    govde()->addWidget(m_tablo, 1);

    m_urunSatiri = new QwDokunmaAlani([this] { QevGorev::baslat(urunSec()); });
    m_urunSatiri->setObjectName(QStringLiteral("urunSatiri"));
    auto *u = new QVBoxLayout(m_urunSatiri);
    u->setContentsMargins(16, 8, 16, 8);
    auto *baslik = new QLabel(QStringLiteral("Malzeme"));
    baslik->setStyleSheet(QStringLiteral("font-size:16px;"));
    u->addWidget(baslik);
    m_urunAdi = new QLabel;
    m_urunAdi->setObjectName(QStringLiteral("urunAdi"));
    m_urunAdi->setStyleSheet(QStringLiteral("color:#616161;"));
    u->addWidget(m_urunAdi);
    filtreIcerigi()->addWidget(m_urunSatiri);
    filtreIcerigi()->addStretch(1);
    // Both labels must exist before this call, and the request after it reads the code that m_urun
    // holds at that moment.
    urunKoy(m_urun);
    QevGorev::baslat(malzemeEkstreGetir());
}

RaporMalzemeEkstresiPage::~RaporMalzemeEkstresiPage() = default;

void RaporMalzemeEkstresiPage::urunKoy(const Json &urun)
{
    m_urun = urun;
    const QString ad = QevAlan::duzMetin(QevAlan::deger(m_urun, "NAME"));
    altBaslikEtiketi()->setText(ad);
    m_urunAdi->setText(ad);
}

QCoro::Task<void> RaporMalzemeEkstresiPage::malzemeEkstreGetir()
{
    // Turns null when the page is destroyed during the wait, and is therefore tested before any
    // member is touched.
    QPointer<RaporMalzemeEkstresiPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/MalzemeEkstresi");
    // The code is copied into the form before the wait, so an item picked meanwhile affects only
    // the next request.
    istek.form = Json{{"itemCode", toStd(QevAlan::duzMetin(QevAlan::deger(m_urun, "CODE")))}};
    auto gonderim = RaporlarBack::istekGonder(m_http, std::move(istek));
    auto yukle = raporIste(std::move(gonderim));
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    if (!ben || !c || !c->tamam || c->sonuc != 1)
        co_return;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}

QCoro::Task<void> RaporMalzemeEkstresiPage::urunSec()
{
    QPointer<RaporMalzemeEkstresiPage> ben(this);
    StokListeArgumanlari a;
    a.sayfaModu = 1;
    a.cokluSecimModu = false;
    auto *sayfa = new StokListePage(a);
    // The service lives in the coroutine's frame, so it lasts until the modal has closed.
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const Json secilen = co_await dialogs->showPageInModal(this, sayfa, true, true);
    // Anything but a JSON object counts as no choice, and the earlier item stays.
    if (!ben || !secilen.is_object())
        co_return;
    urunKoy(secilen);
}
