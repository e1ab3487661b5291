/*
 * Puts a text field together from a painted box, a one-line or multi-line editor, optional icons
 * and a counter, and keeps the editor in step with a text holder. kur comes first: it creates the
 * editor, binds the holder and loads its text. A user's edit passes the filters and the length
 * limit, then enters the holder and is reported through onChange; a change in the holder comes
 * back through tutucudanAl. m_uyguluyor is raised while text is carried across, so the signals
 * this causes start no second round.
 */
#include "qwgirdikutusu.h"

#include "classes/static.h"
#include "qwtextcontroller.h"
#include "qwui.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <type_traits>
#include "ui/qwtema.h"

namespace {

// What the editors report to the field. The field clears them before it goes, so an
// editor that is still alive while the field is torn down reports nothing.
struct Kancalar
{
    std::function<void()> tiklandi;
    std::function<void(Qt::FocusReason)> odakGeldi;
    std::function<void(Qt::FocusReason)> odakGitti;
    std::function<bool()> enterOnaylar; // true: Enter confirms instead of breaking the line
    std::function<void()> enter;
    // Wrapping depends on the width, so a resize has to bring the height up to date.
    std::function<void()> boyutDegisti;
};

// A click is a press and a release close together; a drag that selects is none.
template <class Taban>
class Editor : public Taban
{
public:
    using Taban::Taban;
    // Each hook may be empty and is tested before it is called; assigning a fresh Kancalar
    // silences the editor.
    Kancalar k;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        m_basilanYer = e->position().toPoint();
        m_basili = e->button() == Qt::LeftButton;
        Taban::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // With a drag distance of 10, a press at (10,10) released at (13,14) has moved 3 + 4 = 7
        // and is a click; one released at (20,10) is not.
        const bool tik = m_basili && e->button() == Qt::LeftButton
            && (e->position().toPoint() - m_basilanYer).manhattanLength() < QApplication::startDragDistance();
        m_basili = false;
        // The base class finishes its own cursor and selection work first; a selection made by the
        // click hook would otherwise be changed by it.
        Taban::mouseReleaseEvent(e);
        if (tik && k.tiklandi)
            k.tiklandi();
    }
    void focusInEvent(QFocusEvent *e) override
    {
        Taban::focusInEvent(e);
        if (k.odakGeldi)
            k.odakGeldi(e->reason());
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        Taban::focusOutEvent(e);
        if (k.odakGitti)
            k.odakGitti(e->reason());
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter) {
            if (k.enterOnaylar && k.enterOnaylar()) {
                QPointer<Taban> self(this);
                if (k.enter)
                    k.enter();
                // One line passes its Enter on once it has taken it: the dialog it stands
                // in answers with its default action. A field gone meanwhile ends it.
                if (!self || !self->parentWidget() || std::is_same_v<Taban, QPlainTextEdit>)
                    e->accept();
                else
                    e->ignore();
                return;
            }
            // Reached on a one-line editor whose keyboard type is multi-line, such as a password
            // with no line limit: Enter goes to the parent and onSubmit does not run.
            if constexpr (!std::is_same_v<Taban, QPlainTextEdit>) {
                e->ignore();
                return;
            }
            if (!k.enterOnaylar) {
                // A line that does not confirm takes no line break either.
                e->accept();
                return;
            }
        }
        Taban::keyPressEvent(e);
    }
    void resizeEvent(QResizeEvent *e) override
    {
        Taban::resizeEvent(e);
        if (k.boyutDegisti)
            k.boyutDegisti();
    }

private:
    // Only meaningful while m_basili is set.
    QPoint m_basilanYer;
    bool m_basili = false;
};

using SatirEditor = Editor<QLineEdit>;
using CokSatirEditor = Editor<QPlainTextEdit>;

// Finds the hooks of an editor held as a plain QWidget. The Editor template has no meta-object of
// its own, so dynamic_cast tells it apart where qobject_cast could not. Null for other widgets.
Kancalar *kancalar(QWidget *w)
{
    if (auto *s = dynamic_cast<SatirEditor *>(w))
        return &s->k;
    if (auto *c = dynamic_cast<CokSatirEditor *>(w))
        return &c->k;
    return nullptr;
}

// Asked for anew at each call, so the next repaint shows a changed application colour.
QColor uygulamaRengi()
{
    return QColor::fromRgba(Static::renkGetir().value);
}

// Border of a disabled field whose decoration gives no colour for that state.
const QColor kAcikGri(0xd3, 0xd3, 0xd3);

// The edit put `yeni` where `eski` was; past the limit, the end of what was put in is
// dropped, so what stood there before is never lost. `imlec` ends behind what was kept.
QString sigdir(const QString &eski, const QString &yeni, int sinir, int &imlec)
{
    // Within the limit the cursor is left as the caller passed it.
    if (yeni.size() <= sinir)
        return yeni;
    // The common start and the common end enclose what was put in. With limit 5, "abcd" turned
    // into "abXYZcd" has 2 in common on each side; the insertion ends at 5, is 2 too long and is
    // cut at 3, giving "abXcd" with the cursor at 3.
    qsizetype bas = 0;
    while (bas < eski.size() && bas < yeni.size() && eski[bas] == yeni[bas])
        ++bas;
    // The end may not reach into the common start: for "aa" turned into "aaa" the start takes 2,
    // so the end stays 0 and one "a" counts as put in.
    qsizetype son = 0;
    while (son < eski.size() - bas && son < yeni.size() - bas
           && eski[eski.size() - 1 - son] == yeni[yeni.size() - 1 - son])
        ++son;
    const qsizetype eklenenSonu = yeni.size() - son;
    qsizetype kes = std::max(bas, eklenenSonu - (yeni.size() - sinir));
    // A cut between the two halves of a surrogate pair would leave a broken character, so the
    // whole pair goes.
    if (kes > bas && yeni[kes - 1].isHighSurrogate())
        --kes;
    QString sonuc = yeni;
    sonuc.remove(kes, eklenenSonu - kes);
    // Happens only when the old text was itself past the limit, as dropping the whole insertion is
    // then not enough. With limit 3, "abcde" turned into "abcdef" first goes back to "abcde" and
    // is then cut to "abc".
    if (sonuc.size() > sinir) {
        sonuc.truncate(sinir);
        if (sinir > 0 && sonuc.back().isHighSurrogate())
            sonuc.chop(1);
    }
    imlec = int(std::min<qsizetype>(kes, sonuc.size()));
    return sonuc;
}

// These only guide the input method, such as an on-screen keyboard; what may really enter the text
// is decided by the filters and the limit in duzenlendi.
Qt::InputMethodHints ipuclari(QwKlavyeTuru tur, bool sifre)
{
    Qt::InputMethodHints h;
    switch (tur) {
    case QwKlavyeTuru::Metin: break;
    case QwKlavyeTuru::CokSatirliMetin: h |= Qt::ImhMultiLine; break;
    case QwKlavyeTuru::Sayi: h |= Qt::ImhDigitsOnly; break;
    case QwKlavyeTuru::OndalikSayi: h |= Qt::ImhFormattedNumbersOnly; break;
    case QwKlavyeTuru::Telefon: h |= Qt::ImhDialableCharactersOnly; break;
    case QwKlavyeTuru::Eposta: h |= Qt::ImhEmailCharactersOnly; break;
    }
    // A hidden text gets no word completion, no automatic capitals and no smart
    // punctuation.
    if (sifre)
        h |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    return h;
}

} // namespace

// Lays out the fixed parts: the box above the counter, and in the box a row whose text column has
// the label row on top. The editor and the icons are missing until kur adds them.
QwGirdiKutusu::QwGirdiKutusu(QWidget *parent) : QWidget(parent)
{
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(2);

    m_kutu = new QWidget(this);
    m_kutu->setObjectName(QStringLiteral("qwGirdiKutusu"));
    // The box is a plain widget; its painting and the presses on it are handled in eventFilter.
    m_kutu->installEventFilter(this);
    m_satirDuzeni = new QHBoxLayout(m_kutu);
    m_satirDuzeni->setSpacing(8);
    m_metinSutunu = new QVBoxLayout;
    m_metinSutunu->setSpacing(2);
    m_etiketSatiri = new QHBoxLayout;
    m_etiketSatiri->setContentsMargins(0, 0, 0, 0);
    m_etiketSatiri->setSpacing(4);
    m_etiketMetni = new QLabel(m_kutu);
    m_etiketMetni->setObjectName(QStringLiteral("etiket"));
    QFont kucuk = m_etiketMetni->font();
    kucuk.setPixelSize(12);
    m_etiketMetni->setFont(kucuk);
    m_etiketSatiri->addWidget(m_etiketMetni);
    m_etiketSatiri->addStretch(1);
    m_metinSutunu->addLayout(m_etiketSatiri);
    // The stretch gives the spare width to the text column, so the icons beside it keep their
    // size.
    m_satirDuzeni->addLayout(m_metinSutunu, 1);
    dis->addWidget(m_kutu);

    m_sayac = new QLabel(this);
    m_sayac->setObjectName(QStringLiteral("sayac"));
    m_sayac->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sayac->setFont(kucuk);
    m_sayac->setStyleSheet(QStringLiteral("color:#757575;"));
    m_sayac->hide();
    dis->addWidget(m_sayac);

    // Holds the text whenever the caller gives no controller, and takes over when the caller's one
    // is destroyed. It is a child of the field and lives as long.
    m_kendi = new QwTextController(QString(), this);
}

QwGirdiKutusu::~QwGirdiKutusu()
{
    // Nothing the editor reports may reach the field any more. A form may delete the
    // field from its callbacks, that is from inside the editor's Enter or focus change:
    // the editor goes a moment later, out of the field.
    if (QWidget *e = editor()) {
        if (Kancalar *k = kancalar(e))
            *k = Kancalar();
        e->disconnect(this);
        if (m_cok)
            m_cok->document()->disconnect(this);
        setFocusProxy(nullptr);
        QwUI::sonraBirak(e);
        m_satir = nullptr;
        m_cok = nullptr;
    }
    // Child objects are deleted after this body has run. Without the disconnect, the own holder's
    // destroyed signal would reach a field that is already half gone.
    if (m_tutucu)
        m_tutucu->disconnect(this);
}

QwTextController *QwGirdiKutusu::controller() const
{
    return m_tutucu;
}

QString QwGirdiKutusu::text() const
{
    // The holder has the filtered text and so comes before the editor. Before the first kur there
    // is neither, and the result is empty.
    return m_tutucu ? m_tutucu->text() : editorMetni();
}

QWidget *QwGirdiKutusu::editor() const
{
    // At most one of the two pointers is set, and exactly one after kur.
    if (m_satir)
        return m_satir;
    return m_cok;
}

QwKlavyeTuru QwGirdiKutusu::klavyeTuru() const
{
    // An explicit type wins. An unset maxLines does not equal 1, so without a type such a field
    // counts as multi-line.
    if (m_ayar.keyboardType)
        return *m_ayar.keyboardType;
    return m_ayar.maxLines == 1 ? QwKlavyeTuru::Metin : QwKlavyeTuru::CokSatirliMetin;
}

bool QwGirdiKutusu::enterOnaylar() const
{
    // Goes by the keyboard type and not by the editor: a multi-line editor with the plain text
    // type confirms on Enter and takes no line break from it.
    return klavyeTuru() != QwKlavyeTuru::CokSatirliMetin;
}

void QwGirdiKutusu::kur(const Ayar &ayar)
{
    m_ayar = ayar;
    // A negative limit means none; it is removed here because the code below uses any limit it
    // finds.
    if (m_ayar.maxLength && *m_ayar.maxLength < 0)
        m_ayar.maxLength.reset();
    if (m_ayar.minLines < 1)
        m_ayar.minLines = 1;

    // A hidden text is always one line.
    const bool cokSatir = !m_ayar.password && (m_ayar.maxLines != 1 || m_ayar.minLines > 1);
    // The editor is replaced only when its kind changes. Otherwise a repeated kur keeps it, and
    // with it the focus and the undo history.
    if (!editor() || cokSatir != (m_cok != nullptr))
        editorKur(cokSatir);

    QWidget *e = editor();
    e->setEnabled(m_ayar.enabled);
    e->setLayoutDirection(Qt::LeftToRight);
    e->setInputMethodHints(ipuclari(klavyeTuru(), m_ayar.password));
    QFont yazi = m_ayar.style.font.value_or(QApplication::font(e));
    e->setFont(yazi);
    // Starts from the application's palette each time, so a colour set by an earlier kur does not
    // linger when the new settings leave it out.
    QPalette pal = QApplication::palette(e);
    if (m_ayar.style.color)
        pal.setColor(QPalette::Text, *m_ayar.style.color);
    if (m_ayar.decoration.hintStyle.color)
        pal.setColor(QPalette::PlaceholderText, *m_ayar.decoration.hintStyle.color);
    e->setPalette(pal);

    if (m_satir) {
        // A shorter limit can cut the text and move the cursor; under the guard those signals do
        // not write a selection into the holder.
        QScopedValueRollback g(m_uyguluyor, true);
        m_satir->setEchoMode(m_ayar.password ? QLineEdit::Password : QLineEdit::Normal);
        // Without a limit the maximum is still set, as QLineEdit has a default limit of its own
        // and an earlier kur may have set a smaller one.
        m_satir->setMaxLength(m_ayar.maxLength ? *m_ayar.maxLength : std::numeric_limits<int>::max());
        m_satir->setAlignment((m_ayar.textAlign & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        m_satir->setPlaceholderText(m_ayar.decoration.hintText);
    } else {
        QTextOption op = m_cok->document()->defaultTextOption();
        op.setAlignment(m_ayar.textAlign & Qt::AlignHorizontal_Mask);
        op.setTextDirection(Qt::LeftToRight);
        m_cok->document()->setDefaultTextOption(op);
        m_cok->setPlaceholderText(m_ayar.decoration.hintText);
    }

    // The caller's holder, or the own one holding the value anew.
    if (m_ayar.controller) {
        tutucuBagla(m_ayar.controller);
    } else {
        tutucuBagla(m_kendi);
        // Replaces the text on every kur without a controller, so a caller that calls kur again
        // has to pass the text as it then stands.
        m_kendi->setText(m_ayar.value);
    }

    // Decoration.
    const QwInputDecoration &d = m_ayar.decoration;
    yuvaKur(m_etiket, d.label, m_etiketSatiri, 0);
    m_etiketMetni->setText(d.labelText);
    m_etiketMetni->setVisible(!d.labelText.isEmpty());
    m_etiketMetni->setStyleSheet(QStringLiteral("color:%1;").arg(QwTema::kGri.name()));
    yuvaKur(m_onEk, d.prefixIcon, m_satirDuzeni, 0);
    // The position is counted after the prefix icon has gone in, which puts the suffix icon last.
    yuvaKur(m_sonEk, d.suffixIcon, m_satirDuzeni, m_satirDuzeni->count());
    m_satirDuzeni->setContentsMargins(icBosluk());
    m_sayac->setVisible(m_ayar.maxLength.has_value());

    // Needed even when the holder is the same as before: tutucuBagla then returns at once and
    // loads nothing, while a new editor is still empty.
    tutucudanAl();
    updateGeometry();
    m_kutu->update();
}

void QwGirdiKutusu::editorKur(bool cokSatir)
{
    if (QWidget *eski = editor()) {
        // Cleared before the editor is hidden: hiding a focused editor takes its focus away, which
        // would otherwise be reported as the user leaving the field.
        if (Kancalar *k = kancalar(eski))
            *k = Kancalar();
        eski->disconnect(this);
        if (m_cok)
            m_cok->document()->disconnect(this);
        eski->hide();
        // Deleted later, because kur may be running inside a callback that this very editor has
        // called.
        eski->deleteLater();
        m_satir = nullptr;
        m_cok = nullptr;
    }
    Kancalar k;
    k.tiklandi = [this] { tiklandi(); };
    // The border depends on the focus, so the box is repainted.
    k.odakGeldi = [this](Qt::FocusReason) { m_kutu->update(); };
    k.odakGitti = [this](Qt::FocusReason r) { odakKaybedildi(r); };
    k.enterOnaylar = [this] { return enterOnaylar(); };
    k.enter = [this] { enterBasildi(); };
    k.boyutDegisti = [this] { yukseklikAyarla(); };

    QWidget *e = nullptr;
    if (!cokSatir) {
        auto *s = new SatirEditor(m_kutu);
        s->k = k;
        s->setFrame(false);
        s->setStyleSheet(QStringLiteral(
            "QLineEdit{border:none;background:transparent;padding:0;lineedit-password-character:8226;}"));
        // textEdited is sent for the user's edits and not for setText, so text written by the
        // field does not come back here as an edit.
        connect(s, &QLineEdit::textEdited, this, [this] { duzenlendi(); });
        connect(s, &QLineEdit::textChanged, this, [this] { sayaciGuncelle(); });
        connect(s, &QLineEdit::cursorPositionChanged, this, [this] { secimDegisti(); });
        connect(s, &QLineEdit::selectionChanged, this, [this] { secimDegisti(); });
        m_satir = s;
        e = s;
    } else {
        auto *c = new CokSatirEditor(m_kutu);
        c->k = k;
        c->setFrameShape(QFrame::NoFrame);
        c->setStyleSheet(QStringLiteral("QPlainTextEdit{background:transparent;border:none;}"));
        c->viewport()->setAutoFillBackground(false);
        c->document()->setDocumentMargin(0);
        // Tab moves on to the next field instead of entering a tab character.
        c->setTabChangesFocus(true);
        // QPlainTextEdit has no signal for user edits alone, so m_uyguluyor tells them from the
        // field's own writing. Counter and height follow both kinds.
        connect(c, &QPlainTextEdit::textChanged, this, [this] {
            sayaciGuncelle();
            yukseklikAyarla();
            if (!m_uyguluyor)
                duzenlendi();
        });
        connect(c, &QPlainTextEdit::cursorPositionChanged, this, [this] { secimDegisti(); });
        connect(c, &QPlainTextEdit::selectionChanged, this, [this] { secimDegisti(); });
        m_cok = c;
        e = c;
    }
    e->setObjectName(QStringLiteral("editor"));
    m_metinSutunu->addWidget(e);
    // Focus given to the field goes to the editor; eventFilter also finds the editor this way.
    setFocusProxy(e);
}

void QwGirdiKutusu::tutucuBagla(QwTextController *tutucu)
{
    // Binding the same holder again would double its connections, and each change would be handled
    // twice.
    if (m_tutucu == tutucu)
        return;
    if (m_tutucu)
        m_tutucu->disconnect(this);
    m_tutucu = tutucu;
    connect(tutucu, &QwTextController::changed, this, [this] {
        // With the guard up the change came from this field, and the editor already shows it.
        if (!m_uyguluyor)
            tutucudanAl();
    });
    // A caller's holder that goes away leaves the field with its own, holding the text.
    connect(tutucu, &QObject::destroyed, this, [this](QObject *o) {
        if (o != m_kendi) {
            // The text is taken from the editor, since the holder's own part is already destroyed
            // when this signal comes.
            m_kendi->setText(editorMetni());
            // Cleared first, so that tutucuBagla does not try to disconnect from the holder that
            // is going away.
            m_tutucu = nullptr;
            tutucuBagla(m_kendi);
        }
    });
}

QString QwGirdiKutusu::editorMetni() const
{
    if (m_satir)
        return m_satir->text();
    if (m_cok)
        return m_cok->toPlainText();
    return {};
}

void QwGirdiKutusu::editorSecimi(int &capa, int &imlec) const
{
    if (m_satir) {
        imlec = m_satir->cursorPosition();
        capa = imlec;
        // QLineEdit gives no anchor, but the cursor is at one end of the selection, so the anchor
        // is the other. Characters 2 to 5 selected leftwards have the cursor at 2, and the anchor
        // becomes 5.
        if (m_satir->hasSelectedText())
            capa = imlec == m_satir->selectionStart() ? m_satir->selectionEnd() : m_satir->selectionStart();
    } else if (m_cok) {
        const QTextCursor c = m_cok->textCursor();
        capa = c.anchor();
        imlec = c.position();
    } else {
        capa = imlec = 0;
    }
}

void QwGirdiKutusu::editoreYaz(const QString &metin, int imlec)
{
    QScopedValueRollback g(m_uyguluyor, true);
    if (m_satir) {
        if (m_satir->text() != metin)
            m_satir->setText(metin);
        // Comes after setText, which moves the cursor to the end.
        m_satir->setCursorPosition(imlec);
        return;
    }
    const QString simdi = m_cok->toPlainText();
    if (simdi != metin) {
        // Only the part that differs is replaced, within the edit just made, so one undo
        // takes the whole edit back.
        qsizetype bas = 0;
        while (bas < simdi.size() && bas < metin.size() && simdi[bas] == metin[bas])
            ++bas;
        qsizetype son = 0;
        while (son < simdi.size() - bas && son < metin.size() - bas
               && simdi[simdi.size() - 1 - son] == metin[metin.size() - 1 - son])
            ++son;
        // For "12a3" to become "123", the start has 2 and the end 1 in common: positions 2 to 3
        // are selected and replaced by an empty text, which removes the "a".
        QTextCursor c(m_cok->document());
        c.joinPreviousEditBlock();
        c.setPosition(int(bas));
        c.setPosition(int(simdi.size() - son), QTextCursor::KeepAnchor);
        c.insertText(metin.mid(bas, metin.size() - son - bas));
        c.endEditBlock();
    }
    QTextCursor c = m_cok->textCursor();
    c.setPosition(std::clamp(imlec, 0, int(metin.size())));
    m_cok->setTextCursor(c);
}

// Brings the holder's text and selection into the editor. Both are written only where they differ,
// because setPlainText would reset the undo history and the cursor.
void QwGirdiKutusu::tutucudanAl()
{
    if (!m_tutucu || !editor())
        return;
    QScopedValueRollback g(m_uyguluyor, true);
    const QString t = m_tutucu->text();
    if (m_satir) {
        if (m_satir->text() != t)
            m_satir->setText(t);
    } else if (m_cok->toPlainText() != t) {
        m_cok->setPlainText(t);
    }
    const int n = int(editorMetni().size());
    // The holder's positions are limited to the text the editor really has.
    const int capa = std::clamp(m_tutucu->selectionStart(), 0, n);
    const int imlec = std::clamp(m_tutucu->selectionEnd(), 0, n);
    int simdiCapa = 0, simdiImlec = 0;
    editorSecimi(simdiCapa, simdiImlec);
    if (capa != simdiCapa || imlec != simdiImlec) {
        if (m_satir) {
            if (capa == imlec)
                m_satir->setCursorPosition(imlec);
            else
                m_satir->setSelection(capa, imlec - capa);
        } else {
            QTextCursor c = m_cok->textCursor();
            c.setPosition(capa);
            c.setPosition(imlec, QTextCursor::KeepAnchor);
            m_cok->setTextCursor(c);
        }
    }
    // Called even if the text stayed the same and sent no signal, since kur may have changed the
    // limit or the line counts.
    sayaciGuncelle();
    yukseklikAyarla();
}

// Takes a user's edit into the holder. The holder still has the text from before the edit, and
// that is what the filters and sigdir compare with.
void QwGirdiKutusu::duzenlendi()
{
    if (!m_tutucu || m_uyguluyor)
        return;
    const QString eski = m_tutucu->text();
    const QString yeni = editorMetni();
    int capa = 0, imlec = 0;
    editorSecimi(capa, imlec);

    QString sonuc = yeni;
    // The filters run in order, each on the result of the one before, but all see the same old
    // text.
    for (const QwGirdiFiltresi &f : std::as_const(m_ayar.inputFormatters))
        if (f)
            sonuc = f(eski, sonuc);
    // A refused edit puts the cursor back where the holder last had it. With qwTelefonFiltresi,
    // "123" turned into "12a3" gives "123" again and the cursor returns to 2.
    if (sonuc != yeni)
        imlec = sonuc == eski ? m_tutucu->selectionEnd() : std::min(imlec, int(sonuc.size()));
    // The one-line editor limits typing by itself; this step serves the multi-line one and filters
    // that make the text longer.
    if (m_ayar.maxLength)
        sonuc = sigdir(eski, sonuc, *m_ayar.maxLength, imlec);
    if (sonuc != yeni) {
        editoreYaz(sonuc, imlec);
        capa = imlec;
    }
    // Read back from the editor, so the holder gets the selection that is really shown.
    editorSecimi(capa, imlec);
    {
        QScopedValueRollback g(m_uyguluyor, true);
        m_tutucu->setValue(sonuc, capa, imlec);
    }
    sayaciGuncelle();
    // An edit that was refused or cut away completely is not reported.
    if (sonuc == eski)
        return;
    // The callback may rebuild or remove this field: it runs on its own copy.
    const MetinGeriCagrisi cb = m_ayar.onChange;
    if (cb)
        cb(sonuc);
}

void QwGirdiKutusu::secimDegisti()
{
    // During an edit the cursor can move before the holder has the new text, and the positions
    // would not fit the old one. duzenlendi then hands over text and selection together.
    if (m_uyguluyor || !m_tutucu || editorMetni() != m_tutucu->text())
        return;
    int capa = 0, imlec = 0;
    editorSecimi(capa, imlec);
    QScopedValueRollback g(m_uyguluyor, true);
    m_tutucu->setSelection(capa, imlec);
}

// The callback is copied and called last, since it may remove the field and m_ayar with it.
void QwGirdiKutusu::enterBasildi()
{
    const MetinGeriCagrisi cb = m_ayar.onSubmit;
    if (cb)
        cb(text());
}

void QwGirdiKutusu::odakKaybedildi(Qt::FocusReason neden)
{
    // The repaint comes before the callback, after which the field may be gone.
    m_kutu->update();
    // The copy and paste menu and a switch to another window leave the focus in the field.
    if (neden == Qt::PopupFocusReason || neden == Qt::ActiveWindowFocusReason)
        return;
    const MetinGeriCagrisi cb = m_ayar.onFocusChange;
    if (cb)
        cb(text());
}

void QwGirdiKutusu::tiklandi()
{
    // The selection is made in the holder, and the editor follows through the holder's changed
    // signal.
    if (m_ayar.selectAll && m_tutucu)
        m_tutucu->selectAll();
}

// Fills an icon or label slot. The field takes over the widget and deletes it when another or none
// follows, so a caller may pass the same one again but not reuse a replaced one.
void QwGirdiKutusu::yuvaKur(QPointer<QWidget> &yuva, QWidget *yeni, QBoxLayout *yer, int sira)
{
    if (yuva == yeni)
        return;
    if (yuva) {
        // Hidden at once, because the deletion waits for the event loop.
        yuva->hide();
        yuva->deleteLater();
    }
    yuva = yeni;
    if (yeni) {
        yeni->setParent(m_kutu);
        yer->insertWidget(sira, yeni);
        yeni->show();
    }
}

void QwGirdiKutusu::sayaciGuncelle()
{
    // Counts UTF-16 units, as sigdir does, so an emoji outside the basic plane counts as 2.
    if (m_ayar.maxLength)
        m_sayac->setText(QStringLiteral("%1/%2").arg(editorMetni().size()).arg(*m_ayar.maxLength));
}

void QwGirdiKutusu::yukseklikAyarla()
{
    if (!m_cok)
        return;
    // The layout of a QPlainTextEdit gives its height in lines, wrapped ones included, and not in
    // pixels.
    const int satir = std::max(1, int(m_cok->document()->documentLayout()->documentSize().height()));
    int goster = std::max(satir, m_ayar.minLines);
    // With minLines 2 and maxLines 4, one line of text shows 2 and six lines show 4, the rest
    // being scrolled. A maxLines below minLines gives way to minLines.
    if (m_ayar.maxLines)
        goster = std::min(goster, std::max(*m_ayar.maxLines, m_ayar.minLines));
    const int h = goster * m_cok->fontMetrics().lineSpacing() + 2 * m_cok->frameWidth() + 4;
    // Setting the height resizes the editor, whose hook calls this method again; the comparison
    // ends that round.
    if (m_cok->height() != h || m_cok->minimumHeight() != h)
        m_cok->setFixedHeight(h);
}

// A disabled field takes the disabled border even with the focus. A state's own border is used as
// it is, with defaults only for what it leaves unset.
QwInputBorder QwGirdiKutusu::gecerliKenar() const
{
    const QwInputDecoration &d = m_ayar.decoration;
    const bool odak = editor() && editor()->hasFocus();
    const std::optional<QwInputBorder> &kendi =
        !m_ayar.enabled ? d.disabledBorder : (odak ? d.focusedBorder : d.enabledBorder);
    QwInputBorder k;
    if (kendi) {
        k = *kendi;
    } else if (d.border) {
        k = *d.border;
        // The general border lends only its shape and corners. Colour and thickness come from the
        // state below: a red one of 3 turns into the application's colour at 2 with the focus.
        k.renk.reset();
        k.kalinlik.reset();
    }
    if (!k.renk)
        k.renk = !m_ayar.enabled ? kAcikGri : (odak ? uygulamaRengi() : QwTema::kGri);
    if (!k.kalinlik)
        k.kalinlik = (odak && m_ayar.enabled) ? 2.0 : 1.0;
    return k;
}

std::optional<QColor> QwGirdiKutusu::dolgu() const
{
    if (!m_ayar.decoration.filled)
        return std::nullopt;
    // The default is white at about 70 percent opacity (178 of 255).
    return m_ayar.decoration.fillColor.value_or(QColor(255, 255, 255, 178));
}

QMargins QwGirdiKutusu::icBosluk() const
{
    if (m_ayar.decoration.contentPadding)
        return *m_ayar.decoration.contentPadding;
    // The focused border is not looked at, so the text does not shift when the focus comes or
    // goes.
    const std::optional<QwInputBorder> &b =
        m_ayar.decoration.enabledBorder ? m_ayar.decoration.enabledBorder : m_ayar.decoration.border;
    if (b && b->tur == QwInputBorder::Tur::Cerceve)
        return QMargins(12, 12, 12, 12);
    return QMargins(0, 8, 0, 8);
}

QSize QwGirdiKutusu::sizeHint() const
{
    QSize s = QWidget::sizeHint();
    s.setWidth(std::max(s.width(), 200));
    return s;
}

bool QwGirdiKutusu::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_kutu && e->type() == QEvent::Paint) {
        ciz(m_kutu);
        // The paint event ends here, so the box draws nothing of its own over this; its child
        // widgets get their own paint events.
        return true;
    }
    // A press anywhere in the box (its frame, label or padding) puts the typing there.
    if (o == m_kutu && e->type() == QEvent::MouseButtonPress && isEnabled())
        if (QWidget *editor = focusProxy(); editor && !editor->hasFocus())
            editor->setFocus(Qt::MouseFocusReason);
    return QWidget::eventFilter(o, e);
}

void QwGirdiKutusu::ciz(QWidget *kutu)
{
    QPainter p(kutu);
    p.setRenderHint(QPainter::Antialiasing);
    const QwInputBorder k = gecerliKenar();
    const qreal w = k.kalinlik.value_or(1.0);
    // A pen draws half its width to each side of the path. Moved in by w / 2, a line of 2 covers
    // the outermost 2 pixels and is not clipped.
    const QRectF r = QRectF(kutu->rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    QPainterPath yol;
    if (k.tur == QwInputBorder::Tur::Cerceve) {
        yol.addRoundedRect(r, k.koseYaricapi, k.koseYaricapi);
    } else {
        // Rounded upper corners, square lower ones.
        const qreal y = std::min(k.koseYaricapi, r.height() / 2);
        yol.moveTo(r.bottomLeft());
        yol.lineTo(r.left(), r.top() + y);
        yol.quadTo(r.topLeft(), QPointF(r.left() + y, r.top()));
        yol.lineTo(r.right() - y, r.top());
        yol.quadTo(r.topRight(), QPointF(r.right(), r.top() + y));
        yol.lineTo(r.bottomRight());
        yol.closeSubpath();
    }
    if (const std::optional<QColor> dolguRengi = dolgu())
        p.fillPath(yol, *dolguRengi);
    // Comes after the fill, so a field without a border can still have a background.
    if (k.tur == QwInputBorder::Tur::Yok)
        return;
    QPen kalem(k.renk.value_or(QwTema::kGri), w);
    p.setPen(kalem);
    // The underline ignores the rounded path and runs the full width. QRect::right() is one less
    // than the true edge, hence the + 1.
    if (k.tur == QwInputBorder::Tur::Cerceve)
        p.drawPath(yol);
    else
        p.drawLine(QPointF(kutu->rect().left(), r.bottom()), QPointF(kutu->rect().right() + 1, r.bottom()));
}
