/*
 * Lists pending document lines grouped by customer, each group an expandable entry with a button
 * to complete the document. The constructor builds an empty frame and starts belgeBilgiDoldur,
 * which fetches the groups, sorts them into m_gruplar and calls ciz to build the entries. The
 * complete button leads to tamamla, which loads the customer's card afresh and hands it to the
 * customer menu.
 */
#include "bekleyenfislerpage.h"

#include "business/bllcarikart.h"
#include "business/view/bllviewsiparisdetay.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/yetki.h"
#include "pages/musteri/musterilisteback.h"
#include "classes/ortaknative.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

BekleyenFislerPage::BekleyenFislerPage(QWidget *parent)
    : QWidget(parent), m_musteriBack(std::make_shared<MusteriListeBack>())
{
    setObjectName(QStringLiteral("BekleyenFislerPage"));
    // Read once, when the page is built; it decides whether satirlarIcerigi shows the unit price
    // and the line total.
    m_fiyatGor = Yetki::hakVar("BELGE_YETKI", "BELGE_FIYAT_GOR");
    QVBoxLayout *kolon = QwUI::beyazSayfa(this);
    kolon->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Bekleyen fişler")));
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *govde = new QWidget;
    m_kolon = new QVBoxLayout(govde);
    m_kolon->setContentsMargins(0, 0, 0, 0);
    alan->setWidget(govde);
    kolon->addWidget(alan, 1);
    // Started without waiting, so the constructor returns while the query may still be running,
    // and the list stays empty until it ends.
    [[maybe_unused]] auto y = belgeBilgiDoldur();
}

BekleyenFislerPage::~BekleyenFislerPage() = default;

QCoro::Task<void> BekleyenFislerPage::belgeBilgiDoldur()
{
    // The page can be closed while the query runs. After the wait, members are reached only
    // through this pointer, and only once it has been tested.
    QPointer<BekleyenFislerPage> ben(this);
    Json gruplar = co_await BllViewSiparisDetay().bekleyenFisler();
    if (!ben || !gruplar.is_object())
        co_return;
    ben->m_gruplar = ilkSatirSirasinda(gruplar);
    ben->ciz();
}

Json BekleyenFislerPage::ilkSatirSirasinda(const Json &gruplar)
{
    // The view may give the lines in its index's order; the list shows them as they were
    // entered: lines by PK_ID, customers by their first line.
    const auto pk = [](const Json &satir) { return QevAlan::tamSayiMetinDahil(satir, "PK_ID").value_or(0); };
    // The groups are moved into a vector because an object's entries cannot be sorted in place.
    std::vector<std::pair<std::string, Json>> sirali;
    for (auto it = gruplar.begin(); it != gruplar.end(); ++it) {
        Json satirlar = it.value();
        // Lines with equal or unreadable numbers (counted as 0) keep the order they came in. A
        // group that is no list passes through unchanged.
        if (satirlar.is_array())
            std::stable_sort(satirlar.begin(), satirlar.end(),
                             [&](const Json &a, const Json &b) { return pk(a) < pk(b); });
        sirali.emplace_back(it.key(), std::move(satirlar));
    }
    // A group without lines counts as 0 and so comes ahead of groups whose first number is
    // positive.
    const auto ilk = [&](const Json &satirlar) {
        return satirlar.is_array() && !satirlar.empty() ? pk(satirlar[0]) : 0;
    };
    std::stable_sort(sirali.begin(), sirali.end(),
                     [&](const auto &a, const auto &b) { return ilk(a.second) < ilk(b.second); });
    // Filled in sorted order; ciz relies on the object handing its keys back in that same order.
    Json sonuc = Json::object();
    for (auto &[k, v] : sirali)
        sonuc[k] = std::move(v);
    return sonuc;
}

// Quantity times price, 3 at 12.5 giving 37.5. When either is missing or unreadable the total is 0
// rather than an error.
double BekleyenFislerPage::satirTutari(const Json &satir)
{
    const auto miktar = QevAlan::ondalikMetinDahil(satir, "AMOUNT");
    const auto fiyat = QevAlan::ondalikMetinDahil(satir, "PRICE");
    return miktar && fiyat ? *miktar * *fiyat : 0.0;
}

QWidget *BekleyenFislerPage::satirlarIcerigi(const Json &satirlar) const
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(16, 0, 8, 0);
    for (const Json &s : satirlar) {
        v->addWidget(QwUI::ayrac());
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("bekleyenSatir"));
        auto *h = new QHBoxLayout(satir);
        auto *ikon = new QLabel;
        ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("shopping_basket"), QColor(0x61, 0x61, 0x61)).pixmap(24, 24));
        h->addWidget(ikon);
        auto *metin = new QVBoxLayout;
        auto *ad = new QLabel(QevAlan::duzMetin(s, "STOCK_NAME"));
        ad->setObjectName(QStringLiteral("stokAdi"));
        metin->addWidget(ad);
        // Quantity and unit show for everyone; the price is appended only with the price right, so
        // the text must be complete before the label is made.
        QString alt = Ortak::formatMoney(QevAlan::ondalikMetinDahil(s, "AMOUNT").value_or(0.0)) + QStringLiteral(" ") +
                      QevAlan::duzMetin(s, "UNITLINE_NAME");
        if (m_fiyatGor)
            alt += QStringLiteral(" X ") + Ortak::formatMoney(QevAlan::ondalikMetinDahil(s, "PRICE").value_or(0.0));
        auto *altEtiket = new QLabel(alt);
        altEtiket->setObjectName(QStringLiteral("miktar"));
        metin->addWidget(altEtiket);
        h->addLayout(metin, 1);
        if (m_fiyatGor) {
            auto *tutar = new QLabel(Ortak::formatMoney(satirTutari(s)));
            tutar->setObjectName(QStringLiteral("tutar"));
            h->addWidget(tutar);
        }
        v->addWidget(satir);
    }
    return w;
}

void BekleyenFislerPage::ciz()
{
    // Deleting the old container takes its entries with it and removes it from the layout; on the
    // first call the pointer is null and nothing happens.
    delete m_icerik;
    m_icerik = new QWidget;
    auto *v = new QVBoxLayout(m_icerik);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (auto it = m_gruplar.begin(); it != m_gruplar.end(); ++it) {
        // A copy, because the content function below keeps the lines after this loop has ended.
        const Json satirlar = it.value();
        // The customer's reference and name are taken from the group's first line; a group without
        // lines falls back to an empty object.
        const Json ilk = satirlar.is_array() && !satirlar.empty() ? satirlar[0] : Json::object();
        const Json ref = QevAlan::deger(ilk, "CLIENTREF");
        auto *baslik = new QWidget;
        auto *h = new QHBoxLayout(baslik);
        h->setContentsMargins(0, 0, 0, 0);
        QToolButton *tamam = QwUI::ikonDugmesi(QStringLiteral("tamamla"),
                                               QwEkranIkonu::ikon(QStringLiteral("check_circle"), QColor(0x21, 0x96, 0xF3)), QString::fromUtf8("Belgeyi tamamla"));
        QPointer<BekleyenFislerPage> ben(this);
        // The reference is captured by value, so the button does not depend on m_gruplar staying
        // as it is.
        connect(tamam, &QToolButton::clicked, this, [ben, ref] {
            if (ben)
                ben->tamamla(ref);
        });
        h->addWidget(tamam);
        // The customer's name as a person reads it: with enciphered fields the view
        // carries the cipher text of DEFINITION_.
        Json cariAdi{{"DEFINITION_", QevAlan::deger(ilk, "CARI")}};
        // Works in place on card field names, which is why the line's CARI value was put under
        // DEFINITION_ first.
        OrtakNative::kartSifreCoz(cariAdi);
        auto *ad = new QLabel(QevAlan::duzMetin(cariAdi, "DEFINITION_"));
        ad->setObjectName(QStringLiteral("cariAdi"));
        h->addWidget(ad, 1);
        QwAcilirSatir::Secenekler s;
        s.title = baslik;
        // Handed over as a function, so the entry itself asks for the line widgets. The plain page
        // pointer is enough because the entry sits inside the page.
        s.content = [this, satirlar] { return satirlarIcerigi(satirlar); };
        v->addWidget(new QwAcilirSatir(s));
        v->addWidget(QwUI::ayrac());
    }
    v->addStretch(1);
    m_kolon->addWidget(m_icerik);
}

// Empty until the first draw, when there is no container to search yet.
QList<QwAcilirSatir *> BekleyenFislerPage::girisler() const
{
    return m_icerik ? m_icerik->findChildren<QwAcilirSatir *>() : QList<QwAcilirSatir *>();
}

// False means there was no reference, the query failed or no card matched. True says only that the
// menu was called for, not that the document was completed.
bool BekleyenFislerPage::tamamla(const Json &cariRef)
{
    if (cariRef.is_null())
        return false;
    // The lines carry only the reference and the name, so the full card is fetched by LOGICALREF
    // and the first match is used.
    auto rows = BllCariKart().getAll({.entity = Json{{"LOGICALREF", cariRef}}});
    if (!rows || rows->empty())
        return false;
    // The customer menu and the editor it opens work on the deciphered card: a cipher
    // text would be shown, and written into the document's header.
    Json kart = (*rows)[0];
    // The result is not waited for, so this returns without knowing what the user picks.
    [[maybe_unused]] auto menu = m_musteriBack->cariClick(this, kart);
    return true;
}
