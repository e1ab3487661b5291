#pragma once
// The server side of an ERP order under approval: its lines with their cost at the last
// purchase price (POST /Belge/LogoSiparisDetaylari), read into a row store as the reply
// is decoded, and the order's revenue, cost and profit made from them, and what the
// detail shows of a line, of the totals and of the order's commercial data.
#include "classes/qevjson.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <qcorotask.h>

class M_SABIT_MODEL;
class QevHttp;
class QevSatirDeposu;

class BelgeDetaySistemBack
{
public:
    BelgeDetaySistemBack();
    ~BelgeDetaySistemBack();

    // The lines of the order and their sums.
    struct Detay
    {
        // The lines, read on the decoder's worker; never null (no lines: an empty store).
        std::shared_ptr<const QevSatirDeposu> Detaylar;
        // {ToplamTutar, ToplamMaliyet, ToplamKarTutari, OrtalamaKar}
        Json maliyet;
    };
    // A reply without a list of lines, or with a line that is no map, gives no lines and
    // zeros.
    QCoro::Task<Detay> detayListele(qint64 siparisRef);

    // The sums over the lines that carry their cost (SON_ALIS): the revenue of those
    // lines, their cost, the profit and the average profit over cost in per cent (0
    // without a cost). Every value is read as an amount rounded to the decimal places.
    static Json maliyetHesapla(const QevSatirDeposu &satirlar);

    // The total discount over the gross total in per cent, written "(% 10,00) "; empty
    // when the order has no gross total above 0 or no discount (a missing one is 0).
    static QString indirimOraniMetni(const Json &siparis);

    // What a line shows.
    enum class Durum { Zarar, FiyatAltinda, Uygun };
    // A loss (no profit rate above 0), sold under the item's defined price, or fine.
    static Durum durum(const Json &satir);
    static QString durumIkonu(Durum d);
    // The row tint: translucent red for a line without profit, else translucent green.
    static quint32 satirRengi(const Json &satir);
    // The column titles and a line's cells after the status column, in column order.
    static QStringList sutunBasliklari();
    static QStringList hucreler(const Json &satir);
    // The rates of the line's discounts in list order, "10% - 5%"; empty when it has none.
    static QString indirimler(const Json &satir);
    // The order's warehouse, "Ambar belirtilmemiş" when it has none.
    static QString depoAdi(const Json &siparis);
    // The item's name: IS_DEFINITION, else LINEEXP.
    static QString malzemeAdi(const Json &satir);

    // The order's commercial data from the local constants and shipping addresses:
    // {SEVK_ADRESI, ODEME_PLANI, TICARI_ISLEM_GRUBU, TASIYICI_KODU, ACIKLAMA1..3}, each
    // empty when it is not found.
    static Json belgeBilgileri(const Json &siparis, const M_SABIT_MODEL &sabitler);

private:
    std::shared_ptr<QevHttp> m_http;
};
