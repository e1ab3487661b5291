#include "qwdialogs.h"

#include "classes/qevnavigatorkey.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "qwalertdialog.h"
#include "qwmodalroute.h"
#include "qwspinner.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// ---- the loading overlay -----------------------------------------------------------

constexpr const char *kYuklemeGifi = ":/assets/img/loading/lumar-loading-gif.gif";

// The round white frame of 160 by 160 with the looping loading picture (a turning
// spinner where the picture is missing).
QWidget *yuklemeCercevesi()
{
    auto *cerceve = new QFrame;
    cerceve->setObjectName(QStringLiteral("yuklemeCercevesi"));
    cerceve->setFixedSize(160, 160);
    cerceve->setStyleSheet(QStringLiteral("QFrame#yuklemeCercevesi{background:white;border-radius:80px;}"));
    auto *kutu = new QVBoxLayout(cerceve);
    kutu->setAlignment(Qt::AlignCenter);
    if (QFile::exists(QString::fromLatin1(kYuklemeGifi))) {
        auto *resim = new QLabel(cerceve);
        resim->setAlignment(Qt::AlignCenter);
        auto *movie = new QMovie(QString::fromLatin1(kYuklemeGifi), QByteArray(), resim);
        movie->setScaledSize(QSize(110, 110));
        resim->setMovie(movie);
        movie->start();
        kutu->addWidget(resim);
    } else {
        kutu->addWidget(new QwSpinner(64, cerceve));
    }
    return cerceve;
}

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
        // Exactly this route goes, whatever was opened above it since.
        if (m_navigator && m_navigatorState && m_navigatorState->removeRoute(m_katman))
            return;
        m_katman->kapat(Json());
    }
    bool acik() const override { return m_durum == Durum::Acik && m_katman && m_katman->isVisible(); }
    bool kapandi() const override { return m_durum == Durum::Kapandi; }

private:
    void ac()
    {
        if (m_durum != Durum::Bekliyor || !m_context)
            return;
        m_durum = Durum::Acik;
        m_katman = new QwModalRoute(yuklemeCercevesi());
        m_katman->setObjectName(QStringLiteral("yuklemeKatmani"));
        m_katman->setBarrierColor(QColor(255, 255, 255, 138)); // white at 54 %
        m_katman->setBarrierDismissible(false);
        if (QevNavigatorState *nav = QevNavigatorState::of(m_context)) {
            m_navigatorState = nav;
            m_navigator = nav->navigatorObject();
            nav->pushModal(m_katman);
        }
        if (!m_katman->open(m_context))
            m_durum = Durum::Kapandi;
    }

    Durum m_durum = Durum::Bekliyor;
    QPointer<QWidget> m_context;
    QPointer<QwModalRoute> m_katman;
    QPointer<QObject> m_navigator;
    QevNavigatorState *m_navigatorState = nullptr;
};

// "tamam", or "evet" and "hayir", each closing the alert with its answer.
std::vector<QwAlertDialog::Buton> uyariDugmeleri(bool question)
{
    std::vector<QwAlertDialog::Buton> d;
    auto ekle = [&d](const char *anahtar, bool deger) {
        d.push_back({QString::fromLatin1(anahtar), Static::getLangData(anahtar), Json(deger)});
    };
    if (question) {
        ekle("evet", true);
        ekle("hayir", false);
    } else {
        ekle("tamam", true);
    }
    return d;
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
    QPointer<QwAlertDialog> dlg = new QwAlertDialog(title, message, nullptr, uyariDugmeleri(question));
    QevNavigatorState *nav = QevNavigatorState::of(ctx);
    QPointer<QObject> navNesne = nav ? nav->navigatorObject() : nullptr;
    if (nav)
        nav->pushModal(dlg);
    dlg->open(ctx);
    // A button's value; closed any other way (or popped by its navigator) it is false.
    const Json cevap = co_await dlg->sonucBekle();
    if (dlg && navNesne)
        nav->removeRoute(dlg);
    co_return cevap.is_boolean() && cevap.get<bool>();
}

namespace {
// Loading the component kit makes its dialog service the one of the whole process.
void kaydet()
{
    QevDialogService::setKurucu([] { return std::make_unique<QwDialogs>(); });
}
} // namespace
Q_CONSTRUCTOR_FUNCTION(kaydet)
