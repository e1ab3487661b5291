// Stock slips against the REST stand-in: making a slip from the -98 working lines, its
// upload with every waiting slip, and the warehouse zero-stock count with its dialogs.
#include "business/bllstokfis.h"
#include "business/bllsiparisdetay.h"
#include <QRegularExpression>
#include <set>
#include "classes/static.h"
#include "models/m_order_fiche.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "sunucumakinesi.h"

using namespace std::chrono_literals;

namespace {

// The tests script replies and count requests by these two paths: the first takes the slips, the
// second gives the stock list of a warehouse.
const QString kYukleme = QStringLiteral("/api/Belge/SayimGirisCikisIslemleri");
const QString kStok = QStringLiteral("/api/Malzeme/StokDepoDurum");

// Writes straight into the table, past the line add, so equal lines stay separate rows instead of
// being merged. The returned value is the row's PK_ID, which the tests use to follow a line from
// one list to another.
qint64 satirEkle(qint64 liste, int trCode, double miktar = 1.0)
{
    return SunucuMakinesi::put("M_ORDER_LINE", Json{{"ORDFICHEREF", liste},
                                                    {"CLIENTREF", -1},
                                                    {"TRCODE", trCode},
                                                    {"STOCKREF", 1001},
                                                    {"AMOUNT", miktar}});
}

// The order by PK_ID lets a test list the expected ids in the order it inserted them.
std::vector<qint64> fisSatirlari(qint64 liste)
{
    std::vector<qint64> out;
    for (const Json &r : SunucuMakinesi::select("select PK_ID from M_ORDER_LINE where ORDFICHEREF = ? order by PK_ID", {liste}))
        out.push_back(r.at("PK_ID").get<qint64>());
    return out;
}

// Stock slips are told from other documents by M_TYPE 98 alone; sorting by PK_ID puts the oldest
// slip first.
Rows stokFisleri() { return SunucuMakinesi::select("select * from M_ORDER_FICHE where M_TYPE = 98 order by PK_ID"); }

// The values fit together: 50 less a discount of 2 is 48, and 0.5 extra tax makes 48.5. The
// non-zero ones all differ, so a total written to the wrong column shows up in the header checks.
LINE_DETAILS fisToplamlari()
{
    LINE_DETAILS t;
    t.set("TOPLAM_ISKONTO", 2.0);
    t.set("ARA_TOPLAM", 48.0);
    t.set("TOPLAM_KDV", 0.0);
    t.set("TOPLAM", 50.0);
    t.set("TOPLAM_EK_VERGI", 0.5);
    t.set("GENEL_TOPLAM", 48.5);
    return t;
}

// The result goes out through sonuc because the task itself returns nothing. The totals and
// arguments are taken by value and live in the coroutine; bll and sonuc are bare pointers and have
// to outlive the task, which arkadaOlustur ensures by waiting for it.
QCoro::Task<void> arkadaYaz(BllStokFis *bll, int kod, LINE_DETAILS t, BllStokFis::FisArgs a,
                            std::optional<DbResult<qint64>> *sonuc)
{
    auto is = bll->stokFisiOlusturArkada(kod, std::move(t), std::move(a));
    DbResult<qint64> r = co_await std::move(is);
    sonuc->emplace(std::move(r));
}

// Opens a count run on the working list and hands it out the same way as arkadaYaz. Both detay and
// out must stay alive until the task has ended.
QCoro::Task<void> calismaAc(BllSiparisDetay *detay, std::optional<DbResult<std::unique_ptr<SayimSatirlari>>> *out)
{
    auto is = detay->sayimSatirlari(BllStokFis::calismaListesi);
    DbResult<std::unique_ptr<SayimSatirlari>> r = co_await std::move(is);
    out->emplace(std::move(r));
}

// The slip made by the worker, waited for.
DbResult<qint64> arkadaOlustur(BllStokFis &bll, int kod, const LINE_DETAILS &t, const BllStokFis::FisArgs &a = {})
{
    // Empty until the coroutine has stored its result; the dereference below relies on bekle
    // having run the task to its end.
    std::optional<DbResult<qint64>> sonuc;
    bekle(arkadaYaz(&bll, kod, t, a, &sonuc));
    return std::move(*sonuc);
}

} // namespace

class StokFisTest : public QObject
{
    Q_OBJECT
    SunucuMakinesi m;
    // Answers are queued here and the dialogs shown are recorded here. It is made anew for each
    // test, so neither an unused answer nor an old call reaches the next one.
    std::unique_ptr<QevTestDialogService> dialogs;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.open());
        dialogs = std::make_unique<QevTestDialogService>();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init: the dialogs go before the machine closes.
        dialogs.reset();
        m.close();
    }

    // Made on the window's thread or by the worker on a connection of its own: the same slip.
    void slipHeaderAndItsLines_data()
    {
        QTest::addColumn<bool>("arkada");
        QTest::newRow("here") << false;
        QTest::newRow("worker") << true;
    }
    // Making a slip has two effects that are checked together: a header row with the totals and
    // arguments, and the move of the matching working lines under that header.
    void slipHeaderAndItsLines()
    {
        QFETCH(bool, arkada);
        // The worker's own write, not the fallback here.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("arka planda")));
        // One call shape for both ways, so the checks below are the same for the data rows "here"
        // and "worker".
        const auto olustur = [arkada](BllStokFis &bll, int kod, const LINE_DETAILS &t, const BllStokFis::FisArgs &a) {
            return arkada ? arkadaOlustur(bll, kod, t, a) : bll.stokFisiOlustur(kod, t, a);
        };
        // Four lines test both conditions of the choice: two fit code 11 on the working list, one
        // has another code, and one has the right code but belongs to list -1. Only the first two
        // may move.
        const qint64 fire1 = satirEkle(-98, 11);
        const qint64 fire2 = satirEkle(-98, 11);
        const qint64 sarf = satirEkle(-98, 12);
        const qint64 belge = satirEkle(-1, 11);
        BllStokFis bll;
        BllStokFis::FisArgs a;
        a.aciklama = QStringLiteral("Kırık");
        a.belgeNo = QStringLiteral("B-9");
        a.fisNo = QStringLiteral("F-1");
        a.ozelKod = QStringLiteral("OK");
        // A fixed time makes the stored text predictable, down to the milliseconds:
        // 2024-06-03T08:00:00.000.
        a.tarih = QDateTime(QDate(2024, 6, 3), QTime(8, 0));
        const DbResult<qint64> pk = olustur(bll, 11, fisToplamlari(), a);
        QVERIFY2(pk, qPrintable(pk.error()));

        const Rows fisler = stokFisleri();
        QCOMPARE(fisler.size(), size_t(1));
        const Json &b = fisler.front();
        QCOMPARE(b.at("PK_ID"), Json(*pk));
        QCOMPARE(b.at("FICHENO"), Json("F-1"));
        QCOMPARE(b.at("TRCODE"), Json(11));
        QCOMPARE(b.at("LOGICALREF"), Json(0));
        QCOMPARE(b.at("GENEXP1"), Json("Kırık"));
        QVERIFY(b.at("GENEXP2").is_null());
        QCOMPARE(b.at("DOCODE"), Json("B-9"));
        QCOMPARE(b.at("SPECODE"), Json("OK"));
        QCOMPARE(b.at("DATE_"), Json("2024-06-03T08:00:00.000"));
        QCOMPARE(b.at("CLIENTREF"), Json(-1));
        // Each total has its own column: the discount 2 in TOTALDISCOUNTS, the subtotal 48 in
        // TOTALDISCOUNTED, the gross 50 in GROSSTOTAL. The grand total 48.5 is stored twice, as
        // NETTOTAL and as TRNET.
        QCOMPARE(b.at("TOTALDISCOUNTS"), Json(2.0));
        QCOMPARE(b.at("TOTALDISCOUNTED"), Json(48.0));
        QCOMPARE(b.at("TOTALVAT"), Json(0.0));
        QCOMPARE(b.at("GROSSTOTAL"), Json(50.0));
        QCOMPARE(b.at("TOTALADDTAX"), Json(0.5));
        QCOMPARE(b.at("NETTOTAL"), Json(48.5));
        QCOMPARE(b.at("TRNET"), Json(48.5));
        QCOMPARE(b.at("ADDDISCOUNTS"), Json(0.0));
        QCOMPARE(b.at("REPORTNET"), Json(0.0));
        QCOMPARE(b.at("IS_SYNC"), Json(0));
        QCOMPARE(b.at("M_TYPE"), Json(98));
        for (const char *tarih : {"POFFERBEGDT", "POFFERENDDT", "APPROVEDATE"})
            QVERIFY(b.at(tarih).is_string());

        // The lines are moved, not copied: the same PK_IDs now stand under the slip, while the
        // code 12 line and the line of list -1 stay where they were.
        QCOMPARE(fisSatirlari(*pk), (std::vector<qint64>{fire1, fire2}));
        QCOMPARE(fisSatirlari(-98), (std::vector<qint64>{sarf}));
        QCOMPARE(fisSatirlari(-1), (std::vector<qint64>{belge}));

        // Without the named values: a new id as the number, empty texts, now as the date.
        const DbResult<qint64> ikinci = olustur(bll, 12, LINE_DETAILS(), {});
        QVERIFY(ikinci);
        const Json b2 = stokFisleri().back();
        QVERIFY(!b2.at("FICHENO").get<std::string>().empty());
        QVERIFY(b2.at("FICHENO") != b.at("FICHENO"));
        QCOMPARE(b2.at("DOCODE"), Json(""));
        QCOMPARE(b2.at("SPECODE"), Json(""));
        QVERIFY(b2.at("GENEXP1").is_null());
        // The stored date is the moment of the call, so it cannot be compared for equality; less
        // than a minute of age is accepted.
        QVERIFY(QDateTime::fromString(toQString(b2.at("DATE_").get<std::string>()), Qt::ISODateWithMs)
                    .secsTo(QDateTime::currentDateTime()) < 60);
        // The second slip has code 12 and takes the line that the first one left behind.
        QCOMPARE(fisSatirlari(*ikinci), (std::vector<qint64>{sarf}));
    }

    // Inside a transaction of the caller the slip is a part of it: undone with it.
    void slipInsideATransactionIsUndoneWithIt()
    {
        const qint64 satir = satirEkle(-98, 50);
        BllStokFis bll;
        {
            // There is no commit, so leaving this block rolls the transaction back; the block has
            // to end before the tables are checked. A write on the worker's own connection would
            // lie outside this transaction and would survive the rollback.
            QevSqlite::Transaction islem;
            QVERIFY(arkadaOlustur(bll, 50, LINE_DETAILS()));
            QCOMPARE(stokFisleri().size(), size_t(1));
        }
        QCOMPARE(stokFisleri().size(), size_t(0));
        // The line is back on the working list under its old id, so the move was undone together
        // with the header.
        QCOMPARE(fisSatirlari(-98), (std::vector<qint64>{satir}));
    }

    // One call makes the new slip from the code 11 lines and then sends it along with the slips
    // still waiting, oldest first.
    void uploadSendsEveryStockSlip()
    {
        // A slip refused before waits with its line; a document of another kind is no slip.
        BllStokFis bll;
        satirEkle(-98, 12);
        const qint64 eski = *bll.stokFisiOlustur(12, LINE_DETAILS());
        // TRCODE 11 and IS_SYNC 0 match a waiting slip of code 11, so only M_TYPE keeps this
        // document out of the upload and out of the deletion that follows.
        const qint64 siparis = SunucuMakinesi::put("M_ORDER_FICHE", Json{{"M_TYPE", 1}, {"TRCODE", 11}, {"IS_SYNC", 0}});
        const qint64 siparisSatiri = satirEkle(siparis, 11);
        const qint64 s1 = satirEkle(-98, 11, 4.0);
        // Code 13 is not part of this call, so the line must still be on the working list at the
        // end.
        const qint64 bekleyen = satirEkle(-98, 13);
        m.sv->setDefault(kYukleme, SunucuMakinesi::zarf(1));
        // Read before the call, because a booked upload deletes the row.
        const Rows tablo = SunucuMakinesi::select("select * from M_ORDER_LINE where PK_ID = ?", {s1});

        BllStokFis::FisArgs a;
        a.fisNo = QStringLiteral("F-2");
        QVERIFY(bekle(bll.syncStokFisIslemleri(3, 3, 11, fisToplamlari(), a)));

        QCOMPARE(m.sv->requestsTo(kYukleme).size(), 1);
        const RestRequest r = m.sv->lastRequest();
        QCOMPARE(r.fieldNames(), QStringList({"sayim_fisleri", "kaynak_depo", "hedef_depo"}));
        QCOMPARE(r.field("kaynak_depo"), QStringLiteral("3"));
        QCOMPARE(r.field("hedef_depo"), QStringLiteral("3"));
        // The slips travel as JSON text inside one form field, so the field has to be parsed
        // before its content can be compared.
        const Json fisler = SunucuMakinesi::alanJson(r, "sayim_fisleri");
        QCOMPARE(fisler.size(), size_t(2));
        QCOMPARE(fisler[0].at("ORDER_FICHE").at("PK_ID"), Json(eski));
        QCOMPARE(fisler[0].at("ORDER_DETAILS").size(), size_t(1));
        const Json &yeni = fisler[1];
        QCOMPARE(yeni.at("ORDER_FICHE").at("FICHENO"), Json("F-2"));
        QCOMPARE(yeni.at("ORDER_DETAILS").size(), size_t(1));
        QCOMPARE(yeni.at("ORDER_DETAILS")[0].at("PK_ID"), Json(s1));
        QCOMPARE(yeni.at("ORDER_DETAILS")[0].at("AMOUNT"), Json(4.0));
        // Every stored column goes, as stored.
        QCOMPARE(tablo.size(), size_t(1));
        // The copy was read while the line still stood under -98. ORDFICHEREF is the one field
        // that may differ in the request; after setting it, the two rows must be equal as a whole.
        Json saklanan = tablo.front();
        saklanan["ORDFICHEREF"] = yeni.at("ORDER_FICHE").at("PK_ID"); // bound to its slip
        QCOMPARE(yeni.at("ORDER_DETAILS")[0], saklanan);
        // One loading dialog covers the whole call, although two slips are sent.
        QCOMPARE(dialogs->cagrilar("loading").size(), size_t(1));

        // Booked: exactly the slips sent and their lines go.
        QCOMPARE(stokFisleri().size(), size_t(0));
        // The one document left is the order with M_TYPE 1.
        QCOMPARE(SunucuMakinesi::count("M_ORDER_FICHE"), 1);
        QCOMPARE(fisSatirlari(siparis), (std::vector<qint64>{siparisSatiri}));
        QCOMPARE(fisSatirlari(-98), (std::vector<qint64>{bekleyen}));
    }

    // The body is the form of {sayim_fisleri, kaynak_depo, hedef_depo} with the slips'
    // texts as the header's map and its lines' stored columns give them, byte for byte:
    // texts that need escaping or are not UTF-8, whole, tiny and negative numbers, nulls,
    // and more lines than one piece of the writer holds.
    void uploadBodyIsTheFormOfTheSlipsTexts()
    {
        // 160 lines with 400 characters each give 64,000 bytes from this column alone; the other
        // columns carry the text past the size checked below.
        const std::string uzun(400, 'x');
        for (int i = 0; i < 160; ++i) {
            // The remainder of i by 4 picks the quantity and the parity of i picks the code, so
            // the 80 lines of code 50 get 20 and -3.5 in turn, and the 80 of code 51 get 1e-7 and
            // 1234567.125.
            const double miktar = i % 4 == 0 ? 20.0 : i % 4 == 1 ? 1e-7 : i % 4 == 2 ? -3.5 : 1234567.125;
            // STOCKREF starts at 9007199254740993, which is 2^53 + 1 and has no exact double. A
            // writer or reader that passes it through a double would give 9007199254740992.
            SunucuMakinesi::put("M_ORDER_LINE",
                                Json{{"ORDFICHEREF", -98},
                                     {"TRCODE", i % 2 ? 51 : 50},
                                     {"STOCKREF", 9007199254740993LL - i},
                                     {"AMOUNT", miktar},
                                     {"STOCK_NAME", "Çay \"1+1\" & %20 = ğüşİ\n\t\x01/" + std::to_string(i)},
                                     {"LINEEXP", uzun + "~-._ "}});
        }
        // In the bytes C3 FF 41 the C3 opens a two-byte character that FF cannot continue, so the
        // text is not valid UTF-8. The first reference is divisible by 3, so the lines with i = 0,
        // 3, 6 and so on get it, 54 of the 160.
        QVERIFY(QevSqlite::exec("update M_ORDER_LINE set SPECODE = CAST(X'C3FF41' AS TEXT) where STOCKREF % 3 = 0"));
        // The refusal keeps the slips stored. The second call below therefore sends both, and the
        // expected text can still be built from the tables afterwards.
        m.sv->setDefault(kYukleme, SunucuMakinesi::zarf(2));
        BllStokFis bll;
        BllStokFis::FisArgs a;
        a.aciklama = QStringLiteral("Sayım \"A\" + B\r\n");
        QVERIFY(!bekle(bll.syncStokFisIslemleri(7, 0, 50, LINE_DETAILS(), a)));
        QVERIFY(!bekle(bll.syncStokFisIslemleri(7, 0, 51, LINE_DETAILS())));

        std::string fisler = "[";
        // Builds the expected array slip by slip from the stored header and the JSON text of its
        // lines, in the PK_ID order in which they are sent.
        for (const Json &b : stokFisleri()) {
            const auto fisSatirlari = QevSqlite::isciSorgusuJsonMetni(
                "select * from M_ORDER_LINE where ORDFICHEREF = ? ORDER BY PK_ID", {b.at("PK_ID")});
            QVERIFY(fisSatirlari);
            // The text holds only "[" before the first slip, so its size is 1 and no comma is
            // written; each later slip gets one in front.
            fisler += (fisler.size() > 1 ? "," : "") + M_ORDER_FICHE::gonderimBelgesiMetni(b, *fisSatirlari);
        }
        fisler += "]";
        // Guards the test itself: with less than 204,800 bytes, the case of a body larger than one
        // piece of the writer might no longer be reached.
        QVERIFY(fisler.size() > 200 * 1024);
        // The warehouse numbers are passed as texts, as they appear in the form.
        const QByteArray beklenen =
            QevHttp::formGovdesi(Json{{"sayim_fisleri", fisler}, {"kaynak_depo", "7"}, {"hedef_depo", "0"}});
        QCOMPARE(m.sv->lastRequest().body, beklenen);
        // What the ERP reads back, against the rows as the database layer reads them: the
        // same values, the large references whole, the byte that is no UTF-8 replaced.
        const Json gelen = SunucuMakinesi::alanJson(m.sv->lastRequest(), "sayim_fisleri");
        QCOMPARE(gelen.size(), size_t(2));
        // Counts the compared lines, so the loops cannot pass merely because the request carried
        // no lines.
        size_t okunan = 0;
        for (const Json &fis : gelen)
            for (const Json &l : fis.at("ORDER_DETAILS")) {
                const Rows r = SunucuMakinesi::select(
                    "select STOCKREF, AMOUNT, STOCK_NAME, LINEEXP from M_ORDER_LINE where PK_ID = ?", {l.at("PK_ID")});
                QCOMPARE(r.size(), size_t(1));
                for (const char *alan : {"STOCKREF", "AMOUNT", "STOCK_NAME", "LINEEXP"})
                    QCOMPARE(l.at(alan), r[0].at(alan));
                // EF BF BD is U+FFFD, the replacement character, in UTF-8. Only the first mark is
                // compared; how the bytes after it come out is left open.
                if (l.at("STOCKREF").get<qint64>() % 3 == 0)
                    QCOMPARE(l.at("SPECODE").get<std::string>().substr(0, 3), std::string("\xEF\xBF\xBD"));
                ++okunan;
            }
        QCOMPARE(okunan, size_t(160));
    }

    void refusedUploadKeepsSlipAndLines_data()
    {
        QTest::addColumn<int>("kod");
        QTest::newRow("code 2") << 2;
        QTest::newRow("code 99") << 99;
    }
    // A refusal does not put the line back on the working list: it stays bound to its slip, and
    // the pair waits as a whole.
    void refusedUploadKeepsSlipAndLines()
    {
        QFETCH(int, kod);
        const qint64 s1 = satirEkle(-98, 50);
        m.sv->setDefault(kYukleme, SunucuMakinesi::zarf(kod));
        BllStokFis bll;
        QVERIFY(!bekle(bll.syncStokFisIslemleri(1, 0, 50, LINE_DETAILS())));
        const Rows fisler = stokFisleri();
        QCOMPARE(fisler.size(), size_t(1));
        QCOMPARE(fisSatirlari(fisler.front().at("PK_ID").get<qint64>()), (std::vector<qint64>{s1}));

        // The next upload sends it again with the new one.
        satirEkle(-98, 51);
        m.sv->setDefault(kYukleme, SunucuMakinesi::zarf(1));
        QVERIFY(bekle(bll.syncStokFisIslemleri(1, 0, 51, LINE_DETAILS())));
        // The refused slip of code 50 and the new one of code 51 go out in the same request.
        QCOMPARE(SunucuMakinesi::alanJson(m.sv->lastRequest(), "sayim_fisleri").size(), size_t(2));
        QCOMPARE(stokFisleri().size(), size_t(0));
        QCOMPARE(SunucuMakinesi::count("M_ORDER_LINE"), 0);
    }

    // Two calls overlap on purpose. The second must fail without sending or making a slip, and the
    // first must clear away only what it sent.
    void secondUploadWhileOneRunsMakesNothing()
    {
        satirEkle(-98, 11);
        qint64 sirada = -1;
        // Runs when the upload arrives, which is after the first slip has been made from the lines
        // present at that time. The captured locals have to live until the reply is out.
        m.sv->setHandler(kYukleme, [&](const RestRequest &) {
            // A line of the same code added while the server books the slip.
            sirada = satirEkle(-98, 11);
            return SunucuMakinesi::zarf(1).after(300ms);
        });
        BllStokFis bll;
        // A second object, so whatever turns the overlapping call away cannot be state held in a
        // single BllStokFis.
        BllStokFis ikinci;
        auto ilk = bll.syncStokFisIslemleri(1, 1, 11, LINE_DETAILS());
        // Once the request has arrived, the first call is known to be waiting for its reply; the
        // 300 ms delay keeps it there while the second call is tried.
        QVERIFY(m.sv->waitForRequests(1));
        QVERIFY(!bekle(ikinci.syncStokFisIslemleri(1, 1, 11, LINE_DETAILS())));
        QVERIFY(bekle(std::move(ilk)));
        QCOMPARE(m.sv->requestsTo(kYukleme).size(), 1);
        QCOMPARE(stokFisleri().size(), size_t(0));
        // The late line has the same code as the booked slip, yet it survives. Deleting by TRCODE
        // instead of by slip would lose it, and a slip made by the second call would have taken it
        // off the list.
        QCOMPARE(fisSatirlari(-98), (std::vector<qint64>{sirada}));
    }

    void zeroStockAsksTheWarehouseAndConfirmation()
    {
        // LOGICALREF is NR + 10, so 10 and 13, which makes a mix-up of the two numbers visible.
        for (const auto &[nr, ad] : std::vector<std::pair<int, const char *>>{{0, "Merkez"}, {3, "Şube"}})
            SunucuMakinesi::put("M_WAREHOUSE", Json{{"LOGICALREF", nr + 10}, {"NR", nr}, {"NAME", ad}});
        BllStokFis bll;
        // Closed without a choice: nothing more.
        dialogs->cevapla(-1);
        bekle(bll.stokSifirlamaIslemleri(nullptr));
        QCOMPARE(dialogs->cagrilar().size(), size_t(1));
        const auto secim = dialogs->cagrilar("radio").front();
        QCOMPARE(secim.baslik, QStringLiteral("Lütfen depo seçiniz"));
        QCOMPARE(secim.veri.size(), size_t(2));
        QCOMPARE(secim.veri[1].at("NAME"), Json("Şube"));
        // Warehouse 0 is preselected. The dialog shows NAME and answers with NR, which is why the
        // tests below reply 3 for "Şube" and not its position 1.
        QCOMPARE(secim.secili, std::optional<int>(0));
        QCOMPARE(secim.alan, QStringLiteral("NAME"));
        QCOMPARE(secim.anahtar, QStringLiteral("NR"));

        // Not confirmed: nothing asked of the server.
        dialogs->temizle();
        // 0 is a real warehouse number here; treating it as no choice would skip the question that
        // is expected next.
        dialogs->cevapla(0);
        dialogs->cevapla(false);
        bekle(bll.stokSifirlamaIslemleri(nullptr));
        const auto soru = dialogs->cagrilar("alert");
        QCOMPARE(soru.size(), size_t(1));
        QCOMPARE(soru.front().baslik, QStringLiteral("Uyarı"));
        QCOMPARE(soru.front().metin,
                 QStringLiteral("Depo stok sıfırlama işlemi geri alınamaz. Bu işlemi onaylıyor musunuz?"));
        QCOMPARE(soru.front().butonlar, QStringList({"evet", "hayir"}));
        QCOMPARE(m.sv->requestCount(), 0);
    }

    void zeroStockWithoutAStockListUploadsNothing()
    {
        SunucuMakinesi::put("M_WAREHOUSE", Json{{"LOGICALREF", 10}, {"NR", 0}, {"NAME", "Merkez"}});
        // The stock list itself fails here, so nothing is known about the warehouse and no slip
        // may be made.
        m.sv->setDefault(kStok, SunucuMakinesi::zarf(99));
        dialogs->cevapla(0);
        dialogs->cevapla(true);
        BllStokFis bll;
        bekle(bll.stokSifirlamaIslemleri(nullptr));
        QCOMPARE(m.sv->requestsTo(kStok).size(), 1);
        // The request names no single item: stok_id is -1, and depo_no carries the chosen NR.
        QCOMPARE(m.sv->lastRequest().field("stok_id"), QStringLiteral("-1"));
        QCOMPARE(m.sv->lastRequest().field("depo_no"), QStringLiteral("0"));
        QCOMPARE(m.sv->requestsTo(kYukleme).size(), 0);
        QCOMPARE(stokFisleri().size(), size_t(0));
        const auto uyarilar = dialogs->cagrilar("alert");
        // The confirmation question is recorded as an alert too, so the failure message is the
        // last of them, not the only one.
        QCOMPARE(uyarilar.back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }

    // An empty stock list is not a failure: both slips are still made and uploaded without lines,
    // code 50 first and code 51 second.
    void zeroStockUploadsSurplusThenDeficit()
    {
        SunucuMakinesi::put("M_WAREHOUSE", Json{{"LOGICALREF", 13}, {"NR", 3}, {"NAME", "Şube"}});
        m.sv->setDefault(kStok, SunucuMakinesi::zarf(1, Json{{"SonucJSON", Json::array()}}));
        // Queued replies are used in order, so the surplus slip is booked and the deficit slip
        // refused.
        m.sv->enqueue(kYukleme, SunucuMakinesi::zarf(1));
        m.sv->enqueue(kYukleme, SunucuMakinesi::zarf(2));
        dialogs->cevapla(3);
        dialogs->cevapla(true);
        BllStokFis bll;
        bekle(bll.stokSifirlamaIslemleri(nullptr));

        QCOMPARE(m.sv->lastRequest().pathText(), kYukleme);
        const QList<RestRequest> yuklemeler = m.sv->requestsTo(kYukleme);
        QCOMPARE(yuklemeler.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // The chosen warehouse is the source in both uploads, and the target stays 0.
            QCOMPARE(yuklemeler[i].field("kaynak_depo"), QStringLiteral("3"));
            QCOMPARE(yuklemeler[i].field("hedef_depo"), QStringLiteral("0"));
        }
        const Json ilk = SunucuMakinesi::alanJson(yuklemeler[0], "sayim_fisleri");
        QCOMPARE(ilk.size(), size_t(1));
        QCOMPARE(ilk[0].at("ORDER_FICHE").at("TRCODE"), Json(50));
        QCOMPARE(ilk[0].at("ORDER_FICHE").at("NETTOTAL"), Json(0.0));
        // A slip without lines still carries an empty array, not a null.
        QCOMPARE(ilk[0].at("ORDER_DETAILS"), Json::array());
        // The deficit slip was refused: it waits for the next upload.
        const Json ikinci = SunucuMakinesi::alanJson(yuklemeler[1], "sayim_fisleri");
        // Had the first slip not been deleted after its booking, it would be sent again here and
        // the size would be 2.
        QCOMPARE(ikinci.size(), size_t(1));
        QCOMPARE(ikinci[0].at("ORDER_FICHE").at("TRCODE"), Json(51));
        QCOMPARE(stokFisleri().size(), size_t(1));

        const auto son = dialogs->cagrilar().back();
        QCOMPARE(son.tur, QStringLiteral("alert"));
        QCOMPARE(son.baslik, QStringLiteral("Bilgi"));
        // The closing message comes although the second upload was refused; the refused slip is
        // simply kept.
        QCOMPARE(son.metin, QStringLiteral("İşlem Tamamlandı."));
        QCOMPARE(son.butonlar, QStringList({"tamam"}));
    }

    // An item the server names twice with one unit is one line: the second quantity is
    // added to the stored line of the first.
    void zeroStockMergesAnItemNamedTwice()
    {
        SunucuMakinesi::put("M_WAREHOUSE", Json{{"LOGICALREF", 13}, {"NR", 3}, {"NAME", "Şube"}});
        // Quantities come as text with a decimal comma. Item 1002 stands between the two rows of
        // 1001, so merging with the previous line alone would not be enough.
        const Json stoklar = Json::array({
            Json{{"LOGICALREF", 1001}, {"CODE", "A"}, {"OZEL_ALAN1", "-3,5"}, {"UNITLINEREF", 5}},
            Json{{"LOGICALREF", 1002}, {"CODE", "B"}, {"OZEL_ALAN1", "-2"}, {"UNITLINEREF", 5}},
            Json{{"LOGICALREF", 1001}, {"CODE", "A"}, {"OZEL_ALAN1", "-1"}, {"UNITLINEREF", 5}},
        });
        m.sv->setDefault(kStok, SunucuMakinesi::zarf(1, Json{{"SonucJSON", stoklar}}));
        // Refused uploads leave the lines in the table, where the query below can read them.
        m.sv->setDefault(kYukleme, SunucuMakinesi::zarf(2));
        dialogs->cevapla(3);
        dialogs->cevapla(true);
        BllStokFis bll;
        bekle(bll.stokSifirlamaIslemleri(nullptr));
        const Rows l = SunucuMakinesi::select("select STOCKREF, AMOUNT, OKUTMA_MIKTARI from M_ORDER_LINE order by PK_ID");
        QCOMPARE(l.size(), size_t(2));
        QCOMPARE(l[0].at("STOCKREF"), Json(1001));
        // 3.5 from the first row plus 1 from the third. OKUTMA_MIKTARI is 2, one for each time the
        // item was named.
        QCOMPARE(l[0].at("AMOUNT"), Json(4.5));
        QCOMPARE(l[0].at("OKUTMA_MIKTARI"), Json(2));
        QCOMPARE(l[1].at("AMOUNT"), Json(2.0));
    }

    // A count run stores what the line add stores one item at a time: every field the
    // same; an item named twice or already on the list
    // merged into the first equal line; a line after its item's campaign line dated after
    // it; an item row without its item skipped. With and without the settings that make
    // the price and the note part of an equal line.
    void countRunStoresWhatTheLineAddStores_data()
    {
        QTest::addColumn<Json>("filtre");
        QTest::newRow("item and unit") << Json::array();
        QTest::newRow("also price and note") << Json::array({0, 1});
    }
    // The same items are stored twice from the same starting rows, first by sayimDetayEkle one at
    // a time and then by a count run, and the two resulting tables are compared field by field.
    void countRunStoresWhatTheLineAddStores()
    {
        QFETCH(Json, filtre);
        // The settings are static and shared by both passes, so each of them compares lines by the
        // same fields.
        Static::ayarlarJsonSistem()["VARMI_FILTRELENECEK_SUTUNLAR"] = filtre;
        const Json a{{"LOGICALREF", 1001}, {"CODE", "A"},          {"NAME", "Ayran"}, {"UNITLINEREF", 5},
                     {"UNITSETREF", 3},    {"ITEMUNIT_CONVFACT1", 2.0}, {"ITEMUNIT_CONVFACT2", 3.0},
                     {"VAT", 20.0},        {"SPECODE", "S1"},       {"UNITLINE_NAME", "ADET"}};
        Json aMetinBirim = a;
        aMetinBirim["UNITLINEREF"] = "5"; // refused by both: a unit is a number
        struct Kalem { Json stok; double miktar; int kod; };
        // In order: a new item, an item with a pack quantity in GIRIS, the first item again, the
        // same with a text unit, an item already on the list, an item with a campaign line, and a
        // row without LOGICALREF. The expected results further down follow this order.
        const std::vector<Kalem> kalemler = {
            {a, 3.5, 50},
            {Json{{"LOGICALREF", 1002}, {"NAME", "B"}, {"UNITLINEREF", 5}, {"GIRIS", 6}, {"WEIGHT", 1.5},
                  {"PAYMENTREF", 4}, {"STGRPCODE", "G"}},
             2, 51},
            {a, 1, 50},
            {aMetinBirim, 1, 50},
            {Json{{"LOGICALREF", 1003}, {"UNITLINEREF", 7}}, 4, 51},
            {Json{{"LOGICALREF", 1004}, {"UNITLINEREF", 7}}, 1, 51},
            {Json{{"CODE", "kalemsiz"}}, 1, 50},
        };
        // Gives both passes the same start: an empty table with a line of item 1003, quantity 10,
        // to merge into, and the campaign line of item 1004 with a fixed old date. PK_ID is not
        // removed before the comparison, so the ids must come out the same as well.
        const auto hazirla = [] {
            QVERIFY(QevSqlite::exec("delete from M_ORDER_LINE"));
            SunucuMakinesi::put("M_ORDER_LINE",
                                Json{{"ORDFICHEREF", -98}, {"CLIENTREF", -1},  {"STOCKREF", 1003}, {"UOMREF", 7},
                                     {"SERI_LOT_ID", -1},  {"ARA_SATIS_ID", 0}, {"VARIANTREF", 0}, {"SITEID", 0},
                                     {"SPECODE2", ""},     {"SPECODE", ""},     {"AMOUNT", 10.0},  {"TRCODE", 51},
                                     {"PRICE", 0.0},       {"LINEEXP", ""},     {"OKUTMA_MIKTARI", 3}});
            SunucuMakinesi::put("M_ORDER_LINE", Json{{"ORDFICHEREF", -98}, {"CLIENTREF", -1}, {"STOCKREF", 1004},
                                                     {"SITEID", 1}, {"DATE_", "2026-03-01T10:00:00.000"},
                                                     {"AMOUNT", 1.0}});
        };
        // The stored lines without what is new each time (the GUID, today's dates).
        const auto kayitli = [] {
            Rows r = SunucuMakinesi::select("select * from M_ORDER_LINE order by PK_ID");
            for (Json &l : r) {
                for (const char *alan : {"GUID", "DUEDATE", "ORGDUEDATE", "RESERVEDATE", "CREATED_DATE", "LAST_MODIFIED_DATE"})
                    l.erase(alan);
                // rfind with position 0 tests for a prefix. The fixed date is kept and other dates
                // are dropped, so whether DATE_ is still present tells later which date a line was
                // given. The text read requires a date in each row.
                if (l.at("DATE_").get<std::string>().rfind("2026-03-01", 0) != 0)
                    l.erase("DATE_");
            }
            return r;
        };

        hazirla();
        BllStokFis tekTek;
        for (const Kalem &k : kalemler)
            bekle(tekTek.sayimDetayEkle(k.stok, k.miktar, k.kod));
        const Rows beklenen = kayitli();
        // Two prepared lines plus new ones for items 1001, 1002 and 1004; the other rows are
        // merged or skipped.
        QCOMPARE(beklenen.size(), size_t(5));

        hazirla();
        BllSiparisDetay detay;
        std::optional<DbResult<std::unique_ptr<SayimSatirlari>>> run;
        bekle(calismaAc(&detay, &run));
        // The first test asks whether the coroutine delivered something, the second whether
        // opening the run succeeded.
        QVERIFY(run && *run);
        {
            // The run's writes are grouped in a transaction of the caller and count only after the
            // commit, which comes after yazabilir has agreed.
            QevSqlite::Transaction islem;
            std::vector<qint64> sonuclar;
            for (const Kalem &k : kalemler)
                sonuclar.push_back((**run)->ekle(k.stok, k.miktar, k.kod).Sonuc.value_or(-1));
            // A merge reports 1 just like a new line. The two zeros are the text unit in fourth
            // place and the row without an item in last place.
            QCOMPARE(sonuclar, (std::vector<qint64>{1, 1, 1, 0, 1, 1, 0}));
            QVERIFY((**run)->yazabilir());
            QVERIFY(islem.commit());
        }
        run.reset();
        const Rows yeni = kayitli();
        QCOMPARE(yeni.size(), beklenen.size());
        for (size_t i = 0; i < yeni.size(); ++i) {
            // The fields that differ, named, for a readable failure.
            QStringList farklar;
            // The first loop finds fields that are missing or different in the run's line, and the
            // second finds those that only the run wrote. One direction alone would miss the other
            // kind.
            for (const auto &[alan, deger] : beklenen[i].items())
                if (!yeni[i].contains(alan) || yeni[i].at(alan) != deger)
                    farklar << QString::fromStdString(alan + ": " + deger.dump() + " / "
                                                      + (yeni[i].contains(alan) ? yeni[i].at(alan).dump() : "-"));
            for (const auto &[alan, deger] : yeni[i].items())
                if (!beklenen[i].contains(alan))
                    farklar << QString::fromStdString(alan + ": - / " + deger.dump());
            if (!farklar.isEmpty())
                QFAIL(qPrintable(QStringLiteral("line %1: ").arg(i) + farklar.join(QStringLiteral("; "))));
        }
        // The prepared 10 plus 4 from the list; its OKUTMA_MIKTARI rises from 3 to 4.
        QCOMPARE(yeni[0].at("AMOUNT"), Json(14.0));
        QCOMPARE(yeni[0].at("OKUTMA_MIKTARI"), Json(4));
        // The first item was named with 3.5 and again with 1; the row with the text unit added
        // nothing.
        QCOMPARE(yeni[2].at("AMOUNT"), Json(4.5));
        // A quantity of 2 times the GIRIS of 6 makes 12.
        QCOMPARE(yeni[3].at("AMOUNT"), Json(12.0));
        QVERIFY(yeni[4].contains("DATE_")); // after the campaign line, not today
        // The settings outlive the test object's methods, so the filter is taken out again for the
        // tests that follow.
        Static::ayarlarJsonSistem().erase("VARMI_FILTRELENECEK_SUTUNLAR");
    }

    // The run merges as the database compares: two item references a double cannot tell
    // apart stay two lines; and once the line an equality was merged into is gone, the next
    // equal line is new and the one after it is merged into that, not stored a third time.
    void countRunMergesByExactReferences()
    {
        QVERIFY(QevSqlite::exec("delete from M_ORDER_LINE"));
        // 2^53 is 9007199254740992. The next integer rounds to the same double, so a comparison
        // through doubles would merge the two items.
        constexpr qint64 buyuk = (qint64(1) << 53);
        const auto kalem = [](Json ref) { return Json{{"LOGICALREF", std::move(ref)}, {"UNITLINEREF", 5}}; };
        BllSiparisDetay detay;
        std::optional<DbResult<std::unique_ptr<SayimSatirlari>>> run;
        bekle(calismaAc(&detay, &run));
        QVERIFY(run && *run);
        // A reference into the run, valid only until run.reset() below.
        SayimSatirlari &r = ***run;
        QVERIFY(r.ekle(kalem(buyuk), 1, 51).basarili());
        QVERIFY(r.ekle(kalem(buyuk + 1), 2, 51).basarili());
        QVERIFY(r.ekle(kalem(buyuk + 1), 4, 51).basarili());
        QVERIFY(r.ekle(kalem(1001), 1, 51).basarili());
        // Deletes the line behind the run's back. A run that trusted its remembered line would add
        // the next quantity to a row that is gone, and the quantity would be lost.
        QVERIFY(QevSqlite::exec("delete from M_ORDER_LINE where STOCKREF = 1001"));
        QVERIFY(r.ekle(kalem(1001), 2, 51).basarili());
        QVERIFY(r.ekle(kalem(1001), 3, 51).basarili());
        QVERIFY(r.yazabilir());
        run.reset();
        const Rows fisSatirlari = SunucuMakinesi::select("select STOCKREF, AMOUNT from M_ORDER_LINE order by PK_ID");
        QCOMPARE(fisSatirlari.size(), size_t(3));
        QCOMPARE(fisSatirlari[0].at("STOCKREF"), Json(buyuk));
        QCOMPARE(fisSatirlari[0].at("AMOUNT"), Json(1.0));
        QCOMPARE(fisSatirlari[1].at("STOCKREF"), Json(buyuk + 1));
        // 2 + 4 on the second reference; the 1 booked on its neighbour is not mixed in.
        QCOMPARE(fisSatirlari[1].at("AMOUNT"), Json(6.0));
        QCOMPARE(fisSatirlari[2].at("STOCKREF"), Json(1001));
        // After the deletion, 2 starts a new line and 3 is added to it. The deleted quantity of 1
        // does not come back.
        QCOMPARE(fisSatirlari[2].at("AMOUNT"), Json(5.0));
    }

    // Each stock becomes one count line under -98 through the line add: a negative stock
    // its absolute quantity on the surplus slip, a positive one on the deficit slip, none
    // for zero; the unit factors reach the line; a row the line add refuses is skipped.
    // A count the database cannot store whole (here the disk is full) is not booked:
    // nothing is uploaded, and the failure is told instead of "İşlem Tamamlandı.".
    void zeroStockThatCannotBeStoredWholeUploadsNothing()
    {
        SunucuMakinesi::put("M_WAREHOUSE", Json{{"LOGICALREF", 13}, {"NR", 3}, {"NAME", "Şube"}});
        Json stoklar = Json::array();
        // 600 lines need far more room than the two extra pages allowed below, so the storing
        // starts but cannot finish.
        for (int i = 0; i < 600; ++i)
            stoklar.push_back(Json{{"LOGICALREF", 5000 + i},
                                   {"CODE", "K" + std::to_string(i)},
                                   {"OZEL_ALAN1", "2"},
                                   {"CONVFACT1", 1},
                                   {"CONVFACT2", 1}});
        m.sv->setDefault(kStok, SunucuMakinesi::zarf(1, Json{{"SonucJSON", stoklar}}));
        m.sv->setDefault(kYukleme, SunucuMakinesi::zarf(1));
        dialogs->cevapla(3);
        dialogs->cevapla(true);
        const Rows sayfalar = *QevSqlite::query("PRAGMA page_count");
        const qint64 sayfa = sayfalar.front().at("page_count").get<qint64>();
        // Capping the file two pages above its present size makes SQLite report a full database
        // without filling a real disk.
        QVERIFY(QevSqlite::exec("PRAGMA max_page_count = " + std::to_string(sayfa + 2)));
        BllStokFis bll;
        bekle(bll.stokSifirlamaIslemleri(nullptr));
        // The cap is lifted as soon as the call has returned, before the results are checked.
        QVERIFY(QevSqlite::exec("PRAGMA max_page_count = 1073741823"));
        QCOMPARE(m.sv->requestsTo(kYukleme).size(), 0);
        const auto uyarilar = dialogs->cagrilar("alert");
        QCOMPARE(uyarilar.back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }

    // An upload the server refuses or whose connection drops loses nothing: both slips
    // wait with every line, and the next upload that is taken sends them all, once.
    void zeroStockWhoseUploadFailsKeepsEverySlip_data()
    {
        QTest::addColumn<RestReply>("yanit");
        QTest::newRow("refused") << SunucuMakinesi::zarf(2);
        QTest::newRow("connection dropped") << RestReply::dropped();
        QTest::newRow("dropped after a while") << RestReply::dropped(30ms);
    }
    // Whichever way the uploads fail, the count must stay complete in the tables, and a later
    // upload must deliver it without repeating a line.
    void zeroStockWhoseUploadFailsKeepsEverySlip()
    {
        QFETCH(RestReply, yanit);
        SunucuMakinesi::put("M_WAREHOUSE", Json{{"LOGICALREF", 13}, {"NR", 3}, {"NAME", "Şube"}});
        Json stoklar = Json::array();
        // Multiples of 3 get a negative stock, such as "-1,5" for 0 and "-4,5" for 3; the others
        // get i itself. No quantity is zero, because 0 falls in the negative group. That makes 14
        // surplus and 26 deficit lines.
        for (int i = 0; i < 40; ++i)
            stoklar.push_back(Json{{"LOGICALREF", 7000 + i}, {"CODE", "S" + std::to_string(i)},
                                   {"OZEL_ALAN1", i % 3 ? std::to_string(i) : "-" + std::to_string(i + 1) + ",5"},
                                   {"CONVFACT1", 1}, {"CONVFACT2", 1}});
        m.sv->setDefault(kStok, SunucuMakinesi::zarf(1, Json{{"SonucJSON", stoklar}}));
        // A default reply, not a queued one, so both uploads of the call meet the same failure.
        m.sv->setDefault(kYukleme, yanit);
        dialogs->cevapla(3);
        dialogs->cevapla(true);
        BllStokFis bll;
        bekle(bll.stokSifirlamaIslemleri(nullptr));
        QCOMPARE(dialogs->cagrilar("alert").back().metin, QStringLiteral("İşlem Tamamlandı."));

        const Rows fisler = stokFisleri();
        QCOMPARE(fisler.size(), size_t(2));
        QCOMPARE(fisler[0].at("TRCODE"), Json(50));
        QCOMPARE(fisler[1].at("TRCODE"), Json(51));
        QCOMPARE(fisSatirlari(fisler[0].at("PK_ID").get<qint64>()).size(), size_t(14));
        QCOMPARE(fisSatirlari(fisler[1].at("PK_ID").get<qint64>()).size(), size_t(26));

        m.sv->setDefault(kYukleme, SunucuMakinesi::zarf(1));
        // No working lines are left, so this call adds a slip without lines, and the request
        // carries three: the two that waited and the empty one.
        QVERIFY(bekle(bll.syncStokFisIslemleri(3, 0, 51, LINE_DETAILS())));
        const Json giden = SunucuMakinesi::alanJson(m.sv->lastRequest(), "sayim_fisleri");
        QCOMPARE(giden.size(), size_t(3));
        // insert reports false for a value already present, so a stock sent twice fails at once,
        // and the final size of 40 shows that none is missing.
        std::set<qint64> stoklarGiden;
        for (const Json &fis : giden)
            for (const Json &l : fis.at("ORDER_DETAILS"))
                QVERIFY(stoklarGiden.insert(l.at("STOCKREF").get<qint64>()).second);
        QCOMPARE(stoklarGiden.size(), size_t(40));
        QCOMPARE(stokFisleri().size(), size_t(0));
        QCOMPARE(SunucuMakinesi::count("M_ORDER_LINE"), 0);
    }

    void zeroStockCountsEveryStockAsALine()
    {
        SunucuMakinesi::put("M_WAREHOUSE", Json{{"LOGICALREF", 13}, {"NR", 3}, {"NAME", "Şube"}});
        // Four cases: -3.5 becomes 3.5 on code 50, 2 goes to code 51, 0 makes no line, and the row
        // without LOGICALREF is refused by the line add and skipped.
        const Json stoklar = Json::array({
            Json{{"LOGICALREF", 1001}, {"CODE", "A"}, {"OZEL_ALAN1", "-3,5"}, {"CONVFACT1", 2}, {"CONVFACT2", 3},
                 {"UNITLINEREF", 5}},
            Json{{"LOGICALREF", 1002}, {"CODE", "B"}, {"OZEL_ALAN1", "2"}, {"CONVFACT1", 1}, {"CONVFACT2", 4}},
            Json{{"LOGICALREF", 1003}, {"CODE", "C"}, {"OZEL_ALAN1", "0"}},
            Json{{"CODE", "D"}, {"OZEL_ALAN1", "4"}},
        });
        m.sv->setDefault(kStok, SunucuMakinesi::zarf(1, Json{{"SonucJSON", stoklar}}));
        // Both uploads are refused so that the stored lines can be read after the call.
        m.sv->enqueue(kYukleme, SunucuMakinesi::zarf(2));
        m.sv->enqueue(kYukleme, SunucuMakinesi::zarf(2));
        dialogs->cevapla(3);
        dialogs->cevapla(true);
        BllStokFis bll;
        bekle(bll.stokSifirlamaIslemleri(nullptr));

        const QList<RestRequest> yuklemeler = m.sv->requestsTo(kYukleme);
        QCOMPARE(yuklemeler.size(), 2);
        struct Beklenen { int kod; qint64 stok; double miktar; double f1; double f2; };
        // CONVFACT1 and CONVFACT2 of the stock row are expected in UINFO1 and UINFO2: 2 and 3 for
        // item 1001, 1 and 4 for item 1002.
        const Beklenen beklenen[] = {{50, 1001, 3.5, 2, 3}, {51, 1002, 2.0, 1, 4}};
        for (const Beklenen &b : beklenen) {
            const Rows satir = SunucuMakinesi::select("select * from M_ORDER_LINE where TRCODE = ?", {b.kod});
            QCOMPARE(satir.size(), size_t(1));
            const Json &l = satir.front();
            QCOMPARE(l.at("STOCKREF").get<qint64>(), b.stok);
            QCOMPARE(l.at("AMOUNT").get<double>(), b.miktar);
            QCOMPARE(l.at("LINETYPE").get<qint64>(), 4);
            QCOMPARE(l.at("STATUS").get<qint64>(), 0);
            QCOMPARE(l.at("SITEID").get<qint64>(), 0);
            QCOMPARE(l.at("ARA_SATIS_ID").get<qint64>(), 0);
            QCOMPARE(l.at("CLIENTREF").get<qint64>(), -1);
            QCOMPARE(l.at("PRICE").get<double>(), 0.0);
            QCOMPARE(l.at("UINFO1").get<double>(), b.f1);
            QCOMPARE(l.at("UINFO2").get<double>(), b.f2);
            QVERIFY(l.at("ORDFICHEREF").get<qint64>() > 0); // bound to its slip, which waits
        }
        // Two lines in total confirm that the zero stock and the refused row left nothing behind
        // under another code.
        QCOMPARE(SunucuMakinesi::select("select PK_ID from M_ORDER_LINE").size(), size_t(2));
        // The surplus slip carries its one line.
        const Json ilk = SunucuMakinesi::alanJson(yuklemeler[0], "sayim_fisleri");
        QCOMPARE(ilk[0].at("ORDER_DETAILS").size(), size_t(1));
        QCOMPARE(ilk[0].at("ORDER_DETAILS")[0].at("STOCKREF"), Json(1001));
        QCOMPARE(dialogs->cagrilar().back().metin, QStringLiteral("İşlem Tamamlandı."));
    }
};

QEV_TEST_CLASS(StokFisTest)
#include "stokfistest.moc"
