// The items' cost types: the display row of an item with or without a stored row, the
// units of an item sharing its row, a choice sent at once (with the recipe right only),
// a refused choice put back, and a failed load keeping the last rows; the boxes ticked where
// they are drawn, by the mouse and by the keys.
#include "pages/uretim/maliyetturyonetimpage.h"
#include "qevtestregistry.h"
#include "tablotiklama.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdokunmaalani.h"
#include "uretimfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableView>


using namespace uretimtest;

namespace {

const char *const kTurler = "/Malzeme/MaliyetTurleriniGetir";
const char *const kBelirle = "/Malzeme/MalzemeMaliyetTuruBelirle";

QStringList anahtarlar(const Json &j)
{
    QStringList l;
    for (auto it = j.begin(); it != j.end(); ++it)
        l << QString::fromStdString(it.key());
    return l;
}

} // namespace

class MaliyetTurYonetimTest : public QObject
{
    Q_OBJECT
    UretimOrtami t;
    bool acik = false;
    MaliyetTurYonetimPage *page = nullptr;

    void ac(const Json &uretim, const Json &kayitli)
    {
        acik = true;
        QVERIFY(t.ac(uretim));
        t.kayitliDialog();
        QVERIFY(stokliste::StokOrtami::birim(1, "ADET", 1));
        QVERIFY(stokliste::StokOrtami::birim(2, "KOLI", 0));
        QVERIFY(stokliste::StokOrtami::urun(100, Json{{"NAME", "Un"}, {"CODE", "U-100"}}, {{1, "111"}, {2, "112"}}));
        QVERIFY(stokliste::StokOrtami::urun(101, Json{{"NAME", "Şeker"}, {"CODE", "S-101"}}, {{1, "121"}}));
        t.o.sv->setDefault(yol(kTurler), zarf(1, kayitli));
        t.o.sv->setDefault(yol(kBelirle), zarf(1));
        page = new MaliyetTurYonetimPage;
        t.sayfaAc(page);
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 1; }));
    }
    int satir(qint64 urun, int kacinci = 0) const
    {
        for (size_t i = 0; i < page->satirlar().size(); ++i)
            if (page->satirlar()[i]["ITEMREF"] == Json(urun) && kacinci-- == 0)
                return int(i);
        return -1;
    }
    Json giden() const { return Json::parse(alan(t.istekler(kBelirle).back(), "dataJSON").toStdString()); }
    // The box of a cost type on a line as drawn.
    QwDokunmaAlani *kutuAlani(int sira, int tur) const
    {
        return TabloTiklama::kontrol<QwDokunmaAlani>(page->tablo()->govde(), sira, 2, QStringLiteral("tur%1").arg(tur));
    }
    // The types ticked on a line as drawn.
    QList<int> isaretliler(int sira) const
    {
        QList<int> l;
        for (int tur = 1; tur <= 4; ++tur)
            if (QwDokunmaAlani *a = kutuAlani(sira, tur); a && a->findChild<QCheckBox *>()->isChecked())
                l << tur;
        return l;
    }

private Q_SLOTS:
    void cleanup()
    {
        if (acik)
            t.kapat();
        acik = false;
        page = nullptr;
    }

    void displayRows()
    {
        std::vector<Json> kayitli{Json{{"ID", 12}, {"ITEMREF", 100}, {"COSTTYPE", 3}, {"EK", "x"}},
                                  Json{{"ID", 13}, {"ITEMREF", 100}, {"COSTTYPE", 4}}};
        const auto dizin = MaliyetTurYonetimPage::dizinKur(kayitli);
        int yer = 9;
        const Json yeni = MaliyetTurYonetimPage::maliyetTuruGetir(Json{{"LOGICALREF", 7}, {"CODE", "K"}, {"NAME", "N"}}, kayitli,
                                                                  dizin, &yer);
        QCOMPARE(yer, -1);
        QCOMPARE(yeni, Json({{"ID", 0}, {"ITEMREF", 7}, {"KODU", "K"}, {"ADI", "N"}, {"COSTTYPE", 1}}));
        QCOMPARE(anahtarlar(yeni), QStringList({"ID", "ITEMREF", "KODU", "ADI", "COSTTYPE"}));
        // The first stored row, with the item's code and name written in (empty when missing).
        const Json var = MaliyetTurYonetimPage::maliyetTuruGetir(Json{{"LOGICALREF", 100}, {"CODE", "U"}}, kayitli, dizin, &yer);
        QCOMPARE(yer, 0);
        QCOMPARE(var["ID"], Json(12));
        QCOMPARE(var["COSTTYPE"], Json(3));
        QCOMPARE(var["ADI"], Json(""));
        QCOMPARE(anahtarlar(var), QStringList({"ID", "ITEMREF", "COSTTYPE", "EK", "KODU", "ADI"}));
        QCOMPARE(MaliyetTurYonetimPage::maliyetTurleri().size(), size_t(4));
        QCOMPARE(MaliyetTurYonetimPage::maliyetTurleri()[3]["ADI"], Json("Cost Çalıştırılacak"));
    }

    void aChoiceIsSentAtOnceAndSharedByTheUnits()
    {
        ac(Json{{"RECETE_OLUSTURABILSIN", 1}}, Json::array({Json{{"ID", 12}, {"ITEMREF", 100}, {"COSTTYPE", 3}}}));
        QCOMPARE(etiket(page, "baslik"), Static::getLangData("maliyet_tur_yonetimi"));
        QCOMPARE(int(page->satirlar().size()), 3);
        QCOMPARE(page->tablo()->satirSayisi(), size_t(3));
        QCOMPARE(page->satirlar()[size_t(satir(100))]["COSTTYPE"], Json(3));
        QCOMPARE(page->satirlar()[size_t(satir(101))]["COSTTYPE"], Json(1));
        // One of the item's two units: both lines show it; its stored row goes whole.
        calistir(page->maliyetTuruSec(satir(100, 1), 4));
        QCOMPARE(page->satirlar()[size_t(satir(100))]["COSTTYPE"], Json(4));
        QCOMPARE(page->satirlar()[size_t(satir(100, 1))]["COSTTYPE"], Json(4));
        QCOMPARE(giden(), Json({{"ID", 12}, {"ITEMREF", 100}, {"COSTTYPE", 4}, {"KODU", "U-100"}, {"ADI", "Un"}}));
        // An item without a row: a new one, ID 0.
        calistir(page->maliyetTuruSec(satir(101), 2));
        QCOMPARE(giden(), Json({{"ID", 0}, {"ITEMREF", 101}, {"KODU", "S-101"}, {"ADI", "Şeker"}, {"COSTTYPE", 2}}));
        // Refused: the previous tick is back, the alert says so.
        t.o.sv->enqueue(yol(kBelirle), zarf(2));
        calistir(page->maliyetTuruSec(satir(101), 3));
        QCOMPARE(page->satirlar()[size_t(satir(101))]["COSTTYPE"], Json(2));
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        // A search narrows the lines and reloads the types; a failed load keeps the last rows.
        t.o.sv->setDefault(yol(kTurler), zarf(99, Json()));
        page->aramaMetni()->setText(QStringLiteral("Un"));
        calistir(page->stoklariGetir());
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 2; }));
        QCOMPARE(int(page->satirlar().size()), 2);
        QCOMPARE(page->satirlar()[0]["ID"], Json(12));
        QVERIFY(bekle([&] { return t.cagrilar("alert").size() == 2; }));
    }

    void ticksWhereTheyAreDrawn_data()
    {
        QTest::addColumn<QString>("nasil"); // the box clicked, its text clicked, Space on the box
        QTest::addColumn<int>("sonuc");
        QTest::newRow("box clicked") << "kutu" << 1;
        QTest::newRow("text clicked") << "metin" << 1;
        QTest::newRow("Space on the box") << "bosluk" << 1;
        QTest::newRow("box clicked, refused") << "kutu" << 2;
        QTest::newRow("Space on the box, refused") << "bosluk" << 99;
    }
    // "Tanımlı Fiyat" ticked on a line of the table: the choice goes at once, the line shows
    // it (and only it); refused, the line shows its previous type again.
    void ticksWhereTheyAreDrawn()
    {
        QFETCH(QString, nasil);
        QFETCH(int, sonuc);
        ac(Json{{"RECETE_OLUSTURABILSIN", 1}}, Json::array({Json{{"ID", 12}, {"ITEMREF", 100}, {"COSTTYPE", 3}}}));
        if (sonuc != 1)
            t.o.sv->enqueue(yol(kBelirle), zarf(sonuc));
        QTableView *v = page->tablo()->govde();
        const int sira = satir(101);
        QCOMPARE(isaretliler(sira), QList<int>{1});
        QCOMPARE(isaretliler(satir(100, 1)), QList<int>{3});
        QwDokunmaAlani *alan = kutuAlani(sira, 2);
        QVERIFY(alan);
        QCheckBox *kutu = alan->findChild<QCheckBox *>();
        QCOMPARE(kutu->toolTip(), QString::fromUtf8("Tanımlı Fiyat"));
        if (nasil == QLatin1String("kutu")) {
            TabloTiklama::kontroleTikla(v, kutu);
        } else if (nasil == QLatin1String("metin")) {
            TabloTiklama::kontroleTikla(v, alan->findChild<QLabel *>());
        } else {
            kutu->setFocus(Qt::TabFocusReason);
            QTest::keyClick(kutu, Qt::Key_Space);
        }
        QTRY_COMPARE(t.istekler(kBelirle).size(), 1);
        QCOMPARE(giden(), Json({{"ID", 0}, {"ITEMREF", 101}, {"KODU", "S-101"}, {"ADI", "Şeker"}, {"COSTTYPE", 2}}));
        const int beklenen = sonuc == 1 ? 2 : 1;
        QTRY_COMPARE(page->satirlar()[size_t(sira)]["COSTTYPE"], Json(beklenen));
        QTRY_COMPARE(isaretliler(sira), QList<int>{beklenen});
        QTRY_COMPARE(t.cagrilar("alert").size(), size_t(sonuc == 1 ? 0 : 1));
        // The other lines are as they were.
        QCOMPARE(isaretliler(satir(100)), QList<int>{3});
    }

    void withoutTheRightNothingChanges()
    {
        ac(Json{{"RECETE_OLUSTURABILSIN", 0}}, Json::array());
        calistir(page->maliyetTuruSec(0, 2));
        QCOMPARE(page->satirlar()[0]["COSTTYPE"], Json(1));
        QVERIFY(t.istekler(kBelirle).isEmpty());
        // The box pressed: it does not stay ticked.
        TabloTiklama::kontroleTikla(page->tablo()->govde(), kutuAlani(0, 2)->findChild<QCheckBox *>());
        QTRY_COMPARE(isaretliler(0), QList<int>{1});
        QTest::qWait(20);
        QVERIFY(t.istekler(kBelirle).isEmpty());
        // Every line shows "Son Satınalma" ticked.
        for (const Json &r : page->satirlar())
            QCOMPARE(r["COSTTYPE"], Json(1));
    }
};

QEV_TEST_CLASS(MaliyetTurYonetimTest)
#include "maliyetturyonetimtest.moc"
