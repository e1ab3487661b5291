// The cylinder module against the demo server's sample company over real HTTP: the cards
// and movement types arrive, and an exchange cylinder is matched, made, sent and comes
// back as the server's card.
#include "business/bllmiktarbirimdetay.h"
#include "business/bllsbttuphareket.h"
#include "business/bllstokkarti.h"
#include "business/blltupkimlikkarti.h"
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "demosunucu.h"
#include "qevtestregistry.h"
#include "tupfixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

class DemoTupTest : public QObject
{
    Q_OBJECT

    TupOrtami o; // its folders, deployment, database and item view; the server is the demo's
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;

    static qint64 say(const char *sql)
    {
        auto r = QevSqlite::query(sql);
        return r && !r->empty() ? r->front().begin().value().get<qint64>() : -1;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));

        // Signed in as the field salesman of the demo company.
        QevLocalStorage store;
        QVERIFY(QCoro::waitFor(store.storageServisBilgisiEkle(Json{{"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}})));
        QevHttp http;
        const IslemSonucu personeller = QCoro::waitFor(http.httpGet(QStringLiteral("/NoAuth/Personeller")));
        QVERIFY(personeller.SonucJSON.is_array() && personeller.SonucJSON.size() > 1);
        QVERIFY(QCoro::waitFor(store.setLocalStorageString("personel", toQString(personeller.SonucJSON[1].dump()))));
    }
    void cleanup()
    {
        sunucu.reset();
        dizin.reset();
        o.close();
    }

    void kartlarHareketlerVeDegisimTupu()
    {
        BllTupKimlikKarti bll;
        QVERIFY(QCoro::waitFor(bll.syncTupKimlikKarti()).ok());
        QCOMPARE(say("select count(*) from M_TUP_KIMLIK_KARTI"), qint64(31));
        // Acknowledged: asked again, nothing new comes.
        QVERIFY(QCoro::waitFor(bll.syncTupKimlikKarti()).ok());
        QCOMPARE(say("select count(*) from M_TUP_KIMLIK_KARTI"), qint64(31));

        QVERIFY(QCoro::waitFor(BllSbtTupHareket().syncTupHareketleri()).ok());
        QCOMPARE(say("select count(*) from M_SBT_TUP_HAREKET"), qint64(9));
        const auto asama = bll.sonrakiAsamaGetir(8, QStringLiteral("MU"));
        QVERIFY(asama);
        QCOMPARE((*asama)["MODEL"]["ID"], Json(10));

        // The sample firm's product code is matched on the server to a local item.
        BllStokKarti stok;
        QVERIFY(QCoro::waitFor(stok.stoKartiSunucudanGetir()).ok());
        QVERIFY(QCoro::waitFor(BllMiktarBirimDetay().miktarBirimDetaylariSunucudanGetir()).ok());
        const std::vector<QString> etiket = {"EXT-99", "FB-1", "", "EXT-O2-40", "", "2021.05", "2016/02"};
        auto cari = M_CLCARD::fromJson(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market Ltd. Şti."}});
        const auto kart = QCoro::waitFor(bll.degisimTupuEkle(etiket, *cari));
        QVERIFY(kart);
        QCOMPARE(kart->get("TUP_STOK_ID"), Json(1001));
        QCOMPARE(kart->get("IS_SYNC"), Json(1));
        QCOMPARE(kart->get("ID"), Json(32));
        QCOMPARE(kart->get("HAREKET_DURUM_ID"), Json(8)); // from 11 by the default table

        // The next download brings the server's card in place of the local one.
        QVERIFY(QCoro::waitFor(bll.syncTupKimlikKarti()).ok());
        QCOMPARE(say("select count(*) from M_TUP_KIMLIK_KARTI where SERI_NO = 'EXT-99'"), qint64(1));
        QCOMPARE(say("select count(*) from M_TUP_KIMLIK_KARTI"), qint64(32));
    }

    // A count: the cards expected at a depot or a customer, and the approval that moves
    // them, seen by the next card download.
    void sayim()
    {
        QevHttp http;
        auto ara = [&](const char *cari, const char *depo) {
            const Json f{{"aranan", ""}, {"aktif", "-1"}, {"cariID", cari}, {"depoNR", depo}};
            const IslemSonucu s = QCoro::waitFor(http.httpPost(QStringLiteral("/TupKimlikKarti/TupKimlikKartiAra"), f));
            QStringList l;
            for (const Json &k : s.SonucJSON)
                l << QString::fromStdString(k.value("SERI_NO", std::string()));
            return l;
        };
        QCOMPARE(ara("-1", "1"), (QStringList{"OX-0005", "CO-0009", "OX-0013", "OX-0017", "CO-0021", "OX-0025", "OX-0029"}));
        QCOMPARE(ara("501", "-99"), (QStringList{"OX-0002", "CO-0006", "CO-0015", "CO-0018", "CO-0027", "CO-0030"}));
        // Depot 1 counted: OX-0001 found there (recorded at 0), OX-0005 missing, sent to 2.
        const Json yeni = Json::array({Json{{"TKK_ID", 1}, {"SPECODE2", "OX-0001"}}});
        const Json eski = Json::array({Json{{"ID", 5}, {"SERI_NO", "OX-0005"}}});
        const Json f{{"yeniGuncellenecekTuplerJson", yeni.dump()}, {"eskiTasinacakTuplerJson", eski.dump()},
                     {"sayimYapilanCariID", "-1"}, {"sayimYapilanDepoID", "1"}, {"eskiTuplerIcinYeniDepo", "2"}};
        const IslemSonucu s = QCoro::waitFor(http.httpPost(QStringLiteral("/TupKimlikKarti/TupKimlikKartiSayim"), f));
        QCOMPARE(s.Sonuc.value_or(0), 1);
        BllTupKimlikKarti bll;
        QVERIFY(QCoro::waitFor(bll.syncTupKimlikKarti()).ok());
        QCOMPARE(say("select SON_DURUM_DEPO_ID from M_TUP_KIMLIK_KARTI where ID = 1"), qint64(1));
        QCOMPARE(say("select SON_DURUM_DEPO_ID from M_TUP_KIMLIK_KARTI where ID = 5"), qint64(2));
        // Cards to move without a depot: refused.
        Json g = f;
        g["eskiTuplerIcinYeniDepo"] = "-99";
        QCOMPARE(QCoro::waitFor(http.httpPost(QStringLiteral("/TupKimlikKarti/TupKimlikKartiSayim"), g)).Sonuc.value_or(0), 2);
    }
};

QEV_TEST_CLASS(DemoTupTest)
#include "demotuptest.moc"
