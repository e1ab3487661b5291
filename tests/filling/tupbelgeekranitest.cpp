// The cylinder document screen against a real database, the REST double, the test dialogs
// and the recording sound player: the start-up (earlier lines, the choice bar, the
// currency, the depots, the rights' buttons), what a scanned text does, the card rules
// in front of the logic's check, the line actions, the header drawer, every refusal of
// the save, the two-document save and the depot transfer, and the README's pictures.
#include "basma.h"
#include "dolumfixture.h"
#include "ekrangoruntusu.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/nivro/tup_belge/faturafisislemlerituppage.h"
#include "pages/nivro/tup_belge/tupbelgebasligi.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/qevsqlite.h"
#include "qevtestregistry.h"
#include "ui/qwnavigator.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwslidablelistview.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace dolum;

namespace {
// The paths of the three services whose answers the tests vary: the depot transfer, the customer's
// risk limit and the matching of a foreign label's product.
const QString kTbTransfer = QStringLiteral("/api/Belge/DepoTransferi");
const QString kTbRisk = QStringLiteral("/api/Musteri/CariRiskLimitiGetir");
const QString kTbEslestirme = QStringLiteral("/api/NivroFirmaEntegrasyon/EslestirmeKontrol");

// A risk row whose limit leaves `kalan` for the document, with the over-limit action.
Json tbRiskSatiri(double kalan, int aksiyon)
{
    // Every limit, balance and total starts at zero, so that the one pair set below decides the
    // outcome alone.
    Json r = Json::object();
    for (const char *ad : {"CSTCSRISKLIMIT", "MYCSRISKLIMIT", "DESPRISKLIMIT", "ORDRISKLIMIT", "ORDRISKLIMITSUGG",
                           "CSTCSCIRORISKLIMIT", "DESPRISKLIMITSUG", "ACCRSKBLNCED", "CSTCSRSKBLNCED", "MYCSRSKBLNCED",
                           "DESPRSKBLNCED", "ORDRSKBLNCED", "ORDRSKBLNCEDSUG", "CSTCSCIRORSKBLNCED", "DESPRSKBLNCEDSUG",
                           "CSTCSOWNRISKTOTAL", "MYCSRISKTOTAL", "DESPRISKTOTAL", "ORDRISKTOTAL", "ORDRISKTOTALSUGG",
                           "CSTCSCIRORISKTOTAL", "DESPRISKTOTALSUG"})
        r[ad] = 0.0;
    for (const char *ad : {"RISKTYPES4", "RISKTYPES5", "RISKTYPES6", "CSDOWNSRISK", "CSCIRODOWNSRISK"})
        r[ad] = 0;
    r["RISKTYPES1"] = 1;
    r["RISKCTRLTYPE"] = 1;
    // The room left is limit minus total: with kalan 5 the limit is 1005 and the total 1000, and
    // the messages are expected to say "5,00".
    r["ACCRISKLIMIT"] = 1000.0 + kalan;
    r["ACCRISKTOTAL"] = 1000.0;
    // The same action goes into all four fields, so the result does not depend on which one
    // applies to the document. The tests use 1 for a question to the user and 2 for a refusal.
    for (const char *ad : {"ACCRISKOVER", "DESPRISKOVER", "ORDRISKOVER", "ORDRISKOVERSUGG"})
        r[ad] = aksiyon;
    return r;
}

// A full cylinder in the depot (goes out to the customer), and one at the customer (comes back).
Json tbDoluTup(int id) { return tupKart(id, ("OX-" + std::to_string(id)).c_str()); }
Json tbMusteridekiTup(int id)
{
    // State 8 together with the customer's own id is what makes a scan take the cylinder back
    // (TRCODE 1) instead of handing it out.
    return tupKart(id, ("OX-" + std::to_string(id)).c_str(), Json{{"HAREKET_DURUM_ID", 8}, {"SON_DURUM_MUSTERI_ID", kCari}});
}

QStringList tbNotlar(const std::vector<QevTestDialogService::Cagri> &c)
{
    // Joins title, text and display time as "title|text|ms", so that one comparison covers all
    // three and a stray extra notice fails it too.
    QStringList l;
    for (const auto &n : c)
        l << n.baslik + QLatin1Char('|') + n.metin + QLatin1Char('|') + QString::number(n.sure);
    return l;
}

// The first row of a query (an empty map when none).
Json tbTek(const char *sql, const DbParams &p = {})
{
    const Rows r = SunucuMakinesi::select(sql, p);
    return r.empty() ? Json::object() : r.front();
}
// Wraps tbTek() for callers that chain value_or(). A missing row arrives as an empty object and
// not as nullopt.
std::optional<Json> tbTekMi(const char *sql, const DbParams &p = {}) { return tbTek(sql, p); }

// A document not yet saved lives in M_ORDER_LINE under a fixed list number: -1 for a customer's
// document and -99 for a depot transfer.
Rows tbSatirlar(qint64 liste) { return satirlar("ORDFICHEREF = ?", {Json(liste)}); }

} // namespace

// The page is driven through its own methods or real button presses, and the outcome is read from
// the database, the recorded dialogs and the double's requests. The order inside a test matters:
// settings and rights before ac(), dialog answers after it and before the action that asks.
class TupBelgeEkraniTest : public QObject
{
    Q_OBJECT
    Ortam o;
    QTemporaryDir dizin;
    // The navigator holds the page and may destroy it when it closes; the QPointer then turns null
    // by itself instead of dangling.
    QPointer<FaturaFisIslemleriTupPage> sayfa;

    // The screen pushed over a root page (so that closing it pops it).
    FaturaFisIslemleriTupPage *ac(const QString &modul = QStringLiteral("MU"), bool vade = true, M_CLCARD c = cari())
    {
        // A transfer has no customer, so for "DT" the card passed in is replaced by one with
        // LOGICALREF -1.
        if (modul == QLatin1String("DT")) {
            c = M_CLCARD();
            c.set("LOGICALREF", -1);
            c.set("DEFINITION_", "Tüp Depo Transferi");
        }
        o.m.goster(new QWidget);
        auto *p = new FaturaFisIslemleriTupPage(c, modul, vade);
        // The push is started and not waited for, so that the test goes on while the page is open.
        QevGorev::baslat(o.m.nav->push(p));
        // Waits at most 100 times 20 ms, two seconds; a page not loaded by then gives null, which
        // the callers' QVERIFY reports.
        for (int i = 0; i < 100 && !p->yuklendiMi(); ++i)
            QTest::qWait(20);
        if (!p->yuklendiMi())
            return nullptr;
        sayfa = p;
        // Drops what the start-up showed, so that tests count dialogs from zero. Answers are
        // therefore queued after ac().
        o.dialogs->temizle();
        return p;
    }
    // Goes through the whole search as a scanner would, and returns when the search has ended.
    void tara(const QString &kod) { calistir(sayfa->tupStokAra(kod)); }
    // Hands a card straight to the page without a search, so the card need not be in the database.
    void ekle(const Json &kart) { calistir(sayfa->detayEkle(kartOku(kart))); }
    // Changes one right in the stored tree and leaves the others as they are. unut() has to follow
    // the write, so that Yetki does not go on with the tree it had. Call it before ac(), since the
    // page picks its buttons while starting.
    static bool hak(const char *bolum, const char *anahtar, int deger = 1)
    {
        Json agac = Yetki::kayitliAgac();
        agac["YETKI_ROOT"][bolum][anahtar] = deger;
        const bool ok = QCoro::waitFor(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump())));
        Yetki::unut();
        return ok;
    }
    // Gives the visible buttons whose names start with onEk as "name=text", with "*" added for a
    // checked one. "hareket_9=Hareket MBC*" thus shows the name, the caption and the choice in one
    // string.
    QStringList nesneler(const char *onEk) const
    {
        QStringList l;
        for (QPushButton *b : sayfa->findChildren<QPushButton *>())
            if (b->objectName().startsWith(QLatin1String(onEk)) && !b->isHidden())
                l << b->objectName() + QLatin1Char('=') + b->text() + (b->isChecked() ? QStringLiteral("*") : QString());
        return l;
    }
    // The lines of the screen's working list for the customer, cylinder and gas first.
    QStringList ozet(qint64 liste = -1) const
    {
        QStringList l;
        // A line reads "SPECODE:SPECODE2:TRCODE": an outgoing cylinder gives "TUP:OX-11:8" and its
        // gas "GAZ:OX-11:8", while an ordinary product has neither code and gives "::8".
        for (const Json &s : tbSatirlar(liste))
            l << QevAlan::duzMetin(s, "SPECODE") + QLatin1Char(':') + QevAlan::duzMetin(s, "SPECODE2") + QLatin1Char(':')
                     + QevAlan::duzMetin(s, "TRCODE");
        return l;
    }

private Q_SLOTS:
    void init()
    {
        // The right to handle exchange cylinders is switched on here; acilis() expects the
        // exchange button and etiket() presses it.
        QVERIFY(o.ac({{"DEGISIM_TUPU_ISLEMI_YAPABILSIN", 1}}));
        QVERIFY(kartlariYaz({tbDoluTup(11), tbDoluTup(12), tbMusteridekiTup(13)}));
        // The depot numbers 3 and 4 differ from the row ids 1 and 2, so a mix-up of NR and
        // LOGICALREF would show in the tests.
        QVERIFY(koy("M_WAREHOUSE", Json{{"LOGICALREF", 1}, {"NR", 3}, {"NAME", "Merkez Depo"}}) > 0);
        QVERIFY(koy("M_WAREHOUSE", Json{{"LOGICALREF", 2}, {"NR", 4}, {"NAME", "Şube Depo"}}) > 0);
        QVERIFY(koy("M_CLCARD", cari().toJson()) > 0);
        // All three names start with "Vana", so a search for that word finds several products,
        // while a code such as K1950 finds one.
        QVERIFY(urun(1950, "Vana", "", 5.0) && urun(1951, "Vana Contası", "", 7.0)
                && urun(1952, "Vana Kolu", "", 3.0));
    }
    void cleanup()
    {
        // The navigator, and the page with it, goes while the database is still open; kapat()
        // comes after.
        if (o.m.nav)
            o.m.nav.reset();
        o.kapat();
    }

    // ---- Start-up -------------------------------------------------------------------------

    void acilis()
    {
        // An earlier visit left a cylinder on the list.
        {
            // The logic is used without a page and goes out of scope at once: the line survives in
            // the database, where the page must find it when it opens. A result of 0 means the
            // cylinder was added.
            FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
            QCOMPARE(calistir(b.detayEkleTupGaz(kartOku(tbDoluTup(11)), true)), 0);
        }
        // The row of movement buttons appears only with this setting; acilisSecenekleri() checks
        // that it is absent otherwise.
        o.nivroAyari()["TUP_EKLEMEDEN_ONCE_HAREKET_SECILEBILSIN"] = true;
        QVERIFY(hareket(7, "KDC", 2, 1) && hareket(10, "DCG", 1, 0));
        M_CLCARD c = cari();
        c.set("CCURRENCY", 1);
        QVERIFY(ac(QStringLiteral("MU"), true, c));
        // The cylinder and its gas are two lines but one group.
        QCOMPARE(sayfa->gruplar().size(), size_t(1));
        // The list is drawn after the data is loaded, hence the retrying check.
        QTRY_COMPARE(sayfa->findChildren<QwSlidableListView *>(QStringLiteral("tupGrubu")).size(), 1);
        // "Sistem belirlesin" (chosen) and the module's types 6 to 11 only, in table order.
        QCOMPARE(nesneler("hareket_"),
                 (QStringList{QStringLiteral("hareket_-1=Sistem belirlesin*"), QStringLiteral("hareket_8=Hareket MDC"),
                              QStringLiteral("hareket_9=Hareket MBC"), QStringLiteral("hareket_6=Hareket MBG"),
                              QStringLiteral("hareket_11=Hareket MDG"), QStringLiteral("hareket_7=Hareket KDC"),
                              QStringLiteral("hareket_10=Hareket DCG")}));
        QCOMPARE(QevAlan::tamSayi(sayfa->doviz(), "DovizTipi"), 1);
        QCOMPARE(QevAlan::tamSayi(sayfa->faturaTuru(), "ID"), -1); // paper flag turned once
        QVERIFY(!sayfa->kagitFatura());
        QVERIFY(sayfa->findChild<QToolButton *>(QStringLiteral("degisimButonu")));
        QVERIFY(sayfa->findChild<QToolButton *>(QStringLiteral("musteriTupleriButonu")));
        // The list of past transfers and the source depot belong to the transfer module and must
        // be missing here.
        QVERIFY(!sayfa->findChild<QToolButton *>(QStringLiteral("gecmisTransferlerButonu")));
        QVERIFY(!sayfa->findChild<QwDropdownButtonFormField *>(QStringLiteral("kaynakDepo")));

        // A type chosen is drawn filled; "Sistem belirlesin" clears it.
        QCOMPARE(Basma::bas(Basma::bul<QPushButton>(sayfa, QStringLiteral("hareket_9"))), QString());
        // The button hands over the type's parameters next to its table row: JSON tells which type
        // was chosen and the way it moves, and MODEL is the row itself.
        QCOMPARE(QevAlan::deger(*sayfa->secilenHareket(), "JSON"),
                 (Json{{"oncelik", 1}, {"id", 9}, {"doluluk_durumu", 0}, {"giris_cikis", 2}}));
        QCOMPARE(QevAlan::duzMetin(QevAlan::deger(*sayfa->secilenHareket(), "MODEL"), "KISA_KOD"), QStringLiteral("MBC"));
        // The bar is redrawn after the press, so the filled state is waited for.
        QTRY_VERIFY(nesneler("hareket_").contains(QStringLiteral("hareket_9=Hareket MBC*")));
        QCOMPARE(Basma::bas(Basma::bul<QPushButton>(sayfa, QStringLiteral("hareket_-1"))), QString());
        // The button with id -1 leaves the choice empty; it does not store a type numbered -1.
        QVERIFY(!sayfa->secilenHareket());
    }

    void acilisSecenekleri_data()
    {
        QTest::addColumn<QString>("modul");
        QTest::addColumn<bool>("kampanyaHakki");
        QTest::addColumn<qint64>("cariDovizi");
        QTest::addColumn<QStringList>("butonlar"); // the action row's icons after the product button
        QTest::addColumn<qint64>("doviz");
        QTest::newRow("MU kampanyalı") << "MU" << true << qint64(0)
                                      << QStringList{"kampanyaButonu", "depoTupleriButonu", "musteriTupleriButonu"}
                                      << qint64(0);
        // Currency 77 is unknown, so the document falls back to 0.
        QTest::newRow("MU bilinmeyen döviz") << "MU" << false << qint64(77)
                                            << QStringList{"depoTupleriButonu", "musteriTupleriButonu"} << qint64(0);
        // The campaign right is on in this row and the button must still be missing, because a
        // transfer has no campaign. The customer's tube list is missing as well.
        QTest::newRow("DT") << "DT" << true << qint64(0) << QStringList{"gecmisTransferlerButonu", "depoTupleriButonu"}
                            << qint64(0);
    }
    void acilisSecenekleri()
    {
        QFETCH(QString, modul);
        QFETCH(bool, kampanyaHakki);
        QFETCH(qint64, cariDovizi);
        QFETCH(QStringList, butonlar);
        QFETCH(qint64, doviz);
        // Written before ac(), since the buttons are chosen while the page starts.
        QVERIFY(hak("BELGE_YETKI", "KAMPANYA_UYGULAYABILSIN", kampanyaHakki ? 1 : 0));
        M_CLCARD c = cari();
        c.set("CCURRENCY", cariDovizi);
        QVERIFY(ac(modul, true, c));
        QStringList sag;
        // Looks the names up in a fixed order, so the comparison proves which buttons exist and
        // not where they stand on the screen.
        for (const char *ad : {"kampanyaButonu", "gecmisTransferlerButonu", "depoTupleriButonu", "musteriTupleriButonu"})
            if (sayfa->findChild<QToolButton *>(QString::fromLatin1(ad)))
                sag << QString::fromLatin1(ad);
        QCOMPARE(sag, butonlar);
        QCOMPARE(QevAlan::tamSayi(sayfa->doviz(), "DovizTipi"), doviz);
        QVERIFY(nesneler("hareket_").isEmpty()); // no choice bar without the setting
        if (modul == QLatin1String("DT")) {
            auto *kaynak = sayfa->findChild<QwDropdownButtonFormField *>(QStringLiteral("kaynakDepo"));
            QVERIFY(kaynak);
            // The list opens with the "choose" entry under the key -1, the value that dtTransfer()
            // later sets to mean no depot.
            QCOMPARE(kaynak->entries().front(), (std::pair{QStringLiteral("-1"), Static::getLangData("seciniz")}));
            QCOMPARE(kaynak->entries().size(), 2); // the user's depot 3 only
            QCOMPARE(kaynak->shownText(), QStringLiteral("Merkez Depo"));
            // The page knows both stored depots even though the source list offers one of them.
            QCOMPARE(sayfa->depoListesi().size(), size_t(2));
        }
    }

    // ---- Scanning -------------------------------------------------------------------------

    void urunKodu_data()
    {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<bool>("urun");
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<qint64>("trCode");
        // "p!" must be recognised before "p": tested the other way round, "p!K1911" would become
        // an outgoing search for "!K1911". "p!" means taken back, TRCODE 1, and a bare "p" means
        // handed out, TRCODE 8.
        QTest::newRow("giriş") << "p!K1911" << true << "K1911" << qint64(1);
        QTest::newRow("çıkış") << "pK1911" << true << "K1911" << qint64(8);
        // Only the leading mark is cut off. A later "p" belongs to the text, so "p!pipe" searches
        // for "pipe".
        QTest::newRow("yalnız önek gider") << "p!pipe" << true << "pipe" << qint64(1);
        QTest::newRow("çıkış p ile başlayan") << "ppipe" << true << "pipe" << qint64(8);
        QTest::newRow("tüp") << "OX-11" << false << "" << qint64(0);
        // The mark is a small letter; a serial starting with a capital P stays a cylinder code.
        QTest::newRow("büyük P tüp") << "PX-1" << false << "" << qint64(0);
    }
    void urunKodu()
    {
        QFETCH(QString, kod);
        QFETCH(bool, urun);
        QFETCH(QString, aranan);
        QFETCH(qint64, trCode);
        const auto u = FaturaFisIslemleriTupPage::urunKodu(kod);
        QCOMPARE(bool(u), urun);
        // The expected text and TRCODE of the cylinder rows are fillers and are not compared.
        if (u) {
            QCOMPARE(u->aranan, aranan);
            QCOMPARE(u->trCode, trCode);
        }
    }

    void urunTarama()
    {
        // Registers a test page under the picker's name and keeps the arguments it is opened with.
        // It has to exist for as long as the page under test may open the picker.
        tupekran::SahteSayfa secici(QStringLiteral("StokListePage"));
        QVERIFY(ac());
        tara(QStringLiteral("p!K1950"));
        tara(QStringLiteral("pK1951"));
        // Products carry no cylinder codes, so only the direction shows: 1 for the "p!" scan and 8
        // for the "p" scan.
        QCOMPARE(ozet(), (QStringList{QStringLiteral("::1"), QStringLiteral("::8")}));
        const Rows s = tbSatirlar(-1);
        QCOMPARE(QevAlan::tamSayi(s[0], "STOCKREF"), 1950);
        QCOMPARE(QevAlan::tamSayi(s[1], "STOCKREF"), 1951);
        QCOMPARE(sayfa->aramaMetni()->text(), QString()); // the field is cleared
        QCOMPARE(sayfa->gruplar().size(), size_t(2));

        // No hit: the notice; several: the picker, each returned item added with its price.
        tara(QStringLiteral("pYOK"));
        QCOMPARE(tbNotlar(o.notlar()), QStringList{Static::getLangData("bilgi") + QLatin1Char('|')
                                                       + Static::getLangData("urun_bulunamadi") + QStringLiteral("|2000")});
        // The picked item is built from a real search result, so it has the fields that the page
        // expects from the picker.
        const Json bulunan = calistir(FaturaFisIslemleriBack().stokAra(QStringLiteral("K1952"), -1));
        QCOMPARE(bulunan.size(), size_t(1));
        Json secilen = bulunan.front();
        // The price object says 44 while the product was stored with 3, so the PRICE checked below
        // shows which of the two was used.
        secilen["EKLENEN_FIYAT_OBJE"] = Json{{"LOGICALREF", 1}, {"CARDREF", 1952}, {"PTYPE", 2}, {"PRICE", 44.0},
                                             {"UOMREF", 1}, {"CURRENCY", 0}, {"INCVAT", 0}};
        // The picker returns an array, because it is opened for choosing several items.
        o.dialogs->cevapla(Json::array({secilen}));
        tara(QStringLiteral("pVana"));
        const auto sayfalar = o.dialogs->cagrilar(QStringLiteral("page"));
        QCOMPARE(sayfalar.size(), size_t(1));
        const Json a = secici.argumanlar->front();
        QCOMPARE(QevAlan::tamSayi(a, "belgeTuru"), 3);
        QCOMPARE(QevAlan::bayrak(a, "cokluSecimModu"), true);
        // All three "Vana" products are handed over as ready results, so the picker has no need to
        // search again.
        QCOMPARE(QevAlan::deger(a, "hazirSonuclar").size(), size_t(3));
        QCOMPARE(QevAlan::tamSayi(QevAlan::deger(a, "fiyatCarisi"), "LOGICALREF"), kCari);
        const Rows sonra = tbSatirlar(-1);
        QCOMPARE(sonra.size(), size_t(3));
        QCOMPARE(QevAlan::tamSayi(sonra[2], "STOCKREF"), 1952);
        // The picked item keeps the direction of the scan that opened the picker: "p" gives 8.
        QCOMPARE(QevAlan::tamSayi(sonra[2], "TRCODE"), 8);
        QCOMPARE(QevAlan::ondalik(sonra[2], "PRICE"), 44.0);
    }

    // One item taken back and handed out on the same visit stays two lines: the outgoing
    // scan does not raise (and turn round) the incoming line; a scan of the same direction
    // still raises its own line.
    void ayniUrunGirisVeCikis()
    {
        QVERIFY(ac());
        tara(QStringLiteral("p!K1950"));
        tara(QStringLiteral("pK1950"));
        tara(QStringLiteral("p!K1950"));
        const Rows s = tbSatirlar(-1);
        QStringList l;
        for (const Json &r : s)
            l << QevAlan::duzMetin(r, "STOCKREF") + QLatin1Char(':') + QevAlan::duzMetin(r, "TRCODE") + QLatin1Char(':')
                     + QString::number(QevAlan::ondalik(r, "AMOUNT").value_or(0));
        // Each entry is product, direction and amount. The third scan raised the incoming line
        // from 1 to 2, and the outgoing line stayed at 1.
        QCOMPARE(l, (QStringList{QStringLiteral("1950:1:2"), QStringLiteral("1950:8:1")}));
        QCOMPARE(sayfa->gruplar().size(), size_t(2));
    }

    void vadesiGecmisCari()
    {
        // The second argument is the due-date check; false means that the customer did not pass
        // it.
        QVERIFY(ac(QStringLiteral("MU"), false));
        tara(QStringLiteral("pK1950"));
        tara(QStringLiteral("p!K1950"));
        // Products are refused in both directions, even the one coming back, and each scan gives
        // its own notice.
        QCOMPARE(ozet(), QStringList());
        QCOMPARE(tbNotlar(o.notlar()).size(), 2);
        QCOMPARE(tbNotlar(o.notlar())[0],
                 QString::fromUtf8("Uyarı|Vade kontrolünden dolayı müşteriye tüp çıkışına izin verilmiyor.|1000"));
        // Incoming cylinders are still taken, full ones out are refused.
        tara(QStringLiteral("OX-13"));
        tara(QStringLiteral("OX-11"));
        // OX-13 is with the customer and comes in without a gas line; OX-11 would go out and
        // leaves nothing on the list.
        QCOMPARE(ozet(), (QStringList{QStringLiteral("TUP:OX-13:1")}));
    }

    void etiket_data()
    {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<bool>("degisim");
        QTest::addColumn<QStringList>("satirlar");
        QTest::addColumn<int>("eslestirme"); // requests to match a foreign label's product
        // The parts of a printed label are separated by a carriage return, character 13.
        const QString cr(QChar(13));
        QTest::newRow("tek parça") << "OX-11" << false << QStringList{"TUP:OX-11:8", "GAZ:OX-11:8"} << 0;
        // The first two parts are empty or blank and are skipped. OX-12 is searched, and the "X"
        // behind it is ignored.
        QTest::newRow("ilk boş olmayan parça") << (cr + "  " + cr + "OX-12" + cr + "X") << false
                                               << QStringList{"TUP:OX-12:8", "GAZ:OX-12:8"} << 0;
        // A label that matches no card counts as a foreign cylinder when it has seven parts and
        // the exchange mode is on. The two rows below lack one of these conditions each, and no
        // matching request may be sent.
        QTest::newRow("kartsız 7 parça değişim açık") << ("YAB-1" + cr + "B" + cr + "F" + cr + "URN" + cr + "E" + cr + "2020/05"
                                                        + cr + "2019/01")
                                                     << true << QStringList() << 1;
        QTest::newRow("kartsız 7 parça değişim kapalı") << ("YAB-1" + cr + "B" + cr + "F" + cr + "URN" + cr + "E" + cr
                                                          + "2020/05" + cr + "2019/01")
                                                       << false << QStringList() << 0;
        QTest::newRow("kartsız 6 parça") << ("YAB-1" + cr + "B" + cr + "F" + cr + "URN" + cr + "E" + cr + "2020/05") << true
                                         << QStringList() << 0;
    }
    void etiket()
    {
        QFETCH(QString, kod);
        QFETCH(bool, degisim);
        QFETCH(QStringList, satirlar);
        QFETCH(int, eslestirme);
        // The matching answer holds no product, so the foreign label leads to a request but adds
        // no line.
        o.m.sv->setDefault(kTbEslestirme, zarf(2, Json::array()));
        QVERIFY(ac());
        // The mode starts switched off and one press turns it on, which the next check confirms
        // for both kinds of rows.
        if (degisim)
            QCOMPARE(Basma::bas(Basma::bul<QToolButton>(sayfa, QStringLiteral("degisimButonu"))), QString());
        QCOMPARE(sayfa->degisimModu(), degisim);
        tara(kod);
        QCOMPARE(ozet(), satirlar);
        QCOMPARE(int(o.m.sv->requestsTo(kTbEslestirme).size()), eslestirme);
    }

    void birdenCokKartVeRender()
    {
        // With the three cards from init() there are now five, and the word "Oksijen" finds them
        // all.
        QVERIFY(kartlariYaz({tupKart(21, "AYNI-1"), tupKart(22, "AYNI-2")}));
        tupekran::SahteSayfa kartListesi(QStringLiteral("TupKimlikKartlariPage"));
        QVERIFY(ac());
        // The second of the new cards is chosen, so a page that simply took the first hit would
        // fail.
        o.dialogs->cevapla(tupKart(22, "AYNI-2"));
        tara(QStringLiteral("Oksijen"));
        const auto p = o.dialogs->cagrilar(QStringLiteral("page"));
        QCOMPARE(p.size(), size_t(1));
        QCOMPARE(p[0].baslik, QStringLiteral("QWidget"));
        QCOMPARE(kartListesi.argumanlar->size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(kartListesi.argumanlar->front(), "secici"), 1);
        QCOMPARE(QevAlan::deger(kartListesi.argumanlar->front(), "hazirKartlar").size(), size_t(5));

        QCOMPARE(ozet(), (QStringList{QStringLiteral("TUP:AYNI-2:8"), QStringLiteral("GAZ:AYNI-2:8")}));

        // "#render#" draws the barcode first, then is searched like any code.
        tupekran::SahteSayfa render(QStringLiteral("RenderBarcodePage"));
        // Started without waiting, because the search goes on only after the test has closed the
        // barcode page.
        QevGorev::baslat(sayfa->tupStokAra(QStringLiteral("#render#")));
        QTRY_COMPARE(o.m.nav->topPage()->objectName(), QStringLiteral("RenderBarcodePage"));
        QVERIFY(o.m.nav->pop());
        // The empty field shows that the search ran on to its end after the page was closed.
        QTRY_COMPARE(sayfa->aramaMetni()->text(), QString());
        QCOMPARE(render.argumanlar->size(), size_t(1));
    }

    // ---- A card ---------------------------------------------------------------------------

    void kartKurallari()
    {
        QVERIFY(ac());
        // PARENT_ID names the manifold the cylinder is fixed to. Such a card is answered with an
        // alert and is not parked: the list below holds a single entry after NG-1.
        ekle(tupKart(31, "MF-1", Json{{"PARENT_ID", 12}}));
        const auto uyarilar = o.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyarilar.size(), size_t(1));
        QCOMPARE(uyarilar[0].baslik, QString::fromUtf8("Uyarı"));
        QCOMPARE(uyarilar[0].metin, QString::fromUtf8("Tüp 12 numaralı manifolda bağlıdır."));

        // A negative test result parks the card with 200 and a sound; twice stays once.
        ekle(tupKart(32, "NG-1", Json{{"HAREKET_DURUM_ID", 200}}));
        ekle(tupKart(32, "NG-1", Json{{"HAREKET_DURUM_ID", 200}}));
        QCOMPARE(sayfa->eklenemeyenler().size(), size_t(1));
        QCOMPARE(sayfa->eklenemeyenler()[0].getInt("EKLENEMEME_NEDEN_ID"), 200);
        // Sounds are played beside the code that asks for them, so the log is read only after they
        // have ended.
        o.sesleriBekle();
        QVERIFY(o.ses->log.contains(QStringLiteral("test_sonucu_negatif_tup.mp3")));
        QCOMPARE(ozet(), QStringList());

        // A parked card parked again for another reason keeps the newer one.
        sayfa->eklenemeyenTupListesineKayitEkle(kartOku(tupKart(32, "NG-1")), 7);
        // The list is keyed by the card: card 32 keeps one entry, and its reason changes from 200
        // to 7.
        QCOMPARE(sayfa->eklenemeyenler().size(), size_t(1));
        QCOMPARE(sayfa->eklenemeyenler()[0].getInt("EKLENEMEME_NEDEN_ID"), 7);

        // The logic parks a cylinder out of another customer's hands; a chosen movement
        // adds it without the check.
        const Json baskasinda = tupKart(33, "EM-1", Json{{"SON_DURUM_MUSTERI_ID", 777}, {"HAREKET_DURUM_ID", 8}});
        ekle(baskasinda);
        QCOMPARE(sayfa->eklenemeyenler().size(), size_t(2));
        QCOMPARE(sayfa->eklenemeyenler()[1].getInt("EKLENEMEME_NEDEN_ID"), 7);
        // Type 6 is set as the movement buttons would do it, with the table's own row.
        sayfa->hareketSec(tbTekMi("SELECT * FROM M_SBT_TUP_HAREKET WHERE ID = 6").value_or(Json()));
        ekle(baskasinda);
        QCOMPARE(ozet(), (QStringList{QStringLiteral("TUP:EM-1:1")}));
        const Rows s = tbSatirlar(-1);
        // The line takes the chosen type, 6, and not the card's state, 8; its TRCODE is 1, so the
        // cylinder comes in.
        QCOMPARE(QevAlan::tamSayi(s[0], "TUP_HAREKET_TUR_ID"), 6);
    }

    void eklenemeyenlerPaneli()
    {
        // The not-added panel adds the ticked card without the checks and takes it off the list.
        QVERIFY(ac());
        // Two cards are parked for different reasons, so that the removal of one can be told from
        // emptying the list.
        const Json negatif = tupKart(32, "NG-1", Json{{"HAREKET_DURUM_ID", 200}});
        ekle(negatif);
        ekle(tupKart(33, "EM-1", Json{{"SON_DURUM_MUSTERI_ID", 777}, {"HAREKET_DURUM_ID", 8}}));
        QCOMPARE(sayfa->eklenemeyenler().size(), size_t(2));
        Json isaretli = tupKart(33, "EM-1", Json{{"SON_DURUM_MUSTERI_ID", 777}, {"HAREKET_DURUM_ID", 8}});
        // The panel returns the ticked cards with the reason they were parked for; EM-1 was parked
        // with 7.
        isaretli["EKLENEMEME_NEDEN_ID"] = 7;
        o.dialogs->cevapla(Json::array({isaretli}));
        auto *buton = Basma::bul<QAbstractButton>(sayfa, QStringLiteral("eklenemeyenlerButonu"));
        QVERIFY(buton);
        QCOMPARE(Basma::bas(buton), QString());
        // The press starts work that ends later, so both the shorter list and the new line are
        // waited for.
        QTRY_COMPARE(sayfa->eklenemeyenler().size(), size_t(1));
        QCOMPARE(sayfa->eklenemeyenler()[0].getInt("ID"), 32);
        QTRY_COMPARE(ozet(), (QStringList{QStringLiteral("TUP:EM-1:1")}));
    }

    void dtNegatifTestKontrolden()
    {
        // On "DT" a card of state 200 goes through the logic's check like any other.
        QVERIFY(ac(QStringLiteral("DT")));
        ekle(tupKart(32, "NG-1", Json{{"HAREKET_DURUM_ID", 200}}));
        // The card may be added or be parked for another reason; only reason 200, the early rule
        // of the customer documents, is ruled out.
        for (const M_TUP_KIMLIK_KARTI &k : sayfa->eklenemeyenler())
            QVERIFY(k.getInt("EKLENEMEME_NEDEN_ID") != 200);
    }

    // ---- Lines ----------------------------------------------------------------------------

    void satirIslemleri()
    {
        QVERIFY(ac());
        tara(QStringLiteral("OX-11"));
        tara(QStringLiteral("OX-13"));
        tara(QStringLiteral("pK1911"));
        // OX-11 with its gas, OX-13, and the gas product K1911 on its own.
        QCOMPARE(sayfa->gruplar().size(), size_t(3));
        // Builds what the list passes to an action: the group's key and its lines as JSON. A
        // serial finds a cylinder's group; an empty one finds the gas line that belongs to no
        // cylinder.
        auto grup = [&](const char *seri) {
            for (QwSlidableListView *g : sayfa->findChildren<QwSlidableListView *>(QStringLiteral("tupGrubu")))
                (void)g;
            Json satirlar = Json::array();
            QString anahtar;
            for (const TupGazGrubu &g : sayfa->gruplar()) {
                // A group holds indexes into detaylar().DETAYLAR and not copies of the lines. They
                // fit the list as it stands now, so the group is built anew for each action.
                const M_ORDER_LINE &ilk = sayfa->detaylar().DETAYLAR[g.DETAYLAR.front()];
                if (QString::fromUtf8(seri) == ilk.getQString("SPECODE2") || (!*seri && ilk.getQString("SPECODE") == QLatin1String("GAZ")
                                                                               && ilk.getQString("SPECODE2").isEmpty())) {
                    anahtar = g.SPECODE2;
                    for (size_t i : g.DETAYLAR)
                        satirlar.push_back(sayfa->detaylar().DETAYLAR[i].toJson());
                }
            }
            return Json{{"SPECODE2", toStd(anahtar)}, {"SATIRLAR", satirlar}};
        };
        // Reads the sale type back from the database; -9 stands for no such line and cannot be
        // confused with a real type.
        auto satisTuru = [&](const char *seri) {
            return tbTekMi("SELECT LINENO_ FROM M_ORDER_LINE WHERE SPECODE = 'TUP' AND SPECODE2 = ?",
                                        {Json(seri)})
                .value_or(Json())
                .value("LINENO_", Json(-9));
        };
        // Sale types change only outgoing cylinders.
        calistir(sayfa->onSlidableActionTap(grup("OX-11"), QStringLiteral("satis")));
        calistir(sayfa->onSlidableActionTap(grup("OX-13"), QStringLiteral("depozito")));
        // "satis" writes 3 on the outgoing cylinder. "depozito" would write 2, which the incoming
        // one must not get.
        QCOMPARE(satisTuru("OX-11"), Json(3));
        QVERIFY(satisTuru("OX-13") != Json(2));

        // "detay" opens the card; "sil" takes the cylinder with its gas, or the item line.
        tupekran::SahteSayfa detay(QStringLiteral("TupKimlikKartiDetayPage"));
        // The card page stays open until the test pops it, so the action is started and not waited
        // for.
        QevGorev::baslat(sayfa->onSlidableActionTap(grup("OX-13"), QStringLiteral("detay")));
        QTRY_COMPARE(o.m.nav->topPage()->objectName(), QStringLiteral("TupKimlikKartiDetayPage"));
        QCOMPARE(QevAlan::duzMetin(QevAlan::deger(detay.argumanlar->front(), "tkk"), "SERI_NO"), QStringLiteral("OX-13"));
        QVERIFY(o.m.nav->pop());
        calistir(sayfa->onSlidableActionTap(grup("OX-11"), QStringLiteral("sil")));
        // The cylinder's own gas line went with it, while the gas product, which has no serial, is
        // still there as "GAZ::8".
        QCOMPARE(ozet(), (QStringList{QStringLiteral("TUP:OX-13:1"), QStringLiteral("GAZ::8")}));
        calistir(sayfa->onSlidableActionTap(grup(""), QStringLiteral("sil")));
        QCOMPARE(ozet(), (QStringList{QStringLiteral("TUP:OX-13:1")}));
    }

    void dtSatisTuruYok()
    {
        QVERIFY(ac(QStringLiteral("DT")));
        tara(QStringLiteral("OX-11"));
        tara(QStringLiteral("p!K1950"));
        QCOMPARE(ozet(-99).size(), 2); // the cylinder and the item on the transfer's list
        const TupGazGrubu g = sayfa->gruplar().back();
        Json satirlar = Json::array();
        for (size_t i : g.DETAYLAR)
            satirlar.push_back(sayfa->detaylar().DETAYLAR[i].toJson());
        for (const TupGazGrubu &gr : sayfa->gruplar())
            if (gr.SPECODE2 == QLatin1String("OX-11")) {
                // The action gets the group's lines as the list would send them, here for the
                // cylinder only.
                Json s = Json::array();
                for (size_t i : gr.DETAYLAR)
                    s.push_back(sayfa->detaylar().DETAYLAR[i].toJson());
                calistir(sayfa->onSlidableActionTap(Json{{"SPECODE2", "OX-11"}, {"SATIRLAR", s}}, QStringLiteral("satis")));
            }
        // On a transfer even an outgoing cylinder keeps its sale type: the 3 seen in
        // satirIslemleri() must not appear.
        QVERIFY(tbTekMi("SELECT LINENO_ FROM M_ORDER_LINE WHERE SPECODE = 'TUP'").value_or(Json())["LINENO_"]
                != Json(3));
    }

    void satirDuzenleme()
    {
        tupekran::SahteSayfa editor(QStringLiteral("FaturaFisKalemDetayPage"));
        QVERIFY(ac());
        tara(QStringLiteral("OX-11"));
        // The outgoing list holds the cylinder and its gas. Their order is not assumed, so
        // whichever end is the "TUP" line is taken.
        const M_ORDER_LINE tup = sayfa->detaylar().CIKAN_DETAYLAR.front().getQString("SPECODE") == QLatin1String("TUP")
                                     ? sayfa->detaylar().CIKAN_DETAYLAR.front()
                                     : sayfa->detaylar().CIKAN_DETAYLAR.back();
        // A null answer closes the editor without a change; what matters here is the arguments it
        // was opened with.
        o.dialogs->cevapla(nullptr);
        calistir(sayfa->detayClick(tup.toJson(), QStringLiteral("TUP")));
        const auto p = o.dialogs->cagrilar(QStringLiteral("page"));
        QCOMPARE(p.size(), size_t(1));
        const Json a = editor.argumanlar->front();
        QCOMPARE(QevAlan::tamSayi(a, "belgeTuru"), 3);
        QCOMPARE(QevAlan::duzMetin(a, "satirIsareti"), QStringLiteral("TUP"));
        QCOMPARE(QevAlan::tamSayi(a, "hareketTuru"), 8);
        QCOMPARE(QevAlan::deger(a, "hareketTurleri").size(), size_t(7)); // the "MU" types
        QCOMPARE(QevAlan::duzMetin(QevAlan::deger(a, "satir"), "SPECODE2"), QStringLiteral("OX-11"));
        // A line without a movement type gives -2.
        Json gaz = tup.toJson();
        // The key is removed altogether, so this covers a missing type. The editor then gets -2,
        // which differs from the -1 of "Sistem belirlesin".
        gaz.erase("TUP_HAREKET_TUR_ID");
        o.dialogs->cevapla(nullptr);
        calistir(sayfa->detayClick(gaz, QStringLiteral("GAZ")));
        QCOMPARE(QevAlan::tamSayi(editor.argumanlar->back(), "hareketTuru"), -2);
    }

    // ---- The drawer -----------------------------------------------------------------------

    void cekmece_data()
    {
        QTest::addColumn<Json>("parametreler");
        QTest::addColumn<QStringList>("alanlar");
        // These eight fields are shown without any parameter, in this order.
        const QStringList temel{"fisNo", "aciklama1", "aciklama2", "aciklama3", "ozelKod", "toplamlar", "faturaTuru",
                                "onayla"};
        QTest::newRow("yalnız temel") << Json::array() << temel;
        // Six parameters bring seven more fields. They are placed between the basic ones, not
        // behind them: "doviz" stands between the first and second description.
        QTest::newRow("hepsi") << Json::array({3, 4, 5, 6, 7, 8})
                               << QStringList{"fisNo",     "sevkAdresi", "sevkHesapCarisi",  "odemePlani",
                                              "tasiyiciKodu", "teslimSekli", "ticariIslemGrubu", "aciklama1",
                                              "doviz",     "aciklama2",  "aciklama3",        "ozelKod",
                                              "toplamlar", "faturaTuru", "onayla"};
    }
    void cekmece()
    {
        QFETCH(Json, parametreler);
        QFETCH(QStringList, alanlar);
        // Set before the page is created, and set after init(), so that each row starts from the
        // environment's own settings.
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = parametreler;
        QVERIFY(ac());
        tara(QStringLiteral("OX-11"));
        QCOMPARE(Basma::bas(Basma::bul<QPushButton>(sayfa, QStringLiteral("kaydetButonu"))), QString());
        TupBelgeBasligi *c = sayfa->baslikCekmecesi();
        QTRY_VERIFY(c->isVisible());
        QCOMPARE(c->alanlar(), alanlar);
        // The slip number is fetched after the drawer has opened, so it is waited for.
        QTRY_VERIFY(!QevAlan::duzMetin(sayfa->baslik(), "FIS_NO").isEmpty()); // the number came
        auto *genel = c->findChild<QLabel *>(QStringLiteral("toplam_genel_toplam"));
        QVERIFY(genel);
        // Only the start is compared, because more text may follow the amount.
        QVERIFY(genel->text().startsWith(Ortak::formatMoney(sayfa->detaylar().tutar("GENEL_TOPLAM"))));
        // Without this the comparison above would also pass on an empty document showing zero.
        QVERIFY(sayfa->detaylar().tutar("GENEL_TOPLAM") > 0);
        // The logo switches between paper and the electronic kind.
        const bool kagit = sayfa->kagitFatura();
        // A press on the logo flips the flag from whatever it was and must leave the drawer open.
        QTest::mouseClick(c->alan(QStringLiteral("faturaTuru")), Qt::LeftButton);
        QCOMPARE(sayfa->kagitFatura(), !kagit);
        QVERIFY(c->isVisible());
        // The address field exists only in the second row; with no address chosen it shows dashes.
        if (c->alan(QStringLiteral("sevkAdresi")))
            QVERIFY(c->alan(QStringLiteral("sevkAdresi"))->findChild<QLabel *>(QStringLiteral("deger"))->text()
                    == QStringLiteral("- - - - - - - -"));
    }

    void dovizBasligi()
    {
        // A rate of exactly 1 is left out of the caption. Any other is shown in brackets, here
        // with a decimal point and not the comma used for amounts.
        QCOMPARE(TupBelgeBasligi::dovizBasligi(Json{{"EfektifSatis", 1.0}}), QString::fromUtf8("Döviz cinsi "));
        QCOMPARE(TupBelgeBasligi::dovizBasligi(Json{{"EfektifSatis", 32.5}}), QString::fromUtf8("Döviz cinsi (₺32.5)"));
    }

    void otomatikKampanya()
    {
        o.nivroAyari()["OTOMATIK_KAMPANYA_KONTROLU"] = true;
        QVERIFY(ac());
        QStringList durumlar;
        // Each press of the save button opens the drawer and turns the automatic campaign over:
        // on, off, on. The drawer is closed in between so that the next press opens it again.
        for (int i = 0; i < 3; ++i) {
            calistir(sayfa->kaydetButonu());
            durumlar << (sayfa->kampanyaDurumu() ? QStringLiteral("açık") : QStringLiteral("kapalı"));
            QVERIFY(sayfa->baslikCekmecesi()->isVisible());
            sayfa->baslikCekmecesi()->kapat();
        }
        QCOMPARE(durumlar, (QStringList{"açık", "kapalı", "açık"}));
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(0)); // no question asked
    }

    // ---- Saving ---------------------------------------------------------------------------

    // "{key}" stands for the key's translation.
    static QString cevir(QString t)
    {
        static const QRegularExpression anahtar(QStringLiteral("\\{([a-z_]+)\\}"));
        // Each round replaces one key everywhere in the text and searches again, until no key is
        // left; text without a key comes back unchanged.
        for (auto m = anahtar.match(t); m.hasMatch(); m = anahtar.match(t))
            t.replace(m.captured(0), Static::getLangData(m.captured(1).toLatin1().constData()));
        return t;
    }
    void kayitRetleri_data()
    {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<QString>("not_");   // the notice ("" none)
        QTest::addColumn<QString>("uyari");  // the alert's start ("" none)
        // The first column names the situation that kayitRetleri() sets up. A row expects either a
        // notice or an alert, and an empty text means that none may appear.
        QTest::newRow("boş") << "bos" << "{uyari}|{uyari_bos_fis_kayit}|4000" << "";
        QTest::newRow("eklenemeyen") << "park" << "Uyarı|Eklenemeyen Tüp Listesinde Tüpler Mevcut|2000" << "";
        QTest::newRow("fiyatsız gaz") << "fiyatsiz" << ""
                                      << "Fiyatı girilmemiş gazlar mevcut. İşletmeciniz ile iletişime giriniz.";
        // This row and the next differ only in the right to see the risk amount: without it the
        // user is sent to the manager, with it the remaining 5,00 is shown.
        QTest::newRow("risk aşımı") << "risk" << "{uyari}|{risk_asimi_nedeniyle} : Yönetici ile irtibata geçiniz|4000" << "";
        QTest::newRow("risk aşımı tutar") << "riskTutar" << "{uyari}|{risk_asimi_nedeniyle} : 5,00|4000" << "";
        QTest::newRow("risk sorusu hayır") << "soru" << "" << "{islem_risk_limiti_uzerindedir} 5,00 {islemi_tamamlamak_istiyor_musunuz}";
    }
    void kayitRetleri()
    {
        QFETCH(QString, durum);
        QFETCH(QString, not_);
        QFETCH(QString, uyari);
        // Translated here and not in the table, because QtTest runs the _data function before
        // init() has opened the environment.
        not_ = cevir(not_);
        uyari = cevir(uyari);
        if (durum.startsWith(QLatin1String("risk")) || durum == QLatin1String("soru")) {
            Static::ayarlarJsonSistem()["RISK_KONTROL_DURUMU"] = true;
            // The document's total overshoots what the limit leaves.
            o.m.sv->setDefault(kTbRisk, zarf(1, Json::array({tbRiskSatiri(5.0, durum == QLatin1String("soru") ? 1 : 2)})));
            QVERIFY(hak("CARI_YETKI", "CARI_RISK_VADE_TUTARINI_GOREBILSIN", durum == QLatin1String("riskTutar") ? 1 : 0));
        }
        QVERIFY(ac());
        if (durum != QLatin1String("bos"))
            tara(QStringLiteral("OX-11"));
        if (durum == QLatin1String("park"))
            ekle(tupKart(32, "NG-1", Json{{"HAREKET_DURUM_ID", 200}}));
        if (durum == QLatin1String("fiyatsiz")) {
            // The price is cleared behind the page's back, so the list has to be read again before
            // the save can see it.
            QVERIFY(QevSqlite::exec("UPDATE M_ORDER_LINE SET PRICE = 0 WHERE SPECODE = 'GAZ'"));
            calistir(sayfa->detayListele());
        }
        // Setting up may already have shown something, such as for the parked card; only what
        // kaydet() shows is to be compared.
        o.dialogs->temizle();
        if (durum == QLatin1String("soru"))
            o.dialogs->cevapla(false);
        calistir(sayfa->kaydet());
        QCOMPARE(tbNotlar(o.notlar()), not_.isEmpty() ? QStringList() : QStringList{not_});
        const auto uyarilar = o.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyarilar.size(), size_t(uyari.isEmpty() ? 0 : 1));
        if (!uyari.isEmpty())
            QCOMPARE(uyarilar[0].metin, uyari);
        if (durum == QLatin1String("park"))
            QCOMPARE(tbNotlar(o.notlar()).size(), 1);
        // No header in the database means that the refusal came before anything was saved.
        QCOMPARE(tbTekMi("SELECT COUNT(*) AS N FROM M_ORDER_FICHE").value_or(Json())["N"], Json(0));
        // Every refusal but the guard's own raises the guard: the same refusal comes again.
        QVERIFY(sayfa->kaydetKilidi());
    }

    void riskSorusuEvetKaydeder()
    {
        Static::ayarlarJsonSistem()["RISK_KONTROL_DURUMU"] = true;
        o.m.sv->setDefault(kTbRisk, zarf(1, Json::array({tbRiskSatiri(5.0, 1)})));
        QVERIFY(ac());
        tara(QStringLiteral("OX-11"));
        // The answers are used in the order they are queued, and the risk question comes before
        // the print question.
        o.dialogs->cevapla(true);  // over the limit: go on
        o.dialogs->cevapla(false); // no print
        calistir(sayfa->kaydet());
        // One cylinder going out makes one document.
        QCOMPARE(tbTekMi("SELECT COUNT(*) AS N FROM M_ORDER_FICHE").value_or(Json())["N"], Json(1));
    }

    void muKayit_data()
    {
        QTest::addColumn<bool>("yazdir");
        QTest::newRow("yazdırmadan") << false;
        QTest::newRow("yazdırarak") << true; // no design here: the print fails, the slips stay
    }
    void muKayit()
    {
        QFETCH(bool, yazdir);
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = Json::array({3});
        QVERIFY(ac());
        // One cylinder goes out and one comes in, so the save has to split the list into two
        // documents.
        tara(QStringLiteral("OX-11"));
        tara(QStringLiteral("OX-13"));
        sayfa->baslik()["ACIKLAMA1"] = "Teslim edildi";
        // The shipping account differs from the document's customer, so RECVREF shows whether it
        // reached both headers.
        sayfa->sevkHesapCarisi() = cari(640);
        // Saving closes the page and may delete it, so it is watched through a pointer that turns
        // null by itself.
        QPointer<FaturaFisIslemleriTupPage> zayif(sayfa);
        o.dialogs->cevapla(yazdir);
        calistir(sayfa->kaydet());
        // Sorted by TRCODE, the incoming document (1) comes first and the outgoing one (8) second.
        const Rows basliklar = SunucuMakinesi::select("SELECT * FROM M_ORDER_FICHE ORDER BY TRCODE", {});
        QCOMPARE(basliklar.size(), size_t(2));
        QCOMPARE(QevAlan::tamSayi(basliklar[0], "TRCODE"), 1);
        QCOMPARE(QevAlan::tamSayi(basliklar[1], "TRCODE"), 8);
        // The shared DOCODE ties the two documents of one visit together.
        QCOMPARE(QevAlan::deger(basliklar[0], "DOCODE"), QevAlan::deger(basliklar[1], "DOCODE"));
        for (const Json &b : basliklar) {
            QCOMPARE(QevAlan::tamSayi(b, "RECVREF"), 640);
            QCOMPARE(QevAlan::duzMetin(b, "GENEXP1"), QStringLiteral("Teslim edildi"));
        }
        const auto sorular = o.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(sorular.back().metin, Static::getLangData("yazdirma_sor"));
        // Closing may still be under way: the page is either gone already or no longer the top
        // one.
        QTRY_VERIFY(!zayif || o.m.nav->topPage() != zayif.data()); // the screen closed
        QCOMPARE(tbSatirlar(-1).size(), size_t(0));
    }

    void dtTransfer()
    {
        QVERIFY(ac(QStringLiteral("DT")));
        tara(QStringLiteral("OX-11"));
        // Without both depots: the notice, the guard up again.
        sayfa->setHedefDepo(-1);
        calistir(sayfa->kaydet());
        // The source depot was preset at the start, so leaving out the target alone is enough for
        // the refusal.
        QCOMPARE(tbNotlar(o.notlar()), QStringList{QString::fromUtf8("Uyarı|Depo seçimi yapmadınız.|1000")});
        QVERIFY(sayfa->kaydetKilidi());
        QCOMPARE(o.m.sv->requestsTo(kTbTransfer).size(), 0);

        // A failed transfer: the failure alert, the lines kept, a retry is allowed.
        sayfa->setHedefDepo(4);
        // Code 99 is a failure told by the server; the lines must stay, since they are the only
        // copy of the transfer.
        o.m.sv->setDefault(kTbTransfer, zarf(99));
        o.dialogs->temizle();
        calistir(sayfa->kaydet());
        QCOMPARE(o.m.sv->requestsTo(kTbTransfer).size(), 1);
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QVERIFY(sayfa->kaydetKilidi());
        // One line: on a transfer the cylinder is moved without a gas line.
        QCOMPARE(ozet(-99).size(), 1);

        // The same depot twice passes on this side; the transfer sent, the list emptied,
        // the guard stays down.
        sayfa->setHedefDepo(3);
        // The unanswered transfer is asked for first: the server does not hold it.
        o.m.sv->setDefault(QStringLiteral("/api/Belge/BelgeKontrol"), zarf(1, Json::array()));
        o.m.sv->setDefault(kTbTransfer, zarf(1));
        calistir(sayfa->kaydet());
        QCOMPARE(o.m.sv->requestsTo(QStringLiteral("/api/Belge/BelgeKontrol")).size(), 1);
        const auto istekler = o.m.sv->requestsTo(kTbTransfer);
        // The failed attempt and the repeated one. The check before the second has its own path
        // and is not counted here.
        QCOMPARE(istekler.size(), 2);
        QCOMPARE(istekler.back().field(QStringLiteral("kaynak_depo")), QStringLiteral("3"));
        QCOMPARE(istekler.back().field(QStringLiteral("hedef_depo")), QStringLiteral("3"));
        QCOMPARE(ozet(-99), QStringList());
        // A raised guard, true, lets the next save run. After a transfer that was accepted it
        // stays down, unlike after the refusal and the failure above.
        QVERIFY(!sayfa->kaydetKilidi());
        o.dialogs->temizle();
        tara(QStringLiteral("OX-12"));
        calistir(sayfa->kaydet());
        // With the guard down, a new cylinder does not start a second transfer: the save ends in
        // this notice and the count of requests stays at two.
        QCOMPARE(tbNotlar(o.notlar()), QStringList{QString::fromUtf8("Uyarı|Eklenemeyen Tüp Listesinde Tüpler Mevcut|2000")});
        QCOMPARE(o.m.sv->requestsTo(kTbTransfer).size(), 2);
        QVERIFY(sayfa); // "DT" stays open
    }

    void sayfaTablosu()
    {
        const Json c = cari().toJson();
        // The page table makes a page from its name and JSON arguments, so this proves that the
        // name is registered and the three arguments arrive. The test owns the page because it is
        // not given to a navigator.
        std::unique_ptr<QWidget> p(QwSayfaTablosu::sayfa(QStringLiteral("FaturaFisIslemleriTupPage"),
                                                        Json{{"cari", c}, {"modul", "DT"}, {"vadeKontrol", false}}));
        auto *t = qobject_cast<FaturaFisIslemleriTupPage *>(p.get());
        QVERIFY(t);
        QCOMPARE(t->modul(), QStringLiteral("DT"));
        QVERIFY(!t->vadeKontrol());
        // Lets the event loop run for a moment, so that work begun by the page can go on before
        // the page is destroyed.
        QTest::qWait(50);
    }

    // ---- Pictures -------------------------------------------------------------------------

    void resimler()
    {
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = Json::array({3, 4});
        o.nivroAyari()["TUP_EKLEMEDEN_ONCE_HAREKET_SECILEBILSIN"] = true;
        QVERIFY(ac());
        tara(QStringLiteral("OX-11"));
        tara(QStringLiteral("OX-13"));
        tara(QStringLiteral("pK1912"));
        // A parked card is added so that the picture shows the not-added list in use next to the
        // normal groups.
        ekle(tupKart(32, "NG-1", Json{{"HAREKET_DURUM_ID", 200}}));
        QVERIFY(ekrangoruntusu::kaydet(o.m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-belgesi.png")));
        calistir(sayfa->kaydetButonu());
        // The second picture waits for the slip number, or the drawer could be drawn with that
        // field still empty.
        QTRY_VERIFY(!QevAlan::duzMetin(sayfa->baslik(), "FIS_NO").isEmpty());
        QVERIFY(ekrangoruntusu::kaydet(o.m.nav.get(), ekrangoruntusu::yol(dizin.path(), "tup-belgesi-baslik.png")));
    }
};

QEV_TEST_CLASS(TupBelgeEkraniTest)
#include "tupbelgeekranitest.moc"
