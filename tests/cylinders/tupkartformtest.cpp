// The cylinder card form: a new card's values and its save with the pickers' choices and
// the ten-year test date, the field rights of an existing card, and the save's answers.
#include "basma.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_yonetim/tupkimlikkartiyonetimpage.h"
#include "qevtestregistry.h"
#include "tupekranfixture.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace tupekran;

namespace {
// The save path, used for setting the reply and for reading what was sent.
const QString kKartKaydet = QStringLiteral("/api/TupKimlikKarti/TupKimlikKartiEkleGuncelle");
} // namespace

// Runs the form with a new card and with existing ones. Choices come from the dialog double, which
// must hold its answer before a picker is opened, and each save is judged by the card found in the
// request.
class TupKartFormTest : public QObject
{
    Q_OBJECT
    Makine m;

    // Without an argument the page gets a null Json and starts a new card with ID -1.
    TupKimlikKartiYonetimPage *ac(const Json &kart = Json())
    {
        auto *p = new TupKimlikKartiYonetimPage(kart);
        m.goster(p);
        return p;
    }
    // The whole card travels as JSON text in the one field tkk; this gives it back parsed.
    static Json gonderilen(const RestRequest &r) { return SunucuMakinesi::alanJson(r, QStringLiteral("tkk")); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(kullanici(1));
        // The one customer in the local table. alanYetkileri relies on it to find the owner of an
        // existing card, and yerelOlmayanSecimlerKorunur uses other IDs that are not there.
        QVERIFY(SunucuMakinesi::put("M_CLCARD", Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}}) > 0);
    }
    void cleanup() { m.kapat(); }

    void yeniKartKaydedilir()
    {
        // Taken before the page is built, since the page fills the last test date with the current
        // day.
        const QDateTime once = QDateTime::currentDateTime();
        auto *p = ac();
        QCOMPARE(p->gosterilenAlanlar(0),
                 (QStringList{"Barkod Numarası", "Entegre Seri Numarası", "Üretici Seri No", "Tüp Cinsi", "Üretici Firma",
                              "Tüp Sahibi", "Üretim Tarihi", "Son Test Tarihi", "Gelecek Test Tarihi"}));
        QCOMPARE(p->gosterilenAlanlar(1).size(), 10);
        QCOMPARE(p->kart()["ID"], Json(-1));
        QCOMPARE(p->kart()["HAREKET_DURUM_ID"], Json(1));
        const QDateTime gelecek = QevLocalStorage::tarihOku(toQString(p->kart()["GELECEK_TEST_TARIHI"].get<std::string>()));
        const QDateTime son = QevLocalStorage::tarihOku(toQString(p->kart()["SON_TEST_TARIHI"].get<std::string>()));
        QCOMPARE(son.date(), once.date());
        // The preset next test date lies 3650 days of 86400 seconds after the last one, which
        // makes 315360000. It is a fixed span and not ten calendar years.
        QCOMPARE(son.secsTo(gelecek), qint64(315360000));

        QevTestDialogService dialogs;
        dialogs.cevapla(Json{{"LOGICALREF", 1901}, {"NAME", "Oksijen Tüpü"}});
        QCoro::waitFor(p->stokSec());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("StokListePage"));
        dialogs.cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        // With true the choice goes to the owner: 501 is later found in TUP_SAHIBI_ID while the
        // maker stays at -1.
        QCoro::waitFor(p->cariSec(true));
        // A chosen date moves the next test date by ten calendar years. 29 February does not exist
        // in 2034, so the day rolls over to 1 March; the 3650 days of the preset would give 26
        // February.
        p->tarihSecildi("SON_TEST_TARIHI", QDate(2024, 2, 29));
        m.sv->setDefault(kKartKaydet, zarf(1, Json{{"ID", 77}, {"SERI_NO", "OX-77"}}));
        // The answer is set before the save, because the question comes from within kaydet.
        dialogs.cevapla(true); // yes, print its label
        QCoro::waitFor(p->kaydet());
        const Json k = gonderilen(m.sv->requestsTo(kKartKaydet)[0]);
        QCOMPARE(k["SON_TEST_TARIHI"], Json("2024-02-29 00:00:00.000"));
        QCOMPARE(k["GELECEK_TEST_TARIHI"], Json("2034-03-01 00:00:00.000"));
        QCOMPARE(k["TUP_STOK_ID"], Json(1901));
        QCOMPARE(k["TUP_SAHIBI_ID"], Json(501));
        QCOMPARE(k["URETICI_FIRMA_ID"], Json(-1));
        // The first save still sends -1, even though the reply brings 77.
        QCOMPARE(k["ID"], Json(-1));
        const auto soru = dialogs.cagrilar(QStringLiteral("alert")).back();
        QCOMPARE(soru.baslik, QStringLiteral("İşlem başarılı."));
        QCOMPARE(soru.metin, QStringLiteral("Barkod yazdırmak ister misiniz?"));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("BarkodYazdirPage"));
        // The card download started, and the card is the saved one from now on.
        QTRY_VERIFY(!m.sv->requestsTo(QStringLiteral("/api/TupKimlikKarti/TupKimlikKartlari")).isEmpty());
        QCOMPARE(p->kart()["ID"], Json(77));
        QCoro::waitFor(p->kaydet());
        // The second save must send the ID from the reply. With -1 again, the same card would be
        // sent once more as a new one.
        QCOMPARE(gonderilen(m.sv->requestsTo(kKartKaydet)[1])["ID"], Json(77));
    }

    // Both codes are refusals and differ in the message shown.
    void kayitCevaplari_data()
    {
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("kullanımda") << 2 << "Seri Numarası Kullanımda";
        QTest::newRow("hata") << 99 << "Bir Hata Oluştu";
    }
    void kayitCevaplari()
    {
        QFETCH(int, kod);
        QFETCH(QString, mesaj);
        QevTestDialogService dialogs;
        auto *p = ac();
        // Missing stock or owner: nothing is sent.
        QCoro::waitFor(p->kaydet());
        // The page refuses by itself before any request, so this count also guards the index of
        // later requests.
        QCOMPARE(m.sv->requestsTo(kKartKaydet).size(), 0);
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().metin, QStringLiteral("Lütfen eksik alanları kontrol ediniz."));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().sure, 1000);
        dialogs.cevapla(Json{{"LOGICALREF", 1901}, {"NAME", "Oksijen Tüpü"}});
        QCoro::waitFor(p->stokSec());
        dialogs.cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        QCoro::waitFor(p->cariSec(true));
        // Typed so that the end of the test can show that a refused save leaves the user's entries
        // in the form.
        p->metinDegisti("SERI_NO", QStringLiteral("OX-5"));
        m.sv->setDefault(kKartKaydet, zarf(kod));
        QCoro::waitFor(p->kaydet());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().baslik, QStringLiteral("Uyarı"));
        // The warning about incomplete fields is already in this list, so the last entry must be
        // the new message.
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().metin, mesaj);
        QCOMPARE(p->kart()["SERI_NO"], Json("OX-5"));
    }

    void alanYetkileri_data()
    {
        QTest::addColumn<QString>("liste");
        QTest::addColumn<QStringList>("genel");
        QTest::addColumn<bool>("ekBarkod");
        // The right is a list of field names stored as JSON text. The last column tells whether
        // the extra barcode is offered on the second tab.
        QTest::newRow("seri ve ek barkod") << R"(["SERI_NO","EK_BARKOD"])"
                                           << QStringList{"Barkod Numarası", "Entegre Seri Numarası", "Üretici Firma"} << true;
        QTest::newRow("hak yok") << "[]" << QStringList{"Entegre Seri Numarası", "Üretici Firma"} << false;
        // Text that is not JSON gives the same fields as an empty list: an unreadable right opens
        // nothing and does not stop the page.
        QTest::newRow("okunamayan") << "bozuk" << QStringList{"Entegre Seri Numarası", "Üretici Firma"} << false;
    }
    void alanYetkileri()
    {
        QFETCH(QString, liste);
        QFETCH(QStringList, genel);
        QFETCH(bool, ekBarkod);
        QVERIFY(kullanici(3, Json{{"TKK_ALAN_YETKI_LIST", toStd(liste)}}));
        Json k = kart(5, "OX-5", "Oksijen", 1901);
        // Set in all rows, also where the field is hidden, to show that hiding a field does not
        // drop its value from the card.
        k["EK_BARKOD"] = "2700000000055";
        auto *p = ac(k);
        QCOMPARE(p->gosterilenAlanlar(0), genel);
        QCOMPARE(p->gosterilenAlanlar(1).contains("Ek Barkod"), ekBarkod);
        // The owner is chosen from the local customers; the extra barcode is the card's still.
        QCOMPARE(p->sahip()["LOGICALREF"], Json(501));
        QCOMPARE(p->kart()["EK_BARKOD"], Json("2700000000055"));
    }
    // An existing card whose stock, owner and maker the local tables do not hold is saved
    // with the card's own references; a maker the user picks replaces only the maker.
    void yerelOlmayanSecimlerKorunur()
    {
        QVERIFY(kullanici(3, Json{{"TKK_ALAN_YETKI_LIST", "[\"TUP_CINSI\"]"}}));
        Json k = kart(6, "OX-6", "Azot 50 L", 1977);
        k["TUP_SAHIBI_ID"] = 888;
        k["TUP_SAHIBI"] = "Uzak Sanayi";
        k["URETICI_FIRMA_ID"] = 999;
        // With an empty name the maker's button has nothing to show but the reference, so it must
        // read 999.
        k["URETICI_FIRMA_UNVAN"] = "";
        auto *p = ac(k);
        auto *uretici = p->findChild<QPushButton *>(QStringLiteral("ureticiFirma"));
        auto *cins = p->findChild<QPushButton *>(QStringLiteral("tupCinsi"));
        // The buttons are used right below, so a null pointer has to end the test here.
        QVERIFY(uretici && cins);
        QCOMPARE(uretici->text(), QStringLiteral("999"));
        QCOMPARE(cins->text(), QStringLiteral("Azot 50 L"));
        QevTestDialogService dialogs;
        m.sv->setDefault(kKartKaydet, zarf(1, Json{{"ID", 6}}));
        // The save is started by a real click and runs on after it, which is why the request is
        // polled for.
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(m.sv->requestsTo(kKartKaydet).size(), 1);
        Json gonderilenKart = gonderilen(m.sv->requestsTo(kKartKaydet)[0]);
        QCOMPARE(gonderilenKart["TUP_STOK_ID"], Json(1977));
        QCOMPARE(gonderilenKart["TUP_SAHIBI_ID"], Json(888));
        QCOMPARE(gonderilenKart["URETICI_FIRMA_ID"], Json(999));
        // The first save has to reach its dialog before the next answer is set; otherwise that
        // dialog could take the answer meant for the maker's picker.
        QTRY_VERIFY(!dialogs.cagrilar(QStringLiteral("alert")).empty());

        dialogs.cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        QTest::mouseClick(uretici, Qt::LeftButton);
        QTRY_COMPARE(p->uretici()["LOGICALREF"], Json(501));
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(m.sv->requestsTo(kKartKaydet).size(), 2);
        gonderilenKart = gonderilen(m.sv->requestsTo(kKartKaydet)[1]);
        QCOMPARE(gonderilenKart["URETICI_FIRMA_ID"], Json(501));
        // Choosing a maker rewrites the maker's reference alone; the owner 888, unknown to the
        // local table, must still be sent.
        QCOMPARE(gonderilenKart["TUP_SAHIBI_ID"], Json(888));
    }

    // A new card keeps every field on screen after its first save gave it an ID, and the
    // rows of three follow the window's width both ways.
    void yeniKartAlanlariVeGenislik()
    {
        auto *p = ac();
        // Widgets replaced in a redraw are deleted later by the event loop. Sending those events
        // now keeps findChild from returning the old button or field.
        auto sil = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
        // Compares heights in the page's own coordinates, because the two fields may sit in
        // different parent widgets.
        auto satirdaUc = [p] {
            const QWidget *a = p->findChild<QWidget *>(QStringLiteral("alan_ISLETME_BASINCI"));
            const QWidget *b = p->findChild<QWidget *>(QStringLiteral("alan_TEST_BASINCI"));
            return a && b && a->mapTo(p, QPoint()).y() == b->mapTo(p, QPoint()).y();
        };
        // The counterpart across the row: the fields must be visible and start at different x
        // positions. Stacked fields share x and differ in y, so the two lambdas together tell the
        // layouts apart.
        auto yanYana = [p] {
            const QWidget *a = p->findChild<QWidget *>(QStringLiteral("alan_ISLETME_BASINCI"));
            const QWidget *b = p->findChild<QWidget *>(QStringLiteral("alan_TEST_BASINCI"));
            return a && b && a->isVisible() && a->mapTo(p, QPoint()).x() != b->mapTo(p, QPoint()).x();
        };
        // The second tab has to be open, since yanYana asks for visible widgets. The helper's
        // empty text is the expected result.
        QCOMPARE(Basma::sekme(p->findChild<QTabWidget *>(), 1), QString());
        QTRY_VERIFY(!yanYana() && !satirdaUc());
        // The rows must be joined at a width of 1000 and split again at 700, so the switch lies
        // between the two. The layout follows later than the resize, hence the polling.
        m.nav->resize(1000, 900);
        QTRY_VERIFY(yanYana() && satirdaUc());
        m.nav->resize(700, 900);
        QTRY_VERIFY(!yanYana() && !satirdaUc());
        QCOMPARE(Basma::sekme(p->findChild<QTabWidget *>(), 0), QString());
        QevTestDialogService dialogs;
        dialogs.cevapla(Json{{"LOGICALREF", 1901}, {"NAME", "Oksijen Tüpü"}});
        QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("tupCinsi")), Qt::LeftButton);
        QTRY_COMPARE(p->stok()["LOGICALREF"], Json(1901));
        dialogs.cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        // Clears what the choice of the stock left behind, so the lookup on the next line finds
        // the current owner button.
        sil();
        QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("tupSahibi")), Qt::LeftButton);
        QTRY_COMPARE(p->sahip()["LOGICALREF"], Json(501));
        m.sv->setDefault(kKartKaydet, zarf(1, Json{{"ID", 78}}));
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(p->kart()["ID"], Json(78));
        // A redraw after the save (a date chosen) still shows every field.
        p->tarihSecildi("URETIM_TARIHI", QDate(2025, 1, 2));
        sil();
        // The card now has ID 78, yet the nine fields are the same as for an unsaved card. A page
        // that went by the ID would use the field rights of an existing card.
        QCOMPARE(p->gosterilenAlanlar(0),
                 (QStringList{"Barkod Numarası", "Entegre Seri Numarası", "Üretici Seri No", "Tüp Cinsi", "Üretici Firma",
                              "Tüp Sahibi", "Üretim Tarihi", "Son Test Tarihi", "Gelecek Test Tarihi"}));
    }
};

QEV_TEST_CLASS(TupKartFormTest)
#include "tupkartformtest.moc"
