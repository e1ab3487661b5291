#include "erpdocsfixture.h"

#include "pages/onaylama/siparisonaylamaback.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwdialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const char *kOnayGuncelle = "/api/Belge/LogoSiparisEkleGuncelle";
const char *kOnayaGonder = "/api/Kullanici/YetkiliOnayaGonder";

Json siparis()
{
    return Json{{"LOGICALREF", 9001}, {"FICHENO", "SIP-77"}, {"STATUS", 1},
                {"SALESMANREF", "12"}, {"CLIENTREF", 7},     {"NETTOTAL", 250.5}};
}

} // namespace

// The decisions on an ERP order: what goes to the server, what the user is told and who
// is notified, for approve, reject (with and without the reason question) and the send
// for approval.
class SiparisOnaylamaTest : public QObject
{
    Q_OBJECT
    ErpMachine m;

    bool karar(int kod, bool guncelleme = false, const Json &row = siparis())
    {
        SiparisOnaylamaBack back;
        return runTask(back.belgeKaydetPratik(kod, row, m.nav.get(), guncelleme));
    }
    Json gonderilen() const
    {
        return Json::parse(toStd(m.istekler(kOnayGuncelle).last().field(QStringLiteral("logo_siparis_json"))), nullptr,
                           false);
    }
    QString sonUyari() const
    {
        const auto a = m.cagrilar("alert");
        return a.empty() ? QString() : a.back().baslik + QLatin1Char('/') + a.back().metin;
    }

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // Approve and reject send the whole row back with the code as its status; no reason
    // is asked outside a revision. A success tells so and notifies the order's salesman.
    void statusDecisionSendsTheWholeRow_data()
    {
        QTest::addColumn<int>("kod");
        QTest::newRow("approve") << 4;
        QTest::newRow("reject") << 2;
    }
    void statusDecisionSendsTheWholeRow()
    {
        QFETCH(int, kod);
        m.sunucu->setDefault(QString::fromLatin1(kOnayGuncelle), zarf(1));
        QVERIFY(karar(kod));
        QCOMPARE(m.istekler(kOnayGuncelle).size(), 1);
        Json beklenen = siparis();
        beklenen["STATUS"] = kod;
        QCOMPARE(gonderilen(), beklenen);
        QCOMPARE(gonderilen().begin().key(), std::string("LOGICALREF"));
        QVERIFY(m.istekler(kOnayGuncelle).last().hasField(QStringLiteral("onay_ret_aciklama")));
        QCOMPARE(m.istekler(kOnayGuncelle).last().field(QStringLiteral("onay_ret_aciklama")), QString());
        QVERIFY(m.cagrilar("page").empty());
        QCOMPARE(sonUyari(), Static::getLangData("uyari") + "/" + Static::getLangData("islem_basariyla_tamamlandi"));
        QVERIFY(ErpMachine::bekle([this] { return !m.bildirilenler().isEmpty(); }));
        QCOMPARE(m.bildirilenler(), QList<qint64>{12});
    }

    // A refusal tells "islem_hata" and notifies nobody.
    void refusedStatusWriteWarns()
    {
        m.sunucu->setDefault(QString::fromLatin1(kOnayGuncelle), zarf(2));
        QVERIFY(!karar(4));
        QCOMPARE(sonUyari(), Static::getLangData("uyari") + "/" + Static::getLangData("islem_hata"));
        QTest::qWait(100);
        QVERIFY(m.bildirilenler().isEmpty());
    }

    // After a saved revision the reason is asked and sent as typed; an empty answer is
    // refused and asked again, a question that could not be shown sends nothing.
    void rejectionOfARevisionAsksTheReason()
    {
        m.sunucu->setDefault(QString::fromLatin1(kOnayGuncelle), zarf(1));
        m.dialogs->cevapla(Json(""));
        m.dialogs->cevapla(Json(true)); // the warning
        m.dialogs->cevapla(Json(" Fiyat  hatalı "));
        QVERIFY(karar(2, true));
        QCOMPARE(m.cagrilar("page").size(), size_t(2));
        QCOMPARE(m.cagrilar("page").front().veri["barierDismissible"], Json(false));
        QCOMPARE(m.cagrilar("alert").front().metin, QStringLiteral("Ret sebebini belirtmeniz gerekmektedir."));
        QCOMPARE(m.istekler(kOnayGuncelle).size(), 1);
        QCOMPARE(m.istekler(kOnayGuncelle).last().field(QStringLiteral("onay_ret_aciklama")), QStringLiteral(" Fiyat  hatalı "));
        QCOMPARE(gonderilen()["STATUS"], Json(2));

        m.dialogs->temizle();
        m.dialogs->cevapla(Json(""));
        m.dialogs->cevapla(Json(true));
        QVERIFY(!karar(2, true));
        QCOMPARE(m.cagrilar("page").size(), size_t(2));
        QCOMPARE(m.cagrilar("alert").size(), size_t(2));
        QCOMPARE(m.istekler(kOnayGuncelle).size(), 1);

        // An approval is never asked for a reason, revision or not.
        m.dialogs->temizle();
        QVERIFY(karar(4, true));
        QVERIFY(m.cagrilar("page").empty());
    }

    // The question itself: its texts, the 123-character field and "tamam" closing with
    // what was typed.
    void reasonQuestionClosesWithTheText()
    {
        auto sonuc = std::make_shared<Json>();
        [](QObject *ctx, std::shared_ptr<Json> s) -> QCoro::Task<void> {
            *s = co_await QwDialogs().showPageInModal(ctx, SiparisOnaylamaBack::retSebebiIcerigi(), false);
        }(m.nav.get(), sonuc);
        QWidget *soru = nullptr;
        QVERIFY(ErpMachine::bekle([&] { return (soru = m.nav->window()->findChild<QWidget *>(QStringLiteral("retSebebiSorusu"))); }));
        QCOMPARE(soru->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Açıklama"));
        QCOMPARE(soru->findChild<QLabel *>(QStringLiteral("mesaj"))->text(), QStringLiteral("Lütfen ret sebebini belirtiniz."));
        QLineEdit *alan = soru->findChild<QwInputField *>(QStringLiteral("retSebebi"))->lineEdit();
        QCOMPARE(alan->maxLength(), 123);
        QTest::keyClicks(alan, QStringLiteral("Stok yok"));
        QTest::mouseClick(soru->findChild<QPushButton *>(QStringLiteral("tamam")), Qt::LeftButton);
        QVERIFY(ErpMachine::bekle([&] { return sonuc->is_string(); }));
        QCOMPARE(*sonuc, Json("Stok yok"));
    }

    // The send for approval goes to the superior, "-1" without one; the answer decides
    // the message, and only a sent request notifies (without recipients: the template's).
    void sendForApproval_data()
    {
        QTest::addColumn<Json>("ust");
        QTest::addColumn<Json>("cevap");
        QTest::addColumn<QString>("yetkili");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<bool>("bildirir");
        QTest::newRow("sent") << Json(30) << Json(1) << "30" << "bilgi/talep_gonderildi" << true;
        QTest::newRow("no superior") << Json() << Json(1) << "-1" << "bilgi/talep_gonderildi" << true;
        QTest::newRow("sent before") << Json(30) << Json(2) << "30" << "uyari/daha_once_onaya_gonderilmis" << false;
        QTest::newRow("other") << Json(30) << Json(0) << "30" << "uyari/islem_hata" << false;
    }
    void sendForApproval()
    {
        QFETCH(Json, ust);
        QFETCH(Json, cevap);
        QFETCH(QString, yetkili);
        QFETCH(QString, mesaj);
        QFETCH(bool, bildirir);
        QVERIFY(ErpMachine::oturum(ust));
        m.sunucu->setDefault(QString::fromLatin1(kOnayaGonder), zarf(1, cevap));
        QCOMPARE(karar(5), bildirir);
        const RestRequest r = m.istekler(kOnayaGonder).last();
        QCOMPARE(r.fieldNames(), (QStringList{"yetkiliID", "kaynakRef", "islemTuru"}));
        QCOMPARE(r.field(QStringLiteral("yetkiliID")), yetkili);
        QCOMPARE(r.field(QStringLiteral("kaynakRef")), QStringLiteral("9001"));
        QCOMPARE(r.field(QStringLiteral("islemTuru")), QStringLiteral("1"));
        QVERIFY(m.istekler(kOnayGuncelle).isEmpty());
        const QStringList m2 = mesaj.split(QLatin1Char('/'));
        QCOMPARE(sonUyari(), Static::getLangData(m2[0].toUtf8().constData()) + "/" +
                                 Static::getLangData(m2[1].toUtf8().constData()));
        if (bildirir) {
            QVERIFY(ErpMachine::bekle([this] { return !m.bildirilenler().isEmpty(); }));
            QCOMPARE(m.bildirilenler(), QList<qint64>{4});
        } else {
            QTest::qWait(100);
            QVERIFY(m.bildirilenler().isEmpty());
        }
    }
};

QEV_TEST_CLASS(SiparisOnaylamaTest)
#include "siparisonaylamatest.moc"
