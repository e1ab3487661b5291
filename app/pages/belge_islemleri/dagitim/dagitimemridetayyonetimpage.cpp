/*
 * Edits one delivery detail: it shows a default record at once, fetches the stored one and redraws
 * the form from it. m_kayit is the single source for the form and for what is sent, and the
 * callbacks write into it. The visible fields depend on its DURUM, so formuCiz rebuilds the form
 * after loading and after each status choice. m_yuklendi is set only by a successful load, and
 * both saving and deleting check it first.
 */
#include "dagitimemridetayyonetimpage.h"

#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "dagitimback.h"
#include "dagitimemriyonetimpage.h"
#include "dagitimform.h"
#include "ui/qwdatetime.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

DagitimEmriDetayYonetimPage::DagitimEmriDetayYonetimPage(Json detay, QWidget *parent)
    : QWidget(parent), m_detay(std::move(detay)), m_back(std::make_shared<DagitimBack>())
{
    setObjectName(QStringLiteral("DagitimEmriDetayYonetimPage"));
    setMinimumSize(420, 480);
    // A placeholder so the form can be drawn before the reply arrives; BASLIK_ID -1 points at no
    // order, which is why sending waits for m_yuklendi.
    m_kayit = Json::object();
    m_kayit["ID"] = 0;
    m_kayit["BASLIK_ID"] = -1;
    m_kayit["IRSALIYE_ID"] = 0;
    m_kayit["DURUM"] = 2;
    m_kayit["TESLIM_ALAN"] = "";
    m_kayit["TESLIM_TARIHI"] = DagitimEmriYonetimPage::tarihMetni(QDateTime::currentDateTime());
    m_kayit["ACIKLAMA"] = "";
    m_duzen = QwUI::beyazSayfa(this);
    m_baslik = QwUI::baslikCubugu(QStringLiteral("Yeni"));
    m_duzen->addWidget(m_baslik);
    auto dugmeler = DagitimForm::dugmeler(
        this, true, [this] { QevGorev::baslat(ekleGuncelle()); }, [this] { QevGorev::baslat(sil()); });
    m_onay = dugmeler.onay;
    m_sil = dugmeler.sil;
    m_duzen->addWidget(dugmeler.satir);
    // Runs after the title and the buttons are in the layout, since it inserts the form at index
    // 1, between them. It also has to come before the load, which starts from a drawn form.
    formuCiz();
    QevGorev::baslat(alanlariDoldur());
}

DagitimEmriDetayYonetimPage::~DagitimEmriDetayYonetimPage() = default;

DagitimEmriDetayYonetimPage *DagitimEmriDetayYonetimPage::argumanlardan(const Json &a)
{
    const Json &detay = QevAlan::deger(a, "detay");
    return new DagitimEmriDetayYonetimPage(detay.is_object() ? detay : Json::object());
}

QString DagitimEmriDetayYonetimPage::baslik() const
{
    auto *l = qobject_cast<QLabel *>(m_baslik.data());
    return l ? l->text() : QString();
}

QwInputField *DagitimEmriDetayYonetimPage::alan(const char *anahtar) const
{
    // The search covers only the current form, so a field of an older form awaiting deletion is
    // not found; a field hidden by the status gives null.
    return m_form ? m_form->findChild<QwInputField *>(QString::fromLatin1(anahtar)) : nullptr;
}

QwInputField *DagitimEmriDetayYonetimPage::getTextBox(const char *anahtar, const QString &etiket)
{
    return DagitimForm::metinAlani(this, &m_kayit, anahtar, etiket);
}

void DagitimEmriDetayYonetimPage::formuCiz()
{
    // Deleted later, not at once: durumSec is called from the select box inside this very form,
    // and destroying the box during its own callback would leave it running on freed memory.
    if (m_form)
        m_form->deleteLater();
    QScrollArea *kaydirma = nullptr;
    QVBoxLayout *form = DagitimForm::kaydirmaliForm(&kaydirma);
    kaydirma->setObjectName(QStringLiteral("form"));
    QPointer<DagitimEmriDetayYonetimPage> self(this);
    const Json durumlar = Json::array({Json{{"ID", 1}, {"ADI", "Beklemede"}}, Json{{"ID", 2}, {"ADI", "Teslim Edildi"}}});
    auto *durum = new QwSelectBox(QStringLiteral("Durum"), durumlar, QevAlan::deger(m_kayit, "DURUM"), QStringLiteral("ID"),
                                  QStringLiteral("ADI"), [self](const Json &d) {
                                      if (self)
                                          self->durumSec(d);
                                  });
    durum->setObjectName(QStringLiteral("durumSecimi"));
    form->addWidget(durum);
    // An empty result does not equal 2, so a record without a readable status shows the select box
    // alone. Hiding the fields leaves their values in m_kayit.
    if (QevAlan::tamSayiMetinDahil(m_kayit, "DURUM") == 2) {
        form->addWidget(getTextBox("TESLIM_ALAN", QStringLiteral("Teslim Alan")));
        form->addWidget(getTextBox("ACIKLAMA", QString::fromUtf8("Açıklama")));
        auto *tarih = QwDateTime::gunAlani(QStringLiteral("Teslim Tarihi"), QevAlan::gunYoksaBugun(m_kayit, "TESLIM_TARIHI"),
                                           [self](const QDateTime &t) {
                                               if (self)
                                                   self->tarihSec(t);
                                           });
        tarih->setObjectName(QStringLiteral("teslimTarihi"));
        form->addWidget(tarih);
    }
    form->addStretch(1);
    m_form = kaydirma;
    // Takes the place under the title; an old form still waiting for deletion is pushed down until
    // the event loop removes it.
    m_duzen->insertWidget(1, kaydirma, 1);
}

QCoro::Task<void> DagitimEmriDetayYonetimPage::alanlariDoldur()
{
    QPointer<DagitimEmriDetayYonetimPage> self(this);
    const std::shared_ptr<DagitimBack> back = m_back;
    auto istek = back->getir(QStringLiteral("/Belge/DagitimEmriDetayGetirID"), DagitimBack::kimlikMetni(m_detay, "ID"));
    const std::optional<Json> kayit = co_await std::move(istek);
    // The window may have been closed during the request, and every line below uses its members.
    if (!self)
        co_return;
    if (kayit) {
        // Replaces the content but not the object, so pointers to m_kayit held by existing fields
        // stay valid.
        m_kayit = *kayit;
        m_yuklendi = true;
        if (auto *l = qobject_cast<QLabel *>(m_baslik.data()))
            l->setText(QevAlan::duzMetin(m_kayit, "ACIKLAMA"));
    }
    // Overrides the loaded status on purpose: a detail stored with 1 opens as 2, and confirming
    // without touching the select box sends 2. A failed load comes through here too, with the
    // default record.
    m_kayit["DURUM"] = 2;
    formuCiz();
    Q_EMIT dolduruldu();
}

void DagitimEmriDetayYonetimPage::durumSec(const Json &deger)
{
    // A choice without a readable number leaves the old status in place; the form is redrawn
    // either way.
    if (const auto d = QevAlan::tamSayiMetinDahil(deger))
        m_kayit["DURUM"] = *d;
    formuCiz();
}

void DagitimEmriDetayYonetimPage::tarihSec(const QDateTime &gun)
{
    // Only the day is kept: 14:35 on the chosen day becomes 00:00 of that day before it is turned
    // into text.
    m_kayit["TESLIM_TARIHI"] = DagitimEmriYonetimPage::tarihMetni(QDateTime(gun.date(), QTime(0, 0)));
}

QCoro::Task<void> DagitimEmriDetayYonetimPage::ekleGuncelle()
{
    if (!m_yuklendi) {
        DagitimBack::hataGoster();
        // This function is no coroutine, so it has to return a task; an empty one that is already
        // finished lets callers await it as usual. The lambda captures nothing, so its coroutine
        // does not depend on the temporary lambda object.
        return []() -> QCoro::Task<void> { co_return; }();
    }
    Json alanlar = Json::object();
    alanlar["dataJSON"] = m_kayit.dump();
    return DagitimForm::gonder(this, m_back, QStringLiteral("/Belge/DagitimEmriDetayEkleGuncelle"), std::move(alanlar),
                               &m_gonderiliyor, true);
}

QCoro::Task<void> DagitimEmriDetayYonetimPage::sil()
{
    if (!m_yuklendi) {
        DagitimBack::hataGoster();
        return []() -> QCoro::Task<void> { co_return; }();
    }
    Json alanlar = Json::object();
    // Takes the ID from the loaded record, not from the row the window was opened with.
    alanlar["id"] = DagitimBack::kimlikMetni(m_kayit, "ID");
    return DagitimForm::gonder(this, m_back, QStringLiteral("/Belge/DagitimEmriDetaySil"), std::move(alanlar),
                               &m_gonderiliyor);
}
