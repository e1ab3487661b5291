/*
 * Turns one value of a row into the text the table shows, and builds the widget that holds that
 * text or the column's own component. metin is the centre: a column's text function comes first,
 * then the cell type decides, with dates going through desen and tarihMetni. sayisalTarih writes
 * purely numeric date patterns directly and hands the others back for locale formatting. The
 * pattern table supplies the default patterns, and the GroupItemModel keys use the same field
 * lookup and plain text as the cells.
 */
#include "qwadvancedtablecell.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "groupitemmodel.h"
#include "qwcell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <cmath>
#include <optional>

const std::vector<CellFormat> &cellFormats()
{
    static const std::vector<CellFormat> tablo = [] {
        std::vector<CellFormat> t;
        const auto ekle = [&t](EnmCellType tur, const char *desen) {
            t.push_back({QString::fromLatin1(desen), QString::fromLatin1(desen), tur});
        };
        // getCellFormat takes the first entry of a type, so the order here decides the defaults:
        // ",##0.##" for money and "dd/MM/yyyy" for dates. A new pattern belongs below those two.
        ekle(EnmCellType::money, ",##0.##");
        ekle(EnmCellType::money, ",##0.#");
        ekle(EnmCellType::money, ",##0.###");
        ekle(EnmCellType::dateTime, "dd/MM/yyyy");
        ekle(EnmCellType::dateTime, "dd/MM/yyyy HH:mm");
        ekle(EnmCellType::dateTime, "dd/MM/yy HH:mm");
        ekle(EnmCellType::dateTime, "dd/MM");
        return t;
    }();
    return tablo;
}

QString GroupItemModel::anahtar(const Json &row, const QString &field)
{
    return degerAnahtari(QevAlan::deger(row, toStd(field)));
}

QString GroupItemModel::degerAnahtari(const Json &v)
{
    return v.is_null() ? QStringLiteral("null") : QevAlan::jsonMetni(v);
}

QString QwAdvancedTableCell::getCellFormat(EnmCellType type)
{
    for (const CellFormat &f : cellFormats())
        if (f.type == type)
            return f.format;
    return {};
}

QString QwAdvancedTableCell::desen(const QwCell &column)
{
    // Only an unset format falls back to the default; one that is set but empty is used as it is.
    return column.format ? *column.format : getCellFormat(column.cellType);
}

namespace {

// Writes a date and time with a pattern of two-digit fields (dd, MM, HH, mm, ss) and a
// four- or two-digit year (yyyy, yy) between plain separators, as the English locale
// writes them ("dd/MM/yyyy HH:mm" and the like); none for any other pattern or a year
// outside 1 to 9999, which go through the locale.
std::optional<QString> sayisalTarih(const QDate &gun, qint64 mikrosaniye, const QString &pattern)
{
    // The year is written as two pairs of digits, so 9999 is the largest that fits. An invalid
    // date has year 0 and is turned away here too.
    const int yil = gun.year();
    if (yil < 1 || yil > 9999)
        return std::nullopt;
    // For example, 45,296,000,000 microseconds are 45296 seconds, which give 12, 34 and 56; the
    // fraction of a second is dropped.
    const qint64 saniye = mikrosaniye / 1000000;
    const int saat = int(saniye / 3600), dakika = int(saniye / 60 % 60), sn = int(saniye % 60);
    // Each run of the pattern writes as many characters as it has itself, so the text fits;
    // truncate at the end cuts off the part left unwritten.
    QString out(pattern.size() + 2, Qt::Uninitialized);
    QChar *yaz = out.data();
    const auto iki = [&yaz](int n) {
        *yaz++ = QLatin1Char(char('0' + n / 10 % 10));
        *yaz++ = QLatin1Char(char('0' + n % 10));
    };
    const QChar *p = pattern.constData(), *son = p + pattern.size();
    while (p < son) {
        const char16_t c = p->unicode();
        const QChar *bas = p;
        // Takes a whole run of one character at a time: "dd/MM" is read as "dd", "/" and "MM".
        while (p < son && p->unicode() == c)
            ++p;
        const qsizetype n = p - bas;
        switch (c) {
        // A run of another length, such as "d" or "MMM", asks for an unpadded number or a name,
        // which only the locale path can write; what was written so far is dropped.
        case u'd': if (n != 2) return std::nullopt; iki(gun.day()); break;
        case u'M': if (n != 2) return std::nullopt; iki(gun.month()); break;
        case u'H': if (n != 2) return std::nullopt; iki(saat); break;
        case u'm': if (n != 2) return std::nullopt; iki(dakika); break;
        case u's': if (n != 2) return std::nullopt; iki(sn); break;
        case u'y':
            if (n == 4) {
                // 2024 is written as 20 and then 24; the short form keeps only the 24.
                iki(yil / 100);
                iki(yil % 100);
            } else if (n == 2) {
                iki(yil % 100);
            } else {
                return std::nullopt;
            }
            break;
        case u'/': case u' ': case u':': case u'.': case u'-': case u',':
            if (yaz - out.constData() + n > out.size())
                return std::nullopt;
            for (qsizetype k = 0; k < n; ++k)
                *yaz++ = QChar(c);
            break;
        default: return std::nullopt;
        }
    }
    out.truncate(yaz - out.constData());
    return out;
}

} // namespace

QString QwAdvancedTableCell::tarihMetni(const QString &iso, const QString &pattern)
{
    const auto t = QevDateTime::fromIso(iso.trimmed().toStdString());
    if (!t)
        return iso;
    // A pattern of date and time fields shows the stored wall time as it is: the moment
    // is made without a zone, which a report of 100,000 dates would otherwise look up for
    // every cell. A pattern that names the zone takes the moment in its zone.
    if (t->isValid() && !pattern.contains(QLatin1Char('t'))) {
        // No text here means the pattern needs the locale, so the same wall time is formatted
        // below, cut to milliseconds.
        if (auto duz = sayisalTarih(t->date(), t->microsecondOfDay(), pattern))
            return *std::move(duz);
        const QTime saat = QTime::fromMSecsSinceStartOfDay(int(t->microsecondOfDay() / 1000));
        return Ortak::formatDatetime(QDateTime(t->date(), saat, Qt::UTC), pattern);
    }
    return Ortak::formatDatetime(t->toQDateTime(), pattern);
}

QString QwAdvancedTableCell::metin(const QwCell &column, const Json &row)
{
    if (column.cellText)
        return column.cellText(row);
    const Json &v = QevAlan::deger(row, toStd(column.dataField));
    switch (column.cellType) {
    case EnmCellType::money: {
        const auto m = Ortak::formatMoney(v);
        // No amount could be made of the value, so zero goes through the same formatting and keeps
        // the common money form.
        return m ? *m : Ortak::formatMoney(0.0);
    }
    case EnmCellType::dateTime:
        // With the default pattern a missing date shows as 01/01/1970.
        return tarihMetni(v.is_null() ? QStringLiteral("1970-01-01") : QevAlan::jsonMetni(v), desen(column));
    case EnmCellType::string:
    case EnmCellType::numeric: break;
    }
    return QevAlan::jsonMetni(v);
}

QwAdvancedTableCell::QwAdvancedTableCell(const QwCell &column, const Json &row, QWidget *parent) : QFrame(parent)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(dolgu, dolgu, dolgu, dolgu);
    if (column.cellBuilder)
        m_icerik = column.cellBuilder(row);
    // Also reached when a builder returns null, so the cell always has content; label() is
    // non-null only on this path.
    if (!m_icerik) {
        m_etiket = new QLabel(metin(column, row));
        // Without this the label would guess the format, and a value holding markup would be
        // rendered instead of shown.
        m_etiket->setTextFormat(Qt::PlainText);
        m_etiket->setObjectName(QStringLiteral("hucreMetni"));
        m_icerik = m_etiket;
    }
    // The layout makes the content a child of the cell, so it is deleted with it.
    l->addWidget(m_icerik);
    setFixedWidth(int(std::lround(column.drawnWidth)));
}
