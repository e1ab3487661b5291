/*
 * Decides which approvals the signed-in user may do and shows a tile for each. The constructor
 * asks for the list of tiles once and keeps it; the tiles on screen and the later lookup of them
 * both follow that list. A click carries the page's class name to the page table, and the page
 * made there is pushed on the navigator.
 */
#include "onaylamapage.h"

#include "classes/ortak.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsmallcard.h"
#include "ui/qwui.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kKutuYuksekligi = 100;
} // namespace

// Either condition is enough: a user of type 1 passes even when the named right is not set.
bool OnaylamaPage::onayYetkisi(const char *hak)
{
    return Yetki::hakVar("BELGE_YETKI", hak) || Yetki::yetkiTuru() == 1;
}

// The order of the tests is the order of the tiles, and a user without a right gets an empty list.
std::vector<OnaylamaPage::Kutu> OnaylamaPage::kutulariKur()
{
    std::vector<Kutu> k;
    if (onayYetkisi("SIPARIS_ONAYLAMA"))
        k.push_back({QStringLiteral("SiparisOnaylamaPage"), QStringLiteral("Sipariş"), QStringLiteral("receipt"),
                     QColor(0x21, 0x96, 0xF3)});
    if (onayYetkisi("TRANSFER_ONAYLAMA"))
        k.push_back({QStringLiteral("TransferOnaylamaPage"), QStringLiteral("Transfer"),
                     QStringLiteral("compare_arrows"), QColor(0xFF, 0x98, 0x00)});
    if (onayYetkisi("TAHSILAT_ONAYLAMA"))
        k.push_back({QStringLiteral("TahsilatOnaylamaPage"), QStringLiteral("Tahsilat"), QStringLiteral("money"),
                     QColor(0xF4, 0x43, 0x36)});
    return k;
}

OnaylamaPage::OnaylamaPage(QWidget *parent) : QWidget(parent), m_kutular(kutulariKur())
{
    setObjectName(QStringLiteral("OnaylamaPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Onaylama")));
    QGridLayout *g = nullptr;
    QScrollArea *alan = QwUI::kutuIzgarasi(g, 8, 8);
    for (const Kutu &k : m_kutular) {
        const QString sayfa = k.sayfa;
        auto *kart = new QwSmallCard(k.ad, QwEkranIkonu::ikon(k.ikon, k.renk, QwSmallCard::ikonBoyu), k.renk,
                                     [this, sayfa](const QString &) { ac(sayfa); });
        // kartlar() finds the tile again by this name, so both must build it the same way.
        kart->setObjectName(QStringLiteral("kart_") + k.sayfa);
        kart->setFixedHeight(kKutuYuksekligi);
        QwUI::kutuEkle(g, kart);
    }
    v->addWidget(alan, 1);
}

QList<QwSmallCard *> OnaylamaPage::kartlar() const
{
    QList<QwSmallCard *> l;
    for (const Kutu &k : m_kutular)
        if (auto *c = findChild<QwSmallCard *>(QStringLiteral("kart_") + k.sayfa))
            l << c;
    return l;
}

// When the table gives no page for the name, the click does nothing.
void OnaylamaPage::ac(const QString &sayfa)
{
    // Nothing is refreshed when the approval screen closes.
    if (QWidget *w = QwSayfaTablosu::sayfa(sayfa))
        [[maybe_unused]] auto t = Ortak::navPush(this, w);
}
