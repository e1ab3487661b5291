// The bulk card creation: the numbering from the starts, the required owner and stock, the
// generated cards, and the saves one after another with the refused ones kept.
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_yonetim/toplutupkimlikkartiolusturpage.h"
#include "qevtestregistry.h"
#include "ui/qwmodellistesi.h"
#include "tupekranfixture.h"

#include <QTest>

using namespace tupekran;

class TopluTupKayitTest : public QObject
{
    Q_OBJECT
    Makine m;

    TopluTupKimlikKartiOlusturPage *hazir(QevTestDialogService &dialogs)
    {
        auto *p = new TopluTupKimlikKartiOlusturPage;
        m.goster(p);
        dialogs.cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
        QCoro::waitFor(p->firmaSecModal());
        dialogs.cevapla(Json{{"LOGICALREF", 1901}, {"NAME", "Oksijen Tüpü"}});
        QCoro::waitFor(p->tupCinsiSecModal());
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        TopluTupKimlikKartiOlusturPage::simdiSaati() = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
    }
    void cleanup()
    {
        TopluTupKimlikKartiOlusturPage::simdiSaati() = QDateTime();
        m.kapat();
    }

    void numaralar_data()
    {
        QTest::addColumn<QString>("baslangic");
        QTest::addColumn<int>("adet");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("TK0099") << "TK0099" << 3 << QStringList{"TK0099", "TK0100", "TK0101"};
        QTest::newRow("S-9") << "S-9" << 3 << QStringList{"S-9", "S-0", "S-1"};
        QTest::newRow("999") << "999" << 2 << QStringList{"999", "000"};
        QTest::newRow("boş") << "" << 2 << QStringList{"12345678", "12345679"};
        QTest::newRow("sıfır adet") << "A1" << 0 << QStringList{};
    }
    void numaralar()
    {
        QFETCH(QString, baslangic);
        QFETCH(int, adet);
        QFETCH(QStringList, beklenen);
        QCOMPARE(TopluTupKimlikKartiOlusturPage::numaralar(baslangic, adet, [] { return qint64(12345678); }), beklenen);
        for (int i = 0; i < 50; ++i) {
            const qint64 r = TopluTupKimlikKartiOlusturPage::rastgeleNumara();
            QVERIFY(r >= 10000000 && r <= 1009999998);
        }
    }

    void sahipVeCinsZorunlu()
    {
        QevTestDialogService dialogs;
        auto *p = new TopluTupKimlikKartiOlusturPage;
        m.goster(p);
        p->adetMetni()->setText(QStringLiteral("2"));
        QCoro::waitFor(p->uret());
        QCOMPARE(p->kartlar().size(), size_t(0));
        const auto n = dialogs.cagrilar(QStringLiteral("snackBar")).back();
        QCOMPARE(n.metin, QStringLiteral("Tüp Sahibi ve Tüp Cinsi zorunlu kılınmıştır."));
        QCOMPARE(n.sure, 2000);
        QCOMPARE(n.renk, std::optional<quint32>(0xFFF44336u));
    }

    void uretilenKartlar()
    {
        QevTestDialogService dialogs;
        auto *p = hazir(dialogs);
        p->barkodBaslangici()->setText(QStringLiteral("TK0099"));
        p->seriBaslangici()->setText(QStringLiteral("S-9"));
        p->adetMetni()->setText(QStringLiteral("3"));
        QCoro::waitFor(p->uret());
        QCOMPARE(p->satirMetinleri(), (QStringList{"Barkod : TK0099     |    Seri No : S-9",
                                                   "Barkod : TK0100     |    Seri No : S-0",
                                                   "Barkod : TK0101     |    Seri No : S-1"}));
        const Json k = p->kartlar()[1];
        QCOMPARE(k["ID"], Json(-1));
        QCOMPARE(k["DEGISIM_TUPU"], Json(1));
        QCOMPARE(k["DEGISIM_FIRMA_ID"], Json(501));
        QCOMPARE(k["TUP_SAHIBI_ID"], Json(501));
        QCOMPARE(k["TUP_STOK_ID"], Json(1901));
        QCOMPARE(k["HAREKET_DURUM_ID"], Json(9));
        QCOMPARE(k["HAREKET_MODUL_KODU"], Json("MU"));
        QCOMPARE(k["SON_DURUM_DEPO_ID"], Json(-99));
        // In the card's JSON form.
        QCOMPARE(k["SON_TEST_TARIHI"], Json("2026-03-01T12:00:00.000"));
        QCOMPARE(k["URETIM_TARIHI"], Json("2026-03-01T12:00:00.000"));
        QCOMPARE(k["GELECEK_TEST_TARIHI"], Json(toStd(QDateTime(QDate(2026, 3, 1), QTime(12, 0)).addSecs(315360000)
                                                           .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")))));
        // The cross at a row's end removes that card; a tap elsewhere on the row does not.
        QwModelListesi *liste = p->liste();
        QCOMPARE(liste->satirSayisi(), 3);
        const QRect ilk = liste->satirAlani(0, true);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(ilk.left() + 60, ilk.center().y()));
        QCOMPARE(p->satirMetinleri().size(), 3);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(ilk.right() - 20, ilk.center().y()));
        QCOMPARE(p->satirMetinleri(), (QStringList{"Barkod : TK0100     |    Seri No : S-0",
                                                   "Barkod : TK0101     |    Seri No : S-1"}));
        QCOMPARE(liste->satirSayisi(), 2);
        // The cards are made under the loading overlay; a press while they are being made
        // does nothing.
        const size_t yuklemeler = dialogs.cagrilar(QStringLiteral("loading")).size();
        auto ilkBasis = p->uret();
        auto ikinciBasis = p->uret();
        QVERIFY(ikinciBasis.isReady());
        QCoro::waitFor(std::move(ilkBasis));
        QCOMPARE(p->kartlar().size(), size_t(3));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("loading")).size(), yuklemeler + 1);
        QVERIFY(dialogs.cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());
        // A count that is no number makes no card.
        p->adetMetni()->setText(QStringLiteral("üç"));
        QCoro::waitFor(p->uret());
        QCOMPARE(p->kartlar().size(), size_t(0));
    }

    void kayitSirayla()
    {
        const QString yol = QStringLiteral("/api/TupKimlikKarti/TupKimlikKartiEkleGuncelle");
        m.sv->setHandler(yol, [](const RestRequest &r) {
            const Json k = Json::parse(r.field(QStringLiteral("tkk")).toStdString());
            return k["SERI_NO"] == "B2" ? SunucuMakinesi::zarf(2) : SunucuMakinesi::zarf(1);
        });
        QevTestDialogService dialogs;
        auto *p = hazir(dialogs);
        p->barkodBaslangici()->setText(QStringLiteral("B1"));
        p->seriBaslangici()->setText(QStringLiteral("S1"));
        p->adetMetni()->setText(QStringLiteral("3"));
        QCoro::waitFor(p->uret());
        const Json gosterilen = p->kartlar();
        QSignalSpy kapandi(p, &TopluTupKimlikKartiOlusturPage::kapandi);
        QCoro::waitFor(p->kaydet());
        // Each card goes whole, its fields in the record's order, as the screen holds it.
        Json gonderilen = Json::array();
        for (const RestRequest &r : m.sv->requestsTo(yol))
            gonderilen.push_back(SunucuMakinesi::alanJson(r, QStringLiteral("tkk")));
        QCOMPARE(gonderilen, gosterilen);
        QCOMPARE(gonderilen[1]["SERI_NO"], Json("B2"));
        QCOMPARE(gonderilen[1]["SERI_NO_URETICI"], Json("S2"));
        // The refused one stays and is named; the screen stays.
        QCOMPARE(kapandi.size(), 0);
        QCOMPARE(p->kartlar(), Json::array({gosterilen[1]}));
        QVERIFY(dialogs.cagrilar(QStringLiteral("alert")).back().metin.contains(QStringLiteral("B2: Seri Numarası Kullanımda")));
        QVERIFY(dialogs.cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());
        // Then all saved: the notice and the screen closes.
        m.sv->setHandler(yol, [](const RestRequest &) { return SunucuMakinesi::zarf(1); });
        QCoro::waitFor(p->kaydet());
        QCOMPARE(kapandi.size(), 1);
        QCOMPARE(dialogs.cagrilar(QStringLiteral("snackBar")).back().metin, QStringLiteral("İşlem Başarılı"));
        QTRY_VERIFY(!m.sv->requestsTo(QStringLiteral("/api/TupKimlikKarti/TupKimlikKartlari")).isEmpty());
    }
};

QEV_TEST_CLASS(TopluTupKayitTest)
#include "toplutupkayittest.moc"
