/*
 * Gathers the management tiles as JSON maps of title, icon and page and lays them out as cards,
 * three to a row. yonetimSayfalar joins a fixed set with the sub-pages Yetki returns for the
 * management page; the constructor then keeps only tiles whose page has a route. A click builds
 * the page from its route and pushes it. m_kartlar and m_kutucuklar grow together, so one index
 * names a card and its tile in both.
 */
#include "yonetimanasayfapage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "classes/statictablolar.h"
#include "classes/yetki.h"
#include "ui/qwekranikonu.h"
#include "ui/qwikon.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsmallcard.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QFile>
#include <QGridLayout>
#include <QScrollArea>

namespace {

Json kutucuk(const QString &baslik, const Json &ikon, const char *sayfa)
{
    return Json{{"TITLE", toStd(baslik)}, {"ICON", ikon}, {"PAGE", sayfa}};
}

// The icon of a tile: a glyph of the icon set, an icon drawn by name, else the page icon.
QIcon ikonu(const Json &ikon)
{
    // A text is the name of a drawn icon, as the fixed tiles use. Any other value is resolved to
    // an icon file, and when that gives no path or the file is not there, the general page icon
    // stands in.
    if (ikon.is_string())
        return QwEkranIkonu::ikon(toQString(ikon.get<std::string>()), QwTema::anaRenk(), QwSmallCard::ikonBoyu);
    const QString yol = StaticTablolar::ikonKaynagi(ikon);
    if (!yol.isEmpty() && QFile::exists(yol))
        return QwIkon::renkliIkon(QIcon(yol), QwSmallCard::ikonBoyu, QwTema::anaRenk());
    return QwEkranIkonu::ikon(QStringLiteral("pages"), QwTema::anaRenk(), QwSmallCard::ikonBoyu);
}

} // namespace

Json YonetimAnasayfaPage::yonetimSayfalar()
{
    Json l = Json::array({kutucuk(Static::getLangData("doviz_islemleri"), "money", "DovizYonetimiPage"),
                          kutucuk(Static::getLangData("PersonelYonetimiPage"), "supervised_user_circle", "PersonellerPage"),
                          kutucuk(Static::getLangData("yazici_tasarimlari"), "print", "YaziciTasarimlariPage"),
                          kutucuk(Static::getLangData("kategori_yonetimi"), "category", "KategoriYonetimiPage"),
                          kutucuk(Static::getLangData("rota_duzenle"), "alt_route", "RotaDuzenlePage"),
                          kutucuk(Static::getLangData("duyuru_haber_yonetim"), "text_snippet", "DuyuruHaberYonetimiPage")});
    const Json sayfalar = Yetki::menuGetirParentID(yonetimSayfasi);
    // The notification tile is added only when the campaign list is among the sub-pages. A row
    // without PAGE_COMPONENT yields an empty optional, which equals no text and so does not match.
    const bool kampanya = std::any_of(sayfalar.begin(), sayfalar.end(), [](const Json &s) {
        return QevAlan::metin(s, "PAGE_COMPONENT") == std::string("KampanyaListesiPage");
    });
    if (kampanya)
        l.push_back(kutucuk(Static::getLangData("BildirimYonetimiPage"), "notifications_active", "BildirimYonetimiPage"));
    for (const Json &s : sayfalar) {
        // The icon name is settled on the shared row of the page list (a missing ionic
        // name takes the other one there).
        Json glyph;
        // Both ids have to agree, so page 12 under parent 3 is not taken for page 12 under parent
        // 5. The loop goes by reference because sayfaIkonu works on the shared row itself, not on
        // a copy. Without a match glyph stays null.
        for (Json &paylasilan : Yetki::sayfalar())
            if (QevAlan::deger(paylasilan, "PAGE_ID") == QevAlan::deger(s, "PAGE_ID")
                && QevAlan::deger(paylasilan, "PARENT_PAGE_ID") == QevAlan::deger(s, "PARENT_PAGE_ID")) {
                glyph = Static::sayfaIkonu(paylasilan, true);
                break;
            }
        Json t = Json{{"TITLE", QevAlan::deger(s, "PAGE_NAME")}, {"ICON", glyph}, {"PAGE", QevAlan::deger(s, "PAGE_COMPONENT")}};
        l.push_back(std::move(t));
    }
    return l;
}

YonetimAnasayfaPage::YonetimAnasayfaPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("YonetimAnasayfaPage"));
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("_YonetimPage")));
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *ic = new QWidget;
    auto *izgara = new QGridLayout(ic);
    izgara->setContentsMargins(12, 12, 12, 12);
    izgara->setSpacing(8);
    const std::vector<QString> rotalar = QwSayfaTablosu::rotaTablosu();
    for (const Json &k : yonetimSayfalar()) {
        const QString rota = QStringLiteral("/") + QevAlan::duzMetin(k, "PAGE");
        // A tile for "RotaDuzenlePage" needs the route "/RotaDuzenlePage". One without a route is
        // dropped before it takes a place in the grid, so it leaves no gap between the cards.
        if (std::find(rotalar.begin(), rotalar.end(), rota) == rotalar.end())
            continue;
        auto *kart = new QwSmallCard(QevAlan::duzMetin(k, "TITLE"), ikonu(QevAlan::deger(k, "ICON")), QwTema::anaRenk(),
                                     [this, rota](const QString &) {
                                         // The page is made at the click, not with the card, so
                                         // each click starts with a new one. A route that yields
                                         // no page does nothing.
                                         if (QWidget *sayfa = QwSayfaTablosu::rotaSayfasi(rota))
                                             [[maybe_unused]] auto g = Ortak::navPush(this, sayfa);
                                     });
        kart->setObjectName(QevAlan::duzMetin(k, "PAGE"));
        kart->setFixedHeight(130);
        // Taken before the card is appended, so it is the card's own index: the fifth card has 4
        // and lands in row 1, column 1.
        const int i = int(m_kartlar.size());
        izgara->addWidget(kart, i / 3, i % 3);
        m_kartlar.push_back(kart);
        m_kutucuklar.push_back(k);
    }
    // Spare height goes to an empty row below the cards, which keeps them at the top. Seven cards
    // fill rows 0 to 2 and row 3 stretches; six fill rows 0 and 1, and again row 3 stretches, with
    // row 2 empty.
    izgara->setRowStretch(int(m_kartlar.size()) / 3 + 1, 1);
    // Equal stretch on all three columns keeps the cards' share of the width even when fewer than
    // three are shown.
    for (int c = 0; c < 3; ++c)
        izgara->setColumnStretch(c, 1);
    alan->setWidget(ic);
    dis->addWidget(alan, 1);
}

YonetimAnasayfaPage::~YonetimAnasayfaPage() = default;

QwSmallCard *YonetimAnasayfaPage::kart(int i) const
{
    // The sign is tested before the conversion to size_t, where a negative index would wrap round
    // to a huge one. Indexes outside the list give null, and with no cards every index does.
    return i >= 0 && size_t(i) < m_kartlar.size() ? m_kartlar[size_t(i)] : nullptr;
}
