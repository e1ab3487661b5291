/*
 * Shows the active tiles as buttons in a three-column grid and carries out what a tapped tile
 * stands for. kutuListesi describes the tiles as data, the constructor makes buttons of the active
 * ones, and each button hands its own tile to kutuAc. There the PAGE_COMPONENT text alone decides:
 * a leading slash means a route to push, the reset key means the stock reset.
 */
#include "marketanasayfapage.h"

#include "business/bllstokfis.h"
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevrotalar.h"
#include "classes/static.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

constexpr int kSutun = 3;
constexpr int kKutuYuksekligi = 130;

Json kutu(const QString &ad, const char *ikon, const char *component, bool aktif)
{
    return Json{{"PAGE_NAME", toStd(ad)}, {"PAGE_ION_ICON", ikon}, {"PAGE_COMPONENT", component}, {"ACTIVE", aktif}};
}

// Has no leading slash, which is what keeps kutuAc from pushing it as a route.
const char *const kSifirla = "depoStokSifirla";

} // namespace

Json MarketAnasayfaPage::kutuListesi(const Json &personel)
{
    // A missing or unreadable AUTH_ID compares unequal to 1, so such a user gets no manager tiles.
    const bool yonetici = QevAlan::tamKismiMetinDahil(personel, "AUTH_ID") == 1;
    return Json::array({kutu(Static::getLangData("sayim"), "shopping_basket", "/SayimPage", true),
                        kutu(Static::getLangData("sayim_listesi"), "edit", "/SayimListesiPage", true),
                        kutu(Static::getLangData("fiyat_kontrol"), "troubleshoot", "/FiyatKontrolPage", true),
                        kutu(Static::getLangData("sayilmayan_urunler"), "production_quantity_limits",
                             "/SayilmayanUrunlerPage", true),
                        kutu(Static::getLangData("stoklari_sifirla"), "sync", kSifirla, yonetici),
                        kutu(QStringLiteral("Seri-lot sayım"), "bubble_chart", "/seriLotSayimPage", yonetici)});
}

MarketAnasayfaPage::MarketAnasayfaPage(QWidget *parent)
    : QWidget(parent),
      m_kutular(kutuListesi(QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object()))),
      m_stokFis(std::make_shared<BllStokFis>())
{
    setObjectName(QStringLiteral("MarketAnasayfaPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("MarketPage")));

    auto *alan = new QScrollArea;
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    auto *izgara = new QWidget;
    auto *g = new QGridLayout(izgara);
    g->setContentsMargins(12, 12, 12, 12);
    g->setSpacing(10);
    // Counts the tiles shown and not those in the list, so a skipped tile leaves no gap in the
    // grid.
    int yer = 0;
    for (const Json &k : m_kutular) {
        if (!QevAlan::bayrak(k, "ACTIVE").value_or(false))
            continue;
        auto *b = new QToolButton;
        b->setObjectName(QevAlan::duzMetin(k, "PAGE_COMPONENT"));
        b->setText(QevAlan::duzMetin(k, "PAGE_NAME"));
        b->setIcon(QwEkranIkonu::ikon(QevAlan::duzMetin(k, "PAGE_ION_ICON"), QwTema::anaRenk(), 40));
        b->setIconSize(QSize(40, 40));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedHeight(kKutuYuksekligi);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QToolButton{background:white;border:1px solid #E0E0E0;border-radius:8px;"
                                        "font-weight:600;padding:8px;}"
                                        "QToolButton:pressed{background:#F5F5F5;}"));
        // The handler needs its own copy, as k is only a reference for this turn of the loop.
        const Json kopya = k;
        connect(b, &QToolButton::clicked, this, [this, kopya] { kutuAc(kopya); });
        // Fills row by row: the fifth tile shown has yer 4 and lands in row 1, column 1.
        g->addWidget(b, yer / kSutun, yer % kSutun);
        m_dugmeler << b;
        ++yer;
    }
    // An empty row below the tiles takes the spare height. Four tiles use rows 0 and 1 and row 2
    // stretches; six also use rows 0 and 1 and row 3 stretches.
    g->setRowStretch(yer / kSutun + 1, 1);
    alan->setWidget(izgara);
    v->addWidget(alan, 1);
}

MarketAnasayfaPage::~MarketAnasayfaPage() = default;

// A component that is neither a route nor the reset key does nothing.
void MarketAnasayfaPage::kutuAc(const Json &kutu)
{
    const QString c = QevAlan::duzMetin(kutu, "PAGE_COMPONENT");
    if (c.startsWith(QLatin1Char('/'))) {
        [[maybe_unused]] auto t = QevRotalar::pushNamed(c);
        return;
    }
    if (c == QLatin1String(kSifirla)) {
        // The reset asks, sends and reports by itself; the tile reads no result.
        auto sifirla = [](std::shared_ptr<BllStokFis> fis, QPointer<MarketAnasayfaPage> sayfa) -> QCoro::Task<void> {
            // Both values come in as parameters because a coroutine keeps those in its own frame;
            // captures would be lost with the lambda object when kutuAc returns.
            co_await fis->stokSifirlamaIslemleri(sayfa.data());
        };
        [[maybe_unused]] auto t = sifirla(m_stokFis, QPointer<MarketAnasayfaPage>(this));
    }
}
