/*
 * Builds the extra-details form for card payments from a fixed field table and writes each edit
 * straight into a shared JSON map. The constructor draws the text fields and an empty plan box,
 * then starts an asynchronous read of the constants; when that answers, the plans are filtered by
 * the user's rights and the box is drawn again. The check button closes the modal with a copy of
 * the map, and the opener turns any other way of closing into an empty optional.
 */
#include "musteritahsilatodemeekbilgipage.h"

#include "business/bllsabit.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The label has no parent here; the input field it is handed to is expected to take it in.
QLabel *ikonEtiketi(const char *ad)
{
    auto *l = new QLabel;
    l->setPixmap(QwEkranIkonu::ikon(QString::fromLatin1(ad), QColor(0x75, 0x75, 0x75), 24).pixmap(24, 24));
    return l;
}

} // namespace

const std::vector<MusteriTahsilatOdemeEkBilgiPage::Alan> &MusteriTahsilatOdemeEkBilgiPage::alanlar()
{
    // One row makes one input field: the key serves as both the map key and the widget's object
    // name, which is how alan() finds the field again. A row with nullopt gets no character limit.
    static const std::vector<Alan> a = {
        {"DOCODE", "Makbuz No", "description", 30},
        {"BATCHNUM", "Batch No", "format_list_numbered", 16},
        {"CREDITCNO", "K. Kartı No", "credit_card", 25},
        {"APPROVENUM", "Onay No", "approval", std::nullopt},
        {"POSTERMINALNUM", "Pos Terminal No", "payment", std::nullopt},
    };
    return a;
}

MusteriTahsilatOdemeEkBilgiPage::MusteriTahsilatOdemeEkBilgiPage(std::shared_ptr<Json> ekBilgi, QWidget *parent)
    : QWidget(parent), m_ekBilgi(ekBilgi ? std::move(ekBilgi) : std::make_shared<Json>(Json::object()))
{
    // A shared map that holds something other than an object is reset in place, because the keyed
    // writes below need an object.
    if (!m_ekBilgi->is_object())
        *m_ekBilgi = Json::object();
    setObjectName(QStringLiteral("MusteriTahsilatOdemeEkBilgiPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumWidth(360);

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), false);
    connect(m_onay, &QToolButton::clicked, this, [this] {
        // The map is copied into a local before closing, so the result does not depend on the
        // page's members while the dialog goes away.
        const Json sonuc = *m_ekBilgi;
        SatirPenceresi::kapat(this, sonuc);
    });
    dis->addWidget(SatirPenceresi::baslikCubugu(this, QStringLiteral("Ek Bilgiler"), m_onay));

    auto *liste = new QVBoxLayout;
    liste->setContentsMargins(12, 8, 12, 12);
    liste->setSpacing(6);
    bool ilk = true;
    for (const Alan &a : alanlar()) {
        if (!ilk)
            liste->addWidget(QwUI::ayrac());
        ilk = false;
        const std::string anahtar = a.anahtar;
        QwInputField::Secenekler s;
        s.controller = new QwTextController(QevAlan::duzMetin(*m_ekBilgi, a.anahtar), this);
        s.hintText = QString::fromUtf8(a.etiket);
        s.fieldIcon = ikonEtiketi(a.ikon);
        s.maxLength = a.sinir.value_or(QwInputField::sinirsiz);
        // The key is captured as a std::string by value, since the loop variable is gone by the
        // time the user types.
        s.onChange = [this, anahtar](const QString &t) { (*m_ekBilgi)[anahtar] = toStd(t); };
        auto *f = new QwInputField(s);
        f->setObjectName(QString::fromLatin1(a.anahtar));
        liste->addWidget(f);
    }
    liste->addWidget(QwUI::ayrac());
    m_plan = new QwSelectBox(QStringLiteral("Ödeme Planı"), Json::array(), Json(), QStringLiteral("CODE"),
                             QStringLiteral("DEFINITION_"), {});
    m_plan->setObjectName(QStringLiteral("PAYMENTCODE"));
    liste->addWidget(m_plan);
    dis->addLayout(liste);
    // Drawn once with no plans so that the box has its callback before the constants arrive.
    planCiz();

    [[maybe_unused]] auto t = sabitleriGetir();
}

MusteriTahsilatOdemeEkBilgiPage::~MusteriTahsilatOdemeEkBilgiPage() = default;

MusteriTahsilatOdemeEkBilgiPage *MusteriTahsilatOdemeEkBilgiPage::argumanlardan(const Json &a)
{
    // Anything but an object under the key, including a missing one, starts the form from an empty
    // map.
    const Json &m = QevAlan::deger(a, "ekBilgi");
    return new MusteriTahsilatOdemeEkBilgiPage(std::make_shared<Json>(m.is_object() ? m : Json::object()));
}

QCoro::Task<std::optional<Json>> MusteriTahsilatOdemeEkBilgiPage::ac(QObject *context, std::shared_ptr<Json> ekBilgi)
{
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    auto *sayfa = new MusteriTahsilatOdemeEkBilgiPage(std::move(ekBilgi));
    // The check button yields an object; a null or other result means the form was not confirmed.
    const Json sonuc = co_await dialogs->showPageInModal(context, sayfa);
    if (!sonuc.is_object())
        co_return std::nullopt;
    co_return sonuc;
}

QwInputField *MusteriTahsilatOdemeEkBilgiPage::alan(const QString &anahtar) const
{
    return findChild<QwInputField *>(anahtar);
}

// Compares by number: with plans 3, 5, 8 and rights [8, "3"] the result is plans 3 and 8. A plan
// without a LOGICALREF is skipped, and a non-array on either side gives an empty list.
Json MusteriTahsilatOdemeEkBilgiPage::izinliPlanlar(const Json &planlar, const Json &izinli)
{
    Json sonuc = Json::array();
    if (!planlar.is_array() || !izinli.is_array())
        return sonuc;
    for (const Json &p : planlar) {
        const auto ref = QevAlan::tamSayi(p, "LOGICALREF");
        if (!ref)
            continue;
        for (const Json &i : izinli)
            if (QevAlan::tamSayiMetinDahil(i) == ref) {
                sonuc.push_back(p);
                // Stops at the first match, so a right listed twice does not offer the plan twice.
                break;
            }
    }
    return sonuc;
}

QCoro::Task<void> MusteriTahsilatOdemeEkBilgiPage::sabitleriGetir()
{
    // The form can be closed while the constants load; the guard is tested before a member is
    // touched again.
    QPointer<MusteriTahsilatOdemeEkBilgiPage> ben(this);
    const Json izinli = QevAlan::deger(Yetki::kayitliBolum("BELGE_YETKI"), "YETKILI_ODEME_PLANLARI_TAHSILAT_ODEME");
    BllSabit sabit;
    const M_SABIT_MODEL sabitler = co_await sabit.sabitleriGetir();
    if (!ben)
        co_return;
    m_planlar = izinliPlanlar(sabitler.odemePlanlari.value_or(Json::array()), izinli);
    planCiz();
}

void MusteriTahsilatOdemeEkBilgiPage::planCiz()
{
    // Rebuilds the box around the map's current PAYMENTCODE, and the callback calls this method
    // again so the new choice is shown. A null choice leaves the stored code as it was.
    m_plan->yenidenKur(QStringLiteral("Ödeme Planı"), m_planlar, QevAlan::deger(*m_ekBilgi, "PAYMENTCODE"),
                       QStringLiteral("CODE"), QStringLiteral("DEFINITION_"), [this](const Json &deger) {
                           if (!deger.is_null())
                               (*m_ekBilgi)["PAYMENTCODE"] = deger;
                           planCiz();
                       });
}
