// The conversion job across a restart of the program: every card added or removed before
// the restart is there after it, in order; a job an older version kept in one text is read
// and keeps its cards when it changes; and a job that is done (or wiped with the store)
// never lends its cards to the next one.
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_donusum_degisim/tupkimlikkartidonusumdegisimpage.h"
#include "qevtestregistry.h"
#include "tupekranfixture.h"

#include <QTest>

using namespace tupekran;

namespace {
bool donusumKullanicisi()
{
    const Json user{{"ID", 7}, {"AUTH_ID", 1}, {"CLIENT_SLSMAN_REF", 3}, {"WAREHOUSE_REF", 3}};
    return QCoro::waitFor(QevLocalStorage().setLocalStorageString("personel", toQString(user.dump())));
}

Json depodakiKart(int id, const char *seri)
{
    Json k = kart(id, seri, "Oksijen 40 L", 501);
    k["SON_DURUM_DEPO_ID"] = 3;
    return k;
}

// The program closed and started again: the store and the database read from their files.
bool yenidenBaslat()
{
    QevLocalStorage::unut();
    QevSqlite::closeDatabase();
    return bool(QevSqlite::createAndOpenDatabase());
}

QStringList seriler(const Json &kartlar)
{
    QStringList s;
    for (const Json &k : kartlar)
        s << toQString(k.value("SERI_NO", std::string()));
    return s;
}
} // namespace

class TupDonusumIsiTest : public QObject
{
    Q_OBJECT
    Makine m;

    static void ekle(TupKimlikKartiDonusumDegisimPage &p, const char *seri)
    {
        p.aramaMetni()->setText(QString::fromLatin1(seri));
        QCoro::waitFor(p.tupKimlikKartiAra());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(donusumKullanicisi());
        QVERIFY(kartlariYaz({depodakiKart(1, "A1"), depodakiKart(2, "A2"), depodakiKart(3, "A3"), depodakiKart(4, "A4")}));
    }
    void cleanup() { m.kapat(); }

    void yenidenBaslayincaKartlarKalir()
    {
        QevTestDialogService dialogs;
        {
            TupKimlikKartiDonusumDegisimPage p(TupKimlikKartiDonusumDegisimPageEnum::donusum);
            ekle(p, "A1");
            dialogs.cevapla(Json{{"LOGICALREF", 57}, {"NAME", "Azot 10 L"}});
            QCoro::waitFor(p.referansTupStokSec());
            ekle(p, "A2");
            ekle(p, "A3");
            ekle(p, "A2"); // already listed: no second row
            QCoro::waitFor(p.detayCikar(1));
            ekle(p, "A4");
            QCOMPARE(seriler(p.kartlar()), (QStringList{"A1", "A3", "A4"}));
        }
        QVERIFY(yenidenBaslat());
        TupKimlikKartiDonusumDegisimPage p(TupKimlikKartiDonusumDegisimPageEnum::degisim);
        QCOMPARE(seriler(p.kartlar()), (QStringList{"A1", "A3", "A4"}));
        QCOMPARE(p.tupStok()["LOGICALREF"], Json(57));
        // What is sent is the cards as they were added.
        const QString yol = QStringLiteral("/api/TupKimlikKarti/TupSahibiDegistir");
        m.sv->setDefault(yol, zarf(1));
        dialogs.cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        QCoro::waitFor(p.referansTupSahibiSec());
        dialogs.cevapla(true);
        QCoro::waitFor(p.donusturDegistir());
        const auto r = m.sv->requestsTo(yol);
        QCOMPARE(r.size(), 1);
        const Json gonderilen = SunucuMakinesi::alanJson(r[0], QStringLiteral("tkk_listesi"));
        QCOMPARE(seriler(gonderilen), (QStringList{"A1", "A3", "A4"}));
        QCOMPARE(gonderilen[0]["ID"], Json(1));
    }

    void tekMetindekiEskiIsOkunur()
    {
        // The whole job in one text, as an older version left it.
        const Json eski{{"tupStok", Json{{"LOGICALREF", 57}, {"NAME", "Azot 10 L"}}},
                        {"baska", 7},
                        {"detaylar", Json::array({depodakiKart(1, "A1"), depodakiKart(2, "A2")})}};
        QVERIFY(QCoro::waitFor(QevLocalStorage().setLocalStorageString("donusumDetayJson", toQString(eski.dump()))));
        QVERIFY(yenidenBaslat());
        {
            TupKimlikKartiDonusumDegisimPage p(TupKimlikKartiDonusumDegisimPageEnum::donusum);
            QCOMPARE(seriler(p.kartlar()), (QStringList{"A1", "A2"}));
            ekle(p, "A3");
            QCoro::waitFor(p.detayCikar(0));
        }
        QVERIFY(yenidenBaslat());
        TupKimlikKartiDonusumDegisimPage p(TupKimlikKartiDonusumDegisimPageEnum::donusum);
        QCOMPARE(seriler(p.kartlar()), (QStringList{"A2", "A3"}));
        const Json is = *QevLocalStorage().getLocalStorageJson();
        QCOMPARE(is["baska"], Json(7));
        QCOMPARE(is["tupStok"]["LOGICALREF"], Json(57));
        QCOMPARE(seriler(is["detaylar"]), (QStringList{"A2", "A3"}));
    }

    void bitenIsinKartlariSonrakineGecmez()
    {
        QevTestDialogService dialogs;
        const QString yol = QStringLiteral("/api/TupKimlikKarti/TupDonusumIslemi");
        m.sv->setDefault(yol, zarf(1));
        {
            TupKimlikKartiDonusumDegisimPage p(TupKimlikKartiDonusumDegisimPageEnum::donusum);
            ekle(p, "A1");
            ekle(p, "A2");
            dialogs.cevapla(Json{{"LOGICALREF", 57}, {"NAME", "Azot 10 L"}});
            QCoro::waitFor(p.referansTupStokSec());
            dialogs.cevapla(true);
            QCoro::waitFor(p.donusturDegistir());
            QCOMPARE(p.kartlar().size(), size_t(0));
        }
        QVERIFY(yenidenBaslat());
        {
            TupKimlikKartiDonusumDegisimPage p(TupKimlikKartiDonusumDegisimPageEnum::donusum);
            QCOMPARE(p.kartlar().size(), size_t(0));
            ekle(p, "A3");
            ekle(p, "A4");
        }
        // The store wiped (a change of user) while the job's rows stay in the database.
        QVERIFY(QCoro::waitFor(QevLocalStorage().clearLocalStorage()));
        QVERIFY(donusumKullanicisi());
        QVERIFY(yenidenBaslat());
        TupKimlikKartiDonusumDegisimPage p(TupKimlikKartiDonusumDegisimPageEnum::donusum);
        QCOMPARE(p.kartlar().size(), size_t(0));
        ekle(p, "A1");
        QVERIFY(yenidenBaslat());
        TupKimlikKartiDonusumDegisimPage sonra(TupKimlikKartiDonusumDegisimPageEnum::donusum);
        QCOMPARE(seriler(sonra.kartlar()), (QStringList{"A1"}));
    }
};

QEV_TEST_CLASS(TupDonusumIsiTest)
#include "tupdonusumisitest.moc"
