/*
 * Fills an open SQLite database with made-up but repeatable rows: each value follows from the
 * row's number by division and modulo, with no randomness, so every run works on the same data.
 * There are two fills, each with its own BEGIN and COMMIT: one for items, units and customers, one
 * for earlier documents with their lines. Both go through the same small helpers to bind text and
 * run a prepared statement again and again, and stop at the first row that fails. The documents
 * compute item and customer references within the ranges the first fill numbers, so their lines
 * point at rows that fill writes.
 */
#pragma once
// A company of real size for the benchmarks, written with raw statements in one
// transaction on the open database (what the downloads and a salesman's days leave
// behind): 200,000 items (each with its piece unit and barcode, every other one also a
// box with its own barcode), 20,000 customers with Turkish titles in upper and lower
// case, and a history of 3,000 earlier documents of 100 lines each (300,000 lines), most
// of them sent.
#include "classes/qevsqlite.h"

#include <cstdio>
#include <sqlite3.h>
#include <string>

namespace gercek {

constexpr int kUrun = 200000;
constexpr int kCari = 20000;
constexpr int kGecmisBelge = 3000;
// Must stay at 1000 or below: the line number takes the last three digits of a line's GUID, so
// more lines would run into the next document's numbers.
constexpr int kBelgeSatiri = 100;

inline const char *const kSifat[] = {"KIRMIZI", "Beyaz", "BÜYÜK", "küçük", "İNCE", "Kalın", "UZUN", "kısa", "YEŞİL",
                                     "Mavi", "SARI", "siyah", "GRİ", "Pembe", "MOR", "Turuncu", "ÇİZGİLİ", "Düz"};
inline const char *const kAd[] = {"ÇAY BARDAĞI", "Şeker", "IŞIK", "İncir Reçeli", "ÜTÜ", "Öğrenci Defteri", "KALEM",
                                  "Gömlek", "KAZAK", "Süt", "PEYNİR", "Zeytin", "AYÇİÇEK YAĞI", "Un", "PİRİNÇ",
                                  "Makarna", "SABUN", "Şampuan", "DİŞ FIRÇASI", "Kağıt Havlu", "TABAK", "Çatal",
                                  "KAŞIK", "Bıçak", "TENCERE", "Ütü Masası", "ÇÖP TORBASI", "Islak Mendil"};
inline const char *const kOlcu[] = {"250 ML", "1 KG", "500 g", "0,5 MM", "XL", "40 YAPRAK", "2 LT", "10'LU"};
// ÖZTÜRK and Öztürk are both here, so one surname occurs in two spellings that differ only in
// case.
inline const char *const kUnvan[] = {"ÖZTÜRK", "Yıldız", "ÇELİK", "Şahin", "DEMİR", "Aydın", "KILIÇ", "Öztürk",
                                     "ARSLAN", "Doğan", "İNCE", "Güneş", "KORKMAZ", "Işıkçı", "ÜNAL", "Çağlar"};
inline const char *const kSektor[] = {"GIDA", "İnşaat", "TEKSTİL", "Otomotiv", "KIRTASİYE", "Temizlik Ürünleri",
                                      "MOBİLYA", "Elektrik", "ÇİÇEKÇİLİK", "Lojistik"};
inline const char *const kTur[] = {"SAN. VE TİC. LTD. ŞTİ.", "A.Ş.", "Tic. Ltd. Şti.", "PAZARLAMA", "ve Ortakları"};

// The modulo wraps any number into the list, so callers can pass a row number, or a fraction of
// it, without knowing the list's length.
template <size_t N>
const char *sec(const char *const (&a)[N], int i)
{
    return a[size_t(i) % N];
}

inline bool calistir(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// SQLITE_TRANSIENT makes SQLite take its own copy at once; the callers pass temporaries and a
// buffer they overwrite for the next row.
inline void metin(sqlite3_stmt *st, int i, const std::string &s)
{
    sqlite3_bind_text(st, i, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}

// The reset makes the statement ready for the next row but keeps its bound values, so a column not
// bound again would repeat the row before.
inline bool adim(sqlite3_stmt *st)
{
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    return ok;
}

// The items, their units and unit lines, and the customers.
inline bool urunlerVeCariler(sqlite3 *db)
{
    if (!calistir(db, "BEGIN"))
        return false;
    // The references 1 and 2 are what the unit rows below store as `b + 1` in UNITLINEREF.
    calistir(db, "INSERT INTO M_UNITSETL (LOGICALREF, CODE, NAME, MAINUNIT) VALUES (1, 'ADET', 'Adet', 1)");
    calistir(db, "INSERT INTO M_UNITSETL (LOGICALREF, CODE, NAME, MAINUNIT) VALUES (2, 'KOLI', 'Koli', 0)");
    sqlite3_stmt *urun = nullptr, *birim = nullptr, *cari = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO M_ITEMS (LOGICALREF, CODE, NAME, NAME2, CARDTYPE, KALAN, CIKIS, VAT, STGRPCODE) "
                       "VALUES (?, ?, ?, ?, 1, ?, ?, 20.0, ?)",
                       -1, &urun, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO M_ITEM_UNIT (LOGICALREF, ITEMREF, UNITLINEREF, CONVFACT1, CONVFACT2, UNIT_BARCODE, "
                       "WEIGHT) VALUES (?, ?, ?, 1, ?, ?, ?)",
                       -1, &birim, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO M_CLCARD (LOGICALREF, CODE, DEFINITION_, DEFINITION2, SPECODE2) VALUES (?, ?, ?, ?, ?)",
                       -1, &cari, nullptr);
    // A failed prepare leaves its statement null, so a table or column the schema lacks is noticed
    // here, before any row is bound.
    if (!urun || !birim || !cari)
        return false;
    char kod[32];
    int birimRef = 1;
    bool ok = true;
    for (int i = 1; ok && i <= kUrun; ++i) {
        std::snprintf(kod, sizeof kod, "STK.%06d", i);
        // The three lists advance at different paces: item 7 takes words 1, 7 and 2 and becomes
        // "Beyaz Gömlek 500 g". The whole name comes round again every 504 items, so only the code
        // tells such items apart.
        const std::string ad = std::string(sec(kSifat, i / 7)) + " " + sec(kAd, i) + " " + sec(kOlcu, i / 3);
        sqlite3_bind_int(urun, 1, i);
        metin(urun, 2, kod);
        metin(urun, 3, ad);
        // Three items in four have no NAME2; the null must be bound, or the text of the last
        // fourth item would stay.
        if (i % 4 == 0)
            metin(urun, 4, std::string(sec(kAd, i + 5)) + " yedek parça");
        else
            sqlite3_bind_null(urun, 4);
        sqlite3_bind_double(urun, 5, double(i % 50));
        sqlite3_bind_double(urun, 6, double(i % 9));
        metin(urun, 7, std::string("GRP") + std::to_string(i % 40));
        ok = adim(urun);
        // Odd items get a second row, the box of 12, which makes 300,000 unit rows. Item 1 has the
        // barcodes 869000000001 and 2869000000001; the prefix keeps the two apart.
        for (int b = 0; ok && b < (i % 2 ? 2 : 1); ++b) {
            std::snprintf(kod, sizeof kod, "%d%09d", b ? 2869 : 869, i);
            sqlite3_bind_int(birim, 1, birimRef++);
            sqlite3_bind_int(birim, 2, i);
            sqlite3_bind_int(birim, 3, b + 1);
            sqlite3_bind_int(birim, 4, b ? 12 : 1);
            metin(birim, 5, kod);
            sqlite3_bind_double(birim, 6, b ? 6.0 : 0.5);
            ok = adim(birim);
        }
    }
    for (int i = 1; ok && i <= kCari; ++i) {
        std::snprintf(kod, sizeof kod, "120.%05d", i);
        // The sector moves on after each full round of the 16 surnames: customer 17 is "Yıldız
        // İnşaat SAN. VE TİC. LTD. ŞTİ.".
        const std::string unvan = std::string(sec(kUnvan, i)) + " " + sec(kSektor, i / 16) + " " + sec(kTur, i / 3);
        sqlite3_bind_int(cari, 1, i);
        metin(cari, 2, kod);
        metin(cari, 3, unvan);
        metin(cari, 4, std::string(sec(kUnvan, i + 3)) + " şubesi");
        metin(cari, 5, std::string("BÖLGE") + std::to_string(i % 12));
        ok = adim(cari);
    }
    sqlite3_finalize(urun);
    sqlite3_finalize(birim);
    sqlite3_finalize(cari);
    return ok && calistir(db, "COMMIT");
}

// One line's columns as the editor leaves them (the values vary with the line number).
inline const char *satirKolonlari()
{
    // The order is a contract with `satirYaz`, which binds by position, and the count of 27 with
    // the question marks in `gecmisBelgeler`; change all three together.
    return "ORDFICHEREF, STOCKREF, CLIENTREF, TRCODE, LINENO_, AMOUNT, PRICE, TPRICE, VAT, VATINC, DISCOUNT1, "
           "DISCOUNT2, DISCOUNT3, ADDTAXCONVFACT, EFFECTKDV, UOMREF, USREF, UINFO1, UINFO2, SOURCEINDEX, GUID, "
           "STOCK_CODE, STOCK_NAME, UNITLINE_CODE, UNIT_BARCODE, SPEC_FIELD2, IS_SYNC";
}

inline bool satirYaz(sqlite3_stmt *st, qint64 belge, qint64 cari, int i, int durum)
{
    // Document 1 takes items 2, 39, 76 and so on. The step of 37 gives a document no item twice,
    // and at these sizes all the lines fall on items 2 to 6664.
    const int stok = 1 + (i * 37 + int(belge)) % kUrun;
    const std::string ad = "Ürün adı " + std::to_string(i) + " (500 g)";
    int p = 1;
    sqlite3_bind_int64(st, p++, belge);
    sqlite3_bind_int(st, p++, stok);
    sqlite3_bind_int64(st, p++, cari);
    sqlite3_bind_int(st, p++, 7);
    sqlite3_bind_int(st, p++, i + 1);
    sqlite3_bind_double(st, p++, 1 + i % 7);
    sqlite3_bind_double(st, p++, 3.75 + i * 1.13);
    sqlite3_bind_double(st, p++, 3.75 + i * 1.13);
    sqlite3_bind_double(st, p++, i % 3 == 0 ? 10.0 : 20.0);
    sqlite3_bind_int(st, p++, 1);
    sqlite3_bind_double(st, p++, double(i % 4) * 2.5);
    sqlite3_bind_double(st, p++, i % 5 == 0 ? 5.0 : 0.0);
    sqlite3_bind_double(st, p++, 1.0);
    sqlite3_bind_double(st, p++, i % 6 == 0 ? 0.25 : 0.0);
    sqlite3_bind_double(st, p++, 1.0);
    sqlite3_bind_int(st, p++, 5);
    sqlite3_bind_int(st, p++, 3);
    sqlite3_bind_double(st, p++, 1.0);
    sqlite3_bind_double(st, p++, 1.0);
    sqlite3_bind_int(st, p++, 0);
    // Document 2, line index 5 ends in 100000002005: twelve digits, different for each line.
    metin(st, p++, "5c1e9a7b-1d2f-4a3b-9c8d-" + std::to_string(100000000000 + belge * 1000 + i));
    metin(st, p++, "STK." + std::to_string(stok));
    metin(st, p++, ad);
    metin(st, p++, "ADET");
    metin(st, p++, "869" + std::to_string(1000000000 + stok));
    metin(st, p++, ad);
    sqlite3_bind_int(st, p++, durum);
    return adim(st);
}

// The earlier documents: headers of the three kinds, every tenth still waiting to be
// sent, each with its lines for one customer.
inline bool gecmisBelgeler(sqlite3 *db)
{
    if (!calistir(db, "BEGIN"))
        return false;
    sqlite3_stmt *baslik = nullptr, *satir = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO M_ORDER_FICHE (PK_ID, CLIENTREF, M_TYPE, TRCODE, IS_SYNC, GUID, FICHENO) "
                       "VALUES (?, ?, ?, 1, ?, ?, ?)",
                       -1, &baslik, nullptr);
    const std::string sql = std::string("INSERT INTO M_ORDER_LINE (") + satirKolonlari() +
                            ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &satir, nullptr);
    if (!baslik || !satir)
        return false;
    bool ok = true;
    for (int b = 1; ok && b <= kGecmisBelge; ++b) {
        // 13 shares no factor with 20,000, so the 3,000 documents go to 3,000 different customers;
        // document 1539 is the first to wrap, to customer 8.
        const int cari = 1 + (b * 13) % kCari;
        // The header and its lines get the same state, so 300 documents and their 30,000 lines
        // have IS_SYNC 0.
        const int durum = b % 10 == 0 ? 0 : 1;
        sqlite3_bind_int(baslik, 1, b);
        sqlite3_bind_int(baslik, 2, cari);
        sqlite3_bind_int(baslik, 3, 1 + b % 3);
        sqlite3_bind_int(baslik, 4, durum);
        metin(baslik, 5, "guid-" + std::to_string(b));
        metin(baslik, 6, "SLS" + std::to_string(100000 + b));
        ok = adim(baslik);
        for (int i = 0; ok && i < kBelgeSatiri; ++i)
            ok = satirYaz(satir, b, cari, i, durum);
    }
    sqlite3_finalize(baslik);
    sqlite3_finalize(satir);
    return ok && calistir(db, "COMMIT");
}

} // namespace gercek
