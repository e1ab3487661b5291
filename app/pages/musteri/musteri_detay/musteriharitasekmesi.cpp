/*
 * Lets the user choose a customer's position on a web map, or by typing it where no web view
 * exists, and saves it. The first show event creates the view; when the map page reports ready,
 * the stored point is read, reported to the owner and marked. Picked points arrive as JSON text,
 * are checked, and become the selection in m_secilen, which is the only thing saving looks at. The
 * marker in m_isaret and the device position in m_cihaz are kept apart from that selection. Saving
 * posts to the server, updates the shared customer row and writes the local table.
 */
#include "musteriharitasekmesi.h"

#include "classes/qevdialogservice.h"
#include "business/bllcarikart.h"
#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "models/mapobject.h"
#include "musteridetayback.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"
#include "ui/qwwebgorunum.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>
#include "ui/qwtema.h"

namespace {

QPushButton *metinDugmesi(const QString &ad, const QString &ikon, const QString &metin)
{
    auto *b = new QPushButton(QwEkranIkonu::ikon(ikon, QwTema::anaRenk(), 20), metin);
    b->setObjectName(ad);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("color:%1;").arg(QwTema::anaRenk().name()));
    return b;
}

// Rejects NaN and infinity as well as values off the globe: 90 and 180 themselves pass, 90.5 as a
// latitude does not.
bool konumOlur(double enlem, double boylam)
{
    return std::isfinite(enlem) && std::isfinite(boylam) && std::fabs(enlem) <= 90.0 && std::fabs(boylam) <= 180.0;
}

// A number as the location is held and stored: decimal with a point, shortest exact form.
QString sayiMetni(const Json &v) { return v.is_number() ? QString::fromStdString(v.dump()) : QevAlan::duzMetin(v); }

} // namespace

// A null pointer is replaced by an empty row, so *m_cari can be used without checks. The map
// itself is not made here; m_alan is only the empty space that haritaAc() fills.
MusteriHaritaSekmesi::MusteriHaritaSekmesi(std::shared_ptr<Json> cari, QWidget *parent)
    : QWidget(parent), m_cari(cari ? std::move(cari) : std::make_shared<Json>(Json::object()))
{
    setObjectName(QStringLiteral("haritaSekmesi"));
    auto *kolon = new QVBoxLayout(this);
    kolon->setContentsMargins(0, 0, 0, 0);
    kolon->setSpacing(0);
    auto *satir = new QHBoxLayout;
    satir->setContentsMargins(4, 4, 4, 4);
    m_konumum = metinDugmesi(QStringLiteral("konumumButonu"), QStringLiteral("navigation"), Static::getLangData("konumum"));
    connect(m_konumum, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto g = determinePosition(); });
    satir->addWidget(m_konumum);
    m_konum = new QLabel;
    m_konum->setObjectName(QStringLiteral("secilenKonum"));
    m_konum->setAlignment(Qt::AlignCenter);
    satir->addWidget(m_konum, 1);
    m_kaydet = metinDugmesi(QStringLiteral("kaydetButonu"), QStringLiteral("map"), Static::getLangData("secilen_konumu_kaydet"));
    connect(m_kaydet, &QPushButton::clicked, this, [this] { konumuKaydet(); });
    satir->addWidget(m_kaydet);
    kolon->addLayout(satir);
    kolon->addWidget(QwUI::ayrac());
    m_alan = new QWidget;
    auto *alan = new QVBoxLayout(m_alan);
    alan->setContentsMargins(0, 0, 0, 0);
    kolon->addWidget(m_alan, 1);
    ciz();
}

MusteriHaritaSekmesi::~MusteriHaritaSekmesi() = default;

// Defined here because reading a QPointer needs the complete type, and the header only declares
// these classes.
QwWebGorunum *MusteriHaritaSekmesi::webGorunum() const { return m_web.data(); }
WebViewController *MusteriHaritaSekmesi::baglanti() const { return m_baglanti.data(); }

void MusteriHaritaSekmesi::showEvent(QShowEvent *e)
{
    // Runs each time the tab is shown again; haritaAc() returns early after the first time.
    QWidget::showEvent(e);
    haritaAc();
}

void MusteriHaritaSekmesi::haritaAc()
{
    // m_web also marks the work as done, in the fallback case too, so neither the view nor the
    // typed entry is built twice.
    if (m_web)
        return;
    m_web = new QwWebGorunum;
    m_web->setObjectName(QStringLiteral("harita"));
    m_alan->layout()->addWidget(m_web);
    m_baglanti = m_web->denetleyici();
    if (!m_baglanti) {
        // No web view here: the coordinates as text and a typed point stand in for the map.
        auto *yedek = new QWidget;
        yedek->setObjectName(QStringLiteral("elleKonum"));
        auto *v = new QVBoxLayout(yedek);
        m_isaretEtiketi = new QLabel;
        m_isaretEtiketi->setObjectName(QStringLiteral("isaret"));
        v->addWidget(m_isaretEtiketi);
        auto *h = new QHBoxLayout;
        m_elle = new QLineEdit;
        m_elle->setObjectName(QStringLiteral("elleNokta"));
        m_elle->setPlaceholderText(QStringLiteral("39.9208, 32.8541"));
        h->addWidget(m_elle, 1);
        auto *al = new QPushButton(Static::getLangData("tamam"));
        al->setObjectName(QStringLiteral("elleNoktaButonu"));
        h->addWidget(al);
        v->addLayout(h);
        v->addStretch(1);
        auto gonder = [this] {
            // Commas, semicolons and blanks all separate: "39.9208, 32.8541" becomes
            // "[39.9208,32.8541]" and goes through the same check as a point from the page.
            // Decimal commas such as "39,92 32,85" give four parts and are ignored.
            const QStringList p = m_elle->text().split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
            if (p.size() == 2)
                callBackKoordinatAl(QLatin1Char('[') + p[0] + QLatin1Char(',') + p[1] + QLatin1Char(']'));
        };
        connect(al, &QPushButton::clicked, this, gonder);
        connect(m_elle, &QLineEdit::returnPressed, this, gonder);
        m_alan->layout()->addWidget(yedek);
        // No page will report ready here, so the step is run directly. It comes after the label is
        // made, because it ends by writing the marker's coordinates into it.
        callBackMapHazir();
        return;
    }
    m_web->setMinimumHeight(200);
    QPointer<MusteriHaritaSekmesi> self(this);
    // The channels are registered before the page is loaded, so that its first report already
    // finds a receiver. The QPointer covers a message that arrives after the tab is gone.
    m_baglanti->addJavascriptChannel(QStringLiteral("mapHazir"), [self](const QString &) {
        if (self)
            self->callBackMapHazir();
    });
    m_baglanti->addJavascriptChannel(QStringLiteral("kordinatAl"), [self](const QString &m) {
        if (self)
            self->callBackKoordinatAl(m);
    });
    connect(m_baglanti, &WebViewController::pageFinished, this, [this](const QUrl &, bool) {
        cagir(QStringLiteral("dedectPlatform"), {QStringLiteral("mobile")});
    });
    if (!m_web->haritaSayfasiniYukle())
        qWarning().noquote() << "Harita sayfası yüklenemedi.";
}

void MusteriHaritaSekmesi::cagir(const QString &islev, const QStringList &argumanlar)
{
    // Only while the page is there; the arguments go as quoted script texts.
    if (m_baglanti)
        m_baglanti->callFunction(islev, argumanlar);
}

void MusteriHaritaSekmesi::callBackMapHazir()
{
    // Has no effect in the fallback, where cagir() finds no controller; the rest of the method
    // serves both cases.
    cagir(QStringLiteral("addMarkerClickEvent"), {QStringLiteral("true"), QStringLiteral("1")});
    m_koordinatlar = MusteriDetayBack::cariKoordinatGetir(*m_cari);
    if (m_okundu)
        m_okundu(m_koordinatlar);
    // Anything but exactly two values means there is no stored point: no marker is placed, but the
    // owner has still been told.
    if (m_koordinatlar.size() == 2)
        koordinatGonder(m_koordinatlar[0], m_koordinatlar[1]);
    ciz();
}

// The coordinates go as [latitude, longitude], the same order in which the page reports points
// back. setCenter is set along with them.
QString MusteriHaritaSekmesi::isaretJson(double enlem, double boylam)
{
    MapObject m;
    m.set("coords", Json::array({enlem, boylam}));
    m.set("setCenter", true);
    m.set("grup", "1");
    m.set("draggable", true);
    m.set("iconPreset", "islands#dotIcon");
    m.set("iconGlyph", "");
    m.set("iconColor", "red");
    m.set("iconCaptionMaxWidth", "");
    m.set("iconCaption", "");
    m.set("ballonContent", "");
    return QString::fromStdString(m.toJson().dump());
}

void MusteriHaritaSekmesi::koordinatGonder(double enlem, double boylam)
{
    // The selection comes from the device position, not from the arguments. Without a device
    // position a stored point only places the marker, m_secilen stays as it was, and there is
    // nothing new to save.
    if (m_cihaz)
        m_secilen = Json{{"LAT", m_cihaz->first}, {"LNG", m_cihaz->second}};
    m_isaret = std::make_pair(enlem, boylam);
    cagir(QStringLiteral("addMarkerWithJsonStr"), {isaretJson(enlem, boylam)});
    ciz();
}

std::optional<std::pair<double, double>> MusteriHaritaSekmesi::noktaOku(const QString &metin)
{
    const std::string s = toStd(metin);
    // Parsing with exceptions turned off gives a discarded value for broken text, which fails the
    // array test. "[39.9,32.8]" passes; "[95,10]" and numbers in quotes do not.
    const Json j = Json::parse(s, nullptr, false);
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return std::nullopt;
    const double enlem = j[0].get<double>();
    const double boylam = j[1].get<double>();
    if (!konumOlur(enlem, boylam))
        return std::nullopt;
    return std::make_pair(enlem, boylam);
}

void MusteriHaritaSekmesi::callBackKoordinatAl(const QString &metin)
{
    const auto nokta = noktaOku(metin);
    if (!nokta) {
        qWarning().noquote() << "Haritadan gelen nokta okunamadı.";
        return;
    }
    // The values as they were decoded: integers stay integers.
    const Json j = Json::parse(toStd(metin));
    m_secilen = Json{{"LAT", j[0]}, {"LNG", j[1]}};
    // Without a page nothing else moves the marker, so it follows the typed point. With a page,
    // m_isaret stays at the point last placed by koordinatGonder().
    if (!m_baglanti)
        m_isaret = nokta;
    ciz();
}

QCoro::Task<void> MusteriHaritaSekmesi::determinePosition()
{
    QPointer<MusteriHaritaSekmesi> self(this);
    OrtakNative native;
    const std::optional<GeoPosition> konum = co_await native.onPlanKonumBilgisiGetir();
    // The tab may have been closed during the wait for the position.
    if (!self)
        co_return;
    if (!konum) {
        // The desktop may have no location service, or no permission for it: said.
        auto dialogs = QevDialogService::olustur();
        [[maybe_unused]] auto bildirim = dialogs->snackBar(Static::getLangData("uyari"),
                                   QString::fromUtf8("Konum alınamadı: bu bilgisayarda konum servisi yok ya da izin verilmedi."),
                                   4000);
        co_return;
    }
    // Set before koordinatGonder(), which takes the selection from it. If the map has not been
    // opened yet, the position is only kept for the next marker.
    m_cihaz = std::make_pair(konum->latitude, konum->longitude);
    if (m_web)
        koordinatGonder(konum->latitude, konum->longitude);
}

QString MusteriHaritaSekmesi::konumMetni(const std::optional<Json> &secilen)
{
    if (!secilen)
        return {};
    // The numbers keep their JSON form: 39 and 32.5 give "39 - 32.5".
    return sayiMetni(QevAlan::deger(*secilen, "LAT")) + QStringLiteral(" - ") + sayiMetni(QevAlan::deger(*secilen, "LNG"));
}

void MusteriHaritaSekmesi::konumuKaydet()
{
    // A stored point shown as a marker is not a selection by itself, so saving does nothing until
    // a point was picked or a device position taken.
    if (!m_secilen)
        return;
    const Json &c = *m_cari;
    const Json ref = QevAlan::deger(c, "LOGICALREF");
    Json form = Json::object();
    // The selection travels as JSON text inside a form field, not as a nested object.
    form["cari_konum_json"] = m_secilen->dump();
    form["cari_logicalref"] = toStd(QevAlan::duzMetin(ref));
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    // Runs on its own: its answer is not shown.
    QevHttp http;
    [[maybe_unused]] auto g = http.httpPost(QStringLiteral("/musteri/CariEkleGuncelle"), std::move(form), s);
    // The stored form joins the two with "#", for example "39.9208#32.8541". The shared row gets
    // this plain text at once, before the local write and whether or not that succeeds.
    const QString konum = sayiMetni(QevAlan::deger(*m_secilen, "LAT")) + QLatin1Char('#')
                          + sayiMetni(QevAlan::deger(*m_secilen, "LNG"));
    (*m_cari)["CLCARD_LOCATION"] = toStd(konum);
    // Only the location column: a partial row must not empty the card's other columns. The
    // position is one of the card's enciphered fields: stored as cipher text like the rest.
    Json kolonlar{{"LOGICALREF", ref}, {"CLCARD_LOCATION", toStd(konum)}};
    // Enciphers the separate kolonlar object in place, so it must run between filling it and
    // writing it; m_cari keeps the readable text.
    OrtakNative::kartSifrele(kolonlar);
    const auto yazildi = BllCariKart().updateOwnColumns(kolonlar, "LOGICALREF");
    if (!yazildi)
        qWarning().noquote() << "Cari konumu kaydedilemedi:" << yazildi.error();
}

// Called after each change of m_secilen or m_isaret. The marker label exists only in the fallback.
// Its values are doubles, so a typed 39 reads "39.0" there but "39" in the selection.
void MusteriHaritaSekmesi::ciz()
{
    m_konum->setText(konumMetni(m_secilen));
    if (m_isaretEtiketi)
        m_isaretEtiketi->setText(m_isaret ? sayiMetni(m_isaret->first) + QStringLiteral(" - ") + sayiMetni(m_isaret->second)
                                          : QString());
}
