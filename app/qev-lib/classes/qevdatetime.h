#pragma once
// A local or UTC date-time with microseconds.
//
// QDateTime keeps milliseconds only, but the records write times with microseconds
// (".120", and ".120345" only when the microseconds below the millisecond are not zero).
// `QevDateTime` is the one date-time value of rows and records:
//   - `toIso()` gives "2024-03-05T14:07:09.120" (local, no zone) or the same with "Z" for a
//     UTC value; three more digits follow the milliseconds only when they are not zero;
//   - `toSqlText()` gives the blank-separated form "2024-03-05 14:07:09.120" of the
//     REST log and the key-value store;
//   - `fromIso()` reads both forms ("T" or a blank), a fraction of up to six digits (more
//     are cut off), and an optional zone ("Z", "+03:00", "-0500", "+03"). A value read with
//     a zone is held as UTC and written back with "Z"; a value without one stays local.
#include <QDate>
#include <QDateTime>
#include <optional>
#include <string>
#include <string_view>

class QevDateTime
{
public:
    QevDateTime() = default; // invalid
    QevDateTime(QDate date, qint64 microsecondOfDay, bool utc = false);

    // The current local time, to the microsecond.
    static QevDateTime now();
    static std::optional<QevDateTime> fromIso(std::string_view text);
    static QevDateTime fromQDateTime(const QDateTime &dt, int microsecondsBelowMilli = 0);

    bool isValid() const { return m_date.isValid(); }
    bool isUtc() const { return m_utc; }
    QDate date() const { return m_date; }
    qint64 microsecondOfDay() const { return m_usec; }
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    // The microseconds below the millisecond (0 to 999).
    int microsecond() const;

    // Microseconds since 1970-01-01T00:00 of this value's own clock (local or UTC wall time).
    qint64 wallMicrosecondsSinceEpoch() const;
    // The same instant as UTC, or as local time.
    QevDateTime toUtc() const;
    QevDateTime toLocal() const;
    QDateTime toQDateTime() const;

    std::string toIso() const;
    std::string toSqlText() const;
    QString toIsoString() const { return QString::fromStdString(toIso()); }

    bool operator==(const QevDateTime &o) const
    {
        return m_date == o.m_date && m_usec == o.m_usec && m_utc == o.m_utc;
    }
    bool operator!=(const QevDateTime &o) const { return !(*this == o); }

private:
    static QevDateTime fromWallMicroseconds(qint64 us, bool utc);
    std::string format(char separator) const;

    QDate m_date;
    qint64 m_usec = 0;
    bool m_utc = false;
};
