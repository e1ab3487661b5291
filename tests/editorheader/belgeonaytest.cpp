// Confirming a document from the editor: the chain of checks with its messages and
// what the checks write on the way; the description and mandatory-field checks after
// it; a stored document with the editor's arguments, the series advanced, printing
// offered and the editor closed, or the collection opened for a cash sale; and the
// guard that keeps a second press, a failed write or a closed editor from doing harm.
#include "editorheaderfixture.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "qevtestregistry.h"

#include <QTimer>
#include <chrono>

using namespace baslik;

namespace {

// The risk tests register their canned answer under this path and count requests by it, so a
// confirmation that skips the risk check shows up as zero requests.
const QString kRisk = QStringLiteral("/api/Musteri/CariRiskLimitiGetir");

// A risk row whose invoice limit leaves `kalan` for the document and whose over-limit
// action is `aksiyon`.
Json riskSatiri(double kalan, int aksiyon)
{
    // Every limit, total and flag is filled in with zero first, and the values that matter are set
    // afterwards. Only the ACCRISK pair carries real amounts.
    Json r = Json::object();
    for (const char *ad : {"CSTCSRISKLIMIT", "MYCSRISKLIMIT", "DESPRISKLIMIT", "ORDRISKLIMIT", "ORDRISKLIMITSUGG",
                           "CSTCSCIRORISKLIMIT", "DESPRISKLIMITSUG", "ACCRSKBLNCED", "CSTCSRSKBLNCED", "MYCSRSKBLNCED",
                           "DESPRSKBLNCED", "ORDRSKBLNCED", "ORDRSKBLNCEDSUG", "CSTCSCIRORSKBLNCED", "DESPRSKBLNCEDSUG",
                           "CSTCSOWNRISKTOTAL", "MYCSRISKTOTAL", "DESPRISKTOTAL", "ORDRISKTOTAL", "ORDRISKTOTALSUGG",
                           "CSTCSCIRORISKTOTAL", "DESPRISKTOTALSUG"})
        r[ad] = 0.0;
    for (const char *ad : {"RISKTYPES4", "RISKTYPES5", "RISKTYPES6", "CSDOWNSRISK", "CSCIRODOWNSRISK"})
        r[ad] = 0;
    r["RISKTYPES1"] = 1;
    r["RISKCTRLTYPE"] = 1;
    // With kalan = 50.5 the limit is 1050.5 against 1000 already used, which leaves 50.5; the
    // messages in risk() are expected to name that remainder.
    r["ACCRISKLIMIT"] = 1000.0 + kalan;
    r["ACCRISKTOTAL"] = 1000.0;
    // The same action goes into all four over-limit fields, so the outcome does not depend on
    // which of them the document type consults.
    r["ACCRISKOVER"] = aksiyon;
    r["DESPRISKOVER"] = aksiyon;
    r["ORDRISKOVER"] = aksiyon;
    r["ORDRISKOVERSUGG"] = aksiyon;
    return r;
}

} // namespace

// Each test prepares settings, rows and working lines through the fixture `m`, opens an editor
// with m.editor(), confirms through onayla() and then reads the stored tables, the notes, the
// dialogs and the recorded closings. Settings, lines and dialog answers have to be in place before
// the confirmation, because it consumes them while it runs. The last test drives the real editor
// page with mouse clicks instead.
class BelgeOnayTest : public QObject
{
    Q_OBJECT
    Makine m;

    void onayla()
    {
        // The lambda captures nothing and takes pointers, because coroutine parameters are copied
        // into the coroutine frame while captures would stay in the lambda object, which is a
        // temporary here.
        bool bitti = false;
        auto t = [](FaturaFisOnay *o, bool *b) -> QCoro::Task<void> {
            co_await o->siparisOnayla();
            *b = true;
        }(m.onay, &bitti);
        // Spins the event loop until the coroutine has run to its end, so network answers and
        // dialogs inside the confirmation are processed before the caller looks at results.
        QTRY_VERIFY(bitti);
    }
    // A missing or unreadable value becomes -99, a number no test expects, so a comparison with a
    // literal fails with a readable message instead of dereferencing an empty optional.
    static qint64 sayi(const Json &r, const char *k) { return QevAlan::tamSayi(r, k).value_or(-99); }

private Q_SLOTS:
    // Qt Test runs this before every data row, but after the matching _data function has built its
    // table; that is why the tables hold only translation keys.
    void init()
    {
        QVERIFY(m.ac());
        // Off by default so that the print question does not add to the alerts a test counts. The
        // print tests switch it on again after this.
        Static::ayarlarJson()["BELGE_ISLEM_SONRASI_YAZDIRMA_SOR"] = false;
    }
    void cleanup() { m.kapat(); }

    // Each check of the chain, its message and duration; nothing is stored, nothing is
    // numbered, the editor stays and its lines are still the working list.
    void zincir_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("satir");      // working lines
        QTest::addColumn<Json>("sistem");    // system settings
        QTest::addColumn<Json>("ayarlar");   // editor state: IADE, FIS_NO, discount share
        QTest::addColumn<QStringList>("notlar");
        // Ready text rather than a key. The test still passes it through the translation lookup,
        // so this row relies on the lookup handing unknown text back unchanged.
        const QString fisNo = QStringLiteral("Fiş Numarası girilmeniz zorunlu kılınmıştır.|2000");
        // Translation keys here; the test translates them (the map is loaded by init).
        auto t = [](const char *k, int ms) { return QString::fromUtf8(k) + QStringLiteral("|%1").arg(ms); };
        // Each expected note is written as "text|milliseconds", the form in which the fixture
        // reports the notes it recorded.
        QTest::newRow("empty document") << 2 << 0 << Json::object() << Json::object()
                                        << QStringList{t("uyari_bos_fis_kayit", 4000)};
        QTest::newRow("empty stops the chain before the ship address")
            << 2 << 0 << Json{{"ZORUNLU_BELGE_ISLEMI_PARAMETRELERI", {3}}} << Json::object()
            << QStringList{t("uyari_bos_fis_kayit", 4000)};
        QTest::newRow("ship address required") << 2 << 1 << Json{{"ZORUNLU_BELGE_ISLEMI_PARAMETRELERI", {3}}}
                                               << Json::object() << QStringList{t("uyari_zorunlu_sevk_adresi", 1000)};
        // Only the presence of "oran" is read. The test then sets the discount to 0.3 of the grand
        // total, for example 36 on 120, which is a share of 30 against a ceiling of 20.
        QTest::newRow("discount over the ceiling") << 2 << 1 << Json::object() << Json{{"oran", 30.0}}
                                                   << QStringList{t("max_iskonto_oranini_gectiniz", 1200)};
        // No share can be computed from a total of 0, so a discount of 5 counts as infinitely
        // large and breaks the ceiling; see iskontoOrani().
        QTest::newRow("grand total 0 with an own discount")
            << 2 << 1 << Json::object() << Json{{"sifirToplam", 5.0}} << QStringList{t("max_iskonto_oranini_gectiniz", 1200)};
        QTest::newRow("slip number required") << 2 << 1 << Json{{"ZORUNLU_FIS_NUMARASI", true}} << Json::object()
                                              << QStringList{fisNo};
        // The notes come in the confirmation's own order, not in that of the setting: 7, the
        // payment plan, stands third in the list but its note is the second one.
        QTest::newRow("mandatory fields: the last failing one is seen last")
            << 2 << 1 << Json{{"ZORUNLU_BELGE_ISLEMI_PARAMETRELERI", {6, 2, 7, 5, 8}}} << Json::object()
            << QStringList{t("uyari_zorunlu_depo_secimi", 1000), t("uyari_zorunlu_odeme_plani", 1000),
                           t("uyari_zorunlu_tic_islem_grubu", 1000), t("uyari_zorunlu_tasiyici_kodu", 1000),
                           t("uyari_zorunlu_teslim_sekli", 1000)};
        // The mandatory-field check runs even though the chain has already refused the empty
        // document, so both notes are expected, the chain's first.
        QTest::newRow("mandatory fields after a refused chain")
            << 2 << 0 << Json{{"ZORUNLU_BELGE_ISLEMI_PARAMETRELERI", {7}}} << Json::object()
            << QStringList{t("uyari_bos_fis_kayit", 4000), t("uyari_zorunlu_odeme_plani", 1000)};
    }
    void zincir()
    {
        QFETCH(int, tur);
        QFETCH(int, satir);
        QFETCH(Json, sistem);
        QFETCH(Json, ayarlar);
        QFETCH(QStringList, notlar);
        for (const auto &[k, v] : sistem.items())
            Static::ayarlarJsonSistem()[k] = v;
        // A ceiling of 20 holds for every row, but only the two discount rows go above it.
        QVERIFY(Makine::kullanici(3, Json{{"FATURA_MAX_ISKONTO_ORAN", 20}}));
        // A series standing at 7 is there to be left alone: the check at the end fails if a
        // refused confirmation has used up a number.
        QVERIFY(satirEkle("M_DOC_NUMBER", Json{{"DOC_TYPE", 2}, {"OP_TYPE", -1}, {"DOC_SERI", "F"}, {"DOC_NUMBER", 7},
                                               {"NUMBER_OF_CHAR", 10}}));
        for (int i = 0; i < satir; ++i)
            Makine::satirKoy();
        m.editor(tur);
        // The totals are changed after the editor has opened, so the discount is put straight into
        // the state the confirmation reads, without building lines that add up to it.
        if (ayarlar.contains("oran"))
            m.durum->toplamlar.set("KAMPANYASIZ_TOPLAM_ISKONTO", m.durum->toplamlar.tutar("GENEL_TOPLAM") * 0.3);
        if (ayarlar.contains("sifirToplam")) {
            m.durum->toplamlar.set("GENEL_TOPLAM", 0.0);
            m.durum->toplamlar.set("KAMPANYASIZ_TOPLAM_ISKONTO", 5.0);
        }
        onayla();
        // Splits at the first bar: the part before it is translated and the duration after it is
        // put back, so "key|4000" becomes "translated text|4000".
        for (QString &n : notlar)
            n = Static::getLangData(n.section(QLatin1Char('|'), 0, 0)) + QLatin1Char('|') + n.section(QLatin1Char('|'), 1);
        QCOMPARE(m.notMetinleri(), notlar);
        for (const auto &n : m.notlar())
            QCOMPARE(n.baslik, Static::getLangData("uyari"));
        QCOMPARE(Makine::basliklar().size(), size_t(0));
        // ORDFICHEREF = -1 marks a line that belongs to no stored document yet. The count must
        // match what was put in, so a refusal neither binds nor deletes lines.
        QCOMPARE(Makine::satirlar("ORDFICHEREF = -1").size(), size_t(satir));
        QCOMPARE(sayi(BaseRepository("M_DOC_NUMBER").execRawQuerySelect("select * from M_DOC_NUMBER")->front(),
                      "DOC_NUMBER"),
                 qint64(7));
        // A successful confirmation closes the editor through the event loop, so the loop has to
        // turn for a moment before the absence of a closing proves anything.
        QTest::qWait(10);
        QVERIFY(m.kapanislar.empty());
        // True means that a new confirmation may start; it is false while one is running, as
        // ikinciBasis() shows. A refusal has to set it back, or the user could not try again.
        QVERIFY(m.durum->kaydetKilidi);
    }

    void iskontoOrani_data()
    {
        QTest::addColumn<double>("iskonto");
        QTest::addColumn<double>("genel");
        QTest::addColumn<double>("oran");
        // The share is the discount in percent of the grand total: 30 / 120 * 100 = 25.
        QTest::newRow("share") << 30.0 << 120.0 << 25.0;
        // Here 0 / 0 would give NaN, so the expected 0 requires the zero total to be handled apart
        // from the division.
        QTest::newRow("grand total 0, no discount") << 0.0 << 0.0 << 0.0;
        // Infinity lies above every finite ceiling, which is how a discount on a zero total gets
        // refused.
        QTest::newRow("grand total 0, a discount") << 5.0 << 0.0 << qInf();
    }
    void iskontoOrani()
    {
        QFETCH(double, iskonto);
        QFETCH(double, genel);
        QFETCH(double, oran);
        LINE_DETAILS t;
        t.set("KAMPANYASIZ_TOPLAM_ISKONTO", iskonto);
        t.set("GENEL_TOPLAM", genel);
        QCOMPARE(FaturaFisOnay::iskontoOrani(t), oran);
    }

    // A return skips the risk question and the discount ceiling.
    void iadeRiskVeTavanAtlar()
    {
        Static::ayarlarJsonSistem()["RISK_KONTROL_DURUMU"] = true;
        // The ceiling of 1 and the line discount of 50 would stop an ordinary invoice, so a stored
        // header shows that the check was skipped and not merely passed.
        QVERIFY(Makine::kullanici(3, Json{{"FATURA_MAX_ISKONTO_ORAN", 1}, {"SATIS_IADE", 1}}));
        Makine::satirKoy({{"DISCOUNT1", 50.0}});
        m.editor(2);
        m.durum->secenekler["IADE"] = true;
        onayla();
        // No request at all proves that the risk question was not even put to the server, although
        // risk control is switched on.
        QCOMPARE(m.o.sv->requestsTo(kRisk).size(), qsizetype(0));
        QCOMPARE(m.notMetinleri(), QStringList());
        QCOMPARE(Makine::basliklar().size(), size_t(1));
        // The transaction code also tells the return apart: 3 here, against 8 for the plain sales
        // invoice in kaydedilir().
        QCOMPARE(sayi(Makine::basliklar()[0], "TRCODE"), qint64(3));
    }

    // The action in the risk row decides what happens over the limit: 1 asks the user and goes by
    // the answer, 2 refuses without asking.
    void risk_data()
    {
        QTest::addColumn<int>("aksiyon");
        QTest::addColumn<Json>("cevap"); // the answer to the question, null when none is asked
        QTest::addColumn<bool>("kaydedildi");
        QTest::newRow("warn, yes") << 1 << Json(true) << true;
        QTest::newRow("warn, no") << 1 << Json(false) << false;
        QTest::newRow("refuse") << 2 << Json() << false;
    }
    void risk()
    {
        QFETCH(int, aksiyon);
        QFETCH(Json, cevap);
        QFETCH(bool, kaydedildi);
        Static::ayarlarJsonSistem()["RISK_KONTROL_DURUMU"] = true;
        QVERIFY(satirEkle("M_CLCARD", Makine::kart().toJson()));
        // The limit leaves 50.5 while the line below is priced at 1000, so the document is over
        // the limit in every row.
        m.o.sv->setDefault(kRisk, zarf(1, Json::array({riskSatiri(50.5, aksiyon)})));
        Makine::satirKoy({{"PRICE", 1000.0}});
        m.editor(2);
        // The answer is queued before the confirmation starts, since the question comes up inside
        // onayla(), which does not return until the confirmation has ended.
        if (!cevap.is_null())
            m.dialogs->cevapla(cevap);
        onayla();
        const auto istekler = m.o.sv->requestsTo(kRisk);
        QCOMPARE(istekler.size(), qsizetype(1));
        QVERIFY(istekler[0].form.contains({QStringLiteral("cariID"), QStringLiteral("7")}));
        const auto sorular = m.dialogs->cagrilar(QStringLiteral("alert"));
        if (aksiyon == 1) {
            QCOMPARE(sorular.size(), size_t(1));
            QCOMPARE(sorular[0].baslik, Static::getLangData("uyari"));
            // The remainder 50.5 is shown with a decimal comma and two digits, as 50,50.
            QCOMPARE(sorular[0].metin, Static::getLangData("islem_risk_limiti_uzerindedir") + QStringLiteral(" 50,50 ")
                                           + Static::getLangData("islemi_tamamlamak_istiyor_musunuz"));
            QCOMPARE(sorular[0].butonlar, (QStringList{"evet", "hayir"}));
            QCOMPARE(m.notMetinleri(), QStringList());
        } else {
            // A refusal is a passing note of 4000 ms and not a dialog, so there must be no alert
            // here.
            QCOMPARE(sorular.size(), size_t(0));
            QCOMPARE(m.notMetinleri(),
                     QStringList{Static::getLangData("risk_asimi_nedeniyle") + QStringLiteral(" : 50,50|4000")});
        }
        QCOMPARE(Makine::basliklar().size(), size_t(kaydedildi ? 1 : 0));
    }

    // What the earlier checks wrote stays when a later one refuses.
    void rezerveVeTeslimTarihiYazilmisKalir()
    {
        Static::ayarlarJsonSistem()["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = Json::array({10});
        // This requirement, with no slip number given, is what makes the confirmation fail after
        // the lines have already been written.
        Static::ayarlarJsonSistem()["ZORUNLU_FIS_NUMARASI"] = true;
        QVERIFY(Makine::kullanici(1, Json::object(), Json{{"SIPARIS_REZERVE_DURUMU", 1}}));
        Makine::satirKoy({{"AMOUNT", 3.0}});
        // The second line has another amount, so the check below can tell a line's own amount from
        // one value copied to all lines: 3 must reserve 3, and 2 must reserve 2.
        Makine::satirKoy({{"STOCKREF", 11}, {"AMOUNT", 2.0}});
        m.editor(1);
        m.durum->teslimTarihi = QDateTime(QDate(2027, 4, 9), QTime(10, 30));
        onayla();
        QCOMPARE(m.notMetinleri(), QStringList{QStringLiteral("Fiş Numarası girilmeniz zorunlu kılınmıştır.|2000")});
        const Rows s = Makine::satirlar("ORDFICHEREF = -1");
        QCOMPARE(s.size(), size_t(2));
        for (const Json &r : s) {
            QCOMPARE(sayi(r, "DORESERVE"), qint64(1));
            QCOMPARE(QevAlan::ondalik(r, "RESERVEAMOUNT"), QevAlan::ondalik(r, "AMOUNT"));
            // Both lines take the delivery date of the document; only the day is compared, so the
            // stored time of 10:30 plays no part.
            QVERIFY(QevAlan::duzMetin(r, "DUEDATE").startsWith("2027-04-09"));
        }
        QCOMPARE(Makine::basliklar().size(), size_t(0));
    }

    // The description alert is awaited, and a document without one is refused even when
    // every other check passed.
    void aciklamaZorunlu()
    {
        // A ceiling of 100 keeps the discount check out of the way, so the missing description is
        // the only reason left to refuse.
        QVERIFY(Makine::kullanici(3, Json{{"BELGE_ACIKLAMA_ZORUNLU", 1}, {"FATURA_MAX_ISKONTO_ORAN", 100}}));
        Makine::satirKoy();
        m.editor(2);
        onayla();
        const auto uyarilar = m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyarilar.size(), size_t(1));
        QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyarilar[0].metin, QStringLiteral("Açıklama alanı boş geçilemez"));
        QCOMPARE(uyarilar[0].butonlar, QStringList{"tamam"});
        QCOMPARE(Makine::basliklar().size(), size_t(0));
        // The same editor is confirmed again with a description. This works only if the first
        // refusal released the guard.
        m.durum->parametreler["ACIKLAMA1"] = "Sabah teslim";
        onayla();
        QCOMPARE(Makine::basliklar().size(), size_t(1));
    }

    // The stored header carries the editor's choices; the series moves on by one; the
    // lines are bound; the editor closes with {"islem": 1} after a zero delay.
    void kaydedilir_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<bool>("erp");
        QTest::addColumn<Json>("beklenen");
        // The numbers differ from one another so that swapped fields show: 3 is the warehouse, 44
        // the ship-to account, 5 the project and 1 the currency, all set on the editor state in
        // the test.
        QTest::newRow("invoice") << 2 << false
                                 << Json{{"M_TYPE", 2}, {"TRCODE", 8}, {"STATUS", 4}, {"SOURCEINDEX", 3},
                                         {"RECVREF", 44}, {"PROJECTREF", 5}, {"WFSTATUS", nullptr}, {"TRCURR", 1}};
        QTest::newRow("order with its approval status") << 1 << false << Json{{"M_TYPE", 1}, {"TRCODE", 1}, {"STATUS", 4}};
        // The ERP reference is what makes a quote a revision: with one, WFSTATUS is 1; the next
        // row has none and expects null.
        QTest::newRow("quote revision") << 4 << true << Json{{"M_TYPE", 4}, {"WFSTATUS", 1}};
        QTest::newRow("a quote without an ERP reference is new") << 4 << false << Json{{"WFSTATUS", nullptr}};
    }
    void kaydedilir()
    {
        QFETCH(int, tur);
        QFETCH(bool, erp);
        QFETCH(Json, beklenen);
        QVERIFY(Makine::kullanici(1, Json::object(), Json{{"SIPARIS_ONAY_DURUMU", 4}}));
        QVERIFY(satirEkle("M_DOC_NUMBER", Json{{"DOC_TYPE", tur}, {"OP_TYPE", -1}, {"DOC_SERI", "B"}, {"DOC_NUMBER", 7},
                                               {"NUMBER_OF_CHAR", 10}}));
        const qint64 s1 = Makine::satirKoy();
        const qint64 s2 = Makine::satirKoy({{"STOCKREF", 11}});
        // Only the revision row passes a reference, 900; the others pass nullopt, which stands for
        // a document without an ERP counterpart.
        m.editor(tur, 1, Makine::kart(), erp ? std::optional<qint64>(900) : std::nullopt);
        m.durum->depo = 3;
        m.durum->projeId = 5;
        m.durum->sevkHesapCarisi = Makine::kart({{"LOGICALREF", 44}});
        m.durum->belgeDovizi = Static::dovizListesi()[1];
        m.durum->belgeTarihi = QDateTime(QDate(2027, 2, 3), QTime(9, 0));
        m.durum->parametreler["FIS_NO"] = "B000000007";
        m.durum->faturaTuru["ID"] = 0;
        onayla();
        const Rows b = Makine::basliklar();
        QCOMPARE(b.size(), size_t(1));
        // The row is compared key by key, and the failure message carries the key and the stored
        // value, which a plain comparison would not show.
        for (const auto &[k, v] : beklenen.items())
            QVERIFY2(b[0][k] == v, qPrintable(QString::fromStdString(k + " " + b[0][k].dump())));
        QCOMPARE(b[0]["FICHENO"], Json("B000000007"));
        QCOMPARE(b[0]["ACCEPTEINV"], Json(0));
        QVERIFY(QevAlan::duzMetin(b[0], "DATE_").startsWith("2027-02-03T09:00"));
        QCOMPARE(b[0]["IS_SYNC"], Json(0));
        // Both lines must point to the key of the new header, which is how a line leaves the
        // working list.
        for (qint64 s : {s1, s2})
            QCOMPARE(sayi(Makine::satirlar("PK_ID = " + std::to_string(s)).front(), "ORDFICHEREF"), sayi(b[0], "PK_ID"));
        // One stored document moves the series from 7 to 8, regardless of its two lines.
        QCOMPARE(sayi(BaseRepository("M_DOC_NUMBER").execRawQuerySelect("select * from M_DOC_NUMBER")->front(),
                      "DOC_NUMBER"),
                 qint64(8));
        // The closing arrives through the event loop after the confirmation has already ended, so
        // it is waited for and not read at once.
        QTRY_COMPARE(m.kapanislar.size(), size_t(1));
        QCOMPARE(m.kapanislar[0], (Json{{"islem", 1}}));
        QTRY_COMPARE(m.durum->satirSayisi, 0);
        QVERIFY(m.durum->kaydetKilidi);
        QCOMPARE(m.notMetinleri(), QStringList());
    }

    // With the question on and a printer, "yes" prints the stored document with the
    // balance before it and after it: up for a sale, down for every purchase.
    void yazdirmaSorusu_data()
    {
        QTest::addColumn<int>("tur");
        // 1 stands for a sale and 2 for a purchase. The direction alone decides the sign of the
        // balance change, whatever the document type.
        QTest::addColumn<int>("yon");
        QTest::addColumn<bool>("evet");
        QTest::addColumn<double>("yeni");
        // The account starts at 600 and the default line makes a document of 120, so a sale ends
        // at 720 and a purchase at 480.
        QTest::newRow("sales invoice") << 2 << 1 << true << 600.0 + 120.0;
        QTest::newRow("purchase order") << 1 << 2 << true << 600.0 - 120.0;
        QTest::newRow("purchase quote") << 4 << 2 << true << 600.0 - 120.0;
        QTest::newRow("no print") << 2 << 1 << false << 0.0;
    }
    void yazdirmaSorusu()
    {
        QFETCH(int, tur);
        QFETCH(int, yon);
        QFETCH(bool, evet);
        QFETCH(double, yeni);
        Static::ayarlarJson()["BELGE_ISLEM_SONRASI_YAZDIRMA_SOR"] = true;
        // The question depends on both the setting and a printer; yaziciYoksaSorulmaz() covers the
        // setting without one.
        m.yaziciKur();
        Makine::satirKoy();
        m.editor(tur, yon);
        m.dialogs->cevapla(evet);
        onayla();
        const auto sorular = m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(sorular.size(), size_t(1));
        QCOMPARE(sorular[0].baslik, Static::getLangData("bilgi"));
        QCOMPARE(sorular[0].metin, Static::getLangData("yazdirma_sor"));
        // The editor closes after either answer; declining leaves out the printing and nothing
        // else.
        QTRY_COMPARE(m.kapanislar.size(), size_t(1));
        if (!evet) {
            QCOMPARE(m.baskilar.size(), size_t(0));
            return;
        }
        QCOMPARE(m.baskilar.size(), size_t(1));
        const Baski &b = m.baskilar[0];
        // Printing is given the key of the stored header, so the document has to be written before
        // it can be printed.
        QCOMPARE(b.belgeId, sayi(Makine::basliklar()[0], "PK_ID"));
        QCOMPARE(b.args.islemTuru, tur);
        QCOMPARE(b.args.belgeTur, 1);
        QCOMPARE(b.args.eskiBakiye, std::optional<double>(600.0));
        QCOMPARE(b.args.yeniBakiye, std::optional<double>(yeni));
    }

    // Without a printer the question is never asked.
    void yaziciYoksaSorulmaz()
    {
        Static::ayarlarJson()["BELGE_ISLEM_SONRASI_YAZDIRMA_SOR"] = true;
        Makine::satirKoy();
        m.editor(2);
        onayla();
        // The missing printer drops only the question; the document is still stored.
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(0));
        QCOMPARE(Makine::basliklar().size(), size_t(1));
    }

    // Cash leads to the collection page for an invoice and a dispatch note, in either direction,
    // but not for an order.
    void pesinTahsilat_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("yon");
        QTest::addColumn<bool>("tahsilat");
        QTest::newRow("cash sales invoice: a collection") << 2 << 1 << true;
        QTest::newRow("cash purchase dispatch note: a payment") << 3 << 2 << true;
        QTest::newRow("cash order closes like any other") << 1 << 1 << false;
    }
    void pesinTahsilat()
    {
        QFETCH(int, tur);
        QFETCH(int, yon);
        QFETCH(bool, tahsilat);
        m.sayfaKur(QStringLiteral("MusteriTahsilatOdemePage"));
        Makine::satirKoy();
        m.editor(tur, yon);
        m.durum->secenekler["PESIN"] = true;
        // Read before confirming, because a successful confirmation empties the working list on
        // which the totals rest.
        const double toplam = m.durum->toplamlar.tutar("GENEL_TOPLAM");
        onayla();
        if (!tahsilat) {
            QTRY_COMPARE(m.kapanislar.size(), size_t(1));
            QVERIFY(m.acilislar.empty());
            return;
        }
        QTRY_COMPARE(m.acilislar.size(), size_t(1));
        const Json &a = m.acilislar[0].argumanlar;
        // The collection page gets the direction, 1 for a sale and 2 for a purchase, and not the
        // document type.
        QCOMPARE(a["tur"], Json(yon));
        QCOMPARE(a["tutar"], Json(toplam));
        QCOMPARE(a["fisNo"], Json(""));
        QCOMPARE(a["aciklama"], Json(""));
        QCOMPARE(a["mod"], Json(0)); // a new collection, not an edit
        QCOMPARE(a["cari"]["LOGICALREF"], Json(kCari));
        // Two pages mean that the collection was pushed on top of the editor and did not replace
        // it.
        QTRY_COMPARE(m.o.nav->pageCount(), 2);
        // The editor stays, also when the collection closes.
        m.o.nav->pop();
        // Gives the editor time to react to the collection closing, so that a late closing would
        // still be caught.
        QTest::qWait(20);
        QVERIFY(m.kapanislar.empty());
    }

    // No collection page is registered here, so opening it fails after the document has been
    // stored: the user sees the generic alert, the header stays and the editor remains open.
    void tahsilatSayfasiYoksaHata()
    {
        Makine::satirKoy();
        m.editor(2);
        m.durum->secenekler["PESIN"] = true;
        onayla();
        QTRY_COMPARE(m.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("alert"))[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QVERIFY(m.kapanislar.empty());
        QCOMPARE(Makine::basliklar().size(), size_t(1));
    }

    // The guard: a second press while the first confirmation waits on its question does
    // nothing; "onayla" is inert meanwhile; the drawer closes when it ends.
    void ikinciBasis()
    {
        Static::ayarlarJsonSistem()["RISK_KONTROL_DURUMU"] = true;
        QVERIFY(satirEkle("M_CLCARD", Makine::kart().toJson()));
        // The 300 ms delay keeps the first confirmation waiting long enough for the second press
        // to fall into it.
        m.o.sv->setDefault(kRisk, zarf(1, Json::array({riskSatiri(10.0, 1)})).after(std::chrono::milliseconds(300)));
        Makine::satirKoy({{"PRICE", 1000.0}});
        m.editor(2);
        m.cekmece->ac();
        // The first confirmation reaches the risk question and stays there until answered.
        m.dialogs->cevapla(true);
        auto *buton = m.cekmece->findChild<QwButton *>("onaylaButonu");
        QVERIFY(buton && buton->active());
        bool bitti = false;
        auto ilk = [](FaturaFisOnay *o, bool *b) -> QCoro::Task<void> {
            co_await o->siparisOnayla();
            *b = true;
        }(m.onay, &bitti);
        // A QCoro task runs at once up to its first suspension, so the guard must already be taken
        // here, before the event loop has turned.
        QVERIFY(!m.durum->kaydetKilidi);
        QTRY_VERIFY(!m.cekmece->findChild<QwButton *>("onaylaButonu")->active());
        calistir(m.onay->siparisOnayla()); // returns at once
        QTRY_VERIFY(bitti);
        QCOMPARE(Makine::basliklar().size(), size_t(1));
        // A single header and a single risk request show that the second press did not run through
        // the chain at all, rather than failing at its end.
        QCOMPARE(m.o.sv->requestsTo(kRisk).size(), qsizetype(1));
        QVERIFY(!m.cekmece->acik());
        QVERIFY(m.durum->kaydetKilidi);
    }

    // A header that cannot be written: the generic alert, the working list whole, the
    // series unmoved, the guard released.
    void yazilamayanBaslik()
    {
        QVERIFY(satirEkle("M_DOC_NUMBER", Json{{"DOC_TYPE", 2}, {"OP_TYPE", -1}, {"DOC_SERI", "F"}, {"DOC_NUMBER", 7},
                                               {"NUMBER_OF_CHAR", 10}}));
        const qint64 pk = Makine::satirKoy();
        // The editor opens while the line is still in the working list, so its totals include a
        // line that the update below then takes away.
        m.editor(2);
        // The lines the totals name are gone from the working list (confirmed elsewhere).
        QVERIFY(QevSqlite::exec("UPDATE M_ORDER_LINE SET ORDFICHEREF = 99 WHERE PK_ID = " + std::to_string(pk)));
        onayla();
        QTRY_COMPARE(m.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("alert"))[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(Makine::basliklar().size(), size_t(0));
        // The line keeps the foreign reference 99, so the failed write has not claimed it.
        QCOMPARE(Makine::satirlar("ORDFICHEREF = 99").size(), size_t(1));
        QCOMPARE(sayi(BaseRepository("M_DOC_NUMBER").execRawQuerySelect("select * from M_DOC_NUMBER")->front(),
                      "DOC_NUMBER"),
                 qint64(7));
        QVERIFY(m.durum->kaydetKilidi);
        QTest::qWait(10);
        QVERIFY(m.kapanislar.empty());
    }

    // An editor that closes while its confirmation waits: nothing resumes into it.
    void kapananEditor()
    {
        Static::ayarlarJsonSistem()["RISK_KONTROL_DURUMU"] = true;
        QVERIFY(satirEkle("M_CLCARD", Makine::kart().toJson()));
        m.o.sv->setDefault(kRisk, zarf(1, Json::array({riskSatiri(10.0, 1)})).after(std::chrono::milliseconds(300)));
        Makine::satirKoy({{"PRICE", 1000.0}});
        m.editor(2);
        // Cash and a registered collection page are set up so that a confirmation resuming after
        // the editor has gone would be seen as an opening.
        m.durum->secenekler["PESIN"] = true;
        m.sayfaKur(QStringLiteral("MusteriTahsilatOdemePage"));
        bool bitti = false;
        auto t = [](FaturaFisOnay *o, bool *b) -> QCoro::Task<void> {
            co_await o->siparisOnayla();
            *b = true;
        }(m.onay, &bitti);
        // Destroys the editor state while the risk answer is still 300 ms away, so the
        // confirmation wakes up with nothing left to work on.
        m.durum.reset();
        // The coroutine must still run to its end and not hang, since its caller is waiting for
        // it.
        QTRY_VERIFY(bitti);
        QTest::qWait(20);
        QVERIFY(m.acilislar.empty());
        QCOMPARE(Makine::basliklar().size(), size_t(0));
    }

    // From the editor page: "kaydet" numbers the slip and opens the drawer, "onayla"
    // stores the document and the editor closes with {"islem": 1}.
    void editordenKaydetVeOnayla()
    {
        // Six characters including the series letter: F and the next number, 8, padded to five
        // digits, give F00008.
        QVERIFY(satirEkle("M_DOC_NUMBER", Json{{"DOC_TYPE", 2}, {"OP_TYPE", -1}, {"DOC_SERI", "F"}, {"DOC_NUMBER", 7},
                                               {"NUMBER_OF_CHAR", 6}}));
        Makine::satirKoy();
        auto *editor = new FaturaFisIslemleriPage(Makine::kart(), 2, 1);
        std::optional<Json> sonuc;
        auto acilis = [](QwNavigator *nav, QWidget *p, std::optional<Json> *s) -> QCoro::Task<void> {
            *s = co_await nav->push(p);
        }(m.o.nav.get(), editor, &sonuc);
        // The page loads its lines after being pushed; clicking before the line is there would
        // confirm an empty document.
        QTRY_COMPARE(editor->durum()->satirSayisi, 1);
        QTest::mouseClick(editor->findChild<QwButton *>("kaydetButonu"), Qt::LeftButton);
        QTRY_VERIFY(editor->baslikCekmecesi()->acik());
        // The local series (with no stored number to pass it moves on once).
        QTRY_COMPARE(QevAlan::duzMetin(editor->durum()->parametreler, "FIS_NO"), QStringLiteral("F00008"));
        QTest::mouseClick(editor->baslikCekmecesi()->findChild<QwButton *>("onaylaButonu"), Qt::LeftButton);
        // The optional is filled only when the navigator's push returns, that is, when the editor
        // has closed and delivered its result.
        QTRY_VERIFY(sonuc.has_value());
        QCOMPARE(*sonuc, (Json{{"islem", 1}}));
        const Rows b = Makine::basliklar();
        QCOMPARE(b.size(), size_t(1));
        // The stored number is the one the drawer showed, so confirming has not drawn another one
        // from the series.
        QCOMPARE(b[0]["FICHENO"], Json("F00008"));
        QCOMPARE(Makine::satirlar("ORDFICHEREF = -1").size(), size_t(0));
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
QEV_TEST_CLASS(BelgeOnayTest)
#include "belgeonaytest.moc"
