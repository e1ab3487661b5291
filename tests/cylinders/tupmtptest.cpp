// Manifold bundles: the gas check, the list grouped by bundle, untying a member, adding a
// member (refused on a gas mismatch), and the creation screen that ties one cylinder.
#include "classes/qevalan.h"
#include "basma.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_mtp/tupkimlikkartimtppage.h"
#include "qevtestregistry.h"
#include "tupekranfixture.h"
#include "tupfixture.h"
#include "ui/qwmodalroute.h"
#include "ui/qwtable.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include "classes/ortak.h"

using namespace tupekran;

namespace {
const QString kMtpListe = QStringLiteral("/api/TupKimlikKarti/MtpListesi");
// Both tying and untying a cylinder save through this one path; the PARENT_ID in the posted card
// tells them apart.
const QString kMtpKaydet = QStringLiteral("/api/TupKimlikKarti/TupKimlikKartiEkleGuncelle");

// A gas usage row. All three arguments are int, so a swapped order still compiles: gaz(501, 900,
// 1) says item 501 uses gas 900 in unit 1.
Json gaz(int tup, int gazId, int birim) { return Json{{"TUP_STOK_ID", tup}, {"GAZ_STOK_ID", gazId}, {"GAZ_BIRIM_DETAY_ID", birim}}; }

// A well-formed reply with kod as its result: the tests use 1 for accepted and 2 for refused. A
// reply that is no envelope at all is made separately, with Json("bozuk").
RestReply mtpCevap(int kod) { return RestReply::json(Json{{"Sonuc", kod}, {"SonucMesaji", ""}, {"SonucJSON", nullptr}}); }
} // namespace

class TupMtpTest : public QObject
{
    Q_OBJECT
    Makine m;

private Q_SLOTS:
    // QtTest runs this before each test function and each data row, so a reply overridden in one
    // test is set back here for the next.
    void init()
    {
        QVERIFY(m.ac());
        // Two members of the same bundle, 12. Only A1 carries SON_DURUM_MUSTERI, which later shows
        // that untying sends back fields it did not change.
        const Json uyeler = Json::array({Json{{"ID", 11}, {"SERI_NO", "A1"}, {"TUP_STOK_ID", 501}, {"TUP_STOK_ADI", "Oksijen 40 L"},
                                              {"TUP_STOK_ADI_MTP", "MTP 12"}, {"PARENT_ID", 12}, {"SON_DURUM_MUSTERI", "Kaya"}},
                                         Json{{"ID", 13}, {"SERI_NO", "A2"}, {"TUP_STOK_ID", 501}, {"TUP_STOK_ADI", "Oksijen 40 L"},
                                              {"TUP_STOK_ADI_MTP", "MTP 12"}, {"PARENT_ID", 12}}});
        m.sv->setDefault(kMtpListe, RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", uyeler}}));
        m.sv->setDefault(kMtpKaydet, mtpCevap(1));
        // Item 501 uses gas 900 in unit 1; item 502 gas 900 in unit 2 and gas 901 in unit 1; 503 gas 901 only.
        for (const Json &g : {gaz(501, 900, 1), gaz(502, 900, 2), gaz(502, 901, 1), gaz(503, 901, 1)})
            QVERIFY(SunucuMakinesi::put("M_TUP_GAZ_KULLANIM", g) > 0);
    }
    void cleanup() { m.kapat(); }

    void gazKontrolu_data()
    {
        QTest::addColumn<int>("demet");
        QTest::addColumn<int>("aday");
        QTest::addColumn<bool>("uyumlu");
        // Item 700 has no usage rows. As the bundle it accepts any candidate tried here, as the
        // candidate it fails against 501: the order of the two arguments matters.
        QTest::newRow("demette gaz yok") << 700 << 503 << true;
        QTest::newRow("aynı stok") << 501 << 501 << true;
        // 501 needs gas 900 and unit 1. 502 has gas 900 only in unit 2, and unit 1 only with gas
        // 901, yet it passes: gas and unit may be found in different rows.
        QTest::newRow("gaz ve birim ayrı satırlarda") << 501 << 502 << true;
        // 503 does have unit 1, but no row with gas 900, so a matching unit alone is not enough.
        QTest::newRow("gaz eksik") << 501 << 503 << false;
        QTest::newRow("adayda hiç yok") << 501 << 700 << false;
    }
    void gazKontrolu()
    {
        QFETCH(int, demet);
        QFETCH(int, aday);
        QFETCH(bool, uyumlu);
        QCOMPARE(TupMtp::gazKontrol(BllTupGazKullanim(), demet, aday), uyumlu);
    }

    // One page goes through all the steps in turn, so the request and dialog counts add up from
    // step to step; moving a step changes the numbers expected after it.
    void listeVeBagCozme()
    {
        QevTestDialogService dialogs;
        auto *p = new TupKimlikKartiMtpPage;
        // The spy is attached before the page is shown, since a listing signalled earlier than
        // that would be missed.
        QSignalSpy l(p, &TupKimlikKartiMtpPage::listelendi);
        m.goster(p);
        QVERIFY(bekle(l));
        QCOMPARE(m.sv->requestsTo(kMtpListe)[0].field(QStringLiteral("aktif")), QStringLiteral("1"));
        QCOMPARE(m.sv->requestsTo(kMtpListe)[0].field(QStringLiteral("bagliManifoldID")), QStringLiteral("-1"));
        // The server sent "MTP 12"; the page adds two spaces and the member's serial number to it.
        // Names made different this way fit the two groups of one row expected below, rather than
        // one group of two.
        QCOMPARE(p->satirlar()[0]["TUP_STOK_ADI_MTP"], Json("MTP 12  (A1)"));
        // Each group header ends with its number of rows.
        QStringList sayilar;
        for (QLabel *l : p->tablo()->findChildren<QLabel *>(QStringLiteral("grupSayisi")))
            sayilar << l->text();
        QCOMPARE(sayilar, (QStringList{"(1)", "(1)"}));
        // The action dialog is asked with the row's stock name.
        dialogs.cevapla(nullptr);
        // A window closed without a choice answers null, which comes back as an empty string.
        QCOMPARE(QCoro::waitFor(p->tupClick(p->satirlar()[0])), QString());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("MtpIslemPenceresi"));
        // Untie: the whole card goes with PARENT_ID "".
        dialogs.cevapla(Json("sil"));
        // Answers are used in the order given: "sil" for the action window, then true for the
        // confirmation.
        dialogs.cevapla(true);
        QCoro::waitFor(p->mtpClick(p->satirlar()[0]));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("Tüp manifoldan çıkarılacaktır, Onaylıyor musunuz?"));
        const auto kayit = m.sv->requestsTo(kMtpKaydet);
        QCOMPARE(kayit.size(), 1);
        const Json kart = Json::parse(kayit[0].field(QStringLiteral("tkk")).toStdString());
        QCOMPARE(kart["PARENT_ID"], Json(""));
        QCOMPARE(kart["SON_DURUM_MUSTERI"], Json("Kaya"));
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).size(), size_t(1));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar"))[0].sure, 1000);
        // The first listing plus the reload after the accepted save.
        QCOMPARE(m.sv->requestsTo(kMtpListe).size(), 2);
        // Refused: nothing shown, no reload.
        m.sv->setDefault(kMtpKaydet, mtpCevap(2));
        dialogs.cevapla(Json("sil"));
        dialogs.cevapla(true);
        QCoro::waitFor(p->mtpClick(p->satirlar()[0]));
        QCOMPARE(m.sv->requestsTo(kMtpListe).size(), 2);
        // Counted here because the earlier confirmations are alerts too.
        const size_t alertler = dialogs.cagrilar(QStringLiteral("alert")).size();
        // No answer: the generic failure alert, no reload.
        m.sv->setDefault(kMtpKaydet, RestReply::json(Json("bozuk")));
        dialogs.cevapla(Json("sil"));
        dialogs.cevapla(true);
        // A third answer, for the failure alert itself.
        dialogs.cevapla(true);
        QCoro::waitFor(p->mtpClick(p->satirlar()[0]));
        // Two more: the confirmation and the failure alert.
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), alertler + 2);
        QCOMPARE(m.sv->requestsTo(kMtpListe).size(), 2);
        // Detail: the card pushed.
        SahteSayfa detay(QStringLiteral("TupKimlikKartiDetayPage"));
        dialogs.cevapla(Json("detay"));
        // Not waited for here: the task stays pending until the pushed page is popped, so waiting
        // at this point would never return.
        auto g = p->mtpClick(p->satirlar()[1]);
        QTRY_COMPARE(detay.argumanlar->size(), size_t(1));
        QCOMPARE((*detay.argumanlar)[0]["tkk"]["SERI_NO"], Json("A2"));
        m.nav->pop(Json());
        QTRY_VERIFY(g.isReady());
    }

    // The dialog closes with the action of what was pressed.
    void islemPenceresi_data()
    {
        QTest::addColumn<QString>("dokunulan");
        QTest::addColumn<QString>("eylem");
        QTest::newRow("incele") << "inceleDugmesi" << "detay";
        // Tapping the header row gives "btnDetay", while the button gives "detay"; they are two
        // distinct results.
        QTest::newRow("başlık satırı") << "baslikSatiri" << "btnDetay";
        QTest::newRow("Detay") << "secenek_detay" << "detay";
        QTest::newRow("Manifold Bağ Çöz") << "secenek_sil" << "sil";
    }
    void islemPenceresi()
    {
        QFETCH(QString, dokunulan);
        QFETCH(QString, eylem);
        auto *kok = new QWidget;
        m.goster(kok);
        auto *d = new MtpIslemPenceresi(QString::fromUtf8("Oksijen Tüpü 40 L"));
        auto sonuc = Ortak::navPush(kok, d);
        QTRY_VERIFY(d->isVisible());
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("stokAdi"))->text(), QString::fromUtf8("Oksijen Tüpü 40 L"));
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("soru"))->text(), QString::fromUtf8("Hangi işlemi yapmak istersiniz?"));
        QCOMPARE(d->findChild<QPushButton *>(QStringLiteral("inceleDugmesi"))->text(), QString::fromUtf8("İncele"));
        QWidget *w = d->findChild<QWidget *>(dokunulan);
        QVERIFY(w);
        // The header row is no button, so it gets a plain mouse click near its top left corner
        // instead.
        if (auto *b = qobject_cast<QPushButton *>(w))
            QCOMPARE(Basma::bas(b), QString());
        else
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY(sonuc.isReady());
        // The task is moved away here, so its readiness has to be checked before this line.
        QCOMPARE(QCoro::waitFor(std::move(sonuc)), Json(toStd(eylem)));
    }

    void uyeEkleme()
    {
        QevTestDialogService dialogs;
        auto *p = new TupKimlikKartiMtpPage;
        QSignalSpy l(p, &TupKimlikKartiMtpPage::listelendi);
        m.goster(p);
        QVERIFY(bekle(l));
        // Gas mismatch: the notice, nothing saved.
        dialogs.cevapla(Json{{"ID", 40}, {"SERI_NO", "Z9"}, {"TUP_STOK_ID", 503}});
        // The row's item is 501, and 503 lacks its gas 900.
        QCoro::waitFor(p->mtpYeniTupEkle(p->satirlar()[0]));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().metin, QString::fromUtf8("Eşleşmeyen gaz kayıtları!"));
        QCOMPARE(m.sv->requestsTo(kMtpKaydet).size(), 0);
        dialogs.cevapla(Json{{"ID", 41}, {"SERI_NO", "Z8"}, {"TUP_STOK_ID", 502}});
        QCoro::waitFor(p->mtpYeniTupEkle(p->satirlar()[0]));
        const auto kayit = m.sv->requestsTo(kMtpKaydet);
        QCOMPARE(kayit.size(), 1);
        // The new member takes the row's PARENT_ID, 12, not the row's own ID, 11.
        QCOMPARE(Json::parse(kayit[0].field(QStringLiteral("tkk")).toStdString())["PARENT_ID"], Json(12));
    }

    void demetOlusturma()
    {
        QevTestDialogService dialogs;
        auto *o = new TupKimlikKartiMtpOlusturPage;
        m.goster(o);
        // No bundle card yet: nothing.
        QCoro::waitFor(o->mtpYeniTupEkle());
        // Without a chosen bundle the method ends before it opens the cylinder selection.
        QVERIFY(dialogs.cagrilar(QStringLiteral("page")).empty());
        dialogs.cevapla(Json{{"ID", 12}, {"SERI_NO", "MTP-12"}, {"TUP_STOK_ID", 501}, {"TUP_STOK_ADI", "Oksijen Demeti"}});
        QCoro::waitFor(o->mtpSecModal());
        // The bundle has to be chosen first; adding a member reads it from here.
        QCOMPARE(o->demet()["ID"], Json(12));
        dialogs.cevapla(Json{{"ID", 41}, {"SERI_NO", "Z8"}, {"TUP_STOK_ID", 502}});
        QCoro::waitFor(o->mtpYeniTupEkle());
        const auto kayit = m.sv->requestsTo(kMtpKaydet);
        QCOMPARE(kayit.size(), 1);
        // Here the parent is the bundle card's own ID, unlike on the list page, where it comes
        // from a member's PARENT_ID.
        QCOMPARE(Json::parse(kayit[0].field(QStringLiteral("tkk")).toStdString())["PARENT_ID"], Json(12));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().metin, QString::fromUtf8("İşlem başarılı"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp.
QEV_TEST_CLASS(TupMtpTest)
#include "tupmtptest.moc"
