/*
 * Edits one distribution route held as a JSON row that the text fields write into directly. The
 * vehicle is kept apart from the row: the whole record sits in its own member for display, and
 * only its reference is copied into the row when the route is sent. Loading, picking and clearing
 * change that record, and saving reads it. Save and delete both go through one shared send helper
 * with the same busy flag, so neither can start while the other runs.
 */
#include "dagitimrotayonetimpage.h"

#include "aractanimipage.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "dagitimback.h"
#include "dagitimform.h"
#include "ui/qwinputfield.h"
#include "ui/qwlisttilesecim.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Every key the form edits exists from the start, and the zero ID marks a route that is not stored
// yet.
Json DagitimRotaYonetimPage::yeniRota()
{
    Json r = Json::object();
    r["ID"] = 0;
    r["KODU"] = "";
    r["ACIKLAMA"] = "";
    r["ARAC_ID"] = 0;
    return r;
}

// A missing value and a JSON value that is no object both count as a new route, so the row is an
// object in every later step.
DagitimRotaYonetimPage::DagitimRotaYonetimPage(std::optional<Json> rota, QWidget *parent)
    : QWidget(parent), m_yeni(!rota || !rota->is_object()), m_back(std::make_shared<DagitimBack>())
{
    setObjectName(QStringLiteral("DagitimRotaYonetimPage"));
    setMinimumSize(420, 360);
    // The row must be filled before the text fields are made, since they receive its address and
    // work on this very member.
    m_rota = m_yeni ? yeniRota() : *rota;
    m_baslik = m_yeni ? QStringLiteral("Yeni") : QevAlan::duzMetin(m_rota, "ACIKLAMA");

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::baslikCubugu(m_baslik));
    QScrollArea *kaydirma = nullptr;
    QVBoxLayout *form = DagitimForm::kaydirmaliForm(&kaydirma);
    form->addWidget(getTextBox("KODU", QStringLiteral("Kodu")));
    form->addWidget(getTextBox("ACIKLAMA", QString::fromUtf8("Açıklama")));
    QPointer<DagitimRotaYonetimPage> self(this);
    m_aracSatiri = new QwListTileSecim(
        Json(), QStringLiteral("DEFINITION"), QString::fromUtf8("Dağıtım aracı seçiniz.."),
        [self] {
            if (self)
                self->aracTemizle();
        },
        [self] {
            if (self)
                QevGorev::baslat(self->aracSecMetod());
        },
        QString::fromUtf8("Dağıtım Aracı"));
    m_aracSatiri->setObjectName(QStringLiteral("aracSatiri"));
    form->addWidget(m_aracSatiri);
    form->addStretch(1);
    v->addWidget(kaydirma, 1);

    auto dugmeler = DagitimForm::dugmeler(
        this, !m_yeni, [this] { QevGorev::baslat(ekleGuncelle()); }, [this] { QevGorev::baslat(sil()); });
    m_onay = dugmeler.onay;
    m_sil = dugmeler.sil;
    v->addWidget(dugmeler.satir);

    // Only a stored route has a vehicle to look up. This comes last because the load writes into
    // the vehicle line made above.
    if (!m_yeni)
        QevGorev::baslat(alanlariDoldur());
}

DagitimRotaYonetimPage::~DagitimRotaYonetimPage() = default;

DagitimRotaYonetimPage *DagitimRotaYonetimPage::argumanlardan(const Json &a)
{
    const Json &rota = QevAlan::deger(a, "rota");
    return new DagitimRotaYonetimPage(rota.is_object() ? std::optional<Json>(rota) : std::nullopt);
}

QwInputField *DagitimRotaYonetimPage::getTextBox(const char *anahtar, const QString &etiket)
{
    return DagitimForm::metinAlani(this, &m_rota, anahtar, etiket);
}

// Finds a field by using its row key, such as "KODU", as the object name; the result is null when
// no child has that name.
QwInputField *DagitimRotaYonetimPage::alan(const char *anahtar) const
{
    return findChild<QwInputField *>(QString::fromLatin1(anahtar));
}

QCoro::Task<void> DagitimRotaYonetimPage::alanlariDoldur()
{
    QPointer<DagitimRotaYonetimPage> self(this);
    // This copy keeps the back end alive for the whole request, even if the page and its own
    // reference go away meanwhile.
    const std::shared_ptr<DagitimBack> back = m_back;
    auto istek = back->getir(QStringLiteral("/Tanimlamalar/AracGetirID"), DagitimBack::kimlikMetni(m_rota, "ARAC_ID"));
    const std::optional<Json> arac = co_await std::move(istek);
    if (!self)
        co_return;
    if (arac) {
        m_arac = *arac;
        m_aracSatiri->setSelected(m_arac);
    } else {
        DagitimBack::hataGoster();
    }
    Q_EMIT aracGeldi();
}

QCoro::Task<void> DagitimRotaYonetimPage::aracSecMetod()
{
    QPointer<DagitimRotaYonetimPage> self(this);
    auto *secici = new AracTanimiPage(EnmSayfaTip::tekliSecim);
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, secici);
    const Json secilen = co_await std::move(modal);
    // A picker closed without a choice gives no object, and the earlier vehicle then stays as it
    // was.
    if (!self || !secilen.is_object())
        co_return;
    m_arac = secilen;
    m_aracSatiri->setSelected(m_arac);
}

void DagitimRotaYonetimPage::aracTemizle()
{
    // Both the record and the reference must be cleared. With only the reference set to 0, the
    // next save would copy the old vehicle's LOGICALREF back into it.
    m_arac = Json();
    m_rota["ARAC_ID"] = 0;
    m_aracSatiri->setSelected(Json());
}

QCoro::Task<void> DagitimRotaYonetimPage::ekleGuncelle()
{
    // Without a vehicle record the row keeps its own reference: a stored 7 whose vehicle could not
    // be loaded is sent as 7, a cleared one as 0, and a newly picked vehicle with LOGICALREF 12 as
    // 12. While a send is running the row is left alone.
    if (!m_gonderiliyor && m_arac.is_object())
        m_rota["ARAC_ID"] = QevAlan::deger(m_arac, "LOGICALREF");
    Json alanlar = Json::object();
    // The whole row travels as JSON text inside a single form field, so keys the form does not
    // show go back to the server too.
    alanlar["rotaJSON"] = m_rota.dump();
    return DagitimForm::gonder(this, m_back, QStringLiteral("/Tanimlamalar/RotaEkleGuncelle"), std::move(alanlar), &m_gonderiliyor);
}

QCoro::Task<void> DagitimRotaYonetimPage::sil()
{
    Json alanlar = Json::object();
    alanlar["id"] = DagitimBack::kimlikMetni(m_rota, "ID");
    return DagitimForm::gonder(this, m_back, QStringLiteral("/Tanimlamalar/RotaSil"), std::move(alanlar), &m_gonderiliyor);
}
