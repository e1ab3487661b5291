#pragma once
// A fresh machine for the item-search tests: its own folders and deployment file, a real
// database with the item view, and the helpers that fill items, units and unit lines.
#include "business/view/bllviewstokkarti.h"
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "qevtestenvironment.h"

#include <QCoroTask>
#include <QFile>
#include <QTest>
#include <memory>

template <class T>
T bekle(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}

struct AramaDb
{
    std::unique_ptr<QevTestEnvironment> env;

    bool ac()
    {
        env = std::make_unique<QevTestEnvironment>();
        QFile f(QevDeployment::dosyaYolu());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // The sample deployment's test values.
        f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk=",)"
                R"("ORTAK_SIFRELEME_ANAHTARI":"TESTONLYcommonCipherKey32chars!!","ORTAK_SIFRELEME_IV":"TESTONLY16charIV"})");
        f.close();
        QevDeployment::yukle();
        if (!QevSqlite::createAndOpenDatabase())
            return false;
        return bekle(BllViewStokKarti().createStokKartiView(true));
    }
    void kapat() { env.reset(); }

    static bool koy(const char *table, const Json &row)
    {
        auto r = BaseRepository(table).insertOrUpdate(row, {.insert = true});
        if (!r || !r->has_value())
            qWarning().noquote() << "yazılamadı" << table << (r ? QString() : r.error());
        return r && r->has_value();
    }

    // A unit line of the unit set: reference, code (also its name), main unit or not.
    static bool birim(int ref, const char *kod, int ana)
    {
        return koy("M_UNITSETL", Json{{"LOGICALREF", ref}, {"CODE", kod}, {"NAME", kod}, {"MAINUNIT", ana}});
    }

    // An item and its units: each unit is {unit line ref, barcode, weight (null: none)}.
    struct Birim
    {
        int satir;
        std::string barkod;
        Json agirlik = Json();
    };
    static bool urun(int ref, const Json &alanlar, const std::vector<Birim> &birimler)
    {
        Json row = Json{{"LOGICALREF", ref}, {"CODE", "K" + std::to_string(ref)}, {"NAME", "Ürün " + std::to_string(ref)}};
        if (alanlar.is_object())
            row.update(alanlar);
        if (!koy("M_ITEMS", row))
            return false;
        int i = 0;
        for (const Birim &b : birimler) {
            Json u = Json{{"LOGICALREF", ref * 100 + i++}, {"ITEMREF", ref}, {"UNITLINEREF", b.satir},
                          {"CONVFACT1", 1}, {"CONVFACT2", 1}, {"UNIT_BARCODE", b.barkod}};
            if (!b.agirlik.is_null())
                u["WEIGHT"] = b.agirlik;
            if (!koy("M_ITEM_UNIT", u))
                return false;
        }
        return true;
    }

    static Rows sorgu(const std::string &sql, const DbParams &degerler = {})
    {
        auto r = QevSqlite::query(sql, degerler);
        if (!r)
            qWarning().noquote() << r.error();
        return r ? *r : Rows{};
    }

    // The signed-in user as the key-value store keeps it.
    static bool personel(const Json &user)
    {
        return bekle(QevLocalStorage().setLocalStorageString(QStringLiteral("personel"), toQString(user.dump())));
    }
};

inline QStringList kodlar(const Rows &rows)
{
    QStringList out;
    for (const Json &r : rows)
        out << (r["CODE"].is_string() ? toQString(r["CODE"].get<std::string>()) : QStringLiteral("<null>"));
    return out;
}
