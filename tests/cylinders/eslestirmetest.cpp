// The integration-code matchings: the list from the server with its search text, the
// editor's load and save of one record, and what a failed call leaves.
#include "pages/nivro/tup_gaz_islem/entegrasyon_firma_eslestirme/tarloeslestirilenkayitlarpage.h"
#include "pages/nivro/tup_gaz_islem/entegrasyon_firma_eslestirme/tarloyonetimpage.h"
#include "qevtestregistry.h"
#include "tupekranfixture.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwsearchbar.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace tupekran;

namespace {
// The list page fills its table from the server and opens the editor for a row; the editor fetches
// the full record by the row's ID, changes it in memory and posts it back whole. Both pages load
// by themselves, so the server's answers are set and the yuklendi spy is made before goster is
// called. The saves and reloads are coroutines that calistir runs. Requests pile up in the double
// during a test, so the index after requestsTo tells which call is meant.
const QString kEsListe = QStringLiteral("/api/NivroFirmaEntegrasyon/EslestirilenKayitlar");
const QString kEsGetir = QStringLiteral("/api/NivroFirmaEntegrasyon/FirmaEslestirmeGetirID");
const QString kEsEkle = QStringLiteral("/api/NivroFirmaEntegrasyon/EslestirmeEkle");

// A list row has names to show but no KAYNAK_REF, which is why the editor has to fetch the record
// before it can save it.
const Json kEsSatir{{"ID", 7}, {"ENTEGRASYON_KOD", "EXT-1"}, {"ENT_FIRMA_UNVANI", "Ege"}, {"URUN_ADI", "Oksijen"},
                  {"URUN_KODU", "TUP-O2"}};
// SUNUCU_ALANI is a field the tests never touch in the editor. It has to come back unchanged in
// the save, or saving would wipe what the server keeps there.
const Json kEsKayit{{"ID", 7}, {"ENTEGRASYON_KOD", "EXT-1"}, {"KAYNAK_REF", 1901}, {"ENTEGRASYON_TUR", 1},
                  {"ENTEGRASYON_FIRMA_ID", 503}, {"SUNUCU_ALANI", "x"}};
} // namespace

class EslestirmeTest : public QObject
{
    Q_OBJECT
    Makine m;

    // A new record is opened with bekleYuklensin false, because nothing is fetched for it.
    TarloYonetimPage *editor(const Json &satir, bool bekleYuklensin = true)
    {
        auto *p = new TarloYonetimPage(satir);
        QSignalSpy yuklendi(p, &TarloYonetimPage::yuklendi);
        m.goster(p);
        // QVERIFY returns without a value, which this function can't do, so it sits in a lambda. A
        // timeout is recorded as a failure, but the page is still returned and the test runs on.
        if (bekleYuklensin)
            [&] { QVERIFY(bekle(yuklendi)); }();
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // The editor finds the item's name and code here through KAYNAK_REF 1901. The name differs
        // from the row's "Oksijen", so the tests can tell which of the two is shown.
        QVERIFY(SunucuMakinesi::put("M_ITEMS", Json{{"LOGICALREF", 1901}, {"CODE", "TUP-O2"}, {"NAME", "Oksijen Tüpü"}}) > 0);
    }
    void cleanup() { m.kapat(); }

    void listeAramaMetniyleYuklenir()
    {
        m.sv->setDefault(kEsListe, zarf(1, Json::array({kEsSatir})));
        QevTestDialogService dialogs;
        auto *p = new TarloEslestirilenKayitlarPage;
        QSignalSpy yuklendi(p, &TarloEslestirilenKayitlarPage::yuklendi);
        m.goster(p);
        QVERIFY(bekle(yuklendi));
        QCOMPARE(p->tablo()->gosterilenSatirlar().size(), size_t(1));
        QCOMPARE(m.sv->requestsTo(kEsListe)[0].field("aranan"), QString());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("loading")).size(), size_t(1));
        QVERIFY(dialogs.cagrilar(QStringLiteral("loading"))[0].yukleniyor->kapandi());

        // Enter alone sends nothing; the next load (after the editor) carries the text.
        yaz(p->aramaCubugu()->field(), QStringLiteral("EXT"));
        enter(p->aramaCubugu()->field());
        // The wait gives an unwanted request time to arrive; checking at once would pass even if
        // Enter had sent one.
        QTest::qWait(50);
        QCOMPARE(m.sv->requestsTo(kEsListe).size(), 1);
        // No answer is queued for the editor page, and the list is still loaded again once it
        // returns.
        calistir(p->ekleGuncelleSayfasi(kEsSatir));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("TarloYonetimPage"));
        QCOMPARE(m.sv->requestsTo(kEsListe).size(), 2);
        QCOMPARE(m.sv->requestsTo(kEsListe)[1].field("aranan"), QStringLiteral("EXT"));

        // A failed load keeps the rows and says so.
        m.sv->setDefault(kEsListe, zarf(99));
        calistir(p->eslestirilenKayitlarMetod());
        QCOMPARE(p->tablo()->gosterilenSatirlar().size(), size_t(1));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QVERIFY(dialogs.cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());
    }

    void kayitYuklenirVeTumAlanlariylaKaydedilir()
    {
        m.sv->setDefault(kEsGetir, zarf(1, kEsKayit));
        m.sv->setDefault(kEsEkle, zarf(1));
        auto *p = editor(kEsSatir);
        QCOMPARE(m.sv->requestsTo(kEsGetir)[0].field("id"), QStringLiteral("7"));
        // The title comes from the list row, while the item labels below come from the local
        // M_ITEMS row.
        QCOMPARE(p->baslik(), QStringLiteral("Oksijen"));
        QCOMPARE(p->urunAdi()->text(), QStringLiteral("Oksijen Tüpü"));
        QCOMPARE(p->urunKodu()->text(), QStringLiteral("TUP-O2"));
        QCOMPARE(p->kodMetni()->text(), QStringLiteral("EXT-1"));
        auto *alan = p->findChild<QwGirdiKutusu *>(QStringLiteral("kodAlani"));
        yaz(alan, QStringLiteral("EXT-2"));
        QSignalSpy kapandi(p, &TarloYonetimPage::kapandi);
        calistir(p->tarloYonetimMetod());
        QCOMPARE(kapandi.size(), 1);
        // The expected request is the whole loaded record with one field changed, so a save that
        // sent just the edited fields would fail here.
        Json beklenen = kEsKayit;
        beklenen["ENTEGRASYON_KOD"] = "EXT-2";
        QCOMPARE(SunucuMakinesi::alanJson(m.sv->requestsTo(kEsEkle)[0], QStringLiteral("firmaEslestirmeJson")), beklenen);
    }

    void yereldeOlmayanUrunVeSecilenUrun()
    {
        Json kayit = kEsKayit;
        // No local item has reference 4444. The editor then shows its prompt as if nothing were
        // chosen, but it keeps the reference, and the first save must send 4444 and not clear it.
        kayit["KAYNAK_REF"] = 4444;
        m.sv->setDefault(kEsGetir, zarf(1, kayit));
        m.sv->setDefault(kEsEkle, zarf(2));
        QevTestDialogService dialogs;
        auto *p = editor(kEsSatir);
        QCOMPARE(p->urunAdi()->text(), QStringLiteral("Ürün seçmek için dokunun"));
        calistir(p->tarloYonetimMetod());
        QCOMPARE(SunucuMakinesi::alanJson(m.sv->requestsTo(kEsEkle)[0], QStringLiteral("firmaEslestirmeJson"))["KAYNAK_REF"],
                 Json(4444));
        // Refused: the Part's alert, the editor stays.
        const auto uyari = dialogs.cagrilar(QStringLiteral("alert")).back();
        QCOMPARE(uyari.baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyari.metin, QStringLiteral("İşlem sırasında hata oluştu."));
        // A chosen item gives its reference.
        dialogs.cevapla(Json{{"LOGICALREF", 1901}, {"NAME", "Oksijen Tüpü"}, {"CODE", "TUP-O2"}});
        calistir(p->urunSecmeSayfasi());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("StokListePage"));
        QCOMPARE(p->urunAdi()->text(), QStringLiteral("Oksijen Tüpü"));
        // The server accepts from here on. The second save is request [1] and carries the picked
        // 1901 in place of 4444.
        m.sv->setDefault(kEsEkle, zarf(1));
        calistir(p->tarloYonetimMetod());
        QCOMPARE(SunucuMakinesi::alanJson(m.sv->requestsTo(kEsEkle)[1], QStringLiteral("firmaEslestirmeJson"))["KAYNAK_REF"],
                 Json(1901));
    }

    void yuklenemeyenKayitKaydedilmez()
    {
        m.sv->setDefault(kEsGetir, zarf(99));
        QevTestDialogService dialogs;
        auto *p = editor(kEsSatir);
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        // After the failed load there is no record to build on, so saving ends in an alert with
        // its own text and sends nothing that could overwrite the server's record.
        calistir(p->tarloYonetimMetod());
        QCOMPARE(m.sv->requestsTo(kEsEkle).size(), 0);
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QStringLiteral("İşlem sırasında hata oluştu."));
    }

    void yeniKayitVarsayilanlaGider()
    {
        m.sv->setDefault(kEsEkle, zarf(1));
        // A null row means a new record: there is no ID to fetch by, and an untouched save sends
        // varsayilanKayit as it is.
        auto *p = editor(Json(), false);
        QCOMPARE(p->baslik(), QStringLiteral("Yeni kayıt"));
        calistir(p->tarloYonetimMetod());
        QCOMPARE(m.sv->requestsTo(kEsGetir).size(), 0);
        QCOMPARE(SunucuMakinesi::alanJson(m.sv->requestsTo(kEsEkle)[0], QStringLiteral("firmaEslestirmeJson")),
                 TarloYonetimPage::varsayilanKayit());
    }
};

QEV_TEST_CLASS(EslestirmeTest)
#include "eslestirmetest.moc"
