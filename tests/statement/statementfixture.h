#pragma once
// The statement of the tests: the rows as the customer statement hands them over (the
// local currency already put in for a missing one), in three currencies of which two are
// stored on this machine.
#include "business/bllcarikart.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevjson.h"
#include "classes/qevsatirdeposu.h"
#include "qevtestdialogservice.h"
#include "screens/screensfixture.h"

#include <QDateTime>
#include <QLabel>
#include <QWidget>
#include <memory>

namespace extre {

inline const QDateTime kSimdi(QDate(2025, 6, 15), QTime(14, 30));
inline std::function<QDateTime()> saat() { return [] { return kSimdi; }; }
inline QString yol(const char *p) { return QStringLiteral("/api") + QString::fromLatin1(p); }

inline Json satir(const char *tarih, const char *fisNo, int trCode, double borc, double alacak, int para = 160)
{
    Json r{{"TRANNO", fisNo}, {"ISLEM_ADI", "İşlem " + std::string(fisNo)}, {"LINEEXP", ""},
           {"TRCODE", trCode}, {"SOURCEFREF", 0},  {"DEBIT", borc},      {"CREDIT", alacak},
           {"DEBIT_CUR", borc}, {"CREDIT_CUR", alacak}, {"TRCURR", para}, {"DEBIT_CURSTR", "0.0"},
           {"CREDIT_CURSTR", "0.0"}, {"PAYTRANS_JSON", "[]"}};
    if (tarih)
        r["DATE_"] = tarih;
    return r;
}

// Seven movements: an opening before 2022, a local invoice, an order (not an accounting
// movement), a collection, a dollar invoice, a dollar remittance without a date and a euro
// invoice (euro is not stored here).
inline Json ornekSatirlar()
{
    Json l = Json::array();
    l.push_back(satir("2021-12-20T00:00:00", "A-1", 14, 100, 0));
    Json f = satir("2024-03-01T00:00:00", "F-1", 38, 500, 0);
    f["SOURCEFREF"] = 9001;
    f["LINEEXP"] = "Mart faturası";
    f["PAYTRANS_JSON"] = R"([{"DATE_":"2024-04-15T00:00:00","TOTAL":500}])";
    l.push_back(f);
    Json s = satir("2024-03-05T00:00:00", "S-1", -1, 0, 0);
    s["SOURCEFREF"] = 5001;
    l.push_back(s);
    l.push_back(satir("2024-04-01T00:00:00", "T-1", 1, 0, 200));
    Json d = satir("2024-05-01T00:00:00", "D-1", 38, 3432, 0, 1);
    d["DEBIT_CUR"] = 100.0;
    d["DEBIT_CURSTR"] = "100,00 $";
    l.push_back(d);
    Json h = satir(nullptr, "H-1", 20, 0, 1716, 1);
    h["CREDIT_CUR"] = 50.0;
    h["CREDIT_CURSTR"] = "50,00 $";
    l.push_back(h);
    Json e = satir("2024-06-01T00:00:00", "E-1", 38, 10, 0, 20);
    e["DEBIT_CUR"] = 0.25;
    l.push_back(e);
    return l;
}

inline Json toplam(const char *kisaltma, const char *simge, double borc, double alacak)
{
    return Json{{"DovizKisaltma", kisaltma}, {"DovizSimge", simge}, {"Borc", borc}, {"Alacak", alacak},
                {"ToplamBakiye", std::fabs(alacak - borc)}, {"BorcAlacakBilgi", alacak - borc >= 0 ? "(A)" : "(B)"}};
}

// The statement with one totals entry per currency and the grand total (`birPara`: only
// the local currency's entry, so no choice is offered), over the given rows.
inline std::shared_ptr<CariExtre> ornekExtre(bool birPara = false, const Json &satirlar = ornekSatirlar())
{
    Json t = Json::array({toplam("TL", "₺", 610, 200)});
    if (!birPara) {
        t.push_back(toplam("USD", "$", 100, 50));
        t.push_back(toplam("TL", "₺", 4042, 1916));
    }
    return std::make_shared<CariExtre>(CariExtre::haritadan(Json{{"Toplamlar", t}, {"ExtreListesi", satirlar}}));
}

// A field of a statement row as its value (null when the row has none); `var` tells
// whether it has one.
inline Json alan(const CariExtre &e, size_t satir, const char *ad)
{
    return e.ExtreListesi->deger(satir, e.ExtreListesi->sutun(ad));
}
inline bool var(const CariExtre &e, size_t satir, const char *ad)
{
    return e.ExtreListesi->hucre(satir, e.ExtreListesi->sutun(ad)).var();
}

inline bool dovizleriKaydet()
{
    return ekran::satirEkle("M_CURRENCY_TYPE", Json{{"ID", 1}, {"DovizTipi", 160}, {"DovizAdi", "Türk Lirası"},
                                                     {"DovizKisaltma", "TL"}, {"DovizSimge", "₺"}})
           && ekran::satirEkle("M_CURRENCY_TYPE", Json{{"ID", 2}, {"DovizTipi", 1}, {"DovizAdi", "Amerikan Doları"},
                                                        {"DovizKisaltma", "USD"}, {"DovizSimge", "$"}});
}

inline Json kartHaritasi()
{
    return Json{{"LOGICALREF", 501},       {"CODE", "120.01"},   {"DEFINITION_", "Kaya <Market> & Oğulları"},
                {"TAXOFFICE", "Çankaya"}, {"TAXNR", ""},        {"TCKNO", "11111111110"},
                {"CREATED_DATE", "2015-01-01T00:00:00.000"}};
}

inline QString metin(const QWidget *w, const char *ad)
{
    auto *l = w->findChild<QLabel *>(QString::fromLatin1(ad));
    return l ? l->text() : QStringLiteral("<yok>");
}

} // namespace extre
