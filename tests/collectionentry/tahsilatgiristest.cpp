/*
 * Runs the collection and payment entry from its opening to its closing, then checks the rows,
 * balances, dialogs and print calls it leaves. A test usually sets rights, settings or stored rows
 * first, opens the page with `giris`, taps a kind, fills the fields, queues the dialog answers and
 * saves. That order matters: the page must find its rights when it opens, and a queued answer must
 * be there before the question is asked. Answers are used in the order they were queued. Saves and
 * server replies may end later, so their results are polled.
 */
#include "collectionentryfixture.h"

#include "classes/qevdatetime.h"
#include "ui/qwdatetime.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwselectbox.h"

#include <QComboBox>
#include <QCoroTimer>
#include <QLabel>

#include "qevtestregistry.h"

using namespace tahsilat;

namespace {

// Joins tile name and title, so one list comparison covers which tiles are shown, their order and
// their text.
QStringList adlar(const QList<QwSmallCard *> &kartlar)
{
    QStringList l;
    for (QwSmallCard *k : kartlar)
        l << k->objectName() + QStringLiteral(":") + k->titleLabel()->text();
    return l;
}

// Returns a null value when the series has no row, so a comparison with a number fails instead of
// reading from an empty result.
Json seri(int trCode)
{
    auto r = QevSqlite::query("SELECT DOC_NUMBER FROM M_DOC_NUMBER WHERE DOC_TYPE = 4 AND OP_TYPE = ?", {Json(trCode)});
    return r && !r->empty() ? r->front()["DOC_NUMBER"] : Json();
}

// A dialog service whose modal pages answer a while later, as a person fills the form:
// the cheque form confirms with `cevap` after 100 ms; questions answer no.
struct YavasDiyalog final : QevDialogService
{
    // Shared with the test, because the count has to be readable whichever service instance did
    // the counting and after that instance is gone.
    std::shared_ptr<int> acilan;
    Json cevap;
    std::shared_ptr<Yukleniyor> showLoading(QObject *) override { return nullptr; }
    QCoro::Task<bool> showAlert(QObject *, QString, QString, bool) override { co_return false; }
    QCoro::Task<Json> showPageInModal(QObject *, QObject *page, bool, bool) override
    {
        ++*acilan;
        // The page is never shown here, so one without a parent would be left over. The deferred
        // delete keeps it alive until control is back in the event loop.
        if (page && !page->parent())
            page->deleteLater();
        // Copied into the coroutine before the wait, so the answer does not depend on this service
        // still existing afterwards.
        const Json c = cevap;
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        co_return c;
    }
};

} // namespace

// The collection and payment entry driven as a salesman uses it: the kinds his rights
// offer, the slip number per kind, the currency conversion, the date, and the save of
// each kind with what reaches the table, the card, the number series and the printer.
class TahsilatGirisTest : public QObject
{
    Q_OBJECT
    Makine m;

private Q_SLOTS:
    // Qt Test runs this before each data row, so a row starts from a newly stored customer card
    // and a user with empty rights.
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void kindsFollowTheRights_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<Json>("yetkiler");
        QTest::addColumn<QStringList>("kartlar");
        QTest::addColumn<QString>("baslik");
        // Null is not the same as an empty array here: for null the test leaves the rights key out
        // altogether, so the page falls back to its defaults.
        const Json varsayilan; // the default rights: collections of every kind, no payment
        // The tile's name and the translation key of its title.
        auto k = [](int id, const char *ad) { return QStringLiteral("tur%1:").arg(id) + QString::fromLatin1(ad); };
        QTest::newRow("collection, default rights")
            << 1 << varsayilan << QStringList{k(1, "nakit"), k(2, "cek"), k(3, "senet"), k(4, "kredi")} << "Tahsilat";
        QTest::newRow("payment, default rights") << 2 << varsayilan << QStringList() << "Ödeme";
        // The sign of an id separates the two directions. Right 1 belongs to collections and is
        // dropped on a payment, which leaves -1 and -4.
        QTest::newRow("payment") << 2 << Json::array({1, -1, -4}) << QStringList{k(-1, "nakit"), k(-4, "kredi")}
                                 << "Ödeme";
        QTest::newRow("any other kind is a payment") << 7 << Json::array({-1}) << QStringList{k(-1, "nakit")} << "Ödeme";
        QTest::newRow("collection, card only") << 1 << Json::array({4, -1}) << QStringList{k(4, "kredi")} << "Tahsilat";
    }
    void kindsFollowTheRights()
    {
        QFETCH(int, tur);
        QFETCH(Json, yetkiler);
        QFETCH(QStringList, kartlar);
        QFETCH(QString, baslik);
        Json belge = Json::object();
        if (!yetkiler.is_null())
            belge["TAHSILAT_ODEME_YETKILERI"] = yetkiler;
        QVERIFY(Makine::kullanici(belge));
        MusteriTahsilatOdemePage *p = m.giris(tur);
        // Without a kind to offer, the page warns once and closes itself, leaving the root page
        // alone on the navigator. `p` may be null by now, so this branch does not touch it.
        if (kartlar.isEmpty()) {
            QTRY_VERIFY(m.kapandi);
            QCOMPARE(m.uyarilar().size(), size_t(1));
            QCOMPARE(m.uyarilar()[0].baslik, QStringLiteral("Uyarı"));
            QCOMPARE(m.uyarilar()[0].metin, QStringLiteral("Bu işlemi yapmaya yetkiniz yoktur. Ekran kapatılacaktır."));
            QCOMPARE(m.o.nav->pageCount(), 1);
            return;
        }
        QVERIFY(p && !m.kapandi);
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("baslik"))->text(), baslik);
        // The rows carry translation keys, since Qt Test calls the _data function before `init`.
        // Here each key after the colon is replaced by its translated title: "tur1:nakit" keeps
        // "tur1:" and has "nakit" looked up.
        for (QString &k : kartlar)
            k = k.section(QLatin1Char(':'), 0, 0) + QStringLiteral(":")
                + Static::getLangData(k.section(QLatin1Char(':'), 1));
        QCOMPARE(adlar(p->turKartlari()), kartlar);
        // The balance is DEBIT less CREDIT of the stored card: 1000 - 400 = 600.
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("cariBakiye"))->text(), QStringLiteral("₺ 600,00"));
        // Neither a date nor a save before a tile is tapped.
        QVERIFY(!p->kaydetButonu()->isVisible());
        QVERIFY(!p->tarihAlani()->isVisible());
        QTest::mouseClick(p->turKartlari().first(), Qt::LeftButton);
        QVERIFY(p->kaydetButonu()->isVisible());
        QVERIFY(!p->tarihAlani()->isVisible()); // the default rights choose no date
    }

    void cashBoxChoiceWithTwoBoxesOrMore_data()
    {
        QTest::addColumn<Json>("kasalar");
        QTest::addColumn<bool>("gorunur");
        QTest::newRow("none") << Json::array() << false;
        QTest::newRow("one") << Json::array({Json{{"LOGICALREF", 5}, {"NAME", "Merkez"}}}) << false;
        QTest::newRow("two") << Json::array({Json{{"LOGICALREF", 5}, {"NAME", "Merkez"}},
                                             Json{{"LOGICALREF", 6}, {"NAME", "Şube"}}})
                             << true;
    }
    // The choice appears from two boxes on. It is left alone in each row, so even with boxes 5 and
    // 6 on offer the row must carry 3, the CS_REF of the signed-in user.
    void cashBoxChoiceWithTwoBoxesOrMore()
    {
        QFETCH(Json, kasalar);
        QFETCH(bool, gorunur);
        QVERIFY(Makine::kullanici(Json{{"YETKILI_KASA_LISTESI", kasalar}}));
        MusteriTahsilatOdemePage *p = m.giris(1);
        QCOMPARE(p->kasaSecimi()->isVisible(), gorunur);
        QVERIFY(m.turSec(1));
        m.alanaYaz("tutar", QStringLiteral("10"));
        m.kaydet();
        QTRY_VERIFY(m.kapandi);
        // No box chosen: the cash goes to the user's own box.
        QCOMPARE(Makine::tahsilatlar().at(0)["CSCARD_ID"], Json(3));
    }

    // `kart` is the tile that is tapped and `trCode` the code the server must be asked for. They
    // differ by kind: tile 2 asks for 61, tile 3 for 62, tile 4 for 70, and the payment tile -1
    // for 2.
    void aKindAsksForItsSlipNumber_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("kart");
        QTest::addColumn<QString>("trCode");
        QTest::addColumn<QString>("cevap");
        QTest::addColumn<QString>("alan");
        QTest::addColumn<int>("sinir");
        // The server's number stands as it gave it (none of the kind is stored).
        QTest::newRow("cash collection") << 1 << 1 << "1" << "NT-00000000000016" << "NT-00000000000016" << 16;
        QTest::newRow("cash payment") << 2 << -1 << "2" << "NO-0000000000017" << "NO-0000000000017" << 16;
        QTest::newRow("cheque") << 1 << 2 << "61" << "CK000018" << "CK000018" << 8;
        QTest::newRow("note") << 1 << 3 << "62" << "SN000019" << "SN000019" << 8;
        QTest::newRow("card") << 1 << 4 << "70" << "KK-20" << "KK-20" << 16;
        QTest::newRow("a tilde clears the field") << 1 << 1 << "1" << "~" << "" << 16;
    }
    void aKindAsksForItsSlipNumber()
    {
        QFETCH(int, tur);
        QFETCH(int, kart);
        QFETCH(QString, trCode);
        QFETCH(QString, cevap);
        QFETCH(QString, alan);
        QFETCH(int, sinir);
        const QString yol = QStringLiteral("/api/Belge/fisNumarasiGetir");
        // Makes the page ask the server for the number. `cleanup` switches the setting off again,
        // so it does not leak into the next test.
        Static::ayarlarJsonSistem()["OTOMATIK_FIS_NO_GETIR"] = true;
        m.o.sv->setDefault(yol, zarf(1, toStd(cevap)));
        QVERIFY(Makine::kullanici(Json{{"TAHSILAT_ODEME_YETKILERI", Json::array({1, 2, 3, 4, -1, -4})}}));
        MusteriTahsilatOdemePage *p = m.giris(tur, Json{{"fisNo", "ESKI-1"}});
        // Opening the page keeps the opener's number; it is replaced only once a tile is tapped.
        QCOMPARE(m.metin("fisNo"), QStringLiteral("ESKI-1"));
        QVERIFY(m.turSec(kart));
        QTRY_COMPARE(m.metin("fisNo"), alan);
        const auto istekler = m.o.sv->requestsTo(yol);
        // One tap must cause exactly one request, as checked before its fields are read.
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].field(QStringLiteral("mType")), QStringLiteral("4"));
        QCOMPARE(istekler[0].field(QStringLiteral("trCode")), trCode);
        QCOMPARE(istekler[0].field(QStringLiteral("accepteInv")), QStringLiteral("1"));
        // The length limit follows the chosen kind: 8 characters for cheque and note, 16 for cash
        // and card.
        QCOMPARE(p->alan(QStringLiteral("fisNo"))->lineEdit()->maxLength(), sinir);
    }

    // Conversion works both ways: 100 at 30 gives 3000, 3000 local at 30 gives 100 back, and 100
    // at a typed 32 gives 3200. The field typed into keeps its text as written, while the computed
    // one is formatted with two decimals ("100" beside "3000,00").
    void aForeignAmountIsStoredInTheLocalCurrency_data()
    {
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<QString>("kur");
        QTest::addColumn<QString>("tutar");
        QTest::addColumn<QString>("ypb");
        QTest::addColumn<double>("toplam");
        QTest::addColumn<double>("yazdirilanKur");
        QTest::newRow("amount at the list's rate") << "tutar" << "100" << "" << "100" << "3000,00" << 3000.0 << 30.0;
        QTest::newRow("local amount back") << "ypbTutar" << "3000" << "" << "100,00" << "3000" << 3000.0 << 30.0;
        QTest::newRow("typed rate") << "tutar" << "100" << "32" << "100" << "3200,00" << 3200.0 << 32.0;
    }
    void aForeignAmountIsStoredInTheLocalCurrency()
    {
        QFETCH(QString, alan);
        QFETCH(QString, yazilan);
        QFETCH(QString, kur);
        QFETCH(QString, tutar);
        QFETCH(QString, ypb);
        QFETCH(double, toplam);
        QFETCH(double, yazdirilanKur);
        QVERIFY(Makine::kullanici(Json{{"BELGE_KURU_GUNCELLEYEBILSIN", 1}}));
        MusteriTahsilatOdemePage *p = m.giris(1);
        // At start only the amount: no conversion has been made.
        QVERIFY(!p->alan(QStringLiteral("ypbTutar"))->isVisible());
        QVERIFY(!p->alan(QStringLiteral("dovizKuru"))->isVisible());
        QComboBox *kutu = p->dovizSecimi()->comboBox();
        QCOMPARE(kutu->count(), 3); // the inactive euro is not offered
        // The next currency chosen with the keyboard's arrow.
        QCOMPARE(kutu->currentIndex(), 0);
        kutu->setFocus();
        QTest::keyClick(kutu, Qt::Key_Down);
        QCOMPARE(kutu->currentIndex(), 1);
        QTRY_COMPARE(m.metin("dovizKuru"), QStringLiteral("30,00"));
        QVERIFY(p->alan(QStringLiteral("ypbTutar"))->isVisible());
        QVERIFY(p->alan(QStringLiteral("dovizKuru"))->isVisible());
        QCOMPARE(p->dovizSecimi()->shownText(), QStringLiteral("USD (30,00 TL)"));
        // The rate goes in before the amount and is confirmed with Return, so the amount below is
        // converted at 32. An empty `kur` leaves the list's 30 standing.
        if (!kur.isEmpty()) {
            m.alanaYaz("dovizKuru", kur);
            QTest::keyClick(p->alan(QStringLiteral("dovizKuru"))->lineEdit(), Qt::Key_Return);
        }
        m.alanaYaz(alan.toLatin1().constData(), yazilan);
        QCOMPARE(m.metin("tutar"), tutar);
        QCOMPARE(m.metin("ypbTutar"), ypb);
        QVERIFY(m.turSec(1));
        // A picture is written only when the environment variable names a folder. If it does, a
        // failed write fails the test.
        if (const QString klasor = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI"); !klasor.isEmpty())
            QVERIFY(m.o.nav->grab().save(klasor + QStringLiteral("/tahsilat-girisi.png")));
        // Queued ahead of the save, which asks the print question while it runs.
        m.dialogs->cevapla(true); // print
        m.kaydet();
        QTRY_VERIFY(m.kapandi);
        const Rows r = Makine::tahsilatlar();
        QCOMPARE(r.size(), size_t(1));
        QCOMPARE(r[0]["TOTAL"], Json(toplam));
        // The customer is credited with the local amount: 400 + 3000 = 3400 in the first row, not
        // 400 + 100.
        QCOMPARE(Makine::kayitliKart()["CREDIT"], Json(400.0 + toplam));
        QCOMPARE(m.baskilar.size(), size_t(1));
        QCOMPARE(m.baskilar[0].args.dovizKuru, std::optional<double>(yazdirilanKur));
    }

    // Days are counted from the current date, so the rows stay valid whenever the test runs. Today
    // itself, offset 0, is still accepted.
    void theDateCannotLieAfterToday_data()
    {
        QTest::addColumn<int>("gun");
        QTest::addColumn<bool>("kabul");
        QTest::newRow("tomorrow") << 1 << false;
        QTest::newRow("next year") << 400 << false;
        QTest::newRow("today") << 0 << true;
        QTest::newRow("last week") << -7 << true;
    }
    void theDateCannotLieAfterToday()
    {
        QFETCH(int, gun);
        QFETCH(bool, kabul);
        // The date right belongs to the customer rights, the second argument. With the default
        // rights the date field stays hidden.
        QVERIFY(Makine::kullanici(Json::object(), Json{{"NAKIT_TAHSILAT_TARIH_SECEBILSIN", 1}}));
        MusteriTahsilatOdemePage *p = m.giris(1);
        QVERIFY(m.turSec(1));
        QVERIFY(p->tarihAlani()->isVisible());
        // Kept so that a refused date can be shown to leave the old value untouched, time of day
        // included.
        const QDateTime once = p->islemTarihiDegeri();
        const QDate secilen = QDate::currentDate().addDays(gun);
        QwDateTime *t = p->tarihAlani();
        // Day, month and year are typed as separate parts. Selecting all first makes the digits
        // replace the old ones instead of joining them.
        for (auto [e, v] : {std::pair{t->dayEdit(), secilen.toString(QStringLiteral("dd"))},
                            std::pair{t->monthEdit(), secilen.toString(QStringLiteral("MM"))},
                            std::pair{t->yearEdit(), secilen.toString(QStringLiteral("yyyy"))}}) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, v);
        }
        // Return in the year field confirms the date once all three parts are in, so the check
        // sees the whole date.
        QTest::keyClick(t->yearEdit(), Qt::Key_Return);
        QTest::qWait(20);
        const auto notlar = m.dialogs->cagrilar(QStringLiteral("snackBar"));
        if (kabul) {
            QVERIFY(notlar.empty());
            QCOMPARE(p->islemTarihiDegeri().date(), secilen);
            // Only a date was typed; the time is taken from the clock. The five seconds allow for
            // the time the test itself needs.
            QVERIFY(qAbs(p->islemTarihiDegeri().time().secsTo(QTime::currentTime())) < 5);
        } else {
            QCOMPARE(notlar.size(), size_t(1));
            QCOMPARE(notlar[0].baslik, QStringLiteral("Uyarı"));
            QCOMPARE(notlar[0].metin, QStringLiteral("Tahsilat tarihi bugünden büyük seçilemez"));
            QCOMPARE(notlar[0].sure, 1000);
            QCOMPARE(notlar[0].renk, std::optional<quint32>(0xFFF44336u));
            QCOMPARE(p->islemTarihiDegeri(), once);
        }
    }

    // `yeniBakiye` starts from the balance of 600: a collection of 100 lowers it to 500, a payment
    // of 100 raises it to 700.
    void aCashSaveStoresMovesAndOffersThePrint_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("kart");
        QTest::addColumn<int>("trCode");
        QTest::addColumn<bool>("yazdir");
        QTest::addColumn<double>("yeniBakiye");
        QTest::newRow("collection, printed") << 1 << 1 << 1 << true << 500.0;
        QTest::newRow("payment, printed") << 2 << -1 << 2 << true << 700.0;
        QTest::newRow("collection, not printed") << 1 << 1 << 1 << false << 500.0;
    }
    void aCashSaveStoresMovesAndOffersThePrint()
    {
        QFETCH(int, tur);
        QFETCH(int, kart);
        QFETCH(int, trCode);
        QFETCH(bool, yazdir);
        QFETCH(double, yeniBakiye);
        QVERIFY(Makine::kullanici(Json{{"TAHSILAT_ODEME_YETKILERI", Json::array({1, -1})}}));
        // Seeds the number series at 41 with prefix TH and a width of 8. The next number is 42,
        // padded with zeros to fill the width including the prefix: TH000042.
        QVERIFY(satirEkle("M_DOC_NUMBER", Json{{"PK_ID", 1}, {"DOC_TYPE", 4}, {"OP_TYPE", trCode}, {"DOC_SERI", "TH"},
                                               {"DOC_NUMBER", 41}, {"NUMBER_OF_CHAR", 8}}));
        // The third decimal is there to be dropped: 100.004 shows as 100,00 and must be stored as
        // exactly 100.
        MusteriTahsilatOdemePage *p = m.giris(tur, Json{{"tutar", 100.004}});
        QCOMPARE(m.metin("tutar"), QStringLiteral("100,00"));
        QVERIFY(m.turSec(kart));
        // The tap fetches the number from the stored series, so the save has to wait until it
        // stands in the field.
        QTRY_COMPARE(m.metin("fisNo"), QStringLiteral("TH000042"));
        m.dialogs->cevapla(yazdir);
        m.kaydet();
        QTRY_VERIFY(m.kapandi);
        QCOMPARE(m.o.nav->pageCount(), 1);

        const Rows r = Makine::tahsilatlar();
        QCOMPARE(r.size(), size_t(1));
        QCOMPARE(r[0]["CP_TYPE"], Json(tur));
        QCOMPARE(r[0]["M_TYPE"], Json(1));
        QCOMPARE(r[0]["TOTAL"], Json(100.0));
        QCOMPARE(r[0]["FICHE_NO"], Json("TH000042"));
        QCOMPARE(r[0]["IS_SYNC"], Json(0));
        // No description: the customer's title, 50 characters of it.
        QCOMPARE(r[0]["DESCR"], Json(std::string(50, 'K')));
        const Json ek = Json::parse(r[0]["EK_BILGI_JSON"].get<std::string>());
        QCOMPARE(ek["SPECODE"], Json("SAT-1")); // the user's special code
        QCOMPARE(ek["PROJE_ID"], Json(0));
        const Json c = Makine::kayitliKart();
        // Each direction moves one side of the card: a collection takes CREDIT from 400 to 500, a
        // payment takes DEBIT from 1000 to 1100, and the other side stays as it was.
        QCOMPARE(c["CREDIT"], Json(tur == 1 ? 500.0 : 400.0));
        QCOMPARE(c["DEBIT"], Json(tur == 1 ? 1000.0 : 1100.0));
        // After the save the series stands at the number just used, so the next slip would get 43.
        QCOMPARE(seri(trCode), Json(42));

        const auto sorular = m.uyarilar();
        QCOMPARE(sorular.size(), size_t(1));
        QCOMPARE(sorular[0].baslik, Static::getLangData("yazdirma_islemi"));
        QCOMPARE(sorular[0].metin, Static::getLangData("tahsilat_basarili_text"));
        // The question is asked in each row, but only a yes reaches the printer.
        QCOMPARE(m.baskilar.size(), size_t(yazdir ? 1 : 0));
        if (yazdir) {
            const Baski &b = m.baskilar[0];
            // The printer is given the key of the stored row, so the row must exist before
            // printing starts. The balances from before and after the save travel with it.
            QCOMPARE(b.belgeId, r[0]["PK_ID"].get<qint64>());
            QCOMPARE(b.args.belgeTur, 2);
            QCOMPARE(b.args.eskiBakiye, std::optional<double>(600.0));
            QCOMPARE(b.args.yeniBakiye, std::optional<double>(yeniBakiye));
            QCOMPARE(b.args.dovizKuru, std::optional<double>()); // no conversion was made
        }
        Q_UNUSED(p);
    }

    // Each row breaks a single rule. The mandatory number is tried with a valid amount of 100, and
    // the amounts are tried with the number optional, so the warning can come from one cause only.
    void aSaveStopsBeforeStoring_data()
    {
        QTest::addColumn<bool>("zorunlu");
        QTest::addColumn<QString>("tutar");
        QTest::addColumn<QString>("uyari");
        QTest::newRow("mandatory slip number")
            << true << "100" << "Fiş Numarası girilmeniz zorunlu kılınmıştır.";
        QTest::newRow("zero amount") << false << "0" << "Tutar sıfırdan büyük olmalıdır.";
        QTest::newRow("negative amount") << false << "-5" << "Tutar sıfırdan küçük olamaz.";
        QTest::newRow("no number") << false << "abc"
                                   << "Tutar için geçerli bir sayı giriniz (örnek: 12,5 veya 1.237,5).";
        // Many number parsers would read this as a valid value; the field must refuse it with the
        // same text as letters.
        QTest::newRow("exponent") << false << "1e20"
                                  << "Tutar için geçerli bir sayı giriniz (örnek: 12,5 veya 1.237,5).";
        QTest::newRow("empty") << false << "" << "Tutar boş bırakılamaz.";
    }
    void aSaveStopsBeforeStoring()
    {
        QFETCH(bool, zorunlu);
        QFETCH(QString, tutar);
        QFETCH(QString, uyari);
        Static::ayarlarJsonSistem()["ZORUNLU_FIS_NUMARASI"] = zorunlu;
        MusteriTahsilatOdemePage *p = m.giris(1);
        QVERIFY(m.turSec(1));
        // The automatic number has to arrive before the field is cleared, or it could fill the
        // field again afterwards and the mandatory check would pass.
        QTRY_VERIFY(!m.metin("fisNo").isEmpty());
        p->alan(QStringLiteral("fisNo"))->controller()->clear();
        m.alanaYaz("tutar", tutar);
        m.kaydet();
        QVERIFY(!m.kapandi);
        QCOMPARE(Makine::tahsilatlar().size(), size_t(0));
        const auto u = m.uyarilar();
        QCOMPARE(u.size(), size_t(uyari.isEmpty() ? 0 : 1));
        if (!uyari.isEmpty()) {
            QCOMPARE(u[0].baslik, QStringLiteral("Uyarı"));
            QCOMPARE(u[0].metin, uyari);
        }
        // A stopped save must release the button, so the user can correct the field and try again.
        QVERIFY(p->kaydetButonu()->isEnabled());
    }

    void aChequeWaitsForTheChequeForm_data()
    {
        QTest::addColumn<int>("kart");
        QTest::addColumn<Json>("form");
        QTest::newRow("cheque confirmed") << 2 << Json{{"vadeTarihi", "2026-12-30 00:00:00.000"}, {"ciro", 0}, {"seriNo", "A-77"}};
        QTest::newRow("note confirmed") << 3 << Json{{"vadeTarihi", "2026-12-30 00:00:00.000"}, {"ciro", 1}, {"seriNo", "S-1"}};
        // A null answer stands for a form closed without confirming.
        QTest::newRow("cheque form closed") << 2 << Json();
    }
    void aChequeWaitsForTheChequeForm()
    {
        QFETCH(int, kart);
        QFETCH(Json, form);
        MusteriTahsilatOdemePage *p = m.giris(1);
        QVERIFY(m.turSec(kart));
        m.alanaYaz("tutar", QStringLiteral("250"));
        m.alanaYaz("aciklama", QStringLiteral("Ocak çeki"));
        // Two answers in the order of the questions: first the form, then the print. When the form
        // is closed the save ends there and the second is not used.
        m.dialogs->cevapla(form);
        m.dialogs->cevapla(false); // no print
        m.kaydet();
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("page")).size(), size_t(1));
        if (form.is_null()) {
            QVERIFY(!m.kapandi);
            QCOMPARE(Makine::tahsilatlar().size(), size_t(0));
            QVERIFY(p->kaydetButonu()->isEnabled());
            return;
        }
        QTRY_VERIFY(m.kapandi);
        const Rows r = Makine::tahsilatlar();
        QCOMPARE(r.size(), size_t(1));
        QCOMPARE(r[0]["M_TYPE"], Json(kart));
        QCOMPARE(r[0]["DESCR"], Json("Ocak çeki"));
        // The column holds the form's answer as text, so it is parsed before comparing and must
        // match in full, `ciro` and `seriNo` included.
        QCOMPARE(Json::parse(r[0]["CEK_SENET_BILGISI_JSON"].get<std::string>()), form);
    }

    // Tries to save twice while the cheque form is still open. The form answers only after 100 ms,
    // which leaves the first save pending during both further attempts.
    void aSecondTapWhileASaveRunsStoresNothingMore()
    {
        MusteriTahsilatOdemePage *p = m.giris(1);
        QVERIFY(m.turSec(2));
        m.alanaYaz("tutar", QStringLiteral("250"));
        auto acilan = std::make_shared<int>(0);
        const Json cek{{"vadeTarihi", "2026-12-30 00:00:00.000"}, {"ciro", 0}, {"seriNo", "A-1"}};
        // From here on this factory makes the dialog services. Each instance gets the same counter
        // and the same cheque answer.
        QevDialogService::setKurucu([acilan, cek] {
            auto d = std::make_unique<YavasDiyalog>();
            d->acilan = acilan;
            d->cevap = cek;
            return std::unique_ptr<QevDialogService>(std::move(d));
        });
        // The page was made with the test service: its cheque form opens through the slow one.
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        // The button must be disabled as soon as the first click returns, not only when the save
        // ends.
        QVERIFY(!p->kaydetButonu()->isEnabled());
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        // Calls the save directly, past the disabled button, so the page itself must refuse a
        // second run while one is under way.
        QMetaObject::invokeMethod(p, [p] { [[maybe_unused]] auto t = p->kayit(2); });
        QTRY_VERIFY(m.kapandi);
        QCOMPARE(*acilan, 1);
        QCOMPARE(Makine::tahsilatlar().size(), size_t(1));
        // 400 + 250 = 650 proves a single booking; a second one would have made it 900.
        QCOMPARE(Makine::kayitliKart()["CREDIT"], Json(650.0));
    }

    // The two dialogs weigh differently: dismissing the details still lets the save go on, while
    // without an account, whether -1 or 0, nothing is stored. `kayitli` is -1 for those rows.
    void aCardGoesThroughTheDetailsAndTheAccount_data()
    {
        QTest::addColumn<Json>("ekBilgi");
        QTest::addColumn<int>("hesap");
        QTest::addColumn<qint64>("kayitli");
        QTest::newRow("account chosen") << Json{{"CREDITCNO", "4111"}, {"DOCODE", "MK-9"}} << 12 << qint64(12);
        QTest::newRow("details dismissed, account chosen") << Json() << 13 << qint64(13);
        QTest::newRow("account dialog dismissed") << Json() << -1 << qint64(-1);
        QTest::newRow("no account chosen") << Json() << 0 << qint64(-1);
    }
    void aCardGoesThroughTheDetailsAndTheAccount()
    {
        QFETCH(Json, ekBilgi);
        QFETCH(int, hesap);
        QFETCH(qint64, kayitli);
        QVERIFY(satirEkle("M_BANK_ACC", Json{{"LOGICALREF", 12}, {"DEFINITION_", "Ziraat POS"}, {"BANKREF", 2}}));
        QVERIFY(satirEkle("M_BANK_ACC", Json{{"LOGICALREF", 13}, {"DEFINITION_", "Garanti POS"}, {"BANKREF", 3}}));
        MusteriTahsilatOdemePage *p = m.giris(1);
        QVERIFY(m.turSec(4));
        m.alanaYaz("tutar", QStringLiteral("80"));
        Json donen;
        // The confirmed form gives back the whole map, so the changes are laid over the page's
        // current one. A null `donen` means the details were dismissed.
        if (!ekBilgi.is_null()) {
            donen = *p->ekBilgi();
            donen.update(ekBilgi);
        }
        // Answers in the order of the questions: details, account, print. Without an account the
        // last one stays unused.
        m.dialogs->cevapla(donen);
        m.dialogs->cevapla(hesap);
        m.dialogs->cevapla(false);
        m.kaydet();
        const auto radyo = m.dialogs->cagrilar(QStringLiteral("radio"));
        QCOMPARE(radyo.size(), size_t(1));
        QCOMPARE(radyo[0].baslik, Static::getLangData("lutfen_hesap_seciniz"));
        QCOMPARE(radyo[0].veri, Json::parse(R"([{"ID":12,"NAME":"Ziraat POS"},{"ID":13,"NAME":"Garanti POS"}])"));
        // A new entry offers the accounts with none chosen beforehand; edit mode does preselect
        // one.
        QCOMPARE(radyo[0].secili, std::optional<int>());
        if (kayitli < 0) {
            QVERIFY(!m.kapandi);
            QCOMPARE(Makine::tahsilatlar().size(), size_t(0));
            return;
        }
        QTRY_VERIFY(m.kapandi);
        const Rows r = Makine::tahsilatlar();
        QCOMPARE(r.size(), size_t(1));
        QCOMPARE(r[0]["M_TYPE"], Json(4));
        QCOMPARE(r[0]["BANKACC_REF"], Json(kayitli));
        // The bank comes from the BANKREF of the chosen account: 12 leads to 2, 13 to 3.
        QCOMPARE(r[0]["BANK_REF"], Json(kayitli == 12 ? 2 : 3));
        if (!ekBilgi.is_null()) {
            const Json ek = Json::parse(r[0]["EK_BILGI_JSON"].get<std::string>());
            QCOMPARE(ek["CREDITCNO"], Json("4111"));
            QCOMPARE(ek["DOCODE"], Json("MK-9"));
        }
    }

    // With `mod` 1 the page hands its values back to the opener through the navigator's result.
    // Table, card and printer must stay untouched.
    void editModeReturnsTheValuesAndStoresNothing()
    {
        QVERIFY(satirEkle("M_BANK_ACC", Json{{"LOGICALREF", 12}, {"DEFINITION_", "Ziraat POS"}, {"BANKREF", 2}}));
        QVERIFY(Makine::kullanici(Json::object(), Json{{"KREDI_TAHSILAT_TARIH_SECEBILSIN", 1}}));
        const Json ek{{"DOCODE", "MK-1"}, {"SPECODE", "OZ"}, {"CYPHCODE", ""}, {"CREDITCNO", "5500"}};
        const Json cek{{"vadeTarihi", "2026-12-01 00:00:00.000"}, {"ciro", 0}};
        MusteriTahsilatOdemePage *p =
            m.giris(1, Json{{"mod", 1}, {"turKodu", 4}, {"tutar", 75.5}, {"fisNo", "T-9"}, {"aciklama", ""},
                            {"ekBilgi", ek}, {"cekSenetBilgi", cek}, {"tarih", "2026-12-10T09:15:00.000"},
                            {"bankaHesap", 12}});
        // The record's kind is chosen already: the save (and, by the right, the date) at once.
        QVERIFY(p->kaydetButonu()->isVisible());
        QVERIFY(p->tarihAlani()->isVisible());
        QCOMPARE(m.metin("makbuzNo"), QStringLiteral("MK-1"));
        QCOMPARE(m.metin("ozelKod"), QStringLiteral("OZ"));
        // The details are dismissed, so the given map must come back with its card number 5500.
        // The second answer picks account 12; no print answer is queued, as edit mode does not
        // print.
        m.dialogs->cevapla(Json());
        m.dialogs->cevapla(12);
        m.kaydet();
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("radio")).at(0).secili, std::optional<int>(12));
        QTRY_VERIFY(m.kapandi);
        QCOMPARE(Makine::tahsilatlar().size(), size_t(0));
        QCOMPARE(Makine::kayitliKart()["CREDIT"], Json(400.0));
        QVERIFY(m.baskilar.empty());
        const Json &s = m.sonuc;
        // The empty description is filled from the customer's title here too, cut to 50 of its 60
        // leading letters.
        QCOMPARE(s["aciklama"], Json(std::string(kKisaltma, 'K').substr(0, 50)));
        QCOMPARE(s["tutar"], Json(75.5));
        QCOMPARE(s["fisNo"], Json("T-9"));
        QCOMPARE(s["islemTuru"], Json(4));
        QCOMPARE(s["bankaHesap"]["LOGICALREF"], Json(12));
        QCOMPARE(s["bankaHesap"]["BANKREF"], Json(2));
        QCOMPARE(s["ekBilgi"]["CREDITCNO"], Json("5500"));
        // The opener's map had no PROJE_ID; the page adds it as 0.
        QCOMPARE(s["ekBilgi"]["PROJE_ID"], Json(0));
        QCOMPARE(s["cekSenetBilgi"], cek);
        // The given date comes back with its own time, 09:15, and not the time of the save.
        QCOMPARE(MusteriTahsilatOdemePage::islemTarihi(s),
                 std::optional<QDateTime>(QDateTime(QDate(2026, 12, 10), QTime(9, 15))));
        const QStringList anahtarlar = [&] {
            QStringList l;
            for (const auto &[k, v] : s.items())
                l << QString::fromStdString(k);
            return l;
        }();
        // The keys are not in alphabetical order, so this comparison fixes their order as well as
        // their names.
        QCOMPARE(anahtarlar, (QStringList{"aciklama", "tutar", "ekBilgi", "cekSenetBilgi", "fisNo", "bankaHesap",
                                          "islemTuru", "islemTarihi"}));
    }

    void aFailedStoreSaysSoAndKeepsTheScreen()
    {
        // The trigger aborts each insert into the table, so a well-filled entry fails at the store
        // itself and not at an earlier check.
        QVERIFY(QevSqlite::exec("CREATE TRIGGER tahsilat_red BEFORE INSERT ON M_COLLECTION_PAYMENT "
                                "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
        MusteriTahsilatOdemePage *p = m.giris(1);
        QVERIFY(m.turSec(1));
        m.alanaYaz("tutar", QStringLiteral("100"));
        m.kaydet();
        QVERIFY(!m.kapandi);
        const auto u = m.uyarilar();
        QCOMPARE(u.size(), size_t(1));
        QCOMPARE(u[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(u[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        // Neither the stored card nor the copy the page holds may move when the insert fails, or a
        // retry would start from a wrong balance.
        QCOMPARE(Makine::kayitliKart()["CREDIT"], Json(400.0));
        QCOMPARE(p->cari().getReal("CREDIT"), std::optional<double>(400.0));
        QCOMPARE(m.metin("tutar"), QStringLiteral("100"));
        QVERIFY(p->kaydetButonu()->isEnabled());
        QVERIFY(m.baskilar.empty());
    }
};

QEV_TEST_CLASS(TahsilatGirisTest)
#include "tahsilatgiristest.moc"
