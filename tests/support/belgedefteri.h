#pragma once
// The server's side of an upload booked by the document's identity, for the REST double:
// every document is booked once by its GUID (a second send of the same GUID is answered
// as already held and books nothing), the document check (/Belge/BelgeKontrol) lists the
// GUIDs asked that are booked, and a test can make the server book and then lose the
// answer, or be down (nothing booked, no answer), for as many requests as it likes.
#include "restdouble.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>

struct BelgeDefteri
{
    // The GUIDs booked, and how many sends of each came when it was booked already.
    std::map<QString, int> defter;
    std::map<QString, int> tekrarlar;
    // Switches held until the test turns them off (a client may send a request once more
    // when its connection closes without an answer, so a count of drops would not hold).
    bool cevapsiz = false;        // uploads are booked, their answers lost
    bool kapali = false;          // the server is down: uploads and checks go unanswered
    bool kontrolCevapsiz = false; // checks go unanswered
    std::chrono::milliseconds gecikme{0}; // how late a lost answer is lost

    using GuidOkuyucu = std::function<QStringList(const RestRequest &)>;

    // The upload at `yol` (the full path, "/api/..."), its documents' GUIDs read by `oku`;
    // the check at `kontrolYolu`. The double must outlive nothing: the handlers hold this.
    void kur(RestDouble &sunucu, const QString &yol, GuidOkuyucu oku,
             const QString &kontrolYolu = QStringLiteral("/api/Belge/BelgeKontrol"))
    {
        sunucu.setHandler(yol, [this, oku](const RestRequest &r) {
            if (kapali)
                return RestReply::dropped();
            for (const QString &g : oku(r)) {
                if (defter.count(g))
                    ++tekrarlar[g];
                else
                    defter[g] = 1;
            }
            if (cevapsiz)
                return RestReply::dropped(gecikme);
            return RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", "Kaydedildi."}});
        });
        sunucu.setHandler(kontrolYolu, [this](const RestRequest &r) {
            if (kapali)
                return RestReply::dropped();
            if (kontrolCevapsiz)
                return RestReply::dropped();
            const Json sorulan = Json::parse(r.field(QStringLiteral("guidArray")).toStdString(), nullptr, false);
            Json bulunan = Json::array();
            if (sorulan.is_array())
                for (const Json &g : sorulan)
                    if (g.is_string() && defter.count(QString::fromStdString(g.get<std::string>())))
                        bulunan.push_back(Json{{"GUID", g}});
            return RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", bulunan}});
        });
    }

    // The GUIDs of the documents of a form field that holds the JSON list of documents,
    // each with its header under ORDER_FICHE.
    static GuidOkuyucu belgeListesi(const QString &alan)
    {
        return [alan](const RestRequest &r) {
            QStringList l;
            const Json belgeler = Json::parse(r.field(alan).toStdString(), nullptr, false);
            if (belgeler.is_array())
                for (const Json &b : belgeler)
                    if (b.is_object() && b.contains("ORDER_FICHE") && b["ORDER_FICHE"].is_object()
                        && b["ORDER_FICHE"].value("GUID", Json()).is_string())
                        l << QString::fromStdString(b["ORDER_FICHE"]["GUID"].get<std::string>());
            return l;
        };
    }
};
