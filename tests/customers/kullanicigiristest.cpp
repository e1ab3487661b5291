/*
 * Checks who is found by a typed name and password, first among users stored locally and then in
 * the list a server sends on a first installation, and how a remembered login is kept. The helpers
 * build user rows, store them and read the password column back as stored, so a test can compare
 * the stored form with the result of a sign-in. The cipher setting and the at-rest key decide that
 * form, so both have to be in place before users are written. Tests that need no at-rest key close
 * the fixture and open it again without one.
 */
#include "business/bllkullanici.h"
#include "business/bllrememberacc.h"
#include "classes/ortaknative.h"
#include "classes/qevyerelsifre.h"
#include "customersfixture.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"

#include <QTest>

namespace {

// Reduces rows to their IDs as text, in row order, so that a result can be compared with a plain
// list. A row without an ID gives "-99", which no test expects.
QStringList idler(const Rows &rows)
{
    QStringList out;
    for (const Json &r : rows)
        out << QString::number(r.value("ID", Json(-99)).get<qint64>());
    return out;
}

// Name and password go in as given, so the caller decides whether they are clear or enciphered.
// The ID also makes the display name: 5 gives "Personel 5".
Json kullanici(int id, const QString &ad, const QString &sifre)
{
    return Json{{"ID", id}, {"DEFINITION_", toStd(QStringLiteral("Personel %1").arg(id))}, {"CLIENT_NAME", "Satış"},
                {"SLSMAN_USERNAME", toStd(ad)}, {"SLSMAN_PASSWORD", toStd(sifre)}, {"WAREHOUSE_REF", 1},
                {"DEVICE_ID", ""}};
}

// Stores the users as the personnel download does with the field cipher off.
bool kullanicilariYaz(const std::vector<Json> &rows)
{
    // The rows are prepared one by one and then inserted in a single call; the result tells
    // whether that insert worked.
    std::vector<Json> saklanacak;
    for (const Json &r : rows)
        saklanacak.push_back(BllKullanici::kayitIcinHazirla(r));
    return bool(BllKullanici().bulkInsert(saklanacak));
}

// Reads the column without deciphering it. "<yok>" stands for a failed query, a missing row or a
// value that is not text, which keeps those apart from an empty string, a result the tests do
// expect.
std::string kayitliSifre(int id)
{
    auto r = QevSqlite::query("SELECT SLSMAN_PASSWORD FROM M_USER WHERE ID = ?", {id});
    return r && !r->empty() && (*r)[0]["SLSMAN_PASSWORD"].is_string() ? (*r)[0]["SLSMAN_PASSWORD"].get<std::string>()
                                                                       : std::string("<yok>");
}

} // namespace

// The off-line sign-in against the stored users, with the field cipher on and off, the
// first-installation check against the server, and the remembered login.
class KullaniciGirisTest : public QObject
{
    Q_OBJECT
    CustomersFixture fx;

private Q_SLOTS:
    void init() { QVERIFY(fx.ac()); }
    void cleanup() { fx.kapat(); }

    // Names and passwords must match to the letter: another case or a trailing blank finds nobody.
    void encipheredUsersMatchExactly_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("sifre");
        QTest::addColumn<QStringList>("bulunan");
        QTest::newRow("exact") << QStringLiteral("ayse") << QStringLiteral("Gizli-1") << QStringList{"1"};
        QTest::newRow("name in another case") << QStringLiteral("Ayse") << QStringLiteral("Gizli-1") << QStringList{};
        QTest::newRow("password in another case") << QStringLiteral("ayse") << QStringLiteral("gizli-1") << QStringList{};
        QTest::newRow("trailing blank") << QStringLiteral("ayse ") << QStringLiteral("Gizli-1") << QStringList{};
        QTest::newRow("empty stored password, empty typed") << QStringLiteral("bos") << QString() << QStringList{};
        // With the field cipher on, an empty stored password is matched by a single blank and not
        // by empty text, as the row before this one shows.
        QTest::newRow("empty stored password reads as a blank") << QStringLiteral("bos") << QStringLiteral(" ")
                                                                << QStringList{"2"};
        // User 150 is the last one stored, so a search that stopped after the first rows would
        // miss it.
        QTest::newRow("the user past the row limit") << QStringLiteral("k150") << QStringLiteral("s150")
                                                     << QStringList{"150"};
    }
    void encipheredUsersMatchExactly()
    {
        QFETCH(QString, ad);
        QFETCH(QString, sifre);
        QFETCH(QStringList, bulunan);
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        OrtakNative native;
        const auto sifreli = [&native](const QString &s) { return native.sifrele(s); };
        std::vector<Json> rows;
        rows.push_back(kullanici(1, sifreli("ayse"), sifreli("Gizli-1")));
        // User 2 has an enciphered name but a plain empty password, which is the case the two
        // "bos" rows look at.
        Json bos = kullanici(2, sifreli("bos"), QString());
        rows.push_back(bos);
        for (int i = 3; i <= 150; ++i)
            rows.push_back(kullanici(i, sifreli(QStringLiteral("k%1").arg(i)), sifreli(QStringLiteral("s%1").arg(i))));
        QVERIFY(BllKullanici().bulkInsert(rows));
        BllKullanici k;
        // The rows were inserted enciphered and the typed values are clear, so this step has to
        // come before the sign-in.
        QVERIFY(runTask(k.kullanicilarinSifresiniCoz()));
        const Rows r = k.giris(ad, sifre);
        QCOMPARE(idler(r), bulunan);
        // Data rows that expect nobody have no first row to read.
        if (!r.empty())
            QCOMPARE(text(r[0]["SLSMAN_USERNAME"]), ad);
    }

    // With the field cipher off the password is kept under the at-rest key, and the
    // match reads it back: every user can sign in, an empty password never matches.
    void clearUsersAreKeptEncipheredAtRest()
    {
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
        std::vector<Json> rows{kullanici(1, "ayse", "Gizli-1"), kullanici(2, "bos", "")};
        for (int i = 3; i <= 150; ++i)
            rows.push_back(kullanici(i, QStringLiteral("k%1").arg(i), QStringLiteral("s%1").arg(i)));
        QVERIFY(kullanicilariYaz(rows));
        QVERIFY(QevYerelSifre::sifreli(kayitliSifre(1)));
        QVERIFY(kayitliSifre(1).find("Gizli") == std::string::npos);
        // An empty password stays empty in the table instead of becoming the cipher of an empty
        // text.
        QCOMPARE(kayitliSifre(2), std::string());

        const BllKullanici k;
        const Rows bulunan = k.giris(QStringLiteral("ayse"), QStringLiteral("Gizli-1"));
        QCOMPARE(idler(bulunan), QStringList{"1"});
        // The row comes back with the password the server gave (token renewal uses it).
        QCOMPARE(text(bulunan[0]["SLSMAN_PASSWORD"]), QStringLiteral("Gizli-1"));
        QCOMPARE(idler(k.giris(QStringLiteral("AYSE"), QStringLiteral("Gizli-1"))), QStringList{});
        // One differing character is enough to refuse: "Gizli-2" against the stored "Gizli-1".
        QCOMPARE(idler(k.giris(QStringLiteral("ayse"), QStringLiteral("Gizli-2"))), QStringList{});
        QCOMPARE(idler(k.giris(QStringLiteral("bos"), QString())), QStringList{});
        QCOMPARE(idler(k.giris(QStringLiteral("k150"), QStringLiteral("s150"))), QStringList{"150"});
        // No stored name equals this text, and its quotes must count as plain characters, so the
        // result is empty.
        QCOMPARE(idler(k.giris(QStringLiteral("x' OR '1'='1"), QStringLiteral("x' OR '1'='1"))), QStringList{});

        // A clear password left by an older table still signs in.
        QVERIFY(QevSqlite::exec("UPDATE M_USER SET SLSMAN_PASSWORD = 'eski' WHERE ID = 3"));
        QCOMPARE(idler(k.giris(QStringLiteral("k3"), QStringLiteral("eski"))), QStringList{"3"});
    }

    void withoutAtRestKeyPasswordsAreNotKept()
    {
        // init has already opened the fixture with a key, so it is closed and opened again without
        // one.
        fx.kapat();
        QVERIFY(fx.ac(false));
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
        // Has to exist before the write, because it collects messages only while it lives; its
        // constructor also empties the shared list.
        LogKaydi log;
        QVERIFY(kullanicilariYaz({kullanici(1, "ayse", "Gizli-1")}));
        // Without a key the password is dropped, not stored clear. The user row remains, but the
        // off-line sign-in then finds nobody, and the log names the missing key.
        QCOMPARE(kayitliSifre(1), std::string());
        QVERIFY(BllKullanici().giris(QStringLiteral("ayse"), QStringLiteral("Gizli-1")).empty());
        QVERIFY(log.icerir(QStringLiteral("YEREL_DEPO_ANAHTARI")));
        QVERIFY(!log.icerir(QStringLiteral("Gizli-1")));
    }

    void firstInstallationFindsTheServerUser()
    {
        // Users 6 and 7 share the same name and password; the first in the server's order, 6, has
        // to be returned.
        const Json liste = Json::array({kullanici(5, "mehmet", "Parola9"), kullanici(6, "ayse", "Gizli-1"),
                                        kullanici(7, "ayse", "Gizli-1")});
        fx.sv->setDefault("/api/NoAuth/Personeller", zarf(1, liste));
        LogKaydi log;
        BllKullanici k;
        const std::optional<Json> bulunan = runTask(k.ilkKulumPersonelKontrol(QStringLiteral("ayse"), QStringLiteral("Gizli-1")));
        QVERIFY(bulunan);
        QCOMPARE((*bulunan)["ID"], Json(6));
        QCOMPARE(fx.sv->lastRequest().method, QByteArray("GET"));
        // A match also makes the found user the stored signed-in one, with the password in clear
        // when read back.
        const std::optional<Json> personel = QevLocalStorage().storagePersonelGetirMapped();
        QVERIFY(personel);
        QCOMPARE((*personel)["ID"], Json(6));
        QCOMPARE((*personel)["SLSMAN_PASSWORD"], Json("Gizli-1"));
        // Covers the typed password and also the name and password of the other user in the same
        // reply.
        for (const char *gizli : {"Parola9", "Gizli-1", "mehmet"})
            QVERIFY2(!log.icerir(QString::fromUtf8(gizli)), gizli);
    }

    void firstInstallationWithoutMatch_data()
    {
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<QString>("sifre");
        QTest::newRow("wrong password") << 1 << QStringLiteral("gizli-1");
        // The typed password is the right one here and the reply does hold a matching user, so the
        // refusal has to come from code 99.
        QTest::newRow("server failure") << 99 << QStringLiteral("Gizli-1");
        QTest::newRow("warning code still searched, no match") << 2 << QStringLiteral("yanlis");
    }
    void firstInstallationWithoutMatch()
    {
        QFETCH(int, sonuc);
        QFETCH(QString, sifre);
        fx.sv->setDefault("/api/NoAuth/Personeller", zarf(sonuc, Json::array({kullanici(6, "ayse", "Gizli-1")})));
        QVERIFY(!runTask(BllKullanici().ilkKulumPersonelKontrol(QStringLiteral("ayse"), sifre)));
        // After a failed check nobody is signed in, and the mapped read then gives the pseudo user
        // with ID -1.
        QCOMPARE((*QevLocalStorage().storagePersonelGetirMapped())["ID"], Json(-1));
    }

    // Remembering a second user replaces the first: after "ayse" and "mehmet" the table holds one
    // row, for "mehmet", with its password enciphered.
    void rememberingKeepsOneEncipheredRow()
    {
        const BllRememberAcc hatirla;
        QVERIFY(!hatirla.hatirlananKullanici());
        QVERIFY(hatirla.beniHatirlaKullaniciEkle(Json{{"SLSMAN_USERNAME", "ayse"}, {"SLSMAN_PASSWORD", "Gizli-1"}}));
        QVERIFY(hatirla.beniHatirlaKullaniciEkle(Json{{"SLSMAN_USERNAME", "mehmet"}, {"SLSMAN_PASSWORD", "Parola9"}}));
        auto rows = QevSqlite::query("SELECT USER_NAME, PASSWORD FROM M_REMEMBER_ACC");
        QVERIFY(rows);
        QCOMPARE(int(rows->size()), 1);
        QCOMPARE((*rows)[0]["USER_NAME"], Json("mehmet"));
        const std::string sakli = (*rows)[0]["PASSWORD"].get<std::string>();
        QVERIFY(QevYerelSifre::sifreli(sakli));
        QVERIFY(sakli.find("Parola9") == std::string::npos);
        // The extra parentheses keep the commas inside the braces from being taken as macro
        // arguments.
        QCOMPARE(*hatirla.hatirlananKullanici(), (Json{{"USER_NAME", "mehmet"}, {"PASSWORD", "Parola9"}}));
    }

    // The call still succeeds without a key: the name is kept and the password comes back empty.
    void rememberingWithoutAtRestKeyKeepsTheNameOnly()
    {
        fx.kapat();
        QVERIFY(fx.ac(false));
        const BllRememberAcc hatirla;
        QVERIFY(hatirla.beniHatirlaKullaniciEkle(Json{{"SLSMAN_USERNAME", "ayse"}, {"SLSMAN_PASSWORD", "Gizli-1"}}));
        QCOMPARE(*hatirla.hatirlananKullanici(), (Json{{"USER_NAME", "ayse"}, {"PASSWORD", ""}}));
    }
};

QEV_TEST_CLASS(KullaniciGirisTest)
#include "kullanicigiristest.moc"
