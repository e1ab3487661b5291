// The waiting deliveries: the plain list over every order grouped by order, the working
// list of one order with its action menu, and the product delivery's order choice.
#include "dagitimfixture.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlinepage.h"
#include "pages/belge_islemleri/dagitim/teslimatlistesipage.h"
#include "pages/belge_islemleri/dagitim/urunteslimatpage.h"
#include "kayitliharita.h"
#include "platform/platform.h"
#include "qevtestregistry.h"

#include <QLabel>
#include <QToolButton>

using namespace dagitimtest;

namespace {
// The references and the order date are taken as Json, not as fixed types, so a row can carry a
// number, numeric text, plain text or nothing at all.
Json teslimat(int id, const Json &irsaliye, const Json &cari, const char *cariAdi, const char *emir, const char *emirNo,
              const Json &emirTarihi)
{
    Json s{{"ID", id},
           {"IRSALIYE_ID", irsaliye},
           {"CARI_ID", cari},
           {"CARI_ADI", cariAdi},
           {"IRSALIYE_TARIHI", "2026-12-16 10:00:00.000"},
           {"IRSALIYE_NO", "IRS-" + std::to_string(id)},
           {"SATIS_ELEMANI", "Ali"},
           {"DEPO_ADI", "Merkez"},
           {"CARI_ADRES1", "Cadde 1"},
           {"CARI_TELEFON", "0 532 111 22 33"},
           {"BASLIK_ACIKLAMA", emir},
           {"BASLIK_FIS_NO", emirNo},
           {"DURUM", 1}};
    // A null date leaves the key out altogether, so the page meets a missing field and not a null
    // one.
    if (!emirTarihi.is_null())
        s["BASLIK_TARIH"] = emirTarihi;
    return s;
}
// Customer 8 is stored here (with a position), 99 is not; the third row's references are
// no whole numbers.
Json teslimatlar()
{
    // The first two rows share one order but write its date differently, with a blank and with a
    // T. Both dispatch references are usable, one as a number and one as text.
    return Json::array({teslimat(1, 82001, 8, "Deniz Market", "Sabah", "DE-1", "2026-12-16 09:00:00.000"),
                        teslimat(2, "82002", 99, "Uzak Büfe", "Sabah", "DE-1", "2026-12-16T09:00:00"),
                        teslimat(3, "x", "x", "Bozuk Kayıt", "Öğle", "DE-2", Json())});
}

// Hidden entries are skipped, because a menu may hold buttons that it does not show for the
// current row.
QStringList menuGirdileri(QwAlertDialog *menu)
{
    QStringList l;
    for (QToolButton *b : menu->findChildren<QToolButton *>())
        if (b->isVisible())
            l << b->objectName();
    return l;
}
} // namespace

// The same page class is tested in two modes. The plain list groups by order and opens the
// dispatch note on a tap, while the working list belongs to one order and opens an action menu
// instead. UrunTeslimatPage is the third way in: it asks for an order first and then builds the
// working list for it.
class TeslimatTest : public QObject
{
    Q_OBJECT
    DagitimMakinesi m;
    // Shared between the test and Platform, so the test can read which positions were opened after
    // the page has used the launcher.
    std::shared_ptr<KayitliHarita> harita;

    // Taps an entry of the open action menu; the menu is gone after it.
    void girdiyeTikla(const char *ad)
    {
        QwAlertDialog *menu = nullptr;
        // The menu appears some time after the row was tapped, so the helper polls for it before
        // looking up the entry.
        QTRY_VERIFY((menu = acikMenu()));
        auto *b = menu->findChild<QToolButton *>(QString::fromLatin1(ad));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        harita = std::make_shared<KayitliHarita>();
        // The launcher is replaced by a recorder, so asking for a map adds an entry to acilan and
        // starts no real map program.
        Platform::install<MapLauncher>(harita);
        // The position is a column of the table only, not of the card record.
        Json kart = m.kart(8, Json{{"DEFINITION_", "Deniz Market"}}).toJson();
        // The position is added after toJson() because the card record would not carry it. The
        // stored form separates the two numbers with '#', while the launcher is expected to get a
        // comma.
        kart["CLCARD_LOCATION"] = "38.42#27.14";
        QVERIFY(m.koy("M_CLCARD", kart));
    }
    void cleanup()
    {
        // The launcher is global to the process, so the desktop default is put back; later tests
        // would otherwise go on using this recorder.
        Platform::install<MapLauncher>(MapLauncher::desktopDefault());
        m.kapat();
    }

    void thePlainListGroupsByOrderAndOpensTheDispatchNote()
    {
        m.cevap("/Belge/DagitimEmriDetayListesi", zarf(1, teslimatlar()));
        const Json fis{{"LOGICALREF", 82001}, {"FICHENO", "IRS-1"}, {"TRCODE", 8}};
        m.cevap("/Belge/LogoStokFisGetirID", zarf(1, fis));
        // The page is built from route arguments here: bayrak false gives the plain list, and -1
        // in place of an order ID asks for every order.
        auto *p = TeslimatListesiPage::argumanlardan(Json{{"bayrak", false}, {"dagitimEmri", -1}});
        QVERIFY(yuklenmisBekle(m.it(p)));
        QCOMPARE(p->baslik(), QStringLiteral("Teslimat Listesi"));
        QCOMPARE(m.istekler("/Belge/DagitimEmriDetayListesi").first().form,
                 (RestFields{{"aranan", ""}, {"dagitimEmriID", "-1"}, {"durum", "1"}}));
        QCOMPARE(basliklar(p), (QStringList{"Cari", "İrsaliye Tarihi", "İrsaliye Numarası", "Satıcı", "Ambar", "Adres",
                                            "Telefon", "Fiş Açıklama"}));
        QCOMPARE((*p->tablo()->columns())[1].cellType, EnmCellType::dateTime);
        QCOMPARE(p->tablo()->gruplama(), QStringList{"BASLIK_ACIKLAMA"});
        QStringList gruplar;
        // Group titles are widgets that the table creates after the rows have arrived, so the test
        // polls until there is at least one before reading them.
        QTRY_VERIFY(!p->tablo()->findChildren<QLabel *>(QStringLiteral("teslimatGrupBasligi")).isEmpty());
        for (const QLabel *l : p->tablo()->findChildren<QLabel *>(QStringLiteral("teslimatGrupBasligi"))) {
            gruplar << l->text();
            QVERIFY(l->font().bold() && l->font().pixelSize() == 13);
        }
        // findChildren promises no display order, so the titles are sorted. The sort compares
        // character codes, which puts "Sabah" before "Öğle".
        gruplar.sort();
        // A row without the order's date: 01.01.1970.
        QCOMPARE(gruplar, (QStringList{"Sabah - 16.12.2026 - DE-1", "Öğle - 01.01.1970 - DE-2"}));
        // With no fields at all the two texts are empty and only the separators and the fallback
        // date remain.
        QCOMPARE(TeslimatListesiPage::grupBasligi(Json::object()), QStringLiteral(" - 01.01.1970 - "));

        // Ungrouped by the user, a row opens its dispatch note (no menu).
        p->tablo()->gruptanCikar(QStringLiteral("BASLIK_ACIKLAMA"));
        QSignalSpy acildi(p, &TeslimatListesiPage::belgeAcildi);
        satiraTikla(p, 0);
        QVERIFY(acildi.wait(3000));
        QVERIFY(!acikMenu());
        QCOMPARE(m.istekler("/Belge/LogoStokFisGetirID").last().form, (RestFields{{"stok_fis_id", "82001"}}));
        BelgeDetayOnlinePage *belge = nullptr;
        QTRY_VERIFY((belge = qobject_cast<BelgeDetayOnlinePage *>(m.nav->topPage())));
        QCOMPARE(belge->modul(), 3);
        QCOMPARE(belge->kayit().value("LOGICALREF", Json()), Json(82001));
        // Opened from here the note offers no approval; a missing button and a hidden one both
        // satisfy this.
        QVERIFY(!belge->onaylaButonu() || !belge->onaylaButonu()->isVisible());
        m.nav->pop();
        // The list must be on top again, since the next taps go to its rows.
        QTRY_COMPARE(m.nav->topPage(), static_cast<QWidget *>(p));

        // A dispatch note that cannot be fetched opens nothing; a row whose reference is no
        // whole number asks nothing.
        m.cevap("/Belge/LogoStokFisGetirID", zarf(99, Json()));
        // Row 1 holds its reference as the text "82002"; it is still sent, so numeric text counts
        // as a whole number.
        satiraTikla(p, 1);
        QVERIFY(m.istekBekle("/Belge/LogoStokFisGetirID", 2));
        QCOMPARE(m.istekler("/Belge/LogoStokFisGetirID").last().field("stok_fis_id"), QStringLiteral("82002"));
        satiraTikla(p, 2);
        // A request that must not happen cannot be waited for, so a fixed pause precedes the
        // count. The two requests are those of rows 0 and 1.
        QTest::qWait(100);
        QCOMPARE(m.istekler("/Belge/LogoStokFisGetirID").size(), 2);
        QCOMPARE(m.nav->topPage(), static_cast<QWidget *>(p));
    }

    void theWorkingListMenu()
    {
        m.cevap("/Belge/DagitimEmriDetayListesi", zarf(1, teslimatlar()));
        auto *p = new TeslimatListesiPage(true, 11);
        QVERIFY(yuklenmisBekle(m.it(p)));
        QCOMPARE(m.istekler("/Belge/DagitimEmriDetayListesi").first().field("dagitimEmriID"), QStringLiteral("11"));
        // All rows belong to one order in this mode, so there is no grouping, and row indexes can
        // be tapped directly.
        QVERIFY(p->tablo()->gruplama().isEmpty());

        // The menu: titled with the customer, "İncele" on the title, no "Düzenle".
        satiraTikla(p, 0);
        QwAlertDialog *menu = nullptr;
        QTRY_VERIFY((menu = acikMenu()));
        // The title is polled separately because the menu may be open before its customer name is
        // filled in.
        QTRY_VERIFY(menu->findChild<QLabel *>("baslik")->text().startsWith(QStringLiteral("Deniz")));
        QVERIFY(menu->findChild<QLabel *>("incele"));
        QCOMPARE(menuGirdileri(menu), (QStringList{"yazdir", "konumaGit", "teslimEt"}));
        // The count is taken after the menu has opened, so any request seen later would come from
        // the print entry.
        const int once = m.sunucu->requestCount();
        girdiyeTikla("yazdir");
        QTRY_VERIFY(!acikMenu());
        QCOMPARE(m.sunucu->requestCount(), once);
        QVERIFY(m.cagrilar("page").empty());

        // "Konuma Git": the stored customer's position; a customer not stored here has no
        // position and no address, so no map opens.
        satiraTikla(p, 0);
        girdiyeTikla("konumaGit");
        QTRY_VERIFY(!acikMenu());
        QCOMPARE(harita->acilan, QStringList{"38.42,27.14"});
        satiraTikla(p, 1);
        girdiyeTikla("konumaGit");
        QTRY_VERIFY(!acikMenu());
        satiraTikla(p, 2);
        girdiyeTikla("konumaGit");
        QTRY_VERIFY(!acikMenu());
        // Neither the unknown customer 99 nor the reference "x" may add a second entry, and the
        // menu still closes for both.
        QCOMPARE(harita->acilan, QStringList{"38.42,27.14"});

        // "Teslim Et": the detail editor for the row, then the list again, where the
        // delivered note is no longer waiting; the menu closes.
        Json kalan = teslimatlar();
        // Removing the first row stands in for the server's view after the delivery. The reply is
        // swapped before the tap, so the reload that follows the editor already gets the shorter
        // list.
        kalan.erase(kalan.begin());
        m.cevap("/Belge/DagitimEmriDetayListesi", zarf(1, kalan));
        // Earlier dialogs are dropped so that the first recorded page below is the editor opened
        // by this entry.
        m.dialogs->temizle();
        QSignalSpy kapandi(p, &TeslimatListesiPage::editorKapandi);
        satiraTikla(p, 0);
        girdiyeTikla("teslimEt");
        QTRY_COMPARE(int(kapandi.size()), 1);
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("DagitimEmriDetayYonetimPage"));
        QVERIFY(m.istekBekle("/Belge/DagitimEmriDetayListesi", 2));
        QTRY_VERIFY(!acikMenu());
        QTRY_COMPARE(sutunMetinleri(p, "CARI_ADI"), (QStringList{"Uzak Büfe", "Bozuk Kayıt"}));

        // The title ("İncele"): the menu closes, then the dispatch note opens.
        m.cevap("/Belge/LogoStokFisGetirID", zarf(1, Json{{"LOGICALREF", 82002}}));
        // After the reload row 0 is the former second delivery, which is why 82002 is expected at
        // the end.
        satiraTikla(p, 0);
        QTRY_VERIFY((menu = acikMenu()));
        QWidget *baslik = menu->findChild<QWidget *>("islemMenuBaslik");
        QTest::mouseClick(baslik, Qt::LeftButton, {}, baslik->rect().center());
        QTRY_VERIFY(qobject_cast<BelgeDetayOnlinePage *>(m.nav->topPage()));
        // Checked without polling: by the time the note is the top page, the menu must already be
        // gone.
        QVERIFY(!acikMenu());
        QCOMPARE(m.istekler("/Belge/LogoStokFisGetirID").last().field("stok_fis_id"), QStringLiteral("82002"));
    }

    void aFailedListKeepsTheRows_data()
    {
        QTest::addColumn<int>("tur");
        // Each number selects one kind of failed reply from hataYaniti; the page must react the
        // same way to all four.
        for (int t = 0; t < 4; ++t)
            QTest::newRow(QByteArray::number(t).constData()) << t;
    }
    void aFailedListKeepsTheRows()
    {
        QFETCH(int, tur);
        m.cevap("/Belge/DagitimEmriDetayListesi", zarf(1, teslimatlar()));
        auto *p = new TeslimatListesiPage(true, 11);
        QVERIFY(yuklenmisBekle(m.it(p)));
        // The failing reply is set only after a good load, so there are three rows to lose when
        // the search fails.
        m.cevap("/Belge/DagitimEmriDetayListesi", hataYaniti(tur));
        yaz(p->aramaCubugu(), QStringLiteral("kaya"), true);
        QVERIFY(yuklenmisBekle(p, 5000));
        QCOMPARE(m.istekler("/Belge/DagitimEmriDetayListesi").last().field("aranan"), QStringLiteral("kaya"));
        QCOMPARE(m.uyarilar(), QStringList{kHata});
        QCOMPARE(p->satirlar().size(), size_t(3));
        // Every loading indicator that was opened must be closed again, on the failure path as
        // well.
        QCOMPARE(m.acikYuklemeler(), 0);
    }

    void theProductDeliveryChoosesItsOrder_data()
    {
        QTest::addColumn<Json>("secilen");
        QTest::addColumn<QString>("emir"); // empty: the failure text instead of the list
        QTest::newRow("an order") << Json{{"ID", 11}, {"FIS_NO", "DE-1"}} << QStringLiteral("11");
        // Choosing nothing is not an error: the list is opened for -1, meaning every order.
        QTest::newRow("nothing chosen") << Json() << QStringLiteral("-1");
        QTest::newRow("an order without a whole-number ID") << Json{{"ID", "x"}} << QString();
    }
    void theProductDeliveryChoosesItsOrder()
    {
        QFETCH(Json, secilen);
        QFETCH(QString, emir);
        m.cevap("/Belge/DagitimEmriDetayListesi", zarf(1, teslimatlar()));
        // The picker opens by itself shortly after the page is shown, so its answer has to be
        // queued first.
        m.dialogs->cevapla(secilen);
        auto *p = new UrunTeslimatPage;
        QSignalSpy secildi(p, &UrunTeslimatPage::emirSecildi);
        m.it(p);
        QCOMPARE(p->bilgiMetni(), QStringLiteral("Lütfen Bekleyin.."));
        QVERIFY(m.cagrilar("page").empty()); // the picker comes 150 ms later
        QVERIFY(secildi.wait(2000));
        const auto sayfalar = m.cagrilar("page");
        QCOMPARE(sayfalar[0].baslik, QStringLiteral("DagitimEmriPage"));
        // The picker may not be dismissed by a click beside it. The key is spelled this way in the
        // recorded call.
        QCOMPARE(sayfalar[0].veri["barierDismissible"], Json(false));
        // An ID that is no whole number ends the flow: the failure text replaces the waiting text,
        // no list is built and no deliveries are requested.
        if (emir.isEmpty()) {
            QVERIFY(!p->liste());
            QCOMPARE(p->bilgiMetni(), QStringLiteral("İşlem sırasında bir hata oluştu!"));
            QTest::qWait(50);
            QVERIFY(m.istekler("/Belge/DagitimEmriDetayListesi").isEmpty());
            return;
        }
        QVERIFY(p->liste());
        // The embedded list must be the one with the action menu, because deliveries are worked on
        // from here.
        QVERIFY(p->liste()->islemMenuVar());
        QVERIFY(m.istekBekle("/Belge/DagitimEmriDetayListesi", 1));
        QCOMPARE(m.istekler("/Belge/DagitimEmriDetayListesi").first().field("dagitimEmriID"), emir);
        QTRY_COMPARE(p->liste()->satirlar().size(), size_t(3));
        QVERIFY(p->liste()->tablo()->gruplama().isEmpty());
    }
};

QEV_TEST_CLASS(TeslimatTest)
#include "teslimattest.moc"
