/*
 * Each test gets a fresh database, server double and dialog service from the fixture, stores its
 * rows and queues its server replies, and then opens the collections page through its route. It
 * drives the page's own fields and buttons and reads the outcome from drawn rows, the database,
 * recorded requests, recorded dialogs and recorded print jobs. Order matters: rows, settings and
 * replies needed at opening must be in place before the page opens, and dialog answers before the
 * click or Return that asks. Results arrive asynchronously, so the checks poll for a visible
 * effect before reading details.
 */
#include "tahsilatlistesifixture.h"

#include "classes/ortak.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "pages/musteri/tahsilat/tahsilat_listesi/belgelistesitahsilatpage.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwinputfield.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwsearchbar.h"

#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include "qevtestregistry.h"

using namespace tahsilatlistesi;

// The collection list driven as a salesperson does: open it by its route, expand rows,
// correct, delete, print, check and send, and the ERP tab's request and texts.
class TahsilatListesiTest : public QObject
{
    Q_OBJECT
    Makine m;
    // A QPointer turns null when the page is destroyed, so cleanup can delete it whether a test
    // never opened it, already deleted it or left it open.
    QPointer<BelgeListesiTahsilatPage> sayfa;

    // Returns null if the route gives another type of page, or if the page is gone or still
    // reading its local rows after 5 seconds. It waits for the local tab only; tests that need the
    // ERP tab poll for its rows themselves.
    BelgeListesiTahsilatPage *ac()
    {
        QWidget *w = QwSayfaTablosu::rotaSayfasi(QStringLiteral("/TahsilatlarPage"));
        sayfa = qobject_cast<BelgeListesiTahsilatPage *>(w);
        if (!sayfa)
            return nullptr;
        [[maybe_unused]] auto t = Ortak::navPush(m.kok, w);
        // The local rows are read on a worker: the screen is open once they are drawn.
        if (!QTest::qWaitFor([this] { return sayfa && !sayfa->yerelOkunuyor(); }, 5000))
            return nullptr;
        // Runs the event loop briefly so that work posted by the finished read is handled before a
        // test touches the widgets.
        QTest::qWait(20);
        return sayfa;
    }
    // Opens row `i` of a tab (0 is local, 1 is ERP) and returns its content. An index past the end
    // gives null; a negative one is not checked. The row list is taken anew on each call, so call
    // this again after an action that may redraw the rows.
    QWidget *acilmis(int sekme, int i)
    {
        const auto s = sayfa->satirlar(sekme);
        if (i >= s.size())
            return nullptr;
        s[i]->setAcik(true);
        return s[i]->icerik();
    }
    static QString unvan(QwAcilirSatir *s) { return s->findChild<QLabel *>(QStringLiteral("unvan"))->text(); }

private Q_SLOTS:
    // Runs before each test function and each data row. Customer 1 must exist because the
    // fixture's default collection has CLCARD_ID 1, and the tests read this customer's title from
    // the row and from the question.
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(Makine::cari(1, "IŞIK GIDA", "M-100"));
        // The search text is static and survives the page, so text left by an earlier test would
        // filter this one's rows.
        BelgeListesiTahsilatPage::txtBelgeAra()->clear();
    }
    void cleanup()
    {
        // The page goes first, while the fixture it was opened in is still up.
        delete sayfa;
        m.kapat();
    }

    void localRowsAndTheErpTab()
    {
        // The two rows differ in IS_SYNC and STATUS, and both are expected in the local tab:
        // neither value hides a row.
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "A-1"}, {"IS_SYNC", 1}, {"CREATED_DATE", Makine::gunOnce(0, "08:00:00")}}) > 0);
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "B-2"}, {"STATUS", 0}, {"CREATED_DATE", Makine::gunOnce(0, "09:00:00")}}) > 0);
        // The 300 ms delay keeps the reply back long enough for the waiting text to be seen. It is
        // queued before the page opens because opening already starts this request.
        m.o.sv->enqueue(QStringLiteral("/api/Raporlar/GunSonu"),
                        zarf(1, Json::array({Json{{"TRANNO", "E-9"}, {"AMOUNT", 5.0}, {"DATE_", "2024-03-05T09:30:00"},
                                                  {"CL_DEFINITION", "Ece"}, {"ISLEM_ADI", "Kasa"}}}))
                            .after(std::chrono::milliseconds(300)));
        QVERIFY(ac());
        QCOMPARE(Static::getLangData("TahsilatlarPage"), QStringLiteral("Tahsilatlar"));
        const auto yerel = sayfa->satirlar(0);
        QCOMPARE(yerel.size(), 2);
        QCOMPARE(unvan(yerel[0]), QStringLiteral("IŞIK GIDA"));
        // Waiting, then the server's rows, read-only, in the colour of a sent row.
        QTRY_VERIFY(sayfa->onlineIcerik() && sayfa->onlineIcerik()->findChild<QLabel *>());
        QVERIFY(sayfa->onlineIcerik()->findChild<QLabel *>()->text().contains(QStringLiteral("Lütfen Bekleyin..")));
        QTRY_COMPARE(sayfa->satirlar(1).size(), 1);
        const RestRequest r = m.o.sv->requestsTo(QStringLiteral("/api/Raporlar/GunSonu")).first();
        // The fixture signs in a user with SLSMAN_REF 9 and CLIENT_SLSMAN_REF 12; the request must
        // carry the second.
        QCOMPARE(r.field(QStringLiteral("satisElemanID")), QStringLiteral("12"));
        QCOMPARE(r.field(QStringLiteral("moduleNrList")), QStringLiteral("[4,5,10]"));
        QWidget *erp = acilmis(1, 0);
        QVERIFY(!erp->findChild<QwInputFieldV2 *>(QStringLiteral("tutarAlani"))->lineEdit()->isEnabled());
        QVERIFY(!erp->findChild<QwInputFieldV2 *>(QStringLiteral("numaraAlani"))->lineEdit()->isEnabled());
        QCOMPARE(erp->findChild<QLabel *>(QStringLiteral("bankaIslem"))->text(), QString());
        // An ERP row has no EXPIRY_DATE here, so the date shown comes from DATE_:
        // 2024-03-05T09:30:00 becomes 05/03/2024 09:30.
        QCOMPARE(erp->findChild<QLabel *>(QStringLiteral("vadeTarihi"))->text(), QStringLiteral("05/03/2024 09:30"));

        // A refused day-end call shows the failure text.
        m.o.sv->enqueue(QStringLiteral("/api/Raporlar/GunSonu"), zarf(0, Json::array()));
        yaz(sayfa->aramaErp()->field(), QStringLiteral("ece"));
        enter(sayfa->aramaErp()->field());
        // The label is looked up again on each poll, with null checks, because the content changes
        // from the waiting text to the failure text.
        QTRY_VERIFY(sayfa->onlineIcerik() && sayfa->onlineIcerik()->findChild<QLabel *>()
                    && sayfa->onlineIcerik()->findChild<QLabel *>()->text() == QStringLiteral("Bir Hata Oluştu"));
        QCOMPARE(m.o.sv->requestsTo(QStringLiteral("/api/Raporlar/GunSonu")).last().field(QStringLiteral("aranan")),
                 QStringLiteral("ece"));
    }

    // A day-end list with an element that is no map is refused whole: the failure is shown
    // and the rows read before stay the page's.
    void aDayEndListWithAnEntryNoMapIsRefusedWhole()
    {
        m.o.sv->enqueue(QStringLiteral("/api/Raporlar/GunSonu"),
                        zarf(1, Json::array({Json{{"TRANNO", "E-1"}, {"AMOUNT", 5.0}}, Json{{"TRANNO", "E-2"}}})));
        QVERIFY(ac());
        QTRY_COMPARE(sayfa->satirlar(1).size(), 2);
        m.o.sv->enqueue(QStringLiteral("/api/Raporlar/GunSonu"),
                        zarf(1, Json::array({Json{{"TRANNO", "E-3"}, {"AMOUNT", 1.0}}, 7})));
        // Return is pressed without typing anything: submitting an unchanged search still asks the
        // server again.
        enter(sayfa->aramaErp()->field());
        QTRY_VERIFY(sayfa->onlineIcerik() && sayfa->onlineIcerik()->findChild<QLabel *>()
                    && sayfa->onlineIcerik()->findChild<QLabel *>()->text() == QStringLiteral("Bir Hata Oluştu"));
        QCOMPARE(sayfa->satirlar(1).size(), 0);
        // Drawn rows and held list are separate. The failure text leaves no rows drawn, yet the
        // list still has E-1 and E-2, and the valid E-3 that came before the 7 was not taken in.
        QCOMPARE(sayfa->onlineListe().satirSayisi(), size_t(2));
        QCOMPARE(QevAlan::duzMetin(sayfa->onlineListe().deger(1, sayfa->onlineListe().sutun("TRANNO"))),
                 QStringLiteral("E-2"));
    }

    void theSearchTextIsSharedAndOutlivesTheScreen()
    {
        QVERIFY(Makine::tahsilat(Json{{"FICHE_NO", "A-1"}}) > 0);
        QVERIFY(ac());
        yaz(sayfa->aramaLocal()->field(), QStringLiteral("yok"));
        QCOMPARE(sayfa->satirlar(0).size(), 1); // typed, not submitted
        enter(sayfa->aramaLocal()->field());
        QTRY_COMPARE(sayfa->satirlar(0).size(), 0);
        // Both tabs' fields show the one shared text, so a search submitted in the local tab
        // appears in the ERP tab too.
        QCOMPARE(sayfa->aramaErp()->field()->controller()->text(), QStringLiteral("yok"));
        delete sayfa;
        QVERIFY(ac());
        QCOMPARE(sayfa->aramaLocal()->field()->controller()->text(), QStringLiteral("yok"));
        // The new page applies the kept text on its first read, with no Return needed.
        QCOMPARE(sayfa->satirlar(0).size(), 0);
    }

    // `durum` is the stored IS_SYNC and `silme` the delete setting. Editing depends on the state
    // alone: 1 locks the row, while 0, 2 and 3 leave it editable. Deleting depends on the setting
    // alone, and a null setting counts as false.
    void sentRowsAreReadOnlyAndDeleteFollowsTheSetting_data()
    {
        QTest::addColumn<int>("durum");
        QTest::addColumn<Json>("silme");
        QTest::addColumn<bool>("duzenlenir");
        QTest::addColumn<bool>("silinir");
        QTest::newRow("unsent") << 0 << Json(true) << true << true;
        QTest::newRow("sent, still deletable") << 1 << Json(true) << false << true;
        QTest::newRow("refused: editable") << 3 << Json(false) << true << false;
        QTest::newRow("empty setting counts as off") << 2 << Json() << true << false;
    }
    void sentRowsAreReadOnlyAndDeleteFollowsTheSetting()
    {
        QFETCH(int, durum);
        QFETCH(Json, silme);
        QFETCH(bool, duzenlenir);
        QFETCH(bool, silinir);
        // Set before the page opens, so the rows are built under it; the fixture puts it back to
        // true when it closes.
        Static::ayarlarJsonSistem()["LOGO_GITMEYEN_BELGELERI_SILME"] = silme;
        QVERIFY(Makine::tahsilat(Json{{"IS_SYNC", durum}}) > 0);
        QVERIFY(ac());
        QWidget *t = acilmis(0, 0);
        QVERIFY(t);
        QCOMPARE(t->findChild<QwInputFieldV2 *>(QStringLiteral("tutarAlani"))->lineEdit()->isEnabled(), duzenlenir);
        QCOMPARE(t->findChild<QwInputFieldV2 *>(QStringLiteral("numaraAlani"))->lineEdit()->isEnabled(), duzenlenir);
        // The buttons are tested for existence: a row that may not be edited or deleted has no
        // such button at all, whereas its text fields stay but are disabled.
        QCOMPARE(bool(t->findChild<QToolButton *>(QStringLiteral("onayButonu"))), duzenlenir);
        QCOMPARE(bool(t->findChild<QToolButton *>(QStringLiteral("silButonu"))), silinir);
    }

    void dueDates_data()
    {
        QTest::addColumn<Json>("satir");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("expiry date") << Json{{"EXPIRY_DATE", "2024-03-05T14:07:09"}, {"CEK_SENET_BILGISI_JSON", ""}}
                                     << "05/03/2024 14:07";
        QTest::newRow("the cheque's due date wins")
            << Json{{"EXPIRY_DATE", "2024-03-05T14:07:09"},
                    {"CEK_SENET_BILGISI_JSON", R"({"vadeTarihi":"2024-06-01T00:00:00"})"}}
            << "01/06/2024 00:00";
        QTest::newRow("a cheque without one: now")
            << Json{{"EXPIRY_DATE", "2024-03-05T14:07:09"}, {"CEK_SENET_BILGISI_JSON", R"({"cekNo":"1"})"}}
            << "31/12/2025 23:30";
    }
    // The current time is passed in as 31/12/2025 23:30, which makes the fallback case repeatable.
    // An empty cheque text leaves EXPIRY_DATE in force, but a cheque without `vadeTarihi` skips
    // EXPIRY_DATE and takes the current time. Seconds are dropped: 14:07:09 shows as 14:07.
    void dueDates()
    {
        QFETCH(Json, satir);
        QFETCH(QString, beklenen);
        QCOMPARE(BelgeListesiTahsilatPage::vadeTarihi(satir, QDateTime(QDate(2025, 12, 31), QTime(23, 30))), beklenen);
    }

    // `kayitliDurum` is the IS_SYNC found in the database when the correction is submitted, not
    // the one the screen was drawn with.
    void correctionAsksAndChecksTheStoredRow_data()
    {
        QTest::addColumn<int>("kayitliDurum");
        QTest::addColumn<bool>("silinmis");
        QTest::addColumn<QString>("not_");
        QTest::newRow("refused row is written and unsent again") << 3 << false << "İşlem başarıyla tamamlandı.";
        QTest::newRow("sent meanwhile") << 1 << false << "Veri sunucuya gönderildiği için güncelleme işlemi yapamazsınız.";
        QTest::newRow("gone meanwhile") << 0 << true << "Güncellenecek kayıt bulunamadı";
    }
    void correctionAsksAndChecksTheStoredRow()
    {
        QFETCH(int, kayitliDurum);
        QFETCH(bool, silinmis);
        QFETCH(QString, not_);
        // The row is loaded with state 3 in every case, so its fields are editable on screen and
        // only the check against the stored row can stop the write.
        const qint64 pk = Makine::tahsilat(Json{{"IS_SYNC", 3}, {"TOTAL", 10.0}, {"FICHE_NO", "ESKI"}});
        QVERIFY(ac());
        QWidget *t = acilmis(0, 0);
        // The screen shows the row as read; the stored one changes before the question.
        if (silinmis)
            QVERIFY(QevSqlite::exec("DELETE FROM M_COLLECTION_PAYMENT"));
        else
            QVERIFY(QevSqlite::exec("UPDATE M_COLLECTION_PAYMENT SET IS_SYNC = " + std::to_string(kayitliDurum)));
        m.dialogs->cevapla(true);
        auto *tutar = t->findChild<QwInputFieldV2 *>(QStringLiteral("tutarAlani"));
        QCOMPARE(tutar->controller()->text(), QStringLiteral("10"));
        // The amount is typed with a decimal comma: 12,5 must be stored as the number 12.5.
        yaz(tutar, QStringLiteral("12,5"));
        enter(tutar);
        // Success and refusal both end in one snack bar, which comes after the question, so once
        // it is there both can be read.
        QTRY_COMPARE(int(m.cagrilar("snackBar").size()), 1);
        const auto soru = m.cagrilar("alert").front();
        QCOMPARE(soru.metin, QStringLiteral("IŞIK GIDA ' ın / nın ") + Static::getLangData("guncellenecektir_onayliyor_musunuz"));
        const auto n = m.cagrilar("snackBar").front();
        QCOMPARE(n.metin, not_);
        const Json k = Makine::kayit(pk);
        // On success the message has no colour, only the amount changes, and IS_SYNC falls from 3
        // to 0 so that the row counts as unsent again. The number stays ESKI.
        if (kayitliDurum == 3) {
            QCOMPARE(n.sure, 4000);
            QVERIFY(!n.renk);
            QCOMPARE(k["TOTAL"], Json(12.5));
            QCOMPARE(k["FICHE_NO"], Json("ESKI"));
            QCOMPARE(k["IS_SYNC"], Json(0));
        } else {
            QCOMPARE(n.renk, std::optional<quint32>(0xFFF44336));
            // A deleted row has no stored amount to compare.
            if (!silinmis)
                QCOMPARE(k["TOTAL"], Json(10.0));
        }
    }

    void aNoAnswerOrAnEmptyTextChangesNothing()
    {
        const qint64 pk = Makine::tahsilat(Json{{"FICHE_NO", "ESKI"}});
        QVERIFY(ac());
        QWidget *t = acilmis(0, 0);
        auto *no = t->findChild<QwInputFieldV2 *>(QStringLiteral("numaraAlani"));
        yaz(no, QString());
        enter(no);
        // Nothing should happen here, so there is no effect to poll for; the wait gives an
        // unwanted question time to appear.
        QTest::qWait(20);
        QVERIFY(m.cagrilar("alert").empty());
        m.dialogs->cevapla(false);
        yaz(no, QStringLiteral("YENI"));
        // The check button passes the last text typed.
        QTest::mouseClick(no->findChild<QToolButton *>(QStringLiteral("onayButonu")), Qt::LeftButton);
        QTRY_COMPARE(int(m.cagrilar("alert").size()), 1);
        QCOMPARE(Makine::kayit(pk)["FICHE_NO"], Json("ESKI"));
        m.dialogs->cevapla(true);
        // The field still holds YENI after the refusal, so a second click asks again without
        // retyping, and this time the yes writes it.
        QTest::mouseClick(no->findChild<QToolButton *>(QStringLiteral("onayButonu")), Qt::LeftButton);
        QTRY_COMPARE(Makine::kayit(pk)["FICHE_NO"], Json("YENI"));
    }

    // M_TYPE decides the expected `trCode`; CP_TYPE matters for M_TYPE 1, where 1 gives "1" and 2
    // gives "2". The kinds 2, 3 and 4 give 61, 62 and 70, each tried with one CP_TYPE.
    void numberRefreshAsksTheNumberingByTheRowsKind_data()
    {
        QTest::addColumn<int>("mType");
        QTest::addColumn<int>("cpType");
        QTest::addColumn<QString>("trCode");
        QTest::newRow("cash collection") << 1 << 1 << "1";
        QTest::newRow("cash payment") << 1 << 2 << "2";
        QTest::newRow("cheque") << 2 << 1 << "61";
        QTest::newRow("note") << 3 << 2 << "62";
        QTest::newRow("card") << 4 << 1 << "70";
    }
    void numberRefreshAsksTheNumberingByTheRowsKind()
    {
        QFETCH(int, mType);
        QFETCH(int, cpType);
        QFETCH(QString, trCode);
        Static::ayarlarJsonSistem()["OTOMATIK_FIS_NO_GETIR"] = true;
        const qint64 pk = Makine::tahsilat(Json{{"M_TYPE", mType}, {"CP_TYPE", cpType}, {"FICHE_NO", "ESKI"}});
        m.o.sv->enqueue(QStringLiteral("/api/Belge/fisNumarasiGetir"), zarf(1, Json("SRV0000007")));
        QVERIFY(ac());
        m.dialogs->cevapla(true);
        QTest::mouseClick(acilmis(0, 0)->findChild<QToolButton *>(QStringLiteral("numaraYenileButonu")), Qt::LeftButton);
        // The numbering's answer for the kind (its series may step past a number in use).
        QTRY_VERIFY(QevAlan::duzMetin(Makine::kayit(pk), "FICHE_NO").startsWith(QStringLiteral("SRV000000")));
        const RestRequest r = m.o.sv->requestsTo(QStringLiteral("/api/Belge/fisNumarasiGetir")).first();
        // The request's `mType` is 4 for all these rows and is not the row's own M_TYPE; the kind
        // travels in `trCode`.
        QCOMPARE(r.field(QStringLiteral("mType")), QStringLiteral("4"));
        QCOMPARE(r.field(QStringLiteral("trCode")), trCode);
        QCOMPARE(r.field(QStringLiteral("accepteInv")), QStringLiteral("-1"));
        Static::ayarlarJsonSistem()["OTOMATIK_FIS_NO_GETIR"] = false;
    }

    void deletePrintCheckAndSend()
    {
        // The 09:00 row is drawn above the 08:00 one, so index 0 below is `pk`. The second row has
        // an empty GUID on purpose, for the check request.
        const qint64 pk = Makine::tahsilat(Json{{"SPEC_FIELD3", "g-1"}, {"CREATED_DATE", Makine::gunOnce(0, "09:00:00")}});
        QVERIFY(Makine::tahsilat(Json{{"SPEC_FIELD3", ""}, {"CREATED_DATE", Makine::gunOnce(0, "08:00:00")}}) > 0);
        QVERIFY(ac());
        QWidget *t = acilmis(0, 0);
        QTest::mouseClick(t->findChild<QToolButton *>(QStringLiteral("yazdirButonu")), Qt::LeftButton);
        QTRY_COMPARE(int(m.baskilar.size()), 1);
        QCOMPARE(m.baskilar[0].belgeId, pk);
        QCOMPARE(m.baskilar[0].args.belgeTur, 2);
        QVERIFY(!m.baskilar[0].args.dovizKuru);
        // The print job's detail list holds the collection row itself, as a single entry.
        QCOMPARE(int(m.baskilar[0].args.fisDetaylari->size()), 1);
        QCOMPARE((*m.baskilar[0].args.fisDetaylari)[0]["PK_ID"], Json(pk));

        // The check sends the GUIDs that the rows carry, and reads the states again.
        m.o.sv->enqueue(QStringLiteral("/api/Belge/BelgeKontrol"), zarf(1, Json::array({Json{{"GUID", "g-1"}}})));
        QTest::mouseClick(sayfa->kontrolButonu(), Qt::LeftButton);
        QTRY_COMPARE(m.o.sv->requestsTo(QStringLiteral("/api/Belge/BelgeKontrol")).size(), 1);
        const RestRequest k = m.o.sv->requestsTo(QStringLiteral("/api/Belge/BelgeKontrol")).first();
        QCOMPARE(k.field(QStringLiteral("type")), QStringLiteral("2"));
        QCOMPARE(k.field(QStringLiteral("mType")), QStringLiteral("0"));
        // The row with the empty SPEC_FIELD3 is left out, so two rows give an array of one GUID.
        QCOMPARE(k.field(QStringLiteral("guidArray")), QStringLiteral("[\"g-1\"]"));
        QTRY_COMPARE(Makine::kayit(pk)["IS_SYNC"], Json(1));
        // The database is updated first and the page's list is read again afterwards, so each is
        // polled on its own.
        QTRY_COMPARE(sayfa->liste().deger(0, sayfa->liste().sutun("IS_SYNC")), Json(1));

        // The content is fetched again because the rows were read anew after the check. The row
        // now has IS_SYNC 1 and can still be deleted.
        t = acilmis(0, 0);
        m.dialogs->cevapla(true);
        QTest::mouseClick(t->findChild<QToolButton *>(QStringLiteral("silButonu")), Qt::LeftButton);
        QTRY_COMPARE(sayfa->satirlar(0).size(), 1);
        const auto soru = m.cagrilar("alert").front();
        QCOMPARE(soru.baslik, QStringLiteral("Bilgi"));
        QCOMPARE(soru.metin, QStringLiteral("İlgili tahsilat silinecektir. Onaylıyor musunuz?"));
        // The fixture returns a null Json when no row has this key, which shows that the record
        // left the database and not just the screen.
        QVERIFY(Makine::kayit(pk).is_null());

        // The send may make more than one request, so a general reply is set instead of a queued
        // one.
        m.o.sv->setFallback([](const RestRequest &) { return zarf(1, Json::array()); });
        QTest::mouseClick(sayfa->gonderButonu(), Qt::LeftButton);
        // Only the loading dialog is checked: it shows that the button starts the send, not how
        // the send ends.
        QTRY_VERIFY(!m.cagrilar("loading").empty());
    }
};

// The moc include that follows is needed because this Q_OBJECT class is defined in a .cpp file.
QEV_TEST_CLASS(TahsilatListesiTest)
#include "tahsilatlistesitest.moc"
