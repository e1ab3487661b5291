#include "qwselectbox.h"

#include "classes/static.h"
#include "qwdialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// A label that cuts its one line with an ellipsis; `text()` keeps the whole text.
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

// A radio line: a click anywhere on the line picks it, not only on the box and label.
class RadyoSatiri : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &p) const override { return rect().contains(p); }
};
} // namespace

QString QwSelectBox::metin(const Json &v)
{
    if (v.is_null())
        return {};
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

QString QwSelectBox::metin(const Json &row, const QString &key)
{
    const std::string k = key.toStdString();
    if (!row.is_object() || !row.contains(k))
        return {};
    return metin(row.at(k));
}

namespace {
// A row's value; a row without the key holds none.
Json degerOf(const Json &row, const std::string &k)
{
    if (!row.is_object() || !row.contains(k))
        return Json();
    return row.at(k);
}
} // namespace

QString QwSelectBox::secimMetni(const Json &rows, const Json &selected, const QString &valueKey,
                                const QString &textKey)
{
    const std::string k = valueKey.toStdString();
    if (rows.is_array())
        for (const Json &row : rows)
            if (row.is_object() && degerOf(row, k) == selected)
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
    m_baslik = new KisaEtiket(this);
    m_baslik->setObjectName(QStringLiteral("baslik"));
    QFont kucuk = m_baslik->font();
    kucuk.setPixelSize(13);
    m_baslik->setFont(kucuk);
    m_deger = new KisaEtiket(this);
    m_deger->setObjectName(QStringLiteral("deger"));
    sutun->addWidget(m_baslik);
    sutun->addWidget(m_deger);
    lay->addLayout(sutun, 1);
    m_ok = new QLabel(QStringLiteral("▾"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    lay->addWidget(m_ok);
    for (QLabel *l : {m_baslik, m_deger, m_ok})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    yenidenKur(title, rows, selected, valueKey, textKey, std::move(onChange), secenekler);
}

void QwSelectBox::yenidenKur(const QString &title, const Json &rows, const Json &selected, const QString &valueKey,
                             const QString &textKey, DegerGeriCagrisi onChange, const Secenekler &secenekler)
{
    m_title = title;
    m_rows = rows.is_array() ? rows : Json::array();
    m_selected = selected;
    m_valueKey = valueKey;
    m_textKey = textKey;
    m_onChange = std::move(onChange);
    m_secenekler = secenekler;

    auto *lay = static_cast<QHBoxLayout *>(layout());
    if (m_ikon != secenekler.icon) {
        if (m_ikon)
            m_ikon->deleteLater();
        m_ikon = secenekler.icon;
        if (m_ikon) {
            m_ikon->setParent(this);
            m_ikon->setAttribute(Qt::WA_TransparentForMouseEvents);
            lay->insertWidget(0, m_ikon);
            m_ikon->show();
        }
    }
    const QColor baslikRengi = secenekler.titleColor.value_or(QColor(0x75, 0x75, 0x75));
    m_baslik->setStyleSheet(QStringLiteral("color:%1;").arg(baslikRengi.name(QColor::HexArgb)));
    m_baslik->setText(m_title);
    m_deger->setText(secimMetni(m_rows, m_selected, m_valueKey, m_textKey));
    const bool aktif = secenekler.active.value_or(true);
    setCursor(aktif ? Qt::PointingHandCursor : Qt::ArrowCursor);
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
    const bool tik = m_basili && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_basili = false;
    QWidget::mouseReleaseEvent(e);
    if (tik && m_secenekler.active.value_or(true) && !m_sayfa)
        secimAc();
}

void QwSelectBox::paintEvent(QPaintEvent *)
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

QCoro::Task<void> QwSelectBox::secimAc()
{
    QPointer<QwSelectBox> ben(this);
    const Json eski = m_selected;
    auto *sayfa = new QwSelectBoxSheet(m_title, m_rows, m_selected, m_valueKey, m_textKey);
    sayfa->setObjectName(QStringLiteral("secimSayfasi"));
    m_sayfa = sayfa;
    QObject *baglam = this;
    const Json sonuc = co_await QwDialogs::ac(baglam, sayfa);
    if (!ben)
        co_return;
    Json deger = eski;
    if (sonuc.is_object() && sonuc.contains("deger"))
        deger = sonuc.at("deger");
    // The callback may rebuild this line: it runs on its own copy.
    const DegerGeriCagrisi cb = m_onChange;
    if (cb)
        cb(deger);
}

QwSelectBoxSheet::QwSelectBoxSheet(const QString &title, const Json &rows, const Json &selected,
                                   const QString &valueKey, const QString &textKey, QWidget *parent)
    : QwModalRoute(nullptr, parent)
{
    auto *sayfa = new QFrame;
    sayfa->setObjectName(QStringLiteral("QwSecimSayfasi"));
    sayfa->setStyleSheet(QStringLiteral("QFrame#QwSecimSayfasi{background:white;border-top-left-radius:16px;"
                                        "border-top-right-radius:16px;}"));
    auto *lay = new QVBoxLayout(sayfa);
    lay->setContentsMargins(12, 8, 12, 12);

    auto *tutamakSatir = new QHBoxLayout;
    m_tutamak = new QFrame;
    m_tutamak->setObjectName(QStringLiteral("tutamak"));
    m_tutamak->setFixedSize(40, 5);
    m_tutamak->setStyleSheet(QStringLiteral("background:#bdbdbd;border-radius:2px;"));
    tutamakSatir->addStretch(1);
    tutamakSatir->addWidget(m_tutamak);
    tutamakSatir->addStretch(1);
    lay->addLayout(tutamakSatir);

    m_baslik = new QLabel(title);
    m_baslik->setObjectName(QStringLiteral("baslik"));
    QFont f = m_baslik->font();
    f.setWeight(QFont::DemiBold);
    m_baslik->setFont(f);
    m_baslik->setStyleSheet(
        QStringLiteral("color:%1;").arg(QColor::fromRgba(Static::renkGetir().value).name()));
    lay->addWidget(m_baslik);

    auto *alan = new QScrollArea;
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    alan->setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;}QScrollArea>QWidget>QWidget{background:transparent;}"));
    auto *liste = new QWidget;
    auto *satirlar = new QVBoxLayout(liste);
    satirlar->setContentsMargins(0, 4, 0, 4);
    const std::string k = valueKey.toStdString();
    if (rows.is_array()) {
        for (const Json &row : rows) {
            const Json deger = degerOf(row, k);
            auto *rb = new RadyoSatiri(QwSelectBox::metin(row, textKey).simplified());
            rb->setAutoExclusive(false);
            rb->setChecked(deger == selected);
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
    alan->setWidget(liste);
    lay->addWidget(alan, 1);

    sayfa->installEventFilter(this);
    m_tutamak->installEventFilter(this);
    m_baslik->installEventFilter(this);
    setPanel(sayfa);
    setYerlesim(Yerlesim::alt);
    setDisBosluk(QMargins(0, 48, 0, 0));
    setBarrierDismissible(true);
    setDismissValue(Json());
}

bool QwSelectBoxSheet::eventFilter(QObject *o, QEvent *e)
{
    if (o == panel() || o == m_tutamak || o == m_baslik) {
        if (e->type() == QEvent::MouseButtonPress) {
            m_basY = int(static_cast<QMouseEvent *>(e)->globalPosition().y());
            return o != panel();
        }
        if (e->type() == QEvent::MouseButtonRelease && m_basY >= 0) {
            const int dy = int(static_cast<QMouseEvent *>(e)->globalPosition().y()) - m_basY;
            m_basY = -1;
            if (dy > kapatmaMesafesi) {
                kapatDisari();
                return true;
            }
        }
    }
    return QwModalRoute::eventFilter(o, e);
}
