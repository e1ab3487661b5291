#include "pages/sayim/sayimback.h"
#include "basma.h"
#include "pages/sayim/sayimpage.h"
#include "qevtestregistry.h"
#include "belgedefteri.h"
#include "stockcountfixture.h"
#include "platform/barcodescanner.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QToolButton>

using namespace sayimtest;

namespace {

const QString kHata = QStringLiteral("İşlem sırasında bir hata oluştu!");

// What the picker was opened with, and the page to close with the picks.
struct SahteSecici
{
    Json argumanlar;
    QPointer<QWidget> sayfa;
};

double miktar(const std::optional<Json> &urun) { return QevAlan::ondalik(*urun, "AMOUNT").value_or(-1); }

} // namespace

// The counting screen over the REST double: the scale barcode, the online lookup with its
// three outcomes, the count record and its save, the quantity field, the serial-read mode
// and the warehouse choice.
class SayimPageTest : public QObject
{
    Q_OBJECT
    SayimMakinesi m;

    SayimPage *ac(qint64 stok = -1, qint64 depo = -1)
    {
        auto *p = m.goster(new SayimPage(stok, depo));
        // The warehouse choice of the start is done before the test goes on.
        QCoreApplication::processEvents();
        return p;
    }
    void tekHit(const Json &h = hit(70, "KALEM"))
    {
        m.cevap("/Malzeme/OnlineStokAra", zarf(1, Json::array({h})));
    }

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // The default scale rules: 13 characters with a known prefix are code and quantity;
    // weight 00000 warns and searches the whole text; anything else is searched whole.
    void scaleBarcodeSplitsCodeAndQuantity_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<double>("miktar");
        QTest::addColumn<bool>("uyari");
        QTest::newRow("27: weight / 1000") << "2712345012347" << "2712345" << 1.234 << false;
        QTest::newRow("29: pieces / 1") << "2912345000127" << "2912345" << 12.0 << false;
        QTest::newRow("weight 00000") << "2712345000007" << "2712345000007" << 1.0 << true;
        QTest::newRow("prefix 30") << "3012345012347" << "3012345012347" << 1.0 << false;
        QTest::newRow("12 characters") << "271234501234" << "271234501234" << 1.0 << false;
    }
    void scaleBarcodeSplitsCodeAndQuantity()
    {
        QFETCH(QString, metin);
        QFETCH(QString, aranan);
        QFETCH(double, miktar);
        QFETCH(bool, uyari);
        tekHit();
        SayimPage *p = ac();
        calistir(p->stokAra(metin));
        const auto istekler = m.istekler("/Malzeme/OnlineStokAra");
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].field(QStringLiteral("aranan")), aranan);
        QCOMPARE(istekler[0].field(QStringLiteral("stok_id")), QStringLiteral("-1"));
        QVERIFY(p->urun());
        QCOMPARE(::miktar(p->urun()), miktar);
        const auto uyarilar = m.cagrilar("alert");
        QCOMPARE(uyarilar.size(), size_t(uyari ? 1 : 0));
        if (uyari) {
            QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
            QCOMPARE(uyarilar[0].metin, QStringLiteral("Hatalı barkod"));
        }
        // The lookup's overlay is closed.
        for (const auto &c : m.cagrilar("loading"))
            QVERIFY(c.yukleniyor->kapandi());
    }

    // One hit becomes the current item at 1.0 and empties the field; none warns, plays the
    // error sound and empties the field; a failed search shows the generic failure and
    // clears the running flag.
    void lookupOutcomes()
    {
        SayimPage *p = ac();
        p->aramaMetni()->setText(QStringLiteral("YOK"));
        m.cevap("/Malzeme/OnlineStokAra", zarf(1, Json::array()));
        calistir(p->stokAra());
        QVERIFY(!p->urun());
        auto n = m.cagrilar("snackBar");
        QCOMPARE(n.size(), size_t(1));
        QCOMPARE(n[0].baslik, Static::getLangData("bilgi"));
        QCOMPARE(n[0].metin, Static::getLangData("urun_bulunamadi"));
        QCOMPARE(n[0].sure, 2000);
        QVERIFY(m.bekle([&] { return m.ses->calinan == QStringList{QStringLiteral("assets/sounds/barkod-hata.mp3")}; }));
        QCOMPARE(p->aramaMetni()->text(), QString());

        m.cevap("/Malzeme/OnlineStokAra", zarf(99));
        QCOMPARE(Basma::bas(p->urunSecButonu()), QString());
        QVERIFY(p->aramaSuruyor());
        QVERIFY(m.bekle([&] { return !m.cagrilar("alert").empty(); }));
        QCOMPARE(m.cagrilar("alert")[0].metin, kHata);
        QVERIFY(m.bekle([&] { return !p->aramaSuruyor(); }));
        QVERIFY(!p->urun());

        tekHit();
        p->aramaMetni()->setText(QStringLiteral("KALEM"));
        calistir(p->stokAra());
        QVERIFY(p->urun());
        QCOMPARE((*p->urun())["AMOUNT"], Json(1.0));
        QCOMPARE(p->aramaMetni()->text(), QString());
        QVERIFY(p->miktarAlani());
        QCOMPARE(p->miktarAlani()->controller()->text(), QStringLiteral("1.0"));
        QCOMPARE(p->stokEtiketi()->text(), Static::getLangData("depo_stok_miktari") + QStringLiteral("40.0"));
    }

    // The record holds exactly its six texts; the quantity is in the main unit; a missing
    // variant is "0"; code 1 clears the form and tells so.
    void countRecordIsSentAndClears()
    {
        Json h = hit(70, "KOLI", Json{{"ITEMUNIT_CONVFACT1", 1.0}, {"ITEMUNIT_CONVFACT2", 12.0}});
        h["STOK_KARTI"].erase("VARIANTREF");
        tekHit(h);
        m.cevap("/Malzeme/SayimKaydiEkle", zarf(1));
        QVERIFY(SayimMakinesi::yetki("[2]"));
        SayimPage *p = ac(-1, 2);
        QVERIFY(m.bekle([&] { return !m.cagrilar("radio").empty(); }));
        QCOMPARE(QevAlan::duzMetin(p->secilenDepo(), "NAME"), QStringLiteral("Şube"));
        calistir(p->stokAra(QStringLiteral("KOLI")));
        QLineEdit *alan = p->miktarAlani()->lineEdit();
        alan->selectAll();
        QTest::keyClicks(alan, QStringLiteral("3"));
        p->aciklamaMetni()->setText(QStringLiteral("raf 4"));
        QCOMPARE(Basma::bas(p->kaydetButonu()), QString());
        QVERIFY(m.bekle([&] { return m.istekler("/Malzeme/SayimKaydiEkle").size() == 1; }));
        const auto kayitlar = m.istekler("/Malzeme/SayimKaydiEkle");
        QCOMPARE(kayitlar.size(), 1);
        const RestFields beklenen{{"miktar", "36.0"},   {"clientId", "5"},     {"stockRef", "70"},
                                  {"depoNr", "2"},      {"aciklama", "raf 4"}, {"varyantId", "0"}};
        RestFields giden = kayitlar[0].form;
        QVERIFY(!giden.empty() && giden.back().first == QLatin1String("guid") && !giden.back().second.isEmpty());
        giden.pop_back();
        QCOMPARE(giden, beklenen);
        QVERIFY(m.bekle([&] { return !p->urun(); }));
        QCOMPARE(p->aciklamaMetni()->text(), QString());
        const auto n = m.cagrilar("snackBar");
        QCOMPARE(n.back().metin, Static::getLangData("islem_basarili"));
        QCOMPARE(n.back().sure, 2000);
    }

    // An entry whose answer was lost goes again under the identity it went with, however
    // often it is pressed and across a restart of the screen; the server books it once.
    // Another entry goes under a new identity.
    void aLostAnswerIsBookedOnce()
    {
        tekHit();
        BelgeDefteri defter;
        defter.kur(*m.o.sv, api("/Malzeme/SayimKaydiEkle"),
                   [](const RestRequest &r) { return QStringList{r.field(QStringLiteral("guid"))}; });
        defter.cevapsiz = true;
        SayimPage *p = ac();
        calistir(p->stokAra(QStringLiteral("KALEM")));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!calistir(p->kaydet()));
        QVERIFY(p->urun());
        // The screen closed and opened again: the same entry, the same identity.
        p = ac();
        calistir(p->stokAra(QStringLiteral("KALEM")));
        defter.cevapsiz = false;
        QVERIFY(calistir(p->kaydet()));
        const auto istekler = m.istekler("/Malzeme/SayimKaydiEkle");
        QVERIFY(istekler.size() >= 4);
        QSet<QString> guidler;
        for (const RestRequest &r : istekler)
            guidler << r.field(QStringLiteral("guid"));
        QCOMPARE(guidler.size(), 1);
        QCOMPARE(int(defter.defter.size()), 1);
        // The next entry is another record.
        calistir(p->stokAra(QStringLiteral("KALEM")));
        QVERIFY(calistir(p->kaydet()));
        QCOMPARE(int(defter.defter.size()), 2);
        // Each press whose answer was lost sounded the error.
        QVERIFY2(m.bekle([&] { return m.ses->calinan.size() == 3; }), qPrintable(m.ses->calinan.join(',')));
    }

    // A failed save keeps the item and says so with the error sound.
    void failedSaveKeepsTheItem()
    {
        tekHit();
        m.cevap("/Malzeme/SayimKaydiEkle", zarf(2, Json(), "sayım kapalı"));
        SayimPage *p = ac();
        calistir(p->stokAra(QStringLiteral("KALEM")));
        QVERIFY(!calistir(p->kaydet()));
        QVERIFY(p->urun());
        const auto n = m.cagrilar("snackBar");
        QCOMPARE(n.size(), size_t(1));
        QCOMPARE(n[0].baslik, Static::getLangData("uyari"));
        QCOMPARE(n[0].metin, Static::getLangData("islem_hata"));
        QVERIFY2(m.bekle([&] { return m.ses->calinan.size() == 1; }), qPrintable(m.ses->calinan.join(',')));
    }

    // The save button counts what the field shows: what is no quantity is said and
    // nothing is sent; an arithmetic text counts its result.
    void theSaveButtonRefusesWhatIsNoQuantity_data()
    {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<QString>("mesaj"); // empty: sent
        QTest::addColumn<QString>("giden");
        const QString gecersiz = QStringLiteral("Miktar için geçerli bir sayı giriniz (örnek: 12,5 veya 1.237,5).");
        QTest::newRow("letters") << "abc" << gecersiz << "";
        QTest::newRow("empty") << "" << "Miktar boş bırakılamaz." << "";
        QTest::newRow("exponent") << "1e20" << "" << "";
        QTest::newRow("negative") << "-5" << "Miktar sıfırdan küçük olamaz." << "";
        QTest::newRow("zero") << "0" << "Miktar sıfırdan büyük olmalıdır." << "";
        QTest::newRow("a number") << "2,5" << "" << "2.5";
        QTest::newRow("a sum") << "3*12" << "" << "36.0";
    }
    void theSaveButtonRefusesWhatIsNoQuantity()
    {
        QFETCH(QString, yazilan);
        QFETCH(QString, mesaj);
        QFETCH(QString, giden);
        tekHit();
        m.cevap("/Malzeme/SayimKaydiEkle", zarf(1));
        SayimPage *p = ac();
        calistir(p->stokAra(QStringLiteral("KALEM")));
        QLineEdit *alan = p->miktarAlani()->lineEdit();
        alan->setFocus();
        alan->selectAll();
        QTest::keyClick(alan, Qt::Key_Delete);
        QTest::keyClicks(alan, yazilan);
        QCOMPARE(alan->text(), yazilan);
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        if (!giden.isEmpty()) {
            QVERIFY(m.bekle([&] { return m.istekler("/Malzeme/SayimKaydiEkle").size() == 1; }));
            QCOMPARE(m.istekler("/Malzeme/SayimKaydiEkle")[0].field(QStringLiteral("miktar")), giden);
            QVERIFY(m.bekle([&] { return !p->urun(); }));
            return;
        }
        QVERIFY(m.bekle([&] { return !m.cagrilar("alert").empty(); }));
        const auto a = m.cagrilar("alert").back();
        QCOMPARE(a.baslik, QStringLiteral("Uyarı"));
        if (!mesaj.isEmpty())
            QCOMPARE(a.metin, mesaj);
        QVERIFY(a.metin.startsWith(QStringLiteral("Miktar")));
        QTest::qWait(50);
        QVERIFY(m.istekler("/Malzeme/SayimKaydiEkle").isEmpty());
        QVERIFY(p->urun());
    }

    // Typing an expression makes the amount 0 until Enter evaluates it.
    void quantityFieldEvaluatesOnEnter()
    {
        tekHit();
        SayimPage *p = ac();
        calistir(p->stokAra(QStringLiteral("KALEM")));
        QLineEdit *alan = p->miktarAlani()->lineEdit();
        alan->setFocus();
        alan->selectAll();
        QTest::keyClicks(alan, QStringLiteral("3*12"));
        QCOMPARE(miktar(p->urun()), 0.0);
        QTest::keyClick(alan, Qt::Key_Return);
        QCOMPARE(miktar(p->urun()), 36.0);
        // The text keyboard switch.
        QVERIFY(!p->metinKlavyesi());
        QCOMPARE(Basma::bas(p->klavyeButonu()), QString());
        QVERIFY(p->metinKlavyesi());
        QCOMPARE(p->miktarAlani()->klavyeTuru(), QwKlavyeTuru::Metin);
    }

    // Several hits open the picker; one pick takes its quantity; three ask and, on yes,
    // send three records each with its own quantity.
    void multiplePicks()
    {
        auto secici = std::make_shared<SahteSecici>();
        m.sayfaKoy(SayimPage::stokListeSayfasi(), [secici](const Json &a) -> QWidget * {
            secici->argumanlar = a;
            secici->sayfa = new QWidget;
            return secici->sayfa;
        });
        m.cevap("/Malzeme/OnlineStokAra", zarf(1, Json::array({hit(71, "A"), hit(72, "B"), hit(73, "C")})));
        m.cevap("/Malzeme/SayimKaydiEkle", zarf(1));
        SayimPage *p = ac();
        auto secimli = [&](const Json &donen) {
            auto gorev = p->stokAra(QStringLiteral("KALEM"));
            QVERIFY(m.bekle([&] { return !secici->sayfa.isNull(); }));
            m.o.nav->removeRoute(secici->sayfa, donen);
            calistir(std::move(gorev));
        };
        auto secilen = [](int ref, const char *kod, double adet) {
            Json s = hit(ref, kod)["STOK_KARTI"];
            s["EKLENEN_MIKTAR"] = adet;
            return s;
        };

        secimli(Json::array({secilen(72, "B", 4.0)}));
        QCOMPARE(secici->argumanlar["sayfaModu"], Json(1));
        QCOMPARE(secici->argumanlar["cokluSecimModu"], Json(true));
        QCOMPARE(secici->argumanlar["onlineArama"], Json(true));
        QCOMPARE(secici->argumanlar["belgeTuru"], Json(2));
        QCOMPARE(secici->argumanlar["hazirSonuclar"].size(), size_t(3));
        QCOMPARE(secici->argumanlar["haricUrunler"], Json::array());
        QCOMPARE(QevAlan::tamSayi(*p->urun(), "LOGICALREF"), qint64(72));
        QCOMPARE(miktar(p->urun()), 4.0);
        QVERIFY(m.istekler("/Malzeme/SayimKaydiEkle").isEmpty());

        m.dialogs->cevapla(true);
        secimli(Json::array({secilen(71, "A", 2.0), secilen(72, "B", 3.0), secilen(73, "C", 0.5)}));
        const auto soru = m.cagrilar("alert");
        QCOMPARE(soru.size(), size_t(1));
        QCOMPARE(soru[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(soru[0].metin, QStringLiteral("3  adet ürünün sayımı toplu olarak eklenecektir. Onaylıyor musunuz?"));
        const auto kayitlar = m.istekler("/Malzeme/SayimKaydiEkle");
        QCOMPARE(kayitlar.size(), 3);
        QStringList gonderilen;
        for (const RestRequest &r : kayitlar)
            gonderilen << r.field(QStringLiteral("stockRef")) + QLatin1Char('=') + r.field(QStringLiteral("miktar"));
        gonderilen.sort();
        QCOMPARE(gonderilen, (QStringList{"71=2.0", "72=3.0", "73=0.5"}));

        // Nothing picked: not found, with the sound; no on the question: nothing saved.
        secimli(Json());
        QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("urun_bulunamadi"));
        m.dialogs->cevapla(false);
        secimli(Json::array({secilen(71, "A", 2.0), secilen(72, "B", 3.0)}));
        QCOMPARE(m.istekler("/Malzeme/SayimKaydiEkle").size(), 3);

        // Without the picker the failure is shown and the lookup ends.
        m.sayfaKaldir(SayimPage::stokListeSayfasi());
        m.dialogs->temizle();
        calistir(p->stokAra(QStringLiteral("KALEM")));
        QCOMPARE(m.cagrilar("alert").back().metin, kHata);
        QVERIFY(!p->aramaSuruyor());
    }

    // Switching serial-read on asks, off does not; in the mode a single hit is saved at
    // once and the screen stays on "urun_sec".
    void serialReadSavesAtOnce()
    {
        tekHit();
        m.cevap("/Malzeme/SayimKaydiEkle", zarf(1));
        SayimPage *p = ac();
        QCOMPARE(Basma::bas(p->seriButonu()), QString());
        QVERIFY(m.bekle([&] { return !m.cagrilar("alert").empty(); }));
        QVERIFY(!p->seriOkuma());
        QCOMPARE(m.cagrilar("alert").back().metin,
                 QStringLiteral("Seri okuma modu aktif edilecektir. Onaylıyor musunuz?"));
        m.dialogs->cevapla(true);
        QCOMPARE(Basma::bas(p->seriButonu()), QString());
        QVERIFY(m.bekle([&] { return p->seriOkuma(); }));
        calistir(p->stokAra(QStringLiteral("KALEM")));
        QCOMPARE(m.istekler("/Malzeme/SayimKaydiEkle").size(), 1);
        QVERIFY(!p->urun());
        const auto n = m.cagrilar("snackBar");
        QCOMPARE(n.back().baslik, QStringLiteral("Bilgi"));
        QCOMPARE(n.back().metin, QStringLiteral("Ürün KALEM' (1) sayım listesine eklendi."));
        QCOMPARE(n.back().sure, 1000);
        m.dialogs->temizle();
        calistir(p->seriMode());
        QVERIFY(!p->seriOkuma());
        QVERIFY(m.cagrilar("alert").empty());
    }

    // Opened for an item and a warehouse: the item at once at quantity 1, every lookup
    // limited to it, the warehouse preselected.
    void openedForAnItem()
    {
        tekHit(hit(88, "SAY"));
        QVERIFY(SayimMakinesi::yetki("[0]"));
        SayimPage *p = ac(88, 0);
        QVERIFY(m.bekle([&] { return p->urun().has_value(); }));
        QCOMPARE(m.istekler("/Malzeme/OnlineStokAra")[0].field(QStringLiteral("stok_id")), QStringLiteral("88"));
        QCOMPARE(m.istekler("/Malzeme/OnlineStokAra")[0].field(QStringLiteral("aranan")), QString());
        QCOMPARE(miktar(p->urun()), 1.0);
        QCOMPARE(QevAlan::duzMetin(p->secilenDepo(), "NAME"), QStringLiteral("Merkez"));
        QCOMPARE(p->depoButonu()->text(), QStringLiteral("Merkez"));
    }

    // Two or more authorised warehouses are offered; an answer that names none keeps the
    // selection; no authorised warehouse keeps the user's number with no name.
    void warehouseChoice()
    {
        QVERIFY(SayimMakinesi::yetki("[0,2]"));
        m.dialogs->cevapla(2);
        SayimPage *p = ac();
        QVERIFY(m.bekle([&] { return QevAlan::duzMetin(p->secilenDepo(), "NAME") == QStringLiteral("Şube"); }));
        const auto radyo = m.cagrilar("radio");
        QCOMPARE(radyo.size(), size_t(1));
        QCOMPARE(radyo[0].baslik, Static::getLangData("depo_seciniz"));
        QCOMPARE(radyo[0].veri.size(), size_t(3));
        QCOMPARE(radyo[0].secili, std::optional<int>(0));
        m.dialogs->cevapla(7);
        QCOMPARE(Basma::bas(p->depoButonu()), QString());
        QVERIFY(m.bekle([&] { return m.cagrilar("radio").size() == 2; }));
        QCOMPARE(QevAlan::duzMetin(p->secilenDepo(), "NAME"), QStringLiteral("Şube"));
        m.dialogs->cevapla(-1);
        calistir(p->depoSec());
        QCOMPARE(QevAlan::duzMetin(p->secilenDepo(), "NAME"), QStringLiteral("Şube"));
    }
    // The camera's code is looked up (the field keeps its text); nothing read, nothing
    // looked up. "iptal" drops the item.
    void cameraAndCancel()
    {
        struct Tarayici final : BarcodeScanner
        {
            std::optional<QString> kod;
            bool available() const override { return true; }
            QCoro::Task<std::optional<QString>> scan() override { co_return kod; }
        };
        auto t = std::make_shared<Tarayici>();
        Platform::install<BarcodeScanner>(t);
        tekHit();
        SayimPage *p = ac();
        p->aramaMetni()->setText(QStringLiteral("yazılan"));
        calistir(p->barkodOkut());
        QVERIFY(m.istekler("/Malzeme/OnlineStokAra").isEmpty());
        t->kod = QStringLiteral("8690001000011");
        QCOMPARE(Basma::bas(p->aramaCubugu()->iconButtons().value(0)), QString());
        QVERIFY(m.bekle([&] { return p->urun().has_value(); }));
        QCOMPARE(m.istekler("/Malzeme/OnlineStokAra")[0].field(QStringLiteral("aranan")), QStringLiteral("8690001000011"));
        QVERIFY(p->urun());
        QCOMPARE(Basma::bas(p->iptalButonu()), QString());
        QVERIFY(!p->urun());
        QVERIFY(!p->miktarAlani());
        Platform::install<BarcodeScanner>(BarcodeScanner::desktopDefault());
    }

    // The menu's routes open the screens: the counting screen with no item and no warehouse.
    void routesOpenTheScreens()
    {
        std::unique_ptr<QWidget> sayim(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/SayimPage")));
        QVERIFY(qobject_cast<SayimPage *>(sayim.get()));
        QVERIFY(!static_cast<SayimPage *>(sayim.get())->aramaSuruyor());
        for (const char *rota : {"/SayimListesiPage", "/SayilmayanUrunlerPage"}) {
            std::unique_ptr<QWidget> w(QwSayfaTablosu::rotaSayfasi(QString::fromLatin1(rota)));
            QVERIFY2(w, rota);
            QCOMPARE(w->objectName(), QString::fromLatin1(rota + 1));
        }
        QVERIFY(m.istekler("/Malzeme/OnlineStokAra").isEmpty());
    }

    void noAuthorisedWarehouse()
    {
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"WAREHOUSE_REF", 9}}));
        SayimPage *p = ac();
        QCOMPARE(QevAlan::tamSayi(p->secilenDepo(), "NR"), qint64(9));
        QCOMPARE(QevAlan::duzMetin(p->secilenDepo(), "NAME"), QString());
        QVERIFY(m.cagrilar("radio").empty());
    }
};

QEV_TEST_CLASS(SayimPageTest)
#include "sayimpagetest.moc"
