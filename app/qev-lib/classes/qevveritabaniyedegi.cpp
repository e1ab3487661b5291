/*
 * Copies the open SQLite database into a file through SQLite's backup interface. yedekle looks up
 * the open file's path and then runs kopyala on a worker thread, which works on two connections of
 * its own, one for reading and one for writing. The copy goes into a hidden file beside the
 * target, and once that file exists each failure passes through temizle, which deletes it. The
 * order of copying, closing, syncing and renaming must stay, since it keeps an older backup whole
 * until the new one is on disk.
 */
#include "qevveritabaniyedegi.h"

#include "qevsqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>
#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

namespace {

// A null handle is what sqlite3_open_v2 leaves when it cannot allocate the connection, so there is
// no message to ask for. Otherwise call this before anything else uses the connection, as the text
// belongs to its latest failed call.
QString sqliteHatasi(sqlite3 *db, const char *ne)
{
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(ne), QString::fromUtf8(db ? sqlite3_errmsg(db) : "bellek yetersiz"));
}

// The database file itself and the files SQLite keeps beside it.
bool veritabaninDosyasi(const QString &kaynak, const QString &hedef)
{
    // Compared by name, so companion files count even while they do not exist: for a source "a.db"
    // the target "a.db-wal" in the same folder is refused.
    const QString k = QFileInfo(kaynak).absoluteFilePath();
    const QString h = QFileInfo(hedef).absoluteFilePath();
    for (const char *ek : {"", "-wal", "-shm", "-journal"})
        if (h == k + QString::fromLatin1(ek))
            return true;
    // Catches a target that reaches the database through a symbolic link. The canonical path of a
    // missing file is empty, so without the first test two missing files would count as the same.
    const QString kc = QFileInfo(kaynak).canonicalFilePath();
    return !kc.isEmpty() && QFileInfo(hedef).canonicalFilePath() == kc;
}

// Closes its connection at the end of the scope, also after a failed open, which can still leave a
// handle to be released. Whoever closes db by hand must set it to null, or it is closed twice.
struct Baglanti
{
    sqlite3 *db = nullptr;
    ~Baglanti()
    {
        if (db)
            sqlite3_close_v2(db);
    }
};

} // namespace

QString QevVeritabaniYedegi::acikVeritabaniDosyasi()
{
    if (!QevSqlite::isOpen())
        return {};
    // An in-memory or temporary database has an empty file name, which yedekle then treats as no
    // open database.
    const char *ad = sqlite3_db_filename(QevSqlite::handle(), "main");
    return ad ? QString::fromUtf8(ad) : QString();
}

DbStatus QevVeritabaniYedegi::kopyala(const QString &kaynak, const QString &hedef, int sayfa)
{
    if (kaynak.isEmpty() || !QFileInfo::exists(kaynak))
        return DbStatus::failure(QStringLiteral("Yedeklenecek veritabanı bulunamadı."));
    if (hedef.isEmpty())
        return DbStatus::failure(QStringLiteral("Yedeğin yazılacağı dosya seçilmedi."));
    if (veritabaninDosyasi(kaynak, hedef))
        return DbStatus::failure(QStringLiteral("Yedek, açık veritabanının kendi dosyasına yazılamaz."));
    const QFileInfo hedefBilgi(hedef);
    const QDir klasor = hedefBilgi.absoluteDir();
    if (!klasor.exists())
        return DbStatus::failure(QStringLiteral("Yedeğin klasörü bulunamadı: %1").arg(klasor.path()));

    // The hidden work file is made owner-only (QTemporaryFile creates it 0600); the copy
    // keeps that mode when it is renamed onto the target.
    QTemporaryFile gecici(klasor.filePath(QStringLiteral(".") + hedefBilgi.fileName() + QStringLiteral(".XXXXXX")));
    // With automatic removal off, the work file survives this object and can be renamed.
    gecici.setAutoRemove(false);
    if (!gecici.open())
        return DbStatus::failure(QStringLiteral("Yedek dosyası oluşturulamadı: %1").arg(gecici.errorString()));
    const QString geciciAd = gecici.fileName();
    gecici.close();
    auto temizle = [&](DbStatus s) {
        QFile::remove(geciciAd);
        return s;
    };

    Baglanti kay, hed;
    if (sqlite3_open_v2(kaynak.toUtf8().constData(), &kay.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        return temizle(DbStatus::failure(sqliteHatasi(kay.db, "Veritabanı okunamadı")));
    // Set before the BEGIN below, so that its read waits for a lock too. BEGIN alone takes no
    // snapshot yet; the SELECT after it does, which is why the two go together.
    sqlite3_busy_timeout(kay.db, QevSqlite::mesgulBeklemeMs);
    // One read transaction for the whole copy: every step sees the same state of the file.
    if (sqlite3_exec(kay.db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return temizle(DbStatus::failure(sqliteHatasi(kay.db, "Veritabanı okunamadı")));
    if (sqlite3_open_v2(geciciAd.toUtf8().constData(), &hed.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        return temizle(DbStatus::failure(sqliteHatasi(hed.db, "Yedek dosyası açılamadı")));
    // The work file is renamed into place only once it is complete and on disk, so it
    // needs no journal of its own.
    sqlite3_exec(hed.db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-2048;", nullptr,
                 nullptr, nullptr);

    // A failed start leaves its error on the destination connection, so the message is read from
    // hed.
    sqlite3_backup *yedek = sqlite3_backup_init(hed.db, "main", kay.db, "main");
    if (!yedek)
        return temizle(DbStatus::failure(sqliteHatasi(hed.db, "Yedekleme başlatılamadı")));
    int rc = SQLITE_OK;
    int bekleme = 0;
    do {
        // Zero or a negative sayfa copies everything in one step. With 4096, a file of 10000 pages
        // takes three steps (4096, 4096, 1808), the last one answering SQLITE_DONE.
        rc = sqlite3_backup_step(yedek, sayfa > 0 ? sayfa : -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // Counts the waits of the whole copy and is not reset by a good step: after 500 sleeps
            // of 10 ms, 5 s in all, the next busy answer ends the loop and is reported as the
            // failure.
            if (++bekleme > 500)
                break;
            QThread::msleep(10);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Releases the backup whatever the outcome, before either connection is closed; rc keeps the
    // result of the last step.
    sqlite3_backup_finish(yedek);
    if (rc != SQLITE_DONE) {
        const QString neden = QString::fromUtf8(sqlite3_errstr(rc));
        return temizle(DbStatus::failure(QStringLiteral("Yedekleme tamamlanamadı: %1").arg(neden)));
    }
    sqlite3_exec(kay.db, "COMMIT", nullptr, nullptr, nullptr);
    if (sqlite3_close_v2(hed.db) != SQLITE_OK) {
        hed.db = nullptr;
        return temizle(DbStatus::failure(QStringLiteral("Yedek dosyası kapatılamadı.")));
    }
    hed.db = nullptr;

    {
        // SQLite was told not to sync this file, so it is done here, before the rename; otherwise
        // a power cut could leave the target's name on incomplete contents.
        QFile f(geciciAd);
        if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0)
            return temizle(DbStatus::failure(QStringLiteral("Yedek diske yazılamadı.")));
    }
    // rename() replaces an older copy in one step.
    if (std::rename(QFile::encodeName(geciciAd).constData(), QFile::encodeName(hedefBilgi.absoluteFilePath()).constData())
        != 0)
        return temizle(DbStatus::failure(QStringLiteral("Yedek dosyası yerine konamadı: %1").arg(hedef)));
    return {};
}

QCoro::Task<DbStatus> QevVeritabaniYedegi::yedekle(QString hedef)
{
    // Read here rather than in the worker, because it asks the program's shared connection.
    const QString kaynak = acikVeritabaniDosyasi();
    if (kaynak.isEmpty())
        co_return DbStatus::failure(QStringLiteral("Açık bir veritabanı yok."));
    QFuture<DbStatus> is = QtConcurrent::run([kaynak, hedef] { return kopyala(kaynak, hedef); });
    co_return co_await is;
}
