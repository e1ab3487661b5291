/*
 * Builds a modal panel with a heading, a scrolling list of address lines and a close button, and
 * closes itself with the JSON value that belongs to what was tapped. A line knows nothing of the
 * dialog: it holds a function, which the constructor fills with a call closing the route with that
 * row's address. The finished panel then goes to the base class, with null as the value for a
 * dismissal, the same as the button gives.
 */
#include "qwservisadressecim.h"

#include "classes/qevalan.h"
#include "classes/static.h"
#include "qwui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

// One address line; a left click on it reports the tap.
class AdresSatiri final : public QWidget
{
public:
    // Set by the dialog after construction; while it is empty, a click does nothing.
    std::function<void()> tiklandi;

    AdresSatiri(const QString &tanim, const QString &adres)
    {
        setObjectName(QStringLiteral("servisAdresSatiri"));
        setCursor(Qt::PointingHandCursor);
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(4, 8, 4, 8);
        auto *ikon = new QLabel;
        ikon->setObjectName(QStringLiteral("ikon"));
        ikon->setPixmap(QwServisAdresSecim::agIkonu(24, QColor::fromRgba(Static::renkGetir().value)));
        l->addWidget(ikon, 0, Qt::AlignVCenter);
        auto *yazi = new QVBoxLayout;
        yazi->setSpacing(2);
        auto *baslik = new QLabel(tanim);
        baslik->setObjectName(QStringLiteral("baslik"));
        QFont f = baslik->font();
        f.setWeight(QFont::DemiBold);
        baslik->setFont(f);
        yazi->addWidget(baslik);
        m_adres = adres;
        m_alt = new QLabel(adres);
        m_alt->setObjectName(QStringLiteral("altBaslik"));
        m_alt->setStyleSheet(QStringLiteral("color:#616161;"));
        // The address's length has no say in the line's width. Otherwise a long address would
        // widen the line instead of being cut.
        m_alt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_alt->setMinimumWidth(40);
        yazi->addWidget(m_alt);
        l->addLayout(yazi, 1);
        for (QLabel *w : {ikon, baslik, m_alt})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Letting go outside the line does not count, so a tap can be taken back by dragging away.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tiklandi)
            tiklandi();
    }
    // Cuts anew from the full address at each resize, so a line that grows wider shows more of it
    // again.
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        // The address stays on one line, cut at its end with an ellipsis.
        m_alt->setText(m_alt->fontMetrics().elidedText(m_adres, Qt::ElideRight, qMax(0, m_alt->width())));
    }

private:
    QLabel *m_alt = nullptr;
    // The uncut address; the label may hold a shortened text, which could not serve for the next
    // cut.
    QString m_adres;
};

} // namespace

QPixmap QwServisAdresSecim::agIkonu(int boyut, const QColor &renk)
{
    // A globe: a circle with its equator and one meridian pair.
    QPixmap pm(boyut, boyut);
    // A new pixmap has undefined content, so it is cleared before the strokes are drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen kalem(renk);
    // The stroke grows with the icon: 2 pixels at size 24.
    kalem.setWidthF(boyut / 12.0);
    p.setPen(kalem);
    p.setBrush(Qt::NoBrush);
    // A tenth is left free on each side, so the stroke is not clipped: at size 24 the circle runs
    // from 2.4 to 21.6, and half the stroke adds 1.
    const QRectF r(boyut * 0.1, boyut * 0.1, boyut * 0.8, boyut * 0.8);
    p.drawEllipse(r);
    p.drawEllipse(QRectF(r.center().x() - r.width() * 0.22, r.top(), r.width() * 0.44, r.height()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    // Painting ends before the pixmap is handed out, while no painter is active on it.
    p.end();
    return pm;
}

QwServisAdresSecim::QwServisAdresSecim(const Json &rows, QWidget *parent) : QwModalRoute(nullptr, parent)
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("QwServisAdresPanel"));
    // The selector names this one frame, so the white background and round corners do not pass to
    // the widgets inside.
    panel->setStyleSheet(QStringLiteral("QFrame#QwServisAdresPanel{background:white;border-radius:12px;}"));
    panel->setMinimumWidth(300);
    panel->setMaximumWidth(560);
    auto *lay = new QVBoxLayout(panel);
    lay->setContentsMargins(24, 20, 24, 8);

    m_baslik = new QLabel(Static::getLangData("servis_adresi_seciniz"));
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_baslik->setAlignment(Qt::AlignCenter);
    m_baslik->setWordWrap(true);
    QFont f = m_baslik->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    f.setWeight(QFont::DemiBold);
    m_baslik->setFont(f);
    lay->addWidget(m_baslik);
    lay->addWidget(QwUI::ayrac());

    auto *alan = new QScrollArea;
    alan->setFrameShape(QFrame::NoFrame);
    // The list follows the width of the view, and with it the lines, which then cut their
    // addresses to fit.
    alan->setWidgetResizable(true);
    alan->setStyleSheet(
        QStringLiteral("QScrollArea{background:transparent;}QScrollArea>QWidget>QWidget{background:transparent;}"));
    auto *liste = new QWidget;
    auto *ll = new QVBoxLayout(liste);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    if (rows.is_array())
        for (const Json &row : rows) {
            if (!row.is_object())
                continue;
            // Testing the lines made so far, not the row's index, keeps skipped rows from leaving
            // a stray divider: 3 lines get 2 dividers.
            if (!m_satirlar.isEmpty())
                ll->addWidget(QwUI::ayrac());
            auto *satir = new AdresSatiri(QevAlan::jsonMetni(row, "ServisTanimi"), QevAlan::jsonMetni(row, "Adres"));
            // The row's own JSON value is kept for the result, while the subtitle shows it as
            // text. The copy does not depend on `rows`, which may be gone by the time of the tap.
            const Json adres = row.contains("Adres") ? row.at("Adres") : Json();
            satir->tiklandi = [this, adres] { kapat(adres); };
            ll->addWidget(satir);
            m_satirlar << satir;
        }
    ll->addStretch(1);
    alan->setWidget(liste);
    lay->addWidget(alan, 1);

    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    m_kapat = new QPushButton(Static::getLangData("kapat"));
    m_kapat->setObjectName(QStringLiteral("kapat"));
    m_kapat->setFlat(true);
    connect(m_kapat, &QPushButton::clicked, this, [this] { kapat(Json()); });
    alt->addWidget(m_kapat);
    lay->addLayout(alt);

    setPanel(panel);
    setBarrierDismissible(true);
    setDismissValue(Json());
}
