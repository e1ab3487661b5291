// The local numbering screen: reached by its route, four tabs of series newest first
// with their kinds and numbers, the entry of a type without a series, and the sheet that
// adds or edits a series (kind, series, number, length, a preview worked out only on its
// button) and stores only from its check mark.
#include "../screens/screensfixture.h"
#include "business/bllbelgenumarasi.h"
#include "classes/qevalan.h"
#include "ui/qwsayfatablosu.h"
#include "pages/belge_islemleri/belgenopage.h"
#include "qevtestregistry.h"
#include "ui/qevtabbar.h"
#include "ui/qwbottommodal.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace ekran;

namespace {

// Writes a series straight into the table, past the screen. The number and the length are Json so
// that a row may hold null. The key also decides the place in the list, since a higher PK_ID
// counts as newer.
bool seri(qint64 pk, int docType, int opType, const char *on, Json sayi, Json hane)
{
    return satirEkle("M_DOC_NUMBER", Json{{"PK_ID", pk},    {"DOC_TYPE", docType}, {"OP_TYPE", opType},
                                          {"DOC_SERI", on}, {"DOC_NUMBER", sayi},  {"NUMBER_OF_CHAR", hane}});
}

// The stored series by key. A failed query gives no rows, so the size checks fail before a row is
// read.
Rows seriler()
{
    return QevSqlite::query("SELECT PK_ID, DOC_TYPE, OP_TYPE, DOC_SERI, DOC_NUMBER, NUMBER_OF_CHAR FROM M_DOC_NUMBER "
                            "ORDER BY PK_ID")
        .valueOr({});
}

QString ceviri(const char *k) { return Static::getLangData(k); }

} // namespace

class BelgeNoPageTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // Borrowed: the page is handed to the fixture when shown, and cleanup() only forgets the
    // pointer before closing it.
    BelgeNoPage *p = nullptr;

    // Rows a test needs must be in the tables before this call, as the screen reads them while it
    // opens.
    void ac()
    {
        p = new BelgeNoPage;
        o.goster(p);
        yuklendi();
    }
    void yuklendi()
    {
        // A type without a series still gets a placeholder line, so a first line on all four tabs
        // means that the load is over.
        for (int t = 1; t <= 4; ++t)
            QTRY_VERIFY(p->satir(t, 0));
    }
    // [title | subtitle] of a tab's lines.
    QStringList satirlar(int tur)
    {
        QStringList l;
        // satir() gives null past the last line, which ends the loop.
        for (int i = 0; QWidget *s = p->satir(tur, i); ++i)
            l << s->findChild<QLabel *>("baslik")->text() + "|" + s->findChild<QLabel *>("altBaslik")->text();
        return l;
    }
    QwBottomModal *sayfa()
    {
        QwBottomModal *b = nullptr;
        // QTRY_VERIFY leaves its function with a plain return, which a function with a result does
        // not allow, so it runs inside a void lambda. On a timeout the result is null.
        [&] {
            QTRY_VERIFY(([&] {
                // The form's name is looked for because other sheets, such as the kind picker, can
                // be in the navigator at the same time.
                for (auto *m : o.nav->findChildren<QwBottomModal *>())
                    if (m->isVisible() && m->findChild<QWidget *>("belgeNoFormu"))
                        b = m;
                return b != nullptr;
            }()));
        }();
        return b;
    }
    static QLineEdit *alan(QwBottomModal *b, const char *ad) { return b->findChild<QwInputField *>(ad)->lineEdit(); }
    static void yaz(QLineEdit *e, const QString &t)
    {
        e->setFocus();
        // The typed keys replace the selected text. An empty text would type nothing and leave the
        // old one, so clearing a field takes a Backspace instead.
        e->selectAll();
        QTest::keyClicks(e, t);
    }
    static QString onIzleme(QwBottomModal *b) { return b->findChild<QLabel *>("onIzleme")->text(); }
    static void yenile(QwBottomModal *b) { QTest::mouseClick(b->findChild<QToolButton *>("onIzlemeYenile"), Qt::LeftButton); }
    void onayla(QwBottomModal *b)
    {
        QTest::mouseClick(b->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!b->isVisible() || b->bitti());
        // The old lines would satisfy yuklendi() at once, so the reload gets a moment to start
        // first.
        QTest::qWait(50);
        yuklendi();
    }
    // Document types count from 1, the tab buttons from 0.
    void sekme(int tur) { QTest::mouseClick(p->sekmeler()->tabButtons()[tur - 1], Qt::LeftButton); }

private Q_SLOTS:
    void init() { QVERIFY(o.ac()); }
    void cleanup()
    {
        p = nullptr;
        o.kapat();
    }

    void rotaVeSekmeler()
    {
        const std::vector<QString> rotalar = QwSayfaTablosu::rotaTablosu();
        QVERIFY(std::count(rotalar.begin(), rotalar.end(), QStringLiteral("/BelgeNumaralandirmaPage")));
        // The route's page has no parent here, so the test owns and deletes it.
        std::unique_ptr<QWidget> rota(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/BelgeNumaralandirmaPage")));
        QVERIFY(qobject_cast<BelgeNoPage *>(rota.get()));
        ac();
        QCOMPARE(p->baslik()->text(), ceviri("belge_numarasi"));
        QStringList etiketler;
        for (QPushButton *b : p->sekmeler()->tabButtons())
            etiketler << b->text();
        QCOMPARE(etiketler, (QStringList{ceviri("SiparislerPage"), ceviri("FaturalarPage"), ceviri("IrsaliyelerPage"), ceviri("TahsilatlarPage")}));
    }

    void satirlarEnYenisiOnce()
    {
        // The length covers the series and the digits together: "GF" with length 8 leaves six
        // places, so 7 becomes GF000007... written as GF000007 only when six digits follow, that
        // is 000007.
        QVERIFY(seri(1, 2, -1, "GF", 7, 8));
        // Length 10 leaves eight places after "FT", but the number has nine digits; it is shown
        // whole.
        QVERIFY(seri(2, 2, 8, "FT", 123456789, 10));
        QVERIFY(seri(3, 2, 99, "X", 1, 3)); // no kind of the type has code 99
        QVERIFY(seri(4, 4, 70, "KK", 25, 6));
        QVERIFY(seri(5, 1, 1, "A", 25, 8));
        ac();
        // Keys 3, 2, 1: the newest comes first. The series with the unknown code 99 is not dropped
        // but listed with dashes for its kind.
        QCOMPARE(satirlar(2), (QStringList{"---------|X01", ceviri("toptan_satis_faturasi") + "|FT123456789",
                                          ceviri("genel_fatura") + "|GF000007"}));
        // Credit collection and credit payment both store 70: listed under the first.
        QCOMPARE(satirlar(4), (QStringList{ceviri("kredi_tahsilat") + "|KK0025"}));
        QCOMPARE(satirlar(1), (QStringList{ceviri("satis_siparisi") + "|A0000025"}));
        // No series of dispatch notes and no stored document: the entry with an empty text.
        QCOMPARE(satirlar(3), (QStringList{"---------|"}));
    }

    void yeniFaturaSerisi()
    {
        ac();
        sekme(2);
        QCOMPARE(p->seciliTur(), 2);
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        QwBottomModal *b = sayfa();
        QVERIFY(b);
        QCOMPARE(b->titleLabel()->text(), ceviri("belge_numarasi"));
        auto *tur = b->findChild<QwSelectBox *>("numaralandirmaTuru");
        QCOMPARE(tur->titleLabel()->text(), ceviri("numaralandirma_turu"));
        // The sheet starts on the general kind, which is stored as OP_TYPE -1.
        QCOMPARE(tur->valueLabel()->text(), ceviri("genel_fatura"));
        QCOMPARE(alan(b, "sira")->text(), QStringLiteral("1"));
        QCOMPARE(alan(b, "haneSayisi")->text(), QStringLiteral("10"));
        QCOMPARE(b->findChild<QwInputField *>("sira")->labelTextLabel()->text(), ceviri("sira") + " No");
        // No series, number 1 and length 10: nine zeros and the 1.
        QCOMPARE(onIzleme(b), QStringLiteral("0000000001"));
        yenile(b);
        QCOMPARE(onIzleme(b), QStringLiteral("0000000001"));
        onayla(b);
        const Rows r = seriler();
        QCOMPARE(r.size(), size_t(1));
        // The series field was never touched and is stored as null, not as an empty text.
        QCOMPARE(r[0], (Json{{"PK_ID", 1}, {"DOC_TYPE", 2}, {"OP_TYPE", -1}, {"DOC_SERI", nullptr},
                             {"DOC_NUMBER", 1}, {"NUMBER_OF_CHAR", 10}}));
        QCOMPARE(satirlar(2), (QStringList{ceviri("genel_fatura") + "|0000000001"}));
    }

    void onIzlemeSadeceDugmeyle_data()
    {
        QTest::addColumn<QString>("onEk");
        QTest::addColumn<QString>("sayi");
        QTest::addColumn<QString>("hane");
        QTest::addColumn<QString>("beklenen");
        // 5 less the two letters leaves three places: 009.
        QTest::newRow("padded") << "FT" << "9" << "5" << "FT009";
        // Length 2 is used up by "FT", so the number follows without zeros.
        QTest::newRow("no room") << "FT" << "9" << "2" << "FT9";
        QTest::newRow("long number never cut") << "FT" << "123456789" << "10" << "FT123456789";
        QTest::newRow("series A") << "A" << "25" << "8" << "A0000025";
        // The 7 is taken when it is typed; "7x" is no number, so 7 stays. Length 6 leaves four
        // places: 0007.
        QTest::newRow("not a number keeps the value") << "FT" << "7x" << "6" << "FT0007";
    }
    void onIzlemeSadeceDugmeyle()
    {
        QFETCH(QString, onEk);
        QFETCH(QString, sayi);
        QFETCH(QString, hane);
        QFETCH(QString, beklenen);
        ac();
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        QwBottomModal *b = sayfa();
        yaz(alan(b, "seri"), onEk);
        yaz(alan(b, "sira"), sayi);
        yaz(alan(b, "haneSayisi"), hane);
        // Three fields have changed, yet the preview still shows the starting value until the
        // button is pressed.
        QCOMPARE(onIzleme(b), QStringLiteral("0000000001"));
        yenile(b);
        QCOMPARE(onIzleme(b), beklenen);
        // The preview is kept in the screen and not only in the sheet, which is why it outlives
        // the sheet below.
        QCOMPARE(p->onIzleme(), beklenen);
        // Closed without the check mark: nothing stored; the next sheet starts from the
        // screen's last preview.
        QTest::keyClick(b, Qt::Key_Escape);
        QTRY_VERIFY(!b->isVisible() || b->bitti());
        QTest::qWait(20);
        QVERIFY(seriler().empty());
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        QwBottomModal *b2 = sayfa();
        // The fields start anew while the preview does not: the series is empty, but the text of
        // the closed sheet is still shown.
        QCOMPARE(alan(b2, "seri")->text(), QString());
        QCOMPARE(onIzleme(b2), beklenen);
    }

    void tamSayiOlmayanMetin()
    {
        ac();
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        QwBottomModal *b = sayfa();
        QLineEdit *sira = alan(b, "sira");
        yaz(sira, "12");
        // The field accepts the letter and shows "12a", but the value behind it stays at the last
        // whole number, 12.
        QTest::keyClicks(sira, "a");
        QCOMPARE(sira->text(), QStringLiteral("12a"));
        QLineEdit *hane = alan(b, "haneSayisi");
        hane->setFocus();
        hane->selectAll();
        QTest::keyClick(hane, Qt::Key_Backspace); // empty: unchanged
        onayla(b);
        const Rows r = seriler();
        QCOMPARE(r.size(), size_t(1));
        QCOMPARE(r[0]["DOC_NUMBER"], Json(12));
        // The emptied length field did not become 0 or null: the starting 10 is stored.
        QCOMPARE(r[0]["NUMBER_OF_CHAR"], Json(10));
    }

    void tahsilatTurleri()
    {
        ac();
        sekme(4);
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        QwBottomModal *b = sayfa();
        auto *tur = b->findChild<QwSelectBox *>("numaralandirmaTuru");
        QTest::mouseClick(tur, Qt::LeftButton);
        QwSelectBoxSheet *s = nullptr;
        // The picker opens later than the click, so the search is repeated, and the pointer is set
        // inside the condition.
        QTRY_VERIFY((s = o.nav->findChild<QwSelectBoxSheet *>()) && s->isVisible());
        QStringList adlar;
        for (QRadioButton *r : s->lines())
            adlar << r->text();
        QCOMPARE(adlar, (QStringList{ceviri("genel_tah_odeme"), ceviri("nakit_tahsilat"), ceviri("nakit_odeme"), ceviri("kredi_tahsilat"),
                                     ceviri("kredi_odeme"), ceviri("cek_tahsilat"), ceviri("senet_tahsilat")}));
        // The fifth line shares code 70 with the fourth. The sheet keeps the code, so its label
        // turns to the first kind with that code.
        QTest::mouseClick(s->lines()[4], Qt::LeftButton); // credit payment
        QTRY_COMPARE(tur->valueLabel()->text(), ceviri("kredi_tahsilat"));
        onayla(b);
        const Rows r = seriler();
        QCOMPARE(r.size(), size_t(1));
        QCOMPARE(r[0]["DOC_TYPE"], Json(4));
        QCOMPARE(r[0]["OP_TYPE"], Json(70));
        QCOMPARE(satirlar(4), (QStringList{ceviri("kredi_tahsilat") + "|0000000001"}));
    }

    void yerTutucuSeriyleAcar()
    {
        // No invoice series; the last stored invoice number counts up into the entry.
        QVERIFY(satirEkle("M_ORDER_FICHE", Json{{"PK_ID", 1}, {"TRCODE", 8}, {"FICHENO", "FT000041"}}));
        ac();
        QCOMPARE(satirlar(2), (QStringList{"---------|FT000042"}));
        sekme(2);
        QTest::mouseClick(p->satir(2, 0), Qt::LeftButton);
        QwBottomModal *b = sayfa();
        // The whole proposed text goes into the series field, letters and digits alike, while the
        // number and the length keep their starting values of 1 and 10.
        QCOMPARE(alan(b, "seri")->text(), QStringLiteral("FT000042"));
        QCOMPARE(alan(b, "sira")->text(), QStringLiteral("1"));
        QCOMPARE(alan(b, "haneSayisi")->text(), QStringLiteral("10"));
        onayla(b);
        const Rows r = seriler();
        QCOMPARE(r.size(), size_t(1));
        // The placeholder had no row behind it, so the check mark adds one, with the general kind.
        QCOMPARE(r[0], (Json{{"PK_ID", 1}, {"DOC_TYPE", 2}, {"OP_TYPE", -1}, {"DOC_SERI", "FT000042"},
                             {"DOC_NUMBER", 1}, {"NUMBER_OF_CHAR", 10}}));
    }

    void duzenlemeAyniSatiriYazar()
    {
        // Key 4 is used on purpose: a new row would get another key, so finding 4 again proves
        // that the row was changed in place.
        QVERIFY(seri(4, 3, 8, "IR", 5, 6));
        ac();
        sekme(3);
        QTest::mouseClick(p->satir(3, 0), Qt::LeftButton);
        QwBottomModal *b = sayfa();
        QCOMPARE(alan(b, "seri")->text(), QStringLiteral("IR"));
        QCOMPARE(b->findChild<QwSelectBox *>("numaralandirmaTuru")->valueLabel()->text(), ceviri("toptan_satis_irsaliyesi"));
        yaz(alan(b, "sira"), "6");
        onayla(b);
        const Rows r = seriler();
        QCOMPARE(r.size(), size_t(1));
        QCOMPARE(r[0], (Json{{"PK_ID", 4}, {"DOC_TYPE", 3}, {"OP_TYPE", 8}, {"DOC_SERI", "IR"}, {"DOC_NUMBER", 6},
                             {"NUMBER_OF_CHAR", 6}}));
        // "IR" takes two of the six places, so 6 is written as 0006.
        QCOMPARE(satirlar(3), (QStringList{ceviri("toptan_satis_irsaliyesi") + "|IR0006"}));
        // The numbering of a wholesale dispatch note now starts there.
        QCOMPARE(BllBelgeNumarasi().getLocalNumaraOlustur(3, 8), QStringLiteral("IR0006"));
    }

    // The screen and its sheet as PNG, into QEV_EKRAN_GORUNTUSU_DIZINI when it is set
    // (the README's screenshot step), else a temporary folder.
    void ekranGoruntusu()
    {
        QVERIFY(seri(1, 2, -1, "GF", 7, 8));
        QVERIFY(seri(2, 2, 8, "FT", 41, 10));
        ac();
        sekme(2);
        // Kept for the whole test, since the folder is deleted with this object and both pictures
        // may go into it.
        QTemporaryDir gecici;
        QString dizin = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        if (dizin.isEmpty())
            dizin = gecici.path();
        QVERIFY(QDir().mkpath(dizin));
        QTest::qWait(300);
        const QImage liste = o.nav->grab().toImage();
        QVERIFY(liste.save(dizin + "/belge-numarasi.png", "PNG"));
        // The first line is the newest series, FT with number 41, so the sheet opens filled.
        QTest::mouseClick(p->satir(2, 0), Qt::LeftButton);
        QwBottomModal *b = sayfa();
        yenile(b);
        QTest::qWait(300);
        const QImage form = o.nav->grab().toImage();
        QVERIFY(form.save(dizin + "/belge-numarasi-form.png", "PNG"));
        // The two pictures must differ, which shows that the sheet was really drawn over the list.
        QVERIFY(form != liste);
    }
};

// Registers the class with the test runner.
QEV_TEST_CLASS(BelgeNoPageTest)
#include "belgenopagetest.moc"
