// The rows of the system settings tab, kind by kind: what each shows from the map, what
// an edit writes back, which edits rebuild the list; the item-search fields editor and the
// company information page that write into the same map.
#include "ayarlarfixture.h"
#include "classes/qevalan.h"
#include "pages/ayarlar/aramaparametreleriwidget.h"
#include "pages/ayarlar/firmabilgileripage.h"
#include "pages/ayarlar/sistemayarsatirlari.h"
#include "qevtestregistry.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwinputfield.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwmodalroute.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextformfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ayar;

namespace {

// The single key that turler() writes and reads for each row kind. The expected object name there,
// "satir_DENEME_AYARI", is spelled out by hand, so changing this value means changing that text
// too.
const char *const denemeAnahtari = "DENEME_AYARI";

// Entries of the choice rows: 1 "A", 2 "B", and (for the drop-downs) one without a value.
Json denemeSecenekleri(bool degersizDahil = true)
{
    // NAME and ADI hold the same text, so the expected label does not depend on which of the two a
    // row kind reads.
    Json l = Json::array({Json{{"ID", 1}, {"NAME", "A"}, {"ADI", "A"}}, Json{{"ID", 2}, {"NAME", "B"}, {"ADI", "B"}}});
    // The entry without an ID goes last, so index 0 stays A and index 1 stays B in both forms of
    // the list.
    if (degersizDahil)
        l.push_back(Json{{"NAME", "Boş"}, {"ADI", "Boş"}});
    return l;
}

// A value as a table cell: "" for a missing key, else its JSON.
QString ayarHucresi(const Json &harita, const char *anahtar)
{
    // dump() keeps the JSON type visible: the number 2 gives 2, the text gives "2" with its
    // quotes. A stored null would give null, which stays distinct from the empty cell of a missing
    // key.
    const Json *v = QevAlan::bul(harita, anahtar);
    return v ? toQString(v->dump()) : QString();
}

// Finds the first input at any depth inside the row and gives null for a row without one, so
// turler() uses it just for the typed kinds.
QwGirdiKutusu *satirGirdisi(QWidget *satir) { return satir->findChild<QwGirdiKutusu *>(); }


} // namespace

// Qt Test runs init() and cleanup() around each data row, so each row of turler() gets its own
// opened fixture. The tests place a row with goster(), act on it, then read the live settings map
// to see what was written.
class SistemAyarSatirlariTest : public QObject
{
    Q_OBJECT
    AyarOrtami a;
    QWidget *kap = nullptr;

    // The row is reparented into a fresh container, and the stretch below it takes the spare
    // height so the row stays at the top. The same pointer comes back, which lets a caller chain
    // findChild() on the call.
    QWidget *goster(QWidget *satir)
    {
        kap = new QWidget;
        auto *v = new QVBoxLayout(kap);
        v->addWidget(satir);
        v->addStretch(1);
        a.o.goster(kap);
        return satir;
    }

private Q_SLOTS:
    // If this check fails, Qt Test skips the test function, so no test runs on a half-opened
    // fixture.
    void init() { QVERIFY(a.ac(1)); }
    void cleanup() { a.kapat(); }

    // Every kind of row: its shown state over a stored value, one edit, the stored value
    // after it and the rebuilds it asked for.
    void turler_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<QString>("once");     // stored JSON, "" for a missing key
        // Switches are expected as "acik" or "kapali". The other kinds give the visible text, and
        // turler() passes it through gosterilecek() before comparing.
        QTest::addColumn<QString>("gorunen");  // what the row shows
        QTest::addColumn<QString>("islem");    // tikla | sec:<i> | kapat | isaretle:<i> | yaz:<text>
        QTest::addColumn<QString>("sonra");
        // How often the rebuild callback must run: 1 for the switch and choice kinds, 0 for the
        // typed kinds, whose edits must not redraw the list.
        QTest::addColumn<int>("cizim");
        const QString seciniz = QStringLiteral("<seciniz>");
        QTest::newRow("switch on") << "anahtar" << "true" << "acik" << "tikla" << "false" << 1;
        // Just JSON true counts as on. The text "evet" shows as off, so the click turns the switch
        // on and replaces the text with true.
        QTest::newRow("switch over a text") << "anahtar" << "\"evet\"" << "kapali" << "tikla" << "true" << 1;
        QTest::newRow("integer switch on") << "tamSayiAnahtar" << "1" << "acik" << "tikla" << "0" << 1;
        // The integer switch is on for the number 1 alone. Both true here and 2 in the next row
        // show as off, so a click stores 1 and not 0.
        QTest::newRow("integer switch over true") << "tamSayiAnahtar" << "true" << "kapali" << "tikla" << "1" << 1;
        QTest::newRow("integer switch over 2") << "tamSayiAnahtar" << "2" << "kapali" << "tikla" << "1" << 1;
        QTest::newRow("select chosen") << "secim" << "2" << "B" << "sec:0" << "1" << 1;
        // Closing the sheet without a choice keeps the 2 but still asks for one rebuild.
        QTest::newRow("select closed") << "secim" << "2" << "B" << "kapat" << "2" << 1;
        // Closing over a missing key must leave it missing; a stored null would show up here as
        // "null".
        QTest::newRow("select missing, closed") << "secim" << "" << seciniz << "kapat" << "" << 1;
        // This kind compares values with their type, so the text "2" does not match the number 2
        // and the row shows the placeholder. Choosing index 1 then stores the number 2.
        QTest::newRow("select over the text of a value") << "secim" << "\"2\"" << seciniz << "sec:1" << "2" << 1;
        QTest::newRow("drop-down") << "acilirListe" << "2" << "B" << "sec:0" << "1" << 1;
        // A stored value that matches no entry leaves this drop-down with an empty text, where the
        // select shows its placeholder.
        QTest::newRow("drop-down over a text") << "acilirListe" << "\"x\"" << "" << "sec:1" << "2" << 1;
        QTest::newRow("form drop-down") << "formAcilirListe" << "1" << "A" << "sec:1" << "2" << 1;
        // Unlike the select above, the form drop-down matches by text: the stored "2" finds B. The
        // next choice writes the number 1, so the type changes on the first edit.
        QTest::newRow("form drop-down over the text") << "formAcilirListe" << "\"2\"" << "B" << "sec:0" << "1" << 1;
        // Index 2 is the entry without an ID. Choosing it over a stored 2 is expected to leave 1,
        // neither null nor the old value.
        QTest::newRow("form drop-down, no value") << "formAcilirListe" << "2" << "B" << "sec:2" << "1" << 1;
        // A newly ticked value is appended, so ticking A over [2] gives [2,1] and not the order of
        // the entries.
        QTest::newRow("multi-select") << "cokluSecim" << "[2]" << "B" << "isaretle:0" << "[2,1]" << 1;
        // The label follows the order of the entries, "A, B", although the stored list is [2,1].
        // Unticking index 1 takes out B's value 2 and leaves [1].
        QTest::newRow("multi-select untick") << "cokluSecim" << "[2,1]" << "A, B" << "isaretle:1" << "[1]" << 1;
        // A stored value that is no list counts as nothing chosen. Ticking B starts a new list,
        // [2], and the old text "1" is not carried over.
        QTest::newRow("multi-select over a text")
            << "cokluSecim" << "\"1\"" << "<parametre_secilmedi>" << "isaretle:1" << "[2]" << 1;
        QTest::newRow("text") << "metin" << "\"eski\"" << "eski" << "yaz:yeni" << "\"yeni\"" << 0;
        // The plain text row ignores an emptied field and keeps the last value. The form and
        // multi-line rows below store the empty text instead.
        QTest::newRow("text emptied") << "metin" << "\"eski\"" << "eski" << "yaz:" << "\"eski\"" << 0;
        // A number is shown as its digits, but an edit through a text row stores a text.
        QTest::newRow("text of a number") << "metin" << "20" << "20" << "yaz:x" << "\"x\"" << 0;
        QTest::newRow("form text emptied") << "formMetin" << "\"eski\"" << "eski" << "yaz:" << "\"\"" << 0;
        QTest::newRow("multi-line emptied") << "cokSatirli" << "\"a\"" << "a" << "yaz:" << "\"\"" << 0;
        QTest::newRow("number") << "sayi" << "20" << "20" << "yaz:35" << "35" << 0;
        // The number row stores whole numbers: 2.5 ends as 2, with the fraction cut off.
        QTest::newRow("number with a fraction") << "sayi" << "20" << "20" << "yaz:2.5" << "2" << 0;
        // Input that gives no number leaves the stored 5 alone; the next row expects the same of
        // an emptied field.
        QTest::newRow("number, letters") << "sayi" << "5" << "5" << "yaz:abc" << "5" << 0;
        QTest::newRow("number emptied") << "sayi" << "5" << "5" << "yaz:" << "5" << 0;
        QTest::newRow("password") << "sifre" << "\"gizli\"" << "gizli" << "yaz:yeni" << "\"yeni\"" << 0;
        // The form password behaves like the form text: emptying it stores "" and does not keep
        // the old value.
        QTest::newRow("form password emptied") << "formSifre" << "\"gizli\"" << "gizli" << "yaz:" << "\"\"" << 0;
    }
    void turler()
    {
        QFETCH(QString, tur);
        QFETCH(QString, once);
        QFETCH(QString, gorunen);
        gorunen = gosterilecek(gorunen);
        QFETCH(QString, islem);
        QFETCH(QString, sonra);
        QFETCH(int, cizim);
        // A reference into the live map, so whatever the row writes can be read through it without
        // fetching the map again.
        Json &harita = Static::ayarlarJsonSistem();
        // Erased first, so a data row with an empty "once" really starts without the key.
        harita.erase(denemeAnahtari);
        if (!once.isEmpty())
            harita[denemeAnahtari] = Json::parse(once.toStdString());
        int cizilen = 0;
        // The callback holds a reference to the counter, so cizilen has to be declared before the
        // rows and outlive them.
        const SistemAyarSatirlari s([&cizilen] { ++cizilen; });
        const char *k = denemeAnahtari;
        const QString e = QStringLiteral("Etiket");
        QWidget *satir = nullptr;
        // The kind's name picks the builder. A name that matches none leaves the pointer null,
        // which the check after the chain reports.
        if (tur == "anahtar")
            satir = s.anahtar(k, e);
        else if (tur == "tamSayiAnahtar")
            satir = s.tamSayiAnahtar(k, e);
        else if (tur == "secim")
            satir = s.secim(k, e, denemeSecenekleri(false));
        else if (tur == "acilirListe")
            satir = s.acilirListe(k, e, denemeSecenekleri());
        else if (tur == "formAcilirListe")
            satir = s.formAcilirListe(k, e, denemeSecenekleri());
        else if (tur == "cokluSecim")
            satir = s.cokluSecim(k, e, denemeSecenekleri());
        else if (tur == "metin")
            satir = s.metin(k, e);
        else if (tur == "formMetin")
            satir = s.formMetin(k, e, QStringLiteral("edit"));
        else if (tur == "cokSatirli")
            satir = s.cokSatirliMetin(k, e);
        else if (tur == "sayi")
            satir = s.sayi(k, e);
        else if (tur == "sifre")
            satir = s.metin(k, e, SistemAyarSatirlari::Etiket::Baslik, true);
        else if (tur == "formSifre")
            satir = s.formMetin(k, e, QStringLiteral("password"), true);
        // Must come before goster(), which would otherwise put a null widget into the layout.
        QVERIFY(satir);
        goster(satir);
        QCOMPARE(satir->objectName(), QStringLiteral("satir_DENEME_AYARI"));

        // What the row shows.
        auto *kutu = satir->findChild<QCheckBox *>();
        auto *secim = satir->findChild<QwSelectBox *>();
        auto *coklu = satir->findChild<QwMultipleSelectBox *>();
        auto *form = satir->findChild<QwDropdownButtonFormField *>();
        // The form drop-down holds a combo box of its own, so a plain one is looked for just when
        // there is no form. Otherwise its inner box would be taken for the other kind.
        auto *combo = form ? nullptr : satir->findChild<QComboBox *>();
        if (kutu)
            QCOMPARE(kutu->isChecked() ? QStringLiteral("acik") : QStringLiteral("kapali"), gorunen);
        else if (secim)
            QCOMPARE(secim->valueLabel()->text(), gorunen);
        else if (coklu)
            QCOMPARE(coklu->valueLabel()->text(), gorunen);
        else if (form)
            QCOMPARE(form->shownText(), gorunen);
        else if (combo)
            QCOMPARE(combo->currentText(), gorunen);
        else
            QCOMPARE(satirGirdisi(satir)->text(), gorunen);
        // The comparison above sees the readable text, so the masking needs a check of its own.
        if (tur == "sifre" || tur == "formSifre")
            QCOMPARE(satirGirdisi(satir)->lineEdit()->echoMode(), QLineEdit::Password);
        if (tur == "cokSatirli") {
            // The line limits are options of QwInputFieldV2, so the common input pointer is cast
            // first. The field starts at 3 lines and may grow to 10.
            auto *v2 = qobject_cast<QwInputFieldV2 *>(satirGirdisi(satir));
            QCOMPARE(v2->secenekler().minLines, 3);
            QCOMPARE(v2->secenekler().maxLines, std::optional<int>(10));
        }

        // The edit, as a person makes it.
        const QString arguman = islem.section(QLatin1Char(':'), 1);
        if (islem == "tikla") {
            // The Basma helpers return a text that has to be empty. Comparing it, instead of
            // testing a flag, puts any returned message into the failure output.
            QCOMPARE(Basma::bas(kutu), QString());
        } else if (islem.startsWith("sec:") && secim) {
            // Has to stand before the general "sec:" branch, which would pass on a null combo box
            // for a select row.
            QCOMPARE(Basma::sec(secim, arguman.toInt()), QString());
        } else if (islem == "kapat") {
            QCOMPARE(Basma::bas(secim), QString());
            // The sheet may not exist yet when the press returns, so the test waits for it before
            // sending Escape.
            QTRY_VERIFY(secim->sheet());
            QTest::keyClick(secim->sheet(), Qt::Key_Escape);
        } else if (islem.startsWith("sec:")) {
            // One branch serves both drop-down kinds; combo is null whenever form is set.
            QCOMPARE(Basma::sec(form ? form->comboBox() : combo, arguman.toInt()), QString());
        } else if (islem.startsWith("isaretle:")) {
            QCOMPARE(Basma::bas(coklu), QString());
            // The pointer is tested before isVisible(), because the wait may begin before the
            // dialog exists.
            QTRY_VERIFY(coklu->dialog() && coklu->dialog()->isVisible());
            QCOMPARE(Basma::bas(coklu->dialog()->lines()[arguman.toInt()]), QString());
            // Ticked, not yet stored: the list is stored when the check list closes.
            QCOMPARE(ayarHucresi(harita, k), once);
            QCOMPARE(Basma::bas(coklu->dialog()->okButton()), QString());
        } else if (islem.startsWith("yaz:")) {
            alanaYaz(satirGirdisi(satir), arguman);
        }
        // Waits for the expected count, as a rebuild may be asked for after the edit has returned.
        // When 0 is expected this passes at once and proves little by itself.
        QTRY_COMPARE(cizilen, cizim);
        QCOMPARE(ayarHucresi(harita, k), sonra);
        // Gives a late or second rebuild time to arrive, so the repeated comparison catches one
        // too many, above all where 0 is expected.
        QTest::qWait(20);
        QCOMPARE(cizilen, cizim);
    }

    // A nested key is written into its group's map, the group's other keys kept; a group
    // that is no map becomes one.
    void icIceAnahtar()
    {
        Json &harita = Static::ayarlarJsonSistem();
        // The group already holds B, so a write that replaced the whole group would be noticed.
        harita["GRUP"] = Json{{"B", 1}};
        harita["BOZUK"] = "metin";
        const SistemAyarSatirlari s([] {});
        // The dot separates group and key. The check box carries the full dotted key as its object
        // name.
        QCheckBox *b = goster(s.anahtar("GRUP.A", QStringLiteral("A")))->findChild<QCheckBox *>("GRUP.A");
        QCOMPARE(Basma::bas(b), QString());
        QCOMPARE(harita["GRUP"], (Json{{"B", 1}, {"A", true}}));
        // The group held the text "metin"; writing X turns it into {"X": 3} and the text is lost.
        SistemAyarSatirlari::yaz("BOZUK.X", 3);
        QCOMPARE(harita["BOZUK"], (Json{{"X", 3}}));
        // Reading below a group that does not exist gives null.
        QVERIFY(SistemAyarSatirlari::oku("YOK.X").is_null());
    }

    // The opener row is built without a settings key. It shows a title and a subtitle, and one
    // click in its middle must run the callback exactly once.
    void acici()
    {
        int acilan = 0;
        QWidget *w = goster(SistemAyarSatirlari::acici(QStringLiteral("acici"), QStringLiteral("Başlık"),
                                                       QStringLiteral("Alt"), [&acilan] { ++acilan; }));
        QCOMPARE(w->findChild<QLabel *>("satirBasligi")->text(), QStringLiteral("Başlık"));
        QCOMPARE(w->findChild<QLabel *>("satirAltBasligi")->text(), QStringLiteral("Alt"));
        QTest::mouseClick(w, Qt::LeftButton);
        QCOMPARE(acilan, 1);
    }
};

// The item-search fields for every user.
class AramaParametreleriTest : public QObject
{
    Q_OBJECT
    AyarOrtami a;

    // Returns a reference into the live map, so the tests both seed and read through it. It is
    // looked up on each call, and operator[] adds the key when it is missing.
    static Json &alanlar() { return Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"]; }

private Q_SLOTS:
    void init() { QVERIFY(a.ac(1)); }
    void cleanup() { a.kapat(); }

    void secenekler()
    {
        // One field for each case: true, false, the text "1", the number 1, and
        // SERILOT_ARAMA_AKTIFLIK left out. SERI_VARYANT_ARAMA is set too, though the widget offers
        // no field for it.
        alanlar() = Json{{"ADI", true}, {"BARKOD", false}, {"KODU", "1"}, {"MIKTAR_KATSAYI", 1},
                         {"SERI_VARYANT_ARAMA", true}, {"BULUNAMAZSA_URUN_EKLE", true}};
        auto *w = new AramaParametreleriWidget;
        a.o.goster(w);
        QCOMPARE(w->findChild<QLabel *>("baslikCubugu")->text(), QStringLiteral("Arama Parametreleri"));
        QStringList etiketler, gorunen;
        for (auto *alan : w->findChildren<QwDropdownButtonFormField *>()) {
            // Both lists are filled in one pass, so a label and its shown text share the same
            // position in the two comparisons below.
            etiketler << alan->labelTextLabel()->text();
            gorunen << alan->shownText();
            // Yes and no only, no added "Seçiniz".
            QCOMPARE(alan->entries(), (QList<std::pair<QString, QString>>{{"1", "Evet"}, {"0", "Hayır"}}));
        }
        QCOMPARE(etiketler, (QStringList{"Aramada ürün adını dikkate al", "Aramada barkodu dikkate al",
                                         "Aramada kodu dikkate al", "Hesaplama değerlerini dikkate al",
                                         "Seri-Lot ve varyant aramayı aktif et", "Ürün bulunamadıysa eklemeye izin ver"}));
        // Only true shows "Evet"; a text, a number and a missing key show "Hayır".
        QCOMPARE(gorunen, (QStringList{"Evet", "Hayır", "Hayır", "Hayır", "Hayır", "Evet"}));

        // A choice stores a flag, adding a missing key; the hidden option keeps its value.
        QCOMPARE(Basma::sec(w->alan("SERILOT_ARAMA_AKTIFLIK")->comboBox(), 0), QString());
        // The entry's value is the text "1", yet a real true has to be stored, since a text would
        // show as "Hayır" again.
        QCOMPARE(alanlar()["SERILOT_ARAMA_AKTIFLIK"], Json(true));
        // The widget draws its fields anew after a choice: the next field is the new one.
        Basma::dinlen();
        // The field is fetched by key again because a pointer kept from before the redraw would
        // belong to the old one. Index 1 is "Hayır", so false is stored.
        QCOMPARE(Basma::sec(w->alan("ADI")->comboBox(), 1), QString());
        QCOMPARE(alanlar()["ADI"], Json(false));
        QTRY_COMPARE(w->alan("SERILOT_ARAMA_AKTIFLIK")->shownText(), QStringLiteral("Evet"));
        QCOMPARE(w->alan("ADI")->shownText(), QStringLiteral("Hayır"));
        QCOMPARE(alanlar()["SERI_VARYANT_ARAMA"], Json(true));
        // Fields nobody touched are not converted: the text "1" stays a text although it shows as
        // "Hayır".
        QCOMPARE(alanlar()["KODU"], Json("1"));
    }

    // In a real modal dialog: the check button and a tap outside both close it, and the
    // choices made stay in the map.
    void kapanis_data()
    {
        QTest::addColumn<bool>("disari");
        QTest::newRow("check button") << false;
        QTest::newRow("tap outside") << true;
    }
    void kapanis()
    {
        QFETCH(bool, disari);
        auto *kok = new QWidget;
        a.o.goster(kok);
        QwDialogs dialogs;
        auto *w = new AramaParametreleriWidget;
        // The guard turns null when the widget is destroyed, which is how the end of the dialog is
        // recognised below.
        QPointer<AramaParametreleriWidget> izle(w);
        // The returned task is kept and not waited for here: the dialog closes by the clicks
        // further down, so waiting now would hold up the test.
        auto acilis = dialogs.showPageInModal(kok, w);
        QTRY_VERIFY(w->isVisible());
        QCOMPARE(Basma::sec(w->alan("MIKTAR_KATSAYI")->comboBox(), 0), QString());
        QwModalRoute *r = QwModalRoute::of(w);
        QVERIFY(r);
        // The point (2,2) lies in the corner of the route, away from the page, so it counts as a
        // tap outside.
        if (disari)
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(2, 2));
        else
            QCOMPARE(Basma::bas(w->onayButonu()), QString());
        // Finishes the opening task once the dialog has been told to close.
        calistir(std::move(acilis));
        // The widget may be deleted a little later than the closing, hence the wait.
        QTRY_VERIFY(!izle);
        QCOMPARE(alanlar()["MIKTAR_KATSAYI"], Json(true));
    }
};

// The company information page.
class FirmaBilgileriTest : public QObject
{
    Q_OBJECT
    AyarOrtami a;

    // Gives the live group of company fields; each object name on the page is a key in it.
    static Json &firma() { return Static::ayarlarJsonSistem()["FIRMA_BILGILERI"]; }

private Q_SLOTS:
    void init() { QVERIFY(a.ac(1)); }
    void cleanup() { a.kapat(); }

    void alanlar()
    {
        // Prepared before the page is created: one key missing and one with a known text, so both
        // starting states are covered.
        firma().erase("FIRMA_WEB_ADRES");
        firma()["FIRMA_TEL"] = "0312 000 00 00";
        auto *p = new FirmaBilgileriPage;
        a.o.goster(p);
        QCOMPARE(p->findChild<QLabel *>("baslikMetni")->text(), Static::getLangData("firma_bilgileri"));
        QStringList sira, etiketler;
        for (auto *alan : p->findChildren<QwInputFieldV2 *>()) {
            sira << alan->objectName();
            etiketler << qobject_cast<QLabel *>(alan->secenekler().label)->text();
            // A field of at least 3 lines may grow to 6; the others stay at one line.
            const bool uzun = alan->secenekler().minLines == 3;
            QCOMPARE(alan->secenekler().maxLines, std::optional<int>(uzun ? 6 : 1));
            // The name was just appended, so sizes 1 to 3 are the telephone, mail and web fields.
            // From the fourth, FIRMA_IBAN_BILGI, the fields must be long.
            QCOMPARE(uzun, sira.size() > 3);
        }
        QCOMPARE(sira, (QStringList{"FIRMA_TEL", "FIRMA_EPOSTA", "FIRMA_WEB_ADRES", "FIRMA_IBAN_BILGI", "FIRMA_LOGO",
                                    "BORC_BAKIYE_BILDIRIM_SABLONU", "ALACAK_BAKIYE_BILDIRIM_SABLONU",
                                    "VADE_BILDIRIM_SABLONU", "KAPANMAYAN_FATURA_BILDIRIM_SABLONU",
                                    "CARI_HAREKET_BILDIRIM_SABLONU"}));
        QCOMPARE(etiketler, (QStringList{"Telefon Numarası", "Mail Adresi", "Website Adresi", "İban Bilgisi", "Logo",
                                         "Borç Bakiye Bildirim Şablonu", "Alacak Bakiye Bildirim Şablonu",
                                         "Vade Bildirim Şablonu", "Kapanmayan Fatura Bildirim Şablonu",
                                         "Cari Hareket Bildirim Şablonu"}));
        QCOMPARE(p->findChild<QwInputFieldV2 *>("FIRMA_LOGO")->findChild<QLabel *>("ikon")->toolTip(),
                 QStringLiteral("Resmi base64'e çeviriniz"));
        auto *tel = p->findChild<QwInputFieldV2 *>("FIRMA_TEL");
        QCOMPARE(tel->text(), QStringLiteral("0312 000 00 00"));
        // This test does not set the template; the field must already show a text with its
        // placeholder mark.
        QVERIFY(p->findChild<QwInputFieldV2 *>("VADE_BILDIRIM_SABLONU")->text().contains("#GunuGecenTutar#"));

        // Erased: the empty text is stored. A missing key shows empty and the first edit adds it.
        alanaYaz(tel, QString());
        QCOMPARE(firma()["FIRMA_TEL"], Json(""));
        auto *web = p->findChild<QwInputFieldV2 *>("FIRMA_WEB_ADRES");
        QCOMPARE(web->text(), QString());
        // A single key press with no change of focus, so the value has to be stored while typing
        // and not on leaving the field.
        QTest::keyClicks(web->lineEdit(), "x");
        QCOMPARE(firma()["FIRMA_WEB_ADRES"], Json("x"));
        // Nothing is checked: any text of a long field goes in as it is.
        alanaYaz(p->findChild<QwInputFieldV2 *>("FIRMA_LOGO"), QStringLiteral("not base64!"));
        QCOMPARE(firma()["FIRMA_LOGO"], Json("not base64!"));
    }
};

// The .moc include has to stay after the classes, because the generated code needs their full
// definitions.
QEV_TEST_CLASS(SistemAyarSatirlariTest)
QEV_TEST_CLASS(AramaParametreleriTest)
QEV_TEST_CLASS(FirmaBilgileriTest)
#include "sistemayarsatirlaritest.moc"
