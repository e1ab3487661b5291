// The routes: the list and its action menu, the route editor with its vehicle, the
// route's neighbourhoods and the address list.
#include "dagitimfixture.h"
#include "pages/belge_islemleri/dagitim/adreslistesipage.h"
#include "pages/belge_islemleri/dagitim/dagitimrotasipage.h"
#include "pages/belge_islemleri/dagitim/dagitimrotayonetimpage.h"
#include "pages/belge_islemleri/dagitim/rotadetaylistesipage.h"
#include "qevtestregistry.h"
#include "ui/qwalertdialog.h"
#include "ui/qwlisttilesecim.h"

#include <QPushButton>
#include <QToolButton>

using namespace dagitimtest;

namespace {
// Serves both as the server's reply to a vehicle lookup and as the picker's answer. Its LOGICALREF
// 3 is what a route is expected to save as ARAC_ID, and its DEFINITION is the text shown in the
// vehicle row.
const Json kArac{{"LOGICALREF", 3}, {"CODE", "ARC-03"}, {"DEFINITION", "Isuzu"}};

// Row 0 has ID 7 and row 1 has ID 8, so a test that taps row 1 can tell from the 8 that the tapped
// row was used and not the first one.
Json rotalar()
{
    return Json::array({Json{{"ID", 7}, {"KODU", "R-1"}, {"ACIKLAMA", "Konak Hattı"}, {"ARAC_ID", 3}},
                        Json{{"ID", 8}, {"KODU", "R-2"}, {"ACIKLAMA", "Bornova Hattı"}, {"ARAC_ID", 0}}});
}
// The id fills both the numeric MAHALLE_ID and the text code, so 1234 gives 1234 and "M1234".
// Requests are expected to carry the bare number, never the M code.
Json adres(qint64 id, const char *ad)
{
    return Json{{"MAHALLE_ID", id}, {"MAHALLE_KODU", "M" + std::to_string(id)}, {"MAHALLE_ADI", ad},
                {"ILCE", "Konak"}, {"SEHIR", "İzmir"}, {"SEHIR_PLAKA_KODU", "35"}, {"ACIKLAMA", ""}};
}
} // namespace

// The tests follow a route from the list through its menu to the editor or the neighbourhoods, and
// from there to the address list. Pages that return a value are shown with modalda, which delivers
// the result into a shared optional; the tests poll that optional to learn that the page has
// closed. Answers for pages opened from inside another page are queued with dialogs->cevapla
// before the click that opens them.
class RotaTest : public QObject
{
    Q_OBJECT
    DagitimMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void aRowOpensTheMenuWithDetailsAboveEdit()
    {
        m.cevap("/Tanimlamalar/RotaListesi", zarf(1, rotalar()));
        auto *p = new DagitimRotasiPage;
        QVERIFY(yuklenmisBekle(m.it(p)));
        QCOMPARE(basliklar(p), (QStringList{"Kodu", "Açıklaması"}));
        QCOMPARE((*p->tablo()->columns())[0].width, std::optional<double>(200));
        // The first load sends an empty search text and no other field; the whole form is
        // compared, so an added field fails here.
        QCOMPARE(m.istekler("/Tanimlamalar/RotaListesi").first().form, (RestFields{{"aranan", ""}}));

        satiraTikla(p, 0);
        QwAlertDialog *menu = nullptr;
        // The macro evaluates the assignment again until acikMenu() returns a menu, which leaves
        // the pointer ready for use. The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((menu = acikMenu()));
        QCOMPARE(menu->findChild<QLabel *>("baslik")->property("text").toString().isEmpty(), false);
        QVERIFY(!menu->findChild<QLabel *>("incele"));
        auto *detay = menu->findChild<QToolButton *>("detaylar");
        auto *duzenle = menu->findChild<QToolButton *>("duzenle");
        QVERIFY(detay && duzenle);
        // Both positions are mapped to the menu first, because y() alone is relative to each
        // button's own parent and could not be compared.
        QVERIFY(detay->mapTo(menu, QPoint()).y() < duzenle->mapTo(menu, QPoint()).y());
        // The title does nothing.
        QWidget *baslik = menu->findChild<QWidget *>("islemMenuBaslik");
        // The click lands near the left edge at half the title's height. This menu has no "incele"
        // label, so its title must neither close it nor open a page.
        QTest::mouseClick(baslik, Qt::LeftButton, {}, QPoint(5, baslik->height() / 2));
        QTest::qWait(50);
        QVERIFY(acikMenu() && m.cagrilar("page").empty());

        // The spy is connected before the click, so a close signal sent during the click is
        // counted too.
        QSignalSpy kapandi(p, &DagitimRotasiPage::editorKapandi);
        int kapanis = 0;
        QTest::mouseClick(duzenle, Qt::LeftButton);
        ++kapanis;
        QTRY_COMPARE(int(kapandi.size()), kapanis);
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("DagitimRotaYonetimPage"));
        // The first request came from opening the page, so the second one shows that the list is
        // loaded again once the editor has closed.
        QVERIFY(m.istekBekle("/Tanimlamalar/RotaListesi", 2));
        QTRY_VERIFY(!acikMenu());
    }

    void detailsPushTheRoutesNeighbourhoods()
    {
        m.cevap("/Tanimlamalar/RotaListesi", zarf(1, rotalar()));
        m.cevap("/Tanimlamalar/RotaDetayListesi", zarf(1, Json::array()));
        // The neighbourhoods page goes on to an address list after its own references have
        // arrived, so that path needs a reply as well.
        m.cevap("/Tanimlamalar/AdresListesi", zarf(1, Json::array()));
        auto *p = new DagitimRotasiPage;
        QVERIFY(yuklenmisBekle(m.it(p)));
        satiraTikla(p, 1);
        QwAlertDialog *menu = nullptr;
        QTRY_VERIFY((menu = acikMenu()));
        QTest::mouseClick(menu->findChild<QToolButton *>("detaylar"), Qt::LeftButton);
        QTRY_VERIFY(!acikMenu());
        QVERIFY(m.istekBekle("/Tanimlamalar/RotaDetayListesi", 1));
        // Row 1 was tapped, so its ID 8 must be sent, as form text.
        QCOMPARE(m.istekler("/Tanimlamalar/RotaDetayListesi").first().field("rotaID"), QStringLiteral("8"));
        QTRY_VERIFY(m.nav->findChild<RotaDetayListesiPage *>());
    }

    void thePickerClosesWithTheRow()
    {
        m.cevap("/Tanimlamalar/RotaListesi", zarf(1, rotalar()));
        auto *p = new DagitimRotasiPage(EnmSayfaTip::tekliSecim);
        // The optional keeps "not closed yet" apart from any returned value, which a plain Json
        // could not do, since null may itself be a value.
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(p, sonuc);
        QVERIFY(yuklenmisBekle(p));
        satiraTikla(p, 1);
        QTRY_VERIFY(sonuc->has_value());
        // The picker must return the complete row as the server sent it, not only its ID. The
        // first star reads the shared pointer, the second the optional.
        QCOMPARE(**sonuc, rotalar()[1]);
        QVERIFY(!acikMenu());
    }

    void theEditorKeepsOrClearsTheVehicle_data()
    {
        QTest::addColumn<bool>("bulunur");
        QTest::addColumn<bool>("temizle");
        QTest::addColumn<qint64>("aracId");
        // The route is stored with ARAC_ID 5 while the lookup returns a vehicle with LOGICALREF 3.
        // Expecting 3 here shows that a found vehicle's own reference is saved. A failed lookup
        // leaves the stored 5, and clearing the vehicle saves 0.
        QTest::newRow("araç bulundu") << true << false << qint64(3);
        QTest::newRow("bulunamadı, saklanan kalır") << false << false << qint64(5);
        QTest::newRow("temizlendi") << true << true << qint64(0);
    }
    void theEditorKeepsOrClearsTheVehicle()
    {
        QFETCH(bool, bulunur);
        QFETCH(bool, temizle);
        QFETCH(qint64, aracId);
        m.cevap("/Tanimlamalar/AracGetirID", bulunur ? zarf(1, kArac) : zarf(99, Json()));
        m.cevap("/Tanimlamalar/RotaEkleGuncelle", zarf(1, Json()));
        // EK is a field the route editor is not told about; it has to come back unchanged in the
        // saved JSON, along with the rest of the record.
        const Json rota{{"ID", 7}, {"KODU", "R-1"}, {"ACIKLAMA", "Konak Hattı"}, {"ARAC_ID", 5}, {"EK", "x"}};
        auto *e = new DagitimRotaYonetimPage(rota);
        // The vehicle lookup starts by itself when the editor is shown, so the spy must exist
        // before modalda.
        QSignalSpy geldi(e, &DagitimRotaYonetimPage::aracGeldi);
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QVERIFY(geldi.wait(3000));
        QCOMPARE(e->baslik(), QStringLiteral("Konak Hattı"));
        QCOMPARE(m.istekler("/Tanimlamalar/AracGetirID").first().form, (RestFields{{"id", "5"}}));
        // A failed lookup raises exactly one error alert, and the vehicle row then shows its
        // prompt although the reference 5 is still kept underneath.
        QCOMPARE(m.uyarilar(), bulunur ? QStringList() : QStringList{kHata});
        QCOMPARE(e->aracSatiri()->valueText(), bulunur ? QStringLiteral("Isuzu") : QStringLiteral("Dağıtım aracı seçiniz.."));
        if (temizle)
            QTest::mouseClick(e->aracSatiri()->deleteButton(), Qt::LeftButton);
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        // The expectation is the original route with only ARAC_ID replaced, so any other field
        // lost or altered by the editor fails the comparison.
        Json beklenen = rota;
        beklenen["ARAC_ID"] = aracId;
        QCOMPARE(m.sonJson("/Tanimlamalar/RotaEkleGuncelle", "rotaJSON"), beklenen);
    }

    void aNewRoutePicksItsVehicleFromTheList()
    {
        m.cevap("/Tanimlamalar/RotaEkleGuncelle", zarf(1, Json()));
        auto *e = new DagitimRotaYonetimPage;
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QCOMPARE(e->baslik(), QStringLiteral("Yeni"));
        QVERIFY(!e->silButonu());
        // The quotes in the code check that the value is escaped when the record is written as
        // JSON.
        yaz(e->alan("KODU"), QStringLiteral("R-\"9\""));
        // Nothing chosen keeps no vehicle; a chosen one is shown.
        QTest::mouseClick(e->aracSatiri(), Qt::LeftButton);
        // No answer has been queued for this first click, so the vehicle page is recorded but
        // returns nothing, and the editor must stay without a vehicle.
        QTRY_COMPARE(m.cagrilar("page").size(), size_t(1));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("AracTanimiPage"));
        QVERIFY(e->arac().is_null());
        // The answer is queued before the second click because the vehicle page takes it when it
        // opens.
        m.dialogs->cevapla(kArac);
        QTest::mouseClick(e->aracSatiri(), Qt::LeftButton);
        QTRY_COMPARE(e->aracSatiri()->valueText(), QStringLiteral("Isuzu"));
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        // A vehicle that was just picked is already complete, so the editor must not look it up
        // again by ID.
        QCOMPARE(m.istekler("/Tanimlamalar/AracGetirID").size(), 0);
        // The field is compared as raw text, not parsed, so the key order, the escaped quotes, the
        // numeric ID 0 of a new record and the untouched empty ACIKLAMA all count.
        QCOMPARE(m.istekler("/Tanimlamalar/RotaEkleGuncelle").first().field("rotaJSON"),
                 QString::fromUtf8("{\"ID\":0,\"KODU\":\"R-\\\"9\\\"\",\"ACIKLAMA\":\"\",\"ARAC_ID\":3}"));
    }

    void aNewRouteWithoutAVehicleSendsZero()
    {
        m.cevap("/Tanimlamalar/RotaEkleGuncelle", zarf(1, Json()));
        auto *e = new DagitimRotaYonetimPage;
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        // An absent vehicle is sent as the number 0, not as null or an empty text.
        QCOMPARE(m.sonJson("/Tanimlamalar/RotaEkleGuncelle", "rotaJSON")["ARAC_ID"], Json(0));
    }

    void deleteSendsTheRoutesId()
    {
        m.cevap("/Tanimlamalar/AracGetirID", zarf(1, kArac));
        m.cevap("/Tanimlamalar/RotaSil", zarf(1, Json()));
        auto *e = new DagitimRotaYonetimPage(Json{{"ID", 7}, {"ARAC_ID", 3}});
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(e, sonuc);
        QTest::mouseClick(e->silButonu(), Qt::LeftButton);
        QTRY_VERIFY(sonuc->has_value());
        // Only the ID goes to the server, although the editor was opened with the vehicle
        // reference as well.
        QCOMPARE(m.istekler("/Tanimlamalar/RotaSil").first().form, (RestFields{{"id", "7"}}));
    }

    void theDetailsShowTheRoutesNeighbourhoodsAndAddOne()
    {
        // DAGITIM_KODU arrives here as a number, as numeric text and as a word. The first two
        // become 1234 and 1235 in the address request; "yok" is no number and is left out.
        m.cevap("/Tanimlamalar/RotaDetayListesi",
                zarf(1, Json::array({Json{{"ID", 1}, {"DAGITIM_KODU", 1234}}, Json{{"ID", 2}, {"DAGITIM_KODU", "1235"}},
                                     Json{{"ID", 3}, {"DAGITIM_KODU", "yok"}}})));
        m.cevap("/Tanimlamalar/AdresListesi", zarf(1, Json::array({adres(1234, "Alsancak"), adres(1235, "Kemeraltı")})));
        m.cevap("/Tanimlamalar/RotaDetayEkleGuncelle", zarf(1, Json()));
        auto *p = new RotaDetayListesiPage(Json{{"ID", 7}, {"ACIKLAMA", "Konak Hattı"}});
        m.it(p);
        // Nothing has waited for the reply yet, so the page must still be in its loading state,
        // with the loading widget in place of the address list.
        QVERIFY(p->yukleniyor());
        QVERIFY(p->findChild<QWidget *>("rotaDetayiYukleniyor"));
        QCOMPARE(p->findChild<QLabel *>("baslik")->text(), QStringLiteral("Rota detayı"));
        QTRY_VERIFY(p->adresListesi());
        QCOMPARE(m.istekler("/Tanimlamalar/RotaDetayListesi").first().form,
                 (RestFields{{"aranan", ""}, {"rotaID", "7"}}));
        QTRY_COMPARE(p->adresListesi()->satirlar().size(), size_t(2));
        // The collected references travel as one form field holding a JSON array without spaces.
        QCOMPARE(m.istekler("/Tanimlamalar/AdresListesi").first().form,
                 (RestFields{{"aranan", ""}, {"mahalleIdleri", "[1234,1235]"}}));
        QCOMPARE(sutunMetinleri(p->adresListesi(), "MAHALLE_ADI"), (QStringList{"Alsancak", "Kemeraltı"}));
        QVERIFY(p->adresListesi()->ekleButonu());

        // Nothing chosen: the warning, then the details again.
        QSignalSpy yuklendi(p, &RotaDetayListesiPage::yuklendi);
        QTest::mouseClick(p->adresListesi()->ekleButonu(), Qt::LeftButton);
        // wait() only notices a signal sent after it starts. If the reload already finished during
        // the click, it returns false and the recorded count of one settles the check.
        QVERIFY(yuklendi.wait(3000) || yuklendi.size() == 1);
        QCOMPARE(m.cagrilar("page").back().baslik, QStringLiteral("AdresListesiPage"));
        QCOMPARE(m.uyarilar(), QStringList{"Uyarı/Lütfen adres seçiniz!"});
        QCOMPARE(m.istekler("/Tanimlamalar/RotaDetayEkleGuncelle").size(), 0);
        // The details are loaded again even though nothing was chosen, which makes two requests
        // while the save path has none.
        QCOMPARE(m.istekler("/Tanimlamalar/RotaDetayListesi").size(), 2);

        m.dialogs->cevapla(adres(1236, "Güzelyalı"));
        // The list is asked for anew from the page instead of keeping the earlier pointer, because
        // the page was reloaded in between.
        QTRY_VERIFY(p->adresListesi());
        QTest::mouseClick(p->adresListesi()->ekleButonu(), Qt::LeftButton);
        QVERIFY(yuklendi.wait(3000));
        // ROTA_ID and DAGITIM_KODU go out as text, although the route ID 7 and the address ID 1236
        // were numbers, while the new record's ID is the number 0.
        QCOMPARE(m.istekler("/Tanimlamalar/RotaDetayEkleGuncelle").first().field("rotaDetayJSON"),
                 QStringLiteral("{\"ID\":0,\"ROTA_ID\":\"7\",\"DAGITIM_KODU\":\"1236\"}"));
        const auto notlar = m.cagrilar("snackBar");
        // Exactly one note in the whole test: the earlier attempt without an address must not have
        // reported success.
        QCOMPARE(notlar.size(), size_t(1));
        QCOMPARE(notlar[0].baslik + "/" + notlar[0].metin, QStringLiteral("Bilgi/İşlem başarılı!"));
        QCOMPARE(notlar[0].sure, 2000);
        // Three loads in all: the opening one, the one after the warning and the one after the
        // save.
        QCOMPARE(m.istekler("/Tanimlamalar/RotaDetayListesi").size(), 3);
    }

    void aFailedDetailLoadKeepsTheLastReferences()
    {
        // The queued reply serves the first load only. Later loads get the standing reply below,
        // whose body is not valid JSON.
        m.sirala("/Tanimlamalar/RotaDetayListesi", zarf(1, Json::array({Json{{"DAGITIM_KODU", 9}}})));
        m.cevap("/Tanimlamalar/RotaDetayListesi", RestReply(200, "kırık"));
        m.cevap("/Tanimlamalar/AdresListesi", zarf(1, Json::array()));
        m.cevap("/Tanimlamalar/RotaDetayEkleGuncelle", zarf(2, Json()));
        auto *p = m.it(new RotaDetayListesiPage(Json{{"ID", 7}}));
        QTRY_VERIFY(p->adresListesi());
        m.dialogs->cevapla(adres(10, "X"));
        QSignalSpy yuklendi(p, &RotaDetayListesiPage::yuklendi);
        QTest::mouseClick(p->adresListesi()->ekleButonu(), Qt::LeftButton);
        QVERIFY(yuklendi.wait(3000));
        // One error is for the save answered with result code 2, the other for the reload that
        // cannot be read.
        QCOMPARE(m.uyarilar(), (QStringList{kHata, kHata}));
        // The 9 came with the first load. A failed reload must not empty the references already
        // held.
        QCOMPARE(p->mahalleIdleri(), std::vector<qint64>{9});
        QVERIFY(m.cagrilar("snackBar").empty());
    }

    void theAddressList_data()
    {
        QTest::addColumn<bool>("ekle");
        // The two rows differ only in whether an add action is handed to the page.
        QTest::newRow("eylemli") << true;
        QTest::newRow("eylemsiz") << false;
    }
    void theAddressList()
    {
        QFETCH(bool, ekle);
        m.cevap("/Tanimlamalar/AdresListesi", zarf(1, Json::array({adres(1, "A"), adres(2, "B")})));
        int eklendi = 0;
        // An empty std::function means no add action, and the page then has no add button. The
        // missing reference list (nullopt) is expected in the request as an empty array, "[]".
        auto *p = new AdresListesiPage(EnmSayfaTip::tekliSecim, std::nullopt,
                                       ekle ? std::function<void()>([&] { ++eklendi; }) : std::function<void()>());
        auto sonuc = std::make_shared<std::optional<Json>>();
        m.modalda(p, sonuc);
        QVERIFY(yuklenmisBekle(p));
        QCOMPARE(p->baslik(), QStringLiteral("Adres Listesi"));
        QCOMPARE(basliklar(p), (QStringList{"Mahalle kodu", "Mahalle", "İlçe", "Şehir", "Plaka kodu", "Açıklama"}));
        QCOMPARE(m.istekler("/Tanimlamalar/AdresListesi").first().field("mahalleIdleri"), QStringLiteral("[]"));
        QCOMPARE(p->ekleButonu() != nullptr, ekle);
        if (ekle) {
            QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
            // The callback is expected to run within the click itself, so the counter is compared
            // without waiting.
            QCOMPARE(eklendi, 1);
        }
        yaz(p->aramaCubugu(), QStringLiteral("B"), true);
        QVERIFY(yuklenmisBekle(p));
        // Searching changes only aranan; the reference list is sent again with every load.
        QCOMPARE(m.istekler("/Tanimlamalar/AdresListesi").last().form,
                 (RestFields{{"aranan", "B"}, {"mahalleIdleri", "[]"}}));
        // The canned reply ignores the search text and returns both addresses again, so B is still
        // at index 1.
        satiraTikla(p, 1);
        QTRY_VERIFY(sonuc->has_value());
        QCOMPARE(**sonuc, adres(2, "B"));
    }
};

QEV_TEST_CLASS(RotaTest)
#include "rotatest.moc"
