#pragma once
// The outcome of a database call: a value, or the database's (or the caller check's)
// error text. Errors are values: nothing here throws.
//
//   auto rows = repo.getAll();
//   if (!rows) { qWarning() << rows.error(); return; }
//   for (const Json &row : *rows) ...
#include <QString>
#include <optional>
#include <utility>

template <class T>
class DbResult
{
public:
    DbResult(T value) : m_value(std::move(value)) {}
    static DbResult failure(QString error)
    {
        DbResult r;
        r.m_error = error.isEmpty() ? QStringLiteral("database error") : std::move(error);
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T &operator*() const { return *m_value; }
    T &operator*() { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T *operator->() { return &*m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

private:
    DbResult() = default;
    std::optional<T> m_value;
    QString m_error;
};

// A call that answers nothing but success or an error.
class DbStatus
{
public:
    DbStatus() = default;
    static DbStatus failure(QString error)
    {
        DbStatus s;
        s.m_error = error.isEmpty() ? QStringLiteral("database error") : std::move(error);
        s.m_ok = false;
        return s;
    }
    template <class T>
    static DbStatus of(const DbResult<T> &r) { return r ? DbStatus() : failure(r.error()); }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString &error() const { return m_error; }

private:
    bool m_ok = true;
    QString m_error;
};
