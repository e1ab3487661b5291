// The document editor's state and opening: the transaction code and title, the document
// currency, the loaders (projects, ship address, VAT view, reserve and approval choices,
// the paper-invoice option), the working lines shown at once, the search options kept.
#include "editorfixture.h"
#include "qevtestregistry.h"

#include <QLabel>
#include <QtTest>

namespace {

// Stores the rights tree as text under "yetki" and waits for the write, so the tree is in place
// before an editor is opened.
bool agacYaz(const Json &agac)
{
    return runTask(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump())));
}

} // namespace

class EditorAcilisTest : public QObject
{
    Q_OBJECT
    EditorMachine m;

private Q_SLOTS:
    // A fresh environment for each data row, so settings changed by one row are not carried on by
    // the test itself.
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void islemKoduVeBaslik_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("yon");
        QTest::addColumn<bool>("iade");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("baslik");
        // Orders take their code from the direction alone, 1 for sales and 2 for purchase,
        // whatever the return flag says. The other kinds listed use all three: sales 8, sales
        // return 3, purchase 1, purchase return 6. The title follows kind and direction and
        // ignores the flag; kind 7 shows that an unlisted kind is titled like a dispatch note.
        QTest::newRow("sales order") << 1 << 1 << false << 1 << "Sipariş (Satış)";
        QTest::newRow("sales order, return flag") << 1 << 1 << true << 1 << "Sipariş (Satış)";
        QTest::newRow("purchase order, return flag") << 1 << 2 << true << 2 << "Sipariş (Alış)";
        QTest::newRow("sales invoice") << 2 << 1 << false << 8 << "Fatura (Satış)";
        QTest::newRow("sales return invoice") << 2 << 1 << true << 3 << "Fatura (Satış)";
        QTest::newRow("purchase invoice") << 2 << 2 << false << 1 << "Fatura (Alış)";
        QTest::newRow("purchase return invoice") << 2 << 2 << true << 6 << "Fatura (Alış)";
        QTest::newRow("quote") << 4 << 1 << false << 8 << "Teklif (Satış)";
        QTest::newRow("dispatch note return") << 3 << 1 << true << 3 << "İrsaliye (Satış)";
        QTest::newRow("other kind, purchase") << 7 << 2 << false << 1 << "İrsaliye (Alış)";
    }
    void islemKoduVeBaslik()
    {
        QFETCH(int, tur);
        QFETCH(int, yon);
        QFETCH(bool, iade);
        QFETCH(int, kod);
        QFETCH(QString, baslik);
        FaturaFisDurumu d(DocBackMachine::kart(7), tur, yon);
        // The return flag is not a constructor argument; it is read from the options when the code
        // is asked for, so it can be set after the state is made.
        d.secenekler["IADE"] = iade;
        QCOMPARE(d.trCodeGetir(), kod);
        QCOMPARE(d.titleGetir(), baslik);
    }

    void belgeDovizi_data()
    {
        QTest::addColumn<Json>("islemDovizi"); // ISLEM_DOVIZ_TURU, null: absent
        QTest::addColumn<Json>("cariDovizi");  // CCURRENCY, null: absent
        QTest::addColumn<bool>("listeBos");
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("simge");
        // The order of choice: the customer's currency if it is not 0 and is in the list, then the
        // setting's if listed, then the local currency. With setting 1 and customer 99 the result
        // stays 1; with setting 55 and no customer currency it is 0.
        QTest::newRow("setting's currency") << Json(1) << Json() << false << 1 << "$";
        QTest::newRow("customer's listed currency wins") << Json(0) << Json(1) << false << 1 << "$";
        QTest::newRow("customer currency 0 keeps the setting's") << Json(20) << Json(0) << false << 20 << "€";
        QTest::newRow("unlisted customer currency keeps the setting's") << Json(1) << Json(99) << false << 1 << "$";
        QTest::newRow("unlisted setting: the local currency") << Json(55) << Json() << false << 0 << "₺";
        QTest::newRow("nothing at all: the fallback") << Json() << Json() << true << 0 << "₺";
    }
    void belgeDovizi()
    {
        QFETCH(Json, islemDovizi);
        QFETCH(Json, cariDovizi);
        QFETCH(bool, listeBos);
        QFETCH(int, tip);
        QFETCH(QString, simge);
        // A null in the table stands for a missing key, so the setting is erased instead of being
        // stored as null.
        if (islemDovizi.is_null())
            Static::ayarlarJsonSistem().erase("ISLEM_DOVIZ_TURU");
        else
            Static::ayarlarJsonSistem()["ISLEM_DOVIZ_TURU"] = islemDovizi;
        // The list and the local currency are emptied together, because with either of them left
        // the built-in fallback would not be reached.
        if (listeBos) {
            Static::dovizListesi() = Json::array();
            Static::yerelParaBirimiDovizObje() = M_CURRENCY_TYPE();
        }
        M_CLCARD c = DocBackMachine::kart(7);
        // The currency goes into the card before the state is built from it.
        if (!cariDovizi.is_null())
            c.set("CCURRENCY", cariDovizi);
        FaturaFisDurumu d(c, 2, 1);
        d.dovizListesiMetod();
        QCOMPARE(QevAlan::tamSayi(d.belgeDovizi, "DovizTipi"), std::optional<qint64>(tip));
        QCOMPARE(QevAlan::duzMetin(d.belgeDovizi, "DovizSimge"), simge);
        // The fallback has to bring a rate of 1.0 along, so that amounts converted with it stay
        // unchanged.
        if (listeBos)
            QCOMPARE(QevAlan::ondalik(d.belgeDovizi, "EfektifSatis"), std::optional<double>(1.0));
        // Only the active entries are offered.
        QCOMPARE(d.aktifDovizler.size(), listeBos ? size_t(0) : size_t(2));
    }

    // Everything the start-up loads, for a customer with two earlier working lines.
    void acilis()
    {
        // Settings, rights, projects, addresses and lines all have to be stored before the editor
        // opens, since its start-up reads them.
        Static::ayarlarJsonSistem()["KAGIT_FATURAYA_IZIN_VERME"] = false;
        Static::ayarlarJsonSistem()["E_FATURA_TURU"] = 1;
        QVERIFY(agacYaz(Json{{"YETKI_ROOT", Json::object()},
                             {"KULLANICI_OZELLIK", {{"SIPARIS_REZERVE_DURUMU", 1}, {"SIPARIS_ONAY_DURUMU", 0}}}}));
        // The projects lie as a JSON text inside JSON_OBJECT, hence the dump of the inner array.
        QVERIFY(EditorMachine::koy("M_SABIT", Json{{"TYPE", 8}, {"CODE", "P"},
                                    {"JSON_OBJECT", Json::array({Json{{"LOGICALREF", 5}, {"NAME", "Proje A"}}}).dump()}}));
        // Two addresses of customer 7, the default one second: choosing 32 shows that DEFAULTFLG
        // decides and not the order of the rows.
        QVERIFY(EditorMachine::koy("M_SHIPINFO", Json{{"LOGICALREF", 31}, {"CLIENTREF", 7}, {"NAME", "Depo"}, {"DEFAULTFLG", 0}, {"ACTIVE", 0}}));
        QVERIFY(EditorMachine::koy("M_SHIPINFO", Json{{"LOGICALREF", 32}, {"CLIENTREF", 7}, {"NAME", "Merkez"}, {"DEFAULTFLG", 1}, {"ACTIVE", 0}}));
        QVERIFY(runTask(QevLocalStorage().setLocalStorageString("belgeKdvDahilGorunum", QStringLiteral("1"))));
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCK_NAME", "Eski 1"}, {"DATE_", "2024-01-01T10:00:00.000"}}) > 0);
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCK_NAME", "Eski 2"}, {"DATE_", "2024-01-02T10:00:00.000"}}) > 0);
        // This line belongs to customer 8 and must stay out, which is why two lines are expected
        // below and not three.
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCK_NAME", "Başka müşteri"}, {"CLIENTREF", 8}}) > 0);

        FaturaFisIslemleriPage *p = m.editor(2, 1);
        FaturaFisDurumu *d = p->durum();
        QCOMPARE(d->localBelgeId, qint64(-1));
        // The earlier lines are there at once, newest first.
        QCOMPARE(d->satirSayisi, 2);
        QCOMPARE(p->satirListesi()->satirSayisi(), 2);
        QCOMPARE(p->satirListesi()->satir(0)->baslikMetni(), QStringLiteral("Eski 2"));
        // Two entries for one stored project, as "Seçiniz" with LOGICALREF 0 is put in front. The
        // checks that follow do not wait again, so they count on the other loaders being done by
        // then.
        QVERIFY(m.bekle([&] { return d->projeler.size() == 2; }));
        QCOMPARE(d->projeler[0], (Json{{"LOGICALREF", 0}, {"NAME", "Seçiniz"}}));
        QCOMPARE(d->projeler[1]["NAME"], Json("Proje A"));
        QCOMPARE(d->parametreler["SEVK_ADRESI"]["LOGICALREF"], Json(32));
        QCOMPARE(d->kdvDahilGorunum, 1);
        // The reserve state 1 and the approval state 0 come from KULLANICI_OZELLIK. ACTIVE is true
        // for 0 and false for 1.
        QCOMPARE(d->rezerveAyarlari["DURUM"], Json(1));
        QCOMPARE(d->rezerveAyarlari["ACTIVE"], Json(false));
        QCOMPARE(d->onayAyarlari["DURUM"], Json(0));
        QCOMPARE(d->onayAyarlari["ACTIVE"], Json(true));
        // Paper is switched off at start; a customer without ACCEPTEINV still gets paper.
        QCOMPARE(d->secenekler["KAGIT_FATURA"], Json(false));
        QCOMPARE(d->faturaTuru["ID"], Json(-1));
        QCOMPARE(d->parametreler["BELGE_NO"], Json(""));
        QCOMPARE(d->parametreler["UPDCURR"], Json(0));
        QCOMPARE(d->depo, qint64(-1));
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("cariAdi"))->text(), QStringLiteral("Deniz Market"));
    }

    void kagitFaturaVeKdvGorunumu_data()
    {
        QTest::addColumn<bool>("kagitYasak");
        QTest::addColumn<QString>("kdvMetni");
        QTest::addColumn<bool>("kagit");
        QTest::addColumn<int>("kdv");
        // The VAT view is a stored text: empty, "abc" and "0" all have to give 0, so text that is
        // no number does not upset the start. The paper option goes off when the setting is false
        // and stays on when it is true.
        QTest::newRow("paper allowed, no VAT view stored") << false << "" << false << 0;
        QTest::newRow("paper not allowed keeps the option") << true << "abc" << true << 0;
        QTest::newRow("stored VAT view 0") << false << "0" << false << 0;
    }
    void kagitFaturaVeKdvGorunumu()
    {
        QFETCH(bool, kagitYasak);
        QFETCH(QString, kdvMetni);
        QFETCH(bool, kagit);
        QFETCH(int, kdv);
        Static::ayarlarJsonSistem()["KAGIT_FATURAYA_IZIN_VERME"] = kagitYasak;
        QVERIFY(runTask(QevLocalStorage().setLocalStorageString("belgeKdvDahilGorunum", kdvMetni)));
        // ACCEPTEINV is set here, unlike in acilis, where the customer has none.
        M_CLCARD c = DocBackMachine::kart(7, Json{{"ACCEPTEINV", 1}});
        FaturaFisDurumu d(c, 2, 1);
        // The start-up runs on the state alone, without a page, and both values are compared right
        // after it returns.
        d.baslat();
        QCOMPARE(d.secenekler["KAGIT_FATURA"], Json(kagit));
        QCOMPARE(d.kdvDahilGorunum, kdv);
    }

    // Every reload sums the lines' weights; a line whose item is not in the view adds nothing.
    void agirlikToplami()
    {
        // Each unit of the item weighs 0.5, so the lines give 2 × 0.5 + 4 × 0.5 = 3.0. The 7 units
        // of item 999 add nothing.
        QVERIFY(EditorMachine::urunVeFiyat(10, "ABC", 5, 10.0, 0.5));
        QVERIFY(EditorMachine::satirKoy(Json{{"AMOUNT", 2.0}}) > 0);
        QVERIFY(EditorMachine::satirKoy(Json{{"AMOUNT", 4.0}}) > 0);
        QVERIFY(EditorMachine::satirKoy(Json{{"STOCKREF", 999}, {"AMOUNT", 7.0}}) > 0);
        FaturaFisIslemleriPage *p = m.editor();
        QCOMPARE(p->durum()->toplamAgirlik, 3.0);
        // One more unit of the last line in DETAYLAR raises the sum by 0.5 to 3.5. A step on the
        // line of item 999 would have left it at 3.0.
        QCoro::waitFor(p->miktarArttirAzalt(true, p->durum()->toplamlar.DETAYLAR.back().toJson()));
        QCOMPARE(p->durum()->toplamAgirlik, 3.5);
    }

    // A search option changed in the editor holds for later searches.
    void aramaSecenekleriSaklanir()
    {
        // The guarded pointer turns null if the pop already destroys the page, and deleting null
        // does nothing, so the page goes exactly once either way.
        QPointer<FaturaFisIslemleriPage> p = m.editor();
        p->durum()->aramaParametreleri["MIKTAR_KATSAYI"] = true;
        m.nav->pop();
        delete p.data();
        // The options are read back from local storage until the change shows, as the write need
        // not be finished when the page is gone.
        QVERIFY(m.bekle([] {
            const auto s = QevLocalStorage().getAramaParametreleri();
            return s && QevAlan::bayrak(*s, "MIKTAR_KATSAYI") == true;
        }));
    }

    // The page table opens the editor with its five arguments.
    void sayfaTablosu()
    {
        const Json a{{"cari", DocBackMachine::kart(7).toJson()}, {"belgeTuru", 1}, {"yon", 2}, {"localBelgeId", 12}, {"erpRef", 99}};
        // The page is not pushed on a navigator here, so the test owns it and frees it at the end.
        std::unique_ptr<QWidget> w(QwSayfaTablosu::sayfa(QStringLiteral("FaturaFisIslemleriPage"), a));
        auto *p = qobject_cast<FaturaFisIslemleriPage *>(w.get());
        QVERIFY(p);
        QCOMPARE(p->durum()->belgeTuru, 1);
        QCOMPARE(p->durum()->yon, 2);
        QCOMPARE(p->durum()->localBelgeId, qint64(12));
        QCOMPARE(p->durum()->erpRef, std::optional<qint64>(99));
        // Kind 1 with direction 2 is a purchase order, hence code 2.
        QCOMPARE(p->durum()->trCodeGetir(), 2);
        // With the customer and the other arguments missing the table gives back no page at all.
        QVERIFY(!QwSayfaTablosu::sayfa(QStringLiteral("FaturaFisIslemleriPage"), Json{{"belgeTuru", 1}}));
    }
};

QEV_TEST_CLASS(EditorAcilisTest)
#include "editoracilistest.moc"
