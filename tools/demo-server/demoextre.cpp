#include "demoextre.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QDate>
#include <map>

namespace {

using Demo::basarili;
using Demo::hata;

std::string gun(int gunOnce) { return toStd(QDate::currentDate().addDays(-gunOnce).toString(Qt::ISODate)) + "T00:00:00"; }

// One movement of a statement.
struct Hareket
{
    int gunOnce;
    const char *fisNo;
    const char *islem;
    const char *aciklama;
    int trCode;
    qint64 kaynak;
    double borc, alacak;
    int paraBirimi = 0;     // 0: the local currency
    double dovizBorc = 0, dovizAlacak = 0;
    int vadeGun = -1;       // a payment-plan date, days from the movement; -1: none
};

Json satir(const Hareket &h)
{
    Json plan = Json::array();
    if (h.vadeGun >= 0)
        plan.push_back(Json{{"DATE_", gun(h.gunOnce - h.vadeGun)}, {"TOTAL", h.borc}});
    return Json{{"DATE_", h.gunOnce < 0 ? Json("2021-12-20T00:00:00") : Json(gun(h.gunOnce))},
                {"TRANNO", h.fisNo},
                {"ISLEM_ADI", h.islem},
                {"LINEEXP", h.aciklama},
                {"TRCODE", h.trCode},
                {"SOURCEFREF", h.kaynak},
                {"DEBIT", h.borc},
                {"CREDIT", h.alacak},
                {"DEBIT_CUR", h.paraBirimi ? h.dovizBorc : h.borc},
                {"CREDIT_CUR", h.paraBirimi ? h.dovizAlacak : h.alacak},
                {"TRCURR", h.paraBirimi},
                {"PAYTRANS_JSON", plan.dump()}};
}

// The statement of a customer: the first sample customer trades in two currencies.
Json extre(qint64 cari)
{
    std::vector<Hareket> l = {
        {-1, "ACL-0001", "Açılış Fişi", "Devir bakiyesi", 14, 0, 2000, 0},
        {150, "FAT-000101", "Toptan Satış Faturası", "", 38, 9001, 12136, 0, 0, 0, 0, 30},
        {140, "000123", "Nakit Tahsilat", "Merkez kasa", 1, 0, 0, 5000},
        {120, "CS-0007", "Çek Girişi", "2 adet çek", 61, 7001, 0, 4000},
        {95, "SIP-ERP-0001", "Sipariş", "Haftalık sipariş", -1, 80001, 0, 0},
        {90, "FAT-000117", "Toptan Satış İade Faturası", "Hasarlı ürün iadesi", 33, 9002, 0, 750},
        {60, "IRS-ERP-0001", "Sevk İrsaliyesi", "", 8, 82001, 0, 0},
        {45, "KK-000031", "Kredi Kartı Fişi", "POS 1", 70, 0, 0, 1200},
        {20, "FAT-000140", "Toptan Satış Faturası", "", 38, 9003, 12136, 0, 0, 0, 0, 45}};
    if (cari == 501) {
        l.push_back({75, "FAT-D00012", "Toptan Satış Faturası", "İthal ürün", 38, 9004, 34320, 0, 1, 1000, 0, 60});
        l.push_back({30, "HVL-000008", "Gelen Havale", "Dolar havale", 20, 0, 0, 17160, 1, 0, 500});
    }
    Json rows = Json::array();
    for (const Hareket &h : l)
        rows.push_back(satir(h));
    return rows;
}

// The monthly debit and credit of the accounting movements.
Json yillikRapor(qint64 cari)
{
    std::map<std::pair<int, int>, std::pair<double, double>> aylar;
    for (const Json &r : extre(cari)) {
        if (Demo::tamsayi(r, "TRCODE", 0) <= 0)
            continue;
        const QDate d = QDate::fromString(Demo::metin(r, "DATE_").left(10), Qt::ISODate);
        auto &a = aylar[{d.year(), d.month()}];
        a.first += Demo::sayi(r, "DEBIT");
        a.second += Demo::sayi(r, "CREDIT");
    }
    Json l = Json::array();
    for (const auto &[ay, t] : aylar)
        l.push_back(Json{{"YEAR_", ay.first}, {"MONTH_", ay.second}, {"DEBIT", t.first}, {"CREDIT", t.second}});
    return l;
}

Json kalem(const char *kod, const char *ad, double miktar, const char *birim, double fiyat, double net, double kdv,
           int kdvDahil, int satirTuru = 0, double kur = 1, const char *doviz = "TL")
{
    Json k{{"CODE", kod},      {"IS_DEFINITION", ad}, {"AMOUNT", miktar},   {"UNIT_NAME", birim},
           {"PRICE", fiyat},   {"LINENET", net},      {"VAT", kdv},         {"VATINC", kdvDahil},
           {"TRRATE", kur},    {"LINETYPE", satirTuru}, {"DOVIZ", doviz}};
    if (satirTuru == 2) {
        k.erase("IS_DEFINITION");
        k.erase("UNIT_NAME");
    }
    return k;
}

Json fatura(qint64 id)
{
    Json hareketler = Json::array();
    double brut = 0, indirim = 0, kdv = 0, net = 0, trnet = 0;
    int para = 0;
    if (id == 9004) {
        para = 1;
        hareketler.push_back(kalem("1005", "İthal Zeytinyağı 5 L", 100, "Adet", 343.2, 34320, 0, 0, 0, 34.32, "USD"));
        brut = net = 34320;
        trnet = 1000;
    } else if (id == 9002) {
        hareketler.push_back(kalem("1002", "Filtre Kahve 500 g", 5, "Paket", 150, 625, 20, 1));
        brut = 625;
        kdv = 125;
        net = 750;
    } else {
        hareketler.push_back(kalem("1001", "Siyah Çay 1 kg", 40, "Paket", 180, 6480, 20, 0));
        hareketler.push_back(kalem("1003", "Toz Şeker 5 kg", 20, "Çuval", 236, 4290.91, 10, 1));
        hareketler.push_back(kalem("", "", 0, "", 0, 300, 20, 0, 2));
        brut = 7200 + 4290.91;
        indirim = 720 + 300;
        kdv = 1296 + 429.09 - 60;
        net = 6480 + 4290.91 - 300 + kdv;
        trnet = net;
    }
    Json f{{"FICHENO", "FAT-" + std::to_string(id)}, {"DATE_", gun(30)},   {"TRCURR", para},
           {"GROSSTOTAL", brut},                      {"TOTALDISCOUNTS", indirim}, {"TOTALVAT", kdv},
           {"NETTOTAL", net},                         {"TRNET", trnet}};
    return Json{{"FATURA", f}, {"HAREKETLER", hareketler}};
}

} // namespace

void DemoExtre::kur(DemoSunucu &s)
{
    s.ekle("/Musteri/CariExtre", "POST", true, [](const DemoSunucu::Istek &i) {
        const auto cari = Demo::tamsayi(i.alan(QStringLiteral("logo_cari_id")));
        if (!cari)
            return hata(QStringLiteral("logo_cari_id gerekli."));
        return basarili(extre(*cari));
    });
    s.ekle("/Musteri/CariYillikRapor", "POST", true, [](const DemoSunucu::Istek &i) {
        const auto cari = Demo::tamsayi(i.alan(QStringLiteral("cari_id")));
        if (!cari || !i.alanVar(QStringLiteral("specode2")))
            return hata(QStringLiteral("cari_id ve specode2 gerekli."));
        return basarili(yillikRapor(*cari));
    });
    s.ekle("/Malzeme/StokHareket_FaturaID", "POST", true, [](const DemoSunucu::Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("fatura_id")));
        if (!id)
            return hata(QStringLiteral("fatura_id gerekli."));
        return basarili(fatura(*id));
    });
    s.ekle("/Raporlar/CekSenetHareketleri_ByRollRef", "POST", true, [](const DemoSunucu::Istek &i) {
        if (!Demo::tamsayi(i.alan(QStringLiteral("rollref"))))
            return hata(QStringLiteral("rollref gerekli."));
        auto cek = [](const char *durum, int vade, const char *portfoy, const char *seri, const char *sahibi, double tutar) {
            return Json{{"TURU", "Müşteri Çeki"}, {"DURUM", durum},   {"DUEDATE", gun(-vade)}, {"PORTFOYNO", portfoy},
                        {"NEWSERINO", seri},      {"OWING", sahibi},  {"AMOUNT", tutar}};
        };
        return basarili(Json::array({cek("Portföyde", 30, "000145", "0012345", "Kaya Market Ltd. Şti.", 2500),
                                     cek("Tahsilde", 60, "000146", "0012346", "Kaya Market Ltd. Şti.", 1500)}));
    });
}
