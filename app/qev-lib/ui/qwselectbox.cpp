/*
 * Draws a two-text line for the current choice and, on a click or key, runs a coroutine that opens
 * a modal sheet of radio lines, waits for it to close and hands the resulting value to the
 * caller's callback. The constructor makes the widgets once and leaves the rest to the routine
 * that later rebuilds use too, so both paths end in the same state. The line and the sheet find
 * the current row by the same comparison of JSON values. The sheet wraps a pick in an object,
 * which keeps a picked null apart from a dismissal.
 */
#include "qwselectbox.h"

#include "classes/qevalan.h"
#include "classes/static.h"
#include "qwdialogs.h"
#include "qwsecimsatiri.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A radio line: a click anywhere on the line picks it, not only on the box and label.
class RadyoSatiri : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &p) const override { return rect().contains(p); }
};
} // namespace

QString QwSelectBox::metin(const Json &v) { return QevAlan::jsonMetni(v); }

QString QwSelectBox::metin(const Json &row, const QString &key)
{
    return metin(qwSatirDegeri(row, key.toStdString()));
}

QString QwSelectBox::secimMetni(const Json &rows, const Json &selected, const QString &valueKey,
                                const QString &textKey)
{
    const std::string k = valueKey.toStdString();
    // Entries that are not objects are passed over; a list without a match, or a value that is no
    // array, falls through to the prompt text.
    if (rows.is_array())
        for (const Json &row : rows)
            if (row.is_object() && qwSatirDegeri(row, k) == selected)
                return metin(row, textKey);
    return Static::getLangData("seciniz");
}

QwSelectBox::QwSelectBox(const QString &title, const Json &rows, const Json &selected, const QString &valueKey,
                         const QString &textKey, DegerGeriCagrisi onChange, const Secenekler &secenekler,
                         QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(56);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(16, 4, 12, 4);
    lay->setSpacing(16);
    auto *sutun = new QVBoxLayout;
    sutun->setSpacing(2);
    m_baslik = new QwKisaEtiket(this);
    m_baslik->setObjectName(QStringLiteral("baslik"));
    QFont kucuk = m_baslik->font();
    kucuk.setPixelSize(13);
    m_baslik->setFont(kucuk);
    m_deger = new QwKisaEtiket(this);
    m_deger->setObjectName(QStringLiteral("deger"));
    sutun->addWidget(m_baslik);
    sutun->addWidget(m_deger);
    lay->addLayout(sutun, 1);
    m_ok = new QLabel(QStringLiteral("▾"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    lay->addWidget(m_ok);
    // The labels let the mouse through, so press and release both reach the line, which pairs them
    // through m_basili.
    for (QLabel *l : {m_baslik, m_deger, m_ok})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    yenidenKur(title, rows, selected, valueKey, textKey, std::move(onChange), secenekler);
}

void QwSelectBox::yenidenKur(const QString &title, const Json &rows, const Json &selected, const QString &valueKey,
                             const QString &textKey, DegerGeriCagrisi onChange, const Secenekler &secenekler)
{
    // Counts the rebuilds. secimAc() compares the count before and after the callback to learn
    // whether the callback has already redrawn the line.
    ++m_kurulum;
    m_title = title;
    // Anything but an array is stored as an empty list, so the line shows the prompt and the sheet
    // opens without lines.
    m_rows = rows.is_array() ? rows : Json::array();
    m_selected = selected;
    m_valueKey = valueKey;
    m_textKey = textKey;
    m_onChange = std::move(onChange);
    m_secenekler = secenekler;

    qwSatirIkonuKoy(this, m_ikon, secenekler.icon);
    const QColor baslikRengi = secenekler.titleColor.value_or(QColor(0x75, 0x75, 0x75));
    m_baslik->setStyleSheet(QStringLiteral("color:%1;").arg(baslikRengi.name(QColor::HexArgb)));
    m_baslik->setText(m_title);
    m_deger->setText(secimMetni(m_rows, m_selected, m_valueKey, m_textKey));
    const bool aktif = secenekler.active.value_or(true);
    setCursor(aktif ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // An inactive line takes no focus either, which keeps the keyboard away from it as well as the
    // mouse.
    setFocusPolicy(aktif ? Qt::StrongFocus : Qt::NoFocus);
    // The outline is painted from m_secenekler.shape, so a changed shape needs a repaint of its
    // own.
    update();
}

void QwSelectBox::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_basili = true;
    QWidget::mousePressEvent(e);
}

void QwSelectBox::mouseReleaseEvent(QMouseEvent *e)
{
    // A click needs a left press on this line and a release still inside it; dragging off before
    // letting go cancels it.
    const bool tik = m_basili && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_basili = false;
    QWidget::mouseReleaseEvent(e);
    // While m_sayfa points to an open sheet a second click starts nothing. The task is not
    // awaited: it runs on by itself.
    if (tik && m_secenekler.active.value_or(true) && !m_sayfa)
        secimAc();
}

void QwSelectBox::paintEvent(QPaintEvent *)
{
    qwSatirKenariCiz(this, m_secenekler.shape);
}

QCoro::Task<void> QwSelectBox::secimAc()
{
    // The line may be deleted while the sheet is open, so no member is touched after the wait
    // until this pointer has been checked.
    QPointer<QwSelectBox> ben(this);
    // Kept from the moment of opening: a dismissed sheet reports this value even if the line was
    // rebuilt meanwhile.
    const Json eski = m_selected;
    auto *sayfa = new QwSelectBoxSheet(m_title, m_rows, m_selected, m_valueKey, m_textKey);
    sayfa->setObjectName(QStringLiteral("secimSayfasi"));
    m_sayfa = sayfa;
    QObject *baglam = this;
    const Json sonuc = co_await QwDialogs::ac(baglam, sayfa);
    if (!ben)
        co_return;
    // The sheet is closed (it goes later): the next click opens a new one.
    m_sayfa.clear();
    // With 2 selected, a result of {"deger": 3} reports 3, while null, the result of a dismissal,
    // reports 2 again.
    Json deger = eski;
    if (sonuc.is_object() && sonuc.contains("deger"))
        deger = sonuc.at("deger");
    // The callback may rebuild this line: it runs on its own copy.
    const DegerGeriCagrisi cb = m_onChange;
    // Read just before the callback. If it is 1 here and the callback rebuilds the line, the
    // member becomes 2 and the line keeps what the rebuild gave it.
    const quint64 kurulum = m_kurulum;
    if (cb)
        cb(deger);
    // A caller that took the value without rebuilding the line would leave it showing the
    // old choice while the new one is sent: the line shows what it reported.
    if (ben && kurulum == m_kurulum)
        secimiGoster(deger);
}

void QwSelectBox::secimiGoster(const Json &deger)
{
    // Stored as well as shown, so the next sheet marks this value. The rebuild count stays as it
    // is.
    m_selected = deger;
    m_deger->setText(secimMetni(m_rows, m_selected, m_valueKey, m_textKey));
}

void QwSelectBox::keyPressEvent(QKeyEvent *e)
{
    const bool ac = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter
                    || e->key() == Qt::Key_F4 || (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier));
    // The key is accepted even when a sheet is already open, so that it does not travel on to the
    // parent widget.
    if (ac && m_secenekler.active.value_or(true)) {
        e->accept();
        if (!m_sayfa)
            secimAc();
        return;
    }
    QWidget::keyPressEvent(e);
}

namespace {
// The base class wants the area as a constructor argument, so the layout pointer filled here is
// dropped and the sheet's constructor fetches the layout again from its content.
QScrollArea *satirAlani()
{
    QVBoxLayout *satirlar = nullptr;
    return qwKayanListe(satirlar, 4);
}
} // namespace

QwSelectBoxSheet::QwSelectBoxSheet(const QString &title, const Json &rows, const Json &selected,
                                   const QString &valueKey, const QString &textKey, QWidget *parent)
    : QwBottomModal(satirAlani(), nullptr, title, parent)
{
    // A pick closes the sheet: no check mark, and the title stands at the left.
    confirmButton()->hide();
    titleLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // These casts rely on the content being the area from satirAlani(), whose inner widget has a
    // vertical layout.
    auto *satirlar = static_cast<QVBoxLayout *>(static_cast<QScrollArea *>(content())->widget()->layout());
    const std::string k = valueKey.toStdString();
    if (rows.is_array()) {
        for (const Json &row : rows) {
            const Json deger = qwSatirDegeri(row, k);
            // Line breaks and runs of spaces in a row's text become single spaces, which keeps
            // each choice on one line.
            auto *rb = new RadyoSatiri(QwSelectBox::metin(row, textKey).simplified());
            // Exclusivity is off, so the marks follow from the comparison alone: two rows holding
            // the selected value are both marked.
            rb->setAutoExclusive(false);
            rb->setChecked(deger == selected);
            // clicked, unlike toggled, is not sent by setChecked() above, and it is sent when the
            // marked line is picked again, which must close the sheet too.
            connect(rb, &QRadioButton::clicked, this, [this, deger] {
                Json s = Json::object();
                s["deger"] = deger;
                kapat(s);
            });
            satirlar->addWidget(rb);
            m_satirlar << rb;
        }
    }
    satirlar->addStretch(1);
    // The area's size was asked for before its lines were there (a list of none): it asks
    // for them now, up to half the screen, past which the list scrolls.
    auto *alan = static_cast<QScrollArea *>(content());
    const QScreen *ekran = QGuiApplication::primaryScreen();
    const int sinir = ekran ? ekran->availableGeometry().height() / 2 : 400;
    // With 1080 pixels available the limit is 540: lines needing 300 and a frame of 1 give 302,
    // lines needing 2000 give 540.
    alan->setMinimumHeight(std::min(alan->widget()->sizeHint().height() + 2 * alan->frameWidth(), sinir));
    // The filter sees a key before the focused radio button does, so the button's own arrow
    // handling does not run.
    for (QRadioButton *rb : m_satirlar)
        rb->installEventFilter(this);
}

void QwSelectBoxSheet::showEvent(QShowEvent *e)
{
    QwBottomModal::showEvent(e);
    // The keyboard starts on the marked line (else the first), once the route has taken
    // the focus on opening.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // When several lines are marked, the first in list order gets the focus.
            QRadioButton *ilk = nullptr;
            for (QRadioButton *rb : m_satirlar)
                if (rb->isChecked() && !ilk)
                    ilk = rb;
            if (!ilk && !m_satirlar.isEmpty())
                ilk = m_satirlar.front();
            if (ilk)
                ilk->setFocus(Qt::TabFocusReason);
        },
        Qt::QueuedConnection);
}

bool QwSelectBoxSheet::eventFilter(QObject *o, QEvent *e)
{
    auto *rb = qobject_cast<QRadioButton *>(o);
    if (rb && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        const qsizetype i = m_satirlar.indexOf(rb);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Goes the same way as a mouse pick: click() sends clicked, which closes the sheet
            // with this line's value.
            rb->click();
            return true;
        }
        if ((k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) && i >= 0) {
            // The walk stops at both ends: among 5 lines, Down on index 4 stays at 4 and Up on
            // index 0 stays at 0. Only the focus moves, no mark changes.
            const qsizetype j = k->key() == Qt::Key_Down ? std::min<qsizetype>(i + 1, m_satirlar.size() - 1)
                                                         : std::max<qsizetype>(i - 1, 0);
            m_satirlar[j]->setFocus();
            return true;
        }
    }
    return QwBottomModal::eventFilter(o, e);
}
