/*
 * Shows the application's dialogs as modal routes and turns the Json each one closes with into the
 * type its caller expects. Most functions build a widget and hand it to ac(), which opens the
 * route, records it on the navigator and waits for the result. The loading overlay and the snack
 * bar go their own ways: the first opens from a timer and is closed through a handle, the second
 * stands on the main window. The module list and the pointer to its modal belong to one instance,
 * so showing, updating and closing that modal must use the same object.
 */
#include "qwdialogs.h"

#include "business/bllresim.h"
#include "classes/qevnavigatorkey.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "qwalertdialog.h"
#include "qwbottommodal.h"
#include "qwdatepickerdialog.h"
#include "qwimageviewer.h"
#include "qwmodalroute.h"
#include "qwpadrow.h"
#include "qwradioalert.h"
#include "qwservisadressecim.h"
#include "qwui.h"
#include "qwsifirlamodal.h"
#include "qwsnackbar.h"
#include "qwspinner.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPolygonF>
#include <QTimer>
#include <QToolButton>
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
    // The radius is half the side of 160, which turns the square into a circle; the two change
    // together.
    cerceve->setStyleSheet(QStringLiteral("QFrame#yuklemeCercevesi{background:white;border-radius:80px;}"));
    auto *kutu = new QVBoxLayout(cerceve);
    kutu->setAlignment(Qt::AlignCenter);
    if (QFile::exists(QString::fromLatin1(kYuklemeGifi))) {
        auto *resim = new QLabel(cerceve);
        resim->setAlignment(Qt::AlignCenter);
        // The label owns the movie, so the animation ends with the frame.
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

// One request for the loading overlay, held by the caller and by its own timer. The state only
// moves forward, from Bekliyor through Acik to Kapandi or straight to Kapandi, so a closed request
// does not open again.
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
        // The captured pointer keeps the request alive until the timer fires, even if the caller
        // has dropped its handle. shared_from_this() needs an owner already, so the object must be
        // made with make_shared before planla() is called. With the page as the timer's context,
        // nothing fires once the page is gone.
        auto self = shared_from_this();
        QTimer::singleShot(0, m_context, [self] { self->ac(); });
    }

    void kapat() override
    {
        const Durum eski = m_durum;
        // Set before anything else: an ac() still waiting in the event loop then opens nothing,
        // and a second kapat() returns at once.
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
        // Reached from the timer; the request may have been closed in the meantime.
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
        // After a failed opening kapandi() reports true and a later kapat() has nothing to close.
        if (!m_katman->open(m_context))
            m_durum = Durum::Kapandi;
    }

    Durum m_durum = Durum::Bekliyor;
    QPointer<QWidget> m_context;
    QPointer<QwModalRoute> m_katman;
    QPointer<QObject> m_navigator;
    // Not guarded by itself; m_navigator tells whether it may still be used.
    QevNavigatorState *m_navigatorState = nullptr;
};

} // namespace

QwDialogs::QwDialogs()
{
    // Language key and module code of each row; modulGuncelle() finds a row by the code. The array
    // size must match the rows, because too few would leave null pairs for the loop below.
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
        // 0 is waiting and 1 is done, the values sifirlaElement() and modulGuncelle() work with.
        satir["TAMAMLANDI"] = 0;
        satir["ADI"] = toStd(Static::getLangData(ad));
        satir["KOD"] = kod;
        m_moduller.push_back(std::move(satir));
    }
}

QObject *QwDialogs::dContext() { return navigatorKey().currentContext(); }

// Returns before the overlay is up: it opens on the next turn of the event loop, so work that ends
// and calls kapat() before then shows nothing at all. Unlike in ac(), a null context is not
// replaced by the root one; the handle then comes back already closed.
std::shared_ptr<QevDialogService::Yukleniyor> QwDialogs::showLoading(QObject *context)
{
    auto y = std::make_shared<YuklemeIstegi>();
    y->planla(context);
    return y;
}

// The common path of the dialogs. The caller gives up the route and gets its result, which is null
// or the dismiss value where nothing was chosen, so each caller checks the type before reading it.
QCoro::Task<Json> QwDialogs::ac(QObject *context, QwModalRoute *route)
{
    QObject *ctx = context ? context : dContext();
    QPointer<QwModalRoute> r = route;
    // A route that did not open is not recorded on the navigator and not waited for.
    if (!route->open(ctx))
        co_return route->sonuc();
    if (QevNavigatorState *nav = QevNavigatorState::of(ctx)) {
        // Guards `nav`, a plain pointer that the lambda below may outlive: the route can finish
        // after its navigator has gone.
        QPointer<QObject> navNesne = nav->navigatorObject();
        nav->pushModal(route);
        // A route that closes itself takes its record off the navigator.
        QObject::connect(route, &QwModalRoute::finished, route, [nav, navNesne, r] {
            if (navNesne && r)
                nav->removeRoute(r.data());
        });
    }
    co_return co_await route->sonucBekle();
}

QCoro::Task<bool> QwDialogs::showAlert(QObject *context, QString title, QString message, bool question)
{
    co_return co_await showAlert(context, title, message, question, nullptr, std::nullopt);
}

// True only for "evet" or "tamam". "hayir" gives false, and so does any close without a boolean,
// so the caller cannot tell these two apart.
QCoro::Task<bool> QwDialogs::showAlert(QObject *context, QString title, QString message, bool question,
                                       QWidget *customDesing, std::optional<QMargins> padding)
{
    std::vector<QwAlertDialog::Buton> dugmeler;
    if (question)
        dugmeler = {{QStringLiteral("evet"), Static::getLangData("evet"), true},
                    {QStringLiteral("hayir"), Static::getLangData("hayir"), false}};
    else
        dugmeler = {{QStringLiteral("tamam"), Static::getLangData("tamam"), true}};
    auto *d = new QwAlertDialog(title, message, customDesing, std::move(dugmeler), padding);
    d->setObjectName(QStringLiteral("uyariDialog"));
    const Json s = co_await ac(context, d);
    // The type is tested first because get<bool>() on a null Json throws.
    co_return s.is_boolean() && s.get<bool>();
}

QCoro::Task<bool> QwDialogs::showAlertW(QObject *context, QWidget *title, QWidget *body)
{
    auto *d = new QwAlertDialog(title, body, {{QStringLiteral("tamam"), Static::getLangData("tamam"), true}});
    d->setObjectName(QStringLiteral("uyariDialogW"));
    const Json s = co_await ac(context, d);
    co_return s.is_boolean() && s.get<bool>();
}

QCoro::Task<void> QwDialogs::snackBar(QString title, QString message, int durationMs, std::optional<quint32> renk)
{
    // Notices always stand on the main window, whatever page asked for them.
    QWidget *pencere = QwModalRoute::pencere(dContext());
    // With no window to stand on there will be no new notice, and the old one must not stay
    // behind.
    if (QwSnackBar *onceki = QwSnackBar::gosterilen(); onceki && !pencere)
        onceki->kaldir();
    if (!pencere)
        co_return;
    // The number is read as alpha, red, green, blue: 0xFF2196F3 is an opaque blue, while
    // 0x002196F3 would be fully transparent. Without a colour the application's own is used.
    const QColor c = QColor::fromRgba(renk.value_or(Static::renkGetir().value));
    QPointer<QwSnackBar> n = new QwSnackBar(title, message, durationMs, c, pencere);
    n->goster();
    // The notice may already be gone or dismissed after goster(); waiting is only for one that
    // still stands.
    if (n && !n->kalkti())
        co_await n->kaybolmasiniBekle();
}

QCoro::Task<Json> QwDialogs::showPageInModal(QObject *context, QObject *page, bool barierDismissible, bool)
{
    auto *w = qobject_cast<QWidget *>(page);
    // The page is taken over in any case: one that is no widget cannot be shown, so it is released
    // here and the result is null.
    if (!w) {
        if (page)
            page->deleteLater();
        co_return Json();
    }
    auto *r = new QwModalRoute(w);
    r->setObjectName(QStringLiteral("sayfaModal"));
    r->setDisBosluk(QMargins());
    r->setBarrierDismissible(barierDismissible);
    r->setDismissValue(Json());
    co_return co_await ac(context, r);
}

QCoro::Task<std::optional<QDateTime>> QwDialogs::dateTimePicker(QObject *context)
{
    const Json s = co_await ac(context, new QwDatePickerDialog);
    // A cancelled picker gives null, which becomes nullopt; a chosen day becomes its local
    // midnight.
    if (!s.is_string())
        co_return std::nullopt;
    const QDate d = QDate::fromString(QString::fromStdString(s.get<std::string>()), Qt::ISODate);
    if (!d.isValid())
        co_return std::nullopt;
    co_return QDateTime(d, QTime(0, 0), Qt::LocalTime);
}

QCoro::Task<int> QwDialogs::showRadioAlert(QObject *context, QString title, Json rows, std::optional<int> data,
                                           QString field, QString key)
{
    const Json s = co_await ac(context, new QwRadioAlert(title, rows, data, field, key));
    // -1 stands for "nothing chosen", so a row whose own value is -1 would look like a cancel.
    co_return s.is_number_integer() ? s.get<int>() : -1;
}

QCoro::Task<Json> QwDialogs::servisAdresiSec(QObject *context, Json rows)
{
    auto *d = new QwServisAdresSecim(rows);
    d->setObjectName(QStringLiteral("servisAdresSecim"));
    co_return co_await ac(context, d);
}

namespace {
// The filter icon that leads a bottom sheet by default: a funnel in the application
// colour.
QWidget *filtreIkonu()
{
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Static::renkGetir().value));
    // The top edge runs from x 2 to 20 and narrows to a stem between 9 and 13, all within the 22
    // by 22 picture.
    const QPolygonF huni({QPointF(2, 3), QPointF(20, 3), QPointF(13, 11), QPointF(13, 19), QPointF(9, 17),
                          QPointF(9, 11)});
    p.drawPolygon(huni);
    // Painting is ended before the label takes the pixmap, since a pixmap should not be shared
    // while a painter is active on it.
    p.end();
    auto *l = new QLabel;
    l->setObjectName(QStringLiteral("filtreIkonu"));
    l->setPixmap(pm);
    return l;
}

// One builder for the whole process, made on first use and returned by reference so that
// setResimKurucu() can replace it. Being local to the function, it is ready even when set during
// static initialisation.
QwDialogs::ResimKurucu &resimKurucu()
{
    static QwDialogs::ResimKurucu k;
    return k;
}
} // namespace

// Gives true or nothing: a sheet that was closed and one that answered false both come back as
// nullopt.
QCoro::Task<std::optional<bool>> QwDialogs::showBottomModal(QObject *context, QWidget *content, QWidget *leading,
                                                           std::optional<QString> title)
{
    auto *d = new QwBottomModal(content, leading ? leading : filtreIkonu(),
                                title.value_or(QStringLiteral("Filtre")));
    const Json s = co_await ac(context, d);
    if (s.is_boolean() && s.get<bool>())
        co_return true;
    co_return std::nullopt;
}

void QwDialogs::setResimKurucu(ResimKurucu kurucu) { resimKurucu() = std::move(kurucu); }

QCoro::Task<void> QwDialogs::showImageDetails(QObject *context, QStringList names, int kaynakRef, int resimTuru)
{
    QObject *ctx = context ? context : dContext();
    QWidget *pencere = QwModalRoute::pencere(ctx);
    const int W = pencere ? pencere->width() : 0;
    // In a window 1000 wide each picture gets 700, and the viewer is given the other 300. Without
    // a window both are 0.
    const int genislik = int(W * 0.7);
    QList<QWidget *> resimler;
    for (const QString &ad : names) {
        // The builder may be unset or return null for a picture; the name is then shown in its
        // place, so the viewer still gets one entry for each name.
        QWidget *r = resimKurucu() ? resimKurucu()(kaynakRef, resimTuru, genislik, ad) : nullptr;
        if (!r) {
            auto *l = new QLabel(ad);
            l->setAlignment(Qt::AlignCenter);
            r = l;
        }
        r->setFixedWidth(genislik);
        resimler << r;
    }
    auto *v = new QwImageViewer(resimler, int(W * 0.3));
    v->setObjectName(QStringLiteral("resimDetaylari"));
    co_await ac(ctx, v);
}

// The context is a guarded pointer held by value, because the page may close while the names are
// being fetched; nothing is shown then.
QCoro::Task<void> QwDialogs::showStoredImages(QPointer<QObject> context, qint64 kaynakRef, int resimTuru)
{
    BllResim resimler;
    auto liste = resimler.stokCariResimleriGetir(kaynakRef, resimTuru);
    const QStringList adlar = co_await std::move(liste);
    if (!context)
        co_return;
    // Lives in this coroutine's frame until the viewer closes, which the member coroutine awaited
    // below may need.
    QwDialogs d;
    auto g = d.showImageDetails(context, adlar, int(kaynakRef), resimTuru);
    co_await std::move(g);
}

QCoro::Task<void> QwDialogs::showImageDetail(QObject *context, QWidget *image)
{
    auto *v = new QwImageViewer(image);
    v->setObjectName(QStringLiteral("resimDetayi"));
    co_await ac(context, v);
}

namespace {
// The title line of the action menu: taps on it report `bilgi`.
class IslemMenuBaslik final : public QWidget
{
public:
    std::function<void()> tiklandi;
    using QWidget::QWidget;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Acts on the release and only inside the line, so a press can be called off by dragging
        // away.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tiklandi)
            tiklandi();
    }
};

} // namespace

// Builds a title line and a body and shows them through showAlertW(), returning when that alert
// closes. Choices go out through `islem`, which may be empty; calling it does not by itself close
// the menu here.
QCoro::Task<void> QwDialogs::islemMenu(QString title, QWidget *content, bool detay,
                                       std::function<void(enmIslemMenu)> islem, bool duzenle)
{
    const QString renk = QColor::fromRgba(Static::renkGetir().value).name();
    auto *baslik = new IslemMenuBaslik;
    baslik->setObjectName(QStringLiteral("islemMenuBaslik"));
    baslik->setCursor(Qt::PointingHandCursor);
    auto *bl = new QHBoxLayout(baslik);
    bl->setContentsMargins(0, 0, 0, 0);
    auto *ikon = new QLabel(QStringLiteral("ⓘ"));
    ikon->setStyleSheet(QStringLiteral("color:%1;font-size:18px;").arg(renk));
    auto *metin = new QLabel(title);
    metin->setObjectName(QStringLiteral("baslik"));
    QFont f = metin->font();
    f.setBold(true);
    metin->setFont(f);
    metin->setStyleSheet(QStringLiteral("color:%1;").arg(renk));
    metin->setMinimumWidth(40);
    // The width hint is ignored, so a long title shrinks to the space left, down to 40 pixels, and
    // does not widen the dialog.
    metin->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QList<QWidget *> satir{ikon, metin};
    if (detay) {
        auto *incele = new QLabel(QStringLiteral("İncele"));
        incele->setObjectName(QStringLiteral("incele"));
        auto *ok = new QLabel(QStringLiteral("›"));
        satir << incele << ok;
    }
    // Mouse events pass through the labels to the title line, which alone handles the tap. The pad
    // row made below is a widget of its own and needs the same setting.
    for (QWidget *w : satir)
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    bl->addWidget(ikon);
    bl->addWidget(metin, 1);
    if (detay) {
        // Entries 2 and 3 exist only when `detay` added them above.
        auto *pad = new QwPadRow({satir[2], satir[3]});
        pad->setAttribute(Qt::WA_TransparentForMouseEvents);
        bl->addWidget(pad, 0);
    }
    // The label has its real width only after the layout has run, so the title is shortened one
    // turn later, from the full text kept in the lambda. With the label as context, the call is
    // dropped if the label goes first.
    QTimer::singleShot(0, metin, [metin, title] {
        metin->setText(metin->fontMetrics().elidedText(title, Qt::ElideRight, metin->width()));
    });
    baslik->tiklandi = [islem] {
        if (islem)
            islem(enmIslemMenu::bilgi);
    };

    auto *govde = new QWidget;
    auto *gl = new QVBoxLayout(govde);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (content)
        gl->addWidget(content);
    gl->addWidget(QwUI::ayrac());
    if (duzenle) {
        auto *b = new QToolButton;
        b->setObjectName(QStringLiteral("duzenle"));
        b->setText(QStringLiteral("✎ Düzenle"));
        b->setAutoRaise(true);
        b->setStyleSheet(QStringLiteral("QToolButton{color:#2196f3;}"));
        QObject::connect(b, &QToolButton::clicked, b, [islem] {
            if (islem)
                islem(enmIslemMenu::duzenle);
        });
        gl->addWidget(b);
        gl->addWidget(QwUI::ayrac());
    }
    co_await showAlertW(dContext(), baslik, govde);
}

// One row of the module list: 0 shows a spinner, any other value a tick. QwSifirlaModal is given
// this function to build its rows.
QWidget *QwDialogs::sifirlaElement(const QString &adi, int tamamlandi)
{
    auto *satir = new QWidget;
    satir->setObjectName(QStringLiteral("sifirlaElement"));
    auto *l = new QHBoxLayout(satir);
    l->setContentsMargins(16, 6, 16, 6);
    l->setSpacing(16);
    if (tamamlandi == 0) {
        auto *s = new QwSpinner(18);
        s->setObjectName(QStringLiteral("bekliyor"));
        l->addWidget(s);
    } else {
        auto *t = new QLabel(QStringLiteral("✔"));
        t->setObjectName(QStringLiteral("tamamlandi"));
        // The same 18 as the spinner gets, so that the name stays in place when a row changes from
        // waiting to done.
        t->setFixedWidth(18);
        t->setStyleSheet(QStringLiteral("color:#4caf50;font-size:16px;"));
        l->addWidget(t);
    }
    auto *ad = new QLabel(adi);
    ad->setObjectName(QStringLiteral("adi"));
    l->addWidget(ad, 1);
    return satir;
}

void QwDialogs::showSifirlaModal(QObject *context)
{
    auto *m = new QwSifirlaModal(m_moduller, &QwDialogs::sifirlaElement);
    m->setObjectName(QStringLiteral("sifirlaModal"));
    // Remembered before the opening, so that modulGuncelle() and sifirlaModalKapat() can reach the
    // modal from the start.
    m_sifirlaModal = m;
    // Returns at once; the synchronisation closes the modal by popping its navigator.
    auto gorev = ac(context, m);
    Q_UNUSED(gorev);
}

void QwDialogs::sifirlaModalKapat()
{
    // Closing the route takes its record off the navigator (see ac), whatever opened
    // above it since.
    if (m_sifirlaModal && !m_sifirlaModal->bitti())
        m_sifirlaModal->kapat(Json());
}

QwSifirlaModal *QwDialogs::sifirlaModal() const { return m_sifirlaModal.data(); }

void QwDialogs::modulGuncelle(const QString &kod)
{
    // Nothing built on this instance, or no longer there: nothing changes.
    if (!m_sifirlaModal || m_sifirlaModal->bitti())
        return;
    // For "cari" the row with that KOD gets TAMAMLANDI 1 and the modal is drawn again from the
    // whole list. The search stops at the first match, and an unknown code changes nothing.
    const std::string k = kod.toStdString();
    for (Json &satir : m_moduller) {
        if (satir.value("KOD", std::string()) == k) {
            satir["TAMAMLANDI"] = 1;
            m_sifirlaModal->yenidenCiz(m_moduller);
            return;
        }
    }
}

namespace {
// Loading the component kit makes its dialog service the one of the whole process.
void kaydet()
{
    // Only the factory is stored here. The QwDialogs constructor, which reads the language data,
    // runs when a service is asked for and not while the library loads.
    QevDialogService::setKurucu([] { return std::make_unique<QwDialogs>(); });
}
} // namespace
// Runs kaydet() during static initialisation, so no explicit call is needed.
Q_CONSTRUCTOR_FUNCTION(kaydet)
