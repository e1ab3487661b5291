#pragma once
// One opened camera: its state, its controls, the picture it takes and its live preview.
//
// Every operation is asynchronous and answers a value or a failure; nothing throws. A
// failure is either a camera error (the camera refused, is gone, or cannot do what was
// asked: `CameraFailure::kamera`) or another failure (`diger`). A control the camera
// cannot do answers a camera error with the code "unsupported" and changes nothing.
#include <QObject>
#include <QPointF>
#include <QString>
#include <optional>
#include <qcorotask.h>

class QWidget;

struct CameraDescription
{
    QString name;  // identifies the camera among the cameras of the machine
    QString label; // what the machine calls it
    bool operator==(const CameraDescription &o) const { return name == o.name; }
};

// The picture size of the preview and the pictures: the middle one is about 480 lines.
enum class ResolutionPreset { low, medium, high };
enum class ImageFormat { jpeg };
enum class FlashMode { off, auto_, always, torch };
enum class ExposureMode { auto_, locked };
enum class FocusMode { auto_, locked };

struct CameraState
{
    bool isInitialized = false;   // ready: preview running, pictures can be taken
    bool isTakingPicture = false;
    FlashMode flashMode = FlashMode::off;
    ExposureMode exposureMode = ExposureMode::auto_;
    FocusMode focusMode = FocusMode::auto_;
    // The locked capture orientation in degrees (0, 90, 180, 270); none while free.
    std::optional<int> lockedCaptureOrientation;
};

struct CameraFailure
{
    enum Tur { kamera, diger };
    Tur tur = kamera;
    QString code;
    QString description;
    bool kameraHatasi() const { return tur == kamera; }
};

template <class T>
class CameraResult
{
public:
    CameraResult(T value) : m_value(std::move(value)) {}
    CameraResult(CameraFailure failure) : m_failure(std::move(failure)) {}
    static CameraResult kameraHatasi(QString code, QString description = {})
    {
        return CameraResult(CameraFailure{CameraFailure::kamera, std::move(code), std::move(description)});
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    // The failure; only when not ok().
    const CameraFailure &failure() const { return *m_failure; }

private:
    std::optional<T> m_value;
    std::optional<CameraFailure> m_failure;
};

struct CameraDone
{
};
using CameraStatus = CameraResult<CameraDone>;

// A picture file the camera wrote: its path and its name (the last part of the path).
struct CapturedPicture
{
    QString path;
    QString name;
};

class CameraController : public QObject
{
    Q_OBJECT
public:
    CameraController(CameraDescription description, ResolutionPreset preset, ImageFormat format)
        : m_description(std::move(description)), m_preset(preset), m_format(format)
    {
    }

    const CameraDescription &description() const { return m_description; }
    ResolutionPreset resolutionPreset() const { return m_preset; }
    ImageFormat imageFormat() const { return m_format; }

    // The state as it is now; `stateChanged` follows every change.
    virtual const CameraState &value() const = 0;

    // Starts the camera; it is ready (isInitialized) when this succeeds.
    virtual QCoro::Task<CameraStatus> initialize() = 0;
    virtual QCoro::Task<CameraResult<double>> getMinExposureOffset() = 0;
    virtual QCoro::Task<CameraResult<double>> getMaxExposureOffset() = 0;
    virtual QCoro::Task<CameraResult<double>> getMinZoomLevel() = 0;
    virtual QCoro::Task<CameraResult<double>> getMaxZoomLevel() = 0;

    virtual QCoro::Task<CameraStatus> setFlashMode(FlashMode mode) = 0;
    virtual QCoro::Task<CameraStatus> setExposureMode(ExposureMode mode) = 0;
    virtual QCoro::Task<CameraStatus> setFocusMode(FocusMode mode) = 0;
    // A point of the preview from 0 to 1 on each axis; none goes back to the default.
    virtual QCoro::Task<CameraStatus> setExposurePoint(std::optional<QPointF> point) = 0;
    virtual QCoro::Task<CameraStatus> setFocusPoint(std::optional<QPointF> point) = 0;
    // An offset within the range; answers the offset applied.
    virtual QCoro::Task<CameraResult<double>> setExposureOffset(double offset) = 0;
    virtual QCoro::Task<CameraStatus> setZoomLevel(double zoom) = 0;
    // Locks the pictures to the current orientation / frees them again.
    virtual QCoro::Task<CameraStatus> lockCaptureOrientation() = 0;
    virtual QCoro::Task<CameraStatus> unlockCaptureOrientation() = 0;

    virtual QCoro::Task<CameraResult<CapturedPicture>> takePicture() = 0;
    // Closes the camera; it is no longer ready afterwards.
    virtual QCoro::Task<void> dispose() = 0;

    // A new live picture of this camera that fills the area it is given; the caller
    // owns it. It shows nothing before the camera is ready.
    virtual QWidget *createPreview() = 0;

Q_SIGNALS:
    void stateChanged();

private:
    CameraDescription m_description;
    ResolutionPreset m_preset;
    ImageFormat m_format;
};
