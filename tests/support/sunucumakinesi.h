/*
 * open() builds the parts in dependency order and returns false at the first step that fails;
 * close() drops the two owned ones in reverse. The static helpers use no member: put, select and
 * count go to the program's own database layer, so they need a successful open() first, while zarf
 * and alanJson only build and read messages.
 */
#pragma once
// A fresh machine for tests that talk to the server: its own database, a signed-in user, and the
// REST stand-in on loopback as the selected server.
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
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
T bekle(QCoro::Task<T> &&t)
{
    // Runs an event loop until the coroutine ends, so network replies and timers it awaits still
    // arrive.
    return QCoro::waitFor(std::move(t));
}

struct SunucuMakinesi
{
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sv;

    static constexpr int kullaniciId = 42;

    bool open()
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
        sv = std::make_unique<RestDouble>();
        if (!sv->isListening())
            return false;
        QevLocalStorage store;
        // The address exists only once the double listens. A failed first write skips the second,
        // so no user is stored without a server.
        return QCoro::waitFor(store.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv->baseUrl())}}))
            && QCoro::waitFor(store.setLocalStorageString(
                "personel", toQString(Json{{"ID", kullaniciId}, {"SLSMAN_USERNAME", "ali"}}.dump())));
    }
    void close()
    {
        sv.reset();
        env.reset();
    }

    // A reply envelope of the server.
    static RestReply zarf(int sonuc, Json alanlar = Json::object())
    {
        // Fields in alanlar win over the defaults: zarf(1, {{"Sonuc", 2}}) answers 2.
        Json body{{"Sonuc", sonuc}, {"SonucMesaji", ""}};
        for (auto it = alanlar.begin(); it != alanlar.end(); ++it)
            body[it.key()] = it.value();
        return RestReply::json(body);
    }

    static qint64 put(const char *table, const Json &row)
    {
        const BaseRepository repo(table);
        auto r = repo.insertOrUpdate(row, {.insert = true, .prmTableName = {}});
        // Two layers: the outer one carries an error, the inner one may hold no id. Both end as
        // -1.
        if (!r || !r->has_value()) {
            qWarning().noquote() << "yazılamadı" << table << (r ? QString() : r.error());
            return -1;
        }
        return **r;
    }

    static Rows select(const std::string &sql, const DbParams &params = {})
    {
        auto r = QevSqlite::query(sql, params);
        if (!r)
            qWarning().noquote() << r.error();
        return r ? *r : Rows{};
    }

    static qint64 count(const std::string &table)
    {
        Rows r = select("select count(*) AS N from " + table);
        // count(*) yields one row even for an empty table, so no row means the query failed: -1,
        // not 0.
        return r.empty() ? -1 : r.front().at("N").get<qint64>();
    }

    // The JSON list that a form field carries.
    static Json alanJson(const RestRequest &r, const QString &alan)
    {
        // With exceptions off, malformed text gives a discarded value instead of throwing.
        return Json::parse(r.field(alan).toStdString(), nullptr, false);
    }
};
