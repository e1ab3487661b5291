#pragma once
// A fresh machine for the screen tests: the deployment file with test keys, a real
// database, the REST double on loopback, the translation map, a root navigator shown
// under the offscreen platform, a computer name and a URL launcher that records.
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevnavigatorkey.h"
#include "classes/qevsqlite.h"
#include "classes/baserepository.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "platform/deviceinfo.h"
#include "platform/platform.h"
#include "platform/urllauncher.h"
#include "qevtestenvironment.h"
#include "restdouble.h"
#include "business/bllyazici.h"
#include "ui/qwgirdikutusu.h"
#include "ui/qwnavigator.h"

#include <QCoroTask>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <memory>

namespace ekran {

// Types into a kit field as a person does: focus, select all, clear, then the keys (a
// letter outside ASCII, such as a Turkish one, as its text).
inline void yaz(QwGirdiKutusu *alan, const QString &metin)
{
    QVERIFY(alan && alan->lineEdit());
    QLineEdit *e = alan->lineEdit();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    for (const QChar c : metin) {
        if (c.unicode() < 128)
            QTest::keyClick(e, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A print the installed printer was asked for.
struct Baski
{
    qint64 belgeId = 0;
    YazdirArgs args;
};

template <class T>
T calistir(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}
inline void calistir(QCoro::Task<void> &&t) { QCoro::waitFor(std::move(t)); }

// The server's answer envelope.
inline RestReply zarf(int sonuc, const Json &veri = Json(), const char *mesaj = "")
{
    return RestReply::json(Json{{"Sonuc", sonuc}, {"SonucMesaji", mesaj}, {"SonucJSON", veri}});
}

struct SabitCihaz final : DeviceInfo
{
    QString ad;
    QString computerName() const override { return ad; }
};

struct KayitliAdresAcici final : UrlLauncher
{
    QStringList acilan;
    bool canLaunch(const QString &) override { return true; }
    bool launch(const QString &url) override
    {
        acilan << url;
        return true;
    }
};

inline bool satirEkle(const char *tablo, const Json &row)
{
    return bool(BaseRepository(tablo).insertOrUpdate(row));
}

inline int satirSayisi(const char *tablo)
{
    auto r = QevSqlite::query(std::string("SELECT COUNT(*) AS N FROM ") + tablo);
    return r && !r->empty() ? int((*r)[0]["N"].get<qint64>()) : -1;
}

struct Ortam
{
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sv;
    std::unique_ptr<QwNavigator> nav;
    std::shared_ptr<SabitCihaz> cihaz = std::make_shared<SabitCihaz>();
    std::shared_ptr<KayitliAdresAcici> adresler = std::make_shared<KayitliAdresAcici>();

    bool ac()
    {
        env = std::make_unique<QevTestEnvironment>();
        // The views, the settings over their defaults, the company and the page list, as
        // start-up prepares them.
        if (!QevTestEnvironment::hazirVeritabani())
            return false;
        cihaz->ad = QStringLiteral("PC-1");
        adresler->acilan.clear();
        Platform::install<DeviceInfo>(cihaz);
        Platform::install<UrlLauncher>(adresler);
        sv = std::make_unique<RestDouble>();
        return sv->isListening();
    }

    // Adds the values to this machine's deployment configuration and reads it again.
    static bool dagitimaEkle(const Json &degerler)
    {
        QFile f(QevDeployment::dosyaYolu());
        if (!f.open(QIODevice::ReadOnly))
            return false;
        Json d = Json::parse(f.readAll().toStdString(), nullptr, false);
        f.close();
        if (!d.is_object())
            return false;
        d.update(degerler);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(QByteArray::fromStdString(d.dump()));
        f.close();
        return QevDeployment::yukle();
    }

    // A navigator shown as the window, with the page as its first page.
    void goster(QWidget *ilkSayfa)
    {
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(ilkSayfa);
        nav->resize(480, 800);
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
        Platform::install<DeviceInfo>(DeviceInfo::desktopDefault());
        Platform::install<UrlLauncher>(UrlLauncher::desktopDefault());
    }

    static bool kullaniciGir(const Json &user)
    {
        return calistir(QevLocalStorage().setLocalStorageString("personel", toQString(user.dump())));
    }
    bool servisSec()
    {
        return calistir(QevLocalStorage().storageServisBilgisiEkle(Json{{"Adres", toStd(sv->baseUrl())},
                                                                         {"ServisTanimi", "Test"}}));
    }
};

} // namespace ekran
