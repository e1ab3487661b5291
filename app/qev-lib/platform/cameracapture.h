#pragma once
// Camera capture. The desktop has no native side: no picture is ever taken.
#include <QByteArray>
#include <memory>
#include <optional>
#include <qcorotask.h>

class CameraCapture
{
public:
    virtual ~CameraCapture() = default;
    virtual bool available() const = 0;
    // The JPEG bytes of the picture taken, or nothing.
    virtual QCoro::Task<std::optional<QByteArray>> takePicture() = 0;
    static std::shared_ptr<CameraCapture> desktopDefault();
};
