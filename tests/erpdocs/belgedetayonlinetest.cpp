#include "erpdocsfixture.h"

#include "business/bllyazici.h"
#include "classes/qevhttp.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlineback.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlinepage.h"
#include "pages/fatura_fis/faturafisdurumu.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "qevtestregistry.h"

#include <QLabel>
#include <QScopeGuard>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

const char *kSiparisSatirlari = "/api/Belge/LogoSiparisDetaylari";
const char *kFisSatirlari = "/api/Belge/LogoStokFisHareketleri";
const char *kGuncelle = "/api/Belge/LogoSiparisEkleGuncelle";

Json indirimler(std::initializer_list<Json> oranlar)
{
    Json l = Json::array();
    for (const Json &o : oranlar)
        l.push_back(Json{{"INDIRIM_ORANI", o}});
    return Json(l.dump());
}

// An ERP line of item 10 in unit 5 (the editor machine's item and unit).
Json erpSatiri(double miktar, double fiyat, double net, const Json &oranlar = indirimler({}), const Json &ek = Json::object())
{
    Json s{{"LINETYPE", 0},          {"IOCODE", 4},          {"STOCKREF", 10},       {"UOMREF", 5},
           {"USREF", 3},             {"CODE", "CAY.500"},    {"IS_DEFINITION", "Çay 500 g"}, {"LINEEXP", "not"},
           {"AMOUNT", miktar},       {"BIRIM_ADI", "ADET"},  {"UNIT_NAME", "AD"},    {"PRICE", fiyat},
           {"VAT", 18.0},            {"LINENET", net},       {"INDIRIM_SATIRLARI_JSON", oranlar},
           {"ITEM_GRPCODE", "ICECEK"}, {"ITEM_SPECODE", "CAY"}, {"ITEM_SPECODE2", "S2"}, {"DATE_", "2024-01-02 10:00:00.000"}};
    s.update(ek);
    return s;
}

Json erpSiparis()
{
    return Json{{"LOGICALREF", 9001}, {"CLIENTREF", 7},          {"CARIUNVAN", "Deniz Market"},
                {"CLCARD_DEFINITION", "DENIZ"}, {"DATE_", "2024-03-05 10:30:00.000"}, {"FICHENO", "SIP-77"},
                {"TRCODE", 1},        {"STATUS", 1},             {"SALESMANREF", 12},
                {"GROSSTOTAL", 300.0}, {"TOTALDISCOUNTS", 30.0}, {"TOTALVAT", 27.0}, {"NETTOTAL", 297.0}};
}

} // namespace

// The ERP document detail: the line fetch per module, what the table and totals show by
// the price right, the transfer approval, the print and the revision of an order through
// the document editor.
class BelgeDetayOnlineTest : public QObject
{
    Q_OBJECT
    ErpMachine m;
    std::vector<std::pair<qint64, YazdirArgs>> baskilar;

    BelgeDetayOnlinePage *ac(int modul, const Json &kayit, bool onay = false)
    {
        auto *p = new BelgeDetayOnlinePage(modul, kayit, onay);
        QSignalSpy yuklendi(p, &BelgeDetayOnlinePage::yuklendi);
        m.nav->push(p);
        yuklendi.wait(3000);
        return p;
    }
    void satirlarKoy(const char *yol, const Json &satirlar) { m.sunucu->setDefault(QString::fromLatin1(yol), zarf(1, satirlar)); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        baskilar.clear();
        BllYazici::setYazdirici([this](QObject *, qint64 id, YazdirArgs a) -> QCoro::Task<void> {
            baskilar.emplace_back(id, std::move(a));
            co_return;
        });
    }
    void cleanup()
    {
        BllYazici::setYazdirici({});
        m.kapat();
    }

    // Orders read their lines from the order call, the others from the slip call, both
    // with the reference in both fields; discount lines are never shown.
    void linesByModule_data()
    {
        QTest::addColumn<int>("modul");
        QTest::addColumn<QString>("yol");
        QTest::newRow("order") << 1 << kSiparisSatirlari;
        QTest::newRow("invoice") << 2 << kFisSatirlari;
        QTest::newRow("dispatch note") << 3 << kFisSatirlari;
    }
    void linesByModule()
    {
        QFETCH(int, modul);
        QFETCH(QString, yol);
        satirlarKoy(yol.toLatin1().constData(),
                    Json::array({erpSatiri(2, 100, 180), erpSatiri(0, 0, 20, indirimler({}), {{"LINETYPE", 2}})}));
        QVERIFY(QevSqlite::query("UPDATE M_CLCARD SET TAXNR = ?, CITY = ? WHERE LOGICALREF = 7", {Json("123"), Json("İzmir")}));
        BelgeDetayOnlinePage *p = ac(modul, erpSiparis());
        const RestRequest r = m.sunucu->requestsTo(yol).last();
        QCOMPARE(r.field(QStringLiteral("stok_fis_id")), QStringLiteral("9001"));
        QCOMPARE(r.field(QStringLiteral("orfiche_ref")), QStringLiteral("9001"));
        QCOMPARE(p->satirlar().size(), size_t(1));
        QCOMPARE(p->baslik()->text(), QStringLiteral("Deniz Market"));
        QCOMPARE(p->altBaslik()->text(), QStringLiteral("05.03.2024  |  SIP-77"));
        QCOMPARE(p->kayit()["TAXNR"], Json("123"));
        QCOMPARE(p->kayit()["CITY"], Json("İzmir"));
        QCOMPARE(bool(p->duzenleButonu()), modul == 1);
        QVERIFY(p->toplamlar());
        QCOMPARE(p->toplamlar()->findChild<QLabel *>(QStringLiteral("ara_toplam"))->text(),
                 QStringLiteral("<span style='color:grey'>%1 : </span>270,00").arg(Static::getLangData("ara_toplam")));
    }

    // A transfer shows its outgoing lines, "Fiş No", the two warehouses and no totals;
    // the approve button is there only when asked for.
    void transferShowsOutgoingLinesAndWarehouses()
    {
        satirlarKoy(kFisSatirlari, Json::array({erpSatiri(2, 100, 200, indirimler({}), {{"IOCODE", 3}}),
                                                erpSatiri(2, 100, 200, indirimler({}), {{"IOCODE", 2}})}));
        QVERIFY(ErpMachine::koy("M_WAREHOUSE", Json{{"NR", 0}, {"NAME", "Merkez"}}));
        QVERIFY(ErpMachine::koy("M_WAREHOUSE", Json{{"NR", 2}, {"NAME", "Araç"}}));
        Json fis{{"LOGICALREF", 55}, {"SOURCEINDEX", 0}, {"DESTINDEX", 2}, {"FICHENO", "TR-1"}, {"CARIUNVAN", "X"},
                 {"NETTOTAL", 10.0}};
        BelgeDetayOnlinePage *p = ac(4, fis, false);
        QVERIFY(ErpMachine::bekle([p] { return p->depolar()->text() == QStringLiteral("Merkez  -->  Araç"); }));
        QCOMPARE(p->satirlar().size(), size_t(1));
        QCOMPARE(p->satirlar()[0]["IOCODE"], Json(3));
        QCOMPARE(p->baslik()->text(), QStringLiteral("Fiş No"));
        QVERIFY(!p->toplamlar());
        QVERIFY(!p->onaylaButonu());
        QVERIFY(!p->duzenleButonu());
        QVERIFY(ac(4, fis, true)->onaylaButonu());
    }

    // Each part of the page is drawn once, when what it shows arrives: the heading row
    // stays from the opening, and the warehouses read again rename the tile without
    // making the line rows anew.
    void partsAreDrawnWhenTheirDataArrive()
    {
        satirlarKoy(kFisSatirlari, Json::array({erpSatiri(2, 100, 200, indirimler({}), {{"IOCODE", 3}})}));
        QVERIFY(ErpMachine::koy("M_WAREHOUSE", Json{{"NR", 0}, {"NAME", "Merkez"}}));
        auto *p = new BelgeDetayOnlinePage(4, Json{{"LOGICALREF", 55}, {"SOURCEINDEX", 0}, {"DESTINDEX", 2}});
        const QPointer<QLabel> baslik = p->findChild<QLabel *>(QStringLiteral("kolonBasligi"));
        QVERIFY(baslik);
        QSignalSpy yuklendi(p, &BelgeDetayOnlinePage::yuklendi);
        m.nav->push(p);
        QVERIFY(yuklendi.wait(3000));
        QCOMPARE(p->tabloMetinleri().size(), 2);
        QVERIFY(baslik);
        const QPointer<QLabel> hucre = p->findChild<QLabel *>(QStringLiteral("hucre"));
        QVERIFY(hucre);
        QVERIFY(ErpMachine::koy("M_WAREHOUSE", Json{{"NR", 2}, {"NAME", "Araç"}}));
        p->depolariGetir();
        QCOMPARE(p->depolar()->text(), QStringLiteral("Merkez  -->  Araç"));
        QVERIFY(hucre);
        QVERIFY(baslik);
        QCOMPARE(p->findChildren<QLabel *>(QStringLiteral("kolonBasligi")).size(), 5);
    }

    // Approval: code 1 closes the page; anything else leaves it open under a red notice.
    void transferApproval()
    {
        satirlarKoy(kFisSatirlari, Json::array());
        m.sunucu->enqueue(QStringLiteral("/api/Belge/DepoTransferFisiOnayla"), zarf(2));
        m.sunucu->enqueue(QStringLiteral("/api/Belge/DepoTransferFisiOnayla"), zarf(1));
        QPointer<BelgeDetayOnlinePage> p = ac(4, Json{{"LOGICALREF", 55}}, true);
        QTest::mouseClick(p->onaylaButonu(), Qt::LeftButton);
        QVERIFY(ErpMachine::bekle([this] { return !m.cagrilar("snackBar").empty(); }));
        const auto n = m.cagrilar("snackBar").back();
        QCOMPARE(n.baslik + "/" + n.metin, QStringLiteral("Uyarı/Bir hata oluştu"));
        QCOMPARE(n.sure, 2000);
        QCOMPARE(n.renk, std::optional<quint32>(0xFFF44336u));
        QCOMPARE(m.nav->topPage(), p.data());
        QTest::mouseClick(p->onaylaButonu(), Qt::LeftButton);
        QVERIFY(ErpMachine::bekle([&] { return m.nav->topPage() != p.data(); }));
        QCOMPARE(m.sunucu->requestsTo(QStringLiteral("/api/Belge/DepoTransferFisiOnayla")).last().field(QStringLiteral("stficheRef")),
                 QStringLiteral("55"));
    }

    // Unit price (without VAT first), discount percentage and amount; without the price
    // right both the price and the amount show 0 (the amount over the quantity would give
    // the price back), the discount stays.
    void cellsByPriceRight_data()
    {
        QTest::addColumn<Json>("satir");
        QTest::addColumn<bool>("fiyatGor");
        QTest::addColumn<QStringList>("hucreler");
        QTest::newRow("price without VAT, 10%") << erpSatiri(2, 118, 180, indirimler({}), {{"KDV_HARIC_PRICE", 100.0}}) << true
                                                << QStringList{"2,00  ADET", "100,00", "10%", "180,00"};
        QTest::newRow("truncated") << erpSatiri(3, 10, 20) << true << QStringList{"3,00  ADET", "10,00", "33%", "20,00"};
        QTest::newRow("zero gross") << erpSatiri(0, 10, 0, indirimler({}), {{"BIRIM_ADI", nullptr}}) << true
                                    << QStringList{"0,00  AD", "10,00", "0%", "0,00"};
        QTest::newRow("no price right") << erpSatiri(2, 100, 180) << false << QStringList{"2,00  ADET", "0,00", "10%", "0,00"};
    }
    void cellsByPriceRight()
    {
        QFETCH(Json, satir);
        QFETCH(bool, fiyatGor);
        QFETCH(QStringList, hucreler);
        QVERIFY(LocalDocsMachine::haklar(fiyatGor, true));
        satirlarKoy(kFisSatirlari, Json::array({satir}));
        BelgeDetayOnlinePage *p = ac(2, erpSiparis());
        const QList<QStringList> t = p->tabloMetinleri();
        QCOMPARE(t.size(), 2);
        QCOMPARE(t[0].size(), 5);
        QCOMPARE(t[1][0], QStringLiteral("CAY.500\nÇay 500 g"));
        QCOMPARE(t[1].mid(1), hucreler);
        QCOMPARE(bool(p->toplamlar()), fiyatGor);
    }

    // A reply without a list leaves the table empty and the record unchanged.
    void replyWithoutListChangesNothing()
    {
        m.sunucu->setDefault(QString::fromLatin1(kFisSatirlari), zarf(1, Json::object()));
        QVERIFY(QevSqlite::query("UPDATE M_CLCARD SET TAXNR = ? WHERE LOGICALREF = 7", {Json("123")}));
        BelgeDetayOnlinePage *p = ac(3, erpSiparis());
        QVERIFY(p->satirlar().empty());
        QVERIFY(!p->kayit().contains("TAXNR"));
        QCOMPARE(p->tabloMetinleri().size(), 1);
    }

    // Print: the record with its customer name, one DISCOUNTk per discount entry (an
    // unreadable rate 0), no discount line, id -1.
    void printSetsOneDiscountPerEntry()
    {
        const Json sekiz = indirimler({"5", 4, 3, 2, 1, 1.5, "x", 7});
        satirlarKoy(kSiparisSatirlari, Json::array({erpSatiri(1, 100, 80, sekiz, {{"UNIT_NAME", nullptr}}),
                                                    erpSatiri(0, 0, 5, indirimler({}), {{"LINETYPE", 2}})}));
        BelgeDetayOnlinePage *p = ac(1, erpSiparis());
        QTest::mouseClick(p->yazdirButonu(), Qt::LeftButton);
        QVERIFY(ErpMachine::bekle([this] { return !baskilar.empty(); }));
        const auto &[id, a] = baskilar.front();
        QCOMPARE(id, qint64(-1));
        QCOMPARE(a.belgeTur, 1);
        QCOMPARE(a.islemTuru, 1);
        QCOMPARE((*a.fis)["CLCARD_DEFINITION"], Json("Deniz Market"));
        QCOMPARE(a.fisDetaylari->size(), size_t(1));
        const Json &l = (*a.fisDetaylari)[0];
        const double beklenen[] = {5, 4, 3, 2, 1, 1.5, 0, 7};
        for (int k = 1; k <= 8; ++k)
            QCOMPARE(l["DISCOUNT" + std::to_string(k)].get<double>(), beklenen[k - 1]);
        QVERIFY(!l.contains("DISCOUNT9"));
        QCOMPARE(l["STOCK_NAME"], Json("Çay 500 g"));
        QCOMPARE(l["STOCK_CODE"], Json("CAY.500"));
        QCOMPARE(l["UNITLINE_NAME"], Json(""));
        // Without entries the first three are 0.
        const Json bos = BelgeDetayOnlineBack::yazdirmaSatirlari({erpSatiri(1, 1, 1, Json())})[0];
        QCOMPARE(bos["DISCOUNT3"], Json(0));
        QVERIFY(!bos.contains("DISCOUNT4"));
    }

    // The working line made of an ERP line: the fields the editor needs, the first six
    // discount rates (an unreadable one 0), a new GUID, the reference of the working list.
    void workingLineFromAnErpLine()
    {
        const Json l = *BelgeDetayOnlineBack::calismaSatiri(
            erpSatiri(2, 100, 150, indirimler({"5", 4, "x", 2, 1, 1.5, 7, 9}), {{"ITEM_SPECODE5", "S5"}}));
        QCOMPARE(l["ORDFICHEREF"], Json(-1));
        QCOMPARE(l["TPRICE"], Json(100.0));
        QCOMPARE(l["STOCK_NAME"], Json("Çay 500 g"));
        QCOMPARE(l["UNITLINE_NAME"], Json("ADET"));
        QCOMPARE(l["STOCK_CODE"], Json("CAY.500"));
        QCOMPARE(l["STOCK_GROUP_CODE"], Json("ICECEK"));
        QCOMPARE(l["STOCK_SPECODE"], Json("CAY"));
        QCOMPARE(l["STOCK_SPECODE2"], Json("S2"));
        QCOMPARE(l["STOCK_SPECODE5"], Json("S5"));
        const double beklenen[] = {5, 4, 0, 2, 1, 1.5};
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(l["DISCOUNT" + std::to_string(k)], Json(beklenen[k - 1]));
        QCOMPARE(l["ARA_SATIS_ID"], Json(-1));
        QCOMPARE(l["TUP_SAYIM_YENI_CARI"], Json(-1));
        QCOMPARE(l["SERILOT_GIREN_MIKTAR"], Json(0.0));
        QCOMPARE(l["TRACK_TYPE"], Json(0));
        QCOMPARE(l["TUP_BARKOD"], Json(""));
        QVERIFY(l["GUID"].is_string() && !l["GUID"].get<std::string>().empty());
        QCOMPARE(l["DATE_"].get<std::string>().substr(0, 10), toStd(QDate::currentDate().toString(Qt::ISODate)));
        // A service line without an item gets item 0; a line the model cannot take is refused.
        QCOMPARE((*BelgeDetayOnlineBack::calismaSatiri(erpSatiri(1, 1, 1, Json(), {{"LINETYPE", 4}, {"STOCKREF", nullptr}})))["STOCKREF"],
                 Json(0));
        QCOMPARE((*BelgeDetayOnlineBack::calismaSatiri(erpSatiri(1, 1, 1, Json())))["DISCOUNT1"], Json(0.0));
        QVERIFY(!BelgeDetayOnlineBack::calismaSatiri(erpSatiri(1, 1, 1, Json(), {{"STOCKREF", "on"}})));
    }

    // Revising: a customer not stored here is told so and nothing is written.
    void reviseWithoutLocalCustomer()
    {
        satirlarKoy(kSiparisSatirlari, Json::array({erpSatiri(2, 100, 200)}));
        Json k = erpSiparis();
        k["CLIENTREF"] = 404;
        BelgeDetayOnlinePage *p = ac(1, k);
        QTest::mouseClick(p->duzenleButonu(), Qt::LeftButton);
        QVERIFY(ErpMachine::bekle([this] { return !m.cagrilar("alert").empty(); }));
        QCOMPARE(m.cagrilar("alert").front().metin, QStringLiteral("Cari bilgisi lokal veritabanında bulunamadı."));
        QCOMPARE(m.cagrilar("alert").front().butonlar, QStringList{"tamam"});
        QVERIFY(LocalDocsMachine::satirlar().empty());
    }

    // Revising: the lines become the customer's working lines and the editor opens on
    // them as an order with the order's reference. Saved, the old order is rejected with
    // the reason asked and the upload runs; either way no working line is left.
    void reviseOpensTheEditorAndRejectsTheOldOrder_data()
    {
        QTest::addColumn<bool>("kaydedildi");
        QTest::newRow("saved") << true;
        QTest::newRow("left") << false;
    }
    void reviseOpensTheEditorAndRejectsTheOldOrder()
    {
        QFETCH(bool, kaydedildi);
        m.sunucu->setDefault(QString::fromLatin1(kGuncelle), zarf(1));
        satirlarKoy(kSiparisSatirlari, Json::array({erpSatiri(2, 100, 180, indirimler({10})),
                                                    erpSatiri(0, 0, 20, indirimler({}), {{"LINETYPE", 2}})}));
        Json k = erpSiparis();
        k["TRCODE"] = 2;
        BelgeDetayOnlinePage *p = ac(1, k);
        QTest::mouseClick(p->duzenleButonu(), Qt::LeftButton);
        FaturaFisIslemleriPage *editor = nullptr;
        QVERIFY(ErpMachine::bekle([&] { return (editor = qobject_cast<FaturaFisIslemleriPage *>(m.nav->topPage())); }));
        QCOMPARE(editor->durum()->belgeTuru, 1);
        QCOMPARE(editor->durum()->yon, 2);
        QCOMPARE(editor->durum()->erpRef, std::optional<qint64>(9001));
        const Rows calisma = calismaSatirlari();
        QCOMPARE(calisma.size(), size_t(1));
        QCOMPARE(calisma[0]["DISCOUNT1"], Json(10.0));
        QCOMPARE(calisma[0]["AMOUNT"], Json(2.0));

        // What the editor stores is held back from any upload until the old order is rejected.
        std::optional<qint64> yeni;
        QVERIFY(editor->durum()->belgeBekletilsin);
        if (kaydedildi) {
            // Stored as the editor's save stores it, held.
            yeni = LocalDocsMachine::baslikKoy(1, 3, "REV-1");
            Q_EMIT editor->durum()->belgeKaydedildi(*yeni);
            QCOMPARE(LocalDocsMachine::kayitliBaslik(*yeni)["IS_SYNC"], Json(3));
        }
        m.dialogs->cevapla(Json("Yeni sürüm"));
        m.nav->pop(kaydedildi ? Json{{"islem", 1}} : Json());
        QVERIFY(ErpMachine::bekle([this] { return m.nav->topPage() && qobject_cast<BelgeDetayOnlinePage *>(m.nav->topPage()); }));
        if (kaydedildi) {
            QVERIFY(ErpMachine::bekle([this] { return !QevLocalStorage().getLocalStorage(QStringLiteral("SonSenkronZamani")).isEmpty(); }));
            const RestRequest r = m.sunucu->requestsTo(QString::fromLatin1(kGuncelle)).last();
            QCOMPARE(r.field(QStringLiteral("onay_ret_aciklama")), QStringLiteral("Yeni sürüm"));
            QCOMPARE(Json::parse(toStd(r.field(QStringLiteral("logo_siparis_json"))))["STATUS"], Json(2));
            // Let go once the rejection was taken: the upload sends it.
            QVERIFY(ErpMachine::bekle([this] {
                const auto y = m.istekler("/api/Belge/SiparisKaydet");
                return !y.isEmpty() && y.last().body.contains("REV-1");
            }));
            // The order is done with on this page: it cannot be revised a second time.
            QVERIFY(ErpMachine::bekle([p] { return !p->duzenleButonu()->isEnabled(); }));
        } else {
            QTest::qWait(100);
            QVERIFY(m.sunucu->requestsTo(QString::fromLatin1(kGuncelle)).isEmpty());
        }
        QVERIFY(ErpMachine::bekle([] { return calismaSatirlari().empty(); }));
    }

    // The new version goes up only once the old order is rejected: a rejection the
    // server refuses, that cannot reach it or gets no answer in time, or a reason
    // question closed unanswered, leaves what the editor stored unsent, and the user is
    // told so.
    void reviseKeepsTheNewVersionWhileTheOldOrderStands_data()
    {
        QTest::addColumn<bool>("sebepVerildi");
        QTest::addColumn<int>("ret"); // 0 refused, 1 connection dropped, 2 no answer in time
        QTest::newRow("rejection refused") << true << 0;
        QTest::newRow("rejection failed") << true << 1;
        QTest::newRow("rejection timed out") << true << 2;
        QTest::newRow("reason question closed") << false << 0;
    }
    void reviseKeepsTheNewVersionWhileTheOldOrderStands()
    {
        QFETCH(bool, sebepVerildi);
        QFETCH(int, ret);
        const int oncekiSure = QevHttp::aktarimZamanAsimi();
        QevHttp::setAktarimZamanAsimi(400);
        auto sureGeri = qScopeGuard([oncekiSure] { QevHttp::setAktarimZamanAsimi(oncekiSure); });
        if (ret == 0)
            m.sunucu->setDefault(QString::fromLatin1(kGuncelle), zarf(0));
        else if (ret == 1)
            m.sunucu->setDefault(QString::fromLatin1(kGuncelle), RestReply::dropped());
        else
            m.sunucu->setDefault(QString::fromLatin1(kGuncelle), zarf(1).after(std::chrono::milliseconds(3000)));
        satirlarKoy(kSiparisSatirlari, Json::array({erpSatiri(2, 100, 180)}));
        BelgeDetayOnlinePage *p = ac(1, erpSiparis());
        QTest::mouseClick(p->duzenleButonu(), Qt::LeftButton);
        QVERIFY(ErpMachine::bekle([this] { return qobject_cast<FaturaFisIslemleriPage *>(m.nav->topPage()); }));
        // What the editor stored as the order's new version, and a document of another
        // customer waiting beside it.
        const qint64 yeni = LocalDocsMachine::baslikKoy(1, 3, "REV-1"); // held, as the save stores it
        const qint64 baska = LocalDocsMachine::baslikKoy(1, 0, "BASKA-1");
        Q_EMIT qobject_cast<FaturaFisIslemleriPage *>(m.nav->topPage())->durum()->belgeKaydedildi(yeni);
        if (sebepVerildi)
            m.dialogs->cevapla(Json("Yeni sürüm"));
        // Closed by its back button after storing: stored all the same.
        m.nav->pop(Json());
        const QString mesaj = Static::getLangData("revize_siparis_gonderilmedi");
        QVERIFY(ErpMachine::bekle([&] {
            const auto u = m.cagrilar("alert");
            return !u.empty() && u.back().metin == mesaj;
        }));
        QCOMPARE(m.istekler(kGuncelle).isEmpty(), !sebepVerildi);
        QTest::qWait(100);
        QVERIFY(m.istekler("/api/Belge/SiparisKaydet").isEmpty());
        QVERIFY(QevLocalStorage().getLocalStorage(QStringLiteral("SonSenkronZamani")).isEmpty());
        // Held back from every later upload, the other document not.
        QCOMPARE(LocalDocsMachine::kayitliBaslik(yeni)["IS_SYNC"], Json(3));
        QCOMPARE(LocalDocsMachine::kayitliBaslik(baska)["IS_SYNC"], Json(0));
        QVERIFY(ErpMachine::bekle([] { return calismaSatirlari().empty(); }));
    }

    // A customer with a document in the making is asked first; "no" keeps its lines and
    // opens nothing. "Yes" with a line the document model cannot take keeps them too:
    // the lines are written all or none, and the generic failure is shown.
    void reviseKeepsUnfinishedLines_data()
    {
        QTest::addColumn<bool>("evet");
        QTest::addColumn<Json>("satirlar");
        QTest::newRow("no") << false << Json::array({erpSatiri(2, 100, 200)});
        QTest::newRow("yes, a line unreadable")
            << true << Json::array({erpSatiri(2, 100, 200), erpSatiri(1, 1, 1, Json(), {{"STOCKREF", "on"}})});
    }
    void reviseKeepsUnfinishedLines()
    {
        QFETCH(bool, evet);
        QFETCH(Json, satirlar);
        satirlarKoy(kSiparisSatirlari, satirlar);
        const qint64 eski = DocBackMachine::satirKoy(Json{{"AMOUNT", 5.0}});
        BelgeDetayOnlinePage *p = ac(1, erpSiparis());
        m.dialogs->cevapla(evet);
        QTest::mouseClick(p->duzenleButonu(), Qt::LeftButton);
        QVERIFY(ErpMachine::bekle([&] { return m.cagrilar("alert").size() == (evet ? 2u : 1u); }));
        QCOMPARE(m.cagrilar("alert").front().metin, Static::getLangData("cariye_ait_tamamlanmamis_belge_silinecek"));
        QCOMPARE(m.cagrilar("alert").front().butonlar, (QStringList{"evet", "hayir"}));
        if (evet)
            QCOMPARE(m.cagrilar("alert").back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QTest::qWait(50);
        QCOMPARE(m.nav->topPage(), p);
        const Rows kalan = calismaSatirlari();
        QCOMPARE(kalan.size(), size_t(1));
        QCOMPARE(kalan[0]["PK_ID"], Json(eski));
    }
};

QEV_TEST_CLASS(BelgeDetayOnlineTest)
#include "belgedetayonlinetest.moc"
