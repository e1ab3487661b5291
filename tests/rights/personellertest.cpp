// The user list: its rows, the search, the picker, the actions (delete, edit, the pushed
// screens, the route that does nothing) and the cloud upload of every loaded user.
#include "business/bllservisbilgisi.h"
#include "basma.h"
#include "classes/qevgorev.h"
#include "classes/ortak.h"
#include "pages/yonetim/personel_yonetimi/personelekleguncellepage.h"
#include "pages/yonetim/personel_yonetimi/personellerpage.h"
#include "personelfixture.h"
#include "qevtestregistry.h"
#include "ui/qwsearchbar.h"
#include "ui/qwinputfield.h"
#include "ui/qwslidablelistview.h"

#include <QPushButton>
#include <QToolButton>

using namespace personeltest;

// Drives one PersonellerPage per test through its widgets and its public tasks, then compares
// three things with fixed expectations: the labels on the rows, the requests the test server
// received, and the recorded dialog calls. Most tests open the page with ac(), set the dialog's
// answer, act, and read the records back. The answer has to be set before the action, because the
// page asks while the action runs.
class PersonellerTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;
    // Set by ac(), or by the picker test itself, and reset in cleanup() so that no test reads the
    // page of the one before.
    PersonellerPage *page = nullptr;

    // Opens the page and returns once its first load is counted. Tests that watch for a reload
    // take this 1 as their base, so a second load during opening would upset them.
    void ac(int mod = 0)
    {
        page = new PersonellerPage(mod);
        t.sayfaAc(page);
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 1; }));
    }
    // Reads the names from the row widgets, not from the page's data, so the result is what a user
    // would see after a search.
    QStringList adlar() const
    {
        QStringList l;
        // There is no count to ask for: the loop ends at the first index where satir() gives null.
        // An empty name still counts as a row, as the third user shows.
        for (int i = 0; page->satir(i); ++i)
            l << etiket(page->satir(i), "ad");
        return l;
    }
    // Counts what reached the server at this path, which lets a test prove that a refused action
    // sent nothing.
    int istekSayisi(const char *p) const { return t.o.sv->requestsTo(yol(p)).size(); }

private Q_SLOTS:
    void init()
    {
        // If this fails, init() ends here and Qt Test does not run the test function, so the tests
        // need no check of their own for the environment.
        QVERIFY(t.ac());
        t.kayitliDialog();
    }
    // Qt Test runs this after each test function and after each data row, so no row inherits the
    // page or the answers of the one before.
    void cleanup()
    {
        t.kapat();
        page = nullptr;
    }

    void rowsShowCodesCashBoxDepotAndRightsType()
    {
        ac();
        QCOMPARE(adlar(), QStringList({"Elif Demir", "IŞIL Kaya", ""}));
        QCOMPARE(etiket(page->satir(0), "alt"), QStringLiteral("Y : A1  |  K : Merkez Kasa  |  D : Merkez Depo"));
        // An unknown cash box and depot show nothing after their letters.
        QCOMPARE(etiket(page->satir(1), "alt"), QStringLiteral("Y :   |  K :   |  D : Araç Deposu"));
        QCOMPARE(etiket(page->satir(2), "alt"), QStringLiteral("Y :   |  K : Araç Kasası  |  D : "));
        QCOMPARE(etiket(page->satir(0), "yetkiTuru"), QStringLiteral("Yönetici"));
        QCOMPARE(etiket(page->satir(1), "yetkiTuru"), QStringLiteral("Kullanıcı Tanımlı"));
        QCOMPARE(etiket(page->satir(2), "yetkiTuru"), QStringLiteral("Kullanıcı Tanımlı"));
        // The single button on the end side is the delete button that
        // deleteAsksThenPostsAndReloads presses by index 0.
        QCOMPARE(page->satir(0)->startButtons().size(), 5);
        QCOMPARE(page->satir(0)->endButtons().size(), 1);
        // A failed reload keeps the rows and says so once.
        t.o.sv->setDefault(yol("/Kullanici/PersonelListesi"), RestReply::dropped());
        // The checks below read the outcome without waiting, so calistir has to return after the
        // reload has finished.
        calistir(page->personelListesiMetod());
        QCOMPARE(adlar().size(), 3);
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QCOMPARE(t.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }

    // The column "bulunan" holds the names left on the screen, in row order.
    void searchLowerCasesBothSidesPlainly_data()
    {
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<QStringList>("bulunan");
        // An empty search brings back the whole list, including the user with an empty name.
        QTest::newRow("boş") << "" << QStringList{"Elif Demir", "IŞIL Kaya", ""};
        // The match may lie inside the name: "DEM" lowers to "dem", which stands in the middle of
        // "elif demir".
        QTest::newRow("büyük harf") << "DEM" << QStringList{"Elif Demir"};
        QTest::newRow("noktalı i") << "işil" << QStringList{"IŞIL Kaya"};
        // Turkish folding: the dot of the i does not matter ("IŞIL" lowers to "ışıl").
        QTest::newRow("noktasız ı") << "ışıl" << QStringList{"IŞIL Kaya"};
        // Capital dotted letters have to reach the same row as "işil" and "ışıl"; a plain
        // lower-casing of one side would miss one of these spellings.
        QTest::newRow("büyük İ") << "İŞİL" << QStringList{"IŞIL Kaya"};
    }
    void searchLowerCasesBothSidesPlainly()
    {
        QFETCH(QString, aranan);
        QFETCH(QStringList, bulunan);
        ac();
        yaz(page->aramaCubugu()->field(), aranan);
        // The search text is confirmed with Return, as a user would do it, before the rows are
        // read.
        QTest::keyClick(page->aramaCubugu()->field()->lineEdit(), Qt::Key_Return);
        QCOMPARE(adlar(), bulunan);
        // The search narrows the rows shown, not the rows loaded: with "DEM" one name is on the
        // screen while three stay in tumSatirlar(). The cloud upload relies on this.
        QCOMPARE(page->tumSatirlar().size(), size_t(3));
    }

    void pickerReturnsTheTappedRow()
    {
        // Mode 1 makes the list a picker. The helper ac() is not used, since the page must stand
        // in a modal whose handle receives the chosen row.
        page = new PersonellerPage(1);
        Acilan *a = t.modaldaAc(page);
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 1; }));
        // The click lands on the name label inside the row, so the row has to react to clicks on
        // its children too.
        QTest::mouseClick(page->satir(1)->child()->findChild<QLabel *>(QStringLiteral("ad")), Qt::LeftButton);
        QVERIFY(bekle([&] { return a->deger.has_value(); }));
        // The whole row comes back as JSON; index 1 is the user with ID 2.
        QCOMPARE((*a->deger)["ID"], Json(2));
    }

    // "silme" is the number of delete requests expected and "uyarilar" the alert texts in the
    // order they appear.
    void deleteAsksThenPostsAndReloads_data()
    {
        QTest::addColumn<int>("satir");
        QTest::addColumn<bool>("evet");
        QTest::addColumn<int>("silme");
        QTest::addColumn<QStringList>("uyarilar");
        QTest::newRow("evet") << 1 << true << 1 << QStringList{"Kaydı silmek istediğinize emin misiniz?"};
        QTest::newRow("hayır") << 1 << false << 0 << QStringList{"Kaydı silmek istediğinize emin misiniz?"};
        // Row 0 is the signed-in user. The question still comes first, and the refusal follows
        // after "evet", so two alerts appear and nothing is posted.
        QTest::newRow("kendisi") << 0 << true << 0
                                 << QStringList{"Kaydı silmek istediğinize emin misiniz?",
                                                "Giriş yaptığınız kullanıcıyı silemezsiniz!"};
    }
    void deleteAsksThenPostsAndReloads()
    {
        QFETCH(int, satir);
        QFETCH(bool, evet);
        QFETCH(int, silme);
        QFETCH(QStringList, uyarilar);
        ac();
        t.dialog->cevapla(evet);
        // Taken after opening and before the press, so that the wait below sees exactly one
        // further load.
        const int yuklemeler = page->yuklemeSayisi();
        // The end side is slid open first, as the delete button sits behind the row.
        page->satir(satir)->ac(QwSlidableListView::Taraf::Son);
        QCOMPARE(Basma::bas(page->satir(satir)->endButtons()[0]), QString());
        // After "evet" a reload is awaited, also for the signed-in user, where no delete was
        // posted. After "hayır" there is no event to wait for, so a short pause gives an unwanted
        // request time to show itself.
        if (evet)
            QVERIFY(bekle([&] { return page->yuklemeSayisi() == yuklemeler + 1; }));
        else
            QTest::qWait(100);
        QStringList gosterilen;
        for (const auto &c : t.cagrilar("alert"))
            gosterilen << c.metin;
        QCOMPARE(gosterilen, uyarilar);
        QCOMPARE(t.cagrilar("alert")[0].butonlar, QStringList({"evet", "hayir"}));
        QCOMPARE(istekSayisi("/Kullanici/PersonelSil"), silme);
        // The request carries the user's ID and not the row index: row 1 sends clientID=2.
        if (silme)
            QCOMPARE(alanlar(t.o.sv->requestsTo(yol("/Kullanici/PersonelSil"))[0]), QStringList{"clientID=2"});
    }

    // The form in a modal (a new user from the add button), the list reloaded after it;
    // the pushed screens get the row; the route does nothing.
    void actionsOpenTheirScreens()
    {
        // The pushed screens are replaced by recording pages under the same names, which keep the
        // arguments they were opened with. They must be registered before the page pushes them.
        t.sahteSayfa("PersonelCarileriPage");
        t.sahteSayfa("PlasiyerBazliMusterilerPage");
        t.sahteSayfa("PersonelYetkiPage");
        ac();
        QCOMPARE(Basma::bas(page->ekleButonu()), QString());
        // The load count goes from 1 to 2 because the list is read again once the form has closed.
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 2; }));
        QCOMPARE(t.cagrilar("page").size(), size_t(1));
        QCOMPARE(t.cagrilar("page")[0].baslik, QStringLiteral("PersonelEkleGuncellePage"));

        // The count over all paths is compared, so a request to an unexpected address would be
        // noticed as well.
        const int istekler = t.o.sv->requestCount();
        calistir(page->personelClick(personeller()[1], QStringLiteral("btnRota")));
        QCOMPARE(t.o.sv->requestCount(), istekler);

        // Waits for a page of this name under the navigator. If the time runs out it returns null,
        // which the QVERIFY after each call turns into a failure.
        auto ustSayfa = [&](const char *ad) -> SahteSayfa * {
            SahteSayfa *s = nullptr;
            bekle([&] { return (s = t.o.nav->findChild<SahteSayfa *>(QString::fromLatin1(ad))) != nullptr; });
            return s;
        };
        // Started without waiting for its end; what the test waits for is the pushed page
        // appearing.
        QevGorev::baslat(page->personelClick(personeller()[1], QStringLiteral("btnMusteriler")));
        SahteSayfa *m = ustSayfa("PersonelCarileriPage");
        QVERIFY(m);
        QCOMPARE(m->argumanlar["personel"]["ID"], Json(2));
        QevGorev::baslat(page->personelClick(personeller()[1], QStringLiteral("btnYetki")));
        SahteSayfa *y = ustSayfa("PersonelYetkiPage");
        QVERIFY(y);
        QCOMPARE(y->argumanlar["kullaniciID"], Json(2));
        QCOMPARE(y->argumanlar["kasalar"], kasalar());
        // Coming back from the pushed screens does not reload.
        QCOMPARE(page->yuklemeSayisi(), 2);
    }

    void cloudUploadSendsEveryLoadedUserEnciphered()
    {
        // A second service address makes the sent list longer than one entry; it is looked for
        // again as the last element of that list.
        QVERIFY(satirEkle("M_SERVICE_INFO", Json{{"Adres", "http://ikinci.example"}, {"ServisTanimi", "İkinci"}}));
        t.o.sv->setDefault(yol("/Kullanici/KullanicilariBulutaGonder"), zarf(1));
        ac();
        // The search leaves one row on the screen, yet three users must be sent: the upload takes
        // the loaded rows, not the shown ones.
        page->personelAra(QStringLiteral("elif"));
        QCOMPARE(page->gosterilenler().size(), size_t(1));
        t.dialog->cevapla(true);
        calistir(page->kullanicilariBulutaGonder());
        // The upload is run twice on purpose. If the first run had enciphered the page's own rows,
        // the second would encipher them again and the two forms below would differ.
        t.dialog->cevapla(true);
        calistir(page->kullanicilariBulutaGonder());
        const auto istekler = t.o.sv->requestsTo(yol("/Kullanici/KullanicilariBulutaGonder"));
        QCOMPARE(istekler.size(), 2);
        QCOMPARE(istekler[0].fieldNames(), QStringList({"servisAdresleri", "eklenecekKullanicilar"}));
        QCOMPARE(istekler[1].form, istekler[0].form);
        Ortak ortak;
        // This field is enciphered as a whole, so it is deciphered first and parsed afterwards.
        // The user list further down is the other way round: readable JSON in which the user name
        // and password are enciphered one by one.
        const Json servisler = Json::parse(ortak.sifrecoz(istekler[0].field("servisAdresleri")).toStdString());
        QCOMPARE(int(servisler.size()), satirSayisi("M_SERVICE_INFO"));
        QCOMPARE(servisler.back()["Adres"], Json("http://ikinci.example"));
        const Json gonderilen = Json::parse(istekler[0].field("eklenecekKullanicilar").toStdString());
        QCOMPARE(gonderilen.size(), size_t(3));
        for (size_t i = 0; i < 3; ++i) {
            QCOMPARE(ortak.sifrecoz(toQString(gonderilen[i]["SLSMAN_USERNAME"].get<std::string>())),
                     toQString(personeller()[i]["SLSMAN_USERNAME"].get<std::string>()));
            QCOMPARE(ortak.sifrecoz(toQString(gonderilen[i]["SLSMAN_PASSWORD"].get<std::string>())),
                     toQString(personeller()[i]["SLSMAN_PASSWORD"].get<std::string>()));
            QVERIFY(!istekler[0].field("eklenecekKullanicilar").contains(QStringLiteral("gizli")));
        }
        // The telephone from the property tree; none there (also "" and a broken tree) is empty.
        QCOMPARE(gonderilen[0]["TELNUMBER"], Json("05321112233"));
        QCOMPARE(gonderilen[1]["TELNUMBER"], Json(""));
        QCOMPARE(gonderilen[2]["TELNUMBER"], Json(""));
        // The rows of the screen stay as they were.
        QCOMPARE(page->tumSatirlar()[0]["SLSMAN_USERNAME"], Json("elif"));
        // Alert 0 is the question and alert 1 the result of the first upload; the second upload
        // adds its own pair behind them.
        QCOMPARE(t.cagrilar("alert")[0].baslik, QStringLiteral("Bilgi"));
        QCOMPARE(t.cagrilar("alert")[0].metin, QStringLiteral("Kullanıcılar buluta gönderilecektir. Onaylıyor musunuz?"));
        QCOMPARE(t.cagrilar("alert")[1].metin, QStringLiteral("İşlem başarıyla gerçekleşti!"));
        QCOMPARE(t.cagrilar("loading").size(), size_t(2));
    }

    void cloudUploadAnswers_data()
    {
        QTest::addColumn<bool>("evet");
        QTest::addColumn<RestReply>("cevap");
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<QString>("metin");
        // The title and text stay empty because no second alert is expected; the test skips their
        // comparison for this row.
        QTest::newRow("hayır") << false << zarf(1) << "" << "";
        // Result 1 alone is a success, but result 1 with a message is shown as a warning with the
        // server's own words.
        QTest::newRow("mesajlı") << true << zarf(1, nullptr, "Lisans sınırı") << "Uyarı" << "Lisans sınırı";
        QTest::newRow("2") << true << zarf(2) << "Uyarı" << "İşlem sırasında bir hata oluştu!";
        QTest::newRow("99") << true << zarf(99) << "Uyarı" << "İşlem sırasında bir hata oluştu!";
        // The status is 200 but the JSON breaks off after its key, so the answer cannot be parsed
        // and ends in the general error text.
        QTest::newRow("bozuk") << true << RestReply(200, "{\"Sonuc\":") << "Uyarı" << "İşlem sırasında bir hata oluştu!";
    }
    void cloudUploadAnswers()
    {
        QFETCH(bool, evet);
        QFETCH(RestReply, cevap);
        QFETCH(QString, baslik);
        QFETCH(QString, metin);
        t.o.sv->setDefault(yol("/Kullanici/KullanicilariBulutaGonder"), cevap);
        ac();
        t.dialog->cevapla(evet);
        calistir(page->kullanicilariBulutaGonder());
        QCOMPARE(istekSayisi("/Kullanici/KullanicilariBulutaGonder"), evet ? 1 : 0);
        const auto uyarilar = t.cagrilar("alert");
        // With "evet" there are two alerts, question and result; with "hayır" the question stands
        // alone.
        QCOMPARE(uyarilar.size(), size_t(evet ? 2 : 1));
        if (evet) {
            QCOMPARE(uyarilar[1].baslik, baslik);
            QCOMPARE(uyarilar[1].metin, metin);
            QCOMPARE(uyarilar[1].butonlar, QStringList({"tamam"}));
        }
        const auto yuklemeler = t.cagrilar("loading");
        // The busy indicator must be closed on the failing answers too. If none was opened the
        // condition holds as well, since all_of is true for an empty range.
        QVERIFY(std::all_of(yuklemeler.begin(), yuklemeler.end(), [](const auto &c) { return c.yukleniyor->kapandi(); }));
    }
};

// The class has Q_OBJECT inside a .cpp, so the generated .moc has to be included in this file,
// after the class.
QEV_TEST_CLASS(PersonellerTest)
#include "personellertest.moc"
