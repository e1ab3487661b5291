/*
 * Exercises the ERP tab of the document lists through real pages, with canned replies in place of
 * the server's data. A test first sets the reply and, where it matters, the rights and the user,
 * then opens a page with ac, because opening already sends the first request. After that it reads
 * either the requests the double recorded or the row widgets the tab built. Further fetches are
 * started by Enter in the search bar or by a direct call, and yuklendi marks their end. What the
 * page returns on closing arrives in sonuc.
 */
#include "erpdocsfixture.h"

#include "classes/qevsatirdeposu.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlinepage.h"
#include "pages/belge_islemleri/belge_listesi/belgelistesierpsekmesi.h"
#include "pages/belge_islemleri/belge_listesi/belgelistesipage.h"
#include "qevtestregistry.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Module 1 uses this path, modules 2 and 3 the one below. Both serve twice: to set the reply and
// to look up the requests that came in.
const char *kSiparisler = "/api/Belge/LogoSiparisListesi";
const char *kFisler = "/api/Belge/LogoStokFisListesi";

// Builds a complete row from its reference, which also gives the number: erpRow(2) has LOGICALREF
// 2 and FICHENO "F-2". Tests state only the fields that differ, in ek.
Json erpRow(qint64 ref, const Json &ek = Json::object())
{
    Json r{{"LOGICALREF", ref},        {"CARIUNVAN", "Deniz Market"}, {"DATE_", "2024-05-06 10:30:00.000"},
           {"FICHENO", "F-" + std::to_string(ref)}, {"SLSMAN_DEFINITION", "Ahmet"}, {"STATUS", 4},
           {"BILLED", 0},              {"NETTOTAL", 1180.5},         {"TRCURR", 0},      {"TRNET", 1180.5}};
    // update overwrites existing keys and adds new ones. A nullptr in ek leaves the key in place
    // with a null value, which is how the tests make a field empty.
    r.update(ek);
    return r;
}

} // namespace

// The "Logo Erp" tab of the document lists against the REST double: the request of each
// module, whose documents are asked for, the rows as drawn, opening and picking rows, a
// failed reply and a reply that comes too late.
class ErpSekmesiTest : public QObject
{
    Q_OBJECT
    ErpMachine m;
    // Stays "acik" while the page is open and takes the page's result once the push completes. It
    // is shared with the waiting coroutine, which can still be suspended after ac has returned.
    std::shared_ptr<Json> sonuc;

    BelgeListesiPage *ac(BelgeListesiArgumanlari a)
    {
        auto *p = new BelgeListesiPage(a);
        sonuc = std::make_shared<Json>("acik");
        // Navigator, page and result are parameters, not captures: a coroutine copies its
        // parameters into its frame, while captures would die with this temporary lambda at the
        // end of the statement. The task is not awaited, so ac goes on while the page is open.
        [](QwNavigator *n, QWidget *w, std::shared_ptr<Json> s) -> QCoro::Task<void> {
            *s = co_await n->push(w);
        }(m.nav.get(), p, sonuc);
        QSignalSpy yuklendi(p->erpSekmesi(), &BelgeListesiErpSekmesi::yuklendi);
        yuklendi.wait(3000);
        return p;
    }
    // Opens straight on the ERP tab and leaves the dates unset, as the menu does. tur chooses
    // between plain viewing, "tekliSecim" for one row and "cokluSecim" for several.
    BelgeListesiPage *ac(int modul, const QString &tur = QStringLiteral("standart"))
    {
        BelgeListesiArgumanlari a;
        a.modul = modul;
        a.ilkSekme = 1;
        a.sayfaTuru = tur;
        return ac(a);
    }
    // Call it directly after starting a fetch, with no event processing in between: the spy sees
    // only signals emitted from here on. False means that none came within 3 seconds.
    static bool yeniden(BelgeListesiErpSekmesi *e)
    {
        QSignalSpy yuklendi(e, &BelgeListesiErpSekmesi::yuklendi);
        return yuklendi.wait(3000);
    }
    // Collects the texts in the order of the child labels, so comparisons check the order too.
    // Empty labels are skipped; a row without a salesman simply has one entry less.
    static QStringList metinler(QWidget *satir)
    {
        QStringList l;
        for (QLabel *x : satir->findChildren<QLabel *>())
            if (!x->text().isEmpty())
                l << x->text();
        return l;
    }
    // Sets the standing reply of a path, which answers each later fetch until another call
    // replaces it.
    void liste(const char *yol, const Json &rows) { m.sunucu->setDefault(QString::fromLatin1(yol), zarf(1, rows)); }

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row too, so rights, user and replies set for
    // one row do not reach the next.
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // Orders go to the order list, the others to the slip list, with the fields in their
    // order; the days are the screen's, written to the millisecond.
    void requestByModule_data()
    {
        QTest::addColumn<int>("modul");
        QTest::addColumn<QString>("yol");
        QTest::addColumn<QString>("belgeTuru");
        QTest::addColumn<QString>("kodlar");
        QTest::newRow("orders") << 1 << kSiparisler << "0" << "[]";
        // Invoices and dispatch notes share path and codes; only belge_turu, 1 or 0, tells them
        // apart.
        QTest::newRow("invoices") << 2 << kFisler << "1" << "[1,2,3,4,5,6,7,8,9,10]";
        QTest::newRow("dispatch notes") << 3 << kFisler << "0" << "[1,2,3,4,5,6,7,8,9,10]";
    }
    void requestByModule()
    {
        QFETCH(int, modul);
        QFETCH(QString, yol);
        QFETCH(QString, belgeTuru);
        QFETCH(QString, kodlar);
        liste(yol.toLatin1().constData(), Json::array());
        BelgeListesiArgumanlari a;
        a.modul = modul;
        a.tarih1 = QDateTime(QDate(2024, 5, 6), QTime(0, 0));
        // The uneven time shows that the end is sent as given, milliseconds included, and is not
        // widened to the end of the day.
        a.tarih2 = QDateTime(QDate(2024, 5, 7), QTime(14, 3, 12, 123));
        BelgeListesiPage *p = ac(a);
        // Enter starts a second fetch, the one that carries the search text, so the last request
        // is checked below. The Turkish letter and the space must come through the form encoding
        // unchanged.
        p->aranan()->setText(QStringLiteral("Ç ay"));
        QTest::keyClick(p->erpSekmesi()->aramaCubugu()->findChild<QLineEdit *>(), Qt::Key_Return);
        QVERIFY(yeniden(p->erpSekmesi()));
        const RestRequest r = m.sunucu->requestsTo(yol).last();
        // Comparing the whole list fixes the order of the fields as well as their names; adding or
        // moving one in the request breaks this.
        QCOMPARE(r.fieldNames(), (QStringList{"tarih1", "tarih2", "aranan", "slsman_ref", "belge_turu", "specode", "cari_id",
                                              "skip", "take", "trCodeArray", "status"}));
        QCOMPARE(r.field(QStringLiteral("tarih1")), QStringLiteral("2024-05-06 00:00:00.000"));
        QCOMPARE(r.field(QStringLiteral("tarih2")), QStringLiteral("2024-05-07 14:03:12.123"));
        QCOMPARE(r.field(QStringLiteral("aranan")), QStringLiteral("Ç ay"));
        QCOMPARE(r.field(QStringLiteral("belge_turu")), belgeTuru);
        QCOMPARE(r.field(QStringLiteral("specode")), QString());
        QCOMPARE(r.field(QStringLiteral("cari_id")), QStringLiteral("-1"));
        QCOMPARE(r.field(QStringLiteral("skip")), QStringLiteral("-1"));
        QCOMPARE(r.field(QStringLiteral("take")), QStringLiteral("100"));
        QCOMPARE(r.field(QStringLiteral("trCodeArray")), kodlar);
        QCOMPARE(r.field(QStringLiteral("status")), QStringLiteral("-1"));
    }

    // Opened from the menu, both days are now.
    void menuOpeningAsksForNow()
    {
        liste(kSiparisler, Json::array());
        ac(1);
        const RestRequest r = m.sunucu->requestsTo(QString::fromLatin1(kSiparisler)).first();
        for (const char *alan : {"tarih1", "tarih2"}) {
            // The format is 23 characters long, so the text is cut to that length before parsing.
            const QDateTime t = QDateTime::fromString(r.field(QString::fromLatin1(alan)).left(23),
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            QVERIFY(t.isValid());
            QVERIFY(qAbs(t.secsTo(QDateTime::currentDateTime())) < 60);
        }
    }

    // Whose documents: everyone's with the module's see-all right, else the screen's
    // salesman, else the user's own (-1 when he has none).
    void salesmanReference_data()
    {
        QTest::addColumn<int>("modul");
        QTest::addColumn<QString>("hak");
        QTest::addColumn<Json>("arguman");
        QTest::addColumn<Json>("kullanicininki");
        QTest::addColumn<QString>("beklenen");
        // A null arguman leaves saticiRef unset and a null kullanicininki means a user without a
        // reference. Read as precedence: 55 beats 12 in "argument", but the see-all right beats 55
        // and gives -1. In the last row the orders' right does nothing for module 3, so the user's
        // own 12 is sent.
        QTest::newRow("own") << 1 << "" << Json() << Json(12) << "12";
        QTest::newRow("argument") << 3 << "" << Json(55) << Json(12) << "55";
        QTest::newRow("none") << 2 << "" << Json() << Json() << "-1";
        QTest::newRow("see all orders") << 1 << "TUM_SIPARISLERI_GOREBILSIN" << Json(55) << Json(12) << "-1";
        QTest::newRow("see all invoices") << 2 << "TUM_FATURALARI_GOREBILSIN" << Json() << Json(12) << "-1";
        QTest::newRow("see all dispatch notes") << 3 << "TUM_IRSALIYELERI_GOREBILSIN" << Json() << Json(12) << "-1";
        QTest::newRow("another module's right") << 3 << "TUM_SIPARISLERI_GOREBILSIN" << Json() << Json(12) << "12";
    }
    void salesmanReference()
    {
        QFETCH(int, modul);
        QFETCH(QString, hak);
        QFETCH(Json, arguman);
        QFETCH(Json, kullanicininki);
        QFETCH(QString, beklenen);
        Json haklar{{"BELGE_FIYAT_GOR", 1}};
        if (!hak.isEmpty())
            haklar[toStd(hak)] = 1;
        QVERIFY(LocalDocsMachine::kullanici(3, Json{{"BELGE_YETKI", haklar}}));
        Json u{{"ID", 4}, {"AUTH_ID", 3}};
        // Without a reference the key is left out altogether, not stored as null.
        if (!kullanicininki.is_null())
            u["CLIENT_SLSMAN_REF"] = kullanicininki;
        QVERIFY(runTask(QevLocalStorage().setLocalStorageString("personel", toQString(u.dump()))));
        const char *yol = modul == 1 ? kSiparisler : kFisler;
        liste(yol, Json::array());
        BelgeListesiArgumanlari a;
        a.modul = modul;
        if (!arguman.is_null())
            a.saticiRef = arguman.get<qint64>();
        ac(a);
        QCOMPARE(m.sunucu->requestsTo(QString::fromLatin1(yol)).last().field(QStringLiteral("slsman_ref")), beklenen);
    }

    // What a row shows: the order's salesman and status name (empty for an unknown
    // status), a dispatch note's invoicing, the amount with its currency line.
    void rowContent_data()
    {
        QTest::addColumn<int>("modul");
        QTest::addColumn<Json>("row");
        QTest::addColumn<QStringList>("beklenenler");
        const QString tl = QStringLiteral("1.180,50");
        QTest::newRow("order") << 1 << erpRow(1)
                               << QStringList{"Deniz Market", "06.05.2024 | F-1", "Ahmet",
                                              "Durum : sevkedilebilir", tl};
        // STATUS 3 has no name here, so the bare "Durum : " remains, and the null salesman drops
        // out of the list.
        QTest::newRow("unknown status") << 1 << erpRow(1, {{"STATUS", 3}, {"SLSMAN_DEFINITION", nullptr}})
                                        << QStringList{"Deniz Market", "06.05.2024 | F-1", "Durum : ", tl};
        // With CARIUNVAN null the customer's name comes from CLCARD_DEFINITION. The row still has
        // a salesman, yet modules 2 and 3 do not show him.
        QTest::newRow("not invoiced") << 3 << erpRow(2, {{"CARIUNVAN", nullptr}, {"CLCARD_DEFINITION", "DENIZ"}})
                                      << QStringList{"DENIZ", "06.05.2024 | F-2", "Durum : faturalandirilmamis", tl};
        // A null BILLED counts as invoiced; only the 0 of the row above gives the other text.
        // GENEXP4 stands in for the null FICHENO.
        QTest::newRow("billed missing") << 3 << erpRow(2, {{"BILLED", nullptr}, {"FICHENO", nullptr}, {"GENEXP4", "G4"}})
                                        << QStringList{"Deniz Market", "06.05.2024 | G4", "Durum : faturalandirilmis", tl};
        // TRCURR 1 adds a second line to the same label, from TRNET and the currency's symbol:
        // 36.25 becomes "$ 36,25". Module 2 has no status line.
        QTest::newRow("invoice in dollars") << 2 << erpRow(3, {{"TRCURR", 1}, {"TRNET", 36.25}})
                                            << QStringList{"Deniz Market", "06.05.2024 | F-3", tl + "\n$ 36,25"};
    }
    void rowContent()
    {
        QFETCH(int, modul);
        QFETCH(Json, row);
        QFETCH(QStringList, beklenenler);
        // DovizTipi 1 is what TRCURR 1 in the dollar row refers to; it has to be stored before the
        // page draws its rows.
        QVERIFY(ErpMachine::koy("M_CURRENCY_TYPE", Json{{"DovizTipi", 1}, {"DovizSimge", "$"}}));
        liste(modul == 1 ? kSiparisler : kFisler, Json::array({row}));
        BelgeListesiPage *p = ac(modul);
        QCOMPARE(p->erpSekmesi()->satirWidgetlari().size(), 1);
        QStringList beklenen;
        // "Durum : " is 8 characters long. A longer text has its key from position 8 on, such as
        // "sevkedilebilir", replaced by the translation; the bare prefix stays as it is.
        for (const QString &t : beklenenler)
            // A status names its translation key.
            beklenen << (t.startsWith(QLatin1String("Durum : ")) && t.size() > 8
                             ? QStringLiteral("Durum : ") + Static::getLangData(t.mid(8).toLatin1().constData())
                             : t);
        QCOMPARE(metinler(p->erpSekmesi()->satirWidgetlari().front()), beklenen);
    }

    // Without the price right no amount is shown.
    void noAmountWithoutPriceRight()
    {
        // init opened the machine with the price right, so it is withdrawn here, before the page
        // is built.
        QVERIFY(LocalDocsMachine::haklar(false, true));
        liste(kSiparisler, Json::array({erpRow(1)}));
        BelgeListesiPage *p = ac(1);
        QVERIFY(!p->erpSekmesi()->satirWidgetlari().front()->findChild<QLabel *>(QStringLiteral("tutar")));
    }

    // A tap opens the row's ERP detail for the module, without the approve button.
    void tapOpensTheErpDetail()
    {
        liste(kFisler, Json::array({erpRow(7)}));
        // The detail fetches its own lines when it opens, so that path needs a reply as well.
        m.sunucu->setDefault(QStringLiteral("/api/Belge/LogoStokFisHareketleri"), zarf(1, Json::array()));
        BelgeListesiPage *p = ac(3);
        QTest::mouseClick(p->erpSekmesi()->satirWidgetlari().front(), Qt::LeftButton);
        BelgeDetayOnlinePage *d = nullptr;
        // The page is pushed some time after the click. The condition assigns d as it polls, and
        // the cast gives null until a detail page is on top.
        QVERIFY(ErpMachine::bekle([&] { return (d = qobject_cast<BelgeDetayOnlinePage *>(m.nav->topPage())); }));
        QCOMPARE(d->modul(), 3);
        QCOMPARE(d->kayit()["LOGICALREF"], Json(7));
        QVERIFY(!d->onaylaButonu());
    }

    // Picking one: the tapped row is the screen's result.
    void singlePickReturnsTheRow()
    {
        liste(kFisler, Json::array({erpRow(1), erpRow(2)}));
        BelgeListesiPage *p = ac(3, QStringLiteral("tekliSecim"));
        QVERIFY(!p->erpSekmesi()->onayButonu());
        QTest::mouseClick(p->erpSekmesi()->satirWidgetlari()[1], Qt::LeftButton);
        QVERIFY(ErpMachine::bekle([this] { return *sonuc != Json("acik"); }));
        QCOMPARE(*sonuc, erpRow(2));
    }

    // Picking several: a tap selects or unselects by LOGICALREF (the shield turns green),
    // the choice survives the fetches and the check button returns it in its order.
    void multiPickTogglesAndReturnsInOrder()
    {
        liste(kFisler, Json::array({erpRow(1), erpRow(2), erpRow(3)}));
        BelgeListesiPage *p = ac(3, QStringLiteral("cokluSecim"));
        BelgeListesiErpSekmesi *e = p->erpSekmesi();
        // A tick changes the choice and its colours only: nothing is asked of the server.
        const QString yol = QString::fromLatin1(kFisler);
        const auto istekler = m.sunucu->requestsTo(yol).size();
        // The widget must be the same object after the click: a tick recolours the row and does
        // not rebuild the list.
        auto dokun = [&](int i) {
            QWidget *satir = e->satirWidgetlari()[i];
            QTest::mouseClick(satir, Qt::LeftButton);
            QCOMPARE(e->satirWidgetlari()[i], satir);
        };
        QVERIFY(e->onayButonu()->isHidden());
        // The choice by reference runs: 3, then 3 and 1; reference 2 goes in and out again,
        // leaving two. Tapping 0 and 2 empties it and hides the button. The last two taps choose 2
        // and then 1, the order expected at the end.
        dokun(2);
        QVERIFY(!e->onayButonu()->isHidden());
        dokun(0);
        QVERIFY(e->satirWidgetlari()[0]->findChild<QLabel *>(QStringLiteral("kalkan"))->property("secili").toBool());
        QVERIFY(!e->satirWidgetlari()[1]->findChild<QLabel *>(QStringLiteral("kalkan"))->property("secili").toBool());
        dokun(1);
        dokun(1);
        QCOMPARE(e->secilenler().size(), size_t(2));
        dokun(0);
        dokun(2);
        QVERIFY(e->onayButonu()->isHidden());
        dokun(1);
        dokun(0);
        // Gives a request that a tap might have started time to arrive before the count is
        // compared.
        QTest::qWait(50);
        QCOMPARE(m.sunucu->requestsTo(yol).size(), istekler);
        // A row the server sends again (same reference, new content) is still chosen.
        liste(kFisler, Json::array({erpRow(1, {{"NETTOTAL", 5.0}}), erpRow(2), erpRow(3)}));
        p->aranan()->setText(QStringLiteral("x"));
        QTest::keyClick(e->aramaCubugu()->findChild<QLineEdit *>(), Qt::Key_Return);
        QVERIFY(yeniden(e));
        QVERIFY(e->secilenlerdeVarmi(e->satirlar().satir(0)));
        QTest::mouseClick(e->onayButonu(), Qt::LeftButton);
        QVERIFY(ErpMachine::bekle([this] { return *sonuc != Json("acik"); }));
        // The order is that of picking, not of the list. Row 1 comes back with its first NETTOTAL,
        // 1180.5, not the refetched 5.0: the choice keeps the row as it was when tapped.
        QCOMPARE(*sonuc, Json::array({erpRow(2), erpRow(1)}));
    }

    // A failed fetch shows its failure in place of the list and keeps the choice.
    void failureShowsItsText()
    {
        liste(kFisler, Json::array({erpRow(1)}));
        BelgeListesiPage *p = ac(3, QStringLiteral("cokluSecim"));
        BelgeListesiErpSekmesi *e = p->erpSekmesi();
        QTest::mouseClick(e->satirWidgetlari()[0], Qt::LeftButton);
        // The reply has a message and a null SonucJSON; the tab must show that message as its
        // status text.
        m.sunucu->setDefault(QString::fromLatin1(kFisler),
                             RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", "Liste yok"}, {"SonucJSON", nullptr}}));
        QTest::keyClick(e->aramaCubugu()->findChild<QLineEdit *>(), Qt::Key_Return);
        QVERIFY(yeniden(e));
        QVERIFY(e->satirWidgetlari().isEmpty());
        QCOMPARE(e->durumMetni(), QStringLiteral("Liste yok"));
        QCOMPARE(e->secilenler().size(), size_t(1));
    }

    // A list with an element that is no map is refused whole: the failure in place of the
    // list, no row of it drawn.
    void aListOfTheWrongShapeFails()
    {
        // A good list is loaded first, so the fall from one widget to none shows that old rows are
        // cleared as well.
        liste(kFisler, Json::array({erpRow(1)}));
        BelgeListesiPage *p = ac(3);
        BelgeListesiErpSekmesi *e = p->erpSekmesi();
        QCOMPARE(e->satirWidgetlari().size(), 1);
        liste(kFisler, Json::array({erpRow(1), 7, erpRow(2)}));
        QTest::keyClick(e->aramaCubugu()->findChild<QLineEdit *>(), Qt::Key_Return);
        QVERIFY(yeniden(e));
        QVERIFY(e->satirWidgetlari().isEmpty());
        QCOMPARE(e->durumMetni(), QStringLiteral("Belgeler sunucudan alınamadı."));
    }

    // A reply that arrives after a newer fetch began is not shown.
    void lateReplyNeverReplacesANewerFetch()
    {
        liste(kSiparisler, Json::array());
        BelgeListesiPage *p = ac(1);
        BelgeListesiErpSekmesi *e = p->erpSekmesi();
        const QString yol = QString::fromLatin1(kSiparisler);
        // The first fetch gets one row after 600 ms, the second gets two rows at once, so the
        // older reply arrives last. The differing row counts tell which reply is on screen.
        m.sunucu->enqueue(yol, zarf(1, Json::array({erpRow(1)})).after(std::chrono::milliseconds(600)));
        m.sunucu->enqueue(yol, zarf(1, Json::array({erpRow(2), erpRow(3)})));
        const int once = int(m.sunucu->requestsTo(yol).size());
        [[maybe_unused]] auto eski = e->onlineBelgeListesiGetir();
        // The second fetch may start only when the first request has reached the double; otherwise
        // the two could take each other's queued reply.
        QVERIFY(ErpMachine::bekle([&] { return int(m.sunucu->requestsTo(yol).size()) == once + 1; }));
        QCOMPARE(e->durumMetni(), QStringLiteral("Lütfen Bekleyin.."));
        QSignalSpy yuklendi(e, &BelgeListesiErpSekmesi::yuklendi);
        [[maybe_unused]] auto yeni = e->onlineBelgeListesiGetir();
        QVERIFY(yuklendi.wait(3000));
        QCOMPARE(e->satirlar().satirSayisi(), size_t(2));
        // 900 ms outlasts the 600 ms delay, so the old reply has come in by now. The signal count
        // staying at 1 shows that the overtaken fetch does not announce itself either.
        QTest::qWait(900);
        QCOMPARE(yuklendi.size(), 1);
        QCOMPARE(e->satirlar().satirSayisi(), size_t(2));
        QCOMPARE(e->satirWidgetlari().size(), 2);
    }
};

QEV_TEST_CLASS(ErpSekmesiTest)
#include "erpsekmesitest.moc"
