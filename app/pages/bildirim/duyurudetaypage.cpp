/*
 * Shows a single announcement for reading: a fixed title bar on top and a scrolling body below,
 * both filled once in the constructor from the given JSON row, which is not kept afterwards.
 */
#include "duyurudetaypage.h"

#include "classes/qevalan.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

DuyuruDetayPage::DuyuruDetayPage(const Json &duyuru, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DuyuruDetayPage"));
    setMinimumSize(420, 420);
    const QString baslik = QevAlan::duzMetin(duyuru, "BASLIK");
    auto *dis = QwUI::beyazSayfa(this);
    QLabel *cubuk = QwUI::baslikCubugu(baslik);
    // Without this, QLabel guesses the format, and a title that looks like markup would be
    // rendered instead of shown as written.
    cubuk->setTextFormat(Qt::PlainText);
    auto *h = new QHBoxLayout(cubuk);
    h->setContentsMargins(0, 0, 8, 0);
    h->addStretch(1);
    m_kapat = QwUI::ikonDugmesi(QStringLiteral("kapatButonu"), QwEkranIkonu::ikon(QStringLiteral("close"), Qt::white),
                                QStringLiteral("Kapat"));
    // Queued, so the close runs from the event loop after the click has been delivered; a close
    // that deletes the page then doesn't destroy the button inside its own signal.
    connect(m_kapat, &QToolButton::clicked, this,
            [this] { QMetaObject::invokeMethod(this, [this] { qwSayfayiKapat(this); }, Qt::QueuedConnection); });
    h->addWidget(m_kapat);
    dis->addWidget(cubuk);
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *govde = new QWidget;
    auto *v = new QVBoxLayout(govde);
    v->setContentsMargins(16, 12, 16, 16);
    auto *b = QwUI::etiket(QStringLiteral("baslik"), baslik, QStringLiteral("font-size:18px; font-weight:600;"));
    auto *d = QwUI::etiket(QStringLiteral("detay"), QevAlan::duzMetin(duyuru, "DETAY"));
    b->setTextFormat(Qt::PlainText);
    d->setTextFormat(Qt::PlainText);
    v->addWidget(b);
    v->addWidget(QwUI::ayrac());
    v->addWidget(d);
    // Takes the spare height, so a short text stays at the top.
    v->addStretch(1);
    alan->setWidget(govde);
    dis->addWidget(alan, 1);
}
