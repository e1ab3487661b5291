// The message-template filler on the real views of a real database.
#include "classes/dinamiksablon.h"
#include "classes/static.h"
#include "collectionsfixture.h"
#include "models/m_firma.h"
#include "printing/btyazici.h"
#include "qevtestregistry.h"

#include <QDate>

namespace {

// A belgeID and modul of -1 mean there is no record and only the customer counts. A failed fill
// gives a null Json.
Json doldur(const QString &sablon, qint64 belgeID, qint64 modul, qint64 cariID = -1)
{
    DinamikSablon::Args a;
    a.belgeID = belgeID;
    a.modul = modul;
    a.cariID = cariID;
    auto r = runTask(DinamikSablon().sablonHazirla(sablon, a));
    return r ? *r : Json();
}

// A missing message gives a marker, so it cannot be mistaken for a template that filled to an
// empty text.
QString mesaj(const Json &sonuc) { return toQString(sonuc.value("mesaj", std::string("<yok>"))); }

} // namespace

class DinamikSablonTest : public QObject
{
    Q_OBJECT
    CollectionsFixture fx;

private Q_SLOTS:
    void init()
    {
        // This user replaces the default one because the user name test needs a name with Turkish
        // letters.
        QVERIFY(fx.ac(Json{{"ID", 3}, {"AUTH_ID", 3}, {"DEFINITION_", "Şule Öztürk"}}));
        // Debit 1500 less credit 250 is the balance of 1.250,00 that the messages below expect.
        // The leading zero of the first telephone matters too: the text keeps it, the telefon
        // result drops it.
        QVERIFY(fx.koy("M_CLCARD", Json{{"LOGICALREF", 501}, {"CODE", "C-501"}, {"DEFINITION_", "Kuzey Gıda"},
                                        {"DEFINITION2", "Merkez"}, {"ADDR1", "Cadde 1"}, {"ADDR2", "Kat 2"},
                                        {"TELNRS1", "05321234567"}, {"TELNRS2", "2125550000"}, {"TOWN", "Kadıköy"},
                                        {"CITY", "İstanbul"}, {"FAXNR", "2125550001"}, {"TAXOFFICE", "Kadıköy VD"},
                                        {"TAXNR", "1234567890"}, {"EMAILADDR", "kuzey@example.test"},
                                        {"DEBIT", 1500.0}, {"CREDIT", 250.0}}));
        QVERIFY(Static::firma().set("NAME", "Örnek Dağıtım"));
    }
    void cleanup() { fx.kapat(); }

    // A collection row: its own slip number, customer title, due date, amount and kind;
    // the customer's address fields are not in the collection view and come out empty.
    void collectionRowFillsFromTheCollectionView()
    {
        QVERIFY(fx.koy("M_COLLECTION_PAYMENT",
                       Json{{"PK_ID", 40}, {"CP_TYPE", 1}, {"FICHE_NO", "T-0040"}, {"CLCARD_ID", 501},
                            {"TOTAL", 1234.5}, {"M_TYPE", 2}, {"EXPIRY_DATE", "2026-03-31T10:15:00.000"}}));
        const Json r = doldur(QStringLiteral("#FisNo#|#CariBaslik#|#VadeTarihi#|#Tutar#|#TahsilatTuru#|"
                                             "#YeniBakiye#|#Adres1#|#Tel1#|#FirmaBaslik#|#kalemler#"),
                              40, 4);
        // The amount 1234.5 gets a thousands dot and two decimals, the time of day falls off the
        // due date, and M_TYPE 2 reads Cek. A placeholder the filler does not know, here
        // #kalemler#, stays as written.
        QCOMPARE(mesaj(r), QStringLiteral("T-0040|Kuzey Gıda|31.03.2026|1.234,50|Cek|1.250,00|||Örnek Dağıtım|"
                                          "#kalemler#"));
        // The telephone and mail for sending are filled even though #Tel1# in the same message
        // came out empty.
        QCOMPARE(r["telefon"], Json("5321234567"));
        QCOMPARE(r["mail"], Json("kuzey@example.test"));
    }

    // A document: the customer fields come from the document view; the kind of paper.
    void documentFillsItsCustomerFromTheDocumentView_data()
    {
        QTest::addColumn<Json>("efatura");
        QTest::addColumn<QString>("belgeTur");
        // Null means the column is not written at all, which must give another kind of paper than
        // a stored 0.
        QTest::newRow("paper") << Json() << QStringLiteral("Kağıt");
        QTest::newRow("e-archive") << Json(0) << QStringLiteral("E-Arşiv");
        QTest::newRow("e-invoice") << Json(1) << QStringLiteral("E-Fatura");
    }
    void documentFillsItsCustomerFromTheDocumentView()
    {
        QFETCH(Json, efatura);
        QFETCH(QString, belgeTur);
        Json h{{"PK_ID", 9}, {"FICHENO", "F-9"}, {"DOCODE", "D-77"}, {"CLIENTREF", 501}, {"TRCODE", 8},
               {"M_TYPE", 2}, {"POFFERBEGDT", "2026-04-02T00:00:00.000"}};
        if (!efatura.is_null())
            h["ACCEPTEINV"] = efatura;
        QVERIFY(fx.koy("M_ORDER_FICHE", h));
        // The slip number and the document number are separate fields, FICHENO and DOCODE, and the
        // due date is taken from POFFERBEGDT.
        const Json r = doldur(QStringLiteral("#BelgeTur# #FisNo#/#BelgeNo# #CariBaslik# #CariKodu# #Sehir# "
                                             "#VergiNumarasi# #SonBakiye# #VadeTarihi# #EPosta#"),
                              9, 2);
        QCOMPARE(mesaj(r), belgeTur + QStringLiteral(" F-9/D-77 Kuzey Gıda C-501 İstanbul 1234567890 1.250,00 "
                                                     "02.04.2026 kuzey@example.test"));
    }

    // Only a customer (the report screens): the ten customer placeholders, nothing else.
    void customerOnlyFillsTheCustomerPlaceholders()
    {
        // The text from *-* on is cut off, so #StokKodu# disappears, while #Tarih#, #FirmaBaslik#
        // and #Tutar# before it stay unfilled for want of a record.
        const Json r = doldur(QStringLiteral("#CariBaslik#,#CariBaslik2#,#CariKodu#,#Adres1#,#Adres2#,#Tel1#,"
                                             "#Tel2#,#Ilce#,#Sehir#,#Fax#,#Tarih#,#FirmaBaslik#,#Tutar#*-*#StokKodu#"),
                              -1, -1, 501);
        QCOMPARE(mesaj(r), QStringLiteral("Kuzey Gıda,Merkez,C-501,Cadde 1,Kat 2,05321234567,2125550000,Kadıköy,"
                                          "İstanbul,2125550001,#Tarih#,#FirmaBaslik#,#Tutar#"));
    }

    // A template that begins with *-* has no message left, and then telephone and mail are empty
    // too, although customer 501 has both. For customer 999, who is not stored, the template comes
    // back unchanged. Comparing the whole object also proves that there are no further keys.
    void emptyMessageAndNoCustomer()
    {
        QCOMPARE(doldur(QStringLiteral("*-*#StokKodu#"), -1, -1, 501),
                 (Json{{"mesaj", ""}, {"telefon", ""}, {"mail", ""}}));
        const Json r = doldur(QStringLiteral("Merhaba #CariBaslik#"), -1, -1, 999);
        QCOMPARE(r, (Json{{"mesaj", "Merhaba #CariBaslik#"}, {"telefon", ""}, {"mail", ""}}));
    }

    void telephoneLosesOneLeadingZero_data()
    {
        QTest::addColumn<QString>("kayitli");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("leading zero") << QStringLiteral("05321234567") << QStringLiteral("5321234567");
        QTest::newRow("only the first") << QStringLiteral("005321234567") << QStringLiteral("05321234567");
        QTest::newRow("another digit") << QStringLiteral("5321234567") << QStringLiteral("5321234567");
    }
    void telephoneLosesOneLeadingZero()
    {
        QFETCH(QString, kayitli);
        QFETCH(QString, beklenen);
        QVERIFY(fx.koy("M_CLCARD", Json{{"LOGICALREF", 502}, {"TELNRS1", toStd(kayitli)}}));
        // The template must not be empty, since an empty message would leave the telephone empty
        // as well.
        QCOMPARE(doldur(QStringLiteral("x"), -1, -1, 502)["telefon"], Json(toStd(beklenen)));
    }

    // The signed-in user's name is folded for printers without Turkish letters.
    void userNameFoldedForPlainPrinters_data()
    {
        QTest::addColumn<int>("yazici");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("plain printer") << 0 << QStringLiteral("Sule Ozturk");
        QTest::newRow("Turkish printer") << 1 << QStringLiteral("Şule Öztürk");
    }
    void userNameFoldedForPlainPrinters()
    {
        QFETCH(int, yazici);
        QFETCH(QString, beklenen);
        // Set before filling, because the folding depends on this setting: the same name comes out
        // folded for 0 and untouched for 1.
        Static::ayarlarJson()["PRINTER_TYPE"] = yazici;
        QVERIFY(fx.koy("M_COLLECTION_PAYMENT", Json{{"PK_ID", 41}, {"FICHE_NO", "T-41"}, {"CLCARD_ID", 501}}));
        QCOMPARE(mesaj(doldur(QStringLiteral("#PersonelBilgisi#"), 41, 5)), beklenen);
        // The folding function looks at the printer setting itself, so callers need not ask first.
        // Each letter keeps its case: ş gives s and Ş gives S.
        QCOMPARE(BtYazici::turkishToEnglish(QStringLiteral("şıİüÜöÖÇçŞĞğ")),
                 yazici == 0 ? QStringLiteral("siIuUoOCcSGg") : QStringLiteral("şıİüÜöÖÇçŞĞğ"));
    }

    // A record without a slip number and with a due date that is no date still fills:
    // the number is empty and the date counts as missing.
    void unreadableDueDateCountsAsMissing()
    {
        QVERIFY(fx.koy("M_COLLECTION_PAYMENT", Json{{"PK_ID", 42}, {"CLCARD_ID", 501}, {"EXPIRY_DATE", "yarın"}}));
        // A missing due date is printed as 01.01.2000. The brackets make the empty slip number
        // visible.
        QCOMPARE(mesaj(doldur(QStringLiteral("[#FisNo#] #VadeTarihi# #CariBaslik#"), 42, 4)),
                 QStringLiteral("[] 01.01.2000 Kuzey Gıda"));
    }
};

// The class is declared in a source file, so its moc output has to be included after it in the
// same file.
QEV_TEST_CLASS(DinamikSablonTest)
#include "dinamiksablontest.moc"
