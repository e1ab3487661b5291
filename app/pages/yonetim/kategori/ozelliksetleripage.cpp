/*
 * Loads the property sets once when the page opens, lists them as tappable lines and closes the
 * page with the one tapped. The constructor starts ozellikSetleriMetod, which stores the rows in
 * m_setler and calls ciz; each line remembers only its index there, which ozellikSec turns back
 * into a row.
 */
#include "ozelliksetleripage.h"

#include "kategoriback.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

OzellikSetleriPage::OzellikSetleriPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_shared<QevHttp>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("OzellikSetleriPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::baslikCubugu(QString::fromUtf8("Özellik setleri")));
    v->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    QevGorev::baslat(ozellikSetleriMetod());
}

OzellikSetleriPage::~OzellikSetleriPage() = default;

QCoro::Task<void> OzellikSetleriPage::ozellikSetleriMetod()
{
    QPointer<OzellikSetleriPage> self(this);
    const Json alanlar{{"aranan", ""}};
    auto istek = KategoriBack::liste(m_http, m_dialogs, QStringLiteral("/Malzeme/OzellikSetiListele"), alanlar);
    std::optional<std::vector<Json>> liste = co_await std::move(istek);
    // The page may be gone once the answer arrives, so members are off limits before this check.
    if (!self)
        co_return;
    ++m_yuklemeSayisi;
    // A failed load is counted too, but leaves m_setler and the drawn lines unchanged.
    if (!liste)
        co_return;
    m_setler = std::move(*liste);
    ciz();
}

void OzellikSetleriPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(
        qsizetype(m_setler.size()),
        [this](qsizetype i) -> QWidget * {
            auto *w = new QwDokunmaAlani([this, i] { ozellikSec(int(i)); });
            w->setObjectName(QStringLiteral("set%1").arg(i));
            auto *h = new QHBoxLayout(w);
            h->setContentsMargins(16, 10, 16, 10);
            h->addWidget(QwUI::metinEtiketi(QStringLiteral("ad"), QevAlan::duzMetin(m_setler[size_t(i)], "NAME")), 1);
            return w;
        },
        QStringLiteral("setler"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

void OzellikSetleriPage::ozellikSec(int sira)
{
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    if (sira < 0 || size_t(sira) >= m_setler.size())
        return;
    // The row is wrapped under the key "ozellikSeti", so the opener receives an object and not the
    // bare row.
    qwSayfayiKapat(this, Json{{"ozellikSeti", m_setler[size_t(sira)]}});
}
