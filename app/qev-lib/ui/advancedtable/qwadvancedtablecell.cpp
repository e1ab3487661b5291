#include "qwadvancedtablecell.h"

#include "classes/ortak.h"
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
    const Json &v = QwAdvancedTableCell::deger(row, field);
    return v.is_null() ? QStringLiteral("null") : QwAdvancedTableCell::duzMetin(v);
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

QString QwAdvancedTableCell::duzMetin(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: return {};
    case Json::value_t::string: return toQString(value.get_ref<const std::string &>());
    case Json::value_t::number_integer: return QString::number(value.get<qint64>());
    case Json::value_t::number_unsigned: return QString::number(value.get<quint64>());
    default: return toQString(value.dump());
    }
}

const Json &QwAdvancedTableCell::deger(const Json &row, const QString &field)
{
    static const Json yok;
    if (!row.is_object())
        return yok;
    const auto it = row.find(toStd(field));
    return it == row.end() ? yok : *it;
}

QString QwAdvancedTableCell::tarihMetni(const QString &iso, const QString &pattern)
{
    const auto t = QevDateTime::fromIso(iso.trimmed().toStdString());
    if (!t)
        return iso;
    return Ortak::formatDatetime(t->toQDateTime(), pattern);
}

QString QwAdvancedTableCell::metin(const QwCell &column, const Json &row)
{
    const Json &v = deger(row, column.dataField);
    switch (column.cellType) {
    case EnmCellType::money: {
        const auto m = Ortak::formatMoney(v);
        return m ? *m : Ortak::formatMoney(0.0);
    }
    case EnmCellType::dateTime:
        return tarihMetni(v.is_null() ? QStringLiteral("1970-01-01") : duzMetin(v), desen(column));
    case EnmCellType::string:
    case EnmCellType::numeric: break;
    }
    return duzMetin(v);
}

QwAdvancedTableCell::QwAdvancedTableCell(const QwCell &column, const Json &row, QWidget *parent) : QFrame(parent)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(dolgu, dolgu, dolgu, dolgu);
    if (column.cellBuilder)
        m_icerik = column.cellBuilder(row);
    if (!m_icerik) {
        m_etiket = new QLabel(metin(column, row));
        m_etiket->setObjectName(QStringLiteral("hucreMetni"));
        m_icerik = m_etiket;
    }
    l->addWidget(m_icerik);
    setFixedWidth(int(std::lround(column.drawnWidth)));
}
