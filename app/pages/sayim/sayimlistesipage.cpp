/*
 * Lists count records in a table and saves the counts for one warehouse. The constructor wires the
 * buttons and the row click to coroutines and starts the first load; sayimListesiKaydet loads
 * again after its request, so the table follows the server. Rows and the S/L button lead to
 * further pages, which QwSayfaTablosu creates by name. Coroutines that use the page after an await
 * hold a QPointer and stop when it has become null.
 */
#include "sayimlistesipage.h"

#include "business/blldepo.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "sayimback.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include "classes/qevgorev.h"

namespace {

} // namespace

SayimListesiPage::SayimListesiPage(QWidget *parent) : QWidget(parent), m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("SayimListesiPage"));
    auto *v = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, Static::getLangData("sayim_listesi"));
    m_seriLotButonu = new QToolButton;
    m_seriLotButonu->setObjectName(QStringLiteral("seriLotButonu"));
    m_seriLotButonu->setAutoRaise(true);
    m_seriLotButonu->setText(QStringLiteral("S/L"));
    m_seriLotButonu->setStyleSheet(QStringLiteral("QToolButton{color:white;font-weight:600;border:none;}"));
    connect(m_seriLotButonu, &QToolButton::clicked, this, [this] { QevGorev::baslat(seriLotRaporu()); });
    m_kaydetButonu = new QToolButton;
    m_kaydetButonu->setObjectName(QStringLiteral("kaydetButonu"));
    m_kaydetButonu->setToolTip(Static::getLangData("kaydet"));
    m_kaydetButonu->setAutoRaise(true);
    m_kaydetButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 24));
    m_kaydetButonu->setIconSize(QSize(24, 24));
    connect(m_kaydetButonu, &QToolButton::clicked, this, [this] { QevGorev::baslat(sayimListesiKaydet()); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addStretch(1);
        h->addWidget(m_seriLotButonu);
        h->addWidget(m_kaydetButonu);
    }
    v->addWidget(baslik);

    QwAdvancedTable::Secenekler s;
    s.rows = std::make_shared<std::vector<Json>>();
    s.columns = std::make_shared<std::vector<QwCell>>(std::vector<QwCell>{
        QwCell::sutun(Static::getLangData("kodu"), "CODE"), QwCell::sutun(Static::getLangData("malzeme"), "NAME"),
        QwCell::sutun(Static::getLangData("birim"), "BIRIM"),
        QwCell::sutun(Static::getLangData("miktar"), "AMOUNT", EnmCellType::money),
        QwCell::sutun(Static::getLangData("tarih"), "DATE", EnmCellType::dateTime),
        QwCell::sutun(Static::getLangData("depo"), "DEPO")});
    s.rememberHiddenColumns = false;
    // satirAc takes the row by value, so its copy stays valid if the table is loaded anew while
    // the row's page is open.
    s.onRow = [this](const Json &row) { QevGorev::baslat(satirAc(row)); };
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("sayimTablosu"));
    v->addWidget(m_tablo, 1);

    QevGorev::baslat(sayimListesiGetir());
}

SayimListesiPage::~SayimListesiPage() = default;

QCoro::Task<void> SayimListesiPage::sayimListesiGetir()
{
    QPointer<SayimListesiPage> self(this);
    // Shares ownership, so the request can finish even if the page is closed meanwhile.
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpGet(QStringLiteral("/Malzeme/SayimListesiGetir"));
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // Only the presence of a list counts here, not the result code. Any other reply keeps the old
    // rows, and yuklendi is sent either way.
    if (sonuc.SonucJSON.is_array()) {
        m_satirlar = sonuc.SonucJSON;
        m_tablo->setRows(std::make_shared<std::vector<Json>>(m_satirlar.begin(), m_satirlar.end()));
    }
    Q_EMIT yuklendi();
}

QCoro::Task<void> SayimListesiPage::sayimListesiKaydet()
{
    QPointer<SayimListesiPage> self(this);
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    // The user's own warehouse, or 0 when the record or the field is missing. It is used without a
    // question when fewer than two warehouses are permitted.
    std::optional<qint64> depoNr = QevAlan::tamKismiMetinDahil(personel, "WAREHOUSE_REF").value_or(0);
    Rows depolar = BllDepo().yetkiliDepolariGetir();
    if (depolar.size() >= 2) {
        // Only a warehouse of the dialog's rows is saved for.
        auto soru = SayimBack::depoSor(this, Static::getLangData("sayilacak_depo"), std::move(depolar));
        const std::optional<Json> secilen = co_await std::move(soru);
        if (!self)
            co_return;
        // A dismissed dialog clears the number instead of falling back to the user's own
        // warehouse, so nothing is saved.
        depoNr = secilen ? QevAlan::tamKismiMetinDahil(*secilen, "NR") : std::nullopt;
    }
    // Stops after a dismissed dialog and for a negative WAREHOUSE_REF; 0 goes on to the server.
    if (!depoNr || *depoNr < 0)
        co_return;
    Json form = Json::object();
    form["depoNr"] = toStd(QString::number(*depoNr));
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Malzeme/SayimListesiKaydet"), form, s);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // The list is loaded again even when saving failed. The success message comes after it, when
    // the new rows are already in the table.
    auto yukle = sayimListesiGetir();
    co_await std::move(yukle);
    if (!self || !sonuc.basarili())
        co_return;
    const auto dialogs = QevDialogService::olustur();
    // Started without waiting, so this coroutine ends while the message may still be showing.
    QevGorev::baslat(dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 1000));
}

QCoro::Task<void> SayimListesiPage::satirAc(Json satir)
{
    Json a = Json::object();
    // The history page gets the whole row under the key "satir".
    a["satir"] = std::move(satir);
    QWidget *sayfa = QwSayfaTablosu::sayfa(gecmisSayfasi(), a);
    const auto dialogs = QevDialogService::olustur();
    // sayfa is null when no page could be made for the name; the user then gets the general
    // failure alert and no modal opens.
    if (!sayfa) {
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    auto modal = dialogs->showPageInModal(this, sayfa, true);
    co_await std::move(modal);
}

QCoro::Task<void> SayimListesiPage::seriLotRaporu()
{
    QWidget *sayfa = QwSayfaTablosu::sayfa(seriLotRaporSayfasi());
    if (!sayfa) {
        const auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    // Opened through navigation and without arguments, unlike the modal of satirAc. No member is
    // used after this await, so no QPointer is needed.
    co_await Ortak::navPush(this, sayfa);
}
