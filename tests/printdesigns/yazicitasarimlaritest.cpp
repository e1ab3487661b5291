// The print-design list: its rows, reloads, swipe actions, the editor's result, delete and
// the help button, against the REST double with recorded dialogs.
#include "basma.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "pages/ayarlar/ayaryazicipage.h"
#include "pages/yonetim/yazici_tasarim/yazicitasarimlaripage.h"
#include "pages/yonetim/yazici_tasarim/yazicitasarimlariback.h"
#include "qevtestregistry.h"
#include "tasarimfixture.h"
#include "ui/qwslidablelistview.h"

#include <QPushButton>
#include <QToolButton>

using namespace tasarimtest;

// Drives the print-design list page and follows its effects in three places: the requests the REST
// double received, the dialogs recorded and the rows shown. init serves two designs, ids 7 and 9,
// and ac opens the page and waits for its first load, so later load counts start from 1. A case
// sets the server's reply and the dialog's answer before it presses a button, since the press uses
// both. The case for the route and the printer settings builds its pages itself and works on the
// shared page list, which it empties again at its end.
class YaziciTasarimlariTest : public QObject
{
    Q_OBJECT
    TasarimOrtami t;
    YaziciTasarimlariPage *page = nullptr;

    void listeVer(const Json &liste) { t.o.sv->setDefault(TasarimOrtami::listeYolu, zarf(1, liste)); }
    // Counts the list requests the server received, whereas the page's yuklemeSayisi() counts the
    // loads it has finished, failed ones included. The two differ while a load is under way, so
    // the delete case waits for both.
    int yuklemeler() const { return t.o.sv->requestsTo(TasarimOrtami::listeYolu).size(); }
    void ac()
    {
        page = new YaziciTasarimlariPage;
        t.sayfaAc(page);
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 1; }));
    }
    QStringList adlar() const
    {
        QStringList l;
        // satir(i) gives null past the last row, which ends the loop; the names come out in
        // display order.
        for (int i = 0; page->satir(i); ++i)
            l << etiket(page->satir(i), "ad");
        return l;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        // The recorded dialogs must be in place before a case calls t.dialog->cevapla or presses a
        // button that asks something.
        t.kayitliDialog();
        listeVer(Json::array({tasarimSatiri(7, "Fatura A4", "80", "FT"), tasarimSatiri(9, "Makbuz", "48", "TMT")}));
    }
    void cleanup()
    {
        t.kapat();
        page = nullptr;
    }

    void rowsShowNameAndPaperWidthAndFailedLoadsKeepThem()
    {
        ac();
        const RestRequest istek = t.o.sv->requestsTo(TasarimOrtami::listeYolu)[0];
        QCOMPARE(istek.method, QByteArray("GET"));
        QCOMPARE(page->tasarimlar().size(), size_t(2));
        QCOMPARE(adlar(), QStringList({"Fatura A4", "Makbuz"}));
        QCOMPARE(etiket(page->satir(1), "kagit"), QStringLiteral("Kağıt Genişliği :48"));
        QwSlidableListView *satir = page->satir(0);
        QCOMPARE(satir->startButtons().size(), 1);
        QCOMPARE(satir->endButtons().size(), 1);
        QVERIFY(satir->startButtons()[0]->text().contains(QStringLiteral("Düzenle")));
        QVERIFY(satir->endButtons()[0]->text().contains(QStringLiteral("Sil")));

        // Refused, unreachable or without a list: the rows stay as they were.
        for (const RestReply &r : {zarf(99), zarf(1, Json{{"a", 1}}), RestReply::dropped()}) {
            // The three replies fail in different ways: a refusing code, a success code with an
            // object where the list should be, and a dropped connection.
            t.o.sv->setDefault(TasarimOrtami::listeYolu, r);
            const int once = page->yuklemeSayisi();
            calistir(page->yaziciTasarimlariGetir());
            // The count rises for a failed load as well. This shows the load had ended before the
            // rows are compared, so they are not just unchanged because nothing has arrived yet.
            QCOMPARE(page->yuklemeSayisi(), once + 1);
            QCOMPARE(adlar(), QStringList({"Fatura A4", "Makbuz"}));
        }
    }

    void deleteAsksThenPostsTheIdAndReloads_data()
    {
        QTest::addColumn<bool>("evet");
        QTest::addColumn<int>("sonuc");
        // silme is the number of delete posts and yukleme the number of list requests, the one
        // made on opening included. A reload after the delete therefore gives 2.
        QTest::addColumn<int>("silme");
        QTest::addColumn<int>("yukleme");
        QTest::addColumn<bool>("hataGosterilir");
        QTest::newRow("yes, deleted: reloaded") << true << 1 << 1 << 2 << false;
        QTest::newRow("no: nothing sent") << false << 1 << 0 << 1 << false;
        QTest::newRow("refused: shown, row kept") << true << 99 << 1 << 1 << true;
    }
    void deleteAsksThenPostsTheIdAndReloads()
    {
        QFETCH(bool, evet);
        QFETCH(int, sonuc);
        QFETCH(int, silme);
        QFETCH(int, yukleme);
        QFETCH(bool, hataGosterilir);
        ac();
        t.o.sv->setDefault(TasarimOrtami::silYolu, zarf(sonuc));
        t.dialog->cevapla(evet);
        // Row 1 is the second design, Makbuz, so the posted id must be 9. With row 0 a mix-up of
        // index and id would be harder to place.
        QCOMPARE(Basma::bas(page->satir(1)->endButtons()[0]), QString());
        QVERIFY(bekle([&] { return !t.cagrilar("alert").empty(); }));
        const auto soru = t.cagrilar("alert")[0];
        QCOMPARE(soru.baslik, QStringLiteral("Uyarı"));
        QCOMPARE(soru.metin, QStringLiteral("Kayıt silinecektir. Devam etmek istiyor musunuz?"));
        QCOMPARE(soru.butonlar, QStringList({"evet", "hayir"}));
        // The step ends with the reload, or with the error shown: the delete's reply is in.
        const size_t alertSayisi = hataGosterilir ? 2 : 1;
        QVERIFY(bekle([&] {
            return yuklemeler() == yukleme && t.cagrilar("alert").size() == alertSayisi
                && page->yuklemeSayisi() == yukleme;
        }));
        const auto silinen = t.o.sv->requestsTo(TasarimOrtami::silYolu);
        QCOMPARE(silinen.size(), silme);
        // Without a post there is no first element to read.
        if (silme)
            QCOMPARE(silinen[0].field("yaziciTasarimID"), QStringLiteral("9"));
        const auto alertler = t.cagrilar("alert");
        QCOMPARE(alertler.size(), size_t(hataGosterilir ? 2 : 1));
        if (hataGosterilir)
            QCOMPARE(alertler[1].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        // A delete downloads nothing: printing keeps its copy until the next download.
        QCOMPARE(t.o.sv->requestsTo(TasarimOrtami::indirYolu).size(), 0);
    }

    void editorResultDecidesTheNoticeAndTheReload_data()
    {
        QTest::addColumn<bool>("ekle");
        QTest::addColumn<Json>("sonuc");
        QTest::newRow("add, saved") << true << Json(true);
        QTest::newRow("edit, saved") << false << Json(true);
        QTest::newRow("closed by its barrier") << false << Json();
    }
    void editorResultDecidesTheNoticeAndTheReload()
    {
        QFETCH(bool, ekle);
        QFETCH(Json, sonuc);
        ac();
        t.dialog->cevapla(sonuc);
        // Both buttons open the same editor page, one for a new design and one for the first row.
        // The cast gives the two arms a common type.
        QAbstractButton *dugme = ekle ? static_cast<QAbstractButton *>(page->ekleButonu()) : page->satir(0)->startButtons()[0];
        QCOMPARE(Basma::bas(dugme), QString());
        QVERIFY(bekle([&] { return !t.cagrilar("page").empty(); }));
        QCOMPARE(t.cagrilar("page")[0].baslik, QStringLiteral("YaziciTasarimiEkleGuncellePage"));
        // The editor may be closed by its barrier, which is where the null result of the third row
        // comes from.
        QCOMPARE(t.cagrilar("page")[0].veri["barierDismissible"], Json(true));
        const bool kaydedildi = sonuc == Json(true);
        QVERIFY(bekle([&] { return yuklemeler() == (kaydedildi ? 2 : 1); }));
        // When nothing was saved, the expected count of 1 is already true at the first look. The
        // pause gives an unwanted reload time to reach the server before the count is checked
        // again.
        QTest::qWait(50);
        QCOMPARE(yuklemeler(), kaydedildi ? 2 : 1);
        const auto bildirimler = t.cagrilar("snackBar");
        QCOMPARE(bildirimler.size(), size_t(kaydedildi ? 1 : 0));
        if (kaydedildi) {
            QCOMPARE(bildirimler[0].baslik, QStringLiteral("Bilgi"));
            QCOMPARE(bildirimler[0].metin, QStringLiteral("İşlem başarıyla tamamlandı."));
            QCOMPARE(bildirimler[0].sure, 2000);
        }
    }

    // The named route opens the list; the printer settings lead to it for users whose
    // page list holds it.
    void reachableByItsRouteAndFromThePrinterSettings()
    {
        // The route table returns a page without a parent to own it here, so the pointer deletes
        // it.
        std::unique_ptr<QWidget> sayfa(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/YaziciTasarimlariPage")));
        QVERIFY(qobject_cast<YaziciTasarimlariPage *>(sayfa.get()));
        {
            // Built while the page list has no row for the designs. The block ends this page
            // before the list changes, and the second page is built after the change, so each
            // shows one state.
            AyarYaziciPage ayar;
            QVERIFY(!ayar.findChild<QToolButton *>(QStringLiteral("tasarimYonetimi")));
        }
        Yetki::sayfalar() = Json::array({Json{{"PAGE_ID", 21}, {"PAGE_COMPONENT", "YaziciTasarimlariPage"},
                                              {"CULTURE", "tr-TR"}, {"C_ACCESS", true}}});
        AyarYaziciPage ayar;
        QVERIFY(ayar.findChild<QToolButton *>(QStringLiteral("tasarimYonetimi")));
        // The page list is static and outlives this case, so it is emptied for the cases that
        // follow.
        Yetki::sayfalar() = Json::array();
    }

    void helpOpensTheDataFieldSheetOrNamesTheMissingKey()
    {
        ac();
        QCOMPARE(Basma::bas(page->yardimButonu()), QString());
        QVERIFY(bekle([&] { return !t.cagrilar("alert").empty(); }));
        // With no address set, the alert names the missing key and nothing is opened.
        QVERIFY(t.cagrilar("alert")[0].metin.contains(QLatin1String(YaziciTasarimlariBack::VERI_ALANLARI_ADRESI)));
        QVERIFY(t.o.adresler->acilan.isEmpty());

        const QString adres = QStringLiteral("https://indir.example/tasarim/veri-alanlari.xlsx");
        // The key is added while the page is open, and the next press finds it without a reload.
        // The alert count stays at 1, so the second press opened the address and showed no
        // message.
        QVERIFY(Ortam::dagitimaEkle(Json{{YaziciTasarimlariBack::VERI_ALANLARI_ADRESI, toStd(adres)}}));
        QCOMPARE(Basma::bas(page->yardimButonu()), QString());
        QCOMPARE(t.o.adresler->acilan, QStringList{adres});
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
    }
};

QEV_TEST_CLASS(YaziciTasarimlariTest)
#include "yazicitasarimlaritest.moc"
