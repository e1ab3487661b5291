#pragma once
// The machine of the local-document tests: the editor's machine (a real database with the
// item view, the REST double, the test dialog service, a shown navigator, customer 7 and
// unit 5) with the document views, the signed-in user's document rights and stored
// document headers.
#include "../editor/editorfixture.h"

#include "business/view/bllviewsiparisbaslik.h"
#include "business/view/bllviewsiparisdetay.h"
#include "classes/yetki.h"

#include <QDate>

struct LocalDocsMachine : EditorMachine
{
    // Document rights: prices, editing of local documents.
    bool ac(bool fiyatGor = true, bool duzenle = true)
    {
        if (!EditorMachine::ac())
            return false;
        Static::ayarlarJson()["LIST_AMOUNT"] = 100;
        return runTask(BllViewSiparisBaslik().createOrderFicheView(true)) &&
               runTask(BllViewSiparisDetay().createOrderLineView()) && haklar(fiyatGor, duzenle);
    }
    static bool haklar(bool fiyatGor, bool duzenle)
    {
        return kullanici(3, Json{{"BELGE_YETKI",
                                  {{"BELGE_FIYAT_GOR", fiyatGor ? 1 : 0},
                                   {"LOCALDEKI_BELGEYI_DUZELTEBILSIN", duzenle ? 1 : 0}}}});
    }

    static std::string gun(int fark)
    {
        return toStd(QDate::currentDate().addDays(fark).toString(QStringLiteral("yyyy-MM-dd")) +
                     QStringLiteral("T10:30:00.000"));
    }

    // A stored header: module, send state, number, day (0 today), then further columns.
    static qint64 baslikKoy(int modul, const Json &isSync, const char *no, int gunFarki = 0,
                            const Json &ekler = Json::object())
    {
        Json h{{"M_TYPE", modul},  {"TRCODE", modul == 2 ? 8 : 1}, {"IS_SYNC", isSync}, {"FICHENO", no},
               {"DATE_", gun(gunFarki)}, {"CLIENTREF", 7},       {"NETTOTAL", 118.0},  {"TOTALVAT", 18.0},
               {"GROSSTOTAL", 110.0}, {"TOTALDISCOUNTS", 10.0}, {"GUID", std::string("G-") + no}};
        h.update(ekler);
        BaseRepository::UpsertArgs a;
        a.insert = true;
        auto r = BaseRepository("M_ORDER_FICHE").insertOrUpdate(h, a);
        return r && r->has_value() ? **r : -1;
    }
    // The header as the view gives it.
    static Json gorunum(qint64 pk)
    {
        auto r = BllViewSiparisBaslik().getAll({.entity = Json{{"PK_ID", pk}}});
        return r && !r->empty() ? r->front() : Json();
    }
    static Json kayitliBaslik(qint64 pk)
    {
        auto r = BaseRepository("M_ORDER_FICHE").getAll({.entity = Json{{"PK_ID", pk}}});
        return r && !r->empty() ? r->front() : Json();
    }
    static QStringList numaralar(const std::vector<Json> &rows)
    {
        QStringList l;
        for (const Json &r : rows)
            l << QevAlan::duzMetin(r, "FICHENO");
        return l;
    }
    template <class F>
    static bool bekle(F kosul, int ms = 3000)
    {
        return QTest::qWaitFor(kosul, ms);
    }
};
