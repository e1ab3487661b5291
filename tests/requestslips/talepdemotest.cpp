// The demo server's request slips on the wire: the sample of today, a new slip with its
// lines, a line's change and delete, the status change and the deletion of all lines,
// each kept for the next call.
#include "../demo/demooturumu.h"
#include "qevtestregistry.h"

#include <QDate>
#include <QtTest>

// Drives the demo server through its client, in one long test that follows a slip from its
// creation to the loss of its lines. The steps read back through fisler() and hareketler() what an
// earlier step stored, so their order is part of the test and one can't be moved alone. init()
// opens a demo session and cleanup() closes it, while post() sends the requests with that
// session's token.
class TalepDemoTest : public QObject, DemoOturumu
{
    Q_OBJECT

    DemoYanit post(const char *yol, const DemoIstemci::Alanlar &alanlar)
    {
        return istemci->apiPost(QString::fromLatin1(yol), alanlar, tok);
    }
    Json fisler()
    {
        // The range runs from the first to the last second of today, so a slip counts whatever its
        // hour, such as the 10:00 of the new one below.
        const QString bugun = QDate::currentDate().toString(Qt::ISODate);
        return post("/Belge/TalepFisleri", {{"tarih1", bugun + " 00:00:00.000"}, {"tarih2", bugun + " 23:59:59.000"}}).veri();
    }
    Json hareketler(qint64 fis) { return post("/Belge/FisbazliTalepHareketleri", {{"fisID", QString::number(fis)}}).veri(); }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(demoAc(&hata), qPrintable(hata));
    }
    void cleanup() { demoKapat(); }

    void talepFisleri()
    {
        QCOMPARE(fisler().size(), size_t(3));
        QCOMPARE(post("/Belge/TalepFisleri", {{"tarih1", "2001-01-01 00:00:00.000"}, {"tarih2", "2001-01-02 00:00:00.000"}})
                     .veri()
                     .size(),
                 size_t(0));
        QCOMPARE(hareketler(1).size(), size_t(2));

        // A new slip; sent again with its GUID it stays one slip.
        const Json baslik{{"LOGICALREF", -1}, {"FICHENO", "YENI1"}, {"DATE_", toStd(QDate::currentDate().toString(Qt::ISODate)) + " 10:00:00.000"},
                          {"STATUS", 0}, {"GUID", "G-YENI"}};
        // A LOGICALREF of -1 marks a line without a server number; the number it gets is checked
        // once the lines are read back.
        const Json satirlar = Json::array({Json{{"LOGICALREF", -1}, {"ITEMREF", 1001}, {"UOMREF", 1}, {"AMOUNT", 5.0}, {"STATUS", 0}},
                                           Json{{"LOGICALREF", -1}, {"ITEMREF", 1002}, {"UOMREF", 1}, {"AMOUNT", 1.0}, {"STATUS", 0}}});
        const DemoYanit olustur = post("/Belge/TalepFisiOlustur", {{"talepFisi", QString::fromStdString(baslik.dump())},
                                                                   {"talepFisHareketleri", QString::fromStdString(satirlar.dump())}});
        QCOMPARE(olustur.sonuc(), 1);
        const qint64 no = olustur.veri().get<qint64>();
        QCOMPARE(post("/Belge/TalepFisiOlustur", {{"talepFisi", QString::fromStdString(baslik.dump())},
                                                  {"talepFisHareketleri", QString::fromStdString(satirlar.dump())}})
                     .veri(),
                 Json(no));
        QCOMPARE(fisler().size(), size_t(4));
        Json h = hareketler(no);
        QCOMPARE(h.size(), size_t(2));
        QVERIFY(h[0]["LOGICALREF"].get<qint64>() >= 1);
        QCOMPARE(h[0]["DEMANDFICHEREF"], Json(no));

        // The line goes back whole, as it was read, with its quantity changed from 5 to 9.
        h[0]["AMOUNT"] = 9.0;
        QCOMPARE(post("/Belge/TalepHareketGuncelle", {{"talepHareket", QString::fromStdString(h[0].dump())}}).sonuc(), 1);
        QCOMPARE(hareketler(no)[0]["AMOUNT"], Json(9.0));
        // With fisID at -1 the line reference decides what is deleted, so one of the two lines
        // stays.
        QCOMPARE(post("/Belge/TalepFisHareketSil", {{"fisID", "-1"}, {"hareketID", QString::number(h[1]["LOGICALREF"].get<qint64>())}}).sonuc(), 1);
        QCOMPARE(hareketler(no).size(), size_t(1));
        // Neither a slip nor a line is named here, and the answer is 99.
        QCOMPARE(post("/Belge/TalepFisHareketSil", {{"fisID", "-1"}, {"hareketID", "-1"}}).sonuc(), 99);

        const DemoYanit durum = post("/Belge/TalepFisDurumDegistir", {{"fisID", QString::number(no)}});
        QCOMPARE(durum.sonuc(), 1);
        QCOMPARE(durum.veri(), Json(1));
        QCOMPARE(post("/Belge/TalepFisDurumDegistir", {{"fisID", "3"}}).sonuc(), 2); // fulfilled

        // The reverse pairing, a slip number with hareketID at -1, empties that slip; slip 1 must
        // keep its two lines.
        QCOMPARE(post("/Belge/TalepFisHareketSil", {{"fisID", QString::number(no)}, {"hareketID", "-1"}}).sonuc(), 1);
        QCOMPARE(hareketler(no).size(), size_t(0));
        QCOMPARE(hareketler(1).size(), size_t(2));
    }
};

QEV_TEST_CLASS(TalepDemoTest)
#include "talepdemotest.moc"
