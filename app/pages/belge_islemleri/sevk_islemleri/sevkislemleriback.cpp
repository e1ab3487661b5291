#include "sevkislemleriback.h"

#include "classes/baserepository.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"

SevkIslemleriBack::SevkIslemleriBack()
    : m_http(std::make_shared<QevHttp>()), m_dialogs(QevDialogService::olustur())
{
}

SevkIslemleriBack::~SevkIslemleriBack() = default;

QString SevkIslemleriBack::sonrakiAsama(const QString &kod)
{
    if (kod.isEmpty())
        return QStringLiteral("HAZIR");
    if (kod == QLatin1String("HAZIR"))
        return QStringLiteral("OK");
    return kod;
}

QString SevkIslemleriBack::tarihMetni(const QDateTime &tarih)
{
    return toQString(QevDateTime::fromQDateTime(tarih).toSqlText());
}

Json SevkIslemleriBack::stokFisOnayFormu(int mod, qint64 ref, const QString &kod)
{
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    Json form = Json::object();
    form["stok_fis_id"] = std::to_string(ref);
    form["logicalref"] = std::to_string(ref);
    form["islemTuru"] = std::to_string(mod);
    form["specode"] = toStd(sonrakiAsama(kod));
    form["docode"] = QevAlan::metin(personel, "SLSMAN_USERNAME").value_or(std::string());
    form["aciklama"] = "";
    form["kalemAktarimiYapilacak"] = "1";
    return form;
}

QCoro::Task<bool> SevkIslemleriBack::setLogoStokFisOnay(int mod, qint64 ref, QString kod)
{
    const QString yol = mod == 1 ? QStringLiteral("/Belge/LogoIrsaliyedenFaturayaDonustur")
                                 : QStringLiteral("/Belge/StokFisKontrol");
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(yol, stokFisOnayFormu(mod, ref, kod));
    const IslemSonucu sonuc = co_await std::move(istek);
    co_return sonuc.basarili();
}

QCoro::Task<std::optional<bool>> SevkIslemleriBack::stokFisiOnayla(QObject *sayfa, int mod, Json fis)
{
    QPointer<QObject> ekran(sayfa);
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto soru = dialogs->showAlert(sayfa, Static::getLangData("uyari"), Static::getLangData("islem_tamamlanacaktir"), true);
    const bool evet = co_await std::move(soru);
    if (!ekran || !evet)
        co_return std::nullopt;
    const qint64 ref = QevAlan::tamSayiMetinDahil(fis, "LOGICALREF").value_or(0);
    auto istek = setLogoStokFisOnay(mod, ref, QevAlan::duzMetin(fis, "SPECODE"));
    const bool tamam = co_await std::move(istek);
    co_return tamam;
}

QCoro::Task<std::optional<Json>> SevkIslemleriBack::getLogoFisleri(QDateTime tarih, QString aranan, int belgeTuru)
{
    const std::string zaman = toStd(tarihMetni(tarih));
    Json form = Json::object();
    form["tarih1"] = zaman;
    form["tarih2"] = zaman;
    form["aranan"] = toStd(aranan);
    form["trCodeArray"] = Json::array({7, 8}).dump();
    form["take"] = std::to_string(BaseRepository::listAmountSetting());
    form["skip"] = "0";
    form["cari_id"] = "-1";
    form["slsman_ref"] = "-1";
    form["specode"] = "";
    form["belge_turu"] = belgeTuru == 1 ? "1" : "0";
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Belge/LogoStokFisListesi"), std::move(form));
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!sonuc.SonucJSON.is_array())
        co_return std::nullopt;
    co_return sonuc.SonucJSON;
}
