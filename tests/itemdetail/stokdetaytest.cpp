// The item detail: the texts of its details tab, the price lines by rights, the pictures
// with their default, add, camera and delete, and the HTML description.
#include "itemdetailfixture.h"
#include "basma.h"
#include "pages/stok/stok_detay/stokdetaypage.h"
#include "pages/stok/stok_detay/urundetayhtmlpage.h"
#include "pages/stok/stok_depo_durum/stokdepodurumpage.h"
#include "platform/filepicker.h"
#include "qevtestregistry.h"
#include "sahtekamera.h"
#include "ui/qwcamera.h"

#include <QDir>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace stokdetay;


namespace {

// Drives the item detail page by its widgets and checks the texts it shows and the requests it
// sends to the REST double. Each test puts its rights, price rows and server answers in place,
// then calls the class's ac, which pushes a page built from girdi and birimler; its parts are
// found by object name. Texts known at once are compared directly, while whatever depends on a
// server answer is waited for. The file picker, camera and currency list live outside the fixture,
// so cleanup puts them back after each test.
const QString kResimler = QStringLiteral("/api/DigerIslemler/ResimListele");

// Answers a file choice from yol without suspending, so no dialog opens. An empty yol, the
// starting value, stands for a cancelled choice; the test sets a path later through the shared
// pointer it keeps.
struct SahteDosyaSecici final : FilePicker
{
    std::optional<QString> yol;
    // Shows that a press reached the picker even when nothing is uploaded after it.
    int soruldu = 0;
    QCoro::Task<std::optional<QString>> pickFile(QWidget *) override
    {
        ++soruldu;
        co_return yol;
    }
};

// Two units of one item. ADET is the main unit with factor 1.0 and carries the codes and two
// barcodes in one string; KOLI has factor 12.0 and its CIKIS as text. SPECODE2, SPECODE4 and
// SPECODE5 are in neither, which the codes box must show as '- - -'.
Json birimler()
{
    return Json::array({Json{{"VAT", 20}, {"SPECODE", "A1"}, {"STGRPCODE", "GIDA"}, {"SPECODE3", "S3"},
                             {"CIKIS", 1.5}, {"KALAN", 10}, {"UNITLINE_NAME", "ADET"}, {"MAINUNIT", 1},
                             {"ITEMUNIT_CONVFACT2", 1.0}, {"UNIT_BARCODE", "8690001,8690002"}},
                        Json{{"CIKIS", "2"}, {"KALAN", 3.25}, {"UNITLINE_NAME", "KOLI"}, {"MAINUNIT", 0},
                             {"ITEMUNIT_CONVFACT2", 12.0}}});
}

} // namespace

// QtTest runs init and cleanup around every data row as well as every plain test, so what a row
// needs has to be set up inside the test function itself.
class StokDetayTest : public QObject
{
    Q_OBJECT
    StokOrtami a;

    // The default entry is item 1 with both units of birimler, so price rows stored with CARDREF 1
    // belong to it. The Acilan made from the push is kept in a.acilanlar and so outlives this
    // call.
    StokDetayPage *ac(const Json &g = girdi(1, birimler()))
    {
        auto *p = new StokDetayPage(g);
        a.acilanlar.push_back(std::make_unique<Acilan>(Ortak::navPush(a.ilk, p)));
        return p;
    }

private Q_SLOTS:
    // The page asks for its pictures by itself when it opens, so an answer has to be there
    // beforehand. Tests that need pictures replace this empty list before they open the page.
    void init()
    {
        QVERIFY(a.ac());
        a.o.sv->setDefault(kResimler, zarf(1, Json::array()));
    }
    // QtTest calls this after a failed test too, so a fake picker or a filled currency list does
    // not reach the next one.
    void cleanup()
    {
        a.kapat();
        Platform::install<FilePicker>(FilePicker::desktopDefault());
        Platform::install<CameraCapture>(CameraCapture::desktopDefault());
        Static::dovizListesi() = Json::array();
    }

    // The labels are looked up inside their own box, because names such as baslik and alt occur in
    // several boxes and a search from the whole tab could find the wrong one.
    void kodlarVeBirimler()
    {
        StokDetayPage *p = ac();
        QWidget *d = p->detaylar();
        QCOMPARE(metin(d->findChild<QWidget *>("adKutusu"), "baslik"), QStringLiteral("Çay"));
        QCOMPARE(metin(d->findChild<QWidget *>("adKutusu"), "alt"), QStringLiteral("CAY"));
        QWidget *kodlar = d->findChild<QWidget *>("kodlarKutusu");
        QCOMPARE(metin(kodlar, "baslik"), QStringLiteral("20  |  A1  |  GIDA"));
        QCOMPARE(metin(kodlar, "alt"),
                 QStringLiteral("KDV  |  Özel Kod  |  Grup Kodu\nÖzel Kod 2 : '- - -'   |   Özel Kod 3 : 'S3'  |  "
                                "Özel Kod 4 : '- - -'  |  Özel Kod 5 : '- - -'"));
        // Stock summed over the units, texts of numbers too.
        QCOMPARE(metin(d, "cikis"), QStringLiteral("3,50"));
        // 10 + 3.25 = 13.25, written with a decimal comma and two places; CIKIS gives 1.5 + 2 =
        // 3,50 the same way.
        QCOMPARE(metin(d, "kalan"), QStringLiteral("13,25"));
        // The box converts to the main unit; the piece (factor exactly 1) does not.
        QCOMPARE(metin(d->findChild<QWidget *>("birim0"), "alt"), QStringLiteral("10,00 "));
        // The conversion is shown as a product and not worked out to 39: KOLI's own stock, its
        // factor, then the main unit's name. birim0 shows just its amount and the blank after it.
        QCOMPARE(metin(d->findChild<QWidget *>("birim1"), "alt"), QStringLiteral("3,25 * 12,00 ADET"));
        // UNIT_BARCODE is split at the comma and numbered from 1. The second unit has no such key
        // and still gives one line, with empty brackets.
        QCOMPARE(StokDetayPage::barkodSatirlari(birimler()[0]), (QStringList{"1. (8690001)", "2. (8690002)"}));
        QCOMPARE(StokDetayPage::barkodSatirlari(birimler()[1]), (QStringList{"1. ()"}));
        // Without a main unit nothing converts.
        QCOMPARE(StokDetayPage::donusumMetni(birimler()[1], std::nullopt), QString());
    }

    void fiyatlarHaklaraGore_data()
    {
        // baslik tells whether the heading above the prices exists, and fiyatlar holds the lines
        // in the order shown, the sales price before the purchase price.
        QTest::addColumn<Json>("haklar");
        QTest::addColumn<bool>("baslik");
        QTest::addColumn<QStringList>("fiyatlar");
        QTest::newRow("both") << Json{{"SATIS_FIYATLARI", 1}, {"SATIN_ALMA_FIYATLARI", 1}} << true
                              << QStringList{"₺ 12,50/ADET (Satış)  (KDV Hariç)", "$ 8,00/KOLI (Alış)  (KDV Dahil) (Y9)"};
        QTest::newRow("purchase only") << Json{{"SATIS_FIYATLARI", 0}, {"SATIN_ALMA_FIYATLARI", 1}} << true
                                       << QStringList{"$ 8,00/KOLI (Alış)  (KDV Dahil) (Y9)"};
        QTest::newRow("neither") << Json{{"SATIS_FIYATLARI", 0}, {"SATIN_ALMA_FIYATLARI", 0}} << false << QStringList{};
    }
    // Stores four price rows, of which two at most may show: row 3 has PTYPE 3, neither sales nor
    // purchase, and row 4 belongs to item 2. The rights then choose between rows 1 and 2.
    void fiyatlarHaklaraGore()
    {
        QFETCH(Json, haklar);
        QFETCH(bool, baslik);
        QFETCH(QStringList, fiyatlar);
        QVERIFY(StokOrtami::birim(5, "ADET", 1) && StokOrtami::birim(6, "KOLI", 0));
        // Becomes "₺ 12,50/ADET (Satış)  (KDV Hariç)": unit 5 is ADET, and fiyat fills in currency
        // 160 and INCVAT 0.
        QVERIFY(fiyat(1, 1, 2, 12.5, 5, Json{{"BEGDATE", "2024-03-05 00:00:00.000"}, {"CLIENTCODE", "AB*"}}));
        // Here INCVAT 1 gives (KDV Dahil), currency 1 the dollar sign, and CYPHCODE the (Y9) at
        // the end.
        QVERIFY(fiyat(2, 1, 1, 8.0, 6, Json{{"INCVAT", 1}, {"CYPHCODE", "Y9"}, {"CURRENCY", 1}}));
        // The signs in the price lines come from this list by DovizTipi, so it has to be filled
        // before the page opens.
        Static::dovizListesi() = Json::array({Json{{"DovizTipi", 160}, {"DovizSimge", "₺"}}, Json{{"DovizTipi", 1}, {"DovizSimge", "$"}}});
        QVERIFY(fiyat(3, 1, 3, 99.0, 5));
        QVERIFY(fiyat(4, 2, 2, 50.0, 5));
        QVERIFY(malzemeHaklari(haklar));
        StokDetayPage *p = ac();
        QWidget *d = p->detaylar();
        // QEV_EKRAN_GORUNTULERI=<folder> keeps a picture of the details tab for a look.
        if (const QString klasor = qEnvironmentVariable("QEV_EKRAN_GORUNTULERI"); !klasor.isEmpty() && baslik) {
            QTest::qWait(20);
            // The number of price lines is part of the file name, so the rows with two lines and
            // with one do not overwrite each other's picture.
            QVERIFY(a.o.nav->grab().save(klasor + QStringLiteral("/StokDetayPage-%1.png").arg(fiyatlar.size())));
        }
        QCOMPARE(bool(d->findChild<QLabel *>("fiyatlarBasligi")), baslik);
        QStringList gorulen;
        // The boxes are named fiyat0, fiyat1 and so on, and the loop ends at the first missing
        // name. The price label holds HTML, so it is turned into plain text before the comparison.
        for (int i = 0; QWidget *b = d->findChild<QWidget *>(QStringLiteral("fiyat%1").arg(i)); ++i)
            gorulen << QTextDocumentFragment::fromHtml(metin(b, "fiyat")).toPlainText();
        QCOMPARE(gorulen, fiyatlar);
        // Only with the sales right is fiyat0 the sales row; with purchases alone it is row 2,
        // which has neither a begin date nor a customer code.
        if (!fiyatlar.isEmpty() && haklar["SATIS_FIYATLARI"] == 1) {
            QWidget *ilk = d->findChild<QWidget *>("fiyat0");
            // BEGDATE 2024-03-05 gives 05.03.2024. The other two dates are not in the row and show
            // as 01.01.1010.
            QCOMPARE(metin(ilk, "gecerlilik"), QStringLiteral("05.03.2024 - 01.01.1010  FDT : 01.01.1010"));
            QCOMPARE(metin(ilk, "kosul"), QStringLiteral("CK : AB*  ÖK :   ÖDP :  AÇK : "));
        }
    }

    // Runs once with the right at 1, which allows, and once at 2, which denies. The pen button
    // exists in both passes and is merely hidden, while the add, camera and delete buttons are not
    // created at all without the right.
    void kalemVeResimDugmeleriHaklaraGore()
    {
        a.o.sv->setDefault(kResimler, zarf(1, Json::array({"a.jpg", "V.JPG"})));
        // Puts a recording page in place of the edit page, so that the press on the pen can be
        // checked by the arguments passed on.
        QwSayfaTablosu::kurucular()["StokEkleGuncellePage"] = [](const Json &g) -> QWidget * {
            return new SahteSayfa(QStringLiteral("StokEkleGuncellePage"), g);
        };
        for (int hak : {1, 2}) {
            Yetki::ekleGuncelleYetkiAyarlari()["MalzemeEkle"] = hak;
            Yetki::ekleGuncelleYetkiAyarlari()["MalzemeGuncelle"] = hak;
            StokDetayPage *p = ac();
            // The pictures come from the server after the page has opened, and the buttons checked
            // below belong to the panel drawn from them.
            QTRY_COMPARE(p->resimler().size(), 2);
            QWidget *r = p->resimIcerigi();
            QCOMPARE(!p->kalemButonu()->isHidden(), hak == 1);
            QCOMPARE(bool(r->findChild<QToolButton *>("dosyaEkleButonu")), hak == 1);
            QCOMPARE(bool(r->findChild<QToolButton *>("kameraButonu")), hak == 1);
            QCOMPARE(r->findChildren<QToolButton *>("silButonu").size(), hak == 1 ? 2 : 0);
            // The default picture is the one named v.jpg, whatever its case.
            QVERIFY(!r->findChild<QWidget *>("resim0")->findChild<QToolButton *>("varsayilanButonu")->property("varsayilan").toBool());
            QVERIFY(r->findChild<QWidget *>("resim1")->findChild<QToolButton *>("varsayilanButonu")->property("varsayilan").toBool());
            if (hak == 1) {
                QCOMPARE(Basma::bas(p->kalemButonu()), QString());
                QTRY_COMPARE(a.o.nav->topPage()->objectName(), QStringLiteral("StokEkleGuncellePage"));
                // The cast holds because the line above has waited for the page of this name, and
                // the table makes a SahteSayfa for it.
                QCOMPARE(static_cast<SahteSayfa *>(a.o.nav->topPage())->argumanlar["stok"]["CODE"], Json("CAY"));
                a.o.nav->pop();
            }
            // Takes the detail page itself off, so the next pass opens its page over the same one
            // as this pass did.
            a.o.nav->pop();
        }
    }

    // Setting the default and deleting work alike: one request for the change, then the list is
    // asked for anew. Both are checked by counting requests.
    void varsayilanResimVeSilme()
    {
        a.kayitliDialog();
        a.o.sv->setDefault(kResimler, zarf(1, Json::array({"a.jpg", "v.jpg"})));
        a.o.sv->setDefault("/api/DigerIslemler/VarsayilanResimAyarla", zarf(1));
        a.o.sv->setDefault("/api/DigerIslemler/ResimSil", zarf(1));
        StokDetayPage *p = ac();
        QTRY_COMPARE(p->resimler().size(), 2);
        // The pictures' tab, as a person opens it.
        QCOMPARE(Basma::sekme(p->sekmeler(), 1), QString());
        // The page has asked for the list already when it opened, so only the growth from here on
        // counts.
        const int once = a.o.sv->requestsTo(kResimler).size();
        // The panel draws its pictures anew when their list comes back: the next press is on
        // the pictures drawn then.
        QPointer<QWidget> cizim(p->resimIcerigi());
        QCOMPARE(Basma::bas(p->resimIcerigi()->findChild<QWidget *>("resim0")->findChild<QToolButton *>("varsayilanButonu")), QString());
        QTRY_COMPARE(a.o.sv->requestsTo(kResimler).size(), once + 1);
        // The request is counted before the panel is redrawn, so the new panel is waited for
        // separately. QPointer turns null once the old panel is deleted, so a new panel at the
        // same address still counts as different.
        QTRY_VERIFY(p->resimIcerigi() != cizim);
        const RestRequest v = a.o.sv->requestsTo("/api/DigerIslemler/VarsayilanResimAyarla").last();
        // The order of the fields is compared as well. source_ref is the entry's LOGICALREF, 1
        // here.
        QCOMPARE(v.fieldNames(), (QStringList{"image_type", "image_name", "source_ref"}));
        QCOMPARE(v.field("image_type"), QStringLiteral("1"));
        QCOMPARE(v.field("image_name"), QStringLiteral("a.jpg"));
        QCOMPARE(v.field("source_ref"), QStringLiteral("1"));
        // The default picture's own button does nothing.
        QCOMPARE(Basma::bas(p->resimIcerigi()->findChild<QWidget *>("resim1")->findChild<QToolButton *>("varsayilanButonu")), QString());
        // When nothing should happen there is no condition to wait for; the pause gives an
        // unwanted request time to arrive.
        QTest::qWait(50);
        QCOMPARE(a.o.sv->requestsTo("/api/DigerIslemler/VarsayilanResimAyarla").size(), 1);

        // Delete: asked first; "no" deletes nothing, "yes" deletes and reloads.
        a.dialog->cevapla(false);
        QCOMPARE(Basma::bas(p->resimIcerigi()->findChildren<QToolButton *>("silButonu")[0]), QString());
        QTRY_COMPARE(a.cagrilar("alert").size(), size_t(1));
        QCOMPARE(a.cagrilar("alert")[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(a.cagrilar("alert")[0].metin, Static::getLangData("kayit_silinecek"));
        QTest::qWait(50);
        QCOMPARE(a.o.sv->requestsTo("/api/DigerIslemler/ResimSil").size(), 0);
        a.dialog->cevapla(true);
        // Counted after the refused question, so the one further list request belongs to the
        // confirmed delete.
        const int sonra = a.o.sv->requestsTo(kResimler).size();
        QCOMPARE(Basma::bas(p->resimIcerigi()->findChildren<QToolButton *>("silButonu")[0]), QString());
        QTRY_COMPARE(a.o.sv->requestsTo(kResimler).size(), sonra + 1);
        QCOMPARE(a.o.sv->requestsTo("/api/DigerIslemler/ResimSil").size(), 1);
    }

    // Pictures are added from a file and from the camera. Both end in ResimKaydet and a new list,
    // but a cancelled file choice does not upload, and an empty return from the camera reloads
    // without uploading.
    void dosyadanVeKameradanEkleme()
    {
        // The folder and its files are deleted when the test ends, so each upload has to be waited
        // for inside it.
        QTemporaryDir dir;
        // Each file holds its own name in capitals, so the uploads can be told apart by their
        // decoded bytes.
        auto dosyaYaz = [&](const char *ad, const QByteArray &icerik) {
            QFile f(dir.filePath(QString::fromLatin1(ad)));
            f.open(QIODevice::WriteOnly);
            f.write(icerik);
            return f.fileName();
        };
        const QString bir = dosyaYaz("bir.jpg", "BIR"), iki = dosyaYaz("iki.jpg", "IKI"), uc = dosyaYaz("uc.jpg", "UC");
        // The test keeps its share of the picker, so it can read soruldu and change yol after the
        // page has opened.
        auto secici = std::make_shared<SahteDosyaSecici>();
        Platform::install<FilePicker>(secici);
        a.o.sv->setDefault("/api/DigerIslemler/ResimKaydet", zarf(1));
        a.o.sv->setDefault("/api/DigerIslemler/ResimSync", zarf(1));
        a.o.sv->setDefault(kResimler, zarf(1, Json::array({"a.jpg"})));
        StokDetayPage *p = ac();
        QTRY_COMPARE(p->resimler().size(), 1);
        QCOMPARE(Basma::sekme(p->sekmeler(), 1), QString());

        // A cancelled file choice uploads nothing.
        QCOMPARE(Basma::bas(p->resimIcerigi()->findChild<QToolButton *>("dosyaEkleButonu")), QString());
        QTRY_COMPARE(secici->soruldu, 1);
        QTest::qWait(50);
        QCOMPARE(a.o.sv->requestsTo("/api/DigerIslemler/ResimKaydet").size(), 0);
        secici->yol = bir;
        const int liste = a.o.sv->requestsTo(kResimler).size();
        QPointer<QWidget> cizim(p->resimIcerigi());
        QCOMPARE(Basma::bas(p->resimIcerigi()->findChild<QToolButton *>("dosyaEkleButonu")), QString());
        QTRY_COMPARE(a.o.sv->requestsTo(kResimler).size(), liste + 1);
        QTRY_VERIFY(p->resimIcerigi() != cizim);
        QCOMPARE(a.o.sv->requestsTo("/api/DigerIslemler/ResimKaydet").size(), 1);

        // Camera: each picture taken is uploaded in turn, then the list reloads.
        cizim = p->resimIcerigi();
        QCOMPARE(Basma::bas(p->resimIcerigi()->findChild<QToolButton *>("kameraButonu")), QString());
        QTRY_VERIFY(qobject_cast<QwCamera *>(a.o.nav->topPage()));
        // Closes the camera page with the result it would return, a list of paths and names. The
        // bytes checked below show that the page reads the files behind the paths.
        a.o.nav->pop(Json::array({Json{{"path", toStd(iki)}, {"name", "iki.jpg"}}, Json{{"path", toStd(uc)}, {"name", "uc.jpg"}}}));
        // Two pictures cause one list request: the reload follows the whole batch and not each
        // upload.
        QTRY_COMPARE(a.o.sv->requestsTo(kResimler).size(), liste + 2);
        QTRY_VERIFY(p->resimIcerigi() != cizim);
        const QList<RestRequest> yuklenen = a.o.sv->requestsTo("/api/DigerIslemler/ResimKaydet");
        // One upload came from the file choice and two from the camera, so indexes 1 and 2 are the
        // camera's, in the order taken.
        QCOMPARE(yuklenen.size(), 3);
        QCOMPARE(QByteArray::fromBase64(yuklenen[1].field("base64").toLatin1()), QByteArray("IKI"));
        QCOMPARE(QByteArray::fromBase64(yuklenen[2].field("base64").toLatin1()), QByteArray("UC"));
        // Going back from the camera with nothing still reloads the list.
        QCOMPARE(Basma::bas(p->resimIcerigi()->findChild<QToolButton *>("kameraButonu")), QString());
        QTRY_VERIFY(qobject_cast<QwCamera *>(a.o.nav->topPage()));
        a.o.nav->pop();
        QTRY_COMPARE(a.o.sv->requestsTo(kResimler).size(), liste + 3);
        QCOMPARE(a.o.sv->requestsTo("/api/DigerIslemler/ResimKaydet").size(), 3);
    }

    // The recorder notes a page opened in a dialog as "page", with the page's name in baslik, so
    // the call is checked there and not on the navigator.
    void depoDurumuModaldeAcilir()
    {
        a.kayitliDialog();
        StokDetayPage *p = ac();
        QCOMPARE(Basma::bas(p->detaylar()->findChild<QPushButton *>("depoDurumButonu")), QString());
        QTRY_COMPARE(a.cagrilar("page").size(), size_t(1));
        QCOMPARE(a.cagrilar("page")[0].baslik, QStringLiteral("StokDepoDurumPage"));
    }

    void htmlAciklama_data()
    {
        // geldi tells whether the answer is taken as a card. STOK_KARTI decides this: without
        // EK_BILGI the card still counts and the html is empty, while EK_BILGI without a card is
        // turned down.
        QTest::addColumn<RestReply>("yanit");
        QTest::addColumn<bool>("geldi");
        QTest::addColumn<QString>("html");
        QTest::newRow("description") << zarf(1, Json{{"STOK_KARTI", Json::object()}, {"EK_BILGI", {{"ITEM_DESCR", "<b>Taze</b> çay"}}}}) << true
                                     << QStringLiteral("<b>Taze</b> çay");
        QTest::newRow("no extra information") << zarf(1, Json{{"STOK_KARTI", Json::object()}}) << true << QString();
        QTest::newRow("refused") << zarf(2) << false << QString();
        QTest::newRow("no card") << zarf(1, Json{{"EK_BILGI", {{"ITEM_DESCR", "x"}}}}) << false << QString();
    }
    void htmlAciklama()
    {
        QFETCH(RestReply, yanit);
        QFETCH(bool, geldi);
        QFETCH(QString, html);
        // The answer is held back for 100 ms, so the waiting text can be checked before it comes.
        a.o.sv->enqueue("/api/Malzeme/StokGetirByID", yanit.after(std::chrono::milliseconds(100)));
        StokDetayPage *p = ac();
        // The HTML page does not exist until its tab is opened, so the pointer is null first and
        // set after the tab press.
        QVERIFY(!p->htmlSayfasi());
        QCOMPARE(Basma::sekme(p->sekmeler(), 2), QString());
        UrunDetayHtmlPage *h = p->htmlSayfasi();
        QVERIFY(h);
        // A page on show must show its waiting text; one that is not visible yet passes as well.
        QVERIFY(h->bekleme()->isVisible() || !h->isVisible());
        QCOMPARE(h->bekleme()->text(), QStringLiteral("Sunucu bağlantısı sağlanıyor..."));
        QTRY_COMPARE(a.o.sv->requestsTo("/api/Malzeme/StokGetirByID").size(), 1);
        QCOMPARE(a.o.sv->requestsTo("/api/Malzeme/StokGetirByID")[0].field("stok_id"), QStringLiteral("1"));
        if (geldi) {
            QTRY_VERIFY(h->kart().has_value());
            QCOMPARE(h->html(), html);
        } else {
            // Longer than the 100 ms delay, so the answer has had time to come in and be turned
            // down before the missing card is checked.
            QTest::qWait(300);
            QVERIFY(!h->kart());
        }
    }
};

QEV_TEST_CLASS(StokDetayTest)
#include "stokdetaytest.moc"
