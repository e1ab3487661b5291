/*
 * A row shows a title and the texts of the chosen values, and a click on it opens a dialog with
 * one check box for each data row. Box and dialog work on the same shared JSON array, so every
 * tick changes the caller's list at once, before anything is confirmed. The box therefore copies
 * the list before opening the dialog and writes the copy back unless the dialog ends with true.
 * The change callback runs only after such an ending, and only if the box still exists. The
 * summary text is computed in yenidenKur, not when the dialog closes.
 */
#include "qwmultipleselectbox.h"

#include "classes/static.h"
#include "qwdialogs.h"
#include "qwsecimsatiri.h"
#include "qwselectbox.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A check-box line: a click anywhere on the line toggles it.
class IsaretSatiri : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &p) const override { return rect().contains(p); }
};

// Compares whole JSON values, so the number 2 does not match the string "2". Anything but an array
// contains nothing.
bool icerir(const Json &liste, const Json &deger)
{
    if (!liste.is_array())
        return false;
    for (const Json &v : liste)
        if (v == deger)
            return true;
    return false;
}
} // namespace

// The texts come in the order of the rows, not in the order of ticking: with rows 1, 2, 3 and
// selection [3, 1] the text of 1 comes first. A selected value that no row carries is left out, so
// a selection without any match gives an empty text rather than the "nothing selected" one.
QString QwMultipleSelectBox::secimMetni(const Json &rows, const Json &selection, const QString &valueKey,
                                        const QString &textKey)
{
    if (!selection.is_array() || selection.empty())
        return Static::getLangData("parametre_secilmedi");
    const std::string k = valueKey.toStdString();
    QStringList metinler;
    if (rows.is_array())
        for (const Json &row : rows)
            if (row.is_object() && icerir(selection, qwSatirDegeri(row, k)))
                metinler << QwSelectBox::metin(row, textKey);
    return metinler.join(QStringLiteral(", "));
}

// Toggles one value: [2, 5] with 2 becomes [5], and with 2 again [5, 2], since a value put back
// goes to the end.
void QwMultipleSelectBox::degistir(Json &selection, const Json &value)
{
    if (!selection.is_array())
        selection = Json::array();
    for (auto it = selection.begin(); it != selection.end(); ++it) {
        if (*it == value) {
            // Erasing invalidates the iterators, so the loop must end here; of equal entries only
            // the first goes.
            selection.erase(it);
            return;
        }
    }
    selection.push_back(value);
}

QwMultipleSelectBox::QwMultipleSelectBox(const QString &title, const QString &valueKey, const QString &textKey,
                                         QWidget *icon, const Json &rows, std::shared_ptr<Json> selection,
                                         ListeGeriCagrisi onChange, const Secenekler &secenekler, QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(56);
    setCursor(Qt::PointingHandCursor);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(16, 4, 12, 4);
    lay->setSpacing(16);
    auto *sutun = new QVBoxLayout;
    sutun->setSpacing(2);
    m_baslik = new QwKisaEtiket(this);
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_deger = new QwKisaEtiket(this);
    m_deger->setObjectName(QStringLiteral("deger"));
    QFont kucuk = m_deger->font();
    kucuk.setPixelSize(13);
    m_deger->setFont(kucuk);
    m_deger->setStyleSheet(QStringLiteral("color:#757575;"));
    for (QLabel *l : {m_baslik, m_deger}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        sutun->addWidget(l);
    }
    lay->addLayout(sutun, 1);
    yenidenKur(title, valueKey, textKey, icon, rows, std::move(selection), std::move(onChange), secenekler);
}

void QwMultipleSelectBox::yenidenKur(const QString &title, const QString &valueKey, const QString &textKey,
                                     QWidget *icon, const Json &rows, std::shared_ptr<Json> selection,
                                     ListeGeriCagrisi onChange, const Secenekler &secenekler)
{
    m_title = title;
    m_valueKey = valueKey;
    m_textKey = textKey;
    m_rows = rows.is_array() ? rows : Json::array();
    m_secim = selection ? std::move(selection) : std::make_shared<Json>(Json::array());
    // Reset through the pointer, so the caller's own list becomes an array too.
    if (!m_secim->is_array())
        *m_secim = Json::array();
    m_onChange = std::move(onChange);
    m_secenekler = secenekler;
    qwSatirIkonuKoy(this, m_ikon, icon);
    m_baslik->setText(m_title);
    m_deger->setText(secimMetni(m_rows, *m_secim, m_valueKey, m_textKey));
    update();
}

void QwMultipleSelectBox::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_basili = true;
    QWidget::mousePressEvent(e);
}

void QwMultipleSelectBox::mouseReleaseEvent(QMouseEvent *e)
{
    // A click counts only if the left button went down on this row and came up inside it.
    const bool tik = m_basili && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_basili = false;
    QWidget::mouseReleaseEvent(e);
    if (tik && !m_dialog)
        secimAc();
}

void QwMultipleSelectBox::paintEvent(QPaintEvent *)
{
    qwSatirKenariCiz(this, m_secenekler.shape);
}

QCoro::Task<void> QwMultipleSelectBox::secimAc()
{
    QPointer<QwMultipleSelectBox> ben(this);
    // This own reference keeps the list alive across the wait, even if the box is destroyed or
    // yenidenKur gives it another list.
    const std::shared_ptr<Json> secim = m_secim;
    auto *d = new QwMultipleSelectDialog(m_title, m_rows, secim, m_valueKey, m_textKey);
    d->setObjectName(QStringLiteral("cokluSecim"));
    m_dialog = d;
    // The ticks are made on the shared list; "Tamam", Enter or a tap beside the list
    // takes them, Esc leaves the list as it was.
    const Json onceki = *secim;
    QObject *baglam = this;
    const Json sonuc = co_await QwDialogs::ac(baglam, d);
    if (!sonuc.is_boolean() || !sonuc.get<bool>()) {
        *secim = onceki;
        co_return;
    }
    if (!ben)
        co_return;
    // The call runs on a copy, so a callback that rebuilds or deletes this box does not destroy
    // the function being executed.
    const ListeGeriCagrisi cb = m_onChange;
    if (cb)
        cb(*secim);
}

QwMultipleSelectDialog::QwMultipleSelectDialog(const QString &title, const Json &rows,
                                               std::shared_ptr<Json> selection, const QString &valueKey,
                                               const QString &textKey, QWidget *parent)
    : QwModalRoute(nullptr, parent), m_secim(std::move(selection))
{
    QwListePaneli p = qwListePaneli(title, QStringLiteral("QwCokluSecimPanel"));
    m_baslik = p.baslik;
    m_tamam = p.tamam;
    const std::string k = valueKey.toStdString();
    if (rows.is_array()) {
        for (const Json &row : rows) {
            const Json deger = qwSatirDegeri(row, k);
            auto *cb = new IsaretSatiri(QwSelectBox::metin(row, textKey));
            // Only a user's click emits clicked; the setChecked calls in yenidenCiz do not, so
            // redrawing never toggles the list again.
            connect(cb, &QCheckBox::clicked, this, [this, deger] {
                QwMultipleSelectBox::degistir(*m_secim, deger);
                yenidenCiz();
            });
            p.satirlar->addWidget(cb);
            m_satirlar << cb;
            m_degerler << deger;
        }
    }
    p.satirlar->addStretch(1);
    connect(m_tamam, &QPushButton::clicked, this, [this] { kapat(true); });
    // Enter takes the ticks as "Tamam" does, and so does a tap beside the list; Esc
    // leaves them.
    QwModalRoute::varsayilanYap(m_tamam);

    setPanel(p.panel);
    setBarrierDismissible(true);
    setDismissValue(true);
    yenidenCiz();
}

// The ticks are always derived from the list, so rows that share a value are ticked and cleared
// together. Both lists are filled in step, and index i means the same row in each.
void QwMultipleSelectDialog::yenidenCiz()
{
    for (int i = 0; i < m_satirlar.size(); ++i)
        m_satirlar[i]->setChecked(icerir(*m_secim, m_degerler[i]));
}

void QwMultipleSelectDialog::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        // A null result is not a boolean, which secimAc takes as a cancel.
        kapat(Json());
        return;
    }
    QwModalRoute::keyPressEvent(e);
}
