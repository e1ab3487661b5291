/*
 * Drives the approval page for temporary collections through its widgets and checks the requests
 * it sends, the local table and the notices it shows. init opens the environment, fills sunucu
 * with a pending, an approved and a rejected record and lets the REST double answer from it; ac
 * then pushes the page and waits until its row count matches. Tests of an action queue the
 * server's reply, and a dialog answer where a question is asked, before the step that triggers the
 * request, then wait for islemBitti before they look at what was sent. cleanup deletes the page
 * before the environment closes.
 */
#include "tahsilatlistesifixture.h"

#include "classes/ortak.h"
#include "classes/qevsatirdeposu.h"
#include "ui/qwsayfatablosu.h"
#include "pages/musteri/tahsilat/musteritahsilatodemepage.h"
#include "pages/musteri/tahsilat/tahsilat_listesi/tahsilatonaylamapage.h"
#include "ui/qwinputfield.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwnavigator.h"
#include "sifreliekran.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

#include "qevtestregistry.h"

using namespace tahsilatlistesi;

// The approval of the server's temporary collections: the list request and rows, and
// approve, reject, amount change and edit as a manager does them against the REST double.
class TahsilatOnaylamaTest : public QObject
{
    Q_OBJECT
    Makine m;
    // A QPointer turns null when something else deletes the page, so the delete in cleanup can not
    // hit a dead object.
    QPointer<TahsilatOnaylamaPage> sayfa;
    Json sunucu; // the temporary records the double holds

    // Builds a complete server record from defaults; the fields in ek are laid over them, so a
    // test names just what matters to it. SPEC_FIELD3 carries the id, "gt-guid-1" for record 1,
    // which lets the approval test recognise the local row that came from it.
    static Json kayit(int id, int status, const Json &ek = Json::object())
    {
        Json k{{"ID", id},
               {"STATUS", status},
               {"TOTAL", 100.0},
               {"M_TYPE", 1},
               {"CP_TYPE", 1},
               {"M_TYPE_NAME", "Nakit"},
               {"CP_TYPENAME", "Tahsilat"},
               {"CARI_DEFINITION", "Ece Gıda"},
               {"CLCARD_ID", 1},
               {"CREATED_USER_DEF", "ahmet"},
               {"MODIFIED_USER_DEF", ""},
               {"CREATED_DATE", "2024-03-05 10:15:00.000"},
               {"LAST_MODIFIED_DATE", "2024-03-06 11:00:00.000"},
               {"FICHE_NO", "GT-1"},
               {"DESCR", "saha"},
               {"BANKACC_REF", -1},
               {"EK_BILGI_JSON", ""},
               {"CEK_SENET_BILGISI_JSON", ""},
               {"SPEC_FIELD3", "gt-guid-" + std::to_string(id)}};
        // Assigning by key replaces a default of the same name and adds an unknown one, so ek wins
        // in both cases.
        for (const auto &[a, v] : ek.items())
            k[a] = v;
        return k;
    }
    // The handlers capture this and read sunucu when a request arrives, so a record changed after
    // the setup is seen by the next request.
    void sunucuKur()
    {
        m.o.sv->setHandler(QStringLiteral("/api/Belge/TempTahsilatOdemeListesi"),
                           [this](const RestRequest &) { return zarf(1, sunucu); });
        // The requested id arrives as form text, hence the comparison of strings: record 2 is
        // found by "2". An id that sunucu does not hold is answered with the failing envelope.
        m.o.sv->setHandler(QStringLiteral("/api/Belge/TempTahsilatOdemeGetirID"), [this](const RestRequest &r) {
            for (const Json &k : sunucu)
                if (std::to_string(k["ID"].get<int>()) == toStd(r.field(QStringLiteral("tahsilatOdemeID"))))
                    return zarf(1, k);
            return zarf(0);
        });
    }
    // Opens the page and returns it once it shows as many rows as sunucu holds, or null when the
    // wait runs out, so QVERIFY(ac()) stops a test before it indexes rows that are not there.
    TahsilatOnaylamaPage *ac()
    {
        sayfa = new TahsilatOnaylamaPage;
        // The push is not awaited, because the page stays open while the test works on it; the
        // name merely keeps the returned value from being flagged as ignored.
        [[maybe_unused]] auto t = Ortak::navPush(m.kok, sayfa);
        (void)QTest::qWaitFor([this] { return sayfa->satirlar().size() == int(sunucu.size()); });
        // The count is compared again because the result of the wait was dropped.
        return sayfa->satirlar().size() == int(sunucu.size()) ? sayfa.data() : nullptr;
    }
    // Returns null when the row has no such button, which is how the tests see that approved and
    // rejected rows offer none. The row index itself must exist.
    QToolButton *dugme(int satir, const char *ad) const
    {
        return sayfa->satirlar()[satir]->findChild<QToolButton *>(QString::fromLatin1(ad));
    }
    int istekler(const char *yol) const { return int(m.o.sv->requestsTo(QStringLiteral("/api") + QString::fromLatin1(yol)).size()); }
    // Reads one form field of the latest request to the path as JSON. last() needs at least one
    // such request, so call this after the request is known to have gone out. Text that does not
    // parse gives a discarded value instead of an exception.
    Json gonderilen(const char *yol, const char *alan) const
    {
        const RestRequest r = m.o.sv->requestsTo(QStringLiteral("/api") + QString::fromLatin1(yol)).last();
        return Json::parse(toStd(r.field(QString::fromLatin1(alan))), nullptr, false);
    }

private Q_SLOTS:
    void init()
    {
        // The environment comes first, since sunucuKur puts its handlers on the double that m
        // holds. Rows follow the order of this array: index 0 is pending, 1 approved and 2
        // rejected, and the tests rely on these positions.
        QVERIFY(m.ac());
        sunucu = Json::array({kayit(1, 0), kayit(2, 1), kayit(3, 2, {{"CARI_DEFINITION", ""}})});
        sunucuKur();
    }
    void cleanup()
    {
        // The page goes before the environment it works with is closed. Deleting a null pointer
        // does nothing, so a test that never opened the page ends here as well.
        delete sayfa;
        m.kapat();
    }

    // Checks the first list request with its default filter, then what a row offers depending on
    // its STATUS.
    void opensWithThePendingOfTheLastSevenDays()
    {
        QVERIFY(ac());
        const RestRequest r = m.o.sv->requestsTo(QStringLiteral("/api/Belge/TempTahsilatOdemeListesi")).first();
        QCOMPARE(r.field(QStringLiteral("mType")), QStringLiteral("-1"));
        QCOMPARE(r.field(QStringLiteral("cpType")), QStringLiteral("-1"));
        QCOMPARE(r.field(QStringLiteral("status")), QStringLiteral("0"));
        QCOMPARE(r.field(QStringLiteral("aranan")), QString());
        // The pattern covers 23 characters, 10 for the date, a blank and 12 for the time with
        // milliseconds. Longer text would make fromString return an invalid time, so the rest is
        // cut off.
        const QDateTime t1 = QDateTime::fromString(r.field(QStringLiteral("tarih1")).left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        const QDateTime t2 = QDateTime::fromString(r.field(QStringLiteral("tarih2")).left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        QVERIFY(t1.isValid() && t2.isValid());
        // Seven days of 86400 seconds are 604800.
        QCOMPARE(t1.secsTo(t2), qint64(604800));
        // The end of the range is the moment the page asked, so a minute is allowed between that
        // and this check.
        QVERIFY(qAbs(t2.secsTo(QDateTime::currentDateTime())) < 60);
        // Only the pending row offers the amount, the buttons and the edit.
        const auto s = sayfa->satirlar();
        QVERIFY(s[0]->findChild<QwInputFieldV2 *>(QStringLiteral("tutarAlani")) && dugme(0, "onaylaButonu") && dugme(0, "reddetButonu"));
        for (int i : {1, 2}) {
            QVERIFY(!s[i]->findChild<QwInputFieldV2 *>());
            QVERIFY(!dugme(i, "onaylaButonu") && !dugme(i, "reddetButonu"));
            QCOMPARE(s[i]->findChild<QLabel *>(QStringLiteral("degisimTarihi"))->text(), QStringLiteral("06.03.2024"));
        }
        QCOMPARE(s[0]->findChild<QLabel *>(QStringLiteral("altSatir2"))->text(), QStringLiteral("+ ahmet - 05.03.2024"));
        // A click on the approved row must not open the entry. The short wait lets events queued
        // by the click run before the absence is checked.
        QTest::mouseClick(s[1], Qt::LeftButton);
        QTest::qWait(20);
        QVERIFY(!m.o.nav->window()->findChild<MusteriTahsilatOdemePage *>());
    }

    // The title joins the customer and the state. An empty CARI_DEFINITION becomes "Cari
    // bağımsız", and an approval without MODIFIED_USER_DEF is credited to "Yönetici". Pending and
    // rejected share the red, approved has the blue.
    void titlesAndColours_data()
    {
        QTest::addColumn<Json>("k");
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<QString>("renk");
        QTest::newRow("pending") << kayit(1, 0) << "Ece Gıda - (Onay bekliyor)" << "#f44336";
        QTest::newRow("approved, no approver") << kayit(1, 1) << "Ece Gıda - (Yönetici Onayladı)" << "#2196f3";
        QTest::newRow("approved by name") << kayit(1, 1, {{"MODIFIED_USER_DEF", "Ayşe"}}) << "Ece Gıda - (Ayşe Onayladı)"
                                          << "#2196f3";
        QTest::newRow("rejected, no customer") << kayit(1, 2, {{"CARI_DEFINITION", ""}})
                                               << "Cari bağımsız - (Reddedildi)" << "#f44336";
    }
    void titlesAndColours()
    {
        QFETCH(Json, k);
        QFETCH(QString, baslik);
        QFETCH(QString, renk);
        QCOMPARE(TahsilatOnaylamaPage::baslik(k), baslik);
        QCOMPARE(TahsilatOnaylamaPage::onayRenkGetir(k).name(), renk);
    }

    // The two fields act independently: M_TYPE picks the icon, with 2 and 3 sharing "description",
    // and CP_TYPE picks the colour, blue for 1 and red for 2.
    void meansIcons_data()
    {
        QTest::addColumn<int>("mType");
        QTest::addColumn<int>("cpType");
        QTest::addColumn<QString>("ikon");
        QTest::addColumn<QString>("renk");
        QTest::newRow("card collection") << 4 << 1 << "credit_card" << "#2196f3";
        QTest::newRow("cheque payment") << 2 << 2 << "description" << "#f44336";
        QTest::newRow("note") << 3 << 1 << "description" << "#2196f3";
        QTest::newRow("cash payment") << 1 << 2 << "money" << "#f44336";
    }
    void meansIcons()
    {
        QFETCH(int, mType);
        QFETCH(int, cpType);
        QFETCH(QString, ikon);
        QFETCH(QString, renk);
        const auto [ad, c] = TahsilatOnaylamaPage::iconGetir(Json{{"M_TYPE", mType}, {"CP_TYPE", cpType}});
        QCOMPARE(ad, ikon);
        QCOMPARE(c.name(), renk);
    }

    void approvalUploadsBeforeItWritesTheLocalRow_data()
    {
        QTest::addColumn<int>("yukleme");
        QTest::newRow("uploaded") << 1;
        QTest::newRow("refused") << 0;
    }
    // Both outcomes run through the same steps. With yukleme 0 the upload is refused, and the
    // missing local row and missing approval request show that these two steps wait for the
    // upload's success. The second queued reply then stays unused.
    void approvalUploadsBeforeItWritesTheLocalRow()
    {
        QFETCH(int, yukleme);
        m.o.sv->enqueue(QStringLiteral("/api/Belge/TahsilatKaydetOfflineKayitlar"), zarf(yukleme));
        m.o.sv->enqueue(QStringLiteral("/api/Belge/TahsilatOdemeOnayla"), zarf(1));
        QVERIFY(ac());
        // An amount typed without Enter is not part of the approval.
        yaz(sayfa->satirlar()[0]->findChild<QwInputFieldV2 *>(QStringLiteral("tutarAlani")), QStringLiteral("77"));
        // Counted before the click, because opening the page has already asked for the list; the
        // successful case expects exactly one more.
        const int listeler = istekler("/Belge/TempTahsilatOdemeListesi");
        // The answer must be in place before the click, as the page asks for confirmation before
        // it sends anything.
        m.dialogs->cevapla(true);
        // The spy is connected before the click so that the end of the operation can not be
        // missed.
        QSignalSpy bitti(sayfa.data(), &TahsilatOnaylamaPage::islemBitti);
        QTest::mouseClick(dugme(0, "onaylaButonu"), Qt::LeftButton);
        QTRY_COMPARE(bitti.count(), 1);
        QCOMPARE(m.cagrilar("alert").front().metin,
                 QStringLiteral("Onay işlemi yapılacaktır. Devam etmek istiyor musunuz?"));
        const Json liste = gonderilen("/Belge/TahsilatKaydetOfflineKayitlar", "eklenecek_tahsilatlar_odemeler");
        QVERIFY(liste.is_array() && liste.size() == 1);
        const Json &k = liste[0];
        QCOMPARE(k["IS_SYNC"], Json(1));
        QCOMPARE(k["STATUS"], Json(1));
        QCOMPARE(k["MODIFIED_USER"], Json(4));
        // 77 was typed into the row, yet the upload carries 100, the amount of the server's
        // record.
        QCOMPARE(k["TOTAL"], Json(100.0));
        QCOMPARE(k["LAST_MODIFIED_DATE"], Json(toStd(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))));
        const auto yerel = QevSqlite::query("SELECT * FROM M_COLLECTION_PAYMENT").valueOr({});
        if (yukleme == 1) {
            QCOMPARE(int(yerel.size()), 1);
            QCOMPARE(yerel[0]["IS_SYNC"], Json(1));
            QCOMPARE(yerel[0]["STATUS"], Json(1));
            QCOMPARE(yerel[0]["SPEC_FIELD3"], Json("gt-guid-1"));
            QCOMPARE(gonderilen("/Belge/TahsilatOdemeOnayla", "tahsilatOdemeJson")["STATUS"], Json(1));
            QCOMPARE(istekler("/Belge/TempTahsilatOdemeListesi"), listeler + 1);
            // The one alert is the confirmation question, so no error was shown.
            QCOMPARE(int(m.cagrilar("alert").size()), 1);
        } else {
            QVERIFY(yerel.empty());
            QCOMPARE(istekler("/Belge/TahsilatOdemeOnayla"), 0);
            QCOMPARE(m.cagrilar("alert").back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        }
    }

    void rejectSendsStatusTwoOnceWhilePressedTwice()
    {
        // The reply is held back for 200 ms to keep the operation running while the buttons are
        // pressed again.
        m.o.sv->enqueue(QStringLiteral("/api/Belge/TempTahsilatOdemeEkleGuncelle"),
                        zarf(1).after(std::chrono::milliseconds(200)));
        QVERIFY(ac());
        m.dialogs->cevapla(true);
        QSignalSpy bitti(sayfa.data(), &TahsilatOnaylamaPage::islemBitti);
        QTest::mouseClick(dugme(0, "reddetButonu"), Qt::LeftButton);
        // The page must be busy before the next clicks, otherwise they would test nothing.
        QTRY_VERIFY(sayfa->calisiyor());
        QTest::mouseClick(dugme(0, "reddetButonu"), Qt::LeftButton);
        QTest::mouseClick(dugme(0, "onaylaButonu"), Qt::LeftButton);
        QTRY_COMPARE(bitti.count(), 1);
        // One question and one request show that the second reject and the approve were ignored
        // while the first reject was running.
        QCOMPARE(int(m.cagrilar("alert").size()), 1);
        QCOMPARE(m.cagrilar("alert").front().metin,
                 QStringLiteral("Tahsilat reddedilecektir. Devam etmek istiyor musunuz?"));
        QCOMPARE(istekler("/Belge/TempTahsilatOdemeEkleGuncelle"), 1);
        QCOMPARE(gonderilen("/Belge/TempTahsilatOdemeEkleGuncelle", "tahsilatOdeme")["STATUS"], Json(2));
        const auto n = m.cagrilar("snackBar").front();
        QCOMPARE(n.baslik, QStringLiteral("Bilgi"));
        QCOMPARE(n.metin, QStringLiteral("İşlem başarıyla tamamlandı."));
        QCOMPARE(n.sure, 2000);
    }

    // Typing changes the TOTAL of the page's own row at once, "12,5" with a decimal comma becoming
    // 12.5, but a request leaves on Enter. It goes to the approval address with STATUS still 0, so
    // the amount changes and the record stays pending. A refusal shows the alert and keeps the
    // typed amount in row and field.
    void anAmountGoesOnlyOnEnterAndStaysWhenRefused()
    {
        m.o.sv->enqueue(QStringLiteral("/api/Belge/TahsilatOdemeOnayla"), zarf(0));
        QVERIFY(ac());
        auto *alan = sayfa->satirlar()[0]->findChild<QwInputFieldV2 *>(QStringLiteral("tutarAlani"));
        yaz(alan, QStringLiteral("12,5"));
        QTest::qWait(20);
        QCOMPARE(istekler("/Belge/TahsilatOdemeOnayla"), 0);
        QCOMPARE(sayfa->liste().satir(0)["TOTAL"], Json(12.5));
        QSignalSpy bitti(sayfa.data(), &TahsilatOnaylamaPage::islemBitti);
        enter(alan);
        QTRY_COMPARE(bitti.count(), 1);
        const Json k = gonderilen("/Belge/TahsilatOdemeOnayla", "tahsilatOdemeJson");
        QCOMPARE(k["TOTAL"], Json(12.5));
        QCOMPARE(k["STATUS"], Json(0));
        QCOMPARE(m.cagrilar("alert").back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(sayfa->liste().satir(0)["TOTAL"], Json(12.5));
        QCOMPARE(alan->controller()->text(), QStringLiteral("12,5"));
    }

    void editOpensTheEntryAndSendsItsResult()
    {
        // Without the customer here nothing opens.
        QVERIFY(ac());
        QTest::mouseClick(sayfa->satirlar()[0], Qt::LeftButton);
        QTest::qWait(30);
        QVERIFY(!m.o.nav->window()->findChild<MusteriTahsilatOdemePage *>());

        // The record's CLCARD_ID is 1, so storing customer 1 locally is what lets the second click
        // open the entry.
        QVERIFY(Makine::cari(1, "Ece Gıda", "M-1"));
        yaz(sayfa->satirlar()[0]->findChild<QwInputFieldV2 *>(QStringLiteral("tutarAlani")), QStringLiteral("80"));
        QTest::mouseClick(sayfa->satirlar()[0], Qt::LeftButton);
        MusteriTahsilatOdemePage *giris = nullptr;
        // The assignment sits inside the retried condition, so giris is set by the attempt that
        // finds the page. The search starts at the window because the entry is a page of the
        // navigator, not a child of the approval page.
        QTRY_VERIFY((giris = m.o.nav->window()->findChild<MusteriTahsilatOdemePage *>()));
        QCOMPARE(giris->cari().getInt("LOGICALREF"), std::optional<qint64>(1));
        // The unsent amount of the row is carried into the entry. Only the first two characters
        // are compared, which leaves the field's number format open.
        QCOMPARE(giris->alan(QStringLiteral("tutar"))->controller()->text().left(2), QStringLiteral("80"));
        m.o.sv->enqueue(QStringLiteral("/api/Belge/TempTahsilatOdemeEkleGuncelle"), zarf(1));
        QSignalSpy bitti(sayfa.data(), &TahsilatOnaylamaPage::islemBitti);
        // The entry in edit mode closes with its values.
        m.o.nav->pop(Json{{"aciklama", "yeni açıklama"}, {"tutar", 80.0}, {"ekBilgi", Json::object()},
                          {"cekSenetBilgi", Json{{"vadeTarihi", "2024-04-01T00:00:00"}}}, {"fisNo", "GT-9"},
                          {"bankaHesap", Json{{"LOGICALREF", 6}, {"BANKREF", 2}}}, {"islemTuru", 2},
                          {"islemTarihi", "2024-03-07T08:00:00"}});
        QTRY_COMPARE(bitti.count(), 1);
        // The entry's values arrive under the record's field names: fisNo as FICHE_NO, islemTuru
        // as M_TYPE, and the bank account's LOGICALREF and BANKREF as BANKACC_REF and BANK_REF.
        // The time 2024-03-07T08:00:00 is rewritten with a blank and milliseconds. STATUS stays 0,
        // since an edit does not approve.
        const Json k = gonderilen("/Belge/TempTahsilatOdemeEkleGuncelle", "tahsilatOdeme");
        QCOMPARE(k["MODIFIED_USER"], Json(9));
        QCOMPARE(k["FICHE_NO"], Json("GT-9"));
        QCOMPARE(k["DESCR"], Json("yeni açıklama"));
        QCOMPARE(k["TOTAL"], Json(80.0));
        QCOMPARE(k["M_TYPE"], Json(2));
        QCOMPARE(k["CREATED_DATE"], Json("2024-03-07 08:00:00.000"));
        QCOMPARE(k["BANK_REF"], Json(2));
        QCOMPARE(k["BANKACC_REF"], Json(6));
        QCOMPARE(k["STATUS"], Json(0));
        // The cheque details travel as JSON text inside the record, so they are parsed a second
        // time.
        QCOMPARE(Json::parse(k["CEK_SENET_BILGISI_JSON"].get<std::string>())["vadeTarihi"], Json("2024-04-01T00:00:00"));
        QCOMPARE(m.cagrilar("snackBar").back().metin, QStringLiteral("İşlem Başarılı"));
        QVERIFY(QevSqlite::query("SELECT * FROM M_COLLECTION_PAYMENT").valueOr({}).empty());
    }
    // With the customer fields stored enciphered, the entry opened from an approval row
    // shows the customer as a person reads it: no cipher text, the plain title and phone.
    void editShowsTheDecipheredCustomer()
    {
        // Declared first and held to the end of the test, so it covers both the storing of the
        // card and the reading by the entry.
        SifreliEkran::SifrelemeAcik acik;
        QVERIFY(acik.hazir);
        QStringList sifreli;
        // The first object stays plain because the row is looked up by LOGICALREF; the second
        // holds the fields to encipher. sifreli receives what denetle later searches for on the
        // screen.
        const Json kart = SifreliEkran::sifreliKart(Json{{"LOGICALREF", 1}, {"CODE", "M-1"}},
                                                    Json{{"DEFINITION_", "Ece Gıda Ltd."}, {"TELNRS1", "05321112233"},
                                                         {"ADDR1", "Atatürk Cad. 5"}},
                                                    sifreli);
        QVERIFY(satirEkle("M_CLCARD", kart));
        QVERIFY(ac());
        QTest::mouseClick(sayfa->satirlar()[0], Qt::LeftButton);
        MusteriTahsilatOdemePage *giris = nullptr;
        QTRY_VERIFY((giris = m.o.nav->window()->findChild<MusteriTahsilatOdemePage *>()));
        QTest::qWait(50);
        // denetle returns a text that is empty when all is well, and QVERIFY2 prints it otherwise.
        const QString hata = SifreliEkran::denetle(giris, sifreli, {QStringLiteral("Ece Gıda Ltd.")});
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
        QCOMPARE(giris->cari().getQString("TELNRS1"), QStringLiteral("05321112233"));
        // The entry is closed with a null result, and the event loop gets a moment to finish with
        // it before cleanup deletes the page.
        m.o.nav->pop(Json());
        QTest::qWait(50);
    }
};

// The .moc include that follows is needed because a Q_OBJECT class defined in a .cpp file has no
// header from which its meta-object code could be built.
QEV_TEST_CLASS(TahsilatOnaylamaTest)
#include "tahsilatonaylamatest.moc"
