#pragma once
// The machine of the document-line tests (a real database with the item view, the REST
// double as the server, the test dialog service, a signed-in user) and what the shared
// document logic's tests add to it: customers, working lines as the line add stores them,
// price-list rows, stand-ins for the variant chooser and the serial/lot picker.
#include "../lines/linesfixture.h"

#include "business/view/bllviewstokkarti.h"
#include "models/m_clcard.h"
#include "models/m_order_line.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"

#include "classes/qevalan.h"
#include "models/m_firma.h"

#include <QObject>
#include <optional>
#include <vector>

// The result of a task whose value has no empty form (a DbResult).
template <class T>
QCoro::Task<void> sonucuAktar(QCoro::Task<T> t, std::optional<T> *hedef)
{
    *hedef = co_await std::move(t);
}
template <class T>
T sonucu(QCoro::Task<T> &&t)
{
    std::optional<T> r;
    QCoro::waitFor(sonucuAktar(std::move(t), &r));
    return std::move(*r);
}

// What a stand-in page was asked for, and what it closes with.
struct SayfaIstegi
{
    QString tur; // "varyant" or "seriLot"
    int mod = 0;
    Json stok;
    Json varyantIdleri;
};

inline std::vector<SayfaIstegi> &sayfaIstekleri()
{
    static std::vector<SayfaIstegi> v;
    return v;
}

struct DocBackMachine : LinesMachine
{
    bool ac()
    {
        if (!LinesMachine::ac())
            return false;
        sayfaIstekleri().clear();
        return true;
    }
    void kapat()
    {
        FaturaFisIslemleriBack::setUrunEklemeOnayPageKurucu({});
        BllViewStokKarti::setSeriLotListePageKurucu({});
        LinesMachine::kapat();
    }

    // The stand-ins register; each opening is recorded, the test dialog service answers it.
    static void sayfalariKur()
    {
        FaturaFisIslemleriBack::setUrunEklemeOnayPageKurucu([](const Json &stok, bool) {
            sayfaIstekleri().push_back({QStringLiteral("varyant"), 0, stok, Json()});
            return new QObject;
        });
        BllViewStokKarti::setSeriLotListePageKurucu(
            [](int mod, const Json &stok, const Json &idler, const Json &, const Json &) {
                sayfaIstekleri().push_back({QStringLiteral("seriLot"), mod, stok, idler});
                return new QObject;
            });
    }

    static M_CLCARD kart(qint64 ref, const Json &alanlar = Json::object())
    {
        M_CLCARD c;
        c.set("LOGICALREF", ref);
        c.set("CODE", "C" + std::to_string(ref));
        for (const auto &[k, v] : alanlar.items())
            c.set(k, v);
        return c;
    }
    static bool cariKoy(const M_CLCARD &c) { return koy("M_CLCARD", c.toJson()); }

    // A line of a list as the line add would store it, with the given columns.
    static qint64 satirKoy(const Json &alanlar)
    {
        M_ORDER_LINE l;
        l.set("STOCKREF", 10);
        l.set("UOMREF", 5);
        l.set("USREF", 3);
        l.set("ORDFICHEREF", -1);
        l.set("CLIENTREF", 7);
        l.set("AMOUNT", 1.0);
        l.set("PRICE", 100.0);
        l.set("TPRICE", 100.0);
        l.set("VAT", 18.0);
        l.set("VATINC", 0);
        l.set("TRCODE", 8);
        l.set("SITEID", 0);
        l.set("VARIANTREF", 0);
        l.set("SPECODE", "");
        l.set("SPECODE2", "");
        l.set("LINEEXP", "");
        for (const auto &[k, v] : alanlar.items())
            l.set(k, v);
        BaseRepository::UpsertArgs a;
        a.insert = true;
        auto r = BaseRepository("M_ORDER_LINE").insertOrUpdate(l.toJson(), a);
        return r && r->has_value() ? **r : -1;
    }

    // A price-list row of item `stok` in unit 5 for everyone.
    static bool fiyatKoy(qint64 ref, qint64 stok, double fiyat, qint64 plan = 0, qint64 tip = 2)
    {
        return koy("M_ITEM_PRICE_LIST", Json{{"LOGICALREF", ref}, {"CARDREF", stok}, {"PTYPE", tip}, {"ACTIVE", 0},
                                             {"UOMREF", 5}, {"PAYPLANREF", plan}, {"PRICE", fiyat},
                                             {"CURRENCY", 160}, {"INCVAT", 0}, {"CLIENTCODE", ""},
                                             {"CLSPECODE", ""}, {"UNITCONVERT", 0}, {"PRIORITY", 0}});
    }

    static Json satir(qint64 pk)
    {
        auto r = BaseRepository("M_ORDER_LINE").execRawQuerySelect("select * from M_ORDER_LINE where PK_ID = ?", {pk});
        return r && !r->empty() ? r->front() : Json();
    }
    static Rows satirlarNerede(const std::string &kosul, const DbParams &p = {})
    {
        auto r = BaseRepository("M_ORDER_LINE").execRawQuerySelect("select * from M_ORDER_LINE where " + kosul, p);
        return r ? *r : Rows{};
    }
};
