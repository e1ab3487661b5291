// The mobile sign-in driven as a person would: number, code, resend, against the
// central service and the SMS gateway on loopback.
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "setupfixture.h"
#include "ui/mobilgirispage.h"
#include "ui/qwbutton.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QUrlQuery>

namespace {

const QString kYol = QStringLiteral("/merkez/api/Tanimlamalar/KullaniciBilgileriGetir");

// The page hands this record on as it came, so numberCodeAndMatch compares the kapandi argument
// with a second call of this function. The Sifre text is repeated there in the log check and has
// to be changed in both places.
Json kayit()
{
    return Json{{"KullaniciAdi", "c2lmcmVsaS1hZA=="}, {"Sifre", "c2lmcmVsaS1wYXJvbGE="}, {"ServisAdresleri", "W10="}};
}

// Everything written to the log while it lives.
struct LogYakalayici
{
    // A Qt message handler is a plain function pointer and cannot carry an object, so the lines
    // are kept in a static list.
    static QStringList &satirlar()
    {
        static QStringList s;
        return s;
    }
    // The line is only stored and not passed to the previous handler, so log output does not
    // appear on the console while a catcher lives.
    static void yakala(QtMsgType, const QMessageLogContext &, const QString &m) { satirlar().append(m); }
    QtMessageHandler onceki;
    // qInstallMessageHandler returns the handler it replaces, and that is kept for the destructor.
    // The list is static and may hold lines of an earlier catcher, hence the clear.
    LogYakalayici() : onceki(qInstallMessageHandler(&LogYakalayici::yakala)) { satirlar().clear(); }
    // Runs also when a failed check returns early from the test, so later tests log normally
    // again.
    ~LogYakalayici() { qInstallMessageHandler(onceki); }
};

// Returns the first "mesaj" field of the query, or an empty string if there is none; sonKod then
// gives an empty code too.
QString smsMesaji(const RestRequest &r)
{
    for (const auto &[k, v] : r.queryFields())
        if (k == QStringLiteral("mesaj"))
            return v;
    return QString();
}

} // namespace

// Qt Test runs init and cleanup around each test and each data row, so no row sees the page, the
// requests or the store of another.
class MobilGirisTest : public QObject
{
    Q_OBJECT
    SetupFixture fx;
    std::unique_ptr<QevTestDialogService> dialogs;
    // Turns null when the page is destroyed, so the delete in cleanup also works for a test that
    // never opened one.
    QPointer<MobilGirisPage> page;

    void goster()
    {
        page = new MobilGirisPage;
        page->resize(400, 500);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
    }
    // Types the number and presses "Giriş Yap"; waits until the page has its answer.
    void numaraGir(const QString &numara, int smsSayisi)
    {
        QTest::keyClicks(page->telefonInput(), numara);
        QTest::mouseClick(page->girisButonu(), Qt::LeftButton);
        // smsSayisi is the total since init, not the number of new messages. The wait ends when
        // the SMS request arrives at the gateway; the page may still be waiting for the reply, so
        // tests also wait for kodGonderildi or a button before they look at the code step.
        QVERIFY(bekle([&] { return fx.merkez->requestsTo(QStringLiteral("/direct")).size() >= smsSayisi; }));
    }
    QString sonKod() const
    {
        const auto sms = fx.merkez->requestsTo(QStringLiteral("/direct"));
        // The text built with an empty code is the fixed part before the code, and its length is
        // cut off the front: "Doğrulama kodunuz : 0042" loses 20 characters and leaves "0042".
        // This holds as long as the code ends the message.
        return sms.isEmpty() ? QString() : smsMesaji(sms.last()).mid(MobilGirisPage::smsMetni(QString()).size());
    }
    void kodGir(const QString &kod)
    {
        // keyClicks adds to what is there, so the field is emptied first. With an empty kod
        // nothing is typed and an empty code is confirmed.
        page->kodInput()->clear();
        QTest::keyClicks(page->kodInput(), kod);
        QTest::mouseClick(page->dogrulaButonu(), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        // Comes first: the environment and the deployment must be in place before the token is
        // written to the store.
        QVERIFY(fx.ac());
        dialogs = std::make_unique<QevTestDialogService>();
        // The company server's token must never reach the central service.
        QVERIFY(QCoro::waitFor(QevLocalStorage().setLocalStorageString(QStringLiteral("token"), QStringLiteral("sirket-tokeni"))));
    }
    void cleanup()
    {
        delete page;
        // The source set by a test may hold a reference to one of its local variables, as in
        // resendReplacesTheCode, so it must not outlive that test.
        MobilGirisPage::setKodKaynagi({});
        MobilGirisPage::setSaniyeMs(1000);
        dialogs.reset();
        fx.kapat();
    }

    // The whole road: lookup by number, the code by SMS through the maker's account, a
    // wrong code refused, the right one closes the page with the record.
    void numberCodeAndMatch()
    {
        // Installed before the page exists, so the messages of the whole sign-in are caught.
        LogYakalayici log;
        fx.merkez->setDefault(kYol, RestReply::json(SetupFixture::zarf(1, kayit())));
        goster();
        QSignalSpy kapandi(page.data(), &MobilGirisPage::kapandi);
        QVERIFY(!page->kodGonderildi());
        QVERIFY(page->telefonInput()->isVisible());
        numaraGir(QStringLiteral("5321234567"), 1);
        QVERIFY(bekle([&] { return page->kodGonderildi(); }));

        const auto aramalar = fx.merkez->requestsTo(kYol);
        QCOMPARE(aramalar.size(), 1);
        QCOMPARE(aramalar[0].method, QByteArray("POST"));
        // The whole list of names is compared, so an extra field sent along with the number would
        // fail here.
        QCOMPARE(aramalar[0].fieldNames(), QStringList{QStringLiteral("telefonNo")});
        QCOMPARE(aramalar[0].field(QStringLiteral("telefonNo")), QStringLiteral("5321234567"));
        QVERIFY(!aramalar[0].hasHeader("Authorization")); // another service: no header at all
        QCOMPARE(fx.merkez->requestsTo(QStringLiteral("/token")).size(), 0);

        const RestRequest sms = fx.merkez->requestsTo(QStringLiteral("/direct")).last();
        QUrlQuery q(QString::fromUtf8(sms.query));
        const QString kod = sonKod();
        // No code source is set here, so the code is not known beforehand: first its form is
        // checked, then the value read from the SMS is used.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{4}$")).match(kod).hasMatch(), qPrintable(kod));
        QCOMPARE(smsMesaji(sms), QStringLiteral("Doğrulama kodunuz : ") + kod);
        QCOMPARE(sms.header("Authorization"),
                 "Basic " + QByteArray(SetupFixture::kSmsKullanici).append(':').append(SetupFixture::kSmsSifre).toBase64());

        QVERIFY(page->kodInput()->isVisible());
        QVERIFY(page->dogrulaButonu()->isVisible());
        QVERIFY(!page->tekrarGonderButonu()->isVisible());
        // The button carries the seconds left, for example "(60) Doğrula". Text and number are
        // read with no event loop run between them, so no tick can come in the middle.
        QCOMPARE(page->dogrulaButonu()->text(), QStringLiteral("(%1) Doğrula").arg(page->geriSayim()));

        // The code could happen to be 1111, in which case 2222 is the wrong one.
        const QString yanlis = kod == QStringLiteral("1111") ? QStringLiteral("2222") : QStringLiteral("1111");
        kodGir(yanlis);
        QCOMPARE(kapandi.size(), 0);
        // A wrong code is wiped from the field and the page stays open for another try.
        QCOMPARE(page->kodInput()->text(), QString());
        const auto notlar = dialogs->cagrilar(QStringLiteral("snackBar"));
        QCOMPARE(int(notlar.size()), 1);
        QCOMPARE(notlar[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(notlar[0].metin, QStringLiteral("Girilen doğrulama kodu hatalı!"));
        QCOMPARE(notlar[0].sure, 2000);

        kodGir(kod);
        QCOMPARE(kapandi.size(), 1);
        QCOMPARE(kapandi[0][0].value<Json>(), kayit());

        // Neither the code nor the record's secrets went to the log.
        for (const QString &satir : LogYakalayici::satirlar()) {
            QVERIFY2(!satir.contains(kod), qPrintable(satir));
            QVERIFY2(!satir.contains(QStringLiteral("c2lmcmVsaS1wYXJvbGE=")), qPrintable(satir));
            QVERIFY2(!satir.contains(QString::fromLatin1(SetupFixture::kSmsSifre)), qPrintable(satir));
        }
    }

    void lookupOutcomes_data()
    {
        QTest::addColumn<RestReply>("cevap");
        QTest::addColumn<QString>("metin");
        // Here the envelope has no SonucJSON at all, while the next row has one without fields;
        // both count as no user.
        QTest::newRow("no record") << RestReply::json(SetupFixture::zarf(1)) << QStringLiteral("Kullanıcı bulunamadı!");
        QTest::newRow("empty record") << RestReply::json(SetupFixture::zarf(1, Json::object()))
                                      << QStringLiteral("Kullanıcı bulunamadı!");
        // The record is complete, yet the result code 2 is enough to refuse it.
        QTest::newRow("warning code") << RestReply::json(SetupFixture::zarf(2, kayit()))
                                      << QStringLiteral("İşlem sırasında bir hata oluştu!");
        QTest::newRow("server failure") << RestReply::json(SetupFixture::zarf(99))
                                        << QStringLiteral("İşlem sırasında bir hata oluştu!");
        QTest::newRow("refused") << RestReply(401) << QStringLiteral("İşlem sırasında bir hata oluştu!");
        QTest::newRow("not an envelope") << RestReply(500, "<html>") << QStringLiteral("İşlem sırasında bir hata oluştu!");
    }
    // A lookup that brings no user sends no SMS and keeps the page where it was.
    void lookupOutcomes()
    {
        QFETCH(RestReply, cevap);
        QFETCH(QString, metin);
        fx.merkez->setDefault(kYol, cevap);
        goster();
        // numaraGir is not used, because it waits for an SMS that must not come here.
        QTest::keyClicks(page->telefonInput(), QStringLiteral("5321234567"));
        QTest::mouseClick(page->girisButonu(), Qt::LeftButton);
        QVERIFY(bekle([&] { return !dialogs->cagrilar(QStringLiteral("alert")).empty(); }));
        const auto uyari = dialogs->cagrilar(QStringLiteral("alert"))[0];
        QCOMPARE(uyari.baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyari.metin, metin);
        // Gives an SMS sent by mistake time to arrive before the requests are counted.
        QTest::qWait(20);
        QCOMPARE(fx.merkez->requestsTo(QStringLiteral("/direct")).size(), 0);
        QCOMPARE(fx.merkez->requestsTo(QStringLiteral("/token")).size(), 0);
        QVERIFY(!page->kodGonderildi());
        QVERIFY(page->telefonInput()->isVisible());
    }

    // A code that starts with zero keeps it and is accepted only with it; an empty code
    // is a wrong code.
    void leadingZeroIsKept()
    {
        // The number 42 is padded to four digits and goes out as "0042".
        MobilGirisPage::setKodKaynagi([] { return 42u; });
        fx.merkez->setDefault(kYol, RestReply::json(SetupFixture::zarf(1, kayit())));
        goster();
        QSignalSpy kapandi(page.data(), &MobilGirisPage::kapandi);
        numaraGir(QStringLiteral("5321234567"), 1);
        QCOMPARE(sonKod(), QStringLiteral("0042"));
        QVERIFY(bekle([&] { return page->kodGonderildi(); }));
        kodGir(QString());
        kodGir(QStringLiteral("42"));
        QCOMPARE(kapandi.size(), 0);
        // One warning for the empty code and one for "42": codes are compared as text, so 42 does
        // not equal 0042.
        QCOMPARE(int(dialogs->cagrilar(QStringLiteral("snackBar")).size()), 2);
        kodGir(QStringLiteral("0042"));
        QCOMPARE(kapandi.size(), 1);
    }

    // At 0 only a new code can be asked for; the resend looks up again, sends a new code
    // and starts a new countdown, and only the new code is accepted.
    void resendReplacesTheCode()
    {
        quint32 sayi = 1234;
        // Captured by reference, so changing sayi later decides the next code.
        MobilGirisPage::setKodKaynagi([&sayi] { return sayi; });
        // A countdown second lasts 5 ms, so the 60 steps pass in about 300 ms.
        MobilGirisPage::setSaniyeMs(5);
        fx.merkez->setDefault(kYol, RestReply::json(SetupFixture::zarf(1, kayit())));
        goster();
        QSignalSpy kapandi(page.data(), &MobilGirisPage::kapandi);
        numaraGir(QStringLiteral("5321234567"), 1);
        QVERIFY(bekle([&] { return page->tekrarGonderButonu()->isVisible(); }));
        QCOMPARE(page->geriSayim(), 0);
        QVERIFY(!page->dogrulaButonu()->isVisible());
        QCOMPARE(page->tekrarGonderButonu()->text(), QStringLiteral("Kodu tekrar gönder"));
        // The expired code cannot be confirmed, not even with Enter.
        QTest::keyClicks(page->kodInput(), QStringLiteral("1234"));
        QTest::keyClick(page->kodInput(), Qt::Key_Return);
        // Calls the check directly, past the hidden button. 1234 is the right code, so only its
        // expiry can be the reason for the refusal.
        page->smsDogrula();
        QCOMPARE(kapandi.size(), 0);

        sayi = 5678;
        // Set before the resend, so the new countdown runs at full length and does not expire
        // during the checks below.
        MobilGirisPage::setSaniyeMs(1000);
        QTest::mouseClick(page->tekrarGonderButonu(), Qt::LeftButton);
        QVERIFY(bekle([&] { return fx.merkez->requestsTo(QStringLiteral("/direct")).size() == 2; }));
        QVERIFY(bekle([&] { return page->dogrulaButonu()->isVisible(); }));
        QCOMPARE(fx.merkez->requestsTo(kYol).size(), 2);
        QCOMPARE(sonKod(), QStringLiteral("5678"));
        // Holds only within the first second of the new countdown; after one tick it would be 59.
        QCOMPARE(page->geriSayim(), 60);
        kodGir(QStringLiteral("1234"));
        QCOMPARE(kapandi.size(), 0);
        kodGir(QStringLiteral("5678"));
        QCOMPARE(kapandi.size(), 1);
    }

    void phoneInputTakesTenDigits_data()
    {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<QString>("kalan");
        QTest::newRow("ten") << QStringLiteral("5321234567") << QStringLiteral("5321234567");
        QTest::newRow("more than ten") << QStringLiteral("532123456789") << QStringLiteral("5321234567");
        // Unwanted characters are dropped one by one while the digits around them stay: "5a3-2 1+"
        // leaves 5321.
        QTest::newRow("letters and signs") << QStringLiteral("5a3-2 1+") << QStringLiteral("5321");
    }
    void phoneInputTakesTenDigits()
    {
        QFETCH(QString, yazilan);
        QFETCH(QString, kalan);
        goster();
        QTest::keyClicks(page->telefonInput(), yazilan);
        QCOMPARE(page->telefonInput()->text(), kalan);
    }

    // Two quick presses make one lookup and one SMS.
    void secondPressWhileSendingDoesNothing()
    {
        // The reply is held back for 150 ms, so the second click falls while the first lookup is
        // still open.
        fx.merkez->setDefault(kYol, RestReply::json(SetupFixture::zarf(1, kayit())).after(std::chrono::milliseconds(150)));
        goster();
        QTest::keyClicks(page->telefonInput(), QStringLiteral("5321234567"));
        QTest::mouseClick(page->girisButonu(), Qt::LeftButton);
        QTest::mouseClick(page->girisButonu(), Qt::LeftButton);
        QVERIFY(bekle([&] { return page->kodGonderildi(); }));
        // Leaves time for a second SMS to show up before the counts are taken.
        QTest::qWait(50);
        QCOMPARE(fx.merkez->requestsTo(kYol).size(), 1);
        QCOMPARE(fx.merkez->requestsTo(QStringLiteral("/direct")).size(), 1);
    }
};

QEV_TEST_CLASS(MobilGirisTest)
#include "mobilgiristest.moc"
