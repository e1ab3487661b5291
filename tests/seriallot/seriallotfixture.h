#pragma once
// What the serial/lot and variant pages' tests share: the line windows' machine (real
// database, REST double, translations, shown root navigator), the signed-in user with or
// without a warehouse, and serial/lot rows as the server sends them.
#include "../linedialogs/linedialogsfixture.h"

#include "ui/qwtextcontroller.h"

#include <QSignalSpy>

namespace serilottest {

using namespace satirpencere;

// The signed-in user; `depo` his WAREHOUSE_REF (none: the key is missing).
inline bool kullanici(std::optional<int> depo, int yetkiTuru = 1)
{
    Json u{{"ID", 7}, {"AUTH_ID", yetkiTuru}};
    if (depo)
        u["WAREHOUSE_REF"] = *depo;
    return calistir(QevLocalStorage().setLocalStorageString("personel", toQString(u.dump())));
}

// One serial/lot entry as the server sends it, with a key the page does not know.
inline Json giris(const char *kod, int tur, double giren, double cikan, const char *skt = "2027-01-31")
{
    return Json{{"SERI_LOT_CODE", kod}, {"SLTYPE", tur},          {"EXPDATE", skt},
                {"AMOUNT", giren},      {"CIKAN_MIKTAR", cikan},  {"ITEMREF", 1008},
                {"UOMREF", 1},          {"STOCK_NAME", "Isıtıcı"}, {"SLREF", std::string("R-") + kod}};
}

// Waits for the signal (once) unless it came already.
inline bool bekle(QSignalSpy &spy, int ms = 5000) { return spy.count() > 0 || spy.wait(ms); }

} // namespace serilottest
