// The server route on the real web view: the route map page reports it is ready, takes
// the appointments as one JSON text and shows a marker for each one with a position.
#include "../visits/visitsfixture.h"
#include "../webview/webfixture.h"
#include "classes/static.h"
#include "pages/rota/lumarrotapage.h"
#include "qevtestregistry.h"

using namespace ziyaret;

class RotaHaritasiTest : public QObject
{
    Q_OBJECT
    ZiyaretOrtami a;

private Q_SLOTS:
    void init() { QVERIFY(a.ac()); }
    void cleanup() { a.kapat(); }

    void appointmentsBecomeMarkers()
    {
        WEB_MOTORU_GEREKLI();
        const auto randevu = [](int id, const Json &veri) {
            return Json{{"ID", id}, {"APPOINTMENT_ID", id}, {"CLCARD_ID", 500 + id}, {"DEFINITION_", "<b>Cari</b> ');x(//"},
                        {"Subject", "Ziyaret"}, {"ORDER_NR", id}, {"JsonData", veri.is_null() ? veri : Json(veri.dump())},
                        {"ResourceID", 7}};
        };
        QVERIFY(BaseRepository("M_CLCARD_ROUTE").bulkInsert(std::vector<Json>{
            randevu(1, Json{{"LAT", 41.01}, {"LNG", 28.97}}), randevu(2, Json{{"coords", {39.92, 32.85}}}),
            randevu(3, Json{{"Not", "konumsuz"}}), randevu(4, Json())}));
        auto *p = new LumarRotaPage;
        [[maybe_unused]] auto t = a.nav().push(p);
        WebViewController *d = p->webGorunum()->denetleyici();
        QVERIFY(d);
        // Ready, the page asks for the list; two of the three appointments with data have a point.
        const auto sayi = [d] { return QCoro::waitFor(d->runJavascriptReturningResult(QStringLiteral("String(markerSayisi())"))); };
        QTRY_COMPARE_WITH_TIMEOUT(sayi(), QStringLiteral("2"), webtest::bekleme);
        QCOMPARE(QCoro::waitFor(d->runJavascriptReturningResult(QStringLiteral("String(typeof x)"))), QStringLiteral("undefined"));
    }
};

QEV_TEST_CLASS(RotaHaritasiTest)
#include "rotaharitasitest.moc"
