#pragma once
// The state of the request slip editor, which its item entry works on as well: the slip
// header (a map in the order it is sent), the lines in order of arrival, the local
// warehouses, the item-search options, the search text and the total.
#include "classes/qevjson.h"
#include "models/m_talep_fis_hareket.h"

#include <QString>
#include <optional>
#include <vector>

struct TalepFisDurumu
{
    Json baslik = Json::object();
    std::vector<M_TALEP_FIS_HAREKET> satirlar;
    Json depolar = Json::array();            // rows of M_WAREHOUSE ({NR, NAME, ...})
    Json aramaParametreleri = Json::object(); // ADI, KODU, BARKOD, MIKTAR_KATSAYI, SERI_VARYANT_ARAMA
    QString aramaMetni;
    double toplam = 0;

    // The header of a new slip: the 31 keys in the order they are sent, dated `an`, its
    // GUID a new document id, SOURCEINDEX 0 (the editor sets the user's warehouse).
    static Json yeniBaslik(const QString &an);

    // The slip exists on the server (its LOGICALREF is above 0).
    bool sunucuda() const;
    // A line exists on the server when its LOGICALREF is 1 or more.
    static bool sunucuda(const M_TALEP_FIS_HAREKET &satir);
    // Where the line stands in the list: by LOGICALREF for a line of the server, else by
    // GUID; -1 when it is nowhere.
    int yeri(const M_TALEP_FIS_HAREKET &satir) const;

    // The sum of AMOUNT × PRICE over the lines (a missing AMOUNT counts as 1, a missing
    // PRICE as 0), kept in `toplam`.
    void fiyatHesapla();

    // The lines in their JSON form, in order.
    Json satirlarJson() const;
    // An option of the search (MIKTAR_KATSAYI, SERI_VARYANT_ARAMA) is on.
    bool aramaSecenegi(const char *anahtar) const;
};
