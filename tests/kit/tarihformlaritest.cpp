// The forms that draw their fields again once a date is read, typed into with the keys:
// the date line goes while one of its boxes has the focus, and the form goes on. First
// the new cylinder card, whose last test date sets the next one ten years on.
#include "../screens/screensfixture.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_yonetim/tupkimlikkartiyonetimpage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwdatetime.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfatablosu.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace ekran;

namespace tarihformu {

void tuslar(const QString &metin)
{
    for (const QChar c : metin)
        if (QWidget *f = QApplication::focusWidget())
            QTest::keyClick(f, char(c.unicode()));
}

QLineEdit *kutu(QwDateTime *d, int i) { return i == 0 ? d->dayEdit() : i == 1 ? d->monthEdit() : d->yearEdit(); }

// 15.08.2023 typed into the three boxes, each moving on to the next; then the box `son`
// clicked and Enter pressed there (or, with `son` 3, the focus taken elsewhere).
void tarihYaz(QwDateTime *d, int son, QWidget *baska)
{
    QPointer<QwDateTime> p(d);
    QTest::mouseClick(d->dayEdit(), Qt::LeftButton);
    QTRY_VERIFY(d->dayEdit()->hasFocus());
    QTest::keyClick(d->dayEdit(), Qt::Key_A, Qt::ControlModifier);
    tuslar(QStringLiteral("15"));
    QVERIFY(d->monthEdit()->hasFocus());
    tuslar(QStringLiteral("08"));
    QVERIFY(d->yearEdit()->hasFocus());
    tuslar(QStringLiteral("2023"));
    QVERIFY(p);
    if (son == 3) {
        QTest::mouseClick(baska, Qt::LeftButton);
        return;
    }
    QLineEdit *e = kutu(d, son);
    if (!e->hasFocus()) {
        QTest::mouseClick(e, Qt::LeftButton);
        QTRY_VERIFY(e->hasFocus());
    }
    QTest::keyClick(e, Qt::Key_Return);
}

} // namespace tarihformu
using namespace tarihformu;

class TarihFormlariTest : public QObject
{
    Q_OBJECT
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialoglar;

    static void kutular()
    {
        QTest::addColumn<int>("son");
        QTest::newRow("Enter in the day") << 0;
        QTest::newRow("Enter in the month") << 1;
        QTest::newRow("Enter in the year") << 2;
        QTest::newRow("focus leaves") << 3;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 1}, {"AUTH_ID", 1}, {"SLSMAN_USERNAME", "yonetici"}}));
        QVERIFY(o.servisSec());
        o.sv->setFallback([](const RestRequest &) { return zarf(1, Json::array()); });
        dialoglar = std::make_unique<QevTestDialogService>();
    }
    void cleanup()
    {
        o.kapat();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialoglar.reset();
    }

    void newCylinderCardTakesTheLastTestDateWithEnter_data() { kutular(); }
    void newCylinderCardTakesTheLastTestDateWithEnter()
    {
        QFETCH(int, son);
        auto *p = qobject_cast<TupKimlikKartiYonetimPage *>(QwSayfaTablosu::sayfa(QStringLiteral("TupKimlikKartiYonetimPage")));
        QVERIFY(p);
        o.goster(p);
        QApplication::setActiveWindow(o.nav.get());
        QVERIFY(QTest::qWaitForWindowActive(o.nav.get()));
        auto tarih = [p](const char *alan) {
            return p->findChild<QwDateTime *>(QStringLiteral("alan_") + QLatin1String(alan));
        };
        QPointer<QwDateTime> eski = tarih("SON_TEST_TARIHI");
        QVERIFY(eski);
        auto *seri = p->findChild<QwInputField *>(QStringLiteral("alan_SERI_NO"));
        QVERIFY(seri && seri->lineEdit());
        tarihYaz(eski, son, seri->lineEdit());
        // The form drew its fields again; the old line is gone, the new ones show the days.
        QTRY_VERIFY(!eski);
        QCOMPARE(toQString(p->kart()["SON_TEST_TARIHI"].get<std::string>()).left(10), QStringLiteral("2023-08-15"));
        QCOMPARE(toQString(p->kart()["GELECEK_TEST_TARIHI"].get<std::string>()).left(10), QStringLiteral("2033-08-15"));
        QwDateTime *yeni = tarih("SON_TEST_TARIHI");
        QVERIFY(yeni);
        QCOMPARE(yeni->date(), QDate(2023, 8, 15));
        QCOMPARE(tarih("GELECEK_TEST_TARIHI")->date(), QDate(2033, 8, 15));
        // And the new line takes the next date the same way.
        QPointer<QwDateTime> ikinci = yeni;
        QTest::mouseClick(yeni->yearEdit(), Qt::LeftButton);
        QTRY_VERIFY(yeni->yearEdit()->hasFocus());
        QTest::keyClick(yeni->yearEdit(), Qt::Key_A, Qt::ControlModifier);
        tuslar(QStringLiteral("2020"));
        QTest::keyClick(yeni->yearEdit(), Qt::Key_Return);
        QTRY_VERIFY(!ikinci);
        QCOMPARE(tarih("GELECEK_TEST_TARIHI")->date(), QDate(2030, 8, 15));
    }

    // Each date line of each form that redraws after a date, with Enter in each box and
    // with the focus leaving.
    void formsThatRedrawAfterADate_data()
    {
        QTest::addColumn<QString>("sinif");
        QTest::addColumn<QString>("argumanlar");
        QTest::addColumn<int>("son");
        const std::pair<const char *, const char *> formlar[] = {
            {"TupKimlikKartiYonetimPage", "{}"},
            {"UretimParametrePage", "{}"},
            {"BelgeListesiTahsilatPage", "{}"},
            {"TalepFisListePage", "{}"},
            {"MusteriTahsilatOdemePage", R"({"cari":{"LOGICALREF":12,"CODE":"120.01","DEFINITION_":"Deniz Market"},"tur":1})"},
            {"BildirimIslemleriPage", "{}"},
            {"DagitimEmriDetayYonetimPage", R"({"detay":{"ID":3,"DURUM":2}})"}};
        for (const auto &[s, a] : formlar)
            for (int son = 0; son < 4; ++son)
                QTest::addRow("%s, %s", s, son == 3 ? "focus leaves" : son == 0 ? "day" : son == 1 ? "month" : "year")
                    << QString::fromLatin1(s) << QString::fromLatin1(a) << son;
    }
    void formsThatRedrawAfterADate()
    {
        QFETCH(QString, sinif);
        QFETCH(QString, argumanlar);
        QFETCH(int, son);
        QPointer<QWidget> p = QwSayfaTablosu::sayfa(sinif, Json::parse(argumanlar.toStdString()));
        QVERIFY(p);
        o.goster(p);
        QApplication::setActiveWindow(o.nav.get());
        QVERIFY(QTest::qWaitForWindowActive(o.nav.get()));
        QTRY_VERIFY2(!p->findChildren<QwDateTime *>().isEmpty(), "no date line on the form");
        const int adet = int(p->findChildren<QwDateTime *>().size());
        for (int i = 0; i < adet && p; ++i) {
            const QList<QwDateTime *> l = p->findChildren<QwDateTime *>();
            if (i >= l.size())
                break;
            QwDateTime *d = l[i];
            if (!d->isVisible())
                continue;
            // Somewhere else to go: a line of the form that is not this one.
            QWidget *baska = nullptr;
            for (QwDateTime *x : l)
                if (x != d && x->isVisible())
                    baska = x->dayEdit();
            if (!baska)
                baska = o.nav.get();
            tarihYaz(d, son, baska);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(1);
        }
        QVERIFY(p);
        QVERIFY(!p->findChildren<QwDateTime *>().isEmpty());
    }
};
QEV_TEST_CLASS(TarihFormlariTest)
#include "tarihformlaritest.moc"
