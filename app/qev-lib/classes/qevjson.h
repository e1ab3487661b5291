#pragma once
// The one dynamic value of the system: rows, server maps, settings and messages.
//
// `Json` keeps keys in insertion order (where clauses, record writers, device frames and
// report columns all show that order), keeps integers apart from reals and null apart
// from a missing key. QVariantMap and QJsonObject sort their keys and lose these
// distinctions, so they are never used for rows or messages. Texts become QString only
// at the screens.
#include <QMetaType>
#include <QString>
#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::ordered_json;
// A value a signal, a QVariant or a test table can carry.
Q_DECLARE_METATYPE(Json)

inline QString toQString(const std::string &s) { return QString::fromStdString(s); }
inline std::string toStd(const QString &s) { return s.toStdString(); }
