/*
 * Shows a column of yes/no dropdowns, each bound to one entry of a system settings group, and
 * keeps no values of its own. The constructor lays out the page and calls ciz(), which reads every
 * entry through SistemAyarSatirlari::oku() and makes one field for it. A choice goes back through
 * yaz() and queues another ciz(), so the fields show what the settings hold, not what was clicked.
 */
#include "aramaparametreleriwidget.h"

#include "ayarlistesi.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "sistemayarsatirlari.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char *const aramaAlanlariGrubu = "ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR";

// The path used for both reading and writing: "ADI" gives
// "ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR.ADI".
std::string aramaAlani(const char *anahtar) { return std::string(aramaAlanlariGrubu) + "." + anahtar; }
} // namespace

AramaParametreleriWidget::AramaParametreleriWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AramaParametreleriWidget"));
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::baslikCubugu(QStringLiteral("Arama Parametreleri")));
    auto *govde = new QWidget;
    m_alanlar = new QVBoxLayout(govde);
    m_alanlar->setContentsMargins(16, 8, 16, 80);
    m_alanlar->setSpacing(4);
    dis->addWidget(govde);
    dis->addStretch(1);
    ciz();

    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    // The button is in no layout: it needs its parent set by hand, resizeEvent() places it and
    // raise() keeps it above the page. The 80 pixel bottom margin of the fields leaves room for
    // it.
    m_onay->setParent(this);
    connect(m_onay, &QToolButton::clicked, this, [this] { SatirPenceresi::kapat(this, Json()); });
    m_onay->raise();
}

std::vector<std::pair<const char *, QString>> AramaParametreleriWidget::secenekler()
{
    return {
        {"ADI", QStringLiteral("Aramada ürün adını dikkate al")},
        {"BARKOD", QStringLiteral("Aramada barkodu dikkate al")},
        {"KODU", QStringLiteral("Aramada kodu dikkate al")},
        {"MIKTAR_KATSAYI", QStringLiteral("Hesaplama değerlerini dikkate al")},
        {"SERILOT_ARAMA_AKTIFLIK", QStringLiteral("Seri-Lot ve varyant aramayı aktif et")},
        {"BULUNAMAZSA_URUN_EKLE", QStringLiteral("Ürün bulunamadıysa eklemeye izin ver")},
    };
}

Json AramaParametreleriWidget::evetHayir()
{
    // The IDs must match the texts "1" and "0" that ciz() passes as start value and compares on a
    // choice.
    return Json::array({Json{{"ID", 1}, {"ADI", "Evet"}}, Json{{"ID", 0}, {"ADI", "Hayır"}}});
}

QwDropdownButtonFormField *AramaParametreleriWidget::alan(const char *anahtar) const
{
    // Relies on ciz() naming each field after its key. Ask again after a choice, since ciz() makes
    // new fields.
    return findChild<QwDropdownButtonFormField *>(QString::fromLatin1(anahtar));
}

void AramaParametreleriWidget::ciz()
{
    AyarListesi::bosalt(m_alanlar);
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    QPointer<AramaParametreleriWidget> ben(this);
    for (const auto &[anahtar, etiket] : secenekler()) {
        const std::string yol = aramaAlani(anahtar);
        QwDropdownButtonFormField::Secenekler s;
        s.dataItemValue = QStringLiteral("ID");
        s.dataItemText = QStringLiteral("ADI");
        s.labelText = etiket;
        auto *ikon = new QLabel;
        ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("abc"), ana, 22).pixmap(22, 22));
        s.prefixIcon = ikon;
        // A missing key, or anything but true, shows "Hayır".
        const bool acik = QevAlan::bayrak(SistemAyarSatirlari::oku(yol)) == true;
        auto *alan = new QwDropdownButtonFormField(
            acik ? QStringLiteral("1") : QStringLiteral("0"), evetHayir(),
            [yol, ben](const QString &deger) {
                // Any other text, an empty one included, leaves the setting untouched.
                if (deger != QLatin1String("1") && deger != QLatin1String("0"))
                    return;
                SistemAyarSatirlari::yaz(yol, deger == QLatin1String("1"));
                // Drawn again once the field's own signal is done.
                QTimer::singleShot(0, ben.data(), [ben] {
                    if (ben)
                        ben->ciz();
                });
            },
            s);
        alan->setObjectName(QString::fromLatin1(anahtar));
        m_alanlar->addWidget(alan);
    }
}

void AramaParametreleriWidget::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A resize can come before the constructor has made the button.
    if (m_onay)
        m_onay->move(width() - m_onay->width() - 16, height() - m_onay->height() - 16);
}
