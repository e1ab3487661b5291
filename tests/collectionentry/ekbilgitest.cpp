/*
 * Exercises the card details form twice over: shown as a plain page, and opened through its own
 * modal. The test and the form hold the same JSON map by shared pointer, so each check types or
 * clicks and then reads the map back. Stored plans and rights have to be in place before the form
 * is made, because the plan choice is filled from both. The modal runs as a coroutine that reports
 * through two pointers, which leaves the test free to go on clicking.
 */
#include "collectionentryfixture.h"

#include "pages/musteri/tahsilat/musteritahsilatodemeekbilgipage.h"
#include "ui/qwselectbox.h"

#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "qevtestregistry.h"

using namespace tahsilat;

// The card details form of a card collection typed into as a person would: the limits,
// the payment plans the rights allow, and the caller's map changed at every keystroke.
class EkBilgiTest : public QObject
{
    Q_OBJECT
    Makine m;

    // The caller keeps its own pointer to the map, so it can read what the form wrote after this
    // returns. The short wait lets the event loop run before any input.
    MusteriTahsilatOdemeEkBilgiPage *ac(std::shared_ptr<Json> harita)
    {
        auto *p = new MusteriTahsilatOdemeEkBilgiPage(std::move(harita));
        m.o.goster(p);
        QTest::qWait(10);
        return p;
    }
    // All plans travel in one M_SABIT row, as an array dumped to text in JSON_OBJECT.
    static bool planlarKoy()
    {
        const Json planlar = Json::array({Json{{"LOGICALREF", 3}, {"CODE", "P3"}, {"DEFINITION_", "3 Taksit"}},
                                          Json{{"LOGICALREF", 1}, {"CODE", "P1"}, {"DEFINITION_", "Peşin"}},
                                          Json{{"LOGICALREF", 6}, {"CODE", "P6"}, {"DEFINITION_", "6 Taksit"}}});
        return satirEkle("M_SABIT", Json{{"TYPE", 1}, {"CODE", "ODEME_PLANLARI"}, {"JSON_OBJECT", planlar.dump()}});
    }

    // `donen` and `bitti` are the caller's locals and must outlive the wait. `bitti` is set last,
    // so once it is true `donen` has been assigned.
    static QCoro::Task<void> modalAc(QObject *context, std::shared_ptr<Json> harita, std::optional<Json> *donen,
                                     bool *bitti)
    {
        auto t = MusteriTahsilatOdemeEkBilgiPage::ac(context, std::move(harita));
        *donen = co_await std::move(t);
        *bitti = true;
    }

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // A limit of 0 stands for no limit: all 40 typed digits must then arrive, while DOCODE keeps
    // the first 30.
    void fieldsKeepTheirLimits_data()
    {
        QTest::addColumn<QString>("anahtar");
        QTest::addColumn<int>("sinir");
        QTest::newRow("receipt") << "DOCODE" << 30;
        QTest::newRow("batch") << "BATCHNUM" << 16;
        QTest::newRow("card") << "CREDITCNO" << 25;
        QTest::newRow("approval") << "APPROVENUM" << 0;
        QTest::newRow("terminal") << "POSTERMINALNUM" << 0;
    }
    void fieldsKeepTheirLimits()
    {
        QFETCH(QString, anahtar);
        QFETCH(int, sinir);
        auto harita = std::make_shared<Json>(Json{{"SPECODE", "OZ"}});
        auto *p = ac(harita);
        const QString uzun(40, QLatin1Char('7'));
        yaz(p->alan(anahtar), uzun);
        const QString beklenen = sinir > 0 ? uzun.left(sinir) : uzun;
        // Straight into the caller's map, nothing confirmed.
        QCOMPARE((*harita)[toStd(anahtar)], Json(toStd(beklenen)));
        // A key the test did not type into has to survive the keystrokes.
        QCOMPARE((*harita)["SPECODE"], Json("OZ"));
    }

    void plansComeOnlyFromTheRights_data()
    {
        QTest::addColumn<Json>("izinli");
        QTest::addColumn<QStringList>("planlar");
        QTest::newRow("none allowed") << Json::array() << QStringList();
        // The rights name 6 before 3, yet the list must show 3 before 6.
        QTest::newRow("two allowed, the constants' order") << Json::array({6, 3}) << QStringList{"3 Taksit", "6 Taksit"};
        QTest::newRow("unknown reference") << Json::array({9}) << QStringList();
    }
    void plansComeOnlyFromTheRights()
    {
        QFETCH(Json, izinli);
        QFETCH(QStringList, planlar);
        QVERIFY(planlarKoy());
        QVERIFY(Makine::kullanici(Json{{"YETKILI_ODEME_PLANLARI_TAHSILAT_ODEME", izinli}}));
        auto harita = std::make_shared<Json>(Json{{"PAYMENTCODE", "ESKI"}});
        auto *p = ac(harita);
        QTRY_COMPARE(int(p->odemePlanlari().size()), int(planlar.size()));
        QTest::mouseClick(p->odemePlani(), Qt::LeftButton);
        QTRY_VERIFY(p->odemePlani()->sheet());
        QStringList gorunen;
        for (QRadioButton *r : p->odemePlani()->sheet()->lines())
            gorunen << r->text();
        QCOMPARE(gorunen, planlar);
        // With nothing allowed the sheet still opens, without lines. Closing it by Escape must
        // leave the old PAYMENTCODE in the map.
        if (planlar.isEmpty()) {
            QTest::keyClick(p->odemePlani()->sheet(), Qt::Key_Escape);
            QTRY_VERIFY(!p->odemePlani()->sheet());
            QCOMPARE((*harita)["PAYMENTCODE"], Json("ESKI"));
            return;
        }
        // The map receives the plan's CODE (P6), while the label shows its DEFINITION_ (6 Taksit).
        QTest::mouseClick(p->odemePlani()->sheet()->lines().last(), Qt::LeftButton);
        QTRY_COMPARE((*harita)["PAYMENTCODE"], Json("P6"));
        QTRY_COMPARE(p->odemePlani()->valueLabel()->text(), QStringLiteral("6 Taksit"));
    }

    void theCheckButtonReturnsTheMap()
    {
        auto harita = std::make_shared<Json>(Json{{"DOCODE", "MK-1"}});
        auto *p = ac(harita);
        QCOMPARE(p->alan(QStringLiteral("DOCODE"))->controller()->text(), QStringLiteral("MK-1"));
        yaz(p->alan(QStringLiteral("APPROVENUM")), QStringLiteral("ONAY-5"));
        m.dialogs.reset(); // the real modal
        std::optional<Json> donen;
        bool bitti = false;
        [[maybe_unused]] auto t = modalAc(m.o.nav->topPage(), harita, &donen, &bitti);
        MusteriTahsilatOdemeEkBilgiPage *modal = nullptr;
        // The first form `p` lives on beside the modal, so the search has to skip it. It is
        // repeated until the modal has been made.
        auto bul = [&] {
            for (auto *s : m.o.nav->window()->findChildren<MusteriTahsilatOdemeEkBilgiPage *>())
                if (s != p)
                    return s;
            return static_cast<MusteriTahsilatOdemeEkBilgiPage *>(nullptr);
        };
        QTRY_VERIFY((modal = bul()));
        QTRY_VERIFY(modal->isVisible());
        QTest::mouseClick(modal->onayButonu(), Qt::LeftButton);
        QTRY_VERIFY(bitti);
        QVERIFY(donen);
        // ONAY-5 was typed into the first form but comes back from the modal, since both work on
        // the one map.
        QCOMPARE((*donen)["APPROVENUM"], Json("ONAY-5"));
        QCOMPARE((*donen)["DOCODE"], Json("MK-1"));
    }
};

QEV_TEST_CLASS(EkBilgiTest)
#include "ekbilgitest.moc"
