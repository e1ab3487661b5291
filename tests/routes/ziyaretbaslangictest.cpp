// The visit screens' start as the route's check-in relies on it: the visit list's users
// and filter, and the activity form's templates.
#include "../visits/visitsfixture.h"
#include "pages/musteri/crm/ziyaretdetayyonetimpage.h"
#include "pages/musteri/crm/ziyaretlerpage.h"
#include "qevtestregistry.h"

using namespace ziyaret;

// Opens each page on a fresh environment and reads its starting state through the page's own
// accessors. An empty visit list is the default answer, so nothing here depends on stored visits.
class ZiyaretBaslangicTest : public QObject
{
    Q_OBJECT
    ZiyaretOrtami a;

    // Keeps the page's own type, so a test can call its accessors without a cast.
    template <class T>
    T *ac(T *p)
    {
        [[maybe_unused]] auto t = a.nav().push(p);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(a.ac());
        a.sv().setDefault(kGetir, zarf(1, Json::array()));
    }
    void cleanup() { a.kapat(); }

    void visitListStart_data()
    {
        QTest::addColumn<int>("satisci");
        QTest::newRow("salesmen follow \"Tümü\"") << 2;
        QTest::newRow("no salesmen leave \"Tümü\" alone") << 0;
    }
    void visitListStart()
    {
        QFETCH(int, satisci);
        // Adds salesmen 701 and 702 before the page opens, because the user list is checked right
        // after the push, without waiting.
        for (int i = 1; i <= satisci; ++i)
            QVERIFY(satirEkle("M_SLSMAN", Json{{"LOGICALREF", 700 + i}, {"CODE", "S" + std::to_string(i)},
                                               {"DEFINITION_", "Satışçı " + std::to_string(i)}}));
        const QDateTime once = QDateTime::currentDateTime();
        auto *p = ac(new ZiyaretlerPage);
        const Json &k = p->kullanicilar();
        QCOMPARE(k.size(), size_t(1 + satisci));
        QCOMPARE(k[0], (Json{{"LOGICALREF", -1}, {"DEFINITION_", "Tümü"}}));
        // "Tümü" holds index 0, so the second salesman is at index 2.
        if (satisci)
            QCOMPARE(k[2]["DEFINITION_"], Json("Satışçı 2"));
        const ZiyaretFiltresi &f = p->filtre();
        QVERIFY(qAbs(once.secsTo(f.tarih2.toQDateTime())) <= 2);
        // 31536000 seconds are 365 days of 86400. The end may differ from the clock by 2 seconds,
        // but the span must be exact.
        QCOMPARE(f.tarih1.toQDateTime().secsTo(f.tarih2.toQDateTime()), qint64(31536000));
        QCOMPARE(*f.turler, Json::array({1, 2, 3}));
        QCOMPARE(*f.durumlar, Json::array({1, 2}));
        QCOMPARE(f.kullanici, Json(-1));
    }

    void activityStartAndTemplates_data()
    {
        QTest::addColumn<bool>("basarili");
        QTest::newRow("templates come") << true;
        QTest::newRow("a failed request leaves none") << false;
    }
    void activityStartAndTemplates()
    {
        QFETCH(bool, basarili);
        const QString yol = QStringLiteral("/api/Musteri/ZiyaretSablonGetir");
        // The failing row answers with status 500 and an error body, which must not be taken for
        // templates.
        a.sv().setDefault(yol, basarili ? zarf(1, Json::array({Json{{"ID", 4}, {"ADI", "Telefon"}}, Json{{"ID", 5}, {"ADI", "Ziyaret"}}}))
                                        : RestReply::json(Json{{"Message", "hata"}}, 500));
        auto *f = ac(new ZiyaretDetayYonetimPage(57, std::nullopt));
        QCOMPARE(f->aktivite()["ZIYARET_ID"], Json(57));
        QCOMPARE(f->aktivite()["DURUM_ID"], Json(1));
        QCOMPARE(f->aktivite()["SABLON_ID"], Json(0));
        // The request is awaited first: an empty template list is already true before any answer,
        // so the failing row would otherwise pass without asking the server.
        QTRY_VERIFY(!a.sv().requestsTo(yol).isEmpty());
        QTRY_COMPARE(f->sablonlar().size(), size_t(basarili ? 2 : 0));
        const RestRequest r = a.sv().requestsTo(yol).first();
        QCOMPARE(r.method, QByteArray("POST"));
        // The templates are asked for with a POST that carries no form fields, not even the
        // visit's number.
        QVERIFY(r.fieldNames().isEmpty());
    }
};

QEV_TEST_CLASS(ZiyaretBaslangicTest)
#include "ziyaretbaslangictest.moc"
