// The warehouse-transfer requests against the REST stand-in: the list (what is asked,
// only the open lines, a failed answer, a slip's open lines and its group title, the
// fulfilment opened from the group and the list loaded again after it), and the
// fulfilment (the check against the open quantity, scans one at a time with the request
// line written into each line, an edit checked on its own, the panel's tiles, the save's
// success and failure).
#include "sevkfixture.h"
#include "basma.h"
#include "belgedefteri.h"
#include "classes/qevgorev.h"
#include "pages/belge_islemleri/sevk_islemleri/karislanacaktalepfislerispage.h"
#include "pages/belge_islemleri/sevk_islemleri/talepkarsilamapage.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvgrupgovdesi.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QLineEdit>
#include <QPushButton>

using namespace sevktest;

namespace talepkarsilamatest {

// Both paths serve to set answers and to find the sent requests again. They stand without the
// "/api" that the save test puts in front when it hooks the transfer path on the server itself.
const char *const kListeYolu = "/Belge/TalepListele";
const char *const kTransferYolu = "/Belge/DepoTransferi";

// A request line: item `urun` in unit 5, `miktar` asked, `karsilanan` met.
Json talep(qint64 ref, const char *fisNo, qint64 urun, double miktar, double karsilanan, int durum, const char *raf = "")
{
    // The two warehouse fields matter beyond the list: SOURCEINDEX 0 and DF_SOURCEINDEX 1 are the
    // values the save test expects back as kaynak_depo "0" and hedef_depo "1". The date is shown
    // as "16.12.2026" in the slip titles, so changing it here breaks those comparisons.
    return Json{{"LOGICALREF", ref},     {"FICHENO", fisNo},       {"DATE_", "2026-12-16 09:30:00.000"},
                {"ITEMREF", urun},       {"UOMREF", 5},            {"AMOUNT", miktar},
                {"MEETAMNT", karsilanan}, {"STATUS", durum},        {"STOCK_NAME", "Ürün " + std::to_string(urun)},
                {"UNITLINE_NAME", "ADET"}, {"MEET_WAREHOUSE", "Merkez"}, {"TALEP_EDEN_AMBAR", "Şube"},
                {"RAF_BILGISI", raf},    {"SOURCEINDEX", 0},       {"DF_SOURCEINDEX", 1}};
}

// Reads the working lines afresh on each call, so a test compares what was really written and not
// what the page's panel shows.
Rows transferSatirlari() { return SevkMakinesi::kontrolSatirlari(TalepKarsilamaPage::kCari); }

} // namespace talepkarsilamatest

using namespace talepkarsilamatest;

// Qt Test calls init() before and cleanup() after each test function, and for each data row too,
// so every case starts on a newly opened `m`. The class is declared in a .cpp, which is why the
// .moc include at the end is needed for its signals and slots.
class TalepKarsilamaTest : public QObject
{
    Q_OBJECT
    SevkMakinesi m;

    TalepKarsilamaPage *ac(std::vector<Json> talepler = {talep(701, "ATR-1", 10, 5, 2, 2), talep(702, "ATR-1", 20, 3, 0, 1)})
    {
        // The spy has to exist before the page is pushed, as it records only what is emitted after
        // its construction. The result of the wait is dropped on purpose: a listing that ended
        // earlier leaves the spy empty, and the test then goes on after 300 ms.
        auto *p = new TalepKarsilamaPage(std::move(talepler));
        QSignalSpy liste(p, &TalepKarsilamaPage::listelendi);
        m.it(p);
        // The first listing may be over before the page is shown.
        (void)QTest::qWaitFor([&] { return !liste.isEmpty(); }, 300);
        return p;
    }
    // Types a code into the search field and presses Enter, as a scanner would, then waits for the
    // search to end. The QVERIFY inside leaves only this helper: after a timeout the test is
    // marked failed, but its caller still runs on.
    static void tara(TalepKarsilamaPage *p, const QString &kod)
    {
        QSignalSpy bitti(p, &TalepKarsilamaPage::aramaBitti);
        QLineEdit *e = p->aramaCubugu()->field()->lineEdit();
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, kod);
        QTest::keyClick(e, Qt::Key_Return);
        // The search may end while Enter is still being handled. Waiting without first looking at
        // the spy would then wait for a second signal that never comes.
        QVERIFY(!bitti.isEmpty() || bitti.wait(3000));
    }

private Q_SLOTS:
    // A QVERIFY that fails here keeps the test function itself from running. The texts "CAY" and
    // "KAHVE" are what the tests later scan, so the items must be stored before a page searches
    // for them.
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(EditorMachine::urunVeFiyat(10, "CAY", 50));
        QVERIFY(EditorMachine::urunVeFiyat(20, "KAHVE", 30));
        QVERIFY(EditorMachine::urunVeFiyat(30, "SUT", 20));
        QVERIFY(SevkMakinesi::personel(Json::object()));
        m.cevap("/Malzeme/StokDepoDurum", zarf(1, Json::array({Json{{"WAREHOUSE_NUMBER", 2}, {"AMOUNT", 1000.0}}})));
    }
    void cleanup() { m.kapat(); }

    void theListAsksForTwentyDaysOfTransferRequestsAndKeepsTheOpenLines()
    {
        // A status sent as a text counts as its number.
        Json metinDurum = talep(6, "ATR-5", 20, 3, 1, 0);
        // Overwrites the 0 given above. Were the text not read as a number, this line would be
        // dropped and only two lines would stay open.
        metinDurum["STATUS"] = "2";
        // Six lines go in and three stay: reference 1 (status 1), 3 (status 2) and 6 (status "2").
        // References 2 and 4 fall out with status 3, and 5 with status 0. ATR-1 thus keeps one of
        // its two lines, and ATR-3 keeps none.
        m.cevap(kListeYolu, zarf(1, Json::array({talep(1, "ATR-1", 10, 5, 0, 1), talep(2, "ATR-1", 20, 5, 5, 3),
                                                  talep(3, "ATR-2", 10, 4, 1, 2), talep(4, "ATR-3", 30, 2, 2, 3),
                                                  talep(5, "ATR-4", 30, 2, 0, 0), metinDurum})));
        const QDateTime once = QDateTime::currentDateTime();
        auto *p = new KarislanacakTalepFisleriPage;
        QSignalSpy y(p, &KarislanacakTalepFisleriPage::yuklendi);
        m.it(p);
        QVERIFY(!y.isEmpty() || y.wait(3000));
        const RestRequest r = m.istekler(kListeYolu).last();
        // The lists are compared in order, so the sequence of the fields counts as well as their
        // names.
        QCOMPARE(r.fieldNames(), (QStringList{"tarih1", "tarih2", "aranan", "talepEdenAmbar", "karsilayanAmbar", "karsilamaTuru"}));
        QCOMPARE(r.field("talepEdenAmbar"), QStringLiteral("-1"));
        QCOMPARE(r.field("karsilayanAmbar"), QStringLiteral("-1"));
        QCOMPARE(r.field("karsilamaTuru"), QStringLiteral("2"));
        const QDateTime t1 = QDateTime::fromString(r.field("tarih1"), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        const QDateTime t2 = QDateTime::fromString(r.field("tarih2"), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        QVERIFY(t1.isValid() && t2.isValid());
        // 864000 seconds are ten days: the range runs from ten days before now to ten days after.
        // The page reads its own clock a little later than `once`, hence the two seconds of
        // tolerance.
        QVERIFY(qAbs(t1.secsTo(once) - 864000) <= 2);
        QVERIFY(qAbs(once.secsTo(t2) - 864000) <= 2);
        // Met (3) and proposed (0) lines are dropped; a fully met slip has no lines left.
        QCOMPARE(p->acikSatirlar().size(), size_t(3));
        QCOMPARE(p->tablo()->getDataSource(), p->acikSatirlar());
        QVERIFY(p->grupSatirlari(QStringLiteral("ATR-3")).empty());
        QCOMPARE(p->grupSatirlari(QStringLiteral("ATR-5")).size(), size_t(1));
        const std::vector<Json> ilk = p->grupSatirlari(QStringLiteral("ATR-1"));
        QCOMPARE(ilk.size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(ilk[0], "LOGICALREF"), std::optional<qint64>(1));
        QCOMPARE(KarislanacakTalepFisleriPage::grupBasligi(ilk[0]), QStringLiteral("ATR-1 - 16.12.2026"));

        // A typed search waits for the next load.
        p->aranan()->setText(QStringLiteral("çay"));
        p->arama()->field()->lineEdit()->setFocus();
        QTest::keyClick(p->arama()->field()->lineEdit(), Qt::Key_Return);
        // A request that must not be sent cannot be waited for. The pause gives a wrongly started
        // one time to reach the server before the count is compared.
        QTest::qWait(50);
        QCOMPARE(m.istekler(kListeYolu).size(), 1);

        // "Karşıla" opens the slip's open lines; when it closes, the list loads again with the text.
        // The link is pressed on the group's line where the table draws it.
        QwAdvGrupGovdesi *gg = p->tablo()->grupGovdesi();
        QVERIFY(gg);
        const QwAdvGrup *atr2 = nullptr;
        for (const QwAdvGrup *g : gg->gorunenGruplar())
            if (g->anahtar == QStringLiteral("ATR-2"))
                atr2 = g;
        QVERIFY(atr2);
        // The reach check comes before the click because it also scrolls the place into sight and
        // runs pending events. The link's area is asked for again at the click, as either may have
        // moved it.
        QCOMPARE(Basma::erisilemez(gg, gg->baglantiAlani(atr2).center()), QString());
        QTest::mouseClick(gg, Qt::LeftButton, {}, gg->baglantiAlani(atr2).center());
        TalepKarsilamaPage *k = nullptr;
        // The condition assigns `k` while it polls, so the wait ends with the page already in
        // hand.
        QVERIFY(EditorMachine::bekle([&] { return (k = m.nav->findChild<TalepKarsilamaPage *>()) != nullptr; }));
        QCOMPARE(k->talepSatirlari().size(), size_t(1));
        QCOMPARE(k->baslik(), QStringLiteral("ATR-2 - 16.12.2026"));
        m.nav->removeRoute(k);
        QVERIFY(EditorMachine::bekle([&] { return m.istekler(kListeYolu).size() == 2; }));
        QCOMPARE(m.istekler(kListeYolu).last().field("aranan"), QStringLiteral("çay"));

        // A failed answer shows an empty table, without a message.
        m.cevap(kListeYolu, zarf(99, Json()));
        // Lines from the earlier loads are still held at this point, so the empty list shows that
        // a failure clears them and does not leave the old ones standing.
        runTask(p->talepFisleriMetod());
        QVERIFY(p->acikSatirlar().empty());
        QVERIFY(m.cagrilar("alert").empty());
    }

    void theCheck_data()
    {
        QTest::addColumn<QString>("urun");
        QTest::addColumn<double>("listede"); // item 10 already in the working list (0: none)
        QTest::addColumn<bool>("kontrol");
        QTest::addColumn<QString>("mesaj");
        // These are language keys, turned into the shown text only in theCheck(). An empty key in
        // a row means the product is accepted.
        const QString uzeri = "kullanim_miktarinin_uzerine", yanlis = "yanlis_urun_girisi";
        // Item 10: 5 asked, 2 met, 3 open.
        QTest::newRow("the open quantity") << R"({"LOGICALREF":10,"UNITLINEREF":5,"AMOUNT":3})" << 0.0 << true << "";
        QTest::newRow("one more") << R"({"LOGICALREF":10,"UNITLINEREF":5,"AMOUNT":4})" << 0.0 << true << uzeri;
        QTest::newRow("another unit") << R"({"LOGICALREF":10,"UNITLINEREF":6})" << 0.0 << true << yanlis;
        QTest::newRow("not requested") << R"({"LOGICALREF":30,"UNITLINEREF":5})" << 0.0 << true << yanlis;
        // 2 already in the list and 2 more make 4, above the 3 open, though 2 alone would pass.
        QTest::newRow("with the working line") << R"({"LOGICALREF":10,"UNITLINEREF":5,"AMOUNT":2})" << 2.0 << true << uzeri;
        // With `kontrol` false the 2 in the list is left out: 3 is compared with 3 and passes.
        // Adding them would give 5. An edited line names its item and unit STOCKREF and UOMREF,
        // unlike the searched products above.
        QTest::newRow("an edit alone") << R"({"STOCKREF":10,"UOMREF":5,"AMOUNT":3})" << 2.0 << false << "";
        // The quantity comes from EKLENEN_MIKTAR here: 2 in the list and 1 picked make exactly 3,
        // which is still allowed.
        QTest::newRow("a pick's quantity") << R"({"LOGICALREF":10,"UNITLINEREF":5,"EKLENEN_MIKTAR":1})" << 2.0 << true << "";
    }
    void theCheck()
    {
        QFETCH(QString, urun);
        QFETCH(double, listede);
        QFETCH(bool, kontrol);
        QFETCH(QString, mesaj);
        // The working line is put in before the page opens, so that the page's first listing can
        // already find it.
        if (listede > 0)
            QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", -1}, {"STOCKREF", 10}, {"UOMREF", 5}, {"AMOUNT", listede}}) > 0);
        TalepKarsilamaPage *p = ac();
        // No message and an empty message both count as accepted.
        const auto m1 = p->kontrolMesaji(Json::parse(urun.toStdString()), kontrol);
        QCOMPARE(m1.value_or(QString()), mesaj.isEmpty() ? QString() : Static::getLangData(mesaj.toUtf8().constData()));
    }

    void scansPointBackToTheirRequestLineAndStopAtWhatIsOpen()
    {
        TalepKarsilamaPage *p = ac();
        QVERIFY(p->urunSecButonu());
        // Three scans go in at once: the fourth cannot pass the 3 open.
        for (int i = 0; i < 4; ++i)
            QevGorev::baslat(p->stokAra(QStringLiteral("CAY")));
        QVERIFY(EditorMachine::bekle([&] { return m.cagrilar("alert").size() == 1; }));
        // The alert alone does not show that all four tasks have settled. The pause lets a stray
        // extra line or quantity appear before the lines are read.
        QTest::qWait(100);
        const Rows l = transferSatirlari();
        // Repeated scans of one item raise the quantity of a single line: 1, 2, then 3. The
        // refused fourth leaves nothing behind.
        QCOMPARE(l.size(), size_t(1));
        QCOMPARE(QevAlan::ondalik(l[0], "AMOUNT"), std::optional<double>(3.0));
        QCOMPARE(QevAlan::tamSayi(l[0], "DEMAND_LINE_REF"), std::optional<qint64>(701));
        QCOMPARE(QevAlan::tamSayi(l[0], "TRCODE"), std::optional<qint64>(25));
        QCOMPARE(m.cagrilar("alert")[0].metin, Static::getLangData("kullanim_miktarinin_uzerine"));
        QCOMPARE(m.ses->calinan.count(QStringLiteral("assets/sounds/barkod-hata.mp3")), 1);
        QVERIFY(EditorMachine::bekle([&] { return p->calismaListesi()->satirSayisi() == 1; }));
        // value(1) gives an empty entry when the tile has fewer lines, so the comparison fails and
        // the test does not crash. Only the first six characters, "3 ADET", are compared.
        QCOMPARE(p->calismaGorunumu(0).satirlar.value(1).metin.left(6), QStringLiteral("3 ADET"));
        // Not found: the notice.
        tara(p, QStringLiteral("YOKBOYLE"));
        QVERIFY(EditorMachine::bekle([&] { return !m.cagrilar("snackBar").empty(); }));
        QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("urun_bulunamadi"));
        QCOMPARE(m.cagrilar("snackBar").back().sure, 2000);
    }

    void anEditIsCheckedAloneAgainstWhatIsOpen()
    {
        TalepKarsilamaPage *p = ac();
        tara(p, QStringLiteral("CAY"));
        QVERIFY(EditorMachine::bekle([&] { return p->toplamlar().DETAYLAR.size() == 1; }));
        // A copy of the scanned line, reused for both edits. Changing it does not touch the page
        // until detayGuncelle() is run with it.
        Json satir = p->toplamlar().DETAYLAR[0].toJson();
        // 3 open: 4 is refused with the alert and the error sound, the line stays as it was.
        satir["AMOUNT"] = 4.0;
        runTask(p->detayGuncelle(satir));
        QCOMPARE(m.uyariMetinleri(), QStringList{Static::getLangData("kullanim_miktarinin_uzerine")});
        QVERIFY(EditorMachine::bekle([&] { return m.ses->calinan.count(QStringLiteral("assets/sounds/barkod-hata.mp3")) == 1; }));
        QCOMPARE(QevAlan::ondalik(transferSatirlari().at(0), "AMOUNT"), std::optional<double>(1.0));
        // 3 passes on its own (the line's 1 is not added to it), stored without VAT.
        satir["AMOUNT"] = 3.0;
        runTask(p->detayGuncelle(satir));
        // The calls add up over the test, so a count still at 1 means the second edit raised no
        // alert.
        QCOMPARE(m.cagrilar("alert").size(), size_t(1));
        const Rows l = transferSatirlari();
        QCOMPARE(l.size(), size_t(1));
        QCOMPARE(QevAlan::ondalik(l[0], "AMOUNT"), std::optional<double>(3.0));
        QCOMPARE(QevAlan::ondalik(l[0], "VAT"), std::optional<double>(0.0));
        QCOMPARE(QevAlan::ondalik(l[0], "DEMPEGGEDAMNT"), std::optional<double>(3.0));
        QCOMPARE(p->calismaGorunumu(0).satirlar.value(1).metin.left(6), QStringLiteral("3 ADET"));
    }

    void theTilesTellTheStateAndTheShelf_data()
    {
        QTest::addColumn<int>("durum");
        QTest::addColumn<QString>("raf");
        QTest::addColumn<QColor>("renk");
        QTest::addColumn<QString>("metin");
        QTest::newRow("approved") << 1 << "A-01" << QColor(0x21, 0x96, 0xF3) << "Onaylandı";
        QTest::newRow("met") << 3 << "" << QColor(0xF4, 0x43, 0x36) << "Karşılandı";
        QTest::newRow("being met") << 2 << "" << QColor(0xFF, 0x98, 0x00) << "Karşılanıyor";
    }
    // The drawing is made by a static function from the request line alone, so no page is opened.
    // A line without a shelf gives three texts, one with a shelf gives four.
    void theTilesTellTheStateAndTheShelf()
    {
        QFETCH(int, durum);
        QFETCH(QString, raf);
        QFETCH(QColor, renk);
        QFETCH(QString, metin);
        const SevkSatirCizimi g = TalepKarsilamaPage::talepGorunumu(talep(1, "ATR-1", 10, 5, 2, durum, raf.toUtf8().constData()));
        QCOMPARE(g.satirlar.size(), raf.isEmpty() ? 3 : 4);
        QCOMPARE(g.satirlar[0].metin, QStringLiteral("Ürün 10"));
        QCOMPARE(g.satirlar[0].renk, renk);
        QCOMPARE(g.satirlar[1].metin, QStringLiteral("Miktar: 5 - 2 = ") + Ortak::formatMoney(3.0) + QStringLiteral(" ADET"));
        QCOMPARE(g.satirlar[2].metin, QStringLiteral("Merkez > Şube (") + metin + QStringLiteral(")"));
        QCOMPARE(g.satirlar[2].renk.alphaF() < 0.75, true);
        if (!raf.isEmpty())
            QCOMPARE(g.satirlar[3].metin, QStringLiteral("Raf: ") + raf);
    }

    void theSaveSendsTheRequestsWarehousesAndClosesOnSuccess()
    {
        // A successful save closes the page, which deletes it. The guarded pointer turns null
        // then, and the waits below rely on that.
        QPointer<TalepKarsilamaPage> p = ac();
        tara(p, QStringLiteral("KAHVE"));
        QVERIFY(EditorMachine::bekle([&] { return transferSatirlari().size() == 1; }));
        p->fisBasligi()["ACIKLAMA1"] = "Şubeye";
        // The server books the transfer and its answer is lost: the lines stay, and the
        // next save finds it booked and sends nothing more.
        BelgeDefteri defter;
        defter.kur(*m.sunucu, QStringLiteral("/api/Belge/DepoTransferi"), BelgeDefteri::belgeListesi(QStringLiteral("eklenecek_siparisler")));
        defter.cevapsiz = true;
        runTask(p->kaydet());
        QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("islem_hata"));
        QCOMPARE(transferSatirlari().size(), size_t(1));
        QVERIFY(p);

        defter.cevapsiz = false;
        // Counted after the lost answer and before the second save, so that any further transfer
        // request would show as a difference.
        const int gonderilen = m.istekler(kTransferYolu).size();
        // Again from the title's "Kaydet" and the drawer's own.
        QCOMPARE(Basma::bas(p->findChild<QPushButton *>(QStringLiteral("kaydetButonu"))), QString());
        QPushButton *cekmeceKaydet = nullptr;
        // The drawer's button is looked up on each poll, since it can be pressed only once it
        // exists and is visible.
        QVERIFY(EditorMachine::bekle([&] { return (cekmeceKaydet = p->findChild<QPushButton *>(QStringLiteral("cekmeceKaydet"))) && cekmeceKaydet->isVisible(); }));
        QCOMPARE(Basma::bas(cekmeceKaydet), QString());
        QVERIFY(EditorMachine::bekle([&] { return !m.istekler("/Belge/BelgeKontrol").isEmpty(); }));
        // The page may already be gone when this is polled, and that too ends the wait.
        QVERIFY(EditorMachine::bekle([&] { return !p || transferSatirlari().empty(); }));
        QCOMPARE(m.istekler(kTransferYolu).size(), gonderilen);
        QCOMPARE(defter.defter.size(), size_t(1));
        QCOMPARE(m.istekler("/Belge/BelgeKontrol").last().field("type"), QStringLiteral("1"));
        QCOMPARE(m.istekler("/Belge/BelgeKontrol").last().field("mType"), QStringLiteral("99"));
        // Since the second save sent no transfer, this is still the first save's request, the one
        // whose answer was lost.
        const RestRequest r = m.istekler(kTransferYolu).last();
        QCOMPARE(r.field("kaynak_depo"), QStringLiteral("0"));
        QCOMPARE(r.field("hedef_depo"), QStringLiteral("1"));
        // Parsing with exceptions turned off gives a discarded value for bad text, which is not an
        // array, so the next check fails cleanly.
        const Json belgeler = Json::parse(r.field("eklenecek_siparisler").toStdString(), nullptr, false);
        QVERIFY(belgeler.is_array() && belgeler.size() == 1);
        const Json &satirlar = belgeler[0]["ORDER_DETAILS"];
        QCOMPARE(satirlar.size(), size_t(1));
        QCOMPARE(QevAlan::tamSayiMetinDahil(satirlar[0], "DEMAND_LINE_REF"), std::optional<qint64>(702));
        QCOMPARE(QevAlan::ondalikMetinDahil(satirlar[0], "DEMPEGGEDAMNT"), std::optional<double>(1.0));
        QVERIFY(transferSatirlari().empty());
        QCOMPARE(m.cagrilar("snackBar").back().metin, Static::getLangData("islem_basarili"));
        QVERIFY(EditorMachine::bekle([&] { return !p; }));
    }
};

QEV_TEST_CLASS(TalepKarsilamaTest)
#include "talepkarsilamatest.moc"
