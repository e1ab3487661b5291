/*
 * Plays the part of a camera in tests: the service opens controllers, and each controller looks up
 * its ranges and scripted errors there by camera name at every call. Both write to one event log
 * on the service, so a test can check the order of steps across cameras. A controller is opened,
 * then initialized; pictures are refused until that has succeeded and again after dispose.
 * Controllers keep a plain pointer to the service, which must therefore outlive them.
 */
#include "sahtekamera.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <qcorotimer.h>

using namespace std::chrono_literals;

namespace {
template <class T>
CameraResult<T> hata(const char *kod)
{
    return CameraResult<T>::kameraHatasi(QString::fromLatin1(kod));
}
} // namespace

SahteKamera::SahteKamera(SahteKameraServisi *servis, CameraDescription tanim, ResolutionPreset preset, ImageFormat format)
    : CameraController(std::move(tanim), preset, format), m_servis(servis)
{
}

void SahteKamera::degisti() { Q_EMIT stateChanged(); }

QCoro::Task<CameraStatus> SahteKamera::initialize()
{
    // Logged before the wait, while "hazir:" comes only on success, so a held or failed start
    // leaves "hazirla:arka" without "hazir:arka".
    m_servis->olaylar << QStringLiteral("hazirla:") + description().name;
    // Each sleep hands control back to the event loop, which lets the test clear the flag. The
    // controller must stay alive meanwhile, as its members are used after the wait.
    while (m_servis->hazirlikBeklesin)
        co_await QCoro::sleepFor(5ms);
    // dispose may have run during the wait; without this check a released camera would turn
    // initialized again.
    if (birakildi)
        co_return hata<CameraDone>("CameraClosed");
    if (m_servis->ayar(description().name).hazirlikHatasi)
        co_return hata<CameraDone>("CameraAccessDenied");
    m_durum.isInitialized = true;
    degisti();
    m_servis->olaylar << QStringLiteral("hazir:") + description().name;
    co_return CameraDone{};
}

QCoro::Task<CameraResult<double>> SahteKamera::getMinExposureOffset() { co_return m_servis->ayar(description().name).minOfset; }
QCoro::Task<CameraResult<double>> SahteKamera::getMaxExposureOffset() { co_return m_servis->ayar(description().name).maxOfset; }
QCoro::Task<CameraResult<double>> SahteKamera::getMinZoomLevel() { co_return m_servis->ayar(description().name).minZoom; }
QCoro::Task<CameraResult<double>> SahteKamera::getMaxZoomLevel() { co_return m_servis->ayar(description().name).maxZoom; }

QCoro::Task<CameraStatus> SahteKamera::setFlashMode(FlashMode mode)
{
    // Refusing before the state is touched keeps the old mode and emits no stateChanged.
    if (m_servis->ayar(description().name).ayarHatasi)
        co_return hata<CameraDone>("setFlashModeFailed");
    m_durum.flashMode = mode;
    degisti();
    co_return CameraDone{};
}

QCoro::Task<CameraStatus> SahteKamera::setExposureMode(ExposureMode mode)
{
    if (m_servis->ayar(description().name).ayarHatasi)
        co_return hata<CameraDone>("setExposureModeFailed");
    m_durum.exposureMode = mode;
    degisti();
    co_return CameraDone{};
}

QCoro::Task<CameraStatus> SahteKamera::setFocusMode(FocusMode mode)
{
    if (m_servis->ayar(description().name).ayarHatasi)
        co_return hata<CameraDone>("setFocusModeFailed");
    m_durum.focusMode = mode;
    degisti();
    co_return CameraDone{};
}

QCoro::Task<CameraStatus> SahteKamera::setExposurePoint(std::optional<QPointF> point)
{
    // An empty point is a valid value, so the separate flag tells "reset to none" from "never
    // called".
    pozlamaNoktasi = point;
    pozlamaNoktasiVerildi = true;
    co_return CameraDone{};
}

QCoro::Task<CameraStatus> SahteKamera::setFocusPoint(std::optional<QPointF> point)
{
    odakNoktasi = point;
    odakNoktasiVerildi = true;
    co_return CameraDone{};
}

QCoro::Task<CameraResult<double>> SahteKamera::setExposureOffset(double offset)
{
    if (m_servis->ayar(description().name).ayarHatasi)
        co_return hata<double>("setExposureOffsetFailed");
    // Stored as given, without clamping to minOfset and maxOfset.
    ofset = offset;
    co_return offset;
}

QCoro::Task<CameraStatus> SahteKamera::setZoomLevel(double z)
{
    zoom = z;
    co_return CameraDone{};
}

QCoro::Task<CameraStatus> SahteKamera::lockCaptureOrientation()
{
    if (m_servis->ayar(description().name).ayarHatasi)
        co_return hata<CameraDone>("lockFailed");
    m_durum.lockedCaptureOrientation = 0;
    degisti();
    co_return CameraDone{};
}

QCoro::Task<CameraStatus> SahteKamera::unlockCaptureOrientation()
{
    m_durum.lockedCaptureOrientation.reset();
    degisti();
    co_return CameraDone{};
}

QCoro::Task<CameraResult<CapturedPicture>> SahteKamera::takePicture()
{
    if (!m_durum.isInitialized)
        co_return hata<CapturedPicture>("Uninitialized");
    // Announced before the wait, so a test holding the capture can look at the page in its busy
    // state.
    m_durum.isTakingPicture = true;
    degisti();
    m_servis->olaylar << QStringLiteral("cek:") + description().name;
    while (m_servis->cekimBeklesin)
        co_await QCoro::sleepFor(5ms);
    // Cleared before the error check, so a failed capture does not leave the state busy.
    m_durum.isTakingPicture = false;
    degisti();
    if (m_servis->ayar(description().name).cekimHatasi)
        co_return hata<CapturedPicture>("captureFailed");
    // The count belongs to the service, so file names stay distinct across its cameras; a scripted
    // capture error uses up no number.
    const int no = ++m_servis->cekilen;
    QImage resim(64, 48, QImage::Format_RGB32);
    // Hue steps by 70 degrees to tell neighbouring pictures apart: picture 1 gets 70, picture 6
    // gets 420 % 360 = 60.
    resim.fill(QColor::fromHsv((no * 70) % 360, 200, 220));
    QDir().mkpath(m_servis->klasor);
    const QString ad = QStringLiteral("resim_%1.jpg").arg(no);
    const QString yol = QDir(m_servis->klasor).filePath(ad);
    if (!resim.save(yol, "JPG"))
        co_return CameraResult<CapturedPicture>(CameraFailure{CameraFailure::diger, QStringLiteral("io"), yol});
    co_return CapturedPicture{yol, ad};
}

QCoro::Task<void> SahteKamera::dispose()
{
    m_servis->olaylar << QStringLiteral("birak:") + description().name;
    // Set even when not yet initialized, because a waiting initialize reads it.
    birakildi = true;
    if (m_durum.isInitialized) {
        m_durum.isInitialized = false;
        degisti();
    }
    co_return;
}

QWidget *SahteKamera::createPreview()
{
    // Created without a parent, so the caller has to take ownership.
    auto *w = new QLabel(description().label);
    w->setObjectName(QStringLiteral("sahteOnizleme"));
    w->setAlignment(Qt::AlignCenter);
    w->setStyleSheet(QStringLiteral("background:#2e4d3a;color:white;"));
    return w;
}

// ---------------------------------------------------------------------------------------

SahteKameraServisi::SahteKameraServisi(QString k) : klasor(std::move(k)) {}

SahteKameraServisi::Ayar SahteKameraServisi::ayar(const QString &ad) const
{
    // find leaves the map unchanged for an unknown name, which then gets the defaults.
    auto it = ayarlar.find(ad);
    return it == ayarlar.end() ? Ayar{} : it->second;
}

QCoro::Task<CameraResult<std::vector<CameraDescription>>> SahteKameraServisi::availableCameras()
{
    if (listeHatasi)
        co_return hata<std::vector<CameraDescription>>("CameraAccessDenied");
    co_return kameralar;
}

std::shared_ptr<CameraController> SahteKameraServisi::open(const CameraDescription &description,
                                                           ResolutionPreset preset, ImageFormat format)
{
    olaylar << QStringLiteral("ac:") + description.name;
    acilisSecenekleri.emplace_back(preset, format);
    auto k = std::make_shared<SahteKamera>(this, description, preset, format);
    // Held weakly, so this record does not prolong a controller's life.
    acilanlar.push_back(k);
    return k;
}

std::shared_ptr<SahteKamera> SahteKameraServisi::son() const
{
    // Looks at the latest opening only: if that one is gone the result is null, even while an
    // earlier camera still lives.
    return acilanlar.empty() ? nullptr : acilanlar.back().lock();
}
