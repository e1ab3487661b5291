// Pointing the application's deployment configuration at the demo server leaves every
// value that is already there as it stands, except the addresses that name this machine's
// demo server: those follow the port it runs on.
#include "demodagitimayari.h"
#include "qevtestregistry.h"

#include "classes/qevjson.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Runs DemoDagitimAyari::hazirla on a configuration file in a temporary directory and compares the
// result code and the file left behind with what is expected. The rows of hazirla_data give the
// starting content, the server's address and the outcome; hazirla lays the files out with yaz,
// makes the call and reads back with oku. An empty byte array is a marker in two columns: no file
// at the start, and no change at the end. kOrnek is the sample on disk and also the starting or
// expected content of several rows.
void yaz(const QString &yol, const QByteArray &icerik)
{
    QFile f(yol);
    // On failure QVERIFY marks the test as failed and returns from this function, not from its
    // caller.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(icerik);
}
QByteArray oku(const QString &yol)
{
    QFile f(yol);
    // A file that cannot be opened reads as empty, the same value that stands for "no file" in the
    // rows.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The sample: the demo server named by three addresses, one of them under a path.
const QByteArray kOrnek = "{\"YEREL_DEPO_ANAHTARI\":\"ornek-anahtar\",\"DEMO_SUNUCU_ADRESI\":\"http://127.0.0.1:32001\","
                          "\"MERKEZI_SERVIS_ADRESI\":\"http://127.0.0.1:32001\",\"LOGO_SIFRE\":\"TEST\","
                          "\"TASARIM_VERI_ALANLARI_ADRESI\":\"http://127.0.0.1:32001/indir/Alanlar.csv\","
                          "\"SMS_GECIDI_ADRESI\":\"http://127.0.0.1:32010/sms\",\"BASKA\":\"http://127.0.0.1:320011\"}";
} // namespace

class DemoDagitimAyariTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before hazirla because of the _data suffix, then runs hazirla once for
    // each row.
    void hazirla_data()
    {
        QTest::addColumn<QByteArray>("mevcut");   // empty: no file
        QTest::addColumn<QString>("adres");       // the address of the server started
        // Holds a DemoDagitimAyari::Sonuc value cast to int; hazirla casts the actual result the
        // same way.
        QTest::addColumn<int>("beklenen");
        QTest::addColumn<QByteArray>("sonra");    // the file afterwards; empty: unchanged
        // Three addresses move from 32001 to 32005. The gateway on 32010 stays, and so does
        // 320011, which merely begins with the same digits: replacing the bare text would turn it
        // into 320051.
        const QByteArray ornek32005 =
            "{\"YEREL_DEPO_ANAHTARI\":\"ornek-anahtar\",\"DEMO_SUNUCU_ADRESI\":\"http://127.0.0.1:32005\","
            "\"MERKEZI_SERVIS_ADRESI\":\"http://127.0.0.1:32005\",\"LOGO_SIFRE\":\"TEST\","
            "\"TASARIM_VERI_ALANLARI_ADRESI\":\"http://127.0.0.1:32005/indir/Alanlar.csv\","
            "\"SMS_GECIDI_ADRESI\":\"http://127.0.0.1:32010/sms\",\"BASKA\":\"http://127.0.0.1:320011\"}";
        QTest::newRow("no file, the sample's port") << QByteArray() << "http://127.0.0.1:32001"
                                                    << int(DemoDagitimAyari::Sonuc::Olusturuldu) << kOrnek;
        // Creating the file and moving its port happen in one call, and the result is still
        // Olusturuldu, not Guncellendi.
        QTest::newRow("no file, another port: every demo address follows")
            << QByteArray() << "http://127.0.0.1:32005" << int(DemoDagitimAyari::Sonuc::Olusturuldu) << ornek32005;
        // The missing key is added after the existing ones, which keep their places and values.
        QTest::newRow("no address") << QByteArray("{\"ORTAK_SIFRELEME_IV\":\"kendi-iv-degeri\",\"SMS_HESAP_GONDERICI\":\"FIRMA\"}")
                                    << "http://127.0.0.1:32001" << int(DemoDagitimAyari::Sonuc::Eklendi)
                                    << QByteArray("{\"ORTAK_SIFRELEME_IV\":\"kendi-iv-degeri\",\"SMS_HESAP_GONDERICI\":\"FIRMA\","
                                                  "\"DEMO_SUNUCU_ADRESI\":\"http://127.0.0.1:32001\"}");
        // A key without a value counts as no address: it is filled in where it stands, and the
        // result is Eklendi here too.
        QTest::newRow("empty address") << QByteArray("{\"DEMO_SUNUCU_ADRESI\":\"\",\"SMS_HESAP_GONDERICI\":\"FIRMA\"}")
                                       << "http://127.0.0.1:32001" << int(DemoDagitimAyari::Sonuc::Eklendi)
                                       << QByteArray("{\"DEMO_SUNUCU_ADRESI\":\"http://127.0.0.1:32001\",\"SMS_HESAP_GONDERICI\":\"FIRMA\"}");
        QTest::newRow("this server on another port") << kOrnek << "http://127.0.0.1:32005"
                                                     << int(DemoDagitimAyari::Sonuc::Guncellendi) << ornek32005;
        // The port already matches, so nothing is rewritten; the empty last column makes hazirla
        // compare the raw bytes.
        QTest::newRow("this server on this port") << kOrnek << "http://127.0.0.1:32001"
                                                  << int(DemoDagitimAyari::Sonuc::Korundu) << QByteArray();
        // An address on another host is the user's own choice and stays, although the server
        // started is on 32005.
        QTest::newRow("another demo server") << QByteArray("{\"DEMO_SUNUCU_ADRESI\":\"https://demo.example\",\"X\":1}")
                                             << "http://127.0.0.1:32005" << int(DemoDagitimAyari::Sonuc::Korundu) << QByteArray();
        // A file that cannot be parsed gives Hata and keeps its content.
        QTest::newRow("not JSON") << QByteArray("{bozuk") << "http://127.0.0.1:32001" << int(DemoDagitimAyari::Sonuc::Hata)
                                  << QByteArray();
    }
    void hazirla()
    {
        QFETCH(QByteArray, mevcut);
        QFETCH(QString, adres);
        QFETCH(int, beklenen);
        QFETCH(QByteArray, sonra);
        // The directory is removed with its content at the end of the row, so no row sees
        // another's files.
        QTemporaryDir dizin;
        const QString dosya = dizin.filePath("destek/qev-deployment.json");
        const QString ornek = dizin.filePath("ornek.json");
        yaz(ornek, kOrnek);
        // Without a starting file the "destek" folder is not made either, so hazirla has to create
        // the folder as well as the file.
        if (!mevcut.isEmpty()) {
            QDir().mkpath(dizin.filePath("destek"));
            yaz(dosya, mevcut);
        }
        QString mesaj;
        const auto sonuc = DemoDagitimAyari::hazirla(dosya, ornek, adres, &mesaj);
        QCOMPARE(int(sonuc), beklenen);
        // A message is required for every result, also when nothing was changed.
        QVERIFY(!mesaj.isEmpty());
        // An unchanged file must match byte for byte. A changed one is parsed and dumped on both
        // sides below, so that spacing does not count.
        if (sonra.isEmpty()) {
            QCOMPARE(oku(dosya), mevcut);
            return;
        }
        // The same keys in the same order, with the same values.
        QCOMPARE(Json::parse(oku(dosya).toStdString()).dump(), Json::parse(sonra.toStdString()).dump());
    }
};

QEV_TEST_CLASS(DemoDagitimAyariTest)
#include "demodagitimayaritest.moc"
