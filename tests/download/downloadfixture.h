/*
 * Builds and tears down the surroundings of one download test, and gives tests short ways to
 * script a reply, read back requests and touch tables directly. A test calls ac() first, sets
 * replies with cevapla(), runs a member through calistir(), then checks istekler() and oku(). The
 * table helpers are static and work on whatever database ac() has opened. OverlayKaydi stands
 * apart: it swaps the process-wide dialog factory for as long as it lives.
 */
#pragma once
// A fresh machine for the download tests: a real database, the sample deployment's keys,
// a signed-in user and a selected server that is the REST double on loopback.
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevdialogservice.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "qevtestenvironment.h"
#include "restdouble.h"

#include <QCoroTask>
#include <QFile>
#include <QTest>
#include <memory>

template <class T>
T calistir(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}

struct IndirmeOrtami
{
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sv;

    bool ac()
    {
        env = std::make_unique<QevTestEnvironment>();
        QFile f(QevDeployment::dosyaYolu());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk=",)"
                R"("CIHAZ_SIFRELEME_ANAHTARI":"TESTONLYdeviceCipherKey32chars!!"})");
        // The file is closed, and so flushed, before yukle() reads the deployment.
        f.close();
        if (!QevDeployment::yukle() || !QevSqlite::createAndOpenDatabase())
            return false;
        sv = std::make_unique<RestDouble>();
        QevLocalStorage depo;
        // The address comes from the double itself, so the double has to exist before this row is
        // written.
        const Json servis{{"ID", 1}, {"Adres", toStd(sv->baseUrl())}};
        const Json kullanici{{"ID", 7}, {"SLSMAN_USERNAME", "u"}, {"SLSMAN_PASSWORD", "p"}};
        return QCoro::waitFor(depo.storageServisBilgisiEkle(servis))
            && QCoro::waitFor(depo.storagePersonelEkle(kullanici))
            && QCoro::waitFor(depo.setLocalStorageString(QStringLiteral("token"), QStringLiteral("tok")));
    }
    void kapat()
    {
        // Reverse order of ac(). Resetting an empty pointer does nothing, so this also works after
        // an ac() that stopped early.
        sv.reset();
        env.reset();
    }

    static QString api(const QString &path) { return QStringLiteral("/api") + path; }
    // The envelope of the server: {"Sonuc", "SonucMesaji", "SonucJSON"}.
    static RestReply zarf(int sonuc, const Json &veri)
    {
        return RestReply::json(Json{{"Sonuc", sonuc}, {"SonucMesaji", ""}, {"SonucJSON", veri}});
    }
    void cevapla(const QString &path, int sonuc, const Json &veri) { sv->setDefault(api(path), zarf(sonuc, veri)); }
    QList<RestRequest> istekler(const QString &path) const { return sv->requestsTo(api(path)); }

    static bool yaz(const char *table, const Json &row)
    {
        auto r = BaseRepository(table).insertOrUpdate(row, {.insert = true});
        // There are two ways to fail: the call reports an error, or it succeeds without a value.
        // Only the first has a message to print.
        if (!r || !r->has_value())
            qWarning().noquote() << "yazılamadı" << table << (r ? QString() : r.error());
        return r && r->has_value();
    }
    static Rows oku(const std::string &sql)
    {
        auto r = QevSqlite::query(sql);
        if (!r)
            qWarning().noquote() << r.error();
        return r ? *r : Rows{};
    }
    static qint64 say(const std::string &table)
    {
        // count(*) gives one row even for an empty table, so no row means the query failed: that
        // is -1, distinct from a count of 0.
        const Rows r = oku("select count(*) as N from " + table);
        return r.empty() ? -1 : r.front().at("N").get<qint64>();
    }
};

// A dialog service whose loading overlays can be looked at after the call.
struct OverlayKaydi
{
    struct Overlay final : QevDialogService::Yukleniyor
    {
        bool kapali = false;
        void kapat() override { kapali = true; }
        bool acik() const override { return !kapali; }
        bool kapandi() const override { return kapali; }
    };
    struct Servis final : QevDialogService
    {
        std::vector<std::shared_ptr<Overlay>> *liste;
        std::shared_ptr<Yukleniyor> showLoading(QObject *) override
        {
            auto o = std::make_shared<Overlay>();
            liste->push_back(o);
            return o;
        }
        QCoro::Task<bool> showAlert(QObject *, QString, QString, bool) override { co_return false; }
    };

    std::vector<std::shared_ptr<Overlay>> acilanlar;
    // Taken by the member initialiser, before the constructor body installs its own factory, so
    // the destructor can put it back.
    std::function<std::unique_ptr<QevDialogService>()> onceki = QevDialogService::kurucu();

    OverlayKaydi()
    {
        // The lambda keeps this object's address, so the object must stay in place until its
        // destructor has run.
        QevDialogService::setKurucu([this] {
            auto s = std::make_unique<Servis>();
            s->liste = &acilanlar;
            return s;
        });
    }
    ~OverlayKaydi() { QevDialogService::setKurucu(onceki); }
};
