/*
 * Holds a date-time as a calendar day, the microseconds since its midnight and a UTC flag, and
 * converts it from and to text and QDateTime. Parsed text, the clock and QDateTime values pass
 * through the constructor, which carries an out-of-range time of day into the date by way of
 * fromWallMicroseconds. Zone offsets are applied to the count of microseconds since 1970, so day
 * and year borders need no handling of their own. An invalid value formats as empty text.
 */
#include "qevdatetime.h"

#include <algorithm>
#include <ctime>

#include <chrono>
#include <cstdio>

namespace {
constexpr qint64 kUsPerSecond = 1000000;
constexpr qint64 kUsPerDay = 86400 * kUsPerSecond;
constexpr qint64 kJulianDayOfEpoch = 2440588; // 1970-01-01

// Reads exactly n decimal digits at pos; a short text or any other character gives false and
// leaves *out as it was.
bool digits(std::string_view s, size_t pos, size_t n, int *out)
{
    if (pos + n > s.size())
        return false;
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = v;
    return true;
}

// Rounds towards minus infinity, where plain division rounds towards zero: -1 microsecond over a
// day gives -1, not 0, so times before 1970 fall on the day before with a positive rest.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
} // namespace

QevDateTime::QevDateTime(QDate date, qint64 microsecondOfDay, bool utc)
    : m_date(date), m_usec(microsecondOfDay), m_utc(utc)
{
    // A time of day outside the day moves the date: -1 on 2024-03-05 becomes 2024-03-04
    // 23:59:59.999999. fromWallMicroseconds starts from the default constructor, so this does not
    // recurse.
    if (m_usec < 0 || m_usec >= kUsPerDay)
        *this = fromWallMicroseconds(
            (date.toJulianDay() - kJulianDayOfEpoch) * kUsPerDay + microsecondOfDay, utc);
}

QevDateTime QevDateTime::fromWallMicroseconds(qint64 us, bool utc)
{
    const qint64 day = floorDiv(us, kUsPerDay);
    QevDateTime r;
    r.m_date = QDate::fromJulianDay(day + kJulianDayOfEpoch);
    r.m_usec = us - day * kUsPerDay;
    r.m_utc = utc;
    return r;
}

QevDateTime QevDateTime::now()
{
    using namespace std::chrono;
    const qint64 us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Read on every line written: the C library's conversion, which reads the zone once,
    // rather than a QDateTime's, which looks at the zone file at every call.
    const qint64 sn = floorDiv(us, 1000000);
    const time_t saniye = time_t(sn);
    tm yerel{};
    // When the C library cannot convert the second, Qt does it, and the microseconds below the
    // millisecond are passed beside the QDateTime, which cannot hold them.
    if (!localtime_r(&saniye, &yerel)) {
        const qint64 ms = floorDiv(us, 1000);
        return fromQDateTime(QDateTime::fromMSecsSinceEpoch(ms).toLocalTime(), int(us - ms * 1000));
    }
    // A leap second may be reported as 60; held at 59 it keeps 23:59:60 from spilling into the
    // next day.
    const qint64 gunIci = (qint64(yerel.tm_hour) * 3600 + yerel.tm_min * 60 + std::min(yerel.tm_sec, 59)) * 1000000;
    return QevDateTime(QDate(yerel.tm_year + 1900, yerel.tm_mon + 1, yerel.tm_mday), gunIci + (us - sn * 1000000),
                       false);
}

QevDateTime QevDateTime::fromQDateTime(const QDateTime &dt, int microsecondsBelowMilli)
{
    if (!dt.isValid())
        return {};
    const bool utc = dt.timeSpec() == Qt::UTC;
    // Anything that is not UTC, a fixed offset or a named zone included, becomes local time,
    // because the class knows just those two clocks.
    const QDateTime wall = utc ? dt : dt.toLocalTime();
    return QevDateTime(wall.date(), qint64(wall.time().msecsSinceStartOfDay()) * 1000 + microsecondsBelowMilli, utc);
}

std::optional<QevDateTime> QevDateTime::fromIso(std::string_view s)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    qint64 frac = 0;
    // The length test comes before s[4] and s[7] are read; the order of the conditions keeps those
    // reads inside the text.
    if (!digits(s, 0, 4, &y) || s.size() < 10 || s[4] != '-' || !digits(s, 5, 2, &mo) || s[7] != '-'
        || !digits(s, 8, 2, &d))
        return std::nullopt;
    QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    size_t p = 10;
    bool zoned = false;
    int offsetSeconds = 0;
    if (p < s.size()) {
        if (s[p] != 'T' && s[p] != 't' && s[p] != ' ')
            return std::nullopt;
        ++p;
        if (!digits(s, p, 2, &h))
            return std::nullopt;
        p += 2;
        // Minutes and seconds are optional, so "2024-03-05T14" is read as 14:00:00. A fraction is
        // accepted after seconds only.
        if (p < s.size() && s[p] == ':') {
            if (!digits(s, p + 1, 2, &mi))
                return std::nullopt;
            p += 3;
            if (p < s.size() && s[p] == ':') {
                if (!digits(s, p + 1, 2, &sec))
                    return std::nullopt;
                p += 3;
                if (p < s.size() && (s[p] == '.' || s[p] == ',')) {
                    ++p;
                    size_t n = 0;
                    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
                        // Digits past the sixth are passed over but still counted, so the padding
                        // below adds nothing for them.
                        if (n < 6)
                            frac = frac * 10 + (s[p] - '0');
                        ++n;
                        ++p;
                    }
                    if (n == 0)
                        return std::nullopt;
                    // Scales a short fraction to microseconds: ".12" is read as 12 and four rounds
                    // make it 120000.
                    for (size_t k = n; k < 6; ++k)
                        frac *= 10;
                }
            }
        }
        // A leap second (60) and hour 24 are refused, not carried over.
        if (h > 23 || mi > 59 || sec > 59)
            return std::nullopt;
        // One blank may stand before the zone, as in "14:07:09 +03:00".
        if (p < s.size() && s[p] == ' ')
            ++p;
        if (p < s.size()) {
            if (s[p] == 'Z' || s[p] == 'z') {
                zoned = true;
                ++p;
            } else if (s[p] == '+' || s[p] == '-') {
                const int sign = s[p] == '-' ? -1 : 1;
                int oh = 0, om = 0;
                if (!digits(s, p + 1, 2, &oh))
                    return std::nullopt;
                // Steps over the sign and the two hour digits; "+03" ends here with zero minutes,
                // while "+0330" and "+03:30" go on.
                p += 3;
                if (p < s.size() && s[p] == ':')
                    ++p;
                if (p < s.size()) {
                    if (!digits(s, p, 2, &om))
                        return std::nullopt;
                    p += 2;
                }
                if (oh > 23 || om > 59)
                    return std::nullopt;
                zoned = true;
                offsetSeconds = sign * (oh * 3600 + om * 60);
            }
        }
        // Text left over after the time or zone makes the whole value invalid.
        if (p != s.size())
            return std::nullopt;
    }
    const qint64 usecOfDay = (qint64(h) * 3600 + mi * 60 + sec) * kUsPerSecond + frac;
    QevDateTime r(date, usecOfDay, zoned);
    // The offset is taken away to reach UTC: 2024-03-05T01:00+03:00 is 3600 s less 10800 s, so
    // -7200 s, which is 2024-03-04T22:00Z. With "Z" or a zero offset the value is UTC already.
    if (zoned && offsetSeconds != 0)
        r = fromWallMicroseconds(r.wallMicrosecondsSinceEpoch() - qint64(offsetSeconds) * kUsPerSecond, true);
    return r;
}

// The parts are cut from the one count: 50829120345 gives 14:07:09, 120 milliseconds and 345
// microseconds.
int QevDateTime::hour() const { return int(m_usec / (3600 * kUsPerSecond)); }
int QevDateTime::minute() const { return int(m_usec / (60 * kUsPerSecond) % 60); }
int QevDateTime::second() const { return int(m_usec / kUsPerSecond % 60); }
int QevDateTime::millisecond() const { return int(m_usec / 1000 % 1000); }
int QevDateTime::microsecond() const { return int(m_usec % 1000); }

qint64 QevDateTime::wallMicrosecondsSinceEpoch() const
{
    return (m_date.toJulianDay() - kJulianDayOfEpoch) * kUsPerDay + m_usec;
}

QevDateTime QevDateTime::toUtc() const
{
    if (!isValid() || m_utc)
        return *this;
    // QDateTime takes the milliseconds alone; the microseconds go round it and are added again by
    // fromQDateTime, which works because zone offsets are whole seconds.
    const QDateTime local(m_date, QTime::fromMSecsSinceStartOfDay(int(m_usec / 1000)));
    return fromQDateTime(local.toUTC(), microsecond());
}

QevDateTime QevDateTime::toLocal() const
{
    if (!isValid() || !m_utc)
        return *this;
    const QDateTime utc(m_date, QTime::fromMSecsSinceStartOfDay(int(m_usec / 1000)), Qt::UTC);
    return fromQDateTime(utc.toLocalTime(), microsecond());
}

// The microseconds below the millisecond are dropped here; a caller that needs them takes
// microsecond() as well.
QDateTime QevDateTime::toQDateTime() const
{
    if (!isValid())
        return {};
    const QTime t = QTime::fromMSecsSinceStartOfDay(int(m_usec / 1000));
    return m_utc ? QDateTime(m_date, t, Qt::UTC) : QDateTime(m_date, t);
}

std::string QevDateTime::format(char separator) const
{
    if (!isValid())
        return {};
    int y = 0, mo = 0, d = 0;
    m_date.getDate(&y, &mo, &d); // one calendar conversion for the three parts
    // Years that do not fit four digits get a sign and six digits, so 12024 is written "+012024";
    // the fixed positions used below would not hold them.
    if (y < 0 || y > 9999) {
        char buf[48];
        const int n = std::snprintf(buf, sizeof buf, "%+07d-%02d-%02d%c%02d:%02d:%02d.%03d", y, mo, d, separator,
                                    hour(), minute(), second(), millisecond());
        std::string out(buf, size_t(n));
        // Adding 1000 and cutting the first digit keeps the leading zeros: 45 becomes "1045", then
        // "045".
        if (microsecond() != 0)
            out += std::to_string(1000 + microsecond()).substr(1);
        if (m_utc)
            out += 'Z';
        return out;
    }
    // "yyyy-MM-dd?HH:mm:ss.zzz", three more digits for microseconds and a "Z" when present.
    char buf[32];
    // Writes v from its last digit backwards, padded with zeros to width: 7 in two places gives
    // "07". A value wider than width would lose its leading digits.
    const auto yaz = [&buf](size_t at, int v, int width) {
        for (int k = width - 1; k >= 0; --k, v /= 10)
            buf[at + size_t(k)] = char('0' + v % 10);
    };
    yaz(0, y, 4);
    buf[4] = '-';
    yaz(5, mo, 2);
    buf[7] = '-';
    yaz(8, d, 2);
    buf[10] = separator;
    yaz(11, hour(), 2);
    buf[13] = ':';
    yaz(14, minute(), 2);
    buf[16] = ':';
    yaz(17, second(), 2);
    buf[19] = '.';
    yaz(20, millisecond(), 3);
    // The fixed part takes 23 characters; microseconds and "Z" bring it to 27 at most, within the
    // buffer.
    size_t n = 23;
    if (microsecond() != 0) {
        yaz(n, microsecond(), 3);
        n += 3;
    }
    if (m_utc)
        buf[n++] = 'Z';
    return std::string(buf, n);
}

std::string QevDateTime::toIso() const { return format('T'); }
std::string QevDateTime::toSqlText() const { return format(' '); }
