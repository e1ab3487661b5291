/*
 * Builds a dialog with one radio line per usable row and keeps the choice as a whole number in
 * m_secim. A click stores the line's value and yenidenCiz then sets the check marks from it, so
 * the number decides and the buttons only mirror it. The button closes the dialog with that
 * number.
 */
#include "qwradioalert.h"

#include "classes/static.h"
#include "qwsecimsatiri.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

// Accepts 3, 3.0 and " 12 " (text is trimmed), but gives nothing for 3.5, "abc", booleans or null.
std::optional<int> QwRadioAlert::tamSayi(const Json &v)
{
    if (v.is_number_integer())
        return v.get<int>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && std::floor(d) == d)
            return int(d);
        return std::nullopt;
    }
    if (v.is_string()) {
        bool ok = false;
        const int n = QString::fromStdString(v.get<std::string>()).trimmed().toInt(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// Rows that are not an array give a dialog without lines. Without `data` the choice is 0 even if
// no row has that value; then no line is checked and the button still yields 0.
QwRadioAlert::QwRadioAlert(const QString &title, const Json &rows, std::optional<int> data,
                           const QString &field, const QString &key, QWidget *parent)
    : QwModalRoute(nullptr, parent), m_rows(rows.is_array() ? rows : Json::array()),
      m_field(field), m_key(key), m_secim(data.value_or(0))
{
    QwListePaneli p = qwListePaneli(title, QStringLiteral("QwRadioPanel"));
    m_baslik = p.baslik;
    m_tamam = p.tamam;
    QwModalRoute::varsayilanYap(m_tamam);
    const std::string k = m_key.toStdString(), a = m_field.toStdString();
    for (const Json &row : m_rows) {
        if (!row.is_object())
            continue;
        // A row whose value is not a whole number cannot be chosen; it is left out
        // rather than stopping the whole dialog.
        const std::optional<int> deger = row.contains(k) ? tamSayi(row.at(k)) : std::nullopt;
        if (!deger)
            continue;
        QString etiket;
        if (row.contains(a)) {
            const Json &v = row.at(a);
            etiket = v.is_string() ? QString::fromStdString(v.get<std::string>())
                                   : (v.is_null() ? QString() : QString::fromStdString(v.dump()));
        }
        auto *rb = new QRadioButton(etiket);
        // With auto-exclusion on, Qt would not let yenidenCiz uncheck the checked line.
        rb->setAutoExclusive(false);
        const int d = *deger;
        connect(rb, &QRadioButton::clicked, this, [this, d] {
            m_secim = d;
            yenidenCiz();
        });
        p.satirlar->addWidget(rb);
        m_satirlar << rb;
        // Must grow in step with m_satirlar, since yenidenCiz pairs them by index.
        m_degerler << d;
    }
    p.satirlar->addStretch(1);
    connect(m_tamam, &QPushButton::clicked, this, [this] { kapat(m_secim); });

    setPanel(p.panel);
    setBarrierDismissible(true);
    setDismissValue(-1);
    yenidenCiz();
}

void QwRadioAlert::yenidenCiz()
{
    for (int i = 0; i < m_satirlar.size(); ++i)
        m_satirlar[i]->setChecked(m_degerler[i] == m_secim);
}
