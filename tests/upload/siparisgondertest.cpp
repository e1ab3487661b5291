// The document upload against the REST stand-in: what goes on the wire, and how the
// reply's lists, codes and failure texts change the stored documents.
#include "business/bllsiparisbaslik.h"
#include "models/m_order_fiche.h"
#include "qevtestregistry.h"
#include "sunucumakinesi.h"

#include <QRegularExpression>
#include <cmath>

using namespace std::chrono_literals;


namespace {

const QString kSiparisYolu = QStringLiteral("/api/Belge/SiparisKaydet");

// The values in ekstra are written over the model's JSON last, so they win over the defaults set
// here. M_TYPE is a Json so that a test can store NULL.
qint64 baslikEkle(int isSync, Json mType = 1, Json ekstra = Json::object())
{
    M_ORDER_FICHE fis;
    fis.set("M_TYPE", mType);
    fis.set("TRCODE", 1);
    fis.set("FICHENO", "SIP-1");
    fis.set("IS_SYNC", isSync);
    Json row = fis.toJson();
    for (auto it = ekstra.begin(); it != ekstra.end(); ++it)
        row[it.key()] = it.value();
    return SunucuMakinesi::put("M_ORDER_FICHE", row);
}

// Without a logicalRef the column is stored as NULL, and a test can also pass an empty text. The
// upload has to turn both into 0.
qint64 satirEkle(qint64 fis, Json logicalRef = Json())
{
    return SunucuMakinesi::put("M_ORDER_LINE",
                              Json{{"ORDFICHEREF", fis}, {"LOGICALREF", logicalRef}, {"AMOUNT", 2.0}, {"PRICE", 10.5}});
}

// Takes any JSON for each list, so a test can also build a badly shaped reply, such as a text
// where an array belongs.
Json durumlar(Json e, Json v, Json h)
{
    // The server's own spelling, the dotless ı included.
    return Json{{"EklenenKayitlar", e}, {"VarOlanKayıtlar", v}, {"EklenemeyenKayitlar", h}};
}

// By default a success: code 1 with a null SonucEx, which adds nothing to M_REST_LOG.
RestReply cevap(Json e, Json v, Json h, Json sonucEx = nullptr, int sonuc = 1)
{
    return SunucuMakinesi::zarf(sonuc, Json{{"SonucJSON2", durumlar(e, v, h)}, {"SonucEx", sonucEx}});
}

// Gives -1 both for a header that is gone and for a state that is no integer, so -1 can't be
// confused with the states 0 to 3 used here.
qint64 durum(qint64 pk)
{
    Rows r = SunucuMakinesi::select("select IS_SYNC from M_ORDER_FICHE where PK_ID = ?", {pk});
    return r.empty() || !r.front().at("IS_SYNC").is_number_integer() ? -1 : r.front().at("IS_SYNC").get<qint64>();
}

// The PK_IDs of the headers that a request carried, in order.
std::vector<qint64> gidenler(const RestRequest &r)
{
    std::vector<qint64> out;
    for (const Json &belge : SunucuMakinesi::alanJson(r, "eklenecek_siparisler"))
        out.push_back(belge.at("ORDER_FICHE").at("PK_ID").get<qint64>());
    return out;
}

// Keeps the map's own iteration order, so comparing two results checks the order of the keys as
// well as their names.
std::vector<std::string> anahtarlar(const Json &map)
{
    std::vector<std::string> out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.push_back(it.key());
    return out;
}

} // namespace

class SiparisGonderTest : public QObject
{
    Q_OBJECT
    SunucuMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.open()); }
    void cleanup() { m.close(); }

    void emptyUploadIsStillPosted()
    {
        // Neither header qualifies: this one waits with state 0 but has type 98, the next has an
        // ordinary type but state 1.
        const qint64 stokFisi = baslikEkle(0, 98);
        const qint64 gonderilmis = baslikEkle(1);
        m.sv->setDefault(kSiparisYolu, cevap(Json::array(), Json::array(), Json::array()));

        BllSiparisBaslik bll;
        QVERIFY(bekle(bll.siparisGonder()).ok());

        QCOMPARE(m.sv->requestsTo(kSiparisYolu).size(), 1);
        const RestRequest r = m.sv->lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.fieldNames(), QStringList({"eklenecek_siparisler", "kontrol"}));
        QCOMPARE(r.field("eklenecek_siparisler"), QStringLiteral("[]"));
        // Called without an argument, the upload sends the check flag as the text false and
        // doesn't leave the field out.
        QCOMPARE(r.field("kontrol"), QStringLiteral("false"));
        // The stock slip waits for its own upload.
        QCOMPARE(durum(stokFisi), 0);
        QCOMPARE(durum(gonderilmis), 1);
    }

    void storedRowsGoWholeWithTheirLines()
    {
        const qint64 h1 = baslikEkle(0, 2, Json{{"REPORTNET", 12.5}});
        const qint64 h2 = baslikEkle(0, 1);
        const qint64 h3 = baslikEkle(0, 3);
        // A NULL type must still go out. A bare M_TYPE <> 98 in SQL would drop this header,
        // because a comparison with NULL is not true.
        const qint64 h4 = baslikEkle(0, Json());
        // An infinite real and a text that is no number, as the database can hold them.
        QVERIFY(QevSqlite::exec("update M_ORDER_FICHE set REPORTNET = 9e999 where PK_ID = ?", {h2}));
        QVERIFY(QevSqlite::exec("update M_ORDER_FICHE set REPORTNET = 'NaN' where PK_ID = ?", {h3}));
        const qint64 s1 = satirEkle(h1);
        const qint64 s2 = satirEkle(h1, "");
        const qint64 s3 = satirEkle(h1, 777);
        // Belongs to no header, so it appears in no document, yet its missing reference is set to
        // 0 as well.
        const qint64 calisma = satirEkle(-1);
        satirEkle(h2, 5);
        // Empty lists leave each state at 0, so headers read after the upload can still be
        // compared with what was sent.
        m.sv->setDefault(kSiparisYolu, cevap(Json::array(), Json::array(), Json::array()));

        BllSiparisBaslik bll;
        QVERIFY(bekle(bll.siparisGonder()).ok());

        const Json liste = SunucuMakinesi::alanJson(m.sv->lastRequest(), "eklenecek_siparisler");
        QVERIFY(liste.is_array());
        QCOMPARE(gidenler(m.sv->lastRequest()), (std::vector<qint64>{h1, h2, h3, h4}));
        const Rows stored = SunucuMakinesi::select("select * from M_ORDER_FICHE order by PK_ID");
        for (size_t i = 0; i < liste.size(); ++i) {
            const Json &belge = liste[i];
            // ORDER_FICHE comes first although ORDER_DETAILS sorts before it, so the document
            // relies on Json keeping insertion order.
            QCOMPARE(anahtarlar(belge), (std::vector<std::string>{"ORDER_FICHE", "ORDER_DETAILS"}));
            const Json &fis = belge.at("ORDER_FICHE");
            QCOMPARE(anahtarlar(fis), anahtarlar(stored[i]));
            // REPORTNET is left out because its sent value may differ from the stored one; it is
            // checked header by header below.
            for (auto it = fis.begin(); it != fis.end(); ++it)
                if (it.key() != "REPORTNET")
                    QVERIFY2(it.value() == stored[i].at(it.key()), it.key().c_str());
        }
        QCOMPARE(liste[0].at("ORDER_FICHE").at("REPORTNET"), Json(12.5));
        // JSON has no way to write infinity, so the sent copy carries 0.0. The text in the third
        // header becomes 0.0 too, while NULL in the fourth stays null.
        QCOMPARE(liste[1].at("ORDER_FICHE").at("REPORTNET"), Json(0.0));
        // Needs its own check: an integer 0 compares equal to 0.0 in Json, so the comparison above
        // would not notice a change of type.
        QVERIFY(liste[1].at("ORDER_FICHE").at("REPORTNET").is_number_float());
        QCOMPARE(liste[2].at("ORDER_FICHE").at("REPORTNET"), Json(0.0));
        QVERIFY(liste[3].at("ORDER_FICHE").at("REPORTNET").is_null());
        // The stored headers keep what they held.
        QVERIFY(std::isinf(stored[1].at("REPORTNET").get<double>()));
        QCOMPARE(stored[2].at("REPORTNET"), Json("NaN"));

        const Json &detaylar = liste[0].at("ORDER_DETAILS");
        QCOMPARE(detaylar.size(), size_t(3));
        // Read after the upload, when the NULL and empty references already hold 0 in the table,
        // so whole lines can be compared with the sent ones.
        const Rows satirlar = SunucuMakinesi::select("select * from M_ORDER_LINE where ORDFICHEREF = ? order by PK_ID", {h1});
        for (size_t i = 0; i < detaylar.size(); ++i)
            QCOMPARE(detaylar[i], satirlar[i]);
        QCOMPARE(detaylar[0].at("PK_ID"), Json(s1));
        QCOMPARE(detaylar[0].at("LOGICALREF"), Json(0));
        QCOMPARE(detaylar[1].at("PK_ID"), Json(s2));
        QCOMPARE(detaylar[1].at("LOGICALREF"), Json(0));
        QCOMPARE(detaylar[2].at("PK_ID"), Json(s3));
        QCOMPARE(detaylar[2].at("LOGICALREF"), Json(777));
        QCOMPARE(liste[1].at("ORDER_DETAILS").size(), size_t(1));
        // A header without lines still has the key, with an empty array and not null.
        QCOMPARE(liste[2].at("ORDER_DETAILS"), Json::array());
        // Lines without an ERP reference keep 0 from now on, wherever they are.
        QCOMPARE(SunucuMakinesi::select("select LOGICALREF from M_ORDER_LINE where PK_ID = ?", {calisma})
                     .front()
                     .at("LOGICALREF"),
                 Json(0));
        QCOMPARE(SunucuMakinesi::select("select count(*) AS N from M_ORDER_LINE where LOGICALREF IS NULL OR "
                                       "LOGICALREF = ''")
                     .front()
                     .at("N"),
                 Json(0));
    }

    void statesFollowTheReply()
    {
        const qint64 h1 = baslikEkle(0);
        const qint64 h2 = baslikEkle(0, 2);
        const qint64 h3 = baslikEkle(0, 3);
        const qint64 stokFisi = baslikEkle(0, 98);
        qint64 h4 = -1;
        // A document confirmed while the request is on its way; a careless server even
        // names it (and the stock slip) in its lists.
        m.sv->setHandler(kSiparisYolu, [&](const RestRequest &) {
            // Created only after the request was built, so it can't be among the sent documents
            // whatever the reply says.
            h4 = baslikEkle(0);
            // One id per list for the sent headers, plus two ids that were never sent. Only ids
            // from the request may change state, so h4 and the stock slip must stay at 0.
            return cevap(Json::array({h1, h4, stokFisi}), Json::array({h2}), Json::array({h3}));
        });

        BllSiparisBaslik bll;
        QVERIFY(bekle(bll.siparisGonder()).ok());

        QCOMPARE(gidenler(m.sv->lastRequest()), (std::vector<qint64>{h1, h2, h3}));
        QVERIFY(h4 > h3);
        // The list decides the state: added gives 1, already there gives 2, refused gives 3.
        QCOMPARE(durum(h1), 1);
        QCOMPARE(durum(h2), 2);
        QCOMPARE(durum(h3), 3);
        QCOMPARE(durum(h4), 0);
        QCOMPARE(durum(stokFisi), 0);

        // The next run sends only what still waits.
        m.sv->setHandler(kSiparisYolu, [](const RestRequest &) { return cevap(Json::array(), Json::array(), Json::array()); });
        QVERIFY(bekle(bll.siparisGonder()).ok());
        // States 1, 2 and 3 no longer count as waiting, so a refused document is not sent again by
        // a plain run. Only h4, still at 0, goes.
        QCOMPARE(gidenler(m.sv->lastRequest()), (std::vector<qint64>{h4}));
    }

    void headerReplacedDuringTheUploadKeepsWaiting()
    {
        const qint64 h1 = baslikEkle(0);
        const qint64 h2 = baslikEkle(0);
        // Gives the sent document a line that its successor lacks. The columns set by baslikEkle
        // are the same for both headers and don't tell them apart.
        satirEkle(h2);
        qint64 yeni = -1;
        bool silindi = false;
        // Declared before the handler because the handler captures it and deletes through the same
        // object while its upload is still running.
        BllSiparisBaslik bll;
        // The sent document is deleted and the next one takes its number.
        m.sv->setHandler(kSiparisYolu, [&](const RestRequest &) {
            // h2 holds the highest key, so once it is deleted SQLite can hand the same number to
            // the next insert.
            silindi = bll.siparisVeDetaylariSil(h2).ok();
            yeni = baslikEkle(0);
            return cevap(Json::array({h1, h2}), Json::array(), Json::array());
        });
        QVERIFY(bekle(bll.siparisGonder()).ok());
        QVERIFY(silindi);
        // The test rests on this: without the reused number, the state check below would prove
        // nothing about replaced headers.
        QCOMPARE(yeni, h2);
        QCOMPARE(durum(h1), 1);
        // The id was sent and the reply names it as added, yet the row under it is another
        // document. Matching by id alone would mark it as uploaded and it would never go out.
        QCOMPARE(durum(yeni), 0);
    }

    void failedReplyChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("code 99") << 0;
        QTest::newRow("code 0 read as 99") << 1;
        QTest::newRow("HTTP 500") << 2;
        QTest::newRow("connection dropped") << 3;
        QTest::newRow("body is no JSON") << 4;
    }
    void failedReplyChangesNothing()
    {
        QFETCH(int, kind);
        const qint64 h1 = baslikEkle(0);
        const qint64 h2 = baslikEkle(0);
        // Cases 0 and 1 carry full lists and a failure text, so acting on any part of the reply
        // would show up as a changed state or a row in M_REST_LOG.
        const Json ex{{"SiparisIslemleri", Json{{"RestSonuc", Json::array({Json{{"Sonuc", 2}, {"SonucMesaji", "hata"}}})}}}};
        switch (kind) {
        case 0: m.sv->setDefault(kSiparisYolu, cevap(Json::array({h1}), Json::array({h2}), Json::array(), ex, 99)); break;
        case 1: m.sv->setDefault(kSiparisYolu, cevap(Json::array({h1}), Json::array({h2}), Json::array(), ex, 0)); break;
        case 2: m.sv->setDefault(kSiparisYolu, RestReply(500, "sunucu hatası")); break;
        case 3: m.sv->setDefault(kSiparisYolu, RestReply::dropped()); break;
        default: m.sv->setDefault(kSiparisYolu, RestReply(200, "<html>")); break;
        }

        BllSiparisBaslik bll;
        // A failed upload still ends with an ok status; the documents simply stay at 0 for the
        // next run.
        QVERIFY(bekle(bll.siparisGonder()).ok());
        // Asks for at least one request, not exactly one, so the test leaves open whether a failed
        // post is repeated.
        QVERIFY(m.sv->requestsTo(kSiparisYolu).size() >= 1);
        QCOMPARE(durum(h1), 0);
        QCOMPARE(durum(h2), 0);
        QCOMPARE(SunucuMakinesi::count("M_REST_LOG"), 0);
    }

    void replyWithoutListsIsAnErrorBeforeAnyChange_data()
    {
        QTest::addColumn<Json>("sonucJson2");
        QTest::addColumn<int>("sonuc");
        QTest::newRow("no lists at all") << Json() << 1;
        QTest::newRow("a list instead of the map") << Json::array({1, 2}) << 1;
        // The first list is well formed, so working through the lists one at a time would already
        // have handled it before the missing one was noticed.
        QTest::newRow("refused list missing")
            << Json{{"EklenenKayitlar", Json::array({1})}, {"VarOlanKayıtlar", Json::array()}} << 1;
        // The key must match with its dotless ı; the plain spelling counts as a missing list.
        QTest::newRow("dotted i in VarOlanKayitlar")
            << Json{{"EklenenKayitlar", Json::array({1})}, {"VarOlanKayitlar", Json::array()}, {"EklenemeyenKayitlar", Json::array()}}
            << 1;
        // A text that looks like an array is not parsed, and in the next case a text that looks
        // like a number is not converted. Both make the whole reply an error.
        QTest::newRow("a list given as text") << durumlar("[1]", Json::array(), Json::array()) << 1;
        QTest::newRow("an id given as text") << durumlar(Json::array({"1"}), Json::array(), Json::array()) << 1;
        // Code 2 is handled like a success as far as the lists go, so their absence is an error
        // here. Code 99 instead ends with an ok status.
        QTest::newRow("warning code without lists") << Json() << 2;
    }
    void replyWithoutListsIsAnErrorBeforeAnyChange()
    {
        QFETCH(Json, sonucJson2);
        QFETCH(int, sonuc);
        const qint64 h1 = baslikEkle(0);
        const Json ex{{"SiparisIslemleri", Json{{"RestSonuc", Json::array({Json{{"Sonuc", 2}, {"SonucMesaji", "hata"}}})}}}};
        // Each case also carries a failure text. That M_REST_LOG stays empty shows the lists are
        // checked before any text is stored.
        m.sv->setDefault(kSiparisYolu, SunucuMakinesi::zarf(sonuc, Json{{"SonucJSON2", sonucJson2}, {"SonucEx", ex}}));

        BllSiparisBaslik bll;
        const DbStatus r = bekle(bll.siparisGonder());
        QVERIFY(!r.ok());
        QVERIFY(!r.error().isEmpty());
        QCOMPARE(durum(h1), 0);
        QCOMPARE(SunucuMakinesi::count("M_REST_LOG"), 0);
    }

    void checkFlagSendsTheOthersAgain()
    {
        const qint64 h0 = baslikEkle(0);
        const qint64 h1 = baslikEkle(1);
        const qint64 h2 = baslikEkle(2);
        const qint64 h3 = baslikEkle(3);
        const qint64 stokFisi = baslikEkle(1, 98);
        // Moves each sent header to a different state: 1 becomes 2, 2 becomes 3 and 3 becomes 1.
        // An update limited to headers at state 0 would fail here.
        m.sv->setDefault(kSiparisYolu, cevap(Json::array({h3}), Json::array({h1}), Json::array({h2})));

        BllSiparisBaslik bll;
        QVERIFY(bekle(bll.siparisGonder(true)).ok());
        QCOMPARE(m.sv->lastRequest().field("kontrol"), QStringLiteral("true"));
        // With the flag set, the choice is turned round: states 1 to 3 go and the waiting h0 does
        // not. The stock slip stays out either way.
        QCOMPARE(gidenler(m.sv->lastRequest()), (std::vector<qint64>{h1, h2, h3}));
        QCOMPARE(durum(h0), 0);
        QCOMPARE(durum(h1), 2);
        QCOMPARE(durum(h2), 3);
        QCOMPARE(durum(h3), 1);
        QCOMPARE(durum(stokFisi), 1);
    }

    void erpFailuresGoToTheRestLog_data()
    {
        QTest::addColumn<Json>("sonucEx");
        QTest::addColumn<QStringList>("beklenen");
        auto bolum = [](Json sonuclar) { return Json{{"RestSonuc", sonuclar}}; };
        // Builds one result entry. A discarded mesaj leaves SonucMesaji out altogether, which is
        // not the same as a null message.
        auto sonuc = [](Json kod, Json mesaj) {
            Json s{{"Sonuc", kod}};
            if (!mesaj.is_discarded())
                s["SonucMesaji"] = mesaj;
            return s;
        };
        // A marker only: it is compared in the lambda above and never put into a reply.
        const Json yok = Json(Json::value_t::discarded);
        const Json basarili = bolum(Json::array({sonuc(1, "tamam")}));

        // The message is stored as JSON, so a text keeps its quotes in SONUC_JSON.
        QTest::newRow("invoice refused with a text")
            << Json{{"SiparisIslemleri", basarili}, {"FaturaIslemleri", bolum(Json::array({sonuc(2, "Stok yetersiz")}))},
                    {"IrsaliyeIslemleri", basarili}}
            << QStringList{"\"Stok yetersiz\""};
        // Only the first entry of a section counts: with codes 1 and then 3, nothing is logged.
        QTest::newRow("first entry a success, later ones failed")
            << Json{{"SiparisIslemleri", bolum(Json::array({sonuc(1, "tamam"), sonuc(3, "ikinci")}))},
                    {"FaturaIslemleri", basarili}, {"IrsaliyeIslemleri", basarili}}
            << QStringList{};
        // The reply lists the sections in another order on purpose. The rows must follow the fixed
        // walk of order, invoice and then IrsaliyeIslemleri.
        QTest::newRow("all three refused, in section order")
            << Json{{"IrsaliyeIslemleri", bolum(Json::array({sonuc(4, "irsaliye")}))},
                    {"SiparisIslemleri", bolum(Json::array({sonuc(2, "sipariş")}))},
                    {"FaturaIslemleri", bolum(Json::array({sonuc(3, "fatura")}))}}
            << QStringList{"\"sipariş\"", "\"fatura\"", "\"irsaliye\""};
        // A null code is not 1 and so counts as a failure; its message, the number 15, is stored
        // as 15 without quotes.
        QTest::newRow("a message that is no text is stored as its JSON")
            << Json{{"SiparisIslemleri", bolum(Json::array({sonuc(2, Json{{"kod", 7}})}))},
                    {"FaturaIslemleri", bolum(Json::array({sonuc(nullptr, 15)}))}, {"IrsaliyeIslemleri", basarili}}
            << QStringList{"{\"kod\":7}", "15"};
        // These two sections are passed over and the walk goes on, so the third one is still
        // logged.
        QTest::newRow("no message, or an empty result list, adds nothing")
            << Json{{"SiparisIslemleri", bolum(Json::array({sonuc(2, yok)}))}, {"FaturaIslemleri", bolum(Json::array())},
                    {"IrsaliyeIslemleri", bolum(Json::array({sonuc(2, "irsaliye")}))}}
            << QStringList{"\"irsaliye\""};
        QTest::newRow("no failure section at all") << Json() << QStringList{};
        // FaturaIslemleri is absent, so the walk stops before IrsaliyeIslemleri. The text logged
        // before the gap stays, and the upload still ends ok.
        QTest::newRow("a missing section ends the walk")
            << Json{{"SiparisIslemleri", bolum(Json::array({sonuc(2, "sipariş")}))},
                    {"IrsaliyeIslemleri", bolum(Json::array({sonuc(2, "irsaliye")}))}}
            << QStringList{"\"sipariş\""};
        QTest::newRow("a section that is no map ends the walk")
            << Json{{"SiparisIslemleri", "bozuk"}, {"FaturaIslemleri", bolum(Json::array({sonuc(2, "fatura")}))},
                    {"IrsaliyeIslemleri", bolum(Json::array({sonuc(2, "irsaliye")}))}}
            << QStringList{};
    }
    void erpFailuresGoToTheRestLog()
    {
        QFETCH(Json, sonucEx);
        QFETCH(QStringList, beklenen);
        const qint64 h1 = baslikEkle(0);
        // Code 2 with complete lists is worked through like code 1: the refused header moves to
        // state 3 and the failure texts are stored.
        m.sv->setDefault(kSiparisYolu, cevap(Json::array(), Json::array(), Json::array({h1}), sonucEx, 2));

        BllSiparisBaslik bll;
        QVERIFY(bekle(bll.siparisGonder()).ok());
        QCOMPARE(durum(h1), 3);
        // Key order is the order of writing, which the comparison with the expected list depends
        // on.
        const Rows log = SunucuMakinesi::select("select * from M_REST_LOG order by PK_ID");
        QStringList kayitlar;
        // Accepts three or six digits after the seconds, so 14:07:09.120 and 14:07:09.120000 both
        // pass, but no other length does.
        static const QRegularExpression bicim(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?$"));
        for (const Json &satir : log) {
            kayitlar << toQString(satir.at("SONUC_JSON").get<std::string>());
            const QString tarih = toQString(satir.at("TARIH").get<std::string>());
            QVERIFY2(bicim.match(tarih).hasMatch(), qPrintable(tarih));
        }
        QCOMPARE(kayitlar, beklenen);
    }

    void deletionRemovesHeaderAndLinesWithoutAuditRows()
    {
        const qint64 h1 = baslikEkle(1);
        const qint64 h2 = baslikEkle(0);
        satirEkle(h1, 1);
        satirEkle(h1, 2);
        satirEkle(h1, 3);
        const qint64 kalan = satirEkle(h2, 4);

        BllSiparisBaslik bll;
        // Returns its status directly, without bekle, so both tables can be checked straight away.
        // An uploaded header, here with state 1, can be deleted too.
        QVERIFY(bll.siparisVeDetaylariSil(h1).ok());
        QCOMPARE(durum(h1), -1);
        QCOMPARE(durum(h2), 0);
        const Rows satirlar = SunucuMakinesi::select("select PK_ID from M_ORDER_LINE");
        QCOMPARE(satirlar.size(), size_t(1));
        // The line of the other header must survive, which shows that the lines are chosen by
        // their ORDFICHEREF.
        QCOMPARE(satirlar.front().at("PK_ID"), Json(kalan));
        // Deleting a line through BaseRepository writes an M_LOG row; deleting a whole document
        // must not, or its three lines would be reported with the next log upload.
        QCOMPARE(SunucuMakinesi::count("M_LOG"), 0);
    }
};

QEV_TEST_CLASS(SiparisGonderTest)
#include "siparisgondertest.moc"
