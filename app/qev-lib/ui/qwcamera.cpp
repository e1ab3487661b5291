/*
 * Runs a camera page that opens a camera, shows its preview, takes pictures and returns the kept
 * ones as a list. The page holds the controller in `m_kamera`; buttons start coroutines that call
 * it, and `ciz` then redraws the controls from the controller's state. A coroutine may resume
 * after the page is gone or the camera was replaced, so code after a wait checks a QPointer, and
 * in places `m_kamera` or `m_ayrildi`, before touching members. The viewfinder widget turns
 * touches and clicks into focus taps and zoom factors for the page. Leaving goes through `ayril`,
 * which releases the camera and reports the result once.
 */
#include "qwcamera.h"

#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "platform/cameracapture.h"
#include "platform/platform.h"
#include "qwekranikonu.h"
#include "qwikon.h"
#include "qwresim.h"

#include <QEasingCurve>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include "ui/qwtema.h"

namespace {

const QColor turuncu(0xFF, 0x98, 0x00);
// The slider works in whole steps, so the exposure range is mapped onto 0 to 1000 and back.
constexpr int kaydiriciAdimi = 1000;
constexpr int uzunBasmaMs = 500;

// Releases a camera the page no longer holds; nobody waits for it.
QCoro::Task<void> serbestBirak(std::shared_ptr<CameraController> kamera)
{
    // The shared pointer is taken by value: the coroutine's frame keeps the controller alive until
    // `dispose` has finished, even if the page has been destroyed by then.
    if (kamera)
        co_await kamera->dispose();
}

QToolButton *ikonDugmesi(const QString &ad, const QString &ikon, const QString &ipucu = {})
{
    auto *b = new QToolButton;
    b->setObjectName(ad);
    // The icon's name is kept as a property so that `ikonRengi` can draw the same icon again in
    // another colour. The button has no parent until a layout adopts it.
    b->setProperty("ikon", ikon);
    b->setAutoRaise(true);
    b->setIconSize(QSize(28, 28));
    b->setCursor(Qt::PointingHandCursor);
    if (!ipucu.isEmpty())
        b->setToolTip(ipucu);
    return b;
}

QToolButton *yaziDugmesi(const QString &ad, const QString &yazi)
{
    auto *b = new QToolButton;
    b->setObjectName(ad);
    b->setText(yazi);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

void ikonRengi(QToolButton *b, const QColor &renk)
{
    b->setIcon(QwEkranIkonu::ikon(b->property("ikon").toString(), renk, 28));
    b->setProperty("renk", renk.name());
}

void yaziRengi(QToolButton *b, const QColor &renk)
{
    b->setStyleSheet(QStringLiteral("QToolButton{color:%1;font-weight:600;padding:6px;}").arg(renk.name()));
    b->setProperty("renk", renk.name());
}

// A press that is held for half a second does the long action instead of the short one.
void uzunBasmaBagla(QToolButton *b, std::function<void()> kisa, std::function<void()> uzun)
{
    // The timer decides between the two actions. A press let go after 300 ms stops it, and the
    // click runs `kisa`; a press held for 700 ms has already run `uzun` at 500 ms, and the click
    // that follows is swallowed. The flag is shared because the lambdas outlive this function.
    auto *zamanlayici = new QTimer(b);
    zamanlayici->setSingleShot(true);
    zamanlayici->setInterval(uzunBasmaMs);
    auto uzunOldu = std::make_shared<bool>(false);
    QObject::connect(b, &QToolButton::pressed, b, [zamanlayici, uzunOldu] {
        *uzunOldu = false;
        zamanlayici->start();
    });
    QObject::connect(zamanlayici, &QTimer::timeout, b, [uzunOldu, uzun] {
        *uzunOldu = true;
        uzun();
    });
    QObject::connect(b, &QToolButton::released, zamanlayici, &QTimer::stop);
    // Qt emits `clicked` after `released`, so the timer is already stopped here and the flag can
    // no longer change under this test.
    QObject::connect(b, &QToolButton::clicked, b, [uzunOldu, kisa] {
        if (!*uzunOldu)
            kisa();
        *uzunOldu = false;
    });
}

QLabel *baslikYazisi(const QString &yazi)
{
    auto *l = new QLabel(yazi);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color:white;font-weight:600;"));
    return l;
}

QString ofsetMetni(double v) { return QString::number(v, 'f', 1); }

// A round picture of the file, `cap` wide.
QPixmap yuvarlakResim(const QString &yol, int cap)
{
    QFile f(yol);
    QPixmap kaynak;
    // A file that cannot be opened or decoded leaves `kaynak` null, and the result is a plain grey
    // disc instead of an error.
    if (f.open(QIODevice::ReadOnly))
        kaynak = QwResim::coz(f.readAll(), cap * 2);
    QPixmap sonuc(cap, cap);
    sonuc.fill(Qt::transparent);
    QPainter p(&sonuc);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath daire;
    daire.addEllipse(QRectF(0, 0, cap, cap));
    p.setClipPath(daire);
    if (kaynak.isNull()) {
        p.fillRect(sonuc.rect(), QColor(0x60, 0x60, 0x60));
    } else {
        // The picture is scaled to cover the circle and centred, so the overhang is cut off
        // equally on both sides. With a width of 88, a 400 by 200 picture becomes 176 by 88 and is
        // drawn from x = -44.
        const QPixmap k = kaynak.scaled(cap, cap, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawPixmap((cap - k.width()) / 2, (cap - k.height()) / 2, k);
    }
    return sonuc;
}

} // namespace

// ---------------------------------------------------------------------------------------

QwCamera::QwCamera(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QwCamera"));
    setFocusPolicy(Qt::StrongFocus);
    // The widgets must exist before `init` starts, because the coroutine runs at once up to its
    // first real wait and its steps call `ciz`, which uses labels and the slider without null
    // checks.
    arayuzKur();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState durum) { didChangeAppLifecycleState(durum); });
    [[maybe_unused]] auto baslat = init();
}

QwCamera::~QwCamera()
{
    // Set before the camera is released, so that a step resuming during the teardown sees that the
    // page is leaving. The animations are stopped because their handler resizes the rows, which
    // are being destroyed with the page.
    m_ayrildi = true;
    for (QVariantAnimation *a : m_animasyonlar)
        if (a)
            a->stop();
    kameraBirak();
}

// Builds the whole page in one pass: title bar, preview area, button bar and the three collapsible
// rows. Object names matter here, since `dugme` and `ciz` find the buttons by them; a renamed
// button would silently stop being recoloured and enabled.
void QwCamera::arayuzKur()
{
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    const QColor ana = QwTema::anaRenk();

    // Title bar.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("baslikCubugu"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#baslikCubugu{background:%1;}").arg(ana.name()));
    auto *barDuzen = new QHBoxLayout(bar);
    barDuzen->setContentsMargins(4, 8, 8, 8);
    auto *geri = new QToolButton;
    geri->setObjectName(QStringLiteral("geriButonu"));
    geri->setAutoRaise(true);
    geri->setIconSize(QSize(24, 24));
    geri->setIcon(QwEkranIkonu::ikon(QStringLiteral("arrow_back"), Qt::white, 24));
    geri->setToolTip(Static::getLangData("geri"));
    connect(geri, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = geriDon(); });
    barDuzen->addWidget(geri);
    auto *baslik = new QLabel(QStringLiteral("Vazivi"));
    baslik->setObjectName(QStringLiteral("baslik"));
    baslik->setStyleSheet(QStringLiteral("color:white;font-size:18px;font-weight:600;"));
    barDuzen->addWidget(baslik, 1);
    auto *onay = new QToolButton;
    onay->setObjectName(QStringLiteral("onayButonu"));
    onay->setToolTip(Static::getLangData("tamam"));
    onay->setAutoRaise(true);
    onay->setIconSize(QSize(24, 24));
    onay->setIcon(QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 24));
    connect(onay, &QToolButton::clicked, this, [this] { onayla(); });
    barDuzen->addWidget(onay);
    dis->addWidget(bar);

    // The preview on black, the strip of taken pictures over its top.
    auto *alan = new QWidget;
    alan->setObjectName(QStringLiteral("onizlemeAlani"));
    alan->setAttribute(Qt::WA_StyledBackground);
    alan->setStyleSheet(QStringLiteral("#onizlemeAlani{background:black;}"));
    auto *izgara = new QGridLayout(alan);
    izgara->setContentsMargins(0, 0, 0, 0);
    auto *yiginKutusu = new QWidget;
    // The stack shows either the notice or the viewfinder; `ciz` picks one according to whether
    // the camera is initialised.
    m_onizlemeYigini = new QStackedLayout(yiginKutusu);
    m_kameraYok = new QLabel(QStringLiteral("Kamera seçimi yapınız"));
    m_kameraYok->setObjectName(QStringLiteral("kameraYok"));
    m_kameraYok->setAlignment(Qt::AlignCenter);
    m_kameraYok->setWordWrap(true);
    m_kameraYok->setStyleSheet(QStringLiteral("color:white;font-size:24px;font-weight:900;"));
    m_onizlemeYigini->addWidget(m_kameraYok);
    m_vizor = new QwKameraVizoru(this);
    m_onizlemeYigini->addWidget(m_vizor);
    izgara->addWidget(yiginKutusu, 0, 0);

    auto *serit = new QScrollArea;
    serit->setObjectName(QStringLiteral("resimSeridi"));
    serit->setFrameShape(QFrame::NoFrame);
    serit->setFixedHeight(100);
    serit->setWidgetResizable(true);
    serit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    serit->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    m_kucukResimler = new QWidget;
    m_kucukResimler->setObjectName(QStringLiteral("kucukResimler"));
    m_kucukResimler->setStyleSheet(QStringLiteral("#kucukResimler{background:transparent;}"));
    m_kucukResimDuzeni = new QHBoxLayout(m_kucukResimler);
    m_kucukResimDuzeni->setContentsMargins(4, 4, 4, 4);
    m_kucukResimDuzeni->setSpacing(6);
    // The trailing stretch keeps the thumbnails to the left; `kucukResimleriCiz` removes it and
    // adds it again with each rebuild.
    m_kucukResimDuzeni->addStretch(1);
    serit->setWidget(m_kucukResimler);
    serit->viewport()->setAutoFillBackground(false);
    // The strip shares grid cell 0,0 with the preview and is added after it, so it lies on top,
    // held to the upper edge.
    izgara->addWidget(serit, 0, 0, Qt::AlignTop);
    dis->addWidget(alan, 1);

    // Bottom bar: the buttons, the shutter in the middle, then the control rows.
    auto *alt = new QWidget;
    alt->setObjectName(QStringLiteral("altCubuk"));
    auto *altDuzen = new QVBoxLayout(alt);
    altDuzen->setContentsMargins(8, 4, 8, 4);
    altDuzen->setSpacing(0);
    auto *dugmeler = new QHBoxLayout;
    auto *degistir = ikonDugmesi(QStringLiteral("kameraDegistir"), QStringLiteral("cameraswitch"), QStringLiteral("Kamera değiştir"));
    connect(degistir, &QToolButton::clicked, this, [this] { kameraDegistir(); });
    auto *flash = ikonDugmesi(QStringLiteral("flashDugmesi"), QStringLiteral("flash_on"));
    connect(flash, &QToolButton::clicked, this, [this] { satirDugmesi(Satir::flash); });
    auto *pozlama = ikonDugmesi(QStringLiteral("pozlamaDugmesi"), QStringLiteral("exposure"));
    connect(pozlama, &QToolButton::clicked, this, [this] { satirDugmesi(Satir::pozlama); });
    auto *cekim = ikonDugmesi(QStringLiteral("cekimDugmesi"), QStringLiteral("camera"), QStringLiteral("Fotoğraf çek"));
    cekim->setIconSize(QSize(36, 36));
    cekim->setFixedSize(64, 64);
    cekim->setStyleSheet(QStringLiteral("QToolButton{background:%1;border-radius:32px;}").arg(ana.name()));
    // The shutter gets its icon here once; it is not among the buttons that `ciz` recolours.
    cekim->setIcon(QwEkranIkonu::ikon(QStringLiteral("camera"), Qt::white, 36));
    connect(cekim, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = onTakePictureButtonPressed(); });
    auto *odak = ikonDugmesi(QStringLiteral("odakDugmesi"), QStringLiteral("filter_center_focus"));
    connect(odak, &QToolButton::clicked, this, [this] { satirDugmesi(Satir::odak); });
    auto *yon = ikonDugmesi(QStringLiteral("yonKilidiDugmesi"), QStringLiteral("screen_rotation"));
    connect(yon, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = onCaptureOrientationLockButtonPressed(); });
    dugmeler->addWidget(degistir);
    dugmeler->addWidget(flash);
    dugmeler->addWidget(pozlama);
    dugmeler->addStretch(1);
    dugmeler->addWidget(cekim);
    dugmeler->addStretch(1);
    dugmeler->addWidget(odak);
    dugmeler->addWidget(yon);
    altDuzen->addLayout(dugmeler);
    for (Satir s : {Satir::flash, Satir::pozlama, Satir::odak})
        altDuzen->addWidget(kontrolSatiri(s));
    dis->addWidget(alt);

    // The first drawing has to wait until the bars are added to the page, because the buttons are
    // looked up among the page's children.
    ciz();
}

// Builds one control row, collapsed, together with the animation that opens and closes it. The
// enum value serves as the index into the name table, `m_satirlar`, `m_satirDegeri` and
// `m_animasyonlar`, so a new or reordered row has to be changed in all of them. The exposure row
// also creates the offset labels and the slider that `ciz` relies on.
QWidget *QwCamera::kontrolSatiri(Satir satir)
{
    const size_t i = size_t(satir);
    auto *sarmal = new QWidget;
    auto *icerik = new QVBoxLayout(sarmal);
    icerik->setContentsMargins(0, 4, 0, 4);
    const char *adlar[] = {"flashSatiri", "pozlamaSatiri", "odakSatiri"};
    sarmal->setObjectName(QString::fromLatin1(adlar[i]));
    sarmal->setAttribute(Qt::WA_StyledBackground);
    sarmal->setStyleSheet(QStringLiteral("#%1{background:#303030;}").arg(QString::fromLatin1(adlar[i])));

    if (satir == Satir::flash) {
        auto *r = new QHBoxLayout;
        const std::pair<const char *, FlashMode> modlar[] = {{"flash_off", FlashMode::off},
                                                             {"flash_auto", FlashMode::auto_},
                                                             {"flash_on", FlashMode::always},
                                                             {"highlight", FlashMode::torch}};
        const char *dugmeAdlari[] = {"flashKapali", "flashOtomatik", "flashSurekli", "flashFener"};
        int k = 0;
        for (const auto &[ikon, mod] : modlar) {
            auto *b = ikonDugmesi(QString::fromLatin1(dugmeAdlari[k++]), QString::fromLatin1(ikon));
            const FlashMode m = mod;
            connect(b, &QToolButton::clicked, this, [this, m] { [[maybe_unused]] auto t = setFlashMode(m); });
            r->addStretch(1);
            r->addWidget(b);
        }
        r->addStretch(1);
        icerik->addLayout(r);
    } else if (satir == Satir::pozlama) {
        icerik->addWidget(baslikYazisi(QStringLiteral("Exposure Mode")));
        auto *r = new QHBoxLayout;
        auto *otomatik = yaziDugmesi(QStringLiteral("pozlamaOtomatik"), QStringLiteral("AUTO"));
        // A short press selects automatic exposure; a long one sends the camera an empty exposure
        // point instead and leaves the mode alone.
        uzunBasmaBagla(
            otomatik, [this] { [[maybe_unused]] auto t = setExposureMode(ExposureMode::auto_); },
            [this] {
                if (auto k = m_kamera) {
                    [[maybe_unused]] auto t = k->setExposurePoint(std::nullopt);
                }
            });
        auto *kilitli = yaziDugmesi(QStringLiteral("pozlamaKilitli"), QStringLiteral("LOCKED"));
        connect(kilitli, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = setExposureMode(ExposureMode::locked); });
        auto *sifirla = yaziDugmesi(QStringLiteral("ofsetSifirla"), QStringLiteral("RESET OFFSET"));
        connect(sifirla, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = setExposureOffset(0.0); });
        for (QToolButton *b : {otomatik, kilitli, sifirla}) {
            r->addStretch(1);
            r->addWidget(b);
        }
        r->addStretch(1);
        icerik->addLayout(r);
        icerik->addWidget(baslikYazisi(QStringLiteral("Exposure Offset")));
        auto *o = new QHBoxLayout;
        m_minOfsetYazisi = baslikYazisi(ofsetMetni(0));
        m_minOfsetYazisi->setObjectName(QStringLiteral("minOfset"));
        m_maxOfsetYazisi = baslikYazisi(ofsetMetni(0));
        m_maxOfsetYazisi->setObjectName(QStringLiteral("maxOfset"));
        m_ofsetKaydirici = new QSlider(Qt::Horizontal);
        m_ofsetKaydirici->setObjectName(QStringLiteral("ofsetKaydirici"));
        m_ofsetKaydirici->setRange(0, kaydiriciAdimi);
        connect(m_ofsetKaydirici, &QSlider::valueChanged, this, [this](int v) {
            // Maps the step to an offset. The multiplication comes first and is done in double, so
            // nothing is lost to whole-number division: with limits -2 and 2, step 750 gives -2 +
            // 4 * 750 / 1000 = 1.0.
            const double ofset = m_minOfset + (m_maxOfset - m_minOfset) * v / kaydiriciAdimi;
            [[maybe_unused]] auto t = setExposureOffset(ofset);
        });
        o->addWidget(m_minOfsetYazisi);
        o->addWidget(m_ofsetKaydirici, 1);
        o->addWidget(m_maxOfsetYazisi);
        icerik->addLayout(o);
    } else {
        icerik->addWidget(baslikYazisi(QStringLiteral("Focus Mode")));
        auto *r = new QHBoxLayout;
        auto *otomatik = yaziDugmesi(QStringLiteral("odakOtomatik"), QStringLiteral("AUTO"));
        // Works as in the exposure row: a short press selects automatic focus, a long one sends an
        // empty focus point.
        uzunBasmaBagla(
            otomatik, [this] { [[maybe_unused]] auto t = setFocusMode(FocusMode::auto_); },
            [this] {
                if (auto k = m_kamera) {
                    [[maybe_unused]] auto t = k->setFocusPoint(std::nullopt);
                }
            });
        auto *kilitli = yaziDugmesi(QStringLiteral("odakKilitli"), QStringLiteral("LOCKED"));
        connect(kilitli, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = setFocusMode(FocusMode::locked); });
        for (QToolButton *b : {otomatik, kilitli}) {
            r->addStretch(1);
            r->addWidget(b);
        }
        r->addStretch(1);
        icerik->addLayout(r);
    }

    // A maximum height of 0 hides the row while it stays in the layout. The animation then raises
    // the limit to a share of the row's natural height: at 0.5, a row that wants 80 points gets
    // 40.
    sarmal->setMaximumHeight(0);
    m_satirlar[i] = sarmal;
    auto *a = new QVariantAnimation(this);
    a->setEasingCurve(QEasingCurve::InCubic);
    connect(a, &QVariantAnimation::valueChanged, this, [this, i](const QVariant &v) {
        m_satirDegeri[i] = v.toDouble();
        QWidget *w = m_satirlar[i];
        w->setMaximumHeight(int(std::lround(m_satirDegeri[i] * w->sizeHint().height())));
    });
    m_animasyonlar[i] = a;
    return sarmal;
}

// Moves one row towards open (1) or closed (0). The old run is stopped first, so a press in the
// middle of a movement turns the row round without a jump.
void QwCamera::satirCanlandir(Satir satir, bool ac)
{
    const size_t i = size_t(satir);
    QVariantAnimation *a = m_animasyonlar[i];
    const double hedef = ac ? 1.0 : 0.0;
    m_satirHedef[i] = ac;
    a->stop();
    const double kalan = std::abs(hedef - m_satirDegeri[i]);
    // The row already stands at its goal. This is the usual case for the rows that `satirDugmesi`
    // closes although they were not open.
    if (kalan <= 0.0)
        return;
    // Goes on from where the row stands, in the time the rest of the way takes.
    a->setStartValue(m_satirDegeri[i]);
    a->setEndValue(hedef);
    // The time shrinks with the way left: a row at 0.25 that is to open gets three quarters of
    // `satirSuresiMs`. The lower bound of 1 keeps a tiny remainder from rounding to a duration of
    // 0.
    a->setDuration(std::max(1, int(std::lround(satirSuresiMs * kalan))));
    a->start();
}

void QwCamera::satirDugmesi(Satir satir)
{
    // Only a fully open row is closed by its button. One that is still moving, in either
    // direction, is sent to open, and the other two are closed, so at most one row is heading for
    // open.
    if (m_satirDegeri[size_t(satir)] >= 1.0) {
        satirCanlandir(satir, false);
        return;
    }
    for (Satir s : {Satir::flash, Satir::pozlama, Satir::odak})
        satirCanlandir(s, s == satir);
}

// ---- Drawing ------------------------------------------------------------------------

QWidget *QwCamera::onizlemeAlani() const { return findChild<QWidget *>(QStringLiteral("onizlemeAlani")); }

QToolButton *QwCamera::dugme(const QString &ad) const { return findChild<QToolButton *>(ad); }

// Brings the page's controls in line with the controller's state and the stored exposure values.
// It asks the camera for nothing and can be called at any time after `arayuzKur`, with or without
// a camera, which is why the steps call it freely after a change.
void QwCamera::ciz()
{
    CameraController *k = m_kamera.get();
    // A controller that exists but is not initialised yet still shows the notice, while the
    // buttons below are already enabled by its mere presence.
    const bool hazir = k && k->value().isInitialized;
    m_onizlemeYigini->setCurrentWidget(hazir ? static_cast<QWidget *>(m_vizor) : m_kameraYok);

    const QColor ana = QwTema::anaRenk();
    const QColor beyaz(Qt::white);
    for (const char *ad : {"kameraDegistir", "flashDugmesi", "pozlamaDugmesi", "odakDugmesi", "yonKilidiDugmesi"})
        if (QToolButton *b = dugme(QString::fromLatin1(ad)))
            ikonRengi(b, beyaz);
    for (const char *ad : {"flashDugmesi", "pozlamaDugmesi", "odakDugmesi", "yonKilidiDugmesi"})
        if (QToolButton *b = dugme(QString::fromLatin1(ad)))
            b->setEnabled(k != nullptr);

    // Without a camera a default state stands in. The tests for `k` further down keep its default
    // modes from being highlighted as if they were chosen.
    const CameraState durum = k ? k->value() : CameraState{};
    const std::pair<const char *, FlashMode> flashlar[] = {
        {"flashKapali", FlashMode::off}, {"flashOtomatik", FlashMode::auto_},
        {"flashSurekli", FlashMode::always}, {"flashFener", FlashMode::torch}};
    for (const auto &[ad, mod] : flashlar)
        if (QToolButton *b = dugme(QString::fromLatin1(ad))) {
            ikonRengi(b, k && durum.flashMode == mod ? turuncu : ana);
            b->setEnabled(k != nullptr);
        }
    auto yaziDurumu = [&](const char *ad, bool secili) {
        if (QToolButton *b = dugme(QString::fromLatin1(ad))) {
            yaziRengi(b, secili ? turuncu : ana);
            b->setEnabled(k != nullptr);
        }
    };
    yaziDurumu("pozlamaOtomatik", k && durum.exposureMode == ExposureMode::auto_);
    yaziDurumu("pozlamaKilitli", k && durum.exposureMode == ExposureMode::locked);
    yaziDurumu("ofsetSifirla", false);
    yaziDurumu("odakOtomatik", k && durum.focusMode == FocusMode::auto_);
    yaziDurumu("odakKilitli", k && durum.focusMode == FocusMode::locked);

    if (QToolButton *yon = dugme(QStringLiteral("yonKilidiDugmesi"))) {
        // The property has to change before the recolouring, because `ikonRengi` reads the icon
        // name from it. The loop above drew this button with its previous icon.
        yon->setProperty("ikon", durum.lockedCaptureOrientation ? QStringLiteral("screen_lock_rotation")
                                                                : QStringLiteral("screen_rotation"));
        ikonRengi(yon, beyaz);
    }

    m_minOfsetYazisi->setText(ofsetMetni(m_minOfset));
    m_maxOfsetYazisi->setText(ofsetMetni(m_maxOfset));
    {
        // Setting the value would otherwise emit `valueChanged`, which calls `setExposureOffset`,
        // which calls this method again and would send the camera an offset nobody picked.
        const QSignalBlocker engel(m_ofsetKaydirici);
        const double aralik = m_maxOfset - m_minOfset;
        // The reverse of the slider's mapping: offset 1.0 between -2 and 2 gives (1 + 2) / 4 *
        // 1000 = 750. Equal limits would divide by zero, so they give 0 and the slider is
        // disabled; the clamp below covers an offset outside the limits.
        const int konum = aralik != 0.0 ? int(std::lround((m_ofset - m_minOfset) / aralik * kaydiriciAdimi)) : 0;
        m_ofsetKaydirici->setValue(std::clamp(konum, 0, kaydiriciAdimi));
        m_ofsetKaydirici->setEnabled(m_minOfset != m_maxOfset);
    }
}

void QwCamera::kucukResimleriCiz()
{
    // The strip is built anew; the old thumbnails go once the press that changed the
    // list has finished.
    while (QLayoutItem *o = m_kucukResimDuzeni->takeAt(0)) {
        if (QWidget *w = o->widget()) {
            // Hidden at once because the widget lives on until the event loop deletes it and would
            // otherwise show beside the new ones. Deleting it directly would destroy the delete
            // button whose click is still running. The stretch item has no widget and is just
            // freed.
            w->hide();
            w->deleteLater();
        }
        delete o;
    }
    for (const CapturedPicture &r : m_resimler) {
        auto *kutu = new QWidget;
        kutu->setObjectName(QStringLiteral("kucukResim"));
        kutu->setProperty("yol", r.path);
        kutu->setFixedSize(92, 92);
        auto *resim = new QLabel(kutu);
        // The picture fills x 0 to 88 and y 4 to 92 of the 92-point box; the delete button covers
        // x 66 to 92 and y 0 to 26, so it sits over the upper right edge of the disc.
        resim->setGeometry(0, 4, 88, 88);
        resim->setPixmap(yuvarlakResim(r.path, 88));
        auto *sil = new QToolButton(kutu);
        sil->setObjectName(QStringLiteral("resimSil"));
        sil->setToolTip(Static::getLangData("sil"));
        sil->setAutoRaise(true);
        sil->setIconSize(QSize(22, 22));
        sil->setIcon(QwEkranIkonu::ikon(QStringLiteral("cancel"), Qt::red, 22));
        sil->setGeometry(66, 0, 26, 26);
        // The path is copied into the lambda, because `resimSil` erases the entry that `r` refers
        // to.
        const QString yol = r.path;
        connect(sil, &QToolButton::clicked, this, [this, yol] { resimSil(yol); });
        m_kucukResimDuzeni->addWidget(kutu);
        kutu->show();
    }
    m_kucukResimDuzeni->addStretch(1);
}

// Takes the preview widget off the screen. It is hidden immediately and deleted later, and
// clearing the pointer makes a second call harmless.
void QwCamera::onizlemeyiKaldir()
{
    m_vizor->setOnizleme(nullptr);
    if (m_onizleme) {
        m_onizleme->hide();
        m_onizleme->deleteLater();
        m_onizleme = nullptr;
    }
}

// Gives up the camera without waiting. `m_kamera` is emptied first, which is also the sign by
// which a `kameraAc` still in progress notices that its controller is no longer wanted.
void QwCamera::kameraBirak()
{
    std::shared_ptr<CameraController> k = std::move(m_kamera);
    m_kamera.reset();
    onizlemeyiKaldir();
    if (!k)
        return;
    // State changes during the disposal must not reach the page any more, as it may be in its
    // destructor.
    disconnect(k.get(), nullptr, this, nullptr);
    [[maybe_unused]] auto t = serbestBirak(std::move(k));
}

// ---- Steps --------------------------------------------------------------------------

QCoro::Task<void> QwCamera::init()
{
    QPointer<QwCamera> ben(this);
    auto liste = Platform::get<CameraCapture>().availableCameras();
    const CameraResult<std::vector<CameraDescription>> kameralar = co_await std::move(liste);
    if (!ben)
        co_return;
    if (kameralar) {
        m_kameralar = *kameralar;
        if (!m_kameralar.empty()) {
            const CameraDescription ilk = m_kameralar.front();
            auto ac = onNewCameraSelected(ilk);
            co_await std::move(ac);
            if (!ben)
                co_return;
        }
    }
    ciz();
}

// The entry point for opening a camera, used at the start, when switching and when the application
// wakes up. The description is taken by value because callers pass locals or list elements that
// need not last as long as the coroutine.
QCoro::Task<void> QwCamera::onNewCameraSelected(CameraDescription tanim)
{
    QPointer<QwCamera> ben(this);
    m_sonSecilen = tanim;
    // Counts the openings in progress, including those waiting in the queue. `kameraDegistir` uses
    // it to accept a switch while `m_kamera` is empty between two cameras.
    ++m_acilis;
    auto ac = kameraAc(std::move(tanim));
    co_await std::move(ac);
    if (!ben)
        co_return;
    --m_acilis;
    ciz();
}

// Closes the present camera, then opens and initialises the wanted one. Checks follow the waits
// because the page can close or the camera be released during each of them; the shared pointer `k`
// keeps the controller valid meanwhile.
QCoro::Task<void> QwCamera::kameraAc(CameraDescription tanim)
{
    QPointer<QwCamera> ben(this);
    auto giris = m_sira.sirayaGir();
    // The ticket is a local, so it is held until the coroutine returns. Quick selections therefore
    // take their turns, and a new camera is not opened in the middle of another exchange.
    QevSiraKilidi::Bilet bilet = co_await std::move(giris);
    if (!ben || m_ayrildi)
        co_return;
    if (std::shared_ptr<CameraController> eski = std::move(m_kamera)) {
        // The page lets go of the old camera and redraws before the wait, so its controls do not
        // act on a controller that is being disposed. The new camera is opened after the old one
        // has finished closing.
        m_kamera.reset();
        onizlemeyiKaldir();
        disconnect(eski.get(), nullptr, this, nullptr);
        ciz();
        auto birak = eski->dispose();
        co_await std::move(birak);
        if (!ben || m_ayrildi)
            co_return;
    }
    std::shared_ptr<CameraController> k =
        Platform::get<CameraCapture>().open(tanim, ResolutionPreset::medium, ImageFormat::jpeg);
    if (!k)
        co_return;
    // Stored before initialising, so that `kameraBirak` can release it in the meantime and
    // `stateChanged` can switch the view over as soon as the controller is ready.
    m_kamera = k;
    connect(k.get(), &CameraController::stateChanged, this, [this] { ciz(); });
    m_onizleme = k->createPreview();
    m_vizor->setOnizleme(m_onizleme);
    ciz();

    auto hazirla = k->initialize();
    const CameraStatus hazir = co_await std::move(hazirla);
    // Released meanwhile (the page closed, or the application went to the background).
    if (!ben || m_kamera != k || !hazir)
        co_return;

    // All four questions are started before the first wait, so they run side by side. The answers
    // are collected into locals, and the members are written only if this camera is still the
    // current one.
    auto minOfset = k->getMinExposureOffset();
    auto maxOfset = k->getMaxExposureOffset();
    auto maxZoom = k->getMaxZoomLevel();
    auto minZoom = k->getMinZoomLevel();
    const CameraResult<double> a = co_await std::move(minOfset);
    const CameraResult<double> b = co_await std::move(maxOfset);
    const CameraResult<double> c = co_await std::move(maxZoom);
    const CameraResult<double> d = co_await std::move(minZoom);
    if (!ben || m_kamera != k)
        co_return;
    // A limit the camera fails to give keeps the value it had. The new limits reach the labels and
    // the slider through the `ciz` in `onNewCameraSelected`.
    if (a)
        m_minOfset = *a;
    if (b)
        m_maxOfset = *b;
    if (c)
        m_maxZoom = *c;
    if (d)
        m_minZoom = *d;
}

// Opens the first listed camera whose name differs from the last one chosen, so with cameras A and
// B it alternates. It compares with the choice, not with the open camera, which lets a second
// press during an opening already count from the new choice. With a single camera nothing happens.
void QwCamera::kameraDegistir()
{
    if (!m_sonSecilen || (!m_kamera && m_acilis == 0))
        return;
    for (const CameraDescription &t : m_kameralar)
        if (t.name != m_sonSecilen->name) {
            [[maybe_unused]] auto ac = onNewCameraSelected(t);
            return;
        }
}

// The shared path of the flash, exposure and focus modes: the caller supplies the controller call,
// and this method does the waiting and the redraw. `cagri` is a by-value parameter, so it lives in
// the coroutine's frame throughout the call.
QCoro::Task<void> QwCamera::modAyarla(std::function<QCoro::Task<CameraStatus>(CameraController &)> cagri)
{
    std::shared_ptr<CameraController> k = m_kamera;
    if (!k)
        co_return;
    QPointer<QwCamera> ben(this);
    auto t = cagri(*k);
    const CameraStatus s = co_await std::move(t);
    // A camera error leaves the page as it was.
    if (ben && s)
        ciz();
}

QCoro::Task<void> QwCamera::setFlashMode(FlashMode mod)
{
    std::function<QCoro::Task<CameraStatus>(CameraController &)> cagri = [mod](CameraController &k) {
        return k.setFlashMode(mod);
    };
    auto t = modAyarla(std::move(cagri));
    co_await std::move(t);
}

QCoro::Task<void> QwCamera::setExposureMode(ExposureMode mod)
{
    std::function<QCoro::Task<CameraStatus>(CameraController &)> cagri = [mod](CameraController &k) {
        return k.setExposureMode(mod);
    };
    auto t = modAyarla(std::move(cagri));
    co_await std::move(t);
}

QCoro::Task<void> QwCamera::setFocusMode(FocusMode mod)
{
    std::function<QCoro::Task<CameraStatus>(CameraController &)> cagri = [mod](CameraController &k) {
        return k.setFocusMode(mod);
    };
    auto t = modAyarla(std::move(cagri));
    co_await std::move(t);
}

QCoro::Task<void> QwCamera::setExposureOffset(double ofset)
{
    // The offset is stored and drawn before the camera answers, so the slider stays under the
    // finger. It is kept even without a camera, and the answer is not looked at.
    m_ofset = ofset;
    ciz();
    std::shared_ptr<CameraController> k = m_kamera;
    if (!k)
        co_return;
    auto t = k->setExposureOffset(ofset);
    co_await std::move(t);
}

QCoro::Task<void> QwCamera::onViewFinderTap(QPointF konum, QSizeF boyut)
{
    std::shared_ptr<CameraController> k = m_kamera;
    // Beyond a missing camera this rules out a division by zero for a viewfinder without an area.
    if (!k || boyut.width() <= 0 || boyut.height() <= 0)
        co_return;
    // The camera gets a share of the view, not pixels: a tap at (90, 160) in a view of 180 by 640
    // becomes (0.5, 0.25). Exposure is sent and finished before focus is set to the same point.
    const QPointF nokta(konum.x() / boyut.width(), konum.y() / boyut.height());
    auto pozlama = k->setExposurePoint(nokta);
    co_await std::move(pozlama);
    auto odak = k->setFocusPoint(nokta);
    co_await std::move(odak);
}

// Remembers the zoom at the start of a pinch; later factors are relative to it and not to the
// previous update.
void QwCamera::handleScaleStart() { m_baslangicZoom = m_zoom; }

void QwCamera::handleScaleUpdate(double olcek)
{
    std::shared_ptr<CameraController> k = m_kamera;
    // Zooming needs exactly two fingers; updates with one finger or with three are ignored.
    if (!k || m_parmak != 2)
        return;
    // `std::clamp` requires a lower bound that does not exceed the upper one, so the two limits
    // are sorted first.
    const double alt = std::min(m_minZoom, m_maxZoom);
    const double ust = std::max(m_minZoom, m_maxZoom);
    // Starting at zoom 2, a factor of 1.5 asks for 3; with limits 1 and 2.5 the result is 2.5.
    m_zoom = std::clamp(m_baslangicZoom * olcek, alt, ust);
    [[maybe_unused]] auto t = k->setZoomLevel(m_zoom);
}

// Takes one picture and returns it, or nothing if the camera is not ready, is busy or fails. It
// does not touch the list; `onTakePictureButtonPressed` does that.
QCoro::Task<std::optional<CapturedPicture>> QwCamera::takePicture()
{
    std::shared_ptr<CameraController> k = m_kamera;
    // `m_cekiliyor` closes the gap in which a second press could come before the controller itself
    // reports that it is taking a picture.
    if (!k || !k->value().isInitialized || k->value().isTakingPicture || m_cekiliyor)
        co_return std::nullopt;
    QPointer<QwCamera> ben(this);
    m_cekiliyor = true;
    auto t = k->takePicture();
    const CameraResult<CapturedPicture> resim = co_await std::move(t);
    // Cleared on failure as well, or the shutter would stay blocked; the page may be gone, so its
    // pointer is tested first.
    if (ben)
        m_cekiliyor = false;
    if (!resim)
        co_return std::nullopt;
    co_return *resim;
}

QCoro::Task<void> QwCamera::onTakePictureButtonPressed()
{
    QPointer<QwCamera> ben(this);
    auto t = takePicture();
    const std::optional<CapturedPicture> resim = co_await std::move(t);
    // A picture that arrives after the page has been left is not added, as the result has already
    // been handed out.
    if (!ben || !resim || m_ayrildi)
        co_return;
    m_resimler.push_back(*resim);
    kucukResimleriCiz();
    ciz();
    auto *goruntu = new QLabel;
    goruntu->setObjectName(QStringLiteral("cekilenResim"));
    goruntu->setProperty("yol", resim->path);
    QFile f(resim->path);
    // Four fifths of the page's width, but at least 200: a page 400 wide gives 320, one 200 wide
    // gives 200 instead of 160.
    const int genislik = std::max(200, int(width() * 0.8));
    if (f.open(QIODevice::ReadOnly))
        goruntu->setPixmap(QwResim::coz(f.readAll(), genislik));
    // The dialog is not awaited, so the flash is switched off while the picture is still on show.
    [[maybe_unused]] auto goster = m_dialogs.showImageDetail(this, goruntu);
    auto flash = setFlashMode(FlashMode::off);
    co_await std::move(flash);
}

QCoro::Task<void> QwCamera::onCaptureOrientationLockButtonPressed()
{
    std::shared_ptr<CameraController> k = m_kamera;
    if (!k)
        co_return;
    QPointer<QwCamera> ben(this);
    // The direction is taken from the controller's state at the moment of the press. The redraw
    // after the wait reads that state again, so a refused call leaves the old icon in place.
    if (k->value().lockedCaptureOrientation) {
        auto t = k->unlockCaptureOrientation();
        co_await std::move(t);
    } else {
        auto t = k->lockCaptureOrientation();
        co_await std::move(t);
    }
    if (ben)
        ciz();
}

void QwCamera::resimSil(const QString &yol)
{
    // A file already gone counts as deleted; one the disk refuses stays in the list.
    if (QFile::exists(yol) && !QFile::remove(yol)) {
        qWarning().noquote() << "Resim silinemedi:" << yol;
        return;
    }
    // The entry is found by the part of the path after the last slash, "c.jpg" for "/a/b/c.jpg",
    // so a picture's name must equal its file name for it to leave the list.
    const QString ad = yol.section(QLatin1Char('/'), -1);
    std::erase_if(m_resimler, [&](const CapturedPicture &r) { return r.name == ad; });
    kucukResimleriCiz();
    ciz();
}

// Turns the kept pictures into an array of path and name in the order they were taken. With no
// pictures it is an empty array, not null.
Json QwCamera::sonucListesi() const
{
    Json liste = Json::array();
    for (const CapturedPicture &r : m_resimler)
        liste.push_back(Json{{"path", toStd(r.path)}, {"name", toStd(r.name)}});
    return liste;
}

// The common exit. The flag lets the first call through and turns later ones away, so `bitti` is
// emitted once. The camera is released before the result goes out, and without a navigator above
// the page the signal alone carries the result.
void QwCamera::ayril(const Json &sonuc)
{
    if (m_ayrildi)
        return;
    m_ayrildi = true;
    kameraBirak();
    Q_EMIT bitti(sonuc);
    if (QevNavigatorState *nav = QevNavigatorState::of(this))
        nav->removeRoute(this, sonuc);
}

// Confirming without pictures yields an empty array, whereas going back without any yields null.
void QwCamera::onayla() { ayril(sonucListesi()); }

// Handles the back button and the Back and Esc keys. Without pictures it leaves at once with null;
// otherwise it asks, and yes returns the list while no returns null.
QCoro::Task<void> QwCamera::geriDon()
{
    // `m_soruluyor` keeps a second back press from opening another question while the first is
    // unanswered.
    if (m_ayrildi || m_soruluyor)
        co_return;
    if (m_resimler.empty()) {
        ayril(Json());
        co_return;
    }
    QPointer<QwCamera> ben(this);
    m_soruluyor = true;
    auto soru = m_dialogs.showAlert(this, Static::getLangData("uyari"),
                                    Static::getLangData("cekmis_oldugunuz_resimleri_kaydetmek_istermisiniz"), true);
    const bool evet = co_await std::move(soru);
    if (!ben)
        co_return;
    m_soruluyor = false;
    ayril(evet ? sonucListesi() : Json());
}

// Frees the camera whenever the application is not active, which includes the merely inactive
// state, and opens the same one again on return. `m_uyurken` holds its description in between; if
// it is empty, waking up does nothing.
void QwCamera::didChangeAppLifecycleState(Qt::ApplicationState durum)
{
    if (m_ayrildi)
        return;
    if (durum == Qt::ApplicationActive) {
        if (m_uyurken) {
            // Copied before the reset, which destroys the stored description.
            const CameraDescription tanim = *m_uyurken;
            m_uyurken.reset();
            [[maybe_unused]] auto ac = onNewCameraSelected(tanim);
        }
        return;
    }
    if (m_kamera && m_kamera->value().isInitialized) {
        // The description has to be read before the release empties `m_kamera`.
        m_uyurken = m_kamera->description();
        kameraBirak();
        ciz();
    }
}

void QwCamera::keyPressEvent(QKeyEvent *e)
{
    // Android's back button arrives as `Key_Back`. The event is accepted so that it does not
    // travel on and trigger a second reaction further up.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        [[maybe_unused]] auto t = geriDon();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------

QwKameraVizoru::QwKameraVizoru(QwCamera *sayfa, QWidget *parent) : QWidget(parent), m_sayfa(sayfa)
{
    setObjectName(QStringLiteral("vizor"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
}

void QwKameraVizoru::setOnizleme(QWidget *onizleme)
{
    // Null adds nothing; removing the old preview is the work of the page's `onizlemeyiKaldir`.
    if (!onizleme)
        return;
    onizleme->setParent(this);
    // Lets presses through to the viewfinder, so positions are measured in the same widget whose
    // size `onViewFinderTap` receives.
    onizleme->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(onizleme);
    onizleme->show();
}

// Measures how far apart the fingers are as their mean distance from their common centre. Fingers
// at (0,0) and (100,0) have the centre (50,0) and a spread of 50; at 150 apart it is 75, a factor
// of 1.5. Fewer than two fingers give 0, which `event` treats as no pinch.
double QwKameraVizoru::yayilma() const
{
    if (m_noktalar.size() < 2)
        return 0.0;
    QPointF merkez;
    for (const QPointF &p : m_noktalar)
        merkez += p;
    merkez /= double(m_noktalar.size());
    double toplam = 0;
    for (const QPointF &p : m_noktalar)
        toplam += QLineF(merkez, p).length();
    return toplam / double(m_noktalar.size());
}

bool QwKameraVizoru::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto *t = static_cast<QTouchEvent *>(e);
        if (e->type() == QEvent::TouchBegin) {
            // These two values describe the whole gesture, from the first finger down to the last
            // one up, and are reset only when a new one begins.
            m_enCokParmak = 0;
            m_kaydi = false;
        }
        bool sayiDegisti = false;
        QPointF sonKonum;
        m_noktalar.clear();
        for (const QEventPoint &p : t->points()) {
            // Taken before a lifted finger is skipped: at the end of a tap `m_noktalar` is empty,
            // and this is the one place where its position survives.
            sonKonum = p.position();
            if (p.state() == QEventPoint::Pressed) {
                m_sayfa->isaretciBasildi();
                sayiDegisti = true;
            } else if (p.state() == QEventPoint::Released) {
                m_sayfa->isaretciKalkti();
                sayiDegisti = true;
                // A lifted finger must not count towards the spread from which the next pinch
                // starts.
                continue;
            } else if (p.state() == QEventPoint::Updated && QLineF(p.pressPosition(), p.position()).length() > 8) {
                // More than 8 points from where the finger went down makes the gesture a drag. The
                // mark stays set even if the finger returns.
                m_kaydi = true;
            }
            m_noktalar << p.position();
        }
        m_enCokParmak = std::max(m_enCokParmak, int(m_noktalar.size()));
        if (e->type() == QEvent::TouchCancel) {
            // A cancelled gesture brings no separate lift for each finger, so the page's count is
            // reset as a whole.
            m_sayfa->isaretcileriSifirla();
        } else if (sayiDegisti) {
            // A new pinch from the zoom of now whenever a finger comes or goes.
            m_baslangicYayilma = yayilma();
            m_sayfa->handleScaleStart();
        } else if (e->type() == QEvent::TouchUpdate) {
            const double simdi = yayilma();
            // Without a usable spread at the start or now, the factor is 1.0, which also avoids
            // dividing by zero.
            m_sayfa->handleScaleUpdate(m_baslangicYayilma > 0 && simdi > 0 ? simdi / m_baslangicYayilma : 1.0);
        }
        // A tap is a gesture that never had more than one finger and never moved far. Using the
        // highest count keeps the last finger of a pinch from being taken for a tap.
        if (e->type() == QEvent::TouchEnd && m_enCokParmak <= 1 && !m_kaydi) {
            [[maybe_unused]] auto tap = m_sayfa->onViewFinderTap(sonKonum, QSizeF(size()));
        }
        // Accepting the first touch is what makes Qt deliver the rest of the gesture, and it also
        // keeps Qt from creating mouse events from it, which would set the focus twice.
        e->accept();
        return true;
    }
    default:
        return QWidget::event(e);
    }
}

void QwKameraVizoru::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        // A real mouse acts on the press itself, without the movement test used for fingers.
        [[maybe_unused]] auto tap = m_sayfa->onViewFinderTap(e->position(), QSizeF(size()));
    }
    QWidget::mousePressEvent(e);
}
