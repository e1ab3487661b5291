#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "screensfixture.h"
#include "ui/qwekranikonu.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

using namespace ekran;

namespace {

// Every screen of the route table opens with the arguments of a small sample company: a
// customer, an item, a document line and header, a dynamic page, for the screens that are
// about one.
Json ornekArgumanlar()
{
    const Json cari{{"LOGICALREF", 7},  {"CODE", "M-7"}, {"DEFINITION_", "Deneme Gıda"}, {"DEBIT", 100.0},
                    {"CREDIT", 20.0},   {"CITY", "İzmir"}, {"TOWN", "Konak"},          {"ACTIVE", 0}};
    const Json stok{{"LOGICALREF", 11}, {"CODE", "SU-05"}, {"NAME", "Su 0,5 L"}, {"UNITSETREF", 1}};
    const Json satir{{"STOCKREF", 11}, {"STOCK_CODE", "SU-05"}, {"STOCK_NAME", "Su 0,5 L"}, {"UOMREF", 1},
                     {"CLIENTREF", 7},  {"AMOUNT", 2.0},        {"PRICE", 10.0},            {"VAT", 18.0}};
    const Json belge{{"PK_ID", 1},     {"M_TYPE", 1},     {"TRCODE", 1},   {"FICHENO", "S-1"}, {"CLIENTREF", 7},
                     {"DEFINITION_", "Deneme Gıda"},     {"IS_SYNC", 0},  {"NETTOTAL", 23.6}};
    const Json sayfa{{"ID", 1}, {"PAGE_NAME", "Deneme"}, {"PARENT_ID", 0}, {"QUERY_LIST", Json::array()}};
    return Json{{"cari", cari},   {"stok", stok},   {"tur", 1},       {"mod", 0},          {"tab", 0},
                {"kart", cari},   {"satir", satir}, {"belge", belge}, {"kayit", belge},    {"siparis", belge},
                {"sayfa", sayfa}, {"liste", Json::array()},          {"satirlar", Json::array()}};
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
        // A warehouse of the user's, for the screens that close without one.
        QVERIFY(satirEkle("M_WAREHOUSE", Json{{"NR", 0}, {"NAME", "Merkez"}}));
        // The cash-sale customer, for the point of sale, which closes without one.
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 506}, {"CODE", "120.506"},
                                          {"DEFINITION_", "Peşin Satış Müşterisi"}, {"ACCEPTEINV", 0}}));
        Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"] = 506;
        const Json argumanlar = ornekArgumanlar();
        QStringList eksik, acilmayan, kapanan;
        for (const auto &[ad, kurucu] : QwSayfaTablosu::kurucular()) {
            QWidget *sayfa = kurucu(argumanlar);
            if (!sayfa) {
                acilmayan << ad;
                continue;
            }
            QPointer<QWidget> izle(sayfa);
            o.goster(sayfa);
            QTest::qWait(30);
            if (!izle) {
                kapanan << ad;
                o.nav.reset();
                continue;
            }
            for (const QString &b : ipucusuzButonlar(sayfa))
                eksik << ad + QStringLiteral(": ") + b;
            o.nav.reset();
            // What the screen left for later (a reply, a timer) runs with the screen gone.
            QTest::qWait(10);
        }
        QVERIFY2(acilmayan.isEmpty(), qPrintable(acilmayan.join(QLatin1Char(' '))));
        QVERIFY2(kapanan.isEmpty(), qPrintable(QStringLiteral("closed at once: ") + kapanan.join(QLatin1Char(' '))));
        QVERIFY2(eksik.isEmpty(), qPrintable(eksik.join(QLatin1Char('\n'))));
        QVERIFY2(QwEkranIkonu::bilinmeyenler().isEmpty(), qPrintable(QwEkranIkonu::bilinmeyenler().join(", ")));
    }

    // Tab walks a form's fields as they are read: from the first field every press goes to
    // a field not above the last one (on the same line, one to its right), and the walk
    // comes back to the first field having met every field once.
    void formsTabInReadingOrder_data()
    {
        QTest::addColumn<QString>("sayfa");
        for (const char *ad : {"GirisPage", "MusteriYonetimPage", "StokEkleGuncellePage", "MusteriTahsilatOdemePage",
                               "FaturaFisKalemDetayPage"})
            QTest::newRow(ad) << QString::fromLatin1(ad);
    }
    void formsTabInReadingOrder()
    {
        QFETCH(QString, sayfa);
        QevTestDialogService dialoglar;
        Json argumanlar = ornekArgumanlar();
        if (sayfa == QLatin1String("StokEkleGuncellePage"))
            argumanlar.erase("stok"); // a new item: its form opens without the server's card
        QWidget *form = QwSayfaTablosu::sayfa(sayfa, argumanlar);
        QVERIFY(form);
        o.goster(form);
        form->window()->resize(1024, 760);
        QTest::qWait(50);
        QVERIFY(QTest::qWaitForWindowActive(form->window()));
        const auto yeri = [form](QWidget *w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
        const auto girdiler = [form] {
            QList<QWidget *> l;
            for (QWidget *w : form->findChildren<QWidget *>()) {
                const bool girdi = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                                   qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w) ||
                                   qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QCheckBox *>(w);
                if (girdi && w->isVisibleTo(form) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                    !w->focusProxy())
                    l << w;
            }
            return l;
        };
        // A form whose fields wait for its data opens them a moment later.
        QTRY_VERIFY(girdiler().size() >= 2);
        const QList<QWidget *> alanlar = girdiler();
        QVERIFY2(alanlar.size() >= 2, qPrintable(QString::number(alanlar.size())));
        QWidget *ilk = *std::min_element(alanlar.begin(), alanlar.end(), [&](QWidget *a, QWidget *b) {
            const QRect ra = yeri(a), rb = yeri(b);
            return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
        });
        ilk->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), ilk);
        QList<QWidget *> gezilen{ilk};
        QStringList sira{ilk->objectName()};
        for (int i = 0; i < 4 * int(form->findChildren<QWidget *>().size()); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *odak = QApplication::focusWidget();
            QVERIFY2(odak && form->isAncestorOf(odak), qPrintable(sira.join(QLatin1String(" > "))));
            if (odak == ilk)
                break;
            if (!alanlar.contains(odak))
                continue; // a button between the fields
            QVERIFY2(!gezilen.contains(odak), qPrintable(sira.join(QLatin1String(" > "))));
            const QRect once = yeri(gezilen.last()), simdi = yeri(odak);
            const bool ayniSatir = std::abs(simdi.center().y() - once.center().y()) <= 8;
            sira << odak->objectName() + QStringLiteral("@%1,%2").arg(simdi.left()).arg(simdi.top());
            QVERIFY2(ayniSatir ? simdi.left() > once.left() : simdi.top() >= once.top() - 4,
                     qPrintable(sira.join(QLatin1String(" > "))));
            gezilen << odak;
        }
        QCOMPARE(QApplication::focusWidget(), ilk);
        QCOMPARE(gezilen.size(), alanlar.size());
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
