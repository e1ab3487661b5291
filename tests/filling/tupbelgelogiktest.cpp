// The logic of the cylinder documents against a real database, the REST double, the test
// dialogs and the recording sound player: the working lists, the pre-add check, the
// cylinder and gas lines, the grouping, the line edit, the two-document save and the
// depot transfer.
#include "dolumfixture.h"
#include "pages/nivro/tup_belge/faturafisislemleritupback.h"
#include "qevtestregistry.h"

#include <QTest>

using namespace dolum;

namespace {
struct Sonuc
{
    int kod;
    QString baslik; // the notice's title ("" none)
    QString ses;    // the sound ("" none)
};
} // namespace

// Qt Test calls init() and cleanup() around each test function and around each data row, so a row
// does not depend on lines, settings or sounds left by the one before. Tests that share a name
// with a _data slot run once per row of it.
class TupBelgeLogikTest : public QObject
{
    Q_OBJECT
    Ortam o;

    // Turns the JSON card into the card object, runs the asynchronous add to its end through
    // calistir and hands back its result code. Code 0 means the add was not refused; it does not
    // prove that a line was written, since a repeated scan also gives 0. With kontrolsuz left
    // false and no stage in a, the pre-add check takes part.
    int ekle(FaturaFisIslemleriTupBack &b, const Json &kart, TupGazEkleArgs a = {}, bool kontrolsuz = false)
    {
        return calistir(b.detayEkleTupGaz(kartOku(kart), kontrolsuz, std::move(a)));
    }

private Q_SLOTS:
    // A failed QVERIFY in init() makes Qt Test skip the test body, so no test runs on an
    // environment that did not open. cleanup() still follows.
    void init() { QVERIFY(o.ac()); }
    void cleanup() { o.kapat(); }

    void calismaListesi_data()
    {
        QTest::addColumn<QString>("modul");
        QTest::addColumn<qint64>("liste");
        QTest::newRow("DT") << "DT" << qint64(-99);
        QTest::newRow("DLM") << "DLM" << qint64(-98);
        QTest::newRow("MU") << "MU" << qint64(-1);
        // An unknown module falls back to the same list as MU, -1. Only DT and DLM have list
        // numbers of their own here.
        QTest::newRow("başka") << "XX" << qint64(-1);
    }
    void calismaListesi()
    {
        QFETCH(QString, modul);
        QFETCH(qint64, liste);
        // The list number is fixed by the module given to the constructor; no line has to be added
        // first. Other tests rely on these numbers when they filter on ORDFICHEREF.
        QCOMPARE(FaturaFisIslemleriTupBack(nullptr, modul, cari()).getSiparisId(), liste);
    }

    // The check, one row per rule, in the order the rules run.
    void onKontrol_data()
    {
        QTest::addColumn<QString>("modul");
        QTest::addColumn<Json>("ayar");     // NIVRO_AYARLARI laid over
        QTest::addColumn<Json>("kart");     // card fields laid over
        QTest::addColumn<int>("trCode");
        QTest::addColumn<int>("depo");
        QTest::addColumn<int>("doluluk");   // the stage's doluluk_durumu
        QTest::addColumn<bool>("kontrolsuz");
        QTest::addColumn<bool>("vade");
        QTest::addColumn<int>("beklenen");
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<QString>("ses");
        // An empty overlay changes nothing, so rows that use it for the settings run on the
        // fixture's defaults.
        const Json bos = Json::object();
        // A cylinder whose last customer is 777 instead of the document's customer, in state 8.
        // The foreign cylinder rows below share it and differ only in the setting, so a different
        // result comes from the setting alone.
        const Json baskaMusteride{{"SON_DURUM_MUSTERI_ID", 777}, {"HAREKET_DURUM_ID", 8}};
        QTest::newRow("MU emanet giriş park") << "MU" << bos << baskaMusteride << 1 << kDepo << 0 << false << false << 7
                                             << "Emanet Tüp Çıkışı" << "emanet_tup.mp3";
        // Setting 3 turns code 7 of the row above into the refusal -1. The notice and the sound
        // stay the same, so the caller can tell the two apart only by the code.
        QTest::newRow("MU emanet giriş 3 ret") << "MU" << Json{{"MU_EMANET_TUP_EKLEME_DURUMU", 3}} << baskaMusteride << 1
                                              << kDepo << 0 << false << false << -1 << "Emanet Tüp Çıkışı"
                                              << "emanet_tup.mp3";
        // With setting 2 the same card passes silently: code 0, no notice, no sound.
        QTest::newRow("MU emanet giriş kapalı") << "MU" << Json{{"MU_EMANET_TUP_EKLEME_DURUMU", 2}} << baskaMusteride << 1
                                               << kDepo << 0 << false << false << 0 << "" << "";
        // State 8 alone is not enough to stop an incoming cylinder. Here the last customer is the
        // document's own, so the rule does not apply.
        QTest::newRow("MU kendi tüpü giriş") << "MU" << bos << Json{{"SON_DURUM_MUSTERI_ID", kCari}, {"HAREKET_DURUM_ID", 8}}
                                            << 1 << kDepo << 0 << false << false << 0 << "" << "";
        QTest::newRow("MU boş çıkış varsayılan geçer") << "MU" << bos << bos << 8 << kDepo << 0 << false << false << 0 << ""
                                                      << "";
        // The rule for empty cylinders going out has to be switched on: the same card passes by
        // default in the row above and gives 9 once the setting is 1.
        QTest::newRow("MU boş çıkış açık") << "MU" << Json{{"MU_BOS_TUP_CIKISI_EKLEME_DURUMU", 1}} << bos << 8 << kDepo << 0
                                          << false << false << 9 << "Boş Tüp Çıkışı"
                                          << "bos_tupun_cikisina_izin_verilmiyor.mp3";
        // The rule is on here too, but the customer is listed in DOLUM_CARILERI by its LOGICALREF,
        // which exempts it.
        QTest::newRow("MU boş çıkış dolum carisi") << "MU"
                                                  << Json{{"MU_BOS_TUP_CIKISI_EKLEME_DURUMU", 1},
                                                          {"DOLUM_CARILERI", Json::array({Json{{"LOGICALREF", kCari}}})}}
                                                  << bos << 8 << kDepo << 0 << false << false << 0 << "" << "";
        // An exchange cylinder: the exchange firm and the owner are the same, 900. Like the empty
        // cylinder rule, the exchange rule passes by default, gives 7 when set to 1 and spares the
        // customers in DOLUM_CARILERI.
        const Json degisim{{"DEGISIM_FIRMA_ID", 900}, {"TUP_SAHIBI_ID", 900}};
        QTest::newRow("MU değişim varsayılan geçer") << "MU" << bos << degisim << 8 << kDepo << 1 << false << false << 0
                                                    << "" << "";
        QTest::newRow("MU değişim açık") << "MU" << Json{{"MU_EMANET_TUP_EKLEME_DURUMU_DEGISIM", 1}} << degisim << 8
                                        << kDepo << 1 << false << false << 7 << "Emanet Tüp Çıkışı (DG)"
                                        << "emanet_tup.mp3";
        QTest::newRow("MU değişim dolum carisi") << "MU"
                                                << Json{{"MU_EMANET_TUP_EKLEME_DURUMU_DEGISIM", 1},
                                                        {"DOLUM_CARILERI", Json::array({Json{{"LOGICALREF", kCari}}})}}
                                                << degisim << 8 << kDepo << 1 << false << false << 0 << "" << "";
        // The vade flag refuses an outgoing full cylinder with a notice but no sound. The next row
        // keeps the flag and sets doluluk to 0, and the cylinder passes.
        QTest::newRow("MU vade dolu çıkış") << "MU" << bos << Json{{"HAREKET_DURUM_ID", 5}} << 8 << kDepo << 1 << false
                                           << true << -1 << "Uyarı" << "";
        QTest::newRow("MU vade boş çıkış geçer") << "MU" << bos << Json{{"HAREKET_DURUM_ID", 4}} << 8 << kDepo << 0 << false
                                                << true << 0 << "" << "";
        // The card was last seen in depot 9 while the document works in kDepo. By default that
        // gives code 4; setting 3 in the next row makes it -1 with the same notice and sound.
        QTest::newRow("MU farklı depo") << "MU" << bos << Json{{"SON_DURUM_DEPO_ID", 9}} << 8 << kDepo << 1 << false
                                       << false << 4 << "Tüp Farklı Depoda" << "farkli_depo_islemi.mp3";
        QTest::newRow("MU farklı depo 3") << "MU" << Json{{"MU_FARKLI_DEPO_EKLEME_DURUMU", 3}}
                                         << Json{{"SON_DURUM_DEPO_ID", 9}} << 8 << kDepo << 1 << false << false << -1
                                         << "Tüp Farklı Depoda" << "farkli_depo_islemi.mp3";
        QTest::newRow("MU kendi depo dolu çıkış") << "MU" << bos << bos << 8 << kDepo << 1 << false << false << 0 << ""
                                                 << "";
        // The card and trCode are those of the first row, which expects 7. With kontrolsuz true
        // the check returns 0 and gives neither notice nor sound.
        QTest::newRow("kontrolsüz") << "MU" << bos << baskaMusteride << 1 << kDepo << 0 << true << false << 0 << "" << "";
        const Json musteride{{"HAREKET_DURUM_ID", 8}, {"SON_DURUM_MUSTERI_ID", 600}};
        QTest::newRow("DT müşteride") << "DT" << bos << musteride << 8 << kDepo << 0 << false << false << 1
                                     << "Tüp Müşteride" << "tup_musteride.mp3";
        // Both the state and the depot are wrong here. The expected result is the depot's, code 4
        // and its sound, not the 1 of the row above, so this row fixes which rule has the last
        // word.
        QTest::newRow("DT müşteride ve başka depoda") << "DT" << bos
                                                     << Json{{"HAREKET_DURUM_ID", 9}, {"SON_DURUM_DEPO_ID", 9}} << 8
                                                     << kDepo << 0 << false << false << 4 << "Tüp Farklı Depoda"
                                                     << "farkli_depo_islemi.mp3";
        // For DT the depot rule is switched off with 0, and depot 9 then passes without a notice.
        QTest::newRow("DT farklı depo kapalı") << "DT" << Json{{"DT_FARKLI_DEPO_EKLEME_DURUMU", 0}}
                                              << Json{{"SON_DURUM_DEPO_ID", 9}} << 8 << kDepo << 0 << false << false << 0
                                              << "" << "";
        // In DLM, state 8 together with another depot gives 4 under the customer title but with
        // the depot sound. The next row has the same depot and state 4, and that is a plain
        // refusal, -1.
        QTest::newRow("DLM müşteride") << "DLM" << bos << Json{{"HAREKET_DURUM_ID", 8}, {"SON_DURUM_DEPO_ID", 9}} << 25
                                      << kDepo << 1 << false << false << 4 << "Tüp müşteride" << "farkli_depo_islemi.mp3";
        QTest::newRow("DLM farklı depo") << "DLM" << bos << Json{{"HAREKET_DURUM_ID", 4}, {"SON_DURUM_DEPO_ID", 9}} << 25
                                        << kDepo << 1 << false << false << -1 << "Tüp Farklı Depoda"
                                        << "farkli_depo_islemi.mp3";
        // The cylinder's own state decides here: state 5 gives code 2, while state 4 in the next
        // row passes.
        QTest::newRow("DLM dolu") << "DLM" << bos << Json{{"HAREKET_DURUM_ID", 5}} << 25 << kDepo << 1 << false << false
                                 << 2 << "Dolu Tüp" << "tup_dolu.mp3";
        QTest::newRow("DLM boş") << "DLM" << bos << Json{{"HAREKET_DURUM_ID", 4}} << 25 << kDepo << 0 << false << false
                                << 0 << "" << "";
        // Value 3 means refusal for the MU depot setting, as in the row "MU farklı depo 3", but
        // not for DLM, where the same depot mismatch passes.
        QTest::newRow("DLM ayarlar 3 sayılmaz") << "DLM" << Json{{"DLM_FARKLI_DEPO_EKLEME_DURUMU", 3}}
                                               << Json{{"SON_DURUM_DEPO_ID", 9}} << 25 << kDepo << 0 << false << false
                                               << 0 << "" << "";
    }
    void onKontrol()
    {
        QFETCH(QString, modul);
        QFETCH(Json, ayar);
        QFETCH(Json, kart);
        QFETCH(int, trCode);
        QFETCH(int, depo);
        QFETCH(int, doluluk);
        QFETCH(bool, kontrolsuz);
        QFETCH(bool, vade);
        QFETCH(int, beklenen);
        QFETCH(QString, baslik);
        QFETCH(QString, ses);
        // The overlay is written before the object under test is built, so it counts whether the
        // settings are read in the constructor or during the check. Keys that the row does not
        // name keep their fixture value.
        for (const auto &[k, v] : ayar.items())
            o.nivroAyari()[k] = v;
        // Only MU rows get the default customer, the one the foreign cylinder and DOLUM_CARILERI
        // rows compare with. DT and DLM rows are given -1.
        FaturaFisIslemleriTupBack b(nullptr, modul, modul == QLatin1String("MU") ? cari() : cari(-1));
        // giris_cikis stays 2 in every row, even the incoming ones, so trCode is what tells the
        // check the direction. From the stage only doluluk_durumu varies.
        const Json asamaJson{{"oncelik", 1}, {"id", 8}, {"doluluk_durumu", doluluk}, {"giris_cikis", 2}};
        const int kod = calistir(b.eklemedenOncekiSonKontrol(kartOku(tupKart(1, "A1", kart)), trCode, depo, asamaJson,
                                                             kontrolsuz, vade));
        QCOMPARE(kod, beklenen);
        const auto notlar = o.notlar();
        // A row without a notice expects "", and an empty list gives a null QString. Qt treats the
        // two as equal, so one comparison covers both cases; where there are notices, the last one
        // counts.
        QCOMPARE(notlar.empty() ? QString() : notlar.back().baslik, baslik);
        if (!notlar.empty())
            QCOMPARE(notlar.back().sure, 1000);
        // Sounds are played with a delay, so the log is read only after this wait. Without it a
        // row that expects silence could pass before its sound arrives.
        o.sesleriBekle();
        QCOMPARE(o.ses->log.isEmpty() ? QString() : o.ses->log.last(), ses);
    }

    // An outgoing full cylinder: its line, its gas at the sales price, the sounds; scanned
    // again: nothing more.
    void tupVeGazSatiri()
    {
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
        // The missing next test date is what brings the second sound, test_tarihi_bitmis.mp3,
        // after the one for the movement.
        const Json k = tupKart(11, "OX-1", Json{{"GELECEK_TEST_TARIHI", nullptr}});
        QCOMPARE(ekle(b, k), 0);
        Rows s = satirlar();
        QCOMPARE(s.size(), size_t(2));
        QCOMPARE(s[0]["SPECODE"], Json("TUP"));
        QCOMPARE(s[0]["SPECODE2"], Json("OX-1"));
        QCOMPARE(s[0]["TRCODE"], Json(8));
        QCOMPARE(s[0]["ORDFICHEREF"], Json(-1));
        QCOMPARE(s[0]["CLIENTREF"], Json(kCari));
        QCOMPARE(s[0]["TKK_ID"], Json(11));
        QCOMPARE(s[0]["TUP_HAREKET_TUR_ID"], Json(8));
        QCOMPARE(s[0]["TH_KISA_KOD"], Json("MDC"));
        QCOMPARE(s[1]["SPECODE"], Json("GAZ"));
        // The gas line carries the cylinder's serial number as well. This shared SPECODE2 is what
        // later ties the two lines together for grouping and deletion.
        QCOMPARE(s[1]["SPECODE2"], Json("OX-1"));
        QCOMPARE(s[1]["STOCKREF"], Json(1911)); // no SPECODE5 match: the first usage
        QCOMPARE(s[1]["AMOUNT"], Json(6.5));
        QCOMPARE(s[1]["PRICE"], Json(10.0));
        // The two sounds come one after the other, so the pause must be long enough for both. The
        // list comparison then checks their order as well as their number.
        QTest::qWait(1700);
        QCOMPARE(o.ses->log, (QStringList{QStringLiteral("dolu_cikis.mp3"), QStringLiteral("test_tarihi_bitmis.mp3")}));

        // The log is emptied so that the check below sees the second scan alone.
        o.ses->log.clear();
        // A repeated scan reports 0 like a successful add. Only the unchanged line count and the
        // silent log show that nothing happened.
        QCOMPARE(ekle(b, k), 0);
        QCOMPARE(satirlar().size(), size_t(2));
        o.sesleriBekle();
        QVERIFY(o.ses->log.isEmpty());
    }

    // A card without a state is state 0: its next stage comes from the default table (an
    // empty cylinder out), and no gas goes with it.
    void durumsuzKart()
    {
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
        // The null state must not stop the add. It leads to movement 8, the same id a full
        // cylinder gets in tupVeGazSatiri, so the missing gas line and the sound bos_cikis.mp3 are
        // what show that it was taken as empty.
        QCOMPARE(ekle(b, tupKart(11, "OX-9", Json{{"HAREKET_DURUM_ID", nullptr}})), 0);
        const Rows s = satirlar();
        QCOMPARE(s.size(), size_t(1));
        QCOMPARE(s[0]["TUP_HAREKET_TUR_ID"], Json(8));
        QCOMPARE(s[0]["TRCODE"], Json(8));
        o.sesleriBekle();
        QCOMPARE(o.ses->log, QStringList{QStringLiteral("bos_cikis.mp3")});
    }

    void gazSecimi_data()
    {
        QTest::addColumn<QString>("specode5");
        QTest::addColumn<Json>("kart");
        QTest::addColumn<int>("gaz");
        QTest::addColumn<double>("miktar");
        // The customer's SPECODE5 picks the matching usage, gas 1912 with 7.0, instead of the
        // first usage, gas 1911 with 6.5.
        QTest::newRow("SPECODE5 eşleşen") << "MEDIKAL" << Json::object() << 1912 << 7.0;
        // The amount of the last filling, 4.25, replaces the usage amount 6.5, while the gas item
        // is still chosen by the usage. The next row leaves out the unit of that filling, and the
        // amount goes back to 6.5.
        QTest::newRow("son dolum miktarı") << "" << Json{{"SON_GIRIS_GAZ_MIKTAR", 4.25}, {"SON_GIRIS_GAZ_MIKTAR_BIRIM_DETAY_ID", 1}}
                                           << 1911 << 4.25;
        QTest::newRow("birim yoksa kullanım") << "" << Json{{"SON_GIRIS_GAZ_MIKTAR", 4.25}} << 1911 << 6.5;
        // Cylinder item 1902 has no usage defined, so the item itself becomes the gas line, with
        // amount 1.0.
        QTest::newRow("kullanımsız tüp") << "" << Json{{"ID", 12}, {"SERI_NO", "CO-1"}, {"TUP_STOK_ID", 1902}} << 1902 << 1.0;
    }
    void gazSecimi()
    {
        QFETCH(QString, specode5);
        QFETCH(Json, kart);
        QFETCH(int, gaz);
        QFETCH(double, miktar);
        // The byte array from toUtf8() lives until the end of this statement, so the pointer into
        // it is valid only while the customer and the object are being built.
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari(kCari, specode5.toUtf8().constData()));
        QCOMPARE(ekle(b, tupKart(11, "OX-1", kart)), 0);
        const Rows g = satirlar("SPECODE = 'GAZ'");
        QCOMPARE(g.size(), size_t(1));
        QCOMPARE(g[0]["STOCKREF"], Json(gaz));
        // QCOMPARE compares doubles with a tolerance, so small rounding differences in the stored
        // amount do not fail the row.
        QCOMPARE(g[0]["AMOUNT"].get<double>(), miktar);
    }

    // Incoming: the stage's direction gives TRCODE 1, the gas goes at the purchase price.
    void girisAlisFiyati()
    {
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
        TupGazEkleArgs a;
        // The stage is given by the caller instead of being worked out from the card. Its
        // giris_cikis 1 becomes TRCODE 1 on both lines, and doluluk_durumu 1 means that gas comes
        // along.
        a.sonrakiAsama = Json{{"MODEL", Json{{"ID", 11}, {"KISA_KOD", "MDG"}}},
                              {"JSON", Json{{"oncelik", 1}, {"id", 11}, {"doluluk_durumu", 1}, {"giris_cikis", 1}}}};
        // State 8 with customer 777 is the card that makes the pre-add check return 7 in
        // onKontrol. It is used on purpose: the add gives 0 here because the given stage bypasses
        // that check.
        QCOMPARE(ekle(b, tupKart(11, "OX-1", Json{{"HAREKET_DURUM_ID", 8}, {"SON_DURUM_MUSTERI_ID", 777}}), a), 0);
        const Rows s = satirlar();
        QCOMPARE(s.size(), size_t(2));
        QCOMPARE(s[0]["TRCODE"], Json(1));
        QCOMPARE(s[1]["TRCODE"], Json(1));
        QCOMPARE(s[1]["PRICE"], Json(5.0));
        o.sesleriBekle();
        QCOMPARE(o.ses->log.join(QLatin1Char(',')), QStringLiteral("dolu_giris.mp3")); // a given stage is not checked
    }

    void eksikStoklar()
    {
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
        // The cylinder's item is missing.
        QCOMPARE(ekle(b, tupKart(11, "X-1", Json{{"TUP_STOK_ID", 4444}})), -1);
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).back().metin, QString::fromUtf8("Tüp Gaz Stoğu Bulunamadı."));
        // No line may be left behind by the refused add. The count of 1 further down relies on
        // this too.
        QVERIFY(satirlar().empty());
        // The gas item is missing: the cylinder stays without gas.
        QVERIFY(koy("M_TUP_GAZ_KULLANIM", Json{{"ID", 3}, {"TUP_STOK_ID", 1902}, {"GAZ_STOK_ID", 5555},
                                                {"GAZ_BIRIM_DETAY_ID", 1}, {"KULLANIM_MIKTARI", 1}}) > 0);
        // In gazSecimi item 1902 has no usage and serves as its own gas. Now it has one that
        // points to the absent item 5555; there is no fallback, but a notice and code 0 with the
        // cylinder line alone.
        QCOMPARE(ekle(b, tupKart(12, "CO-1", Json{{"TUP_STOK_ID", 1902}})), 0);
        QCOMPARE(o.notlar().back().metin, QString::fromUtf8("Tüp'e bağlı stok bulunamadı."));
        QCOMPARE(satirlar().size(), size_t(1));
        // An empty given usage list: code 5, the cylinder line stays.
        TupGazEkleArgs a;
        // Setting an empty list is not the same as leaving the field untouched. Untouched, the add
        // looks up the usages itself, as in the other tests; an empty list tells it that there are
        // none.
        a.tupGazKullanimlari = Rows{};
        QCOMPARE(ekle(b, tupKart(13, "OX-3"), a), 5);
        QCOMPARE(satirlar("SPECODE2 = 'OX-3'").size(), size_t(1));
    }

    void gruplama()
    {
        auto satir = [](int pk, const char *kod, const char *seri) {
            M_ORDER_LINE s;
            s.set("PK_ID", pk);
            s.set("SPECODE", kod);
            s.set("SPECODE2", seri);
            return s;
        };
        // Newest first, as the list is read.
        const std::vector<M_ORDER_LINE> l{satir(9, "GAZ", "B"), satir(8, "", ""),    satir(7, "TUP", "B"),
                                          satir(6, "GAZ", "A"), satir(5, "TUP", "A"), satir(4, "X", "A")};
        // Traced by PK_ID, the input 9, 8, 7, 6, 5, 4 becomes B with 7 and 9, "8" with 8, A with 5
        // and 6, and "4" with 4. The groups keep the order of the list.
        const auto g = FaturaFisIslemleriTupBack::grupla(l);
        QCOMPARE(g.size(), size_t(4));
        QCOMPARE(g[0].SPECODE2, QStringLiteral("B"));
        // DETAYLAR holds positions in l, not copies of the lines, so the vector must stay
        // unchanged while the groups are in use. Inside a group the cylinder comes first: position
        // 2 (PK_ID 7) stands before position 0 (PK_ID 9).
        QCOMPARE(l[g[0].DETAYLAR[0]].get("PK_ID"), Json(7));
        QCOMPARE(l[g[0].DETAYLAR[1]].get("PK_ID"), Json(9));
        // A line without a serial number is named after its own PK_ID, so several such lines would
        // not fall into one group.
        QCOMPARE(g[1].SPECODE2, QStringLiteral("8"));
        QCOMPARE(g[2].SPECODE2, QStringLiteral("A"));
        QCOMPARE(g[2].DETAYLAR.size(), size_t(2));
        QCOMPARE(g[3].SPECODE2, QStringLiteral("4")); // another kind keeps its own group
    }

    // The line editor's movement type turns the cylinder around and its gas with it.
    void satirDuzenle()
    {
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
        // The card is stored as well as passed to ekle, because the edits below are handed only
        // the line.
        QVERIFY(kartlariYaz({tupKart(11, "OX-1")}));
        QCOMPARE(ekle(b, tupKart(11, "OX-1")), 0);
        Json tup = satirlar("SPECODE = 'TUP'").front();
        // Only the movement id is changed in this copy. TRCODE, TH_KISA_KOD and the gas line still
        // hold the outgoing values, and the update has to derive the new ones.
        tup["TUP_HAREKET_TUR_ID"] = 11; // "MDG": full, incoming
        QVERIFY(calistir(b.detayGuncelleTupGaz(tup)));
        Rows s = satirlar();
        QCOMPARE(s.size(), size_t(2));
        QCOMPARE(s[0]["TRCODE"], Json(1));
        QCOMPARE(s[0]["TH_KISA_KOD"], Json("MDG"));
        QCOMPARE(s[1]["SPECODE"], Json("GAZ"));
        QCOMPARE(s[1]["TRCODE"], Json(1));
        QCOMPARE(s[1]["PRICE"], Json(5.0)); // movement 11 takes the purchase price

        tup = s[0];
        tup["TUP_HAREKET_TUR_ID"] = 6; // "MBG": empty, incoming
        QVERIFY(calistir(b.detayGuncelleTupGaz(tup)));
        s = satirlar();
        // Changing from full to empty removes the gas line, since an empty cylinder carries none.
        // The edit therefore changes the number of lines, and s must be read again after it.
        QCOMPARE(s.size(), size_t(1));
        QCOMPARE(s[0]["TH_KISA_KOD"], Json("MBG"));

        QVERIFY(calistir(b.alisSatisTuruDegistir(s[0]["PK_ID"].get<qint64>(), 2)));
        // The purchase or sale type is kept in LINENO_. The value 2 is what alisSatisDepozitoMetni
        // turns into the deposit text on the next line.
        QCOMPARE(satirlar()[0]["LINENO_"], Json(2));
        QCOMPARE(FaturaFisIslemleriTupBack::alisSatisDepozitoMetni(satirlar()[0]), QStringLiteral("  (Depozito)"));
        QVERIFY(b.detaySilTupGaz(QStringLiteral("OX-1")));
        QVERIFY(satirlar().empty());
    }

    void temizlemeBaskaListelereDokunmaz()
    {
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
        QCOMPARE(ekle(b, tupKart(11, "OX-1")), 0);
        // The sales editor's line of another customer, and a transfer line.
        QVERIFY(koy("M_ORDER_LINE", Json{{"ORDFICHEREF", -1}, {"CLIENTREF", 777}, {"STOCKREF", 1911}}) > 0);
        QVERIFY(koy("M_ORDER_LINE", Json{{"ORDFICHEREF", -99}, {"CLIENTREF", kCari}, {"STOCKREF", 1911}}) > 0);
        // Each of the two foreign lines shares just one key with this document: the first the list
        // -1, the second the customer kCari. Clearing must match on both together, or one of them
        // would be lost.
        QVERIFY(b.detaylariTemizle());
        const Rows kalan = satirlar();
        QCOMPARE(kalan.size(), size_t(2));
        QCOMPARE(kalan[0]["CLIENTREF"], Json(777));
        QCOMPARE(kalan[1]["ORDFICHEREF"], Json(-99));
    }

    void kaydet_data()
    {
        QTest::addColumn<QStringList>("kartlar"); // "g" incoming, "c" outgoing
        QTest::addColumn<QList<int>>("trKodlari");
        QTest::newRow("yalnız giriş") << QStringList{"g", "g"} << QList<int>{1};
        QTest::newRow("yalnız çıkış") << QStringList{"c"} << QList<int>{8};
        // The mixed order checks that the lines are sorted by direction: three cards give two
        // documents, TRCODE 1 with one cylinder and TRCODE 8 with two.
        QTest::newRow("ikisi") << QStringList{"c", "g", "c"} << QList<int>{1, 8};
    }
    void kaydet()
    {
        QFETCH(QStringList, kartlar);
        QFETCH(QList<int>, trKodlari);
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
        int id = 20;
        for (const QString &yon : kartlar) {
            ++id;
            // Serial numbers must differ, S21, S22 and so on, because a serial already in the list
            // is not added again.
            const std::string seri = "S" + std::to_string(id);
            TupGazEkleArgs a;
            // Incoming cards get an empty incoming stage, so no gas line joins them. Outgoing
            // cards keep the unset stage and have it worked out from the card.
            if (yon == QLatin1String("g"))
                a.sonrakiAsama = Json{{"MODEL", Json{{"ID", 6}, {"KISA_KOD", "MBG"}}},
                                      {"JSON", Json{{"oncelik", 1}, {"id", 6}, {"doluluk_durumu", 0}, {"giris_cikis", 1}}}};
            QCOMPARE(ekle(b, tupKart(id, seri.c_str()), a), 0);
        }
        // An unrelated working line of another customer stays.
        QVERIFY(koy("M_ORDER_LINE", Json{{"ORDFICHEREF", -1}, {"CLIENTREF", 777}, {"STOCKREF", 1911}, {"TRCODE", 8}}) > 0);
        auto gruplu = dbBekle(b.getGrupluGirisCikisDetaylari(8));
        QVERIFY(gruplu);
        M_CURRENCY_TYPE doviz;
        doviz.set("DovizTipi", 1);
        // One save may write two documents, yet it returns a single number. The loop below expects
        // it in DOCODE of each document and in SPEC_FIELD3 of each line.
        const DbResult<QString> no = dbBekle(b.tupGazFisKaydet(gruplu->detaylar, doviz, 0, Json{{"ACIKLAMA1", "not"}}));
        QVERIFY2(no, qPrintable(no.error()));
        // Sorting by TRCODE lines the documents up with trKodlari, which is written in ascending
        // order, so index i means the same document in both.
        const Rows fisler = SunucuMakinesi::select("SELECT * FROM M_ORDER_FICHE ORDER BY TRCODE");
        QCOMPARE(int(fisler.size()), int(trKodlari.size()));
        for (int i = 0; i < trKodlari.size(); ++i) {
            const Json &f = fisler[size_t(i)];
            QCOMPARE(f["TRCODE"], Json(trKodlari[i]));
            QCOMPARE(f["M_TYPE"], Json(3));
            QCOMPARE(f["IS_SYNC"], Json(0));
            QCOMPARE(f["DOCODE"], Json(toStd(*no)));
            // The chosen currency type 1 is expected on the incoming document only; the outgoing
            // one carries 0.
            QCOMPARE(f["TRCURR"], Json(trKodlari[i] == 1 ? 1 : 0));
            // Saving moves the working lines instead of copying them: ORDFICHEREF changes from -1
            // to the PK_ID of the new document.
            const Rows bagli = satirlar("ORDFICHEREF = ?", {f["PK_ID"]});
            QVERIFY(!bagli.empty());
            for (const Json &s : bagli) {
                QCOMPARE(s["TRCODE"], Json(trKodlari[i]));
                QCOMPARE(s["SPEC_FIELD3"], Json(toStd(*no)));
            }
        }
        QCOMPARE(satirlar("ORDFICHEREF = -1").size(), size_t(1)); // only the other customer's
    }

    // The outgoing document cannot be stored (its line left the list meanwhile): neither is.
    void ikisiYaDaHicbiri()
    {
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
        TupGazEkleArgs giris;
        giris.sonrakiAsama = Json{{"MODEL", Json{{"ID", 6}, {"KISA_KOD", "MBG"}}},
                                  {"JSON", Json{{"oncelik", 1}, {"id", 6}, {"doluluk_durumu", 0}, {"giris_cikis", 1}}}};
        QCOMPARE(ekle(b, tupKart(31, "G-1"), giris), 0);
        // State 4 makes this an empty cylinder going out, so it has no gas line and the outgoing
        // side holds exactly one detail.
        QCOMPARE(ekle(b, tupKart(32, "C-1", Json{{"HAREKET_DURUM_ID", 4}})), 0);
        auto gruplu = dbBekle(b.getGrupluGirisCikisDetaylari(8));
        QVERIFY(gruplu);
        QCOMPARE(gruplu->detaylar.GIREN_DETAYLAR.size(), size_t(1));
        QCOMPARE(gruplu->detaylar.CIKAN_DETAYLAR.size(), size_t(1));
        // gruplu was read before this deletion and still names the line of C-1. The save thus
        // starts with a detail that is no longer in the database.
        QVERIFY(b.detaySilTupGaz(QStringLiteral("C-1")));
        const DbResult<QString> no = dbBekle(b.tupGazFisKaydet(gruplu->detaylar, M_CURRENCY_TYPE(), -1, Json::object()));
        QVERIFY(!no);
        // The incoming document had all it needed, so its absence shows that the two are saved as
        // one unit: when one fails, the other is undone.
        QVERIFY(SunucuMakinesi::select("SELECT * FROM M_ORDER_FICHE").empty());
        const Rows kalan = satirlar();
        QCOMPARE(kalan.size(), size_t(1));
        QCOMPARE(kalan[0]["ORDFICHEREF"], Json(-1));
        // The surviving line must not keep a document number from the failed save. Null and empty
        // text both count as no number.
        QVERIFY(kalan[0]["SPEC_FIELD3"].is_null() || kalan[0]["SPEC_FIELD3"] == Json(""));
    }

    void depoTransferi_data()
    {
        QTest::addColumn<int>("cevap"); // 0: malformed
        QTest::addColumn<bool>("kabul");
        QTest::newRow("kabul") << 1 << true;
        QTest::newRow("ret") << 2 << false;
        QTest::newRow("bozuk") << 0 << false;
    }
    void depoTransferi()
    {
        QFETCH(int, cevap);
        QFETCH(bool, kabul);
        FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("DT"), cari(-1));
        QCOMPARE(ekle(b, tupKart(11, "OX-1")), 0);
        // The same card gives two lines in the MU list. In the transfer list there is the cylinder
        // alone, without a gas line.
        QCOMPARE(satirlar("ORDFICHEREF = -99").size(), size_t(1));
        const QString yol = QStringLiteral("/api/Belge/DepoTransferi");
        // The status is 200 although the body is broken JSON, so the failure has to be noticed
        // while reading the body and not from the HTTP status.
        if (cevap == 0)
            o.m.sv->setDefault(yol, RestReply(200, QByteArray("{bozuk")));
        else
            o.m.sv->setDefault(yol, zarf(cevap));
        QCOMPARE(calistir(b.tupGazDepoTransferi(kDepo, 4)), kabul);
        const auto istekler = o.m.sv->requestsTo(yol);
        // Exactly one request is expected in all three cases, so a refusal or an unreadable reply
        // does not lead to a second try.
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].field(QStringLiteral("kaynak_depo")), QStringLiteral("3"));
        QCOMPARE(istekler[0].field(QStringLiteral("hedef_depo")), QStringLiteral("4"));
        QVERIFY(istekler[0].field(QStringLiteral("eklenecek_siparisler")).contains(QStringLiteral("OX-1")));
        // The working list is emptied only after the server has accepted the transfer. After a
        // refusal or a malformed reply the line stays, and the user can send it again.
        QCOMPARE(satirlar("ORDFICHEREF = -99").size(), size_t(kabul ? 0 : 1));
        // Either no loading dialog was shown, or the last one was closed. This holds for the
        // failing replies too, so an error must not leave the dialog open.
        QVERIFY(o.dialogs->cagrilar(QStringLiteral("loading")).empty()
                || o.dialogs->cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());
    }
};

// Registers the class with the shared test runner. The .moc include below it is needed because a
// Q_OBJECT class is defined in this .cpp and not in a header.
QEV_TEST_CLASS(TupBelgeLogikTest)
#include "tupbelgelogiktest.moc"
