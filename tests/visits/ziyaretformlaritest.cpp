// The visit form, the activity form and the visit detail: the checks in their order, the
// record as it is sent, closing on success and staying on a refusal, one save at a time,
// and the detail's activities loaded again after a form.
#include "pages/musteri/crm/ziyaretdetaypage.h"
#include "basma.h"
#include "pages/musteri/crm/ziyaretdetayyonetimpage.h"
#include "pages/musteri/crm/ziyaretyonetimpage.h"
#include "qevtestregistry.h"
#include "ui/qwgirdikutusu.h"
#include "visitsfixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace ziyaret;


namespace {
// Works by pressing the real buttons and typing into the real editors of pages pushed on a
// navigator, with the server's answers scripted beforehand. A test then compares the requests that
// arrived, the logged alerts, snack bars and page openings, and the page on top. The usual path is
// script the answers, push the form with ac(), fill it with yaz(), press save, and wait with a
// QTRY_ macro, because the outcome of a press comes later through the event loop. One
// ZiyaretOrtami serves the whole class and is set up and closed around every test function and
// data row, so the expected counts hold per row.
const QString kEkle = QStringLiteral("/api/Musteri/ZiyaretEkle");
const QString kDetayEkle = QStringLiteral("/api/Musteri/ZiyaretDetayEkle");
const QString kDetayGetir = QStringLiteral("/api/Musteri/ZiyaretDetayGetir");

// Finds the field by object name anywhere below the form and replaces its text. QVERIFY2 returns
// from this helper alone: a missing field fails the test, but the caller's next statements still
// run.
void yaz(QWidget *form, const char *alan, const QString &metin)
{
    auto *f = form->findChild<QwGirdiKutusu *>(QString::fromLatin1(alan));
    QVERIFY2(f, alan);
    // As typed (non-ASCII letters included): an edit of the field's own editor.
    if (f->plainTextEdit()) {
        f->plainTextEdit()->setFocus();
        // The selection makes the insertion replace the old text. Without it an edited record
        // would end up with the old and the new text joined.
        f->plainTextEdit()->selectAll();
        f->plainTextEdit()->insertPlainText(metin);
    } else {
        f->lineEdit()->setFocus();
        f->lineEdit()->selectAll();
        f->lineEdit()->insert(metin);
    }
}
} // namespace

class ZiyaretFormlariTest : public QObject
{
    Q_OBJECT
    ZiyaretOrtami a;

    // Returns the page in its own type so that a test can reach its buttons and record. The tests
    // never delete the page; it leaves by closing itself or by a pop.
    template <class P>
    P *ac(P *p)
    {
        // The result is named but neither awaited nor read, so the test goes on while the page is
        // open.
        [[maybe_unused]] auto g = Ortak::navPush(a.ilk(), p);
        return p;
    }
    // Compares addresses only and never reads through p, so it can still be asked after the form
    // has closed.
    bool acik(QWidget *p) { return a.nav().topPage() == p; }

private Q_SLOTS:
    // Runs before every data row too. When the check fails here, Qt Test skips the test function.
    void init() { QVERIFY(a.ac()); }
    void cleanup() { a.kapat(); }

    // The checks stop at the first empty field, in this order; nothing is sent.
    void visitChecksInOrder_data()
    {
        // "dolu" lists the object names of the fields to fill, "mesaj" the warning due for the
        // first one left empty. In the row "subject" konu is filled, so icerik is the one
        // complained about. No row fills all four, since that form would be sent.
        QTest::addColumn<QStringList>("dolu");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("nothing") << QStringList{} << "Lütfen konu belirtiniz.";
        QTest::newRow("subject") << QStringList{"konu"} << "Lütfen içerik belirtiniz.";
        QTest::newRow("text") << QStringList{"konu", "icerik"} << "Lütfen yetkili belirtiniz.";
        QTest::newRow("contact") << QStringList{"konu", "icerik", "yetkili"} << "Lütfen telefon numarası belirtiniz.";
    }
    void visitChecksInOrder()
    {
        QFETCH(QStringList, dolu);
        QFETCH(QString, mesaj);
        auto *f = ac(new ZiyaretYonetimPage(nullptr, std::nullopt));
        for (const QString &d : dolu)
            yaz(f, d.toLatin1().constData(), QStringLiteral("x"));
        // An empty string is what a press that worked returns; anything else shows up in the
        // failure text.
        QCOMPARE(Basma::bas(f->kaydetButonu()), QString());
        QTRY_COMPARE(a.cagrilar("alert").size(), size_t(1));
        QCOMPARE(a.cagrilar("alert")[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(a.cagrilar("alert")[0].metin, mesaj);
        // Wait for the save to end before counting requests. Read earlier, a zero could just mean
        // that the save had not got that far.
        QTRY_VERIFY(!f->kaydediliyor());
        QCOMPARE(a.sv().requestsTo(kEkle).size(), 0);
    }

    // A new record without a customer goes with CARI_ID -1; a refusal keeps the form, a
    // success closes it; a second press while sending sends nothing.
    void newVisitIsSentOnce()
    {
        // Answers are used in the order queued: first a refusal (2), held back 200 ms so that the
        // second press falls while the first save is still out, then a success (1) for the retry.
        a.sv().enqueue(kEkle, zarf(2).after(std::chrono::milliseconds(200)));
        a.sv().enqueue(kEkle, zarf(1));
        auto *f = ac(new ZiyaretYonetimPage(nullptr, std::nullopt));
        QCOMPARE(f->baslik()->text(), Static::getLangData("lutfen_cari_seciniz"));
        yaz(f, "konu", QStringLiteral("Sipariş"));
        yaz(f, "icerik", QStringLiteral("Görüşüldü"));
        yaz(f, "yetkili", QStringLiteral("Mehmet"));
        yaz(f, "yetkiliGsm", QStringLiteral("0532"));
        // The picture is taken only when the variable names a folder. The folder must exist, as a
        // failed save fails the test.
        if (const QString klasor = qEnvironmentVariable("QEV_EKRAN_GORUNTULERI"); !klasor.isEmpty())
            QVERIFY(a.nav().grab().save(klasor + QStringLiteral("/ZiyaretYonetimPage.png")));
        QCOMPARE(Basma::bas(f->kaydetButonu()), QString());
        QCOMPARE(Basma::bas(f->kaydetButonu()), QString());
        QTRY_COMPARE(a.cagrilar("snackBar").size(), size_t(1));
        // Had the second press been sent, there would be two requests here and the queued success
        // would already be used up.
        QCOMPARE(a.sv().requestsTo(kEkle).size(), 1);
        QCOMPARE(a.cagrilar("snackBar")[0].metin, Static::getLangData("islem_hata"));
        QCOMPARE(a.cagrilar("snackBar")[0].sure, 2000);
        QVERIFY(acik(f));
        const Json z = Json::parse(a.sv().requestsTo(kEkle)[0].field("ziyaret").toStdString());
        QCOMPARE(z["ID"], Json(-1));
        QCOMPARE(z["CARI_ID"], Json(-1));
        QCOMPARE(z["TUR_ID"], Json(1));
        QCOMPARE(z["BASLIK"], Json("Sipariş"));
        QCOMPARE(z["GORUSULEN_YETKILI_GSM"], Json("0532"));
        QCOMPARE(z["JVR_CLIENT_ID"], Json(703));
        QCOMPARE(z["LAT"], Json(0));
        // The test sets no date, so there is no fixed value to compare; it is enough that the text
        // parses as a date.
        QVERIFY(QevDateTime::fromIso(z["TARIH"].get<std::string>()).has_value());

        // The same form is pressed again without retyping, which shows that the refusal left it
        // usable. This save takes the queued success.
        QCOMPARE(Basma::bas(f->kaydetButonu()), QString());
        QTRY_VERIFY(!acik(f));
        // Index 1, because the log keeps the refusal's snack bar at index 0.
        QCOMPARE(a.cagrilar("snackBar")[1].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(a.cagrilar("snackBar")[1].metin, Static::getLangData("islem_basarili"));
        QCOMPARE(a.cagrilar("snackBar")[1].sure, 1000);
    }

    // From the customer detail: the customer's title and reference; an edited record is
    // changed in place and keeps the fields the server sent.
    void customerAndEditedRecord()
    {
        a.sv().setDefault(kEkle, zarf(1));
        auto *f = ac(new ZiyaretYonetimPage(nullptr, Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}}));
        QCOMPARE(f->baslik()->text(), QStringLiteral("Kaya Market"));
        // The reference is in the record as soon as the form is built, before anything is typed or
        // saved.
        QCOMPARE(f->ziyaret()["CARI_ID"], Json(501));
        a.nav().pop();

        // The record is shared with the form through the pointer, not handed over as a copy. OZEL
        // is a field the form has no input for; it is there to show that unknown fields survive
        // the round trip.
        auto kayitli = std::make_shared<Json>(kayit(9, 2, 1, "Eski konu", {{"CARI_ID", 502}, {"CARI_UNVAN", "Yıldız"}, {"OZEL", "x"}}));
        auto *e = ac(new ZiyaretYonetimPage(kayitli, std::nullopt));
        QCOMPARE(e->baslik()->text(), QStringLiteral("Yıldız"));
        yaz(e, "konu", QStringLiteral("Yeni konu"));
        // Checked before the save on purpose: typing alone already changes the caller's record.
        QCOMPARE((*kayitli)["BASLIK"], Json("Yeni konu"));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        QTRY_COMPARE(a.sv().requestsTo(kEkle).size(), 1);
        const Json z = Json::parse(a.sv().requestsTo(kEkle)[0].field("ziyaret").toStdString());
        QCOMPARE(z["ID"], Json(9));
        QCOMPARE(z["CARI_ID"], Json(502));
        QCOMPARE(z["TUR_ID"], Json(2));
        QCOMPARE(z["OZEL"], Json("x"));
    }

    // One form goes through three presses: nothing filled, only the subject filled, both filled.
    // The alert log grows across them, hence size 2 and index 1 at the second press.
    void activityFormChecksAndSends()
    {
        a.sv().setDefault("/api/Musteri/ZiyaretSablonGetir", zarf(1, Json::array({Json{{"ID", 4}, {"ADI", "Telefon"}}})));
        a.sv().setDefault(kDetayEkle, zarf(1));
        auto *f = ac(new ZiyaretDetayYonetimPage(9, std::nullopt));
        // The templates arrive through a request of their own; wait for them so that the presses
        // below meet a loaded form.
        QTRY_COMPARE(f->sablonlar().size(), size_t(1));
        QCOMPARE(Basma::bas(f->kaydetButonu()), QString());
        QTRY_COMPARE(a.cagrilar("alert").size(), size_t(1));
        QCOMPARE(a.cagrilar("alert")[0].metin, QStringLiteral("Lütfen konu belirtiniz."));
        yaz(f, "konu", QStringLiteral("Arandı"));
        QCOMPARE(Basma::bas(f->kaydetButonu()), QString());
        QTRY_COMPARE(a.cagrilar("alert").size(), size_t(2));
        QCOMPARE(a.cagrilar("alert")[1].metin, QStringLiteral("Lütfen içerik belirtiniz."));
        yaz(f, "icerik", QStringLiteral("Ulaşıldı"));
        QCOMPARE(Basma::bas(f->kaydetButonu()), QString());
        QTRY_VERIFY(!acik(f));
        const Json d = Json::parse(a.sv().requestsTo(kDetayEkle)[0].field("ziyaretDetay").toStdString());
        QCOMPARE(d["ID"], Json(-1));
        QCOMPARE(d["ZIYARET_ID"], Json(9));
        QCOMPARE(d["DURUM_ID"], Json(1));
        // A template with ID 4 was loaded but none was picked, and the record says 0: loading the
        // list does not preselect its first entry.
        QCOMPARE(d["SABLON_ID"], Json(0));
        QCOMPARE(d["BASLIK"], Json("Arandı"));
        QCOMPARE(d["JVR_CLIENT_ID"], Json(703));
    }

    // The detail loads the activities at start and after each form, whatever it returned;
    // an answer without a list keeps what is shown.
    void detailReloadsAfterEachForm()
    {
        // The second activity has neither a date nor a status, to show how a sparse record is
        // drawn. The answer queued after this one has code 99 and no list, and serves the reload
        // after the first form.
        a.sv().enqueue(kDetayGetir, zarf(1, Json::array({Json{{"ID", 1}, {"BASLIK", "İlk"}, {"ICERIK", "i"}, {"DURUM_ID", 3},
                                                              {"CLIENT_NAME", "Ayşe"}, {"TARIH", "2024-03-06 09:05:00"}},
                                                         Json{{"ID", 2}, {"BASLIK", "Tarihsiz"}, {"CLIENT_NAME", "Ali"}}})));
        a.sv().enqueue(kDetayGetir, zarf(99));
        auto *p = ac(new ZiyaretDetayPage(kayit(9, 1, 1, "Konu")));
        QTRY_COMPARE(p->aktiviteler().size(), size_t(2));
        // A missing date is drawn as the start of 1970 and does not drop the row.
        QCOMPARE(ZiyaretOrtami::metin(p->icerik()->findChild<QWidget *>("aktivite1"), "alt"), QStringLiteral("Ali 01/01/70 00:00"));
        QWidget *ak = p->icerik()->findChild<QWidget *>("aktivite0");
        QVERIFY(ak);
        QCOMPARE(ZiyaretOrtami::metin(ak, "alt"), QStringLiteral("Ayşe 06/03/24 09:05"));
        QCOMPARE(ak->findChild<QLabel *>("durumRengi")->property("renk").toString(), QStringLiteral("#1b5e20"));
        QCOMPARE(ZiyaretOrtami::metin(p->icerik(), "ilgili"), QStringLiteral("Mehmet  (0532)"));
        QCOMPARE(ZiyaretOrtami::metin(p->icerik(), "tarih"), QStringLiteral("05/03/2024 14:07"));
        QCOMPARE(a.sv().requestsTo(kDetayGetir)[0].field("ziyaretID"), QStringLiteral("9"));
        if (const QString klasor = qEnvironmentVariable("QEV_EKRAN_GORUNTULERI"); !klasor.isEmpty())
            QVERIFY(a.nav().grab().save(klasor + QStringLiteral("/ZiyaretDetayPage.png")));

        QCOMPARE(Basma::bas(p->icerik()->findChild<QPushButton *>("aktiviteEkleButonu")), QString());
        QTRY_COMPARE(a.sv().requestsTo(kDetayGetir).size(), 2);
        QCOMPARE(a.cagrilar("page").back().baslik, QStringLiteral("ZiyaretDetayYonetimPage"));
        // The request is counted before its answer has been handled. Without this pause the size
        // check could pass on the old list alone.
        QTest::qWait(50);
        QCOMPARE(p->aktiviteler().size(), size_t(2));
        QCOMPARE(Basma::bas(p->duzenleButonu()), QString());
        QTRY_COMPARE(a.sv().requestsTo(kDetayGetir).size(), 3);
        QCOMPARE(a.cagrilar("page").back().baslik, QStringLiteral("ZiyaretYonetimPage"));
    }
};

// The .moc include below belongs to a Q_OBJECT class defined in a .cpp file; without it the
// class's meta-object code would be missing at link time.
QEV_TEST_CLASS(ZiyaretFormlariTest)
#include "ziyaretformlaritest.moc"
