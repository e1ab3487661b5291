/*
 * Edits one distribution order as a single JSON record, `m_emir`, which the whole form shares. The
 * constructor fills the record and the select lists first, then builds the fields on them. Text
 * fields write into the record as the user types, and the date, salesman, warehouse, vehicle and
 * route handlers each write their own key. Saving sends the record as it stands, so a handler that
 * forgets its key loses the change. Work that waits on the server or a picker checks that the page
 * still exists before it touches it again.
 */
#include "dagitimemriyonetimpage.h"

#include "aractanimipage.h"
#include "business/blldepo.h"
#include "business/bllslsman.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "dagitimback.h"
#include "dagitimform.h"
#include "dagitimrotasipage.h"
#include "ui/qwdatetime.h"
#include "ui/qwinputfield.h"
#include "ui/qwlisttilesecim.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// `zzz` pads the milliseconds to three digits, so 5 March 2024, 14:07:09 and 30 ms gives
// "2024-03-05 14:07:09.030". No time zone is written: the text shows the clock time that `t`
// itself holds.
std::string DagitimEmriYonetimPage::tarihMetni(const QDateTime &t)
{
    return toStd(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}

// The moment comes in as a parameter, so the same `simdi` gives the same record. The zeros are
// also what `aracTemizle` and `rotaTemizle` write back.
Json DagitimEmriYonetimPage::yeniEmir(const QDateTime &simdi)
{
    Json e = Json::object();
    e["ID"] = 0;
    e["FIS_NO"] = "";
    e["TARIH"] = tarihMetni(simdi);
    e["OZEL_KOD"] = "";
    e["ARAC_ID"] = 0;
    e["ROTA_ID"] = 0;
    e["AMBAR"] = 0;
    // -1 is the `LOGICALREF` of the "Seçiniz" row that `init` puts first in the salesman list; 0
    // would not match that row.
    e["SATICI_ID"] = -1;
    e["DURUM"] = 1;
    return e;
}

// A value that is present but not a JSON object, such as null, also counts as a new order.
DagitimEmriYonetimPage::DagitimEmriYonetimPage(std::optional<Json> emir, QWidget *parent)
    : QWidget(parent), m_yeni(!emir || !emir->is_object()), m_back(std::make_shared<DagitimBack>())
{
    setObjectName(QStringLiteral("DagitimEmriYonetimPage"));
    setMinimumSize(440, 620);
    // `*emir` is read only when `m_yeni` is false, which means `emir` holds an object.
    m_emir = m_yeni ? yeniEmir(QDateTime::currentDateTime()) : *emir;
    m_baslik = m_yeni ? QStringLiteral("Yeni") : QevAlan::duzMetin(m_emir, "FIS_NO");
    // Must run before the select boxes below are built, because they are handed `m_saticilar` and
    // `m_ambarlar` in their constructors.
    init();

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::baslikCubugu(m_baslik));
    QScrollArea *kaydirma = nullptr;
    QVBoxLayout *form = DagitimForm::kaydirmaliForm(&kaydirma);
    form->addWidget(getTextBox("FIS_NO", QString::fromUtf8("Fiş No")));
    form->addWidget(getTextBox("OZEL_KOD", QString::fromUtf8("Özel Kod")));
    form->addWidget(getTextBox("ACIKLAMA", QString::fromUtf8("Açıklama")));
    // The callbacks below capture this guarded pointer instead of `this`; it turns null when the
    // page is destroyed, and each callback then does nothing.
    QPointer<DagitimEmriYonetimPage> self(this);
    auto *tarih = QwDateTime::gunAlani(QStringLiteral("Tarih"), QevAlan::gunYoksaBugun(m_emir, "TARIH"),
                                       [self](const QDateTime &t) {
                                           if (self)
                                               self->tarihSec(t);
                                       });
    tarih->setObjectName(QStringLiteral("tarih"));
    form->addWidget(tarih);
    // Starts without a record, since the order holds only the vehicle's ID. `alanlariDoldur`
    // brings the record of a stored order later, and `aracSecMetod` sets a picked one.
    m_aracSatiri = new QwListTileSecim(
        Json(), QStringLiteral("DEFINITION"), QString::fromUtf8("Sevkiyat aracı seçiniz.."),
        [self] {
            if (self)
                self->aracTemizle();
        },
        [self] {
            if (self)
                QevGorev::baslat(self->aracSecMetod());
        },
        QString::fromUtf8("Sevkiyat Aracı"));
    m_aracSatiri->setObjectName(QStringLiteral("aracSatiri"));
    form->addWidget(m_aracSatiri);
    m_rotaSatiri = new QwListTileSecim(
        Json(), QStringLiteral("ACIKLAMA"), QString::fromUtf8("Rota seçiniz.."),
        [self] {
            if (self)
                self->rotaTemizle();
        },
        [self] {
            if (self)
                QevGorev::baslat(self->rotaSecMetod());
        },
        QStringLiteral("Rota"));
    m_rotaSatiri->setObjectName(QStringLiteral("rotaSatiri"));
    form->addWidget(m_rotaSatiri);
    auto *satici = new QwSelectBox(QString::fromUtf8("Satış Elemanı"), m_saticilar, QevAlan::deger(m_emir, "SATICI_ID"),
                                   QStringLiteral("LOGICALREF"), QStringLiteral("DEFINITION_"), [self](const Json &d) {
                                       if (self)
                                           self->saticiSec(d);
                                   });
    satici->setObjectName(QStringLiteral("saticiSecimi"));
    form->addWidget(satici);
    auto *ambar = new QwSelectBox(QStringLiteral("Ambar"), m_ambarlar, QevAlan::deger(m_emir, "AMBAR"),
                                  QStringLiteral("NR"), QStringLiteral("NAME"), [self](const Json &d) {
                                      if (self)
                                          self->ambarSec(d);
                                  });
    ambar->setObjectName(QStringLiteral("ambarSecimi"));
    form->addWidget(ambar);
    form->addStretch(1);
    v->addWidget(kaydirma, 1);

    // Plain `this` is enough here: `dugmeler` connects both clicks with the page as context, so Qt
    // drops the connections when the page is destroyed.
    auto dugmeler = DagitimForm::dugmeler(
        this, !m_yeni, [this] { QevGorev::baslat(ekleGuncelle()); }, [this] { QevGorev::baslat(sil()); });
    m_onay = dugmeler.onay;
    m_sil = dugmeler.sil;
    v->addWidget(dugmeler.satir);

    // Comes last because `alanlariDoldur` writes to the vehicle and route lines created above. A
    // new order has 0 in both IDs and nothing to look up.
    if (!m_yeni)
        QevGorev::baslat(alanlariDoldur());
}

DagitimEmriYonetimPage::~DagitimEmriYonetimPage() = default;

// A missing or non-object "emir" opens the editor for a new order.
DagitimEmriYonetimPage *DagitimEmriYonetimPage::argumanlardan(const Json &a)
{
    const Json &emir = QevAlan::deger(a, "emir");
    return new DagitimEmriYonetimPage(emir.is_object() ? std::optional<Json>(emir) : std::nullopt);
}

// A table read that gives no result is passed over: the warehouse list then stays empty and the
// salesman list keeps only its first row.
void DagitimEmriYonetimPage::init()
{
    // The plain selects of the local tables (at most the repository's row limit each).
    m_ambarlar = Json::array();
    if (auto r = BllDepo().getAll())
        for (const Json &d : *r)
            m_ambarlar.push_back(d);
    m_saticilar = Json::array({Json{{"LOGICALREF", -1}, {"DEFINITION_", "Seçiniz"}}});
    if (auto r = BllSlsman().getAll())
        for (const Json &s : *r)
            m_saticilar.push_back(s);
}

// The field keeps the address of `m_emir`, so the record must stay this member and be changed in
// place. The page is given as the owner, which ties the text controller to its lifetime.
QwInputField *DagitimEmriYonetimPage::getTextBox(const char *anahtar, const QString &etiket)
{
    return DagitimForm::metinAlani(this, &m_emir, anahtar, etiket);
}

// Works because `metinAlani` names each field after its key, for instance "FIS_NO". A key without
// a text field gives null.
QwInputField *DagitimEmriYonetimPage::alan(const char *anahtar) const
{
    return findChild<QwInputField *>(QString::fromLatin1(anahtar));
}

// The route is asked for first, and the vehicle only after that reply. Neither reply changes
// `m_emir`, which already holds both IDs; they only supply the records that the lines show.
QCoro::Task<void> DagitimEmriYonetimPage::alanlariDoldur()
{
    QPointer<DagitimEmriYonetimPage> self(this);
    // A copy of the shared pointer lives in the coroutine, so the service outlasts the page if the
    // modal closes during a request.
    const std::shared_ptr<DagitimBack> back = m_back;
    auto rotaIstegi = back->getir(QStringLiteral("/Tanimlamalar/RotaGetirID"), DagitimBack::kimlikMetni(m_emir, "ROTA_ID"));
    const std::optional<Json> rota = co_await std::move(rotaIstegi);
    if (!self)
        co_return;
    if (rota) {
        m_rota = *rota;
        m_rotaSatiri->setSelected(m_rota);
    }
    auto aracIstegi = back->getir(QStringLiteral("/Tanimlamalar/AracGetirID"), DagitimBack::kimlikMetni(m_emir, "ARAC_ID"));
    const std::optional<Json> arac = co_await std::move(aracIstegi);
    if (!self)
        co_return;
    if (arac) {
        m_arac = *arac;
        m_aracSatiri->setSelected(m_arac);
    }
    // Emitted also when one or both lookups brought nothing, but not when the page went away in
    // between.
    Q_EMIT dolduruldu();
}

// The modal's result is the picked row. Closing the picker without a choice gives no object, and
// the earlier vehicle then stays in both the record and the line.
QCoro::Task<void> DagitimEmriYonetimPage::aracSecMetod()
{
    QPointer<DagitimEmriYonetimPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, new AracTanimiPage(EnmSayfaTip::tekliSecim));
    const Json secilen = co_await std::move(modal);
    if (!self || !secilen.is_object())
        co_return;
    m_arac = secilen;
    // The vehicle's key is `LOGICALREF`, whereas a route is stored by its `ID` in `rotaSecMetod`.
    // Swapping them would write an empty or wrong reference into the order.
    m_emir["ARAC_ID"] = QevAlan::deger(m_arac, "LOGICALREF");
    m_aracSatiri->setSelected(m_arac);
}

// Follows the same steps as `aracSecMetod`: the record, the ID in `m_emir` and the visible line
// are set together, so that what is shown is what gets sent.
QCoro::Task<void> DagitimEmriYonetimPage::rotaSecMetod()
{
    QPointer<DagitimEmriYonetimPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, new DagitimRotasiPage(EnmSayfaTip::tekliSecim));
    const Json secilen = co_await std::move(modal);
    if (!self || !secilen.is_object())
        co_return;
    m_rota = secilen;
    m_emir["ROTA_ID"] = QevAlan::deger(m_rota, "ID");
    m_rotaSatiri->setSelected(m_rota);
}

// Clears all three places that hold the vehicle. The 0 is the value a new order starts with, so a
// cleared order is sent like one that never had a vehicle.
void DagitimEmriYonetimPage::aracTemizle()
{
    m_arac = Json();
    m_emir["ARAC_ID"] = 0;
    m_aracSatiri->setSelected(Json());
}

void DagitimEmriYonetimPage::rotaTemizle()
{
    m_rota = Json();
    m_emir["ROTA_ID"] = 0;
    m_rotaSatiri->setSelected(Json());
}

// Keeps the day and sets the time to midnight: picking 5 March 2024 stores "2024-03-05
// 00:00:00.000". An order whose date is not touched keeps its stored time.
void DagitimEmriYonetimPage::tarihSec(const QDateTime &gun) { m_emir["TARIH"] = tarihMetni(QDateTime(gun.date(), QTime(0, 0))); }

// A value without a whole number falls back to -1, the "Seçiniz" row.
void DagitimEmriYonetimPage::saticiSec(const Json &deger)
{
    m_emir["SATICI_ID"] = QevAlan::tamSayiMetinDahil(deger).value_or(-1);
}

// Unlike the salesman, the warehouse has no row for "none", so a value without a whole number
// leaves the earlier `AMBAR` in place.
void DagitimEmriYonetimPage::ambarSec(const Json &deger)
{
    if (const auto nr = QevAlan::tamSayiMetinDahil(deger))
        m_emir["AMBAR"] = *nr;
}

// The record travels as one text field, `dataJSON`, not as nested JSON. `dump` takes the text at
// the tap, so typing during the send does not alter what goes out.
QCoro::Task<void> DagitimEmriYonetimPage::ekleGuncelle()
{
    Json alanlar = Json::object();
    alanlar["dataJSON"] = m_emir.dump();
    return DagitimForm::gonder(this, m_back, QStringLiteral("/Belge/DagitimEmriEkleGuncelle"), std::move(alanlar),
                               &m_gonderiliyor, true);
}

// Sends only the ID, as text. It shares `m_gonderiliyor` with `ekleGuncelle`, so a delete cannot
// start while a save is running, nor the other way round.
QCoro::Task<void> DagitimEmriYonetimPage::sil()
{
    Json alanlar = Json::object();
    alanlar["id"] = DagitimBack::kimlikMetni(m_emir, "ID");
    return DagitimForm::gonder(this, m_back, QStringLiteral("/Belge/DagitimEmriSil"), std::move(alanlar), &m_gonderiliyor,
                               true);
}
