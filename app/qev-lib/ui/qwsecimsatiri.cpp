/*
 * Helpers that build and paint the lines of choice lists and the frames around them. Both frame
 * builders take their scrolling column from `qwKayanListe`, which hands the layout back through a
 * reference so that it can be filled afterwards. The content and icon swappers keep the current
 * widget in the caller's QPointer, which turns null when that widget is destroyed elsewhere, and
 * drop the old one with `deleteLater`, so a swap may be started from a signal of the widget being
 * replaced.
 */
#include "qwsecimsatiri.h"

#include <QPalette>

#include <QTimer>

#include "qwui.h"

#include "qwsearchbar.h"

#include "classes/static.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

QSize QwKisaEtiket::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label below its text, which `paintEvent` then cuts.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void QwKisaEtiket::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = contentsRect();
    p.setPen(palette().color(foregroundRole()));
    // `simplified()` turns line breaks into spaces, so the text stays on one line.
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text().simplified(), Qt::ElideRight, r.width()));
}

Json qwSatirDegeri(const Json &row, const std::string &key)
{
    if (!row.is_object() || !row.contains(key))
        return Json();
    return row.at(key);
}

void qwSatirIkonuKoy(QWidget *satir, QPointer<QWidget> &ikon, QWidget *yeni)
{
    // Going on with the same widget would schedule the one being kept for deletion.
    if (ikon == yeni)
        return;
    if (ikon)
        ikon->deleteLater();
    ikon = yeni;
    if (!ikon)
        return;
    // Reparenting hides a widget, hence the `show()` at the end.
    ikon->setParent(satir);
    ikon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The cast is unchecked: `satir` must already carry a QHBoxLayout.
    static_cast<QHBoxLayout *>(satir->layout())->insertWidget(0, ikon);
    ikon->show();
}

void qwSatirKenariCiz(QWidget *satir, const std::optional<QwInputBorder> &kenar)
{
    if (!kenar || kenar->tur == QwInputBorder::Tur::Yok)
        return;
    const QwInputBorder &k = *kenar;
    QPainter p(satir);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = k.kalinlik.value_or(1.0);
    p.setPen(QPen(k.renk.value_or(QColor(0x9e, 0x9e, 0x9e)), w));
    const QRectF r = QRectF(satir->rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    if (k.tur == QwInputBorder::Tur::Cerceve)
        p.drawRoundedRect(r, k.koseYaricapi, k.koseYaricapi);
    else
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

QScrollArea *qwKayanListe(QVBoxLayout *&satirlar, int dikeyBosluk)
{
    auto *alan = new QScrollArea;
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    alan->setStyleSheet(
        QStringLiteral("QScrollArea{background:transparent;}QScrollArea>QWidget>QWidget{background:transparent;}"));
    auto *liste = new QWidget;
    satirlar = new QVBoxLayout(liste);
    satirlar->setContentsMargins(0, dikeyBosluk, 0, dikeyBosluk);
    alan->setWidget(liste);
    return alan;
}

void qwListeIcerigiKoy(QVBoxLayout *liste, QPointer<QWidget> &icerik, QWidget *yeni, int esneklik)
{
    if (icerik) {
        liste->removeWidget(icerik);
        // Deletion waits for the event loop, and without hiding, the old content would stay
        // painted until then.
        icerik->hide();
        icerik->deleteLater();
    }
    icerik = yeni;
    // Index 0 keeps the content ahead of a closing stretch.
    if (yeni)
        liste->insertWidget(0, yeni, esneklik);
}

QWidget *qwAyracliSatirlar(qsizetype adet, const std::function<QWidget *(qsizetype)> &satir, const QString &ad,
                           bool esnek)
{
    auto *w = new QWidget;
    if (!ad.isEmpty())
        w->setObjectName(ad);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (qsizetype i = 0; i < adet; ++i) {
        v->addWidget(satir(i));
        v->addWidget(QwUI::ayrac());
    }
    if (esnek)
        v->addStretch(1);
    return w;
}

QwSearchBar *qwAramaliSecici(QWidget *sayfa, const QString &baslik, QwTextController *aranan, QVBoxLayout *&liste,
                             const std::function<void()> &ara)
{
    sayfa->setAutoFillBackground(true);
    QPalette pal = sayfa->palette();
    pal.setColor(QPalette::Window, Qt::white);
    sayfa->setPalette(pal);
    sayfa->setMinimumSize(380, 480);

    auto *dis = new QVBoxLayout(sayfa);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    dis->addWidget(QwUI::baslikCubugu(baslik));

    QwSearchBar::Secenekler s;
    s.controller = aranan;
    s.onSubmit = [ara](const QString &) { ara(); };
    auto *arama = new QwSearchBar(s);
    arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(arama);

    dis->addWidget(qwKayanListe(liste, 0), 1);
    liste->addStretch(1);
    // Runs from the event loop, after the caller has received `liste`, and not at all if `sayfa`
    // is gone by then.
    QTimer::singleShot(0, sayfa, ara);
    return arama;
}

QwListePaneli qwListePaneli(const QString &title, const QString &panelAdi)
{
    QwListePaneli p;
    p.panel = new QFrame;
    p.panel->setObjectName(panelAdi);
    // The name in the selector keeps the style off the title and the scroll area, which are
    // QFrames too.
    p.panel->setStyleSheet(QStringLiteral("QFrame#%1{background:white;border-radius:12px;}").arg(panelAdi));
    p.panel->setMinimumWidth(280);
    p.panel->setMaximumWidth(560);
    auto *lay = new QVBoxLayout(p.panel);
    lay->setContentsMargins(24, 20, 24, 8);
    p.baslik = new QLabel(title);
    p.baslik->setObjectName(QStringLiteral("baslik"));
    p.baslik->setWordWrap(true);
    QFont f = p.baslik->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setWeight(QFont::DemiBold);
    p.baslik->setFont(f);
    lay->addWidget(p.baslik);
    lay->addWidget(qwKayanListe(p.satirlar, 8), 1);

    auto *satir = new QHBoxLayout;
    satir->addStretch(1);
    p.tamam = new QPushButton(Static::getLangData("tamam"));
    p.tamam->setObjectName(QStringLiteral("tamam"));
    p.tamam->setFlat(true);
    satir->addWidget(p.tamam);
    lay->addLayout(satir);
    return p;
}
