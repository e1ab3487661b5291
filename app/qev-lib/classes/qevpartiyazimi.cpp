#include "qevpartiyazimi.h"

#include <sqlite3.h>

bool QevPartiYazimi::ac()
{
    if (m_parti)
        return true;
    m_parti.emplace(m_icindekiler);
    if (m_parti->ok())
        return true;
    m_hata = m_parti->error();
    m_parti.reset();
    return false;
}

bool QevPartiYazimi::bitir()
{
    if (!m_parti)
        return true;
    const DbStatus s = m_parti->commit();
    m_parti.reset(); // after a failed commit this rolls the batch back
    if (s)
        return true;
    m_hata = s.error();
    return false;
}

bool QevPartiYazimi::bozuldu() const
{
    sqlite3 *db = QevSqlite::handle();
    return m_parti && db && sqlite3_get_autocommit(db) != 0;
}

QCoro::Task<bool> QevPartiYazimi::molaVer()
{
    if (!m_mola.vakti())
        co_return true;
    // The loop gets its turn also after a failed commit: the work goes on.
    const bool yazildi = bitir();
    co_await m_mola.gerekirse();
    co_return yazildi;
}
