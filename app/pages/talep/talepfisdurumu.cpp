/*
 * Builds the default header of a new request slip and answers questions about the slip being
 * edited: whether it or one of its lines has a server reference, where a line stands, and what the
 * lines add up to. The lookups read the header and the lines as they stand at the call. The total
 * is a stored value, so fiyatHesapla() has to run again after the lines change.
 */
#include "talepfisdurumu.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"

Json TalepFisDurumu::yeniBaslik(const QString &an)
{
    const std::string t = toStd(an);
    Json b = Json::object();
    // Any value not above 0 makes sunucuda() answer false, so a fresh header counts as not yet on
    // the server.
    b["LOGICALREF"] = -1;
    b["FICHENO"] = "";
    b["DATE_"] = t;
    b["DOCODE"] = "";
    b["STATUS"] = 0;
    b["SPECODE"] = "";
    b["CYPHCODE"] = "";
    b["SOURCEINDEX"] = 0;
    b["BRANCH"] = 0;
    b["DEPARTMENT"] = 0;
    b["FACTORYNR"] = 0;
    b["SITEID"] = 0;
    b["RECSTATUS"] = 0;
    // The server spells these three so.
    b["ORGLOGICREF"] = 0;
    b["WFSATUS"] = 0;
    b["CAPIBLOCK_CREATEDBY"] = 1;
    b["CAPIBLOCK_CREADEDDATE"] = t;
    b["CAPIBLOCK_CREATEDHOUR"] = 0;
    b["CAPIBLOCK_CREATEDMIN"] = 0;
    b["CAPIBLOCK_CREATEDSEC"] = 0;
    b["CAPIBLOCK_MODIFIEDBY"] = 0;
    b["DEMANDTYPE"] = 0;
    b["DEMANDREF"] = 0;
    b["PRINTCNT"] = 0;
    b["TEXTINC"] = 0;
    b["USERNO"] = 1;
    b["WFLOWCRDREF"] = 0;
    b["PROJECTREF"] = 0;
    b["PERREF"] = 0;
    b["GUID"] = toStd(Ortak::createGuid());
    b["NOTIFYCRDREF"] = 0;
    return b;
}

bool TalepFisDurumu::sunucuda() const { return QevAlan::tamKismi(QevAlan::deger(baslik, "LOGICALREF")).value_or(0) > 0; }

bool TalepFisDurumu::sunucuda(const M_TALEP_FIS_HAREKET &satir) { return satir.getInt("LOGICALREF").value_or(0) >= 1; }

int TalepFisDurumu::yeri(const M_TALEP_FIS_HAREKET &satir) const
{
    const bool ref = sunucuda(satir);
    const Json &anahtar = satir.get(ref ? "LOGICALREF" : "GUID");
    // Without this, a line that lacks its key would match the first other line lacking it.
    if (anahtar.is_null())
        return -1;
    for (size_t i = 0; i < satirlar.size(); ++i)
        if (satirlar[i].get(ref ? "LOGICALREF" : "GUID") == anahtar)
            return int(i);
    return -1;
}

void TalepFisDurumu::fiyatHesapla()
{
    double t = 0;
    // AMOUNT 2 at PRICE 10.5 plus a line of PRICE 4 without AMOUNT gives 21 + 4 = 25.
    for (const M_TALEP_FIS_HAREKET &s : satirlar)
        t += s.getReal("AMOUNT").value_or(1.0) * s.getReal("PRICE").value_or(0.0);
    toplam = t;
}

Json TalepFisDurumu::satirlarJson() const
{
    Json j = Json::array();
    for (const M_TALEP_FIS_HAREKET &s : satirlar)
        j.push_back(s.toJson());
    return j;
}

bool TalepFisDurumu::aramaSecenegi(const char *anahtar) const
{
    return QevAlan::bayrak(aramaParametreleri, anahtar).value_or(false);
}
