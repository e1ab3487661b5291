#pragma once
// A camera service for tests: two cameras ("arka" and "on") by default, ranges and
// errors on demand, pictures written as small JPEG files into a folder of the test, and
// a log of what was done with which camera ("ac:arka", "hazirla:arka", "birak:arka",
// "cek:arka", ...). Openings and pictures can be held until the test lets them go.
#include "platform/cameracapture.h"

#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class SahteKameraServisi;

class SahteKamera final : public CameraController
{
public:
    SahteKamera(SahteKameraServisi *servis, CameraDescription tanim, ResolutionPreset preset, ImageFormat format);

    const CameraState &value() const override { return m_durum; }
    QCoro::Task<CameraStatus> initialize() override;
    QCoro::Task<CameraResult<double>> getMinExposureOffset() override;
    QCoro::Task<CameraResult<double>> getMaxExposureOffset() override;
    QCoro::Task<CameraResult<double>> getMinZoomLevel() override;
    QCoro::Task<CameraResult<double>> getMaxZoomLevel() override;
    QCoro::Task<CameraStatus> setFlashMode(FlashMode mode) override;
    QCoro::Task<CameraStatus> setExposureMode(ExposureMode mode) override;
    QCoro::Task<CameraStatus> setFocusMode(FocusMode mode) override;
    QCoro::Task<CameraStatus> setExposurePoint(std::optional<QPointF> point) override;
    QCoro::Task<CameraStatus> setFocusPoint(std::optional<QPointF> point) override;
    QCoro::Task<CameraResult<double>> setExposureOffset(double offset) override;
    QCoro::Task<CameraStatus> setZoomLevel(double zoom) override;
    QCoro::Task<CameraStatus> lockCaptureOrientation() override;
    QCoro::Task<CameraStatus> unlockCaptureOrientation() override;
    QCoro::Task<CameraResult<CapturedPicture>> takePicture() override;
    QCoro::Task<void> dispose() override;
    QWidget *createPreview() override;

    // What the page set last.
    std::optional<QPointF> pozlamaNoktasi, odakNoktasi;
    bool pozlamaNoktasiVerildi = false, odakNoktasiVerildi = false;
    std::optional<double> ofset, zoom;
    bool birakildi = false;

private:
    void degisti();
    SahteKameraServisi *m_servis;
    CameraState m_durum;
};

class SahteKameraServisi final : public CameraCapture
{
public:
    struct Ayar
    {
        double minOfset = -2.0, maxOfset = 2.0, minZoom = 1.0, maxZoom = 4.0;
        bool hazirlikHatasi = false; // initialize answers a camera error
        bool ayarHatasi = false;     // the modes, offset and orientation answer camera errors
        bool cekimHatasi = false;    // takePicture answers a camera error
    };

    explicit SahteKameraServisi(QString klasor);

    QCoro::Task<CameraResult<std::vector<CameraDescription>>> availableCameras() override;
    std::shared_ptr<CameraController> open(const CameraDescription &description, ResolutionPreset preset,
                                           ImageFormat format) override;

    std::vector<CameraDescription> kameralar{{QStringLiteral("arka"), QStringLiteral("Arka kamera")},
                                             {QStringLiteral("on"), QStringLiteral("Ön kamera")}};
    bool listeHatasi = false;
    std::map<QString, Ayar> ayarlar; // by camera name; a missing name takes the defaults
    Ayar ayar(const QString &ad) const;

    // While set, initialize / takePicture wait until it is cleared.
    bool hazirlikBeklesin = false;
    bool cekimBeklesin = false;

    QString klasor;
    QStringList olaylar;
    int cekilen = 0;
    std::vector<std::weak_ptr<SahteKamera>> acilanlar;
    std::vector<std::pair<ResolutionPreset, ImageFormat>> acilisSecenekleri;
    // The camera opened last (null when none, or it is gone).
    std::shared_ptr<SahteKamera> son() const;
};
