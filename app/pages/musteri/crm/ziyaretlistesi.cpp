/*
 * Shows a waiting label, fetches the records through CrmBack and swaps the label for the rows it
 * returns. A counter raised by each yukle marks the newest request, and only that one may set the
 * records and the rows.
 */
#include "ziyaretlistesi.h"

#include "classes/static.h"
#include "ui/qwsecimsatiri.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

ZiyaretListesi::ZiyaretListesi(QObject *context, QWidget *parent)
    : QWidget(parent), m_context(context), m_back(std::make_unique<CrmBack>())
{
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->addWidget(qwKayanListe(m_liste, 0));
    m_liste->addStretch(1);
}

ZiyaretListesi::~ZiyaretListesi() = default;

QCoro::Task<void> ZiyaretListesi::yukle(CrmListeArgs args)
{
    QPointer<ZiyaretListesi> self(this);
    const int nesil = ++m_nesil;
    m_bekliyor = true;
    auto *bekle = new QLabel(Static::getLangData("lutfen_bekleyiniz"));
    bekle->setObjectName(QStringLiteral("bekleniyor"));
    bekle->setAlignment(Qt::AlignCenter);
    bekle->setContentsMargins(16, 32, 16, 32);
    qwListeIcerigiKoy(m_liste, m_icerik, bekle);
    // Filled in this call's own vector, so an outdated answer cannot overwrite m_kayitlar.
    std::vector<Json> cizilen;
    QWidget *liste = co_await m_back->crmKayitlari(m_context.data(), std::move(args), &cizilen);
    if (!self || !liste) {
        // These rows never reached the layout, so they are freed here; deleting null does nothing.
        delete liste;
        co_return;
    }
    // If request 5 starts while 4 is waiting, 4 comes back to m_nesil 5 and is dropped.
    if (nesil != m_nesil) {
        // A newer request stands; its answer draws the list.
        delete liste;
        co_return;
    }
    m_bekliyor = false;
    m_kayitlar = std::move(cizilen);
    qwListeIcerigiKoy(m_liste, m_icerik, liste);
}
