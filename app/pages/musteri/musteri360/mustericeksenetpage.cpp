/*
 * Edits a cheque's details directly in a shared JSON map, with no separate form state to save. The
 * handlers write a value into m_detaylar, and vadeCiz and ciroCiz read it back from there to
 * redraw, so the write has to come first. The endorsement also drives the identity number through
 * cekSenetTckDoldur. islemiTamamla checks the due date, then emits kapandi and closes the window
 * with the same result.
 */
#include "mustericeksenetpage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString metin(const Json &harita, const char *anahtar) { return QevAlan::duzMetin(harita, anahtar); }

} // namespace

// This table alone decides which text fields exist and in what order. A key serves both as the map
// key and as the field's object name, so alan() finds a field by the key it edits.
const std::vector<MusteriCekSenetPage::Alan> &MusteriCekSenetPage::alanlar()
{
    static const std::vector<Alan> a = {
        {"tcKimlikVergiNo", "tck_vkn", std::nullopt}, {"seriNo", "seri_no", 30},
        {"borclu", "borclu", 200},                    {"odemeYeri", "odeme_yeri", std::nullopt},
        {"cekBankaAdi", "banka_adi", 100},            {"cekBankaSube", "banka_sube", 50},
        {"cekHesapNO", "hesap_no", 50},               {"cekIBAN", "iban", 51},
        {"muhabirSube", "muhabir_sube", 100},         {"kefil", "kefil", std::nullopt},
    };
    return a;
}

MusteriCekSenetPage::MusteriCekSenetPage(std::shared_ptr<Json> detaylar, M_CLCARD kart, Musteri360Back::Saat saat,
                                         QWidget *parent)
    : QWidget(parent), m_detaylar(detaylar ? std::move(detaylar) : std::make_shared<Json>(Json::object())),
      m_kart(std::move(kart)), m_saat(std::move(saat)), m_dialogs(QevDialogService::olustur())
{
    // A map that holds anything but an object is reset in place, so the caller sees the change
    // too. Without this the writes by key below would fail.
    if (!m_detaylar->is_object())
        *m_detaylar = Json::object();
    setObjectName(QStringLiteral("MusteriCekSenetPage"));
    setMinimumSize(380, 560);
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::baslikCubugu(Static::getLangData("cek_senet")));

    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *liste = new QVBoxLayout(icerik);
    liste->setContentsMargins(12, 8, 12, 8);
    liste->setSpacing(6);

    // 1. The due date.
    auto *vade = new QwDokunmaAlani([this] { [[maybe_unused]] auto g = vadeTarihiSec(); });
    vade->setObjectName(QStringLiteral("vadeSatiri"));
    m_vadeSatiri = vade;
    auto *vl = new QHBoxLayout(vade);
    vl->setContentsMargins(4, 6, 4, 6);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("calendar_month"), QColor(0x21, 0x96, 0xF3), 28).pixmap(28, 28));
    vl->addWidget(ikon);
    auto *vm = new QVBoxLayout;
    vm->setSpacing(2);
    m_vadeMetni = new QLabel;
    m_vadeMetni->setObjectName(QStringLiteral("vadeTarihi"));
    QFont kalin = m_vadeMetni->font();
    kalin.setBold(true);
    m_vadeMetni->setFont(kalin);
    vm->addWidget(m_vadeMetni);
    auto *va = new QLabel(Static::getLangData("vade_tarihi"));
    va->setStyleSheet(QStringLiteral("color:#757575;"));
    vm->addWidget(va);
    vl->addLayout(vm, 1);
    liste->addWidget(vade);
    liste->addWidget(QwUI::ayrac());

    // 2. The endorsement.
    auto *ciroYeri = new QWidget;
    auto *cl = new QVBoxLayout(ciroYeri);
    cl->setContentsMargins(0, 0, 0, 0);
    // The box starts with an empty list and no handler; ciroCiz supplies both at the end of the
    // constructor.
    m_ciro = new QwSelectBox(Static::getLangData("ciro"), Json::array(), Json(), QStringLiteral("ID"),
                             QStringLiteral("NAME"), {});
    m_ciro->setObjectName(QStringLiteral("ciro"));
    cl->addWidget(m_ciro);
    liste->addWidget(ciroYeri);

    // 3. to 12. The text fields, each change into the map at once.
    for (const Alan &a : alanlar()) {
        liste->addWidget(QwUI::ayrac());
        // The handler outlives this loop pass, so it keeps its own copy of the key.
        const std::string anahtar = a.anahtar;
        QwInputField::Secenekler s;
        s.controller = new QwTextController(metin(*m_detaylar, a.anahtar), this);
        s.hintText = Static::getLangData(a.ipucu);
        s.maxLength = a.sinir.value_or(QwInputField::sinirsiz);
        s.onChange = [this, anahtar](const QString &t) { (*m_detaylar)[anahtar] = toStd(t); };
        auto *f = new QwInputField(s);
        f->setObjectName(QString::fromLatin1(a.anahtar));
        liste->addWidget(f);
    }
    liste->addStretch(1);
    kaydirma->setWidget(icerik);
    dis->addWidget(kaydirma, 1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(16, 8, 16, 16);
    alt->addStretch(1);
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    connect(m_onay, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = islemiTamamla(); });
    alt->addWidget(m_onay);
    dis->addLayout(alt);

    vadeCiz();
    ciroCiz();
    // Needs the tcKimlikVergiNo field, so it runs after the loop that makes the fields. An
    // identity number already in the map is replaced as the form opens.
    cekSenetTckDoldur();
}

MusteriCekSenetPage::~MusteriCekSenetPage() = default;

// Gives null, with a logged warning, when the card cannot be read, so the caller must test the
// result. Details that are no object become an empty map.
MusteriCekSenetPage *MusteriCekSenetPage::argumanlardan(const Json &a)
{
    auto kart = M_CLCARD::fromJson(QevAlan::deger(a, "kart"));
    if (!kart) {
        qWarning().noquote() << "Çek-senet formu açılamadı:" << kart.error();
        return nullptr;
    }
    const Json &d = QevAlan::deger(a, "detaylar");
    return new MusteriCekSenetPage(std::make_shared<Json>(d.is_object() ? d : Json::object()), *kart);
}

QCoro::Task<std::optional<Json>> MusteriCekSenetPage::ac(QObject *context, std::shared_ptr<Json> detaylar,
                                                         M_CLCARD kart)
{
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    auto *sayfa = new MusteriCekSenetPage(std::move(detaylar), std::move(kart));
    const Json sonuc = co_await dialogs->showPageInModal(context, sayfa);
    // Only an object counts as a confirmed form; any other result of the modal is turned into no
    // value.
    if (!sonuc.is_object())
        co_return std::nullopt;
    co_return sonuc;
}

QwInputField *MusteriCekSenetPage::alan(const QString &anahtar) const
{
    return findChild<QwInputField *>(anahtar);
}

// Writes the number to the map as well as to the field, so the map is right even if the field is
// not found. With ciro 0, an empty TCKNO and TAXNR "1234567890" the result is "1234567890"; with
// ciro 1 it is empty.
void MusteriCekSenetPage::cekSenetTckDoldur()
{
    QString no;
    if (QevAlan::tamSayiMetinDahil(*m_detaylar, "ciro") == 0) {
        no = m_kart.getQString("TCKNO");
        if (no.isEmpty())
            no = m_kart.getQString("TAXNR");
    }
    (*m_detaylar)["tcKimlikVergiNo"] = toStd(no);
    if (QwInputField *f = alan(QStringLiteral("tcKimlikVergiNo")))
        f->controller()->setText(no);
}

QDateTime MusteriCekSenetPage::vadeTarihi() const
{
    if (const auto t = QevAlan::metin(*m_detaylar, "vadeTarihi"))
        if (const auto d = QevDateTime::fromIso(*t))
            return (d->isUtc() ? d->toLocal() : *d).toQDateTime();
    return Musteri360Back::simdi(m_saat);
}

QDateTime MusteriCekSenetPage::toleransSiniri() const
{
    // Counted from now: a card's creation date would refuse every cheque of a customer
    // made long ago.
    const qint64 n = QevAlan::sistemAyariTamSayi("CEK_SENET_TOLERANS_GUN_SAYISI", 0);
    return Musteri360Back::simdi(m_saat).addDays(n);
}

void MusteriCekSenetPage::vadeCiz() { m_vadeMetni->setText(Ortak::formatDatetime(vadeTarihi())); }

// Rebuilds the box from the map. On a choice the handler stores the value first, since both the
// redraw and the identity number read it from there.
void MusteriCekSenetPage::ciroCiz()
{
    m_ciro->yenidenKur(Static::getLangData("ciro"), QevAlan::deger(Static::staticListe(), "CEK_SENET_CIRO_TURLERI"),
                       QevAlan::deger(*m_detaylar, "ciro"), QStringLiteral("ID"), QStringLiteral("NAME"),
                       [this](const Json &deger) {
                           (*m_detaylar)["ciro"] = deger;
                           ciroCiz();
                           cekSenetTckDoldur();
                       });
}

QCoro::Task<void> MusteriCekSenetPage::vadeTarihiSec()
{
    QPointer<MusteriCekSenetPage> ben(this);
    const std::optional<QDateTime> secilen = co_await m_dialogs->dateTimePicker(this);
    // The page may have been closed while the picker was open, and a cancelled picker gives no
    // date; either way the map stays as it was.
    if (!ben || !secilen)
        co_return;
    const QDateTime gece(secilen->date(), QTime(0, 0));
    (*m_detaylar)["vadeTarihi"] = QevDateTime::fromQDateTime(gece).toSqlText();
    vadeCiz();
}

QCoro::Task<void> MusteriCekSenetPage::islemiTamamla()
{
    // A second tap while a question is open starts nothing.
    if (m_calisiyor)
        co_return;
    // Every exit below that still has a page clears this flag again; one left set would make the
    // confirm button dead.
    m_calisiyor = true;
    QPointer<MusteriCekSenetPage> ben(this);
    const QDateTime vade = vadeTarihi();
    const QDateTime sinir = toleransSiniri();
    const QDateTime simdi = Musteri360Back::simdi(m_saat);
    if (QevAlan::sistemAyariAcik("CEK_SENET_VADE_KONTROLU")
        && Musteri360Back::tamGun(QevDateTime::fromQDateTime(sinir), QevDateTime::fromQDateTime(vade)) > 0) {
        const QString mesaj = QStringLiteral("Tolerans gün sayısı aşılmıştır. En geç vade tarihi ")
                              + Ortak::formatDatetime(sinir) + QStringLiteral(" olmalıdır.");
        co_await m_dialogs->showAlert(this, QStringLiteral("Uyarı"), mesaj, false);
        if (ben)
            m_calisiyor = false;
        co_return;
    }
    // Only the calendar days are compared, so a due date stored as midnight still matches today.
    if (vade.date() == simdi.date()) {
        const bool devam = co_await m_dialogs->showAlert(
            this, QStringLiteral("Uyarı"),
            QStringLiteral("Vade tarihi bugünün tarihi ile aynı. Devam etmek istiyor musunuz?"), true);
        if (!ben)
            co_return;
        if (!devam) {
            m_calisiyor = false;
            co_return;
        }
    }
    if (!ben)
        co_return;
    m_calisiyor = false;
    // A copy, so the signal and the closing window deliver the same values even if a receiver
    // changes the shared map in between.
    const Json sonuc = *m_detaylar;
    Q_EMIT kapandi(sonuc);
    SatirPenceresi::kapat(this, sonuc);
}
