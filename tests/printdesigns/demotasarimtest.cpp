// The print-design screens against the demo server, which also stands in for the central
// design service: a design started from a ready-made template is saved, listed, copied
// to the computer and deleted, over real HTTP.
#include "business/bllyazicitasarimi.h"
#include "basma.h"
#include "classes/qevalan.h"
#include "demosunucu.h"
#include "pages/yonetim/yazici_tasarim/tasarimonizlemekarti.h"
#include "pages/yonetim/yazici_tasarim/tasarimsablonsecpage.h"
#include "pages/yonetim/yazici_tasarim/yazicitasarimiekleguncellepage.h"
#include "pages/yonetim/yazici_tasarim/yazicitasarimlariback.h"
#include "pages/yonetim/yazici_tasarim/yazicitasarimlaripage.h"
#include "qevtestregistry.h"
#include "tasarimfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>

using namespace tasarimtest;

// Runs the print-design screens on the fixture's machine, but with both service addresses pointed
// at one DemoSunucu instead of the fixture's REST doubles. Each test starts with a new demo
// database.
class DemoTasarimTest : public QObject
{
    Q_OBJECT
    TasarimOrtami t;
    // Holds the database file of the demo server, so it has to outlive the server.
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> demo;

    // Gives null while no such widget is below the navigator, which lets the tests poll it until a
    // screen has opened.
    template <class T>
    T *bul() const
    {
        return t.o.nav->findChild<T *>();
    }
    QStringList adlar(const std::vector<Json> &l) const
    {
        QStringList a;
        for (const Json &x : l)
            a << QevAlan::duzMetin(x, "NAME");
        return a;
    }

    // The window as a PNG into the folder of QEV_EKRAN_GORUNTUSU_DIZINI, when it is set.
    void goruntu(const char *ad) const
    {
        const QString d = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        // Without the variable nothing is captured and the test does not pay the wait below.
        if (d.isEmpty())
            return;
        // Keeps the event loop running so that pending layout and painting are done before the
        // grab.
        QTest::qWait(200);
        QVERIFY(t.o.nav->grab().save(QDir(d).filePath(QString::fromLatin1(ad)), "PNG"));
    }

private Q_SLOTS:
    void init()
    {
        // Has to come first: it builds the environment and stores addresses, token and user, which
        // the lines below then replace.
        QVERIFY(t.ac());
        dizin = std::make_unique<QTemporaryDir>();
        demo = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(demo->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(
            Json{{"Adres", toStd(demo->adres())}, {"ServisTanimi", "Demo"}})));
        // The fixture stored a token meant for its own double; the demo server must not be met
        // with it.
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("token", QString())));
        QVERIFY(Ortam::kullaniciGir(
            Json{{"ID", 1}, {"AUTH_ID", 1}, {"SLSMAN_USERNAME", "yonetici"}, {"SLSMAN_PASSWORD", "yonetici123"}}));
        QVERIFY(Ortam::dagitimaEkle(Json{{"MERKEZI_SERVIS_ADRESI", toStd(demo->adres())}}));
    }
    void cleanup()
    {
        // The screens and their running tasks end first, then the server they talk to, and last
        // the folder with its database.
        t.kapat();
        demo.reset();
        dizin.reset();
    }

    // Walks the whole path: list, editor, template picker, back to the editor, save, reload, local
    // copy, delete. Screens open and load asynchronously, so each step waits for a visible effect
    // before the next one.
    void aDesignFromATemplateIsSavedListedCopiedAndDeleted()
    {
        auto *liste = new YaziciTasarimlariPage;
        t.sayfaAc(liste);
        QVERIFY(bekle([&] { return liste->yuklemeSayisi() == 1; }));
        QCOMPARE(liste->tasarimlar().size(), size_t(4));
        goruntu("yazici-tasarimlari.png");

        QCOMPARE(Basma::bas(liste->ekleButonu()), QString());
        QVERIFY(bekle([&] { return bul<YaziciTasarimiEkleGuncellePage>() != nullptr; }));
        auto *editor = bul<YaziciTasarimiEkleGuncellePage>();
        QCOMPARE(Basma::bas(editor->sablonButonu()), QString());
        // The first half guards the second, as the picker does not exist until its page has been
        // opened.
        QVERIFY(bekle([&] { return bul<TasarimSablonSecPage>() && bul<TasarimSablonSecPage>()->listeGeldi(); }));
        auto *secici = bul<TasarimSablonSecPage>();
        QCOMPARE(secici->kartlar().size(), 4);
        TasarimOnizlemeKarti *kart = secici->kartlar()[2];
        QCOMPARE(kart->dosyaAdi(), QStringLiteral("tasarim3.html"));
        // Allows more than the usual 5 seconds, because the preview needs a download and a
        // rendering.
        QVERIFY(bekle([&] { return kart->durum() == TasarimOnizlemeKarti::Durum::Hazir; }, 10000));
        goruntu("tasarim-sablonlari.png");
        QCOMPARE(Basma::bas(kart->secButonu()), QString());
        // The name is the file name without its extension: tasarim3.html becomes tasarim3.
        QVERIFY(bekle([&] { return QevAlan::duzMetin(editor->tasarim(), "NAME") == QLatin1String("tasarim3"); }));
        // The placeholder has to arrive unfilled, since it belongs to the design and not to one
        // printout.
        QVERIFY(QevAlan::duzMetin(editor->tasarim(), "CUSTOM_DESIGN").contains(QLatin1String("#kalemler#")));
        goruntu("tasarim-editoru.png");

        QCOMPARE(Basma::bas(editor->kaydetButonu()), QString());
        // The count was 1 after opening, so 2 means that saving made the list load again.
        QVERIFY(bekle([&] { return liste->yuklemeSayisi() == 2; }));
        QCOMPARE(adlar(liste->tasarimlar()).last(), QStringLiteral("tasarim3"));
        const Json yeni = liste->tasarimlar().back();
        // Four designs were there at the start, and the new one gets the next ID.
        QCOMPARE(yeni["ID"], Json(5));
        QCOMPARE(yeni["SPEC_FIELD1"], Json("-1"));
        // The computer's copy, which printing reads, holds it too.
        QVERIFY(bekle([&] {
            auto r = BllYaziciTasarimi().getAll();
            return r && !r->empty() && QevAlan::duzMetin(r->front(), "DESIGN_JSON").contains("\"tasarim3\"");
        }));

        YaziciTasarimlariBack back;
        QVERIFY(calistir(back.yaziciTasarimSil(yeni["ID"])));
        // The design is gone by now, so deleting the same ID again has to report failure.
        QVERIFY(!calistir(back.yaziciTasarimSil(Json(5))));
        const auto kalan = calistir(back.yaziciTasarimlariGetir());
        QVERIFY(kalan);
        QVERIFY(!adlar(*kalan).contains(QStringLiteral("tasarim3")));
        // Printing keeps its copy until the next download.
        QVERIFY(QevAlan::duzMetin(BllYaziciTasarimi().getAll()->front(), "DESIGN_JSON").contains("\"tasarim3\""));
    }

    void anEditedDesignReplacesItsOldSelf()
    {
        YaziciTasarimlariBack back;
        auto liste = calistir(back.yaziciTasarimlariGetir());
        QVERIFY(liste && liste->size() == 4);
        // Takes the second row, so the check below also shows that an edited design keeps its
        // place in the list.
        Json d = (*liste)[1];
        d["PAPER_WITH"] = "58";
        QVERIFY(calistir(back.yaziciTasarimiEkleGuncelle(d)));
        liste = calistir(back.yaziciTasarimlariGetir());
        QCOMPARE(liste->size(), size_t(4));
        // Comparing the dumps covers every field, not just the changed one.
        QCOMPARE((*liste)[1].dump(), d.dump());
        Json yok = d;
        // An ID the server does not know is refused; it does not turn into a new design.
        yok["ID"] = 99;
        QVERIFY(!calistir(back.yaziciTasarimiEkleGuncelle(yok)));
    }
};

QEV_TEST_CLASS(DemoTasarimTest)
#include "demotasarimtest.moc"
