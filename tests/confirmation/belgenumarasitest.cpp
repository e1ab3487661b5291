// Document numbers at confirmation: the local series, the numbers stored documents and
// collections already use, and the server's number with its two-second fall-back.
#include "business/bllbelgenumarasi.h"
#include "classes/static.h"
#include "qevtestregistry.h"
#include "sunucumakinesi.h"

#include <QElapsedTimer>

using namespace std::chrono_literals;

namespace {

const QString kYol = QStringLiteral("/api/Belge/fisNumarasiGetir");

// Returns the new row's key. An opType of -1 makes a series that serves any trade code, and the
// counter is Json so that a series can start with null.
qint64 seriEkle(int docType, int opType, Json seri, Json sayac, Json uzunluk = 10)
{
    return SunucuMakinesi::put("M_DOC_NUMBER", Json{{"DOC_TYPE", docType},
                                                   {"OP_TYPE", opType},
                                                   {"DOC_SERI", seri},
                                                   {"DOC_NUMBER", sayac},
                                                   {"NUMBER_OF_CHAR", uzunluk}});
}

// The flag is Json because a null ACCEPTEINV is a case of its own next to 0 and 1. M_TYPE stays 2
// even for tests that ask with docType 1.
qint64 belgeEkle(const char *no, int trCode, Json accepteInv = 0)
{
    return SunucuMakinesi::put("M_ORDER_FICHE",
                              Json{{"FICHENO", no}, {"TRCODE", trCode}, {"ACCEPTEINV", accepteInv}, {"M_TYPE", 2}});
}

// A missing row gives the text "yok", which cannot be mistaken for a stored null counter.
Json sayac(qint64 pk)
{
    const Rows r = SunucuMakinesi::select("select DOC_NUMBER from M_DOC_NUMBER where PK_ID = ?", {pk});
    return r.empty() ? Json("yok") : r.front().at("DOC_NUMBER");
}

// The number is Json so that a reply can also carry something that is not text.
RestReply numaraCevabi(int kod, Json numara) { return SunucuMakinesi::zarf(kod, Json{{"SonucJSON", numara}}); }

} // namespace

// Two levels are tested: numara runs the whole choice between server, series and document id,
// while arttirilmisNumaraGetir is called directly to test how a candidate moves past stored
// numbers.
class BelgeNumarasiTest : public QObject
{
    Q_OBJECT
    SunucuMakinesi m;

    // A new object is made for each call, so a number can depend only on the database, the
    // settings and the server, not on an earlier call.
    QString numara(int docType, int trCode, int accepteInv, bool kesinlik = false)
    {
        BllBelgeNumarasi bll;
        return bekle(bll.belgeNumarasiGetir(docType, trCode, accepteInv, kesinlik));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.open());
        // Off by default, so that a test reaches the server only when it turns this on or passes
        // kesinlik.
        Static::ayarlarJsonSistem()["OTOMATIK_FIS_NO_GETIR"] = false;
    }
    void cleanup() { m.close(); }

    void localSeriesMovedPastStoredNumbers_data()
    {
        QTest::addColumn<QStringList>("kayitli"); // stored numbers of trade code 8, paper
        QTest::addColumn<QString>("beklenen");
        // The counter holds the last number used. With no stored number that counts, 25 moves one
        // on to 26.
        QTest::newRow("nothing stored") << QStringList() << "A000000026";
        QTest::newRow("the series' number stored") << QStringList({"A000000025"}) << "A000000026";
        // Once some number is stored, the series' own number is the candidate and stands if it is
        // free: A000000024 does not use 25.
        QTest::newRow("only an older number") << QStringList({"A000000024"}) << "A000000025";
        QTest::newRow("a run of used numbers") << QStringList({"A000000025", "A000000026", "A000000027"}) << "A000000028";
        // 25, 26 and 27 are all passed although 27 is stored first, so a single pass in table
        // order would not be enough.
        QTest::newRow("used numbers out of order") << QStringList({"A000000027", "A000000025", "A000000026"})
                                                   << "A000000028";
        // A longer number that ends in the candidate counts as using it; otherwise the free
        // A000000025 would have been kept.
        QTest::newRow("a longer number holding it") << QStringList({"XA000000025"}) << "A000000026";
    }
    void localSeriesMovedPastStoredNumbers()
    {
        QFETCH(QStringList, kayitli);
        QFETCH(QString, beklenen);
        seriEkle(2, -1, "A", 25);
        for (const QString &n : kayitli)
            belgeEkle(n.toUtf8().constData(), 8);
        // Numbers of other codes, of e-invoices, or without a number do not count.
        belgeEkle("A000000025", 1);
        // This e-invoice has the same number and trade code as the candidate, so only its flag
        // keeps it from counting.
        belgeEkle("A000000025", 8, 1);
        SunucuMakinesi::put("M_ORDER_FICHE", Json{{"TRCODE", 8}, {"ACCEPTEINV", 0}});
        QCOMPARE(numara(2, 8, 0), beklenen);
        // With automatic numbering off and no insistence, the server must not be asked at all.
        QCOMPARE(m.sv->requestCount(), 0);
    }

    void eInvoiceConditionAndItsExceptions_data()
    {
        QTest::addColumn<int>("docType");
        QTest::addColumn<int>("trCode");
        QTest::addColumn<QString>("beklenen");
        // Stored: A25 of code 8 e-invoice, A26 of code 8 without a flag, A25 of code 7 e-invoice.
        QTest::newRow("paper invoice: e-invoices left out") << 2 << 8 << "A000000025";
        // Code 7 has only the e-invoice A25. It counts here despite the paper flag asked for, so
        // the number moves to 26.
        QTest::newRow("retail sale: every flag counts") << 2 << 7 << "A000000026";
        // A25 is an e-invoice and A26 has no flag, yet docType 1 counts both and arrives at 27.
        QTest::newRow("order: every flag counts") << 1 << 8 << "A000000027";
        // Code 0 drops the trade code condition but keeps the flag one: both A25 rows are
        // e-invoices, so A25 stays free.
        QTest::newRow("code 0: every code, by flag") << 2 << 0 << "A000000025";
    }
    void eInvoiceConditionAndItsExceptions()
    {
        QFETCH(int, docType);
        QFETCH(int, trCode);
        QFETCH(QString, beklenen);
        belgeEkle("A000000025", 8, 1);
        belgeEkle("A000000026", 8, Json());
        belgeEkle("A000000025", 7, 1);
        BllBelgeNumarasi bll;
        QCOMPARE(bll.arttirilmisNumaraGetir(QStringLiteral("A000000025"), docType, trCode, 0), beklenen);
    }

    // The stored numbers are read through their indexes; what they give must be what the
    // scan of every number in table order gives, on the shapes that take it elsewhere.
    void numbersMovedLikeTheTableOrderScan_data()
    {
        // The order of each list matters, because the rows are inserted in it and the cases with
        // an empty candidate depend on which one comes last.
        QTest::addColumn<QStringList>("kayitli"); // in table order, trade code 8, paper
        QTest::addColumn<QString>("aday");
        QTest::addColumn<QString>("beklenen");
        // 25 and 26 are taken, 27 is free, and the search stops there without looking at 28.
        QTest::newRow("a gap in the run") << QStringList({"A0025", "A0026", "A0028"}) << "A0025" << "A0027";
        // A duplicate must not end the run early or move the number twice.
        QTest::newRow("a number stored twice") << QStringList({"A0025", "A0025", "A0026"}) << "A0025" << "A0027";
        // A002Z sorts between A0029 and A0030 as text, so a walk along the index meets it in the
        // middle of the run and has to go on past it.
        QTest::newRow("another shape between two numbers") << QStringList({"A0029", "A002Z", "A0030"}) << "A0029"
                                                           << "A0031";
        QTest::newRow("the carry over a nine") << QStringList({"A0019", "A0020"}) << "A0019" << "A0021";
        // The digits keep their width: 99 becomes 00, not 100, and since A00 is taken as well the
        // result is A01.
        QTest::newRow("the number wraps round") << QStringList({"A99", "A00"}) << "A99" << "A01";
        // With no digits there is nothing to raise, so the candidate comes back unchanged even
        // though it is in use. The search has to end here rather than repeat.
        QTest::newRow("a number without digits") << QStringList({"ABC"}) << "ABC" << "ABC";
        // A0025 is taken, and A0026 is in use through XA0026, which leads to A0027.
        QTest::newRow("a longer number after the run") << QStringList({"A0025", "XA0026"}) << "A0025" << "A0027";
        QTest::newRow("a longer number holding the run's end") << QStringList({"A0025", "A0026", "XA0027"}) << "A0025"
                                                              << "A0028";
        // Without a candidate the start is the last row stored, A0026, not the highest number,
        // A0030.
        QTest::newRow("none: after the last in table order") << QStringList({"A0030", "A0025", "A0026"}) << ""
                                                             << "A0027";
        // The last row is A0025; its next, A0026, is taken and so is A0027, which leaves A0028.
        QTest::newRow("none: the last's next is taken") << QStringList({"A0026", "A0027", "A0025"}) << "" << "A0028";
        // A9 wraps to A0. The stored A00 only begins with A0 and does not end in it, so it does
        // not move the result on.
        QTest::newRow("none: the last wraps round") << QStringList({"A00", "A9"}) << "" << "A0";
    }
    void numbersMovedLikeTheTableOrderScan()
    {
        QFETCH(QStringList, kayitli);
        QFETCH(QString, aday);
        QFETCH(QString, beklenen);
        for (const QString &n : kayitli)
            belgeEkle(n.toUtf8().constData(), 8);
        // The gap row expects A0027 as its result, which holds only if this e-invoice is left out.
        belgeEkle("A0027", 8, 1); // an e-invoice's number does not count for paper
        BllBelgeNumarasi bll;
        QCOMPARE(bll.arttirilmisNumaraGetir(aday, 2, 8, 0), beklenen);
    }

    // For docType 4 the trade code is turned into the M_TYPE of the collections to compare with.
    void collectionsComparedByTheirKind_data()
    {
        QTest::addColumn<int>("trCode");
        QTest::addColumn<int>("mType");
        QTest::newRow("1 cash") << 1 << 1;
        QTest::newRow("2 cash payment") << 2 << 0;
        QTest::newRow("61 cheque") << 61 << 2;
        QTest::newRow("62 promissory note") << 62 << 3;
        QTest::newRow("70 credit card") << 70 << 4;
        // A code outside the list is treated as kind 1, the same as cash.
        QTest::newRow("other") << 5 << 1;
    }
    void collectionsComparedByTheirKind()
    {
        QFETCH(int, trCode);
        QFETCH(int, mType);
        // Every kind is stored with its own prefix, so comparing with the wrong kind shows in the
        // result: code 61 must give T2-0008, not T4-0008 from the last row.
        for (int tur = 0; tur <= 4; ++tur)
            SunucuMakinesi::put("M_COLLECTION_PAYMENT",
                                Json{{"FICHE_NO", "T" + std::to_string(tur) + "-0007"}, {"M_TYPE", tur}});
        // A document header of the same number is no collection.
        belgeEkle("T9-0001", trCode);
        BllBelgeNumarasi bll;
        // With no candidate the result also shows which table is read: the document header would
        // have led to T9-0002.
        QCOMPARE(bll.arttirilmisNumaraGetir(QString(), 4, trCode, 0), QStringLiteral("T%1-0008").arg(mType));
        QCOMPARE(bll.arttirilmisNumaraGetir(QStringLiteral("T%1-0007").arg(mType), 4, trCode, 0),
                 QStringLiteral("T%1-0008").arg(mType));
    }

    void emptyCandidate()
    {
        BllBelgeNumarasi bll;
        // No series and nothing stored: a document id, never the empty text.
        QCOMPARE(bll.arttirilmisNumaraGetir(QString(), 2, 8, 0), QString());
        // arttirilmisNumaraGetir returns the empty text as it is; it is belgeNumarasiGetir that
        // puts an id in its place, a new one for each call.
        const QString guid = numara(2, 8, 0);
        QVERIFY(!guid.isEmpty());
        QVERIFY(numara(2, 8, 0) != guid);

        // The number after the last one stored, moved on when an earlier document has it.
        belgeEkle("B0041", 8, Json());
        // B0040 is stored last, so the start is B0041, which the earlier row has, and the result
        // is B0042. Both rows have a null flag and still count when paper is asked for.
        belgeEkle("B0040", 8, Json());
        QCOMPARE(bll.arttirilmisNumaraGetir(QString(), 2, 8, 0), QStringLiteral("B0042"));
        QCOMPARE(numara(2, 8, 0), QStringLiteral("B0042"));
        // Without a series one record is still returned, carrying the whole number in DOC_SERI.
        // Its key is null because it is not a stored row, and with a null counter its text is the
        // prefix alone, as in the "no counter" row of numberTexts.
        const std::vector<M_DOC_NUMBER> yer = bll.getLocalBelgeNumarasi(2, 8);
        QCOMPARE(yer.size(), size_t(1));
        QCOMPARE(yer.front().toJson().at("DOC_SERI"), Json("B0042"));
        QVERIFY(yer.front().isNull("PK_ID"));
        QVERIFY(yer.front().isNull("DOC_NUMBER"));
    }

    void numberTexts_data()
    {
        QTest::addColumn<QString>("seri");
        QTest::addColumn<Json>("sayac");
        QTest::addColumn<int>("uzunluk");
        QTest::addColumn<QString>("tam");
        QTest::addColumn<QString>("onEksiz");
        // The zeros fill what prefix and counter leave: 10 - 1 - 2 = 7. The text without prefix
        // keeps those same 7 zeros and is 9 characters long, not 10.
        QTest::newRow("example") << "A" << Json(25) << 10 << "A000000025" << "000000025";
        // 9 letters and 2 digits already exceed 10. The zero count falls to -1, which gives no
        // zeros, and nothing is cut off.
        QTest::newRow("prefix too long for zeros") << "ABCDEFGHI" << Json(25) << 10 << "ABCDEFGHI25" << "25";
        QTest::newRow("exactly long enough") << "ABCDEFGH" << Json(25) << 10 << "ABCDEFGH25" << "25";
        QTest::newRow("no prefix") << "" << Json(7) << 4 << "0007" << "0007";
        // A null counter is not read as 0: no digits and no padding are added, so without the
        // prefix nothing is left.
        QTest::newRow("no counter") << "K-" << Json() << 10 << "K-" << "";
    }
    void numberTexts()
    {
        QFETCH(QString, seri);
        QFETCH(Json, sayac);
        QFETCH(int, uzunluk);
        QFETCH(QString, tam);
        QFETCH(QString, onEksiz);
        const auto kayit = M_DOC_NUMBER::fromJson(
            Json{{"DOC_SERI", toStd(seri)}, {"DOC_NUMBER", sayac}, {"NUMBER_OF_CHAR", uzunluk}});
        QVERIFY(kayit);
        QCOMPARE(BllBelgeNumarasi::onIzlemeOlustur(*kayit), tam);
        QCOMPARE(BllBelgeNumarasi::onIzlemeOlustur(*kayit, false), onEksiz);
        QCOMPARE(BllBelgeNumarasi::sifirEkle(0), QString());
        // A negative count must give the empty text, because a prefix that is too long leads to
        // one.
        QCOMPARE(BllBelgeNumarasi::sifirEkle(-2), QString());
        QCOMPARE(BllBelgeNumarasi::sifirEkle(3), QStringLiteral("000"));
    }

    void seriesNewestFirstByCode()
    {
        const qint64 genel = seriEkle(2, -1, "G", 1);
        const qint64 kod8 = seriEkle(2, 8, "S", 1);
        const qint64 kod7 = seriEkle(2, 7, "P", 1);
        seriEkle(3, -1, "I", 1);
        BllBelgeNumarasi bll;
        auto pkler = [](const std::vector<M_DOC_NUMBER> &v) {
            std::vector<qint64> out;
            for (const auto &s : v)
                out.push_back(s.getInt("PK_ID").value_or(-1));
            return out;
        };
        // The newest key comes first. Code 7 stands before code 8 because it was inserted later,
        // so the order does not follow the trade code.
        QCOMPARE(pkler(bll.getLocalBelgeNumarasi(2)), (std::vector<qint64>{kod7, kod8, genel}));
        QCOMPARE(pkler(bll.getLocalBelgeNumarasi(2, 8)), (std::vector<qint64>{kod8, genel}));
        QCOMPARE(pkler(bll.getLocalBelgeNumarasi(2, 9)), (std::vector<qint64>{genel}));
        // The first series in the list gives the number, with its counter as stored. The step from
        // the last used number to the next is not made here, unlike in belgeNumarasiGetir.
        QCOMPARE(bll.getLocalNumaraOlustur(2, 8), QStringLiteral("S000000001"));
        QCOMPARE(bll.getLocalNumaraOlustur(2, 9), QStringLiteral("G000000001"));
    }

    void seriesAdvancedAfterASave()
    {
        const qint64 eski = seriEkle(2, -1, "A", 25);
        const qint64 yeni = seriEkle(2, -1, "B", Json());
        const qint64 baska = seriEkle(3, -1, "I", 3);
        BllBelgeNumarasi bll;
        // Code 8 has no series of its own, so the two general ones match and only the newer one
        // moves. Its null counter counts as 0 and becomes 1.
        bll.setLocalBelgeNumarasiIT(2, 8);
        QCOMPARE(sayac(yeni), Json(1));
        bll.setLocalBelgeNumarasiIT(2, 8);
        QCOMPARE(sayac(yeni), Json(2));
        QCOMPARE(sayac(eski), Json(25));
        QCOMPARE(sayac(baska), Json(3));
        // Only the counter may change; prefix and length stay as they were.
        QCOMPARE(SunucuMakinesi::select("select DOC_SERI, NUMBER_OF_CHAR from M_DOC_NUMBER where PK_ID = ?", {yeni}).front(),
                 (Json{{"DOC_SERI", "B"}, {"NUMBER_OF_CHAR", 10}}));
        // A kind without a series gets none.
        bll.setLocalBelgeNumarasiIT(4, 1);
        QCOMPARE(SunucuMakinesi::count("M_DOC_NUMBER"), 3);
    }

    void serverNumber_data()
    {
        QTest::addColumn<bool>("otomatik");
        QTest::addColumn<bool>("kesinlik");
        QTest::addColumn<int>("kod");
        QTest::addColumn<Json>("cevap");
        QTest::addColumn<QString>("beklenen");
        QTest::addColumn<QString>("kayitli");
        QTest::newRow("automatic numbering") << true << false << 1 << Json("S-0100") << "S-0100" << "A000000030";
        // kesinlik asks the server even with automatic numbering switched off.
        QTest::newRow("insisted on") << false << true << 1 << Json("S-0100") << "S-0100" << "A000000030";
        // A number from the server is checked against the stored ones as well: A000000030 is
        // taken, so 31 is used.
        QTest::newRow("server's number in use") << true << false << 1 << Json("A000000030") << "A000000031" << "A000000030";
        // The server hands out the next free number: with nothing stored it stands as given
        // (the local series' counter, the last number used, still moves one on).
        QTest::newRow("server's number, nothing stored") << true << false << 1 << Json("2-7-1") << "2-7-1" << "";
        // The local series' number; the stored A000000030 is no reason to move it.
        QTest::newRow("code 99") << true << false << 99 << Json("S-0100") << "A000000025" << "A000000030";
        // The reply carries a usable number, but with a code other than 1 it is ignored and the
        // local series takes over.
        QTest::newRow("code 2") << true << false << 2 << Json("S-0100") << "A000000025" << "A000000030";
        QTest::newRow("empty text") << true << false << 1 << Json("") << "A000000025" << "A000000030";
        // A number that is not JSON text is treated like an empty one.
        QTest::newRow("no text") << true << false << 1 << Json(100) << "A000000025" << "A000000030";
        // The fall-back follows the rule of the local series: with nothing stored, 25 moves one on
        // to 26.
        QTest::newRow("code 99, nothing stored") << true << false << 99 << Json("S-0100") << "A000000026" << "";
    }
    void serverNumber()
    {
        QFETCH(bool, otomatik);
        QFETCH(bool, kesinlik);
        QFETCH(int, kod);
        QFETCH(Json, cevap);
        QFETCH(QString, beklenen);
        QFETCH(QString, kayitli);
        Static::ayarlarJsonSistem()["OTOMATIK_FIS_NO_GETIR"] = otomatik;
        seriEkle(2, -1, "A", 25);
        if (!kayitli.isEmpty())
            belgeEkle(kayitli.toUtf8().constData(), 8);
        m.sv->setDefault(kYol, numaraCevabi(kod, cevap));
        QCOMPARE(numara(2, 8, 0, kesinlik), beklenen);
        // One request in every row: a refused or unusable reply is not asked for again.
        QCOMPARE(m.sv->requestsTo(kYol).size(), 1);
        const RestRequest r = m.sv->lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        // The user's properties are sent as a field even when there are none, with empty text.
        QCOMPARE(r.fieldNames(), QStringList({"mType", "trCode", "accepteInv", "kullaniciOzellik"}));
        QCOMPARE(r.field("mType"), QStringLiteral("2"));
        QCOMPARE(r.field("trCode"), QStringLiteral("8"));
        QCOMPARE(r.field("accepteInv"), QStringLiteral("0"));
        QCOMPARE(r.field("kullaniciOzellik"), QString());
    }

    void serverAskedWithTheUsersPropertiesAndTheDispatchFlag_data()
    {
        QTest::addColumn<int>("irsaliyeTuru");
        QTest::addColumn<int>("docType");
        QTest::addColumn<int>("verilen");
        QTest::addColumn<QString>("giden");
        // Only docType 3 with E_IRSALIYE_TURU 1 changes the flag, and only from 0 to 1; -1 goes
        // out as it is.
        QTest::newRow("e-dispatch: paper becomes 1") << 1 << 3 << 0 << "1";
        QTest::newRow("e-dispatch: -1 stays") << 1 << 3 << -1 << "-1";
        QTest::newRow("paper dispatch") << 0 << 3 << 0 << "0";
        QTest::newRow("e-dispatch leaves invoices") << 1 << 2 << 0 << "0";
    }
    void serverAskedWithTheUsersPropertiesAndTheDispatchFlag()
    {
        QFETCH(int, irsaliyeTuru);
        QFETCH(int, docType);
        QFETCH(int, verilen);
        QFETCH(QString, giden);
        Static::ayarlarJsonSistem()["OTOMATIK_FIS_NO_GETIR"] = true;
        Static::ayarlarJsonSistem()["E_IRSALIYE_TURU"] = irsaliyeTuru;
        const std::string ozellik = R"({"KULLANICI_OZELLIK":{"SERI":"K"}})";
        // The properties are stored as text inside the user's record and must reach the server
        // character for character, so they are compared as text below, not as parsed JSON.
        QVERIFY(bekle(QevLocalStorage().setLocalStorageString(
            "personel", toQString(Json{{"ID", 42}, {"OZELLIK_JSON", ozellik}}.dump()))));
        m.sv->setDefault(kYol, numaraCevabi(1, "K-1"));
        // Nothing stored: the server's number stands as it gave it.
        QCOMPARE(numara(docType, 8, verilen), QStringLiteral("K-1"));
        QCOMPARE(m.sv->lastRequest().field("accepteInv"), giden);
        QCOMPARE(m.sv->lastRequest().field("kullaniciOzellik"), toQString(ozellik));
    }

    void slowServerFallsBackAfterTwoSecondsAndItsLateReplyIsDropped()
    {
        Static::ayarlarJsonSistem()["OTOMATIK_FIS_NO_GETIR"] = true;
        seriEkle(2, -1, "A", 25);
        // The reply is held for 3 seconds, one longer than the call waits. Nothing is stored, so
        // the fall-back moves the series from 25 to 26.
        m.sv->enqueue(kYol, numaraCevabi(1, "GEC-1").after(3000ms));
        QElapsedTimer sure;
        sure.start();
        QCOMPARE(numara(2, 8, 0), QStringLiteral("A000000026"));
        // The server had its two seconds; its number (which came later) was not used.
        QVERIFY2(sure.elapsed() >= 1900, QByteArray::number(sure.elapsed()));

        // The late reply comes and goes; the next call takes its own answer.
        QTest::qWait(1500);
        m.sv->enqueue(kYol, numaraCevabi(1, "HIZLI-1"));
        QCOMPARE(numara(2, 8, 0), QStringLiteral("HIZLI-1"));
        // Two calls, two requests: neither the time-out nor the late reply caused another one.
        QCOMPARE(m.sv->requestsTo(kYol).size(), 2);
    }
};

QEV_TEST_CLASS(BelgeNumarasiTest)
#include "belgenumarasitest.moc"
