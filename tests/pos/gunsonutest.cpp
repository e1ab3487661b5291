// The salesman's end-of-day screen: the request it sends, the totals per operation and the
// customer lines per operation and currency, who may be chosen, the two view switches,
// the PDF header, the drawer's targets; and its pictures.
#include "posfixture.h"
#include "pages/gunsonu/gunsonupage.h"
#include "qevtestregistry.h"

#include <QChart>
#include <QChartView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>

using namespace postest;

namespace {

// Builds one row as the report's reply carries it. The trCode goes in beside the name but is no
// part of the key: the expected groups part by customer, operation name and currency.
Json islem(const char *ad, const char *cari, double tutar, int trCode, int doviz)
{
    return Json{{"ISLEM_ADI", ad}, {"CL_DEFINITION", cari}, {"AMOUNT", tutar}, {"TRCODE", trCode}, {"TRCURR", doviz}};
}

// Six rows whose sums the tests count on. By operation: Satış 100 + 10 + 50 + 5 = 165, İade -20,
// Tahsilat 70. By customer, operation and currency they make five lines, because the last row has
// the key of the second one, with other rows between them. Changing an amount here changes the
// figures expected in gruplama and akisGruplari.
Json gunRows()
{
    return Json::array({islem("Satış", "Kaya Market", 100, 1, 160), islem("Satış", "Kaya Market", 10, 1, 1),
                        islem("İade", "Kaya Market", -20, 2, 160), islem("Satış", "Yıldız Bakkal", 50, 1, 160),
                        islem("Tahsilat", "Yıldız Bakkal", 70, 850, 160), islem("Satış", "Kaya Market", 5, 1, 1)});
}

// Three users under different parents: 6 hangs under 5, while 7 hangs under 9, which has no row
// here. So a salesman logged in as 5 is offered himself and 6, a manager all three. User 5 alone
// carries CLIENT_SLSMAN_REF, the 71 that cekmece expects. The chain stops at the first insert that
// fails and gives false, which init checks.
bool kullanicilar()
{
    return satirEkle("M_USER", Json{{"ID", 5}, {"SLSMAN_REF", 701}, {"CLIENT_NAME", "Ayşe Kasa"}, {"PARENT_ID", 0},
                                    {"CLIENT_SLSMAN_REF", 71}}) &&
           satirEkle("M_USER", Json{{"ID", 6}, {"SLSMAN_REF", 702}, {"CLIENT_NAME", "Mehmet Saha"}, {"PARENT_ID", 5}}) &&
           satirEkle("M_USER", Json{{"ID", 7}, {"SLSMAN_REF", 703}, {"CLIENT_NAME", "Zeynep Bölge"}, {"PARENT_ID", 9}});
}

// Keeps the rows' order and any repeated value, so comparing against the list checks the order of
// the groups as well as their names.
QStringList degerListesi(const Json &l, const char *alan)
{
    QStringList a;
    for (const Json &r : l)
        a << QevAlan::duzMetin(r, alan);
    return a;
}

} // namespace

class GunSonuPageTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;
    // Used by ekranGoruntusu alone, to name and save the pictures.
    EkranGoruntusu g;

private Q_SLOTS:
    // QtTest runs this before each test function and each data row. The users go in once the
    // machine is open, and the reply is set before a page exists, because the page sends its first
    // request without being told to.
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(kullanicilar());
        m.cevap("/Raporlar/GunSonu", zarf(1, gunRows()));
    }
    // Runs after each test function or data row, a failed one too, so rows, replies and counted
    // requests do not reach the next.
    void cleanup() { m.kapat(); }

    // Checks the grouping rule by itself, with no page and no request.
    void gruplama()
    {
        const GunSonuPage::Gruplar g = GunSonuPage::grupla(gunRows());
        // Operations stand in the order of their first row, not by name or amount.
        QCOMPARE(degerListesi(g.islemToplamlari, "NAME"), (QStringList{"Satış", "İade", "Tahsilat"}));
        QCOMPARE(g.islemToplamlari[0]["TOTAL"], Json(165.0)); // both currencies in one figure
        QCOMPARE(g.cariGruplari.size(), size_t(2));
        // The first customer's own lines, again in order of first appearance: Satış in 160, Satış
        // in 1, then İade in 160.
        const Json &kaya = g.cariGruplari[0]["SATIRLAR"];
        QCOMPARE(kaya.size(), size_t(3)); // Satış-160, Satış-1, İade-160
        QCOMPARE(kaya[0]["TOTAL"], Json(100.0));
        // 10 + 5, from the second and the last row: rows of one key are added up even when they
        // are not neighbours.
        QCOMPARE(kaya[1]["TOTAL"], Json(15.0));
        QCOMPARE(kaya[1]["TRCURR"], Json(1));
        // The flat list holds the same lines without the customer level: three of Kaya Market and
        // two of Yıldız Bakkal. Index 3 is therefore the first line of the second customer.
        QCOMPARE(g.cariSatirlari.size(), size_t(5));
        QCOMPARE(g.cariSatirlari[3]["CL_DEFINITION"], Json("Yıldız Bakkal"));
    }

    // The report is grouped as its reply is read, to the places handed in: the same groups
    // as the rule over the whole list with the setting at those places, whatever the rows
    // hold (amounts as text, missing fields, an element that is no row); a broken nested
    // value or a payload that is no list gives none.
    void akisGruplari()
    {
        Json satirlar = gunRows();
        // An amount given as text with a decimal comma, added to a group that already has numbers;
        // the 177 checked below shows that it is read as 12.345.
        satirlar.push_back(Json{{"ISLEM_ADI", "Satış"}, {"CL_DEFINITION", "Kaya Market"}, {"AMOUNT", "12,345"}, {"TRCURR", 1}});
        // No operation, customer or currency, and a nested value that the stream reader has to
        // pass over without losing its place. A double holds 1.005 as slightly less than that, so
        // the two ways would part here if they rounded differently.
        satirlar.push_back(Json{{"AMOUNT", 1.005}, {"EK", Json{{"A", Json::array({1, 2})}}}});
        satirlar.push_back(Json(7));
        m.cevap("/Raporlar/GunSonu", zarf(1, satirlar));
        QevHttp http;
        const Json form{{"aranan", ""}, {"satisElemanID", "701"}};
        // With the same rows, the number of places decides what becomes of 12.345 and 1.005, so
        // three settings are compared.
        for (int hane : {0, 2, 3}) {
            Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = hane;
            // grupla takes the places from the setting, so this call has to stand between the two
            // assignments. The stream reader gets them as an argument instead.
            const GunSonuPage::Gruplar beklenen = GunSonuPage::grupla(satirlar);
            Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2; // only the places handed in count
            // calistir runs the request to its end and gives the result. An empty optional means
            // the reply could not be used, which is different from groups with no rows.
            const std::optional<GunSonuPage::Gruplar> akis = calistir(GunSonuPage::raporGetir(http, form, hane));
            QVERIFY(akis);
            QCOMPARE(akis->islemToplamlari, beklenen.islemToplamlari);
            QCOMPARE(akis->cariGruplari, beklenen.cariGruplari);
            QCOMPARE(akis->cariSatirlari, beklenen.cariSatirlari);
        }
        // At no decimal places: 165 from gunRows and 12.345 from the text amount come to 177.
        QCOMPARE(calistir(GunSonuPage::raporGetir(http, form, 0))->islemToplamlari[0]["TOTAL"], Json(177.0));
        // Written as raw bytes because a Json value could not hold the broken array. The operation
        // name before it is well formed, so this also shows that groups begun before the break are
        // not handed out.
        m.cevap("/Raporlar/GunSonu", RestReply(200, QByteArray(R"({"Sonuc":1,"SonucJSON":[{"ISLEM_ADI":"Satış","EK":{"A":[1,}}]})")));
        QVERIFY(!calistir(GunSonuPage::raporGetir(http, form, 2)));
        // A successful envelope whose payload is an object and not a list: no groups, as with the
        // broken reply.
        m.cevap("/Raporlar/GunSonu", zarf(1, Json::object()));
        QVERIFY(!calistir(GunSonuPage::raporGetir(http, form, 2)));
    }

    void secilebilenler_data()
    {
        // The AUTH_ID of the login. The user stays 5 in both rows, so the right alone makes the
        // difference.
        QTest::addColumn<int>("yetki");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("manager") << 1 << QStringList{"Ayşe Kasa", "Mehmet Saha", "Zeynep Bölge"};
        // Zeynep Bölge is missing because her PARENT_ID is 9, not the 5 of the user logged in.
        QTest::newRow("salesman") << 3 << QStringList{"Ayşe Kasa", "Mehmet Saha"};
    }
    void secilebilenler()
    {
        QFETCH(int, yetki);
        QFETCH(QStringList, beklenen);
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", yetki}, {"SLSMAN_REF", 701}}));
        QCOMPARE(degerListesi(GunSonuPage::satisElemanlari(), "CLIENT_NAME"), beklenen);
    }

    // Follows one page through its requests and counts them as it goes: one at opening, none for
    // the switches, one for each of two salesman changes and one for a search, four in the end.
    void acilisIstegiVeGorunumler()
    {
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}, {"SLSMAN_REF", 701}}));
        GunSonuPage p;
        QSignalSpy yuklendi(&p, &GunSonuPage::yuklendi);
        // The first half takes a signal the spy has already caught; otherwise wait runs the event
        // loop for up to three seconds, which the reply needs in order to arrive.
        QVERIFY(yuklendi.count() || yuklendi.wait(3000));
        const auto istek = m.istekler("/Raporlar/GunSonu");
        QCOMPARE(istek.size(), 1);
        QCOMPARE(istek[0].fieldNames(), (QStringList{"aranan", "tarih", "tarih2", "satisElemanID"}));
        // The request opens on the salesman of the login, by SLSMAN_REF and not by the user's ID
        // 5.
        QCOMPARE(istek[0].field(QStringLiteral("satisElemanID")), QStringLiteral("701"));
        // Both ends of the range carry the same moment, to the millisecond.
        QCOMPARE(istek[0].field(QStringLiteral("tarih")), istek[0].field(QStringLiteral("tarih2")));
        const QDateTime t = QDateTime::fromString(istek[0].field(QStringLiteral("tarih")), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        QVERIFY(qAbs(t.secsTo(QDateTime::currentDateTime())) < 60);
        QCOMPARE(p.pdfBasligi(), QStringLiteral("<p><b><center>Plasiyer</center></b></p><p>Ayşe Kasa</p>"));
        QVERIFY(p.islemAlani()->findChild<QWidget *>(QStringLiteral("islemGrafigi")));
        // One block for each customer in the rows, however many lines it holds.
        QCOMPARE(p.cariAlani()->findChildren<QWidget *>(QStringLiteral("cariBlogu")).size(), 2);

        // The switches redraw without asking.
        p.toplamDegistir();
        p.listeDegistir();
        // Polled, since the redraw may need a turn of the event loop before the table stands in
        // place of the chart.
        QTRY_VERIFY(p.islemAlani()->findChild<QWidget *>(QStringLiteral("islemTablosu")));
        QVERIFY(p.cariAlani()->findChild<QWidget *>(QStringLiteral("cariTablosu")));
        QCOMPARE(m.istekler("/Raporlar/GunSonu").size(), 1);

        // Two salesman changes: one header, of the last one.
        p.satisElemaniSec(Json(702));
        QVERIFY(yuklendi.wait(3000));
        p.satisElemaniSec(Json(701));
        QVERIFY(yuklendi.wait(3000));
        QCOMPARE(m.istekler("/Raporlar/GunSonu").last().field(QStringLiteral("satisElemanID")), QStringLiteral("701"));
        QCOMPARE(p.pdfBasligi().count(QStringLiteral("Plasiyer")), 1);

        // A failed request changes nothing.
        m.cevap("/Raporlar/GunSonu", zarf(99));
        // Taken before the failing search, to be compared with the groups left after it.
        const size_t once = p.gruplar().islemToplamlari.size();
        p.aramaYap(QStringLiteral("kaya"));
        // Four: the opening, the two salesman changes and this search.
        QTRY_COMPARE(m.istekler("/Raporlar/GunSonu").size(), 4);
        // Seeing the request sent does not mean its reply has been handled. Without this pause the
        // next checks could pass before the failure reached the page.
        QTest::qWait(100);
        QCOMPARE(m.istekler("/Raporlar/GunSonu").last().field(QStringLiteral("aranan")), QStringLiteral("kaya"));
        QCOMPARE(p.gruplar().islemToplamlari.size(), once);
        QVERIFY(m.cagrilar("alert").empty());
    }

    // Checks where the drawer's entries lead, asking the page for its targets without opening
    // them.
    void cekmece()
    {
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}, {"SLSMAN_REF", 701}}));
        GunSonuPage p;
        QSignalSpy yuklendi(&p, &GunSonuPage::yuklendi);
        QVERIFY(yuklendi.count() || yuklendi.wait(3000));
        // Nine entries, so the valid indexes are 0 to 8 and the last two are 7 and 8.
        QCOMPARE(GunSonuPage::cekmeceGirdileri().size(), size_t(9));
        const auto siparis = p.cekmeceHedefi(0);
        QVERIFY(siparis);
        QCOMPARE(siparis->first, QStringLiteral("BelgeListesiPage"));
        QCOMPARE(siparis->second["modul"], Json(1));
        QCOMPARE(siparis->second["ilkSekme"], Json(1));
        QVERIFY(!siparis->second.contains("saticiRef")); // whatever salesman is chosen
        const auto bekleyen = p.cekmeceHedefi(7);
        QVERIFY(bekleyen);
        // The CLIENT_SLSMAN_REF from the chosen salesman's M_USER row, not his SLSMAN_REF of 701.
        QCOMPARE(bekleyen->second["satisElemani"], Json(71));
        // A salesman without a row: the last two open nothing.
        p.satisElemaniSec(Json(799));
        QVERIFY(!p.cekmeceHedefi(7));
        QVERIFY(!p.cekmeceHedefi(8));
        // An entry that does not need the salesman's row still has its target.
        QVERIFY(p.cekmeceHedefi(1));
    }

    void cekmeceKayarakAcilir()
    {
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}, {"SLSMAN_REF", 701}}));
        auto *p = m.goster(new GunSonuPage);
        m.o.nav->resize(900, 1100);
        // The page is already shown, so its groups are polled for; they are empty until the reply
        // has been read.
        QVERIFY(m.bekle([&] { return !p->gruplar().islemToplamlari.empty(); }));
        QListWidget *c = p->cekmece();
        QVERIFY(!c->isVisible());
        // Each entry has its own icon: receipt, money, calendar, chart, quantity, two persons,
        // clock and target.
        QCOMPARE(c->count(), 10);
        // Ten list rows for nine entries: row 0 is not an entry, so row i goes with icon i - 1.
        for (int i = 1; i < c->count(); ++i) {
            QVERIFY2(!c->item(i)->icon().isNull(), qPrintable(c->item(i)->text()));
            QCOMPARE(c->item(i)->data(Qt::UserRole).toString(), GunSonuPage::cekmeceIkonlari().at(i - 1));
        }
        QCOMPARE(GunSonuPage::cekmeceIkonlari().at(0), QStringLiteral("receipt"));
        QCOMPARE(GunSonuPage::cekmeceIkonlari().at(7), QStringLiteral("watch_later"));
        auto *dugme = p->findChild<QToolButton *>(QStringLiteral("cekmeceButonu"));
        QVERIFY(dugme);
        QTest::mouseClick(dugme, Qt::LeftButton);
        // Visible at once, while the width is still growing towards 260.
        QVERIFY(c->isVisible());
        QVERIFY(c->width() < 260); // it slides in, it does not jump
        QTRY_COMPARE(c->width(), 260);
        QTest::mouseClick(dugme, Qt::LeftButton);
        // Closing runs the other way: the drawer stays visible while it slides back and is hidden
        // when that is done, hence the polling on the next line.
        QVERIFY(c->isVisible());
        QTRY_VERIFY(!c->isVisible());
    }

    void grafikDegeriDokununcaGorunur()
    {
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}, {"SLSMAN_REF", 701}}));
        auto *p = m.goster(new GunSonuPage);
        m.o.nav->resize(900, 1100);
        QVERIFY(m.bekle([&] { return !p->gruplar().islemToplamlari.empty(); }));
        auto *gorunum = p->islemAlani()->findChild<QChartView *>(QStringLiteral("islemGrafigi"));
        QVERIFY(gorunum);
        // Lets the chart lay itself out; the mapping below depends on the size of its plot area.
        QTest::qWait(50);
        QChart *grafik = gorunum->chart();
        QAbstractSeries *seri = grafik->series().first();
        const Json &ilk = p->gruplar().islemToplamlari.front();
        const double deger = QevAlan::ondalik(ilk, "TOTAL").value_or(0);
        // The bars lie flat, so the value runs along x and the first bar sits at y = 0. Half its
        // total, 165 / 2 = 82.5, is a point in the middle of that bar.
        const QPointF sahne = grafik->mapToScene(grafik->mapToPosition(QPointF(deger / 2, 0), seri));
        const QPoint nokta = gorunum->mapFromScene(sahne);
        // A chart view is a graphics view, which takes its mouse events on the viewport, so that
        // is where the press has to go.
        QTest::mousePress(gorunum->viewport(), Qt::LeftButton, {}, nokta);
        QTest::mouseRelease(gorunum->viewport(), Qt::LeftButton, {}, nokta);
        QTRY_COMPARE(gorunum->property("gosterilenDeger").toString(),
                     QStringLiteral("Toplam : ") + Ortak::formatMoney(deger));
    }

    void theReportIsLeftByItsArrowAndKeys_data()
    {
        QTest::addColumn<QString>("yol");
        QTest::newRow("the back arrow") << "ok";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Alt+Left") << "altSol";
        QTest::newRow("Backspace") << "silme";
    }
    void theReportIsLeftByItsArrowAndKeys()
    {
        QFETCH(QString, yol);
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}, {"SLSMAN_REF", 701}}));
        // A page underneath, so that the report has something to go back to and the count at the
        // end can be 1.
        m.goster(new QLabel(QStringLiteral("anasayfa")));
        // Leaving may delete the page. The QPointer then turns null, where a plain pointer would
        // dangle in the checks after it.
        QPointer<GunSonuPage> p = new GunSonuPage;
        [[maybe_unused]] auto git = m.o.nav->push(p);
        QTRY_VERIFY(p->isVisible());
        // Key focus belongs to the active window; the setFocus calls below count on it.
        QApplication::setActiveWindow(p->window());
        QVERIFY(p->geriButonu() && p->geriButonu()->isVisible());
        // Backspace in the search field edits it and stays.
        QLineEdit *arama = p->findChild<QLineEdit *>(QStringLiteral("arama"));
        arama->setFocus();
        QTest::keyClicks(arama, QStringLiteral("ab"));
        QTest::keyClick(arama, Qt::Key_Backspace);
        QCOMPARE(arama->text(), QStringLiteral("a"));
        QVERIFY(p && p->isVisible());
        // Esc closes the open drawer first.
        QTest::mouseClick(p->findChild<QToolButton *>(QStringLiteral("cekmeceButonu")), Qt::LeftButton);
        QVERIFY(p->cekmece()->isVisible());
        p->cekmece()->setFocus();
        QTest::keyClick(p->cekmece(), Qt::Key_Escape);
        // Checked without waiting: Esc hides the drawer at once, unlike its button, which lets it
        // slide.
        QVERIFY(!p->cekmece()->isVisible());
        QVERIFY(p && p->isVisible());

        // The focus goes to a button because in the search field Backspace would edit the text
        // instead of leaving the page.
        QWidget *odak = p->findChild<QToolButton *>(QStringLiteral("toplamButonu"));
        odak->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), odak);
        if (yol == "ok")
            QTest::mouseClick(p->geriButonu(), Qt::LeftButton);
        else if (yol == "esc")
            QTest::keyClick(odak, Qt::Key_Escape);
        else if (yol == "altSol")
            QTest::keyClick(odak, Qt::Key_Left, Qt::AltModifier);
        else
            QTest::keyClick(odak, Qt::Key_Backspace);
        // Either the page is already deleted or it is no longer shown; both count as left.
        QTRY_VERIFY(!p || !p->isVisible());
        QCOMPARE(m.o.nav->pageCount(), 1);
    }

    void ekranGoruntusu()
    {
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}, {"SLSMAN_REF", 701}}));
        auto *p = m.goster(new GunSonuPage);
        m.o.nav->resize(900, 1100);
        QVERIFY(m.bekle([&] { return !p->gruplar().islemToplamlari.empty(); }));
        g.kaydet(p, g.yol("gun-sonu.png"));
        // The first picture shows the view the page opens with, the second the one after both
        // switches.
        p->toplamDegistir();
        p->listeDegistir();
        g.kaydet(p, g.yol("gun-sonu-tablo.png"));
    }
};

QEV_TEST_CLASS(GunSonuPageTest)
#include "gunsonutest.moc"
