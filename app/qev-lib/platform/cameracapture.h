#pragma once
// Camera capture: the cameras of the machine and opening one of them (cameracontroller.h
// has what an opened camera does). The desktop default knows no camera: its list is
// empty, so screens show their no-camera state. The runner installs Qt Multimedia's
// cameras; tests install a fake.
#include "cameracontroller.h"

#include <memory>
#include <vector>

class CameraCapture
{
public:
    virtual ~CameraCapture() = default;
    // The cameras there are now; a camera error when the camera service cannot answer.
    virtual QCoro::Task<CameraResult<std::vector<CameraDescription>>> availableCameras() = 0;
    // A new, not yet ready camera object for the description (null when this service
    // cannot make one). `initialize` makes it ready.
    virtual std::shared_ptr<CameraController> open(const CameraDescription &description,
                                                   ResolutionPreset preset, ImageFormat format) = 0;
    static std::shared_ptr<CameraCapture> desktopDefault();
};
