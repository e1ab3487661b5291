#include "business/bllkullanici.h"
#include "classes/baserepository.h"
#include "classes/ortaknative.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "devicesfixture.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QTest>
#include <memory>

namespace {
QString text(const Json &j) { return j.is_string() ? toQString(j.get<std::string>()) : QStringLiteral("<null>"); }

} // namespace

// The deciphered customer and user lists, on a real database holding the cipher texts
// the server sends.
class SifreliListelerTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        writeDeployment(testDeploymentValues());
        QVERIFY(QevSqlite::createAndOpenDatabase());
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
    }
    void cleanup() { env.reset(); }

    // 250 customers and a row limit of 100: every one is deciphered, every field of the
    // fifteen, a null as the empty text, and the table keeps its cipher texts.
    void everyCustomerIsDeciphered()
    {
        QCOMPARE(BaseRepository::listAmountSetting(), 100);
        OrtakNative native;
        std::vector<Json> rows;
        for (int i = 1; i <= 250; ++i) {
            Json row{{"LOGICALREF", i}, {"CODE", "C" + std::to_string(i)}};
            for (const char *alan : OrtakNative::sifreliMusteriAlanlari())
                row[alan] = toStd(native.sifrele(QStringLiteral("%1 %2 Şirketi").arg(QLatin1String(alan)).arg(i)));
            if (i == 250) {
                row["TAXNR"] = nullptr;
                row.erase("CLCARD_LOCATION");
                row["NAME"] = "Ahmet Yılmaz"; // stored in clear
            }
            rows.push_back(std::move(row));
        }
        QVERIFY(BaseRepository("M_CLCARD").bulkInsert(rows));
        Static::sifresiCozulmusMusteriListesi() = Json::array({Json{{"LOGICALREF", -7}}});

        QVERIFY(runTask(native.musterilerinSifresiniCoz()));
        const Json &list = Static::sifresiCozulmusMusteriListesi();
        QCOMPARE(int(list.size()), 250);
        const Json &first = list[0];
        QCOMPARE(first["LOGICALREF"], Json(1));
        QCOMPARE(text(first["CODE"]), QStringLiteral("C1"));
        for (const char *alan : OrtakNative::sifreliMusteriAlanlari())
            QCOMPARE(text(first[alan]), QStringLiteral("%1 1 Şirketi").arg(QLatin1String(alan)));
        const Json &last = list[249];
        QCOMPARE(last["LOGICALREF"], Json(250));
        QCOMPARE(text(last["DEFINITION_"]), QStringLiteral("DEFINITION_ 250 Şirketi"));
        QCOMPARE(text(last["TAXNR"]), QString());
        QCOMPARE(text(last["CLCARD_LOCATION"]), QString());
        QCOMPARE(text(last["NAME"]), QStringLiteral("Ahmet Yılmaz"));

        auto stored = BaseRepository("M_CLCARD").getAll({.takeDahil = false});
        QVERIFY(stored);
        QCOMPARE(int(stored->size()), 250);
        QCOMPARE(text((*stored)[0]["SURNAME"]), native.sifrele(QStringLiteral("SURNAME 1 Şirketi")));
        QVERIFY((*stored)[249]["TAXNR"].is_null());
    }

    void encipheringOffDecipheresNothing()
    {
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
        OrtakNative native;
        QVERIFY(BaseRepository("M_CLCARD").insertOrUpdate(
            Json{{"LOGICALREF", 1}, {"DEFINITION_", toStd(native.sifrele(QStringLiteral("Deneme")))}}));
        Static::sifresiCozulmusMusteriListesi() = Json::array({Json{{"LOGICALREF", 9}}});
        QVERIFY(runTask(native.musterilerinSifresiniCoz()));
        QVERIFY(Static::sifresiCozulmusMusteriListesi().empty());
    }

    void unreadableTableLeavesTheListAsItWas()
    {
        QVERIFY(QevSqlite::exec("DROP TABLE M_CLCARD"));
        const Json old = Json::array({Json{{"LOGICALREF", 3}, {"DEFINITION_", "Eski"}}});
        Static::sifresiCozulmusMusteriListesi() = old;
        QVERIFY(!runTask(OrtakNative().musterilerinSifresiniCoz()));
        QCOMPARE(Static::sifresiCozulmusMusteriListesi(), old);
    }

    // 150 users and a row limit of 100: the last one can still be found for the off-line
    // sign-in.
    void everyUserIsDeciphered()
    {
        OrtakNative native;
        std::vector<Json> rows;
        for (int i = 1; i <= 150; ++i)
            rows.push_back(Json{{"ID", i},
                                {"DEFINITION_", toStd(native.sifrele(QStringLiteral("Personel %1").arg(i)))},
                                {"CLIENT_NAME", toStd(native.sifrele(QStringLiteral("Müşteri %1").arg(i)))},
                                {"SLSMAN_USERNAME", toStd(native.sifrele(QStringLiteral("kullanici%1").arg(i)))},
                                {"SLSMAN_PASSWORD", toStd(native.sifrele(QStringLiteral("Şifre-%1").arg(i)))}});
        QVERIFY(BllKullanici().bulkInsert(rows));
        QVERIFY(runTask(BllKullanici().kullanicilarinSifresiniCoz()));
        const Json &list = Static::sifresiCozulmusKullaniciListesi();
        QCOMPARE(int(list.size()), 150);
        QCOMPARE(text(list[149]["SLSMAN_USERNAME"]), QStringLiteral("kullanici150"));
        QCOMPARE(text(list[149]["SLSMAN_PASSWORD"]), QStringLiteral("Şifre-150"));
        QCOMPARE(text(list[149]["DEFINITION_"]), QStringLiteral("Personel 150"));
        QCOMPARE(text(list[149]["CLIENT_NAME"]), QStringLiteral("Müşteri 150"));
    }
};

QEV_TEST_CLASS(SifreliListelerTest)
#include "sifrelilistelertest.moc"
