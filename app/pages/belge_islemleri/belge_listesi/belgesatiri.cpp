/*
 * Builds one list line from a JSON row and turns raw mouse events into two callbacks, tap and long
 * press. The constructor fills the labels from the row and does not keep it, so a changed document
 * needs a new line. A left press arms m_uzun and sets m_basili; whichever comes first, the release
 * or the timeout, clears that flag and decides which callback runs. The context menu event ends a
 * pending press and takes the long-press path.
 */
#include "belgesatiri.h"

#include "belgelistesiback.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "ui/qwekranikonu.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

BelgeSatiri::BelgeSatiri(const Json &row, Secenekler secenekler, QWidget *parent)
    : QFrame(parent), m_s(std::move(secenekler))
{
    setObjectName(QStringLiteral("belgeSatiri"));
    setCursor(Qt::PointingHandCursor);
    const Json durum = Ortak::syncDurumGetir(QevAlan::deger(row, "IS_SYNC"));
    // The state's colour is a 32-bit ARGB number, opaque black when there is none. QColor::name()
    // gives only #rrggbb, so the labels drop the alpha.
    const QColor renk = QColor::fromRgba(quint32(QevAlan::tamSayi(durum, "renk").value_or(0xFF000000)));
    const QString renkCss = QStringLiteral("color:%1;").arg(renk.name());

    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(12, 8, 12, 8);
    auto *ikon = new QLabel(this);
    ikon->setObjectName(QStringLiteral("durumIkonu"));
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("security"), renk, 32).pixmap(32, 32));
    h->addWidget(ikon);

    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    m_baslik = new QLabel(BelgeListesiBack::cariAdi(row), this);
    m_baslik->setObjectName(QStringLiteral("cariAdi"));
    m_baslik->setStyleSheet(renkCss + QStringLiteral("font-weight:bold;"));
    v->addWidget(m_baslik);
    QString tarih;
    // Without a readable date the text stays empty and the line starts with " | ".
    if (const auto gun = Ortak::shortDate(QevAlan::duzMetin(row, "DATE_")))
        tarih = Ortak::formatDatetime(*gun);
    m_alt = new QLabel(tarih + QStringLiteral(" | ") + QevAlan::duzMetin(row, "FICHENO"), this);
    m_alt->setObjectName(QStringLiteral("tarihNumara"));
    v->addWidget(m_alt);
    m_durum = new QLabel(QevAlan::duzMetin(durum, "title"), this);
    m_durum->setObjectName(QStringLiteral("durum"));
    m_durum->setStyleSheet(renkCss);
    v->addWidget(m_durum);
    auto *tur = new QLabel(QevAlan::duzMetin(row, "ISLEM_TUR_ADI"), this);
    tur->setObjectName(QStringLiteral("islemTuru"));
    v->addWidget(tur);
    h->addLayout(v, 1);

    if (m_s.tutarGoster) {
        m_tutar = new QLabel(tutarMetni(row, m_s.dovizSatiri), this);
        m_tutar->setObjectName(QStringLiteral("tutar"));
        m_tutar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(m_tutar);
    }

    m_uzun.setSingleShot(true);
    m_uzun.setInterval(uzunBasmaMs);
    connect(&m_uzun, &QTimer::timeout, this, [this] {
        // Cleared before the callback, so the release that follows a long press is not taken for a
        // tap.
        m_basili = false;
        if (m_s.onLongPress)
            m_s.onLongPress();
    });
}

QString BelgeSatiri::tutarMetni(const Json &row, bool dovizSatiri)
{
    QString t = Ortak::formatMoney(QevAlan::ondalikMetinDahil(row, "NETTOTAL").value_or(0.0));
    if (dovizSatiri)
        if (const QString kod = QevAlan::duzMetin(row, "DOVIZ_KODU"); QevAlan::bul(row, "DOVIZ_KODU"))
            t += QStringLiteral("\n") + kod + QStringLiteral(" ") +
                 Ortak::formatMoney(QevAlan::ondalikMetinDahil(row, "TRNET").value_or(0.0));
    return t;
}

void BelgeSatiri::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_basili = true;
        m_uzun.start();
    }
    QFrame::mousePressEvent(e);
}

void BelgeSatiri::mouseReleaseEvent(QMouseEvent *e)
{
    // Worked out before the flag is reset. A release outside the line, after dragging off it, is
    // no tap.
    const bool tap = m_basili && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_basili = false;
    m_uzun.stop();
    QFrame::mouseReleaseEvent(e);
    // The callback comes last: the press state is already reset and nothing of this line is used
    // after it.
    if (tap && m_s.onTap)
        m_s.onTap();
}

void BelgeSatiri::contextMenuEvent(QContextMenuEvent *e)
{
    // Stops the running press, so the timeout cannot call onLongPress a second time.
    m_uzun.stop();
    m_basili = false;
    if (m_s.onLongPress)
        m_s.onLongPress();
    e->accept();
}
