// The header drawer of the document editor as a salesman uses it: which fields show for
// a kind, the selected document parameters and the rights; the limits of the typed
// fields; the slip-number fetch; the pickers writing the state or the held customer
// card (never the customer table); the payment-plan change and its price question; the
// currency, ship-address and ship-to customer choices; the totals; printing unsaved.
#include "editorheaderfixture.h"
#include "basma.h"
#include "business/bllsabit.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "qevtestregistry.h"
#include "ui/qwmodalroute.h"

#include <QCheckBox>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QToolButton>

using namespace baslik;

namespace {

const QStringList kAciklamalar{"aciklama1", "aciklama2", "aciklama3"};

// Lets an expected list be written as a sum. The list is taken by value, so shared parts such as
// bas and no stay unchanged when a field name is appended.
QStringList operator+(QStringList a, const char *b) { return a << QString::fromUtf8(b); }

// The constants of the sample company: payment plans 4, 8, 9; two carriers; delivery
// methods; trade groups; special codes of a sales invoice.
bool sabitleriKoy()
{
    // Each list is stored as JSON text in one row, and TYPE tells what it holds. The entries use
    // other key names in every list: a plan is found by LOGICALREF and DEFINITION_, a carrier by
    // CODE and TITLE, a delivery method by SCODE and SDEF.
    auto koy = [](int tip, const Json &liste) {
        return satirEkle("M_SABIT", Json{{"TYPE", tip}, {"CODE", "S" + std::to_string(tip)}, {"JSON_OBJECT", liste.dump()}});
    };
    // The chain stops at the first row that cannot be added and returns false, so callers wrap it
    // in QVERIFY.
    return koy(1, Json::array({Json{{"LOGICALREF", 4}, {"DEFINITION_", "30 gün"}},
                               Json{{"LOGICALREF", 8}, {"DEFINITION_", "60 gün"}},
                               Json{{"LOGICALREF", 9}, {"DEFINITION_", "Peşin"}}}))
           && koy(2, Json::array({Json{{"CODE", "ARAS"}, {"TITLE", "Aras Kargo"}},
                                  Json{{"CODE", "YK"}, {"TITLE", "Yurtiçi Kargo"}}}))
           && koy(3, Json::array({Json{{"GCODE", "BAYI"}, {"GDEF", "Bayi"}}}))
           && koy(4, Json::array({Json{{"SCODE", "EXW"}, {"SDEF", "Fabrika teslim"}}}))
           && koy(7, Json::array({Json{{"SPECODE", "KAMP"}, {"DEFINITION_", "Kampanya"}, {"SPECODETYPE", 23},
                                       {"CODETYPE", 1}, {"SPETYP1", 0}}}))
           && koy(8, Json::array({Json{{"LOGICALREF", 5}, {"NAME", "Depo yenileme"}}}));
}

} // namespace

// Settings, rights, printer and pages are put in place before m.editor(kind, direction, card) is
// called. The tests then work on the drawer's fields by their object names and check durum, the
// state behind them. A redraw replaces field widgets, so fields are looked up again after a change
// instead of being kept.
class BaslikAlanlariTest : public QObject
{
    Q_OBJECT
    Makine m;

    // The special-code picker on screen (a closed one may wait for its deletion).
    BelgeKodTanimlariPage *acikSecici() const
    {
        // Returns the first visible picker. Without the visibility test a second opening could
        // find the closed one, which still hangs below the navigator.
        for (BelgeKodTanimlariPage *p : m.o.nav->findChildren<BelgeKodTanimlariPage *>())
            if (p->isVisible())
                return p;
        return nullptr;
    }

private Q_SLOTS:
    // Runs before every test function and every data row, so choices made in one drawer do not
    // reach the next test through m.
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // The expected names are listed in the order of the drawer. The parts at the top are shared by
    // the rows, and each row adds what its kind, selection and rights bring between them.
    void alanlar_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("yon");
        QTest::addColumn<Json>("secilen");
        QTest::addColumn<int>("yetkiTuru");
        QTest::addColumn<Json>("belgeYetki");
        QTest::addColumn<Json>("ozellik");
        QTest::addColumn<bool>("yazici");
        QTest::addColumn<QStringList>("sayfalar");
        QTest::addColumn<QStringList>("beklenen");
        // The print button belongs to this part because most rows install a printer. Rows without
        // one begin with the bare app bar instead.
        const QStringList bas{"uygulamaCubugu", "yazdir"};
        const QStringList no{"belgeNo", "fisNo"};
        const QStringList son = QStringList{"ozelKod", "projeKodu", "toplamlar", "onayla"};
        const Json hepsi = Json::array({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        const Json bos = Json::object();
        auto r = [](const char *ad, int tur, int yon, Json secilen, int yt, Json by, Json oz, bool yazici,
                    QStringList sayfalar, QStringList b) {
            QTest::newRow(ad) << tur << yon << secilen << yt << by << oz << yazici << sayfalar << b;
        };
        r("invoice, nothing selected", 2, 1, Json::array(), 1, bos, bos, true, {},
          bas + no + "iade" + "vadeTarihi" + "pesin" + kAciklamalar + son);
        // Selecting a parameter is not enough to show its field: a quote with everything selected
        // still has no payment plan, carrier, delivery method, trade group or delivery date.
        r("quote, everything selected", 4, 1, hepsi, 1, bos, bos, true, {"MusteriSevkAdresleriPage"},
          bas + no + "updCurr" + "updTrCurr" + "sevkAdresi" + "sevkHesapCarisi" + "doviz" + kAciklamalar + "depo"
              + son);
        r("order, user chooses, delivery date selected", 1, 1, Json::array({10}), 1, bos, bos, true, {},
          bas + "siparisDurumu" + "belgeTarihi" + "teslimTarihi" + "rezerveDurumu" + no + kAciklamalar + son);
        // A preset status takes the status field away. A reservation preset to 1 also takes its
        // field away but leaves the reservation date, which the user still has to fill in; with
        // the preset of 2 in the next row the date goes too.
        r("order, status and reservation preset", 1, 1, Json::array(), 1, bos,
          Json{{"SIPARIS_ONAY_DURUMU", 4}, {"SIPARIS_REZERVE_DURUMU", 1}}, true, {},
          bas + "belgeTarihi" + "rezerveTarihi" + no + kAciklamalar + son);
        r("order, reservation preset to 2 shows no date", 1, 1, Json::array(), 1, bos,
          Json{{"SIPARIS_REZERVE_DURUMU", 2}}, true, {}, bas + "siparisDurumu" + "belgeTarihi" + no + kAciklamalar + son);
        // The selection is given as 5, 6, 7, 8 but the pickers keep their own order: payment plan,
        // carrier, delivery method, trade group. Parameter 3 brings only the ship-to customer
        // here, since the page for ship addresses is not installed in this row.
        r("dispatch note, ERP pickers in the order 7, 8, 6, 5", 3, 1, Json::array({5, 6, 7, 8, 3}), 1, bos, bos, true,
          {}, bas + no + "iade" + "sevkHesapCarisi" + "odemePlani" + "tasiyiciKodu" + "teslimSekli" + "ticariIslemGrubu"
                  + kAciklamalar + son);
        // With user type 3 the return box needs a right of its own, while the type 1 user in the
        // first row sees it with an empty rights object. No printer is installed, so the print
        // button is missing as well.
        r("own rights without a sales return", 2, 1, Json::array(), 3, bos, bos, false, {},
          QStringList{"uygulamaCubugu"} + no + "vadeTarihi" + "pesin" + kAciklamalar + son);
        r("own rights with a sales return", 2, 1, Json::array(), 3, Json{{"SATIS_IADE", 1}}, bos, false, {},
          QStringList{"uygulamaCubugu"} + no + "iade" + "vadeTarihi" + "pesin" + kAciklamalar + son);
        // Direction 2 looks at another right: SATIS_IADE does not bring the return box on a
        // purchase, SATIN_ALMA_IADE in the next row does. That row is a dispatch note, so the due
        // date and the cash box are absent for another reason, the kind.
        r("purchase: the purchase-return right counts", 2, 2, Json::array(), 3, Json{{"SATIS_IADE", 1}}, bos, false,
          {}, QStringList{"uygulamaCubugu"} + no + "vadeTarihi" + "pesin" + kAciklamalar + son);
        r("purchase with the purchase-return right", 3, 2, Json::array(), 3, Json{{"SATIN_ALMA_IADE", 1}}, bos, false,
          {}, QStringList{"uygulamaCubugu"} + no + "iade" + kAciklamalar + son);
        // The tail is written out by hand because "toplamlar" sits in the middle of the shared one
        // and has to be left out.
        r("no price right: no totals", 3, 1, Json::array(), 3, Json{{"BELGE_FIYAT_GOR", 0}}, bos, true, {},
          bas + no + kAciklamalar + "ozelKod" + "projeKodu" + "onayla");
    }
    void alanlar()
    {
        QFETCH(int, tur);
        QFETCH(int, yon);
        QFETCH(Json, secilen);
        QFETCH(int, yetkiTuru);
        QFETCH(Json, belgeYetki);
        QFETCH(Json, ozellik);
        QFETCH(bool, yazici);
        QFETCH(QStringList, sayfalar);
        QFETCH(QStringList, beklenen);
        // Everything that decides which fields show is set before m.editor() in this test, so one
        // drawing has to get it right.
        QVERIFY(Makine::kullanici(yetkiTuru, belgeYetki, ozellik));
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = secilen;
        if (yazici)
            m.yaziciKur();
        for (const QString &s : sayfalar)
            m.sayfaKur(s);
        m.editor(tur, yon);
        // The lists are compared whole, so a missing field, an extra one and a wrong order all
        // fail.
        QCOMPARE(m.alanlar(), beklenen);
    }

    void yazdirmadanOnceAyar()
    {
        // The print button waits on its system setting as well as on a printer.
        m.yaziciKur();
        // A printer is installed and only the setting is off, so the missing button can be due to
        // nothing else.
        Static::ayarlarJsonSistem()["BELGE_KAYDETMEDEN_YAZDIRMA"] = false;
        m.editor(2);
        QVERIFY(!m.alanlar().contains("yazdir"));
        // The settings are static and are not part of m, so the test turns this one on again
        // itself.
        Static::ayarlarJsonSistem()["BELGE_KAYDETMEDEN_YAZDIRMA"] = true;
    }

    void uygulamaCubugu()
    {
        m.sayfaKur(QStringLiteral("MusteriDetayPage"));
        m.editor(2);
        m.cekmece->ac();
        QCOMPARE(m.cekmece->findChild<QLabel *>("baslik")->text(), QStringLiteral("Yıldız Gıda"));
        QTest::mouseClick(m.cekmece->findChild<QToolButton *>("musteriBilgisi"), Qt::LeftButton);
        QTRY_COMPARE(m.acilislar.size(), size_t(1));
        QCOMPARE(m.acilislar[0].sinif, QStringLiteral("MusteriDetayPage"));
        QCOMPARE(m.acilislar[0].argumanlar["tab"], Json(0));
        QCOMPARE(m.acilislar[0].argumanlar["cari"]["LOGICALREF"], Json(kCari));
        // The builder has run before the page counts as opened. Waiting for the second page makes
        // sure that pop() takes the customer page and not the editor.
        QTRY_COMPARE(m.o.nav->pageCount(), 2);
        m.o.nav->pop();
        // Under the pointer the white close icon stays seen: its ground darkens, it does not
        // turn to the style's near-white hover panel.
        auto *kapat = m.cekmece->findChild<QToolButton *>("kapatButonu");
        // The hover state arrives through the event loop, so the test waits for underMouse()
        // before it takes the picture.
        QTest::mouseMove(kapat, kapat->rect().center());
        QTRY_VERIFY(kapat->underMouse());
        // Drawn on the header as it stands, its coloured ground included.
        const QImage goruntu = kapat->parentWidget()->grab(kapat->geometry()).toImage();
        // A point three pixels from the left edge at half height shows the ground of the button
        // and not the icon in its middle. Grey values run from 0 to 255, so the limit of 200
        // rejects a near-white panel; on failure the colour found is printed.
        const QColor zemin = goruntu.pixelColor(3, goruntu.height() / 2);
        QVERIFY2(qGray(zemin.rgb()) < 200, qPrintable(zemin.name()));
        QTest::mouseClick(kapat, Qt::LeftButton);
        QVERIFY(!m.cekmece->acik());
    }

    // A swipe that starts at the trailing edge opens the drawer; one from the middle does not.
    void kenardanKaydirma()
    {
        m.editor(2);
        // Presses, moves left in six steps of 10 pixels and releases 60 pixels from the start, all
        // at the same height. The page thus sees a drag that grows, as from a finger, and not a
        // single jump.
        auto kaydir = [&](int baslangic) {
            const int y = m.sayfa->height() / 2;
            QTest::mousePress(m.sayfa, Qt::LeftButton, {}, QPoint(baslangic, y));
            for (int x = baslangic - 10; x >= baslangic - 60; x -= 10)
                QTest::mouseMove(m.sayfa, QPoint(x, y));
            QTest::mouseRelease(m.sayfa, Qt::LeftButton, {}, QPoint(baslangic - 60, y));
        };
        kaydir(m.sayfa->width() / 2);
        QVERIFY(!m.cekmece->acik());
        kaydir(m.sayfa->width() - 4);
        QVERIFY(m.cekmece->acik());
        // The field must exist once the drawer has been swiped open, so this way of opening has to
        // build the content too.
        QVERIFY(m.cekmece->alan("onayla"));
    }

    // The limit is the number of characters left of the 60 typed. For the special code 60 means
    // that the whole text is kept.
    void uzunlukSinirlari_data()
    {
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("anahtar");
        QTest::addColumn<int>("sinir");
        QTest::newRow("document number") << "belgeNo" << "BELGE_NO" << 33;
        QTest::newRow("slip number") << "fisNo" << "FIS_NO" << 16;
        QTest::newRow("description 2") << "aciklama2" << "ACIKLAMA2" << 51;
        QTest::newRow("special code: no limit") << "ozelKod" << "OZEL_KOD" << 60;
    }
    void uzunlukSinirlari()
    {
        QFETCH(QString, alan);
        QFETCH(QString, anahtar);
        QFETCH(int, sinir);
        m.editor(2);
        m.cekmece->ac();
        const QString uzun = QString(60, QLatin1Char('7'));
        // The byte array made from the name lives until the end of this full expression, so the
        // pointer passed to alan() stays valid during the call.
        yaz(m.alan<QwInputField>(alan.toUtf8().constData()), uzun);
        // The check is on the stored value, which is the one the document is built from, and not
        // on the text in the field.
        QCOMPARE(QevAlan::duzMetin(m.durum->parametreler, anahtar.toStdString()), uzun.left(sinir));
    }

    void yazilanMetinCizimdeKalir()
    {
        // Typing stores without a redraw; a redraw from elsewhere keeps the text and the focus.
        m.editor(2);
        m.cekmece->ac();
        yaz(m.alan<QwInputField>("aciklama1"), QStringLiteral("Kapıda teslim"));
        // Taken after typing, so a redraw caused by the typing itself would not go unnoticed as
        // the difference measured below.
        QwInputField *once = m.alan<QwInputField>("aciklama1");
        m.durum->ciz();
        QwInputField *sonra = m.alan<QwInputField>("aciklama1");
        // A different pointer shows that the redraw really built a new field. Text and focus must
        // therefore have been carried over, the text from the state and the focus from the old
        // field. The old pointer is compared only and not used any more.
        QVERIFY(sonra && sonra != once);
        QCOMPARE(sonra->text(), QStringLiteral("Kapıda teslim"));
        QVERIFY(sonra->lineEdit()->hasFocus());
    }

    void fisNumarasiSunucudan()
    {
        // The search button asks the server even with automatic numbering off.
        Static::ayarlarJsonSistem()["OTOMATIK_FIS_NO_GETIR"] = false;
        // The reply is set before the editor is requested, so a call made at any moment would be
        // answered.
        m.o.sv->setDefault(QStringLiteral("/api/Belge/fisNumarasiGetir"), zarf(1, "SF-000045"));
        m.editor(2);
        m.cekmece->ac();
        QTest::mouseClick(m.cekmece->findChild<QToolButton *>("fisNoGetir"), Qt::LeftButton);
        // With no stored number to pass, the server's number stands as it gave it.
        QTRY_COMPARE(QevAlan::duzMetin(m.durum->parametreler, "FIS_NO"), QStringLiteral("SF-000045"));
        const auto istekler = m.o.sv->requestsTo(QStringLiteral("/api/Belge/fisNumarasiGetir"));
        // Exactly one request: opening the drawer asked for no number, since automatic numbering
        // is off, and the click asked once.
        QCOMPARE(istekler.size(), qsizetype(1));
        // The request names the document kind, 2, and the code of a sales invoice, 8. With the
        // return box ticked the same kind has the code 3, as faturaBolumu() checks.
        QVERIFY(istekler[0].form.contains({QStringLiteral("mType"), QStringLiteral("2")}));
        QVERIFY(istekler[0].form.contains({QStringLiteral("trCode"), QStringLiteral("8")}));
        // The state has the number first and the field follows with the redraw, so the field gets
        // a wait of its own.
        QTRY_COMPARE(m.alan<QwInputField>("fisNo")->text(), QStringLiteral("SF-000045"));
    }

    void ozelKodSecici()
    {
        QVERIFY(sabitleriKoy());
        m.editor(2);
        m.cekmece->ac();
        // A code typed by hand comes first, so the later checks show that a choice replaces it and
        // that closing the picker clears whatever the field holds.
        yaz(m.alan<QwInputField>("ozelKod"), QStringLiteral("ELLE"));
        QTest::mouseClick(m.cekmece->findChild<QToolButton *>("ozelKodSec"), Qt::LeftButton);
        BelgeKodTanimlariPage *p = nullptr;
        // The assignment is repeated on every try until a visible picker has finished loading. The
        // null check stands first, so a picker that is not there yet is not asked anything.
        QTRY_VERIFY((p = acikSecici()) && !p->yukleniyor());
        // The document kind, its direction, SPETYP1 0 and any code type.
        QCOMPARE(p->filtre().modulNo, 2);
        QCOMPARE(p->filtre().yon, 1);
        // The extra parentheses keep the commas of the braces from being read as further arguments
        // of the macro. Only the first slot filters; the others hold -1, the same value that
        // stands for any code type below.
        QCOMPARE(p->filtre().spetyp, (std::array<int, 5>{0, -1, -1, -1, -1}));
        QCOMPARE(p->filtre().kodTuru, -1);
        QTest::mouseClick(p->satir(0), Qt::LeftButton);
        QTRY_COMPARE(QevAlan::duzMetin(m.durum->parametreler, "OZEL_KOD"), QStringLiteral("KAMP"));
        // Closed without a choice, the field is emptied.
        QTest::mouseClick(m.cekmece->findChild<QToolButton *>("ozelKodSec"), Qt::LeftButton);
        QTRY_VERIFY((p = acikSecici()) && !p->yukleniyor());
        // The click lands in the corner of the route around the page, outside the picker itself,
        // and that closes it without a choice.
        QTest::mouseClick(QwModalRoute::of(p), Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_COMPARE(QevAlan::duzMetin(m.durum->parametreler, "OZEL_KOD"), QString());
        QTRY_COMPARE(m.alan<QwInputField>("ozelKod")->text(), QString());
    }

    void erpSabitleriKartaYazilir()
    {
        QVERIFY(sabitleriKoy());
        // The card is also stored in the customer table, so there is a row that a wrong write
        // could change.
        QVERIFY(satirEkle("M_CLCARD", Makine::kart().toJson()));
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = Json::array({5, 6, 8});
        m.editor(2);
        m.cekmece->ac();
        // The choice is made by the name the user sees, and the card receives the code behind it:
        // "Yurtiçi Kargo" is stored as YK. The box must turn that code back into the name when it
        // is drawn again.
        QVERIFY(m.sec("tasiyiciKodu", QStringLiteral("Yurtiçi Kargo")));
        QVERIFY(m.sec("teslimSekli", QStringLiteral("Fabrika teslim")));
        QVERIFY(m.sec("ticariIslemGrubu", QStringLiteral("Bayi")));
        QCOMPARE(m.durum->cari.get("DELIVERYFIRM"), Json("YK"));
        QCOMPARE(m.durum->cari.get("DELIVERYMETHOD"), Json("EXW"));
        QCOMPARE(m.durum->cari.get("TRADINGGRP"), Json("BAYI"));
        QCOMPARE(m.alan<QwSelectBox>("tasiyiciKodu")->valueLabel()->text(), QStringLiteral("Yurtiçi Kargo"));
        // The customer table keeps its own values.
        auto r = BaseRepository("M_CLCARD").execRawQuerySelect("select * from M_CLCARD");
        QVERIFY(r && r->size() == 1);
        // Null, as in the stored card, shows that the choice stayed on the card held by the
        // editor.
        QCOMPARE(r->front()["DELIVERYFIRM"], Json());
        QCOMPARE(r->front()["TRADINGGRP"], Json());
    }

    void yetkiliOdemePlanlari_data()
    {
        QTest::addColumn<Json>("yetkili");
        QTest::addColumn<QStringList>("planlar");
        QTest::newRow("only the named plans") << Json::array({4, 8}) << QStringList{"30 gün", "60 gün"};
        // An empty list of allowed plans means no restriction; it does not mean that no plan may
        // be chosen.
        QTest::newRow("empty list: all plans") << Json::array() << QStringList{"30 gün", "60 gün", "Peşin"};
    }
    void yetkiliOdemePlanlari()
    {
        QFETCH(Json, yetkili);
        QFETCH(QStringList, planlar);
        QVERIFY(sabitleriKoy());
        QVERIFY(Makine::kullanici(3, Json{{"YETKILI_ODEME_PLANLARI", yetkili}}));
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = Json::array({7});
        m.editor(2);
        m.cekmece->ac();
        // The plans appear in the order in which the constants list them.
        QCOMPARE(m.secenekler("odemePlani"), planlar);
    }

    // The plan goes on the card at once; "no" keeps every price, "yes" re-prices every
    // line for the new plan; a dismissed sheet re-applies the plan and still asks.
    void odemePlaniDegisimi_data()
    {
        QTest::addColumn<QString>("secim");
        QTest::addColumn<bool>("evet");
        QTest::addColumn<qint64>("plan");
        QTest::addColumn<double>("fiyat");
        // Every row starts with plan 4 on the card and a line price of 100. Answering no leaves
        // 100, while yes takes the price listed for the plan.
        QTest::newRow("no keeps the prices") << "60 gün" << false << qint64(8) << 100.0;
        QTest::newRow("yes re-prices") << "60 gün" << true << qint64(8) << 120.0;
        // An empty choice stands for a dismissed sheet. Plan 4 stays, but the question still comes
        // and yes still re-prices: the line goes from 100 to 90, the list price of plan 4.
        QTest::newRow("dismissed: the plan again, still asked") << "" << true << qint64(4) << 90.0;
    }
    void odemePlaniDegisimi()
    {
        QFETCH(QString, secim);
        QFETCH(bool, evet);
        QFETCH(qint64, plan);
        QFETCH(double, fiyat);
        QVERIFY(sabitleriKoy());
        auto koy = [](const char *tablo, const Json &j) { return satirEkle(tablo, j); };
        // The item, its unit and the unit set go in first, since the price rows below refer to
        // them through CARDREF 10 and UOMREF 5.
        QVERIFY(koy("M_ITEMS", Json{{"LOGICALREF", 10}, {"CODE", "CAY"}, {"NAME", "Çay"}, {"UNITSETREF", 3},
                                    {"CIKIS", 50.0}, {"VAT", 20.0}}));
        QVERIFY(koy("M_ITEM_UNIT", Json{{"LOGICALREF", 1005}, {"ITEMREF", 10}, {"UNITLINEREF", 5}, {"CONVFACT1", 1},
                                        {"CONVFACT2", 1}}));
        QVERIFY(koy("M_UNITSETL", Json{{"LOGICALREF", 5}, {"CODE", "AD"}, {"NAME", "ADET"}, {"MAINUNIT", 1}}));
        int ref = 1;
        // The two price rows differ only in their plan and price, so the price found tells which
        // plan was used: 90 for plan 4 and 120 for plan 8. ref gives each row a key of its own.
        for (const auto &[p, f] : {std::pair{4, 90.0}, std::pair{8, 120.0}})
            QVERIFY(koy("M_ITEM_PRICE_LIST",
                        Json{{"LOGICALREF", ref++}, {"CARDREF", 10}, {"PTYPE", 2}, {"ACTIVE", 0}, {"UOMREF", 5},
                             {"PAYPLANREF", p}, {"PRICE", f}, {"CURRENCY", 160}, {"INCVAT", 0}, {"CLIENTCODE", ""},
                             {"CLSPECODE", ""}, {"UNITCONVERT", 0}, {"PRIORITY", 0}}));
        const qint64 pk = Makine::satirKoy({{"AMOUNT", 4.0}});
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = Json::array({7});
        m.editor(2, 1, Makine::kart({{"PAYMENTREF", 4}}));
        m.cekmece->ac();
        // The answer is queued before the choice is made, because the question is asked while the
        // choice is being handled.
        m.dialogs->cevapla(evet);
        QVERIFY(m.sec("odemePlani", secim));
        // The plan is on the card whatever the answer is; the question decides only about the
        // prices.
        QCOMPARE(m.durum->cari.getInt("PAYMENTREF"), std::optional<qint64>(plan));
        const auto sorular = m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(sorular.size(), size_t(1));
        QCOMPARE(sorular[0].baslik, Static::getLangData("uyari"));
        QCOMPARE(sorular[0].metin, Static::getLangData("birim_fiyat_guncellenecektir"));
        QCOMPARE(sorular[0].butonlar, (QStringList{"evet", "hayir"}));
        QTRY_COMPARE(QevAlan::ondalik(Makine::satirlar("PK_ID = " + std::to_string(pk)).front(), "PRICE"),
                     std::optional<double>(fiyat));
        // Re-pricing must change the price alone and leave the four units as they were.
        QCOMPARE(QevAlan::ondalik(Makine::satirlar().front(), "AMOUNT"), std::optional<double>(4.0));
        // After a yes the line in the editor has to follow the stored one, otherwise the totals
        // would still use the old price.
        if (evet)
            QTRY_COMPARE(m.durum->toplamlar.DETAYLAR.front().getReal("PRICE"), std::optional<double>(fiyat));
    }

    void doviz()
    {
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = Json::array({4});
        m.editor(2);
        m.cekmece->ac();
        QCOMPARE(m.alan<QwSelectBox>("doviz")->titleLabel()->text(), QStringLiteral("Döviz cinsi "));
        // Only the active currencies are offered. The list in Static holds more, such as the euro
        // at index 2 that is used below.
        QCOMPARE(m.secenekler("doviz"), (QStringList{"Türk Lirası", "Amerikan Doları"}));
        QVERIFY(m.sec("doviz", QStringLiteral("Amerikan Doları")));
        QCOMPARE(QevAlan::tamSayi(m.durum->belgeDovizi, "DovizTipi"), std::optional<qint64>(1));
        // With a foreign currency the title carries its symbol and rate; before the choice it
        // ended after the words and a space.
        QCOMPARE(m.alan<QwSelectBox>("doviz")->titleLabel()->text(), QStringLiteral("Döviz cinsi ($ 32.5)"));
        // A currency that is not active stays when the sheet is dismissed.
        m.durum->belgeDovizi = Static::dovizListesi()[2];
        m.durum->ciz();
        QCOMPARE(m.alan<QwSelectBox>("doviz")->titleLabel()->text(), QStringLiteral("Döviz cinsi (€ 35)"));
        QVERIFY(m.sec("doviz", QString()));
        QCOMPARE(QevAlan::tamSayi(m.durum->belgeDovizi, "DovizTipi"), std::optional<qint64>(20));
    }

    void kurDepoProje()
    {
        QVERIFY(sabitleriKoy());
        QVERIFY(satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 1}, {"NR", 3}, {"NAME", "Merkez"}}));
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = Json::array({2, 12});
        m.editor(2);
        // The warehouse is handed to the state directly, so this test does not depend on when the
        // list would be read from the table.
        m.durum->depolar = {Json{{"NR", 3}, {"NAME", "Merkez"}}};
        m.cekmece->ac();
        QCOMPARE(m.secenekler("updCurr"), (QStringList{"Aynen Kalacak", "Kuru Güncellenecek"}));
        QVERIFY(m.sec("updTrCurr", QStringLiteral("Kuru Güncellenecek")));
        // The position in the list is the value stored: the second entry gives 1. Only the field
        // that was used changes, and UPDCURR stays at 0.
        QCOMPARE(m.durum->parametreler["UPDTRCURR"], Json(1));
        QCOMPARE(m.durum->parametreler["UPDCURR"], Json(0));
        QVERIFY(m.sec("depo", QStringLiteral("Merkez")));
        QCOMPARE(m.durum->depo, qint64(3));
        // The projects arrive after the drawer has been drawn. Two entries are awaited although
        // the constants hold one project, so the list has an entry besides those of the table.
        QTRY_VERIFY(m.durum->projeler.size() == 2);
        // The box was drawn before the projects came, so it is drawn again to offer them.
        m.durum->ciz();
        QVERIFY(m.sec("projeKodu", QStringLiteral("Depo yenileme")));
        QCOMPARE(m.durum->projeId, qint64(5));
        // The chosen project shows by its name.
        QCOMPARE(m.alan<QwSelectBox>("projeKodu")->valueLabel()->text(), QStringLiteral("Depo yenileme"));
    }

    void sevkAdresiVeSevkHesapCarisi()
    {
        m.sayfaKur(QStringLiteral("MusteriSevkAdresleriPage"));
        m.musteriSeciciKur();
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = Json::array({3});
        m.editor(2);
        m.cekmece->ac();
        // Looks the field up on every call, since a choice redraws the drawer and a kept label
        // could belong to the old field.
        auto ikinciSatir = [&](const char *ad) { return m.cekmece->alan(ad)->findChild<QLabel *>("deger")->text(); };
        QCOMPARE(ikinciSatir("sevkAdresi"), QStringLiteral("- - - - - - - -"));
        QCOMPARE(ikinciSatir("sevkHesapCarisi"), QStringLiteral("Sevk hesap carisi"));
        // The delete button exists only while a ship-to customer is chosen.
        QVERIFY(!m.cekmece->findChild<QToolButton *>("sevkHesapCarisiSil"));

        // A picked address replaces the one held; none keeps it.
        m.dialogs->cevapla(Json{{"LOGICALREF", 31}, {"NAME", "Depo girişi"}});
        QTest::mouseClick(m.cekmece->alan("sevkAdresi"), Qt::LeftButton);
        QTRY_COMPARE(ikinciSatir("sevkAdresi"), QStringLiteral("Depo girişi"));
        QCOMPARE(m.acilislar.back().argumanlar["mod"], Json(2));
        QCOMPARE(m.acilislar.back().argumanlar["cari"]["LOGICALREF"], Json(kCari));
        QTest::mouseClick(m.cekmece->alan("sevkAdresi"), Qt::LeftButton);
        QTRY_COMPARE(m.acilislar.size(), size_t(2));
        // After the second opening nothing should change, so there is no condition to wait for.
        // The pause lets the empty result be handled before address 31 is checked again.
        QTest::qWait(20);
        QCOMPARE(m.durum->parametreler["SEVK_ADRESI"]["LOGICALREF"], Json(31));

        // The customer list in picker mode 1; the delete button clears the choice.
        m.dialogs->cevapla(Json{{"LOGICALREF", 44}, {"DEFINITION_", "Deniz Lojistik"}});
        QTest::mouseClick(m.cekmece->alan("sevkHesapCarisi"), Qt::LeftButton);
        QTRY_COMPARE(ikinciSatir("sevkHesapCarisi"), QStringLiteral("Deniz Lojistik"));
        QCOMPARE(m.acilislar.back().sinif, QStringLiteral("MusteriListePage"));
        QCOMPARE(m.acilislar.back().argumanlar["mod"], Json(1));
        // The customer is held as an optional value. Deleting the choice empties it, as the last
        // check shows, and does not leave an empty card behind.
        QCOMPARE(m.durum->sevkHesapCarisi->getInt("LOGICALREF"), std::optional<qint64>(44));
        QTest::mouseClick(m.cekmece->findChild<QToolButton *>("sevkHesapCarisiSil"), Qt::LeftButton);
        QTRY_COMPARE(ikinciSatir("sevkHesapCarisi"), QStringLiteral("Sevk hesap carisi"));
        QVERIFY(!m.durum->sevkHesapCarisi);
    }

    void siparisBolumu()
    {
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = Json::array({10});
        m.editor(1);
        m.cekmece->ac();
        QCOMPARE(m.secenekler("siparisDurumu"), (QStringList{Static::getLangData("oneri"), Static::getLangData("sevkedilemez"),
                                                           Static::getLangData("sevkedilebilir")}));
        QVERIFY(m.sec("siparisDurumu", Static::getLangData("sevkedilebilir")));
        // The state gets the status code and not the position: the third entry is stored as 4.
        QCOMPARE(m.durum->onayAyarlari["DURUM"], Json(4));
        // The reservation date shows only while the reservation status is 1.
        QVERIFY(m.sec("rezerveDurumu", Static::getLangData("rezerve")));
        QVERIFY(m.cekmece->alan("rezerveTarihi"));
        QVERIFY(m.sec("rezerveDurumu", Static::getLangData("rezerve_degil")));
        QVERIFY(!m.cekmece->alan("rezerveTarihi"));
        // A typed date replaces the delivery date; text that is no date changes nothing.
        auto *teslim = qobject_cast<QwDateTime *>(m.cekmece->alan("teslimTarihi"));
        QVERIFY(teslim);
        teslim->setValue(QStringLiteral("12.03.2027"));
        QCOMPARE(m.durum->teslimTarihi.date(), QDate(2027, 3, 12));
        // Looked up again, because the accepted date may have redrawn the drawer and replaced the
        // field.
        teslim = qobject_cast<QwDateTime *>(m.cekmece->alan("teslimTarihi"));
        // The text has the form of a date but February has no 31st day. It must be refused, and
        // not rolled over into March.
        teslim->setValue(QStringLiteral("31.02.2027"));
        QCOMPARE(m.durum->teslimTarihi.date(), QDate(2027, 3, 12));
    }

    void faturaBolumu()
    {
        m.editor(2);
        m.cekmece->ac();
        QCOMPARE(Basma::bas(m.cekmece->alan("iade")->findChild<QCheckBox *>()), QString());
        // Ticking the box turns the sales invoice into its return, so the transaction code changes
        // from 8 to 3.
        QCOMPARE(m.durum->iade(), true);
        QCOMPARE(m.durum->trCodeGetir(), 3);
        // The tick redraws the drawer, so the cash box is awaited before it is pressed.
        QTRY_VERIFY(m.cekmece->alan("pesin"));
        QCOMPARE(Basma::bas(m.cekmece->alan("pesin")->findChild<QCheckBox *>()), QString());
        QCOMPARE(QevAlan::bayrak(m.durum->secenekler, "PESIN"), std::optional<bool>(true));
        auto *vade = qobject_cast<QwDateTime *>(m.cekmece->alan("vadeTarihi"));
        QVERIFY(vade);
        vade->setValue(QStringLiteral("05.06.2027"));
        // The due date is kept as text in ISO form with the time set to midnight, while the
        // delivery date of an order is held as a date object.
        QCOMPARE(m.durum->parametreler["VADE_TARIHI"], Json("2027-06-05T00:00:00.000"));
    }

    // Two units at 50 make 100, less 10 % leaves 90, and VAT of 18 on that makes 108. At a dollar
    // rate of 32,5 the amounts are 3,08, 0,31, 2,77, 0,55 and 3,32, each rounded to two places.
    void toplamlar()
    {
        Makine::satirKoy({{"AMOUNT", 2.0}, {"PRICE", 50.0}, {"DISCOUNT1", 10.0}});
        Static::ayarlarJsonSistem()["ISLEM_DOVIZ_TURU"] = 1;
        m.editor(2);
        m.cekmece->ac();
        auto metin = [&](const char *k) {
            return m.cekmece->findChild<QLabel *>(QStringLiteral("toplam_") + QString::fromUtf8(k))->text();
        };
        QCOMPARE(metin("toplam"), QStringLiteral("100,00 / $3,08"));
        QCOMPARE(metin("indirim_toplam"), QStringLiteral("10,00 / $0,31"));
        QCOMPARE(metin("ara_toplam"), QStringLiteral("90,00 / $2,77"));
        QCOMPARE(metin("kdv_toplam"), QStringLiteral("18,00 / $0,55"));
        QCOMPARE(metin("genel_toplam"), QStringLiteral("108,00 / $3,32"));
        // Nothing converted when the amount is not above 0.
        QCOMPARE(metin("ek_vergiler"), QStringLiteral("0,00"));
    }

    void kaydetmedenYazdir()
    {
        m.yaziciKur();
        // The line is a working line of a document that has not been saved, which is why it is
        // found again under ORDFICHEREF -1 at the end.
        Makine::satirKoy();
        m.editor(2);
        m.cekmece->ac();
        QTest::mouseClick(m.alan<QWidget>("yazdir"), Qt::LeftButton);
        QTRY_COMPARE(m.baskilar.size(), size_t(1));
        const Baski &b = m.baskilar[0];
        // With no saved document there is no id, so -1 is passed and the printer gets the header
        // and the lines themselves in the arguments.
        QCOMPARE(b.belgeId, qint64(-1));
        QCOMPARE(b.args.iade, false);
        QCOMPARE(b.args.islemTuru, 2);
        QCOMPARE(b.args.belgeTur, 1);
        QVERIFY(b.args.fis && QevAlan::duzMetin(*b.args.fis, "FICHENO").startsWith("Temp-"));
        QCOMPARE(QevAlan::duzMetin(*b.args.fis, "FICHENO").size(), 12);
        QCOMPARE(QevAlan::duzMetin(*b.args.fis, "DOCODE").size(), 8);
        QCOMPARE((*b.args.fis)["CLCARD_DEFINITION"], Json("Yıldız Gıda"));
        // A description left blank is passed as an empty text and not as null.
        QCOMPARE((*b.args.fis)["GENEXP4"], Json(""));
        QVERIFY(b.args.fisDetaylari && b.args.fisDetaylari->size() == 1);
        QCOMPARE((*b.args.fisDetaylari)[0]["STOCKREF"], Json(10));
        // Printing must not save: there is still no header, and the working line has kept its -1.
        QCOMPARE(Makine::basliklar().size(), size_t(0));
        QCOMPARE(Makine::satirlar("ORDFICHEREF = -1").size(), size_t(1));
    }

    // The drawer of an invoice with every parameter selected, drawn to PNG in the folder
    // of QEV_EKRAN_GORUNTUSU_DIZINI (else a temporary one).
    void ekranGoruntusu()
    {
        QVERIFY(sabitleriKoy());
        m.yaziciKur();
        m.sayfaKur(QStringLiteral("MusteriSevkAdresleriPage"));
        Makine::satirKoy({{"AMOUNT", 3.0}, {"PRICE", 42.5}, {"DISCOUNT1", 5.0}});
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = Json::array({2, 3, 4, 5, 6, 7, 8, 10, 12});
        // The card already names a plan and a carrier, so the picture shows these two boxes with a
        // value.
        m.editor(2, 1, Makine::kart({{"PAYMENTREF", 4}, {"DELIVERYFIRM", "ARAS"}}));
        // The picture holds only what fits into the navigator, so it is made tall enough for a
        // long list of fields.
        m.o.nav->resize(480, 1400);
        m.cekmece->ac();
        m.durum->parametreler["FIS_NO"] = "SF-000045";
        m.durum->parametreler["ACIKLAMA1"] = "Sabah teslim edilecek";
        // The two texts were written past the fields, straight into the state, so a redraw is
        // needed to show them.
        m.durum->ciz();
        QTest::qWait(50);
        // The folder is deleted together with this object at the end of the test. It therefore has
        // to outlive the save, and a picture to be kept needs the environment variable.
        QTemporaryDir gecici;
        QString dizin = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        if (dizin.isEmpty())
            dizin = gecici.path();
        const QImage img = m.o.nav->grab().toImage();
        QVERIFY(!img.isNull());
        QVERIFY(img.save(dizin + QStringLiteral("/belge-baslik-cekmecesi.png"), "PNG"));
    }
};

QEV_TEST_CLASS(BaslikAlanlariTest)
#include "baslikalanlaritest.moc"
