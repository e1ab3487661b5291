#include "itemcardfixture.h"
#include "basma.h"
#include "classes/qevdatetime.h"
#include "pages/stok/stok_kart/stokekleguncellefiyatpage.h"
#include "pages/stok/stok_kart/stokekleguncellepage.h"
#include "ui/qwdatetime.h"
#include "ui/qwdialogs.h"
#include "ui/qwtextcontroller.h"

#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace stokKartTesti;

// The price window of the stock card: a new row's defaults, the unit, the fields as they
// write into the row, and what the window hands back; and the card's tabs drawn to PNG.
class FiyatPenceresiTest : public QObject
{
    Q_OBJECT
    Ortam o;
    QTemporaryDir gecici;

    // Shows the window in a real modal over a first page.
    QCoro::Task<Json> ac(StokEkleGuncelleFiyatPage *p)
    {
        o.goster(new QWidget);
        QwDialogs dialogs;
        auto acilis = dialogs.showPageInModal(o.nav->topPage(), p);
        return acilis;
    }
    void sec(QwSelectBox *s, int satir)
    {
        QTest::mouseClick(s, Qt::LeftButton);
        QwSelectBoxSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = s->sheet()));
        QTest::mouseClick(sheet->lines()[satir], Qt::LeftButton);
        QTRY_VERIFY(!s->sheet());
    }

private Q_SLOTS:
    void init() { QVERIFY(hazirla(o)); }
    void cleanup() { o.kapat(); }

    // A new row: exactly its keys with their defaults, a fresh ID, valid from one day
    // before the moment given to 730 days after it; the unit sets UOMREF.
    void newRowDefaults()
    {
        const QDateTime simdi(QDate(2024, 5, 1), QTime(13, 45, 12, 345));
        StokEkleGuncelleFiyatPage p(Json{{"UNITLINEREF", 52}, {"LOGICALREF", -1}}, Json(), simdi);
        Json f = p.fiyat();
        QVERIFY(f["ID"].is_string() && !f["ID"].get<std::string>().empty());
        f.erase("ID");
        QCOMPARE(f.dump(), Json::parse(R"({"LOGICALREF":-1,"DEFINITION_":"","ACTIVE":0,"PTYPE":2,"CLIENTCODE":"",
            "CLSPECODE":"","PRICE":0,"INCVAT":0,"UNITCONVERT":0,"CURRENCY":160,"PRIORITY":0,"CYPHCODE":"",
            "CONDITION":"","BEGDATE":"2024-04-30 13:45:12.345","ENDDATE":"2026-05-01 13:45:12.345","PAYPLANREF":0,
            "UOMREF":52})").dump());
        QCOMPARE(p.tarih(QStringLiteral("BEGDATE"))->date(), QDate(2024, 4, 30));

        // An existing row keeps its UOMREF without a unit and takes the unit's with one.
        const Json eski{{"LOGICALREF", 3001}, {"UOMREF", 1}, {"PRICE", 185.0}};
        QCOMPARE(StokEkleGuncelleFiyatPage(Json(), eski).fiyat(), eski);
        QCOMPARE(StokEkleGuncelleFiyatPage(Json{{"UNITLINEREF", 51}}, eski).fiyat()["UOMREF"], Json(51));
    }

    // Typed and chosen values go into the row; an emptied price and a priority that is
    // no whole number keep the value; the check button hands the row back.
    void editAndConfirm()
    {
        auto *p = new StokEkleGuncelleFiyatPage(Json(), Json{{"LOGICALREF", 3001}, {"PRICE", 185.0}, {"PTYPE", 2},
                                                              {"CURRENCY", 160}, {"PRIORITY", 1}, {"ACTIVE", 0},
                                                              {"BEGDATE", "2025-01-01T00:00:00.000"}});
        auto sonuc = ac(p);
        QTRY_VERIFY(p->isVisible());
        QCOMPARE(p->alan(QStringLiteral("PRICE"))->controller()->text(), QStringLiteral("185.0"));
        sil(p->alan(QStringLiteral("PRICE")));
        QCOMPARE(p->fiyat()["PRICE"], Json(185.0));
        yaz(p->alan(QStringLiteral("PRICE")), QStringLiteral("12,5"));
        QCOMPARE(p->fiyat()["PRICE"], Json(12.5));
        sil(p->alan(QStringLiteral("PRIORITY")));
        yaz(p->alan(QStringLiteral("PRIORITY")), QStringLiteral("3x"));
        QCOMPARE(p->fiyat()["PRIORITY"], Json(3));
        yaz(p->alan(QStringLiteral("DEFINITION_")), QStringLiteral("Kampanya"));
        QCOMPARE(p->secim(QStringLiteral("PTYPE"))->valueLabel()->text(), Static::getLangData("satis"));
        sec(p->secim(QStringLiteral("PTYPE")), 0);
        QCOMPARE(p->fiyat()["PTYPE"], Json(1));
        QCOMPARE(p->secim(QStringLiteral("PTYPE"))->valueLabel()->text(), Static::getLangData("alis"));
        sec(p->secim(QStringLiteral("INCVAT")), 0);
        QCOMPARE(p->fiyat()["INCVAT"], Json(1));
        sec(p->secim(QStringLiteral("CURRENCY")), 0);
        QCOMPARE(p->fiyat()["CURRENCY"], Json(0));
        // A typed date is stored in the local date-time form; a text that is no date is not.
        QwDateTime *bas = p->tarih(QStringLiteral("BEGDATE"));
        bas->setValue(QStringLiteral("31.02.2025"));
        QCOMPARE(p->fiyat()["BEGDATE"], Json("2025-01-01T00:00:00.000"));
        bas->setValue(QStringLiteral("15.03.2025"));
        QCOMPARE(p->fiyat()["BEGDATE"], Json("2025-03-15 00:00:00.000"));

        const Json beklenen = p->fiyat();
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        QCOMPARE(calistir(std::move(sonuc)), beklenen);
        QCOMPARE(beklenen["DEFINITION_"], Json("Kampanya"));
    }

    // Closed without the check button the window hands nothing back.
    void dismissed()
    {
        auto *p = new StokEkleGuncelleFiyatPage(Json(), Json());
        auto sonuc = ac(p);
        QwModalRoute *r = nullptr;
        QTRY_VERIFY((r = QwModalRoute::of(p)) && !r->bitti());
        yaz(p->alan(QStringLiteral("PRICE")), QStringLiteral("9"));
        r->kapatDisari();
        QCOMPARE(calistir(std::move(sonuc)), Json());
    }

    // The card's four tabs and the price window as PNG files (QEV_EKRAN_GORUNTUSU_DIZINI).
    void screensToPng()
    {
        o.sv->setDefault(QStringLiteral("/api/Malzeme/BirimSetleri"),
                         zarf(1, Json::array({Json{{"LOGICALREF", 5}, {"NAME", "Adet / Koli"}}})));
        o.sv->setDefault(QStringLiteral("/api/Malzeme/StokGetirByID"),
                         zarf(1, Json{{"STOK_KARTI", Json{{"LOGICALREF", 1001}, {"CODE", "URN-001"},
                                                          {"NAME", "Rize Çayı 1000 gr"}, {"VAT", 20}, {"UNITSETREF", 5},
                                                          {"STGRPCODE", "ICECEK"}, {"B2BCODE", 1}}},
                                      {"STOK_KARTI_BIRIMLERI",
                                       Json::array({Json{{"LOGICALREF", 301}, {"UNITLINEREF", 51}, {"CONVFACT1", 1.0},
                                                         {"CONVFACT2", 1.0}},
                                                    Json{{"LOGICALREF", 302}, {"UNITLINEREF", 52}, {"CONVFACT1", 1.0},
                                                         {"CONVFACT2", 12.0}}})},
                                      {"STOK_KARTI_BARKOD_LISTESI",
                                       Json::array({Json{{"ITMUNITAREF", 301}, {"BARCODE", "8690001000011"}}})},
                                      {"STOK_KARTI_FIYATLARI",
                                       Json::array({Json{{"PRICE", 185.0}, {"PTYPE", 2}, {"INCVAT", 1}, {"CURRENCY", 160},
                                                         {"BEGDATE", "2025-01-01T00:00:00.000"},
                                                         {"ENDDATE", "2099-12-31T00:00:00.000"},
                                                         {"CLIENTCODE", "120.01.003"}, {"PAYPLANREF", 0},
                                                         {"DEFINITION_", "Genel satış fiyatı"}}})},
                                      {"KAYNAK_REF", 1001}}));
        auto *p = new StokEkleGuncellePage(Json{{"LOGICALREF", 1001}, {"NAME", "Rize Çayı 1000 gr"}});
        QSignalSpy acildi(p, &StokEkleGuncellePage::acildi);
        o.goster(p);
        QVERIFY(acildi.count() || acildi.wait(5000));
        const QString dizin = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI", gecici.path());
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(Basma::sekme(p->sekmeler(), i), QString());
            QTest::qWait(300);
            const QImage img = o.nav->grab().toImage();
            QSet<QRgb> renkler;
            for (int y = 0; y < img.height(); y += 7)
                for (int x = 0; x < img.width(); x += 7)
                    renkler.insert(img.pixel(x, y));
            QVERIFY(renkler.size() > 8);
            QVERIFY(img.save(dizin + QStringLiteral("/stok-karti-%1.png").arg(i + 1), "PNG"));
        }
        auto *f = new StokEkleGuncelleFiyatPage(Json{{"UNITLINEREF", 51}}, Json());
        f->resize(480, 720);
        f->show();
        QTest::qWait(300);
        QVERIFY(f->grab().toImage().save(dizin + QStringLiteral("/stok-fiyat.png"), "PNG"));
        delete f;
    }
};

QEV_TEST_CLASS(FiyatPenceresiTest)
#include "fiyatpenceresitest.moc"
