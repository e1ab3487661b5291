#pragma once
// The machine of the ERP document tests: the local-document machine (a real database
// with the document views, the REST double as the server, the test dialog service, a
// shown navigator, customer 7 and the editor's items) with users of the local user table
// and a notification template of order approval, so a notice can be seen on the wire.
#include "../localdocs/localdocsfixture.h"

struct ErpMachine : LocalDocsMachine
{
    static constexpr const char *kHareket = "/api/Bildirim/BildirimHareketEkleNesnel";

    bool ac(bool fiyatGor = true)
    {
        if (!LocalDocsMachine::ac(fiyatGor))
            return false;
        sunucu->setDefault(QString::fromLatin1(kHareket), zarf(1));
        return kullaniciKoy(4, Json()) && kullaniciKoy(12, Json()) &&
               koy("M_BILDIRIM", Json{{"ID", 1}, {"TUR", 2}, {"BASLIK", "Sipariş"}, {"ICERIK", "Onay durumu"},
                                      {"MODUL_JSON_ARRAY", "[6]"}, {"JVR_CLIENT_JSON_ARRAY", "[4]"}});
    }
    // A user of the local table (no mail address, so a notice is only recorded).
    static bool kullaniciKoy(qint64 id, const Json &ust)
    {
        return koy("M_USER", Json{{"ID", id}, {"AUTH_ID", 3}, {"PARENT_ID", ust}, {"OZELLIK_JSON", "{}"}});
    }
    // The signed-in user 4 with or without a superior, keeping the rights tree.
    static bool oturum(const Json &ust)
    {
        Json u{{"ID", 4}, {"AUTH_ID", 3}, {"WAREHOUSE_REF", 2}, {"CLIENT_SLSMAN_REF", 12}};
        if (!ust.is_null())
            u["PARENT_ID"] = ust;
        return runTask(QevLocalStorage().setLocalStorageString("personel", toQString(u.dump())));
    }

    QList<RestRequest> istekler(const char *yol) const { return sunucu->requestsTo(QString::fromLatin1(yol)); }
    // The recipients of the recorded notices of order approval, in order.
    QList<qint64> bildirilenler() const
    {
        QList<qint64> l;
        for (const RestRequest &r : istekler(kHareket)) {
            const Json h = Json::parse(toStd(r.field(QStringLiteral("bildirimHareketJson"))), nullptr, false);
            if (QevAlan::tamSayi(h, "MODUL_ID") == 6)
                l << QevAlan::tamSayi(h, "ALAN_JVR_CLIENT_ID").value_or(-1);
        }
        return l;
    }
    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) const
    {
        return dialogs->cagrilar(QString::fromLatin1(tur));
    }
};
