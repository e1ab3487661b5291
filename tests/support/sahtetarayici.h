#pragma once
// A camera barcode scanner for tests: every scan answers the code set (none: nothing read).
#include "platform/barcodescanner.h"

#include <QString>
#include <optional>

struct SahteTarayici final : BarcodeScanner
{
    std::optional<QString> kod;
    bool available() const override { return true; }
    QCoro::Task<std::optional<QString>> scan() override { co_return kod; }
};
