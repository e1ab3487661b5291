/*
 * Answers the last purchase cost of item units and a salesman's end-of-day figures from the demo
 * database and a few fixed sums. The category list's route must have its handler before kur runs,
 * because kur copies that handler into a wrapper, and the wrapper calls the copy without testing
 * it. The route handlers keep a reference to the server, so it has to outlive them.
 * gunSonuIslemleri is no route of its own; it builds its reply from the customer records whenever
 * it is called.
 */
#include "demoperakende.h"

#include "democrm.h"
#include "demosunucu.h"
#include "demoyanit.h"

#include <QDateTime>

namespace {

using Demo::metin;
using Demo::sayi;
using Demo::tamsayiAlan;
using Demo::zarf;

// The generic sales price of the item in the unit; 0 when the sample has none.
double satisFiyati(const Json &fiyatlar, qint64 urun, qint64 birim)
{
    // The first price row matching on item, unit and PTYPE 2 wins. A row that lacks one of these
    // keys gives an empty optional, which equals no number, so it is passed over.
    for (const Json &f : fiyatlar)
        if (tamsayiAlan(f, "CARDREF") == urun && tamsayiAlan(f, "UOMREF") == birim && tamsayiAlan(f, "PTYPE") == 2)
            return sayi(f, "PRICE");
    return 0.0;
}

} // namespace

void DemoPerakende::kur(DemoSunucu &s)
{
    // The first category list of a demo file brings the pictures of two items, which the
    // point of sale's tiles show; the other items show the program's "no picture".
    auto &kategoriler = s.m_rotalar[QByteArray("/malzeme/kategorilistesi")];
    // Copied by value before the replacement: a wrapper that read the route's own entry would call
    // itself without end.
    DemoSunucu::Isleyici liste0 = kategoriler.isle;
    kategoriler.isle = [&s, liste0](const DemoSunucu::Istek &i) {
        // The flag is stored in the database, so the pictures are written once per demo file, and
        // a later change to them isn't overwritten by the next list request.
        if (!s.m_db.kayit("perakende_resim", 1)) {
            s.m_db.tekDegerYaz("perakende_resim", true);
            s.m_db.resimYaz(1, 1003, QStringLiteral("v.jpg"), DemoCrm::ornekResim(QStringLiteral("ZY"), QColor(0x55, 0x8B, 0x2F)));
            s.m_db.resimYaz(1, 1005, QStringLiteral("v.jpg"), DemoCrm::ornekResim(QStringLiteral("KH"), QColor(0x02, 0x77, 0xBD)));
        }
        return liste0(i);
    };

    s.ekle("/Malzeme/MalzemeMaaliyetUrunBirimBazli", "POST", true, [&s](const DemoSunucu::Istek &i) {
        // Parsed without exceptions: malformed text gives a discarded value, which is no array and
        // so gets the error reply below.
        const Json refler = Json::parse(toStd(i.alan(QStringLiteral("urunBirimIdListesi"))), nullptr, false);
        if (!refler.is_array())
            return zarf(99, QStringLiteral("urunBirimIdListesi bir liste olmalı."));
        const Json fiyatlar = s.m_db.kayitlar("fiyat");
        Json sonuc = Json::array();
        // The loop goes over the stored units, not the sent references. A reference sent twice
        // therefore gives one row, an unknown one gives none, and the rows follow the record
        // order.
        for (const Json &u : s.m_db.kayitlar("malzeme_birim")) {
            const qint64 ref = tamsayiAlan(u, "LOGICALREF").value_or(-1);
            bool istendi = false;
            for (const Json &r : refler)
                istendi = istendi || (r.is_number_integer() && r.get<qint64>() == ref);
            if (!istendi)
                continue;
            const qint64 urun = tamsayiAlan(u, "ITEMREF").value_or(-1), birim = tamsayiAlan(u, "UNITLINEREF").value_or(-1);
            // The detergent was bought dearer than it sells for.
            const double oran = urun == 1006 ? 1.1 : 0.7;
            // With a sales price of 100 the cost is 110 for item 1006 and 70 for the others; a
            // unit without a price gets 0.
            sonuc.push_back(Json{{"ITEMREF", urun}, {"UNITLINEREF", birim}, {"ITEMUNITREF", ref},
                                 {"SON_SATIN_ALMA_FIYAT", satisFiyati(fiyatlar, urun, birim) * oran}});
        }
        return zarf(1, QString(), std::move(sonuc));
    });

    s.ekle("/Raporlar/SatisElemaniGunSonu", "POST", true, [&s](const DemoSunucu::Istek &i) {
        if (!i.alanVar(QStringLiteral("tarih1")) || !i.alanVar(QStringLiteral("satis_elemani_id")))
            return zarf(99, QStringLiteral("tarih1 ve satis_elemani_id gerekli."));
        const qint64 eleman = Demo::tamsayi(i.alan(QStringLiteral("satis_elemani_id"))).value_or(-1);
        // This name stays when no salesman record has the id, as with an unreadable id, which
        // became -1.
        QString ad = QStringLiteral("Kasa");
        for (const Json &e : s.m_db.kayitlar("satis_eleman"))
            if (tamsayiAlan(e, "LOGICALREF") == eleman)
                ad = metin(e, "DEFINITION_");
        Json sonuc = Json::array();
        const std::pair<const char *, double> islemler[] = {
            {"Nakit Satış", 1840.50}, {"Kredi Kartı Satış", 2275.00}, {"İade", -120.00}, {"Cari Hesaba Satış", 640.00}};
        for (const auto &[tur, tutar] : islemler)
            sonuc.push_back(Json{{"ISLEM_TIPI", tur}, {"SATIS_ELEMAN_ADI", toStd(ad)}, {"ISLEM_TUTARI", tutar},
                                 {"SATIS_ELEMAN_ID", eleman}});
        return zarf(1, QString(), std::move(sonuc));
    });

}

RestReply DemoPerakende::gunSonuIslemleri(DemoSunucu &s, const QString &aranan)
{
    const QString bugun = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString a = aranan.trimmed().toLower();
    Json sonuc = Json::array();
    struct Islem
    {
        const char *ad;
        int trCode;
        int doviz;
        double tutar;
    };
    const Islem islemler[] = {{"Satış Faturası", 1, 160, 1250.0}, {"Satış Faturası", 1, 1, 40.0},
                              {"Satış İade Faturası", 2, 160, -180.0}, {"Nakit Tahsilat", 850, 160, 900.0},
                              {"Sipariş", 7, 160, 610.0}};
    int no = 0;
    for (const Json &c : s.m_db.kayitlar("cari")) {
        const QString unvan = metin(c, "DEFINITION_");
        if (!a.isEmpty() && !unvan.toLower().contains(a))
            continue;
        for (const Islem &i : islemler) {
            // The counter runs on across customers, so the dropped operations differ. The first
            // customer takes 0 to 4 and loses number 2, leaving four rows; the second takes 5 to 9
            // and loses 5 and 8, leaving three.
            if ((no++ % 3) == 2)
                continue;
            sonuc.push_back(Json{{"ISLEM_ADI", i.ad}, {"CL_DEFINITION", toStd(unvan)}, {"AMOUNT", i.tutar},
                                 {"TRCODE", i.trCode}, {"TRCURR", i.doviz}, {"DATE_", toStd(bugun) + "T10:00:00"}});
        }
        // Tested after a whole customer, so nobody's operations are cut short. The row count goes
        // 4, 7, 10, 14, and a fifth customer brings it to 17, which ends the loop.
        if (sonuc.size() > 14)
            break;
    }
    return zarf(1, QString(), std::move(sonuc));
}
