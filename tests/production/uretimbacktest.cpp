// The production service: what each call puts on the wire, the category filter of the
// recipe list and how failures come back.
#include "pages/uretim/uretimback.h"
#include "qevtestregistry.h"
#include "uretimfixture.h"

using namespace uretimtest;

// Checks UretimBack against a test server whose default answer is set for each route. A test sets
// the answer, runs the call to its end with calistir, then reads either the returned value or the
// request the server recorded. The static helpers kategoriyeGore and uretimAlanlari are called
// directly and need no request. Settings and rights live outside the fixture object, so a test
// writes them before the call that should pick them up. Qt runs init and cleanup around each test
// function and each data row, so a row opens and closes its own environment.
class UretimBackTest : public QObject
{
    Q_OBJECT
    UretimOrtami t;

    // URUNLER is text holding a JSON array, not an array itself. A null pointer gives the category
    // with ID -1 and no URUNLER key, the one that must not filter.
    static Json kategori(const char *urunler) { return urunler ? Json{{"ID", 3}, {"URUNLER", urunler}} : Json{{"ID", -1}, {"ADI", "Tümü"}}; }

private Q_SLOTS:
    void init() { QVERIFY(t.ac()); }
    void cleanup() { t.kapat(); }

    void recipeListSendsItsFieldsInOrder()
    {
        t.receteler(Json::array({recete(1, 5, "A", "R1")}));
        UretimBack b;
        auto liste = calistir(b.getReceteler(-1));
        QVERIFY(liste && liste->size() == 1);
        const auto istek = t.istekler(kListe).back();
        // The lists are compared position by position, so a field that moves fails as much as a
        // wrong value. With no limit set, take is 100.
        QCOMPARE(alanlar(istek), QStringList({"urun_id=-1", "aranan=", "receteYetkiKodu=", "take=100", "receteID=-1"}));
        // The authorisation code and the row limit come from the rights and the device settings.
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString(
            "yetki", QStringLiteral(R"({"YETKI_ROOT":{"URETIM_YETKI":{"RECETE_YETKI_KODU":"Y7"}}})"))));
        Static::ayarlarJson()["LIST_AMOUNT"] = 25;
        calistir(b.getReceteler(42, QStringLiteral("vida")));
        QCOMPARE(alanlar(t.istekler(kListe).back()),
                 QStringList({"urun_id=42", "aranan=vida", "receteYetkiKodu=Y7", "take=25", "receteID=-1"}));
        // The settings object is static; taking the key out puts the calls below back on the
        // default limit.
        Static::ayarlarJson().erase("LIST_AMOUNT");
        // A failed call gives no list (the screen keeps its rows); a null data is an empty one.
        t.o.sv->setDefault(yol(kListe), RestReply::dropped());
        QVERIFY(!calistir(b.getReceteler(-1)));
        // Code 1 is not enough: data that is an object instead of a list also gives no value.
        t.o.sv->setDefault(yol(kListe), zarf(1, Json::object()));
        QVERIFY(!calistir(b.getReceteler(-1)));
        t.o.sv->setDefault(yol(kListe), zarf(1));
        QVERIFY(calistir(b.getReceteler(-1))->empty());
    }

    void categoriesKeepTheirProductsRecipes_data()
    {
        QTest::addColumn<QString>("ust");
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QList<qint64>>("kalan");
        QTest::newRow("üst ve alt") << "[5,7]" << "[9]" << QList<qint64>{5, 7, 9};
        // "-" stands for no sub category at all (a null Json), while an empty text stands for the
        // category that lets everything through.
        QTest::newRow("yalnız üst") << "[7]" << "-" << QList<qint64>{7};
        QTest::newRow("boş üst, ürünsüz alt") << "[]" << "[]" << QList<qint64>{};
        QTest::newRow("boş üst, alt getirir") << "[]" << "[9]" << QList<qint64>{9};
        QTest::newRow("Tümü süzmez") << "" << "" << QList<qint64>{5, 6, 7, 9};
    }
    void categoriesKeepTheirProductsRecipes()
    {
        QFETCH(QString, ust);
        QFETCH(QString, alt);
        QFETCH(QList<qint64>, kalan);
        std::vector<Json> liste;
        // The first number is ten times the product's, so a filter that compared the wrong one
        // would keep nothing of 5, 7 and 9.
        for (qint64 u : {5, 6, 7, 9})
            liste.push_back(recete(u * 10, u, "R", "K"));
        const Json ustK = ust.isEmpty() ? kategori(nullptr) : kategori(ust.toUtf8().constData());
        const Json altK = alt == QLatin1String("-") ? Json() : alt.isEmpty() ? kategori(nullptr) : kategori(alt.toUtf8().constData());
        QList<qint64> bulunan;
        // The sub category comes before the top one in the arguments. For "[5,7]" and "[9]" the
        // recipe of product 6 drops out and the others keep their order.
        for (const Json &r : UretimBack::kategoriyeGore(liste, altK, ustK))
            bulunan << r["BOMASTER"]["ITEMREF"].get<qint64>();
        QCOMPARE(bulunan, kalan);
    }

    void productionSlipFields_data()
    {
        QTest::addColumn<double>("miktar");
        QTest::addColumn<QString>("gonderilen");
        // A dot groups the thousands, a comma starts the decimals, and there are eight decimals
        // even for a whole number.
        QTest::newRow("binler") << 1234.5 << "1.234,50000000";
        QTest::newRow("kesir") << 0.5 << "0,50000000";
        QTest::newRow("tam") << 2.0 << "2,00000000";
    }
    void productionSlipFields()
    {
        QFETCH(double, miktar);
        QFETCH(QString, gonderilen);
        const QDateTime gun(QDate(2024, 3, 5), QTime(0, 0));
        const Json f = UretimBack::uretimAlanlari(miktar, gun, 77, QStringLiteral("B-1"), UretimArgs{});
        QStringList adlar;
        // The keys are read in the object's own order, so the comparison below also fixes the
        // order of the fields.
        for (auto it = f.begin(); it != f.end(); ++it)
            adlar << QString::fromStdString(it.key());
        QCOMPARE(adlar, QStringList({"miktar", "tarih", "master_ref", "belge_no", "tersIslem", "kaynakDepo", "hedefDepo", "altUretim"}));
        QCOMPARE(toQString(f["miktar"].get<std::string>()), gonderilen);
        QCOMPARE(toQString(f["tarih"].get<std::string>()), QStringLiteral("2024-03-05 00:00:00.000"));
        QCOMPARE(f["kaynakDepo"], Json("0"));
        QCOMPARE(f["hedefDepo"], Json("0"));
        // Both flags travel as text but in different forms: tersIslem is 0 or 1, altUretim is true
        // or false.
        QCOMPARE(f["tersIslem"], Json("0"));
        QCOMPARE(f["altUretim"], Json("false"));
    }

    void productionSlipDefaultsAndLines()
    {
        // One warehouse is stored as a number and the other as text; both must come out as text.
        Static::ayarlarJsonSistem()["URETIM_AYAR"] = Json{{"HAMMADDE_DEPOSU", 3}, {"URETIMDEN_GIRIS_DEPOSU", "4"}};
        UretimArgs a;
        a.takimBoz = true;
        a.altUretim = true;
        Json f = UretimBack::uretimAlanlari(1, QDateTime::currentDateTime(), 77, QString(), a);
        QCOMPARE(f["kaynakDepo"], Json("3"));
        QCOMPARE(f["hedefDepo"], Json("4"));
        QCOMPARE(f["tersIslem"], Json("1"));
        QCOMPARE(f["altUretim"], Json("true"));
        QVERIFY(!f.contains("manuel_uretim_detaylari"));
        // An empty document number becomes a new document id.
        QCOMPARE(f["belge_no"].get<std::string>().size(), size_t(15));
        a.kaynakDepo = 8;
        // A zero given by the caller is a real choice: it must win over the 4 in the settings, so
        // zero cannot mean "not given".
        a.hedefDepo = 0;
        a.detaylar = Json::array({Json{{"ITEMREF", 5}, {"AMOUNT", 3.0}}});
        f = UretimBack::uretimAlanlari(1, QDateTime::currentDateTime(), 77, QStringLiteral("B"), a);
        QCOMPARE(f["kaynakDepo"], Json("8"));
        QCOMPARE(f["hedefDepo"], Json("0"));
        // The lines are sent as one JSON text inside the field, and 3.0 keeps its decimal.
        QCOMPARE(f["manuel_uretim_detaylari"], Json(R"([{"ITEMREF":5,"AMOUNT":3.0}])"));
    }

    void answersAreYesOnlyForCodeOne()
    {
        // Must come before the first call, because the loading window is counted from the recorded
        // dialog calls.
        t.kayitliDialog();
        UretimBack b;
        t.o.sv->setDefault(yol(kUret), zarf(1));
        QVERIFY(calistir(b.uret(2, QDateTime::currentDateTime(), 5, QStringLiteral("B"))));
        QCOMPARE(t.cagrilar("loading").size(), size_t(1));
        QVERIFY(t.cagrilar("loading")[0].yukleniyor->kapandi());
        t.o.sv->setDefault(yol(kUret), RestReply::dropped());
        QVERIFY(!calistir(b.uret(2, QDateTime::currentDateTime(), 5, QStringLiteral("B"))));
        // The answer arrives this time, but code 2 still counts as a no.
        t.o.sv->setDefault(yol(kSil), zarf(2));
        QVERIFY(!calistir(b.receteSil(9)));
        t.o.sv->setDefault(yol(kSil), zarf(1));
        QVERIFY(calistir(b.receteSil(9)));
        QCOMPARE(alanlar(t.istekler(kSil).back()), QStringList({"recete_id=9"}));
        // The two day reports send one day as both ends.
        t.o.sv->setDefault(yol("/Malzeme/SatisReceteGetir"), zarf(1, Json::array()));
        t.o.sv->setDefault(yol("/Raporlar/Uretim_Raporlari"), zarf(1, Json::array()));
        // The odd time, down to 123 milliseconds, shows that the moment is sent whole and not cut
        // to the day.
        const QDateTime gun(QDate(2024, 3, 5), QTime(14, 7, 9, 123));
        QVERIFY(calistir(b.getSatisReceteleri(QStringLiteral("x"), gun)));
        QVERIFY(calistir(b.getUretimRaporlari(QStringLiteral("y"), gun)));
        QCOMPARE(alanlar(t.istekler("/Malzeme/SatisReceteGetir").back()),
                 QStringList({"aranan=x", "tarih1=2024-03-05 14:07:09.123", "tarih2=2024-03-05 14:07:09.123", "depoNr=-1"}));
        QCOMPARE(alanlar(t.istekler("/Raporlar/Uretim_Raporlari").back()),
                 QStringList({"aranan=y", "tarih1=2024-03-05 14:07:09.123", "tarih2=2024-03-05 14:07:09.123", "kategori="}));
    }
};

// Q_OBJECT is used in a .cpp here, so the moc output has to be included in this same file, after
// the class.
QEV_TEST_CLASS(UretimBackTest)
#include "uretimbacktest.moc"
