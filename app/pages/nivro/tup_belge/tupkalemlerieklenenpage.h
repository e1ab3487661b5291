#pragma once
// "Eklenen Kalemler": the cylinder lines a document holds, by cylinder item and, inside
// an item, by movement, with the cylinders taken and given, their difference, the empty
// and full ones, and the makers' serial numbers. Read-only; built once when it opens.
#include "classes/qevjson.h"
#include "models/line_details.h"

#include <QString>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

class TupKalemleriEklenenPage : public QWidget
{
    Q_OBJECT
public:
    explicit TupKalemleriEklenenPage(const LINE_DETAILS &detaylar, QWidget *parent = nullptr);
    ~TupKalemleriEklenenPage() override;

    // The cylinder lines ("TUP") of the list, in list order, as maps.
    static std::vector<Json> tupSatirlari(const LINE_DETAILS &detaylar);
    // One map per cylinder item {TUP_STOK_ADI, TUP_SAYISI, TUP_HAREKETLERI: [{NAME, COUNT,
    // ICON, CLASS}]}, items and movements in the order they first occur.
    static std::vector<Json> grupla(const std::vector<Json> &tupSatirlari);
    // ALINAN_COUNT, VERILEN_COUNT, DOLU_COUNT, BOS_COUNT over the groups' movements.
    static std::map<std::string, int> toplamBilgileriniGetirMetod(const std::vector<Json> &gruplar);
    // The makers' serials joined by ",".
    static QString seriNumaralariGetir(const std::vector<Json> &tupSatirlari);
    // The bottom line: "Toplam: n - Alınan: a Verilen: v Fark: f - Boş: b Dolu: d".
    static QString altSatir(int tupSayisi, const std::map<std::string, int> &toplamlar);
    // A group's "Toplam: " with the sum of its counts as a real ("2.0").
    static QString grupToplami(const Json &grup);

    const std::vector<Json> &gruplar() const { return m_gruplar; }

private:
    std::vector<Json> m_satirlar;
    std::vector<Json> m_gruplar;
    std::map<std::string, int> m_toplamlar;
    QString m_seriler;
};
