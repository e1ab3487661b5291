// The cylinder control reports: the movement-order check over a table of cards, the last
// status page (every movement type read, the cards checked, grouped, red movements, a
// failed reply keeps what was shown), the three list reports with their row buttons, and
// the home that makes the chosen report anew.
#include "classes/qevalan.h"
#include "basma.h"
#include "pages/nivro/tup_kimlik_karti/kontrol_raporlari/kontrollistesipage.h"
#include "pages/nivro/tup_kimlik_karti/kontrol_raporlari/kontrolraporlariback.h"
#include "pages/nivro/tup_kimlik_karti/kontrol_raporlari/tkkkontrolraporlarianasayfapage.h"
#include "pages/nivro/tup_kimlik_karti/kontrol_raporlari/tupsondurumkontrolpage.h"
#include "qevtestregistry.h"
#include "tablotiklama.h"
#include "ui/advancedtable/qwadvgrupgovdesi.h"
#include "tupekranfixture.h"
#include "tupfixture.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwbutton.h"
#include "ui/qwsearchbar.h"
#include "ui/qwinputfield.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace tupekran;

namespace {
const QString kSonHareket = QStringLiteral("/api/TupKimlikKarti/SonHareketleriIleTupKimlikKarti");

// A movement type as the local table holds it: SONRAKI_ASAMA_JSON a text (none: no column).
Json kontrolTuru(int id, const std::optional<Json> &sonraki)
{
    Json t{{"ID", id}, {"ADI", "T" + std::to_string(id)}};
    if (sonraki)
        t["SONRAKI_ASAMA_JSON"] = sonraki->is_string() ? *sonraki : Json(sonraki->dump());
    return t;
}

// A card whose last two movements are given in the order the server wrote them.
Json sonIkiliKart(const char *seri, const Json &hareketler)
{
    return Json{{"SERI_NO", seri}, {"TUP_STOK_ADI", "Oksijen"}, {"SON_2_HAREKET_JSON", hareketler.is_string() ? hareketler : Json(hareketler.dump())}};
}

Json hrk(int id, const Json &tip, const char *ad = "H") { return Json{{"ID", id}, {"TYD_HAREKET_TIPI", tip}, {"HAREKET_ADI", ad}}; }

std::vector<Json> kontrolTurleri()
{
    return {kontrolTuru(5, Json{{"MU", Json::array({Json{{"id", 8}}, Json{{"id", 9}}})}}), kontrolTuru(4, Json{{"DT", Json::array({Json{{"id", 5}}})}}),
            kontrolTuru(6, std::nullopt), kontrolTuru(7, Json("null")), kontrolTuru(10, Json{{"MU", Json::array()}}), kontrolTuru(11, Json("{bozuk"))};
}

// The cards as the report reads them, from the reply's bytes as the decoder reads them
// (each checked in the decode's pass); none when the reply was refused. The check over the
// whole row store of the cards must list the very same rows.
std::optional<std::vector<Json>> kontrolEt(const Json &kartlar)
{
    const QByteArray govde = QByteArray::fromStdString(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", kartlar}}.dump());
    const KontrolRaporlariBack::SonDurumOkumasi okuma = KontrolRaporlariBack::sonDurumOkuyucu(kontrolTurleri());
    const QevHttpYuku::Cozum c = QevHttpYuku::zarfCoz(govde, true, false, okuma.okuyucu.get());
    const std::shared_ptr<std::vector<Json>> listelenen = okuma.listelenenler();
    const QevSatirDeposu::Dolum depoOkumasi = KontrolRaporlariBack::kartOkuyucu();
    const QevHttpYuku::Cozum d = QevHttpYuku::zarfCoz(govde, true, false, depoOkumasi.okuyucu.get());
    const std::shared_ptr<const QevSatirDeposu> depo = depoOkumasi.depo();
    const bool okundu = c.zarf && listelenen;
    if (okundu != bool(d.zarf && depo)) {
        QTest::qFail("the store's reading and the report's differ in refusing the reply", __FILE__, __LINE__);
        return std::nullopt;
    }
    if (!okundu)
        return std::nullopt;
    if (KontrolRaporlariBack::sonDurumKontrol(*depo, kontrolTurleri()) != *listelenen)
        QTest::qFail("the check over the store lists other rows", __FILE__, __LINE__);
    return *listelenen;
}

RestReply kontrolListesi(const Json &l) { return RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", l}}); }
} // namespace

class TupKontrolTest : public QObject
{
    Q_OBJECT
    Makine m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void hareketSirasi_data()
    {
        QTest::addColumn<Json>("hareketler");
        QTest::addColumn<bool>("listelenir");
        // Ordered by ID: the earlier is type 5, whose MU list starts with 8.
        QTest::newRow("5'ten 8'e, ters yazılmış") << Json::array({hrk(2, 8), hrk(1, 5)}) << false;
        QTest::newRow("5'ten 9'a: listenin ilki değil") << Json::array({hrk(1, 5), hrk(2, 9)}) << true;
        QTest::newRow("5'ten 9'a, ters yazılmış") << Json::array({hrk(2, 9), hrk(1, 5)}) << true;
        QTest::newRow("üç hareket, karışık") << Json::array({hrk(3, 4), hrk(1, 5), hrk(2, 9)}) << true;
        QTest::newRow("4'ten muayeneye") << Json::array({hrk(1, 4), hrk(2, 102)}) << false;
        QTest::newRow("4'ten 5'e") << Json::array({hrk(1, "4"), hrk(2, "5")}) << false;
        QTest::newRow("bilinmeyen türden") << Json::array({hrk(1, 77), hrk(2, 8)}) << true;
        QTest::newRow("sonraki aşaması yok") << Json::array({hrk(1, 6), hrk(2, 8)}) << false;
        QTest::newRow("sonraki aşaması null") << Json::array({hrk(1, 7), hrk(2, 8)}) << true;
        QTest::newRow("boş modül listesi") << Json::array({hrk(1, 10), hrk(2, 8)}) << false;
        QTest::newRow("bozuk aşama metni") << Json::array({hrk(1, 11), hrk(2, 8)}) << false;
        QTest::newRow("tek hareket") << Json::array({hrk(1, 5)}) << false;
        QTest::newRow("tür sayı değil") << Json::array({hrk(1, "beş"), hrk(2, 9)}) << false;
        QTest::newRow("JSON değil") << Json("[{") << false;
    }
    void hareketSirasi()
    {
        QFETCH(Json, hareketler);
        QFETCH(bool, listelenir);
        const std::optional<std::vector<Json>> okunan = kontrolEt(Json::array({sonIkiliKart("A1", hareketler)}));
        QVERIFY(okunan);
        const std::vector<Json> &sonuc = *okunan;
        QCOMPARE(sonuc.size(), size_t(listelenir ? 1 : 0));
        if (listelenir) {
            const Json &l = sonuc[0]["SON_HAREKETLER"];
            QCOMPARE(l.size(), hareketler.size());
            for (size_t i = 1; i < l.size(); ++i)
                QVERIFY(l[i - 1]["ID"].get<int>() < l[i]["ID"].get<int>());
            QCOMPARE(sonuc[0]["SERI_NO"], Json("A1"));
        }
    }

    // A listed card's movements are as the JSON parser reads the card's text, in ID
    // order: the kinds of its numbers, escapes, nested values, a key given twice; a text
    // that parser reads otherwise (a number beyond 64 bits) or refuses (a number out of
    // range: no movements).
    void listelenenHareketler_data()
    {
        QTest::addColumn<QByteArray>("metin");
        QTest::addColumn<Json>("beklenen");
        const auto ters = [](const char *metin) {
            const Json j = Json::parse(metin);
            return Json::array({j[1], j[0]});
        };
        const char *turler = "[{\"ID\":2,\"TYD_HAREKET_TIPI\":9,\"N\":-0,\"E\":1e2,\"F\":2.50,\"U\":18446744073709551615,"
                             "\"I\":-9223372036854775808,\"S\":\"\\u00e7\\\"\\\\/\",\"L\":[true,null,{\"a\":[]}],\"C\":1,\"C\":\"iki\"},"
                             "{\"ID\":1,\"TYD_HAREKET_TIPI\":5,\"HAREKET_ADI\":\"Önce\"}]";
        QTest::newRow("türler") << QByteArray(turler) << ters(turler);
        const char *buyuk = "[{\"ID\":2,\"TYD_HAREKET_TIPI\":9,\"B\":18446744073709551616},"
                            "{\"ID\":1,\"TYD_HAREKET_TIPI\":5,\"B\":-9223372036854775809}]";
        QTest::newRow("64 biti aşan") << QByteArray(buyuk) << ters(buyuk);
        QTest::newRow("aralık dışı sayı")
            << QByteArray("[{\"ID\":2,\"TYD_HAREKET_TIPI\":9,\"R\":1e400},{\"ID\":1,\"TYD_HAREKET_TIPI\":5}]") << Json::array();
    }
    void listelenenHareketler()
    {
        QFETCH(QByteArray, metin);
        QFETCH(Json, beklenen);
        const auto sonuc = kontrolEt(Json::array({sonIkiliKart("A", Json(metin.toStdString()))}));
        QVERIFY(sonuc);
        QCOMPARE(sonuc->size(), size_t(1));
        // Equal, and of the same kinds all through (an unsigned integer is no signed one).
        const std::function<bool(const Json &, const Json &)> ayni = [&](const Json &a, const Json &b) {
            if (a.type() != b.type() || a != b)
                return false;
            if (a.is_structured())
                for (auto i = a.begin(), k = b.begin(); i != a.end(); ++i, ++k)
                    if ((a.is_object() && i.key() != k.key()) || !ayni(*i, *k))
                        return false;
            return true;
        };
        const Json &l = (*sonuc)[0]["SON_HAREKETLER"];
        QVERIFY2(ayni(l, beklenen), l.dump().c_str());
    }

    void sonrakiler()
    {
        QCOMPARE(KontrolRaporlariBack::oncekiOlmasiGerekenHareketIDList(5, kontrolTurleri()), (std::vector<qint64>{8}));
        QCOMPARE(KontrolRaporlariBack::oncekiOlmasiGerekenHareketIDList(4, kontrolTurleri()), (std::vector<qint64>{5, 102}));
        const std::vector<Json> t{kontrolTuru(1, Json{{"BKM", Json::array({Json{{"id", 3}}})}, {"DT", Json::array({Json{{"id", 2}}})},
                                             {"DLM", Json::array({Json{{"id", 4}}})}, {"MU", Json::array({Json{{"id", 1}}})}})};
        QCOMPARE(KontrolRaporlariBack::oncekiOlmasiGerekenHareketIDList(1, t), (std::vector<qint64>{2, 1, 4, 3}));
        QVERIFY(KontrolRaporlariBack::oncekiOlmasiGerekenHareketIDList(99, t).empty());
        // A card failing its check, or an element that is no card, does not stop the next;
        // a listed card keeps every field it came with.
        Json b = sonIkiliKart("B", Json::array({hrk(1, 5), hrk(2, 9)}));
        b["ID"] = 12;
        b["SON_DURUM_DEPO"] = nullptr;
        // Cards listed one after another keep the list's order, their keys in the order
        // the whole list gives them.
        const Json c{{"SON_2_HAREKET_JSON", Json::array({hrk(4, 9), hrk(3, 5)}).dump()}, {"SERI_NO", "C"}, {"ARA", 1}};
        const auto sonuc = kontrolEt(Json::array({Json{{"SERI_NO", "X"}}, 7, Json{{"SERI_NO", "Y"}, {"SON_2_HAREKET_JSON", 3}}, b, c}));
        QVERIFY(sonuc);
        QCOMPARE(seriler(*sonuc), (QStringList{"B", "C"}));
        QCOMPARE(Json((*sonuc)[1].items().begin().key()), Json("SERI_NO"));
        Json beklenen = b;
        beklenen["SON_HAREKETLER"] = Json::array({hrk(1, 5), hrk(2, 9)});
        QCOMPARE((*sonuc)[0].size(), beklenen.size());
        for (auto it = beklenen.begin(); it != beklenen.end(); ++it)
            QCOMPARE((*sonuc)[0].value(it.key(), Json("yok")), it.value());
        // A reply with no list of cards is refused, and so is one broken after its list:
        // the cards listed while it was read are not given.
        QVERIFY(!kontrolEt(Json{{"SERI_NO", "X"}}));
        const KontrolRaporlariBack::SonDurumOkumasi okuma = KontrolRaporlariBack::sonDurumOkuyucu(kontrolTurleri());
        const QByteArray kirik = "{\"Sonuc\":1,\"SonucJSON\":[" + QByteArray::fromStdString(b.dump()) + "],\"SonucEx\":\"\\q\"}";
        QVERIFY(!QevHttpYuku::zarfCoz(kirik, true, false, okuma.okuyucu.get()).zarf);
        QVERIFY(!okuma.listelenenler());
    }

    // The page: every movement type (beyond the row limit), the overlay, the table.
    void sonDurumSayfasi()
    {
        QevTestDialogService dialogs;
        // 120 types before the one that matters: a read of LIST_AMOUNT rows would miss it.
        for (int i = 200; i < 320; ++i)
            QVERIFY(TupOrtami::hareket(i, "Ara", Json{{"MU", Json::array({Json{{"id", 8}}})}}));
        QVERIFY(TupOrtami::hareket(400, "Son", Json{{"MU", Json::array({Json{{"id", 8}}})}}));
        QVERIFY(TupOrtami::hareket(5, "Dolu", Json{{"MU", Json::array({Json{{"id", 8}}, Json{{"id", 9}}})}}));
        const Json kartlar = Json::array({sonIkiliKart("K1", Json::array({hrk(2, 9, "Depozitolu"), hrk(1, 5, "Dolu")})),
                                          sonIkiliKart("K2", Json::array({hrk(1, 400), hrk(2, 8)})),
                                          sonIkiliKart("K3", Json::array({hrk(1, 5), hrk(2, 8)}))});
        m.sv->setDefault(kSonHareket, kontrolListesi(kartlar));
        auto *p = new TupSonDurumKontrolPage;
        QSignalSpy l(p, &TupSonDurumKontrolPage::listelendi);
        m.goster(p);
        QVERIFY(bekle(l));
        QCOMPARE(p->hareketTurleri().size(), size_t(122));
        QCOMPARE(m.sv->requestsTo(kSonHareket)[0].field(QStringLiteral("aranan")), QString());
        QCOMPARE(seriler(p->kartlar()), QStringList{"K1"});
        QCOMPARE(p->kartlar()[0]["SON_HAREKETLER"][0]["HAREKET_ADI"], Json("Dolu"));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("loading")).size(), size_t(1));
        QTRY_VERIFY(dialogs.cagrilar(QStringLiteral("loading"))[0].yukleniyor->kapandi());
        QCOMPARE(p->tablo()->gruplama(), QStringList{"TUP_STOK_ADI"});
        const QwCell &son = p->tablo()->columns()->back();
        std::unique_ptr<QWidget> hucre(son.cellBuilder(p->kartlar()[0]));
        auto *e = qobject_cast<QLabel *>(hucre.get());
        QVERIFY(e);
        QCOMPARE(e->text(), QStringLiteral("1. Dolu<br>2. Depozitolu"));
        QVERIFY(e->styleSheet().contains(QStringLiteral("bold")));

        // A search sends its text; a failed reply keeps the list and says so.
        m.sv->setDefault(kSonHareket, RestReply::json(Json("bozuk")));
        p->aranan()->setText(QStringLiteral("K"));
        l.clear();
        QCoro::waitFor(p->tupListesiMetod());
        QCOMPARE(m.sv->requestsTo(kSonHareket).back().field(QStringLiteral("aranan")), QStringLiteral("K"));
        QCOMPARE(seriler(p->kartlar()), QStringList{"K1"});
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QTRY_VERIFY(dialogs.cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());

        // In its opened group the card's movements stand in their cell; a tap on them opens
        // the card's detail.
        SahteSayfa detay(QStringLiteral("TupKimlikKartiDetayPage"));
        QwAdvGrupGovdesi *gg = p->tablo()->grupGovdesi();
        QVERIFY(gg && !gg->gorunenGruplar().empty());
        QTest::mouseClick(gg, Qt::LeftButton, {}, gg->okAlani(gg->gorunenGruplar()[0]).center());
        QTableView *v = gg->findChild<QTableView *>(QStringLiteral("grupTablosu"));
        QVERIFY(v);
        QLabel *hareketler = TabloTiklama::kontrol<QLabel>(v, 0, 7, QStringLiteral("hareketKontrol"));
        QVERIFY(hareketler);
        QCOMPARE(hareketler->text(), QStringLiteral("1. Dolu<br>2. Depozitolu"));
        TabloTiklama::hucreyeTikla(v, 0, 7);
        QTRY_COMPARE(detay.argumanlar->size(), size_t(1));
        QCOMPARE((*detay.argumanlar)[0]["tkk"]["SERI_NO"], Json("K1"));
        m.nav->pop(Json());
        QTest::qWait(20);
    }

    // The three lists: their paths, rows and the screens their buttons open.
    void listeRaporlari()
    {
        QevTestDialogService dialogs;
        const QString gaz = QStringLiteral("/api/TupKimlikKarti/GazTanimiOlmayanTupCinsleri");
        const QString fiyat = QStringLiteral("/api/TupKimlikKarti/FiyatiOlmayanGazCinsleri");
        const QString kira = QStringLiteral("/api/TupKimlikKarti/KiraFiyatiOlmayanCariListesi");
        m.sv->setDefault(gaz, kontrolListesi(Json::array({Json{{"LOGICALREF", 1901}, {"NAME", "Oksijen Tüpü"}, {"CODE", "T1"}}})));
        m.sv->setDefault(fiyat, kontrolListesi(Json::array({Json{{"LOGICALREF", 1913}, {"NAME", "Argon"}, {"CODE", "G3"}}})));
        m.sv->setDefault(kira, kontrolListesi(Json::array({Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}, {"CODE", "C1"}}})));

        // 1: the gas usage in a modal, then a reload.
        auto *p1 = new GazTanimiOlmayanTupCinsleriPage;
        QSignalSpy l1(p1, &KontrolListesiPage::listelendi);
        m.goster(p1);
        QVERIFY(bekle(l1));
        QCOMPARE(m.sv->requestsTo(gaz)[0].field(QStringLiteral("aranan")), QString());
        QCOMPARE(p1->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QString::fromUtf8("Oksijen Tüpü"));
        QCOMPARE(p1->findChild<QLabel *>(QStringLiteral("altBaslik"))->text(), QStringLiteral("T1"));
        QCOMPARE(p1->findChild<QPushButton *>(QStringLiteral("satirDugmesi"))->text(), QString::fromUtf8("Gaz tanımla"));
        QCoro::waitFor(p1->gazTanimlamaModal(p1->satirlar()[0]));
        QCOMPARE(dialogs.cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("TupGazKullanimPage"));
        QCOMPARE(m.sv->requestsTo(gaz).size(), 2);

        // 2: the item editor pushed with the row.
        SahteSayfa editor(QStringLiteral("StokEkleGuncellePage"));
        auto *p2 = new FiyatiOlmayanGazCinsleriPage;
        QSignalSpy l2(p2, &KontrolListesiPage::listelendi);
        m.goster(p2);
        QVERIFY(bekle(l2));
        p2->aranan()->setText(QStringLiteral("ar"));
        QCoro::waitFor(p2->fiyatiOlmayanGazListesiMetod());
        QCOMPARE(m.sv->requestsTo(fiyat).back().field(QStringLiteral("aranan")), QStringLiteral("ar"));
        auto g2 = p2->urunDetay(p2->satirlar()[0]);
        QTRY_COMPARE(editor.argumanlar->size(), size_t(1));
        QCOMPARE((*editor.argumanlar)[0]["stok"]["LOGICALREF"], Json(1913));
        const int once = m.sv->requestsTo(fiyat).size();
        m.nav->pop(Json());
        QTRY_VERIFY(g2.isReady());
        QCOMPARE(m.sv->requestsTo(fiyat).size(), once + 1);

        // 3: no rent item: the alert, nothing opened; with one: its editor.
        auto *p3 = new KiraFiyatiOlmayanCariListesiPage;
        QSignalSpy l3(p3, &KontrolListesiPage::listelendi);
        m.goster(p3);
        QVERIFY(bekle(l3));
        QCOMPARE(p3->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Kaya Market"));
        dialogs.cevapla(true);
        QCoro::waitFor(p3->kiraFiyatTanimalamaModal());
        QCOMPARE(dialogs.cagrilar(QStringLiteral("alert")).back().metin,
                 QString::fromUtf8("Kira kartı bulunamadı. Lütfen özel kodu KIRA olan bir malzeme kayıdı yapınız."));
        QCOMPARE(editor.argumanlar->size(), size_t(1));
        QVERIFY(QCoro::waitFor(BllViewStokKarti().createStokKartiView(true)));
        QVERIFY(SunucuMakinesi::put("M_UNITSETL", Json{{"LOGICALREF", 1}, {"CODE", "ADET"}, {"NAME", "ADET"}, {"MAINUNIT", 1}}) > 0);
        QVERIFY(TupOrtami::urun(1990, "Tüp Kirası", "KIRA"));
        auto g3 = p3->kiraFiyatTanimalamaModal();
        QTRY_COMPARE(editor.argumanlar->size(), size_t(2));
        QCOMPARE((*editor.argumanlar)[1]["stok"]["SPECODE"], Json("KIRA"));
        m.nav->pop(Json());
        QTRY_VERIFY(g3.isReady());

        // A failed list keeps the rows and shows the generic alert.
        m.sv->setDefault(kira, RestReply::json(Json("bozuk")));
        const size_t alertler = dialogs.cagrilar(QStringLiteral("alert")).size();
        QCoro::waitFor(p3->kiraFiyatiOlmayanCariListesiMetod());
        QCOMPARE(p3->satirlar().size(), size_t(1));
        QTRY_COMPARE(dialogs.cagrilar(QStringLiteral("alert")).size(), alertler + 1);
    }

    void anasayfa()
    {
        m.sv->setDefault(kSonHareket, kontrolListesi(Json::array()));
        auto *a = new TkkKontrolRaporlariAnasayfaPage;
        m.goster(a);
        QVERIFY(qobject_cast<GazTanimiOlmayanTupCinsleriPage *>(a->sayfa()));
        QVERIFY(a->dugmeler()[0]->filled() && !a->dugmeler()[3]->filled());
        QStringList adlar;
        for (QwButton *b : a->dugmeler())
            adlar << b->text();
        QCOMPARE(adlar, (QStringList{QString::fromUtf8("Gaz tanımı olmayan tüp cinsleri"), QString::fromUtf8("Fiyatı olmayan gaz cinsleri"),
                                     QString::fromUtf8("Kira fiyatı olmayan cari listesi"), QString::fromUtf8("Tüp son durum kontrol")}));
        QCOMPARE(Basma::bas(a->dugmeler()[3]), QString());
        QVERIFY(qobject_cast<TupSonDurumKontrolPage *>(a->sayfa()));
        QTRY_COMPARE(m.sv->requestsTo(kSonHareket).size(), 1);
        a->sec(2);
        QVERIFY(qobject_cast<FiyatiOlmayanGazCinsleriPage *>(a->sayfa()));
        a->sec(4);
        QTRY_COMPARE(m.sv->requestsTo(kSonHareket).size(), 2);
        QVERIFY(a->dugmeler()[3]->filled() && !a->dugmeler()[1]->filled());
    }
};

QEV_TEST_CLASS(TupKontrolTest)
#include "tupkontroltest.moc"
