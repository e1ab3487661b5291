// Warehouses against the REST stand-in: the transfer of a working list, the ERP's
// transfer slips and the warehouses a user may choose.
#include "business/blldepo.h"
#include "classes/qevlocalstorage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "sunucumakinesi.h"

using namespace std::chrono_literals;

// Lets QTest carry the vector as a data column and QFETCH read it back. The macro has to stand
// outside any namespace and before the first use.
Q_DECLARE_METATYPE(std::vector<qint64>)

namespace {

// These paths go straight to the server double, so they carry the "/api" prefix themselves.
const QString kTransfer = QStringLiteral("/api/Belge/DepoTransferi");
const QString kListe = QStringLiteral("/api/Belge/LogoStokFisListesi");

// The defaults make a plain transfer line: no customer (-1) and slip type 25. The returned number
// is the row's PK_ID, which the tests compare with the lines sent and the lines left.
qint64 satirEkle(qint64 liste, qint64 cari = -1, int trCode = 25, double miktar = 2.0)
{
    return SunucuMakinesi::put("M_ORDER_LINE", Json{{"ORDFICHEREF", liste},
                                                    {"CLIENTREF", cari},
                                                    {"TRCODE", trCode},
                                                    {"STOCKREF", 1001},
                                                    {"AMOUNT", miktar},
                                                    {"PRICE", 0.0}});
}

std::vector<qint64> satirlar(qint64 liste)
{
    // Sorted by PK_ID, so the ids come in the order in which the test added the lines.
    std::vector<qint64> out;
    for (const Json &r : SunucuMakinesi::select("select PK_ID from M_ORDER_LINE where ORDFICHEREF = ? order by PK_ID", {liste}))
        out.push_back(r.at("PK_ID").get<qint64>());
    return out;
}

std::vector<qint64> gidenSatirlar(const RestRequest &r)
{
    // Reads the ids from the first slip of the request. at() throws on a missing key, so a request
    // of another shape cannot pass as an empty list.
    std::vector<qint64> out;
    const Json liste = SunucuMakinesi::alanJson(r, "eklenecek_siparisler");
    for (const Json &s : liste.at(0).at("ORDER_DETAILS"))
        out.push_back(s.at("PK_ID").get<qint64>());
    return out;
}

// The signed-in user with a warehouse, a salesman and the warehouse rights given.
bool kullanici(Json ambarYetki, Json depo = 3)
{
    // The rights are stored as text inside the user's row: the tree is dumped into OZELLIK_JSON
    // and has to be parsed again by whoever reads it.
    Json kisi{{"ID", 42}, {"CLIENT_SLSMAN_REF", 701}, {"WAREHOUSE_REF", depo},
              {"OZELLIK_JSON", Json{{"YETKI_ROOT", Json{{"AMBAR_YETKI", ambarYetki}}}}.dump()}};
    // A null warehouse means a user without the field at all, which is not the same as a field
    // holding null.
    if (depo.is_null())
        kisi.erase("WAREHOUSE_REF");
    return bekle(QevLocalStorage().storagePersonelEkle(kisi));
}

LINE_DETAILS toplamlar()
{
    // The values agree with each other and are all different, so two swapped header fields show
    // up: 100.0 less 1.5 is 98.5, and 98.5 + 19.7 + 0.25 is 118.45.
    LINE_DETAILS t;
    t.set("TOPLAM_ISKONTO", 1.5);
    t.set("ARA_TOPLAM", 98.5);
    t.set("TOPLAM_KDV", 19.7);
    t.set("TOPLAM", 100.0);
    t.set("TOPLAM_EK_VERGI", 0.25);
    t.set("GENEL_TOPLAM", 118.45);
    return t;
}

} // namespace

// Each test gets an opened machine and its own dialog service, so dialog counts start at zero.
class DepoTest : public QObject
{
    Q_OBJECT
    SunucuMakinesi m;
    std::unique_ptr<QevTestDialogService> dialogs;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.open());
        dialogs = std::make_unique<QevTestDialogService>();
        // The numbers are deliberately not sorted. The tests of the user's warehouses expect this
        // order, 0, 3, 1, 5, whatever the order in the rights. LOGICALREF is NR plus 10, so the
        // two cannot be confused.
        for (const auto &[nr, ad] : std::vector<std::pair<int, const char *>>{{0, "Merkez"}, {3, "Şube"}, {1, "Dış"}, {5, "Araç"}})
            SunucuMakinesi::put("M_WAREHOUSE", Json{{"LOGICALREF", nr + 10}, {"NR", nr}, {"NAME", ad}});
    }
    void cleanup()
    {
        // The dialog service goes before the machine is closed, the reverse of the order in init.
        dialogs.reset();
        m.close();
    }

    void transferSendsItsHeaderAndLines()
    {
        // This right becomes the header's STATUS, compared with 2 further down. Without it the
        // status is 0.
        QVERIFY(kullanici(Json{{"DEPO_TRANSFER_GIRIS_AMBAR_DURUMU", 2}}));
        // Four lines separate the cases: two of the transfer, one in the same list that belongs to
        // customer 501, and one in another list. Only the first two may be sent and deleted.
        const qint64 s1 = satirEkle(-99);
        const qint64 s2 = satirEkle(-99, -1, 25, 5.0);
        const qint64 musterili = satirEkle(-99, 501);
        const qint64 baska = satirEkle(-1, -1);
        m.sv->setDefault(kTransfer, SunucuMakinesi::zarf(1));

        BllDepo bll;
        BllDepo::TransferArgs a;
        a.tarih = QDateTime(QDate(2024, 6, 3), QTime(9, 30));
        a.aciklama = QStringLiteral("Şubeye");
        a.fisNo = QStringLiteral("TRF-7");
        a.specode = QStringLiteral("OK1");
        // The header's customer is the same 501 that owns the extra line. It goes into CLIENTREF
        // but must not pull that customer's line into the transfer.
        a.cariKart = Json{{"LOGICALREF", 501}};
        // Source 0 is a real warehouse number and has to be sent as "0".
        QVERIFY(bekle(bll.depoTransferi(0, 3, toplamlar(), a)));

        QCOMPARE(m.sv->requestsTo(kTransfer).size(), 1);
        const RestRequest r = m.sv->lastRequest();
        QCOMPARE(r.fieldNames(), QStringList({"eklenecek_siparisler", "kaynak_depo", "hedef_depo"}));
        QCOMPARE(r.field("kaynak_depo"), QStringLiteral("0"));
        QCOMPARE(r.field("hedef_depo"), QStringLiteral("3"));
        const Json liste = SunucuMakinesi::alanJson(r, "eklenecek_siparisler");
        QCOMPARE(liste.size(), size_t(1));
        const Json &b = liste[0].at("ORDER_FICHE");
        QCOMPARE(b.at("FICHENO"), Json("TRF-7"));
        // No document number was given, so one is made. Only its presence can be checked, as with
        // the GUID below.
        QVERIFY(b.at("DOCODE").is_string() && !b.at("DOCODE").get<std::string>().empty());
        QCOMPARE(b.at("DATE_"), Json("2024-06-03T09:30:00.000"));
        QCOMPARE(b.at("GENEXP1"), Json("Şubeye"));
        QCOMPARE(b.at("GENEXP2"), Json(""));
        QCOMPARE(b.at("TRCODE"), Json(25));
        // The header carries the list's number, -99, as its PK_ID. The arguments did not set it,
        // so this is the default list.
        QCOMPARE(b.at("PK_ID"), Json(-99));
        QCOMPARE(b.at("CLIENTREF"), Json(501));
        QCOMPARE(b.at("TOTALDISCOUNTS"), Json(1.5));
        QCOMPARE(b.at("TOTALDISCOUNTED"), Json(98.5));
        QCOMPARE(b.at("TOTALVAT"), Json(19.7));
        QCOMPARE(b.at("GROSSTOTAL"), Json(100.0));
        QCOMPARE(b.at("TOTALADDTAX"), Json(0.25));
        // The grand total fills both NETTOTAL and TRNET, while TOPLAM goes to GROSSTOTAL and
        // ARA_TOPLAM to TOTALDISCOUNTED.
        QCOMPARE(b.at("NETTOTAL"), Json(118.45));
        QCOMPARE(b.at("TRNET"), Json(118.45));
        QCOMPARE(b.at("ADDDISCOUNTS"), Json(0.0));
        QCOMPARE(b.at("REPORTNET"), Json(0.0));
        QCOMPARE(b.at("IS_SYNC"), Json(1));
        QCOMPARE(b.at("M_TYPE"), Json(99));
        QCOMPARE(b.at("LOGICALREF"), Json(0));
        QCOMPARE(b.at("STATUS"), Json(2));
        QCOMPARE(b.at("SALESMANREF"), Json(701));
        QCOMPARE(b.at("GENEXCTYP"), Json(0));
        QCOMPARE(b.at("SPECODE"), Json("OK1"));
        QVERIFY(b.contains("GUID"));
        // The header is never stored; the lines sent are whole rows as stored.
        QCOMPARE(SunucuMakinesi::count("M_ORDER_FICHE"), 0);
        QCOMPARE(gidenSatirlar(r), (std::vector<qint64>{s1, s2}));
        // The second line's own amount, 5.0, shows that the order of the lines is kept and that
        // the amount comes from the stored row.
        QCOMPARE(liste[0].at("ORDER_DETAILS").at(1).at("AMOUNT"), Json(5.0));

        // Accepted: the transfer's lines go, a customer's line and other lists stay.
        QCOMPARE(satirlar(-99), (std::vector<qint64>{musterili}));
        QCOMPARE(satirlar(-1), (std::vector<qint64>{baska}));
        // An accepted transfer leaves no log row, and the whole run opens a single loading
        // overlay.
        QCOMPARE(SunucuMakinesi::count("M_LOG"), 0);
        QCOMPARE(dialogs->cagrilar("loading").size(), size_t(1));
    }

    void headerDefaults_data()
    {
        QTest::addColumn<Json>("cari");
        QTest::addColumn<Json>("clientRef");
        // A null here means that the customer argument is left unset. 0 and -1 also count as no
        // customer, so each of the three gives CLIENTREF 0, while 12 stays 12.
        QTest::newRow("no customer") << Json() << Json(0);
        QTest::newRow("customer 0") << Json{{"LOGICALREF", 0}} << Json(0);
        QTest::newRow("customer -1") << Json{{"LOGICALREF", -1}} << Json(0);
        QTest::newRow("customer 12") << Json{{"LOGICALREF", 12}} << Json(12);
    }
    void headerDefaults()
    {
        QFETCH(Json, cari);
        QFETCH(Json, clientRef);
        BllDepo::TransferArgs a;
        if (!cari.is_null())
            a.cariKart = cari;
        // No rights and no salesman stored: both 0.
        const Json b = BllDepo::transferBasligi(LINE_DETAILS(), a);
        // The header is built without the server, so this test needs no answer and no waiting.
        QCOMPARE(b.at("CLIENTREF"), clientRef);
        QCOMPARE(b.at("STATUS"), Json(0));
        QCOMPARE(b.at("SALESMANREF"), Json(0));
        QCOMPARE(b.at("SPECODE"), Json(""));
        QCOMPARE(b.at("GENEXP1"), Json(""));
        QCOMPARE(b.at("NETTOTAL"), Json(0.0));
        // Slip and document numbers are two different new ids.
        QVERIFY(!b.at("FICHENO").get<std::string>().empty());
        QVERIFY(b.at("FICHENO") != b.at("DOCODE"));
    }

    void refusedTransferKeepsTheLines_data()
    {
        QTest::addColumn<int>("tur");
        // The number picks the answer below: 0 is code 2, 1 is code 99 and 2 is a connection that
        // breaks without an answer.
        QTest::newRow("code 2") << 0;
        QTest::newRow("code 99") << 1;
        QTest::newRow("connection dropped") << 2;
    }
    void refusedTransferKeepsTheLines()
    {
        QFETCH(int, tur);
        const qint64 s1 = satirEkle(-99);
        if (tur == 0)
            m.sv->setDefault(kTransfer, SunucuMakinesi::zarf(2));
        else if (tur == 1)
            m.sv->setDefault(kTransfer, SunucuMakinesi::zarf(99));
        else
            m.sv->setDefault(kTransfer, RestReply::dropped());
        BllDepo bll;
        // Each kind of failure must come back as false, and the line must still be stored so that
        // the transfer can be sent again.
        QVERIFY(!bekle(bll.depoTransferi(1, 3, LINE_DETAILS())));
        QCOMPARE(satirlar(-99), (std::vector<qint64>{s1}));
    }

    void emptyListIsStillSentAndFillingSendsEveryLineOfItsList()
    {
        m.sv->setDefault(kTransfer, SunucuMakinesi::zarf(1));
        BllDepo bll;
        // An empty list is not stopped here. It goes out as a slip whose ORDER_DETAILS is an empty
        // array.
        QVERIFY(bekle(bll.depoTransferi(1, 3, LINE_DETAILS())));
        QCOMPARE(SunucuMakinesi::alanJson(m.sv->lastRequest(), "eklenecek_siparisler").at(0).at("ORDER_DETAILS"),
                 Json::array());

        // The types 11 and 50 differ from a transfer's 25, yet both lines are sent: the list
        // number and the missing customer choose the lines, not TRCODE.
        const qint64 a = satirEkle(-98, -1, 11);
        const qint64 b = satirEkle(-98, -1, 50);
        const qint64 transfer = satirEkle(-99);
        BllDepo::TransferArgs args;
        // Naming the list moves the whole run to -98: its lines are sent and deleted, and the line
        // under the default -99 stays.
        args.siparisID = -98;
        QVERIFY(bekle(bll.depoTransferi(7, 8, LINE_DETAILS(), args)));
        QCOMPARE(gidenSatirlar(m.sv->lastRequest()), (std::vector<qint64>{a, b}));
        QCOMPARE(satirlar(-98), std::vector<qint64>());
        QCOMPARE(satirlar(-99), (std::vector<qint64>{transfer}));
    }

    void lineAddedDuringTheRequestStaysAndASecondTapSendsNothing()
    {
        const qint64 s1 = satirEkle(-99);
        qint64 yeni = -1;
        BllDepo bll;
        BllDepo ikinci;
        // Starts as true, so the false checked below can only come from the refused call.
        bool ikinciSonuc = true;
        // The handler runs once the first call has already sent its lines, so the new line is in
        // the list but not in the request. The delay of 300 ms leaves time for the second call.
        m.sv->setHandler(kTransfer, [&](const RestRequest &) {
            yeni = satirEkle(-99);
            return SunucuMakinesi::zarf(1).after(300ms);
        });
        // The task is kept and not awaited yet. The request reaches the server all the same, which
        // the wait below relies on.
        auto ilk = bll.depoTransferi(1, 3, LINE_DETAILS());
        // The second tap comes while the first waits for the server.
        QVERIFY(m.sv->waitForRequests(1));
        // The second call goes through another BllDepo object, so what holds it back must be
        // shared between objects and not kept in one of them.
        ikinciSonuc = bekle(ikinci.depoTransferi(1, 3, LINE_DETAILS()));
        QVERIFY(bekle(std::move(ilk)));
        QVERIFY(!ikinciSonuc);
        QCOMPARE(m.sv->requestsTo(kTransfer).size(), 1);
        QVERIFY(yeni > s1);
        // The delete after success covers the lines that were sent, not the whole list, so the
        // line added meanwhile survives.
        QCOMPARE(satirlar(-99), (std::vector<qint64>{yeni}));
        // Another list may go meanwhile; and once done, the list can go again.
        const qint64 bekleyen = yeni;
        // The handler is still installed and writes a new id into yeni on this request too, which
        // is why the expected id was copied first.
        QVERIFY(bekle(bll.depoTransferi(1, 3, LINE_DETAILS())));
        QCOMPARE(gidenSatirlar(m.sv->lastRequest()), (std::vector<qint64>{bekleyen}));
    }

    void transferSlipList_data()
    {
        QTest::addColumn<Json>("filtre");
        QTest::addColumn<QStringList>("beklenen"); // tarih1, tarih2, aranan, kaynakDepo, hedefDepo
        // Warehouses may come as text or, in the next row, as numbers; both go out as text. The
        // dates "a" and "b" there show that dates are passed on as given.
        QTest::newRow("full filter") << Json{{"tarih1", "2024-06-01"}, {"tarih2", "2024-06-30"}, {"aranan", "TRF"},
                                             {"KAYNAK_DEPO", "0"}, {"HEDEF_DEPO", "3"}}
                                     << QStringList({"2024-06-01", "2024-06-30", "TRF", "0", "3"});
        QTest::newRow("warehouses as numbers") << Json{{"tarih1", "a"}, {"tarih2", "b"}, {"KAYNAK_DEPO", 1}, {"HEDEF_DEPO", 2}}
                                               << QStringList({"a", "b", "", "1", "2"});
        // Missing texts are sent empty, but a missing warehouse is sent as -1, because 0 would
        // name a real warehouse.
        QTest::newRow("nothing given") << Json::object() << QStringList({"", "", "", "-1", "-1"});
    }
    void transferSlipList()
    {
        QFETCH(Json, filtre);
        QFETCH(QStringList, beklenen);
        const Json fisler = Json::array({Json{{"LOGICALREF", 9}, {"FICHENO", "TRF-1"}, {"TRCODE", 25}}});
        // The slips lie under SonucJSON inside the answer, and the call must return exactly that
        // array.
        m.sv->setDefault(kListe, SunucuMakinesi::zarf(1, Json{{"SonucJSON", fisler}}));
        BllDepo bll;
        QCOMPARE(bekle(bll.depoTransferFisleri(filtre)), fisler);
        const RestRequest r = m.sv->lastRequest();
        // The whole list of fields and its order are fixed. The values below do not depend on the
        // filter: no salesman, no customer, type 25 as the text of an array, and the first 100
        // slips.
        QCOMPARE(r.fieldNames(), QStringList({"tarih1", "tarih2", "aranan", "slsman_ref", "belge_turu", "specode",
                                              "cari_id", "skip", "trCodeArray", "take", "kaynakDepo", "hedefDepo"}));
        QCOMPARE(QStringList({r.field("tarih1"), r.field("tarih2"), r.field("aranan"), r.field("kaynakDepo"),
                              r.field("hedefDepo")}),
                 beklenen);
        QCOMPARE(r.field("slsman_ref"), QStringLiteral("-1"));
        QCOMPARE(r.field("belge_turu"), QStringLiteral("0"));
        QCOMPARE(r.field("specode"), QString());
        QCOMPARE(r.field("cari_id"), QStringLiteral("-1"));
        QCOMPARE(r.field("skip"), QStringLiteral("0"));
        QCOMPARE(r.field("trCodeArray"), QStringLiteral("[25]"));
        QCOMPARE(r.field("take"), QStringLiteral("100"));
    }

    void transferSlipListWithoutAList()
    {
        m.sv->setDefault(kListe, SunucuMakinesi::zarf(99));
        BllDepo bll;
        // A failed answer gives an empty array and not null, so a caller can loop over it.
        QCOMPARE(bekle(bll.depoTransferFisleri(Json::object())), Json::array());
    }

    void usersWarehouses_data()
    {
        QTest::addColumn<Json>("yetkili");
        QTest::addColumn<Json>("kendi");
        QTest::addColumn<std::vector<qint64>>("beklenen");
        // Warehouse 3 is both in the list and the user's own, and appears once. The result follows
        // the stored order, so it is 3, 1 and not 1, 3.
        QTest::newRow("list and own") << Json("[1,3]") << Json(3) << std::vector<qint64>{3, 1};
        QTest::newRow("list, own 0") << Json("[5]") << Json(0) << std::vector<qint64>{0, 5};
        QTest::newRow("empty text: own only") << Json("") << Json(3) << std::vector<qint64>{3};
        // The rights may also be plain text with commas and spaces: "3, 5" with own 1 gives 3, 1,
        // 5 in stored order.
        QTest::newRow("comma-separated text") << Json("3, 5") << Json(1) << std::vector<qint64>{3, 1, 5};
        QTest::newRow("one number as text") << Json("1") << Json(3) << std::vector<qint64>{3, 1};
        // A JSON object is not read as a list, so its 5 is ignored and only the user's own
        // warehouse is left.
        QTest::newRow("a map: own only") << Json(R"({"NR":5})") << Json(1) << std::vector<qint64>{1};
        QTest::newRow("numbers as texts in the list") << Json(R"(["5", 1])") << Json(3) << std::vector<qint64>{3, 1, 5};
        QTest::newRow("a word in the text is skipped") << Json("1,x") << Json(0) << std::vector<qint64>{0, 1};
        // With no rights and no own warehouse the result is empty; it does not fall back to all
        // warehouses.
        QTest::newRow("neither") << Json("") << Json() << std::vector<qint64>{};
        QTest::newRow("list without own") << Json("[0,5]") << Json() << std::vector<qint64>{0, 5};
    }
    void usersWarehouses()
    {
        QFETCH(Json, yetkili);
        QFETCH(Json, kendi);
        QFETCH(std::vector<qint64>, beklenen);
        // Json() as the own warehouse makes kullanici drop the field, which covers the last two
        // rows of the data.
        QVERIFY(kullanici(Json{{"YETKILI_DEPOLAR", yetkili}}, kendi));
        BllDepo bll;
        std::vector<qint64> nrler;
        for (const Json &d : bll.yetkiliDepolariGetir())
            nrler.push_back(d.at("NR").get<qint64>());
        QCOMPARE(nrler, beklenen);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in this source
// file.
QEV_TEST_CLASS(DepoTest)
#include "depotest.moc"
