/*
 * Shows a caption with either the chosen record's field or a hint below it, and passes taps on to
 * its owner. The constructor builds the labels and the delete button once; after that yenidenCiz()
 * fills them from the stored state. The tile never changes its selection by itself: both callbacks
 * only inform the owner, who answers with setSelected().
 */
#include "qwlisttilesecim.h"

#include "classes/qevalan.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

QwListTileSecim::QwListTileSecim(const Json &selected, const QString &valueField,
                                 const std::optional<QString> &hint, std::function<void()> onClear,
                                 std::function<void()> onSelect, const QString &title,
                                 const QIcon &icon, QWidget *parent)
    : QWidget(parent), m_secili(selected.is_object() ? selected : Json()), m_alan(valueField),
      m_ipucu(hint), m_onClear(std::move(onClear)), m_onSelect(std::move(onSelect)),
      m_title(title), m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(56);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(16, 4, 8, 4);
    lay->setSpacing(16);
    m_ikon = new QLabel(this);
    m_ikon->setAttribute(Qt::WA_TransparentForMouseEvents);
    lay->addWidget(m_ikon);

    auto *metin = new QVBoxLayout;
    metin->setSpacing(2);
    m_baslik = new QLabel(this);
    QFont kucuk = m_baslik->font();
    kucuk.setPixelSize(13);
    m_baslik->setFont(kucuk);
    m_baslik->setStyleSheet(QStringLiteral("color:#808080;"));
    m_deger = new QLabel(this);
    m_deger->setStyleSheet(QStringLiteral("color:#000000;"));
    for (QLabel *l : {m_baslik, m_deger}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        metin->addWidget(l);
    }
    lay->addLayout(metin, 1);

    m_sil = new QToolButton(this);
    m_sil->setText(QStringLiteral("✕"));
    m_sil->setToolTip(QStringLiteral("Sil"));
    m_sil->setAccessibleName(QStringLiteral("Sil"));
    m_sil->setAutoRaise(true);
    m_sil->setStyleSheet(QStringLiteral("QToolButton{color:#f44336;font-weight:bold;font-size:16px;}"));
    // The record stays on show after this click until the owner calls setSelected() with a value
    // that is not an object.
    connect(m_sil, &QToolButton::clicked, this, [this] {
        if (m_onClear)
            m_onClear();
    });
    lay->addWidget(m_sil);
    yenidenCiz();
}

void QwListTileSecim::setSelected(const Json &selected)
{
    // Anything but an object, such as a string or an array, is stored as null, so hasSelection()
    // needs to test only for an object.
    m_secili = selected.is_object() ? selected : Json();
    yenidenCiz();
}

QString QwListTileSecim::titleText() const
{
    return m_baslik->text();
}

QString QwListTileSecim::valueText() const
{
    return m_deger->text();
}

void QwListTileSecim::yenidenCiz()
{
    const QPixmap pm = m_icon.isNull() ? QPixmap() : m_icon.pixmap(24, 24);
    m_ikon->setPixmap(pm);
    // Without a pixmap the label is hidden, so the layout reserves neither its width nor the
    // spacing after it.
    m_ikon->setVisible(!pm.isNull());
    m_baslik->setText(m_title);
    // The default hint replaces only a missing one; a hint given as an empty string leaves the
    // line blank.
    if (hasSelection())
        m_deger->setText(QevAlan::duzMetin(m_secili, m_alan.toStdString()));
    else
        m_deger->setText(m_ipucu.value_or(varsayilanIpucu()));
    m_sil->setVisible(hasSelection());
}

void QwListTileSecim::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_basili = true;
    QWidget::mousePressEvent(e);
}

void QwListTileSecim::mouseReleaseEvent(QMouseEvent *e)
{
    // A tap needs the left button pressed on the tile and released inside it. The flag is read
    // before it is cleared, and the callback runs last, so nothing of the tile is used after it
    // returns.
    const bool tik = m_basili && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_basili = false;
    QWidget::mouseReleaseEvent(e);
    if (tik && m_onSelect)
        m_onSelect();
}
