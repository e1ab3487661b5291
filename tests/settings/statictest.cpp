/*
 * Checks the shared state behind Static's functions, where one call sets a value and later calls
 * anywhere in the process read it. Translations are set directly or loaded from a resource file
 * and then read by key; the width class is worked out from a callback that supplies the window
 * width. The remaining tests cover enumeration texts, colour values, the connection notifier's
 * signals and the starting content of the lists. Since the state outlives a single test function,
 * each one runs inside its own QevTestEnvironment.
 */
#include "classes/qevboolnotifier.h"
#include "classes/static.h"
#include "classes/sifrelimusteridizini.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

// The process-wide state: translations, width classes, colours, enumerations and the
// connection notifier.
class StaticTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    // Ends the environment here, so that the old one is gone before init constructs the next.
    void cleanup() { env.reset(); }

    // The key itself is the fallback text in three cases: no translations loaded, a key with a
    // null value, and a key that is absent. A caller therefore gets something to show in each of
    // them.
    void langDataAnswersTheKeyWhenItHasNoText()
    {
        QVERIFY(!Static::dilVerisiYuklu());
        QCOMPARE(Static::getLangData("uyari"), QStringLiteral("uyari"));
        Static::setDilVerisi(Json{{"uyari", "Uyarı"}, {"bos", nullptr}});
        QCOMPARE(Static::getLangData("uyari"), QStringLiteral("Uyarı"));
        QCOMPARE(Static::getLangData("bos"), QStringLiteral("bos"));
        QCOMPARE(Static::getLangData("olmayan_anahtar"), QStringLiteral("olmayan_anahtar"));
    }

    void shippedTranslationFilesLoad_data()
    {
        QTest::addColumn<QString>("culture");
        QTest::addColumn<QString>("uyari");
        QTest::newRow("tr") << "tr" << QStringLiteral("Uyarı");
        QTest::newRow("en") << "en" << QStringLiteral("Warning");
    }

    void shippedTranslationFilesLoad()
    {
        QFETCH(QString, culture);
        QFETCH(QString, uyari);
        QVERIFY(Static::dilDosyasiYukle(culture));
        QCOMPARE(Static::getLangData("uyari"), uyari);
        // A second key guards against a load that fills in only part of the file or leaves the
        // texts of another culture.
        QCOMPARE(Static::getLangData("islem_sirasinda_hata"),
                 culture == "tr" ? QStringLiteral("İşlem sırasında bir hata oluştu!")
                                 : QStringLiteral("An error occurred during the operation!"));
    }

    // Reads both files directly from the resources, because getLangData would hide a missing key
    // by answering with the key.
    void translationFilesShareTheirKeys()
    {
        QVERIFY(Static::dilDosyasiYukle("tr"));
        QFile tr(":/assets/i18n/tr.json"), en(":/assets/i18n/en.json");
        QVERIFY(tr.open(QIODevice::ReadOnly) && en.open(QIODevice::ReadOnly));
        const Json a = Json::parse(tr.readAll().toStdString()), b = Json::parse(en.readAll().toStdString());
        for (auto it = a.begin(); it != a.end(); ++it)
            QVERIFY2(b.contains(it.key()), it.key().c_str());
        // Each Turkish key was found in the English file, so equal sizes mean that neither file
        // has a key the other lacks.
        QCOMPARE(a.size(), b.size());
    }

    // A failed load returns false and leaves the earlier texts in place. "de" is offered in the
    // culture list checked below, yet it has no file to load.
    void missingTranslationFileKeepsTheMap()
    {
        Static::setDilVerisi(Json{{"uyari", "Uyarı"}});
        QVERIFY(!Static::dilDosyasiYukle("de"));
        QCOMPARE(Static::getLangData("uyari"), QStringLiteral("Uyarı"));
    }

    // Each lower bound belongs to the wider class: 575.9 gives index 0 and 576 gives 1. NaN
    // compares false with every bound and must end in the smallest class.
    void widthClassesAtTheirBounds_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0.0 << 0 << "enmMediaBreakPoints.xsmall";
        QTest::newRow("575.9") << 575.9 << 0 << "enmMediaBreakPoints.xsmall";
        QTest::newRow("576") << 576.0 << 1 << "enmMediaBreakPoints.small";
        QTest::newRow("767.9") << 767.9 << 1 << "enmMediaBreakPoints.small";
        QTest::newRow("768") << 768.0 << 2 << "enmMediaBreakPoints.medium";
        QTest::newRow("991.9") << 991.9 << 2 << "enmMediaBreakPoints.medium";
        QTest::newRow("992") << 992.0 << 3 << "enmMediaBreakPoints.large";
        QTest::newRow("1199.9") << 1199.9 << 3 << "enmMediaBreakPoints.large";
        QTest::newRow("1200") << 1200.0 << 4 << "enmMediaBreakPoints.xLarge";
        QTest::newRow("1399.9") << 1399.9 << 4 << "enmMediaBreakPoints.xLarge";
        QTest::newRow("1400") << 1400.0 << 5 << "enmMediaBreakPoints.xxLarge";
        QTest::newRow("nan") << std::nan("") << 0 << "enmMediaBreakPoints.xsmall";
    }

    void widthClassesAtTheirBounds()
    {
        QFETCH(double, width);
        QFETCH(int, index);
        QFETCH(QString, name);
        // The width is captured by value because the callback stays registered after this function
        // has returned; a reference to the local would dangle.
        Static::setPencereGenisligiKaynagi([width] { return std::optional<double>(width); });
        // The numeric index and the named value are checked together, so the order of the
        // enumeration can't drift from the bounds.
        QCOMPARE(Static::mediaBreakPointsValue(), index);
        QCOMPARE(enumMetni(Static::mediaBreakPoints()), name);
    }

    // Both ways of having no width are covered: no callback set by this test, and a callback that
    // answers with an empty optional.
    void widthClassWithoutAWindowIsTheSmallest()
    {
        QCOMPARE(Static::mediaBreakPoints(), enmMediaBreakPoints::xsmall);
        Static::setPencereGenisligiKaynagi([] { return std::optional<double>(); });
        QCOMPARE(Static::mediaBreakPoints(), enmMediaBreakPoints::xsmall);
    }

    // The text is the type name, a dot and the value name, with the type's own capitalisation
    // kept: EnmSayfaTip starts with a capital, enmIslemMenu doesn't.
    void enumerationTexts()
    {
        QCOMPARE(enumMetni(EnmSayfaTip::standart), QStringLiteral("EnmSayfaTip.standart"));
        QCOMPARE(enumMetni(EnmSayfaTip::cokluSecim), QStringLiteral("EnmSayfaTip.cokluSecim"));
        QCOMPARE(enumMetni(EnmCellType::dateTime), QStringLiteral("EnmCellType.dateTime"));
        QCOMPARE(enumMetni(enmIslemMenu::duzenle), QStringLiteral("enmIslemMenu.duzenle"));
        QCOMPARE(enumMetni(enmMediaBreakPoints::xxLarge), QStringLiteral("enmMediaBreakPoints.xxLarge"));
    }

    void mainColourSwatches()
    {
        const QevMaterialColor full = Static::renkGetir();
        // The top byte is the opacity and the other three are the colour 778899: FF is opaque, 33
        // is 51 of 255 or 20 percent, and CC is 80 percent.
        QCOMPARE(full.value, 0xFF778899u);
        QCOMPARE(Static::renkGetirOpacity().value, 0x33778899u);
        QCOMPARE(Static::renkGetirOpacity("CC").value, 0xCC778899u);
        // Each shade number answers with the same colour, so choosing a lighter or darker shade
        // changes nothing on screen.
        for (int shade : {50, 100, 200, 300, 400, 500, 600, 700, 800, 900})
            QCOMPARE(full.shade(shade), 0xFF778899u);
        // The shades are kept as pairs in ascending order of their number, from 50 to 900.
        QCOMPARE(full.shades.front().first, 50);
        QCOMPARE(full.shades.back().first, 900);
    }

    void connectionNotifierSignalsOnlyChanges()
    {
        QevBoolNotifier &n = Static::baglantiDurumuNotifier();
        QVERIFY(n.value());
        QSignalSpy spy(&n, &QevBoolNotifier::valueChanged);
        n.setValue(true);
        // The notifier already holds true, so setting true again must stay silent.
        QCOMPARE(spy.count(), 0);
        n.setValue(false);
        n.setValue(false);
        n.setValue(true);
        // Three calls give two signals: true to false, a repeated false that is ignored, then
        // false to true.
        QCOMPARE(spy.count(), 2);
        // The signal carries the new value, so the first one recorded says false.
        QCOMPARE(spy.at(0).at(0).toBool(), false);
    }

    void processListsStartEmptyAndCultureListIsComplete()
    {
        // The currency list must be an empty array and not null, so that code can loop over it
        // before it has been filled.
        QVERIFY(Static::dovizListesi().is_array() && Static::dovizListesi().empty());
        QVERIFY(Static::sifresiCozulmusKullaniciListesi().empty());
        QVERIFY(!SifreliMusteriDizini::etkin());
        QCOMPARE(Static::color(), QStringLiteral("778899"));
        const Json &cultures = Static::staticListe()["CULTURE_LIST"];
        QStringList ids;
        for (const Json &e : cultures)
            ids << toQString(e["ID"].get<std::string>());
        // The comparison covers the order as well as the content of the culture list.
        QCOMPARE(ids, (QStringList{"tr", "en", "de", "fr", "es", "ar", "pt", "zh", "sq"}));
        QCOMPARE(toQString(cultures[7]["NAME"].get<std::string>()), QStringLiteral("中国人 "));
        // Three characters and a trailing space make four; the space is part of the stored name,
        // and trimming it would fail here.
        QCOMPARE(toQString(cultures[7]["NAME"].get<std::string>()).size(), 4);
    }
};

QEV_TEST_CLASS(StaticTest)
#include "statictest.moc"
