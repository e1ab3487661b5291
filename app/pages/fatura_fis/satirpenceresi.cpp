/*
 * Gives windows their common parts: number texts for input fields, a title bar, a confirm button,
 * a way to close with a result, and readers for a customer map and a permission. The button from
 * onayButonu() can be passed to baslikCubugu() as the bar's last item. The bar's back button
 * closes through kapat() with an empty Json. Nothing is remembered between calls.
 */
#include "satirpenceresi.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwekranikonu.h"
#include "ui/qwikon.h"
#include "ui/qwmodalroute.h"

#include <QHBoxLayout>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <cmath>

namespace SatirPenceresi {

// NaN and the infinities, as a division by zero gives, become 0 so that they never reach a field
// as text.
double sonlu(double deger) { return std::isfinite(deger) ? deger : 0.0; }

QString sayiMetni(double deger)
{
    // Written with the decimal comma of the lists ("600,00"), without the thousands
    // points so the text reads back as typed.
    const double yuvarlak = Ortak::inputFormatMoney(Json(sonlu(deger)));
    // With two decimal places 1234.5 becomes "1234,50": padded with zeros and without a thousands
    // separator.
    return QString::number(yuvarlak, 'f', Ortak::ondalikHaneSayisi()).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The bar is made without a parent, so the caller has to place it in a layout. A given confirm
// button becomes the bar's child; null leaves it out.
QWidget *baslikCubugu(QWidget *pencere, const QString &baslik, QToolButton *onay)
{
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("baslikCubugu"));
    // A plain QWidget needs this to paint the background from its style sheet.
    bar->setAttribute(Qt::WA_StyledBackground);
    // A white icon stays seen under the pointer: the hover darkens instead of lightening.
    bar->setStyleSheet(QStringLiteral("#baslikCubugu{background:%1;}"
                                      "#baslikCubugu QToolButton{border:none;border-radius:4px;padding:2px;}"
                                      "#baslikCubugu QToolButton:hover{background:rgba(0,0,0,0.18);}")
                           .arg(ana.name()));
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 8, 8, 8);
    auto *geri = new QToolButton;
    geri->setObjectName(QStringLiteral("geriButonu"));
    geri->setAutoRaise(true);
    geri->setIconSize(QSize(24, 24));
    geri->setIcon(QwEkranIkonu::ikon(QStringLiteral("arrow_back"), Qt::white, 24));
    geri->setToolTip(Static::getLangData("geri"));
    geri->setAccessibleName(geri->toolTip());
    // The window is the connection's context and is also held weakly, and kapat() accepts null, so
    // a click cannot reach a destroyed window.
    QObject::connect(geri, &QToolButton::clicked, pencere, [p = QPointer<QWidget>(pencere)] { kapat(p, Json()); });
    h->addWidget(geri);
    auto *etiket = new QLabel(baslik);
    etiket->setObjectName(QStringLiteral("baslik"));
    etiket->setStyleSheet(QStringLiteral("color:white;font-size:18px;font-weight:600;"));
    h->addWidget(etiket, 1);
    if (onay)
        h->addWidget(onay);
    return bar;
}

QToolButton *onayButonu(const QString &nesneAdi, bool yuzen)
{
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *b = new QToolButton;
    b->setObjectName(nesneAdi);
    b->setAutoRaise(!yuzen);
    b->setIconSize(QSize(28, 28));
    if (yuzen) {
        b->setIcon(QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 28));
        b->setFixedSize(56, 56);
        // The radius is half the fixed size of 56, which makes the floating button a circle.
        b->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:28px;}").arg(ana.name()));
    } else {
        b->setIcon(QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 28));
    }
    b->setCursor(Qt::PointingHandCursor);
    // The window's ✓: what Enter does, and says so under the pointer.
    b->setToolTip(Static::getLangData("onayla"));
    b->setAccessibleName(b->toolTip());
    QwModalRoute::varsayilanYap(b);
    return b;
}

// Tries the modal route first, then the navigator's route for this window. A window that belongs
// to neither is only hidden, and the result is then dropped.
void kapat(QWidget *pencere, const Json &sonuc)
{
    if (!pencere)
        return;
    if (QwModalRoute *r = QwModalRoute::of(pencere)) {
        r->kapat(sonuc);
        return;
    }
    if (QevNavigatorState *nav = QevNavigatorState::of(pencere))
        if (nav->removeRoute(pencere, sonuc))
            return;
    pencere->hide();
}

// A value that is no object simply means no customer; an object that cannot be read is also
// logged.
std::optional<M_CLCARD> cari(const Json &harita)
{
    if (!harita.is_object())
        return std::nullopt;
    auto c = M_CLCARD::fromJson(harita);
    if (!c) {
        qWarning().noquote() << "Pencerenin müşterisi okunamadı:" << c.error();
        return std::nullopt;
    }
    return std::move(*c);
}

bool izinVar(const char *bolum, const char *anahtar)
{
    // Kept in a variable because b is a reference that may point into the tree.
    const Json agac = Yetki::kayitliAgac();
    const Json &b = QevAlan::deger(QevAlan::deger(agac, "YETKI_ROOT"), bolum);
    // Only the value 1 grants the permission; an empty result compares unequal and so denies it.
    return QevAlan::ondalik(b, anahtar) == 1.0;
}

} // namespace SatirPenceresi
