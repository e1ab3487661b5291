// The bulk line edit: which options a user's rights show, the group line and its delete
// button, the group chosen through the special-code picker, and what the check button
// writes into the lines' rows (only PRICE and VAT, in one transaction, foreign group
// prices in local money).
#include "business/bllsiparisdetay.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "pages/belge_islemleri/toplukalemduzenlepage.h"
#include "pickersfixture.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace secici;

namespace {

// The document's lines: PK_ID 1 to 3, items 10, 10 (another unit) and 20.
struct Satir
{
    qint64 pk, stok, birim;
    double fiyat, kdv;
};
// The one source for the starting lines: satirlariYaz stores them and tamamla works out the
// expected TOTAL from them, so a changed price needs no second edit there.
const std::vector<Satir> &satirlar()
{
    static const std::vector<Satir> s = {{1, 10, 5, 100.0, 20.0}, {2, 10, 6, 1100.0, 20.0}, {3, 20, 5, 50.0, 10.0}};
    return s;
}

bool satirlariYaz()
{
    for (const Satir &s : satirlar())
        if (!satirEkle("M_ORDER_LINE", Json{{"PK_ID", s.pk},       {"ORDFICHEREF", -1}, {"CLIENTREF", 7},
                                             {"STOCKREF", s.stok},  {"UOMREF", s.birim}, {"AMOUNT", 2.0},
                                             {"PRICE", s.fiyat},    {"VAT", s.kdv},      {"DISCOUNT1", 5.0},
                                             {"TOTAL", s.fiyat * 2}, {"VATAMNT", 1.5},   {"LINENET", 9.5}}))
            return false;
    return true;
}

// The price is a Json so that a test can store a null one. The default currency 160 has the rate
// 1.0 in the list set by init, so such prices are expected back unchanged.
bool fiyat(qint64 ref, qint64 stok, qint64 birim, const char *grup, Json tutar, int doviz = 160)
{
    return satirEkle("M_ITEM_PRICE_LIST", Json{{"LOGICALREF", ref}, {"CARDREF", stok}, {"UOMREF", birim},
                                               {"GRPCODE", grup},    {"PRICE", tutar},  {"CURRENCY", doviz}});
}

// Reads the lines back from the database, so they have to be stored before a page is built from
// them. A failed query gives an empty document instead of stopping the test.
LINE_DETAILS detaylar()
{
    LINE_DETAILS d;
    const auto rows = QevSqlite::query("SELECT * FROM M_ORDER_LINE ORDER BY PK_ID");
    for (const Json &r : rows.valueOr({}))
        d.DETAYLAR.push_back(*M_ORDER_LINE::fromJson(r));
    return d;
}

// With nullopt the name is left unset, which is the case basliksizCari needs.
M_CLCARD cari(std::optional<const char *> ad = "Kaya Market Ltd. Şti.")
{
    M_CLCARD c;
    c.set("LOGICALREF", 7);
    if (ad)
        c.set("DEFINITION_", *ad);
    return c;
}

// PK_ID -> [PRICE, VAT, DISCOUNT1, TOTAL, VATAMNT, LINENET] as stored.
QMap<qint64, QList<double>> saklanan()
{
    QMap<qint64, QList<double>> m;
    const auto rows = QevSqlite::query("SELECT * FROM M_ORDER_LINE ORDER BY PK_ID");
    for (const Json &r : rows.valueOr({})) {
        QList<double> l;
        // A column without a readable number becomes -1, a value that none of the expected lists
        // holds, so it cannot pass as a real amount.
        for (const char *k : {"PRICE", "VAT", "DISCOUNT1", "TOTAL", "VATAMNT", "LINENET"})
            l << QevAlan::ondalik(r, k).value_or(-1);
        m.insert(r["PK_ID"].get<qint64>(), l);
    }
    return m;
}

} // namespace

// The edit is driven in three ways: by clicks on the page in a modal, by awaiting islemiTamamla on
// a page shown alone, and by calling topluKalemGuncelle directly. The outcome is then read from
// M_ORDER_LINE, not from the page.
class TopluKalemDuzenleTest : public QObject
{
    Q_OBJECT
    SeciciOrtami a;
    // The currency list as it was before the test; init replaces the shared one and cleanup puts
    // this copy back.
    Json m_dovizler;

    // Shows the page as a window of its own, outside any modal; the caller owns it. Store the
    // lines and the rights before calling, because the page is built here. The lambda keeps
    // QVERIFY's plain return out of a function that returns a pointer.
    TopluKalemDuzenlePage *ac(const M_CLCARD &c = cari())
    {
        auto *p = new TopluKalemDuzenlePage(c, detaylar());
        p->resize(480, 400);
        p->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(p)); }();
        return p;
    }

private Q_SLOTS:
    void init()
    {
        // The database has to be open before the lines can be inserted.
        QVERIFY(a.ac());
        QVERIFY(satirlariYaz());
        // Copied before the next statement overwrites the list, since dovizListesi() hands out a
        // reference to shared state. Without the copy these rates would leak into later tests.
        m_dovizler = Static::dovizListesi();
        Static::dovizListesi() = Json::array({Json{{"DovizTipi", 160}, {"EfektifSatis", 1.0}},
                                              Json{{"DovizTipi", 1}, {"EfektifSatis", 34.5}},
                                              Json{{"DovizTipi", 20}}});
    }
    void cleanup()
    {
        Static::dovizListesi() = m_dovizler;
        a.kapat();
    }

    void yetkilerSecenekleriGosterir_data()
    {
        QTest::addColumn<Json>("haklar");
        QTest::addColumn<bool>("grup");
        QTest::addColumn<bool>("kdv");
        QTest::newRow("none") << Json::object() << false << false;
        QTest::newRow("price only") << Json{{"TOPLU_FIYAT_GUNCELLEYEBILSIN", 1}} << true << false;
        QTest::newRow("VAT only") << Json{{"TOPLU_KDV_GUNCELLEYEBILSIN", 1}} << false << true;
        QTest::newRow("both") << Json{{"TOPLU_FIYAT_GUNCELLEYEBILSIN", 1}, {"TOPLU_KDV_GUNCELLEYEBILSIN", 1}} << true << true;
        // Neither the number 2 nor a JSON true counts as a grant; among the values tried here just
        // the number 1 does.
        QTest::newRow("2 is no grant") << Json{{"TOPLU_FIYAT_GUNCELLEYEBILSIN", 2}, {"TOPLU_KDV_GUNCELLEYEBILSIN", true}}
                                        << false << false;
    }
    void yetkilerSecenekleriGosterir()
    {
        QFETCH(Json, haklar);
        QFETCH(bool, grup);
        QFETCH(bool, kdv);
        // Stored before the page is built, so the options match this row's rights.
        QVERIFY(SeciciOrtami::belgeYetkileri(haklar));
        std::unique_ptr<TopluKalemDuzenlePage> p(ac());
        QCOMPARE(p->baslik()->text(), QStringLiteral("Kaya Market Ltd. Şti."));
        // An option without its right is not merely hidden: its accessor gives null. That is why
        // the VAT widgets are touched only inside the kdv branch below.
        QCOMPARE(p->grupSatiri() != nullptr, grup);
        QCOMPARE(p->kdvKutusu() != nullptr, kdv);
        QVERIFY(p->tamamButonu()->isVisible());
        if (kdv) {
            QVERIFY(!p->kdvKutusu()->isChecked());
            QCOMPARE(p->kdvAlani()->text(), QStringLiteral("0.0"));
            QVERIFY(p->findChild<QLabel *>("kdvMetni")->text() == TopluKalemDuzenlePage::kdvMetni());
        }
        // Nothing chosen: the check button does nothing and the page stays.
        QTest::mouseClick(p->tamamButonu(), Qt::LeftButton);
        QCOMPARE(saklanan()[1], (QList<double>{100.0, 20.0, 5.0, 200.0, 1.5, 9.5}));
    }

    void basliksizCari()
    {
        std::unique_ptr<TopluKalemDuzenlePage> p(ac(cari(std::nullopt)));
        QCOMPARE(p->baslik()->text(), QString());
    }

    void grupSatiriVeSilme()
    {
        QVERIFY(SeciciOrtami::belgeYetkileri(Json{{"TOPLU_FIYAT_GUNCELLEYEBILSIN", 1}}));
        // Two codes that differ in CODETYPE, 10 and 1. The picker filters on 10, so one row is
        // expected, and row 0 has to be G10.
        QVERIFY(SeciciOrtami::ozelKodlar(Json::array({kod("G10", "Fiyat grubu", 2, 10), kod("G1", "Özel", 2, 1)})));
        auto *p = new TopluKalemDuzenlePage(cari(), detaylar());
        // Awaits the modal in the background; b.bitti turns true once the page has closed, which
        // is how the test tells a closed page from one that stayed open.
        Bitti b(modaldaGoster(a.ilk, p));
        QTRY_VERIFY(p->isVisible());
        QCOMPARE(p->grupMetni()->text(), TopluKalemDuzenlePage::grupIpucu());
        QVERIFY(p->grupSatiri()->findChildren<QLabel *>().last()->text() == TopluKalemDuzenlePage::grupAciklama());
        QVERIFY(!p->grupSil()->isVisible());

        // The line opens the picker on the price-list group codes.
        QTest::mouseClick(p->grupSatiri(), Qt::LeftButton);
        BelgeKodTanimlariPage *secici = nullptr;
        // Being visible is not enough: the codes are still loading at first, and satir(0) is of
        // use only once yukleniyor is false.
        QTRY_VERIFY((secici = a.acik<BelgeKodTanimlariPage>()) && !secici->yukleniyor());
        QCOMPARE(secici->filtre().kodTuru, 10);
        QCOMPARE(secici->kodlar().size(), size_t(1));
        QTest::mouseClick(secici->satir(0), Qt::LeftButton);
        QTRY_COMPARE(p->grupKodu(), QStringLiteral("G10"));
        QCOMPARE(p->grupMetni()->text(), QStringLiteral("G10"));
        QVERIFY(p->grupSil()->isVisible());

        // Closing the picker without a choice keeps the code.
        QTest::mouseClick(p->grupSatiri(), Qt::LeftButton);
        // The pointer is looked up again because the first click on the line opened a different
        // picker page, which has closed since.
        QTRY_VERIFY((secici = a.acik<BelgeKodTanimlariPage>()) && !secici->yukleniyor());
        SeciciOrtami::disariTikla(QwModalRoute::of(secici));
        QTRY_VERIFY(!a.acik<BelgeKodTanimlariPage>());
        QCOMPARE(p->grupKodu(), QStringLiteral("G10"));

        // Deleted, and the check button with the VAT box not ticked does nothing.
        QTest::mouseClick(p->grupSil(), Qt::LeftButton);
        QCOMPARE(p->grupKodu(), QString());
        QCOMPARE(p->grupMetni()->text(), TopluKalemDuzenlePage::grupIpucu());
        QVERIFY(!p->grupSil()->isVisible());
        QTest::mouseClick(p->tamamButonu(), Qt::LeftButton);
        // Gives the event loop time to carry out a wrong close or write before the next two
        // checks; without it they could pass too early.
        QTest::qWait(20);
        QVERIFY(!b.bitti);
        QCOMPARE(saklanan()[2][0], 1100.0);

        // With a code, the check button writes and closes the page.
        p->setGrupKodu(QStringLiteral("G10"));
        QTest::mouseClick(p->tamamButonu(), Qt::LeftButton);
        // The page has closed by now, so the last check reads the database and leaves p alone.
        QTRY_VERIFY(b.bitti);
        QCOMPARE(saklanan()[1][0], 0.0);
    }

    void tamamla_data()
    {
        QTest::addColumn<QString>("grup");
        QTest::addColumn<bool>("kdvDegistir");
        QTest::addColumn<QString>("kdvMetni"); // typed into the rate field; null: untouched
        QTest::addColumn<QList<double>>("fiyatlar");
        QTest::addColumn<QList<double>>("kdvler");
        const QList<double> eskiFiyat{100.0, 1100.0, 50.0}, eskiKdv{20.0, 20.0, 10.0};
        // Group A: item 10 unit 5 has two rows (the first counts), unit 6 none (item 10
        // in unit 5 of the group does not count for it), item 20 a dollar row.
        QTest::newRow("group only") << "A" << false << QString() << QList<double>{80.0, 0.0, 345.0} << eskiKdv;
        // The decimal comma is accepted: "8,5" is stored as 8.5 on all three lines, while the
        // empty group leaves the prices alone.
        QTest::newRow("VAT only, rate typed") << "" << true << "8,5" << eskiFiyat << QList<double>{8.5, 8.5, 8.5};
        // The field is left at its initial "0.0", so ticking the box alone sets the rate of every
        // line to 0.
        QTest::newRow("VAT ticked, no rate") << "" << true << QString() << eskiFiyat << QList<double>{0.0, 0.0, 0.0};
        // Text that is no number counts as a rate of 0 and does not stop the edit.
        QTest::newRow("VAT not a number") << "" << true << "on" << eskiFiyat << QList<double>{0.0, 0.0, 0.0};
        QTest::newRow("both") << "A" << true << "1" << QList<double>{80.0, 0.0, 345.0} << QList<double>{1.0, 1.0, 1.0};
        QTest::newRow("a group without rows") << "YOK" << false << QString() << QList<double>{0.0, 0.0, 0.0} << eskiKdv;
        QTest::newRow("rate typed, box not ticked") << "" << false << "5" << eskiFiyat << eskiKdv;
    }
    void tamamla()
    {
        QFETCH(QString, grup);
        QFETCH(bool, kdvDegistir);
        QFETCH(QString, kdvMetni);
        QFETCH(QList<double>, fiyatlar);
        QFETCH(QList<double>, kdvler);
        QVERIFY(fiyat(1, 10, 5, "A", 80.0));
        QVERIFY(fiyat(2, 10, 5, "A", 75.0));
        QVERIFY(fiyat(3, 10, 5, "B", 60.0));
        QVERIFY(fiyat(4, 20, 5, "A", 10.0, 1)); // 10 dollars at 34.5
        QVERIFY(fiyat(5, 20, 6, "B", 99.0));
        QVERIFY(SeciciOrtami::belgeYetkileri(Json{{"TOPLU_FIYAT_GUNCELLEYEBILSIN", 1}, {"TOPLU_KDV_GUNCELLEYEBILSIN", 1}}));
        std::unique_ptr<TopluKalemDuzenlePage> p(ac());
        // Sets the code without the picker; an empty one means that no group was chosen.
        p->setGrupKodu(grup);
        if (kdvDegistir)
            QTest::mouseClick(p->kdvKutusu(), Qt::LeftButton);
        // A null text means the field is not touched. Otherwise the old "0.0" is selected first,
        // so that the keys replace it instead of being added to it.
        if (!kdvMetni.isNull()) {
            QLineEdit *e = p->kdvAlani()->lineEdit();
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, kdvMetni);
        }
        // Awaited directly, so the writes are finished when the rows are read on the next line.
        calistir(p->islemiTamamla());
        const auto s = saklanan();
        for (int i = 0; i < 3; ++i) {
            // The map is keyed by PK_ID, which starts at 1, while the expected lists start at 0.
            const QList<double> &r = s[i + 1];
            QCOMPARE(r[0], fiyatlar[i]);
            QCOMPARE(r[1], kdvler[i]);
            // Discounts and stored amounts stay.
            QCOMPARE(r.mid(2), (QList<double>{5.0, satirlar()[size_t(i)].fiyat * 2, 1.5, 9.5}));
        }
    }

    void bosFiyatSifirOlur()
    {
        // The group row exists but its price is null; the result is 0, the same as for a missing
        // row.
        QVERIFY(fiyat(1, 10, 5, "A", Json()));
        BllSiparisDetay bll;
        const auto n = bll.topluKalemGuncelle(detaylar().DETAYLAR, "A", std::nullopt);
        QVERIFY(n.ok());
        QCOMPARE(*n, qint64(3));
        QCOMPARE(saklanan()[1][0], 0.0);
    }

    void satirYoksaYazilmaz()
    {
        // Deleted before detaylar() is read, so the page gets a document without lines. The check
        // button still closes it, and no row may appear in the table.
        QVERIFY(QevSqlite::exec("DELETE FROM M_ORDER_LINE"));
        QVERIFY(SeciciOrtami::belgeYetkileri(Json{{"TOPLU_KDV_GUNCELLEYEBILSIN", 1}}));
        auto *p = new TopluKalemDuzenlePage(cari(), detaylar());
        Bitti b(modaldaGoster(a.ilk, p));
        QTRY_VERIFY(p->isVisible());
        QTest::mouseClick(p->kdvKutusu(), Qt::LeftButton);
        QTest::mouseClick(p->tamamButonu(), Qt::LeftButton);
        QTRY_VERIFY(b.bitti);
        QCOMPARE(satirSayisi("M_ORDER_LINE"), 0);
    }

    void hepsiYaDaHicbiri()
    {
        // The database refuses the third line: no line changes, the user is told, the
        // page stays open.
        QVERIFY(QevSqlite::exec("CREATE TRIGGER RED BEFORE UPDATE ON M_ORDER_LINE WHEN NEW.PK_ID = 3 "
                                "BEGIN SELECT RAISE(ABORT, 'reddedildi'); END"));
        QVERIFY(SeciciOrtami::belgeYetkileri(Json{{"TOPLU_KDV_GUNCELLEYEBILSIN", 1}}));
        QevTestDialogService dialogs;
        std::unique_ptr<TopluKalemDuzenlePage> p(ac());
        QTest::mouseClick(p->kdvKutusu(), Qt::LeftButton);
        // Has to be registered before the call that logs the warning. It also acts as a check: the
        // test fails if no such message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("reddedildi"));
        calistir(p->islemiTamamla());
        QCOMPARE(saklanan()[1][1], 20.0);
        QCOMPARE(saklanan()[2][1], 20.0);
        const auto uyarilar = dialogs.cagrilar("alert");
        QCOMPARE(uyarilar.size(), size_t(1));
        QCOMPARE(uyarilar[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QVERIFY(p->isVisible());
    }

    void buyukBelgeParcalarHalindeOkunur()
    {
        // More items than one statement binds: every line still finds its group row.
        QVERIFY(QevSqlite::exec("DELETE FROM M_ORDER_LINE"));
        // Two full chunks and a short one of 7, so that both the borders between chunks and the
        // incomplete last chunk are covered. If parcaBoyu were 500, this would be 1007 lines.
        const int n = int(BllStokFiyat::parcaBoyu) * 2 + 7;
        std::vector<Json> fiyatlar, satirlar;
        for (int i = 0; i < n; ++i) {
            // Item 1000 + i costs 1 + i, so the right price is always the item number less 999:
            // item 1000 costs 1, item 1005 costs 6. A row given to the wrong line breaks this.
            fiyatlar.push_back(Json{{"CARDREF", 1000 + i}, {"UOMREF", 1}, {"GRPCODE", "P"}, {"PRICE", 1.0 + i}});
            // The old price of 0.5 lies below the lowest group price, 1.0, so a line that was not
            // updated cannot match the query.
            satirlar.push_back(Json{{"PK_ID", i + 1}, {"STOCKREF", 1000 + i}, {"UOMREF", 1}, {"PRICE", 0.5}});
        }
        QVERIFY(BaseRepository("M_ITEM_PRICE_LIST").bulkInsert(fiyatlar).ok());
        QVERIFY(BaseRepository("M_ORDER_LINE").bulkInsert(satirlar).ok());
        BllSiparisDetay bll;
        const auto yazilan = bll.topluKalemGuncelle(detaylar().DETAYLAR, "P", std::nullopt);
        QVERIFY(yazilan.ok());
        QCOMPARE(*yazilan, qint64(n));
        const auto r = QevSqlite::query("SELECT COUNT(*) AS N FROM M_ORDER_LINE WHERE PRICE = STOCKREF - 999");
        QCOMPARE((*r)[0]["N"].get<qint64>(), qint64(n));
    }
};

QEV_TEST_CLASS(TopluKalemDuzenleTest)
#include "toplukalemduzenletest.moc"
