// The request line detail: its three drop-downs, the customer picker, the typed quantity
// and price, and what the check button hands back.
#include "talepfixture.h"
#include "basma.h"
#include "qevtestregistry.h"
#include "sifreliekran.h"

#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwtextformfield.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace talep;

namespace {

QStringList metinler(const QwDropdownButtonFormField *f)
{
    QStringList l;
    for (const auto &[deger, metin] : f->entries())
        l << metin;
    return l;
}

void sec(QwDropdownButtonFormField *f, const QString &metin)
{
    QComboBox *k = f->comboBox();
    QCOMPARE(Basma::sec(k, k->findText(metin)), QString());
}

} // namespace

class TalepKalemDetayTest : public QObject
{
    Q_OBJECT
    TalepMakinesi m;
    std::shared_ptr<std::optional<Json>> m_sonuc;

    TalepFisKalemDetayPage *ac(const Json &ekler = Json::object())
    {
        Json s = sunucuSatiri(55, 10, {{"CLIENTREF", 7}, {"CLCARD_DEF", "Eski"}, {"SOURCEINDEX", 0}});
        s.update(ekler);
        m_sonuc = std::make_shared<std::optional<Json>>();
        return m.it(new TalepFisKalemDetayPage(*M_TALEP_FIS_HAREKET::fromJson(s)), m_sonuc);
    }

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // All five statuses and the two fulfilment types; the warehouse drop-down over the
    // local warehouses chooses the first name of a number that occurs twice.
    void secimler()
    {
        TalepFisKalemDetayPage *p = ac({{"STATUS", 2}, {"MEETTYPE", 0}});
        QCOMPARE(metinler(p->durumAlani()),
                 (QStringList{"Öneri", "Onaylandı", "Karşılanıyor", "Karşılandı", "İptal"}));
        QCOMPARE(p->durumAlani()->shownText(), QStringLiteral("Karşılanıyor"));
        QCOMPARE(metinler(p->karsilamaTuruAlani()), (QStringList{"Satınalma", "Ambar transferi"}));
        QCOMPARE(p->karsilamaTuruAlani()->shownText(), QStringLiteral("Satınalma"));
        QCOMPARE(p->depoAlani()->shownText(), QStringLiteral("Merkez"));

        sec(p->durumAlani(), QStringLiteral("İptal"));
        sec(p->karsilamaTuruAlani(), QStringLiteral("Ambar transferi"));
        sec(p->depoAlani(), QStringLiteral("Araç ikinci"));
        QCOMPARE(p->satir().getInt("STATUS"), qint64(4));
        QCOMPARE(p->satir().getInt("MEETTYPE"), qint64(2));
        QCOMPARE(p->satir().getInt("SOURCEINDEX"), qint64(1));
        QCOMPARE(p->satir().getQString("MEET_WAREHOUSE"), QStringLiteral("Araç"));
    }

    // A warehouse number that no warehouse has shows nothing chosen.
    void bilinmeyenDepo()
    {
        TalepFisKalemDetayPage *p = ac({{"SOURCEINDEX", -1}});
        QCOMPARE(p->depoAlani()->shownText(), QString());
        QCOMPARE(p->depoAlani()->entries().size(), 3);
    }

    void sayilar_data()
    {
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<double>("deger"); // negative: refused, the value stays
        QTest::newRow("quantity with a point") << "miktar" << "2.5" << 2.5;
        QTest::newRow("quantity with a comma") << "miktar" << "12,5" << 12.5;
        QTest::newRow("quantity grouped") << "miktar" << "1.237,5" << 1237.5;
        QTest::newRow("not a number") << "miktar" << "abc" << -1.0;
        QTest::newRow("exponent") << "miktar" << "1e20" << -1.0;
        QTest::newRow("negative") << "miktar" << "-5" << -1.0;
        QTest::newRow("zero quantity") << "miktar" << "0" << -1.0;
        QTest::newRow("price") << "fiyat" << "12.75" << 12.75;
        QTest::newRow("price, letters") << "fiyat" << "on iki" << -1.0;
    }
    // Typed numbers are checked: a number is written into the line; what is no number
    // leaves the value, and the check button says why instead of handing the line back.
    void sayilar()
    {
        QFETCH(QString, alan);
        QFETCH(QString, yazilan);
        QFETCH(double, deger);
        TalepFisKalemDetayPage *p = ac();
        const bool miktar = alan == QLatin1String("miktar");
        QwTextFormField *f = miktar ? p->miktarAlani() : p->fiyatAlani();
        QCOMPARE(f->text(), miktar ? QStringLiteral("2") : QStringLiteral("10"));
        f->lineEdit()->clear();
        QTest::keyClicks(f->lineEdit(), yazilan);
        QCOMPARE(f->text(), yazilan);
        QCOMPARE(Basma::bas(p->onayButonu()), QString());
        const char *sutun = miktar ? "AMOUNT" : "PRICE";
        if (deger < 0) {
            QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
            QVERIFY(m.cagrilar("alert")[0].metin.startsWith(miktar ? QStringLiteral("Miktar") : QStringLiteral("Fiyat")));
            QTest::qWait(20);
            QVERIFY(!m_sonuc->has_value());
        } else {
            QCOMPARE(p->satir().getReal(sutun), std::optional<double>(deger));
            QVERIFY(m.bekle([&] { return m_sonuc->has_value(); }));
            QCOMPARE((**m_sonuc)[sutun], Json(deger));
        }
    }

    // The customer of the line shows by its name; a chosen one is written in by the check
    // button; a closed picker or a cleared choice keeps the line's customer.
    void cari()
    {
        QVERIFY(m.cariKoy(TalepMakinesi::kart(8, Json{{"DEFINITION_", "Yıldız Gıda"}})));
        TalepFisKalemDetayPage *p = ac();
        QCOMPARE(p->cariButonu()->text(), QStringLiteral("Deniz Market"));
        QVERIFY(!p->cariSilButonu()->isHidden());
        QCOMPARE(Basma::bas(p->cariSilButonu()), QString());
        QCOMPARE(p->cariButonu()->text(), QStringLiteral("Cari seçmek için dokunun"));
        QVERIFY(p->cariSilButonu()->isHidden());

        QCOMPARE(Basma::bas(p->cariButonu()), QString()); // closed without a choice
        QVERIFY(m.bekle([&] { return m.cagrilar("page").size() == 1; }));
        QCOMPARE(m.cagrilar("page")[0].baslik, QStringLiteral("MusteriListePage"));
        QCOMPARE(p->cariButonu()->text(), QStringLiteral("Cari seçmek için dokunun"));

        m.dialogs->cevapla(Json{{"LOGICALREF", 8}, {"DEFINITION_", "Yıldız Gıda"}});
        QCOMPARE(Basma::bas(p->cariButonu()), QString());
        QVERIFY(m.bekle([&] { return p->cariButonu()->text() == QStringLiteral("Yıldız Gıda"); }));
        QCOMPARE(Basma::bas(p->onayButonu()), QString());
        QVERIFY(m.bekle([&] { return m_sonuc->has_value(); }));
        QCOMPARE((**m_sonuc)["CLIENTREF"], Json(8));
        QCOMPARE((**m_sonuc)["CLCARD_DEF"], Json("Yıldız Gıda"));
        QCOMPARE((**m_sonuc).size(), size_t(79));
    }

    // With the customer fields stored enciphered, the line's customer reads as a person
    // reads it, on the screen and in what the check button hands back.
    void cariSifreliKayittan()
    {
        SifreliEkran::SifrelemeAcik acik;
        QVERIFY(acik.hazir);
        QStringList sifreli;
        QVERIFY(TalepMakinesi::koy("M_CLCARD", SifreliEkran::sifreliKart(TalepMakinesi::kart(9).toJson(),
                                                    Json{{"DEFINITION_", "Öz Çağlar Gıda"}, {"TELNRS1", "05321112233"},
                                                         {"ADDR1", "İnönü Cad. 7"}},
                                                    sifreli)));
        TalepFisKalemDetayPage *p = ac({{"CLIENTREF", 9}});
        const QString hata = SifreliEkran::denetle(p, sifreli, {QStringLiteral("Öz Çağlar Gıda")});
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        QVERIFY(m.bekle([&] { return m_sonuc->has_value(); }));
        QCOMPARE((**m_sonuc)["CLCARD_DEF"], Json("Öz Çağlar Gıda"));
    }

    void cariYok()
    {
        TalepFisKalemDetayPage *p = ac({{"CLIENTREF", 0}, {"CLCARD_DEF", "Belirtilmemiş"}});
        QCOMPARE(p->cariButonu()->text(), QStringLiteral("Cari seçmek için dokunun"));
        sec(p->durumAlani(), QStringLiteral("Onaylandı"));
        QCOMPARE(Basma::bas(p->onayButonu()), QString());
        QVERIFY(m.bekle([&] { return m_sonuc->has_value(); }));
        QCOMPARE((**m_sonuc)["CLIENTREF"], Json(0));
        QCOMPARE((**m_sonuc)["CLCARD_DEF"], Json("Belirtilmemiş"));
        QCOMPARE((**m_sonuc)["STATUS"], Json(1));
    }

    // Closed by the back arrow: nothing comes back.
    void geri()
    {
        TalepFisKalemDetayPage *p = ac();
        sec(p->durumAlani(), QStringLiteral("İptal"));
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("geriButonu"))), QString());
        QVERIFY(m.bekle([&] { return m_sonuc->has_value(); }));
        QVERIFY((**m_sonuc).is_null());
    }
};

QEV_TEST_CLASS(TalepKalemDetayTest)
#include "talepkalemdetaytest.moc"
