#pragma once
// Hands a file to the system share sheet (the database backup).
#include <QString>
#include <memory>
#include <qcorotask.h>

class SharingService
{
public:
    virtual ~SharingService() = default;
    virtual QCoro::Task<bool> shareFile(QString path, QString mimeType) = 0;
    static std::shared_ptr<SharingService> desktopDefault();
};
