#pragma once
// Many cylinders of the user's depot changed at once: in conversion mode ("Dönüşüm") they
// become another cylinder item, in owner-change mode ("Değişim") they get a new owner. The
// list and the choice are a job kept in the local store ("donusumDetayJson", one job for
// both modes, keys it does not know kept), written after every change, so an interrupted
// job survives leaving the screen and a restart. The job is removed only when the server
// has done it; a "no" to the question or a failure keeps it. One send at a time.
//
// Page table "TupKimlikKartiDonusumDegisimPage", argument `tur` ("donusum" or "degisim").
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QLabel;
class QPainter;
class QwModelListesi;
class QwSearchBar;
class QwTextController;
class TupKimlikKartiBack;

enum class TupKimlikKartiDonusumDegisimPageEnum { donusum, degisim };

class TupKimlikKartiDonusumDegisimPage : public QWidget
{
    Q_OBJECT
public:
    static const char *const isAnahtari;

    explicit TupKimlikKartiDonusumDegisimPage(TupKimlikKartiDonusumDegisimPageEnum tur, QWidget *parent = nullptr);
    ~TupKimlikKartiDonusumDegisimPage() override;
    static QWidget *argumanlardan(const Json &a);

    void donusumDetayGetir();
    QCoro::Task<void> tupKimlikKartiAra();
    QCoro::Task<void> detayEkle(Json kart);
    QCoro::Task<void> jsonDetayEkleGuncelle();
    QCoro::Task<void> detayCikar(int sira);
    QCoro::Task<void> referansTupStokSec();
    QCoro::Task<void> referansTupSahibiSec();
    QCoro::Task<void> donusturDegistir();

    TupKimlikKartiDonusumDegisimPageEnum tur() const { return m_tur; }
    QString baslik() const;
    const Json &kartlar() const { return m_kartlar; }
    const Json &tupStok() const { return m_tupStok; }
    const Json &tupSahibi() const { return m_tupSahibi; }
    bool gonderiliyor() const { return m_gonderiliyor; }
    QwTextController *aramaMetni() const { return m_aranan; }
    QwModelListesi *liste() const { return m_liste; }
    QLabel *referansMetni() const { return m_referans; }

Q_SIGNALS:
    void cizildi();
    void gonderildi(int sonuc);

private:
    void ciz();
    void satirCiz(QPainter &p, const QRect &alan, int sira) const;

    TupKimlikKartiDonusumDegisimPageEnum m_tur;
    Json m_is = Json::object();
    Json m_tupSahibi;
    Json m_tupStok;
    Json m_kartlar = Json::array();
    bool m_gonderiliyor = false;
    std::unique_ptr<TupKimlikKartiBack> m_back;
    QevLocalStorage m_localStorage;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QLabel *m_referans = nullptr;
    QwModelListesi *m_liste = nullptr;
};
