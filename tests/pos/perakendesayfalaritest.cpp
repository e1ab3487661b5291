// The side pages of closing a sale: the hand-typed weight, the sale confirmation with its
// numbers and cash boxes, the walk-in buyer's form and the list of buyers entered before;
// and their pictures.
#include "posfixture.h"
#include "pages/belge_islemleri/perakende/islemonaypage.h"
#include "pages/belge_islemleri/perakende/perakendeterazimiktarpage.h"
#include "pages/belge_islemleri/perakende/torba_cari/torbacarilistesipage.h"
#include "pages/belge_islemleri/perakende/torba_cari/torbacariyonetimpage.h"
#include "qevtestregistry.h"
#include "ui/qwtextformfield.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace postest;

namespace {

// Starts from the default authority tree, so the other authorities keep their default values, and
// replaces the cash box list alone. The tree is stored as JSON text under "yetki". Returns whether
// the write succeeded, which callers check before they ask for boxes.
bool kasalariKoy(const Json &kasalar)
{
    Json agac = Yetki::varsayilanAgac();
    agac["YETKI_ROOT"]["BELGE_YETKI"]["YETKILI_KASA_LISTESI"] = kasalar;
    return calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump())));
}

// Keeps the order of the list, so a comparison with the result checks the order of the boxes as
// well as their names.
QStringList adlar(const Json &kasalar)
{
    QStringList l;
    for (const Json &k : kasalar)
        l << QevAlan::duzMetin(k, "NAME");
    return l;
}

// Builds a buyer with six keys and the same telephone for everyone. There is no COUNTRY key, and
// torbaCariFormu relies on that to tell a replaced record from a merged one.
Json alici(const char *ad, const char *soyad, const char *tc, const char *vkn, const char *daire = "")
{
    return Json{{"NAME", ad}, {"SURNAME", soyad}, {"TCKNO", tc}, {"TAXNR", vkn}, {"TAXOFFICE", daire},
                {"TELNRS1", "0532 111 22 33"}};
}

// Types into a plain line as a person does (a Turkish letter as its text).
void yazAlan(QLineEdit *e, const QString &metin)
{
    for (const QChar c : metin) {
        // A char cannot hold the other letters: "ş" is 351 and would be cut to 95, an underscore.
        // So in "Ayşe" three letters go as key clicks and "ş" goes as an event that carries its
        // text.
        if (c.unicode() < 128)
            QTest::keyClick(e, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

// QtTest runs init and cleanup around each slot and each data row, so no row sees the dialogs,
// requests or settings of another. A slot ending in _data supplies the rows for the slot of the
// same name.
class PerakendeSayfalariTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;
    EkranGoruntusu g;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        // Answers the requests for which a test has prepared no reply with m.cevap.
        m.o.sv->setFallback([](const RestRequest &) { return zarf(99); });
    }
    // Runs after a failed test too, so the machine is closed before the next one opens.
    void cleanup() { m.kapat(); }

    void teraziMiktari_data()
    {
        QTest::addColumn<QString>("metin"); // null: untouched
        QTest::addColumn<int>("hane");
        QTest::addColumn<double>("miktar");
        QTest::newRow("untouched") << QString() << 2 << 1.0;
        // The comma is the decimal separator, and the weight is rounded, not cut: 1,257 at two
        // decimals gives 1.26, not 1.25.
        QTest::newRow("comma, two decimals") << QStringLiteral("1,257") << 2 << 1.26;
        QTest::newRow("comma, three decimals") << QStringLiteral("1,257") << 3 << 1.257;
        // An empty string is not null, so this row does write to the field and replaces the
        // initial "1", giving 0. The untouched row passes a null string and keeps the 1.
        QTest::newRow("empty") << QStringLiteral("") << 2 << 0.0;
    }
    void teraziMiktari()
    {
        QFETCH(QString, metin);
        QFETCH(int, hane);
        QFETCH(double, miktar);
        // Set before the page exists, so the row's number of decimals holds from the page's
        // construction on.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = hane;
        PerakendeTeraziMiktarPage p;
        QCOMPARE(p.metin(), QStringLiteral("1"));
        if (!metin.isNull())
            ekran::yaz(p.alan(), metin);
        QCOMPARE(p.miktar(), miktar);
    }

    void onayKasalari_data()
    {
        QTest::addColumn<Json>("kasalar");
        QTest::addColumn<int>("odeme");
        QTest::addColumn<QStringList>("beklenen");
        const Json iki = Json::array({Json{{"LOGICALREF", 1}, {"NAME", "Merkez Kasa"}},
                                      Json{{"LOGICALREF", 2}, {"NAME", "Şube Kasa"}}});
        // The signed-in user's box is CS_REF 1 from the fixture. It is already in the list, so
        // nothing is added.
        QTest::newRow("the user's box among them") << iki << 1 << QStringList{"Merkez Kasa", "Şube Kasa"};
        // Box 1 is missing here, so it is appended after the listed ones under the name
        // "Varsayılan".
        QTest::newRow("the user's box added") << Json::array({Json{{"LOGICALREF", 2}, {"NAME", "Şube Kasa"}}}) << 1
                                              << QStringList{"Şube Kasa", "Varsayılan"};
        QTest::newRow("a reference that is no number is skipped")
            << Json::array({Json{{"LOGICALREF", "x"}, {"NAME", "Bozuk"}}, Json{{"LOGICALREF", 1}, {"NAME", "Merkez"}}}) << 1
            << QStringList{"Merkez"};
        // Payment type 4 gives an empty list even though two boxes are defined.
        QTest::newRow("card: no box") << iki << 4 << QStringList{};
    }
    void onayKasalari()
    {
        QFETCH(Json, kasalar);
        QFETCH(int, odeme);
        QFETCH(QStringList, beklenen);
        QVERIFY(kasalariKoy(kasalar));
        QCOMPARE(adlar(IslemOnayPage::kasaListesi(odeme)), beklenen);
    }

    void onayEvet()
    {
        QVERIFY(kasalariKoy(Json::array({Json{{"LOGICALREF", 1}, {"NAME", "Merkez Kasa"}},
                                         Json{{"LOGICALREF", 2}, {"NAME", "Şube Kasa"}}})));
        // Signs the user in again with the two codes the page copies into its fields, so this must
        // come before the page is built. CS_REF stays 1, which the card payment below expects as
        // its box.
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}, {"CS_REF", 1}, {"SPECODE", "OZ1"}, {"CYPHCODE", "Y1"}}));
        IslemOnayPage p(-1, QStringLiteral("₺ 50,00"), 1);
        QCOMPARE(p.ozelKod()->text(), QStringLiteral("OZ1"));
        QCOMPARE(p.yetkiKodu()->text(), QStringLiteral("Y1"));
        QCOMPARE(p.fisNo()->maxLength(), 16);
        QCOMPARE(p.belgeNo()->maxLength(), 30);
        QCOMPARE(p.ozelKod()->maxLength(), 11);
        // Shared between the test and the signal handler; the handler's copy of the pointer keeps
        // the vector alive as long as the connection.
        auto sonuc = std::make_shared<std::vector<Json>>();
        connect(&p, &IslemOnayPage::kapandi, &p, [sonuc](const Json &j) { sonuc->push_back(j); });

        // Several boxes, none chosen: asked first; "no" leaves the page open.
        m.dialogs->cevapla(false);
        // The answer has to be queued before this call, because the call runs the confirmation to
        // its end, question included.
        calistir(p.islemOnayMetod());
        QCOMPARE(m.cagrilar("alert").back().metin,
                 QStringLiteral("Kasa seçimi yapmadınız. Tanımlı kasa otomatik olarak seçilecektir. Devam etmek istiyor musunuz?"));
        QVERIFY(sonuc->empty());

        p.kasaSec(2);
        p.belgeNo()->setText(QStringLiteral("B-7"));
        calistir(p.islemOnayMetod());
        QCOMPARE(sonuc->size(), size_t(1));
        // Refers into the vector, so p must not be confirmed again while s is in use: another
        // push_back could move the elements.
        const Json &s = sonuc->front();
        QCOMPARE(s["KASA_ID"], Json(2));
        QCOMPARE(s["BELGE_NO"], Json("B-7"));
        QCOMPARE(s["OZEL_KOD"], Json("OZ1"));
        QCOMPARE(s["YETKI_KOD"], Json("Y1"));
        // Comparing the whole key list also catches a key that was added or dropped, which the
        // single checks above would miss.
        QStringList anahtarlar;
        for (const auto &[k, v] : s.items())
            anahtarlar << QString::fromStdString(k);
        QCOMPARE(anahtarlar, (QStringList{"BELGE_NO", "FIS_NO", "FIS_NO_TAHSILAT", "KASA_ID", "OZEL_KOD", "YETKI_KOD"}));

        // A card payment: no box, the user's own.
        IslemOnayPage kart(-1, QStringLiteral("₺ 50,00"), 4);
        QVERIFY(kart.kasalar().empty());
        // Read straight from the page without confirming. With no boxes to choose from, KASA_ID
        // falls back to the user's CS_REF, 1.
        QCOMPARE(kart.sonuc()["KASA_ID"], Json(1));
    }

    void torbaCariEksikleri_data()
    {
        QTest::addColumn<Json>("kayit");
        QTest::addColumn<QString>("mesaj");
        // Each missing field adds its own line, in the order name, surname, number. Either of the
        // two numbers is enough, as the next two rows show.
        QTest::newRow("untouched") << TorbaCariYonetimPage::yeniKayit()
                                   << QStringLiteral("-Lütfen isim giriniz\n\r-Lütfen soyisim giriniz\n\r-Lütfen VKN/TC giriniz\n\r");
        QTest::newRow("tax number alone") << alici("Ali", "Veli", "", "1234567890") << QString();
        QTest::newRow("identity number alone") << alici("Ali", "Veli", "12345678901", "") << QString();
        QTest::newRow("blanks count as filled") << alici(" ", " ", " ", "") << QString();
        // The identity number "1" raises no message: this check looks at whether a number is
        // there, not at its length.
        QTest::newRow("no surname") << alici("Ali", "", "1", "") << QStringLiteral("-Lütfen soyisim giriniz\n\r");
    }
    void torbaCariEksikleri()
    {
        QFETCH(Json, kayit);
        QFETCH(QString, mesaj);
        QCOMPARE(TorbaCariYonetimPage::eksikler(kayit), mesaj);
    }

    void torbaCariFormu()
    {
        QStringList anahtarlar;
        // Kept in a variable because items() only refers to the object; looping over the items of
        // a temporary would read a destroyed record.
        const Json yeni = TorbaCariYonetimPage::yeniKayit();
        for (const auto &[k, v] : yeni.items())
            anahtarlar << QString::fromStdString(k);
        // The keys are expected in the order they were inserted, not alphabetically, so reordering
        // the new record breaks this check.
        QCOMPARE(anahtarlar, (QStringList{"NAME", "SURNAME", "TCKNO", "TAXNR", "ADDR1", "ADDR2", "CITY", "TOWN", "COUNTRY",
                                          "POSTCODE", "TELNRS1", "TAXOFFICE", "EMAILADDR"}));
        QCOMPARE(TorbaCariYonetimPage::yeniKayit()["COUNTRY"], Json("TÜRKİYE"));

        TorbaCariYonetimPage p;
        auto sonuc = std::make_shared<std::vector<Json>>();
        connect(&p, &TorbaCariYonetimPage::kapandi, &p, [sonuc](const Json &j) { sonuc->push_back(j); });
        // The untouched form lacks three fields but shows one dialog, and the page does not close.
        calistir(p.onayla());
        QCOMPARE(m.cagrilar("alert").size(), size_t(1));
        QVERIFY(sonuc->empty());
        // Typed key by key, which makes the line edit emit textEdited as well; setText would not.
        yazAlan(p.alan("NAME"), QStringLiteral("Ayşe"));
        yazAlan(p.alan("SURNAME"), QStringLiteral("Yılmaz"));
        yazAlan(p.alan("TAXNR"), QStringLiteral("1234567890"));
        calistir(p.onayla());
        QCOMPARE(sonuc->size(), size_t(1));
        QCOMPARE((*sonuc)[0]["NAME"], Json("Ayşe"));
        QCOMPARE((*sonuc)[0]["TAXNR"], Json("1234567890"));
        // The country was never typed; it comes from the new record's default.
        QCOMPARE((*sonuc)[0]["COUNTRY"], Json("TÜRKİYE"));

        // A buyer picked from the list replaces the whole record.
        const Json eski = alici("Mehmet", "Demir", "", "99");
        // Stands for the buyer chosen in the list, so it must be queued before torbaCariSec asks.
        m.dialogs->cevapla(eski);
        calistir(p.torbaCariSec());
        QCOMPARE(p.kayit(), eski);
        QCOMPARE(p.alan("NAME")->text(), QStringLiteral("Mehmet"));
        // A merge would have kept "TÜRKİYE" from the new record; the picked buyer has no such key.
        QVERIFY(!p.kayit().contains("COUNTRY"));
    }

    void torbaCariListesi()
    {
        // Prepared before the page is built, because the page asks for the list by itself, with an
        // empty search text.
        m.cevap("/Musteri/TorbaCariler", zarf(1, Json::array({alici("Ayşe", "Yılmaz", "12345678901", "", "Çankaya"),
                                                              alici("Mehmet", "Demir", "", "1234567890")})));
        TorbaCariListesiPage p;
        QSignalSpy listelendi(&p, &TorbaCariListesiPage::listelendi);
        // Waits for a signal still to come, so the list must arrive through the event loop and not
        // during construction.
        QVERIFY(listelendi.wait(3000));
        QCOMPARE(m.istekler("/Musteri/TorbaCariler")[0].field(QStringLiteral("aranan")), QString());
        QCOMPARE(p.satirlar().size(), size_t(2));
        QCOMPARE(TorbaCariListesiPage::baslik(p.satirlar()[0]), QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(TorbaCariListesiPage::altBaslik(p.satirlar()[0]),
                 QStringLiteral("12345678901  - Çankaya\n0532 111 22 33"));
        // The first buyer shows the identity number, this one the tax number. Without a tax office
        // the dash is left out, but the space after the number stays.
        QCOMPARE(TorbaCariListesiPage::altBaslik(p.satirlar()[1]), QStringLiteral("1234567890 \n0532 111 22 33"));

        // A failed search keeps the rows and says so.
        m.cevap("/Musteri/TorbaCariler", zarf(2, Json::array()));
        p.aramaAlani()->setText(QStringLiteral("ali"));
        calistir(p.torbaCariListesiGetir());
        QCOMPARE(m.istekler("/Musteri/TorbaCariler").last().field(QStringLiteral("aranan")), QStringLiteral("ali"));
        QCOMPARE(p.satirlar().size(), size_t(2));
        QCOMPARE(m.cagrilar("alert").back().metin, QStringLiteral("İşlem Sırasında Bir Hata Oluştu!"));

        auto sonuc = std::make_shared<std::vector<Json>>();
        connect(&p, &TorbaCariListesiPage::kapandi, &p, [sonuc](const Json &j) { sonuc->push_back(j); });
        // Counts from zero, so 1 is Mehmet. It also shows that the rows kept after the failed
        // search can still be chosen.
        p.sec(1);
        QCOMPARE(sonuc->size(), size_t(1));
        QCOMPARE((*sonuc)[0]["NAME"], Json("Mehmet"));
    }

    // Saves pictures without comparing them. Each page is shown, filled, saved and dropped with
    // its navigator before the next one; the last is left to cleanup.
    void ekranGoruntusu()
    {
        QVERIFY(kasalariKoy(Json::array({Json{{"LOGICALREF", 1}, {"NAME", "Merkez Kasa"}},
                                         Json{{"LOGICALREF", 2}, {"NAME", "Şube Kasa"}}})));
        auto *onay = m.goster(new IslemOnayPage(-1, QStringLiteral("₺ 245,00"), 1));
        onay->kasaSec(1);
        g.kaydet(onay, g.yol("satis-onayi.png"));
        m.o.nav.reset();

        auto *torba = m.goster(new TorbaCariYonetimPage);
        yazAlan(torba->alan("NAME"), QStringLiteral("Ayşe"));
        yazAlan(torba->alan("SURNAME"), QStringLiteral("Yılmaz"));
        yazAlan(torba->alan("TCKNO"), QStringLiteral("12345678901"));
        g.kaydet(torba, g.yol("torba-cari.png"));
        m.o.nav.reset();

        m.cevap("/Musteri/TorbaCariler", zarf(1, Json::array({alici("Ayşe", "Yılmaz", "12345678901", "", "Çankaya"),
                                                              alici("Mehmet", "Demir", "", "1234567890")})));
        auto *liste = m.goster(new TorbaCariListesiPage);
        // Waits for the rows in the widget itself, so the picture is not taken of a list still
        // empty.
        QVERIFY(m.bekle([&] { return liste->liste()->count() == 2; }));
        g.kaydet(liste, g.yol("torba-cariler.png"));
        m.o.nav.reset();

        auto *terazi = m.goster(new PerakendeTeraziMiktarPage);
        g.kaydet(terazi, g.yol("terazi-miktari.png"));
    }
};

QEV_TEST_CLASS(PerakendeSayfalariTest)
#include "perakendesayfalaritest.moc"
