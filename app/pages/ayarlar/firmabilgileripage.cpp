/*
 * Shows a fixed table of text fields in a scrolling column and ties each one to a key in a group
 * of the system settings map. The constructor builds the frame and the heading once, then
 * yenidenCiz fills the inner layout from the table returned by alanlar. Reading and writing both
 * go through SistemAyarSatirlari, so the page keeps no copy of the texts.
 */
#include "firmabilgileripage.h"

#include "ayarlistesi.h"
#include "classes/static.h"
#include "sistemayarsatirlari.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

FirmaBilgileriPage::FirmaBilgileriPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FirmaBilgileriPage"));
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    // The content follows the width of the view, so the fields scroll only up and down.
    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    kaydirma->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *icerik = new QWidget;
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(0, 0, 0, 16);
    v->setSpacing(0);
    v->addWidget(AyarListesi::baslik(QStringLiteral("business"), Static::getLangData("firma_bilgileri")));
    v->addWidget(QwUI::ayrac());
    // Kept as a member because a redraw empties just this layout; the heading and the divider
    // above it stay.
    m_alanlar = new QVBoxLayout;
    m_alanlar->setContentsMargins(16, 4, 16, 4);
    m_alanlar->setSpacing(6);
    v->addLayout(m_alanlar);
    v->addStretch(1);
    kaydirma->setWidget(icerik);
    dis->addWidget(kaydirma);
    yenidenCiz();
}

std::vector<FirmaBilgileriPage::Alan> FirmaBilgileriPage::alanlar()
{
    // The phone, mail and web fields are short and the other seven are long. Only the logo has a
    // tooltip text. The key also becomes the field's object name, so it must be unique in this
    // table.
    const QString bina = QStringLiteral("business");
    return {
        {"FIRMA_TEL", QStringLiteral("Telefon Numarası"), QStringLiteral("phone"), false, {}},
        {"FIRMA_EPOSTA", QStringLiteral("Mail Adresi"), QStringLiteral("fax"), false, {}},
        {"FIRMA_WEB_ADRES", QStringLiteral("Website Adresi"), QStringLiteral("language"), false, {}},
        {"FIRMA_IBAN_BILGI", QStringLiteral("İban Bilgisi"), bina, true, {}},
        {"FIRMA_LOGO", QStringLiteral("Logo"), QStringLiteral("image"), true, QStringLiteral("Resmi base64'e çeviriniz")},
        {"BORC_BAKIYE_BILDIRIM_SABLONU", QStringLiteral("Borç Bakiye Bildirim Şablonu"), bina, true, {}},
        {"ALACAK_BAKIYE_BILDIRIM_SABLONU", QStringLiteral("Alacak Bakiye Bildirim Şablonu"), bina, true, {}},
        {"VADE_BILDIRIM_SABLONU", QStringLiteral("Vade Bildirim Şablonu"), bina, true, {}},
        {"KAPANMAYAN_FATURA_BILDIRIM_SABLONU", QStringLiteral("Kapanmayan Fatura Bildirim Şablonu"), bina, true, {}},
        {"CARI_HAREKET_BILDIRIM_SABLONU", QStringLiteral("Cari Hareket Bildirim Şablonu"), bina, true, {}},
    };
}

QWidget *FirmaBilgileriPage::getTextBox(const QString &ikon, const char *anahtar, const QString &etiket,
                                        const QString &hintText, bool uzunYazi)
{
    // The dotted path addresses a key inside a group: FIRMA_TEL becomes
    // "FIRMA_BILGILERI.FIRMA_TEL", which is split again at its first dot when read or written.
    const std::string yol = std::string("FIRMA_BILGILERI.") + anahtar;
    QwInputFieldV2::Secenekler s;
    s.formDesign = true;
    // A missing key or one that holds nothing shows empty.
    s.initialValue = SistemAyarSatirlari::gosterim(SistemAyarSatirlari::oku(yol));
    auto *etiketi = new QLabel(etiket);
    etiketi->setStyleSheet(QStringLiteral("color:#616161;font-size:13px;"));
    s.label = etiketi;
    auto *simge = new QLabel;
    simge->setObjectName(QStringLiteral("ikon"));
    simge->setPixmap(QwEkranIkonu::ikon(ikon, QColor::fromRgba(Static::renkGetir().value), 22).pixmap(22, 22));
    simge->setToolTip(hintText);
    s.prefixIcon = simge;
    if (uzunYazi) {
        s.minLines = 3;
        s.maxLines = 6;
    }
    // The path is captured by value because the callback runs long after this method has returned.
    // An edit does not trigger a redraw, which would replace the field while the user is typing in
    // it.
    s.onChanged = [yol](const QString &t) { SistemAyarSatirlari::yaz(yol, toStd(t)); };
    auto *alan = new QwInputFieldV2(s);
    alan->setObjectName(QString::fromLatin1(anahtar));
    return alan;
}

void FirmaBilgileriPage::yenidenCiz()
{
    // The old fields must go first, or each redraw would add another ten below them.
    AyarListesi::bosalt(m_alanlar);
    for (const Alan &a : alanlar())
        m_alanlar->addWidget(getTextBox(a.ikon, a.anahtar, a.etiket, a.ipucu, a.uzun));
}
