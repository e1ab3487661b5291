// Counting the cylinders of a depot or a customer: the counting home and its pickers, the
// expected list, scans into the working list -70 (status, place, one line per card), the
// lines of each place kept apart, and the approval: the split, the post, its answers.
#include "classes/ortak.h"
#include "basma.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "pages/nivro/tup_kimlik_karti/sayim/tupkimlikkartisayimanasayfa.h"
#include "pages/nivro/tup_kimlik_karti/sayim/tupkimlikkartisayimback.h"
#include "pages/nivro/tup_kimlik_karti/sayim/tupkimlikkartisayimonaypage.h"
#include "pages/nivro/tup_kimlik_karti/sayim/tupkimlikkartisayimpage.h"
#include "qevtestregistry.h"
#include "tupekranfixture.h"
#include "tupfixture.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsmallcard.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

using namespace tupekran;

namespace {
// Tests queue replies for these two paths on m.sv and count requests by them. The first serves the
// expected list, the second takes the approved count.
const QString kSayimAra = QStringLiteral("/api/TupKimlikKarti/TupKimlikKartiAra");
const QString kSayimKaydet = QStringLiteral("/api/TupKimlikKarti/TupKimlikKartiSayim");

// Builds a card recorded either at a depot or at a customer. With the default musteri of -1 the
// customer name stays empty. The fixed 501 is the product number init creates through
// TupOrtami::urun; the customer numbered 501 in the tests is a separate use of the same number.
Json sayimKarti(int id, const char *seri, int depo, int musteri = -1, const char *stok = "Oksijen 40 L")
{
    Json k = kart(id, seri, stok, 501);
    k["SON_DURUM_DEPO_ID"] = depo;
    k["SON_DURUM_DEPO"] = "Depo " + std::to_string(depo);
    k["SON_DURUM_MUSTERI_ID"] = musteri;
    k["SON_DURUM_MUSTERI"] = musteri > 0 ? "Kaya Market" : "";
    return k;
}

// Builds a successful expected list. The IDs are incremented before use, so the first serial gets
// 101 and the second 102. They differ on purpose from the card ids 1 to 8 written in init, so a
// line can only be marked as expected by its serial, not by an equal ID.
RestReply beklenenCevap(std::initializer_list<const char *> seriler)
{
    Json l = Json::array();
    int id = 100;
    for (const char *s : seriler)
        l.push_back(Json{{"ID", ++id}, {"SERI_NO", s}, {"TUP_STOK_ADI", "Oksijen 40 L"}});
    return RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", l}});
}

// Reply with a result code and a null payload. The tests use 1 for success, and 2 and 99 for
// refusals or failures.
RestReply sayimSonucu(int kod) { return RestReply::json(Json{{"Sonuc", kod}, {"SonucMesaji", ""}, {"SonucJSON", nullptr}}); }

// Reads the working lines from the table itself, not from the page's memory, so a test can check
// that both agree. The condition is pasted after AND, which is why the default has to be a true
// expression and not an empty string. The PK_ID order lets tests address lines by position.
Rows sayimSatirlari(const char *kosul = "1 = 1")
{
    return SunucuMakinesi::select(std::string("SELECT * FROM M_ORDER_LINE WHERE ORDFICHEREF = -70 AND ") + kosul + " ORDER BY PK_ID");
}
} // namespace

// Qt Test calls init and cleanup around each test function and each data row, so every row starts
// with a newly opened machine and the same eight cards. Tests share nothing but the member m.
class TupSayimTest : public QObject
{
    Q_OBJECT
    Makine m;

    // Opens a counting page from the same JSON arguments the home screen passes and returns once
    // the expected list has been handled. The signal is awaited after a failed load too, as the
    // test with reply 99 depends on it.
    TupKimlikKartiSayimPage *ac(const Json &a)
    {
        auto *p = qobject_cast<TupKimlikKartiSayimPage *>(TupKimlikKartiSayimPage::argumanlardan(a));
        // The spy has to exist before the page is shown, or a signal sent during showing would be
        // missed and the wait would time out.
        QSignalSpy geldi(p, &TupKimlikKartiSayimPage::beklenenlerYuklendi);
        m.goster(p);
        // QVERIFY returns without a value on failure, which does not compile in a function
        // returning a pointer. The lambda gives it a void function to leave; after a failure the
        // test is marked failed but p is still returned.
        [&] { QVERIFY(bekle(geldi)); }();
        return p;
    }
    // Scans without the keyboard: sets the search text and blocks until the search coroutine ends,
    // so the table can be read right after. Any dialog the scan opens must have its answer queued
    // beforehand, since the test cannot act while this waits.
    static void tara(TupKimlikKartiSayimPage *p, const QString &metin)
    {
        p->aramaMetni()->setText(metin);
        QCoro::waitFor(p->tupStokAra());
    }
    static Json depo(int nr) { return Json{{"NR", nr}, {"NAME", "Depo " + std::to_string(nr)}}; }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(SunucuMakinesi::put("M_UNITSETL", Json{{"LOGICALREF", 1}, {"CODE", "ADET"}, {"NAME", "ADET"}, {"MAINUNIT", 1}}) > 0);
        QVERIFY(TupOrtami::urun(501, "Oksijen 40 L"));
        // A, B and C lie at depot 5, D at depot 3 and K1 at customer 501. The three "Azot 10 L"
        // cards share a stock name, so searching for "Azot" finds several cards at once.
        QVERIFY(kartlariYaz({sayimKarti(1, "A", 5), sayimKarti(2, "B", 5), sayimKarti(3, "C", 5), sayimKarti(4, "D", 3),
                             sayimKarti(5, "K1", 0, 501), sayimKarti(6, "X1", 5, -1, "Azot 10 L"), sayimKarti(7, "X2", 5, -1, "Azot 10 L"), sayimKarti(8, "X3", 5, -1, "Azot 10 L")}));

        // The X cards are recorded at depot 5 as well but are left out of this reply, so the list
        // and the card records do not say the same thing.
        m.sv->setDefault(kSayimAra, beklenenCevap({"A", "B", "C"}));
    }
    void cleanup()
    {
        // The width source is static and would carry over into later tests. It is reset here and
        // not at the end of the test that sets it, because a failed check leaves that test early
        // while cleanup still runs.
        Static::setPencereGenisligiKaynagi({});
        m.kapat();
    }

    void anasayfa()
    {
        QevTestDialogService dialogs;
        // Stands in for the real counting page and records the arguments of each push, so only the
        // home screen's own work is tested here.
        SahteSayfa sayim(QStringLiteral("TupKimlikKartiSayimPage"));
        auto *h = new TupKimlikKartiSayimAnasayfa;
        m.goster(h);
        QStringList adlar;
        for (auto *k : h->findChildren<QwSmallCard *>())
            adlar << k->objectName();
        QCOMPARE(adlar.size(), 3);
        QCOMPARE(TupKimlikKartiSayimAnasayfa::menu()[1]["name"], Json("Müşterideki tüp sayımı"));
        // No choice: nothing pushed.
        dialogs.cevapla(Json());
        // With an empty answer nothing is pushed, so the coroutine ends and can simply be awaited.
        // The calls below stay pending while the pushed page is open; they are kept in g1 and g2
        // and finish only after the pop.
        QCoro::waitFor(h->depoSec());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("depo_liste::DepoListePage"));
        QVERIFY(sayim.argumanlar->empty());
        dialogs.cevapla(depo(5));
        auto g1 = h->depoSec();
        QTRY_COMPARE(sayim.argumanlar->size(), size_t(1));
        QCOMPARE((*sayim.argumanlar)[0]["depo"]["NR"], Json(5));
        m.nav->pop(Json());
        QTRY_VERIFY(g1.isReady());
        // A customer is identified by LOGICALREF and DEFINITION_, a depot by NR and NAME. The
        // counting page receives the record under "cari" or "depo" accordingly.
        dialogs.cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        auto g2 = h->musteriSec();
        QTRY_COMPARE(sayim.argumanlar->size(), size_t(2));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("MusteriListePage"));
        QCOMPARE((*sayim.argumanlar)[1]["cari"]["LOGICALREF"], Json(501));
        m.nav->pop(Json());
        QTRY_VERIFY(g2.isReady());
    }

    void beklenenListeVeTarama()
    {
        QevTestDialogService dialogs;
        // Must be set before the page is opened, because the starting state of the panel depends
        // on the width.
        Static::setPencereGenisligiKaynagi([] { return std::optional<double>(500); });
        auto *p = ac(Json{{"depo", depo(5)}});
        QCOMPARE(p->baslik(), QStringLiteral("Depo 5"));
        const auto istek = m.sv->requestsTo(kSayimAra);
        QCOMPARE(istek.size(), 1);
        QCOMPARE(istek[0].fieldNames(), (QStringList{"aranan", "aktif", "cariID", "depoNR"}));
        QCOMPARE(istek[0].field(QStringLiteral("aktif")), QStringLiteral("-1"));
        QCOMPARE(istek[0].field(QStringLiteral("cariID")), QStringLiteral("-1"));
        QCOMPARE(istek[0].field(QStringLiteral("depoNR")), QStringLiteral("5"));
        QVERIFY(dialogs.cagrilar(QStringLiteral("loading")).empty());
        QCOMPARE(p->beklenenler().size(), size_t(3));
        // Narrow window: the expected panel starts hidden; the menu button shows it.
        QVERIFY(!p->panelAcik());
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("panelDugmesi"))), QString());
        QVERIFY(p->panelAcik());

        // Only the text before the carriage return counts: "A\rX" is stored as A. The third scan
        // repeats A and adds no line, so three scans leave two lines.
        tara(p, QStringLiteral("A\rX"));
        tara(p, QStringLiteral("D"));
        tara(p, QStringLiteral("A"));
        Rows l = sayimSatirlari();
        QCOMPARE(l.size(), size_t(2));
        QCOMPARE(p->aramaMetni()->text(), QString());
        const Json &a = l[0];
        // Compares field by field so that a failure names the differing column. The status is 1
        // because A is in the expected list, and the new place is depot 5 with -1 as customer.
        for (const auto &[alan, deger] : std::vector<std::pair<const char *, Json>>{
                 {"SPECODE2", "A"},        {"TUP_BARKOD", "A"},       {"AMOUNT", 1.0},           {"TRCODE", 8},
                 {"SPECODE", "TUP"},       {"TUP_HAREKET_TUR_ID", 102}, {"TH_KISA_KOD", "MUAYENE"}, {"LINEEXP", "Depo 5"},
                 {"TUP_SAYIM_DURUM", 1},   {"TUP_SAYIM_YAPILAN_ISLEM", 1}, {"TUP_SAYIM_YENI_DEPO", 5}, {"TUP_SAYIM_YENI_CARI", -1},
                 {"OKUTMA_MIKTARI", 1},    {"TKK_ID", 1}})
            QVERIFY2(a[alan] == deger, alan);
        // D is not in the expected list and gets status 2. Its LINEEXP is "Depo 3", the place
        // recorded on the card and not the depot being counted; the line for A could not show
        // this, as both are depot 5 there.
        QCOMPARE(l[1]["TUP_SAYIM_DURUM"], Json(2));
        QCOMPARE(l[1]["LINEEXP"], Json("Depo 3"));
        QCOMPARE(TupKimlikKartiSayimBack::kontrolBilgiJson(p->sayilanlar().DETAYLAR[0])["icon"], Json("check"));
        QCOMPARE(TupKimlikKartiSayimBack::kontrolBilgiJson(p->sayilanlar().DETAYLAR[1])["icon"], Json("close"));
        // A line whose status is null gets the same icon as an unexpected one, so a missing status
        // does not pass for a match.
        M_ORDER_LINE bos;
        bos.set("TUP_SAYIM_DURUM", Json());
        QCOMPARE(TupKimlikKartiSayimBack::kontrolBilgiJson(bos)["icon"], Json("close"));

        // Three hits: the card picker over them; closing it adds nothing.
        SahteSayfa kartListesi(QStringLiteral("TupKimlikKartlariPage"));
        dialogs.cevapla(Json());
        tara(p, QStringLiteral("Azot"));
        QVERIFY(!dialogs.cagrilar(QStringLiteral("page")).empty());
        QCOMPARE(kartListesi.argumanlar->size(), size_t(1));
        // The cards already found are handed to the picker in hazirKartlar, so the user chooses
        // among exactly these three.
        QCOMPARE(seriler((*kartListesi.argumanlar)[0]["hazirKartlar"].get<std::vector<Json>>()), (QStringList{"X1", "X2", "X3"}));
        QCOMPARE(sayimSatirlari().size(), size_t(2));
        QCOMPARE(p->aramaMetni()->text(), QString());
        // Unknown code: nothing, no message.
        tara(p, QStringLiteral("YOK"));
        QCOMPARE(sayimSatirlari().size(), size_t(2));
        QVERIFY(dialogs.cagrilar(QStringLiteral("alert")).empty());
    }

    // Scans typed one after another, a cylinder scanned twice and a line deleted at its
    // button: the list shown, its totals and its count are those a fresh reading gives.
    void taramalarTazeOkumayaEsit()
    {
        QevTestDialogService dialogs;
        auto *p = ac(Json{{"depo", depo(5)}});
        QLineEdit *alan = p->findChild<QWidget *>(QStringLiteral("aramaCubugu"))->findChild<QLineEdit *>();
        QVERIFY(alan);
        // Types through the real line edit, key by key, and waits until the field is empty before
        // the next serial. Without the wait, the characters of two scans could run together. The
        // list is awaited separately afterwards.
        const auto yaz = [&](const QString &seri) {
            alan->setFocus();
            QTest::keyClicks(alan, seri);
            QTest::keyClick(alan, Qt::Key_Return);
            QTRY_COMPARE(p->aramaMetni()->text(), QString());
        };
        const auto seriSirasi = [p] {
            QStringList l;
            for (const M_ORDER_LINE &d : p->sayilanlar().DETAYLAR)
                l << QevAlan::duzMetin(d.get("SPECODE2"));
            return l;
        };
        for (const char *seri : {"A", "D", "B", "A", "C"})
            yaz(QString::fromLatin1(seri));
        QTRY_COMPARE(seriSirasi(), (QStringList{"A", "D", "B", "C"}));

        QwModelListesi *liste = p->sayilanListesi();
        const QRect d = liste->visualRect(liste->model()->index(1, 0));
        // Clicks the row at index 1, which is D. The delete area is a strip of silGenisligi at the
        // right edge of the row, so half that width in from the edge hits its middle.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          QPoint(liste->viewport()->width() - TupKimlikKartiSayimBack::silGenisligi / 2, d.center().y()));
        QTRY_COMPARE(seriSirasi(), (QStringList{"A", "B", "C"}));
        yaz(QStringLiteral("X1"));
        QTRY_COMPARE(seriSirasi(), (QStringList{"A", "B", "C", "X1"}));
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("sayilanSayisi"))->text(), QStringLiteral("4"));
        QCOMPARE(liste->satirSayisi(), 4);

        // Copied before the second page is opened, since that one replaces the first. Comparing
        // the whole JSON covers the totals along with the lines.
        const Json gosterilen = p->sayilanlar().toJson();
        auto *taze = ac(Json{{"depo", depo(5)}}); // in the place of the first page
        QTRY_COMPARE(taze->sayilanlar().DETAYLAR.size(), size_t(4));
        QCOMPARE(gosterilen, taze->sayilanlar().toJson());
        QCOMPARE(sayimSatirlari("TUP_SAYIM_YENI_DEPO = 5").size(), size_t(4));
    }

    void musteriSayimi()
    {
        QevTestDialogService dialogs;
        // Has to be set before the page opens, because opening already sends the request.
        m.sv->setDefault(kSayimAra, beklenenCevap({"K1"}));
        auto *p = ac(Json{{"cari", Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}}}});
        QCOMPARE(p->baslik(), QStringLiteral("Kaya Market"));
        QCOMPARE(p->sayimTuru(), 2);
        QCOMPARE(m.sv->requestsTo(kSayimAra)[0].field(QStringLiteral("cariID")), QStringLiteral("501"));
        // The unused place is marked differently in the two kinds of count: a customer count sends
        // -99 as depot, while a depot count sends -1 as customer. The stored lines use the same
        // values.
        QCOMPARE(m.sv->requestsTo(kSayimAra)[0].field(QStringLiteral("depoNR")), QStringLiteral("-99"));
        tara(p, QStringLiteral("K1"));
        const Rows l = sayimSatirlari();
        QCOMPARE(l.size(), size_t(1));
        QCOMPARE(l[0]["LINEEXP"], Json("Kaya Market"));
        QCOMPARE(l[0]["TUP_SAYIM_YENI_DEPO"], Json(-99));
        QCOMPARE(l[0]["TUP_SAYIM_YENI_CARI"], Json(501));
        QCOMPARE(l[0]["TUP_SAYIM_DURUM"], Json(1));
    }

    // A scan before the list arrived is marked when it comes; lines survive reopening.
    void listeGelmedenTarama()
    {
        QevTestDialogService dialogs;
        m.sv->setDefault(kSayimAra, sayimSonucu(99));
        {
            auto *p = ac(Json{{"depo", depo(5)}});
            QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), size_t(1)); // the generic failure alert
            tara(p, QStringLiteral("B"));
            // The card of B is recorded at depot 5, yet its status is 2: the status comes from the
            // expected list alone, and that list is still missing.
            QCOMPARE(sayimSatirlari()[0]["TUP_SAYIM_DURUM"], Json(2));
            // The approval loads the list once more; still none: the warning, no approval.
            dialogs.cevapla(true);
            QCoro::waitFor(p->sayimOnay());
            // One request came from opening the page and one from the approval. With the list
            // still missing, every counted cylinder would look new, so the approval page must not
            // open.
            QCOMPARE(m.sv->requestsTo(kSayimAra).size(), 2);
            QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("İşlem sırasında bir hata oluştu!"));
            QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).size(), size_t(0));
        }
        m.sv->setDefault(kSayimAra, beklenenCevap({"A", "B", "C"}));
        auto *p = ac(Json{{"depo", depo(5)}});
        QTRY_COMPARE(p->sayilanlar().DETAYLAR.size(), size_t(1));
        // The reopened page finds the stored line and raises its status from 2 to 1 now that B is
        // in the list. The table and the line in memory are checked separately, as both have to
        // change.
        QCOMPARE(sayimSatirlari()[0]["TUP_SAYIM_DURUM"], Json(1));
        QCOMPARE(p->sayilanlar().DETAYLAR[0].getInt("TUP_SAYIM_DURUM").value_or(0), 1);
    }

    void onayBolumu()
    {
        // A negative durum stands for a line with a null status.
        auto satir = [](const char *seri, int durum) {
            M_ORDER_LINE s;
            s.set("SPECODE2", seri);
            s.set("TUP_SAYIM_DURUM", durum >= 0 ? Json(durum) : Json());
            return s;
        };
        const std::vector<Json> beklenen{Json{{"SERI_NO", "A"}}, Json{{"SERI_NO", "B"}}, Json{{"SERI_NO", "C"}}};
        // B scanned before the list came (2): new here, and not moved away.
        std::vector<M_ORDER_LINE> sayilan;
        for (const auto &[s, d] : std::vector<std::pair<const char *, int>>{{"A", 1}, {"D", 2}, {"B", 2}, {"E", -1}})
            sayilan.push_back(satir(s, d));
        // The split returns positions, not serials: yeniTupler and stabilTupler index into
        // sayilan, sistemTupleri into beklenen. So 2 means B in the first and C in the last.
        // Mixing up the two lists would post the wrong cylinders.
        const auto b = TupKimlikKartiSayimOnayPage::init(beklenen, sayilan);
        QCOMPARE(b.yeniTupler, (std::vector<int>{1, 2, 3}));  // D, B, E (no status)
        QCOMPARE(b.stabilTupler, std::vector<int>{0});        // A
        QCOMPARE(b.sistemTupleri, std::vector<int>{2});       // C
    }

    // depoCevabi is the answer of the depot picker, with null for no choice. kod is the server's
    // reply, with 0 for rows in which nothing may be posted, and son is the text of the last
    // alert.
    void onay_data()
    {
        QTest::addColumn<QStringList>("taranan");
        QTest::addColumn<Json>("depoCevabi");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("son");
        // Expected A, B, C at depot 5.
        QTest::newRow("kaydedildi") << QStringList{"A", "D"} << depo(7) << 1 << QString::fromUtf8("İşlem başarılı");
        QTest::newRow("depo seçilmedi") << QStringList{"A", "D"} << Json() << 0 << QString::fromUtf8("Depo seçimi yapmalısınız.");
        QTest::newRow("hata") << QStringList{"A", "D"} << depo(7) << 99 << QString::fromUtf8("İşlem sırasında hata oluştu.");
        QTest::newRow("sadece yeni") << QStringList{"A", "B", "C", "D"} << Json() << 1 << QString::fromUtf8("İşlem başarılı");
        QTest::newRow("değişiklik yok") << QStringList{"A", "B", "C"} << Json() << 0 << QString::fromUtf8("Düzeltilecek tüp bulunamadı");
    }
    void onay()
    {
        QFETCH(QStringList, taranan);
        QFETCH(Json, depoCevabi);
        QFETCH(int, kod);
        QFETCH(QString, son);
        QevTestDialogService dialogs;
        // Lines of another depot and of a customer count stay whatever happens.
        {
            // Depot 7 is also the target depot in the rows below, so these lines show that saving
            // clears the lines of the counted place and not those of the target.
            auto *diger = ac(Json{{"depo", depo(7)}});
            tara(diger, QStringLiteral("X1"));
            auto *musteri = ac(Json{{"cari", Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}}}});
            tara(musteri, QStringLiteral("K1"));
        }
        // Pushed over a first page, so that it can close.
        auto *kok = new QWidget;
        m.goster(kok);
        auto *p = qobject_cast<TupKimlikKartiSayimPage *>(TupKimlikKartiSayimPage::argumanlardan(Json{{"depo", depo(5)}}));
        QSignalSpy geldi(p, &TupKimlikKartiSayimPage::beklenenlerYuklendi);
        auto acik = Ortak::navPush(kok, p);
        QVERIFY(bekle(geldi));
        for (const QString &s : taranan)
            tara(p, s);
        // True when expected cylinders remain unscanned. A and D leave B and C over; the rows with
        // A, B, C and with all four leave none, and then no depot is asked for.
        const bool sistemVar = taranan.size() < 4 && !taranan.contains(QStringLiteral("B"));
        if (kod)
            m.sv->setDefault(kSayimKaydet, sayimSonucu(kod));
        QPointer<TupKimlikKartiSayimPage> sayfa(p);
        // Not awaited here, because the call stays pending until the approval page it opens has
        // been closed.
        auto g = p->sayimOnay();
        QPointer<TupKimlikKartiSayimOnayPage> o;
        QTRY_VERIFY((o = m.nav->findChild<TupKimlikKartiSayimOnayPage *>()) != nullptr);
        if (!o->bolum().yeniTupler.empty() || !o->bolum().sistemTupleri.empty()) {
            // Answers are used in the order the dialogs appear: the question, the depot picker if
            // cylinders have to move, then the closing alert. An extra answer for a picker that is
            // not shown would shift the ones after it.
            dialogs.cevapla(true); // continue
            if (sistemVar)
                dialogs.cevapla(depoCevabi);
            dialogs.cevapla(true); // the closing alert
            auto t = o->islemiTamamla();
            QTRY_VERIFY(t.isReady());
            // After a refusal or a missing depot the approval page stays open, so g could not
            // finish without this pop.
            if (kod != 1) {
                QVERIFY(o); // the screen stays
                m.nav->pop(Json()); // the user goes back
            }
        } else {
            // With A, B and C scanned there is nothing to change. The page shows its single alert
            // and closes by itself, so islemiTamamla is not called.
            dialogs.cevapla(true);
        }
        QTRY_VERIFY(g.isReady());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin, son);
        const auto gonderilen = m.sv->requestsTo(kSayimKaydet);
        const bool gonderildi = kod != 0;
        QCOMPARE(gonderilen.size(), gonderildi ? 1 : 0);
        if (gonderildi) {
            const RestRequest &r = gonderilen[0];
            QCOMPARE(r.fieldNames(), (QStringList{"yeniGuncellenecekTuplerJson", "eskiTasinacakTuplerJson", "sayimYapilanCariID",
                                                  "sayimYapilanDepoID", "eskiTuplerIcinYeniDepo"}));
            const Json yeni = Json::parse(r.field(QStringLiteral("yeniGuncellenecekTuplerJson")).toStdString());
            // Only D is sent as new. A, and in the longer row also B and C, were expected and
            // scanned, so they are neither updated nor moved.
            QCOMPARE(yeni.size(), size_t(1));
            QCOMPARE(yeni[0]["SPECODE2"], Json("D"));
            const Json eski = Json::parse(r.field(QStringLiteral("eskiTasinacakTuplerJson")).toStdString());
            QCOMPARE(seriler(std::vector<Json>(eski.begin(), eski.end())), sistemVar ? (QStringList{"B", "C"}) : QStringList());
            QCOMPARE(r.field(QStringLiteral("sayimYapilanCariID")), QStringLiteral("-1"));
            QCOMPARE(r.field(QStringLiteral("sayimYapilanDepoID")), QStringLiteral("5"));
            // -99 is sent as target depot when no cylinder has to move.
            QCOMPARE(r.field(QStringLiteral("eskiTuplerIcinYeniDepo")), sistemVar ? QStringLiteral("7") : QStringLiteral("-99"));
            if (!sistemVar)
                QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).size(), size_t(0));
        }
        // The lines are the user's work and are deleted only after code 1. With code 99 or without
        // a depot the scanned A and D remain, so the approval can be repeated.
        const bool silindi = kod == 1;
        QCOMPARE(sayimSatirlari("TUP_SAYIM_YENI_DEPO = 5").size(), silindi ? size_t(0) : size_t(taranan.size()));
        QCOMPARE(sayimSatirlari("TUP_SAYIM_YENI_DEPO = 7").size(), size_t(1));
        QCOMPARE(sayimSatirlari("TUP_SAYIM_YENI_CARI = 501").size(), size_t(1));
        if (silindi)
            QTRY_VERIFY(acik.isReady());
        // The counting page closes under the same condition as the lines are deleted; otherwise it
        // must still be open at this point.
        QCOMPARE(acik.isReady(), silindi);
    }

    // A count approved with nothing scanned would move every cylinder recorded at the place:
    // the question says so with the number first, and nothing goes without a yes and a depot.
    void hicOkutulmadanOnay_data()
    {
        QTest::addColumn<bool>("evet");
        QTest::addColumn<Json>("depoCevabi");
        QTest::addColumn<int>("kod"); // the server's reply; 0: nothing posted
        QTest::addColumn<QString>("son");
        QTest::newRow("hayır") << false << Json() << 0 << QString();
        QTest::newRow("depo seçilmedi") << true << Json() << 0 << QString::fromUtf8("Depo seçimi yapmalısınız.");
        QTest::newRow("kaydedildi") << true << depo(7) << 1 << QString::fromUtf8("İşlem başarılı");
        QTest::newRow("sunucu reddetti") << true << depo(7) << 2 << QString::fromUtf8("İşlem sırasında hata oluştu.");
        QTest::newRow("sunucuya ulaşılamadı") << true << depo(7) << 99 << QString::fromUtf8("İşlem sırasında hata oluştu.");
    }
    void hicOkutulmadanOnay()
    {
        QFETCH(bool, evet);
        QFETCH(Json, depoCevabi);
        QFETCH(int, kod);
        QFETCH(QString, son);
        QevTestDialogService dialogs;
        auto *kok = new QWidget;
        m.goster(kok);
        // Built directly with three expected records and an empty list of scans, so all three fall
        // into the group to be moved.
        auto *o = new TupKimlikKartiSayimOnayPage({Json{{"ID", 1}, {"SERI_NO", "A"}}, Json{{"ID", 2}, {"SERI_NO", "B"}},
                                                   Json{{"ID", 3}, {"SERI_NO", "C"}}},
                                                  {}, 1, std::nullopt, depo(5));
        QPointer<TupKimlikKartiSayimOnayPage> g(o);
        auto acik = Ortak::navPush(kok, o);
        if (kod)
            m.sv->setDefault(kSayimKaydet, sayimSonucu(kod));
        // For a "no" only this answer is used; the last one queued below then stays unused. A
        // "yes" leads on to the depot picker and the closing alert.
        dialogs.cevapla(evet);
        if (evet)
            dialogs.cevapla(depoCevabi);
        dialogs.cevapla(true); // the closing alert
        auto *dugme = o->findChild<QToolButton *>(QStringLiteral("tamamlaDugmesi"));
        QVERIFY(dugme);
        QTest::mouseClick(dugme, Qt::LeftButton);
        // The click starts the work without handing back anything to await, so the number of
        // alerts shows the progress: one for the question alone, two once the closing message has
        // appeared.
        QTRY_VERIFY(dialogs.cagrilar(QStringLiteral("alert")).size() >= (son.isEmpty() ? 1u : 2u));
        const auto alertler = dialogs.cagrilar(QStringLiteral("alert"));
        QCOMPARE(alertler.front().metin,
                 QString::fromUtf8("Sayım işlemi gerçekleşecektir. Hiç tüp okutulmadı. Bu yerde kayıtlı 3 tüpün tamamı seçeceğiniz "
                                   "depoya taşınacaktır. Devam etmek istiyor musunuz?"));
        QCOMPARE(alertler.size(), son.isEmpty() ? size_t(1) : size_t(2));
        if (!son.isEmpty())
            QCOMPARE(alertler.back().metin, son);
        // The depot picker may appear only after a yes.
        QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).size(), evet ? size_t(1) : size_t(0));
        const auto gonderilen = m.sv->requestsTo(kSayimKaydet);
        QCOMPARE(gonderilen.size(), kod ? 1 : 0);
        if (kod) {
            // The field is still sent when there is nothing new, as an empty JSON array.
            QCOMPARE(gonderilen[0].field(QStringLiteral("yeniGuncellenecekTuplerJson")), QStringLiteral("[]"));
            const Json eski = Json::parse(gonderilen[0].field(QStringLiteral("eskiTasinacakTuplerJson")).toStdString());
            QCOMPARE(seriler(std::vector<Json>(eski.begin(), eski.end())), (QStringList{"A", "B", "C"}));
            QCOMPARE(gonderilen[0].field(QStringLiteral("eskiTuplerIcinYeniDepo")), QStringLiteral("7"));
        }
        // Only the server's yes closes the screen.
        if (kod == 1)
            QTRY_VERIFY(acik.isReady());
        else
            QVERIFY(g && !acik.isReady());
    }

    void onaySorusuSayilariSoyler()
    {
        auto satir = [](const char *seri, int durum) {
            M_ORDER_LINE s;
            s.set("SPECODE2", seri);
            s.set("TUP_SAYIM_DURUM", durum);
            return s;
        };
        // A is expected and scanned, so it appears in neither number. D gives the 1 new cylinder;
        // B and C, expected but not scanned, give the 2 to be moved.
        TupKimlikKartiSayimOnayPage o({Json{{"SERI_NO", "A"}}, Json{{"SERI_NO", "B"}}, Json{{"SERI_NO", "C"}}},
                                      {satir("A", 1), satir("D", 2)}, 1, std::nullopt, depo(5));
        QCOMPARE(o.onaySorusu(), QString::fromUtf8("Sayım işlemi gerçekleşecektir. 1 yeni tüp bu yere güncellenecek, 2 eski tüp "
                                                   "seçeceğiniz depoya taşınacaktır. Devam etmek istiyor musunuz?"));
    }

    void birOnayGonderimi()
    {
        QevTestDialogService dialogs;
        auto *o = new TupKimlikKartiSayimOnayPage({}, {}, 1, std::nullopt, depo(5));
        QPointer<TupKimlikKartiSayimOnayPage> g(o);
        m.goster(o);
        QTest::qWait(20); // nothing to change: it closes by itself, queued (root page: no pop)
        m.sv->setDefault(kSayimKaydet, sayimSonucu(1));
        // Two answers are queued although one posting is expected, so a second run would not be
        // held up for lack of an answer and would show in the counts below.
        dialogs.cevapla(true);
        dialogs.cevapla(true);
        // Both calls start before the event loop runs again, as with a double press. The second
        // has to finish without posting or showing a loading dialog, hence one request and one
        // loading entry for the two.
        auto a = o->sayimKaydet(-99);
        auto b = o->sayimKaydet(-99);
        QTRY_VERIFY(a.isReady() && b.isReady());
        QCOMPARE(m.sv->requestsTo(kSayimKaydet).size(), 1);
        QCOMPARE(dialogs.cagrilar(QStringLiteral("loading")).size(), size_t(1));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc file has to be included after the
// definition; without it the meta-object code would be missing when linking.
QEV_TEST_CLASS(TupSayimTest)
#include "tupsayimtest.moc"
