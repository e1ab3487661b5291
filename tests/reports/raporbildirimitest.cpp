// The row notice of the four reports: after a yes the row goes to its customer's first
// telephone number (blanks and one leading zero removed) as the screen's template filled
// from the row; a no sends nothing; a customer without a number gets nothing and the user
// is told. One table of cases over the four screens, and the customer movements' notice
// from a tapped row.
#include "raporfixture.h"

#include "business/bllbildirim.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "pages/raporlar/raporlar.back/raporbildirimi.h"
#include "pages/raporlar/rapor_cari_hareket/cariraporlaripage.h"
#include "qevtestregistry.h"
#include "ui/qwnavigator.h"

#include <QTableView>

using namespace rapor;


namespace {

// The six blanks with which the default templates indent their lines; the message is compared
// exactly, so they count.
const std::string S(6, ' ');
// Exactly 60 characters but 63 bytes in UTF-8, because of the ı and the two Ş. It is the longest
// name that goes out whole, so a limit that counted bytes would already cut it.
const std::string kAd60 = "Kaya Market Gıda Ticaret ve Sanayi Limited Şirketi Ankara Şb";

// Turns the screen name of a data row into the notice kind. For borcAlacak the last character is
// the report's number, so "borcAlacak2" gives borcAlacak(2). A name matching none of the tests is
// taken as the maturity report.
RaporBildirimTuru tur(const QString &ad)
{
    if (ad == QLatin1String("cariHareket"))
        return RaporBildirimi::cariHareket();
    if (ad.startsWith(QLatin1String("borcAlacak")))
        return RaporBildirimi::borcAlacak(ad.right(1).toInt());
    if (ad == QLatin1String("tahsilat"))
        return RaporBildirimi::ayrintiliTahsilat();
    return RaporBildirimi::vade();
}

// The gateway receives the message and the number as query fields of the address, not in a body. A
// missing field yields "<yok>", so a failed comparison tells it apart from a field that was sent
// empty.
QString smsMesaji(const RestRequest &r)
{
    for (const auto &[ad, deger] : r.queryFields())
        if (ad == QLatin1String("mesaj"))
            return deger;
    return QStringLiteral("<yok>");
}
QString smsNumarasi(const RestRequest &r)
{
    for (const auto &[ad, deger] : r.queryFields())
        if (ad == QLatin1String("gsm"))
            return deger;
    return QStringLiteral("<yok>");
}

} // namespace

// Most tests call bildirimGonder directly with a row and a fixed time, then look at three traces:
// the question asked, the request at the gateway double and the notice shown. The last test goes
// through the page itself. The answer to the question is set beforehand with cevapla, because
// nobody is there to press a button while the call is running.
class RaporBildirimiTest : public QObject
{
    Q_OBJECT
    Makine m;

    // The double serves as report server and SMS gateway at once, so the path is what separates
    // messages from the other requests.
    QList<RestRequest> smsler() const { return m.o.sv->requestsTo(QStringLiteral("/sms/direct")); }

private Q_SLOTS:
    // The machine has to be open first, since it provides both the server and the database. The
    // gateway accepts by default. Card 501 has a number with blanks and a leading zero; card 502
    // has an empty one.
    void init()
    {
        QVERIFY(m.ac());
        m.o.sv->setDefault(QStringLiteral("/sms/direct"), RestReply(200, "OK"));
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 501}, {"CODE", "120.01"}, {"DEFINITION_", "Kaya Market"},
                                           {"TELNRS1", "0 532 111 22 33"}}));
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 502}, {"CODE", "120.02"}, {"DEFINITION_", "Yıldız"},
                                           {"TELNRS1", ""}}));
    }
    void cleanup() { m.kapat(); }

    // The rows differ in the names of their keys, since each screen calls the customer, the id and
    // the amount something else. What is pinned is therefore the mapping from those keys to the
    // template as much as the text.
    void theRowGoesOutAsItsScreensTemplate_data()
    {
        QTest::addColumn<QString>("ekran");
        QTest::addColumn<Json>("satir");
        QTest::addColumn<QString>("sablon"); // empty: the settings' default
        QTest::addColumn<QString>("mesaj");
        const std::string ad61 = kAd60 + "X";
        // The amount 1250.5 becomes 1.250,50 and the date loses its time.
        QTest::newRow("movement")
            << QStringLiteral("cariHareket")
            << Json{{"MUSTERI_ADI", "Kaya Market"}, {"MUSTERI_ID", 501}, {"TUTAR", 1250.5},
                    {"ISLEM_TIPI", "Toptan Satış Faturası"}, {"ISLEM_NO", "FAT-1"}, {"HAREKET_TARIHI", "2024-03-01T00:00:00"}}
            << QString()
            << toQString(S + "Sayın Kaya Market;\n" + S
                         + "01.03.2024'li FAT-1 numaralı Toptan Satış Faturası -  1.250,50 tutarında işleminiz cari "
                           "hesap kayıtlarınıza işlenmiştir.\n" + S);
        // The id and the amount come as texts here and must work like numbers: "12.5" gives 12,50.
        // With no date in the row, the time passed to the call is used, 5 March 2024. The missing
        // number and kind leave their surrounding blanks behind.
        QTest::newRow("movement without number, kind or date: today")
            << QStringLiteral("cariHareket") << Json{{"MUSTERI_ADI", "Kaya Market"}, {"MUSTERI_ID", "501"}, {"TUTAR", "12.5"}}
            << QString()
            << toQString(S + "Sayın Kaya Market;\n" + S
                         + "05.03.2024'li  numaralı  -  12,50 tutarında işleminiz cari hesap kayıtlarınıza işlenmiştir.\n" + S);
        // One character over the limit: the name is cut back to its first 60 characters and three
        // dots are added. The balance keeps its minus sign in the message.
        QTest::newRow("creditors, a 61-character name")
            << QStringLiteral("borcAlacak1") << Json{{"DEFINITION_", ad61}, {"LOGICALREF", 501}, {"BAKIYE", -1250.5}}
            << QString()
            << toQString(S + "Sayın " + kAd60 + "...;\n" + S + "-1.250,50 tutarında alacağınız bulunmaktadır.\n" + S);
        QTest::newRow("debtors, a 60-character name")
            << QStringLiteral("borcAlacak0") << Json{{"DEFINITION_", kAd60}, {"LOGICALREF", 501}, {"BAKIYE", 300}}
            << QString() << toQString(S + "Sayın " + kAd60 + ";\n" + S + "300,00 tutarında borcunuz bulunmaktadır.\n" + S);
        QTest::newRow("both kinds use the debit template")
            << QStringLiteral("borcAlacak2") << Json{{"DEFINITION_", "Kaya"}, {"LOGICALREF", 501}, {"BAKIYE", 5}}
            << QString() << toQString(S + "Sayın Kaya;\n" + S + "5,00 tutarında borcunuz bulunmaktadır.\n" + S);
        QTest::newRow("open invoice")
            << QStringLiteral("tahsilat") << Json{{"CARI_UNVAN", "Kaya"}, {"CARI_ID", 501}, {"KALAN", 300}, {"FISNO", "F-9"}}
            << QString()
            << toQString(S + "Sayın Kaya;\n" + S
                         + "F-9 fiş numaralı işleminizden kalan 300,00 tutarında borcunuz bulunmaktadır. En kısa süre "
                           "içerisinde bizimle iletişime geçmeniz rica olunur.\n" + S);
        // Three separate amounts go into one message, which would reveal two of them being
        // swapped.
        QTest::newRow("maturity")
            << QStringLiteral("vade")
            << Json{{"NAME", "Kaya"}, {"CARDREF", 501}, {"Borc_Bakiyesi", 1000}, {"Borc_Gunu_Gecen", 400},
                    {"Borc_Gunu_Gelmeyen", 600.25}}
            << QString()
            << toQString(S + "Sayın Kaya;\n" + S
                         + "Borç bakiyeniz 1.000,00 TL'dir. Günü geçen tutar 400,00 TL'dir. Vadesi gelmeyen tutar "
                           "600,25 TL'dir.\n" + S);
        // The name comes from the row ("Kaya") although the card says "Kaya Market", while the
        // code 120.01 is found on the card alone. A placeholder nobody knows stays in the text as
        // written.
        QTest::newRow("every occurrence, the card's fields, an unknown one stays")
            << QStringLiteral("cariHareket") << Json{{"MUSTERI_ADI", "Kaya"}, {"MUSTERI_ID", 501}, {"TUTAR", 2}}
            << QStringLiteral("#Tutar# / #Tutar# #CariKodu# #CariAdi# #Bilinmeyen#*-*satır")
            << QStringLiteral("2,00 / 2,00 120.01 Kaya #Bilinmeyen#");
    }
    void theRowGoesOutAsItsScreensTemplate()
    {
        QFETCH(QString, ekran);
        QFETCH(Json, satir);
        QFETCH(QString, sablon);
        QFETCH(QString, mesaj);
        const RaporBildirimTuru t = tur(ekran);
        // A row with its own template stores it under the kind's settings key before sending; an
        // empty one leaves the setting alone, so the default text is used.
        if (!sablon.isEmpty())
            Static::ayarlarJsonSistem()["FIRMA_BILGILERI"][t.sablonAnahtari] = toStd(sablon);
        m.dialogs->cevapla(true);
        calistir(RaporBildirimi::bildirimGonder(m.kok, satir, t, kSimdi));
        const auto sorular = m.cagrilar("alert");
        QCOMPARE(sorular.size(), size_t(1));
        QCOMPARE(sorular[0].baslik, QStringLiteral("Bilgi"));
        QCOMPARE(sorular[0].metin, QStringLiteral("İlgili kayıt sms olarak gönderilecektir. Onaylıyor musunuz?"));
        QCOMPARE(sorular[0].butonlar, (QStringList{"evet", "hayir"}));
        // The message is waited for before the notice is read. Exactly one request is expected, so
        // a repeated sending would fail here as well.
        QTRY_COMPARE(smsler().size(), 1);
        QCOMPARE(smsMesaji(smsler()[0]), mesaj);
        // The card's "0 532 111 22 33" must first be reduced to 5321112233. The expected value
        // then passes through the same gateway formatting as the sent one, so this test does not
        // fix that final format itself.
        QCOMPARE(smsNumarasi(smsler()[0]), BllBildirim::smsNumarasi(QStringLiteral("5321112233")));
        const auto notlar = m.cagrilar("snackBar");
        QCOMPARE(notlar.size(), size_t(1));
        QCOMPARE(notlar[0].baslik, QStringLiteral("Bilgi"));
        QCOMPARE(notlar[0].metin, QStringLiteral("Cariye bilgilendirme sms'i iletildi."));
        QCOMPARE(notlar[0].sure, 2000);
    }

    // What the gateway did is what the user reads: only a message it took is "iletildi".
    void theNoticeSaysWhetherTheGatewayTookIt_data()
    {
        QTest::addColumn<QString>("gecit");
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<QString>("metin");
        const QString olmadi = QStringLiteral("Cariye bilgilendirme sms'i iletilemedi: ");
        QTest::newRow("taken") << "200" << "Bilgi" << "Cariye bilgilendirme sms'i iletildi.";
        QTest::newRow("error status") << "500" << "Uyarı" << olmadi + QStringLiteral("SMS geçidi iletiyi kabul etmedi (500).");
        QTest::newRow("unreachable") << "koptu" << "Uyarı" << olmadi + QStringLiteral("SMS geçidine ulaşılamadı.");
        QTest::newRow("not configured") << "yok" << "Uyarı" << olmadi + QStringLiteral("SMS geçidi tanımlı değil.");
    }
    void theNoticeSaysWhetherTheGatewayTookIt()
    {
        QFETCH(QString, gecit);
        QFETCH(QString, baslik);
        QFETCH(QString, metin);
        if (gecit == "500")
            m.o.sv->setDefault(QStringLiteral("/sms/direct"), RestReply(500, "hata"));
        else if (gecit == "koptu")
            m.o.sv->setDefault(QStringLiteral("/sms/direct"), RestReply::dropped());
        else if (gecit == "yok")
            QVERIFY(Ortam::dagitimaEkle(Json{{"SMS_GECIDI_ADRESI", ""}}));
        m.dialogs->cevapla(true);
        calistir(RaporBildirimi::bildirimGonder(m.kok, Json{{"MUSTERI_ID", 501}, {"TUTAR", 1}},
                                                RaporBildirimi::cariHareket(), kSimdi));
        const auto notlar = m.cagrilar("snackBar");
        QCOMPARE(notlar.size(), size_t(1));
        QCOMPARE(notlar[0].baslik, baslik);
        QCOMPARE(notlar[0].metin, metin);
        // Without an address nothing may be sent at all. In the other three cases the double has
        // seen the request, even where it refused it or dropped the connection.
        QCOMPARE(smsler().isEmpty(), gecit == "yok");
    }

    // Answering no ends the matter silently: neither a message nor a notice about it.
    void noSendsNothing()
    {
        m.dialogs->cevapla(false);
        calistir(RaporBildirimi::bildirimGonder(m.kok, Json{{"MUSTERI_ID", 501}, {"TUTAR", 1}},
                                                RaporBildirimi::cariHareket(), kSimdi));
        // That something does not happen cannot be polled for, so a request started late is given
        // a moment to arrive before the count is taken.
        QTest::qWait(100);
        QCOMPARE(smsler().size(), 0);
        QCOMPARE(m.cagrilar("snackBar").size(), size_t(0));
    }

    // A customer without a local card, or with no number on it: nothing to send to.
    void noNumberSendsNothingAndSaysSo_data()
    {
        QTest::addColumn<int>("cari");
        QTest::newRow("no local card") << 999;
        QTest::newRow("no number") << 502;
    }
    // The user has agreed to the sending, so the missing number has to be reported. Both causes
    // lead to the same warning: id 999 matches no inserted card, and card 502 has an empty
    // TELNRS1.
    void noNumberSendsNothingAndSaysSo()
    {
        QFETCH(int, cari);
        m.dialogs->cevapla(true);
        calistir(RaporBildirimi::bildirimGonder(m.kok, Json{{"NAME", "X"}, {"CARDREF", cari}, {"Borc_Bakiyesi", 1}},
                                                RaporBildirimi::vade(), kSimdi));
        QTest::qWait(100);
        QCOMPARE(smsler().size(), 0);
        const auto notlar = m.cagrilar("snackBar");
        QCOMPARE(notlar.size(), size_t(1));
        QCOMPARE(notlar[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(notlar[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }

    // In notice mode a tapped movement goes out; no line detail opens.
    void aTappedMovementIsNotified()
    {
        const Json satir{{"MUSTERI_ADI", "Kaya Market"}, {"MUSTERI_ID", 501}, {"TUTAR", 10}, {"ISLEM_TIPI", "Fatura"},
                         {"ISLEM_NO", "F-1"}, {"HAREKET_TARIHI", "2024-03-02T00:00:00"}, {"TR_CODE", 38}, {"KAYNAK_REF", 9}};
        m.o.sv->setDefault(api("/Raporlar/CariHareketRaporlari"),
                           zarf(1, Json{{"CariHareketleri", Json::array({satir})}, {"ToplamAlacak", 0}, {"ToplamBorc", 10}}));
        CariRaporlariArgumanlari a;
        // This flag is what makes a tap send the notice; it has to be in the arguments when the
        // page is built.
        a.bildirimModu = true;
        auto *p = new CariRaporlariPage(a, saat());
        [[maybe_unused]] auto g = m.o.nav->push(p);
        QTRY_VERIFY(p->satirlar() && p->satirlar()->satirSayisi() == 1);
        // Set before the click, since the tap is what brings up the question.
        m.dialogs->cevapla(true);
        QTableView *v = p->tablo()->govde();
        QTRY_VERIFY(v->isVisible());
        // The click goes to the viewport, which is the widget that receives a table's mouse
        // events, and visualRect gives its position there. The table has to be visible first, or
        // the cell would have no usable rectangle.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
        QTRY_COMPARE(smsler().size(), 1);
        QVERIFY(smsMesaji(smsler()[0]).contains(QStringLiteral("02.03.2024'li F-1 numaralı Fatura -  10,00 tutarında")));
        // No page dialog was requested, so the tap did not also open the movement's detail.
        QCOMPARE(m.cagrilar("page").size(), size_t(0));
    }
};

QEV_TEST_CLASS(RaporBildirimiTest)

#include "raporbildirimitest.moc"
