// The pages the point of sale opens over itself and what it does with their answers: the
// customer picker with the overdue-debt check and the price question, the card-account and
// payment-plan pickers, the split payment, the previous receipts, the line detail, the
// price history, the collection entry and the customer's reports; which of them hold the
// focus timer; and the customer panel on the screen (info, "cari_hesaba_aktar", a tap that
// asks, a swipe that does not).
#include "models/m_order_line.h"
#include "pages/belge_islemleri/perakende/perakendepage.h"
#include "posfixture.h"
#include "qevtestregistry.h"
#include "ui/qwmodellistesi.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace postest;

namespace {

const Json moKaya{{"LOGICALREF", 501}, {"CODE", "120.501"}, {"DEFINITION_", "Kaya Market"}, {"DISCRATE", 10.0},
                  {"ACCEPTEINV", 0}};

Json moHesap(qint64 ref, const char *ad)
{
    return Json{{"LOGICALREF", ref}, {"CARDTYPE", 1}, {"CODE", "POS." + std::to_string(ref)}, {"DEFINITION_", ad},
                {"SPECODE", "POS"}, {"BANKREF", 1}, {"CURRENCY", 160}, {"ACTIVE", 0}};
}

// Item 10 ("Çay 500 g") as the local item view has it, with a price of its own for no
// plan (80) and for plan 2 (70): what the re-pricing reads.
bool moFiyatliUrun()
{
    auto fiyat = [](qint64 ref, qint64 plan, double tutar) {
        return satirEkle("M_ITEM_PRICE_LIST", Json{{"LOGICALREF", ref}, {"CARDREF", 10}, {"PTYPE", 2}, {"ACTIVE", 0},
                                                  {"UOMREF", 5}, {"PAYPLANREF", plan}, {"PRICE", tutar},
                                                  {"CURRENCY", 160}, {"INCVAT", 0}, {"CLIENTCODE", ""},
                                                  {"CLSPECODE", ""}, {"UNITCONVERT", 0}, {"PRIORITY", 0}});
    };
    return satirEkle("M_ITEMS", Json{{"LOGICALREF", 10}, {"CODE", "CAY.500"}, {"NAME", "Çay 500 g"}, {"UNITSETREF", 3},
                                     {"CIKIS", 0.0}, {"VAT", 20.0}}) &&
           satirEkle("M_ITEM_UNIT", Json{{"LOGICALREF", 1005}, {"ITEMREF", 10}, {"UNITLINEREF", 5}, {"CONVFACT1", 1},
                                         {"CONVFACT2", 1}}) &&
           satirEkle("M_UNITSETL", Json{{"LOGICALREF", 5}, {"CODE", "AD"}, {"NAME", "ADET"}, {"MAINUNIT", 1}}) &&
           fiyat(1, 0, 80.0) && fiyat(2, 2, 70.0);
}

double moSayi(const Json &s, const char *alan) { return QevAlan::ondalikMetinDahil(s, alan).value_or(-1); }

} // namespace

class PerakendeModallarTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;

    PerakendePage *sayfaAc() { return m.sayfaAc(); }
    // The sale's customer made another one, as the held sales' drawer does.
    static void baskaCari(PerakendeDurumu *d)
    {
        Json satis = d->mevcutAraSatis();
        satis["CARI_ID"] = 501;
        QVERIFY(satirEkle("M_ARASATIS", satis));
        calistir(d->araSatisSec(satis));
        QVERIFY(!d->onTanimliCariSecili());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = 1;
        QVERIFY(PosMakinesi::cari(501, "Kaya Market", Json{{"DISCRATE", 10.0}}));
        QVERIFY(satirEkle("M_BANK_ACC", moHesap(11, "Ziraat POS Hesabı")));
        QVERIFY(satirEkle("M_BANK_ACC", moHesap(12, "İş Bankası POS Hesabı")));
        BllCariKart::setMusteriListeSayfasiKurucu([](int) -> QObject * { return new QWidget; });
    }
    void cleanup()
    {
        BllCariKart::setMusteriListeSayfasiKurucu({});
        Static::ayarlarJsonSistem().erase("VADE_KONTROL_DURUMU");
        m.kapat();
    }

    // F3: closed, refused by the overdue-debt check, taken with the old prices, taken and
    // re-priced.
    void cariSecimi_data()
    {
        QTest::addColumn<Json>("secilen");  // the picker's answer (null: closed)
        QTest::addColumn<bool>("vadeCevabi"); // the overdue-debt question's answer
        QTest::addColumn<bool>("fiyatCevabi");
        QTest::addColumn<qint64>("cari");   // the sale's customer after it
        QTest::addColumn<double>("iskonto3");
        Json borclu = moKaya;
        borclu["LOGICALREF"] = 502;
        QTest::newRow("closed") << Json() << true << true << qint64(506) << 0.0;
        QTest::newRow("refused by the overdue debt") << borclu << false << true << qint64(506) << 0.0;
        QTest::newRow("taken, old prices") << moKaya << true << false << qint64(501) << 0.0;
        QTest::newRow("taken, re-priced") << moKaya << true << true << qint64(501) << 10.0;
    }
    void cariSecimi()
    {
        QFETCH(Json, secilen);
        QFETCH(bool, vadeCevabi);
        QFETCH(bool, fiyatCevabi);
        QFETCH(qint64, cari);
        QFETCH(double, iskonto3);
        Static::ayarlarJsonSistem()["VADE_KONTROL_DURUMU"] = true;
        QVERIFY(PosMakinesi::cari(502, "Borçlu Market",
                                  Json{{"ENESKIBORC", "2020-01-01T00:00:00.000"}, {"PAYTOTAL", 500.0}, {"DUEDATECOUNT", 0},
                                       {"DUEDATELIMIT", 0.0}, {"DUEDATECONTROL2", 1}, {"DUEDATETRACK", 1}}));
        QVERIFY(moFiyatliUrun());
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        const qint64 satis = d->araSatisId();
        m.dialogs->temizle();
        m.dialogs->cevapla(secilen);
        if (QevAlan::tamSayi(secilen, "LOGICALREF") == 502)
            m.dialogs->cevapla(vadeCevabi);
        m.dialogs->cevapla(fiyatCevabi);
        QVERIFY(d->tusBasildi(Qt::Key_F3));
        QTRY_COMPARE(d->seciliCari().getInt("LOGICALREF").value_or(-1), cari);
        QTest::qWait(50);
        QCOMPARE(m.cagrilar("page").size(), size_t(1));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("QWidget"));
        QVERIFY(d->odakZamanlayicisi());

        const Rows satislar = araSatislar();
        QCOMPARE(satislar.size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(satislar[0], "PK_ID"), satis);
        QCOMPARE(QevAlan::tamSayi(satislar[0], "CARI_ID").value_or(-1), cari);
        const bool alindi = cari == 501;
        QCOMPARE(alertMetinleri(m.cagrilar("alert")).contains(Static::getLangData("birim_fiyat_guncellenecektir")), alindi);
        // The lines stay under the cash-sale customer whoever buys.
        const Rows s = satirlar();
        QCOMPARE(s.size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(s[0], "CLIENTREF"), 506);
        QCOMPARE(moSayi(s[0], "DISCOUNT3"), iskonto3);
        QCOMPARE(moSayi(s[0], "PRICE") != 50.0, alindi && fiyatCevabi);
    }

    // F5: the plan chosen or not, the price question asked either way.
    void odemePlani_data()
    {
        QTest::addColumn<bool>("sabitVar");
        QTest::addColumn<Json>("secilen");
        QTest::addColumn<bool>("fiyatCevabi");
        QTest::addColumn<Json>("plan");
        QTest::addColumn<double>("fiyat");
        const Json otuz{{"LOGICALREF", 2}, {"DEFINITION_", "30 Gün Vade"}};
        const Json yok{{"LOGICALREF", -1}, {"DEFINITION_", "ödeme Planı"}};
        // Plan 2's list price is without VAT: 70 and 20 % VAT.
        QTest::newRow("chosen, re-priced") << true << otuz << true << otuz << 84.0;
        QTest::newRow("chosen, old prices") << true << otuz << false << otuz << 50.0;
        QTest::newRow("closed: no plan, still asked") << true << Json() << false << yok << 50.0;
        QTest::newRow("no plans stored: an empty picker") << false << Json() << false << yok << 50.0;
    }
    void odemePlani()
    {
        QFETCH(bool, sabitVar);
        QFETCH(Json, secilen);
        QFETCH(bool, fiyatCevabi);
        QFETCH(Json, plan);
        QFETCH(double, fiyat);
        if (sabitVar)
            QVERIFY(satirEkle("M_SABIT", Json{{"TYPE", 1}, {"CODE", "ODEME_PLANLARI"},
                                              {"JSON_OBJECT", Json::array({Json{{"LOGICALREF", 2},
                                                                                {"DEFINITION_", "30 Gün Vade"}}})
                                                                  .dump()}}));
        QVERIFY(moFiyatliUrun());
        PerakendeDurumu *d = m.baslat();
        QCOMPARE(d->odemePlani()["DEFINITION_"], Json("Ödeme Planı"));
        QCOMPARE(d->sabitler().odemePlanlari.has_value(), sabitVar);
        m.okut(QStringLiteral("CAY.500"));
        m.dialogs->temizle();
        m.dialogs->cevapla(secilen);
        m.dialogs->cevapla(fiyatCevabi);
        QVERIFY(d->tusBasildi(Qt::Key_F5));
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QTest::qWait(50);
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("OdemePlanListesiPage"));
        QCOMPARE(m.cagrilar("alert")[0].metin, Static::getLangData("birim_fiyat_guncellenecektir"));
        QCOMPARE(d->odemePlani(), plan);
        QTRY_COMPARE(moSayi(satirlar()[0], "PRICE"), fiyat);
    }

    // F2 with two card accounts: the picker; a chosen account's sale is stored with a card
    // collection, a closed picker stores nothing.
    void kartHesabiSecimi_data()
    {
        QTest::addColumn<Json>("secilen");
        QTest::newRow("chosen") << moHesap(12, "İş Bankası POS Hesabı");
        QTest::newRow("closed") << Json();
    }
    void kartHesabiSecimi()
    {
        QFETCH(Json, secilen);
        PerakendeDurumu *d = m.baslat();
        QCOMPARE(d->kartHesaplari().size(), size_t(2));
        m.okut(QStringLiteral("CAY.500"));
        m.dialogs->temizle();
        m.dialogs->cevapla(secilen);
        QVERIFY(d->tusBasildi(Qt::Key_F2));
        QTRY_COMPARE(m.cagrilar("page").size(), size_t(1));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("BankaHesapListesiPage"));
        if (secilen.is_null()) {
            QTest::qWait(100);
            QVERIFY(fisler().empty());
            QVERIFY(d->odakZamanlayicisi());
            return;
        }
        QTRY_COMPARE(fisler().size(), size_t(1));
        QTRY_COMPARE(tahsilatlar().size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(tahsilatlar()[0], "BANKACC_REF"), 12);
    }

    // F4: the split payment's list is saved as it came; a closed page saves nothing; the
    // lines are re-listed either way.
    void detayliOdeme_data()
    {
        QTest::addColumn<bool>("liste");
        QTest::newRow("payments returned") << true;
        QTest::newRow("closed") << false;
    }
    void detayliOdeme()
    {
        QFETCH(bool, liste);
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        m.okut(QStringLiteral("CAY.500"));
        const double toplam = d->satirToplamlari().tutar("GENEL_TOPLAM");
        // A discount an earlier opening left: the page clears it as it opens, and the
        // point of sale shows the lines as the page left them.
        QVERIFY(QevSqlite::exec("UPDATE M_ORDER_LINE SET DISCOUNT3 = 10"));
        m.dialogs->temizle();
        if (liste)
            m.dialogs->cevapla(Json::array(
                {Json{{"ISLEM_TIPI", 1}, {"TAHSILAT_ODEME_TIP", 1}, {"BANKA_HESAP", Json::object()}, {"VERILEN_TUTAR", 30.0},
                      {"KASA_ID", 2}},
                 Json{{"ISLEM_TIPI", 4}, {"TAHSILAT_ODEME_TIP", 1}, {"BANKA_HESAP", moHesap(11, "Ziraat POS Hesabı")},
                      {"VERILEN_TUTAR", toplam - 30.0}, {"KASA_ID", nullptr}}}));
        QSignalSpy yeniden(d, &PerakendeDurumu::satirlarDegisti);
        QVERIFY(d->tusBasildi(Qt::Key_F4));
        QTRY_VERIFY(yeniden.count() > 0);
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("DetayliOdemePage"));
        QVERIFY(d->odakZamanlayicisi());
        if (!liste) {
            QTest::qWait(100);
            QVERIFY(fisler().empty());
            QCOMPARE(d->satirToplamlari().tutar("GENEL_TOPLAM"), toplam);
            return;
        }
        QTRY_COMPARE(fisler().size(), size_t(1));
        QTRY_COMPARE(tahsilatlar().size(), size_t(2));
        const Rows t = tahsilatlar();
        QCOMPARE(moSayi(t[0], "TOTAL"), 30.0);
        QCOMPARE(QevAlan::tamSayi(t[1], "BANKACC_REF"), 11);
    }

    // A tapped line's detail: an edited line is stored and the lines re-listed; closed, the
    // line stays as it was.
    void kalemDetayi_data()
    {
        QTest::addColumn<bool>("duzenlendi");
        QTest::newRow("confirmed") << true;
        QTest::newRow("closed") << false;
    }
    void kalemDetayi()
    {
        QFETCH(bool, duzenlendi);
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        Json satir = satirlar()[0];
        satir["AMOUNT"] = 3.0;
        m.dialogs->temizle();
        m.dialogs->cevapla(duzenlendi ? satir : Json());
        calistir(d->kalemDetayModal(d->satirToplamlari().DETAYLAR.front()));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("FaturaFisKalemDetayPage"));
        QCOMPARE(moSayi(satirlar()[0], "AMOUNT"), duzenlendi ? 3.0 : 1.0);
        QCOMPARE(d->satirToplamlari().DETAYLAR.front().getReal("AMOUNT").value_or(0), duzenlendi ? 3.0 : 1.0);
        QVERIFY(d->odakZamanlayicisi());
    }

    // Which pages hold the focus timer while they stand open: the input pages stop it and
    // start it again after; the reports and the price history leave it running. While the
    // collection entry stands open nothing gives the search field the focus.
    void odakKurali_data()
    {
        QTest::addColumn<int>("islem");
        QTest::addColumn<QString>("sayfa");
        QTest::addColumn<bool>("tutulur");
        QTest::newRow("customer picker") << 3 << "QWidget" << true;
        QTest::newRow("split payment") << 4 << "DetayliOdemePage" << true;
        QTest::newRow("payment plans") << 5 << "OdemePlanListesiPage" << true;
        QTest::newRow("previous receipts") << 7 << "BelgeDetayPage" << true;
        QTest::newRow("collection entry") << 20 << "MusteriTahsilatOdemePage" << true;
        QTest::newRow("customer reports") << 21 << "MusteriAnaRaporlarPage" << false;
        QTest::newRow("price history") << 22 << "StokFiyatListesiPage" << false;
    }
    void odakKurali()
    {
        QFETCH(int, islem);
        QFETCH(QString, sayfa);
        QFETCH(bool, tutulur);
        PerakendeDurumu *d = m.baslat();
        m.okut(QStringLiteral("CAY.500"));
        baskaCari(d);
        QTimer *once = d->odakZamanlayicisi();
        QVERIFY(once);
        QSignalSpy odak(d, &PerakendeDurumu::odaklan);
        bool acikkenZamanlayici = false, acikkenOdak = false, goruldu = false;
        m.dialogs->temizle();
        m.dialogs->sayfaAcilinca([&](const QevTestDialogService::Cagri &c) {
            if (c.baslik != sayfa)
                return;
            goruldu = true;
            // A scan ending meanwhile asks for the timer again.
            if (islem == 20)
                d->focusTimerAc();
            acikkenZamanlayici = d->odakZamanlayicisi() != nullptr;
            acikkenOdak = odak.count() > 0;
        });
        switch (islem) {
        case 20:
            calistir(d->tahsilatModal());
            break;
        case 21:
            calistir(d->cariRaporlari());
            break;
        case 22:
            calistir(d->fiyatGecmisi(d->satirToplamlari().DETAYLAR.front()));
            break;
        default:
            QVERIFY(d->tusBasildi(islem == 3 ? Qt::Key_F3 : islem == 4 ? Qt::Key_F4 : islem == 5 ? Qt::Key_F5 : Qt::Key_F7));
            break;
        }
        QTRY_VERIFY(goruldu);
        QTest::qWait(50);
        m.dialogs->sayfaAcilinca({});
        QCOMPARE(acikkenZamanlayici, !tutulur);
        if (islem == 20)
            QVERIFY(!acikkenOdak);
        QVERIFY(d->odakZamanlayicisi());
        QCOMPARE(d->odakZamanlayicisi() == once, !tutulur);
        QVERIFY(!d->tahsilatAcik());
    }

    // "İncele": the item's detail pushed when the item is in the local item view.
    void urunDetayi()
    {
        QVERIFY(moFiyatliUrun());
        PerakendePage *p = sayfaAc();
        QVERIFY(p);
        calistir(p->durum()->urunDetay(99));
        QVERIFY(!m.o.nav->findChild<QWidget *>(QStringLiteral("StokDetayPage")));
        QevGorev::baslat(p->durum()->urunDetay(10));
        QTRY_VERIFY(m.o.nav->findChild<QWidget *>(QStringLiteral("StokDetayPage")));
    }

    // The panel: only for another customer; info opens the reports; a tap asks before it
    // clears; a swipe clears at once; "cari_hesaba_aktar" asks, then stores the sale on the
    // customer's account (no collection).
    void cariPaneli()
    {
        PerakendePage *p = sayfaAc();
        QVERIFY(p);
        PerakendeDurumu *d = p->durum();
        QVERIFY(!p->cariPaneli()->isVisible());
        PosMakinesi::okut(p->durum(), QStringLiteral("CAY.500"));
        baskaCari(d);
        QTRY_VERIFY(p->cariPaneli()->isVisible());
        QCOMPARE(p->cariEtiketi()->text(), QStringLiteral("Kaya Market"));
        QCOMPARE(p->toplamKarti()->height(), 120);

        m.dialogs->temizle();
        QTest::mouseClick(p->cariPaneli()->findChild<QToolButton *>(QStringLiteral("cariBilgi")), Qt::LeftButton);
        QTRY_COMPARE(m.cagrilar("page").size(), size_t(1));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("MusteriAnaRaporlarPage"));

        // A tap asks; no keeps the customer, yes clears it.
        m.dialogs->temizle();
        m.dialogs->cevapla(false);
        QTest::mouseClick(p->cariEtiketi(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(m.cagrilar("alert")[0].metin, Static::getLangData("cari_temizlenecektir"));
        QTest::qWait(50);
        QVERIFY(!d->onTanimliCariSecili());
        m.dialogs->cevapla(true);
        QTest::mouseClick(p->cariEtiketi(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(d->onTanimliCariSecili());
        QTRY_VERIFY(!p->cariPaneli()->isVisible());
        QCOMPARE(QevAlan::tamSayi(araSatislar()[0], "CARI_ID"), 506);

        // A swipe clears without a question.
        baskaCari(d);
        QTRY_VERIFY(p->cariPaneli()->isVisible());
        m.dialogs->temizle();
        QTest::mousePress(p->cariEtiketi(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(p->cariEtiketi(), Qt::LeftButton, {}, QPoint(5 + p->cariPaneli()->width() / 2, 5));
        QTRY_VERIFY(d->onTanimliCariSecili());
        QVERIFY(m.cagrilar("alert").empty());

        // "cari_hesaba_aktar": no stores nothing, yes stores the sale without a collection.
        baskaCari(d);
        QTRY_VERIFY(p->cariHesabaAktarDugmesi()->isVisible());
        m.dialogs->temizle();
        m.dialogs->cevapla(false);
        QTest::mouseClick(p->cariHesabaAktarDugmesi(), Qt::LeftButton);
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(m.cagrilar("alert")[0].metin, Static::getLangData("cari_hesaba_aktar"));
        QTest::qWait(50);
        QVERIFY(fisler().empty());
        m.dialogs->cevapla(true);
        QTest::mouseClick(p->cariHesabaAktarDugmesi(), Qt::LeftButton);
        QTRY_COMPARE(fisler().size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(fisler()[0], "CLIENTREF"), 501);
        QVERIFY(tahsilatlar().empty());
    }

    // The screen's controls reach their pages: a tapped line, its "fiyatlar" and
    // "İncele", the money icon, F7.
    void ekranKontrolleri()
    {
        QVERIFY(moFiyatliUrun());
        PerakendePage *p = sayfaAc();
        QVERIFY(p);
        PosMakinesi::okut(p->durum(), QStringLiteral("CAY.500"));
        baskaCari(p->durum());
        QTRY_COMPARE(p->satirListesi()->satirSayisi(), 1);
        m.dialogs->temizle();
        QTest::mouseClick(p->satirListesi()->viewport(), Qt::LeftButton, {}, p->satirListesi()->satirAlani(0).center());
        QTRY_COMPARE(m.cagrilar("page").size(), size_t(1));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("FaturaFisKalemDetayPage"));

        QwModelListesi *l = p->satirListesi();
        l->ac(0, QwModelListesi::Taraf::Bas);
        QCOMPARE(l->acikEylemler().size(), 2);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->eylemAlani(0).center());
        QTRY_COMPARE(m.cagrilar("page").size(), size_t(2));
        QCOMPARE(m.cagrilar("page")[1].baslik, QStringLiteral("StokFiyatListesiPage"));
        l->ac(0, QwModelListesi::Taraf::Bas);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->eylemAlani(1).center());
        QTRY_VERIFY(m.o.nav->findChild<QWidget *>(QStringLiteral("StokDetayPage")));
        m.o.nav->pop(Json());
        QTRY_VERIFY(!m.o.nav->findChild<QWidget *>(QStringLiteral("StokDetayPage")));

        QTest::mouseClick(p->findChild<QToolButton *>(QStringLiteral("tahsilat")), Qt::LeftButton);
        QTRY_COMPARE(m.cagrilar("page").size(), size_t(3));
        QCOMPARE(m.cagrilar("page")[2].baslik, QStringLiteral("MusteriTahsilatOdemePage"));
        QTest::keyClick(p->aramaAlani(), Qt::Key_F7);
        QTRY_COMPARE(m.cagrilar("page").size(), size_t(4));
        QCOMPARE(m.cagrilar("page")[3].baslik, QStringLiteral("BelgeDetayPage"));
    }
};

QEV_TEST_CLASS(PerakendeModallarTest)
#include "perakendemodallartest.moc"
