/*
 * Keeps a combo box, its label line and an optional leading component in step with a list of JSON
 * rows. The constructor builds the fixed skeleton and hands all that can change to yenidenKur,
 * which may be called again to swap rows, selection, callback and options. That method turns the
 * rows into (value, text) pairs in the same order as the combo box items, so the index of a pick
 * finds its value. A selection set by code stays silent, while a pick by the person reaches the
 * callback.
 */
#include "qwdropdownbuttonformfield.h"

#include "classes/static.h"
#include "qwselectbox.h"
#include "qwcombobox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

QwDropdownButtonFormField::QwDropdownButtonFormField(const std::optional<QString> &selected, const Json &rows,
                                                     MetinGeriCagrisi onChange, const Secenekler &secenekler,
                                                     QWidget *parent)
    : QWidget(parent)
{
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 4, 0, 6);
    dis->setSpacing(2);
    auto *etiketSatiri = new QHBoxLayout;
    etiketSatiri->setSpacing(4);
    m_etiketMetni = new QLabel(this);
    m_etiketMetni->setObjectName(QStringLiteral("etiket"));
    QFont kucuk = m_etiketMetni->font();
    kucuk.setPixelSize(12);
    m_etiketMetni->setFont(kucuk);
    m_etiketMetni->setStyleSheet(QStringLiteral("color:#9e9e9e;"));
    etiketSatiri->addWidget(m_etiketMetni);
    etiketSatiri->addStretch(1);
    dis->addLayout(etiketSatiri);
    auto *satir = new QHBoxLayout;
    satir->setSpacing(8);
    m_kutu = new QwComboBox(this);
    m_kutu->setObjectName(QStringLiteral("secim"));
    m_kutu->setFrame(false);
    m_kutu->setPlaceholderText(QString());
    satir->addWidget(m_kutu, 1);
    dis->addLayout(satir);
    // A pick by the person, also of the entry already shown.
    connect(m_kutu, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= m_girdiler.size())
            return;
        // The callback may rebuild this field and so replace m_onChange; the local copy keeps the
        // running function alive.
        const MetinGeriCagrisi cb = m_onChange;
        if (cb)
            cb(m_girdiler[i].first);
    });
    yenidenKur(selected, rows, std::move(onChange), secenekler);
}

void QwDropdownButtonFormField::yenidenKur(const std::optional<QString> &selected, const Json &rows,
                                           MetinGeriCagrisi onChange, const Secenekler &s)
{
    m_onChange = std::move(onChange);
    m_secenekler = s;
    m_rows = rows.is_array() ? rows : Json::array();

    // The "Seçiniz" row goes first once: not when a row already holds "-1".
    if (s.secinizEklensin && !s.notObjectList && s.dataItemValue && s.dataItemText) {
        bool var = false;
        for (const Json &row : m_rows)
            if (QwSelectBox::metin(row, *s.dataItemValue) == QStringLiteral("-1"))
                var = true;
        if (!var) {
            Json secin = Json::object();
            secin[s.dataItemValue->toStdString()] = "-1";
            secin[s.dataItemText->toStdString()] = "Seçiniz";
            m_rows.insert(m_rows.begin(), std::move(secin));
        }
    }

    m_girdiler.clear();
    for (const Json &row : m_rows) {
        if (s.notObjectList) {
            const QString t = QwSelectBox::metin(row);
            m_girdiler.append({t, t});
        } else {
            m_girdiler.append({s.dataItemValue ? QwSelectBox::metin(row, *s.dataItemValue) : QString(),
                               s.dataItemText ? QwSelectBox::metin(row, *s.dataItemText) : QString()});
        }
    }

    // Without the blocker, clear, addItem and setCurrentIndex would report index changes to
    // whoever is connected through comboBox().
    const QSignalBlocker b(m_kutu);
    m_kutu->clear();
    for (const auto &g : std::as_const(m_girdiler))
        m_kutu->addItem(g.second, g.first);
    const QString secili = selected.value_or(QString());
    // The first matching value wins. With the values 3, 5, 5 a selected "5" gives index 1, and a
    // selected "7" leaves -1, which shows an empty field.
    int bulunan = -1;
    for (int i = 0; i < m_girdiler.size(); ++i) {
        if (m_girdiler[i].first == secili) {
            bulunan = i;
            break;
        }
    }
    m_kutu->setCurrentIndex(bulunan);

    // Label component and label text.
    auto *etiketSatiri = static_cast<QHBoxLayout *>(static_cast<QVBoxLayout *>(layout())->itemAt(0)->layout());
    if (m_etiket != s.label) {
        // A component given again stays in place; another one, or null, retires the old one.
        // deleteLater lets the old one finish an event that may have led to this rebuild.
        if (m_etiket)
            m_etiket->deleteLater();
        m_etiket = s.label;
        if (m_etiket) {
            m_etiket->setParent(this);
            etiketSatiri->insertWidget(0, m_etiket);
            m_etiket->show();
        }
    }
    m_etiketMetni->setText(s.labelText.value_or(QString()));
    m_etiketMetni->setVisible(!m_etiketMetni->text().isEmpty());
    auto *satir = static_cast<QHBoxLayout *>(static_cast<QVBoxLayout *>(layout())->itemAt(1)->layout());
    if (m_onEk != s.prefixIcon) {
        if (m_onEk)
            m_onEk->deleteLater();
        m_onEk = s.prefixIcon;
        if (m_onEk) {
            m_onEk->setParent(this);
            satir->insertWidget(0, m_onEk);
            m_onEk->show();
        }
    }

    // The opened list: white entries on the application colour when asked.
    QAbstractItemView *liste = m_kutu->view();
    if (s.reverseColors) {
        const QColor ana = QColor::fromRgba(Static::renkGetir().value);
        liste->setStyleSheet(QStringLiteral("QAbstractItemView{background:%1;color:white;}").arg(ana.name()));
    } else {
        liste->setStyleSheet(QString());
    }
    update();
}

QString QwDropdownButtonFormField::shownText() const
{
    return m_kutu->currentIndex() < 0 ? QString() : m_kutu->currentText();
}

void QwDropdownButtonFormField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(QColor(0xd3, 0xd3, 0xd3), 1.0));
    // The last pixel row, so a height of 40 draws at 39, inside the layout's bottom margin of 6.
    const int y = height() - 1;
    p.drawLine(0, y, width(), y);
}
