// The cylinder screens against the demo server as the sample company's manager: the
// module home from his page list and rights, the sample cards in the card list and the
// list of those due for test, the matchings with one corrected on the server, and the
// label page against a stand-in label service. The screens render to PNG into the folder
// of QEV_EKRAN_GORUNTUSU_DIZINI (else a temporary one).
#include "business/bllcarikart.h"
#include "basma.h"
#include "business/blldepo.h"
#include "business/bllmiktarbirimdetay.h"
#include "business/bllmiktarbirimdetay.h"
#include "business/bllsayfa.h"
#include "business/bllsbttuphareket.h"
#include "business/bllstokkarti.h"
#include "business/blltupkimlikkarti.h"
#include "classes/qevwebsocket.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "demosunucu.h"
#include "cihazkanallari.h"
#include "ekrangoruntusu.h"
#include "pages/nivro/nivro_anasayfa/nivroanasayfapage.h"
#include "pages/nivro/tup_gaz_islem/entegrasyon_firma_eslestirme/tarloeslestirilenkayitlarpage.h"
#include "pages/nivro/tup_gaz_islem/entegrasyon_firma_eslestirme/tarloyonetimpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_detay/tupkimlikkartidetaypage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_yonetim/toplutupkimlikkartiolusturpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_yonetim/tupkimlikkartiyonetimpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_kartlari/barkodyazdirpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_kartlari/tupkimlikkartlaripage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_donusum_degisim/tupkimlikkartidonusumdegisimpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_muayene/tupmuayenepage.h"
#include "pages/nivro/tup_kimlik_karti/sayim/tupkimlikkartisayimonaypage.h"
#include "pages/nivro/tup_kimlik_karti/sayim/tupkimlikkartisayimpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_mtp/tupkimlikkartimtppage.h"
#include "pages/nivro/tup_kimlik_karti/tup_muayene/tupmuayeneparametrepage.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "ui/qwinputfield.h"
#include "ui/qwsmallcard.h"
#include "pages/nivro/tup_gaz_islem/tup_gaz_kullanim/tupgazkullanimpage.h"
#include "pages/nivro/tup_kimlik_karti/gaz_cinsleri/gazcinsleripage.h"
#include "pages/nivro/tup_kimlik_karti/kontrol_raporlari/kontrollistesipage.h"
#include "pages/nivro/tup_kimlik_karti/kontrol_raporlari/tkkkontrolraporlarianasayfapage.h"
#include "pages/nivro/tup_kimlik_karti/kontrol_raporlari/tupsondurumkontrolpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_kira/tupkimlikkartikirapage.h"
#include "ui/qwlisttilesecim.h"
#include "kayitlikok.h"
#include "qevtestregistry.h"
#include "tupekranfixture.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvgrupgovdesi.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tupekran;

// Drives the cylinder screens end to end against a demo server that is started afresh, with its
// own database file, before each test. The set-up stores the server's address and the manager in
// the local store, then downloads rights, cards, movements, depots, stocks and units into the
// local database that the pages work from. A test then opens pages through the navigator, queues
// dialog answers ahead of the calls that ask for them, waits for a page's loaded signal and checks
// its rows, the local tables or the server's own tables. Fixed clocks and other static settings
// are shared by the whole process, so they have to be put back after use.
class TupDemoEkranTest : public QObject
{
    Q_OBJECT
    Makine m; // its deployment, translations, database and navigator; the server is the demo's
    // Lives as long as the test object, so the pictures of all its tests land in one place; the
    // demo database below gets a new directory for each test instead.
    QTemporaryDir dizin;
    // Holds demo.sqlite, the server's database. It is declared before the server so that, members
    // being destroyed in reverse order, the server goes first and its file is not removed from
    // under it.
    std::unique_ptr<QTemporaryDir> demoDizin;
    std::unique_ptr<DemoSunucu> sunucu;

private Q_SLOTS:
    // Qt Test runs this before each test function, so no test sees what another one saved. The
    // order matters: local database, server, the server's address, the person, and then the
    // downloads that need them.
    void init()
    {
        QVERIFY(m.ac());
        demoDizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({demoDizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        QevLocalStorage store;
        // The requests below name only a path such as /NoAuth/Personeller, so the address has to
        // be in the store before the first of them is sent.
        QVERIFY(calistir(store.storageServisBilgisiEkle(Json{{"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}})));
        // The manager, with his permission tree, page list and the sample's cylinder data.
        QevHttp http;
        const IslemSonucu personeller = calistir(http.httpGet(QStringLiteral("/NoAuth/Personeller")));
        QVERIFY(personeller.SonucJSON.is_array() && !personeller.SonucJSON.empty());
        const Json yonetici = personeller.SonucJSON[0];
        // The tests count on the first person in the list being the manager; with another one the
        // rights, and with them the tiles of the home, could differ.
        QCOMPARE(yonetici["AUTH_ID"], Json(1));
        QVERIFY(calistir(store.storagePersonelEkle(yonetici)));
        QVERIFY(calistir(BllSayfa().syncYetki()).ok());
        const Rows sayfa = BaseRepository("M_PAGE").getAll().valueOr(Rows{});
        QVERIFY(!sayfa.empty());
        // The page list is kept as one JSON text in the PAGES_JSON column of M_PAGE. It is parsed
        // into a static list, which outlives this test and is therefore emptied again in cleanup.
        Yetki::sayfalar() = Json::parse(sayfa.front()["PAGES_JSON"].get<std::string>());
        QVERIFY(calistir(BllTupKimlikKarti().syncTupKimlikKarti()).ok());
        QVERIFY(calistir(BllSbtTupHareket().syncTupHareketleri()).ok());
        QVERIFY(calistir(BllDepo().syncDepolar()).ok());
        QVERIFY(calistir(BllStokKarti().stoKartiSunucudanGetir()).ok());
        QVERIFY(calistir(BllMiktarBirimDetay().miktarBirimDetaylariSunucudanGetir()).ok());
        // The clock of the card list is pinned to 17 December 2026, so the list of cylinders due
        // for test gives the same rows on whatever day the tests run.
        TupKimlikKartlariPage::simdiSaati() = QDateTime(QDate(2026, 12, 17), QTime(9, 0));
    }
    // Also runs after a failed test. An invalid QDateTime takes the pinned clock off again, and
    // the static page list is emptied before the next set-up fills it.
    void cleanup()
    {
        TupKimlikKartlariPage::simdiSaati() = QDateTime();
        Yetki::sayfalar() = Json::array();
        QevWebSocket::unut();
        // The server goes before its directory: QTemporaryDir deletes its contents when destroyed,
        // and the database file in it must no longer be in use by then.
        sunucu.reset();
        demoDizin.reset();
        m.kapat();
    }

    void modulEkranlari()
    {
        auto *ana = new NivroAnasayfaPage;
        m.goster(ana);
        QStringList bilesenler;
        for (const Json &k : ana->kutular())
            bilesenler << QString::fromStdString(k["PAGE_COMPONENT"].get<std::string>());
        // Lists compare equal only with the same entries in the same order, so a missing tile, an
        // extra one and a changed order all fail here.
        QCOMPARE(bilesenler, (QStringList{"TupKimlikKartiListePage", "MusteriListeTupPage", "MalTeslimFisleriPage", "DolumOperasyonuPage",
                                          "TupDonusumPage", "GazListesiPage", "TupKiraUygulaGenel", "MtpListePage",
                                          "FaturaFisIslemleriTupPage", "TupMuayene", "TupTest",
                                          "TupDegisimPage", "TupSayimPage", "TestTarihiYaklasanTupler",
                                          "NivroSiparisler", "EntegrasyonFirmaEslestirme", "NivroKontrolRaporlari"}));
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-anasayfa.png")));

        // The page is made from its route, as a tile would do it. The cast gives null when the
        // route makes another type of page, which the next check catches.
        auto *liste = qobject_cast<TupKimlikKartlariPage *>(QwSayfaTablosu::rotaSayfasi("/TupKimlikKartiListePage"));
        QVERIFY(liste);
        m.goster(liste);
        // The search goes on after the page is shown, so the rows are read only once it has ended;
        // before that the table could still be empty.
        QTRY_VERIFY(!liste->aramaSuruyor());
        // The sample has 31 cards. The bulk test further down builds on the same number when it
        // expects 35 after adding four.
        QCOMPARE(liste->tablo()->gosterilenSatirlar().size(), size_t(31));
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-kimlik-kartlari.png")));

        // The same page class serves this second route, which narrows the list to the cylinders
        // whose test is coming due.
        auto *test = qobject_cast<TupKimlikKartlariPage *>(QwSayfaTablosu::rotaSayfasi("/TestTarihiYaklasanTupler"));
        QVERIFY(test);
        m.goster(test);
        QTRY_VERIFY(!test->aramaSuruyor());
        const std::vector<Json> yaklasan = test->tablo()->gosterilenSatirlar();
        // Both bounds are needed: more than 3 keeps the loop below from passing on an empty list,
        // and fewer than 30 of the 31 cards shows that the list was really narrowed.
        QVERIFY(yaklasan.size() > 3 && yaklasan.size() < 30);
        // The dates are texts with the year first, so comparing them as text follows the calendar.
        // The latest date let through is 17 March 2027, 90 days after the pinned 17 December 2026.
        for (const Json &k : yaklasan)
            QVERIFY(k["SON_TEST_TARIHI"].get<std::string>() < "2027-03-18");
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "test-tarihi-yaklasan.png")));
    }

    // The manifold bundles, the goods delivery slips and the cylinder document screen
    // open from their tiles of the module's home.
    void modulSayfalariAcilir()
    {
        // This root takes the place of the program's own and records the routes pushed to it in
        // itilen, so a click can be checked without the target page being opened.
        KayitliKok kok;
        QevRotalar::setKok(&kok);
        // A failed check returns from the function at once, so the root is withdrawn by a guard.
        // Declared after kok, the guard runs before kok is destroyed and no dangling pointer stays
        // behind.
        const auto birak = qScopeGuard([&] { QevRotalar::kokuBirak(&kok); });
        auto *ana = new NivroAnasayfaPage;
        m.goster(ana);
        // Finds a tile by its component name. The boxes and the cards are parallel lists, so the
        // index found in one is used in the other; null means the home has no such tile.
        const auto kart = [&](const QString &c) -> QwSmallCard * {
            for (int i = 0; i < int(ana->kutular().size()); ++i)
                if (QString::fromStdString(ana->kutular()[size_t(i)]["PAGE_COMPONENT"].get<std::string>()) == c)
                    return ana->kartlar()[i];
            return nullptr;
        };
        // The two by their routes, each of which makes its screen.
        for (const auto &[c, sinif] : {std::pair{QStringLiteral("MtpListePage"), QStringLiteral("TupKimlikKartiMtpPage")},
                                       std::pair{QStringLiteral("MalTeslimFisleriPage"), QStringLiteral("MalTeslimFisleriPage")}}) {
            QwSmallCard *k = kart(c);
            QVERIFY2(k && k->isVisible(), qPrintable(c + QStringLiteral(": no tile")));
            // Emptied before the click, so the comparison below sees the route of this click alone
            // and not that of the previous round.
            kok.itilen.clear();
            QTest::mouseClick(k, Qt::LeftButton);
            QTRY_COMPARE(kok.itilen, QStringList{QStringLiteral("/") + c});
            // This page is made but not handed to the navigator, so the unique_ptr has to delete
            // it.
            std::unique_ptr<QWidget> sayfa(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/") + c));
            QVERIFY2(sayfa, qPrintable(c));
            // The route and the screen need not share a name: /MtpListePage makes a
            // TupKimlikKartiMtpPage, while /MalTeslimFisleriPage makes a page of its own name.
            QCOMPARE(sayfa->objectName(), sinif);
        }
        // The cylinder document screen in a modal over the home, as a depot transfer.
        QwSmallCard *belge = kart(QStringLiteral("FaturaFisIslemleriTupPage"));
        QVERIFY(belge && belge->isVisible());
        QTest::mouseClick(belge, Qt::LeftButton);
        // The click opens the screen itself and gives the test no pointer to it, so all widgets of
        // the application are searched by object name, again and again for up to five seconds.
        QVERIFY(QTest::qWaitFor(
            [] {
                for (QWidget *w : QApplication::allWidgets())
                    if (w->objectName() == QLatin1String("FaturaFisIslemleriTupPage") && w->isVisible())
                        return true;
                return false;
            },
            5000));
    }

    // The gases of a cylinder stock saved on the server, the gas types with the ADR data,
    // the control reports over the sample and the rent applied.
    void gazKontrolVeKira()
    {
        QevTestDialogService dialogs;
        // The gas usage of the oxygen cylinder: one sample row; a second gas added and saved.
        auto *kok = new QWidget;
        m.goster(kok);
        auto *gaz = new TupGazKullanimPage(Json{{"TUP_STOK_ID", 1901}, {"TUP_STOK_BIRIM_SET_ID", 1}});
        // The spy is attached before the page is pushed, since a signal sent earlier than that
        // would not be recorded and the wait would run out.
        QSignalSpy y(gaz, &TupGazKullanimPage::yuklendi);
        // The result becomes ready when the page closes. The check after kaydet waits for that, so
        // it proves that saving also closed the page.
        auto acik = Ortak::navPush(kok, gaz);
        QVERIFY(bekle(y));
        QCOMPARE(gaz->satirlar().size(), size_t(1));
        RepositoryGetAllArgs a;
        // The argon row is read from the local stock view and queued as the picker's answer, so
        // the page receives a complete stock row and not a made-up one.
        a.entity = Json{{"LOGICALREF", 1913}};
        const Rows argon = BllViewStokKarti().getAll(a).valueOr(Rows{});
        QCOMPARE(argon.size(), size_t(1));
        dialogs.cevapla(argon.front());
        calistir(gaz->gazKullanimOraniSecModal());
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-gaz-kullanim.png")));
        calistir(gaz->kaydet());
        QTRY_VERIFY(acik.isReady());
        // Each row that matches both the cylinder stock and the gas adds 1. The total must be
        // exactly 1: 0 would mean that nothing was saved, 2 that it was saved twice.
        int argonSatiri = 0;
        for (const Json &r : sunucu->veritabani().kayitlar("tup_gaz_kullanim"))
            argonSatiri += r["TUP_STOK_ID"] == Json(1901) && r["GAZ_STOK_ID"] == Json(1913);
        QCOMPARE(argonSatiri, 1);

        // The gas types by the route; the ADR data of oxygen saved and read back.
        auto *gazlar = qobject_cast<GazCinsleriPage *>(QwSayfaTablosu::rotaSayfasi("/GazListesiPage"));
        QVERIFY(gazlar);
        m.goster(gazlar);
        QCOMPARE(gazlar->girdiler().size(), size_t(3));
        // Ordered by code: argon, carbon dioxide, oxygen.
        QCOMPARE(gazlar->girdiler()[2]["LOGICALREF"], Json("1911"));
        auto *adr = new AdrYonetimPage(gazlar->girdiler()[2]["DETAYLAR"][0]);
        QSignalSpy ay(adr, &AdrYonetimPage::yuklendi);
        m.goster(adr);
        QVERIFY(bekle(ay));
        QCOMPARE(adr->alan("UN_NUMARASI")->text(), QStringLiteral("1072"));
        // The old value is selected first so that the typed 42 replaces it; otherwise the digits
        // would be added to what the field already holds.
        adr->alan("SANBAK_GAZ_ID")->lineEdit()->selectAll();
        QTest::keyClicks(adr->alan("SANBAK_GAZ_ID")->lineEdit(), QStringLiteral("42"));
        calistir(adr->kaydet());
        // Read straight from the server's table by the key of oxygen, 1911, so the check does not
        // rest on what the dialog itself still shows.
        QCOMPARE((*sunucu->veritabani().kayit("gaz_adr", 1911))["SANBAK_GAZ_ID"], Json("42"));

        // The control reports: the rent item has a price for one customer only; argon none.
        auto *kontrol = qobject_cast<TkkKontrolRaporlariAnasayfaPage *>(QwSayfaTablosu::rotaSayfasi("/NivroKontrolRaporlari"));
        QVERIFY(kontrol);
        m.goster(kontrol);
        kontrol->sec(2);
        auto *fiyatsiz = qobject_cast<KontrolListesiPage *>(kontrol->sayfa());
        QTRY_COMPARE(fiyatsiz->satirlar().size(), size_t(1));
        QCOMPARE(fiyatsiz->satirlar()[0]["LOGICALREF"], Json(1913));
        kontrol->sec(3);
        auto *kirasiz = qobject_cast<KontrolListesiPage *>(kontrol->sayfa());
        // The list must have rows before the loop runs, or the loop would pass without checking
        // anything. The customer left out, 120.01.001, is the one that has a rent price.
        QTRY_VERIFY(!kirasiz->satirlar().empty());
        for (const Json &c : kirasiz->satirlar())
            QVERIFY(c["CODE"] != Json("120.01.001"));
        kontrol->sec(4);
        auto *son = qobject_cast<TupSonDurumKontrolPage *>(kontrol->sayfa());
        // The page can be reached only after sec(4), so the spy is attached at once, before the
        // event loop runs again and the list can arrive.
        QSignalSpy sl(son, &TupSonDurumKontrolPage::listelendi);
        QVERIFY(bekle(sl));
        QCOMPARE(seriler(son->kartlar()), QStringList{"OX-0007"});
        QwAdvGrupGovdesi *govde = son->tablo()->grupGovdesi();
        QVERIFY(govde);
        // The groups are opened so that the picture shows the cards inside them and not just the
        // headings.
        for (const QwAdvGrup *g : govde->gorunenGruplar())
            govde->setAcik(g, true);
        // Wide enough for the movement column.
        m.nav->resize(1400, 600);
        QTest::qWait(50);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-son-durum-kontrol.png")));
        // Back to the narrow window, so the rent screens below are not drawn at the width chosen
        // for the report.
        m.nav->resize(480, 900);

        // Rent: the customers' cylinders, the campaign of 30 days and more, the review, applied.
        TupKimlikKartiKiraPage::sabitSaat() = QDateTime(QDate(2026, 12, 17), QTime(9, 0));
        auto *kira = qobject_cast<TupKimlikKartiKiraPage *>(QwSayfaTablosu::rotaSayfasi("/TupKiraUygulaGenel"));
        TupKimlikKartiKiraPage::sabitSaat() = QDateTime();
        QVERIFY(kira);
        QSignalSpy ky(kira, &TupKimlikKartiKiraPage::yuklendi);
        m.goster(kira);
        QVERIFY(bekle(ky));
        QVERIFY(kira->satirlar().size() > 3);
        // Stays 0 when no row of this customer has 30 days or more, and the comparison with 11.25
        // then fails as it should. QCOMPARE allows for rounding between doubles.
        double kayaFiyati = 0;
        for (const Json &r : kira->satirlar())
            if (r["CARI_UNVAN"] == Json("Kaya Market Ltd. Şti.") && r["KIRA_GUN_SAYISI"].get<int>() >= 30)
                kayaFiyati = r["BIRIM_FIYAT"].get<double>();
        QCOMPARE(kayaFiyati, 11.25);
        dialogs.cevapla(true);
        calistir(kira->tumunuDoldurBosal(false));
        // The first onayla only moves the page into its review; the second, further down, applies
        // the rent and leaves the review again.
        calistir(kira->onayla());
        QVERIFY(kira->inceleme());
        // Counted during the review, because afterwards the page may hold other rows. The server
        // must end up with one tup_kira_uygulama row for each of these.
        const size_t uygulanacak = kira->satirlar().size();
        QVERIFY(uygulanacak > 0);
        if (QwAdvGrupGovdesi *kiraGruplari = kira->tablo()->grupGovdesi())
            for (const QwAdvGrup *g : kiraGruplari->gorunenGruplar())
                kiraGruplari->setAcik(g, true);
        QTest::qWait(20);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-kira.png")));
        calistir(kira->onayla());
        QTRY_VERIFY(!kira->inceleme());
        QCOMPARE(sunucu->veritabani().kayitlar("tup_kira_uygulama").size(), uygulanacak);
    }

    void eslestirmeSunucudaDuzeltilir()
    {
        auto *liste = new TarloEslestirilenKayitlarPage;
        QSignalSpy yuklendi(liste, &TarloEslestirilenKayitlarPage::yuklendi);
        m.goster(liste);
        QVERIFY(bekle(yuklendi));
        // A copy of the rows is kept, so the iterator found in it stays valid while the editor is
        // opened and used.
        std::vector<Json> satirlar = liste->tablo()->gosterilenSatirlar();
        QCOMPARE(satirlar.size(), size_t(3));
        const auto ege = std::find_if(satirlar.begin(), satirlar.end(),
                                      [](const Json &s) { return s["ENTEGRASYON_KOD"] == "EGE-CO2-10"; });
        // Checked before the iterator is followed, since reading through end() is undefined.
        QVERIFY(ege != satirlar.end());
        QCOMPARE((*ege)["ENT_FIRMA_UNVANI"], Json("Ege Toptan Gıda A.Ş."));
        QCOMPARE((*ege)["URUN_ADI"], Json("Karbondioksit Tüpü 10 L"));
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "eslestirilen-kayitlar.png")));

        auto *editor = new TarloYonetimPage(*ege);
        QSignalSpy edYuklendi(editor, &TarloYonetimPage::yuklendi);
        m.goster(editor);
        QVERIFY(bekle(edYuklendi));
        QCOMPARE(editor->urunKodu()->text(), QStringLiteral("TUP-CO2-10"));
        // The code field is found by its object name, so renaming kodAlani in the page would leave
        // this line with a null pointer.
        yaz(editor->findChild<QwGirdiKutusu *>(QStringLiteral("kodAlani")), QStringLiteral("EGE-CO2-10B"));
        QSignalSpy kapandi(editor, &TarloYonetimPage::kapandi);
        calistir(editor->tarloYonetimMetod());
        QCOMPARE(kapandi.size(), 1);

        // Corrected in place: still three matchings, the code changed.
        auto *yeniden = new TarloEslestirilenKayitlarPage;
        QSignalSpy y2(yeniden, &TarloEslestirilenKayitlarPage::yuklendi);
        m.goster(yeniden);
        QVERIFY(bekle(y2));
        QCOMPARE(seriler(yeniden->tablo()->gosterilenSatirlar()).size(), 3);
        QStringList kodlar;
        for (const Json &s : yeniden->tablo()->gosterilenSatirlar())
            kodlar << QString::fromStdString(s["ENTEGRASYON_KOD"].get<std::string>());
        // contains compares whole entries, so EGE-CO2-10B does not count as EGE-CO2-10, and the
        // two checks together show that the old code was replaced and not kept beside the new one.
        QVERIFY(kodlar.contains("EGE-CO2-10B"));
        QVERIFY(!kodlar.contains("EGE-CO2-10"));
    }

    // A sample card edited and saved on the server comes back with the next download;
    // its life cycle and a bulk of new cards.
    void kartFormuDetayiVeToplu()
    {
        QevTestDialogService dialogs;
        RepositoryGetAllArgs a;
        a.entity = Json{{"SERI_NO", "OX-0002"}};
        const Rows kartlar = BllTupKimlikKarti().getAll(a).valueOr(Rows{});
        QCOMPARE(kartlar.size(), size_t(1));
        // The customers are not among the downloads of init. They are needed here because the form
        // shows the owner's name, which the card alone is not relied on to give.
        QVERIFY(calistir(BllCariKart().cariKartSunucudanGetir()).ok());
        auto *form = new TupKimlikKartiYonetimPage(kartlar.front());
        m.goster(form);
        QCOMPARE(form->sahip()["DEFINITION_"], Json("Kaya Market Ltd. Şti."));
        form->metinDegisti("ISLETME_BASINCI", QStringLiteral("200"));
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-karti-formu.png")));
        // Answers the question about printing labels that follows the save; with false the test
        // stays clear of the label service.
        dialogs.cevapla(false);
        calistir(form->kaydet());
        // The list of alerts is checked for being empty first, because back() on an empty one is
        // undefined.
        QVERIFY(!dialogs.cagrilar(QStringLiteral("alert")).empty());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QStringLiteral("Barkod yazdırmak ister misiniz?"));
        QTRY_COMPARE(BllTupKimlikKarti().getAll(a).valueOr(Rows{}).front()["ISLETME_BASINCI"], Json("200"));

        auto *detay = new TupKimlikKartiDetayPage(kartlar.front(), 1);
        QSignalSpy y(detay, &TupKimlikKartiDetayPage::hareketlerYuklendi);
        m.goster(detay);
        QVERIFY(bekle(y));
        QCOMPARE(detay->tablolar().size(), 1);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-karti-hareketleri.png")));

        auto *toplu = new TopluTupKimlikKartiOlusturPage;
        m.goster(toplu);
        dialogs.cevapla(Json{{"LOGICALREF", 502}, {"DEFINITION_", "Yıldız Bakkaliye"}});
        calistir(toplu->firmaSecModal());
        dialogs.cevapla(Json{{"LOGICALREF", 1902}, {"NAME", "Karbondioksit Tüpü 10 L"}});
        calistir(toplu->tupCinsiSecModal());
        // Four cards are produced from these starting values, TK0099 for the barcode and S-9 for
        // the serial, so both runs pass a change in the number of digits.
        toplu->barkodBaslangici()->setText(QStringLiteral("TK0099"));
        toplu->seriBaslangici()->setText(QStringLiteral("S-9"));
        toplu->adetMetni()->setText(QStringLiteral("4"));
        calistir(toplu->uret());
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "toplu-tup-kayit.png")));
        calistir(toplu->kaydet());
        // The 31 cards of the sample and the 4 new ones give 35. The check is repeated for a while
        // because the local table may be filled after kaydet has returned.
        QTRY_COMPARE(SunucuMakinesi::count("M_TUP_KIMLIK_KARTI"), qint64(35));
    }

    void barkodSayfasi()
    {
        Static::ayarlarJson()["NIVRO_BARKOD_YAZICI_ADRESI"] = "127.0.0.1";
        const CihazPortlariniBirak portlar;
        auto cift = cihazCiftesi({QevWebSocket::Kanal::TupBarkodu});
        DeviceDouble &servis = *cift;
        QVERIFY(servis.isListening());
        // The answer is in place before the page opens, because the page asks for the designs and
        // printers as it loads and sends guncellendi once it has them.
        servis.setDefaultAnswer(QStringLiteral("/tupBarkod"),
                                {toQString(Json{{"ISLEM", 601},
                                                {"YAZICI_TASARIMLARI",
                                                 Json::array({Json{{"FullPath", "C:/Etiket/tup-50x30.lbl"}, {"OriginalPath", "Tüp 50x30"}},
                                                              Json{{"FullPath", "C:/Etiket/tup-100x50.lbl"}, {"OriginalPath", "Tüp 100x50"}}})},
                                                {"YAZICI_LISTESI", Json::array({"Zebra ZD421", "Argox OS-214"})}}
                                               .dump())});
        const Rows kart = BllTupKimlikKarti().getAll().valueOr(Rows{});
        QVERIFY(!kart.empty());
        auto *p = new BarkodYazdirPage(kart.front(), Json());
        QSignalSpy guncellendi(p, &BarkodYazdirPage::guncellendi);
        m.goster(p);
        QVERIFY(bekle(guncellendi));
        QVERIFY(p->form()->isVisible());
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "barkod-yazdir.png")));
    }

    // An inspection of a sample cylinder with the pump tied to it, saved as an invoice
    // that the demo server books; the parameter dialog; a conversion done on the server.
    void muayeneVeDonusum()
    {
        QevTestDialogService dialogs;
        auto *p = new TupMuayenePage(1);
        QSignalSpy listelendi(p, &TupMuayenePage::listelendi);
        m.goster(p);
        QVERIFY(bekle(listelendi));
        // The two codes take different ways through the same search: the serial adds a cylinder
        // row, while pPOMPA adds a retail row for the pump.
        for (const char *kod : {"OX-0001", "pPOMPA"}) {
            p->aramaMetni()->setText(QString::fromLatin1(kod));
            calistir(p->tupStokAra());
        }
        QCOMPARE(p->tupSatirlari().size(), size_t(1));
        // Stays null when there is no retail row; its STOCKREF is then null too, and the
        // comparison with 1921 fails.
        Json pompa;
        for (const auto &g : p->satirlar())
            if (g.tur == TupMuayenePage::SatirTuru::perakende)
                pompa = g.satir;
        QCOMPARE(pompa["STOCKREF"], Json(1921));
        // The queued answer is the cylinder that the pump is to be tied to. Afterwards the pump
        // stands in the second row, at index 1, as a tied item.
        dialogs.cevapla(p->tupSatirlari()[0]);
        calistir(p->perakendeDetayIliskilendir(pompa));
        QCOMPARE(p->satirlar()[1].tur, TupMuayenePage::SatirTuru::bagliPerakende);
        p->setCari(Json{{"LOGICALREF", 501}, {"CODE", "M-501"}, {"DEFINITION_", "Kaya Market Ltd. Şti."}});
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-muayene.png")));

        // The answers are used in the order they are queued, so these three have to follow the
        // order of the questions asked while saving.
        dialogs.cevapla(true);
        dialogs.cevapla(false);
        dialogs.cevapla(false);
        calistir(p->kaydet());
        // Saving must leave nothing of the inspection behind: no order lines under the working
        // reference -75 and, on the next line, no pending entry in the local store.
        QCOMPARE(SunucuMakinesi::select("SELECT * FROM M_ORDER_LINE WHERE ORDFICHEREF = -75").size(), size_t(0));
        QVERIFY(QevLocalStorage().getLocalStorage(QString::fromLatin1(TupMuayenePage::bekleyenAnahtari)).isEmpty());

        auto *parametre = new TupMuayeneParametrePage;
        m.goster(parametre);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "muayene-parametreleri.png")));

        auto *donusum = new TupKimlikKartiDonusumDegisimPage(TupKimlikKartiDonusumDegisimPageEnum::donusum);
        m.goster(donusum);
        for (const char *seri : {"OX-0004", "OX-0008"}) {
            donusum->aramaMetni()->setText(QString::fromLatin1(seri));
            calistir(donusum->tupKimlikKartiAra());
        }
        QCOMPARE(donusum->kartlar().size(), size_t(2));
        dialogs.cevapla(Json{{"LOGICALREF", 1902}, {"NAME", "Karbondioksit Tüpü 10 L"}});
        calistir(donusum->referansTupStokSec());
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-donusum.png")));
        dialogs.cevapla(true);
        calistir(donusum->donusturDegistir());
        // The list is emptied once the conversion has gone through, so the same cards cannot be
        // sent a second time.
        QCOMPARE(donusum->kartlar().size(), size_t(0));
        // The next card download brings the converted cards.
        QVERIFY(calistir(BllTupKimlikKarti().syncTupKimlikKarti()).ok());
        const Rows k = SunucuMakinesi::select("SELECT TUP_STOK_ID FROM M_TUP_KIMLIK_KARTI WHERE SERI_NO = 'OX-0004'");
        QCOMPARE(k.size(), size_t(1));
        QCOMPARE(k[0]["TUP_STOK_ID"], Json(1902));
    }

    void sayimVeOnay()
    {
        QevTestDialogService dialogs;
        // The page is told that the window is 900 wide while it loads, to match the resize below.
        // The source is static and is taken off again once the expected cards have arrived.
        Static::setPencereGenisligiKaynagi([] { return std::optional<double>(900); });
        auto *p = new TupKimlikKartiSayimPage(Json{{"NR", 1}, {"NAME", "Araç Deposu 06 ABC 123"}}, std::nullopt);
        QSignalSpy geldi(p, &TupKimlikKartiSayimPage::beklenenlerYuklendi);
        m.goster(p);
        m.nav->resize(900, 700);
        QVERIFY(bekle(geldi));
        Static::setPencereGenisligiKaynagi({});
        QCOMPARE(p->beklenenler().size(), size_t(7));
        for (const char *seri : {"OX-0005", "CO-0009", "OX-0001"}) {
            p->aramaMetni()->setText(QString::fromLatin1(seri));
            calistir(p->tupStokAra());
        }
        QCOMPARE(p->sayilanlar().DETAYLAR.size(), size_t(3));
        QVERIFY(p->panelAcik());
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-sayim.png")));

        std::vector<Json> beklenen = p->beklenenler();
        auto *o = new TupKimlikKartiSayimOnayPage(beklenen, p->sayilanlar().DETAYLAR, 1, std::nullopt,
                                                  Json{{"NR", 1}, {"NAME", "Araç Deposu 06 ABC 123"}});
        // Of the 7 cards expected in the depot and the 3 scanned, one scanned card was not
        // expected. The other two were, which leaves 7 - 2 = 5 that the system has but nobody
        // counted.
        QCOMPARE(o->bolum().yeniTupler.size(), size_t(1));
        QCOMPARE(o->bolum().sistemTupleri.size(), size_t(5));
        m.goster(o);
        m.nav->resize(480, 800);
        QCOMPARE(Basma::sekme(o->sekmeler(), 1), QString());
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "sayim-onay.png")));
        // Three answers for one call, in order: a confirmation, the depot for the cards that were
        // not found, and a second confirmation.
        dialogs.cevapla(true);
        dialogs.cevapla(Json{{"NR", 2}, {"NAME", "İzmir Şube Deposu"}});
        dialogs.cevapla(true);
        calistir(o->islemiTamamla());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("İşlem başarılı"));
        QVERIFY(calistir(BllTupKimlikKarti().syncTupKimlikKarti()).ok());
        // OX-0013 was not among the scanned cards and ends in depot 2, the one picked in the
        // dialog. OX-0001 was scanned and so stands in depot 1, where the count took place.
        QCOMPARE(SunucuMakinesi::select("SELECT SON_DURUM_DEPO_ID FROM M_TUP_KIMLIK_KARTI WHERE SERI_NO = 'OX-0013'")[0]["SON_DURUM_DEPO_ID"],
                 Json(2));
        QCOMPARE(SunucuMakinesi::select("SELECT SON_DURUM_DEPO_ID FROM M_TUP_KIMLIK_KARTI WHERE SERI_NO = 'OX-0001'")[0]["SON_DURUM_DEPO_ID"],
                 Json(1));
    }

    void mtpListesi()
    {
        QevTestDialogService dialogs;
        auto *p = new TupKimlikKartiMtpPage;
        QSignalSpy l(p, &TupKimlikKartiMtpPage::listelendi);
        m.goster(p);
        QVERIFY(bekle(l));
        QCOMPARE(p->satirlar().size(), size_t(3));
        // The serial of the cylinder is added to the stock name in brackets, which tells apart
        // members of the same stock.
        QCOMPARE(p->satirlar()[0]["TUP_STOK_ADI_MTP"], Json("Oksijen Tüpü 40 L  (OX-0004)"));
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-mtp-liste.png")));
        // Untied on the demo server: the list has one member less.
        dialogs.cevapla(Json("sil"));
        dialogs.cevapla(true);
        // The first queued answer picks the delete action from the menu and the second confirms
        // it. By the time the call returns the list has been renewed, so its size can be read
        // directly.
        calistir(p->mtpClick(p->satirlar()[0]));
        QCOMPARE(p->satirlar().size(), size_t(2));
    }
};

// The class is declared in a source file and uses Q_OBJECT, so its moc output has to be included
// below or the program would not link.
QEV_TEST_CLASS(TupDemoEkranTest)
#include "tupdemoekrantest.moc"
