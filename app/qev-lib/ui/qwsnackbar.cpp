/*
 * Shows a notice at the bottom of a window and takes it away when its time is up, when it is
 * swiped off or when another one replaces it. goster makes the notice the current one in a
 * process-wide pointer, places it and starts the timer. These ways out meet in kaldir, which runs
 * once per notice, emits kayboldu and schedules the deletion, so a notice cannot be shown again
 * afterwards. yerlestir computes the geometry from the window's size and the swipe offset m_kayma.
 */
#include "qwsnackbar.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include "qwanindabekle.h"

namespace {
// The QPointer turns null by itself when the notice is destroyed, for instance together with its
// window.
QPointer<QwSnackBar> &ekrandaki()
{
    static QPointer<QwSnackBar> p;
    return p;
}
constexpr int kenarBoslugu = 12;
} // namespace

QwSnackBar::QwSnackBar(const QString &title, const QString &message, int durationMs,
                       const QColor &color, QWidget *window)
    : QWidget(window), m_title(title), m_message(message), m_sure(std::max(0, durationMs)),
      m_renk(color), m_zaman(new QTimer(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 10, 16, 12);
    lay->setSpacing(6);
    // Titles and messages are often the server's words: shown as text, never as markup.
    m_baslik = new QLabel;
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_baslik->setTextFormat(Qt::PlainText);
    QFont kalin = m_baslik->font();
    kalin.setBold(true);
    m_baslik->setFont(kalin);
    m_baslik->setStyleSheet(QStringLiteral("color:white;"));
    m_cizgi = new QFrame;
    m_cizgi->setObjectName(QStringLiteral("ayrac"));
    m_cizgi->setFixedHeight(1);
    m_cizgi->setStyleSheet(QStringLiteral("background:white;"));
    m_mesaj = new QLabel;
    m_mesaj->setObjectName(QStringLiteral("mesaj"));
    m_mesaj->setTextFormat(Qt::PlainText);
    m_mesaj->setStyleSheet(QStringLiteral("color:white;"));
    m_mesaj->setWordWrap(true);
    for (QWidget *w : {static_cast<QWidget *>(m_baslik), static_cast<QWidget *>(m_cizgi),
                       static_cast<QWidget *>(m_mesaj)}) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        lay->addWidget(w);
    }
    m_mesaj->setVisible(!m_message.isEmpty());
    m_zaman->setSingleShot(true);
    connect(m_zaman, &QTimer::timeout, this, &QwSnackBar::kaldir);
    // A child widget does not follow its parent's size, so the window's resize events are watched
    // to place the notice again.
    if (window)
        window->installEventFilter(this);
    hide();
}

QwSnackBar::~QwSnackBar()
{
    // A notice destroyed without kaldir still announces its end, and the flag keeps the signal
    // from coming twice.
    if (!m_kalkti) {
        m_kalkti = true;
        Q_EMIT kayboldu();
    }
}

QwSnackBar *QwSnackBar::gosterilen()
{
    QwSnackBar *p = ekrandaki();
    return p && !p->m_kalkti ? p : nullptr;
}

void QwSnackBar::goster()
{
    if (m_kalkti)
        return;
    // The earlier notice leaves before the pointer is set to this one. Calling goster again on the
    // notice already shown only places it anew and restarts its time.
    if (QwSnackBar *onceki = gosterilen(); onceki && onceki != this)
        onceki->kaldir();
    ekrandaki() = this;
    // Without a window there is nothing to lie on; going through kaldir still emits kayboldu.
    if (!parentWidget()) {
        kaldir();
        return;
    }
    yerlestir();
    show();
    raise();
    m_zaman->start(m_sure);
}

void QwSnackBar::kaldir()
{
    if (m_kalkti)
        return;
    // The flag and the pointer are settled before the signal, so a handler may call kaldir again
    // or show another notice. Deletion is deferred because a mouse or timer event of this notice
    // may still be running.
    m_kalkti = true;
    m_zaman->stop();
    hide();
    if (ekrandaki() == this)
        ekrandaki() = nullptr;
    Q_EMIT kayboldu();
    deleteLater();
}

QCoro::Task<void> QwSnackBar::kaybolmasiniBekle()
{
    // The signal is emitted only once, so waiting after it would never end.
    if (m_kalkti)
        co_return;
    co_await QwAnindaBekle::bos(this, &QwSnackBar::kayboldu);
}

QString QwSnackBar::titleText() const { return m_title; }
QString QwSnackBar::messageText() const { return m_message; }
bool QwSnackBar::hasMessageLine() const { return !m_message.isEmpty(); }

QString QwSnackBar::kisalt(const QString &metin, const QFontMetrics &fm, int genislik, int satir)
{
    if (genislik <= 0 || satir <= 0)
        return metin;
    // Words fill the lines; the last line is cut with an ellipsis.
    QStringList satirlar;
    QString kalan = metin.simplified();
    // Fills all lines but the last; what remains is elided below. With one line allowed the loop
    // does not run at all.
    while (!kalan.isEmpty() && satirlar.size() < satir - 1) {
        if (fm.horizontalAdvance(kalan) <= genislik)
            break;
        int kes = 0;
        // Remembers the last word end that fits: for "ab cd ef" with room for five characters, kes
        // goes from 2 to 5, giving "ab cd" and leaving "ef". A cut takes at least one character,
        // so the loop ends even in a very narrow width.
        for (int i = 1; i <= kalan.size(); ++i) {
            if (fm.horizontalAdvance(kalan.left(i)) > genislik)
                break;
            if (i == kalan.size() || kalan.at(i).isSpace())
                kes = i;
        }
        if (kes == 0) // one word wider than the line: cut it
            for (kes = 1; kes < kalan.size() && fm.horizontalAdvance(kalan.left(kes + 1)) <= genislik; ++kes) {}
        satirlar << kalan.left(kes).trimmed();
        kalan = kalan.mid(kes).trimmed();
    }
    if (!kalan.isEmpty())
        satirlar << fm.elidedText(kalan, Qt::ElideRight, genislik);
    return satirlar.join(QLatin1Char('\n'));
}

void QwSnackBar::metinleriYaz()
{
    // The 32 are the left and right margins of 16 each. The minimum of 1 matters because kisalt
    // returns the text uncut for a width of 0.
    const int w = std::max(1, width() - 32);
    m_baslik->setText(kisalt(m_title, m_baslik->fontMetrics(), w, 1));
    m_mesaj->setText(kisalt(m_message, m_mesaj->fontMetrics(), w, 2));
}

void QwSnackBar::yerlestir()
{
    QWidget *win = parentWidget();
    if (!win)
        return;
    const int w = std::max(0, win->width() - 2 * kenarBoslugu);
    // The width has to be set first, as the texts are cut to it and the height follows from them;
    // the height of 10 is provisional. In a window of 400 by 600, a notice 60 high is 376 wide and
    // lies at 12, 528.
    resize(w, 10);
    metinleriYaz();
    const int h = layout()->heightForWidth(w) > 0 ? layout()->heightForWidth(w) : sizeHint().height();
    setGeometry(kenarBoslugu + m_kayma, win->height() - kenarBoslugu - h, w, h);
}

bool QwSnackBar::eventFilter(QObject *o, QEvent *e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        yerlestir();
    return QWidget::eventFilter(o, e);
}

void QwSnackBar::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    metinleriYaz();
}

void QwSnackBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, m_renk);
}

// The timer keeps running during a swipe, so the notice can also leave under the pointer.
void QwSnackBar::mousePressEvent(QMouseEvent *e)
{
    m_basla = e->position().toPoint();
    m_surukleniyor = true;
    e->accept();
}

// Positions are relative to the notice, which moves along: pressed at 50 and now at 70, it shifts
// by 20, and the pointer is at 50 again.
void QwSnackBar::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_surukleniyor)
        return;
    // The press point stays under the pointer: the notice follows it to the right.
    m_kayma = std::max(0, m_kayma + int(e->position().x()) - m_basla.x());
    yerlestir();
}

void QwSnackBar::mouseReleaseEvent(QMouseEvent *e)
{
    m_surukleniyor = false;
    // Swiped towards the end of the line by more than a third of its width: it goes.
    if (m_kayma > width() / 3) {
        kaldir();
        return;
    }
    // A shorter swipe returns to its place: at a width of 376 an offset of 125 goes back, 126
    // removes the notice.
    m_kayma = 0;
    yerlestir();
    e->accept();
}
