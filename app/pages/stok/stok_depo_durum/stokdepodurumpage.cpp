/*
 * Lists an item's stock per warehouse, limited to the warehouses the user may see. The constructor
 * draws an empty list and starts stokDepoDurumGetir, which takes the rows handed in or asks for
 * them, passes them through yetkiliSatirlar into m_satirlar and draws again. Both sources go
 * through the same filter.
 */
#include "stokdepodurumpage.h"

#include "business/blldepo.h"
#include "business/bllstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

StokDepoDurumPage::StokDepoDurumPage(Json stok, Json hazirListe, QWidget *parent)
    : QWidget(parent), m_stok(std::move(stok)), m_hazirListe(std::move(hazirListe)),
      m_bll(std::make_unique<BllStokKarti>())
{
    setObjectName(QStringLiteral("StokDepoDurumPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(360, 360);
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    dis->addWidget(QwUI::baslikCubugu(Static::getLangData("stok_depo_durum")));
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    ciz();
    // The task starts at once. With a ready list it never waits, so it filters and draws before
    // the constructor returns; m_liste must therefore exist by this point.
    [[maybe_unused]] auto g = stokDepoDurumGetir();
}

// Defined here, where bllstokkarti.h is included, because unique_ptr needs the complete type to
// delete m_bll.
StokDepoDurumPage::~StokDepoDurumPage() = default;

StokDepoDurumPage *StokDepoDurumPage::argumanlardan(const Json &a)
{
    return new StokDepoDurumPage(QevAlan::deger(a, "stok"), QevAlan::deger(a, "liste"));
}

Json StokDepoDurumPage::yetkiliSatirlar(const Json &satirlar, const std::vector<qint64> &yetkili, bool yonetici)
{
    Json kalan = Json::array();
    if (!satirlar.is_array())
        return kalan;
    for (const Json &s : satirlar) {
        if (!s.is_object())
            continue;
        // The filter applies only to a user who is no administrator and has a non-empty warehouse
        // list. With {1, 3}, rows of warehouses 1, 2 and 3 come down to 1 and 3, and a row without
        // a readable number is dropped; with an empty list all object rows stay.
        if (!yonetici && !yetkili.empty()) {
            const std::optional<qint64> nr = QevAlan::tamSayiMetinDahil(s, "WAREHOUSE_NUMBER");
            if (!nr || std::find(yetkili.begin(), yetkili.end(), *nr) == yetkili.end())
                continue;
        }
        kalan.push_back(s);
    }
    return kalan;
}

QCoro::Task<void> StokDepoDurumPage::stokDepoDurumGetir()
{
    QPointer<StokDepoDurumPage> self(this);
    std::vector<qint64> yetkili;
    // An unreadable NR is stored as 0, so it still counts as an entry and keeps the list from
    // being empty.
    for (const Json &d : BllDepo().yetkiliDepolariGetir())
        yetkili.push_back(QevAlan::tamSayiMetinDahil(d, "NR").value_or(0));
    Json satirlar;
    // An empty ready list is treated like a missing one and leads to a request.
    if (m_hazirListe.is_array() && !m_hazirListe.empty()) {
        satirlar = m_hazirListe;
    } else {
        const qint64 ref = QevAlan::tamSayiMetinDahil(m_stok, "LOGICALREF").value_or(-1);
        BllStokKarti *bll = m_bll.get();
        satirlar = co_await bll->stokDepoDurumlariGetir(ref);
        // The page may be gone after the wait, so this check precedes any further use of its
        // members.
        if (!self)
            co_return;
    }
    const std::optional<Json> kullanici = QevLocalStorage().storagePersonelGetirMapped();
    // Without a stored user record the user does not count as an administrator.
    const bool yonetici = kullanici && QevAlan::tamSayiMetinDahil(*kullanici, "AUTH_ID") == 1;
    m_satirlar = yetkiliSatirlar(satirlar, yetkili, yonetici);
    // Set even when no row passed the filter, which tells an empty result from one still pending.
    m_hazir = true;
    ciz();
}

void StokDepoDurumPage::ciz()
{
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("depoListesi"));
    auto *satirlar = new QVBoxLayout(liste);
    satirlar->setContentsMargins(0, 0, 0, 0);
    satirlar->setSpacing(0);
    for (size_t i = 0; i < m_satirlar.size(); ++i) {
        // The separator goes before each row but the first, so three rows get two and none trails
        // the list.
        if (i > 0)
            satirlar->addWidget(QwUI::ayrac());
        const Json &s = m_satirlar[i];
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("depo%1").arg(i));
        auto *yatay = new QHBoxLayout(satir);
        yatay->setContentsMargins(16, 10, 16, 10);
        auto *ad = new QLabel(QevAlan::duzMetin(s, "WAREHOUSE_NAME"));
        ad->setObjectName(QStringLiteral("ad"));
        QFont kalin = ad->font();
        kalin.setBold(true);
        ad->setFont(kalin);
        yatay->addWidget(ad, 1);
        // An amount that cannot be formatted shows as 0, still followed by the unit name.
        auto *miktar = new QLabel(Ortak::formatMoney(QevAlan::deger(s, "AMOUNT")).value_or(QStringLiteral("0")) +
                                  QLatin1Char(' ') + QevAlan::duzMetin(s, "UNITSETLINE_NAME"));
        miktar->setObjectName(QStringLiteral("miktar"));
        yatay->addWidget(miktar);
        satirlar->addWidget(satir);
    }
    qwListeIcerigiKoy(m_liste, m_icerik, liste);
}
