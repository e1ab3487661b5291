#include "dolumback.h"

#include "business/blldepo.h"
#include "business/bllsiparisdetay.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "models/line_details.h"

#include <QDebug>
#include <QStringList>
#include <cmath>

namespace {

QString dbMetin(const char *s) { return QString::fromUtf8(s); }

// A conversion factor of a gas line as the server takes it: whole, 1 when missing.
Json carpan(const Json &satir, const char *alan)
{
    const std::optional<double> d = QevAlan::ondalikMetinDahil(satir, alan);
    if (!d || !std::isfinite(*d))
        return 1;
    return static_cast<qint64>(std::trunc(*d));
}

} // namespace

DolumBack::DolumBack()
    : m_http(std::make_shared<QevHttp>()), m_depo(std::make_shared<BllDepo>()),
      m_siparisDetay(std::make_shared<BllSiparisDetay>()), m_dialogs(QevDialogService::olustur())
{
}

DolumBack::~DolumBack() = default;

QCoro::Task<std::optional<std::vector<Json>>> DolumBack::getDolumRampalari(QString aranan)
{
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    Json form{{"aranan", toStd(aranan)}, {"depo_id", "-1"}};
    auto istek = http->httpPost(QStringLiteral("/NivroDolum/DolumRampaListele"), std::move(form));
    const IslemSonucu s = co_await std::move(istek);
    if (s.Sonuc.value_or(99) == 1 && s.SonucJSON.is_array()) {
        std::vector<Json> rampalar;
        for (const Json &r : s.SonucJSON)
            if (r.is_object())
                rampalar.push_back(r);
        co_return rampalar;
    }
    auto uyari = dialogs->islemdeHataOlustu();
    co_await std::move(uyari);
    co_return std::nullopt;
}

std::vector<Json> DolumBack::dolumSatirlari() const
{
    const DbResult<Rows> r =
        m_siparisDetay->getAllWithSpecificQuery("ORDFICHEREF = ? AND TRCODE = ? ORDER BY PK_ID",
                                                {Json(siparisId), Json(dolumTrCode)}, false);
    if (!r) {
        qWarning().noquote() << "Dolum satırları okunamadı:" << r.error();
        return {};
    }
    return *r;
}

std::string DolumBack::tkkListesi(const std::vector<Json> &satirlar)
{
    std::string l;
    for (const Json &s : satirlar) {
        if (QevAlan::duzMetin(s, "SPECODE") != QLatin1String("TUP"))
            continue;
        if (!l.empty())
            l += ',';
        l += std::to_string(QevAlan::tamSayiMetinDahil(s, "TKK_ID").value_or(0));
    }
    return l;
}

Json DolumBack::uretilecekGazlar(const std::vector<Json> &satirlar)
{
    Json gazlar = Json::array();
    for (const Json &s : satirlar) {
        if (QevAlan::duzMetin(s, "SPECODE") != QLatin1String("GAZ"))
            continue;
        gazlar.push_back(Json{{"AMOUNT", QevAlan::deger(s, "AMOUNT")},
                              {"STOCKREF", QevAlan::deger(s, "STOCKREF")},
                              {"UOMREF", QevAlan::deger(s, "UOMREF")},
                              {"UNITLINE_CODE", QevAlan::deger(s, "UNITLINE_CODE")},
                              {"CONVFACT1", carpan(s, "UINFO1")},
                              {"CONVFACT2", carpan(s, "UINFO2")}});
    }
    return gazlar;
}

Json DolumBack::dolumFormu(const Json &rampa, const std::vector<Json> &satirlar, const QString &partiNo,
                           const QevDateTime &baslangic, const QevDateTime &bitis)
{
    auto sayi = [&](const char *alan) { return std::to_string(QevAlan::tamSayiMetinDahil(rampa, alan).value_or(0)); };
    Json form = Json::object();
    form["seri_no"] = toStd(QevAlan::duzMetin(rampa, "SERI_NO"));
    form["parti_no"] = toStd(partiNo);
    form["depo_nr"] = sayi("DEPO_NR");
    form["tkk_list"] = tkkListesi(satirlar);
    form["rampa_id"] = sayi("ID");
    form["rampada_doldurulacak_tup_sayisi"] = sayi("RAMPA_TUP_ADETI");
    form["dolum_baslangic"] = baslangic.toSqlText();
    form["dolum_bitis"] = bitis.toSqlText();
    form["uretilecek_gazlar"] = uretilecekGazlar(satirlar).dump();
    return form;
}

qint64 DolumBack::tankDepoNrAyarla(qint64 rampaDepoNr) const
{
    const DbResult<Rows> gaz = m_siparisDetay->getAllWithSpecificQuery(
        "ORDFICHEREF = ? AND TRCODE = ? AND SPECODE = 'GAZ' ORDER BY PK_ID LIMIT 1",
        {Json(siparisId), Json(dolumTrCode)}, false);
    if (!gaz || gaz->empty())
        return -1;
    const std::string stok = std::to_string(QevAlan::tamSayiMetinDahil(gaz->front(), "STOCKREF").value_or(-1));
    const DbResult<Rows> tank = m_depo->getAllWithSpecificQuery("LONGITUDE = ? AND LATITUTE = ?",
                                                                {Json(std::to_string(rampaDepoNr)), Json(stok)});
    if (!tank || tank->empty())
        return -1;
    return QevAlan::tamSayiMetinDahil(tank->front(), "NR").value_or(-1);
}

QCoro::Task<bool> DolumBack::gazTransferi(qint64 tankDepoNr, qint64 rampaDepoNr)
{
    BllDepo::TransferArgs a;
    a.siparisID = siparisId;
    a.trCode = dolumTrCode;
    const std::shared_ptr<BllDepo> depo = m_depo;
    auto t = depo->depoTransferi(tankDepoNr, rampaDepoNr, LINE_DETAILS(), std::move(a));
    co_return co_await std::move(t);
}

QCoro::Task<IslemSonucu> DolumBack::dolumIslemi(Json rampa, QevDateTime baslangic, QevDateTime bitis)
{
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<BllDepo> depo = m_depo;
    const std::shared_ptr<BllSiparisDetay> siparisDetay = m_siparisDetay;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    IslemSonucu sonuc;
    sonuc.Sonuc = 2;
    sonuc.SonucMesaji = QString();
    const qint64 rampaDepo = QevAlan::tamSayiMetinDahil(rampa, "DEPO_NR").value_or(-1);
    const qint64 tank = tankDepoNrAyarla(rampaDepo);
    const std::vector<Json> satirlar = dolumSatirlari();
    if (tank < 0) {
        auto soru = dialogs->showAlert(
            nullptr, dbMetin("Uyarı"),
            dbMetin("Gaz cinsine veya rampaya bağlı tank bulunamadı. Yine de devam etmek istiyor musunuz? (Eğer devam "
                  "edersiniz, tanktan gaz stoğu eksilmeyecektir.)"),
            true);
        if (!co_await std::move(soru))
            co_return sonuc;
    }
    Json form = dolumFormu(rampa, satirlar, Ortak::createGuid(), baslangic, bitis);
    auto istek = http->httpPost(QStringLiteral("/NivroDolum/DolumOperasyonu"), std::move(form));
    sonuc = co_await std::move(istek);
    if (sonuc.Sonuc.value_or(0) != 1)
        co_return sonuc;

    const DbStatus tuplerGitti = siparisDetay->delete_(
        Json{{"ORDFICHEREF", siparisId}, {"TRCODE", dolumTrCode}, {"SPECODE", "TUP"}});
    if (!tuplerGitti)
        qWarning().noquote() << "Doldurulan tüplerin satırları silinemedi:" << tuplerGitti.error();
    if (tank >= 0) {
        BllDepo::TransferArgs a;
        a.siparisID = siparisId;
        a.trCode = dolumTrCode;
        auto transfer = depo->depoTransferi(tank, rampaDepo, LINE_DETAILS(), std::move(a));
        if (!co_await std::move(transfer)) {
            // The batch is on the server: the list goes all the same, and the gas that was
            // not moved is said so that it can be moved by hand.
            const QString mesaj = dbMetin("Dolum kaydedildi, ancak gaz transferi yapılamadı. Tank deposu %1 → rampa "
                                        "deposu %2 transferini ayrıca yapınız.")
                                      .arg(tank)
                                      .arg(rampaDepo);
            auto uyari = dialogs->showAlert(nullptr, dbMetin("Uyarı"), mesaj, false);
            co_await std::move(uyari);
        }
    }
    const DbStatus kalanlar = siparisDetay->delete_(Json{{"ORDFICHEREF", siparisId}, {"TRCODE", dolumTrCode}});
    if (!kalanlar)
        qWarning().noquote() << "Dolum listesi temizlenemedi:" << kalanlar.error();
    co_return sonuc;
}

QCoro::Task<qint64> DolumBack::rampaEkleGuncelle(Json rampa)
{
    const std::shared_ptr<QevHttp> http = m_http;
    Json form{{"dolum_rampa_json", rampa.dump()}};
    auto istek = http->httpPost(QStringLiteral("/NivroDolum/DolumRampaEkleGuncelle"), std::move(form));
    const IslemSonucu s = co_await std::move(istek);
    co_return s.Sonuc.value_or(99);
}

QCoro::Task<bool> DolumBack::rampaSil(qint64 rampaId)
{
    const std::shared_ptr<QevHttp> http = m_http;
    Json form{{"rampa_id", std::to_string(rampaId)}};
    auto istek = http->httpPost(QStringLiteral("/NivroDolum/DolumRampaSil"), std::move(form));
    const IslemSonucu s = co_await std::move(istek);
    co_return s.Sonuc.value_or(99) == 1;
}

QCoro::Task<std::optional<std::vector<Json>>> DolumBack::getDolumRaporlari(QString aranan, QDateTime tarih1,
                                                                           QDateTime tarih2, QString dolumNumarasi,
                                                                           std::vector<qint64> dolumIslemIdArray)
{
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    Json form = Json::object();
    form["tarih1"] = QevDateTime::fromQDateTime(tarih1).toSqlText();
    form["tarih2"] = QevDateTime::fromQDateTime(tarih2).toSqlText();
    form["aranan"] = toStd(aranan);
    form["dolumNumarasi"] = toStd(dolumNumarasi);
    form["dolumIslemIdArray"] = Json(dolumIslemIdArray).dump();
    auto istek = http->httpPost(QStringLiteral("/TupGazRaporlar/DolumIzlenebilirlik"), std::move(form));
    const IslemSonucu s = co_await std::move(istek);
    if (s.Sonuc.value_or(99) != 1) {
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return std::nullopt;
    }
    if (!s.SonucJSON.is_array())
        co_return std::nullopt;
    std::vector<Json> dolumlar;
    for (const Json &d : s.SonucJSON)
        if (d.is_object())
            dolumlar.push_back(d);
    co_return dolumlar;
}

QCoro::Task<qint64> DolumBack::dolumAnalizDegeriEkleGuncelle(Json analiz)
{
    const std::shared_ptr<QevHttp> http = m_http;
    Json form{{"analiz", analiz.dump()}};
    QevHttp::PostSecenekleri ps;
    ps.showLoading = true;
    auto istek = http->httpPost(QStringLiteral("/Gaz/DolumAnalizEkleGuncelle"), std::move(form), ps);
    const IslemSonucu s = co_await std::move(istek);
    co_return s.Sonuc.value_or(99);
}

Json DolumBack::yeniRampa()
{
    Json r = Json::object();
    r["ID"] = -1;
    r["RAMPA_ADI"] = "";
    r["ADI"] = "";
    r["RAMPA_TUP_ADETI"] = 1;
    r["DEPO_NR"] = -1;
    r["SERI_NO"] = "";
    r["SERI_NO_ARTAN"] = 1;
    r["TGK_KONTROLU"] = 1;
    r["FIRMA_NR"] = 1;
    r["DOLDURULAN_GAZ_ID_ARRAY"] = "";
    return r;
}

std::optional<std::vector<qint64>> DolumBack::gazIdleri(const Json &rampa)
{
    const QString t = QevAlan::duzMetin(rampa, "DOLDURULAN_GAZ_ID_ARRAY").trimmed();
    std::vector<qint64> idler;
    for (const QString &p : t.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = p.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        idler.push_back(id);
    }
    return idler;
}

bool DolumBack::rampaSecili(const Json &rampa) { return QevAlan::tamSayiMetinDahil(rampa, "ID").value_or(-1) > 0; }
