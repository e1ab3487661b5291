/*
 * Shows staff positions as markers on a web map and keeps them current. The constructor loads the
 * map page and sets two triggers for personelKonumListesiMetod: the page's mapHazir message, which
 * asks for centring, and a repeating timer, which does not. That method fetches the rows, has
 * isaret turn each into a marker and passes the marker's JSON text to a function in the page.
 * Without a controller from the web view the constructor returns early and neither trigger exists.
 */
#include "konumtakibipage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "models/mapobject.h"
#include "ui/qwui.h"
#include "ui/qwwebgorunum.h"

#include <QDebug>
#include <QTimer>
#include <QVBoxLayout>

KonumTakibiPage::KonumTakibiPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_unique<QevHttp>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("KonumTakibiPage"));
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("PersonelKonumPage")));
    m_web = new QwWebGorunum;
    m_web->setObjectName(QStringLiteral("harita"));
    dis->addWidget(m_web, 1);
    m_baglanti = m_web->denetleyici();
    if (!m_baglanti)
        return; // the view's note stands there; nothing to refresh
    QPointer<KonumTakibiPage> self(this);
    // The channel and the pageFinished handler are set up before the page is loaded, so an early
    // message finds them in place. This callback has no receiver object to end it with the page,
    // hence the guarded pointer instead of a bare this.
    m_baglanti->addJavascriptChannel(QStringLiteral("mapHazir"), [self](const QString &) {
        if (self)
            QevGorev::baslat(self->personelKonumListesiMetod(true));
    });
    connect(m_baglanti, &WebViewController::pageFinished, this, [this](const QUrl &, bool) {
        if (m_baglanti)
            m_baglanti->callFunction(QStringLiteral("dedectPlatform"), {QStringLiteral("mobile")});
    });
    // A failed load is only logged; the timer below starts all the same.
    if (!m_web->haritaSayfasiniYukle())
        qWarning().noquote() << "Harita sayfası yüklenemedi.";
    m_zamanlayici = new QTimer(this);
    m_zamanlayici->setInterval(yenilemeMs);
    connect(m_zamanlayici, &QTimer::timeout, this, [this] { QevGorev::baslat(personelKonumListesiMetod(false)); });
    m_zamanlayici->start();
}

KonumTakibiPage::~KonumTakibiPage()
{
    // Still null when the constructor returned early for want of a controller.
    if (m_zamanlayici)
        m_zamanlayici->stop();
}

std::optional<Json> KonumTakibiPage::isaret(const Json &konum, bool merkez)
{
    const auto enlem = QevAlan::ondalik(konum, "ENLEM");
    const auto boylam = QevAlan::ondalik(konum, "BOYLAM");
    // Tests whether the values are there, not their size, so a coordinate of 0 still gives a
    // marker.
    if (!enlem || !boylam)
        return std::nullopt;
    QString renk = QStringLiteral("red");
    const Json &oz = QevAlan::deger(konum, "KULLANICI_OZELLIK_JSON");
    // The property data may come as an object or as JSON text. With false as the last argument a
    // malformed text gives a discarded value instead of an exception; that is no object, so the
    // marker stays red.
    Json agac = oz.is_object() ? oz : oz.is_string() ? Json::parse(oz.get<std::string>(), nullptr, false) : Json();
    if (agac.is_object())
        if (const auto r = QevAlan::metin(QevAlan::deger(agac, "KULLANICI_OZELLIK"), "HARITA_RENK"); r && !r->empty())
            renk = toQString(*r);
    MapObject m;
    m.set("coords", Json::array({*enlem, *boylam}));
    m.set("setCenter", merkez);
    m.set("grup", toStd(QevAlan::duzMetin(konum, "ID")));
    m.set("draggable", false);
    m.set("iconPreset", "islands#glyphIcon");
    m.set("iconGlyph", toStd(QevAlan::duzMetin(konum, "KONUM_TURU_CSS_CLASS")));
    m.set("iconColor", toStd(renk));
    m.set("iconCaptionMaxWidth", "50");
    m.set("iconCaption", toStd(QevAlan::duzMetin(konum, "KULLANICI_BILGISI")));
    m.set("ballonContent", toStd(QevAlan::duzMetin(konum, "KONUM_TURU_ADI")));
    return m.toJson();
}

QCoro::Task<void> KonumTakibiPage::personelKonumListesiMetod(bool ilk)
{
    QPointer<KonumTakibiPage> self(this);
    Json alanlar = Json::object();
    alanlar["aranan"] = "";
    alanlar["hiz1"] = "-1";
    alanlar["hiz2"] = "-1";
    alanlar["kullanici_id"] = "-1";
    alanlar["konum_tur_id"] = "-1";
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/DigerIslemler/KonumBilgisiGetir"), std::move(alanlar));
    if (!self)
        co_return;
    if (!cevap.Sonuc || *cevap.Sonuc == 99 || !cevap.SonucJSON.is_array()) {
        // The map stays; one alert for the first failure of a run.
        if (!m_hataGosterildi) {
            // Set before the alert is awaited: the timer keeps running while the alert is open,
            // and a further failed tick must not open a second one.
            m_hataGosterildi = true;
            co_await m_dialogs->islemdeHataOlustu();
        }
        co_return;
    }
    // A good reply ends the run of failures, so the next failure alerts again.
    m_hataGosterildi = false;
    m_konumlar.assign(cevap.SonucJSON.begin(), cevap.SonucJSON.end());
    bool ilkSatir = true;
    for (const Json &k : m_konumlar) {
        // Only the first row of a load started with ilk asks for centring; timer loads pass false
        // for every row.
        const std::optional<Json> m = isaret(k, ilk && ilkSatir);
        ilkSatir = false;
        if (!m) {
            qWarning().noquote() << "Koordinatı olmayan konum atlandı:" << QevAlan::duzMetin(k, "ID");
            continue;
        }
        if (m_baglanti)
            m_baglanti->callFunction(QStringLiteral("addMarkerWithJsonStr"), {QString::fromStdString(m->dump())});
    }
}
