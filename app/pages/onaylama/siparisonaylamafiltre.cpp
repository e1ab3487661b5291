/*
 * Builds a small form whose widgets are bound to one shared Json filter. The constructor reads the
 * starting values from that object and the callbacks write each new value back as text, so there
 * is no separate apply step and no undo. The two day rows take a detour: a tap starts tarihSec,
 * which awaits the picker, stores the day and has tarihleriCiz redraw both labels. The filter is
 * shared with the caller and is dereferenced at once, so the pointer must not be null.
 */
#include "siparisonaylamafiltre.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Each name is both the key in the filter and the object name of its row; its index is also the
// slot in m_tarihSatirlari and m_tarihMetinleri.
const char *const kTarihler[2] = {"tarih1", "tarih2"};
} // namespace

// The parameter filtre is moved into m_filtre and is empty afterwards, so the body has to read
// m_filtre.
SiparisOnaylamaFiltre::SiparisOnaylamaFiltre(std::shared_ptr<Json> filtre, Json personeller, QWidget *parent)
    : QWidget(parent), m_filtre(std::move(filtre))
{
    setObjectName(QStringLiteral("SiparisOnaylamaFiltre"));
    setMinimumWidth(340);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("SiparisOnaylamaFiltre{background:white;}"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 16);
    v->setSpacing(10);

    auto *bas = new QHBoxLayout;
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("filter"), QColor(0xFF, 0x98, 0x00), 24).pixmap(24, 24));
    bas->addWidget(ikon);
    bas->addWidget(QwUI::etiket(QStringLiteral("baslik"), Static::getLangData("filtre"), QStringLiteral("font-weight:600;")), 1);
    m_kapat = QwUI::ikonDugmesi(QStringLiteral("kapatButonu"),
                                QwEkranIkonu::ikon(QStringLiteral("check_circle"), QColor(0x4C, 0xAF, 0x50), 24), QString::fromUtf8("Uygula"));
    // Closes with an empty Json because there is no result to hand over: the filter already holds
    // the changes.
    connect(m_kapat, &QToolButton::clicked, this, [this] {
        if (QwModalRoute *r = QwModalRoute::of(this))
            r->kapat(Json());
    });
    bas->addWidget(m_kapat);
    v->addLayout(bas);

    for (int i = 0; i < 2; ++i) {
        const std::string alan = kTarihler[i];
        // The task is dropped and the coroutine runs on by itself. The key is captured by value
        // since the loop's variable is gone when the tap comes.
        auto *satir = new QwDokunmaAlani([this, alan] { [[maybe_unused]] auto t = tarihSec(alan); });
        satir->setObjectName(QString::fromLatin1(kTarihler[i]));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(4, 6, 4, 6);
        auto *takvim = new QLabel;
        takvim->setPixmap(QwEkranIkonu::ikon(QStringLiteral("calendar_month"), QColor(0x21, 0x96, 0xF3), 22).pixmap(22, 22));
        h->addWidget(takvim);
        m_tarihMetinleri[i] = QwUI::etiket(QStringLiteral("tarih"), QString());
        h->addWidget(m_tarihMetinleri[i], 1);
        m_tarihSatirlari[i] = satir;
        v->addWidget(satir);
    }
    // Writes into both labels, so it has to come after the loop that creates them.
    tarihleriCiz();

    {
        QwDropdownButtonFormField::Secenekler s;
        s.dataItemValue = QStringLiteral("ID");
        s.dataItemText = QStringLiteral("NAME");
        m_durum = new QwDropdownButtonFormField(QevAlan::duzMetin(*m_filtre, "status"),
                                                Static::staticListe()["SIPARIS_TURLERI"],
                                                [this](const QString &d) { (*m_filtre)["status"] = toStd(d); }, s);
        m_durum->setObjectName(QStringLiteral("durumSecimi"));
        v->addWidget(m_durum);
    }
    {
        // The value of a salesman is his salesman reference, the label his name.
        Json satirlar = Json::array();
        // The reference is turned into text because the filter keeps its choice as text: a user
        // with reference 17 gets the value "17", and choosing him writes "17" to slsman_ref.
        for (const Json &p : personeller)
            satirlar.push_back(Json{{"DEGER", toStd(QevAlan::duzMetin(p, "CLIENT_SLSMAN_REF"))},
                                    {"AD", toStd(QevAlan::duzMetin(p, "CLIENT_NAME"))}});
        QwDropdownButtonFormField::Secenekler s;
        s.dataItemValue = QStringLiteral("DEGER");
        s.dataItemText = QStringLiteral("AD");
        s.labelText = Static::getLangData("satis_personeli");
        m_personel = new QwDropdownButtonFormField(QevAlan::duzMetin(*m_filtre, "slsman_ref"), satirlar,
                                                   [this](const QString &d) { (*m_filtre)["slsman_ref"] = toStd(d); }, s);
        m_personel->setObjectName(QStringLiteral("personelSecimi"));
        v->addWidget(m_personel);
    }
    {
        QwInputField::Secenekler s;
        s.value = QevAlan::duzMetin(*m_filtre, "specode");
        s.hintText = QStringLiteral("SPECODE");
        s.maxLength = 123;
        s.onChange = [this](const QString &t) { (*m_filtre)["specode"] = toStd(t); };
        m_ozelKod = new QwInputField(s);
        m_ozelKod->setObjectName(QStringLiteral("ozelKod"));
        v->addWidget(m_ozelKod);
    }
    v->addStretch(1);
}

void SiparisOnaylamaFiltre::tarihleriCiz()
{
    for (int i = 0; i < 2; ++i) {
        // A stored text that yields no date leaves the label blank.
        const auto t = Ortak::shortDate(QevAlan::duzMetin(*m_filtre, kTarihler[i]));
        m_tarihMetinleri[i]->setText(t ? Ortak::formatDatetime(*t, QStringLiteral("dd/MM/yyyy")) : QString());
    }
}

QCoro::Task<void> SiparisOnaylamaFiltre::tarihSec(std::string alan)
{
    // The picker can outlast this widget. The coroutine therefore shares ownership of the filter
    // but holds only a weak pointer to the widget: a day chosen late is still stored, and just the
    // redraw is skipped.
    QPointer<SiparisOnaylamaFiltre> self(this);
    const std::shared_ptr<Json> filtre = m_filtre;
    const auto dialogs = QevDialogService::olustur();
    auto secim = dialogs->dateTimePicker(this);
    const std::optional<QDateTime> gun = co_await std::move(secim);
    if (!gun)
        co_return;
    (*filtre)[alan] = QevDateTime::fromQDateTime(*gun).toSqlText();
    if (self)
        tarihleriCiz();
}
