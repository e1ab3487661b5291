// The application's own send step against the demo server: documents, collections,
// positions and the action log stored on this machine go up through the business
// classes and come back with the states that the server's answers give them.
#include "business/bllclientgeopos.h"
#include "business/blllog.h"
#include "business/bllsiparisbaslik.h"
#include "business/blltahsilatodeme.h"
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "demooturumu.h"
#include "demosunucu.h"
#include "models/m_collection_payment.h"
#include "models/m_order_fiche.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Runs the event loop until the task ends and hands back its result. The task is taken by rvalue,
// so a named one has to be moved in.
template <class T> T bekle(QCoro::Task<T> &&t) { return QCoro::waitFor(std::move(t)); }

// Returns the key of the stored row, or -1 when either the call's result or the key inside it is
// absent.
qint64 yaz(const char *tablo, const Json &satir)
{
    auto r = BaseRepository(tablo).insertOrUpdate(satir, {.insert = true, .prmTableName = {}});
    return r && r->has_value() ? **r : -1;
}

// Gives the first value of the first row, or a null Json when the query fails or finds nothing.
// Use it with one-column selects, since a row is read by its first key and not by the order of the
// select.
Json tekDeger(const std::string &sql, const DbParams &p = {})
{
    auto r = QevSqlite::query(sql, p);
    return r && !r->empty() ? r->front().begin().value() : Json();
}

// Stores an order head with one line of 3 × 185.0 and returns the head's key. The head must be
// written first, because the line points to it through ORDFICHEREF. The customer number decides
// the outcome: 501 and 502 are accepted, 999 is refused.
qint64 belgeEkle(qint64 cari, const char *no)
{
    M_ORDER_FICHE fis;
    fis.set("M_TYPE", 1);
    fis.set("TRCODE", 1);
    fis.set("FICHENO", no);
    fis.set("CLIENTREF", cari);
    const qint64 pk = yaz("M_ORDER_FICHE", fis.toJson());
    yaz("M_ORDER_LINE", Json{{"ORDFICHEREF", pk}, {"STOCKREF", 1001}, {"UOMREF", 1}, {"AMOUNT", 3.0}, {"PRICE", 185.0}});
    return pk;
}
} // namespace

// Rows are written straight into the local tables, sent by the business classes, and then checked
// on both sides: IS_SYNC here and the record counts in the server's own database. The tests show
// three states after sending: 1 for accepted, 2 for already held by the server, 3 for refused.
class DemoUygulamaGonderimTest : public QObject, private DemoOturumu
{
    Q_OBJECT

    static qint64 durum(const char *tablo, qint64 pk)
    {
        // A table name cannot be bound as a parameter, so it is joined into the text, while the
        // key is bound. A missing row or a value that is no integer gives -1, which none of the
        // expected states equals.
        const Json d = tekDeger(std::string("select IS_SYNC from ") + tablo + " where PK_ID = ?", {pk});
        return d.is_number_integer() ? d.get<qint64>() : -1;
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(uygulamaAc(&hata), qPrintable(hata));
    }
    void cleanup() { demoKapat(); }

    void belgeBirKezVarirVeDurumunuAlir()
    {
        // The refused one first: the client keeps the text of each section's first result.
        const qint64 kotu = belgeEkle(999, "SIP-2");
        const qint64 iyi = belgeEkle(501, "SIP-1");
        BllSiparisBaslik bll;
        // The send as a whole succeeds although one of its two documents is refused, so the
        // outcome of each has to be read from its own row.
        QVERIFY(bekle(bll.siparisGonder()).ok());
        QCOMPARE(durum("M_ORDER_FICHE", iyi), 1);
        QCOMPARE(durum("M_ORDER_FICHE", kotu), 3);
        // Two documents went up and one is stored: the refused one left nothing on the server.
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 1);
        // The refusal's text is kept for the REST log screen.
        QTRY_COMPARE(tekDeger("select count(*) from M_REST_LOG"), Json(1));
        QVERIFY(toQString(tekDeger("select SONUC_JSON from M_REST_LOG").get<std::string>()).contains("carisi (999)"));

        // Sent again (a document set back to waiting): the server already holds it.
        QVERIFY(QevSqlite::exec("update M_ORDER_FICHE set IS_SYNC = 0 where PK_ID = ?", {iyi}));
        QVERIFY(bekle(bll.siparisGonder()).ok());
        // The state moves from 1 to 2 while the server's count stays at 1, so a repeated send is
        // recognised and makes no second document.
        QCOMPARE(durum("M_ORDER_FICHE", iyi), 2);
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 1);
    }

    void ayniAndaIkiGonderimBelgeyiBirKezYukler()
    {
        const qint64 pk = belgeEkle(502, "SIP-3");
        BllSiparisBaslik a, b;
        // Both sends are started before either is awaited, so they can overlap on the same waiting
        // document. Awaiting the first before starting the second would test only a plain repeat.
        auto ta = a.siparisGonder();
        auto tb = b.siparisGonder();
        QVERIFY(QCoro::waitFor(std::move(ta)).ok());
        QVERIFY(QCoro::waitFor(std::move(tb)).ok());
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 1);
        // Which state is left depends on how the two sends interleave, so both 1 and 2 are
        // accepted. The fixed point is the single document on the server.
        QVERIFY(durum("M_ORDER_FICHE", pk) == 1 || durum("M_ORDER_FICHE", pk) == 2);
    }

    void tahsilatKonumVeLogGider()
    {
        M_COLLECTION_PAYMENT t;
        t.set("CP_TYPE", 1);
        t.set("M_TYPE", 1);
        t.set("CLCARD_ID", 501);
        t.set("TOTAL", 750.0);
        t.set("FICHE_NO", "NT-1");
        const qint64 tahsilat = yaz("M_COLLECTION_PAYMENT", t.toJson());
        const qint64 konum = yaz("M_CLIENT_GEOPOS", Json{{"KULLANICI_ID", 2}, {"KONUM_TURU", 1}, {"ENLEM", 39.92},
                                                         {"BOYLAM", 32.85}, {"ISLEM_TARIHI", "2025-03-01T10:00:00.000"},
                                                         {"IS_SYNC", 0}});
        yaz("M_LOG", Json{{"KULLANICI_ID", 2}, {"SIPARIS_ID", 1}, {"LOG_TURU", 0}, {"ISLEM_TARIHI", "2025-03-01 10:00:00.000"}});

        BllTahsilatOdeme tahsilatlar;
        QVERIFY(bekle(tahsilatlar.tahsilatOdemeGonder()).ok());
        BllClientGeoPos konumlar;
        QVERIFY(bekle(konumlar.sunucuyaGonder()).ok());
        BllLog log;
        QVERIFY(bekle(log.logKayitlariniGonder()).ok());

        QCOMPARE(durum("M_COLLECTION_PAYMENT", tahsilat), 1);
        QCOMPARE(durum("M_CLIENT_GEOPOS", konum), 1);
        // Log rows are not marked as sent but removed, so the local table must be empty, where the
        // collection and the position keep their rows with state 1.
        QCOMPARE(tekDeger("select count(*) from M_LOG"), Json(0));
        QCOMPARE(sunucu->veritabani().tahsilatSayisi(), 1);
        QCOMPARE(sunucu->veritabani().konumSayisi(), 1);
        QCOMPARE(sunucu->veritabani().logSayisi(), 1);
    }
};

QEV_TEST_CLASS(DemoUygulamaGonderimTest)
#include "demouygulamagonderimtest.moc"
