// The cylinder documents against the demo server's sample company over real HTTP: the
// cylinders of a received customer dispatch note (one handed over, one taken back) and
// of a depot transfer move their cards for the next card download.
#include "../cylinders/tupfixture.h"
#include "business/blltupkimlikkarti.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "demosunucu.h"
#include "pages/nivro/tup_belge/faturafisislemleritupback.h"
#include "qevtestregistry.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Two databases are in play: the local one opened by the cylinder fixture and the server's own
// file. A card is changed on the server and is seen locally only after a download, so the tests
// check the whole round trip.
class TupBelgeDemoTest : public QObject
{
    Q_OBJECT

    TupOrtami o;
    // Held by pointer so that init() can give each test an empty directory and a new server, and
    // cleanup() can end them in a set order.
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;

    // Downloads the cards first and then reads the local table, so each call shows the server's
    // state at that moment. The result is null when the download fails or when the id does not
    // give exactly one row.
    static Json kart(int id)
    {
        if (!QCoro::waitFor(BllTupKimlikKarti().syncTupKimlikKarti()).ok())
            return Json();
        const auto k = QevSqlite::query("SELECT * FROM M_TUP_KIMLIK_KARTI WHERE ID = ?", {Json(id)});
        return k && k->size() == 1 ? k->front() : Json();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        QevLocalStorage store;
        // QevHttp is given paths without a host, so the server's address has to be stored as a
        // service before the first call.
        QVERIFY(QCoro::waitFor(store.storageServisBilgisiEkle(Json{{"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}})));
        QevHttp http;
        const IslemSonucu personeller = QCoro::waitFor(http.httpGet(QStringLiteral("/NoAuth/Personeller")));
        QVERIFY(personeller.SonucJSON.is_array() && personeller.SonucJSON.size() > 2);
        // The third person is stored as the signed-in one, which is why the answer must hold more
        // than two rows.
        QVERIFY(QCoro::waitFor(store.setLocalStorageString("personel", toQString(personeller.SonucJSON[2].dump()))));
    }
    void cleanup()
    {
        // The server goes before the directory, because its database file lies in there.
        sunucu.reset();
        dizin.reset();
        o.close();
    }

    void irsaliyeKartlariTasir()
    {
        // OX-0001 (full, in depot 0) goes to customer 501; OX-0002 (at 501) comes back to depot 1.
        auto belge = [](int pk, const char *guid, int trCode, const Json &satir) {
            // One header with one line. The guid also serves as the slip number; customer 501 and
            // SOURCEINDEX 1 are the same for both documents, so a cylinder taken back lands in
            // depot 1.
            return Json{{"ORDER_FICHE", Json{{"PK_ID", pk}, {"GUID", guid}, {"FICHENO", guid}, {"M_TYPE", 3},
                                             {"TRCODE", trCode}, {"CLIENTREF", 501}, {"DOCODE", "MTF-1"},
                                             {"SOURCEINDEX", 1}}},
                        {"ORDER_DETAILS", Json::array({satir})}};
        };
        const Json belgeler = Json::array(
            {belge(1, "G-CIKIS", 8, Json{{"STOCKREF", 1901}, {"SPECODE", "TUP"}, {"SPECODE2", "OX-0001"}, {"TKK_ID", 1},
                                         {"TRCODE", 8}, {"TUP_HAREKET_TUR_ID", 8}, {"AMOUNT", 1.0}}),
             belge(2, "G-GIRIS", 1, Json{{"STOCKREF", 1901}, {"SPECODE", "TUP"}, {"SPECODE2", "OX-0002"}, {"TKK_ID", 2},
                                         {"TRCODE", 1}, {"TUP_HAREKET_TUR_ID", 6}, {"AMOUNT", 1.0}})});
        QevHttp http;
        // The documents travel as JSON text inside one field, not as a nested array, hence the
        // dump().
        const IslemSonucu s = QCoro::waitFor(http.httpPost(QStringLiteral("/Belge/SiparisKaydet"),
                                                           Json{{"eklenecek_siparisler", belgeler.dump()}}));
        QCOMPARE(s.Sonuc, std::optional<qint64>(1));

        // The handed-over card now names the customer and has the line's movement type, 8, as its
        // state.
        const Json verilen = kart(1);
        QCOMPARE(QevAlan::tamSayi(verilen, "SON_DURUM_MUSTERI_ID"), 501);
        QCOMPARE(QevAlan::tamSayi(verilen, "HAREKET_DURUM_ID"), 8);
        const Json alinan = kart(2);
        // For the returned card -1 means that no customer holds it; the depot comes from the
        // header's SOURCEINDEX and state 6 from the line.
        QCOMPARE(QevAlan::tamSayi(alinan, "SON_DURUM_MUSTERI_ID"), -1);
        QCOMPARE(QevAlan::tamSayi(alinan, "SON_DURUM_DEPO_ID"), 1);
        QCOMPARE(QevAlan::tamSayi(alinan, "HAREKET_DURUM_ID"), 6);
    }

    void transferKartiTasir()
    {
        // The transfer reads its lines from the local working list -99, so the cylinder is put
        // there before the logic is created.
        QVERIFY(o.put("M_ORDER_LINE", Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"TRCODE", 25}, {"SPECODE", "TUP"},
                                           {"SPECODE2", "OX-0004"}, {"TKK_ID", 4}, {"STOCKREF", 1901}, {"AMOUNT", 1.0},
                                           {"TUP_HAREKET_TUR_ID", 6}, {"UOMREF", 1}, {"UINFO1", 1.0}, {"UINFO2", 1.0}})
                > 0);
        M_CLCARD c;
        // A transfer has no customer; -1 is what the line's CLIENTREF holds as well.
        c.set("LOGICALREF", -1);
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("DT"), c);
        QVERIFY(QCoro::waitFor(b.tupGazDepoTransferi(0, 2)));
        const Json k = kart(4);
        QCOMPARE(QevAlan::tamSayi(k, "SON_DURUM_DEPO_ID"), 2);
        // The call gives depot numbers only, 0 to 2, so the name on the card must have been looked
        // up from the number.
        QCOMPARE(QevAlan::duzMetin(k, "SON_DURUM_DEPO"), QString::fromUtf8("İzmir Şube Deposu"));
        QCOMPARE(QevAlan::tamSayi(k, "HAREKET_DURUM_ID"), 6);
    }
};

QEV_TEST_CLASS(TupBelgeDemoTest)
#include "tupbelgedemotest.moc"
