/*
 * Shows a waiting text, has a distribution order picked in a modal, then swaps the text for that
 * order's deliveries. The constructor starts the pick through a timer, m_emir keeps the order, and
 * emirSecildi is emitted once either the list or the error text is in place.
 */
#include "urunteslimatpage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "dagitimemripage.h"
#include "teslimatlistesipage.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

UrunTeslimatPage::UrunTeslimatPage(QWidget *parent) : QWidget(parent), m_emir(Json{{"ID", -1}})
{
    setObjectName(QStringLiteral("UrunTeslimatPage"));
    m_duzen = QwUI::beyazSayfa(this);
    m_bilgi = new QLabel(QStringLiteral("Lütfen Bekleyin.."), this);
    m_bilgi->setObjectName(QStringLiteral("bilgi"));
    m_bilgi->setAlignment(Qt::AlignCenter);
    m_bilgi->setWordWrap(true);
    m_duzen->addWidget(m_bilgi, 1);
    QPointer<UrunTeslimatPage> self(this);
    QTimer::singleShot(150, this, [self] {
        if (self)
            QevGorev::baslat(self->dagitimEmriSec());
    });
}

QString UrunTeslimatPage::bilgiMetni() const { return m_bilgi ? m_bilgi->text() : QString(); }

QCoro::Task<void> UrunTeslimatPage::dagitimEmriSec()
{
    QPointer<UrunTeslimatPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, new DagitimEmriPage(EnmSayfaTip::tekliSecim), false);
    const Json secilen = co_await std::move(modal);
    // The page may have been destroyed while the modal was open, and a second run must not put
    // another list beside the first.
    if (!self || m_liste)
        co_return;
    if (secilen.is_object())
        m_emir = secilen;
    const std::optional<qint64> id = QevAlan::tamSayiMetinDahil(m_emir, "ID");
    if (!id) {
        m_bilgi->setText(Static::getLangData("islem_sirasinda_hata"));
    } else {
        // Only hidden, not deleted, because bilgiMetni still reads the label's text.
        m_bilgi->hide();
        m_liste = new TeslimatListesiPage(true, *id, this);
        m_duzen->addWidget(m_liste, 1);
    }
    Q_EMIT emirSecildi();
}
