// The demo server's goods delivery slips: the cylinder dispatch notes it has taken in (the
// two documents of one visit share a DOCODE, so one slip per DOCODE) and the cylinder
// depot transfers, listed by day, with the cylinder lines and their gas as the slip
// screens read them.
#include "demosunucu.h"
#include "demoyanit.h"

#include <QDate>
#include <map>

namespace {

using Demo::basarili;
using Demo::metin;
using Demo::tamsayi;
using Demo::zarf;

bool tupVeyaGaz(const Json &satir)
{
    const QString kod = metin(satir, "SPECODE");
    return kod == QLatin1String("TUP") || kod == QLatin1String("GAZ");
}

QDate gunu(const Json &baslik)
{
    QString t = metin(baslik, "DATE_");
    if (t.isEmpty())
        t = metin(baslik, "CAPIBLOCK_CREADEDDATE");
    return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// The slips: per DOCODE the headers and their cylinder lines, in the order stored.
Json DemoSunucu::malTeslimFisleri()
{
    std::map<std::string, Json> fisler;
    std::vector<std::string> sira;
    auto ekleBelge = [&](const Json &b) {
        const Json baslik = b.value("ORDER_FICHE", Json::object());
        const Json satirlar = b.value("ORDER_DETAILS", Json::array());
        const qint64 tr = tamsayi(baslik, "TRCODE", 0);
        bool tup = false;
        for (const Json &s : satirlar)
            tup = tup || tupVeyaGaz(s);
        if (!tup || (tr != 25 && tamsayi(baslik, "M_TYPE", 0) != 3))
            return;
        const std::string kod = toStd(metin(baslik, "DOCODE"));
        auto [it, yeni] = fisler.try_emplace(kod, Json::object());
        Json &f = it->second;
        if (yeni) {
            sira.push_back(kod);
            f["DOCODE"] = kod;
            f["TRCODE"] = tr;
            f["CARIUNVAN"] = "";
            f["TARIH"] = toStd(gunu(baslik).toString(Qt::ISODate));
            f["DETAYLAR"] = Json::array();
            for (const Json &c : m_db.kayitlar("cari"))
                if (tamsayi(c, "LOGICALREF", -2) == tamsayi(baslik, "CLIENTREF", -3))
                    f["CARIUNVAN"] = toStd(metin(c, "DEFINITION_"));
        }
        for (Json s : satirlar) {
            s["FICHENO"] = baslik.value("FICHENO", Json(""));
            s["CAPIBLOCK_CREADEDDATE"] = baslik.value("DATE_", Json());
            s["SOURCEINDEX"] = tr == 25 ? baslik.value("KAYNAK_DEPO", Json(-1)) : baslik.value("SOURCEINDEX", Json(-1));
            s["DESTINDEX"] = baslik.value("HEDEF_DEPO", Json(-1));
            s["HEADER_TRCODE"] = tr;
            f["DETAYLAR"].push_back(std::move(s));
        }
    };
    for (const Json &b : m_db.belgelerModul(3))
        ekleBelge(b);
    for (const Json &b : m_db.belgelerModul(99))
        ekleBelge(b);
    Json liste = Json::array();
    for (const std::string &k : sira)
        liste.push_back(fisler[k]);
    return liste;
}

void DemoSunucu::dolumRotalariniKur()
{
    ekle("/NivroBelge/MalTeslimFisleriFisBazli", "POST", true, [this](const Istek &i) {
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), QStringLiteral("yyyy-MM-dd"));
        const QDate son = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), QStringLiteral("yyyy-MM-dd"));
        const auto tur = tamsayi(i.alan(QStringLiteral("islemTuru")));
        if (!bas.isValid() || !son.isValid() || !tur)
            return zarf(99, QStringLiteral("tarih1, tarih2 (yyyy-MM-dd) ve islemTuru okunamadı."));
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        Json liste = Json::array();
        for (Json f : malTeslimFisleri()) {
            const QDate gun = QDate::fromString(metin(f, "TARIH"), Qt::ISODate);
            if (gun.isValid() && (gun < bas || gun > son))
                continue;
            if (*tur == 2 && tamsayi(f, "TRCODE", 0) != 25)
                continue;
            if (!aranan.isEmpty() && !metin(f, "DOCODE").contains(aranan, Qt::CaseInsensitive)
                && !metin(f, "CARIUNVAN").contains(aranan, Qt::CaseInsensitive))
                continue;
            f.erase("TARIH");
            liste.push_back(std::move(f));
        }
        return basarili(std::move(liste));
    });
    // A slip's cylinders, each with its gas lines as GAZ_HAREKET_JSON.
    ekle("/NivroBelge/MalTeslimFisDetaylariFisBazliMusteriGirisCikis", "POST", true, [this](const Istek &i) {
        const QString kod = i.alan(QStringLiteral("docode"));
        Json satirlar = Json::array();
        for (const Json &f : malTeslimFisleri()) {
            if (metin(f, "DOCODE") != kod)
                continue;
            const Json &tum = f["DETAYLAR"];
            for (const Json &s : tum) {
                if (metin(s, "SPECODE") != QLatin1String("TUP"))
                    continue;
                Json gazlar = Json::array();
                for (const Json &g : tum)
                    if (metin(g, "SPECODE") == QLatin1String("GAZ") && metin(g, "SPECODE2") == metin(s, "SPECODE2"))
                        gazlar.push_back(Json{{"AMOUNT", g.value("AMOUNT", Json(0.0))},
                                              {"UNIT_NAME", g.value("UNITLINE_NAME", Json(""))},
                                              {"IS_DEFINITION", g.value("STOCK_NAME", Json(""))}});
                Json kart = Json::object();
                for (const Json &k : m_db.kayitlar("tup_kimlik_karti"))
                    if (tamsayi(k, "ID", -2) == tamsayi(s, "TKK_ID", -3))
                        kart = k;
                satirlar.push_back(Json{{"TUP_STOK_ADI", s.value("STOCK_NAME", Json(""))},
                                        {"TUP_STOK_ID", s.value("STOCKREF", Json(-1))},
                                        {"TUP_KIMLIK_KART_ID", s.value("TKK_ID", Json(0))},
                                        {"TUP_SERI", s.value("SPECODE2", Json(""))},
                                        {"TUP_EK_BARKOD", kart.value("EK_BARKOD", Json(""))},
                                        {"TUP_SERI_NO_URETICI", s.value("SERI_NO_URETICI", Json(""))},
                                        {"HAREKET_ADI", s.value("TH_KISA_KOD", Json(""))},
                                        {"HAREKET_DURUM_ID", s.value("TUP_HAREKET_TUR_ID", Json(-1))},
                                        {"SON_GIRIS_GAZ_MIKTAR", kart.value("SON_GIRIS_GAZ_MIKTAR", Json(0.0))},
                                        {"GAZ_HAREKET_JSON", gazlar.dump()}});
            }
        }
        return basarili(std::move(satirlar));
    });
    // The lines to print: every line of the slip's documents.
    ekle("/NivroBelge/MalTeslimFisiWithFisDetay", "POST", true, [this](const Istek &i) {
        const QString kod = i.alan(QStringLiteral("docode"));
        Json satirlar = Json::array();
        for (const Json &f : malTeslimFisleri())
            if (metin(f, "DOCODE") == kod)
                for (Json s : f["DETAYLAR"]) {
                    for (const char *k : {"CAPIBLOCK_CREADEDDATE", "SOURCEINDEX", "DESTINDEX", "HEADER_TRCODE", "FICHENO"})
                        s.erase(k);
                    satirlar.push_back(std::move(s));
                }
        return basarili(std::move(satirlar));
    });
}
