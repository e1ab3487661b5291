#pragma once
// The server calls of the cylinder-card screens: the card save, the manifold list, the
// gas usage of a cylinder stock, the dangerous-goods (ADR) data of a gas, conversion and
// owner change, rent and the inspection values of a life-cycle row. Each call posts one
// form through the client its screen set and answers the reply's code, its data or the
// whole envelope; nothing is shown here (but the overlay the rent list asks for).
//
// The list calls answer no value when the reply carries no list (a failed call), so a
// screen keeps what it shows; the integer calls answer the reply's code, 99 without one.
#include "classes/qevhttp.h"
#include "classes/qevjson.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <qcorotask.h>

class TupKimlikKartiBack
{
public:
    // Set by the screen that made it; both go with the screen.
    std::shared_ptr<QevHttp> http;

    QCoro::Task<std::optional<Json>> mtpListesiGetir(QString aranan);
    QCoro::Task<std::optional<Json>> tupGazKullanimGetir(qint64 tupStokId);
    QCoro::Task<int> tupGazKullanimEkleGuncelle(Json liste);
    QCoro::Task<int> tupGazKullanimSil(Json satir);
    // The ADR map of the gas; none when the reply holds no map.
    QCoro::Task<std::optional<Json>> tupGazAdrBilgileriGetir(qint64 stokId);
    QCoro::Task<int> tupGazAdrBilgiEkleGuncelle(Json adr, qint64 stokId);
    // `sonek` "/TupDonusumIslemi" (the reference is the target stock) or
    // "/TupSahibiDegistir" (the new owner); the reference goes in both fields.
    QCoro::Task<int> tupDonusumDegisimIslemi(Json kartlar, qint64 referans, QString sonek);
    QCoro::Task<std::optional<Json>> tupKiralariGetir(QDateTime baslangic, QDateTime bitis);
    QCoro::Task<IslemSonucu> tupKimlikKartiEkleGuncelle(Json kart);
    QCoro::Task<std::optional<Json>> tupMuayeneDegerleriGetir(qint64 tydId);

    // A date-time as the forms carry it: "2024-01-15 09:05:00.000".
    static QString tarihMetni(const QDateTime &t);
    // The code of a reply, 99 without one.
    static int sonucKodu(const IslemSonucu &s);
    // The reply's data when it is a list.
    static std::optional<Json> liste(const IslemSonucu &s);

private:
    QCoro::Task<IslemSonucu> gonder(QString yol, Json form, bool yukleniyor = false);
};
