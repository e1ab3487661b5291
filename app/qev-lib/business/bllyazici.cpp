#include "bllyazici.h"

#include <QUuid>

namespace {

BllYazici::Yazdirici &yazdirici()
{
    static BllYazici::Yazdirici y;
    return y;
}

std::string guidBasi(int n)
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(n).toStdString();
}

} // namespace

void BllYazici::setYazdirici(Yazdirici y) { yazdirici() = std::move(y); }

bool BllYazici::yazdirabilir() { return bool(yazdirici()); }

QCoro::Task<void> BllYazici::yazdir(QObject *context, qint64 belgeId, YazdirArgs args)
{
    // A copy: the printer may be replaced while this job runs.
    const Yazdirici y = yazdirici();
    if (!y)
        co_return;
    co_await y(context, belgeId, std::move(args));
}

Json BllYazici::tanimsizFisOlustur(const M_CLCARD &cari)
{
    Json fis = Json::object();
    fis["FICHENO"] = "Temp-" + guidBasi(7);
    fis["DOCODE"] = "Temp-" + guidBasi(3);
    for (const char *k : {"GENEXP1", "GENEXP2", "GENEXP3", "GENEXP4"})
        fis[k] = "";
    fis["CLCARD_DEFINITION"] = cari.get("DEFINITION_");
    fis["CLCARD_DEFINITION2"] = cari.get("DEFINITION2");
    for (const char *k : {"ADDR1", "ADDR2", "TELNRS1", "TELNRS2", "TOWN", "CITY", "FAXNR", "TAXOFFICE", "TAXNR",
                          "TCKNO", "EMAILADDR"})
        fis[k] = cari.get(k);
    return fis;
}
