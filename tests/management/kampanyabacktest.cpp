// The campaign services: what each call puts on the wire, what the list calls make of the
// answer, the actions of a campaign row, and the demo server's campaign routes kept from
// one call to the next.
#include "../screens/screensfixture.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "demosunucu.h"
#include "pages/yonetim/kampanya/kampanyaback.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"

#include <QTemporaryDir>

using namespace ekran;

// Checks the campaign service calls at two depths. The request and answer tests use the fixture's
// scripted server, which records what arrives, so method, path and form fields can be compared
// with fixed texts. The last test points the stored service address at a demo server and follows
// headers and lines through add, edit and delete by reading the lists back. A test that makes
// calls builds its own QevHttp and KampanyaBack once init has opened the environment and logged
// in, and calistir yields each result before it is checked.
class KampanyaBackTest : public QObject
{
    Q_OBJECT
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;

    // Turns the one request for a path into "name=value" texts in the order they were sent. With
    // any other count it returns a single marker such as "<0 istek>" or "<2 istek>", so the
    // caller's comparison fails with the count in view and istekler[0] is not read from an empty
    // list.
    QStringList alanlar(const QString &yol) const
    {
        QStringList l;
        const auto istekler = o.sv->requestsTo(QStringLiteral("/api") + yol);
        if (istekler.size() != 1)
            return {QStringLiteral("<%1 istek>").arg(istekler.size())};
        for (const auto &[ad, deger] : istekler[0].form)
            l << ad + QLatin1Char('=') + deger;
        return l;
    }

private Q_SLOTS:
    // A failed QVERIFY leaves init at once, so no service is selected after a failed login, and Qt
    // Test then skips the test function itself.
    void init()
    {
        QVERIFY(o.ac());
        dialogs = std::make_unique<QevTestDialogService>();
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 1}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
    }
    // The dialog service goes last, so it still exists while the environment closes.
    void cleanup()
    {
        o.kapat();
        dialogs.reset();
    }

    // The number in islem picks the call in the test's switch, so a new row needs a matching case
    // there. The expected JSON is compared as text: key order counts, -1 goes out as it is, and a
    // key the service does not know must pass through unchanged.
    void requestsCarryTheirFieldsAsTexts_data()
    {
        QTest::addColumn<int>("islem");
        QTest::addColumn<QByteArray>("yontem");
        QTest::addColumn<QString>("yol");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("liste") << 0 << QByteArray("GET") << "/Kampanya/KampanyaListesi" << QStringList();
        QTest::newRow("kaydet") << 1 << QByteArray("POST") << "/Kampanya/KampanyaEkleGuncelle"
                                << QStringList{"kampanya_json={\"LOGICALREF\":-1,\"CODE\":\"*\",\"BILINMEYEN\":true}"};
        QTest::newRow("sil") << 2 << QByteArray("POST") << "/Kampanya/KampanyaSil" << QStringList{"kampanya_id=101"};
        QTest::newRow("satirlar") << 3 << QByteArray("POST") << "/Kampanya/KampanyaDetaylari"
                                  << QStringList{"kampanya_id=102"};
        QTest::newRow("satir kaydet") << 4 << QByteArray("POST") << "/Kampanya/KampanyaDetayEkleGuncelle"
                                      << QStringList{"kampanya_detay_json={\"LOGICALREF\":-1,\"CONDITION\":\"P20 > 0\"}"};
        QTest::newRow("satir sil") << 5 << QByteArray("POST") << "/Kampanya/KampanyaDetaySil"
                                   << QStringList{"kampanya_detay_id=7"};
    }
    void requestsCarryTheirFieldsAsTexts()
    {
        QFETCH(int, islem);
        QFETCH(QByteArray, yontem);
        QFETCH(QString, yol);
        QFETCH(QStringList, beklenen);
        // Result 1 without data is enough here, because only the outgoing request is examined and
        // the calls' return values are dropped.
        o.sv->setDefault(QStringLiteral("/api") + yol, zarf(1));
        QevHttp http;
        KampanyaBack b(http);
        switch (islem) {
        case 0: calistir(b.kampanyaListesiGetir()); break;
        case 1: calistir(b.kampanyaEkleGuncelle(Json{{"LOGICALREF", -1}, {"CODE", "*"}, {"BILINMEYEN", true}})); break;
        case 2: calistir(b.kampanyaSil(101)); break;
        case 3: calistir(b.kampanyaDetayListesiGetir(102)); break;
        case 4: calistir(b.kampanyaDetayEkleGuncelle(Json{{"LOGICALREF", -1}, {"CONDITION", "P20 > 0"}})); break;
        case 5: calistir(b.kampanyaDetaySil(7)); break;
        }
        const auto istekler = o.sv->requestsTo(QStringLiteral("/api") + yol);
        // The count comes first because QCOMPARE leaves the function on a mismatch; the next line
        // may then index the list.
        QCOMPARE(istekler.size(), qsizetype(1));
        QCOMPARE(istekler[0].method, yontem);
        QCOMPARE(alanlar(yol), beklenen);
    }

    // A list call gives the rows, [] for null, nothing for a failure or a payload that is
    // no list; a save gives the envelope as it came.
    void listsAndEnvelopes_data()
    {
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<QString>("veri");
        QTest::addColumn<int>("satir"); // -1: nothing
        QTest::newRow("rows") << 1 << R"([{"LOGICALREF":101},{"LOGICALREF":102}])" << 2;
        QTest::newRow("null") << 1 << "null" << 0;
        QTest::newRow("no list") << 1 << R"({"LOGICALREF":101})" << -1;
        QTest::newRow("failure") << 99 << "[]" << -1;
    }
    void listsAndEnvelopes()
    {
        QFETCH(int, sonuc);
        QFETCH(QString, veri);
        QFETCH(int, satir);
        // The same answer is put on both list routes, so each data row proves both list calls. The
        // save route gets the result code alone.
        const RestReply cevap = zarf(sonuc, Json::parse(veri.toStdString()));
        o.sv->setDefault(QStringLiteral("/api/Kampanya/KampanyaListesi"), cevap);
        o.sv->setDefault(QStringLiteral("/api/Kampanya/KampanyaDetaylari"), cevap);
        o.sv->setDefault(QStringLiteral("/api/Kampanya/KampanyaEkleGuncelle"), zarf(sonuc));
        QevHttp http;
        KampanyaBack b(http);
        for (int tur = 0; tur < 2; ++tur) {
            const KampanyaBack::Liste l = tur == 0 ? calistir(b.kampanyaListesiGetir()) : calistir(b.kampanyaDetayListesiGetir(5));
            // An empty optional is mapped to -1, which keeps "nothing" apart from an empty list:
            // null gives 0 and a single object gives -1, though both arrive with result 1.
            QCOMPARE(l ? int(l->size()) : -1, satir);
        }
        const IslemSonucu s = calistir(b.kampanyaEkleGuncelle(Json::object()));
        // A missing result would read as 0, which matches neither of the codes in the data, 1 and
        // 99.
        QCOMPARE(s.Sonuc.value_or(0), sonuc);
    }

    // The argument picks the side of the row: 1 gives the details button, while 0 and 2 both give
    // edit followed by delete. The order matters, as the screens' buttons are pressed by index.
    void rowActions()
    {
        const QList<QwSlidableAction> detay = KampanyaBack::kampanyaActionList(1);
        QCOMPARE(detay.size(), qsizetype(1));
        QCOMPARE(detay[0].buttonID, QStringLiteral("btnDetaylar"));
        QCOMPARE(detay[0].label, Static::getLangData("detaylar"));
        QCOMPARE(detay[0].color, QColor(0x4C, 0xAF, 0x50));
        for (int tur : {0, 2}) {
            const QList<QwSlidableAction> son = KampanyaBack::kampanyaActionList(tur);
            QCOMPARE(son.size(), qsizetype(2));
            QCOMPARE(son[0].buttonID, QStringLiteral("btnDuzenle"));
            QCOMPARE(son[1].buttonID, QStringLiteral("btnSil"));
            QCOMPARE(son[1].color, QColor(0xE5, 0x39, 0x35));
        }
    }

    // The demo server keeps headers and lines: four sample headers whose lines are the
    // sample campaign lines; a new header gets the next number, an edit replaces, a delete
    // takes the lines with it.
    void theDemoServerKeepsCampaigns()
    {
        // Declared before the server, so it is destroyed after it and the database file's
        // directory outlasts its user.
        QTemporaryDir dizin;
        DemoSunucu demo;
        QString hata;
        QVERIFY2(demo.baslat({dizin.filePath("demo.sqlite")}, &hata), qPrintable(hata));
        // The address is stored first, then the token is emptied, and only then does the demo's
        // manager log in, so no earlier token is left in storage for the new address.
        QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(Json{{"Adres", toStd(demo.adres())}, {"ServisTanimi", "Demo"}})));
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("token", QString())));
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 1}, {"AUTH_ID", 1}, {"SLSMAN_USERNAME", "yonetici"}, {"SLSMAN_PASSWORD", "yonetici123"}}));
        QevHttp http;
        KampanyaBack b(http);
        // Reads the list from the server on each call, so a comparison shows what was kept, not
        // what was sent. A failed read gives an empty list, and a row without a number counts as
        // 0.
        auto refler = [&b] {
            QList<qint64> l;
            for (const Json &k : calistir(b.kampanyaListesiGetir()).value_or(std::vector<Json>{}))
                l << k.value("LOGICALREF", qint64(0));
            return l;
        };
        QCOMPARE(refler(), (QList<qint64>{101, 102, 103, 104}));
        const auto satirlar = calistir(b.kampanyaDetayListesiGetir(101));
        // Without the check for an empty list the loop below could pass without comparing
        // anything.
        QVERIFY(satirlar && !satirlar->empty());
        for (const Json &s : *satirlar)
            QCOMPARE(s["CAMPCARDREF"], Json(101));

        // -1 marks a header without a number yet; the highest sample is 104, so the new one must
        // come back as 105.
        QVERIFY(calistir(b.kampanyaEkleGuncelle(Json{{"LOGICALREF", -1}, {"CODE", "KMP-105"}, {"NAME", "Yeni"}})).basarili());
        QCOMPARE(refler(), (QList<qint64>{101, 102, 103, 104, 105}));
        QVERIFY(calistir(b.kampanyaEkleGuncelle(Json{{"LOGICALREF", 102}, {"CODE", "KMP-102"}, {"NAME", "Çay 2"}})).basarili());
        const auto liste = calistir(b.kampanyaListesiGetir());
        // Campaign 102 is looked for at index 1, so the edit must also leave the list order as it
        // was.
        QCOMPARE((*liste)[1]["NAME"], Json("Çay 2"));

        QVERIFY(calistir(b.kampanyaDetayEkleGuncelle(Json{{"LOGICALREF", -1}, {"CAMPCARDREF", 105}, {"CONDITEMCODE", "*"},
                                                         {"CONDITION", "P20 > 0"}, {"FORMULA", "P20 * 0.10"}})).basarili());
        const auto yeni = calistir(b.kampanyaDetayListesiGetir(105));
        QVERIFY(yeni && yeni->size() == 1);
        // The new line's number is taken from the list that was read back, as the save was only
        // checked for success.
        QVERIFY(calistir(b.kampanyaDetaySil((*yeni)[0]["LOGICALREF"].get<qint64>())).basarili());
        QCOMPARE(calistir(b.kampanyaDetayListesiGetir(105))->size(), size_t(0));

        QVERIFY(calistir(b.kampanyaSil(101)).basarili());
        QCOMPARE(refler(), (QList<qint64>{102, 103, 104, 105}));
        // Campaign 101 was shown to have lines above, so an empty list here is the work of the
        // header's delete.
        QCOMPARE(calistir(b.kampanyaDetayListesiGetir(101))->size(), size_t(0));
        // An unknown campaign is refused.
        QCOMPARE(calistir(b.kampanyaSil(999)).Sonuc.value_or(0), 99);
    }
};

QEV_TEST_CLASS(KampanyaBackTest)
#include "kampanyabacktest.moc"
