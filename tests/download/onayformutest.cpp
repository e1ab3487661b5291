// Form bodies: long texts (an acknowledgement's key lists, a stock slip's lines) are encoded
// from their UTF-8 bytes by a fast path that must give the very bytes of the general one,
// and a text that is no UTF-8 goes the general way.
#include "classes/qevhttp.h"
#include "qevtestregistry.h"

#include <QTest>

class OnayFormuTest : public QObject
{
    Q_OBJECT

private slots:
    void asciiMetinGenelYolunBaytlariyla_data()
    {
        QTest::addColumn<QByteArray>("metin");
        QByteArray hepsi;
        for (int c = 1; c < 0x80; ++c)
            hepsi += char(c);
        QTest::newRow("anahtar listesi") << QByteArray("[1,22,333]");
        QTest::newRow("boş liste") << QByteArray("[]");
        QTest::newRow("boş metin") << QByteArray();
        QTest::newRow("bütün ASCII") << hepsi;
        QTest::newRow("boşluk ve işaretler") << QByteArray("a b+c&d=e%f~g_h.i-j");
        QTest::newRow("ASCII dışı") << QByteArray("Çağrı [1, 2]");
        QTest::newRow("Türkçe JSON") << QByteArray("[{\"NAME\":\"Ürün adı \\\"özel\\\"\",\"X\":\"İŞĞÜ€😀\"}]");
        QTest::newRow("UTF-8 olmayan") << QByteArray("a\xff\xfe" "b \xc3");
    }
    void asciiMetinGenelYolunBaytlariyla()
    {
        QFETCH(QByteArray, metin);
        auto kodla = [](const QByteArray &b) {
            QByteArray e = QString::fromUtf8(b).toUtf8().toPercentEncoding(" ");
            e.replace(' ', '+');
            return e;
        };
        const Json alanlar{{"jvr_add_items", metin.toStdString()}, {"jvr update", "[5]"}, {"sayi", 7}};
        QCOMPARE(QevHttp::formGovdesi(alanlar),
                 QByteArray("jvr_add_items=") + kodla(metin) + "&jvr+update=" + kodla("[5]") + "&sayi=7");
    }
};

QEV_TEST_CLASS(OnayFormuTest)
#include "onayformutest.moc"
