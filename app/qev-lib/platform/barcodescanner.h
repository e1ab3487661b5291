#pragma once
// The camera barcode scanner. The desktop has no native side: a scan answers nothing
// and callers fall back to the typed code.
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>

class BarcodeScanner
{
public:
    virtual ~BarcodeScanner() = default;
    virtual bool available() const = 0;
    virtual QCoro::Task<std::optional<QString>> scan() = 0;
    static std::shared_ptr<BarcodeScanner> desktopDefault();
};
