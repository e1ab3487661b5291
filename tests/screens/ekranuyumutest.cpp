#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "screensfixture.h"
#include "ui/qwekranikonu.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

using namespace ekran;

namespace {

// The screens that open on their own from the route table, with the arguments of a small
// sample company: a customer and an item for the screens that are about one.
Json ornekArgumanlar()
{
    const Json cari{{"LOGICALREF", 7},  {"CODE", "M-7"}, {"DEFINITION_", "Deneme Gıda"}, {"DEBIT", 100.0},
                    {"CREDIT", 20.0},   {"CITY", "İzmir"}, {"TOWN", "Konak"},          {"ACTIVE", 0}};
    const Json stok{{"LOGICALREF", 11}, {"CODE", "SU-05"}, {"NAME", "Su 0,5 L"}, {"UNITSETREF", 1}};
    return Json{{"cari", cari}, {"stok", stok}, {"tur", 1}, {"mod", 0}, {"tab", 0}};
}

// An icon-only button of the screen that says nothing of what it does.
QStringList ipucusuzButonlar(QWidget *ekran)
{
    QStringList l;
    for (QAbstractButton *b : ekran->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(ekran) || b->icon().isNull() || !b->text().trimmed().isEmpty())
            continue;
        if (qobject_cast<QTabBar *>(b->parentWidget())) // a tab bar's own scroll arrows
            continue;
        if (b->toolTip().trimmed().isEmpty())
            l << (b->objectName().isEmpty() ? QString::fromLatin1(b->metaObject()->className()) : b->objectName());
    }
    return l;
}

} // namespace

// Every screen of the route table, shown as a user first sees it: an icon-only button
// says in the user's language what it does, and no icon the code names is missing from
// the icon set (it would stand as the generic page icon).
class EkranUyumuTest : public QObject
{
    Q_OBJECT
    Ortam o;

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(o.servisSec());
        QVERIFY(Ortam::kullaniciGir(Json{{"LOGICALREF", 1}, {"CODE", "P1"}, {"DEFINITION_", "Deneme Personel"},
                                         {"WAREHOUSE_REF", 0}}));
    }
    void cleanup() { o.kapat(); }

    void iconOnlyButtonsSayWhatTheyDo()
    {
        QevTestDialogService dialoglar;
        const Json argumanlar = ornekArgumanlar();
        // The screens whose icon buttons have been given their words so far.
        const QStringList gozdenGecen{QStringLiteral("AnasayfaPage"), QStringLiteral("FaturaFisIslemleriPage"),
                                      QStringLiteral("StokListePage"), QStringLiteral("SyncPage"),
                                      QStringLiteral("YaziciTasarimlariPage"),
                                      QStringLiteral("MusteriDetayPage")};
        QStringList eksik;
        int acilan = 0;
        for (const auto &[ad, kurucu] : QwSayfaTablosu::kurucular()) {
            if (!gozdenGecen.contains(ad))
                continue;
            QWidget *sayfa = kurucu(argumanlar);
            if (!sayfa)
                continue; // a screen that needs arguments of another kind
            ++acilan;
            o.goster(sayfa);
            QTest::qWait(30);
            for (const QString &b : ipucusuzButonlar(sayfa))
                eksik << ad + QStringLiteral(": ") + b;
            o.nav.reset();
        }
        QCOMPARE(acilan, int(gozdenGecen.size()));
        QVERIFY2(eksik.isEmpty(), qPrintable(eksik.join(QLatin1Char('\n'))));
        QVERIFY2(QwEkranIkonu::bilinmeyenler().isEmpty(), qPrintable(QwEkranIkonu::bilinmeyenler().join(", ")));
    }

    // The names the source gives the icon call as they stand, screens not opened above
    // included: each is a drawing of ours or a file of the icon set.
    void everyIconNamedInTheSourceExists()
    {
        // (Plain literals: the meta-object compiler reads this file too.)
        const QString ad = QStringLiteral("\"([a-z0-9_]+)\"");
        const QRegularExpression cagri(QStringLiteral("QwEkranIkonu::ikon\\(\\s*(?:[a-z]+\\s*\\?\\s*)?QStringLiteral\\(")
                                       + ad + QStringLiteral("\\)(?:\\s*:\\s*QStringLiteral\\(") + ad
                                       + QStringLiteral("\\))?"));
        // The page's own helpers: ikonButonu(QStringLiteral("nesneAdi"), QStringLiteral("ikon"), ...).
        const QRegularExpression yardimci(
            QStringLiteral("(?:ikonButonu|ikonDugmesi|panelButonu)\\(\\s*QStringLiteral\\(\"[a-z]+[A-Z][A-Za-z0-9_%]*\"\\),\\s*"
                           "(?:QString\\(\\),\\s*|QStringLiteral\\(\"[^\"]*\"\\),\\s*)?QStringLiteral\\(")
            + ad + QStringLiteral("\\)"));
        QVERIFY(cagri.isValid() && yardimci.isValid());
        const QString kaynaklar = qEnvironmentVariable("QEV_KAYNAK_DIZINI");
        QVERIFY2(QFileInfo::exists(kaynaklar + QStringLiteral("/app")), "QEV_KAYNAK_DIZINI names no source tree");
        QStringList eksik;
        int adlar = 0;
        QDirIterator it(kaynaklar + QStringLiteral("/app"), {QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString kaynak = QString::fromUtf8(f.readAll());
            for (const QRegularExpression *re : {&cagri, &yardimci}) {
                for (auto m = re->globalMatch(kaynak); m.hasNext();) {
                    const auto e = m.next();
                    for (int i = 1; i <= e.lastCapturedIndex(); ++i) {
                        const QString isim = e.captured(i);
                        if (isim.isEmpty())
                            continue;
                        ++adlar;
                        if (!QwEkranIkonu::bilinir(isim))
                            eksik << QFileInfo(f.fileName()).fileName() + QStringLiteral(": ") + isim;
                    }
                }
            }
        }
        QVERIFY2(adlar > 100, qPrintable(QString::number(adlar)));
        eksik.removeDuplicates();
        QVERIFY2(eksik.isEmpty(), qPrintable(eksik.join(QLatin1Char('\n'))));
    }
};

QEV_TEST_CLASS(EkranUyumuTest)
#include "ekranuyumutest.moc"
