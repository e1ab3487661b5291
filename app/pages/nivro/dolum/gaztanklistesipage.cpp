/*
 * Shows the tanks the server returns for a search text and opens the tank editor for a clicked row
 * or for a new tank. The constructor builds the search bar, table and add button, then starts the
 * first load; a submitted search and the end of the editor modal run the same load again. Each
 * good reply becomes a new row vector that the page and the table both receive, so tanklar()
 * matches what the table was given. The loads and modals are coroutines, so the page may be gone
 * when one resumes, and members are used again only after a QPointer check.
 */
#include "gaztanklistesipage.h"

#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "pages/nivro/dolum/gaztankyonetimpage.h"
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

GazTankListesiPage::GazTankListesiPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_shared<QevHttp>()), m_satirlar(std::make_shared<std::vector<Json>>())
{
    setObjectName(QStringLiteral("GazTankListesiPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Tank listesi")));

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(gazTankListesiMetod()); };
    auto *arama = new QwSearchBar(s);
    arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(arama);

    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    QwCell nr = QwCell::sutun(QStringLiteral("Nr"), "NR", EnmCellType::numeric);
    nr.width = 50;
    sutunlar->push_back(nr);
    sutunlar->push_back(QwCell::sutun(QString::fromUtf8("Adı"), "NAME"));
    sutunlar->push_back(QwCell::sutun(QString::fromUtf8("Bulunduğu Depo"), "BAGLI_DEPO_ADI"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tank Gaz Cinsi"), "GAZ_CINSI"));
    QwAdvancedTable::Secenekler ts;
    ts.rows = m_satirlar;
    ts.columns = sutunlar;
    ts.reportName = QStringLiteral("Tank listesi");
    // The row callback is stored in the table's options, so it tests that the page still exists
    // before starting the editor.
    QPointer<GazTankListesiPage> self(this);
    ts.onRow = [self](const Json &satir) {
        if (self)
            QevGorev::baslat(self->tankEkleGuncelleModal(satir));
    };
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("tankTablosu"));
    v->addWidget(m_tablo, 1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(8, 4, 12, 12);
    alt->addStretch(1);
    auto *ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"), QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 28),
                                   QStringLiteral("Yeni tank"));
    ekle->setFixedSize(52, 52);
    ekle->setStyleSheet(QStringLiteral("QToolButton{background:%1;border-radius:26px;}").arg(QwTema::anaRenk().name()));
    // nullopt makes the editor start with a blank tank, while a row click passes the row itself.
    connect(ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(tankEkleGuncelleModal(std::nullopt)); });
    alt->addWidget(ekle);
    v->addLayout(alt);

    QevGorev::baslat(gazTankListesiMetod());
}

GazTankListesiPage::~GazTankListesiPage() = default;

const std::vector<Json> &GazTankListesiPage::tanklar() const { return *m_satirlar; }

QCoro::Task<void> GazTankListesiPage::gazTankListesiMetod()
{
    QPointer<GazTankListesiPage> self(this);
    Json form{{"aranan", toStd(m_aranan->text())}};
    QevHttp::PostSecenekleri ps;
    ps.showLoading = true;
    // This local copy keeps the HTTP client alive in the coroutine frame until the reply arrives,
    // even if the page and its m_http are destroyed first.
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/NivroDolum/GazTankListesi"), std::move(form), ps);
    const IslemSonucu s = co_await std::move(istek);
    if (!self)
        co_return;
    // A reply without Sonuc counts as 99, so only an explicit 1 together with an array is taken as
    // success.
    if (s.Sonuc.value_or(99) == 1 && s.SonucJSON.is_array()) {
        // The rows go into a new vector, not the old one, so the vector the table still holds does
        // not change before setRows(). Elements that are not objects are dropped.
        auto yeni = std::make_shared<std::vector<Json>>();
        for (const Json &r : s.SonucJSON)
            if (r.is_object())
                yeni->push_back(r);
        m_satirlar = yeni;
        m_tablo->setRows(yeni);
    } else {
        const auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        if (!self)
            co_return;
    }
    // Sent after a failed load too, once the awaited message has ended; it means the attempt is
    // over, not that new rows came.
    Q_EMIT yuklendi();
}

QCoro::Task<void> GazTankListesiPage::tankEkleGuncelleModal(std::optional<Json> tank)
{
    QPointer<GazTankListesiPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, new GazTankYonetimPage(std::move(tank)));
    co_await std::move(modal);
    if (!self)
        co_return;
    // The modal's result is not looked at, so the list is read again whether or not the editor
    // saved.
    auto yukle = gazTankListesiMetod();
    co_await std::move(yukle);
}
