// Every translation key and icon name the application's sources give as a literal, to the
// looking-up call or to a helper that hands it on, exists: the key in both translation
// maps, the icon among our drawings or the files of the icon set. A missing one shows the
// key itself as the screen's text, or the generic page icon.
#include "kaynakadlari.h"
#include "qevtestregistry.h"
#include "ui/qwekranikonu.h"

#include "classes/qevjson.h"

#include <QFile>
#include <QTest>

namespace {

QString kaynakKoku()
{
    const QString k = qEnvironmentVariable("QEV_KAYNAK_DIZINI");
    return QFileInfo::exists(k + QStringLiteral("/app")) ? k : QString();
}

Json ceviriHaritasi(const char *yol)
{
    QFile f(QString::fromLatin1(yol));
    if (!f.open(QIODevice::ReadOnly))
        return Json();
    const QByteArray b = f.readAll();
    return Json::parse(b.constBegin(), b.constEnd(), nullptr, false);
}

QString eksikler(const std::map<QString, QSet<QString>> &adlar, const std::function<bool(const QString &)> &var)
{
    QStringList eksik;
    for (const auto &[ad, dosyalar] : adlar)
        if (!var(ad)) {
            QStringList d(dosyalar.begin(), dosyalar.end());
            d.sort();
            eksik << QStringLiteral("\"%1\" (%2)").arg(ad, d.join(QStringLiteral(", ")));
        }
    return eksik.join(QLatin1Char('\n'));
}

} // namespace

class KaynakAdlariTest : public QObject
{
    Q_OBJECT

    std::vector<kaynak::Dosya> dosyalar;

private slots:
    void initTestCase()
    {
        const QString kok = kaynakKoku();
        QVERIFY2(!kok.isEmpty(), "QEV_KAYNAK_DIZINI names no source tree");
        dosyalar = kaynak::uygulamaKaynaklari(kok);
        QVERIFY(dosyalar.size() > 100);
    }

    // The reading itself on a small source: direct calls, a helper, a helper of a helper,
    // a lambda, a ?: of literals, a list walked into the call; a comment, a definition, a
    // call with no literal and a helper of another file give nothing.
    void okumaKurallari()
    {
        const std::vector<kaynak::Dosya> ornek = {
            {"a.cpp", kaynak::yorumsuz(QStringLiteral(R"X(
                QLabel *etiket(const char *ad, const QString &anahtar) { return new QLabel(Static::getLangData(anahtar)); }
                QLabel *baslik(const char *anahtar) { return etiket("b", QString::fromUtf8(anahtar)); }
                void kur() {
                    etiket("x", QStringLiteral("bir"));
                    baslik("iki");
                    // etiket("x", "yorumda");
                    Static::getLangData(acik ? QStringLiteral("uc") : QStringLiteral("dort"));
                    Static::getLangData(degisken);
                    auto yazi = [](const char *k) { return Static::getLangData(k); };
                    yazi("bes");
                    QwEkranIkonu::ikon(QStringLiteral("simge"));
                    QStringList anahtar;
                    anahtar = {QStringLiteral("alti"), QStringLiteral("yedi")};
                    for (const QString &a : anahtar)
                        m << Static::getLangData(a);
                }
            )X"))},
            {"b.cpp", kaynak::yorumsuz(QStringLiteral(R"X(
                void baska() { etiket("y", "baska_dosyada"); }
            )X"))},
        };
        const auto adlar = kaynak::Izleyici(ornek, {QStringLiteral("Static::getLangData")}).adlar();
        QStringList bulunan;
        for (const auto &[ad, d] : adlar)
            bulunan << ad;
        QCOMPARE(bulunan, (QStringList{"alti", "bes", "bir", "dort", "iki", "uc", "yedi"}));
    }

    void herCeviriAnahtariVar()
    {
        const Json tr = ceviriHaritasi(":/assets/i18n/tr.json"), en = ceviriHaritasi(":/assets/i18n/en.json");
        QVERIFY(tr.is_object() && en.is_object());
        const auto adlar = kaynak::Izleyici(dosyalar, {QStringLiteral("getLangData")}).adlar();
        QVERIFY2(adlar.size() > 300, qPrintable(QString::number(adlar.size())));
        const QString eksik = eksikler(adlar, [&](const QString &k) {
            return tr.contains(toStd(k)) && en.contains(toStd(k));
        });
        QVERIFY2(eksik.isEmpty(), qPrintable(eksik));
    }

    void herSimgeVar()
    {
        const auto adlar = kaynak::Izleyici(dosyalar, {QStringLiteral("QwEkranIkonu::ikon")}).adlar();
        QVERIFY2(adlar.size() > 50, qPrintable(QString::number(adlar.size())));
        const QString eksik = eksikler(adlar, [](const QString &ad) { return QwEkranIkonu::bilinir(ad); });
        QVERIFY2(eksik.isEmpty(), qPrintable(eksik));
    }
};

QEV_TEST_CLASS(KaynakAdlariTest)
#include "kaynakadlaritest.moc"
