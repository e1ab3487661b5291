#pragma once
// A fresh machine for the cylinder tests: a real database with the item view, a signed-in
// user with a warehouse, the REST double as the selected server, and a few cards and
// movement types.
#include "business/view/bllviewstokkarti.h"
#include "classes/baserepository.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "sunucumakinesi.h"

struct TupOrtami : SunucuMakinesi
{
    static constexpr int depo = 3;

    bool ac()
    {
        if (!open())
            return false;
        QevLocalStorage store;
        const Json personel{{"ID", kullaniciId}, {"SLSMAN_USERNAME", "ali"}, {"WAREHOUSE_REF", depo}};
        return QCoro::waitFor(store.setLocalStorageString("personel", toQString(personel.dump())))
            && QCoro::waitFor(BllViewStokKarti().createStokKartiView(true))
            && put("M_UNITSETL", Json{{"LOGICALREF", 1}, {"CODE", "ADET"}, {"NAME", "ADET"}, {"MAINUNIT", 1}}) > 0;
    }

    static QString api(const QString &path) { return QStringLiteral("/api") + path; }
    void cevapla(const QString &path, int sonuc, const Json &veri)
    {
        sv->setDefault(api(path), zarf(sonuc, Json{{"SonucJSON", veri}}));
    }
    QList<RestRequest> istekler(const QString &path) const { return sv->requestsTo(api(path)); }

    // A movement type; `sonraki` is its SONRAKI_ASAMA_JSON (null: the default table).
    static bool hareket(int id, const char *adi, const Json &sonraki = nullptr, int girisCikis = 2)
    {
        return put("M_SBT_TUP_HAREKET", Json{{"ID", id},
                                             {"ADI", adi},
                                             {"KISA_KOD", adi},
                                             {"SONRAKI_ASAMA_JSON", sonraki.is_null() ? Json() : Json(sonraki.dump())},
                                             {"GIRIS_CIKIS", girisCikis}})
            > 0;
    }

    // An item of the view with one unit (of the unit line the machine has).
    static bool urun(int ref, const char *ad, const char *ozelKod = "TUP")
    {
        return put("M_ITEMS", Json{{"LOGICALREF", ref},
                                   {"CODE", "K" + std::to_string(ref)},
                                   {"NAME", ad},
                                   {"NAME2", std::string(ad) + " 2"},
                                   {"NAME3", std::string(ad) + " 3"},
                                   {"SPECODE", ozelKod},
                                   {"SPECODE2", "S2"},
                                   {"UNITSETREF", 40}})
                   > 0
            && put("M_ITEM_UNIT", Json{{"LOGICALREF", ref * 10}, {"ITEMREF", ref}, {"UNITLINEREF", 1},
                                       {"CONVFACT1", 1}, {"CONVFACT2", 1}, {"UNIT_BARCODE", "B" + std::to_string(ref)}})
                   > 0;
    }

    static std::vector<std::string> seriler(const Rows &rows)
    {
        std::vector<std::string> s;
        for (const Json &r : rows)
            s.push_back(r.value("SERI_NO", std::string("<yok>")));
        std::sort(s.begin(), s.end());
        return s;
    }
};
