// The filling against the REST double: the home's tiles, the checks in front of each
// scanned cylinder (a table of cases with their notices, sounds and lines), one gas per
// batch, pasted text, the panels, the batch post with the tank transfer (and its
// failures), the ramp and tank definitions, and the pictures for the README.
#include "basma.h"
#include "dolumfixture.h"
#include "ekrangoruntusu.h"
#include "pages/nivro/dolum/dolumback.h"
#include "pages/nivro/dolum/dolumgazanalizpage.h"
#include "pages/nivro/dolum/dolumoperasyonuanasayfapage.h"
#include "pages/nivro/dolum/dolumoperasyonupage.h"
#include "pages/nivro/dolum/dolumrampalaripage.h"
#include "pages/nivro/dolum/dolumrampalariyonetimpage.h"
#include "pages/nivro/dolum/gaztanklistesipage.h"
#include "pages/nivro/dolum/gaztankyonetimpage.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "qevtestregistry.h"
#include "basma.h"
#include "pages/nivro/tup_belge/tupsatirsutunu.h"
#include "tablotiklama.h"
#include "ui/qwslidablelistview.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwinputfield.h"
#include "ui/qwsmallcard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace dolum;

namespace {
// Each of these paths serves both to set the double's reply and to read back what was sent to it.
// If an endpoint changes in the application, the constant has to follow: otherwise the reply is
// set for a path nobody asks and requestsTo comes back empty.
const QString kRampalar = QStringLiteral("/api/NivroDolum/DolumRampaListele");
const QString kDolum = QStringLiteral("/api/NivroDolum/DolumOperasyonu");
const QString kTransfer = QStringLiteral("/api/Belge/DepoTransferi");
const QString kRampaKaydet = QStringLiteral("/api/NivroDolum/DolumRampaEkleGuncelle");
const QString kRampaSil = QStringLiteral("/api/NivroDolum/DolumRampaSil");
const QString kTanklar = QStringLiteral("/api/NivroDolum/GazTankListesi");
const QString kDepoOku = QStringLiteral("/api/Tanimlamalar/DepoGetirID");
const QString kDepoKaydet = QStringLiteral("/api/Tanimlamalar/DepoEkleGuncelle");

// The ramp the tests share: id 5, depot kDepo, ten cylinders. gazlar is the comma-separated text
// of the gas ids it may fill, so "1911,1902" allows two gases and "" none. tgk switches the gas
// check: with 0 even a ramp for 1912 takes a 1911 cylinder.
Json rampa(const char *gazlar = "1911", int tgk = 1)
{
    return Json{{"ID", 5},         {"RAMPA_ADI", "Oksijen Rampası"}, {"RAMPA_TUP_ADETI", 10}, {"DEPO_NR", kDepo},
                {"DEPO_ADI", "Dolum"}, {"SERI_NO", "R-01"}, {"SERI_NO_ARTAN", 1}, {"TGK_KONTROLU", tgk},
                {"FIRMA_NR", 1},   {"DOLDURULAN_GAZ_ID_ARRAY", gazlar}};
}

// An empty oxygen cylinder in the user's depot; fields laid over.
Json bosTup(int id, const Json &alanlar = Json::object())
{
    // Status 6 passes as empty in the checks; the cases lay 5 (full) or 8 (at a customer) over it.
    // The serial is built from the id, so 101 becomes OX-101, and the tests look cylinders up by
    // that text.
    Json k = tupKart(id, ("OX-" + std::to_string(id)).c_str(), Json{{"HAREKET_DURUM_ID", 6}});
    // Laid over last, so a case can replace any default, also with null: the row without a test
    // date passes GELECEK_TEST_TARIHI as null and the key stays in the card.
    for (const auto &[a, d] : alanlar.items())
        k[a] = d;
    return k;
}

// Takes fractions and negative numbers, which addDays could not do for half a day: 0.5 becomes
// 43200 seconds ahead and -3 is three days ago. It counts from the real clock, so the cases stay
// valid on whatever day they run.
QString gunSonra(double gun)
{
    return QDateTime::currentDateTime().addSecs(qint64(gun * 86400)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The lines of the open filling. TRCODE 25 is needed beside -98 because the count lines some tests
// add share the same ORDFICHEREF with TRCODE 50. One added cylinder gives two lines, its own and
// its gas, so the expected counts are twice the number of cylinders.
Rows dolumSatirlari() { return satirlar("ORDFICHEREF = -98 AND TRCODE = 25"); }

} // namespace

// Drives the filling pages both through their public methods and by real presses and keys, and
// checks three places afterwards: the local order lines, the requests that reached the double, and
// the recorded alerts, notices and sounds. Answers to questions are queued with cevapla before the
// call that asks, and replies are set before the page or call that needs them. All tests share the
// environment o, which init opens and cleanup closes around each test function and data row.
class DolumTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // The folder handed to yol for the pictures. QTemporaryDir removes it together with the test
    // object.
    QTemporaryDir dizin;

    // Builds a filling page that already knows its ramps. The reply must be set before the page
    // exists, since the page asks for the list by itself. An empty list would make the wait below
    // run out and fail the test, so cases without a chosen ramp still pass a list with one in it.
    std::unique_ptr<DolumOperasyonuPage> ekran(const Json &rampalar = Json::array({rampa()}))
    {
        o.m.sv->setDefault(kRampalar, zarf(1, rampalar));
        auto p = std::make_unique<DolumOperasyonuPage>();
        // QTRY_VERIFY leaves its function with a bare return, which does not compile in one that
        // returns a pointer. Inside the lambda it only leaves the lambda: the failure is recorded,
        // and the page is returned all the same.
        [&] { QTRY_VERIFY(!p->rampalar().empty()); }();
        return p;
    }
    // Hands the card straight to the page's add, past the search field, so the cylinder need not
    // be in the local card table. It runs the add to its end, so lines and groups can be checked
    // right after; a sound may still follow.
    static void ekle(DolumOperasyonuPage &p, const Json &kart) { calistir(p.detayEkle(kartOku(kart))); }
    // The screen's list after its adds (each read back only the lines it stored) is the
    // list a whole reading gives: the same lines in the same order, the same groups.
    static void okunanlaAyni(const DolumOperasyonuPage &p)
    {
        // A separate reader over the same stored lines, with -1 as its customer, so its result
        // owes nothing to what the page holds in memory.
        M_CLCARD c;
        c.set("LOGICALREF", -1);
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("DLM"), c);
        // The reader comes in as a parameter and not as a capture: a coroutine keeps its
        // parameters in its own frame, but captures live only as long as the lambda object. b
        // itself outlives the task because calistir below runs it to the end.
        auto oku = [](FaturaFisIslemleriTupBack *back) -> QCoro::Task<std::optional<TupGazGrupluDetaylar>> {
            auto t = back->getGrupluGirisCikisDetaylari(FaturaFisIslemleriTupBack::dolumTrCode);
            DbResult<TupGazGrupluDetaylar> r = co_await std::move(t);
            // A failed reading leaves as an empty optional and is reported by the QVERIFY after
            // the call, since the test macros' plain return is not allowed inside a coroutine.
            if (!r)
                co_return std::nullopt;
            co_return std::move(*r);
        };
        const std::optional<TupGazGrupluDetaylar> g = calistir(oku(&b));
        QVERIFY(g);
        // The sizes come first because the loop indexes the page's list by the other list's
        // length; on a difference QCOMPARE returns before anything is read past the end. It
        // returns from this helper only, so the calling test runs on, already marked as failed.
        QCOMPARE(p.detaylar().DETAYLAR.size(), g->detaylar.DETAYLAR.size());
        for (size_t i = 0; i < g->detaylar.DETAYLAR.size(); ++i)
            QCOMPARE(p.detaylar().DETAYLAR[i].toJson().dump(), g->detaylar.DETAYLAR[i].toJson().dump());
        // The whole object once more, after the lines: this also covers what stands beside
        // DETAYLAR, which the loop does not look at.
        QCOMPARE(p.detaylar().toJson(), g->detaylar.toJson());
        QCOMPARE(p.gruplar().size(), g->gruplar.size());
        // Groups are compared by position, by the cylinder serial they carry and by their lines,
        // so a group that is right but in the wrong place fails too.
        for (size_t i = 0; i < g->gruplar.size(); ++i) {
            QCOMPARE(p.gruplar()[i].SPECODE2, g->gruplar[i].SPECODE2);
            QCOMPARE(p.gruplar()[i].DETAYLAR, g->gruplar[i].DETAYLAR);
        }
    }

private Q_SLOTS:
    // The tests count stored lines, requests and dialogs from zero, so each one depends on this
    // fresh start. QtTest calls init before each test function and again before each row of a
    // data-driven one.
    void init()
    {
        QVERIFY(o.ac());
        // The usages with their names, as the download brings them (an item without usages
        // gets a made-up one without names).
        QVERIFY(QevSqlite::exec("UPDATE M_TUP_GAZ_KULLANIM SET TUP_STOK_ADI = 'Oksijen Tüpü 40 L', "
                                "GAZ_STOK_ADI = CASE GAZ_STOK_ID WHEN 1911 THEN 'Oksijen Gazı' ELSE 'Medikal Oksijen' END"));
        // Drops whatever the opening recorded, so the alert and loading counts in the tests hold
        // only what the test itself caused.
        o.dialogs->temizle();
    }
    void cleanup() { o.kapat(); }

    void anasayfa()
    {
        // Set before the tile is pressed, because the filling page opened by it asks for the ramps
        // on its own.
        o.m.sv->setDefault(kRampalar, zarf(1, Json::array()));
        auto *ana = new DolumOperasyonuAnasayfaPage;
        o.m.goster(ana);
        QStringList basliklar;
        for (QwSmallCard *k : ana->kartlar())
            basliklar << k->titleLabel()->text();
        QCOMPARE(basliklar, (QStringList{QStringLiteral("Dolum Operasyonu"), QString::fromUtf8("Rampa Tanımları"),
                                         QString::fromUtf8("Dolum İzlenebilirlik"), QString::fromUtf8("Gaz Analiz Raporları"),
                                         QString::fromUtf8("Tank Tanımları")}));
        // click counts from 1 in the order of the titles above, so 1 is "Dolum Operasyonu". The
        // task is started and not waited for; the checks below watch for the page to appear in the
        // navigator instead.
        QevGorev::baslat(ana->click(1));
        QTRY_VERIFY(o.m.nav->findChild<DolumOperasyonuPage *>());
        QTRY_COMPARE(o.m.sv->requestsTo(kRampalar).size(), 1);
        const RestRequest r = o.m.sv->requestsTo(kRampalar).front();
        QCOMPARE(r.fieldNames(), (QStringList{QStringLiteral("aranan"), QStringLiteral("depo_id")}));
        QCOMPARE(r.field(QStringLiteral("depo_id")), QStringLiteral("-1"));
        // The double has seen the request, but its reply may still be on the way. The short wait
        // lets the page take it before the navigator, and the pages in it, are deleted.
        QTest::qWait(50);
        o.m.nav.reset();
    }

    // Each row starts from cylinder 101 and says how the card, the ramp or the setting differs
    // from the plain case. Two row names, "manifold" and "test geçmiş", are also looked up in
    // tupEkleme for extra checks, so renaming one there or here silently drops its check.
    void tupEkleme_data()
    {
        QTest::addColumn<QByteArray>("kart");     // fields over an empty cylinder in the depot
        QTest::addColumn<QByteArray>("rampaJson"); // null: no ramp chosen
        QTest::addColumn<bool>("otomatik");       // DOLUMDA_OTOMATIK_RAMPA_SECIMI
        QTest::addColumn<QString>("not_");        // the notice's text ("" none)
        QTest::addColumn<QString>("ses");         // the last sound ("" none)
        QTest::addColumn<int>("satir");           // the filling's lines after
        QTest::addColumn<int>("neden");           // the parked reason (-1 not parked)
        // Card and ramp travel as JSON text, because a test column needs a type the meta system
        // knows; tupEkleme parses them again. The text "null" parses to a JSON null and means that
        // no ramp is chosen.
        const QByteArray r = QByteArray::fromStdString(rampa().dump());
        // The plain case the others depart from: empty cylinder, fitting ramp, no notice, the
        // success sound, and two lines for one cylinder.
        QTest::newRow("eklendi") << QByteArray("{}") << r << false << "" << "barkod-basarili.mp3" << 2 << -1;
        QTest::newRow("rampa yok") << QByteArray("{}") << QByteArray("null") << false
                                   << QString::fromUtf8("Rampa seçimi yapmadınız.") << "" << 0 << -1;
        // The same missing choice as the row before, but with the setting on: the page finds a
        // ramp for the cylinder's gas itself, and tupEkleme checks that it is number 5.
        QTest::newRow("rampa otomatik") << QByteArray("{}") << QByteArray("null") << true << "" << "barkod-basarili.mp3" << 2
                                        << -1;
        // A cylinder tied to a manifold is refused by an alert box and not by a notice, so notice
        // and sound are empty here and the alert is checked by the row's name in tupEkleme.
        QTest::newRow("manifold") << QByteArray(R"({"PARENT_ID": 7})") << r << false << "" << "" << 0 << -1;
        // Item 1999 is not in the item tables the fixture fills, so the add stops with a notice
        // and without a sound.
        QTest::newRow("stok yok") << QByteArray(R"({"TUP_STOK_ID": 1999})") << r << false
                                  << QString::fromUtf8("Tüp Gaz Stoğu Bulunamadı.") << "" << 0 << -1;
        QTest::newRow("test geçmiş") << QByteArray::fromStdString(Json{{"GELECEK_TEST_TARIHI", toStd(gunSonra(-3))}}.dump())
                                     << r << false << QString::fromUtf8("Test Tarihi Bitmiş Tüp")
                                     << "test_sonucu_negatif_tup.mp3" << 0 << -1;
        // The limit is not the present moment: a test date twelve hours ahead is refused just like
        // one three days past, with the same notice and sound.
        QTest::newRow("test bir günden az") << QByteArray::fromStdString(
                                                   Json{{"GELECEK_TEST_TARIHI", toStd(gunSonra(0.5))}}.dump())
                                            << r << false << QString::fromUtf8("Test Tarihi Bitmiş Tüp")
                                            << "test_sonucu_negatif_tup.mp3" << 0 << -1;
        // No test date counts as an expired one, not as a cylinder without a limit.
        QTest::newRow("test tarihi yok") << QByteArray(R"({"GELECEK_TEST_TARIHI": null})") << r << false
                                         << QString::fromUtf8("Test Tarihi Bitmiş Tüp") << "test_sonucu_negatif_tup.mp3" << 0
                                         << -1;
        // The ramp fills 1912 and the cylinder takes 1911. Such a cylinder is turned away but not
        // parked, so the last column stays -1.
        QTest::newRow("rampanın gazı değil") << QByteArray("{}") << QByteArray::fromStdString(rampa("1912").dump()) << false
                                             << QString::fromUtf8("Rampada seçilen gazın dolumu yapılamamaktadır.")
                                             << "barkod-hata.mp3" << 0 << -1;
        // An empty gas list lets no gas through; it does not mean that the ramp takes every gas.
        QTest::newRow("boş gaz listesi") << QByteArray("{}") << QByteArray::fromStdString(rampa("").dump()) << false
                                         << QString::fromUtf8("Rampada seçilen gazın dolumu yapılamamaktadır.")
                                         << "barkod-hata.mp3" << 0 << -1;
        // The same ramp for 1912 that was refused above, now with TGK_KONTROLU 0: the gas is not
        // compared and the cylinder goes in.
        QTest::newRow("kontrol kapalı") << QByteArray("{}") << QByteArray::fromStdString(rampa("1912", 0).dump()) << false
                                        << "" << "barkod-basarili.mp3" << 2 << -1;
        // Item 1902 has no gas usage: it counts as its own gas and passes any ramp.
        QTest::newRow("kullanımsız tüp") << QByteArray(R"({"TUP_STOK_ID": 1902})") << r << false << ""
                                         << "barkod-basarili.mp3" << 2 << -1;
        // One of the two refusals that also park the cylinder: status 8 gives reason 4, and status
        // 5 further down gives reason 2.
        QTest::newRow("müşteride") << QByteArray(R"({"HAREKET_DURUM_ID": 8})") << r << false
                                   << QString::fromUtf8("Müşteride ki tüpün transferine izin verilmiyor.")
                                   << "farkli_depo_islemi.mp3" << 0 << 4;
        // Another depot is refused too, but without parking the cylinder, and with the general
        // error sound instead of the one named after a different depot.
        QTest::newRow("farklı depo") << QByteArray(R"({"SON_DURUM_DEPO_ID": 9})") << r << false
                                     << QString::fromUtf8("Farklı depoda ki tüpün transferine izin verilmiyor.")
                                     << "barkod-hata.mp3" << 0 << -1;
        QTest::newRow("dolu") << QByteArray(R"({"HAREKET_DURUM_ID": 5})") << r << false
                              << QString::fromUtf8("Dolu tüpün listeye eklenmesine izin verilmiyor.") << "tup_dolu.mp3" << 0
                              << 2;
    }
    // Runs one row: sets the setting, opens the page, chooses the ramp if there is one, adds the
    // cylinder, then compares notice, sound, stored lines and parked list. Only the last notice
    // and the last sound are compared.
    void tupEkleme()
    {
        QFETCH(QByteArray, kart);
        QFETCH(QByteArray, rampaJson);
        QFETCH(bool, otomatik);
        QFETCH(QString, not_);
        QFETCH(QString, ses);
        QFETCH(int, satir);
        QFETCH(int, neden);
        // Switched before the page is built, so the page has the setting from its first moment on.
        o.nivroAyari()["DOLUMDA_OTOMATIK_RAMPA_SECIMI"] = otomatik;
        const Json rmp = Json::parse(rampaJson.toStdString());
        // A row without a chosen ramp still offers the usual one in the list. The automatic choice
        // needs it to find something, and ekran would wait in vain on an empty list.
        auto p = ekran(Json::array({rmp.is_null() ? rampa() : rmp}));
        if (!rmp.is_null())
            p->rampaSec(5);
        // -1 is the id of the page's ramp while none is chosen.
        QVERIFY(p->rampa()["ID"] == Json(rmp.is_null() ? -1 : 5));
        o.dialogs->temizle();
        // Sounds may be logged after the call that caused them. Those still due are waited for
        // first and the log is emptied then, so a late one from the setup is not taken for the
        // sound of this add.
        o.sesleriBekle();
        o.ses->log.clear();
        ekle(*p, bosTup(101, Json::parse(kart.toStdString())));
        o.sesleriBekle(300);
        const auto notlar = o.notlar();
        QCOMPARE(notlar.empty() ? QString() : notlar.back().metin, not_);
        QCOMPARE(o.ses->log.isEmpty() ? QString() : o.ses->log.back(), ses);
        QCOMPARE(int(dolumSatirlari().size()), satir);
        QCOMPARE(int(p->eklenemeyenler().size()), neden < 0 ? 0 : 1);
        // A parked cylinder without any reason reads as -1 here and fails, since this branch is
        // entered only for reasons from 0 up.
        if (neden >= 0)
            QCOMPARE(p->eklenemeyenler().front().getInt("EKLENEMEME_NEDEN_ID").value_or(-1), qint64(neden));
        // After a successful add the ramp is fixed: the chooser is locked as long as the list has
        // a cylinder. Ramp 5 is also expected in the automatic row, where nobody chose it.
        if (satir > 0) {
            QCOMPARE(p->gruplar().size(), size_t(1));
            QCOMPARE(p->rampa()["ID"], Json(5));
            QVERIFY(!p->findChildren<QWidget *>(QStringLiteral("rampaSecici")).back()->isEnabled());
        }
        if (QByteArray(QTest::currentDataTag()) == "manifold") {
            const auto a = o.dialogs->cagrilar(QStringLiteral("alert"));
            QCOMPARE(a.size(), size_t(1));
            QCOMPARE(a[0].baslik, QString::fromUtf8("Uyarı"));
            QCOMPARE(a[0].metin, QString::fromUtf8("Tüp 7 numaralı manifolda bağlıdır."));
        }
        // Colours are written as ARGB: FF is full opacity and F44336 a red.
        if (QByteArray(QTest::currentDataTag()) == "test geçmiş")
            QCOMPARE(notlar.back().renk, std::optional<quint32>(0xFFF44336u));
    }

    void otomatikRampaBulunamaz()
    {
        o.nivroAyari()["DOLUMDA_OTOMATIK_RAMPA_SECIMI"] = true;
        // Two ramps that must not be picked: the first fills only 1912, and the second lists 1911
        // but has the id 0, which does not count as a ramp. So the search ends without a result,
        // the ramp stays at -1 and no line is stored.
        auto p = ekran(Json::array({rampa("1912"), Json{{"ID", 0}, {"DOLDURULAN_GAZ_ID_ARRAY", "1911"}}}));
        ekle(*p, bosTup(101));
        QCOMPARE(o.notlar().back().metin, QString::fromUtf8("Rampa Bulunamadı."));
        QCOMPARE(p->rampa()["ID"], Json(-1));
        QVERIFY(dolumSatirlari().empty());
    }

    void birGazVeTemizleme()
    {
        // Five count lines under -98 that the filling must leave alone.
        for (int i = 0; i < 5; ++i)
            QVERIFY(koy("M_ORDER_LINE", Json{{"ORDFICHEREF", -98}, {"CLIENTREF", -1}, {"TRCODE", 50}, {"STOCKREF", 1911},
                                            {"SPECODE", "GAZ"}, {"AMOUNT", 1.0}})
                    > 0);
        // The ramp allows both gases on purpose. The second cylinder then passes the ramp's own
        // check, and only the rule of one gas per batch can refuse it.
        auto p = ekran(Json::array({rampa("1911,1902")}));
        p->rampaSec(5);
        ekle(*p, bosTup(101));
        QCOMPARE(p->gruplar().size(), size_t(1));
        // Waits out the success sound of the first cylinder; the comparison below takes the whole
        // log and would fail on it.
        o.sesleriBekle();
        o.ses->log.clear();
        ekle(*p, bosTup(102, Json{{"TUP_STOK_ID", 1902}}));
        o.sesleriBekle();
        const auto n = o.notlar().back();
        QCOMPARE(n.metin, QString::fromUtf8("Farklı cinsten gaz listeye ekleyemezsiniz. Lütfen listeyi temizleyip tekrar deneyiniz."));
        QCOMPARE(n.sure, 5000);
        QCOMPARE(o.ses->log, QStringList{QStringLiteral("barkod-hata.mp3")});
        // The same cylinder parked twice stays once, with the newer reason.
        ekle(*p, bosTup(103, Json{{"HAREKET_DURUM_ID", 8}}));
        // The first add parks 103 with reason 4 (status 8), this one with reason 2 (status 5). The
        // list must hold one entry carrying 2, not two entries.
        ekle(*p, bosTup(103, Json{{"HAREKET_DURUM_ID", 5}}));
        QCOMPARE(p->eklenemeyenler().size(), size_t(1));
        QCOMPARE(p->eklenemeyenler()[0].getInt("EKLENEMEME_NEDEN_ID"), std::optional<qint64>(2));
        // Swipe "sil" removes the cylinder and its gas; clear-all the rest of the filling.
        ekle(*p, bosTup(104));
        // OX-101 was added before OX-104, yet 104 stands at index 0: the newest group comes first.
        QCOMPARE(p->gruplar().size(), size_t(2));
        QCOMPARE(p->gruplar()[0].SPECODE2, QStringLiteral("OX-104"));
        okunanlaAyni(*p);
        ekle(*p, bosTup(104)); // already there: nothing stored, the list as it was
        okunanlaAyni(*p);
        // The action finds its group by the serial in SPECODE2; no other field of the line is
        // given.
        calistir(p->onSlidableActionTap(Json{{"SPECODE2", "OX-104"}}, QStringLiteral("sil")));
        QCOMPARE(p->gruplar().size(), size_t(1));
        QCOMPARE(p->gruplar()[0].SPECODE2, QStringLiteral("OX-101"));
        // The clear button pressed where it is drawn, on the shown screen.
        p->resize(480, 800);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        // The answer is queued before the press, because the question comes up while the press is
        // being handled.
        o.dialogs->cevapla(true);
        // The Basma helpers return an empty text when the press went through, so comparing with
        // QString() puts any other answer into the failure message.
        QCOMPARE(Basma::bas(Basma::bul<QToolButton>(p.get(), QStringLiteral("temizleButonu"))), QString());
        QTRY_VERIFY(p->gruplar().empty());
        QVERIFY(dolumSatirlari().empty());
        // Clearing goes by TRCODE as well: the five count lines under the same -98 are still
        // there. The parked list is not part of the filling either and keeps its one cylinder.
        QCOMPARE(satirlar("ORDFICHEREF = -98 AND TRCODE = 50").size(), size_t(5));
        QCOMPARE(p->eklenemeyenler().size(), size_t(1));
        QVERIFY(p->findChildren<QWidget *>(QStringLiteral("rampaSecici")).back()->isEnabled());
        // The item refused earlier goes in now. The gas of the batch comes from what is on the
        // list, so an empty list accepts another gas.
        ekle(*p, bosTup(102, Json{{"TUP_STOK_ID", 1902}}));
        QCOMPARE(dolumSatirlari().size(), size_t(2));
    }

    // Scans typed into the field, a cylinder scanned again, one that is refused, a group
    // taken off by its swipe button and a scan after it: the page shows the lines, groups,
    // totals and rows of a page opened afresh.
    void taramalarTazeOkumayaEsit()
    {
        // Typed serials are looked up in the local card table, unlike the cards ekle hands over,
        // so the cards have to be stored first. 105 is at a customer and will be parked.
        QVERIFY(kartlariYaz({bosTup(101), bosTup(102), bosTup(103), bosTup(104), bosTup(105, Json{{"HAREKET_DURUM_ID", 8}}),
                             bosTup(106)}));
        auto p = ekran();
        p->rampaSec(5);
        p->resize(480, 900);
        p->show();
        QLineEdit *alan = p->findChild<QWidget *>(QStringLiteral("aramaCubugu"))->findChild<QLineEdit *>();
        QVERIFY(alan);
        // Types like a scanner: the serial and then Enter. The wait for the empty field matters,
        // since the next serial would otherwise be appended to the one before and no card would be
        // found.
        const auto tara = [&](const char *seri) {
            alan->setFocus();
            QTest::keyClicks(alan, QString::fromLatin1(seri));
            QTest::keyClick(alan, Qt::Key_Return);
            QTRY_COMPARE(p->aramaMetni()->text(), QString());
        };
        // The serials of the rows drawn, top first.
        const auto satirSerileri = [&p] {
            // Reads the widgets and not the page's data, so a row that was stored but not drawn,
            // or drawn in the wrong place, shows up. Children of the column without a cylinder
            // group are passed over.
            QStringList l;
            auto *sutun = p->findChild<TupSatirSutunu *>();
            for (QWidget *w : sutun->satirlar())
                if (auto *s = w->findChild<QwSlidableListView *>(QStringLiteral("tupGrubu")))
                    l << QevAlan::duzMetin(s->rows().front(), "SPECODE2");
            return l;
        };
        // Six scans give four groups: OX-102 comes twice and is stored once, and OX-105 is refused
        // and parked. The newest is on top, and the second scan of OX-102 does not move its group.
        for (const char *seri : {"OX-101", "OX-102", "OX-103", "OX-102", "OX-105", "OX-104"})
            tara(seri);
        QTRY_COMPARE(satirSerileri(), (QStringList{"OX-104", "OX-103", "OX-102", "OX-101"}));
        QCOMPARE(p->eklenemeyenler().size(), size_t(1));
        okunanlaAyni(*p);

        QwSlidableListView *ikinci = nullptr;
        // Found by its serial, not by its index, so the test does not depend on the order in which
        // findChildren lists the widgets.
        for (auto *s : p->findChildren<QwSlidableListView *>(QStringLiteral("tupGrubu")))
            if (QevAlan::duzMetin(s->rows().front(), "SPECODE2") == QLatin1String("OX-103"))
                ikinci = s;
        QVERIFY(ikinci);
        // Opens the row first: the button lies on its end side and has to be drawn before a press
        // can hit it.
        ikinci->ac(QwSlidableListView::Taraf::Son);
        QCOMPARE(Basma::bas(ikinci->endButtons().front()), QString());
        QTRY_COMPARE(satirSerileri(), (QStringList{"OX-104", "OX-102", "OX-101"}));
        tara("OX-106");
        QTRY_COMPARE(satirSerileri(), (QStringList{"OX-106", "OX-104", "OX-102", "OX-101"}));
        // 101, 102, 104 and 106 with two lines each. A line left behind by the removed 103 would
        // make it more than eight.
        QCOMPARE(dolumSatirlari().size(), size_t(8));
        okunanlaAyni(*p);

        // A second page on the same stored lines, without an add of its own: it gets its list only
        // by reading. If the lists differ, the first page's updates in memory have drifted from
        // what is stored.
        auto taze = ekran();
        QTRY_COMPARE(taze->gruplar().size(), size_t(4));
        QCOMPARE(p->detaylar().toJson(), taze->detaylar().toJson());
    }

    void yapistirilanMetin()
    {
        // Both line ends must be cut off whole. Cutting only at \n would leave "OX-101\r", which
        // matches no serial.
        QCOMPARE(DolumOperasyonuPage::ilkSatir(QStringLiteral("OX-101\r\nOX-102")), QStringLiteral("OX-101"));
        QCOMPARE(DolumOperasyonuPage::ilkSatir(QStringLiteral("OX-101\nOX-102")), QStringLiteral("OX-101"));
        QVERIFY(kartlariYaz({bosTup(101), bosTup(102)}));
        auto p = ekran();
        p->rampaSec(5);
        // Both serials have cards, so a search that took the whole text apart would store four
        // lines. Two lines and the serial of the first prove that the rest is ignored.
        p->aramaMetni()->setText(QStringLiteral("OX-101\r\nOX-102"));
        calistir(p->tupStokAra());
        QCOMPARE(dolumSatirlari().size(), size_t(2));
        QCOMPARE(dolumSatirlari()[0]["SPECODE2"], Json("OX-101"));
        QCOMPARE(p->aramaMetni()->text(), QString());
        // No card: nothing, the field is cleared.
        p->aramaMetni()->setText(QStringLiteral("YOK-1"));
        calistir(p->tupStokAra());
        QCOMPARE(dolumSatirlari().size(), size_t(2));
        QCOMPARE(p->aramaMetni()->text(), QString());
    }

    void paneller()
    {
        QVERIFY(kartlariYaz({bosTup(101, Json{{"HAREKET_DURUM_ID", 5}})}));
        auto p = ekran();
        // The depot's cylinders come in unchecked (a full one too) under the filling's code.
        o.dialogs->cevapla(Json::array({bosTup(101, Json{{"HAREKET_DURUM_ID", 5}})}));
        // The double answers the opened page with the queued list, as if the user had ticked these
        // cylinders there. No ramp is chosen and the cylinder is full, which the checks in
        // detayEkle would refuse; it is stored with its two lines all the same.
        calistir(p->depoTupleri());
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("TupKalemleriGenelPage"));
        QCOMPARE(dolumSatirlari().size(), size_t(2));
        QCOMPARE(p->gruplar().size(), size_t(1));
        // A parked cylinder picked on the not-added panel leaves the list.
        ekle(*p, bosTup(102, Json{{"HAREKET_DURUM_ID", 8}}));
        QCOMPARE(p->eklenemeyenler().size(), size_t(0)); // no ramp chosen: not checked at all
        p->rampaSec(5); // the list is not empty: the chooser does not take it
        QCOMPARE(p->rampa()["ID"], Json(-1));
    }

    // The reply is HTTP 200 in each row; the outcome depends on the code inside the body. Only 1
    // counts as sent. 2 is reported as cancelled, and a body that is no JSON ends like code 99.
    void onayla_data()
    {
        QTest::addColumn<QByteArray>("cevap"); // the batch post's reply ("bozuk": no JSON)
        QTest::addColumn<QString>("not_");
        QTest::addColumn<bool>("gonderildi");
        QTest::newRow("1") << zarf(1).body << QString::fromUtf8("İşlem başarıyla tamamlandı.") << true;
        QTest::newRow("2") << zarf(2).body << QString::fromUtf8("İşlem kullanıcı tarafından iptal edildi.") << false;
        QTest::newRow("99") << zarf(99).body << QString::fromUtf8("İşlem sırasında bir hata oluştu!") << false;
        QTest::newRow("bozuk") << QByteArray("{bozuk") << QString::fromUtf8("İşlem sırasında bir hata oluştu!") << false;
    }
    void onayla()
    {
        QFETCH(QByteArray, cevap);
        QFETCH(QString, not_);
        QFETCH(bool, gonderildi);
        // A tank is a row of the warehouse table that keeps its link in two text columns:
        // LONGITUDE the number of the depot it feeds, LATITUTE the id of its gas. This one fits
        // the ramp's depot 3 and gas 1911; without it the page would ask the question tested in
        // tankYok.
        QVERIFY(koy("M_WAREHOUSE", Json{{"LOGICALREF", 90}, {"NR", 90}, {"NAME", "Oksijen Tankı"}, {"LONGITUDE", "3"},
                                        {"LATITUTE", "1911"}})
                > 0);
        // Count lines under the same -98, to show that sending and emptying the filling leaves
        // them alone; they are counted again below, whatever the reply was.
        for (int i = 0; i < 5; ++i)
            QVERIFY(koy("M_ORDER_LINE", Json{{"ORDFICHEREF", -98}, {"CLIENTREF", -1}, {"TRCODE", 50}, {"STOCKREF", 1911},
                                            {"SPECODE", "GAZ"}, {"AMOUNT", 1.0}})
                    > 0);
        auto p = ekran();
        p->rampaSec(5);
        ekle(*p, bosTup(101));
        ekle(*p, bosTup(102));
        o.m.sv->setDefault(kDolum, RestReply(200, cevap));
        o.m.sv->setDefault(kTransfer, zarf(1));
        o.dialogs->temizle();
        // One answer is enough here, because with a matching tank only the confirmation is asked.
        o.dialogs->cevapla(true);
        calistir(p->onayla());
        const auto istekler = o.m.sv->requestsTo(kDolum);
        QCOMPARE(istekler.size(), 1);
        const RestRequest &r = istekler[0];
        // The names are compared as a list, so their order in the request counts as well.
        QCOMPARE(r.fieldNames(), (QStringList{"seri_no", "parti_no", "depo_nr", "tkk_list", "rampa_id",
                                              "rampada_doldurulacak_tup_sayisi", "dolum_baslangic", "dolum_bitis",
                                              "uretilecek_gazlar"}));
        QCOMPARE(r.field("seri_no"), QStringLiteral("R-01"));
        // The batch number is made by the application, so the test can only ask that there is one.
        QVERIFY(!r.field("parti_no").isEmpty());
        QCOMPARE(r.field("depo_nr"), QStringLiteral("3"));
        // The cards go out in the order they were added, although the page shows the newest first.
        QCOMPARE(r.field("tkk_list"), QStringLiteral("101,102"));
        QCOMPARE(r.field("rampa_id"), QStringLiteral("5"));
        // The ramp's capacity from its definition, not the number of cylinders on the list, which
        // is two here.
        QCOMPARE(r.field("rampada_doldurulacak_tup_sayisi"), QStringLiteral("10"));
        // Milliseconds are required, and three more digits are accepted after them.
        const QRegularExpression tarih(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}(\d{3})?$)"));
        QVERIFY(tarih.match(r.field("dolum_baslangic")).hasMatch());
        QVERIFY(tarih.match(r.field("dolum_bitis")).hasMatch());
        const Json gazlar = Json::parse(r.field("uretilecek_gazlar").toStdString());
        QCOMPARE(gazlar.size(), size_t(2));
        // Compared as text, so key order and number form count too: 1 would not match 1.0. UOMREF
        // and UNITLINE_CODE are copied from the request itself, which means their values are not
        // checked here, only their place.
        QCOMPARE(gazlar[0].dump(),
                 Json({{"AMOUNT", 6.5}, {"STOCKREF", 1911}, {"UOMREF", gazlar[0]["UOMREF"]},
                       {"UNITLINE_CODE", gazlar[0]["UNITLINE_CODE"]}, {"CONVFACT1", 1}, {"CONVFACT2", 1}})
                     .dump());
        QCOMPARE(o.notlar().back().metin, not_);
        const auto transfer = o.m.sv->requestsTo(kTransfer);
        QCOMPARE(satirlar("ORDFICHEREF = -98 AND TRCODE = 50").size(), size_t(5));
        // A batch that was not accepted must change nothing: no gas leaves the tank, and the two
        // cylinders stay with their four lines, so the user can try again.
        if (!gonderildi) {
            QVERIFY(transfer.isEmpty());
            QCOMPARE(dolumSatirlari().size(), size_t(4));
            QCOMPARE(p->gruplar().size(), size_t(2));
            return;
        }
        QCOMPARE(transfer.size(), 1);
        // The gas is moved from the tank, number 90, to the ramp's depot, number 3.
        QCOMPARE(transfer[0].field("kaynak_depo"), QStringLiteral("90"));
        QCOMPARE(transfer[0].field("hedef_depo"), QStringLiteral("3"));
        // The transfer carries an array of orders, each with its lines in ORDER_DETAILS. Only the
        // two gas lines may be in it; the lines of the cylinders themselves are not moved out of
        // the tank.
        const Json belge = Json::parse(transfer[0].field("eklenecek_siparisler").toStdString());
        const Json satirlari = belge[0].value("ORDER_DETAILS", Json::array());
        QCOMPARE(satirlari.size(), size_t(2));
        for (const Json &s : satirlari) {
            QCOMPARE(s["SPECODE"], Json("GAZ"));
            QCOMPARE(s["TRCODE"], Json(25));
        }
        QVERIFY(dolumSatirlari().empty());
        QVERIFY(p->gruplar().empty());
    }

    void tankYok_data()
    {
        QTest::addColumn<bool>("devam");
        QTest::newRow("hayır") << false;
        QTest::newRow("evet") << true;
    }
    // No warehouse row is stored, so no tank fits. Going on sends the batch without a transfer and
    // empties the list; stopping sends nothing and keeps the two lines.
    void tankYok()
    {
        QFETCH(bool, devam);
        auto p = ekran();
        p->rampaSec(5);
        ekle(*p, bosTup(101));
        o.m.sv->setDefault(kDolum, zarf(1));
        o.dialogs->temizle();
        // The two answers are used up in the order they are queued: this one confirms the sending,
        // and the next one answers the question about the missing tank.
        o.dialogs->cevapla(true);
        o.dialogs->cevapla(devam);
        calistir(p->onayla());
        const auto a = o.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(a.size(), size_t(2));
        QCOMPARE(a[1].metin, QString::fromUtf8("Gaz cinsine veya rampaya bağlı tank bulunamadı. Yine de devam etmek istiyor "
                                               "musunuz? (Eğer devam edersiniz, tanktan gaz stoğu eksilmeyecektir.)"));
        QCOMPARE(o.m.sv->requestsTo(kDolum).size(), devam ? 1 : 0);
        QVERIFY(o.m.sv->requestsTo(kTransfer).isEmpty());
        QCOMPARE(o.notlar().back().metin, devam ? QString::fromUtf8("İşlem başarıyla tamamlandı.")
                                                : QString::fromUtf8("İşlem kullanıcı tarafından iptal edildi."));
        QCOMPARE(dolumSatirlari().size(), size_t(devam ? 0 : 2));
    }

    // The batch is accepted but the transfer after it fails. The list is emptied even so, because
    // the filling is already stored on the server; the user gets a second alert naming both
    // depots, 90 and 3, to know which movement is missing.
    void transferOlmadi()
    {
        QVERIFY(koy("M_WAREHOUSE", Json{{"LOGICALREF", 90}, {"NR", 90}, {"NAME", "Tank"}, {"LONGITUDE", "3"},
                                        {"LATITUTE", "1911"}})
                > 0);
        auto p = ekran();
        p->rampaSec(5);
        ekle(*p, bosTup(101));
        o.m.sv->setDefault(kDolum, zarf(1));
        o.m.sv->setDefault(kTransfer, zarf(99));
        o.dialogs->temizle();
        o.dialogs->cevapla(true);
        calistir(p->onayla());
        const auto a = o.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(a.size(), size_t(2));
        QVERIFY2(a[1].metin.contains(QStringLiteral("90")) && a[1].metin.contains(QStringLiteral("3")), qPrintable(a[1].metin));
        QVERIFY(dolumSatirlari().empty());
        // Either no loading box was opened, or the last one was closed again. One left open after
        // the failure would block the screen.
        QVERIFY(o.dialogs->cagrilar(QStringLiteral("loading")).empty()
                || o.dialogs->cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());
    }

    void onaylanmayanlar()
    {
        auto p = ekran();
        // Nothing on the list, or no ramp: no post and no notice.
        o.dialogs->cevapla(true);
        calistir(p->onayla());
        p->rampaSec(5);
        o.dialogs->cevapla(true);
        // The first call had neither a ramp nor a cylinder. Now the ramp is there, so the empty
        // list alone has to stop the sending.
        calistir(p->onayla());
        QVERIFY(o.m.sv->requestsTo(kDolum).isEmpty());
        QVERIFY(o.notlar().empty());
        QVERIFY(!p->gonderiliyor());
        // A second confirmation while one runs does nothing: one question, one post.
        ekle(*p, bosTup(101));
        // The delayed reply keeps the first sending open for a while, so the second call really
        // meets one that is running.
        o.m.sv->setDefault(kDolum, zarf(99).after(std::chrono::milliseconds(300)));
        o.dialogs->temizle();
        o.dialogs->cevapla(true);
        o.dialogs->cevapla(true);
        // Started without calistir: a QCoro task runs at once up to its first wait, so the flag
        // must already be set when the call returns. If it were set only after the question, a
        // quick second press could slip through.
        auto ilk = p->onayla();
        QVERIFY(p->gonderiliyor());
        calistir(p->onayla());
        QTRY_VERIFY(!p->gonderiliyor());
        // Waits for the whole task and not only for the flag, so that the coroutine does not run
        // on into a page that is being destroyed.
        QTRY_VERIFY(ilk.isReady());
        QCOMPARE(o.m.sv->requestsTo(kDolum).size(), 1);
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(2)); // the question, the missing tank
    }

    void dolumlarVeAnaliz()
    {
        const QString yol = QStringLiteral("/api/TupGazRaporlar/DolumIzlenebilirlik");
        const Json dolum{{"DOLUM_ISLEM", Json{{"ID", 7}, {"PARTI_NO", "P-7"}}}, {"DOLUM_HAREKETLERI", Json::array()}};
        // The bare 3 is not a filling. It is left out and the good entry kept, hence a result of
        // size one.
        o.m.sv->setDefault(yol, zarf(1, Json::array({dolum, 3})));
        DolumBack b;
        const QDateTime t1(QDate(1980, 1, 1), QTime(0, 0));
        const QDateTime t2(QDate(2026, 12, 17), QTime(9, 5, 1, 250));
        auto l = calistir(b.getDolumRaporlari(QStringLiteral("OX"), t1, t2, QStringLiteral("P-"), {7, 8}));
        QVERIFY(l && l->size() == 1);
        const RestRequest r = o.m.sv->requestsTo(yol).front();
        QCOMPARE(r.fieldNames(), (QStringList{"tarih1", "tarih2", "aranan", "dolumNumarasi", "dolumIslemIdArray"}));
        QCOMPARE(r.field("tarih1"), QStringLiteral("1980-01-01 00:00:00.000"));
        QCOMPARE(r.field("tarih2"), QStringLiteral("2026-12-17 09:05:01.250"));
        // The ids travel as the text of a JSON array. Left out by the caller, they become "[]" and
        // not an empty field, as the call further down shows.
        QCOMPARE(r.field("dolumIslemIdArray"), QStringLiteral("[7,8]"));
        QVERIFY(o.dialogs->cagrilar(QStringLiteral("loading")).empty());
        calistir(b.getDolumRaporlari(QString(), t1, t2, QString()));
        QCOMPARE(o.m.sv->requestsTo(yol).back().field("dolumIslemIdArray"), QStringLiteral("[]"));
        // No list: nothing, and nothing said; a failure: said once.
        o.m.sv->setDefault(yol, zarf(1));
        QVERIFY(!calistir(b.getDolumRaporlari(QString(), t1, t2, QString())));
        QVERIFY(o.dialogs->cagrilar(QStringLiteral("alert")).empty());
        o.m.sv->setDefault(yol, RestReply(200, QByteArray("{bozuk")));
        QVERIFY(!calistir(b.getDolumRaporlari(QString(), t1, t2, QString())));
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(1));

        const QString kaydet = QStringLiteral("/api/Gaz/DolumAnalizEkleGuncelle");
        o.m.sv->setDefault(kaydet, zarf(1));
        const Json analiz{{"ID", -1}, {"DOLUM_ISLEM_ID", 7}};
        // The returned number is the code from the reply: 1 for saved, as set above.
        QCOMPARE(calistir(b.dolumAnalizDegeriEkleGuncelle(analiz)), qint64(1));
        QCOMPARE(o.m.sv->requestsTo(kaydet).front().field("analiz"), QString::fromStdString(analiz.dump()));
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("loading")).size(), size_t(1));
        QVERIFY(o.dialogs->cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());
        // A readable reply without a code is treated as a failure and gives 99, so the caller
        // needs no case of its own for it.
        o.m.sv->setDefault(kaydet, RestReply(200, QByteArray("{}")));
        QCOMPARE(calistir(b.dolumAnalizDegeriEkleGuncelle(analiz)), qint64(99));
    }

    void gazAnalizi()
    {
        const QString yol = QStringLiteral("/api/TupGazRaporlar/DolumIzlenebilirlik");
        const QString kaydet = QStringLiteral("/api/Gaz/DolumAnalizEkleGuncelle");
        // Cylinder 101 has no analysis yet and 102 has one with ID 3. One run thus covers both a
        // new record and an update, and the key EK, which the page does not know, must survive the
        // update.
        const Json dolum{
            {"DOLUM_ISLEM", Json{{"ID", 7}, {"PARTI_NO", "P-7"}, {"ISLEM_TARIHI", "2026-12-17T09:05:00.000"}}},
            {"DOLUM_HAREKETLERI", Json::array({Json{{"TUP_KIMLIK_KART_ID", 101}, {"TUP_SERI_NO_URETICI", "MK-101"},
                                                    {"TUP_STOK_ADI", "Oksijen Tüpü 40 L"}},
                                               Json{{"TUP_KIMLIK_KART_ID", 102}, {"TUP_SERI_NO_URETICI", "MK-102"},
                                                    {"TUP_STOK_ADI", "Oksijen Tüpü 40 L"}}})},
            {"DOLUM_ANALIZ_DEGERLERI",
             Json::array({Json{{"ID", 3}, {"EK", "kalır"}, {"TUP_KIMLIK_KART_ID", 102}, {"GAZ_STOK_ID", 1911},
                               {"TEST_SONUC_JSON", R"({"guid":"a","saflik":"99","dolumBasinci":"150","sicaklik":"20"})"}}})}};
        // Opened with ids: waits until a filling comes; an empty reply leaves it waiting.
        o.m.sv->setDefault(yol, zarf(1, Json::array()));
        auto bos = std::make_unique<DolumGazAnalizPage>(std::nullopt, std::vector<qint64>{7});
        QTRY_COMPARE(o.m.sv->requestsTo(yol).size(), 1);
        QTest::qWait(20);
        QVERIFY(!bos->dolum());
        QVERIFY(bos->findChild<QLabel *>(QStringLiteral("bekleniyor")));
        // Opened by id, the page asks from 1980 on, so that the date range does not hide an older
        // filling; the id does the choosing.
        QCOMPARE(o.m.sv->requestsTo(yol)[0].field("tarih1"), QStringLiteral("1980-01-01 00:00:00.000"));
        QCOMPARE(o.m.sv->requestsTo(yol)[0].field("dolumIslemIdArray"), QStringLiteral("[7]"));

        o.m.sv->setDefault(yol, zarf(1, Json::array({dolum})));
        // Queued replies are used in turn: the first cylinder's values are accepted, the second's
        // refused.
        o.m.sv->enqueue(kaydet, zarf(1));
        o.m.sv->enqueue(kaydet, zarf(99));
        auto *p = new DolumGazAnalizPage(dolum, {});
        o.m.goster(p);
        QStringList degerler;
        // The head of the page: batch number, number of cylinders and date, the date in a form
        // different from the one it came in.
        for (QLabel *l : p->findChildren<QLabel *>(QStringLiteral("deger")))
            degerler << l->text();
        QCOMPARE(degerler, (QStringList{"P-7", "2", "17-12-2026 09:05"}));
        o.m.nav->resize(1000, 640); // the table's columns are 128 + 384 wide before the values
        QTest::qWait(50);
        QVERIFY(ekrangoruntusu::kaydet(o.m.nav.get(), ekrangoruntusu::yol(dizin.path(), "dolum-gaz-analiz.png")));
        o.dialogs->temizle();
        // Not waited for, so that the next call comes while this chain is still saving. With a
        // chain running, a second one must send nothing; two requests in all, one for each
        // cylinder, prove it.
        auto zincir = p->dolumAnalizDegeriEkleGuncelle(Json{{"guid", "g-1"}, {"saflik", "99,5"}});
        calistir(p->dolumAnalizDegeriEkleGuncelle(Json{{"guid", "g-2"}})); // a second chain: nothing
        QTRY_VERIFY(zincir.isReady());
        const auto istekler = o.m.sv->requestsTo(kaydet);
        QCOMPARE(istekler.size(), 2);
        const Json yeni = Json::parse(istekler[0].field("analiz").toStdString());
        QStringList anahtarlar;
        for (const auto &[k, d] : yeni.items())
            anahtarlar << QString::fromStdString(k);
        // The record built for cylinder 101, with its keys in the order in which they are sent.
        QCOMPARE(anahtarlar, (QStringList{"ID", "GAZ_STOK_ID", "TEST_SONUC_JSON", "DOLUM_ISLEM_ID", "TUP_KIMLIK_KART_ID",
                                          "ISLEM_TARIHI", "ISLEM_SONUCU"}));
        // Values that were not entered go as null and keep their place, so the stored text has the
        // same four keys each time.
        QCOMPARE(yeni["TEST_SONUC_JSON"], Json(R"({"guid":"g-1","saflik":"99,5","dolumBasinci":null,"sicaklik":null})"));
        QCOMPARE(yeni["DOLUM_ISLEM_ID"], Json(7));
        QCOMPARE(yeni["TUP_KIMLIK_KART_ID"], Json(101));
        const Json eski = Json::parse(istekler[1].field("analiz").toStdString());
        // For 102 the stored record is the base: its id, its gas and the unknown key are sent
        // back, so the server updates the row instead of adding another.
        QCOMPARE(eski["ID"], Json(3));
        QCOMPARE(eski["EK"], Json("kalır"));
        QCOMPARE(eski["GAZ_STOK_ID"], Json(1911));
        // One snack bar per cylinder; the success reloads the filling by its id.
        const auto notlar = o.notlar();
        QCOMPARE(notlar.size(), size_t(2));
        QCOMPARE(notlar[0].metin, QString::fromUtf8("İşlem Başarılı"));
        QCOMPARE(notlar[1].metin, QString::fromUtf8("Bir Hata Oluştu"));
        // One request came from the page opened with ids, one from the reload after the first
        // success. The refused second cylinder causes none.
        QCOMPARE(o.m.sv->requestsTo(yol).size(), 2);
        QCOMPARE(o.m.sv->requestsTo(yol).back().field("dolumIslemIdArray"), QStringLiteral("[7]"));
        o.m.nav.reset();
    }

    void silindirDegeriUygula_data()
    {
        QTest::addColumn<bool>("klavye"); // Space on "Uygula" (else a click on it)
        QTest::addColumn<int>("sonuc");
        QTest::newRow("clicked, taken") << false << 1;
        QTest::newRow("Space, taken") << true << 1;
        QTest::newRow("clicked, refused") << false << 99;
    }
    // A cylinder's line: its purity typed into the field of its cell and "Uygula" of that
    // line pressed send that cylinder's values; taken, the filling comes again with them;
    // refused, the line shows the stored values again.
    void silindirDegeriUygula()
    {
        QFETCH(bool, klavye);
        QFETCH(int, sonuc);
        const QString yol = QStringLiteral("/api/TupGazRaporlar/DolumIzlenebilirlik");
        const QString kaydet = QStringLiteral("/api/Gaz/DolumAnalizEkleGuncelle");
        // Builds the same filling with a purity of choice. The page opens with 99, the server
        // holds 98 and the user types 97,5, so the value shown at the end tells where it came
        // from: 98 is a fresh reading, 99 the stored values restored, 97,5 a field nobody
        // refreshed.
        const auto dolumu = [](const char *saflik) {
            const std::string sonuc =
                Json{{"guid", "a"}, {"saflik", saflik}, {"dolumBasinci", "150"}, {"sicaklik", "20"}}.dump();
            return Json{{"DOLUM_ISLEM", Json{{"ID", 7}, {"PARTI_NO", "P-7"}, {"ISLEM_TARIHI", "2026-12-17T09:05:00.000"}}},
                        {"DOLUM_HAREKETLERI",
                         Json::array({Json{{"TUP_KIMLIK_KART_ID", 101}, {"TUP_SERI_NO_URETICI", "MK-101"}, {"TUP_STOK_ADI", "Oksijen"}},
                                      Json{{"TUP_KIMLIK_KART_ID", 102}, {"TUP_SERI_NO_URETICI", "MK-102"}, {"TUP_STOK_ADI", "Oksijen"}}})},
                        {"DOLUM_ANALIZ_DEGERLERI",
                         Json::array({Json{{"ID", 3}, {"TUP_KIMLIK_KART_ID", 102}, {"GAZ_STOK_ID", 1911}, {"TEST_SONUC_JSON", sonuc}}})}};
        };
        o.m.sv->setDefault(yol, zarf(1, Json::array({dolumu("98")})));
        o.m.sv->enqueue(kaydet, zarf(sonuc));
        auto *p = new DolumGazAnalizPage(dolumu("99"), {});
        o.m.goster(p);
        o.m.nav->resize(1000, 640);
        QTest::qWait(20);
        // Looked up at each use, because the page may draw a new table after saving and a kept
        // pointer would then be stale. v is used only up to the press on "Uygula".
        const auto tablo = [p] { return p->findChild<QwAdvancedTable *>(QStringLiteral("hareketTablosu"))->govde(); };
        QTableView *v = tablo();
        // Row 1 is cylinder 102, the one with stored values; column 2 holds the value fields. It
        // gives null when the field is not there, so the wait at the end can simply look again.
        const auto saflik = [&] {
            QwInputField *f = TabloTiklama::kontrol<QwInputField>(tablo(), 1, 2, QStringLiteral("saflik"));
            return f ? f->lineEdit() : nullptr;
        };
        QVERIFY(saflik());
        QCOMPARE(saflik()->text(), QStringLiteral("99"));
        // Row 0 is cylinder 101, which has no analysis: its cell shows a label in place of the
        // fields.
        QVERIFY(TabloTiklama::kontrol<QLabel>(v, 0, 2, QStringLiteral("degerYok")));
        TabloTiklama::kontroleTikla(v, saflik());
        QVERIFY(saflik()->hasFocus());
        // Marks the old text so that typing replaces it; otherwise 97,5 would be added to the 99.
        saflik()->selectAll();
        QTest::keyClicks(saflik(), QStringLiteral("97,5"));
        auto *uygula = TabloTiklama::kontrol<QPushButton>(v, 1, 2, QStringLiteral("uygulaButonu"));
        QVERIFY(uygula);
        if (klavye) {
            // Tab through the line's other fields to its button.
            for (int i = 0; i < 8 && QApplication::focusWidget() != uygula; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The loop gives up after eight steps so that a button Tab cannot reach fails here and
            // does not hang the test.
            QCOMPARE(QApplication::focusWidget(), uygula);
            QTest::keyClick(uygula, Qt::Key_Space);
        } else {
            TabloTiklama::kontroleTikla(v, uygula);
        }
        QTRY_COMPARE(o.m.sv->requestsTo(kaydet).size(), 1);
        const Json giden = Json::parse(o.m.sv->requestsTo(kaydet)[0].field("analiz").toStdString());
        QCOMPARE(giden["ID"], Json(3));
        QCOMPARE(giden["TUP_KIMLIK_KART_ID"], Json(102));
        const Json degerler = Json::parse(giden["TEST_SONUC_JSON"].get<std::string>());
        // The purity is the typed one, the pressure left untouched is sent as stored, and the guid
        // is a new one for each save.
        QCOMPARE(degerler["saflik"], Json("97,5"));
        QCOMPARE(degerler["dolumBasinci"], Json("150"));
        QVERIFY(degerler["guid"] != Json("a"));
        QTRY_COMPARE(o.notlar().size(), size_t(1));
        QCOMPARE(o.notlar()[0].metin, sonuc == 1 ? QString::fromUtf8("İşlem Başarılı") : QString::fromUtf8("Bir Hata Oluştu"));
        // The line as drawn: the filling read again, or the stored values back.
        // Each look finds the field afresh (the page draws its table anew) and reads it at once.
        const QString beklenen = sonuc == 1 ? QStringLiteral("98") : QStringLiteral("99");
        // Retried, because the line is redrawn only after the reply; while there is no field to
        // find, the check is simply false and is made again.
        QTRY_VERIFY(([&] {
            QLineEdit *e = saflik();
            return e && e->text() == beklenen;
        })());
        // The page was given its filling, so opening it asked for nothing. The one request is the
        // reload after a success; after a refusal the old values come from memory.
        QCOMPARE(o.m.sv->requestsTo(yol).size(), sonuc == 1 ? 1 : 0);
        o.m.nav.reset();
    }

    void rampaListesi()
    {
        // The second ramp has only an id and a serial. Its line must still be drawn, with an empty
        // depot name and 0 as the number of cylinders.
        o.m.sv->setDefault(kRampalar, zarf(1, Json::array({rampa(), Json{{"ID", 6}, {"SERI_NO", "R-02"}}})));
        auto p = std::make_unique<DolumRampalariPage>();
        QSignalSpy y(p.get(), &DolumRampalariPage::yuklendi);
        // The page loads by itself after being built, and the spy attached right afterwards still
        // catches the end of that load.
        QTRY_VERIFY(y.count() >= 1);
        QCOMPARE(p->rampalar().size(), size_t(2));
        QStringList alt;
        for (QLabel *l : p->findChildren<QLabel *>(QStringLiteral("rampaAltBaslik")))
            alt << l->text();
        QCOMPARE(alt, (QStringList{QStringLiteral("(R-01)  Dolum"), QStringLiteral("(R-02)  ")}));
        QCOMPARE(p->findChildren<QLabel *>(QStringLiteral("rampaTupAdeti")).back()->text(), QStringLiteral("0"));
        // A failed reload keeps the rows and says so once.
        o.m.sv->setDefault(kRampalar, RestReply(200, QByteArray("{bozuk")));
        p->aramaMetni()->setText(QStringLiteral("R-0"));
        calistir(p->rampalariGetir());
        QCOMPARE(o.m.sv->requestsTo(kRampalar).back().field("aranan"), QStringLiteral("R-0"));
        QCOMPARE(p->rampalar().size(), size_t(2));
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        // An editor closing reloads the list.
        calistir(p->rampaYonetim(std::nullopt));
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("DolumRampalariYonetimPage"));
        // One request at opening, the failed one, and one after the editor closed, even though
        // nothing was changed in it.
        QCOMPARE(o.m.sv->requestsTo(kRampalar).size(), 3);
    }

    void rampaDuzenleyici()
    {
        // Depot number 0 has to exist so that choosing it further down tests a real depot and not
        // a missing one.
        QVERIFY(koy("M_WAREHOUSE", Json{{"LOGICALREF", 1}, {"NR", 0}, {"NAME", "Merkez"}}) > 0);
        DolumRampalariYonetimPage yeni(std::nullopt);
        QStringList anahtarlar;
        for (const auto &[k, d] : yeni.kayit().items())
            anahtarlar << QString::fromStdString(k);
        // A new record has both RAMPA_ADI and ADI. The editor writes the name into ADI, so
        // RAMPA_ADI is still empty in what is sent below.
        QCOMPARE(anahtarlar, (QStringList{"ID", "RAMPA_ADI", "ADI", "RAMPA_TUP_ADETI", "DEPO_NR", "SERI_NO", "SERI_NO_ARTAN",
                                          "TGK_KONTROLU", "FIRMA_NR", "DOLDURULAN_GAZ_ID_ARRAY"}));
        QVERIFY(!yeni.findChild<QWidget *>(QStringLiteral("rampaSilButonu")));
        // Empty fields: refused.
        calistir(yeni.onayla());
        QCOMPARE(o.notlar().back().metin, QString::fromUtf8("Lütfen boşlukları doldurunuz."));
        // A gas added twice is kept twice and shown once; one removal leaves it.
        yeni.gazEkleSil(1911, true);
        yeni.gazEkleSil(1911, true);
        QCOMPARE(yeni.kayit()["DOLDURULAN_GAZ_ID_ARRAY"], Json("1911,1911"));
        QCOMPARE(yeni.gazlar().size(), size_t(1));
        yeni.gazEkleSil(1911);
        QCOMPARE(yeni.kayit()["DOLDURULAN_GAZ_ID_ARRAY"], Json("1911"));
        yeni.setAlan("ADI", QStringLiteral("Rampa 9"));
        // The text "on" is not a number, so the count becomes null instead of 0 or the raw text;
        // the record can be saved that way, as the request below shows.
        yeni.setAlan("RAMPA_TUP_ADETI", QStringLiteral("on"));
        QVERIFY(yeni.kayit()["RAMPA_TUP_ADETI"].is_null());
        yeni.setDepo(0); // depot 0 is a depot
        o.m.sv->setDefault(kRampaKaydet, zarf(1));
        calistir(yeni.onayla());
        const auto k = o.m.sv->requestsTo(kRampaKaydet);
        QCOMPARE(k.size(), 1);
        QCOMPARE(k[0].fieldNames(), QStringList{QStringLiteral("dolum_rampa_json")});
        const Json giden = Json::parse(k[0].field("dolum_rampa_json").toStdString());
        QCOMPARE(giden["RAMPA_ADI"], Json(""));
        QCOMPARE(giden["ADI"], Json("Rampa 9"));
        QCOMPARE(giden["DEPO_NR"], Json(0));
        QVERIFY(giden["RAMPA_TUP_ADETI"].is_null());
        QCOMPARE(o.notlar().back().baslik, QStringLiteral("Bilgi"));
        QCOMPARE(o.notlar().back().metin, QString::fromUtf8("İşlem başarıyla tamamlandı."));
        // Not saved: the generic failure.
        o.m.sv->setDefault(kRampaKaydet, zarf(99));
        calistir(yeni.onayla());
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("İşlem sırasında bir hata oluştu!"));

        // A stored ramp whose gas text does not parse: adding keeps only the new gas.
        Json bozuk = rampa("1911,x");
        bozuk["EK"] = "kalır";
        DolumRampalariYonetimPage eski(bozuk);
        // The stored ramp brings its name only in RAMPA_ADI; the editor fills ADI, the field it
        // edits, from there.
        QCOMPARE(eski.kayit()["ADI"], Json("Oksijen Rampası"));
        // One part that is no number makes the whole text unreadable, so not even 1911 is shown.
        QVERIFY(eski.gazlar().empty());
        eski.gazEkleSil(1912, true);
        QCOMPARE(eski.kayit()["DOLDURULAN_GAZ_ID_ARRAY"], Json("1912"));
        QVERIFY(eski.findChild<QWidget *>(QStringLiteral("rampaSilButonu")));
        o.m.sv->setDefault(kRampaSil, zarf(1));
        o.dialogs->cevapla(true);
        calistir(eski.rampaSil());
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).back().metin,
                 QString::fromUtf8("Rampa silinecektir. Onaylıyor musunuz?"));
        QCOMPARE(o.m.sv->requestsTo(kRampaSil).size(), 1);
        QCOMPARE(o.m.sv->requestsTo(kRampaSil)[0].field("rampa_id"), QStringLiteral("5"));
    }

    void tanklar()
    {
        const Json tank{{"LOGICALREF", 41},       {"NR", 90},        {"NAME", "Oksijen Tankı"},  {"BAGLI_DEPO_ADI", "Dolum"},
                        {"BAGLI_DEPO_NUMARASI", kDepo}, {"GAZ_CINSI", "Oksijen Gazı"}, {"GAZ_STOK_LOGICALREF", 1911}};
        o.m.sv->setDefault(kTanklar, zarf(1, Json::array({tank})));
        auto p = std::make_unique<GazTankListesiPage>();
        QSignalSpy y(p.get(), &GazTankListesiPage::yuklendi);
        QTRY_VERIFY(y.count() >= 1);
        QCOMPARE(p->tanklar().size(), size_t(1));
        QCOMPARE(o.m.sv->requestsTo(kTanklar)[0].fieldNames(), QStringList{QStringLiteral("aranan")});
        QVERIFY(!o.dialogs->cagrilar(QStringLiteral("loading")).empty());
        // A reply without a list keeps the rows.
        o.m.sv->setDefault(kTanklar, zarf(99));
        // Code 99 comes without a list, and the tank loaded before stays on the screen.
        calistir(p->gazTankListesiMetod());
        QCOMPARE(p->tanklar().size(), size_t(1));

        // A listed tank: gas and depot from the tables, the record from the server.
        QVERIFY(koy("M_WAREHOUSE", Json{{"LOGICALREF", 3}, {"NR", kDepo}, {"NAME", "Dolum"}}) > 0);
        // The server's record has neither LONGITUDE nor LATITUTE. The page writes both at saving,
        // from the chosen depot and gas, which is why they are looked for in the request below.
        o.m.sv->setDefault(kDepoOku, zarf(1, Json{{"LOGICALREF", 41}, {"NR", 90}, {"NAME", "Oksijen Tankı"}, {"FIRMNR", 1}}));
        GazTankYonetimPage eski(tank);
        QSignalSpy d(&eski, &GazTankYonetimPage::dolduruldu);
        // The editor reads depot, gas and record after it is built. Saving before dolduruldu would
        // work on a record that is only half filled.
        QTRY_VERIFY(d.count() >= 1);
        QCOMPARE(o.m.sv->requestsTo(kDepoOku)[0].field("id"), QStringLiteral("41"));
        QVERIFY(!eski.findChild<QWidget *>(QStringLiteral("oncekiTanimSatiri")));
        QCOMPARE(eski.gaz()["LOGICALREF"], Json(1911));
        QCOMPARE(eski.depo()["NR"], Json(kDepo));
        o.m.sv->setDefault(kDepoKaydet, zarf(1));
        calistir(eski.islemiTamamla());
        const Json kayit = Json::parse(o.m.sv->requestsTo(kDepoKaydet)[0].field("depoJson").toStdString());
        // The id and FIRMNR come through from the record read from the server, since the listed
        // tank has no FIRMNR at all. Depot 3 and gas 1911 are stored as text.
        QCOMPARE(kayit["LOGICALREF"], Json(41));
        QCOMPARE(kayit["FIRMNR"], Json(1));
        QCOMPARE(kayit["LONGITUDE"], Json("3"));
        QCOMPARE(kayit["LATITUTE"], Json("1911"));
        o.m.sv->setDefault(kDepoKaydet, zarf(99));
        calistir(eski.islemiTamamla());
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).back().baslik, QStringLiteral("Hata"));
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("İşlem sırasında hata oluştu"));

        // A new tank with nothing filled: one alert of the three lines.
        GazTankYonetimPage yeni(std::nullopt);
        QVERIFY(yeni.findChild<QWidget *>(QStringLiteral("oncekiTanimSatiri")));
        calistir(yeni.islemiTamamla());
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).back().metin,
                 QString::fromUtf8("- Lütfen bağlı depo bilgisini seçiniz.\r\n- Lütfen tanktaki gaz bilgisini giriniz.\r\n- "
                                   "Lütfen tank adını giriniz. \r\n"));
        // Still the two saves of the tank before: with the fields missing nothing was sent, and
        // all three complaints came in one alert.
        QCOMPARE(o.m.sv->requestsTo(kDepoKaydet).size(), 2);
        // An earlier definition becomes the record; clearing it keeps its other keys.
        yeni.oncekiTanimSec(Json{{"LOGICALREF", 77}, {"NR", 91}, {"NAME", "Eski Tank"}, {"FIRMNR", 1}});
        QCOMPARE(yeni.kayit()["LOGICALREF"], Json(77));
        yeni.oncekiTanimTemizle();
        // Clearing resets only the id, to -1, so that saving creates a new tank, and the name; NR
        // and FIRMNR stay from the definition that was chosen.
        QCOMPARE(yeni.kayit(), (Json{{"LOGICALREF", -1}, {"NR", 91}, {"NAME", ""}, {"FIRMNR", 1}}));

        // An unreadable record: the failure is said and nothing is saved over it.
        o.m.sv->setDefault(kDepoOku, RestReply(200, QByteArray("{bozuk")));
        GazTankYonetimPage okunamayan(tank);
        QSignalSpy d2(&okunamayan, &GazTankYonetimPage::dolduruldu);
        // dolduruldu comes after a failed reading too, so it says that the filling of the page has
        // ended, not that it worked.
        QTRY_VERIFY(d2.count() >= 1);
        calistir(okunamayan.islemiTamamla());
        // The count is unchanged at two: saving is refused when the record could not be read,
        // since it would otherwise overwrite the stored tank with an incomplete one.
        QCOMPARE(o.m.sv->requestsTo(kDepoKaydet).size(), 2);
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("İşlem sırasında bir hata oluştu!"));
    }

    // Fills the screens with typical data and saves their pictures. Two cylinders are accepted and
    // a third is parked, so both lists are visible in the first picture.
    void resimler()
    {
        QVERIFY(koy("M_WAREHOUSE", Json{{"LOGICALREF", 3}, {"NR", kDepo}, {"NAME", "Dolum Deposu"}}) > 0);
        auto *p = new DolumOperasyonuPage;
        o.m.sv->setDefault(kRampalar, zarf(1, Json::array({rampa()})));
        o.m.goster(p);
        QTRY_VERIFY(!p->rampalar().empty());
        p->rampaSec(5);
        ekle(*p, bosTup(101));
        ekle(*p, bosTup(102));
        ekle(*p, bosTup(103, Json{{"HAREKET_DURUM_ID", 8}}));
        QCOMPARE(p->gruplar().size(), size_t(2));
        QCOMPARE(p->eklenemeyenler().size(), size_t(1));
        // Gives the layout time to settle; heights measured earlier could still be those from
        // before the texts were laid out.
        QTest::qWait(50);
        // Each line of a cylinder is as tall as its texts.
        for (QWidget *c : p->findChildren<QWidget *>(QStringLiteral("tupSatiri")))
            QVERIFY2(c->height() >= c->heightForWidth(c->width()), qPrintable(QString::number(c->height())));
        QVERIFY(ekrangoruntusu::kaydet(p, ekrangoruntusu::yol(dizin.path(), "dolum.png")));

        auto *r = new DolumRampalariYonetimPage(rampa("1911"));
        r->resize(480, 700);
        r->show();
        QVERIFY(ekrangoruntusu::kaydet(r, ekrangoruntusu::yol(dizin.path(), "dolum-rampasi.png")));
        // This page was shown on its own and not handed to the navigator, so it has to be deleted
        // here; the other two go with the navigator at the end.
        delete r;

        o.m.sv->setDefault(kTanklar, zarf(1, Json::array({Json{{"LOGICALREF", 41}, {"NR", 90}, {"NAME", "Oksijen Tankı"},
                                                               {"BAGLI_DEPO_ADI", "Dolum Deposu"}, {"GAZ_CINSI", "Oksijen Gazı"}},
                                                          Json{{"LOGICALREF", 42}, {"NR", 91}, {"NAME", "CO2 Tankı"},
                                                               {"BAGLI_DEPO_ADI", "Merkez Depo"},
                                                               {"GAZ_CINSI", "Karbondioksit Gazı"}}})));
        auto *t = new GazTankListesiPage;
        o.m.goster(t);
        QTRY_COMPARE(t->tanklar().size(), size_t(2));
        QTest::qWait(50);
        QVERIFY(ekrangoruntusu::kaydet(t, ekrangoruntusu::yol(dizin.path(), "gaz-tanklari.png")));
        o.m.nav.reset();
    }
};

// Registers the class with the test runner. The generated moc file included after it is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
QEV_TEST_CLASS(DolumTest)
#include "dolumtest.moc"
