#pragma once
// Long writes on the window's thread go in batches, one transaction each: a commit waits
// for the disk, so one per row would cost more than the rows. A batch is committed before
// the event loop gets its turn, so no transaction is ever open while other work of the
// window runs (its writes would join the batch and be lost with it).
#include "qevmola.h"
#include "qevsqlite.h"

#include <QString>
#include <optional>
#include <qcorotask.h>

class QevPartiYazimi
{
public:
    // At most `aralikMs` of work in a batch before the loop gets its turn.
    explicit QevPartiYazimi(int aralikMs = 20,
                            QevSqlite::Transaction::Icindekiler icindekiler = QevSqlite::Transaction::Icindekiler::Savepoint)
        : m_mola(aralikMs), m_icindekiler(icindekiler)
    {
    }
    // A batch left open is rolled back.
    ~QevPartiYazimi() = default;
    QevPartiYazimi(const QevPartiYazimi &) = delete;
    QevPartiYazimi &operator=(const QevPartiYazimi &) = delete;

    // Opens a batch unless one is open. False when the database refuses (see hata()).
    bool ac();
    // Commits the open batch, if any. False when the commit failed: the batch is undone.
    bool bitir();
    // Rolls the open batch back, if any.
    void geriAl() { m_parti.reset(); }
    // The database undid the open batch on its own (as it does on a full disk): what the
    // batch wrote is gone, and what is written now would not be part of it.
    bool bozuldu() const;
    // The interval has passed: the batch should be committed and the loop get its turn.
    bool vakti() const { return m_mola.vakti(); }
    // When the interval has passed, commits the open batch and gives the loop one turn.
    // False when the commit failed.
    QCoro::Task<bool> molaVer();
    // Awaits work started in the batch (a QCoro task runs at once up to its first wait):
    // should it have to wait, the batch is committed first, and the work goes on outside
    // it. `yazildi` is false when that commit failed.
    template <typename T> QCoro::Task<T> bekle(QCoro::Task<T> is, bool *yazildi = nullptr)
    {
        const bool tamam = is.isReady() || bitir();
        if (yazildi)
            *yazildi = tamam;
        co_return co_await std::move(is);
    }
    // Why the last open or commit failed.
    const QString &hata() const { return m_hata; }

private:
    QevMola m_mola;
    QevSqlite::Transaction::Icindekiler m_icindekiler;
    std::optional<QevSqlite::Transaction> m_parti;
    QString m_hata;
};
