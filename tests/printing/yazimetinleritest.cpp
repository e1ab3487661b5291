// The text functions of the print designs: the token filler with its field attributes,
// the letter folding, the kind labels and the amount in words.
#include "classes/static.h"
#include "printing/btyazici.h"
#include "qevtestregistry.h"

#include <QTest>


class YaziMetinleriTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Static::ayarlarJson().erase("PRINTER_TYPE"); }

    void getValue_data()
    {
        QTest::addColumn<int>("yaziciTuru");
        QTest::addColumn<Json>("ozellik");
        QTest::addColumn<QString>("deger");
        QTest::addColumn<QString>("beklenen");
        const QString bosluk45(45, QLatin1Char(' '));
        QTest::newRow("text printer, right aligned to the width") << 0 << Json{{"Konum", 2}} << "12345"
                                                                  << "[" + bosluk45 + "12345]";
        QTest::newRow("PDF printer: no alignment") << 1 << Json{{"Konum", 2}} << "12345" << "[12345]";
        QTest::newRow("Konum 1 is right aligned too") << 0 << Json{{"Konum", 1}, {"MaxUzunluk", 6}} << "abc"
                                                      << "[   abc]";
        QTest::newRow("cut to the maximum, no blanks") << 0 << Json{{"MaxUzunluk", 5}} << "ABCDEFGH" << "[ABCDE]";
        QTest::newRow("short value padded up to the maximum") << 0 << Json{{"MaxUzunluk", 5}} << "ABC" << "[ABC  ]";
        QTest::newRow("PDF printer: cut, never padded") << 1 << Json{{"MaxUzunluk", 5}} << "ABC" << "[ABC]";
        QTest::newRow("label before") << 1 << Json{{"Etiket", "No: "}} << "7" << "[No: 7]";
        QTest::newRow("label after") << 1 << Json{{"Etiket", " TL"}, {"EtiketKonum", 2}} << "7" << "[7 TL]";
        QTest::newRow("the label counts toward the maximum") << 1 << Json{{"Etiket", "No: "}, {"MaxUzunluk", 6}}
                                                             << "12345" << "[No: 12]";
        QTest::newRow("markup in a value is escaped") << 1 << Json::object() << "<b>A&B \"x\"</b>"
                                                      << "[&lt;b&gt;A&amp;B &quot;x&quot;&lt;/b&gt;]";
        QTest::newRow("cut before escaping") << 1 << Json{{"MaxUzunluk", 3}} << "A&BCD" << "[A&amp;B]";
    }
    void getValue()
    {
        QFETCH(int, yaziciTuru);
        QFETCH(Json, ozellik);
        QFETCH(QString, deger);
        QFETCH(QString, beklenen);
        Static::ayarlarJson()["PRINTER_TYPE"] = yaziciTuru;
        const Json ozellikler{{"Alan", ozellik}};
        QCOMPARE(BtYazici::getValue(QStringLiteral("[#Alan#]"), QStringLiteral("Alan"), deger, ozellikler, 50), beklenen);
    }

    void getValue_everyPlaceUnknownTokensStay()
    {
        const QString s = BtYazici::getValue(QStringLiteral("#A# #B# #A#"), QStringLiteral("A"), QStringLiteral("x"),
                                             Json::object(), 50);
        QCOMPARE(s, QStringLiteral("x #B# x"));
        // The filler's own markup goes in as it is.
        QCOMPARE(BtYazici::getValue(QStringLiteral("#A#"), QStringLiteral("A"), QStringLiteral("a<br/>b"),
                                    Json::object(), 50, true),
                 QStringLiteral("a<br/>b"));
    }

    void turkishToEnglish()
    {
        const QString ad = QString::fromUtf8("Şişli Işık Çağrı Öğüt İüğ");
        Static::ayarlarJson()["PRINTER_TYPE"] = 1;
        QCOMPARE(BtYazici::turkishToEnglish(ad), ad);
        Static::ayarlarJson()["PRINTER_TYPE"] = 0;
        QCOMPARE(BtYazici::turkishToEnglish(ad), QStringLiteral("Sisli Isik Cagri Ogut Iug"));
        QCOMPARE(BtYazici::turkishToEnglish(Json()), QString());
    }

    void belgeTurleri()
    {
        QCOMPARE(BtYazici::getBelgeTur(Json(0)), QString::fromUtf8("E-Arşiv"));
        QCOMPARE(BtYazici::getBelgeTur(Json(1)), QStringLiteral("E-Fatura"));
        QCOMPARE(BtYazici::getBelgeTur(Json()), QString::fromUtf8("Kağıt"));
        QCOMPARE(BtYazici::getBelgeTur(Json(5)), QString::fromUtf8("Kağıt"));
        const std::vector<std::tuple<qint64, qint64, const char *>> adlar = {
            {1, 1, "Satış Siparişi"},          {2, 1, "SatınAlma Siparişi"},     {8, 2, "Satış Faturası"},
            {3, 2, "Satış Iade Faturası"},     {1, 2, "SatınAlma Faturası"},     {6, 3, "SatınAlma Iade Irsaliyesi"},
            {3, 3, "Satış Iade Irsaliyesi"},   {8, 3, "Satış Irsaliyesi"},       {25, 4, "Ambar Transferi"},
            {7, 2, "~"},                        {2, 2, "~"},                      {8, 99, "~"},
        };
        for (const auto &[trCode, modul, ad] : adlar)
            QCOMPARE(BtYazici::getBelgeTurAdi(trCode, modul), QString::fromUtf8(ad));
    }

    void genelToplamYazi_data()
    {
        QTest::addColumn<double>("tutar");
        QTest::addColumn<QString>("yazi");
        const auto satir = [](const char *ad, double t, const char *y) {
            QTest::newRow(ad) << t << QString::fromUtf8(y);
        };
        satir("1234.50", 1234.50, "#BinİkiyüzOtuzDört TL Elli KR#");
        satir("15", 15, "#OnBeş TL Sıfır KR#");
        satir("0", 0, "# TL Sıfır KR#");
        satir("1000 is Bin", 1000, "#Bin TL Sıfır KR#");
        satir("3000", 3000, "#Üçbin TL Sıfır KR#");
        satir("10000", 10000, "#Onbin TL Sıfır KR#");
        satir("21000", 21000, "#YirmiBirbin TL Sıfır KR#");
        satir("500000", 500000, "#Beşyüzbin TL Sıfır KR#");
        satir("2500000.75", 2500000.75, "#İkiMilyonBeşyüzbin TL YetmişBeş KR#");
        satir("1001001", 1001001, "#BirMilyonBinBir TL Sıfır KR#");
        satir("3000000000", 3e9, "#ÜçMilyar TL Sıfır KR#");
        satir("the Turkish capital i", 2222, "#İkibinİkiyüzYirmiİki TL Sıfır KR#");
        satir("0.29 is 29 kuruş", 0.29, "# TL YirmiDokuz KR#");
        satir("1.999 rounds up to the lira", 1.999, "#İki TL Sıfır KR#");
    }
    void genelToplamYazi()
    {
        QFETCH(double, tutar);
        QFETCH(QString, yazi);
        QCOMPARE(BtYazici::getGenelToplamYazi(tutar), yazi);
    }

    void yerlesikTasarimlar()
    {
        for (const char *ad : {"tasarim.belge", "tasarim.depo-transfer"})
            QCOMPARE(BtYazici::defaultTasarimlar(QString::fromLatin1(ad)).value_or(QString()).split("*-*").size(), 3);
        QCOMPARE(BtYazici::defaultTasarimlar(QStringLiteral("tasarim.tahsilat")).value_or(QString()).split("*-*").size(), 2);
        QVERIFY(BtYazici::defaultTasarimlar(QStringLiteral("bootstrap")).value_or(QString()).contains("table"));
        QVERIFY(!BtYazici::defaultTasarimlar(QStringLiteral("yok")));
    }
};

QEV_TEST_CLASS(YaziMetinleriTest)
#include "yazimetinleritest.moc"
