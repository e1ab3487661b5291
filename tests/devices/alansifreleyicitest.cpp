/*
 * Checks the field encryption that Ortak (the common cipher) and OrtakNative (the device cipher)
 * offer, and QevAlanSifreleyici with a key and vector given directly. Fixed ciphertexts pin the
 * exact output in both directions, and random texts are compared with what the openssl tool
 * produces. The remaining tests cover the edges: empty text, input that cannot be deciphered, and
 * keys that are absent or malformed. Each test starts with a new environment into which the test
 * deployment is written, because the ciphers take their keys from there.
 */
#include "classes/ortak.h"
#include "classes/ortaknative.h"
#include "classes/qevalansifreleyici.h"
#include "devicesfixture.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QRandomGenerator>
#include <QTest>
#include <memory>

// The two field ciphers against texts enciphered independently with the openssl tool
// (AES-256-CTR over PKCS#7-padded UTF-8), so that the server and the central service,
// which encipher the same way, read ours and we read theirs.
class AlanSifreleyiciTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

    // The flag picks the cipher, so one test body serves both. A new object is made for each call,
    // so a test that rewrites the deployment does not go on using an object made before the
    // change.
    static QString encipher(bool ortak, const QString &text)
    {
        return ortak ? Ortak().sifrele(text) : OrtakNative().sifrele(text);
    }
    static QString decipher(bool ortak, const QString &text)
    {
        return ortak ? Ortak().sifrecoz(text) : OrtakNative().sifrecoz(text);
    }

private Q_SLOTS:
    void init()
    {
        // The environment comes first, as the deployment is written into it. This runs before each
        // data row too, so a key removed by one row is back for the next.
        env = std::make_unique<QevTestEnvironment>();
        writeDeployment(testDeploymentValues());
    }
    void cleanup() { env.reset(); }

    void independentVectors_data()
    {
        QTest::addColumn<bool>("ortak");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("cipher");
        // Made with: printf '<text><pad>' | openssl enc -aes-256-ctr -K <key hex> -iv <iv hex> | base64
        struct Row { const char *name; bool ortak; const char *plain; const char *cipher; };
        // The lengths sit around the block edge. 15 bytes leave room for one pad byte and stay in
        // one block, while 16 bytes need a whole block of padding. The name with Turkish letters
        // has 11 characters, four of them two bytes long, so it also makes 15 bytes. The address
        // has 49 characters and 54 bytes, which fill four blocks.
        const Row rows[] = {
            {"common: blank", true, " ", "7kj9nYrrVvKAjpzrEXKdTg=="},
            {"common: 15 bytes", true, "123456789012345", "/3XBprDSbsW2saLWLUmnQA=="},
            {"common: 16 bytes, a full pad block", true, "1234567890abcdef",
             "/3XBprDSbsW2sfKGfRn3J2rn9OZwn8zaJ7yjeQbkSIE="},
            {"common: Turkish letters count twice", true, "Çağrı Şahin", "DcCTVhqWnUyvRA2FdhT8QA=="},
            {"common: four blocks", true, "İstanbul Cad. No:5 Kadıköy/İSTANBUL 34710 Türkiye",
             "CveB5uSKO4jjodCFelOyDxXN0dYr7rgOhsdw32/bnCFhrhI4zgfTG2KIE+ulKciOs6wZUai3RwiMbrpWMfeB+A=="},
            {"device: blank", false, " ", "JiGXMmAfU5GzrHEqPaQT2Q=="},
            {"device: 15 bytes", false, "123456789012345", "NxyrCVoma6aFk08XAZ8p1w=="},
            {"device: 16 bytes, a full pad block", false, "1234567890abcdef",
             "NxyrCVoma6aFkx9HUc95sGgG4a2rKjKWBZ70/mP9IuQ="},
            {"device: Turkish letters count twice", false, "Çağrı Şahin", "xan5+fBimC+cZuBEWsJy1w=="},
            {"device: four blocks", false, "İstanbul Cad. No:5 Kadıköy/İSTANBUL 34710 Türkiye",
             "wp7rSQ5+PuvQgz1EVoU8mBcsxJ3wW0ZCpOUnWArC9kS5QH6AASOjHUymyMXgYVXc8yy8Jai6oqSs++vFmAWvEg=="},
        };
        // The plain texts hold UTF-8 and must be read as such, or the Turkish letters would be
        // split into wrong characters. The ciphertexts are base64 and therefore plain ASCII.
        for (const Row &r : rows)
            QTest::newRow(r.name) << r.ortak << QString::fromUtf8(r.plain) << QString::fromLatin1(r.cipher);
    }
    void independentVectors()
    {
        QFETCH(bool, ortak);
        QFETCH(QString, plain);
        QFETCH(QString, cipher);
        QCOMPARE(encipher(ortak, plain), cipher);
        QCOMPARE(decipher(ortak, cipher), plain);
        // 16 × (⌊length/16⌋ + 1) bytes, as padded base64 without line breaks.
        const int bytes = 16 * (int(plain.toUtf8().size()) / 16 + 1);
        // Base64 turns each 3 bytes, or part of 3, into 4 characters: 16 bytes give 24, 32 give 44
        // and 64 give 88.
        QCOMPARE(int(cipher.size()), (bytes + 2) / 3 * 4);
    }

    void emptyTextIsABlank()
    {
        // Empty text is enciphered as one blank, so it does not survive the round trip: it comes
        // back as a blank. Deciphering an empty text, on the other hand, gives an empty text.
        for (bool ortak : {true, false}) {
            QCOMPARE(encipher(ortak, QString()), encipher(ortak, QStringLiteral(" ")));
            QCOMPARE(decipher(ortak, QString()), QString());
            QCOMPARE(decipher(ortak, encipher(ortak, QString())), QStringLiteral(" "));
        }
        // One more byte at the block edge adds a whole block: 15 bytes give 24 characters, 16 give
        // 44.
        QCOMPARE(int(encipher(false, QStringLiteral("123456789012345")).size()), 24);
        QCOMPARE(int(encipher(false, QStringLiteral("1234567890123456")).size()), 44);
    }

    // Random texts both ways against the tool, with a vector whose low 64 bits are all
    // ones too: the counter is one 128-bit big-endian number, so the carry must reach the
    // upper half.
    void matchesTheOpensslTool()
    {
        if (!opensslAvailable())
            QSKIP("the openssl tool is not installed");
        const QByteArray key(kCihazAnahtar);
        // The first block uses the vector as it stands, so a carry shows only from the 17th byte
        // on. With the third vector the carry passes from the low half into the upper one, and
        // with the last the whole counter wraps to zero.
        const QList<QByteArray> ivs = {QByteArray(16, '\0'), QByteArray(kOrtakIv),
                                       QByteArray(8, '\x01') + QByteArray(8, '\xff'), QByteArray(16, '\xff')};
        const QString letters = QStringLiteral("abcçdefgğhıijklmnoöprsştuüvyzABCÇĞİÖŞÜ 0123456789.,-/€");
        // The seed is fixed, so each run tests the same texts and a failure can be repeated.
        QRandomGenerator rng(20240305);
        for (const QByteArray &iv : ivs) {
            const QevAlanSifreleyici cipher(key, iv);
            for (int n = 0; n < 12; ++n) {
                QString text;
                // Lengths run from 0 to 69 characters, so empty text can occur and the longer ones
                // span several blocks.
                const int length = int(rng.bounded(70));
                for (int i = 0; i < length; ++i)
                    text += letters.at(int(rng.bounded(letters.size())));
                const QString ours = cipher.sifrele(text);
                // The tool knows nothing of the blank that stands for empty text, so it is put in
                // here before padding.
                const auto theirs = opensslCtr(key, iv, pkcs7((text.isEmpty() ? QStringLiteral(" ") : text).toUtf8()));
                QVERIFY(theirs);
                QCOMPARE(ours, *theirs);
                // The reading direction gets a ciphertext made by the tool, not our own output, so
                // an error shared by sifrele and sifrecoz cannot hide. The added x makes it a
                // different text and keeps it from being empty.
                const QString peer = *opensslCtr(key, iv, pkcs7(text.toUtf8() + "x"));
                QCOMPARE(cipher.sifrecoz(peer), text + QLatin1Char('x'));
            }
        }
    }

    void undecipherableTextComesBack_data()
    {
        // The rows fail at successive stages: characters or lengths that are not strict base64,
        // then base64 whose bytes do not fill whole blocks, then a full block whose padding is
        // wrong. The name of eight characters has a fitting length and fails for its blank alone.
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("a name with blanks") << QStringLiteral("Ahmet Yılmaz");
        QTest::newRow("one word of base64 letters") << QStringLiteral("Ankara");
        QTest::newRow("eight characters with a blank") << QStringLiteral("Ali Veli");
        QTest::newRow("3 bytes") << QStringLiteral("QUJD");
        QTest::newRow("20 bytes") << QStringLiteral("R2zbeSpWG9b16TVpf+VThilEorw=");
        QTest::newRow("16 bytes without padding") << QStringLiteral("R2zbeSpWG9b16TVpf+Ue1A");
        QTest::newRow("line break inside") << QStringLiteral("R2zbeSpWG9b16TVp\nf+Ue1A==");
        // Enciphered by the tool with a last byte of 0, of 17, and pads that differ.
        QTest::newRow("pad byte 0") << QStringLiteral("R2zbeSpWG9b16TVpf+VT1g==");
        // A pad byte gives the number of bytes added, from 1 to 16 with this block size, so 0 and
        // 17 lie just outside the range.
        QTest::newRow("pad byte 17") << QStringLiteral("R2zbeSpWG9b16TVpf+VTxw==");
        QTest::newRow("pad bytes differ") << QStringLiteral("R2zbeSpWG9b16TVpf+Uf1A==");
    }
    void undecipherableTextComesBack()
    {
        QFETCH(QString, text);
        // Unreadable input is returned unchanged and not as an empty text or an error, so a caller
        // cannot tell from the result alone that deciphering failed.
        QCOMPARE(OrtakNative().sifrecoz(text), text);
        // The same block with a sound pad reads: the cases above fail for their fault alone.
        QCOMPARE(OrtakNative().sifrecoz(QStringLiteral("R2zbeSpWG9b16TVpf+Ue1A==")), QStringLiteral("ABCDEFGHIJKLMN"));
    }

    // The keys and the common vector are the deployment's: without them nothing is
    // enciphered (the empty text) and nothing deciphered (the input comes back).
    void keysComeFromTheDeployment_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("value");
        QTest::newRow("no common key") << "ORTAK_SIFRELEME_ANAHTARI" << QString();
        QTest::newRow("common key of 31 characters") << "ORTAK_SIFRELEME_ANAHTARI" << "TESTONLYcommonCipherKey32chars!";
        // The key has 31 characters but 32 bytes in UTF-8, as its Turkish letter takes two. It
        // must be refused all the same, so a check of the byte count alone would not be enough.
        QTest::newRow("common key with a Turkish letter") << "ORTAK_SIFRELEME_ANAHTARI" << "TESTONLYcommonCipherKey32charş!";
        QTest::newRow("no common vector") << "ORTAK_SIFRELEME_IV" << QString();
        QTest::newRow("common vector of 17 characters") << "ORTAK_SIFRELEME_IV" << "TESTONLY16charIV!";
        QTest::newRow("no device key") << "CIHAZ_SIFRELEME_ANAHTARI" << QString();
    }
    void keysComeFromTheDeployment()
    {
        QFETCH(QString, missing);
        QFETCH(QString, value);
        Json d = testDeploymentValues();
        // An empty value stands for a missing entry: the key is erased, not set to an empty text.
        // The other rows replace it with one of the wrong length or with a letter outside ASCII.
        if (value.isEmpty())
            d.erase(toStd(missing));
        else
            d[toStd(missing)] = toStd(value);
        writeDeployment(d);
        // The prefix of the entry's name tells which cipher should stop working; the other one
        // must go on.
        const bool ortak = missing.startsWith(QLatin1String("ORTAK"));
        QCOMPARE(encipher(ortak, QStringLiteral("123456789012345")), QString());
        // These are the 15-digit vectors from the table above, which decipher under the full
        // deployment. That they come back unchanged here is therefore due to the altered entry and
        // not to the text.
        const QString cipher = ortak ? QStringLiteral("/3XBprDSbsW2saLWLUmnQA==") : QStringLiteral("NxyrCVoma6aFk08XAZ8p1w==");
        QCOMPARE(decipher(ortak, cipher), cipher);
        // The other instance is untouched.
        QCOMPARE(decipher(!ortak, ortak ? QStringLiteral("NxyrCVoma6aFk08XAZ8p1w==") : QStringLiteral("/3XBprDSbsW2saLWLUmnQA==")),
                 QStringLiteral("123456789012345"));
    }
};

QEV_TEST_CLASS(AlanSifreleyiciTest)
#include "alansifreleyicitest.moc"
