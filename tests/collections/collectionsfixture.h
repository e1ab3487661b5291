/*
 * Builds everything a collection or notification test runs against, and gives the tests short ways
 * to write rows, read rows and look at sent requests. A test class calls ac() before each test and
 * kapat() after it, so no database row or recorded request passes from one test to the next.
 * Inside ac() each step leans on the one before: the listening server gives the address for the
 * deployment file, the loaded file comes before the database, and the database before the sign-in.
 * The helpers log a failed write or query and return a plain value, so the tests have to check
 * what they get.
 */
#pragma once
// A fresh machine for the collection and notification tests: the deployment file with
// test values, the full local database, a signed-in user, the server, the SMS gateway and
// the push service all on one REST stand-in on loopback, and a recording dialog service.
#include "business/view/bllviewsiparisbaslik.h"
#include "business/view/bllviewtahsilat.h"
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "qevtestdialogservice.h"
#include "qevtestenvironment.h"
#include "restdouble.h"

#include <QCoroTask>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <memory>

// Blocks until the task is done, but keeps an event loop running meanwhile, so network replies and
// timers the task waits for can still arrive.
template <class T>
T runTask(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}
inline void runTask(QCoro::Task<void> &&t) { QCoro::waitFor(std::move(t)); }

// Everything written to the log while it lives.
class LogKaydi
{
public:
    // The list is shared by all instances, so it is emptied here; otherwise lines caught by an
    // earlier test would count for this one.
    LogKaydi() { m_onceki = qInstallMessageHandler(&LogKaydi::yakala); satirlar().clear(); }
    ~LogKaydi() { qInstallMessageHandler(m_onceki); }
    static QStringList &satirlar()
    {
        static QStringList s;
        return s;
    }
    static QString hepsi() { return satirlar().join(QLatin1Char('\n')); }

private:
    // Static because a Qt message handler is a plain function pointer without an object. Lines are
    // only collected, not passed on to the previous handler.
    static void yakala(QtMsgType, const QMessageLogContext &, const QString &msg) { satirlar().append(msg); }
    QtMessageHandler m_onceki = nullptr;
};

struct CollectionsFixture
{
    // Destroyed in reverse order of declaration, so the environment outlives the server and the
    // dialogs even if kapat() was not called.
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sv;
    std::unique_ptr<QevTestDialogService> dialogs;

    static inline const char *kSmsKullanici = "test-sms-user";
    static inline const char *kSmsSifre = "test-sms-secret";

    // Gives false at the first step that fails, so callers wrap it in QVERIFY. The default user's
    // numbers come back in the expected rows: 7 as cash card, 21 as salesman, 2 and 4 as branch
    // and department.
    bool ac(const Json &kullanici = Json{{"ID", 3}, {"AUTH_ID", 3}, {"PARENT_ID", 0}, {"SLSMAN_REF", 21},
                                         {"CS_REF", 7}, {"BRANCH_ID", 2}, {"DEPARTMENT_ID", 4}})
    {
        env = std::make_unique<QevTestEnvironment>();
        sv = std::make_unique<RestDouble>();
        dialogs = std::make_unique<QevTestDialogService>();
        // Checked first because the server's address is written into the deployment file and the
        // service record below.
        if (!sv->isListening())
            return false;
        Json d{{"YEREL_DEPO_ANAHTARI", "dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="},
               {"CIHAZ_SIFRELEME_ANAHTARI", "TESTONLYdeviceCipherKey32chars!!"},
               {"ORTAK_SIFRELEME_ANAHTARI", "TESTONLYcommonCipherKey32chars!!"},
               {"ORTAK_SIFRELEME_IV", "TESTONLY16charIV"},
               {"PUSH_UYGULAMA_KIMLIGI", "00000000-0000-4000-8000-000000000000"},
               {"PUSH_REST_ANAHTARI", "test-push-rest-key"},
               {"PUSH_SERVIS_ADRESI", toStd(sv->baseUrl())},
               {"SMS_GECIDI_ADRESI", toStd(sv->baseUrl())},
               {"SMS_HESAP_KULLANICI_ADI", "test-maker-user"},
               {"SMS_HESAP_SIFRE", "test-maker-secret"},
               {"SMS_HESAP_GONDERICI", "TESTMAKER"}};
        QFile f(QevDeployment::dosyaYolu());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(QByteArray::fromStdString(d.dump()));
        // Closed before loading, so that the buffered text is really in the file when yukle()
        // runs.
        f.close();
        QevDeployment::yukle();
        if (!QevSqlite::createAndOpenDatabase())
            return false;
        if (!QevSqlite::exec(BllViewTahsilat::viewSql()) || !QevSqlite::exec(BllViewSiparisBaslik::viewSql()))
            return false;
        QevLocalStorage s;
        if (!QCoro::waitFor(s.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv->baseUrl())}})))
            return false;
        if (!QCoro::waitFor(s.setLocalStorageString(QStringLiteral("token"), QStringLiteral("test-token"))))
            return false;
        if (!oturumAc(kullanici))
            return false;
        Json &sistem = Static::ayarlarJsonSistem();
        // This SMS account differs from the one in the deployment file, so a request shows which
        // of the two was used.
        sistem["TELSAM_KULLANICI_ADI"] = kSmsKullanici;
        sistem["TELSAM_SIFRE"] = kSmsSifre;
        sistem["TELSAM_GONDERICI_BILGI"] = "FIRMA";
        const Json tamam{{"Sonuc", 1}, {"SonucMesaji", ""}};
        // Success answers by default: a save that notifies on its own gets a reply without each
        // test having to script one.
        sv->setDefault(QStringLiteral("/api/Bildirim/BildirimMailiGonder"), RestReply::json(tamam));
        sv->setDefault(QStringLiteral("/api/Bildirim/BildirimHareketEkleNesnel"), RestReply::json(tamam));
        sv->setDefault(QStringLiteral("/direct"), RestReply::text(QStringLiteral("OK")));
        sv->setDefault(QStringLiteral("/api/v1/notifications"), RestReply::json(Json{{"id", "x"}}));
        return true;
    }
    void kapat()
    {
        dialogs.reset();
        sv.reset();
        env.reset();
    }

    // The signed-in user and the permission tree made from its properties.
    static bool oturumAc(const Json &kullanici)
    {
        return QCoro::waitFor(QevLocalStorage().storagePersonelEkle(kullanici));
    }

    // The result has two levels: the call may fail, or succeed without a value. Both count as not
    // written, but only the first has an error text to log.
    static bool koy(const char *table, const Json &row)
    {
        const BaseRepository repo(table);
        BaseRepository::UpsertArgs a;
        a.insert = true;
        auto r = repo.insertOrUpdate(row, a);
        if (!r || !r->has_value())
            qWarning().noquote() << "yazılamadı" << table << (r ? QString() : r.error());
        return r && r->has_value();
    }

    // A failed query is logged and gives no rows, just like one that found nothing; take front()
    // only where a row must exist.
    static Rows sec(const std::string &sql, const DbParams &params = {})
    {
        auto r = QevSqlite::query(sql, params);
        if (!r)
            qWarning().noquote() << r.error();
        return r ? *r : Rows{};
    }

    QList<RestRequest> istekler(const char *path) const { return sv->requestsTo(QString::fromUtf8(path)); }
    // The decoded JSON of a form field of a request.
    static Json alanJson(const RestRequest &r, const char *field)
    {
        // With the last argument false, text that is not JSON gives a discarded value instead of
        // an exception.
        return Json::parse(r.field(QString::fromUtf8(field)).toStdString(), nullptr, false);
    }
};
