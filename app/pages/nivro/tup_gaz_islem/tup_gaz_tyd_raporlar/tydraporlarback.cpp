/*
 * Builds and sends the request for one of two cylinder reports. The report kind decides only the
 * path; the form is the same for both. The request joins the two, posts them and reduces the reply
 * to its list, or to none.
 */
#include "tydraporlarback.h"

#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "pages/nivro/tup_kimlik_karti/tupkimlikkartiback.h"


QString TupYasamDongusuRaporlarBack::yol(const TupGazRaporlarSecenekleri &s)
{
    // 0 asks for the life cycle report; every other value falls to the state report.
    return QStringLiteral("/TupGazRaporlar/")
        + (s.raporSorguTuru == 0 ? QStringLiteral("TupYasamDongusuRaporlar") : QStringLiteral("TupKimlikKartiDurumRaporlari"));
}

Json TupYasamDongusuRaporlarBack::form(const TupGazRaporlarSecenekleri &s)
{
    const QDateTime t1 = s.tarih1.value_or(QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
    // The open end is read from the clock at each call, so two forms built without dates differ in
    // tarih2.
    const QDateTime t2 = s.tarih2.value_or(QDateTime::currentDateTime());
    Json f = Json::object();
    f["seri_no"] = toStd(s.seriNo);
    f["rapor_tur_id"] = "2";
    f["aranan"] = toStd(s.aranan);
    f["tkk_id"] = TupKartYardimci::sayiMetni(s.tkkID);
    f["hareket_tipi_liste"] = "";
    f["tarih1"] = toStd(TupKimlikKartiBack::tarihMetni(t1));
    f["tarih2"] = toStd(TupKimlikKartiBack::tarihMetni(t2));
    f["musteri_id"] = TupKartYardimci::sayiMetni(s.musteriID);
    // musteriID fills two fields, as do tupSahibiID (tup_sahip_id, tup_sahibi_id) and hedefDepo
    // (hedef_depo_nr, son_durum_depo_id): changing one option moves both.
    f["son_durum_musteri_id"] = TupKartYardimci::sayiMetni(s.musteriID);
    f["dolum_parti_no"] = toStd(s.dolumPartiNo);
    f["dolum_seri_no"] = toStd(s.dolumSeriNo);
    f["tup_stok_id"] = TupKartYardimci::sayiMetni(s.tupStokID);
    f["tup_sahip_id"] = TupKartYardimci::sayiMetni(s.tupSahibiID);
    f["kaynak_depo_nr"] = TupKartYardimci::sayiMetni(s.kaynakDepo);
    f["hedef_depo_nr"] = TupKartYardimci::sayiMetni(s.hedefDepo);
    f["durum_id"] = "3";
    f["tup_sahibi_id"] = TupKartYardimci::sayiMetni(s.tupSahibiID);
    f["son_durum_depo_id"] = TupKartYardimci::sayiMetni(s.hedefDepo);
    return f;
}

QCoro::Task<std::optional<Json>> TupYasamDongusuRaporlarBack::tupGazRaporlar(TupGazRaporlarSecenekleri secenekler)
{
    // A client set in http is shared; otherwise one is made for this call and kept alive by the
    // coroutine frame.
    const std::shared_ptr<QevHttp> istemci = http ? http : std::make_shared<QevHttp>();
    QevHttp::PostSecenekleri s;
    s.showLoading = secenekler.showLoading;
    auto istek = istemci->httpPost(yol(secenekler), form(secenekler), s);
    co_return TupKimlikKartiBack::liste(co_await std::move(istek));
}
