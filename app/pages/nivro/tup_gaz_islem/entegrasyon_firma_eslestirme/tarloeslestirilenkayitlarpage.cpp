/*
 * Shows the matchings found for the search text in a table and opens the editor for a row. The
 * constructor builds the widgets and starts the first load. ekleGuncelleSayfasi waits for the
 * editor's modal and then runs the same load again, so a change made there appears in the table.
 * Both coroutines check a QPointer after their wait before they touch a member, because the page
 * may be gone by then.
 */
#include "tarloeslestirilenkayitlarpage.h"

#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QPointer>
#include <QVBoxLayout>

TarloEslestirilenKayitlarPage::TarloEslestirilenKayitlarPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("TarloEslestirilenKayitlarPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QString::fromUtf8("Eşleştirilen kayıtlar")));
    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    QwAdvancedTable::Secenekler ts;
    ts.rows = std::make_shared<std::vector<Json>>();
    ts.columns = std::make_shared<std::vector<QwCell>>(std::vector<QwCell>{
        QwCell::sutun(QStringLiteral("Ent. Kodu"), "ENTEGRASYON_KOD"),
        QwCell::sutun(QStringLiteral("Ent. Firma"), "ENT_FIRMA_UNVANI"),
        QwCell::sutun(QString::fromUtf8("Ürün Adı"), "URUN_ADI"),
        QwCell::sutun(QString::fromUtf8("Ürün Kodu"), "URUN_KODU")});
    ts.rememberHiddenColumns = false;
    ts.onRow = [this](const Json &satir) { QevGorev::baslat(ekleGuncelleSayfasi(satir)); };
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("eslestirmeTablosu"));
    v->addWidget(m_tablo, 1);

    QevGorev::baslat(eslestirilenKayitlarMetod());
}

TarloEslestirilenKayitlarPage::~TarloEslestirilenKayitlarPage() = default;

QCoro::Task<void> TarloEslestirilenKayitlarPage::eslestirilenKayitlarMetod()
{
    QPointer<TarloEslestirilenKayitlarPage> self(this);
    // A shared copy keeps the HTTP object alive until the reply, even if the page is destroyed
    // while the request runs.
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    form["aranan"] = toStd(m_aranan->text());
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    auto istek = http->httpPost(QStringLiteral("/NivroFirmaEntegrasyon/EslestirilenKayitlar"), form, s);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // An empty array is a valid reply and empties the table; anything else, such as null or an
    // object, counts as a failure.
    if (sonuc.SonucJSON.is_array()) {
        m_tablo->setRows(std::make_shared<std::vector<Json>>(sonuc.SonucJSON.begin(), sonuc.SonucJSON.end()));
    } else {
        // Emitted before the alert, so listeners do not wait for the user to close it.
        Q_EMIT yuklendi();
        const auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    Q_EMIT yuklendi();
}

// The row is taken by value: the coroutine keeps its own copy, so it does not depend on the
// reference given to onRow.
QCoro::Task<void> TarloEslestirilenKayitlarPage::ekleGuncelleSayfasi(Json satir)
{
    QPointer<TarloEslestirilenKayitlarPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    const Json a{{"satir", std::move(satir)}};
    auto modal = QwSayfaModali::ac(*dialogs, this, QStringLiteral("TarloYonetimPage"), a);
    co_await std::move(modal);
    if (!self)
        co_return;
    // The modal's result is not looked at, so the list is loaded again also when nothing was
    // saved.
    auto yukle = eslestirilenKayitlarMetod();
    co_await std::move(yukle);
}
