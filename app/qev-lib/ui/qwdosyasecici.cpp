// The desktop file picker is the widgets' file dialog, so it lives with the kit.
#include "platform/filepicker.h"

#include <QFileDialog>
#include <QPointer>

namespace {

// Both picks block in the static QFileDialog call until the dialog closes. A cancelled dialog
// returns an empty path, which becomes nullopt, so a caller that gets a value has a path in it.
struct DialogFilePicker final : FilePicker
{
    QCoro::Task<std::optional<QString>> pickFile(QWidget *parent) override
    {
        const QString yol = QFileDialog::getOpenFileName(parent);
        if (yol.isEmpty())
            co_return std::nullopt;
        co_return yol;
    }
    QCoro::Task<std::optional<QString>> pickPicture(QWidget *parent) override
    {
        // The null caption and directory leave the title and start folder to Qt.
        const QString yol = QFileDialog::getOpenFileName(parent, QString(), QString(),
                                                         QString::fromUtf8("Resimler (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
        if (yol.isEmpty())
            co_return std::nullopt;
        co_return yol;
    }
};

} // namespace

std::shared_ptr<FilePicker> FilePicker::desktopDefault() { return std::make_shared<DialogFilePicker>(); }
