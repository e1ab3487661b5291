/*
 * Edits one delivery address of a customer through a form laid out from a field table. Each input
 * writes into the shared M_SHIPINFO as the user types, and saving adds the customer's reference
 * and sends a copy. A caller that passed its own address therefore sees the edits at once, even if
 * they are never saved. argumanlardan() avoids that by reading a record of its own from the
 * argument map.
 */
#include "musterisevkadresiekleguncellepage.h"

#include "business/bllsevkadresleri.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwinputfield.h"
#include "ui/qwui.h"
#include "ui/qwtextcontroller.h"

#include <QDebug>
#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// Each entry holds the label, the column, the grid row and the width in twelfths. The widths of
// one grid row add up to 12, as in 3 + 9 or 4 + 4 + 4. Entries of the same row must stand together
// and the highest row last: the constructor starts again at the left whenever the row changes and
// takes the last entry for the bottom.
const std::vector<MusteriSevkAdresiEkleGuncellePage::Alan> &MusteriSevkAdresiEkleGuncellePage::alanlar()
{
    static const std::vector<Alan> a = {
        {"Kodu", "CODE", 0, 3},           {"Açıklama", "NAME", 0, 9},
        {"Unvan", "TITLE", 1, 12},        {"Adres 1", "ADDR1", 2, 12},
        {"Adres 2", "ADDR2", 3, 12},      {"Semt", "DISTRICT", 4, 4},
        {"İlçe", "TOWN", 4, 4},           {"İl", "CITY", 4, 4},
        {"Ülke", "COUNTRY", 5, 12},       {"Vergi Dairesi", "TAXOFFICE", 6, 6},
        {"Vergi Numarası", "TAXNR", 6, 6}, {"e-Mail", "EMAILADDR", 7, 4},
        {"Telefon", "TELNRS1", 7, 4},     {"Posta kodu", "POSTCODE", 7, 4},
    };
    return a;
}

// A null address starts an empty record, which is how a new one is entered.
MusteriSevkAdresiEkleGuncellePage::MusteriSevkAdresiEkleGuncellePage(std::shared_ptr<M_SHIPINFO> adres, M_CLCARD kart,
                                                                     QWidget *parent)
    : QWidget(parent), m_adres(adres ? std::move(adres) : std::make_shared<M_SHIPINFO>()), m_kart(std::move(kart)),
      m_bll(std::make_shared<BllSevkAdresleri>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("MusteriSevkAdresiEkleGuncellePage"));
    setMinimumSize(400, 560);
    auto *dis = QwUI::beyazSayfa(this);
    m_kaydet = SatirPenceresi::onayButonu(QStringLiteral("kaydetButonu"), false);
    connect(m_kaydet, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = sevkAdresiEkleGuncelle(); });
    dis->addWidget(SatirPenceresi::baslikCubugu(this, QStringLiteral("Sevk Adresi"), m_kaydet));

    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *izgara = new QGridLayout(icerik);
    izgara->setContentsMargins(12, 12, 12, 12);
    izgara->setHorizontalSpacing(8);
    izgara->setVerticalSpacing(10);
    // Equal stretch makes the twelve columns equally wide, so a field's share of the width follows
    // its pay.
    for (int i = 0; i < 12; ++i)
        izgara->setColumnStretch(i, 1);
    int sutun = 0, oncekiSatir = -1;
    for (const Alan &a : alanlar()) {
        // Row 4 puts DISTRICT at column 0, TOWN at 4 and CITY at 8; COUNTRY, in row 5, begins at 0
        // again.
        if (a.satir != oncekiSatir) {
            sutun = 0;
            oncekiSatir = a.satir;
        }
        const std::string kolon = a.kolon;
        QwInputField::Secenekler s;
        s.controller = new QwTextController(QevAlan::duzMetin(m_adres->get(kolon)), this);
        s.labeltext = QString::fromUtf8(a.etiket);
        // Emptying an input stores an empty text, not null. A column that is never edited keeps
        // the value and type it came with.
        s.onChange = [this, kolon](const QString &t) { m_adres->set(kolon, toStd(t)); };
        auto *f = new QwInputField(s);
        // alan() finds the input by this name, so it must stay equal to the column.
        f->setObjectName(QString::fromLatin1(a.kolon));
        izgara->addWidget(f, a.satir, sutun, 1, a.pay);
        sutun += a.pay;
    }
    // The last fields are in row 7, so the empty row 8 takes the spare height and the inputs keep
    // together at the top.
    izgara->setRowStretch(alanlar().back().satir + 1, 1);
    kaydirma->setWidget(icerik);
    dis->addWidget(kaydirma, 1);
}

MusteriSevkAdresiEkleGuncellePage::~MusteriSevkAdresiEkleGuncellePage() = default;

// Returns null when there is no readable customer or when the address map cannot be read, so the
// caller has to test the result. An address that is missing or not a map is no failure: it opens
// the form for a new one.
MusteriSevkAdresiEkleGuncellePage *MusteriSevkAdresiEkleGuncellePage::argumanlardan(const Json &a)
{
    const std::optional<M_CLCARD> kart = SatirPenceresi::cari(QevAlan::deger(a, "cari"));
    if (!kart)
        return nullptr;
    std::shared_ptr<M_SHIPINFO> adres;
    const Json &harita = QevAlan::deger(a, "adres");
    if (harita.is_object()) {
        auto okunan = M_SHIPINFO::fromJson(harita);
        if (!okunan) {
            qWarning().noquote() << "Sevk adresi okunamadı:" << okunan.error();
            return nullptr;
        }
        adres = std::make_shared<M_SHIPINFO>(*okunan);
    }
    return new MusteriSevkAdresiEkleGuncellePage(std::move(adres), *kart);
}

QwInputField *MusteriSevkAdresiEkleGuncellePage::alan(const QString &kolon) const
{
    return findChild<QwInputField *>(kolon);
}

QCoro::Task<void> MusteriSevkAdresiEkleGuncellePage::sevkAdresiEkleGuncelle()
{
    if (m_kaydediliyor)
        co_return;
    QPointer<MusteriSevkAdresiEkleGuncellePage> ben(this);
    // Only the code and the name are required. The test comes before the record is completed, so a
    // refused save leaves it unchanged.
    if (QevAlan::duzMetin(m_adres->get("CODE")).isEmpty() || QevAlan::duzMetin(m_adres->get("NAME")).isEmpty()) {
        [[maybe_unused]] auto g =
            m_dialogs->snackBar(QStringLiteral("Uyarı"), QStringLiteral("Lütfen Eksik Alanları Doldurunuz."), 1000);
        co_return;
    }
    // Overwrites whatever reference the address carried: it is saved under the customer this page
    // was opened for.
    m_adres->set("CLIENTREF", m_kart.get("LOGICALREF"));
    // A new address goes out with 0 in place of null; an existing one keeps its number.
    if (m_adres->isNull("LOGICALREF"))
        m_adres->set("LOGICALREF", 0);
    // Nothing is awaited between the test at the top and this line, so a second press cannot start
    // another save.
    m_kaydediliyor = true;
    auto bll = m_bll;
    // The inputs go on writing to m_adres during the wait; the copy fixes what is sent.
    const M_SHIPINFO gonderilecek = *m_adres;
    auto kayit = bll->sevkAdresiEkleGuncelle(gonderilecek);
    const int kod = co_await std::move(kayit);
    if (!ben)
        co_return;
    m_kaydediliyor = false;
    // Only 1 counts as saved; every other code ends in the error message below.
    if (kod == 1) {
        SatirPenceresi::kapat(this, Json());
        co_return;
    }
    // The form stays with what was typed; the user may save again or leave.
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    // The dialog service is the coroutine's own, since m_dialogs would go with the page if that
    // were closed while the message is open. The flag is already reset, so saving again is
    // possible.
    co_await dialogs->islemdeHataOlustu();
}
