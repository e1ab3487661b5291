/*
 * Edits one agenda note, either new or read from the server by its id. The form is drawn from four
 * pieces of state: the record to be sent, the two texts, the date with its time, and the customer
 * shown. Input handlers change that state, and the form is rebuilt from it whenever the date, time
 * or customer changes. Saving is refused until loading has finished; it then writes the texts and
 * date into the record and posts the whole record. A successful save closes the page, which lets
 * the agenda that opened it load again.
 */
#include "ajandayonetimpage.h"

#include "business/bllcarikart.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "models/m_clcard.h"
#include "saatsecimi.h"
#include "ui/qwdatetime.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stands for "no customer". The empty name makes the form show its prompt, and -1 matches the
// CARI_ID of a record without a customer.
Json cariYok() { return Json{{"LOGICALREF", -1}, {"DEFINITION_", ""}}; }

} // namespace

Json AjandaYonetimPage::yeniKayit(const QDateTime &tarih)
{
    // The signed-in user's id goes into the record, or -1 when no stored user can be read.
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    Json k = Json::object();
    k["ID"] = -1;
    k["KULLANICI_ID"] = QevAlan::tamSayi(personel, "ID").value_or(-1);
    k["SIPARIS_ID"] = -1;
    k["CARI_ID"] = -1;
    k["URUN_ID"] = -1;
    k["BIRIM_DETAY_ID"] = -1;
    k["MIKTAR"] = -1;
    k["FIYAT"] = -1;
    k["LOG_TURU"] = 8;
    // The date and the empty OZEL_ALAN1 are starting values; saving overwrites both from the
    // form's state.
    k["ISLEM_TARIHI"] = QevDateTime::fromQDateTime(tarih).toSqlText();
    k["OZEL_ALAN1"] = "";
    k["OZEL_ALAN2"] = -1;
    return k;
}

AjandaYonetimPage::AjandaYonetimPage(qint64 dataId, QDateTime tarih, QWidget *parent)
    : QWidget(parent), m_dataId(dataId), m_http(std::make_unique<QevHttp>()), m_dialogs(QevDialogService::olustur()),
      m_tarih(tarih), m_metinler(Json{{"BASLIK", ""}, {"ACIKLAMA", ""}}), m_kayit(yeniKayit(tarih)), m_cari(cariYok())
{
    setObjectName(QStringLiteral("AjandaYonetimPage"));
    setMinimumSize(440, 520);
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::baslikCubugu(QStringLiteral("Ajanda Yönetim")));
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *govde = new QWidget;
    m_liste = new QVBoxLayout(govde);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->addStretch(1);
    alan->setWidget(govde);
    dis->addWidget(alan, 1);
    m_kaydet = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white), QString());
    m_kaydet->setObjectName(QStringLiteral("kaydetButonu"));
    m_kaydet->setToolTip(QStringLiteral("Kaydet"));
    m_kaydet->setFixedSize(56, 56);
    m_kaydet->setIconSize(QSize(28, 28));
    m_kaydet->setCursor(Qt::PointingHandCursor);
    m_kaydet->setStyleSheet(QStringLiteral("QPushButton { background:%1; border:none; border-radius:28px; }")
                                .arg(QwTema::anaRenk().name()));
    connect(m_kaydet, &QPushButton::clicked, this, [this] { QevGorev::baslat(kaydet()); });
    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(16, 8, 16, 16);
    alt->addStretch(1);
    alt->addWidget(m_kaydet);
    dis->addLayout(alt);
    // The form is drawn at once with the starting values, then init fills in an existing note and
    // draws again. Until init has finished, pressing save does nothing.
    ciz();
    QevGorev::baslat(init());
}

AjandaYonetimPage::~AjandaYonetimPage() = default;

QString AjandaYonetimPage::saatMetni() const
{
    return QString::number(m_tarih.time().hour()) + QLatin1Char(':') + QString::number(m_tarih.time().minute());
}

QCoro::Task<void> AjandaYonetimPage::init()
{
    QPointer<AjandaYonetimPage> self(this);
    // A new note has an id of -1 and skips the whole read, going straight to the ready state with
    // the values set by the constructor.
    if (m_dataId > 0) {
        Json alanlar = Json::object();
        alanlar["kayitID"] = std::to_string(m_dataId);
        auto istek = m_http->httpPost(QStringLiteral("/DigerIslemler/AjandaKayitGetirIdyeGore"), std::move(alanlar));
        const IslemSonucu cevap = co_await std::move(istek);
        if (!self)
            co_return;
        if (!cevap.basarili() || !cevap.SonucJSON.is_object()) {
            // Editing a note that was never read would add a copy on confirming.
            m_kaydet->setEnabled(false);
            QevGorev::baslat(
                m_dialogs->snackBar(QStringLiteral("Uyarı"), QStringLiteral("İşlem sırasında bir hata oluştu"), 2000));
            // Closing is queued so that this coroutine has returned before the page starts to go
            // away. The ready flag stays false on this path, so saving remains refused as well.
            QMetaObject::invokeMethod(this, [this] { qwSayfayiKapat(this); }, Qt::QueuedConnection);
            co_return;
        }
        // The whole record is kept, not just the fields on the form, so whatever the form does not
        // edit goes back unchanged on saving.
        m_kayit = cevap.SonucJSON;
        const Json &alan = QevAlan::deger(m_kayit, "OZEL_ALAN1");
        // Parsing is told not to throw: text that is not JSON gives a discarded value, which is
        // not an object, so both texts stay empty as the constructor left them.
        Json j = alan.is_string() ? Json::parse(alan.get<std::string>(), nullptr, false) : Json();
        if (j.is_object()) {
            m_metinler["BASLIK"] = toStd(QevAlan::duzMetin(j, "BASLIK"));
            m_metinler["ACIKLAMA"] = toStd(QevAlan::duzMetin(j, "ACIKLAMA"));
        }
        const std::optional<std::string> t = QevAlan::metin(m_kayit, "ISLEM_TARIHI");
        const std::optional<QevDateTime> d = t ? QevDateTime::fromIso(*t) : std::nullopt;
        // The stored moment is turned into local time for the form. A date that is missing or
        // cannot be read becomes the current moment, and saving would then store that.
        m_tarih = d && d->isValid() ? d->toLocal().toQDateTime() : QDateTime::currentDateTime();
        const qint64 cari = QevAlan::tamSayiMetinDahil(m_kayit, "CARI_ID").value_or(-1);
        // The name comes from the customer card, accepted when its reference equals the one asked
        // for. If no such card is found the form shows the prompt, but the record keeps its
        // CARI_ID, so saving does not drop the customer.
        if (cari > 0) {
            const M_CLCARD kart = BllCariKart().cariKartGetirID(cari);
            const std::optional<qint64> ref = kart.getInt("LOGICALREF");
            if (ref && *ref == cari)
                m_cari = Json{{"LOGICALREF", cari}, {"DEFINITION_", kart.getText("DEFINITION_").value_or(std::string())}};
        }
    }
    // Set before the final drawing and the signal, so a listener on hazirlandi can already save.
    m_hazir = true;
    ciz();
    Q_EMIT hazirlandi();
}

// Builds the complete form anew from the state and swaps it in for the former content. Anything
// the user enters must therefore be stored in a member first, or the next redraw loses it.
void AjandaYonetimPage::ciz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("alanlar"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(16, 8, 16, 16);
    v->setSpacing(8);
    auto metin = [this, v](const char *anahtar, const QString &etiket, int enAz, int enCok) {
        QwInputField::Secenekler s;
        s.labeltext = etiket;
        s.controller = new QwTextController(QevAlan::duzMetin(m_metinler, anahtar), this);
        s.minLines = enAz;
        s.maxLines = enCok;
        const std::string k = anahtar;
        // Each edit goes straight into the texts under its key, and no redraw follows. Typed text
        // thus survives a redraw caused by another field, and the field being typed in is not
        // replaced.
        s.onChange = [this, k](const QString &t) { m_metinler[k] = toStd(t); };
        auto *alan = new QwInputField(s);
        alan->setObjectName(QString::fromLatin1(anahtar));
        v->addWidget(alan);
    };
    metin("BASLIK", QStringLiteral("Başlık"), 1, 1);
    metin("ACIKLAMA", QStringLiteral("Açıklama"), 3, 8);

    auto *satir = new QHBoxLayout;
    QwDateTime::Secenekler ds;
    ds.date = m_tarih.date();
    ds.onChange = [this](const QwTarihGirdisi &g) {
        // A picked day keeps the note's hour and minute.
        if (const QDateTime *gun = std::get_if<QDateTime>(&g)) {
            // A note at 14:30 moved to 5 May becomes 5 May 14:30. Input that holds no date is
            // ignored.
            m_tarih = QDateTime(gun->date(), m_tarih.time());
            // The redraw is queued because it replaces the very date field whose callback is
            // running now.
            QMetaObject::invokeMethod(this, [this] { ciz(); }, Qt::QueuedConnection);
        }
    };
    auto *tarihAlani = new QwDateTime(ds);
    tarihAlani->setObjectName(QStringLiteral("tarih"));
    satir->addWidget(tarihAlani, 1);
    auto *saat = new QWidget;
    auto *sh = new QHBoxLayout(saat);
    sh->setContentsMargins(0, 0, 0, 0);
    QToolButton *saatButonu = QwUI::ikonDugmesi(QStringLiteral("saatButonu"),
                                                QwEkranIkonu::ikon(QStringLiteral("watch_later"), QwTema::anaRenk()),
                                                QStringLiteral("Saat"));
    connect(saatButonu, &QToolButton::clicked, this, [this] { QevGorev::baslat(saatSec()); });
    sh->addWidget(saatButonu);
    auto *sv = new QVBoxLayout;
    sv->setSpacing(0);
    sv->addWidget(QwUI::etiket(QStringLiteral("saatBasligi"), QStringLiteral("Saat"), QStringLiteral("font-weight:600;")));
    sv->addWidget(QwUI::etiket(QStringLiteral("saat"), saatMetni()));
    sh->addLayout(sv, 1);
    satir->addWidget(saat, 1);
    v->addLayout(satir);

    auto *musteri = new QwDokunmaAlani([this] { QevGorev::baslat(cariSec()); });
    musteri->setObjectName(QStringLiteral("musteri"));
    auto *mh = new QHBoxLayout(musteri);
    mh->setContentsMargins(0, 6, 0, 6);
    auto *mi = new QLabel;
    mi->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), QwTema::anaRenk(), 24).pixmap(24, 24));
    mh->addWidget(mi);
    auto *mv = new QVBoxLayout;
    mv->setSpacing(0);
    mv->addWidget(QwUI::etiket(QStringLiteral("musteriBasligi"), QStringLiteral("Müşteri"), QStringLiteral("font-weight:600;")));
    const QString ad = QevAlan::duzMetin(m_cari, "DEFINITION_");
    // An empty name shows the prompt to choose a customer, which covers the "no customer" value.
    QLabel *adi = QwUI::etiket(QStringLiteral("cari"), ad.isEmpty() ? QStringLiteral("Cari Seçmek İçin Tıklayınız.") : ad);
    adi->setTextFormat(Qt::PlainText);
    mv->addWidget(adi);
    mh->addLayout(mv, 1);
    QToolButton *sil = QwUI::ikonDugmesi(QStringLiteral("cariSilButonu"),
                                         QwEkranIkonu::ikon(QStringLiteral("delete"), QColor(0xE5, 0x39, 0x35)),
                                         QStringLiteral("Müşteriyi kaldır"));
    connect(sil, &QToolButton::clicked, this, [this] { cariKaldir(); });
    mh->addWidget(sil);
    v->addWidget(musteri);
    v->addStretch(1);
    qwListeIcerigiKoy(m_liste, m_icerik, icerik, 1);
}

QCoro::Task<void> AjandaYonetimPage::cariSec()
{
    QPointer<AjandaYonetimPage> self(this);
    // This object lives in the coroutine's frame, so it outlasts the wait for the choice made
    // through it.
    BllCariKart cariler;
    auto secim = cariler.cariSecModal(this);
    const std::optional<Json> secilen = co_await std::move(secim);
    // Without a choice, or with one whose LOGICALREF cannot be read, the former customer stays.
    if (!self || !secilen)
        co_return;
    const std::optional<qint64> ref = QevAlan::tamSayiMetinDahil(*secilen, "LOGICALREF");
    if (!ref)
        co_return;
    // Two places change together: m_cari is what the form shows, and CARI_ID in the record is what
    // gets saved.
    m_cari = Json{{"LOGICALREF", *ref}, {"DEFINITION_", toStd(QevAlan::duzMetin(*secilen, "DEFINITION_"))}};
    m_kayit["CARI_ID"] = *ref;
    ciz();
}

void AjandaYonetimPage::cariKaldir()
{
    m_cari = cariYok();
    m_kayit["CARI_ID"] = -1;
    // The delete button that was just clicked is part of the content being replaced, so the redraw
    // waits until its click handler has returned.
    QMetaObject::invokeMethod(this, [this] { ciz(); }, Qt::QueuedConnection);
}

QCoro::Task<void> AjandaYonetimPage::saatSec()
{
    QPointer<AjandaYonetimPage> self(this);
    auto *secici = new SaatSecimi(QTime(m_tarih.time().hour(), m_tarih.time().minute()));
    const Json saat = co_await m_dialogs->showPageInModal(this, secici);
    // A dialog that returns no object leaves the time as it was.
    if (!self || !saat.is_object())
        co_return;
    const std::optional<qint64> h = QevAlan::tamSayi(saat, "saat");
    const std::optional<qint64> m = QevAlan::tamSayi(saat, "dakika");
    // Hours 0 to 23 and minutes 0 to 59 pass; 24:00, for instance, is dropped and the former time
    // stays.
    if (!h || !m || !QTime::isValid(int(*h), int(*m), 0))
        co_return;
    // The date is kept and the seconds become 0, so choosing 9:15 gives 09:15:00 on the same day.
    m_tarih = QDateTime(m_tarih.date(), QTime(int(*h), int(*m), 0));
    ciz();
}

QCoro::Task<void> AjandaYonetimPage::kaydet()
{
    // A second press while a request is pending returns here, so one new note is not posted twice.
    if (m_kaydediliyor || !m_hazir)
        co_return;
    m_kaydediliyor = true;
    QPointer<AjandaYonetimPage> self(this);
    // The two texts are stored as JSON text inside one string field, the form in which
    // AjandaGunDizini::metinler and init read them back. The record around it is then dumped too,
    // so this text travels as an escaped string.
    m_kayit["OZEL_ALAN1"] = m_metinler.dump();
    m_kayit["ISLEM_TARIHI"] = QevDateTime::fromQDateTime(m_tarih).toSqlText();
    Json alanlar = Json::object();
    alanlar["log"] = m_kayit.dump();
    auto istek = m_http->httpPost(QStringLiteral("/DigerIslemler/AjandaKayitEkleGuncelle"), std::move(alanlar));
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    // Cleared before the result is looked at, so after a failure the page stays open with its
    // input and the user can try again.
    m_kaydediliyor = false;
    if (!cevap.basarili()) {
        QevGorev::baslat(m_dialogs->snackBar(QStringLiteral("Uyarı"),
                                             QStringLiteral("İşlem sırasında bir hata ile karşılaşıldı!"), 2000));
        co_return;
    }
    QevGorev::baslat(m_dialogs->snackBar(QStringLiteral("Bilgi"), QStringLiteral("İşlem Başarılı!"), 2000));
    // Closing ends the wait in AjandaPage::ajandaKayitEkleGuncelle, which then reads the notes
    // again and shows the saved one under its day.
    qwSayfayiKapat(this);
}
