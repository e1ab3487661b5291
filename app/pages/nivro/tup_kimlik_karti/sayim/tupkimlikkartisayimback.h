#pragma once
// How a counted cylinder is judged and shown: expected at the counted place (its serial is
// in the server's list of that place) or not, and the icon and colour of its line. The
// count screen and its approval share them; the expected serials are held as a hash set so
// that a scan into a long list costs one look-up.
#include "classes/qevjson.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <unordered_set>
#include <vector>

class M_ORDER_LINE;
class M_TUP_KIMLIK_KARTI;
class QPainter;
class QRect;

struct QStringHash
{
    size_t operator()(const QString &s) const noexcept { return qHash(s); }
};
using SayimSeriKumesi = std::unordered_set<QString, QStringHash>;

class TupKimlikKartiSayimBack
{
public:
    // The serials (SERI_NO) of the expected list.
    static SayimSeriKumesi seriKumesi(const std::vector<Json> &beklenen);
    // {"durum": 1 when the card's serial is in the expected list else 2, "yapilanIslem": 1}.
    static Json kontrolSonuc(const M_TUP_KIMLIK_KARTI &tkk, const std::vector<Json> &beklenen);
    static Json kontrolSonuc(const M_TUP_KIMLIK_KARTI &tkk, const SayimSeriKumesi &beklenen);
    // {"color", "icon"}: a dark green check for status 1, a red cross for anything else.
    struct Gorunum
    {
        QColor renk;
        QString ikon;
    };
    static Gorunum kontrolBilgi(const M_ORDER_LINE &satir);
    static Json kontrolBilgiJson(const M_ORDER_LINE &satir);

    // One counted line as both screens paint it: the status icon, the item name in bold in
    // the status colour, the serial, and the place (a truck for a depot count, a person
    // for a customer count) with LINEEXP; `silme` leaves room for a delete button at the end.
    static void satirCiz(QPainter &p, const QRect &alan, const M_ORDER_LINE &satir, int sayimTuru, bool silme);
    // An expected card: TUP_STOK_ADI (semi-bold) over SERI_NO.
    static void kartCiz(QPainter &p, const QRect &alan, const Json &kart);
    static constexpr int satirYuksekligi = 64;
    static constexpr int kartYuksekligi = 48;
    static constexpr int silGenisligi = 48;
};
