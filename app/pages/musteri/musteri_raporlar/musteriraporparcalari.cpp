/*
 * Reworks the common page title bar so that a second line fits under the title, and turns an array
 * of currency totals into rows of cards. Neither function keeps any state; the cards' container is
 * returned without a parent, so the caller has to place it in a layout.
 */
#include "musteriraporparcalari.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsmallcard.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QWidget *MusteriRaporParcalari::baslik(QWidget *sayfa, const QString &metin, const QString &alt, QHBoxLayout **satir)
{
    QLabel *baslikEtiketi = nullptr;
    QWidget *bar = QwUI::sayfaBasligi(sayfa, metin, &baslikEtiketi);
    auto *altEtiket = new QLabel(alt, bar);
    altEtiket->setObjectName(QStringLiteral("altBaslik"));
    // Plain text keeps a customer title with characters such as `<` or `&` from being read as
    // markup.
    altEtiket->setTextFormat(Qt::PlainText);
    altEtiket->setStyleSheet(QStringLiteral("color:rgba(255,255,255,0.8);font-size:12px;font-weight:300;"));
    auto *h = qobject_cast<QHBoxLayout *>(bar->layout());
    if (h && baslikEtiketi) {
        // The position is taken before the title leaves the row, so the two-line column lands in
        // the same place between the bar's other items. Removing the label from the layout does
        // not delete it; it stays a child of the bar.
        const int yer = h->indexOf(baslikEtiketi);
        auto *ikiSatir = new QVBoxLayout;
        ikiSatir->setSpacing(0);
        h->removeWidget(baslikEtiketi);
        ikiSatir->addWidget(baslikEtiketi);
        ikiSatir->addWidget(altEtiket);
        h->insertLayout(yer, ikiSatir, 1);
    }
    // The caller receives null here when the bar's layout is not a horizontal box.
    if (satir)
        *satir = h;
    return bar;
}

QWidget *MusteriRaporParcalari::toplamKartlari(const Json &toplamlar)
{
    auto *kutu = new QWidget;
    kutu->setObjectName(QStringLiteral("toplamKartlari"));
    auto *v = new QVBoxLayout(kutu);
    v->setContentsMargins(8, 4, 8, 4);
    v->setSpacing(6);
    // Input that is not a list gives an empty container rather than null, so the caller can add
    // the result unconditionally.
    if (!toplamlar.is_array())
        return kutu;
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    const QColor yesil(0x4C, 0xAF, 0x50), kirmizi(0xF4, 0x43, 0x36);
    for (const Json &t : toplamlar) {
        const QString simge = QStringLiteral(" (") + QevAlan::duzMetin(t, "DovizSimge") + QLatin1Char(')');
        // Where the formatter yields nothing for the stored value, the card shows a formatted
        // zero.
        auto para = [&t](const char *k) { return Ortak::formatMoney(QevAlan::deger(t, k)).value_or(Ortak::formatMoney(0.0)); };
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("toplamSatiri"));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        auto kart = [h](const QString &ad, const QString &tutar, const QString &etiket, const QColor &renk) {
            auto *k = new QwSmallCard(tutar, QwEkranIkonu::ikon(QStringLiteral("money"), renk), renk, {}, etiket);
            k->setObjectName(ad);
            h->addWidget(k, 1);
        };
        kart(QStringLiteral("borcKarti"), para("Borc"), Static::getLangData("borc") + simge, yesil);
        kart(QStringLiteral("alacakKarti"), para("Alacak"), Static::getLangData("alacak") + simge, kirmizi);
        kart(QStringLiteral("bakiyeKarti"), para("ToplamBakiye") + QLatin1Char(' ') + QevAlan::duzMetin(t, "BorcAlacakBilgi"),
             Static::getLangData("bakiye") + simge, ana);
        v->addWidget(satir);
    }
    return kutu;
}
