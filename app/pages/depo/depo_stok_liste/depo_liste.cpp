/*
 * Offers a list of warehouses and hands back the row that was tapped. The constructor builds the
 * frame and fills it through yetkiliDepoListesiMetod, which may be called again to reread the
 * warehouses and replace the rows. A tap ends in depoSec, which passes the whole warehouse row on.
 */
#include "depo_liste.h"

#include "business/blldepo.h"
#include "classes/qevalan.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace depo_liste {

DepoListePage::DepoListePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DepoSecimListesiPage"));
    setMinimumSize(360, 420);
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(SatirPenceresi::baslikCubugu(this, QStringLiteral("Depolar")));
    v->addWidget(qwKayanListe(m_kolon, 0), 1);
    m_kolon->addStretch(1);
    yetkiliDepoListesiMetod();
}

void DepoListePage::yetkiliDepoListesiMetod()
{
    m_depolar = Json::array();
    for (const Json &d : BllDepo().yetkiliDepolariGetir())
        m_depolar.push_back(d);
    QWidget *w = qwAyracliSatirlar(
        qsizetype(m_depolar.size()),
        [this](qsizetype i) -> QWidget * {
            // A copy, because the tap handler needs the row even after a later reload has emptied
            // m_depolar.
            const Json depo = m_depolar[size_t(i)];
            auto *s = new QwDokunmaAlani([this, depo] { depoSec(depo); });
            s->setObjectName(QStringLiteral("depoSatiri"));
            auto *h = new QHBoxLayout(s);
            h->setContentsMargins(12, 10, 12, 10);
            auto *ikon = new QLabel;
            ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("fire_extinguisher"), QwTema::anaRenk(), 24).pixmap(24, 24));
            h->addWidget(ikon);
            h->addWidget(QwUI::etiket(QStringLiteral("ad"), QevAlan::duzMetin(depo, "NAME")), 1);
            return s;
        },
        QStringLiteral("depoListesi"));
    // The helper is given a QPointer while the member is a plain pointer, so the old content goes
    // in through a local one and the member is set afterwards.
    QPointer<QWidget> icerik(m_icerik);
    qwListeIcerigiKoy(m_kolon, icerik, w);
    m_icerik = w;
}

void DepoListePage::depoSec(const Json &depo)
{
    // Listeners of the signal get the row before the window is asked to close with it.
    Q_EMIT kapandi(depo);
    SatirPenceresi::kapat(this, depo);
}

QList<QWidget *> DepoListePage::satirlar() const
{
    return m_icerik ? m_icerik->findChildren<QWidget *>(QStringLiteral("depoSatiri"), Qt::FindDirectChildrenOnly)
                    : QList<QWidget *>();
}

} // namespace depo_liste
