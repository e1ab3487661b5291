#pragma once
// A machine for the synchronisation screen: the deployment file with test keys, a real
// database, the REST double on loopback as the stored server, a signed-in user, the
// Turkish texts and a root navigator shown under the offscreen platform with the home
// page under the synchronisation screen.
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevnavigatorkey.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "pages/sync/syncpage.h"
#include "qevtestenvironment.h"
#include "restdouble.h"
#include "ui/qwmodalroute.h"
#include "ui/qwnavigator.h"
#include "ui/qwsmallcard.h"

#include <QCoroTask>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace senkEkrani {

inline RestReply zarf(int sonuc, const Json &veri = Json(), const char *mesaj = "")
{
    return RestReply::json(Json{{"Sonuc", sonuc}, {"SonucMesaji", mesaj}, {"SonucJSON", veri}});
}

inline bool satirEkle(const char *tablo, const Json &row)
{
    return bool(BaseRepository(tablo).insertOrUpdate(row));
}

inline int satirSayisi(const std::string &tablo)
{
    auto r = QevSqlite::query("SELECT COUNT(*) AS N FROM " + tablo);
    return r && !r->empty() ? int((*r)[0]["N"].get<qint64>()) : -1;
}

// Every table with all its rows, so a test can see that nothing changed.
inline Json butunTablolar()
{
    Json t = Json::object();
    auto adlar = QevSqlite::query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    if (!adlar)
        return t;
    for (const Json &a : *adlar) {
        const std::string ad = a["name"].get<std::string>();
        auto satirlar = QevSqlite::query("SELECT * FROM " + ad);
        t[ad] = satirlar ? Json(*satirlar) : Json("okunamadi");
    }
    return t;
}

struct Ortam
{
    static constexpr int kullaniciId = 5;

    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sv;
    std::unique_ptr<QwNavigator> nav;
    QPointer<SyncPage> sayfa;

    bool ac()
    {
        env = std::make_unique<QevTestEnvironment>();
        const Json d{{"CIHAZ_SIFRELEME_ANAHTARI", "TESTONLYdeviceCipherKey32chars!!"},
                     {"YEREL_DEPO_ANAHTARI", "dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="}};
        if (!QevTestEnvironment::dagitimYaz(d))
            return false;
        if (!Static::dilDosyasiYukle(QStringLiteral("tr")))
            return false;
        if (!QevSqlite::createAndOpenDatabase())
            return false;
        sv = std::make_unique<RestDouble>();
        sv->setDefault(QStringLiteral("/token"), RestReply::json(Json{{"access_token", "t"}}));
        if (!sv->isListening())
            return false;
        QevLocalStorage st;
        if (!QCoro::waitFor(st.setLocalStorageString(
                "personel", toQString(Json{{"ID", kullaniciId}, {"SLSMAN_USERNAME", "ali"}}.dump()))))
            return false;
        return QCoro::waitFor(st.storageServisBilgisiEkle(Json{{"Adres", toStd(sv->baseUrl())},
                                                                {"ServisTanimi", "Test"}}));
    }

    // The customer download answers one new card, and its acknowledgement is taken.
    void cariCevabi()
    {
        sv->setDefault(QStringLiteral("/api/Musteri/Cariler"),
                       zarf(1, Json{{"SP_CLCARD_LIST_UPDATED", Json::array()},
                                    {"SP_CLCARD_LIST_NON_INTEGRATION",
                                     Json::array({Json{{"LOGICALREF", 77}, {"CODE", "C77"}, {"DEFINITION_", "Yeni"}}})}}));
        sv->setDefault(QStringLiteral("/api/Musteri/CariJvrOperations"), zarf(1));
    }

    // The home page as the first page and the synchronisation screen pushed on it, as
    // its route opens it.
    void goster()
    {
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(new QLabel(QStringLiteral("anasayfa")));
        nav->resize(480, 800);
        nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(nav.get()));
        navigatorKey().attach(nav.get());
        sayfa = new SyncPage;
        [[maybe_unused]] auto g = nav->push(sayfa);
        QTRY_VERIFY(sayfa->isVisible());
    }

    // Leaves the screen with its back button.
    void kapatSayfa()
    {
        auto *geri = sayfa->findChild<QToolButton *>(QStringLiteral("geriButonu"));
        QVERIFY(geri);
        QTest::mouseClick(geri, Qt::LeftButton);
        QTRY_VERIFY(!sayfa);
    }

    // A modal route of the kit open in the window, or null.
    template <class T>
    T *acik(const QString &ad = QString()) const
    {
        for (T *r : nav->findChildren<T *>(ad))
            if (r->isVisible())
                return r;
        return nullptr;
    }
    bool yuklemeAcik() const { return acik<QwModalRoute>(QStringLiteral("yuklemeKatmani")) != nullptr; }

    void kartaTikla(const QString &kod)
    {
        QwSmallCard *k = sayfa->kart(kod);
        QVERIFY2(k, qPrintable(kod));
        QVERIFY(k->isVisible());
        QTest::mouseClick(k, Qt::LeftButton);
    }

    void kapat()
    {
        if (nav)
            navigatorKey().detach(nav.get());
        nav.reset();
        sv.reset();
        env.reset();
    }
};

} // namespace senkEkrani
