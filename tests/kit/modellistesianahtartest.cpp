// A painted list told its content by one key a row changes only the rows whose keys
// changed: a line added in one place is inserted there, a changed line is repainted
// alone, and the rows around it are neither reset nor laid out anew.
#include "qevtestregistry.h"
#include "ui/qwmodellistesi.h"

#include <QAbstractItemModel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// The area of the viewport's paints since the last look.
class BoyaSayaci : public QObject
{
public:
    QRegion boyanan;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            boyanan += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

class ModelListesiAnahtarTest : public QObject
{
    Q_OBJECT

    static std::vector<size_t> anahtarlar(const QString &s)
    {
        std::vector<size_t> a;
        for (const QChar c : s)
            a.push_back(size_t(c.unicode()));
        return a;
    }

private Q_SLOTS:
    void yalnizDegisenSatirlar_data()
    {
        QTest::addColumn<QString>("once");
        QTest::addColumn<QString>("sonra");
        // What the model must say: a reset, rows put in or taken out (first, count) and
        // rows changed (first, last); -1 where none.
        QTest::addColumn<bool>("sifirlama");
        QTest::addColumn<int>("eklenenIlk");
        QTest::addColumn<int>("eklenenAdet");
        QTest::addColumn<int>("cikanIlk");
        QTest::addColumn<int>("cikanAdet");
        QTest::addColumn<int>("degisenIlk");
        QTest::addColumn<int>("degisenSon");
        QTest::newRow("nothing changed") << "abcde" << "abcde" << false << -1 << 0 << -1 << 0 << -1 << -1;
        QTest::newRow("a line added at the end") << "abcde" << "abcdef" << false << 5 << 1 << -1 << 0 << -1 << -1;
        QTest::newRow("a line added at the top") << "abcde" << "xabcde" << false << 0 << 1 << -1 << 0 << -1 << -1;
        QTest::newRow("a line added in the middle") << "abcde" << "abXcde" << false << 2 << 1 << -1 << 0 << -1 << -1;
        QTest::newRow("one line changed") << "abcde" << "abXde" << false << -1 << 0 << -1 << 0 << 2 << 2;
        QTest::newRow("a line dropped") << "abcde" << "abde" << false << -1 << 0 << 2 << 1 << -1 << -1;
        QTest::newRow("a line changed and one added beside it") << "abcde" << "abXYde" << false << 3 << 1 << -1 << 0 << 2 << 2;
        QTest::newRow("all lines dropped") << "abc" << "" << false << -1 << 0 << 0 << 3 << -1 << -1;
        QTest::newRow("from empty") << "" << "ab" << false << 0 << 2 << -1 << 0 << -1 << -1;
    }
    void yalnizDegisenSatirlar()
    {
        QFETCH(QString, once);
        QFETCH(QString, sonra);
        QFETCH(bool, sifirlama);
        QFETCH(int, eklenenIlk);
        QFETCH(int, eklenenAdet);
        QFETCH(int, cikanIlk);
        QFETCH(int, cikanAdet);
        QFETCH(int, degisenIlk);
        QFETCH(int, degisenSon);
        QWidget ust;
        QwModelListesi::Secenekler s;
        int cizilen = 0;
        s.ciz = [&](QPainter &, const QRect &, int) { ++cizilen; };
        s.yukseklik = [](int, int) { return 40; };
        auto *l = new QwModelListesi(std::move(s), &ust);
        l->setGeometry(0, 0, 200, 600);
        l->setSatirAnahtarlari(anahtarlar(once));
        QCOMPARE(l->satirSayisi(), int(once.size()));
        QAbstractItemModel *m = l->model();
        QSignalSpy reset(m, &QAbstractItemModel::modelReset);
        QSignalSpy ekle(m, &QAbstractItemModel::rowsInserted);
        QSignalSpy cik(m, &QAbstractItemModel::rowsRemoved);
        QSignalSpy degis(m, &QAbstractItemModel::dataChanged);
        l->setSatirAnahtarlari(anahtarlar(sonra));
        QCOMPARE(l->satirSayisi(), int(sonra.size()));
        QCOMPARE(reset.size() > 0, sifirlama);
        QCOMPARE(ekle.size(), eklenenAdet ? 1 : 0);
        if (eklenenAdet) {
            QCOMPARE(ekle[0][1].toInt(), eklenenIlk);
            QCOMPARE(ekle[0][2].toInt() - ekle[0][1].toInt() + 1, eklenenAdet);
        }
        QCOMPARE(cik.size(), cikanAdet ? 1 : 0);
        if (cikanAdet) {
            QCOMPARE(cik[0][1].toInt(), cikanIlk);
            QCOMPARE(cik[0][2].toInt() - cik[0][1].toInt() + 1, cikanAdet);
        }
        QCOMPARE(degis.size(), degisenIlk >= 0 ? 1 : 0);
        if (degisenIlk >= 0) {
            QCOMPARE(degis[0][0].toModelIndex().row(), degisenIlk);
            QCOMPARE(degis[0][1].toModelIndex().row(), degisenSon);
        }
    }

    // A new content by count resets, and the keys given after it start anew.
    void sayiIleYeniIcerik()
    {
        QWidget ust;
        QwModelListesi::Secenekler s;
        s.yukseklik = [](int, int) { return 40; };
        auto *l = new QwModelListesi(std::move(s), &ust);
        l->setSatirAnahtarlari(anahtarlar(QStringLiteral("abc")));
        l->setSatirSayisi(5);
        QSignalSpy reset(l->model(), &QAbstractItemModel::modelReset);
        l->setSatirAnahtarlari(anahtarlar(QStringLiteral("abcd")));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(l->satirSayisi(), 4);
    }

    // An open side closes when its row changes and stays when another row does.
    void acikTaraf()
    {
        QWidget ust;
        QwModelListesi::Secenekler s;
        s.yukseklik = [](int, int) { return 40; };
        s.eylemler = [](int, bool) { return QList<QwSlidableAction>{QwSlidableAction{QStringLiteral("sil"), QStringLiteral("Sil"), {}, Qt::red}}; };
        s.onButton = [](int, const QString &) {};
        auto *l = new QwModelListesi(std::move(s), &ust);
        l->setGeometry(0, 0, 200, 600);
        ust.show();
        l->setSatirAnahtarlari(anahtarlar(QStringLiteral("abcde")));
        l->ac(1, QwModelListesi::Taraf::Son);
        QCOMPARE(l->acikSatir(), 1);
        l->setSatirAnahtarlari(anahtarlar(QStringLiteral("abcdX")));
        QCOMPARE(l->acikSatir(), 1);
        l->setSatirAnahtarlari(anahtarlar(QStringLiteral("aYcdX")));
        QCOMPARE(l->acikSatir(), -1);
    }
    // A row changed in place is painted again alone: one out of view paints nothing, one
    // in view its own rectangle. A row that grows pushes the rows after it down, and they
    // are painted where they now stand.
    void yerindeDegisenSatirBoyanir()
    {
        QWidget ust;
        ust.resize(200, 200);
        QwModelListesi::Secenekler s;
        std::vector<int> yukseklik(20, 40);
        s.ciz = [](QPainter &, const QRect &, int) {};
        s.yukseklik = [&yukseklik](int i, int) { return yukseklik[size_t(i)]; };
        auto *l = new QwModelListesi(std::move(s), &ust);
        l->setGeometry(0, 0, 200, 200);
        ust.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ust));
        const QString once = QStringLiteral("abcdefghijklmnopqrst");
        l->setSatirAnahtarlari(anahtarlar(once));
        QTRY_COMPARE(l->satirAlani(19).top(), 19 * 40);
        BoyaSayaci sayac;
        l->viewport()->installEventFilter(&sayac);
        // The paints a change asks for come on the next turns of the event loop.
        const auto boyananlar = [&sayac] {
            QTest::qWait(50);
            const QRegion r = sayac.boyanan;
            sayac.boyanan = QRegion();
            return r;
        };
        boyananlar();

        QString sonra = once;
        sonra[15] = QLatin1Char('X');
        l->setSatirAnahtarlari(anahtarlar(sonra));
        QVERIFY2(boyananlar().isEmpty(), "a row out of view was painted");

        sonra[1] = QLatin1Char('Y');
        l->setSatirAnahtarlari(anahtarlar(sonra));
        QCOMPARE(boyananlar().boundingRect(), l->satirAlani(1));

        sayac.boyanan = QRegion();
        yukseklik[1] = 80;
        sonra[1] = QLatin1Char('Z');
        l->setSatirAnahtarlari(anahtarlar(sonra));
        QTRY_COMPARE(l->satirAlani(2).top(), 120);
        QTRY_VERIFY(sayac.boyanan.contains(l->satirAlani(2)));
        QCOMPARE(l->satirAlani(1).height(), 80);

        // Scrolled, then resized: a row changed in place is painted where it stands now,
        // and one that went out of view paints nothing.
        for (const auto &[kaydir, genislik] : {std::pair{100, 200}, std::pair{100, 160}}) {
            l->verticalScrollBar()->setValue(kaydir);
            l->setGeometry(0, 0, genislik, 200);
            QTRY_COMPARE(l->width(), genislik);
            QTRY_COMPARE(l->satirAlani(4).width(), l->viewport()->width());
            boyananlar();
            sonra[4] = sonra[4] == QLatin1Char('V') ? QLatin1Char('W') : QLatin1Char('V');
            l->setSatirAnahtarlari(anahtarlar(sonra));
            QCOMPARE(boyananlar().boundingRect(), l->satirAlani(4).intersected(l->viewport()->rect()));
            QCOMPARE(l->satirAlani(4).top(), 40 + 80 + 2 * 40 - kaydir);
        }
        sonra[0] = QLatin1Char('U');
        l->setSatirAnahtarlari(anahtarlar(sonra));
        QVERIFY2(boyananlar().isEmpty(), "a row scrolled out of view was painted");
    }
};

QEV_TEST_CLASS(ModelListesiAnahtarTest)
#include "modellistesianahtartest.moc"
