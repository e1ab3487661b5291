/*
 * Draws a settings tab as a scrolling column of rows and makes the row, bar and button widgets the
 * tabs share. A redraw throws the column away and lets the builder function given at construction
 * add the rows again through ekle, so what a row shows must come from data that outlives the row.
 * Apart from the floating check, the static makers return widgets without a parent, and the layout
 * they are put in takes them over.
 */
#include "ayarlistesi.h"

#include "classes/qevalan.h"
#include "classes/static.h"
#include "ui/qwekranikonu.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

AyarListesi::AyarListesi(Kurucu kurucu, QWidget *parent) : QScrollArea(parent), m_kurucu(std::move(kurucu))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The builder runs inside the constructor, before the caller has a pointer to the list, so it
    // must work with the reference it is handed.
    ciz();
}

void AyarListesi::ciz()
{
    const int kaydirma = verticalScrollBar()->value();
    // setWidget would delete the old content on the spot, along with a row whose signal may still
    // be running; taking it out first makes the late deletion possible.
    if (QWidget *eski = takeWidget()) {
        eski->hide();
        eski->deleteLater();
    }
    m_icerik = new QWidget;
    m_icerik->setObjectName(QStringLiteral("ayarSatirlari"));
    m_duzen = new QVBoxLayout(m_icerik);
    m_duzen->setContentsMargins(0, 0, 0, 0);
    m_duzen->setSpacing(0);
    m_satirSayisi = 0;
    if (m_kurucu)
        m_kurucu(*this);
    // Keeps the rows at the top when they do not fill the height of the view.
    m_duzen->addStretch(1);
    setWidget(m_icerik);
    verticalScrollBar()->setValue(kaydirma);
}

void AyarListesi::ekle(QWidget *satir)
{
    // The counter is read before it grows: three rows see 0, 1 and 2 and get two lines between
    // them. ciz sets it back to 0.
    if (m_satirSayisi++ > 0) {
        auto *cizgi = new QFrame;
        cizgi->setFrameShape(QFrame::HLine);
        cizgi->setStyleSheet(QStringLiteral("color:#e0e0e0;"));
        m_duzen->addWidget(cizgi);
    }
    m_duzen->addWidget(satir);
}

QWidget *AyarListesi::baslik(const QString &ikon, const QString &metin, QWidget *son)
{
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(16, 12, 16, 12);
    auto *i = new QLabel;
    i->setPixmap(QwEkranIkonu::ikon(ikon, ana).pixmap(24, 24));
    h->addWidget(i);
    auto *m = new QLabel(metin);
    m->setObjectName(QStringLiteral("baslikMetni"));
    m->setStyleSheet(QStringLiteral("color:%1;font-size:16px;font-weight:600;").arg(ana.name()));
    h->addWidget(m, 1);
    if (son)
        h->addWidget(son);
    return w;
}

QWidget *AyarListesi::satir(const QString &baslik, QWidget *kontrol)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(16, 8, 16, 8);
    auto *m = new QLabel(baslik);
    m->setObjectName(QStringLiteral("satirBasligi"));
    m->setWordWrap(true);
    m->setStyleSheet(QStringLiteral("font-size:15px;color:#212121;"));
    h->addWidget(m, 1);
    if (kontrol)
        h->addWidget(kontrol);
    return w;
}

QWidget *AyarListesi::anahtar(Json &harita, const char *anahtar, const QString &etiket)
{
    auto *kutu = new QCheckBox;
    kutu->setObjectName(QString::fromLatin1(anahtar));
    // Set before toggled is connected, so showing a value does not write it. A key without a
    // readable truth value shows as off and stays untouched until the first toggle.
    kutu->setChecked(QevAlan::bayrak(harita, anahtar).value_or(false));
    // The lambda keeps its own copy of the key, so the caller's pointer need not live as long as
    // the switch.
    const std::string ad(anahtar);
    // The map is one of the process-wide settings maps; it outlives every row.
    QObject::connect(kutu, &QCheckBox::toggled, kutu, [&harita, ad](bool acik) { harita[ad] = acik; });
    QWidget *w = satir(etiket, kutu);
    w->setObjectName(QStringLiteral("satir_") + QString::fromLatin1(anahtar));
    return w;
}

QCheckBox *AyarListesi::anahtarKutusu(QWidget *satir) { return satir ? satir->findChild<QCheckBox *>() : nullptr; }

void AyarListesi::bosalt(QLayout *duzen)
{
    // Taking index 0 moves the remaining items down, so the loop ends when the layout is empty.
    // The taken item belongs to this code, and deleting it does not delete its widget.
    while (QLayoutItem *o = duzen->takeAt(0)) {
        if (QWidget *w = o->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete o;
    }
}

QWidget *AyarListesi::altCubuk(const std::vector<std::pair<QString, QString>> &ogeler, std::function<void(int)> secildi,
                               std::vector<QToolButton *> &dugmeler)
{
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *alt = new QWidget;
    alt->setObjectName(QStringLiteral("altCubuk"));
    alt->setStyleSheet(QStringLiteral("#altCubuk{background:white;border-top:1px solid #e0e0e0;}"));
    auto *ah = new QHBoxLayout(alt);
    ah->setContentsMargins(0, 2, 0, 2);
    dugmeler.clear();
    for (int i = 0; i < int(ogeler.size()); ++i) {
        auto *b = new QToolButton;
        b->setObjectName(QStringLiteral("altSekme%1").arg(i));
        b->setText(ogeler[size_t(i)].first);
        b->setIcon(QwEkranIkonu::ikon(ogeler[size_t(i)].second, ana, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // The buttons are not exclusive among themselves: a click toggles just the tapped one, and
        // the caller has to set the checked state of the whole bar, as
        // AyarSistemPage::onItemTapped does.
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        b->setStyleSheet(QStringLiteral("QToolButton{color:#757575;} QToolButton:checked{color:%1;font-weight:600;}")
                             .arg(ana.name()));
        // Every button holds its own copy of the callback and its index, so neither argument has
        // to outlive this call.
        QObject::connect(b, &QToolButton::clicked, b, [secildi, i] {
            if (secildi)
                secildi(i);
        });
        ah->addWidget(b);
        dugmeler.push_back(b);
    }
    return alt;
}

QPushButton *AyarListesi::yuzenOnay(QWidget *ust, const QString &nesneAdi, const QString &ipucu)
{
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *b = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white), QString(), ust);
    b->setObjectName(nesneAdi);
    b->setToolTip(ipucu);
    // The radius of 28 in the style below is half of this side, which makes the button a circle;
    // change both together.
    b->setFixedSize(56, 56);
    b->setIconSize(QSize(26, 26));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        QStringLiteral("QPushButton{border-radius:28px;background:%1;} QPushButton:disabled{background:#bdbdbd;}")
            .arg(ana.name()));
    return b;
}
