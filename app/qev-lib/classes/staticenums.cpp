/*
 * Each overload casts its enumerator to an index into its own name table, which must keep the
 * order of the declaration, and a shared template joins the type name with the member found there.
 */
#include "staticenums.h"

namespace {
template <size_t N>
QString name(const char *type, const char *const (&members)[N], int i)
{
    // An integer past the members, such as 4 for EnmCellType, gives the bare type name.
    if (i < 0 || i >= int(N))
        return QString::fromLatin1(type);
    return QString::fromLatin1(type) + QLatin1Char('.') + QString::fromLatin1(members[i]);
}
} // namespace

QString enumMetni(enmMediaBreakPoints v)
{
    static const char *const m[] = {"xsmall", "small", "medium", "large", "xLarge", "xxLarge"};
    return name("enmMediaBreakPoints", m, int(v));
}

QString enumMetni(EnmCellType v)
{
    static const char *const m[] = {"string", "money", "dateTime", "numeric"};
    return name("EnmCellType", m, int(v));
}

QString enumMetni(EnmSayfaTip v)
{
    static const char *const m[] = {"standart", "tekliSecim", "cokluSecim"};
    return name("EnmSayfaTip", m, int(v));
}

QString enumMetni(enmIslemMenu v)
{
    static const char *const m[] = {"bilgi", "duzenle"};
    return name("enmIslemMenu", m, int(v));
}
