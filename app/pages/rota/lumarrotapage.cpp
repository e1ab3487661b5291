/*
 * Shows the route's appointments on a map page in a web view or, where there is no web view, as a
 * plain list. Both ways meet in rotaGonder, which builds the current list and hands it to
 * whichever view exists. It does nothing until m_hazir is set, by the map page's "mapHazir"
 * message or, for the list, shortly after the first show. The sync button downloads the route and
 * then sends the list again.
 */
#include "lumarrotapage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "pages/musteri/musterilisteback.h"
#include "platform/webview.h"
#include "rotaback.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"
#include "ui/qwwebgorunum.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

LumarRotaPage::LumarRotaPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_shared<RotaBack>(this)), m_olusturma(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("LumarRotaPage"));
    setMinimumSize(360, 480);
    QVBoxLayout *dis = QwUI::beyazSayfa(this);

    QWidget *bar = QwUI::sayfaBasligi(this, QStringLiteral("Rota"));
    const auto dugme = [](const char *ad, const char *ikon, const QString &ipucu) {
        return QwUI::ikonDugmesi(QString::fromLatin1(ad), QwEkranIkonu::ikon(QString::fromLatin1(ikon), Qt::white, 24),
                                 ipucu);
    };
    auto *temizle = dugme("temizle", "delete_sweep", QString::fromUtf8("Geçmiş rotaları temizle"));
    auto *gunSonu = dugme("gunSonu", "pie_chart", Static::getLangData("GunSonuPage"));
    auto *senkronize = dugme("senkronize", "sync", QString::fromUtf8("Rotayı sunucudan getir"));
    connect(temizle, &QToolButton::clicked, this, [this] {
        const DbStatus s = m_back->gecmisRotalariTemizle();
        if (!s)
            qWarning().noquote() << "Geçmiş rotalar silinemedi:" << s.error();
    });
    connect(gunSonu, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = gunSonuAc(); });
    connect(senkronize, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = rotaGetir(); });
    // The buttons are added at the end of the title bar's own row, which is reachable only through
    // its layout.
    if (auto *l = qobject_cast<QHBoxLayout *>(bar->layout())) {
        l->addWidget(temizle);
        l->addWidget(gunSonu);
        l->addWidget(senkronize);
    }
    dis->addWidget(bar);

    m_web = new QwWebGorunum;
    m_web->setObjectName(QStringLiteral("rotaHaritasi"));
    // A null controller means that no web view is available here; the rest of the class chooses
    // between map and list by this pointer.
    m_harita = m_web->denetleyici();
    if (m_harita) {
        dis->addWidget(m_web, 1);
        QPointer<LumarRotaPage> ben(this);
        // The channel is added before the page is loaded, so that the page's ready message finds
        // it. The guarded pointer covers a message that comes after this widget is gone.
        m_harita->addJavascriptChannel(QStringLiteral("mapHazir"), [ben](const QString &) {
            if (ben)
                ben->mapHazir();
        });
        if (!m_web->haritaSayfasiniYukle(QString::fromLatin1(kHaritaSayfasi)))
            qWarning().noquote() << "Rota haritası yüklenemedi.";
        // Leaving here keeps m_yedek null, and by that showEvent knows that the map reports its
        // own readiness.
        return;
    }
    // No web view here: the appointments as a list, which is ready once it is shown.
    m_web->hide();
    dis->addWidget(m_web);
    m_yedek = qwKayanListe(m_yedekSatirlar, 0);
    m_yedek->setObjectName(QStringLiteral("randevuListesi"));
    dis->addWidget(m_yedek, 1);
}

LumarRotaPage::~LumarRotaPage() = default;

// Only the list needs this, and only until it is ready: later shows draw nothing again. The zero
// timer puts the first drawing after the show event has been handled.
void LumarRotaPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_yedek && !m_hazir) {
        QPointer<LumarRotaPage> ben(this);
        QTimer::singleShot(0, this, [ben] {
            if (ben)
                ben->mapHazir();
        });
    }
}

// The flag must be set before the send, since rotaGonder returns at once while it is false.
void LumarRotaPage::mapHazir()
{
    m_hazir = true;
    rotaGonder();
}

// A failed download is only logged: it still counts in m_indirilen and the list is still sent, so
// the view shows what the backend can give at that moment. The copied shared pointer keeps the
// backend alive over the wait.
QCoro::Task<void> LumarRotaPage::rotaGetir()
{
    QPointer<LumarRotaPage> ben(this);
    auto back = m_back;
    const DbStatus s = co_await back->cariRota().rotaSync();
    if (!s)
        qWarning().noquote() << "Rota indirilemedi:" << s.error();
    if (!ben)
        co_return;
    ++ben->m_indirilen;
    ben->rotaGonder();
}

// A call before readiness is not queued and need not be: mapHazir calls again and the list is
// built afresh then. A download that ends before the map is ready is therefore still shown.
void LumarRotaPage::rotaGonder()
{
    if (!m_hazir)
        return;
    const Json liste = m_back->rotaListesiOlustur();
    // The dump is compact (-1), leaves non-ASCII letters as they are, and puts a replacement
    // character for invalid UTF-8, where the default handler would throw.
    if (m_harita) {
        // The list goes as the call's one quoted argument, never as script text.
        m_harita->callFunction(QStringLiteral("addMarkerClickEvent"),
                               {toQString(liste.dump(-1, ' ', false, Json::error_handler_t::replace))});
        return;
    }
    yedekCiz(liste);
}

// Builds the whole content anew for each send and then hands it over to take the place of the
// content before. Rows are named by position: two appointments give "randevu0" and "randevu1".
void LumarRotaPage::yedekCiz(const Json &liste)
{
    auto *icerik = new QWidget;
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    int i = 0;
    for (const Json &r : liste) {
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("randevu%1").arg(i++));
        auto *s = new QVBoxLayout(satir);
        s->setContentsMargins(16, 6, 16, 6);
        auto *unvan = new QLabel(QevAlan::duzMetin(r, "CariUnvan"));
        unvan->setObjectName(QStringLiteral("unvan"));
        unvan->setStyleSheet(QStringLiteral("font-weight:bold;"));
        s->addWidget(unvan);
        const QString konu = QevAlan::duzMetin(r, "Subject");
        // An appointment without a subject gets no second label, so its row has no blank line.
        if (!konu.isEmpty()) {
            auto *k = new QLabel(konu);
            k->setObjectName(QStringLiteral("konu"));
            s->addWidget(k);
        }
        v->addWidget(satir);
        v->addWidget(QwUI::ayrac());
    }
    if (liste.empty()) {
        auto *bos = new QLabel(Static::getLangData("rota_randevusu_yok"));
        bos->setObjectName(QStringLiteral("bos"));
        bos->setAlignment(Qt::AlignCenter);
        v->addWidget(bos);
    }
    // The stretch takes the spare height, so a short list stays at the top with its rows at their
    // own height.
    v->addStretch(1);
    qwListeIcerigiKoy(m_yedekSatirlar, m_yedekIcerik, icerik);
}

// Nothing of the page is touched after the wait, so no guarded pointer is needed here.
QCoro::Task<void> LumarRotaPage::gunSonuAc()
{
    co_await MusteriListeBack::sayfaAc(this, QStringLiteral("GunSonuPage"), Json::object());
}
