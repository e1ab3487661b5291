// The personnel services: what each call puts on the wire and what it makes of the
// answer, the local depots, the actions of a user row and the action menu.
#include "classes/qevsatirdeposu.h"
#include "basma.h"
#include "ui/qwmodalroute.h"
#include "pages/yonetim/personel_yonetimi/personelback.h"
#include "personelfixture.h"
#include "qevtestregistry.h"

#include <QPushButton>

using namespace personeltest;

class PersonelBackTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;

private Q_SLOTS:
    void init() { QVERIFY(t.ac()); }
    void cleanup() { t.kapat(); }

    // The number in the first column selects the call in the switch of the test below, so a new
    // row needs a case there too; without one no request is sent and the count check fails.
    void requestsCarryTheirFieldsInOrderAsTexts_data()
    {
        QTest::addColumn<int>("islem");
        QTest::addColumn<QByteArray>("yontem");
        QTest::addColumn<QString>("adres");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("liste") << 0 << QByteArray("GET") << "/Kullanici/PersonelListesi" << QStringList();
        // The odd id shows that a negative number goes out as it is, without being checked or
        // replaced.
        QTest::newRow("kayit") << 1 << QByteArray("POST") << "/Kullanici/PersonelGetirByID"
                               << QStringList{"kullanici_id=-3"};
        // The page list travels as one form field holding compact JSON text, not as a JSON body.
        QTest::newRow("sayfa kaydet") << 2 << QByteArray("POST") << "/Kullanici/SayfaYetkiKaydet"
                                      << QStringList{"sayfaJson=[{\"PAGE_ID\":4}]", "clientID=7"};
        // The call is personelYetkiKopyala(7, 12, 1): the first argument goes out as personelID
        // and the second as kopyalanacakPersonelID, the reverse of the order on the wire. Swapping
        // them would copy the rights in the wrong direction.
        QTest::newRow("kopyala") << 3 << QByteArray("POST") << "/Kullanici/YetkiKopyala"
                                 << QStringList{"kopyalanacakPersonelID=12", "personelID=7", "kopyalamaTuru=1"};
        // An empty search text is still sent, as a field with nothing after the equals sign.
        QTest::newRow("cariler") << 4 << QByteArray("POST") << "/Kullanici/PersonelCarileri"
                                 << QStringList{"atanmayanCarilerAranan=ka", "personelCarileriAranan=", "aramaTuru=2",
                                                "personelSpecode=SAHA"};
        // The update flag is left out of this call and goes out as 0; the next row passes true and
        // expects 1.
        QTest::newRow("ata") << 5 << QByteArray("POST") << "/Kullanici/PersonelCariAta"
                             << QStringList{"cariID=501", "specode=SAHA", "guncelle=0"};
        QTest::newRow("ata guncelle") << 6 << QByteArray("POST") << "/Kullanici/PersonelCariAta"
                                      << QStringList{"cariID=501", "specode=SAHA", "guncelle=1"};
        QTest::newRow("atama sil") << 7 << QByteArray("POST") << "/Kullanici/CariAtamaSil" << QStringList{"cariID=501"};
        QTest::newRow("saticilar") << 8 << QByteArray("GET") << "/Kullanici/SatisPersonelleriTablo" << QStringList();
        QTest::newRow("departmanlar") << 9 << QByteArray("GET") << "/Tanimlamalar/Departmanlar" << QStringList();
        QTest::newRow("kasalar") << 10 << QByteArray("GET") << "/Tanimlamalar/Kasalar" << QStringList();
        QTest::newRow("sayfalar") << 11 << QByteArray("POST") << "/Kullanici/YetkilerYonetim"
                                  << QStringList{"clientID=7", "yetkiID=3"};
    }
    void requestsCarryTheirFieldsInOrderAsTexts()
    {
        QFETCH(int, islem);
        QFETCH(QByteArray, yontem);
        QFETCH(QString, adres);
        QFETCH(QStringList, beklenen);
        PersonelBack b;
        switch (islem) {
        case 0: calistir(b.personelListesiGetir()); break;
        case 1: calistir(b.personelGetirByID(-3)); break;
        case 2: calistir(b.personelSayfaKaydet(Json::array({Json{{"PAGE_ID", 4}}}), 7)); break;
        case 3: calistir(b.personelYetkiKopyala(7, 12, 1)); break;
        case 4: calistir(b.personelCarileriGetir(QStringLiteral("ka"), QString(), 2, QStringLiteral("SAHA"))); break;
        case 5: calistir(b.personelCariAta(501, QStringLiteral("SAHA"))); break;
        case 6: calistir(b.personelCariAta(501, QStringLiteral("SAHA"), true)); break;
        case 7: calistir(b.cariAtamaSil(501)); break;
        case 8: calistir(b.satisPersonelleriGetir()); break;
        case 9: calistir(b.departmanlariGetir()); break;
        case 10: calistir(b.kasalariGetir()); break;
        case 11: calistir(b.sayfalariGetir(7, 3)); break;
        }
        // Only requests to the expected address are counted, so a call that goes elsewhere, or is
        // sent twice, fails on the size.
        const auto istekler = t.o.sv->requestsTo(yol(adres.toLatin1().constData()));
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].method, yontem);
        // The fields are compared as a list of "name=value" texts, so their order counts as well
        // as their content.
        QCOMPARE(alanlar(istekler[0]), beklenen);
    }

    // Lists: null data is the empty list; a failure, a timeout-like drop, malformed JSON
    // or data that is no list give nothing, so a screen keeps what it shows.
    void listAnswers_data()
    {
        QTest::addColumn<RestReply>("cevap");
        QTest::addColumn<int>("adet"); // -1: nothing
        QTest::newRow("liste") << zarf(1, Json::array({Json{{"ID", 1}}, Json{{"ID", 2}}})) << 2;
        QTest::newRow("null") << zarf(1, nullptr) << 0;
        // Null data means an empty list only with the success code; with 99 the same null gives
        // nothing.
        QTest::newRow("99") << zarf(99, nullptr, "olmadı") << -1;
        QTest::newRow("liste değil") << zarf(1, Json{{"ID", 1}}) << -1;
        QTest::newRow("kopuk") << RestReply::dropped() << -1;
        // The status is 200 but the body breaks off in the middle, so the failure has to come from
        // parsing and not from the HTTP code.
        QTest::newRow("bozuk") << RestReply(200, "{\"Sonuc\":1,") << -1;
    }
    // Two services get the same answer because they hand it over in different forms, one as a list
    // and one as a row depot. Both must tell an empty answer from a failed one.
    void listAnswers()
    {
        QFETCH(RestReply, cevap);
        QFETCH(int, adet);
        t.o.sv->setDefault(yol("/Kullanici/PersonelListesi"), cevap);
        t.o.sv->setDefault(yol("/Kullanici/PersonelCarileri"), cevap);
        PersonelBack b;
        const PersonelBack::Liste l = calistir(b.personelListesiGetir());
        // No size can be -1, so it stands for "no list" and stays apart from the 0 of an empty
        // one.
        QCOMPARE(l ? int(l->size()) : -1, adet);
        const auto depo = calistir(b.personelCarileriGetir({}, {}, 1, QStringLiteral("S")));
        QCOMPARE(depo ? int(depo->satirSayisi()) : -1, adet);
    }

    // The two calls report failure differently. Copying always gives a number, and an answer
    // without a result code counts as 99; assigning gives the data of the answer, here 2, or no
    // value at all when the code is 99.
    void copyAnswersItsCodeOr99AndAssignAnswersItsData()
    {
        PersonelBack b;
        t.o.sv->setDefault(yol("/Kullanici/YetkiKopyala"), zarf(1));
        QCOMPARE(calistir(b.personelYetkiKopyala(7, 12, 0)), 1);
        t.o.sv->setDefault(yol("/Kullanici/YetkiKopyala"), RestReply::json(Json{{"SonucMesaji", "kod yok"}}));
        QCOMPARE(calistir(b.personelYetkiKopyala(7, 12, 0)), 99);
        t.o.sv->setDefault(yol("/Kullanici/PersonelCariAta"), zarf(1, 2));
        QCOMPARE(calistir(b.personelCariAta(5, QStringLiteral("S"))), std::optional<Json>(Json(2)));
        t.o.sv->setDefault(yol("/Kullanici/PersonelCariAta"), zarf(99));
        QVERIFY(!calistir(b.personelCariAta(5, QStringLiteral("S"))));
    }

    // Of the four entries only pages 1 and 3 remain. The English twin of page 1 goes, and so does
    // page 2, because "tr-tr" is not "tr-TR": the culture is compared with its case.
    void pagesKeepOnlyTurkishEntriesInOrder()
    {
        PersonelBack b;
        const Json sayfalar = Json::array({Json{{"PAGE_ID", 1}, {"CULTURE", "tr-TR"}}, Json{{"PAGE_ID", 1}, {"CULTURE", "en-US"}},
                                           Json{{"PAGE_ID", 2}, {"CULTURE", "tr-tr"}}, Json{{"PAGE_ID", 3}, {"CULTURE", "tr-TR"}}});
        t.o.sv->setDefault(yol("/Kullanici/YetkilerYonetim"), zarf(1, Json{{"YetkiliSayfalar", sayfalar}}));
        const auto l = calistir(b.sayfalariGetir(7, 3));
        QVERIFY(l);
        QCOMPARE(l->size(), size_t(2));
        QCOMPARE((*l)[0]["PAGE_ID"], Json(1));
        QCOMPARE((*l)[1]["PAGE_ID"], Json(3));
        // An answer with no pages is a success, so the result is present and empty, not missing.
        t.o.sv->setDefault(yol("/Kullanici/YetkilerYonetim"), zarf(1, Json{{"YetkiliSayfalar", Json::array()}}));
        const auto bos = calistir(b.sayfalariGetir(7, 3));
        QVERIFY(bos && bos->empty());
    }

    void depotsAreLocalAndLimited()
    {
        // Six depots are added below against a limit of 3, so a result of three shows that the
        // limit is applied and not that the table ran out.
        Static::ayarlarJson()["LIST_AMOUNT"] = 3;
        for (int i = 2; i < 8; ++i)
            QVERIFY(satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 20 + i}, {"NR", i}, {"NAME", "D"}}));
        PersonelBack b;
        // The request count is taken before the call and compared after it, which proves that the
        // depots come from the local table and not from the server.
        const int once = t.o.sv->requestCount();
        QCOMPARE(b.depolariGetir().size(), size_t(3));
        QCOMPARE(t.o.sv->requestCount(), once);
        Static::ayarlarJson()["LIST_AMOUNT"] = 100;
    }

    // Kind 1 gets the five actions in a fixed order; the values 0, 2 and -1 show that another
    // kind, even an unexpected one, gets only the delete action.
    void actionsByKind()
    {
        auto ids = [](const QList<QwSlidableAction> &l) {
            QStringList s;
            for (const auto &a : l)
                s << a.buttonID;
            return s;
        };
        const auto bas = PersonelBack::startEndActionList(1);
        QCOMPARE(ids(bas), QStringList({"btnDuzenle", "btnRota", "btnMusteriler", "btnYetki", "btnPlasiyerBazliMusteriler"}));
        QCOMPARE(bas[4].label, QStringLiteral("Plasiyer bazlı müşteriler"));
        for (int tur : {0, 2, -1}) {
            const auto son = PersonelBack::startEndActionList(tur);
            QCOMPARE(ids(son), QStringList({"btnSil"}));
            // The colour is compared as alpha, red, green and blue, so the leading FF also
            // requires it to be opaque.
            QCOMPARE(son[0].color.rgba(), 0xFFEF5350u);
        }
    }

    // The menu in a real modal: the six actions; the title answers "btnDuzenle", an
    // option its own id, a dismissal null.
    void menuAnswersTheChosenAction_data()
    {
        QTest::addColumn<QString>("tikla"); // object name clicked; empty: dismissed
        QTest::addColumn<Json>("beklenen");
        QTest::newRow("başlık") << "menuBasligi" << Json("btnDuzenle");
        QTest::newRow("düzenle") << "duzenleButonu" << Json("btnDuzenle");
        QTest::newRow("yetki") << "btnYetki" << Json("btnYetki");
        QTest::newRow("sil") << "btnSil" << Json("btnSil");
        QTest::newRow("kapatıldı") << "" << Json();
    }
    void menuAnswersTheChosenAction()
    {
        QFETCH(QString, tikla);
        QFETCH(Json, beklenen);
        PersonelBack b;
        // The menu call finishes only when the menu closes, so it is started and held here instead
        // of being waited for; waiting would block before anything could be clicked.
        Acilan a(b.personelClick(t.ilk, personeller()[0]));
        QWidget *menu = nullptr;
        // The assignment inside the condition is intended: each try stores what it finds, and the
        // wait ends once the pointer is not null.
        QVERIFY(bekle([&] { return (menu = t.o.nav->findChild<QWidget *>(QStringLiteral("PersonelIslemMenusu"))); }));
        QCOMPARE(etiket(menu, "ad"), QStringLiteral("Elif Demir"));
        QCOMPARE(menu->findChildren<QPushButton *>().size(), 2 + 6);
        if (tikla.isEmpty()) {
            // The empty name stands for closing the menu without a choice, which is done through
            // the modal's route because there is no button to press.
            QwModalRoute::of(menu)->kapatDisari();
        } else {
            auto *d = menu->findChild<QPushButton *>(tikla);
            QVERIFY(d);
            QCOMPARE(Basma::bas(d), QString());
        }
        // A dismissal also ends the call with a value, a null Json. Waiting for has_value
        // therefore covers every row, and the comparison below tells a null answer from a chosen
        // one.
        QVERIFY(bekle([&] { return a.deger.has_value(); }));
        QCOMPARE(*a.deger, beklenen);
    }
};

QEV_TEST_CLASS(PersonelBackTest)
#include "personelbacktest.moc"
