/*
 * Runs the page against a server double whose list handler answers with the rows in sunucu. A test
 * calls kur to sign in and set the handler, then ac to push the page and wait for its first load;
 * yeniden wraps each later step that must end in another load. What the page did is then judged
 * from the requests the double recorded, the dialogs the test service recorded and the labels of
 * the rows. The filter dialog is also tested alone, on a filter shared with the test.
 */
#include "onayfixture.h"
#include "basma.h"

#include "classes/ortak.h"
#include "classes/qevsatirdeposu.h"
#include "pages/onaylama/belgedetaysistempage.h"
#include "pages/onaylama/siparisonaylamafiltre.h"
#include "pages/onaylama/siparisonaylamapage.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwslidablelistview.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include "qevtestregistry.h"

using namespace onay;

// The order approval against the REST double: the list request and its filter, the rows'
// colours and lines, the swipe decisions and the refetch after each step, and the
// read-only form for a user without the right.
class SiparisOnaylamaPageTest : public QObject
{
    Q_OBJECT
    Makine m;
    // Turns null by itself if the page is destroyed elsewhere, for instance with the navigator, so
    // the delete in cleanup then does nothing.
    QPointer<SiparisOnaylamaPage> sayfa;
    // The rows the double answers with. They are read at each request, so a change made between
    // two loads shows up in the next one.
    Json sunucu;

    static const QString &liste()
    {
        static const QString y = QStringLiteral("/Belge/LogoSiparisListesi");
        return y;
    }
    static const QString &karar()
    {
        static const QString y = QStringLiteral("/Belge/LogoSiparisEkleGuncelle");
        return y;
    }
    // The fields of ek are laid over the defaults: {"DEPO_ADI", nullptr} leaves the key in place
    // with a null value and does not remove it.
    static Json siparis(int ref, int status, const Json &ek = Json::object())
    {
        Json s{{"LOGICALREF", ref},       {"STATUS", status},        {"FICHENO", "SIP-" + std::to_string(ref)},
               {"CLCARD_DEFINITION", "Kaya Market"}, {"SLSMAN_DEFINITION", "Ahmet"}, {"DEPO_ADI", "Merkez"},
               {"NETTOTAL", 1234.5},      {"SALESMANREF", "702"},    {"CLIENTREF", 501}};
        for (const auto &[k, v] : ek.items())
            s[k] = v;
        return s;
    }
    // The spy is set before the push, so the first load cannot be missed. Gives null when no load
    // ends within 5 seconds, which is why callers wrap it in QVERIFY.
    SiparisOnaylamaPage *ac()
    {
        sayfa = new SiparisOnaylamaPage;
        QSignalSpy yuklendi(sayfa.data(), &SiparisOnaylamaPage::yuklendi);
        [[maybe_unused]] auto t = Ortak::navPush(m.kok, sayfa);
        return yuklendi.wait(5000) ? sayfa.data() : nullptr;
    }
    // Runs the step and is true only if a load ends after it. The load must end in the event loop:
    // one that ended inside adim itself would not count, as wait() looks for a new emission.
    template <class F>
    bool yeniden(F &&adim)
    {
        QSignalSpy yuklendi(sayfa.data(), &SiparisOnaylamaPage::yuklendi);
        adim();
        return yuklendi.wait(5000);
    }
    // A missing label gives "<yok>", so a line that is not there can be told from one that is
    // empty.
    QString satirMetni(int i, const char *ad) const
    {
        auto *l = sayfa->satirlar()[i]->findChild<QLabel *>(QString::fromLatin1(ad));
        return l ? l->text() : QStringLiteral("<yok>");
    }

private Q_SLOTS:
    void init()
    {
        // Tests refer to these by index: 0 waiting, 1 waiting and sent to a user, 2 approved with
        // a user but no name or state text, 3 rejected, 4 waiting with a null warehouse.
        sunucu = Json::array({siparis(1, 1), siparis(2, 1, {{"JVR_CLIENT_ID_YETKILI", -1},
                                                            {"YETKILI_CLIENT_NAME", "Elif"},
                                                            {"DURUM", "Bekliyor"}}),
                              siparis(3, 4, {{"JVR_CLIENT_ID_YETKILI", 5}}), siparis(4, 2), siparis(5, 1, {{"DEPO_ADI", nullptr}})});
    }
    void cleanup()
    {
        // The page goes before the fixture it works on is closed.
        delete sayfa;
        m.kapat();
    }
    void kur(int tur = 1)
    {
        QVERIFY(m.ac(tur));
        // The handler captures this and not a copy of the rows, which lets a test replace sunucu
        // later.
        m.o.sv->setHandler(QStringLiteral("/api") + liste(), [this](const RestRequest &) { return zarf(1, sunucu); });
    }

    void opensWithTheTenFieldsOfThisMoment()
    {
        kur();
        QVERIFY(ac());
        const RestRequest r = m.son(liste());
        // The names are compared as a list, so the order of the fields counts too.
        QCOMPARE(r.fieldNames(), QStringList({"tarih1", "tarih2", "aranan", "slsman_ref", "status", "specode", "cari_id",
                                              "skip", "take", "yetkiliID"}));
        QCOMPARE(QStringList({r.field("aranan"), r.field("slsman_ref"), r.field("status"), r.field("specode"),
                              r.field("cari_id"), r.field("skip"), r.field("take"), r.field("yetkiliID")}),
                 QStringList({"", "-1", "1", "", "-1", "-1", "100", "-1"}));
        // Both ends of the range are the same moment at opening, and the next check allows it to
        // be up to a minute away from now.
        QCOMPARE(r.field("tarih2"), r.field("tarih1"));
        const auto t = QevDateTime::fromIso(toStd(r.field("tarih1")));
        QVERIFY(t && qAbs(t->toQDateTime().secsTo(QDateTime::currentDateTime())) < 60);
        QCOMPARE(sayfa->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Onaylama"));
    }

    void rowsShowTheirStateAndApprovalRequest_data()
    {
        QTest::addColumn<int>("satir");
        QTest::addColumn<QString>("renk");
        QTest::addColumn<QString>("ucuncu");
        QTest::newRow("waiting, not sent") << 0 << "#000000" << "<yok>";
        QTest::newRow("sent to a user") << 1 << "#ff9800" << "(Elif Bekliyor)";
        // The third line is the name, a space and the state in brackets. Row 2 has a user (5) but
        // neither text, so only "( )" is left; rows without a user get no third line.
        QTest::newRow("approved") << 2 << "#4caf50" << "( )";
        QTest::newRow("rejected") << 3 << "#f44336" << "<yok>";
    }
    void rowsShowTheirStateAndApprovalRequest()
    {
        QFETCH(int, satir);
        QFETCH(QString, renk);
        QFETCH(QString, ucuncu);
        kur();
        QVERIFY(ac());
        QCOMPARE(sayfa->satirlar().size(), 5);
        QCOMPARE(sayfa->satirlar()[satir]->findChild<QLabel *>(QStringLiteral("ikon"))->property("renk").toString(), renk);
        QCOMPARE(satirMetni(satir, "altSatir3"), ucuncu);
        QCOMPARE(satirMetni(satir, "baslik"), QStringLiteral("Kaya Market"));
        QCOMPARE(satirMetni(satir, "altSatir1"), QStringLiteral("Ahmet - Merkez"));
        // 1234.5 is written with a point for the thousands, a comma and two decimals.
        QCOMPARE(satirMetni(satir, "tutar"), QStringLiteral("1.234,50"));
        QCOMPARE(satirMetni(4, "altSatir1"), QStringLiteral("Ahmet - Ambar belirtilmemiş"));
    }

    void swipeDecisionsAskNothingAndFetchAgain_data()
    {
        QTest::addColumn<int>("dugme");
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("approve") << 0 << 1 << 4 << "İşlem başarıyla tamamlandı.";
        QTest::newRow("reject, no reason asked") << 1 << 1 << 2 << "İşlem başarıyla tamamlandı.";
        // The server's result 99 changes only the message: the order is still sent with status 4
        // and the list is still fetched again.
        QTest::newRow("refused") << 0 << 99 << 4 << "İşlem sırasında bir hata oluştu!";
    }
    void swipeDecisionsAskNothingAndFetchAgain()
    {
        QFETCH(int, dugme);
        QFETCH(int, sonuc);
        QFETCH(int, status);
        QFETCH(QString, mesaj);
        kur();
        // Set before the page opens, so the answer is ready when the button sends the decision.
        m.o.sv->setDefault(QStringLiteral("/api") + karar(), zarf(sonuc));
        QVERIFY(ac());
        QwSlidableListView *s = sayfa->satirlar()[0];
        const auto dugmeler = s->endButtons();
        QCOMPARE(dugmeler.size(), 3);
        for (QPushButton *b : dugmeler)
            QVERIFY(b->text().isEmpty());
        QVERIFY(s->startButtons().isEmpty());
        QVERIFY(yeniden([&] { QCOMPARE(Basma::bas(dugmeler[dugme]), QString()); }));
        QCOMPARE(m.istekler(karar()), 1);
        // The whole row goes back to the server with nothing but STATUS altered, for an approval
        // from 1 to 4. A field dropped or added on the way would fail here.
        const Json gonderilen = Json::parse(toStd(m.son(karar()).field("logo_siparis_json")));
        Json beklenen = sunucu[0];
        beklenen["STATUS"] = status;
        QCOMPARE(gonderilen, beklenen);
        QCOMPARE(m.son(karar()).field("onay_ret_aciklama"), QString());
        const auto uyarilar = m.cagrilar("alert");
        // Exactly one alert, the result message, shows that no question was asked before the
        // decision.
        QCOMPARE(int(uyarilar.size()), 1);
        QCOMPARE(uyarilar[0].metin, mesaj);
        // One request from opening the page and one after the decision, also when it was refused.
        QCOMPARE(m.istekler(liste()), 2);
    }

    void sendingForApprovalGoesToTheSuperior()
    {
        kur();
        m.o.sv->setDefault(QStringLiteral("/api/Kullanici/YetkiliOnayaGonder"), zarf(1, 2));
        QVERIFY(ac());
        QVERIFY(yeniden([&] { QCOMPARE(Basma::bas(sayfa->satirlar()[1]->endButtons()[2]), QString()); }));
        const RestRequest r = m.son(QStringLiteral("/Kullanici/YetkiliOnayaGonder"));
        // The superior 1 is the PARENT_ID of the fixture's user, and 2 is the LOGICALREF of the
        // row at index 1. No decision may be sent along with it.
        QCOMPARE(QStringList({r.field("yetkiliID"), r.field("kaynakRef"), r.field("islemTuru")}),
                 QStringList({"1", "2", "1"}));
        QCOMPARE(m.istekler(karar()), 0);
    }

    void aReplyWithoutAListKeepsTheRows()
    {
        kur();
        QVERIFY(ac());
        // Replaces the list handler after the first load, so only the search meets the error. The
        // page still reports the end of the load, which yeniden relies on.
        m.o.sv->setHandler(QStringLiteral("/api") + liste(), [](const RestRequest &) { return RestReply(500); });
        QVERIFY(yeniden([&] {
            yaz(sayfa->arama()->field(), QStringLiteral("Kaya"));
            QTest::keyClick(sayfa->arama()->field()->lineEdit(), Qt::Key_Return);
        }));
        QCOMPARE(m.son(liste()).field("aranan"), QStringLiteral("Kaya"));
        QCOMPARE(sayfa->satirlar().size(), 5);
    }

    // A list with an element that is no map is no list: none of it is drawn.
    void aListOfTheWrongShapeKeepsTheRows()
    {
        kur();
        QVERIFY(ac());
        // The first element is a good order and the second a text. One bad element is enough to
        // refuse the reply, so SIP-9 does not appear either.
        sunucu = Json::array({siparis(9, 1), "SIP-10"});
        QVERIFY(yeniden([&] { QTest::keyClick(sayfa->arama()->field()->lineEdit(), Qt::Key_Return); }));
        QCOMPARE(sayfa->satirlar().size(), 5);
        // The stored rows are checked as well as the drawn ones, so that the two cannot drift
        // apart.
        QCOMPARE(sayfa->siparisler().satirSayisi(), size_t(5));
    }

    void theFilterDialogIsFollowedByAFetchHoweverItCloses()
    {
        kur();
        QVERIFY(ac());
        // No answer is prepared for the dialog, so the fetch that follows does not depend on a
        // choice made in it.
        QVERIFY(yeniden([&] { QCOMPARE(Basma::bas(sayfa->arama()->iconButtons().first()), QString()); }));
        const auto sayfalar = m.cagrilar("page");
        QCOMPARE(int(sayfalar.size()), 1);
        QCOMPARE(sayfalar[0].baslik, QStringLiteral("SiparisOnaylamaFiltre"));
        QCOMPARE(sayfalar[0].veri["barierDismissible"], Json(true));
        QCOMPARE(m.istekler(liste()), 2);
    }

    void theFilterWritesEveryChangeIntoTheScreensFilter()
    {
        kur();
        // Shared between the dialog and the test: what the dialog writes can be read through f at
        // once, with no confirming step.
        auto f = std::make_shared<Json>(SiparisOnaylamaPage::ilkFiltre("2024-03-05 14:07:09.123456"));
        // The third person has no name on purpose: the entry stays in the list with an empty text.
        // The numeric references turn into texts, 702 into "702".
        const Json personeller = Json::array({Json{{"CLIENT_SLSMAN_REF", -1}, {"CLIENT_NAME", "Tümü"}},
                                              Json{{"CLIENT_SLSMAN_REF", 702}, {"CLIENT_NAME", "Ahmet"}},
                                              Json{{"CLIENT_SLSMAN_REF", 703}}});
        SiparisOnaylamaFiltre d(f, personeller);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.tarihMetni(0)->text(), QStringLiteral("05/03/2024"));
        // A chosen day is stored at midnight; a cancelled picker changes nothing.
        m.dialogs->cevapla(Json("2024-02-01"));
        // The answer is queued before the click, as the picker takes it when it opens. 2024-02-01
        // is stored with the time 00:00:00.000 and shown as 01/02/2024.
        QTest::mouseClick(d.tarihSatiri(0), Qt::LeftButton);
        QTRY_COMPARE((*f)["tarih1"], Json("2024-02-01 00:00:00.000"));
        QTRY_COMPARE(d.tarihMetni(0)->text(), QStringLiteral("01/02/2024"));
        m.dialogs->cevapla(Json());
        QTest::mouseClick(d.tarihSatiri(1), Qt::LeftButton);
        // Waits until the second picker has been asked for; otherwise the unchanged date below
        // would prove nothing, as it could be read before the picker opened.
        QTRY_COMPARE(int(m.cagrilar("date").size()), 2);
        QCOMPARE((*f)["tarih2"], Json("2024-03-05 14:07:09.123456"));
        // All the statuses, "-1" for all.
        QComboBox *durum = d.durumSecimi()->comboBox();
        QCOMPARE(durum->count(), 5);
        QCOMPARE(Basma::sec(durum, 0), QString());
        QCOMPARE((*f)["status"], Json("-1"));
        QCOMPARE(d.personelSecimi()->entries(),
                 (QList<std::pair<QString, QString>>{{"-1", "Tümü"}, {"702", "Ahmet"}, {"703", ""}}));
        QCOMPARE(Basma::sec(d.personelSecimi()->comboBox(), 1), QString());
        // Entry 1 is stored by its reference as text, not by its name or its place in the list.
        QCOMPARE((*f)["slsman_ref"], Json("702"));
        yaz(d.ozelKod(), QStringLiteral("B2"));
        QCOMPARE((*f)["specode"], Json("B2"));
    }

    void aRowOpensItsDetailAndTheListComesAgainWhenItCloses()
    {
        kur();
        QVERIFY(ac());
        QTest::mouseClick(sayfa->satirlar()[2]->child(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<BelgeDetaySistemPage *>(m.o.nav->topPage()));
        auto *detay = static_cast<BelgeDetaySistemPage *>(m.o.nav->topPage());
        // The detail receives the complete row of the list, here the approved one at index 2.
        QCOMPARE(detay->siparis(), sunucu[2]);
        // Closing the detail without a decision is enough to bring the second list request.
        QVERIFY(yeniden([&] { m.o.nav->pop(); }));
        QCOMPARE(m.istekler(liste()), 2);
    }

    void withoutTheRightTheListIsReadOnly()
    {
        // Rights type 3 with no tree stored, so no approval right can be found.
        kur(3);
        QVERIFY(ac());
        QVERIFY(!sayfa->kararVerebilir());
        for (QwSlidableListView *s : sayfa->satirlar())
            QVERIFY(s->endButtons().isEmpty() && s->startButtons().isEmpty());
        // Calls the decision directly, past the missing buttons: the page itself must refuse, and
        // no request may reach the server.
        calistir(sayfa->karar(sunucu[0], 4));
        QCOMPARE(m.istekler(karar()), 0);
    }
};

QEV_TEST_CLASS(SiparisOnaylamaPageTest)
#include "siparisonaylamapagetest.moc"
