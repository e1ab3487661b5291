// The demo server's cylinder module beyond the card download: the list of the
// integration-code matchings (with the other firm's and the own item's names) and one
// matching by its ID.
#include "demosunucu.h"
#include "demoyanit.h"

namespace {

using Demo::basarili;
using Demo::metin;
using Demo::tamsayi;
using Demo::zarf;

// A record's field among the rows of an entity, looked up by the key's value.
QString adi(const Json &kayitlar, const char *anahtar, qint64 deger, const char *alan)
{
    for (const Json &k : kayitlar)
        if (tamsayi(k, anahtar, -2) == deger)
            return metin(k, alan);
    return QString();
}

} // namespace

void DemoSunucu::tupRotalariniKur()
{
    ekle("/NivroFirmaEntegrasyon/EslestirilenKayitlar", "POST", true, [this](const Istek &i) {
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        const Json urunler = m_db.kayitlar("malzeme");
        const Json cariler = m_db.kayitlar("cari");
        Json satirlar = Json::array();
        for (const Json &e : m_db.kayitlar("firma_eslestirme")) {
            const qint64 urun = tamsayi(e, "KAYNAK_REF", -1);
            Json s = Json::object();
            s["ID"] = e.value("ID", Json(-1));
            s["ENTEGRASYON_KOD"] = toStd(metin(e, "ENTEGRASYON_KOD"));
            s["ENT_FIRMA_UNVANI"] = toStd(adi(cariler, "LOGICALREF", tamsayi(e, "ENTEGRASYON_FIRMA_ID", -1), "DEFINITION_"));
            s["URUN_ADI"] = toStd(adi(urunler, "LOGICALREF", urun, "NAME"));
            s["URUN_KODU"] = toStd(adi(urunler, "LOGICALREF", urun, "CODE"));
            bool uyar = aranan.isEmpty();
            for (const char *alan : {"ENTEGRASYON_KOD", "ENT_FIRMA_UNVANI", "URUN_ADI", "URUN_KODU"})
                uyar = uyar || metin(s, alan).contains(aranan, Qt::CaseInsensitive);
            if (uyar)
                satirlar.push_back(std::move(s));
        }
        return basarili(std::move(satirlar));
    });
    ekle("/NivroFirmaEntegrasyon/FirmaEslestirmeGetirID", "POST", true, [this](const Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("id")));
        if (!id)
            return zarf(99, QStringLiteral("id okunamadı: bir tamsayı bekleniyordu."));
        const auto kayit = m_db.kayit("firma_eslestirme", *id);
        if (!kayit)
            return zarf(2, QStringLiteral("Eşleştirme bulunamadı: %1").arg(*id));
        return basarili(*kayit);
    });
}
