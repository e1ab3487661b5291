// The field readers: each form's rule in one table of cases (value in, value out or "no
// value"), the map lookups that keep a missing key apart from null, and the settings
// readers with their defaults.
#include "classes/qevalan.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace {

// An input of the table: JSON text, or one of the reals that JSON cannot write.
Json girdi(const QString &metin)
{
    if (metin == u"nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (metin == u"inf")
        return std::numeric_limits<double>::infinity();
    if (metin == u"-inf")
        return -std::numeric_limits<double>::infinity();
    return Json::parse(metin.toStdString());
}

template <class T>
Json sonuc(const std::optional<T> &v)
{
    return v ? Json(*v) : Json("<yok>");
}

// Each reader's answer for one value as JSON: the value it gives, or "<yok>" for none.
const std::map<QString, std::function<Json(const Json &)>> &okuyucular()
{
    static const std::map<QString, std::function<Json(const Json &)>> m = {
        {"tamSayi", [](const Json &v) { return sonuc(QevAlan::tamSayi(v)); }},
        {"tamSayiMetinDahil", [](const Json &v) { return sonuc(QevAlan::tamSayiMetinDahil(v)); }},
        {"tamKismi", [](const Json &v) { return sonuc(QevAlan::tamKismi(v)); }},
        {"tamKismiMetinDahil", [](const Json &v) { return sonuc(QevAlan::tamKismiMetinDahil(v)); }},
        {"ondalik", [](const Json &v) { return sonuc(QevAlan::ondalik(v)); }},
        {"ondalikMetinDahil", [](const Json &v) { return sonuc(QevAlan::ondalikMetinDahil(v)); }},
        {"metin", [](const Json &v) { return sonuc(QevAlan::metin(v)); }},
        {"bayrak", [](const Json &v) { return sonuc(QevAlan::bayrak(v)); }},
        {"bayrakSayiDahil", [](const Json &v) { return sonuc(QevAlan::bayrakSayiDahil(v)); }},
        {"bayrakMetinDahil", [](const Json &v) { return sonuc(QevAlan::bayrakMetinDahil(v)); }},
        {"jsonMetni", [](const Json &v) { return Json(QevAlan::jsonMetni(v).toStdString()); }},
        {"duzMetin", [](const Json &v) { return Json(QevAlan::duzMetin(v).toStdString()); }},
    };
    return m;
}

} // namespace

class QevAlanTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    void cleanup() { env.reset(); }

    void okuyucu_data()
    {
        QTest::addColumn<QString>("okuyucu");
        QTest::addColumn<QString>("deger");
        // The answer as JSON text; "<yok>" is no value. Integers and reals stay apart:
        // 12 is an integer, 12.0 a real.
        QTest::addColumn<QString>("beklenen");
        struct Satir
        {
            const char *okuyucu, *deger, *beklenen;
        };
        const Satir satirlar[] = {
            // whole numbers
            {"tamSayi", "12", "12"},
            {"tamSayi", "-3", "-3"},
            {"tamSayi", "12.0", "12"},
            {"tamSayi", "12.5", "\"<yok>\""},
            {"tamSayi", "\"12\"", "\"<yok>\""},
            {"tamSayi", "true", "\"<yok>\""},
            {"tamSayi", "null", "\"<yok>\""},
            {"tamSayi", "[1]", "\"<yok>\""},
            {"tamSayi", "nan", "\"<yok>\""},
            {"tamSayi", "inf", "\"<yok>\""},
            {"tamSayi", "1e19", "\"<yok>\""},
            {"tamSayi", "-9223372036854775808", "-9223372036854775808"},
            {"tamSayi", "9223372036854775807", "9223372036854775807"},
            {"tamSayi", "18446744073709551615", "\"<yok>\""},
            {"tamSayiMetinDahil", "\"12\"", "12"},
            {"tamSayiMetinDahil", "\" -12 \"", "-12"},
            {"tamSayiMetinDahil", "\"12.0\"", "\"<yok>\""},
            {"tamSayiMetinDahil", "\"12a\"", "\"<yok>\""},
            {"tamSayiMetinDahil", "\"\"", "\"<yok>\""},
            {"tamSayiMetinDahil", "7.0", "7"},
            {"tamSayiMetinDahil", "7.5", "\"<yok>\""},
            {"tamKismi", "12.7", "12"},
            {"tamKismi", "-12.7", "-12"},
            {"tamKismi", "\"12\"", "\"<yok>\""},
            {"tamKismiMetinDahil", "\"12\"", "12"},
            {"tamKismiMetinDahil", "12.9", "12"},
            {"tamKismiMetinDahil", "\"12.9\"", "\"<yok>\""},
            {"tamKismi", "inf", "\"<yok>\""},
            {"tamKismi", "false", "\"<yok>\""},
            // reals
            {"ondalik", "3", "3.0"},
            {"ondalik", "2.5", "2.5"},
            {"ondalik", "\"2.5\"", "\"<yok>\""},
            {"ondalik", "null", "\"<yok>\""},
            {"ondalikMetinDahil", "\" 2.5 \"", "2.5"},
            {"ondalikMetinDahil", "\"2,5\"", "\"<yok>\""},
            {"ondalikMetinDahil", "\"abc\"", "\"<yok>\""},
            {"ondalikMetinDahil", "4", "4.0"},
            // texts
            {"metin", "\"a b\"", "\"a b\""},
            {"metin", "\"\"", "\"\""},
            {"metin", "12", "\"<yok>\""},
            {"metin", "null", "\"<yok>\""},
            // flags
            {"bayrak", "true", "true"},
            {"bayrak", "false", "false"},
            {"bayrak", "1", "\"<yok>\""},
            {"bayrak", "\"true\"", "\"<yok>\""},
            {"bayrakSayiDahil", "1", "true"},
            {"bayrakSayiDahil", "0.0", "false"},
            {"bayrakSayiDahil", "-2", "true"},
            {"bayrakSayiDahil", "\"1\"", "\"<yok>\""},
            {"bayrakMetinDahil", "\" TRUE \"", "true"},
            {"bayrakMetinDahil", "\"1\"", "true"},
            {"bayrakMetinDahil", "\"false\"", "false"},
            {"bayrakMetinDahil", "\"0\"", "false"},
            {"bayrakMetinDahil", "\"evet\"", "\"<yok>\""},
            {"bayrakMetinDahil", "0", "false"},
            {"bayrakMetinDahil", "null", "\"<yok>\""},
            // texts for screens and messages
            {"jsonMetni", "\"a\"", "\"a\""},
            {"jsonMetni", "null", "\"\""},
            {"jsonMetni", "12", "\"12\""},
            {"jsonMetni", "1.5", "\"1.5\""},
            {"jsonMetni", "true", "\"true\""},
            {"jsonMetni", "{\"A\":[1,2]}", "\"{\\\"A\\\":[1,2]}\""},
            {"duzMetin", "\"a\"", "\"a\""},
            {"duzMetin", "null", "\"\""},
            {"duzMetin", "-12", "\"-12\""},
            {"duzMetin", "12.0", "\"12\""},
            {"duzMetin", "0.1234567", "\"0.123457\""},
            {"duzMetin", "false", "\"false\""},
            {"duzMetin", "[1,2]", "\"[1,2]\""},
        };
        for (const Satir &s : satirlar)
            QTest::addRow("%s %s", s.okuyucu, s.deger) << s.okuyucu << s.deger << s.beklenen;
    }

    // Each reader on one value, and the same through a map's key.
    void okuyucu()
    {
        QFETCH(QString, okuyucu);
        QFETCH(QString, deger);
        QFETCH(QString, beklenen);
        const auto &fn = okuyucular().at(okuyucu);
        const Json v = girdi(deger);
        QCOMPARE(QString::fromStdString(fn(v).dump()), beklenen);
        const Json map = {{"A", 1}, {"ALAN", v}};
        QCOMPARE(QString::fromStdString(fn(QevAlan::deger(map, "ALAN")).dump()), beklenen);
    }

    // A missing key, a null value and a map that is no object: found apart, never thrown.
    void anahtarlar()
    {
        const Json map = {{"BOS", nullptr}, {"SAYI", 5}};
        QVERIFY(QevAlan::bul(map, "YOK") == nullptr);
        QVERIFY(QevAlan::bul(map, "BOS") != nullptr);
        QVERIFY(QevAlan::bul(map, "BOS")->is_null());
        QCOMPARE(QevAlan::bul(map, "SAYI"), &map["SAYI"]);
        QVERIFY(QevAlan::deger(map, "YOK").is_null());
        QCOMPARE(QevAlan::deger(map, "SAYI"), Json(5));
        for (const Json &degil : {Json(), Json(3), Json("SAYI"), Json::array({5})}) {
            QVERIFY(QevAlan::bul(degil, "SAYI") == nullptr);
            QVERIFY(QevAlan::deger(degil, "SAYI").is_null());
            QCOMPARE(QevAlan::tamSayi(degil, "SAYI"), std::nullopt);
            QCOMPARE(QevAlan::duzMetin(degil, "SAYI"), QString());
        }
        QCOMPARE(QevAlan::tamSayi(map, "SAYI"), std::optional<qint64>(5));
        QCOMPARE(QevAlan::metin(map, "YOK").value_or("yedek"), std::string("yedek"));
    }

    // The system settings: the flag is on only for the boolean true; the whole number
    // takes its text too and falls back to the caller's default.
    void sistemAyarlari()
    {
        Json &ayarlar = Static::ayarlarJsonSistem();
        ayarlar["T_ACIK"] = true;
        ayarlar["T_BIR"] = 1;
        ayarlar["T_METIN_SAYI"] = " 42 ";
        ayarlar["T_REEL"] = 3.0;
        ayarlar["T_KESIRLI"] = 3.5;
        ayarlar["T_BOS"] = nullptr;
        QVERIFY(QevAlan::sistemAyariAcik("T_ACIK"));
        QVERIFY(!QevAlan::sistemAyariAcik("T_BIR"));
        QVERIFY(!QevAlan::sistemAyariAcik("T_YOK"));
        QCOMPARE(QevAlan::sistemAyariTamSayi("T_METIN_SAYI", -1), 42);
        QCOMPARE(QevAlan::sistemAyariTamSayi("T_REEL", -1), 3);
        QCOMPARE(QevAlan::sistemAyariTamSayi("T_KESIRLI", -1), -1);
        QCOMPARE(QevAlan::sistemAyariTamSayi("T_BOS", -1), -1);
        QCOMPARE(QevAlan::sistemAyariTamSayi("T_YOK", 7), 7);
        QCOMPARE(QevAlan::sistemAyari("T_BIR"), Json(1));
        QVERIFY(QevAlan::sistemAyari("T_YOK").is_null());
    }
};

QEV_TEST_CLASS(QevAlanTest)
#include "qevalantest.moc"
