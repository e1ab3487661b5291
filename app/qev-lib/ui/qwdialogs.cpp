#include "qwdialogs.h"

#include "classes/qevnavigatorkey.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "qwroutesonucu.h"

#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <qcorosignal.h>

namespace {

// ---- the loading overlay -----------------------------------------------------------

constexpr const char *kYuklemeGifi = ":/assets/img/loading/lumar-loading-gif.gif";

// Covers the window with the translucent white backdrop and keeps the user out until
// its opener closes it.
class YuklemeKatmani final : public QDialog
{
public:
    explicit YuklemeKatmani(QWidget *pencere) : QDialog(pencere, Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("yuklemeKatmani"));
        setAttribute(Qt::WA_TranslucentBackground);
        setModal(true);
        if (pencere)
            setGeometry(pencere->geometry());
        else
            resize(480, 360);
        if (QFile::exists(QString::fromLatin1(kYuklemeGifi))) {
            m_gif = new QLabel(this);
            m_gif->setFixedSize(160, 160);
            m_gif->setAlignment(Qt::AlignCenter);
            auto *movie = new QMovie(QString::fromLatin1(kYuklemeGifi), QByteArray(), m_gif);
            movie->setScaledSize(QSize(120, 120));
            m_gif->setMovie(movie);
            movie->start();
        } else {
            // Without the animation asset the frame holds a turning arc.
            m_zamanlayici = new QTimer(this);
            connect(m_zamanlayici, &QTimer::timeout, this, [this] {
                m_aci = (m_aci + 30) % 360;
                update();
            });
            m_zamanlayici->start(80);
        }
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QDialog::resizeEvent(e);
        if (m_gif)
            m_gif->move((width() - 160) / 2, (height() - 160) / 2);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(255, 255, 255, 138)); // white at 54 %
        const QRect cerceve((width() - 160) / 2, (height() - 160) / 2, 160, 160);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(cerceve);
        if (!m_gif) {
            QPen kalem(QColor(Static::renkGetir().value), 8);
            kalem.setCapStyle(Qt::RoundCap);
            p.setPen(kalem);
            p.setBrush(Qt::NoBrush);
            p.drawArc(cerceve.adjusted(40, 40, -40, -40), -m_aci * 16, 270 * 16);
        }
    }
    // The user cannot dismiss it: no Escape, no close.
    void keyPressEvent(QKeyEvent *e) override { e->accept(); }
    void reject() override {}
    void closeEvent(QCloseEvent *e) override { e->ignore(); }

private:
    QLabel *m_gif = nullptr;
    QTimer *m_zamanlayici = nullptr;
    int m_aci = 0;
};

class YuklemeIstegi final : public QevDialogService::Yukleniyor, public std::enable_shared_from_this<YuklemeIstegi>
{
public:
    enum class Durum { Bekliyor, Acik, Kapandi };

    void planla(QObject *context)
    {
        m_context = qobject_cast<QWidget *>(context);
        if (!m_context) {
            // No page to open on: there will be no overlay.
            m_durum = Durum::Kapandi;
            return;
        }
        auto self = shared_from_this();
        QTimer::singleShot(0, m_context, [self] { self->ac(); });
    }

    void kapat() override
    {
        const Durum eski = m_durum;
        m_durum = Durum::Kapandi;
        if (eski != Durum::Acik || !m_katman)
            return;
        if (m_navigator && m_navigatorState && m_navigatorState->removeRoute(m_katman))
            return;
        m_katman->hide();
        m_katman->deleteLater();
    }
    bool acik() const override { return m_durum == Durum::Acik && m_katman && m_katman->isVisible(); }
    bool kapandi() const override { return m_durum == Durum::Kapandi; }

private:
    void ac()
    {
        if (m_durum != Durum::Bekliyor || !m_context)
            return;
        m_durum = Durum::Acik;
        m_katman = new YuklemeKatmani(m_context->window());
        if (QevNavigatorState *nav = QevNavigatorState::of(m_context)) {
            m_navigatorState = nav;
            m_navigator = nav->navigatorObject();
            nav->pushModal(m_katman);
        }
        m_katman->open();
    }

    Durum m_durum = Durum::Bekliyor;
    QPointer<QWidget> m_context;
    QPointer<QDialog> m_katman;
    QPointer<QObject> m_navigator;
    QevNavigatorState *m_navigatorState = nullptr;
};

// ---- the alert -----------------------------------------------------------------------

QDialog *uyariKur(QWidget *pencere, const QString &title, const QString &message, bool question,
                  std::shared_ptr<bool> sonuc)
{
    auto *dlg = new QDialog(pencere);
    dlg->setObjectName(QStringLiteral("uyariDialog"));
    dlg->setWindowTitle(title);
    dlg->setModal(true);
    auto *kutu = new QVBoxLayout(dlg);
    if (!title.isEmpty()) {
        auto *baslik = new QLabel(title, dlg);
        baslik->setObjectName(QStringLiteral("uyariBaslik"));
        QFont f = baslik->font();
        f.setBold(true);
        baslik->setFont(f);
        kutu->addWidget(baslik);
    }
    auto *alan = new QScrollArea(dlg);
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *mesaj = new QLabel(message);
    mesaj->setObjectName(QStringLiteral("uyariMesaj"));
    mesaj->setWordWrap(true);
    mesaj->setTextInteractionFlags(Qt::TextSelectableByMouse);
    alan->setWidget(mesaj);
    kutu->addWidget(alan);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    auto dugme = [&](const char *anahtar, bool deger) {
        auto *b = new QPushButton(Static::getLangData(anahtar), dlg);
        b->setObjectName(QStringLiteral("uyari_") + QString::fromLatin1(anahtar));
        QObject::connect(b, &QPushButton::clicked, dlg, [dlg, sonuc, deger] {
            *sonuc = deger;
            dlg->done(deger ? QDialog::Accepted : QDialog::Rejected);
        });
        dugmeler->addWidget(b);
    };
    if (question) {
        dugme("evet", true);
        dugme("hayir", false);
    } else {
        dugme("tamam", true);
    }
    kutu->addLayout(dugmeler);
    return dlg;
}

} // namespace

QwDialogs::QwDialogs()
{
    static constexpr std::array<std::pair<const char *, const char *>, 18> moduller = {{
        {"stoklar", "urun"},
        {"cariler", "cari"},
        {"personeller", "personel"},
        {"birimler", "birim"},
        {"doviz_cinsleri", "dovizCins"},
        {"ayarlar", "sistem_ayar"},
        {"bankalar", "banka"},
        {"depolar", "depo"},
        {"yetkiler", "yetki"},
        {"resimler", "resimler"},
        {"firma", "firma"},
        {"satis_elemanlari", "satis_eleman"},
        {"sabitler", "sabitler"},
        {"yazici_tasarimlari", "yazici_tasarimlari"},
        {"DinamikSayfalarPage", "dinamik_sayfalar"},
        {"sevk_adresleri", "sevk_adresleri"},
        {"bildirim_sablonlari", "bildirim"},
        {"kategoriler", "kategori"},
    }};
    m_moduller = Json::array();
    for (const auto &[ad, kod] : moduller) {
        Json satir = Json::object();
        satir["TAMAMLANDI"] = 0;
        satir["ADI"] = toStd(Static::getLangData(ad));
        satir["KOD"] = kod;
        m_moduller.push_back(std::move(satir));
    }
}

QObject *QwDialogs::dContext() { return navigatorKey().currentContext(); }

std::shared_ptr<QevDialogService::Yukleniyor> QwDialogs::showLoading(QObject *context)
{
    auto y = std::make_shared<YuklemeIstegi>();
    y->planla(context);
    return y;
}

QCoro::Task<bool> QwDialogs::showAlert(QObject *context, QString title, QString message, bool question)
{
    QObject *ctx = context ? context : dContext();
    auto *sayfa = qobject_cast<QWidget *>(ctx);
    auto sonuc = std::make_shared<bool>(false);
    QPointer<QDialog> dlg = uyariKur(sayfa ? sayfa->window() : nullptr, title, message, question, sonuc);
    QevNavigatorState *nav = QevNavigatorState::of(ctx);
    QPointer<QObject> navNesne = nav ? nav->navigatorObject() : nullptr;
    if (nav)
        nav->pushModal(dlg);
    // Closed by a button, by Escape, or popped by its navigator: the route goes and the
    // dialog with it; the answer is what the button set (false otherwise).
    auto bitis = std::make_shared<QwRouteSonucu>();
    QObject::connect(dlg, &QDialog::finished, dlg, [dlg, nav, navNesne] {
        if (!(navNesne && nav->removeRoute(dlg))) {
            dlg->hide();
            dlg->deleteLater();
        }
    });
    QObject::connect(dlg, &QObject::destroyed, bitis.get(), [bitis] { bitis->bitir(Json()); });
    dlg->open();
    if (!bitis->bitti())
        co_await qCoro(bitis.get(), &QwRouteSonucu::kapandi);
    co_return *sonuc;
}

namespace {
// Loading the component kit makes its dialog service the one of the whole process.
void kaydet()
{
    QevDialogService::setKurucu([] { return std::make_unique<QwDialogs>(); });
}
} // namespace
Q_CONSTRUCTOR_FUNCTION(kaydet)
