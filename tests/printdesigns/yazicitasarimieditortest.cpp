// The print-design editor in a real modal: the new and the edited design as saved, the
// content-height rules, the field limits, the template choice, the refused save and the
// barrier.
#include "business/bllyazicitasarimi.h"
#include "basma.h"
#include "classes/qevalan.h"
#include "pages/yonetim/yazici_tasarim/yazicitasarimiekleguncellepage.h"
#include "qevtestregistry.h"
#include "tasarimfixture.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace tasarimtest;

// Opens the print-design editor in a modal over a REST double, drives it with key, mouse and
// button events, and checks two things: the design the page holds and the form field it posts on
// save. Before a case, init builds a new environment whose save and download replies succeed; most
// of the work then goes through ac, which sets page and acilan, the record of the modal's result.
// A case that wants another save reply sets it before the press that uses it. cleanup closes the
// environment and then clears both pointers, so nothing carries over to the next case.
class YaziciTasarimiEditorTest : public QObject
{
    Q_OBJECT
    TasarimOrtami t;
    YaziciTasarimiEkleGuncellePage *page = nullptr;
    Acilan *acilan = nullptr;

    // Without an argument the page starts a new design; with one it edits that row. It waits for
    // the page to be visible so that cases can type and press right after the call.
    void ac(std::optional<Json> tasarim = std::nullopt)
    {
        page = new YaziciTasarimiEkleGuncellePage(std::move(tasarim));
        acilan = t.modaldaAc(page);
        QVERIFY(bekle([&] { return page->isVisible(); }));
    }
    // Clears the field and types the text key by key (the Turkish letters too, which
    // the key tables of the test library do not know).
    static void yaz(QwInputField *alan, const QString &metin)
    {
        // A field has either a one-line or a many-line editor, and a null lineEdit() selects the
        // second. The cast gives both arms of the conditional one pointer type.
        QWidget *e = alan->lineEdit() ? static_cast<QWidget *>(alan->lineEdit()) : alan->plainTextEdit();
        if (alan->lineEdit())
            alan->lineEdit()->selectAll();
        else
            alan->plainTextEdit()->selectAll();
        // Deletes the selected text, so the field passes through empty before the first new key.
        // An empty metin therefore tests clearing alone.
        QTest::keyClick(e, Qt::Key_Backspace);
        for (QChar c : metin) {
            if (c.unicode() < 0x80)
                QTest::keyClick(e, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Reads the last save request only. Null means none was sent; malformed text gives a discarded
    // value instead of an exception, so the comparison in the case fails in the ordinary way.
    Json gonderilen() const
    {
        const auto istekler = t.o.sv->requestsTo(TasarimOrtami::kaydetYolu);
        if (istekler.isEmpty())
            return Json();
        return Json::parse(istekler.last().field("tasarimJson").toStdString(), nullptr, false);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        // The server double exists only after t.ac(). The downloaded row has a name that no case
        // types, which tells the downloaded copy from the design just saved.
        t.o.sv->setDefault(TasarimOrtami::kaydetYolu, zarf(1));
        t.o.sv->setDefault(TasarimOrtami::indirYolu, zarf(1, Json::array({tasarimSatiri(3, "İndirilen", "80")})));
    }
    void cleanup()
    {
        t.kapat();
        page = nullptr;
        acilan = nullptr;
    }

    void newDesignIsSavedWithItsDefaultsInOrderThenDownloadedAndClosesTrue()
    {
        ac();
        QCOMPARE(page->kagitAlani()->lineEdit()->text(), QStringLiteral("80"));
        QCOMPARE(page->yukseklikAlani()->lineEdit()->text(), QStringLiteral("32"));
        // The height stays locked while STATIC_CONTENT is false, yet its 32 is still sent.
        QVERIFY(!page->yukseklikAlani()->lineEdit()->isEnabled());
        QCOMPARE(page->modulSecimi()->valueLabel()->text(), QStringLiteral("Tümü"));
        yaz(page->adAlani(), QStringLiteral("Yeni tasarım"));
        QCOMPARE(Basma::bas(page->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        QCOMPARE(*acilan->deger, Json(true));
        QCOMPARE(t.o.sv->requestsTo(TasarimOrtami::kaydetYolu).size(), 1);
        // Compared as text, not as parsed JSON, so the key order and the value types count too:
        // PAPER_WITH is the string "80" while CONTENT_HEIGHT is the number 32. The module shown as
        // Tümü goes out as "-1".
        QCOMPARE(t.o.sv->requestsTo(TasarimOrtami::kaydetYolu)[0].field("tasarimJson"),
                 QStringLiteral("{\"NAME\":\"Yeni tasarım\",\"PAPER_WITH\":\"80\",\"STATIC_CONTENT\":false,"
                                "\"CONTENT_HEIGHT\":32,\"SPEC_FIELD1\":\"-1\",\"CUSTOM_DESIGN\":\"\"}"));
        // The computer's copy follows on its own, after the editor has gone.
        QVERIFY(bekle([&] {
            // The table may still be unreadable or empty on the first tries. The conditions run
            // left to right, so front() is reached only when there is exactly one row.
            auto r = BllYaziciTasarimi().getAll();
            return r && r->size() == 1 && QevAlan::duzMetin(r->front(), "DESIGN_JSON").contains("İndirilen");
        }));
        QCOMPARE(t.o.sv->requestsTo(TasarimOrtami::indirYolu).size(), 1);
    }

    void editedDesignKeepsEveryKeyAndItsContentHeightRules()
    {
        Json satir = tasarimSatiri(7, "Fatura A4", "48", "FT");
        satir["CONTENT_HEIGHT"] = 40;
        // No step below changes this key, so it must come back in the post with its value and its
        // place intact.
        satir["CREATED_USER"] = 3;
        ac(satir);
        QwInputField *yukseklik = page->yukseklikAlani();
        QCOMPARE(yukseklik->lineEdit()->text(), QStringLiteral("40"));
        QVERIFY(!yukseklik->lineEdit()->isEnabled());
        page->statikAnahtari()->setChecked(true);
        QVERIFY(yukseklik->lineEdit()->isEnabled());
        // Typed key by key, each whole number is stored as it stands; other input keeps
        // the value before it.
        for (const auto &[metin, deger] : {std::pair{"abc", 40}, std::pair{"", 40}, std::pair{"x5", 40},
                                           std::pair{"55", 55}, std::pair{"12x", 12}}) {
            // The pairs build on each other. Clearing stores no 0, and x5 is at no moment a whole
            // number, so 40 stays. 55 is stored as 5 and then 55; 12x is stored as 1 and then 12,
            // and the x leaves 12 in place.
            yaz(yukseklik, QString::fromLatin1(metin));
            QCOMPARE(page->tasarim()["CONTENT_HEIGHT"], Json(deger));
        }
        // The module from its sheet.
        QTest::mouseClick(page->modulSecimi(), Qt::LeftButton);
        QVERIFY(bekle([&] { return page->modulSecimi()->sheet() != nullptr; }));
        const auto satirlar = page->modulSecimi()->sheet()->lines();
        QCOMPARE(satirlar.size(), 5);
        // The line is picked by its position: index 3 of the five is İrsaliye, whose stored code
        // is IT. A new order in the sheet needs a new index here.
        QCOMPARE(Basma::bas(satirlar[3]), QString());
        QVERIFY(bekle([&] { return page->tasarim()["SPEC_FIELD1"] == Json("IT"); }));
        QCOMPARE(page->modulSecimi()->valueLabel()->text(), QStringLiteral("İrsaliye"));

        QCOMPARE(Basma::bas(page->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        Json beklenen = satir;
        beklenen["STATIC_CONTENT"] = true;
        beklenen["CONTENT_HEIGHT"] = 12;
        beklenen["SPEC_FIELD1"] = "IT";
        // Assigning to keys that exist keeps their order in beklenen, so the two dumps match only
        // if the editor changed these three values and neither dropped, added nor moved a key.
        QCOMPARE(gonderilen().dump(), beklenen.dump());
    }

    void oneLineFieldsStopAt123AndTheDesignTextTakesAnyLength()
    {
        ac();
        yaz(page->adAlani(), QString(130, QLatin1Char('a')));
        // Of 130 typed letters the first 123 stay. The paper width is checked in the design
        // instead of the widget, so the limit is seen to hold for the stored value as well.
        QCOMPARE(page->adAlani()->lineEdit()->text().size(), 123);
        yaz(page->kagitAlani(), QString(125, QLatin1Char('9')));
        QCOMPARE(QevAlan::duzMetin(page->tasarim(), "PAPER_WITH").size(), 123);
        const QString uzun = QString(300, QLatin1Char('x'));
        yaz(page->tasarimAlani(), uzun);
        QCOMPARE(QevAlan::duzMetin(page->tasarim(), "CUSTOM_DESIGN"), uzun);
    }

    void chosenTemplateSetsNameAndDesignText_data()
    {
        QTest::addColumn<Json>("sablon");
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("html");
        QTest::newRow("chosen") << Json{{"DOSYA_ADI", "tasarim3.html"}, {"HTML_DESIGN", "<p>#FisNo#</p>"}}
                                << "tasarim3" << "<p>#FisNo#</p>";
        // Both .html endings go, leaving fis. A template without HTML_DESIGN still replaces the
        // old design text, with an empty one.
        QTest::newRow("without HTML") << Json{{"DOSYA_ADI", "fis.html.html"}} << "fis" << "";
        // A null answer means no template was chosen, so the typed name and text must remain.
        QTest::newRow("closed by its barrier") << Json() << "Benim" << "eski";
    }
    void chosenTemplateSetsNameAndDesignText()
    {
        QFETCH(Json, sablon);
        QFETCH(QString, ad);
        QFETCH(QString, html);
        t.kayitliDialog();
        ac();
        yaz(page->adAlani(), QStringLiteral("Benim"));
        yaz(page->kagitAlani(), QStringLiteral("58"));
        yaz(page->tasarimAlani(), QStringLiteral("eski"));
        // The answer is set before the press because the press is what asks for it.
        t.dialog->cevapla(sablon);
        QCOMPARE(Basma::bas(page->sablonButonu()), QString());
        QVERIFY(bekle([&] { return !t.cagrilar("page").empty(); }));
        QCOMPARE(t.cagrilar("page")[0].baslik, QStringLiteral("TasarimSablonSecPage"));
        // The call is recorded before the page has dealt with the answer. The pause lets the
        // fields change, or lets an unwanted change show in the row that expects none.
        QTest::qWait(20);
        QCOMPARE(page->adAlani()->lineEdit()->text(), ad);
        QCOMPARE(page->tasarimAlani()->plainTextEdit()->toPlainText(), html);
        QCOMPARE(QevAlan::duzMetin(page->tasarim(), "NAME"), ad);
        QCOMPARE(QevAlan::duzMetin(page->tasarim(), "CUSTOM_DESIGN"), html);
        // A template brings no paper width, so the typed 58 must survive the choice.
        QCOMPARE(QevAlan::duzMetin(page->tasarim(), "PAPER_WITH"), QStringLiteral("58"));
    }

    void refusedSaveShowsTheFailureAndKeepsWhatWasTyped()
    {
        t.kayitliDialog();
        t.o.sv->setDefault(TasarimOrtami::kaydetYolu, zarf(99));
        ac();
        yaz(page->adAlani(), QStringLiteral("Reddedilen"));
        QCOMPARE(Basma::bas(page->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return !t.cagrilar("alert").empty(); }));
        QCOMPARE(t.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        // Nothing signals that the editor stays open, so the pause gives a wrong close or download
        // time to happen.
        QTest::qWait(50);
        QVERIFY(!acilan->deger);
        QVERIFY(page->kaydetButonu()->isEnabled());
        QCOMPARE(page->adAlani()->lineEdit()->text(), QStringLiteral("Reddedilen"));
        QCOMPARE(t.o.sv->requestsTo(TasarimOrtami::indirYolu).size(), 0);
        // Accepted the second time: one more request, and the editor closes.
        t.o.sv->setDefault(TasarimOrtami::kaydetYolu, zarf(1));
        QCOMPARE(Basma::bas(page->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        QCOMPARE(t.o.sv->requestsTo(TasarimOrtami::kaydetYolu).size(), 2);
    }

    void aSecondPressWhileSavingSendsNothing()
    {
        // The late reply keeps the first save under way while the second press is made.
        t.o.sv->setDefault(TasarimOrtami::kaydetYolu, zarf(1).after(std::chrono::milliseconds(300)));
        ac();
        QCOMPARE(Basma::bas(page->kaydetButonu()), QString());
        QVERIFY(!page->kaydetButonu()->isEnabled());
        // A disabled button ignores the mouse, so the signal is raised directly. This tests that
        // the page itself ignores a press during a save, not just that the button is greyed out.
        QMetaObject::invokeMethod(page->kaydetButonu(), "clicked");
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        QCOMPARE(t.o.sv->requestsTo(TasarimOrtami::kaydetYolu).size(), 1);
    }

    void closedByItsBarrierSavesNothing()
    {
        ac();
        yaz(page->adAlani(), QStringLiteral("Vazgeçilen"));
        QwModalRoute::of(page)->kapatDisari();
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        // A null result differs from no result: has_value() says the modal has closed, and null
        // says it closed without a save.
        QVERIFY(acilan->deger->is_null());
        QTest::qWait(50);
        QCOMPARE(t.o.sv->requestsTo(TasarimOrtami::kaydetYolu).size(), 0);
        QCOMPARE(t.o.sv->requestsTo(TasarimOrtami::indirYolu).size(), 0);
    }
};

QEV_TEST_CLASS(YaziciTasarimiEditorTest)
#include "yazicitasarimieditortest.moc"
