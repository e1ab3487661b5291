#pragma once
// Picks one file of any type for the screen that asks (a picture to upload). The desktop
// answers with the system's file dialog (made by the widget kit); a cancelled choice is
// none.
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QWidget;

class FilePicker
{
public:
    virtual ~FilePicker() = default;
    virtual QCoro::Task<std::optional<QString>> pickFile(QWidget *parent) = 0;
    // One picture file; a picker that cannot filter offers every file.
    virtual QCoro::Task<std::optional<QString>> pickPicture(QWidget *parent) { return pickFile(parent); }
    static std::shared_ptr<FilePicker> desktopDefault();
};
