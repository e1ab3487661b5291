// The line amount formula against hand-worked lines: VAT in and out of the price,
// cascading discounts, both kinds of extra tax, the retail discount report and the
// absence of any rounding.
#include "classes/ortak.h"
#include "qevtestregistry.h"

#include <QtTest>
#include <optional>

namespace {
using Opt = std::optional<double>;

struct Satir
{
    // A line starts with quantity 1, no VAT, no discount, VAT outside the price and code 8, so
    // each data row sets only what it is about.
    double fiyat = 0, miktar = 1, kdv = 0;
    double isk[6] = {0, 0, 0, 0, 0, 0};
    qint64 kdvDahil = 0, trCode = 8;
    // Empty and 0 are different inputs. For ekVergiKdv, 0 puts VAT on the extra tax as well, while
    // empty or 1 leaves the extra tax without VAT.
    Opt birimEkVergi, ekVergiOrani, ekVergiKdv;
};

// The data rows fill this by position, so the order of the fields must stay gross, net, VAT, extra
// tax, total, discount.
struct Tutarlar
{
    double toplam, araToplam, toplamKdv, toplamEkVergi, genelToplam, toplamIskonto;
};

Satir satir(double fiyat, double miktar, double kdv, qint64 kdvDahil = 0)
{
    Satir s;
    s.fiyat = fiyat;
    s.miktar = miktar;
    s.kdv = kdv;
    s.kdvDahil = kdvDahil;
    return s;
}

Price hesapla(const Satir &s)
{
    return Ortak::fiyatHesapla(s.fiyat, s.miktar, s.kdv, s.isk[0], s.isk[1], s.isk[2], s.isk[3],
                               s.isk[4], s.isk[5], s.kdvDahil, s.trCode, s.birimEkVergi,
                               s.ekVergiOrani, s.ekVergiKdv);
}
} // namespace

// The test data table stores its cells by meta type, so both structs must be declared to Qt. The
// macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Satir)
Q_DECLARE_METATYPE(Tutarlar)

class FiyatHesaplaTest : public QObject
{
    Q_OBJECT
private slots:
    void tutarlar_data()
    {
        QTest::addColumn<Satir>("girdi");
        QTest::addColumn<Tutarlar>("beklenen");
        //                                                    gross   net     VAT     extra  total   discount
        QTest::newRow("kdv dahil 125 %25") << satir(125, 1, 25, 1) << Tutarlar{100, 100, 25, 0, 125, 0};
        QTest::newRow("kdv haric bayrak 0") << satir(125, 1, 25, 0) << Tutarlar{125, 125, 31.25, 0, 156.25, 0};
        QTest::newRow("kdv haric bayrak 2") << satir(125, 1, 25, 2) << Tutarlar{125, 125, 31.25, 0, 156.25, 0};
        QTest::newRow("kdv haric bayrak -1") << satir(125, 1, 25, -1) << Tutarlar{125, 125, 31.25, 0, 156.25, 0};
        // Taking VAT out of the price would divide by 1 + (-100) / 100 = 0. The price is kept at
        // 125 instead, the VAT is -125 and the total 0.
        QTest::newRow("kdv -100 bolme yok") << satir(125, 1, -100, 1) << Tutarlar{125, 125, -125, 0, 0, 0};
        QTest::newRow("miktar carpar") << satir(12.5, 4, 10) << Tutarlar{50, 50, 5, 0, 55, 0};
        {
            // Each discount works on what the one before left: 100 becomes 90, then 81, so the
            // discount is 19 and not 20.
            Satir s = satir(100, 1, 0);
            s.isk[0] = 10;
            s.isk[1] = 10;
            QTest::newRow("zincir iskonto 10+10") << s << Tutarlar{100, 81, 0, 0, 81, 19};
        }
        {
            Satir s = satir(100, 1, 0);
            for (double &i : s.isk)
                i = 10;
            const double net = 100 * 0.9 * 0.9 * 0.9 * 0.9 * 0.9 * 0.9;
            QTest::newRow("alti iskonto zincir") << s << Tutarlar{100, net, 0, 0, net, 100 - net};
        }
        {
            // The first discount already brings the net to 0, so the later 50 and 30 have nothing
            // left to reduce and the reported discount stays at 100.
            Satir s = satir(100, 1, 20);
            s.isk[0] = 100;
            s.isk[1] = 50;
            s.isk[5] = 30;
            QTest::newRow("iskonto1 100 net sifir") << s << Tutarlar{100, 0, 0, 0, 0, 100};
        }
        {
            Satir s = satir(100, 1, 0);
            s.isk[2] = -10;
            QTest::newRow("eksi iskonto neti artirir") << s << Tutarlar{100, 110, 0, 0, 110, -10};
        }
        QTest::newRow("eksi fiyat kabul") << satir(-50, 2, 10) << Tutarlar{-100, -100, -10, 0, -110, 0};
        {
            Satir s = satir(10, 4, 0);
            s.birimEkVergi = 2.5;
            QTest::newRow("birim ek vergi") << s << Tutarlar{40, 40, 0, 10, 50, 0};
        }
        {
            Satir s = satir(200, 1, 0);
            s.ekVergiOrani = 0.1;
            QTest::newRow("ek vergi carpani yuzde degil") << s << Tutarlar{200, 200, 0, 20, 220, 0};
        }
        {
            // 1 x 4 units = 4, and 200 x 0.5 = 100, together 104. The factor works on the net
            // alone; with the unit tax in its base the sum would be 106.
            Satir s = satir(50, 4, 0);
            s.birimEkVergi = 1;
            s.ekVergiOrani = 0.5;
            QTest::newRow("iki ek vergi toplanir") << s << Tutarlar{200, 200, 0, 104, 304, 0};
        }
        {
            Satir s = satir(100, 1, 20);
            s.isk[0] = 10;
            s.ekVergiOrani = 0.1;
            QTest::newRow("ek vergi iskontolu net uzerinden") << s << Tutarlar{100, 90, 18, 9, 117, 10};
        }
        // With 0 the VAT base is 100 + 10, which gives 22 and a total of 132. With empty or 1 it
        // is 100, which gives 20 and 130.
        for (auto [ad, bayrak, kdv, toplam] : {std::tuple{"effectkdv 0 kdv ek vergiye de", Opt(0), 22.0, 132.0},
                                               std::tuple{"effectkdv 0.0 sayi olarak", Opt(0.0), 22.0, 132.0},
                                               std::tuple{"effectkdv null", Opt(), 20.0, 130.0},
                                               std::tuple{"effectkdv 1", Opt(1), 20.0, 130.0}}) {
            Satir s = satir(100, 1, 20);
            s.birimEkVergi = 10;
            s.ekVergiKdv = bayrak;
            QTest::newRow(ad) << s << Tutarlar{100, 100, kdv, 10, toplam, 0};
        }
        {
            // Code 7 reports the discount with its VAT, 10 x 1.2 = 12, and code 8 without it, 10.
            // The amounts to pay are the same in both rows.
            Satir s = satir(100, 1, 20);
            s.isk[0] = 10;
            s.trCode = 7;
            QTest::newRow("perakende iskonto kdvli") << s << Tutarlar{100, 90, 18, 0, 108, 12};
            s.trCode = 8;
            QTest::newRow("toptan iskonto kdvsiz") << s << Tutarlar{100, 90, 18, 0, 108, 10};
        }
        {
            // The price is first freed of VAT, 120 / 1.2 = 100, and then discounted to 90. The
            // discount of 10 is reported with VAT as 12.
            Satir s = satir(120, 1, 20, 1);
            s.isk[0] = 10;
            s.trCode = 7;
            QTest::newRow("perakende kdv dahil fiyat") << s << Tutarlar{100, 90, 18, 0, 108, 12};
        }
    }

    void tutarlar()
    {
        QFETCH(Satir, girdi);
        QFETCH(Tutarlar, beklenen);
        const Price p = hesapla(girdi);
        // QCOMPARE allows a tiny relative difference between doubles, which the hand-worked
        // decimals need. An expected 0 is met only by an exact 0.
        QCOMPARE(p.toplam, beklenen.toplam);
        QCOMPARE(p.araToplam, beklenen.araToplam);
        QCOMPARE(p.toplamKdv, beklenen.toplamKdv);
        QCOMPARE(p.toplamEkVergi, beklenen.toplamEkVergi);
        QCOMPARE(p.genelToplam, beklenen.genelToplam);
        QCOMPARE(p.toplamIskonto, beklenen.toplamIskonto);
        QCOMPARE(p.kdvOrani, girdi.kdv);
    }

    // Callers round for display; the formula keeps every bit of the product.
    void yuvarlamaYok()
    {
        // A third has no exact decimal or binary form, so rounding to cents at some step would
        // show. The checks use == for that reason, and the expected VAT multiplies before it
        // divides, since another order could change the last bit.
        const double ucteBir = 1.0 / 3.0;
        Price p = Ortak::fiyatHesapla(ucteBir, 3, 0, 0, 0, 0, 0, 0, 0, 0, 8, {}, {}, {});
        QVERIFY(p.toplam == ucteBir * 3);
        p = Ortak::fiyatHesapla(ucteBir, 1, 18, 0, 0, 0, 0, 0, 0, 0, 8, {}, {}, {});
        QVERIFY(p.toplam == ucteBir);
        QVERIFY(p.toplamKdv == (ucteBir * 18) / 100);
        QVERIFY(p.genelToplam == ucteBir + (ucteBir * 18) / 100);
    }

    // Only the reported discount depends on the transaction code.
    void islemKoduSadeceIskontoyuDegistirir()
    {
        const Price toptan = Ortak::fiyatHesapla(119.9, 3, 20, 7.5, 2, 0, 0, 0, 0, 1, 8, 0.4, 0.05, 0);
        const Price perakende = Ortak::fiyatHesapla(119.9, 3, 20, 7.5, 2, 0, 0, 0, 0, 1, 7, 0.4, 0.05, 0);
        QVERIFY(toptan.toplam == perakende.toplam);
        QVERIFY(toptan.araToplam == perakende.araToplam);
        QVERIFY(toptan.toplamKdv == perakende.toplamKdv);
        QVERIFY(toptan.toplamEkVergi == perakende.toplamEkVergi);
        QVERIFY(toptan.genelToplam == perakende.genelToplam);
        // 1.2 is 1 + 20 / 100 from the VAT rate of the line. The extra taxes in this call have no
        // part in the reported discount.
        QVERIFY(perakende.toplamIskonto == toptan.toplamIskonto * 1.2);
    }
};

QEV_TEST_CLASS(FiyatHesaplaTest)
#include "fiyathesaplatest.moc"
