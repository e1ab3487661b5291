/*
 * Builds a menu of tiles from one fixed table, so adding or reordering a screen means changing
 * only that table. The constructor walks it once, makes a card for each entry and gives it a click
 * handler that navigates by name. Nothing is loaded and no state is kept afterwards; the cards are
 * found again through the widget tree.
 */
#include "sevkvedagitimpage.h"

#include "classes/qevgorev.h"
#include "classes/qevrotalar.h"
#include "classes/static.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsmallcard.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// The table's order is the order of the tiles. Each page name serves three times: "AracTanimiPage"
// is the language key of the title, the route "/AracTanimiPage" and the object name
// "kart_AracTanimiPage".
const std::vector<SevkveDagitimPage::Girdi> &SevkveDagitimPage::girdiler()
{
    static const std::vector<Girdi> g{
        {"DagitimEmriPage", "pages"},
        {"TeslimatListesiPage", "file_copy"},
        {"MusteriDagilimiPage", "groups"},
        {"UrunToplamaPage", "production_quantity_limits"},
        {"AracYuklemePage", "local_shipping_outline"},
        {"UrunTeslimatPage", "delivery_dining"},
        {"AracTanimiPage", "local_shipping"},
        {"DagitimRotasiPage", "map"},
        {"SoforBilgileriPage", "person"},
        {"AracKonumPage", "location_on"},
    };
    return g;
}

SevkveDagitimPage::SevkveDagitimPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SevkveDagitimPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("SevkVeDagitimPage")));
    QGridLayout *g = nullptr;
    // The call sets the grid pointer as well as returning the scroll area, so it must come before
    // any card is added.
    QScrollArea *alan = QwUI::kutuIzgarasi(g);
    const QColor renk = QwTema::anaRenk();
    for (const Girdi &girdi : girdiler()) {
        const QString sayfa = QString::fromLatin1(girdi.sayfa);
        const QIcon ikon = QwEkranIkonu::ikon(QString::fromLatin1(girdi.ikon), renk, QwSmallCard::ikonBoyu);
        // The name is captured by value because the click comes long after this loop's variable
        // has gone.
        auto *kart = new QwSmallCard(Static::getLangData(sayfa), ikon, renk, [sayfa](const QString &) {
            QevGorev::baslat(QevRotalar::pushNamed(QStringLiteral("/") + sayfa));
        });
        kart->setObjectName(QStringLiteral("kart_") + sayfa);
        kart->titleLabel()->setWordWrap(true);
        kart->titleLabel()->setAlignment(Qt::AlignCenter);
        kart->titleLabel()->setStyleSheet(QStringLiteral("font-weight:bold;"));
        // At most two lines of the title.
        kart->titleLabel()->setMaximumHeight(kart->titleLabel()->fontMetrics().lineSpacing() * 2 + 2);
        kart->setFixedHeight(kutuYuksekligi);
        QwUI::kutuEkle(g, kart);
    }
    v->addWidget(alan, 1);
}

QList<QwSmallCard *> SevkveDagitimPage::kartlar() const { return findChildren<QwSmallCard *>(); }
