/*
 * Lists the machine's video inputs and opens one as a controller built on QCamera, QImageCapture
 * and QMediaCaptureSession. The service finds the device by its id and makes a QtKamera, which
 * starts no camera until initialize runs; the setters and takePicture then work on that camera
 * until kapat takes it down. Waits are coroutines that poll with a time limit, so the event loop
 * keeps running and Qt's signals can arrive meanwhile. Callers follow the controller through
 * m_durum, which is changed first and announced by stateChanged after.
 */
#include "qtcameraplugin.h"

#include "platform/cameracapture.h"
#include "platform/platform.h"
#include "platform/pluginregistry.h"
#include "platform/standarddirectories.h"

#include <QCamera>
#include <QCameraDevice>
#include <QDateTime>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoWidget>
#include <qcorotimer.h>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// Upper limits for a camera to become active and for a picture to be saved. With a look every 50
// ms, the 8 s allow about 160 looks before initialize gives up.
constexpr auto hazirlikSuresi = 8s;
constexpr auto cekimSuresi = 15s;
constexpr auto yoklamaAraligi = 50ms;

CameraStatus desteklenmiyor() { return CameraStatus::kameraHatasi(QStringLiteral("unsupported")); }

// The format whose picture height is nearest to the preset's lines.
QCameraFormat bicimSec(const QCameraDevice &aygit, ResolutionPreset preset)
{
    // For medium the target is 480: heights of 720 and 360 differ by 240 and 120, so 360 is taken.
    // On a tie, such as 360 and 600, the one listed first stays, because only a smaller difference
    // replaces it.
    const int hedef = preset == ResolutionPreset::low ? 240 : preset == ResolutionPreset::medium ? 480 : 720;
    QCameraFormat en;
    // Larger than any real difference in height, so the first format is always accepted. A device
    // that lists none leaves the null format, which initialize checks for.
    int enIyiFark = 1 << 30;
    for (const QCameraFormat &f : aygit.videoFormats()) {
        const int fark = std::abs(f.resolution().height() - hedef);
        if (fark < enIyiFark) {
            enIyiFark = fark;
            en = f;
        }
    }
    return en;
}

// m_kamera is null before initialize and after kapat. In that state the setters answer
// "unsupported", and the range getters give neutral values: 1.0 for zoom and 0.0 for the exposure
// offset.
class QtKamera final : public CameraController
{
public:
    QtKamera(const QCameraDevice &aygit, const CameraDescription &tanim, ResolutionPreset preset, ImageFormat format)
        : CameraController(tanim, preset, format), m_aygit(aygit)
    {
    }
    ~QtKamera() override { kapat(); }

    const CameraState &value() const override { return m_durum; }

    QCoro::Task<CameraStatus> initialize() override
    {
        // A repeated initialize starts from nothing: the old session and camera are released
        // before the same device is opened again.
        kapat();
        m_kamera = std::make_unique<QCamera>(m_aygit);
        const QCameraFormat bicim = bicimSec(m_aygit, resolutionPreset());
        // Without a listed format the camera and the still capture keep their own defaults;
        // otherwise both use the same resolution.
        if (!bicim.isNull())
            m_kamera->setCameraFormat(bicim);
        m_yakalama = std::make_unique<QImageCapture>();
        m_yakalama->setFileFormat(QImageCapture::JPEG);
        if (!bicim.isNull())
            m_yakalama->setResolution(bicim.resolution());
        m_oturum = std::make_unique<QMediaCaptureSession>();
        m_oturum->setCamera(m_kamera.get());
        m_oturum->setImageCapture(m_yakalama.get());
        // A preview made before initialize was only remembered, as there was no session to feed
        // it; it is connected here.
        if (m_onizleme)
            m_oturum->setVideoOutput(m_onizleme.data());
        QPointer<QCamera> kamera(m_kamera.get());
        kamera->start();
        const auto bitis = std::chrono::steady_clock::now() + hazirlikSuresi;
        // start() does not wait for the camera, so its state is polled. The loop ends when it is
        // active, reports an error, is destroyed during a pause or runs out of time.
        while (kamera && !kamera->isActive() && kamera->error() == QCamera::NoError
               && std::chrono::steady_clock::now() < bitis)
            co_await QCoro::sleepFor(yoklamaAraligi);
        if (!kamera || !kamera->isActive()) {
            const QString neden = kamera ? kamera->errorString() : QString();
            kapat();
            co_return CameraStatus::kameraHatasi(QStringLiteral("CameraAccessDenied"), neden);
        }
        // Set only once the camera is active, since takePicture refuses to work without it.
        m_durum.isInitialized = true;
        Q_EMIT stateChanged();
        co_return CameraDone{};
    }

    // The range is fixed at -2 to 2 where the camera supports compensation. Without support, or
    // without a camera, both ends are 0.0, which leaves nothing to adjust.
    QCoro::Task<CameraResult<double>> getMinExposureOffset() override { co_return ofsetAraligi() ? -2.0 : 0.0; }
    QCoro::Task<CameraResult<double>> getMaxExposureOffset() override { co_return ofsetAraligi() ? 2.0 : 0.0; }
    QCoro::Task<CameraResult<double>> getMinZoomLevel() override
    {
        co_return m_kamera ? double(m_kamera->minimumZoomFactor()) : 1.0;
    }
    QCoro::Task<CameraResult<double>> getMaxZoomLevel() override
    {
        co_return m_kamera ? double(m_kamera->maximumZoomFactor()) : 1.0;
    }

    QCoro::Task<CameraStatus> setFlashMode(FlashMode mode) override
    {
        if (!m_kamera)
            co_return desteklenmiyor();
        if (mode == FlashMode::torch) {
            if (!m_kamera->isTorchModeSupported(QCamera::TorchOn))
                co_return desteklenmiyor();
            // Flash and torch are kept exclusive: the flash is switched off before the torch goes
            // on, and the other branch turns the torch off before it sets a flash mode.
            m_kamera->setFlashMode(QCamera::FlashOff);
            m_kamera->setTorchMode(QCamera::TorchOn);
        } else {
            const QCamera::FlashMode m = mode == FlashMode::off    ? QCamera::FlashOff
                                         : mode == FlashMode::auto_ ? QCamera::FlashAuto
                                                                    : QCamera::FlashOn;
            // Flash off is always possible; a camera without a flash has nothing to switch.
            if (mode != FlashMode::off && !m_kamera->isFlashModeSupported(m))
                co_return desteklenmiyor();
            if (m_kamera->isTorchModeSupported(QCamera::TorchOff))
                m_kamera->setTorchMode(QCamera::TorchOff);
            if (m_kamera->isFlashModeSupported(m))
                m_kamera->setFlashMode(m);
        }
        // Reached only when no check above refused the mode, so the recorded mode stays the last
        // accepted one.
        m_durum.flashMode = mode;
        Q_EMIT stateChanged();
        co_return CameraDone{};
    }

    QCoro::Task<CameraStatus> setExposureMode(ExposureMode mode) override
    {
        const QCamera::ExposureMode m = mode == ExposureMode::auto_ ? QCamera::ExposureAuto : QCamera::ExposureManual;
        if (!m_kamera || !m_kamera->isExposureModeSupported(m))
            co_return desteklenmiyor();
        m_kamera->setExposureMode(m);
        m_durum.exposureMode = mode;
        Q_EMIT stateChanged();
        co_return CameraDone{};
    }

    QCoro::Task<CameraStatus> setFocusMode(FocusMode mode) override
    {
        const QCamera::FocusMode m = mode == FocusMode::auto_ ? QCamera::FocusModeAuto : QCamera::FocusModeManual;
        if (!m_kamera || !m_kamera->isFocusModeSupported(m))
            co_return desteklenmiyor();
        m_kamera->setFocusMode(m);
        m_durum.focusMode = mode;
        Q_EMIT stateChanged();
        co_return CameraDone{};
    }

    // Qt's cameras meter the whole picture: no exposure point.
    QCoro::Task<CameraStatus> setExposurePoint(std::optional<QPointF>) override { co_return desteklenmiyor(); }

    QCoro::Task<CameraStatus> setFocusPoint(std::optional<QPointF> point) override
    {
        if (!m_kamera || !(m_kamera->supportedFeatures() & QCamera::Feature::CustomFocusPoint))
            co_return desteklenmiyor();
        // No point is passed on as (-1, -1), which lies outside the 0 to 1 frame coordinates of a
        // real point.
        m_kamera->setCustomFocusPoint(point.value_or(QPointF(-1, -1)));
        co_return CameraDone{};
    }

    QCoro::Task<CameraResult<double>> setExposureOffset(double offset) override
    {
        if (!m_kamera || !ofsetAraligi())
            co_return CameraResult<double>::kameraHatasi(QStringLiteral("unsupported"));
        m_kamera->setExposureCompensation(float(offset));
        // Read back from the camera, so the caller gets the value it holds, not the one requested.
        co_return double(m_kamera->exposureCompensation());
    }

    QCoro::Task<CameraStatus> setZoomLevel(double zoom) override
    {
        if (!m_kamera)
            co_return desteklenmiyor();
        m_kamera->setZoomFactor(float(zoom));
        co_return CameraDone{};
    }

    // The desktop turns no pictures: the orientation cannot be locked.
    QCoro::Task<CameraStatus> lockCaptureOrientation() override { co_return desteklenmiyor(); }
    QCoro::Task<CameraStatus> unlockCaptureOrientation() override { co_return desteklenmiyor(); }

    QCoro::Task<CameraResult<CapturedPicture>> takePicture() override
    {
        if (!m_yakalama || !m_durum.isInitialized)
            co_return CameraResult<CapturedPicture>::kameraHatasi(QStringLiteral("Uninitialized"));
        // One picture at a time: the flag is set before the first pause and cleared after the
        // wait, so a second call in between is turned away.
        if (m_durum.isTakingPicture)
            co_return CameraResult<CapturedPicture>::kameraHatasi(QStringLiteral("captureAlreadyActive"));
        const QString klasor = Platform::get<StandardDirectories>().temporary();
        QDir().mkpath(klasor);
        // The milliseconds in the name keep two pictures taken within the same second apart.
        const QString yol = QDir(klasor).filePath(
            QStringLiteral("CAP_%1.jpg").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz"))));

        struct Bekleyen
        {
            bool bitti = false;
            QString dosya;
            QString hata;
        };
        // Shared by this coroutine and both handlers, which write the outcome that the loop below
        // waits for.
        auto b = std::make_shared<Bekleyen>();
        QPointer<QImageCapture> yakalama(m_yakalama.get());
        const int no = yakalama->captureToFile(yol);
        auto kaydedildi = QObject::connect(yakalama, &QImageCapture::imageSaved, yakalama,
                                           [b, no](int id, const QString &dosya) {
                                               // Signals of other captures are ignored by comparing
                                               // with the number captureToFile returned.
                                               if (id == no) {
                                                   b->bitti = true;
                                                   b->dosya = dosya;
                                               }
                                           });
        auto hata = QObject::connect(yakalama, &QImageCapture::errorOccurred, yakalama,
                                     [b, no](int id, QImageCapture::Error, const QString &metin) {
                                         // An error with id -1 also ends the wait. The substitute
                                         // text keeps hata non-empty, so the caller gets a message
                                         // even when Qt gives none.
                                         if (id == no || id == -1) {
                                             b->bitti = true;
                                             b->hata = metin.isEmpty() ? QStringLiteral("capture failed") : metin;
                                         }
                                     });
        m_durum.isTakingPicture = true;
        Q_EMIT stateChanged();
        // The controller can be destroyed while this coroutine is paused. The locals live on in
        // the coroutine, but members may be touched after the loop only if ben is still set.
        QPointer<QtKamera> ben(this);
        const auto bitis = std::chrono::steady_clock::now() + cekimSuresi;
        // kapat destroys the QImageCapture, which clears yakalama and ends the wait at the next
        // look, well before the 15 s are over.
        while (yakalama && !b->bitti && std::chrono::steady_clock::now() < bitis)
            co_await QCoro::sleepFor(yoklamaAraligi);
        QObject::disconnect(kaydedildi);
        QObject::disconnect(hata);
        if (ben) {
            m_durum.isTakingPicture = false;
            Q_EMIT stateChanged();
        }
        // Covers the time limit, a reported error and a capture closed midway; in the first and
        // last case hata is usually empty.
        if (!b->bitti || !b->hata.isEmpty() || b->dosya.isEmpty())
            co_return CameraResult<CapturedPicture>::kameraHatasi(QStringLiteral("captureFailed"), b->hata);
        // The second value is the part after the last slash: "/tmp/CAP_1.jpg" gives "CAP_1.jpg".
        co_return CapturedPicture{b->dosya, b->dosya.section(QLatin1Char('/'), -1)};
    }

    QCoro::Task<void> dispose() override
    {
        kapat();
        co_return;
    }

    QWidget *createPreview() override
    {
        auto *w = new QVideoWidget;
        w->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
        // The widget has no parent and goes to the caller; the QPointer only watches it and
        // becomes null when it is deleted. A later preview replaces this one as the session's
        // output.
        m_onizleme = w;
        if (m_oturum)
            m_oturum->setVideoOutput(w);
        return w;
    }

private:
    bool ofsetAraligi() const
    {
        return m_kamera && (m_kamera->supportedFeatures() & QCamera::Feature::ExposureCompensation);
    }

    // Can be called repeatedly and in any state, as every step checks for or tolerates null
    // pointers; initialize, dispose and the destructor all rely on that.
    void kapat()
    {
        if (m_kamera)
            m_kamera->stop();
        if (m_oturum)
            m_oturum->setVideoOutput(nullptr);
        // The session goes first because it refers to the capture and the camera by plain
        // pointers.
        m_oturum.reset();
        m_yakalama.reset();
        m_kamera.reset();
        // Listeners are told only when a flag really changes, so closing a controller that was
        // never started stays silent.
        if (m_durum.isInitialized || m_durum.isTakingPicture) {
            m_durum.isInitialized = false;
            m_durum.isTakingPicture = false;
            Q_EMIT stateChanged();
        }
    }

    QCameraDevice m_aygit;
    CameraState m_durum;
    std::unique_ptr<QCamera> m_kamera;
    std::unique_ptr<QImageCapture> m_yakalama;
    std::unique_ptr<QMediaCaptureSession> m_oturum;
    QPointer<QVideoWidget> m_onizleme;
};

struct QtKameraServisi final : CameraCapture
{
    QCoro::Task<CameraResult<std::vector<CameraDescription>>> availableCameras() override
    {
        std::vector<CameraDescription> liste;
        // The device id serves as the name, since open searches by it; the readable text is
        // carried separately.
        for (const QCameraDevice &a : QMediaDevices::videoInputs())
            liste.push_back(CameraDescription{QString::fromUtf8(a.id()), a.description()});
        co_return liste;
    }

    std::shared_ptr<CameraController> open(const CameraDescription &tanim, ResolutionPreset preset,
                                           ImageFormat format) override
    {
        // The inputs are listed afresh, so a camera unplugged since availableCameras is not found
        // and the caller gets null.
        for (const QCameraDevice &a : QMediaDevices::videoInputs())
            if (QString::fromUtf8(a.id()) == tanim.name)
                return std::make_shared<QtKamera>(a, tanim, preset, format);
        return nullptr;
    }
};

} // namespace

void QtCameraPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<CameraCapture>(std::make_shared<QtKameraServisi>()); }
