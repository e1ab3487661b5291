// Check-in at a route customer and the route's completion, driven from the ERP route's
// rows: the open-visit question, the visit record with its reason and position, the
// action menu, the completion record and the closing activity.
#include "../visits/visitsfixture.h"
#include "basma.h"
#include "classes/static.h"
#include "pages/rota/logorotapage.h"
#include "pages/rota/rotaback.h"
#include "pages/rota/rotacarilistesi.h"
#include "ui/qwdokunmaalani.h"
#include "qevtestregistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

using namespace ziyaret;

namespace {

// The first two paths take the route's record traffic and the last two the visit and its activity.
// init() gives each a default answer, and the tests count the requests that reach them.
const QString kZiyaretLogGetir = QStringLiteral("/api/belge/LogKayitGetir");
const QString kLogKaydet = QStringLiteral("/api/belge/logKaydet");
const QString kEkle = QStringLiteral("/api/Musteri/ZiyaretEkle");
const QString kDetayEkle = QStringLiteral("/api/Musteri/ZiyaretDetayEkle");

// Qt numbers the days from Monday 1 to Sunday 7, so Monday gives 1 << 0 = 1, Wednesday 4 and
// Sunday 64. Stored in ORDDAY, the bit puts a card on today's route whatever day the tests run.
int bugununBiti() { return 1 << (QDate::currentDate().dayOfWeek() - 1); }

// Reads a form field that itself holds JSON text. The last argument turns parse exceptions off, so
// malformed text gives a discarded value and not a parse error thrown here.
Json alanJson(const RestRequest &r, const char *alan) { return Json::parse(toStd(r.field(QString::fromLatin1(alan))), nullptr, false); }

} // namespace

// Each test opens the route page, taps a row and then looks at what came of it: the load count in
// yuklenen(), the requests the server received and the calls the scripted dialogs recorded. The
// first load brings yuklenen() to 1 and the reload after a tap brings it to 2, so these counts are
// what the tests wait on.
class RotaZiyaretTest : public QObject
{
    Q_OBJECT
    ZiyaretOrtami a;

    // Returns as soon as the page is pushed. Callers wait for yuklenen() to reach 1 before they
    // touch a row, because the list may not be filled yet.
    LogoRotaPage *ac()
    {
        auto *p = new LogoRotaPage;
        [[maybe_unused]] auto t = a.nav().push(p);
        return p;
    }
    // The object name is checked because the visit question is a QwModalRoute too; without it an
    // open question would pass for the menu. Null means that no customer menu is open.
    QwModalRoute *menu() const
    {
        QwModalRoute *r = a.c.s.acik<QwModalRoute>();
        return r && r->objectName() == QLatin1String("cariMenuRota") ? r : nullptr;
    }
    // Clicks the completion spot or the title of a row counted from 0, at a point in the
    // viewport's coordinates. A failed QVERIFY leaves just this helper and the calling test runs
    // on, so a missing row is reported here and again by the caller's next wait.
    static void dokun(LogoRotaPage *p, bool tamamla, int satir = 0)
    {
        RotaCariListesi *l = p->liste();
        QVERIFY(l && l->sayi() > satir);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, tamamla ? l->tamamlaNoktasi(satir) : l->unvanNoktasi(satir));
    }
    // Finds a row by its title, so a test with two cards need not assume their order. It gives -1
    // when there is no list or no such title.
    static int satiri(LogoRotaPage *p, const QString &unvan)
    {
        for (int i = 0; p->liste() && i < p->liste()->sayi(); ++i)
            if (p->liste()->satir(i).unvan == unvan)
                return i;
        return -1;
    }

private Q_SLOTS:
    // Runs before every test and every data row, so a default that one row replaces is back for
    // the next. kGetir gets no answer here; each test sets its own, since that answer decides the
    // course of the tap.
    void init()
    {
        QVERIFY(a.ac());
        a.sv().setDefault(kZiyaretLogGetir, zarf(1, Json::array()));
        a.sv().setDefault(kLogKaydet, zarf(1));
        a.sv().setDefault(kEkle, zarf(1));
        a.sv().setDefault(kDetayEkle, zarf(1));
        QVERIFY(CariOrtami::kart({{"LOGICALREF", 501}, {"CODE", "C1"}, {"DEFINITION_", "Kaya Market"}, {"ACTIVE", 0},
                                  {"ORDDAY", bugununBiti()}, {"CLORDFREQ", 7}}));
        // checkIn() and completion() look for these same coordinates in the records sent, so the
        // values must change together.
        a.c.konum->konum = GeoPosition{41.015, 28.979, 5.0};
    }
    void cleanup() { a.kapat(); }

    void checkIn_data()
    {
        QTest::addColumn<Json>("kayitlar");   // what the visit query answers ("hata": it fails)
        QTest::addColumn<QList<Json>>("cevaplar"); // the dialogs' answers, in order
        QTest::addColumn<bool>("konumVar");
        QTest::addColumn<bool>("soruldu");
        QTest::addColumn<Json>("icerik");     // the visit's ICERIK, null: no visit sent
        // 23 hours lies just inside the 24-hour span that checkIn() expects between tarih1 and
        // tarih2.
        const QString dun23 = CrmBack::tarihMetni(QevDateTime::fromQDateTime(QDateTime::currentDateTime().addSecs(-23 * 3600)));
        const Json acik = Json::array({kayit(44, 1, 1, "Açık", {{"TARIH", toStd(dun23)}})});
        // The third argument is the visit's state: 1 is open and 2 waiting here, 3 closed in
        // completion_data(). With state 2 the question must still come up.
        const Json bekleyen = Json::array({kayit(45, 1, 2, "Bekliyor")});
        QTest::newRow("open visit of 23 hours ago: menu at once") << acik << QList<Json>{} << true << false << Json();
        QTest::newRow("no: menu without a visit") << Json::array() << QList<Json>{false} << true << true << Json();
        QTest::newRow("yes with a reason") << Json::array() << QList<Json>{true, "Sipariş alındı"} << true << true
                                           << Json("Sipariş alındı");
        // An empty reason is an answer, not a cancel, so the visit goes out with an empty ICERIK.
        // Json("") and the null that stands for no visit must therefore stay distinct.
        QTest::newRow("yes with an empty reason") << Json::array() << QList<Json>{true, ""} << true << true << Json("");
        QTest::newRow("a waiting visit is not open") << bekleyen << QList<Json>{true, "x"} << true << true << Json("x");
        QTest::newRow("yes without a position: the visit without one, told")
            << Json::array() << QList<Json>{true, "x"} << false << true << Json("x");
        QTest::newRow("a failed visit query asks nothing: the menu") << Json("hata") << QList<Json>{} << true << false
                                                                      << Json();
    }
    // One body serves all rows: it sets the position and server answer, queues the dialog answers,
    // taps, and then checks the query, the question and the visit in turn. The menu must open in
    // every row, whatever was answered or failed.
    void checkIn()
    {
        QFETCH(Json, kayitlar);
        QFETCH(QList<Json>, cevaplar);
        QFETCH(bool, konumVar);
        QFETCH(bool, soruldu);
        QFETCH(Json, icerik);
        if (!konumVar)
            a.c.konum->konum.reset();
        // A string in place of a list marks the failing query, which the server then answers with
        // status 500.
        if (kayitlar.is_string())
            a.sv().setDefault(kGetir, RestReply(500));
        else
            a.sv().setDefault(kGetir, zarf(1, kayitlar));
        // Answers are used in order: the first goes to the yes/no question, the second to the
        // reason page. A row with just false ends at the question, so it needs no second one.
        for (const Json &c : cevaplar)
            a.dialog->cevapla(c);
        LogoRotaPage *p = ac();
        QTRY_COMPARE(p->yuklenen(), 1);
        dokun(p, false);

        QTRY_VERIFY(menu());
        QCOMPARE(menu()->findChild<QLabel *>("unvan")->text(), QStringLiteral("Kaya Market"));
        // The rows reload while the menu is open.
        QTRY_COMPARE(p->yuklenen(), 2);

        const RestRequest sorgu = a.sv().requestsTo(kGetir).first();
        QCOMPARE(sorgu.field("cariID"), QStringLiteral("501"));
        // -1 asks for the visits of all users; it is the same value the visit list gives its
        // "Tümü" entry.
        QCOMPARE(sorgu.field("kullaniciID"), QStringLiteral("-1"));
        const auto t1 = QevDateTime::fromIso(toStd(sorgu.field("tarih1")));
        const auto t2 = QevDateTime::fromIso(toStd(sorgu.field("tarih2")));
        QVERIFY(t1 && t2);
        // 86400 seconds are 24 hours. One second of slack allows for rounding when the two times
        // are written as text.
        QVERIFY(qAbs(t1->toQDateTime().secsTo(t2->toQDateTime()) - 86400) <= 1);

        const auto alertler = a.cagrilar("alert");
        QCOMPARE(alertler.size(), size_t(soruldu ? 1 : 0));
        if (soruldu) {
            QCOMPARE(alertler[0].baslik, Static::getLangData("bilgi"));
            QCOMPARE(alertler[0].metin, Static::getLangData("ziyaret_kaydi_olusturmak_istiyor_musunuz"));
        }
        if (icerik.is_null()) {
            // Nothing can signal that a request was not sent, so the event loop runs for 50 ms to
            // let a late one arrive before the count.
            QTest::qWait(50);
            QCOMPARE(a.sv().requestsTo(kEkle).size(), 0);
            return;
        }
        QCOMPARE(a.cagrilar("page").size(), size_t(1));
        // The menu does not prove that the visit has gone out, so the request is waited for
        // separately.
        QTRY_COMPARE(a.sv().requestsTo(kEkle).size(), 1);
        const Json z = alanJson(a.sv().requestsTo(kEkle)[0], "ziyaret");
        QCOMPARE(z["ID"], Json(-1));
        QCOMPARE(z["CARI_ID"], Json(501));
        QCOMPARE(z["TUR_ID"], Json(1));
        QCOMPARE(z["ICERIK"], icerik);
        QCOMPARE(z["GORUSULEN_YETKILI"], Json("- - - - - -"));
        QCOMPARE(z["GORUSULEN_YETKILI_GSM"], Json(""));
        QCOMPARE(z["JVR_CLIENT_ID"], Json(703));
        const auto bildirimler = a.cagrilar("snackBar");
        if (konumVar) {
            QCOMPARE(z["LAT"], Json(41.015));
            QCOMPARE(z["LNG"], Json(28.979));
            QVERIFY(bildirimler.empty());
        } else {
            // The key has to be present with a null value. contains() comes first because reading
            // a missing key through a const Json is undefined.
            QVERIFY(z.contains("LAT") && z["LAT"].is_null());
            QVERIFY(z.contains("LNG") && z["LNG"].is_null());
            QCOMPARE(bildirimler.size(), size_t(1));
            QCOMPARE(bildirimler[0].metin, RotaBack::konumsuzKayitMetni());
        }
        // The wait for the position shows the loading overlay, closed once it is answered.
        QVERIFY(!a.cagrilar("loading").empty());
        // An overlay left open would keep covering the route, so each one shown is checked, not
        // just the last.
        for (const auto &c : a.cagrilar("loading"))
            QVERIFY(c.yukleniyor->kapandi());
        // The title carries the time of the check-in, so its shape is matched instead of its text:
        // "Rota (05-03-24 09:07)" fits, while a four-digit year or any text after the bracket does
        // not.
        const QString baslik = toQString(z["BASLIK"].get<std::string>());
        QVERIFY2(QRegularExpression(QStringLiteral("^Rota \\(\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d\\)$")).match(baslik).hasMatch(),
                 qPrintable(baslik));
    }

    // A route row holds only what the list needs; the customer menu, and the screens it
    // opens, get the whole card as the table holds it.
    void theMenuGetsTheWholeCard()
    {
        // Registered before the tap, so that the arguments the detail page is opened with can be
        // read back through acilan().
        a.c.vekil(QStringLiteral("MusteriDetayPage"));
        a.sv().setDefault(kGetir, RestReply(500)); // no visit question: the menu at once
        QVERIFY(CariOrtami::kart({{"LOGICALREF", 502}, {"CODE", "C2"}, {"DEFINITION_", "Ada Büfe"}, {"ACTIVE", 0},
                                  {"ORDDAY", bugununBiti()}, {"CITY", "İzmir"}, {"ADDR1", "Kordon 1"},
                                  {"SPECODE2", "B7"}, {"CLCARD_LOCATION", "38.42#27.14"}, {"DEBIT", 12.5}}));
        // The expected card is read back from the table, not taken from the literal above, so
        // columns the test did not fill are compared too.
        RepositoryGetAllArgs hepsi;
        hepsi.entity = Json{{"LOGICALREF", 502}};
        const Json kart = BaseRepository("M_CLCARD").getAll(hepsi)->front();
        LogoRotaPage *p = ac();
        QTRY_COMPARE(p->yuklenen(), 1);
        const int satir = satiri(p, QStringLiteral("Ada Büfe"));
        QVERIFY(satir >= 0);
        // size() counts keys. If the row already held the whole card, the comparison at the end
        // could not show that the card was read again.
        QVERIFY(p->rows()[size_t(satir)].size() < kart.size());
        dokun(p, false, satir);
        QTRY_VERIFY(menu());
        QCOMPARE(menu()->findChild<QLabel *>("unvan")->text(), QStringLiteral("Ada Büfe"));
        QTest::mouseClick(menu()->findChild<QwDokunmaAlani *>(QStringLiteral("menuBasligi")), Qt::LeftButton);
        QTRY_VERIFY(a.c.acilan(QStringLiteral("MusteriDetayPage")));
        const Json acilan = (*a.c.acilan(QStringLiteral("MusteriDetayPage")))["cari"];
        QCOMPARE(acilan.size(), kart.size());
        QCOMPARE(acilan, kart);
        QCOMPARE(acilan["CITY"], Json("İzmir"));
    }

    // A card gone from the table between the day's load and the tap starts nothing: no
    // question, no record; the rows reload without it.
    void aCardNoLongerStoredStartsNothing_data()
    {
        QTest::addColumn<bool>("tamamla");
        QTest::newRow("check-in") << false;
        QTest::newRow("completion") << true;
    }
    void aCardNoLongerStoredStartsNothing()
    {
        QFETCH(bool, tamamla);
        a.sv().setDefault(kGetir, zarf(1, Json::array()));
        LogoRotaPage *p = ac();
        QTRY_COMPARE(p->yuklenen(), 1);
        // The order matters: the page has loaded the row and still shows it, so the tap hits a
        // card that the table no longer has.
        QVERIFY(BaseRepository("M_CLCARD").delete_(Json{{"LOGICALREF", 501}}));
        dokun(p, tamamla);
        QTRY_COMPARE(p->yuklenen(), 2);
        QCOMPARE(p->rows().size(), size_t(0));
        // Gives a wrongly started question or request time to show up before the checks for
        // absence.
        QTest::qWait(50);
        QVERIFY(!menu());
        QCOMPARE(a.cagrilar("alert").size(), size_t(0));
        QCOMPARE(a.sv().requestsTo(kGetir).size(), 0);
        QCOMPARE(a.sv().requestsTo(kLogKaydet).size(), 0);
    }

    // The reason field takes one line of at most 123 characters.
    void reasonFieldIsOneShortLine()
    {
        // No scripted dialogs here: the real reason window opens over the route.
        a.dialog.reset();
        // Without scripted answers the test itself must press the buttons, so cariCrmKontrol() is
        // called directly and its end is followed through b.bitti. back is held to the end of the
        // test, so the object outlives the pending call.
        a.sv().setDefault(kGetir, zarf(1, Json::array()));
        auto back = std::make_shared<RotaBack>(a.ilk());
        Json cari{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}};
        Bitti b(back->cariCrmKontrol(cari));
        QwModalRoute *soru = nullptr;
        // The inner parentheses make the assignment one macro argument and mark it as intended.
        // QTRY_VERIFY repeats the lookup until the window exists.
        QTRY_VERIFY((soru = a.c.s.acik<QwModalRoute>()));
        auto *evet = soru->findChild<QPushButton *>(QStringLiteral("evet"));
        QVERIFY(evet);
        // An empty text from Basma::bas is the expected result of a press.
        QCOMPARE(Basma::bas(evet), QString());
        QLineEdit *alan = nullptr;
        QTRY_VERIFY((alan = a.ilk()->window()->findChild<QLineEdit *>(QStringLiteral("ziyaretSebebi"))));
        QCOMPARE(alan->maxLength(), RotaBack::kSebepUzunlugu);
        // 130 characters are typed against a limit of 123, so the last 7 must be dropped. The
        // literal 123 in the next check also catches a changed kSebepUzunlugu, which the
        // comparison with the constant alone would let through.
        QTest::keyClicks(alan, QString(130, QLatin1Char('a')));
        QCOMPARE(alan->text().size(), 123);
        QCOMPARE(Basma::bas(alan->window()->findChild<QPushButton *>(QStringLiteral("onay"))), QString());
        QTRY_VERIFY(b.bitti);
        QTRY_COMPARE(a.sv().requestsTo(kEkle).size(), 1);
        QCOMPARE(alanJson(a.sv().requestsTo(kEkle)[0], "ziyaret")["ICERIK"], Json(std::string(123, 'a')));
    }

    void completion_data()
    {
        QTest::addColumn<bool>("evet");
        QTest::addColumn<Json>("kayitlar");
        QTest::addColumn<Json>("ziyaretId"); // the closed visit, null: no activity
        QTest::addColumn<bool>("logAlindi");  // the server takes the record
        const Json acik = Json::array({kayit(57, 1, 1, "Açık")});
        QTest::newRow("no sends nothing") << false << acik << Json() << true;
        QTest::newRow("without an open visit only the record") << true << Json::array() << Json() << true;
        // The closed visit 58 stands first and a second open one, 59, last. Expecting 57 rules out
        // both taking the first record unseen and taking the last open one.
        QTest::newRow("the first open visit is closed")
            << true << Json::array({kayit(58, 1, 3, "Kapalı"), kayit(57, 1, 1, "Açık"), kayit(59, 1, 1, "İkinci")}) << Json(57)
            << true;
        // An open visit is there to be closed, so the missing activity can only come from the
        // refused record.
        QTest::newRow("a refused record closes no visit") << true << acik << Json() << false;
        QTest::newRow("a failed visit query closes none") << true << Json("hata") << Json() << true;
    }
    // Follows one tap on the completion spot: the question, then the record, then the activity on
    // the open visit. Each step depends on the one before, and the data rows stop the chain at
    // different points.
    void completion()
    {
        QFETCH(bool, evet);
        QFETCH(Json, kayitlar);
        QFETCH(Json, ziyaretId);
        QFETCH(bool, logAlindi);
        if (kayitlar.is_string())
            a.sv().setDefault(kGetir, RestReply(500));
        else
            a.sv().setDefault(kGetir, zarf(1, kayitlar));
        if (!logAlindi)
            a.sv().setDefault(kLogKaydet, RestReply(500));
        a.dialog->cevapla(evet);
        LogoRotaPage *p = ac();
        QTRY_COMPARE(p->yuklenen(), 1);
        dokun(p, true);
        // The rows reload after a "no" and after a refused record as well, so this wait holds for
        // every data row.
        QTRY_COMPARE(p->yuklenen(), 2);

        const auto alertler = a.cagrilar("alert");
        QCOMPARE(alertler.size(), size_t(1));
        QCOMPARE(alertler[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(alertler[0].metin, QStringLiteral("Kaya Market ' carisinin rotası tamamlanacaktır. Onaylıyor musunuz?"));
        if (!evet) {
            QTest::qWait(50);
            QCOMPARE(a.sv().requestsTo(kLogKaydet).size(), 0);
            QCOMPARE(a.sv().requestsTo(kGetir).size(), 0);
            QCOMPARE(a.sv().requestsTo(kDetayEkle).size(), 0);
            return;
        }
        // Counted without waiting: the record must have been sent by the time the second load is
        // done. A refused record counts too, as the request still reached the server.
        QCOMPARE(a.sv().requestsTo(kLogKaydet).size(), 1);
        const Json log = alanJson(a.sv().requestsTo(kLogKaydet)[0], "log");
        QVERIFY(log.is_array());
        QCOMPARE(log.size(), size_t(1));
        // The list comparison minds order, so the record must keep its keys in exactly this
        // sequence, with none added or left out.
        QStringList anahtarlar;
        for (auto it = log[0].begin(); it != log[0].end(); ++it)
            anahtarlar << toQString(it.key());
        QCOMPARE(anahtarlar, (QStringList{"PK_ID", "KULLANICI_ID", "SIPARIS_ID", "CARI_ID", "URUN_ID", "BIRIM_DETAY_ID",
                                          "MIKTAR", "FIYAT", "ISLEM_TARIHI", "IS_SYNC", "LOG_TURU", "CREATED_DATE",
                                          "LAST_MODIFIED_DATE", "CREATED_USER", "MODIFIED_USER", "SPEC_FIELD1",
                                          "SPEC_FIELD2", "SPEC_FIELD3"}));
        QCOMPARE(log[0]["KULLANICI_ID"], Json(7));
        QCOMPARE(log[0]["CARI_ID"], Json(501));
        QCOMPARE(log[0]["LOG_TURU"], Json(2));
        // Json compares -1 and -1.0 as equal, so the value check alone would not notice an
        // integer; the type is checked first.
        QVERIFY(log[0]["MIKTAR"].is_number_float());
        QCOMPARE(log[0]["MIKTAR"].get<double>(), -1.0);
        QVERIFY(log[0]["SPEC_FIELD3"].is_null());
        QVERIFY(QevDateTime::fromIso(log[0]["ISLEM_TARIHI"].get<std::string>()));
        // Nothing of it is kept on the device.
        QCOMPARE(BaseRepository("M_LOG").getAll()->size(), size_t(0));

        // Covers three cases: no open visit, a refused record and a failed query. In each the
        // record was tried, but no activity may follow.
        if (ziyaretId.is_null()) {
            QTest::qWait(50);
            QCOMPARE(a.sv().requestsTo(kDetayEkle).size(), 0);
            return;
        }
        QTRY_COMPARE(a.sv().requestsTo(kDetayEkle).size(), 1);
        const Json d = alanJson(a.sv().requestsTo(kDetayEkle)[0], "ziyaretDetay");
        QCOMPARE(d["ID"], Json(-1));
        QCOMPARE(d["ZIYARET_ID"], ziyaretId);
        QCOMPARE(d["ICERIK"], Json("Rota işlemi sonlandırıldı."));
        QCOMPARE(d["SABLON_ID"], Json(0));
        // 3 is the closed state, as in record 58 of the data; the activity carries it to close the
        // visit it names in ZIYARET_ID.
        QCOMPARE(d["DURUM_ID"], Json(3));
        QCOMPARE(d["JVR_CLIENT_ID"], Json(703));
        QCOMPARE(d["LAT"], Json(41.015));
    }
};

// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QEV_TEST_CLASS(RotaZiyaretTest)
#include "rotaziyarettest.moc"
