/*
 * Edits one gas tank, new or listed, and posts it to the server as a warehouse record. The record,
 * the depot and the gas are held apart in m_kayit, m_bagliDepo and m_gaz; pickers change them
 * through the setters, and ciz() copies them back to the widgets. The constructor shows the blank
 * state and starts alanlariDoldur(), which fills in a listed tank. Confirming runs
 * islemiTamamla(): it checks for missing fields, merges the depot and gas into a copy of the
 * record, posts it and closes the page on success.
 */
#include "gaztankyonetimpage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/qwinputfield.h"
#include "ui/qwlisttilesecim.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString tmMetin(const char *s) { return QString::fromUtf8(s); }

// The blank record of a new tank. oncekiTanimTemizle() returns to the same LOGICALREF and NAME,
// and the "-1" texts in LONGITUDE and LATITUTE are replaced when the tank is saved.
Json yeniTank() { return Json{{"LOGICALREF", -1}, {"NAME", ""}, {"LONGITUDE", "-1"}, {"LATITUTE", "-1"}}; }
} // namespace

// A tank that is not a JSON object is treated as no tank, so the page then works as the editor of
// a new one and later code may read *m_satir as an object.
GazTankYonetimPage::GazTankYonetimPage(std::optional<Json> tank, QWidget *parent)
    : QWidget(parent), m_satir(tank && tank->is_object() ? tank : std::nullopt), m_kayit(yeniTank()),
      m_http(std::make_shared<QevHttp>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("GazTankYonetimPage"));
    setMinimumSize(420, 420);
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(SatirPenceresi::baslikCubugu(this, QString::fromUtf8("Tank Yönetimi")));
    auto *icerik = new QWidget;
    auto *k = new QVBoxLayout(icerik);
    k->setContentsMargins(12, 8, 12, 8);
    v->addWidget(icerik, 1);

    QPointer<GazTankYonetimPage> self(this);
    // An earlier definition can be fetched only for a new tank. For a listed one m_oncekiSatiri
    // stays null, which is why ciz() tests it.
    if (!m_satir) {
        m_oncekiSatiri = new QwListTileSecim(
            Json(), QStringLiteral("NAME"), std::nullopt,
            [self] {
                if (self)
                    self->oncekiTanimTemizle();
            },
            [self] {
                if (self)
                    QevGorev::baslat(self->depoSecModal(true));
            },
            QString::fromUtf8("Daha önceki tanımlamalardan getir"));
        m_oncekiSatiri->setObjectName(QStringLiteral("oncekiTanimSatiri"));
        k->addWidget(m_oncekiSatiri);
    }
    m_ad = new QwTextController(QString(), this);
    QwInputField::Secenekler as;
    as.controller = m_ad;
    as.labeltext = QString::fromUtf8("Tank Adı");
    as.onChange = [self](const QString &t) {
        if (self)
            self->setAd(t);
    };
    auto *ad = new QwInputField(as);
    ad->setObjectName(QStringLiteral("tankAdi"));
    k->addWidget(ad);
    m_depoSatiri = new QwListTileSecim(
        Json(), QStringLiteral("NAME"), std::nullopt,
        [self] {
            if (self)
                self->setDepo(Json());
        },
        [self] {
            if (self)
                QevGorev::baslat(self->depoSecModal(false));
        },
        QString::fromUtf8("Tankın bulunduğu depo"));
    m_depoSatiri->setObjectName(QStringLiteral("depoSatiri"));
    k->addWidget(m_depoSatiri);
    m_gazSatiri = new QwListTileSecim(
        Json(), QStringLiteral("NAME"), std::nullopt,
        [self] {
            if (self)
                self->setGaz(Json());
        },
        [self] {
            if (self)
                QevGorev::baslat(self->gazCinsiSecModal());
        },
        QString::fromUtf8("Tankta bulunan gaz cinsi"));
    m_gazSatiri->setObjectName(QStringLiteral("gazSatiri"));
    k->addWidget(m_gazSatiri);
    k->addStretch(1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(8, 4, 12, 12);
    alt->addStretch(1);
    QToolButton *onay = SatirPenceresi::onayButonu(QStringLiteral("onaylaButonu"), true);
    connect(onay, &QToolButton::clicked, this, [this] { QevGorev::baslat(islemiTamamla()); });
    alt->addWidget(onay);
    v->addLayout(alt);

    // ciz() needs all the widgets above, so it runs only after they are built.
    ciz();
    QevGorev::baslat(alanlariDoldur());
}

GazTankYonetimPage::~GazTankYonetimPage() = default;

QCoro::Task<void> GazTankYonetimPage::alanlariDoldur()
{
    QPointer<GazTankYonetimPage> self(this);
    if (m_satir) {
        BaseRepository::GetAllArgs ga;
        // An unreadable reference is looked up as -1. If the query fails or finds no row, m_gaz
        // stays null and eksikler() asks for the gas before a save; the depot below works the same
        // way with BAGLI_DEPO_NUMARASI and NR.
        ga.entity = Json{{"LOGICALREF", QevAlan::tamSayiMetinDahil(*m_satir, "GAZ_STOK_LOGICALREF").value_or(-1)},
                         {"MAINUNIT", 1}};
        if (const DbResult<Rows> g = m_viewStokKarti.getAll(ga); g && !g->empty())
            m_gaz = g->front();
        BaseRepository::GetAllArgs da;
        da.entity = Json{{"NR", QevAlan::tamSayiMetinDahil(*m_satir, "BAGLI_DEPO_NUMARASI").value_or(-1)}};
        if (const DbResult<Rows> d = m_depo.getAll(da); d && !d->empty())
            m_bagliDepo = d->front();
        Json form{{"id", std::to_string(QevAlan::tamSayiMetinDahil(*m_satir, "LOGICALREF").value_or(-1))}};
        // The local pointer keeps the client alive during the request even if the editor is closed
        // meanwhile.
        const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Tanimlamalar/DepoGetirID"), std::move(form));
        const IslemSonucu s = co_await std::move(istek);
        if (!self)
            co_return;
        if (s.Sonuc.value_or(99) == 1 && s.SonucJSON.is_object()) {
            // The whole reply is kept, not just the name, so fields this page does not show go
            // back to the server with the next save.
            m_kayit = s.SonucJSON;
        } else {
            // Without the stored record a save would write a new warehouse over nothing
            // it knows: the editor refuses to save.
            m_kayitOkunamadi = true;
            // The gas and depot found locally are drawn before the message, so they are visible
            // while it is open.
            ciz();
            auto uyari = m_dialogs->islemdeHataOlustu();
            co_await std::move(uyari);
            if (!self)
                co_return;
        }
    }
    ciz();
    // Sent on each path on which the page survives: for a new tank, after a good read and after a
    // failed one.
    Q_EMIT dolduruldu();
}

void GazTankYonetimPage::ciz()
{
    if (m_oncekiSatiri)
        m_oncekiSatiri->setSelected(m_onceki);
    const QString ad = QevAlan::duzMetin(m_kayit, "NAME");
    // The text is set only when it differs, so a redraw caused by picking a depot or gas leaves
    // the name field untouched.
    if (m_ad->text() != ad)
        m_ad->setText(ad);
    m_depoSatiri->setSelected(m_bagliDepo);
    m_gazSatiri->setSelected(m_gaz);
}

// One picker serves two purposes: with onceki true the chosen warehouse becomes the record being
// edited, otherwise it is only the depot the tank stands in.
QCoro::Task<void> GazTankYonetimPage::depoSecModal(bool onceki)
{
    QPointer<GazTankYonetimPage> self(this);
    auto modal = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("DepoSecimListesiPage"), Json::object());
    const Json depo = co_await std::move(modal);
    // A result that is not an object, such as null, changes nothing.
    if (!self || !depo.is_object())
        co_return;
    if (onceki)
        oncekiTanimSec(depo);
    else
        setDepo(depo);
}

QCoro::Task<void> GazTankYonetimPage::gazCinsiSecModal()
{
    QPointer<GazTankYonetimPage> self(this);
    // The item picker gets a filter with OZEL_KOD set to "GAZ". If it returns nothing, the gas
    // chosen before stays.
    const Json filtre{{"MIKTAR", 0},     {"OPERATOR", 0},   {"KATEGORI", "Tümü"}, {"OZEL_KOD", "GAZ"},
                      {"YETKI_KOD", ""}, {"OZEL_KOD2", ""}, {"OZEL_KOD3", ""},    {"OZEL_KOD4", ""},
                      {"OZEL_KOD5", ""}};
    auto secim = TupKartYardimci::stokSecFiltreyle(this, filtre);
    const std::optional<Json> gaz = co_await std::move(secim);
    if (!self || !gaz)
        co_return;
    setGaz(*gaz);
}

void GazTankYonetimPage::oncekiTanimSec(const Json &depo)
{
    m_onceki = depo;
    // The picked warehouse is taken over with its LOGICALREF, which is what makes the save address
    // that warehouse. The depot and gas choices are not touched, and they overwrite its LONGITUDE
    // and LATITUTE on save.
    m_kayit = depo;
    ciz();
}

void GazTankYonetimPage::oncekiTanimTemizle()
{
    m_onceki = Json();
    // With LOGICALREF back at -1 the record no longer points at the warehouse picked before.
    m_kayit["LOGICALREF"] = -1;
    m_kayit["NAME"] = "";
    ciz();
}

void GazTankYonetimPage::setDepo(const Json &depo)
{
    // Anything but an object becomes null, the one form of "no depot" that eksikler() and ciz()
    // have to deal with; the row's clear action relies on this by passing Json().
    m_bagliDepo = depo.is_object() ? depo : Json();
    ciz();
}

void GazTankYonetimPage::setGaz(const Json &gaz)
{
    m_gaz = gaz.is_object() ? gaz : Json();
    ciz();
}

// Runs on each change of the text and does not call ciz(), since the field already shows what was
// typed.
void GazTankYonetimPage::setAd(const QString &ad) { m_kayit["NAME"] = toStd(ad); }

// Collects one line per missing item, so a blank new tank gives three lines, and one with depot
// and gas chosen but no name gives only the last.
QString GazTankYonetimPage::eksikler() const
{
    QString m;
    if (!m_bagliDepo.is_object())
        m += tmMetin("- Lütfen bağlı depo bilgisini seçiniz.\r\n");
    if (!m_gaz.is_object())
        m += tmMetin("- Lütfen tanktaki gaz bilgisini giriniz.\r\n");
    if (QevAlan::duzMetin(m_kayit, "NAME").isEmpty())
        m += tmMetin("- Lütfen tank adını giriniz. \r\n");
    return m;
}

// Gives true only when nothing is missing; otherwise it shows the list and gives false after the
// message ends. No member is used after that await, so no check of the page is needed here.
QCoro::Task<bool> GazTankYonetimPage::boslukKontrol()
{
    const QString m = eksikler();
    if (m.isEmpty())
        co_return true;
    auto uyari = m_dialogs->showAlert(this, tmMetin("Uyarı"), m, false);
    co_await std::move(uyari);
    co_return false;
}

QCoro::Task<void> GazTankYonetimPage::islemiTamamla()
{
    // A second click while a save is under way is ignored, so the same record is not posted twice.
    if (m_kaydediliyor)
        co_return;
    QPointer<GazTankYonetimPage> self(this);
    if (m_kayitOkunamadi) {
        auto uyari = m_dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    auto kontrol = boslukKontrol();
    // The operands run from left to right, so the page is tested after the await, when it may
    // already have been destroyed.
    if (!co_await std::move(kontrol) || !self)
        co_return;
    // The merge is done on a copy, so a failed save leaves m_kayit as it was. With depot NR 3 and
    // gas LOGICALREF 41 the copy carries LONGITUDE "3" and LATITUTE "41", both as text.
    Json kayit = m_kayit;
    kayit["LONGITUDE"] = std::to_string(QevAlan::tamSayiMetinDahil(m_bagliDepo, "NR").value_or(-1));
    kayit["LATITUTE"] = std::to_string(QevAlan::tamSayiMetinDahil(m_gaz, "LOGICALREF").value_or(-1));
    // The record travels as JSON text inside a single form field.
    Json form{{"depoJson", kayit.dump()}};
    QevHttp::PostSecenekleri ps;
    ps.showLoading = true;
    m_kaydediliyor = true;
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Tanimlamalar/DepoEkleGuncelle"), std::move(form), ps);
    const IslemSonucu s = co_await std::move(istek);
    if (!self)
        co_return;
    // Cleared before the result is judged, so after an error the user can confirm again with the
    // entries still in place.
    m_kaydediliyor = false;
    if (s.Sonuc.value_or(99) == 1) {
        // Closing ends the modal that GazTankListesiPage::tankEkleGuncelleModal() awaits, and that
        // page then reloads its list.
        qwSayfayiKapat(this);
        co_return;
    }
    auto uyari = m_dialogs->showAlert(this, tmMetin("Hata"), tmMetin("İşlem sırasında hata oluştu"), false);
    co_await std::move(uyari);
}
