#include "duyuruback.h"

#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevhttp.h"
#include "pages/yonetim/personel_yonetimi/personelback.h"

DuyuruBack::DuyuruBack() : m_http(std::make_unique<QevHttp>()) {}

DuyuruBack::~DuyuruBack() = default;

Json DuyuruBack::duyuruFiltresi()
{
    Json f = Json::object();
    f["ID"] = -1;
    f["BASLIK"] = "";
    f["BASLANGIC_TARIHI"] = nullptr;
    f["BITIS_TARIHI"] = nullptr;
    f["GRUPKODU"] = "";
    for (const char *k : {"CLSPECODE1", "CLSPECODE2", "CLSPECODE3", "CLSPECODE4", "CLSPECODE5", "CLCYPHCODE", "RESIM"})
        f[k] = "";
    f["TUR"] = 1;
    f["AKTIF"] = 1;
    f["ISLEM_TARIHI"] = QevDateTime::now().toSqlText();
    f["SON_GUNCELLEME_TARIHI"] = nullptr;
    f["EKLEYEN_CLIENT_ID"] = -1;
    f["GUNCELLEYEN_CLIENT_ID"] = -1;
    return f;
}

Json DuyuruBack::yeniDuyuru()
{
    const QevDateTime simdi = QevDateTime::now();
    const QevDateTime bitis =
        QevDateTime::fromQDateTime(simdi.toQDateTime().addSecs(864000), simdi.microsecond());
    Json d = Json::object();
    d["ID"] = -1;
    d["BASLIK"] = "";
    d["DETAY"] = "";
    d["BASLANGIC_TARIHI"] = simdi.toSqlText();
    d["BITIS_TARIHI"] = bitis.toSqlText();
    d["GRUPKODU"] = "[]";
    for (const char *k : {"CLSPECODE1", "CLSPECODE2", "CLSPECODE3", "CLSPECODE4", "CLSPECODE5", "CLCYPHCODE"})
        d[k] = "*";
    d["RESIM"] = "";
    d["TUR"] = 1;
    d["AKTIF"] = 1;
    d["ISLEM_TARIHI"] = "";
    d["SON_GUNCELLEME_TARIHI"] = "";
    d["EKLEYEN_CLIENT_ID"] = -1;
    d["GUNCELLEYEN_CLIENT_ID"] = -1;
    d["SPEC_FIELD1"] = "";
    d["SPEC_FIELD2"] = "";
    d["SPEC_FIELD3"] = "";
    return d;
}

QString DuyuruBack::tarihMetni(const Json &satir, const char *anahtar)
{
    const std::optional<std::string> m = QevAlan::metin(satir, anahtar);
    const std::optional<QevDateTime> t = m ? QevDateTime::fromIso(*m) : std::nullopt;
    const QDate gun = t && t->isValid() ? t->toLocal().date() : QDate(1970, 1, 1);
    return gun.toString(QStringLiteral("dd.MM.yyyy"));
}

QCoro::Task<std::optional<std::vector<Json>>> DuyuruBack::duyurulariGetir()
{
    Json alanlar = Json::object();
    alanlar["duyuruHaber"] = duyuruFiltresi().dump();
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/VantelGenel/DuyurulariGetir"), std::move(alanlar));
    co_return PersonelBack::listeVerisi(cevap);
}

QCoro::Task<IslemSonucu> DuyuruBack::duyuruGetir(qint64 id)
{
    Json alanlar = Json::object();
    alanlar["duyuruID"] = std::to_string(id);
    co_return co_await m_http->httpPost(QStringLiteral("/VantelGenel/DuyuruGetirIdyeGore"), std::move(alanlar));
}

QCoro::Task<bool> DuyuruBack::duyuruEkleGuncelle(Json duyuru)
{
    Json alanlar = Json::object();
    alanlar["duyuru"] = duyuru.dump();
    const IslemSonucu cevap =
        co_await m_http->httpPost(QStringLiteral("/VantelGenel/DuyuruEkleGuncelle"), std::move(alanlar));
    co_return cevap.basarili();
}

QCoro::Task<bool> DuyuruBack::duyuruSil(qint64 id)
{
    Json alanlar = Json::object();
    alanlar["duyuruId"] = std::to_string(id);
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/VantelGenel/DuyuruSil"), std::move(alanlar));
    co_return cevap.basarili();
}
