#pragma once
// The application's own log as the server keeps it (POST "/belge/LogKayitGetir"
// {tarih1 2000-01-01 00:00:00.000, tarih2 now, personelID "0", aranan, tur "0"}, its own
// client, no overlay): the document lines users deleted, newest as the server orders them,
// in a painted list (a row is drawn only when it comes into view). The search bar asks
// again; a failed reply keeps the list.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

#include <QDateTime>
#include <memory>

class QevHttp;
class QevSatirDeposu;
class QwModelListesi;

class RaporLumarLogPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit RaporLumarLogPage(Saat saat = {}, QWidget *parent = nullptr);
    ~RaporLumarLogPage() override;

    QCoro::Task<void> logKayitlariMetod();

    // The texts a row shows: STOK_ADI; MIKTAR as money, BIRIM_ADI, " X ", FIYAT as money;
    // PERSONEL " - " CARI_UNVAN; TARIH as "dd.MM.yyyy HH:mm".
    struct Metinler
    {
        QString baslik, birinci, ikinci, tarih;
    };
    static Metinler satirMetinleri(const QevSatirDeposu &d, size_t satir);

    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwModelListesi *liste() const { return m_liste; }

private:
    Saat m_saat;
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwModelListesi *m_liste = nullptr;
};
