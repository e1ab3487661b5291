// The visit records on the server and the visit list: what goes on the wire, which
// records are drawn and how, deleting, the users a salesman may pick, the requests the
// screen makes (and the stale answers it drops) and the spreadsheet export.
#include "../tables/kayitlipaylasim.h"
#include "basma.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include <QToolButton>
#include "pages/musteri/crm/ziyaretdetaypage.h"
#include "pages/musteri/crm/ziyaretlerpage.h"
#include "classes/qevalansifreleyici.h"
#include "qevtestenvironment.h"
#include "classes/static.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/qwcell.h"
#include "ui/qevtabbar.h"
#include "ui/qwbottommodal.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "visitsfixture.h"
#include "xlsxokuyucu.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace ziyaret;


// Tests in two layers: CrmBack called directly, without a page, for the date text, the fields sent
// and the records kept; and ZiyaretlerPage driven through its tabs, search bar, filter sheet and
// row buttons. A page test scripts the server's answers, pushes the page with ac(), waits for the
// first list or request, acts, and then compares the number of list requests, which shows whether
// an action asked again or not. The signed-in user and the salesman rows have to be in place
// before ac(), since the page's user choices are read as soon as it returns. The list answers
// often hold more records than should be drawn, so that the filtering on this side is tested as
// well.
class ZiyaretlerTest : public QObject
{
    Q_OBJECT
    ZiyaretOrtami a;

    // Returns while the first list request may still be unanswered, so callers wait with QTRY_
    // before looking at rows. The stale-answer and export tests rely on that gap.
    ZiyaretlerPage *ac()
    {
        auto *p = new ZiyaretlerPage;
        [[maybe_unused]] auto g = Ortak::navPush(a.ilk(), p);
        return p;
    }

private Q_SLOTS:
    void init() { QVERIFY(a.ac()); }
    void cleanup() { a.kapat(); }

    // "mikro" counts microseconds since midnight: 14:07:09 is 50829 seconds, so 50829000000, plus
    // 120000 for the .120. Whole milliseconds give three decimals, midnight included; a remainder
    // such as 120345 gives all six.
    void dateTexts_data()
    {
        QTest::addColumn<qint64>("mikro");
        QTest::addColumn<QString>("metin");
        QTest::newRow("milliseconds") << qint64(((14 * 60 + 7) * 60 + 9) * 1000000LL + 120000) << "2024-03-05 14:07:09.120";
        QTest::newRow("microseconds") << qint64(((14 * 60 + 7) * 60 + 9) * 1000000LL + 120345) << "2024-03-05 14:07:09.120345";
        QTest::newRow("midnight") << qint64(0) << "2024-03-05 00:00:00.000";
    }
    void dateTexts()
    {
        QFETCH(qint64, mikro);
        QFETCH(QString, metin);
        QCOMPARE(CrmBack::tarihMetni(QevDateTime(QDate(2024, 3, 5), mikro)), metin);
    }

    // The fields in order, the user by the signed-in user's kind, and the statuses kept.
    void fetchSendsTheFieldsAndKeepsTheStatuses_data()
    {
        // "kullanici" is who is signed in, "verilen" the user passed to the call (null for none),
        // "gonderilen" the kullaniciID expected in the request.
        QTest::addColumn<Json>("kullanici");
        QTest::addColumn<Json>("verilen");
        QTest::addColumn<QString>("gonderilen");
        const Json yonetici{{"ID", 7}, {"AUTH_ID", 1}, {"CLIENT_SLSMAN_REF", 703}};
        // ID and CLIENT_SLSMAN_REF differ on purpose: the request must carry the salesman
        // reference 702, not the user's ID 8.
        const Json satisci{{"ID", 8}, {"AUTH_ID", 3}, {"CLIENT_SLSMAN_REF", 702}};
        QTest::newRow("manager: all users") << yonetici << Json() << "-1";
        QTest::newRow("salesman: his own") << satisci << Json() << "702";
        // A user passed in the arguments wins over the signed-in one, even for a salesman: 701 is
        // sent, not his own 702.
        QTest::newRow("given user") << satisci << Json(701) << "701";
    }
    void fetchSendsTheFieldsAndKeepsTheStatuses()
    {
        QFETCH(Json, kullanici);
        QFETCH(Json, verilen);
        QFETCH(QString, gonderilen);
        QVERIFY(Ortam::kullaniciGir(kullanici));
        // With statuses {1, 2} asked for, record 2 (status 3) must go, while record 4 must stay
        // although its status comes as the text "2".
        a.sv().setDefault(kGetir, zarf(1, Json::array({kayit(1, 1, 1, "a"), kayit(2, 1, 3, "kapalı"), kayit(3, 2, 2, "b"),
                                                       kayit(4, 1, "2", "metin durum")})));
        CrmBack back;
        CrmGetirArgs g;
        g.aranan = QStringLiteral("çay");
        // For null the argument keeps its default, which leaves the choice to the signed-in user's
        // kind.
        if (!verilen.is_null())
            g.kullaniciID = verilen.get<qint64>();
        // waitFor runs the event loop until the coroutine has finished, so the request is complete
        // when the next line reads it. The 5 in the second date is microseconds and must come out
        // as .000005.
        const auto kayitlar = QCoro::waitFor(back.crmKayitlariGetir(QevDateTime(QDate(2024, 1, 2), 0),
                                                                    QevDateTime(QDate(2024, 2, 3), 5), {1, 2}, 501, g));
        const RestRequest r = a.sv().requestsTo(kGetir).last();
        // The list is compared whole, so an extra, missing or reordered field fails. The wanted
        // statuses {1, 2} are not among the fields: they are applied to the answer.
        QCOMPARE(r.fieldNames(), (QStringList{"tarih1", "tarih2", "cariID", "kullaniciID", "aranan", "sonDurum"}));
        QCOMPARE(r.field("tarih1"), QStringLiteral("2024-01-02 00:00:00.000"));
        QCOMPARE(r.field("tarih2"), QStringLiteral("2024-02-03 00:00:00.000005"));
        QCOMPARE(r.field("cariID"), QStringLiteral("501"));
        QCOMPARE(r.field("kullaniciID"), gonderilen);
        QCOMPARE(r.field("aranan"), QStringLiteral("çay"));
        QCOMPARE(r.field("sonDurum"), QStringLiteral("-1"));
        QStringList b;
        for (const Json &k : kayitlar)
            b << QevAlan::duzMetin(k, "BASLIK");
        QCOMPARE(b, (QStringList{"a", "b", "metin durum"}));
        // Two of the three kept records are of kind 1 ("a" and "metin durum"); "b" is of kind 2.
        QCOMPARE(CrmBack::turSuz(kayitlar, {1}).size(), size_t(2));
    }

    // Code 99 with a null payload must come back as an empty list, without an exception reaching
    // the caller.
    void failedFetchIsAnEmptyList()
    {
        a.sv().setDefault(kGetir, zarf(99, Json()));
        CrmBack back;
        QVERIFY(QCoro::waitFor(back.crmKayitlariGetir(QevDateTime::now(), QevDateTime::now(), {1}, -1)).empty());
    }

    // The rows of the first tab (visits, open and waiting), as drawn.
    void theListShowsTheShownKindWithItsRows()
    {
        // Of these four, record 2 is of another kind and record 3 is closed, so the first tab
        // draws 1 and 4. Record 4 has a null customer code to show what the customer line does
        // without one.
        a.sv().setDefault(kGetir, zarf(1, Json::array({kayit(1, 1, 1, "Açık ziyaret"), kayit(2, 2, 1, "Fırsat"),
                                                       kayit(3, 1, 3, "Kapalı ziyaret"),
                                                       kayit(4, 1, 2, "Kodsuz", {{"CARI_KODU", nullptr}})})));
        ZiyaretlerPage *p = ac();
        // The entry for all users comes first, and its reference -1 is also what the request
        // carries as kullaniciID.
        QCOMPARE(p->kullanicilar()[0], (Json{{"LOGICALREF", -1}, {"DEFINITION_", "Tümü"}}));
        QTRY_COMPARE(ZiyaretOrtami::basliklar(p->liste(0)), (QStringList{"Açık ziyaret", "Kodsuz"}));
        QCOMPARE(a.sv().requestsTo(kGetir).size(), 1);
        QCOMPARE(a.sv().requestsTo(kGetir)[0].field("cariID"), QStringLiteral("-1"));
        QCOMPARE(a.sv().requestsTo(kGetir)[0].field("kullaniciID"), QStringLiteral("-1"));
        // Rows are named by their place among the drawn ones, not by record: "ziyaret1" below is
        // record 4.
        QWidget *ilk = p->liste(0)->icerik()->findChild<QWidget *>("ziyaret0");
        QCOMPARE(ZiyaretOrtami::metin(ilk, "cari"), QStringLiteral("C1 - Kaya Market"));
        QCOMPARE(ZiyaretOrtami::metin(ilk, "alt"), QStringLiteral("05/03/24 14:07  |  Ayşe"));
        QCOMPARE(ilk->findChild<QLabel *>("durumRengi")->property("renk").toString(), QStringLiteral("#fb8c00"));
        // A null code is drawn as empty text and the separator stays, hence the leading blank and
        // dash.
        QCOMPARE(ZiyaretOrtami::metin(p->liste(0)->icerik()->findChild<QWidget *>("ziyaret1"), "cari"),
                 QStringLiteral(" - Kaya Market"));
        if (const QString klasor = qEnvironmentVariable("QEV_EKRAN_GORUNTULERI"); !klasor.isEmpty())
            QVERIFY(a.nav().grab().save(klasor + QStringLiteral("/ZiyaretlerPage.png")));

        // Another tab asks for its own kind; closed records come in with the filter.
        QCOMPARE(Basma::sekme(p->sekmeler(), 1), QString());
        // The server gives the same four records to every request; the single row comes from the
        // tab's own choice of kind.
        QTRY_COMPARE(ZiyaretOrtami::basliklar(p->liste(1)), QStringList{"Fırsat"});
        QCOMPARE(a.sv().requestsTo(kGetir).size(), 2);
        // Going back to a tab that was already loaded asks again, which makes three requests.
        QCOMPARE(Basma::sekme(p->sekmeler(), 0), QString());
        QTRY_COMPARE(a.sv().requestsTo(kGetir).size(), 3);
        // Adding a status to the filter sends nothing by itself. The next request, sent by Enter
        // in the search field, is the first to use it.
        p->filtre().durumlar->push_back(3);
        QCOMPARE(Basma::yaz(p->aramaCubugu()->field(), QStringLiteral("ziyaret")), QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The scripted answer ignores the search text, so the closed visit appears because of
        // status 3, not because of the word typed. "Fırsat" stays out, being of kind 2.
        QTRY_COMPARE(ZiyaretOrtami::basliklar(p->liste(0)), (QStringList{"Açık ziyaret", "Kapalı ziyaret", "Kodsuz"}));
        QCOMPARE(a.sv().requestsTo(kGetir).last().field("aranan"), QStringLiteral("ziyaret"));
        // Nothing else asks again.
        QTest::qWait(100);
        // One request at the start, one for each of the two tab changes and one for the search
        // make four. The pause gives a surplus request time to show up.
        QCOMPARE(a.sv().requestsTo(kGetir).size(), 4);
    }

    // The first request is answered after 400 ms, the second at once, so the older answer arrives
    // last and must not overwrite the newer list.
    void aStaleAnswerIsDropped()
    {
        a.sv().enqueue(kGetir, zarf(1, Json::array({kayit(1, 1, 1, "eski")})).after(std::chrono::milliseconds(400)));
        a.sv().enqueue(kGetir, zarf(1, Json::array({kayit(2, 1, 1, "yeni")})));
        ZiyaretlerPage *p = ac();
        QVERIFY(p->liste(0)->bekliyor());
        // While the list waits, its content is a plain label in place of the rows; the cast gives
        // null if anything else is shown.
        auto *bekle = qobject_cast<QLabel *>(p->liste(0)->icerik());
        QVERIFY(bekle && bekle->objectName() == QLatin1String("bekleniyor"));
        QCOMPARE(bekle->text(), QStringLiteral("Lütfen bekleyiniz..."));
        // Sent while the first request is still out, so two answers are on their way.
        p->yenile();
        QTRY_COMPARE(ZiyaretOrtami::basliklar(p->liste(0)), QStringList{"yeni"});
        // Longer than the 400 ms delay, so the old answer has had its time to arrive before the
        // rows are compared again. Without the wait the second check would prove nothing.
        QTest::qWait(600);
        QCOMPARE(ZiyaretOrtami::basliklar(p->liste(0)), QStringList{"yeni"});
    }

    // A salesman is offered himself alone, and his records are what is asked for.
    void aSalesmanSeesOnlyHimself_data()
    {
        // "tabloda" tells whether the salesman's own row, 702, is in the local M_SLSMAN table. The
        // row 701 is there in both cases and must not be offered to him.
        QTest::addColumn<bool>("tabloda");
        QTest::newRow("salesman in the table") << true;
        QTest::newRow("salesman not downloaded") << false;
    }
    void aSalesmanSeesOnlyHimself()
    {
        QFETCH(bool, tabloda);
        QVERIFY(satirEkle("M_SLSMAN", Json{{"LOGICALREF", 701}, {"CODE", "S1"}, {"DEFINITION_", "Elif"}}));
        if (tabloda)
            QVERIFY(satirEkle("M_SLSMAN", Json{{"LOGICALREF", 702}, {"CODE", "S2"}, {"DEFINITION_", "Ahmet"}}));
        a.sv().setDefault(kGetir, zarf(1, Json::array()));
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 8}, {"AUTH_ID", 3}, {"CLIENT_SLSMAN_REF", 702}, {"CLIENT_NAME", "Ahmet Y."}}));
        ZiyaretlerPage *p = ac();
        // His name comes from the table when his row is there ("Ahmet"), otherwise from the
        // signed-in user ("Ahmet Y."). There is no entry for all users in his list.
        QCOMPARE(p->kullanicilar(), Json::array({Json{{"LOGICALREF", 702}, {"DEFINITION_", tabloda ? "Ahmet" : "Ahmet Y."}}}));
        QTRY_COMPARE(a.sv().requestsTo(kGetir).size(), 1);
        QCOMPARE(a.sv().requestsTo(kGetir)[0].field("kullaniciID"), QStringLiteral("702"));
        a.nav().pop();
        // A manager picks among all.
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 7}, {"AUTH_ID", 1}, {"CLIENT_SLSMAN_REF", 703}}));
        // The entry for all users counts too: with 701 and 702 in the table that makes three, with
        // 701 alone two.
        QCOMPARE(ZiyaretlerPage::kullaniciSecenekleri().size(), size_t(tabloda ? 3 : 2));
    }

    // The filter sheet: its fields, each change kept, and one request when it closes.
    void filterSheetAsksOnceWhenClosed()
    {
        a.sv().setDefault(kGetir, zarf(1, Json::array()));
        QVERIFY(satirEkle("M_SLSMAN", Json{{"LOGICALREF", 701}, {"CODE", "S1"}, {"DEFINITION_", "Elif"}}));
        ZiyaretlerPage *p = ac();
        // Wait for the opening request first, so that the second one counted below can only belong
        // to the sheet.
        QTRY_COMPARE(a.sv().requestsTo(kGetir).size(), 1);
        QCOMPARE(Basma::bas(p->aramaCubugu()->findChild<QToolButton *>(QStringLiteral("ikon_filtre"))), QString());
        QwBottomModal *sayfa = nullptr;
        QTRY_VERIFY((sayfa = a.c.s.acik<QwBottomModal>()));
        QCOMPARE(sayfa->titleLabel()->text(), QStringLiteral("Filtre"));
        for (const char *ad : {"tarih1", "tarih2", "durumlar", "kullanici"})
            QVERIFY2(sayfa->findChild<QWidget *>(QString::fromLatin1(ad)), ad);
        // The sheet offers no choice of kind; on this page the tabs make it.
        QVERIFY(!sayfa->findChild<QWidget *>("turler"));
        QCOMPARE(sayfa->findChild<QwSelectBox *>("kullanici")->valueLabel()->text(), QStringLiteral("Tümü"));
        // The filter is set directly, not through the select box. The sheet is still open at this
        // point, and the request goes out once it is confirmed.
        p->filtre().kullanici = 701;
        QCOMPARE(Basma::bas(sayfa->confirmButton()), QString());
        QTRY_COMPARE(a.sv().requestsTo(kGetir).size(), 2);
        QCOMPARE(a.sv().requestsTo(kGetir)[1].field("kullaniciID"), QStringLiteral("701"));
    }

    // Delete asks first; a refused deletion shows nothing and draws nothing again.
    void deleteAsksAndRefreshesOnSuccess_data()
    {
        // "sonuc" is the code the server answers the deletion with: 1 for done, 2 for refused.
        QTest::addColumn<int>("sonuc");
        QTest::newRow("deleted") << 1;
        QTest::newRow("refused") << 2;
    }
    void deleteAsksAndRefreshesOnSuccess()
    {
        QFETCH(int, sonuc);
        a.sv().setDefault(kGetir, zarf(1, Json::array({kayit(42, 1, 1, "silinecek")})));
        a.sv().setDefault("/api/Musteri/ZiyaretSil", zarf(sonuc));
        ZiyaretlerPage *p = ac();
        QTRY_COMPARE(ZiyaretOrtami::basliklar(p->liste(0)), QStringList{"silinecek"});
        auto *satir = p->liste(0)->icerik()->findChild<QwSlidableListView *>();
        QVERIFY(satir);
        // The reply is set before the press, because the question comes up as a result of it. The
        // first round says no.
        a.dialog->cevapla(false);
        // value(0) gives a null button when the row has none, where an index would run out of
        // range.
        QCOMPARE(Basma::bas(satir->endButtons().value(0)), QString());
        QTRY_COMPARE(a.cagrilar("alert").size(), size_t(1));
        QCOMPARE(a.cagrilar("alert")[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(a.cagrilar("alert")[0].metin, Static::getLangData("silme_sor"));
        // Nothing marks the end of a deletion that does not happen, so a short fixed wait stands
        // before the count of zero.
        QTest::qWait(50);
        QCOMPARE(a.sv().requestsTo("/api/Musteri/ZiyaretSil").size(), 0);

        a.dialog->cevapla(true);
        // The row is looked up again and the earlier pointer not reused, as it would dangle if the
        // list had been rebuilt in the meantime.
        satir = p->liste(0)->icerik()->findChild<QwSlidableListView *>();
        QCOMPARE(Basma::bas(satir->endButtons().value(0)), QString());
        QTRY_COMPARE(a.sv().requestsTo("/api/Musteri/ZiyaretSil").size(), 1);
        QCOMPARE(a.sv().requestsTo("/api/Musteri/ZiyaretSil")[0].field("ziyaretID"), QStringLiteral("42"));
        if (sonuc == 1) {
            // The reload is what is waited for; the snack bar is then read without waiting, so it
            // has to be shown by the time the second list request is seen.
            QTRY_COMPARE(a.sv().requestsTo(kGetir).size(), 2);
            QCOMPARE(a.cagrilar("snackBar").size(), size_t(1));
            QCOMPARE(a.cagrilar("snackBar")[0].baslik, Static::getLangData("bilgi"));
            QCOMPARE(a.cagrilar("snackBar")[0].metin, Static::getLangData("islem_basarili"));
            QCOMPARE(a.cagrilar("snackBar")[0].sure, 1000);
        } else {
            // For a refusal there is again nothing to wait for. The pause gives a wrong reload or
            // message time to appear.
            QTest::qWait(150);
            QCOMPARE(a.sv().requestsTo(kGetir).size(), 1);
            QCOMPARE(a.cagrilar("snackBar").size(), size_t(0));
        }
    }

    // With the customer fields stored enciphered, the person button hands the customer
    // screen the card as a person reads it: no cipher text, the plain name and telephone.
    void theCustomerOpensDeciphered()
    {
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        // The setting is static and outlives the test. The guard puts it back on every way out,
        // the early return of a failed QVERIFY included; otherwise later tests would run with
        // enciphering on.
        auto geriAl = qScopeGuard([] { Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false; });
        // The test keys have to be written before the device's cipher is obtained on the next
        // line.
        QVERIFY(QevTestEnvironment::dagitimYaz(QevTestEnvironment::testAnahtarlari()));
        const QevAlanSifreleyici sifreleyici = QevAlanSifreleyici::cihazSifreleyici();
        const QString unvan = sifreleyici.sifrele(QStringLiteral("Kaya Market"));
        const QString telefon = sifreleyici.sifrele(QStringLiteral("05321112233"));
        const QString adres = sifreleyici.sifrele(QStringLiteral("Atatürk Cad. 5"));
        // Checks the setup itself: if the stored name were empty or still plain, the card would
        // not put deciphering to the test.
        QVERIFY(!unvan.isEmpty() && unvan != QStringLiteral("Kaya Market"));
        a.c.vekil(QStringLiteral("MusteriDetayPage"));
        // The card's LOGICALREF 501 matches the CARI_ID of the record below; that link is how the
        // button finds the customer.
        QVERIFY(CariOrtami::kart(Json{{"LOGICALREF", 501}, {"CODE", "C1"}, {"DEFINITION_", toStd(unvan)},
                                      {"TELNRS1", toStd(telefon)}, {"ADDR1", toStd(adres)}}));
        a.sv().setDefault(kGetir, zarf(1, Json::array({kayit(1, 1, 1, "yerel", {{"CARI_ID", 501}})})));
        a.sv().setDefault("/api/Musteri/ZiyaretDetayGetir", zarf(1, Json::array()));
        ZiyaretlerPage *p = ac();
        QTRY_COMPARE(ZiyaretOrtami::basliklar(p->liste(0)).size(), 1);
        QCOMPARE(Basma::bas(p->liste(0)->icerik()->findChild<QWidget *>("ziyaret0")->findChild<QToolButton *>("cariButonu")), QString());
        QTRY_VERIFY(a.c.ustte(QStringLiteral("MusteriDetayPage")));
        const Json kart = a.c.acilan(QStringLiteral("MusteriDetayPage"))->at("cari");
        QCOMPARE(kart["DEFINITION_"], Json("Kaya Market"));
        QCOMPARE(kart["TELNRS1"], Json("05321112233"));
        QCOMPARE(kart["ADDR1"], Json("Atatürk Cad. 5"));
        // The whole card is searched as text, so cipher text left under any key is found, not only
        // in the three fields compared above.
        const std::string metin = kart.dump();
        for (const QString &c : {unvan, telefon, adres})
            QVERIFY(metin.find(toStd(c)) == std::string::npos);
    }

    // The row opens the detail (the list is asked again when it is left) and the person
    // button the customer, when the customer is a local card.
    void rowOpensTheDetailAndTheCustomer()
    {
        a.c.vekil(QStringLiteral("MusteriDetayPage"));
        // Only 501 gets a card. The second record points to 999, which has none.
        QVERIFY(CariOrtami::kart(Json{{"LOGICALREF", 501}, {"CODE", "C1"}, {"DEFINITION_", "Kaya Market"}}));
        a.sv().setDefault(kGetir, zarf(1, Json::array({kayit(1, 1, 1, "yerel", {{"CARI_ID", 501}}),
                                                       kayit(2, 1, 1, "yabancı", {{"CARI_ID", 999}})})));
        a.sv().setDefault("/api/Musteri/ZiyaretDetayGetir", zarf(1, Json::array()));
        ZiyaretlerPage *p = ac();
        QTRY_COMPARE(ZiyaretOrtami::basliklar(p->liste(0)).size(), 2);
        QCOMPARE(Basma::bas(p->liste(0)->icerik()->findChild<QWidget *>("ziyaret0")->findChild<QToolButton *>("cariButonu")), QString());
        QTRY_VERIFY(a.c.ustte(QStringLiteral("MusteriDetayPage")));
        // value() returns null for a missing "tab", so its absence fails the comparison and does
        // not throw.
        QCOMPARE(a.c.acilan(QStringLiteral("MusteriDetayPage"))->value("tab", Json()), Json(0));
        QCOMPARE(QevAlan::tamSayi(a.c.acilan(QStringLiteral("MusteriDetayPage"))->at("cari"), "LOGICALREF"), 501);
        a.c.geri();
        QCOMPARE(Basma::bas(p->liste(0)->icerik()->findChild<QWidget *>("ziyaret1")->findChild<QToolButton *>("cariButonu")), QString());
        QTest::qWait(50);
        // Still one opening, the one from the first row: the button of a customer without a card
        // opens nothing.
        QCOMPARE(a.c.acilmaSayisi(QStringLiteral("MusteriDetayPage")), 1);

        // Later counts are taken relative to this one, so they do not depend on how many requests
        // the steps above made.
        const int once = a.sv().requestsTo(kGetir).size();
        auto *satir = p->liste(0)->icerik()->findChild<QwSlidableListView *>();
        QTest::mouseClick(satir->child(), Qt::LeftButton, {}, QPoint(40, 10));
        QTRY_VERIFY(qobject_cast<ZiyaretDetayPage *>(a.nav().topPage()));
        // Opening the detail must not reload the list behind it; the one extra request comes after
        // the pop.
        QCOMPARE(a.sv().requestsTo(kGetir).size(), once);
        a.nav().pop();
        QTRY_COMPARE(a.sv().requestsTo(kGetir).size(), once + 1);
    }

    // The export writes the shown tab's last records; before any answer, the header row.
    void exportWritesTheShownRecords()
    {
        Paylasimlar paylasim;
        // The 300 ms delay leaves room for the first export to run before any record has arrived.
        a.sv().enqueue(kGetir, zarf(1, Json::array({kayit(1, 1, 1, "Sipariş")})).after(std::chrono::milliseconds(300)));
        ZiyaretlerPage *p = ac();
        QVERIFY(QCoro::waitFor(p->disaAktar()));
        XlsxOkuyucu x;
        QVERIFY(x.ac(paylasim.dosya->paylasilan.value(0).yol));
        // The header stands in row 2, so records begin in row 3. Before the answer there is
        // nothing beyond these five cells.
        QCOMPARE(x.hucreSatirlari(), (QStringList{"A2\ts\tBaşlık", "B2\ts\tİçerik", "C2\ts\tYetkili", "D2\ts\tTarih", "E2\ts\tCari"}));
        QTRY_COMPARE(ZiyaretOrtami::basliklar(p->liste(0)), QStringList{"Sipariş"});
        QVERIFY(QCoro::waitFor(p->disaAktar()));
        XlsxOkuyucu y;
        QVERIFY(y.ac(paylasim.dosya->paylasilan.value(1).yol));
        // mid(5) steps over the five header cells. The date is written as the day alone, without
        // the 14:07 that the list draws.
        QCOMPARE(y.hucreSatirlari().mid(5), (QStringList{"A3\ts\tSipariş", "B3\ts\tGörüşüldü", "C3\ts\tMehmet",
                                                          "D3\ts\t05/03/2024", "E3\ts\tKaya Market"}));
    }
};

QEV_TEST_CLASS(ZiyaretlerTest)
#include "ziyaretlertest.moc"
