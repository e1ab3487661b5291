// The recipe editor: a new recipe's code, name and main line, the lines and their costs, the
// sub-recipe cost lookup, the save with its checks, and the manual mode of a production run.
#include "classes/qevgorev.h"
#include "basma.h"
#include "pages/uretim/uretimrecetekalemdetaypage.h"
#include "pages/uretim/uretimreceteyonetimpage.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwslidablelistview.h"
#include "uretimfixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

using namespace uretimtest;

// Drives the recipe editor against a stubbed server and scripted dialogs, and checks what its
// lines show, what it sends and what it hands back on closing. init() opens the shared environment
// with an empty recipe list before each test and cleanup() closes it again. Editors are opened
// through ac(), or with t.sayfaAc() directly where the test needs the Acilan that receives the
// closing value. Replies, dialog answers and settings have to be in place before the step that
// uses them. Cost lookups go on after the editor has opened, so tests that read costs first wait
// for maliyetlerHesaplandi().
class ReceteTest : public QObject
{
    Q_OBJECT
    UretimOrtami t;

    // Returns without waiting: the delayed main line and the cost lookups may still be under way,
    // so the caller has to wait for the state it reads. The Acilan with the closing value is
    // dropped here.
    UretimReceteYonetimPage *ac(UretimReceteYonetimArgs a)
    {
        auto *p = new UretimReceteYonetimPage(std::move(a));
        t.sayfaAc(p);
        return p;
    }
    // A plain product without CANCONFIGURE, so no variant is asked for. Tests derive other items
    // from it by changing the reference or adding that flag.
    static Json vida() { return Json{{"LOGICALREF", 5}, {"CODE", "V-1001"}, {"NAME", "Vida"}, {"UNITLINE_NAME", "AD"}}; }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        t.kayitliDialog();
        // With an empty list no line has a sub-recipe unless a test replaces this reply before
        // opening its editor.
        t.receteler(Json::array());
    }
    void cleanup() { t.kapat(); }

    void newRecipeNameAndCode_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<int>("uzunluk");
        QTest::addColumn<bool>("kesildi");
        // The frame REC-[] takes 6 characters and the whole name stops at 49, which leaves 43 for
        // the product: 4 + 6 = 10 and 43 + 6 = 49 stay whole, while 44 + 6 = 50 loses one
        // character.
        QTest::newRow("kısa") << "Vida" << 10 << false;
        QTest::newRow("43 harf") << QString(43, QLatin1Char('a')) << 49 << false;
        QTest::newRow("44 harf") << QString(44, QLatin1Char('a')) << 49 << true;
    }
    void newRecipeNameAndCode()
    {
        QFETCH(QString, ad);
        QFETCH(int, uzunluk);
        QFETCH(bool, kesildi);
        const QString r = UretimReceteYonetimPage::yeniReceteAdi(ad);
        QCOMPARE(r.size(), uzunluk);
        QVERIFY(r.startsWith(QStringLiteral("REC-[")) && r.endsWith(QLatin1Char(']')));
        // The closing bracket checked above survives the cut, so the shortening happens inside the
        // brackets and the full product name is no longer found.
        QCOMPARE(r.contains(ad), !kesildi);
        // The product code is taken from its middle on: 8 characters start at 8 / 2 = 4 and give
        // EFGH, 5 start at 5 / 2 = 2 and give CDE. From the document id come characters 10 to 13,
        // here the 1234 in 171000000 1234 56, which are the last four digits of a 13-digit
        // millisecond clock.
        QCOMPARE(UretimReceteYonetimPage::yeniReceteKodu(QStringLiteral("ABCDEFGH"), QStringLiteral("171000000123456")),
                 QStringLiteral("REC-[EFGH]-1234"));
        QCOMPARE(UretimReceteYonetimPage::yeniReceteKodu(QStringLiteral("ABCDE"), QStringLiteral("171000000123456")),
                 QStringLiteral("REC-[CDE]-1234"));
    }

    void twoRecipesMadeCloseTogetherGetDifferentCodes()
    {
        // The document id starts with the clock's milliseconds: its first four digits stay the
        // same for days, so they cannot tell two recipes of one product apart.
        const QString a = UretimReceteYonetimPage::yeniReceteKodu(QStringLiteral("V-1001"), Ortak::createGuid());
        // Without the pause both ids could be made within the same millisecond and give equal
        // codes.
        QTest::qWait(3);
        const QString b = UretimReceteYonetimPage::yeniReceteKodu(QStringLiteral("V-1001"), Ortak::createGuid());
        // V-1001 has 6 characters, so its half from index 3 is 001; the other four characters come
        // from the id and are left open.
        QVERIFY(QRegularExpression(QStringLiteral("^REC-\\[001\\]-.{4}$")).match(a).hasMatch());
        QVERIFY2(a != b, qPrintable(a + " " + b));
    }

    // Given a product but no recipe, the editor builds the header at once and adds the product's
    // own line after a delay. Code that reads the lines of a new recipe has to wait for that line.
    void newRecipeGetsItsMainLineHalfASecondLater()
    {
        UretimReceteYonetimArgs a;
        a.urun = vida();
        auto *p = ac(a);
        QCOMPARE(p->baslik()["NAME"], Json("REC-[Vida]"));
        QCOMPARE(p->baslik()["MAINPRODREF"], Json(5));
        QStringList anahtarlar;
        for (auto it = p->baslik().begin(); it != p->baslik().end(); ++it)
            anahtarlar << QString::fromStdString(it.key());
        // The order of the keys is checked as well as their presence: moving one of the first six,
        // or changing the total of 16, fails here.
        QCOMPARE(anahtarlar.mid(0, 6), QStringList({"LOGICALREF", "MAINPRODREF", "CODE", "NAME", "SPECODE", "CYPHCODE"}));
        QCOMPARE(anahtarlar.size(), 16);
        QVERIFY(p->satirlar().empty());
        // Still empty after 300 ms and filled within the next 1000: the two waits bracket the half
        // second without tying the test to an exact moment.
        QTest::qWait(300);
        QVERIFY(p->satirlar().empty());
        QVERIFY(bekle([&] { return p->satirlar().size() == 1; }, 1000));
        const Json &s = p->satirlar()[0];
        // Type 4 is the line of the recipe's own product; items added later through the picker get
        // 0.
        QCOMPARE(s["LINETYPE"], Json(4));
        QCOMPARE(s["SCRAPFACT"], Json(0.0));
        QCOMPARE(s["VARIANTREF"], Json(0));
        QCOMPARE(s["ITEM_CODE"], Json("V-1001"));
    }

    // With CANCONFIGURE set, the main line depends on a variant choice. A dismissed chooser ends
    // in the alert and an empty recipe, but the editor stays usable: the same page takes picked
    // items afterwards.
    void configurableProductWithoutVariantAddsNothing()
    {
        Json urun = vida();
        urun["CANCONFIGURE"] = 1;
        UretimReceteYonetimArgs a;
        a.urun = urun;
        auto *p = ac(a);
        // The variant chooser is dismissed.
        QVERIFY(bekle([&] { return !t.cagrilar("alert").empty(); }, 2000));
        QCOMPARE(t.cagrilar("alert")[0].metin, QString::fromUtf8("Varyant seçimi yapmalısınız"));
        QVERIFY(p->satirlar().empty());
        // Two chosen variants of a picked item: two lines of the same quantity.
        t.sahteSayfa("StokListePage");
        Json item = vida();
        item["LOGICALREF"] = 6;
        item["CANCONFIGURE"] = 1;
        item["AMOUNT"] = 4.0;
        // Answers are used in the order they are queued: first the picker's two items, then the
        // variant chooser opened for the configurable one. Swapped, the picker would receive the
        // variants.
        t.dialog->cevapla(Json::array({item, Json{{"LOGICALREF", 7}, {"CODE", "P"}, {"NAME", "Pul"}}}));
        t.dialog->cevapla(Json::array({Json{{"LOGICALREF", 31}, {"NAME", "Kırmızı"}}, Json{{"LOGICALREF", 32}, {"NAME", "Mavi"}}}));
        calistir(p->detayEkle());
        // Two variants of the first item and the plain second item give 2 + 1 = 3 lines, in pick
        // order.
        QCOMPARE(int(p->satirlar().size()), 3);
        QCOMPARE(p->satirlar()[0]["BOMLINEEXP"], Json("Kırmızı"));
        QCOMPARE(p->satirlar()[1]["VARIANTREF"], Json(32));
        QCOMPARE(p->satirlar()[1]["AMOUNT"], Json(4.0));
        QCOMPARE(p->satirlar()[2]["LINETYPE"], Json(0));
        QCOMPARE(etiket(p->satir(1), "aciklama"), QStringLiteral("<b>Varyant: </b>Mavi"));
    }

    void linesShowTheirCostByThePriceBasis_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("toplam");
        // The total is quantity times price plus the scrap percentage. Basis 3 reads
        // ORTALAMA_MALIYET: 2 x 10 x 1.05 = 21,00. Basis 1 reads SON_SATIN_ALMA_FIYATI: 2 x 4 x
        // 1.05 = 8,40. The line carries no price for basis 4, so it shows 0,00.
        QTest::newRow("ortalama") << 3 << "2,00 AD x 10,00" << "T.M: 21,00";
        QTest::newRow("son alış") << 1 << "2,00 AD x 4,00" << "T.M: 8,40";
        QTest::newRow("tanımsız") << 4 << "2,00 AD x 0,00" << "T.M: 0,00";
    }
    void linesShowTheirCostByThePriceBasis()
    {
        QFETCH(int, tur);
        QFETCH(QString, fiyat);
        QFETCH(QString, toplam);
        // Set before the editor opens, so that the lines are drawn with this basis from the start.
        Static::ayarlarJsonSistem()["URETIM_AYAR"]["FIYAT_HESAPLAMA_TURU"] = tur;
        const Json satir{{"ITEMREF", 8},     {"ITEM_CODE", "C"}, {"ITEM_NAME", "Çelik"}, {"AMOUNT", 2},
                         {"UNITLINE_NAME", "AD"}, {"LINETYPE", 0}, {"SCRAPFACT", 5},       {"ORTALAMA_MALIYET", 10},
                         {"SON_SATIN_ALMA_FIYATI", 4}};
        UretimReceteYonetimArgs a;
        a.recete = recete(3, 5, "R", "K", Json::array({Json{{"ITEMREF", 5}, {"LINETYPE", 4}}, satir}));
        // The input's own recipe is looked up: it has none.
        auto *p = ac(a);
        QVERIFY(bekle([&] { return p->maliyetlerHesaplandi(); }));
        // One request for two lines: the main line, type 4, is not looked up. The empty answer
        // leaves the input's own prices in place.
        QCOMPARE(t.istekler(kListe).size(), qsizetype(1));
        QCOMPARE(etiket(p->satir(1), "ad"), QStringLiteral("C - Çelik"));
        QCOMPARE(etiket(p->satir(1), "miktar"), fiyat);
        QCOMPARE(etiket(p->satir(1), "fire"), QStringLiteral("% 5,00"));
        QCOMPARE(etiket(p->satir(1), "toplamMaliyet"), toplam);
    }

    // An input that has a recipe of its own takes that recipe's cost. The 7.5 is written to all
    // four price fields, so the line shows the same figure for each basis that reads one of them;
    // here 1 x 7.5 = 7,50.
    void subRecipeCostFillsTheFourFields()
    {
        Static::ayarlarJsonSistem()["URETIM_AYAR"]["FIYAT_HESAPLAMA_TURU"] = 5;
        t.receteler(Json::array({recete(40, 8, "Alt", "A", Json::array(), 7.5, 7.5)}));
        UretimReceteYonetimArgs a;
        a.recete = recete(3, 5, "R", "K",
                          Json::array({Json{{"ITEMREF", 5}, {"LINETYPE", 4}}, Json{{"ITEMREF", 8}, {"LINETYPE", 0}, {"AMOUNT", 1.0}}}));
        auto *p = ac(a);
        QVERIFY(bekle([&] { return p->maliyetlerHesaplandi(); }));
        for (const char *k : {"SON_SATIN_ALMA_FIYATI", "TANIMLI_SATINALMA", "ORTALAMA_MALIYET", "KARMA_MALIYET"})
            QCOMPARE(p->satirlar()[1][k], Json(7.5));
        // The lookup asks for the input's item, 8, and not for the main product, 5.
        QCOMPARE(alan(t.istekler(kListe)[0], "urun_id"), QStringLiteral("8"));
        QCOMPARE(etiket(p->satir(1), "toplamMaliyet"), QStringLiteral("T.M: 7,50"));
        // Without the right to see costs no figure shows.
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString(
            "yetki", QStringLiteral(R"({"YETKI_ROOT":{"URETIM_YETKI":{"MALIYET_GOREBILSIN":0}}})"))));
        // The right is stored after the lines were drawn. Removing the main line moves the input
        // to row 0, where it is drawn without any price. The space at the end of the quantity
        // stands before the unit name, which this line does not have.
        p->satirSil(0);
        QCOMPARE(int(p->satirlar().size()), 1);
        QCOMPARE(etiket(p->satir(0), "toplamMaliyet"), QStringLiteral("<yok>"));
        QCOMPARE(etiket(p->satir(0), "miktar"), QStringLiteral("1,00 "));
    }

    // A failed lookup still turns maliyetlerHesaplandi() true, so code waiting for it does not
    // hang when the connection drops.
    void failedLookupSaysSoOnceAndKeepsTheLines()
    {
        // Replaces the empty list from init(). It has to come before ac(), since the editor starts
        // the lookup by itself.
        t.o.sv->setDefault(yol(kListe), RestReply::dropped());
        UretimReceteYonetimArgs a;
        a.recete = recete(3, 5, "R", "K",
                          Json::array({Json{{"ITEMREF", 8}, {"LINETYPE", 0}, {"ORTALAMA_MALIYET", 2.0}},
                                       Json{{"ITEMREF", 9}, {"LINETYPE", 0}}}));
        auto *p = ac(a);
        QVERIFY(bekle([&] { return p->maliyetlerHesaplandi(); }));
        // The lookup stops at the failure: the second line is never asked for.
        for (const RestRequest &r : t.istekler(kListe))
            QCOMPARE(alan(r, "urun_id"), QStringLiteral("8"));
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        // The price the line came with survives; a failure must not overwrite it with 0.
        QCOMPARE(p->satirlar()[0]["ORTALAMA_MALIYET"], Json(2.0));
    }

    void saveChecksTheLengthsThenSendsHeaderAndLines()
    {
        UretimReceteYonetimArgs a;
        // This code has 27 characters, two over the limit of 25.
        a.recete = recete(3, 5, "Vida", "REC-[001]-ABCD-UZUN-KOD-XYZ",
                          Json::array({Json{{"ITEMREF", 5}, {"LINETYPE", 4}, {"AMOUNT", 2}, {"EXTRA", "x"}}}));
        auto *p = ac(a);
        QVERIFY(bekle([&] { return p->maliyetlerHesaplandi(); }));
        calistir(p->kaydet());
        QCOMPARE(t.cagrilar("snackBar").back().metin, QString::fromUtf8("Reçete kodu max 25 karakter olmalıdır."));
        QCOMPARE(t.cagrilar("snackBar").back().baslik, QStringLiteral("Uyarı"));
        // The length check comes before the request, so a refused code leaves no trace on the
        // server.
        QVERIFY(t.istekler(kKaydet).empty());
        auto *kod = p->kodAlani()->findChild<QLineEdit *>();
        QVERIFY(kod);
        // Selecting first makes the typed text replace the old code instead of being added to it.
        kod->selectAll();
        QTest::keyClicks(kod, QStringLiteral("REC-1"));
        calistir(p->kaydet());
        QVERIFY(t.istekler(kKaydet).size() == 1);
        const RestRequest r = t.istekler(kKaydet)[0];
        const Json baslik = Json::parse(alan(r, "master_json").toStdString());
        const Json satirlar = Json::parse(alan(r, "detaylar_json").toStdString());
        QCOMPARE(baslik["CODE"], Json("REC-1"));
        QCOMPARE(satirlar[0]["AMOUNT"], Json(2.0));
        // An extra field reaches the server too: lines are sent whole, not rebuilt from a fixed
        // set of keys.
        QCOMPARE(satirlar[0]["EXTRA"], Json("x"));
        // A refusal keeps the editor open; code 1 closes it with the reply's data.
        QCOMPARE(t.cagrilar("snackBar").back().metin, Static::getLangData("islem_hata"));
        QVERIFY(p->isVisible());
        // A name over 51 characters (from the server) is refused too.
        UretimReceteYonetimArgs b;
        b.recete = recete(4, 5, "", "REC-2");
        // One character over the limit, written straight into the header because the check also
        // has to hold for a name nobody typed.
        b.recete["BOMASTER"]["NAME"] = std::string(52, 'a');
        auto *q = ac(b);
        QVERIFY(bekle([&] { return q->maliyetlerHesaplandi(); }));
        calistir(q->kaydet());
        QCOMPARE(t.cagrilar("snackBar").back().metin, QString::fromUtf8("Reçete adı max 51 karakter olmalıdır."));
        // Still the one request of the first editor, so the second sent nothing.
        QCOMPARE(t.istekler(kKaydet).size(), qsizetype(1));
    }

    // The caller receives the data of the server's reply, not the header that was sent. Bulk
    // production relies on this to learn the LOGICALREF of a recipe it has just had made.
    void savedRecipeClosesWithTheReply()
    {
        t.o.sv->setDefault(yol(kKaydet), zarf(1, Json{{"LOGICALREF", 88}}));
        UretimReceteYonetimArgs a;
        a.recete = recete(3, 5, "Vida", "REC-1");
        auto *p = new UretimReceteYonetimPage(std::move(a));
        Acilan *acilan = t.sayfaAc(p);
        QVERIFY(bekle([&] { return p->maliyetlerHesaplandi(); }));
        QevGorev::baslat(p->kaydet());
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        QCOMPARE((*acilan->deger)["LOGICALREF"], Json(88));
        QCOMPARE(t.cagrilar("snackBar").back().metin, Static::getLangData("islem_basariyla_tamamlandi"));
    }

    // In manual mode kaydet() sends nothing and closes with master_json and detaylar_json. The
    // multiplier has already gone into the lines by then, 1 x 3 = 3 and 2 x 3 = 6, so whoever
    // takes the result must not multiply again.
    void manualModeMultipliesAndHandsTheLinesBack()
    {
        UretimReceteYonetimArgs a;
        a.recete = recete(3, 5, "R", "K",
                          Json::array({Json{{"ITEMREF", 5}, {"LINETYPE", 4}, {"AMOUNT", 1.0}},
                                       Json{{"ITEMREF", 6}, {"LINETYPE", 4}, {"AMOUNT", 2.0}}}));
        a.manuel = true;
        a.carpan = 3;
        auto *p = new UretimReceteYonetimPage(std::move(a));
        Acilan *acilan = t.sayfaAc(p);
        // Only the first four characters are compared, since more text may follow the quantity.
        QCOMPARE(etiket(p->satir(0), "miktar").left(4), QStringLiteral("3,00"));
        QCOMPARE(etiket(p->satir(1), "miktar").left(4), QStringLiteral("6,00"));
        QevGorev::baslat(p->kaydet());
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        QCOMPARE((*acilan->deger)["detaylar_json"][1]["AMOUNT"], Json(6.0));
        QCOMPARE((*acilan->deger)["master_json"]["LOGICALREF"], Json(3));
        QVERIFY(t.istekler(kKaydet).empty());
    }

    void lineDetailAndVariablesWriteInPlace()
    {
        UretimReceteYonetimArgs a;
        a.recete = recete(3, 5, "R", "K", Json::array({Json{{"ITEMREF", 5}, {"LINETYPE", 4}, {"AMOUNT", 1.0}}}));
        auto *p = ac(a);
        // The answer stands for what the detail window would hand back; the editor puts it in the
        // place of the line that was opened.
        t.dialog->cevapla(Json{{"ITEMREF", 5}, {"LINETYPE", 3}, {"AMOUNT", 4.5}, {"SCRAPFACT", 2.0}});
        calistir(p->satirAc(0));
        QCOMPARE(t.cagrilar("page").back().baslik, QStringLiteral("UretimReceteKalemDetayPage"));
        QCOMPARE(p->satirlar()[0]["LINETYPE"], Json(3));
        QCOMPARE(etiket(p->satir(0), "fire"), QStringLiteral("% 2,00"));
        // Starts from the current header, so the answer differs from it in this one variable only.
        Json b = p->baslik();
        b["VARIABLEDEFS3"] = "Renk";
        t.dialog->cevapla(b);
        calistir(p->kullaniciDegiskenleriModal());
        QCOMPARE(p->baslik()["VARIABLEDEFS3"], Json("Renk"));
        // The swipe's delete removes the line at once.
        QCOMPARE(Basma::bas(p->satir(0)->endButtons()[0]), QString());
        QVERIFY(p->satirlar().empty());
    }

    // A line's quantity and scrap rate typed into its window: a sensible number goes into
    // the line; anything else keeps the line as it was and the check says why.
    void satirMiktariVeFire_data()
    {
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("metin");
        QTest::addColumn<double>("beklenen"); // the line's value after the check
        QTest::addColumn<bool>("reddedildi");
        QTest::newRow("4,5 miktar") << "miktar" << "4,5" << 4.5 << false;
        // Refused rows expect the values the window starts with: 2.0 for the quantity, 1.0 for the
        // scrap rate.
        QTest::newRow("1e20 miktar") << "miktar" << "1e20" << 2.0 << true;
        QTest::newRow("eksi miktar") << "miktar" << "-2" << 2.0 << true;
        QTest::newRow("sıfır miktar") << "miktar" << "0" << 2.0 << true;
        QTest::newRow("milyardan çok") << "miktar" << "2000000000" << 2.0 << true;
        QTest::newRow("harfli miktar") << "miktar" << "iki" << 2.0 << true;
        QTest::newRow("12,5 fire") << "fire" << "12,5" << 12.5 << false;
        QTest::newRow("150 fire") << "fire" << "150" << 1.0 << true;
    }
    // Opens the line's window on its own, without the editor, and follows the line through the
    // degisti signal. An accepted number has to be in the last signalled line; a refused one has
    // to leave both that line and the window's own at the old value.
    void satirMiktariVeFire()
    {
        // Hides the alan() helper inside this method. Here it is the input field's object name,
        // and it also selects the key compared at the end.
        QFETCH(QString, alan);
        QFETCH(QString, metin);
        QFETCH(double, beklenen);
        QFETCH(bool, reddedildi);
        auto *d = new UretimReceteKalemDetayPage(Json{{"ITEM_NAME", "Vida"}, {"LINETYPE", 0}, {"AMOUNT", 2.0}, {"SCRAPFACT", 1.0}});
        t.sayfaAc(d);
        // The window may be deleted once it closes; the guarded pointer then turns null and can
        // still be tested below.
        QPointer<UretimReceteKalemDetayPage> g(d);
        // Starts as the line given to the window, so the last comparison also works when no change
        // is signalled.
        Json son = d->satir();
        connect(d, &UretimReceteKalemDetayPage::degisti, this, [&son](const Json &satir) { son = satir; });
        QLineEdit *e = d->findChild<QwInputField *>(alan)->lineEdit();
        e->setFocus();
        e->selectAll();
        // Typed key by key, 150 would pass through 1 and 15, both sensible rates, and the line
        // could end at 15 instead of its old 1.
        e->insert(metin); // pasted over the whole text, as one change
        QTest::mouseClick(d->findChild<QToolButton *>(QStringLiteral("onayButonu")), Qt::LeftButton);
        const char *anahtar = alan == QStringLiteral("fire") ? "SCRAPFACT" : "AMOUNT";
        if (reddedildi) {
            // The window stays with the line as it was.
            QTRY_COMPARE(t.cagrilar("alert").size(), size_t(1));
            QVERIFY(!t.cagrilar("alert").back().metin.isEmpty());
            QVERIFY(g && g->isVisible());
            QCOMPARE(g->satir()[anahtar].get<double>(), beklenen);
        } else {
            QTRY_VERIFY(!g || !g->isVisible()); // closed with the line
            QVERIFY(t.cagrilar("alert").empty());
        }
        QCOMPARE(son[anahtar].get<double>(), beklenen);
    }
};

QEV_TEST_CLASS(ReceteTest)
#include "recetetest.moc"
