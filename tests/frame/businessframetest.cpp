// The system-settings upload, the quick-sale copy's overlay and what the business
// classes make when they are made.
#include "business/bllbelgenumarasi.h"
#include "business/bllcaririsklimiti.h"
#include "business/bllkampanya.h"
#include "business/bllsbttuphareket.h"
#include "business/bllsiparisdetay.h"
#include "business/bllsistemayarlari.h"
#include "business/bllstokfis.h"
#include "business/bllstokfiyat.h"
#include "business/bllstokkartihs.h"
#include "business/blltupgazkullanim.h"
#include "business/blltupkimlikkarti.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "qevtestdialogservice.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "restdouble.h"

#include <QTest>
#include <functional>
#include <memory>

namespace {
// Blocks until the task has finished and hands back its result. The wait runs an event loop, so
// network replies and timers that the task depends on are still served while the test stands here.
template <class T>
T bekle(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}
QByteArray zarf(const Json &j) { return QByteArray::fromStdString(j.dump()); }
} // namespace

class BusinessFrameTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sv;

private Q_SLOTS:
    void init()
    {
        // The order matters: the tables can be made only in an open database, and the service row
        // needs both its table and the address of a server that already listens.
        env = std::make_unique<QevTestEnvironment>();
        sv = std::make_unique<RestDouble>();
        QVERIFY(sv->isListening());
        QVERIFY(QevSqlite::createAndOpenDatabase());
        QVERIFY(bekle(Sync().veritabaniHazirla(false)));
        QVERIFY(bekle(QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv->baseUrl())}})));
    }
    void cleanup()
    {
        // The server goes before the environment it was started in, the reverse of init().
        sv.reset();
        env.reset();
    }

    void systemSettingsGoUpAsOneJsonFieldAndTheReplyComesBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("cevap");
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("saved") << zarf({{"Sonuc", 1}, {"SonucMesaji", "Kaydedildi"}}) << 1 << "Kaydedildi";
        QTest::newRow("warning") << zarf({{"Sonuc", 2}, {"SonucMesaji", "Kısmen"}}) << 2 << "Kısmen";
        // The one row whose number changes: a Sonuc of 0 from the server is expected back as 99,
        // while its message is kept.
        QTest::newRow("refused") << zarf({{"Sonuc", 0}, {"SonucMesaji", "Yetki yok"}}) << 99 << "Yetki yok";
    }
    void systemSettingsGoUpAsOneJsonFieldAndTheReplyComesBackUnchanged()
    {
        QFETCH(QByteArray, cevap);
        QFETCH(int, sonuc);
        QFETCH(QString, mesaj);
        sv->setDefault("/api/Sistem/SistemAyarKaydet", RestReply(200, cevap));
        // A reference to the shared settings, so these edits are what the upload serialises. The &
        // would split the form field if it were sent unencoded, and the Ş shows that the text
        // stays UTF-8.
        Json &sistem = Static::ayarlarJsonSistem();
        sistem["ONDALIK_HANE_SAYISI"] = 3;
        sistem["EXTRE_UST_BILGI"] = "Şube & Merkez";
        // The stored row is the caller's to refresh: the upload leaves it alone.
        const std::string saklanan = R"({"ONDALIK_HANE_SAYISI":2})";
        QVERIFY(QevSqlite::exec("insert into M_SETTINGS_SISTEM (JSON_VALUE) values ('" + saklanan + "')"));

        BllSistemAyarlari bll;
        const IslemSonucu s = bekle(bll.sistemAyarlariKaydet());
        // A result without a Sonuc becomes -1, which no row expects, so it cannot pass.
        QCOMPARE(s.Sonuc.value_or(-1), qint64(sonuc));
        QCOMPARE(s.SonucMesaji, mesaj);

        QCOMPARE(sv->requestCount(), 1);
        const RestRequest r = sv->lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.pathText(), QStringLiteral("/api/Sistem/SistemAyarKaydet"));
        QCOMPARE(r.fieldNames(), QStringList({"ayar_json"}));
        const Json gonderilen = Json::parse(r.field("ayar_json").toStdString());
        QCOMPARE(gonderilen, Static::ayarlarJsonSistem());
        QCOMPARE(toQString(gonderilen["EXTRE_UST_BILGI"].get<std::string>()), QString::fromUtf8("Şube & Merkez"));
        // Key order is the map's own.
        QCOMPARE(gonderilen.begin().key(), Static::ayarlarJsonSistem().begin().key());

        // Read back through a new object: still one row holding 2, although the settings in memory
        // say 3.
        auto rows = BllSistemAyarlari().getAll();
        QCOMPARE(int(rows->size()), 1);
        QCOMPARE(rows->front()["JSON_VALUE"].get<std::string>(), saklanan);
    }

    void quickSaleCopyCoversTheScreenAndAlwaysUncoversIt_data()
    {
        QTest::addColumn<bool>("ekranli");
        QTest::addColumn<bool>("bozuk");
        QTest::newRow("screen, copy made") << true << false;
        QTest::newRow("screen, copy failed") << true << true;
        QTest::newRow("no screen") << false << false;
    }
    void quickSaleCopyCoversTheScreenAndAlwaysUncoversIt()
    {
        QFETCH(bool, ekranli);
        QFETCH(bool, bozuk);
        QevTestDialogService dialogs;
        // A leftover row from an earlier copy. A successful copy must remove it, which the count
        // of 0 at the end proves.
        QVERIFY(QevSqlite::exec("insert into M_VW_ITEMS_HS_TEMP (CODE) values ('ESKI')"));
        if (bozuk) // the copy cannot be emptied
            QVERIFY(QevSqlite::exec("drop table M_VW_ITEMS_HS_TEMP"));
        QObject ekran;

        BllStokKartiHs bll;
        // A null screen asks for the copy without an overlay, and the copy must still succeed.
        QCOMPARE(bekle(bll.tempStokListesiOlustur(ekranli ? &ekran : nullptr)), !bozuk);

        const auto acilan = dialogs.cagrilar(QStringLiteral("loading"));
        if (!ekranli) {
            QVERIFY(acilan.empty());
        } else {
            QCOMPARE(int(acilan.size()), 1);
            QCOMPARE(acilan.front().context, &ekran);
            // Checked in the failed row too, so leaving the copy early must also close the
            // overlay.
            QVERIFY(acilan.front().yukleniyor->kapandi());
        }
        // The time is written first, whatever became of the copy.
        const QString zaman = QevLocalStorage().getLocalStorage(BllStokKartiHs::tarihAnahtari());
        // fromString gives an invalid date for an empty or differently written text, so a missing
        // entry fails here as well.
        QVERIFY(QDateTime::fromString(zaman, QStringLiteral("dd.MM.yyyy HH:mm")).isValid());
        if (!bozuk)
            QCOMPARE(int(bll.getAll({.entity = std::nullopt, .take = std::nullopt, .takeDahil = false})->size()), 0);
    }

    void makingAClassSendsNothing()
    {
        // Each holds its own server client and dialog service; none of them is used until
        // an operation runs.
        const std::vector<std::function<void()>> siniflar = {
            [] { BllBelgeNumarasi b; },  [] { BllCariRiskLimiti b; }, [] { BllKampanya b; },
            [] { BllSiparisDetay b; },   [] { BllStokFis b; },        [] { BllStokFiyat b; },
            [] { BllTupGazKullanim b; }, [] { BllTupKimlikKarti b; }, [] { BllSbtTupHareket b; },
            [] { BllStokKartiHs b; },    [] { BllViewStokKarti b; },  [] { BllSistemAyarlari b; },
        };
        // Made before the classes, so that a dialog opened by a constructor would be recorded.
        QevTestDialogService dialogs;
        for (const auto &yap : siniflar)
            yap();
        // A constructor could post a request that leaves only once events run; 50 ms of event
        // processing gives it the chance to reach the server before the count is taken.
        QTest::qWait(50);
        QCOMPARE(sv->requestCount(), 0);
        QVERIFY(dialogs.cagrilar().empty());
    }
};

QEV_TEST_CLASS(BusinessFrameTest)
#include "businessframetest.moc"
