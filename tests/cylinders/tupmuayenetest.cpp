// Inspection and test of cylinders: the parameter and linking dialogs, scans into the
// working list (items and cylinders, the depot rule), the list's order and its ties, the
// save as one invoice (sent once, never lost), printing and labels; and the conversion and
// owner-change job kept in the local store.
#include "classes/qevhttp.h"
#include "basma.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "cihazkanallari.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_donusum_degisim/tupkimlikkartidonusumdegisimpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_muayene/tupmuayenepage.h"
#include "pages/nivro/tup_kimlik_karti/tup_muayene/tupmuayeneparametrepage.h"
#include "pages/nivro/tup_kimlik_karti/tup_muayene/tupmuayeneperakendeiliskilendirmepage.h"
#include "qevtestregistry.h"
#include "tupekranfixture.h"
#include "tupfixture.h"
#include "ui/qwinputfield.h"
#include "ui/qwlisttilesecim.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QScopeGuard>

using namespace tupekran;

namespace {
// The fixed time that init hands to the pages' clock. Its 345 milliseconds are there to be seen
// again: a default record must carry the text "2026-03-02 09:30:12.345", so a format that drops
// the milliseconds fails the tests.
const QDateTime kMuayeneSaati(QDate(2026, 3, 2), QTime(9, 30, 12, 345));
// Both paths serve twice, to set the canned reply and to look up the requests that arrived, so the
// two uses cannot drift apart.
const QString kMuayeneKaydet = QStringLiteral("/api/Belge/SiparisKaydet");
const QString kMuayeneEtiket = QStringLiteral("/api/TupKimlikKarti/TupKimlikKartiListesiSeriNoBazli");

// The reply of a document save naming the inspection document in one of its lists.
RestReply muayeneKayitCevabi(const char *liste, int sonuc = 1)
{
    // The second key holds a dotless i written as the UTF-8 bytes c4 b1; the escape ends there
    // because the "t" after it is not a hex digit. A caller that names this list must pass the
    // same bytes, otherwise it would fill a different key.
    Json listeler{{"EklenenKayitlar", Json::array()}, {"VarOlanKay\xc4\xb1tlar", Json::array()},
                  {"EklenemeyenKayitlar", Json::array()}};
    // With a null name the three lists stay empty. The number -75 is the PK_ID that the sent
    // document carries in its header, so the list it lands in tells the page what became of that
    // document.
    if (liste)
        listeler[liste].push_back(-75);
    return RestReply::json(Json{{"Sonuc", sonuc}, {"SonucMesaji", ""}, {"SonucJSON", nullptr}, {"SonucJSON2", listeler}});
}

// Stores the signed-in user as JSON text and waits until it is written. The depot given here is
// what a scanned card's SON_DURUM_DEPO_ID is measured against by the depot rule.
bool muayeneKullanicisi(int depo)
{
    const Json user{{"ID", 7}, {"AUTH_ID", 1}, {"CLIENT_SLSMAN_REF", 3}, {"WAREHOUSE_REF", depo}};
    return QCoro::waitFor(QevLocalStorage().setLocalStorageString("personel", toQString(user.dump())));
}

// Builds a cylinder card that passes the depot rule by default, since depot 3 is also the depot
// init gives the user. Tests pass another depot or state to get a card that is refused.
Json muayeneKarti(int id, const char *seri, int depo = 3, int durum = 5)
{
    Json k = kart(id, seri, "Oksijen 40 L", 501);
    k["SON_DURUM_DEPO_ID"] = depo;
    k["HAREKET_DURUM_ID"] = durum;
    return k;
}

// Reads the working lines from the database rather than from the page, so the tests check what was
// really stored. The order by PK_ID keeps indexes such as l[0] stable.
Rows muayeneSatirlari() { return SunucuMakinesi::select("SELECT * FROM M_ORDER_LINE WHERE ORDFICHEREF = -75 ORDER BY PK_ID"); }

// The "{}" default covers a missing key, not a stored null, so use this on lines that already have
// a record, as the check after tumuneUygula does with its cylinder lines.
Json muayeneKaydi(const Json &satir) { return Json::parse(satir.value("MUAYENE_JSON", std::string("{}"))); }
} // namespace

// Drives the pages against a server double and its database. A test usually queues the dialog
// answers first, then scans or presses, and last compares the stored lines, the requests received
// and the rows shown. init rebuilds the data before each test function and each data row, so no
// test may count on lines left by another.
class TupMuayeneTest : public QObject
{
    Q_OBJECT
    Makine m;

    // Opens the page for inspection (1) or test (2) and returns after its first listing. The spy
    // has to exist before the page is shown, otherwise an early listelendi would be missed and the
    // wait would fail.
    TupMuayenePage *ac(int islem)
    {
        auto *p = new TupMuayenePage(islem);
        QSignalSpy ilk(p, &TupMuayenePage::listelendi);
        m.goster(p);
        // QVERIFY leaves its function with a bare return, which does not compile in a function
        // that returns a pointer. The lambda gives it a void function to leave; after a failure
        // the page is still returned.
        [&] { QVERIFY(bekle(ilk)); }();
        return p;
    }
    // Puts the text straight into the search field and waits for the search to end, so callers can
    // compare stored lines right after it. A scan that opens a picker must not go through here,
    // because the wait would last until the picker is closed.
    static void tara(TupMuayenePage *p, const QString &metin)
    {
        QSignalSpy s(p, &TupMuayenePage::listelendi);
        p->aramaMetni()->setText(metin);
        QCoro::waitFor(p->tupStokAra());
    }

private Q_SLOTS:
    // The server machine is opened first because the rows below are written into it. The clock is
    // set before any page is made, so default records take the fixed time.
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(muayeneKullanicisi(3));
        TupMuayeneParametrePage::simdiSaati() = kMuayeneSaati;
        QVERIFY(SunucuMakinesi::put("M_UNITSETL", Json{{"LOGICALREF", 1}, {"CODE", "ADET"}, {"NAME", "ADET"}, {"MAINUNIT", 1}}) > 0);
        QVERIFY(TupOrtami::urun(501, "Oksijen 40 L"));
        // The names decide the number of hits: "Vana" matches both 611 and 612, while "Kolu"
        // matches 612 alone and "pompa" matches 610. Another product with one of these words would
        // change the path the scan tests take.
        QVERIFY(TupOrtami::urun(610, "POMPA", "HIZMET"));
        QVERIFY(TupOrtami::urun(611, "Vana Contası", "HIZMET"));
        QVERIFY(TupOrtami::urun(612, "Vana Kolu", "HIZMET"));
        // The customer has the same number as product 501, but in another table. Where a test
        // compares CLIENTREF or tupSahibiId with 501, this customer is meant.
        QVERIFY(SunucuMakinesi::put("M_CLCARD", Json{{"LOGICALREF", 501}, {"CODE", "M-501"}, {"DEFINITION_", "Kaya Market"}}) > 0);
        // A1, A2 and C1 lie in the user's depot 3 and can be scanned; B1 lies in depot 5 and must
        // be refused.
        QVERIFY(kartlariYaz({muayeneKarti(1, "A1"), muayeneKarti(2, "A2"), muayeneKarti(3, "B1", 5), muayeneKarti(4, "C1")}));
        // D1 has a null depot, which muayeneKarti cannot express with its int parameter, so the
        // field is overwritten afterwards.
        Json bos = muayeneKarti(5, "D1");
        bos["SON_DURUM_DEPO_ID"] = nullptr;
        QVERIFY(kartlariYaz({bos}));
    }
    void cleanup()
    {
        // The clock belongs to the page class and not to one page, so the fixed time would outlive
        // this test if it were not cleared here.
        TupMuayeneParametrePage::simdiSaati() = QDateTime();
        m.kapat();
    }

    // ---- The two dialogs ------------------------------------------------------------------

    void parametreSayfasi()
    {
        {
            TupMuayeneParametrePage p;
            p.resize(420, 900);
            p.show();
            QVERIFY(QTest::qWaitForWindowExposed(&p));
            const Json &k = p.kayit();
            QStringList anahtarlar;
            // Collects the keys in the order the record keeps them. The expected list is not
            // alphabetical, so the comparison below checks the order of the fields as well as
            // their names.
            for (auto it = k.begin(); it != k.end(); ++it)
                anahtarlar << QString::fromStdString(it.key());
            QCOMPARE(anahtarlar, (QStringList{"ID", "TUP_YASAM_DONGUSU_ID", "MUAYENE_GUID", "ISLEM_TARIHI", "KUNYE_KONTROLU",
                                              "DIS_KONTROL", "MUF_KONTROLU", "IC_KONTROL", "OLCUM_CAP1", "OLCUM_CAP2",
                                              "OLCUM_CAP3", "TARTILAN_DARA", "TAMIR_HURDAYA_AYIRMA_NEDENI", "ACIKLAMA"}));
            QCOMPARE(k["ISLEM_TARIHI"], Json("2026-03-02 09:30:12.345"));
            QVERIFY(k["MUAYENE_GUID"].is_null());
            // The measure must start as a floating-point 0.0 and not as an integer 0, which also
            // shows in the field's text "0.0".
            QVERIFY(k["OLCUM_CAP1"].is_number_float());
            auto *f = p.findChild<QwInputField *>(QStringLiteral("OLCUM_CAP1"));
            QVERIFY(f);
            QCOMPARE(f->lineEdit()->text(), QStringLiteral("0.0"));
            // The decimal comma is accepted: "12,5" becomes 12.5. Text that is no number then sets
            // the field back to 0.0 instead of leaving the last good value in the record.
            yaz(f, QStringLiteral("12,5"));
            QCOMPARE(p.kayit()["OLCUM_CAP1"], Json(12.5));
            yaz(f, QStringLiteral("abc"));
            QCOMPARE(p.kayit()["OLCUM_CAP1"], Json(0.0));
            yaz(p.findChild<QwInputField *>(QStringLiteral("ACIKLAMA")), QStringLiteral("Paslı"));
            QCOMPARE(p.kayit()["ACIKLAMA"], Json("Paslı"));
            // Two presses walk the box through both states: the record goes from 0 to 1 and back
            // to 0, stored as numbers and not as true and false.
            QCOMPARE(Basma::bas(p.kutu("DIS_KONTROL")), QString());
            QCOMPARE(p.kayit()["DIS_KONTROL"], Json(1));
            QCOMPARE(Basma::bas(p.kutu("DIS_KONTROL")), QString());
            QCOMPARE(p.kayit()["DIS_KONTROL"], Json(0));
        }
        // A given record: ticked only for 1, edited in place, unknown keys kept.
        const Json verilen{{"KUNYE_KONTROLU", 1}, {"DIS_KONTROL", 2}, {"ISLEM", 2}, {"OLCUM_CAP2", 4.25}};
        // DIS_KONTROL is 2 and IC_KONTROL is absent from the given record; both boxes must show
        // unticked.
        TupMuayeneParametrePage p(verilen);
        QVERIFY(p.kutu("KUNYE_KONTROLU")->isChecked());
        QVERIFY(!p.kutu("DIS_KONTROL")->isChecked());
        QVERIFY(!p.kutu("IC_KONTROL")->isChecked());
        // The collector is attached before tamam, since it has to be in place when the dialog
        // hands back its result.
        auto donen = sonuclar(&p);
        p.tamam();
        QCOMPARE(donen->size(), size_t(1));
        QCOMPARE(donen->front()["ISLEM"], Json(2));
        QCOMPARE(donen->front()["OLCUM_CAP2"], Json(4.25));
        // A given record is not filled up with the defaults: ISLEM_TARIHI was not in it, so it
        // must not appear in the result either.
        QVERIFY(!donen->front().contains("ISLEM_TARIHI"));

        TupMuayenePerakendeIliskilendirmePage l(Json::array({Json{{"STOCK_NAME", "Oksijen"}, {"TUP_BARKOD", "A1"}},
                                                             Json{{"STOCK_NAME", "Azot"}, {"TUP_BARKOD", "A2"}}}));
        auto secilen = sonuclar(&l);
        // The index counts from zero, so 1 picks the second cylinder, A2.
        l.sec(1);
        QCOMPARE(secilen->front()["TUP_BARKOD"], Json("A2"));
    }

    // ---- Scans ----------------------------------------------------------------------------

    void urunAramasi_data()
    {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("aranan");
        QTest::newRow("p!") << "p!Kolu" << "Kolu";
        QTest::newRow("p") << "pKolu" << "Kolu";
        // The mark is taken off at the start and nowhere else. If each "p" were removed, "pompa"
        // would shrink to "oma" and find nothing. The row also shows that lower case finds the
        // product stored as POMPA.
        QTest::newRow("yalnız baştaki işaret") << "p!pompa" << "pompa";
    }
    void urunAramasi()
    {
        QFETCH(QString, kod);
        QevTestDialogService dialogs;
        auto *p = ac(1);
        tara(p, kod);
        // The search clears its field, so the next scan does not get appended to this one.
        QCOMPARE(p->aramaMetni()->text(), QString());
        const Rows l = muayeneSatirlari();
        QCOMPARE(l.size(), size_t(1));
        QCOMPARE(l[0]["SPECODE"], Json("PERAKENDE"));
        QCOMPARE(l[0]["STOCKREF"], Json(kod.contains(QLatin1String("pompa")) ? 610 : 612));
        // Twice: one line of quantity 2.
        tara(p, kod);
        // The second scan of the same item raises AMOUNT from 1 to 2 on the existing line instead
        // of adding a line, unlike a cylinder, whose second scan changes nothing.
        QCOMPARE(muayeneSatirlari().size(), size_t(1));
        QCOMPARE(muayeneSatirlari()[0]["AMOUNT"], Json(2.0));
        // No hit: the notice; several hits: the item picker over the hits.
        tara(p, QStringLiteral("pYOKBOYLE"));
        const auto notlar = dialogs.cagrilar(QStringLiteral("snackBar"));
        // Exactly one notice: the two successful scans before it must not have shown any.
        QCOMPARE(notlar.size(), size_t(1));
        QCOMPARE(notlar[0].baslik, Static::getLangData(QStringLiteral("bilgi")));
        QCOMPARE(notlar[0].metin, Static::getLangData(QStringLiteral("urun_bulunamadi")));
        QCOMPARE(notlar[0].sure, 2000);
        // Takes the place of the real item picker and records its arguments. It must be in place
        // before the scan that opens the picker.
        SahteSayfa stokListesi(QStringLiteral("StokListePage"));
        p->aramaMetni()->setText(QStringLiteral("pVana"));
        // The search is started but not waited for, because it stays suspended until the picker
        // returns a choice. Waiting here would block the test before it could answer.
        auto gorev = p->tupStokAra();
        QTRY_COMPARE(stokListesi.argumanlar->size(), size_t(1));
        const Json a = stokListesi.argumanlar->front();
        QCOMPARE(a["cokluSecimModu"], Json(true));
        QCOMPARE(a["belgeTuru"], Json(2));
        QCOMPARE(a["hazirSonuclar"].size(), size_t(2));
        // With no customer chosen yet, the picker is given a price customer whose LOGICALREF is
        // -1.
        QCOMPARE(a["fiyatCarisi"]["LOGICALREF"], Json(-1));
        // The hit is looked up by its LOGICALREF because the test makes no assumption about the
        // order of the two hits.
        Json conta;
        for (const Json &h : a["hazirSonuclar"])
            if (h["LOGICALREF"] == Json(611))
                conta = h;
        QVERIFY(conta.is_object());
        // The picker was opened for several choices, so the result is an array even for one item.
        // That item becomes the second line, beside the earlier one of quantity 2.
        m.nav->pop(Json::array({conta}));
        QTRY_VERIFY(gorev.isReady());
        QCOMPARE(muayeneSatirlari().size(), size_t(2));
    }

    // Follows the cylinder scan through its outcomes: a new line, a silent duplicate, a refusal by
    // depot and an unknown serial. The alert count is checked along the way, so an unexpected
    // message fails the test as surely as an unexpected line.
    void tupTaramasi()
    {
        QevTestDialogService dialogs;
        auto *p = ac(1);
        // The part before the separator (code 13) is searched.
        tara(p, QStringLiteral("A1\rURN-77"));
        // The text after the separator leaves no trace: TUP_BARKOD and SPECODE2 both hold "A1". A
        // cylinder line starts at price 0.
        Rows l = muayeneSatirlari();
        QCOMPARE(l.size(), size_t(1));
        QCOMPARE(l[0]["SPECODE"], Json("TUP"));
        QCOMPARE(l[0]["TKK_ID"], Json(1));
        QCOMPARE(l[0]["TUP_BARKOD"], Json("A1"));
        QCOMPARE(l[0]["SPECODE2"], Json("A1"));
        QCOMPARE(l[0]["TUP_HAREKET_TUR_ID"], Json(102));
        QCOMPARE(l[0]["TH_KISA_KOD"], Json("MUAYENE"));
        QCOMPARE(l[0]["PRICE"], Json(0.0));
        // The same cylinder for the same customer: nothing, silently.
        tara(p, QStringLiteral("A1"));
        QCOMPARE(muayeneSatirlari().size(), size_t(1));
        // Another depot, and a card without a depot: refused.
        for (const char *seri : {"B1", "D1"}) {
            tara(p, QString::fromLatin1(seri));
            QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin,
                     QString::fromUtf8("Sadece deponuzda ki tüplere bu işlemi uygulayabilirsiniz."));
        }
        // Two refusals give two alerts in total, which also proves that the repeated A1 above
        // raised none.
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), size_t(2));
        QCOMPARE(muayeneSatirlari().size(), size_t(1));
        // No card: nothing.
        tara(p, QStringLiteral("ZZ9"));
        // The count is still 2, so the unknown serial was passed over without a message.
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), size_t(2));
        QCOMPARE(p->ozet(), QStringLiteral("Tüp sayısı: 1, Kalem sayısı: 0"));
    }

    // ---- The list -------------------------------------------------------------------------

    // Cylinders and an item typed one after another, a cylinder scanned twice, one deleted
    // at its button and scanned again: the rows shown, their totals and the summary are
    // those a fresh reading gives.
    void taramalarTazeOkumayaEsit()
    {
        QevTestDialogService dialogs;
        auto *p = ac(1);
        // Types into the real line edit with key events, so the test covers the way from the
        // Return key to the shown rows, which tara skips.
        QLineEdit *alan = p->aramaCubugu()->findChild<QLineEdit *>();
        QVERIFY(alan);
        const auto yaz = [&](const char *kod) {
            alan->setFocus();
            alan->clear();
            QTest::keyClicks(alan, QString::fromLatin1(kod));
            QTest::keyClick(alan, Qt::Key_Return);
        };
        // Takes a comparable picture of a page: kind and content of the rows, totals and summary.
        // Two pages with equal pictures show the user the same list.
        const auto gosterilen = [](TupMuayenePage *s) {
            Json l = Json::array();
            for (const auto &g : s->satirlar())
                l.push_back(Json{{"tur", int(g.tur)}, {"satir", g.satir}});
            return Json{{"satirlar", l}, {"toplamlar", s->toplamlar().toJson()}, {"ozet", toStd(s->ozet())}};
        };
        yaz("A1");
        // Return starts the search without waiting for it, so each new line is awaited before the
        // next code is typed.
        QTRY_COMPARE(p->satirlar().size(), size_t(1));
        yaz("pPOMPA");
        QTRY_COMPARE(p->satirlar().size(), size_t(2));
        yaz("A2");
        QTRY_COMPARE(p->satirlar().size(), size_t(3));
        // The repeated A1 adds no row and so has nothing to wait for. The count of 4 after C1
        // covers both scans: A1, A2, C1 and the pump.
        yaz("A1");
        yaz("C1");
        QTRY_COMPARE(p->satirlar().size(), size_t(4));
        QCOMPARE(p->ozet(), QStringLiteral("Tüp sayısı: 3, Kalem sayısı: 1"));

        // The row is looked up by its barcode, since its place in the list depends on the sorting
        // of cylinders and items.
        int a2 = -1;
        for (int i = 0; i < int(p->satirlar().size()); ++i)
            if (p->satirlar()[size_t(i)].satir.value("TUP_BARKOD", std::string()) == "A2")
                a2 = i;
        QVERIFY(a2 >= 0);
        QwModelListesi *liste = p->liste();
        const QRect r = liste->visualRect(liste->model()->index(a2, 0));
        // Clicks 20 pixels from the right edge at the row's middle, where the delete button lies.
        // A change to the row's layout can move the button away from this point.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(liste->viewport()->width() - 20, r.center().y()));
        QTRY_COMPARE(p->satirlar().size(), size_t(3));
        yaz("A2");
        QTRY_COMPARE(p->satirlar().size(), size_t(4));
        // Once deleted, A2 counts as new when scanned again, so it comes back as the last cylinder
        // and not in its old place.
        QCOMPARE(p->tupSatirlari().back()["TUP_BARKOD"], Json("A2"));

        // The picture has to be taken before the second page opens, because that page replaces the
        // first one and p must not be used after it.
        const Json once = gosterilen(p);
        auto *taze = ac(1); // in the place of the first page
        QCOMPARE(once, gosterilen(taze));
    }

    void listeVeBaglar()
    {
        QevTestDialogService dialogs;
        auto *p = ac(2);
        QCOMPARE(p->baslik(), QStringLiteral("Tüp Test"));
        tara(p, QStringLiteral("A1"));
        tara(p, QStringLiteral("A2"));
        tara(p, QStringLiteral("pPOMPA"));
        tara(p, QStringLiteral("pKolu"));
        QCOMPARE(p->ozet(), QStringLiteral("Tüp sayısı: 2, Kalem sayısı: 2"));
        using T = TupMuayenePage::SatirTuru;
        auto turler = [&] {
            std::vector<T> v;
            for (const auto &g : p->satirlar())
                v.push_back(g.tur);
            return v;
        };
        // Items come after the cylinders as long as they are tied to none.
        QCOMPARE(turler(), (std::vector<T>{T::tup, T::tup, T::perakende, T::perakende}));

        // Tie the pump to A2 through the linking dialog.
        Json pompa;
        for (const auto &g : p->satirlar())
            if (g.satir.value("STOCKREF", 0) == 610)
                pompa = g.satir;
        // The answer is queued before the call that opens the dialog. The cylinder is chosen by
        // barcode, so the test does not depend on which of the two comes first.
        dialogs.cevapla(p->tupSatirlari()[0]["TUP_BARKOD"] == Json("A2") ? p->tupSatirlari()[0] : p->tupSatirlari()[1]);
        QCoro::waitFor(p->perakendeDetayIliskilendir(pompa));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("TupMuayenePerakendeIliskilendirmePage"));
        Rows l = SunucuMakinesi::select("SELECT * FROM M_ORDER_LINE WHERE STOCKREF = 610");
        // The tie is stored as text: the item line's SPECODE2 holds the cylinder's barcode. No
        // line number is stored, so the tie depends on the barcode still being in the list.
        QCOMPARE(l[0]["SPECODE2"], Json("A2"));
        QCOMPARE(l[0]["SITEID"], Json(0));
        int a2 = -1;
        for (int i = 0; i < int(p->satirlar().size()); ++i)
            if (p->satirlar()[size_t(i)].satir.value("TUP_BARKOD", std::string()) == "A2")
                a2 = i;
        QVERIFY(a2 >= 0);
        // A tied item stands directly below its cylinder and has its own row kind.
        QCOMPARE(p->satirlar()[size_t(a2 + 1)].tur, T::bagliPerakende);
        QCOMPARE(p->satirlar()[size_t(a2 + 1)].satir["STOCKREF"], Json(610));

        // Deleting A2 (audited) shows the pump free again.
        const qint64 logOnce = SunucuMakinesi::count("M_LOG");
        QCoro::waitFor(p->detaySil(p->satirlar()[size_t(a2)].satir));
        QCOMPARE(SunucuMakinesi::count("M_LOG"), logOnce + 1);
        // A1 stays as the one cylinder, and the pump, whose cylinder is gone, falls back among the
        // free items instead of vanishing.
        QCOMPARE(turler(), (std::vector<T>{T::tup, T::perakende, T::perakende}));

        // One record for all cylinders; retail lines keep theirs.
        Json kayit = TupMuayeneParametrePage::varsayilanKayit(kMuayeneSaati);
        // One value is moved away from the default, so the check below can tell the applied record
        // from one filled in by default.
        kayit["IC_KONTROL"] = 1;
        dialogs.cevapla(kayit);
        QCoro::waitFor(p->tumuneUygula());
        // Cylinder lines must hold the applied value. For item lines a missing key, a null and an
        // empty text all count as having no record.
        for (const Json &s : muayeneSatirlari())
            if (s["SPECODE"] == Json("TUP"))
                QCOMPARE(muayeneKaydi(s)["IC_KONTROL"], Json(1));
            else
                QCOMPARE(s.value("MUAYENE_JSON", Json()).is_null() || s["MUAYENE_JSON"] == Json(""), true);
        // Untying a tied line.
        dialogs.cevapla(p->tupSatirlari()[0]);
        QCoro::waitFor(p->perakendeDetayIliskilendir(pompa));
        // With A1 the one cylinder left at row 0, the pump tied to it must stand at row 1.
        QCOMPARE(p->satirlar()[1].tur, T::bagliPerakende);
        QCoro::waitFor(p->perakendeDetayAyir(p->satirlar()[1].satir));
        // Untying leaves an empty text in SPECODE2 and not a null.
        QCOMPARE(SunucuMakinesi::select("SELECT * FROM M_ORDER_LINE WHERE STOCKREF = 610")[0]["SPECODE2"], Json(""));
    }

    void gorunenSiralama()
    {
        using T = TupMuayenePage::SatirTuru;
        // The lines are given in a mixed order, items ahead of their cylinders, so a result in
        // input order would fail. STOCK_NAME serves as the label to recognise them by.
        const std::vector<Json> satirlar = {Json{{"SPECODE", "PERAKENDE"}, {"SPECODE2", "0000"}, {"STOCK_NAME", "bos"}},
                                            Json{{"SPECODE", "TUP"}, {"TUP_BARKOD", ""}, {"STOCK_NAME", "barkodsuz"}},
                                            Json{{"SPECODE", "PERAKENDE"}, {"SPECODE2", "X9"}, {"STOCK_NAME", "yetim"}},
                                            Json{{"SPECODE", "TUP"}, {"TUP_BARKOD", "X1"}, {"STOCK_NAME", "x1"}},
                                            Json{{"SPECODE", "PERAKENDE"}, {"SPECODE2", "X1"}, {"STOCK_NAME", "bagli"}}};
        // Five lines go in and four come out. The cylinders keep their order, "bagli" moves below
        // x1 because its SPECODE2 is X1, and "yetim" points to X9, which no cylinder here has, so
        // it ends up last as a free item.
        const auto g = TupMuayenePage::gorunenSatirlar(satirlar);
        QStringList adlar;
        std::vector<T> turler;
        for (const auto &s : g) {
            adlar << QString::fromStdString(s.satir["STOCK_NAME"].get<std::string>());
            turler.push_back(s.tur);
        }
        // "0000" names the cylinder without a barcode, so that line shows nowhere.
        QCOMPARE(adlar, (QStringList{"barkodsuz", "x1", "bagli", "yetim"}));
        QCOMPARE(turler, (std::vector<T>{T::tup, T::tup, T::bagliPerakende, T::perakende}));
    }

    // A touch on the customer line opens the customer list; the card touched there is the
    // inspection's customer, shown on the line; the line's cross clears it again.
    void cariSatirinaDokunulunca()
    {
        // The list hands back the stored card row.
        const Rows kartlar = SunucuMakinesi::select("SELECT * FROM M_CLCARD WHERE LOGICALREF = 501");
        QCOMPARE(kartlar.size(), size_t(1));
        const Json satir = kartlar.front();
        QCOMPARE(satir["LOGICALREF"], Json(501));
        QevTestDialogService dialogs;
        auto *p = ac(1);
        // The touch opens the list at once, so the answer must already be waiting.
        dialogs.cevapla(satir);
        QTest::mouseClick(p->cariSatiri(), Qt::LeftButton, {}, p->cariSatiri()->rect().center());
        // The choice arrives after the click returns, hence the retry. A missing LOGICALREF reads
        // as -1, the same value a cleared customer has.
        QTRY_COMPARE(p->cari().getInt("LOGICALREF").value_or(-1), qint64(501));
        const auto sayfalar = dialogs.cagrilar(QStringLiteral("page"));
        QCOMPARE(sayfalar.size(), size_t(1));
        QCOMPARE(sayfalar[0].baslik, QStringLiteral("MusteriListePage"));
        QCOMPARE(p->cariSatiri()->valueText(), QStringLiteral("Kaya Market"));
        QVERIFY(p->cariSatiri()->deleteButton()->isVisible());

        // Closed without a choice, the customer stays.
        dialogs.cevapla(Json());
        QTest::mouseClick(p->cariSatiri(), Qt::LeftButton, {}, p->cariSatiri()->rect().center());
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("page")).size(), size_t(2));
        // Lets the page handle the empty answer before the customer is compared. Without this the
        // check could pass simply because nothing had been processed yet.
        QCoreApplication::processEvents();
        QCOMPARE(p->cari().getInt("LOGICALREF").value_or(-1), qint64(501));

        QTest::mouseClick(p->cariSatiri()->deleteButton(), Qt::LeftButton);
        // No retry is needed here: the cross clears the customer within the click itself, back to
        // -1 and the prompt text.
        QCOMPARE(p->cari().getInt("LOGICALREF").value_or(-1), qint64(-1));
        QCOMPARE(p->cariSatiri()->valueText(), QStringLiteral("Cari seçmek için dokunun"));
    }

    // ---- Saving ---------------------------------------------------------------------------

    void kayitTestModu()
    {
        QevTestDialogService dialogs;
        auto *p = ac(2);
        tara(p, QStringLiteral("A1"));
        tara(p, QStringLiteral("A2"));
        tara(p, QStringLiteral("pPOMPA"));
        // A record entered for A1 (it has no period).
        Json kayit = TupMuayeneParametrePage::varsayilanKayit(kMuayeneSaati);
        kayit["KUNYE_KONTROLU"] = 1;
        dialogs.cevapla(kayit);
        // A1 gets a record of its own while A2 is left without one, so the save must send the
        // first as entered and fill in the second.
        QCoro::waitFor(p->parametreUygula(p->tupSatirlari()[0]));
        p->setCari(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        QCOMPARE(p->cariSatiri()->valueText(), QStringLiteral("Kaya Market"));
        m.sv->setDefault(kMuayeneKaydet, muayeneKayitCevabi("EklenenKayitlar"));
        // The three answers are used up in the order the questions come: continue, print the
        // document, print labels. The list of alerts at the end of this test fixes that order.
        dialogs.cevapla(true);  // continue
        dialogs.cevapla(false); // no document print
        dialogs.cevapla(false); // no labels
        QCoro::waitFor(p->kaydet());

        QCOMPARE(p->cari().getText("SPECODE5").value_or(""), std::string("TEST"));
        const auto kampanya = m.sv->requestsTo(QStringLiteral("/api/Kampanya/UygulanacakKampanyaDetaylari"));
        // This check carries the next one: indexOf gives -1 for a path that is missing, and -1
        // would count as "before the save".
        QVERIFY(!kampanya.isEmpty());
        QStringList yollar;
        for (const RestRequest &r : m.sv->requests())
            yollar << r.pathText();
        QVERIFY(yollar.indexOf(QStringLiteral("/api/Kampanya/UygulanacakKampanyaDetaylari")) < yollar.indexOf(kMuayeneKaydet));
        const auto istekler = m.sv->requestsTo(kMuayeneKaydet);
        QCOMPARE(istekler.size(), 1);
        const Json belgeler = SunucuMakinesi::alanJson(istekler[0], QStringLiteral("eklenecek_siparisler"));
        QCOMPARE(belgeler.size(), size_t(1));
        const Json &baslik = belgeler[0]["ORDER_FICHE"];
        QCOMPARE(baslik["PK_ID"], Json(-75));
        QCOMPARE(baslik["M_TYPE"], Json(2));
        QCOMPARE(baslik["TRCODE"], Json(8));
        QCOMPARE(baslik["CLIENTREF"], Json(501));
        QVERIFY(!baslik["GUID"].get<std::string>().empty());
        const Json &d = belgeler[0]["ORDER_DETAILS"];
        QCOMPARE(d.size(), size_t(3));
        for (size_t i = 0; i < 3; ++i) {
            // The sent lines are numbered afresh from 1 (index 0 gives 1, index 2 gives 3), and
            // ORDFICHEREF repeats the header's PK_ID of -75 to tie them to it.
            QCOMPARE(d[i]["PK_ID"], Json(qint64(i + 1)));
            QCOMPARE(d[i]["ORDFICHEREF"], Json(-75));
        }
        int tupler = 0;
        for (const Json &s : d) {
            // A record is expected on the item line too, although the item had none in the working
            // list; the save supplies it.
            const Json k = Json::parse(s["MUAYENE_JSON"].get<std::string>());
            if (s["SPECODE"] == Json("TUP")) {
                ++tupler;
                QCOMPARE(s["PRICE"], Json(0.0));
                QCOMPARE(s["TUP_HAREKET_TUR_ID"], Json(102));
                // On the test page the cylinders carry ISLEM 2, while the item line carries 1.
                QCOMPARE(k["ISLEM"], Json(2));
                if (s["TUP_BARKOD"] == Json("A1")) {
                    // A1's entered record goes out without a TEST_TARIHI_PERIYOT, so the save does
                    // not add one to it. A2 gets the default record with the period 10.0 and the
                    // fixed clock's time.
                    QCOMPARE(k["KUNYE_KONTROLU"], Json(1));
                    QVERIFY(!k.contains("TEST_TARIHI_PERIYOT"));
                } else {
                    QCOMPARE(k["TEST_TARIHI_PERIYOT"], Json(10.0));
                    QCOMPARE(k["ISLEM_TARIHI"], Json("2026-03-02 09:30:12.345"));
                }
            } else {
                QCOMPARE(k["ISLEM"], Json(1));
            }
        }
        // Guards the loop above: without cylinder lines its checks would be skipped and the test
        // would pass for nothing.
        QCOMPARE(tupler, 2);
        // A booked document leaves the working list empty and nothing pending, while the chosen
        // customer stays for the next one.
        QCOMPARE(muayeneSatirlari().size(), size_t(0));
        QVERIFY(QevLocalStorage().getLocalStorage(QString::fromLatin1(TupMuayenePage::bekleyenAnahtari)).isEmpty());
        QCOMPARE(p->cari().getInt("LOGICALREF"), std::optional<qint64>(501));
        QStringList sorular;
        for (const auto &c : dialogs.cagrilar(QStringLiteral("alert")))
            sorular << c.metin;
        QCOMPARE(sorular, (QStringList{"Devam etmek istiyor musunuz?", "Belge yazdırmak ister misiniz?",
                                       "Barkod yazdırmak ister misiniz?"}));
    }

    // Each kind of reply to a save, through the real client: a booking empties what it
    // carried; a refusal (any answer the server gave) drops the document and shows the
    // server's word; only an answer that never came, or a success that names nothing,
    // keeps the document, which the next press sends again (same GUID) after saying so,
    // while a line added meanwhile stays for the next document.
    void kayitCevaplari_data()
    {
        QTest::addColumn<QString>("tur");
        // "tutulur" tells whether the document must still be pending after the first press, and
        // "kalanSatir" how many working lines are left. Lines can remain without a pending
        // document: that is a refusal, where the user may save the list again.
        QTest::addColumn<bool>("tutulur");
        QTest::addColumn<int>("kalanSatir");
        QTest::addColumn<QString>("uyari");
        const QString hata = QString::fromUtf8("Bir Hata Oluştu");
        const QString bekler = hata + QString::fromUtf8("\nSunucudan yanıt alınamadı; belge bir sonraki kayıtta yeniden gönderilecek.");
        QTest::newRow("eklendi") << "eklendi" << false << 0 << QString();
        QTest::newRow("zaten var") << "varolan" << false << 0 << QString();
        // The overall code is a success here, yet the document is named in the list of refused
        // ones, and the list decides.
        QTest::newRow("listede reddedildi") << "eklenemeyen" << false << 1 << QString::fromUtf8("Cari hesap kilitli");
        QTest::newRow("kod 2") << "kod2" << false << 1 << QString::fromUtf8("Belge numarası kullanımda");
        QTest::newRow("kod 99") << "kod99" << false << 1 << QString::fromUtf8("ERP bağlantısı yok");
        QTest::newRow("mesajsız red") << "mesajsiz" << false << 1 << hata;
        // An error page with status 502 is still an answer, so the document counts as refused and
        // is not kept for sending again.
        QTest::newRow("JSON değil") << "jsonDegil" << false << 1 << hata;
        QTest::newRow("zaman aşımı") << "zamanAsimi" << true << 1 << bekler;
        QTest::newRow("bağlantı koptu") << "koptu" << true << 1 << bekler;
        // A success without lists leaves open whether the document was booked, so it is treated
        // like a lost answer.
        QTest::newRow("listesiz başarı") << "listesiz" << true << 1 << bekler;
    }
    void kayitCevaplari()
    {
        QFETCH(QString, tur);
        QFETCH(bool, tutulur);
        QFETCH(int, kalanSatir);
        QFETCH(QString, uyari);
        const int oncekiSure = QevHttp::aktarimZamanAsimi();
        // The limit of 300 ms lies well below the 1500 ms delay of the "zamanAsimi" reply, so that
        // request times out quickly. The limit is shared by the whole process; the guard puts it
        // back even when a failed check leaves the test early.
        QevHttp::setAktarimZamanAsimi(300);
        auto geriAl = qScopeGuard([oncekiSure] { QevHttp::setAktarimZamanAsimi(oncekiSure); });
        QevTestDialogService dialogs;
        auto *p = ac(1);
        tara(p, QStringLiteral("A1"));
        p->setCari(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        RestReply cevap = muayeneKayitCevabi("EklenenKayitlar");
        if (tur == "varolan")
            cevap = muayeneKayitCevabi("VarOlanKay\xc4\xb1tlar");
        else if (tur == "eklenemeyen") {
            // The top-level message is empty and the order part has a null result, so the text for
            // the user must be dug out of the invoice part's RestSonuc.
            Json j{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", nullptr},
                   {"SonucJSON2", {{"EklenenKayitlar", Json::array()}, {"VarOlanKay\xc4\xb1tlar", Json::array()},
                                   {"EklenemeyenKayitlar", {-75}}}},
                   {"SonucEx", {{"SiparisIslemleri", {{"RestSonuc", nullptr}}},
                                {"FaturaIslemleri", {{"RestSonuc", {{{"Sonuc", 3}, {"SonucMesaji", "Cari hesap kilitli"}}}}}}}}};
            cevap = RestReply::json(j);
        } else if (tur == "kod2")
            cevap = RestReply::json(Json{{"Sonuc", 2}, {"SonucMesaji", "Belge numarası kullanımda"}});
        else if (tur == "kod99")
            cevap = RestReply::json(Json{{"Sonuc", 99}, {"SonucMesaji", "ERP bağlantısı yok"}});
        else if (tur == "mesajsiz")
            cevap = RestReply::json(Json{{"Sonuc", 5}, {"SonucMesaji", ""}});
        else if (tur == "jsonDegil")
            cevap = RestReply::text(QStringLiteral("<html>Bakımda</html>"), 502);
        else if (tur == "zamanAsimi")
            cevap = muayeneKayitCevabi("EklenenKayitlar").after(std::chrono::milliseconds(1500));
        else if (tur == "koptu")
            cevap = RestReply::dropped();
        else if (tur == "listesiz")
            cevap = RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""}});
        m.sv->setDefault(kMuayeneKaydet, cevap);
        auto *kaydetButonu = p->findChild<QToolButton *>(QStringLiteral("kaydetButonu"));
        QVERIFY(kaydetButonu);
        // Presses the real button and waits until the save has ended. The 5 seconds leave ample
        // room above the 300 ms limit for a save that first has to time out.
        auto bas = [&] {
            QTest::mouseClick(kaydetButonu, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!p->kaydediliyor(), 5000);
        };
        dialogs.cevapla(true);  // continue
        dialogs.cevapla(false); // no document print
        dialogs.cevapla(false); // no labels
        bas();
        // After a booking the last alert is the label question. In the other cases the warning
        // must come last, so no printing is offered for a document that was not booked.
        const QString son = dialogs.cagrilar(QStringLiteral("alert")).back().metin;
        if (uyari.isEmpty())
            QCOMPARE(son, QString::fromUtf8("Barkod yazdırmak ister misiniz?"));
        else
            QCOMPARE(son, uyari);
        QCOMPARE(int(muayeneSatirlari().size()), kalanSatir);
        const bool tutuldu = !QevLocalStorage().getLocalStorage(QString::fromLatin1(TupMuayenePage::bekleyenAnahtari)).isEmpty();
        QCOMPARE(tutuldu, tutulur);
        // The booked cases end here, since they leave no line to send again.
        if (kalanSatir == 0)
            return;
        // Clears the recorded calls, so that front() below means the first alert of the second
        // press.
        dialogs.temizle();

        // The next press: a line added meanwhile, the server books what it gets.
        tara(p, QStringLiteral("C1"));
        m.sv->setDefault(kMuayeneKaydet, muayeneKayitCevabi("EklenenKayitlar"));
        // Taken before the second press, to compare the two sends. It must not be empty, because
        // its first request is read below.
        const auto onceki = m.sv->requestsTo(kMuayeneKaydet);
        QVERIFY(!onceki.isEmpty());
        auto guid = [](const RestRequest &r) {
            return SunucuMakinesi::alanJson(r, QStringLiteral("eklenecek_siparisler"))[0]["ORDER_FICHE"]["GUID"];
        };
        // The first question differs: with a pending document the page tells that it is sending it
        // again, otherwise it asks whether to continue.
        if (tutulur)
            dialogs.cevapla(false); // the notice
        else
            dialogs.cevapla(true); // continue
        dialogs.cevapla(false);
        dialogs.cevapla(false);
        bas();
        const auto istekler = m.sv->requestsTo(kMuayeneKaydet);
        QVERIFY(istekler.size() > onceki.size());
        const Json belge = SunucuMakinesi::alanJson(istekler.back(), QStringLiteral("eklenecek_siparisler"));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).front().metin,
                 tutulur ? QString::fromUtf8("Yanıtı alınamayan önceki muayene belgesi yeniden gönderiliyor; ekrandaki liste bu "
                                             "gönderimden sonra kaydedilebilir.")
                         : QString::fromUtf8("Devam etmek istiyor musunuz?"));
        // The same GUID must come back exactly when the document was kept, which lets the server
        // recognise a document it has already booked. After a refusal a new document with a new
        // GUID goes out.
        QCOMPARE(guid(istekler.back()) == guid(onceki.front()), tutulur);
        QVERIFY(QevLocalStorage().getLocalStorage(QString::fromLatin1(TupMuayenePage::bekleyenAnahtari)).isEmpty());
        Rows kalan = muayeneSatirlari();
        if (tutulur) {
            // The old document as it was sent; the new line waits for the next save.
            QCOMPARE(belge[0]["ORDER_DETAILS"].size(), size_t(1));
            QCOMPARE(belge[0]["ORDER_DETAILS"][0]["TUP_BARKOD"], Json("A1"));
            QCOMPARE(kalan.size(), size_t(1));
            QCOMPARE(kalan[0]["TUP_BARKOD"], Json("C1"));
        } else {
            // The refused document is gone: the list as it now stands goes, both lines.
            QCOMPARE(belge[0]["ORDER_DETAILS"].size(), size_t(2));
            QCOMPARE(kalan.size(), size_t(0));
        }
    }

    // Goes through the reasons a save stops early: an empty list, no customer, the answer "No" and
    // a save already running.
    void kayitHatalari()
    {
        QevTestDialogService dialogs;
        auto *p = ac(1);
        QCoro::waitFor(p->kaydet());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("Kaydetmek için lütfen kalem ekleyin."));
        tara(p, QStringLiteral("A1"));
        dialogs.cevapla(true);
        QCoro::waitFor(p->kaydet());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("Kaydetmek için Müşteri seçiniz."));
        // "No" stops without a message.
        p->setCari(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        // Exactly one more alert may come, the question itself. The request count below shows that
        // nothing has been sent by any of the attempts so far.
        const size_t once = dialogs.cagrilar(QStringLiteral("alert")).size();
        dialogs.cevapla(false);
        QCoro::waitFor(p->kaydet());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), once + 1);
        QCOMPARE(m.sv->requestsTo(kMuayeneKaydet).size(), 0);
        // A second press while one runs does nothing.
        m.sv->setDefault(kMuayeneKaydet, muayeneKayitCevabi("EklenenKayitlar").after(std::chrono::milliseconds(300)));
        dialogs.cevapla(true);
        auto ilk = p->kaydet();
        // The reply is held back for 300 ms, so the first save is surely still running when the
        // second is called. Without this wait the two might not overlap and the test would prove
        // nothing.
        QTRY_VERIFY(p->kaydediliyor());
        QCoro::waitFor(p->kaydet());
        QTRY_VERIFY(ilk.isReady());
        QCOMPARE(m.sv->requestsTo(kMuayeneKaydet).size(), 1);
    }

    // ---- Printing -------------------------------------------------------------------------

    void yazdirma_data()
    {
        QTest::addColumn<int>("islem");
        QTest::newRow("muayene") << 1;
        QTest::newRow("test") << 2;
    }
    void yazdirma()
    {
        QFETCH(int, islem);
        QevTestDialogService dialogs;
        const CihazPortlariniBirak portlar;
        auto cift = cihazCiftesi({QevWebSocket::Kanal::Yazici});
        DeviceDouble &yazici = *cift;
        QVERIFY(yazici.isListening());
        auto *p = ac(islem);
        tara(p, QStringLiteral("A1"));
        tara(p, QStringLiteral("A2"));
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("belgeYazdirButonu"))), QString());
        // The frame travels over a socket, so it arrives some time after the press.
        QTRY_COMPARE(yazici.framesOn(QStringLiteral("/yazici")).size(), 1);
        const Json mesaj = Json::parse(yazici.framesOn(QStringLiteral("/yazici"))[0].text.toStdString());
        // The message code follows the page's mode: 110 for an inspection, 111 for a test.
        QCOMPARE(mesaj["ISLEM"], Json(109 + islem));
        QCOMPARE(mesaj["DATA"]["SIPARIS_DETAYLARI"].size(), size_t(2));

        m.sv->setDefault(kMuayeneEtiket, zarf(1, Json::array({muayeneKarti(1, "A1"), muayeneKarti(2, "A2")})));
        // Must stand ready before the press, since the page opens the label screen once the cards
        // have been fetched.
        SahteSayfa etiket(QStringLiteral("BarkodYazdirPage"));
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("barkodYazdirButonu"))), QString());
        QTRY_VERIFY(!etiket.argumanlar->empty());
        const auto r = m.sv->requestsTo(kMuayeneEtiket);
        // Both serials go out in one request and not in one request per cylinder.
        QCOMPARE(r.size(), 1);
        QCOMPARE(SunucuMakinesi::alanJson(r[0], QStringLiteral("seriNoListesi")), Json::array({"A1", "A2"}));
        QCOMPARE(r[0].field(QStringLiteral("aktif")), QStringLiteral("1"));
        QCOMPARE(etiket.argumanlar->back()["kartlar"].size(), size_t(2));
        // A failed list: the page opens without cards.
        m.sv->setDefault(kMuayeneEtiket, zarf(99));
        QCoro::waitFor(p->barkodYazdir());
        // The argument is an empty array and neither null nor missing, so the label page can read
        // its size as usual.
        QCOMPARE(etiket.argumanlar->back()["kartlar"], Json::array());
    }

    // ---- Conversion and owner change ------------------------------------------------------

    void donusumIsi()
    {
        QevTestDialogService dialogs;
        // M1 lies in the user's own depot, so the refusal it meets can come from its state 9
        // alone. B1 is the opposite case: an ordinary state in the wrong depot.
        QVERIFY(kartlariYaz({muayeneKarti(6, "M1", 3, 9)}));
        auto *p = new TupKimlikKartiDonusumDegisimPage(TupKimlikKartiDonusumDegisimPageEnum::donusum);
        m.goster(p);
        QCOMPARE(p->baslik(), QString::fromUtf8("Tup Dönüşüm"));
        QCOMPARE(p->referansMetni()->text(), QString::fromUtf8("Seçmek için tıklayınız.."));
        // A job with a key of its own stays whole.
        QVERIFY(QCoro::waitFor(QevLocalStorage().setLocalStorageString(
            QStringLiteral("donusumDetayJson"), QStringLiteral(R"({"baska":7})"))));
        // Makes the page read the job again, since it was written to the store behind the page's
        // back.
        p->donusumDetayGetir();
        auto ekle = [&](const char *seri) {
            p->aramaMetni()->setText(QString::fromLatin1(seri));
            QCoro::waitFor(p->tupKimlikKartiAra());
        };
        ekle("M1");
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin,
                 QString::fromUtf8("Müşterideki tüplere bu işlemi uygulayamazsınız."));
        ekle("B1");
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin,
                 QString::fromUtf8("Sadece deponuzda ki tüplere bu işlemi uygulayabilirsiniz."));
        ekle("A1");
        ekle("A1");
        ekle("A2");
        // Still the two alerts from M1 and B1: the second A1 was dropped silently.
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), size_t(2));
        QCOMPARE(p->kartlar().size(), size_t(2));
        Json is = *QevLocalStorage().getLocalStorageJson();
        // The foreign key has survived the writes made by the scans, so the page changes its own
        // parts of the job and does not write a new one over it.
        QCOMPARE(is["baska"], Json(7));
        QCOMPARE(is["detaylar"].size(), size_t(2));
        // A LOGICALREF of -1 marks that no target stock has been chosen yet.
        QCOMPARE(is["tupStok"]["LOGICALREF"], Json(-1));

        // No target stock: nothing goes, the job stays.
        dialogs.cevapla(true);
        QCoro::waitFor(p->donusturDegistir());
        // The question was answered with yes, so it is the missing target that stops the request.
        QCOMPARE(m.sv->requestsTo(QStringLiteral("/api/TupKimlikKarti/TupDonusumIslemi")).size(), 0);
        dialogs.cevapla(Json{{"LOGICALREF", 57}, {"NAME", "Azot 10 L"}});
        QCoro::waitFor(p->referansTupStokSec());
        QCOMPARE(p->referansMetni()->text(), QStringLiteral("Azot 10 L"));
        QCOMPARE((*QevLocalStorage().getLocalStorageJson())["tupStok"]["LOGICALREF"], Json(57));

        // The owner-change screen shows the same job.
        {
            // A second page on the same store: both screens share one job, so cards gathered on
            // one also appear on the other. It lives in this block and is gone before p goes on.
            TupKimlikKartiDonusumDegisimPage d(TupKimlikKartiDonusumDegisimPageEnum::degisim);
            QCOMPARE(d.kartlar().size(), size_t(2));
            QCOMPARE(d.baslik(), QString::fromUtf8("Tup Değişim"));
        }

        // "No", then a failure: the job stays; success empties the list and removes it.
        dialogs.cevapla(false);
        QCoro::waitFor(p->donusturDegistir());
        const QString yol = QStringLiteral("/api/TupKimlikKarti/TupDonusumIslemi");
        QCOMPARE(m.sv->requestsTo(yol).size(), 0);
        m.sv->setDefault(yol, zarf(99));
        dialogs.cevapla(true);
        QCoro::waitFor(p->donusturDegistir());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().metin, QStringLiteral("Bir hata oluştu"));
        // After the failure both cards are still in the store, so the user can simply try again.
        QCOMPARE(QevLocalStorage().getLocalStorageJson()->value("detaylar", Json()).size(), size_t(2));
        m.sv->setDefault(yol, zarf(1));
        dialogs.cevapla(true);
        QCoro::waitFor(p->donusturDegistir());
        const auto istekler = m.sv->requestsTo(yol);
        QCOMPARE(istekler.size(), 2);
        // In a conversion both fields carry the target stock's number, although the second is
        // named after an owner.
        QCOMPARE(istekler[1].field(QStringLiteral("tup_stok_id")), QStringLiteral("57"));
        QCOMPARE(istekler[1].field(QStringLiteral("tupSahibiId")), QStringLiteral("57"));
        const Json kartlar = SunucuMakinesi::alanJson(istekler[1], QStringLiteral("tkk_listesi"));
        QCOMPARE(kartlar.size(), size_t(2));
        // The cards are sent in the order they were scanned.
        QCOMPARE(kartlar[0]["SERI_NO"], Json("A1"));
        const auto not_ = dialogs.cagrilar(QStringLiteral("snackBar")).back();
        QCOMPARE(not_.baslik, QStringLiteral("Bilgi"));
        QCOMPARE(not_.metin, QString::fromUtf8("İşlem başarılı"));
        QCOMPARE(not_.sure, 1000);
        QCOMPARE(p->kartlar().size(), size_t(0));
        QVERIFY(QevLocalStorage().getLocalStorage(QStringLiteral("donusumDetayJson")).isEmpty());
        // Success removes the stored job, but the page keeps the chosen target for the next batch.
        QCOMPARE(p->tupStok()["LOGICALREF"], Json(57));
        QStringList sorular;
        for (const auto &c : dialogs.cagrilar(QStringLiteral("alert")))
            if (c.metin.startsWith(QString::fromUtf8("İşlemi")))
                sorular << c.baslik;
        // Four calls, four questions: without a target, answered "No", failed and succeeded. The
        // first one counts too, so the question comes before the check for a target. The text
        // filter leaves out the two refusals from the scans.
        QCOMPARE(sorular.size(), 4);
        QCOMPARE(sorular[0], QString::fromUtf8("Uyarı"));
    }

    // The same page and button in the other mode: the target is now a customer, and the request
    // goes to a different path.
    void sahipDegisimi()
    {
        QevTestDialogService dialogs;
        auto *p = new TupKimlikKartiDonusumDegisimPage(TupKimlikKartiDonusumDegisimPageEnum::degisim);
        m.goster(p);
        p->aramaMetni()->setText(QStringLiteral("A1"));
        QCoro::waitFor(p->tupKimlikKartiAra());
        dialogs.cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        QCoro::waitFor(p->referansTupSahibiSec());
        QCOMPARE(p->referansMetni()->text(), QStringLiteral("Kaya Market"));
        const QString yol = QStringLiteral("/api/TupKimlikKarti/TupSahibiDegistir");
        m.sv->setDefault(yol, zarf(1));
        dialogs.cevapla(true);
        QCoro::waitFor(p->donusturDegistir());
        const auto r = m.sv->requestsTo(yol);
        QCOMPARE(r.size(), 1);
        // Here the field holds the chosen customer's LOGICALREF, unlike in a conversion, where it
        // repeats the stock's number.
        QCOMPARE(r[0].field(QStringLiteral("tupSahibiId")), QStringLiteral("501"));
        // Removing a card is stored at once.
        p->aramaMetni()->setText(QStringLiteral("A2"));
        QCoro::waitFor(p->tupKimlikKartiAra());
        // The successful change above has emptied the list, so A2 is the one card and stands at
        // index 0. The store is then read directly, to show that the removal did not stay on the
        // page alone.
        QCoro::waitFor(p->detayCikar(0));
        QCOMPARE(QevLocalStorage().getLocalStorageJson()->value("detaylar", Json()).size(), size_t(0));
    }
};

// Makes the class known to the test runner. As the Q_OBJECT class is defined in this source file,
// the moc include has to follow it.
QEV_TEST_CLASS(TupMuayeneTest)
#include "tupmuayenetest.moc"
