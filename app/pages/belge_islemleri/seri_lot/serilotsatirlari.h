#pragma once
// The serial/lot entries of the picker, kept compactly: an item may have thousands of
// serial numbers, so a reply is not turned into a map per row. The rows are read once,
// straight from the reply's bytes, into one text buffer and a few numbers per row (what
// the list shows and what the quantity rules need); the reply itself stays alive, and
// only the rows that are handed back become maps again, as the server sent them, with
// the quantity to use written into `KULLANILACAK_MIKTAR`.
//
// A row's maximum is `AMOUNT` - `CIKAN_MIKTAR` (a missing value counts as 0); `SLTYPE` 2
// is a serial number, any other value a lot. Elements of the list that are no map are no
// rows.
#include "classes/qevjson.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classes/qevhttpyuku.h"

class SeriLotSatirlari
{
public:
    // The rows of the list in the reply's `SonucJSON`; no rows when the reply has none or
    // its payload is no list. Reads the whole list: run it off the window's thread for a
    // large reply.
    static std::shared_ptr<SeriLotSatirlari> yanittan(std::shared_ptr<const QevHttpYuku> yuk);
    // The same rows read while the reply is decoded: give `okuyucu` to the call
    // (`QevHttpPostSecenekleri::listeOkuyucu`, the list of `SonucJSON`), then `satirlar()`
    // with the reply's payload once it answered.
    struct Dolum
    {
        std::shared_ptr<QevHttpYuku::ListeOkuyucu> okuyucu;
        std::shared_ptr<SeriLotSatirlari> hedef;
        // The rows read, kept with the reply they point into; no rows when the call has
        // no payload or its payload was no list.
        std::shared_ptr<SeriLotSatirlari> satirlar(std::shared_ptr<const QevHttpYuku> yuk) const;
    };
    static Dolum dolum();
    // The rows of a list of maps (the hits a caller gives).
    static std::shared_ptr<SeriLotSatirlari> listeden(const Json &liste);

    int sayi() const { return int(m_satirlar.size()); }

    // The texts of a row as shown: the code, the item name, the expiry date (as sent),
    // the quantities that entered and went out (empty when missing).
    QString kod(int i) const;
    QString stokAdi(int i) const;
    QString skt(int i) const;
    QString giren(int i) const;
    QString cikan(int i) const;
    bool seri(int i) const { return m_satirlar[size_t(i)].seri; }
    double maksimum(int i) const;
    double kullanilacak(int i) const { return m_satirlar[size_t(i)].kullanilacak; }
    void setKullanilacak(int i, double miktar) { m_satirlar[size_t(i)].kullanilacak = miktar; }

    // The rows whose code contains the text (case-sensitive), in order.
    std::vector<int> suz(const QString &metin) const;

    // The rows whose quantity to use is above 0, in order, as the server's maps with the
    // quantity written in.
    Json secilenler() const;

private:
    struct Metin
    {
        std::uint32_t bas = 0;
        std::uint32_t uzunluk = 0;
    };
    struct Satir
    {
        Metin kod, stokAdi, skt, giren, cikan;
        double girenMiktar = 0;
        double cikanMiktar = 0;
        double kullanilacak = 0;
        std::string_view ham; // the element's text in the reply
        bool seri = false;
    };
    // One element of the list into the rows (an element that is no map is no row); false
    // when its fields do not read.
    bool ogeOku(QevHttpYuku::Satir &satir);
    std::string_view metin(const Metin &m) const { return std::string_view(m_metinler).substr(m.bas, m.uzunluk); }
    // The text appended to the buffer since `bas`.
    Metin aralik(size_t bas) const { return Metin{std::uint32_t(bas), std::uint32_t(m_metinler.size() - bas)}; }

    std::shared_ptr<const QevHttpYuku> m_yuk;
    std::string m_metinler;
    std::vector<Satir> m_satirlar;
};
