/*
 * Defines the position table and works out the KONUM_TURU number of a copied stamp. Both public
 * lookups check their first argument, turn it into a source key and search one shared table.
 * Collections and payments have negative keys there, so that CP_TYPE 1 and 2 do not meet module
 * types 1 and 2.
 */
#include "m_client_geopos.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_CLIENT_GEOPOS::schema()
{
    // The writer order names the same columns as the table, but puts CARI_ID and ZAMAN_DAMGASI
    // elsewhere. A new column needs a place in both lists.
    static const RecordSchema s("M_CLIENT_GEOPOS", {
        {"PK_ID",          "INTEGER PRIMARY KEY ASC"},
        {"KULLANICI_ID",   "INTEGER"},
        {"CARI_ID",        "INTEGER"},
        {"KONUM_TURU",     "integer"},
        {"ENLEM",          "double"},
        {"BOYLAM",         "double"},
        {"RAKIM",          "double"},
        {"HIZ",            "double"},
        {"DOGRULUK",       "double"},
        {"RAKIM_DOGRULUK", "double"},
        {"BASLIK",         "double"},
        {"ZAMAN_DAMGASI",  "double"},
        {"KAYNAK_REF",     "integer"},
        {"BELGE_NO",       "text"},
        {"OZEL_ALAN1",     "text"},
        {"OZEL_ALAN2",     "double"},
        {"ISLEM_TARIHI",   "datetime", Default::now()},
        RecordColumn::commonSet(),
    }, {.writerOrder = {"PK_ID", "KULLANICI_ID", "KONUM_TURU", "ENLEM", "BOYLAM", "RAKIM", "HIZ", "DOGRULUK",
                        "RAKIM_DOGRULUK", "ZAMAN_DAMGASI", "BASLIK", "CARI_ID", "KAYNAK_REF", "BELGE_NO",
                        "OZEL_ALAN1", "OZEL_ALAN2", "ISLEM_TARIHI", "IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE",
                        "CREATED_USER", "MODIFIED_USER", "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"}});
    return s;
}

QEV_REGISTER_RECORD(M_CLIENT_GEOPOS)

namespace {

// Which stamp a row of the kind table speaks of.
enum class Kaynak { Siparis = 1, Fatura = 2, Irsaliye = 3, Tahsilat = -1, Odeme = -2 };

struct KonumTuruSatiri
{
    Kaynak kaynak;
    qint64 kod; // transaction code of a document, kind of means of a collection or payment
    int konumTuru;
};

// The one table of stamp kinds; any pair it does not list is a plain position (1).
constexpr KonumTuruSatiri kKonumTurleri[] = {
    {Kaynak::Siparis, 1, 4},   {Kaynak::Siparis, 2, 7},
    {Kaynak::Fatura, 7, 5},    {Kaynak::Fatura, 8, 5},    {Kaynak::Fatura, 1, 8},
    {Kaynak::Fatura, 3, 10},   {Kaynak::Fatura, 6, 12},
    {Kaynak::Irsaliye, 7, 6},  {Kaynak::Irsaliye, 8, 6},  {Kaynak::Irsaliye, 1, 9},
    {Kaynak::Irsaliye, 3, 11}, {Kaynak::Irsaliye, 6, 13},
    {Kaynak::Tahsilat, 1, 2},  {Kaynak::Tahsilat, 2, 16}, {Kaynak::Tahsilat, 3, 18}, {Kaynak::Tahsilat, 4, 14},
    {Kaynak::Odeme, 1, 3},     {Kaynak::Odeme, 2, 17},    {Kaynak::Odeme, 3, 19},    {Kaynak::Odeme, 4, 15},
};

// No pair occurs twice in the table, so the order of its rows does not matter. Different codes may
// share a result: invoice codes 7 and 8 both give 5.
int konumTuruOf(int kaynak, qint64 kod)
{
    for (const KonumTuruSatiri &s : kKonumTurleri)
        if (int(s.kaynak) == kaynak && s.kod == kod)
            return s.konumTuru;
    return M_CLIENT_GEOPOS::cihazKonumTuru;
}

} // namespace

int M_CLIENT_GEOPOS::belgeKonumTuru(qint64 mType, qint64 trCode)
{
    // Without this check a module type of -1 with code 2 would hit a collection row and give 16.
    // Type 3 with code 8 passes and gives 6.
    if (mType < 1 || mType > 3)
        return cihazKonumTuru;
    return konumTuruOf(int(mType), trCode);
}

int M_CLIENT_GEOPOS::tahsilatKonumTuru(qint64 cpType, qint64 mType)
{
    // The check has to come before the negation: a CP_TYPE of -1 would turn into 1 and match the
    // order rows. Payment type 2 with means 3 becomes key -2 and gives 19.
    if (cpType != 1 && cpType != 2)
        return cihazKonumTuru;
    return konumTuruOf(int(-cpType), mType);
}
