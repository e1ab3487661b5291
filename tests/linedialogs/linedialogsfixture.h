#pragma once
// A fresh machine for the line windows: the deployment file with test keys, the
// translation map, a real database with its views, the REST double on loopback chosen as
// the server, a signed-in user of the given rights type with a permission tree, a shown
// root navigator and the currency list (local, Turkish lira, US dollar at 32.5, euro
// inactive, reporting currency).
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevnavigatorkey.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "classes/yetki.h"
#include "models/m_currency_type.h"
#include "models/m_firma.h"
#include "qevtestenvironment.h"
#include "restdouble.h"
#include "ui/qwinputfield.h"
#include "ui/qwnavigator.h"

#include <QCoroTask>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <memory>


namespace satirpencere {

template <class T>
T calistir(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}
inline void calistir(QCoro::Task<void> &&t) { QCoro::waitFor(std::move(t)); }

inline RestReply zarf(int sonuc, const Json &veri = Json())
{
    return RestReply::json(Json{{"Sonuc", sonuc}, {"SonucMesaji", ""}, {"SonucJSON", veri}});
}

// Types into a field of the kit as a person does: focus, select all, the keys.
inline void yaz(QwGirdiKutusu *alan, const QString &metin)
{
    QVERIFY(alan && alan->lineEdit());
    QLineEdit *e = alan->lineEdit();
    e->setFocus();
    e->selectAll();
    if (metin.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        for (const QChar c : metin) {
            if (c.unicode() < 128)
                QTest::keyClick(e, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
}
inline void enter(QwGirdiKutusu *alan) { QTest::keyClick(alan->lineEdit(), Qt::Key_Return); }

// The results a window closed with, in order.
template <class P>
std::shared_ptr<std::vector<Json>> sonuclar(P *p)
{
    auto v = std::make_shared<std::vector<Json>>();
    QObject::connect(p, &P::kapandi, p, [v](const Json &j) { v->push_back(j); });
    return v;
}

struct Makine
{
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sv;
    std::unique_ptr<QwNavigator> nav;

    bool ac()
    {
        env = std::make_unique<QevTestEnvironment>();
        if (!QevTestEnvironment::hazirVeritabani())
            return false;
        sv = std::make_unique<RestDouble>();
        if (!sv->isListening())
            return false;
        if (!calistir(QevLocalStorage().storageServisBilgisiEkle(
                Json{{"Adres", toStd(sv->baseUrl())}, {"ServisTanimi", "Test"}})))
            return false;
        dovizler();
        return kullanici(1);
    }

    // The signed-in user: 1 a manager (every price and discount right), 3 rights from the
    // tree; `izinler` lays permissions over the default tree ({"BELGE_YETKI": {...}}).
    static bool kullanici(int yetkiTuru, const Json &izinler = Json::object())
    {
        const Json user{{"ID", 7}, {"AUTH_ID", yetkiTuru}, {"CLIENT_SLSMAN_REF", 3}};
        if (!calistir(QevLocalStorage().setLocalStorageString("personel", toQString(user.dump()))))
            return false;
        Json agac = Yetki::varsayilanAgac();
        for (const auto &[bolum, degerler] : izinler.items())
            for (const auto &[k, v] : degerler.items())
                agac["YETKI_ROOT"][bolum][k] = v;
        return calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump())));
    }

    static void dovizler()
    {
        M_CURRENCY_TYPE yerel;
        yerel.set("DovizAdi", "Yerel Para Birimi");
        yerel.set("Aktif", 1);
        yerel.set("DovizTipi", 0);
        yerel.set("DovizKodu", "TRY");
        yerel.set("DovizSimge", "₺");
        yerel.set("EfektifSatis", 1.0);
        Static::yerelParaBirimiDovizObje() = yerel;
        Static::dovizListesi() = Json::array({
            yerel.toJson(),
            Json{{"DovizTipi", 160}, {"DovizKodu", "TRY"}, {"DovizSimge", "₺"}, {"Aktif", 0}, {"EfektifSatis", 1.0}},
            Json{{"DovizTipi", 1}, {"DovizKodu", "USD"}, {"DovizSimge", "$"}, {"Aktif", 1}, {"EfektifSatis", 32.5}},
            Json{{"DovizTipi", 20}, {"DovizKodu", "EUR"}, {"DovizSimge", "€"}, {"Aktif", 0}, {"EfektifSatis", 35.0}},
            Json{{"DovizTipi", -1}, {"DovizKodu", "RDP(USD)"}, {"Aktif", 1}, {"EfektifSatis", 1.0}},
        });
        Static::firma().set("LOCALCTYP", 160);
        Static::firma().set("FIRMREPCURR", 1);
    }

    // The window shown as the root navigator's first page.
    void goster(QWidget *sayfa)
    {
        if (nav)
            navigatorKey().detach(nav.get());
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(sayfa);
        nav->resize(480, 900);
        nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(nav.get()));
        navigatorKey().attach(nav.get());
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

} // namespace satirpencere
