// The working list of the dispatch screens: after each add (a new line, a scan raising
// its line, one raising a line stored before the list was read), each edit and each delete, the lines
// it holds and its totals are exactly those a whole new reading of the list gives, while
// lines of other customers and headers stored meanwhile stay out of it; and the painted
// area's row keys, which a reading of some lines makes again for those lines only, are
// those a new area makes of every line.
#include "sevkfixture.h"
#include "business/view/bllviewstokkarti.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkcalismaalani.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkcalismalistesi.h"
#include "qevtestregistry.h"

using namespace sevktest;

class SevkCalismaListesiTest : public QObject
{
    Q_OBJECT
    SevkMakinesi m;

    static Json urun(const char *kod)
    {
        const DbResult<Rows> r = BllViewStokKarti().stokAra(QString::fromLatin1(kod), StokAraEkKosul{}, 1, {});
        return r && r->size() == 1 ? r->front() : Json();
    }

    // The list against a whole reading of the same lines: same lines in the same order,
    // every field alike, the same totals.
    static void ayniMi(SevkCalismaListesi &l, size_t beklenen, const SevkCalismaAlani *alan = nullptr)
    {
        if (alan) {
            SevkCalismaAlani::Secenekler s;
            s.liste = &l;
            const SevkCalismaAlani taze(s);
            for (int i = 0; i < int(l.satirlar().size()); ++i)
                QCOMPARE(alan->satirAnahtari(i), taze.satirAnahtari(i));
        }
        FisDetayListeleArgs a;
        a.siparisID = l.siparisID();
        FaturaFisIslemleriBack back;
        const DbResult<LINE_DETAILS> tam = sonucu(back.detayListele(l.cari(), 8, std::move(a)));
        QVERIFY(tam);
        QCOMPARE(l.satirlar().size(), beklenen);
        QCOMPARE(l.satirlar().size(), tam->DETAYLAR.size());
        for (size_t i = 0; i < tam->DETAYLAR.size(); ++i)
            QCOMPARE(QString::fromStdString(l.satirlar()[i].toJson().dump()), QString::fromStdString(tam->DETAYLAR[i].toJson().dump()));
        QCOMPARE(QString::fromStdString(l.toplamlar().toJson().dump()), QString::fromStdString(tam->toJson().dump()));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        QVERIFY(EditorMachine::urunVeFiyat(10, "CAY", 50));
        QVERIFY(EditorMachine::urunVeFiyat(20, "KAHVE", 30.25));
        QVERIFY(EditorMachine::urunVeFiyat(30, "SUT", 7.1));
        QVERIFY(SevkMakinesi::personel(Json::object()));
    }
    void cleanup() { m.kapat(); }

    void everyChangeLeavesTheListAsAWholeReadingWould()
    {
        // Lines of another customer under the same header, and of the customer elsewhere.
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", 8}, {"STOCKREF", 10}}) > 0);
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -1}, {"CLIENTREF", 7}, {"STOCKREF", 20}}) > 0);
        const qint64 eski = DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", 7}, {"STOCKREF", 30},
                                                          {"AMOUNT", 2.0}, {"PRICE", 7.1}, {"DISCOUNT1", 10.0}});
        QVERIFY(eski > 0);
        // A service line (out of the subtotal) on a campaign (out of the user's discount)
        // at a VAT rate of its own: a group of its own in the totals.
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", 7}, {"STOCKREF", 40}, {"LINETYPE", 5},
                                              {"SITEID", 1}, {"VAT", 8.0}, {"AMOUNT", 3.0}, {"PRICE", 3.3}, {"DISCOUNT2", 5.0}}) > 0);
        auto back = std::make_shared<FaturaFisIslemleriBack>();
        SevkCalismaListesi l(back, DocBackMachine::kart(7), SevkCalismaListesi::Anahtar{-99, 8, std::nullopt});
        QSignalSpy degisti(&l, &SevkCalismaListesi::degisti);
        SevkCalismaAlani::Secenekler as;
        as.liste = &l;
        const SevkCalismaAlani alan(as);
        QVERIFY(runTask(l.listele()));
        ayniMi(l, 2, &alan);
        QCOMPARE(l.toplamlar().get("TOPLAM_KDV_GROUP").size(), size_t(2));

        auto ekle = [&](const char *kod, double adet) {
            DetayEkleArgs a;
            a.siparisID = -99;
            return runTask(l.ekle(nullptr, urun(kod), adet, 8, std::nullopt, 2, a));
        };
        QCOMPARE(ekle("CAY", 2), 1);
        ayniMi(l, 3, &alan);
        QCOMPARE(ekle("KAHVE", 3), 1);
        ayniMi(l, 4, &alan);
        // A second scan raises the line of its item: no new line.
        QCOMPARE(ekle("CAY", 1), 1);
        ayniMi(l, 4, &alan);
        QCOMPARE(QevAlan::ondalik(l.satirlar()[1].toJson(), "AMOUNT"), std::optional<double>(3.0));
        // The line a reading replaced is the room of the next one: a long run of scans keeps
        // no more than one.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(ekle("CAY", 1), 1);
        ayniMi(l, 4, &alan);
        QVERIFY2(l.bosSatirSayisi() <= 1, qPrintable(QString::number(l.bosSatirSayisi())));

        // A line of another customer stored meanwhile stays out.
        QVERIFY(DocBackMachine::satirKoy(Json{{"ORDFICHEREF", -99}, {"CLIENTREF", 8}, {"STOCKREF", 20}}) > 0);
        // The scan of an item the list held before it was read raises that line.
        QCOMPARE(ekle("SUT", 1), 1);
        ayniMi(l, 4, &alan);

        // An edit of the oldest line.
        Json satir = l.satirlar().back().toJson();
        QCOMPARE(QevAlan::tamSayi(satir, "PK_ID"), std::optional<qint64>(eski));
        satir["AMOUNT"] = 5.5;
        QVERIFY(runTask(l.guncelle(satir, 2, 8, FisDetayGuncelleArgs{})));
        ayniMi(l, 4, &alan);

        // Deletes: one of the list, then one that is not in it.
        runTask(l.sil(l.satirlar()[1].getInt("PK_ID").value_or(-1)));
        ayniMi(l, 3, &alan);
        runTask(l.sil(123456));
        ayniMi(l, 3, &alan);
        QVERIFY(degisti.size() >= 8);

        runTask(l.hepsiniSil());
        ayniMi(l, 0, &alan);
        QCOMPARE(SevkMakinesi::kontrolSatirlari(8).size(), size_t(2));
    }
};

QEV_TEST_CLASS(SevkCalismaListesiTest)
#include "sevkcalismalistesitest.moc"
