// The finance, scale-barcode, retail, notification, ERP and e-invoice sections of the
// system tab, the collection and payment send mode and the scale-barcode rules, against the
// REST double and a real database: the rows in order with their kinds, what each edit
// writes into the map, the rows that show and hide, and the save that uploads them.
#include "ayarlarfixture.h"
#include "basma.h"
#include "business/blltahsilatodeme.h"
#include "ekrangoruntusu.h"
#include "pages/ayarlar/ayarlarpage.h"
#include "pages/ayarlar/ayarlistesi.h"
#include "pages/ayarlar/ayarsistempage.h"
#include "pages/ayarlar/tahsilatodemegonderimsekliwidget.h"
#include "pages/ayarlar/terazibarkoddegerpage.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "qevtestregistry.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwdialogs.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwinputfield.h"
#include "ui/qwtextcontroller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>

using namespace ayar;

namespace {

// Names the kind of a row from the widgets inside it. The order of the checks matters, since a row
// can match more than one of them, and the first match wins. A row that fits none gives "?", which
// shows up beside its name when the lists are compared.
QString tur(QWidget *satir)
{
    if (satir->findChild<QCheckBox *>())
        return QStringLiteral("anahtar");
    // The form field has a combo box of its own, so it must be tested before the plain combo box
    // or it would be reported as "liste".
    if (satir->findChild<QwDropdownButtonFormField *>())
        return QStringLiteral("formListe");
    if (satir->findChild<QComboBox *>())
        return QStringLiteral("liste");
    // The rules row is itself the expandable widget, and findChild looks at descendants only, so
    // this check casts the row.
    if (qobject_cast<QwAcilirSatir *>(satir))
        return QStringLiteral("kurallar");
    if (auto *e = satir->findChild<QLineEdit *>())
        return e->echoMode() == QLineEdit::Password ? QStringLiteral("sifre") : QStringLiteral("metin");
    // QPlainTextEdit does not derive from QTextEdit, so both have to be asked for.
    if (satir->findChild<QPlainTextEdit *>() || satir->findChild<QTextEdit *>())
        return QStringLiteral("cokSatirli");
    if (satir->findChild<QLabel *>(QStringLiteral("baslikMetni")))
        return QStringLiteral("baslik");
    if (satir->findChild<QWidget *>(QStringLiteral("satirAltBasligi")))
        return QStringLiteral("acici");
    return QStringLiteral("?");
}

// Types through key events, so the field's handlers run for every character as they do for a user.
// Everything is selected first, so the first key replaces the old text. An empty text would send
// no key at all, so Backspace deletes the selection instead. The widget passed in must contain a
// line edit.
void yaz(QWidget *alan, const QString &metin)
{
    QLineEdit *e = alan->findChild<QLineEdit *>();
    e->setFocus();
    e->selectAll();
    if (metin.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClicks(e, metin);
}

// A reference into the live settings map: assigning to it changes what the pages read but redraws
// nothing. A key that is missing is added as null by operator[].
Json &sistem(const char *anahtar) { return Static::ayarlarJsonSistem()[anahtar]; }

} // namespace

// Most tests go through the whole settings screen: sunucu() sets the server's answer, then
// sistemSekmesi() opens the system tab, which loads that answer. The send mode and rules pages can
// also be opened alone on the map that init() left. All of them work on the same static map, so an
// edit is checked there and not in the widget alone.
class SistemAyarBolumleriTest : public QObject
{
    Q_OBJECT
    AyarOrtami a;
    // Set by sistemSekmesi() and needed afterwards for the save button, which belongs to the
    // screen and not to the tab.
    AyarlarPage *ayarlar = nullptr;

    // Opens the settings screen above an empty first page and switches to its third tab, index 2.
    // Returns null if the tab cannot be reached or does not finish loading, so callers check the
    // result before using it. sunucu() has to come first, because the load starts from here.
    AyarSistemPage *sistemSekmesi()
    {
        a.o.goster(new QWidget);
        ayarlar = new AyarlarPage;
        [[maybe_unused]] auto g = a.o.nav->push(ayarlar);
        if (const QString neden = Basma::sekme(ayarlar->sekmeCubugu(), 2); !neden.isEmpty()) {
            qWarning("%s", qPrintable(neden));
            return nullptr;
        }
        auto *s = qobject_cast<AyarSistemPage *>(ayarlar->sekmeIcerigi());
        // The rows are looked for only after loading has ended; the wait gives up after Qt's
        // default timeout.
        if (!s || !QTest::qWaitFor([s] { return !s->yukleniyor(); }))
            return nullptr;
        return s;
    }
    // The settings travel as JSON text inside the answer, so the object is dumped to a string
    // before it is wrapped. Keys left out keep the values already in the map: an empty object
    // still leaves the three default scale rules in place.
    void sunucu(const Json &ayarlar = Json::object())
    {
        a.o.sv->setDefault("/api/Sistem/SistemAyarGetir", zarf(1, Json(ayarlar.dump())));
    }
    // The list's rows (dividers left out) from the finance heading on, as (name, kind).
    static QList<QPair<QString, QString>> bolumSatirlari(AyarSistemPage *s)
    {
        QList<QPair<QString, QString>> l;
        QLayout *d = s->liste()->widget()->layout();
        bool basladi = false;
        for (int i = 0; i < d->count(); ++i) {
            QWidget *w = d->itemAt(i)->widget();
            auto *f = qobject_cast<QFrame *>(w);
            // Spacers in the layout have no widget. The cast accepts null, and the test for w
            // comes before its first use.
            if (!w || (f && f->frameShape() == QFrame::HLine))
                continue;
            auto *b = w->findChild<QLabel *>(QStringLiteral("baslikMetni"));
            // The flag is set before it is checked, so the finance heading is itself the first row
            // of the result. Nothing resets it, and the rows run on to the end of the list.
            if (b && b->text() == Static::getLangData("finansal"))
                basladi = true;
            if (!basladi)
                continue;
            // The REST block holds several rows, so tur() would report whichever kind it found
            // first among them. The block gets a kind of its own, and its direct "satir_" children
            // follow, indented by two spaces.
            const bool blok = w->objectName() == QLatin1String("restAyarlari");
            l << qMakePair(b ? b->text() : w->objectName(), blok ? QStringLiteral("blok") : tur(w));
            if (blok)
                for (QWidget *ic : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                    if (ic->objectName().startsWith(QLatin1String("satir_")))
                        l << qMakePair(QStringLiteral("  ") + ic->objectName(), tur(ic));
        }
        return l;
    }
    // Gives null when no such row exists. Hidden widgets are found too, so a null result proves
    // that the row was taken out of the list and not just made invisible.
    static QWidget *satir(AyarSistemPage *s, const QString &ad)
    {
        return s->liste()->widget()->findChild<QWidget *>(ad);
    }
    // Opens the rules row and returns its lines as plain text. A missing row gives "<yok>", so it
    // cannot be mistaken for a row without rules, which gives an empty list. Every call clicks the
    // header again, also when QTRY_COMPARE repeats it.
    static QStringList kuralSatirlari(AyarSistemPage *s)
    {
        auto *r = qobject_cast<QwAcilirSatir *>(satir(s, QStringLiteral("satir_TERAZI_AYAR.BARKOD_ISLEMLERI")));
        if (!r)
            return {QStringLiteral("<yok>")};
        QTest::mouseClick(r->baslik(), Qt::LeftButton);
        QStringList l;
        // The labels hold rich text. Converting it and collapsing the white space turns a bold
        // divisor and its prefix into "1000 27".
        for (QLabel *k : r->icerik()->findChildren<QLabel *>(QStringLiteral("teraziKurali")))
            l << QTextDocumentFragment::fromHtml(k->text()).toPlainText().simplified();
        return l;
    }

private Q_SLOTS:
    void init() { QVERIFY(a.ac(1)); }
    void cleanup()
    {
        // Forgets the screen before the environment closes, so the next test cannot reach a page
        // of the previous one.
        ayarlar = nullptr;
        a.kapat();
    }

    // Every row of the five sections in order with its kind; the REST block only for the
    // REST model, row 10 only with an e-document switch on.
    void satirlarSirasiyla()
    {
        // Model 2 brings in the REST block, and the one e-document switch that is on brings in the
        // paper invoice row, so this list shows both optional parts.
        sunucu(Json{{"LOGO_MODEL", 2}, {"E_IRSALIYE_TURU", 1}});
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        auto t = [](const char *k) { return Static::getLangData(k); };
        // Headings appear with their translated text, other rows with their object name, "satir_"
        // and the key. A dot in the name separates a group from the key inside it.
        const QList<QPair<QString, QString>> beklenen = {
            {t("finansal"), "baslik"},
            {"satir_RISK_KONTROL_DURUMU", "anahtar"},
            {"satir_RISK_KONTROL_BAKIYE_UZERINDEN", "anahtar"},
            {"satir_VADE_KONTROL_DURUMU", "anahtar"},
            {"tahsilatOdemeGonderimSekli", "acici"},
            {"satir_TERAZI_AYAR.BARKOD_UZUNLUK", "metin"},
            {"satir_TERAZI_AYAR.BARKOD_ISLEMLERI", "kurallar"},
            {t("perakende_islemleri"), "baslik"},
            {"satir_PERAKENDE_VARSAYILAN_ISLEM", "liste"},
            {"satir_SATIS_ELEMANI_SECIM_TURU", "liste"},
            {"satir_PER_SON_ISLEM_DOGRULUK_KONTROL", "anahtar"},
            {"satir_PERAKENDE_OTOMATIK_FIS_NO_GETIR", "anahtar"},
            {"satir_PERAKENDE_YETKI_PENCERESI", "anahtar"},
            {"satir_PERAKENDE_2_EKRAN_AKTIFLIK", "anahtar"},
            {"satir_PERAKENDE_DOVIZLI_ISLEM_PENCERESI", "anahtar"},
            {"satir_FIS_TARIHLERINI_SUNUCUDAN_AL", "anahtar"},
            {"satir_PERAKENDE_EKRANI_ANA_BIRIM_AKTIFLIK", "anahtar"},
            {"satir_YAZARKASA_FIS_UST_LIMIT", "metin"},
            {t("bildirim_ayarlari"), "baslik"},
            {"satir_YANDEX_MAIL", "metin"},
            {"satir_YANDEX_MAIL_SIFRE", "sifre"},
            {"satir_SMTP_ADRES", "metin"},
            {"satir_SMTP_PORT", "metin"},
            {"satir_TELSAM_GONDERICI_BILGI", "metin"},
            {"satir_TELSAM_KULLANICI_ADI", "metin"},
            {"satir_TELSAM_SIFRE", "sifre"},
            {t("logo_ayarlari"), "baslik"},
            {"satir_E_FATURA_TURU", "anahtar"},
            {"satir_E_IRSALIYE_TURU", "anahtar"},
            {"satir_KAGIT_FATURAYA_IZIN_VERME", "anahtar"},
            {"satir_LOGO_MODEL", "liste"},
            {"restAyarlari", "blok"},
            {"  satir_REST_SERVIS_AYARLARI.SERVIS_ADRESI", "metin"},
            {"  satir_REST_SERVIS_AYARLARI.LOGO_KULLANICI_ADI", "metin"},
            {"  satir_REST_SERVIS_AYARLARI.LOGO_SIFRE", "sifre"},
            {"  satir_REST_SERVIS_AYARLARI.KDV_MUAFIYET_KODU", "metin"},
            {"  satir_REST_SERVIS_AYARLARI.KAMPANYA_UYGULAMA_TURU", "formListe"},
            {"satir_E_ADISYON_API_SERVIS_ADRESI", "metin"},
            {"satir_E_ADISYON_API_KULLANICI_ADI", "metin"},
            {"satir_E_ADISYON_API_SIFRE", "sifre"},
            {"satir_EXTRE_UST_BILGI", "metin"},
            {"satir_TAHSILAT_UST_BILGI", "metin"},
            {"satir_KATALOG_TASARIM", "cokSatirli"},
            {"satir_URUN_KATALOG_UST_BILGI", "metin"},
            {"satir_MUSTERI_RAPOR_UST_BILGI", "metin"},
            {QString::fromUtf8("E-Fatura ayarları"), "baslik"},
            {"satir_EDEVLET_AYARLARI.SERVIS_ADRESI", "metin"},
            {"satir_EDEVLET_AYARLARI.KULLANICI_ADI", "metin"},
            {"satir_EDEVLET_AYARLARI.SIFRE", "sifre"},
        };
        QCOMPARE(bolumSatirlari(s), beklenen);
        QCOMPARE(s->findChild<QLabel *>("restAyarlariBasligi")->text(), t("rest_ayarlari"));
        // The two lists of the retail section, in their order.
        QStringList girdiler;
        auto *islem = s->findChild<QComboBox *>("PERAKENDE_VARSAYILAN_ISLEM");
        for (int i = 0; i < islem->count(); ++i)
            girdiler << islem->itemText(i);
        QCOMPARE(girdiler, (QStringList{t("seciniz"), t("yazarkasa"), t("yazarkasa_fatura"), t("fatura"), t("bilgi_fisi")}));
        QCOMPARE(s->findChild<QComboBox *>("SATIS_ELEMANI_SECIM_TURU")->count(), 3);

        // The model set to 1 hides the block; its keys stay.
        const Json rest = sistem("REST_SERVIS_AYARLARI");
        // Entry 0 stores 1, so position and stored model differ here.
        QCOMPARE(Basma::sec(Basma::bul<QComboBox>(s, QStringLiteral("LOGO_MODEL")), 0), QString());
        QTRY_VERIFY(!satir(s, "restAyarlari"));
        // A spacer stands where the block was.
        QVERIFY(satir(s, "restAyarlariBoslugu"));
        QCOMPARE(sistem("LOGO_MODEL"), Json(1));
        QCOMPARE(sistem("REST_SERVIS_AYARLARI"), rest);
        // Both e-document switches off: row 10 goes, its value kept.
        sistem("KAGIT_FATURAYA_IZIN_VERME") = true;
        // The e-invoice switch is already off, so turning this one off leaves no e-document switch
        // on.
        QCOMPARE(Basma::bas(s->findChild<QCheckBox *>("E_IRSALIYE_TURU")), QString());
        QTRY_VERIFY(!satir(s, "satir_KAGIT_FATURAYA_IZIN_VERME"));
        QCOMPARE(sistem("E_IRSALIYE_TURU"), Json(0));
        QCOMPARE(Basma::bas(s->findChild<QCheckBox *>("E_FATURA_TURU")), QString());
        // Either switch is enough to bring the row back. Its check box then shows the true that
        // was written before the row went, so removing the row did not touch the value.
        QTRY_VERIFY(satir(s, "satir_KAGIT_FATURAYA_IZIN_VERME"));
        QCOMPARE(sistem("E_FATURA_TURU"), Json(1));
        QVERIFY(s->findChild<QCheckBox *>("KAGIT_FATURAYA_IZIN_VERME")->isChecked());
    }

    // What the edits write: numbers kept from text, integer switches, groups in place,
    // emptying edits ignored or stored by row, passwords masked.
    void duzenlemeler()
    {
        sunucu(Json{{"LOGO_MODEL", 2}, {"FIS_TARIHLERINI_SUNUCUDAN_AL", 2}, {"TELSAM_SIFRE", "sms-1"},
                    {"YANDEX_MAIL_SIFRE", "posta-gizli"},
                    {"EDEVLET_AYARLARI", Json{{"KULLANICI_ADI", "efatura"}, {"SIFRE", "kutu-1"}, {"SERVIS_ADRESI", "https://e.example"}}}});
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        // The field passes through "5", "58" and "587" before the "a" arrives. The letter leaves
        // the stored number at 587, and so does emptying the field afterwards.
        yaz(s->findChild<QWidget *>("SMTP_PORT"), QStringLiteral("587a"));
        QCOMPARE(sistem("SMTP_PORT"), Json(587));
        yaz(s->findChild<QWidget *>("SMTP_PORT"), QString());
        QCOMPARE(sistem("SMTP_PORT"), Json(587));
        // A stored 2 shows off; on stores 1.
        QCheckBox *tarih = s->findChild<QCheckBox *>("FIS_TARIHLERINI_SUNUCUDAN_AL");
        QVERIFY(!tarih->isChecked());
        // Off to on writes the number 1, not true and not the former 2.
        QCOMPARE(Basma::bas(tarih), QString());
        QCOMPARE(sistem("FIS_TARIHLERINI_SUNUCUDAN_AL"), Json(1));
        // The barcode length into its group, the group's other keys kept.
        const Json kurallar = sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"];
        QTRY_VERIFY(s->findChild<QWidget *>("TERAZI_AYAR.BARKOD_UZUNLUK"));
        yaz(s->findChild<QWidget *>("TERAZI_AYAR.BARKOD_UZUNLUK"), QStringLiteral("12"));
        // The group is edited in place: the new length is stored as a number while the scale state
        // and the rules beside it stay as they were. Replacing the whole group would lose them.
        QCOMPARE(sistem("TERAZI_AYAR")["BARKOD_UZUNLUK"], Json(12));
        QCOMPARE(sistem("TERAZI_AYAR")["TERAZI_DURUMU"], Json(0));
        QCOMPARE(sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"], kurallar);
        // Rows 12–15 ignore an emptying edit, rows 17–27 store "".
        yaz(s->findChild<QWidget *>("REST_SERVIS_AYARLARI.SERVIS_ADRESI"), QString());
        // The server sent no REST group, so the address that must survive here is the default one.
        QCOMPARE(sistem("REST_SERVIS_AYARLARI")["SERVIS_ADRESI"], Json("http://localhost:32001"));
        yaz(s->findChild<QWidget *>("EDEVLET_AYARLARI.SIFRE"), QString());
        QCOMPARE(sistem("EDEVLET_AYARLARI")["SIFRE"], Json(""));
        QCOMPARE(sistem("EDEVLET_AYARLARI")["KULLANICI_ADI"], Json("efatura"));
        // The SMS password belongs to the rows that ignore emptying, unlike the e-invoice password
        // above, which became "".
        yaz(s->findChild<QWidget *>("TELSAM_SIFRE"), QString());
        QCOMPARE(sistem("TELSAM_SIFRE"), Json("sms-1"));
        // A stored password shows only as mask characters.
        QLineEdit *posta = s->findChild<QwInputField *>("YANDEX_MAIL_SIFRE")->lineEdit();
        QCOMPARE(posta->echoMode(), QLineEdit::Password);
        // displayText() is what the field paints, so the stored password must not be readable in
        // it.
        QVERIFY(!posta->displayText().contains(QStringLiteral("gizli")));
        // The campaign kind is stored as a number.
        auto *kampanya = Basma::bul<QwDropdownButtonFormField>(s, QStringLiteral("REST_SERVIS_AYARLARI.KAMPANYA_UYGULAMA_TURU"));
        QVERIFY(kampanya);
        // Looked up by its text, so the test does not depend on where the entry stands in the
        // list.
        const int ucuncu = kampanya->comboBox()->findText(QStringLiteral("Rest Servis Uygulasın"));
        QVERIFY(ucuncu >= 0);
        QCOMPARE(Basma::sec(kampanya->comboBox(), ucuncu), QString());
        QTRY_COMPARE(sistem("REST_SERVIS_AYARLARI")["KAMPANYA_UYGULAMA_TURU"], Json(3));
    }

    // The rules row: the stored rules in bold divisor and prefix, an empty list opening on
    // nothing, and the list drawn again when the editor closes.
    void teraziKurallariSatiri()
    {
        sunucu();
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        // With nothing sent by the server, these are the default rules, each read as divisor and
        // then prefix.
        QCOMPARE(kuralSatirlari(s), (QStringList{"1000 27", "1000 28", "1 29"}));
        auto *r = qobject_cast<QwAcilirSatir *>(satir(s, QStringLiteral("satir_TERAZI_AYAR.BARKOD_ISLEMLERI")));
        // This row has no OK button; its rules are changed through the edit button pressed below.
        QVERIFY(!r->okButonu());
        QCOMPARE(r->findChild<QLabel *>("satirBasligi")->text(), Static::getLangData("terazi_barkod_degerleri"));
        // The editor (the test dialogs answer at once) changed the rules: the lines follow.
        sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"] = Json::array();
        QTest::mouseClick(r->findChild<QToolButton *>("teraziKurallariDuzenle"), Qt::LeftButton);
        // Opening the editor is recorded by the test dialogs, with the class name of the page as
        // its title.
        QTRY_COMPARE(a.dialogs->cagrilar(QStringLiteral("page")).size(), size_t(1));
        QCOMPARE(a.dialogs->cagrilar(QStringLiteral("page"))[0].baslik, QStringLiteral("TeraziBarkodDegerPage"));
        // An empty list and not "<yok>": the row itself has to remain when there are no rules.
        QTRY_COMPARE(kuralSatirlari(s), QStringList());
        // The send mode opener.
        QTest::mouseClick(satir(s, "tahsilatOdemeGonderimSekli"), Qt::LeftButton);
        // The recorded calls add up, so the second page opened is entry 1.
        QTRY_COMPARE(a.dialogs->cagrilar(QStringLiteral("page")).size(), size_t(2));
        QCOMPARE(a.dialogs->cagrilar(QStringLiteral("page"))[1].baslik, QStringLiteral("TahsilatOdemeGonderimSekliWidget"));
    }

    // The six send modes: order, labels, "Gerçek" by default; a choice stores the number,
    // and the collection save reads it by means and direction.
    void gonderimSekli()
    {
        // The widget is opened on its own, without the system tab, and works on the map directly.
        auto *w = new TahsilatOdemeGonderimSekliWidget;
        a.o.goster(w);
        QStringList etiketler;
        for (const auto &s : TahsilatOdemeGonderimSekliWidget::satirlar()) {
            QwDropdownButtonFormField *alan = w->alan(s.anahtar);
            QVERIFY(alan);
            etiketler << alan->labelTextLabel()->text();
            QCOMPARE(alan->shownText(), QString::fromUtf8("Gerçek"));
            QCOMPARE(alan->entries().size(), qsizetype(2));
            // The entries keep their values as text, "0" here, while the map must receive the
            // number 0.
            QCOMPARE(alan->entries()[0], qMakePair(QStringLiteral("0"), QString::fromUtf8("Öneri")));
        }
        QCOMPARE(etiketler, (QStringList{"Nakit tahsilat", "Nakit ödeme", "Kredi tahsilat", "Kredi ödeme", "Çek tahsilat",
                                         "Senet tahsilat"}));
        QCOMPARE(Basma::sec(w->alan("KREDI_ODEME")->comboBox(), 0), QString());
        QTRY_COMPARE(sistem("TAHSILAT_ODEME_GONDERIM_SEKLI")["KREDI_ODEME"], Json(0));
        QCOMPARE(w->alan("KREDI_ODEME")->shownText(), QString::fromUtf8("Öneri"));
        // The first argument is the direction, the second the means of payment. Only the
        // credit-card payment was changed, so the collection with the same means still gives 1,
        // the number of "Gerçek".
        QCOMPARE(BllTahsilatOdeme::gonderimSekli(2, 4), 0); // a credit-card payment
        QCOMPARE(BllTahsilatOdeme::gonderimSekli(1, 4), 1); // a credit-card collection
        Basma::dinlen();
        QCOMPARE(Basma::sec(w->alan("SENET_TAHSILAT")->comboBox(), 0), QString());
        // Kind 3 follows the field just changed; kind 2 has a setting of its own and keeps 1.
        QTRY_COMPARE(BllTahsilatOdeme::gonderimSekli(1, 3), 0); // kind 3
        QCOMPARE(BllTahsilatOdeme::gonderimSekli(1, 2), 1);     // kind 2
    }

    // The rules page: refused inputs leave everything as it was; a good rule is appended
    // as {number, text}, the fields emptied, and read by the item searches; a bin removes.
    void teraziKurallari_data()
    {
        // Each row spoils one input and leaves the other usable. In the last row the divisor 10 is
        // fine, and the refusal comes from the prefix 28 being in the rules already.
        QTest::addColumn<QString>("bolum");
        QTest::addColumn<QString>("deger");
        QTest::newRow("empty divisor") << "" << "25";
        QTest::newRow("empty prefix") << "100" << "";
        QTest::newRow("not a number") << "abc" << "25";
        QTest::newRow("not whole") << "1,5" << "25";
        QTest::newRow("zero") << "0" << "25";
        QTest::newRow("prefix listed") << "10" << "28";
    }
    void teraziKurallari()
    {
        QFETCH(QString, bolum);
        QFETCH(QString, deger);
        auto *p = new TeraziBarkodDegerPage;
        a.o.goster(p);
        // A copy and not a reference, because it is compared with the map after the presses.
        const Json once = sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"];
        p->bolum()->setText(bolum);
        p->deger()->setText(deger);
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        // A refusal shows exactly one message and opens nothing else to answer.
        QCOMPARE(snackler(*a.dialogs), QStringList{Static::getLangData("uyari") + "|Kontrol ediniz.|1000"});
        QCOMPARE(sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"], once);
        QCOMPARE(p->bolum()->text(), bolum);
        QCOMPARE(p->deger()->text(), deger);
        QCOMPARE(p->kurallar()->findChildren<QWidget *>("kural").size(), qsizetype(3));

        // A good one.
        p->bolum()->setText(QStringLiteral("100"));
        p->deger()->setText(QStringLiteral("25"));
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        Json beklenen = once;
        // The divisor is stored as a number and the prefix as text, and the comparison is strict
        // about both.
        beklenen.push_back(Json{{"BOLUM", 100}, {"DEGER", "25"}});
        QCOMPARE(sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"], beklenen);
        QVERIFY(p->bolum()->text().isEmpty() && p->deger()->text().isEmpty());
        QTRY_COMPARE(p->kurallar()->findChildren<QWidget *>("kural").size(), qsizetype(4));
        // The new rule applies to this code because it starts with 25. The first seven digits,
        // prefix included, are the item code 2512345. The next five, 01250, divided by 100 give
        // 12.5, and the last digit, 7, does not count towards the quantity.
        const auto cozum = FaturaFisIslemleriPage::aramaMetniCoz(QStringLiteral("2512345012507"), false, sistem("TERAZI_AYAR"));
        QCOMPARE(cozum.kod, QStringLiteral("2512345"));
        QCOMPARE(cozum.miktar, std::optional<double>(12.5));
    }

    void teraziKurallariSilinir()
    {
        // A rule that cannot be read is not shown and stays.
        sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"].push_back(Json{{"BOLUM", "yok"}, {"DEGER", "30"}});
        auto *p = new TeraziBarkodDegerPage;
        a.o.goster(p);
        // Four rules are stored by now but three are shown, so a line's position on the page need
        // not match its position in the stored array.
        QCOMPARE(p->kurallar()->findChildren<QLabel *>("bolum").size(), qsizetype(3));
        QCOMPARE(p->kurallar()->findChildren<QLabel *>("deger")[1]->text(), QStringLiteral("28"));
        // The second bin removes "28" at once, without a question.
        QTest::mouseClick(p->kurallar()->findChildren<QToolButton *>("silButonu")[1], Qt::LeftButton);
        QTRY_COMPARE(p->kurallar()->findChildren<QWidget *>("kural").size(), qsizetype(2));
        // The bin takes one rule out of the four stored, 27, 28, 29 and 30. That leaves 27, 29 and
        // 30, so "29" moves up to index 1 and the unreadable rule is still there.
        QCOMPARE(sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"].size(), size_t(3));
        QCOMPARE(sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"][1]["DEGER"], Json("29"));
        QVERIFY(a.dialogs->cagrilar(QStringLiteral("alert")).empty());
        // The first bin is pressed both times because the list shrinks. Waiting for the count, 1
        // and then 0, makes sure the lines have been redrawn before the next bin is looked up.
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(p->kurallar()->findChildren<QToolButton *>("silButonu")[0], Qt::LeftButton);
            QTRY_COMPARE(p->kurallar()->findChildren<QWidget *>("kural").size(), qsizetype(1 - i));
        }
        QCOMPARE(sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"], Json::array({Json{{"BOLUM", "yok"}, {"DEGER", "30"}}}));
        // No rule: a scanned code is no scale barcode.
        sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"] = Json::array();
        const auto cozum = FaturaFisIslemleriPage::aramaMetniCoz(QStringLiteral("2712345012507"), false, sistem("TERAZI_AYAR"));
        // The code starts with 27, which the default rule would have split. Without rules it comes
        // back whole and the quantity stays unset, which is different from a quantity of 0.
        QCOMPARE(cozum.kod, QStringLiteral("2712345012507"));
        QVERIFY(!cozum.miktar);
        // A stored value that is no list becomes one with the first new rule.
        sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"] = "bozuk";
        // The rule is handed straight to ekle(), without the two fields. The text in the map is
        // replaced by an array with this one rule.
        p->ekle(Json{{"BOLUM", 1000}, {"DEGER", "27"}});
        QCOMPARE(sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"], Json::array({Json{{"BOLUM", 1000}, {"DEGER", "27"}}}));
    }

    // The screen's save uploads the sections' edits.
    void kaydet()
    {
        // All answers the save needs are set before the screen opens.
        sunucu(Json{{"LOGO_MODEL", 2}});
        a.personelYanitlari(zarf(1, AyarOrtami::sunucuKaydi()), zarf(1));
        a.o.sv->setDefault("/api/Sistem/SistemAyarKaydet", zarf(1));
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        QCOMPARE(Basma::bas(s->findChild<QCheckBox *>("RISK_KONTROL_DURUMU")), QString());
        // The list may be drawn again after a press, so the next row is waited for and looked up
        // anew.
        QTRY_VERIFY(s->findChild<QCheckBox *>("PERAKENDE_YETKI_PENCERESI"));
        QCOMPARE(Basma::bas(s->findChild<QCheckBox *>("PERAKENDE_YETKI_PENCERESI")), QString());
        QTRY_VERIFY(s->findChild<QWidget *>("REST_SERVIS_AYARLARI.KDV_MUAFIYET_KODU"));
        yaz(s->findChild<QWidget *>("REST_SERVIS_AYARLARI.KDV_MUAFIYET_KODU"), QStringLiteral("351"));
        yaz(s->findChild<QWidget *>("EDEVLET_AYARLARI.KULLANICI_ADI"), QStringLiteral("kutu"));
        // Added to the map without any widget, so finding it in the upload shows that the save
        // takes its data from the map.
        sistem("TERAZI_AYAR")["BARKOD_ISLEMLERI"].push_back(Json{{"BOLUM", 100}, {"DEGER", "25"}});
        // The values after the presses are read back from the map, so the test does not depend on
        // how the switches were set at first.
        const bool risk = sistem("RISK_KONTROL_DURUMU").get<bool>();
        const bool yetki = sistem("PERAKENDE_YETKI_PENCERESI").get<bool>();

        QTest::mouseClick(ayarlar->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(a.o.sv->requestsTo(QStringLiteral("/api/Sistem/SistemAyarKaydet")).size(), qsizetype(1));
        // The settings are sent as JSON text in one form field, so they are parsed again before
        // the keys can be compared.
        const Json g = Json::parse(
            toStd(a.o.sv->requestsTo(QStringLiteral("/api/Sistem/SistemAyarKaydet"))[0].field(QStringLiteral("ayar_json"))));
        QCOMPARE(g["RISK_KONTROL_DURUMU"], Json(risk));
        QCOMPARE(g["PERAKENDE_YETKI_PENCERESI"], Json(yetki));
        QCOMPARE(g["REST_SERVIS_AYARLARI"]["KDV_MUAFIYET_KODU"], Json("351"));
        QCOMPARE(g["EDEVLET_AYARLARI"]["KULLANICI_ADI"], Json("kutu"));
        QCOMPARE(g["TERAZI_AYAR"]["BARKOD_ISLEMLERI"].back(), (Json{{"BOLUM", 100}, {"DEGER", "25"}}));
    }

    // The sections (the REST block shown), the send mode and the rules as pictures.
    void ekranGoruntusu()
    {
        sunucu(Json{{"LOGO_MODEL", 2}, {"E_FATURA_TURU", 1}});
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        // A tall window lets many rows fit into one picture.
        a.o.nav->resize(720, 2400);
        QWidget *finans = satir(s, "satir_RISK_KONTROL_DURUMU");
        QVERIFY(finans);
        // Scrolls to 60 pixels above the first finance row, which leaves room for the heading over
        // it.
        s->liste()->verticalScrollBar()->setValue(finans->y() - 60);
        // The pictures go into a temporary folder that is deleted when the test ends; what is
        // checked is that saving them succeeds.
        QTemporaryDir dizin;
        QVERIFY(ekrangoruntusu::kaydet(a.o.nav.get(), ekrangoruntusu::yol(dizin.path(), "sistem-ayarlari-bolumler.png")));
        a.o.nav->resize(600, 700);
        // Real dialogs are used here, because the recording ones answer at once and would leave no
        // page on the screen to capture.
        QwDialogs dialogs;
        auto *w = new TahsilatOdemeGonderimSekliWidget;
        // The result is kept and not waited for yet, since the page stays open until its button is
        // pressed. The order is fixed: wait until the page is visible, take the picture, press the
        // button, and only then run the pending call to its end. Running it earlier would wait on
        // a page that nobody closes.
        auto acilis = dialogs.showPageInModal(s, w);
        QTRY_VERIFY(w->isVisible());
        QVERIFY(ekrangoruntusu::kaydet(a.o.nav.get(), ekrangoruntusu::yol(dizin.path(), "tahsilat-gonderim-sekli.png")));
        QTest::mouseClick(w->onayButonu(), Qt::LeftButton);
        calistir(std::move(acilis));
        auto *p = new TeraziBarkodDegerPage;
        auto acilis2 = dialogs.showPageInModal(s, p);
        QTRY_VERIFY(p->isVisible());
        // Fills one field so that the picture shows the page with an input in it. The rule is not
        // added, and the page is closed with its confirm button.
        p->bolum()->setText(QStringLiteral("100"));
        QVERIFY(ekrangoruntusu::kaydet(a.o.nav.get(), ekrangoruntusu::yol(dizin.path(), "terazi-barkod-degerleri.png")));
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        calistir(std::move(acilis2));
    }
};

QEV_TEST_CLASS(SistemAyarBolumleriTest)
#include "sistemayarbolumleritest.moc"
