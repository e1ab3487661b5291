/*
 * Shows the count records in a table, with a filter panel that lies over its right side. A single
 * JSON filter ties the parts together: the constructor fills it, the panel's fields write into it
 * and raporGetir sends it whole. The constructor also starts the first load, so the list appears
 * without a click. Later loads come from onayla, which hides the panel once raporGetir has ended.
 * Work that continues after an await first checks that the page still exists.
 */
#include "sayimlistesigrupsuzpage.h"

#include "business/bllkullanici.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "sayimback.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwbutton.h"
#include "ui/qwdatetime.h"
#include "ui/qwdrawerappbar.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include "classes/qevgorev.h"

namespace {

// The rows as the table shows them: each with its state as text under DURUM.
std::vector<Json> tabloSatirlari(const Json &satirlar)
{
    std::vector<Json> t;
    t.reserve(satirlar.size());
    // Each row is taken by value, so DURUM is added to the table's copy and m_satirlar keeps the
    // rows as the server sent them.
    for (Json r : satirlar) {
        // A key can't be set on a row that is a number, a text or a list; such a row goes on
        // unchanged.
        if (r.is_object())
            r["DURUM"] = toStd(SayimBack::durumMetni(r));
        t.push_back(std::move(r));
    }
    return t;
}

} // namespace

SayimListesiGrupsuzPage::SayimListesiGrupsuzPage(Saat saat, QWidget *parent)
    : QWidget(parent), m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("SayimListesiGrupsuzPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // The filter must be there before panelKur, whose fields take their first values from it.
    // Without a saat the period ends at the current time.
    m_filtre = SayimBack::grupsuzFiltre(saat ? saat() : QevDateTime::now());

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    QWidget *baslik = QwUI::sayfaBasligi(this, QStringLiteral("Sayım Listesi"));
    m_filtreButonu = new QToolButton;
    m_filtreButonu->setObjectName(QStringLiteral("filtreButonu"));
    m_filtreButonu->setToolTip(Static::getLangData("filtre"));
    m_filtreButonu->setAutoRaise(true);
    m_filtreButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("filter"), Qt::white, 24));
    m_filtreButonu->setIconSize(QSize(24, 24));
    connect(m_filtreButonu, &QToolButton::clicked, this, [this] { filtrePaneliAc(); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addStretch(1);
        h->addWidget(m_filtreButonu);
    }
    v->addWidget(baslik);

    QwAdvancedTable::Secenekler s;
    s.rows = std::make_shared<std::vector<Json>>();
    // DURUM is no field of the reply: tabloSatirlari adds it, so rows given to the table by
    // another way would lack the state text.
    s.columns = std::make_shared<std::vector<QwCell>>(std::vector<QwCell>{
        QwCell::sutun(Static::getLangData("durum"), "DURUM"),
        QwCell::sutun(Static::getLangData("kullanici"), "CLIENT_NAME"),
        QwCell::sutun(Static::getLangData("kodu"), "CODE"), QwCell::sutun(Static::getLangData("malzeme"), "NAME"),
        QwCell::sutun(Static::getLangData("birim"), "BIRIM"),
        QwCell::sutun(Static::getLangData("miktar"), "AMOUNT", EnmCellType::money),
        QwCell::sutun(Static::getLangData("tarih"), "DATE", EnmCellType::dateTime)});
    s.rememberHiddenColumns = false;
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("grupsuzTablo"));
    v->addWidget(m_tablo, 1);

    // Has to run before panelKur, which hands m_kullanicilar to the user drop-down when it creates
    // it.
    kullanicilariGetir();
    panelKur();
    QevGorev::baslat(raporGetir());
}

SayimListesiGrupsuzPage::~SayimListesiGrupsuzPage() = default;

void SayimListesiGrupsuzPage::kullanicilariGetir()
{
    // The placeholder's ID -1 matches the start filter's "-1", so the drop-down has an entry for
    // it even when no stored users can be read.
    m_kullanicilar = Json::array({Json{{"ID", -1}, {"CLIENT_NAME", "Seçiniz"}}});
    const auto satirlar = BllKullanici().getAll();
    if (!satirlar)
        return;
    // Only the two fields that the drop-down uses are taken over from the stored user.
    for (const Json &k : *satirlar)
        m_kullanicilar.push_back(Json{{"ID", QevAlan::deger(k, "ID")}, {"CLIENT_NAME", QevAlan::deger(k, "CLIENT_NAME")}});
}

QCoro::Task<void> SayimListesiGrupsuzPage::raporGetir()
{
    // Turns null if the page is destroyed while the request or the alert is pending; members may
    // be touched after an await only when it is still set.
    QPointer<SayimListesiGrupsuzPage> self(this);
    // A reference of its own keeps the HTTP object alive until the request ends, even if the page
    // and its m_http are gone by then.
    const std::shared_ptr<QevHttp> http = m_http;
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    // A copy, so a filter field changed during the request does not alter what this request sends.
    const Json form = m_filtre;
    auto istek = http->httpPost(QStringLiteral("/Malzeme/SayimListesiGrupsuz"), form, s);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    if (!sonuc.basarili()) {
        const auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        // yuklendi follows only after the alert is closed. It marks the end of a load, not its
        // success.
        co_await std::move(uyari);
        if (self)
            Q_EMIT yuklendi();
        co_return;
    }
    // A successful reply without a list leaves both m_satirlar and the table as they were.
    if (sonuc.SonucJSON.is_array()) {
        m_satirlar = sonuc.SonucJSON;
        m_tablo->setRows(std::make_shared<std::vector<Json>>(tabloSatirlari(m_satirlar)));
    }
    Q_EMIT yuklendi();
}

QCoro::Task<void> SayimListesiGrupsuzPage::onayla()
{
    QPointer<SayimListesiGrupsuzPage> self(this);
    auto yukle = raporGetir();
    // raporGetir also returns normally after a failure, so the panel closes in that case too, once
    // the alert is gone.
    co_await std::move(yukle);
    if (self)
        filtrePaneliKapat();
}

void SayimListesiGrupsuzPage::panelKur()
{
    // The panel is a child of the page but in no layout, so it can cover the table; resizeEvent
    // gives it its place.
    auto *panel = new QFrame(this);
    m_panel = panel;
    panel->setObjectName(QStringLiteral("filtrePaneli"));
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("#filtrePaneli{background:white;border-left:1px solid #E0E0E0;}"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *bar = new QwDrawerAppBar;
    v->addWidget(bar);
    auto *alan = new QScrollArea;
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    auto *govde = new QWidget;
    auto *g = new QVBoxLayout(govde);
    g->setContentsMargins(12, 12, 12, 12);
    g->setSpacing(10);

    // Builds a day field bound to one filter key. A chosen day goes into m_filtre at once, not at
    // "Onayla", and closing the panel does not take it back. The key is copied because the
    // callback outlives this call.
    auto tarihAlani = [this](const char *baslik, const char *anahtar) {
        const std::string alan = anahtar;
        return QwDateTime::gunAlani(
            QString::fromUtf8(baslik), QevAlan::gunYoksaBugun(m_filtre, anahtar),
            [this, alan](const QDateTime &t) { m_filtre[alan] = toStd(SayimBack::filtreTarihi(t)); });
    };
    m_baslangic = tarihAlani("Başlangıç Tarihi", "tarih1");
    m_baslangic->setObjectName(QStringLiteral("baslangicTarihi"));
    g->addWidget(m_baslangic);
    m_bitis = tarihAlani("Bitiş Tarihi", "tarih2");
    m_bitis->setObjectName(QStringLiteral("bitisTarihi"));
    g->addWidget(m_bitis);

    const Json durumlar = Json::array({Json{{"ID", -1}, {"NAME", "Tümü"}}, Json{{"ID", 0}, {"NAME", "Onaylanmayanlar"}},
                                       Json{{"ID", 1}, {"NAME", "Onaylananlar"}}});
    QwDropdownButtonFormField::Secenekler ds;
    ds.dataItemValue = QStringLiteral("ID");
    ds.dataItemText = QStringLiteral("NAME");
    ds.labelText = QStringLiteral("Durum");
    // The IDs in durumlar are numbers, but the filter holds texts: "-1" goes in as the selection
    // and the chosen ID comes back as text.
    m_durum = new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre, "durum"), durumlar,
                                            [this](const QString &d) { m_filtre["durum"] = toStd(d); }, ds);
    m_durum->setObjectName(QStringLiteral("durumAlani"));
    g->addWidget(m_durum);

    QwDropdownButtonFormField::Secenekler ks;
    ks.dataItemValue = QStringLiteral("ID");
    ks.dataItemText = QStringLiteral("CLIENT_NAME");
    ks.labelText = QStringLiteral("Kullanıcı");
    m_kullanici = new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre, "kullaniciID"), m_kullanicilar,
                                                [this](const QString &id) { m_filtre["kullaniciID"] = toStd(id); }, ks);
    m_kullanici->setObjectName(QStringLiteral("kullaniciAlani"));
    g->addWidget(m_kullanici);

    m_onayla = new QwButton(true, QStringLiteral("Onayla"), [this] { QevGorev::baslat(onayla()); });
    m_onayla->setObjectName(QStringLiteral("onaylaButonu"));
    g->addWidget(m_onayla);
    g->addStretch(1);
    alan->setWidget(govde);
    v->addWidget(alan, 1);
    // Without this the panel would appear together with the page, as Qt shows child widgets with
    // their parent.
    panel->hide();
}

void SayimListesiGrupsuzPage::filtrePaneliAc()
{
    // Called only to place the panel at the page's current size; the null event is kept from the
    // base class below.
    resizeEvent(nullptr);
    m_panel->show();
    // Brings the panel in front of the table, its sibling.
    m_panel->raise();
}

void SayimListesiGrupsuzPage::filtrePaneliKapat() { m_panel->hide(); }

void SayimListesiGrupsuzPage::resizeEvent(QResizeEvent *e)
{
    if (e)
        QWidget::resizeEvent(e);
    if (m_panel) {
        // Four fifths of the page, at least 300, but never wider than the page: 1000 gives 800,
        // 350 gives 300 and 250 gives 250.
        const int w = qMin(width(), qMax(300, width() * 4 / 5));
        m_panel->setGeometry(width() - w, 0, w, height());
    }
}
