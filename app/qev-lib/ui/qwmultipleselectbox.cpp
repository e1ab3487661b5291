#include "qwmultipleselectbox.h"

#include "classes/static.h"
#include "qwdialogs.h"
#include "qwselectbox.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
class KisaEtiket : public QLabel
{
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = contentsRect();
        p.setPen(palette().color(foregroundRole()));
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text().simplified(), Qt::ElideRight, r.width()));
    }
};

// A check-box line: a click anywhere on the line toggles it.
class IsaretSatiri : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &p) const override { return rect().contains(p); }
};

Json degerOf(const Json &row, const std::string &k)
{
    if (!row.is_object() || !row.contains(k))
        return Json();
    return row.at(k);
}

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

QString QwMultipleSelectBox::secimMetni(const Json &rows, const Json &selection, const QString &valueKey,
                                        const QString &textKey)
{
    if (!selection.is_array() || selection.empty())
        return Static::getLangData("parametre_secilmedi");
    const std::string k = valueKey.toStdString();
    QStringList metinler;
    if (rows.is_array())
        for (const Json &row : rows)
            if (row.is_object() && icerir(selection, degerOf(row, k)))
                metinler << QwSelectBox::metin(row, textKey);
    return metinler.join(QStringLiteral(", "));
}

void QwMultipleSelectBox::degistir(Json &selection, const Json &value)
{
    if (!selection.is_array())
        selection = Json::array();
    for (auto it = selection.begin(); it != selection.end(); ++it) {
        if (*it == value) {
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
    m_baslik = new KisaEtiket(this);
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_deger = new KisaEtiket(this);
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
    if (!m_secim->is_array())
        *m_secim = Json::array();
    m_onChange = std::move(onChange);
    m_secenekler = secenekler;
    if (m_ikon != icon) {
        if (m_ikon)
            m_ikon->deleteLater();
        m_ikon = icon;
        if (m_ikon) {
            m_ikon->setParent(this);
            m_ikon->setAttribute(Qt::WA_TransparentForMouseEvents);
            static_cast<QHBoxLayout *>(layout())->insertWidget(0, m_ikon);
            m_ikon->show();
        }
    }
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
    const bool tik = m_basili && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_basili = false;
    QWidget::mouseReleaseEvent(e);
    if (tik && !m_dialog)
        secimAc();
}

void QwMultipleSelectBox::paintEvent(QPaintEvent *)
{
    if (!m_secenekler.shape || m_secenekler.shape->tur == QwInputBorder::Tur::Yok)
        return;
    const QwInputBorder &k = *m_secenekler.shape;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = k.kalinlik.value_or(1.0);
    p.setPen(QPen(k.renk.value_or(QColor(0x9e, 0x9e, 0x9e)), w));
    const QRectF r = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    if (k.tur == QwInputBorder::Tur::Cerceve)
        p.drawRoundedRect(r, k.koseYaricapi, k.koseYaricapi);
    else
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

QCoro::Task<void> QwMultipleSelectBox::secimAc()
{
    QPointer<QwMultipleSelectBox> ben(this);
    const std::shared_ptr<Json> secim = m_secim;
    auto *d = new QwMultipleSelectDialog(m_title, m_rows, secim, m_valueKey, m_textKey);
    d->setObjectName(QStringLiteral("cokluSecim"));
    m_dialog = d;
    QObject *baglam = this;
    co_await QwDialogs::ac(baglam, d);
    if (!ben)
        co_return;
    const ListeGeriCagrisi cb = m_onChange;
    if (cb)
        cb(*secim);
}

QwMultipleSelectDialog::QwMultipleSelectDialog(const QString &title, const Json &rows,
                                               std::shared_ptr<Json> selection, const QString &valueKey,
                                               const QString &textKey, QWidget *parent)
    : QwModalRoute(nullptr, parent), m_secim(std::move(selection))
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("QwCokluSecimPanel"));
    panel->setStyleSheet(QStringLiteral("QFrame#QwCokluSecimPanel{background:white;border-radius:12px;}"));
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
    alan->setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;}QScrollArea>QWidget>QWidget{background:transparent;}"));
    auto *liste = new QWidget;
    auto *satirlar = new QVBoxLayout(liste);
    satirlar->setContentsMargins(0, 8, 0, 8);
    const std::string k = valueKey.toStdString();
    if (rows.is_array()) {
        for (const Json &row : rows) {
            const Json deger = degerOf(row, k);
            auto *cb = new IsaretSatiri(QwSelectBox::metin(row, textKey));
            connect(cb, &QCheckBox::clicked, this, [this, deger] {
                QwMultipleSelectBox::degistir(*m_secim, deger);
                yenidenCiz();
            });
            satirlar->addWidget(cb);
            m_satirlar << cb;
            m_degerler << deger;
        }
    }
    satirlar->addStretch(1);
    alan->setWidget(liste);
    lay->addWidget(alan, 1);

    auto *satir = new QHBoxLayout;
    satir->addStretch(1);
    m_tamam = new QPushButton(Static::getLangData("tamam"));
    m_tamam->setObjectName(QStringLiteral("tamam"));
    m_tamam->setFlat(true);
    connect(m_tamam, &QPushButton::clicked, this, [this] { kapat(true); });
    satir->addWidget(m_tamam);
    lay->addLayout(satir);

    setPanel(panel);
    setBarrierDismissible(true);
    setDismissValue(Json());
    yenidenCiz();
}

void QwMultipleSelectDialog::yenidenCiz()
{
    for (int i = 0; i < m_satirlar.size(); ++i)
        m_satirlar[i]->setChecked(icerir(*m_secim, m_degerler[i]));
}
