/*
 * Draws a push button from a few style values and forwards its clicks to a stored callback. Both
 * constructors end in `kur`, which stores the inputs, connects the click and calls `yenidenCiz`;
 * the setters for fill, style and icon change one field and redraw through the same method. A text
 * button uses Qt's own label and icon, while a button with a child widget lays out an icon label
 * and the child itself.
 */
#include "qwbutton.h"

#include "classes/static.h"
#include "qwikon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
QColor uygulamaRengi()
{
    return QColor::fromRgba(Static::renkGetir().value);
}

QString css(const QColor &c)
{
    return c.name(QColor::HexArgb);
}
} // namespace

QwButton::QwButton(bool filled, const QString &label, std::function<void()> onPress,
                   const QIcon &icon, const Stil &style, bool active, QWidget *parent)
    : QPushButton(label, parent), m_filled(filled), m_active(active)
{
    kur(icon, style, std::move(onPress));
}

QwButton::QwButton(bool filled, QWidget *child, std::function<void()> onPress,
                   const QIcon &icon, const Stil &style, bool active, QWidget *parent)
    : QPushButton(parent), m_filled(filled), m_active(active), m_child(child)
{
    m_icerik = new QHBoxLayout(this);
    m_icerik->setContentsMargins(0, 0, 0, 0);
    m_icerik->setSpacing(8);
    m_icerik->addStretch(1);
    m_ikonEtiketi = new QLabel(this);
    // The icon label and the child let the mouse through, so that a press on them lands on the
    // button and gives one ordinary click.
    m_ikonEtiketi->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icerik->addWidget(m_ikonEtiketi);
    if (m_child) {
        m_child->setParent(this);
        m_child->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (QWidget *w : m_child->findChildren<QWidget *>())
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_icerik->addWidget(m_child);
    }
    m_icerik->addStretch(1);
    // Has to come last: the redraw inside it uses the layout, the icon label and the child.
    kur(icon, style, std::move(onPress));
}

void QwButton::kur(const QIcon &icon, const Stil &style, std::function<void()> onPress)
{
    m_onPress = std::move(onPress);
    m_stil = style;
    m_ikon = icon;
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &QwButton::bas);
    yenidenCiz();
}

void QwButton::bas()
{
    // The widget stays enabled while inactive, so clicks still arrive and are dropped here. An
    // empty callback is dropped too.
    if (m_active && m_onPress)
        m_onPress();
}

void QwButton::setFilled(bool filled)
{
    m_filled = filled;
    yenidenCiz();
}

void QwButton::setStil(const Stil &style)
{
    m_stil = style;
    yenidenCiz();
}

void QwButton::setButtonIcon(const QIcon &icon)
{
    m_ikon = icon;
    yenidenCiz();
}

void QwButton::yenidenCiz()
{
    // Unset values fall back in order, as the border of a filled button follows its fill. With no
    // style at all, an outlined button gets the application colour for both text and border.
    const QColor ana = uygulamaRengi();
    const QColor arka = m_stil.arkaPlan.value_or(ana);
    const QColor on = m_stil.onPlan.value_or(m_filled ? QColor(Qt::white) : ana);
    const QColor kenar = m_stil.kenar.value_or(m_filled ? arka : ana);
    const int kose = m_stil.koseYaricapi.value_or(4);
    const QMargins d = m_stil.dolgu.value_or(QMargins(16, 8, 16, 8));

    // QMargins lists left, top, right, bottom but the style sheet wants top, right, bottom, left;
    // the default thus becomes 8, 16, 8, 16.
    QString s = QStringLiteral("QPushButton{border-radius:%1px;padding:%2px %3px %4px %5px;color:%6;")
                    .arg(kose).arg(d.top()).arg(d.right()).arg(d.bottom()).arg(d.left()).arg(css(on));
    if (m_filled)
        s += QStringLiteral("background-color:%1;border:1px solid %2;}").arg(css(arka), css(kenar));
    else
        s += QStringLiteral("background-color:transparent;border:1px solid %1;}").arg(css(kenar));
    s += QStringLiteral("QPushButton:pressed{background-color:%1;}")
             .arg(css(m_filled ? arka.darker(115) : QColor(kenar.red(), kenar.green(), kenar.blue(), 30)));
    setStyleSheet(s);

    const int boy = 18;
    if (m_child) {
        setIcon(QIcon());
        // The child sits in a layout, so the padding is repeated as layout margins.
        m_icerik->setContentsMargins(d);
        const QPixmap pm = QwIkon::renkli(m_ikon, boy, on);
        m_ikonEtiketi->setPixmap(pm);
        m_ikonEtiketi->setVisible(!pm.isNull());
        QPalette pal = m_child->palette();
        pal.setColor(QPalette::WindowText, on);
        pal.setColor(QPalette::ButtonText, on);
        m_child->setPalette(pal);
    } else {
        setIcon(QwIkon::renkliIkon(m_ikon, boy, on));
        setIconSize(QSize(boy, boy));
    }
    updateGeometry();
    update();
}

QSize QwButton::sizeHint() const
{
    if (m_icerik)
        return m_icerik->sizeHint().expandedTo(QSize(64, 36));
    return QPushButton::sizeHint();
}

QSize QwButton::minimumSizeHint() const
{
    if (m_icerik)
        return m_icerik->minimumSize();
    return QPushButton::minimumSizeHint();
}
