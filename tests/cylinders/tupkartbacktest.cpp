// The cylinder card calls on the wire: each call's path and fields in order against the
// REST double, the report's eighteen fields, and what a failed call answers.
#include "pages/nivro/tup_gaz_islem/tup_gaz_tyd_raporlar/tydraporlarback.h"
#include "pages/nivro/tup_kimlik_karti/tupkimlikkartiback.h"
#include "qevtestregistry.h"
#include "tupekranfixture.h"

#include <QTest>

using namespace tupekran;

namespace {
// The conversion and the owner change share this body. The card list travels as JSON text inside a
// field, and the one number given to the call, 57, goes out twice as text, under tup_stok_id and
// tupSahibiId.
QString donusumAlanlari()
{
    return toQString(Json{{"tkk_listesi", Json::array({Json{{"ID", 1}}}).dump()}, {"tup_stok_id", "57"}, {"tupSahibiId", "57"}}.dump());
}
} // namespace

// Drives the card's back object against the REST double m. The wire test compares whole request
// bodies, the report test checks a form built without a request, and the last test feeds failing
// or bare replies.
class TupKartBackTest : public QObject
{
    Q_OBJECT
    Makine m;
    // Lives as long as the test object; init gives it a new http client before every test and
    // cleanup takes it away again.
    TupKimlikKartiBack back;

    // The fields of the only request to the path, as a map in their order.
    Json alanlar(const QString &yol) const
    {
        const auto r = m.sv->requestsTo(QStringLiteral("/api") + yol);
        // With no request or several, the count is returned instead of a form. A number can't
        // equal the expected object, so the comparison fails and shows how many requests arrived,
        // and r[0] is not read on an empty list.
        if (r.size() != 1)
            return Json(int(r.size()));
        Json j = Json::object();
        // Json keeps its keys in the order of insertion, so the comparison in tel also fails when
        // two fields change places. A name sent twice would leave just its last value here.
        for (const auto &[ad, deger] : r[0].form)
            j[toStd(ad)] = toStd(deger);
        return j;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        back.http = std::make_shared<QevHttp>();
    }
    void cleanup()
    {
        // The client goes before the server it talked to is closed.
        back.http.reset();
        m.kapat();
    }

    // A row holds the branch to run in tel, the path without its /api prefix, and the expected
    // fields as JSON text. Numbers are expected as strings, because form fields are text: stock
    // 1901 must arrive as "1901".
    void tel_data()
    {
        QTest::addColumn<QString>("cagri");
        QTest::addColumn<QString>("yol");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("mtp") << "mtp" << "/TupKimlikKarti/MtpListesi" << R"({"aranan":"A","aktif":"1","bagliManifoldID":"-1"})";
        QTest::newRow("gaz kullanım") << "gazGetir" << "/TupKimlikKarti/TupGazKullanimGetirTupStokID" << R"({"tup_stok_id":"1901"})";
        // The list is a JSON document inside a field, hence the two dumps: the inner one makes the
        // text [{"ID":-1}], the outer one writes the expected object around that text.
        QTest::newRow("gaz kaydet") << "gazKaydet" << "/TupKimlikKarti/TupGazKullanimEkleGuncelle" << toQString(Json{{"tgk_list", Json::array({Json{{"ID", -1}}}).dump()}}.dump());
        QTest::newRow("gaz sil") << "gazSil" << "/TupKimlikKarti/TupGazKullanimSil" << toQString(Json{{"tgk", Json{{"ID", 3}}.dump()}}.dump());
        QTest::newRow("adr") << "adrGetir" << "/TupKimlikKarti/AdrBilgileri" << R"({"stok_id":"1911"})";
        // The test passes just {"UN":"1072"}; the call itself has to wrap it in GAZ_EK_BILGI
        // before writing it as text.
        QTest::newRow("adr kaydet") << "adrKaydet" << "/TupKimlikKarti/AdrEkleGuncelle"
                                    << toQString(Json{{"items_content_json", Json{{"GAZ_EK_BILGI", Json{{"UN", "1072"}}}}.dump()}, {"stok_id", "1911"}}.dump());
        QTest::newRow("dönüşüm") << "donusum" << "/TupKimlikKarti/TupDonusumIslemi"
                                 << donusumAlanlari();
        QTest::newRow("sahip değişimi") << "sahip" << "/TupKimlikKarti/TupSahibiDegistir"
                                        << donusumAlanlari();
        // tel passes two dates and nothing else, so the other seven values pin the defaults of the
        // call. The end time 18:30 must be written with seconds and milliseconds, 18:30:00.000.
        QTest::newRow("kira") << "kira" << "/TupKimlikKarti/TupKiraListesiSeriBazli"
                              << R"({"aranan":"","tum_liste":"0","tarih1":"2026-01-01 08:00:00.000","tarih2":"2026-01-31 18:30:00.000","detayli":"0","odenenDahil":"1","cariKod":"","cariID":"-1","listelemeTuru":"2"})";
        QTest::newRow("kart kaydet") << "kart" << "/TupKimlikKarti/TupKimlikKartiEkleGuncelle" << toQString(Json{{"tkk", Json{{"ID", -1}, {"SERI_NO", "X"}}.dump()}}.dump());
        QTest::newRow("muayene") << "muayene" << "/TupGazRaporlar/TupMuayeneTYDBazli" << R"({"tydId":"88"})";
    }
    void tel()
    {
        QFETCH(QString, cagri);
        QFETCH(QString, yol);
        QFETCH(QString, beklenen);
        // The reply has to be in place before the call, since waitFor runs the call to its end.
        m.sv->setDefault(QStringLiteral("/api") + yol, zarf(1, Json::array()));
        const QDateTime t1(QDate(2026, 1, 1), QTime(8, 0));
        const QDateTime t2(QDate(2026, 1, 31), QTime(18, 30));
        // The name in the row selects one call. A name that matches no branch sends nothing,
        // alanlar then answers 0 and the row fails.
        if (cagri == "mtp") QCoro::waitFor(back.mtpListesiGetir("A"));
        if (cagri == "gazGetir") QCoro::waitFor(back.tupGazKullanimGetir(1901));
        if (cagri == "gazKaydet") QCoro::waitFor(back.tupGazKullanimEkleGuncelle(Json::array({Json{{"ID", -1}}})));
        if (cagri == "gazSil") QCoro::waitFor(back.tupGazKullanimSil(Json{{"ID", 3}}));
        if (cagri == "adrGetir") QCoro::waitFor(back.tupGazAdrBilgileriGetir(1911));
        if (cagri == "adrKaydet") QCoro::waitFor(back.tupGazAdrBilgiEkleGuncelle(Json{{"UN", "1072"}}, 1911));
        // The last argument is the end of the path, so one method serves this row and the next,
        // and both must produce the same fields.
        if (cagri == "donusum") QCoro::waitFor(back.tupDonusumDegisimIslemi(Json::array({Json{{"ID", 1}}}), 57, "/TupDonusumIslemi"));
        if (cagri == "sahip") QCoro::waitFor(back.tupDonusumDegisimIslemi(Json::array({Json{{"ID", 1}}}), 57, "/TupSahibiDegistir"));
        if (cagri == "kira") QCoro::waitFor(back.tupKiralariGetir(t1, t2));
        if (cagri == "kart") QCoro::waitFor(back.tupKimlikKartiEkleGuncelle(Json{{"ID", -1}, {"SERI_NO", "X"}}));
        if (cagri == "muayene") QCoro::waitFor(back.tupMuayeneDegerleriGetir(88));
        QCOMPARE(alanlar(yol), Json::parse(beklenen.toStdString()));
    }

    void raporOnSekizAlan()
    {
        TupGazRaporlarSecenekleri s;
        s.tkkID = 15;
        s.seriNo = QStringLiteral("ABC");
        const Json f = TupYasamDongusuRaporlarBack::form(s);
        QCOMPARE(f.size(), size_t(18));
        QStringList adlar;
        for (auto it = f.begin(); it != f.end(); ++it)
            adlar << toQString(it.key());
        // These names are not in alphabetical order; the comparison holds because the form keeps
        // the order in which its fields were put in.
        QCOMPARE(adlar, (QStringList{"seri_no", "rapor_tur_id", "aranan", "tkk_id", "hareket_tipi_liste", "tarih1", "tarih2",
                                     "musteri_id", "son_durum_musteri_id", "dolum_parti_no", "dolum_seri_no", "tup_stok_id",
                                     "tup_sahip_id", "kaynak_depo_nr", "hedef_depo_nr", "durum_id", "tup_sahibi_id",
                                     "son_durum_depo_id"}));
        QCOMPARE(f["tkk_id"], Json("15"));
        QCOMPARE(f["seri_no"], Json("ABC"));
        // No date was set in the options, and an unset date is sent as the start of 1970 and not
        // as an empty text.
        QCOMPARE(f["tarih1"], Json("1970-01-01 00:00:00.000"));
        QCOMPARE(f["rapor_tur_id"], Json("2"));
        QCOMPARE(f["durum_id"], Json("3"));
        // An unset reference is sent as the text -1, so the field is still present in the form.
        for (const char *a : {"musteri_id", "son_durum_musteri_id", "tup_stok_id", "tup_sahip_id", "kaynak_depo_nr",
                              "hedef_depo_nr", "tup_sahibi_id", "son_durum_depo_id"})
            QCOMPARE(f[a], Json("-1"));
        QCOMPARE(TupYasamDongusuRaporlarBack::yol(s), QStringLiteral("/TupGazRaporlar/TupYasamDongusuRaporlar"));
        s.raporSorguTuru = 1;
        QCOMPARE(TupYasamDongusuRaporlarBack::yol(s), QStringLiteral("/TupGazRaporlar/TupKimlikKartiDurumRaporlari"));
    }

    void basarisizCevaplar()
    {
        // No result code: 99. No server list: no list.
        m.sv->setDefault(QStringLiteral("/api/TupKimlikKarti/TupGazKullanimSil"), RestReply::json(Json{{"x", 1}}));
        // The reply is valid JSON but carries no result code, and the call has to turn that into
        // 99, the same code the tests use for a failure.
        QCOMPARE(QCoro::waitFor(back.tupGazKullanimSil(Json::object())), 99);
        m.sv->setDefault(QStringLiteral("/api/TupKimlikKarti/MtpListesi"), zarf(99));
        QVERIFY(!QCoro::waitFor(back.mtpListesiGetir(QString())));
        m.sv->setDefault(QStringLiteral("/api/TupKimlikKarti/TupGazKullanimEkleGuncelle"), zarf(1));
        // Code 1 without a list is still a success here, because a save hands back the code alone.
        QCOMPARE(QCoro::waitFor(back.tupGazKullanimEkleGuncelle(Json::array())), 1);
        TupYasamDongusuRaporlarBack rapor;
        rapor.http = back.http;
        // This test sets no reply for the report path, and the answer must be empty instead of an
        // empty list.
        QVERIFY(!QCoro::waitFor(rapor.tupGazRaporlar({})));
    }
};

// The class with its Q_OBJECT stands in a .cpp file, so the moc output has to be included at the
// end of this same file.
QEV_TEST_CLASS(TupKartBackTest)
#include "tupkartbacktest.moc"
