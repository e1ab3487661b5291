/*
 * Builds the tile menu of the dispatch pages from the user's page list. kutular() collects the
 * entries once at construction, the constructor turns each into a card, and a tap hands the card's
 * own copy of its entry to ac(), which opens the route. Entries are plain JSON maps, so a fixed
 * tile and one from the page list take the same path.
 */
#include "sevkislemlerianasayfapage.h"

#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/qevrotalar.h"
#include "classes/static.h"
#include "classes/statictablolar.h"
#include "classes/yetki.h"
#include "ui/qwikon.h"
#include "ui/qwsmallcard.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr qint64 kSevkMenuGizliSayfa = 4223;
constexpr int kSevkMenuKutuYuksekligi = 130;

} // namespace

Json SevkIslemleriAnasayfaPage::kutular()
{
    Json l = Json::array();
    const Json sevk = Yetki::menuGetirPageComponent("SevkIslemleriPage");
    // Without a readable PAGE_ID of the parent entry no child is looked up, and only the fixed
    // tile below remains. A child lacking its own PAGE_ID is kept, as none differs from the hidden
    // number.
    if (const auto id = QevAlan::tamSayiMetinDahil(sevk, "PAGE_ID"))
        for (const Json &alt : Yetki::menuGetirParentID(*id))
            if (QevAlan::tamSayiMetinDahil(alt, "PAGE_ID") != kSevkMenuGizliSayfa)
                l.push_back(alt);
    l.push_back(Json{{"PAGE_COMPONENT", "KarsilanacakTalepFisleriPage"},
                     {"PAGE_NAME", "Ambar transferi karşıla"},
                     {"PAGE_FA_ICON", "fa fa-train"}});
    return l;
}

SevkIslemleriAnasayfaPage::SevkIslemleriAnasayfaPage(QWidget *parent) : QWidget(parent), m_girdiler(kutular())
{
    setObjectName(QStringLiteral("SevkIslemleriAnasayfaPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("kontrollu_sevkiyat")));
    QGridLayout *g = nullptr;
    QScrollArea *alan = QwUI::kutuIzgarasi(g);
    // Taken by reference, because the icon lookup may write the icon it chose back into the entry.
    for (Json &girdi : m_girdiler) {
        // The icon of PAGE_ION_ICON, else of PAGE_FA_ICON (then kept as the former).
        const Json glif = Static::sayfaIkonu(girdi, false);
        const bool cikis = QevAlan::duzMetin(girdi, "PAGE_COMPONENT") == QLatin1String("giris");
        const QColor renk = cikis ? QColor(Qt::red) : QwTema::anaRenk();
        const QString yol = glif.is_null() ? QString() : StaticTablolar::ikonKaynagi(glif);
        // A missing path or file gives an empty icon; the tile is still made, and its "ikonVar"
        // property is then false.
        const QIcon ikon = !yol.isEmpty() && QFile::exists(yol)
                               ? QwIkon::renkliIkon(QIcon(yol), QwSmallCard::ikonBoyu, renk)
                               : QIcon();
        // The tap handler keeps its own copy, taken after the icon step, and so does not depend on
        // the loop's reference.
        const Json hedef = girdi;
        auto *kart = new QwSmallCard(QevAlan::duzMetin(girdi, "PAGE_NAME"), ikon, renk,
                                     [this, hedef](const QString &) { ac(hedef); });
        kart->setObjectName(QStringLiteral("kart_") + QevAlan::duzMetin(girdi, "PAGE_COMPONENT"));
        kart->setProperty("ikonVar", !ikon.isNull());
        kart->titleLabel()->setWordWrap(false);
        kart->titleLabel()->setStyleSheet(QStringLiteral("font-size:12pt;font-weight:600;"));
        kart->setFixedHeight(kSevkMenuKutuYuksekligi);
        QwUI::kutuEkle(g, kart);
    }
    v->addWidget(alan, 1);
}

QList<QwSmallCard *> SevkIslemleriAnasayfaPage::kartlar() const
{
    return findChildren<QwSmallCard *>();
}

void SevkIslemleriAnasayfaPage::ac(const Json &girdi)
{
    // The navigation is started as a task of its own, so the tap returns without waiting for the
    // opened page to close.
    QevGorev::baslat(QevRotalar::pushNamed(QStringLiteral("/") + QevAlan::duzMetin(girdi, "PAGE_COMPONENT")));
}
