// The root component on a real widget tree: its home screen, the named routes with
// their fixed arguments, navigation by name and the fixed Turkish locale.
#include "classes/baslangic.h"
#include "classes/qevnavigatorkey.h"
#include "classes/qevrotalar.h"
#include "classes/static.h"
#include "main/lumar.h"
#include "ui/qwsayfatablosu.h"
#include "qevtestdialogservice.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/qwalertdialog.h"
#include "ui/qwnavigator.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScroller>
#include <QSet>
#include <QVBoxLayout>
#include <QTest>
#include <memory>

namespace {

// A page made by a test maker: it shows which class it stands for and keeps the
// arguments it was made with.
QWidget *denemeSayfasi(const QString &sinif, const Json &argumanlar)
{
    auto *l = new QLabel(sinif);
    l->setObjectName(sinif);
    // Kept as JSON text in a dynamic property, so a test can read the arguments back from a plain
    // QWidget pointer through argumanlariOku().
    l->setProperty("argumanlar", QString::fromStdString(argumanlar.dump()));
    return l;
}

QwSayfaTablosu::SayfaKurucu kurucu(const QString &sinif)
{
    // The class name is captured by value, because the maker stays in the table after the caller's
    // string is gone.
    return [sinif](const Json &a) { return denemeSayfasi(sinif, a); };
}

Json argumanlariOku(QWidget *w) { return Json::parse(w->property("argumanlar").toString().toStdString()); }

} // namespace

// Tests alter the shared table of page makers first and then build the root with kokKur(), since
// the home page is made along with the root. init() and cleanup() keep those changes inside one
// test.
class LumarTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QevTestEnvironment> env;
    std::map<QString, QwSayfaTablosu::SayfaKurucu> oncekiSayfalar;
    // Owns the whole widget tree: Lumar is its child, so resetting this pointer destroys the root
    // and its pages too.
    std::unique_ptr<QWidget> pencere;

    // Puts a root into a visible 800 by 600 window. It returns null when the window is never
    // exposed, so callers check the pointer before using it. The flag and the page makers must be
    // set before the call.
    Lumar *kokKur()
    {
        pencere = std::make_unique<QWidget>();
        auto *kok = new Lumar(pencere.get());
        auto *kutu = new QVBoxLayout(pencere.get());
        kutu->addWidget(kok);
        pencere->resize(800, 600);
        pencere->show();
        if (!QTest::qWaitForWindowExposed(pencere.get()))
            return nullptr;
        return kok;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        oncekiSayfalar = QwSayfaTablosu::kurucular();
    }
    void cleanup()
    {
        // The window goes first, while the environment its pages were built in still exists. The
        // short wait then turns the event loop so that deferred deletions finish before the table
        // and the environment are taken back.
        pencere.reset();
        QTest::qWait(1);
        QwSayfaTablosu::kurucular() = oncekiSayfalar;
        env.reset();
    }

    void eightyOneRouteNamesInTheirOrder()
    {
        const auto &t = QevRotalar::tanimlar();
        QCOMPARE(int(t.size()), 81);
        QSet<QString> adlar;
        for (const QevRota &r : t) {
            QVERIFY2(r.ad.startsWith('/') && !r.sayfa.isEmpty(), qPrintable(r.ad));
            QVERIFY2(r.argumanlar.is_object(), qPrintable(r.ad));
            adlar.insert(r.ad);
        }
        // The set drops duplicates, so 81 here together with 81 entries in the list proves that
        // every name is unique.
        QCOMPARE(adlar.size(), 81);
        // Fixed positions at the start, at indexes 12 and 44 and at the end catch an entry that
        // was moved or inserted even when the total still fits.
        QCOMPARE(t.front().ad, QStringLiteral("/girisPage"));
        QCOMPARE(t[12].ad, QStringLiteral("/SyncPage"));
        QCOMPARE(t[44].ad, QStringLiteral("/MalTeslimFisleriPage"));
        QCOMPARE(t.back().ad, QStringLiteral("/NivroKontrolRaporlari"));
        QVERIFY(!QevRotalar::bul("/YokBoyleBirSayfa"));
        // Names are exact, case included.
        QVERIFY(QevRotalar::bul("/seriLotSayimPage"));
        QVERIFY(!QevRotalar::bul("/SeriLotSayimPage"));
    }

    void routesPassTheirFixedArguments_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("sayfa");
        QTest::addColumn<QString>("argumanlar");
        QTest::newRow("report menu") << "/AnaRaporlarPage" << "AnaRaporlarPage" << "{}";
        // Two route names may lead to one page class, so the route name cannot stand in for the
        // class name.
        QTest::newRow("same report menu") << "/TydRaporlarAnasayfaPage" << "AnaRaporlarPage" << "{}";
        QTest::newRow("customers from the menu") << "/MusteriListePage" << "MusteriListePage" << R"({"mod":0})";
        // Same page class as the row above; only mod, 2 instead of 0, tells the two routes apart.
        QTest::newRow("customers of the cylinders") << "/MusteriListeTupPage" << "MusteriListePage" << R"({"mod":2})";
        QTest::newRow("stage check, invoices") << "/KontrolluSevkStokFisPageFaturaKontrol"
                                               << "KontrolluSevkStokFisIrsaliyeKontrolPage" << R"({"mod":2})";
        QTest::newRow("stage check, dispatch notes") << "/KontrolluSevkStokFisPageIrsaliyeKontrol"
                                                     << "KontrolluSevkStokFisIrsaliyeKontrolPage" << R"({"mod":3})";
        QTest::newRow("controlled dispatch to invoice")
            << "/KontrolluSevkPageSiparisFatura" << "KontrolluSevkSiparisPage"
            << R"({"mod":2,"sayfaAnahtari":"KontrolluSevkPageSiparisFatura","deger3":1,"deger4":-1})";
        QTest::newRow("transfer check") << "/KontrolluSevkStokFisPageTransferKontrol" << "KontrolluSevkStokFisPage"
                                        << R"({"mod":4,"sayfaAnahtari":"KontrolluSevkStokFisPageTransferKontrol"})";
        QTest::newRow("orders") << "/SiparislerPage" << "BelgeListesiPage"
                                << R"({"modul":1,"ilkSekme":0,"sayfaTuru":"standart"})";
        QTest::newRow("dispatch notes") << "/IrsaliyelerPage" << "BelgeListesiPage"
                                        << R"({"modul":3,"ilkSekme":0,"sayfaTuru":"standart"})";
        // Differs from "/SiparislerPage" only in ilkSekme, 1 instead of 0; the page class and
        // modul are the same.
        QTest::newRow("ERP orders") << "/NivroSiparisler" << "BelgeListesiPage"
                                    << R"({"modul":1,"ilkSekme":1,"sayfaTuru":"standart"})";
        QTest::newRow("item list") << "/StokListePage" << "StokListePage"
                                   << R"({"cokluSecimModu":true,"sayfaModu":0,"hazirSonuclar":[],"belgeTuru":-1,"haricUrunler":[]})";
        QTest::newRow("counting") << "/SayimPage" << "SayimPage" << R"({"sayimListesi":-1,"depo":-1})";
        QTest::newRow("customer 360") << "/Musteri360Page" << "Musteri360Page" << R"({"cari":-1,"ilkTablo":1})";
        QTest::newRow("cylinder cards near test")
            << "/TestTarihiYaklasanTupler" << "TupKimlikKartlariPage"
            << R"({"secici":0,"hazirKartlar":null,"listeTuru":"testTarihiYaklasanTupListesi"})";
        QTest::newRow("owner change") << "/TupDegisimPage" << "TupKimlikKartiDonusumDegisimPage" << R"({"tur":"degisim"})";
        QTest::newRow("cylinder test") << "/TupTest" << "TupMuayenePage" << R"({"islem":2})";
        QTest::newRow("deliveries") << "/TeslimatListesiPage" << "TeslimatListesiPage"
                                    << R"({"bayrak":false,"dagitimEmri":-1})";
        QTest::newRow("categories") << "/KategoriYonetimiPage" << "KategorilerPage" << R"({"deger":1})";
        QTest::newRow("vehicles") << "/AracTanimiPage" << "AracTanimiPage" << R"({"sayfaTuru":"standart"})";
        // The page class is spelled differently from the route. Lookups are by exact text, so the
        // row repeats both spellings as the table has them.
        QTest::newRow("requests to fulfil") << "/KarsilanacakTalepFisleriPage" << "KarislanacakTalepFisleriPage" << "{}";
    }
    void routesPassTheirFixedArguments()
    {
        QFETCH(QString, ad);
        QFETCH(QString, sayfa);
        QFETCH(QString, argumanlar);
        const QevRota *r = QevRotalar::bul(ad);
        QVERIFY(r);
        QCOMPARE(r->sayfa, sayfa);
        // Compared as text, so the order of the keys counts too: the expected strings list them in
        // the order of the definition, for example mod, sayfaAnahtari, deger3, deger4, which is
        // not alphabetical.
        QCOMPARE(QString::fromStdString(r->argumanlar.dump()), argumanlar);
        // And the page is made with exactly those.
        QwSayfaTablosu::kurucular()[sayfa] = kurucu(sayfa);
        // The page is made without a parent, so the unique_ptr has to own it.
        std::unique_ptr<QWidget> w(QwSayfaTablosu::rotaSayfasi(ad));
        QVERIFY(w);
        QCOMPARE(argumanlariOku(w.get()), r->argumanlar);
    }

    void tableHoldsOnlyRoutesWhosePageIsBuilt()
    {
        // A page class with two routes, taken out of the table for the check.
        QwSayfaTablosu::kurucular().erase(QStringLiteral("TupMuayenePage"));
        // A copy of the route names taken while TupMuayenePage has no maker. It is the baseline
        // for the comparison at the end and must not change when the maker is added.
        const auto bugun = QwSayfaTablosu::rotaTablosu();
        for (const QString &ad : bugun) {
            // Each page is dropped at once: a real page left alive goes on with its own
            // start-up (server calls, alerts) into the tests after this one.
            std::unique_ptr<QWidget> sayfa(QwSayfaTablosu::rotaSayfasi(ad));
            QVERIFY2(sayfa != nullptr, qPrintable(ad));
        }
        // One line for a page class opens every route to it.
        QwSayfaTablosu::kurucular()[QStringLiteral("TupMuayenePage")] = kurucu("TupMuayenePage");
        auto sonra = QwSayfaTablosu::rotaTablosu();
        std::vector<QString> yeni;
        for (const QString &ad : sonra)
            if (std::find(bugun.begin(), bugun.end(), ad) == bugun.end())
                yeni.push_back(ad);
        // One maker adds exactly two names, in the order of the route table; no other route may
        // appear or change.
        QCOMPARE(yeni, (std::vector<QString>{"/TupMuayene", "/TupTest"}));
    }

    void absentRouteShowsTheGenericErrorAndOpensNothing_data()
    {
        // Three ways for a route to be absent: its page class has no maker, the name is unknown,
        // or the name is empty. All of them must end in the same alert.
        QTest::addColumn<QString>("ad");
        QTest::newRow("known name, page not built") << "/TupSayimPage";
        QTest::newRow("name the system lacks") << "/SunucununYeniSayfasi";
        QTest::newRow("empty name") << "";
    }
    void absentRouteShowsTheGenericErrorAndOpensNothing()
    {
        QFETCH(QString, ad);
        // A known name whose page class the table does not hold (taken out for the check).
        if (const QevRota *r = QevRotalar::bul(ad))
            QwSayfaTablosu::kurucular().erase(r->sayfa);
        Lumar *kok = kokKur();
        QVERIFY(kok);
        const int once = kok->navigator()->pageCount();
        // The task is kept and not awaited yet, because it ends only after the alert is closed,
        // and the test itself has to click the button.
        auto gorev = QevRotalar::pushNamed(ad);
        // The alert is the kit's own, over the root navigator.
        const auto metinleri = [](QwAlertDialog *d) {
            QStringList l;
            for (auto *lab : d->findChildren<QLabel *>())
                l << lab->text();
            return l.join('|');
        };
        // Looks for a dialog that is visible, not finished and carries the error text, so another
        // alert or one on its way out is not mistaken for it. Null means "not yet" to the polling
        // below.
        const auto hataUyarisi = [&]() -> QwAlertDialog * {
            for (auto *d : pencere->findChildren<QwAlertDialog *>())
                if (d->isVisible() && !d->bitti()
                    && metinleri(d).contains(QString::fromUtf8("İşlem sırasında bir hata oluştu!")))
                    return d;
            return nullptr;
        };
        QwAlertDialog *uyari = nullptr;
        // The assignment inside the condition is intended: each poll searches again, and the
        // dialog found last stays in uyari.
        QTRY_VERIFY((uyari = hataUyarisi()));
        const QString metinler = metinleri(uyari);
        QVERIFY2(metinler.contains(QStringLiteral("Uyarı")), qPrintable(metinler));
        QVERIFY2(metinler.contains(QString::fromUtf8("İşlem sırasında bir hata oluştu!")), qPrintable(metinler));
        const auto butonlar = uyari->findChildren<QPushButton *>();
        QCOMPARE(butonlar.size(), 1);
        QTest::mouseClick(butonlar.first(), Qt::LeftButton);
        QTRY_VERIFY(gorev.isReady());
        // An absent route answers with an empty Json, the same as a page that closes without a
        // result.
        QCOMPARE(QCoro::waitFor(std::move(gorev)), Json());
        QCOMPARE(kok->navigator()->pageCount(), once);

        // Replacing the stack with an absent route leaves the stack as it was.
        QevTestDialogService kayit;
        // From here the recording dialog service answers in place of the real alert. It is created
        // only now because the first half needs a dialog that can be clicked.
        QVERIFY(!QevRotalar::pushNamedAndRemoveAll(ad));
        QTRY_COMPARE(int(kayit.cagrilar(QStringLiteral("alert")).size()), 1);
        QCOMPARE(kayit.cagrilar(QStringLiteral("alert")).front().metin,
                 QString::fromUtf8("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(kok->navigator()->topPage(), kok->anaSayfa());
    }

    void namedRouteOpensItsPageAndAnswersItsResult()
    {
        // Only this page class is built here, whatever pages the application has.
        QwSayfaTablosu::kurucular().clear();
        QwSayfaTablosu::kurucular()[QStringLiteral("KontrolluSevkStokFisIrsaliyeKontrolPage")] =
            kurucu("KontrolluSevkStokFisIrsaliyeKontrolPage");
        // With the table cleared there is no maker for the home page either; the root still comes
        // up, on its neutral page.
        Lumar *kok = kokKur();
        QVERIFY(kok);
        // One maker opens both routes of this class, and they come in table order, not in the
        // order of their mod values.
        QCOMPARE(kok->rotaTablosu(), (std::vector<QString>{"/KontrolluSevkStokFisPageIrsaliyeKontrol",
                                                           "/KontrolluSevkStokFisPageFaturaKontrol"}));
        auto gorev = QevRotalar::pushNamed(QStringLiteral("/KontrolluSevkStokFisPageFaturaKontrol"));
        // Read without waiting: pushNamed puts the page on the stack before it first suspends.
        QWidget *ust = kok->navigator()->topPage();
        QVERIFY(ust && ust != kok->anaSayfa());
        QCOMPARE(argumanlariOku(ust), (Json{{"mod", 2}}));
        QCOMPARE(navigatorKey().currentContext(), ust);
        // The value given to pop() travels back as the result of the task that pushNamed returned.
        QVERIFY(kok->navigator()->pop(Json{{"islem", 1}}));
        QCOMPARE(QCoro::waitFor(std::move(gorev)), (Json{{"islem", 1}}));
        QCOMPARE(kok->navigator()->topPage(), kok->anaSayfa());
    }

    void loginRouteReplacesTheWholeStack()
    {
        QwSayfaTablosu::kurucular()[QStringLiteral("GirisPage")] = kurucu("GirisPage");
        QwSayfaTablosu::kurucular()[QStringLiteral("SyncPage")] = kurucu("SyncPage");
        // Makes the first set-up the home page, so the GirisPage found later can only have come
        // from the route.
        Baslangic::ilkKurulum() = true;
        Lumar *kok = kokKur();
        QVERIFY(kok);
        auto acik = QevRotalar::pushNamed(QStringLiteral("/SyncPage"));
        QCOMPARE(kok->navigator()->pageCount(), 2);

        // Both pages go, the home page included: the count falls from 2 to 1 with the login as the
        // only page left.
        QVERIFY(QevRotalar::pushNamedAndRemoveAll(QevRotalar::girisRotasi()));
        QCOMPARE(kok->navigator()->pageCount(), 1);
        QWidget *giris = kok->navigator()->topPage();
        QCOMPARE(giris->objectName(), QStringLiteral("GirisPage"));
        // Whoever waited on a page that went gets nothing.
        QCOMPARE(QCoro::waitFor(std::move(acik)), Json());
        // The login is now the first page: nothing pops it.
        QVERIFY(!kok->navigator()->pop());

        // The login's way into the home screen: a page object replacing everything.
        auto *ana = new QLabel(QStringLiteral("anasayfa"));
        // pop() refuses to remove the last page, so replacing the whole stack is the way on from
        // the login.
        kok->pushAndRemoveAll(ana);
        QCOMPARE(kok->navigator()->topPage(), ana);
        QCOMPARE(kok->navigator()->pageCount(), 1);
    }

    void homeScreenFollowsTheFirstSetUpFlag_data()
    {
        QTest::addColumn<bool>("ilkKurulum");
        QTest::addColumn<QString>("sinif");
        QTest::newRow("first set-up") << true << "IlkKurlumPage";
        QTest::newRow("login") << false << "GirisPage";
    }
    void homeScreenFollowsTheFirstSetUpFlag()
    {
        QFETCH(bool, ilkKurulum);
        QFETCH(QString, sinif);
        // Set before kokKur(), since the root picks its home page while it is being built. The
        // test builds it twice: first without a maker for the class, then with one.
        Baslangic::ilkKurulum() = ilkKurulum;
        {
            // Not built: a neutral page names what it stands for.
            QwSayfaTablosu::kurucular().erase(sinif);
            Lumar *kok = kokKur();
            QVERIFY(kok);
            QCOMPARE(Lumar::anaSayfaSinifi(), sinif);
            // The neutral page carries the missing class name in this property, so the choice can
            // be checked even when the page itself cannot be made.
            QCOMPARE(kok->anaSayfa()->property("anaSayfaSinifi").toString(), sinif);
            QCOMPARE(navigatorKey().currentState()->navigatorObject(), kok->navigator());
            QCOMPARE(QevRotalar::kok(), static_cast<QevRotaKoku *>(kok));
        }
        pencere.reset();
        // Destroying the root also withdraws it from QevRotalar, so no stale pointer remains
        // between two roots.
        QVERIFY(!QevRotalar::kok());
        QwSayfaTablosu::kurucular()[sinif] = kurucu(sinif);
        Lumar *kok = kokKur();
        QVERIFY(kok);
        QCOMPARE(kok->anaSayfa()->objectName(), sinif);
        QCOMPARE(kok->navigator()->topPage(), kok->anaSayfa());
    }

    void pagesFadeInWithAShortUpwardSlide()
    {
        QwSayfaTablosu::kurucular()[QStringLiteral("SyncPage")] = kurucu("SyncPage");
        Lumar *kok = kokKur();
        QVERIFY(kok);
        QVERIFY(kok->navigator()->sayfaGecisi());
        auto gorev = kok->pushNamed(QStringLiteral("/SyncPage"));
        QWidget *sayfa = kok->navigator()->topPage();
        auto *opaklik = qobject_cast<QGraphicsOpacityEffect *>(sayfa->graphicsEffect());
        QVERIFY(opaklik);
        // Checked straight after the push, before the event loop turns, so the animation cannot
        // have finished yet.
        QVERIFY(opaklik->opacity() < 1.0);
        // Once it is in, it is drawn plainly and stands where the navigator puts it.
        QTRY_VERIFY(!sayfa->graphicsEffect());
        QCOMPARE(sayfa->geometry(), kok->navigator()->rect());
        kok->navigator()->pop();
        // The pop above completes the task; waiting for it here keeps it from outliving the root.
        QCoro::waitFor(std::move(gorev));
    }

    void widgetsAreTurkishAndListsScrollByDragging()
    {
        // English texts are loaded on purpose: the locale of the widgets must stay Turkish
        // whatever language the translations are in.
        QVERIFY(Static::dilDosyasiYukle(QStringLiteral("en")));
        QwSayfaTablosu::kurucular()[QStringLiteral("SyncPage")] = [](const Json &) -> QWidget * {
            auto *liste = new QListWidget;
            liste->setObjectName(QStringLiteral("liste"));
            for (int i = 0; i < 200; ++i)
                liste->addItem(QStringLiteral("satır %1").arg(i));
            return liste;
        };
        Lumar *kok = kokKur();
        QVERIFY(kok);
        QCOMPARE(pencere->windowTitle(), QStringLiteral("Lumar"));
        auto gorev = kok->pushNamed(QStringLiteral("/SyncPage"));
        auto *liste = kok->findChild<QListWidget *>(QStringLiteral("liste"));
        QVERIFY(liste);
        QTRY_VERIFY(liste->isVisible());
        QCOMPARE(liste->locale().language(), QLocale::Turkish);
        QVERIFY(QScroller::hasScroller(liste->viewport()));
        // grabbedGesture() gives 0 when nothing is grabbed, while registered recognizers get
        // identifiers above Qt::CustomGesture. This shows that dragging is wired up, not merely
        // that a scroller object exists.
        QVERIFY(QScroller::grabbedGesture(liste->viewport()) > Qt::CustomGesture);
        // A list outside the application's screens is left alone.
        QListWidget disarida;
        disarida.show();
        QVERIFY(QTest::qWaitForWindowExposed(&disarida));
        // The hook for drag scrolling must reach only lists inside the root's tree; this top-level
        // list has no such parent.
        QVERIFY(!QScroller::hasScroller(disarida.viewport()));
        kok->navigator()->pop();
        QCoro::waitFor(std::move(gorev));
    }
};

QEV_TEST_CLASS(LumarTest)
#include "lumartest.moc"
