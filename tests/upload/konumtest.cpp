// Location stamps: their kinds, the stamps of documents and collections at the last
// known position, and their upload in batches against the REST stand-in.
#include "business/bllclientgeopos.h"
#include "qevtestregistry.h"
#include "sunucumakinesi.h"

#include <QRegularExpression>

namespace {

// The one path used for answering the upload and for counting its requests, so both sides of a
// test speak of the same endpoint.
const QString kYol = QStringLiteral("/api/DigerIslemler/KonumKayit");

// Reads a stamp back from the table by its key. A missing row gives a null Json, on which at()
// throws, so a test cannot mistake it for an empty stamp.
Json konum(qint64 pk)
{
    Rows r = SunucuMakinesi::select("select * from M_CLIENT_GEOPOS where PK_ID = ?", {pk});
    return r.empty() ? Json() : r.front();
}

// The key of the newest stamp, or -1 for an empty table. max() over no rows still returns one row
// holding null, so the null check is needed besides the check for no rows.
qint64 sonKonumId()
{
    Rows r = SunucuMakinesi::select("select max(PK_ID) AS M from M_CLIENT_GEOPOS");
    return r.empty() || r.front().at("M").is_null() ? -1 : r.front().at("M").get<qint64>();
}

// Takes the keys out of an upload request in the order they were sent, so a handler can answer
// with exactly those or with a chosen few.
std::vector<qint64> gidenKimlikler(const RestRequest &r)
{
    std::vector<qint64> out;
    for (const Json &satir : SunucuMakinesi::alanJson(r, "konum_json"))
        out.push_back(satir.at("PK_ID").get<qint64>());
    return out;
}

// Counts the stamps still waiting to be sent. count(*) returns a row even for an empty table, so
// front() is valid here.
qint64 gonderilmemis()
{
    Rows r = SunucuMakinesi::select("select count(*) AS N from M_CLIENT_GEOPOS where IS_SYNC = 0");
    return r.front().at("N").get<qint64>();
}

} // namespace

// The server machine is opened before each test and closed after it. The tests count rows in the
// whole stamp table, so they depend on starting with an empty one.
class KonumTest : public QObject
{
    Q_OBJECT
    SunucuMakinesi m;

    // A stamp of the device: position and accuracy, at a fixed UTC time.
    qint64 cihazKonumu(double enlem, double boylam)
    {
        CihazKonumu k;
        k.enlem = enlem;
        k.boylam = boylam;
        k.rakim = 850.5;
        k.dogruluk = 4.0;
        k.hiz = 1.5;
        // The time of day is in microseconds: 11:03:09 is 39789 seconds, times 1000000, plus
        // 120000 for the .120 part. The LL suffix keeps the product from overflowing a 32-bit int.
        k.zaman = QevDateTime(QDate(2024, 5, 31), (11LL * 3600 + 3 * 60 + 9) * 1000000 + 120000, true);
        BllClientGeoPos bll;
        if (!bll.konumEkle(k).ok())
            return -1;
        // The new stamp has the highest key, so asking for the newest one gives the row just
        // written. A failed insert returns -1 earlier and cannot pass off an older row as new.
        return sonKonumId();
    }

private Q_SLOTS:
    void init() { QVERIFY(m.open()); }
    void cleanup() { m.close(); }

    void stampKinds_data()
    {
        QTest::addColumn<int>("trCode");
        // Has two meanings: the kind of document when cpType is -1, and the M_TYPE of a collection
        // or payment when it is 1 or 2.
        QTest::addColumn<int>("turVeyaMType");
        QTest::addColumn<int>("cpType");
        QTest::addColumn<int>("konumTuru");
        // Documents (CP_TYPE -1): kind 1 order, 2 invoice, 3 dispatch note.
        QTest::newRow("sales order") << 1 << 1 << -1 << 4;
        QTest::newRow("purchase order") << 2 << 1 << -1 << 7;
        // The same code means different things by document kind: 8 gives 5 for an invoice and 6
        // for a dispatch note, but is no known order and falls back to the general kind 1.
        QTest::newRow("order of another code") << 8 << 1 << -1 << 1;
        QTest::newRow("retail sales invoice") << 7 << 2 << -1 << 5;
        QTest::newRow("wholesale sales invoice") << 8 << 2 << -1 << 5;
        QTest::newRow("purchase invoice") << 1 << 2 << -1 << 8;
        QTest::newRow("sales return invoice") << 3 << 2 << -1 << 10;
        QTest::newRow("purchase return invoice") << 6 << 2 << -1 << 12;
        QTest::newRow("invoice with code 5") << 5 << 2 << -1 << 1;
        QTest::newRow("retail dispatch note") << 7 << 3 << -1 << 6;
        QTest::newRow("wholesale dispatch note") << 8 << 3 << -1 << 6;
        QTest::newRow("purchase dispatch note") << 1 << 3 << -1 << 9;
        QTest::newRow("sales return dispatch note") << 3 << 3 << -1 << 11;
        QTest::newRow("purchase return dispatch note") << 6 << 3 << -1 << 13;
        QTest::newRow("quote") << 1 << 4 << -1 << 1;
        QTest::newRow("stock slip") << 11 << 98 << -1 << 1;
        // Collections (CP_TYPE 1) and payments (CP_TYPE 2) by M_TYPE.
        QTest::newRow("cash collection") << -1 << 1 << 1 << 2;
        QTest::newRow("cheque collection") << -1 << 2 << 1 << 16;
        QTest::newRow("promissory-note collection") << -1 << 3 << 1 << 18;
        QTest::newRow("card collection") << -1 << 4 << 1 << 14;
        QTest::newRow("collection of M_TYPE 5") << -1 << 5 << 1 << 1;
        QTest::newRow("cash payment") << -1 << 1 << 2 << 3;
        QTest::newRow("cheque payment") << -1 << 2 << 2 << 17;
        QTest::newRow("promissory-note payment") << -1 << 3 << 2 << 19;
        QTest::newRow("card payment") << -1 << 4 << 2 << 15;
        QTest::newRow("unknown CP_TYPE") << -1 << 1 << 3 << 1;
        // Guards against treating 0 like -1: codes 8 and 2 would give 5 for a document, but with
        // CP_TYPE 0 they must fall back to 1.
        QTest::newRow("CP_TYPE 0 with an invoice's codes") << 8 << 2 << 0 << 1;
    }
    void stampKinds()
    {
        QFETCH(int, trCode);
        QFETCH(int, turVeyaMType);
        QFETCH(int, cpType);
        QFETCH(int, konumTuru);
        QCOMPARE(BllClientGeoPos::belgeKonumturuGetir(trCode, turVeyaMType, cpType), konumTuru);
    }

    void devicePositionIsStoredAsKindOne()
    {
        const qint64 pk = cihazKonumu(41.015, 28.979);
        QVERIFY(pk > 0);
        const Json row = konum(pk);
        QCOMPARE(row.at("KULLANICI_ID"), Json(SunucuMakinesi::kullaniciId));
        QCOMPARE(row.at("KONUM_TURU"), Json(1));
        QCOMPARE(row.at("ENLEM"), Json(41.015));
        QCOMPARE(row.at("BOYLAM"), Json(28.979));
        QCOMPARE(row.at("RAKIM"), Json(850.5));
        QCOMPARE(row.at("HIZ"), Json(1.5));
        QCOMPARE(row.at("DOGRULUK"), Json(4.0));
        // A device stamp is written in ISO form with T and Z. Stamps made for documents use
        // another format, which the next test checks with a pattern.
        QCOMPARE(row.at("ISLEM_TARIHI"), Json("2024-05-31T11:03:09.120Z"));
        QCOMPARE(row.at("IS_SYNC"), Json(0));
        QVERIFY(row.at("CREATED_DATE").is_string());
        QVERIFY(row.at("LAST_MODIFIED_DATE").is_string());
        // Columns that the device position does not supply must be null, not zero or empty text.
        // The column's name is the failure message, so a failing check tells which one it was.
        for (const char *bos : {"RAKIM_DOGRULUK", "ZAMAN_DAMGASI", "BASLIK", "CARI_ID", "KAYNAK_REF", "BELGE_NO",
                                "OZEL_ALAN1", "OZEL_ALAN2"})
            QVERIFY2(row.at(bos).is_null(), bos);
    }

    // A document or collection gets a new row that copies the newest stamp's position and adds its
    // own kind, account, number and reference.
    void documentsAndCollectionsAreStampedAtTheLastPosition()
    {
        BllClientGeoPos bll;
        // No position was ever stored: nothing to stamp.
        QVERIFY(bll.konumEkleBelgeIslemi(7, "T-1", std::nullopt, -1, 1, 1).ok());
        QCOMPARE(SunucuMakinesi::count("M_CLIENT_GEOPOS"), 0);

        // Two different positions are stored, so a copy taken from the older one would show up as
        // 40.0 instead of 41.5.
        cihazKonumu(40.0, 29.0);
        const qint64 son = cihazKonumu(41.5, 28.5);
        // The newest stamp had already gone: its copy still waits to be sent.
        QVERIFY(QevSqlite::exec("update M_CLIENT_GEOPOS set IS_SYNC = 1"));
        const Json kaynak = konum(son);

        // The last three arguments are the transaction code, the CP_TYPE and the kind or M_TYPE.
        // belgeKonumturuGetir() takes the last two the other way round, and the first call's two
        // equal values hide this.
        QVERIFY(bll.konumEkleBelgeIslemi(7, "T-000001", std::nullopt, -1, 1, 1).ok());
        const qint64 tahsilat = sonKonumId();
        // A higher key shows that a row was added and the source stamp was not overwritten.
        QVERIFY(tahsilat > son);
        Json row = konum(tahsilat);
        QCOMPARE(row.at("KONUM_TURU"), Json(2));
        QCOMPARE(row.at("CARI_ID"), Json(7));
        QCOMPARE(row.at("BELGE_NO"), Json("T-000001"));
        QVERIFY(row.at("KAYNAK_REF").is_null());
        QCOMPARE(row.at("IS_SYNC"), Json(0));
        // Date and time are separated by a space and carry no zone, with three or six digits of
        // fraction. The value is the time of the operation, so only its form can be checked.
        static const QRegularExpression bicim(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?$"));
        QVERIFY(bicim.match(toQString(row.at("ISLEM_TARIHI").get<std::string>())).hasMatch());
        // The creation and modification dates are copied along with the position, so they tell
        // about the source stamp and not about the copy.
        for (const char *ayni : {"KULLANICI_ID", "ENLEM", "BOYLAM", "RAKIM", "HIZ", "DOGRULUK", "CREATED_DATE",
                                 "LAST_MODIFIED_DATE"})
            QVERIFY2(row.at(ayni) == kaynak.at(ayni), ayni);

        // A wholesale invoice, stamped from the collection's stamp, which is now the newest.
        QVERIFY(bll.konumEkleBelgeIslemi(9, "FAT-2", 55, 8, -1, 2).ok());
        // Code 8 with CP_TYPE -1 and kind 2 is a wholesale invoice, hence kind 5. The latitude is
        // still 41.5 after a copy of a copy.
        row = konum(sonKonumId());
        QCOMPARE(row.at("KONUM_TURU"), Json(5));
        QCOMPARE(row.at("KAYNAK_REF"), Json(55));
        QCOMPARE(row.at("CARI_ID"), Json(9));
        QCOMPARE(row.at("BELGE_NO"), Json("FAT-2"));
        QCOMPARE(row.at("ENLEM"), Json(41.5));
        // Two device positions, one collection and one invoice. The call made before any position
        // was stored added nothing.
        QCOMPARE(SunucuMakinesi::count("M_CLIENT_GEOPOS"), 4);
    }

    // One run sends at most one batch, so 120 stamps need three runs of 50, 50 and 20. Each run
    // relies on the previous batch having been marked as sent, or it would send the same rows
    // again.
    void stampsGoUpFiftyAtATime()
    {
        for (int i = 0; i < 120; ++i)
            QVERIFY(cihazKonumu(40.0 + i / 1000.0, 29.0) > 0);
        // The server accepts every stamp it got.
        m.sv->setHandler(kYol, [](const RestRequest &r) {
            Json ids = Json::array();
            for (qint64 id : gidenKimlikler(r))
                ids.push_back(id);
            return SunucuMakinesi::zarf(1, Json{{"SonucJSON", ids}});
        });
        BllClientGeoPos bll;
        std::vector<size_t> boylar;
        // One run more than needed: with nothing left to send, the call must still report success.
        for (int run = 0; run < 4; ++run)
            QVERIFY(bekle(bll.sunucuyaGonder()).ok());
        for (const RestRequest &r : m.sv->requestsTo(kYol)) {
            QCOMPARE(r.fieldNames(), QStringList{"konum_json"});
            const Json satirlar = SunucuMakinesi::alanJson(r, "konum_json");
            boylar.push_back(satirlar.size());
            // Whole rows, every column.
            QCOMPARE(satirlar.front().size(), konum(satirlar.front().at("PK_ID").get<qint64>()).size());
        }
        // The fourth run found nothing and sent nothing.
        QCOMPARE(boylar, (std::vector<size_t>{50, 50, 20}));
        QCOMPARE(gonderilmemis(), 0);
    }

    // Marking follows the server's list and not the batch that was sent, so a stamp the server
    // leaves out stays in line for a later run.
    void onlyTheAcceptedStampsBecomeSent()
    {
        for (int i = 0; i < 60; ++i)
            cihazKonumu(40.0, 29.0);
        std::vector<qint64> gidenler;
        // Accepts the first three it got, plus an id it never got.
        m.sv->setHandler(kYol, [&](const RestRequest &r) {
            gidenler = gidenKimlikler(r);
            // Searches for the lowest key that is not in the batch. If the batch holds 1 to 50
            // this is 51, a stored stamp that was not sent, and marking it would make the count
            // below 56.
            qint64 gelmeyen = 1;
            while (std::find(gidenler.begin(), gidenler.end(), gelmeyen) != gidenler.end())
                ++gelmeyen;
            return SunucuMakinesi::zarf(
                1, Json{{"SonucJSON", Json::array({gidenler[0], gidenler[1], gidenler[2], gelmeyen})}});
        });
        BllClientGeoPos bll;
        QVERIFY(bekle(bll.sunucuyaGonder()).ok());
        QCOMPARE(gidenler.size(), size_t(50));
        // 60 stored less the 3 accepted: 47 of the batch and the 10 that were never sent are still
        // waiting.
        QCOMPARE(gonderilmemis(), 57);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(konum(gidenler[size_t(i)]).at("IS_SYNC"), Json(1));
    }

    void refusedOrBrokenRepliesChangeNothing_data()
    {
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<Json>("sonucJson");
        // Tells a refusal from a broken reply. A code other than success leaves the status ok,
        // while a success code with an unusable list is an error.
        QTest::addColumn<bool>("hata");
        QTest::newRow("code 99") << 99 << Json::array({1, 2}) << false;
        QTest::newRow("warning code") << 2 << Json::array({1, 2}) << false;
        QTest::newRow("success without a list") << 1 << Json("1,2") << true;
        // One id of the wrong type spoils the whole list: no stamp is marked, and the call reports
        // an error.
        QTest::newRow("success with an id as text") << 1 << Json::array({1, "2"}) << true;
    }
    void refusedOrBrokenRepliesChangeNothing()
    {
        QFETCH(int, sonuc);
        QFETCH(Json, sonucJson);
        QFETCH(bool, hata);
        cihazKonumu(40.0, 29.0);
        cihazKonumu(40.0, 29.0);
        m.sv->setDefault(kYol, SunucuMakinesi::zarf(sonuc, Json{{"SonucJSON", sonucJson}}));
        BllClientGeoPos bll;
        const DbStatus r = bekle(bll.sunucuyaGonder());
        QCOMPARE(r.ok(), !hata);
        // One request for the one call: a refused or broken reply is not retried within the same
        // run, and both stamps stay unsent.
        QCOMPARE(m.sv->requestsTo(kYol).size(), 1);
        QCOMPARE(gonderilmemis(), 2);
    }
};

QEV_TEST_CLASS(KonumTest)
#include "konumtest.moc"
