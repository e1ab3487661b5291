/*
 * Lists the price rows of one item that fit a customer and closes the modal with the price worked
 * out for the tapped row. The constructor builds the frame and then loads: the rows are read,
 * narrowed to the customer, matched with their units, narrowed again by the user's price rights
 * and drawn as one block each. A tap starts a coroutine that waits for the price and returns it as
 * JSON.
 */
#include "stoklocalfiyatlar.h"

#include "business/bllstokfiyat.h"
#include "classes/qevalan.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "pages/stok/stokfiyatsatiri.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QScrollArea>
#include <QVBoxLayout>

StokLocalFiyatlar::StokLocalFiyatlar(qint64 stokRef, qint64 birimRef, std::optional<M_CLCARD> cari, QWidget *parent)
    : QWidget(parent), m_stokRef(stokRef), m_birimRef(birimRef), m_cari(std::move(cari))
{
    setObjectName(QStringLiteral("StokLocalFiyatlar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(380, 480);
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    dis->addWidget(QwUI::baslikCubugu(QStringLiteral("Stok Fiyatları")));
    // This call also sets m_liste, which ciz draws into, so it must come before the load at the
    // end.
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    stokFiyatlariGetir();
}

StokLocalFiyatlar *StokLocalFiyatlar::argumanlardan(const Json &a)
{
    // Anything but an object counts as no customer, and then musteriyeUyanlar lets all rows
    // through.
    const Json &cari = QevAlan::deger(a, "cari");
    return new StokLocalFiyatlar(QevAlan::tamSayiMetinDahil(a, "stokRef").value_or(-1),
                                 QevAlan::tamSayiMetinDahil(a, "birimRef").value_or(-1),
                                 cari.is_object() ? SatirPenceresi::cari(cari) : std::nullopt);
}

Json StokLocalFiyatlar::musteriyeUyanlar(const Json &satirlar, const std::optional<M_CLCARD> &cari)
{
    if (!satirlar.is_array())
        return Json::array();
    if (!cari)
        return satirlar;
    const QString kod = cari->getQString("CODE");
    // A customer's empty special code is no special code.
    const QString ozel = cari->getQString("SPECODE");
    // Null stands for a customer without a special code, so that it compares equal to a row whose
    // CLSPECODE is missing.
    const Json ozelKod = ozel.isEmpty() ? Json() : Json(toStd(ozel));
    Json kalan = Json::array();
    for (const Json &s : satirlar) {
        const QString desen = QevAlan::duzMetin(s, "CLIENTCODE");
        // The stars are removed wherever they stand and the rest must begin the customer's code:
        // "120.01*" becomes "120.01" and fits "120.01.005". A lone "*" leaves an empty prefix,
        // which fits every code.
        if (!desen.isEmpty() && !kod.startsWith(QString(desen).remove(QLatin1Char('*'))))
            continue;
        // An empty special code fits everyone; a missing one only a customer without one.
        const Json &satirOzel = QevAlan::deger(s, "CLSPECODE");
        const bool uyar = (satirOzel.is_string() && satirOzel.get<std::string>().empty()) || satirOzel == ozelKod;
        if (uyar)
            kalan.push_back(s);
    }
    return kalan;
}

void StokLocalFiyatlar::stokFiyatlariGetir()
{
    const Json hepsi = StokFiyatSatiri::stokFiyatlari(m_stokRef);
    const Json uyanlar = musteriyeUyanlar(hepsi, m_cari);
    // Units are looked up before the rights are applied, so they cover at least the rows that are
    // shown.
    m_birimler = StokFiyatSatiri::birimSatirlari(uyanlar);
    m_satirlar = StokFiyatSatiri::yetkiliSatirlar(uyanlar);
    ciz();
}

void StokLocalFiyatlar::ciz()
{
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("fiyatlar"));
    auto *kolon = new QVBoxLayout(liste);
    kolon->setContentsMargins(0, 0, 0, 0);
    kolon->setSpacing(0);
    for (size_t i = 0; i < m_satirlar.size(); ++i) {
        // A copy, because the tap handler outlives this loop and a reload replaces m_satirlar.
        const Json s = m_satirlar[i];
        QWidget *b = StokFiyatSatiri::blok(s, StokFiyatSatiri::sembol(s), StokFiyatSatiri::birimAdi(m_birimler, s),
                                           [this, s] { [[maybe_unused]] auto g = stokFiyatSec(s); });
        b->setObjectName(QStringLiteral("fiyat%1").arg(i));
        kolon->addWidget(b);
    }
    qwListeIcerigiKoy(m_liste, m_icerik, liste);
}

QWidget *StokLocalFiyatlar::blok(int i) const
{
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("fiyat%1").arg(i)) : nullptr;
}

// The row is taken by value so that it lives in the coroutine while the price is awaited.
QCoro::Task<void> StokLocalFiyatlar::stokFiyatSec(Json satir)
{
    QPointer<StokLocalFiyatlar> self(this);
    auto bll = std::make_shared<BllStokFiyat>();
    const M_ITEM_PRICE_LIST fiyat = co_await bll->stokFiyatGetirDonusumAktifHesaplanan(m_stokRef, m_birimRef, satir);
    // The picker may have been dismissed and deleted during the wait; then there is nothing left
    // to close.
    if (self)
        SatirPenceresi::kapat(this, fiyat.toJson());
}
