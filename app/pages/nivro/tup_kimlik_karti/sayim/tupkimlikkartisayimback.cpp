/*
 * Decides whether a scanned cylinder was expected in a count, and paints the rows of the count's
 * lists. The expected cards are reduced to a set of serial numbers, against which kontrolSonuc()
 * looks up a card. kontrolBilgi() turns a line's stored state into a colour and an icon, which
 * both the JSON form and satirCiz() use, so they agree. The painting methods keep no state and
 * restore the painter they are given.
 */
#include "tupkimlikkartisayimback.h"

#include "classes/qevalan.h"
#include "models/m_order_line.h"
#include "models/m_tup_kimlik_karti.h"
#include "ui/qwekranikonu.h"

#include <QPainter>

SayimSeriKumesi TupKimlikKartiSayimBack::seriKumesi(const std::vector<Json> &beklenen)
{
    SayimSeriKumesi k;
    k.reserve(beklenen.size());
    // Serial numbers are stored as the text duzMetin gives, and the lookup in kontrolSonuc()
    // converts the same way; the two must stay alike for matches to be found. Duplicates collapse
    // into one entry.
    for (const Json &m : beklenen)
        k.insert(QevAlan::duzMetin(QevAlan::deger(m, "SERI_NO")));
    return k;
}

Json TupKimlikKartiSayimBack::kontrolSonuc(const M_TUP_KIMLIK_KARTI &tkk, const std::vector<Json> &beklenen)
{
    // Builds the whole set for a single lookup. When checking many cards against one list, make
    // the set once with seriKumesi() and use the other overload.
    return kontrolSonuc(tkk, seriKumesi(beklenen));
}

Json TupKimlikKartiSayimBack::kontrolSonuc(const M_TUP_KIMLIK_KARTI &tkk, const SayimSeriKumesi &beklenen)
{
    const QString seri = QevAlan::duzMetin(tkk.get("SERI_NO"));
    // With A1 and A2 expected, a card A1 gives durum 1 and a card B7 gives durum 2; yapilanIslem
    // is 1 in both cases.
    return Json{{"durum", beklenen.count(seri) ? 1 : 2}, {"yapilanIslem", 1}};
}

TupKimlikKartiSayimBack::Gorunum TupKimlikKartiSayimBack::kontrolBilgi(const M_ORDER_LINE &satir)
{
    // A line with no state reads as 0 and so gets the red cross, like any state other than 1.
    if (satir.getInt("TUP_SAYIM_DURUM").value_or(0) == 1)
        return {QColor(0x38, 0x8E, 0x3C), QStringLiteral("check")};
    return {QColor(Qt::red), QStringLiteral("close")};
}

Json TupKimlikKartiSayimBack::kontrolBilgiJson(const M_ORDER_LINE &satir)
{
    const Gorunum g = kontrolBilgi(satir);
    // The colour goes out as #rrggbb text: #388e3c for state 1, #ff0000 otherwise.
    return Json{{"color", toStd(g.renk.name())}, {"icon", toStd(g.ikon)}};
}

void TupKimlikKartiSayimBack::satirCiz(QPainter &p, const QRect &alan, const M_ORDER_LINE &satir, int sayimTuru, bool silme)
{
    const Gorunum g = kontrolBilgi(satir);
    auto metni = [&satir](const char *a) { return QevAlan::duzMetin(satir.get(a)); };
    p.save();
    const int orta = alan.top() + alan.height() / 2;
    p.drawPixmap(alan.left() + 12, orta - 12, QwEkranIkonu::ikon(g.ikon, g.renk).pixmap(24, 24));
    const int sol = alan.left() + 48;
    // The texts end before the delete strip when there is one, so a long name cannot run under the
    // icon.
    const int sag = alan.right() - (silme ? silGenisligi : 8);
    // Three text lines share the height, less 4 pixels at the top and bottom. A row 80 high gives
    // h = 24, with lines starting at 4, 28 and 52 and the last ending at 76.
    const int h = (alan.height() - 8) / 3;
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(g.renk);
    p.drawText(QRect(sol, alan.top() + 4, sag - sol, h), Qt::AlignLeft | Qt::AlignVCenter, metni("STOCK_NAME"));
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0x42, 0x42, 0x42));
    p.drawText(QRect(sol, alan.top() + 4 + h, sag - sol, h), Qt::AlignLeft | Qt::AlignVCenter, metni("SPECODE2"));
    const QString yerIkonu = sayimTuru == 1 ? QStringLiteral("local_shipping") : QStringLiteral("person");
    p.drawPixmap(sol, alan.top() + 4 + 2 * h + (h - 16) / 2, QwEkranIkonu::ikon(yerIkonu, Qt::gray).pixmap(16, 16));
    p.setPen(Qt::gray);
    p.drawText(QRect(sol + 20, alan.top() + 4 + 2 * h, sag - sol - 20, h), Qt::AlignLeft | Qt::AlignVCenter, metni("LINEEXP"));
    if (silme)
        p.drawPixmap(alan.right() - silGenisligi + 13, orta - 11, QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::red).pixmap(22, 22));
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
    p.restore();
}

void TupKimlikKartiSayimBack::kartCiz(QPainter &p, const QRect &alan, const Json &kart)
{
    p.save();
    // The margins apply to the two texts only: a row 60 high leaves 52, so 26 for each. The
    // separator below uses the full area, so it spans the row's width.
    const QRect m = alan.adjusted(12, 4, -8, -4);
    QFont f = p.font();
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(QColor(0x21, 0x21, 0x21));
    p.drawText(QRect(m.left(), m.top(), m.width(), m.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
               QevAlan::duzMetin(QevAlan::deger(kart, "TUP_STOK_ADI")));
    f.setWeight(QFont::Normal);
    p.setFont(f);
    p.setPen(QColor(0x61, 0x61, 0x61));
    p.drawText(QRect(m.left(), m.top() + m.height() / 2, m.width(), m.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
               QevAlan::duzMetin(QevAlan::deger(kart, "SERI_NO")));
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
    p.restore();
}
