/*
 * Loads the last sales and purchase prices of one item and shows them as one tab per list. The
 * constructor sets up the title bar and an empty tab widget, then starts the load. When the reply
 * arrives, each list the rights allow goes through generateListView(), which sorts and cuts the
 * rows with sirala() and works out the figures of each row with hesapla(). Those two are static
 * and touch no page state. The detail button is independent of the reply and reads the item from
 * the local view.
 */
#include "stokfiyatlistesipage.h"

#include "business/bllstokfiyat.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/stok/stok_detay/stokdetaypage.h"
#include "pages/stok/stokfiyatsatiri.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include "ui/qwtema.h"

namespace {

// Pins the overload that takes a double and returns plain text, unlike the one for Json values,
// whose result may be empty.
QString para(double v) { return Ortak::formatMoney(v); }

} // namespace

StokFiyatListesiPage::StokFiyatListesiPage(QString stokAdi, qint64 stokRef, qint64 cariRef, QWidget *parent)
    : QWidget(parent), m_stokAdi(std::move(stokAdi)), m_stokRef(stokRef), m_cariRef(cariRef)
{
    setObjectName(QStringLiteral("StokFiyatListesiPage"));
    setMinimumSize(380, 520);
    auto *dis = QwUI::beyazSayfa(this);

    auto *cubuk = new QWidget;
    cubuk->setObjectName(QStringLiteral("baslikCubugu"));
    cubuk->setAutoFillBackground(true);
    // The rule selects the bar by its object name, so renaming the widget would lose the
    // background and leave the white title and icon on white.
    cubuk->setStyleSheet(QStringLiteral("#baslikCubugu{background:%1;}").arg(QwTema::anaRenk().name()));
    auto *yatay = new QHBoxLayout(cubuk);
    yatay->setContentsMargins(16, 8, 8, 8);
    auto *baslik = new QLabel(m_stokAdi);
    baslik->setObjectName(QStringLiteral("baslik"));
    baslik->setStyleSheet(QStringLiteral("color:white;font-size:15px;font-weight:600;"));
    baslik->setWordWrap(true);
    yatay->addWidget(baslik, 1);
    m_detay = new QToolButton;
    m_detay->setObjectName(QStringLiteral("detayButonu"));
    m_detay->setToolTip(QString::fromUtf8("Ürün ayrıntıları"));
    m_detay->setAutoRaise(true);
    m_detay->setIcon(QwEkranIkonu::ikon(QStringLiteral("production_quantity_limits"), Qt::white, 24));
    m_detay->setCursor(Qt::PointingHandCursor);
    connect(m_detay, &QToolButton::clicked, this, [this] { urunDetayAc(); });
    yatay->addWidget(m_detay);
    dis->addWidget(cubuk);

    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    m_sekmeler->setDocumentMode(true);
    // Hidden until the reply has been handled, so no empty bar shows while waiting or after a
    // failed call.
    m_sekmeler->tabBar()->setVisible(false);
    dis->addWidget(m_sekmeler, 1);
    // Started after the tab widget exists, because the continuation adds tabs to it.
    [[maybe_unused]] auto g = satisAlisFiyatlariGetir();
}

// The reference keys are read as number or text, and each falls back to -1. Unlike the title and
// customer, an item reference of -1 still opens a page.
StokFiyatListesiPage *StokFiyatListesiPage::argumanlardan(const Json &a)
{
    return new StokFiyatListesiPage(QevAlan::duzMetin(a, "stokAdi"),
                                    QevAlan::tamSayiMetinDahil(a, "stokID").value_or(-1),
                                    QevAlan::tamSayiMetinDahil(a, "cariID").value_or(-1));
}

// Divides the amounts by the document's rate and compares the net price per unit with the list
// price. Example: PRICE 120, TRRATE 1, AMOUNT 2, LINENET 180, VATINC 1 and VAT 20 give a price of
// 120, a net of 180 / 2 = 90, times 1.2 = 108, and a discount of (1 - 108 / 120) * 100 = 10.
StokFiyatListesiPage::Hesap StokFiyatListesiPage::hesapla(const Json &satir)
{
    double kur = QevAlan::ondalikMetinDahil(satir, "TRRATE").value_or(1.0);
    // Written as a negation so that NaN falls back to 1 as well, along with 0 and negative rates;
    // the divisions below rely on a rate above 0.
    if (!(kur > 0))
        kur = 1.0;
    Hesap h;
    h.fiyat = QevAlan::ondalikMetinDahil(satir, "PRICE").value_or(0.0) / kur;
    const double miktar = QevAlan::ondalikMetinDahil(satir, "AMOUNT").value_or(0.0);
    // LINENET covers the whole line, so it is divided by the quantity to give a unit price. A
    // quantity of 0 skips the division and leaves the net at 0.
    if (miktar != 0) {
        h.net = QevAlan::ondalikMetinDahil(satir, "LINENET").value_or(0.0) / miktar / kur;
        // The price already contains VAT in this case, so the net is raised by the same rate;
        // otherwise the VAT itself would distort the discount.
        if (QevAlan::tamSayiMetinDahil(satir, "VATINC") == 1)
            h.net *= 1 + QevAlan::ondalikMetinDahil(satir, "VAT").value_or(0.0) / 100;
    }
    // Without a quantity the net of 0 would read as a discount of 100 per cent, hence the second
    // test. A net above the price gives a negative discount, which is kept.
    h.iskonto = h.fiyat != 0 && miktar != 0 ? (1 - h.net / h.fiyat) * 100 : 0.0;
    // Catches infinite or NaN results from extreme or NaN input, so they are not shown as prices.
    if (!std::isfinite(h.net))
        h.net = 0;
    if (!std::isfinite(h.iskonto))
        h.iskonto = 0;
    return h;
}

// Works on its own copy, so the caller's reply keeps its order. Anything but an array becomes an
// empty list.
Json StokFiyatListesiPage::sirala(Json satirlar)
{
    if (!satirlar.is_array())
        return Json::array();
    // Compares the dates as text, which matches time order only while they share one format with
    // the year first. An empty date is smaller than any other text and sorts to the end.
    std::stable_sort(satirlar.begin(), satirlar.end(), [](const Json &a, const Json &b) {
        return QevAlan::duzMetin(a, "DATE_") > QevAlan::duzMetin(b, "DATE_");
    });
    // A negative setting is raised to 0, since it would put the erase position before the start; a
    // limit of 0 empties the list.
    const qint64 sinir = std::max<qint64>(0, QevAlan::sistemAyariTamSayi("ALIS_SATIS_FIYAT_LIMIT", 20));
    // Cutting after the sort drops the oldest rows: with 25 rows and a limit of 20 the last 5 go.
    if (qint64(satirlar.size()) > sinir)
        satirlar.erase(satirlar.begin() + sinir, satirlar.end());
    return satirlar;
}

// Asks for both lists in one call and adds the tabs when it returns. Tabs are added and never
// cleared here, so a second successful call would append them again.
QCoro::Task<void> StokFiyatListesiPage::satisAlisFiyatlariGetir()
{
    QPointer<StokFiyatListesiPage> self(this);
    // -1 is passed when the right to see only one's own prices is not set; otherwise the salesman
    // reference of the stored user is read before the request.
    qint64 satici = -1;
    if (Yetki::hakVar("MALZEME_YETKI", "KENDI_FIYATLARINI_GORSUN")) {
        const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json());
        satici = QevAlan::tamSayiMetinDahil(kullanici, "SLSMAN_REF").value_or(-1);
    }
    auto bll = std::make_shared<BllStokFiyat>();
    const Json veri = co_await bll->onlineSatisAlisFiyatlariGetir(m_cariRef, m_stokRef, satici);
    // The modal may have been closed during the wait, so nothing of the page is used before this
    // test.
    if (!self)
        co_return;
    // Set before the reply is checked, so hazir() turns true after a failed call too and says only
    // that the load has ended.
    m_hazir = true;
    if (!veri.is_object())
        co_return;
    m_cevap = veri;
    // Returns a copy, and an empty array when the key is missing or holds something else. An
    // allowed list without rows therefore still gets its tab.
    auto liste = [&](const char *anahtar) {
        const Json &l = QevAlan::deger(veri, anahtar);
        return l.is_array() ? l : Json::array();
    };
    if (Yetki::hakVar("MALZEME_YETKI", "SON_SATIS_FIYATLARI"))
        m_sekmeler->addTab(generateListView(liste("StokSonSatisFiyatlari")), Static::getLangData("son_satis_fiyatlari"));
    if (Yetki::hakVar("MALZEME_YETKI", "SON_SATIN_ALMA_FIYATLARI"))
        m_sekmeler->addTab(generateListView(liste("StokSonAlisFiyatlari")), Static::getLangData("son_alis_fiyatlari"));
    // Counts the tabs actually added, so the bar stays hidden when neither right is given.
    m_sekmeler->tabBar()->setVisible(m_sekmeler->count() > 0);
}

// Builds one tab's scroll area from the sorted and shortened rows. The caller hands the returned
// widget to the tab widget, which takes ownership.
QWidget *StokFiyatListesiPage::generateListView(const Json &satirlar)
{
    const Json liste = sirala(satirlar);
    QVBoxLayout *kolon = nullptr;
    // kolon is null until this call, which sets it to the layout inside the scroll area.
    QWidget *alan = qwKayanListe(kolon, 0);
    alan->setObjectName(QStringLiteral("fiyatListesi"));
    const QColor renk = QwTema::anaRenk();
    const QIcon para_ = QwEkranIkonu::ikon(QStringLiteral("money"), renk, 24);
    for (size_t i = 0; i < liste.size(); ++i) {
        const Json &s = liste[i];
        const Hesap h = hesapla(s);
        const QString doviz = QevAlan::duzMetin(s, "DOVIZ");
        // Rich text folds runs of spaces into one; white-space:pre keeps the four that set the VAT
        // note apart. The tag is our own markup, so only the translated text inside it is escaped.
        const QString kdv = QStringLiteral("<span style=\"color:#9E9E9E;font-size:11px;white-space:pre;\">    (%1)</span>")
                                .arg(Static::getLangData(QevAlan::tamSayiMetinDahil(s, "VATINC") == 1 ? "kdv_dahil"
                                                                                                      : "kdv_haric")
                                         .toHtmlEscaped());
        // The line goes in front of each row but the first, so none follows the last row.
        if (i > 0)
            kolon->addWidget(QwUI::ayrac());
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("fiyat%1").arg(i));
        auto *yatay = new QHBoxLayout(satir);
        yatay->setContentsMargins(12, 6, 12, 6);
        auto *ikon = new QLabel;
        ikon->setPixmap(para_.pixmap(24, 24));
        yatay->addWidget(ikon);
        auto *metin = new QVBoxLayout;
        metin->setSpacing(2);
        // The last argument decides the format. Plain text is set outright for the quantity and
        // customer lines, because a QLabel left to guess could read a name with tags in it as
        // markup.
        auto etiket = [&](const char *ad, const QString &t, bool zengin) {
            auto *l = new QLabel(t);
            l->setObjectName(QString::fromLatin1(ad));
            l->setTextFormat(zengin ? Qt::RichText : Qt::PlainText);
            metin->addWidget(l);
            return l;
        };
        // Price and currency are escaped before the markup is added; escaping the joined text
        // would print the tags.
        etiket("fiyat", (para(h.fiyat) + QLatin1Char(' ') + doviz).toHtmlEscaped() + kdv, true);
        // With the figures worked out at hesapla() this line carries the net 108, the currency and
        // the discount 10 after the percent sign.
        etiket("net",
               (QStringLiteral("(İ) ") + para(h.net) + QLatin1Char(' ') + doviz + QStringLiteral(" %") + para(h.iskonto))
                       .toHtmlEscaped() +
                   kdv,
               true);
        etiket("miktar", QevAlan::duzMetin(s, "AMOUNT") + QLatin1Char(' ') + QevAlan::duzMetin(s, "UNIT_NAME"), false)
            ->setStyleSheet(QStringLiteral("color:#2E7D32;"));
        etiket("cari", QevAlan::duzMetin(s, "CLIENT_DEF"), false)->setStyleSheet(QStringLiteral("font-weight:bold;"));
        yatay->addLayout(metin, 1);
        auto *tarih = new QLabel(StokFiyatSatiri::tarihMetni(QevAlan::deger(s, "DATE_")));
        tarih->setObjectName(QStringLiteral("tarih"));
        yatay->addWidget(tarih);
        kolon->addWidget(satir);
    }
    kolon->addStretch(1);
    return alan;
}

// Reads the item's unit rows from the local view and groups them into the entry the detail page
// expects. A read error is logged, while an item that is not found ends quietly with the page
// unchanged.
void StokFiyatListesiPage::urunDetayAc()
{
    const DbResult<Rows> rows = BllViewStokKarti().stokGetirIDBazli(int(m_stokRef));
    if (!rows) {
        qWarning().noquote() << "Ürün okunamadı:" << rows.error();
        return;
    }
    const Json gruplar = BllViewStokKarti::groupItems(*rows);
    // Tested before front(), which must not be called on an empty array.
    if (!gruplar.is_array() || gruplar.empty())
        return;
    [[maybe_unused]] auto g = Ortak::navPush(this, new StokDetayPage(gruplar.front()));
}
