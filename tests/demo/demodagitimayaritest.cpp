// Pointing the application's deployment configuration at the demo server leaves every
// value that is already there as it stands.
#include "demodagitimayari.h"
#include "qevtestregistry.h"

#include "classes/qevjson.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
void yaz(const QString &yol, const QByteArray &icerik)
{
    QFile f(yol);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(icerik);
}
QByteArray oku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class DemoDagitimAyariTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hazirla_data()
    {
        QTest::addColumn<QByteArray>("mevcut");   // empty: no file
        QTest::addColumn<int>("beklenen");
        QTest::addColumn<QByteArray>("sonAdres"); // the demo address afterwards; empty: the file is unchanged
        QTest::newRow("dosya yok") << QByteArray() << int(DemoDagitimAyari::Sonuc::Olusturuldu) << QByteArray("http://127.0.0.1:32001");
        QTest::newRow("adres yok") << QByteArray("{\"ORTAK_SIFRELEME_IV\":\"kendi-iv-degeri\",\"SMS_HESAP_GONDERICI\":\"FIRMA\"}")
                                   << int(DemoDagitimAyari::Sonuc::Eklendi) << QByteArray("http://127.0.0.1:32001");
        QTest::newRow("adres boş") << QByteArray("{\"DEMO_SUNUCU_ADRESI\":\"\",\"SMS_HESAP_GONDERICI\":\"FIRMA\"}")
                                   << int(DemoDagitimAyari::Sonuc::Eklendi) << QByteArray("http://127.0.0.1:32001");
        QTest::newRow("başka demo sunucusu") << QByteArray("{\"DEMO_SUNUCU_ADRESI\":\"https://demo.example\",\"X\":1}")
                                             << int(DemoDagitimAyari::Sonuc::Korundu) << QByteArray();
        QTest::newRow("JSON değil") << QByteArray("{bozuk") << int(DemoDagitimAyari::Sonuc::Hata) << QByteArray();
    }
    void hazirla()
    {
        QFETCH(QByteArray, mevcut);
        QFETCH(int, beklenen);
        QFETCH(QByteArray, sonAdres);
        QTemporaryDir dizin;
        const QString dosya = dizin.filePath("destek/qev-deployment.json");
        const QString ornek = dizin.filePath("ornek.json");
        yaz(ornek, "{\"YEREL_DEPO_ANAHTARI\":\"ornek-anahtar\",\"DEMO_SUNUCU_ADRESI\":\"http://127.0.0.1:1\",\"LOGO_SIFRE\":\"TEST\"}");
        if (!mevcut.isEmpty()) {
            QDir().mkpath(dizin.filePath("destek"));
            yaz(dosya, mevcut);
        }
        QString mesaj;
        const auto sonuc = DemoDagitimAyari::hazirla(dosya, ornek, "http://127.0.0.1:32001", &mesaj);
        QCOMPARE(int(sonuc), beklenen);
        QVERIFY(!mesaj.isEmpty());
        if (sonAdres.isEmpty()) {
            QCOMPARE(oku(dosya), mevcut);
            return;
        }
        const QByteArray sonra = oku(dosya);
        const Json j = Json::parse(sonra.toStdString());
        QCOMPARE(j["DEMO_SUNUCU_ADRESI"], Json(sonAdres.toStdString()));
        const Json once = mevcut.isEmpty() ? Json::parse(oku(ornek).toStdString()) : Json::parse(mevcut.toStdString());
        for (const auto &kv : once.items())
            if (kv.key() != "DEMO_SUNUCU_ADRESI")
                QCOMPARE(j[kv.key()], kv.value());
        QCOMPARE(j.size(), once.contains("DEMO_SUNUCU_ADRESI") ? once.size() : once.size() + 1);
    }
};

QEV_TEST_CLASS(DemoDagitimAyariTest)
#include "demodagitimayaritest.moc"
