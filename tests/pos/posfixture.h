#pragma once
// The machine of the point-of-sale tests: the screen machine (real database with its
// views and settings, the REST double as the server, the translation map), the print
// dispatcher installed as the program installs it at start (a test that wants no printer
// removes it with `BllYazici::setYazdirici({})`), the test
// dialog service, a sound player that records, the signed-in user, the predefined
// cash-sale customer 506 and another customer, and the quick-sale table with a few items:
//   10 "Çay 500 g"      CAY.500   barcode 8690000000017, 50.00 with VAT, quick-sale "1"
//   11 "Beyaz Peynir"   2712345   barcode 2712345, per kilogram 200.00, weighed "2"
//   12 "Kahve"          KHV.1     two units (5 and 7), 40.00 and 400.00
//   13 "Şeker"          SKR.1     no price
//   14 "Plan Fiyatlı"   PLN.1     the price of payment plan 3 only
//   15 "Yetkili Ürün"   YTK.1     price authority code "B1"
#include "../stockcount/stockcountfixture.h"

#include "business/bllarasatis.h"
#include "business/bllyazici.h"
#include "classes/qevgorev.h"
#include "classes/qevwebsocket.h"
#include "classes/yetki.h"
#include "cihazkanallari.h"
#include "models/m_clcard.h"
#include "pages/belge_islemleri/perakende/perakendedurumu.h"
#include "pages/belge_islemleri/perakende/perakendepage.h"

#include <QPointer>
#include <QSignalSpy>
#include <memory>

namespace postest {

using namespace sayimtest;

inline Json hsSatiri(qint64 ref, const char *kod, const char *ad, qint64 birim, const char *barkod, double fiyat,
                     const Json &ekler = Json::object())
{
    Json s{{"LOGICALREF", ref},          {"CODE", kod},       {"NAME", ad},           {"UNITLINEREF", birim},
           {"UNIT_BARCODE", barkod},     {"PRICE", fiyat},    {"INCVAT", 1},          {"PRICE_CURRTYP", 160},
           {"VAT", 20.0},                {"B2CCODE", ""},     {"PAYPLANREF", 0},      {"UNITSETREF", 1},
           {"UNITLINE_NAME", "ADET"},    {"UNITLINE_CODE", "AD"}, {"MAINUNIT", 1},   {"CANCONFIGURE", 0},
           {"TRACKTYPE", 0},             {"ITEMUNIT_CONVFACT1", 1.0}, {"ITEMUNIT_CONVFACT2", 1.0},
           {"KALAN", 25.0},              {"CIKIS", 5.0}};
    s.update(ekler);
    return s;
}

inline Rows satirlar(const std::string &kosul = "1=1", const DbParams &p = {})
{
    auto r = QevSqlite::query("SELECT * FROM M_ORDER_LINE WHERE " + kosul + " ORDER BY PK_ID", p);
    return r ? *r : Rows{};
}
inline Rows fisler()
{
    auto r = QevSqlite::query("SELECT * FROM M_ORDER_FICHE ORDER BY PK_ID");
    return r ? *r : Rows{};
}
inline Rows tahsilatlar()
{
    auto r = QevSqlite::query("SELECT * FROM M_COLLECTION_PAYMENT ORDER BY PK_ID");
    return r ? *r : Rows{};
}
// The texts of the dialogs shown, in order.
inline QStringList alertMetinleri(const std::vector<QevTestDialogService::Cagri> &c)
{
    QStringList l;
    for (const auto &a : c)
        l << a.metin;
    return l;
}
inline Rows araSatislar()
{
    auto r = QevSqlite::query("SELECT * FROM M_ARASATIS ORDER BY PK_ID");
    return r ? *r : Rows{};
}

// The local device service: the customer display, the scale and the printer.
inline std::unique_ptr<DeviceDouble> servisCiftesi()
{
    using K = QevWebSocket::Kanal;
    return cihazCiftesi({K::MusteriEkrani, K::Terazi, K::Yazici});
}
inline std::unique_ptr<DeviceDouble> yazarkasaCiftesi() { return cihazCiftesi({QevWebSocket::Kanal::Yazarkasa}); }

struct PosMakinesi : SayimMakinesi
{
    std::unique_ptr<PerakendeDurumu> durum;

    bool ac(const Json &kullanici = Json{{"ID", 5}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 1}, {"SLSMAN_REF", 701},
                                         {"CLIENT_NAME", "Kasiyer Ayşe"}, {"CS_REF", 1}})
    {
        if (!SayimMakinesi::ac(kullanici))
            return false;
        BllYazici::dagiticiyiKur();
        Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"] = 506;
        // No device service unless a test starts one.
        Static::ayarlarJson().erase("YAZICI_SERVIS_ADRESI");
        Static::ayarlarJson()["ONLINE_STOK_ISLEM"] = false;
        return cari(506, "Peşin Satış Müşterisi") && cari(501, "Kaya Market", Json{{"DISCRATE", 10.0}}) &&
               hs(hsSatiri(10, "CAY.500", "Çay 500 g", 5, "8690000000017", 50.0, {{"B2CCODE", "1"}})) &&
               hs(hsSatiri(11, "2712345", "Beyaz Peynir", 6, "2712345", 200.0,
                           {{"B2CCODE", "2"}, {"UNITLINE_NAME", "KG"}})) &&
               hs(hsSatiri(12, "KHV.1", "Kahve", 5, "8690000000031", 40.0)) &&
               hs(hsSatiri(12, "KHV.1", "Kahve", 7, "8690000000048", 400.0, {{"MAINUNIT", 0}, {"UNITLINE_NAME", "KOLI"}})) &&
               hs(hsSatiri(13, "SKR.1", "Şeker", 5, "8690000000055", 0.0)) &&
               hs(hsSatiri(14, "PLN.1", "Plan Fiyatlı", 5, "8690000000062", 30.0, {{"PAYPLANREF", 3}})) &&
               hs(hsSatiri(15, "YTK.1", "Yetkili Ürün", 5, "8690000000079", 30.0, {{"PRICE_CYPHCODE", "B1"}}));
    }
    void kapat()
    {
        // Sounds are played a moment after they are asked for: let this test's go before
        // the next test starts recording.
        QTest::qWait(4 * OrtakNative::sesGecikmesiMs);
        durum.reset();
        BllYazici::setYazdirici({});
        QevWebSocket::unut();
        cihazPortlariniBirak();
        SayimMakinesi::kapat();
    }

    static bool cari(qint64 ref, const char *ad, const Json &ekler = Json::object())
    {
        Json c{{"LOGICALREF", ref}, {"CODE", "120." + std::to_string(ref)}, {"DEFINITION_", ad}, {"ACCEPTEINV", 0}};
        c.update(ekler);
        return satirEkle("M_CLCARD", c);
    }
    static bool hs(const Json &s) { return satirEkle("M_VW_ITEMS_HS_TEMP", s); }

    // The point of sale started as the page starts it, once its start-up has finished.
    PerakendeDurumu *baslat()
    {
        durum = std::make_unique<PerakendeDurumu>();
        durum->initState();
        bekle([&] { return durum->hazir() || durum->kapaniyor(); }, 20000);
        return durum.get();
    }

    // A submitted code, as the scanner's Enter sends it, run to its end.
    void okut(const QString &metin) { okut(durum.get(), metin); }
    static void okut(PerakendeDurumu *d, const QString &metin)
    {
        d->aramaMetniDegisti(metin);
        d->aramaGonder(metin);
        calistir(d->aramalarBitti());
    }

    // The point-of-sale screen shown at 1600 × 900, once its start-up has finished.
    PerakendePage *sayfaAc()
    {
        auto *p = goster(new PerakendePage);
        o.nav->resize(1600, 900);
        if (!bekle([&] { return p->durum()->hazir(); }, 20000))
            return nullptr;
        QTest::qWait(20);
        return p;
    }

    static QStringList satirKodlari()
    {
        QStringList l;
        for (const Json &s : satirlar())
            l << QevAlan::duzMetin(s, "STOCK_CODE");
        return l;
    }
};

} // namespace postest
