/*
 * Builds one drop-down per entry of satirlar(), all over the same two choices, and ties each to
 * its own key in the system settings map. The stored number is turned into text for the drop-down,
 * and the picked text is parsed back into a number before it is written. Since each pick is stored
 * at once, the check button closes the page with a null result. That button floats over the
 * scrolling fields, and resizeEvent keeps it in its corner.
 */
#include "tahsilatodemegonderimsekliwidget.h"

#include "classes/qevalan.h"
#include "classes/static.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "sistemayarsatirlari.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Joined to a row's key with a point, as in "TAHSILAT_ODEME_GONDERIM_SEKLI.NAKIT_ODEME", so reads
// and writes touch one entry and the group's other keys stay.
const char *const gonderimSekliGrubu = "TAHSILAT_ODEME_GONDERIM_SEKLI";
} // namespace

TahsilatOdemeGonderimSekliWidget::TahsilatOdemeGonderimSekliWidget(QWidget *parent)
    : QWidget(parent), m_secenekler(secenekler())
{
    setObjectName(QStringLiteral("TahsilatOdemeGonderimSekliWidget"));
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::baslikCubugu(QString::fromUtf8("Tahsilat-ödeme gönderim şekli")));
    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto *govde = new QWidget;
    auto *alanlar = new QVBoxLayout(govde);
    // The 80 at the bottom lets the last field scroll clear of the floating check button.
    alanlar->setContentsMargins(16, 8, 16, 80);
    alanlar->setSpacing(4);
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    for (const Satir &s : satirlar()) {
        const std::string yol = std::string(gonderimSekliGrubu) + "." + s.anahtar;
        QwDropdownButtonFormField::Secenekler ds;
        ds.dataItemValue = QStringLiteral("ID");
        ds.dataItemText = QStringLiteral("ADI");
        ds.labelText = s.etiket;
        auto *ikon = new QLabel;
        ikon->setObjectName(QStringLiteral("ikon"));
        ikon->setPixmap(QwEkranIkonu::ikon(QString::fromLatin1(s.ikon), s.odeme ? QColor(0xE5, 0x39, 0x35) : ana, 22)
                            .pixmap(22, 22));
        ds.prefixIcon = ikon;
        // A missing key counts as the save reads it: a real transaction.
        const Json &deger = SistemAyarSatirlari::oku(yol);
        // The drop-down compares text, so a stored 0 becomes "0" and shows "Öneri". The "1" for a
        // missing key is only handed to the field here, not written to the map.
        const QString secili = deger.is_null() ? QStringLiteral("1") : SistemAyarSatirlari::gosterim(deger);
        auto *alan = new QwDropdownButtonFormField(
            secili, m_secenekler,
            [yol](const QString &metin) {
                // Text that is no whole number, the empty text included, leaves the stored value
                // alone. The path is captured by value because this callback outlives the loop
                // pass that built it.
                bool tamam = false;
                const int d = metin.toInt(&tamam);
                if (tamam)
                    SistemAyarSatirlari::yaz(yol, d);
            },
            ds);
        alan->setObjectName(QString::fromLatin1(s.anahtar));
        alanlar->addWidget(alan);
    }
    alanlar->addStretch(1);
    kaydirma->setWidget(govde);
    dis->addWidget(kaydirma, 1);

    // The button is a direct child of the page and in no layout, so it needs raising above the
    // scroll area and placing by hand.
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    m_onay->setParent(this);
    connect(m_onay, &QToolButton::clicked, this, [this] { SatirPenceresi::kapat(this, Json()); });
    m_onay->raise();
}

std::vector<TahsilatOdemeGonderimSekliWidget::Satir> TahsilatOdemeGonderimSekliWidget::satirlar()
{
    return {
        {"NAKIT_TAHSILAT", QStringLiteral("Nakit tahsilat"), "money", false},
        {"NAKIT_ODEME", QString::fromUtf8("Nakit ödeme"), "money", true},
        {"KREDI_TAHSILAT", QStringLiteral("Kredi tahsilat"), "credit_card", false},
        {"KREDI_ODEME", QString::fromUtf8("Kredi ödeme"), "credit_card", true},
        {"CEK_TAHSILAT", QString::fromUtf8("Çek tahsilat"), "description", false},
        {"SENET_TAHSILAT", QStringLiteral("Senet tahsilat"), "description", false},
    };
}

Json TahsilatOdemeGonderimSekliWidget::secenekler()
{
    return Json::array({Json{{"ADI", "Öneri"}, {"ID", 0}}, Json{{"ADI", "Gerçek"}, {"ID", 1}}});
}

// Finds the field by the object name the constructor gave it, which is the row's key without the
// group; null for a key that has no row.
QwDropdownButtonFormField *TahsilatOdemeGonderimSekliWidget::alan(const char *anahtar) const
{
    return findChild<QwDropdownButtonFormField *>(QString::fromLatin1(anahtar));
}

void TahsilatOdemeGonderimSekliWidget::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Keeps 16 pixels free to the right and below: on a page 400 wide, a button 56 wide starts at
    // 400 - 56 - 16 = 328. The pointer is null until the constructor has made the button.
    if (m_onay)
        m_onay->move(width() - m_onay->width() - 16, height() - m_onay->height() - 16);
}
