#pragma once
// Checks that the rows the demo server sends fit the client's local table: every key is a
// column of the table (its own or a common column) and every value is of the column's kind,
// so nothing the sample company carries is silently dropped or refused by the client.
#include "classes/qevjson.h"
#include "classes/qevrecordcatalog.h"

#include <QString>
#include <QStringList>
#include <set>
#include <string>

// Empty when every row fits; otherwise the first misfits, one per line.
inline QString kolonlariDenetle(const Json &satirlar, const std::string &tablo,
                                const std::set<std::string> &atlanacaklar = {})
{
    const RecordSchema *sema = RecordCatalog::find(tablo);
    if (!sema)
        return QStringLiteral("%1 tablosu kayıtlı değil").arg(toQString(tablo));
    if (!satirlar.is_array() || satirlar.empty())
        return QStringLiteral("%1: satır yok").arg(toQString(tablo));
    QStringList hatalar;
    for (const Json &satir : satirlar) {
        if (!satir.is_object()) {
            hatalar << QStringLiteral("bir satır nesne değil");
            continue;
        }
        for (const auto &kv : satir.items()) {
            if (atlanacaklar.count(kv.key()) || kv.value().is_null())
                continue;
            std::optional<FieldKind> tur;
            for (const RecordColumn &c : sema->columns())
                if (c.inText() && c.name == kv.key())
                    tur = c.kind;
            for (const auto &[ad, sqlTuru] : RecordSchema::commonColumns())
                if (!tur && ad == kv.key())
                    tur = RecordSchema::kindOfSqlType(sqlTuru);
            if (!tur) {
                hatalar << QStringLiteral("%1.%2 tabloda yok").arg(toQString(tablo), toQString(kv.key()));
                continue;
            }
            Json out;
            QString neden;
            if (!RecordSchema::convert(*tur, kv.value(), &out, &neden))
                hatalar << QStringLiteral("%1.%2 = %3: %4")
                               .arg(toQString(tablo), toQString(kv.key()), toQString(kv.value().dump()), neden);
        }
        if (hatalar.size() > 5)
            break;
    }
    return hatalar.join(QLatin1Char('\n'));
}
