#pragma once
// The machine of the cylinder document tests: the line windows' machine with a user of
// depot 3 who sees prices, the recording sound player, the test dialogs, two cylinder
// items with a gas each (sales and purchase prices), the movement types of the default
// stages and a few cards.
#include "../cylinders/tupekranfixture.h"

#include "classes/ortaknative.h"
#include "models/m_clcard.h"
#include "models/m_tup_kimlik_karti.h"
#include "platform/audioplayer.h"
#include "platform/platform.h"
#include "qevtestdialogservice.h"

#include <QTest>

namespace dolum {

using namespace tupekran;

struct KayitliSes final : AudioPlayer
{
    QStringList log; // the names played, in order
    bool play(const QString &path) override
    {
        log << path.section(QLatin1Char('/'), -1);
        return true;
    }
    void stop() override {}
    bool isPlaying() const override { return false; }
};

constexpr int kDepo = 3;
constexpr int kCari = 501;

// Waits for a task that answers a database result (which has no empty form to wait into).
template <class T>
DbResult<T> dbBekle(QCoro::Task<DbResult<T>> &&t)
{
    auto sar = [](QCoro::Task<DbResult<T>> g) -> QCoro::Task<std::optional<DbResult<T>>> { co_return co_await std::move(g); };
    return *QCoro::waitFor(sar(std::move(t)));
}

inline qint64 koy(const char *tablo, const Json &satir) { return SunucuMakinesi::put(tablo, satir); }

inline bool urun(int ref, const char *ad, const char *ozelKod, double satis = 0, double alis = 0)
{
    bool ok = koy("M_ITEMS", Json{{"LOGICALREF", ref}, {"CODE", "K" + std::to_string(ref)}, {"NAME", ad},
                                  {"SPECODE", ozelKod}, {"UNITSETREF", 40}, {"VAT", 20.0}}) > 0
              && koy("M_ITEM_UNIT", Json{{"LOGICALREF", ref * 10}, {"ITEMREF", ref}, {"UNITLINEREF", 1},
                                         {"CONVFACT1", 1}, {"CONVFACT2", 1}}) > 0;
    int n = 0;
    for (auto [tip, fiyat] : {std::pair{2, satis}, std::pair{1, alis}})
        if (fiyat > 0)
            ok = ok && koy("M_ITEM_PRICE_LIST", Json{{"LOGICALREF", ref * 10 + (++n)}, {"CARDREF", ref}, {"PTYPE", tip},
                                                     {"ACTIVE", 0}, {"UOMREF", 1}, {"PRICE", fiyat}, {"CURRENCY", 0},
                                                     {"INCVAT", 0}, {"UNITCONVERT", 0}, {"CLIENTCODE", ""},
                                                     {"CLSPECODE", ""}, {"PRIORITY", 0}, {"PAYPLANREF", 0}})
                               > 0;
    return ok;
}

// A movement type with its next stages for "MU" (null: the default table).
inline bool hareket(int id, const char *kod, int girisCikis, int doluluk, const Json &sonraki = nullptr,
                    const char *modul = "MU", const char *ikon = "fa fa-arrow-circle-o-up",
                    const char *css = "danger-color")
{
    return koy("M_SBT_TUP_HAREKET", Json{{"ID", id}, {"ADI", std::string("Hareket ") + kod}, {"KISA_KOD", kod},
                                         {"FA_ICON", ikon}, {"CSS_CLASS", css}, {"GIRIS_CIKIS", girisCikis},
                                         {"DOLULUK_DURUMU", doluluk}, {"MODUL_KODU", modul},
                                         {"SONRAKI_ASAMA_JSON", sonraki.is_null() ? Json() : Json(sonraki.dump())}})
           > 0;
}

inline Json asama(int id, int doluluk, int girisCikis)
{
    return Json::array({Json{{"oncelik", 1}, {"id", id}, {"doluluk_durumu", doluluk}, {"giris_cikis", girisCikis}}});
}

inline M_CLCARD cari(int ref = kCari, const char *specode5 = "")
{
    M_CLCARD c;
    c.set("LOGICALREF", ref);
    c.set("DEFINITION_", "Kaya Market");
    c.set("SPECODE5", specode5);
    return c;
}

inline M_TUP_KIMLIK_KARTI kartOku(const Json &j)
{
    auto k = M_TUP_KIMLIK_KARTI::fromJson(j);
    return k ? *k : M_TUP_KIMLIK_KARTI();
}

// A card of item 1901 in depot 3, owned by the customer; fields laid over.
inline Json tupKart(int id, const char *seri, const Json &alanlar = Json::object())
{
    Json k = kart(id, seri, "Oksijen Tüpü 40 L", 1901);
    k["SON_DURUM_DEPO_ID"] = kDepo;
    k["TUP_SAHIBI_ID"] = kCari;
    k["GELECEK_TEST_TARIHI"] = "2099-01-01 00:00:00.000";
    for (const auto &[a, d] : alanlar.items())
        k[a] = d;
    return k;
}

inline Rows satirlar(const char *kosul = "1 = 1", const DbParams &p = {})
{
    return SunucuMakinesi::select(std::string("SELECT * FROM M_ORDER_LINE WHERE ") + kosul + " ORDER BY PK_ID", p);
}

struct Ortam
{
    Makine m;
    std::unique_ptr<QevTestDialogService> dialogs;
    std::shared_ptr<KayitliSes> ses;

    bool ac(const Json &nivro = Json::object())
    {
        if (!m.ac())
            return false;
        dialogs = std::make_unique<QevTestDialogService>();
        ses = std::make_shared<KayitliSes>();
        Platform::install<AudioPlayer>(ses);
        Json agac = Yetki::varsayilanAgac();
        agac["YETKI_ROOT"]["BELGE_YETKI"]["BELGE_FIYAT_GOR"] = 1;
        for (const auto &[k, v] : nivro.items())
            agac["YETKI_ROOT"]["NIVRO"][k] = v;
        const Json user{{"ID", 7}, {"AUTH_ID", 1}, {"CLIENT_SLSMAN_REF", 3}, {"WAREHOUSE_REF", kDepo}};
        if (!QCoro::waitFor(QevLocalStorage().setLocalStorageString("personel", toQString(user.dump())))
            || !QCoro::waitFor(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump()))))
            return false;
        Yetki::unut();
        return koy("M_UNITSETL", Json{{"LOGICALREF", 1}, {"CODE", "ADET"}, {"NAME", "Adet"}, {"MAINUNIT", 1}}) > 0
               && urun(1901, "Oksijen Tüpü 40 L", "TUP") && urun(1902, "Karbondioksit Tüpü 10 L", "TUP")
               && urun(1911, "Oksijen Gazı", "GAZ", 10.0, 5.0) && urun(1912, "Medikal Oksijen", "GAZ", 12.0, 6.0)
               && koy("M_TUP_GAZ_KULLANIM", Json{{"ID", 1}, {"TUP_STOK_ID", 1901}, {"GAZ_STOK_ID", 1911},
                                                 {"GAZ_BIRIM_DETAY_ID", 1}, {"KULLANIM_MIKTARI", 6.5},
                                                 {"GAZ_MBD_ADI", "SANAYI"}}) > 0
               && koy("M_TUP_GAZ_KULLANIM", Json{{"ID", 2}, {"TUP_STOK_ID", 1901}, {"GAZ_STOK_ID", 1912},
                                                 {"GAZ_BIRIM_DETAY_ID", 1}, {"KULLANIM_MIKTARI", 7},
                                                 {"GAZ_MBD_ADI", "MEDIKAL"}}) > 0
               // 5 full in the depot → 8 at the customer (full, out); 4 empty in the depot →
               // 8 empty out; 8 at the customer → 6 taken back (empty, in); 0 no state.
               && hareket(5, "DDT", 2, 1, Json{{"MU", asama(8, 1, 2)}, {"DT", asama(6, 0, 2)}})
               && hareket(4, "BDT", 2, 0, Json{{"MU", asama(9, 0, 2)}, {"DT", asama(6, 0, 2)}})
               && hareket(8, "MDC", 2, 1, Json{{"MU", asama(6, 0, 1)}})
               && hareket(9, "MBC", 2, 0, Json{{"MU", asama(6, 0, 1)}})
               && hareket(6, "MBG", 1, 0, nullptr) && hareket(0, "YOK", 2, 0, nullptr)
               && hareket(11, "MDG", 1, 1, nullptr) && hareket(12, "DLM", 2, 1, nullptr, "DLM");
    }
    void kapat()
    {
        QTest::qWait(OrtakNative::sesGecikmesiMs * 2); // the sounds asked for play before the player goes
        Platform::install<AudioPlayer>(std::shared_ptr<AudioPlayer>());
        dialogs.reset();
        m.kapat();
    }
    Json &nivroAyari() { return Static::ayarlarJsonSistem()["NIVRO_AYARLARI"]; }
    std::vector<QevTestDialogService::Cagri> notlar() const { return dialogs->cagrilar(QStringLiteral("snackBar")); }
    // Lets the deferred sounds play.
    void sesleriBekle(int ms = 120) const { QTest::qWait(ms); }
};

} // namespace dolum
