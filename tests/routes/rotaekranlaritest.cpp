// The route screens: the entry's choice, the ERP route's day steps, its order and the
// amounts shown; the server route's download, clearing, end-of-day page and the map
// list handed to the map page only once it is ready.
#include "sahteweb.h"
#include "basma.h"
#include "../visits/visitsfixture.h"
#include "classes/ortak.h"
#include "classes/qevalansifreleyici.h"
#include "qevtestenvironment.h"
#include "classes/static.h"
#include "pages/musteri/musterilistepage.h"
#include "pages/rota/logorotapage.h"
#include "pages/rota/lumarrotapage.h"
#include "pages/rota/rotaback.h"
#include "pages/rota/rotacarilistesi.h"
#include "pages/rota/rotapage.h"
#include "platform/webview.h"
#include "qevtestregistry.h"
#include "ui/qwwebgorunum.h"

#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>

using namespace ziyaret;

namespace {

const QString kLogGetir = QStringLiteral("/api/belge/LogKayitGetir");
const QString kRotaListesi = QStringLiteral("/api/Kullanici/KullaniciRotaCariListesi");

// A text that would break out of a quoted script argument or a script element.
const char *const kKotu = "\x27);alert(1);\x2f\x2f</script>";

// An appointment's data as the server stores it: a JSON object as text.
Json veri(const Json &nesne) { return Json(nesne.dump()); }

// Qt counts weekdays from Monday as 1 to Sunday as 7, so Monday gives 1, Wednesday 4 and Sunday
// 64. All seven bits together make 127, used below for customers visited every day.
int gunBiti(const QDate &d) { return 1 << (d.dayOfWeek() - 1); }

// Returns an empty list while the page has no list yet, so a polling comparison can call this
// before the first load has finished.
QStringList unvanlar(LogoRotaPage *p)
{
    QStringList s;
    if (p->liste())
        for (int i = 0; i < p->liste()->sayi(); ++i)
            s << p->liste()->satir(i).unvan;
    return s;
}

// The marker text keeps a missing label distinct from a label that is present but empty.
QString metin(QWidget *p, const char *ad)
{
    auto *l = p->findChild<QLabel *>(QString::fromLatin1(ad));
    return l ? l->text() : QStringLiteral("<yok>");
}

// Every ID is derived with its own offset: 5 gives appointment 105 and customer 505. A mix-up of
// columns therefore shows as a wrong number.
Json randevu(int id, const Json &jsonData)
{
    return Json{{"ID", id},           {"APPOINTMENT_ID", 100 + id}, {"CLCARD_ID", 500 + id},
                {"DEFINITION_", "Cari " + std::to_string(id)}, {"SPECODE2", ""}, {"Subject", "Ziyaret"},
                {"ORDER_NR", id},     {"JsonData", jsonData},    {"ResourceID", 7}};
}

} // namespace

// RotaPage chooses between two screens: LogoRotaPage, which lists customers by weekday, and
// LumarRotaPage, which puts downloaded appointments on a map. Both work asynchronously, so the
// tests wait on the counters yuklenen() and indirilen() before they look at results. Settings and
// the installed web view are shared by the process and must be undone after each test.
class RotaEkranlariTest : public QObject
{
    Q_OBJECT
    ZiyaretOrtami a;

    template <class T>
    T *ac()
    {
        auto *p = new T;
        // The push is not awaited. Its task is held only until this function returns, and callers
        // wait for the page's own signs of completion.
        [[maybe_unused]] auto t = a.nav().push(p);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(a.ac());
        // Opening the ERP route asks for logged visits, so an accepted, empty answer is provided
        // for tests that do not care about them.
        a.sv().setDefault(kLogGetir, zarf(1, Json::array()));
    }
    void cleanup()
    {
        // Erasing the keys, rather than setting them to some value, restores the state of having
        // no setting, which the order test depends on.
        Static::ayarlarJsonSistem().erase("ROTA_SIRALAMA_TURU");
        Static::ayarlarJsonSistem().erase("GELISMIS_ROTA_KULLAN");
        Static::ayarlarJsonSistem().erase("MUSTERI_EKRANINDA_VADE_GECEN_BAKIYE_GOSTER");
        // Some tests install their own web view; the desktop one is put back so that later tests
        // do not inherit it.
        Platform::install<WebView>(WebView::desktopDefault());
        a.kapat();
    }

    // The entry shows the ERP route for today; two steps back show the day two days before.
    void erpRouteStepsByDay()
    {
        const QDate bugun = QDate::currentDate();
        // Two days apart always means two different weekdays, so the customers "Bugün" and
        // "Önceki" can never appear on the same day.
        const QDate once = bugun.addDays(-2);
        QVERIFY(CariOrtami::kart({{"LOGICALREF", 1}, {"CODE", "C1"}, {"DEFINITION_", "Her gün"}, {"ACTIVE", 0}, {"ORDDAY", 127}}));
        QVERIFY(CariOrtami::kart({{"LOGICALREF", 2}, {"CODE", "C2"}, {"DEFINITION_", "Bugün"}, {"ACTIVE", 0}, {"ORDDAY", gunBiti(bugun)}}));
        QVERIFY(CariOrtami::kart({{"LOGICALREF", 3}, {"CODE", "C3"}, {"DEFINITION_", "Önceki"}, {"ACTIVE", 0}, {"ORDDAY", gunBiti(once)}}));
        // This customer has all weekday bits set and is left out only because ACTIVE is 1; active
        // customers carry 0.
        QVERIFY(CariOrtami::kart({{"LOGICALREF", 4}, {"CODE", "C4"}, {"DEFINITION_", "Pasif"}, {"ACTIVE", 1}, {"ORDDAY", 127}}));

        auto *giris = ac<RotaPage>();
        auto *p = qobject_cast<LogoRotaPage *>(giris->icerik());
        QVERIFY(p);
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Logo Rotası"));
        QTRY_COMPARE(p->yuklenen(), 1);
        QCOMPARE(metin(p, "gunAdi"), Ortak::dayGetStringName(QDateTime::currentDateTime()));
        QCOMPARE(metin(p, "tarih"), bugun.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(unvanlar(p), (QStringList{"Her gün", "Bugün"}));

        auto *geri = p->findChild<QToolButton *>(QStringLiteral("oncekiGun"));
        // The button is pressed twice without waiting in between, so the second step begins while
        // the first may still be loading.
        QCOMPARE(Basma::bas(geri), QString());
        QCOMPARE(Basma::bas(geri), QString());
        QTRY_COMPARE(p->yuklenen(), 2); // the first step's answer is overtaken and dropped
        QCOMPARE(p->gun().date(), once);
        QCOMPARE(metin(p, "tarih"), once.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(metin(p, "gunAdi"), Ortak::dayGetStringName(QDateTime(once, QTime(12, 0))));
        QCOMPARE(unvanlar(p), (QStringList{"Her gün", "Önceki"}));
        // Each step asks the server for the visits of the four weeks before its day.
        QCOMPARE(a.sv().requestsTo(kLogGetir).size(), 3);
        QCOMPARE(a.sv().requestsTo(kLogGetir).last().field("tur"), QStringLiteral("2"));
        // A picture is saved only when the environment variable names a folder; a normal run skips
        // this.
        if (const QString klasor = qEnvironmentVariable("QEV_EKRAN_GORUNTULERI"); !klasor.isEmpty())
            QVERIFY(a.nav().grab().save(klasor + QStringLiteral("/LogoRotaPage.png")));
    }

    // Enciphered customer fields: the day's route shows the titles as a person reads them,
    // and no label of the page holds cipher text.
    void erpRouteShowsDecipheredTitles()
    {
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        // A failed check returns from the function early, and cleanup does not touch this setting,
        // so the guard switches it off on every way out.
        auto geriAl = qScopeGuard([] { Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false; });
        // The keys have to be written before the cipher is created from them on the next line.
        QVERIFY(QevTestEnvironment::dagitimYaz(QevTestEnvironment::testAnahtarlari()));
        const QevAlanSifreleyici sifreleyici = QevAlanSifreleyici::cihazSifreleyici();
        const QString alfa = sifreleyici.sifrele(QStringLiteral("Alfa Gıda"));
        const QString beta = sifreleyici.sifrele(QStringLiteral("Beta Büfe"));
        // Confirms that enciphering really changed the text. If it had not, finding readable
        // titles later would prove nothing.
        QVERIFY(!alfa.isEmpty() && alfa != QStringLiteral("Alfa Gıda"));
        QVERIFY(CariOrtami::kart({{"LOGICALREF", 1}, {"CODE", "C1"}, {"DEFINITION_", toStd(alfa)}, {"ACTIVE", 0}, {"ORDDAY", 127}}));
        QVERIFY(CariOrtami::kart({{"LOGICALREF", 2}, {"CODE", "C2"}, {"DEFINITION_", toStd(beta)}, {"ACTIVE", 0}, {"ORDDAY", 127}}));
        auto *p = ac<LogoRotaPage>();
        QTRY_COMPARE(p->yuklenen(), 1);
        QCOMPARE(unvanlar(p), (QStringList{"Alfa Gıda", "Beta Büfe"}));
        // Gives the event loop time to create the visible rows, so that their labels are included
        // in the scan below.
        QTest::qWait(50);
        for (const QLabel *l : p->findChildren<QLabel *>())
            QVERIFY2(!l->text().contains(alfa) && !l->text().contains(beta), qPrintable(l->text()));
    }

    // The three customers are stored as Gama (C3, b), Alfa (C1, c) and Beta (C2, a), so that table
    // order, code order and SPECODE2 order all differ. Choice 4 lists the codes downwards: C3, C2,
    // C1.
    void erpRouteOrder_data()
    {
        QTest::addColumn<Json>("ayar");     // ROTA_SIRALAMA_TURU, null: none
        QTest::addColumn<int>("kayitli");   // the stored sort choice, -1: none
        QTest::addColumn<QStringList>("sira");
        // Sorting by SPECODE2 gives a, b, c, that is Beta, Gama, Alfa. The stored choice 4 has no
        // influence here; it counts only when the setting is CODE.
        QTest::newRow("SPECODE2 as text, ascending") << Json("SPECODE2") << 4 << QStringList{"Beta", "Gama", "Alfa"};
        QTest::newRow("CODE takes the sort choice") << Json("CODE") << 4 << QStringList{"Gama", "Beta", "Alfa"};
        QTest::newRow("no setting is CODE") << Json() << 3 << QStringList{"Alfa", "Beta", "Gama"};
        QTest::newRow("CODE without a choice keeps the table order") << Json("CODE") << -1 << QStringList{"Gama", "Alfa", "Beta"};
        QTest::newRow("a name that is no column is CODE")
            << Json("CODE; DROP TABLE M_CLCARD") << 4 << QStringList{"Gama", "Beta", "Alfa"};
    }
    void erpRouteOrder()
    {
        QFETCH(Json, ayar);
        QFETCH(int, kayitli);
        QFETCH(QStringList, sira);
        // A null row leaves the setting absent instead of storing a null value, since absence is
        // the case being tested.
        if (!ayar.is_null())
            Static::ayarlarJsonSistem()["ROTA_SIRALAMA_TURU"] = ayar;
        if (kayitli > 0)
            QevLocalStorage().setSiralama(QStringLiteral("musteri"), kayitli);
        const Json gunler = 127;
        QVERIFY(CariOrtami::kart({{"LOGICALREF", 1}, {"CODE", "C3"}, {"DEFINITION_", "Gama"}, {"SPECODE2", "b"}, {"ACTIVE", 0}, {"ORDDAY", gunler}}));
        QVERIFY(CariOrtami::kart({{"LOGICALREF", 2}, {"CODE", "C1"}, {"DEFINITION_", "Alfa"}, {"SPECODE2", "c"}, {"ACTIVE", 0}, {"ORDDAY", gunler}}));
        QVERIFY(CariOrtami::kart({{"LOGICALREF", 3}, {"CODE", "C2"}, {"DEFINITION_", "Beta"}, {"SPECODE2", "a"}, {"ACTIVE", 0}, {"ORDDAY", gunler}}));
        auto *p = ac<LogoRotaPage>();
        QTRY_COMPARE(p->yuklenen(), 1);
        QCOMPARE(unvanlar(p), sira);
        QVERIFY(BaseRepository("M_CLCARD").getAll()->size() == 3);

        // The sort button re-orders by the chosen code and stores it for the customer list.
        a.dialog->cevapla(5);
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("siralaButonu"))), QString());
        QTRY_COMPARE(unvanlar(p), (QStringList{"Alfa", "Beta", "Gama"}));
        const auto secim = a.cagrilar("radio");
        QCOMPARE(secim.size(), size_t(1));
        QCOMPARE(secim[0].baslik, Static::getLangData("siralama"));
        QCOMPARE(QevLocalStorage().getSiralama(QStringLiteral("musteri")), std::optional<int>(5));
        // A newly built customer list starts with 5 as well, since both screens keep their choice
        // under the key "musteri".
        QCOMPARE(MusteriListePage(0).siralama(), 5);
        // A choice dismissed changes nothing.
        a.dialog->cevapla(-1);
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("siralaButonu"))), QString());
        // Waiting for the second dialog matters: the choice is 5 beforehand too, so checking it
        // earlier would pass even if the dialog had never been opened.
        QTRY_COMPARE(a.cagrilar("radio").size(), size_t(2));
        QCOMPARE(p->siralama(), 5);
    }

    // The balance is debit minus credit, 300 - 100 = 200, and the overdue amount is PAYTOTAL, 50.
    // The first row switches the overdue setting on without the right, showing that the right
    // outranks the setting.
    void amountsFollowTheRight_data()
    {
        QTest::addColumn<int>("hak");
        QTest::addColumn<bool>("vade");
        QTest::addColumn<QString>("bakiye");
        QTest::addColumn<QString>("vadeGecen");
        QTest::newRow("without the right no amounts") << 0 << true << "" << "";
        QTest::newRow("balance only") << 1 << false << QString(QStringLiteral("₺ ") + Ortak::formatMoney(200.0)) << "";
        QTest::newRow("balance and overdue") << 1 << true << QString(QStringLiteral("₺ ") + Ortak::formatMoney(200.0))
                                             << QString(QStringLiteral("₺ ") + Ortak::formatMoney(50.0));
    }
    void amountsFollowTheRight()
    {
        QFETCH(int, hak);
        QFETCH(bool, vade);
        QFETCH(QString, bakiye);
        QFETCH(QString, vadeGecen);
        // The right is put into the stored tree before the page opens, as the rows are filled with
        // finished texts during loading.
        QVERIFY(CariOrtami::agac(Json::object(), Json{{"CARI_BAKIYELERINI_GOREBILSIN", hak}}));
        Static::ayarlarJsonSistem()["MUSTERI_EKRANINDA_VADE_GECEN_BAKIYE_GOSTER"] = vade;
        QVERIFY(CariOrtami::kart({{"LOGICALREF", 1}, {"CODE", "C1"}, {"DEFINITION_", "Alfa"}, {"ACTIVE", 0}, {"ORDDAY", 127},
                                  {"DEBIT", 300.0}, {"CREDIT", 100.0}, {"PAYTOTAL", 50.0}}));
        auto *p = ac<LogoRotaPage>();
        QTRY_COMPARE(p->yuklenen(), 1);
        QVERIFY(p->liste());
        QCOMPARE(p->liste()->sayi(), 1);
        QCOMPARE(p->liste()->satir(0).unvan, QStringLiteral("Alfa"));
        QCOMPARE(p->liste()->satir(0).bakiye, bakiye);
        QCOMPARE(p->liste()->satir(0).vadeGecen, vadeGecen);
    }

    // The map list: every appointment with data, without the row limit, keys set over it.
    void mapListHoldsEveryAppointmentWithData()
    {
        std::vector<Json> satirlar;
        // The data carries its own ID of 999, which must lose against the appointment's real ID 1,
        // while the extra note is passed through.
        satirlar.push_back(randevu(1, veri({{"LAT", 41.0}, {"LNG", 29.0}, {"ID", 999}, {"Not", "kapı 2"}})));
        satirlar.push_back(randevu(2, Json()));
        // Text that is not valid JSON drops this one appointment without stopping the rest.
        satirlar.push_back(randevu(3, Json("bozuk {")));
        for (int i = 4; i <= 130; ++i)
            satirlar.push_back(randevu(i, veri({{"LAT", 40.0}, {"LNG", 30.0}})));
        QVERIFY(BaseRepository("M_CLCARD_ROUTE").bulkInsert(satirlar));
        RotaBack back;
        const Json liste = back.rotaListesiOlustur();
        // Of 130 appointments, number 2 has no data and number 3 has unreadable data, which leaves
        // 128. The next entry after ID 1 is therefore ID 4.
        QCOMPARE(liste.size(), size_t(128));
        QCOMPARE(liste[0], (Json{{"LAT", 41.0}, {"LNG", 29.0}, {"ID", 1}, {"Not", "kapı 2"}, {"RotaID", 101},
                                 {"CariID", 501}, {"CariUnvan", "Cari 1"}}));
        QCOMPARE(liste[1]["ID"], Json(4));
        QCOMPARE(liste.back()["ID"], Json(130));
    }

    // The server route: the list goes to the page only after "mapHazir", as the one
    // quoted argument of "addMarkerClickEvent"; the download replaces the rows, a failed
    // one keeps them.
    void serverRouteFeedsTheMapWhenReady()
    {
        // The web view must be installed before the page is created, because the page obtains it
        // while being built. This one records the HTML, the channels and the scripts it is given.
        auto web = std::make_shared<SahteWeb>();
        Platform::install<WebView>(web);
        Static::ayarlarJsonSistem()["GELISMIS_ROTA_KULLAN"] = true;
        QVERIFY(BaseRepository("M_CLCARD_ROUTE").bulkInsert(std::vector<Json>{randevu(1, veri({{"LAT", 41.0}, {"LNG", 29.0}}))}));
        const Json yeni = Json::array({randevu(5, veri({{"LAT", 1.5}, {"LNG", 2.5}, {"Not", kKotu}})),
                                       randevu(6, Json())});
        // Queued answers are used in order: the first press downloads two appointments, the second
        // meets a server error.
        a.sv().enqueue(kRotaListesi, zarf(1, yeni));
        a.sv().enqueue(kRotaListesi, RestReply::json(Json{{"Message", "hata"}}, 500));

        auto *giris = ac<RotaPage>();
        auto *p = qobject_cast<LumarRotaPage *>(giris->icerik());
        QVERIFY(p);
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Rota"));
        QVERIFY(web->son);
        QVERIFY(web->son->html.contains(QStringLiteral("addMarkerClickEvent")));
        QVERIFY(web->son->html.contains(QStringLiteral("harita-ayarlari")));
        QVERIFY(web->son->kanallar.count(QStringLiteral("mapHazir")));
        QCOMPARE(a.sv().requestsTo(kRotaListesi).size(), 0); // nothing is downloaded at start

        // Before the map is ready a download sends nothing.
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("senkronize"))), QString());
        QTRY_COMPARE(p->indirilen(), 1);
        QCOMPARE(a.sv().requestsTo(kRotaListesi)[0].method, QByteArray("GET"));
        // Two rows remain rather than three, so the appointment stored earlier was replaced. The
        // one without data is stored as well and is filtered out only when the map list is built.
        QCOMPARE(BaseRepository("M_CLCARD_ROUTE").getAll()->size(), size_t(2));
        QVERIFY(web->son->betikler.isEmpty());

        // Calls the channel as the map would once it has loaded. The list held back until now is
        // sent without another press.
        web->son->kanallar[QStringLiteral("mapHazir")](QString());
        QCOMPARE(web->son->betikler.size(), 1);
        // Key order counts here because the argument is compared as text: the appointment's own
        // data comes first, then ID, RotaID, CariID and CariUnvan.
        const Json beklenen = Json::array({Json{{"LAT", 1.5}, {"LNG", 2.5}, {"Not", kKotu}, {"ID", 5},
                                                {"RotaID", 105}, {"CariID", 505}, {"CariUnvan", "Cari 5"}}});
        QCOMPARE(web->son->betikler[0],
                 WebViewController::scriptCall(QStringLiteral("addMarkerClickEvent"), {toQString(beklenen.dump())}));

        // A failed download keeps the table and sends what it holds.
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("senkronize"))), QString());
        // The counter also rises for a failed download, so it signals that an attempt has ended,
        // not that it succeeded.
        QTRY_COMPARE(p->indirilen(), 2);
        QCOMPARE(BaseRepository("M_CLCARD_ROUTE").getAll()->size(), size_t(2));
        QCOMPARE(web->son->betikler.size(), 2);
        // An identical script shows that the list was rebuilt from the unchanged table.
        QCOMPARE(web->son->betikler[1], web->son->betikler[0]);
    }

    void serverRouteButtons()
    {
        Platform::install<WebView>(std::make_shared<WebYok>());
        a.c.vekil(QStringLiteral("GunSonuPage"));
        QVERIFY(BaseRepository("M_CLCARD_ROUTE").bulkInsert(
            std::vector<Json>{randevu(1, veri({{"LAT", 41.0}, {"LNG", 29.0}})), randevu(2, Json())}));
        // A completed visit is stored so that the clear button has something to remove.
        QVERIFY(satirEkle("M_CLCARD_ROUTE_COMPLETE", Json{{"PK_ID", 1}, {"CLCARD_ID", 501}, {"TARIH", "2026-01-05 10:00:00"}}));
        auto *p = ac<LumarRotaPage>();
        // Without a web view the appointments are listed once the screen is shown.
        QVERIFY(p->yedekListe());
        QTRY_VERIFY(p->findChild<QWidget *>(QStringLiteral("randevu0")));
        // Appointment 2 has no data and gets no row, so the fallback list follows the same rule as
        // the map.
        QVERIFY(!p->findChild<QWidget *>(QStringLiteral("randevu1")));
        QCOMPARE(metin(p->findChild<QWidget *>(QStringLiteral("randevu0")), "unvan"), QStringLiteral("Cari 1"));

        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("temizle"))), QString());
        QCOMPARE(BaseRepository("M_CLCARD_ROUTE_COMPLETE").getAll()->size(), size_t(0));
        // Clearing removes only the completed visits; the downloaded appointments must survive it.
        QCOMPARE(BaseRepository("M_CLCARD_ROUTE").getAll()->size(), size_t(2));

        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("gunSonu"))), QString());
        QTRY_VERIFY(a.c.ustte(QStringLiteral("GunSonuPage")));
    }
};

QEV_TEST_CLASS(RotaEkranlariTest)
#include "rotaekranlaritest.moc"
