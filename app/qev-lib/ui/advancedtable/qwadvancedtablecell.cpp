#include "qwadvancedtablecell.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "groupitemmodel.h"
#include "qwcell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

const std::vector<CellFormat> &cellFormats()
{
    static const std::vector<CellFormat> tablo = [] {
        std::vector<CellFormat> t;
        const auto ekle = [&t](EnmCellType tur, const char *desen) {
            t.push_back({QString::fromLatin1(desen), QString::fromLatin1(desen), tur});
        };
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
    return column.format ? *column.format : getCellFormat(column.cellType);
}

QString QwAdvancedTableCell::tarihMetni(const QString &iso, const QString &pattern)
{
    const auto t = QevDateTime::fromIso(iso.trimmed().toStdString());
    if (!t)
        return iso;
    // A pattern of date and time fields shows the stored wall time as it is: the moment
    // is made without a zone, which a report of 100,000 dates would otherwise look up for
    // every cell. A pattern that names the zone takes the moment in its zone.
    if (t->isValid() && !pattern.contains(QLatin1Char('t'))) {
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
        return m ? *m : Ortak::formatMoney(0.0);
    }
    case EnmCellType::dateTime:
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
    if (!m_icerik) {
        m_etiket = new QLabel(metin(column, row));
        m_etiket->setTextFormat(Qt::PlainText);
        m_etiket->setObjectName(QStringLiteral("hucreMetni"));
        m_icerik = m_etiket;
    }
    l->addWidget(m_icerik);
    setFixedWidth(int(std::lround(column.drawnWidth)));
}
