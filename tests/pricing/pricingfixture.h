#pragma once
// A fresh machine for the price tests: its own folders and deployment file, a real
// database with the item view, the REST double on loopback chosen as the server with a
// token, and helpers that store price rows, items and unit lines.
#include "business/view/bllviewstokkarti.h"
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "restdouble.h"

#include <QCoroTask>
#include <QDate>
#include <QFile>
#include <QTest>
#include <memory>


template <class T>
T runTask(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}

inline RestReply zarf(int sonuc, const Json &veri = Json(), const char *mesaj = "")
{
    return RestReply::json(Json{{"Sonuc", sonuc}, {"SonucMesaji", mesaj}, {"SonucJSON", veri}});
}

// A day counted from today as the ISO text the price download stores.
inline std::string gunMetni(int gunFarki, const char *saat = "T00:00:00")
{
    return QDate::currentDate().addDays(gunFarki).toString(Qt::ISODate).toStdString() + saat;
}

struct PricingMachine
{
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sunucu;

    bool ac()
    {
        env = std::make_unique<QevTestEnvironment>();
        QFile f(QevDeployment::dosyaYolu());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="})");
        f.close();
        QevDeployment::yukle();
        if (!QevSqlite::createAndOpenDatabase())
            return false;
        if (!runTask(BllViewStokKarti().createStokKartiView(true)))
            return false;
        sunucu = std::make_unique<RestDouble>();
        if (!sunucu->isListening())
            return false;
        QevLocalStorage depo;
        Static::ayarlarJson()["SON_SATIS_FIYATI_GETIR"] = false;
        return runTask(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sunucu->baseUrl())}}))
               && runTask(depo.setLocalStorageString("token", QStringLiteral("gecerli")));
    }
    void kapat()
    {
        sunucu.reset();
        env.reset();
    }

    static bool koy(const char *table, const Json &row)
    {
        RepositoryUpsertArgs args;
        args.insert = true;
        auto r = BaseRepository(table).insertOrUpdate(row, args);
        if (!r || !r->has_value())
            qWarning().noquote() << "yazılamadı" << table << (r ? QString() : r.error());
        return r && r->has_value();
    }

    // A price row of item 10, sales, active, in date, for everyone, unit 1, priority 1, no
    // plan, no conversion; `alanlar` replaces or adds fields (null removes one).
    static Json fiyatSatiri(int ref, double fiyat, const Json &alanlar = Json::object())
    {
        Json r{{"LOGICALREF", ref}, {"CARDREF", 10}, {"PTYPE", 2}, {"ACTIVE", 0}, {"UOMREF", 1},
               {"PRIORITY", 1}, {"CLIENTCODE", ""}, {"CLSPECODE", ""}, {"PAYPLANREF", 0},
               {"UNITCONVERT", 0}, {"PRICE", fiyat}, {"CURRENCY", 1}, {"INCVAT", 1},
               {"BEGDATE", gunMetni(-30)}, {"ENDDATE", gunMetni(30)}};
        for (auto it = alanlar.begin(); it != alanlar.end(); ++it) {
            if (it->is_null())
                r.erase(it.key());
            else
                r[it.key()] = *it;
        }
        return r;
    }

    // An item with its units {unit line, CONVFACT1, CONVFACT2} and the unit lines
    // {reference, main unit}.
    static bool urun(int ref, std::initializer_list<std::array<int, 3>> birimler)
    {
        if (!koy("M_ITEMS", Json{{"LOGICALREF", ref}, {"CODE", "K" + std::to_string(ref)}, {"NAME", "Ürün"}}))
            return false;
        int i = 0;
        for (const auto &b : birimler)
            if (!koy("M_ITEM_UNIT", Json{{"LOGICALREF", ref * 100 + i++}, {"ITEMREF", ref}, {"UNITLINEREF", b[0]},
                                         {"CONVFACT1", b[1]}, {"CONVFACT2", b[2]}}))
                return false;
        return true;
    }
    static bool birimSatiri(int ref, int ana)
    {
        return koy("M_UNITSETL", Json{{"LOGICALREF", ref}, {"CODE", "B" + std::to_string(ref)},
                                      {"NAME", "B" + std::to_string(ref)}, {"MAINUNIT", ana}});
    }
};
