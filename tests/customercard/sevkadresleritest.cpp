/*
 * Fills the address table with five rows, opens the list or the form on it and follows each action
 * to the table, the REST double, the recorded dialogs or the recorded map searches. The list reads
 * the local table, while the form sends its address to the server and afterwards replaces the
 * table with what the server lists. Rows must therefore be stored before a page is opened. Row
 * numbers in the tests refer to the addresses the list shows, not to all that are stored.
 */
#include "customercardfixture.h"
#include "kayitliharita.h"
#include "ui/qwsayfatablosu.h"
#include "pages/musteri/cari_kart/musterisevkadresiekleguncellepage.h"
#include "pages/musteri/cari_kart/musterisevkadresleripage.h"
#include "qevtestdialogservice.h"
#include "ui/qwdialogs.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace kartTesti;

namespace {

// The code is made from the reference, so 801 gives "K801". An empty addr1 makes the address that
// cannot be searched on the map.
Json adres(qint64 ref, qint64 cari, const char *ad, int aktif, const char *addr1 = "Cadde 1")
{
    return Json{{"LOGICALREF", ref}, {"CLIENTREF", cari}, {"CODE", "K" + std::to_string(ref)}, {"NAME", ad},
                {"ADDR1", addr1},    {"ADDR2", "Mahalle"}, {"TOWN", "Çankaya"},         {"CITY", "Ankara"},
                {"ACTIVE", aktif}};
}

// Its own street and town differ from those of the address rows, so the map test would notice if
// the customer's address were used instead of the row's.
const Json kMusteri{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}, {"ADDR1", "Müşteri Caddesi"},
                    {"TOWN", "Yenimahalle"}, {"CITY", "Ankara"}};

// Keeps the order of the page, so comparisons check the sorting as well as the content.
QStringList adlar(const MusteriSevkAdresleriPage *p)
{
    QStringList l;
    for (const Json &a : p->adresler())
        l << QevAlan::duzMetin(a, "NAME");
    return l;
}

} // namespace

// The shipping addresses of a customer read from a real table, and the address form
// saving to the REST double: what is listed and searched, the picker and the editor
// modes, the map search and the save with its refusals.
class SevkAdresleriTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // Shared with the platform registry: the page calls it there, and the test reads the recorded
    // searches here.
    std::shared_ptr<KayitliHarita> harita;

    // Mode 2 makes the list a picker; the tests use 1 for the editor.
    MusteriSevkAdresleriPage *liste(int mod)
    {
        auto *p = MusteriSevkAdresleriPage::argumanlardan(Json{{"cari", kMusteri}, {"mod", mod}});
        o.goster(p);
        return p;
    }
    // The old search text is selected first so that typing replaces it, and Return submits it.
    void ara(MusteriSevkAdresleriPage *p, const QString &metin)
    {
        QLineEdit *e = p->aramaCubugu()->field()->lineEdit();
        e->selectAll();
        yaz(e, metin);
        QTest::keyClick(e, Qt::Key_Return);
    }

private Q_SLOTS:
    // Of the five rows, 803 has ACTIVE 1 and 804 belongs to another customer. The list for
    // customer 501 thus shows 801, 802 and 805 at positions 0, 1 and 2.
    void init()
    {
        QVERIFY(hazirla(o));
        harita = std::make_shared<KayitliHarita>();
        Platform::install<MapLauncher>(harita);
        for (const Json &a : {adres(801, 501, "Merkez Depo", 0), adres(802, 501, "Ümitköy Şube", 0),
                              adres(803, 501, "Eski Depo", 1), adres(804, 503, "Başka Depo", 0),
                              adres(805, 501, "O'Brien Depo", 0, "")})
            QVERIFY(satirEkle("M_SHIPINFO", a));
    }
    // The launcher is installed for the whole process, so the desktop one is put back for the
    // tests that follow.
    void cleanup()
    {
        Platform::install<MapLauncher>(MapLauncher::desktopDefault());
        o.kapat();
    }

    void listsTheCustomersActiveAddresses_data()
    {
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("all") << "" << QStringList{"Merkez Depo", "Ümitköy Şube", "O'Brien Depo"};
        QTest::newRow("depo") << "Depo" << QStringList{"Merkez Depo", "O'Brien Depo"};
        // The quote must reach the query as data; pasted into the SQL text it would end the string
        // early and break the statement.
        QTest::newRow("a quote stays text") << "O'B" << QStringList{"O'Brien Depo"};
        QTest::newRow("none") << "yok" << QStringList{};
    }
    void listsTheCustomersActiveAddresses()
    {
        QFETCH(QString, aranan);
        QFETCH(QStringList, beklenen);
        auto *p = liste(1);
        if (!aranan.isEmpty())
            ara(p, aranan);
        QCOMPARE(adlar(p), beklenen);
        // An empty result is not a failure: no status text may appear, in contrast to the
        // unreadable table.
        QVERIFY(!p->durumMetni());
        if (!beklenen.isEmpty())
            QCOMPARE(p->satir(0)->findChild<QLabel *>(QStringLiteral("adres1"))->text(),
                     QevAlan::duzMetin(p->adresler()[0], "ADDR1"));
    }

    void unreadableTableShowsTheFailure()
    {
        // The table must go before the page opens, as the list is read on opening.
        QVERIFY(QevSqlite::exec("DROP TABLE M_SHIPINFO"));
        auto *p = liste(1);
        QVERIFY(p->durumMetni());
        QCOMPARE(p->durumMetni()->text(), Static::getLangData("servise_baglanilamadi"));
    }

    // Mode 2 is a picker: a tap returns the row. "+" opens the empty form in every mode.
    void pickerModeReturnsTheTappedRow()
    {
        auto *kok = new QWidget;
        o.goster(kok);
        auto *p = MusteriSevkAdresleriPage::argumanlardan(Json{{"cari", kMusteri}, {"mod", 2}});
        QwDialogs dialogs;
        // The result is kept as a pending task: the modal stays open while the test works in it,
        // and the chosen row is collected at the end.
        auto modal = dialogs.showPageInModal(kok, p);
        QTRY_VERIFY(p->isVisible());
        QTest::mouseClick(p->ekleButonu(), Qt::LeftButton);
        MusteriSevkAdresiEkleGuncellePage *f = nullptr;
        QTRY_VERIFY((f = acikModal<MusteriSevkAdresiEkleGuncellePage>(kok)));
        QVERIFY(f->adres()->isNull("CODE"));
        // Closing the form must leave the picker open underneath, since a row is tapped in it
        // next.
        QwModalRoute::of(f)->kapatDisari();
        QTRY_VERIFY(!acikModal<MusteriSevkAdresiEkleGuncellePage>(kok));

        QTest::mouseClick(p->satir(1), Qt::LeftButton);
        // Runs the task until the modal has closed and gives back the tapped row. Position 1 is
        // the address 802.
        const Json secilen = calistir(std::move(modal));
        QCOMPARE(secilen["LOGICALREF"], Json(802));
        QCOMPARE(secilen["NAME"], Json("Ümitköy Şube"));
    }

    // Other modes: a tap opens the form filled with the address; the list is read again
    // when the form closes.
    void editorModeOpensTheFormAndRedraws()
    {
        auto *p = liste(1);
        QTest::mouseClick(p->satir(0), Qt::LeftButton);
        MusteriSevkAdresiEkleGuncellePage *f = nullptr;
        QTRY_VERIFY((f = acikModal<MusteriSevkAdresiEkleGuncellePage>(p)));
        QCOMPARE(f->alan(QStringLiteral("NAME"))->lineEdit()->text(), QStringLiteral("Merkez Depo"));
        QCOMPARE(f->alan(QStringLiteral("CITY"))->lineEdit()->text(), QStringLiteral("Ankara"));
        // Changes the row behind the open form, so the new name can appear in the list only if the
        // table is read again.
        QVERIFY(QevSqlite::exec("UPDATE M_SHIPINFO SET NAME = ? WHERE LOGICALREF = 801", {Json("Yeni Ad")}));
        QwModalRoute::of(f)->kapatDisari();
        QTRY_COMPARE(adlar(p).value(0), QStringLiteral("Yeni Ad"));
    }

    void mapSearchesTheAddress()
    {
        auto *p = liste(1);
        QTest::mouseClick(p->haritaButonu(0), Qt::LeftButton);
        // The search text joins ADDR1, ADDR2, TOWN and CITY of the row with spaces.
        QCOMPARE(harita->acilan, QStringList{QStringLiteral("?Cadde 1 Mahalle Çankaya Ankara")});
        QCOMPARE(p->cari(), kMusteri);
        // An address without ADDR1 opens nothing.
        QTest::mouseClick(p->haritaButonu(2), Qt::LeftButton);
        QCOMPARE(harita->acilan.size(), 1);
    }

    void newAddressIsSavedAndTheTableReplaced()
    {
        QevTestDialogService dialoglar;
        o.sv->setDefault("/api/Musteri/SevkadresiEkleGuncelle", zarf(1));
        // The server's list holds one address that is not among the five stored, so a replaced
        // table can be told from an extended one.
        o.sv->setDefault("/api/DigerIslemler/SevkAdresleri",
                         zarf(1, Json::array({adres(901, 501, "Sunucudaki Adres", 0)})));
        auto kart = M_CLCARD::fromJson(kMusteri);
        QVERIFY(kart);
        auto *f = new MusteriSevkAdresiEkleGuncellePage(nullptr, *kart);
        o.goster(f);
        // Code or description missing: the notice, nothing sent.
        yaz(f->alan(QStringLiteral("NAME"))->lineEdit(), QStringLiteral("Yeni Depo"));
        QTest::mouseClick(f->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(dialoglar.cagrilar("snackBar").size(), size_t(1));
        const auto uyari = dialoglar.cagrilar("snackBar")[0];
        QCOMPARE(uyari.baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyari.metin, QStringLiteral("Lütfen Eksik Alanları Doldurunuz."));
        QCOMPARE(uyari.sure, 1000);
        QCOMPARE(o.sv->requestsTo("/api/Musteri/SevkadresiEkleGuncelle").size(), 0);

        yaz(f->alan(QStringLiteral("CODE"))->lineEdit(), QStringLiteral("D2"));
        yaz(f->alan(QStringLiteral("POSTCODE"))->lineEdit(), QStringLiteral("06100"));
        QTest::mouseClick(f->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(o.sv->requestsTo("/api/DigerIslemler/SevkAdresleri").size(), 1);
        const RestRequest r = o.sv->requestsTo("/api/Musteri/SevkadresiEkleGuncelle").value(0);
        QCOMPARE(r.fieldNames(), QStringList{QStringLiteral("adresJson")});
        const Json gonderilen = formJson(r, "adresJson");
        // The whole record is sent, including the columns nobody filled in.
        QCOMPARE(gonderilen.size(), size_t(30));
        QCOMPARE(gonderilen["LOGICALREF"], Json(0));
        // The customer reference comes from the card given to the form; the user does not enter
        // it.
        QCOMPARE(gonderilen["CLIENTREF"], Json(501));
        QCOMPARE(gonderilen["CODE"], Json("D2"));
        QCOMPARE(gonderilen["POSTCODE"], Json("06100"));
        QVERIFY(gonderilen["ACTIVE"].is_null());
        // The table is rewritten only after the download has been answered, hence the repeated
        // check. The count of 1 shows that the five old rows are gone.
        QTRY_COMPARE(satirSayisi("M_SHIPINFO"), 1);
        QCOMPARE(dialoglar.cagrilar("alert").size(), size_t(0));
    }

    void refusedSaveKeepsTheForm()
    {
        QevTestDialogService dialoglar;
        o.sv->setDefault("/api/Musteri/SevkadresiEkleGuncelle", zarf(2));
        auto kart = M_CLCARD::fromJson(kMusteri);
        auto kayit = M_SHIPINFO::fromJson(adres(802, 501, "Ümitköy Şube", 0));
        QVERIFY(kart && kayit);
        // The test keeps a share of the address to see that the typed title stays in it after the
        // refusal.
        auto ad = std::make_shared<M_SHIPINFO>(*kayit);
        auto *f = new MusteriSevkAdresiEkleGuncellePage(ad, *kart);
        o.goster(f);
        yaz(f->alan(QStringLiteral("TITLE"))->lineEdit(), QStringLiteral("Yeni Unvan"));
        QTest::mouseClick(f->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(dialoglar.cagrilar("alert").size(), size_t(1));
        QCOMPARE(dialoglar.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(formJson(o.sv->lastRequest(), "adresJson")["LOGICALREF"], Json(802));
        // A refused address save starts no download, unlike a refused card save, so the stored
        // rows stay as they were.
        QCOMPARE(o.sv->requestsTo("/api/DigerIslemler/SevkAdresleri").size(), 0);
        QCOMPARE(ad->get("TITLE"), Json("Yeni Unvan"));
        QVERIFY(f->isVisible());
        QCOMPARE(satirSayisi("M_SHIPINFO"), 5);
    }
};

QEV_TEST_CLASS(SevkAdresleriTest)
#include "sevkadresleritest.moc"
