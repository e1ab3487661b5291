/*
 * Runs an optional drop and then the given definition as two separate statements, stopping at the
 * first failure.
 */
#include "viewolustur.h"

#include "classes/qevjson.h"
#include "classes/qevsqlite.h"

#include <QDebug>

bool ViewOlustur::olustur(const std::string &viewName, const std::string &definition, bool dropFirst)
{
    if (dropFirst) {
        // The name is put into the SQL unquoted, so it must be a plain identifier, the same one
        // the definition creates.
        const DbStatus dropped = QevSqlite::exec("DROP VIEW IF EXISTS " + viewName);
        if (!dropped) {
            qWarning().noquote() << "Görünüm silinemedi:" << toQString(viewName) << dropped.error();
            return false;
        }
    }
    const DbStatus created = QevSqlite::exec(definition);
    if (!created) {
        qWarning().noquote() << "Görünüm oluşturulamadı:" << toQString(viewName) << created.error();
        return false;
    }
    return true;
}
