/*
 * Shows a date in three boxes and reports what the user enters through one callback. Enter and the
 * focus leaving the boxes both go through oku() to setValue(), which decides between a date and
 * plain text; the calendar button reports straight from takvimAc(). The stored date changes only
 * through setDate(), so a reported date is not kept here until the owner sets it. The callback may
 * delete the line, so each path calls it last or checks a guarded pointer afterwards.
 */
#include "qwdatetime.h"

#include "qwdatepickerdialog.h"
#include "qwdialogs.h"
#include "qwikon.h"
#include "qwui.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pads only below ten: 5 gives "05", 12 stays "12" and a year such as 2024 passes unchanged.
QString ikiHane(int n) { return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n); }

QIcon varsayilanIkon()
{
    return QwIkon::renkliIkon(QIcon(QStringLiteral(":/assets/icons/calendar_month.png")), 24, QColor(0x21, 0x96, 0xF3));
}

} // namespace

QwDateTime *QwDateTime::gunAlani(const QString &baslik, QDate tarih, std::function<void(const QDateTime &)> secildi,
                                 const QString &baslikStili)
{
    Secenekler s;
    s.date = tarih;
    auto *b = new QLabel(baslik);
    if (!baslikStili.isEmpty())
        b->setStyleSheet(baslikStili);
    s.title = b;
    // Only the date form of the variant passes. A typed 31.02.2024 arrives as a string, get_if
    // gives null and `secildi` is not called.
    s.onChange = [secildi = std::move(secildi)](const QwTarihGirdisi &g) {
        if (const QDateTime *gun = std::get_if<QDateTime>(&g); gun && gun->isValid() && secildi)
            secildi(*gun);
    };
    return new QwDateTime(s);
}

QwDateTime::QwDateTime(const Secenekler &secenekler, QWidget *parent) : QWidget(parent), m_secenekler(secenekler)
{
    auto *satir = new QHBoxLayout(this);
    satir->setContentsMargins(8, 4, 8, 4);
    m_takvim = new QToolButton;
    m_takvim->setObjectName(QStringLiteral("takvim"));
    m_takvim->setToolTip(QString::fromUtf8("Tarih seç"));
    m_takvim->setAutoRaise(true);
    m_takvim->setIcon(m_secenekler.icon.isNull() ? varsayilanIkon() : m_secenekler.icon);
    m_takvim->setIconSize(QSize(24, 24));
    satir->addWidget(m_takvim);

    auto *sutun = new QVBoxLayout;
    sutun->setSpacing(2);
    m_baslik = m_secenekler.title;
    if (!m_baslik) {
        auto *l = new QLabel(QStringLiteral("Tarih"));
        QFont f = l->font();
        f.setWeight(QFont::DemiBold);
        l->setFont(f);
        m_baslik = l;
    }
    m_baslik->setObjectName(QStringLiteral("baslik"));
    sutun->addWidget(m_baslik);
    auto *alanSatiri = new QHBoxLayout;
    alanSatiri->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            alanSatiri->addWidget(new QLabel(QStringLiteral(".")));
        auto *e = new QLineEdit;
        e->setObjectName(i == 0 ? QStringLiteral("gun") : i == 1 ? QStringLiteral("ay") : QStringLiteral("yil"));
        e->setFrame(false);
        e->setInputMethodHints(Qt::ImhDigitsOnly);
        e->setAlignment(Qt::AlignCenter);
        e->installEventFilter(this);
        m_alanlar[i] = e;
        alanSatiri->addWidget(e);
        // textChanged also fires for setText(), so the width follows a refill as well as typing.
        connect(e, &QLineEdit::textChanged, this, [this, e] { genislikAyarla(e); });
        if (i < 2) {
            // textEdited fires for the user's edits alone; with textChanged, filling the boxes
            // from alanlariDoldur() would move the focus. The length alone counts here, the
            // content is judged in setValue().
            connect(e, &QLineEdit::textEdited, this, [this, i](const QString &t) {
                if (t.size() == 2) {
                    QLineEdit *n = m_alanlar[i + 1];
                    n->setFocus(Qt::TabFocusReason);
                    n->selectAll();
                }
            });
        }
    }
    alanSatiri->addStretch(1);
    sutun->addLayout(alanSatiri);
    satir->addLayout(sutun, 1);

    // This signal names both the old and the new widget, which is what tells a move between the
    // boxes from a real leave.
    connect(qApp, &QApplication::focusChanged, this, &QwDateTime::odakDegisti);
    // The returned task is dropped and runs on by itself, so takvimAc() has to guard its own use
    // of this line.
    connect(m_takvim, &QToolButton::clicked, this, [this] { takvimAc(); });
    alanlariDoldur();
}

QwDateTime::~QwDateTime()
{
    // Nothing may reach this line once it goes: the focus it gives up, the boxes' edits.
    // A form rebuilds its fields from the callback, that is from inside a box's Enter or
    // focus change: the boxes (and the calendar button) go a moment later, silenced.
    disconnect(qApp, nullptr, this, nullptr);
    // Taken by reference, so that the null lands in m_alanlar and not in a copy.
    for (QLineEdit *&e : m_alanlar) {
        QwUI::sonraBirak(e, this);
        e = nullptr;
    }
    QwUI::sonraBirak(m_takvim);
    m_takvim = nullptr;
}

// Does not call the callback, so an owner may call it from inside the callback without starting a
// loop.
void QwDateTime::setDate(QDate date)
{
    m_secenekler.date = date;
    alanlariDoldur();
}

void QwDateTime::alanlariDoldur()
{
    // An invalid date has 0 for day, month and year, and each box then shows "00".
    const QDate d = m_secenekler.date;
    m_alanlar[0]->setText(ikiHane(d.day()));
    m_alanlar[1]->setText(ikiHane(d.month()));
    m_alanlar[2]->setText(ikiHane(d.year()));
    for (QLineEdit *e : m_alanlar)
        e->selectAll();
}

void QwDateTime::genislikAyarla(QLineEdit *e)
{
    // An empty box is measured as one "0", so it keeps room for the cursor and a click.
    const int w = e->fontMetrics().horizontalAdvance(e->text().isEmpty() ? QStringLiteral("0") : e->text());
    e->setFixedWidth(w + 6);
}

bool QwDateTime::benim(QWidget *w) const
{
    for (QLineEdit *e : m_alanlar)
        if (w && w == e)
            return true;
    return false;
}

void QwDateTime::odakDegisti(QWidget *eski, QWidget *yeni)
{
    const bool oncedenIcinde = benim(eski);
    const bool simdiIcinde = benim(yeni);
    if (oncedenIcinde == simdiIcinde)
        return; // moving between the three fields is neither entering nor leaving
    // A switch to another window (the window closing too) and the copy and paste menu
    // leave the focus in the line: nothing is read, and the way back is no entering.
    if (m_pencereDegisti) {
        // The flag survives the leave and is cleared by the return, so a trip from the day box to
        // another window and back neither reads nor selects.
        if (simdiIcinde)
            m_pencereDegisti = false;
        return;
    }
    for (QLineEdit *e : m_alanlar)
        e->selectAll();
    // Last: the callback may delete this line.
    if (oncedenIcinde)
        oku();
}

bool QwDateTime::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // The callback may rebuild the form and delete this line.
            QPointer<QwDateTime> ben(this);
            oku();
            if (!ben)
                return true;
            // Enter in the year box matches neither index: the date is read and the focus stays.
            for (int i = 0; i < 2; ++i) {
                if (o == m_alanlar[i]) {
                    // Leaving the box may end the form's edit, and the line with it.
                    QLineEdit *sonraki = m_alanlar[i + 1];
                    sonraki->setFocus(Qt::TabFocusReason);
                    if (ben)
                        sonraki->selectAll();
                    break;
                }
            }
            // The key ends here, so it does not also press a default button of a dialog around the
            // line.
            return true;
        }
    } else if (e->type() == QEvent::FocusAboutToChange || e->type() == QEvent::FocusOut) {
        // Set before focusChanged is emitted, so odakDegisti() already sees it. A leave by Tab or
        // click writes false, and the date is then read.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
        m_pencereDegisti = r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
    } else if (e->type() == QEvent::FocusIn) {
        // A click must not undo the selection made on entering.
        auto *le = qobject_cast<QLineEdit *>(o);
        // Queued because the mouse press that follows FocusIn places the cursor and clears the
        // selection. With the box as receiver, the call is dropped if the box goes first.
        if (le && static_cast<QFocusEvent *>(e)->reason() == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(le, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(o, e);
}

void QwDateTime::oku()
{
    setValue(m_alanlar[0]->text() + QLatin1Char('.') + m_alanlar[1]->text() + QLatin1Char('.')
             + m_alanlar[2]->text());
}

void QwDateTime::setValue(const QString &text)
{
    const QStringList p = text.split(QLatin1Char('.'));
    if (p.size() != 3)
        return;
    static const QRegularExpression rakamlar(QStringLiteral("^[0-9]+$"));
    QDate d;
    if (p[2].size() == 4 && p[1].size() == 2 && p[0].size() == 2 && rakamlar.match(p[0] + p[1] + p[2]).hasMatch())
        d = QDate::fromString(p[2] + QLatin1Char('-') + p[1] + QLatin1Char('-') + p[0], Qt::ISODate);
    // A copy, since the callback may delete this line and with it the function that is still
    // running.
    const auto cb = m_secenekler.onChange;
    if (!cb)
        return;
    if (d.isValid())
        cb(QDateTime(d, QTime(0, 0), Qt::LocalTime));
    else
        cb(text);
}

QCoro::Task<void> QwDateTime::takvimAc()
{
    QPointer<QwDateTime> ben(this);
    // Copied before the wait: the line may be given another date, or be deleted, while the
    // calendar is open.
    const QDate gosterilen = m_secenekler.date;
    auto *d = new QwDatePickerDialog(gosterilen, ilkTarih(), sonTarih());
    d->setObjectName(QStringLiteral("takvimDialog"));
    const Json s = co_await QwDialogs::ac(nullptr, d);
    if (!ben)
        co_return;
    // A cancel yields null and leaves the date shown at the opening, so the callback runs in
    // either case. If that date was invalid, the QDateTime is invalid too, and the lambda of
    // gunAlani() drops it.
    QDate secilen = gosterilen;
    if (s.is_string()) {
        const QDate t = QDate::fromString(QString::fromStdString(s.get<std::string>()), Qt::ISODate);
        if (t.isValid())
            secilen = t;
    }
    const auto cb = m_secenekler.onChange;
    if (cb)
        cb(QDateTime(secilen, QTime(0, 0), Qt::LocalTime));
}

void QwDateTime::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    if (!m_secenekler.outlineRadius)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 1));
    // Half a pixel inwards puts the one-pixel pen on pixel centres and inside the widget: at a
    // width of 200 the outline runs from 0.5 to 199.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), *m_secenekler.outlineRadius,
                      *m_secenekler.outlineRadius);
}
