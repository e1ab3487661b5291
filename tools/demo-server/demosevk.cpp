// The demo server's warehouse-transfer requests: the open request lines of fulfilment
// type 2 ("/Belge/TalepListele") over a few sample slips of today, and the transfer
// ("/Belge/DepoTransferi"), which after the main server's answer raises the met quantity
// (MEETAMNT) of the request lines its lines name (DEMAND_LINE_REF) and marks a line met
// (STATUS 3) once nothing of it is open. The lines are kept in the demo file.
#include "demosunucu.h"
#include "demoyanit.h"

#include <QDate>

namespace {

constexpr const char *kTalepVarlik = "sevk_talep_satirlari";

// A request line of a sample item in one of its units (as the item list has them).
Json talepSatiri(qint64 no, const char *fisNo, const std::string &tarih, qint64 urun, qint64 birim, const char *birimAdi,
                 const char *ad, double miktar, double karsilanan, int durum, const char *raf)
{
    return Json{{"LOGICALREF", no},         {"FICHENO", fisNo},          {"DATE_", tarih},
                {"ITEMREF", urun},          {"UOMREF", birim},           {"AMOUNT", miktar},
                {"MEETAMNT", karsilanan},   {"STATUS", durum},           {"MEETTYPE", 2},
                {"STOCK_NAME", ad},         {"UNITLINE_NAME", birimAdi},   {"MEET_WAREHOUSE", "Merkez Depo"},
                {"TALEP_EDEN_AMBAR", "Şube Depo"}, {"RAF_BILGISI", raf}, {"SOURCEINDEX", 0},
                {"DF_SOURCEINDEX", 1}};
}

// Two slips to meet (one open, one half met) and one met.
Json ornekTalepSatirlari()
{
    const std::string bugun = QDate::currentDate().toString(Qt::ISODate).toStdString();
    return Json::array(
        {talepSatiri(9001, "ATR000001", bugun + " 09:30:00.000", 1001, 1, "Adet", "Rize Çayı 1000 gr", 10, 0, 1, "A-01"),
         talepSatiri(9002, "ATR000001", bugun + " 09:30:00.000", 1002, 1, "Adet", "Türk Kahvesi 100 gr", 24, 0, 1, ""),
         talepSatiri(9003, "ATR000002", bugun + " 13:10:00.000", 1001, 1, "Adet", "Rize Çayı 1000 gr", 6, 3, 2, "A-01"),
         talepSatiri(9004, "ATR000002", bugun + " 13:10:00.000", 1003, 4, "Litre", "Sızma Zeytinyağı", 4, 4, 3, "C-07")});
}

} // namespace

void DemoSunucu::sevkRotalariKur()
{
    auto oku = [this] {
        const std::optional<Json> d = m_db.kayit(kTalepVarlik, 1);
        return d && d->is_array() ? *d : ornekTalepSatirlari();
    };
    auto yaz = [this](const Json &d) { m_db.tekDegerYaz(kTalepVarlik, d); };

    ekle("/Belge/TalepListele", "POST", true, [oku](const Istek &i) {
        const std::string t1 = toStd(i.alan(QStringLiteral("tarih1"))).substr(0, 10);
        const std::string t2 = toStd(i.alan(QStringLiteral("tarih2"))).substr(0, 10);
        if (t1.size() != 10 || t2.size() != 10)
            return Demo::zarf(99, QString::fromUtf8("tarih1 ve tarih2 birer tarih olmalı."));
        const auto tur = Demo::tamsayi(i.alan(QStringLiteral("karsilamaTuru")));
        const QString aranan = i.alan(QStringLiteral("aranan")).toLower();
        Json liste = Json::array();
        for (const Json &s : oku()) {
            const std::string g = toStd(Demo::metin(s, "DATE_")).substr(0, 10);
            if (g < t1 || g > t2 || (tur && Demo::tamsayi(s, "MEETTYPE", -1) != *tur))
                continue;
            if (!aranan.isEmpty() && !Demo::metin(s, "STOCK_NAME").toLower().contains(aranan) &&
                !Demo::metin(s, "FICHENO").toLower().contains(aranan))
                continue;
            liste.push_back(s);
        }
        return Demo::basarili(std::move(liste));
    });

    // The transfer as the main server takes it; then the requests it meets.
    ekle("/Belge/DepoTransferi", "POST", true, [this, oku, yaz](const Istek &i) {
        RestReply r = depoTransferi(i);
        const Json yanit = Json::parse(r.body.toStdString(), nullptr, false);
        if (Demo::tamsayi(yanit, "Sonuc", 0) != 1)
            return r;
        const auto belgeler = Demo::jsonAlan(i.alan(QStringLiteral("eklenecek_siparisler")));
        if (!belgeler || !belgeler->is_array() || belgeler->empty())
            return r;
        const Json &satirlar = (*belgeler)[0].value("ORDER_DETAILS", Json::array());
        Json talepler = oku();
        bool degisti = false;
        for (const Json &l : satirlar) {
            const qint64 talep = Demo::tamsayi(l, "DEMAND_LINE_REF", 0);
            if (talep <= 0)
                continue;
            for (Json &t : talepler)
                if (Demo::tamsayi(t, "LOGICALREF", 0) == talep) {
                    const double karsilanan = Demo::sayi(t, "MEETAMNT") + Demo::sayi(l, "DEMPEGGEDAMNT", Demo::sayi(l, "AMOUNT"));
                    t["MEETAMNT"] = karsilanan;
                    t["STATUS"] = karsilanan >= Demo::sayi(t, "AMOUNT") ? 3 : 2;
                    degisti = true;
                }
        }
        if (degisti)
            yaz(talepler);
        return r;
    });
}
