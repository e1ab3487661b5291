/*
 * Queries the failed documents that match the search text and shows them as tappable rows.
 * hataliFisListesi loads into m_satirlar and calls ciz, which rebuilds the list content; the
 * constructor, the search bar's submit and the return from a detail page all go through it. A tap
 * starts belgeAc, which waits for the detail to close and then loads again.
 */
#include "hatalifislerpage.h"

#include "classes/ortak.h"
#include "classes/yetki.h"
#include "pages/belge_islemleri/belge_detay/belgedetaypage.h"
#include "pages/belge_islemleri/belge_listesi/belgelistesiback.h"
#include "pages/belge_islemleri/belge_listesi/belgesatiri.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QScrollArea>
#include <QVBoxLayout>

HataliFislerPage::HataliFislerPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HataliFislerPage"));
    m_fiyatGor = Yetki::hakVar("BELGE_YETKI", "BELGE_FIYAT_GOR");
    m_aranan = new QwTextController(QString(), this);
    QVBoxLayout *kolon = QwUI::beyazSayfa(this);
    kolon->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Hatalı Fişler")));
    auto *govde = new QWidget;
    auto *v = new QVBoxLayout(govde);
    v->setContentsMargins(8, 8, 8, 0);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.searchButton = true;
    s.onSubmit = [this](const QString &) { hataliFisListesi(); };
    m_arama = new QwSearchBar(s, govde);
    v->addWidget(m_arama);
    // m_liste is handed over here, before the first load below, because ciz puts the rows into it.
    v->addWidget(qwKayanListe(m_liste, 0), 1);
    kolon->addWidget(govde, 1);
    hataliFisListesi();
}

HataliFislerPage::~HataliFislerPage() = default;

void HataliFislerPage::hataliFisListesi()
{
    auto rows = BelgeListesiBack().hataliFisListesi(m_aranan->text());
    if (!rows)
        return;
    m_satirlar = std::move(*rows);
    ciz();
}

void HataliFislerPage::ciz()
{
    QPointer<HataliFislerPage> ben(this);
    auto satir = [&](qsizetype i) -> QWidget * {
        const Json &row = m_satirlar[size_t(i)];
        BelgeSatiri::Secenekler s;
        s.tutarGoster = m_fiyatGor;
        // The handler keeps its own copy of the row and a guarded page pointer: a reload replaces
        // m_satirlar, and a reference into the old vector would dangle.
        s.onTap = [ben, row] {
            if (ben)
                [[maybe_unused]] auto a = ben->belgeAc(row);
        };
        return new BelgeSatiri(row, s);
    };
    qwListeIcerigiKoy(m_liste, m_icerik, qwAyracliSatirlar(qsizetype(m_satirlar.size()), satir, {}, true));
}

QList<QWidget *> HataliFislerPage::satirlarWidget() const
{
    QList<QWidget *> l;
    if (m_icerik)
        for (BelgeSatiri *s : m_icerik->findChildren<BelgeSatiri *>())
            l << s;
    return l;
}

// The row is taken by value so that it lives in the coroutine frame across the wait.
QCoro::Task<void> HataliFislerPage::belgeAc(Json row)
{
    QPointer<HataliFislerPage> ben(this);
    co_await Ortak::navPush(this, new BelgeDetayPage(0, row));
    // The page may be destroyed while the detail is open.
    if (ben)
        ben->hataliFisListesi();
}
