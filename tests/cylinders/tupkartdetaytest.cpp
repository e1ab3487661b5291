// The cylinder card detail: its identity entries, the delete right, the life cycle with the
// serial-based switch, what a movement row opens, the two modals and the delete.
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_detay/tupkimlikkartidetaypage.h"
#include "classes/qevgorev.h"
#include "qevtestregistry.h"
#include "tupekranfixture.h"
#include "ui/qwtable.h"

#include <QCheckBox>
#include <QTest>
#include <QToolButton>

using namespace tupekran;

namespace {
// Used both to set the reply and to look up the requests, so the two can't drift apart.
const QString kYasam = QStringLiteral("/api/TupGazRaporlar/TupYasamDongusuRaporlar");
const QString kSil = QStringLiteral("/api/TupKimlikKarti/TupKimlikKartiSil");

// The type in HAREKET_TIPI decides which modal a row opens. The card reference is fixed at 1 and
// differs from the movement IDs 5 and 6 used below, which shows which of the two a request
// carries.
Json hareket(int id, int tur) { return Json{{"ID", id}, {"HAREKET_TIPI", tur}, {"TUP_SERI", "OX-1"}, {"TUP_KIMLIK_KART_ID", 1}}; }
// Each group holds one movement of type 102 and one of type 12, the two types for which
// hareketSatiriAcar expects a modal.
Json grup(const char *seri) { return Json{{"TUP_SERI", seri}, {"DETAYLAR", Json::array({hareket(1, 102), hareket(2, 12)})}}; }
} // namespace

// Opens the detail page on a card made by the fixture and reads back what it shows, what it asks
// the server and which dialogs it raises. The user and the life cycle reply are set before the
// page is built.
class TupKartDetayTest : public QObject
{
    Q_OBJECT
    Makine m;

    TupKimlikKartiDetayPage *ac(const Json &k)
    {
        auto *p = new TupKimlikKartiDetayPage(k, 0);
        // The spy is connected before the page is shown, so a load that ends quickly is still
        // counted.
        QSignalSpy y(p, &TupKimlikKartiDetayPage::hareketlerYuklendi);
        m.goster(p);
        // QVERIFY leaves its function with a plain return, which does not compile in a function
        // that returns a pointer; the lambda gives it a void one. After a failed wait the page is
        // still returned and the test goes on, already marked as failed.
        [&] { QVERIFY(bekle(y)); }();
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(kullanici(1));
        // Two groups, which is why hareketlerSeriBazli expects two tables.
        m.sv->setDefault(kYasam, zarf(1, Json::array({grup("OX-1"), grup("OX-1-E")})));
    }
    void cleanup() { m.kapat(); }

    void genelBilgiler()
    {
        Json k = kart(1, "OX-1", "Oksijen", 1901);
        // The two dates are written differently, one with a space and one with a T, and both must
        // be read.
        k["SON_TEST_TARIHI"] = "2024-02-29 00:00:00.000";
        k["GELECEK_TEST_TARIHI"] = "2034-03-01T00:00:00.000";
        const auto b = TupKimlikKartiDetayPage::genelBilgiler(k);
        QCOMPARE(b.size(), size_t(21));
        QCOMPARE(b[8].first, QStringLiteral("STT  -  GTT"));
        // One entry joins the last and the next test date, each turned from year first to day
        // first.
        QCOMPARE(b[8].second, QStringLiteral("29.02.2024   -   01.03.2034"));
        QCOMPARE(b[7].second, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))); // no production date
        QCOMPARE(b[0].second, QStringLiteral("Oksijen"));
    }

    void silmeHakki_data()
    {
        QTest::addColumn<int>("hak");
        QTest::newRow("var") << 1;
        QTest::newRow("yok") << 0;
    }
    void silmeHakki()
    {
        QFETCH(int, hak);
        // Replaces the user that init set, before the page is opened. Type 3 is used so that the
        // right itself decides about the delete button; the edit button is expected in both rows.
        QVERIFY(kullanici(3, Json{{"TUP_KIMLIK_KARTI_GAZ_KULLANIM_SILEBILSIN", hak}}));
        auto *p = ac(kart(1, "OX-1", "Oksijen", 1901));
        QCOMPARE(p->silButonu() != nullptr, hak == 1);
        QVERIFY(p->duzenleButonu());
    }

    void hareketlerSeriBazli()
    {
        auto *p = ac(kart(1, "OX-1", "Oksijen", 1901));
        QCOMPARE(m.sv->requestsTo(kYasam)[0].field("seri_no"), QStringLiteral("OX-1"));
        QCOMPARE(m.sv->requestsTo(kYasam)[0].field("tkk_id"), QStringLiteral("1"));
        QCOMPARE(p->tablolar().size(), 2);
        QVERIFY(p->seriBazliKutusu());
        // The spy inside ac has already gone with that function, so the second load needs its own,
        // connected before the box is unchecked.
        QSignalSpy y(p, &TupKimlikKartiDetayPage::hareketlerYuklendi);
        p->seriBazliKutusu()->setChecked(false);
        QVERIFY(bekle(y));
        // The second request is the one sent by the switch. Without the serial-based view the
        // serial number goes out empty.
        QCOMPARE(m.sv->requestsTo(kYasam)[1].field("seri_no"), QString());
        // No group: neither the switch nor a table.
        m.sv->setDefault(kYasam, zarf(1, Json::array()));
        QCoro::waitFor(p->tupHareketleriGetir());
        QVERIFY(!p->seriBazliKutusu());
        QCOMPARE(p->tablolar().size(), 0);
        // A failed report keeps nothing new and says so.
        m.sv->setDefault(kYasam, zarf(99));
        QevTestDialogService dialogs;
        QCoro::waitFor(p->tupHareketleriGetir());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }

    void hareketSatiriAcar_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<QString>("sayfa");
        QTest::newRow("muayene") << 102 << "TupKimlikKartiMuayeneDetay";
        QTest::newRow("dolum") << 12 << "TkkDolumIzlenebilirlikPage";
        QTest::newRow("müşteride") << 8 << "";
    }
    void hareketSatiriAcar()
    {
        QFETCH(int, tur);
        QFETCH(QString, sayfa);
        auto *p = ac(kart(1, "OX-1", "Oksijen", 1901));
        QevTestDialogService dialogs;
        QCoro::waitFor(p->hareketAc(hareket(5, tur)));
        const auto modallar = dialogs.cagrilar(QStringLiteral("page"));
        // An empty list has no back(), so no modal is turned into an empty text, which is what the
        // row for type 8 expects.
        QCOMPARE(modallar.empty() ? QString() : modallar.back().baslik, sayfa);
    }

    void muayeneVeDolumDegerleri()
    {
        // The retail lines reach the page as JSON text within a field of the record, so the page
        // has to parse them a second time.
        const Json perakende = Json::array({Json{{"URUN_ADI", "Conta"}, {"MIKTAR", 2}, {"BIRIM_ADI", "Adet"}}});
        m.sv->setDefault(QStringLiteral("/api/TupGazRaporlar/TupMuayeneTYDBazli"),
                         zarf(1, Json::array({Json{{"ISLEM_TARIHI", "2025-02-10T09:30:00.000"}, {"DIS_KONTROL", "Uygun"},
                                                   {"OLCUM_CAP1", 5.2}, {"IC_KONTROL", ""},
                                                   {"MUAYANE_PERAKENDE_SATIRLARI_JSON", perakende.dump()}}})));
        auto *mu = new TupKimlikKartiMuayeneDetay(hareket(5, 102));
        QSignalSpy y(mu, &TupKimlikKartiMuayeneDetay::yuklendi);
        m.goster(mu);
        QVERIFY(bekle(y));
        QCOMPARE(m.sv->requestsTo(QStringLiteral("/api/TupGazRaporlar/TupMuayeneTYDBazli"))[0].field("tydId"), QStringLiteral("5"));
        const auto g = mu->girisler();
        QCOMPARE(g[0].first, QStringLiteral("10.02.2025"));
        QCOMPARE(g[2].first, QStringLiteral("Uygun"));
        // A check that the reply leaves empty is shown as dashes and keeps its entry, so the
        // positions of the later entries hold.
        QCOMPARE(g[3].first, QStringLiteral("- - - - - - "));
        QCOMPARE(g[5].first, QStringLiteral("5.2"));
        // The retail line comes after the fixed entries, with the quantity and the unit joined: 2
        // and Adet become "2 X Adet".
        QCOMPARE(g.back(), (std::pair<QString, QString>{"Conta", "2 X Adet"}));

        const QString dolum = QStringLiteral("/api/NivroDolum/DolumAnaliziGetirTkkIDDolumIslemID");
        m.sv->setDefault(dolum, zarf(1, Json::array({Json{{"TEST_SONUC_JSON", R"({"guid":"G1","saflik":"99,5"})"}}})));
        auto *d = new TkkDolumIzlenebilirlikPage(hareket(6, 12));
        QSignalSpy dy(d, &TkkDolumIzlenebilirlikPage::yuklendi);
        m.goster(d);
        QVERIFY(bekle(dy));
        // The movement carries no filling reference, so -1 is sent, and the card is identified by
        // its own reference 1 and not by the movement's ID 6.
        QCOMPARE(m.sv->requestsTo(dolum)[0].field("dolumIslemID"), QStringLiteral("-1"));
        QCOMPARE(m.sv->requestsTo(dolum)[0].field("tkkID"), QStringLiteral("1"));
        // The test result arrives as JSON text and is held parsed; the decimal comma stays because
        // the value is text.
        QCOMPARE(d->analiz()["saflik"], Json("99,5"));
        QCOMPARE(d->girisler()[2].first, QStringLiteral("G1"));
    }

    // Code 1 removes the local row, code 2 leaves it without the error alert, and code 99 leaves
    // it and raises that alert.
    void silme_data()
    {
        QTest::addColumn<int>("kod");
        QTest::addColumn<bool>("silindi");
        QTest::addColumn<bool>("uyari");
        QTest::newRow("silindi") << 1 << true << false;
        QTest::newRow("reddedildi") << 2 << false << false;
        QTest::newRow("bağlantı yok") << 99 << false << true;
    }
    void silme()
    {
        QFETCH(int, kod);
        QFETCH(bool, silindi);
        QFETCH(bool, uyari);
        QVERIFY(kullanici(1, Json{{"TUP_KIMLIK_KARTI_GAZ_KULLANIM_SILEBILSIN", 1}}));
        // Two cards, so that a count of 1 after the delete shows that just one row went and the
        // table was not emptied.
        QVERIFY(kartlariYaz({kart(1, "OX-1", "Oksijen", 1901), kart(2, "OX-2", "Oksijen", 1901)}));
        auto *p = ac(kart(1, "OX-1", "Oksijen", 1901));
        m.sv->setDefault(kSil, zarf(kod));
        QevTestDialogService dialogs;
        // First the question is declined, and no request may leave the page.
        dialogs.cevapla(false);
        QCoro::waitFor(p->tupSilMetod());
        QCOMPARE(m.sv->requestsTo(kSil).size(), 0);
        dialogs.cevapla(true);
        // The task is started and not awaited, so the checks that follow poll for their results.
        QevGorev::baslat(p->tupSilMetod());
        QTRY_COMPARE(m.sv->requestsTo(kSil).size(), 1);
        QCOMPARE(m.sv->requestsTo(kSil)[0].field("tkkID"), QStringLiteral("1"));
        // For codes 2 and 99 the count is 2 from the start, so this line passes at once and does
        // not show that the reply has been handled.
        QTRY_COMPARE(SunucuMakinesi::count("M_TUP_KIMLIK_KARTI"), silindi ? qint64(1) : qint64(2));
        if (silindi) {
            QTRY_COMPARE(m.nav->pageCount(), 2);
            QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().metin, QStringLiteral("Tüp kaydı başarılı bir şekilde silindi!"));
        }
        // Looks at the latest alert alone and reads back(), so at least one alert must have been
        // recorded before it runs.
        const auto hataDendi = [&] {
            return dialogs.cagrilar(QStringLiteral("alert")).back().metin == QStringLiteral("İşlem sırasında bir hata oluştu!");
        };
        if (uyari) {
            QTRY_VERIFY(hataDendi()); // said once the reply is handled
        } else {
            // That an alert does not come can't be polled for; the short wait gives a late one
            // time to appear.
            QTest::qWait(50);
            QVERIFY(!hataDendi());
        }
    }
};

QEV_TEST_CLASS(TupKartDetayTest)
#include "tupkartdetaytest.moc"
