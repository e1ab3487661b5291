#pragma once
// Hands a file to the system share sheet (the database backup, the table exports).
#include <QString>
#include <memory>
#include <qcorotask.h>

class SharingService
{
public:
    virtual ~SharingService() = default;
    virtual QCoro::Task<bool> shareFile(QString path, QString mimeType) = 0;
    // An export with the sheet's subject and text; where there is no share sheet the
    // file is opened with the program for its type.
    virtual QCoro::Task<bool> shareFile(QString path, QString mimeType, QString subject, QString text)
    {
        return shareFile(std::move(path), std::move(mimeType));
    }
    static std::shared_ptr<SharingService> desktopDefault();
};
