/*
 * Defines the currency table and puts a stricter check in front of the inherited reader. The two
 * keys are tested first, and only a map that has both goes on to the shared reader, which takes
 * the whole of it.
 */
#include "m_currency_type.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_CURRENCY_TYPE::schema()
{
    // The -1 of PK_ID and ID does not help a read: a map without one of them is refused before a
    // default could count.
    static const RecordSchema s("M_CURRENCY_TYPE", {
        {"PK_ID",                     "INTEGER PRIMARY KEY ASC", -1},
        {"ID",                        "integer", -1},
        {"DovizAdi",                  "text"},
        {"DovizKisaltma",             "text"},
        {"DovizSimgeFa",              "text"},
        {"DovizSimge",                "text"},
        {"DovizKodu",                 "text"},
        {"DovizTipi",                 "integer"},
        {"Birim",                     "integer"},
        {"DovizAlisForex",            "double"},
        {"DovizSatisForex",           "double"},
        {"EfektifAlis",               "double"},
        {"EfektifSatis",              "double"},
        {"ProjeKodu",                 "text"},
        {"FirmaKodu",                 "text"},
        {"EntegrasyonKodu",           "text"},
        {"Aktif",                     "smallint", 0},
        {"SonGuncellenmeEntegrasyon", "datetime", Default::now()},
        {"VarsayilanDovizTipi",       "smallint", 0},
        {"EsitlemeSaglandi",          "smallint", 0},
        {"IslemTarihi",               "datetime", Default::now()},
        {"SonGuncellenme",            "datetime", Default::now()},
        {"IslemiYapanKullaniciID",    "integer"},
        {"OzelAlan1",                 "text"},
        {"OzelAlan2",                 "text"},
        {"OzelAlan3",                 "text"},
    });
    return s;
}

RecordRead<M_CURRENCY_TYPE> M_CURRENCY_TYPE::fromJson(const Json &map)
{
    // PK_ID is tested first, so a map with neither key, or a value that is no object at all, is
    // reported under PK_ID.
    for (const char *key : {"PK_ID", "ID"}) {
        auto it = map.is_object() ? map.find(key) : map.end();
        // 5 passes, while 5.0, "5" and null are refused. The test for the end must stand before
        // the look at the value, as an end iterator points to none.
        if (!map.is_object() || it == map.end() || !it->is_number_integer())
            return RecordRead<M_CURRENCY_TYPE>::failure(
                QStringLiteral("M_CURRENCY_TYPE: %1 bir tam sayı olmalı").arg(QString::fromLatin1(key)));
    }
    // The base class has to be named here: a bare fromJson would call this same function again
    // without end.
    return QevRecord<M_CURRENCY_TYPE>::fromJson(map);
}

QEV_REGISTER_RECORD(M_CURRENCY_TYPE)
