// The request slip list: the first fetch with the creation moment, the rows with their
// badges, the chosen days, the status change on a badge and the fetch after the editor.
#include "talepfixture.h"
#include "basma.h"
#include "qevtestregistry.h"

#include "ui/qwbutton.h"
#include "ui/qwdatetime.h"

#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

using namespace talep;

// Runs the request slip list against a fixture that stands in for the server, the dialogs and the
// navigator. A test first sets the reply for a path, then makes the page, which fetches by itself,
// and then compares the recorded requests, the page's row data and the drawn rows. The fixture m
// is opened and closed around each test, so the request and alert counts start afresh. Replies and
// redraws arrive through the event loop, which is why most checks after a press wait for a
// condition.
class TalepFisListeTest : public QObject
{
    Q_OBJECT
    TalepMakinesi m;

    // Sets the list reply before the page exists, because the page sends its first fetch without a
    // press.
    TalepFisListePage *liste(const Json &satirlar)
    {
        m.cevap("/Belge/TalepFisleri", zarf(1, satirlar));
        auto *p = m.it(new TalepFisListePage);
        // The row count alone would not do: for an empty list it matches before anything was
        // fetched, so a recorded request is required too. A timeout is not reported here; the
        // caller's own checks fail then.
        [[maybe_unused]] const bool geldi =
            QTest::qWaitFor([&] { return p->satirlar().size() == satirlar.size() && !m.istekler("/Belge/TalepFisleri").isEmpty(); });
        return p;
    }
    // A label that is missing gives "<yok>", which keeps it apart from a label that is there with
    // an empty text.
    static QString metin(QWidget *satir, const char *ad)
    {
        auto *l = satir->findChild<QLabel *>(QString::fromLatin1(ad));
        return l ? l->text() : QStringLiteral("<yok>");
    }
    // Gives null for a row without a badge, a valid state for a status that has no entry.
    static QwButton *rozet(QWidget *satir) { return satir->findChild<QwButton *>(QStringLiteral("rozet")); }

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // The two vocabularies: a status without an entry has no badge; a fulfilment type
    // without one shows its number.
    void rozetler()
    {
        TalepFisleriBack b;
        // The returned button has no parent here, so the unique_ptr takes ownership and deletes it
        // at the end of the test.
        std::unique_ptr<QwButton> yok(b.durumWidgetGetir(5, {}));
        QVERIFY(!yok);
        std::unique_ptr<QwButton> iptal(b.durumWidgetGetir(4, {}));
        QCOMPARE(iptal->text(), QStringLiteral("İptal"));
        QCOMPARE(TalepFisleriBack::renk(*TalepFisleriBack::girdi(b.durumlar(), 4)), QColor::fromRgba(0xFFF44336));
        std::unique_ptr<QwButton> tur(b.karsilamaTuruWidgetGetir(2, {}));
        QCOMPARE(tur->text(), QStringLiteral("Ambar transferi"));
        QVERIFY(!tur->filled());
        QCOMPARE(TalepFisleriBack::renk(*TalepFisleriBack::girdi(b.karsilamaTurleri(), 2)), QColor::fromRgba(0xA32195F3));
        std::unique_ptr<QwButton> bilinmeyen(b.karsilamaTuruWidgetGetir(1, {}));
        QCOMPARE(bilinmeyen->text(), QStringLiteral("1"));
    }

    // The menu's route opens the list.
    void rota()
    {
        m.cevap("/Belge/TalepFisleri", zarf(1, Json::array({fisSatiri(1)})));
        auto *p = qobject_cast<TalepFisListePage *>(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/TalepFisleriPage")));
        QVERIFY(p);
        m.it(p);
        QVERIFY(m.bekle([&] { return p->satirWidgetlari().size() == 1; }));
    }

    // Both dates of the first fetch are the moment the screen was made, with its
    // microseconds; the rows show their badge, number and date.
    void ilkListe()
    {
        // One millisecond of slack on either side: QDateTime holds milliseconds, while the text
        // sent may carry microseconds.
        const QDateTime once = QDateTime::currentDateTime().addMSecs(-1);
        // The third row has no FICHENO and a date that can't be parsed. It must still be listed,
        // with an empty title and the date text as it came.
        TalepFisListePage *p = liste(Json::array({fisSatiri(1, {{"STATUS", 3}}), fisSatiri(2, {{"STATUS", 5}}),
                                                  Json{{"LOGICALREF", 3}, {"STATUS", 4}, {"DATE_", "olmayan"}}}));
        const QDateTime sonra = QDateTime::currentDateTime().addMSecs(1);
        const auto istekler = m.istekler("/Belge/TalepFisleri");
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].fieldNames(), (QStringList{"tarih1", "tarih2"}));
        const QString t1 = istekler[0].field("tarih1");
        QCOMPARE(istekler[0].field("tarih2"), t1);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?$")).match(t1).hasMatch(),
                 qPrintable(t1));
        const QDateTime an = QevDateTime::fromIso(toStd(t1))->toQDateTime();
        QVERIFY(an >= once && an <= sonra);

        const QList<QWidget *> satirlar = p->satirWidgetlari();
        QCOMPARE(satirlar.size(), 3);
        QCOMPARE(rozet(satirlar[0])->text(), QStringLiteral("Karşılandı"));
        QCOMPARE(rozet(satirlar[0])->filled(), true);
        QCOMPARE(metin(satirlar[0], "baslik"), QStringLiteral("TLP1"));
        QCOMPARE(metin(satirlar[0], "altBaslik"), QStringLiteral("05.03.2024 14:07"));
        QVERIFY(!rozet(satirlar[1])); // no entry for status 5
        QCOMPARE(metin(satirlar[2], "baslik"), QString());
        QCOMPARE(rozet(satirlar[2])->text(), QStringLiteral("İptal"));
        QCOMPARE(metin(satirlar[2], "altBaslik"), QStringLiteral("olmayan"));
    }

    // A chosen day is sent at midnight; "Listele" fetches; a failed fetch keeps the rows.
    void tarihlerVeListele()
    {
        TalepFisListePage *p = liste(Json::array({fisSatiri(1)}));
        // The second date stays at the moment the page was made; it is kept here to show that
        // choosing the first day leaves it alone.
        const QString t2 = p->tarih2();
        p->panelAc();
        QVERIFY(p->panel()->isVisible());
        // The text is day first, so 05.03.2024 is 5 March and goes out as 2024-03-05.
        p->tarih1Alani()->setValue(QStringLiteral("05.03.2024"));
        QCOMPARE(p->tarih1(), QStringLiteral("2024-03-05 00:00:00.000"));
        QVERIFY(m.bekle([&] { return p->tarih1Alani()->date() == QDate(2024, 3, 5); }));
        // Replaces the reply of the first fetch, so the fetch made by the button is the one that
        // fails.
        m.cevap("/Belge/TalepFisleri", RestReply::text(QStringLiteral("hata"), 500));
        QCOMPARE(Basma::bas(p->listeleButonu()), QString());
        QVERIFY(m.bekle([&] { return m.istekler("/Belge/TalepFisleri").size() == 2; }));
        const RestRequest r = m.istekler("/Belge/TalepFisleri")[1];
        QCOMPARE(r.field("tarih1"), QStringLiteral("2024-03-05 00:00:00.000"));
        QCOMPARE(r.field("tarih2"), t2);
        // A failed fetch changes nothing that could be waited for, so a fixed pause gives the
        // reply time to arrive before the row is counted.
        QTest::qWait(50);
        QCOMPARE(p->satirWidgetlari().size(), 1);
        QVERIFY(m.cagrilar("alert").empty());
    }

    // sonuc is the reply's result code and yeniDurum its data. In the refused case the data is 1
    // as well, yet the row must stay at 0 and show "Öneri", so the data counts only with a result
    // of 1.
    void durumDegistir_data()
    {
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<int>("yeniDurum");
        QTest::addColumn<QString>("rozetMetni"); // "" no badge
        QTest::addColumn<bool>("uyari");
        QTest::newRow("approved") << 1 << 1 << "Onaylandı" << false;
        QTest::newRow("a status without an entry") << 1 << 7 << "" << false;
        QTest::newRow("refused") << 2 << 1 << "Öneri" << true;
    }
    // The badge sends only the slip's reference; the row takes the server's status.
    void durumDegistir()
    {
        QFETCH(int, sonuc);
        QFETCH(int, yeniDurum);
        QFETCH(QString, rozetMetni);
        QFETCH(bool, uyari);
        TalepFisListePage *p = liste(Json::array({fisSatiri(12)}));
        m.cevap("/Belge/TalepFisDurumDegistir", zarf(sonuc, yeniDurum));
        QCOMPARE(Basma::bas(rozet(p->satirWidgetlari()[0])), QString());
        QVERIFY(m.bekle([&] { return m.istekler("/Belge/TalepFisDurumDegistir").size() == 1; }));
        const RestRequest r = m.istekler("/Belge/TalepFisDurumDegistir")[0];
        QCOMPARE(r.fieldNames(), QStringList{"fisID"});
        QCOMPARE(r.field("fisID"), QStringLiteral("12"));
        if (uyari) {
            QVERIFY(m.bekle([&] { return m.cagrilar("alert").size() == 1; }));
            QCOMPARE(m.cagrilar("alert")[0].metin, kHata);
            QCOMPARE(tam(p->satirlar()[0], "STATUS"), qint64(0));
        } else {
            // The row's data is waited for, since the request is recorded before its reply has
            // been handled.
            QVERIFY(m.bekle([&] { return tam(p->satirlar()[0], "STATUS") == yeniDurum; }));
            QVERIFY(m.cagrilar("alert").empty());
        }
        QwButton *b = rozet(p->satirWidgetlari()[0]);
        // After status 7 the row has no badge and b is null, which compares as the empty text of
        // the data row.
        QCOMPARE(b ? b->text() : QString(), rozetMetni);
        // Still the first fetch alone: the row is changed in place, without reading the list
        // again.
        QCOMPARE(m.istekler("/Belge/TalepFisleri").size(), 1);
    }

    // A row opens the editor on it, the plus button a new slip; each close fetches again.
    void editorVeYenidenListe()
    {
        TalepFisListePage *p = liste(Json::array({fisSatiri(12, {{"STATUS", 9}})}));
        m.cevap("/Belge/FisbazliTalepHareketleri", zarf(1, Json::array()));
        QTest::mouseClick(p->satirWidgetlari()[0], Qt::LeftButton);
        QVERIFY(m.bekle([&] { return m.nav->findChild<TalepFisYonetimPage *>() != nullptr; }));
        auto *e = m.nav->findChild<TalepFisYonetimPage *>();
        // The editor gets the complete row as its header, not just the reference.
        QCOMPARE(e->durum().baslik, fisSatiri(12, {{"STATUS", 9}}));
        QVERIFY(m.bekle([&] { return m.istekler("/Belge/FisbazliTalepHareketleri").size() == 1; }));
        QCOMPARE(m.istekler("/Belge/FisbazliTalepHareketleri")[0].field("fisID"), QStringLiteral("12"));
        // The next list reply is empty, so the refetch after closing shows itself by the row going
        // away.
        m.cevap("/Belge/TalepFisleri", zarf(1, Json::array()));
        QPointer<TalepFisYonetimPage> ilk(e);
        QVERIFY(m.nav->removeRoute(e));
        QVERIFY(m.bekle([&] { return m.istekler("/Belge/TalepFisleri").size() == 2 && p->satirlar().empty(); }));
        // The closed editor must be destroyed before the next step, or findChild could find it
        // again in place of the new one.
        QVERIFY(m.bekle([&] { return ilk.isNull(); }));
        QVERIFY(p->satirWidgetlari().isEmpty());

        QCOMPARE(Basma::bas(p->ekleButonu()), QString());
        QVERIFY(m.bekle([&] { return m.nav->findChild<TalepFisYonetimPage *>() != nullptr; }));
        e = m.nav->findChild<TalepFisYonetimPage *>();
        QCOMPARE(tam(e->durum().baslik, "LOGICALREF"), qint64(-1));
        QVERIFY(m.nav->removeRoute(e));
        QVERIFY(m.bekle([&] { return m.istekler("/Belge/TalepFisleri").size() == 3; }));
        // The count is still the one from the listed slip: a new slip has no lines on the server
        // to ask for.
        QCOMPARE(m.istekler("/Belge/FisbazliTalepHareketleri").size(), 1);
    }
};

QEV_TEST_CLASS(TalepFisListeTest)
#include "talepfislistetest.moc"
