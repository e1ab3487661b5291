#pragma once
// A fresh machine for the document-line tests: its own folders and deployment file, a real
// database with the item view, the REST double chosen as the server, a signed-in user
// with his rights, a currency list, and a call of the line addition with the document
// editor's usual arguments that a test changes where it matters.
#include "business/bllsiparisdetay.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "qevtestdialogservice.h"
#include "qevtestenvironment.h"
#include "restdouble.h"

#include <QCoroTask>
#include <QFile>
#include <QTest>
#include <memory>


template <class T>
T runTask(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}

inline RestReply zarf(int sonuc, const Json &veri = Json())
{
    return RestReply::json(Json{{"Sonuc", sonuc}, {"SonucMesaji", ""}, {"SonucJSON", veri}});
}

// One addition as the document editor makes it: item 10 in unit 5 for customer 7 on the
// working list -1, an invoice of trade code 8.
struct Ekleme
{
    Json stok = Json{{"LOGICALREF", 10}, {"UNITLINEREF", 5}, {"UNITSETREF", 3}, {"ITEMUNIT_CONVFACT1", 1.0},
                     {"ITEMUNIT_CONVFACT2", 1.0}, {"NAME", "Çay 500 g"}, {"UNITLINE_NAME", "ADET"},
                     {"CODE", "CAY.500"}, {"VAT", 18.0}};
    qint64 cari = 7;
    qint64 belge = -1;
    double miktar = 1;
    std::optional<Json> fiyat = Json{{"LOGICALREF", 9}, {"PRICE", 118.0}, {"INCVAT", 1}, {"CURRENCY", 160}};
    double isk1 = 0, isk2 = 0, isk3 = 0;
    std::string aciklama;
    qint64 trCode = 8;
    qint64 site = 0;
    Json varyant = Json{{"LOGICALREF", 0}, {"NAME", ""}};
    SiparisDetayEkleArgs args = [] {
        SiparisDetayEkleArgs a;
        a.mtype = 2;
        return a;
    }();

    QCoro::Task<IslemSonucu> baslat(BllSiparisDetay &bll) const
    {
        M_CLCARD c;
        c.set("LOGICALREF", cari);
        std::optional<M_ITEM_PRICE_LIST> f;
        if (fiyat)
            f = *M_ITEM_PRICE_LIST::fromJson(*fiyat);
        return bll.siparisDetayEkle(stok, c, belge, miktar, f, isk1, isk2, isk3, aciklama, 1, trCode, 0, std::nullopt,
                                    2, 0, varyant, site, 0, 0, 0, args);
    }
    IslemSonucu calistir() const
    {
        BllSiparisDetay bll;
        return runTask(baslat(bll));
    }
};

struct LinesMachine
{
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sunucu;
    std::unique_ptr<QevTestDialogService> dialogs;

    bool ac()
    {
        env = std::make_unique<QevTestEnvironment>();
        QFile f(QevDeployment::dosyaYolu());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="})");
        f.close();
        QevDeployment::yukle();
        if (!QevSqlite::createAndOpenDatabase() || !runTask(BllViewStokKarti().createStokKartiView(true)))
            return false;
        sunucu = std::make_unique<RestDouble>();
        dialogs = std::make_unique<QevTestDialogService>();
        Static::ayarlarJson()["SON_SATIS_FIYATI_GETIR"] = false;
        Static::dovizListesi() = Json::array({Json{{"DovizTipi", 0}, {"EfektifSatis", 1.0}},
                                              Json{{"DovizTipi", 1}, {"EfektifSatis", 30.5}},
                                              Json{{"DovizTipi", 20}, {"EfektifSatis", 35.25}}});
        QevLocalStorage depo;
        return sunucu->isListening()
               && runTask(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sunucu->baseUrl())}}))
               && runTask(depo.setLocalStorageString("token", QStringLiteral("gecerli")))
               && kullanici(1, Json::object());
    }
    void kapat()
    {
        dialogs.reset();
        sunucu.reset();
        env.reset();
    }

    // The signed-in user (AUTH_ID 1 administrator, 3 rights from the tree) and the parts
    // of his rights tree laid over the defaults (YETKI_ROOT sections).
    static bool kullanici(int yetkiTuru, const Json &yetkiKoku)
    {
        QevLocalStorage depo;
        const Json user{{"ID", 4},          {"AUTH_ID", yetkiTuru}, {"WAREHOUSE_REF", 2},
                        {"BRANCH_ID", 3},   {"DEPARTMENT_ID", 6},   {"COSTGRP", 1}};
        return runTask(depo.setLocalStorageString("personel", toQString(user.dump())))
               && runTask(depo.setLocalStorageString("yetki", toQString(Json{{"YETKI_ROOT", yetkiKoku}}.dump())));
    }

    static bool koy(const char *tablo, const Json &satir)
    {
        BaseRepository::UpsertArgs a;
        a.insert = true;
        auto r = BaseRepository(tablo).insertOrUpdate(satir, a);
        if (!r || !r->has_value())
            qWarning().noquote() << "yazılamadı" << tablo << (r ? QString() : r.error());
        return r && r->has_value();
    }

    // An item of the item view: the card, its unit `birim` (CONVFACT 1:1) and the unit line.
    static bool urun(int ref, const char *kod, const Json &cikis = 0.0, int birim = 5, int birimSeti = 3)
    {
        return koy("M_ITEMS", Json{{"LOGICALREF", ref}, {"CODE", kod}, {"NAME", std::string("Ürün ") + kod},
                                   {"UNITSETREF", birimSeti}, {"CIKIS", cikis}, {"VAT", 18.0}})
               && koy("M_ITEM_UNIT", Json{{"LOGICALREF", ref * 100 + birim}, {"ITEMREF", ref}, {"UNITLINEREF", birim},
                                          {"CONVFACT1", 1}, {"CONVFACT2", 1}})
               && koy("M_UNITSETL", Json{{"LOGICALREF", birim}, {"CODE", "AD"}, {"NAME", "ADET"}, {"MAINUNIT", 1}});
    }

    static Rows satirlar()
    {
        auto r = BaseRepository("M_ORDER_LINE").execRawQuerySelect("select * from M_ORDER_LINE order by PK_ID");
        return r ? *r : Rows{};
    }
};
