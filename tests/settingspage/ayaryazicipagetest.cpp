// The printer tab: its rows in order, the drop-downs storing the lookup lists' IDs, the
// switches, the service address that is never emptied, and the design choices filled
// from the stored designs and refreshed from the server.
#include "ayarlarfixture.h"
#include "basma.h"
#include "pages/ayarlar/ayaryazicipage.h"
#include "qevtestregistry.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace ayar;

namespace {
// One design record in the shape the page reads. SPEC_FIELD1 holds the document type as text, so
// the general "-1" is a string and not a number.
Json tasarim(int id, const char *ad, const char *tur) { return Json{{"ID", id}, {"NAME", ad}, {"SPEC_FIELD1", tur}}; }

// One general design and one each for five document types. No record is typed TT or DT, so the
// quote and warehouse transfer rows can only be filled from another type's list. The array is
// built once and shared by const reference between the tests.
const Json &ornekTasarimlar()
{
    static const Json t = Json::array({tasarim(1, "Genel", "-1"), tasarim(2, "Fatura A", "FT"), tasarim(3, "İrsaliye", "IT"),
                                       tasarim(4, "Sipariş", "SFT"), tasarim(5, "Makbuz", "TMT"), tasarim(6, "Mal Teslim", "MTM")});
    return t;
}

// Keeps the order of the list, so comparing the result checks both which designs were let through
// and their sequence. NAME has to be a string, because get<std::string>() throws on another JSON
// type.
QStringList adlar(const Json &liste)
{
    QStringList l;
    for (const Json &t : liste)
        l << toQString(t["NAME"].get<std::string>());
    return l;
}
} // namespace

// The tests share one environment object that init() opens and cleanup() closes around each of
// them. The page fills its design lists from M_PRINT_DESIGN when it opens, so a test that needs
// designs at the start stores them before calling ac(). Later changes to the table reach the page
// through a sync press or a call of yaziciTasarimlariGetir().
class AyarYaziciPageTest : public QObject
{
    Q_OBJECT
    AyarOrtami a;

    // Creates the page on the settings map and design table as they stand now, so whatever the
    // page should start from must be written first.
    AyarYaziciPage *ac()
    {
        auto *p = new AyarYaziciPage;
        a.o.goster(p);
        return p;
    }
    // The table holds the whole design list as JSON text in one row, not one row per design, so
    // the old row is deleted before the new one goes in. When the delete fails, the insert is not
    // tried and the result is false.
    static bool tasarimlariSakla(const Json &liste)
    {
        return QevSqlite::exec("DELETE FROM M_PRINT_DESIGN") && satirEkle("M_PRINT_DESIGN", Json{{"DESIGN_JSON", liste.dump()}});
    }

private Q_SLOTS:
    // A failed QVERIFY in init() makes Qt Test skip the test function, so no test runs on a
    // half-opened environment.
    void init() { QVERIFY(a.ac()); }
    void cleanup() { a.kapat(); }

    void satirlar()
    {
        AyarYaziciPage *p = ac();
        // The controls top to bottom, each named after its key; all shown whatever the type.
        QStringList sira;
        // findChildren follows the object tree, not the screen, so names are collected first and
        // sorted by position afterwards. An all-capitals name counts if it is also a key of the
        // settings map, which keeps inner helper widgets out. The heading and the sync button have
        // no key and are let in by name.
        for (QWidget *w : p->findChildren<QWidget *>()) {
            const QString ad = w->objectName();
            if (ad == QLatin1String("pdfBasligi") || ad == QLatin1String("tasarimSync")
                || (!ad.isEmpty() && ad == ad.toUpper() && Static::ayarlarJson().contains(toStd(ad))))
                sira << ad;
        }
        // The controls sit in different parents, so their own coordinates cannot be compared;
        // mapTo brings them all into the page's. The upper one comes first, and at equal height
        // the left one: (10, 40) goes before (200, 40).
        std::sort(sira.begin(), sira.end(), [p](const QString &x, const QString &y) {
            auto *a1 = p->findChild<QWidget *>(x);
            auto *b1 = p->findChild<QWidget *>(y);
            const QPoint pa = a1->mapTo(p, QPoint(0, 0)), pb = b1->mapTo(p, QPoint(0, 0));
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        QCOMPARE(sira, (QStringList{"PRINTER_TYPE", "BLUETOOTH_TYPE", "OTOMATIK_BT_YAZICI_SECIMI",
                                    "BELGE_ISLEM_SONRASI_YAZDIRMA_SOR", "BELGE_ISLEM_SONRASI_YAZDIRMA_TASARIM_SOR",
                                    "pdfBasligi", "PDF_SAYFA_YONU", "PDF_SAYFA_TIPI", "YAZICI_SERVIS_ADRESI", "tasarimSync",
                                    "PRINT_DESIGN_FT", "PRINT_DESIGN_IT", "PRINT_DESIGN_SFT", "PRINT_DESIGN_TT",
                                    "PRINT_DESIGN_TMT", "PRINT_DESIGN_DT", "PRINT_DESIGN_MTM"}));
        auto *baslik = p->findChild<QLabel *>("pdfBasligi");
        QCOMPARE(baslik->text(), QStringLiteral("     # PDF Sayfa Yapısı Ayarları (Web | Masaüstü)"));
        QCOMPARE(baslik->font().weight(), QFont::DemiBold);
        QVERIFY(baslik->styleSheet().contains(QStringLiteral("#2196F3")));
        QStringList basliklar;
        for (const char *k : {"PRINT_DESIGN_FT", "PRINT_DESIGN_IT", "PRINT_DESIGN_SFT", "PRINT_DESIGN_TT", "PRINT_DESIGN_TMT",
                              "PRINT_DESIGN_DT", "PRINT_DESIGN_MTM"})
            basliklar << p->findChild<QwSelectBox *>(k)->titleLabel()->text();
        // The quote title is fixed text, while the other six follow the active language.
        QCOMPARE(basliklar, (QStringList{Static::getLangData("fatura_tasarimi"), Static::getLangData("irsaliye_tasarimi"),
                                         Static::getLangData("siparis_tasarimi"), QStringLiteral("Teklif Tasarımı"),
                                         Static::getLangData("tm_tasarimi"), Static::getLangData("depo_transferi_tasarimi"),
                                         Static::getLangData("MTM Tasarim")}));
    }

    // "sira" is the position picked in the drop-down and "beklenen" the ID that must end up in the
    // map. The bluetooth row tells them apart: position 1 stores 2. In the other rows both numbers
    // are the same.
    void acilirListeler_data()
    {
        QTest::addColumn<QString>("anahtar");
        QTest::addColumn<int>("sira");
        QTest::addColumn<int>("beklenen");
        QTest::addColumn<QString>("gorunen"); // a translation key or the text itself
        QTest::newRow("printer type") << "PRINTER_TYPE" << 3 << 3 << "pdf_yazdirma";
        QTest::newRow("bluetooth") << "BLUETOOTH_TYPE" << 1 << 2 << "Low Energy";
        QTest::newRow("orientation") << "PDF_SAYFA_YONU" << 1 << 1 << "Landscape";
        QTest::newRow("page") << "PDF_SAYFA_TIPI" << 3 << 3 << "Letter";
    }
    void acilirListeler()
    {
        QFETCH(QString, anahtar);
        QFETCH(int, sira);
        QFETCH(int, beklenen);
        QFETCH(QString, gorunen);
        AyarYaziciPage *p = ac();
        auto *alan = p->findChild<QwDropdownButtonFormField *>(anahtar);
        QVERIFY(alan);
        QComboBox *kutu = alan->comboBox();
        QCOMPARE(Basma::sec(kutu, sira), QString());
        // The comparison includes the JSON type: an ID stored as the text "2" would not equal the
        // number 2.
        QCOMPARE(Static::ayarlarJson()[toStd(anahtar)], Json(beklenen));
        QCOMPARE(alan->shownText(), Static::getLangData(gorunen));
    }

    void anahtarlar()
    {
        AyarYaziciPage *p = ac();
        auto *k = p->findChild<QCheckBox *>("BELGE_ISLEM_SONRASI_YAZDIRMA_TASARIM_SOR");
        QVERIFY(!k->isChecked());
        QCOMPARE(Basma::bas(k), QString());
        QCOMPARE(Static::ayarlarJson()["BELGE_ISLEM_SONRASI_YAZDIRMA_TASARIM_SOR"], Json(true));
        QCOMPARE(k->parentWidget()->findChild<QLabel *>("satirBasligi")->text(),
                 QStringLiteral("Belge İşlemi Sonrası Tasarım Sor"));
        // This switch starts on, unlike the one above, so a single press has to store false. Both
        // are stored as JSON booleans, and 0 or 1 would not compare equal.
        QCOMPARE(Basma::bas(p->findChild<QCheckBox *>("OTOMATIK_BT_YAZICI_SECIMI")), QString());
        QCOMPARE(Static::ayarlarJson()["OTOMATIK_BT_YAZICI_SECIMI"], Json(false));
    }

    void servisAdresi()
    {
        AyarYaziciPage *p = ac();
        QLineEdit *alan = p->findChild<QwInputField *>("YAZICI_SERVIS_ADRESI")->lineEdit();
        QCOMPARE(alan->text(), QStringLiteral("127.0.0.1"));
        alan->end(false);
        // The address has nine characters and the map follows the keystrokes. The eighth Backspace
        // leaves "1", which is stored; the ninth empties the field, which is not, so the map stays
        // at "1" while the field is blank.
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(alan, Qt::Key_Backspace);
        QCOMPARE(alan->text(), QString());
        QCOMPARE(Static::ayarlarJson()["YAZICI_SERVIS_ADRESI"], Json("1"));
        QTest::keyClicks(alan, "92.168.1.5");
        QCOMPARE(Static::ayarlarJson()["YAZICI_SERVIS_ADRESI"], Json("92.168.1.5"));
        // Emptying the field in one step is ignored in the same way as character by character: the
        // last full address stays stored.
        alan->selectAll();
        QTest::keyClick(alan, Qt::Key_Delete);
        QCOMPARE(Static::ayarlarJson()["YAZICI_SERVIS_ADRESI"], Json("92.168.1.5"));
    }

    void tasarimListeleri()
    {
        QVERIFY(tasarimlariSakla(ornekTasarimlar()));
        AyarYaziciPage *p = ac();
        using L = AyarYaziciPage::Liste;
        // Each list is the general design followed by the designs of its own type, so with the
        // sample data every one has two entries.
        QCOMPARE(adlar(p->tasarimlar(L::Fatura)), (QStringList{"Genel", "Fatura A"}));
        QCOMPARE(adlar(p->tasarimlar(L::Irsaliye)), (QStringList{"Genel", "İrsaliye"}));
        QCOMPARE(adlar(p->tasarimlar(L::Siparis)), (QStringList{"Genel", "Sipariş"}));
        QCOMPARE(adlar(p->tasarimlar(L::Tahsilat)), (QStringList{"Genel", "Makbuz"}));
        QCOMPARE(adlar(p->tasarimlar(L::MalTeslim)), (QStringList{"Genel", "Mal Teslim"}));
        // Quotes and warehouse transfers take the invoice list.
        for (const char *k : {"PRINT_DESIGN_TT", "PRINT_DESIGN_DT"}) {
            auto *s = p->findChild<QwSelectBox *>(k);
            QCOMPARE(s->valueLabel()->text(), Static::getLangData("seciniz"));
        }
        // A stored design that is no longer there shows "seciniz" and stays stored.
        Static::ayarlarJson()["PRINT_DESIGN_IT"] = 99;
        // The map was changed behind the page's back, so the rows have to be drawn again before
        // they show it. The ID 99 matches none of the sample designs, whose IDs run from 1 to 6.
        p->yenidenCiz();
        QCOMPARE(p->findChild<QwSelectBox *>("PRINT_DESIGN_IT")->valueLabel()->text(), Static::getLangData("seciniz"));
        QCOMPARE(Static::ayarlarJson()["PRINT_DESIGN_IT"], Json(99));
        // Picking in the sheet stores the design's ID and the row shows it.
        QTest::mouseClick(p->findChild<QwSelectBox *>("PRINT_DESIGN_TT"), Qt::LeftButton);
        QTRY_VERIFY(p->findChild<QwSelectBox *>("PRINT_DESIGN_TT")->sheet());
        auto *sayfa = p->findChild<QwSelectBox *>("PRINT_DESIGN_TT")->sheet();
        QCOMPARE(sayfa->lines().size(), qsizetype(2));
        QCOMPARE(Basma::bas(sayfa->lines()[1]), QString());
        QTRY_COMPARE(Static::ayarlarJson()["PRINT_DESIGN_TT"], Json(2));
        QTRY_COMPARE(p->findChild<QwSelectBox *>("PRINT_DESIGN_TT")->valueLabel()->text(), QStringLiteral("Fatura A"));
    }

    void tasarimSync_data()
    {
        QTest::addColumn<bool>("basarili");
        QTest::newRow("download stored") << true;
        QTest::newRow("download failed") << false;
    }
    void tasarimSync()
    {
        QFETCH(bool, basarili);
        QVERIFY(tasarimlariSakla(Json::array({tasarim(1, "Eski", "-1")})));
        // The design address gets an answer in the successful case only; otherwise the download
        // fails and the page has to fall back on the table.
        if (basarili)
            a.o.sv->setDefault("/api/Firma/YaziciTasarimlari", zarf(1, ornekTasarimlar()));
        AyarYaziciPage *p = ac();
        QCOMPARE(adlar(p->tasarimlar(AyarYaziciPage::Liste::Irsaliye)), QStringList{"Eski"});
        // The stored lists change under the page: a failed download reads them again too.
        QVERIFY(tasarimlariSakla(Json::array({tasarim(1, "Eski", "-1"), tasarim(7, "Yerel", "IT")})));
        QTest::mouseClick(p->findChild<QToolButton *>("tasarimSync"), Qt::LeftButton);
        // The press returns before the download is over, so the test waits first for the single
        // request and then for the lists. On success the server's designs replace both stored
        // ones, giving "Genel" and "İrsaliye". On failure the table is read again, and "Yerel",
        // added after the page opened, appears beside "Eski".
        QTRY_COMPARE(a.o.sv->requestsTo(QStringLiteral("/api/Firma/YaziciTasarimlari")).size(), qsizetype(1));
        QTRY_COMPARE(adlar(p->tasarimlar(AyarYaziciPage::Liste::Irsaliye)),
                     basarili ? (QStringList{"Genel", "İrsaliye"}) : (QStringList{"Eski", "Yerel"}));
        // Neither outcome opens a dialog.
        QVERIFY(a.dialogs->cagrilar().empty());
    }

    // A reload that finds no row leaves the lists as they are instead of clearing them. The lists
    // start empty, the first reload fills them from the table, and the second, after the delete,
    // still shows both invoice designs.
    void bosTabloListeleriBirakir()
    {
        AyarYaziciPage *p = ac();
        QVERIFY(p->tasarimlar(AyarYaziciPage::Liste::Fatura).empty());
        QVERIFY(tasarimlariSakla(ornekTasarimlar()));
        p->yaziciTasarimlariGetir();
        QVERIFY(QevSqlite::exec("DELETE FROM M_PRINT_DESIGN"));
        p->yaziciTasarimlariGetir();
        QCOMPARE(adlar(p->tasarimlar(AyarYaziciPage::Liste::Fatura)), (QStringList{"Genel", "Fatura A"}));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QEV_TEST_CLASS(AyarYaziciPageTest)
#include "ayaryazicipagetest.moc"
