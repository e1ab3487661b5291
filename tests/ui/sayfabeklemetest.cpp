// The wait on a pushed page: it ends with what the page was closed with, and with no result
// however else the page goes (deleted by its owner, by itself, or with the navigator).
#include "qevtestregistry.h"
#include "ui/qwnavigator.h"

#include <QPointer>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// Pushes the page and keeps what its wait ends with.
struct SayfaBekleyen
{
    std::shared_ptr<std::optional<Json>> sonuc = std::make_shared<std::optional<Json>>();
    QCoro::Task<void> gorev;

    SayfaBekleyen(QwNavigator *n, QWidget *sayfa) : gorev(bekle(n, sayfa, sonuc)) {}
    static QCoro::Task<void> bekle(QwNavigator *n, QWidget *sayfa, std::shared_ptr<std::optional<Json>> s)
    {
        Json r = co_await n->push(sayfa);
        *s = std::move(r);
    }
};

} // namespace

class SayfaBeklemeTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QwNavigator> nav;

private Q_SLOTS:
    void init()
    {
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(new QWidget);
        nav->resize(320, 480);
        nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(nav.get()));
    }
    void cleanup()
    {
        nav.reset();
        // The waits ended by the navigator's going resume from the event queue.
        QCoreApplication::processEvents();
    }

    void waitEndsHoweverThePageGoes_data()
    {
        QTest::addColumn<QString>("nasil");
        QTest::addColumn<QString>("beklenen"); // the result's JSON text
        QTest::newRow("closed with a result") << "pop" << R"({"a":1})";
        QTest::newRow("deleted by its owner") << "delete" << "null";
        QTest::newRow("deletes itself later") << "deleteLater" << "null";
        QTest::newRow("with the navigator") << "navigator" << "null";
    }
    void waitEndsHoweverThePageGoes()
    {
        QFETCH(QString, nasil);
        QFETCH(QString, beklenen);
        QPointer<QWidget> sayfa(new QWidget);
        SayfaBekleyen b(nav.get(), sayfa);
        QCoreApplication::processEvents();
        QCOMPARE(nav->topPage(), sayfa.data());
        QVERIFY(!b.sonuc->has_value());

        if (nasil == "pop")
            QVERIFY(nav->pop(Json{{"a", 1}}));
        else if (nasil == "delete")
            delete sayfa.data();
        else if (nasil == "deleteLater")
            sayfa->deleteLater();
        else
            nav.reset();

        QTRY_VERIFY(b.sonuc->has_value());
        QCOMPARE(QString::fromStdString(b.sonuc->value().dump()), beklenen);
        QTRY_VERIFY(sayfa.isNull());
        if (nav) {
            QCOMPARE(nav->pageCount(), 1);
            QVERIFY(nav->topPage() != nullptr);
            QVERIFY(nav->topPage()->isVisible());
        }
    }
};

QEV_TEST_CLASS(SayfaBeklemeTest)
#include "sayfabeklemetest.moc"
