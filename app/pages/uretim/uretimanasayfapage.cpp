/*
 * Builds a grid of tiles from m_kutular and opens the page named in a tile's ROUTE when it is
 * tapped. The constructor adds the fixed tiles, and the first showEvent() appends those that
 * depend on rights. kartEkle() makes the card for one entry and ties it to the entry's index,
 * which ac() later uses to look up the route. Entries are therefore only appended: removing or
 * reordering them would make existing cards open the wrong page.
 */
#include "uretimanasayfapage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsmallcard.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

Json kutu(const QString &ad, const char *ikon, const char *sayfa)
{
    return Json{{"NAME", toStd(ad)}, {"ICON", ikon}, {"ROUTE", sayfa}};
}

} // namespace

UretimAnasayfaPage::UretimAnasayfaPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UretimAnasayfaPage"));
    // The six fixed tiles, translated now; the two that hang on rights follow when shown.
    m_kutular.push_back(kutu(Static::getLangData("receteler"), "receipt_long", "UretimReceteleriPage"));
    m_kutular.push_back(kutu(Static::getLangData("satis_bazli_uretim"), "shopping_basket", "UretimSatistanPage"));
    m_kutular.push_back(kutu(Static::getLangData("uretim_raporlari"), "bar_chart", "UretimRaporlariPage"));
    m_kutular.push_back(kutu(Static::getLangData("toplu_uretim"), "production_quantity_limits", "TopluUretimPage"));
    m_kutular.push_back(kutu(Static::getLangData("maliyetlendirme"), "money", "UretimMaliyetlendirmePage"));
    m_kutular.push_back(kutu(QString::fromUtf8("Malzeme Maliyet Seçimi"), "percent", "MaliyetTurYonetimPage"));

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("UretimAnaSayfaPage")));
    // Sets m_izgara, which kartEkle() needs, so the loop over the tiles can only come after it.
    QScrollArea *alan = QwUI::kutuIzgarasi(m_izgara);
    for (int i = 0; i < int(m_kutular.size()); ++i)
        kartEkle(i);
    v->addWidget(alan, 1);
}

void UretimAnasayfaPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Qt sends a show event each time the page is shown again; without this flag the tiles below
    // would be added twice.
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    // Marks where the new entries begin, so that only they get a card. With six tiles present and
    // one right granted, ilk is 6, the size becomes 7 and the loop adds card 6 alone.
    const int ilk = int(m_kutular.size());
    if (Yetki::hakVar("AMBAR_YETKI", "DEPO_TRANSFERI"))
        m_kutular.push_back(kutu(Static::getLangData("malzeme_transferi"), "compare_arrows", "DepoTransferiPage"));
    if (Yetki::hakVar("URETIM_YETKI", "MALZEME_FISI_OLUSTURABILSIN"))
        m_kutular.push_back(kutu(Static::getLangData("malzeme_fisi_olustur"), "description", "DigerMalzemeFisleriPage"));
    for (int i = ilk; i < int(m_kutular.size()); ++i)
        kartEkle(i);
}

void UretimAnasayfaPage::kartEkle(int sira)
{
    const Json &k = m_kutular[size_t(sira)];
    const QString sayfa = QevAlan::duzMetin(k, "ROUTE");
    const QColor renk = QwTema::anaRenk();
    auto *kart = new QwSmallCard(QevAlan::duzMetin(k, "NAME"),
                                 QwEkranIkonu::ikon(QevAlan::duzMetin(k, "ICON"), renk, QwSmallCard::ikonBoyu), renk,
                                 [this, sira](const QString &) { QevGorev::baslat(ac(sira)); });
    kart->setObjectName(QStringLiteral("kart_") + sayfa);
    kart->setFixedHeight(kutuYuksekligi);
    kart->titleLabel()->setStyleSheet(QStringLiteral("color:%1;").arg(renk.name()));
    QwUI::kutuEkle(m_izgara, kart);
    m_kartlar << kart;
}

QCoro::Task<void> UretimAnasayfaPage::ac(int sira)
{
    if (sira < 0 || sira >= int(m_kutular.size()))
        co_return;
    // The route is copied out, so the coroutine does not depend on m_kutular while the page is
    // open.
    const QString sayfa = QevAlan::duzMetin(m_kutular[size_t(sira)], "ROUTE");
    Json a = Json::object();
    if (sayfa == QLatin1String("DepoTransferiPage")) {
        // No lines, no target or production-entry warehouse, no document number.
        a["uretimSatirlari"] = Json::array();
        a["hedefDepo"] = nullptr;
        a["uretimGirisDepo"] = nullptr;
        a["uretimBelgeNo"] = "";
    }
    // Lives in the coroutine until the wait below ends, because the modal call receives it by
    // reference.
    const auto dialogs = QevDialogService::olustur();
    auto git = QwSayfaModali::it(*dialogs, this, sayfa, a);
    co_await std::move(git);
}
