// The goods delivery slips against the REST double: the day's list (its request, the
// slips kept, the captions), a failed list, the detail (its request, rows, gas lines and
// the summary's lines) and the print's requests and choice.
#include "dolumfixture.h"
#include "basma.h"
#include "ekrangoruntusu.h"
#include "pages/nivro/mal_teslim/malteslimfisdetaypage.h"
#include "pages/nivro/mal_teslim/malteslimfisleripage.h"
#include "qevtestregistry.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace dolum;

namespace {
// The double answers and counts requests by path, so these three strings are what a test uses both
// to set a reply and to look up what the page sent.
const QString kListe = QStringLiteral("/api/NivroBelge/MalTeslimFisleriFisBazli");
const QString kDetay = QStringLiteral("/api/NivroBelge/MalTeslimFisDetaylariFisBazliMusteriGirisCikis");
const QString kYazdir = QStringLiteral("/api/NivroBelge/MalTeslimFisiWithFisDetay");

// Four slips, of which the page is to keep two: the second has an empty DOCODE and the third has
// none. The page's fisler()[1] is therefore "T-1", the fourth here. SOURCEINDEX 0 matches the
// depot that init() stores under NR 0, while DESTINDEX 42 matches no stored depot.
Json fisler()
{
    return Json::array(
        {Json{{"DOCODE", "D-1"}, {"TRCODE", 8}, {"CARIUNVAN", "Kaya Market"},
              {"DETAYLAR", Json::array({Json{{"FICHENO", "F-1"}, {"CAPIBLOCK_CREADEDDATE", "2026-12-17T09:05:00.000"}}})}},
         Json{{"DOCODE", ""}, {"TRCODE", 8}, {"CARIUNVAN", "Boş kodlu"}},
         Json{{"TRCODE", 8}, {"CARIUNVAN", "Kodsuz"}},
         Json{{"DOCODE", "T-1"}, {"TRCODE", 25},
              {"DETAYLAR", Json::array({Json{{"FICHENO", "F-2"}, {"SOURCEINDEX", 0}, {"DESTINDEX", 42}}})}}});
}

// GAZ_HAREKET_JSON is text holding JSON, not a nested array, so the detail page has to parse it
// per line. The first text is a valid list with one gas; the second is broken on purpose, and its
// line must still be shown and counted.
Json detaylar()
{
    return Json::array({Json{{"TUP_STOK_ADI", "Oksijen Tüpü 40 L"}, {"TUP_STOK_ID", 1901}, {"TUP_KIMLIK_KART_ID", 11},
                             {"TUP_SERI", "OX-1"}, {"TUP_EK_BARKOD", "27001"}, {"TUP_SERI_NO_URETICI", "MK-1"},
                             {"HAREKET_ADI", "Müşteride"}, {"HAREKET_DURUM_ID", 8}, {"SON_GIRIS_GAZ_MIKTAR", 6.5},
                             {"GAZ_HAREKET_JSON", R"([{"AMOUNT":6.5,"UNIT_NAME":"m3","IS_DEFINITION":"Oksijen Gazı"}])"}},
                        Json{{"TUP_STOK_ADI", "Vana"}, {"TUP_STOK_ID", 55}, {"TUP_KIMLIK_KART_ID", 0},
                             {"GAZ_HAREKET_JSON", "{bozuk"}}});
}
} // namespace

// QtTest runs init() and cleanup() around every slot and every data row, so replies set and
// dialogs recorded in one test do not carry over. A test that needs another reply replaces the
// default after init().
class MalTeslimTest : public QObject
{
    Q_OBJECT
    Ortam o;
    QTemporaryDir dizin;

    // Builds the page without showing it and waits for its load signal. The spy is attached after
    // the constructor, so the page must signal from the event loop and not while it is being
    // built. A null result means the signal did not come; callers check it with QVERIFY, which
    // cannot be used here because it returns void.
    std::unique_ptr<MalTeslimFisleriPage> ac(bool bayrak)
    {
        auto p = std::make_unique<MalTeslimFisleriPage>(bayrak);
        QSignalSpy y(p.get(), &MalTeslimFisleriPage::yuklendi);
        if (!bekle(y))
            return nullptr;
        return p;
    }

private Q_SLOTS:
    // The environment opens first because koy() needs its database. The list reply stays the
    // default for the whole test, so a second load gets the same four slips unless the test
    // changes it.
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(koy("M_WAREHOUSE", Json{{"LOGICALREF", 1}, {"NR", 0}, {"NAME", "Merkez Depo"}}) > 0);
        o.m.sv->setDefault(kListe, zarf(1, fisler()));
    }
    void cleanup() { o.kapat(); }

    void liste_data()
    {
        // The flag goes to the page's constructor and the text is the islemTuru its request must
        // then carry: false gives "-1", true gives "2".
        QTest::addColumn<bool>("bayrak");
        QTest::addColumn<QString>("islemTuru");
        QTest::newRow("tümü") << false << "-1";
        QTest::newRow("transferler") << true << "2";
    }
    void liste()
    {
        QFETCH(bool, bayrak);
        QFETCH(QString, islemTuru);
        auto p = ac(bayrak);
        QVERIFY(p);
        const auto r = o.m.sv->requestsTo(kListe);
        QCOMPARE(r.size(), 1);
        const QString bugun = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // The whole list of names is compared, so an added field fails as much as a missing one.
        QCOMPARE(r[0].fieldNames(), (QStringList{"aranan", "islemTuru", "tarih1", "tarih2"}));
        QCOMPARE(r[0].field(QStringLiteral("islemTuru")), islemTuru);
        QCOMPARE(r[0].field(QStringLiteral("tarih1")), bugun);
        QCOMPARE(r[0].field(QStringLiteral("tarih2")), bugun);
        // Four slips were answered; the two without a usable DOCODE are dropped.
        QCOMPARE(p->fisler().size(), size_t(2));
        const auto basliklar = p->findChildren<QLabel *>(QStringLiteral("fisBasligi"));
        QCOMPARE(basliklar.size(), 2);
        // The caption depends on the slip's kind: TRCODE 8 shows CARIUNVAN, TRCODE 25 shows its
        // depots as "source -> destination".
        QCOMPARE(basliklar[0]->text(), QStringLiteral("Kaya Market"));
        QCOMPARE(basliklar[1]->text(), QStringLiteral("Merkez Depo -> ")); // destination not stored
        // The time comes from the slip's first DETAYLAR row, "2026-12-17T09:05:00.000", and the
        // DOCODE follows it.
        QCOMPARE(p->findChildren<QLabel *>(QStringLiteral("fisTarihi"))[0]->text(), QStringLiteral("17.12.2026 09:05 D-1"));
        QCOMPARE(p->tarihButonu()->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    }

    void gunSecimi()
    {
        // The page shown as the navigator's first, where its date button is pressed.
        auto sayfa = ac(false);
        QVERIFY(sayfa);
        // The unique_ptr gives the page up before goster(), so that it does not delete a page the
        // navigator holds.
        MalTeslimFisleriPage *p = sayfa.release();
        o.m.goster(p);
        // The answer is queued before the press because the dialog double replies from its queue
        // as soon as the page asks.
        o.dialogs->cevapla(Json("2026-01-05"));
        QSignalSpy y(p, &MalTeslimFisleriPage::yuklendi);
        QCOMPARE(Basma::bas(p->tarihButonu()), QString());
        QVERIFY(bekle(y));
        const auto r = o.m.sv->requestsTo(kListe);
        // The first request is the load in ac(), the second the one after the date choice; r[1] is
        // the one that must carry the chosen day at both ends.
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[1].field(QStringLiteral("tarih1")), QStringLiteral("2026-01-05"));
        QCOMPARE(r[1].field(QStringLiteral("tarih2")), QStringLiteral("2026-01-05"));
        QCOMPARE(p->tarihButonu()->text(), QStringLiteral("05.01.2026"));
    }

    void basarisizListe()
    {
        // The HTTP status is 200 and only the body is broken, so the failure has to be found while
        // parsing. The page still signals yuklendi, or ac() would return null.
        o.m.sv->setDefault(kListe, RestReply(200, QByteArray("{bozuk")));
        auto p = ac(false);
        QVERIFY(p);
        QVERIFY(p->fisler().empty());
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QVERIFY(o.dialogs->cagrilar(QStringLiteral("loading")).empty());
    }

    void detayAcilir()
    {
        // A plain widget becomes the navigator's first page; the list page itself stays outside it
        // and only its detaylarPage() is run.
        o.m.goster(new QWidget);
        auto p = ac(false);
        QVERIFY(p);
        o.m.sv->setDefault(kDetay, zarf(1, detaylar()));
        calistir(p->detaylarPage(p->fisler()[0]));
        const auto r = o.m.sv->requestsTo(kDetay);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].fieldNames(), QStringList{"docode"});
        QCOMPARE(r[0].field(QStringLiteral("docode")), QStringLiteral("D-1"));
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("MalTeslimFisDetayPage"));
        // A failed detail opens nothing.
        o.m.sv->setDefault(kDetay, zarf(99, Json()));
        calistir(p->detaylarPage(p->fisler()[0]));
        // The record is not cleared in between, so a count of one is the page opened by the first,
        // successful call.
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("page")).size(), size_t(1));
    }

    void detaySayfasi()
    {
        Json fis = fisler()[0];
        // The detail page takes the slip and its lines ready-made, so this test needs no request.
        fis["ACIKLAMA"] = "Kaya Market";
        MalTeslimFisDetayPage d(fis, detaylar());
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("fisNo"))->text(), QStringLiteral("D-1"));
        // The detail page writes the date with dashes, unlike the list's dots.
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("fisTarihi"))->text(), QStringLiteral("17-12-2026 09:05"));
        // The "Seri No" part shows TUP_EK_BARKOD, 27001, the "Barkod" part shows TUP_SERI, OX-1,
        // and HAREKET_ADI ends the text.
        QCOMPARE(d.findChildren<QLabel *>(QStringLiteral("tupBilgisi"))[0]->text(),
                 QString::fromUtf8("Seri No : 27001  |  Barkod : OX-1  |  Müşteride"));
        const auto gaz = d.findChildren<QLabel *>(QStringLiteral("gazSatiri"));
        QCOMPARE(gaz.size(), 1); // the broken list gives none
        // The amount is written with two decimals and a comma: 6.5 becomes "6,50".
        QCOMPARE(gaz[0]->text(), QString::fromUtf8("->  (6,50  m3) Oksijen Gazı"));
        QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("kalemSayisi"))->text(), QString::fromUtf8("Kalem Sayısı : 2"));
        // The first line, with card id 11, goes to the summary as a "TUP" line whose state 8 reads
        // "MDC"; the second, with card id 0, is kept but must not be marked as a cylinder.
        const LINE_DETAILS l = d.ozetDetaylari();
        QCOMPARE(l.DETAYLAR.size(), size_t(2));
        QCOMPARE(l.DETAYLAR[0].get("SPECODE"), Json("TUP"));
        QCOMPARE(l.DETAYLAR[0].get("TH_KISA_KOD"), Json("MDC"));
        QCOMPARE(l.DETAYLAR[0].get("STOCKREF"), Json(1901));
        QVERIFY(l.DETAYLAR[1].get("SPECODE") != Json("TUP"));
        // A slip without lines shows no date.
        MalTeslimFisDetayPage bos(Json{{"DOCODE", "X"}}, Json::array());
        QVERIFY(!bos.findChild<QLabel *>(QStringLiteral("fisTarihi")));
        QCOMPARE(bos.findChild<QPushButton *>(QStringLiteral("kalemSayisi"))->text(), QString::fromUtf8("Kalem Sayısı : 0"));
    }

    void yazdirma()
    {
        o.m.goster(new QWidget);
        auto p = ac(false);
        QVERIFY(p);
        o.m.sv->setDefault(kDetay, zarf(1, detaylar()));
        o.m.sv->setDefault(kYazdir, zarf(1, Json::array({Json{{"STOCKREF", 1901}, {"SPECODE", "TUP"}, {"AMOUNT", 1.0}}})));
        o.dialogs->cevapla(Json()); // "Kapat"
        // Index 1 is "T-1". The run asks for the detail, then for the print lines, and then opens
        // the choice, which the queued null answer closes.
        calistir(p->yazdirmaIslemleri(p->fisler()[1]));
        QCOMPARE(o.m.sv->requestsTo(kDetay).size(), 1);
        QCOMPARE(o.m.sv->requestsTo(kYazdir).size(), 1);
        QCOMPARE(o.m.sv->requestsTo(kYazdir)[0].field(QStringLiteral("docode")), QStringLiteral("T-1"));
        const auto secim = o.dialogs->cagrilar(QStringLiteral("page"));
        QCOMPARE(secim.size(), size_t(1));
        QCOMPARE(secim[0].veri["barierDismissible"], Json(false));
        // A failed detail stops before the choice.
        o.m.sv->setDefault(kDetay, zarf(99, Json()));
        calistir(p->yazdirmaIslemleri(p->fisler()[0]));
        // The count is still one, which shows that the detail is asked for before the print lines
        // and that its failure ends the run.
        QCOMPARE(o.m.sv->requestsTo(kYazdir).size(), 1);
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("page")).size(), size_t(1));
    }

    void resimler()
    {
        auto *p = new MalTeslimFisleriPage(false);
        QSignalSpy y(p, &MalTeslimFisleriPage::yuklendi);
        o.m.goster(p);
        QVERIFY(bekle(y));
        QVERIFY(ekrangoruntusu::kaydet(o.m.nav.get(), ekrangoruntusu::yol(dizin.path(), "mal-teslim-fisleri.png")));
        Json fis = fisler()[0];
        fis["ACIKLAMA"] = "Kaya Market";
        auto *d = new MalTeslimFisDetayPage(fis, detaylar());
        d->show();
        QVERIFY(ekrangoruntusu::kaydet(d, ekrangoruntusu::yol(dizin.path(), "mal-teslim-fisi.png")));
        // The detail page has no parent and was not given to the navigator, so the test deletes
        // it.
        delete d;
    }
};

QEV_TEST_CLASS(MalTeslimTest)
#include "malteslimtest.moc"
