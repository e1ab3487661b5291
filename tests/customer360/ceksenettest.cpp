/*
 * Drives the cheque and note form by mouse and keyboard, then reads the result in three places:
 * the Json map, the text in the widgets, and the closing signal or awaited result. Most tests
 * build a map and a card with the helpers below and show the page through ac. The map is held by
 * shared pointer, so a test sees what the page writes while the form is still open. Dialog answers
 * have to be queued before the click that raises the dialog. The last two tests go beyond the
 * form's rules: one draws two screens to PNG, the other builds the form by name from a map.
 */
#include "classes/qevdatetime.h"
#include "ui/qwsayfatablosu.h"
#include "pages/musteri/musteri360/mustericeksenetpage.h"
#include "pages/musteri/musteri360/musteri360page.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "screens/screensfixture.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace ekran;

namespace {

// The hour matters to the same-day rows: two hours earlier (12:30) and eight hours later (22:30)
// are both still 15 June.
const QDateTime kSimdi(QDate(2025, 6, 15), QTime(14, 30));

// Days and hours are counted from kSimdi and the time of day is kept, so an(3) is 18 June 14:30,
// not midnight.
std::string an(int gun, int saat = 0)
{
    return QevDateTime::fromQDateTime(kSimdi.addDays(gun).addSecs(qint64(saat) * 3600)).toSqlText();
}

// A card made long ago, with the identity number and the tax number given.
M_CLCARD kart(const Json &tckno, const Json &taxnr)
{
    Json m{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}, {"CREATED_DATE", "2015-01-01T00:00:00.000"}};
    // Null leaves the key off the card, while "" stores an empty number; the tests need both, as
    // the form must treat them alike.
    if (!tckno.is_null())
        m["TCKNO"] = tckno;
    if (!taxnr.is_null())
        m["TAXNR"] = taxnr;
    // fromJson may give nothing; an empty card is then returned rather than dereferencing the
    // missing one.
    auto k = M_CLCARD::fromJson(m);
    return k ? *k : M_CLCARD();
}

// The map as the collection page starts it.
std::shared_ptr<Json> tahsilatHaritasi()
{
    // tcKimlikVergiNo, odemeYeri and kefil are left out, so the form must cope with keys the map
    // does not have yet. The shared pointer lets test and page work on one map.
    return std::make_shared<Json>(Json{{"vadeTarihi", an(0)}, {"ciro", 0},       {"seriNo", ""},
                                       {"borclu", ""},        {"cekBankaAdi", ""}, {"cekBankaSube", ""},
                                       {"cekHesapNO", ""},    {"cekIBAN", ""},    {"muhabirSube", ""}});
}

// The result of alan is used unchecked, so ad must be the key of a field the page has.
QString alanMetni(MusteriCekSenetPage *p, const char *ad) { return p->alan(QString::fromLatin1(ad))->controller()->text(); }

} // namespace

// The cheque and note details form clicked and typed as a person would, with a fixed
// clock: the identity number by endorsement, the limits, the due-date picker, the
// tolerance and same-day checks, and what the caller gets back.
class CekSenetTest : public QObject
{
    Q_OBJECT
    Ortam o;

    MusteriCekSenetPage *ac(std::shared_ptr<Json> harita, M_CLCARD k)
    {
        // The move takes only this function's own pointer; the caller's copy still refers to the
        // same map. The lambda replaces the clock, so "today" does not depend on the day the test
        // runs.
        auto *p = new MusteriCekSenetPage(std::move(harita), std::move(k), [] { return kSimdi; });
        o.goster(p);
        return p;
    }

    QwSelectBoxSheet *acikSayfa() const
    {
        // A sheet that is closing can still be a child of the window, so hidden and finished ones
        // are passed over. A null result means that none is open, which ciroSec uses to wait both
        // for the opening and for the closing.
        for (auto *s : o.nav->window()->findChildren<QwSelectBoxSheet *>())
            if (s->isVisible() && !s->bitti())
                return s;
        return nullptr;
    }

    void ciroSec(MusteriCekSenetPage *p, int satir)
    {
        // On a second call the sheet of the first choice may still be held by the select box, so
        // the click waits until it is released.
        QTRY_VERIFY(!p->ciroSecimi()->sheet());
        QTest::mouseClick(p->ciroSecimi(), Qt::LeftButton);
        QwSelectBoxSheet *s = nullptr;
        QTRY_VERIFY((s = acikSayfa()));
        QTest::mouseClick(s->lines()[satir], Qt::LeftButton);
        // Returning only after the sheet has closed lets the caller read the map straight away.
        QTRY_VERIFY(!acikSayfa());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        // confirmChecksTheDueDate changes both settings, so each data row starts again with the
        // check off and no tolerance days.
        Static::ayarlarJsonSistem()["CEK_SENET_VADE_KONTROLU"] = false;
        Static::ayarlarJsonSistem()["CEK_SENET_TOLERANS_GUN_SAYISI"] = 0;
    }
    void cleanup() { o.kapat(); }

    void identityNumberFollowsTheEndorsement_data()
    {
        // The first three columns hold JSON text, hence the quotes inside the raw strings. That
        // way "null" (no key) and an empty string stay apart.
        QTest::addColumn<QString>("ciro");
        QTest::addColumn<QString>("tckno");
        QTest::addColumn<QString>("taxnr");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("person") << "0" << R"("11111111110")" << R"("5230012345")" << "11111111110";
        QTest::newRow("firm: empty identity number") << "0" << R"("")" << R"("5230012345")" << "5230012345";
        QTest::newRow("firm: no identity number") << "0" << "null" << R"("5230012345")" << "5230012345";
        QTest::newRow("neither") << "0" << "null" << "null" << "";
        // The card has both numbers, yet an endorsed cheque gets neither, as it is not the
        // customer's own.
        QTest::newRow("endorsed") << "1" << R"("11111111110")" << R"("5230012345")" << "";
        // A missing value is not taken as 0: the card has an identity number, and the field still
        // stays empty.
        QTest::newRow("no endorsement value") << "null" << R"("11111111110")" << "null" << "";
    }
    void identityNumberFollowsTheEndorsement()
    {
        QFETCH(QString, ciro);
        QFETCH(QString, tckno);
        QFETCH(QString, taxnr);
        QFETCH(QString, beklenen);
        auto harita = tahsilatHaritasi();
        const Json c = Json::parse(toStd(ciro));
        if (c.is_null())
            harita->erase("ciro");
        else
            (*harita)["ciro"] = c;
        (*harita)["tcKimlikVergiNo"] = "elle yazılan";
        // The map already holds a typed number at this point. Opening the form replaces it with
        // the number from the card, or with "" when none applies.
        auto *p = ac(harita, kart(Json::parse(toStd(tckno)), Json::parse(toStd(taxnr))));
        QCOMPARE((*harita)["tcKimlikVergiNo"], Json(toStd(beklenen)));
        QCOMPARE(alanMetni(p, "tcKimlikVergiNo"), beklenen);
    }

    void choosingTheEndorsementRefillsTheNumber()
    {
        auto harita = tahsilatHaritasi();
        auto *p = ac(harita, kart("", "5230012345"));
        QCOMPARE(p->ciroSecimi()->valueLabel()->text(), QStringLiteral("Ciro değil"));
        ciroSec(p, 1);
        QCOMPARE((*harita)["ciro"], Json(1));
        QCOMPARE((*harita)["tcKimlikVergiNo"], Json(""));
        QCOMPARE(alanMetni(p, "tcKimlikVergiNo"), QString());
        QCOMPARE(p->ciroSecimi()->valueLabel()->text(), QStringLiteral("Ciro"));

        // An endorsed cheque starts with an empty number, but the field still takes typing and
        // writes it to the map.
        QTest::keyClicks(p->alan(QStringLiteral("tcKimlikVergiNo"))->lineEdit(), QStringLiteral("555"));
        QCOMPARE((*harita)["tcKimlikVergiNo"], Json("555"));
        // Going back to "not endorsed" overwrites the typed 555 with the card's number; a typed
        // value does not outlive a change of choice.
        ciroSec(p, 0);
        QCOMPARE((*harita)["ciro"], Json(0));
        QCOMPARE((*harita)["tcKimlikVergiNo"], Json("5230012345"));
        QCOMPARE(alanMetni(p, "tcKimlikVergiNo"), QStringLiteral("5230012345"));
    }

    void fieldsWriteIntoTheMapWithinTheirLimits_data()
    {
        QTest::addColumn<QString>("anahtar");
        QTest::addColumn<QString>("ipucu");
        QTest::addColumn<int>("sinir"); // 0: none
        QTest::newRow("identity") << "tcKimlikVergiNo" << "TC Kimlik / Vergi No" << 0;
        QTest::newRow("serial") << "seriNo" << "Seri No" << 30;
        QTest::newRow("debtor") << "borclu" << "Borçlu" << 200;
        QTest::newRow("place of payment") << "odemeYeri" << "Ödeme Yeri" << 0;
        QTest::newRow("bank") << "cekBankaAdi" << "Banka Adı" << 100;
        QTest::newRow("branch") << "cekBankaSube" << "Banka Şube" << 50;
        QTest::newRow("account") << "cekHesapNO" << "Hesap No" << 50;
        QTest::newRow("IBAN") << "cekIBAN" << "IBAN" << 51;
        QTest::newRow("correspondent") << "muhabirSube" << "Muhabir Şube" << 100;
        QTest::newRow("guarantor") << "kefil" << "Kefil" << 0;
    }
    void fieldsWriteIntoTheMapWithinTheirLimits()
    {
        QFETCH(QString, anahtar);
        QFETCH(QString, ipucu);
        QFETCH(int, sinir);
        auto harita = tahsilatHaritasi();
        (*harita)["tcKimlikVergiNo"] = "";
        // A card without numbers leaves the identity field empty, so the typed "ab" is the whole
        // text there as in the other fields.
        auto *p = ac(harita, kart(nullptr, nullptr));
        QwInputField *f = p->alan(anahtar);
        QVERIFY(f);
        QCOMPARE(f->secenekler().hintText, ipucu);
        // 260 digits go past the largest limit of 200, so each limited field has to cut the text.
        const QString uzun(260, QLatin1Char('7'));
        QTest::keyClicks(f->lineEdit(), QStringLiteral("ab"));
        // The map follows the typing; the confirm button has not been pressed.
        QCOMPARE((*harita)[toStd(anahtar)], Json("ab"));
        QTest::keyClicks(f->lineEdit(), uzun);
        const std::string yazilan = (*harita)[toStd(anahtar)].get<std::string>();
        // With a limit of 30, "ab" and 28 digits remain. Without one, 2 + 260 = 262 characters
        // arrive. The text is plain ASCII, so the byte count of the std::string equals the
        // character count.
        QCOMPARE(int(yazilan.size()), sinir ? sinir : 262);
    }

    void pickedDueDateIsThatDaysMidnight()
    {
        QevTestDialogService dialoglar;
        auto harita = tahsilatHaritasi();
        auto *p = ac(harita, kart("1", nullptr));
        QCOMPARE(p->vadeTarihiMetni()->text(), QStringLiteral("15.06.2025"));
        // Queued before the click, because the page asks for the date as soon as the row is
        // pressed.
        dialoglar.cevapla("2025-07-01");
        QTest::mouseClick(p->vadeSatiri(), Qt::LeftButton);
        // The map started at 14:30; the picked day must not inherit that time. The answer comes
        // back through the event loop, hence the retrying compare.
        QTRY_COMPARE((*harita)["vadeTarihi"], Json("2025-07-01 00:00:00.000"));
        QCOMPARE(p->vadeTarihiMetni()->text(), QStringLiteral("01.07.2025"));
        // Cancelled: nothing changes.
        dialoglar.cevapla(nullptr);
        QTest::mouseClick(p->vadeSatiri(), Qt::LeftButton);
        QTRY_COMPARE(dialoglar.cagrilar("date").size(), size_t(2));
        // There is no change to wait for after a cancel, so the test gives a wrong late write a
        // moment to show itself.
        QTest::qWait(20);
        QCOMPARE((*harita)["vadeTarihi"], Json("2025-07-01 00:00:00.000"));
        QCOMPARE(p->vadeTarihiMetni()->text(), QStringLiteral("01.07.2025"));
    }

    void confirmChecksTheDueDate_data()
    {
        QTest::addColumn<bool>("kontrol");
        QTest::addColumn<int>("gun");      // tolerance days
        QTest::addColumn<QString>("vade"); // the map's "vadeTarihi" as JSON
        QTest::addColumn<QString>("cevap"); // the answer to the same-day question
        QTest::addColumn<QString>("diyalog"); // "", "alert" (tolerance) or "soru"
        QTest::addColumn<bool>("kapanir");
        // Wraps the moment as JSON text with its quotes, since the test parses this column.
        const auto v = [](int gun, int saat = 0) { return QString::fromStdString(Json(an(gun, saat)).dump()); };
        QTest::newRow("check off: far ahead passes") << false << 0 << v(400) << "" << "" << true;
        // 10 days and 23 hours ahead is 26 June 13:30, one calendar day past the limit of 25 June,
        // but it counts as 10 whole days and passes.
        QTest::newRow("under a whole day past the limit") << true << 10 << v(10, 23) << "" << "" << true;
        // 11 whole days are more than the 10 allowed, so the alert comes and the form stays open.
        QTest::newRow("a whole day past the limit") << true << 10 << v(11) << "" << "alert" << false;
        // The limit counts from now, not from the card made in 2015.
        QTest::newRow("old card, within tolerance") << true << 5 << v(3) << "" << "" << true;
        // 12:30 is already past at 14:30; the question depends on the date alone, not on the hour.
        QTest::newRow("today, yes") << false << 0 << v(0, -2) << "true" << "soru" << true;
        QTest::newRow("today, no") << false << 0 << v(0, -2) << "false" << "soru" << false;
        // 22:30 today is 0 whole days ahead, so a tolerance of 0 lets it through and the same-day
        // question still follows.
        QTest::newRow("today with the check on") << true << 0 << v(0, 8) << "true" << "soru" << true;
        QTest::newRow("missing date counts as now") << false << 0 << "null" << "false" << "soru" << false;
        // The text cannot be read as a date. It must lead to the same-day question, as a missing
        // key does.
        QTest::newRow("no date counts as now") << true << 0 << R"("yarın")" << "true" << "soru" << true;
        // A date in the past meets neither check: it is not beyond the tolerance and not today.
        QTest::newRow("yesterday passes") << true << 0 << v(-1) << "" << "" << true;
    }
    void confirmChecksTheDueDate()
    {
        QFETCH(bool, kontrol);
        QFETCH(int, gun);
        QFETCH(QString, vade);
        QFETCH(QString, cevap);
        QFETCH(QString, diyalog);
        QFETCH(bool, kapanir);
        Static::ayarlarJsonSistem()["CEK_SENET_VADE_KONTROLU"] = kontrol;
        Static::ayarlarJsonSistem()["CEK_SENET_TOLERANS_GUN_SAYISI"] = gun;
        QevTestDialogService dialoglar;
        if (!cevap.isEmpty())
            dialoglar.cevapla(Json::parse(toStd(cevap)));
        auto harita = tahsilatHaritasi();
        const Json vt = Json::parse(toStd(vade));
        if (vt.is_null())
            harita->erase("vadeTarihi");
        else
            (*harita)["vadeTarihi"] = vt;
        auto *p = ac(harita, kart("11111111110", nullptr));
        // The spy has to be connected before the click, or a form that closes at once would go
        // unnoticed.
        QSignalSpy kapandi(p, &MusteriCekSenetPage::kapandi);
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        // A fixed wait, because rows that expect no dialog give nothing to wait for.
        QTest::qWait(20);
        // Both messages are recorded under "alert"; the diyalog column only decides which text and
        // buttons are expected.
        const auto uyarilar = dialoglar.cagrilar("alert");
        if (diyalog.isEmpty()) {
            QCOMPARE(uyarilar.size(), size_t(0));
        } else {
            QCOMPARE(uyarilar.size(), size_t(1));
            QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
            if (diyalog == QLatin1String("alert")) {
                // The latest date named is today plus the tolerance: with 10 days it reads
                // 25.06.2025.
                QCOMPARE(uyarilar[0].metin, QStringLiteral("Tolerans gün sayısı aşılmıştır. En geç vade tarihi ")
                                                + kSimdi.addDays(gun).toString("dd.MM.yyyy")
                                                + QStringLiteral(" olmalıdır."));
                QCOMPARE(uyarilar[0].butonlar, QStringList{"tamam"});
            } else {
                QCOMPARE(uyarilar[0].metin,
                         QStringLiteral("Vade tarihi bugünün tarihi ile aynı. Devam etmek istiyor musunuz?"));
                QCOMPARE(uyarilar[0].butonlar, (QStringList{"evet", "hayir"}));
            }
        }
        QCOMPARE(kapandi.size(), kapanir ? 1 : 0);
        if (kapanir)
            QCOMPARE(kapandi[0][0].value<Json>(), *harita);
        // Refused, the form can be confirmed again.
        if (!kapanir) {
            // The second press must raise a second message, so a refusal may not leave the button
            // or the page locked.
            QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
            QTRY_COMPARE(dialoglar.cagrilar("alert").size(), size_t(2));
        }
    }

    void onlyTheConfirmButtonGivesTheMapBack()
    {
        // A bare widget stands for the calling screen, as the static ac opens the form on top of
        // one and gives its result back to it.
        auto *kok = new QWidget;
        o.goster(kok);
        auto harita = tahsilatHaritasi();
        (*harita)["vadeTarihi"] = an(20);

        // Left with Escape: nothing comes back, but what was typed stays in the map.
        auto birinci = MusteriCekSenetPage::ac(kok, harita, kart("11111111110", nullptr));
        MusteriCekSenetPage *p = nullptr;
        // The page appears before calistir runs the task to its end, so the test can type into it
        // while the call is still pending.
        QTRY_VERIFY((p = o.nav->window()->findChild<MusteriCekSenetPage *>()) && p->isVisible());
        QTest::keyClicks(p->alan(QStringLiteral("borclu"))->lineEdit(), QStringLiteral("Ali Veli"));
        QTest::keyClick(QwModalRoute::of(p), Qt::Key_Escape);
        QCOMPARE(calistir(std::move(birinci)), std::optional<Json>());
        QCOMPARE((*harita)["borclu"], Json("Ali Veli"));

        // Opened again it shows the typed text; confirmed it gives the caller's map.
        auto ikinci = MusteriCekSenetPage::ac(kok, harita, kart("11111111110", nullptr));
        // This is a new page object, so p is looked up again; the visibility test keeps a page
        // that has been left from being taken for it.
        QTRY_VERIFY((p = o.nav->window()->findChild<MusteriCekSenetPage *>()) && p->isVisible());
        QCOMPARE(alanMetni(p, "borclu"), QStringLiteral("Ali Veli"));
        // The due date is 20 days ahead and the check is off, so no dialog comes between the click
        // and the closing.
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        const std::optional<Json> sonuc = calistir(std::move(ikinci));
        QVERIFY(sonuc);
        QCOMPARE(*sonuc, *harita);
        // Nobody typed this number; the form filled it in from the card on opening, and the caller
        // gets it with the rest.
        QCOMPARE((*sonuc)["tcKimlikVergiNo"], Json("11111111110"));
    }

    // Both screens as drawn under the offscreen platform, to PNG in the folder of
    // QEV_EKRAN_GORUNTUSU_DIZINI (else a temporary one), each a full picture with content.
    void screensRenderToPng()
    {
        // The temporary folder is removed with this object, so pictures outlast the test only when
        // the variable names a folder.
        QTemporaryDir gecici;
        const QString d = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI", gecici.path());
        QVERIFY(o.servisSec());
        // The id matches the 501 given to Musteri360Page below, so the screen has a customer to
        // show.
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market Ltd. Şti."}}));
        Json faturalar = Json::array();
        // Due days run from 20 days ago to 25 days ahead, and each odd n has 300 paid: n = 1 gives
        // 1750 in total and 1450 left. The table thus shows overdue, coming, untouched and partly
        // paid invoices.
        for (int n = 0; n < 6; ++n)
            faturalar.push_back(Json{{"FICHENO", "FAT-" + std::to_string(n + 1)}, {"DATE_", an(n * 9 - 20)},
                                     {"PROCDATE", an(n * 9 - 50)}, {"TOPLAM_FATURA_TUTARI", 1500.0 + n * 250},
                                     {"TOPLAM_ODENEN_TUTAR", n % 2 ? 300.0 : 0.0},
                                     {"KALAN_TUTAR", 1500.0 + n * 250 - (n % 2 ? 300.0 : 0.0)}});
        // The reply must be in place before the page is made, as the page asks for its invoices by
        // itself.
        o.sv->setDefault(QStringLiteral("/api/Belge/KapanmayanFaturalar"), zarf(1, faturalar));
        const auto resim = [&](QWidget *w, const char *ad) {
            QTest::qWait(300);
            const QImage img = w->window()->grab().toImage();
            // Looks at one pixel in seven each way, which is enough to tell a drawn screen from a
            // blank one without reading the whole image. More than 8 different colours count as
            // content.
            QSet<QRgb> renkler;
            for (int y = 0; y < img.height(); y += 7)
                for (int x = 0; x < img.width(); x += 7)
                    renkler.insert(img.pixel(x, y));
            QVERIFY(renkler.size() > 8);
            QVERIFY(img.save(d + QLatin1Char('/') + QLatin1String(ad), "PNG"));
        };
        auto *p360 = new Musteri360Page(501, 1, [] { return kSimdi; });
        o.goster(p360);
        o.nav->resize(800, 600);
        // The table exists only once the invoices have arrived; a picture taken earlier would lack
        // it.
        QTRY_VERIFY(p360->tablo());
        resim(p360, "musteri360.png");
        auto harita = tahsilatHaritasi();
        (*harita)["seriNo"] = "A-102938";
        (*harita)["cekBankaAdi"] = "Ziraat Bankası";
        auto *form = ac(harita, kart("11111111110", nullptr));
        resim(form, "cek_senet.png");
    }

    void pageTableMakesTheFormFromAMap()
    {
        // The nested lists of key and value pairs become objects. With ciro 0 and an empty
        // identity number, the tax number 42 is what the form must pick.
        const Json a{{"detaylar", {{"ciro", 0}, {"vadeTarihi", an(2)}}},
                     {"kart", {{"LOGICALREF", 7}, {"TCKNO", ""}, {"TAXNR", "42"}}}};
        // No window takes this page over, so the unique_ptr deletes it at the end of the test.
        std::unique_ptr<QWidget> w(QwSayfaTablosu::sayfa(QStringLiteral("MusteriCekSenetPage"), a));
        auto *p = qobject_cast<MusteriCekSenetPage *>(w.get());
        QVERIFY(p);
        // The page made its own map from "detaylar", so the result is read through the page and
        // not from a.
        QCOMPARE((*p->detaylar())["tcKimlikVergiNo"], Json("42"));
        // A card that is none opens nothing.
        QVERIFY(!QwSayfaTablosu::sayfa(QStringLiteral("MusteriCekSenetPage"), Json{{"kart", {{"TCKNO", "1"}}}}));
    }
};

QEV_TEST_CLASS(CekSenetTest)
#include "ceksenettest.moc"
