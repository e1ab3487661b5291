// The cylinder master data from the REST double: the cards and the cylinder/gas pairs
// (incremental, replaced, acknowledged with comma-joined ids) and the movement types.
#include "business/blltupgazkullanim.h"
#include "business/blltupkimlikkarti.h"
#include "../download/downloadfixture.h"
#include "qevtestregistry.h"
#include "tupfixture.h"

#include <QObject>

namespace {

// These paths have no /api prefix, since cevapla and istekler of TupOrtami add it. Where raw
// request paths are compared, the test has to add it by hand.
const QString kKartlar = QStringLiteral("/TupKimlikKarti/TupKimlikKartlari");
const QString kKartOnay = QStringLiteral("/TupKimlikKarti/TkkJvrOperations");
const QString kTupYukle = QStringLiteral("/TupKimlikKarti/DegisimTupKimlikKartiEkle");

// This is also true when no overlay was opened at all, so the tests check the number of opened
// overlays beside it.
bool hepsiKapandi(const OverlayKaydi &k)
{
    return std::all_of(k.acilanlar.begin(), k.acilanlar.end(), [](const auto &o) { return o->kapali; });
}

// Reads the local key of a card, which changes when the row is deleted and inserted again but not
// when it is updated in place. The serial is bound rather than pasted into the text, so O'Brien
// works too. Gives -1 when there is no such card.
qint64 pkId(const char *seri)
{
    const Rows r = SunucuMakinesi::select("select PK_ID from M_TUP_KIMLIK_KARTI where SERI_NO = ?", DbParams{Json(seri)});
    return r.empty() ? -1 : r[0]["PK_ID"].get<qint64>();
}

// A column name cannot be bound, so it is joined into the text; pass only literal names. The
// marker <yok> tells a missing card from one whose column is null.
Json alan(const char *seri, const char *kolon)
{
    const Rows r = SunucuMakinesi::select(std::string("select ") + kolon + " from M_TUP_KIMLIK_KARTI where SERI_NO = ?",
                                          DbParams{Json(seri)});
    return r.empty() ? Json("<yok>") : r[0][kolon];
}

// The context object lives on this stack frame. That works because waitFor returns only once the
// download has ended, so the context outlives the task.
DbStatus kartlariIndir(bool overlay = false)
{
    QObject ekran;
    ArtimliIndirmeSecenekleri s;
    s.context = &ekran;
    s.showLoading = overlay;
    BllTupKimlikKarti bll;
    return QCoro::waitFor(bll.syncTupKimlikKarti(s));
}

} // namespace

// Each test starts from three stored cards, runs the card download against the double, and then
// compares the table, the requests and the overlays. The download asks for the lists, sends
// waiting exchange cards, stores the lists and finally acknowledges their ids; the tests check
// that a stop or failure on the way leaves the cards as they were and sends no acknowledgement.
class TupKartIndirmeTest : public QObject
{
    Q_OBJECT
    TupOrtami o;

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        // IS_SYNC 1 marks the three cards as already on the server, so they are not waiting to go
        // up. O'Brien has a quote in its serial to prove that deleting by serial copes with it.
        QVERIFY(TupOrtami::put("M_TUP_KIMLIK_KARTI", Json{{"ID", 1}, {"SERI_NO", "S1"}, {"TUP_STOK_ADI", "Eski"}, {"IS_SYNC", 1}}) > 0);
        QVERIFY(TupOrtami::put("M_TUP_KIMLIK_KARTI", Json{{"ID", 2}, {"SERI_NO", "O'Brien"}, {"TUP_STOK_ADI", "Eski"}, {"IS_SYNC", 1}}) > 0);
        QVERIFY(TupOrtami::put("M_TUP_KIMLIK_KARTI", Json{{"ID", 3}, {"SERI_NO", "S3"}, {"TUP_STOK_ADI", "Eski"}, {"IS_SYNC", 1}}) > 0);
        o.cevapla(kKartOnay, 1, nullptr);
        // An empty list is the neutral upload reply; the test with a waiting card that goes up
        // replaces it with one that gives the card its ID.
        o.cevapla(kTupYukle, 1, Json::array());
    }
    void cleanup() { o.close(); }

    void yenilerGuncellenirVeOnaylanir()
    {
        // A local exchange card waiting to go up: it is sent before the reply is stored.
        QVERIFY(TupOrtami::put("M_TUP_KIMLIK_KARTI", Json{{"ID", -1}, {"SERI_NO", "DX"}, {"IS_SYNC", 0}}) > 0);
        o.cevapla(kTupYukle, 1, Json::array({Json{{"SERI_NO", "DX"}, {"ID", 6}}}));
        // The keys are noted before the download, as the rows they belong to are about to be
        // replaced.
        const qint64 eskiPk = pkId("S1");
        const qint64 eskiTirnakli = pkId("O'Brien");
        // The first list is matched by serial: S1 is stored with ID 1 and arrives with ID 5, yet
        // it must replace the old row. DX is the card sent up moments before, and N8 is new. In
        // the second list S3 is stored and YOK9 is not.
        o.cevapla(kKartlar, 1,
                  Json{{"SP_TKK_LIST_NON_INTEGRATION",
                        Json::array({Json{{"ID", 5}, {"SERI_NO", "S1"}, {"TUP_STOK_ADI", "Yeni"}, {"SUNUCUDA", "x"}},
                                     Json{{"ID", 2}, {"SERI_NO", "O'Brien"}, {"TUP_STOK_ADI", "Yeni"}},
                                     Json{{"ID", 6}, {"SERI_NO", "DX"}, {"TUP_STOK_ADI", "Sunucudan"}},
                                     Json{{"ID", 8}, {"SERI_NO", "N8"}, {"TUP_STOK_ADI", "Yeni"}}})},
                       {"SP_TKK_LIST_UPDATED",
                        Json::array({Json{{"ID", 3}, {"SERI_NO", "S3"}, {"TUP_STOK_ADI", "Güncel"}},
                                     Json{{"ID", 9}, {"SERI_NO", "YOK9"}, {"TUP_STOK_ADI", "Güncel"}}})}});
        OverlayKaydi overlay;
        const DbStatus s = kartlariIndir(true);
        QVERIFY2(s.ok(), qPrintable(s.error()));

        // The request is a GET; the exchange card went up before the acknowledgement.
        QCOMPARE(o.istekler(kKartlar).value(0).method, QByteArray("GET"));
        QList<QByteArray> yollar;
        for (const RestRequest &r : o.sv->requests())
            yollar.push_back(r.path);
        // Comparing the full list fixes the order and also rules out any further request.
        QCOMPARE(yollar, (QList<QByteArray>{"/api" + kKartlar.toUtf8(), "/api" + kTupYukle.toUtf8(), "/api" + kKartOnay.toUtf8()}));

        // Replaced (a new local key), inserted, updated; an updated card not stored is not added.
        QVERIFY(pkId("S1") != eskiPk);
        QVERIFY(pkId("O'Brien") != eskiTirnakli);
        QCOMPARE(alan("S1", "TUP_STOK_ADI"), Json("Yeni"));
        // The ID has moved from 1 to 5, so the row was found by its serial and not by its ID.
        QCOMPARE(alan("S1", "ID"), Json(5));
        QCOMPARE(alan("O'Brien", "TUP_STOK_ADI"), Json("Yeni"));
        QCOMPARE(alan("DX", "TUP_STOK_ADI"), Json("Sunucudan"));
        QCOMPARE(alan("N8", "ID"), Json(8));
        QCOMPARE(alan("S3", "TUP_STOK_ADI"), Json("Güncel"));
        QCOMPARE(alan("YOK9", "ID"), Json("<yok>"));
        // Three cards from init, the exchange card DX and the new N8 make 5; replaced cards are
        // not doubled and YOK9 is not counted.
        QCOMPARE(TupOrtami::count("M_TUP_KIMLIK_KARTI"), qint64(5));

        const auto onay = o.istekler(kKartOnay);
        QCOMPARE(onay.size(), 1);
        QCOMPARE(onay[0].fieldNames(), QStringList({"jvr_add_tkk", "jvr_update_tkk"}));
        // The ids keep the order of the reply, and DX appears with the server's 6 instead of its
        // local -1.
        QCOMPARE(onay[0].field("jvr_add_tkk"), QStringLiteral("5,2,6,8"));
        // 9 is acknowledged although no stored card matched it.
        QCOMPARE(onay[0].field("jvr_update_tkk"), QStringLiteral("3,9"));
        QCOMPARE(overlay.acilanlar.size(), size_t(1));
        QVERIFY(hepsiKapandi(overlay));
    }

    // Empty and missing lists change nothing and are acknowledged as empty texts.
    void bosListeler_data()
    {
        QTest::addColumn<QString>("veri");
        QTest::newRow("boş") << R"({"SP_TKK_LIST_NON_INTEGRATION":[],"SP_TKK_LIST_UPDATED":[]})";
        // Neither list is present here, only an unrelated key; the result has to be the same as
        // with two empty lists.
        QTest::newRow("eksik") << R"({"BASKA":1})";
    }
    void bosListeler()
    {
        QFETCH(QString, veri);
        o.cevapla(kKartlar, 1, Json::parse(veri.toStdString()));
        QVERIFY(kartlariIndir().ok());
        QCOMPARE(TupOrtami::count("M_TUP_KIMLIK_KARTI"), qint64(3));
        const auto onay = o.istekler(kKartOnay);
        QCOMPARE(onay.size(), 1);
        // Presence is checked on its own, so that an empty value below cannot be mistaken for a
        // field that was left out.
        QVERIFY(onay[0].hasField("jvr_add_tkk") && onay[0].hasField("jvr_update_tkk"));
        QCOMPARE(onay[0].field("jvr_add_tkk"), QString());
        QCOMPARE(onay[0].field("jvr_update_tkk"), QString());
    }

    // Only code 1 goes on; the overlay is closed all the same.
    void kod1Disinda_data()
    {
        QTest::addColumn<int>("kod");
        QTest::addColumn<bool>("hata");
        // Code 2 ends the download quietly with an ok status, while 99 is reported as an error.
        // Neither may touch the table.
        QTest::newRow("2") << 2 << false;
        QTest::newRow("99") << 99 << true;
    }
    void kod1Disinda()
    {
        QFETCH(int, kod);
        QFETCH(bool, hata);
        // A card is left waiting on purpose: without it, the check below that nothing was uploaded
        // would prove nothing.
        QVERIFY(TupOrtami::put("M_TUP_KIMLIK_KARTI", Json{{"ID", -1}, {"SERI_NO", "DX"}, {"IS_SYNC", 0}}) > 0);
        o.cevapla(kKartlar, kod, Json{{"SP_TKK_LIST_NON_INTEGRATION", Json::array({Json{{"ID", 5}, {"SERI_NO", "S1"}}})},
                                      {"SP_TKK_LIST_UPDATED", Json::array()}});
        OverlayKaydi overlay;
        QCOMPARE(kartlariIndir(true).ok(), !hata);
        // The reply names S1, so the old text still being there shows that the list was not
        // applied.
        QCOMPARE(alan("S1", "TUP_STOK_ADI"), Json("Eski"));
        QCOMPARE(o.istekler(kKartOnay).size(), 0);
        QCOMPARE(o.istekler(kTupYukle).size(), 0);
        QCOMPARE(overlay.acilanlar.size(), size_t(1));
        QVERIFY(hepsiKapandi(overlay));
    }

    // A row that cannot be written undoes the delete and the update and acknowledges nothing.
    void yazilamayanSatirHicbirSeyOnaylamaz()
    {
        const qint64 eskiPk = pkId("S1");
        // The ACIKLAMA of N8 is an object, which cannot be stored in a column. N8 follows the good
        // S1 in the list, and S3 waits in the other, so the test covers changes to existing cards
        // as well as the bad insert.
        o.cevapla(kKartlar, 1,
                  Json{{"SP_TKK_LIST_NON_INTEGRATION",
                        Json::array({Json{{"ID", 5}, {"SERI_NO", "S1"}, {"TUP_STOK_ADI", "Yeni"}},
                                     Json{{"ID", 8}, {"SERI_NO", "N8"}, {"ACIKLAMA", {{"bir", "harita"}}}}})},
                       {"SP_TKK_LIST_UPDATED", Json::array({Json{{"ID", 3}, {"SERI_NO", "S3"}, {"TUP_STOK_ADI", "Güncel"}}})}});
        QVERIFY(!kartlariIndir().ok());
        // The same local key means the old row itself is back, not a copy written again.
        QCOMPARE(pkId("S1"), eskiPk);
        QCOMPARE(alan("S1", "TUP_STOK_ADI"), Json("Eski"));
        QCOMPARE(alan("S3", "TUP_STOK_ADI"), Json("Eski"));
        QCOMPARE(TupOrtami::count("M_TUP_KIMLIK_KARTI"), qint64(3));
        QCOMPARE(o.istekler(kKartOnay).size(), 0);
    }

    // The stored keys are deleted in chunks of bound values.
    void cokKartParcaParcaSilinir()
    {
        Json liste = Json::array();
        // Twice the chunk size plus 7 gives two full chunks and a partial one, so both the step
        // from chunk to chunk and the remainder are exercised.
        const int adet = ArtimliIndirme::aramaParcasi * 2 + 7;
        std::vector<Json> kayitli;
        for (int i = 0; i < adet; ++i) {
            // Each serial holds a quote, as in K'0, which would break the statement if the values
            // were joined into its text.
            kayitli.push_back(Json{{"ID", 1000 + i}, {"SERI_NO", "K'" + std::to_string(i)}, {"TUP_STOK_ADI", "Eski"}});
            liste.push_back(Json{{"ID", 1000 + i}, {"SERI_NO", "K'" + std::to_string(i)}, {"TUP_STOK_ADI", "Yeni"}});
        }
        QVERIFY(BaseRepository("M_TUP_KIMLIK_KARTI").bulkInsert(kayitli).ok());
        o.cevapla(kKartlar, 1, Json{{"SP_TKK_LIST_NON_INTEGRATION", liste}, {"SP_TKK_LIST_UPDATED", Json::array()}});
        QVERIFY(kartlariIndir().ok());
        // The three cards from init are not in the reply and must survive, hence 3 + adet. A chunk
        // left undeleted would show up as extra rows.
        QCOMPARE(TupOrtami::count("M_TUP_KIMLIK_KARTI"), qint64(3 + adet));
        QCOMPARE(SunucuMakinesi::select("select count(*) as N from M_TUP_KIMLIK_KARTI where TUP_STOK_ADI = 'Yeni'")[0]["N"],
                 Json(adet));
    }
};

// Covers the two smaller downloads on the same kind of machine: the cylinder and gas pairs, which
// follow the pattern of the cards, and the movement types, whose table is replaced as a whole.
class TupGazVeHareketIndirmeTest : public QObject
{
    Q_OBJECT
    TupOrtami o;

private Q_SLOTS:
    void init() { QVERIFY(o.ac()); }
    void cleanup() { o.close(); }

    void ciftler()
    {
        QVERIFY(TupOrtami::put("M_TUP_GAZ_KULLANIM", Json{{"ID", 1}, {"KULLANIM_MIKTARI", 1.0}}) > 0);
        QVERIFY(TupOrtami::put("M_TUP_GAZ_KULLANIM", Json{{"ID", 2}, {"KULLANIM_MIKTARI", 1.0}}) > 0);
        // Pairs are matched by ID. 1 is stored and gets replaced, 7 is new, 2 is updated, and 9 is
        // an update for a pair that is not stored.
        o.cevapla(QStringLiteral("/TupKimlikKarti/TupGazKullanim"), 1,
                  Json{{"SP_TGK_LIST_NON_INTEGRATION",
                        Json::array({Json{{"ID", 1}, {"KULLANIM_MIKTARI", 5.5}}, Json{{"ID", 7}, {"KULLANIM_MIKTARI", 2.0}}})},
                       {"SP_TGK_LIST_UPDATED", Json::array({Json{{"ID", 2}, {"KULLANIM_MIKTARI", 3.0}}, Json{{"ID", 9}}})}});
        o.cevapla(QStringLiteral("/TupKimlikKarti/TupGazKullanimJvrOperations"), 1, nullptr);
        OverlayKaydi overlay;
        QObject ekran;
        ArtimliIndirmeSecenekleri s;
        s.context = &ekran;
        s.showLoading = true;
        BllTupGazKullanim bll;
        QVERIFY(QCoro::waitFor(bll.syncTupGazKullanim(s)).ok());

        const Rows r = SunucuMakinesi::select("select ID, KULLANIM_MIKTARI from M_TUP_GAZ_KULLANIM order by ID");
        // Rows 1, 2 and 7 remain; the update for 9 adds nothing, though its id is acknowledged
        // below.
        QCOMPARE(r.size(), size_t(3));
        QCOMPARE(r[0]["KULLANIM_MIKTARI"], Json(5.5)); // replaced
        QCOMPARE(r[1]["KULLANIM_MIKTARI"], Json(3.0)); // updated
        QCOMPARE(r[2]["ID"], Json(7));
        const auto onay = o.istekler(QStringLiteral("/TupKimlikKarti/TupGazKullanimJvrOperations"));
        QCOMPARE(onay.size(), 1);
        // The field names end in Tgk with a capital T only, unlike the lower-case tkk of the
        // cards, and are compared exactly.
        QCOMPARE(onay[0].fieldNames(), QStringList({"jvr_add_Tgk", "jvr_update_Tgk"}));
        QCOMPARE(onay[0].field("jvr_add_Tgk"), QStringLiteral("1,7"));
        QCOMPARE(onay[0].field("jvr_update_Tgk"), QStringLiteral("2,9"));
        QVERIFY(hepsiKapandi(overlay));
        QCOMPARE(overlay.acilanlar.size(), size_t(1));
    }

    void hareketTurleri_data()
    {
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("veri");
        QTest::addColumn<bool>("yenilenir");
        QTest::newRow("kod 1 liste") << 1 << R"([{"ID":8,"ADI":"Müşteride","SONRAKI_ASAMA_JSON":null}])" << true;
        QTest::newRow("kod 2") << 2 << R"([{"ID":8,"ADI":"Müşteride"}])" << false;
        // The code says success but the payload is an object instead of a list. The stored types
        // must then be kept rather than cleared.
        QTest::newRow("kod 1 liste değil") << 1 << R"({"ID":8})" << false;
    }
    void hareketTurleri()
    {
        QFETCH(int, kod);
        QFETCH(QString, veri);
        QFETCH(bool, yenilenir);
        QVERIFY(TupOrtami::hareket(4, "Boş"));
        QVERIFY(TupOrtami::hareket(5, "Dolu"));
        o.cevapla(QStringLiteral("/TupKimlikKarti/SbtTupHareketleri"), kod, Json::parse(veri.toStdString()));
        QCoro::waitFor(BllSbtTupHareket().syncTupHareketleri());
        QCOMPARE(o.istekler(QStringLiteral("/TupKimlikKarti/SbtTupHareketleri")).value(0).method, QByteArray("GET"));
        const Rows r = SunucuMakinesi::select("select ID from M_SBT_TUP_HAREKET order by ID");
        QCOMPARE(r.size(), size_t(yenilenir ? 1 : 2));
        // Rows come ordered by ID. After a replacement only 8 is left; otherwise 4 and 5 are both
        // still there and 4 comes first.
        QCOMPARE(r[0]["ID"], Json(yenilenir ? 8 : 4));
    }
};

QEV_TEST_CLASS(TupKartIndirmeTest)
QEV_TEST_CLASS(TupGazVeHareketIndirmeTest)
#include "tupindirmetest.moc"
