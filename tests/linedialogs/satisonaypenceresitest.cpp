/*
 * A price row is written to the local database, the window is opened on one product, and the tests
 * type and click in it as a user would. They then compare the Json it returns, its header labels
 * and the state of its fields. Rights, settings and price rows are put in place before ac opens
 * the window, because the window is built from them. Each test runs on a fresh machine, but the
 * table of page factories is static and has to be tidied by hand.
 */
#include "classes/baserepository.h"
#include "basma.h"
#include "linedialogsfixture.h"
#include "ui/qwsayfatablosu.h"
#include "pages/fatura_fis/satisonaypenceresipage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

using namespace satirpencere;

namespace {

const Json kUrun{{"NAME", "Rize Çayı"}, {"LOGICALREF", 1001}, {"UNITLINEREF", 11}, {"UNITLINE_NAME", "Adet"}, {"VAT", 20.0}};

// Stores the one list price of kUrun: CARDREF 1001 and UOMREF 11 repeat the product's LOGICALREF
// and UNITLINEREF. CURRENCY 1 is the dollar of the fixture's currency list, which is why the
// header shows "$". The result tells whether the row was written, and callers verify it before
// they open the window.
bool fiyatSatiri(double fiyat, int kdvDahil = 0)
{
    return bool(BaseRepository("M_ITEM_PRICE_LIST")
                    .insertOrUpdate(Json{{"LOGICALREF", 501}, {"CARDREF", 1001}, {"PTYPE", 2}, {"ACTIVE", 0},
                                         {"UOMREF", 11}, {"PRICE", fiyat}, {"CURRENCY", 1}, {"INCVAT", kdvDahil},
                                         {"UNITCONVERT", 0}, {"CLIENTCODE", ""}, {"CLSPECODE", ""}, {"PRIORITY", 0}}));
}

} // namespace

// The quantity and price window: the price it asks for and shows, what confirming returns,
// the percentage rule and the rights.
class SatisOnayPenceresiTest : public QObject
{
    Q_OBJECT
    Makine m;
    std::unique_ptr<QevTestDialogService> dialogs;

    // Opens the window and gives its price time to arrive. The signal is waited for only if the
    // price is not there yet, since one sent earlier would not come again. The outcome of the wait
    // is not checked here: after 3 seconds the page is returned as it is, and the test's own
    // comparisons show what is lacking.
    SatisOnayPenceresiPage *ac(int belgeTuru, std::optional<M_CLCARD> cari = std::nullopt)
    {
        auto *p = new SatisOnayPenceresiPage(kUrun, std::move(cari), belgeTuru);
        m.goster(p);
        if (!p->fiyatHazir()) {
            QSignalSpy geldi(p, &SatisOnayPenceresiPage::fiyatGeldi);
            geldi.wait(3000);
        }
        return p;
    }
    static QwInputField *alan(QWidget *p, const char *ad) { return p->findChild<QwInputField *>(ad); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        dialogs = std::make_unique<QevTestDialogService>();
    }
    void cleanup()
    {
        dialogs.reset();
        m.kapat();
        // The factory table outlives the machine. A factory left in it would hold a reference to a
        // local of a finished test and would also reach fiyatSeciciYoksaButonGizli, which counts
        // on there being none. Erasing a key that is not there does nothing.
        QwSayfaTablosu::kurucular().erase(QStringLiteral("StokLocalFiyatlar"));
    }

    void hemenOnaylamaTamSonuc()
    {
        QVERIFY(fiyatSatiri(42.5));
        SatisOnayPenceresiPage *p = ac(2);
        QVERIFY(p->fiyatHazir());
        // "1.0" selected, with the focus.
        QwInputField *miktar = alan(p, "miktar");
        QCOMPARE(miktar->text(), QStringLiteral("1.0"));
        QTRY_VERIFY(miktar->lineEdit()->hasFocus());
        QCOMPARE(miktar->lineEdit()->selectedText(), QStringLiteral("1.0"));
        // Connected before the click, so that the result sent on closing is not missed.
        auto kapandi = sonuclar(p);
        QTest::mouseClick(p->findChild<QToolButton *>("onayButonu"), Qt::LeftButton);
        QCOMPARE(kapandi->size(), size_t(1));
        const Json &s = (*kapandi)[0];
        QStringList anahtarlar;
        for (const auto &kv : s.items())
            anahtarlar << toQString(kv.key());
        // The order counts as well as the names. The expected list is not alphabetical, so the
        // result has to keep its keys in the order they were inserted.
        QCOMPARE(anahtarlar, (QStringList{"ekle", "miktar", "fiyatObje", "iskonto1", "iskonto2", "iskonto3", "kdv", "aciklama"}));
        QCOMPARE(s["ekle"], true);
        QCOMPARE(s["miktar"].get<double>(), 1.0);
        QCOMPARE(s["fiyatObje"]["LOGICALREF"], 501);
        QCOMPARE(s["fiyatObje"]["PRICE"].get<double>(), 42.5);
        for (const char *k : {"iskonto1", "iskonto2", "iskonto3"})
            QCOMPARE(s[k].get<double>(), 0.0);
        QCOMPARE(s["kdv"].get<double>(), 20.0);
        QCOMPARE(s["aciklama"], "");
        // The header: the currency's symbol, the price and the unit.
        QCOMPARE(p->findChild<QLabel *>("baslikFiyat")->text(), QStringLiteral("$ 42,50"));
        QCOMPARE(p->findChild<QLabel *>("baslikBirim")->text(), QStringLiteral("/ Adet (Kdv hariç)"));
    }

    // With no price row the price is 0 and the kind of document decides the VAT mode: an order (1)
    // starts with VAT included, an invoice (2) without it.
    void fiyatSatiriYoksa_data()
    {
        QTest::addColumn<int>("belgeTuru");
        QTest::addColumn<QString>("birim");
        QTest::addColumn<int>("kdvDahil");
        QTest::newRow("order") << 1 << "/ Adet (Kdv dahil)" << 1;
        QTest::newRow("invoice") << 2 << "/ Adet (Kdv hariç)" << 0;
    }
    void fiyatSatiriYoksa()
    {
        QFETCH(int, belgeTuru);
        QFETCH(QString, birim);
        QFETCH(int, kdvDahil);
        SatisOnayPenceresiPage *p = ac(belgeTuru);
        QCOMPARE(p->findChild<QLabel *>("baslikBirim")->text(), birim);
        QCOMPARE(p->fiyatSatiri().getInt("INCVAT"), std::optional<qint64>(kdvDahil));
        QCOMPARE(p->sonuc()["fiyatObje"]["PRICE"].get<double>(), 0.0);
        // Only the order has the switch. Turning it off has to reach three places at once: INCVAT
        // in the price row, the unit label in the header and the switch's own text.
        if (belgeTuru == 1) {
            auto *anahtar = p->findChild<QCheckBox *>("kdvDahil");
            QVERIFY(anahtar && anahtar->isChecked());
            QCOMPARE(anahtar->text(), QStringLiteral("Dahil"));
            QCOMPARE(Basma::bas(anahtar), QString());
            QCOMPARE(p->fiyatSatiri().getInt("INCVAT"), std::optional<qint64>(0));
            QCOMPARE(p->findChild<QLabel *>("baslikBirim")->text(), QStringLiteral("/ Adet (Kdv hariç)"));
            QCOMPARE(anahtar->text(), QStringLiteral("Hariç"));
        } else {
            QVERIFY(!p->findChild<QCheckBox *>("kdvDahil"));
        }
    }

    // The list price is 50 in each row. Without the percentage rule the typed number becomes the
    // price, and text that is no number gives 0. With the rule a lower price turns into a first
    // discount while the price stays 50: 35 gives (50 - 35) / 50 = 30 percent, and 20*2 is worked
    // out to 40, giving 20 percent. At 60 there is nothing to discount, so 60 becomes the price.
    void birimFiyatYazilinca_data()
    {
        QTest::addColumn<bool>("yuzde");
        QTest::addColumn<QString>("metin");
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("iskonto1");
        QTest::newRow("plain: an expression is no number") << false << "2*10" << 0.0 << 0.0;
        QTest::newRow("plain: emptied") << false << "" << 0.0 << 0.0;
        QTest::newRow("plain: a comma") << false << "35,5" << 35.5 << 0.0;
        QTest::newRow("percentage: below the list price") << true << "35" << 50.0 << 30.0;
        QTest::newRow("percentage: an expression below it") << true << "20*2" << 50.0 << 20.0;
        QTest::newRow("percentage: above it") << true << "60" << 60.0 << 0.0;
    }
    void birimFiyatYazilinca()
    {
        QFETCH(bool, yuzde);
        QFETCH(QString, metin);
        QFETCH(double, fiyat);
        QFETCH(double, iskonto1);
        // Written in each row, true or false, so that no row depends on the value an earlier one
        // left in this shared setting.
        Static::ayarlarJsonSistem()["FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT"] = yuzde;
        QVERIFY(fiyatSatiri(50.0));
        SatisOnayPenceresiPage *p = ac(2);
        QCOMPARE(p->listeFiyati(), 50.0);
        yaz(alan(p, "birimFiyat"), metin);
        const Json s = p->sonuc();
        QCOMPARE(s["fiyatObje"]["PRICE"].get<double>(), fiyat);
        QCOMPARE(s["iskonto1"].get<double>(), iskonto1);
        // The discount worked out from the price has to appear in its field too, for instance as
        // "30,00", and not only in the result.
        QCOMPARE(alan(p, "iskonto1")->text(), SatirPenceresiMetni(iskonto1));
    }

    void alanlarVeSonuc()
    {
        QVERIFY(fiyatSatiri(10.0));
        // The VAT field is built only for a user with this right, even for a manager, so the right
        // is set before the window opens. Without it there would be no field to type 10 into.
        QVERIFY(Makine::kullanici(1, Json{{"BELGE_YETKI", {{"KDV_ORANI_DEGISTIRME", 1}}}}));
        SatisOnayPenceresiPage *p = ac(1);
        yaz(alan(p, "miktar"), QStringLiteral("2,5"));
        yaz(alan(p, "iskonto2"), QStringLiteral("5"));
        // Text that is no number counts as 0 and does not keep the other fields from being read.
        yaz(alan(p, "iskonto3"), QStringLiteral("x"));
        yaz(alan(p, "kdv"), QStringLiteral("10"));
        yaz(alan(p, "aciklama"), QStringLiteral("acil"));
        const Json s = p->sonuc();
        QCOMPARE(s["miktar"].get<double>(), 2.5);
        QCOMPARE(s["iskonto2"].get<double>(), 5.0);
        QCOMPARE(s["iskonto3"].get<double>(), 0.0);
        QCOMPARE(s["kdv"].get<double>(), 10.0);
        QCOMPARE(s["aciklama"], "acil");
    }

    // The same order permissions are tried on three kinds of document: they open the price and the
    // first discount on kind 1, but not on 2 or 99. A manager needs no permissions for those two
    // fields, while the VAT field follows its own right for both types of user.
    void haklar_data()
    {
        QTest::addColumn<int>("yetkiTuru");
        QTest::addColumn<int>("belgeTuru");
        QTest::addColumn<Json>("izinler");
        QTest::addColumn<bool>("fiyatEtkin");
        QTest::addColumn<bool>("iskontoEtkin");
        QTest::addColumn<bool>("kdvVar");
        const Json siparis{{"BELGE_YETKI", {{"SIPARIS_FIYAT_DEGISTIR", 1}, {"SIPARIS_INDIRIM1", 1}}}};
        QTest::newRow("manager") << 1 << 1 << Json::object() << true << true << false;
        QTest::newRow("own rights on an order") << 3 << 1 << siparis << true << true << false;
        QTest::newRow("own rights, kind 99") << 3 << 99 << siparis << false << false << false;
        QTest::newRow("no rights on an invoice") << 3 << 2 << siparis << false << false << false;
        QTest::newRow("VAT right") << 3 << 2 << Json{{"BELGE_YETKI", {{"KDV_ORANI_DEGISTIRME", 1}}}} << false << false
                                   << true;
    }
    void haklar()
    {
        QFETCH(int, yetkiTuru);
        QFETCH(int, belgeTuru);
        QFETCH(Json, izinler);
        QFETCH(bool, fiyatEtkin);
        QFETCH(bool, iskontoEtkin);
        QFETCH(bool, kdvVar);
        QVERIFY(Makine::kullanici(yetkiTuru, izinler));
        SatisOnayPenceresiPage *p = ac(belgeTuru);
        QCOMPARE(alan(p, "birimFiyat")->lineEdit()->isEnabled(), fiyatEtkin);
        QCOMPARE(alan(p, "iskonto1")->lineEdit()->isEnabled(), iskontoEtkin);
        // The right to the first discount must not open the second one: of the users tried here,
        // only the manager may have it enabled.
        QVERIFY(!alan(p, "iskonto2")->lineEdit()->isEnabled() || yetkiTuru == 1);
        // Without the right the VAT field is absent, not just disabled.
        QCOMPARE(alan(p, "kdv") != nullptr, kdvVar);
    }

    // A price picked in the other price list replaces the whole price row, not just the number.
    // The currency and the VAT mode come with it, and the header follows.
    void digerFiyatlarSecilenFiyatiTasir()
    {
        QVERIFY(fiyatSatiri(50.0));
        Json argumanlar;
        // An empty widget stands in for the price list and records the arguments it was built
        // with. They are held by reference to a local, so the factory may run only while this slot
        // does.
        QwSayfaTablosu::kurucular()[QStringLiteral("StokLocalFiyatlar")] = [&argumanlar](const Json &a) -> QWidget * {
            argumanlar = a;
            return new QWidget;
        };
        SatisOnayPenceresiPage *p = ac(2, M_CLCARD::fromJson(Json{{"LOGICALREF", 9}, {"CODE", "C9"}}).value());
        auto *buton = p->findChild<QToolButton *>("digerFiyatlarButonu");
        QVERIFY(buton && !buton->isHidden());
        // The answer is prepared before the click that opens the dialog. Currency 20 is the euro,
        // which is inactive in the fixture's list, yet its symbol must still be found for the
        // header.
        dialogs->cevapla(Json{{"LOGICALREF", 777}, {"PRICE", 12.0}, {"CURRENCY", 20}, {"INCVAT", 1}});
        QTest::mouseClick(buton, Qt::LeftButton);
        QTRY_COMPARE(p->fiyatSatiri().getInt("LOGICALREF"), std::optional<qint64>(777));
        QCOMPARE(argumanlar["stokRef"], 1001);
        QCOMPARE(argumanlar["birimRef"], 11);
        QCOMPARE(argumanlar["cari"]["LOGICALREF"], 9);
        const Json s = p->sonuc();
        QCOMPARE(s["fiyatObje"]["PRICE"].get<double>(), 12.0);
        QCOMPARE(s["fiyatObje"]["CURRENCY"], 20);
        // The picked price is also the new list price, the base from which a percentage discount
        // is counted.
        QCOMPARE(p->listeFiyati(), 12.0);
        QCOMPARE(p->findChild<QLabel *>("baslikFiyat")->text(), QStringLiteral("€ 12,00"));
        QCOMPARE(p->findChild<QLabel *>("baslikBirim")->text(), QStringLiteral("/ Adet (Kdv dahil)"));
    }

    void fiyatSeciciYoksaButonGizli()
    {
        SatisOnayPenceresiPage *p = ac(2);
        QVERIFY(p->findChild<QToolButton *>("digerFiyatlarButonu")->isHidden());
    }

private:
    // Gives two decimals and a comma whatever the system locale, so 30 becomes "30,00".
    static QString SatirPenceresiMetni(double d) { return QString::number(d, 'f', 2).replace('.', ','); }
};
QEV_TEST_CLASS(SatisOnayPenceresiTest)
#include "satisonaypenceresitest.moc"
