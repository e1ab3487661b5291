// Notifications over real HTTP: the server, the SMS gateway and the push service are one
// REST stand-in on loopback; templates and users are rows of a real database.
#include "business/bllbildirim.h"
#include "classes/ortaknative.h"
#include "classes/static.h"
#include "collectionsfixture.h"
#include "models/m_firma.h"
#include "qevtestregistry.h"

#include <QTcpServer>

namespace {

const char *kHareket = "/api/Bildirim/BildirimHareketEkleNesnel";
const char *kMail = "/api/Bildirim/BildirimMailiGonder";
const char *kSms = "/direct";
const char *kPush = "/api/v1/notifications";

// Makes a user row. The telephone and mail are not columns but sit in OZELLIK_JSON as JSON text,
// hence the dump. The empty defaults give a user who can be reached by neither.
Json kullanici(qint64 id, qint64 auth, const char *telefon = "", const char *mail = "", qint64 slsman = -1)
{
    const Json ozellik{{"KULLANICI_OZELLIK", {{"TELEFON", telefon}, {"MAIL", mail}}}};
    return Json{{"ID", id}, {"AUTH_ID", auth}, {"SLSMAN_REF", slsman}, {"OZELLIK_JSON", ozellik.dump()}};
}

// Makes a template row. The modules and users are passed as the text of a JSON array, such as
// "[4,5]", because the columns store them so. Words between # signs in the content are replaced
// when it is sent.
Json sablon(qint64 id, int tur, const char *moduller, const char *kullanicilar, const char *icerik = "Tahsilat #FisNo#")
{
    return Json{{"ID", id},
                {"TUR", tur},
                {"BASLIK", "Bildirim " + std::to_string(id)},
                {"ICERIK", icerik},
                {"MODUL_JSON_ARRAY", moduller},
                {"JVR_CLIENT_JSON_ARRAY", kullanicilar}};
}

// Arguments for a message typed on the spot: kind, title and text are given, so no template is
// needed.
BllBildirim::GonderArgs tur(qint64 turID, const char *baslik, const char *icerik)
{
    BllBildirim::GonderArgs a;
    a.turID = turID;
    a.baslik = QString::fromUtf8(baslik);
    a.icerik = QString::fromUtf8(icerik);
    return a;
}

// Arguments for template mode with a document, from which the placeholders and the customer are
// taken.
BllBildirim::GonderArgs belge(qint64 belgeID)
{
    BllBildirim::GonderArgs a;
    a.belgeID = belgeID;
    return a;
}

} // namespace

// Each test gets a newly opened fixture with the session of user 3 as the sender, unless it opens
// another session. runTask waits until the sending is over, so the requests can be counted right
// after it.
class BildirimTest : public QObject
{
    Q_OBJECT
    CollectionsFixture fx;

    // The recipient ids of the movement records, in the order they were sent.
    QList<qint64> hareketAlicilari() const
    {
        // A record without a recipient is listed as -99 instead of being skipped, so it shows up
        // in the comparison.
        QList<qint64> ids;
        for (const RestRequest &r : fx.istekler(kHareket))
            ids.append(CollectionsFixture::alanJson(r, "bildirimHareketJson").value("ALAN_JVR_CLIENT_ID", qint64(-99)));
        return ids;
    }
    QStringList smsNumaralari() const
    {
        // Collects the number of each gateway request in sending order. Repeated numbers stay in,
        // which is what the test of the customer's SMS counts.
        QStringList n;
        for (const RestRequest &r : fx.istekler(kSms)) {
            for (const auto &[k, v] : r.queryFields())
                if (k == QStringLiteral("gsm"))
                    n.append(v);
        }
        return n;
    }

private Q_SLOTS:
    void init() { QVERIFY(fx.ac()); }
    void cleanup() { fx.kapat(); }

    // A template matches the module and the sender only as whole numbers of its arrays.
    void templateMatchesWholeNumbers_data()
    {
        QTest::addColumn<QString>("moduller");
        QTest::addColumn<QString>("kullanicilar");
        QTest::addColumn<bool>("kullanilir");
        // A search for the digit 4 in the text would accept "[14]" and "[45]", and one for 3 would
        // accept "[13,30]"; these rows fail if the arrays are compared as text.
        QTest::newRow("[14] is not 4") << QStringLiteral("[14]") << QStringLiteral("[3]") << false;
        QTest::newRow("[4]") << QStringLiteral("[4]") << QStringLiteral("[3]") << true;
        QTest::newRow("[1,4]") << QStringLiteral("[1,4]") << QStringLiteral("[3]") << true;
        QTest::newRow("[45]") << QStringLiteral("[45]") << QStringLiteral("[3]") << false;
        QTest::newRow("sender 3 not in [13,30]") << QStringLiteral("[4]") << QStringLiteral("[13,30]") << false;
    }
    void templateMatchesWholeNumbers()
    {
        QFETCH(QString, moduller);
        QFETCH(QString, kullanicilar);
        QFETCH(bool, kullanilir);
        // All three users have a telephone, so a template matched by mistake would really send an
        // SMS and not pass unnoticed.
        QVERIFY(fx.koy("M_USER", kullanici(3, 3, "5321112233")));
        QVERIFY(fx.koy("M_USER", kullanici(13, 3, "5321112244")));
        QVERIFY(fx.koy("M_USER", kullanici(30, 3, "5321112255")));
        QVERIFY(fx.koy("M_BILDIRIM", sablon(1, 1, moduller.toUtf8().constData(), kullanicilar.toUtf8().constData())));
        // Module 4 with an empty recipient list and no typed text leaves the choice to the
        // templates.
        runTask(BllBildirim().bildirimGonder(4, {}));
        QCOMPARE(fx.istekler(kSms).size(), kullanilir ? 1 : 0);
        QCOMPARE(fx.istekler(kHareket).size(), kullanilir ? 1 : 0);
    }

    // Template mode with no recipients given: the template's users, the sender among them.
    void templateUsersReceiveIt()
    {
        QVERIFY(fx.koy("M_USER", kullanici(3, 3, "5320000003")));
        QVERIFY(fx.koy("M_USER", kullanici(7, 3, "5320000007")));
        QVERIFY(fx.koy("M_USER", kullanici(8, 3, "5320000008")));
        QVERIFY(fx.koy("M_BILDIRIM", sablon(1, 1, "[4,5]", "[3,7]")));
        QVERIFY(fx.koy("M_BILDIRIM", sablon(2, 1, "[4]", "[7,8]"))); // lacks the sender: never used
        runTask(BllBildirim().bildirimGonder(4, {}));
        // Template 2 would have added user 8, so the absence of 8 shows that it was left out.
        QCOMPARE(hareketAlicilari(), (QList<qint64>{3, 7}));
        QCOMPARE(smsNumaralari(), (QStringList{QStringLiteral("5320000003"), QStringLiteral("5320000007")}));
    }

    // A message typed on the spot with no recipients: the sender's parent, else the
    // sender when a manager, else every manager (all of them, past the row limit).
    void typedMessageRecipients_data()
    {
        QTest::addColumn<Json>("gonderen");
        QTest::addColumn<QList<qint64>>("alicilar");
        // The three rows follow the order of the choice: a PARENT_ID above zero wins, then a
        // sender with AUTH_ID 1 receives it alone, and otherwise all users with AUTH_ID 1 do.
        QTest::newRow("parent") << Json{{"ID", 3}, {"AUTH_ID", 3}, {"PARENT_ID", 12}} << QList<qint64>{12};
        QTest::newRow("manager alone") << Json{{"ID", 12}, {"AUTH_ID", 1}, {"PARENT_ID", 0}} << QList<qint64>{12};
        QTest::newRow("the managers") << Json{{"ID", 3}, {"AUTH_ID", 3}, {"PARENT_ID", 0}}
                                      << QList<qint64>{12, 14, 15};
    }
    void typedMessageRecipients()
    {
        QFETCH(Json, gonderen);
        QFETCH(QList<qint64>, alicilar);
        // Replaces the fixture's session, because the recipients depend on who is logged in.
        QVERIFY(CollectionsFixture::oturumAc(gonderen));
        // The limit of 2 is smaller than the three managers, so a query that obeyed it would lose
        // one of them.
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        for (qint64 id : {3, 12, 14, 15})
            QVERIFY(fx.koy("M_USER", kullanici(id, id == 3 ? 3 : 1, "5320000000")));
        BllBildirim b;
        const auto yoneticiler = b.getYoneticiIDList();
        QVERIFY(yoneticiler);
        // The list is empty for a sender who is a manager and holds three ids otherwise, even when
        // the sender has a parent. Preferring the parent is therefore the work of bildirimGonder,
        // not of this method.
        QCOMPARE(yoneticiler->size(), size_t(gonderen["AUTH_ID"] == 1 ? 0 : 3));
        runTask(b.bildirimGonder(10, {}, tur(1, "Duyuru", "Toplantı saat 10")));
        QCOMPARE(hareketAlicilari(), alicilar);
        const Json h = CollectionsFixture::alanJson(fx.istekler(kHareket).front(), "bildirimHareketJson");
        // Compared as dumped text, so the order of the keys and the kinds of the values count too.
        // TUR_ID is expected as 3 although the message was typed with kind 1, so the record does
        // not take over turID. JSON_DATA holds the braces inside quotation marks, that is, an
        // encoded JSON string and not an object.
        QCOMPARE(QByteArray::fromStdString(h.dump()),
                 QByteArray::fromStdString(
                     Json{{"GONDEREN_JVR_CLIENT_ID", gonderen["ID"]}, {"ALAN_JVR_CLIENT_ID", alicilar.front()},
                          {"TUR_ID", 3}, {"MODUL_ID", 10}, {"BASLIK", "Duyuru"}, {"ICERIK", "Toplantı saat 10"},
                          {"DURUMU", 0}, {"JSON_DATA", "\"{}\""}}
                         .dump()));
    }

    // The gateway's query fields in order, the account's Basic authorisation.
    void smsGoesToTheGatewayAsItExpects()
    {
        // The message contains an ampersand, which would split the query into another field if it
        // were not encoded. The number is typed with a leading 0 that the gateway must not see.
        runTask(BllBildirim().smsGonder(QStringLiteral("Ödeme alındı & teşekkürler"), QStringLiteral("05321234567")));
        QCOMPARE(fx.istekler(kSms).size(), 1);
        const RestRequest r = fx.istekler(kSms).front();
        QCOMPARE(r.method, QByteArray("GET"));
        // RestFields keeps its pairs in sequence, so the comparison covers the order of the fields
        // as well as their values.
        const RestFields beklenen{{"cmd", "sendsms"},       {"kullanici", "test-sms-user"},
                                  {"sifre", "test-sms-secret"}, {"mesaj", "Ödeme alındı & teşekkürler"},
                                  {"baslik", "FIRMA"},       {"gsm", "5321234567"},
                                  {"nlss", "1"}};
        QCOMPARE(r.queryFields(), beklenen);
        // Basic authorisation is the Base64 form of user and password joined by a colon.
        QCOMPARE(r.header("Authorization"), "Basic " + QByteArray("test-sms-user:test-sms-secret").toBase64());
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));

        // The maker's own account comes from the deployment.
        fx.sv->clearRequests();
        // The third argument selects the maker's account in place of the one in the settings.
        runTask(BllBildirim().smsGonder(QStringLiteral("Kod 1234"), QStringLiteral("5321234567"), true));
        const RestRequest o = fx.sv->lastRequest();
        // Positions 1 and 4 are kullanici and baslik in the field order checked above.
        QCOMPARE(o.queryFields().at(1).second, QStringLiteral("test-maker-user"));
        QCOMPARE(o.queryFields().at(4).second, QStringLiteral("TESTMAKER"));
        QCOMPARE(o.header("Authorization"), "Basic " + QByteArray("test-maker-user:test-maker-secret").toBase64());
    }

    void phoneFormsBecomeTheNationalNumber_data()
    {
        QTest::addColumn<QString>("girilen");
        QTest::addColumn<QString>("gsm");
        QTest::newRow("ten digits") << QStringLiteral("5321234567") << QStringLiteral("5321234567");
        QTest::newRow("leading 0") << QStringLiteral("05321234567") << QStringLiteral("5321234567");
        // The country code goes when the digits are complete without it: 905321234567 has twelve
        // digits and loses the first two.
        QTest::newRow("leading 90") << QStringLiteral("905321234567") << QStringLiteral("5321234567");
        QTest::newRow("with blanks") << QStringLiteral("0532 123 45 67") << QStringLiteral("05321234567");
        QTest::newRow("with +90") << QStringLiteral("+90 532 123 45 67") << QStringLiteral("5321234567");
    }
    void phoneFormsBecomeTheNationalNumber()
    {
        QFETCH(QString, girilen);
        QFETCH(QString, gsm);
        // The conversion is checked alone and then through smsGonder, which shows that the sending
        // really applies it.
        QCOMPARE(BllBildirim::smsNumarasi(girilen), gsm);
        runTask(BllBildirim().smsGonder(QStringLiteral("x"), girilen));
        QCOMPARE(smsNumaralari(), QStringList{gsm});
    }

    // A typed mail: one mail per recipient with an address, one movement record each.
    void typedMailGoesToEveryAddress()
    {
        // A reference into the shared settings, so these assignments are what the sending reads.
        // They have to be made before it starts, because the envelope takes sender, password and
        // server from them.
        Json &sistem = Static::ayarlarJsonSistem();
        sistem["YANDEX_MAIL"] = "gonderen@example.test";
        sistem["YANDEX_MAIL_SIFRE"] = "test-mail-secret";
        sistem["SMTP_ADRES"] = "smtp.example.test";
        sistem["SMTP_PORT"] = 587;
        QVERIFY(fx.koy("M_USER", kullanici(7, 3, "", "yedi@example.test")));
        // User 8 has no address and is there to show that a mail is left out while the movement
        // record is still written.
        QVERIFY(fx.koy("M_USER", kullanici(8, 3, "", "")));
        BllBildirim b;
        runTask(b.bildirimGonder(10, {7, 8}, tur(2, "Kampanya", "Yeni fiyatlar")));
        QCOMPARE(fx.istekler(kMail).size(), 1);
        QCOMPARE(fx.istekler(kMail).front().fieldNames(), QStringList{QStringLiteral("mail")});
        // The envelope is compared as raw text, which fixes the order of its keys and the port as
        // a number without quotation marks.
        QCOMPARE(fx.istekler(kMail).front().field(QStringLiteral("mail")),
                 QStringLiteral(R"({"BASLIK":"Kampanya","ICERIK":"Yeni fiyatlar","ALICI":"yedi@example.test",)"
                                R"("GONDERICI":"gonderen@example.test","GONDERICI_SIFRE":"test-mail-secret",)"
                                R"("SMTP_ADRES":"smtp.example.test","SMTP_PORT":587})"));
        QCOMPARE(hareketAlicilari(), (QList<qint64>{7, 8}));
        // The session's user travels in the query and not among the form fields, which hold
        // nothing but mail.
        QVERIFY(fx.sv->requestsTo(QStringLiteral("/api/Bildirim/BildirimMailiGonder")).front().query.contains("client_id=3"));
    }

    // Two recipient users and one SMS template on a collection of a customer with a
    // telephone: each user gets it, the customer once, and there are two records.
    void customerGetsOneSmsPerTemplate()
    {
        QVERIFY(fx.koy("M_CLCARD", Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kuzey Gıda"}, {"TELNRS1", "05329998877"}}));
        // PK_ID 40 is the document that belge(40) names, and its CLCARD_ID leads to the customer
        // with the telephone.
        QVERIFY(fx.koy("M_COLLECTION_PAYMENT", Json{{"PK_ID", 40}, {"FICHE_NO", "T-40"}, {"CLCARD_ID", 501}}));
        QVERIFY(fx.koy("M_USER", kullanici(3, 3, "5320000003")));
        QVERIFY(fx.koy("M_USER", kullanici(7, 3, "5320000007")));
        QVERIFY(fx.koy("M_BILDIRIM", sablon(1, 1, "[4]", "[3,7]", "Sayın #CariBaslik#, #FisNo# alındı")));
        // This template names user 3 alone, yet user 7 is sent it as well, because the recipients
        // of all matching templates are joined first and each of them then gets each template.
        QVERIFY(fx.koy("M_BILDIRIM", sablon(2, 1, "[4]", "[3]", "İkinci #FisNo#")));
        // User 3 comes first: template 1 goes to the user and the customer, then template 2 to
        // both. User 7 follows with two messages of their own and none for the customer. That
        // makes six SMS, two of them to the customer.
        runTask(BllBildirim().bildirimGonder(4, {}, belge(40)));
        // Recipients from the templates: 3, 7 and 3 again; each user is sent to once.
        QCOMPARE(smsNumaralari(), (QStringList{QStringLiteral("5320000003"), QStringLiteral("5329998877"),
                                               QStringLiteral("5320000003"), QStringLiteral("5329998877"),
                                               QStringLiteral("5320000007"), QStringLiteral("5320000007")}));
        // Two users times two templates make four records; the SMS to the customer add none.
        QCOMPARE(hareketAlicilari(), (QList<qint64>{3, 3, 7, 7}));
        const Json h = CollectionsFixture::alanJson(fx.istekler(kHareket).front(), "bildirimHareketJson");
        // #CariBaslik# is filled from the customer's card and #FisNo# from the collection's
        // FICHE_NO.
        QCOMPARE(h["ICERIK"], Json("Sayın Kuzey Gıda, T-40 alındı"));
        QCOMPARE(h["MODUL_ID"], Json(4));
    }

    // Push: the body goes to the push service through the native helper and is kept in
    // the movement record.
    void pushRequestIsKeptInTheRecord()
    {
        // Set before the sending, so that the sent body and the expected one are built under the
        // same company id.
        QVERIFY(Static::firma().set("QEVFIRMAID", 42));
        // The user has neither telephone nor mail, and a push needs neither.
        QVERIFY(fx.koy("M_USER", kullanici(7, 3)));
        runTask(BllBildirim().bildirimGonder(6, {7}, tur(3, "Sipariş onaylandı", "S-100")));
        QCOMPARE(fx.istekler(kPush).size(), 1);
        // The expected body comes from the same helper, called with title, text, recipient 7 and
        // module 6, so this test checks that it is passed on byte for byte and not how it is put
        // together.
        const Json govde = OrtakNative::bildirimGovdesi(QStringLiteral("Sipariş onaylandı"), QStringLiteral("S-100"), 7, 6);
        QCOMPARE(fx.istekler(kPush).front().body, QByteArray::fromStdString(govde.dump()));
        const Json h = CollectionsFixture::alanJson(fx.istekler(kHareket).front(), "bildirimHareketJson");
        // The record keeps the body as JSON text, so it is compared with the dumped string and not
        // with the object.
        QCOMPARE(h["JSON_DATA"], Json(govde.dump()));
        QCOMPARE(h["ALAN_JVR_CLIENT_ID"], Json(7));
    }

    // Properties that can not be read: the notice, and the defaults (no telephone).
    void unreadablePropertiesShowTheNotice()
    {
        // The text breaks off after its brace and can not be parsed, so the user's telephone stays
        // unknown.
        QVERIFY(fx.koy("M_USER", Json{{"ID", 7}, {"AUTH_ID", 3}, {"OZELLIK_JSON", "{bozuk"}}));
        runTask(BllBildirim().bildirimGonder(10, {7}, tur(1, "Duyuru", "Metin")));
        const auto notlar = fx.dialogs->cagrilar(QStringLiteral("snackBar"));
        QCOMPARE(notlar.size(), size_t(1));
        QCOMPARE(notlar.front().baslik, QStringLiteral("Bilgi"));
        QCOMPARE(notlar.front().metin, BllBildirim::ozellikUyarisi());
        QCOMPARE(notlar.front().sure, 2000);
        QCOMPARE(fx.istekler(kSms).size(), 0);
        // The movement record is written even though no SMS could go out.
        QCOMPARE(hareketAlicilari(), QList<qint64>{7});
    }

    // A template without a title ends the sending; nothing throws to the caller.
    void brokenTemplateEndsTheSending()
    {
        QVERIFY(fx.koy("M_USER", kullanici(3, 3, "5320000003")));
        Json bozuk = sablon(1, 1, "[4]", "[3]");
        // The key is removed altogether, so the stored row has no title, which differs from an
        // empty one.
        bozuk.erase("BASLIK");
        QVERIFY(fx.koy("M_BILDIRIM", bozuk));
        runTask(BllBildirim().bildirimGonder(4, {}));
        // The sending stops before its first request, so neither an SMS nor a movement record
        // leaves.
        QCOMPARE(fx.sv->requestCount(), 0);
    }

    // Started without waiting, the sending outlives the object that started it.
    void startedSendingOutlivesItsStarter()
    {
        QVERIFY(fx.koy("M_USER", kullanici(7, 3, "5320000007")));
        // The arguments are temporaries that are gone at the end of this statement, while the
        // sending goes on; it has to work on copies of its own.
        BllBildirim::baslat(10, {7}, tur(1, "Duyuru", "Metin"));
        // Nothing can be awaited here, so the test waits for the two requests that one recipient
        // causes, the SMS and the movement record.
        QVERIFY(fx.sv->waitForRequests(2));
        QCOMPARE(smsNumaralari(), QStringList{QStringLiteral("5320000007")});
    }

    // Neither the gateway's address, query or authorisation, nor the mail envelope, is
    // ever logged, whether the request goes through, is refused or finds nobody.
    void nothingSentIsLogged()
    {
        Static::ayarlarJsonSistem()["YANDEX_MAIL_SIFRE"] = "test-mail-secret";
        QVERIFY(fx.koy("M_USER", kullanici(7, 3, "5320000007", "yedi@example.test")));
        // Created before the first sending, so that the log of all three attempts is collected.
        LogKaydi log;
        // Both services answer with status 500, which leads the two sendings below through their
        // failure paths, where a careless message would quote the request.
        fx.sv->setDefault(QString::fromUtf8(kSms), RestReply(500));
        fx.sv->setDefault(QString::fromUtf8(kMail), RestReply(500));
        runTask(BllBildirim().bildirimGonder(10, {7}, tur(1, "Duyuru", "Gizli metin")));
        runTask(BllBildirim().bildirimGonder(10, {7}, tur(2, "Duyuru", "Gizli metin")));
        // Listening and closing again yields a port number on which nobody answers, so the next
        // SMS meets a refused connection instead of an error reply.
        QTcpServer kapali;
        QVERIFY(kapali.listen(QHostAddress::LocalHost));
        const quint16 port = kapali.serverPort();
        kapali.close();
        Static::ayarlarJsonSistem()["TELSAM_SIFRE"] = "test-sms-secret";
        {
            QFile f(QevDeployment::dosyaYolu());
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The gateway's address comes from the deployment file, so the file is rewritten with
            // the dead port and loaded again. The other entries stay because the parsed object is
            // changed and written back whole.
            Json d = Json::parse(f.readAll().toStdString());
            f.close();
            d["SMS_GECIDI_ADRESI"] = QStringLiteral("http://127.0.0.1:%1").arg(port).toStdString();
            // Truncate matters when the new text is shorter, since a rest of the old one would
            // spoil the JSON.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray::fromStdString(d.dump()));
            f.close();
            QevDeployment::yukle();
        }
        runTask(BllBildirim().smsGonder(QStringLiteral("Gizli metin"), QStringLiteral("5320000007")));
        const QString hepsi = LogKaydi::hepsi();
        // Also proves that the log was collected at all, as an empty one would pass every check
        // below.
        QVERIFY(hepsi.contains(QStringLiteral("SMS geçidine ulaşılamadı"))); // the failure itself is told
        // The encoded form gives away the account just as the plain one does, so it is searched
        // for too. yetki must live through the loop, which holds a pointer into it.
        const QByteArray yetki = QByteArray("test-sms-user:test-sms-secret").toBase64();
        for (const char *gizli : {"test-sms-secret", "test-sms-user", "test-mail-secret", "5320000007", "Gizli",
                                  "sendsms", "direct", "yedi@example.test", yetki.constData()})
            QVERIFY2(!hepsi.contains(QString::fromUtf8(gizli)), gizli);
    }
};

// Registers the class with the test runner; the .moc include after it supplies the meta-object
// code for a Q_OBJECT class defined in a .cpp file.
QEV_TEST_CLASS(BildirimTest)
#include "bildirimtest.moc"
