// The demo server's visit records: the samples by customer, user, status and search, a
// record and an activity added (the activity's status becomes the record's), a deletion,
// the templates, and the customer location saved through the card's address.
#include "demooturumu.h"
#include "qevtestregistry.h"

#include <QDate>
#include <QTest>

// Checks the demo server's visit, picture and customer endpoints over the session that DemoOturumu
// opens. Qt Test runs init before a test function and cleanup after it, so istemci, tok and sunucu
// are usable only between demoAc and demoKapat. The visit test reads through getir, which fixes
// the date window, and often reduces the answer to its titles with basliklar. The location test
// also looks into the server's database, because a result code alone does not show what was
// stored.
class DemoCrmTest : public QObject, DemoOturumu
{
    Q_OBJECT

    DemoYanit getir(const QString &cari, const QString &kullanici, const QString &aranan = {})
    {
        // The window moves with the current date, from 365 days back to the start of tomorrow, so
        // a visit dated today at 09:00 falls inside it.
        const QString t1 = QDate::currentDate().addDays(-365).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
        const QString t2 = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
        // "-1" switches a filter off: with it for both customer and user the four samples come
        // back. The last status is left open here, so a visit is still found after its status
        // changes.
        return istemci->apiPost("/Musteri/ZiyaretGetir", {{"tarih1", t1}, {"tarih2", t2}, {"cariID", cari}, {"kullaniciID", kullanici},
                                                           {"aranan", aranan}, {"sonDurum", "-1"}}, tok);
    }
    static QStringList basliklar(const DemoYanit &y)
    {
        // The titles keep the order of the answer, so comparing two lists checks the order as well
        // as the content.
        QStringList l;
        for (const Json &z : y.veri())
            l << toQString(z.value("BASLIK", std::string()));
        return l;
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(demoAc(&hata), qPrintable(hata));
    }
    void cleanup() { demoKapat(); }

    void samplesAreFilteredAndAdded()
    {
        DemoYanit y = getir("-1", "-1");
        QCOMPARE(y.sonuc(), 1);
        QCOMPARE(basliklar(y).size(), 4);
        // Customer 501 has two of the four samples and user 701 has one.
        QCOMPARE(basliklar(getir("501", "-1")), (QStringList{"Aylık sipariş görüşmesi", "Tahsilat ziyareti"}));
        QCOMPARE(basliklar(getir("-1", "701")), QStringList{"Raf düzenlemesi fırsatı"});
        // The word searched for is not in the title found, so the search covers more than BASLIK.
        QCOMPARE(basliklar(getir("-1", "-1", "eksik")), QStringList{"Teslimat gecikmesi"});
        // Copied into a value, because the answer itself is a temporary that ends with this
        // statement.
        const Json ilk = getir("503", "-1").veri()[0];
        QCOMPARE(ilk["CARI_UNVAN"], Json("Ege Toptan Gıda A.Ş."));
        QCOMPARE(ilk["SON_DURUM"], Json(1));

        // ID -1 asks for a new visit. Customer 504 must have no sample visit in the window, since
        // the end of this test expects an empty list for it.
        const Json yeni{{"ID", -1}, {"CARI_ID", 504}, {"TUR_ID", 2}, {"BASLIK", "Yeni fırsat"}, {"ICERIK", "i"},
                        {"GORUSULEN_YETKILI", "Y"}, {"GORUSULEN_YETKILI_GSM", "1"}, {"JVR_CLIENT_ID", 702}, {"LAT", 0}, {"LNG", 0},
                        {"TARIH", toStd(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))) + " 09:00:00.000"}};
        y = istemci->apiPost("/Musteri/ZiyaretEkle", {{"ziyaret", toQString(yeni.dump())}}, tok);
        QCOMPARE(y.sonuc(), 1);
        // The answer to an addition is the new visit's id, which the activity and the deletions
        // below need.
        const qint64 id = y.veri().get<qint64>();
        // Only the title differs from the accepted visit, so the empty title is what brings result
        // 2.
        Json bos = yeni;
        bos["BASLIK"] = "";
        QCOMPARE(istemci->apiPost("/Musteri/ZiyaretEkle", {{"ziyaret", toQString(bos.dump())}}, tok).sonuc(), 2);

        // The activity is dated 2099, outside the window getir asks for. The visit is still found
        // afterwards, because its own date is today's.
        const Json aktivite{{"ID", -1}, {"ZIYARET_ID", id}, {"BASLIK", "Kapandı"}, {"ICERIK", "x"}, {"SABLON_ID", 0},
                            {"DURUM_ID", 3}, {"JVR_CLIENT_ID", 702}, {"LAT", 0}, {"LNG", 0}, {"TARIH", "2099-01-01 00:00:00.000"}};
        QCOMPARE(istemci->apiPost("/Musteri/ZiyaretDetayEkle", {{"ziyaretDetay", toQString(aktivite.dump())}}, tok).sonuc(), 1);
        y = istemci->apiPost("/Musteri/ZiyaretDetayGetir", {{"ziyaretID", QString::number(id)}}, tok);
        QCOMPARE(y.veri().size(), size_t(1));
        // No name was sent with the activity; the server adds it to the answer.
        QCOMPARE(y.veri()[0]["CLIENT_NAME"], Json("Ahmet Yılmaz"));
        QCOMPARE(getir("504", "-1").veri()[0]["SON_DURUM"], Json(3));
        QCOMPARE(istemci->apiPost("/Musteri/ZiyaretSablonGetir", {}, tok).veri().size(), size_t(3));

        QCOMPARE(istemci->apiPost("/Musteri/ZiyaretSil", {{"ziyaretID", QString::number(id)}}, tok).sonuc(), 1);
        // Deleting the same id again answers 2: a visit that is gone is reported, not silently
        // accepted.
        QCOMPARE(istemci->apiPost("/Musteri/ZiyaretSil", {{"ziyaretID", QString::number(id)}}, tok).sonuc(), 2);
        // Only the first visit was deleted, so an empty list also shows that the one without a
        // title was never stored.
        QCOMPARE(getir("504", "-1").veri().size(), size_t(0));
    }

    void sampleCustomerPictures()
    {
        DemoYanit y = istemci->apiPost("/DigerIslemler/ResimListele", {{"image_type", "2"}, {"source_ref", "501"}}, tok);
        QCOMPARE(y.veri(), Json::array({"v.jpg", "vitrin.jpg"}));
        // Image type 2 with reference 501 is served from the folder cari/501.
        const DemoYanit r = istemci->get(QStringLiteral("/assets/images/cari/501/v.jpg"));
        QCOMPARE(r.durum, 200);
        // The first four bytes are those of a PNG, although the name ends in .jpg.
        QVERIFY(r.ham.startsWith("\x89PNG"));
        // Deleted, they do not come back.
        QCOMPARE(istemci->apiPost("/DigerIslemler/ResimSil", {{"resim_adi", "vitrin.jpg"}, {"image_type", "2"}, {"source_ref", "501"}}, tok).sonuc(), 1);
        y = istemci->apiPost("/DigerIslemler/ResimListele", {{"image_type", "2"}, {"source_ref", "501"}}, tok);
        QCOMPARE(y.veri(), Json::array({"v.jpg"}));
    }

    void customerLocation()
    {
        DemoYanit y = istemci->apiPost("/musteri/CariEkleGuncelle",
                                       {{"cari_konum_json", "{\"LAT\":39.9208,\"LNG\":32.8541}"}, {"cari_logicalref", "504"}}, tok);
        QCOMPARE(y.sonuc(), 1);
        // The two coordinates are stored as one text, latitude first, joined by "#".
        QCOMPARE(sunucu->veritabani().kayit("cari", 504).value()["CLCARD_LOCATION"], Json("39.9208#32.8541"));
        // Latitude 91 is just past the limit of 90, while longitude 0 is valid, so the latitude is
        // what is refused.
        y = istemci->apiPost("/musteri/CariEkleGuncelle", {{"cari_konum_json", "{\"LAT\":91,\"LNG\":0}"}, {"cari_logicalref", "504"}}, tok);
        QCOMPARE(y.sonuc(), 2);
        // A location without one of its coordinates is refused as well.
        for (const char *eksik : {"{}", "{\"LAT\":39.9}", "{\"LNG\":32.8}"}) {
            y = istemci->apiPost("/musteri/CariEkleGuncelle", {{"cari_konum_json", eksik}, {"cari_logicalref", "504"}}, tok);
            QCOMPARE(y.sonuc(), 2);
        }
        // After four refused calls the first location still stands, so a refusal leaves the stored
        // value untouched.
        QCOMPARE(sunucu->veritabani().kayit("cari", 504).value()["CLCARD_LOCATION"], Json("39.9208#32.8541"));
        // The card form's own call still reaches its handler.
        y = istemci->apiPost("/Musteri/CariEkleGuncelle", {{"cari_json", "{\"LOGICALREF\":504,\"DEFINITION_\":\"Çınar Kafe 2\"}"}}, tok);
        QCOMPARE(y.sonuc(), 1);
        QCOMPARE(sunucu->veritabani().kayit("cari", 504).value()["DEFINITION_"], Json("Çınar Kafe 2"));
    }
};

QEV_TEST_CLASS(DemoCrmTest)
#include "democrmtest.moc"
