#include "qwradioalert.h"

#include "classes/static.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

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

QwRadioAlert::QwRadioAlert(const QString &title, const Json &rows, std::optional<int> data,
                           const QString &field, const QString &key, QWidget *parent)
    : QwModalRoute(nullptr, parent), m_rows(rows.is_array() ? rows : Json::array()),
      m_field(field), m_key(key), m_secim(data.value_or(0))
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("QwRadioPanel"));
    panel->setStyleSheet(QStringLiteral("QFrame#QwRadioPanel{background:white;border-radius:12px;}"));
    panel->setMinimumWidth(280);
    panel->setMaximumWidth(560);
    auto *lay = new QVBoxLayout(panel);
    lay->setContentsMargins(24, 20, 24, 8);
    m_baslik = new QLabel(title);
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_baslik->setWordWrap(true);
    QFont f = m_baslik->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setWeight(QFont::DemiBold);
    m_baslik->setFont(f);
    lay->addWidget(m_baslik);

    auto *alan = new QScrollArea;
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    alan->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}QScrollArea>QWidget>QWidget{background:transparent;}"));
    auto *liste = new QWidget;
    m_liste = new QVBoxLayout(liste);
    m_liste->setContentsMargins(0, 8, 0, 8);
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
        rb->setAutoExclusive(false);
        const int d = *deger;
        connect(rb, &QRadioButton::clicked, this, [this, d] {
            m_secim = d;
            yenidenCiz();
        });
        m_liste->addWidget(rb);
        m_satirlar << rb;
        m_degerler << d;
    }
    m_liste->addStretch(1);
    alan->setWidget(liste);
    lay->addWidget(alan, 1);

    auto *satir = new QHBoxLayout;
    satir->addStretch(1);
    m_tamam = new QPushButton(Static::getLangData("tamam"));
    m_tamam->setObjectName(QStringLiteral("tamam"));
    m_tamam->setFlat(true);
    connect(m_tamam, &QPushButton::clicked, this, [this] { kapat(m_secim); });
    satir->addWidget(m_tamam);
    lay->addLayout(satir);

    setPanel(panel);
    setBarrierDismissible(true);
    setDismissValue(-1);
    yenidenCiz();
}

void QwRadioAlert::yenidenCiz()
{
    for (int i = 0; i < m_satirlar.size(); ++i)
        m_satirlar[i]->setChecked(m_degerler[i] == m_secim);
}
