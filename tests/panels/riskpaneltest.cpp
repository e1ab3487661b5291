/*
 * Drives the customer risk panel against a server double and reads back its labels and the
 * requests it sent. The right and the reply have to be in place before the panel is shown, because
 * it loads by itself and only once. Rows are looked up by object names that equal the report's
 * field names. The test for the 360 card also changes a shared table of page makers, which cleanup
 * puts back.
 */
#include "ui/qwsayfatablosu.h"
#include "pages/musteri/musteri_detay/musteridetayback.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "screens/screensfixture.h"
#include "ui/qwcaririskbilgileri.h"

#include <QLabel>
#include <QTest>

using namespace ekran;


namespace {

const QString yol = QStringLiteral("/api/Raporlar/MusteriRiskRaporu");

QString deger(const QwCariRiskBilgileri &p, const char *satir)
{
    // The label name "deger" is used in more than one row, so the row is found first and the label
    // inside it. The marker text tells a missing row from a row whose value is empty, as a missing
    // date is.
    auto *w = p.findChild<QWidget *>(QString::fromLatin1(satir));
    auto *l = w ? w->findChild<QLabel *>(QStringLiteral("deger")) : nullptr;
    return l ? l->text() : QStringLiteral("<yok>");
}

QString etiket(const QwCariRiskBilgileri &p, const char *satir)
{
    // The same two steps as in deger, for the caption label.
    auto *w = p.findChild<QWidget *>(QString::fromLatin1(satir));
    auto *l = w ? w->findChild<QLabel *>(QStringLiteral("etiket")) : nullptr;
    return l ? l->text() : QStringLiteral("<yok>");
}

} // namespace

// The customer risk panel over the REST double: the right, the report's rows, its
// failures, the single load and the link to the 360 view.
class RiskPanelTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // The 360 view's maker, put back after each test.
    QwSayfaTablosu::SayfaKurucu m_musteri360 = QwSayfaTablosu::kurucular()[QStringLiteral("Musteri360Page")];

    bool yetkiVer(const Json &cariYetki)
    {
        // The given object becomes the whole CARI_YETKI branch, so a right the test doesn't name
        // is absent from the stored tree.
        const Json agac{{"YETKI_ROOT", {{"CARI_YETKI", cariYetki}}}};
        return calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump())));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 3}}));
        QVERIFY(o.servisSec());
        // The expected amounts rely on this setting: with two decimals 1234.5 reads 1.234,50.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    }
    void cleanup()
    {
        // Runs after a failed test too. The maker that cardOpensThe360View puts in refers to a
        // local variable of that test and must not stay in the table.
        QwSayfaTablosu::kurucular()[QStringLiteral("Musteri360Page")] = m_musteri360;
        o.kapat();
    }

    void withoutTheRightNothingShows_data()
    {
        QTest::addColumn<QString>("cariYetki");
        QTest::newRow("0") << R"({"CARI_BAKIYELERINI_GOREBILSIN":0})";
        QTest::newRow("missing") << R"({"ON_TANIMLI_CARI_ID":3})";
        // The right has to be the number 1. A text doesn't grant it, although the report's amounts
        // may be texts.
        QTest::newRow("the text 1") << R"({"CARI_BAKIYELERINI_GOREBILSIN":"1"})";
    }
    void withoutTheRightNothingShows()
    {
        QFETCH(QString, cariYetki);
        QVERIFY(yetkiVer(Json::parse(toStd(cariYetki))));
        // A good reply is ready, so an empty panel can only come from the missing right.
        o.sv->setDefault(yol, zarf(1, Json::array({Json{{"BAKIYE", 10.0}}})));
        auto *p = new QwCariRiskBilgileri(501);
        o.goster(p);
        // Nothing signals that a request was not sent, so a fixed wait gives an unwanted one time
        // to arrive.
        QTest::qWait(100);
        QVERIFY(!p->findChild<QWidget *>(QStringLiteral("musteri360Karti")));
        QVERIFY(!p->findChild<QWidget *>(QStringLiteral("BAKIYE")));
        QCOMPARE(o.sv->requestsTo(yol).size(), 0);
    }

    void reportRowsAsMoneyAndTexts()
    {
        QVERIFY(yetkiVer(Json{{"CARI_BAKIYELERINI_GOREBILSIN", 1}}));
        // The second row must be ignored: BAKIYE shows 1234.5, not 9. BEKLEYENSIPARIS comes as a
        // text and is still formatted as an amount.
        o.sv->setDefault(yol, zarf(1, Json::array({Json{{"BAKIYE", 1234.5}, {"BEKLEYENSIPARIS", "250"},
                                                       {"TOPLAMRISK", -75000}, {"RISK_LIMITI", 50000.0},
                                                       {"ENESKIBORC", "01.02.2025"}},
                                                  Json{{"BAKIYE", 9.0}}})));
        auto *p = new QwCariRiskBilgileri(501);
        o.goster(p);
        QTRY_VERIFY(p->yuklendi());
        const QList<RestRequest> istekler = o.sv->requestsTo(yol);
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].method, QByteArray("POST"));
        QCOMPARE(istekler[0].fieldNames(), QStringList{"cari_id"});
        QCOMPARE(istekler[0].field("cari_id"), QStringLiteral("501"));

        // The eight amounts under their translated labels, in order.
        QCOMPARE(QwCariRiskBilgileri::tutarSatirlari().size(), size_t(8));
        for (const auto &s : QwCariRiskBilgileri::tutarSatirlari())
            QCOMPARE(etiket(*p, s.anahtar), Static::getLangData(s.etiket));
        // The loop compares the panel with the same table of labels the panel offers; this literal
        // caption checks one of them independently.
        QCOMPARE(etiket(*p, "BAKIYE"), QStringLiteral("Bakiye (Açık Hesap)"));
        QCOMPARE(deger(*p, "BAKIYE"), QStringLiteral("₺1.234,50"));
        QCOMPARE(deger(*p, "BEKLEYENSIPARIS"), QStringLiteral("₺250,00"));
        // The minus stands between the currency sign and the digits.
        QCOMPARE(deger(*p, "TOPLAMRISK"), QStringLiteral("₺-75.000,00"));
        // CEKSENET is not in the reply and shows as zero, whereas the missing date
        // ORTALAMA_VADETARIHI further down stays empty.
        QCOMPARE(deger(*p, "CEKSENET"), QStringLiteral("₺0,00"));
        QCOMPARE(etiket(*p, "ENESKIBORC"), QStringLiteral("En Eski Borç Tarihi"));
        QCOMPARE(deger(*p, "ENESKIBORC"), QStringLiteral("01.02.2025"));
        QCOMPARE(etiket(*p, "ORTALAMA_VADETARIHI"), QStringLiteral("Ortalama Vade Tarihi"));
        QCOMPARE(deger(*p, "ORTALAMA_VADETARIHI"), QString());
        auto *kart = p->findChild<QWidget *>(QStringLiteral("musteri360Karti"));
        QVERIFY(kart);
        QCOMPARE(kart->findChild<QLabel *>(QStringLiteral("musteri360Yazisi"))->text(), QStringLiteral("Müşteri 360"));

        // Loaded once: shown again, it asks nothing more.
        p->hide();
        p->show();
        QTest::qWait(100);
        QCOMPARE(o.sv->requestsTo(yol).size(), 1);
    }

    void failedOrEmptyReportShowsZeros_data()
    {
        QTest::addColumn<RestReply>("yanit");
        QTest::newRow("empty list") << zarf(1, Json::array());
        QTest::newRow("code 99") << zarf(99, "hata", "Sunucu hatası");
        // The code reports success, but the body is an object and not a list, so its BAKIYE of 5
        // must not be shown.
        QTest::newRow("no list") << zarf(1, Json{{"BAKIYE", 5.0}});
        QTest::newRow("HTTP 500") << RestReply(500, "boom");
    }
    void failedOrEmptyReportShowsZeros()
    {
        QFETCH(RestReply, yanit);
        // The dialog double has to exist before the panel loads, or an alert would go unrecorded
        // and the last check would prove nothing.
        QevTestDialogService dialoglar;
        QVERIFY(yetkiVer(Json{{"CARI_BAKIYELERINI_GOREBILSIN", 1}}));
        o.sv->setDefault(yol, yanit);
        auto *p = new QwCariRiskBilgileri(501);
        o.goster(p);
        // yuklendi turns true after a failure as well: it says that the request is over, not that
        // data came.
        QTRY_VERIFY(p->yuklendi());
        QVERIFY(p->riskSatiri().empty());
        QCOMPARE(deger(*p, "BAKIYE"), QStringLiteral("₺0,00"));
        QCOMPARE(deger(*p, "FATURALANMAMISIRSALIYE"), QStringLiteral("₺0,00"));
        QCOMPARE(deger(*p, "ENESKIBORC"), QString());
        QVERIFY(dialoglar.cagrilar("alert").empty());
    }

    void companionAnswersTheFirstRow()
    {
        // The queued replies are used in order: the first call gets two rows and returns the
        // first, the second gets an empty list and returns an empty object.
        o.sv->enqueue(yol, zarf(1, Json::array({Json{{"BAKIYE", 1.0}}, Json{{"BAKIYE", 2.0}}})));
        o.sv->enqueue(yol, zarf(1, Json::array()));
        MusteriDetayBack back;
        QCOMPARE(calistir(back.riskBilgileriGetir(7)), (Json{{"BAKIYE", 1.0}}));
        QCOMPARE(calistir(back.riskBilgileriGetir(7)), Json::object());
    }

    void replyAfterThePanelIsGoneTouchesNothing()
    {
        QVERIFY(yetkiVer(Json{{"CARI_BAKIYELERINI_GOREBILSIN", 1}}));
        // The reply is held back for 300 ms so that the panel can be deleted while its request is
        // still open.
        o.sv->setDefault(yol, zarf(1, Json::array({Json{{"BAKIYE", 3.0}}})).after(std::chrono::milliseconds(300)));
        // A QPointer turns null when its object is deleted, which the final check reads.
        QPointer<QwCariRiskBilgileri> p = new QwCariRiskBilgileri(501);
        o.goster(p);
        QVERIFY(o.sv->waitForRequests(1));
        delete p.data();
        // Waits past the delayed reply, so that a handler still holding the deleted panel would
        // run within this test.
        QTest::qWait(500);
        QVERIFY(!p);
    }

    void cardOpensThe360View()
    {
        QVERIFY(yetkiVer(Json{{"CARI_BAKIYELERINI_GOREBILSIN", 1}}));
        o.sv->setDefault(yol, zarf(1, Json::array()));
        auto *p = new QwCariRiskBilgileri(501);
        o.goster(p);
        QTRY_VERIFY(p->yuklendi());
        {
            // Without the 360 view: the generic failure alert.
            QwSayfaTablosu::kurucular().erase(QStringLiteral("Musteri360Page"));
            // The double lives only to the end of this block, so it records just the alert of the
            // first click.
            QevTestDialogService dialoglar;
            QTest::mouseClick(p->findChild<QWidget *>(QStringLiteral("musteri360Karti")), Qt::LeftButton);
            QTRY_COMPARE(dialoglar.cagrilar("alert").size(), size_t(1));
            QCOMPARE(dialoglar.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        }
        Json argumanlar;
        // The maker keeps the arguments it was called with and returns a named page, so both the
        // call and the page on top can be checked.
        QwSayfaTablosu::kurucular()[QStringLiteral("Musteri360Page")] = [&argumanlar](const Json &a) -> QWidget * {
            argumanlar = a;
            auto *w = new QWidget;
            w->setObjectName(QStringLiteral("musteri360"));
            return w;
        };
        QTest::mouseClick(p->findChild<QWidget *>(QStringLiteral("musteri360Karti")), Qt::LeftButton);
        // The page that was there before the click stays below the new one, hence two.
        QTRY_COMPARE(o.nav->pageCount(), 2);
        QCOMPARE(argumanlar, (Json{{"cari", 501}, {"ilkTablo", 1}}));
        QCOMPARE(o.nav->topPage()->objectName(), QStringLiteral("musteri360"));
    }
};

QEV_TEST_CLASS(RiskPanelTest)
#include "riskpaneltest.moc"
