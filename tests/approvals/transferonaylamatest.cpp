/*
 * Drives the transfer approval page with mouse clicks and key presses, then checks the requests it
 * sent and the rows it shows. Before each test, init signs in a user with limited warehouses,
 * stores warehouse records, makes the REST handler answer from sunucu and swaps the detail page's
 * factory for a recorder. A test opens the page with ac() and wraps each action that should reload
 * the list in yeniden(), so its checks run after the reply has been handled. The factory table
 * outlives the test, so cleanup has to put back what init replaced.
 */
#include "onayfixture.h"
#include "basma.h"

#include "classes/ortak.h"
#include "ui/qwsayfatablosu.h"
#include "pages/onaylama/transferonaylamapage.h"
#include "ui/qwdatetime.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwyanpanel.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

#include "qevtestregistry.h"

using namespace onay;

// The approval of warehouse transfers against the REST double: the list request, the
// status the client keeps, the warehouse names from the user's warehouses, the filter
// panel and the detail each slip opens.
class TransferOnaylamaTest : public QObject
{
    Q_OBJECT
    Makine m;
    // Turns null if the page is destroyed elsewhere first, so the delete in cleanup does nothing
    // in that case.
    QPointer<TransferOnaylamaPage> sayfa;
    // The rows the REST handler answers with. The handler reads them at the time of the request,
    // so a test can change them between two reloads.
    Json sunucu;
    std::vector<Json> acilanlar; // the arguments of each detail opened
    // The factory found before the test. It is empty when none was registered, and cleanup then
    // erases the entry instead of restoring it.
    QwSayfaTablosu::SayfaKurucu oncekiDetay;

    // The path without "/api": the handler is registered with that prefix added, while istekler()
    // and son() are asked without it.
    static const QString &yol()
    {
        static const QString y = QStringLiteral("/Belge/LogoStokFisListesi");
        return y;
    }
    // A null warehouse leaves its key out of the record instead of storing a null. fis(4, -1,
    // nullptr, 1) therefore has SOURCEINDEX -1 and no DESTINDEX at all.
    static Json fis(int ref, const Json &kaynak, const Json &hedef, int durum)
    {
        Json f{{"LOGICALREF", ref}, {"TRCODE", 25}, {"DATE_", "2024-03-05T00:00:00"},
               {"FICHENO", "TRF-" + std::to_string(ref)}, {"DESTSTATUS", durum}};
        if (!kaynak.is_null())
            f["SOURCEINDEX"] = kaynak;
        if (!hedef.is_null())
            f["DESTINDEX"] = hedef;
        return f;
    }
    TransferOnaylamaPage *ac()
    {
        sayfa = new TransferOnaylamaPage;
        // wait() counts the signals that arrive while it runs, so the first load has to finish
        // from the event loop, after navPush has returned. After five seconds without one the
        // result is null and the caller's QVERIFY fails.
        QSignalSpy yuklendi(sayfa.data(), &TransferOnaylamaPage::yuklendi);
        [[maybe_unused]] auto t = Ortak::navPush(m.kok, sayfa);
        return yuklendi.wait(5000) ? sayfa.data() : nullptr;
    }
    // Texts of the labels with the given object name, one per row in the order shown. Each row
    // must own such a label, since the search result is used directly.
    QStringList metinler(const char *ad) const
    {
        QStringList l;
        for (QWidget *s : sayfa->satirlar())
            l << s->findChild<QLabel *>(QString::fromLatin1(ad))->text();
        return l;
    }
    // Chooses the status of the line in the filter panel's status choice.
    void statuSec(int satir)
    {
        QwSelectBox *statu = sayfa->statuSecimi();
        QTest::mouseClick(statu, Qt::LeftButton);
        // The sheet has to exist before its lines can be indexed. On a timeout the macro leaves
        // this helper but not the test, which then fails in yeniden() for want of a reload.
        QTRY_VERIFY(statu->sheet());
        QTest::mouseClick(statu->sheet()->lines()[satir], Qt::LeftButton);
    }
    // Runs the step and waits until the list has come back once more.
    template <class F>
    bool yeniden(F &&adim)
    {
        // The spy is connected before the step runs, but the reload must complete after the step
        // returns, because wait() looks for a further signal and not for one already recorded.
        QSignalSpy yuklendi(sayfa.data(), &TransferOnaylamaPage::yuklendi);
        adim();
        return yuklendi.wait(5000);
    }

private Q_SLOTS:
    void init()
    {
        // The permitted warehouses come as text, "[1,2]". Warehouse 0 is not among them, yet the
        // first slip is expected to show its name.
        QVERIFY(m.ac(3, Json{{"YETKI_ROOT", {{"AMBAR_YETKI", {{"YETKILI_DEPOLAR", "[1,2]"}}}}}}));
        // Warehouse 5 is stored but not permitted, and 7, which slip 3 names as its target, is not
        // stored. Both must end up as dashes.
        for (const auto &[nr, ad] : {std::pair{0, "Merkez"}, {1, "Şube"}, {2, "Depo 2"}, {5, "Uzak Depo"}})
            QVERIFY(satirEkle("M_WAREHOUSE", Json{{"NR", nr}, {"NAME", ad}}));
        // Slips 1, 3 and 4 have DESTSTATUS 1 and count as proposals; slip 2 has 0 and is a real
        // transfer. The default filter thus shows three rows and the full list four.
        sunucu = Json::array({fis(1, 0, 1, 1), fis(2, 1, 2, 0), fis(3, 5, 7, 1), fis(4, -1, nullptr, 1)});
        // The reply ignores the filter fields of the request, so a slip missing from the rows was
        // dropped by the page itself.
        m.o.sv->setHandler(QStringLiteral("/api") + yol(), [this](const RestRequest &) { return zarf(1, sunucu); });
        acilanlar.clear();
        auto &tablo = QwSayfaTablosu::kurucular();
        auto it = tablo.find(QStringLiteral("BelgeDetayOnlinePage"));
        // Looked up with find before the assignment below, because the index operator would insert
        // an empty entry and hide that none was there.
        oncekiDetay = it != tablo.end() ? it->second : QwSayfaTablosu::SayfaKurucu();
        tablo[QStringLiteral("BelgeDetayOnlinePage")] = [this](const Json &a) -> QWidget * {
            acilanlar.push_back(a);
            auto *w = new QWidget;
            w->setObjectName(QStringLiteral("detay"));
            return w;
        };
    }
    void cleanup()
    {
        auto &tablo = QwSayfaTablosu::kurucular();
        if (oncekiDetay)
            tablo[QStringLiteral("BelgeDetayOnlinePage")] = oncekiDetay;
        else
            tablo.erase(QStringLiteral("BelgeDetayOnlinePage"));
        // The page goes before the fixture it was opened in is closed.
        delete sayfa;
        m.kapat();
    }

    void opensOnTheProposalsOfThisMoment()
    {
        QVERIFY(ac());
        QCOMPARE(m.istekler(yol()), 1);
        const RestRequest r = m.son(yol());
        QCOMPARE(r.field(QStringLiteral("trCodeArray")), QStringLiteral("[25]"));
        QCOMPARE(r.field(QStringLiteral("skip")), QStringLiteral("0"));
        QCOMPARE(r.field(QStringLiteral("take")), QStringLiteral("100"));
        QCOMPARE(r.field(QStringLiteral("kaynakDepo")), QStringLiteral("-1"));
        QCOMPARE(r.field(QStringLiteral("hedefDepo")), QStringLiteral("-1"));
        QCOMPARE(r.field(QStringLiteral("aranan")), QString());
        const QString t1 = r.field(QStringLiteral("tarih1"));
        // Both ends of the default range carry the same instant, not the start and end of a day.
        QCOMPARE(r.field(QStringLiteral("tarih2")), t1);
        const auto t = QevDateTime::fromIso(toStd(t1));
        // The minute of tolerance covers the time between opening the page and this check.
        QVERIFY(t && qAbs(t->toQDateTime().secsTo(QDateTime::currentDateTime())) < 60);
        // The fraction of a second may have three or six digits, and a space stands where ISO text
        // would have a T.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?$"))
                    .match(t1)
                    .hasMatch());
        // Only the proposals; warehouses outside the user's show dashes, -1 the placeholder.
        QCOMPARE(metinler("baslik"), QStringList({"Merkez -> Şube", "- - - - - -> - - - - -", "Seçiniz -> - - - - -"}));
        QCOMPARE(metinler("altBaslik").first(), QStringLiteral("05.03.2024 | TRF-1"));
        for (QWidget *s : sayfa->satirlar())
            QCOMPARE(s->findChild<QLabel *>(QStringLiteral("ikon"))->property("renk").toString(), QStringLiteral("#9e9e9e"));
    }

    void theStatusChoiceReloadsAtOnce()
    {
        QVERIFY(ac());
        QCOMPARE(sayfa->statuSecimi()->valueLabel()->text(), QStringLiteral("Öneri"));
        QVERIFY(yeniden([&] { statuSec(0); }));
        QCOMPARE(sayfa->filtre()["statu"], Json(-1));
        QCOMPARE(metinler("baslik").size(), 4);
        // A real transfer is blue.
        QCOMPARE(sayfa->satirlar()[1]->findChild<QLabel *>(QStringLiteral("ikon"))->property("renk").toString(),
                 QStringLiteral("#2196f3"));
        QTRY_COMPARE(sayfa->statuSecimi()->valueLabel()->text(), QStringLiteral("Tümü"));
        QVERIFY(yeniden([&] { statuSec(1); }));
        QCOMPARE(metinler("altBaslik"), QStringList{"05.03.2024 | TRF-2"});
    }

    void datesWaitForTheCheckMarkOrASearch()
    {
        QVERIFY(ac());
        QCOMPARE(Basma::bas(sayfa->filtreButonu()), QString());
        QVERIFY(sayfa->filtrePaneli()->isVisible());
        sayfa->baslangic()->setValue(QStringLiteral("01.03.2024"));
        // Month 13 does not exist, so tarih2 must stay at today, as the request checked further
        // down shows.
        sayfa->bitis()->setValue(QStringLiteral("31.13.2024")); // no date: the filter keeps its day
        // Gives an unwanted request time to reach the server before the count is compared; without
        // the pause the check could pass too early.
        QTest::qWait(50);
        QCOMPARE(m.istekler(yol()), 1);
        QCOMPARE(sayfa->filtre()["tarih1"], Json("2024-03-01 00:00:00.000"));
        QVERIFY(yeniden([&] { QCOMPARE(Basma::bas(sayfa->filtreOnayButonu()), QString()); }));
        QVERIFY(!sayfa->filtrePaneli()->isVisible());
        QCOMPARE(m.son(yol()).field(QStringLiteral("tarih1")), QStringLiteral("2024-03-01 00:00:00.000"));
        QVERIFY(m.son(yol()).field(QStringLiteral("tarih2")).startsWith(QDate::currentDate().toString(Qt::ISODate)));
        QVERIFY(yeniden([&] {
            yaz(sayfa->arama()->field(), QStringLiteral("TRF"));
            QTest::keyClick(sayfa->arama()->field()->lineEdit(), Qt::Key_Return);
        }));
        QCOMPARE(m.son(yol()).field(QStringLiteral("aranan")), QStringLiteral("TRF"));
        // One request each for opening the page, the check mark and the search; the edited dates
        // added none.
        QCOMPARE(m.istekler(yol()), 3);
    }

    // A reply without a list keeps the slips shown.
    void aFailedReloadKeepsTheSlips()
    {
        QVERIFY(ac());
        QCOMPARE(sayfa->satirlar().size(), 3);
        m.o.sv->setHandler(QStringLiteral("/api") + yol(), [](const RestRequest &) { return RestReply(500); });
        // The page has to emit yuklendi after a failed reply too, or this wait would time out. The
        // choice asks for all four slips, so three rows afterwards prove that the old list stayed.
        QVERIFY(yeniden([&] { statuSec(0); }));
        QCOMPARE(m.istekler(yol()), 2);
        QCOMPARE(sayfa->satirlar().size(), 3);
    }

    void aSlipOpensItsDetailAndTheListReloadsWhenItCloses()
    {
        sunucu = Json::array({fis(1, 0, 1, 1), fis(2, 1, 2, 0)});
        QVERIFY(ac());
        // A proposal: approvable.
        QSignalSpy kapandi(sayfa.data(), &TransferOnaylamaPage::detayKapandi);
        QTest::mouseClick(sayfa->satirlar()[0], Qt::LeftButton);
        QTRY_COMPARE(m.o.nav->topPage()->objectName(), QStringLiteral("detay"));
        QCOMPARE(int(acilanlar.size()), 1);
        QCOMPARE(acilanlar[0]["modul"], Json(4));
        QCOMPARE(acilanlar[0]["onay"], Json(true));
        // The detail receives the server's record as it came, not just its reference.
        QCOMPARE(acilanlar[0]["kayit"], sunucu[0]);
        // The server has approved it meanwhile: under the default filter it is gone.
        sunucu[0]["DESTSTATUS"] = 0;
        // Closing the detail is itself the step that reloads the list; nothing else is pressed
        // here.
        QVERIFY(yeniden([&] { m.o.nav->pop(); }));
        QCOMPARE(kapandi.count(), 1);
        QVERIFY(sayfa->satirlar().isEmpty());
        // A real transfer opens without the approval.
        QVERIFY(yeniden([&] { statuSec(0); }));
        // With "Tümü" chosen both slips are shown, so row 1 is slip 2, whose DESTSTATUS is 0.
        QTest::mouseClick(sayfa->satirlar()[1], Qt::LeftButton);
        QTRY_COMPARE(int(acilanlar.size()), 2);
        QCOMPARE(acilanlar[1]["onay"], Json(false));
    }
};

// The .moc include after this is needed because a class with Q_OBJECT is defined in a .cpp.
QEV_TEST_CLASS(TransferOnaylamaTest)
#include "transferonaylamatest.moc"
